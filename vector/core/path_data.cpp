/*
 * Builds, transforms and streams a vector path held as a flat list of records, each a kind and a
 * point. The drawing commands append to that list and take their relative origin from its last
 * record, while the start of the current figure is remembered for closing it. Ellipses, rounded
 * corners and arcs are all reduced to lines and cubic curves. A path can also stand for a shared
 * resource, which is reached through hooks installed by other code and looked up by name when
 * first needed.
 */
#include "vector/core/path_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "rtl/streams.h"
#include "vector/core/matrix.h"
#include "vector/core/vx_numbers.h"

namespace zf {

namespace {

TvxPathResourceHooks& ResourceHooks() {
    // One set of hooks serves all paths. It is created on first use, so installing hooks does not
    // depend on the order of static initialisation.
    static TvxPathResourceHooks hooks;
    return hooks;
}

TvxPoint Add(TvxPoint a, TvxPoint b) { return {a.X + b.X, a.Y + b.Y}; }

TvxMatrix TranslationMatrix(float dx, float dy) {
    // Only the translation row is set; the other entries keep the defaults of TvxMatrix.
    TvxMatrix m;
    m.m31 = dx;
    m.m32 = dy;
    return m;
}

// Division as the floating-point unit reports it: x/0 is a division by zero, 0/0 an invalid operation.
double Divide(double a, double b) {
    // A plain double division would quietly yield infinity or NaN, which would then end up in path
    // points. A NaN numerator over zero counts as invalid too.
    if (b == 0) {
        if (a == 0 || std::isnan(a)) throw EInvalidOp("Invalid floating point operation");
        throw EZeroDivide("Floating point division by zero");
    }
    return a / b;
}

} // namespace

// Replaces the whole set. Each hook is tested before it is called, so one left empty just skips
// its step.
void SetPathResourceHooks(TvxPathResourceHooks hooks) { ResourceHooks() = std::move(hooks); }

ZF_PUBLISHED(TvxPathData) {
    // The text form is not stored because the points are streamed in binary by DefineProperties.
    c.Property("Data", &TvxPathData::Data, &TvxPathData::SetData).Stored(false);
    c.Property("ResourceName", &TvxPathData::ResourceName, &TvxPathData::SetResourceName);
}

// --- life and state -------------------------------------------------------------------------------

TvxPathData::~TvxPathData() {
    // The resource is not owned: the path only withdraws its registration, so that no free notice
    // reaches a destroyed object.
    if (FResource) {
        if (ResourceHooks().RemoveFreeNotify) ResourceHooks().RemoveFreeNotify(FResource, this);
        FResource = nullptr;
    }
}

void TvxPathData::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TvxPathData*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    // Asking for the resource path can make the source look up and link its resource, so an Assign
    // may change the source as well.
    if (src->ResourcePath()) {
        SetResource(src->Resource());
        // Must follow SetResource, which sets or clears the name itself; this puts the source's
        // own name in place. OnChanged can therefore run more than once in this branch.
        SetResourceName(src->ResourceName());
        Change();
        return;
    }
    FPoints = src->FPoints;
    Change();
}

void TvxPathData::Change() {
    if (FOnChanged) FOnChanged(this);
}

// After ClosePath this is the start of the closed figure, since the close record carries that
// point; relative commands then continue from there.
TvxPoint TvxPathData::LastPoint() const { return FPoints.empty() ? TvxPoint{} : FPoints.back().Point; }

TvxRect TvxPathData::GetBounds() const {
    if (FPoints.empty()) return {};
    TvxRect r{65535, 65535, -65535, -65535};
    for (const TvxPathPoint& p : FPoints) {
        // Close records only repeat a start point. Curve control points do count, so the box can
        // be larger than the drawn curve.
        if (p.Kind == vxPathPointClose) continue;
        if (p.Point.X < r.Left) r.Left = p.Point.X;
        if (p.Point.X > r.Right) r.Right = p.Point.X;
        if (p.Point.Y < r.Top) r.Top = p.Point.Y;
        if (p.Point.Y > r.Bottom) r.Bottom = p.Point.Y;
    }
    // A flat path gets a small extent: a horizontal line at Y 5 reports Bottom 5.001, which keeps
    // its height from being zero.
    if (r.Right - r.Left == 0) r.Right = r.Left + 0.001f;
    if (r.Bottom - r.Top == 0) r.Bottom = r.Top + 0.001f;
    return r;
}

