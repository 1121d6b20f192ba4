#pragma once
// Small records of floating-point points and rectangles.

#include "rtl/point_rect.h"

namespace zf {

struct TPointDouble {
    double X = 0;
    double Y = 0;
};

struct TPointSingle {
    float X = 0;
    float Y = 0;
};

struct TRectSingle {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

inline TPointDouble PointDouble(double x, double y) {
    return {x, y};
}
inline TPointSingle PointSingle(float x, float y) {
    return {x, y};
}
inline TRectSingle RectSingle(float left, float top, float right, float bottom) {
    return {left, top, right, bottom};
}
inline TRectSingle RectSingleRect(const TRect& r) {
    return {static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
            static_cast<float>(r.Bottom)};
}

} // namespace zf
