/*
 * Turns the camera-raw settings of an XMP packet into steps appended to a recipe. ImportCRSFile
 * finds the packet of a picture or an .xmp file and passes its crs node to ImportCRS, which can
 * also be called directly with a node. ImportCRS looks each setting up through TCRSReader and
 * appends the steps in the numbered order below. Crop, point curves, contrast, saturation and the
 * gray conversion are taken at either level; vibrance, exposure, the gray mixer and the tone
 * controls only at the optimistic one. Curves are stored upside down, with y = 255 for black.
 */
#include "effects/recipes/import/crs_import.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "effects/effect_object.h"
#include "effects/recipes/import/import_steps.h"
#include "framework/wide_file.h"
#include "helpers/number_ranges.h"
#include "imaging/adjust/tone_curve.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "vector/core/color_text.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

// Wraps a borrowed node that must not be null; ImportCRS checks that before it makes a reader.
struct TCRSReader {
    TMacroParam* Node;
    TMacroParam* Find(const char* key) const {
        // A node without sub-parameters answers null for every key, so callers treat it like one
        // whose settings are absent.
        return Node->HasSubParams() ? Node->SubParams()->FindCommand(key, false) : nullptr;
    }
    bool IsTrue(const char* key) const {
        TMacroParam* p = Find(key);
        // Letter case does not matter, and a missing key counts as false.
        return p && SameText(VarToStr(p->Content()), "True");
    }
};

// Points of a curve value ("x, y" texts) into curve, upside down; false when it has one point or none.
bool FillCRSCurve(TMacroParam* param, TToneCurve* curve) {
    // On false the curve has not been touched; its old points are cleared only after this test.
    if (!param || !param->HasArrayContent() || param->ArrayContent()->Count() <= 1) return false;
    curve->Points()->Clear();
    TMacroParams* items = param->ArrayContent();
    for (int i = 0; i < items->Count(); ++i) {
        auto parts = MakeOwned<TStringList>();
        parts->SetCommaText(VarToStr(items->Items(i)->Content()));
        // An entry that does not split into exactly two parts is skipped, and the remaining ones
        // are still read.
        if (parts->Count() != 2) continue;
        try {
            // y is turned over: "64, 80" becomes the point (64, 175).
            curve->AddPoint(ImportIntValue(Variant(parts->Strings(0))), 255 - ImportIntValue(Variant(parts->Strings(1))));
        } catch (const EConvertError&) {
            // A point that is no pair of numbers is passed over.
        }
    }
    return true;
}

// The four-control tone curve of the parametric and 2012 settings; nothing unless all four exist and one
// is not 0.
void ToneControls(TRecipe* recipe, const TCRSReader& r, const char* shadows, const char* darks, const char* lights,
                  const char* highlights) {
    TMacroParam *ps = r.Find(shadows), *pd = r.Find(darks), *pl = r.Find(lights), *ph = r.Find(highlights);
    if (!ps || !pd || !pl || !ph) return;
    // Held in 64 bits so that the products below cannot overflow, however large a setting is.
    const int64_t sh = CRSIntValue(ps), dk = CRSIntValue(pd), lt = CRSIntValue(pl), hi = CRSIntValue(ph);
    if (sh == 0 && dk == 0 && lt == 0 && hi == 0) return;
    // The factors are hundredths: whole-number arithmetic keeps 223 - 0.32 x 100 - 0.32 x 100 exactly 159.
    auto y = [](int64_t hundredths) { return int(std::clamp<int64_t>(hundredths / 100, 0, 255)); };
    AppendStep(recipe, efTones, [&](TEffectObject* step) {
        TToneCurve* curve = step->EffectToneCurve();
        curve->SetChannels(TToneCurveChannels{tccRGB});
        curve->Points()->Clear();
        curve->AddPoint(0, 255);
        // With all controls at 0 the inner points would be 223, 191, 127, 63 and 31, which is 255
        // - x. Shadows at 100 lower the first two to 191 and 159, making the dark end lighter.
        // Shadows act on x 32 and 64, darks on 32 to 192, lights on 64 to 224 and highlights on
        // 192 and 224; the two ends stay fixed.
        curve->AddPoint(32, y(22300 - 32 * sh - 32 * dk));
        curve->AddPoint(64, y(19100 - 32 * sh - 56 * dk - 16 * lt));
        curve->AddPoint(128, y(12700 - 56 * dk - 56 * lt));
        curve->AddPoint(192, y(6300 - 16 * dk - 56 * lt - 32 * hi));
        curve->AddPoint(224, y(3100 - 32 * lt - 32 * hi));
        curve->AddPoint(255, 0);
    });
}

} // namespace

