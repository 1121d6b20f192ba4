/*
 * Renders a vector path into a layer's bitmap and, for balloons, lays text over that shape.
 * Changes to the brushes, path, font and stroke settings record their kind in FAction and call
 * UpdateLayer, which redraws, raises OnPathChange and rebuilds the mask. Two gates hold this back:
 * the BeginUpdate count for batches, and FLoading while a balloon loads a preset or swaps its
 * padding. Drawing has two stages: the path layer fills the picture, then the balloon replaces it
 * with a copy that also carries the text.
 */
#include "layers/balloon_layer.h"

#include <algorithm>
#include <cmath>

#include "layers/balloon_presets.h"
#include "framework/flag_scope.h"
#include "framework/translation.h"
#include "layers/balloon_shapes.h"
#include "vector/core/geometry.h"
#include "vector/scene/markup_text.h"

namespace zf {

ZF_PUBLISHED(TvxPathLayer) {
    using T = TvxPathLayer;
    c.Property("Fill", &T::Fill, &T::SetFill);
    c.Property("FillOpacity", &T::FillOpacity, &T::SetFillOpacity).Default(1.0f);
    c.Property("Path", &T::Path, &T::SetPath);
    c.Property("Stroke", &T::Stroke, &T::SetStroke);
    c.Property("StrokeOpacity", &T::StrokeOpacity, &T::SetStrokeOpacity).Default(1.0f);
    c.Property("StrokeThickness", &T::StrokeThickness, &T::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeCap", &T::StrokeCap, &T::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeJoin", &T::StrokeJoin, &T::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeDash", &T::StrokeDash, &T::SetStrokeDash).Default(vxDashSolid);
    c.Property("OnPathChange", &T::OnPathChange, &T::SetOnPathChange);
}

ZF_PUBLISHED(TvxBalloonLayer) {
    using T = TvxBalloonLayer;
    c.Property("FontAlign", &T::FontAlign, &T::SetFontAlign).Default(vxTextAlignCenter);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("FontFill", &T::FontFill, &T::SetFontFill);
    c.Property("FontStroke", &T::FontStroke, &T::SetFontStroke);
    c.Property("FontStrokeThickness", &T::FontStrokeThickness, &T::SetFontStrokeThickness).Default(1.0f);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("TextPadding", &T::TextPadding, &T::SetTextPadding);
}

// --- path layer ---

TvxPathLayer::TvxPathLayer(TComponent* AOwner)
    : TvxLayer(AOwner), FFill(Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF)), FPath(Create<TvxPathData>()),
      FStroke(Create<TvxBrush>(vxBrushNone, 0xFF000000)) {
    // The owned objects report edits made on them directly, so changing the brush behind Fill()
    // updates the layer without a setter.
    FFill->SetOnChanged([this](TObject*) { Changed(vxLayerFill); });
    FStroke->SetOnChanged([this](TObject*) { Changed(vxLayerStroke); });
    FPath->SetOnChanged([this](TObject*) { Changed(vxLayerPath); });
    BeginUpdate();
    TvxLayer::SetWidth(50);
    TvxLayer::SetHeight(50);
    // Lowered by hand because EndUpdate would go on to UpdateLayer while a derived constructor has
    // yet to set up its own members.
    --FUpdateCount;
}

TvxPathLayer::~TvxPathLayer() {
    FreeAndNil(FFill);
    FreeAndNil(FPath);
    FreeAndNil(FStroke);
}

// Inside a batch UpdateLayer returns early and FAction keeps its value, so after several changes
// the final update reports the last one recorded.
void TvxPathLayer::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    UpdateLayer();
}

// Raises OnPathChange for every kind of change, not just the path. FAction is cleared last because
// a handler may read it to learn what changed.
void TvxPathLayer::UpdateLayer() {
    if (IsUpdating()) return;
    if (CanRender()) Refresh();
    if (FOnPathChange) FOnPathChange(this);
    RebuildMask();
    FAction = vxLayerNone;
}

