// The main window under Xvfb: from creation to a shown window; opening a 24-megapixel JPEG; the repaint of a
// 1920 x 1080 window after a layer moved (one frame is 16 ms); saving the decorated picture at the large
// size, and opening plus saving, each against ImageMagick's `convert in.jpg -resize 1920x1920 out.jpg` in
// the same run.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/peer_ratio.h"
#include "layers/balloon_layer.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "helpers/app_identity.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "layers/layered_image.h"
#include "model/model_unit.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace {

using namespace zf;
using namespace zf::testing_scene;
using Clock = std::chrono::steady_clock;

// Starts the units the windows need and makes the one JPEG that the benchmarks open. Without that
// picture nothing here can be measured, so a failing convert ends the program.
struct TWorld {
    std::filesystem::path Dir;
    std::string Picture;
    TWorld() {
        testing_window::StartWindowUnits();
        // The process id in the name keeps two runs at the same time from sharing a folder.
        Dir = std::filesystem::temp_directory_path() / ("zuffalo-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
        Picture = (Dir / "in.jpg").string();
        // 6000 x 4000 with detail, as a camera picture has.
        const std::string make = "convert -size 6000x4000 plasma:fractal -seed 7 -quality 90 '" + Picture + "'";
        if (std::system(make.c_str()) != 0) std::abort();
    }
    ~TWorld() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(Dir, ec);
    }
};

// Made on the first call. Each benchmark calls this before it creates a window, so the units are
// started by then and the making of the picture lies outside the clock.
TWorld& World() {
    static TWorld world;
    return world;
}

TfrmZuffalo* NewWindow(int W, int H) {
    return testing_window::ShownWindow(W, H);
}

void OpenPicture(TfrmZuffalo* window) {
    window->LoadImage(World().Picture);
}

void BM_StartToShownWindow(benchmark::State& state) {
    World();
    for (auto _ : state) {
        const auto start = Clock::now();
        TfrmZuffalo* window = NewWindow(1422, 800);
        // Only the time handed over here counts. Freeing the window and pumping afterwards are
        // left out, though they happen in every iteration.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        window->Free();
        Pump(20);
    }
}

// One window serves all iterations, so from the second one on the load replaces a picture that is
// already open. Creating the window is not timed.
void BM_Open24MegapixelJpeg(benchmark::State& state) {
    World();
    TfrmZuffalo* window = NewWindow(1422, 800);
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenPicture(window);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    window->Free();
    Pump(20);
}

void BM_RepaintAfterLayerMove_1920x1080(benchmark::State& state) {
    World();
    TfrmZuffalo* window = NewWindow(1920, 1080);
    OpenPicture(window);
    Pump(300);
    TvxBalloonLayer* balloon = window->NewBalloon();
    window->NewText();
    Pump(200);
    float x = balloon->Position()->X();
    // Counts paints of the balloon alone; the text layer raises the same event but is filtered out
    // by the comparison. The handler holds references to these locals, so it must be detached
    // before the function ends.
    int painted = 0;
    window->Image()->SetOnPaintLayer([&](TObject*, TvxCanvas*, TvxLayer* Layer) {
        if (Layer == balloon) ++painted;
    });
    for (auto _ : state) {
        // The position changes by one unit every time, so each iteration has a real move to
        // repaint and never sets the same bounds twice.
        x += 1;
        // Taken before the move, so that a paint happening already inside SetBounds ends the wait
        // as well.
        const int before = painted;
        const auto start = Clock::now();
        balloon->SetBounds(x, balloon->Position()->Y(), balloon->Width(), balloon->Height());
        // Until the balloon was painted at its new place and the window's pixels reached the X server.
        PumpUntil([&] { return painted > before; }, 5000);
        gdk_display_sync(gdk_display_get_default());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Detached before the window is freed, so that no late paint can reach the handler's
    // references.
    window->Image()->SetOnPaintLayer(nullptr);
    window->Free();
    Pump(20);
}

// Opening the picture and adding the balloon happen once, before the loop; the clock covers
// SaveMergedTo only. Each iteration writes to the same output path.
void BM_SaveLarge(benchmark::State& state) {
    World();
    TfrmZuffalo* window = NewWindow(1422, 800);
    OpenPicture(window);
    window->NewBalloon();
    const std::string out = (World().Dir / "ours.jpg").string();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!window->SaveMergedTo(out, 1920)) state.SkipWithError("not saved");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    window->Free();
    Pump(20);
}

// Loading and saving both lie inside the clock, which matches the work of one convert run. No
// balloon is added here.
void BM_OpenAndSaveLarge(benchmark::State& state) {
    World();
    TfrmZuffalo* window = NewWindow(1422, 800);
    const std::string out = (World().Dir / "ours.jpg").string();
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenPicture(window);
        if (!window->SaveMergedTo(out, 1920)) state.SkipWithError("not saved");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    window->Free();
    Pump(20);
}

// ImageMagick keeps the proportions within the given box, so 6000 x 4000 becomes 1920 x 1280. The
// time includes starting the shell and the program.
void BM_ConvertResize(benchmark::State& state) {
    World();
    const std::string command = "convert '" + World().Picture + "' -resize 1920x1920 '" +
                                (World().Dir / "peer.jpg").string() + "'";
    for (auto _ : state) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// The bodies report their own times, so each registration needs UseManualTime; without it the
// untimed parts would enter the figures. The iteration counts are fixed because single steps are
// long, and the short repaint gets 30.
BENCHMARK(BM_StartToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Open24MegapixelJpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepaintAfterLayerMove_1920x1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SaveLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndSaveLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertResize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Both rows use the same peer run. In the second one convert still decodes the JPEG while our
    // side has it open already, so only the first row compares like with like.
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_OpenAndSaveLarge", "BM_ConvertResize", "open 24 MP JPEG and save at 1920"},
                                    {"BM_SaveLarge", "BM_ConvertResize", "save the decorated picture at 1920"}});
}
