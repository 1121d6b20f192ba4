#pragma once
// Script routines as handlers of the program's events. A library binds each event type it serves (the
// std::function type of the event) with its dispatcher class, once:
//
//   struct TatxomDispatcher : TatEventDispatcher {
//       static constexpr char kName[] = "TatxomDispatcher";
//   };
//   BindEventType<TNotifyEvent, TatxomDispatcher>(lib, "TNotifyEvent");
//
// When a script assigns one of its routines to an event property of a bound type, a dispatcher object of
// that class takes the event's place for that object. It lives as long as the event holds it: assigning
// the event again, or freeing the object, frees it; once its scripter is gone it runs nothing of the
// script. When the event fires, the dispatcher's handler for the type: runs nothing when the scripter's
// OnExecuteEvent says no; calls the handler it kept to run before; runs the routine with the event's
// arguments in their order (ToRoutine of the dispatcher class) and takes back what the routine left in the
// var parameters (FromRoutine) and, for a function type, its result (or, for a type the dispatcher class
// has a RunRoutine of, runs that); calls the handler kept to run after.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/script/bindings.h"
#include "platform/script/typed_adapters.h"

namespace zf {

class TatLibrary;

// What becomes of the handler an event had when a script's routine takes its place. A handler that an
// earlier script routine put there is replaced in every mode.
enum TEventSetMode {
    esReplaceEvent,     // dropped
    esAddEventOnTop,    // kept, called after the routine
    esAddEventOnBottom, // kept, called before the routine
};

class TatEventDispatcher {
public:
    virtual ~TatEventDispatcher() = default;
    TatEventDispatcher() = default;
    TatEventDispatcher(const TatEventDispatcher&) = delete;
    TatEventDispatcher& operator=(const TatEventDispatcher&) = delete;

    const TScriptRoutineRef& Routine() const { return FRoutine; }
    // The handlers kept to run before and after the routine, each an event of the dispatched type (or
    // nothing).
    const std::any& BeforeHandler() const { return FBefore; }
    const std::any& AfterHandler() const { return FAfter; }
    // False when the routine's scripter refuses event handlers now (its OnExecuteEvent).
    bool DispatchAllowed() const { return FRoutine.DispatchAllowed(); }

    // Value conventions of the event's arguments; a dispatcher class hides them with its own.
    template <class T>
    static Variant ToRoutine(const T& a) {
        return script_bind::ToScript(a);
    }
    template <class T>
    static void FromRoutine(T& target, const Variant& v) {
        target = script_bind::FromScript<T>(v);
    }
    template <class R>
    static R ResultFromRoutine(const Variant& v) {
        return static_cast<R>(script_bind::FromScript<R>(v));
    }

private:
    template <class D, class E>
    friend struct TEventAdapterOf;
    TScriptRoutineRef FRoutine;
    std::any FBefore;
    std::any FAfter;
};

namespace script {

// The call an event holds in place of a handler: the dispatcher and its handler for the event's type.
template <class R, class... A>
struct TDispatcherCall {
    std::shared_ptr<TatEventDispatcher> Dispatcher;
    R (*Handler)(TatEventDispatcher&, A...);
    // The routine may set the event anew, which frees this call: the dispatcher is held for its run.
    R operator()(A... a) const {
        const std::shared_ptr<TatEventDispatcher> held = Dispatcher;
        return Handler(*held, std::forward<A>(a)...);
    }
};

// One bound event type: makes the event value that dispatches to `routine`, from the event's current value.
struct TEventAdapter {
    std::string TypeName;
    std::string DispatcherName;
    std::function<std::any(const TScriptRoutineRef& routine, const std::any& current, TEventSetMode mode)> Make;
};

// Records the adapter; with `takeOver` (or when the type has none) it serves the type's published events.
const TEventAdapter* RegisterEventAdapter(std::type_index type, TEventAdapter adapter, bool takeOver);
// The adapter serving the type; nullptr when no library bound it.
const TEventAdapter* FindEventAdapter(std::type_index type);
// The type's adapter of that dispatcher class; nullptr when it has none.
const TEventAdapter* FindEventAdapter(std::type_index type, const std::string& dispatcher);
[[noreturn]] void RaiseNoEventAdapter(const std::string& property, const std::string& type);

} // namespace script

template <class D, class E>
struct TEventAdapterOf;

template <class D, class R, class... A>
struct TEventAdapterOf<D, std::function<R(A...)>> {
    using Event = std::function<R(A...)>;
    using Call = script::TDispatcherCall<R, A...>;

    // The dispatcher's handler for the type: the steps of an event that fires.
    static R Handle(TatEventDispatcher& base, A... a) {
        if (!base.DispatchAllowed()) return R();
        auto& d = static_cast<D&>(base);
        if (const auto* before = std::any_cast<Event>(&base.FBefore); before && *before) (*before)(a...);
        if constexpr (std::is_void_v<R>) {
            Run(d, base.FRoutine, a...);
            if (const auto* after = std::any_cast<Event>(&base.FAfter); after && *after) (*after)(a...);
        } else {
            R result = Run(d, base.FRoutine, a...);
            if (const auto* after = std::any_cast<Event>(&base.FAfter); after && *after) (*after)(a...);
            return result;
        }
    }

