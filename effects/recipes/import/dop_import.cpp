/*
 * Walks the source items of a parsed sidecar and appends recipe steps for each in a fixed order,
 * from crop to tone curves. ImportDOPFile parses the file and takes raw or not raw from the
 * picture's name, ImportDOP checks level and version, and ImportItem translates, reading through
 * TSettings so that a missing setting takes a default. Those defaults matter: crop, white balance,
 * toning and tone curves count as switched on when their flag is missing, the other groups as off.
 * Curve heights run downwards, 255 for black and 0 for white.
 */
#include "effects/recipes/import/dop_import.h"

#include <cmath>
#include <cstdlib>

#include "effects/effect_object.h"
#include "effects/recipes/import/import_steps.h"
#include "framework/element_tree.h"
#include "helpers/number_ranges.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/color_temperature.h"
#include "model/image_item.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Typed reading of one item's settings; the fallback passes through the same conversion as a
// stored value. Item is borrowed from the sidecar's tree, which must outlive this object.
struct TSettings {
    TcvElement* Item;
    Variant Value(const char* name, const Variant& fallback) const { return GetSettingValue(Item, name, fallback); }
    double Number(const char* name, double fallback) const { return ImportFloatValue(Value(name, Variant(fallback))); }
    bool Holds(const char* name, bool fallback) const { return Value(name, Variant(fallback)).AsBoolean(); }
    std::string Text(const char* name, const char* fallback) const {
        return VarToStr(Value(name, Variant(std::string(fallback))));
    }
};

// Pairs of fractions into curve; nothing for an odd number of values or fewer than four.
void FillDOPCurve(TcvElement* element, TToneCurve* curve) {
    if (!element) return;
    const int n = element->Count();
    // The check comes before Clear, so a rejected list leaves the curve's points as they were.
    if (n < 4 || n % 2 != 0) return;
    curve->Points()->Clear();
    for (int i = 0; i + 1 < n; i += 2) {
        const double x = ImportFloatValue(element->Elements()->Items(i)->Value());
        const double y = ImportFloatValue(element->Elements()->Items(i + 1)->Value());
        // Stored heights grow upwards and are turned over here: the pair 0.5, 0.6 becomes x 127
        // and y 255 - 153 = 102.
        curve->AddPoint(int(std::trunc(x * 255)), 255 - int(std::trunc(y * 255)));
    }
}

