// Pens: width, caps, joins and dashes, and how they become a Cairo stroke.

#include "platform/gdiplus/gdiplus_objects.h"

#include <cmath>
#include <numeric>

namespace zf {

// --- stroke ------------------------------------------------------------------------------------------------

// Cairo has one cap for all ends; triangle and anchor caps take the closest Cairo cap.
static cairo_line_cap_t CairoCap(GpLineCap cap) {
    switch (cap) {
    case LineCapSquare:
    case LineCapSquareAnchor:
    case LineCapDiamondAnchor:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound:
    case LineCapRoundAnchor:
    case LineCapTriangle:
    case LineCapArrowAnchor:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

static cairo_line_join_t CairoJoin(GpLineJoin join) {
    switch (join) {
    case LineJoinBevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case LineJoinRound:
        return CAIRO_LINE_JOIN_ROUND;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// The dash pattern in pen widths.
static std::vector<REAL> DashPattern(const GpPen& pen) {
    switch (pen.FDashStyle) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom:
        return pen.FDashArray;
    default:
        return {};
    }
}

GpStatus SetPenStroke(GpGraphics* graphics, const GpPen* pen) {
    cairo_t* cr = graphics->FCairo;
    const GpStatus status = SetBrushSource(graphics, pen->FBrush.get());
    if (status != Ok) return status;

    // A pen of width 0, or one in pixels, is measured on the device: the path is already in device space, so
    // the matrix can change now (the brush stays locked to world space).
    REAL width = pen->FWidth;
    if (width <= 0 || pen->FUnit == UnitPixel) {
        cairo_identity_matrix(cr);
        width = width <= 0 ? 1 : width;
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CairoJoin(pen->FLineJoin));
    cairo_set_miter_limit(cr, pen->FMiterLimit);

    std::vector<REAL> pattern = DashPattern(*pen);
    if (pattern.size() % 2 == 1) { // an odd pattern repeats with dashes and gaps swapped
        const std::vector<REAL> once = pattern;
        pattern.insert(pattern.end(), once.begin(), once.end());
    }
    if (pattern.empty()) {
        cairo_set_line_cap(cr, CairoCap(pen->FStartCap));
        cairo_set_dash(cr, nullptr, 0, 0);
        return Ok;
    }
    // GDI+ scales dashes by the pen width and keeps each dash, caps included, within its length: a round
    // or triangle dash cap rounds the dash's own ends. Cairo adds caps outside the dash, so each dash gives
    // up one width to its caps, and the gap after it takes what the dash gave. A dash no longer than the
    // width keeps a sliver, so that it still draws as a round dot (Cairo leaves out dashes of no length).
    const bool capped = pen->FDashCap != DashCapFlat;
    const cairo_line_cap_t cap = capped ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
    cairo_set_line_cap(cr, cap);
    std::vector<double> dashes(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) dashes[i] = std::max(0.0, double(pattern[i]) * width);
    if (capped) {
        const double sliver = width / 64;
        for (size_t i = 0; i + 1 < dashes.size(); i += 2) {
            const double shortened = std::max(sliver, dashes[i] - width);
            dashes[i + 1] += dashes[i] - shortened;
            dashes[i] = shortened;
        }
    }
    const double total = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    if (total <= 0) {
        cairo_set_dash(cr, nullptr, 0, 0);
        return Ok;
    }
    double offset = double(pen->FDashOffset) * width - (capped ? width / 2 : 0);
    offset = std::fmod(offset, total);
    if (offset < 0) offset += total;
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), offset);
    return Ok;
}

// --- entries -----------------------------------------------------------------------------------------------

static GpPen* NewPen(std::unique_ptr<GpBrush> brush, REAL width, GpUnit unit) {
    auto* pen = new GpPen;
    pen->FBrush = std::move(brush);
    pen->FWidth = width;
    pen->FUnit = unit;
    return pen;
}

static bool ValidPenUnit(GpUnit unit) { return unit >= UnitWorld && unit <= UnitMillimeter && unit != UnitDisplay; }

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    if (!pen || !ValidPenUnit(unit)) return InvalidParameter;
    auto brush = std::make_unique<GpBrush>();
    brush->FType = BrushTypeSolidColor;
    brush->FColor = color;
    *pen = NewPen(std::move(brush), width, unit);
    return Ok;
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
    if (!brush || !pen || !ValidPenUnit(unit)) return InvalidParameter;
    // The pen keeps its own copy (of the brush's settings): the caller frees its brush.
    *pen = NewPen(std::make_unique<GpBrush>(*brush), width, unit);
    return Ok;
}

GpStatus GdipClonePen(GpPen* pen, GpPen** clonePen) {
    if (!pen || !clonePen) return InvalidParameter;
    auto* clone = new GpPen;
    clone->FWidth = pen->FWidth;
    clone->FUnit = pen->FUnit;
    clone->FBrush = std::make_unique<GpBrush>(*pen->FBrush);
    clone->FStartCap = pen->FStartCap;
    clone->FEndCap = pen->FEndCap;
    clone->FDashCap = pen->FDashCap;
    clone->FLineJoin = pen->FLineJoin;
    clone->FMiterLimit = pen->FMiterLimit;
    clone->FDashStyle = pen->FDashStyle;
    clone->FDashOffset = pen->FDashOffset;
    clone->FDashArray = pen->FDashArray;
    *clonePen = clone;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
    if (!pen) return InvalidParameter;
    delete pen;
    return Ok;
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
    if (!pen) return InvalidParameter;
    pen->FWidth = width;
    return Ok;
}

GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
    if (!pen || !width) return InvalidParameter;
    *width = pen->FWidth;
    return Ok;
}

GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
    if (!pen) return InvalidParameter;
    pen->FStartCap = startCap;
    pen->FEndCap = endCap;
    // GDI+ takes an unknown dash cap as flat.
    pen->FDashCap = dashCap == DashCapRound || dashCap == DashCapTriangle ? dashCap : DashCapFlat;
    return Ok;
}

GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin) {
    if (!pen) return InvalidParameter;
    pen->FLineJoin = lineJoin;
    return Ok;
}

GpStatus GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin) {
    if (!pen || !lineJoin) return InvalidParameter;
    *lineJoin = pen->FLineJoin;
    return Ok;
}

GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
    if (!pen) return InvalidParameter;
    pen->FMiterLimit = std::max<REAL>(1, miterLimit);
    return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashStyle) {
    if (!pen || dashStyle < DashStyleSolid || dashStyle > DashStyleCustom) return InvalidParameter;
    pen->FDashStyle = dashStyle;
    return Ok;
}

GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashStyle) {
    if (!pen || !dashStyle) return InvalidParameter;
    *dashStyle = pen->FDashStyle;
    return Ok;
}

GpStatus GdipSetPenDashOffset(GpPen* pen, REAL offset) {
    if (!pen) return InvalidParameter;
    pen->FDashOffset = offset;
    return Ok;
}

GpStatus GdipGetPenDashOffset(GpPen* pen, REAL* offset) {
    if (!pen || !offset) return InvalidParameter;
    *offset = pen->FDashOffset;
    return Ok;
}

GpStatus GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count) {
    if (!pen || !dash || count <= 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        if (!(dash[i] > 0)) return InvalidParameter; // GDI+ takes only positive lengths
    pen->FDashArray.assign(dash, dash + count);
    pen->FDashStyle = DashStyleCustom;
    return Ok;
}

GpStatus GdipGetPenDashCount(GpPen* pen, INT* count) {
    if (!pen || !count) return InvalidParameter;
    *count = INT(DashPattern(*pen).size());
    return Ok;
}

GpStatus GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) {
    if (!pen || !dash || count <= 0) return InvalidParameter;
    const std::vector<REAL> pattern = DashPattern(*pen);
    if (size_t(count) < pattern.size()) return InsufficientBuffer;
    std::copy(pattern.begin(), pattern.end(), dash);
    return Ok;
}

} // namespace zf
