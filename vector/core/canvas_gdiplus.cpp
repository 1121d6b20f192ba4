/*
 * Draws the kit's lines, shapes, paths and bitmaps with GDI+, either into a Cairo image buffer the
 * canvas owns or straight into the pixels of a kit bitmap. A buffered canvas gets its surface,
 * device context and graphics in ResizeBuffer, and FlushBuffer or FlushBufferRect then copies the
 * result to a window. Without a graphics object the drawing methods return early. Strokes go
 * through ApplyStroke before the shared pen is used, while fills go through FillGPRect or
 * FillGPPath. Kit bitmaps are tied to GDI+ images by a handle in one table shared by the canvases,
 * which CreateGPBitmap fills and ReleaseGPBitmap empties.
 */
#include "vector/core/canvas_gdiplus.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/filter_gdiplus.h"
#include "vector/core/gdip_binding.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"

namespace zf {

// Both settings hold GDI+ InterpolationMode values as plain integers. DrawBitmap reads them at
// each call, so a change takes effect with the next bitmap, and VxKitInitGdiPlus sets them back to
// these defaults.
int32_t CanvasHighSpeedQuality = InterpolationModeLowQuality;
int32_t CanvasBestQuality = InterpolationModeHighQuality;
bool gWinPaintExtended = false;

ZF_IMPLEMENT_CLASS(TvxCanvasGdiPlus)

namespace {

// The GDI+ images of kit bitmaps by the 32-bit handle a TvxBitmap keeps. Main thread only, like the canvases.
std::unordered_map<int32_t, TGPBitmap*>& GPBitmaps() {
    // The table owns its images through plain pointers: CreateGPBitmap hands one in with
    // release(), and ReleaseGPBitmap takes it out and frees it. Erasing an entry elsewhere without
    // freeing its image would leak it.
    static std::unordered_map<int32_t, TGPBitmap*> images;
    return images;
}
int32_t GLastGPBitmapHandle = 0;

// Counts upwards and wraps from INT32_MAX to 1, which avoids signed overflow and skips 0, the
// value that stands for "no image" in a bitmap. After a wrap, old handles may still be in use, so
// the loop goes on until it finds a free one: with 1 and 2 taken, it returns 3.
int32_t NewGPBitmapHandle() {
    do {
        GLastGPBitmapHandle = GLastGPBitmapHandle == INT32_MAX ? 1 : GLastGPBitmapHandle + 1;
    } while (GPBitmaps().count(GLastGPBitmapHandle));
    return GLastGPBitmapHandle;
}

// A kit matrix as a GDI+ matrix; the projective entries m13 and m23 become a shear, as GDI+ has none.
Owned<TGPMatrix> MakeGPMatrix(const TvxMatrix& m) {
    auto matrix = MakeOwned<TGPMatrix>(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
    // For an affine matrix m13 and m23 are 0, and a shear by 0 leaves the matrix as it was.
    matrix->Shear(m.m13, m.m23, MatrixOrderPrepend);
    return matrix;
}

cairo_surface_t* Surface(void* dibSection) {
    return static_cast<cairo_surface_t*>(dibSection);
}

// Copies part of the buffer surface to the window's Cairo context, replacing what is there.
void PaintBuffer(cairo_surface_t* surface, TvxHandle DC, double x, double y, double srcX, double srcY,
                 double width, double height) {
    // A canvas without a surface, or a rectangle turned inside out, ends here, so callers need not
    // test for either.
    if (!surface || !DC || width <= 0 || height <= 0) return;
    cairo_t* target = reinterpret_cast<cairo_t*>(DC);
    // Cairo may hold back drawing made on the surface; flushing completes it before the pixels are
    // read.
    cairo_surface_flush(surface);
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    // The offset places the surface so that its pixel (srcX, srcY) lands on (x, y). With x = 102
    // and srcX = 2 the surface starts at 100, and its column 2 falls on 102.
    cairo_set_source_surface(target, surface, x - srcX, y - srcY);
    cairo_rectangle(target, x, y, width, height);
    cairo_fill(target);
    cairo_restore(target);
}

// A corner of a rectangle path from one edge to the next, with the points of each corner shape.
struct TCornerPoints {
    GpPointF From, Square, Round1, Round2, Inner1, Inner2, To;
};

// Adds one corner running from c.From to c.To. A corner that is not shaped still starts and ends
// at the radius distance but passes through the square corner point, so the outline is that of a
// plain rectangle there. The edges between corners are not added here: GDI+ draws them when the
// next corner starts away from the end of this one.
void AddCorner(TGPGraphicsPath* path, bool shaped, TvxCornerType type, const TCornerPoints& c) {
    const auto line = [path](GpPointF a, GpPointF b) { path->AddLine(a.X, a.Y, b.X, b.Y); };
    const auto bezier = [path](GpPointF a, GpPointF b, GpPointF c2, GpPointF d) {
        path->AddBezier(a.X, a.Y, b.X, b.Y, c2.X, c2.Y, d.X, d.Y);
    };
    if (!shaped) {
        line(c.From, c.Square);
        line(c.Square, c.To);
        return;
    }
    switch (type) {
    case vxCornerRound:
        bezier(c.From, c.Round1, c.Round2, c.To);
        break;
    case vxCornerBevel:
        line(c.From, c.To);
        break;
    case vxCornerInnerRound:
        // The control points lie on the inner side of the corner, so the curve bends into the
        // rectangle instead of out towards its corner.
        bezier(c.From, c.Inner1, c.Inner2, c.To);
        break;
    case vxCornerInnerLine:
        line(c.From, c.Inner1);
        line(c.Inner1, c.Inner2);
        line(c.Inner2, c.To);
        break;
    }
}

// Walks a kit path fitted into ARect: move, line, curve (three points) and close, each with mapped points.
template <class OnMove, class OnLine, class OnCurve, class OnClose>
void WalkFittedPath(TvxPathData* APath, const TvxRect& ARect, OnMove onMove, OnLine onLine, OnCurve onCurve,
                    OnClose onClose) {
    // Both callers make sure of PathHasArea first, since the mapping divides by the width and
    // height of these bounds.
    const TvxRect bounds = APath->GetBounds();
    const float bw = bounds.Right - bounds.Left, bh = bounds.Bottom - bounds.Top;
    const float rw = ARect.Right - ARect.Left, rh = ARect.Bottom - ARect.Top;
    const auto map = [&](const TvxPoint& p) -> GpPointF {
        // Moves and scales each axis on its own, so the path's proportions follow ARect. With
        // bounds from 10 to 30 and an ARect that starts at 100 and is 40 wide, X = 15 becomes 100
        // + 5 / 20 * 40 = 110.
        return {ARect.Left + (p.X - bounds.Left) / bw * rw, ARect.Top + (p.Y - bounds.Top) / bh * rh};
    };
    const std::vector<TvxPathPoint>& points = APath->Points();
    for (size_t i = 0; i < points.size(); ++i) {
        switch (points[i].Kind) {
        case vxPathPointMoveTo:
            onMove(map(points[i].Point));
            break;
        case vxPathPointLineTo:
            onLine(map(points[i].Point));
            break;
        case vxPathPointCurveTo:
            if (i + 2 >= points.size()) return; // a curve cut short draws no further
            onCurve(map(points[i].Point), map(points[i + 1].Point), map(points[i + 2].Point));
            // The curve used up three points; the loop's own increment steps over the third.
            i += 2;
            break;
        case vxPathPointClose:
            onClose();
            break;
        }
    }
}

// The extent of the points themselves: GetBounds gives a line without width or height a small one, but such
// a path covers no area and draws nothing.
bool PathHasArea(TvxPathData* APath) {
    if (!APath || APath->IsEmpty()) return false;
    bool first = true;
    TvxRect extent;
    for (const TvxPathPoint& p : APath->Points()) {
        // A close entry adds no position of its own, so its Point must not widen the extent.
        if (p.Kind == vxPathPointClose) continue;
        if (first) extent = {p.Point.X, p.Point.Y, p.Point.X, p.Point.Y};
        extent = {std::min(extent.Left, p.Point.X), std::min(extent.Top, p.Point.Y),
                  std::max(extent.Right, p.Point.X), std::max(extent.Bottom, p.Point.Y)};
        first = false;
    }
    // A horizontal line from (0, 0) to (10, 0) gives 10 * 0 = 0 and counts as having no area. A
    // path holding nothing but close entries leaves first set and fails as well.
    return !first && (extent.Right - extent.Left) * (extent.Bottom - extent.Top) != 0;
}

} // namespace

// --- life -----------------------------------------------------------------------------------------------

TvxCanvasGdiPlus::TvxCanvasGdiPlus(int AWidth, int AHeight) : TvxCanvas(AWidth, AHeight) {
    FBuffered = true;
    // The buffer is made by ResizeBuffer after construction, from a canvas that has none yet.
    FRequestedWidth = AWidth;
    FRequestedHeight = AHeight;
    // With the size held at 0, ResizeBuffer sees the requested size as a change and builds the
    // buffer; had FWidth and FHeight kept the requested values, it would return at once.
    FWidth = 0;
    FHeight = 0;
    MakeDrawingObjects();
}

TvxCanvasGdiPlus::TvxCanvasGdiPlus(TvxBitmap* ABitmap) : TvxCanvas(ABitmap) {
    FBitmap = ABitmap;
    // The image must exist before the graphics is made from it. It works on the bitmap's own pixel
    // memory, so drawing on this canvas changes the bitmap directly, with nothing to copy back.
    CreateGPBitmap(ABitmap);
    FGraphics = new TGPGraphics(GPBitmap(ABitmap));
    FGraphics->SetSmoothingMode(SmoothingModeHighQuality);
    FGraphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    FGraphics->SetTextContrast(2);
    MakeDrawingObjects();
    const float dpi = FGraphics->GetDpiX();
    // Scales fonts back to 96 units per inch: a graphics at 192 dpi gives 0.5, one at 96 dpi gives
    // 1.
    if (dpi > 0) FFontScale = 96 / dpi;
}

void TvxCanvasGdiPlus::AfterConstruction() {
    inherited::AfterConstruction();
    if (FBuffered) ResizeBuffer(FRequestedWidth, FRequestedHeight);
}

void TvxCanvasGdiPlus::MakeDrawingObjects() {
    // The pen's width is in world units, so it grows with the transform: under a scale of 2, a
    // width of 1 is drawn 2 pixels wide.
    FPen = new TGPPen(ARGB(0xFF000000), 1, UnitWorld);
    FStrokeBrush = new TGPSolidBrush(0xFF000000);
    FFillBrush = new TGPSolidBrush(0xFFFFFFFF);
    FFontFamily = new TGPFontFamily(u"Tahoma");
}

void TvxCanvasGdiPlus::BeforeDestruction() {
    FreeAndNil(FFontFamily);
    FreeAndNil(FFillBrush);
    FreeAndNil(FStrokeBrush);
    FreeAndNil(FPen);
    FreeAndNil(FFontCollection);
    // The base frees the state and then the buffer (FreeBuffer), graphics included.
    inherited::BeforeDestruction();
    FreeAndNil(FGraphics);
}

// --- buffer ---------------------------------------------------------------------------------------------

void TvxCanvasGdiPlus::SetGraphicsModes() {
    FGraphics->SetSmoothingMode(SmoothingModeHighQuality);
    FGraphics->SetInterpolationMode(InterpolationModeHighQuality);
    FGraphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    FGraphics->SetCompositingMode(CompositingModeSourceOver);
    FGraphics->SetTextContrast(2);
    const float dpi = FGraphics->GetDpiX();
    FFontScale = dpi > 0 ? 96 / dpi : 1;
}

void TvxCanvasGdiPlus::ResizeBuffer(int AWidth, int AHeight) {
    // An unchanged size keeps the buffer and the pixels in it. A change discards both, so the
    // contents have to be drawn again.
    if (AWidth == FWidth && AHeight == FHeight) return;
    FreeBuffer();
    // Cairo needs at least one pixel to give the buffer memory, so a request for 0 by 5 makes a
    // buffer of 1 by 5.
    FWidth = std::max(AWidth, 1);
    FHeight = std::max(AHeight, 1);
    FResized = true;
    if (FBuffered) {
        // The device-independent buffer: a Cairo image over premultiplied ARGB words, rows without padding.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FWidth, FHeight);
        // ClearRect treats the buffer as FWidth words per row, with no gap between rows. A surface
        // with a wider stride would put its fills in the wrong place, so it is refused like a
        // failed allocation.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            cairo_image_surface_get_stride(surface) != FWidth * 4) {
            cairo_surface_destroy(surface);
            throw Exception("Can't allocate the DIB handle");
        }
        // The memory device context. Without the entry (no GDI+) the canvas keeps its pixels and draws
        // nothing.
        HDC hdc = nullptr;
        if (gdip::GdipCreateHdcForCairo) {
            cairo_t* context = cairo_create(surface);
            hdc = gdip::GdipCreateHdcForCairo(context);
            cairo_destroy(context); // the device context holds its own reference
            if (!hdc) {
                cairo_surface_destroy(surface);
                throw Exception("Can't create compatible DC");
            }
        }
        // The fields are set only once both steps have succeeded, so a throw above leaves no
        // pointer to a destroyed surface.
        FDIBSection = surface;
        FBufferBits = cairo_image_surface_get_data(surface);
        FHandle = reinterpret_cast<TvxHandle>(hdc);
    }
    // With no device context there is no graphics either; FGraphics stays null, and the drawing
    // methods test for that.
    if (FHandle) {
        FGraphics = new TGPGraphics(reinterpret_cast<HDC>(FHandle));
        SetGraphicsModes();
    }
}

void TvxCanvasGdiPlus::FreeBuffer() {
    // Torn down in the reverse order of creation: the graphics draws on the device context, which
    // in turn draws on the surface. The graphics goes even when the canvas has no buffer.
    FreeAndNil(FGraphics);
    if (FBuffered && FDIBSection) {
        if (FHandle && gdip::GdipReleaseHdcForCairo)
            gdip::GdipReleaseHdcForCairo(reinterpret_cast<HDC>(FHandle));
        FHandle = 0;
        cairo_surface_destroy(Surface(FDIBSection));
        FDIBSection = nullptr;
        FBufferBits = nullptr;
    }
}

void TvxCanvasGdiPlus::FlushBuffer(int X, int Y, TvxHandle DC) {
    PaintBuffer(Surface(FDIBSection), DC, X, Y, 0, 0, FWidth, FHeight);
}

void TvxCanvasGdiPlus::FlushBufferRect(int X, int Y, TvxHandle DC, const TvxRect& ARect) {
    const int64_t l = Trunc(ARect.Left), t = Trunc(ARect.Top), r = Trunc(ARect.Right),
                  b = Trunc(ARect.Bottom);
    // The fraction is cut off and the last pixel is included. With Left = 2.5 and Right = 10.2, l
    // is 2 and r is 10, so 9 columns are copied, 2 to 10. The rectangle is in buffer coordinates
    // and lands at the same offset from (X, Y).
    PaintBuffer(Surface(FDIBSection), DC, X + l, Y + t, l, t, r + 1 - l, b + 1 - t);
}

void TvxCanvasGdiPlus::Clear(TvxColor AColor) {
    if ((FBuffered || FBitmap) && FGraphics) FGraphics->Clear(AColor);
}

// Writes the colour word straight into pixel memory, so the transform, the clipping and blending
// play no part, unlike in the drawing methods. It works without a graphics object too.
void TvxCanvasGdiPlus::ClearRect(const TvxRect& ARect, TvxColor AColor) {
    // A bitmap canvas has no buffer of its own: its pixels are the bitmap's.
    auto* pixels = static_cast<uint32_t*>(FBuffered ? FBufferBits : (FBitmap ? FBitmap->Bits() : nullptr));
    if (!pixels) return;
    // Left and top are cut down while right and bottom are rounded, then the result is held within
    // the canvas: 1.7 to 5.6 becomes 1 to 6.
    int left = std::max<int64_t>(Trunc(ARect.Left), 0);
    int top = std::max<int64_t>(Trunc(ARect.Top), 0);
    int right = std::min<int64_t>(Round(ARect.Right), FWidth);
    int bottom = std::min<int64_t>(Round(ARect.Bottom), FHeight);
    // A rectangle that is inverted or lies outside the canvas collapses to an empty one: Left = 50
    // with Right = 20 gives right = 50.
    bottom = std::max(bottom, top);
    right = std::max(right, left);
    // Cairo requires a flush before its pixels are changed from outside, and the dirty mark
    // afterwards so that it drops what it may have cached of them.
    if (FDIBSection) cairo_surface_flush(Surface(FDIBSection));
    vxFillLongwordRect(pixels, FWidth, FHeight, left, top, right, bottom, AColor);
    if (FDIBSection) cairo_surface_mark_dirty(Surface(FDIBSection));
}

void* TvxCanvasGdiPlus::GetBitmapScanline(TvxBitmap* ABitmap, int Row) {
    if (!ABitmap || !ABitmap->Bits() || Row < 0 || Row >= ABitmap->Height()) return nullptr;
    // Bits counts in 32-bit pixels, so row 3 of a bitmap 100 wide starts 300 elements in. The
    // widening to size_t comes before the product, which keeps a large bitmap from overflowing
    // int.
    return ABitmap->Bits() + static_cast<size_t>(Row) * ABitmap->Width();
}

// --- the GDI+ images of kit bitmaps ---------------------------------------------------------------------

TGPBitmap* TvxCanvasGdiPlus::GPBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap || !ABitmap->Handle()) return nullptr;
    auto it = GPBitmaps().find(ABitmap->Handle());
    return it == GPBitmaps().end() ? nullptr : it->second;
}

