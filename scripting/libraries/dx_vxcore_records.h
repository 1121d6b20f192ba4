#pragma once
// The vector kit's records and colours as scripts hold them. A record crosses as a wrapper object of its
// own class (TvxRectWrapper ...) holding a copy of every field: each result or written-back var argument
// is a new wrapper owned by the running script, and an argument must be a wrapper of the record's class
// (nil, a freed object or another class is a script error; a class-less record with the same fields is
// taken). With this header the typed adapters take and give the records directly:
//
//   Method<&TvxBounds::MarginRect>(cls, "MarginRect");            // const TvxRect& in, TvxRect out
//   Routine<&vxOffsetRect>(lib, "vxOffsetRect");                  // TvxRect& written back
//   Routine<SignedColors<&vxColorInvert>()>(lib, "vxColorInvert"); // TvxColor in and out as Integer
//   ColorProperty<&TvxBrush::SolidColor, &TvxBrush::SetSolidColor>(cls, "SolidColor");
//
// A colour (TvxColor, 32 bits $AARRGGBB) reaches a script as the signed integer with the same bits.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/script/bindings.h"
#include "platform/script/typed_adapters.h"
#include "vector/controls/memo.h"
#include "vector/core/types.h"
#include "vector/scene/object.h"

namespace zf {

class TvxPointWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxPointWrapper, TatRecordWrapper)
};
class TvxRectWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxRectWrapper, TatRecordWrapper)
};
class TvxVectorWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxVectorWrapper, TatRecordWrapper)
};
class TvxMatrixWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxMatrixWrapper, TatRecordWrapper)
};
class TvxColorRecWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxColorRecWrapper, TatRecordWrapper)
};
class TvxDragObjectWrapper : public TatRecordWrapper {
    ZF_CLASS(TvxDragObjectWrapper, TatRecordWrapper)
};
class TCaretPositionWrapper : public TatRecordWrapper {
    ZF_CLASS(TCaretPositionWrapper, TatRecordWrapper)
};

namespace vx_records {

// create: a new wrapper holding the record's fields, handed to the running script.
Variant PointToScript(const TvxPoint& p);
Variant RectToScript(const TvxRect& r);
Variant VectorToScript(const TvxVector& v);
Variant MatrixToScript(const TvxMatrix& m);
// The colour's 32 bits seen as Color, HiWord (bytes 0-1), LoWord (bytes 2-3), B, G, R and A.
Variant ColorRecToScript(uint32_t color);
// Source and Data; the list of files is not carried.
Variant DragObjectToScript(const TvxDragObject& d);
Variant CaretPositionToScript(const TCaretPosition& c);

// to-record: the fields of a wrapper of that record's class.
TvxPoint PointFromScript(const Variant& v);
TvxRect RectFromScript(const Variant& v);
TvxVector VectorFromScript(const Variant& v);
TvxMatrix MatrixFromScript(const Variant& v);
TvxDragObject DragObjectFromScript(const Variant& v);
TCaretPosition CaretPositionFromScript(const Variant& v);

// A colour as the script's Integer, and back.
inline int32_t ColorToScript(TvxColor c) {
    return static_cast<int32_t>(c);
}
inline TvxColor ColorFromScript(const Variant& v) {
    return static_cast<TvxColor>(ValueAsInteger(v));
}

} // namespace vx_records

namespace script_bind {

template <>
struct TValue<TvxPoint> {
    using Stored = TvxPoint;
    static TvxPoint From(const Variant& v) { return vx_records::PointFromScript(v); }
    static Variant To(const TvxPoint& x) { return vx_records::PointToScript(x); }
};
template <>
struct TValue<TvxRect> {
    using Stored = TvxRect;
    static TvxRect From(const Variant& v) { return vx_records::RectFromScript(v); }
    static Variant To(const TvxRect& x) { return vx_records::RectToScript(x); }
};
template <>
struct TValue<TvxVector> {
    using Stored = TvxVector;
    static TvxVector From(const Variant& v) { return vx_records::VectorFromScript(v); }
    static Variant To(const TvxVector& x) { return vx_records::VectorToScript(x); }
};
template <>
struct TValue<TvxMatrix> {
    using Stored = TvxMatrix;
    static TvxMatrix From(const Variant& v) { return vx_records::MatrixFromScript(v); }
    static Variant To(const TvxMatrix& x) { return vx_records::MatrixToScript(x); }
};
template <>
struct TValue<TvxDragObject> {
    using Stored = TvxDragObject;
    static TvxDragObject From(const Variant& v) { return vx_records::DragObjectFromScript(v); }
    static Variant To(const TvxDragObject& x) { return vx_records::DragObjectToScript(x); }
};
template <>
struct TValue<TCaretPosition> {
    using Stored = TCaretPosition;
    static TCaretPosition From(const Variant& v) { return vx_records::CaretPositionFromScript(v); }
    static Variant To(const TCaretPosition& x) { return vx_records::CaretPositionToScript(x); }
};

// A kit routine or member with every TvxColor parameter and result as the script's signed Integer.
template <class T>
using TColorAsInt =
    std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, TvxColor> && !kIsVarParam<T>, int32_t, T>;

template <auto Fn>
struct TSignedColors;
template <class R, class... A, R (*Fn)(A...)>
struct TSignedColors<Fn> {
    static TColorAsInt<R> Call(TColorAsInt<A>... a) {
        if constexpr (std::is_void_v<R>)
            Fn(static_cast<A>(a)...);
        else
            return static_cast<TColorAsInt<R>>(Fn(static_cast<A>(a)...));
    }
};
template <class C, class R, class... A, R (C::*Fn)(A...)>
struct TSignedColors<Fn> {
    static TColorAsInt<R> Call(C* self, TColorAsInt<A>... a) {
        if constexpr (std::is_void_v<R>)
            (self->*Fn)(static_cast<A>(a)...);
        else
            return static_cast<TColorAsInt<R>>((self->*Fn)(static_cast<A>(a)...));
    }
};
template <class C, class R, class... A, R (C::*Fn)(A...) const>
struct TSignedColors<Fn> {
    static TColorAsInt<R> Call(C* self, TColorAsInt<A>... a) {
        if constexpr (std::is_void_v<R>)
            (self->*Fn)(static_cast<A>(a)...);
        else
            return static_cast<TColorAsInt<R>>((self->*Fn)(static_cast<A>(a)...));
    }
};
template <auto Fn>
constexpr auto SignedColors() {
    return &TSignedColors<Fn>::Call;
}

// A colour property read through the member Get and, when given, written through Set.
template <auto Get, auto Set = nullptr>
TScriptPropertyInfo& ColorProperty(TatClass* cls, const std::string& name) {
    using C = typename TCallable<decltype(Get)>::Class;
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
        setter = [](TObject* o, const Variant& v) { (dynamic_cast<C*>(o)->*Set)(vx_records::ColorFromScript(v)); };
    return cls->BindProperty(
        name, [](TObject* o) { return Variant(vx_records::ColorToScript((dynamic_cast<C*>(o)->*Get)())); },
        std::move(setter));
}

} // namespace script_bind
} // namespace zf
