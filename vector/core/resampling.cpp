#include "vector/core/resampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"
#include "rtl/row_bands.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxCustomInterpolation)
ZF_IMPLEMENT_CLASS(TvxBaseInterpolation)
ZF_IMPLEMENT_CLASS(TvxBoxInterpolation)
ZF_IMPLEMENT_CLASS(TvxBilineairInterpolation)
ZF_IMPLEMENT_CLASS(TvxHermiteInterpolation)
ZF_IMPLEMENT_CLASS(TvxBlackmanInterpolation)
ZF_IMPLEMENT_CLASS(TvxLanczosInterpolation)
ZF_IMPLEMENT_CLASS(TvxMitchelInterpolation)

void TvxCustomInterpolation::Prepare(TvxBitmap* ASource, TvxBitmap* ATarget) {
    FSource = ASource;
    FTarget = ATarget;
}

namespace {

// One axis: per target index the first source index and `support` weights.
struct TWeights {
    int Support = 1;
    std::vector<int> Start;
    std::vector<float> Weights; // Start.size() * Support

    const float* Of(int i) const { return &Weights[static_cast<size_t>(i) * Support]; }
};

TWeights BuildWeights(TvxBaseInterpolation& kernel, int n, int m) {
    TWeights w;
    auto entry = [&](int start) { w.Start.push_back(start); };
    if (m == n) {
        for (int i = 0; i < m; ++i) {
            entry(i);
            w.Weights.push_back(1.0f);
        }
    } else if (m < n) {
        w.Support = std::max(2, (n + m - 1) / m);
        const double factor = double(n) / m;
        for (int i = 0; i < m; ++i) {
            const double p = i * factor;
            const int start = int(std::floor(p));
            const double first = 1 - (p - start);
            entry(start);
            w.Weights.push_back(float(first / factor));
            for (int k = 0; k < w.Support - 2; ++k) w.Weights.push_back(float(1 / factor));
            w.Weights.push_back(float((factor - first - (w.Support - 2)) / factor));
        }
    } else if (n == 1) {
        for (int i = 0; i < m; ++i) {
            entry(0);
            w.Weights.push_back(1.0f);
        }
    } else {
        w.Support = 2;
        const double factor = double(n - 1) / m;
        for (int i = 0; i < m; ++i) {
            const double p = i * factor + factor / 2;
            const int start = int(std::floor(p));
            double first = 1 - (p - start);
            first = std::clamp(kernel.KernelValue(first / kernel.KernelRadius()), 0.0, 1.0);
            entry(start);
            w.Weights.push_back(float(first));
            w.Weights.push_back(float(1 - first));
        }
    }
    if (w.Weights.size() != static_cast<size_t>(m) * w.Support)
        throw Exception("TFPBase2Interpolation.Execute inconsistency");
    return w;
}

// One weight as an exact fraction: weight x 255 = Factor / 2^Shift (a float weight has 24 significant bits).
struct TTap {
    uint32_t Factor = 0;
    uint32_t Shift = 41;

    explicit TTap(float weight) {
        if (!(weight > 0)) return;
        int exponent = 0;
        const float mantissa = std::frexp(weight, &exponent);
        const uint32_t bits = uint32_t(std::ldexp(mantissa, 24));
        // Below 2^-41 every product rounds to 0: a longer shift changes nothing.
        const int shift = std::min(24 - exponent, 41);
        Factor = 255 * (bits >> (24 - exponent - shift));
        Shift = uint32_t(shift);
    }
    // channel x weight x 255 rounded to the nearest integer, ties to even (the default rounding).
    uint32_t Of(uint32_t channel) const {
        const uint64_t v = uint64_t(channel) * Factor;
        const uint64_t half = uint64_t(1) << (Shift - 1);
        return uint32_t((v + half - 1 + ((v >> Shift) & 1)) >> Shift);
    }
};

// The weights of one axis with every tap's source index clamped to the picture: the loops then need no
// bounds checks. While an axis has few distinct weights (a whole shrink factor has one) each weight's 256
// products are looked up: a load in place of a multiplication and its rounding.
struct TTaps {
    static constexpr size_t kMostTables = 1024;
    int Support = 1;
    std::vector<int> Index;  // per target index, Support source indexes
    std::vector<TTap> Factor; // per target index, Support factors
    std::vector<uint16_t> Products; // 256 per distinct weight, or none
    std::vector<uint32_t> TableOf;  // per tap, the offset of its weight's products

