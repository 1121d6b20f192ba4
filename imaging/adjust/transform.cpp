/*
 * Gives pixel transforms their shared machinery and offers functions that pick a typical colour
 * from a bitmap. The table methods first turn float tables into byte levels, then walk the bitmap
 * in row bands: each premultiplied pixel is made straight, mapped and premultiplied again, with
 * progress reported per band and Changed and FinalProgress called once at the end. The colour
 * finders measure a copy shrunk to 480 pixels on the longer side, using histograms of the channels
 * or hues. The last functions do plain arithmetic on single colours.
 */
#include "imaging/adjust/transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/number_ranges.h"
#include "rtl/row_bands.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

ZF_PUBLISHED(TvxTransform) {
    c.Property("Name", &TvxTransform::Name, &TvxTransform::SetName).Kind(tkWString);
}

void TvxTransform::AfterConstruction() {
    TObject::AfterConstruction();
    FOnProgress = nullptr;
    FName.clear();
    // No percentage equals -1, so the first report differs from it and reaches the handler even at
    // 0 percent.
    FProgress = -1;
}

// Returns the new percentage for the caller to pass back as LastProgress, so the handler runs only
// on a change. Position 50 in 0..200 gives 25; an empty or reversed range gives 0. The subtraction
// is done in 64 bits so that extreme limits cannot overflow.
float TvxTransform::DoProgress(TObject* Sender, int Position, int Min, int Max, float LastProgress) {
    if (!FOnProgress) return 0;
    float percent = 0;
    if (int64_t(Max) - Min > 0)
        percent = float(ConstrainFloat(double((int64_t(Position) - Min) * 100) / double(int64_t(Max) - Min), 0, 100));
    if (percent != LastProgress) FOnProgress(Sender, percent);
    return percent;
}

void TvxTransform::Apply(TvxBitmap*) {
    FProgress = -1;
    FProgress = DoProgress(this, 0, 0, 100, FProgress);
}

// Works by copying first and then running the virtual Apply in place on the copy, so a descendant
// that overrides only Apply gets this form too. Both bitmaps must exist.
void TvxTransform::ApplyOnDest(TvxBitmap* Source, TvxBitmap* Dest) {
    Dest->Assign(Source);
    Apply(Dest);
}

int LUTLevel(float entry) {
    // Table entries may leave 0..1, as brightness or contrast formulas do; 1.2 becomes 306 and is
    // then limited to 255.
    return ClampByte(int(Round(double(entry) * 255)));
}

namespace {

std::array<uint8_t, 256> Levels(const TvxLUT& lut) {
    std::array<uint8_t, 256> levels;
    for (int i = 0; i < 256; ++i) levels[i] = uint8_t(LUTLevel(lut[i]));
    return levels;
}

inline TvxColor WithAlpha(TvxColor c, uint32_t alpha) {
    return (c & 0xFFFFFF) | (alpha << 24);
}

} // namespace

// Calls fn with the straight colour and stores its result premultiplied, so fn must return a
// straight colour complete with its alpha. Bitmap must not be null; ApplyChannelLUTs checks that
// before calling.
void TvxTransform::MapStraightColors(TvxBitmap* Bitmap, const std::function<TvxColor(TvxColor)>& fn) {
    const int width = Bitmap->Width(), height = Bitmap->Height();
    TvxColor* bits = Bitmap->Bits();
    ForEachRowBand(
        height, width,
        [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                // The row offset is computed in 64 bits, since y * width can exceed an int in a
                // very large bitmap.
                TvxColor* row = bits + int64_t(y) * width;
                for (int x = 0; x < width; ++x) row[x] = PremultiplyExact(fn(vxStraightColor(row[x])));
            }
        },
        [&](int lastRow) { RowProgress(lastRow + 1, height); });
    Bitmap->Changed();
    FinalProgress();
}

