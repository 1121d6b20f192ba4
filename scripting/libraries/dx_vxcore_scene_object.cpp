// dx_vxcore: the bases of the scene object model for scripts: TvxObject (children, streaming, resources,
// animations, tags, data), TvxAnimation and TvxEffect. Every member runs on the main thread only. Lists
// the C++ members fill reach scripts as string lists holding each object under its name.

#include "rtl/string_list.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/animations.h"
#include "vector/scene/effects.h"
#include "vector/scene/object.h"

namespace zf::dx_vxcore_scene_object {

using namespace dx_vxcore;
using T = TvxObject;

// Gives scripts the scene object base class and the animation and effect bases built on it.
// RegisterVxSceneObjectBases registers the object class first, sets its thread guard and its
// ownership check, and then attaches the tree, streaming and property members in three groups;
// animation and effect follow because they name that class as their parent. C++ members that fill
// a vector are adapted here to fill a script's string list. The effect geometry binding sits in
// the shared namespace because the concrete effects apply it again to their own entries.
template <class O>
void PutObjects(const std::vector<O*>& objects, TStrings* list) {
    // Entries are appended in vector order and the list is not cleared first, so whatever the
    // script already had in it stays. Each pointer must be non-null, as Name() is called through
    // it; objects that share a name each get an entry.
    for (O* o : objects) list->AddObject(o->Name(), o);
}

// The C++ member fills a vector, which a script cannot supply, so the objects are gathered in a
// local one and then copied to the list. The list must not be null; the binding below wraps this
// function in NotNil for that reason.
void AddObjectsTo(T* self, TStrings* list) {
    std::vector<TvxObject*> objects;
    self->AddObjectsToList(objects);
    PutObjects(objects, list);
}

// Works like AddObjectsTo, but gathers through AddControlsToList. The vector still holds TvxObject
// pointers, so PutObjects serves both.
void AddControlsTo(T* self, TStrings* list) {
    std::vector<TvxObject*> objects;
    self->AddControlsToList(objects);
    PutObjects(objects, list);
}

Variant ChildAt(TObject* o, const Variant* index) {
    auto* self = static_cast<T*>(o);
    int i = ValueAsInteger(index[0]);
    // With two children, 0 and 1 pass, while 2 and -1 raise the error. An object without children
    // refuses each index, so Children is called only with an index in range.
    if (i < 0 || i >= self->ChildrenCount())
        RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    return VarFromObject(self->Children(i));
}

// Attaches the members that create, copy, arrange and watch objects in the tree. Those returning a
// new object that the script is to own go through ScriptOwned; those that need an object argument
// refuse nil.
void BindObjectTree(TatClass* c) {
    MainThreadOnly(Method<&T::Release>(c, "Release"));
    MainThreadOnly(Method<&T::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method(c, "ItemClassCreate", [](T* self, const std::string& name, TComponent* owner, bool& flag) {
        // The created object starts out as the script's. Once it has a parent, the handed-over
        // check set in RegisterVxSceneObjectBases reports it as the parent's, which keeps the two
        // from both claiming it.
        return bindlib::ScriptOwned(self->ItemClassCreate(name, owner, flag));
    }));
    // A copy follows the same ownership path as ItemClassCreate: it is the script's until it is
    // given a parent.
    MainThreadOnly(Method(c, "Clone", [](T* self, TComponent* owner) { return bindlib::ScriptOwned(self->Clone(owner)); }));
    MainThreadOnly(Method(c, "CloneChildFromStream", NotNil<&T::CloneChildFromStream>()));
    MainThreadOnly(Method<&T::TopObject>(c, "TopObject"));
    MainThreadOnly(Method(c, "AddObject", NotNil<&T::AddObject>()));
    MainThreadOnly(Method(c, "RemoveObject", NotNil<&T::RemoveObject>()));
    MainThreadOnly(Method(c, "Exchange", NotNil<&T::Exchange>()));
    MainThreadOnly(Method<&T::DeleteChildren>(c, "DeleteChildren"));
    MainThreadOnly(Method<&T::BringToFront>(c, "BringToFront"));
    MainThreadOnly(Method<&T::SendToBack>(c, "SendToBack"));
    // Binds the free function above and not the C++ member of this name, since the script passes a
    // string list where the member wants a vector.
    MainThreadOnly(Method(c, "AddObjectsToList", NotNil<&AddObjectsTo>()));
    MainThreadOnly(Method(c, "AddControlsToList", NotNil<&AddControlsTo>()));
    MainThreadOnly(Method(c, "AddFreeNotify", [](T* self, TObject* client) {
        // Nil is refused before the call, so no null client is registered for notification.
        RefuseNil(client);
        self->AddFreeNotify(client);
    }));
    MainThreadOnly(Method(c, "RemoveFreeNotify", NotNil<&T::RemoveFreeNotify>()));
}

// Attaches streaming, resource lookup and animation control. Stream and trigger members depend on
// an object argument and are wrapped in NotNil; the others are bound as they are.
void BindStreamsAndAnimations(TatClass* c) {
    MainThreadOnly(Method(c, "LoadFromStream", NotNil<&T::LoadFromStream>()));
    MainThreadOnly(Method(c, "SaveToStream", NotNil<&T::SaveToStream>()));
    MainThreadOnly(Method(c, "LoadFromBinStream", NotNil<&T::LoadFromBinStream>()));
    MainThreadOnly(Method(c, "SaveToBinStream", NotNil<&T::SaveToBinStream>()));
    MainThreadOnly(Method<&T::FindResource>(c, "FindResource"));
    MainThreadOnly(Method<&T::UpdateResource>(c, "UpdateResource"));
    MainThreadOnly(Method<&T::StartAnimation>(c, "StartAnimation"));
    MainThreadOnly(Method<&T::StopAnimation>(c, "StopAnimation"));
    MainThreadOnly(Method(c, "StartTriggerAnimation", NotNil<&T::StartTriggerAnimation>()));
    MainThreadOnly(Method(c, "StartTriggerAnimationWait", NotNil<&T::StartTriggerAnimationWait>()));
    MainThreadOnly(Method(c, "StopTriggerAnimation", NotNil<&T::StopTriggerAnimation>()));
    MainThreadOnly(Method(c, "ApplyTriggerEffect", NotNil<&T::ApplyTriggerEffect>()));
    MainThreadOnly(Method<&T::KillAnimation>(c, "KillAnimation"));
    MainThreadOnly(Method<&T::AnimateFloat>(c, "AnimateFloat"));
    MainThreadOnly(Method<&T::AnimateColor>(c, "AnimateColor"));
    MainThreadOnly(Method<&T::AnimateRect>(c, "AnimateRect"));
    MainThreadOnly(Method<&T::AnimateFloatDelay>(c, "AnimateFloatDelay"));
    MainThreadOnly(Method<&T::AnimateFloatWait>(c, "AnimateFloatWait"));
    MainThreadOnly(Method<&T::VxScene>(c, "VxScene"));
    MainThreadOnly(Method(c, "IsChildOf", NotNil<&T::IsChildOf>()));
    MainThreadOnly(Method<&T::FindBinding>(c, "FindBinding"));
}

// Attaches state and tag properties. Those with a single accessor, such as Visual or
// ChildrenBounds, can be read but not assigned.
void BindObjectProperties(TatClass* c) {
    MainThreadOnly(Property<&T::IsVisual>(c, "IsVisual"));
    MainThreadOnly(Property<&T::Visual>(c, "Visual"));
    MainThreadOnly(Property<&T::Stored, &T::SetStored>(c, "Stored"));
    MainThreadOnly(Property<&T::TagBool, &T::SetTagBool>(c, "TagBool"));
    MainThreadOnly(Property<&T::TagObject, &T::SetTagObject>(c, "TagObject"));
    MainThreadOnly(Property<&T::TagFloat, &T::SetTagFloat>(c, "TagFloat"));
    MainThreadOnly(Property<&T::TagString, &T::SetTagString>(c, "TagString"));
    MainThreadOnly(Property<&T::TagPoint, &T::SetTagPoint>(c, "TagPoint"));
    MainThreadOnly(Property<&T::ChildrenCount>(c, "ChildrenCount"));
    // No setter is given, so children change through AddObject, RemoveObject and the other tree
    // methods, not by assignment to an index.
    MainThreadOnly(c->BindIndexedProperty("Children", 1, &ChildAt, nullptr));
    MainThreadOnly(Property<&T::ChildrenBounds>(c, "ChildrenBounds"));
    // The accessor pair GetData and SetData appears to scripts as one property, Data.
    MainThreadOnly(Property<&T::GetData, &T::SetData>(c, "Data"));
    MainThreadOnly(Indexed<&T::GetBinding, &T::SetBinding>(c, "Binding"));
}

// Attaches starting, stopping and pausing, plus the three events. Running is read-only: a script
// changes it by calling Start or Stop, not by assignment.
void BindAnimation(TatClass* c) {
    using A = TvxAnimation;
    MainThreadOnly(Method<&A::Start>(c, "Start"));
    MainThreadOnly(Method<&A::Stop>(c, "Stop"));
    MainThreadOnly(Method<&A::StopAtCurrent>(c, "StopAtCurrent"));
    // The one method here wrapped in NotNil; the others are bound directly.
    MainThreadOnly(Method(c, "StartTrigger", NotNil<&A::StartTrigger>()));
    MainThreadOnly(Method<&A::ProcessTick>(c, "ProcessTick"));
    MainThreadOnly(Property<&A::Running>(c, "Running"));
    MainThreadOnly(Property<&A::Pause, &A::SetPause>(c, "Pause"));
    // An event is bound through its setter alone, which is how the script's handler reaches the
    // animation.
    BindVxEvent<&A::SetOnStart>(c, "OnStart");
    BindVxEvent<&A::SetOnProcess>(c, "OnProcess");
    BindVxEvent<&A::SetOnFinish>(c, "OnFinish");
}

} // namespace zf::dx_vxcore_scene_object

