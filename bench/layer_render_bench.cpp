// The layered picture's render times: a 6000 x 4000 picture (24 megapixels) with 10 speech balloons (text
// with an outline, a balloon outline and a drop shadow) and 5 vector layers drawing the project's clip-art.
// - FullRender/1: the layers over a copy of the whole picture at scale 1.
// - FullRenderNoLayers: the copy of the whole picture alone.
// - SaveSize1920: the same at the 1920-pixel save size.
// - ViewMoveRepaint: one balloon moved by a few pixels in a 1920 x 1080 view, then the view painted again
//   (the view-size picture copied in and every layer painted over it), with the layers at the view's scale.
// - ViewMoveOnly / ViewRepaintOnly: the two halves of the above on their own.
// - FrameDragStep: the layered image control of the view's size with the same layers; one selected balloon
//   moved by its selection frame a few pixels to and fro, as each mouse move of a drag moves it.
// Run with --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for the median of 3.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layers/balloon_layer.h"
#include "layers/balloon_shapes.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/layer_paint.h"
#include "layers/layered_image.h"
#include "layers/vector_layer.h"
#include "rtl/object.h"
#include "rtl/string_list.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/geometry.h"
#include "vector/core/kit_start.h"
#include "vector/scene/selection.h"

namespace zf {
namespace bench {
// The clip-art folder of this clone (a generated file).
const char* ClipArtDir();
} // namespace bench

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;
constexpr int BalloonCount = 10;
constexpr int ClipArtCount = 5;

// A picture with some structure, so the copies and scaled draws are not of one flat colour.
Owned<TvxBitmap> MakePicture(int W, int H) {
    auto picture = MakeOwned<TvxBitmap>(W, H);
    picture->BeginMap();
    for (int y = 0; y < H; ++y) {
        TvxColor* row = picture->Scanline(y);
        for (int x = 0; x < W; ++x)
            row[x] = 0xFF000000u | (uint32_t(x * 255 / W) << 16) | (uint32_t(y * 255 / H) << 8) | uint32_t((x ^ y) & 255);
    }
    picture->EndMap();
    return picture;
}

// The project's clip-art drawings, as the picker hands them to a new vector layer.
std::string ClipArt(int i) {
    static const char* const names[] = {"sun", "leaf", "balloon"};
    Owned<TStringList> lines = MakeOwned<TStringList>();
    lines->LoadFromFile(std::string(bench::ClipArtDir()) + "/" + names[i % 3] + ".svg");
    return lines->Text();
}

// The list of 10 balloons and 5 clip-art layers spread over the picture, in picture coordinates.
struct TBenchScene {
    TvxLayers OwnLayers;
    TvxLayers& Layers;
    std::vector<TvxBalloonLayer*> Balloons;

    // The layers go into AInto (a control's list), else into a list of the scene's own.
    explicit TBenchScene(TvxLayers* AInto = nullptr) : Layers(AInto ? *AInto : OwnLayers) {
        for (int i = 0; i < BalloonCount; ++i) {
            auto* balloon = Create<TvxBalloonLayer>(nullptr);
            balloon->BeginUpdate();
            balloon->Path()->SetData(kBuiltInBalloonPath);
            TvxBounds padding(kBuiltInBalloonPadding);
            balloon->SetTextPadding(&padding);
            balloon->SetBounds(float(200 + (i % 5) * 1150), float(200 + (i / 5) * 1900), 1000, 700);
            balloon->Fill()->SetSolidColor(0xFFFFFFF0);
            balloon->Stroke()->SetStyle(vxBrushSolid);
            balloon->Stroke()->SetSolidColor(0xFF202020);
            balloon->SetStrokeThickness(8);
            balloon->Font()->SetFamily(BalloonFontFamily());
            balloon->Font()->SetSize(72);
            balloon->FontFill()->SetSolidColor(0xFF101010);
            balloon->FontStroke()->SetStyle(vxBrushSolid);
            balloon->FontStroke()->SetSolidColor(0xFFFFFFFF);
            balloon->SetFontStrokeThickness(3);
            balloon->SetText("Look at this! Balloon number " + std::to_string(i + 1) + " speaks.");
            balloon->EndUpdate();
            Layers.Add(balloon);
            TvxLayerFX* fx = balloon->LayerFX();
            fx->ShadowSettings()->SetDistance(20);
            fx->ShadowSettings()->SetSize(16);
            fx->SetShowShadow(true);
            Balloons.push_back(balloon);
        }
        for (int i = 0; i < ClipArtCount; ++i) {
            TvxVectorLayer* layer = Layers.AddVectorLayer(ClipArt(i));
            layer->SetBounds(float(400 + i * 1100), 1050, 900, 900);
        }
    }

