// Graphics: the drawing surface over a Cairo context (a device context) or over an image's pixels, its
// settings, world transform, clip and saved states, and the line, shape and path entries.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zf {

// --- device contexts ---------------------------------------------------------------------------------------

HDC GdipCreateHdcForCairo(void* cairoContext) {
    // A null context gives a null handle, which GdipCreateFromHDC then turns down as
    // InvalidParameter.
    if (!cairoContext) return nullptr;
    HDC hdc = new HDC__;
    // The handle holds a reference of its own, so the caller may drop its context while the handle
    // lives; GdipReleaseHdcForCairo gives this one back.
    hdc->FCairo = cairo_reference(static_cast<cairo_t*>(cairoContext));
    return hdc;
}

void GdipReleaseHdcForCairo(HDC hdc) {
    if (!hdc) return;
    cairo_destroy(hdc->FCairo);
    delete hdc;
}

// --- image pixels as a Cairo surface -----------------------------------------------------------------------

static bool DrawsInPlace(const GpImage& image) {
    // These two formats have the 32-bit pixel layout of Cairo's ARGB32 (premultiplied) and RGB24,
    // so Cairo can work on the image's own memory. The stride must also suit Cairo: 400 passes,
    // while -400 (rows stored bottom up) or 402 sends the image through a converted copy.
    return (image.FPixelFormat == PixelFormat32bppPARGB || image.FPixelFormat == PixelFormat32bppRGB) &&
           image.FStride > 0 && image.FStride % 4 == 0;
}

// Returns a surface the caller must destroy, or null when the image has no pixels, no size or an
// unreadable format. The surface either borrows the image's memory or holds a premultiplied copy
// of it; DrawsInPlace decides which, and callers that draw must ask it too, since changes to a
// copy reach the image only through FlushToImage.
cairo_surface_t* CreateImageSurface(GpImage* image) {
    if (!image || !image->FScan0 || image->FWidth <= 0 || image->FHeight <= 0) return nullptr;
    if (DrawsInPlace(*image)) {
        const cairo_format_t format =
            image->FPixelFormat == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        // Cairo does not take over FScan0 here: the pixels must stay allocated for as long as the
        // surface is in use.
        return cairo_image_surface_create_for_data(image->FScan0, format, image->FWidth, image->FHeight,
                                                   image->FStride);
    }
    if (!IsReadableFormat(image->FPixelFormat)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->FWidth, image->FHeight);
    // On failure Cairo hands back a surface in an error state, not null, so the status is what
    // tells, and that surface is still released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // or it may go on using what it knew of the old contents.
    cairo_surface_flush(surface);
    ConvertPixels(image->FPixelFormat, image->FPalette, image->FScan0, image->FStride, PixelFormat32bppPARGB,
                  cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), image->FWidth,
                  image->FHeight);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Copies the drawing surface back into the image when the two are separate. It does nothing for a
// device context or an image drawn in place. The whole image is converted each time, so the cost
// of a small shape on such an image grows with the image, not with the shape.
void FlushToImage(GpGraphics* graphics) {
    if (!graphics->FWriteBack || !graphics->FImage) return;
    cairo_surface_flush(graphics->FSurface);
    GpImage* image = graphics->FImage;
    ConvertPixels(PixelFormat32bppPARGB, {}, cairo_image_surface_get_data(graphics->FSurface),
                  cairo_image_surface_get_stride(graphics->FSurface), image->FPixelFormat, image->FScan0,
                  image->FStride, image->FWidth, image->FHeight);
}

// --- creation ----------------------------------------------------------------------------------------------