// In nested batches the inner call leaves the layer still updating, and UpdateLayer returns at
// once; the outermost call does the work.
void TvxPathLayer::EndUpdate() {
    TvxLayer::EndUpdate();
    UpdateLayer();
}
void TvxPathLayer::SetBoundsRect(const TvxRect& R) {
    // Lives to the end of the method, so it still exists while UpdateLayer runs.
    TBoundsChange change(this, R);
    TvxLayer::SetBoundsRect(R);
    UpdateLayer();
}
// The size setters and the angle update even for an unchanged value, and record no action of their
// own.
void TvxPathLayer::SetHeight(float value) {
    TvxLayer::SetHeight(value);
    UpdateLayer();
}
void TvxPathLayer::SetWidth(float value) {
    TvxLayer::SetWidth(value);
    UpdateLayer();
}
void TvxPathLayer::SetRotateAngle(float value) {
    TvxLayer::SetRotateAngle(value);
    UpdateLayer();
}

// Clamped before the comparison: setting 1.7 on an opacity of 1 becomes 1 and triggers nothing.
void TvxPathLayer::SetFillOpacity(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (FFillOpacity != value) FFillOpacity = value, Changed(vxLayerFillOpacity);
}
void TvxPathLayer::SetStrokeOpacity(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (FStrokeOpacity != value) FStrokeOpacity = value, Changed(vxLayerStrokeOpacity);
}
void TvxPathLayer::SetStrokeThickness(float value) {
    if (FStrokeThickness != value) FStrokeThickness = value, Changed(vxLayerStrokeThickness);
}
void TvxPathLayer::SetStrokeCap(TvxStrokeCap value) {
    if (FStrokeCap != value) FStrokeCap = value, Changed(vxLayerStrokeCap);
}
void TvxPathLayer::SetStrokeDash(TvxStrokeDash value) {
    if (FStrokeDash != value) FStrokeDash = value, Changed(vxLayerStrokeDash);
}
void TvxPathLayer::SetStrokeJoin(TvxStrokeJoin value) {
    if (FStrokeJoin != value) FStrokeJoin = value, Changed(vxLayerStrokeJoin);
}

// A source that is no path layer gets just the base class's copy. The rest is written to the
// fields inside one batch, so the change events of the brushes and the path do not each cause a
// redraw.
void TvxPathLayer::Assign(TPersistent* Source) {
    TvxLayer::Assign(Source);
    auto* s = dynamic_cast<TvxPathLayer*>(Source);
    if (!s) return;
    BeginUpdate();
    FFill->Assign(s->FFill);
    FFillOpacity = s->FFillOpacity;
    FPath->Assign(s->FPath);
    FStroke->Assign(s->FStroke);
    FStrokeCap = s->FStrokeCap;
    FStrokeDash = s->FStrokeDash;
    FStrokeJoin = s->FStrokeJoin;
    FStrokeOpacity = s->FStrokeOpacity;
    FStrokeThickness = s->FStrokeThickness;
    EndUpdate();
}

