// Picture decoding and encoding beside the libraries underneath, measured in the same run: a 6000 x 4000
// JPEG decoded into the picture bitmap against a minimal libjpeg-turbo loop into one buffer and against
// djpeg; an 8-bit RGB uncompressed TIFF of that size against libtiff's strips into one BGRA buffer, warm (in
// this process) and cold (in a fresh process); and a decode plus encode of the JPEG against djpeg then cjpeg.
//
// Each "ours" row carries a counter "x_peer": its time over its peer's (the row just before it). Cold rows
// fork a child per decode, so the pages of the picture are touched for the first time, as in a fresh process.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "imaging/formats/format_init.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "imaging/formats/tiff_stream.h"

namespace zf {
namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;

// A private folder with the pictures, made once: smooth colour with fine detail, so that the JPEG's
// entropy data is neither trivial nor noise.
struct Pictures {
    std::filesystem::path Folder;
    std::string Jpeg, Tiff;

    Pictures() {
        char pattern[] = "/tmp/zf_picture_bench_XXXXXX";
        Folder = mkdtemp(pattern);
        Jpeg = (Folder / "big.jpg").string();
        Tiff = (Folder / "big.tif").string();
        InitTIFFStreams();
        Owned<TvxJPGBitmap> jpeg = MakeOwned<TvxJPGBitmap>();
        jpeg->SetSize(PictureWidth, PictureHeight);
        for (int y = 0; y < PictureHeight; ++y) {
            TvxColor* row = jpeg->Scanline(y);
            for (int x = 0; x < PictureWidth; ++x) {
                int r = int(127 + 120 * std::sin(x * 0.003 + y * 0.0011));
                int g = int(127 + 120 * std::sin(y * 0.004 + 1.0));
                int b = int(127 + 60 * std::sin((x + y) * 0.05) + 60 * std::sin(x * 0.31) * std::sin(y * 0.27));
                row[x] = 0xFF000000u | TvxColor(r) << 16 | TvxColor(g) << 8 | TvxColor(b);
            }
        }
        jpeg->SetQuality(90);
        jpeg->SaveToFile(Jpeg);
        Owned<TvxTIFBitmap> tiff = MakeOwned<TvxTIFBitmap>();
        tiff->Assign(jpeg.get());
        tiff->SetCompression(0);
        tiff->SaveToFile(Tiff);
    }
    ~Pictures() { std::filesystem::remove_all(Folder); }
};

const Pictures& Files() {
    static Pictures pictures;
    return pictures;
}

// The loops' buffers ask for huge pages as the picture's block does, so that the rows compare the decoding
// and not the page faults of first touching 96 MB.
void AdviseHugePages(void* block, size_t bytes) {
    constexpr size_t HugePage = size_t(2) << 20;
    uintptr_t first = (uintptr_t(block) + HugePage - 1) & ~uintptr_t(HugePage - 1);
    uintptr_t last = (uintptr_t(block) + bytes) & ~uintptr_t(HugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The time of the row before, by name, for the ratio of the row after it.
std::map<std::string, double>& PeerTimes() {
    static std::map<std::string, double> times;
    return times;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs work in a forked child, the whole of a fresh process's memory life.
void InChild(const std::function<void()>& work) {
    pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// One benchmark row: each iteration's time measured by hand; peers record theirs, ours report the ratio.
void Measure(benchmark::State& state, const std::string& name, const std::string& peer, bool cold,
             const std::function<void()>& work) {
    Files();
    double total = 0;
    for (auto _ : state) {
        double t = Seconds([&] { cold ? InChild(work) : work(); });
        state.SetIterationTime(t);
        total += t;
    }
    double mean = total / double(state.iterations());
    PeerTimes()[name] = mean;
    if (!peer.empty() && PeerTimes().count(peer)) state.counters["x_peer"] = mean / PeerTimes()[peer];
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::abort();
}

// --- JPEG ---

// The least a program can do with libjpeg-turbo: decode into one buffer of B G R A pixels, with the
// DCT the picture bitmap's reader uses by default.
void JpegLoop() {
    FILE* file = std::fopen(Files().Jpeg.c_str(), "rb");
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    size_t stride = size_t(cinfo.output_width) * 4;
    std::unique_ptr<JSAMPLE[]> pixels(new JSAMPLE[stride * cinfo.output_height]);
    AdviseHugePages(pixels.get(), stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.get() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.get());
}

void JpegOurs() {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    bitmap->LoadFromFile(Files().Jpeg);
    benchmark::DoNotOptimize(bitmap->Bits());
}

void BM_JpegDecode_djpeg(benchmark::State& state) {
    Measure(state, "djpeg", "", false, [] { Shell("djpeg -dct fast -bmp -outfile /dev/null '" + Files().Jpeg + "'"); });
}
void BM_JpegDecode_LibjpegLoop_FreshProcess(benchmark::State& state) {
    Measure(state, "jpeg loop", "", true, JpegLoop);
}
void BM_JpegDecode_Ours_FreshProcess(benchmark::State& state) {
    Measure(state, "jpeg ours", "jpeg loop", true, JpegOurs);
}

// --- TIFF ---

// libtiff's strips of 8-bit RGB into one buffer of B G R A pixels.
void TiffLoop() {
    TIFF* tif = TIFFOpen(Files().Tiff.c_str(), "rm");
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::min(rowsPerStrip, height);
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(width) * height]);
    AdviseHugePages(pixels.get(), size_t(width) * height * 4);
    std::unique_ptr<uint8_t[]> strip(new uint8_t[size_t(TIFFStripSize(tif))]);
    for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
        TIFFReadEncodedStrip(tif, s, strip.get(), -1);
        uint32_t first = s * rowsPerStrip, last = std::min(height, first + rowsPerStrip);
        const uint8_t* in = strip.get();
        for (uint32_t y = first; y < last; ++y) {
            uint32_t* out = pixels.get() + size_t(y) * width;
            for (uint32_t x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(pixels.get());
}

void TiffOurs() {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    bitmap->LoadFromFile(Files().Tiff);
    benchmark::DoNotOptimize(bitmap->Bits());
}

void BM_TiffDecode_LibtiffLoop_Warm(benchmark::State& state) {
    Measure(state, "tiff loop warm", "", false, TiffLoop);
}
void BM_TiffDecode_Ours_Warm(benchmark::State& state) {
    Measure(state, "tiff ours warm", "tiff loop warm", false, TiffOurs);
}
void BM_TiffDecode_LibtiffLoop_FreshProcess(benchmark::State& state) {
    Measure(state, "tiff loop cold", "", true, TiffLoop);
}
void BM_TiffDecode_Ours_FreshProcess(benchmark::State& state) {
    Measure(state, "tiff ours cold", "tiff loop cold", true, TiffOurs);
}

// --- JPEG decode and encode ---

void BM_JpegRecode_djpeg_cjpeg(benchmark::State& state) {
    std::string ppm = (Files().Folder / "recode.ppm").string();
    Measure(state, "djpeg cjpeg", "", false, [&] {
        Shell("djpeg -dct fast -outfile '" + ppm + "' '" + Files().Jpeg + "' && cjpeg -quality 80 -outfile /dev/null '" +
              ppm + "'");
    });
}
void BM_JpegRecode_Ours(benchmark::State& state) {
    std::string out = (Files().Folder / "recode.jpg").string();
    Measure(state, "recode ours", "djpeg cjpeg", false, [&] {
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        bitmap->LoadFromFile(Files().Jpeg);
        bitmap->SetQuality(80);
        bitmap->SaveToFile(out);
    });
}

BENCHMARK(BM_JpegDecode_djpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegDecode_LibjpegLoop_FreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegDecode_Ours_FreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiffDecode_LibtiffLoop_Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TiffDecode_Ours_Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TiffDecode_LibtiffLoop_FreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiffDecode_Ours_FreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegRecode_djpeg_cjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegRecode_Ours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zf
