// Paths: figures of lines and Beziers with GDI+ point types, and the GdipXxxPath entries.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace zf {

// Bezier control distance for a quarter ellipse.
static constexpr REAL kKappa = 0.5522847498f;

// Both vectors grow together here, so an index into FPoints is also valid in FTypes. Clearing
// FNewFigure only when a point is stored means an open figure has at least one point, which
// AddSegmentStart relies on when it reads the last one. A due figure start overrides the type the
// caller passes.
void GpPath::AddPoint(GpPointF p, BYTE type) {
    if (FNewFigure) {
        type = PathPointTypeStart;
        FNewFigure = false;
    }
    FPoints.push_back(p);
    FTypes.push_back(type);
}

void GpPath::AddSegmentStart(GpPointF p) {
    if (FNewFigure) {
        AddPoint(p, PathPointTypeStart);
        return;
    }
    // In an open figure the segment joins the figure's end; a point that is already the end is not repeated.
    const GpPointF last = FPoints.back();
    // The comparison is exact. After a line (0,0)-(10,0), a segment from (10,0) to (10,5) adds one
    // point, three in total; one starting at (20,0) first adds a connecting line to (20,0), giving
    // four.
    if (last.X != p.X || last.Y != p.Y) AddPoint(p, PathPointTypeLine);
}

void GpPath::CloseFigure() {
    // The flag is or-ed in so the point's kind survives beside it. Closing before any point, or
    // closing twice, changes no type.
    if (!FPoints.empty() && !FNewFigure) FTypes.back() |= PathPointTypeCloseSubpath;
    FNewFigure = true;
}

void AppendPathToCairo(cairo_t* cr, const GpPath& path) {
    const size_t n = path.FPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const GpPointF p = path.FPoints[i];
        // The close flag shares the byte with the kind, so it is masked off before comparing.
        const BYTE kind = path.FTypes[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart) {
            cairo_move_to(cr, p.X, p.Y);
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            // A curve takes three stored points: two controls and the end, starting from Cairo's
            // current point. A Bezier point with fewer than two points after it falls through to
            // the line branch, so the reads stay within the vector.
            const GpPointF c2 = path.FPoints[i + 1], e = path.FPoints[i + 2];
            cairo_curve_to(cr, p.X, p.Y, c2.X, c2.Y, e.X, e.Y);
            i += 2;
        } else {
            cairo_line_to(cr, p.X, p.Y);
        }
        // After a curve, i stands on its end point, the one CloseFigure marks, so the flag is read
        // from the last point of the segment just added.
        if (path.FTypes[i] & PathPointTypeCloseSubpath) cairo_close_path(cr);
    }
}

// A Cairo context for geometry questions (flattening, hit tests); never drawn on.
static cairo_t* CreateScratchContext() {
    // One pixel is enough because path and fill queries ignore the surface's size. The context
    // holds its own reference to the surface, so the surface is released here and the caller only
    // destroys the context.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    return cr;
}

// Cairo does the flattening: the path goes into a scratch context with an identity matrix, so
// points come back in the path's own units. A figure with a single point survives only if it was
// closed.
std::vector<FlatFigure> FlattenPath(const GpPath& path, REAL tolerance) {
    std::vector<FlatFigure> figures;
    cairo_t* cr = CreateScratchContext();
    // The tolerance must be set before the flat copy is taken, since that is when curves are split
    // into lines.
    cairo_set_tolerance(cr, tolerance);
    AppendPathToCairo(cr, path);
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    // The header's length counts the header itself plus its points, so the step lands on the next
    // header and d[1] is the first point.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            figures.emplace_back();
            figures.back().FPoints.push_back({REAL(d[1].point.x), REAL(d[1].point.y)});
            break;
        case CAIRO_PATH_LINE_TO:
            if (figures.empty()) figures.emplace_back();
            figures.back().FPoints.push_back({REAL(d[1].point.x), REAL(d[1].point.y)});
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (!figures.empty()) figures.back().FClosed = true;
            break;
        case CAIRO_PATH_CURVE_TO: // not in a flattened path
            break;
        }
    }
    cairo_path_destroy(flat);
    cairo_destroy(cr);
    // Cairo starts a new figure after each close at the same point: drop such single-point leftovers.
    std::erase_if(figures, [](const FlatFigure& f) { return f.FPoints.size() < 2 && !f.FClosed; });
    return figures;
}

GpRectF PathPointBounds(const GpPath& path) {
    // The bounds are seeded from the first point, so an empty path has to leave before that read.
    if (path.FPoints.empty()) return {0, 0, 0, 0};
    REAL l = path.FPoints[0].X, t = path.FPoints[0].Y, r = l, b = t;
    for (const GpPointF& p : path.FPoints) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    return {l, t, r - l, b - t};
}

