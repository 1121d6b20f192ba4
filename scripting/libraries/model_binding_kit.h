#pragma once
// What the image model's libraries add to the typed adapters (platform/script/typed_adapters.h): one-byte
// sets as their bit mask, members whose object parameters refuse nil, members that hand their result back
// through a reference parameter, list items that are copied into the list's own, and properties written
// by hand.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/om_object.h"
#include "platform/script/typed_adapters.h"
#include "rtl/exceptions.h"
#include "rtl/prop_value.h"
#include "rtl/set.h"
#include "rtl/typinfo.h"

namespace zf {
class TMemoryStream;
struct TRect;
struct TvxRect;
}

namespace zf::script_bind {

// A set of the model crosses as the bit mask of its first byte: bit n for the element of ordinal n.
template <class E>
struct TValue<Set<E>> {
    using Stored = Set<E>;
    static Set<E> From(const Variant& v) { return Set<E>::FromBits(static_cast<uint32_t>(ValueAsInteger(v)) & 0xFFu); }
    static Variant To(const Set<E>& x) { return Variant(static_cast<int32_t>(x.ToBits() & 0xFFu)); }
};

} // namespace zf::script_bind

namespace zf::model_binding {

using namespace script_bind;

template <class T>
T* Self(VM& vm) {
    return static_cast<T*>(vm.MachineInstance());
}

template <class A>
void RefuseNil(const A& a) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<A>>)
        if (!a) RaiseScriptError("Object expected but nil found");
}

template <auto Fn>
struct TNotNil;
template <class C, class R, class... A, R (C::*Fn)(A...)>
struct TNotNil<Fn> {
    static R Call(C* self, A... a) {
        (RefuseNil(a), ...);
        return (self->*Fn)(std::forward<A>(a)...);
    }
};
template <class C, class R, class... A, R (C::*Fn)(A...) const>
struct TNotNil<Fn> {
    static R Call(C* self, A... a) {
        (RefuseNil(a), ...);
        return (self->*Fn)(std::forward<A>(a)...);
    }
};
// A routine standing for a member (the object first) or a routine of the unit.
template <class R, class... A, R (*Fn)(A...)>
struct TNotNil<Fn> {
    static R Call(A... a) {
        (RefuseNil(a), ...);
        return Fn(std::forward<A>(a)...);
    }
};

// The member (or routine) with nil refused for each of its object parameters, for Method and Routine:
//   Method(cls, "EnumPhantomFiles", NotNil<&TImageItem::EnumPhantomFiles>());
template <auto Fn>
constexpr auto NotNil() {
    return &TNotNil<Fn>::Call;
}

// A member that hands its result back through its last parameter, as a function giving it.
template <auto Fn>
struct TOutResult;
template <class C, class R, void (C::*Fn)(R&)>
struct TOutResult<Fn> {
    static R Call(C* self) {
        R result{};
        (self->*Fn)(result);
        return result;
    }
};
template <class C, class A, class R, void (C::*Fn)(A, R&)>
struct TOutResult<Fn> {
    static R Call(C* self, A a) {
        R result{};
        (self->*Fn)(a, result);
        return result;
    }
};
template <class C, class A, class B, class R, void (C::*Fn)(A, B, R&)>
struct TOutResult<Fn> {
    static R Call(C* self, A a, B b) {
        R result{};
        (self->*Fn)(a, b, result);
        return result;
    }
};
template <auto Fn>
constexpr auto OutResult() {
    return &TOutResult<Fn>::Call;
}

// Object argument i of class T, nil allowed unless `needed`.
template <class T>
T* ObjectArg(VM& vm, int i, bool needed = false) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), !needed));
}
inline std::string TextArg(VM& vm, int i) {
    return FromScript<std::string>(vm.ArgValue(i));
}
inline int32_t IntArg(VM& vm, int i) {
    return ValueAsInteger(vm.ArgValue(i));
}
inline bool BoolArg(VM& vm, int i) {
    return vm.ArgValue(i).AsBoolean();
}

// A property of class T written by hand: `get` gives the script value, `set` (when given) takes it.
template <class T, class G, class S = std::nullptr_t>
void PropOf(TatClass* cls, const char* name, G get, S set = nullptr) {
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        setter = [set](TObject* o, const Variant& v) { set(static_cast<T*>(o), v); };
    cls->BindProperty(name, [get](TObject* o) { return Variant(get(static_cast<T*>(o))); }, std::move(setter));
}

