// The tonal operations of the kit bitmap: grey scales, saturation and lightness planes, two-level
// conversions, channel and hue filters, inversion. Most work on the straight colour and store it
// premultiplied again.
#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/vx_numbers.h"

namespace zf {

namespace {

// Replaces each stored pixel by f of that pixel alone, so working in place is fine. The rows are
// walked as one run without gaps, and the product is taken in 64 bits so that a large picture
// cannot overflow an int.
template <class F> void EachPixel(TvxBitmap& bmp, F f) {
    TvxColor* bits = bmp.Bits();
    const int64_t n = int64_t(bmp.Width()) * bmp.Height();
    for (int64_t i = 0; i < n; ++i) bits[i] = f(bits[i]);
}

// Takes the alpha byte over unchanged and puts g in as a straight value, so the callers still have
// to premultiply the result: Grey(0x80, 0x40FF0000) is 0x40808080.
TvxColor Grey(uint8_t g, TvxColor alphaFrom) {
    return (alphaFrom & 0xFF000000) | (TvxColor(g) << 16) | (TvxColor(g) << 8) | g;
}

// The HSL of the straight colour of a stored pixel.
void Hsl(TvxColor stored, float& h, float& s, float& l) { vxRGBtoHSL(vxUnpremultyAlpha(stored), h, s, l); }

// CIE L* of an RGB colour with gamma 2.2 and the D65 white.
float Lightness(TvxColor c) {
    auto lin = [](uint8_t v) { return std::pow(v / 255.0, 2.2); };
    const double y = 0.2126 * lin(vxRedComponent(c)) + 0.7152 * lin(vxGreenComponent(c)) + 0.0722 * lin(vxBlueComponent(c));
    // Near black the cube root gives way to a straight line, which brings y = 0 to f = 16/116 and
    // so to a lightness of exactly 0; y = 1 gives 100.
    const double f = y > 216.0 / 24389.0 ? std::cbrt(y) : (24389.0 / 27.0 * y + 16) / 116;
    return float(116 * f - 16);
}

} // namespace

void TvxBitmap::GrayScale(int AMode) {
    switch (AMode) {
        case 0: EachPixel(*this, [](TvxColor c) { return vxPremultyAlpha(vxGrayColor(vxUnpremultyAlpha(c))); }); break;
        case 1:
            EachPixel(*this, [](TvxColor c) {
                float h, s, l;
                vxRGBtoHSL(vxUnpremultyAlpha(c), h, s, l);
                // Truncates where LuminanceScale rounds: a lightness of 0.5 is 127 here and 128
                // there.
                return vxPremultyAlpha(Grey(uint8_t(Trunc(l * 255)), c));
            });
            break;
        case 2:
            EachPixel(*this, [](TvxColor c) {
                // L* runs from 0 to 100, hence the factor 2.55; the clamp catches float results
                // just outside the byte range.
                const int g = vxClampInteger(int(Trunc(Lightness(c) * 2.55f)), 0, 255);
                return vxPremultyAlpha(Grey(uint8_t(g), c));
            });
            break;
        default: break;
    }
}

void TvxBitmap::SaturationPlane() {
    EachPixel(*this, [](TvxColor c) {
        float h, s, l;
        Hsl(c, h, s, l);
        return vxPremultyAlpha(Grey(uint8_t(vxClampInteger(int(Round(s * 255)), 0, 255)), c));
    });
    Changed();
}

void TvxBitmap::Desaturate(float AAmount) {
    // 0 keeps the saturation as it is, 1 removes it; values outside are held to these ends.
    const float k = vxClampSingle(AAmount, 0, 1);
    EachPixel(*this, [k](TvxColor c) {
        float h, s, l;
        Hsl(c, h, s, l);
        return vxPremultyAlpha((vxHSLtoRGB(h, (1 - k) * s, l) & 0x00FFFFFF) | (c & 0xFF000000));
    });
    Changed();
}

void TvxBitmap::LuminanceScale() {
    EachPixel(*this, [](TvxColor c) {
        float h, s, l;
        Hsl(c, h, s, l);
        return vxPremultyAlpha(Grey(uint8_t(vxClampInteger(int(Round(l * 255)), 0, 255)), c));
    });
    Changed();
}

void TvxBitmap::MonoScale(float AThreshold, float ADark, float ALight) {
    const int t = vxClampInteger(int(Trunc(vxClampSingle(AThreshold, 0, 1) * 255)), 0, 255);
    const uint8_t dark = uint8_t(vxClampInteger(int(Trunc(ADark * 255)), 0, 255));
    const uint8_t light = uint8_t(vxClampInteger(int(Trunc(ALight * 255)), 0, 255));
    EachPixel(*this, [=](TvxColor c) {
        // One byte can stand for the grey level only because a grey has equal colour bytes.
        const int g = vxBlueComponent(vxGrayColor(vxUnpremultyAlpha(c)));
        // The comparison is strict: a threshold of 0.5 gives t = 127, so grey 127 turns dark and
        // 128 light. With a threshold of 1 no pixel can exceed t and all turn dark.
        return vxPremultyAlpha(Grey(g > t ? light : dark, c));
    });
    Changed();
}

void TvxBitmap::FilterColors(float ARed, float AGreen, float ABlue) {
    // Ordered from the lowest byte of a pixel up, so that f[k] belongs to the byte at shift 8 * k.
    const float f[3] = {ABlue, AGreen, ARed};
    EachPixel(*this, [&f](TvxColor stored) {
        const TvxColor c = vxUnpremultyAlpha(stored);
        TvxColor out = c & 0xFF000000;
        for (int k = 0; k < 3; ++k) {
            const float v = float((c >> (8 * k)) & 0xFF);
            // This comes to v * f[k]; factors above 1 brighten until the clamp: 100 at 1.5 gives
            // 150, 200 gives 255.
            out |= TvxColor(vxClampInteger(int(Round(v - v * (1 - f[k]))), 0, 255)) << (8 * k);
        }
        return vxPremultyAlpha(out);
    });
    Changed();
}

void TvxBitmap::FilterHue(float AFrom, float ATo) {
    auto norm = [](float a) {
        while (a > 360) a -= 360;
        while (a < 0) a += 360;
        return a;
    };
    const float from = norm(AFrom), to = norm(ATo);
    EachPixel(*this, [=](TvxColor c) {
        float h, s, l;
        Hsl(c, h, s, l);
        const float deg = h * 360;
        // A range whose start lies above its end runs through 0: -30 to 30 becomes 330 to 30,
        // which holds 350 and 10 but not 100.
        const bool inside = from <= to ? (from <= deg && deg <= to) : (deg > from || deg <= to);
        // Pixels in the range go back exactly as stored, without the rounding of a trip through
        // the straight colour.
        if (inside) return c;
        return vxPremultyAlpha((vxHSLtoRGB(h, 0, l) & 0x00FFFFFF) | (c & 0xFF000000));
    });
    Changed();
}

void TvxBitmap::InvertColors() {
    EachPixel(*this, [](TvxColor c) {
        const TvxColor u = vxUnpremultyAlpha(c);
        // Inverting must happen on the straight colour: half transparent black, 0x80000000,
        // becomes 0x80808080, while flipping the stored bytes would leave colour values above the
        // alpha.
        return vxPremultyAlpha((u & 0xFF000000) | (~u & 0x00FFFFFF));
    });
    Changed();
}

void TvxBitmap::ApplyThreshold(uint8_t ALevel) {
    EachPixel(*this, [ALevel](TvxColor c) {
        float h, s, l;
        vxRGBtoHSL(c, h, s, l);
        // The lightness is that of the stored, premultiplied colour, so a fully transparent pixel
        // counts as black. The result is opaque either way.
        return ALevel < l * 255 ? TvxColor(0xFFFFFFFF) : TvxColor(0xFF000000);
    });
}

} // namespace zf
