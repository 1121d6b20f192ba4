/*
 * Holds the selected tool and gathers the points of one stroke at a time. BeginUpdate, ApplyAt and
 * EndUpdate belong in that order: the points collect in the trace, and a handler of OnExecute has
 * to read them there before EndUpdate clears it. SetSelected and SetShape end a stroke under way
 * and pass the new choice to the trace through DoSelectTool.
 */
#include "layers/brush_tools.h"

#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"

namespace zf {

ZF_PUBLISHED(TvxLayeredImageTools) {
    using T = TvxLayeredImageTools;
    c.Property("Brush", &T::Brush);
    c.Property("Selected", &T::Selected, &T::SetSelected).Default(vxToolNone);
    c.Property("Shape", &T::Shape, &T::SetShape).Default(vxShapeLine);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
    c.Property("OnExecute", &T::OnExecute, &T::SetOnExecute);
    c.Property("OnSelectTool", &T::OnSelectTool, &T::SetOnSelectTool);
}

TvxLayeredImageTools::TvxLayeredImageTools() : FTrace(Create<TvxLayerBrushTrace>()) {
    FTrace->SetOnChange([this](TObject*) { DoChange(); });
}

TvxLayeredImageTools::~TvxLayeredImageTools() {
    FTrace->Free();
}

TvxLayerBrush* TvxLayeredImageTools::Brush() const {
    return FTrace->Brush();
}

void TvxLayeredImageTools::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxLayeredImageTools::DoExecute() {
    if (FOnExecute) FOnExecute(this);
}

void TvxLayeredImageTools::DoSelectTool() {
    if (FSelected == vxToolShape) {
        FTrace->SetShape(FShape);
    } else {
        FTrace->SetShape(vxShapeNone);
        FTrace->SetIsMask(FSelected == vxToolErase || FSelected == vxToolMask);
    }
    if (FOnSelectTool) FOnSelectTool(this);
}

void TvxLayeredImageTools::BeginUpdate() {
    ++FUpdateCount;
    FTrace->Clear();
    if (!FImage) return;
    const TvxRect r = FImage->BitmapRect();
    FTrace->UpdateRect()->SetRect(r);
    FTrace->Bitmap()->SetSizeFromRect(r);
}

void TvxLayeredImageTools::ApplyAt(float X, float Y) {
    // The trace counts from the picture's top left corner: with Left at 100, an X of 120 is
    // recorded as 20.
    const TvxRect r = FImage ? FImage->BitmapRect() : TvxRect{};
    FTrace->AddPoint(X - r.Left, Y - r.Top);
}

void TvxLayeredImageTools::EndUpdate() {
    // The counter is tested first, so a call without a stroke raises nothing and nested strokes
    // report once, at the outermost end.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FSelected != vxToolNone) DoExecute();
    FTrace->Clear();
}

TvxRect TvxLayeredImageTools::BrushRect() const {
    switch (FSelected) {
    case vxToolNone: return {};
    case vxToolShape: return {-3, -3, 3, 3};
    default: {
        const float half = FTrace->Brush()->Bitmap()->Width() / 2.0f;
        return {-half, -half, half, half};
    }
    }
}

void TvxLayeredImageTools::SetSelected(TvxLayeredImageTool Value) {
    if (FSelected == Value) return;
    FSelected = Value;
    // A stroke under way ends with the new tool.
    if (IsUpdating()) EndUpdate();
    FTrace->Clear();
    DoSelectTool();
}

void TvxLayeredImageTools::SetShape(TvxLayeredImageShape Value) {
    if (FShape == Value) return;
    // The stroke ends before FShape changes, so OnExecute still sees the shape it was made with.
    if (IsUpdating()) EndUpdate();
    FShape = Value;
    DoSelectTool();
}

} // namespace zf