// Makes sure that a bitmap with pixels has an image of its present size. An image that still fits
// is kept, so calling this before each draw costs little more than a lookup.
void TvxCanvasGdiPlus::CreateGPBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap || ABitmap->IsEmpty()) return;
    const UINT width = ABitmap->Width(), height = ABitmap->Height();
    TGPBitmap* image = GPBitmap(ABitmap);
    if (image && (image->GetWidth() != width || image->GetHeight() != height)) {
        ReleaseGPBitmap(ABitmap);
        image = nullptr;
    }
    if (!image) {
        // GDI+ does not copy this memory but goes on reading and writing the bitmap's own
        // premultiplied pixels. They must therefore outlive the image, and later changes to them
        // show without a new image.
        Owned<TGPBitmap> made =
            MakeOwned<TGPBitmap>(INT(width), INT(height), INT(width * 4), PixelFormat32bppPARGB,
                                 reinterpret_cast<BYTE*>(ABitmap->Bits()));
        // When GDI+ could not make the image, nothing is registered and the wrapper frees itself;
        // GPBitmap then finds no image for the bitmap.
        if (made->Native()) {
            const int32_t handle = NewGPBitmapHandle();
            GPBitmaps()[handle] = made.release();
            ABitmap->SetHandle(handle);
            // Lets the bitmap have its table entry removed when it gives up its handle.
            ABitmap->SetOnReleaseHandle(
                [](TObject* Sender) { ReleaseGPBitmap(static_cast<TvxBitmap*>(Sender)); });
        }
    }
    ABitmap->SetNeedUpdate(false);
}

