/*
 * Drives the gauge layer inside a headless viewer, from the position arithmetic up to real mouse
 * events. A fixture builds the viewer, a layer that counts its applies, and a timer that ticks
 * when the test says so, so holding a button can be checked without waiting. The spots get their
 * places during rendering, so a test that aims the mouse at one lays the layer out first, then
 * hovers, presses and releases.
 */
#include <gtest/gtest.h>

#include "layout/view/gauge_layer.h"
#include "layout/view/layout_viewer.h"

namespace zf {
namespace {

// The repeat timer on the test's clock: the test fires each tick.
class TTestTimer : public TcvRepeatTimer {
public:
    bool On = false;
    // The interval at each start, in order, so a test can see the first delay and the later
    // repeats.
    std::vector<uint32_t> Starts;
    void Start() override {
        On = true;
        Starts.push_back(Interval());
    }
    void Stop() override { On = false; }
    // Fails when the timer is stopped. ASSERT_TRUE leaves just this method, so the tick is skipped
    // but the calling test goes on.
    void Fire() {
        ASSERT_TRUE(On);
        Tick();
    }
};

class TCountingGaugeLayer : public TcvGaugeLayer {
public:
    using TcvGaugeLayer::TcvGaugeLayer;
    int Applies = 0;
    // Counts, then runs the real apply, so OnApplied still fires.
    bool Apply() override {
        ++Applies;
        return TcvGaugeLayer::Apply();
    }
};

// Viewer is the owning handle; Layer and Timer are plain pointers that must not be used once the
// fixture is gone.
struct GaugeFixture {
    Owned<TcvImageViewer> Viewer;
    TCountingGaugeLayer* Layer;
    TTestTimer* Timer;
    GaugeFixture() {
        Viewer = MakeOwned<TcvImageViewer>();
        Viewer->SetBounds(0, 0, 816, 416);
        Viewer->Picture()->SetSize(800, 400);
        // One flat opaque colour, so a pixel that differs from it must have been painted by a
        // layer.
        Viewer->Picture()->Clear(0xFF405060);
        Layer = Create<TCountingGaugeLayer>(Viewer.get());
        Timer = Create<TTestTimer>();
        Layer->SetRepeatTimer(Timer);
        Layer->Show();
    }
    TcvGauge* Gauge() { return Layer->Gauges()->Items(0); }
    // Renders for the side effect: the spots and the gutter get their coordinates, and the bitmap
    // is thrown away.
    void Lay() {
        TBitmap32 out;
        Viewer->Render(&out);
    }
    static TPoint Centre(TLvHotSpot* s) { return {s->Left() + s->Width() / 2, s->Top() + s->Height() / 2}; }
    // Two moves: the first also focuses the layer.
    void Hover(TPoint p) {
        Viewer->MouseMove({}, p.X - 1, p.Y);
        Viewer->MouseMove({}, p.X, p.Y);
    }
};

TEST(Gauges, PositionsAndPixelsOnA400PixelGutter) {
    GaugeFixture f;
    TcvGauge* g = f.Gauge();
    g->SetGutterRect({10, 0, 410, 10});
    // The 101 positions spread over 396 of the 400 pixels, 3.96 apiece: 50 lies 198 in, and 100
    // starts at 406, which leaves 4 pixels for its own mark.
    EXPECT_EQ(g->XFromPosition(50), 10 + 198);
    EXPECT_EQ(g->XFromPosition(0), 10);
    EXPECT_EQ(g->XFromPosition(100), 10 + 396);
    // Pixels outside the gutter clamp to the ends, 5 to position 0 and 500 to position 100.
    EXPECT_EQ(g->PositionFromX(410), 100);
    EXPECT_EQ(g->PositionFromX(5), 0);
    EXPECT_EQ(g->PositionFromX(500), 100);
    EXPECT_EQ(g->PositionFromX(210), 50);
    int lo, hi;
    g->PositionBounds(100, lo, hi);
    EXPECT_EQ(lo, 406);
    EXPECT_EQ(hi, 410);
    // A position below the range gets bounds that start at the gutter's left edge, not to the left
    // of it.
    g->PositionBounds(-20, lo, hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 13);
}

TEST(Gauges, PositionClampsAndNotifiesOnce) {
    GaugeFixture f;
    TcvGauge* g = f.Gauge();
    int changes = 0, layerChanges = 0;
    f.Layer->OnGaugeChange = [&](TObject*, TcvGauge* changed) {
        ++layerChanges;
        EXPECT_EQ(changed, g);
    };
    // A new gauge starts at 33, so the first set below is a real change.
    EXPECT_EQ(g->Position(), 33);
    g->SetPosition(150);
    EXPECT_EQ(g->Position(), 100);
    EXPECT_EQ(layerChanges, 1);
    g->OnChange = [&](TObject*) { ++changes; };
    // The gauge already stands at 100 after the clamp of 150, so nothing is announced: what counts
    // is a changed value, not a call.
    g->SetPosition(100);
    EXPECT_EQ(changes, 0);
    g->SetPosition(-4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g->Position(), 0);
}

TEST(Gauges, PositionNames) {
    GaugeFixture f;
    TcvGauge* g = f.Gauge();
    // With the default minimum of 0, -3 would be clamped and its name could not be checked.
    g->MinValue = -10;
    const std::pair<int, const char*> cases[] = {{5, "+5"}, {-3, "-3"}, {0, "+0"}};
    for (auto [p, text] : cases) {
        g->SetPosition(p);
        std::string name;
        g->GetPositionName(name);
        EXPECT_EQ(name, text);
    }
    // A switch is a gauge with two named positions, 0 for OFF and 1 for ON, and has no step
    // buttons.
    TcvGauge* s = f.Layer->AddSwitch("Grid");
    std::string name;
    s->GetPositionName(name);
    EXPECT_EQ(name, "OFF");
    s->SetPosition(1);
    s->GetPositionName(name);
    EXPECT_EQ(name, "ON");
    EXPECT_FALSE(s->ShowNavButtons());
}

TEST(Gauges, ApplyAskedFirstCancelAndOtherButtons) {
    GaugeFixture f;
    int applied = 0, cancelled = 0, clicked = 0;
    bool allow = false;
    // The handler reads allow at each call, so flipping the variable later changes the answer.
    f.Layer->OnCanApply = [&](TObject*, bool& can) { can = allow; };
    f.Layer->OnApplied = [&](TObject*) { ++applied; };
    f.Layer->OnCancel = [&](TObject*) { ++cancelled; };
    f.Layer->OnButtonClick = [&](TObject*, TLvHotSpot*) { ++clicked; };
    // A refusal stops the click before Apply itself, not just before the event.
    f.Layer->ButtonClicked(f.Layer->ApplyButton());
    EXPECT_EQ(f.Layer->Applies, 0);
    EXPECT_EQ(applied, 0);
    allow = true;
    f.Layer->ButtonClicked(f.Layer->ApplyButton());
    EXPECT_EQ(f.Layer->Applies, 1);
    EXPECT_EQ(applied, 1);
    f.Layer->ButtonClicked(f.Layer->CancelButton());
    EXPECT_EQ(cancelled, 1);
    TLvHotSpot* extra = f.Layer->AddButton("pbMore", "More");
    f.Layer->ButtonClicked(extra);
    // Exactly 1 also shows that the apply and cancel clicks above did not reach OnButtonClick.
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(f.Layer->RemoveButton("pbMore"));
    EXPECT_FALSE(f.Layer->RemoveButton("pbMore"));
}

TEST(Gauges, LayoutPlacesButtonsAndTheGaugeAboveThem) {
    GaugeFixture f;
    f.Lay();
    TcvGauge* g = f.Gauge();
    TLvHotSpot* apply = f.Layer->ApplyButton();
    TLvHotSpot* cancel = f.Layer->CancelButton();
    // The viewport is 800 x 400; the gauge right-aligned: W = 400 (the buffer's half, at most 400).
    EXPECT_EQ(apply->Left(), 800 - 400 - 35);
    EXPECT_EQ(apply->Top(), 400 - 30);
    EXPECT_EQ(cancel->Left(), apply->Left() + apply->Width() + 15);
    TRect bar{g->BarSpot()->Left(), g->BarSpot()->Top(), g->BarSpot()->Left() + g->BarSpot()->Width(),
              g->BarSpot()->Top() + g->BarSpot()->Height()};
    // The bar is 16 high and 400 wide, from 365 to 765, which leaves 35 pixels at the right. Its
    // bottom edge is one button height above the buttons' top at 370.
    EXPECT_EQ(bar, (TRect{365, 400 - 30 - apply->Height() - 16, 765, 400 - 30 - apply->Height()}));
    // The gutter is the bar less 7 pixels at each side and 4 above and below: 386 by 8.
    EXPECT_EQ(g->GutterRect(), (TRect{372, bar.Top + 4, 758, bar.Bottom - 4}));
    EXPECT_NE(f.Layer->PaintedArea().Right, 0);
}

TEST(Gauges, HoldingTheNavButtonRepeatsOnTheTimer) {
    GaugeFixture f;
    f.Lay();
    TcvGauge* g = f.Gauge();
    TPoint plus = GaugeFixture::Centre(g->RightNavSpot());
    f.Hover(plus);
    // A timer tick brings no coordinates, unlike a mouse event, so the cursor is put on the button
    // too.
    f.Viewer->SetHeadlessCursor(plus);
    f.Viewer->MouseDown(lcl::mbLeft, {lcl::ssLeft}, plus.X, plus.Y);
    EXPECT_EQ(g->Position(), 34) << "one step at once";
    EXPECT_EQ(f.Timer->Starts, (std::vector<uint32_t>{200}));
    f.Timer->Fire();
    EXPECT_EQ(g->Position(), 35);
    f.Timer->Fire();
    EXPECT_EQ(g->Position(), 36);
    // The press waits 200 before the first repeat; each tick then starts the timer again with 10.
    EXPECT_EQ(f.Timer->Starts, (std::vector<uint32_t>{200, 10, 10}));
    f.Viewer->MouseUp(lcl::mbLeft, {}, plus.X, plus.Y);
    EXPECT_FALSE(f.Timer->On);
    EXPECT_EQ(f.Timer->Tag, 0);
    EXPECT_EQ(f.Layer->ActiveGauge, nullptr);
    EXPECT_FALSE(f.Viewer->Panning()) << "a press on a gauge never pans";
    TPoint minus = GaugeFixture::Centre(g->LeftNavSpot());
    f.Hover(minus);
    // From 36, a press and release with no tick between them is a single step down to 35.
    f.Viewer->MouseDown(lcl::mbLeft, {lcl::ssLeft}, minus.X, minus.Y);
    f.Viewer->MouseUp(lcl::mbLeft, {}, minus.X, minus.Y);
    EXPECT_EQ(g->Position(), 35);
}

TEST(Gauges, GutterPressSetsAndDragsThePosition) {
    GaugeFixture f;
    f.Lay();
    TcvGauge* g = f.Gauge();
    TRect gut = g->GutterRect();
    int y = (gut.Top + gut.Bottom) / 2;
    f.Hover({gut.Left + 10, y});
    f.Viewer->MouseDown(lcl::mbLeft, {lcl::ssLeft}, gut.Left + 10, y);
    EXPECT_EQ(g->Position(), g->PositionFromX(gut.Left + 10));
    EXPECT_TRUE(f.Layer->Dragging);
    // The drag goes on 40 pixels past the gutter's end and the position stops at 100.
    f.Viewer->MouseMove({lcl::ssLeft}, gut.Right + 40, y);
    EXPECT_EQ(g->Position(), 100);
    f.Viewer->MouseUp(lcl::mbLeft, {}, gut.Right + 40, y);
    EXPECT_FALSE(f.Layer->Dragging);
    g->SetEnabled(false);
    f.Lay();
    // The same spot near the left end that set a low position before; staying at 100 shows that
    // the press had no effect.
    f.Hover({gut.Left + 10, y});
    f.Viewer->MouseDown(lcl::mbLeft, {lcl::ssLeft}, gut.Left + 10, y);
    EXPECT_EQ(g->Position(), 100) << "a disabled gauge does not move";
    f.Viewer->MouseUp(lcl::mbLeft, {}, gut.Left + 10, y);
}

TEST(Gauges, ClickingApplyFiresOnPressAndSwallowsTheRest) {
    GaugeFixture f;
    f.Lay();
    int applied = 0;
    f.Layer->OnApplied = [&](TObject*) { ++applied; };
    TPoint p = GaugeFixture::Centre(f.Layer->ApplyButton());
    f.Hover(p);
    f.Viewer->MouseDown(lcl::mbLeft, {lcl::ssLeft}, p.X, p.Y);
    // Applied before the button is released; the release below must not count a second time.
    EXPECT_EQ(applied, 1);
    f.Viewer->MouseUp(lcl::mbLeft, {}, p.X, p.Y);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(f.Viewer->Panning());
}

TEST(Gauges, MergedOutputLeavesThePanelOut) {
    GaugeFixture f;
    Owned<TcvBitmap32> merged(f.Viewer->GetMergedBitmap());
    // Samples every seventh pixel. The bar is 16 high and 400 wide, so a grid this fine could not
    // miss it.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(merged->Pixel(x, y), 0xFF405060u);
    EXPECT_TRUE(f.Layer->ShowGauges);
    EXPECT_TRUE(f.Layer->Visible());
    TBitmap32 shown;
    // Nothing has been laid out for the window yet, so the bar's coordinates may be read after
    // this call, not before.
    f.Viewer->Render(&shown);
    TcvGauge* g = f.Gauge();
    // Two pixels in and one down is inside the bar but outside the gutter, which starts 7 in and 4
    // down.
    EXPECT_NE(shown.Pixel(g->BarSpot()->Left() + 2, g->BarSpot()->Top() + 1), 0xFF405060u) << "the window shows it";
}

} // namespace
} // namespace zf