static GpGraphics* NewGraphics(cairo_surface_t* surface, INT width, INT height) {
    // Takes over the caller's reference to the surface, while cairo_create adds one for the
    // context; GdipDeleteGraphics releases both.
    auto* graphics = new GpGraphics;
    graphics->FSurface = surface;
    graphics->FCairo = cairo_create(surface);
    graphics->FWidth = width;
    graphics->FHeight = height;
    return graphics;
}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
    if (!hdc || !graphics) return InvalidParameter;
    if (!hdc->FCairo || cairo_status(hdc->FCairo) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
    // The graphics draws on the context's target through a context of its own, so that a Cairo error on it
    // (which is sticky) can be recovered from and the caller's context keeps its state.
    cairo_surface_t* target = cairo_get_target(hdc->FCairo);
    INT width = 0, height = 0;
    // An image surface knows its size. For other targets it is read from the clip extents under
    // the identity matrix, which gives device units, with save and restore keeping the caller's
    // matrix as it was. Only the right and bottom edges count, because clip boxes are measured
    // from the origin: a clip from 10 to 110.2 gives a width of 111.
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        width = cairo_image_surface_get_width(target);
        height = cairo_image_surface_get_height(target);
    } else {
        double x1, y1, x2, y2;
        cairo_save(hdc->FCairo);
        cairo_identity_matrix(hdc->FCairo);
        cairo_clip_extents(hdc->FCairo, &x1, &y1, &x2, &y2);
        cairo_restore(hdc->FCairo);
        width = INT(std::ceil(x2));
        height = INT(std::ceil(y2));
    }
    *graphics = NewGraphics(cairo_surface_reference(target), width, height);
    (*graphics)->FHdc = hdc;
    return Ok;
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
    if (!image || !graphics) return InvalidParameter;
    if (image->FLocked) return WrongState;
    if (image->FPixelFormat & PixelFormatIndexed) return OutOfMemory; // GDI+ draws on no indexed bitmap
    const bool inPlace = DrawsInPlace(*image);
    // A format that cannot be drawn in place must be writable, because every finished drawing is
    // converted back into it.
    if (!inPlace && !IsWritableFormat(image->FPixelFormat)) return NotImplemented;
    // The surface starts out with the image's present pixels. Drawing therefore blends with what
    // is there, and writing the whole surface back keeps the parts that were not drawn on.
    cairo_surface_t* surface = CreateImageSurface(image);
    if (!surface) return OutOfMemory;
    *graphics = NewGraphics(surface, image->FWidth, image->FHeight);
    (*graphics)->FImage = image;
    (*graphics)->FWriteBack = !inPlace;
    (*graphics)->FDpiX = image->FDpiX;
    (*graphics)->FDpiY = image->FDpiY;
    return Ok;
}

// The order matters: the write-back reads the surface, so it comes before the surface is released,
// and the image must still exist at this point. The context goes before the last flush and the
// graphics' own reference to the surface.
GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    FlushToImage(graphics);
    cairo_destroy(graphics->FCairo);
    cairo_surface_flush(graphics->FSurface);
    cairo_surface_destroy(graphics->FSurface);
    delete graphics;
    return Ok;
}

GpStatus GdipFlush(GpGraphics* graphics, int /*intention*/) {
    if (!graphics) return InvalidParameter;
    // This flush serves targets drawn in place and device contexts, for which FlushToImage returns
    // at once.
    cairo_surface_flush(graphics->FSurface);
    FlushToImage(graphics);
    return Ok;
}

// --- drawing frame -----------------------------------------------------------------------------------------

GpMatrix DeviceMatrix(const GpGraphics* graphics) {
    GpMatrix m = graphics->FSettings.FWorld;
    // GDI+ puts pixel centres on whole coordinates unless the offset mode is Half or HighQuality, which put
    // them on halves as Cairo does: so the other modes draw half a pixel further right and down on Cairo.
    const PixelOffsetMode mode = graphics->FSettings.FPixelOffsetMode;
    // The half pixel is added to the finished matrix, so it is in device units and the world
    // transform does not scale it. With a world scale of 2, x = 3 lands on 6.5; shifting before
    // the scale would give 7.
    if (mode != PixelOffsetModeHalf && mode != PixelOffsetModeHighQuality) {
        m.Dx += 0.5f;
        m.Dy += 0.5f;
    }
    return m;
}

// Must follow each change of FSettings.FClip, or drawing goes on with the boxes of the former
// clip. A change of the world transform needs no call, since the clip is kept in device pixels.
void InvalidateClip(GpGraphics* graphics) {
    graphics->FClipBoxesValid = false;
    graphics->FClipBoxes.clear();
}