void TvxCanvasGdiPlus::ReleaseGPBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap) return;
    // The lookup needs the handle, so that is cleared last. A bitmap without an image finds no
    // entry and just has its handle set to 0.
    auto it = GPBitmaps().find(ABitmap->Handle());
    if (it != GPBitmaps().end()) {
        TGPBitmap* image = it->second;
        GPBitmaps().erase(it);
        image->Free();
    }
    ABitmap->SetHandle(0);
}

// Returns null for a bitmap without size or one whose image could not be made. The table keeps
// ownership, so callers must not free the result.
TGPBitmap* TvxCanvasGdiPlus::DrawableGPBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Width() <= 0 || ABitmap->Height() <= 0) return nullptr;
    CreateGPBitmap(ABitmap);
    return GPBitmap(ABitmap);
}

// --- transform, state and clipping ----------------------------------------------------------------------

void TvxCanvasGdiPlus::SetMatrix(const TvxMatrix& M) {
    // Stored before the test, so the matrix is kept even when there is no graphics to apply it to.
    FMatrix = M;
    if (!FGraphics) return;
    Owned<TGPMatrix> matrix = MakeGPMatrix(M);
    FGraphics->SetTransform(matrix.get());
}

void TvxCanvasGdiPlus::MultyMatrix(const TvxMatrix& M) {
    if (!FGraphics) return;
    Owned<TGPMatrix> matrix = MakeGPMatrix(M);
    // Prepending applies M to a point before the transform already in place. With a shift by 100
    // in place and M a scale by 2, X = 10 becomes 20 and then 120.
    FGraphics->MultiplyTransform(matrix.get(), MatrixOrderPrepend);
}

