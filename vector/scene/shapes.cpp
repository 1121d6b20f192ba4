/*
 * Publishes the properties of the basic shapes and draws them. A paint runs in three steps:
 * BeforePaint loads the shape's brushes and stroke settings into the canvas, Paint draws with
 * whatever the canvas then holds, and AfterPaint puts dash and thickness back. Changes travel the
 * other way, from a setter or a brush callback to UpdateEffects and Repaint. The soft rectangles
 * share PaintSoft, which keeps a blurred bitmap between paints and relies on their setters to
 * raise a dirty flag.
 */
#include "vector/scene/shapes.h"

#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"

namespace zf {

namespace {
using StoredIf = std::function<bool(const TObject*)>;
} // namespace

// The defaults given here repeat the initial values of the fields in the class, for example
// vxDashSolid for FStrokeDash. Change both together, or an object left at its default no longer
// matches what is published.
ZF_PUBLISHED(TvxShape) {
    using S = TvxShape;
    c.Property("Fill", &S::Fill, &S::SetFill);
    c.Property("Stroke", &S::Stroke, &S::SetStroke);
    c.Property("StrokeCap", &S::StrokeCap, &S::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &S::StrokeDash, &S::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &S::StrokeJoin, &S::SetStrokeJoin).Default(vxJoinMiter);
    // A condition stands in for a fixed default: the thickness counts as stored when it differs
    // from 1, the field's initial value. The cast relies on the object being a TvxShape.
    c.Property("StrokeThickness", &S::StrokeThickness, &S::SetStrokeThickness)
        .Stored(StoredIf([](const TObject* o) { return static_cast<const S*>(o)->StrokeThickness() != 1; }));
}
ZF_PUBLISHED(TvxLine) {
    using L = TvxLine;
    c.Property("LineType", &L::LineType, &L::SetLineType).Default(vxLineNormal);
    c.Property("Shadow", &L::Shadow, &L::SetShadow).Default(false);
    c.Property("ShadowFill", &L::ShadowFill, &L::SetShadowFill);
    c.Property("ShadowOffset", &L::ShadowOffset, &L::SetShadowOffset);
}
ZF_IMPLEMENT_CLASS(TvxEllipse)
ZF_IMPLEMENT_CLASS(TvxCircle)
ZF_PUBLISHED(TvxPie) {
    c.Property("StartAngle", &TvxPie::StartAngle, &TvxPie::SetStartAngle).Default(0.0f);
    c.Property("EndAngle", &TvxPie::EndAngle, &TvxPie::SetEndAngle).Default(-90.0f);
}
ZF_PUBLISHED(TvxArc) {
    c.Property("StartAngle", &TvxArc::StartAngle, &TvxArc::SetStartAngle).Default(0.0f);
    c.Property("EndAngle", &TvxArc::EndAngle, &TvxArc::SetEndAngle).Default(-90.0f);
}
ZF_PUBLISHED(TvxRectangle) {
    using R = TvxRectangle;
    c.Property("Corners", &R::Corners, &R::SetCorners)
        .Stored(StoredIf([](const TObject* o) { return static_cast<const R*>(o)->Corners() != AllCorners; }));
    c.Property("CornerType", &R::CornerType, &R::SetCornerType).Default(vxCornerRound);
    c.Property("Inverted", &R::Inverted, &R::SetInverted).Default(false);
    c.Property("Sides", &R::Sides, &R::SetSides)
        .Stored(StoredIf([](const TObject* o) { return !static_cast<const R*>(o)->Sides().Empty(); }));
    c.Property("xRadius", &R::xRadius, &R::SetxRadius).Default(0.0f);
    c.Property("yRadius", &R::yRadius, &R::SetyRadius).Default(0.0f);
}
ZF_IMPLEMENT_CLASS(TvxSidesRectangle)
ZF_PUBLISHED(TvxBlurRectangle) {
    c.Property("Softness", &TvxBlurRectangle::Softness, &TvxBlurRectangle::SetSoftness).Default(0.0f);
}
ZF_PUBLISHED(TvxRoundRect) {
    c.Property("Corners", &TvxRoundRect::Corners, &TvxRoundRect::SetCorners).Stored(StoredIf([](const TObject* o) {
        return static_cast<const TvxRoundRect*>(o)->Corners() != AllCorners;
    }));
}
ZF_PUBLISHED(TvxBlurRoundRect) {
    c.Property("Softness", &TvxBlurRoundRect::Softness, &TvxBlurRoundRect::SetSoftness).Default(0.0f);
}

// --- shape ------------------------------------------------------------------------------------------------

TvxShape::TvxShape(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FCanFocused = false;
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFFE0E0E0);
    // The callback holds a bare this, which works because the shape owns the brush and frees it in
    // its destructor. It calls the virtual FillChanged, and so reaches the overrides with which
    // the soft shapes mark their cache dirty.
    FFill->SetOnChanged([this](TObject*) { FillChanged(); });
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    FStroke->SetOnChanged([this](TObject*) { StrokeChanged(); });
}

