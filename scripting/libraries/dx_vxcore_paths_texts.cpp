// dx_vxcore: path shapes, the text shape, the bitmap view, the paint box and the editing aids (selection,
// grips, polygon points, the four-point polygon, the design frame), on the main thread only. Path data a
// script assigns to a shape is copied into the shape's own.

#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/path_data.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"
#include "vector/scene/polygon.h"
#include "vector/scene/selection.h"
#include "vector/scene/text_object.h"

namespace zf::dx_vxcore_paths_texts {

using namespace dx_vxcore;
using V = TvxVisualObject;

// The visual object's own input handlers, in local coordinates.
void BindMouse(TatClass* c, bool leave) {
    MainThreadOnly(Method<&V::MouseDown>(c, "MouseDown"));
    MainThreadOnly(Method<&V::MouseMove>(c, "MouseMove"));
    MainThreadOnly(Method<&V::MouseUp>(c, "MouseUp"));
    // The selection grip passes false and gets press, move and release; the design frame passes
    // true and gets MouseLeave as well.
    if (leave) MainThreadOnly(Method<&V::MouseLeave>(c, "MouseLeave"));
}

// OnChange and OnTrack of the editing aids.
template <class A>
void BindChangeEvents(TatClass* c) {
    // A must have both SetOnChange and SetOnTrack or this does not compile. The polygon point
    // collection and the four-point polygon bind their OnChange directly instead.
    BindVxEvent<&A::SetOnChange>(c, "OnChange");
    BindVxEvent<&A::SetOnTrack>(c, "OnTrack");
}

void BindPointInObject(TatClass* c) {
    MainThreadOnly(Method<&V::PointInObject>(c, "PointInObject"));
}

void BindPaths(TatLibrary& lib) {
    using P = TvxCustomPath;
    TatClass* path = SceneClass(lib, P::StaticClass(), "tvxshape");
    BindPointInObject(path);
    MainThreadOnly(Method(path, "LoadDataStream", NotNil<&P::LoadDataStream>()));
    MainThreadOnly(path->BindProperty(
        "Data", [](TObject* o) { return VarFromObject(static_cast<P*>(o)->Data()); },
        [](TObject* o, const Variant& v) {
            // static_cast checks nothing itself, so it rests on ValueAsObject being given
            // TvxPathData's class. Without that, an object of another class could be taken for
            // path data.
            static_cast<P*>(o)->SetData(static_cast<TvxPathData*>(ValueAsObject(v, TvxPathData::StaticClass())));
        }));
    MainThreadOnly(Property<&P::WrapMode, &P::SetWrapMode>(path, "WrapMode"));
    // Binds nothing of its own: Data, WrapMode and the rest come from tvxcustompath, which the two
    // scroll arrows also name as ancestor.
    KitClass(lib, TvxPath::StaticClass(), "tvxcustompath");
}

void BindTextAndImage(TatLibrary& lib) {
    TatClass* text = SceneClass(lib, TvxText::StaticClass(), "tvxshape");
    MainThreadOnly(Method<&TvxText::Realign>(text, "Realign"));
    MainThreadOnly(Method<&TvxText::StrippedText>(text, "StrippedText"));
    BindVxEvent<&TvxText::SetOnHotspotClick>(text, "OnHotspotClick");

    using I = TvxImage;
    TatClass* image = SceneClass(lib, I::StaticClass(), "tvxvisualobject");
    MainThreadOnly(Method<&I::EnumViewportBitmap>(image, "EnumViewportBitmap"));
    MainThreadOnly(Property<&I::BitmapScale>(image, "BitmapScale"));
    MainThreadOnly(Property<&I::BitmapRect>(image, "BitmapRect"));
    MainThreadOnly(Property<&I::InnerBitmapRect>(image, "InnerBitmapRect"));
    // The one image property here with a setter; the scale and the rectangles around it are
    // results a script can only read.
    MainThreadOnly(Property<&I::IsBuffered, &I::SetIsBuffered>(image, "IsBuffered"));
    MainThreadOnly(Property<&I::ViewportRect>(image, "ViewportRect"));
    // The script names differ from the C++ ones here: ViewportSource is read as
    // ViewportBitmapRect, and ViewportDestination, on the next line, as ViewportBitmapArea.
    MainThreadOnly(Property<&I::ViewportSource>(image, "ViewportBitmapRect"));
    MainThreadOnly(Property<&I::ViewportDestination>(image, "ViewportBitmapArea"));
    BindVxEvent<&I::SetOnBitmapRectChanged>(image, "OnBitmapRectChanged");
    BindVxEvent<&I::SetOnViewportBitmapRectChanged>(image, "OnViewportBitmapRectChanged");
    BindVxEvent<&I::SetOnViewportPainted>(image, "OnViewportPainted");
    BindVxEvent<&I::SetOnBitmapLoaded>(image, "OnBitmapLoaded");

    SceneClass(lib, TvxPaintBox::StaticClass(), "tvxvisualobject");
}

void BindSelection(TatLibrary& lib) {
    TatClass* selection = SceneClass(lib, TvxSelection::StaticClass(), "tvxvisualobject");
    MainThreadOnly(Method<&TvxSelection::IsMouseOverSizing>(selection, "IsMouseOverSizing"));
    BindPointInObject(selection);
    BindChangeEvents<TvxSelection>(selection);

    TatClass* grip = SceneClass(lib, TvxSelectionPoint::StaticClass(), "tvxvisualobject");
    BindPointInObject(grip);
    BindMouse(grip, false);
    BindChangeEvents<TvxSelectionPoint>(grip);
}

// Grips live in their collection: a new one is made for the class the script named and joins it for good.
void BindPolygonPoints(TatLibrary& lib) {
    TatClass* point = KitClass(lib, TvxPolygonPoint::StaticClass(), "tcollectionitem");
    // Not a constructor to the engine: the script must not free what the collection holds.
    MainThreadOnly(bindlib::ClassMethod(point, "Create", 1, [](VM& vm) {
        // The collection is fetched first because the new point is constructed with it as its
        // argument.
        auto* points = Need<TvxPolygonPoints>(vm, 0);
        vm.SetResult(VarFromObject(CreateInstance(bindlib::RtlClassOf(vm.MachineClass()), points)));
    }));
    // BindDestroy is left out because it ends in FreeScriptMade, which is meant for objects the
    // script made and owns, while a point belongs to its collection.
    bindlib::BindTearDown(point);
    // Scripts read the C++ member Grip under the name Point.
    MainThreadOnly(Property<&TvxPolygonPoint::Grip>(point, "Point"));
    BindChangeEvents<TvxPolygonPoint>(point);

    using L = TvxPolygonPoints;
    TatClass* points = KitClass(lib, L::StaticClass(), "townedcollection");
    MainThreadOnly(Method(points, "Assign", [](L* self, TPersistent* source) { self->Assign(source); }));
    MainThreadOnly(Property<&L::BoundsRect>(points, "BoundsRect"));
    MainThreadOnly(ColorProperty<&L::ColorHot, &L::SetColorHot>(points, "ColorHot"));
    MainThreadOnly(ColorProperty<&L::ColorIdle, &L::SetColorIdle>(points, "ColorIdle"));
    MainThreadOnly(ColorProperty<&L::ColorStroke, &L::SetColorStroke>(points, "ColorStroke"));
    MainThreadOnly(Property<&L::GripSize, &L::SetGripSize>(points, "GripSize"));
    // Past the last grip there is none; a negative index is the collection's index error.
    MainThreadOnly(points->BindIndexedProperty(
        "Points", 1,
        [](TObject* o, const Variant* ix) {
            int i = ValueAsInteger(ix[0]);
            // Unlike an item list's index, this one is tested at the lower end alone. Points[-1]
            // raises the error with -1 in brackets; with four grips, Points[4] passes the test and
            // goes to the collection's own Points, which must cope with it.
            if (i < 0) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
            return VarFromObject(static_cast<L*>(o)->Points(i));
        },
        nullptr));
    MainThreadOnly(Property<&L::Visible, &L::SetVisible>(points, "Visible"));
    BindVxEvent<&L::SetOnChange>(points, "OnChange");
}

void BindPolygonAndFrame(TatLibrary& lib) {
    TatClass* angle = KitClass(lib, TvxPolyAngle::StaticClass(), "tvxvisualobject");
    bindlib::BindSetUpTearDown(angle);
    MainThreadOnly(Method<&TvxPolyAngle::SetRect>(angle, "SetRect"));
    // Outline appears to scripts as Path and has no setter, so the object cannot be replaced
    // through this property.
    MainThreadOnly(Property<&TvxPolyAngle::Outline>(angle, "Path"));
    BindVxEvent<&TvxPolyAngle::SetOnChange>(angle, "OnChange");

    TatClass* frame = SceneClass(lib, TvxDesignFrame::StaticClass(), "tvxvisualobject");
    BindMouse(frame, true);
    BindChangeEvents<TvxDesignFrame>(frame);
    // These name tvxcustompath as ancestor, so BindPaths must have run before this function.
    SceneClass(lib, TvxScrollArrowLeft::StaticClass(), "tvxcustompath", false);
    SceneClass(lib, TvxScrollArrowRight::StaticClass(), "tvxcustompath", false);
}

} // namespace zf::dx_vxcore_paths_texts

namespace zf {

// BindPaths goes first because the scroll arrows in the last call descend from the class it
// registers. The other ancestors, such as tvxshape and tvxvisualobject, come from groups that the
// library's Init runs earlier, so this group cannot move ahead of them.
void RegisterVxPathsTextsAndAids(TatLibrary& lib) {
    using namespace dx_vxcore;
    dx_vxcore_paths_texts::BindPaths(lib);
    dx_vxcore_paths_texts::BindTextAndImage(lib);
    dx_vxcore_paths_texts::BindSelection(lib);
    dx_vxcore_paths_texts::BindPolygonPoints(lib);
    dx_vxcore_paths_texts::BindPolygonAndFrame(lib);
}

} // namespace zf