// Returns the slot number to pass to RestoreCanvas, or -1 without a graphics. The first free slot
// is used again before the list grows: with slots 0 to 2 in use and 1 restored, the next save
// returns 1.
int TvxCanvasGdiPlus::SaveCanvas() {
    if (!FGraphics) return -1;
    auto free = std::find_if(FSaveStates.begin(), FSaveStates.end(),
                             [](const TvxCanvasSaveState& slot) { return slot.Index == -1; });
    if (free == FSaveStates.end()) {
        FSaveStates.emplace_back();
        free = FSaveStates.end() - 1;
    }
    TvxCanvasSaveState& slot = *free;
    slot.Index = static_cast<int32_t>(free - FSaveStates.begin());
    GraphicsState state = 0;
    FGraphics->Save(state);
    slot.StateHandle = static_cast<int32_t>(state);
    slot.Matrix = FMatrix;
    // The brushes and the font are copied, not shared, so changes to the current ones leave the
    // saved state alone. The slot owns the copies until RestoreCanvas takes them over.
    slot.Stroke = Create<TvxBrush>(FStroke->DefaultStyle(), FStroke->DefaultColor());
    slot.Stroke->Assign(FStroke);
    slot.Fill = Create<TvxBrush>(FFill->DefaultStyle(), FFill->DefaultColor());
    slot.Fill->Assign(FFill);
    slot.StrokeThickness = FStrokeThickness;
    slot.StrokeCap = FStrokeCap;
    slot.StrokeJoin = FStrokeJoin;
    slot.StrokeDash = FStrokeDash;
    slot.StrokeDashArray = FStrokeDash != vxDashSolid ? FStrokeDashArray : std::vector<float>{};
    slot.StrokeDashOffset = FStrokeDashOffset;
    slot.Font = Create<TvxFont>();
    slot.Font->Assign(FFont);
    return slot.Index;
}