    // Timings of layers that render nothing would say nothing: every layer must have a picture, and every
    // balloon its shadow.
    bool Rendered() const {
        for (int i = 0; i < Layers.Count(); ++i)
            if (Layers.Items(i)->Bitmap()->IsEmpty()) return false;
        return std::all_of(Balloons.begin(), Balloons.end(), [](TvxBalloonLayer* b) { return b->HasFX(); });
    }
};

struct TBenchKit {
    TBenchKit() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

void EnsureKit() {
    static TBenchKit kit;
}

// Timings of layers that render nothing would say nothing: a case whose scene did not render stops.
bool ReadyScene(benchmark::State& state, const TBenchScene& scene) {
    if (scene.Rendered()) return true;
    state.SkipWithError("the layers rendered no picture");
    return false;
}

void BM_FullRender(benchmark::State& state) {
    EnsureKit();
    Owned<TvxBitmap> picture = MakePicture(PictureWidth, PictureHeight);
    TBenchScene scene;
    ReadyScene(state, scene);
    for (auto _ : state) {
        auto target = MakeOwned<TvxBitmap>();
        RenderLayersToBitmap(&scene.Layers, picture.get(), 1, target.get());
        benchmark::DoNotOptimize(target->Bits());
    }
    state.SetLabel("6000x4000, 10 balloons + 5 clip-art vector layers, scale 1");
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the full render: the picture copied into the target with no layer on it.
void BM_FullRenderNoLayers(benchmark::State& state) {
    EnsureKit();
    Owned<TvxBitmap> picture = MakePicture(PictureWidth, PictureHeight);
    TvxLayers none;
    for (auto _ : state) {
        auto target = MakeOwned<TvxBitmap>();
        RenderLayersToBitmap(&none, picture.get(), 1, target.get());
        benchmark::DoNotOptimize(target->Bits());
    }
}
BENCHMARK(BM_FullRenderNoLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSize1920(benchmark::State& state) {
    EnsureKit();
    Owned<TvxBitmap> picture = MakePicture(PictureWidth, PictureHeight);
    TBenchScene scene;
    ReadyScene(state, scene);
    const float scale = 1920.0f / PictureWidth;
    for (auto _ : state) {
        auto target = MakeOwned<TvxBitmap>(1920, int(PictureHeight * scale));
        RenderLayersToBitmap(&scene.Layers, picture.get(), scale, target.get());
        benchmark::DoNotOptimize(target->Bits());
    }
    state.SetLabel("1920x1280 from 6000x4000");
}
BENCHMARK(BM_SaveSize1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view: the picture fitted into 1920 x 1080 and the layers at that scale, as the control holds them
// while the user works.
struct TBenchView {
    TBenchScene Scene;
    Owned<TvxBitmap> Picture;
    Owned<TvxBitmap> Screen = MakeOwned<TvxBitmap>(ViewWidth, ViewHeight);
    float Step = 6;

    TBenchView() {
        const float scale = std::min(float(ViewWidth) / PictureWidth, float(ViewHeight) / PictureHeight);
        Owned<TvxBitmap> full = MakePicture(PictureWidth, PictureHeight);
        Picture = MakeOwned<TvxBitmap>(int(PictureWidth * scale), int(PictureHeight * scale));
        Picture->DrawBitmap(full.get(), full->BoundsRect(), Picture->BoundsRect(), 1, false);
        Scene.Layers.SetViewRect({0, 0, float(Picture->Width()), float(Picture->Height())});
        for (int i = 0; i < Scene.Layers.Count(); ++i) {
            TvxLayer* layer = Scene.Layers.Items(i);
            layer->SetScale(scale);
            layer->Refresh();
        }
        Scene.Layers.TakeInvalidRect();
    }

    // Drags the first balloon a few pixels to and fro, as a mouse move does.
    void Move() {
        TvxBalloonLayer* balloon = Scene.Balloons[0];
        const TvxRect r = balloon->BoundsRect();
        balloon->SetBoundsRect({r.Left + Step, r.Top + Step, r.Right + Step, r.Bottom + Step});
        balloon->Repaint();
        Step = -Step;
    }

    void Repaint() {
        Screen->Clear(0xFF808080);
        Screen->DrawBitmap(Picture.get(), Picture->BoundsRect(), Picture->BoundsRect(), 1, true);
        PaintLayers(&Scene.Layers, Screen.get());
    }
};

void BM_ViewMoveRepaint(benchmark::State& state) {
    EnsureKit();
    TBenchView view;
    ReadyScene(state, view.Scene);
    for (auto _ : state) {
        view.Move();
        benchmark::DoNotOptimize(view.Scene.Layers.TakeInvalidRect());
        view.Repaint();
        benchmark::DoNotOptimize(view.Screen->Bits());
    }
    state.SetLabel("1920x1080 view, one balloon moved, whole view painted");
}
BENCHMARK(BM_ViewMoveRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewMoveOnly(benchmark::State& state) {
    EnsureKit();
    TBenchView view;
    ReadyScene(state, view.Scene);
    for (auto _ : state) {
        view.Move();
        benchmark::DoNotOptimize(view.Scene.Layers.TakeInvalidRect());
    }
}
BENCHMARK(BM_ViewMoveOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewRepaintOnly(benchmark::State& state) {
    EnsureKit();
    TBenchView view;
    ReadyScene(state, view.Scene);
    for (auto _ : state) {
        view.Repaint();
        benchmark::DoNotOptimize(view.Screen->Bits());
    }
}
BENCHMARK(BM_ViewRepaintOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The control of the view's size showing the picture fitted, its layers at the drawn scale (as the control
// holds them), the first balloon selected.
struct TBenchControl {
    TvxLayeredImage* Image = Create<TvxLayeredImage>(nullptr);
    std::unique_ptr<TBenchScene> Scene;
    bool Right = true;

    TBenchControl() {
        Image->SetBounds(0, 0, ViewWidth, ViewHeight);
        Image->SetAllowUndo(false); // as the main window has it
        Image->SetBitmap(MakePicture(PictureWidth, PictureHeight).get());
        Scene = std::make_unique<TBenchScene>(Image->Layers());
        const float scale = vxRectWidth(Image->BitmapRect()) / PictureWidth;
        for (int i = 0; i < Scene->Layers.Count(); ++i) Scene->Layers.Items(i)->SetScale(scale);
        Scene->Balloons[0]->SetShowSizeGrip(true);
    }
    ~TBenchControl() {
        Scene.reset();
        Image->Free();
    }

    // One drag step: the frame moved by 6 pixels (Shift and an arrow key go through the same route).
    void Step() {
        uint16_t key = Right ? 39 : 37;
        char32_t ch = 0;
        Scene->Balloons[0]->SelectionFrame()->KeyDown(key, ch, {ssShift});
        Right = !Right;
    }
};

void BM_FrameDragStep(benchmark::State& state) {
    EnsureKit();
    TBenchControl control;
    ReadyScene(state, *control.Scene);
    for (auto _ : state) control.Step();
    state.SetLabel("1920x1080 control, one selected balloon moved by its frame");
}
BENCHMARK(BM_FrameDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zf
