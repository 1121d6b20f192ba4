#pragma once
// Script routines as handlers of the vector kit's events. A routine assigned to an event property takes
// the place of the handler the event had (nil or '' leaves the event empty). The routine receives the
// event's arguments as scripts hold them: objects as handles, mouse buttons as their ordinal, shift states
// as their bit mask, floats, key codes as Integers, a typed character as a one-character string, records as
// wrappers. What the routine leaves in a var parameter (Key, KeyChar, AHandled, Accept, NewSize, Value ...)
// is the answer the kit sees, and a compare event's result is the routine's. Events are set on the main
// thread only. Each event of an object holds a dispatcher (Tatdx_vxcoreDispatcher) while a routine is set.
//
//   BindVxEvent<&TvxVisualObject::SetOnMouseDown>(cls, "OnMouseDown");

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/script/bindings.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/typed_adapters.h"
#include "rtl/set.h"
#include "rtl/utf8.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"

namespace zf::vx_events {

// --- one event argument to a script value, and back from a var parameter ---

template <class T>
Variant ToRoutine(const T& a) {
    using B = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<B, char32_t>)
        return Variant(Utf8Encode(a));
    else if constexpr (std::is_enum_v<B>)
        return Variant(static_cast<int32_t>(a));
    else if constexpr (requires { a.ToBits(); })
        return Variant(static_cast<int32_t>(static_cast<uint32_t>(a.ToBits())));
    else if constexpr (std::is_pointer_v<B>)
        return VarFromObject(const_cast<std::remove_const_t<std::remove_pointer_t<B>>*>(a));
    else if constexpr (std::is_same_v<B, uint16_t>)
        return Variant(static_cast<int32_t>(a));
    else
        return script_bind::ToScript(a);
}

// The script's value back into a var parameter of the event.
template <class T>
void FromRoutine(T& target, const Variant& v) {
    if constexpr (std::is_same_v<T, char32_t>) {
        std::string text = VarToStr(v);
        target = text.empty() ? U'\0' : Utf8Decode(text, 0).CodePoint;
    } else if constexpr (std::is_same_v<T, uint16_t>)
        target = static_cast<uint16_t>(ValueAsInteger(v));
    else
        target = script_bind::FromScript<T>(v);
}

// A: the event's parameter type; only a var parameter takes the script's value back.
template <class A, class V>
void TakeBack(V& a, const Variant& v) {
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
        FromRoutine(a, v);
}

// The dispatcher class of the kit's event types: the value conventions above.
struct Tatdx_vxcoreDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "Tatdx_vxcoreDispatcher";
    template <class T>
    static Variant ToRoutine(const T& a) {
        return vx_events::ToRoutine(a);
    }
    template <class T>
    static void FromRoutine(T& target, const Variant& v) {
        vx_events::FromRoutine(target, v);
    }
    template <class R>
    static R ResultFromRoutine(const Variant& v) {
        return static_cast<R>(ValueAsInteger(v));
    }
};

// Binds the kit's event types as the library lists them, after its classes.
void RegisterVxEventTypes(TatLibrary& lib);

// The handler of event type E that runs `routine` through the kit's dispatcher; empty for an unarmed one.
template <class E>
E HandlerFor(const TScriptRoutineRef& routine) {
    return EventFor<E, Tatdx_vxcoreDispatcher>(routine, E(), esReplaceEvent);
}

template <auto Setter>
struct TSetterOf;
template <class T, class E, void (T::*Setter)(E)>
struct TSetterOf<Setter> {
    using Class = T;
    using Event = std::remove_cvref_t<E>;
};

// Binds the event property `name` through the kit class's setter.
template <auto Setter>
TScriptPropertyInfo& BindVxEvent(TatClass* cls, const char* name) {
    using S = TSetterOf<Setter>;
    return cls->DefineEvent(name, [](TObject* o, const TScriptRoutineRef& routine) {
        MainThreadCheck();
        (static_cast<typename S::Class*>(o)->*Setter)(HandlerFor<typename S::Event>(routine));
    });
}

} // namespace zf::vx_events
