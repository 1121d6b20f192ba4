// dx_vxcore: TvxPathData for scripts: building outlines point by point, transforming them and reading their
// bounds. Its text form and resource name reach scripts as published properties.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/path_data.h"

namespace zf::dx_vxcore_path_data {

using namespace dx_vxcore;
using T = TvxPathData;

// Nothing in this group is wrapped in MainThreadOnly, unlike the shapes that use path data, so
// these calls run on whichever thread the script makes them from.
void BindBuilding(TatClass* c) {
    Constructor<T>(c);
    BindDestroy(c);
    // The lambda fixes the parameter as TPersistent, so the script may hand over a source of
    // another class than TvxPathData; the object's own Assign decides what it accepts.
    Method(c, "Assign", [](T* self, TPersistent* source) { self->Assign(source); });
    Method<&T::LastPoint>(c, "LastPoint");
    Method<&T::MoveTo>(c, "MoveTo");
    Method<&T::MoveToRel>(c, "MoveToRel");
    Method<&T::LineTo>(c, "LineTo");
    Method<&T::LineToRel>(c, "LineToRel");
    Method<&T::HLineTo>(c, "HLineTo");
    Method<&T::HLineToRel>(c, "HLineToRel");
    Method<&T::VLineTo>(c, "VLineTo");
    Method<&T::VLineToRel>(c, "VLineToRel");
    Method<&T::CurveTo>(c, "CurveTo");
    Method<&T::CurveToRel>(c, "CurveToRel");
    Method<&T::SmoothCurveTo>(c, "SmoothCurveTo");
    Method<&T::SmoothCurveToRel>(c, "SmoothCurveToRel");
    Method<&T::ClosePath>(c, "ClosePath");
    Method<&T::AddEllipse>(c, "AddEllipse");
    Method<&T::AddRectangle>(c, "AddRectangle");
    Method<&T::AddArc>(c, "AddArc");
}

void BindTransforms(TatClass* c) {
    Method<&T::Clear>(c, "Clear");
    Method<&T::Flatten>(c, "Flatten");
    Method<&T::Scale>(c, "Scale");
    Method<&T::Offset>(c, "Offset");
    Method<&T::ApplyMatrix>(c, "ApplyMatrix");
    Method<&T::Rotate>(c, "Rotate");
    Method<&T::FlipHorizontal>(c, "FlipHorizontal");
    Method<&T::FlipVertical>(c, "FlipVertical");
    Method<&T::GetBounds>(c, "GetBounds");
    Method<&T::IsEmpty>(c, "IsEmpty");
    // A getter alone, so a script can read ResourcePath here but not assign it.
    Property<&T::ResourcePath>(c, "ResourcePath");
}

} // namespace zf::dx_vxcore_path_data

namespace zf {

void RegisterVxPathData(TatLibrary& lib) {
    using namespace dx_vxcore;
    // Both helpers add to this one class entry, so it has to be made first; the order of the two
    // helpers does not matter to either.
    TatClass* c = KitClass(lib, TvxPathData::StaticClass(), "tpersistent");
    dx_vxcore_path_data::BindBuilding(c);
    dx_vxcore_path_data::BindTransforms(c);
}

} // namespace zf
