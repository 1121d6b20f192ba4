#pragma once
// Points and rectangles of the kit: construction, comparison, clipping, moving, fitting, rotating, ellipse
// outlines and the "(x,y)" text forms. "Copy" routines return a new value; the others change their first
// argument in place. Nothing keeps Left <= Right or Top <= Bottom.

#include <span>
#include <string>

#include "framework/float_records.h"
#include "vector/core/types.h"

namespace zf {

// --- points ---
TvxPoint vxPoint(float x, float y);
bool vxPointSame(const TvxPoint& p1, const TvxPoint& p2);
TPoint vxPointToPoint(const TvxPoint& p);
TvxPoint vxPointFromPoint(const TPoint& p);
// The upper one, the left one on a tie.
TvxPoint vxMinPoint(const TvxPoint& p1, const TvxPoint& p2);
TvxPoint vxScalePoint(const TvxPoint& p, float sx, float sy);
void vxAddPoint(TvxPoint& p, const TvxPoint& d);
void vxShiftPoint(TvxPoint& p, float dx, float dy);
TvxPoint vxShiftPointPoint(const TvxPoint& p, float dx, float dy);
TvxPoint vxOffsetedPoint(const TvxPoint& p, float dx, float dy);
TvxPoint vxShiftedPoint(const TvxPoint& p, float dx, float dy);

// --- rectangles ---
TvxRect vxRect(float l, float t, float r, float b);
TvxRect vxRectFromPoints(const TvxPoint& p1, const TvxPoint& p2);
// vxRectRound, as integers.
TRect vxRectToRect(const TvxRect& r);
TvxRect vxRectFromRect(const TRect& r);
bool vxRectSame(const TvxRect& r1, const TvxRect& r2);
bool vxRectSameSize(const TvxRect& r1, const TvxRect& r2);
// Width <= 0 or height <= 0.
bool vxRectIsEmpty(const TvxRect& r);
bool vxIsRectEmpty(const TvxRect& r);
float vxRectWidth(const TvxRect& r);
float vxRectHeight(const TvxRect& r);
TvxPoint vxRectCenterPoint(const TvxRect& r);
// All edges inclusive.
bool vxPtInRect(const TvxPoint& p, const TvxRect& r);
bool vxPointInRect(const TvxPoint& p, const TvxRect& r);
// Touching counts.
bool vxRectIntersects(const TvxRect& r1, const TvxRect& r2);
// Touching does not count; without an overlap r is (0, 0, 0, 0). r may be r1 or r2.
bool vxIntersectRect(TvxRect& r, const TvxRect& r1, const TvxRect& r2);
bool vxRectOverlaps(const TvxRect& r1, const TvxRect& r2);
// r1 lies within r2, edges may touch.
bool vxRectOverlapsFull(const TvxRect& r1, const TvxRect& r2);
// full: r1 strictly inside r2. Not full: an edge of r1 lies strictly between r2's edges of its axis.
bool vxRectInRect(const TvxRect& r1, const TvxRect& r2, bool full);
bool vxIntRectInRect(const TRect& r1, const TvxRect& r2, bool full);
// Empty rectangles take part like any other.
TvxRect vxUnionRect(const TvxRect& r1, const TvxRect& r2);
TvxRect vxAddRect(const TvxRect& r1, const TvxRect& r2);
void vxOffsetRect(TvxRect& r, float dx, float dy);
void vxMoveRect(TvxRect& r, float dx, float dy);
TvxRect vxOffsetedRect(const TvxRect& r, float dx, float dy);
TvxRect vxOffsetRectRect(const TvxRect& r, float dx, float dy);
TvxRect vxShiftedRect(const TvxRect& r, float dx, float dy);
TvxRect vxShiftRectRect(const TvxRect& r, float dx, float dy);
void vxMultiplyRect(TvxRect& r, float fx, float fy);
void vxInflateRect(TvxRect& r, float dx, float dy);
TvxRect vxInflatedRect(const TvxRect& r, float dx, float dy);
void vxScaleRect(TvxRect& r, double f);
// Scaled by f about its centre.
TvxRect vxScaledRect(const TvxRect& r, double f);
TvxRect vxRectConstrain(const TvxRect& r, const TvxRect& bounds);
// Left and Top truncated; Right and Bottom pushed up by 0.5 when fractional, then rounded (10.2 -> 11).
TvxRect vxRectRound(const TvxRect& r);
TvxRect vxTruncRect(const TvxRect& r, bool round);
TvxRect vxCenteredRect(const TvxRect& r, const TvxRect& bounds);
TvxRect vxRectCenter(TvxRect& r, const TvxRect& bounds);
// Shrinks r (never enlarges) to fit bounds, centred in it; returns the ratio r/bounds.
float vxFitRect(TvxRect& r, const TvxRect& bounds);
// r scaled (up or down) to fit bounds and centred, then cut to bounds; returns whether it meets bounds.
bool vxFitRectInRect(const TvxRect& r, const TvxRect& bounds, TvxRect& fitted);
TvxRect vxNormalizeRect2(const TvxRect& r);

// --- point arrays and rotation ---
// Bounds of the points; no points give (61440, 61440, -61440, -61440).
void vxPointsBounds(std::span<const TvxPoint> points, TvxRect& bounds);
void vxRotatePointsRad(std::span<TvxPoint> points, const TvxPoint& centre, float angle);
// Angle in degrees.
void vxRotatePoints(std::span<TvxPoint> points, const TvxPoint& centre, float angle);
TvxPoint vxRotatePoint(const TvxPoint& p, const TvxPoint& centre, float angle);
bool vxPtInRotatedRect(const TvxPoint& p, const TvxRect& r, const TvxPoint& centre, float angle);
// Turns r's corners into polygon (which must hold 4 points; raises Exception otherwise) and bounds them.
// A whole number of turns leaves polygon alone and gives r.
void vxRotateRectOverPoint(const TvxRect& r, const TvxPoint& centre, float angle, TvxPolygon& polygon,
                           TvxRect& bounds);
void vxRotateRectOverPointSimple(const TvxRect& r, const TvxPoint& centre, TvxRect& bounds, float angle);
void vxRotatedRectBoundsOverPoint(const TvxRect& r, const TvxPoint& centre, TvxRect& bounds, float angle);
void vxRotateRectOverCenter(const TvxRect& r, TvxPolygon& polygon, TvxRect& bounds, float angle);
void vxRotatedRectBounds(const TvxRect& r, TvxRect& bounds, float angle);

// --- what is left of a rectangle ---
// The parts of R (at most four: above, below, left and right of the hole) that leave out every whole pixel of
// Hole lying inside R; R's own pixels are those a fill of R touches. Returns how many parts were written.
int vxRectsOutside(const TvxRect& R, const TvxRect& Hole, TvxRect (&Parts)[4]);

// --- ellipse outline ---
// widths[k] := the half width of the ellipse at row k, for round(radii.Y) + 1 rows; rows beyond widths are
// left out. A row no whole degree lands on takes the width of the first later row with a positive width;
// the last row is kept.
void vxEllipseRowWidths(const TvxPoint& radii, std::span<int> widths);
// Fills 4 * (round(radii.Y) + 1) entries of points; a shorter span is left untouched.
void vxEllipsePolygon(const TvxPoint& centre, const TvxPoint& radii, std::span<TvxPoint> points);

// --- text: "(x,y)", "(l,t,r,b)" with "." decimals ---
std::string vxPointToString(const TvxPoint& p, int digits);
std::string vxRectToString(const TvxRect& r, int digits);
std::string vxRectSizeToString(const TvxRect& r, int digits);
// Bad text gives zeros, never an error.
TvxPoint vxStringToPoint(const std::string& text);
TvxRect vxStringToRect(const std::string& text);

} // namespace zf