// An affine map of a Bezier's control points gives the mapped curve, so types and figure state can
// stay as they are.
void TransformPath(GpPath& path, const GpMatrix& matrix) {
    for (GpPointF& p : path.FPoints) p = matrix.Apply(p);
}

// --- entries -----------------------------------------------------------------------------------------------

static bool ValidFillMode(GpFillMode mode) { return mode == FillModeAlternate || mode == FillModeWinding; }

GpStatus GdipCreatePath(GpFillMode brushMode, GpPath** path) {
    if (!path || !ValidFillMode(brushMode)) return InvalidParameter;
    *path = new GpPath;
    (*path)->FFillMode = brushMode;
    return Ok;
}

// The copy includes FNewFigure, so a clone taken in the middle of a figure can go on with it. The
// two paths share no storage.
GpStatus GdipClonePath(GpPath* path, GpPath** clonePath) {
    if (!path || !clonePath) return InvalidParameter;
    *clonePath = new GpPath(*path);
    return Ok;
}

GpStatus GdipDeletePath(GpPath* path) {
    if (!path) return InvalidParameter;
    delete path;
    return Ok;
}

GpStatus GdipResetPath(GpPath* path) {
    if (!path) return InvalidParameter;
    // The fill mode is the one setting that outlives a reset; points, types and the figure state
    // return to those of a new path.
    const GpFillMode mode = path->FFillMode;
    *path = GpPath();
    path->FFillMode = mode;
    return Ok;
}

GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode) {
    if (!path || !fillmode) return InvalidParameter;
    *fillmode = path->FFillMode;
    return Ok;
}

GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode fillmode) {
    if (!path || !ValidFillMode(fillmode)) return InvalidParameter;
    path->FFillMode = fillmode;
    return Ok;
}

GpStatus GdipStartPathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    // The figure before stays open: no close flag is set, the next point just starts another one.
    path->FNewFigure = true;
    return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    path->CloseFigure();
    return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!path) return InvalidParameter;
    path->AddSegmentStart({x1, y1});
    path->AddPoint({x2, y2}, PathPointTypeLine);
    return Ok;
}

GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
    if (!path || !points || count <= 0) return InvalidParameter;
    // Only the first point is checked against the figure's current end. The others are added as
    // given, repeats included.
    path->AddSegmentStart(points[0]);
    for (INT i = 1; i < count; ++i) path->AddPoint(points[i], PathPointTypeLine);
    return Ok;
}

GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    if (!path) return InvalidParameter;
    // This leaves a figure open, so the next three points keep their Bezier type and form the
    // triple AppendPathToCairo reads.
    path->AddSegmentStart({x1, y1});
    path->AddPoint({x2, y2}, PathPointTypeBezier);
    path->AddPoint({x3, y3}, PathPointTypeBezier);
    path->AddPoint({x4, y4}, PathPointTypeBezier);
    return Ok;
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!path) return InvalidParameter;
    if (width <= 0 || height <= 0) return Ok; // GDI+ adds nothing for an empty rectangle
    // An open figure is left unclosed, and the rectangle starts its own. Four points are enough,
    // as the close flag supplies the left edge: (10,20) sized 30x40 stores (10,20), (40,20),
    // (40,60), (10,60).
    path->FNewFigure = true;
    path->AddPoint({x, y}, PathPointTypeStart);
    path->AddPoint({x + width, y}, PathPointTypeLine);
    path->AddPoint({x + width, y + height}, PathPointTypeLine);
    path->AddPoint({x, y + height}, PathPointTypeLine);
    path->CloseFigure();
    return Ok;
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!path) return InvalidParameter;
    // A closed figure of four Beziers, from the right end clockwise (on screen), as GDI+ builds it.
    const REAL rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    // For a 200x100 ellipse at (0,0), rx is 100, ry 50, kx about 55.2 and ky about 27.6. The first
    // curve runs from (200,50) through controls (200,77.6) and (155.2,100) to (100,100).
    const REAL kx = rx * kKappa, ky = ry * kKappa;
    const GpPointF pts[13] = {
        {cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},      {cx - kx, cy + ry},
        {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry},
        {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy},
    };
    path->FNewFigure = true;
    path->AddPoint(pts[0], PathPointTypeStart);
    for (int i = 1; i < 13; ++i) path->AddPoint(pts[i], PathPointTypeBezier);
    path->CloseFigure();
    return Ok;
}