void TvxPathData::Clear() {
    FPoints.clear();
    Change();
}

// --- building -------------------------------------------------------------------------------------

void TvxPathData::MoveTo(TvxPoint p) {
    Append(vxPathPointMoveTo, p);
    // ClosePath uses this point, so each new figure must record its own start.
    FStartPoint = p;
}

void TvxPathData::MoveToRel(TvxPoint p) {
    // Worked out once before appending, because the append changes what LastPoint returns.
    const TvxPoint target = Add(LastPoint(), p);
    Append(vxPathPointMoveTo, target);
    FStartPoint = target;
}

void TvxPathData::LineTo(TvxPoint p) { Append(vxPathPointLineTo, p); }
void TvxPathData::LineToRel(TvxPoint p) { Append(vxPathPointLineTo, Add(LastPoint(), p)); }
void TvxPathData::HLineTo(float x) { Append(vxPathPointLineTo, {x, LastPoint().Y}); }
void TvxPathData::HLineToRel(float dx) { Append(vxPathPointLineTo, {LastPoint().X + dx, LastPoint().Y}); }
void TvxPathData::VLineTo(float y) { Append(vxPathPointLineTo, {LastPoint().X, y}); }
void TvxPathData::VLineToRel(float dy) { Append(vxPathPointLineTo, {LastPoint().X, LastPoint().Y + dy}); }

// Three records in a row form one cubic curve: two control points, then the end, which becomes the
// new last point.
void TvxPathData::CurveTo(TvxPoint c1, TvxPoint c2, TvxPoint e) {
    Append(vxPathPointCurveTo, c1);
    Append(vxPathPointCurveTo, c2);
    Append(vxPathPointCurveTo, e);
}

void TvxPathData::CurveToRel(TvxPoint c1, TvxPoint c2, TvxPoint e) {
    // All three offsets count from the point before the curve, not from each other, so it is read
    // before CurveTo appends.
    const TvxPoint l = LastPoint();
    CurveTo(Add(l, c1), Add(l, c2), Add(l, e));
}

TvxPoint TvxPathData::SmoothFirstControl(TvxPoint given) const {
    if (FPoints.size() < 3) return given;
    const TvxPoint l = FPoints.back().Point;
    const TvxPoint p = FPoints[FPoints.size() - 2].Point;
    // Mirrors the record before the last through the last one, so the joint is smooth: after a
    // curve ending at (10, 0) with second control (8, 3) the result is (12, -3).
    return {l.X + (l.X - p.X), l.Y + (l.Y - p.Y)};
}

// With fewer than three records there is nothing to mirror, and c2 serves as both control points.
void TvxPathData::SmoothCurveTo(TvxPoint c2, TvxPoint e) { CurveTo(SmoothFirstControl(c2), c2, e); }

void TvxPathData::SmoothCurveToRel(TvxPoint c2, TvxPoint e) {
    const TvxPoint l = LastPoint();
    // The fallback must be made absolute here, as SmoothFirstControl returns it unchanged.
    CurveTo(SmoothFirstControl(Add(l, c2)), Add(l, c2), Add(l, e));
}

void TvxPathData::ClosePath() { Append(vxPathPointClose, FStartPoint); }

