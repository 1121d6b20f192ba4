// Brushes: solid colours, textures, linear and path gradients, and how each becomes a Cairo source.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace zf {

// Picks one byte of the colour, with shift 24 for alpha, 16 for red, 8 for green and 0 for blue,
// and scales it to Cairo's range from 0 to 1: 255 gives 1.0, 128 about 0.502.
static double Channel(ARGB c, int shift) { return ((c >> shift) & 0xff) / 255.0; }

// Cairo takes alpha last and expects straight colours, so the channels are reordered but not
// premultiplied.
static void AddStop(cairo_pattern_t* pattern, double offset, ARGB c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
}

// Sets the pattern's matrix so that brush space maps to world space through the brush transform (the
// context's matrix, world to device, is in effect when the source is set).
static void SetBrushMatrix(cairo_pattern_t* pattern, const GpMatrix& transform, const GpMatrix& after = GpMatrix()) {
    // A Cairo pattern matrix runs from user space to the pattern, the opposite way to a brush
    // transform, hence the inverse: under a brush scaled by 2, world x = 10 looks up x = 5 in the
    // pattern. The after matrix then leads on from brush space to, say, the pixels of a tile.
    // SetTransform admits only invertible matrices, which is what makes the unchecked Invert here
    // work.
    GpMatrix toPattern = transform;
    toPattern.Invert();
    toPattern = GpMatrix::Product(toPattern, after);
    const cairo_matrix_t m = toPattern.ToCairo();
    cairo_pattern_set_matrix(pattern, &m);
}