// A variable of the program, read and written as it is.
template <class V>
void PlainVariable(TatLibrary& lib, const char* name, V& variable) {
    lib.AddVariable(
        name, [&variable] { return ToScript(variable); }, [&variable](const Variant& v) { variable = FromScript<V>(v); });
}

// A stream its object owns, written by a script: the given stream's bytes replace the owned stream's, so
// that the object keeps the one stream it frees (nil is refused).
void CopyIntoOwnedStream(TMemoryStream* owned, const Variant& value);

// Assign(Source): the object's virtual Assign from another object of the model (nil refused).
template <class T>
void BindAssign(TatClass* cls) {
    cls->BindMethod("Assign", 1, false, [](VM& vm) { Self<T>(vm)->Assign(ObjectArg<TOMObject>(vm, 0, true)); });
}

// Rectangles cross as record wrappers with Left, Top, Right and Bottom; each read is a new wrapper. A
// value that is no wrapper is the script's error.
Variant RectValue(const TRect& rect);
TRect RectFrom(const Variant& value);
Variant FloatRectValue(const TvxRect& rect);
TvxRect FloatRectFrom(const Variant& value);

// The default indexed Items of list class L, whose items are of class I: writing copies the given item
// into the list's own (the list keeps owning its items; nil is refused).
template <class L, class I>
void BindItems(TatClass* cls, const char* name = "Items", bool writable = true, bool isDefault = true) {
    std::function<void(TObject*, const Variant*, const Variant&)> setter;
    if (writable)
        setter = [](TObject* o, const Variant* index, const Variant& v) {
            I* source = static_cast<I*>(ValueAsObject(v, I::StaticClass()));
            I* target = static_cast<L*>(o)->Items(ValueAsInteger(index[0]));
            if (target != source) target->Assign(source);
        };
    cls->BindIndexedProperty(
        name, 1, [](TObject* o, const Variant* index) { return VarFromObject(static_cast<L*>(o)->Items(ValueAsInteger(index[0]))); },
        std::move(setter), isDefault);
}

// An object argument the member reads or writes through: nil fails the script.
template <class T>
T* Needed(T* object, const char* what = "Object") {
    if (!object) RaiseScriptError(std::string(what) + " expected but nil found");
    return object;
}

// A list class of the model with its typed, copying Items.
// A script names the item class when it makes a list (TList.Create(TItem, 'name')): it is registered.
template <class L, class I>
TatClass* BindList(TatLibrary& lib, const char* name, TatClass* parent) {
    TatClass* c = lib.BindClass(name, parent, L::StaticClass());
    BindItems<L, I>(c);
    RegisterClass(I::StaticClass());
    return c;
}

// Published enumeration properties that cross as their ordinal (not their name), so that a script compares
// them with the library's constants.
inline void BindOrdinals(TatClass* cls, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        PPropInfo prop = GetPropInfo(cls->RtlClass(), name);
        if (!prop) throw EInvalidOperation(std::string("No published property ") + name + " to bind");
        cls->BindProperty(prop->Name, [prop](TObject* o) { return GetPropValue(o, prop, false); },
                          prop->Writable() ? [prop](TObject* o, const Variant& v) { SetPropValue(o, prop, v); }
                                           : std::function<void(TObject*, const Variant&)>());
    }
}

// A text variable of a unit, read and written directly.
inline void TextVariable(TatLibrary& lib, const char* name, std::string& variable) {
    lib.AddVariable(
        name, [&variable] { return Variant(variable); },
        [&variable](const Variant& v) { variable = FromScript<std::string>(v); });
}

// An object the program owns and frees itself (a unit's model, lock or cache): a script reads it and may
// assign the same one back, never one of its own in its place.
template <class T>
void ProgramObjectVariable(TatLibrary& lib, const char* name, std::function<T*()> get) {
    lib.AddVariable(name, [get] { return VarFromObject(get()); }, [get, name](const Variant& v) {
        if (ValueAsObject(v, T::StaticClass(), true) != get())
            RaiseScriptError(std::string(name) + " belongs to the program and cannot be replaced");
    });
}

} // namespace zf::model_binding