TvxShape::~TvxShape() {
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
}

bool TvxShape::StrokeShows() const { return FStroke->Style() != vxBrushNone; }

TvxRect TvxShape::ShapeRect() {
    TvxRect r{0, 0, Width(), Height()};
    // With a 100 x 50 object and a stroke of 4 the result is (2, 2, 98, 48). The stroke lies half
    // on each side of that outline, so its outer edge falls on 0 and 100. With a hidden stroke the
    // full rectangle is used.
    if (StrokeShows()) vxInflateRect(r, -FStrokeThickness / 2, -FStrokeThickness / 2);
    return r;
}

TvxRect TvxShape::UpdateRect() {
    TvxRect r = TvxVisualObject::UpdateRect();
    // The stroke is scaled per axis before it is halved and rounded: a thickness of 4 at an X
    // scale of 1.5 adds 3 on the left and on the right.
    if (StrokeShows())
        vxInflateRect(r, float(Round(FStrokeThickness * Scale()->X() / 2)),
                      float(Round(FStrokeThickness * Scale()->Y() / 2)));
    return r;
}

// The drawing calls in the Paint methods take no brush or thickness argument, so they depend on
// this step having run on the same canvas. Without a canvas nothing is loaded, and the Paint
// methods return early in that case too.
void TvxShape::BeforePaint() {
    TvxVisualObject::BeforePaint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Fill()->Assign(FFill);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeDash(FStrokeDash);
}

// Dash and thickness return to solid and 1 so they do not leak into what is drawn next on this
// canvas. Brushes, cap and join keep this shape's values.
void TvxShape::AfterPaint() {
    TvxVisualObject::AfterPaint();
    if (TvxCanvas* canvas = Canvas()) {
        canvas->SetStrokeDash(vxDashSolid);
        canvas->SetStrokeThickness(1);
    }
}

// Inside an update the repaint is skipped, but the effects are still marked, since their picture
// is out of date either way.
void TvxShape::FillChanged() {
    if (!IsUpdating()) Repaint();
    UpdateEffects();
}

void TvxShape::StrokeChanged() {
    if (!IsUpdating()) Repaint();
    UpdateEffects();
}

// The shape keeps its own brush object and takes over the settings of Value; the caller's pointer
// is not stored, so its ownership does not change.
void TvxShape::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxShape::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
// This and the next three setters do nothing for an equal value. Otherwise they mark the effects
// and repaint, without asking IsUpdating as FillChanged does.
void TvxShape::SetStrokeThickness(float Value) { ChangeLook(FStrokeThickness, Value); }
void TvxShape::SetStrokeCap(TvxStrokeCap Value) { ChangeLook(FStrokeCap, Value); }
void TvxShape::SetStrokeJoin(TvxStrokeJoin Value) { ChangeLook(FStrokeJoin, Value); }
void TvxShape::SetStrokeDash(TvxStrokeDash Value) { ChangeLook(FStrokeDash, Value); }

