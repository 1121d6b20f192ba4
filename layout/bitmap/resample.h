#pragma once
// Stretching a layout raster: the resamplers (nearest, draft, linear and the kernel resampler) and the six
// kernels. Colours are weighted premultiplied, so transparent pixels lend no colour to their neighbours.

#include <cmath>

#include "layout/bitmap/raster.h"

namespace zf {

enum TResamplerType { rtNearest, rtDraft, rtLinear, rtKernel };
enum TKernelType { ktBox, ktHermite, ktCosine, ktSpline, ktLanczos, ktMitchell };

struct TResampler {
    TResamplerType Type = rtNearest;
    TKernelType Kernel = ktBox;
};

// The kernel's weight at distance x (in source pixels of a 1:1 stretch) and its reach on either side.
double KernelWeight(TKernelType Kernel, double x);
double KernelWidth(TKernelType Kernel);

// Src's rectangle SrcRect resampled to a new raster of Width x Height (straight colours). Empty when any
// side is 0.
void ResampleTo(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, int Width, int Height,
                const TResampler& Resampler);
// Src's whole picture resampled into DstRect of Dst and drawn there with Src's draw mode (DrawTo).
void StretchDraw(const TBitmap32& Src, TBitmap32* Dst, const TRect& DstRect, const TResampler& Resampler);

} // namespace zf
