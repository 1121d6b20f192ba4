#pragma once
// The interpolating splines of the tone curves: a uniform cubic B-spline evaluated at an X, and Catmull-Rom
// and natural cubic splines that give a polyline through their points. Vertices are (X, Y, Z) floats; the
// curves pass Z = 0. Points are expected in strictly increasing X.

#include <vector>

#include "rtl/object.h"

namespace zf {

struct TVertex {
    float X = 0, Y = 0, Z = 0;
};
using TVertexArray = std::vector<TVertex>;

class TBSpline : public TObject {
    ZF_CLASS(TBSpline, TObject)
public:
    static constexpr int MaxVertices = 100;

    // Beyond MaxVertices a vertex is refused with the message "Maximum number of vertices reached." on
    // standard error (no message box exists below the windowing layer) and ignored; false then.
    bool AddVertex(const TVertex& v);
    // The curve at the fraction of X between the least and greatest vertex X (clamped to 0..1).
    TVertex Evaluate(float X) const;
    int Count() const { return FCount; }
    bool Interpolated() const { return false; }

private:
    // Slot 0 and slot Count + 1 mirror the end points.
    TVertex FSlots[MaxVertices + 2];
    int FCount = 0;
};

enum TCatmullRomType { crtUniform, crtChordal, crtCentripetal };
ZF_ENUM_NAMES(TCatmullRomType, "crtUniform", "crtChordal", "crtCentripetal")

class TCatmullRomSpline : public TObject {
    ZF_CLASS(TCatmullRomSpline, TObject)
public:
    TCatmullRomType CurveType() const { return FCurveType; }
    void SetCurveType(TCatmullRomType value) { FCurveType = value; }
    virtual void Clear() { FVertices.clear(); }
    virtual void AddVertex(const TVertex& v) { FVertices.push_back(v); }
    void AddPoint(float X, float Y, float Z) { AddVertex({X, Y, Z}); }
    // Segments points per span; fewer than 3 vertices or segments give the vertices themselves.
    TVertexArray GetPoints(int Segments) const;

private:
    TCatmullRomType FCurveType = crtUniform;
    TVertexArray FVertices;
};

class TCubicSpline : public TObject {
    ZF_CLASS(TCubicSpline, TObject)
public:
    virtual void Clear() { FVertices.clear(); }
    virtual void AddVertex(const TVertex& v) { FVertices.push_back(v); }
    void AddPoint(float X, float Y, float Z) { AddVertex({X, Y, Z}); }
    // (n - 1) x Segments + 1 points ending on the last vertex; 2 or fewer vertices, or Segments <= 2, give
    // the vertices themselves.
    TVertexArray GetPoints(int Segments) const;

private:
    TVertexArray FVertices;
};

} // namespace zf