namespace zf::dx_vxcore {

// The members every effect registers again: its rectangle, offset and processing.
void BindEffectGeometry(TatClass* c) {
    using E = TvxEffect;
    MainThreadOnly(Method<&E::GetRect>(c, "GetRect"));
    MainThreadOnly(Method<&E::GetOffset>(c, "GetOffset"));
    MainThreadOnly(Method(c, "ProcessEffect", [](E* self, TvxCanvas* canvas, TvxBitmap* bitmap, float scale) {
        // Only the bitmap is refused when nil. The canvas and the scale are handed on as they
        // came.
        RefuseNil(bitmap);
        self->ProcessEffect(canvas, bitmap, scale);
    }));
}

} // namespace zf::dx_vxcore

namespace zf {

// The object entry must be complete before its children are registered, since animation and effect
// take their inherited members from it by name.
void RegisterVxSceneObjectBases(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* object = SceneClass(lib, TvxObject::StaticClass(), "tcomponent");
    // Published properties are not bound one by one here, so they do not pass through the
    // MainThreadOnly wrappers; the guard on the class puts the same thread rule on them.
    object->SetPublishedGuard(&MainThreadCheck);
    // A child the script put into a parent of the program is the parent's.
    object->SetHandedOverCheck([](const TObject& o) { return static_cast<const TvxObject&>(o).Parent() != nullptr; });
    dx_vxcore_scene_object::BindObjectTree(object);
    dx_vxcore_scene_object::BindStreamsAndAnimations(object);
    dx_vxcore_scene_object::BindObjectProperties(object);

    // TvxAnimation names tvxobject as its parent, so tree, stream and tag members need no second
    // binding.
    dx_vxcore_scene_object::BindAnimation(SceneClass(lib, TvxAnimation::StaticClass(), "tvxobject"));

    using E = TvxEffect;
    TatClass* effect = SceneClass(lib, TvxEffect::StaticClass(), "tvxobject");
    bindlib::BindTearDown(effect);
    BindEffectGeometry(effect);
    // ApplyTrigger and the two members after it are bound only on this base. They are not part of
    // BindEffectGeometry, so concrete effects get them by inheritance.
    MainThreadOnly(Method(effect, "ApplyTrigger", NotNil<&E::ApplyTrigger>()));
    MainThreadOnly(Method<&E::UpdateParentEffects>(effect, "UpdateParentEffects"));
    // Registered as a property although its name begins with Get, so a script reads it without
    // calling it.
    MainThreadOnly(Property<&E::GetDisablePaint>(effect, "GetDisablePaint"));
}

} // namespace zf
