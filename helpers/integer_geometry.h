#pragma once
// Integer geometry on rectangles and points: centres, turning points and rectangles, fitting one rectangle
// into another, ellipse outlines, a rule of three. Screen orientation: y grows downwards, so a positive
// angle turns clockwise on screen. Roundings go to the nearest integer, ties to even.

#include <span>
#include <vector>

#include "rtl/point_rect.h"

namespace zf {

TPoint RectCenter(const TRect& rect);
// Turns every point about center by angle (radians).
void RotatePoints(std::span<TPoint> points, TPoint center, float angle);
// polygon (exactly 4 points, else an Exception) receives the corners (left, top), (right, top),
// (right, bottom), (left, bottom) turned about center by angle (degrees); the result is their bounds.
TRect RotateRect(const TRect& rect, TPoint center, std::span<TPoint> polygon, double angle);
TRect RotateRectAroundCenter(const TRect& rect, std::span<TPoint> polygon, double angle);
TRect RotateRectToPolygon(const TRect& rect, double angle);
// inner scaled to fit outer with its aspect kept, centred in outer and clipped to it; false when nothing
// of it is left (result then empty). An empty inner counts as 0.000001 wide or high.
bool ScaleRectToRect(const TRect& inner, const TRect& outer, TRect& result);
// spans[row] (row 0 .. radii.Y) := the half-width of a quarter ellipse on that row.
void EllipseSpans(TPoint radii, std::vector<int>& spans);
// The 4 * (radii.Y + 1) outline points of an ellipse, quarter by quarter (see the source for the order).
void EllipsePoints(TPoint center, TPoint radii, std::vector<TPoint>& points);
// b * c / a.
float ScaleProportional(float a, float b, float c);
void SwapInt(int& a, int& b);

} // namespace zf