// The tile a wrap mode repeats: the surface itself, or it mirrored beside and/or below itself.
static cairo_surface_t* WrapTile(cairo_surface_t* source, int width, int height, GpWrapMode mode) {
    const bool flipX = mode == WrapModeTileFlipX || mode == WrapModeTileFlipXY;
    const bool flipY = mode == WrapModeTileFlipY || mode == WrapModeTileFlipXY;
    // Returns a new reference, so the caller destroys the result in the same way whether or not a
    // new surface was made.
    if (!flipX && !flipY) return cairo_surface_reference(source);
    // A mirrored direction is doubled so that plain repetition of the tile gives image, mirror
    // image, image and so on.
    cairo_surface_t* tile =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, flipX ? 2 * width : width, flipY ? 2 * height : height);
    cairo_t* cr = cairo_create(tile);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (int copyY = 0; copyY < (flipY ? 2 : 1); ++copyY) {
        for (int copyX = 0; copyX < (flipX ? 2 : 1); ++copyX) {
            cairo_save(cr);
            // Each copy paints its own quarter only: SOURCE would wipe the copies beside it.
            cairo_rectangle(cr, copyX * width, copyY * height, width, height);
            cairo_clip(cr);
            // A mirrored copy maps x to 2 * width - x. With a width of 10, source 0 lands on 20
            // and source 10 on 10, which fills the second cell exactly and makes the copies meet
            // at the same edge.
            cairo_translate(cr, copyX ? 2.0 * width : 0, copyY ? 2.0 * height : 0);
            cairo_scale(cr, copyX ? -1 : 1, copyY ? -1 : 1);
            cairo_set_source_surface(cr, source, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    return tile;
}

// Only nearest neighbour keeps hard pixels; every other interpolation mode gets Cairo's good
// filter.
static cairo_filter_t FilterFor(const GpGraphics* graphics) {
    return graphics->FSettings.FInterpolationMode == InterpolationModeNearestNeighbor ? CAIRO_FILTER_NEAREST
                                                                                        : CAIRO_FILTER_GOOD;
}

// Cairo tells user data apart by the address of the key; its value does not matter.
static const cairo_user_data_key_t kTextureKey{};

// Wraps the texture's pixels in a surface without copying them, has WrapTile mirror them where the
// mode asks for it, and makes the result the context's source.
static void SetTextureSource(GpGraphics* graphics, const GpBrush& brush) {
    const TexturePixels& texture = *brush.FTexture;
    // The cast drops const only because Cairo's signature wants a writable pointer; nothing here
    // draws on this surface. Its rows are packed, four bytes per pixel with no padding.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(texture.FPixels.data())), CAIRO_FORMAT_ARGB32,
        texture.FWidth, texture.FHeight, texture.FWidth * 4);
    // The surface borrows the brush's pixels: it keeps them alive for as long as Cairo holds it.
    cairo_surface_set_user_data(surface, &kTextureKey, new std::shared_ptr<const TexturePixels>(brush.FTexture),
                                [](void* p) { delete static_cast<std::shared_ptr<const TexturePixels>*>(p); });
    cairo_surface_t* tile = WrapTile(surface, texture.FWidth, texture.FHeight, brush.FWrapMode);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // Clamp leaves everything outside the single image transparent. The flip modes can use plain
    // repetition because the mirroring is already in the tile.
    cairo_pattern_set_extend(pattern, brush.FWrapMode == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, FilterFor(graphics));
    SetBrushMatrix(pattern, brush.FTransform);
    cairo_set_source(graphics->FCairo, pattern);
    // The context holds its own reference to the pattern, and the pattern to the surface, so these
    // calls give up only the local ones. The pixels are released when Cairo drops its last
    // reference.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
    cairo_surface_destroy(surface);
}

static void SetLinearSource(GpGraphics* graphics, const GpBrush& brush) {
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(brush.FPoint1.X, brush.FPoint1.Y, brush.FPoint2.X, brush.FPoint2.Y);
    // A preset blend, once set, takes the place of the brush's two colours.
    if (brush.FBlendColors.empty()) {
        AddStop(pattern, 0, brush.FColor1);
        AddStop(pattern, 1, brush.FColor2);
    } else {
        // SetPresetBlend fills both lists together, so they have equal length and share their
        // index.
        for (size_t i = 0; i < brush.FBlendColors.size(); ++i)
            AddStop(pattern, brush.FBlendPositions[i], brush.FBlendColors[i]);
    }
    // Colour varies along one axis only, so each of the flip modes comes down to reflecting. Clamp
    // does not get here, as GdipCreateLineBrush and GdipSetLineWrapMode refuse it.
    cairo_pattern_set_extend(pattern, brush.FWrapMode == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT);
    SetBrushMatrix(pattern, brush.FTransform);
    cairo_set_source(graphics->FCairo, pattern);
    cairo_pattern_destroy(pattern);
}

// --- path gradient -----------------------------------------------------------------------------------------

static void MeshCorner(cairo_pattern_t* mesh, int corner, ARGB c) {
    cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, Channel(c, 16), Channel(c, 8), Channel(c, 0),
                                             Channel(c, 24));
}

