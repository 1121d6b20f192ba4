// The GDI+ brushes and pens of TvxCanvasGdiPlus, built before every drawing operation from the kit brushes
// Fill and Stroke and the stroke settings, and the two fill helpers that also paint visual brushes.

#include "vector/core/canvas_gdiplus.h"

#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/color.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

namespace {

// Turns the kit brushes Fill and Stroke into the GDI+ brush and pen that the canvas holds, and
// fills rectangles and paths with them. ApplyFill and ApplyStroke free the objects of the previous
// operation and build new ones from the current settings, because gradients and stretched bitmaps
// depend on the rectangle being drawn. FillGPRect and FillGPPath send a visual brush to
// PaintVisualFill, which lets the hook paint an object under a clip; other styles go through
// ApplyFill and then one GDI+ fill call. The hooks are shared by all canvases and have to be set
// before visual brushes can paint.
TvxCanvasGdiPlusHooks GHooks;

// The stops of a gradient as GDI+ takes them. (Any number: they are gathered per call, not in shared arrays.)
struct TStops {
    // Parallel arrays: Positions[i] belongs to Colors[i]. Add extends both together, so Count
    // holds for either one. GDI+ is handed their raw data, so the struct must stay alive and
    // unchanged during that call.
    std::vector<ARGB> Colors;
    std::vector<REAL> Positions;
    void Add(ARGB color, REAL position) {
        Colors.push_back(color);
        Positions.push_back(position);
    }
    INT Count() const { return static_cast<INT>(Colors.size()); }
};

// The points at AOpacity; withEnds adds stops at 0 and 1 in the end colours where the points stop short.
TStops GatherStops(const TvxGradient* gradient, float AOpacity, bool withEnds) {
    // Needs at least one point, since the first and last are read without a check; callers test
    // HasGradient first. With withEnds, points at 0.25 and 0.75 give four stops: 0, 0.25, 0.75 and
    // 1, the outer two repeating the neighbouring colour. Points already at 0 and 1 get no
    // additions.
    TStops stops;
    const TvxGradientPoints* points = gradient->Points();
    const int count = points->Count();
    const TvxGradientPoint* first = points->Points(0);
    const TvxGradientPoint* last = points->Points(count - 1);
    if (withEnds && first->Offset() > 0) stops.Add(vxOpacity(first->IntColor(), AOpacity), 0);
    for (int i = 0; i < count; ++i)
        stops.Add(vxOpacity(points->Points(i)->IntColor(), AOpacity), points->Points(i)->Offset());
    if (withEnds && last->Offset() < 1) stops.Add(vxOpacity(last->IntColor(), AOpacity), 1);
    return stops;
}

// The linear gradient between StartPosition and StopPosition taken as fractions of ARect's Right and Bottom
// (not of its width and height), offset by its Left and Top.
TGPLinearGradientBrush* MakeLinearGradient(const TvxGradient* gradient, const TvxRect& ARect, ARGB color) {
    // For Left 10 and Right 110, a position X of 0 gives 10 and an X of 1 gives 10 + 110 = 120.
    // The colour passed for both ends is only a start value; callers replace it through
    // SetInterpolationColors.
    const TvxPosition* start = gradient->StartPosition();
    const TvxPosition* stop = gradient->StopPosition();
    const GpPointF p1{ARect.Left + ARect.Right * start->X(), ARect.Top + ARect.Bottom * start->Y()};
    const GpPointF p2{ARect.Left + ARect.Right * stop->X(), ARect.Top + ARect.Bottom * stop->Y()};
    return new TGPLinearGradientBrush(p1, p2, color, color);
}

bool HasGradient(const TvxBrush* brush) {
    // A gradient needs two points to have anything to blend; with fewer, both callers paint the
    // brush's solid colour instead.
    return brush->Gradient() && brush->Gradient()->Points()->Count() >= 2;
}

// A resource brush takes on the settings of the resource's brush.
void ResolveResource(TvxBrush* brush) {
    // This changes the canvas's own brush, not a copy, so the switch that follows in the caller
    // sees the resource's style. A resource brush without a linked brush keeps its style and ends
    // up transparent in the callers' default case.
    if (brush->Style() != vxBrushResource || !brush->Resource()) return;
    if (TvxBrush* resource = brush->Resource()->Brush()) brush->Assign(resource);
}

ColorMatrix OpacityMatrix(float AOpacity) {
    // An identity matrix except for the alpha factor, so the colour channels pass through
    // unchanged. At an opacity of 0.5 a pixel alpha of 200 becomes 100.
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1;
    matrix.m[3][3] = AOpacity;
    return matrix;
}

} // namespace

