/*
 * Turns a few control points into a level for each of 256 inputs, and manages the curve objects
 * that hold the points. ComputeCurve sorts the points, builds a path by the chosen method and
 * mostly passes its line segments to ScanColumns, which leaves one point per column crossed; the
 * B-spline method evaluates each column directly. SampleLevels runs this into a temporary list and
 * reads it back through CurveValue, whose table is filled on demand by InterpolateValue.
 * Interpolation follows list order, so points must be sorted by X first. A curve owns its points,
 * handles and channel curves and frees them with itself.
 */
#include "imaging/adjust/tone_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/files/hot_spots.h"
#include "imaging/adjust/splines.h"
#include "rtl/numbers.h"

namespace zf {

ZF_PUBLISHED(TTonePoint) {
    using T = TTonePoint;
    c.Property("FixedX", &T::FixedX, &T::SetFixedX);
    c.Property("X", &T::X, &T::SetX);
    c.Property("Y", &T::Y, &T::SetY);
}
ZF_IMPLEMENT_CLASS(TTonePoints)
// The point list and channel curves are owned objects, copied by Assign rather than through properties.
ZF_PUBLISHED(TToneCurve) {
    using T = TToneCurve;
    c.Property("Channels", &T::Channels, &T::SetChannels);
    c.Property("PenColor", &T::PenColor, &T::SetPenColor);
    c.Property("HandlesColor", &T::HandlesColor, &T::SetHandlesColor);
}

// --- points ---

void TTonePoint::SetX(int32_t value) {
    FX = std::max(0, value);
    // The value -1 marks a FixedX not given yet, so later moves leave it alone: SetX(-5) stores 0
    // in both, and SetX(40) after that moves X while FixedX stays 0.
    if (FFixedX == -1) FFixedX = FX;
}

void TTonePoint::SetY(int32_t value) {
    FY = std::max(0, value);
}

void TTonePoint::SetPoint(int x, int y) {
    SetX(std::clamp(x, 0, 255));
    SetY(std::clamp(y, 0, 255));
}

TTonePoints::TTonePoints(TPersistent* owner, const std::string& name)
    : TXOMClass(TTonePoint::StaticClass(), owner, name) {}

void TTonePoints::Clear() {
    TXOMClass::Clear();
    FTableValid = false;
}

void TTonePoints::Notify(TCollectionItem* item, TCollectionNotification action) {
    TXOMClass::Notify(item, action);
    // Only the flag is dropped here, because a point just added still holds X and Y of -1. Callers
    // set both right after Add, and the table is then built from the final values on the next
    // CurveValue.
    FTableValid = false;
}

TTonePoint* TTonePoints::FindX(int x) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->X() == x) return Items(i);
    return nullptr;
}

TTonePoint* TTonePoints::FindNear(int x, bool forwards) const {
    if (forwards) {
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->X() >= x) return Items(i);
    } else {
        for (int i = Count() - 1; i >= 0; --i)
            if (Items(i)->X() <= x) return Items(i);
    }
    return nullptr;
}

double TTonePoints::InterpolateValue(int level) const {
    int index = -1;
    // Scanning from the end finds the last point at or left of level, which is the left neighbour
    // only if the list is sorted by X.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->X() <= level) {
            index = i;
            break;
        }
    if (index < 0) return Count() == 0 ? 255 : Items(0)->Y();
    TTonePoint* p = Items(index);
    // Past the last point its Y holds on to the right; this return also guarantees that index + 1
    // exists below.
    if (index == Count() - 1 || p->X() == level) return p->Y();
    TTonePoint* r = Items(index + 1);
    // Equal X of neighbours would divide by zero: the later point then holds from there on.
    if (r->X() == p->X()) return r->Y();
    // With points (0, 255) and (255, 0), level 100 gives 255 + (-255 / 255) * 100 = 155. The cast
    // to double keeps the slope from being cut to an integer.
    double value = p->Y() + double(r->Y() - p->Y()) / (r->X() - p->X()) * (level - p->X());
    // The setters store no negative Y, so a negative result needs a neighbour whose Y was never
    // set and is still -1.
    return value < 0 ? 255 : value;
}

