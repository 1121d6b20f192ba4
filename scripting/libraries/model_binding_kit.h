#pragma once
// What the image model's libraries share to bind members: script values into the C++ parameter types and
// results back, by the value rules of bound members (lenient integers, one-byte sets as their low byte,
// objects as checked handles), and one-line bindings of members whose parameters need nothing more.
// A non-const reference parameter is a var argument: read before the call, written back after the result.

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/script/bindings.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "rtl/object.h"
#include "rtl/set.h"
#include "rtl/variant.h"

namespace zf::model_binding {

using VM = TatVirtualMachine;

template <class T>
T* Self(VM& vm) {
    return static_cast<T*>(vm.MachineInstance());
}

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {};

// A whole 64-bit integer from an integer value; anything else by the lenient rule.
inline int64_t Int64Value(const Variant& v) {
    switch (v.VType()) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
    case varByte:
    case varWord:
    case varLongWord:
    case varQWord: return v.AsInt64();
    default: return ValueAsInteger(v);
    }
}

// An object a list or field holds, as a script value; one the script has freed since is an error.
inline Variant ObjectValue(TObject* obj) {
    if (ScriptFreedObject(obj)) RaiseScriptError("Object reference is not valid (the object was freed)");
    return VarFromObject(obj);
}

// The script value as a parameter of type V; an object parameter takes nil only with Nil.
template <class V, bool Nil = true>
V FromValue(const Variant& v) {
    if constexpr (std::is_same_v<V, bool>) return v.AsBoolean();
    else if constexpr (std::is_same_v<V, std::string>) return VarIsNull(v) ? std::string() : VarToStr(v);
    else if constexpr (std::is_same_v<V, Variant>) return v;
    else if constexpr (std::is_floating_point_v<V>) return static_cast<V>(v.AsDouble());
    else if constexpr (std::is_same_v<V, int64_t>) return Int64Value(v);
    else if constexpr (std::is_integral_v<V>) return static_cast<V>(ValueAsInteger(v));
    else if constexpr (std::is_enum_v<V>) return static_cast<V>(ValueAsInteger(v));
    else if constexpr (IsSet<V>::value) return V::FromBits(static_cast<uint32_t>(ValueAsInteger(v)) & 0xFFu);
    else if constexpr (std::is_pointer_v<V>)
        return static_cast<V>(ValueAsObject(v, std::remove_cv_t<std::remove_pointer_t<V>>::StaticClass(), Nil));
    else static_assert(sizeof(V) == 0, "no script conversion for this parameter type");
}

// A member's value as a script value.
template <class V>
Variant ToValue(const V& value) {
    if constexpr (std::is_same_v<V, bool>) return Variant(value);
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, Variant>) return Variant(value);
    else if constexpr (std::is_same_v<V, float>) return Variant(static_cast<double>(value));
    else if constexpr (std::is_floating_point_v<V>) return Variant(value);
    else if constexpr (std::is_same_v<V, int64_t>) return Variant(value);
    else if constexpr (std::is_integral_v<V>) return Variant(static_cast<int32_t>(value));
    else if constexpr (std::is_enum_v<V>) return Variant(static_cast<int32_t>(value));
    else if constexpr (IsSet<V>::value) return Variant(static_cast<int32_t>(value.ToBits() & 0xFFu));
    else if constexpr (std::is_pointer_v<V>) return ObjectValue(const_cast<TObject*>(static_cast<const TObject*>(value)));
    else static_assert(sizeof(V) == 0, "no script conversion for this result type");
}

template <class A>
constexpr bool IsVarParam = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class A>
using Local = std::remove_cvref_t<A>;

template <bool Nil, class... A, size_t... I>
std::tuple<Local<A>...> ReadArgs(VM& vm, std::index_sequence<I...>) {
    return std::tuple<Local<A>...>{FromValue<Local<A>, Nil>(vm.ArgValue(static_cast<int>(I)))...};
}

