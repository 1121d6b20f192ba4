// Frame time of a scene window of 1920 x 1080 holding 200 shapes: the off-screen paint of the invalid
// rectangles and their copy to the window, for one invalid rectangle of 100 x 100 and for the whole window.
// Needs an X display (run it under xvfb-run -s "-screen 0 1920x1080x24"); without one every case is skipped
// with a message.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

constexpr int SceneWidth = 1920;
constexpr int SceneHeight = 1080;
constexpr int ShapeCount = 200;

// A filled rectangle or ellipse with an outline, at the object's absolute opacity.
class TBenchShape : public TvxVisualObject {
public:
    TBenchShape(TvxColor AColor, bool AEllipse) : TvxVisualObject(nullptr), FColor(AColor), FEllipse(AEllipse) {}

    void Paint() override {
        TvxCanvas* canvas = Canvas();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(FColor);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(0xFF202020);
        canvas->SetStrokeThickness(1);
        if (FEllipse) {
            canvas->FillEllipse(LocalRect(), AbsoluteOpacity());
            canvas->DrawEllipse(LocalRect(), AbsoluteOpacity());
        } else {
            canvas->FillRect(LocalRect(), 4, 4, AllCorners, AbsoluteOpacity(), vxCornerRound);
            canvas->DrawRect(LocalRect(), 4, 4, AllCorners, AbsoluteOpacity(), vxCornerRound);
        }
    }

private:
    TvxColor FColor;
    bool FEllipse;
};

// The window with its scene, made once; Error is set when there is no display.
struct TBenchWindow {
    std::string Error;
    TForm* Form = nullptr;
    TvxScene* Scene = nullptr;

    TBenchWindow() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            Error = "skipped: no X display (run under xvfb-run)";
            return;
        }
        try {
            InitApplication();
        } catch (const std::exception& e) {
            Error = std::string("skipped: ") + e.what();
            return;
        }
        VxKitInit();
        VxKitInitGdiPlus();
        VxSceneKitInit();
        VxScenePaintInit();
        VxSceneHostInit();

        Form = Create<TForm>(nullptr);
        Form->SetBounds(0, 0, SceneWidth, SceneHeight);
        Scene = Create<TvxScene>(Form);
        Scene->SetBounds(0, 0, SceneWidth, SceneHeight);
        Scene->SetParent(Form);
        auto* root = Create<TBenchShape>(0xFFFFFFFF, false);
        Scene->AddObject(root);
        std::mt19937 random(20261213);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        for (int i = 0; i < ShapeCount; ++i) {
            const TvxColor color = 0xFF000000u | (random() & 0xFFFFFF);
            auto* shape = Create<TBenchShape>(color, i % 2 == 1);
            shape->SetBounds(uniform(0, SceneWidth - 120), uniform(0, SceneHeight - 120), uniform(20, 120),
                             uniform(20, 120));
            if (i % 5 == 0) shape->SetRotateAngle(uniform(0, 90));
            if (i % 7 == 0) shape->SetOpacity(0.6f);
            root->AddObject(shape);
        }
        Form->Show();
        for (int i = 0; i < 200 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
    }
};

TBenchWindow& Window() {
    static TBenchWindow window;
    return window;
}

// One frame: the scene renders the rectangles into its canvas and copies them to the window, and the X
// server has the pixels when the frame ends.
void Repaint(benchmark::State& state, const std::vector<TvxRect>& rects) {
    TBenchWindow& w = Window();
    if (!w.Error.empty()) {
        state.SkipWithError(w.Error.c_str());
        return;
    }
    GdkWindow* window = gtk_widget_get_window(w.Form->Handle());
    GdkDisplay* display = gdk_display_get_default();
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    cairo_t* cr = gdk_cairo_create(window);
    G_GNUC_END_IGNORE_DEPRECATIONS
    for (auto _ : state) {
        w.Scene->WMPaint(reinterpret_cast<TvxHandle>(cr), rects);
        cairo_surface_flush(cairo_get_target(cr));
        gdk_display_sync(display);
    }
    cairo_destroy(cr);
    double pixels = 0;
    for (const TvxRect& r : rects) pixels += double(r.Right - r.Left) * double(r.Bottom - r.Top);
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RepaintOneSmallRect(benchmark::State& state) {
    Repaint(state, {{900, 500, 1000, 600}});
}
BENCHMARK(BM_RepaintOneSmallRect)->Unit(benchmark::kMillisecond);

void BM_RepaintWholeScene(benchmark::State& state) {
    Repaint(state, {{0, 0, SceneWidth, SceneHeight}});
}
BENCHMARK(BM_RepaintWholeScene)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf
