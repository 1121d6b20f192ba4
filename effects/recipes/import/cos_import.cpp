/*
 * Turns the key and value entries of a Capture One settings tree into steps appended to a recipe.
 * ImportCOSFile parses the file and hands the tree to ImportCOS, which checks the engine version
 * and then reads the entries through TCOSReader. Steps go in as crop, black and white, exposure,
 * contrast, brightness, saturation and levels, and that is their order in the recipe. Tone curves
 * are written upside down, with y = 255 for black and 0 for white, so a smaller y means a lighter
 * result.
 */
#include "effects/recipes/import/cos_import.h"

#include <cmath>
#include <vector>

#include "effects/effect_object.h"
#include "effects/recipes/import/import_steps.h"
#include "framework/element_tree.h"
#include "helpers/number_ranges.h"
#include "imaging/adjust/tone_curve.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

// The "V" text of the entry whose "K" is key, in list; nullptr when there is none.
bool EntryValue(TcvElement* list, const char* key, std::string& value) {
    // A missing list counts as a missing entry, so a file with only one of the two layers can
    // still be read.
    if (!list) return false;
    TcvElement* entry = list->FindElemWithAttrValue("K", Variant(std::string(key)));
    // An entry without "V" counts as absent; value is left unchanged whenever the result is false.
    if (!entry || !entry->FindAttr("V")) return false;
    value = VarToStr(entry->GetAttr("V"));
    return true;
}

// Looks settings up in two layers of the tree. The pointers are borrowed from the parsed tree, and
// DL and AL may be null.
struct TCOSReader {
    TcvElement* Root;
    TcvElement* DL;
    TcvElement* AL;
    // AL before DL.
    bool Value(const char* key, std::string& value) const { return EntryValue(AL, key, value) || EntryValue(DL, key, value); }
    // A value other than the text "0".
    bool Set(const char* key, double& number) const {
        std::string text;
        // The comparison is on the text: "0" is unset and makes no step, while "0.0" passes as the
        // number 0. When false is returned, number keeps its old value.
        if (!Value(key, text) || text == "0") return false;
        number = ImportFloatValue(Variant(text));
        return true;
    }
};

