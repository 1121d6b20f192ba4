// Blending one 4000 x 3000 bitmap onto another, beside memcpy of the same bytes. Bytes processed is the size
// of one bitmap per iteration for every case, so the rates compare directly.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "vector/core/bitmap.h"

namespace {

using namespace zf;

constexpr int Width = 4000;
constexpr int Height = 3000;
constexpr int64_t Bytes = int64_t(Width) * Height * 4;

// Premultiplied pixels of every alpha (transparent ones included), from a fixed pseudo-random sequence.
void FillNoise(TvxBitmap* bitmap, uint32_t seed) {
    uint32_t state = seed;
    TvxColor* bits = bitmap->Bits();
    for (int k = 0; k < Width * Height; ++k) {
        state = state * 1664525u + 1013904223u;
        const uint32_t a = state >> 24, r = ((state >> 16) & 0xFF) * a / 255, g = ((state >> 8) & 0xFF) * a / 255,
                       b = (state & 0xFF) * a / 255;
        bits[k] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

struct TPair {
    Owned<TvxBitmap> Dest = MakeOwned<TvxBitmap>(Width, Height);
    Owned<TvxBitmap> Source = MakeOwned<TvxBitmap>(Width, Height);
    TPair() {
        FillNoise(Dest.get(), 1);
        FillNoise(Source.get(), 2);
    }
};

TPair& Pair() {
    static TPair pair;
    return pair;
}

void BM_Memcpy(benchmark::State& state) {
    TPair& p = Pair();
    for (auto _ : state) {
        std::memcpy(p.Dest->Bits(), p.Source->Bits(), size_t(Bytes));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Bytes);
}

void BM_Blend(benchmark::State& state, TvxBlendMode mode, float opacity) {
    TPair& p = Pair();
    for (auto _ : state) {
        p.Dest->BlendBitmap(p.Source.get(), p.Source->BoundsRect(), p.Dest->BoundsRect(), opacity, mode);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Bytes);
}

// A rectangle one pixel in from every edge: the row-by-row path.
void BM_BlendRect(benchmark::State& state, TvxBlendMode mode, float opacity) {
    TPair& p = Pair();
    const TvxRect inner{1, 1, Width - 1, Height - 1};
    for (auto _ : state) {
        p.Dest->BlendBitmap(p.Source.get(), inner, inner, opacity, mode);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Bytes);
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blend, Normal, zf::vxBlendNormal, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blend, NormalHalf, zf::vxBlendNormal, 0.5f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blend, Multiply, zf::vxBlendMultiply, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blend, MultiplyHalf, zf::vxBlendMultiply, 0.5f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BlendRect, NormalRect, zf::vxBlendNormal, 1.0f)->Unit(benchmark::kMillisecond);
