/*
 * Finds the monitor under the centre of a control and returns its work area.
 */
#include "controls/screen_area.h"

#include <cmath>

#include "platform/lcl/monitors.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/object.h"

namespace zf {

bool vxWorkAreaOf(TvxVisualObject* Control, lcl::TRect& Area) {
    if (!Control || !Control->Scene()) return false;
    // The centre decides for a control that spans two monitors; Area is written only on success.
    const TvxPoint centre = Control->Scene()->LocalToScreen(
        Control->LocalToAbsolute({Control->Width() / 2, Control->Height() / 2}));
    TMonitor monitor;
    if (!MonitorFromPoint({static_cast<int>(std::lround(centre.X)), static_cast<int>(std::lround(centre.Y))},
                          monitor))
        return false;
    Area = monitor.WorkareaRect;
    return true;
}

} // namespace zf
