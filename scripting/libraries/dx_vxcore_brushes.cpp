// dx_vxcore: brushes and their pattern links, fonts, the update-counting base, the base of the point
// transformations and the file filter base, right after the drawing values. A brush's style, colour,
// gradient and bitmap are its published properties; a part assigned through them is copied into the
// brush's own.
#include <cstdint>
#include <string>

#include "platform/script/typed_adapters.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/font.h"
#include "vector/core/notify_persistent.h"
#include "vector/core/picture_filter.h"
#include "vector/core/transformation.h"

namespace zf {

namespace dx_vxcore_brushes {

using namespace script_bind;

namespace {

// A class with an argument-free Create, Destroy and Assign.
template <class T>
TatClass* BindCopyable(TatLibrary& lib, const char* name) {
    TatClass* cls = lib.BindClass(name, nullptr, T::StaticClass());
    Constructor<T>(cls);
    BindDestroy(cls);
    Method<&T::Assign>(cls, "Assign");
    return cls;
}

void BindBrushParts(TatLibrary& lib) {
    BindCopyable<TvxVisual>(lib, "TvxVisual");

    TatClass* resource = lib.BindClass("TvxBrushResource", nullptr, TvxBrushResource::StaticClass());
    BindDestroy(resource);
    Method<&TvxBrushResource::Assign>(resource, "Assign");
    Property<&TvxBrushResource::Brush>(resource, "Brush");

    BindCopyable<TvxBrushBitmap>(lib, "TvxBrushBitmap");
}

void BindBrushAndFont(TatLibrary& lib) {
    using B = TvxBrush;
    TatClass* brush = lib.BindClass("TvxBrush", nullptr, B::StaticClass());
    // The default style (its ordinal) and the default colour.
    Constructor<B, TvxBrushStyle, int32_t>(brush);
    BindDestroy(brush);
    Method<&B::Assign>(brush, "Assign");
    Method<&B::AsString>(brush, "AsString");
    ColorProperty<&B::SolidColor, &B::SetSolidColor>(brush, "SolidColor");
    ColorProperty<&B::DefaultColor>(brush, "DefaultColor");
    Property<&B::DefaultStyle>(brush, "DefaultStyle");

    BindCopyable<TvxFont>(lib, "TvxFont");
}

void BindBases(TatLibrary& lib) {
    using N = TvxNotifyPersistent;
    TatClass* notify = lib.BindClass("TvxNotifyPersistent", nullptr, N::StaticClass());
    Constructor<N>(notify);
    Method<&N::BeginUpdate>(notify, "BeginUpdate");
    Method<&N::EndUpdate>(notify, "EndUpdate");
    Method<&N::IsUpdating>(notify, "IsUpdating");

    using T = TvxCustomTransformation;
    TatClass* transformation = lib.BindClass("TvxCustomTransformation", notify, T::StaticClass());
    // The set-up step again: it brings the transformation back to its starting state.
    Method(transformation, "AfterConstruction", [](T* self) { self->AfterConstruction(); });
    Property<&T::SrcRect, &T::SetSrcRect>(transformation, "SrcRect");

    lib.BindClass("TvxFilter", nullptr, TvxFilter::StaticClass());
}

} // namespace
} // namespace dx_vxcore_brushes

void RegisterVxBrushesAndFonts(TatLibrary& lib) {
    dx_vxcore_brushes::BindBrushParts(lib);
    dx_vxcore_brushes::BindBrushAndFont(lib);
    dx_vxcore_brushes::BindBases(lib);
}

} // namespace zf
