#pragma once
// The built-in speech balloon a new balloon takes, and the font family balloons write in.

#include <string>

#include "vector/core/types.h"

namespace zf {

// An oval balloon with its tail at the lower left, as path text (drawn here, in a 100 x 100 box).
extern const char* const kBuiltInBalloonPath;
// Its text padding (fractions of width and height: left, top, right, bottom), keeping the text off the tail.
inline constexpr TvxRect kBuiltInBalloonPadding{0, 0, 0.02f, 0.18f};

// The family the balloon's handwriting style asks for.
inline constexpr const char* kBalloonFamilyWanted = "Segoe Print";
// The installed family balloons write in: the wanted one when it is installed, else the free casual family
// Comic Neue when it is, else the family fontconfig gives for "cursive" (a sans family on most systems).
const std::string& BalloonFontFamily();
// The installed family new text layers write in: the one fontconfig gives in place of the kit's default
// family, so that the font box, which lists installed families, shows it.
const std::string& TextFontFamily();

} // namespace zf