    static Event Make(const TScriptRoutineRef& routine, const Event& current, TEventSetMode mode) {
        Event kept = current;
        // A routine assigned before: the new one takes its place, beside what it kept.
        if (const Call* mine = kept.template target<Call>()) {
            const TatEventDispatcher& earlier = *mine->Dispatcher;
            const std::any& slot = earlier.FBefore.has_value() ? earlier.FBefore : earlier.FAfter;
            kept = slot.has_value() ? std::any_cast<Event>(slot) : Event();
        }
        if (mode == esReplaceEvent) kept = nullptr;
        if (!routine.Armed()) return kept;
        auto d = std::make_shared<D>();
        TatEventDispatcher& b = *d;
        b.FRoutine = routine;
        if (kept && mode == esAddEventOnBottom) b.FBefore = kept;
        if (kept && mode == esAddEventOnTop) b.FAfter = kept;
        return Call{std::move(d), &Handle};
    }

private:
    template <class P>
    static void TakeBack(std::remove_reference_t<P>& a, const Variant& v) {
        if constexpr (script_bind::kIsVarParam<P>) D::FromRoutine(a, v);
    }

    static R Run(D& d, const TScriptRoutineRef& routine, A... a) {
        if (!routine.Armed()) return R();
        // A dispatcher class may run the routine its own way for a type (an answer taken from its result).
        if constexpr (requires { d.RunRoutine(routine, a...); }) return d.RunRoutine(routine, a...);
        else return RunByConventions(routine, a...);
    }

    static R RunByConventions(const TScriptRoutineRef& routine, A... a) {
        // Record wrappers among the arguments belong to the routine's script once it runs.
        TScriptArgumentScope scope;
        std::vector<Variant> args{D::ToRoutine(a)...};
        Variant result;
        if (!routine.RunRoutineWithArgs(args, std::is_void_v<R> ? nullptr : &result)) return R();
        size_t i = 0;
        (TakeBack<A>(a, args[i++]), ...);
        if constexpr (!std::is_void_v<R>) return D::template ResultFromRoutine<R>(result);
    }
};

// Lets scripts assign routines to event properties of type E (`typeName` as scripts know it), through
// dispatchers of class D; a later binding of the same type takes over its published events.
template <class E, class D>
const script::TEventAdapter* RegisterEventType(const std::string& typeName, bool takeOver = true) {
    script::TEventAdapter adapter;
    adapter.TypeName = typeName;
    adapter.DispatcherName = D::kName;
    adapter.Make = [](const TScriptRoutineRef& routine, const std::any& current, TEventSetMode mode) {
        const E* now = std::any_cast<E>(&current);
        return std::any(TEventAdapterOf<D, E>::Make(routine, now ? *now : E(), mode));
    };
    return script::RegisterEventAdapter(typeid(E), std::move(adapter), takeOver);
}

// The same from a library's Init, which lists the type among its event types.
template <class E, class D>
void BindEventType(TatLibrary& lib, const std::string& typeName) {
    RegisterEventType<E, D>(typeName);
    lib.NoteEventType(typeName, D::kName);
}

// The same for a type whose C++ signature is that of a type some other library may bind (a notification of
// one object is the notification event): it is listed, and serves the published events of that signature
// only while no other library serves them.
template <class E, class D>
void BindSharedEventType(TatLibrary& lib, const std::string& typeName) {
    RegisterEventType<E, D>(typeName, false);
    lib.NoteEventType(typeName, D::kName);
}

// The event value that runs `routine` through the adapter serving E, made from the event's current value
// as `mode` says; an unarmed routine (nil, '') gives what the mode keeps. A type no library bound fails
// the script ("Event adapter not defined for ..."), naming `property`.
template <class E>
E EventFor(const TScriptRoutineRef& routine, const E& current, TEventSetMode mode, const std::string& property) {
    const script::TEventAdapter* adapter = script::FindEventAdapter(typeid(E));
    if (!adapter) script::RaiseNoEventAdapter(property, typeid(E).name());
    return std::any_cast<E>(adapter->Make(routine, std::any(current), mode));
}

// The same through dispatcher class D's adapter, whichever library bound the type last; a type D's
// library does not list gets one on first use.
template <class E, class D>
E EventFor(const TScriptRoutineRef& routine, const E& current, TEventSetMode mode) {
    const script::TEventAdapter* adapter = script::FindEventAdapter(typeid(E), D::kName);
    if (!adapter) adapter = RegisterEventType<E, D>(typeid(E).name(), false);
    return std::any_cast<E>(adapter->Make(routine, std::any(current), mode));
}

// The Classes library's dispatcher, with which it binds the notification event (TNotifyEvent) that
// classes everywhere publish.
struct TatClassesDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatClassesDispatcher";
};

} // namespace zf
