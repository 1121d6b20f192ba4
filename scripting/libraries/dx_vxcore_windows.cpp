// dx_vxcore: the window family, the image control, the HUD variants of the simple controls, the layouts,
// markup hot spots and the scroll box family, on the main thread only. MouseWheel writes the handled flag
// back into the script's variable after the scroll box has run its wheel handling.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/image_control.h"
#include "vector/controls/layouts.h"
#include "vector/controls/panels.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/window_parts.h"
#include "vector/controls/windows.h"
#include "vector/scene/hotspots.h"

namespace zf::dx_vxcore_windows {

using namespace dx_vxcore;
using B = TvxScrollBox;

void MouseWheel(VM& vm) {
    auto* self = SelfAs<B>(vm);
    TShiftState shift = FromScript<TShiftState>(vm.ArgValue(0));
    int delta = ValueAsInteger(vm.ArgValue(1));
    bool handled = vm.ArgValue(2).AsBoolean();
    self->MouseWheel(shift, delta, handled);
    vm.WriteBackArg(2, Variant(handled));
}

Variant ContentChildAt(TObject* o, const Variant* index) {
    auto* self = static_cast<B*>(o);
    int i = ValueAsInteger(index[0]);
    if (i < 0 || i >= self->ContentChildrenCount())
        RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    return VarFromObject(self->ContentChildren(i));
}

void BindScrollBox(TatClass* c) {
    MainThreadOnly(Method(c, "AddObject", NotNil<&B::AddObject>()));
    BindMouseMembers(c);
    MainThreadOnly(c->BindMethod("MouseWheel", 3, false, &MouseWheel).SetByRefArgs({2}));
    MainThreadOnly(Method<&B::Realign>(c, "Realign"));
    MainThreadOnly(Method<&B::RealignContent>(c, "RealignContent"));
    MainThreadOnly(Method<&B::Centre>(c, "Centre"));
    MainThreadOnly(Method<&B::ScrollTo>(c, "ScrollTo"));
    MainThreadOnly(Method(c, "ScrollIntoView", NotNil<&B::ScrollIntoView>()));
    MainThreadOnly(Method<&B::CheckScrollMouseZone>(c, "CheckScrollMouseZone"));
    MainThreadOnly(Method<&B::EndScrollTimer>(c, "EndScrollTimer"));
    // The rectangle is read and checked, and changes nothing.
    MainThreadOnly(Method(c, "InViewRect", [](B* self, TvxRect) { self->InViewRect(); }));
    MainThreadOnly(Method<&B::ContentRect>(c, "ContentRect"));
    MainThreadOnly(Method<&B::ScrollBarsVisible>(c, "ScrollBarsVisible"));
    MainThreadOnly(Method<&B::ClientWidth>(c, "ClientWidth"));
    MainThreadOnly(Method<&B::ClientHeight>(c, "ClientHeight"));
    MainThreadOnly(Property<&B::HScrollBar>(c, "HScrollBar"));
    MainThreadOnly(Property<&B::VScrollBar>(c, "VScrollBar"));
    MainThreadOnly(Property<&B::InScroll>(c, "InScroll"));
    MainThreadOnly(Property<&B::ContentChildrenCount>(c, "ContentChildrenCount"));
    MainThreadOnly(c->BindIndexedProperty("ContentChildren", 1, &ContentChildAt, nullptr));
    MainThreadOnly(Property<&B::Content>(c, "Content"));
}

void BindHotspots(TatLibrary& lib) {
    TatClass* spot = KitClass(lib, TvxHotspot::StaticClass(), "tvxvisualobject");
    bindlib::BindSetUpTearDown(spot);
    MainThreadOnly(Method(spot, "Assign", [](TvxHotspot* self, TvxHotspot* source) {
        RefuseNil(source);
        self->Assign(source);
    }));
    MainThreadOnly(Property<&TvxHotspot::Sender, &TvxHotspot::SetSender>(spot, "Sender"));
    MainThreadOnly(Property<&TvxHotspot::MouseButton, &TvxHotspot::SetMouseButton>(spot, "MouseButton"));
    TatClass* list = KitClass(lib, TvxHotspots::StaticClass(), "tlist");
    auto check = [](TvxHotspots* self, int i) {
        if (i < 0 || i >= self->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    };
    MainThreadOnly(list->BindIndexedProperty(
        "Items", 1,
        [check](TObject* o, const Variant* ix) {
            auto* self = static_cast<TvxHotspots*>(o);
            int i = ValueAsInteger(ix[0]);
            check(self, i);
            return VarFromObject(self->Items(i));
        },
        [check](TObject* o, const Variant* ix, const Variant& v) {
            auto* self = static_cast<TvxHotspots*>(o);
            auto* spot = static_cast<TvxHotspot*>(ValueAsObject(v, TvxHotspot::StaticClass(), true));
            int i = ValueAsInteger(ix[0]);
            check(self, i);
            self->SetItems(i, spot);
        }));
}

} // namespace zf::dx_vxcore_windows

namespace zf {

void RegisterVxWindowsAndLayouts(TatLibrary& lib) {
    using namespace dx_vxcore;
    using V = TvxVisualObject;
    SceneClass(lib, TvxWindow::StaticClass(), "tvxtextcontrol");
    SceneClass(lib, TvxHudWindow::StaticClass(), "tvxwindow");
    SceneClass(lib, TvxImageControl::StaticClass(), "tvxcontrol");
    SceneClass(lib, TvxLayerWindow::StaticClass(), "tvxhudwindow");
    // The HUD looks of the simple controls add no members.
    KitClass(lib, TvxHudLabel::StaticClass(), "tvxlabel");
    KitClass(lib, TvxHudButton::StaticClass(), "tvxbutton");
    KitClass(lib, TvxHudRoundButton::StaticClass(), "tvxbutton");
    KitClass(lib, TvxHudCircleButton::StaticClass(), "tvxcirclebutton");
    KitClass(lib, TvxHudCornerButton::StaticClass(), "tvxcornerbutton");
    KitClass(lib, TvxHudSpeedButton::StaticClass(), "tvxspeedbutton");
    KitClass(lib, TvxHudPanel::StaticClass(), "tvxpanel");
    KitClass(lib, TvxHudStatusBar::StaticClass(), "tvxstatusbar");
    KitClass(lib, TvxHudCheckBox::StaticClass(), "tvxcheckbox");
    KitClass(lib, TvxHudRadioButton::StaticClass(), "tvxradiobutton");
    KitClass(lib, TvxHudGroupBox::StaticClass(), "tvxgroupbox");
    KitClass(lib, TvxHudPopupBox::StaticClass(), "tvxpopupbox");
    KitClass(lib, TvxHudAngleButton::StaticClass(), "tvxanglebutton");
    KitClass(lib, TvxHudTrack::StaticClass(), "tvxtrack");
    KitClass(lib, TvxHudTrackBar::StaticClass(), "tvxtrackbar");
    KitClass(lib, TvxHudScrollBar::StaticClass(), "tvxscrollbar");
    KitClass(lib, TvxHudCloseButton::StaticClass(), "tvxclosebutton");
    KitClass(lib, TvxHudSizeGrip::StaticClass(), "tvxsizegrip");
    MainThreadOnly(Method<&V::Paint>(SceneClass(lib, TvxLayout::StaticClass(), "tvxvisualobject"), "Paint"));
    TatClass* scaled = SceneClass(lib, TvxScaledLayout::StaticClass(), "tvxvisualobject");
    MainThreadOnly(Method<&V::Paint>(scaled, "Paint"));
    MainThreadOnly(Method<&V::Realign>(scaled, "Realign"));
    dx_vxcore_windows::BindHotspots(lib);
    TatClass* content = SceneClass(lib, TvxScrollContent::StaticClass(), "tvxcontent", false);
    MainThreadOnly(Method<&V::Paint>(content, "Paint"));
    MainThreadOnly(Method(content, "AddObject", NotNil<&TvxScrollContent::AddObject>()));
    MainThreadOnly(Method(content, "RemoveObject", NotNil<&TvxScrollContent::RemoveObject>()));
    dx_vxcore_windows::BindScrollBox(SceneClass(lib, TvxScrollBox::StaticClass(), "tvxcontrol"));
    SceneClass(lib, TvxVertScrollBox::StaticClass(), "tvxscrollbox", false);
    KitClass(lib, TvxFramedScrollBox::StaticClass(), "tvxscrollbox");
    SceneClass(lib, TvxFramedVertScrollBox::StaticClass(), "tvxvertscrollbox", false);
    SceneClass(lib, TvxGridLayout::StaticClass(), "tvxvisualobject", false);
    SceneClass(lib, TvxSplitLayout::StaticClass(), "tvxvisualobject");
    TatClass* nonvx = SceneClass(lib, TvxNonVXLayout::StaticClass(), "tvxlayout");
    MainThreadOnly(Method<&V::Realign>(nonvx, "Realign"));
}

} // namespace zf
