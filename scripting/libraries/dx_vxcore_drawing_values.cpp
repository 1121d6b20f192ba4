// dx_vxcore: the kit's small drawing values, the first classes scripts see: storage items and storages,
// splines, margins, positions, the kit's own transform, gradient stops and gradients. Objects a script
// makes with Create are its own; a stop made into a gradient's list and the items of a storage belong to
// their list.
#include <cstdint>
#include <string>

#include "platform/script/typed_adapters.h"
#include "rtl/memory_stream.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/model_binding_kit.h"
#include "vector/core/bounds.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"
#include "vector/core/spline.h"
#include "vector/core/storage.h"

namespace zf {

namespace dx_vxcore_drawing_values {

using namespace script_bind;
using model_binding::NotNil;

namespace {

// Binds the kit's small value classes: storages, splines, bounds, positions, transforms and
// gradients. Each class is bound by its script name and runtime class, and its members are then
// attached through typed adapters that convert arguments and results. A property bound with a
// getter alone is read-only to scripts. Gradient stops are the special case, because who owns a
// new stop depends on the argument given to Create. RegisterVxDrawingValues runs the three groups
// in turn.
void BindStorage(TatLibrary& lib) {
    using I = TvxStorageItem;
    TatClass* item = lib.BindClass("TvxStorageItem", nullptr, I::StaticClass());
    Constructor<I>(item);
    BindDestroy(item);
    Property<&I::AsString, &I::SetAsString>(item, "AsString");
    Property<&I::AsFloat, &I::SetAsFloat>(item, "AsFloat");
    Property<&I::AsInteger, &I::SetAsInteger>(item, "AsInteger");
    Property<&I::AsBool, &I::SetAsBool>(item, "AsBool");
    // No setter is named, so a script can work on the stream it gets but cannot put another in its
    // place.
    Property<&I::AsStream>(item, "AsStream");

    using S = TvxStorage;
    TatClass* storage = lib.BindClass("TvxStorage", nullptr, S::StaticClass());
    Constructor<S>(storage);
    BindDestroy(storage);
    // NotNil refuses a nil stream before the storage is called. The two file methods below take no
    // object and need no such wrapper.
    Method(storage, "LoadFromStream", NotNil<&S::LoadFromStream>());
    Method(storage, "SaveToStream", NotNil<&S::SaveToStream>());
    Method<&S::LoadFromFile>(storage, "LoadFromFile");
    Method<&S::SaveToFile>(storage, "SaveToFile");
    Indexed<&S::Values>(storage, "Values");

    TatClass* spline = lib.BindClass("TvxSpline", nullptr, TvxSpline::StaticClass());
    BindDestroy(spline);
    Method<&TvxSpline::SplineXY>(spline, "SplineXY");
}

void BindMarginsAndPositions(TatLibrary& lib) {
    using B = TvxBounds;
    TatClass* bounds = lib.BindClass("TvxBounds", nullptr, B::StaticClass());
    // Create takes a rectangle here, unlike the plain Create of the storage classes.
    Constructor<B, TvxRect>(bounds);
    Method<&B::Assign>(bounds, "Assign");
    Method<&B::MarginRect>(bounds, "MarginRect");
    Method<&B::PaddinRect>(bounds, "PaddinRect");
    Method<&B::Width>(bounds, "Width");
    Method<&B::Height>(bounds, "Height");
    Method<&B::Empty>(bounds, "Empty");
    Method<&B::MarginEmpty>(bounds, "MarginEmpty");
    Property<&B::Rect, &B::SetRect>(bounds, "Rect");
    Property<&B::DefaultValue>(bounds, "DefaultValue");

    using P = TvxPosition;
    TatClass* position = lib.BindClass("TvxPosition", nullptr, P::StaticClass());
    // Create takes the starting point as its one argument.
    Constructor<P, TvxPoint>(position);
    Method<&P::Assign>(position, "Assign");
    Method<&P::Empty>(position, "Empty");
    Method<&P::Reflect>(position, "Reflect");
    Property<&P::Point, &P::SetPoint>(position, "Point");
    Property<&P::Vector, &P::SetVector>(position, "Vector");
    Property<&P::DefaultValue>(position, "DefaultValue");

    // Scripts name the kit's transform TvxTransform; TvxRadialTransform reaches it where another library's
    // TvxTransform is in scope.
    using T = TvxRadialTransform;
    TatClass* transform = lib.BindClass("TvxTransform", nullptr, T::StaticClass());
    Constructor<T>(transform);
    BindDestroy(transform);
    Method<&T::Assign>(transform, "Assign");
    Property<&T::Matrix>(transform, "Matrix");
    // Bound below TvxTransform with no runtime class of its own, so Create, Assign and Matrix are
    // found through the ancestor. The TvxTransform binding must therefore come first.
    lib.BindClass("TvxRadialTransform", transform, nullptr);
}

// Create(ACollection) of a stop: made into a gradient's stops it is the list's, without one the script's.
void StopConstructor(TatClass* cls) {
    TScriptMethodInfo& m = cls->DefineConstructor("Create", 1, [](VM& vm) {
        // Nil is accepted as the owner and leads to the branch below that hands the stop to the
        // script.
        auto* owner = static_cast<TvxGradientPoints*>(
            ValueAsObject(vm.ArgValue(0), TvxGradientPoints::StaticClass(), true));
        // A script class with no runtime class behind it falls back to the plain TvxGradientPoint.
        // The owner goes into the construction itself, so a stop made for a list belongs to that
        // list from the start.
        TObject* made = CreateInstance(vm.MachineClass()->RtlClass() ? vm.MachineClass()->RtlClass()
                                                                     : TvxGradientPoint::StaticClass(),
                                       owner);
        // Without a list nobody else would free the stop, so the script adopts it. Adopting a stop
        // that a list owns would give it two owners, and both would free it.
        if (!owner) AdoptScriptObject(made);
        vm.SetResult(VarFromObject(made));
    });
    m.IsConstructor = false; // ownership is decided above
}

void BindGradients(TatLibrary& lib) {
    using GP = TvxGradientPoint;
    TatClass* point = lib.BindClass("TvxGradientPoint", nullptr, GP::StaticClass());
    // The general Constructor adapter used for the other classes does not fit here, since
    // ownership of a stop is settled for each call.
    StopConstructor(point);
    Method<&GP::Assign>(point, "Assign");
    // The stop's own word: writing it does not tell the gradient.
    ColorProperty<&GP::IntColor, &GP::SetIntColor>(point, "IntColor");

    using GS = TvxGradientPoints;
    TatClass* points = lib.BindClass("TvxGradientPoints", nullptr, GS::StaticClass());
    Method<&GS::AddPoint>(points, "AddPoint");
    // Only the read accessor is bound; a script cannot replace a stop by index.
    Indexed<&GS::Points>(points, "Points");

    using G = TvxGradient;
    TatClass* gradient = lib.BindClass("TvxGradient", nullptr, G::StaticClass());
    Constructor<G>(gradient);
    BindDestroy(gradient);
    Method<&G::Assign>(gradient, "Assign");
    Method<&G::Change>(gradient, "Change");
    Method<&G::AddPoint>(gradient, "AddPoint");
    Method(gradient, "InterpolateColor", SignedColors<&G::InterpolateColor>());
    // The null getter makes Color write-only. The value is converted to text first because
    // SetColor receives the colour as a string.
    gradient->BindProperty("Color", nullptr,
                           [](TObject* o, const Variant& v) { static_cast<G*>(o)->SetColor(VarToStr(v)); });
    // Write-only like Color, and also set from text.
    gradient->BindProperty("Color1", nullptr,
                           [](TObject* o, const Variant& v) { static_cast<G*>(o)->SetColor1(VarToStr(v)); });
    Property<&G::Angle, &G::SetAngle>(gradient, "Angle");
}

} // namespace
} // namespace dx_vxcore_drawing_values

// No group names a class of another group as its ancestor. The one link between classes,
// TvxRadialTransform below TvxTransform, lies inside the second group.
void RegisterVxDrawingValues(TatLibrary& lib) {
    dx_vxcore_drawing_values::BindStorage(lib);
    dx_vxcore_drawing_values::BindMarginsAndPositions(lib);
    dx_vxcore_drawing_values::BindGradients(lib);
}

} // namespace zf
