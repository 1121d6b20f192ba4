/*
 * Does arithmetic on packed 32-bit colours: premultiplying and undoing it, mixing, greying,
 * inverting and changing hue, saturation and lightness. Routines take a colour by value, split it
 * into channels, compute on each and pack the result again. Only the two mixing routines depend on
 * shared state, the byte tables behind vxMul and vxDiv.
 */
#include "vector/core/color.h"

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/color_tables.h"

namespace zf {

namespace {

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 0;

// Applies fn to red, green and blue of c, keeping alpha.
template <class F> TvxColor MapRGB(TvxColor c, F fn) {
    return vxColor(static_cast<uint8_t>(fn(vxRedComponent(c))), static_cast<uint8_t>(fn(vxGreenComponent(c))),
                   static_cast<uint8_t>(fn(vxBlueComponent(c))), vxAlphaComponent(c));
}

// The alpha/255 factor as a single. The products and quotients with it stay in single precision too (as
// the runtime computes single expressions): 3 / (3/255) must give 255, not 254.
float AlphaFactor(TvxColor c) {
    return static_cast<float>(vxAlphaComponent(c) / 255.0);
}

float Limit01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Level of one channel at position t on the colour circle: it climbs from p to q over the first
// sixth, stays at q up to one half, falls until two thirds and then rests at p. One correction by
// 1 is enough, because vxHSLtoRGB shifts h by at most a third.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

} // namespace

TvxColor vxColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (TvxColor(a) << 24) | (TvxColor(r) << kRedShift) | (TvxColor(g) << kGreenShift) |
           (TvxColor(b) << kBlueShift);
}

TvxColor vxAlphaColor(TvxColor c, uint8_t alpha) {
    return (c & 0x00FFFFFF) | (TvxColor(alpha) << 24);
}

TvxColor vxCorrectColor(TvxColor c) {
    return c;
}

TvxColor vxRGBtoBGR(TvxColor c) {
    return vxColor(vxBlueComponent(c), vxGreenComponent(c), vxRedComponent(c), vxAlphaComponent(c));
}

uint32_t vxColorToVCL(TvxColor c) {
    // Premultiplying first darkens a translucent colour as if it lay on black, since the result
    // has no room for alpha.
    TvxColor p = vxPremultyAlpha(c);
    return vxRedComponent(p) + vxGreenComponent(p) * 256u + vxBlueComponent(p) * 65536u;
}

TvxColor vxColorFromVCL(uint32_t v) {
    return vxColor(v & 255, (v >> 8) & 255, (v >> 16) & 255, 255);
}

TvxColor vxPremultyAlpha(TvxColor c) {
    uint8_t a = vxAlphaComponent(c);
    if (a == 0) return 0;
    if (a == 255) return c;
    float f = AlphaFactor(c);
    return MapRGB(c, [f](uint8_t v) { return static_cast<int>(std::trunc(v * f)); });
}

TvxColor vxUnpremultyAlpha(TvxColor c) {
    uint8_t a = vxAlphaComponent(c);
    if (a == 0) return 0;
    if (a == 255) return c;
    float f = AlphaFactor(c);
    // A channel above alpha gives a quotient beyond 255, of which the low byte is kept: 150 with
    // alpha 100 gives 382, stored as 126.
    return MapRGB(c, [f](uint8_t v) { return static_cast<int>(std::trunc(v / f)) & 0xFF; });
}