GpStatus GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect) {
    if (!path || !addingPath) return InvalidParameter;
    const size_t n = addingPath->FPoints.size();
    for (size_t i = 0; i < n; ++i) {
        BYTE type = addingPath->FTypes[i];
        if ((type & PathPointTypePathTypeMask) == PathPointTypeStart) {
            // Connecting concerns only the first added figure, and only while the target has an
            // open one. Its start then becomes a line, or vanishes when it equals the current end;
            // later figures keep their own starts.
            if (i == 0 && connect && !path->FNewFigure) {
                path->AddSegmentStart(addingPath->FPoints[i]);
                continue;
            }
            path->FNewFigure = true;
        }
        // The close flag is taken off and set again through CloseFigure, so that FNewFigure
        // changes along with it.
        const bool close = type & PathPointTypeCloseSubpath;
        path->AddPoint(addingPath->FPoints[i], type & ~PathPointTypeCloseSubpath);
        if (close) path->CloseFigure();
    }
    // Carries over a figure that was ended without being closed, which no point type records.
    path->FNewFigure = addingPath->FNewFigure || path->FNewFigure;
    return Ok;
}

GpStatus GdipGetPointCount(GpPath* path, INT* count) {
    if (!path || !count) return InvalidParameter;
    *count = INT(path->FPoints.size());
    return Ok;
}

GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
    if (!path || !points || count <= 0) return InvalidParameter;
    // The count is known to be positive here, so the cast cannot wrap. Nothing is written when the
    // buffer is too small.
    if (size_t(count) < path->FPoints.size()) return InsufficientBuffer;
    std::copy(path->FPoints.begin(), path->FPoints.end(), points);
    return Ok;
}

GpStatus GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
    if (!path || !types || count <= 0) return InvalidParameter;
    if (size_t(count) < path->FTypes.size()) return InsufficientBuffer;
    std::copy(path->FTypes.begin(), path->FTypes.end(), types);
    return Ok;
}

GpStatus GdipGetPathData(GpPath* path, GpPathData* pathData) {
    if (!path || !pathData) return InvalidParameter;
    const INT n = INT(path->FPoints.size());
    // An empty path is answered before the array pointers are checked, so they may be null in that
    // case.
    if (n == 0) {
        pathData->Count = 0;
        return Ok;
    }
    if (!pathData->Points || !pathData->Types) return InvalidParameter;
    // Count is the capacity of both arrays on entry and the number of points written on return.
    if (pathData->Count < n) return InsufficientBuffer;
    std::copy(path->FPoints.begin(), path->FPoints.end(), pathData->Points);
    std::copy(path->FTypes.begin(), path->FTypes.end(), pathData->Types);
    pathData->Count = n;
    return Ok;
}

// Measures the flattened curve, so control points lying off it do not widen the result as they do
// in PathPointBounds.
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
    if (!path || !bounds) return InvalidParameter;
    GpPath copy = *path;
    // The transform goes to a copy, leaving the caller's path alone, and comes before flattening
    // so that the tolerance applies at the final scale.
    if (matrix) TransformPath(copy, *matrix);
    REAL l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const FlatFigure& figure : FlattenPath(copy)) {
        for (const GpPointF& p : figure.FPoints) {
            // Seeding from the first point keeps the origin out of the box: points from (10,10) to
            // (20,20) give (10,10,10,10), not a box reaching back to (0,0).
            if (first) {
                l = r = p.X;
                t = b = p.Y;
                first = false;
            }
            l = std::min(l, p.X);
            t = std::min(t, p.Y);
            r = std::max(r, p.X);
            b = std::max(b, p.Y);
        }
    }
    // With a pen of width 4, bounds (10,10,20,5) become (8,8,24,9). Without any points the
    // rectangle stays zero, whatever the pen.
    if (pen && !first) {
        const REAL half = pen->FWidth / 2;
        l -= half, t -= half, r += half, b += half;
    }
    *bounds = {l, t, r - l, b - t};
    return Ok;
}

GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix) {
    if (!path) return InvalidParameter;
    if (matrix) TransformPath(*path, *matrix);
    return Ok;
}

// With a rectangle from x = 10 to 20, x = 9.5 is tested at 10.5 and hits, while 9.4 is tested at
// 9.5 and 19.5 at 20.5, and both miss. Open figures count as closed, as in any Cairo fill.
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* /*graphics*/, BOOL* result) {
    if (!path || !result) return InvalidParameter;
    cairo_t* cr = CreateScratchContext();
    // AppendPathToCairo passes on geometry only, so the fill mode has to be set on the context
    // separately.
    cairo_set_fill_rule(cr, path->FFillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_tolerance(cr, 0.01);
    AppendPathToCairo(cr, *path);
    // The point stands for the pixel it rounds to, which is inside when its centre is: a path's left and top
    // edges hold their pixels, the right and bottom edges do not.
    const double px = std::floor(double(x) + 0.5) + 0.5, py = std::floor(double(y) + 0.5) + 0.5;
    *result = cairo_in_fill(cr, px, py) ? 1 : 0;
    cairo_destroy(cr);
    return Ok;
}

} // namespace zf