template <class... A, size_t... I>
void WriteBack(VM& vm, std::tuple<Local<A>...>& args, std::index_sequence<I...>) {
    (
        [&] {
            if constexpr (IsVarParam<A>) vm.WriteBackArg(static_cast<int>(I), ToValue(std::get<I>(args)));
        }(),
        ...);
}

template <class... A>
constexpr bool AnyVar = (IsVarParam<A> || ...);

template <class... A, size_t... I>
void MarkVars(TScriptMethodInfo& m, std::index_sequence<I...>) {
    m.ByRef.assign(sizeof...(A), false);
    ((m.ByRef[I] = IsVarParam<A>), ...);
}

// Calls f with the converted arguments, sets the result, then writes the var arguments back.
template <class R, bool Nil, class... A, class F>
void Invoke(VM& vm, F&& f) {
    auto args = ReadArgs<Nil, A...>(vm, std::index_sequence_for<A...>{});
    if constexpr (std::is_void_v<R>) {
        std::apply(f, args);
    } else {
        R result = std::apply(f, args);
        vm.SetResult(ToValue(Local<R>(result)));
    }
    if constexpr (AnyVar<A...>) WriteBack<A...>(vm, args, std::index_sequence_for<A...>{});
}

// The shape every bound call shares: its argument types A, its result R, and how it reaches the C++ call
// (Reach::Call(vm, args...)).
template <class R, class Reach, class... A>
struct BoundCall {
    using Result = R;
    static constexpr int Count = sizeof...(A);
    template <bool Nil>
    static void Call(VM& vm) {
        Invoke<R, Nil, A...>(vm, [&vm](auto&... a) -> R { return Reach::Call(vm, a...); });
    }
    static void Mark(TScriptMethodInfo& m) {
        if constexpr (AnyVar<A...>) MarkVars<A...>(m, std::index_sequence_for<A...>{});
    }
};

template <auto F, class T>
struct ReachMember {
    template <class... V>
    static decltype(auto) Call(VM& vm, V&... a) {
        return (Self<T>(vm)->*F)(a...);
    }
};
template <auto F>
struct ReachRoutine {
    template <class... V>
    static decltype(auto) Call(VM&, V&... a) {
        return F(a...);
    }
};
template <auto F, class T>
struct ReachWithSelf {
    template <class... V>
    static decltype(auto) Call(VM& vm, V&... a) {
        return F(Self<T>(vm), a...);
    }
};

template <auto F>
struct MemberCall;
template <class T, class R, class... A, R (T::*F)(A...)>
struct MemberCall<F> : BoundCall<R, ReachMember<F, T>, A...> {
    using Class = T;
};
template <class T, class R, class... A, R (T::*F)(A...) const>
struct MemberCall<F> : BoundCall<R, ReachMember<F, T>, A...> {
    using Class = T;
};
template <class R, class... A, R (*F)(A...)>
struct MemberCall<F> : BoundCall<R, ReachRoutine<F>, A...> {};

// A routine that stands for a member: its first parameter is the object the script called it on.
template <auto F>
struct SelfCall;
template <class T, class R, class... A, R (*F)(T*, A...)>
struct SelfCall<F> : BoundCall<R, ReachWithSelf<F, T>, A...> {};

// A member that hands its result back through its last parameter, as a function giving it.
template <auto F>
struct OutResult;
template <class T, class R, void (T::*F)(R&)>
struct OutResult<F> {
    static R Call(T* self) {
        R result{};
        (self->*F)(result);
        return result;
    }
};
template <class T, class A, class R, void (T::*F)(A, R&)>
struct OutResult<F> {
    static R Call(T* self, A a) {
        R result{};
        (self->*F)(a, result);
        return result;
    }
};
template <class T, class A, class B, class R, void (T::*F)(A, B, R&)>
struct OutResult<F> {
    static R Call(T* self, A a, B b) {
        R result{};
        (self->*F)(a, b, result);
        return result;
    }
};

