#pragma once
// What the framework's binding libraries share: typed reading of a call's arguments, objects handed back
// as checked handles, and the rules on who owns what a script makes.

#include <functional>
#include <string>

#include "platform/script/bindings.h"
#include "platform/script/library.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_errors.h"
#include "rtl/object.h"
#include "rtl/variant.h"

namespace zf::bindlib {

using VM = TatVirtualMachine;
using rtlib::Str;
using rtlib::Text;

inline int Int(VM& vm, int i) {
    return ValueAsInteger(vm.ArgValue(i));
}
inline bool Bool(VM& vm, int i) {
    return vm.ArgValue(i).AsBoolean();
}

// Argument i as an object of class T (or a descendant); nil gives nullptr.
template <class T>
T* Arg(VM& vm, int i) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), true));
}
template <class T>
T* ArgOf(const Variant& v) {
    return static_cast<T*>(ValueAsObject(v, T::StaticClass(), true));
}
// The same where nil has no meaning: nil fails the script.
template <class T>
T* Need(VM& vm, int i) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), false));
}
template <class T>
T* Self(VM& vm) {
    return static_cast<T*>(vm.MachineInstance());
}
template <class T>
T* Self(TObject* o) {
    return static_cast<T*>(o);
}

inline Variant Obj(TObject* obj) {
    return VarFromObject(obj);
}

// An object made for the running script without an owner: the script frees it (or it goes with the script).
inline Variant ScriptOwned(TObject* obj) {
    if (obj) AdoptScriptObject(obj);
    return VarFromObject(obj);
}

// The runtime class of the class entry a class method was called on: the nearest one that binds one.
inline TClass RtlClassOf(const TatClass* cls) {
    for (; cls; cls = cls->Ancestor())
        if (cls->RtlClass()) return cls->RtlClass();
    RaiseScriptError("Class has no runtime class");
}

// The runtime class a script value names (a class reference is its name), which must descend from `base`.
TClass ClassArg(const Variant& value, TClass base);

// A class method that gives an object whose owner may be the program: unlike a constructor, what it makes
// is not handed to the script by itself.
inline TScriptMethodInfo& ClassMethod(TatClass* cls, const std::string& name, int argCount, TScriptMethod m) {
    TScriptMethodInfo& info = cls->BindMethod(name, argCount, true, std::move(m));
    info.IsClassMethod = true;
    return info;
}

inline TScriptMethodInfo& Proc(TatClass* cls, const std::string& name, int argCount, TScriptMethod m) {
    return cls->BindMethod(name, argCount, false, std::move(m));
}
inline TScriptMethodInfo& Fn(TatClass* cls, const std::string& name, int argCount, TScriptMethod m) {
    return cls->BindMethod(name, argCount, true, std::move(m));
}
using rtlib::Fn;
using rtlib::Proc;

// A class entry another library binds (loading that library first).
TatClass* ClassOfLibrary(const char* library, const char* name);

// AfterConstruction and BeforeDestruction as script members: the object's set-up ran when it was made and
// its tear-down runs when it is freed; running either again would join or leave its owner twice, so a
// script's call is refused.
void BindSetUpTearDown(TatClass* cls);
// BeforeDestruction alone, refused the same way.
void BindTearDown(TatClass* cls);
// AfterConstruction alone, refused the same way.
void BindSetUp(TatClass* cls);

// Locks a script takes and leaves by hand. The run records each take and, when it ends however it ends,
// leaves what it still holds and logs it. A leave the run did not take fails the script: it would release
// another caller's hold. `lock` identifies the lock; `object` is the object it belongs to (nullptr for a
// global lock), `leave` leaves it once, `what` names it in the log.
void ScriptTakes(const void* lock, TObject* object, std::function<void()> leave, const std::string& what);
void ScriptLeaves(const void* lock);
// The same for a lock its object left by itself: no failure when the run holds none.
void ScriptLeavesIfHeld(const void* lock);

// The pair `take` / `leave` of objects of class T as such a lock.
template <class T, auto Take, auto Leave>
void BindScriptLock(TatClass* c, const char* take, const char* leave) {
    const std::string what = std::string(".") + take;
    Proc(c, take, 0, [what](VM& vm) {
        T* self = Self<T>(vm);
        (self->*Take)();
        ScriptTakes(self, self, [self] { (self->*Leave)(); }, self->ClassName() + what);
    });
    Proc(c, leave, 0, [](VM& vm) {
        T* self = Self<T>(vm);
        ScriptLeaves(self);
        (self->*Leave)();
    });
}

// A script's Destroy: frees what the script made, refuses the rest (FreeScriptMade).
void DestroyObject(TObject* obj);

} // namespace zf::bindlib
