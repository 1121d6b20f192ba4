/*
 * Resizes a raster in two passes, first along rows and then along columns. BuildContributions
 * works out for one axis which source pixels feed each destination pixel and with what integer
 * weights. ResampleTo applies the horizontal set to premultiplied rows, keeps the result in mid,
 * applies the vertical set to that and converts back to straight colours. StretchDraw resamples
 * into a temporary raster and lets DrawTo put it on the target. Both passes rely on the weights of
 * a pixel summing to WeightOne.
 */
#include "layout/bitmap/resample.h"

#include <algorithm>
#include <vector>

namespace zf {

// Must match the distance at which KernelWeight drops to zero: BuildContributions looks no further
// than this, so a smaller value would cut the kernel off.
double KernelWidth(TKernelType Kernel) {
    switch (Kernel) {
    case ktBox: return 0.5;
    case ktHermite: return 1;
    case ktCosine: return 1;
    case ktSpline: return 2;
    case ktLanczos: return 3;
    case ktMitchell: return 2;
    }
    return 1;
}

double KernelWeight(TKernelType Kernel, double x) {
    x = std::fabs(x);
    switch (Kernel) {
    case ktBox:
        return x <= 0.5 ? 1 : 0;
    case ktHermite:
        return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
    case ktCosine:
        return x < 1 ? (std::cos(x * M_PI) + 1) / 2 : 0;
    case ktSpline:
        // The two pieces meet at x = 1, where both give 1/6.
        if (x < 1) return (0.5 * x - 1) * x * x + 2.0 / 3;
        if (x < 2) {
            const double t = 2 - x;
            return t * t * t / 6;
        }
        return 0;
    case ktLanczos: {
        // The formula below would divide zero by zero here; its limit is 1.
        if (x < 1e-9) return 1;
        if (x >= 3) return 0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    }
    case ktMitchell: {
        constexpr double B = 1.0 / 3, C = 1.0 / 3;
        // At x = 0 this gives 8/9 and at x = 1 it gives 1/18, so a pixel and its two neighbours
        // sum to 1. Between 1 and 2 the weight can go negative, as with ktLanczos, which is why
        // PackClamped clamps.
        if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
        if (x < 2)
            return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
        return 0;
    }
    }
    return 0;
}

namespace {

// A full channel times a weight of one is 255 * 16384 = 4177920, which leaves ample room in 32
// bits for sums with negative weights.
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// The source pixels and fixed-point weights that make one destination pixel along one axis.
struct TContributions {
    // Counted in the source raster, not in the cut rectangle; ResampleTo subtracts sr.Left or
    // sr.Top again.
    std::vector<int> First;   // per destination pixel: the first source index
    std::vector<int> Count;   // per destination pixel: how many follow
    std::vector<int> Weights; // Count weights per destination pixel, MaxCount apart
    int MaxCount = 0;
};

// Both lengths must be above zero, which ResampleTo checks beforehand.
TContributions BuildContributions(int srcStart, int srcLen, int dstLen, const TResampler& r) {
    TContributions c;
    c.First.resize(size_t(dstLen));
    c.Count.resize(size_t(dstLen));
    const double scale = double(dstLen) / srcLen;
    const bool nearest = r.Type == rtNearest;
    TKernelType kernel = r.Kernel;
    if (r.Type == rtLinear) kernel = ktHermite; // replaced below by the triangle
    // Draft: an area average when shrinking, linear when enlarging.
    const bool draftBox = r.Type == rtDraft && scale < 1;
    const bool triangle = r.Type == rtLinear || (r.Type == rtDraft && scale >= 1);
    double width = nearest ? 0.5 : triangle ? 1 : draftBox ? 0.5 : KernelWidth(kernel);
    // Shrinking 100 pixels to 25 gives a stretch of 4, so a linear reach of 1 becomes 4 source
    // pixels. Without it, source pixels between the sampled points would be skipped.
    const double stretch = scale < 1 && !nearest ? 1 / scale : 1; // the kernel widens when shrinking
    width *= stretch;
    c.MaxCount = nearest ? 1 : int(std::ceil(width * 2)) + 2;
    c.Weights.assign(size_t(dstLen) * size_t(c.MaxCount), 0);
    std::vector<double> w(size_t(c.MaxCount));
    for (int i = 0; i < dstLen; ++i) {
        // Maps pixel centres to pixel centres: at double size, destination pixels 0 and 1 fall at
        // -0.25 and 0.25 in the source.
        const double center = (i + 0.5) / scale - 0.5;
        int* out = c.Weights.data() + size_t(i) * size_t(c.MaxCount);
        if (nearest) {
            c.First[size_t(i)] = srcStart + std::clamp(int(std::floor(center + 0.5)), 0, srcLen - 1);
            c.Count[size_t(i)] = 1;
            out[0] = WeightOne;
            continue;
        }
        // Takes the whole positions strictly within reach. With center 0.25 and width 1 these are
        // 0 and 1, weighted 0.75 and 0.25 by the triangle.
        int left = int(std::floor(center - width)) + 1;
        int right = int(std::ceil(center + width)) - 1;
        if (draftBox) {
            // Here a source pixel counts by how much of it the window covers. Shrinking 3 to 2,
            // the first window runs from -0.5 to 1, covering pixel 0 fully and pixel 1 by half.
            left = int(std::floor(center - width + 0.5));
            right = int(std::ceil(center + width - 0.5));
        }
        left = std::max(left, 0);
        right = std::min(right, srcLen - 1);
        // The window can miss every pixel centre: ktBox from 2 to 3 pixels puts the middle one at
        // 0.5 with left = 1 and right = 0. The nearest pixel is used then.
        if (right < left) right = left = std::clamp(int(std::floor(center + 0.5)), 0, srcLen - 1);
        int n = std::min(right - left + 1, c.MaxCount);
        double total = 0;
        for (int k = 0; k < n; ++k) {
            const double d = (left + k - center) / stretch;
            double v;
            if (triangle)
                v = std::max(0.0, 1 - std::fabs(d));
            else if (draftBox)
                v = std::max(0.0, std::min(left + k + 0.5, center + width) - std::max(left + k - 0.5, center - width));
            else
                v = KernelWeight(kernel, d);
            w[size_t(k)] = v;
            total += v;
        }
        // Nothing to divide by, so the nearest source pixel gets the full weight.
        if (total == 0) {
            n = 1;
            w[0] = total = 1;
            left = std::clamp(int(std::floor(center + 0.5)), 0, srcLen - 1);
        }
        // Fixed-point weights that sum to exactly one, the rounding put on the largest.
        int sum = 0, largest = 0;
        for (int k = 0; k < n; ++k) {
            out[k] = int(std::lround(w[size_t(k)] / total * WeightOne));
            sum += out[k];
            if (out[k] > out[largest]) largest = k;
        }
        // Three equal weights round to 5461 each, 16383 together; the missing 1 goes to the first
        // of them. An even area thus keeps its exact colour.
        out[largest] += WeightOne - sum;
        c.First[size_t(i)] = srcStart + left;
        c.Count[size_t(i)] = n;
    }
    return c;
}

// Four premultiplied channels as 32-bit integers, for the weighted sums.
struct TAccum {
    int32_t b = 0, g = 0, r = 0, a = 0;
};

inline uint32_t PackClamped(const TAccum& s) {
    // Adds half a unit before the shift to round, then clamps what negative weights push below 0
    // or above 255.
    auto ch = [](int32_t v) { return uint32_t(std::clamp((v + (WeightOne >> 1)) >> WeightBits, 0, 255)); };
    const uint32_t a = ch(s.a);
    // A premultiplied channel cannot exceed its alpha, so overshoot is cut to a before
    // Unpremultiply divides by it.
    auto cc = [&](int32_t v) { return std::min(ch(v), a); };
    return (a << 24) | (cc(s.r) << 16) | (cc(s.g) << 8) | cc(s.b);
}

inline uint32_t Premultiply(TColor32 c) {
    const int a = AlphaComponent(c);
    if (a == 255) return c;
    if (a == 0) return 0;
    return Color32(Div255(RedComponent(c) * a), Div255(GreenComponent(c) * a), Div255(BlueComponent(c) * a), a);
}

inline TColor32 Unpremultiply(uint32_t c) {
    const int a = int(c >> 24);
    if (a == 255) return c;
    if (a == 0) return 0;
    // Rounds to nearest: with a = 128, a stored 64 becomes (16320 + 64) / 128 = 128.
    auto u = [a](int v) { return std::min(255, (v * 255 + a / 2) / a); };
    return Color32(u(RedComponent(c)), u(GreenComponent(c)), u(BlueComponent(c)), a);
}

} // namespace

void ResampleTo(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, int Width, int Height,
                const TResampler& Resampler) {
    // Parts of SrcRect outside the source are dropped, and what is left is stretched over the full
    // Width x Height.
    const TRect sr{std::max(SrcRect.Left, 0), std::max(SrcRect.Top, 0), std::min(SrcRect.Right, Src.Width()),
                   std::min(SrcRect.Bottom, Src.Height())};
    const int sw = sr.Right - sr.Left, sh = sr.Bottom - sr.Top;
    if (Width <= 0 || Height <= 0 || sw <= 0 || sh <= 0) {
        Dst.SetSize(0, 0);
        return;
    }
    const TContributions cx = BuildContributions(sr.Left, sw, Width, Resampler);
    const TContributions cy = BuildContributions(sr.Top, sh, Height, Resampler);
    // Horizontal pass over the source rows that any destination row needs, premultiplied.
    std::vector<uint32_t> mid(static_cast<size_t>(Width) * size_t(sh));
    std::vector<uint32_t> row(static_cast<size_t>(sw));
    for (int y = 0; y < sh; ++y) {
        const TColor32* s = Src.ScanLine(sr.Top + y) + sr.Left;
        for (int x = 0; x < sw; ++x) row[size_t(x)] = Premultiply(s[x]);
        uint32_t* m = mid.data() + size_t(y) * size_t(Width);
        for (int i = 0; i < Width; ++i) {
            const int* w = cx.Weights.data() + size_t(i) * size_t(cx.MaxCount);
            const uint32_t* p = row.data() + (cx.First[size_t(i)] - sr.Left);
            TAccum acc;
            for (int k = 0, n = cx.Count[size_t(i)]; k < n; ++k) {
                const uint32_t c = p[k];
                acc.b += int32_t(c & 0xFF) * w[k];
                acc.g += int32_t((c >> 8) & 0xFF) * w[k];
                acc.r += int32_t((c >> 16) & 0xFF) * w[k];
                acc.a += int32_t(c >> 24) * w[k];
            }
            m[i] = PackClamped(acc);
        }
    }
    // Vertical pass, a destination row at a time.
    Dst.BeginUpdate();
    Dst.SetSize(Width, Height);
    std::vector<TAccum> acc(static_cast<size_t>(Width));
    for (int j = 0; j < Height; ++j) {
        std::fill(acc.begin(), acc.end(), TAccum{});
        const int* w = cy.Weights.data() + size_t(j) * size_t(cy.MaxCount);
        for (int k = 0, n = cy.Count[size_t(j)]; k < n; ++k) {
            // Adds up whole rows of mid, so memory is walked along rows instead of down columns.
            const uint32_t* m = mid.data() + size_t(cy.First[size_t(j)] - sr.Top + k) * size_t(Width);
            const int wk = w[k];
            for (int i = 0; i < Width; ++i) {
                const uint32_t c = m[i];
                acc[size_t(i)].b += int32_t(c & 0xFF) * wk;
                acc[size_t(i)].g += int32_t((c >> 8) & 0xFF) * wk;
                acc[size_t(i)].r += int32_t((c >> 16) & 0xFF) * wk;
                acc[size_t(i)].a += int32_t(c >> 24) * wk;
            }
        }
        TColor32* d = Dst.ScanLine(j);
        for (int i = 0; i < Width; ++i) d[i] = Unpremultiply(PackClamped(acc[size_t(i)]));
    }
    Dst.EndUpdate();
    Dst.Changed();
}

void StretchDraw(const TBitmap32& Src, TBitmap32* Dst, const TRect& DstRect, const TResampler& Resampler) {
    if (!Dst || Src.Empty()) return;
    const int w = DstRect.Right - DstRect.Left, h = DstRect.Bottom - DstRect.Top;
    if (w <= 0 || h <= 0) return;
    TBitmap32 tmp;
    // At equal size the source is drawn directly, whatever the resampler.
    if (w == Src.Width() && h == Src.Height()) {
        Src.DrawTo(Dst, DstRect.Left, DstRect.Top);
        return;
    }
    ResampleTo(Src, Src.BoundsRect(), tmp, w, h, Resampler);
    // The temporary raster must draw as Src would, so it takes over the drawing properties and,
    // separately, the pixel hook.
    Src.CopyPropertiesTo(&tmp);
    tmp.OnPixelCombine = Src.OnPixelCombine;
    tmp.DrawTo(Dst, DstRect.Left, DstRect.Top);
}

} // namespace zf