void TvxTransform::ApplyLUT(TvxBitmap* Dest, TvxBitmap* Source, const TvxLUT& LUT, float Saturation,
                            bool PreserveAlpha) {
    if (!Dest || !Source) return;
    Dest->SetSizeLike(Source);
    const std::array<uint8_t, 256> levels = Levels(LUT);
    // Saturation is a percentage change: 0 gives factor 1, 50 gives 1.5, and -100 gives 0, which
    // pulls the channels together into grey.
    const double factor = double(Saturation) / 100 + 1;
    // Each level's distance from the middle, stretched by the saturation: rounded once, not per pixel.
    std::array<int, 511> stretched;
    // Index d + 255 shifts the differences -255..255 to 0..510, and the lookup below must use the
    // same shift.
    for (int d = -255; d <= 255; ++d) stretched[size_t(d + 255)] = int(Round(d * factor));
    const int width = Source->Width(), height = Source->Height();
    const TvxColor* from = Source->Bits();
    TvxColor* to = Dest->Bits();
    ForEachRowBand(
        height, width,
        [&](int first, int last) {
            for (int64_t i = int64_t(first) * width; i < int64_t(last) * width; ++i) {
                TvxColor s = vxStraightColor(from[i]);
                int c[3] = {levels[vxRedComponent(s)], levels[vxGreenComponent(s)], levels[vxBlueComponent(s)]};
                if (Saturation != 0) {
                    int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
                    if (mx != mn) {
                        // With levels 200, 150 and 100 the middle is 150; at saturation 50 the
                        // distances 50, 0 and -50 become 75, 0 and -75, giving 225, 150 and 75.
                        int mid = (mx + mn) / 2;
                        for (int& v : c) v = ClampByte(mid + stretched[size_t(v - mid + 255)]);
                    }
                }
                // Without PreserveAlpha every pixel comes out opaque, including those that were
                // partly transparent.
                uint8_t alpha = PreserveAlpha ? vxAlphaComponent(s) : 255;
                to[i] = PremultiplyExact(vxColor(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), alpha));
            }
        },
        [&](int lastRow) { RowProgress(lastRow + 1, height); });
    Dest->Changed();
    FinalProgress();
}

// Alpha selects one of three modes: negative keeps each pixel's own alpha, 255 or more makes the
// result opaque, and 0..254 blends the adjusted colour into the old one without changing the
// pixel's alpha.
void TvxTransform::ApplyChannelLUTs(TvxBitmap* Bitmap, const TvxLUT& RedLUT, const TvxLUT& GreenLUT,
                                    const TvxLUT& BlueLUT, int Alpha) {
    if (!Bitmap) return;
    Alpha = std::min(Alpha, 255);
    const std::array<uint8_t, 256> r = Levels(RedLUT), g = Levels(GreenLUT), b = Levels(BlueLUT);
    MapStraightColors(Bitmap, [&](TvxColor s) {
        TvxColor c = vxColor(r[vxRedComponent(s)], g[vxGreenComponent(s)], b[vxBlueComponent(s)], 0);
        if (Alpha < 0) return WithAlpha(c, vxAlphaComponent(s));
        if (Alpha == 255) return WithAlpha(c, 255);
        // The adjusted colour over the old one at the opacity Alpha; the pixel keeps its own alpha.
        auto mix = [&](int shift) {
            int o = int((s >> shift) & 0xFF), n = int((c >> shift) & 0xFF);
            // Adding 127 with the sign of the difference rounds to nearest in both directions, as
            // integer division cuts towards zero. Going from 100 to 200 at Alpha 128 gives 100 +
            // 12927 / 255 = 150.
            return uint32_t(o + ((n - o) * Alpha + (n >= o ? 127 : -127)) / 255) << shift;
        };
        return (s & 0xFF000000) | mix(16) | mix(8) | mix(0);
    });
}

// --- colour finders ---