void TvxCanvasGdiPlus::RestoreCanvas(int Index) {
    // The cast turns a negative index, such as the -1 of a failed save, into a huge number that
    // the range test rejects.
    if (!FGraphics || static_cast<unsigned>(Index) >= FSaveStates.size()) return;
    TvxCanvasSaveState& slot = FSaveStates[Index];
    // A slot restored already holds no copies any more.
    if (slot.Index == -1) return;
    // The slot is free again whatever happens below, and its copies are freed.
    Owned<TvxBrush> stroke(std::exchange(slot.Stroke, nullptr));
    Owned<TvxBrush> fill(std::exchange(slot.Fill, nullptr));
    Owned<TvxFont> font(std::exchange(slot.Font, nullptr));
    struct TFreeSlot {
        TvxCanvasSaveState& Slot;
        ~TFreeSlot() { Slot.Index = -1; }
    } freeSlot{slot};

    // Brings back the clipping, transform and drawing modes held by GDI+. Restoring an outer state
    // also drops the GDI+ states saved after it, so nested saves should be undone innermost first.
    FGraphics->Restore(static_cast<GraphicsState>(slot.StateHandle));
    FMatrix = slot.Matrix;
    FStroke->Assign(stroke.get());
    FFill->Assign(fill.get());
    // Sends the saved kit matrix to the graphics again, so that FMatrix and the transform agree.
    SetMatrix(FMatrix);
    FStrokeThickness = slot.StrokeThickness;
    FStrokeCap = slot.StrokeCap;
    FStrokeJoin = slot.StrokeJoin;
    FStrokeDash = slot.StrokeDash;
    FStrokeDashArray = FStrokeDash == vxDashSolid ? std::vector<float>{} : slot.StrokeDashArray;
    FStrokeDashOffset = slot.StrokeDashOffset;
    FFont->Assign(font.get());
}