// --- line -------------------------------------------------------------------------------------------------

TvxLine::TvxLine(TComponent* AOwner) : TvxShape(AOwner) {
    FShadowFill = Create<TvxBrush>(vxBrushSolid, 0xCC606060);
    // A change to the shadow brush or offset only repaints; unlike the shape's own brushes it does
    // not go through UpdateEffects.
    FShadowFill->SetOnChanged([this](TObject*) { Repaint(); });
    FShadowOffset = Create<TvxPosition>(TvxPoint{0, 1});
    FShadowOffset->SetOnChange([this](TObject*) { Repaint(); });
    FStroke->SetColor("#FF000000");
}

TvxLine::~TvxLine() {
    FreeAndNil(FShadowOffset);
    FreeAndNil(FShadowFill);
}

void TvxLine::SetShadowFill(TvxBrush* Value) { FShadowFill->Assign(Value); }
void TvxLine::SetShadowOffset(TvxPosition* Value) { FShadowOffset->Assign(Value); }

// For a rectangle (0, 0, 100, 40) the line starts at (0, 0) and ends at (100, 40) when normal, at
// (100, 0) when horizontal and at (0, 40) when vertical. The straight kinds therefore run along
// the top or left edge, not through the middle.
void TvxLine::DrawLineIn(TvxCanvas* ACanvas, const TvxRect& r) {
    TvxPoint to{r.Right, r.Bottom};
    if (FLineType == vxLineHorizontal) to = {r.Right, r.Top};
    else if (FLineType == vxLineVertical) to = {r.Left, r.Bottom};
    ACanvas->DrawLine({r.Left, r.Top}, to, AbsoluteOpacity());
}

void TvxLine::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The shadow goes first so that the line covers it. It replaces the canvas brushes, so the
    // state is saved, and the catch block restores it before passing an exception on.
    if (FShadow) {
        const int state = canvas->SaveCanvas();
        try {
            // A line is drawn with the stroke, so the shadow's fill brush has to be put there to
            // show.
            canvas->Stroke()->Assign(FShadowFill);
            canvas->Fill()->Assign(FShadowFill);
            DrawLineIn(canvas, vxOffsetRectRect(ShapeRect(), FShadowOffset->X(), FShadowOffset->Y()));
        } catch (...) {
            canvas->RestoreCanvas(state);
            throw;
        }
        // Must come before the last DrawLineIn, which would otherwise draw the line itself in the
        // shadow's colour.
        canvas->RestoreCanvas(state);
    }
    DrawLineIn(canvas, ShapeRect());
}

// --- ellipse, circle, pie, arc -----------------------------------------------------------------------------

void TvxEllipse::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->FillEllipse(ShapeRect(), AbsoluteOpacity());
    canvas->DrawEllipse(ShapeRect(), AbsoluteOpacity());
}

// Maps the point so that the ellipse becomes the unit circle. For 100 x 50, the centre (50, 25)
// gives 0, the right end (100, 25) gives exactly 1 and counts as inside, and the corner (0, 0)
// gives 2 and is outside. The zero test guards both divisions.
bool TvxEllipse::PointInObject(float X, float Y) {
    const float w = Width(), h = Height();
    if (w * h == 0) return false;
    const float u = (2 * X - w) / w, v = (2 * Y - h) / h;
    return u * u + v * v <= 1;
}

// A 100 x 50 object without a stroke starts from a square of side 100, which is fitted to 50 and
// centred at (25, 0, 75, 50).
TvxRect TvxCircle::CircleRect() {
    const float side = std::max(Width(), Height());
    TvxRect r{0, 0, side, side};
    vxFitRect(r, ShapeRect());
    return r;
}

