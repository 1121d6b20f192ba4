// dx_vxcore: tab items and the tab control with their HUD looks, the styled bitmap button, the dock bar, the
// drop target, the plot grid, the image viewer, the time button, the calendar with its two drop-down boxes and
// the compound controls, on the main thread only. The tab control's key members take the script's variables
// and leave them as they were; its wheel writes the handled flag back.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/calendar.h"
#include "vector/controls/calendar_box.h"
#include "vector/controls/cells.h"
#include "vector/controls/compound.h"
#include "vector/controls/image_viewer.h"
#include "vector/controls/small_kit_controls.h"
#include "vector/controls/tab_control.h"
#include "vector/scene/image_object.h"

namespace zf::dx_vxcore_tabs {

using namespace dx_vxcore;
using V = TvxVisualObject;

// Registers the tab controls, dock bar, image viewer, calendar and compound controls for scripts.
// Most classes need an entry and a few member pointers. Three cases are adapted by hand: the wheel
// reads its arguments from the VM and writes one back, the image viewer has a second constructor
// that chooses how to create the object, and its rectangles are returned by value where C++ fills
// a reference. RegisterVxTabsAndCompounds runs it all and lists parents ahead of the classes that
// name them.
void WheelOf(VM& vm) {
    auto* self = SelfAs<V>(vm);
    TShiftState shift = FromScript<TShiftState>(vm.ArgValue(0));
    int delta = ValueAsInteger(vm.ArgValue(1));
    // The script's own value is the starting point, so a flag already set to true reaches the
    // control as true.
    bool handled = vm.ArgValue(2).AsBoolean();
    self->MouseWheel(shift, delta, handled);
    // Index 2 must match the by-reference argument declared where MouseWheel is bound in
    // BindTabControl; if the arguments are reordered, both places have to change together.
    vm.WriteBackArg(2, Variant(handled));
}

// Attaches the tab control's members. Item handling and selection go directly to the control, and
// the input members come partly from shared helpers and partly from WheelOf.
void BindTabControl(TatClass* c) {
    using T = TvxTabControl;
    MainThreadOnly(Method<&T::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&T::Realign>(c, "Realign"));
    MainThreadOnly(Method(c, "AddObject", NotNil<&T::AddObject>()));
    MainThreadOnly(Method(c, "RemoveObject", NotNil<&T::RemoveObject>()));
    BindMouseMembers(c);
    // Bound as a raw VM function with three arguments because the handled flag has to travel back
    // to the script.
    MainThreadOnly(c->BindMethod("MouseWheel", 3, false, &WheelOf).SetByRefArgs({2}));
    BindKeyDownStub(c);
    Nothing(c, "KeyUp", 3).SetByRefArgs({0, 1});
    MainThreadOnly(Method<&T::SetItem>(c, "SetItem"));
    MainThreadOnly(Property<&T::SelectedTab, &T::SetSelectedTab>(c, "SelectedTab"));
    BindVxEvent<&T::SetOnChange>(c, "OnChange");
}

// The visible part of the picture, or an empty rectangle when none of it shows.
template <bool (TvxImageViewer::*Part)(TvxRect&)>
Variant VisiblePart(TObject* o) {
    // Starts as an all-zero rectangle. The bool that Part returns is not looked at, so when Part
    // leaves the rectangle untouched the script receives this empty one.
    TvxRect r{};
    (static_cast<TvxImageViewer*>(o)->*Part)(r);
    return ToScript(r);
}

void BindImageViewer(TatClass* c) {
    using I = TvxImageViewer;
    // The second constructor; a descendant bound elsewhere is made through its own.
    MainThreadOnly(c->DefineConstructor("BaseCreate", 1, [](VM& vm) {
        // The argument is resolved against TComponent before the cast, which checks nothing
        // itself.
        auto* owner = static_cast<TComponent*>(ValueAsObject(vm.ArgValue(0), TComponent::StaticClass(), true));
        // The VM's class may be one the script declared, so it is translated to the class that is
        // to be instantiated.
        TClass cls = bindlib::RtlClassOf(vm.MachineClass());
        // Only an exact match with TvxImageViewer uses the two-argument constructor with TvxImage
        // as the image class. A class derived from the viewer compares unequal and is created from
        // its owner alone.
        TObject* made = cls == I::StaticClass() ? Create<I>(owner, TvxImage::StaticClass()) : CreateInstance(cls, owner);
        vm.SetResult(VarFromObject(made));
    }));
    MainThreadOnly(Method<&I::BestFit>(c, "BestFit"));
    MainThreadOnly(Property<&I::Image>(c, "Image"));
    MainThreadOnly(Property<&I::IsBestFit>(c, "IsBestFit"));
    // VisiblePart is instantiated once per member pointer, so both rectangles share one getter.
    // The null setter makes them read-only.
    MainThreadOnly(c->BindProperty("BitmapRect", &VisiblePart<&I::BitmapRect>, nullptr));
    MainThreadOnly(c->BindProperty("InnerBitmapRect", &VisiblePart<&I::InnerBitmapRect>, nullptr));
}

void BindCalendar(TatClass* c) {
    using K = TvxCalendar;
    MainThreadOnly(Method<&K::Realign>(c, "Realign"));
    MainThreadOnly(Method<&K::TimeZoneStr>(c, "TimeZoneStr"));
    // Written out by hand because the value crosses as a date variant: VarFromDateTime on reading,
    // VarToDateTime on writing.
    MainThreadOnly(c->BindProperty(
        "DateTime", [](TObject* o) { return VarFromDateTime(static_cast<K*>(o)->DateTime()); },
        [](TObject* o, const Variant& v) { static_cast<K*>(o)->SetDateTime(VarToDateTime(v)); }));
}

// One template serves both calendar boxes, whose script parents differ. Any B needs a DropDown
// method and a Calendar getter; a class without them fails to compile.
template <class B>
void BindCalendarBox(TatClass* c) {
    MainThreadOnly(Method<&B::DropDown>(c, "DropDown"));
    MainThreadOnly(Property<&B::Calendar>(c, "Calendar"));
}

} // namespace zf::dx_vxcore_tabs

