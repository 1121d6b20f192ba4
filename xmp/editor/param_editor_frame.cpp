/*
 * Keeps the shown parameter in a link rather than a plain pointer, and sets the panel's look once
 * construction is done; SetParam only stores the new parameter, so a caller asks for the refresh
 * separately.
 */
#include "xmp/editor/param_editor_frame.h"

#include "framework/translation.h"
#include "xmp/params/macro_param.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TMacroParamEditorFrame)

TMacroParamEditorFrame::TMacroParamEditorFrame(TComponent* AOwner) : TForm(AOwner) {}

void TMacroParamEditorFrame::AfterConstruction() {
    TForm::AfterConstruction();
    TranslateComponentTexts(this);
    SetBorderStyle(bsNone);
    FParam = nullptr;
}

TMacroParam* TMacroParamEditorFrame::Param() const {
    return FParam.Get();
}

void TMacroParamEditorFrame::SetParam(TMacroParam* value) {
    FParam = value;
}

void TMacroParamEditorFrame::RefreshContent() {
    // Show is skipped for a visible panel, so refreshing twice changes nothing.
    if (!Visible()) Show();
}

void RegisterParamEditorFrame() {
    RegisterClass(TMacroParamEditorFrame::StaticClass());
}

} // namespace zf