void ImportItem(TRecipe* recipe, const TSettings& s, TPIESupportLevel level, bool isRaw) {
    const bool optimistic = level == pslOptimistic;
    // 1. crop
    if (s.Holds("CropActive", true))
        if (TcvElement* rect = FindSetting(s.Item, "CropRect")) {
            auto part = [&](const char* name, double fallback) {
                TcvElement* e = rect->FindProp(name);
                return e ? ImportFloatValue(e->Value()) : fallback;
            };
            // The rectangle is stored as left, top, width and height: 0.1, 0.2, 0.5, 0.6 gives
            // right 0.6 and bottom 0.8. A missing part takes the whole picture's value, and
            // clamping applies to the sums, not to the sizes.
            const double l = part("val0", 0), t = part("val1", 0), w = part("val2", 1), h = part("val3", 1);
            AppendStep(recipe, efCrop, [&](TEffectObject* step) {
                step->SetEffectFloatRect(ClampCropFractions(l, t, l + w, t + h));
            });
        }
    // 2. white balance
    const bool rgb = s.Holds("WhiteBalanceRGBActive", true), raw = s.Holds("WhiteBalanceRawActive", true);
    if (optimistic && (rgb || raw)) {
        // 5504 is the starting temperature for both tp and tq and stays when no setting or preset
        // replaces it; the step is appended even then.
        double tp = 5504, tn = 0, tq = 5504;
        if (isRaw && raw) {
            if (!s.Holds("WhiteBalanceRawTemperatureAuto", false)) {
                tp = s.Number("WhiteBalanceRawTemperature", 5504);
            } else {
                const std::string preset = s.Text("WhiteBalanceRawPreset", "Daylight");
                static const struct {
                    const char* Name;
                    double Kelvin;
                } presets[] = {{"Daylight", 5200}, {"Cloudy", 6000}, {"Thungsten", 3200},
                               {"Fluorescent", 4000}, {"Flash", 6100}, {"Shade", 7000}};
                // Preset names match without regard to case, and an unknown name leaves 5504.
                for (const auto& p : presets)
                    if (SameText(preset, p.Name)) tp = p.Kelvin;
                if (SameText(preset, "ManualTemp"))
                    tp = rgb ? s.Number("WhiteBalanceRGBTemperature", 5504) : s.Number("WhiteBalanceRawTemperature", 5504);
            }
            if (!s.Holds("WhiteBalanceRawTintAuto", false)) tn = 0.5 * s.Number("WhiteBalanceRawTint", 0);
        } else if (!isRaw && rgb) {
            tp = s.Number("WhiteBalanceRGBTemperature", 5504);
        }
        TcvElement* color = isRaw && raw ? FindSetting(s.Item, "WhiteBalanceRawColor")
                            : !isRaw     ? FindSetting(s.Item, "WhiteBalanceRGBColor")
                                         : nullptr;
        // A stored colour replaces the tint set above and moves tq a quarter of the way from 5504
        // to the colour's estimated temperature: 4504 gives 5504 - 250 = 5254. A list of another
        // length is ignored.
        if (color && color->Count() == 3) {
            auto channel = [&](int i) { return uint8_t(int(ImportFloatValue(color->Elements()->Items(i)->Value())) & 255); };
            const TvxColor c = 0xFF000000u | uint32_t(channel(0)) << 16 | uint32_t(channel(1)) << 8 | channel(2);
            int tint = 0;
            const int kelvin = EstimateColorTemperature(tint, c);
            const double d = std::abs(5504.0 - kelvin);
            tq = kelvin <= 5504 ? 5504 - 0.25 * d : 5504 + 0.25 * d;
            tn = -tint;
        }
        AppendStep(recipe, efWhiteBalance, [&](TEffectObject* step) {
            step->SetEffectValue(tp);
            // A raw tint of 10 was halved to 5 above and arrives here as 3.
            step->SetEffectValue2(0.6 * tn);
            step->SetEffectValue3(tq);
        });
    }
    // 3. toning
    if (s.Holds("ToningActive", true) && s.Text("ColorModeStyle", "BlackAndWhite") == "BlackAndWhite") {
        double intensity = s.Number("ColorModeStyleIntensity", 100);
        // Cutting to 100 keeps the elementary level out of the two-step branch below.
        if (level == pslElementary && intensity > 100) intensity = 100;
        if (intensity > 100) {
            AppendStep(recipe, efSaturate, [](TEffectObject* step) { step->SetEffectValue(-100); });
            // The picture is already fully desaturated; the excess over 100 becomes the opacity of
            // a negative laid over it, so 150 gives trunc(0.5 * 255) = 127.
            AppendStep(recipe, efNegative, [&](TEffectObject* step) {
                step->SetOpacity(uint32_t(std::trunc((intensity - 100) / 100 * 255)));
                step->SetBlendMode(vxBlendNormal);
            });
        } else {
            AppendStep(recipe, efSaturate, [&](TEffectObject* step) { step->SetEffectValue(-intensity); });
        }
    }
    // 4. exposure
    if (s.Holds("ExposureActive", false)) {
        const double bias = s.Number("ExposureBias", 0);
        AppendStep(recipe, efExposure, [&](TEffectObject* step) {
            // A bias of 0.5 gives 12.5.
            step->SetEffectValue(25 * bias);
            step->SetEffectValue2(0);
        });
    }
    // 5. contrast
    if (s.Holds("ContrastControlGroupActive", false)) {
        const double c = s.Number("ColorModeContrast", 0);
        AppendStep(recipe, efTones, [&](TEffectObject* step) {
            // An S-curve around a fixed middle and fixed ends. A contrast of 100 moves the point
            // at 64 from 191 to 207, which is darker, and the one at 192 from 64 to 48, which is
            // brighter. A contrast of 0 still appends the step.
            TToneCurve* curve = step->EffectToneCurve();
            curve->SetChannels(TToneCurveChannels{tccRGB});
            curve->AddPoint(0, 255);
            curve->AddPoint(64, int(std::lround(191 + 0.16 * c)));
            curve->AddPoint(128, 128);
            curve->AddPoint(192, int(std::lround(64 - 0.16 * c)));
            curve->AddPoint(255, 0);
        });
    }
    // 6. saturation and vibrancy
    if (optimistic && s.Holds("ColorAccentuationActive", false)) {
        const double sat = s.Number("ColorModeSaturation", 0);
        // Positive saturation is halved and negative taken whole: 40 gives 20, -40 stays -40.
        if (sat != 0)
            AppendStep(recipe, efSaturate, [&](TEffectObject* step) { step->SetEffectValue(sat > 0 ? 0.5 * sat : sat); });
        const double vib = s.Number("VibrancyIntensity", 0);
        if (vib != 0) {
            AppendStep(recipe, efSaturate, [&](TEffectObject* step) { step->SetEffectValue(0.5 * vib); });
            AppendStep(recipe, efContrast, [&](TEffectObject* step) { step->SetEffectValue(0.1 * vib); });
        }
    }
    // 7. selective tones
    if (optimistic && s.Holds("SelectiveTonalControlActive", false)) {
        const double b = s.Number("LightingV2BrightnessAmount", 0), g = s.Number("LightingV2HiLightsGain", 0);
        AppendStep(recipe, efTones, [&](TEffectObject* step) {
            TToneCurve* curve = step->EffectToneCurve();
            curve->SetChannels(TToneCurveChannels{tccRGB});
            curve->AddPoint(0, 255);
            // Only the white end moves. Brightening pulls it left (b = 50 gives x 235), darkening
            // pushes it down the right side (b = -50 gives y 64). g then adds a smaller shift: 50
            // takes x from 235 to 231, -50 adds 4 to y.
            double x = 255, y = 1.28 * -b;
            if (b > 0) x = 255 - 0.4 * b, y = 0;
            if (g > 0)
                x -= 0.08 * g;
            else
                y += 0.08 * -g;
            curve->AddPoint(ClampLevel(std::trunc(x)), ClampLevel(std::trunc(y)));
        });
        const double lo = s.Number("LightingV2LoLightsGain", 0), black = s.Number("LightingV2BlackPoint", 0);
        AppendStep(recipe, efHighlightShadow, [&](TEffectObject* step) {
            step->SetEffectValue(lo);
            step->SetEffectValue5(black);
        });
    }
    // 8. tone curves
    if (s.Holds("ToneCurveActive", true)) {
        AppendStep(recipe, efTones, [&](TEffectObject* step) {
            TToneCurve* curve = step->EffectToneCurve();
            TToneCurveChannels channels{tccRGB};
            FillDOPCurve(FindSetting(s.Item, "ToneCurveMasterPoints"), curve);
            static const char* const keys[3] = {"ToneCurveRedPoints", "ToneCurveGreenPoints", "ToneCurveBluePoints"};
            TToneCurve* colours[3] = {curve->RedCurve(), curve->GreenCurve(), curve->BlueCurve()};
            for (int c = 0; c < 3; ++c)
                if (TcvElement* e = FindSetting(s.Item, keys[c])) {
                    FillDOPCurve(e, colours[c]);
                    // The cast needs tccRed, tccGreen and tccBlue to have the values 1, 2 and 3. A
                    // colour whose curve is still the identity is left out of the channels.
                    if (!colours[c]->IsIdentity()) channels.Include(static_cast<TToneCurveChannel>(c + 1));
                }
            curve->SetChannels(channels);
        });
    }
}

} // namespace

