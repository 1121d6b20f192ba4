// AddPathString: the outlines of laid-out text added to a path, one figure per glyph contour.

#include "platform/gdiplus/gdiplus_objects.h"

namespace zf {

// Copies a Cairo path into the GDI+ path: every contour becomes a figure of its own, closed when Cairo
// closed it (the contour's closing line, which GDI+ draws from the close flag, is not repeated).
static void AppendCairoPath(GpPath& path, const cairo_path_t* cairoPath) {
    bool pendingMove = false;
    GpPointF moveTo{};
    size_t figureStart = path.FPoints.size();
    for (int i = 0; i < cairoPath->num_data; i += cairoPath->data[i].header.length) {
        const cairo_path_data_t* d = &cairoPath->data[i];
        const auto point = [d](int k) { return GpPointF{REAL(d[k].point.x), REAL(d[k].point.y)}; };
        if (d->header.type == CAIRO_PATH_MOVE_TO) {
            moveTo = point(1);
            pendingMove = true;
            continue;
        }
        if (d->header.type == CAIRO_PATH_CLOSE_PATH) {
            if (path.FNewFigure) continue; // nothing drawn since the last close
            const size_t last = path.FPoints.size() - 1;
            const GpPointF start = path.FPoints[figureStart], end = path.FPoints[last];
            if (last > figureStart + 1 && path.FTypes[last] == PathPointTypeLine && end.X == start.X &&
                end.Y == start.Y) {
                path.FPoints.pop_back();
                path.FTypes.pop_back();
            }
            path.CloseFigure();
            continue;
        }
        if (pendingMove) {
            path.FNewFigure = true;
            figureStart = path.FPoints.size();
            path.AddPoint(moveTo, PathPointTypeStart);
            pendingMove = false;
        }
        if (d->header.type == CAIRO_PATH_LINE_TO) {
            path.AddPoint(point(1), PathPointTypeLine);
        } else if (d->header.type == CAIRO_PATH_CURVE_TO) {
            for (int k = 1; k <= 3; ++k)
                path.AddPoint(point(k), PathPointTypeBezier);
        }
    }
}

GpStatus GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family,
                           INT style, REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format) {
    if (!path || !string || !family || !layoutRect || length < -1 || !(emSize > 0)) return InvalidParameter;
    BOOL available = 0;
    GdipIsStyleAvailable(family, style, &available);
    if (!available) return FontStyleNotFound;
    TextLayoutRequest request;
    request.FText = string;
    request.FLength = length;
    request.FFamily = family;
    request.FStyle = style;
    request.FEmSize = emSize;
    request.FRect = *layoutRect;
    request.FFormat = format;
    TextLayoutPtr layout = LayOutText(request);

    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    cairo_set_tolerance(cr, 0.1);
    AppendTextLayoutPath(cr, *layout);
    cairo_path_t* outlines = cairo_copy_path(cr);
    GpStatus status = outlines->status == CAIRO_STATUS_SUCCESS ? Ok : OutOfMemory;
    if (status == Ok) AppendCairoPath(*path, outlines);
    cairo_path_destroy(outlines);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status;
}

} // namespace zf