void TvxPathLayer::RenderContent() {
    TvxBitmap* picture = Bitmap();
    // An empty path leaves before the clear, so the picture keeps its content.
    if (!picture || FPath->IsEmpty()) return;
    const TvxRect R = OwnRect();
    picture->Clear(0);
    const float T = FStrokeThickness;
    // Half the thickness is kept free on each side, and a visible stroke takes off half the scaled
    // thickness again below. With a 100 x 50 layer, thickness 4 and scale 1 this gives {2, 2, 98,
    // 48}, then {4, 4, 96, 46}.
    FPathRect = {T / 2, T / 2, vxRectWidth(R) - T / 2, vxRectHeight(R) - T / 2};
    if (!Visible() || FPath->Data().empty()) return;
    // Fractions are cut off, so 50.7 gives 50 pixels. A negative extent becomes 0, and the empty
    // picture ends the method before a canvas is used.
    picture->SetSize(std::max(0, int(vxRectWidth(R))), std::max(0, int(vxRectHeight(R))));
    if (picture->IsEmpty()) return;
    TvxCanvas* canvas = picture->Canvas();
    canvas->Fill()->Assign(FFill);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeDash(FStrokeDash);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeThickness(Scale() * T);
    const bool stroked = FStroke->Style() != vxBrushNone;
    if (stroked) vxInflateRect(FPathRect, -canvas->StrokeThickness() / 2, -canvas->StrokeThickness() / 2);
    if (canvas->BeginScene()) {
        if (FFill->Style() != vxBrushNone) canvas->FillPath(FPath, FPathRect, FFillOpacity);
        if (stroked) canvas->DrawPath(FPath, FPathRect, FStrokeOpacity);
        canvas->EndScene();
    }
    // Rounded to whole pixels: edges at 10.4 and 60.4 become 10 and 60.
    SetBitmapRect({std::nearbyint(R.Left), std::nearbyint(R.Top), std::nearbyint(R.Right), std::nearbyint(R.Bottom)});
}

// --- balloon layer ---

TvxBalloonLayer::TvxBalloonLayer(TComponent* AOwner)
    : TvxPathLayer(AOwner), FFont(Create<TvxFont>()), FFontFill(Create<TvxBrush>(vxBrushSolid, 0xFF000000)),
      FFontStroke(Create<TvxBrush>(vxBrushNone, 0xFF000000)), FTextPadding(Create<TvxBounds>()) {
    // Family, size and text are set before the handlers are attached, so these first values
    // trigger no update.
    FFont->SetFamily(BalloonFontFamily());
    FFont->SetSize(16);
    FText = TranslateText("Ladies and Gentlemen..... My Balloon!!!");
    FFont->SetOnChanged([this](TObject*) { Changed(vxLayerFont); });
    FFontFill->SetOnChanged([this](TObject*) { Changed(vxLayerFont); });
    FFontStroke->SetOnChanged([this](TObject*) { Changed(vxLayerStroke); });
    // Padding changes update the layer but record no action. The FLoading test lets Flip swap the
    // sides without an update in between.
    FTextPadding->SetOnChange([this](TObject*) {
        if (!FLoading) UpdateLayer();
    });
    FAutoSize = true;
}

TvxBalloonLayer::~TvxBalloonLayer() {
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
    FreeAndNil(FFontStroke);
    FreeAndNil(FTextPadding);
}

// This gate and the two below keep a half-loaded preset from being shown. Changed still records
// its action meanwhile, but no update follows.
void TvxBalloonLayer::UpdateLayer() {
    if (!FLoading) TvxPathLayer::UpdateLayer();
}
void TvxBalloonLayer::DoFxChange() {
    if (!FLoading) TvxPathLayer::DoFxChange();
}
void TvxBalloonLayer::DoMaskChange() {
    if (!FLoading) TvxPathLayer::DoMaskChange();
}

// Goes to Repaint instead of Changed, so this method neither raises OnPathChange nor clears the
// action it sets.
void TvxBalloonLayer::SetText(const std::string& value) {
    if (FText == value) return;
    FText = value;
    FAction = vxLayerText;
    Repaint();
}

void TvxBalloonLayer::SetFontAlign(TvxTextAlign value) {
    if (FFontAlign != value) FFontAlign = value, Changed(vxLayerFontAlign);
}

// Copies the values, so the caller keeps its object. Null is ignored; a real difference updates
// the layer through the change handler of FTextPadding.
void TvxBalloonLayer::SetTextPadding(TvxBounds* value) {
    if (!value || value->Rect() == FTextPadding->Rect()) return;
    FTextPadding->SetRect(value->Rect());
}

