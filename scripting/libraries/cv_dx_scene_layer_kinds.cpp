// cvDXscene: the kinds of layer and the balloon presets. A preset list's presets belong to the list's
// owner, which frees them with it.

#include "layers/balloon_layer.h"
#include "layers/balloon_presets.h"
#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf::cv_dx_scene {

namespace {

// Assign from a layer of the same kind; nil is refused.
template <class T>
void AssignLayer(TatClass* cls) {
    // The source arrives as the layer base, so the binding does not narrow it to T; T's own Assign
    // decides what it takes over. Because self is a T, the name is looked up from T upwards, which
    // is why the kinds register Assign again instead of relying on the one bound for TvxLayer.
    SceneMethod(cls, "Assign", [](T* self, TvxLayer* source) {
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
}

// A preset list's owner frees the presets in it: the list takes a copy of a preset a script hands it, so
// the script's own (which it frees) is never freed twice.
TvxBalloonPreset* OwnCopy(TvxBalloonPreset* p) {
    // Refused before anything is created, so a nil argument leaves no half-made preset behind.
    model_binding::RefuseNil(p);
    auto* copy = Create<TvxBalloonPreset>();
    copy->Assign(p);
    // The caller receives a preset nobody owns yet and must put it into a list.
    return copy;
}

// Binds the preset before its list. Both ways of storing a script's preset, adding and writing by
// index, copy its contents, so the object in the list is a different one from the script's.
void BindPresets(TatLibrary& lib) {
    TatClass* preset = SceneBindClass(lib, "TvxBalloonPreset", TvxBalloonPreset::StaticClass());
    LifeCycle(preset);
    SceneProperty<&TvxBalloonPreset::Font>(preset, "Font");
    SceneProperty<&TvxBalloonPreset::FontFill>(preset, "FontFill");
    SceneProperty<&TvxBalloonPreset::FontStroke>(preset, "FontStroke");
    SceneProperty<&TvxBalloonPreset::FontStrokeThickness, &TvxBalloonPreset::SetFontStrokeThickness>(
        preset, "FontStrokeThickness");

    TatClass* list = SceneBindClass(lib, "TvxBalloonPresets", TvxBalloonPresets::StaticClass());
    LifeCycle(list, true, false);
    // The lookup gets the very pointer the script passes. After Add(p) the list holds a copy of p,
    // so a script that needs the listed object should read it from Items.
    SceneMethod(list, "IndexOf", [](TvxBalloonPresets* self, TvxBalloonPreset* p) { return self->IndexOf(p); });
    SceneMethod(list, "Remove", [](TvxBalloonPresets* self, TvxBalloonPreset* p) { return self->Remove(p); });
    SceneMethod<&TvxBalloonPresets::AddPreset>(list, "AddPreset");
    // The list's own result is dropped, and the script gets none back.
    SceneMethod(list, "Add", [](TvxBalloonPresets* self, TvxBalloonPreset* p) { self->Add(OwnCopy(p)); });
    SceneMethod(list, "Insert", [](TvxBalloonPresets* self, int32_t index, TvxBalloonPreset* p) {
        // The limit is Count() + 1 because inserting may also append: with three presets the limit
        // is 4, so index 3, the place after the last one, is accepted.
        self->Insert(CheckedIndex(index, self->Count() + 1), OwnCopy(p));
    });
    SceneItems<TvxBalloonPresets>(
        list, "Items", [](TvxBalloonPresets* l, int i) { return VarFromObject(l->Items(i)); },
        [](TvxBalloonPresets* l, int i, const Variant& v) {
            auto* source = static_cast<TvxBalloonPreset*>(ValueAsObject(v, TvxBalloonPreset::StaticClass()));
            // A write changes the contents of the preset already at that place and leaves the
            // list's pointers alone. After Items[1] := Items[0] there are still two separate
            // presets, now with the same settings, so freeing the list frees each once.
            TvxBalloonPreset* target = l->Items(CheckedIndex(i, l->Count()));
            // Writing a preset back to its own place has nothing to copy and is skipped.
            if (target != source) target->Assign(source);
        },
        true);
}

} // namespace

// Must run after BindLayerBase: SceneBindClass searches the classes bound so far for the nearest
// ancestor, so TvxLayer has to be there for its members to reach these kinds.
void BindLayerKinds(TatLibrary& lib) {
    TatClass* group = SceneBindClass(lib, "TvxGroupLayer", TvxGroupLayer::StaticClass());
    LifeCycle(group);
    // Read-only for scripts: a group's layers are changed through the list this returns, not by
    // giving the group another list.
    SceneProperty<&TvxGroupLayer::SubLayers>(group, "SubLayers");

    TatClass* text = SceneBindClass(lib, "TvxTextLayer", TvxTextLayer::StaticClass());
    LifeCycle(text);
    AssignLayer<TvxTextLayer>(text);
    SceneMethod<&TvxTextLayer::EndUpdate>(text, "EndUpdate");
    // Only the reading side is registered, and the position is converted to a script record on the
    // way out.
    SceneProp<TvxTextLayer>(text, "ShadowPos", [](TvxTextLayer* l) { return vx_records::PointToScript(l->ShadowPos()); });
    SceneProperty<&TvxTextLayer::TextPath>(text, "TextPath");
    SceneProp<TvxTextLayer>(text, "TextRect", [](TvxTextLayer* l) { return vx_records::RectToScript(l->TextRect()); });

    TatClass* path = SceneBindClass(lib, "TvxPathLayer", TvxPathLayer::StaticClass());
    LifeCycle(path);
    AssignLayer<TvxPathLayer>(path);
    SceneMethod<&TvxPathLayer::EndUpdate>(path, "EndUpdate");
    SceneProp<TvxPathLayer>(path, "PathRect", [](TvxPathLayer* l) { return vx_records::RectToScript(l->PathRect()); });

    BindPresets(lib);

    // Bound after TvxPathLayer so that the ancestor search can find the path layer first. Bound
    // earlier, the balloon would attach to a class further up and scripts would lose PathRect on
    // it.
    TatClass* balloon = SceneBindClass(lib, "TvxBalloonLayer", TvxBalloonLayer::StaticClass());
    LifeCycle(balloon);
    AssignLayer<TvxBalloonLayer>(balloon);
    SceneMethod(balloon, "LoadFromPreset", NotNil<&TvxBalloonLayer::LoadFromPreset>());
    SceneMethod<&TvxBalloonLayer::FlipHorizontal>(balloon, "FlipHorizontal");
    SceneMethod<&TvxBalloonLayer::FlipVertical>(balloon, "FlipVertical");

    TatClass* bitmap = SceneBindClass(lib, "TvxBitmapLayer", TvxBitmapLayer::StaticClass());
    LifeCycle(bitmap);
    AssignLayer<TvxBitmapLayer>(bitmap);
    SceneMethod<&TvxBitmapLayer::EndUpdate>(bitmap, "EndUpdate");
    SceneMethod<&TvxBitmapLayer::LoadFromFile>(bitmap, "LoadFromFile");

    TatClass* vector = SceneBindClass(lib, "TvxVectorLayer", TvxVectorLayer::StaticClass());
    LifeCycle(vector);
    SceneMethod<&TvxVectorLayer::EndUpdate>(vector, "EndUpdate");
    AssignLayer<TvxVectorLayer>(vector);
    SceneMethod<&TvxVectorLayer::FlipHorizontal>(vector, "FlipHorizontal");
    SceneMethod<&TvxVectorLayer::FlipVertical>(vector, "FlipVertical");
    SceneMethod<&TvxVectorLayer::LoadFromFile>(vector, "LoadFromFile");
    SceneProperty<&TvxVectorLayer::Path>(vector, "Path");
}

} // namespace zf::cv_dx_scene
