// cvDXscene: the layer base, its transform and the layer lists. A layer's changes go through its own
// setters, so the image's undo history records a script's edit as it records the window's.

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layer_transform.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"

namespace zf::cv_dx_scene {

namespace {

// Registers the layer base class, the layer transform and the two layer list classes, and guards
// who may own a layer. A layer enters a list only through NewMember, which turns away one that
// already has a list, and writing to a list's Items cannot replace a layer. BindLayerBase and
// BindLayerList are separate calls because InitCvDXScene binds the effects and the layer kinds
// between them. The base must come first, since SceneBindClass attaches a class to the nearest
// ancestor bound so far.
void BindLayer(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxLayer", TvxLayer::StaticClass());
    LifeCycle(cls);
    // A layer added to an image's layers is the image's (its undo history names it).
    cls->SetHandedOverCheck([](const TObject& o) { return static_cast<const TvxLayer&>(o).Layers() != nullptr; });
    // BaseAssign and Assign are separate entries on the layer base; the kinds replace only Assign
    // with their own, so BaseAssign stays as registered here for them too.
    SceneMethod(cls, "BaseAssign", NotNil<&TvxLayer::BaseAssign>());
    SceneMethod(cls, "Assign", [](TvxLayer* self, TvxLayer* source) {
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
    SceneMethod<&TvxLayer::AsString>(cls, "AsString");
    SceneMethod<&TvxLayer::AsBaseString>(cls, "AsBaseString");
    SceneMethod<&TvxLayer::Image>(cls, "Image");
    SceneMethod<&TvxLayer::IsSelected>(cls, "IsSelected");
    SceneMethod<&TvxLayer::IsTracking>(cls, "IsTracking");
    SceneMethod<&TvxLayer::IsTransforming>(cls, "IsTransforming");
    SceneMethod<&TvxLayer::IsUpdating>(cls, "IsUpdating");
    SceneMethod<&TvxLayer::HasFX>(cls, "HasFX");
    SceneMethod<&TvxLayer::HasMask>(cls, "HasMask");
    SceneMethod<&TvxLayer::PointInObject>(cls, "PointInObject");
    SceneMethod<&TvxLayer::BeginUpdate>(cls, "BeginUpdate");
    SceneMethod<&TvxLayer::EndUpdate>(cls, "EndUpdate");
    SceneMethod<&TvxLayer::ClearMask>(cls, "ClearMask");
    SceneMethod<&TvxLayer::CreateMask>(cls, "CreateMask");
    SceneMethod<&TvxLayer::PaintRotateCenter>(cls, "PaintRotateCenter");
    SceneMethod<&TvxLayer::Refresh>(cls, "Refresh");
    SceneMethod<&TvxLayer::Repaint>(cls, "Repaint");
    SceneMethod<&TvxLayer::SetFocus>(cls, "SetFocus");
    SceneMethod<&TvxLayer::SetBounds>(cls, "SetBounds");
    // The transform kind is a one-byte enumeration: only the low byte reaches the layer.
    SceneMethod(cls, "Transform", [](TvxLayer* self, int32_t kind) { self->Transform(static_cast<uint8_t>(kind)); });
    SceneMethod<&TvxLayer::SendToBack>(cls, "SendToBack");
    SceneMethod<&TvxLayer::SendBackward>(cls, "SendBackward");
    SceneMethod<&TvxLayer::BringToFront>(cls, "BringToFront");
    SceneMethod<&TvxLayer::BringForward>(cls, "BringForward");

    SceneProperty<&TvxLayer::Action>(cls, "Action");
    SceneProperty<&TvxLayer::Bitmap>(cls, "Bitmap");
    // Both directions convert between the script's rectangle record and the layer's own; a write
    // ends in SetBitmapRect, as BoundsRect below ends in SetBoundsRect.
    SceneProp<TvxLayer>(
        cls, "BitmapRect", [](TvxLayer* l) { return vx_records::RectToScript(l->BitmapRect()); },
        [](TvxLayer* l, const Variant& v) { l->SetBitmapRect(vx_records::RectFromScript(v)); });
    SceneProp<TvxLayer>(
        cls, "BoundsRect", [](TvxLayer* l) { return vx_records::RectToScript(l->BoundsRect()); },
        [](TvxLayer* l, const Variant& v) { l->SetBoundsRect(vx_records::RectFromScript(v)); });
    // No setter: scripts move or size a layer through BoundsRect or SetBounds and can only read
    // this one.
    SceneProp<TvxLayer>(cls, "BoundsRectUnrotated", [](TvxLayer* l) { return vx_records::RectToScript(l->BoundsRectUnrotated()); });
    SceneProperty<&TvxLayer::Index, &TvxLayer::SetIndex>(cls, "Index");
    SceneProperty<&TvxLayer::GroupLayer>(cls, "GroupLayer");
    SceneProperty<&TvxLayer::IsGroup>(cls, "IsGroup");
    SceneProperty<&TvxLayer::Mask>(cls, "Mask");
    // Only a converted copy of the matrix is offered for reading, with no way to write one back.
    SceneProp<TvxLayer>(cls, "Matrix", [](TvxLayer* l) { return vx_records::MatrixToScript(l->Matrix()); });
    SceneProperty<&TvxLayer::Scale, &TvxLayer::SetScale>(cls, "Scale");
}

// Gives scripts the transform as an object of its own, next to the Transform call on the layer
// itself.
void BindLayerTransform(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxLayerTransform", TvxLayerTransform::StaticClass());
    // The constructor takes the layer as owner. LifeCycle then gets false, as it does for the base
    // list and the layer effects, which have owner constructors too; the two calls should be
    // changed together.
    OwnerConstructor<TvxLayerTransform, TvxLayer>(cls);
    LifeCycle(cls, false);
    SceneMethod<&TvxLayerTransform::IsExecuting>(cls, "IsExecuting");
    SceneMethod(cls, "TransformLayer",
                [](TvxLayerTransform* self, int32_t kind) { self->TransformLayer(static_cast<uint8_t>(kind)); });
    SceneProperty<&TvxLayerTransform::Bitmap>(cls, "Bitmap");
    SceneProp<TvxLayerTransform>(cls, "BitmapRect", [](TvxLayerTransform* t) { return vx_records::RectToScript(t->BitmapRect()); });
}

// A layer the list takes: nil, a layer of another list or one already listed here is refused, so that no
// layer gets two owners.
TvxLayer* NewMember(TvxBaseLayers* list, TvxLayer* layer) {
    // Has to come first, because the next line calls a method on the layer.
    model_binding::RefuseNil(layer);
    // Two tests, because either can be true alone: Layers() tells of a list the layer says it
    // belongs to, while IndexOf finds it in this list even if its Layers() is nil. Adding the same
    // layer twice therefore fails the second time.
    if (layer->Layers() || list->IndexOf(layer) >= 0) RaiseScriptError("The layer belongs to a layer list already");
    return layer;
}

void BindBaseLayers(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxBaseLayers", TvxBaseLayers::StaticClass());
    OwnerConstructor<TvxBaseLayers, TComponent>(cls);
    LifeCycle(cls, false);
    SceneMethod<&TvxBaseLayers::Repaint>(cls, "Repaint");
    SceneMethod<&TvxBaseLayers::Refresh>(cls, "Refresh");
    SceneMethod<&TvxBaseLayers::InvalidateBuffers>(cls, "InvalidateBuffers");
    SceneMethod<&TvxBaseLayers::AddLayer>(cls, "AddLayer");
    SceneMethod(cls, "Add", [](TvxBaseLayers* self, TvxLayer* layer) {
        // The check runs while the argument is evaluated, so a refused layer leaves the list
        // untouched.
        self->Add(NewMember(self, layer));
        // The place is looked up after the layer has gone in, so the script gets the index it
        // really has instead of one worked out from the length.
        return self->IndexOf(layer);
    });
    SceneMethod<&TvxBaseLayers::ItemByGUID>(cls, "ItemByGUID");
    // Writing an item would free the layer it replaces and hand the list a layer another may own: only a
    // layer at its own place may be written back.
    SceneItems<TvxBaseLayers>(
        cls, "Items", [](TvxBaseLayers* l, int i) { return VarFromObject(l->Items(i)); },
        [](TvxBaseLayers* l, int i, const Variant& v) {
            // The value is checked to be a layer, then only compared; nothing is stored in either
            // outcome.
            auto* layer = static_cast<TvxLayer*>(ValueAsObject(v, TvxLayer::StaticClass(), true));
            // With layers A and B in the list, Items[1] := B passes and has no effect, while
            // Items[1] := A raises, as it would put A in two places.
            if (layer != l->Items(i)) RaiseScriptError("Layers are added, moved and deleted through their list");
        },
        true);
    SceneProperty<&TvxBaseLayers::MaxLayers, &TvxBaseLayers::SetMaxLayers>(cls, "MaxLayers");
    // The list base the unit's lists stand on gives scripts their length; here the list is its own.
    SceneProperty<&TvxBaseLayers::Count>(cls, "Count");
}

} // namespace

// Runs before BindLayerKinds and BindLayerList. The layer comes first here as the ancestor of the
// kinds, and TvxBaseLayers is bound here so that TvxLayers finds it later.
void BindLayerBase(TatLibrary& lib) {
    BindLayer(lib);
    BindLayerTransform(lib);
    BindBaseLayers(lib);
}

// TvxLayers descends from TvxBaseLayers, so Items, Count and MaxLayers reach it from there and are
// not bound again. Calling this before BindLayerBase would attach it to a class further up and
// lose them.
void BindLayerList(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxLayers", TvxLayers::StaticClass());
    LifeCycle(cls);
    SceneMethod<&TvxLayers::BeginUpdate>(cls, "BeginUpdate");
    SceneMethod<&TvxLayers::EndUpdate>(cls, "EndUpdate");
    // Bound again although the base list has an Add, so that the call is looked up from TvxLayers.
    // NewMember takes the base type and so serves both lists with the same ownership rule.
    SceneMethod(cls, "Add", [](TvxLayers* self, TvxLayer* layer) {
        self->Add(NewMember(self, layer));
        return self->IndexOf(layer);
    });
    SceneMethod(cls, "AddBitmapLayer", [](TvxLayers* self, TvxBitmap* bitmap) { return self->AddBitmapLayer(bitmap); });
    SceneMethod<&TvxLayers::AddGroupLayer>(cls, "AddGroupLayer");
    SceneMethod<&TvxLayers::AddTextLayer>(cls, "AddTextLayer");
    SceneMethod<&TvxLayers::AddPathLayer>(cls, "AddPathLayer");
    SceneMethod<&TvxLayers::AddVectorLayer>(cls, "AddVectorLayer");
    SceneMethod<&TvxLayers::Clear>(cls, "Clear");
    SceneMethod(cls, "DeleteLayer", [](TvxLayers* self, TvxLayer* layer) {
        model_binding::RefuseNil(layer);
        // The same membership test as in the image's DeleteLayer, here against the list itself: a
        // layer of another list raises and stays where it is.
        if (self->IndexOf(layer) < 0) RaiseScriptError("The layer is not in this list");
        self->DeleteLayer(layer);
    });
    SceneMethod<&TvxLayers::ReadFromString>(cls, "ReadFromString");
    SceneMethod<&TvxLayers::SelectAll>(cls, "SelectAll");
    SceneMethod<&TvxLayers::SelectNone>(cls, "SelectNone");
}

} // namespace zf::cv_dx_scene
