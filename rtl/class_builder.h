/*
 * Turns a getter and an optional setter into a filled TPropInfo record at the end of a class's own
 * property list. Property works out the getter's value type at compile time, lets exactly one
 * branch fill the record, and stores lambdas that take a plain TObject and reach the member
 * through detail::GetValue and detail::SetValue. The TPropBuilder it returns changes that same
 * record in place. It holds only a reference into the list, so its chained calls belong in the
 * same statement as the Property call.
 */
#pragma once
// TClassBuilder<T>: the publishing body of a class registers its published properties with it.
// The kind, type name and value table of each property follow from the getter's value type:
//   bool -> tkBool, enum E (with ZF_ENUM_NAMES) -> tkEnumeration, Set<E> -> tkSet, char -> tkChar,
//   signed/unsigned integers up to 32 bits -> tkInteger, int64_t -> tkInt64, uint64_t -> tkQWord,
//   float/double/long double -> tkFloat, Currency -> tkFloat (ftCurr, set from a float rounded half to even
//   to four decimals), std::string -> tkAString (.Kind(tkWString) for wide texts),
//   Variant -> tkVariant, pointer to a TObject class -> tkClass, std::function -> tkMethod.
// Getters and setters are member functions, member data pointers or callables taking the object.

#include <cstring>
#include <functional>
#include <type_traits>

#include "rtl/currency.h"
#include "rtl/object.h"
#include "rtl/set.h"

namespace zf {

// A declaration is enough to compare types here. The assignments inside Property need the full
// type wherever a Variant property is registered.
class Variant;

namespace detail {

// Element exists only in the Set specialisation, so it may be named only inside a branch that has
// already tested value.
template <class V>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {
    using Element = E;
};
// Matches std::function itself and nothing that merely converts to it: a getter that returns a
// plain function pointer ends at the static_assert in Property.
template <class V>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

// Goes by width and signedness rather than by type name, so two distinct types of equal size and
// sign share a result: int16_t gives otSWord, uint32_t gives otULong.
template <class V>
TOrdType OrdTypeOf() {
    constexpr bool s = std::is_signed_v<V>;
    switch (sizeof(V)) {
    case 1: return s ? otSByte : otUByte;
    case 2: return s ? otSWord : otUWord;
    case 4: return s ? otSLong : otULong;
    default: return s ? otSQWord : otUQWord;
    }
}

// The cast is unchecked, so obj must really be a T or a descendant of it. The decltype(auto)
// result passes a reference from the getter through unchanged, and a copy is made only where the
// calling lambda makes one.
template <class T, class G>
decltype(auto) GetValue(const G& getter, const TObject* obj) {
    return std::invoke(getter, *static_cast<const T*>(obj));
}

template <class T, class S, class V>
void SetValue(const S& setter, TObject* obj, V&& value) {
    T& self = *static_cast<T*>(obj);
    // A data member pointer needs its own branch: std::invoke on one only yields the member and
    // takes no value to assign.
    if constexpr (std::is_member_object_pointer_v<S>)
        self.*setter = std::forward<V>(value);
    else
        std::invoke(setter, self, std::forward<V>(value));
}

} // namespace detail

// Adjusts one property after it has been added.
class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo& info) : FInfo(info) {}
    template <class I>
        requires std::is_integral_v<I>
    TPropBuilder& Default(I value) {
        // Widened to int64_t, the same form in which GetOrd hands out the value.
        FInfo.Default = static_cast<int64_t>(value);
        return *this;
    }
    // A float default is kept as the bit pattern of the single-precision value, as streams compare it.
    template <class F>
        requires std::is_floating_point_v<F>
    TPropBuilder& Default(F value) {
        // Narrowed before the bits are taken, so a double 1.0 and a float 1.0f both give
        // 0x3F800000, kept as 1065353216. The bits pass through an unsigned type, so a negative
        // value is not sign-extended: -1.0 is kept as the positive number 0xBF800000.
        float single = static_cast<float>(value);
        uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        FInfo.Default = static_cast<int64_t>(bits);
        return *this;
    }
    template <class E>
        requires std::is_enum_v<E>
    TPropBuilder& Default(E value) {
        // The cast to int64_t selects the integral overload, so the call does not come back here.
        return Default(static_cast<int64_t>(value));
    }
    template <class E>
    TPropBuilder& Default(Set<E> value) {
        return Default(static_cast<int64_t>(value.ToBits()));
    }
    TPropBuilder& NoDefault() {
        // Leaves no default at all, which is different from a default of 0.
        FInfo.Default.reset();
        return *this;
    }
    TPropBuilder& Stored(bool stored) {
        // The fixed answer is wrapped as a rule, so both overloads fill the same field and the
        // later call wins.
        FInfo.Stored = [stored](const TObject*) { return stored; };
        return *this;
    }
    TPropBuilder& Stored(std::function<bool(const TObject*)> rule) {
        FInfo.Stored = std::move(rule);
        return *this;
    }
    TPropBuilder& TypeName(std::string name) {
        FInfo.TypeName = std::move(name);
        return *this;
    }
    // Only between kinds of one value group (tkAString -> tkWString/tkUString, tkInteger -> tkChar ...).
    TPropBuilder& Kind(TTypeKind kind) {
        FInfo.Kind = kind;
        // Only the name that Property gave is replaced, so a name set earlier through TypeName
        // survives. The accessors stay as they are: wide kinds still go through GetStr and SetStr.
        if (kind == tkWString && FInfo.TypeName == "AnsiString") FInfo.TypeName = "WideString";
        if (kind == tkUString && FInfo.TypeName == "AnsiString") FInfo.TypeName = "UnicodeString";
        return *this;
    }

