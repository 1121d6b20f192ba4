// A batch that resizes pictures to 1920 pixels on the longest side and writes them as JPEG (quality 90) into
// an output folder, beside vipsthumbnail --size 1920 and ImageMagick's mogrify -resize 1920x1920 -quality 90
// on copies of the same files, in one run. ZF_BENCH_PICTURES pictures (100 by default) of 24 megapixels.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "effects/batch/batch_processor.h"
#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "framework/log.h"
#include "metadata/tif_unit.h"
#include "rtl/string_list.h"

namespace {

namespace fs = std::filesystem;

// Three timed passes share one set of pictures, which the first call of Setting() builds and the
// program's exit deletes. Each pass first takes an emptied folder from Output(), then measures
// only its own work and hands the seconds over as manual time. The batch gets its input from the
// Files list, while the two command-line tools reach the same pictures through a shell pattern
// over the Pictures folder.
struct TSetting {
    fs::path Folder, Pictures;
    zf::Owned<zf::TStringList> Files = zf::MakeOwned<zf::TStringList>();

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-batchbench", true);
        zf::InitTifUnit();
        zf::InitEffectSteps();
        zf::InitEffectCaptions();
        Pictures = Folder / "pictures";
        fs::create_directories(Pictures);
        const char* count = std::getenv("ZF_BENCH_PICTURES");
        // Text that atoi can't read, zero and negative numbers all end up as 1, so there is at
        // least one picture.
        const int n = count ? std::max(1, std::atoi(count)) : 100;
        const std::string first = (Pictures / "p0.jpg").string();
        // The fixed seed repeats the same plasma picture from run to run. If convert fails, the
        // program stops before anything is timed.
        if (std::system(("convert -seed 5 -size 6000x4000 plasma: -quality 90 " + first).c_str()) != 0) std::abort();
        for (int i = 0; i < n; ++i) {
            const fs::path file = Pictures / (std::to_string(i).insert(0, 1, 'p') + ".jpg");
            // p0.jpg is the source of the copies and already in place; copying it onto itself
            // would throw.
            if (i > 0) fs::copy_file(first, file);
            Files->Add(file.string());
        }
    }
    ~TSetting() {
        zf::DoneEffectCaptions();
        zf::DoneTifUnit();
        zf::DoneImageModelUnit();
        zf::DoneBitmapFormats();
        zf::ReleaseSettingsStore();
        zf::DoneRegistryService();
        // The output folders of the passes lie in here too, so this one call removes them with the
        // pictures.
        fs::remove_all(Folder);
    }
    // An empty output folder for one pass.
    std::string Output(const std::string& name) {
        const fs::path out = Folder / name;
        // Drops what an earlier iteration wrote, so a pass creates its files rather than
        // overwriting them. A folder that doesn't exist yet is no error here.
        fs::remove_all(out);
        fs::create_directories(out);
        return out.string();
    }
};

TSetting& Setting() {
    static TSetting setting;
    return setting;
}

void BM_BatchResizeSave(benchmark::State& state) {
    TSetting& s = Setting();
    auto batch = zf::MakeOwned<zf::TBatchEffectProcessor>();
    zf::TResizeSettings* resize = batch->Effects()->AddEffect(zf::efResize)->ResizeSettings();
    resize->SetWidth(1920);
    resize->SetHeight(1920);
    resize->SetInterpolated(true);
    resize->SetFilter(zf::ifLanczos3);
    batch->SaveSettings()->SetJPGSaveQuality(90);
    for (auto _ : state) {
        // Emptying the folder happens before the clock starts and stays out of the result.
        batch->SetOutputFolder(s.Output("batch"));
        auto start = std::chrono::steady_clock::now();
        batch->ApplyToFiles(s.Files.get(), nullptr, true);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A pass counts as good only with an empty log and as many entries in the processor's list
        // as there were input files.
        if (batch->Log()->Count() > 0 || batch->Files()->Count() != s.Files->Count()) state.SkipWithError("the batch failed");
    }
}
BENCHMARK(BM_BatchResizeSave)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PeerVipsThumbnail(benchmark::State& state) {
    TSetting& s = Setting();
    for (auto _ : state) {
        const std::string out = s.Output("vips");
        // The pattern stands outside the quotes so that the shell expands it; vipsthumbnail puts
        // each picture's base name in place of %s.
        state.SetIterationTime(zf::bench::RunPeerCommand("vipsthumbnail --size 1920 -o '" + out + "/%s.jpg[Q=90]' '" + s.Pictures.string() + "'/*.jpg"));
    }
}
BENCHMARK(BM_PeerVipsThumbnail)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PeerMogrify(benchmark::State& state) {
    TSetting& s = Setting();
    for (auto _ : state) {
        const std::string out = s.Output("mogrify");
        // Without -path, mogrify would overwrite the shared input pictures. The geometry is a box
        // that keeps proportions: 6000x4000 becomes 1920x1280.
        state.SetIterationTime(zf::bench::RunPeerCommand("mogrify -path '" + out + "' -resize 1920x1920 -quality 90 '" + s.Pictures.string() + "'/*.jpg"));
    }
}
BENCHMARK(BM_PeerMogrify)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_BatchResizeSave", "BM_PeerMogrify", "batch resize to 1920 and JPEG save, beside mogrify"},
                                    {"BM_BatchResizeSave", "BM_PeerVipsThumbnail", "the same beside vipsthumbnail"}});
}
