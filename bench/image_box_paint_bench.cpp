// The image box painting a 24-megapixel picture in a 1920 x 1080 scene: fitted, at 100 % after one scroll
// step, and after one wheel zoom step, each beside Cairo painting the same surface with the same filter and
// scale into a buffer of the scene's size (on one thread; the box's large draws use every core).

#include <cairo.h>

#include <initializer_list>

#include "bench/peer_ratio.h"
#include "imaging/bitmap32.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/tracks.h"
#include "vector/scene/background.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "viewer/image32.h"
#include "viewer/image_box.h"

namespace {

using namespace zf;

constexpr int kPicW = 6000, kPicH = 4000, kSceneW = 1920, kSceneH = 1080;

struct TBench {
    TvxBitmap Shot{kSceneW, kSceneH};
    testing::TTestScene* Scene = nullptr;
    TvxBackground* Root = nullptr;
    TvxImage32Box* Box = nullptr;
    TvxBitmap32 Picture;

    TBench() {
        testing::StartPaintKit();
        VxControlsKitInit();
        Picture.SetSize(kPicW, kPicH);
        for (int y = 0; y < kPicH; ++y)
            for (int x = 0; x < kPicW; ++x)
                Picture.Bits()[int64_t(y) * kPicW + x] = 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 |
                                                         uint32_t((y * 3) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
        Scene = new testing::TTestScene(&Shot);
        Root = Create<TvxBackground>();
        Root->SetBounds(0, 0, kSceneW, kSceneH);
        Scene->AddObject(Root);
        Box = Create<TvxImage32Box>(Root);
        Root->AddObject(Box);
        Box->SetBounds(0, 0, kSceneW, kSceneH);
        Box->SetAnimated(false);
        Box->ApplyResource();
        Box->SetBitmap(&Picture);
    }
};

TBench& Bench() {
    static TBench* b = new TBench();
    return *b;
}

void BM_BoxPaintFitted(benchmark::State& state) {
    TBench& b = Bench();
    b.Box->FitImage();
    for (auto _ : state) testing::PaintScene(*b.Scene);
}

void BM_BoxPaint100Panned(benchmark::State& state) {
    TBench& b = Bench();
    b.Box->SetBitmapScale(1);
    TvxScrollBar* bar = b.Box->HScrollBar();
    bool right = true;
    for (auto _ : state) {
        if (bar) bar->SetValue(bar->Value() + (right ? 40.0f : -40.0f));
        right = !right;
        testing::PaintScene(*b.Scene);
    }
}

void BM_BoxPaintWheelStep(benchmark::State& state) {
    TBench& b = Bench();
    b.Box->SetBitmapScale(0.3f);
    bool in = true;
    for (auto _ : state) {
        if (in) b.Box->ZoomIn();
        else b.Box->ZoomOut();
        in = !in;
        testing::PaintScene(*b.Scene);
    }
}

// Cairo alone: the picture surface scaled by Scales in turn with Filter into a scene-sized buffer.
void CairoPaint(benchmark::State& state, std::initializer_list<double> Scales, cairo_filter_t Filter) {
    TBench& b = Bench();
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(b.Picture.Bits()), CAIRO_FORMAT_ARGB32, kPicW, kPicH, kPicW * 4);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSceneW, kSceneH);
    const double* scale = Scales.begin();
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, *scale, *scale);
        cairo_set_source_surface(cr, source, -40, -20);
        cairo_pattern_set_filter(cairo_get_source(cr), Filter);
        cairo_paint(cr);
        cairo_destroy(cr);
        if (++scale == Scales.end()) scale = Scales.begin();
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

void BM_CairoFitted(benchmark::State& state) {
    CairoPaint(state, {double(kSceneH - 4) / kPicH}, CAIRO_FILTER_BEST);
}
void BM_Cairo100(benchmark::State& state) {
    CairoPaint(state, {1}, CAIRO_FILTER_FAST);
}
// The box steps between 40 % and 30 %, and draws a picture shown in part and reduced with the kit's fast
// mode, which is bilinear.
void BM_CairoWheelStep(benchmark::State& state) {
    CairoPaint(state, {0.4, 0.3}, CAIRO_FILTER_BILINEAR);
}
// The same steps with the nearest pixel, the cheapest filter.
void BM_CairoWheelStepNearest(benchmark::State& state) {
    CairoPaint(state, {0.4, 0.3}, CAIRO_FILTER_FAST);
}

BENCHMARK(BM_BoxPaintFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPaint100Panned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPaintWheelStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoWheelStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoWheelStepNearest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_BoxPaintFitted", "BM_CairoFitted", "fitted paint"},
                                    {"BM_BoxPaint100Panned", "BM_Cairo100", "100 % after a scroll step"},
                                    {"BM_BoxPaintWheelStep", "BM_CairoWheelStep", "after a wheel zoom step"},
                                    {"BM_BoxPaintWheelStep", "BM_CairoWheelStepNearest",
                                     "after a wheel zoom step, beside the nearest pixel"}});
}
