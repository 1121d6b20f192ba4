// Gradients of 200 stops drawn by two threads at once, each on its own buffered canvas: every stop lands where
// it belongs, and both threads draw exactly what one thread alone draws.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/gradient.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

constexpr int Stops = 200;
constexpr int Width = 796; // four pixels a stop
constexpr int Height = 8;

// Stop k at k / 199: red rising with k, blue falling, green alternating so that neighbours differ.
TvxColor StopColor(int k) {
    return 0xFF000000u | TvxColor(k * 255 / (Stops - 1)) << 16 | TvxColor(k % 2 ? 0xC0 : 0x40) << 8 |
           TvxColor(255 - k * 255 / (Stops - 1));
}

std::vector<TvxColor> DrawGradient() {
    Owned<TvxCanvas> canvas(DefaultCanvasClass->Create(Width, Height));
    TvxBrush* fill = canvas->Fill();
    fill->SetStyle(vxBrushGradient);
    TvxGradientPoints* points = fill->Gradient()->Points();
    points->Clear();
    for (int k = 0; k < Stops; ++k) {
        TvxGradientPoint* p = fill->Gradient()->AddPoint("#FF000000", float(k) / (Stops - 1));
        p->SetIntColor(StopColor(k));
    }
    canvas->BeginScene();
    canvas->Clear(0);
    canvas->FillRect({0, 0, float(Width), float(Height)}, 0, 0, AllCorners, 1, vxCornerRound);
    canvas->EndScene();
    const auto* bits = static_cast<const TvxColor*>(canvas->BufferBits());
    return {bits, bits + Width * Height};
}

TEST(GradientThreads, TwoThreadsDrawTwoHundredStopsAlike) {
    VxKitInit();
    VxKitInitGdiPlus();
    const std::vector<TvxColor> alone = DrawGradient();
    // Every stop shows near its own position: the green of odd and even stops alternates.
    for (int k = 1; k < Stops - 1; ++k) {
        const int x = int(float(k) / (Stops - 1) * (Width - 1) + 0.5f);
        const int green = int((alone[Height / 2 * Width + x] >> 8) & 0xFF);
        EXPECT_NEAR(green, k % 2 ? 0xC0 : 0x40, 0x30) << "stop " << k << " at x " << x;
    }
    EXPECT_NEAR(int(alone[0] & 0xFF), 255, 3);
    EXPECT_NEAR(int((alone[Width - 1] >> 16) & 0xFF), 255, 3);

    constexpr int Rounds = 10;
    std::vector<std::vector<TvxColor>> results[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&results, t] {
            for (int r = 0; r < Rounds; ++r) results[t].push_back(DrawGradient());
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < Rounds; ++r) EXPECT_EQ(results[t][r], alone) << "thread " << t << " round " << r;
}

} // namespace
} // namespace zf
