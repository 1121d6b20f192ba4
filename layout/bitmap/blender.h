#pragma once
// The 31 blend modes of the layout bitmap and the blender that combines a drawn pixel F into the pixel B
// underneath, in 8-bit integer arithmetic.

#include <cstdint>

#include "layout/bitmap/color32.h"
#include "rtl/enum_info.h"
#include "rtl/object.h"

namespace zf {

enum TcvBlendMode : uint8_t {
    bmNormal, bmAverage, bmMultiply, bmScreen, bmDarken, bmLighten, bmDifference, bmNegation, bmExclusion,
    bmOverlay, bmHardLight, bmSoftLightPS, bmSoftLight, bmColorDodge, bmColorBurn, bmInverseColorDodge,
    bmInverseColorBurn, bmSoftDodge, bmSoftBurn, bmReflect, bmGlow, bmFreeze, bmHeat, bmAdditive, bmSubtractive,
    bmInterpolation, bmStamp, bmXOR, bmMin, bmMax, bmModulate
};
ZF_ENUM_NAMES(TcvBlendMode, "bmNormal", "bmAverage", "bmMultiply", "bmScreen", "bmDarken", "bmLighten",
              "bmDifference", "bmNegation", "bmExclusion", "bmOverlay", "bmHardLight", "bmSoftLightPS",
              "bmSoftLight", "bmColorDodge", "bmColorBurn", "bmInverseColorDodge", "bmInverseColorBurn",
              "bmSoftDodge", "bmSoftBurn", "bmReflect", "bmGlow", "bmFreeze", "bmHeat", "bmAdditive",
              "bmSubtractive", "bmInterpolation", "bmStamp", "bmXOR", "bmMin", "bmMax", "bmModulate")
inline constexpr int BlendModeCount = bmModulate + 1;

// A channel's new value from the background channel b and the foreground channel f, clamped to 0..255.
using TcvChannelFunction = int (*)(int b, int f);

class TcvBitmapBlender : public TObject {
    ZF_CLASS(TcvBitmapBlender, TObject)
public:
    TcvBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TcvBlendMode Value);
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t Value) { FOpacity = Value; }

    // The per-channel function of the eight modes that go channel by channel with the opacity; nullptr for
    // every other mode.
    virtual TcvChannelFunction ChannelFunction(TcvBlendMode Mode) const;
    // F drawn into B with the master alpha M.
    virtual void Combine(TColor32 F, TColor32& B, uint8_t M) const;
    // Combine over a row of Count pixel pairs, the mode chosen once for the row.
    void CombineRow(const TColor32* F, TColor32* B, int Count, uint8_t M) const;

private:
    TcvBlendMode FBlendMode = bmNormal;
    uint8_t FOpacity = 255;
    TcvChannelFunction FChannelFunction = nullptr;
};

} // namespace zf