void TTonePoints::BuildCurveTable() {
    for (int i = 0; i < 256; ++i) FTable[i] = InterpolateValue(i);
    FTableValid = true;
}

double TTonePoints::CurveValue(int level) {
    if (!FTableValid) BuildCurveTable();
    // Levels outside 0..255 read the nearest end entry instead of running off the table.
    return FTable[std::clamp(level, 0, 255)];
}

void TTonePoints::SortByX() {
    SortWith([](TXOMObject* a, TXOMObject* b) {
        // SetX stores nothing below 0, so the difference of two set X values cannot overflow an
        // int.
        return static_cast<TTonePoint*>(a)->X() - static_cast<TTonePoint*>(b)->X();
    });
    FTableValid = false;
}

// --- curves ---

namespace {

const char* const kChannelNames[3] = {"!__r__!", "!__g__!", "!__b__!"};
// Colour values with red in the low byte.
const uint32_t kChannelColors[3] = {0x0000FF, 0x00FF00, 0xFF0000};

bool IsChannelCurveName(const std::string& name) {
    return name == kChannelNames[0] || name == kChannelNames[1] || name == kChannelNames[2];
}

TToneCurve* NewChannelCurve(int index) {
    TToneCurve* curve = TToneCurve::CreateNamed(kChannelNames[index]);
    curve->SetPenColor(kChannelColors[index]);
    curve->SetHandlesColor(kChannelColors[index]);
    return curve;
}

struct TSegment {
    double X0, Y0, X1, Y1;
};

// The topmost row of the drawn lines in each column 0..n, as the curve editor's drawing would show it;
// columns no line crosses are left out.
void ScanColumns(const std::vector<TSegment>& lines, int n, TTonePoints* target) {
    // HUGE_VAL marks a column that no line has reached; any clamped y is smaller, so the first hit
    // replaces it.
    std::vector<double> top(size_t(n) + 1, HUGE_VAL);
    for (const TSegment& s : lines) {
        double x0 = std::clamp(s.X0, 0.0, double(n)), x1 = std::clamp(s.X1, 0.0, double(n));
        double y0 = std::clamp(s.Y0, 0.0, double(n)), y1 = std::clamp(s.Y1, 0.0, double(n));
        // Lines may come in running right to left, as ComputeCurve's spline branches produce them;
        // swapping both ends together keeps each y with its x.
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        // Only whole columns inside the line count: from (0.5, 10) to (2.5, 30) these are 1 and 2,
        // with y 15 and 25. A vertical line would divide by zero, so it gives its upper end
        // instead.
        for (int x = int(std::ceil(x0)); x <= int(std::floor(x1)); ++x) {
            double y = x1 == x0 ? std::min(y0, y1) : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            top[size_t(x)] = std::min(top[size_t(x)], y);
        }
    }
    for (int x = 0; x <= n; ++x)
        if (top[size_t(x)] != HUGE_VAL) {
            TTonePoint* p = target->Add();
            p->SetX(x);
            p->SetY(int(Round(top[size_t(x)])));
        }
}

} // namespace

TToneCurve* TToneCurve::CreateNamed(const std::string& name) {
    TToneCurve* curve = new TToneCurve();
    // The name must be in place before AfterConstruction, which reads it to decide whether to make
    // channel curves.
    curve->SetName(name);
    try {
        curve->AfterConstruction();
    } catch (...) {
        // No caller holds the pointer yet, so a curve whose set-up fails has to be freed here.
        curve->Free();
        throw;
    }
    return curve;
}

void TToneCurve::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FPoints = Create<TTonePoints>();
    FHandles = Create<TLVHotSpots>();
    // This test ends the recursion: each channel curve is built by the same set-up, and without
    // the test it would make three more curves without end.
    if (!IsChannelCurveName(Name())) MakeChannelCurves();
}

void TToneCurve::MakeChannelCurves() {
    if (!FRedCurve) FRedCurve = NewChannelCurve(0);
    if (!FGreenCurve) FGreenCurve = NewChannelCurve(1);
    if (!FBlueCurve) FBlueCurve = NewChannelCurve(2);
}

void TToneCurve::BeforeDestruction() {
    FreeAndNil(FPoints);
    FreeAndNil(FHandles);
    FreeAndNil(FBlueCurve);
    FreeAndNil(FRedCurve);
    FreeAndNil(FGreenCurve);
    TXOMObject::BeforeDestruction();
}

