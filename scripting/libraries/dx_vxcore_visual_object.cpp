// dx_vxcore: TvxVisualObject for scripts: geometry, coordinate conversion, hit testing, caret, alignment
// and painting of every visible scene object, on the main thread only. Record results are new wrappers at
// every call; the skew a script assigns is copied into the object's own.

#include "rtl/string_list.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/positions.h"
#include "vector/scene/object.h"

namespace zf::dx_vxcore_visual_object {

using namespace dx_vxcore;
using V = TvxVisualObject;

// The update counter the object keeps to itself: a script writes it as a plain number, as BeginUpdate and
// EndUpdate count it, with no repaint.
struct TUpdatingCounter : V {
    static int32_t& Of(V* o) { return o->*&TUpdatingCounter::FUpdating; }
};

TvxPoint PointOf(const TvxVector& v) {
    return {v.X, v.Y};
}
TvxVector VectorOf(const TvxPoint& p) {
    return {p.X, p.Y, 1};
}

void FindDropTarget(VM& vm) {
    auto* self = SelfAs<V>(vm);
    TvxPoint point = FromScript<TvxPoint>(vm.ArgValue(0));
    TvxDragObject data = FromScript<TvxDragObject>(vm.ArgValue(1));
    vm.SetResult(VarFromObject(self->FindDropTarget(point, data)));
    vm.WriteBackArg(1, ToScript(data));
}

void TabOrderListInto(V* self, TStrings* list, bool recursive) {
    std::vector<V*> objects;
    self->GetTabOrderList(objects, recursive);
    for (V* o : objects) list->AddObject(o->Name(), o);
}

void BindTreeAndGeometry(TatClass* c) {
    MainThreadOnly(Method(c, "AddObject", [](V* self, TvxObject* o) {
        RefuseNil(o);
        self->AddObject(o);
    }));
    MainThreadOnly(Method(c, "RemoveObject", [](V* self, TvxObject* o) {
        RefuseNil(o);
        self->RemoveObject(o);
    }));
    MainThreadOnly(Method<&V::ResetHotspots>(c, "ResetHotspots"));
    MainThreadOnly(Method<&V::IsMouseOverObject>(c, "IsMouseOverObject"));
    MainThreadOnly(Method<&V::ParentPopup>(c, "ParentPopup"));
    MainThreadOnly(Method<&V::ScreenToLocal>(c, "ScreenToLocal"));
    MainThreadOnly(Method<&V::LocalToScreen>(c, "LocalToScreen"));
    MainThreadOnly(Method<&V::AbsoluteToLocal>(c, "AbsoluteToLocal"));
    MainThreadOnly(Method<&V::LocalToAbsolute>(c, "LocalToAbsolute"));
    MainThreadOnly(Method<&V::AbsoluteRectToLocal>(c, "AbsoluteRectToLocal"));
    MainThreadOnly(Method<&V::LocalRectToAbsolute>(c, "LocalRectToAbsolute"));
    MainThreadOnly(Method<&V::ScreenRectToLocal>(c, "ScreenRectToLocal"));
    MainThreadOnly(Method<&V::LocalRectToScreen>(c, "LocalRectToScreen"));
    MainThreadOnly(Method(c, "AbsoluteToLocalVector",
                [](V* self, TvxVector v) { return VectorOf(self->AbsoluteToLocalVector(PointOf(v))); }));
    MainThreadOnly(Method(c, "LocalToAbsoluteVector",
                [](V* self, TvxVector v) { return VectorOf(self->LocalToAbsoluteVector(PointOf(v))); }));
    MainThreadOnly(Method<&V::ObjectByPoint>(c, "ObjectByPoint"));
    MainThreadOnly(Method<&V::AbsolutePointInObject>(c, "AbsolutePointInObject"));
    MainThreadOnly(Method<&V::PointInObject>(c, "PointInObject"));
    MainThreadOnly(Method<&V::SetBounds>(c, "SetBounds"));
    MainThreadOnly(Method<&V::SetSizeWithoutChange>(c, "SetSizeWithoutChange"));
    MainThreadOnly(Method<&V::CheckParentVisible>(c, "CheckParentVisible"));
    MainThreadOnly(Method<&V::MouseCursorPos>(c, "MouseCursorPos"));
    MainThreadOnly(Method<&V::SceneMouseCursorPos>(c, "SceneMouseCursorPos"));
    MainThreadOnly(Method<&V::AbsolutePosition>(c, "AbsolutePosition"));
    MainThreadOnly(Method(c, "MakeScreenshot", [](V* self) { return bindlib::ScriptOwned(self->MakeScreenshot()); }));
    MainThreadOnly(c->BindMethod("FindDropTarget", 2, true, &FindDropTarget).SetByRefArgs({1}));
}

void BindCaretAlignAndPaint(TatClass* c) {
    MainThreadOnly(Method<&V::ShowCaretProc>(c, "ShowCaretProc"));
    MainThreadOnly(Method<&V::SetCaretPos>(c, "SetCaretPos"));
    MainThreadOnly(Method<&V::SetCaretSize>(c, "SetCaretSize"));
    MainThreadOnly(Method(c, "SetCaretColor", SignedColors<&V::SetCaretColor>()));
    MainThreadOnly(Method<&V::HideCaret>(c, "HideCaret"));
    MainThreadOnly(Method<&V::BeginUpdate>(c, "BeginUpdate"));
    MainThreadOnly(Method<&V::EndUpdate>(c, "EndUpdate"));
    MainThreadOnly(Method<&V::Realign>(c, "Realign"));
    MainThreadOnly(Method<&V::DisableAlign>(c, "DisableAlign"));
    MainThreadOnly(Method<&V::EnableAlign>(c, "EnableAlign"));
    MainThreadOnly(Method<&V::UpdateEffects>(c, "UpdateEffects"));
    MainThreadOnly(Method(c, "GetTabOrderList", NotNil<&TabOrderListInto>()));
    MainThreadOnly(Method<&V::SetFocus>(c, "SetFocus"));
    MainThreadOnly(Method(c, "PaintTo", [](V* self, TvxCanvas* canvas, TvxRect r, TvxObject* parent, float opacity) {
        RefuseNil(canvas);
        self->PaintTo(canvas, r, parent, opacity);
    }));
    MainThreadOnly(Method<&V::ApplyEffect>(c, "ApplyEffect"));
    MainThreadOnly(Method<&V::Repaint>(c, "Repaint"));
    MainThreadOnly(Method<&V::Invalidate>(c, "Invalidate"));
    MainThreadOnly(Method<&V::InvalidateRect>(c, "InvalidateRect"));
    MainThreadOnly(Method<&V::Lock>(c, "Lock"));
    MainThreadOnly(Method<&V::IsUpdating>(c, "IsUpdating"));
    MainThreadOnly(Method<&V::IsAlignEnabled>(c, "IsAlignEnabled"));
}

void BindProperties(TatClass* c) {
    MainThreadOnly(Property<&V::Skew, &V::SetSkew>(c, "Skew"));
    MainThreadOnly(Property<&V::AbsoluteMatrix>(c, "AbsoluteMatrix"));
    MainThreadOnly(Property<&V::AbsoluteOpacity>(c, "AbsoluteOpacity"));
    MainThreadOnly(Property<&V::AbsoluteWidth>(c, "AbsoluteWidth"));
    MainThreadOnly(Property<&V::AbsoluteHeight>(c, "AbsoluteHeight"));
    MainThreadOnly(Property<&V::AbsoluteScale>(c, "AbsoluteScale"));
    MainThreadOnly(Property<&V::AbsoluteEnabled>(c, "AbsoluteEnabled"));
    MainThreadOnly(Property<&V::InvertAbsoluteMatrix>(c, "InvertAbsoluteMatrix"));
    MainThreadOnly(Property<&V::LocalRect>(c, "LocalRect"));
    MainThreadOnly(Property<&V::LocalMatrix>(c, "LocalMatrix"));
    MainThreadOnly(Property<&V::AbsoluteRect>(c, "AbsoluteRect"));
    MainThreadOnly(Property<&V::UpdateRect>(c, "UpdateRect"));
    MainThreadOnly(Property<&V::BoundsRect, &V::SetBoundsRect>(c, "BoundsRect"));
    MainThreadOnly(Property<&V::PaddedRect>(c, "PaddedRect"));
    MainThreadOnly(Property<&V::ParentedRect>(c, "ParentedRect"));
    MainThreadOnly(Property<&V::ClipRect>(c, "ClipRect"));
    MainThreadOnly(Property<&V::Canvas>(c, "Canvas"));
    MainThreadOnly(Property<&V::NeedAlign, &V::SetNeedAlign>(c, "NeedAlign"));
    MainThreadOnly(Property<&V::AutoCapture, &V::SetAutoCapture>(c, "AutoCapture"));
    MainThreadOnly(Property<&V::CanFocused, &V::SetCanFocused>(c, "CanFocused"));
    MainThreadOnly(Property<&V::DisableFocusEffect, &V::SetDisableFocusEffect>(c, "DisableFocusEffect"));
    MainThreadOnly(Property<&V::DisableDefaultAlign, &V::SetDisableDefaultAlign>(c, "DisableDefaultAlign"));
    MainThreadOnly(Property<&V::DisablePaint, &V::SetDisablePaint>(c, "DisablePaint"));
    MainThreadOnly(c->BindProperty(
        "TabOrder", [](TObject* o) { return Variant(static_cast<int32_t>(static_cast<int16_t>(static_cast<V*>(o)->TabOrder()))); },
        [](TObject* o, const Variant& v) { static_cast<V*>(o)->SetTabOrder(static_cast<int16_t>(ValueAsInteger(v))); }));
    MainThreadOnly(Property<&V::Captured>(c, "Captured"));
    MainThreadOnly(Property<&V::InvalidatedRect>(c, "InvalidatedRect"));
    MainThreadOnly(c->BindProperty(
        "_Updating", [](TObject* o) { return Variant(TUpdatingCounter::Of(static_cast<V*>(o))); },
        [](TObject* o, const Variant& v) { TUpdatingCounter::Of(static_cast<V*>(o)) = ValueAsInteger(v); }));
}

// The kit's events of every visible object, each taking a script routine in place of its handler.
void BindEvents(TatClass* c) {
    BindVxEvent<&V::SetOnMouseUp>(c, "OnMouseUp");
    BindVxEvent<&V::SetOnMouseDown>(c, "OnMouseDown");
    BindVxEvent<&V::SetOnMouseMove>(c, "OnMouseMove");
    BindVxEvent<&V::SetOnMouseWheel>(c, "OnMouseWheel");
    BindVxEvent<&V::SetOnClick>(c, "OnClick");
    BindVxEvent<&V::SetOnDblClick>(c, "OnDblClick");
    BindVxEvent<&V::SetOnMouseEnter>(c, "OnMouseEnter");
    BindVxEvent<&V::SetOnMouseLeave>(c, "OnMouseLeave");
    BindVxEvent<&V::SetOnKeyDown>(c, "OnKeyDown");
    BindVxEvent<&V::SetOnKeyUp>(c, "OnKeyUp");
    BindVxEvent<&V::SetOnCanFocused>(c, "OnCanFocused");
    BindVxEvent<&V::SetOnEnterFocus>(c, "OnEnterFocus");
    BindVxEvent<&V::SetOnKillFocus>(c, "OnKillFocus");
    BindVxEvent<&V::SetOnDragEnter>(c, "OnDragEnter");
    BindVxEvent<&V::SetOnDragOver>(c, "OnDragOver");
    BindVxEvent<&V::SetOnDragDrop>(c, "OnDragDrop");
    BindVxEvent<&V::SetOnDragLeave>(c, "OnDragLeave");
    BindVxEvent<&V::SetOnDragEnd>(c, "OnDragEnd");
    BindVxEvent<&V::SetOnRealign>(c, "OnRealign");
    BindVxEvent<&V::SetOnResized>(c, "OnResized");
    BindVxEvent<&V::SetOnVisibilityChanged>(c, "OnVisibilityChanged");
    BindVxEvent<&V::SetOnPaint>(c, "OnPaint");
    BindVxEvent<&V::SetOnBeforePaint>(c, "OnBeforePaint");
    BindVxEvent<&V::SetOnAfterPaint>(c, "OnAfterPaint");
    BindVxEvent<&V::SetOnApplyResource>(c, "OnApplyResource");
}

} // namespace zf::dx_vxcore_visual_object

namespace zf {

void RegisterVxVisualObject(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* c = SceneClass(lib, TvxVisualObject::StaticClass(), "tvxobject");
    dx_vxcore_visual_object::BindTreeAndGeometry(c);
    dx_vxcore_visual_object::BindCaretAlignAndPaint(c);
    dx_vxcore_visual_object::BindProperties(c);
    dx_vxcore_visual_object::BindEvents(c);
}

} // namespace zf