void TvxCanvasGdiPlus::SetClipRects(const std::vector<TvxRect>& ARects) {
    if (!FGraphics) return;
    auto region = MakeOwned<TGPRegion>();
    // A new GDI+ region covers the whole plane, and adding rectangles to that would change
    // nothing. Starting from empty, the region ends up as the union of ARects, so an empty list
    // clips away everything.
    region->MakeEmpty();
    for (const TvxRect& rect : ARects)
        region->Union(MakeGPRect(rect));
    FGraphics->SetClip(region.get(), CombineModeReplace);
}

void TvxCanvasGdiPlus::IntersectClipRect(const TvxRect& ARect) {
    if (FGraphics) FGraphics->SetClip(MakeGPRect(ARect), CombineModeIntersect);
}

void TvxCanvasGdiPlus::ExcludeClipRect(const TvxRect& ARect) {
    if (FGraphics) FGraphics->SetClip(MakeGPRect(ARect), CombineModeExclude);
}

void TvxCanvasGdiPlus::ResetClipRect() {
    if (FGraphics) FGraphics->ResetClip();
}

// --- lines, rectangles and ellipses ---------------------------------------------------------------------

void TvxCanvasGdiPlus::DrawLine(const TvxPoint& P1, const TvxPoint& P2, float AOpacity) {
    if (!FGraphics || FStroke->Style() == vxBrushNone) return;
    // The stroke's brush spans the line from P1 to P2 in its own direction, so Left can be greater
    // than Right here. The opacity reaches the pen only through this call.
    ApplyStroke({P1.X, P1.Y, P2.X, P2.Y}, AOpacity);
    FGraphics->DrawLine(FPen, P1.X, P1.Y, P2.X, P2.Y);
}

void TvxCanvasGdiPlus::AddRectPath(TGPGraphicsPath* APath, const TvxRect& ARect, float XRadius, float YRadius,
                                   TvxCorners ACorners, TvxCornerType ACornerType) {
    const float L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
    float rx = XRadius, ry = YRadius;
    // Radii too large for the rectangle are cut so that two corners meet in the middle: a width of
    // 10 with a radius of 8 gives 5. Each axis is limited on its own.
    if ((R - L) - 2 * rx < 0) rx = (R - L) / 2;
    if ((B - T) - 2 * ry < 0) ry = (B - T) / 2;
    // The control distance that makes a cubic Bezier a quarter ellipse.
    const float cx = rx * 0.4477152502f, cy = ry * 0.4477152502f;
    // Clockwise from the top-left corner; GDI+ joins each segment to the end of the previous one.
    AddCorner(
        APath, ACorners.Contains(vxCornerTopLeft), ACornerType,
        {{L, T + ry}, {L, T}, {L, T + cy}, {L + cx, T}, {L + cx, T + ry}, {L + rx, T + cy}, {L + rx, T}});
    AddCorner(
        APath, ACorners.Contains(vxCornerTopRight), ACornerType,
        {{R - rx, T}, {R, T}, {R - cx, T}, {R, T + cy}, {R - rx, T + cy}, {R - cx, T + ry}, {R, T + ry}});
    AddCorner(
        APath, ACorners.Contains(vxCornerBottomRight), ACornerType,
        {{R, B - ry}, {R, B}, {R, B - cy}, {R - cx, B}, {R - cx, B - ry}, {R - rx, B - cy}, {R - rx, B}});
    AddCorner(
        APath, ACorners.Contains(vxCornerBottomLeft), ACornerType,
        {{L + rx, B}, {L, B}, {L + cx, B}, {L, B - cy}, {L + rx, B - cy}, {L + cx, B - ry}, {L, B - ry}});
    // Draws the left edge from the bottom-left corner back to the start and makes the outline
    // closed, so a pen joins there instead of ending in two caps.
    APath->CloseFigure();
}

