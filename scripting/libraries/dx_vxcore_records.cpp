#include "scripting/libraries/dx_vxcore_records.h"

#include <initializer_list>

#include "platform/script/script_errors.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPointWrapper)
ZF_IMPLEMENT_CLASS(TvxRectWrapper)
ZF_IMPLEMENT_CLASS(TvxVectorWrapper)
ZF_IMPLEMENT_CLASS(TvxMatrixWrapper)
ZF_IMPLEMENT_CLASS(TvxColorRecWrapper)
ZF_IMPLEMENT_CLASS(TvxDragObjectWrapper)
ZF_IMPLEMENT_CLASS(TCaretPositionWrapper)

namespace vx_records {

namespace {

using TFields = std::vector<std::pair<std::string, Variant>>;

// A field of single precision, as the record holds it.
Variant Single(float x) {
    return Variant(static_cast<double>(x));
}

TFields Singles(std::initializer_list<const char*> names, std::initializer_list<float> values) {
    TFields fields;
    auto v = values.begin();
    for (const char* name : names)
        fields.emplace_back(name, Single(*v++));
    return fields;
}

// The record's own wrapper, or a plain record with its fields (what other libraries make of the same
// types); a wrapper of another record type is refused.
template <class W>
TatRecordWrapper& WrapperOf(const Variant& v) {
    TObject* o = ValueAsObject(v, TatRecordWrapper::StaticClass());
    if (o->ClassType() == TatRecordWrapper::StaticClass()) return *static_cast<TatRecordWrapper*>(o);
    return *static_cast<TatRecordWrapper*>(ValueAsObject(v, W::StaticClass()));
}

float SingleField(TatRecordWrapper& w, const char* name) {
    return static_cast<float>(w[name].AsDouble());
}

constexpr const char* kMatrixFields[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};

} // namespace

Variant PointToScript(const TvxPoint& p) {
    return TatRecordWrapper::Make(Create<TvxPointWrapper>(), Singles({"X", "Y"}, {p.X, p.Y}));
}

Variant RectToScript(const TvxRect& r) {
    return TatRecordWrapper::Make(Create<TvxRectWrapper>(), Singles({"Left", "Top", "Right", "Bottom"},
                                                                    {r.Left, r.Top, r.Right, r.Bottom}));
}

Variant VectorToScript(const TvxVector& v) {
    return TatRecordWrapper::Make(Create<TvxVectorWrapper>(), Singles({"X", "Y", "W"}, {v.X, v.Y, v.W}));
}

Variant MatrixToScript(const TvxMatrix& m) {
    const float values[] = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
    TFields fields;
    for (int i = 0; i < 9; ++i)
        fields.emplace_back(kMatrixFields[i], Single(values[i]));
    return TatRecordWrapper::Make(Create<TvxMatrixWrapper>(), std::move(fields));
}

Variant ColorRecToScript(uint32_t color) {
    auto byte = [color](int i) { return Variant(static_cast<int32_t>((color >> (8 * i)) & 0xFFu)); };
    return TatRecordWrapper::Make(Create<TvxColorRecWrapper>(),
                                  {{"Color", Variant(static_cast<int32_t>(color))},
                                   {"HiWord", Variant(static_cast<int32_t>(color & 0xFFFFu))},
                                   {"LoWord", Variant(static_cast<int32_t>(color >> 16))},
                                   {"B", byte(0)},
                                   {"G", byte(1)},
                                   {"R", byte(2)},
                                   {"A", byte(3)}});
}

Variant DragObjectToScript(const TvxDragObject& d) {
    return TatRecordWrapper::Make(Create<TvxDragObjectWrapper>(),
                                  {{"Source", VarFromObject(d.Source)}, {"Data", d.Data}});
}

Variant CaretPositionToScript(const TCaretPosition& c) {
    return TatRecordWrapper::Make(Create<TCaretPositionWrapper>(),
                                  {{"Line", Variant(c.Line)}, {"Pos", Variant(c.Pos)}});
}

TvxPoint PointFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxPointWrapper>(v);
    return {SingleField(w, "X"), SingleField(w, "Y")};
}

TvxRect RectFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxRectWrapper>(v);
    return {SingleField(w, "Left"), SingleField(w, "Top"), SingleField(w, "Right"), SingleField(w, "Bottom")};
}

TvxVector VectorFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxVectorWrapper>(v);
    return {SingleField(w, "X"), SingleField(w, "Y"), SingleField(w, "W")};
}

TvxMatrix MatrixFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxMatrixWrapper>(v);
    TvxMatrix m;
    float* fields[] = {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m23, &m.m31, &m.m32, &m.m33};
    for (int i = 0; i < 9; ++i)
        *fields[i] = SingleField(w, kMatrixFields[i]);
    return m;
}

TvxDragObject DragObjectFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxDragObjectWrapper>(v);
    TvxDragObject d;
    d.Source = ValueAsObject(w["Source"], TClass(nullptr), true);
    d.Data = w["Data"];
    return d;
}

TCaretPosition CaretPositionFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TCaretPositionWrapper>(v);
    return {ValueAsInteger(w["Line"]), ValueAsInteger(w["Pos"])};
}

} // namespace vx_records
} // namespace zf
