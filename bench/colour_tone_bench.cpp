// Repaint times of the tone controls, off-screen: the histogram panel of a 1000 x 800 picture (one channel's
// bars, and the three colour channels over each other) and the tone-curve editor with all four curves shown,
// each bent through five points, over its RGB histogram. A frame at 60 Hz lasts 16.7 ms.

#include <benchmark/benchmark.h>

#include "colour/curve_editors.h"
#include "colour/histogram_panel.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

void StartKit() {
    static bool started = false;
    if (started) return;
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    started = true;
}

// Smooth gradients with a little structure, so every level of every channel has pixels.
Owned<TvxBitmap> Picture() {
    auto picture = MakeOwned<TvxBitmap>(1000, 800);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            picture->SetPixels(x, y,
                               vxColor(static_cast<uint8_t>(x * 255 / 999), static_cast<uint8_t>((x + y) % 256),
                                       static_cast<uint8_t>((y * 255 / 799 + x / 7) % 256)));
    return picture;
}

// An off-screen scene holding the control: each round asks for the control's repaint and paints it.
void Repaint(benchmark::State& state, TvxVisualObject* control) {
    auto frame = MakeOwned<TvxBitmap>(300, 300);
    auto* scene = Create<TvxCustomScene>(nullptr);
    scene->SetCanvas(DefaultCanvasClass->CreateFromBitmap(frame.get()));
    scene->SetBounds(0, 0, 300, 300);
    scene->AddObject(control);
    scene->UpdateBuffer();
    for (auto _ : state) {
        control->Repaint();
        scene->UpdateBuffer();
        benchmark::DoNotOptimize(frame->Bits());
    }
    // What was painted, so an empty frame cannot pass for a fast one.
    int lit = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) lit += vxRedComponent(frame->Pixels(x, y)) > 40;
    state.counters["lit_pixels"] = lit;
    scene->RemoveObject(control);
    scene->Free();
}

void BM_HistogramRepaint(benchmark::State& state) {
    StartKit();
    Owned<TvxBitmap> picture = Picture();
    auto panel = MakeOwned<TvxMacHistogram>();
    panel->SetBitmap(picture.get());
    panel->SetMode(state.range(0) ? hmComposite : hmRGB);
    panel->SetBlackPoint(20);
    panel->SetWhitePoint(230);
    Repaint(state, panel.get());
    state.SetLabel(state.range(0) ? "composite" : "RGB");
    panel->SetBitmap(nullptr);
}
BENCHMARK(BM_HistogramRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ToneCurveRepaint(benchmark::State& state) {
    StartKit();
    Owned<TvxBitmap> picture = Picture();
    auto tone = MakeOwned<TvxMacToneCurve>();
    tone->SetBitmap(picture.get());
    tone->SetChannel(4);
    for (int i = 0; i < 4; ++i) {
        TvxMacCurve* curve = tone->Curves(i);
        curve->SetVisible(true);
        curve->AddPointXY(60.0f + 5 * i, 200.0f - 10 * i);
        curve->AddPointXY(130.0f - 4 * i, 120.0f + 6 * i);
        curve->AddPointXY(190.0f + 3 * i, 50.0f + 8 * i);
    }
    Repaint(state, tone.get());
    state.SetLabel("four curves of five points");
    tone->SetBitmap(nullptr);
}
BENCHMARK(BM_ToneCurveRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf
