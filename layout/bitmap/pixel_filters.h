#pragma once
// Small in-place filters on layout rasters: tinting, colour keying, alpha from a channel, recolouring, two
// cheap blurs, noise and a 3 x 3 convolution. Byte arithmetic, pixel by pixel.

#include <array>
#include <cstdint>

#include "layout/bitmap/color32.h"

namespace zf {

class TBitmap32;

struct TConvolutionKernel {
    std::array<int32_t, 9> Weights{}; // row-major, top-left first
    uint16_t Divisor = 1;             // never 0
    int32_t Bias = 0;
};
// The edge kernel of the text outline: -1 around an 8.
inline constexpr TConvolutionKernel EdgeKernel{{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 0};

// Every byte the average of itself and Color's.
void TintBitmap(TBitmap32* Bitmap, TColor32 Color);
// Dest sized like Source; Dest's alpha := Alpha wherever Source's colour is KeyColor's. Raises for a nil bitmap.
void AlphaFromKeyColor(TBitmap32* Source, TBitmap32* Dest, TColor32 KeyColor, uint8_t Alpha);
void AlphaFromBlue(TBitmap32* Bitmap, bool Invert);
// Dest sized like Source; Dest's alpha := Source's blue.
void CopyBlueToAlpha(TBitmap32* Dest, TBitmap32* Source);
// Visible pixels whose colour is not Other's take Color's colour with their own alpha; every other pixel
// becomes Other. Only Tolerance 0 is known; a larger one widens what counts as Other's colour per channel.
void RecolorBitmap(TBitmap32* Bitmap, TColor32 Color, TColor32 Other, int Tolerance);
// Each pixel towards the average of six samples at Radius, in place.
void SoftenBitmap(TBitmap32* Bitmap, uint8_t Opacity, int Radius);
// Each pixel the average of four corner samples at Radius, in place.
void QuickBlurBitmap(TBitmap32* Bitmap, int Radius);
void AddNoise(TBitmap32* Bitmap, int Amount, bool Mono);
// The kernel over every inner pixel's colour; the one-pixel border is kept. A divisor of 0 does nothing.
void ConvolveBitmap(const TConvolutionKernel& Kernel, TBitmap32* Bitmap, uint8_t Opacity);

} // namespace zf
