/*
 * Converts between packed pixels and hue, saturation and lightness in whole numbers, so a round
 * trip may shift a channel slightly.
 */
#include "layout/bitmap/color32.h"

#include <algorithm>

namespace zf {

void RGBtoHSL(TColor32 RGB, uint8_t& H, uint8_t& S, uint8_t& L) {
    const int r = RedComponent(RGB), g = GreenComponent(RGB), b = BlueComponent(RGB);
    const int cmax = std::max({r, g, b});
    const int cmin = std::min({r, g, b});
    L = uint8_t((cmax + cmin) / 2);
    if (cmax == cmin) {
        H = 0;
        S = 0;
        return;
    }
    // Unequal extremes make both divisors below non-zero. Hue runs over 255 steps, with red at 0,
    // green at 85 and blue at 170.
    int d = (cmax - cmin) * 0xFF;
    S = uint8_t(L <= 0x7F ? d / (cmax + cmin) : d / (0xFF * 2 - cmax - cmin));
    d *= 6;
    int hl;
    if (r == cmax)
        hl = (g - b) * 0xFF * 0xFF / d;
    else if (g == cmax)
        hl = 0xFF * 2 / 6 + (b - r) * 0xFF * 0xFF / d;
    else
        hl = 0xFF * 4 / 6 + (r - g) * 0xFF * 0xFF / d;
    // Only the red branch can go negative: magenta gives -42, wrapped to 213.
    if (hl < 0) hl += 0xFF;
    H = uint8_t(hl);
}

TColor32 HSLtoRGB(int H, int S, int L, int A) {
    if (L == 0 || S == 0) return Color32(L, L, L, A);
    // v is the largest channel and m the smallest. H * 6 holds the sextant above its low byte,
    // which places the middle channel.
    const int v = L <= 0x7F ? (L * (256 + S)) >> 8 : L + S - Div255(L * S);
    if (v <= 0) return Color32(0, 0, 0, A);
    const int m = L * 2 - v;
    const int h = H * 6;
    const int vsf = ((v - m) * (h & 0xFF)) >> 8;
    const int m1 = m + vsf;
    const int m2 = v - vsf;
    switch (h >> 8) {
    case 0: return Color32(v, m1, m, A);
    case 1: return Color32(m2, v, m, A);
    case 2: return Color32(m, v, m1, A);
    case 3: return Color32(m, m2, v, A);
    case 4: return Color32(m1, m, v, A);
    case 5: return Color32(v, m, m2, A);
    default: return Color32(0, 0, 0, A);
    }
}

} // namespace zf
