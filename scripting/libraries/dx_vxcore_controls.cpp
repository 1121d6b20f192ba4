// dx_vxcore: the styled control base and the components around it: style resource objects, the control,
// background and content, the style container, the translation component, the designer interface, the
// frame, the kit timer and the drag window. Every member runs on the main thread only.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/control_action_link.h"
#include "vector/scene/designer.h"
#include "vector/scene/frame.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/lang.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_dragdrop.h"
#include "vector/scene/style_resources.h"

namespace zf::dx_vxcore_controls {

using namespace dx_vxcore;
using C = TvxControl;

void BindControl(TatClass* c) {
    MainThreadOnly(Method<&C::FindResource>(c, "FindResource"));
    MainThreadOnly(Method<&C::Paint>(c, "Paint"));
    MainThreadOnly(Method<&C::ApplyResource>(c, "ApplyResource"));
    MainThreadOnly(Method<&C::UpdateResource>(c, "UpdateResource"));
    MainThreadOnly(Method<&C::UpdateHotDisplay>(c, "UpdateHotDisplay"));
    MainThreadOnly(Property<&C::BindingSource, &C::SetBindingSource>(c, "BindingSource"));
    MainThreadOnly(Property<&C::AutoTranslate, &C::SetAutoTranslate>(c, "AutoTranslate"));
    MainThreadOnly(Property<&C::GetAction, &C::SetAction>(c, "Action"));
}

// The language tables are not handed out: reading them gives an empty value.
void BindLang(TatClass* c) {
    using L = TvxLang;
    MainThreadOnly(Method<&L::AddLang>(c, "AddLang"));
    MainThreadOnly(Method<&L::LoadFromFile>(c, "LoadFromFile"));
    MainThreadOnly(Method<&L::SaveToFile>(c, "SaveToFile"));
    c->BindProperty("Original", [](TObject*) { return Variant(); }, nullptr);
    c->BindProperty("Resources", [](TObject*) { return Variant(); }, nullptr);
    c->BindIndexedProperty("LangStr", 1, [](TObject*, const Variant*) { return Variant(); }, nullptr);
}

// Method records carry nothing a script can see: AddMethod's answer is an empty wrapper, and GetMethodName
// asks the designer about an empty method.
void BindDesigner(TatClass* c) {
    using D = TvxDesigner;
    MainThreadOnly(Method<&D::Modified>(c, "Modified"));
    MainThreadOnly(Method<&D::UniqueName>(c, "UniqueName"));
    MainThreadOnly(Method<&D::IsSelected>(c, "IsSelected"));
    MainThreadOnly(Method<&D::EditStyle>(c, "EditStyle"));
    MainThreadOnly(Method<&D::AddObject>(c, "AddObject"));
    MainThreadOnly(Method<&D::DeleteObject>(c, "DeleteObject"));
    MainThreadOnly(Method(c, "AddMethod", [](D* self, const std::string& name) {
        TNotifyEvent method;
        self->AddMethod(name, method);
        return bindlib::ScriptOwned(new TObject);
    }));
    MainThreadOnly(Method(c, "GetMethodName", [](D* self, TObject*) { return self->GetMethodName(TNotifyEvent()); }));
}

// The timer's tags are plain values it keeps for whoever set them.
void BindTimer(TatClass* c) {
    using T = TvxTimer;
    MainThreadOnly(Property<&T::TagObject, &T::SetTagObject>(c, "TagObject"));
    MainThreadOnly(Field<&T::TagFloat>(c, "TagFloat"));
    MainThreadOnly(Field<&T::TagString>(c, "TagString"));
    MainThreadOnly(Field<&T::TagBool>(c, "TagBool"));
}

void BindDragControl(TatClass* c) {
    using G = TvxCustomDragControl;
    MainThreadOnly(Property<&G::DragBitmap, &G::SetDragBitmap>(c, "DragBitmap"));
    MainThreadOnly(Property<&G::DragObject, &G::SetDragObject>(c, "DragObject"));
    MainThreadOnly(Property<&G::DragImageSize, &G::SetDragImageSize>(c, "DragImageSize"));
}

} // namespace zf::dx_vxcore_controls

namespace zf {

void RegisterVxControlBases(TatLibrary& lib) {
    using namespace dx_vxcore;
    SceneClass(lib, TvxBrushObject::StaticClass(), "tvxobject");
    SceneClass(lib, TvxPathObject::StaticClass(), "tvxobject");
    SceneClass(lib, TvxBitmapObject::StaticClass(), "tvxobject");
    KitClass(lib, TvxControlActionLink::StaticClass(), "tactionlink");
    dx_vxcore_controls::BindControl(SceneClass(lib, TvxControl::StaticClass(), "tvxvisualobject"));
    MainThreadOnly(Method<&TvxBackground::Paint>(SceneClass(lib, TvxBackground::StaticClass(), "tvxcontrol"), "Paint"));
    TatClass* content = SceneClass(lib, TvxContent::StaticClass(), "tvxvisualobject");
    MainThreadOnly(Method<&TvxContent::Realign>(content, "Realign"));
    MainThreadOnly(Method<&TvxContent::Paint>(content, "Paint"));
    TatClass* resources = SceneClass(lib, TvxResources::StaticClass(), "tcomponent");
    MainThreadOnly(Method<&TvxResources::FillStrings>(resources, "FillStrings"));
    MainThreadOnly(Method<&TvxResources::UpdateScenes>(resources, "UpdateScenes"));
    MainThreadOnly(Property<&TvxResources::Root>(resources, "Root"));
    dx_vxcore_controls::BindLang(SceneClass(lib, TvxLang::StaticClass(), "tcomponent"));
    dx_vxcore_controls::BindDesigner(KitClass(lib, TvxDesigner::StaticClass(), "tcomponent"));
    SceneClass(lib, TvxFrame::StaticClass(), "tvxvisualobject");
    TatClass* timer = KitClass(lib, TvxTimer::StaticClass(), "txomtimer");
    bindlib::BindSetUpTearDown(timer);
    dx_vxcore_controls::BindTimer(timer);
    TatClass* drag = KitClass(lib, TvxCustomDragControl::StaticClass(), "tcustomcontrol");
    bindlib::BindSetUpTearDown(drag);
    dx_vxcore_controls::BindDragControl(drag);
}

} // namespace zf
