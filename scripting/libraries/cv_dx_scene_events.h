#pragma once
// cvDXscene's event types: a script routine assigned to an event of the unit's classes receives the
// event's arguments in their order (objects, enumerations as their ordinal, Single values as floats, texts)
// and its answers to by-reference parameters (Handled, CanUndo, a new text) come back to the code that
// fired the event. The program's own handler keeps running first. While a routine is set, the event holds
// a dispatcher of the unit (TatcvDXsceneDispatcher).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/script/event_dispatch.h"
#include "platform/script/gui/binding_kit.h"

namespace zf::cv_dx_scene {

struct TatcvDXsceneDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatcvDXsceneDispatcher";
};

// Binds the event property `name` of class T, read and written through its accessors.
template <class T, class... A>
void SceneEvent(TatClass* cls, const char* name, const std::function<void(A...)>& (T::*get)() const,
                void (T::*set)(std::function<void(A...)>)) {
    cls->DefineEvent(name, [get, set](TObject* o, const TScriptRoutineRef& r) {
        script_gui::CheckThread();
        auto* self = static_cast<T*>(o);
        (self->*set)(EventFor<std::function<void(A...)>, TatcvDXsceneDispatcher>(r, (self->*get)(), esAddEventOnBottom));
    });
}

} // namespace zf::cv_dx_scene