// The gradient as a mesh in brush space: for every boundary edge, one patch per ring between successive
// blend positions, so that the colour along each ray from the centre follows the blend exactly. pixel is
// the length of one device pixel in brush units: the outer ring reaches that far beyond the boundary so
// that the antialiased edge of a fill of the same outline finds colour under it.
static cairo_pattern_t* PathGradientMesh(const GpBrush& brush, REAL pixel) {
    const GpPointF c = brush.FCenter;
    // One ring is the boundary shrunk towards the centre by the factor FS.
    struct Ring {
        REAL FS;  // 0 at the centre, 1 on the boundary
        // When true, the whole ring has the colour FColor; when false, FColor is unused and each
        // vertex takes its surround colour.
        bool FBlend;
        ARGB FColor;
    };
    std::vector<Ring> rings;
    const bool preset = !brush.FBlendColors.empty();
    if (preset) {
        // Blend positions run from 0 on the boundary to 1 at the centre, the opposite of FS.
        // Walking them backwards lists the rings from the centre outwards: positions 0, 0.25, 1
        // give FS 0, 0.75, 1.
        for (size_t i = brush.FBlendPositions.size(); i-- > 0;)
            rings.push_back({1 - brush.FBlendPositions[i], true, brush.FBlendColors[i]});
    } else {
        rings.push_back({0, true, brush.FCenterColor});
        rings.push_back({1, false, 0}); // the surround colours
    }
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    // Runs on across all figures, because the surround colours form one list for the whole
    // boundary.
    size_t vertex = 0;
    for (const FlatFigure& figure : brush.FBoundary) {
        const size_t n = figure.FPoints.size();
        for (size_t i = 0; i < n; ++i, ++vertex) {
            // The remainder joins the last point to the first, so each figure is treated as
            // closed.
            const GpPointF a = figure.FPoints[i], b = figure.FPoints[(i + 1) % n];
            const auto surround = [&](size_t index) {
                const auto& colors = brush.FSurroundColors;
                // With fewer colours than vertices the last one is repeated: vertex 5 of a list of
                // three takes colors[2]. With none at all the boundary is opaque white.
                return colors.empty() ? 0xffffffffu : colors[std::min(index, colors.size() - 1)];
            };
            // On the closing edge the next vertex is the figure's own first one. For a four-point
            // figure that starts at vertex 4, the last edge has vertex 7 and 7 + 1 - 4 = 4.
            const ARGB surroundA = surround(vertex), surroundB = surround(i + 1 < n ? vertex + 1 : vertex + 1 - n);
            const auto colorAt = [&](const Ring& ring, bool atB) {
                return ring.FBlend ? ring.FColor : (atB ? surroundB : surroundA);
            };
            const auto at = [&](GpPointF v, REAL s) { return GpPointF{c.X + s * (v.X - c.X), c.Y + s * (v.Y - c.Y)}; };
            // One patch from the ring at s0 (colours a0 at a, b0 at b) out to s1a at a and s1b at b.
            const auto patch = [&](REAL s0, ARGB a0, ARGB b0, REAL s1a, REAL s1b, ARGB a1, ARGB b1) {
                // The corners go round the patch: inner a, inner b, outer b, outer a. The corner
                // colours below must follow the same order. At s0 = 0 the inner two both fall on
                // the centre, which makes the patch a triangle.
                const GpPointF p0 = at(a, s0), p1 = at(b, s0), p2 = at(b, s1b), p3 = at(a, s1a);
                cairo_mesh_pattern_begin_patch(mesh);
                cairo_mesh_pattern_move_to(mesh, p0.X, p0.Y);
                cairo_mesh_pattern_line_to(mesh, p1.X, p1.Y);
                cairo_mesh_pattern_line_to(mesh, p2.X, p2.Y);
                cairo_mesh_pattern_line_to(mesh, p3.X, p3.Y);
                MeshCorner(mesh, 0, a0);
                MeshCorner(mesh, 1, b0);
                MeshCorner(mesh, 2, b1);
                MeshCorner(mesh, 3, a1);
                // Only three sides were drawn; Cairo closes the patch with a straight fourth one.
                cairo_mesh_pattern_end_patch(mesh);
            };
            for (size_t r = 1; r < rings.size(); ++r) {
                const Ring& r0 = rings[r - 1];
                const Ring& r1 = rings[r];
                // Two stops at the same position make an abrupt change of colour: the patch
                // between them would have no width, and the next one starts with the second stop's
                // colour.
                if (r1.FS <= r0.FS) continue;
                patch(r0.FS, colorAt(r0, false), colorAt(r0, true), r1.FS, r1.FS, colorAt(r1, false),
                      colorAt(r1, true));
            }
            // The band just outside the boundary, in the boundary's colour.
            const Ring& outer = rings.back();
            const REAL la = std::hypot(a.X - c.X, a.Y - c.Y), lb = std::hypot(b.X - c.X, b.Y - c.Y);
            // The width is divided by the distance from the centre because s counts in those
            // distances. With pixel 0.5 and la 10, s grows by 0.075, which is 0.75 units or one
            // and a half device pixels. A centre lying on a vertex has distance 0, so that edge
            // gets no band.
            if (la > 0 && lb > 0 && pixel > 0)
                patch(outer.FS, colorAt(outer, false), colorAt(outer, true), outer.FS + 1.5f * pixel / la,
                      outer.FS + 1.5f * pixel / lb, colorAt(outer, false), colorAt(outer, true));
        }
    }
    return mesh;
}