// Works out the clip's boxes on first use and keeps them until InvalidateClip. They are bounded by
// the surface's size, so even an unbounded region gives a finite list. The reference returned is
// to the cached list, which InvalidateClip empties.
static const std::vector<GpRect>& ClipBoxes(GpGraphics* graphics) {
    if (!graphics->FClipBoxesValid) {
        graphics->FClipBoxes = RegionToBoxes(graphics->FSettings.FClip, {0, 0, graphics->FWidth, graphics->FHeight});
        graphics->FClipBoxesValid = true;
    }
    return graphics->FClipBoxes;
}

// A Cairo error is sticky on its context: start afresh on the same target.
static void RecoverContext(GpGraphics* graphics) {
    // A new context has none of the old one's saved states, so this belongs outside a cairo_save
    // and cairo_restore pair: BeginDraw calls it before the save, EndDraw after the restore.
    if (cairo_status(graphics->FCairo) == CAIRO_STATUS_SUCCESS) return;
    cairo_destroy(graphics->FCairo);
    graphics->FCairo = cairo_create(graphics->FSurface);
}

// Applies the clip in device space to the context (whose matrix is the identity).
static void ApplyClip(GpGraphics* graphics, cairo_t* cr) {
    // A null clip means no limit, unlike an empty region, which hides everything.
    if (!graphics->FSettings.FClip) return;
    cairo_new_path(cr);
    for (const GpRect& box : ClipBoxes(graphics)) cairo_rectangle(cr, box.X, box.Y, box.Width, box.Height);
    // With the winding rule, boxes that overlapped would still add up to their union; even-odd
    // would cut holes. cairo_clip can only narrow the clip already set, so it takes the
    // cairo_restore in EndDraw to widen it again for the next drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr); // an empty path clips everything away
}

// The remaining modes, the default one among them, draw with hard edges.
static bool IsAntialiased(SmoothingMode mode) {
    return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8;
}

// Opens a drawing frame. On true the caller must finish with EndDraw, whatever happens in between;
// on false nothing was saved and EndDraw must not be called.
bool BeginDraw(GpGraphics* graphics) {
    // The inverse itself is not used, only whether it exists. A matrix that flattens an axis, such
    // as a scale of 0, would put the Cairo context into an error state, so the drawing entries
    // stop here and return Ok with nothing drawn.
    GpMatrix inverse = DeviceMatrix(graphics);
    if (!inverse.Invert()) return false;
    RecoverContext(graphics);
    cairo_save(graphics->FCairo);
    PrepareDrawContext(graphics, graphics->FCairo);
    return true;
}

// Sets a context up from the graphics' settings. The clip comes first, under the identity matrix,
// because its boxes are device pixels; the world matrix is set after it. Nothing is saved here, so
// undoing it is left to the caller, as BeginDraw and EndDraw do for the graphics' own context.
void PrepareDrawContext(GpGraphics* graphics, cairo_t* cr) {
    cairo_identity_matrix(cr);
    ApplyClip(graphics, cr);
    // Cairo does not keep the path as part of its saved state: a shape left unpainted because its
    // pen or brush failed would otherwise be drawn along with the next one.
    cairo_new_path(cr);
    const cairo_matrix_t m = DeviceMatrix(graphics).ToCairo();
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, IsAntialiased(graphics->FSettings.FSmoothingMode) ? CAIRO_ANTIALIAS_GRAY
                                                                                : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, graphics->FSettings.FCompositingMode == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE
                                                                                               : CAIRO_OPERATOR_OVER);
    cairo_set_tolerance(cr, 0.1);
}

// Fills the box cache ahead of use, so that a later ApplyClip finds it ready and only reads it.
void PrepareClipBoxes(GpGraphics* graphics) {
    if (graphics->FSettings.FClip) ClipBoxes(graphics);
}

// Closes the frame BeginDraw opened. The restore drops the clip, matrix and modes of this drawing;
// a Cairo error made during it is then cleared so that the next drawing starts on a working
// context; last, the result is copied to the image if it has separate pixels.
void EndDraw(GpGraphics* graphics) {
    cairo_restore(graphics->FCairo);
    RecoverContext(graphics);
    FlushToImage(graphics);
}

