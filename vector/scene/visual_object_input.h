#pragma once
// What the input code of visual objects (visual_object_input.cpp) needs from the layers above it: the
// platform popup menu and the kit's popup control are reached through these hooks, set by those layers at
// start-up. An empty hook does nothing.

#include <functional>

#include "vector/core/types.h"

namespace zf {

class TComponent;
class TvxVisualObject;

struct TvxInputHooks {
    // Pops the platform menu Menu up at a screen point (whole pixels) with Sender as its popup component;
    // Flag is handed to the menu as the context menu gave it.
    std::function<void(TComponent* Menu, TvxVisualObject* Sender, int X, int Y, bool Flag)> PopupMenu;
    // Makes the popup not stay open and opens it modally (its PopupModal).
    std::function<void(TvxVisualObject* Popup)> PopupModal;
};
TvxInputHooks& VxInputHooks();

} // namespace zf
