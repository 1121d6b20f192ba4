#pragma once
// Internal to platform/script/gui: what the window-toolkit libraries share to bind controls. Every member
// runs on the main thread only; script routines assigned to events run after the program's handler, and
// assigning another routine (or nil) replaces the script's earlier one, never the program's.

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/lcl/application.h"
#include "platform/script/bindings.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/gui/window_libraries.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/typed_adapters.h"
#include "rtl/component.h"
#include "rtl/main_queue.h"
#include "rtl/prop_value.h"
#include "rtl/typinfo.h"

namespace zf::script_gui {

using VM = TatVirtualMachine;

inline void CheckThread() {
    if (!IsMainThread()) RaiseScriptError(kMainThreadError);
}

inline TScriptMethod OnMain(TScriptMethod m) {
    return [m = std::move(m)](VM& vm) {
        CheckThread();
        m(vm);
    };
}
inline std::function<Variant(TObject*)> GetOnMain(std::function<Variant(TObject*)> g) {
    return [g = std::move(g)](TObject* o) {
        CheckThread();
        return g(o);
    };
}
inline std::function<void(TObject*, const Variant&)> SetOnMain(std::function<void(TObject*, const Variant&)> s) {
    return [s = std::move(s)](TObject* o, const Variant& v) {
        CheckThread();
        s(o, v);
    };
}

template <class T>
T* Self(VM& vm) {
    return static_cast<T*>(vm.MachineInstance());
}

// The dispatcher of the window toolkit's events: its routine runs through the marshal its event was bound
// with, which hands over the arguments (and takes back what the routine's var parameters returned).
template <class... A>
struct TatControlsDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatControlsDispatcher";
    void (*Marshal)(const TScriptRoutineRef&, A...) = nullptr;
    void RunRoutine(const TScriptRoutineRef& routine, A... a) const {
        if (Marshal) Marshal(routine, a...);
    }
};

// The event with `routine` in place of the script's earlier routine; the handler that was there before
// runs first.
template <class... A>
std::function<void(A...)> ChainEvent(const std::function<void(A...)>& current, const TScriptRoutineRef& routine,
                                     void (*marshal)(const TScriptRoutineRef&, A...)) {
    using D = TatControlsDispatcher<A...>;
    std::function<void(A...)> next = EventFor<std::function<void(A...)>, D>(routine, current, esAddEventOnBottom);
    if (auto* call = next.template target<script::TDispatcherCall<void, A...>>())
        static_cast<D&>(*call->Dispatcher).Marshal = marshal;
    return next;
}

inline void MarshalNotify(const TScriptRoutineRef& r, TObject* sender) {
    std::vector<Variant> args{VarFromObject(sender)};
    r.RunRoutineWithArgs(args);
}

inline TNotifyEvent ChainNotify(const TNotifyEvent& current, const TScriptRoutineRef& routine) {
    return ChainEvent<TObject*>(current, routine, &MarshalNotify);
}

// Binds an event of class T: `field` picks the std::function member the routine goes into.
template <class T, class... A>
void BindEvent(TatClass* cls, const char* name, std::function<void(A...)> T::*field,
               void (*marshal)(const TScriptRoutineRef&, A...)) {
    cls->DefineEvent(name, [field, marshal](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* self = static_cast<T*>(o);
        self->*field = ChainEvent<A...>(self->*field, r, marshal);
    });
}

// Binds an event of class T whose routines run through dispatcher class D (the library's): the program's
// handler keeps running first.
template <class D, class T, class... A>
void BindEvent(TatClass* cls, const char* name, std::function<void(A...)> T::*field) {
    cls->DefineEvent(name, [field](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* self = static_cast<T*>(o);
        self->*field = EventFor<std::function<void(A...)>, D>(r, self->*field, esAddEventOnBottom);
    });
}

inline TComponent* OwnerArg(VM& vm) {
    if (vm.InputArgCount() == 0) return nullptr;
    return static_cast<TComponent*>(ValueAsObject(vm.ArgValue(0), TComponent::StaticClass(), true));
}

// Components a script creates with an owner belong to the owner; without one, to the script. The first
// one a process makes starts the application (opens the display) when the program has not.
inline TScriptMethodInfo& Constructor(TatClass* cls) {
    TScriptMethodInfo& m = cls->DefineConstructor("Create", 1, OnMain([](VM& vm) {
        if (!Application) InitApplication();
        vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass(), OwnerArg(vm))));
    }));
    m.MinArgCount = 0;
    return m;
}

// Binds published properties of the class's runtime class under their names, on the main thread only;
// enumerations cross as their ordinal, so that the library's constants compare with them.
inline void BindPublished(TatClass* cls, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        PPropInfo prop = GetPropInfo(cls->RtlClass(), name);
        if (!prop) throw EInvalidOperation(std::string("No published property ") + name + " to bind");
        cls->BindProperty(prop->Name, GetOnMain([prop](TObject* o) { return GetPropValue(o, prop, false); }),
                          prop->Writable() ? SetOnMain([prop](TObject* o, const Variant& v) { SetPropValue(o, prop, v); })
                                           : nullptr);
    }
}

// The class a library bound under this name (letter case ignored); for ancestors from other libraries.
inline TatClass* LibraryClass(const char* library, const char* lowerName) {
    return const_cast<TatClass*>(LoadScripterLibrary(library)->FindClass(lowerName));
}

// The ComCtrls library (comctrls_library.cpp).
void InitComCtrls(TatLibrary& lib);

} // namespace zf::script_gui
