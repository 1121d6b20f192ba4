// uEffectProcessor: the editing steps of one picture with undo and redo, the batch processor, the colour
// routines and the shared resize settings. Arguments the script does not pass get the fixed values the
// program uses; rectangles come back as new record wrappers. A step's picture argument may not be nil.

#include <type_traits>
#include <vector>

#include "effects/batch/batch_processor.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/title_colors.h"
#include "effects/overlays/watermark.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/processor_unit.h"
#include "effects/recipes/recipe.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "layout/collage/image_caption.h"
#include "model/image_collection.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "model/resize_settings.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "xmp/packet/xmp.h"

namespace zf {
namespace u_effect_processor {

using namespace model_binding;
using P = TEffectProcessor;
using B = TBatchEffectProcessor;

namespace {

// The member with its first parameter, the picture, refused when nil; the rest pass as given.
template <auto Fn>
struct TOnImage;
// Takes the member pointer apart to learn its class, result and remaining parameters. Only a
// non-const member whose first parameter is TImageItem* matches; for others the primary template
// has no body, so a wrong use fails to compile.
template <class C, class R, class... A, R (C::*Fn)(TImageItem*, A...)>
struct TOnImage<Fn> {
    // A static function with the object as its first parameter, the same shape as the lambdas
    // given to Method. The nil check comes before the member is entered, so a refused call changes
    // nothing in the processor.
    static R Call(C* self, TImageItem* image, A... a) {
        RefuseNil(image);
        return (self->*Fn)(image, std::forward<A>(a)...);
    }
};
// Saves spelling out the signature at each binding, as the parameter types the script must pass
// come from the member itself. A step whose script signature differs from its member's needs a
// lambda and NeedImage instead.
template <auto Fn>
constexpr auto OnImage() {
    return &TOnImage<Fn>::Call;
}

void NeedImage(TImageItem* image) {
    RefuseNil(image);
}

// The corners are copied into the record, so the script may keep or change the result without
// touching any rectangle of the processor.
Variant RectValue(const TRect& r) {
    return TatRecordWrapper::Make({{"Left", Variant(r.Left)}, {"Top", Variant(r.Top)}, {"Right", Variant(r.Right)},
                                   {"Bottom", Variant(r.Bottom)}});
}

// A graphic argument: the graphic itself, or a new one holding a copy of any picture a bitmap can take.
struct TGraphicArg {
    // Graphic is the pointer to use. It refers either to the script's own object or to the one
    // held by Made, so it must not be kept after this argument object is gone. It stays null when
    // the script passed nil.
    TvxBitmap32Gr* Graphic = nullptr;
    Owned<TvxBitmap32Gr> Made;
    explicit TGraphicArg(const Variant& v) {
        // Nil is let through here, and each caller decides whether it is an error: RatioRect
        // refuses it, while the colour searches and EffectDrawGraphic pass the null on.
        TObject* obj = ValueAsObject(v, TPersistent::StaticClass(), true);
        if (!obj) return;
        Graphic = dynamic_cast<TvxBitmap32Gr*>(obj);
        if (Graphic) return;
        Made = MakeOwned<TvxBitmap32Gr>();
        // The copy goes one way. Whatever a step does to this temporary bitmap is lost with it,
        // whereas a TvxBitmap32Gr passed by the script is used directly.
        Made->Bitmap()->Assign(static_cast<TPersistent*>(obj));
        Graphic = Made.get();
    }
};

// The bitmap of a graphic or bitmap argument.
TvxBitmap32* BitmapOf(const Variant& v) {
    // Unlike TGraphicArg this makes no copy: a graphic lends its own bitmap, a bitmap is returned
    // as it is, nil gives nullptr, and an object of another class raises an error that names the
    // class.
    TObject* obj = ValueAsObject(v, TPersistent::StaticClass(), true);
    if (auto* graphic = dynamic_cast<TvxBitmap32Gr*>(obj)) return graphic->Bitmap();
    if (auto* bitmap = dynamic_cast<TvxBitmap32*>(obj)) return bitmap;
    if (obj) RaiseScriptError("Object of class " + obj->ClassName() + " is not a picture");
    return nullptr;
}

void BindHistory(TatClass* c) {
    c->DefineConstructor("Create", 2, [](VM& vm) {
        // Accepts an object of any class or nil. The dynamic_cast then turns whatever is not a
        // TImageModel into a null model, so the processor is still created.
        TObject* model = ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true);
        vm.SetResult(VarFromObject(Create<P>(dynamic_cast<TImageModel*>(model), BoolArg(vm, 1))));
    });
    bindlib::BindSetUpTearDown(c);
    Method<&P::Reset>(c, "Reset");
    bindlib::Fn(c, "FindAvgImageColor", 1, [](VM& vm) {
        // Held in a local so that a converted copy lives until the search has finished.
        TGraphicArg graphic(vm.ArgValue(0));
        // The cast to an unsigned number keeps a colour with its top bit set positive in the
        // script: 0xFF000000 reads as 4278190080, not as -16777216.
        vm.SetResult(Variant(static_cast<uint32_t>(Self<P>(vm)->FindAvgImageColor(graphic.Graphic))));
    });
    bindlib::Fn(c, "FindDominantImageColor", 1, [](VM& vm) {
        TGraphicArg graphic(vm.ArgValue(0));
        vm.SetResult(Variant(static_cast<uint32_t>(Self<P>(vm)->FindDominantImageColor(graphic.Graphic))));
    });
    // These two are free functions in the program but methods of the processor for scripts, so the
    // object is taken and ignored.
    Method(c, "FindAvgBitmapColor", [](P*, TvxBitmap32* bitmap) { return static_cast<uint32_t>(FindAvgBitmapColor(bitmap)); });
    Method(c, "FindDominantBitmapColor",
           [](P*, TvxBitmap32* bitmap) { return static_cast<uint32_t>(FindDominantBitmapColor(bitmap)); });
    Method(c, "EnumUndoSteps", NotNil<&P::EnumUndoSteps>());
    Method(c, "EnumRedoSteps", NotNil<&P::EnumRedoSteps>());
    Method(c, "EffectSave", [](P* self, TImageItem* image, TSaveSettings* settings, bool updateCatalog) {
        NeedImage(image);
        // The member reports failure by its result, which a script could overlook. Here it becomes
        // a script error with the picture's file name, so the script's following statements do not
        // run as if the file had been written.
        if (!self->EffectSave(image, settings, updateCatalog))
            RaiseScriptError("The picture was not saved: " + image->FileName());
    });
    Method(c, "EffectUndo", OnImage<&P::EffectUndo>());
    Method(c, "EffectRedo", OnImage<&P::EffectRedo>());
    Method(c, "AddUndoGraphic", [](P* self, TvxBitmap32Gr* graphic, const std::string& hint) {
        RefuseNil(graphic);
        self->AddUndoGraphic(graphic, hint);
    });
    bindlib::Fn(c, "RatioRect", 4, [](VM& vm) {
        TGraphicArg graphic(vm.ArgValue(0));
        RefuseNil(graphic.Graphic);
        // The script gives the flag last, but the member takes it right after the graphic:
        // RatioRect(g, 3, 2, True) becomes P::RatioRect(g, true, 3.0, 2.0).
        vm.SetResult(RectValue(P::RatioRect(graphic.Graphic, BoolArg(vm, 3), vm.ArgValue(1).AsDouble(), vm.ArgValue(2).AsDouble())));
    });
}

void BindToneSteps(TatClass* c) {
    Method(c, "EffectBrightness", OnImage<&P::EffectBrightness>());
    Method(c, "EffectContrast", OnImage<&P::EffectContrast>());
    Method(c, "EffectTones", OnImage<&P::EffectTones>());
    Method(c, "EffectGamma", OnImage<&P::EffectGamma>());
    Method(c, "EffectLighten", OnImage<&P::EffectLighten>());
    Method(c, "EffectFillFlash", OnImage<&P::EffectFillFlash>());
    Method(c, "EffectDarkenBackground", OnImage<&P::EffectDarkenBackground>());
    Method(c, "EffectAutoColorCorrection", OnImage<&P::EffectAutoColorCorrection>());
    // The script's integer is 32 bits wide and the member takes a byte, which is why this step and
    // the others with a uint8_t cast are bound by hand. The cast keeps the low eight bits, so the
    // factor belongs in 0 to 255; 300 would arrive as 44.
    Method(c, "EffectEnrichShadow", [](P* self, TImageItem* image, int32_t factor) {
        NeedImage(image);
        self->EffectEnrichShadow(image, static_cast<uint8_t>(factor));
    });
    Method(c, "EffectHighKey", [](P* self, TImageItem* image, int32_t factor) {
        NeedImage(image);
        self->EffectHighKey(image, static_cast<uint8_t>(factor));
    });
    Method(c, "EffectHighlightShadow", OnImage<&P::EffectHighlightShadow>());
    Method(c, "EffectSpotHealing", OnImage<&P::EffectSpotHealing>());
    Method(c, "EffectRecipe", [](P* self, TImageItem* image, TRecipe* recipe) {
        NeedImage(image);
        // The last argument is not offered to scripts and is fixed to true. Only the picture is
        // checked; the recipe passes as given.
        self->EffectRecipe(image, recipe, true);
    });
    Method(c, "EffectFlattenRecipe", OnImage<&P::EffectFlattenRecipe>());
    Method(c, "EffectWhiteBalance", [](P* self, TImageItem* image, int32_t temperature, int32_t tint) {
        NeedImage(image);
        // Scripts choose the temperature and the tint; the last argument is fixed, so a script
        // call with the same two values gives the member the same arguments each time.
        self->EffectWhiteBalance(image, temperature, tint, 5504);
    });
    Method(c, "EffectGlamour", [](P* self, TImageItem* image, int32_t glamour, int32_t softFocus, int32_t saturation) {
        NeedImage(image);
        // Glamour and soft focus are narrowed to bytes, while saturation stays a signed integer
        // and may be negative. The closing 255 is fixed and not visible to the script.
        self->EffectGlamour(image, static_cast<uint8_t>(glamour), static_cast<uint8_t>(softFocus), saturation, 255);
    });
    Method(c, "EffectEnhContrast", OnImage<&P::EffectEnhContrast>());
    Method(c, "EffectGray", OnImage<&P::EffectGray>());
    Method(c, "EffectBW", [](P* self, TImageItem* image, int32_t filterPerc, int32_t filter, int32_t grayValue, int32_t grain) {
        NeedImage(image);
        // Only the filter is narrowed to a byte; the other three numbers reach the member at their
        // full range.
        self->EffectBW(image, filterPerc, static_cast<uint8_t>(filter), grayValue, grain);
    });
    Method(c, "EffectMono", [](P* self, TImageItem* image, bool mono) {
        NeedImage(image);
        // The script sees a Boolean where the member takes a number, so only 0 and 1 can come from
        // a script.
        self->EffectMono(image, mono ? 1 : 0);
    });
    Method(c, "EffectSepia", [](P* self, TImageItem* image, int32_t contrast) {
        NeedImage(image);
        // The contrast is the script's, the second number is fixed here. A script that passed a
        // third argument would not match this two-argument binding.
        self->EffectSepia(image, contrast, 7000);
    });
    Method(c, "EffectDuotone", OnImage<&P::EffectDuotone>());
    Method(c, "EffectColorCorrection", OnImage<&P::EffectColorCorrection>());
    Method(c, "EffectICSColors", OnImage<&P::EffectICSColors>());
    Method(c, "EffectSaturate", OnImage<&P::EffectSaturate>());
    Method(c, "EffectAutoFix", OnImage<&P::EffectAutoFix>());
    Method(c, "EffectEmboss", OnImage<&P::EffectEmboss>());
    Method(c, "EffectPolarize", OnImage<&P::EffectPolarize>());
    Method(c, "EffectPolarizeAdv", OnImage<&P::EffectPolarizeAdv>());
    Method(c, "EffectNegative", OnImage<&P::EffectNegative>());
    Method(c, "EffectAutoLevels", OnImage<&P::EffectAutoLevels>());
    Method(c, "EffectDynamicRange", [](P* self, TImageItem* image, TImageItem* dark, TImageItem* light, int32_t mask,
                                       double blur, bool reversed) {
        NeedImage(image);
        // Only the first picture is refused when nil. The dark and light pictures go on as the
        // script gave them, so the member receives null for one that is missing.
        self->EffectDynamicRange(image, dark, light, static_cast<uint8_t>(mask), blur, reversed);
    });
    Method(c, "EffectDynamicRangeQuick", OnImage<&P::EffectDynamicRangeQuick>());
    Method(c, "EffectMask", [](P* self, TImageItem* image, int32_t clipUpper) {
        NeedImage(image);
        self->EffectMask(image, static_cast<uint8_t>(clipUpper));
    });
}

void BindGeometrySteps(TatClass* c) {
    Method(c, "EffectSharpen", OnImage<&P::EffectSharpen>());
    Method(c, "EffectDynamicSharpen", OnImage<&P::EffectDynamicSharpen>());
    Method(c, "EffectAdvancedSharpen", OnImage<&P::EffectAdvancedSharpen>());
    Method(c, "EffectSmooth", [](P* self, TImageItem* image, int32_t factor) {
        NeedImage(image);
        self->EffectSmooth(image, static_cast<uint8_t>(factor));
    });
    Method(c, "EffectGaussianBlur", [](P* self, TImageItem* image, double radius, bool first, bool second) {
        NeedImage(image);
        // The script gives the radius before the two flags, the member wants it between them:
        // radius 2.5 with True and False becomes the arguments 1, 2.5, 0.
        self->EffectGaussianBlur(image, first ? 1 : 0, radius, second ? 1 : 0);
    });
    Method(c, "EffectAddNoise", OnImage<&P::EffectAddNoise>());
    Method(c, "EffectFilmGrain", [](P* self, TImageItem* image, int32_t percent) {
        NeedImage(image);
        self->EffectFilmGrain(image, static_cast<uint8_t>(percent));
    });
    Method(c, "EffectSoftFocus", [](P* self, TImageItem* image, int32_t percent) {
        NeedImage(image);
        self->EffectSoftFocus(image, static_cast<uint8_t>(percent));
    });
    Method(c, "EffectRotate", [](P* self, TImageItem* image, double angle, bool lossless, int32_t color, bool crop) {
        NeedImage(image);
        // The angle and the lossless flag change places on the way to the member. The colour
        // crosses as a signed integer and is reread as unsigned, so -1 becomes 4294967295, which
        // is all bits set.
        self->EffectRotate(image, lossless, angle, static_cast<uint32_t>(color), crop);
    });
    Method(c, "EffectQuickRotate", [](P* self, TImageItem* image, double angle, bool lossless) {
        NeedImage(image);
        // The same exchange as in EffectRotate: the script names the angle first, the member the
        // lossless flag.
        self->EffectQuickRotate(image, lossless, angle);
    });
    Method(c, "EffectFlip", OnImage<&P::EffectFlip>());
    bindlib::Proc(c, "EffectCrop", 2, [](VM&) {});
    bindlib::Proc(c, "EffectRedEye", 3, [](VM&) {});
    Method(c, "EffectCropToRatio", [](P* self, TImageItem* image, double widthPart, double heightPart, bool orient) {
        NeedImage(image);
        // The orientation flag is last for the script and first for the member, so parts 3 and 2
        // with True arrive as true, 3, 2.
        self->EffectCropToRatio(image, orient, widthPart, heightPart);
    });
    Method(c, "EffectResize", OnImage<&P::EffectResize>());
    Method(c, "EffectResizeRelative", [](P* self, TImageItem* image, double widthFactor, double heightFactor,
                                         TResizeSettings* settings) {
        NeedImage(image);
        // The settings come last in the script and ahead of the factors in the member. They are
        // not checked, so nil is passed on.
        self->EffectResizeRelative(image, settings, widthFactor, heightFactor);
    });
    bindlib::Fn(c, "EffectCanvasSize", 8, [](VM& vm) {
        // This step is bound with raw arguments because it returns a rectangle, which must become
        // a record. ObjectArg with true makes the picture required, taking the place of NeedImage.
        auto* image = ObjectArg<TImageItem>(vm, 0, true);
        // Arguments 3 and 4 change places: the script gives the byte-sized value before the
        // colour, and the member takes the colour first. The three flags keep their order at 5, 6
        // and 7.
        vm.SetResult(RectValue(Self<P>(vm)->EffectCanvasSize(image, IntArg(vm, 1), IntArg(vm, 2),
                                                             static_cast<uint32_t>(IntArg(vm, 4)),
                                                             static_cast<uint8_t>(IntArg(vm, 3)), BoolArg(vm, 5),
                                                             BoolArg(vm, 6), BoolArg(vm, 7))));
    });
    bindlib::Fn(c, "EffectCanvasSizeRelative", 8, [](VM& vm) {
        auto* image = ObjectArg<TImageItem>(vm, 0, true);
        // Differs from EffectCanvasSize in two ways that are easy to mix up: arguments 1 and 2 are
        // read as floating-point numbers, and the colour goes ahead of them, directly after the
        // picture.
        vm.SetResult(RectValue(Self<P>(vm)->EffectCanvasSizeRelative(
            image, static_cast<uint32_t>(IntArg(vm, 4)), vm.ArgValue(1).AsDouble(), vm.ArgValue(2).AsDouble(),
            static_cast<uint8_t>(IntArg(vm, 3)), BoolArg(vm, 5), BoolArg(vm, 6), BoolArg(vm, 7))));
    });
    bindlib::Proc(c, "EffectBlend", 4, [](VM& vm) {
        auto* image = ObjectArg<TImageItem>(vm, 0, true);
        // The mode is cast straight from the script's integer, so it must be the ordinal of a
        // TvxBlendMode value. A nil second argument reaches the member as a null bitmap.
        Self<P>(vm)->EffectBlend(image, BitmapOf(vm.ArgValue(1)), static_cast<TvxBlendMode>(IntArg(vm, 2)),
                                 static_cast<uint8_t>(IntArg(vm, 3)));
    });
}

void BindOverlaysAndCommands(TatClass* c) {
    Method(c, "EffectFrame", OnImage<&P::EffectFrame>());
    Method(c, "EffectCaption", OnImage<&P::EffectCaption>());
    Method(c, "EffectCaptions", OnImage<&P::EffectCaptions>());
    Method(c, "EffectWatermarks", OnImage<&P::EffectWatermarks>());
    bindlib::Proc(c, "EffectDrawGraphic", 4, [](VM& vm) {
        auto* image = ObjectArg<TImageItem>(vm, 0, true);
        // A picture of another class is converted here, and the converted copy must outlive the
        // drawing call below, so this stays a named local.
        TGraphicArg graphic(vm.ArgValue(1));
        Self<P>(vm)->EffectDrawGraphic(image, graphic.Graphic, static_cast<TvxDrawStyle>(IntArg(vm, 2)),
                                       static_cast<uint8_t>(IntArg(vm, 3)));
    });
    Method(c, "CommandRename", OnImage<&P::CommandRename>());
    Method(c, "CommandConvert", OnImage<&P::CommandConvert>());
    Method(c, "CommandProperties", OnImage<&P::CommandProperties>());
    Method(c, "CommandImportXMP", OnImage<&P::CommandImportXMP>());
    Method(c, "CommandExportXMP", OnImage<&P::CommandExportXMP>());
    Method(c, "CommandRemoveExif", [](P* self, TImageItem* image) {
        NeedImage(image);
        self->CommandRemoveExif(image);
    });
    Method(c, "CommandUpdateExifThumb", OnImage<&P::CommandUpdateExifThumb>());
    Method(c, "CommandSave", OnImage<&P::CommandSave>());
    Method(c, "CommandLoad", OnImage<&P::CommandLoad>());
    Method(c, "CommandScript", OnImage<&P::CommandScript>());
}

// Binds one notification event through the setter it is given, so events of this signature share
// one conversion from script routine to program event.
void BindNotify(TatClass* c, const char* name, void (P::*set)(TNotifyEvent)) {
    // The setter is captured by value because this handler runs later, when a script assigns the
    // event and BindNotify has long returned. The cast to P holds only because the events are
    // bound on the processor's class.
    c->DefineEvent(name, [set](TObject* o, const TScriptRoutineRef& routine) {
        (static_cast<P*>(o)->*set)(EventFor<TNotifyEvent, TatClassesDispatcher>(routine, nullptr, esReplaceEvent));
    });
}

void BindProcessorProperties(TatClass* c) {
    // In this list a property given one member can only be read by scripts; those given a second
    // member can also be assigned.
    Property<&P::UseUndo, &P::SetUseUndo>(c, "UseUndo");
    Property<&P::CanUndo>(c, "CanUndo");
    Property<&P::CanRedo>(c, "CanRedo");
    Property<&P::UndoHint>(c, "UndoHint");
    Property<&P::RedoHint>(c, "RedoHint");
    Property<&P::Model, &P::SetModel>(c, "Model");
    Property<&P::Options>(c, "Options");
    Property<&P::UndoCollection>(c, "UndoCollection");
    Property<&P::UndoLevel>(c, "UndoLevel");
    Property<&P::CreateUndoThumbs, &P::SetCreateUndoThumbs>(c, "CreateUndoThumbs");
    // Progress has a signature of its own, so it takes the converter shared with the graphics
    // library and cannot go through BindNotify.
    c->DefineEvent("OnProgress", [](TObject* o, const TScriptRoutineRef& routine) {
        static_cast<P*>(o)->SetOnProgress(cvdx_graphics::ProgressEventFor(routine));
    });
    BindNotify(c, "OnAfterSave", &P::SetOnAfterSave);
    BindNotify(c, "OnAfterEffect", &P::SetOnAfterEffect);
}

void BindBatch(TatClass* c) {
    // With an owner the batch is the owner's to free; without one, the script's.
    bindlib::ClassMethod(c, "Create", 1, [](VM& vm) {
        // The owner may be nil, and the result below depends on that.
        auto* owner = ObjectArg<TComponent>(vm, 0);
        // Creates the class the script called Create on, taken from the machine, and not a fixed
        // TBatchEffectProcessor, so a descendant's constructor call makes the descendant.
        TObject* made = CreateInstance(bindlib::RtlClassOf(vm.MachineClass()), owner);
        vm.SetResult(owner ? VarFromObject(made) : bindlib::ScriptOwned(made));
    });
    bindlib::Proc(c, "Destroy", 0, [](VM& vm) { bindlib::DestroyObject(vm.MachineInstance()); });
    bindlib::BindSetUpTearDown(c);
    Method(c, "ApplyToImage", [](B* self, TImageItem* image, TStrings* outputFiles, bool save) {
        NeedImage(image);
        // Only the picture is checked; a nil outputFiles is handed to the batch as it is.
        self->ApplyToImage(image, outputFiles, save);
    });
    Method<&B::ApplyToFile>(c, "ApplyToFile");
    Method(c, "ApplyToFiles", [](B* self, TStrings* files, TStrings* outputFiles, bool save) {
        // The input list is required, while the output list may be left nil by the script, as in
        // ApplyToImage.
        RefuseNil(files);
        self->ApplyToFiles(files, outputFiles, save);
    });
    Method<&B::Apply>(c, "Apply");
    // The lambda fixes the signature a script sees to a file name and a flag, and so does the one
    // for Load.
    Method(c, "Save", [](B* self, const std::string& fileName, bool compressed) { self->Save(fileName, compressed); });
    Method(c, "Load", [](B* self, const std::string& fileName, bool compressed) { self->Load(fileName, compressed); });
    Method(c, "LoadFromRecipe", NotNil<&B::LoadFromRecipe>());
    Method(c, "Reset", [](B* self) { self->Reset(); });
    Method(c, "Caption", [](B* self) { return self->Caption(); });
    Property<&B::Options, &B::SetOptions>(c, "Options");
    Property<&B::EffectProcessor>(c, "EffectProcessor");
    Property<&B::Canceled, &B::SetCanceled>(c, "Canceled");
    Property<&B::ItemsList, &B::SetItemsList>(c, "ItemsList");
    Property<&B::Files>(c, "Files");
    Property<&B::SaveSettings>(c, "SaveSettings");
    Property<&B::ProgressPosition>(c, "ProgressPosition");
}

void BindUnit(TatLibrary& lib) {
    Routine<&BreakColorUpIntoRGB>(lib, "BreakColorUpIntoRGB");
    Routine<&BuildColorFromRGB>(lib, "BuildColorFromRGB");
    Routine<&LightenBy>(lib, "LightenBy");
    Routine<&DarkenBy>(lib, "DarkenBy");
    // The shared settings stay the program's: a script's settings are copied into them.
    lib.AddVariable("ResizeSettings", [] { return VarFromObject(GetResizeSettings()); },
                    [](const Variant& v) {
                        // The conversion to TResizeSettings* happens before anything is changed,
                        // and nil is refused next, so a failed assignment leaves the shared
                        // settings as they were.
                        auto* settings = FromScript<TResizeSettings*>(v);
                        RefuseNil(settings);
                        // Assigning the variable to itself hands back the very object that is
                        // shared, and there is then nothing to copy.
                        if (settings != GetResizeSettings()) SetResizeSettings(settings);
                    });
    lib.BindConstant("vcRating", Variant(0));
    lib.BindConstant("vcLabel", Variant(1));
    lib.BindConstant("UndoExtension", Variant(UndoExtension));
    lib.BindConstant("UndoFileExtension", Variant(UndoFileExtension));
}

// Binds the processor in groups that all add to the same class object, then the batch processor,
// then the free routines and constants. A member name should appear in only one group.
void InitUEffectProcessor(TatLibrary& lib) {
    TatClass* processor = lib.BindClass("TEffectProcessor", nullptr, P::StaticClass());
    BindHistory(processor);
    BindToneSteps(processor);
    BindGeometrySteps(processor);
    BindOverlaysAndCommands(processor);
    BindProcessorProperties(processor);
    // The batch's script parent lives in another library, so it is fetched from XOM by name; the
    // processor above is bound without a parent.
    BindBatch(lib.BindClass("TBatchEffectProcessor", bindlib::ClassOfLibrary("XOM", "TXOMModel"), B::StaticClass()));
    BindUnit(lib);
}

} // namespace
} // namespace u_effect_processor

void RegisterUEffectProcessorLibrary() {
    RegisterBindingLibrary("uEffectProcessor", &u_effect_processor::InitUEffectProcessor);
}

} // namespace zf
