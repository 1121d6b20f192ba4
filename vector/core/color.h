#pragma once
// Colour values: channels, premultiplication, blending, grey, HSL. Colours are $AARRGGBB and straight unless
// a routine says premultiplied. vxBlendColors and vxMergeColors need InitColorTables to have run.

#include <cstdint>

#include "vector/core/types.h"

namespace zf {

TvxColor vxColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
inline uint8_t vxRedComponent(TvxColor c) {
    return (c >> 16) & 0xFF;
}
inline uint8_t vxGreenComponent(TvxColor c) {
    return (c >> 8) & 0xFF;
}
inline uint8_t vxBlueComponent(TvxColor c) {
    return c & 0xFF;
}
inline uint8_t vxAlphaComponent(TvxColor c) {
    return c >> 24;
}
TvxColor vxAlphaColor(TvxColor c, uint8_t alpha);
TvxColor vxCorrectColor(TvxColor c);
TvxColor vxRGBtoBGR(TvxColor c);

// Windows colour values: red + green*256 + blue*65536.
uint32_t vxColorToVCL(TvxColor c);
TvxColor vxColorFromVCL(uint32_t v);

TvxColor vxPremultyAlpha(TvxColor c);
TvxColor vxUnpremultyAlpha(TvxColor c);
// The exact inverse of vxPremultyAlpha: each channel c of a pixel with alpha a becomes the smallest s with
// Trunc(s x a / 255) = c (clamped to 255), so premultiplying the result gives the pixel back; alpha 0 gives 0.
TvxColor vxStraightColor(TvxColor c);
TvxColor vxOpacity(TvxColor c, float opacity);
TvxColor vxColorInvert(TvxColor c);
TvxColor vxGrayColor(TvxColor c);
// f drawn over b with f's alpha; keeps b's alpha.
TvxColor vxBlendColors(TvxColor f, TvxColor b);
// The "over" composite of f on b, alpha included.
TvxColor vxMergeColors(TvxColor f, TvxColor b);
// Per channel, saturating.
TvxColor vxAppendColor(TvxColor c1, TvxColor c2);
TvxColor vxSubtractColor(TvxColor c1, TvxColor c2);

// h, s, l in [0, 1].
void vxRGBtoHSL(TvxColor c, float& h, float& s, float& l);
TvxColor vxHSLtoRGB(float h, float s, float l);
// Adds the deltas and limits each to [0, 1] (the hue is not wrapped); keeps c's alpha.
TvxColor vxChangeHSL(TvxColor c, float dh, float ds, float dl);

} // namespace zf