private:
    TPropInfo& FInfo;
};

template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <class G, class S = std::nullptr_t>
    TPropBuilder Property(std::string name, G getter, S setter = nullptr) {
        using V = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;
        // The record joins the list before it is filled, and p must stay valid until the builder
        // is returned.
        TPropInfo& p = FInfo.OwnProperties.emplace_back();
        p.Name = std::move(name);
        p.DeclaringClass = nullptr; // set when the class is finished
        // Without a setter the branches below leave the Set function empty. The test has to be if
        // constexpr, because SetValue would not compile with a nullptr_t setter.
        constexpr bool writable = !std::is_same_v<S, std::nullptr_t>;

        // The order of the branches matters: bool and the character types are integral too, so
        // they must be tested before the integer branches.
        if constexpr (std::is_same_v<V, bool>) {
            Ordinal<V>(p, getter, setter, tkBool, "Boolean");
            p.EnumType = &BooleanTypeInfo();
            p.OrdType = otUByte;
        } else if constexpr (std::is_enum_v<V>) {
            const TEnumTypeInfo& e = EnumInfo<V>();
            Ordinal<V>(p, getter, setter, tkEnumeration, e.TypeName);
            // The type name is copied but the value table is only pointed at, so the EnumInfo
            // object must outlive this record.
            p.EnumType = &e;
            p.OrdType = otUByte;
        } else if constexpr (detail::IsSet<V>::value) {
            const TEnumTypeInfo& e = EnumInfo<typename detail::IsSet<V>::Element>();
            p.Kind = tkSet;
            p.TypeName = "set of " + e.TypeName;
            p.EnumType = &e;
            p.OrdType = otULong;
            // Sets travel through the ordinal accessors as a bit mask, with ToBits and FromBits in
            // place of the plain casts in Ordinal.
            p.GetOrd = [getter](const TObject* o) {
                return static_cast<int64_t>(detail::GetValue<T>(getter, o).ToBits());
            };
            if constexpr (writable)
                p.SetOrd = [setter](TObject* o, int64_t v) {
                    detail::SetValue<T>(setter, o, V::FromBits(static_cast<uint64_t>(v)));
                };
        } else if constexpr (std::is_same_v<V, char>) {
            Ordinal<V>(p, getter, setter, tkChar, "Char");
            p.OrdType = otUByte;
        } else if constexpr (std::is_same_v<V, char16_t> || std::is_same_v<V, char32_t>) {
            Ordinal<V>(p, getter, setter, tkWChar, "WideChar");
            p.OrdType = otUWord;
        } else if constexpr (std::is_integral_v<V> && sizeof(V) <= 4) {
            Ordinal<V>(p, getter, setter, tkInteger, std::is_signed_v<V> ? "LongInt" : "LongWord");
            p.OrdType = detail::OrdTypeOf<V>();
        } else if constexpr (std::is_integral_v<V>) {
            // Only integers wider than 32 bits get here. An unsigned one crosses GetOrd as its bit
            // pattern: 18446744073709551615 is read as -1, and the cast back in SetOrd restores
            // it.
            Ordinal<V>(p, getter, setter, std::is_signed_v<V> ? tkInt64 : tkQWord,
                       std::is_signed_v<V> ? "Int64" : "QWord");
            p.OrdType = detail::OrdTypeOf<V>();
        } else if constexpr (std::is_floating_point_v<V>) {
            p.Kind = tkFloat;
            if constexpr (std::is_same_v<V, float>) {
                p.FloatType = ftSingle;
                p.TypeName = "Single";
            } else if constexpr (std::is_same_v<V, double>) {
                p.FloatType = ftDouble;
                p.TypeName = "Double";
            } else {
                p.FloatType = ftExtended;
                p.TypeName = "Extended";
            }
            // long double carries every float type, so reading loses nothing, while SetFloat
            // rounds to V: 0.1L written to a float property becomes the nearest single.
            p.GetFloat = [getter](const TObject* o) {
                return static_cast<long double>(detail::GetValue<T>(getter, o));
            };
            if constexpr (writable)
                p.SetFloat = [setter](TObject* o, long double v) {
                    detail::SetValue<T>(setter, o, static_cast<V>(v));
                };
        } else if constexpr (std::is_same_v<V, Currency>) {
            // Streamed as a float value, as the runtime's writer does.
            p.Kind = tkFloat;
            p.FloatType = ftCurr;
            p.TypeName = "Currency";
            p.GetFloat = [getter](const TObject* o) { return Currency(detail::GetValue<T>(getter, o)).ToExtended(); };
            if constexpr (writable)
                p.SetFloat = [setter](TObject* o, long double v) {
                    detail::SetValue<T>(setter, o, Currency::FromExtended(v));
                };
        } else if constexpr (std::is_same_v<V, std::string>) {
            p.Kind = tkAString;
            p.TypeName = "AnsiString";
            // Returns a copy even if the getter gives a reference, so the text does not change
            // with the object afterwards.
            p.GetStr = [getter](const TObject* o) { return std::string(detail::GetValue<T>(getter, o)); };
            if constexpr (writable)
                p.SetStr = [setter](TObject* o, const std::string& v) { detail::SetValue<T>(setter, o, v); };
        } else if constexpr (std::is_same_v<V, Variant>) {
            p.Kind = tkVariant;
            p.TypeName = "Variant";
            p.GetVariant = [getter](const TObject* o, Variant& out) { out = detail::GetValue<T>(getter, o); };
            if constexpr (writable)
                p.SetVariant = [setter](TObject* o, const Variant& v) { detail::SetValue<T>(setter, o, v); };
        } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
            using C = std::remove_pointer_t<V>;
            p.Kind = tkClass;
            p.PropClass = C::StaticClass();
            p.TypeName = p.PropClass->ClassName;
            p.GetObject = [getter](const TObject* o) -> TObject* { return detail::GetValue<T>(getter, o); };
            if constexpr (writable)
                p.SetObject = [setter](TObject* o, TObject* v) {
                    // The setter expects its own class, so the general pointer is converted by As
                    // before the call.
                    C* typed = As<C>(v);
                    detail::SetValue<T>(setter, o, typed);
                };
        } else if constexpr (detail::IsFunction<V>::value) {
            p.Kind = tkMethod;
            p.TypeName = "TMethod";
            // The any holds exactly V, the std::function type of the getter, and SetMethod must be
            // given the same type.
            p.GetMethod = [getter](const TObject* o) { return std::any(V(detail::GetValue<T>(getter, o))); };
            if constexpr (writable)
                p.SetMethod = [setter](TObject* o, const std::any& v) {
                    // An empty any clears the handler by passing an empty function. An any that
                    // holds some other type makes any_cast throw std::bad_any_cast before the
                    // setter runs.
                    detail::SetValue<T>(setter, o, v.has_value() ? std::any_cast<const V&>(v) : V());
                };
        } else {
            // The condition depends on V, so it fails only when this branch is instantiated and
            // not for each use of the template.
            static_assert(sizeof(V) == 0, "this value type cannot be published");
        }
        return TPropBuilder(p);
    }

private:
    // Shared by the kinds whose values convert to and from int64_t with a plain cast. V cannot be
    // deduced from the arguments and must be named in the call. EnumType and OrdType are left to
    // the caller, since they differ between these kinds.
    template <class V, class G, class S>
    static void Ordinal(TPropInfo& p, G getter, S setter, TTypeKind kind, std::string typeName) {
        p.Kind = kind;
        p.TypeName = std::move(typeName);
        p.GetOrd = [getter](const TObject* o) { return static_cast<int64_t>(detail::GetValue<T>(getter, o)); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetOrd = [setter](TObject* o, int64_t v) { detail::SetValue<T>(setter, o, static_cast<V>(v)); };
    }

    TClassInfo& FInfo;
};

} // namespace zf
