// A picture item's thumbnail and preview from one read (DefineImage) of 1,000 camera-like 3000 x 2000 JPEGs
// with a 160 x 107 EXIF thumbnail (links to one file, read warm), made when the benchmark starts: ThumbSize 160 (served by the EXIF
// thumbnail) beside exiv2 -et extracting the same thumbnails, ThumbSize 256 (decoded at a reduced size)
// beside vipsthumbnail --size 256, and a 1024 preview with its 256 thumbnail.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "rtl/memory_stream.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;

struct TSetting {
    fs::path Folder;
    std::vector<std::string> Files;

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-thumbbench");
        zf::InitTifUnit();
        const std::string camera = (Folder / "camera.jpg").string();
        const std::string thumb = (Folder / "thumb.jpg").string();
        if (std::system(("convert -seed 3 -size 3000x2000 plasma: -quality 88 " + camera + " && convert " + camera +
                         " -resize 160x160 " + thumb + " && exiftool -q -overwrite_original -Make=Canon "
                         "'-Model=Canon EOS 5D' '-DateTimeOriginal=2013:05:01 12:00:00' -ExifImageWidth=3000 "
                         "-ExifImageHeight=2000 '-ThumbnailImage<=" + thumb + "' " + camera + " >/dev/null 2>&1")
                            .c_str()) != 0)
            return;
        fs::create_directories(Folder / "files");
        fs::create_directories(Folder / "peer");
        for (int i = 0; i < FileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%04d.jpg", i);
            // Links: the corpus costs one file of disk, and every read finds it in the page cache alike.
            fs::create_hard_link(camera, Folder / "files" / name);
            Files.push_back((Folder / "files" / name).string());
        }
    }
    ~TSetting() {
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

// DefineImage of every file at the thumbnail size of the first argument, with a preview of the second
// (0: none).
void BM_DefineImage(benchmark::State& state) {
    const auto& files = Setting().Files;
    if (files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (convert, exiftool)");
        return;
    }
    const int thumbSize = int(state.range(0)), previewSize = int(state.range(1));
    auto preview = zf::MakeOwned<zf::TMemoryStream>();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& file : files) {
            auto item = zf::MakeOwned<zf::TImageItem>();
            item->DefineImage(file, true, thumbSize, 85, true, false, false, previewSize, 85,
                              previewSize > 0 ? preview.get() : nullptr);
            bytes += item->ThumbStream()->Size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FileCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DefineImage)->Args({160, 0})->Args({256, 0})->Args({256, 1024})->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PeerRun(benchmark::State& state, const std::string& command) {
    if (Setting().Files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (convert, exiftool)");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_PeerVipsThumbnail(benchmark::State& state) {
    const fs::path& folder = Setting().Folder;
    PeerRun(state, "vipsthumbnail --size 256 -o " + (folder / "peer").string() + "/%s.jpg " +
                       (folder / "files").string() + "/*.jpg >/dev/null 2>&1");
}
BENCHMARK(BM_PeerVipsThumbnail)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PeerExiv2Thumbnails(benchmark::State& state) {
    const fs::path& folder = Setting().Folder;
    // exiv2 answers a non-zero status even when it extracted every thumbnail: the files tell.
    PeerRun(state, "exiv2 -f -et -l " + (folder / "peer").string() + " " + (folder / "files").string() +
                       "/*.jpg >/dev/null 2>&1; test -s " + (folder / "peer" / "f0999-thumb.jpg").string());
}
BENCHMARK(BM_PeerExiv2Thumbnails)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_DefineImage/160/0", "BM_PeerExiv2Thumbnails", "EXIF-thumbnail path"},
                                    {"BM_DefineImage/256/0", "BM_PeerVipsThumbnail", "decoded path, 256"}});
}