// The numbers of a ";" list; false unless there are exactly count.
bool Numbers(const std::string& text, size_t count, std::vector<double>& numbers) {
    numbers.clear();
    size_t start = 0;
    // Stops at one number more than wanted, which is enough to fail the final test: for count 2,
    // "1;2;3;4" ends after 3 with three numbers.
    while (numbers.size() <= count) {
        const size_t end = text.find(';', start);
        numbers.push_back(ImportFloatValue(Variant(text.substr(start, end == std::string::npos ? end : end - start))));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return numbers.size() == count;
}

// fmod keeps the sign of its input, hence the correction: -90 becomes 270, and 450 becomes 90.
double Turn360(double angle) {
    angle = std::fmod(angle, 360);
    return angle < 0 ? angle + 360 : angle;
}

// Works in pixels of ImageDimensions and converts to fractions at the end. No step is made when
// either entry is missing, has the wrong number of values, or gives a crop whose width and height
// are both 0.
void Crop(TRecipe* recipe, const TCOSReader& r) {
    std::string dimensions, crop;
    if (!EntryValue(r.Root, "ImageDimensions", dimensions) || !r.Value("Crop", crop)) return;
    std::vector<double> size, c;
    if (!Numbers(dimensions, 2, size) || !Numbers(crop, 4, c)) return;
    if (c[2] == 0 && c[3] == 0) return;
    std::string text;
    const bool dlTurn = EntryValue(r.DL, "Rotation", text);
    const double r1 = Turn360(dlTurn ? ImportFloatValue(Variant(text)) : 0);
    const bool alTurn = EntryValue(r.AL, "Rotation", text);
    double r2 = alTurn ? ImportFloatValue(Variant(text)) : 0;
    // The turn of AL includes that of DL, so only the difference is left as the crop angle: 95 in
    // AL over 90 in DL gives 5. Without a turn in AL the angle stays 0.
    if (r1 != 0 && alTurn) r2 -= r1;
    r2 = Turn360(r2);
    // The crop is stored as centre and size: "2000;1500;1000;600" gives left 1500, top 1200, right
    // 2500 and bottom 1800.
    TvxRect rect{float(c[0] - c[2] / 2), float(c[1] - c[3] / 2), 0, 0};
    rect.Right = rect.Left + float(c[2]);
    rect.Bottom = rect.Top + float(c[3]);
    if (r1 != 0) {
        TvxRect bounds;
        vxRotatedRectBounds(rect, bounds, float(r1));
        rect = bounds;
    }
    if (r2 != 0) {
        TvxPolygon corners{{rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left, rect.Bottom}};
        TvxRect bounds;
        vxRotateRectOverPoint(rect, vxRectCenterPoint(rect), float(r2), corners, bounds);
        // Left and Bottom come from corner 3, the bottom left one, and Top and Right from corner
        // 1, the top right one. The order in which corners is listed above therefore matters.
        rect = TvxRect{corners[3].X, corners[1].Y, corners[1].X, corners[3].Y};
    }
    const double w = size[0], h = size[1];
    AppendStep(recipe, efCrop, [&](TEffectObject* step) {
        // Dividing by the image size gives fractions: a left edge of 1500 in a width of 4000
        // becomes 0.375.
        step->SetEffectFloatRect(ClampCropFractions(rect.Left / w, rect.Top / h, rect.Right / w, rect.Bottom / h));
        if (r2 != 0) step->SetEffectValue(r2);
    });
}

// Rebuilds curve from one channel's shadow, highlight, midtone and two target levels, given as
// fractions of 1. The neutral values 0, 1, 0, 0 and 1 make a and b 0 and give the points (0, 255),
// (255, 0) and (128, 128).
void FillLevels(TToneCurve* curve, double sh, double hi, double mi, double tsh, double thi) {
    const double a = ConstrainFloat(1 - thi - hi, 0, 1), b = ConstrainFloat(sh - tsh, 0, 1);
    curve->Points()->Clear();
    curve->AddPoint(int(std::trunc(sh * 255)), ClampLevel(std::trunc((1 - tsh) * 255) + std::trunc(b / 2 * 255)));
    curve->AddPoint(ClampLevel(std::trunc(a / 2 * 255) + std::trunc(hi * 255)),
                    ClampLevel(std::trunc((1 - thi) * 255) - std::trunc(a / 2 * 255)));
    // A positive midtone lightens: 0.25 lowers y from 128 to 96.
    curve->AddPoint(128, int(std::trunc(ConstrainFloat(128 - 128 * mi, 0, 255))));
    // The ends are added only where the shadow or highlight point does not already sit there, so
    // that no x gets two points.
    if (!curve->Points()->FindX(0)) curve->AddPoint(0, 255);
    if (!curve->Points()->FindX(255)) curve->AddPoint(255, 0);
}

} // namespace

