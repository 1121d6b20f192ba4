#pragma once
// What the input code of visual objects (visual_object_input.cpp) needs from other layers: the platform
// popup menu (a TPopupMenu, shown with the object as its popup component, from the start) and the kit's
// popup control (set by the controls' start). An empty hook does nothing.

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