TvxColor vxStraightColor(TvxColor c) {
    const uint32_t a = c >> 24;
    if (a == 0) return 0;
    if (a == 255) return c;
    auto channel = [&](int shift) {
        const uint32_t v = (c >> shift) & 0xFF;
        // Division rounded up, where vxUnpremultyAlpha truncates: 100 at alpha 128 gives (25500 +
        // 127) / 128 = 200, which premultiplies back to 100, while the truncated 199 would come
        // back as 99.
        return std::min<uint32_t>(255, (v * 255 + a - 1) / a) << shift;
    };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

TvxColor vxOpacity(TvxColor c, float opacity) {
    if (opacity >= 1) return c;
    float o = std::max(opacity, 0.0f);
    return vxAlphaColor(c, static_cast<uint8_t>(std::trunc(o * vxAlphaComponent(c))));
}

TvxColor vxColorInvert(TvxColor c) {
    return MapRGB(c, [](uint8_t v) { return 255 - v; });
}

TvxColor vxGrayColor(TvxColor c) {
    int g = (299 * vxRedComponent(c) + 587 * vxGreenComponent(c) + 114 * vxBlueComponent(c)) / 1000;
    return vxColor(g, g, g, vxAlphaComponent(c));
}

TvxColor vxBlendColors(TvxColor f, TvxColor b) {
    uint8_t a = vxAlphaComponent(f);
    if (a == 0) return b;
    if (a == 255) return f;
    auto mix = [a](uint8_t fv, uint8_t bv) {
        return static_cast<uint8_t>(vxMul(a, fv) + vxMul(255 - a, bv));
    };
    return vxColor(mix(vxRedComponent(f), vxRedComponent(b)), mix(vxGreenComponent(f), vxGreenComponent(b)),
                   mix(vxBlueComponent(f), vxBlueComponent(b)), vxAlphaComponent(b));
}

TvxColor vxMergeColors(TvxColor f, TvxColor b) {
    uint8_t fa = vxAlphaComponent(f);
    uint8_t ba = vxAlphaComponent(b);
    if (fa == 255) return f;
    if (fa == 0) return b;
    if (ba == 0) return f;
    // The transparencies multiply: two colours of alpha 128 leave 127 * 127 / 255 = 63 uncovered,
    // so r is 192, and f's share w is 128 * 255 / 192 = 170. r is at least fa, which keeps w
    // within a byte, and the returns above keep r from being 0.
    uint8_t r = 255 - vxMul(255 - fa, 255 - ba);
    uint8_t w = vxDiv(r, fa);
    auto mix = [w](uint8_t fv, uint8_t bv) {
        return static_cast<uint8_t>(vxMul(w, fv) + vxMul(255 - w, bv));
    };
    return vxColor(mix(vxRedComponent(f), vxRedComponent(b)), mix(vxGreenComponent(f), vxGreenComponent(b)),
                   mix(vxBlueComponent(f), vxBlueComponent(b)), r);
}

TvxColor vxAppendColor(TvxColor c1, TvxColor c2) {
    TvxColor result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= TvxColor(std::min<int>(((c1 >> shift) & 255) + ((c2 >> shift) & 255), 255)) << shift;
    return result;
}

TvxColor vxSubtractColor(TvxColor c1, TvxColor c2) {
    TvxColor result = 0;
    // Alpha is subtracted as well, so two opaque colours give alpha 0.
    for (int shift = 0; shift < 32; shift += 8)
        result |= TvxColor(std::max<int>(int((c1 >> shift) & 255) - int((c2 >> shift) & 255), 0)) << shift;
    return result;
}

void vxRGBtoHSL(TvxColor c, float& h, float& s, float& l) {
    float r = vxRedComponent(c) / 255.0f;
    float g = vxGreenComponent(c) / 255.0f;
    float b = vxBlueComponent(c) / 255.0f;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    l = (max + min) / 2;
    if (max == min) {
        h = 0;
        s = 0;
        return;
    }
    float d = max - min;
    if (l > 0.5f)
        s = d / (2 - max - min);
    else if (l > 0)
        s = d / (max + min);
    else
        s = 0;
    float hue;
    if (r == max)
        hue = (g - b) / d + (g > b ? 6 : 0);
    else if (g == max)
        hue = (b - r) / d + 2;
    else
        hue = (r - g) / d + 4;
    // hue counts sixths of the circle. For (255, 128, 0) it is about 6.5 and Frac drops the whole
    // turn, leaving about 0.084; for (255, 0, 128) it is about -0.5, and adding 1 at the end gives
    // about 0.916.
    h = static_cast<float>(Frac(hue / 6.0f));
    if (h < 0) h += 1;
}

TvxColor vxHSLtoRGB(float h, float s, float l) {
    double r, g, b;
    if (s == 0) {
        r = g = b = l;
    } else {
        // p and q lie equally far below and above l, and s sets the distance. With h = 0, s = 1
        // and l = 0.5 they are 0 and 1; red gets q, the others p.
        double q = l < 0.5f ? l * (1.0 + s) : double(l) + s - double(l) * s;
        double p = 2.0 * l - q;
        r = HueToChannel(p, q, h + 1.0 / 3);
        g = HueToChannel(p, q, h);
        b = HueToChannel(p, q, h - 1.0 / 3);
    }
    auto byte = [](double x) { return static_cast<uint8_t>(Round(x * 255)); };
    return vxColor(byte(r), byte(g), byte(b), 255);
}

TvxColor vxChangeHSL(TvxColor c, float dh, float ds, float dl) {
    float h, s, l;
    vxRGBtoHSL(c, h, s, l);
    // vxHSLtoRGB returns an opaque colour, so c's alpha is put back. A grey comes with hue 0, so
    // raising only its saturation tints it red.
    return vxAlphaColor(vxHSLtoRGB(Limit01(h + dh), Limit01(s + ds), Limit01(l + dl)), vxAlphaComponent(c));
}

} // namespace zf
