// cvDXscene: the layered image, its undo stack and its tools. The image owns its layer list: a script
// cannot put another list in its place, so the image, its history and its selection always share one.

#include "layers/balloon_layer.h"
#include "layers/brush_popup.h"
#include "layers/brush_tools.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/mask_brush.h"
#include "layers/text_layer.h"
#include "layers/undo_stack.h"
#include "layers/vector_layer.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"

namespace zf::cv_dx_scene {

namespace {

// Registers the layered image with its undo stack and its tools, mostly by tying script names
// straight to members. Lambdas step in where a script value needs converting or checking: action
// ordinals, action sets, rectangles, and layers that must belong to the image. The stack, the
// tools and the image are bound in that order by BindLayeredImage, which InitCvDXScene calls after
// the layers and their lists. The two action set properties share a pair of helpers that split the
// 64-bit set at bit 32.
TvxLayerAction ActionArg(int32_t ordinal) {
    // The ordinal is cut to its low byte before it becomes an action, so 257 turns into 1 and no
    // error is raised.
    return static_cast<TvxLayerAction>(static_cast<uint8_t>(ordinal));
}

// Scripts see members 0 to 31 of an action set; writing them keeps the members above.
Variant LowActions(TvxLayerActions set) {
    // The 64 bits are cut to the low 32 and then read as signed, so a set with member 31 shows as
    // a negative number: member 31 alone reads as -2147483648.
    return Variant(static_cast<int32_t>(static_cast<uint32_t>(set.ToBits())));
}
TvxLayerActions WithLowActions(TvxLayerActions set, const Variant& v) {
    // Keeps bits 32 to 63 of the current set. With members 0 and 33 set, the bits are 0x200000001
    // and high becomes 0x200000000.
    const uint64_t high = set.ToBits() & ~uint64_t(0xFFFFFFFFu);
    // The value passes through uint32_t so that a negative one cannot spread its sign into the
    // upper half: -1 sets members 0 to 31 and no more. In the example above, writing 2 gives
    // 0x200000002, that is members 1 and 33.
    return TvxLayerActions::FromBits(high | static_cast<uint32_t>(ValueAsInteger(v)));
}

void BindStack(TatLibrary& lib) {
    using S = TvxLayeredImageStack;
    TatClass* cls = SceneBindClass(lib, "TvxLayeredImageStack", S::StaticClass());
    LifeCycle(cls);
    SceneMethod(cls, "Add", [](S* self, std::string text) {
        self->Add(text);
        // The index is worked out from the length after the call, as the place of the last entry:
        // with four entries afterwards the script gets 3.
        return self->Count() - 1;
    });
    SceneMethod(cls, "AddObject", [](S* self, std::string text, TObject* o, int32_t action, float scale) {
        self->AddObject(text, o, ActionArg(action), scale);
        return self->Count() - 1;
    });
    SceneMethod<&S::Clear>(cls, "Clear");
    SceneMethod<&S::Insert>(cls, "Insert");
    SceneMethod(cls, "InsertObject", [](S* self, int32_t index, std::string text, TObject* o, int32_t action, float scale) {
        // Here the stack's own result is returned, since an inserted entry need not be the last
        // and Count() - 1 would not name it.
        return self->InsertObject(index, text, o, ActionArg(action), scale);
    });
    SceneMethod<&S::Delete>(cls, "Delete");
    SceneMethod(cls, "IsSameAction",
                [](S* self, TObject* o, int32_t action) { return self->IsSameAction(o, ActionArg(action)); });

    // Reading gives the action's ordinal as an integer; writing goes through ActionArg and so
    // keeps only the low byte.
    SceneItems<S>(
        cls, "Actions", [](S* s, int i) { return Variant(static_cast<int32_t>(s->Actions(i))); },
        [](S* s, int i, const Variant& v) { s->SetActions(i, ActionArg(ValueAsInteger(v))); });
    // A write first reads the current set, because WithLowActions needs its upper members; passing
    // only the script's value would clear them.
    SceneProp<S>(
        cls, "AlwaysAdd", [](S* s) { return LowActions(s->AlwaysAdd()); },
        [](S* s, const Variant& v) { s->SetAlwaysAdd(WithLowActions(s->AlwaysAdd(), v)); });
    SceneProperty<&S::Level, &S::SetLevel>(cls, "Level");
    SceneProp<S>(
        cls, "NeverAdd", [](S* s) { return LowActions(s->NeverAdd()); },
        [](S* s, const Variant& v) { s->SetNeverAdd(WithLowActions(s->NeverAdd(), v)); });
    // Scripts read a double but the stack stores a float, so a written value such as 0.1 comes
    // back slightly changed.
    SceneItems<S>(
        cls, "Scales", [](S* s, int i) { return Variant(static_cast<double>(s->Scales(i))); },
        [](S* s, int i, const Variant& v) { s->SetScales(i, static_cast<float>(v.AsDouble())); });
    SceneProperty<&S::Size, &S::SetSize>(cls, "Size");
    // What the string list under the stack gives scripts: the number of entries and their texts.
    SceneProperty<&S::Count>(cls, "Count");
    // Texts can be read by a checked index but not written; entries change through the add, insert
    // and delete calls above.
    SceneItems<S>(cls, "Strings", [](S* s, int i) { return Variant(s->Strings(CheckedIndex(i, s->Count()))); });
}

void BindTools(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxLayeredImageTools", TvxLayeredImageTools::StaticClass());
    LifeCycle(cls);
    SceneMethod<&TvxLayeredImageTools::ApplyAt>(cls, "ApplyAt");
    SceneMethod<&TvxLayeredImageTools::BeginUpdate>(cls, "BeginUpdate");
    SceneMethod<&TvxLayeredImageTools::EndUpdate>(cls, "EndUpdate");
    SceneMethod<&TvxLayeredImageTools::IsUpdating>(cls, "IsUpdating");
    SceneProperty<&TvxLayeredImageTools::Trace>(cls, "Trace");
}

void BindLayeredImageControl(TatLibrary& lib) {
    using I = TvxLayeredImage;
    TatClass* cls = SceneBindClass(lib, "TvxLayeredImage", I::StaticClass());
    LifeCycle(cls);
    SceneMethod<&I::CanUndo>(cls, "CanUndo");
    SceneMethod<&I::CanRedo>(cls, "CanRedo");
    SceneMethod<&I::AddGroup>(cls, "AddGroup");
    SceneMethod<&I::AddPath>(cls, "AddPath");
    SceneMethod<&I::AddVector>(cls, "AddVector");
    SceneMethod<&I::AddText>(cls, "AddText");
    SceneMethod(cls, "DeleteLayer", [](I* self, TvxLayer* layer) {
        // Nil is refused before the list is searched, so the error for a foreign layer is kept for
        // real layers.
        model_binding::RefuseNil(layer);
        // The image is asked to delete only what its own list contains; a layer of another image,
        // or one never added, stops here with nothing changed.
        if (self->Layers()->IndexOf(layer) < 0) RaiseScriptError("The layer is not one of the image's layers");
        self->DeleteLayer(layer);
    });
    SceneMethod<&I::IsBrushing>(cls, "IsBrushing");
    SceneMethod<&I::IsMasking>(cls, "IsMasking");
    SceneMethod<&I::IsTooling>(cls, "IsTooling");
    SceneMethod<&I::IsUndoing>(cls, "IsUndoing");
    SceneMethod<&I::Rotate>(cls, "Rotate");
    SceneMethod<&I::CutToClipboard>(cls, "CutToClipboard");
    SceneMethod<&I::CopyToClipboard>(cls, "CopyToClipboard");
    SceneMethod<&I::PasteFromClipboard>(cls, "PasteFromClipboard");
    SceneMethod<&I::Clear>(cls, "Clear");
    SceneMethod<&I::LayerAtPoint>(cls, "LayerAtPoint");
    SceneMethod(cls, "Feedback",
                [](I* self, std::string text, float x, float y, float delay) { self->Feedback(text, x, y, delay); });
    SceneMethod<&I::FlattenImage>(cls, "FlattenImage");
    // The rectangle comes as a Variant because scripts hold it as a record; it is converted before
    // the image sees it.
    SceneMethod(cls, "InvalidateRect", [](I* self, Variant r) { self->InvalidateRect(vx_records::RectFromScript(r)); });
    SceneMethod(cls, "SaveToBitmap", NotNil<&I::SaveToBitmap>());
    SceneMethod<&I::Paint>(cls, "Paint");
    SceneMethod<&I::PointInObject>(cls, "PointInObject");
    SceneMethod<&I::Redo>(cls, "Redo");
    SceneMethod<&I::RedoAction>(cls, "RedoAction");
    SceneMethod<&I::Repaint>(cls, "Repaint");
    SceneMethod<&I::Undo>(cls, "Undo");
    SceneMethod<&I::UndoAction>(cls, "UndoAction");
    SceneMethod<&I::ScaleLayers>(cls, "ScaleLayers");

    SceneProperty<&I::BrushPopup>(cls, "BrushPopup");
    SceneProp<I>(
        cls, "Layers", [](I* i) { return VarFromObject(i->Layers()); },
        [](I* i, const Variant& v) {
            // The setter stores nothing. Assigning the image's own list back to it passes
            // silently, so Image.Layers := Image.Layers is harmless, while a different list raises
            // the error.
            if (ValueAsObject(v, TvxLayers::StaticClass(), true) != i->Layers())
                RaiseScriptError("The image keeps its own layer list");
        });
    SceneProperty<&I::MaskOpacity, &I::SetMaskOpacity>(cls, "MaskOpacity");
    SceneProperty<&I::Tools>(cls, "Tools");
}

} // namespace

// To be called after BindLayerList, as InitCvDXScene does, so that the layer list class the
// image's Layers property returns is already known to the library.
void BindLayeredImage(TatLibrary& lib) {
    BindStack(lib);
    BindTools(lib);
    BindLayeredImageControl(lib);
}

} // namespace zf::cv_dx_scene