void ImportCOS(TRecipe* recipe, TcvElement* root, TPIESupportLevel level) {
    if (!recipe || !root || level == pslNone) return;
    TcvElement* var = root->FindProp("VAR");
    if (!var) return;
    TcvElement* engine = var->FindAttr("Engine");
    // A missing engine entry reads as version 0 and so stops at the next line. The version is
    // stored in the recipe even when nothing is imported.
    recipe->SetVersionNr(engine ? float(ImportFloatValue(Variant(VarToStr(engine->Value())))) : 0);
    if (recipe->VersionNr() < 700) return;
    const TCOSReader r{root, var->FindProp("DL"), var->FindProp("AL")};
    const bool optimistic = level == pslOptimistic;

    Crop(recipe, r);
    std::string text;
    if (r.Value("BwEnabled", text) && text == "1") {
        if (optimistic) {
            static const struct {
                const char* Key;
                const char* Color;
            } mixer[] = {{"BwRed", "#FFFF0000"},  {"BwYellow", "#FFFFFF00"}, {"BwGreen", "#FF00FF00"},
                         {"BwCyan", "#FF80FFFF"}, {"BwBlue", "#FF0000FF"},   {"BwMagenta", "#FFFF00FF"}};
            auto step = MakeOwned<TEffectObject>();
            step->SetEffect(efHueMixer);
            TToneCurve* curve = step->EffectToneCurve();
            curve->SetChannels(TToneCurveChannels{tccGreen});
            // The curve starts empty, so only the bands found in the file shape it.
            curve->GreenCurve()->Points()->Clear();
            for (const auto& band : mixer)
                if (r.Value(band.Key, text)) {
                    const double v = std::round(ImportFloatValue(Variant(text)));
                    // The sign is turned because the curve is upside down: a band at 30 goes in as
                    // -30.
                    AddHueMixerPoints(vxStrToColor(band.Color), curve->GreenCurve(), -v, 0.125, 0.125);
                }
            recipe->AddEffect(step.get());
        }
        // Gray has to follow the mixer, which works by hue and would find none left after it.
        AppendStep(recipe, efGray, [](TEffectObject* step) { step->SetEffectValue(0); });
    }
    if (!optimistic) return;
    double e = 0;
    if (r.Set("Exposure", e))
        AppendStep(recipe, efExposure, [&](TEffectObject* step) {
            // An exposure of 1.5 becomes 37.5.
            step->SetEffectValue(25 * e);
            step->SetEffectValue2(0);
        });
    // Each call appends a tone step of its own. The curve is handed over empty, so points has to
    // supply the ends as well as the middle.
    auto tones = [&](const std::function<void(TToneCurve*)>& points) {
        AppendStep(recipe, efTones, [&](TEffectObject* step) {
            TToneCurve* curve = step->EffectToneCurve();
            curve->SetChannels(TToneCurveChannels{tccRGB});
            curve->Points()->Clear();
            points(curve);
        });
    };
    double c = 0;
    if (r.Set("Contrast", c))
        tones([&](TToneCurve* curve) {
            // c x 2.55 as c x 255 / 100, so that whole percentages give exact halves and quarters.
            const double span = c * 255 / 100;
            if (c >= 0) {
                // Positive contrast moves both ends inwards: 20 gives span 51 and the points (25,
                // 255), (128, 116) and (230, 0).
                curve->AddPoint(int(std::trunc(span * 0.5)), 255);
                curve->AddPoint(128, 128 - int(std::trunc(span * 0.25)));
                curve->AddPoint(255 - int(std::trunc(span * 0.5)), 0);
            } else {
                // Negative contrast lifts black and darkens the middle: -20 gives (0, 243), (128,
                // 134) and (255, 0).
                curve->AddPoint(0, 255 - int(std::trunc(-span * 0.25)));
                curve->AddPoint(128, 128 + int(std::trunc(-span * 0.125)));
                curve->AddPoint(255, 0);
            }
        });
    double b = 0;
    if (r.Set("Brightness", b))
        tones([&](TToneCurve* curve) {
            curve->AddPoint(0, 255);
            if (b >= 0) {
                // A brightness of 20 puts the middle at 102.4, cut to 102, which is lighter than
                // the neutral 128 or so.
                curve->AddPoint(128, int(std::trunc((12800 - 128 * b) / 100)));
                curve->AddPoint(255, 0);
            } else {
                // The white end comes down; the middle lies on the straight line between the two ends, so
                // that the curve keeps rising.
                const int white = ClampLevel(std::trunc(-b * 255 / 100));
                // For -20, white is 51 and the middle is 255 - 204 x 128 / 255 = 152.6, cut to
                // 152.
                curve->AddPoint(128, int(std::trunc(255 - (255.0 - white) * 128 / 255)));
                curve->AddPoint(255, white);
            }
        });
    double s = 0;
    // Only increases are damped: 50 becomes 30, while -100 stays -100.
    if (r.Set("Saturation", s))
        AppendStep(recipe, efSaturate, [&](TEffectObject* step) { step->SetEffectValue(s > 0 ? 0.6 * s : s); });
    std::vector<double> lv[5];
    static const char* const levelKeys[5] = {"Shadow", "Highlight", "Midtone", "TargetShadow", "TargetHighlight"};
    // Levels need all five entries with four numbers each; otherwise the import ends here and the
    // steps already appended stay. A step added below this loop would be skipped along with the
    // levels.
    for (int k = 0; k < 5; ++k)
        if (!r.Value(levelKeys[k], text) || !Numbers(text, 4, lv[k])) return;
    AppendStep(recipe, efTones, [&](TEffectObject* step) {
        TToneCurve* curve = step->EffectToneCurve();
        curve->SetChannels(TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue});
        // The four numbers of each entry are in the order red, green, blue and all channels
        // together, which is why curve itself comes last.
        TToneCurve* targets[4] = {curve->RedCurve(), curve->GreenCurve(), curve->BlueCurve(), curve};
        for (int i = 0; i < 4; ++i) FillLevels(targets[i], lv[0][i], lv[1][i], lv[2][i], lv[3][i], lv[4][i]);
    });
}

void ImportCOSFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level) {
    // Tested before the file is read, so at level none the file is not even opened.
    if (!recipe || level == pslNone) return;
    auto root = MakeOwned<TcvElement>();
    root->LoadFromXML(ReadImportFile(fileName));
    ImportCOS(recipe, root.get(), level);
}

} // namespace zf