void ImportCRS(TRecipe* recipe, TMacroParam* crsNode, TPIESupportLevel level) {
    if (!recipe || !crsNode || level == pslNone) return;
    const TCRSReader r{crsNode};
    // Settings already worked into the pixels would otherwise be applied twice. A missing key lets
    // the import go on; a value other than "False" stops it.
    if (TMacroParam* applied = r.Find("crs:AlreadyApplied"))
        if (!SameText(VarToStr(applied->Content()), "False")) return;
    const bool optimistic = level == pslOptimistic;

    // 1. crop
    TMacroParam *left = r.Find("crs:CropLeft"), *top = r.Find("crs:CropTop"), *right = r.Find("crs:CropRight"),
                *bottom = r.Find("crs:CropBottom");
    // The crop needs the flag and all four edges; with one edge missing no crop step is made.
    if (r.IsTrue("crs:HasCrop") && left && top && right && bottom) {
        const float l = CRSFloatValue(left), t = CRSFloatValue(top), rr = CRSFloatValue(right), b = CRSFloatValue(bottom);
        TMacroParam* angle = r.Find("crs:CropAngle");
        // The angle changes sign, so 5 becomes -5. Without an angle entry the step's value is not
        // set at all.
        const double a = angle ? -CRSFloatValue(angle) : 0;
        AppendStep(recipe, efCrop, [&](TEffectObject* step) {
            step->SetEffectFloatRect(ClampCropFractions(l, t, rr, b));
            if (angle) step->SetEffectValue(a);
        });
    }
    // 2. tone curves
    static const char* const curveKeys[4] = {"crs:ToneCurvePV2012", "crs:ToneCurvePV2012Red",
                                             "crs:ToneCurvePV2012Green", "crs:ToneCurvePV2012Blue"};
    if (r.Find(curveKeys[0]) || r.Find(curveKeys[1]) || r.Find(curveKeys[2]) || r.Find(curveKeys[3])) {
        auto step = MakeOwned<TEffectObject>();
        step->SetEffect(efTones);
        TToneCurve* curve = step->EffectToneCurve();
        TToneCurveChannels channels;
        // The index c selects the key, the target curve and the TToneCurveChannel value alike, so
        // the three orders have to agree.
        TToneCurve* targets[4] = {curve, curve->RedCurve(), curve->GreenCurve(), curve->BlueCurve()};
        for (int c = 0; c < 4; ++c)
            if (FillCRSCurve(r.Find(curveKeys[c]), targets[c])) channels.Include(static_cast<TToneCurveChannel>(c));
        curve->SetChannels(channels);
        // When no curve had enough points, the prepared step is dropped instead of being added
        // without channels.
        if (!channels.Empty()) recipe->AddEffect(step.get());
    }
    // 3. contrast
    if (TMacroParam* p = r.Find("crs:Contrast2012")) {
        const int v = CRSIntValue(p);
        if (v != 0)
            AppendStep(recipe, efContrast, [&](TEffectObject* step) {
                // Increases and decreases have different factors, and fractions are cut off: 25
                // gives 7, -25 gives -5.
                step->SetEffectValue(std::trunc(v * (v > 0 ? 0.3 : 0.2)));
            });
    }
    // 4. saturation, 5. vibrance
    auto saturation = [&](const char* key) {
        if (TMacroParam* p = r.Find(key)) {
            const int v = CRSIntValue(p);
            if (v != 0) AppendStep(recipe, efSaturate, [&](TEffectObject* step) { step->SetEffectValue(v); });
        }
    };
    saturation("crs:Saturation");
    if (optimistic) saturation("crs:Vibrance");
    // 6. exposure
    if (optimistic)
        if (TMacroParam* p = r.Find("crs:Exposure2012")) {
            const double v = CRSFloatValue(p);
            if (v != 0)
                AppendStep(recipe, efHSL, [&](TEffectObject* step) {
                    step->SetEffectValue(0);
                    step->SetEffectValue2(0);
                    // Exposure goes into the third value only: 1.5 gives 22.5, cut to 22.
                    step->SetEffectValue3(std::trunc(v * 15));
                });
        }
    // 7. black and white
    if (r.IsTrue("crs:ConvertToGrayScale")) {
        if (optimistic) {
            static const struct {
                const char* Key;
                const char* Color;
            } mixer[] = {{"crs:GrayMixerRed", "#FFFF0000"},    {"crs:GrayMixerOrange", "#FFFF4000"},
                         {"crs:GrayMixerYellow", "#FFFFFF00"}, {"crs:GrayMixerGreen", "#FF00FF00"},
                         {"crs:GrayMixerAqua", "#FF80FFFF"},   {"crs:GrayMixerBlue", "#FF0000FF"},
                         {"crs:GrayMixerPurple", "#FF4040FF"}, {"crs:GrayMixerMagenta", "#FFFF00FF"}};
            auto step = MakeOwned<TEffectObject>();
            step->SetEffect(efHueMixer);
            TToneCurve* curve = step->EffectToneCurve();
            curve->SetChannels(TToneCurveChannels{tccRed});
            TToneCurve* hues = curve->RedCurve();
            hues->Points()->Clear();
            // Bands missing from the packet add no points. The value is negated because the curve
            // is upside down, so a setting of 30 goes in as -30.
            for (const auto& band : mixer)
                if (TMacroParam* p = r.Find(band.Key))
                    AddHueMixerPoints(vxStrToColor(band.Color), hues, -CRSIntValue(p), 1.0 / 6, 1.0 / 6);
            // The curve needs a point at either end; where no band put one, the middle level 127
            // is used.
            if (!hues->Points()->FindX(0)) hues->AddPoint(0, 127);
            if (!hues->Points()->FindX(255)) hues->AddPoint(255, 127);
            recipe->AddEffect(step.get());
        }
        // Comes after the mixer, which needs the hues that this step removes. No value is set for
        // it, so there is no callback.
        AppendStep(recipe, efGray, nullptr);
    }
    if (optimistic) {
        // 8. parametric tones, 9. 2012 tones
        ToneControls(recipe, r, "crs:ParametricShadows", "crs:ParametricDarks", "crs:ParametricLights",
                     "crs:ParametricHighlights");
        // The arguments go by position: blacks take the place of darks, and whites that of lights.
        // This call is independent of the one above, so both may append a step.
        ToneControls(recipe, r, "crs:Shadows2012", "crs:Blacks2012", "crs:Whites2012", "crs:Highlights2012");
    }
}

void ImportCRSFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level) {
    // Checked first, so that at level none no file is read.
    if (!recipe || level == pslNone) return;
    auto xmp = MakeOwned<TXMP>();
    xmp->CleanRead = true; // the packet as stored, not completed from the picture's tags
    if (IsSupportedImageFile(fileName)) {
        // The item is not loaded as a picture; it only supplies the two file names from which the
        // packet is read.
        auto item = MakeOwned<TImageItem>();
        item->_FileName(fileName);
        item->UpdateFileInfoBase();
        xmp->Load(item->XMPFileName(), item->ExifFileName(), false);
    } else if (SameText(WideExtractFileExt(fileName), ".xmp")) {
        xmp->LoadFromFile(fileName);
    } else {
        // Other kinds of file leave the recipe unchanged and raise no error.
        return;
    }
    // The node is used while xmp is still alive. A packet without camera-raw settings adds
    // nothing.
    if (TMacroParam* node = xmp->XMPDesign()->FindID("crs", false)) ImportCRS(recipe, node, level);
}

} // namespace zf