void TvxCircle::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = CircleRect();
    canvas->FillEllipse(r, AbsoluteOpacity());
    canvas->DrawEllipse(r, AbsoluteOpacity());
}

// The radii lose half the thickness even when the stroke is hidden: width 100 and thickness 4 give
// 48. The sweep is a difference, so a start of 30 and an end of -90 sweep -120.
void TvxPie::BuildPath(TvxPathData& APath) {
    const TvxPoint centre{Width() / 2, Height() / 2};
    APath.MoveTo(centre);
    APath.AddArc(centre, {(Width() - FStrokeThickness) / 2, (Height() - FStrokeThickness) / 2}, FStartAngle,
                 FEndAngle - FStartAngle);
    APath.LineTo(centre);
    APath.ClosePath();
}

void TvxPie::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    auto path = MakeOwned<TvxPathData>();
    BuildPath(*path);
    const TvxRect bounds = path->GetBounds();
    canvas->FillPath(path.get(), bounds, AbsoluteOpacity());
    canvas->DrawPath(path.get(), bounds, AbsoluteOpacity());
}

// Tests the same path that Paint draws, so a point in the ellipse but beside the wedge misses.
// Without a canvas to test with, the whole ellipse answers instead.
bool TvxPie::PointInObject(float X, float Y) {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return TvxEllipse::PointInObject(X, Y);
    auto path = MakeOwned<TvxPathData>();
    BuildPath(*path);
    return canvas->PtInPath({X, Y}, path->GetBounds(), path.get());
}

TvxArc::TvxArc(TComponent* AOwner) : TvxEllipse(AOwner) {
    // An arc starts as a bare line. Paint still calls FillArc, so a fill appears once a fill style
    // is set.
    FFill->SetStyle(vxBrushNone);
    FFill->SetSolidColor(0);
}

void TvxArc::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxPoint centre{Width() / 2, Height() / 2};
    const TvxPoint radius{(Width() - FStrokeThickness) / 2, (Height() - FStrokeThickness) / 2};
    // FEndAngle is passed on unchanged as the sweep: a start of 30 and an end of -90 sweep -90
    // here, against -120 in TvxPie.
    canvas->FillArc(centre, radius, FStartAngle, FEndAngle, AbsoluteOpacity());
    canvas->DrawArc(centre, radius, FStartAngle, FEndAngle, AbsoluteOpacity());
}

// --- rectangle --------------------------------------------------------------------------------------------

void TvxRectangle::DrawShape(TvxCanvas* ACanvas, float AOpacity) {
    const TvxRect r = ShapeRect();
    if (FSides == AllSides) {
        ACanvas->FillRect(r, FxRadius, FyRadius, FCorners, AOpacity, FCornerType);
        ACanvas->DrawRect(r, FxRadius, FyRadius, FCorners, AOpacity, FCornerType);
        return;
    }
    // The fill reaches the edge of the object where no side is stroked.
    const float d = r.Left;
    // The left inset serves for all four sides, so ShapeRect must inset evenly. For 100 x 50 with
    // a stroke of 4 and no top side, the fill grows from (2, 2, 98, 48) to (2, 0, 98, 48), while
    // the stroke below still follows r.
    TvxRect f = r;
    if (!FSides.Contains(vxSideTop)) f.Top -= d;
    if (!FSides.Contains(vxSideLeft)) f.Left -= d;
    if (!FSides.Contains(vxSideBottom)) f.Bottom += d;
    if (!FSides.Contains(vxSideRight)) f.Right += d;
    ACanvas->FillRect(f, FxRadius, FyRadius, FCorners, AOpacity, FCornerType);
    ACanvas->DrawRectSides(r, FxRadius, FyRadius, FCorners, AOpacity, FSides, FCornerType);
}