namespace zf {

// Registration order matters inside each family: the tab item and tab control come before their
// HUD versions, which name them as parents.
void RegisterVxTabsAndCompounds(TatLibrary& lib) {
    using namespace dx_vxcore;
    using V = TvxVisualObject;
    TatClass* tab = SceneClass(lib, TvxTabItem::StaticClass(), "tvxtextcontrol");
    MainThreadOnly(Method<&TvxTabItem::MouseUp>(tab, "MouseUp"));
    MainThreadOnly(Method<&TvxTabItem::Realign>(tab, "Realign"));
    MainThreadOnly(Method<&TvxTabItem::Select>(tab, "Select"));
    dx_vxcore_tabs::BindTabControl(SceneClass(lib, TvxTabControl::StaticClass(), "tvxcontrol"));
    KitClass(lib, TvxHudTabItem::StaticClass(), "tvxtabitem");
    // ItemClass is bound again through the HUD class, so the script asks that class and not
    // TvxTabControl which item class to use.
    MainThreadOnly(Method<&TvxHudTabControl::ItemClass>(KitClass(lib, TvxHudTabControl::StaticClass(), "tvxtabcontrol"),
                                                        "ItemClass"));
    SceneClass(lib, TvxIPhoneButton::StaticClass(), "tvxbitmapbutton");
    TatClass* dock = SceneClass(lib, TvxDockBar::StaticClass(), "tvxcontrol");
    // The dock bar takes the shared mouse members first; leaving and painting are added separately
    // through TvxVisualObject.
    BindMouseMembers(dock);
    MainThreadOnly(Method<&V::MouseLeave>(dock, "MouseLeave"));
    MainThreadOnly(Method<&V::Paint>(dock, "Paint"));
    SceneClass(lib, TvxDropTarget::StaticClass(), "tvxtextcontrol", false);
    SceneClass(lib, TvxPlotGrid::StaticClass(), "tvxvisualobject");
    dx_vxcore_tabs::BindImageViewer(SceneClass(lib, TvxImageViewer::StaticClass(), "tvxscrollbox"));
    bindlib::BindSetUpTearDown(KitClass(lib, TvxTimeButton::StaticClass(), "tvxrectangle"));
    dx_vxcore_tabs::BindCalendar(SceneClass(lib, TvxCalendar::StaticClass(), "tvxcontrol"));
    dx_vxcore_tabs::BindCalendarBox<TvxCalendarBox>(SceneClass(lib, TvxCalendarBox::StaticClass(), "tvxtextcontrol"));
    dx_vxcore_tabs::BindCalendarBox<TvxCalendarTextBox>(
        SceneClass(lib, TvxCalendarTextBox::StaticClass(), "tvxcustomtextbox"));
    // The eight compound controls bind no members of their own and share one parent, so a loop is
    // enough and their order does not matter. Another such control only needs adding to this list.
    for (TClass compound : {TvxCompoundTrackBar::StaticClass(), TvxCompoundAngleBar::StaticClass(),
                            TvxCompoundTextBox::StaticClass(), TvxCompoundMemo::StaticClass(),
                            TvxCompoundNumberBox::StaticClass(), TvxCompoundPopupBox::StaticClass(),
                            TvxCompoundColorButton::StaticClass(), TvxCompoundImage::StaticClass()})
        SceneClass(lib, compound, "tvxcontrol", false);
}

} // namespace zf
