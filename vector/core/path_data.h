#pragma once
// TvxPathData: the kit's geometric path, a list of points tagged move, line, curve or close. Built with
// drawing-style operations, transformed in place, flattened on request, and kept as path text (Data) or
// as the binary property "Path" of component streams.
//
// A cubic curve is three consecutive curve points (control 1, control 2, end) starting at the point
// before them; every reader takes the two points after a curve point as part of it. A close point carries
// the start of the figure it closes; only LastPoint looks at its coordinates.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "rtl/set.h"
#include "rtl/enum_info.h"
#include "vector/core/types.h"

namespace zf {

class TStream;
class TvxPathData;
class TvxPathObject; // the scene's named path resource

enum TvxPathPointKind : int32_t {
    vxPathPointMoveTo = 0,
    vxPathPointLineTo = 1,
    vxPathPointCurveTo = 2,
    vxPathPointClose = 3
};

// 12 bytes, as in the binary "Path" property.
struct TvxPathPoint {
    TvxPathPointKind Kind = vxPathPointMoveTo;
    TvxPoint Point;
    friend bool operator==(const TvxPathPoint&, const TvxPathPoint&) = default;
};
static_assert(sizeof(TvxPathPoint) == 12);

enum TvxCorner { vxCornerTopLeft, vxCornerTopRight, vxCornerBottomLeft, vxCornerBottomRight };
ZF_ENUM_NAMES(TvxCorner, "vxCornerTopLeft", "vxCornerTopRight", "vxCornerBottomLeft", "vxCornerBottomRight")
using TvxCorners = Set<TvxCorner>;
inline constexpr TvxCorners AllCorners{vxCornerTopLeft, vxCornerTopRight, vxCornerBottomLeft,
                                       vxCornerBottomRight};

enum TvxCornerType { vxCornerRound, vxCornerBevel, vxCornerInnerRound, vxCornerInnerLine };
ZF_ENUM_NAMES(TvxCornerType, "vxCornerRound", "vxCornerBevel", "vxCornerInnerRound", "vxCornerInnerLine")

// The scene's path object sits above this library; it installs these at start so a path can follow a
// named resource. Without them a path has no resource.
struct TvxPathResourceHooks {
    std::function<std::string(TvxPathObject*)> ResourceName;
    std::function<TvxPathData*(TvxPathObject*)> Path;
    // The object tells its free-notify clients of its destruction by calling TvxPathData::FreeNotify.
    std::function<void(TvxPathObject*, TvxPathData*)> AddFreeNotify;
    std::function<void(TvxPathObject*, TvxPathData*)> RemoveFreeNotify;
    // The global resource look-up, narrowed to path objects; nil when nothing fits.
    std::function<TvxPathObject*(const std::string&)> FindPathResource;
};
void SetPathResourceHooks(TvxPathResourceHooks hooks);

class TvxPathData : public TPersistent {
    ZF_CLASS(TvxPathData, TPersistent)
public:
    TvxPathData() = default;
    ~TvxPathData() override;

    void Assign(TPersistent* source) override;
    virtual void Change();
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent handler) { FOnChanged = std::move(handler); }

    const std::vector<TvxPathPoint>& Points() const { return FPoints; }
    int Count() const { return static_cast<int>(FPoints.size()); }
    bool IsEmpty() const { return FPoints.empty(); }
    TvxPoint StartPoint() const { return FStartPoint; }
    // The last point whatever its kind; (0, 0) for an empty list.
    TvxPoint LastPoint() const;
    TvxRect GetBounds() const;
    void Clear();

    // Building: each appends and none calls Change; the caller signals a finished path.
    void MoveTo(TvxPoint p);
    void MoveToRel(TvxPoint p);
    void LineTo(TvxPoint p);
    void LineToRel(TvxPoint p);
    void HLineTo(float x);
    void HLineToRel(float dx);
    void VLineTo(float y);
    void VLineToRel(float dy);
    void CurveTo(TvxPoint c1, TvxPoint c2, TvxPoint e);
    void CurveToRel(TvxPoint c1, TvxPoint c2, TvxPoint e);
    void SmoothCurveTo(TvxPoint c2, TvxPoint e);
    void SmoothCurveToRel(TvxPoint c2, TvxPoint e);
    void ClosePath();
    void AddEllipse(const TvxRect& r);
    void AddRectangle(const TvxRect& r, float xRadius, float yRadius, TvxCorners corners,
                      TvxCornerType cornerType);
    // Angles in degrees; positive angles turn clockwise on a y-down surface.
    void AddArc(TvxPoint center, TvxPoint radius, float startAngle, float sweepAngle);
    // As AddArc, but continues from the current point without a leading point.
    void AppendArc(TvxPoint center, TvxPoint radius, float startAngle, float sweepAngle);
    // The elliptic arc of path text from p1 to p2 (endpoint parameters). Raises EZeroDivide for an arc
    // that has no centre (a zero radius, or p2 equal to p1).
    void AddArcSvg(TvxPoint p1, TvxPoint radius, float angle, bool largeArc, bool sweep, TvxPoint p2);

    // Transforms work on move, line and curve points; close points keep their coordinates. Only the two
    // flips and Flatten call Change.
    void Scale(float sx, float sy);
    void Offset(float dx, float dy);
    void ApplyMatrix(const TvxMatrix& m);
    void Rotate(float angle);
    virtual void FlipHorizontal();
    virtual void FlipVertical();
    // Replaces every curve by line segments (path_flatten.cpp).
    void Flatten(float flatness);
    void FlattenToPolygon(TvxPolygon& polygon, TvxPoint& polygonSize, float flatness) const;

    // The path text (path_text.cpp). SetData parses each distinct text once per process.
    std::string Data() const;
    void SetData(const std::string& text);

    // The binary form: a 32-bit count, then 12-byte records. ReadPath also takes the older 9-byte records
    // and raises EReadError, leaving the path as it was, when the count does not fit the bytes that follow.
    void ReadPath(TStream* stream);
    void WritePath(TStream* stream) const;

    TvxPathObject* Resource() const { return FResource; }
    void SetResource(TvxPathObject* value);
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value);
    // The resource's path (looked up by name first when only the name is known), or nil.
    TvxPathData* ResourcePath();
    // Called by the resource object as it is destroyed.
    void FreeNotify(TvxPathObject* object);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void Append(TvxPathPointKind kind, TvxPoint p) { FPoints.push_back({kind, p}); }
    void AddArcPieces(bool first, TvxPoint center, TvxPoint radius, float startAngle, float sweepAngle);
    void AddArcSegment(bool first, TvxPoint c, TvxPoint r, double a, double e);
    // F of the smooth curves: L reflected through the point before it.
    TvxPoint SmoothFirstControl(TvxPoint given) const;
    template <class F>
    void ForEachDrawnPoint(F f);

    TNotifyEvent FOnChanged;
    TvxPathObject* FResource = nullptr;
    std::string FResourceName;
    TvxPoint FStartPoint;
    std::vector<TvxPathPoint> FPoints;
};

} // namespace zf