    TTaps(const TWeights& w, int sourceSize) : Support(w.Support) {
        std::vector<float> distinct;
        for (size_t i = 0; i < w.Start.size(); ++i)
            for (int j = 0; j < w.Support; ++j) {
                const size_t k = i * size_t(w.Support) + size_t(j);
                Index.push_back(std::min(w.Start[i] + j, sourceSize - 1));
                Factor.emplace_back(w.Weights[k]);
                if (distinct.size() <= kMostTables) {
                    auto found = std::find(distinct.begin(), distinct.end(), w.Weights[k]);
                    if (found == distinct.end()) found = distinct.insert(distinct.end(), w.Weights[k]);
                    TableOf.push_back(uint32_t(found - distinct.begin()) * 256);
                }
            }
        if (distinct.size() > kMostTables) {
            TableOf.clear();
            return;
        }
        Products.resize(distinct.size() * 256);
        for (size_t t = 0; t < distinct.size(); ++t) {
            const TTap tap(distinct[t]);
            for (uint32_t c = 0; c < 256; ++c) Products[t * 256 + c] = uint16_t(tap.Of(c));
        }
    }
    bool Tabled() const { return !TableOf.empty(); }
};

// Sums of the weighted channels in units of 1/255, each tap rounded, saturating at 16 bits (the taps are
// never negative, so the saturation can wait for the end).
struct TAccumulator {
    uint32_t Acc[4] = {0, 0, 0, 0};
    void Add(TvxColor c, const TTap& f) {
        for (int k = 0; k < 4; ++k) Acc[k] += f.Of((c >> (8 * k)) & 0xFF);
    }
    void Add(TvxColor c, const uint16_t* products) {
        for (int k = 0; k < 4; ++k) Acc[k] += products[(c >> (8 * k)) & 0xFF];
    }
    TvxColor Color() const {
        TvxColor c = 0;
        for (int k = 0; k < 4; ++k) c |= std::min<TvxColor>(std::min<uint32_t>(Acc[k], 65535) / 255, 255) << (8 * k);
        return c;
    }
};

// The pixel of taps first..first+support of an axis, from pixel(j) for each tap j.
template <class Pixel>
TvxColor Sample(const TTaps& taps, size_t first, Pixel pixel) {
    TAccumulator acc;
    if (taps.Tabled()) {
        const uint16_t* products = taps.Products.data();
        const uint32_t* table = &taps.TableOf[first];
        for (int j = 0; j < taps.Support; ++j) acc.Add(pixel(j), products + table[j]);
    } else {
        const TTap* factor = &taps.Factor[first];
        for (int j = 0; j < taps.Support; ++j) acc.Add(pixel(j), factor[j]);
    }
    return acc.Color();
}

// The horizontal pass of one source row.
void ResampleRow(const TvxColor* source, TvxColor* out, int w, const TTaps& cols) {
    const size_t support = size_t(cols.Support);
    for (int dx = 0; dx < w; ++dx) {
        const int* index = &cols.Index[size_t(dx) * support];
        out[dx] = Sample(cols, size_t(dx) * support, [&](int j) { return source[index[j]]; });
    }
}

} // namespace

