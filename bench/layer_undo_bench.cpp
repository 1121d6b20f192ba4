// What the layer history costs for a 24-megapixel picture layer (6000 x 4000): each move of the layer is
// recorded with the layer's full text before and after it, and that text carries the picture.
// - RecordedMove: one move of the layer by a pixel, recorded as a step of its own (ms per move).
// - The counter EntryMB: the memory the 20 kept entries hold (texts and pictures, each shared picture once).
// - UndoRedo: one undo and one redo of such a move.
// - FullText: the layer's full text with its picture, which each recorded move used to encode (once for the
//   state after it; the state before was the one kept from the move before).
// Run with --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for the median of 3.

#include <benchmark/benchmark.h>

#include <set>

#include "layers/bitmap_layer.h"
#include "layers/layer_lists.h"
#include "layers/undo_stack.h"
#include "rtl/object.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;

struct TBenchKit {
    TBenchKit() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

// A photograph-like picture: no two neighbouring rows alike, so nothing compresses to nearly nothing.
void Paint(TvxBitmap* picture) {
    picture->SetSize(PictureWidth, PictureHeight);
    picture->BeginMap();
    uint32_t seed = 12345;
    for (int y = 0; y < PictureHeight; ++y) {
        TvxColor* row = picture->Scanline(y);
        for (int x = 0; x < PictureWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (uint32_t(x * 255 / PictureWidth) << 16) | (uint32_t(y * 255 / PictureHeight) << 8) |
                     (seed >> 28);
        }
    }
    picture->EndMap();
}

struct TScene {
    TvxLayers layers;
    TvxLayerHistory history{&layers};
    double now = 1000;
    TvxBitmapLayer* layer = nullptr;
    TScene() {
        static TBenchKit kit;
        history.Stack()->SetClock([this] { return now; });
        history.Stack()->SetButtonDown([] { return false; });
        layer = Create<TvxBitmapLayer>(nullptr);
        layers.Add(layer);
        Paint(layer->SourceBitmap());
        layer->SetBounds(0, 0, PictureWidth / 4.0f, PictureHeight / 4.0f);
        now += 1000;
    }
    void Move() {
        layer->Position()->SetX(layer->Position()->X() + 1);
        now += 1000; // past the merge window: each move is a step of its own
    }
    double EntryBytes() {
        double bytes = 0;
        std::set<const void*> pictures;
        auto count = [&](const std::vector<TvxLayerState>& states) {
            for (const TvxLayerState& s : states) {
                bytes += double(s.Text.size());
                if (s.Picture && pictures.insert(s.Picture.get()).second)
                    bytes += 4.0 * s.Picture->Width() * s.Picture->Height();
            }
        };
        for (int i = 0; i < history.Stack()->Count(); ++i) {
            count(history.Stack()->Changes(i).Before);
            count(history.Stack()->Changes(i).After);
        }
        return bytes;
    }
};

void BM_RecordedMove(benchmark::State& state) {
    TScene scene;
    for (int i = 0; i < 20; ++i) scene.Move();
    for (auto _ : state) scene.Move();
    state.counters["EntryMB"] = scene.EntryBytes() / (1 << 20);
    state.counters["Entries"] = scene.history.Stack()->Count();
    state.counters["StepTextKB"] = double(scene.history.Stack()->Changes(0).After[0].Text.size()) / 1024;
}
BENCHMARK(BM_RecordedMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRedo(benchmark::State& state) {
    TScene scene;
    for (int i = 0; i < 3; ++i) scene.Move();
    const float x = scene.layer->Position()->X();
    for (auto _ : state) {
        scene.history.Undo();
        scene.history.Redo();
    }
    if (scene.layer->Position()->X() != x || scene.layer->SourceBitmap()->Width() != PictureWidth)
        state.SkipWithError("undo and redo did not give the moved picture back");
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullText(benchmark::State& state) {
    TScene scene;
    size_t size = 0;
    for (auto _ : state) size = scene.layer->AsString().size();
    state.counters["TextMB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_FullText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
} // namespace zf