// --- settings ----------------------------------------------------------------------------------------------

#define ZF_GRAPHICS_SETTING(Name, Type, Field, Valid)                                                          \
    GpStatus GdipSet##Name(GpGraphics* graphics, Type value) {                                                 \
        if (!graphics || !(Valid)) return InvalidParameter;                                                    \
        graphics->FSettings.Field = value;                                                                     \
        return Ok;                                                                                             \
    }                                                                                                          \
    GpStatus GdipGet##Name(GpGraphics* graphics, Type* value) {                                                \
        if (!graphics || !value) return InvalidParameter;                                                      \
        *value = graphics->FSettings.Field;                                                                    \
        return Ok;                                                                                             \
    }

// Each use makes a setter and a getter. The last argument is an expression over the setter's own
// parameter, value, and a refused value leaves the setting as it was: a text contrast of 12 is
// stored, 13 gives InvalidParameter.
ZF_GRAPHICS_SETTING(CompositingMode, CompositingMode, FCompositingMode,
                    value == CompositingModeSourceOver || value == CompositingModeSourceCopy)
ZF_GRAPHICS_SETTING(TextRenderingHint, TextRenderingHint, FTextRenderingHint,
                    value >= TextRenderingHintSystemDefault && value <= TextRenderingHintClearTypeGridFit)
ZF_GRAPHICS_SETTING(TextContrast, UINT, FTextContrast, value <= 12)
ZF_GRAPHICS_SETTING(InterpolationMode, InterpolationMode, FInterpolationMode,
                    value >= InterpolationModeDefault && value <= InterpolationModeHighQualityBicubic)
ZF_GRAPHICS_SETTING(SmoothingMode, SmoothingMode, FSmoothingMode,
                    value >= SmoothingModeDefault && value <= SmoothingModeAntiAlias8x8)
ZF_GRAPHICS_SETTING(PixelOffsetMode, PixelOffsetMode, FPixelOffsetMode,
                    value >= PixelOffsetModeDefault && value <= PixelOffsetModeHalf)

#undef ZF_GRAPHICS_SETTING

GpStatus GdipGetDpiX(GpGraphics* graphics, REAL* dpi) {
    // For a graphics over an image this is the image's resolution as copied when the graphics was
    // made.
    if (!graphics || !dpi) return InvalidParameter;
    *dpi = graphics->FDpiX;
    return Ok;
}

GpStatus GdipGetDpiY(GpGraphics* graphics, REAL* dpi) {
    if (!graphics || !dpi) return InvalidParameter;
    *dpi = graphics->FDpiY;
    return Ok;
}

// --- transforms --------------------------------------------------------------------------------------------

static bool ValidMatrixOrder(GpMatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    if (!graphics || !matrix) return InvalidParameter;
    // A matrix without an inverse is accepted here; it shows its effect later, when BeginDraw
    // declines to draw and GdipGetClip cannot convert a clip back. A clip already set stays where
    // it is on the device.
    graphics->FSettings.FWorld = *matrix;
    return Ok;
}

GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    if (!graphics || !matrix) return InvalidParameter;
    *matrix = graphics->FSettings.FWorld;
    return Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    graphics->FSettings.FWorld = GpMatrix();
    return Ok;
}

GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order) {
    if (!graphics || !matrix || !ValidMatrixOrder(order)) return InvalidParameter;
    graphics->FSettings.FWorld.Multiply(*matrix, order);
    return Ok;
}

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
    if (!graphics || !ValidMatrixOrder(order)) return InvalidParameter;
    // The order decides what is scaled. With a world that moves by 10, scaling by 2 takes x = 3 to
    // 2 * 3 + 10 = 16 when prepended, and to (3 + 10) * 2 = 26 when appended.
    graphics->FSettings.FWorld.Multiply({sx, 0, 0, sy, 0, 0}, order);
    return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
    if (!graphics || !ValidMatrixOrder(order)) return InvalidParameter;
    // Under a world scale of 2, a prepended move of 5 shifts the drawing by 10 pixels, an appended
    // one by 5.
    graphics->FSettings.FWorld.Multiply({1, 0, 0, 1, dx, dy}, order);
    return Ok;
}

