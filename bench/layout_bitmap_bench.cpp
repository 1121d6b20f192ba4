// The layout bitmap on a 24-megapixel picture beside its peers in the same run: the normal and multiply
// blends beside pixman's OVER and MULTIPLY composites of the same pictures (premultiplied, as pixman holds
// them), and the Lanczos resize to 1920 pixels and a radius-10 blur beside ImageMagick's
// "convert -filter Lanczos -resize" and "-gaussian-blur 10x6" (sigma 6 spreads as far as a box of radius 10).
//
// convert runs as a program on an uncompressed PPM; each of its iterations also runs a plain conversion of the
// picture and takes its time off, so the peer's time is that of the operation.

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/peer_ratio.h"
#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/transforms.h"

namespace {

using namespace zf;
namespace fs = std::filesystem;

constexpr int kWidth = 6000, kHeight = 4000;

// Scales each colour channel by alpha and keeps alpha itself: red 255 at alpha 128 gives 255 * 128
// / 255 = 128. With alpha 0 the whole word becomes 0.
uint32_t PremultipliedWord(TColor32 c) {
    const int a = AlphaComponent(c);
    return Color32(Div255(RedComponent(c) * a), Div255(GreenComponent(c) * a), Div255(BlueComponent(c) * a), a);
}

// Holds the inputs that all cases share: each picture as a bitmap and as premultiplied words, plus
// a PPM file on disk for convert. Cases must leave these unchanged or put them back, since the
// same object serves every later case.
struct TPictures {
    TPictures() {
        // The process id in the name keeps two runs at the same time from sharing a folder, which
        // the destructor of either would delete.
        Folder = fs::temp_directory_path() / ("zf-layout-bench-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        Top = MakeOwned<TcvBitmap32>();
        Bottom = MakeOwned<TcvBitmap32>();
        Top->SetSize(kWidth, kHeight);
        Bottom->SetSize(kWidth, kHeight);
        TopPremultiplied.resize(size_t(kWidth) * kHeight);
        BottomPremultiplied.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Unsigned multiplication wraps, so this is a cheap repeatable hash of the
                // position. For x = 1, y = 0 it gives 73856093, whose bits 8 to 15 are 244 (the b
                // value) and bits 16 to 23 are 102 (the top picture's alpha).
                const uint32_t n = uint32_t(x * 73856093u ^ y * 19349663u);
                const int r = x * 255 / kWidth, g = y * 255 / kHeight, b = int((n >> 8) & 0xFF);
                const size_t i = size_t(y) * kWidth + x;
                // The same three values go into different channels in the two pictures, so a blend
                // rarely meets equal colours. The top alpha varies from pixel to pixel, while the
                // bottom stays opaque.
                Top->Bits()[i] = Color32(b, r, g, int((n >> 16) & 0xFF));
                Bottom->Bits()[i] = Color32(r, g, b, 255);
            }
        std::transform(Top->Bits(), Top->Bits() + TopPremultiplied.size(), TopPremultiplied.begin(), PremultipliedWord);
        std::transform(Bottom->Bits(), Bottom->Bits() + BottomPremultiplied.size(), BottomPremultiplied.begin(),
                       PremultipliedWord);
        // The opaque bottom picture is convert's input.
        std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
        // Three bytes for each of 24,000,000 pixels make 72 MB; reserving them at once avoids
        // repeated regrowth while appending.
        ppm.reserve(ppm.size() + BottomPremultiplied.size() * 3);
        // PPM has no alpha channel. Dropping it loses nothing here, because alpha is 255
        // throughout the bottom picture and premultiplying leaves its colours as they were.
        for (TColor32 c : BottomPremultiplied) {
            ppm += char(RedComponent(c));
            ppm += char(GreenComponent(c));
            ppm += char(BlueComponent(c));
        }
        std::FILE* f = std::fopen((Folder / "in.ppm").c_str(), "wb");
        std::fwrite(ppm.data(), 1, ppm.size(), f);
        std::fclose(f);
    }
    ~TPictures() { fs::remove_all(Folder); }