// Paints the mesh directly for the clamp mode; for the others it first renders one copy into an
// image, which can then be repeated.
static void SetPathGradientSource(GpGraphics* graphics, const GpBrush& brush) {
    const GpMatrix toDevice = GpMatrix::Product(brush.FTransform, DeviceMatrix(graphics));
    // The square root of the determinant is the mean scale of the two directions: stretching by 2
    // and 8 gives 4, so one device pixel is 0.25 brush units long.
    const double scale = std::sqrt(std::abs(double(toDevice.M11) * toDevice.M22 - double(toDevice.M12) * toDevice.M21));
    // A transform that flattens the plane has scale 0; pixel then becomes 0 and PathGradientMesh
    // leaves out its outer band.
    const REAL pixel = scale > 0 ? REAL(1 / scale) : 0;
    cairo_pattern_t* mesh = PathGradientMesh(brush, pixel);
    if (brush.FWrapMode == WrapModeClamp) {
        // GDI+ paints a path gradient only inside its boundary: the mesh is transparent elsewhere.
        SetBrushMatrix(mesh, brush.FTransform);
        cairo_set_source(graphics->FCairo, mesh);
        cairo_pattern_destroy(mesh);
        return;
    }
    // The tiled modes repeat the boundary's bounding box: render one tile at device resolution.
    const GpRectF& b = brush.FBounds;
    const double k = std::clamp(scale, 0.01, 2048.0 / std::max<double>({b.Width, b.Height, 1.0}));
    // Rounded up, with at least one pixel each way so that a flat box still gives a usable
    // surface. A box of 100 by 50 at k = 1.5 becomes 150 by 75.
    const int w = std::max(1, int(std::ceil(b.Width * k))), h = std::max(1, int(std::ceil(b.Height * k)));
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(tile);
    // Scales by the rounded size over the box, not by k, so that the box fills the tile to its
    // last pixel and the repeats join without a gap. The small lower limit avoids dividing by zero
    // for a box without width or height.
    cairo_scale(cr, double(w) / std::max<REAL>(b.Width, 1e-6f), double(h) / std::max<REAL>(b.Height, 1e-6f));
    cairo_translate(cr, -b.X, -b.Y);
    cairo_set_source(cr, mesh);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The tile now holds the rendered pixels, so the mesh is no longer needed.
    cairo_pattern_destroy(mesh);
    // Mirroring works on finished pixels, as for a texture, so repetition is again enough below.
    cairo_surface_t* wrapped = WrapTile(tile, w, h, brush.FWrapMode);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(wrapped);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // The same mapping as the one used to draw the tile, from brush space to tile pixels: b.X goes
    // to 0 and b.X + b.Width to w. It must change together with the scale and translation above,
    // or the pattern would shift against the shape.
    const GpMatrix toTile{REAL(w / std::max<REAL>(b.Width, 1e-6f)), 0, 0, REAL(h / std::max<REAL>(b.Height, 1e-6f)),
                          REAL(-b.X * w / std::max<REAL>(b.Width, 1e-6f)), REAL(-b.Y * h / std::max<REAL>(b.Height, 1e-6f))};
    SetBrushMatrix(pattern, brush.FTransform, toTile);
    cairo_set_source(graphics->FCairo, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(wrapped);
    cairo_surface_destroy(tile);
}

// Makes the brush the current source of the graphics' Cairo context; the caller then fills or
// strokes with it. On any status but Ok the source is left as it was.
GpStatus SetBrushSource(GpGraphics* graphics, const GpBrush* brush) {
    if (!brush) return InvalidParameter;
    switch (brush->FType) {
    case BrushTypeSolidColor: {
        const ARGB c = brush->FColor;
        cairo_set_source_rgba(graphics->FCairo, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
        return Ok;
    }
    case BrushTypeTextureFill:
        // SetTextureSource dereferences the pixels without a check of its own.
        if (!brush->FTexture) return InvalidParameter;
        SetTextureSource(graphics, *brush);
        return Ok;
    case BrushTypeLinearGradient:
        SetLinearSource(graphics, *brush);
        return Ok;
    case BrushTypePathGradient:
        SetPathGradientSource(graphics, *brush);
        return Ok;
    case BrushTypeHatchFill:
        // Hatches have no drawing code here and end in NotImplemented.
        break;
    }
    return NotImplemented;
}

// --- common entries ----------------------------------------------------------------------------------------

// Each brush is made as the object of its own kind, and cloned and freed as that kind.
template <class Kind> static GpBrush* NewBrush(const GpBrush& from) {
    auto* brush = new Kind;
    // Copies the GpBrush part only. A field added to a kind itself would keep its default value in
    // the clone, so brush data belongs in GpBrush.
    static_cast<GpBrush&>(*brush) = from;
    return brush;
}

// The kinds chosen here must match those in GdipDeleteBrush, which picks the type to delete from
// the same FType.
static GpBrush* CopyBrush(const GpBrush& from) {
    switch (from.FType) {
    case BrushTypeTextureFill:
        return NewBrush<GpTexture>(from);
    case BrushTypeLinearGradient:
        return NewBrush<GpLineGradient>(from);
    case BrushTypePathGradient:
        return NewBrush<GpPathGradient>(from);
    default:
        return NewBrush<GpSolidFill>(from);
    }
}

GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush) {
    if (!brush || !cloneBrush) return InvalidParameter;
    *cloneBrush = CopyBrush(*brush);
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    if (!brush) return InvalidParameter;
    // The pointer is turned back into the kind it was created as, since deleting an object through
    // an unrelated type is undefined. A new kind needs a case here and in CopyBrush.
    switch (brush->FType) {
    case BrushTypeTextureFill:
        delete static_cast<GpTexture*>(brush);
        break;
    case BrushTypeLinearGradient:
        delete static_cast<GpLineGradient*>(brush);
        break;
    case BrushTypePathGradient:
        delete static_cast<GpPathGradient*>(brush);
        break;
    default:
        delete static_cast<GpSolidFill*>(brush);
        break;
    }
    return Ok;
}

GpStatus GdipGetBrushType(GpBrush* brush, BrushType* type) {
    if (!brush || !type) return InvalidParameter;
    *type = brush->FType;
    return Ok;
}

// Relies on the wrap modes being numbered without a gap from tile to clamp.
static bool ValidWrapMode(GpWrapMode mode) { return mode >= WrapModeTile && mode <= WrapModeClamp; }
static bool ValidOrder(GpMatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

// The brush behind a typed handle when it is of that kind.
template <class T> static GpBrush* Of(T* handle, BrushType type) {
    // Null and a brush of another kind both come back as null, so the callers need a single check
    // to answer InvalidParameter. The cast does not adjust the address, so GpBrush has to sit at
    // the very start of each kind.
    GpBrush* brush = reinterpret_cast<GpBrush*>(handle);
    return brush && brush->FType == type ? brush : nullptr;
}

static GpStatus SetTransform(GpBrush* brush, const GpMatrix* matrix) {
    if (!brush || !matrix) return InvalidParameter;
    // The copy is inverted only as a test. SetBrushMatrix inverts the stored transform at drawing
    // time without looking at the result, so a matrix that cannot be inverted is refused here and
    // the old one stays.
    GpMatrix inverse = *matrix;
    if (!inverse.Invert()) return InvalidParameter;
    brush->FTransform = *matrix;
    return Ok;
}

static GpStatus ScaleTransform(GpBrush* brush, REAL sx, REAL sy, GpMatrixOrder order) {
    if (!brush || !ValidOrder(order)) return InvalidParameter;
    GpMatrix scaled = brush->FTransform;
    // The order matters once the brush has been moved. After a shift by 10, scaling by 2 sends x
    // to 2x + 10 when prepended and to 2x + 20 when appended.
    scaled.Multiply({sx, 0, 0, sy, 0, 0}, order);
    return SetTransform(brush, &scaled); // a brush transform must stay invertible
}

// Serves linear and path gradients alike. All checks come before the first change, so a refused
// blend leaves the previous one in place.
static GpStatus SetPresetBlend(GpBrush* brush, const ARGB* blend, const REAL* positions, INT count) {
    if (!brush || !blend || !positions || count < 2) return InvalidParameter;
    // The blend runs from position 0 to position 1.
    if (positions[0] != 0 || positions[count - 1] != 1) return InvalidParameter;
    // Stops out of order are taken in order of position, equal positions in the order given.
    std::vector<INT> order(count);
    for (INT i = 0; i < count; ++i) order[i] = i;
    // Sorts indices, not values, so that each colour stays with its position: positions 0, 0.7,
    // 0.3, 1 give the order 0, 2, 1, 3. Stability keeps two stops at one position in their given
    // order, which decides the colour on either side of the abrupt change.
    std::stable_sort(order.begin(), order.end(), [&](INT a, INT b) { return positions[a] < positions[b]; });
    brush->FBlendColors.clear();
    brush->FBlendPositions.clear();
    for (INT i : order) {
        brush->FBlendColors.push_back(blend[i]);
        brush->FBlendPositions.push_back(positions[i]);
    }
    return Ok;
}

// --- solid -------------------------------------------------------------------------------------------------

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    if (!brush) return InvalidParameter;
    auto* fill = new GpSolidFill;
    fill->FType = BrushTypeSolidColor;
    fill->FColor = color;
    *brush = fill;
    return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
    GpBrush* b = Of(brush, BrushTypeSolidColor);
    if (!b || !color) return InvalidParameter;
    *color = b->FColor;
    return Ok;
}

// --- texture -----------------------------------------------------------------------------------------------

static GpStatus CreateTexture(GpImage* image, const GpImageAttributes* attributes, GpRectF part, GpWrapMode wrapMode,
                              GpTexture** texture) {
    // The comparison is negated so that a NaN in any of the four numbers is refused too. It comes
    // before the surface is made, so there is nothing to free yet.
    if (!(std::abs(part.X) + std::abs(part.Y) + part.Width + part.Height < 1e9f)) return InvalidParameter;
    cairo_surface_t* surface = CreateImageSurface(image);
    if (!surface) return OutOfMemory;
    // The origin is rounded down but the size to the nearest whole number: X = 1.7 with Width =
    // 2.5 gives x = 1 and w = 3.
    const int x = int(std::floor(part.X)), y = int(std::floor(part.Y));
    const int w = int(std::lround(part.Width)), h = int(std::lround(part.Height));
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image->FWidth || y + h > image->FHeight) {
        cairo_surface_destroy(surface);
        return OutOfMemory; // GDI+'s answer to a part outside the image
    }
    auto pixels = std::make_shared<TexturePixels>();
    pixels->FWidth = w;
    pixels->FHeight = h;
    // The texture gets its own copy of the pixels, so later changes to the image, or its disposal,
    // do not affect the brush.
    pixels->FPixels.resize(size_t(w) * h);
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo leaves the top byte of RGB24 undefined. The pixels are later used as ARGB32, so that
    // byte has to be set to opaque while copying.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    for (int row = 0; row < h; ++row) {
        // The stride counts bytes, while x is added after the cast and so counts pixels.
        const auto* src = reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y + row) * stride) + x;
        uint32_t* dst = pixels->FPixels.data() + size_t(row) * w;
        for (int col = 0; col < w; ++col) dst[col] = opaque ? src[col] | 0xff000000 : src[col];
    }
    cairo_surface_destroy(surface);
    // The texture is an image: its attributes' bitmap adjustment applies.
    if (attributes) ApplyImageAttributes(*attributes, ColorAdjustTypeBitmap, pixels->FPixels.data(), w, h, w);
    auto* brush = new GpTexture;
    brush->FType = BrushTypeTextureFill;
    brush->FTexture = std::move(pixels);
    brush->FWrapMode = wrapMode;
    *texture = brush;
    return Ok;
}

GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrapMode, GpTexture** texture) {
    if (!image || !texture || !ValidWrapMode(wrapMode)) return InvalidParameter;
    // The part is the whole image, and without attributes the colours are taken over unchanged.
    return CreateTexture(image, nullptr, {0, 0, REAL(image->FWidth), REAL(image->FHeight)}, wrapMode, texture);
}

GpStatus GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y, REAL width,
                             REAL height, GpTexture** texture) {
    if (!image || !texture) return InvalidParameter;
    // The wrap mode comes from the attributes when there are any; otherwise the texture tiles.
    const GpWrapMode wrap = imageAttributes ? imageAttributes->FWrapMode : WrapModeTile;
    return CreateTexture(image, imageAttributes, {x, y, width, height}, wrap, texture);
}

GpStatus GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order) {
    return ScaleTransform(Of(brush, BrushTypeTextureFill), sx, sy, order);
}

GpStatus GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix) {
    return SetTransform(Of(brush, BrushTypeTextureFill), matrix);
}

GpStatus GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapMode) {
    GpBrush* b = Of(brush, BrushTypeTextureFill);
    // Unlike a linear gradient, a texture accepts clamp and is then drawn once.
    if (!b || !ValidWrapMode(wrapMode)) return InvalidParameter;
    b->FWrapMode = wrapMode;
    return Ok;
}