namespace {

constexpr int kFinderSide = 480;

// The bitmap itself, or a stretched copy whose longer side is 480.
class TFinderCopy {
public:
    explicit TFinderCopy(TvxBitmap* bitmap) : FBitmap(bitmap) {
        int w = bitmap->Width(), h = bitmap->Height();
        int longest = std::max(w, h);
        // Small bitmaps are measured directly without a copy, so Bitmap() may return the caller's
        // own object and must be used for reading only.
        if (longest <= kFinderSide) return;
        int shortSide = int(Trunc(double(std::min(w, h)) / longest * kFinderSide));
        FCopy = MakeOwned<TvxBitmap>();
        FCopy->Assign(bitmap);
        // The aspect ratio is kept: 1920 x 1080 becomes 480 x 270.
        FCopy->Resize(w >= h ? kFinderSide : shortSide, w >= h ? shortSide : kFinderSide, ifBox);
    }
    TvxBitmap* Bitmap() const { return FCopy ? FCopy.get() : FBitmap; }

private:
    TvxBitmap* FBitmap;
    Owned<TvxBitmap> FCopy;
};

struct TPlaneStats {
    int Low = 0, High = 0, Median = 0;
};

// Levels of the premultiplied pixels of one plane (shift 16 red, 8 green, 0 blue).
TPlaneStats PlaneStats(const TvxBitmap* bitmap, int shift) {
    std::array<int64_t, 256> counts{};
    const TvxColor* p = bitmap->Bits();
    int64_t n = int64_t(bitmap->Width()) * bitmap->Height();
    // Each call counts one plane over all pixels, so a finder that needs three planes makes three
    // passes over the copy.
    for (int64_t i = 0; i < n; ++i) ++counts[(p[i] >> shift) & 0xFF];
    TPlaneStats stats;
    while (stats.Low < 255 && counts[stats.Low] == 0) ++stats.Low;
    stats.High = 255;
    while (stats.High > 0 && counts[stats.High] == 0) --stats.High;
    int level = stats.Low;
    int64_t sum = 0;
    while (sum < n / 2 && level < 255) sum += counts[level++];
    stats.Median = level;
    return stats;
}

constexpr TvxColor kOpaqueBlack = 0xFF000000;

} // namespace

TvxColor FindAvgBitmapColor(TvxBitmap* Bitmap) {
    if (!Bitmap) return kOpaqueBlack;
    TFinderCopy copy(Bitmap);
    return vxColor(uint8_t(PlaneStats(copy.Bitmap(), 16).Median), uint8_t(PlaneStats(copy.Bitmap(), 8).Median),
                   uint8_t(PlaneStats(copy.Bitmap(), 0).Median));
}

TvxColor FindMaxBitmapColor(TvxBitmap* Bitmap) {
    if (!Bitmap) return kOpaqueBlack;
    TFinderCopy copy(Bitmap);
    // The three maxima are taken separately, so the result may be a colour that no pixel has: pure
    // red and pure green pixels together give yellow.
    return vxColor(uint8_t(PlaneStats(copy.Bitmap(), 16).High), uint8_t(PlaneStats(copy.Bitmap(), 8).High),
                   uint8_t(PlaneStats(copy.Bitmap(), 0).High));
}

TvxColor FindDominantBitmapTint(TvxBitmap* Bitmap) {
    if (!Bitmap) return kOpaqueBlack;
    TFinderCopy copy(Bitmap);
    const TvxBitmap* b = copy.Bitmap();
    int64_t sums[3] = {0, 0, 0};
    const TvxColor* p = b->Bits();
    int64_t n = int64_t(b->Width()) * b->Height();
    for (int64_t i = 0; i < n; ++i) {
        sums[0] += vxRedComponent(p[i]);
        sums[1] += vxGreenComponent(p[i]);
        sums[2] += vxBlueComponent(p[i]);
    }
    // Green and blue must beat both other sums outright, so any tie for the largest sum falls
    // through to red.
    if (sums[1] > sums[0] && sums[1] > sums[2]) return vxColor(0, uint8_t(PlaneStats(b, 8).Median), 0);
    if (sums[2] > sums[0] && sums[2] > sums[1]) return vxColor(0, 0, uint8_t(PlaneStats(b, 0).Median));
    return vxColor(uint8_t(PlaneStats(b, 16).Median), 0, 0);
}

