/*
 * Draws a control's background from a brush it owns, and adds a content area and a plain layout
 * container. A brush change runs through FillChanged, which fires OnFillChanged and repaints;
 * Paint then copies the brush to the canvas. While the brush has a style, CanPaintChild leaves out
 * the style object, so the fill takes its place. The content area passes its realignment on to its
 * parent.
 */
#include "vector/scene/background.h"

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TvxBackground) {
    c.Property("Fill", &TvxBackground::Fill, &TvxBackground::SetFill);
    c.Property("OnFillChanged", &TvxBackground::OnFillChanged, &TvxBackground::SetOnFillChanged);
}
ZF_IMPLEMENT_CLASS(TvxContent)
ZF_IMPLEMENT_CLASS(TvxLayout)

TvxBackground::TvxBackground(TComponent* AOwner) : TvxControl(AOwner) {
    FFill = Create<TvxBrush>(vxBrushNone, 0xFFE0E0E0);
    FFill->SetOnChanged([this](TObject*) { FillChanged(); });
}

TvxBackground::~TvxBackground() { FreeAndNil(FFill); }

// Copies the value into the control's own brush, so the OnChanged hook set in the constructor
// stays in place.
void TvxBackground::SetFill(TvxBrush* Value) { FFill->Assign(Value); }

void TvxBackground::FillChanged() {
    DoFillChanged();
    Repaint();
}

void TvxBackground::DoFillChanged() {
    if (FOnFillChanged) FOnFillChanged(this);
}

void TvxBackground::Paint() {
    if (FFill->Style() == vxBrushNone) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Fill()->Assign(FFill);
    canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

// A transparent scene's root hides its style even without a fill.
bool TvxBackground::HidesStyle() {
    if (FFill->Style() != vxBrushNone) return true;
    return !Parent() && FScene && FScene->GetRoot() == this && FScene->GetTransparency();
}

bool TvxBackground::CanPaintChild(TvxVisualObject* Child) {
    if (FStyleObject && Child == FStyleObject && HidesStyle()) return false;
    return TvxControl::CanPaintChild(Child);
}

void TvxContent::Realign() {
    if (auto* parent = Parent(); parent && !parent->ComponentState().Contains(csLoading)) TvxVisualObject::Realign();
    if (FRealigning || IsLoading()) return;
    // The parent's Realign may come back to this method; the flag stops that recursion and is
    // cleared on failure too.
    FRealigning = true;
    try {
        if (TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr; parent && !parent->ComponentState().Contains(csLoading))
            parent->Realign();
    } catch (...) {
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

TvxLayout::TvxLayout(TComponent* AOwner) : TvxVisualObject(AOwner) { FHitTest = false; }

void TvxLayout::Paint() {
    if (!SceneDesignTime() || FLocked) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(0xA0909090);
    canvas->SetStrokeDash(vxDashDash);
    canvas->DrawRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    // Restores solid strokes, or later drawing on this canvas would be dashed.
    canvas->SetStrokeDash(vxDashSolid);
}

} // namespace zf
