/*
 * Turns stored values into checked numbers, crop sides and hue-mixer points, and puts finished
 * steps into a recipe. The number readers share NumberText and NotANumber, so floats and integers
 * accept the same signs and blanks and fail with the same exception. AppendStep adds a step only
 * after its fill function has returned, which keeps half-filled steps out of the recipe when a
 * number is invalid.
 */
#include "effects/recipes/import/import_steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "effects/effect_object.h"
#include "effects/recipes/recipe.h"
#include "framework/wide_file.h"
#include "helpers/number_ranges.h"
#include "imaging/adjust/tone_curve.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/variant.h"
#include "vector/core/color.h"
#include "xmp/params/macro_param.h"

namespace zf {

namespace {

// The text of a value without a leading "+" and surrounding blanks.
std::string NumberText(const Variant& value) {
    std::string text = VarToStr(value);
    size_t first = 0, last = text.size();
    while (first < last && uint8_t(text[first]) <= ' ') ++first;
    while (last > first && uint8_t(text[last - 1]) <= ' ') --last;
    text = text.substr(first, last - first);
    // std::from_chars takes a leading minus but no plus. Just one plus is removed, so "++5" still
    // fails.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    return text;
}

[[noreturn]] void NotANumber(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid number");
}

} // namespace

double ImportFloatValue(const Variant& value) {
    if (VarIsNumeric(value)) return value.AsDouble();
    const std::string text = NumberText(value);
    double result = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // Comparing end rejects trailing text such as "12abc"; isfinite rejects "inf" and "nan", which
    // from_chars itself accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        NotANumber(text);
    return result;
}

int32_t ImportIntValue(const Variant& value) {
    if (VarIsNumeric(value)) return value.AsInteger();
    const std::string text = NumberText(value);
    int32_t result = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) NotANumber(text);
    return result;
}

TvxRect ClampCropFractions(double left, double top, double right, double bottom) {
    // std::clamp would hand a NaN back unchanged, so it is tested first; infinities are cut like
    // other numbers.
    auto fraction = [](double v, double side) { return std::isnan(v) ? float(side) : float(std::clamp(v, 0.0, 1.0)); };
    return TvxRect{fraction(left, 0), fraction(top, 0), fraction(right, 1), fraction(bottom, 1)};
}

float CRSFloatValue(TMacroParam* param) { return float(ImportFloatValue(param->Content())); }
int32_t CRSIntValue(TMacroParam* param) { return ImportIntValue(param->Content()); }

void AppendStep(TRecipe* recipe, int kind, const std::function<void(TEffectObject* step)>& fill) {
    auto step = MakeOwned<TEffectObject>();
    step->SetEffect(static_cast<TEffect>(kind));
    // An exception raised here leaves the recipe untouched. The step is owned by this function, so
    // fill must not keep the pointer.
    if (fill) fill(step.get());
    recipe->AddEffect(step.get());
}

void AddHueMixerPoints(TvxColor color, TToneCurve* curve, double value, double widthBefore, double widthAfter) {
    if (!curve) return;
    value = ConstrainFloat(value, -100, 100);
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(color, h, s, l);
    const double hue = h;
    double lo = hue, hi = hue;
    // A value of 0 keeps both edges on the hue, which leaves one neutral point and skips the
    // divisions by width.
    if (value != 0) {
        lo = hue - widthBefore;
        hi = hue + widthAfter;
    }
    const double width = hi - lo;
    const double p = value / 100;
    std::vector<std::pair<double, double>> points;
    if (lo < 0) {
        // Height of the bump where it crosses hue 0, repeated at hue 1 because both are red. For
        // hue 0 with equal widths of 1/6, t is 1, and the lower edge wraps to 5/6.
        const double t = -lo / (width / 2);
        points.push_back({0, p * t});
        points.push_back({lo + 1, 0});
        points.push_back({1, p * t});
    } else if (lo != hue) {
        points.push_back({lo, 0});
    }
    points.push_back({hue, p});
    if (lo != hi) {
        if (hi > 1)
            points.push_back({1, p * ((hi - 1) / (width / 2))});
        else
            points.push_back({hi, 0});
    }
    for (const auto& [x, y] : points) {
        const int px = int(std::trunc(x * 255));
        if (curve->Points()->FindX(px)) continue;
        // 0 maps to 127, 100 to 255 and -100 to 0; a value of -50 gives trunc(63.75) = 63.
        curve->AddPoint(px, int(std::trunc(y * 127.5 + 127.5)));
    }
}

std::string ReadImportFile(const std::string& fileName) {
    auto file = MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file->Size();
    // Checked before the allocation, so an oversized file costs no memory.
    if (size > MaxImportFileSize) throw EReadError("The settings file " + fileName + " is too large.");
    std::string text(size_t(size), '\0');
    if (size > 0) file->ReadBuffer(text.data(), size);
    return text;
}

} // namespace zf
