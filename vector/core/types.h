#pragma once
// The kit's small value types. Colours are $AARRGGBB, straight unless a routine says premultiplied; every
// coordinate is a single float.

#include <cstdint>
#include <vector>

namespace zf {

using TvxColor = uint32_t;

struct TvxPoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TvxPoint&, const TvxPoint&) = default;
};

// Nothing keeps Left <= Right or Top <= Bottom.
struct TvxRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TvxRect&, const TvxRect&) = default;
};

using TvxPolygon = std::vector<TvxPoint>;

// Follows the last point of a closed figure in a polygon.
inline constexpr TvxPoint ClosePolygon{65535, 65535};

// Rows m11 m12 m13 / m21 m22 m23 / m31 m32 m33. Points are row vectors multiplied from the left, so the
// translation lies in m31, m32.
struct TvxMatrix {
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;
    friend bool operator==(const TvxMatrix&, const TvxMatrix&) = default;
};

inline constexpr TvxMatrix IdentityMatrix{};

// A homogeneous 2D point; W is 1 for points.
struct TvxVector {
    float X = 0;
    float Y = 0;
    float W = 1;
    friend bool operator==(const TvxVector&, const TvxVector&) = default;
};

} // namespace zf
