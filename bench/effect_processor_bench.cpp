// The effect processor on a 24-megapixel picture beside the tools that do the same work, in one run:
// a lossless quarter turn of the JPEG file beside jpegtran -rotate 90 -perfect, and a Lanczos resize to
// 1920 pixels with its undo step recorded, followed by the undo, beside vips resize plus tiffcp writing and
// reading the picture as the undo step would (tools run as programs; their wall time is the peer's).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "effects/effect_kinds.h"
#include "effects/processor/effect_processor.h"
#include "effects/resize_settings.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"

namespace {

namespace fs = std::filesystem;

// A fixture built once generates the picture with convert and cjpeg, starts the units the image
// model needs, and lends its files and decoded bitmap to the four cases. Two cases drive
// TEffectProcessor and clock its calls by hand, so the preparation of a pass stays untimed; the
// other two report the time of shell commands run on the same files. main pairs each case with its
// peer, and the fixture is torn down at program exit, after the comparison.
struct TSetting {
    fs::path Folder;
    std::string Jpeg, Work, Tiff;
    zf::Owned<zf::TvxBitmap32> Picture;

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-effectbench");
        zf::InitTifUnit();
        zf::InitEffectCaptions();
        Jpeg = (Folder / "large.jpg").string();
        Work = (Folder / "work.jpg").string();
        Tiff = (Folder / "large.tif").string();
        const std::string ppm = (Folder / "large.ppm").string();
        // The fixed seed gives the same plasma in every run. Both sides are multiples of 16 (6000
        // = 375 * 16, 4000 = 250 * 16), so no partial blocks lie at the edges and the peer's
        // -perfect, which refuses such pictures, can succeed. The && chain turns a failure of any
        // step into a non-zero status.
        if (std::system(("convert -seed 5 -size 6000x4000 plasma: " + ppm + " && cjpeg -quality 90 " + ppm + " > " +
                         Jpeg + " && convert " + ppm + " -compress none " + Tiff)
                            .c_str()) != 0)
            std::abort();
        auto graphic = zf::MakeOwned<zf::TvxBitmap32Gr>();
        graphic->LoadFromFile(Jpeg);
        Picture = zf::MakeOwned<zf::TvxBitmap32>();
        Picture->Assign(graphic->Bitmap());
    }
    ~TSetting() {
        // Members are destroyed only after this body has run, so the bitmap is released by hand
        // while the units are still up.
        Picture.reset();
        zf::DoneEffectCaptions();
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

void BM_LosslessRotate(benchmark::State& state) {
    TSetting& s = Setting();
    auto processor = zf::MakeOwned<zf::TEffectProcessor>(nullptr, false);
    auto item = zf::MakeOwned<zf::TImageItem>();
    item->SetFileName(s.Work);
    // The benchmark library may call this function several times while it settles the iteration
    // count; without overwrite_existing the second copy would throw. The original stays untouched
    // for the peer.
    fs::copy_file(s.Jpeg, s.Work, fs::copy_options::overwrite_existing);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        processor->EffectRotate(item.get(), true, 90, 0, false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_LosslessRotate)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PeerJpegtranRotate(benchmark::State& state) {
    TSetting& s = Setting();
    const std::string out = (s.Folder / "peer.jpg").string();
    for (auto _ : state)
        state.SetIterationTime(zf::bench::RunPeerCommand("jpegtran -rotate 90 -perfect -outfile " + out + " " + s.Jpeg));
}
BENCHMARK(BM_PeerJpegtranRotate)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ResizeWithUndo(benchmark::State& state) {
    TSetting& s = Setting();
    auto processor = zf::MakeOwned<zf::TEffectProcessor>(nullptr, true);
    auto item = zf::MakeOwned<zf::TImageItem>();
    auto settings = zf::MakeOwned<zf::TResizeSettings>(nullptr);
    // With the ratio kept, 6000 by 4000 fits the 1920 square as 1920 by 1280, a scale of 0.32,
    // which is the factor the peer hands to vips.
    settings->SetWidth(1920);
    settings->SetHeight(1920);
    settings->SetMaintainRatio(true);
    settings->SetInterpolated(true);
    settings->SetFilter(zf::ifLanczos3);
    for (auto _ : state) {
        // Every pass starts from the full-size picture again, and refilling it comes before the
        // clock starts.
        item->Graphic()->Bitmap()->Assign(s.Picture.get());
        auto start = std::chrono::steady_clock::now();
        processor->EffectResize(item.get(), settings.get());
        processor->EffectUndo(item.get());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        processor->Reset();
    }
}
BENCHMARK(BM_ResizeWithUndo)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PeerVipsResizeTiffcp(benchmark::State& state) {
    TSetting& s = Setting();
    // The cd makes the relative output names land in the private folder, which the fixture
    // removes. tiffcp gets the full-size TIFF and not small.v, because an undo has to bring back
    // the picture as it was before the resize.
    const std::string dir = s.Folder.string();
    for (auto _ : state)
        state.SetIterationTime(zf::bench::RunPeerCommand("cd " + dir + " && vips resize large.jpg small.v 0.32 --kernel lanczos3 && tiffcp " +
                                   s.Tiff + " step.tif && tiffcp step.tif back.tif >/dev/null 2>&1"));
}
BENCHMARK(BM_PeerVipsResizeTiffcp)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_LosslessRotate", "BM_PeerJpegtranRotate", "lossless 90 degree turn, 24 MP"},
                                    {"BM_ResizeWithUndo", "BM_PeerVipsResizeTiffcp", "Lanczos resize to 1920 with undo"}});
}
