// A picture item's thumbnail and preview from one read (DefineImage) of 1,000 camera-like 3000 x 2000 JPEGs
// with a 160 x 107 EXIF thumbnail (links to one file, read warm), made when the benchmark starts: ThumbSize
// 160 (served by the EXIF thumbnail) beside exiv2 -et extracting the same thumbnails and beside the same road
// done plainly (libexiv2 takes the thumbnail out, libjpeg decodes it and writes it at quality 85), ThumbSize
// 256 (decoded at a reduced size) beside vipsthumbnail --size 256, and a 1024 preview with its 256 thumbnail.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <exiv2/exiv2.hpp>

#include <chrono>
#include <csetjmp>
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

// The prescribed road without the item around it: per file its status and that of its XMP sidecar name (the
// file information), its metadata read and the embedded thumbnail taken out, decoded as the picture reader
// decodes (fast DCT, B G R A rows) and written at quality 85 into memory. DefineImage computes no similarity
// code, so neither does this.
namespace plain {

struct TJpegFailure {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegFailure*>(info->err)->Jump, 1);
}

struct TPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels; // B G R A
};

bool Decode(const uint8_t* data, size_t size, TPicture& picture) {
    jpeg_decompress_struct info{};
    TJpegFailure failure;
    info.err = jpeg_std_error(&failure.Manager);
    failure.Manager.error_exit = Fail;
    if (setjmp(failure.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info);
    picture.Width = int(info.output_width);
    picture.Height = int(info.output_height);
    picture.Pixels.resize(size_t(picture.Width) * size_t(picture.Height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.Pixels.data() + size_t(info.output_scanline) * size_t(picture.Width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

size_t Encode(const TPicture& picture, int quality) {
    jpeg_compress_struct info{};
    TJpegFailure failure;
    info.err = jpeg_std_error(&failure.Manager);
    failure.Manager.error_exit = Fail;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (setjmp(failure.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return 0;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(picture.Width);
    info.image_height = JDIMENSION(picture.Height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(picture.Pixels.data()) +
                       size_t(info.next_scanline) * size_t(picture.Width) * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const size_t written = outSize;
    std::free(out);
    return written;
}

} // namespace plain

void BM_PeerPrescribedRoad(benchmark::State& state) {
    const auto& files = Setting().Files;
    if (files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (convert, exiftool)");
        return;
    }
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& file : files) {
            struct stat status {};
            if (::stat(file.c_str(), &status) != 0 ||
                ::stat((file.substr(0, file.size() - 4) + ".xmp").c_str(), &status) == 0) {
                state.SkipWithError(("no such file or a sidecar beside " + file).c_str());
                return;
            }
            auto image = Exiv2::ImageFactory::open(file);
            image->readMetadata();
            Exiv2::ExifThumbC embedded(image->exifData());
            const Exiv2::DataBuf data = embedded.copy();
            plain::TPicture picture;
            if (!plain::Decode(data.pData_, size_t(data.size_), picture)) {
                state.SkipWithError(("no embedded thumbnail in " + file).c_str());
                return;
            }
            bytes += int64_t(plain::Encode(picture, 85));
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FileCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerPrescribedRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_DefineImage/160/0", "BM_PeerExiv2Thumbnails", "EXIF-thumbnail path"},
         {"BM_DefineImage/160/0", "BM_PeerPrescribedRoad", "EXIF-thumbnail path, prescribed road"},
         {"BM_DefineImage/256/0", "BM_PeerVipsThumbnail", "decoded path, 256"}});
}
