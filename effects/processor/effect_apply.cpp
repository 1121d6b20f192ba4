/*
 * Turns a stored editing step into one call on the processor and then mixes the result with the
 * earlier picture. ApplyEffect is the way in: it settles which processor works, copies the pixels
 * if the step's blending will need them, and hands over to Dispatch. Dispatch reads the step's
 * kind, converts its stored numbers to the argument types of the chosen operation and calls it on
 * the image itself. The copy has to be taken before that call, because the operation's result
 * replaces the picture that the blending needs.
 */
#include "effects/processor/effect_apply.h"

#include <cmath>

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/step_overlays.h"
#include "effects/processor/recipe_runner.h"
#include "effects/processor/effect_processor.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "metadata/gps/gpx.h"
#include "rtl/variant.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "rtl/exceptions.h"
#include "vector/core/color_text.h"

namespace zf {

namespace {

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The step keeps its numbers as doubles, and
// the value must fit an int after the cut.
int Trunc(double value) { return int(std::trunc(value)); }

// Maps each kind to one operation. The same stored fields mean different things from kind to kind,
// so a case is the only place that says which field feeds which argument. Exceptions from an
// operation pass straight through to the caller of ApplyEffect.
void Dispatch(TEffectObject* s, TImageItem* image, TEffectProcessor* p, TStrings* values, TObject* scriptObjects) {
    const double v = s->EffectValue();
    switch (s->Effect()) {
    // These kinds are accepted but call no operation; without their own labels they would fall to
    // the default and raise.
    case efNone:
    case efOilPainting:
    case efRemoveExif:
    case efUpdateExifThumb: break;
    case efBrightness: p->EffectBrightness(image, Trunc(v)); break;
    case efContrast: p->EffectContrast(image, Trunc(v)); break;
    // A value from 2000 to 12000, both ends included, is passed on without its fraction, and
    // anything else becomes 5003. So 6500.7 gives 6500, while 0 and 1999.9 give 5003.
    case efTones: p->EffectTones(image, s->EffectToneCurve(), v >= 2000 && v <= 12000 ? Trunc(v) : 5003); break;
    case efGamma: p->EffectGamma(image, Trunc(v)); break;
    case efHue: p->EffectHue(image, Trunc(v)); break;
    case efLighten: p->EffectLighten(image, Trunc(v)); break;
    case efFillFlash: p->EffectFillFlash(image, Trunc(v)); break;
    case efDarkenBackground: p->EffectDarkenBackground(image, Trunc(v)); break;
    case efAutoColorCorrection: p->EffectAutoColorCorrection(image, Trunc(v), int(s->Color())); break;
    // The byte cast keeps only the low eight bits, so stored values belong in 0 to 255; 300 would
    // arrive as 44. The other uint8_t casts in this switch work the same way.
    case efEnrichShadow: p->EffectEnrichShadow(image, uint8_t(Trunc(v))); break;
    case efHighKey: p->EffectHighKey(image, uint8_t(Trunc(v))); break;
    case efGlamour:
        p->EffectGlamour(image, uint8_t(Trunc(v)), uint8_t(Trunc(s->EffectValue2())), Trunc(s->EffectValue3()),
                         Trunc(s->EffectValue4()));
        break;
    case efEnhContrast: p->EffectEnhContrast(image); break;
    // The step's flag goes in as the second argument for the quarter turns. The free turns below
    // pass it as the last argument and fix the second to false, so the two groups can't share one
    // call.
    case efRotateRight: p->EffectRotate(image, s->EffectBoolValue(), 90.0, s->Color(), false); break;
    case efRotateLeft: p->EffectRotate(image, s->EffectBoolValue(), -90.0, s->Color(), false); break;
    case efRotateFree:
    case efStraighten: p->EffectRotate(image, false, v, s->Color(), s->EffectBoolValue()); break;
    case efQuickRotateLeft: p->EffectQuickRotate(image, true, -90.0); break;
    case efQuickRotateRight: p->EffectQuickRotate(image, true, 90.0); break;
    case efFlipHorizontal: p->EffectFlip(image, true, false); break;
    case efFlipVertical: p->EffectFlip(image, false, true); break;
    case efCrop: p->EffectCrop(image, s->EffectFloatRect(), float(v)); break;
    case efResize: p->EffectResize(image, s->ResizeSettings()); break;
    case efResizeRelative: p->EffectResizeRelative(image, s->ResizeSettings(), v, s->EffectValue2()); break;
    case efSharpen: p->EffectSharpen(image, Trunc(v)); break;
    case efDynamicSharpen: p->EffectDynamicSharpen(image, Trunc(v)); break;
    case efAdvancedSharpen: p->EffectAdvancedSharpen(image, Trunc(v)); break;
    // The absolute size comes from the resize settings; the relative kind below takes its two
    // amounts from the step's own values and needs the settings only for Proportional.
    case efCanvasSize:
        p->EffectCanvasSize(image, s->ResizeSettings()->Width(), s->ResizeSettings()->Height(), s->Color(),
                            uint8_t(s->WindDirection()), false, false, s->ResizeSettings()->Proportional());
        break;
    case efCanvasSizeRelative:
        p->EffectCanvasSizeRelative(image, s->Color(), v, s->EffectValue2(), uint8_t(s->WindDirection()), false,
                                    false, s->ResizeSettings()->Proportional());
        break;
    case efSmooth: p->EffectSmooth(image, uint8_t(Trunc(v))); break;
    case efGaussianBlur: p->EffectGaussianBlur(image, 1, v, 1); break;
    case efGray: p->EffectGray(image, Trunc(v)); break;
    case efSepia: p->EffectSepia(image, Trunc(v), Trunc(s->EffectValue2())); break;
    case efBW:
        p->EffectBW(image, Trunc(v), uint8_t(Trunc(s->EffectValue2())), Trunc(s->EffectValue3()),
                    Trunc(s->EffectValue4()));
        break;
    case efHighlightShadow:
        p->EffectHighlightShadow(image, Trunc(v), Trunc(s->EffectValue2()), Trunc(s->EffectValue3()),
                                 Trunc(s->EffectValue4()), Trunc(s->EffectValue5()));
        break;
    case efSpotHealing: p->EffectSpotHealing(image, s->EffectPath()); break;
    case efRecipeFile:
        // A recipe file that is not there is passed over.
        if (!WideFileExists(s->EffectWideStrValue())) break;
        // The runner receives the step itself and not a file name, so it serves both the file kind
        // and efRecipe, which has no file to check first. It also gets the current processor to
        // work with.
        InstalledRecipeRunner()->RunRecipeStep(p, s, image);
        break;
    case efRecipe: InstalledRecipeRunner()->RunRecipeStep(p, s, image); break;
    case efFlattenRecipe: p->EffectFlattenRecipe(image); break;
    case efFrame: p->EffectFrame(image, EffectFrameDesignOf(s), nullptr); break;
    case efCaption: p->EffectCaptions(image, EffectFrameDesignOf(s)->Captions(), nullptr, values, scriptObjects); break;
    case efTitle: p->EffectTitle(image, EffectTitleOf(s), nullptr); break;
    case efWatermark: p->EffectWatermarks(image, EffectFrameDesignOf(s)->Watermarks()); break;
    case efWhiteBalance:
        p->EffectWhiteBalance(image, Trunc(v), Trunc(s->EffectValue2()), Trunc(s->EffectValue3()));
        break;
    case efDuotone: p->EffectDuotone(image, s->AutoLevelColors()); break;
    case efColorCorrection: p->EffectColorCorrection(image, s->AutoLevelColors()); break;
    case efRedEye: p->EffectRedEye(image, s->EffectSettings()); break;
    case efCropToRatio: p->EffectCropToRatio(image, true, v, s->EffectValue2()); break;
    // The fixed ratios pass the larger number first, the reverse of the order in the kind's name:
    // 2_3 becomes 3.0 and 2.0.
    case efCropToRatio2_3: p->EffectCropToRatio(image, true, 3.0, 2.0); break;
    case efCropToRatio3_4: p->EffectCropToRatio(image, true, 4.0, 3.0); break;
    case efCropToRatio9_16: p->EffectCropToRatio(image, true, 16.0, 9.0); break;
    case efCropToRatio1_1: p->EffectCropToRatio(image, true, 1.0, 1.0); break;
    case efCropToRatio4_5: p->EffectCropToRatio(image, true, 5.0, 4.0); break;
    case efCropToRatio5_7: p->EffectCropToRatio(image, true, 7.0, 5.0); break;
    case efCropToRatioISO: p->EffectCropToRatio(image, true, 297.0, 210.0); break;
    case efCropToExistingRatio:
        // The ratio is read from the picture as it stands when the step runs. Width always comes
        // first here, so a 3000 by 4000 picture passes 3000 and 4000, smaller number first, unlike
        // the fixed ratios above.
        p->EffectCropToRatio(image, true, double(image->Graphic()->Width()), double(image->Graphic()->Height()));
        break;
    case efSaturate: p->EffectSaturate(image, Trunc(v)); break;
    case efAutoFix: p->EffectAutoFix(image); break;
    case efEmboss: p->EffectEmboss(image); break;
    case efPolarize: p->EffectPolarizeAdv(image, Trunc(v)); break;
    case efNegative: p->EffectNegative(image); break;
    case efAutoLevels: p->EffectAutoLevels(image, Trunc(v), s->AutoLevelColors()); break;
    case efDynamicRange: p->EffectDynamicRangeQuick(image, Trunc(v)); break;
    case efSoftFocus: p->EffectSoftFocus(image, uint8_t(Trunc(v))); break;
    case efAddNoise: p->EffectAddNoise(image, Trunc(v)); break;
    case efFilmGrain: p->EffectFilmGrain(image, uint8_t(Trunc(v))); break;
    case efColorFilter:
        // The colour of this kind is stored as text and parsed here, where other kinds read
        // Color().
        p->EffectColorFilter(image, uint8_t(Trunc(v)), vxStrToColor(s->EffectStrValue()), s->EffectBoolValue(),
                             s->EffectBoolValue2());
        break;
    case efHueMixer: p->EffectHueMixer(image, s->EffectToneCurve()); break;
    case efClarity: p->EffectClarity(image, Trunc(v)); break;
    case efExposure: p->EffectExposure(image, Trunc(v), Trunc(s->EffectValue2())); break;
    case efRename: p->CommandRename(image, s->RenameSettings(), values, scriptObjects); break;
    case efDetectFaces: p->CommandDetectFaces(image); break;
    case efConvertFile: p->CommandConvert(image, s->SaveSettings()); break;
    case efSave: p->CommandSave(image, s->SaveSettings()); break;
    case efLoad: {
        const std::string& file = s->SaveSettings()->FileName();
        // The settings' file name wins, and the source file name is used only when it is empty.
        p->CommandLoad(image, file.empty() ? s->SaveSettings()->SourceFileName() : file, s->EffectBoolValue(),
                       (Trunc(s->EffectValue2()) & 0xFF) != 0);
        break;
    }
    case efRedate: {
        // The offsets start at zero for every step and end with this block, so nothing carries
        // over from one picture to the next.
        double offsets[3] = {0, 0, 0};
        p->CommandRedate(image, s->RedateSettings(), offsets);
        break;
    }
    case efGEOTag: p->CommandGEOTag(image, s->GEOSettings()); break;
    case efGEOReverseLookup: p->CommandGEOReverseLookup(image); break;
    case efGEOLookupAltitude: p->CommandGEOLookupAltitude(image); break;
    case efGEORemove: p->CommandGEORemove(image); break;
    case efGEOGPXTag: {
        TcvElement* e = s->EffectSettings();
        // Reads one part of the time correction by its property name. A null or empty property
        // counts as 0, so a step that sets only DeltaHour to -2 shifts by two hours and leaves the
        // other parts at zero. Each part must fit 16 bits.
        auto part = [e](const char* name) {
            const Variant v = e->GetProp(name);
            return int16_t(VarIsNull(v) || VarIsEmpty(v) ? 0 : v.AsInteger());
        };
        // The parts are matched by position, so their order here must stay that of the fields in
        // TGPSDeltaTime.
        const TGPSDeltaTime correction{part("DeltaYear"),   part("DeltaMonth"),  part("DeltaDay"),
                                       part("DeltaHour"),   part("DeltaMinute"), part("DeltaSecond"),
                                       part("DeltaMilliSecond")};
        p->CommandGEOGPXTag(image, s->EffectWideStrValue(), correction);
        break;
    }
    case efIPTC:
        p->CommandProperties(image, s->ProvideProperties(), nullptr, false, true, nullptr, true, values,
                             scriptObjects, "", true);
        break;
    case efImportXMP: p->CommandImportXMP(image, s->SaveSettings()->FileName(), nullptr, nullptr); break;
    case efExportXMP: p->CommandExportXMP(image, s->RenameSettings(), values, scriptObjects); break;
    case efICSColors: {
        // The three strings exist only to satisfy the call; whatever it leaves in them is dropped
        // with the block.
        std::string source, target, proof;
        p->EffectICSColors(image, s->ICSSettings(), source, target, proof, false);
        break;
    }
    // The colour has every channel at its maximum, and true asks for the captions as well as the
    // outlines.
    case efApplyAreas: p->EffectApplyAreas(image, TvxColor(0xFFFFFFFF), true); break;
    case efScript:
        p->CommandScript(image, s->SaveSettings()->FileName(), s->SaveSettings()->Name());
        break;
    case efHSL: p->EffectHSL(image, Trunc(v), Trunc(s->EffectValue2()), Trunc(s->EffectValue3())); break;
    default:
        // A kind without a case stops here at run time instead of being skipped silently, so a new
        // kind needs its own case above. The exception also leaves ApplyEffect before its blending
        // part.
        throw ENotImplemented("The step \"" + s->_EffectName() + "\" cannot be applied here");
    }
}

} // namespace

void ApplyEffect(TEffectObject* step, TImageItem* image, TEffectProcessor* processor, TStrings* values,
                 TObject* scriptObjects) {
    if (!image || !step) return;
    // Holds the processor made for this call until the function ends, by return or by exception; a
    // processor passed in stays the caller's.
    Owned<TEffectProcessor> own;
    if (!processor) {
        own = MakeOwned<TEffectProcessor>();
        processor = own.get();
    }
    Owned<TvxBitmap32> before;
    // A copy is made only when blending can change the outcome. vxBlendNone takes the result as it
    // is whatever the opacity, and vxBlendNormal at 255 would cover the old picture fully, so both
    // save the copy. Normal at 128, or another mode at 255, needs it.
    if (step->BlendMode() != vxBlendNone && (step->Opacity() < 255 || step->BlendMode() != vxBlendNormal)) {
        before = MakeOwned<TvxBitmap32>();
        before->Assign(image->Graphic()->Bitmap());
    }
    Dispatch(step, image, processor, values, scriptObjects);
    // The operation may have left the image without pixels, and then there is nothing to blend.
    if (before && image->Graphic()->HasBitmap() && !image->Graphic()->Bitmap()->IsEmpty()) {
        TvxBitmap32* changed = image->Graphic()->Bitmap();
        changed->SetBlendMode(step->BlendMode());
        // Opacity is capped at 255 and scaled to 0 to 1, so 128 gives about 0.502 and 300 gives 1.
        changed->SetBlendOpacity(float(std::min<uint32_t>(step->Opacity(), 255)) / 255);
        // The changed picture is drawn onto the copy of the old one, using the mode and opacity
        // just set on it. The copy then holds the blend, which is why it is assigned back to the
        // image afterwards.
        changed->PutWholeBitmap(before.get(), false, 1.0f);
        changed->Assign(before.get());
    }
}

} // namespace zf
