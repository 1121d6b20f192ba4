// The list box with 100,000 items in an off-screen scene of 800 x 600: filling it (items made, laid out in
// one pass), and moving to the last item with End, which scrolls it into view, followed by a repaint. The
// items belong to their parent only: as owned components, each one freed would notify all the others.

#include <benchmark/benchmark.h>

#include <string>

#include "vector/controls/controls_start.h"
#include "vector/controls/list_box.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

constexpr int Items = 100'000;

void StartKit() {
    static bool started = false;
    if (started) return;
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    VxControlsKitInit();
    started = true;
}

struct TListScene {
    Owned<TvxBitmap> Bitmap = MakeOwned<TvxBitmap>(800, 600);
    TvxCustomScene* Scene = nullptr;
    TvxListBox* List = nullptr;
    TListScene() {
        Scene = Create<TvxCustomScene>(nullptr);
        Scene->SetCanvas(DefaultCanvasClass->CreateFromBitmap(Bitmap.get()));
        Scene->SetBounds(0, 0, 800, 600);
        auto* root = Create<TvxLayout>();
        root->SetBounds(0, 0, 800, 600);
        Scene->AddObject(root);
        List = Create<TvxListBox>(root);
        root->AddObject(List);
        List->SetBounds(10, 10, 300, 580);
        List->SetAnimated(false);
        List->ApplyResource();
    }
    void Fill() {
        List->BeginUpdate();
        for (int i = 0; i < Items; ++i) {
            auto* item = Create<TvxListBoxItem>(); // freed by its parent, the scroll content
            item->SetText("Item " + std::to_string(i));
            List->AddObject(item);
        }
        List->EndUpdate();
    }
    ~TListScene() { Scene->Free(); }
    TListScene(const TListScene&) = delete;
    TListScene& operator=(const TListScene&) = delete;
};

void BM_ListBoxFill100k(benchmark::State& state) {
    StartKit();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<TListScene>();
        state.ResumeTiming();
        scene->Fill();
        benchmark::DoNotOptimize(scene->List->Content()->Height());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(Items) + " items");
}
BENCHMARK(BM_ListBoxFill100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListBoxEndAndRepaint100k(benchmark::State& state) {
    StartKit();
    TListScene scene;
    scene.Fill();
    scene.Scene->UpdateBuffer();
    float scrolled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.List->SetItemIndex(0);
        scene.Scene->UpdateBuffer();
        state.ResumeTiming();
        uint16_t key = 35;
        char32_t ch = 0;
        scene.List->KeyDown(key, ch, {});
        scene.Scene->UpdateBuffer();
        scrolled = scene.List->VScrollBar()->Value();
    }
    state.SetLabel("scrolled to " + std::to_string(static_cast<int>(scrolled)));
}
BENCHMARK(BM_ListBoxEndAndRepaint100k)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf
