/*
 * Turns stored metadata values into display text through a format text supplied by the caller. The
 * three formatters trim the value, hand back text that is not a number, and otherwise convert it
 * and pass the parts to Format; a failed conversion reaches the caller as an exception. Fraction
 * digits are cut out at the process-wide DecimalSeparator, so results depend on that setting. The
 * captions are separate globals that stay empty until InitializeValueCaptions fills them.
 */
#include "xmp/schema/value_formatting.h"

#include <cmath>

#include "framework/translation.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/format_settings.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

std::string ValueCaptionSec;
std::string ValueCaptionBulb;
std::string ValueCaptionUnknown;
std::string ValueCaptionFired;
std::string ValueCaptionNotFired;
bool ValueCaptionsReady = false;

namespace {

bool IsNumber(const std::string& text) { return IsValidNumberString(text, false); }

// Splits "n/d" into its trimmed sides; false without a "/".
bool SplitRational(const std::string& value, std::string& numerator, std::string& denominator) {
    // Only the first slash splits, so "1/2/3" gives "1" and "2/3", and the callers' number checks
    // decide about the rest.
    size_t slash = value.find('/');
    if (slash == std::string::npos) return false;
    numerator = Trim(value.substr(0, slash));
    denominator = Trim(value.substr(slash + 1));
    return true;
}

// The fraction of x in plain positional notation with the current decimal separator.
std::string FractionText(long double fraction) {
    if (fraction == 0) return "0";
    // Fifteen places round away binary noise: 2.3 - 2 comes out as "0.300000000000000" and is
    // trimmed to "0.3".
    std::string text = Format("%.15f", {static_cast<double>(fraction)});
    const char separator = DefaultFormatSettings().DecimalSeparator;
    if (text.find(separator) != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == separator) text.pop_back();
    }
    return text.empty() || text == "-" ? "0" : text;
}

} // namespace

std::string FormatRationalToDecimal(const std::string& value, const std::string& formatText, int precision) {
    const std::string trimmed = Trim(value);
    if (trimmed.empty()) return trimmed;
    std::string ns, ds;
    if (!SplitRational(trimmed, ns, ds)) {
        if (!IsNumber(trimmed)) return trimmed;
        return Format(formatText, {StrToInt64(trimmed), "0"});
    }
    if (!IsNumber(ns) || !IsNumber(ds)) return trimmed;
    const int64_t n = StrToInt64(ns);
    const int64_t d = StrToInt64(ds);
    if (d == 0) return Format(formatText, {n, "0"});
    // A precision below 1 would divide by zero; it counts as whole units.
    const int steps = std::max(precision, 1);
    long double x = static_cast<long double>(n) / static_cast<long double>(d);
    // Rounding comes before the split so that a carry reaches the integer part: 199/100 with
    // precision 10 is 19.9 tenths, becomes 20, and gives 2 and "0".
    x = std::nearbyint(x * steps) / steps;
    const int64_t integerPart = static_cast<int64_t>(std::trunc(x));
    std::string fractionText;
    // precision / 10 is an upper limit on the digits, because trailing zeros are already gone: 1/3
    // with precision 100 gives "33". Below 10 the fraction stays empty.
    if (precision / 10 != 0) {
        std::string f = FractionText(x - integerPart);
        size_t separator = f.find(DefaultFormatSettings().DecimalSeparator);
        fractionText = (separator == std::string::npos ? f : f.substr(separator + 1)).substr(0, precision / 10);
    }
    return Format(formatText, {integerPart, fractionText});
}

std::string FormatRationalNormalized(const std::string& value, const std::string& formatText, int,
                                     double tolerance) {
    const std::string trimmed = Trim(value);
    if (trimmed.empty()) return trimmed;
    std::string ns, ds;
    if (!SplitRational(trimmed, ns, ds)) {
        if (!IsNumber(trimmed)) return trimmed;
        return Format(formatText, {StrToInt64(trimmed), 1});
    }
    if (!IsNumber(ns) || !IsNumber(ds)) return trimmed;
    int32_t n = StrToInt(ns);
    int32_t d = StrToInt(ds);
    // Normalize changes n and d in place. A pair with a zero on either side is shown as stored.
    if (n != 0 && d != 0) Normalize(n, d, static_cast<float>(tolerance));
    return Format(formatText, {n, d});
}

std::string FormatNumberString(const std::string& value, const std::string& formatText) {
    const std::string trimmed = Trim(value);
    if (trimmed.empty() || !IsNumber(trimmed)) return trimmed;
    const double x = StrToFloat(trimmed);
    // The bound lies just under 2^63, about 9.223e18, so the truncated value fits 64 bits. Writing
    // the test as a negated "less than" rejects NaN as well.
    if (!(std::fabs(x) < 9.2e18)) throw EConvertError("'" + trimmed + "' is out of the range of whole numbers");
    return Format(formatText, {Trunc(x)});
}

void InitializeValueCaptions() {
    ValueCaptionSec = TranslateText("sec");
    ValueCaptionBulb = TranslateText("Bulb");
    ValueCaptionUnknown = TranslateText("Unknown");
    ValueCaptionFired = TranslateText("Fired");
    ValueCaptionNotFired = TranslateText("Not Fired");
    // Set last, so the flag is not raised if a translation throws. The flag is not consulted here,
    // so another call translates everything again.
    ValueCaptionsReady = true;
}

} // namespace zf