// --- clipping ----------------------------------------------------------------------------------------------

// Combines a region given in world coordinates into the clip, which is kept in device pixels.
static GpStatus CombineClip(GpGraphics* graphics, const RegionNodePtr& world, CombineMode mode) {
    if (mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    // The transform in force now fixes the region on the device; later transforms do not move it.
    // Under a scale of 2, a rectangle from 0 to 10 becomes a clip from 0 to 20. The half-pixel
    // shift of DeviceMatrix is not part of this.
    const RegionNodePtr device = TransformRegion(world, graphics->FSettings.FWorld);
    // Null stands for no clip, so it is replaced by an infinite region for the set operation to
    // work on.
    const RegionNodePtr current = graphics->FSettings.FClip ? graphics->FSettings.FClip : MakeInfiniteRegion();
    RegionNodePtr clip = CombineRegions(current, device, mode);
    // An infinite result goes back to null, which keeps "no clip" in one form that ApplyClip,
    // PrepareClipBoxes and GdipGetClip can test cheaply.
    graphics->FSettings.FClip = RegionIsInfinite(clip) ? nullptr : clip;
    InvalidateClip(graphics);
    return Ok;
}

GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode combineMode) {
    if (!graphics || !region) return InvalidParameter;
    return CombineClip(graphics, region->FRoot, combineMode);
}

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode combineMode) {
    if (!graphics) return InvalidParameter;
    // GDI+ takes a rectangle of negative size as the same rectangle normalised.
    if (width < 0) x += width, width = -width;
    // For example y = 10 with height -4 becomes y = 6 with height 4, covering the same span.
    if (height < 0) y += height, height = -height;
    return CombineClip(graphics, MakeRectRegion({x, y, width, height}), combineMode);
}

GpStatus GdipResetClip(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    graphics->FSettings.FClip = nullptr;
    InvalidateClip(graphics);
    return Ok;
}

GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region) {
    if (!graphics || !region) return InvalidParameter;
    // An infinite region is the same in any coordinates, so this case is answered before the
    // inverse is needed and works even when the world transform has none.
    if (!graphics->FSettings.FClip) {
        region->FRoot = MakeInfiniteRegion();
        return Ok;
    }
    // The clip is converted with the present transform, not the one it was set under: a clip set
    // from 0 to 20 under the identity reads as 0 to 10 once the world is scaled by 2.
    GpMatrix toWorld = graphics->FSettings.FWorld;
    if (!toWorld.Invert()) return InvalidParameter;
    region->FRoot = TransformRegion(graphics->FSettings.FClip, toWorld);
    return Ok;
}

// --- saved states ------------------------------------------------------------------------------------------

GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
    if (!graphics || !state) return InvalidParameter;
    *state = graphics->FNextStateId++;
    // The copy holds all of FSettings, thus the transform, the clip and the drawing modes
    // together. Ids count upward and restoring does not wind them back, so the id of a dropped
    // state is not handed out for a newer one.
    graphics->FSaved.push_back({*state, graphics->FSettings});
    return Ok;
}

GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
    if (!graphics) return InvalidParameter;
    auto it = std::find_if(graphics->FSaved.begin(), graphics->FSaved.end(),
                           [state](const GpGraphics::SavedState& s) { return s.FId == state; });
    // An unknown state changes nothing; restoring one drops it and every state saved after it.
    if (it == graphics->FSaved.end()) return Ok;
    // The settings are copied out before the erase, which destroys the entry the iterator points
    // at. With states 1, 2 and 3 saved, restoring 2 leaves only 1, and a later restore of 3 finds
    // nothing.
    graphics->FSettings = it->FSettings;
    graphics->FSaved.erase(it, graphics->FSaved.end());
    // The cached boxes are not part of the saved settings and still belong to the clip just
    // replaced.
    InvalidateClip(graphics);
    return Ok;
}

