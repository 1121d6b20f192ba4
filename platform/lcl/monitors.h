#pragma once
// The monitors of the display: each one's bounds and work area (the bounds less the panels and docks the
// desktop keeps), in screen pixels.

#include "platform/lcl/lcl_types.h"

namespace zf {

class TWinControl;

struct TMonitor {
    lcl::TRect BoundsRect;
    lcl::TRect WorkareaRect;
    bool Primary = false;
};

// The monitor that holds the screen point, or the nearest one; false without a display.
bool MonitorFromPoint(lcl::TPoint P, TMonitor& Monitor);
// The monitor most of the control's window is on; false when the control has no shown window.
bool MonitorFromWindow(const TWinControl* Control, TMonitor& Monitor);
// The number of monitors (0 without a display).
int MonitorCount();

} // namespace zf
