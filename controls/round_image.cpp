/*
 * Paints an image clipped to a rounded rectangle by first drawing it the ordinary way into an
 * off-screen bitmap and then using that bitmap as the brush of a rounded fill. Paint does all the
 * work: a zero radius falls back to the plain picture, otherwise rendering, filling and outlining
 * follow in that order. FRendering links the two passes by sending a Paint call that arrives
 * during the off-screen drawing to the base class.
 */
#include "controls/round_image.h"

#include <cmath>
#include <memory>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"

namespace zf {

// The defaults named here repeat what AfterConstruction sets, so a change to one belongs in the
// other too.
ZF_PUBLISHED(TvxRoundImage) {
    using C = TvxRoundImage;
    c.Property("Corners", &C::Corners, &C::SetCorners);
    c.Property("CornerType", &C::CornerType, &C::SetCornerType).Default(vxCornerRound);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeCap", &C::StrokeCap, &C::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &C::StrokeJoin, &C::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("xRadius", &C::xRadius, &C::SetxRadius).Default(5.0f);
    c.Property("yRadius", &C::yRadius, &C::SetyRadius).Default(5.0f);
}

void TvxRoundImage::AfterConstruction() {
    TvxImage::AfterConstruction();
    FCorners = AllCorners;
    FCornerType = vxCornerRound;
    // Style vxBrushNone means no outline until a style is chosen, whatever the thickness.
    FStroke = Create<TvxBrush>(vxBrushNone, 0xFF000000);
    FStrokeCap = vxCapFlat;
    FStrokeDash = vxDashSolid;
    FStrokeJoin = vxJoinMiter;
    FStrokeThickness = 1;
    FxRadius = 5;
    FyRadius = 5;
}

void TvxRoundImage::BeforeDestruction() {
    TvxImage::BeforeDestruction();
    FreeAndNil(FStroke);
}

void TvxRoundImage::Paint() {
    // The product is zero as soon as either radius is; the outline is then skipped as well.
    if (FRendering || FxRadius * FyRadius == 0) {
        TvxImage::Paint();
        return;
    }
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float opacity = AbsoluteOpacity();
    if (SceneDesignTime() && !Locked()) {
        canvas->SetStrokeDash(vxDashDash);
        canvas->SetStrokeThickness(1);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(0xA0909090);
        const TvxRect r = LocalRect();
        canvas->DrawRect({r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f}, 0, 0, AllCorners, opacity,
                         vxCornerRound);
        // Later strokes on this canvas would otherwise come out dashed.
        canvas->SetStrokeDash(vxDashSolid);
    }
    const int w = int(std::lround(Width())), h = int(std::lround(Height()));
    if (w <= 0 || h <= 0) return;
    // The picture drawn the plain image's way (nine parts, wrap modes, interpolation) into a bitmap of our
    // size, which then fills the rounded rectangle.
    auto offscreen = std::make_unique<TvxBitmap>(w, h);
    offscreen->Clear(0);
    FRendering = true;
    try {
        PaintTo(offscreen->Canvas(), {0, 0, float(w), float(h)}, nullptr, opacity);
    } catch (...) {
        // Left set, the flag would keep every later Paint on the plain path.
        FRendering = false;
        throw;
    }
    FRendering = false;
    if (Bitmap()->IsEmpty()) {
        // No picture of its own; a named resource shows through the rendering, nothing at all means nothing.
        bool any = false;
        // The bitmap was cleared to zero, so one non-zero pixel proves that something was drawn.
        for (int i = 0; i < w * h && !any; ++i) any = offscreen->Bits()[i] != 0;
        if (!any) return;
    }
    const bool stroked = FStroke->Style() != vxBrushNone;
    float inset = 0;
    if (stroked) {
        // With a thickness of 4, a miter join insets the picture by 2, to the middle of the
        // outline, a round join by 4, to its inner edge, and other joins by 0.
        if (FStrokeJoin == vxJoinMiter) inset = FStrokeThickness / 2;
        else if (FStrokeJoin == vxJoinRound) inset = FStrokeThickness;
    }
    const TvxRect bounds = BoundsRect();
    const TvxRect fill{bounds.Left + inset, bounds.Top + inset, bounds.Right - inset, bounds.Bottom - inset};
    canvas->Fill()->SetStyle(vxBrushBitmap);
    canvas->Fill()->Bitmap()->SetBitmap(offscreen.get());
    canvas->Fill()->Bitmap()->SetWrapMode(vxWrapTileOriginal);
    canvas->FillRect(fill, FxRadius, FyRadius, FCorners, opacity, FCornerType);
    if (stroked) {
        canvas->Stroke()->Assign(FStroke);
        canvas->SetStrokeThickness(FStrokeThickness);
        canvas->SetStrokeCap(FStrokeCap);
        canvas->SetStrokeDash(FStrokeDash);
        canvas->SetStrokeJoin(FStrokeJoin);
        // The line is centred on its path, so half the thickness inwards puts its outer edge on
        // the bounds.
        const float half = FStrokeThickness / 2;
        canvas->DrawRect({bounds.Left + half, bounds.Top + half, bounds.Right - half, bounds.Bottom - half}, FxRadius,
                         FyRadius, FCorners, opacity, FCornerType);
    }
}

} // namespace zf
