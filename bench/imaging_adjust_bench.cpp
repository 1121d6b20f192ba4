// Whole-picture adjustments on a 24-megapixel picture beside the vips tool doing the same operation on the
// same picture in the same run: brightness and contrast, a 3 x 3 sharpening convolution, the radius-2 blur
// that an unsharp mask is made of, the unsharp mask itself, and a Lanczos resize to 50 % (the kit's resize
// and the kernel resampler's stretch), each on one core and on all cores (VIPS_CONCURRENCY for vips).
//
// vips runs as a program reading and writing its own uncompressed format; each peer iteration also runs a
// plain copy of the picture and its time is taken off, so the peer's time is that of the operation.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/peer_ratio.h"
#include "imaging/adjust/convolution.h"
#include "rtl/row_bands.h"
#include "imaging/adjust/tone.h"
#include "imaging/geometry/resamplers.h"
#include "vector/core/bitmap.h"

namespace {

using namespace zf;
namespace fs = std::filesystem;

constexpr int kWidth = 6000, kHeight = 4000;

struct TPicture {
    TPicture() {
        Folder = fs::temp_directory_path() / ("zf-adjust-bench-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        Bitmap = MakeOwned<TvxBitmap>(kWidth, kHeight);
        std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
        size_t header = ppm.size();
        ppm.resize(header + size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t n = uint32_t(x * 73856093u ^ y * 19349663u);
                uint32_t r = x * 255 / kWidth, g = y * 255 / kHeight, b = (n >> 8) & 0xFF;
                Bitmap->SetPixels(x, y, 0xFF000000u | r << 16 | g << 8 | b);
                char* p = &ppm[header + (size_t(y) * kWidth + x) * 3];
                p[0] = char(r);
                p[1] = char(g);
                p[2] = char(b);
            }
        std::FILE* f = std::fopen((Folder / "in.ppm").c_str(), "wb");
        std::fwrite(ppm.data(), 1, ppm.size(), f);
        std::fclose(f);
        Vips("copy in.ppm in.v");
        // The sharpening kernel as a vips matrix: weights, then scale 25 and offset 0.
        f = std::fopen((Folder / "sharpen.mat").c_str(), "w");
        std::fputs("3 3 25 0\n-1 -2 -1\n-2 37 -2\n-1 -2 -1\n", f);
        std::fclose(f);
        // The unsharp mask of amount 1 as one matrix: 2 x the picture less the radius-2 stack blur, whose
        // kernel is the outer product of 1 2 3 2 1 over 81.
        f = std::fopen((Folder / "unsharp.mat").c_str(), "w");
        std::fputs("5 5 81 0\n", f);
        const int tent[5] = {1, 2, 3, 2, 1};
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x)
                std::fprintf(f, "%d ", (x == 2 && y == 2 ? 2 * 81 : 0) - tent[x] * tent[y]);
            std::fputs("\n", f);
        }
        std::fclose(f);
    }
    ~TPicture() { fs::remove_all(Folder); }

    // Seconds of one vips run.
    double Vips(const std::string& arguments, bool oneCore = false) const {
        std::string command = "cd '" + Folder.string() + "' && " + (oneCore ? "VIPS_CONCURRENCY=1 " : "") +
                              "/usr/bin/vips " + arguments + " >/dev/null 2>&1";
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    fs::path Folder;
    Owned<TvxBitmap> Bitmap;
};

TPicture& Picture() {
    static TPicture picture;
    return picture;
}

// Each row is a template on its core count: 1 for one core, 0 for all.
template <int N>
void Cores() {
    Picture(); // made before the timing starts
    SetAdjustThreadCount(N);
}

template <int N>
void BM_BrightnessContrast(benchmark::State& state) {
    Cores<N>();
    Owned<TvxBCGSTransform> t = MakeOwned<TvxBCGSTransform>();
    t->SetBrightness(10);
    t->SetContrast(20);
    for (auto _ : state) t->Apply(Picture().Bitmap.get());
    SetAdjustThreadCount(0);
}

template <int N>
void BM_VipsBrightnessContrast(benchmark::State& state) {
    Picture();
    const bool one = N == 1;
    for (auto _ : state) {
        // v' = 1.2 (v + 25.5 - 127.5) + 127.5
        double op = Picture().Vips("linear in.v out.v 1.2 5.1 --uchar", one);
        state.SetIterationTime(std::max(1e-4, op - Picture().Vips("copy in.v out.v", one)));
    }
}

template <int N>
void BM_Sharpen(benchmark::State& state) {
    Cores<N>();
    Owned<TvxSharpenTransform> t = MakeOwned<TvxSharpenTransform>();
    for (auto _ : state) t->Apply(Picture().Bitmap.get());
    SetAdjustThreadCount(0);
}

template <int N>
void BM_VipsSharpen(benchmark::State& state) {
    Picture();
    const bool one = N == 1;
    for (auto _ : state) {
        double op = Picture().Vips("conv in.v out.v sharpen.mat --precision integer", one);
        state.SetIterationTime(std::max(1e-4, op - Picture().Vips("copy in.v out.v", one)));
    }
}

template <int N>
void BM_LanczosHalf(benchmark::State& state) {
    Cores<N>();
    Owned<TvxBitmap> work = MakeOwned<TvxBitmap>();
    for (auto _ : state) {
        state.PauseTiming();
        work->Assign(Picture().Bitmap.get());
        state.ResumeTiming();
        work->Resize(kWidth / 2, kHeight / 2, ifLanczos3);
    }
    SetAdjustThreadCount(0);
}

template <int N>
void BM_VipsLanczosHalf(benchmark::State& state) {
    Picture();
    const bool one = N == 1;
    for (auto _ : state) {
        double op = Picture().Vips("resize in.v out.v 0.5 --kernel lanczos3", one);
        state.SetIterationTime(std::max(1e-4, op - Picture().Vips("copy in.v out.v", one)));
    }
}

template <int N>
void BM_Blur2(benchmark::State& state) {
    Cores<N>();
    Owned<TvxGaussianBlurTransform> t = MakeOwned<TvxGaussianBlurTransform>();
    t->SetFixedRadius(true);
    t->SetRadius(2);
    Owned<TvxBitmap> work = MakeOwned<TvxBitmap>();
    for (auto _ : state) {
        state.PauseTiming();
        work->Assign(Picture().Bitmap.get());
        state.ResumeTiming();
        t->Apply(work.get());
    }
    SetAdjustThreadCount(0);
}

// A Gaussian of sigma 1 reaches about as far as a stack blur of radius 2.
template <int N>
void BM_VipsBlur2(benchmark::State& state) {
    Picture();
    const bool one = N == 1;
    for (auto _ : state) {
        double op = Picture().Vips("gaussblur in.v out.v 1 --precision integer", one);
        state.SetIterationTime(std::max(1e-4, op - Picture().Vips("copy in.v out.v", one)));
    }
}

// Unsharp mask of radius 2 and amount 1: the picture plus (picture - blurred) per channel, held within the
// pixel's alpha as the pixels are premultiplied.
template <int N>
void BM_Unsharp2(benchmark::State& state) {
    Cores<N>();
    Owned<TvxGaussianBlurTransform> t = MakeOwned<TvxGaussianBlurTransform>();
    t->SetFixedRadius(true);
    t->SetRadius(2);
    TvxBitmap* source = Picture().Bitmap.get();
    // Both bitmaps are made (and their memory touched) before the timing, as an editor keeps its buffers.
    Owned<TvxBitmap> blurred = MakeOwned<TvxBitmap>(kWidth, kHeight), out = MakeOwned<TvxBitmap>(kWidth, kHeight);
    for (auto _ : state) {
        blurred->Assign(source);
        t->Apply(blurred.get());
        const TvxColor* o = source->Bits();
        const TvxColor* b = blurred->Bits();
        TvxColor* d = out->Bits();
        ForEachRowBand(kHeight, kWidth, [&](int first, int last) {
            for (size_t i = size_t(first) * kWidth; i < size_t(last) * kWidth; ++i) {
                const int alpha = int(o[i] >> 24);
                TvxColor c = o[i] & 0xFF000000u;
                for (int k = 0; k < 24; k += 8) {
                    const int v = int((o[i] >> k) & 0xFF), blur = int((b[i] >> k) & 0xFF);
                    c |= TvxColor(std::clamp(2 * v - blur, 0, alpha)) << k;
                }
                d[i] = c;
            }
        });
        benchmark::DoNotOptimize(d);
    }
    SetAdjustThreadCount(0);
}

// The same unsharp mask as one vips convolution: blurring, subtracting and scaling are linear, so
// 2 x picture - blur is a single 5 x 5 matrix, clamped to 0..255 on output like ours.
template <int N>
void BM_VipsUnsharp2(benchmark::State& state) {
    Picture();
    const bool one = N == 1;
    for (auto _ : state) {
        double op = Picture().Vips("conv in.v out.v unsharp.mat --precision integer", one);
        state.SetIterationTime(std::max(1e-4, op - Picture().Vips("copy in.v out.v", one)));
    }
}

template <int N>
void BM_KernelLanczosHalf(benchmark::State& state) {
    Cores<N>();
    Owned<TvxKernelResampler> r = MakeOwned<TvxKernelResampler>();
    r->SetKernelClassName("TvxLanczosKernel");
    Owned<TvxBitmap> half = MakeOwned<TvxBitmap>(kWidth / 2, kHeight / 2);
    TvxBitmap* source = Picture().Bitmap.get();
    for (auto _ : state)
        r->ResampleWithKernel(half.get(), half->BoundsRect(), half->BoundsRect(), source, source->BoundsRect(),
                              r->Kernel(), vxDrawOpaque, {});
    SetAdjustThreadCount(0);
}

#define ZF_BENCH_PAIR(Mine, Peer)                                                                              \
    BENCHMARK_TEMPLATE(Mine, 1)->Unit(benchmark::kMillisecond)->UseRealTime();                                  \
    BENCHMARK_TEMPLATE(Peer, 1)->Unit(benchmark::kMillisecond)->UseManualTime();                                \
    BENCHMARK_TEMPLATE(Mine, 0)->Unit(benchmark::kMillisecond)->UseRealTime();                                  \
    BENCHMARK_TEMPLATE(Peer, 0)->Unit(benchmark::kMillisecond)->UseManualTime();
ZF_BENCH_PAIR(BM_BrightnessContrast, BM_VipsBrightnessContrast)
ZF_BENCH_PAIR(BM_Sharpen, BM_VipsSharpen)
ZF_BENCH_PAIR(BM_Blur2, BM_VipsBlur2)
ZF_BENCH_PAIR(BM_Unsharp2, BM_VipsUnsharp2)
ZF_BENCH_PAIR(BM_LanczosHalf, BM_VipsLanczosHalf)
BENCHMARK_TEMPLATE(BM_KernelLanczosHalf, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_KernelLanczosHalf, 0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_BrightnessContrast<1>", "BM_VipsBrightnessContrast<1>", "brightness + contrast, one core"},
                                    {"BM_BrightnessContrast<0>", "BM_VipsBrightnessContrast<0>", "brightness + contrast, all cores"},
                                    {"BM_Sharpen<1>", "BM_VipsSharpen<1>", "3 x 3 sharpen, one core"},
                                    {"BM_Sharpen<0>", "BM_VipsSharpen<0>", "3 x 3 sharpen, all cores"},
                                    {"BM_Blur2<1>", "BM_VipsBlur2<1>", "blur radius 2 (unsharp mask's blur), one core"},
                                    {"BM_Blur2<0>", "BM_VipsBlur2<0>", "blur radius 2 (unsharp mask's blur), all cores"},
                                    {"BM_Unsharp2<1>", "BM_VipsUnsharp2<1>", "unsharp mask radius 2, one core"},
                                    {"BM_Unsharp2<0>", "BM_VipsUnsharp2<0>", "unsharp mask radius 2, all cores"},
                                    {"BM_LanczosHalf<1>", "BM_VipsLanczosHalf<1>", "Lanczos 3 to 50 %, one core"},
                                    {"BM_LanczosHalf<0>", "BM_VipsLanczosHalf<0>", "Lanczos 3 to 50 %, all cores"},
                                    {"BM_KernelLanczosHalf<1>", "BM_VipsLanczosHalf<1>", "kernel stretch Lanczos to 50 %, one core"},
                                    {"BM_KernelLanczosHalf<0>", "BM_VipsLanczosHalf<0>", "kernel stretch Lanczos to 50 %, all cores"}});
}