void TvxCanvasGdiPlus::FillRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners,
                                float AOpacity, TvxCornerType ACornerType) {
    if (!FGraphics || FFill->Style() == vxBrushNone) return;
    // A path is built as soon as one radius is not 0 and some corner is chosen; otherwise a plain
    // rectangle gives the same shape with less work.
    if ((XRadius == 0 && YRadius == 0) || ACorners.Empty()) {
        FillGPRect(ARect, AOpacity);
        return;
    }
    auto path = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
    AddRectPath(path.get(), ARect, XRadius, YRadius, ACorners, ACornerType);
    FillGPPath(path.get(), ARect, AOpacity);
}

void TvxCanvasGdiPlus::DrawRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners,
                                float AOpacity, TvxCornerType ACornerType) {
    if (!FGraphics || FStroke->Style() == vxBrushNone) return;
    ApplyStroke(ARect, AOpacity);
    // Only the radii are tested here. With radii but no corners chosen, the path is still built,
    // with four square corners.
    if (XRadius < 1e-40f && YRadius < 1e-40f) {
        FGraphics->DrawRectangle(FPen, MakeGPRect(ARect));
        return;
    }
    auto path = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
    AddRectPath(path.get(), ARect, XRadius, YRadius, ACorners, ACornerType);
    FGraphics->DrawPath(FPen, path.get());
}

void TvxCanvasGdiPlus::FillEllipse(const TvxRect& ARect, float AOpacity) {
    if (!FGraphics || FFill->Style() == vxBrushNone) return;
    auto path = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
    const GpRectF r = MakeGPRect(ARect);
    path->AddEllipse(r.X, r.Y, r.Width, r.Height);
    FillGPPath(path.get(), ARect, AOpacity);
}

void TvxCanvasGdiPlus::DrawEllipse(const TvxRect& ARect, float AOpacity) {
    if (!FGraphics || FStroke->Style() == vxBrushNone) return;
    ApplyStroke(ARect, AOpacity);
    FGraphics->DrawEllipse(FPen, MakeGPRect(ARect));
}

// --- paths ----------------------------------------------------------------------------------------------

TGPGraphicsPath* TvxCanvasGdiPlus::MakeFittedPath(TvxPathData* APath, const TvxRect& ARect) {
    // Null means that there is nothing to fill; otherwise the caller owns the path returned.
    if (!PathHasArea(APath)) return nullptr;
    // With the alternate rule a figure inside another one cuts a hole, whichever way the two run.
    auto path = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
    GpPointF current{ARect.Left, ARect.Top};
    WalkFittedPath(
        APath, ARect,
        [&](GpPointF p) {
            // Without a new figure, GDI+ would join the end of the previous one to the next
            // segment with a line.
            path->StartFigure();
            current = p;
        },
        [&](GpPointF p) {
            path->AddLine(current.X, current.Y, p.X, p.Y);
            current = p;
        },
        [&](GpPointF c1, GpPointF c2, GpPointF e) {
            path->AddBezier(current.X, current.Y, c1.X, c1.Y, c2.X, c2.Y, e.X, e.Y);
            current = e;
        },
        [&] { path->CloseFigure(); });
    return path.release();
}

bool TvxCanvasGdiPlus::PtInPath(const TvxPoint& APoint, const TvxRect& ARect, TvxPathData* APath) {
    // The rectangle test spares building a path for points that cannot hit. PathHasArea has passed
    // by then, so MakeFittedPath cannot return null below. No graphics is needed, and the canvas
    // transform is not applied to the point.
    if (!PathHasArea(APath) || !vxPtInRect(APoint, ARect)) return false;
    Owned<TGPGraphicsPath> path(MakeFittedPath(APath, ARect));
    BOOL visible = 0;
    path->IsVisible(APoint.X, APoint.Y, visible);
    return visible != 0;
}

void TvxCanvasGdiPlus::FillPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) {
    if (!FGraphics || FFill->Style() == vxBrushNone) return;
    Owned<TGPGraphicsPath> path(MakeFittedPath(APath, ARect));
    if (path) FillGPPath(path.get(), ARect, AOpacity);
}

