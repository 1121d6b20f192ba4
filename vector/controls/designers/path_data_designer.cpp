#include "vector/controls/designers/path_data_designer.h"

#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_control.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPathDataDesigner)

TvxPathDataDesigner* vxPathDataDesigner = nullptr;


TvxPathDataDesigner::TvxPathDataDesigner(TComponent* AOwner) : TForm(AOwner) {}

TvxPathDataDesigner::~TvxPathDataDesigner() {
    if (vxPathDataDesigner == this) vxPathDataDesigner = nullptr;
}

void TvxPathDataDesigner::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("Path Designer");
    SetBounds(0, 0, 682, 493);
    SetPosition(poScreenCenter);
    FRoot = MakeDesignScene(this, FScene, false);

    auto* labelMemo = DesignPart<TvxLabel>(this, FRoot, vaTop, 600, 22);
    labelMemo->SetText("Type path Data (like SVG or XAML):");
    labelMemo->Margins()->SetRect({8, 4, 8, 0});
    auto* bottom = DesignPart<TvxLayout>(this, FRoot, vaBottom, 600, 36);
    bottom->Padding()->SetRect({8, 6, 8, 6});
    const char* texts[3] = {"OK", "Cancel", "Paste"};
    TNotifyEvent clicks[3] = {[this](TObject* s) { Button2Click(s); }, [this](TObject* s) { Button3Click(s); },
                              [this](TObject* s) { Button1Click(s); }};
    for (int i = 0; i < 3; ++i) {
        auto* b = DesignPart<TvxButton>(this, bottom, i == 2 ? vaLeft : vaRight, 80, 24);
        b->SetText(texts[i]);
        b->Margins()->SetRect({4, 0, 4, 0});
        b->SetOnClick(clicks[i]);
    }
    FPreviewLayout = DesignPart<TvxLayout>(this, FRoot, vaMostRight, 183, 400);
    auto* label3 = DesignPart<TvxLabel>(this, FPreviewLayout, vaTop, 183, 22);
    label3->SetText("Preview:");
    FPreviewPath = DesignPart<TvxPath>(this, FPreviewLayout, vaTop, 183, 210);
    FPreviewPath->Padding()->SetRect({0, 70, 0, 0});

    FPathData = DesignPart<TvxMemo>(this, FRoot, vaClient, 400, 400);
    FPathData->Margins()->SetRect({8, 4, 8, 4});
    FPathData->SetWordWrap(false);
    FPathData->Font()->SetSize(11);
    FPathData->SetAutoSelect(false);
    FPathData->SetDisableFocusEffect(true);
    // The preview follows every edit, not only the committed ones.
    FPathData->SetOnChange([this](TObject* s) { PathDataChange(s); });
    FPathData->SetOnChangeTracking([this](TObject* s) { PathDataChange(s); });
}

void TvxPathDataDesigner::PathDataChange(TObject*) {
    if (!FPreviewLayout->Visible()) return;
    FPreviewPath->Data()->SetData(FPathData->Text());
}

void TvxPathDataDesigner::Button2Click(TObject*) {
    SetModalResult(mrOk);
}

void TvxPathDataDesigner::Button3Click(TObject*) {
    SetModalResult(mrCancel);
}

void TvxPathDataDesigner::Button1Click(TObject*) {
    FPathData->SelectAll();
    FPathData->ClearSelection();
    FPathData->PasteFromClipboard();
}

} // namespace zf
