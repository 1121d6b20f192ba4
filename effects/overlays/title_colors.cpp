/*
 * Splits, joins and mixes colours held with red in the low byte. Lightening and darkening are
 * blends with white or black, where AmountFor turns the percentage into the weight of the starting
 * colour.
 */
#include "effects/overlays/title_colors.h"

#include <algorithm>
#include <cmath>

#include "helpers/colors.h"

namespace zf {

void BreakColorUpIntoRGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
    R = uint8_t(Color & 0xFF);
    G = uint8_t((Color >> 8) & 0xFF);
    B = uint8_t((Color >> 16) & 0xFF);
}

TColor BuildColorFromRGB(uint16_t R, uint16_t G, uint16_t B) {
    const auto clamp = [](uint16_t v) { return TColor(std::min<uint16_t>(v, 255)); };
    return clamp(R) | (clamp(G) << 8) | (clamp(B) << 16);
}

TColor BlendColors(TColor A, TColor B, uint8_t Amount) {
    // The weights add up to 257/256, but with both products truncated two channels of 255 still
    // give 255.
    const double wa = (Amount + 1) / 256.0, wb = (256 - Amount) / 256.0;
    uint8_t a[3], b[3];
    BreakColorUpIntoRGB(A, a[0], a[1], a[2]);
    BreakColorUpIntoRGB(B, b[0], b[1], b[2]);
    uint16_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = uint16_t((int(std::trunc(a[i] * wa)) + int(std::trunc(b[i] * wb))) & 0xFF);
    return BuildColorFromRGB(c[0], c[1], c[2]);
}

namespace {
// Percent above 100 would wrap the byte; such a colour is taken as fully lightened (darkened).
uint8_t AmountFor(uint8_t percent) {
    // 50 percent gives 127.5, which rounds to the even 128 in the default rounding mode, as
    // Pascal's Round does.
    const double amount = std::nearbyint((1.0 - std::min<int>(percent, 100) / 100.0) * 255);
    return uint8_t(amount);
}
} // namespace

TColor LightenBy(TColor Color, uint8_t Percent) { return BlendColors(Color, 0xFFFFFF, AmountFor(Percent)); }

TColor DarkenBy(TColor Color, uint8_t Percent) { return BlendColors(Color, 0, AmountFor(Percent)); }

TColor ColorSchemeEntry(TColor color, int index) {
    TColorScheme scheme{};
    ColorThroughHSV(color, scheme);
    // An index out of range takes the nearest end entry.
    return scheme[size_t(std::clamp(index, 0, int(scheme.size()) - 1))];
}

TColor InvertedColor(TColor color) { return ColorInvert(color); }

} // namespace zf