void TToneCurve::Assign(TOMObject* source) {
    auto* from = dynamic_cast<TToneCurve*>(source);
    if (!from) {
        TXOMObject::Assign(source);
        return;
    }
    // Assigning a curve to itself would otherwise clear the very points about to be copied.
    if (from == this) return;
    FChannels = from->FChannels;
    FPenColor = from->FPenColor;
    FHandlesColor = from->FHandlesColor;
    FPoints->Clear();
    for (int i = 0; i < from->FPoints->Count(); ++i) {
        TTonePoint* p = FPoints->Add();
        // FixedX goes first, since SetX would fill a FixedX that is still -1 with the current X
        // and lose the original one.
        p->SetFixedX(from->FPoints->Items(i)->FixedX());
        p->SetX(from->FPoints->Items(i)->X());
        p->SetY(from->FPoints->Items(i)->Y());
    }
    // Pointers to members let one loop treat the three channels alike; their order must match the
    // indexes of kChannelNames, because NewChannelCurve(i) is called with the same i.
    TToneCurve* TToneCurve::*fields[3] = {&TToneCurve::FRedCurve, &TToneCurve::FGreenCurve, &TToneCurve::FBlueCurve};
    for (int i = 0; i < 3; ++i) {
        TToneCurve*& mine = this->*fields[i];
        TToneCurve* theirs = from->*fields[i];
        if (!theirs) {
            FreeAndNil(mine);
            continue;
        }
        if (!mine) mine = NewChannelCurve(i);
        // Recursion copies the channel's points and colours. It stops at curves whose own channel
        // curves are null on the source side.
        mine->Assign(theirs);
    }
}

TTonePoint* TToneCurve::AddCurvePoint(int x, int y) {
    TTonePoint* p = FPoints->Add();
    p->SetPoint(x, y);
    return p;
}

TToneCurve* TToneCurve::ChannelCurve(int channel) {
    switch (channel) {
    case 1: return FRedCurve;
    case 2: return FGreenCurve;
    case 3: return FBlueCurve;
    default: return this;
    }
}

bool TToneCurve::IsIdentity() const {
    if (FPoints->Count() == 0) return true;
    if (FPoints->Count() != 2) return false;
    // Points are compared in list order without sorting, so the same two corners added right to
    // left do not count as the identity.
    TTonePoint* a = FPoints->Items(0);
    TTonePoint* b = FPoints->Items(1);
    return a->X() <= 0 && a->Y() >= 255 && b->X() >= 255 && b->Y() <= 0;
}

void TToneCurve::Clear() {
    FPoints->Clear();
    for (TToneCurve* curve : {FRedCurve, FGreenCurve, FBlueCurve})
        if (curve) curve->Clear();
}

