#pragma once
// Small colour routines on component-library colours ($00BBGGRR) that titles and scripts share: channels
// apart and together, mixing two colours, lightening and darkening by a percentage.

#include <cstdint>


namespace zf {

// Component-library colours, as helpers/colors.h has them; the alias is repeated here because that header
// cannot share a unit with the imaging transforms' own colour alias.
using TColor = int32_t;

void BreakColorUpIntoRGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
// Channels above 255 count as 255.
TColor BuildColorFromRGB(uint16_t R, uint16_t G, uint16_t B);
// Amount 255 gives A, 0 gives B; each channel weighs A by (Amount + 1) / 256 and B by (256 - Amount) / 256.
TColor BlendColors(TColor A, TColor B, uint8_t Amount);
// Percent 0 keeps the colour, 100 gives white (black).
TColor LightenBy(TColor Color, uint8_t Percent);
TColor DarkenBy(TColor Color, uint8_t Percent);
// Entry index (0..5) of the colour scheme the helpers derive from color through HSV.
TColor ColorSchemeEntry(TColor color, int index);
// The colour with every channel inverted.
TColor InvertedColor(TColor color);

} // namespace zf