void TvxBalloonLayer::DoTrack(float DX, float DY, float DW, float DH) {
    TvxPathLayer::DoTrack(DX, DY, DW, DH);
    // Scales the font by 1 - DH / Height(), with the height read after the base call. At height
    // 100 and size 16, a DH of 10 gives 14.4 and -10 gives 17.6. The test for 0 prevents a
    // division by zero.
    if (DH != 0 && Height() != 0) FFont->SetSize(FFont->Size() - FFont->Size() * DH / Height());
}

void TvxBalloonLayer::SetScale(float value) {
    // The font follows the layer's rescaling: by the exact old scale, or after a scale of 0 (which gives no
    // usable font size) by 0.1, as the layer does. The new size shows when the new bounds render.
    {
        TFlagScope frozen(FPictureFrozen, true);
        // Must come before the base call, after which Scale() would no longer give the old value.
        // Size 16 going from scale 1 to 2 becomes 32; from scale 0 to 1 it becomes 1 / 0.1 * 16 =
        // 160.
        FFont->SetSize(value / (Scale() > 0 ? Scale() : 0.1f) * FFont->Size());
    }
    TvxPathLayer::SetScale(value);
}

// The base call ends its own batch before the text part begins, so the layer updates twice unless
// the caller holds an outer BeginUpdate.
void TvxBalloonLayer::Assign(TPersistent* Source) {
    TvxPathLayer::Assign(Source);
    auto* s = dynamic_cast<TvxBalloonLayer*>(Source);
    if (!s) return;
    BeginUpdate();
    FFont->Assign(s->FFont);
    FFontFill->Assign(s->FFontFill);
    FFontStroke->Assign(s->FFontStroke);
    FFontAlign = s->FFontAlign;
    FFontStrokeThickness = s->FFontStrokeThickness;
    FText = s->FText;
    FTextPadding->SetRect(s->FTextPadding->Rect());
    EndUpdate();
}

// Takes font, fill and stroke settings from the preset; text, alignment, padding and path stay as
// they are. Null is ignored. If an assignment throws, both flags are put back and the exception
// goes on, without an update and with the values copied so far left in place.
void TvxBalloonLayer::LoadFromPreset(TvxBalloonPreset* APreset) {
    if (!APreset) return;
    const bool autoSize = FAutoSize;
    FAutoSize = false;
    FLoading = true;
    try {
        FFont->Assign(APreset->Font());
        FFontFill->Assign(APreset->FontFill());
        FFontStroke->Assign(APreset->FontStroke());
        FFontStrokeThickness = APreset->FontStrokeThickness();
        FFill->Assign(APreset->OverlaySettings());
        FFillOpacity = APreset->OverlaySettings()->Opacity();
        TvxStrokeSettings* stroke = APreset->StrokeSettings();
        FStroke->Assign(stroke);
        FStrokeOpacity = stroke->Opacity();
        FStrokeCap = stroke->Cap();
        FStrokeDash = stroke->Dash();
        FStrokeJoin = stroke->Join();
        FStrokeThickness = stroke->Thickness();
    } catch (...) {
        FLoading = false;
        FAutoSize = autoSize;
        throw;
    }
    // Both flags are restored before UpdateLayer, which returns at once while FLoading is set. The
    // action is set after the assignments because their change events record actions of their own.
    FLoading = false;
    FAutoSize = autoSize;
    FAction = vxLayerPreset;
    UpdateLayer();
}

void TvxBalloonLayer::FlipHorizontal() {
    Flip(true);
}

void TvxBalloonLayer::FlipVertical() {
    Flip(false);
}

