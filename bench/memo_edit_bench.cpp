// A memo holding 10,000 lines (about 1 MB): laying the whole text out, typing one character in the middle
// line and repainting the memo, and scrolling down by a page and repainting. Off-screen: the memo sits in a
// scene that paints into a bitmap with the kit's real canvas. The typing figure should stay well below a
// frame (16 ms). The memo's focus glow is off: that effect blurs the whole control on every repaint and
// is measured once on its own.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/lcl/keys.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/memo.h"
#include "vector/scene/background.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using namespace testing;

constexpr int LineCountInText = 10000;

// Lines of 96 to 104 characters with their CR LF: about 1 MB in all.
std::string MemoText() {
    std::string text;
    const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ";
    for (int i = 0; i < LineCountInText; ++i) {
        std::string line = std::to_string(i) + " ";
        while (line.size() < 96 + static_cast<size_t>(i % 9)) line += words.substr(0, 96 + i % 9 - line.size());
        text += line + "\r\n";
    }
    return text;
}

struct TMemoScene {
    Owned<TvxBitmap> Bitmap = MakeOwned<TvxBitmap>(640, 480);
    TTestScene Scene{Bitmap.get()};
    TvxBackground* Root = nullptr;
    TvxMemo* Memo = nullptr;
    std::string Text = MemoText();

    TMemoScene() {
        Root = Create<TvxBackground>();
        Root->SetBounds(0, 0, 640, 480);
        Scene.AddObject(Root);
        Memo = Create<TvxMemo>(Root);
        Root->AddObject(Memo);
        Memo->SetBounds(10, 10, 620, 460);
        Memo->SetAutoSelect(false);
        Memo->SetDisableFocusEffect(true);
        Memo->ApplyResource();
        Memo->SetFocus();
    }
    ~TMemoScene() {
        Scene.RemoveObject(Root);
        Root->Free();
    }
    void Repaint() {
        const TvxRect r = Memo->AbsoluteRect();
        PaintScene(Scene, &r);
    }
    void Key(uint16_t key, char32_t ch = 0) { Memo->KeyDown(key, ch, {}); }
};

TMemoScene& Shared() {
    static bool started = [] {
        StartPaintKit();
        VxControlsKitInit();
        return true;
    }();
    (void)started;
    static TMemoScene scene;
    return scene;
}

void BM_MemoLayout(benchmark::State& state) {
    TMemoScene& s = Shared();
    for (auto _ : state) {
        s.Memo->SetText("");
        s.Memo->SetText(s.Text);
        benchmark::DoNotOptimize(s.Memo->LineCount());
    }
    state.counters["lines"] = s.Memo->LineCount();
}
BENCHMARK(BM_MemoLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoTypeInTheMiddleAndRepaint(benchmark::State& state) {
    TMemoScene& s = Shared();
    s.Memo->SetText(s.Text);
    s.Memo->SetCaretPosition({LineCountInText / 2, 40});
    s.Repaint();
    for (auto _ : state) {
        s.Key(0, U'x');
        s.Repaint();
        state.PauseTiming();
        s.Key(VK_BACK);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoTypeInTheMiddleAndRepaint)->Unit(benchmark::kMillisecond);

// The same with the style's focus glow shown.
void BM_MemoTypeWithFocusGlow(benchmark::State& state) {
    TMemoScene& s = Shared();
    s.Memo->SetDisableFocusEffect(false);
    s.Scene.SetFocused(nullptr);
    s.Memo->SetFocus();
    BM_MemoTypeInTheMiddleAndRepaint(state);
    s.Scene.SetFocused(nullptr);
    s.Memo->SetDisableFocusEffect(true);
    s.Memo->SetFocus();
}
BENCHMARK(BM_MemoTypeWithFocusGlow)->Unit(benchmark::kMillisecond);

void BM_MemoScrollAPageAndRepaint(benchmark::State& state) {
    TMemoScene& s = Shared();
    s.Memo->SetText(s.Text);
    s.Memo->SetCaretPosition({0, 0});
    for (auto _ : state) {
        s.Key(VK_NEXT);
        s.Repaint();
        if (s.Memo->CaretPosition().Line >= LineCountInText - 100) {
            state.PauseTiming();
            s.Memo->SetCaretPosition({0, 0});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MemoScrollAPageAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf
