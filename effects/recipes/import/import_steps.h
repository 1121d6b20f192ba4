#pragma once
// What the importers of other raw converters' settings share: numbers as those files store them, the steps
// they append to a recipe, and the hue-mixer points their black-and-white mixers become.

#include <cstdint>
#include <functional>
#include <string>

#include "vector/core/types.h"

namespace zf {

class TEffectObject;
class TMacroParam;
class TRecipe;
class TToneCurve;
class Variant;

// Settings files of other programs larger than this are refused before they are read.
inline constexpr int64_t MaxImportFileSize = 16 * 1024 * 1024;

// A stored value as a number: numeric variants directly, text with an optional leading "+" parsed with "."
// as decimal separator whatever the locale. Other text raises EConvertError.
double ImportFloatValue(const Variant& value);
// The same, for a value that must be a whole number in text (a fraction in text raises EConvertError).
int32_t ImportIntValue(const Variant& value);
float CRSFloatValue(TMacroParam* param);
int32_t CRSIntValue(TMacroParam* param);

// A crop's sides as fractions of the picture, as another program stored them, cut into 0..1 (a side that is no
// number is the picture's own): a crop of 1e6 would ask for a bitmap a million times the picture.
TvxRect ClampCropFractions(double left, double top, double right, double bottom);

// A level or curve height cut into 0..255.
inline int ClampLevel(double v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }

// A new step of the kind, filled by fill, appended to recipe in its element form.
void AppendStep(TRecipe* recipe, int kind, const std::function<void(TEffectObject* step)>& fill);

// Adds the points of one colour band of a hue mixer to curve: a bump of height value (-100..100) centred
// on color's hue, widthBefore and widthAfter wide (hues 0..1, wrapping at red). The first point of an X wins.
void AddHueMixerPoints(TvxColor color, TToneCurve* curve, double value, double widthBefore, double widthAfter);

// An outside settings file's text, refused (EReadError) above MaxImportFileSize.
std::string ReadImportFile(const std::string& fileName);

} // namespace zf
