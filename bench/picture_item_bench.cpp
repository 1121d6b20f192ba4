// The picture item's metadata reads and its save: the photo date and the dimensions of 1,000 camera-like
// JPEGs (made by exiftool when the benchmark starts), with the files' pages dropped from the page cache
// before each pass (cold) and kept (warm), beside exiv2 -g Exif.Photo.DateTimeOriginal on the same files;
// and SaveGraphic of a 24-megapixel picture with the EXIF of a camera file carried over, beside cjpeg
// writing the same pixels followed by exiv2 inserting the same metadata.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "imaging/bitmap_graphic.h"
#include "metadata/tests/jpeg_walk.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;

// The model started on a private settings file, and the corpus of camera files with the large picture.
struct TSetting {
    fs::path Folder;
    std::vector<std::string> Files;
    std::string LargePpm, LargeJpeg;
    zf::Owned<zf::TvxBitmap32Gr> Large;

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-itembench");
        zf::InitTifUnit();
        Files = zf::metatest::MakeCameraJpegFiles(Folder.string(), FileCount);
        LargePpm = (Folder / "large.ppm").string();
        LargeJpeg = (Folder / "large.jpg").string();
        if (std::system(("convert -seed 5 -size 6000x4000 plasma: " + LargePpm + " && cjpeg -quality 90 " +
                         LargePpm + " > " + LargeJpeg + " && exiv2 -ea " + (Folder / "camera.jpg").string() +
                         " && cp " + (Folder / "camera.exv").string() + " " + (Folder / "peer.exv").string())
                            .c_str()) != 0)
            LargeJpeg.clear();
        if (!LargeJpeg.empty()) {
            Large = zf::MakeOwned<zf::TvxBitmap32Gr>();
            Large->LoadFromFile(LargeJpeg);
        }
    }
    ~TSetting() {
        Large.reset();
        zf::DoneTifUnit();
        zf::DoneImageModelUnit();
        zf::DoneBitmapFormats();
        zf::ReleaseSettingsStore();
        zf::DoneRegistryService();
        fs::remove_all(Folder);
    }
};

TSetting& Setting() {
    static TSetting setting;
    return setting;
}

// Drops the files' pages from the page cache (the files are clean, so no root is needed).
void DropPages(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void ReadDatesAndSizes(benchmark::State& state, bool cold) {
    const auto& files = Setting().Files;
    if (files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
        return;
    }
    double sum = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            DropPages(files);
            state.ResumeTiming();
        }
        for (const std::string& file : files) {
            auto item = zf::MakeOwned<zf::TImageItem>();
            item->SetFileName(file);
            sum += item->GetPhotoDate();
            benchmark::DoNotOptimize(item->ImageDimensions());
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FileCount, benchmark::Counter::kIsRate);
}

void BM_ItemDateAndSizeCold(benchmark::State& state) {
    ReadDatesAndSizes(state, true);
}
void BM_ItemDateAndSizeWarm(benchmark::State& state) {
    ReadDatesAndSizes(state, false);
}
BENCHMARK(BM_ItemDateAndSizeCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemDateAndSizeWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of a peer command, its time taken as the iteration's.
void PeerRun(benchmark::State& state, const std::string& command, bool cold) {
    for (auto _ : state) {
        if (cold) DropPages(Setting().Files);
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

std::string DatePeerCommand() {
    return "exiv2 -g Exif.Photo.DateTimeOriginal " + (Setting().Folder / "files").string() +
           "/*.jpg >/dev/null 2>&1";
}
void BM_PeerExiv2DateCold(benchmark::State& state) {
    PeerRun(state, DatePeerCommand(), true);
}
void BM_PeerExiv2DateWarm(benchmark::State& state) {
    PeerRun(state, DatePeerCommand(), false);
}
BENCHMARK(BM_PeerExiv2DateCold)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PeerExiv2DateWarm)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SaveGraphicWithExif(benchmark::State& state) {
    TSetting& setting = Setting();
    if (!setting.Large) {
        state.SkipWithError("the large picture could not be made (convert, cjpeg, exiv2)");
        return;
    }
    const std::string source = (setting.Folder / "camera.jpg").string();
    const std::string out = (setting.Folder / "saved.jpg").string();
    auto item = zf::MakeOwned<zf::TImageItem>();
    for (auto _ : state)
        item->SaveGraphic(setting.Large.get(), source, out, true, false, 90, 0, 0, false, 7, false, nullptr,
                          true, false);
}
BENCHMARK(BM_SaveGraphicWithExif)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerCjpegExiv2Insert(benchmark::State& state) {
    TSetting& setting = Setting();
    if (!setting.Large) {
        state.SkipWithError("the large picture could not be made (convert, cjpeg, exiv2)");
        return;
    }
    const std::string peer = (setting.Folder / "peer.jpg").string();
    PeerRun(state, "cjpeg -quality 90 " + setting.LargePpm + " > " + peer + " && exiv2 -ie " + peer, false);
}
BENCHMARK(BM_PeerCjpegExiv2Insert)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_ItemDateAndSizeCold", "BM_PeerExiv2DateCold", "photo date and size, cold"},
         {"BM_ItemDateAndSizeWarm", "BM_PeerExiv2DateWarm", "photo date and size, warm"},
         {"BM_SaveGraphicWithExif", "BM_PeerCjpegExiv2Insert", "24 MP save with EXIF"}});
}