// --- drawing -----------------------------------------------------------------------------------------------

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
    if (!graphics) return InvalidParameter;
    // Going through BeginDraw keeps the clip in force, so clearing fills the clipped area and not
    // the whole surface.
    if (!BeginDraw(graphics)) return Ok;
    cairo_t* cr = graphics->FCairo;
    cairo_identity_matrix(cr);
    // The source operator replaces pixels, alpha included, whatever compositing mode is set; with
    // the usual blending, clearing to a transparent colour would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000 gives
    // red 1.0, green and blue 0 and alpha 128 / 255, about 0.5. Cairo takes the components
    // unpremultiplied.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0,
                          (color >> 24) / 255.0);
    cairo_paint(cr);
    EndDraw(graphics);
    return Ok;
}

// The common course of the outline entries: build adds the shape in world coordinates, then the
// pen is set up and the path stroked. Cairo fixes points on the device as they are added, so a
// change of matrix after build would affect the stroke but not the shape's position.
static GpStatus StrokeShape(GpGraphics* graphics, GpPen* pen, const std::function<void(cairo_t*)>& build) {
    if (!graphics || !pen) return InvalidParameter;
    if (!BeginDraw(graphics)) return Ok;
    build(graphics->FCairo);
    const GpStatus status = SetPenStroke(graphics, pen);
    // If the pen cannot be set up, nothing is stroked, yet EndDraw still runs to balance the
    // cairo_save in BeginDraw; the pen's status goes to the caller.
    if (status == Ok) cairo_stroke(graphics->FCairo);
    EndDraw(graphics);
    return status;
}

static GpStatus FillShape(GpGraphics* graphics, GpBrush* brush, GpFillMode mode,
                          const std::function<void(cairo_t*)>& build) {
    if (!graphics || !brush) return InvalidParameter;
    if (!BeginDraw(graphics)) return Ok;
    // Read after BeginDraw, which may have replaced the context while recovering from an error.
    cairo_t* cr = graphics->FCairo;
    build(cr);
    cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    const GpStatus status = SetBrushSource(graphics, brush);
    if (status == Ok) cairo_fill(cr);
    EndDraw(graphics);
    return status;
}

static void EllipsePath(cairo_t* cr, REAL x, REAL y, REAL width, REAL height) {
    // Going through a GpPath gives ellipses drawn directly the same curve as ellipses added to a
    // path.
    GpPath path;
    GdipAddPathEllipse(&path, x, y, width, height);
    AppendPathToCairo(cr, path);
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    // Capturing by reference holds here and in the entries below because the shape is built before
    // StrokeShape or FillShape returns.
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    });
}

GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4) {
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        // The first and last points are the ends of the curve; the two between are its control
        // points.
        cairo_move_to(cr, x1, y1);
        cairo_curve_to(cr, x2, y2, x3, y3, x4, y4);
    });
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    // Missing arguments are still reported for a negative size. A size of zero is not stopped here
    // and goes on to be stroked.
    if (width < 0 || height < 0) return graphics && pen ? Ok : InvalidParameter; // GDI+ draws nothing
    return StrokeShape(graphics, pen, [&](cairo_t* cr) { cairo_rectangle(cr, x, y, width, height); });
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    return StrokeShape(graphics, pen, [&](cairo_t* cr) { EllipsePath(cr, x, y, width, height); });
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    // Checked before StrokeShape, since the lambda dereferences the path.
    if (!path) return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) { AppendPathToCairo(cr, *path); });
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (width < 0 || height < 0) return graphics && brush ? Ok : InvalidParameter;
    // A lone rectangle does not cross itself, so either fill rule would give the same area; the
    // same goes for the ellipse below.
    return FillShape(graphics, brush, FillModeWinding,
                     [&](cairo_t* cr) { cairo_rectangle(cr, x, y, width, height); });
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillShape(graphics, brush, FillModeWinding,
                     [&](cairo_t* cr) { EllipsePath(cr, x, y, width, height); });
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    if (!path) return InvalidParameter;
    // Here the fill mode matters and comes from the path: where two outlines of the same direction
    // overlap, winding fills the overlap and the alternate mode leaves it open.
    return FillShape(graphics, brush, path->FFillMode, [&](cairo_t* cr) { AppendPathToCairo(cr, *path); });
}

} // namespace zf
