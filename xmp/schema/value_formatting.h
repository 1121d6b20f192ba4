#pragma once
// Display texts of stored metadata values (rationals such as 10/2500, plain numbers) through a caller's
// format text, and the translated captions of value displays.

#include <string>

namespace zf {

extern std::string ValueCaptionSec;
extern std::string ValueCaptionBulb;
extern std::string ValueCaptionUnknown;
extern std::string ValueCaptionFired;
extern std::string ValueCaptionNotFired;
extern bool ValueCaptionsReady;

// "n/d" as a decimal brought to 1/precision: the format gets the integer part and the fraction digits
// (precision div 10 of them) as a text; "n/0" and a plain whole number give the fraction "0".
std::string FormatRationalToDecimal(const std::string& value, const std::string& formatText, int precision);
// "n/d" reduced by Normalize with tolerance; the format gets numerator and denominator ("n" gives n and 1).
std::string FormatRationalNormalized(const std::string& value, const std::string& formatText, int unused,
                                     double tolerance);
// A number truncated toward zero, given to the format as a whole number.
std::string FormatNumberString(const std::string& value, const std::string& formatText);
void InitializeValueCaptions();

} // namespace zf
