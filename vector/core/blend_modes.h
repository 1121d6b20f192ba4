#pragma once
// The blend modes of the kit and their per-pixel formulas. Pixels are premultiplied $AARRGGBB words.

#include <cstdint>

#include "rtl/enum_info.h"
#include "rtl/set.h"
#include "vector/core/types.h"

namespace zf {

enum TvxBlendMode {
    vxBlendNone,
    vxBlendNormal,
    vxBlendAverage,
    vxBlendMultiply,
    vxBlendScreen,
    vxBlendOverlay,
    vxBlendColor,
    vxBlendSoftLight,
    vxBlendHardLight,
    vxBlendColorDodge,
    vxBlendInverseColorDodge,
    vxBlendLinearDodge,
    vxBlendColorBurn,
    vxBlendInverseColorBurn,
    vxBlendLinearBurn,
    vxBlendDivide,
    vxBlendAddition,
    vxBlendSubtract,
    vxBlendDifference,
    vxBlendDarken,
    vxBlendLighten,
    vxBlendExclusion,
    vxBlendClear,
    vxBlendDodgeHighlights,
    vxBlendDodgeMidTones,
    vxBlendDodgeShadows,
    vxBlendBurnHighlights,
    vxBlendBurnMidTones,
    vxBlendBurnShadows
};
ZF_ENUM_NAMES(TvxBlendMode, "vxBlendNone", "vxBlendNormal", "vxBlendAverage", "vxBlendMultiply", "vxBlendScreen",
              "vxBlendOverlay", "vxBlendColor", "vxBlendSoftLight", "vxBlendHardLight", "vxBlendColorDodge",
              "vxBlendInverseColorDodge", "vxBlendLinearDodge", "vxBlendColorBurn", "vxBlendInverseColorBurn",
              "vxBlendLinearBurn", "vxBlendDivide", "vxBlendAddition", "vxBlendSubtract", "vxBlendDifference",
              "vxBlendDarken", "vxBlendLighten", "vxBlendExclusion", "vxBlendClear", "vxBlendDodgeHighlights",
              "vxBlendDodgeMidTones", "vxBlendDodgeShadows", "vxBlendBurnHighlights", "vxBlendBurnMidTones",
              "vxBlendBurnShadows")

// Colour channels of a pixel, by index: 0 red, 1 green, 2 blue, 3 alpha.
enum TvxColorChannel { vxChannelRed, vxChannelGreen, vxChannelBlue, vxChannelAlpha };
ZF_ENUM_NAMES(TvxColorChannel, "vxChannelRed", "vxChannelGreen", "vxChannelBlue", "vxChannelAlpha")
using TvxColorChannels = Set<TvxColorChannel>;
inline constexpr TvxColorChannels vxAllChannels{vxChannelRed, vxChannelGreen, vxChannelBlue, vxChannelAlpha};

// The new destination pixel when ASource is blended onto ADest with AMode at AOpacity. A pixel is left as it
// is when either alpha is 0 or the mode is vxBlendNone (or out of range). The result keeps ADest's alpha
// (vxBlendClear lowers it) and is not premultiplied again.
TvxColor BlendColors(TvxBlendMode AMode, TvxColor ADest, TvxColor ASource, float AOpacity);

// BlendColors over count pixel pairs: dest[k] := BlendColors (mode, dest[k], source[k], opacity), keeping
// the bytes of the channels outside AChannels. One dispatch by mode per call, not per pixel.
void BlendLongwords(TvxBlendMode AMode, TvxColor* dest, const TvxColor* source, int count, float AOpacity,
                    TvxColorChannels AChannels = vxAllChannels);

} // namespace zf
