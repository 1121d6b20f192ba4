/*
 * Stateless float arithmetic on points and rectangles, plus ellipse outlines and conversion to and
 * from text. The small routines are building blocks: shifting goes through vxOffsetRect, clipping
 * through vxIntersectRect, and turning ends in vxRotatePointsRad, whose results vxPointsBounds can
 * enclose. Comparisons are exact, with no tolerance, and inverted rectangles are accepted as they
 * come. Y grows downwards, so Top is normally the smaller value. Parsing cuts tokens off a working
 * copy of the text and falls back to zeros when an Exception is raised.
 */
#include "vector/core/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "vector/core/vx_numbers.h"

namespace zf {

// --- points ---

TvxPoint vxPoint(float x, float y) {
    return {x, y};
}

bool vxPointSame(const TvxPoint& p1, const TvxPoint& p2) {
    return p1.X == p2.X && p1.Y == p2.Y;
}

TPoint vxPointToPoint(const TvxPoint& p) {
    return {static_cast<int>(Round(p.X)), static_cast<int>(Round(p.Y))};
}

TvxPoint vxPointFromPoint(const TPoint& p) {
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}

TvxPoint vxMinPoint(const TvxPoint& p1, const TvxPoint& p2) {
    // Y decides first and is compared exactly, so the slightest difference in Y outweighs any
    // difference in X. Equal points give p1.
    if (p2.Y < p1.Y || (p2.Y == p1.Y && p2.X < p1.X)) return p2;
    return p1;
}

TvxPoint vxScalePoint(const TvxPoint& p, float sx, float sy) {
    return {p.X * sx, p.Y * sy};
}

void vxAddPoint(TvxPoint& p, const TvxPoint& d) {
    p.X += d.X;
    p.Y += d.Y;
}

void vxShiftPoint(TvxPoint& p, float dx, float dy) {
    p.X += dx;
    p.Y += dy;
}

TvxPoint vxShiftPointPoint(const TvxPoint& p, float dx, float dy) {
    return {p.X + dx, p.Y + dy};
}
TvxPoint vxOffsetedPoint(const TvxPoint& p, float dx, float dy) {
    return vxShiftPointPoint(p, dx, dy);
}
TvxPoint vxShiftedPoint(const TvxPoint& p, float dx, float dy) {
    return vxShiftPointPoint(p, dx, dy);
}

// --- rectangles ---

TvxRect vxRect(float l, float t, float r, float b) {
    return {l, t, r, b};
}

TvxRect vxRectFromPoints(const TvxPoint& p1, const TvxPoint& p2) {
    return {p1.X, p1.Y, p2.X, p2.Y};
}

TRect vxRectToRect(const TvxRect& r) {
    // The edges are whole after vxRectRound, so the Trunc and Round below only change the type.
    // (1.7, 2.2, 10.2, 5) becomes (1, 2, 11, 5).
    TvxRect rounded = vxRectRound(r);
    return {static_cast<int>(Trunc(rounded.Left)), static_cast<int>(Trunc(rounded.Top)),
            static_cast<int>(Round(rounded.Right)), static_cast<int>(Round(rounded.Bottom))};
}

TvxRect vxRectFromRect(const TRect& r) {
    return {static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
            static_cast<float>(r.Bottom)};
}

bool vxRectSame(const TvxRect& r1, const TvxRect& r2) {
    return r1.Left == r2.Left && r1.Top == r2.Top && r1.Right == r2.Right && r1.Bottom == r2.Bottom;
}

bool vxRectSameSize(const TvxRect& r1, const TvxRect& r2) {
    // Both sizes come from float subtraction and are compared exactly, so two rectangles meant to
    // be equal can differ in the last bit when they lie at different distances from the origin.
    return vxRectWidth(r1) == vxRectWidth(r2) && vxRectHeight(r1) == vxRectHeight(r2);
}

bool vxRectIsEmpty(const TvxRect& r) {
    return vxRectWidth(r) <= 0 || vxRectHeight(r) <= 0;
}
bool vxIsRectEmpty(const TvxRect& r) {
    return vxRectIsEmpty(r);
}

float vxRectWidth(const TvxRect& r) {
    return r.Right - r.Left;
}
float vxRectHeight(const TvxRect& r) {
    return r.Bottom - r.Top;
}

TvxPoint vxRectCenterPoint(const TvxRect& r) {
    return {r.Left + vxRectWidth(r) / 2, r.Top + vxRectHeight(r) / 2};
}

bool vxPtInRect(const TvxPoint& p, const TvxRect& r) {
    return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}
bool vxPointInRect(const TvxPoint& p, const TvxRect& r) {
    return vxPtInRect(p, r);
}

bool vxRectIntersects(const TvxRect& r1, const TvxRect& r2) {
    return r1.Left <= r2.Right && r1.Right >= r2.Left && r1.Top <= r2.Bottom && r1.Bottom >= r2.Top;
}

bool vxIntersectRect(TvxRect& r, const TvxRect& r1, const TvxRect& r2) {
    // The tests are strict, so a shared edge is no overlap. True does not promise an area: a
    // rectangle with Left = Right = 5 still meets one spanning 0 to 10, and the result then has
    // width 0.
    if (r2.Left < r1.Right && r2.Right > r1.Left && r2.Top < r1.Bottom && r2.Bottom > r1.Top) {
        // Computed into a temporary first: r may alias r1 or r2.
        TvxRect result{std::max(r1.Left, r2.Left), std::max(r1.Top, r2.Top), std::min(r1.Right, r2.Right),
                       std::min(r1.Bottom, r2.Bottom)};
        r = result;
        return true;
    }
    r = TvxRect{};
    return false;
}

bool vxRectOverlaps(const TvxRect& r1, const TvxRect& r2) {
    TvxRect r;
    vxIntersectRect(r, r1, r2);
    // The return value of vxIntersectRect is not needed, since without an overlap r is all zeros
    // and both sizes fail. One positive size is enough, so a zero-width line with some height
    // inside the other rectangle counts as overlapping.
    return vxRectWidth(r) > 0 || vxRectHeight(r) > 0;
}

bool vxRectOverlapsFull(const TvxRect& r1, const TvxRect& r2) {
    return r1.Left >= r2.Left && r1.Right <= r2.Right && r1.Top >= r2.Top && r1.Bottom <= r2.Bottom;
}

bool vxRectInRect(const TvxRect& r1, const TvxRect& r2, bool full) {
    // Strict on all four sides: a rectangle is not inside itself, unlike in vxRectOverlapsFull,
    // where edges may coincide.
    if (full) return r1.Left > r2.Left && r1.Right < r2.Right && r1.Top > r2.Top && r1.Bottom < r2.Bottom;
    auto between = [](float v, float lo, float hi) { return v > lo && v < hi; };
    return between(r1.Left, r2.Left, r2.Right) || between(r1.Right, r2.Left, r2.Right) ||
           between(r1.Top, r2.Top, r2.Bottom) || between(r1.Bottom, r2.Top, r2.Bottom);
}

bool vxIntRectInRect(const TRect& r1, const TvxRect& r2, bool full) {
    return vxRectInRect(vxRectFromRect(r1), r2, full);
}

TvxRect vxUnionRect(const TvxRect& r1, const TvxRect& r2) {
    // A zero rectangle therefore pulls the union to the origin: (0, 0, 0, 0) with (5, 5, 9, 9)
    // gives (0, 0, 9, 9), so callers collecting bounds should start from a real rectangle.
    return {std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
            std::max(r1.Bottom, r2.Bottom)};
}

TvxRect vxAddRect(const TvxRect& r1, const TvxRect& r2) {
    return {r1.Left + r2.Left, r1.Top + r2.Top, r1.Right + r2.Right, r1.Bottom + r2.Bottom};
}

void vxOffsetRect(TvxRect& r, float dx, float dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}
void vxMoveRect(TvxRect& r, float dx, float dy) {
    vxOffsetRect(r, dx, dy);
}

TvxRect vxOffsetedRect(const TvxRect& r, float dx, float dy) {
    TvxRect result = r;
    vxOffsetRect(result, dx, dy);
    return result;
}
TvxRect vxOffsetRectRect(const TvxRect& r, float dx, float dy) {
    return vxOffsetedRect(r, dx, dy);
}
TvxRect vxShiftedRect(const TvxRect& r, float dx, float dy) {
    return vxOffsetedRect(r, dx, dy);
}
TvxRect vxShiftRectRect(const TvxRect& r, float dx, float dy) {
    return vxOffsetedRect(r, dx, dy);
}

void vxMultiplyRect(TvxRect& r, float fx, float fy) {
    r.Left *= fx;
    r.Right *= fx;
    r.Top *= fy;
    r.Bottom *= fy;
}

// Each side moves by the full amount, so the width grows by 2 * dx and the height by 2 * dy.
// Negative amounts shrink, and an amount larger than half the size inverts the rectangle.
void vxInflateRect(TvxRect& r, float dx, float dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}

TvxRect vxInflatedRect(const TvxRect& r, float dx, float dy) {
    TvxRect result = r;
    vxInflateRect(result, dx, dy);
    return result;
}

// Scales the coordinates themselves, so the rectangle also moves away from or towards the origin;
// vxScaledRect keeps the centre in place instead.
void vxScaleRect(TvxRect& r, double f) {
    r.Left = static_cast<float>(r.Left * f);
    r.Top = static_cast<float>(r.Top * f);
    r.Right = static_cast<float>(r.Right * f);
    r.Bottom = static_cast<float>(r.Bottom * f);
}

TvxRect vxScaledRect(const TvxRect& r, double f) {
    TvxPoint c = vxRectCenterPoint(r);
    double hw = vxRectWidth(r) * f / 2;
    double hh = vxRectHeight(r) * f / 2;
    return {static_cast<float>(c.X - hw), static_cast<float>(c.Y - hh), static_cast<float>(c.X + hw),
            static_cast<float>(c.Y + hh)};
}

TvxRect vxRectConstrain(const TvxRect& r, const TvxRect& bounds) {
    // Edges are clamped one by one rather than by moving r as a whole, so its size can change.
    return {vxClampSingle(r.Left, bounds.Left, bounds.Right), vxClampSingle(r.Top, bounds.Top, bounds.Bottom),
            vxClampSingle(r.Right, bounds.Left, bounds.Right),
            vxClampSingle(r.Bottom, bounds.Top, bounds.Bottom)};
}

TvxRect vxRectRound(const TvxRect& r) {
    auto up = [](float v) {
        double x = v;
        // Adding a half lifts even a small fraction past the rounding midpoint: 10.2 becomes 10.7
        // and rounds to 11, while 10.7 becomes 11.2 and also rounds to 11. Whole values skip the
        // step and stay as they are.
        if (Frac(x) > 0) x += 0.5;
        return static_cast<float>(Round(x));
    };
    return {static_cast<float>(Trunc(r.Left)), static_cast<float>(Trunc(r.Top)), up(r.Right), up(r.Bottom)};
}

TvxRect vxTruncRect(const TvxRect& r, bool round) {
    // One rule serves all four edges here, whereas vxRectRound treats Left and Top differently
    // from Right and Bottom.
    auto cut = [round](float v) { return static_cast<float>(round ? Round(v) : Trunc(v)); };
    return {cut(r.Left), cut(r.Top), cut(r.Right), cut(r.Bottom)};
}

TvxRect vxCenteredRect(const TvxRect& r, const TvxRect& bounds) {
    TvxPoint c = vxRectCenterPoint(bounds);
    float w = vxRectWidth(r);
    float h = vxRectHeight(r);
    return {c.X - w / 2, c.Y - h / 2, c.X - w / 2 + w, c.Y - h / 2 + h};
}

TvxRect vxRectCenter(TvxRect& r, const TvxRect& bounds) {
    // Moving r to the origin first is what lets the next two shifts be plain offsets: half the
    // spare room, then the corner of bounds. For (10, 10, 14, 14) in (100, 100, 110, 110) the
    // steps give (0, 0, 4, 4), (3, 3, 7, 7) and (103, 103, 107, 107). The caller's r is changed as
    // well as returned.
    vxOffsetRect(r, -r.Left, -r.Top);
    vxOffsetRect(r, (vxRectWidth(bounds) - vxRectWidth(r)) / 2, (vxRectHeight(bounds) - vxRectHeight(r)) / 2);
    vxOffsetRect(r, bounds.Left, bounds.Top);
    return r;
}

float vxFitRect(TvxRect& r, const TvxRect& bounds) {
    float bw = vxRectWidth(bounds);
    float bh = vxRectHeight(bounds);
    // Bounds without an area would make the divisions below meaningless; r is then left where it
    // is, not even centred.
    if (bw * bh == 0) return 1;
    // The tighter axis decides, which keeps the proportions. A 200 by 50 rectangle in 100 by 100
    // has ratios 2 and 0.5, so it is divided by 2 to 100 by 25. Below 1 the size stays and r is
    // only centred.
    float ratio = std::max(vxRectWidth(r) / bw, vxRectHeight(r) / bh);
    if (ratio >= 1)
        r = {0, 0, vxRectWidth(r) / ratio, vxRectHeight(r) / ratio};
    else
        r = {0, 0, vxRectWidth(r), vxRectHeight(r)};
    vxRectCenter(r, bounds);
    return ratio;
}

bool vxFitRectInRect(const TvxRect& r, const TvxRect& bounds, TvxRect& fitted) {
    float w = vxRectWidth(r) == 0 ? 1e-6f : vxRectWidth(r);
    float h = vxRectHeight(r) == 0 ? 1e-6f : vxRectHeight(r);
    float scale = std::min(vxRectWidth(bounds) / w, vxRectHeight(bounds) / h);
    TvxRect sized{0, 0, vxRectWidth(r) * scale, vxRectHeight(r) * scale};
    fitted = vxCenteredRect(sized, bounds);
    // Clipping trims any overhang left by float rounding. Bounds without a width or height fail
    // the strict overlap test, so fitted becomes zeros and the result is false. Passing fitted as
    // both input and output relies on vxIntersectRect allowing aliases.
    return vxIntersectRect(fitted, fitted, bounds);
}

TvxRect vxNormalizeRect2(const TvxRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// --- point arrays and rotation ---

void vxPointsBounds(std::span<const TvxPoint> points, TvxRect& bounds) {
    // Starting inverted lets the first point within plus or minus 61440 replace all four edges, so
    // no special case for it is needed.
    bounds = {61440, 61440, -61440, -61440};
    for (const TvxPoint& p : points) {
        bounds.Left = std::min(bounds.Left, p.X);
        bounds.Top = std::min(bounds.Top, p.Y);
        bounds.Right = std::max(bounds.Right, p.X);
        bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
}

// The angle is in radians. As Y grows downwards, a positive angle turns clockwise on screen: (1,
// 0) about the origin by a quarter turn lands on (0, 1).
void vxRotatePointsRad(std::span<TvxPoint> points, const TvxPoint& centre, float angle) {
    double c = std::cos(angle);
    double s = std::sin(angle);
    for (TvxPoint& p : points) {
        // Both differences are saved before p is overwritten, because each new coordinate needs
        // both old ones.
        double dx = p.X - centre.X;
        double dy = p.Y - centre.Y;
        p = {static_cast<float>(centre.X + (c * dx - s * dy)),
             static_cast<float>(centre.Y + (s * dx + c * dy))};
    }
}

void vxRotatePoints(std::span<TvxPoint> points, const TvxPoint& centre, float angle) {
    vxRotatePointsRad(points, centre, static_cast<float>(angle * std::numbers::pi / 180));
}

TvxPoint vxRotatePoint(const TvxPoint& p, const TvxPoint& centre, float angle) {
    TvxPoint result = p;
    vxRotatePoints(std::span(&result, 1), centre, angle);
    return result;
}

bool vxPtInRotatedRect(const TvxPoint& p, const TvxRect& r, const TvxPoint& centre, float angle) {
    // Turning the point back by the same angle is equivalent to turning the rectangle, and leaves
    // a plain inclusive edge test.
    return vxPtInRect(vxRotatePoint(p, centre, -angle), r);
}

void vxRotateRectOverPoint(const TvxRect& r, const TvxPoint& centre, float angle, TvxPolygon& polygon,
                           TvxRect& bounds) {
    // Set before the early return, so whole turns such as 0 or 720 degrees give exactly r with no
    // rounding from sine and cosine. The size of polygon is checked only after that, so a wrong
    // size raises nothing for such angles.
    bounds = r;
    if (Frac(angle / 360.0) == 0) return;
    if (polygon.size() != 4)
        throw Exception(
            "Invalid number of points for vxRotateRect. Make sure that APolygon has a length of 4 "
            "elements");
    // The corners go round the outline from top left through top right, bottom right and bottom
    // left; another order could make the polygon cross itself.
    polygon = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    vxRotatePointsRad(polygon, centre, static_cast<float>(angle * std::numbers::pi / 180));
    vxPointsBounds(polygon, bounds);
}

void vxRotateRectOverPointSimple(const TvxRect& r, const TvxPoint& centre, TvxRect& bounds, float angle) {
    // Scratch corners that are thrown away; the length of 4 is what vxRotateRectOverPoint demands.
    TvxPolygon corners(4);
    vxRotateRectOverPoint(r, centre, angle, corners, bounds);
}

void vxRotatedRectBoundsOverPoint(const TvxRect& r, const TvxPoint& centre, TvxRect& bounds, float angle) {
    vxRotateRectOverPointSimple(r, centre, bounds, angle);
}

void vxRotateRectOverCenter(const TvxRect& r, TvxPolygon& polygon, TvxRect& bounds, float angle) {
    vxRotateRectOverPoint(r, vxRectCenterPoint(r), angle, polygon, bounds);
}

void vxRotatedRectBounds(const TvxRect& r, TvxRect& bounds, float angle) {
    TvxPolygon corners(4);
    vxRotateRectOverCenter(r, corners, bounds, angle);
}

// --- ellipse outline ---

void vxEllipseRowWidths(const TvxPoint& radii, std::span<int> widths) {
    std::fill(widths.begin(), widths.end(), 0);
    // Samples a quarter of the ellipse at whole degrees. When several land on one row the last,
    // and so the narrowest, wins: with both radii 10, degrees 59 to 71 hit row 9, which keeps the
    // 3 from 71 degrees.
    for (int i = 0; i <= 90; ++i) {
        double a = i * std::numbers::pi / 180;
        int x = static_cast<int>(Round(std::cos(a) * radii.X));
        size_t y = static_cast<size_t>(std::abs(Round(std::sin(a) * radii.Y)));
        // Rows beyond the array (radii that do not match its size) are left out rather than written past it.
        if (y < widths.size()) widths[y] = std::abs(x);
    }
    // Tall ellipses skip rows: with radii.Y = 200, degree 0 gives row 0 and degree 1 gives row 3,
    // so rows 1 and 2 copy row 3. Searching only later rows means copying sampled widths, not
    // filled ones. The bound i + 1 leaves the last row alone and also copes with an empty span,
    // where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        if (widths[i] != 0) continue;
        for (size_t j = i + 1; j < widths.size(); ++j)
            if (widths[j] > 0) {
                widths[i] = widths[j];
                break;
            }
    }
}

void vxEllipsePolygon(const TvxPoint& centre, const TvxPoint& radii, std::span<TvxPoint> points) {
    // Stays in 64 bits until the length check has passed; only then is it narrowed to int.
    const int64_t n64 = Round(radii.Y);
    // A buffer too short for the outline gets nothing (nor do the row widths get allocated).
    if (n64 < 0 || 4 * (n64 + 1) > int64_t(points.size())) return;
    const int n = static_cast<int>(n64);
    std::vector<int> widths(n + 1);
    vxEllipseRowWidths(radii, widths);
    size_t at = 0;
    auto put = [&](int w, int k) {
        points[at++] = {centre.X + static_cast<float>(w), centre.Y + static_cast<float>(k)};
    };
    // The four runs follow the outline without crossing: from the right end down to the bottom, up
    // to the left end, on to the top and back to the right. Each run writes n + 1 points, so the
    // rows where runs join appear twice; n = 2 gives 12 points.
    for (int k = 0; k <= n; ++k)
        put(widths[k], k);
    for (int k = n; k >= 0; --k)
        put(-widths[k], k);
    for (int k = 0; k <= n; ++k)
        put(-widths[k], -k);
    for (int k = n; k >= 0; --k)
        put(widths[k], -k);
}

// --- text ---

namespace {

// Cuts one token off the front of s: a character of separators ends it and is used up; token and rest are
// trimmed.
std::string GetToken(std::string& s, std::string_view separators) {
    // Without a separator the whole text becomes the token and s ends up empty; further calls then
    // return empty tokens.
    std::string token;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        if (separators.find(s[i]) != std::string_view::npos) {
            ++i;
            break;
        }
        token += s[i];
    }
    s = Trim(std::string_view(s).substr(i));
    return Trim(token);
}

constexpr std::string_view kSeparators = ",()";

} // namespace

std::string vxPointToString(const TvxPoint& p, int digits) {
    return "(" + vxFloatToStr(p.X, digits) + "," + vxFloatToStr(p.Y, digits) + ")";
}

std::string vxRectToString(const TvxRect& r, int digits) {
    return "(" + vxFloatToStr(r.Left, digits) + "," + vxFloatToStr(r.Top, digits) + "," +
           vxFloatToStr(r.Right, digits) + "," + vxFloatToStr(r.Bottom, digits) + ")";
}

std::string vxRectSizeToString(const TvxRect& r, int digits) {
    return "(" + vxFloatToStr(vxRectWidth(r), digits) + "," + vxFloatToStr(vxRectHeight(r), digits) + ")";
}

TvxPoint vxStringToPoint(const std::string& text) {
    try {
        std::string s = text;
        // Uses up the opening parenthesis: "(3,4)" gives an empty token and leaves "3,4)", from
        // which "3" and "4" follow. The parenthesis is required, because without it the first
        // number would be dropped here.
        GetToken(s, kSeparators);
        float x = vxStrToFloat(GetToken(s, kSeparators));
        float y = vxStrToFloat(GetToken(s, kSeparators));
        return {x, y};
    } catch (const Exception&) {
        // One number that raises discards the whole point, so a good x is never returned beside a
        // failed y.
        return {};
    }
}

TvxRect vxStringToRect(const std::string& text) {
    try {
        std::string s = text;
        // Drops the empty token before the opening parenthesis, as in vxStringToPoint; the four
        // numbers must then be read in the order left, top, right, bottom.
        GetToken(s, kSeparators);
        TvxRect r;
        r.Left = vxStrToFloat(GetToken(s, kSeparators));
        r.Top = vxStrToFloat(GetToken(s, kSeparators));
        r.Right = vxStrToFloat(GetToken(s, kSeparators));
        r.Bottom = vxStrToFloat(GetToken(s, kSeparators));
        return r;
    } catch (const Exception&) {
        return {};
    }
}

int vxRectsOutside(const TvxRect& R, const TvxRect& Hole, TvxRect (&Parts)[4]) {
    // Only pixels wholly inside R: a fractional edge of R leaves its edge pixels to the parts.
    const TvxRect inner{std::ceil(R.Left), std::ceil(R.Top), std::floor(R.Right), std::floor(R.Bottom)};
    // The hole is rounded inwards, so pixels it covers only partly stay in the parts: (2.5, 2.5,
    // 7.5, 7.5) becomes (3, 3, 7, 7).
    TvxRect h{std::ceil(Hole.Left), std::ceil(Hole.Top), std::floor(Hole.Right), std::floor(Hole.Bottom)};
    if (!vxIntersectRect(h, h, inner)) {
        Parts[0] = R;
        return 1;
    }
    // The strips above and below take the full width and the side strips only the rows of the
    // hole, so with R = (0, 0, 10, 10) and h = (3, 3, 7, 7) nothing is covered twice: (0, 0, 10,
    // 3), (0, 7, 10, 10), (0, 3, 3, 7) and (7, 3, 10, 7).
    const TvxRect candidates[4] = {{R.Left, R.Top, R.Right, h.Top},
                                   {R.Left, h.Bottom, R.Right, R.Bottom},
                                   {R.Left, h.Top, h.Left, h.Bottom},
                                   {h.Right, h.Top, R.Right, h.Bottom}};
    int n = 0;
    // Strips without an area are skipped and the rest packed to the front. Only the first n
    // entries of Parts are written, and n is 0 when the hole covers an R with whole edges.
    for (const TvxRect& c : candidates)
        if (c.Right > c.Left && c.Bottom > c.Top) Parts[n++] = c;
    return n;
}

} // namespace zf
