/*
 * Shifts, filters and stretches the colours of a bitmap in place. Colour balance, auto levels and
 * auto contrast work out one 256-entry table per channel and send the pixels' straight colours
 * through it, while the colour filter blends a second layer over the picture. The combined
 * adjustments do no pixel work themselves: auto colour correction picks a colour and hands it to
 * the colour filter, and auto fix runs three other transforms in turn on the same bitmap. Each
 * Apply calls the base step before its own work.
 */
#include "imaging/adjust/levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/translation.h"
#include "helpers/number_ranges.h"
#include "rtl/row_bands.h"
#include "imaging/adjust/tone.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

ZF_PUBLISHED(TvxColorBalanceTransform) {
    c.Property("ColorLevels", &TvxColorBalanceTransform::ColorLevels);
}
ZF_PUBLISHED(TvxColorFilterTransform) {
    using T = TvxColorFilterTransform;
    c.Property("Level", &T::Level, &T::SetLevel).Default(uint8_t(0));
    c.Property("FilterColor", &T::FilterColor, &T::SetFilterColor).Default(TvxColor(0xFF808080));
    c.Property("Mono", &T::Mono, &T::SetMono).Default(false);
    c.Property("PSMode", &T::PSMode, &T::SetPSMode).Default(false);
}
ZF_PUBLISHED(TvxAutoLevelsTransform) {
    c.Property("Level", &TvxAutoLevelsTransform::Level, &TvxAutoLevelsTransform::SetLevel).Default(0);
    c.Property("ColorLevels", &TvxAutoLevelsTransform::ColorLevels);
}
ZF_IMPLEMENT_CLASS(TvxAutoContrastTransform)
ZF_PUBLISHED(TvxAutoColorCorrectionTransform) {
    using T = TvxAutoColorCorrectionTransform;
    c.Property("Level", &T::Level, &T::SetLevel).Default(uint8_t(0));
    c.Property("FilterColor", &T::FilterColor, &T::SetFilterColor).Default(TvxColor(0));
    c.Property("GrayCorrectionType", &T::GrayCorrectionType, &T::SetGrayCorrectionType).Default(gctMaximized);
    c.Property("AutoFilterMethod", &T::AutoFilterMethod, &T::SetAutoFilterMethod).Default(afmAverageColor);
}
ZF_IMPLEMENT_CLASS(TvxAutoFixTransform)

// --- level lists ---

double LevelShift(double x, int32_t L) {
    if (L == 0) return x;
    // Multiplied before dividing, so 100 % reaches 255 exactly rather than 254.99...
    double v = L < 0 ? x + L * x / 100 : x + (255 - x) * L / 100;
    return ConstrainFloat(v, 0, 255);
}

// --- colour balance ---

void TvxColorBalanceTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Color Balance");
}

void TvxColorBalanceTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    const int32_t r = FColorLevels->LevelOf(alcRed), g = FColorLevels->LevelOf(alcGreen),
                  b = FColorLevels->LevelOf(alcBlue);
    // With all three levels at 0 the tables would map every value to itself, so the pixels are
    // left alone.
    if (!Bitmap || (r == 0 && g == 0 && b == 0)) return;
    std::array<uint8_t, 256> tr, tg, tb;
    for (int i = 0; i < 256; ++i) {
        tr[i] = uint8_t(Trunc(LevelShift(i, r)));
        tg[i] = uint8_t(Trunc(LevelShift(i, g)));
        tb[i] = uint8_t(Trunc(LevelShift(i, b)));
    }
    // Lookup uses straight colours, so a translucent pixel is shifted like an opaque one of the
    // same colour. Alpha passes through unchanged.
    MapStraightColors(Bitmap, [&](TvxColor s) {
        return vxColor(tr[vxRedComponent(s)], tg[vxGreenComponent(s)], tb[vxBlueComponent(s)], vxAlphaComponent(s));
    });
}

// --- colour filter ---

void TvxColorFilterTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Color Filter";
}

void TvxColorFilterTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || FLevel == 0) return;
    // Maps the level to a blend opacity of 0..1; level 60 gives about 0.24.
    const float strength = FLevel / 255.0f;
    Owned<TvxBitmap> layer = MakeOwned<TvxBitmap>();
    if (FPSMode) {
        layer->Assign(Bitmap);
        const int fr = vxRedComponent(FFilterColor), fg = vxGreenComponent(FFilterColor),
                  fb = vxBlueComponent(FFilterColor);
        const bool mono = FMono;
        TvxColor* p = layer->Bits();
        int64_t n = int64_t(layer->Width()) * layer->Height();
        for (int64_t i = 0; i < n; ++i) {
            TvxColor s = vxStraightColor(p[i]);
            // Each channel is multiplied by the filter's: 200 under a filter of 128 becomes 200 x
            // 128 / 255 = 100. The mono variant adds the three products instead of averaging them,
            // so the sum has to be capped at 255.
            int r = vxRedComponent(s) * fr / 255, g = vxGreenComponent(s) * fg / 255, b = vxBlueComponent(s) * fb / 255;
            if (mono) r = g = b = std::min(r + g + b, 255);
            // The products were formed on straight colours and the bitmap stores premultiplied
            // words, so the layer must be converted back before it is blended. It keeps the
            // picture's own alpha.
            p[i] = PremultiplyExact(vxColor(uint8_t(r), uint8_t(g), uint8_t(b), vxAlphaComponent(s)));
        }
        Bitmap->BlendBitmap(layer.get(), layer->BoundsRect(), Bitmap->BoundsRect(), strength, vxBlendNormal);
    } else {
        layer->SetSizeLike(Bitmap);
        // One flat colour fills the layer, and the overlay blend does the tinting. A middle grey
        // is nearly neutral in that mode, so only the filter's departure from grey shows.
        layer->Clear(FFilterColor);
        Bitmap->BlendBitmap(layer.get(), layer->BoundsRect(), Bitmap->BoundsRect(), strength, vxBlendOverlay);
    }
    Bitmap->Changed();
    FinalProgress();
}

// --- auto levels ---

namespace {

constexpr int kLevelsSide = 640;

// Histograms of intensity, red, green and blue of the premultiplied pixels, over a copy at most 640 long.
std::array<std::array<int64_t, 256>, 4> ChannelHistograms(TvxBitmap* bitmap, int64_t& count) {
    Owned<TvxBitmap> copy;
    TvxBitmap* measured = bitmap;
    int w = bitmap->Width(), h = bitmap->Height();
    // Larger pictures are measured on a reduced copy with the same proportions: 2000 x 1000
    // becomes 640 x 320. The picture itself is not resized.
    if (std::max(w, h) > kLevelsSide) {
        int longest = std::max(w, h);
        int shortSide = int(Trunc(double(std::min(w, h)) * kLevelsSide / longest));
        copy = MakeOwned<TvxBitmap>();
        copy->Assign(bitmap);
        copy->Resize(w >= h ? kLevelsSide : shortSide, w >= h ? shortSide : kLevelsSide, ifBox);
        measured = copy.get();
    }
    std::array<std::array<int64_t, 256>, 4> hist{};
    const TvxColor* p = measured->Bits();
    // The number of pixels measured, not of those in the picture. Percentile divides by it, so it
    // has to match the histograms' totals.
    count = int64_t(measured->Width()) * measured->Height();
    for (int64_t i = 0; i < count; ++i) {
        int r = vxRedComponent(p[i]), g = vxGreenComponent(p[i]), b = vxBlueComponent(p[i]);
        ++hist[0][(r + g + b) / 3];
        ++hist[1][r];
        ++hist[2][g];
        ++hist[3][b];
    }
    return hist;
}

// Returns the lowest level at which the running share reaches p percent. With 1000 pixels, 6 at
// level 0 and 10 at level 1, p = 1 gives level 1, as 0.6 % falls short and 1.6 % does not. The
// search stops at 254, which is also the answer for a count of 0.
int Percentile(const std::array<int64_t, 256>& hist, int64_t count, double p) {
    int64_t sum = 0;
    int level = 0;
    for (;; ++level) {
        sum += hist[level];
        if (count > 0 && double(sum) / double(count) >= p / 100) break;
        if (level > 253) break;
    }
    return std::min(level, 254);
}

} // namespace

void TvxAutoLevelsTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Auto Levels";
}

void TvxAutoLevelsTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    int64_t count = 0;
    auto hist = ChannelHistograms(Bitmap, count);
    for (int c = 0; c < 4; ++c) {
        // Index 0 holds the intensity and 1 to 3 hold red, green and blue, as in the histograms.
        FBlack[c] = Percentile(hist[c], count, FLowPercentile);
        int white = Percentile(hist[c], count, FHighPercentile);
        int range = white - FBlack[c];
        // FStretch sets how much of the unused range is filled: a range of 155 with 0.5 grows by
        // 50 to 205, a gain of about 1.32. A flat channel has range 0 and keeps gain 1, which
        // avoids the division.
        FGain[c] = range == 0 ? 1.0 : (range + Round((255 - range) * FStretch)) / double(range);
    }
    FProgress = -1;
    FProgress = DoProgress(this, 0, 0, 100, FProgress);
    const TAutoLevelColor colours[3] = {alcRed, alcGreen, alcBlue};
    std::array<std::array<uint8_t, 256>, 3> tables;
    for (int c = 0; c < 3; ++c) {
        double target = LevelShift(FGain[0] * 255, FColorLevels->LevelOf(colours[c], FLevel));
        // Each channel's black point and gain are averaged with those of the intensity, which
        // tempers colour shifts. Blacks of 20 and 10 give 15; gains of 1.2 and 1.4, with no level
        // shift, give 1.3; a value of 115 then becomes (115 - 15) x 1.3 = 130.
        double black = (FBlack[0] + FBlack[c + 1]) / 2.0, gain = (FGain[c + 1] + target / 255) / 2;
        for (int i = 0; i < 256; ++i) tables[c][i] = uint8_t(ClampByte(int(Round((i - black) * gain))));
    }
    MapStraightColors(Bitmap, [&](TvxColor s) {
        return vxColor(tables[0][vxRedComponent(s)], tables[1][vxGreenComponent(s)], tables[2][vxBlueComponent(s)],
                       vxAlphaComponent(s));
    });
}

// --- auto contrast ---

void TvxAutoContrastTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Auto Contrast";
}

void TvxAutoContrastTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    // The limits start reversed, so the first pixel sets both of them.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    const TvxColor* p = Bitmap->Bits();
    int64_t n = int64_t(Bitmap->Width()) * Bitmap->Height();
    for (int64_t i = 0; i < n; ++i) {
        TvxColor s = vxStraightColor(p[i]);
        const int v[3] = {vxRedComponent(s), vxGreenComponent(s), vxBlueComponent(s)};
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], v[c]);
            hi[c] = std::max(hi[c], v[c]);
        }
    }
    std::array<std::array<uint8_t, 256>, 3> tables;
    // Each channel is stretched on its own: with limits 50 and 200, a value of 125 becomes 75 x
    // 255 / 150 = 127. Zero stays zero, and a channel with a single other value goes to 255. That
    // test precedes the division, which would otherwise be by zero.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            tables[c][i] = uint8_t(i == 0 ? 0 : lo[c] == hi[c] ? 255 : ClampByte((i - lo[c]) * 255 / (hi[c] - lo[c])));
    MapStraightColors(Bitmap, [&](TvxColor s) {
        return vxColor(tables[0][vxRedComponent(s)], tables[1][vxGreenComponent(s)], tables[2][vxBlueComponent(s)],
                       vxAlphaComponent(s));
    });
}

// --- auto colour correction and auto fix ---

void TvxAutoColorCorrectionTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Auto Color Correction";
}

void TvxAutoColorCorrectionTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || FLevel == 0) return;
    TvxColor colour = FFilterColor;
    // A filter colour of 0 means the colour is taken from the picture. Opaque black has its alpha
    // bits set, so it is a different value and is used as given.
    if (colour == 0)
        colour = FAutoFilterMethod == afmAverageColor ? FindAvgBitmapColor(Bitmap) : FindDominantBitmapColor(Bitmap);
    Owned<TvxColorFilterTransform> filter = MakeOwned<TvxColorFilterTransform>();
    PassProgress(filter.get());
    filter->SetLevel(FLevel);
    // Without a grey correction type the colour goes to the filter as it is; otherwise the filter
    // gets the colour that vxGrayFilterColor derives from it.
    filter->SetFilterColor(FGrayCorrectionType == gctNone ? colour : vxGrayFilterColor(colour, FGrayCorrectionType));
    filter->Apply(Bitmap);
}

void TvxAutoFixTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Auto Fix");
}

void TvxAutoFixTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // The order of the three steps affects the result, because each measures what the previous one
    // left: the correction colour comes from the lightened picture, and the histograms come from
    // the corrected one.
    Owned<TvxLightenTransform> lighten = MakeOwned<TvxLightenTransform>();
    lighten->SetPercent(1);
    lighten->Apply(Bitmap);
    Owned<TvxAutoColorCorrectionTransform> colour = MakeOwned<TvxAutoColorCorrectionTransform>();
    colour->SetLevel(60);
    colour->Apply(Bitmap);
    Owned<TvxAutoLevelsTransform> levels = MakeOwned<TvxAutoLevelsTransform>();
    levels->SetLevel(-10);
    levels->Apply(Bitmap);
    FinalProgress();
}

} // namespace zf