void TvxRectangle::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    if (!FInverted) {
        DrawShape(canvas, AbsoluteOpacity());
        return;
    }
    // The inverted picture is built from two bitmaps made anew for each paint: one covered
    // entirely by the fill, and a white mask with the shape drawn in black. The rounded corners
    // therefore come from the mask alone.
    const int w = int(Round(Width())), h = int(Round(Height()));
    auto colour = MakeOwned<TvxBitmap>(w, h);
    auto mask = MakeOwned<TvxBitmap>(w, h);
    TvxCanvas* colourCanvas = colour->Canvas();
    TvxCanvas* maskCanvas = mask->Canvas();
    if (!colourCanvas || !maskCanvas) return;
    colourCanvas->BeginScene();
    colourCanvas->Fill()->Assign(FFill);
    colourCanvas->FillRect(colour->BoundsRect(), 0, 0, AllCorners, 1, vxCornerRound);
    colourCanvas->EndScene();
    mask->Clear(0xFFFFFFFF);
    maskCanvas->BeginScene();
    maskCanvas->Fill()->SetStyle(vxBrushSolid);
    maskCanvas->Fill()->SetColor("#FF000000");
    // The mask has a canvas of its own, which BeforePaint did not prepare, so stroke and thickness
    // are set by hand.
    maskCanvas->Stroke()->Assign(FStroke);
    maskCanvas->SetStrokeThickness(FStrokeThickness);
    // Drawn at full opacity, because the object's opacity is applied once, when the finished
    // bitmap goes to the screen canvas.
    DrawShape(maskCanvas, 1);
    maskCanvas->EndScene();
    colour->ApplyMask(mask.get());
    canvas->DrawBitmap(colour.get(), colour->BoundsRect(), LocalRect(), AbsoluteOpacity(), false, 1);
}

// --- soft rectangles --------------------------------------------------------------------------------------

namespace {

// The cached picture of a soft shape: (re)made at the object's size, redrawn by Draw into the rectangle
// inset by the blur when dirty, blurred, then drawn over the local rectangle.
void PaintSoft(TvxVisualObject& shape, TvxShape& brushes, TvxBitmap*& cache, bool& dirty, float softness,
               const std::function<void(TvxCanvas*, const TvxRect&)>& draw) {
    TvxCanvas* canvas = shape.Canvas();
    if (!canvas) return;
    // The blur is a whole number of pixels: a softness of 0.5 gives 7.5 and becomes 7, and one of
    // 0.05 gives 0.
    const int b = int(Trunc(15 * softness));
    const int w = int(Round(shape.Width())), h = int(Round(shape.Height()));
    // Sizes are compared after rounding, so going from a width of 100.2 to 100.4 keeps the cached
    // picture. The bitmap is passed by reference and stays with the shape, whose destructor frees
    // it.
    if (!cache) {
        cache = Create<TvxBitmap>(w, h);
        dirty = true;
    } else if (cache->Width() != w || cache->Height() != h) {
        cache->SetSize(w, h);
        dirty = true;
    }
    if (dirty) {
        // For 100 x 50 and a blur of 7 the shape is drawn into (7, 7, 93, 43), which leaves a
        // margin for the blur to spread into instead of being cut off at the edge.
        const TvxRect q{float(b), float(b), shape.Width() - b, shape.Height() - b};
        cache->Clear(0);
        if (TvxCanvas* own = cache->Canvas()) {
            own->BeginScene();
            own->Fill()->Assign(brushes.Fill());
            own->Stroke()->Assign(brushes.Stroke());
            draw(own, q);
            own->EndScene();
        }
        // Blurring has to wait until the scene is finished. The flag is cleared last, so an
        // exception while drawing leaves it set and the next paint tries again.
        cache->Blur(b);
        dirty = false;
    }
    canvas->DrawBitmap(cache, shape.LocalRect(), shape.LocalRect(), shape.AbsoluteOpacity(), false, 1);
}

} // namespace

