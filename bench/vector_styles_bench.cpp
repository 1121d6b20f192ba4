// Frame times of the styled layer, off-screen into a 1920 x 1080 bitmap: ten pages of markup text (mixed
// fonts, colours and links) laid out and drawn, one long paragraph of plain text in a narrow box, and a scene
// host of 1,000 styled shapes with drop shadows, painted from the effect caches and with every shadow rebuilt.

#include <benchmark/benchmark.h>

#include <string>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/kit_start.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;

void StartKit() {
    static bool started = false;
    if (started) return;
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    started = true;
}

// About ten printed pages: 60 paragraphs of several styled sentences with a link each.
std::string TenPages() {
    std::string text;
    for (int p = 0; p < 60; ++p) {
        text += "<p><font size=\"9\" family=\"DejaVu Serif\"><b>Section " + std::to_string(p + 1) + "</b></font><br/>";
        for (int s = 0; s < 6; ++s)
            text += "The <i>quick</i> brown fox jumps over the <font color=\"#FF3060A0\">lazy dog</font> while "
                    "<u>every</u> word keeps its own look; ";
        text += "<a href=\"https://example.invalid/" + std::to_string(p) + "\">read more</a></p>";
    }
    return text;
}

void BM_MarkupTenPages(benchmark::State& state) {
    StartKit();
    auto bitmap = MakeOwned<TvxBitmap>(FrameWidth, FrameHeight);
    TvxCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetFamily("DejaVu Sans");
    canvas->Font()->SetSize(11);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFF000000);
    const std::string text = TenPages();
    for (auto _ : state) {
        bitmap->Clear(0xFFFFFFFF);
        std::vector<TvxHotspot*> links;
        TvxRect rect{20, 20, FrameWidth - 20.0f, 1e6f}, box;
        canvas->BeginScene();
        PaintHTMLText(canvas, text, rect, box, 1, 1, false, &links);
        canvas->EndScene();
        for (TvxHotspot* h : links) h->Free();
        benchmark::DoNotOptimize(box);
    }
    state.SetLabel(std::to_string(text.size()) + " bytes of markup");
}
BENCHMARK(BM_MarkupTenPages)->Unit(benchmark::kMillisecond);

// One paragraph of plain text, a single run of state.range(0) bytes, laid out and drawn in a box 400 wide:
// every line is cut from the one run, so the time shows whether the layout stays linear in the run's length.
void BM_MarkupParagraph(benchmark::State& state) {
    StartKit();
    const size_t bytes = size_t(state.range(0));
    std::string text;
    const std::string words = "The quick brown fox jumps over the lazy dog and keeps running along the river; ";
    while (text.size() < bytes) text += words;
    text.resize(bytes);
    auto bitmap = MakeOwned<TvxBitmap>(400, 300);
    TvxCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetFamily("DejaVu Sans");
    canvas->Font()->SetSize(11);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFF000000);
    float height = 0;
    for (auto _ : state) {
        TvxRect rect{0, 0, 400, 1e9f}, box;
        canvas->BeginScene();
        PaintHTMLText(canvas, text, rect, box, 1, 1, false, nullptr);
        canvas->EndScene();
        height = vxRectHeight(box);
    }
    state.SetLabel(std::to_string(bytes) + " bytes, " + std::to_string(int(height)) + " px high");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MarkupParagraph)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// 1,000 gradient shapes with drop shadows in an off-screen scene host drawing into a 1920 x 1080 bitmap:
// the scene paints its roots' children with their effects, as a window would show them.
struct TShapeScene {
    Owned<TvxBitmap> Bitmap = MakeOwned<TvxBitmap>(FrameWidth, FrameHeight);
    TvxCustomScene* Scene = nullptr;
    TvxLayout* Root = nullptr;
    TShapeScene() {
        Scene = Create<TvxCustomScene>(nullptr);
        Scene->SetCanvas(DefaultCanvasClass->CreateFromBitmap(Bitmap.get()));
        Scene->SetBounds(0, 0, FrameWidth, FrameHeight);
        Root = Create<TvxLayout>();
        Root->SetBounds(0, 0, FrameWidth, FrameHeight);
        Scene->AddObject(Root);
        for (int i = 0; i < 1000; ++i) {
            TvxShape* shape = i % 2 ? static_cast<TvxShape*>(Create<TvxRectangle>()) : Create<TvxEllipse>();
            shape->SetBounds(float((i * 37) % (FrameWidth - 60)), float((i * 53) % (FrameHeight - 40)), 50, 30);
            shape->Fill()->SetStyle(vxBrushGradient);
            shape->Fill()->Gradient()->SetColor("#FF5080C0");
            shape->Fill()->Gradient()->SetColor1("#FF203050");
            shape->Stroke()->SetColor("#FF101010");
            if (auto* r = dynamic_cast<TvxRectangle*>(shape)) {
                r->SetxRadius(5);
                r->SetyRadius(5);
            }
            auto* shadow = Create<TvxShadowEffect>();
            shadow->SetParent(shape);
            shape->SetParent(Root);
        }
    }
    ~TShapeScene() { Scene->Free(); }
    TShapeScene(const TShapeScene&) = delete;
    TShapeScene& operator=(const TShapeScene&) = delete;
};

void PaintShapes(benchmark::State& state, bool rebuild) {
    StartKit();
    TShapeScene scene;
    scene.Scene->UpdateBuffer(); // the first paint makes every shadow
    for (auto _ : state) {
        if (rebuild)
            for (int i = 0; i < scene.Root->ChildrenCount(); ++i) scene.Root->Children(i)->Visual()->UpdateEffects();
        scene.Scene->UpdateBuffer();
    }
    // A shadow lies below and right of each shape: the pixel under the first ellipse's shadow is not white.
    state.SetLabel("1000 shapes, shadow pixel " + std::to_string(scene.Bitmap->Pixels(30, 36) >> 24));
}

void BM_ShapesWithShadows_Cached(benchmark::State& state) { PaintShapes(state, false); }
void BM_ShapesWithShadows_Rebuilt(benchmark::State& state) { PaintShapes(state, true); }
BENCHMARK(BM_ShapesWithShadows_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapesWithShadows_Rebuilt)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf
