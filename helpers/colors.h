#pragma once
// 32-bit colours of the component library (red in the low byte, then green, then blue; a negative value
// names a system colour): HTML colour texts, system colours, adding, inverting, greys, and a six-colour
// scheme derived from one colour through HSV.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zf {

using TColor = int32_t;
using TGraphicsColor = TColor;

// System colours: the high bit and the index of the system's colour table.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHotLight = clSystemColor | 26;

constexpr TColor RGBToColor(uint8_t r, uint8_t g, uint8_t b) {
    return r | (g << 8) | (b << 16);
}
constexpr uint8_t ColorToRed(TColor c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t ColorToGreen(TColor c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t ColorToBlue(TColor c) {
    return static_cast<uint8_t>(c >> 16);
}

// Hue in degrees (0 up to 360), saturation and value in percent.
struct THSV {
    double H = 0;
    double S = 0;
    double V = 0;
};
struct TRGBBytes {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const TRGBBytes&, const TRGBBytes&) = default;
};
using TColorScheme = std::array<TColor, 6>;

// A system colour resolved to the desktop's default palette (0 for an unknown index); others unchanged.
TColor ColorFromSysColor(TColor color);
// "#rrggbb" in lower case.
std::string ColorToHTMLColor(TColor color);
// "#" and six hexadecimal digits (either case); anything else gives 0.
TColor HTMLColorToColor(std::string_view text);
// Three channels from the runtime's random generator, seeded anew from the tick count at every call.
TColor RandomColor();
TColor ColorInvert(TColor color);
// Per channel, saturating; only a is resolved when it is a system colour.
TColor ColorAdd(TColor a, TColor b);
TColor ColorMinus(TColor a, TColor b);
uint8_t RGBToGray(uint8_t r, uint8_t g, uint8_t b);
TColor ColorToGray(TColor color);
// Whole numbers, ties to even.
THSV RGBToHSV(TColor color);
TRGBBytes HSVToRGB(const THSV& hsv);
// scheme[0] the colour, [1] lighter or darker, [2] and [3] a neighbouring or opposite hue, [4] and [5]
// greys of the opposite and of the same value.
void ColorThroughHSV(TColor color, TColorScheme& scheme);
double ClampPercent(double value, double max);

} // namespace zf