void TvxPathData::AddEllipse(const TvxRect& r) {
    const float cx = (r.Left + r.Right) / 2;
    const float cy = (r.Top + r.Bottom) / 2;
    // Distance of the control points from the axis ends, which makes each quarter curve nearly
    // elliptical: a width of 200 gives about 55.2.
    const float kx = (r.Right - r.Left) / 2 * 0.5522847498f;
    const float ky = (r.Bottom - r.Top) / 2 * 0.5522847498f;
    // Starts at the left middle and runs over the top, right and bottom back to the same point. No
    // close record is added.
    MoveTo({r.Left, cy});
    CurveTo({r.Left, cy - ky}, {cx - kx, r.Top}, {cx, r.Top});
    CurveTo({cx + kx, r.Top}, {r.Right, cy - ky}, {r.Right, cy});
    CurveTo({r.Right, cy + ky}, {cx + kx, r.Bottom}, {cx, r.Bottom});
    CurveTo({cx - kx, r.Bottom}, {r.Left, cy + ky}, {r.Left, cy});
}

void TvxPathData::AddRectangle(const TvxRect& r, float xRadius, float yRadius, TvxCorners corners,
                               TvxCornerType cornerType) {
    const float l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    float x = xRadius;
    float y = yRadius;
    // Opposite corners may meet but not overlap: a width of 100 with xRadius 60 gives x = 50, and
    // the straight part between them shrinks to nothing.
    if ((rt - l) - 2 * x < 0) x = (rt - l) / 2;
    if ((b - t) - 2 * y < 0) y = (b - t) / 2;
    // Round corners put their control points halfway to the sharp corner, so x = 20 places one 10
    // away from it.
    const float hx = x / 2, hy = y / 2;

    // Each corner: the curve or lines of its shape, given as the three points of the round, bevel, inner
    // round and inner line variants.
    auto corner = [&](TvxCorner which, TvxPoint sharp, TvxPoint round1, TvxPoint round2, TvxPoint inner1,
                      TvxPoint inner2, TvxPoint line1, TvxPoint line2, TvxPoint end) {
        // A corner outside the set is drawn square, yet still finishes at the same end point, so
        // the edge that follows fits either way.
        if (!corners.Contains(which)) {
            LineTo(sharp);
            LineTo(end);
            return;
        }
        switch (cornerType) {
        case vxCornerRound: CurveTo(round1, round2, end); break;
        case vxCornerBevel: LineTo(end); break;
        case vxCornerInnerRound: CurveTo(inner1, inner2, end); break;
        case vxCornerInnerLine:
            LineTo(line1);
            LineTo(line2);
            LineTo(end);
            break;
        }
    };

    // The outline begins below the top left corner and ends above the bottom left one; ClosePath
    // supplies the left edge.
    MoveTo({l, t + y});
    corner(vxCornerTopLeft, {l, t}, {l, t + hy}, {l + hx, t}, {l + hx, t + y}, {l + x, t + hy}, {l + hx, t + y},
           {l + x, t + hy}, {l + x, t});
    LineTo({rt - x, t});
    corner(vxCornerTopRight, {rt, t}, {rt - hx, t}, {rt, t + hy}, {rt - x, t + hy}, {rt - hx, t + y},
           {rt - x, t + hy}, {rt - hx, t + y}, {rt, t + y});
    LineTo({rt, b - y});
    corner(vxCornerBottomRight, {rt, b}, {rt, b - hy}, {rt - hx, b}, {rt - hx, b - y}, {rt - x, b - hy},
           {rt - hx, b - y}, {rt - x, b - hy}, {rt - x, b});
    LineTo({l + x, b});
    corner(vxCornerBottomLeft, {l, b}, {l + hx, b}, {l, b - hy}, {l + x, b - hy}, {l + hx, b - y},
           {l + x, b - hy}, {l + hx, b - y}, {l, b - y});
    ClosePath();
}

// --- arcs -----------------------------------------------------------------------------------------

