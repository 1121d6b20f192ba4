// uWallSched: editing steps and their list, frame layers, frame designs and their model. Rectangles cross as
// new record wrappers on every read; the streams and settings objects a step or layer owns take a copy of
// what a script writes, so each keeps the one it frees.

#include "effects/effect_object.h"
#include "effects/frames/effect_props_dialog.h"
#include "effects/overlays/frame_design.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/recipe_steps.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

using E = TEffectObject;

// The settings frame is a window: on the main thread only. Without options the program's serve.
bool AskStepProps(E* self, TImageItem* item, bool defaults, TOptions* options) {
    // Comes before anything else, so the thread is checked before any part of the window exists.
    script_gui::CheckThread();
    // PublicOptions is read at the moment of each call, so a nil argument picks up whatever
    // options the program uses then.
    return AskEffectProps(self, item, defaults, options ? options : PublicOptions);
}

// Turns the free function ApplyEffect into the step's Apply method: the step becomes the first
// argument and the script passes the other four.
void ApplyStep(E* self, TImageItem* item, TEffectProcessor* processor, TStrings* values, TObject* scriptObjects) {
    ApplyEffect(self, item, processor, values, scriptObjects);
}

// The recipe functions are free functions that take the step first, so they are bound here like
// members. The step's list is registered after the step, since BindItems names the step as its
// element.
void BindEffectObject(TatLibrary& lib, TatClass* object) {
    TatClass* c = lib.BindClass("TEffectObject", object, E::StaticClass());
    bindlib::BindSetUpTearDown(c);
    Method(c, "AskEffectProps", &AskStepProps);
    Method(c, "StoreToRecipeItem", NotNil<&StoreToRecipeItem>());
    Method(c, "FindInRecipe", NotNil<&FindInRecipe>());
    Method(c, "ExistsInRecipe", NotNil<&ExistsInRecipe>());
    Method<&E::NeedsLoading>(c, "NeedsLoading");
    Method(c, "Apply", &ApplyStep);
    Property<&E::Catalog, &E::SetCatalog>(c, "Catalog");
    // Each read gives the script a new rectangle, so changing a side of the value that was read
    // does not move the step's rectangle. A script has to read it, change it and assign it back.
    PropOf<E>(c, "EffectRect", [](E* o) { return RectValue(o->EffectRect()); },
              [](E* o, const Variant& v) { o->SetEffectRect(RectFrom(v)); });
    // The floating-point rectangle has its own pair of converters; passing it through the integer
    // pair would lose the fractions.
    PropOf<E>(c, "EffectFloatRect", [](E* o) { return FloatRectValue(o->EffectFloatRect()); },
              [](E* o, const Variant& v) { o->SetEffectFloatRect(FloatRectFrom(v)); });
    Property<&E::Tag, &E::SetTag>(c, "Tag");

    using L = TEffectObjects;
    TatClass* list = lib.BindClass("TEffectObjects", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method<&L::FindEffect>(list, "FindEffect");
    Method<&L::FindEffectNamed>(list, "FindEffectNamed");
    Method<&L::ContainsEffect>(list, "ContainsEffect");
    Method<&L::NeedsLoading>(list, "NeedsLoading");
    Method<&L::AddEffect>(list, "AddEffect");
    Method(list, "EnumNeedloading", NotNil<&L::EnumNeedloading>());
    Method(list, "EnumImageEffects", NotNil<&L::EnumImageEffects>());
    BindItems<L, E>(list);
}

// Checks the number before the cast, because a cast alone would let a value outside the
// enumeration reach the framer. With fmNormal 0 and fmRatio 1, the numbers 0 and 1 pass, while -1
// and 2 raise an error that names the number.
TFramingMethod MethodOf(int32_t ordinal) {
    if (ordinal < fmNormal || ordinal > fmRatio) RaiseScriptError("Framing method " + std::to_string(ordinal) + " is out of range");
    return static_cast<TFramingMethod>(ordinal);
}

// The graphic that receives a framed picture: the script's, or a new one for it when it passed nil.
TvxBitmap32Gr* FrameTarget(VM& vm) {
    // A graphic the script passed stays as it is, with its owner unchanged.
    if (auto* target = ObjectArg<TvxBitmap32Gr>(vm, 1)) return target;
    auto* made = Create<TvxBitmap32Gr>();
    // A new graphic needs an owner before it is handed out. When no running script takes it, it is
    // freed here first, because the error leaves the function and nothing else holds the pointer.
    if (!AdoptScriptObject(made)) {
        made->Free();
        RaiseScriptError("A framed picture is made for a running script");
    }
    return made;
}

void BindFramers(TatLibrary& lib, TatClass* object) {
    using B = TBaseFramer;
    // TBaseFramer is registered before TFramer, which names it as its parent and inherits the
    // properties bound here.
    TatClass* base = lib.BindClass("TBaseFramer", object, B::StaticClass());
    bindlib::BindSetUpTearDown(base);
    BindAssign<B>(base);
    base->BindMethod("LoadGraphicStream", 3, false, [](VM& vm) {
        // Works on its arguments alone: the stream, the graphic to fill and a text. The framer it
        // is called on plays no part.
        LoadGraphicStream(ObjectArg<TStream>(vm, 0, true), ObjectArg<TvxBitmap32Gr>(vm, 1, true), TextArg(vm, 2));
    });
    Method<&B::UsesSmartColor>(base, "UsesSmartColor");
    // Argument 2 is not used; the method and colour serve the accent layer.
    base->BindMethod("Frame", 6, false, [](VM& vm) {
                // The target is settled before the method number is checked. If that check raises,
                // a graphic made here already belongs to the script, and the script's variable
                // keeps its old value because the write-back is not reached.
                TvxBitmap32Gr* target = FrameTarget(vm);
                // Script arguments by index: 0 the picture, 1 the target, 3 the method, 4 the
                // colour and 5 the accent layer.
                Self<B>(vm)->Frame(ObjectArg<TvxBitmap32Gr>(vm, 0), target, MethodOf(IntArg(vm, 3)),
                                   static_cast<TColor>(IntArg(vm, 4)), ObjectArg<B>(vm, 5));
                // A script that passed nil finds the new graphic in its variable; one that passed
                // a graphic gets the same one back.
                vm.WriteBackArg(1, VarFromObject(target));
            }).SetByRefArgs({1});
    base->BindMethod("FrameBitmap", 5, true, [](VM& vm) {
        // The framer reports where the picture lies through this reference parameter, and the
        // script receives it as the function's result. It must therefore be read only after the
        // call.
        TRect picture;
        Self<B>(vm)->FrameBitmap(ObjectArg<TvxBitmap32>(vm, 0, true), MethodOf(IntArg(vm, 1)),
                                 static_cast<TColor>(IntArg(vm, 2)), ObjectArg<B>(vm, 3), BoolArg(vm, 4), picture);
        vm.SetResult(RectValue(picture));
    });
    Property<&B::Description>(base, "Description");
    // Writing fills the stream the framer already holds and does not swap pointers, so the
    // script's stream remains the script's to free.
    PropOf<B>(base, "CustomMaskStream", [](B* o) { return VarFromObject(o->CustomMaskStream()); },
              [](B* o, const Variant& v) { CopyIntoOwnedStream(o->CustomMaskStream(), v); });
    PropOf<B>(base, "FrameTextureStream", [](B* o) { return VarFromObject(o->FrameTextureStream()); },
              [](B* o, const Variant& v) { CopyIntoOwnedStream(o->FrameTextureStream(), v); });

    using F = TFramer;
    // TFramer binds Frame and FrameBitmap again under the same names, so a TFramer uses these
    // forms and a plain TBaseFramer the ones above. Frame takes five arguments here instead of
    // six, as there is no accent layer to pass.
    TatClass* framer = lib.BindClass("TFramer", base, F::StaticClass());
    // The layer's own accent layer serves; argument 2 is not used.
    framer->BindMethod("Frame", 5, false, [](VM& vm) {
                  // Nil and passed targets are treated as in the base class's Frame, including the
                  // write-back to argument 1.
                  TvxBitmap32Gr* target = FrameTarget(vm);
                  Self<F>(vm)->Frame(ObjectArg<TvxBitmap32Gr>(vm, 0), target, MethodOf(IntArg(vm, 3)),
                                     static_cast<TColor>(IntArg(vm, 4)));
                  vm.WriteBackArg(1, VarFromObject(target));
              }).SetByRefArgs({1});
    // The layer's own accent layer serves; argument 3 is not used.
    framer->BindMethod("FrameBitmap", 5, true, [](VM& vm) {
        TRect picture;
        // Index 3 is skipped but still counted, so the flag stays at index 4 and calls written for
        // the base class's FrameBitmap keep their argument positions.
        Self<F>(vm)->FrameBitmap(ObjectArg<TvxBitmap32>(vm, 0, true), MethodOf(IntArg(vm, 1)),
                                 static_cast<TColor>(IntArg(vm, 2)), BoolArg(vm, 4), picture);
        vm.SetResult(RectValue(picture));
    });
    Method<&F::UsesSmartColor>(framer, "UsesSmartColor");

    TatClass* framers = lib.BindClass("TFramers", LibraryClass(lib, "tcvaclass"), TFramers::StaticClass());
    BindItems<TFramers, F>(framers);
}

void BindFrameDesigns(TatLibrary& lib, TatClass* object) {
    using D = TFrameDesign;
    TatClass* design = lib.BindClass("TFrameDesign", object, D::StaticClass());
    bindlib::BindSetUpTearDown(design);
    Method<&D::Clear>(design, "Clear");
    Method<&D::AddFramer>(design, "AddFramer");
    TatClass* designs = lib.BindClass("TFrameDesigns", LibraryClass(lib, "tcvaclass"), TFrameDesigns::StaticClass());
    BindItems<TFrameDesigns, D>(designs);
    // The parent class lives in another library, XOM, which must have registered TXOMModel before
    // this line runs.
    TatClass* model =
        lib.BindClass("TFrameDesignModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), TFrameDesignModel::StaticClass());
    bindlib::BindSetUpTearDown(model);
    model->BindMethod("Load", 2, false,
                      [](VM& vm) { Self<TFrameDesignModel>(vm)->Load(TextArg(vm, 0), BoolArg(vm, 1)); });
}

} // namespace

// The parent is found by name, so the base classes must be bound first.
void BindEffectObjects(TatLibrary& lib) {
    BindEffectObject(lib, LibraryClass(lib, "tcvaobject"));
}

// Looks the parent up once and hands it to both helpers, so framers and designs descend from the
// same class object.
void BindFramesAndDesigns(TatLibrary& lib) {
    TatClass* object = LibraryClass(lib, "tcvaobject");
    BindFramers(lib, object);
    BindFrameDesigns(lib, object);
}

} // namespace zf::wall_sched
