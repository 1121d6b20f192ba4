#include "vector/core/resampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"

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

// Saturating sums of the weighted channels, as 16-bit integer accumulators.
struct TAccumulator {
    int Acc[4] = {0, 0, 0, 0};
    void Add(TvxColor c, float f) {
        for (int k = 0; k < 4; ++k) {
            const int channel = (c >> (8 * k)) & 0xFF;
            Acc[k] = std::min(Acc[k] + int(std::nearbyint(channel * 255.0 * f)), 65535);
        }
    }
    TvxColor Color() const {
        TvxColor c = 0;
        for (int k = 0; k < 4; ++k) c |= TvxColor(std::clamp(Acc[k] / 255, 0, 255)) << (8 * k);
        return c;
    }
};

} // namespace

void TvxBaseInterpolation::Execute(int X, int Y, int W, int H) {
    if (W <= 0 || H <= 0 || !FSource || !FTarget || FSource->Width() == 0 || FSource->Height() == 0) return;
    const int sw = FSource->Width(), sh = FSource->Height();
    const TWeights cols = BuildWeights(*this, sw, W);
    const TWeights rows = BuildWeights(*this, sh, H);
    const int ys = rows.Support;
    std::vector<TvxColor> buffer(static_cast<size_t>(W) * ys);
    auto bufferRow = [&](int r) { return buffer.data() + static_cast<size_t>(r) * W; };
    int lastStart = 0;
    for (int dy = 0; dy < H; ++dy) {
        const int s = rows.Start[dy];
        int fresh = ys;
        if (dy > 0) {
            const int k = s - lastStart;
            if (k == 0) fresh = 0;
            else if (k > 0 && k < ys) {
                std::move(bufferRow(k), bufferRow(ys), bufferRow(0));
                fresh = k;
            }
        }
        lastStart = s;
        for (int r = ys - fresh; r < ys; ++r) {
            const int sy = std::min(s + r, sh - 1);
            TvxColor* out = bufferRow(r);
            for (int dx = 0; dx < W; ++dx) {
                TAccumulator acc;
                const float* f = cols.Of(dx);
                for (int j = 0; j < cols.Support; ++j)
                    acc.Add(FSource->Pixels(std::min(cols.Start[dx] + j, sw - 1), sy), f[j]);
                out[dx] = acc.Color();
            }
        }
        const float* f = rows.Of(dy);
        for (int dx = 0; dx < W; ++dx) {
            TAccumulator acc;
            for (int j = 0; j < ys; ++j) acc.Add(bufferRow(j)[dx], f[j]);
            FTarget->SetPixels(X + dx, Y + dy, acc.Color());
        }
    }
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