void TvxPathData::AddArcSegment(bool first, TvxPoint c, TvxPoint r, double a, double e) {
    // The curve is built on the unit circle, symmetric about the X axis from -h to h, then turned
    // by h + a, scaled by r and moved to c. The sweep e must not be zero because sA is a divisor;
    // AddArcPieces returns early for a vanishing sweep.
    const double h = e / 2;
    const double sA = std::sin(h), cA = std::cos(h);
    const double k = (1 - cA) * 4 / 3;
    const double q = sA - cA * k / sA;
    const double sB = std::sin(h + a), cB = std::cos(h + a);
    auto map = [&](double x, double y) {
        return TvxPoint{static_cast<float>(c.X + r.X * (x * cB - y * sB)),
                        static_cast<float>(c.Y + r.Y * (x * sB + y * cB))};
    };
    // Only the first piece of AddArc places the start point, as a new figure on an empty path or
    // joined by a line otherwise. Later pieces continue from the previous end.
    if (first) {
        const TvxPoint start = map(cA, -sA);
        if (FPoints.empty())
            MoveTo(start);
        else
            LineTo(start);
    }
    CurveTo(map(cA + k, -q), map(cA + k, q), map(cA, sA));
}

void TvxPathData::AddArcPieces(bool first, TvxPoint center, TvxPoint radius, float startAngle,
                               float sweepAngle) {
    constexpr float pi = 3.1415927f;
    constexpr float halfPi = pi / 2;
    float s = vxDegToRad(startAngle);
    float d = vxDegToRad(sweepAngle);
    // Removes whole turns and keeps the sign, so 450 degrees becomes 90.
    s = s - 2 * pi * static_cast<float>(Trunc(s / (2 * pi)));
    if (d > 2 * pi) d = 2 * pi;
    if (d < -2 * pi) d = -2 * pi;
    // Such an arc adds nothing, not even its start point.
    if (std::fabs(d) < 1e-10f) return;

    float total = 0;
    bool done = false;
    while (!done) {
        float piece;
        if (d >= 0) {
            piece = halfPi;
            total += halfPi;
            // A remainder of up to 0.01 radians is merged into this piece instead of leaving a
            // sliver. A sweep of 200 degrees gives pieces of 90, 90 and 20.
            if (total >= d - 0.01f) {
                piece = d - (total - halfPi);
                done = true;
            }
        } else {
            piece = -halfPi;
            total -= halfPi;
            if (total <= d + 0.01f) {
                // The total already includes this quarter, so it is taken back to find what is
                // left; d and piece are negative here.
                piece = d - (total + halfPi);
                done = true;
            }
        }
        AddArcSegment(first, center, radius, s, piece);
        s += piece;
        first = false;
    }
}

void TvxPathData::AddArc(TvxPoint center, TvxPoint radius, float startAngle, float sweepAngle) {
    AddArcPieces(true, center, radius, startAngle, sweepAngle);
}

void TvxPathData::AppendArc(TvxPoint center, TvxPoint radius, float startAngle, float sweepAngle) {
    // Adds no start point, so the path must already stand where the arc begins.
    AddArcPieces(false, center, radius, startAngle, sweepAngle);
}

