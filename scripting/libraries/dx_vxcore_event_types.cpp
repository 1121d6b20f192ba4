// dx_vxcore's event types, each with the kit's dispatcher (dx_vxcore_events.h), in the library's order.

#include "scripting/libraries/dx_vxcore_events.h"

#include "vector/controls/dials.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/list_box.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tick_paint_events.h"

namespace zf::vx_events {

// Registers the kit's event types under the names scripts use for them. Each call ties a C++ event
// type to Tatdx_vxcoreDispatcher, which turns the event's arguments into script values and writes
// var parameters back once the routine has run.
void RegisterVxEventTypes(TatLibrary& lib) {
    using D = Tatdx_vxcoreDispatcher;
    BindEventType<TvxMouseEvent, D>(lib, "TvxMouseEvent");
    BindEventType<TvxMouseMoveEvent, D>(lib, "TvxMouseMoveEvent");
    BindEventType<TvxKeyEvent, D>(lib, "TvxKeyEvent");
    BindEventType<TvxSceneKeyEvent, D>(lib, "TvxSceneKeyEvent");
    BindEventType<TvxProcessTickEvent, D>(lib, "TvxProcessTickEvent");
    BindEventType<TvxPaintTextEvent, D>(lib, "TvxPaintTextEvent");
    BindEventType<TvxCanFocusedEvent, D>(lib, "TvxCanFocusedEvent");
    BindEventType<TvxCanSelectEvent, D>(lib, "TvxCanSelectEvent");
    BindEventType<TvxPaintEvent, D>(lib, "TvxPaintEvent");
    BindEventType<TvxOpenColorDialogEvent, D>(lib, "TvxOpenColorDialogEvent");
    // A compare event also returns a value: ResultFromRoutine reads the routine's result as an
    // Integer and casts it to the event's return type.
    BindEventType<TOnCompareListBoxItemEvent, D>(lib, "TOnCompareListBoxItemEvent");
    BindEventType<TOnListBoxDragChange, D>(lib, "TOnListBoxDragChange");
    BindEventType<TOnCompareTreeViewItemEvent, D>(lib, "TOnCompareTreeViewItemEvent");
    BindEventType<TOnTreeViewDragChange, D>(lib, "TOnTreeViewDragChange");
    // From here on the script name differs from the C++ type name. Scripts depend on the string,
    // so renaming the C++ type must leave it unchanged.
    BindEventType<TvxChangePropertyEvent, D>(lib, "TvxOnChangeProperty");
    BindEventType<TvxRealignItemEvent, D>(lib, "TvxOnRealignItemEvent");
    BindEventType<TvxResizeItemEvent, D>(lib, "TvxOnResizeItemEvent");
    BindEventType<TvxGetValueEvent, D>(lib, "TOnGetValue");
    BindEventType<TvxSetValueEvent, D>(lib, "TOnSetValue");
    // The string must stay exactly as spelled, since it is the name scripts look up.
    BindEventType<TvxEditingDoneEvent, D>(lib, "TOnEdititingDone");
}

} // namespace zf::vx_events