GpStatus GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapMode) {
    GpBrush* b = Of(brush, BrushTypeTextureFill);
    if (!b || !wrapMode) return InvalidParameter;
    *wrapMode = b->FWrapMode;
    return Ok;
}

// --- linear gradient ---------------------------------------------------------------------------------------

GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                             GpWrapMode wrapMode, GpLineGradient** lineGradient) {
    if (!point1 || !point2 || !lineGradient) return InvalidParameter;
    // A linear gradient cannot clamp.
    if (!ValidWrapMode(wrapMode) || wrapMode == WrapModeClamp) return InvalidParameter;
    if (point1->X == point2->X && point1->Y == point2->Y) return OutOfMemory; // GDI+'s answer to a zero length
    auto* brush = new GpLineGradient;
    brush->FType = BrushTypeLinearGradient;
    brush->FPoint1 = *point1;
    brush->FPoint2 = *point2;
    brush->FColor1 = color1;
    brush->FColor2 = color2;
    brush->FWrapMode = wrapMode;
    *lineGradient = brush;
    return Ok;
}

GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count) {
    return SetPresetBlend(Of(brush, BrushTypeLinearGradient), blend, positions, count);
}

GpStatus GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
    return ScaleTransform(Of(brush, BrushTypeLinearGradient), sx, sy, order);
}