TvxBlurRectangle::TvxBlurRectangle(TComponent* AOwner) : TvxRectangle(AOwner) { FStroke->SetStyle(vxBrushNone); }

TvxBlurRectangle::~TvxBlurRectangle() { FreeAndNil(FCache); }

void TvxBlurRectangle::Paint() {
    // The cache and the flag go in by reference, since PaintSoft creates the one and clears the
    // other. The lambda runs only when the picture has to be redrawn.
    PaintSoft(*this, *this, FCache, FDirty, FSoftness, [this](TvxCanvas* c, const TvxRect& q) {
        c->FillRect(q, FxRadius, FyRadius, FCorners, AbsoluteOpacity(), FCornerType);
        c->DrawRect(q, FxRadius, FyRadius, FCorners, AbsoluteOpacity(), FCornerType);
    });
}

// Reached from the fill brush's callback. Without the flag the next Paint would reuse the bitmap
// with the old fill.
void TvxBlurRectangle::FillChanged() {
    TvxRectangle::FillChanged();
    FDirty = true;
}
// The flag is raised even when the base setter finds the value unchanged; that costs one redraw of
// the cache at the next paint.
void TvxBlurRectangle::SetxRadius(float Value) {
    TvxRectangle::SetxRadius(Value);
    FDirty = true;
}
void TvxBlurRectangle::SetyRadius(float Value) {
    TvxRectangle::SetyRadius(Value);
    FDirty = true;
}
void TvxBlurRectangle::SetCorners(TvxCorners Value) {
    TvxRectangle::SetCorners(Value);
    FDirty = true;
}
void TvxBlurRectangle::SetCornerType(TvxCornerType Value) {
    TvxRectangle::SetCornerType(Value);
    FDirty = true;
}
// Softness sets both the inset and the blur, so the cached picture cannot be reused. There is no
// test for an equal value.
void TvxBlurRectangle::SetSoftness(float Value) {
    FSoftness = Value;
    FDirty = true;
    Repaint();
}

void TvxRoundRect::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = ShapeRect();
    // The radius is half the shorter side, measured after the stroke inset, which makes the short
    // ends full half circles: 100 x 40 with a stroke of 4 leaves 96 x 36 and a radius of 18.
    const float radius = Height() >= Width() ? vxRectWidth(r) / 2 : vxRectHeight(r) / 2;
    canvas->FillRect(r, radius, radius, FCorners, AbsoluteOpacity(), vxCornerRound);
    canvas->DrawRect(r, radius, radius, FCorners, AbsoluteOpacity(), vxCornerRound);
}

TvxBlurRoundRect::TvxBlurRoundRect(TComponent* AOwner) : TvxRoundRect(AOwner) { FStroke->SetStyle(vxBrushNone); }

TvxBlurRoundRect::~TvxBlurRoundRect() { FreeAndNil(FCache); }

void TvxBlurRoundRect::Paint() {
    PaintSoft(*this, *this, FCache, FDirty, FSoftness, [this](TvxCanvas* c, const TvxRect& q) {
        // Taken from the inset rectangle, not the object: a height of 40 with a blur of 7 leaves
        // 26, so the radius is 13.
        const float radius = vxRectHeight(q) / 2;
        c->FillRect(q, radius, radius, FCorners, AbsoluteOpacity(), vxCornerRound);
        c->DrawRect(q, radius, radius, FCorners, AbsoluteOpacity(), vxCornerRound);
    });
}

void TvxBlurRoundRect::FillChanged() {
    TvxRoundRect::FillChanged();
    FDirty = true;
}
// The corners are part of the cached picture, so the base setter's repaint alone would bring back
// the old ones.
void TvxBlurRoundRect::SetCorners(TvxCorners Value) {
    TvxRoundRect::SetCorners(Value);
    FDirty = true;
}
void TvxBlurRoundRect::SetSoftness(float Value) {
    FSoftness = Value;
    FDirty = true;
    Repaint();
}

} // namespace zf