// Turns the endpoint form of an SVG arc into centre, start angle and sweep. The path must already
// stand at p1, which is not added. A zero radius, or p1 equal to p2, makes Divide throw before any
// point is appended.
void TvxPathData::AddArcSvg(TvxPoint p1, TvxPoint radius, float angle, bool largeArc, bool sweep, TvxPoint p2) {
    constexpr double pi = 3.14159265358979323846;
    double rx = std::fabs(radius.X);
    double ry = std::fabs(radius.Y);
    const float phi = vxDegToRad(angle);
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (p1.X - p2.X) / 2.0, dy = (p1.Y - p2.Y) / 2.0;

    // Half the chord, turned back by phi so that the ellipse axes line up with X and Y.
    const double x1 = dx * cosPhi + dy * sinPhi;
    const double y1 = -dx * sinPhi + dy * cosPhi;

    // Above 1 the radii are too short to span the chord, and both grow by the same factor: radii
    // of 5 for points 20 apart give lambda 4 and become 10.
    const double lambda = Divide(x1 * x1, rx * rx) + Divide(y1 * y1, ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }

    // Two ellipses pass through both points; the flags choose between their centres.
    const double sign = largeArc == sweep ? -1 : 1;
    const double q = Divide(rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1,
                            rx * rx * y1 * y1 + ry * ry * x1 * x1);
    // Rounding can push q slightly below zero when the radii only just reach; the centre then
    // falls on the chord's midpoint.
    const double coef = q < 0 ? 0 : sign * std::sqrt(q);

    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const double cx = cx1 * cosPhi - cy1 * sinPhi + (p1.X + p2.X) / 2.0;
    const double cy = cx1 * sinPhi + cy1 * cosPhi + (p1.Y + p2.Y) / 2.0;

    // Directions from the centre to the start and the end, scaled to the unit circle; their angles
    // give the start and the sweep.
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    auto clampedAcos = [](double v) { return std::acos(std::clamp(v, -1.0, 1.0)); };
    double theta1 = clampedAcos(Divide(ux, std::hypot(ux, uy)));
    if (uy < 0) theta1 = -theta1;
    double delta = clampedAcos(Divide(ux * vx + uy * vy, std::hypot(ux, uy) * std::hypot(vx, vy)));
    if (ux * vy - uy * vx < 0) delta = -delta;
    // acos yields the shorter way round, so a sweep against the requested direction is replaced by
    // its complement: 90 degrees becomes -270.
    if (!sweep && delta > 0) delta -= 2 * pi;
    if (sweep && delta < 0) delta += 2 * pi;

    // Marks where the new points begin. The arc is made around the origin without tilt, and only
    // these points are then rotated by phi and moved to the centre, in that order.
    const size_t k = FPoints.size();
    AppendArc({0, 0}, {static_cast<float>(rx), static_cast<float>(ry)}, vxRadToDeg(static_cast<float>(theta1)),
              vxRadToDeg(static_cast<float>(delta)));
    const TvxMatrix m = vxMatrixMultiply(vxCreateRotationMatrix(phi),
                                         TranslationMatrix(static_cast<float>(cx), static_cast<float>(cy)));
    for (size_t i = k; i < FPoints.size(); ++i)
        FPoints[i].Point = vxPointFromVector(vxVectorTransform(vxVectorFromPoint(FPoints[i].Point), m));
}

// --- transforms -----------------------------------------------------------------------------------

template <class F>
void TvxPathData::ForEachDrawnPoint(F f) {
    // Control points are included; close records keep their stored point.
    for (TvxPathPoint& p : FPoints)
        if (p.Kind != vxPathPointClose) f(p.Point);
}

// Scale, Offset, ApplyMatrix and Rotate do not report a change, unlike the two flips; the caller
// does so when needed.
void TvxPathData::Scale(float sx, float sy) {
    ForEachDrawnPoint([&](TvxPoint& p) {
        p.X *= sx;
        p.Y *= sy;
    });
}

void TvxPathData::Offset(float dx, float dy) {
    ForEachDrawnPoint([&](TvxPoint& p) {
        p.X += dx;
        p.Y += dy;
    });
}

void TvxPathData::ApplyMatrix(const TvxMatrix& m) {
    ForEachDrawnPoint([&](TvxPoint& p) { p = vxPointFromVector(vxVectorTransform(vxVectorFromPoint(p), m)); });
}

void TvxPathData::Rotate(float angle) {
    if (angle == 0) return;
    const TvxRect b = GetBounds();
    const float w = b.Right - b.Left, h = b.Bottom - b.Top;
    // The pivot is (w / 2, h / 2), which is the middle of the bounds when they start at (0, 0): a
    // 40 by 20 path there turns about (20, 10).
    TvxMatrix m = TranslationMatrix(-w / 2, -h / 2);
    m = vxMatrixMultiply(m, vxCreateRotationMatrix(vxDegToRad(vxNormalizeAngle(angle))));
    m = vxMatrixMultiply(m, TranslationMatrix(w / 2, h / 2));
    ApplyMatrix(m);
}

void TvxPathData::FlipHorizontal() {
    // Mirrors about X = 0, not the path's own centre, so a path from 0 to 10 ends up from -10 to
    // 0.
    ForEachDrawnPoint([](TvxPoint& p) { p.X = -p.X; });
    Change();
}

void TvxPathData::FlipVertical() {
    ForEachDrawnPoint([](TvxPoint& p) { p.Y = -p.Y; });
    Change();
}

