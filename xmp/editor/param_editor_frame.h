#pragma once
// TMacroParamEditorFrame: the base of the editor panels of one typed parameter, a borderless form meant to
// be embedded in another window. It watches the parameter it shows (not owned: nil once its owner frees it)
// and refreshes on request; scripts create it by its class name.

#include "platform/lcl/forms.h"
#include "rtl/object_link.h"

namespace zf {

class TMacroParam;

class TMacroParamEditorFrame : public TForm {
    ZF_CLASS(TMacroParamEditorFrame, TForm)
public:
    explicit TMacroParamEditorFrame(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    // Not owned: nil once its owner frees it.
    TMacroParam* Param() const;
    virtual void SetParam(TMacroParam* value);
    // Brings the frame up to date with its parameter; the base shows a hidden frame.
    virtual void RefreshContent();

private:
    TObjectLink<TMacroParam> FParam;
};

// Lets scripts create the frame by its class name.
void RegisterParamEditorFrame();

} // namespace zf