GpStatus GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix) {
    return SetTransform(Of(brush, BrushTypeLinearGradient), matrix);
}

GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapMode) {
    GpBrush* b = Of(brush, BrushTypeLinearGradient);
    // Clamp is refused as at creation, since SetLinearSource would draw it as a reflection.
    if (!b || !ValidWrapMode(wrapMode) || wrapMode == WrapModeClamp) return InvalidParameter;
    b->FWrapMode = wrapMode;
    return Ok;
}

GpStatus GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrapMode) {
    GpBrush* b = Of(brush, BrushTypeLinearGradient);
    if (!b || !wrapMode) return InvalidParameter;
    *wrapMode = b->FWrapMode;
    return Ok;
}

// --- path gradient -----------------------------------------------------------------------------------------

// The centroid of the boundary's area; the mean of its points when it encloses none.
static GpPointF Centroid(const std::vector<FlatFigure>& figures) {
    // Here area is twice the signed area, which is why the end divides by 3 * area and not by 6.
    // For the square (0,0), (2,0), (2,2), (0,2) the cross products are 0, 4, 4, 0, so area is 8,
    // cx is 16 + 8 = 24, and 24 / (3 * 8) = 1, the middle.
    double area = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    size_t count = 0;
    for (const FlatFigure& f : figures) {
        const size_t n = f.FPoints.size();
        for (size_t i = 0; i < n; ++i) {
            const GpPointF a = f.FPoints[i], b = f.FPoints[(i + 1) % n];
            // The sign follows the direction of travel, so a figure running the other way round,
            // such as a hole, is subtracted.
            const double cross = double(a.X) * b.Y - double(b.X) * a.Y;
            area += cross;
            cx += (double(a.X) + b.X) * cross;
            cy += (double(a.Y) + b.Y) * cross;
            sx += a.X;
            sy += a.Y;
            ++count;
        }
    }
    // Points on one line give an area near zero, and dividing by it would throw the centre far
    // away. The mean of the points is used instead.
    if (std::abs(area) > 1e-9) return {REAL(cx / (3 * area)), REAL(cy / (3 * area))};
    return count ? GpPointF{REAL(sx / count), REAL(sy / count)} : GpPointF{0, 0};
}

GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient) {
    if (!path || !polyGradient) return InvalidParameter;
    // Curves become straight edges here, once, because PathGradientMesh builds its patches edge by
    // edge.
    std::vector<FlatFigure> boundary = FlattenPath(*path, 0.05f);
    size_t points = 0;
    for (const FlatFigure& f : boundary) points += f.FPoints.size();
    if (points < 2) return OutOfMemory; // GDI+'s answer to a path without area
    const GpRectF bounds = PathPointBounds(*path);
    // One sum tests all four numbers, as an infinity or NaN in any of them makes the total
    // non-finite.
    if (!std::isfinite(bounds.X + bounds.Y + bounds.Width + bounds.Height)) return InvalidParameter;
    auto* brush = new GpPathGradient;
    brush->FType = BrushTypePathGradient;
    // A new path gradient is drawn once inside its outline; tiling has to be asked for through
    // GdipSetPathGradientWrapMode.
    brush->FWrapMode = WrapModeClamp;
    brush->FBounds = bounds;
    // Must come before the boundary is moved into the brush on the next line, after which the
    // local vector can no longer be relied on.
    brush->FCenter = Centroid(boundary);
    brush->FBoundary = std::move(boundary);
    *polyGradient = brush;
    return Ok;
}

GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions, INT count) {
    // Position 0 is the boundary and 1 the centre. Once set, the blend replaces both the centre
    // colour and the surround colours in the mesh.
    return SetPresetBlend(Of(brush, BrushTypePathGradient), blend, positions, count);
}

GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b) return InvalidParameter;
    // Shows only while the brush has no preset blend.
    b->FCenterColor = color;
    return Ok;
}

GpStatus GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !color) return InvalidParameter;
    *color = b->FCenterColor;
    return Ok;
}

GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !colors || !count || *count <= 0) return InvalidParameter;
    size_t points = 0;
    // Counts the points of the flattened boundary, the same ones PathGradientMesh numbers, so a
    // curve offers more places than the path had points.
    for (const FlatFigure& f : b->FBoundary) points += f.FPoints.size();
    // More colours than vertices are refused; fewer are accepted, and the last one then covers the
    // remaining vertices.
    if (size_t(*count) > points) return InvalidParameter;
    b->FSurroundColors.assign(colors, colors + *count);
    return Ok;
}

GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !point) return InvalidParameter;
    *point = b->FCenter;
    return Ok;
}

GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !point) return InvalidParameter;
    // The centre moves without touching the boundary or its bounds; the mesh is built anew from it
    // each time the brush is set as source.
    b->FCenter = *point;
    return Ok;
}

GpStatus GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
    return SetTransform(Of(brush, BrushTypePathGradient), matrix);
}

GpStatus GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrapMode) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !ValidWrapMode(wrapMode)) return InvalidParameter;
    // Any mode but clamp sends SetPathGradientSource through its rendered tile, which repeats the
    // bounding box.
    b->FWrapMode = wrapMode;
    return Ok;
}

GpStatus GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrapMode) {
    GpBrush* b = Of(brush, BrushTypePathGradient);
    if (!b || !wrapMode) return InvalidParameter;
    *wrapMode = b->FWrapMode;
    return Ok;
}

} // namespace zf