template <auto F, bool Nil = false>
TScriptMethodInfo& Extra(TatClass* cls, const char* name) {
    using C = SelfCall<F>;
    TScriptMethodInfo& m = cls->BindMethod(name, C::Count, !std::is_void_v<typename C::Result>, &C::template Call<Nil>);
    C::Mark(m);
    return m;
}

// A member bound under its script name: argument count and var positions from its C++ parameters. Its
// object parameters refuse nil; MemberNil lets nil through to members that take it.
template <auto F, bool Nil = false>
TScriptMethodInfo& Member(TatClass* cls, const char* name) {
    using C = MemberCall<F>;
    TScriptMethodInfo& m = cls->BindMethod(name, C::Count, !std::is_void_v<typename C::Result>, &C::template Call<Nil>);
    C::Mark(m);
    return m;
}

template <auto F>
TScriptMethodInfo& MemberNil(TatClass* cls, const char* name) {
    return Member<F, true>(cls, name);
}

// A routine of the library's unit.
template <auto F, bool Nil = false>
TScriptMethodInfo& Routine(TatLibrary& lib, const char* name) {
    using C = MemberCall<F>;
    TScriptMethodInfo& m = lib.BindMethod(name, C::Count, !std::is_void_v<typename C::Result>, &C::template Call<Nil>);
    C::Mark(m);
    return m;
}

// A hand-written member: `call` reads the arguments itself.
inline TScriptMethodInfo& Custom(TatClass* cls, const char* name, int argCount, bool hasResult, TScriptMethod call) {
    return cls->BindMethod(name, argCount, hasResult, std::move(call));
}

// Object argument i of class T, nil allowed unless `needed`.
template <class T>
T* ObjectArg(VM& vm, int i, bool needed = false) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), !needed));
}
inline std::string TextArg(VM& vm, int i) {
    return FromValue<std::string>(vm.ArgValue(i));
}
inline int32_t IntArg(VM& vm, int i) {
    return ValueAsInteger(vm.ArgValue(i));
}
inline bool BoolArg(VM& vm, int i) {
    return vm.ArgValue(i).AsBoolean();
}

template <class T, class A>
void SetVia(T* self, void (T::*set)(A), const Variant& v) {
    (self->*set)(FromValue<Local<A>, false>(v));
}

// A property through a getter (and a setter, when given).
template <auto Get, auto SetF = nullptr>
void Prop(TatClass* cls, const char* name) {
    using G = MemberCall<Get>;
    using T = typename G::Class;
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<decltype(SetF), std::nullptr_t>) {
        setter = [](TObject* o, const Variant& v) {
            using S = MemberCall<SetF>;
            auto* self = static_cast<typename S::Class*>(o);
            SetVia(self, SetF, v);
        };
    }
    cls->BindProperty(name, [](TObject* o) { return ToValue((static_cast<T*>(o)->*Get)()); }, std::move(setter));
}

// A property computed by lambdas over the object (for fields and members whose form differs).
template <class T, class G, class S = std::nullptr_t>
void PropOf(TatClass* cls, const char* name, G get, S set = nullptr) {
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        setter = [set](TObject* o, const Variant& v) { set(static_cast<T*>(o), v); };
    cls->BindProperty(name, [get](TObject* o) { return Variant(get(static_cast<T*>(o))); }, std::move(setter));
}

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
        name, 1, [](TObject* o, const Variant* index) { return ObjectValue(static_cast<L*>(o)->Items(ValueAsInteger(index[0]))); },
        std::move(setter), isDefault);
}

// Enumeration values as integer constants, 0 upward.
inline void Ordinals(TatLibrary& lib, std::initializer_list<const char*> names, int first = 0) {
    int ordinal = first;
    for (const char* name : names)
        lib.BindConstant(name, ordinal++);
}

} // namespace zf::model_binding
