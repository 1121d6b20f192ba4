// dx_vxcore: the window control that hosts a scene, and the kit's popups, on the main thread only. A script
// places a scene on a form through Parent, fills it, hit-tests it and forwards mouse input into it; the
// brush a script assigns to Fill is copied into the scene's own.

#include "platform/lcl/controls.h"
#include "rtl/object.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/popups.h"
#include "vector/core/brush.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/style_resources.h"

namespace zf::dx_vxcore_scene {

using namespace dx_vxcore;
using S = TvxCustomScene;

// Makes the window control that hosts a scene, together with the popups, usable from scripts.
// RegisterVxScenesAndPopups drives it: it creates each script class under the name of its parent
// class, then hands the entry to the binding functions, which attach methods and properties. Most
// members go straight to a C++ member pointer; small adapters stand in where the script's form
// differs, as for a child read by index, an object inserted by class name or a wheel turn without
// a position. Setters that change the look of the design grid also ask for a repaint, and the
// popup's placement is checked before it is stored. A parent class has to be registered before a
// class that names it.
Variant ChildAt(TObject* o, const Variant* index) {
    auto* self = static_cast<S*>(o);
    int i = ValueAsInteger(index[0]);
    // Valid indexes run from 0 to Count() - 1. With three roots, 2 is accepted while 3 and -1
    // raise an error that quotes the index; an empty scene refuses each index, so Children is not
    // called out of range.
    if (i < 0 || i >= self->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    return VarFromObject(self->Children(i));
}

// The object of the named scene class, made for the scene and put where a designer would drop it.
void InsertNamed(S* self, const std::string& className) {
    // The lookup goes by the name the script passed, so its result may be null and may also be a
    // class that has nothing to do with scenes.
    TClass cls = FindClass(className);
    // The null test has to come first, because InheritsFrom is called through the class itself.
    // Both failures end in the same script error, and the lines below rely on that error leaving
    // the function.
    if (!cls || !cls->InheritsFrom(TvxObject::StaticClass()))
        RaiseScriptError("'" + className + "' is no scene object class");
    // The scene is passed to the constructor as owner and then takes the object in through
    // InsertObject. The cast rests on the inheritance test above; without it, an instance of an
    // unrelated class would be treated as a scene object.
    self->InsertObject(static_cast<TvxObject*>(CreateInstance(cls, self)));
}

// Attaches the callable members to the scene's class entry. A bare member pointer is used where
// the arguments pass unchanged, NotNil where a nil object must be refused before the call, and a
// lambda or free function where the arguments or the result are adapted.
void BindSceneMethods(TatClass* c) {
    MainThreadOnly(Method<&S::DeleteChildren>(c, "DeleteChildren"));
    MainThreadOnly(Method<&S::SetBounds>(c, "SetBounds"));
    MainThreadOnly(Method<&S::UpdateBuffer>(c, "UpdateBuffer"));
    MainThreadOnly(Method<&S::UpdateResource>(c, "UpdateResource"));
    MainThreadOnly(Method<&S::SetFocus>(c, "SetFocus"));
    // The object is not wrapped in NotNil here, unlike in AddObject and RemoveObject, so this
    // binding adds no nil refusal of its own.
    MainThreadOnly(Method(c, "SetCaptured", [](S* self, TvxObject* o) { self->SetCaptured(o); }));
    MainThreadOnly(Method(c, "AddObject", NotNil<&S::AddObject>()));
    MainThreadOnly(Method(c, "RemoveObject", NotNil<&S::RemoveObject>()));
    MainThreadOnly(Method<&S::RealignRoot>(c, "RealignRoot"));
    MainThreadOnly(Method<&S::ObjectByPoint>(c, "ObjectByPoint"));
    MainThreadOnly(Method<&S::ObjectAtMousePos>(c, "ObjectAtMousePos"));
    MainThreadOnly(Method<&S::BeginDrag>(c, "BeginDrag"));
    MainThreadOnly(Method<&S::BeginResize>(c, "BeginResize"));
    MainThreadOnly(Method<&S::AddUpdateRect>(c, "AddUpdateRect"));
    // The lambda returns nothing, so the script gets no result from this call, whatever the C++
    // member returns.
    MainThreadOnly(Method(c, "OpenDesignPopup", [](S* self) { self->OpenDesignPopup(); }));
    // For scripts this takes a class name and not an object: InsertNamed looks the class up,
    // creates the instance and inserts it.
    MainThreadOnly(Method(c, "InsertObject", &InsertNamed));
    MainThreadOnly(Method<&S::GetMousePos>(c, "GetMousePos"));
    MainThreadOnly(Method<&S::EmbeddedMouseDown>(c, "EmbeddedMouseDown"));
    MainThreadOnly(Method<&S::EmbeddedMouseMove>(c, "EmbeddedMouseMove"));
    MainThreadOnly(Method<&S::EmbeddedMouseUp>(c, "EmbeddedMouseUp"));
    // The wheel turns where the mouse last was over the scene.
    MainThreadOnly(Method(c, "EmbeddedMouseWheel", [](S* self, lcl::TShiftState shift, int delta) {
        // The script passes only the shift state and the delta, so the position is read from the
        // scene.
        TvxPoint at = self->MousePos();
        // The conversion to int drops any fraction toward zero, so a position of 12.7 by 40.2 is
        // sent as 12 by 40. The scene's result goes back to the script.
        return self->EmbeddedMouseWheel(shift, delta, lcl::TPoint{int(at.X), int(at.Y)});
    }));
    // Keys reach a scene through its window, not through these.
    Nothing(c, "EmbeddedKeyUp", 3).SetByRefArgs({0, 1});
    // As with EmbeddedKeyUp, there are three arguments, of which the first two are declared by
    // reference. Keep both declarations alike when the signature changes.
    Nothing(c, "EmbeddedKeyDown", 3).SetByRefArgs({0, 1});
}

// Attaches the properties. One accessor in the template list makes a property read-only, as with
// Count, Root or Hovered; two make it writable. Hand-written accessor pairs appear where a value
// needs converting or where a write has to do more than store it.
void BindSceneProperties(TatClass* c) {
    MainThreadOnly(Property<&S::Parent, &S::SetParent>(c, "Parent"));
    MainThreadOnly(Property<&S::Canvas>(c, "Canvas"));
    MainThreadOnly(Property<&S::DesignTime, &S::SetDesignTime>(c, "DesignTime"));
    MainThreadOnly(Property<&S::ShowUpdateRects, &S::SetShowUpdateRects>(c, "ShowUpdateRects"));
    MainThreadOnly(Property<&S::Count>(c, "Count"));
    MainThreadOnly(Property<&S::Root>(c, "Root"));
    // Roots are added and removed, never put in place of another.
    MainThreadOnly(c->BindIndexedProperty("Children", 1, &ChildAt, [](TObject*, const Variant*, const Variant&) {}));
    MainThreadOnly(Property<&S::Selected, &S::SetSelected>(c, "Selected"));
    MainThreadOnly(c->BindProperty(
        "Captured", [](TObject* o) { return VarFromObject(static_cast<S*>(o)->Captured()); },
        [](TObject* o, const Variant& v) {
            // The value is resolved against the TvxObject class before the cast, since static_cast
            // itself checks nothing at run time.
            static_cast<S*>(o)->SetCaptured(static_cast<TvxObject*>(ValueAsObject(v, TvxObject::StaticClass(), true)));
        }));
    MainThreadOnly(Property<&S::Hovered>(c, "Hovered"));
    MainThreadOnly(c->BindProperty(
        "Focused", [](TObject* o) { return VarFromObject(static_cast<S*>(o)->Focused()); },
        [](TObject* o, const Variant& v) {
            // Same conversion as for Captured: the class passed to ValueAsObject is what the cast
            // relies on.
            static_cast<S*>(o)->SetFocused(static_cast<TvxObject*>(ValueAsObject(v, TvxObject::StaticClass(), true)));
        }));
    MainThreadOnly(Property<&S::DisableUpdate>(c, "DisableUpdate"));
    MainThreadOnly(Property<&S::IsDragging>(c, "IsDragging"));
    MainThreadOnly(Property<&S::IsDrawing>(c, "IsDrawing"));
    MainThreadOnly(Property<&S::DesignPopupEnabled, &S::SetDesignPopupEnabled>(c, "DesignPopupEnabled"));
    MainThreadOnly(c->BindProperty(
        "DesignSnapGridShow", [](TObject* o) { return Variant(static_cast<S*>(o)->DesignSnapGridShow()); },
        [](TObject* o, const Variant& v) {
            auto* self = static_cast<S*>(o);
            // The flag is stored before the repaint is requested, so the next paint already sees
            // the new state.
            self->SetDesignSnapGridShow(v.AsBoolean());
            // Requested for both true and false, because hiding the grid has to clear lines that
            // are already on screen.
            self->Invalidate();
        }));
    MainThreadOnly(Property<&S::DesignSnapToGrid, &S::SetDesignSnapToGrid>(c, "DesignSnapToGrid"));
    MainThreadOnly(Property<&S::DesignSnapToLines, &S::SetDesignSnapToLines>(c, "DesignSnapToLines"));
    MainThreadOnly(Property<&S::AllowDrag, &S::SetAllowDrag>(c, "AllowDrag"));
    MainThreadOnly(Property<&S::AnimatedCaret, &S::SetAnimatedCaret>(c, "AnimatedCaret"));
    MainThreadOnly(Property<&S::ActiveControl, &S::SetActiveControl>(c, "ActiveControl"));
    MainThreadOnly(c->BindProperty(
        "DesignSnapGridSize", [](TObject* o) { return Variant(double(static_cast<S*>(o)->DesignSnapGridSize())); },
        [](TObject* o, const Variant& v) {
            auto* self = static_cast<S*>(o);
            // The number is narrowed from double to float, so a script may not read back exactly
            // what it wrote: 0.1 is passed on as about 0.1000000015.
            self->SetDesignSnapGridSize(float(v.AsDouble()));
            // A new size changes the picture only while the grid is shown, so a hidden grid costs
            // no repaint.
            if (self->DesignSnapGridShow()) self->Invalidate();
        }));
    MainThreadOnly(Property<&S::Fill, &S::SetFill>(c, "Fill"));
    MainThreadOnly(Property<&S::Transparency, &S::SetTransparency>(c, "Transparency"));
    MainThreadOnly(Property<&S::Style, &S::SetStyle>(c, "Style"));
}

// Attaches the popup's members. Opening and closing go directly to the control, while
// PlacementScene has a guarded setter because the mode may not change under an open popup.
void BindPopup(TatClass* c) {
    using P = TvxPopup;
    MainThreadOnly(Method<&P::PopupModal>(c, "PopupModal"));
    MainThreadOnly(Method<&P::Popup>(c, "Popup"));
    MainThreadOnly(Method<&P::ClosePopup>(c, "ClosePopup"));
    MainThreadOnly(Property<&P::IsAutoClosing>(c, "IsAutoClosing"));
    MainThreadOnly(Property<&P::ModalResult, &P::SetModalResult>(c, "ModalResult"));
    // vxPlacementSceneNew (a window of its own) or vxPlacementSceneTarget (inside its target's scene); an open
    // popup keeps the one it opened in.
    MainThreadOnly(c->BindProperty(
        "PlacementScene", [](TObject* o) { return Variant(static_cast<int32_t>(static_cast<P*>(o)->PopupMode())); },
        [](TObject* o, const Variant& v) {
            auto* popup = static_cast<P*>(o);
            const int32_t mode = ValueAsInteger(v);
            // The range is tested before the open state, so a value such as 2 gets this error
            // whether or not the popup is open.
            if (mode != 0 && mode != 1) RaiseScriptError("PlacementScene is vxPlacementSceneNew or vxPlacementSceneTarget");
            // Only a real change is refused. With a popup open in mode 1, writing 1 again passes
            // through to SetPopupMode, while writing 0 raises the error.
            if (popup->IsOpen() && mode != popup->PopupMode())
                RaiseScriptError("An open popup keeps the scene it opened in");
            popup->SetPopupMode(mode);
        }));
    // Scripts see this as Shift, not under the C++ name. Only a getter is bound, so the property
    // itself cannot be assigned.
    MainThreadOnly(Property<&P::PlacementShift>(c, "Shift"));
    MainThreadOnly(Property<&P::PopupScene>(c, "PopupScene"));
    MainThreadOnly(Property<&P::PopupForm>(c, "PopupForm"));
}

} // namespace zf::dx_vxcore_scene

namespace zf {

// Registers the classes from parent to child. The custom scene comes before TvxScene and the popup
// before the message popup, because each child looks to its parent by name.
void RegisterVxScenesAndPopups(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* scene = SceneClass(lib, TvxCustomScene::StaticClass(), "tcomponent");
    dx_vxcore_scene::BindSceneMethods(scene);
    dx_vxcore_scene::BindSceneProperties(scene);
    // Nothing is bound on this entry itself; the scene members come from its parent, which carries
    // both groups bound above.
    KitClass(lib, TvxScene::StaticClass(), "tvxcustomscene");
    dx_vxcore_scene::BindPopup(SceneClass(lib, TvxPopup::StaticClass(), "tvxcontrol"));
    TatClass* item = SceneClass(lib, TvxPopupItem::StaticClass(), "tvxcontrol");
    MainThreadOnly(Method(item, "AddObject", NotNil<&TvxPopupItem::AddObject>()));
    MainThreadOnly(Method<&TvxPopupItem::Realign>(item, "Realign"));
    // PopupModal is bound again through TvxMessagePopup, so a script call on a message popup uses
    // the member as that class declares or inherits it and not the pointer bound for TvxPopup.
    MainThreadOnly(Method<&TvxMessagePopup::PopupModal>(SceneClass(lib, TvxMessagePopup::StaticClass(), "tvxpopup"), "PopupModal"));
}

} // namespace zf