void TToneCurve::ComputeCurve(TTonePoints* Target, uint8_t Method, int Size) {
    if (!Target || FPoints->Count() == 0 || Size < 2) return;
    const int n = Size - 1;
    // A lone point gets a partner of the same Y that stays in the curve: (100, 80) gains (0, 80),
    // while a point already at 0 gains one at the last column.
    if (FPoints->Count() == 1) {
        int y = FPoints->Items(0)->Y();
        if (!FPoints->FindX(0)) AddCurvePoint(0, y);
        else if (!FPoints->FindX(n)) AddCurvePoint(n, y);
    }
    // This reorders the curve's own list, not a copy, so indexes into Points() may refer to other
    // points after the call.
    FPoints->SortByX();
    std::vector<TVertex> points;
    for (int i = 0; i < FPoints->Count(); ++i)
        points.push_back({float(FPoints->Items(i)->X()), float(FPoints->Items(i)->Y()), 0});
    const TVertex first = points.front(), last = points.back();
    std::vector<TSegment> lines;
    switch (Method) {
    case 0:
    case 1: {
        // The pen starts on the left edge at the first point's height, so a curve whose first
        // point lies further right begins with a flat run.
        TVertex pen = {0, first.Y, 0};
        auto lineTo = [&](double x, double y) {
            lines.push_back({pen.X, pen.Y, x, y});
            pen = {float(x), float(y), 0};
        };
        if (first.X > 0) lineTo(first.X, first.Y);
        else pen = first;
        for (size_t i = 1; i < points.size(); ++i) {
            if (i + 1 == points.size() || Method == 1) {
                lineTo(points[i].X, points[i].Y);
                continue;
            }
            // A quadratic through a control point pushed away from the neighbours' midpoint, so the curve
            // bends through the point; ends on the next point.
            double mx = (points[i - 1].X + points[i + 1].X) / 2.0, my = (points[i - 1].Y + points[i + 1].Y) / 2.0;
            // For neighbours (0, 255) and (200, 55) around the point (100, 100), the midpoint is
            // (100, 155), so the control point lands at (100, 100 - 55 / 3.14), about (100, 82.5).
            double cx = points[i].X - (mx - points[i].X) / M_PI, cy = points[i].Y - (my - points[i].Y) / M_PI;
            double sx = pen.X, sy = pen.Y, ex = points[i + 1].X, ey = points[i + 1].Y;
            for (int k = 1; k <= 32; ++k) {
                double t = k / 32.0, u = 1 - t;
                lineTo(u * u * sx + 2 * u * t * cx + t * t * ex, u * u * sy + 2 * u * t * cy + t * t * ey);
            }
        }
        if (last.X != n) lineTo(n, last.Y);
        ScanColumns(lines, n, Target);
        break;
    }
    case 2: {
        Target->Clear();
        TBSpline spline;
        for (const TVertex& v : points) spline.AddVertex(v);
        for (int x = 0; x <= n; ++x) {
            TTonePoint* p = Target->Add();
            p->SetX(x);
            // A B-spline need not pass through its vertices; its height is cut to a whole number
            // and limited to 0..255, where ScanColumns rounds.
            p->SetY(std::clamp(int(std::trunc(spline.Evaluate(float(x)).Y)), 0, 255));
        }
        break;
    }
    case 3:
    case 4: {
        Target->Clear();
        TVertexArray polyline;
        if (Method == 3) {
            TCatmullRomSpline spline;
            spline.SetCurveType(crtChordal);
            for (const TVertex& v : points) spline.AddVertex(v);
            polyline = spline.GetPoints(20);
        } else {
            TCubicSpline spline;
            for (const TVertex& v : points) spline.AddVertex(v);
            polyline = spline.GetPoints(20);
        }
        // The spline covers only the span of the points, so flat lines fill both sides: a first
        // point at (40, 200) gives 200 for columns 0 to 40.
        if (first.X > 0) lines.push_back({0, first.Y, first.X, first.Y});
        for (size_t k = 1; k < polyline.size(); ++k)
            lines.push_back({polyline[k].X, polyline[k].Y, polyline[k - 1].X, polyline[k - 1].Y});
        if (last.X < n) lines.push_back({double(n), last.Y, last.X, last.Y});
        ScanColumns(lines, n, Target);
        break;
    }
    default: break;
    }
}

void TToneCurve::SampleLevels(double (&levels)[256]) {
    // Both end points are added to the curve itself and remain there. A lone point thus becomes
    // one of three, and ComputeCurve's flat single-point case is not reached from here.
    if (FPoints->Count() < 2) {
        AddCurvePoint(0, 255);
        AddCurvePoint(255, 0);
    }
    Owned<TTonePoints> sampled = MakeOwned<TTonePoints>();
    ComputeCurve(sampled.get(), 4, 256);
    for (int i = 0; i < 256; ++i) levels[i] = sampled->CurveValue(i);
}

void ResetToneCurve(TToneCurve* Curve) {
    if (!Curve) return;
    Curve->SetGUID("{34881C49-2D2B-4C5E-8CCA-846E0BA86F4D}");
    Curve->Points()->SetGUID("{380B9313-6C8B-4266-B6E0-1EBB2610C430}");
    Curve->Handles()->SetGUID("{432C2E26-445D-4DB0-9638-B807D4E41274}");
    // The recursion ends at curves without channel curves of their own, which is how
    // NewChannelCurve makes them.
    for (TToneCurve* channel : {Curve->RedCurve(), Curve->GreenCurve(), Curve->BlueCurve()})
        if (channel) ResetToneCurve(channel);
}

} // namespace zf
