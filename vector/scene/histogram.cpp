/*
 * Counts a bitmap's pixels by channel level and turns the counts into shares. Setting a bitmap, or
 * switching to a hue, saturation or luminosity mode, runs Calculate, which clears the tables,
 * fills them in one pass and then fires OnCalculated.
 */
#include "vector/scene/histogram.h"

#include <algorithm>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

namespace {
// The level of a fraction 0..1, cut toward zero.
int Level(float f) { return std::clamp(static_cast<int>(f * 255), 0, 255); }
} // namespace

ZF_PUBLISHED(TvxHistogram) {
    c.Property("Mode", &TvxHistogram::Mode, &TvxHistogram::SetMode);
    c.Property("OnCalculated", &TvxHistogram::OnCalculated, &TvxHistogram::SetOnCalculated);
}

TvxHistogram::TvxHistogram(TComponent* AOwner) : TvxObject(AOwner) {}

TvxBitmap* TvxHistogram::Bitmap() const {
    return FBitmap.Get();
}

void TvxHistogram::SetBitmap(TvxBitmap* Value) {
    FBitmap = Value;
    Calculate();
}

void TvxHistogram::SetMode(TvxHistogramMode Value) {
    if (FMode == Value) return;
    FMode = Value;
    if (CountsHSL()) Calculate();
}

void TvxHistogram::Clear() {
    FPixelCount = -1;
    FCounts = {};
    FShares = {};
}

void TvxHistogram::Calculate() {
    Clear();
    TvxBitmap* bitmap = Bitmap();
    // Leaves the cleared state in place, and OnCalculated does not fire.
    if (!bitmap || bitmap->IsEmpty()) return;
    // Widened before multiplying: 65536 by 32768 pixels would already overflow a 32-bit int.
    const int64_t n = int64_t(bitmap->Width()) * bitmap->Height();
    FPixelCount = n;
    const bool hsl = CountsHSL();
    const TvxColor* bits = bitmap->Bits();
    for (int64_t i = 0; i < n; ++i) {
        const TvxColor u = vxUnpremultyAlpha(bits[i]);
        FCounts[vxRedComponent(u)][hcRed] += 1;
        FCounts[vxGreenComponent(u)][hcGreen] += 1;
        FCounts[vxBlueComponent(u)][hcBlue] += 1;
        FCounts[vxAlphaComponent(u)][hcAlpha] += 1;
        if (!hsl) continue;
        float h, s, l;
        vxRGBtoHSL(u, h, s, l);
        // A fraction of 0.5 gives 127.5 and counts at level 127.
        FCounts[Level(h)][hcHue] += 1;
        FCounts[Level(s)][hcSaturation] += 1;
        FCounts[Level(l)][hcLuminosity] += 1;
    }
    const int channels = hsl ? 7 : 4;
    // One pixel of four at red level 255 gives a share of 0.25. In the other modes the last three
    // columns stay zero.
    for (int level = 0; level < 256; ++level)
        for (int ch = 0; ch < channels; ++ch) FShares[level][ch] = FCounts[level][ch] / double(n);
    DoCalculated();
}

void TvxHistogram::DoCalculated() {
    if (FOnCalculated) FOnCalculated(this);
}

} // namespace zf