    // Seconds of one convert run.
    double Convert(const std::string& arguments) const {
        // Both file names are relative, hence the cd. Empty arguments give the plain conversion
        // that the callers subtract, and each run overwrites out.ppm.
        const std::string command = "cd '" + Folder.string() + "' && convert in.ppm " + arguments + " out.ppm";
        // The measured span includes starting the shell and convert as well as reading and writing
        // the files, which is why a second, plain run is needed to isolate the operation.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    fs::path Folder;
    Owned<TcvBitmap32> Top, Bottom;
    std::vector<uint32_t> TopPremultiplied, BottomPremultiplied;
};

// The first call builds the pictures and writes the file, which takes a while. The blend, resize
// and blur cases therefore call it ahead of their timed loops.
TPictures& Pictures() {
    static TPictures pictures;
    return pictures;
}

void Blend(benchmark::State& state, TcvBlendMode mode) {
    TPictures& p = Pictures();
    auto target = MakeOwned<TcvBitmap32>();
    // The blend mode is set on the shared top picture, the source of the draw, and not on the
    // target. It is put back to normal after the loop so that it doesn't leak into another case.
    p.Top->SetBlendMode(mode);
    for (auto _ : state) {
        state.PauseTiming();
        // DrawTo blends into the target, so each iteration needs a fresh bottom picture; otherwise
        // results would pile up. The copy is made with the timer paused.
        target->Assign(p.Bottom.get());
        state.ResumeTiming();
        p.Top->DrawTo(target.get(), 0, 0);
        benchmark::DoNotOptimize(target->Bits()[12345]);
    }
    p.Top->SetBlendMode(bmNormal);
}

void PixmanComposite(benchmark::State& state, pixman_op_t op) {
    TPictures& p = Pictures();
    std::vector<uint32_t> target(p.BottomPremultiplied.size());
    // pixman works directly on the vector's memory and doesn't copy it, so the vectors must
    // outlive both image handles. The stride is in bytes: 6000 * 4 = 24000.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, p.TopPremultiplied.data(),
                                                   kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    for (auto _ : state) {
        state.PauseTiming();
        // Copying into the existing elements keeps the vector's storage where it is. Assigning a
        // new vector could move it and leave dst pointing at freed memory.
        std::copy(p.BottomPremultiplied.begin(), p.BottomPremultiplied.end(), target.begin());
        state.ResumeTiming();
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target[12345]);
    }
    // This releases only pixman's handles; the pixels still belong to the vectors.
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_BlendNormal(benchmark::State& state) { Blend(state, bmNormal); }
void BM_PixmanOver(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER); }
void BM_BlendMultiply(benchmark::State& state) { Blend(state, bmMultiply); }
void BM_PixmanMultiply(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_MULTIPLY); }

void BM_ResizeLanczos1920(benchmark::State& state) {
    TPictures& p = Pictures();
    auto work = MakeOwned<TcvBitmap32>();
    auto resize = MakeOwned<TcvResizeTransform>();
    resize->SetInterpolated(true);
    resize->SetFilter(TcvInterpolationFilter::ifLanczos3);
    resize->SetWidth(1920);
    // 1280 keeps the 3:2 shape, as 4000 * 1920 / 6000 = 1280, and matches the size given to
    // convert.
    resize->SetHeight(1280);
    for (auto _ : state) {
        state.PauseTiming();
        // The transform changes the bitmap it is given, so without this copy the second iteration
        // would start from a picture already resized.
        work->Assign(p.Bottom.get());
        state.ResumeTiming();
        resize->Apply(work.get());
    }
}

void BM_ConvertLanczos1920(benchmark::State& state) {
    Pictures();
    for (auto _ : state) {
        const double op = Pictures().Convert("-filter Lanczos -resize 1920x1280");
        // Timing noise can make the plain run as slow as the operation, so the difference is held
        // at 0.0001 s or more. Runs of 1.9 s and 0.7 s report 1.2 s; runs of 0.70 s and 0.71 s
        // report 0.0001 s.
        state.SetIterationTime(std::max(1e-4, op - Pictures().Convert("")));
    }
}

void BM_BlurRadius10(benchmark::State& state) {
    TPictures& p = Pictures();
    auto work = MakeOwned<TcvBitmap32>();
    auto blur = MakeOwned<TcvGaussianBlurTransform>();
    blur->SetRadius(10);
    blur->SetFixedRadius(true);
    for (auto _ : state) {
        state.PauseTiming();
        // As in the resize case, the blur must start from the unblurred picture each time, and the
        // copy stays out of the measured time.
        work->Assign(p.Bottom.get());
        state.ResumeTiming();
        blur->Apply(work.get());
    }
}

void BM_ConvertGaussianBlur10(benchmark::State& state) {
    Pictures();
    for (auto _ : state) {
        const double op = Pictures().Convert("-gaussian-blur 10x6");
        state.SetIterationTime(std::max(1e-4, op - Pictures().Convert("")));
    }
}

BENCHMARK(BM_BlendNormal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlendMultiply)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PixmanMultiply)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResizeLanczos1920)->Unit(benchmark::kMillisecond)->Iterations(2);
// UseManualTime makes the library report the value passed to SetIterationTime instead of its own
// clock, which would count both convert runs. Two iterations start four convert processes.
BENCHMARK(BM_ConvertLanczos1920)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_BlurRadius10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertGaussianBlur10)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

// Each row pairs a case with its peer by name, so the strings must match the registered function
// names exactly when a case is renamed.
int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_BlendNormal", "BM_PixmanOver", "normal blend, 24 MP"},
                                    {"BM_BlendMultiply", "BM_PixmanMultiply", "multiply blend, 24 MP"},
                                    {"BM_ResizeLanczos1920", "BM_ConvertLanczos1920", "Lanczos resize to 1920"},
                                    {"BM_BlurRadius10", "BM_ConvertGaussianBlur10", "blur of radius 10"}});
}