void TvxBaseInterpolation::Execute(int X, int Y, int W, int H) {
    if (W <= 0 || H <= 0 || !FSource || !FTarget || FSource->Width() == 0 || FSource->Height() == 0) return;
    const int sw = FSource->Width(), sh = FSource->Height();
    const TWeights colWeights = BuildWeights(*this, sw, W);
    const TWeights rowWeights = BuildWeights(*this, sh, H);
    const TTaps cols(colWeights, sw), rows(rowWeights, sh);
    const int ys = rows.Support;
    // The part of the target rectangle inside the target.
    const int x0 = std::max(0, -X), x1 = std::min(W, FTarget->Width() - X);
    const int y0 = std::max(0, -Y), y1 = std::min(H, FTarget->Height() - Y);
    if (x0 >= x1 || y0 >= y1) return;
    const TvxColor* bits = FSource->Bits();
    // Each band of target rows keeps its own few horizontally resampled source rows; a band computes the
    // same rows from the same pixels on any thread.
    ForEachRowBand(y1 - y0, int64_t(W) * (ys + 1), [&](int first, int last) {
        std::vector<TvxColor> buffer(static_cast<size_t>(W) * ys);
        auto bufferRow = [&](int r) { return buffer.data() + static_cast<size_t>(r) * W; };
        int lastStart = 0;
        for (int dy = y0 + first; dy < y0 + last; ++dy) {
            const int s = rowWeights.Start[dy];
            int fresh = ys;
            if (dy > y0 + first) {
                const int k = s - lastStart;
                if (k == 0) fresh = 0;
                else if (k > 0 && k < ys) {
                    std::move(bufferRow(k), bufferRow(ys), bufferRow(0));
                    fresh = k;
                }
            }
            lastStart = s;
            for (int r = ys - fresh; r < ys; ++r) {
                const int sy = rows.Index[size_t(dy) * ys + r];
                ResampleRow(bits + int64_t(sy) * sw, bufferRow(r), W, cols);
            }
            TvxColor* out = FTarget->Scanline(Y + dy) + X;
            for (int dx = x0; dx < x1; ++dx)
                out[dx] = Sample(rows, size_t(dy) * ys, [&](int j) { return bufferRow(j)[dx]; });
        }
    });
}

// --- kernels ---

double TvxBoxInterpolation::KernelValue(double X) { return X >= -0.5 && X < 0.5 ? 1 : 0; }
double TvxBoxInterpolation::KernelRadius() { return 0.5; }

double TvxBilineairInterpolation::KernelValue(double X) { return X >= -1 && X < 1 ? 1 - std::abs(X) : 0; }
double TvxBilineairInterpolation::KernelRadius() { return 1; }

double TvxHermiteInterpolation::KernelValue(double X) {
    if (X < -1 || X >= 1) return 0;
    const double a = std::abs(X);
    return 2 * a * a * a - 3 * X * X + 1;
}
double TvxHermiteInterpolation::KernelRadius() { return 1; }

double TvxBlackmanInterpolation::KernelValue(double X) {
    const double pi = std::numbers::pi;
    return 0.42 + 0.5 * std::cos(pi * X) + 0.08 * std::cos(2 * pi * X);
}
double TvxBlackmanInterpolation::KernelRadius() { return 1; }

namespace {
double Sinc(double v) {
    if (v == 0) return 1;
    const double x = std::numbers::pi * v;
    return std::sin(x) / x;
}
} // namespace

double TvxLanczosInterpolation::KernelValue(double X) { return X >= -3 && X < 3 ? Sinc(X) * Sinc(X / 3) : 0; }
double TvxLanczosInterpolation::KernelRadius() { return 3; }

double TvxMitchelInterpolation::KernelValue(double X) {
    const double a = std::abs(X);
    if (a < 1) return 7.0 / 6.0 * a * a * a - 2 * X * X + 8.0 / 9.0;
    if (a < 2) return -7.0 / 18.0 * a * a * a + 2 * X * X - 10.0 / 3.0 * a + 16.0 / 9.0;
    return 0;
}
double TvxMitchelInterpolation::KernelRadius() { return 2; }

} // namespace zf