TvxColor FindDominantBitmapColor(TvxBitmap* Bitmap) {
    if (!Bitmap) return kOpaqueBlack;
    TFinderCopy copy(Bitmap);
    const TvxBitmap* b = copy.Bitmap();
    const TvxColor* p = b->Bits();
    int64_t n = int64_t(b->Width()) * b->Height();
    std::array<int64_t, 256> hues{};
    for (int64_t i = 0; i < n; ++i) {
        float h, s, l;
        vxRGBtoHSL(p[i], h, s, l);
        ++hues[ClampByte(int(Trunc(double(h) * 255)))];
    }
    constexpr int buckets = 15;
    constexpr double w = 360.0 / buckets;
    // Fifteen buckets of 24 degrees are centred on 0, 24, 48 and so on. The first spans -12..12,
    // so hues above 348 are moved to -12 to land in it with the other reds.
    auto wrap = [&](double hue) { return hue > 360 - w / 2 ? -w / 2 : hue; };
    std::array<int64_t, buckets> weights{};
    for (int j = 0; j < 256; ++j) {
        double hue = wrap(j / 255.0 * 360);
        for (int i = 0; i < buckets; ++i)
            if (hue >= i * w - w / 2 && hue < i * w + w / 2) {
                weights[i] += hues[j];
                break;
            }
    }
    int best = -1;
    int64_t bestWeight = 0;
    for (int i = 0; i < buckets; ++i)
        if (weights[i] > bestWeight) {
            best = i;
            bestWeight = weights[i];
        }
    if (best < 0) return vxColor(0, 0, 0);
    double lo = best * w - w / 2, hi = best * w + w / 2;
    double sh = 0, ss = 0, sl = 0;
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i) {
        float h, s, l;
        vxRGBtoHSL(p[i], h, s, l);
        // The second pass uses the exact hue, while the histogram used hues cut to 256 steps, so a
        // pixel near a border can change buckets. The count check below therefore guards the
        // division.
        double hue = wrap(double(h) * 360);
        if (hue >= lo && hue < hi) {
            sh += h;
            ss += s;
            sl += l;
            ++count;
        }
    }
    if (count == 0) return vxColor(0, 0, 0);
    // The average is cut down to a whole step of 1/255: an average of 0.5 becomes 127 / 255.
    auto level = [&](double sum) { return ClampByte(int(Trunc(sum / count * 255))) / 255.0f; };
    return vxHSLtoRGB(level(sh), level(ss), level(sl));
}

TvxColor vxColorAdd(TvxColor Color1, TvxColor Color2) {
    auto add = [&](int shift) { return uint32_t(std::min<int>(((Color1 >> shift) & 0xFF) + ((Color2 >> shift) & 0xFF), 255)) << shift; };
    // Colour channels add up and stop at 255, but alpha is averaged: 255 and 0 give 127.
    uint32_t alpha = ((Color1 >> 24) + (Color2 >> 24)) / 2;
    return alpha << 24 | add(16) | add(8) | add(0);
}

TvxColor vxColorGray(TvxColor Color, TvxColorGrayType GrayType) {
    int r = vxRedComponent(Color), g = vxGreenComponent(Color), b = vxBlueComponent(Color);
    // For (200, 100, 60) the average is 120, the maximum 200 and the minimum 60, so the grey is 55
    // for gctMaximized, 80 for gctAverage, 140 for gctPartial and 120 for gctNone.
    int avg = (r + g + b) / 3, mx = std::max({r, g, b}), mn = std::min({r, g, b});
    int d;
    switch (GrayType) {
    case gctMaximized: d = 255 - mx; break;
    case gctAverage: d = mx - avg; break;
    case gctPartial: d = mx - mn; break;
    case gctNone: d = avg; break;
    default: d = 128; break;
    }
    return vxColor(uint8_t(d), uint8_t(d), uint8_t(d), vxAlphaComponent(Color));
}

TvxColor vxGrayFilterColor(TvxColor Color, TvxColorGrayType GrayType) {
    TvxColor inv = vxColorInvert(Color);
    if (GrayType == gctNone) return inv;
    // Adding the same grey to each channel lightens the inverted colour. If that is (200, 100,
    // 60), gctMaximized adds 55 and gives (255, 155, 115): the largest channel just reaches 255
    // and none is cut off.
    return vxColorAdd(inv, vxColorGray(inv, GrayType));
}

} // namespace zf
