// Twenty preset previews (300 x 200 pictures, each with a light, colour and sharpening recipe) rendered by the
// preset list on the preset service with 1, 4 and all workers, until the main thread has taken every result
// back into its cell; beside the same twenty applied in place on the main thread.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_kinds.h"
#include "effects/recipes/recipe.h"
#include "imaging/bitmap32.h"
#include "metadata/tif_unit.h"
#include "rtl/main_queue.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "viewer/presets/image_presets.h"
#include "viewer/presets/preset_service.h"

namespace {

using namespace zf;

constexpr int kCells = 20, kW = 300, kH = 200;

struct TPresetBench {
    std::filesystem::path Folder;
    Owned<TvxImagePresetList> List;
    std::vector<TvxImagePreset*> Cells;
    TvxBitmap32 Source;

    TPresetBench() {
        Folder = bench::StartModelInPrivateFolder("zf-presetbench");
        InitTifUnit();
        InitEffectSteps();
        InitEffectCaptions();
        testing::StartPaintKit();
        VxControlsKitInit();
        Source.SetSize(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                Source.SetPixels(x, y, 0xFF000000u | uint32_t((x * 7) & 255) << 16 | uint32_t((y * 5) & 255) << 8 |
                                           uint32_t((x ^ y) & 255));
        List.reset(Create<TvxImagePresetList>(nullptr));
        List->SetBounds(0, 0, 316, 600);
        List->Realign();
        for (int i = 0; i < kCells; ++i) {
            TvxImagePreset* cell = List->AddPreset();
            TRecipeItem* light = cell->Recipe()->Add();
            light->SetAttr("Name", Variant(std::string("Light")));
            light->SetProp("Brightness", Variant(5 + i));
            light->SetProp("Contrast", Variant(10));
            light->SetProp("Saturation", Variant(i % 2 ? 20 : -20));
            TRecipeItem* sharp = cell->Recipe()->Add();
            sharp->SetAttr("Name", Variant(std::string("Sharpness")));
            sharp->SetProp("Sharpen", Variant(40));
            Cells.push_back(cell);
        }
    }
    ~TPresetBench() {
        List.reset();
        DoneImagePresets();
        DoneEffectCaptions();
        DoneTifUnit();
        DoneImageModelUnit();
        DoneBitmapFormats();
        ReleaseSettingsStore();
        DoneRegistryService();
        std::filesystem::remove_all(Folder);
    }
    void ResetPreviews() {
        for (TvxImagePreset* cell : Cells) cell->Preview()->Assign(&Source);
    }
    // A result equal to its source means the recipe did nothing: the numbers would measure nothing.
    void CheckRendered() {
        for (TvxImagePreset* cell : Cells)
            if (cell->Preview()->Pixels(kW / 2, kH / 2) == Source.Pixels(kW / 2, kH / 2)) {
                std::fprintf(stderr, "a preview came back unchanged\n");
                std::abort();
            }
    }
};

TPresetBench& Bench() {
    static TPresetBench* b = new TPresetBench();
    return *b;
}

// On the service with state.range(0) workers: queued, rendered, taken back on the main thread.
void BM_PresetPreviews(benchmark::State& state) {
    TPresetBench& b = Bench();
    DoneImagePresets();
    ImagePresetService()->SetMaxThreads(int(state.range(0)));
    b.List->SetUseService(true);
    auto renderAll = [&b] {
        const int before = ImagePresetService()->Delivered();
        for (TvxImagePreset* cell : b.Cells) cell->RequestRender();
        while (ImagePresetService()->Delivered() < before + kCells) CheckSynchronize(1);
    };
    // The workers' threads start with the first items: not part of a preview's cost.
    b.ResetPreviews();
    renderAll();
    for (auto _ : state) {
        state.PauseTiming();
        b.ResetPreviews();
        state.ResumeTiming();
        renderAll();
    }
    b.CheckRendered();
    DoneImagePresets();
}

// The same twenty on the main thread, one after another.
void BM_PresetPreviewsInPlace(benchmark::State& state) {
    TPresetBench& b = Bench();
    b.List->SetUseService(false);
    for (auto _ : state) {
        state.PauseTiming();
        b.ResetPreviews();
        state.ResumeTiming();
        for (TvxImagePreset* cell : b.Cells) cell->RequestRender();
    }
    b.CheckRendered();
}

int AllWorkers() { return int(std::max(1u, std::thread::hardware_concurrency())); }

BENCHMARK(BM_PresetPreviewsInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresetPreviews)->Arg(1)->Arg(4)->Arg(AllWorkers())->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const std::string all = "BM_PresetPreviews/" + std::to_string(AllWorkers());
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_PresetPreviews/1", "BM_PresetPreviewsInPlace", "1 worker against in place"},
         {"BM_PresetPreviews/4", "BM_PresetPreviews/1", "4 workers against 1"},
         {all, "BM_PresetPreviews/1", "all " + std::to_string(AllWorkers()) + " workers against 1"}});
}
