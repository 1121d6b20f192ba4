#pragma once
// Typed adapters: a binding line names the C++ member and the compiler writes its wrapper. Arguments and
// results cross by the value conventions of bound members (bindings.h): integers through the lenient
// ValueAsInteger, objects as checked handles (nil allowed, a freed object or another class a script error),
// enumerations as their ordinal; a parameter taken by non-const reference is a var argument, written back
// after the call.
//
//   Method<&TxomList::IndexOf>(cls, "IndexOf");
//   Property<&TxomList::GetCount>(cls, "Count");                       // read-only
//   Property<&TxomItem::GetName, &TxomItem::SetName>(cls, "Name");
//   Field<&TVolumeInfo::Serial>(cls, "Serial");
//   Routine<&MD5Print>(lib, "MD5Print");
//   Routine(lib, "Twice", [](int32_t x) { return 2 * x; });          // a wrapper that does more than forward
//   Method(cls, "Swap", [](TxomList* self, int32_t a, int32_t b) { self->Exchange(a, b); });
//   Constructor<TxomList>(cls);                                        // Create, no arguments
//   Constructor<TxomItem, std::string>(cls);                           // Create(Name)

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/script/bindings.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "rtl/object.h"
#include "rtl/variant.h"

namespace zf::script_bind {

using VM = TatVirtualMachine;

// --- values --------------------------------------------------------------------------------------

template <class T>
struct TValue; // From: script value to the parameter's storage; To: a result to a script value

template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
struct TValue<T> {
    using Stored = T;
    static T From(const Variant& v) {
        if constexpr (sizeof(T) > 4)
            return static_cast<T>(v.AsInt64());
        else
            return static_cast<T>(ValueAsInteger(v));
    }
    static Variant To(T x) {
        if constexpr (std::is_same_v<T, char>)
            return Variant(static_cast<int32_t>(static_cast<unsigned char>(x)));
        else
            return Variant(x);
    }
};

template <>
struct TValue<bool> {
    using Stored = bool;
    static bool From(const Variant& v) { return v.AsBoolean(); }
    static Variant To(bool x) { return Variant(x); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct TValue<T> {
    using Stored = T;
    static T From(const Variant& v) { return static_cast<T>(v.AsDouble()); }
    static Variant To(T x) { return Variant(static_cast<double>(x)); }
};

template <class T>
    requires std::is_enum_v<T>
struct TValue<T> {
    using Stored = T;
    static T From(const Variant& v) { return static_cast<T>(ValueAsInteger(v)); }
    static Variant To(T x) { return Variant(static_cast<int32_t>(x)); }
};

template <>
struct TValue<std::string> {
    using Stored = std::string;
    static std::string From(const Variant& v) { return v.AsString(); }
    static Variant To(std::string x) { return Variant(std::move(x)); }
};

template <>
struct TValue<std::string_view> {
    using Stored = std::string; // the text lives as long as the call
    static std::string From(const Variant& v) { return v.AsString(); }
    static Variant To(std::string_view x) { return Variant(x); }
};

template <>
struct TValue<const char*> {
    using Stored = std::string;
    static std::string From(const Variant& v) { return v.AsString(); }
    static Variant To(const char* x) { return Variant(x); }
};

template <>
struct TValue<Variant> {
    using Stored = Variant;
    static Variant From(const Variant& v) { return v; }
    static Variant To(Variant x) { return x; }
};

template <>
struct TValue<Currency> {
    using Stored = Currency;
    static Currency From(const Variant& v) { return v.AsCurrency(); }
    static Variant To(Currency x) { return Variant(x); }
};

template <class T>
    requires std::is_base_of_v<TObject, T>
struct TValue<T*> {
    using Stored = T*;
    static T* From(const Variant& v) {
        TObject* obj = ValueAsObject(v, T::StaticClass(), true);
        if (!obj) return nullptr;
        // A class that does not declare itself shares its ancestor's class information.
        T* typed = dynamic_cast<T*>(obj);
        if (!typed) RaiseScriptError("Object of class " + obj->ClassName() + " is not the expected class");
        return typed;
    }
    static Variant To(T* x) { return VarFromObject(const_cast<std::remove_const_t<T>*>(x)); }
};

template <class T>
using TBare = std::remove_cvref_t<T>;
template <class T>
using TStored = typename TValue<TBare<T>>::Stored;
// A parameter the callee writes: the script must pass a variable there.
template <class T>
inline constexpr bool kIsVarParam = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

template <class T>
TStored<T> FromScript(const Variant& v) {
    return TValue<TBare<T>>::From(v);
}
template <class T>
Variant ToScript(T&& x) {
    return TValue<TBare<T>>::To(std::forward<T>(x));
}

// --- callables ------------------------------------------------------------------------------------

template <class F>
struct TCallable;
template <class R, class... A>
struct TCallable<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct TCallable<R (*)(A...) noexcept> : TCallable<R (*)(A...)> {};
template <class R, class C, class... A>
struct TCallable<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct TCallable<R (C::*)(A...) const> : TCallable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct TCallable<R (C::*)(A...) noexcept> : TCallable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct TCallable<R (C::*)(A...) const noexcept> : TCallable<R (C::*)(A...)> {};
// A lambda: its call operator's parameters.
template <class F>
    requires requires { &F::operator(); }
struct TCallable<F> {
    using Result = typename TCallable<decltype(&F::operator())>::Result;
    using Args = typename TCallable<decltype(&F::operator())>::Args;
};

// Reads the arguments from `first` on, calls `f` with `lead...` before them, writes var arguments back and
// sets the result.
template <class R, class Args, int First = 0, class F, class... Lead>
void CallWithArgs(VM& vm, F&& f, Lead... lead) {
    constexpr int n = static_cast<int>(std::tuple_size_v<Args>);
    [&]<size_t... I>(std::index_sequence<I...>) {
        std::tuple<TStored<std::tuple_element_t<I, Args>>...> args{
            FromScript<std::tuple_element_t<I, Args>>(vm.ArgValue(First + static_cast<int>(I)))...};
        auto call = [&] { return std::invoke(f, lead..., std::get<I>(args)...); };
        if constexpr (std::is_void_v<R>)
            call();
        else
            vm.SetResult(ToScript(call()));
        ((kIsVarParam<std::tuple_element_t<I, Args>> ? vm.WriteBackArg(First + static_cast<int>(I), ToScript(std::get<I>(args)))
                                                     : void()),
         ...);
    }(std::make_index_sequence<n>{});
}

template <class Args>
void MarkVarParams(TScriptMethodInfo& m) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((kIsVarParam<std::tuple_element_t<I, Args>> ? (void)m.SetByRefArgs({static_cast<int>(I)}) : void()), ...);
    }(std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// The object a method runs on, as its class.
template <class C>
C* SelfAs(VM& vm) {
    TObject* obj = vm.MachineInstance();
    if constexpr (std::is_base_of_v<TObject, C>) {
        if (auto* typed = dynamic_cast<C*>(obj)) return typed;
    }
    RaiseScriptError("Method called on an object of another class");
}

template <class M>
struct TMemberOf;
template <class T, class C>
struct TMemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <class Tuple>
struct TDropFirst;
template <class First, class... Rest>
struct TDropFirst<std::tuple<First, Rest...>> {
    using Type = std::tuple<Rest...>;
};

// --- binding lines --------------------------------------------------------------------------------

// A method of the class the entry binds.
template <auto Fn>
TScriptMethodInfo& Method(TatClass* cls, const std::string& name) {
    using Tr = TCallable<decltype(Fn)>;
    using C = typename Tr::Class;
    auto& m = cls->BindMethod(name, static_cast<int>(std::tuple_size_v<typename Tr::Args>),
                              !std::is_void_v<typename Tr::Result>,
                              [](VM& vm) { CallWithArgs<typename Tr::Result, typename Tr::Args>(vm, Fn, SelfAs<C>(vm)); });
    MarkVarParams<typename Tr::Args>(m);
    return m;
}

// A method written here: `f` takes the object first, then the script's arguments.
template <class F>
TScriptMethodInfo& Method(TatClass* cls, const std::string& name, F f) {
    using Tr = TCallable<F>;
    using C = std::remove_pointer_t<std::tuple_element_t<0, typename Tr::Args>>;
    using Args = typename TDropFirst<typename Tr::Args>::Type;
    auto& m = cls->BindMethod(name, static_cast<int>(std::tuple_size_v<Args>), !std::is_void_v<typename Tr::Result>,
                              [f](VM& vm) { CallWithArgs<typename Tr::Result, Args>(vm, f, SelfAs<C>(vm)); });
    MarkVarParams<Args>(m);
    return m;
}

// A class method written here (called on the class: Cls.Name(...)).
template <class F>
TScriptMethodInfo& ClassMethod(TatClass* cls, const std::string& name, F f) {
    using Tr = TCallable<F>;
    auto& m = cls->BindMethod(name, static_cast<int>(std::tuple_size_v<typename Tr::Args>),
                              !std::is_void_v<typename Tr::Result>,
                              [f](VM& vm) { CallWithArgs<typename Tr::Result, typename Tr::Args>(vm, f); });
    m.IsClassMethod = true;
    MarkVarParams<typename Tr::Args>(m);
    return m;
}

// A routine of the library: a function by address, or one written here.
template <auto Fn>
TScriptMethodInfo& Routine(TatLibrary& lib, const std::string& name) {
    using Tr = TCallable<decltype(Fn)>;
    auto& m = lib.BindMethod(name, static_cast<int>(std::tuple_size_v<typename Tr::Args>),
                             !std::is_void_v<typename Tr::Result>,
                             [](VM& vm) { CallWithArgs<typename Tr::Result, typename Tr::Args>(vm, Fn); });
    MarkVarParams<typename Tr::Args>(m);
    return m;
}
template <class F>
TScriptMethodInfo& Routine(TatLibrary& lib, const std::string& name, F f) {
    using Tr = TCallable<F>;
    auto& m = lib.BindMethod(name, static_cast<int>(std::tuple_size_v<typename Tr::Args>),
                             !std::is_void_v<typename Tr::Result>,
                             [f](VM& vm) { CallWithArgs<typename Tr::Result, typename Tr::Args>(vm, f); });
    MarkVarParams<typename Tr::Args>(m);
    return m;
}

// Create(args...): a new T owned by the script. Called on a bound descendant without arguments, it makes
// an object of that descendant.
template <class T, class... A>
TScriptMethodInfo& Constructor(TatClass* cls, const std::string& name = "Create") {
    return cls->DefineConstructor(name, static_cast<int>(sizeof...(A)), [](VM& vm) {
        if constexpr (sizeof...(A) == 0) {
            const TatClass* called = vm.MachineClass();
            if (called && called->RtlClass() && called->RtlClass() != T::StaticClass()) {
                vm.SetResult(VarFromObject(CreateInstance(called->RtlClass())));
                return;
            }
        }
        CallWithArgs<T*, std::tuple<A...>>(vm, [](TStored<A>&... a) { return Create<T>(a...); });
    });
}

// A property read through a getter (a member function without arguments) and, when given, written
// through a setter taking one value.
template <auto Get, auto Set = nullptr>
TScriptPropertyInfo& Property(TatClass* cls, const std::string& name) {
    using G = TCallable<decltype(Get)>;
    using C = typename G::Class;
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
        using S = TCallable<decltype(Set)>;
        using A = std::tuple_element_t<0, typename S::Args>;
        setter = [](TObject* o, const Variant& v) {
            auto value = FromScript<A>(v);
            (dynamic_cast<C*>(o)->*Set)(value);
        };
    }
    return cls->BindProperty(
        name, [](TObject* o) { return ToScript((dynamic_cast<C*>(o)->*Get)()); }, std::move(setter));
}

// A data member read (and, unless read-only, written) directly.
template <auto Member>
TScriptPropertyInfo& Field(TatClass* cls, const std::string& name, bool writable = true) {
    using C = typename TMemberOf<decltype(Member)>::Class;
    using T = typename TMemberOf<decltype(Member)>::Type;
    std::function<void(TObject*, const Variant&)> setter;
    if (writable)
        setter = [](TObject* o, const Variant& v) { dynamic_cast<C*>(o)->*Member = FromScript<T>(v); };
    return cls->BindProperty(name, [](TObject* o) { return ToScript(dynamic_cast<C*>(o)->*Member); }, std::move(setter));
}

// An indexed property (Items[i], Values[name]): the getter takes the indexes, the setter the indexes and
// the value.
template <auto Get, auto Set = nullptr>
TScriptPropertyInfo& Indexed(TatClass* cls, const std::string& name, bool isDefault = false) {
    using G = TCallable<decltype(Get)>;
    using C = typename G::Class;
    using Indexes = typename G::Args;
    constexpr int n = static_cast<int>(std::tuple_size_v<Indexes>);
    auto get = [](TObject* o, const Variant* ix) {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return ToScript((dynamic_cast<C*>(o)->*Get)(FromScript<std::tuple_element_t<I, Indexes>>(ix[I])...));
        }(std::make_index_sequence<n>{});
    };
    std::function<void(TObject*, const Variant*, const Variant&)> set;
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
        using S = TCallable<decltype(Set)>;
        using A = std::tuple_element_t<n, typename S::Args>;
        set = [](TObject* o, const Variant* ix, const Variant& v) {
            [&]<size_t... I>(std::index_sequence<I...>) {
                (dynamic_cast<C*>(o)->*Set)(FromScript<std::tuple_element_t<I, Indexes>>(ix[I])..., FromScript<A>(v));
            }(std::make_index_sequence<n>{});
        };
    }
    return cls->BindIndexedProperty(name, n, get, std::move(set), isDefault);
}

// A variable of the library, through a getter and an optional setter (functions by address).
template <auto Get, auto Set = nullptr>
void Variable(TatLibrary& lib, const std::string& name) {
    std::function<void(const Variant&)> setter;
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
        using A = std::tuple_element_t<0, typename TCallable<decltype(Set)>::Args>;
        setter = [](const Variant& v) { Set(FromScript<A>(v)); };
    }
    lib.AddVariable(name, [] { return ToScript(Get()); }, std::move(setter));
}

// Constants named in order, from 0: the values of an enumeration.
inline void EnumConstants(TatLibrary& lib, std::initializer_list<const char*> names) {
    int32_t ordinal = 0;
    for (const char* name : names) lib.BindConstant(name, ordinal++);
}

} // namespace zf::script_bind