void TvxCanvasGdiPlus::DrawPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) {
    if (!FGraphics || FStroke->Style() == vxBrushNone || !PathHasArea(APath)) return;
    // The stroke's brush spans the path's own bounds, not ARect.
    ApplyStroke(APath->GetBounds(), AOpacity);
    // Each segment is drawn by its own call, so the current point is tracked by hand, and start
    // remembers where the figure began for the line that closes it.
    GpPointF current{ARect.Left, ARect.Top}, start = current;
    WalkFittedPath(
        APath, ARect, [&](GpPointF p) { start = current = p; },
        [&](GpPointF p) {
            FGraphics->DrawLine(FPen, current.X, current.Y, p.X, p.Y);
            current = p;
        },
        [&](GpPointF c1, GpPointF c2, GpPointF e) {
            FGraphics->DrawBezier(FPen, current.X, current.Y, c1.X, c1.Y, c2.X, c2.Y, e.X, e.Y);
            current = e;
        },
        [&] { FGraphics->DrawLine(FPen, current.X, current.Y, start.X, start.Y); });
}

// --- bitmaps --------------------------------------------------------------------------------------------

void TvxCanvasGdiPlus::DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect,
                                  float AOpacity, bool HighSpeed, uint32_t UseOpacity) {
    if (!FGraphics) return;
    FGraphics->SetInterpolationMode(
        static_cast<InterpolationMode>(HighSpeed ? CanvasHighSpeedQuality : CanvasBestQuality));
    TGPBitmap* image = DrawableGPBitmap(ABitmap);
    if (!image) return;
    // UseOpacity = 0 wins over AOpacity, even when that is 0, which is why the test for a fully
    // transparent draw comes after this one.
    if (AOpacity >= 1 || UseOpacity == 0) {
        FGraphics->DrawImage(image, MakeGPRect(DstRect), MakeGPRect(SrcRect), UnitPixel);
        return;
    }
    if (AOpacity == 0) return;
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1;
    // The matrix is the identity apart from its alpha factor, so colours stay and alpha is scaled:
    // at 0.5, an alpha of 200 is drawn as 100.
    matrix.m[3][3] = AOpacity;
    auto attributes = MakeOwned<TGPImageAttributes>();
    attributes->SetColorMatrix(matrix, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    FGraphics->DrawImage(image, MakeGPRect(DstRect), MakeGPRect(SrcRect), UnitPixel, attributes.get());
}

void TvxCanvasGdiPlus::ReplaceWithBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect,
                                          bool HighSpeed) {
    if (!FGraphics) return;
    // Copied rather than blended: the same pixels as drawn over transparent ones, without clearing them first.
    FGraphics->SetCompositingMode(CompositingModeSourceCopy);
    // Opacity 1 takes the direct path in DrawBitmap, without a colour matrix. Source-over is set
    // again afterwards, since later drawing relies on blending.
    DrawBitmap(ABitmap, SrcRect, DstRect, 1, HighSpeed, 1);
    FGraphics->SetCompositingMode(CompositingModeSourceOver);
}

void TvxCanvasGdiPlus::DrawThumbnail(TvxBitmap* ABitmap, float AWidth, float AHeight) {
    (void)AHeight;
    if (!FGraphics || !ABitmap) return;
    CreateGPBitmap(ABitmap);
    TGPBitmap* image = GPBitmap(ABitmap);
    if (!image || !FBitmap) return;
    // The width alone sets the scale, which keeps the proportions: a 200 by 100 bitmap with AWidth
    // = 50 is scaled by 0.25 and drawn 50 by 25.
    const float scale = AWidth / ABitmap->Width();
    FGraphics->ScaleTransform(scale, scale, MatrixOrderPrepend);
    FGraphics->DrawImage(image, 0, 0, ABitmap->Width(), ABitmap->Height());
}

// --- the kit's start and end ----------------------------------------------------------------------------

void VxKitInitGdiPlus() {
    LoadDirect2D();
    // Makes this canvas and its filter the kit's default classes. The interpolation settings are
    // reset next, so values set before this call are lost.
    vxChooseDefaultClasses(CanvasClassOf<TvxCanvasGdiPlus>(), TvxFilterGdiPlus::StaticClass());
    CanvasHighSpeedQuality = InterpolationModeLowQuality;
    CanvasBestQuality = InterpolationModeHighQuality;
    InitGdiPlus();
}

void VxKitDoneGdiPlus() {
    // Releases the two libraries in the order in which they were set up. The default classes
    // chosen at the start are left as they are.
    FreeDirect2D();
    FreeGdiPlus();
}

} // namespace zf
