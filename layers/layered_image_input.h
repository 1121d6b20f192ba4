#pragma once
// Geometry of the layered image's rotation zone: which rotation cursor a point in the zone shows, and the
// angle a drag sweeps about a centre.

#include "platform/lcl/lcl_types.h"
#include "vector/core/types.h"

namespace zf {

// The rotation cursor for P in the zone R (the frame grown by the zone's width) of a layer turned by
// Angle about C: P's side of R picks a direction, the layer's angle turns it in whole eighths.
TCursor RotateCursor(const TvxPoint& P, const TvxRect& R, const TvxPoint& C, float Angle);
// The angle in degrees swept clockwise (Y downwards) about C from S to P, modulo 360.
float DragAngle(const TvxPoint& S, const TvxPoint& P, const TvxPoint& C);

} // namespace zf