void SetCanvasGdiPlusHooks(TvxCanvasGdiPlusHooks hooks) {
    GHooks = std::move(hooks);
}

// --- fill -----------------------------------------------------------------------------------------------

void TvxCanvasGdiPlus::ApplyFill(const TvxRect& ARect, float AOpacity) {
    // The old brush goes first, and each way out of this method assigns a new one, so callers can
    // use FFillBrush afterwards without a null check. The resource must be resolved before the
    // switch reads the style.
    FreeAndNil(FFillBrush);
    ResolveResource(FFill);
    switch (FFill->Style()) {
    case vxBrushSolid:
        FFillBrush = new TGPSolidBrush(vxOpacity(FFill->SolidColor(), AOpacity));
        return;
    case vxBrushGradient: {
        if (!HasGradient(FFill)) {
            FFillBrush = new TGPSolidBrush(vxOpacity(FFill->SolidColor(), AOpacity));
            return;
        }
        const TvxGradient* gradient = FFill->Gradient();
        // GDI+ expects the interpolation positions to begin at 0 and end at 1, hence the added end
        // stops.
        const TStops stops = GatherStops(gradient, AOpacity, true);
        if (gradient->Style() == vxLinearGradient) {
            auto* brush = MakeLinearGradient(gradient, ARect, FFill->SolidColor());
            // Past the end points the gradient repeats, and flipping every other repetition makes
            // the colours run back instead of jumping from the last colour to the first.
            brush->SetWrapMode(WrapModeTileFlipX);
            brush->SetInterpolationColors(stops.Colors.data(), stops.Positions.data(), stops.Count());
            FFillBrush = brush;
        } else {
            // In a path gradient position 0 lies on the ellipse and 1 at its centre.
            auto ellipse = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
            // The ellipse is inscribed in ARect. With the clamp mode set below it is not repeated,
            // so corners of a filled rectangle that lie outside the ellipse are left unpainted.
            const GpRectF r = MakeGPRect(ARect);
            ellipse->AddEllipse(r.X, r.Y, r.Width, r.Height);
            auto* brush = new TGPPathGradientBrush(ellipse.get());
            // A GDI+ matrix is affine and takes six values; the third column of the kit matrix is
            // not passed on.
            const TvxMatrix& m = gradient->RadialTransform()->Matrix();
            auto transform = MakeOwned<TGPMatrix>(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
            brush->SetTransform(transform.get());
            brush->SetWrapMode(WrapModeClamp);
            brush->SetInterpolationColors(stops.Colors.data(), stops.Positions.data(), stops.Count());
            FFillBrush = brush;
        }
        return;
    }
    case vxBrushBitmap: {
        TvxBitmap* bitmap = FFill->Bitmap() ? FFill->Bitmap()->Bitmap() : nullptr;
        // The swap comes before the image and the size are read, so w and h below describe the
        // bitmap that is really painted.
        if (bitmap && GHooks.ResourceBitmap)
            if (TvxBitmap* resource = GHooks.ResourceBitmap(bitmap)) bitmap = resource;
        TGPBitmap* image = DrawableGPBitmap(bitmap);
        // Without an image, control leaves the switch and reaches the transparent brush at the
        // end.
        if (!image) break;
        Owned<TGPImageAttributes> attributes;
        // At full opacity attributes stays empty and the texture is made without a colour matrix.
        if (AOpacity != 1) {
            attributes = MakeOwned<TGPImageAttributes>();
            attributes->SetColorMatrix(OpacityMatrix(AOpacity), ColorMatrixFlagsDefault,
                                       ColorAdjustTypeBitmap);
        }
        const float w = bitmap->Width(), h = bitmap->Height();
        auto* brush = new TGPTextureBrush(image, GpRectF{0, 0, w, h}, attributes.get());
        switch (FFill->Bitmap()->WrapMode()) {
        case vxWrapTile:
            brush->SetWrapMode(WrapModeTile);
            // Tiles are enlarged by a fifth: a bitmap 10 pixels wide repeats every 12 units.
            // vxWrapTileOriginal keeps the bitmap's own size but mirrors every other column.
            brush->ScaleTransform(1.2f, 1.2f, MatrixOrderPrepend);
            break;
        case vxWrapTileOriginal:
            brush->SetWrapMode(WrapModeTileFlipX);
            break;
        case vxWrapTileStretch:
            brush->SetWrapMode(WrapModeClamp);
            // Half the stroke thickness is added to each side length before dividing. A rectangle
            // 100 wide with a thickness of 2 and a bitmap 50 wide gives (100 + 1) / 50 = 2.02.
            brush->ScaleTransform((ARect.Right - ARect.Left + FStrokeThickness / 2) / w,
                                  (ARect.Bottom - ARect.Top + FStrokeThickness / 2) / h, MatrixOrderPrepend);
            break;
        }
        FFillBrush = brush;
        return;
    }
    default:
        break;
    }
    // Nothing to paint with: transparent.
    FFillBrush = new TGPSolidBrush(0);
}

// --- stroke ---------------------------------------------------------------------------------------------

void TvxCanvasGdiPlus::ApplyStroke(const TvxRect& ARect, float AOpacity) {
    // The pen was made from the stroke brush, so it is freed before it. Both are built anew below,
    // and every case of the switch has to set FStrokeBrush because the pen constructor takes it.
    FreeAndNil(FPen);
    FreeAndNil(FStrokeBrush);
    ResolveResource(FStroke);
    switch (FStroke->Style()) {
    case vxBrushSolid:
        FStrokeBrush = new TGPSolidBrush(vxOpacity(FStroke->SolidColor(), AOpacity));
        break;
    case vxBrushGradient:
        if (HasGradient(FStroke)) {
            // Always linear, the points alone. The brush is not stretched further to ARect: its end points
            // already lie in ARect's coordinates.
            const TvxGradient* gradient = FStroke->Gradient();
            const TStops stops = GatherStops(gradient, AOpacity, false);
            auto* brush = MakeLinearGradient(gradient, ARect, FStroke->SolidColor());
            brush->SetInterpolationColors(stops.Colors.data(), stops.Positions.data(), stops.Count());
            FStrokeBrush = brush;
        } else {
            FStrokeBrush = new TGPSolidBrush(vxOpacity(FStroke->SolidColor(), AOpacity));
        }
        break;
    case vxBrushBitmap: {
        TvxBitmap* bitmap = FStroke->Bitmap() ? FStroke->Bitmap()->Bitmap() : nullptr;
        TGPBitmap* image = DrawableGPBitmap(bitmap);
        if (!image) {
            FStrokeBrush = new TGPSolidBrush(0);
            break;
        }
        const TvxWrapMode wrap = FStroke->Bitmap()->WrapMode();
        // Scales by the plain ratio of the rectangle to the bitmap, without the thickness share
        // that ApplyFill adds: 100 wide over a 50 pixel bitmap gives 2.
        if (wrap == vxWrapTileStretch) {
            auto* brush = new TGPTextureBrush(image, WrapModeClamp);
            brush->ScaleTransform((ARect.Right - ARect.Left) / bitmap->Width(),
                                  (ARect.Bottom - ARect.Top) / bitmap->Height(), MatrixOrderPrepend);
            FStrokeBrush = brush;
        } else {
            FStrokeBrush = new TGPTextureBrush(image, wrap == vxWrapTile ? WrapModeTile : WrapModeTileFlipX);
        }
        break;
    }
    default:
        FStrokeBrush = new TGPSolidBrush(0);
        break;
    }

    // The width of 1 is provisional; the real thickness is set at the end. In world units the
    // thickness follows the canvas transform, so a scale of 2 doubles the line on screen.
    FPen = new TGPPen(FStrokeBrush, 1, UnitWorld);
    if (FStrokeCap == vxCapRound)
        FPen->SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    else
        FPen->SetLineCap(LineCapFlat, LineCapFlat, DashCapFlat);
    // GDI+ measures dashes in multiples of the pen width: a pattern of 2, 1 at thickness 3 draws 6
    // units and skips 3. An empty array is no valid pattern, so it selects the solid style.
    if (!FStrokeDashArray.empty()) {
        FPen->SetDashOffset(FStrokeDashOffset);
        FPen->SetDashPattern(FStrokeDashArray.data(), static_cast<INT>(FStrokeDashArray.size()));
    } else {
        FPen->SetDashStyle(DashStyleSolid);
    }
    switch (FStrokeJoin) {
    case vxJoinMiter:
        FPen->SetLineJoin(LineJoinMiter);
        break;
    case vxJoinRound:
        FPen->SetLineJoin(LineJoinRound);
        break;
    case vxJoinBevel:
        FPen->SetLineJoin(LineJoinBevel);
        break;
    }
    FPen->SetWidth(FStrokeThickness);
}

// --- fills, visual brushes included ---------------------------------------------------------------------

namespace {

// Paints Fill's visual object into ARect under the clip that clip() sets, in a saved canvas state; the
// canvas's stroke and stroke thickness survive whatever the object does.
template <class Clip>
void PaintVisualFill(TvxCanvasGdiPlus* canvas, const TvxRect& ARect, float AOpacity, Clip clip) {
    // The state is saved before clip() narrows the clip, and restored at the end even when there
    // is no object or hook, so the narrowed clip does not reach later drawing.
    const int state = canvas->SaveCanvas();
    clip();
    TComponent* visual = canvas->Fill()->Visual() ? canvas->Fill()->Visual()->VisualObject() : nullptr;
    if (visual && GHooks.PaintVisual) {
        // The object draws on this same canvas and may set its stroke, so the settings are copied
        // to a temporary brush and copied back after the hook returns. The canvas keeps its own
        // Stroke object throughout; only the contents are exchanged.
        auto stroke = MakeOwned<TvxBrush>(canvas->Stroke()->DefaultStyle(), canvas->Stroke()->DefaultColor());
        stroke->Assign(canvas->Stroke());
        const float thickness = canvas->StrokeThickness();
        GHooks.PaintVisual(visual, canvas, ARect, AOpacity);
        canvas->Stroke()->Assign(stroke.get());
        canvas->SetStrokeThickness(thickness);
    }
    canvas->RestoreCanvas(state);
}

} // namespace

void TvxCanvasGdiPlus::FillGPRect(const TvxRect& ARect, float AOpacity) {
    // The style is tested before ApplyFill, so vxBrushNone costs no GDI+ object and a visual brush
    // never reaches the fill call below.
    if (!FGraphics || FFill->Style() == vxBrushNone) return;
    if (FFill->Style() == vxBrushVisual) {
        PaintVisualFill(this, ARect, AOpacity, [&] { IntersectClipRect(ARect); });
        return;
    }
    ApplyFill(ARect, AOpacity);
    FGraphics->FillRectangle(FFillBrush, MakeGPRect(ARect));
}

void TvxCanvasGdiPlus::FillGPPath(TGPGraphicsPath* APath, const TvxRect& ARect, float AOpacity) {
    if (!FGraphics || FFill->Style() == vxBrushNone) return;
    if (FFill->Style() == vxBrushVisual) {
        PaintVisualFill(this, ARect, AOpacity, [&] {
            // Intersecting keeps the clip already in force, so the object shows only where the
            // path and that clip overlap.
            auto region = MakeOwned<TGPRegion>(APath);
            FGraphics->SetClip(region.get(), CombineModeIntersect);
        });
        return;
    }
    // ARect sets where gradients and stretched bitmaps lie, while APath alone decides which area
    // is painted.
    ApplyFill(ARect, AOpacity);
    FGraphics->FillPath(FFillBrush, APath);
}

} // namespace zf
