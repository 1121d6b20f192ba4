/*
 * Copies the vector kit's records between C++ and running scripts, in two halves that mirror each
 * other. Going out, the fields of a record are packed as Variants and attached by name to a new
 * wrapper of the record's own class. Coming in, WrapperOf checks the argument's class, the fields
 * are read back by name, and a plain record is returned. The field name tables join the halves, so
 * a renamed field must change on both sides. Nothing is shared afterwards: a script that edits a
 * wrapper does not touch the record it came from.
 */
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

// A field of single precision, as the record holds it.
Variant Single(float x) {
    // Every float is exactly representable as a double, so a field the script leaves alone comes
    // back through SingleField as the same float.
    return Variant(static_cast<double>(x));
}

// A record made by a library whose records have no class of their own (the picture libraries' rectangles)
// carries the same fields and is taken too.
template <class W>
TatRecordWrapper& WrapperOf(const Variant& v) {
    // The first lookup accepts an object of any class and may yield null, so it can test for the
    // base wrapper class itself. The comparison is for equality, not descent: a TvxPointWrapper
    // passed as a rectangle does not match here and goes on to the strict lookup below, which
    // demands W.
    TObject* obj = ValueAsObject(v, TClass(nullptr), true);
    if (obj && obj->ClassType() == TatRecordWrapper::StaticClass()) return *static_cast<TatRecordWrapper*>(obj);
    return *static_cast<TatRecordWrapper*>(ValueAsObject(v, W::StaticClass()));
}

// Reads as double and narrows, so a number the script computed is rounded to single precision
// here.
float SingleField(TatRecordWrapper& w, const char* name) {
    return static_cast<float>(w[name].AsDouble());
}

// Names pair with the values arrays below by position, so the order must match in both places.
constexpr const char* kPointFields[] = {"X", "Y"};
constexpr const char* kRectFields[] = {"Left", "Top", "Right", "Bottom"};
constexpr const char* kVectorFields[] = {"X", "Y", "W"};
constexpr const char* kMatrixFields[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};

} // namespace

Variant PointToScript(const TvxPoint& p) {
    Variant values[] = {Single(p.X), Single(p.Y)};
    return TatRecordWrapper::Make<TvxPointWrapper>(kPointFields, values);
}

Variant RectToScript(const TvxRect& r) {
    Variant values[] = {Single(r.Left), Single(r.Top), Single(r.Right), Single(r.Bottom)};
    return TatRecordWrapper::Make<TvxRectWrapper>(kRectFields, values);
}

Variant VectorToScript(const TvxVector& v) {
    Variant values[] = {Single(v.X), Single(v.Y), Single(v.W)};
    return TatRecordWrapper::Make<TvxVectorWrapper>(kVectorFields, values);
}

Variant MatrixToScript(const TvxMatrix& m) {
    Variant values[] = {Single(m.m11), Single(m.m12), Single(m.m13), Single(m.m21), Single(m.m22),
                        Single(m.m23), Single(m.m31), Single(m.m32), Single(m.m33)};
    return TatRecordWrapper::Make<TvxMatrixWrapper>(kMatrixFields, values);
}

Variant ColorRecToScript(uint32_t color) {
    // The shift is done on the unsigned value, so no sign bits leak in. For $80FF4020, byte(0) is
    // $20, byte(1) $40, byte(2) $FF and byte(3) $80.
    auto byte = [color](int i) { return Variant(static_cast<int32_t>((color >> (8 * i)) & 0xFFu)); };
    // For $80FF4020, HiWord is $4020, LoWord is $80FF, and Color is negative because the top bit
    // is set.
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
    // Pointers stand in the same order as kMatrixFields, so index 3 reads "m21" into m.m21.
    // Reordering one list alone would silently swap cells.
    float* fields[] = {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m23, &m.m31, &m.m32, &m.m33};
    for (int i = 0; i < 9; ++i)
        *fields[i] = SingleField(w, kMatrixFields[i]);
    return m;
}

TvxDragObject DragObjectFromScript(const Variant& v) {
    TatRecordWrapper& w = WrapperOf<TvxDragObjectWrapper>(v);
    TvxDragObject d;
    // Source may be of any class and may be nil, unlike the record itself. Only Source and Data
    // are filled; the rest of d stays as constructed.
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
