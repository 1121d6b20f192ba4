#pragma once
// The work area of the monitor a scene object shows on, in screen pixels.

#include "platform/lcl/lcl_types.h"

namespace zf {

class TvxVisualObject;

// False when the object is in no scene or there is no display.
bool vxWorkAreaOf(TvxVisualObject* Control, lcl::TRect& Area);

} // namespace zf