// --- binary form ----------------------------------------------------------------------------------

void TvxPathData::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "Path", [this](TStream* stream) { ReadPath(stream); }, [this](TStream* stream) { WritePath(stream); },
        !FPoints.empty());
}

void TvxPathData::WritePath(TStream* stream) const {
    const int32_t count = static_cast<int32_t>(FPoints.size());
    stream->WriteBuffer(&count, sizeof count);
    // The records are written as they lie in memory, so a change to the layout of TvxPathPoint
    // changes the stored format.
    if (count > 0) stream->WriteBuffer(FPoints.data(), static_cast<int64_t>(count) * sizeof(TvxPathPoint));
}

void TvxPathData::ReadPath(TStream* stream) {
    int32_t count = 0;
    stream->ReadBuffer(&count, sizeof count);
    const int64_t remaining = stream->Size() - stream->Position();
    auto badCount = [&] {
        throw EReadError("Path data announces " + std::to_string(count) + " points but holds " +
                         std::to_string(remaining < 0 ? 0 : remaining) + " bytes");
    };
    if (count < 0) badCount();
    // Filled separately, so a failed read leaves the present points untouched.
    std::vector<TvxPathPoint> points;
    // The form is told by bytes per point: 10 points in 90 bytes are the older one, in 120 bytes
    // the current one.
    if (count > 0 && remaining / count == 9) {
        // The older form: a one-byte kind, then X and Y.
        points.resize(static_cast<size_t>(count));
        for (TvxPathPoint& p : points) {
            uint8_t record[9];
            stream->ReadBuffer(record, sizeof record);
            p.Kind = static_cast<TvxPathPointKind>(record[0]);
            // The floats sit at unaligned offsets 1 and 5, so they are copied bytewise.
            std::memcpy(&p.Point.X, record + 1, 4);
            std::memcpy(&p.Point.Y, record + 5, 4);
        }
    } else {
        // Tested before resizing, so a wrong count cannot cause a huge allocation; the 64-bit
        // product cannot overflow.
        if (static_cast<int64_t>(count) * 12 > remaining) badCount();
        points.resize(static_cast<size_t>(count));
        if (count > 0) stream->ReadBuffer(points.data(), static_cast<int64_t>(count) * sizeof(TvxPathPoint));
    }
    FPoints = std::move(points);
}

// --- resource link --------------------------------------------------------------------------------

void TvxPathData::SetResource(TvxPathObject* value) {
    // Keeps the same resource from being registered twice.
    if (value == FResource) return;
    const TvxPathResourceHooks& hooks = ResourceHooks();
    if (FResource && hooks.RemoveFreeNotify) hooks.RemoveFreeNotify(FResource, this);
    FResource = value;
    if (FResource) {
        // The name follows the resource, and clearing the resource clears it too.
        if (hooks.ResourceName) FResourceName = hooks.ResourceName(FResource);
        if (hooks.AddFreeNotify) hooks.AddFreeNotify(FResource, this);
    } else {
        FResourceName.clear();
    }
    Change();
}

void TvxPathData::SetResourceName(const std::string& value) {
    if (value == FResourceName) return;
    // Only the name is stored; the lookup waits for ResourcePath.
    FResourceName = value;
    Change();
}

TvxPathData* TvxPathData::ResourcePath() {
    const TvxPathResourceHooks& hooks = ResourceHooks();
    // The lookup is repeated on each call until it succeeds. Success goes through SetResource, so
    // this query can fire OnChanged.
    if (!FResource && !FResourceName.empty() && hooks.FindPathResource)
        if (TvxPathObject* found = hooks.FindPathResource(FResourceName)) SetResource(found);
    if (!FResource || !hooks.Path) return nullptr;
    return hooks.Path(FResource);
}

void TvxPathData::FreeNotify(TvxPathObject* object) {
    // The resource is going away, so it is not asked to unregister. The name stays, which lets
    // ResourcePath find a replacement later.
    if (object == FResource) FResource = nullptr;
}

} // namespace zf