TcvElement* FindSetting(TcvElement* sourceItem, const std::string& name) {
    if (!sourceItem) return nullptr;
    // The search is made per name, so an override table holding just ExposureBias still leaves
    // ExposureActive to the base table.
    for (const char* table : {"Settings.Overrides", "Settings.Base"})
        if (TcvElement* t = sourceItem->FindHierarchyDotProp(table, false))
            if (TcvElement* e = t->FindProp(name)) return e;
    return nullptr;
}

Variant GetSettingValue(TcvElement* sourceItem, const std::string& name, const Variant& fallback) {
    TcvElement* e = FindSetting(sourceItem, name);
    return e ? e->Value() : fallback;
}

void ImportDOP(TRecipe* recipe, TcvElement* root, TPIESupportLevel level, bool isRaw) {
    if (!recipe || !root || level == pslNone) return;
    TcvElement* version = root->FindHierarchyDotProp("Sidecar.Version", false);
    // Going through text gives a version stored as a number and one stored as a string the same
    // parser. One that is no number raises before a step is appended.
    if (!version || ImportFloatValue(Variant(VarToStr(version->Value()))) < 9) return;
    TcvElement* items = root->FindHierarchyDotProp("Sidecar.Source.Items", false);
    if (!items) return;
    for (int i = 0; i < items->Count(); ++i) ImportItem(recipe, TSettings{items->Elements()->Items(i)}, level, isRaw);
}

void ImportDOPFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level) {
    if (!recipe || level == pslNone) return;
    auto root = MakeOwned<TcvElement>();
    auto file = MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    // The whole sidecar is parsed before the first step is appended, so a syntax error leaves the
    // recipe as it was.
    root->LoadFromDOPStream(file.get());
    auto item = MakeOwned<TImageItem>();
    // Cuts off the four characters of ".dop": "shot.NEF.dop" becomes "shot.NEF", a name by which
    // IsRaw picks the raw settings.
    item->_FileName(fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : fileName);
    ImportDOP(recipe, root.get(), level, item->IsRaw());
}

} // namespace zf