void TvxBalloonLayer::Flip(bool Horizontal) {
    // The mirrored path is the same shape: no path change of its own.
    FPath->SetOnChanged(nullptr);
    Horizontal ? FPath->FlipHorizontal() : FPath->FlipVertical();
    FPath->SetOnChanged([this](TObject*) { Changed(vxLayerPath); });
    InvalidateBuffers();
    const TvxRect p = FTextPadding->Rect();
    {
        TFlagScope loading(FLoading, true);
        // The padding follows the mirrored shape: {0.1, 0, 0.3, 0} flipped horizontally becomes
        // {0.3, 0, 0.1, 0}.
        FTextPadding->SetRect(Horizontal ? TvxRect{p.Right, p.Top, p.Left, p.Bottom}
                                         : TvxRect{p.Left, p.Bottom, p.Right, p.Top});
    }
    // Drawn after both the path and the padding are mirrored, so the text area matches the
    // outline.
    Refresh();
    Repaint();
    // The mirrored outline is recorded as a change of the path.
    FAction = vxLayerPath;
    // Raised here directly because the flip does not go through UpdateLayer; inside a batch it is
    // left out.
    if (!IsUpdating() && OnPathChange()) OnPathChange()(this);
    FAction = vxLayerNone;
}

void TvxBalloonLayer::RenderContent() {
    TvxPathLayer::RenderContent();
    TvxBitmap* picture = Bitmap();
    if (!picture || picture->IsEmpty()) return;
    const int BW = picture->Width(), BH = picture->Height();
    // The inset depends on the shorter side, while each padding value is a fraction of the width
    // or height. For a 200 x 100 layer and picture with an inset of 0.1, k is 10 and the area {10,
    // 10, 190, 90}; a left padding of 0.1 moves its left edge to 30.
    const float k = FTextInset * std::min(Width(), Height());
    TvxRect TR = vxInflatedRect({0, 0, float(BW), float(BH)}, -k, -k);
    const TvxRect pad = FTextPadding->Rect();
    TR = {TR.Left + Width() * pad.Left, TR.Top + Height() * pad.Top, TR.Right - Width() * pad.Right,
          TR.Bottom - Height() * pad.Bottom};
    // Text size is capped by the text area, so it can exceed the picture when negative padding
    // widens that area.
    const float tw = std::min(vxTextWidth(FText, FFont, vxNormal), vxRectWidth(TR));
    const float th = std::min(vxTextHeight(FText, FFont, vxNormal), vxRectHeight(TR));
    // Half the excess goes on each side. Text 240 wide on a picture of 200 gives ox = 20 and a
    // work bitmap of 240, with the shape at 20 to 220.
    const float ox = std::max((tw - BW) / 2, 0.0f), oy = std::max((th - BH) / 2, 0.0f);
    auto work = MakeOwned<TvxBitmap>(std::max(int(std::ceil(tw)), BW), std::max(int(std::ceil(th)), BH));
    work->DrawBitmap(picture, picture->BoundsRect(), {ox, oy, ox + BW, oy + BH}, 1, false);
    // The text area moves with the shape, into the coordinates of the work bitmap.
    vxOffsetRect(TR, ox, oy);
    TvxCanvas* canvas = work->Canvas();
    canvas->Font()->Assign(FFont);
    if (canvas->BeginScene()) {
        if (FFontStroke->Style() != vxBrushNone) {
            canvas->Fill()->Assign(FFontStroke);
            // The stroke pass draws the same text in a rectangle grown equally on all sides, so
            // centred text keeps its centre. It has to come first, as the fill pass is drawn over
            // it.
            const TvxRect grown = vxInflatedRect(TR, 2 * FFontStrokeThickness, 2 * FFontStrokeThickness);
            canvas->FillText(grown, grown, FText, true, 1, FFontAlign, vxTextAlignCenter);
        }
        canvas->Fill()->Assign(FFontFill);
        canvas->FillText(TR, TR, FText, true, 1, FFontAlign, vxTextAlignCenter);
        canvas->EndScene();
    }
    picture->Assign(work.get());
    // Kept in the coordinates of the new picture, including the shift by ox and oy.
    FTextRect = TR;
}

} // namespace zf
