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

template <class A>
void WriteBackEventArg(std::remove_reference_t<A>& arg, const Variant& value) {
    if constexpr (script_bind::kIsVarParam<A>) arg = script_bind::FromScript<A>(value);
}

// Runs the routine with the event's arguments, then takes back what it gave its var parameters.
template <class... A>
void MarshalSceneEvent(const TScriptRoutineRef& routine, A... a) {
    std::vector<Variant> args{script_bind::ToScript(a)...};
    routine.RunRoutineWithArgs(args);
    size_t i = 0;
    (WriteBackEventArg<A>(a, args[i++]), ...);
}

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
