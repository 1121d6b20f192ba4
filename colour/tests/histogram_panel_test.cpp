// The histogram panel: bar heights and their scale, pointer feedback with ranges (checked against
// ImageMagick's own count), the black and white points, the fixed size, the mode caption and its timer, the
// clipping icons and the channel menu.
#include "colour/histogram_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/lcl/menus.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class HistogramPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // The bitmap the scene paints into, freed after the scene.
    struct TShot {
        TvxBitmap* Bitmap = Create<TvxBitmap>(400, 200);
        ~TShot() { Bitmap->Free(); }
    } shot;
    testing::TTestScene scene{shot.Bitmap};
    TvxMacHistogram* panel = nullptr;
    TvxBitmap* picture = nullptr;
    // The tests' own time in milliseconds; it moves only when a test moves it.
    uint64_t now = 1000;

    void SetUp() override {
        // Installed before the panel is created, so that the panel's timers run on this clock from
        // the start. It refers to the fixture, which is why TearDown takes it away again.
        SetTimerClock([this] { return now; });
        panel = Create<TvxMacHistogram>();
        scene.AddObject(panel);
        panel->SetBounds(0, 0, 258, 102);
    }
    void TearDown() override {
        scene.RemoveObject(panel);
        panel->Free();
        // The panel was given this bitmap, so the bitmap is freed only after the panel.
        if (picture) picture->Free();
        SetTimerClock(nullptr);
    }
    // Lets the mode caption's second pass.
    void PassCaptionTime() {
        // The caption lasts 1000 ms. Moving the clock alone does nothing: ProcessTimers has to run
        // for the timer to fire.
        now += 1000;
        ProcessTimers();
    }
    // Meant for one call per test, since picture keeps a single bitmap for TearDown to free.
    void SetPicture(int w, int h, const std::function<TvxColor(int, int)>& pixel) {
        picture = Create<TvxBitmap>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture->SetPixels(x, y, pixel(x, y));
        panel->SetBitmap(picture);
    }
    // The height of 50 is clear of the icons, which start at 83. Level n belongs to x = n + 1.
    void Move(float x, TShiftState shift = {}) { panel->MouseMove(shift, x, 50, 0, 0); }
};

TEST_F(HistogramPanelTest, OneGreyLevelGivesOneFullBar) {
    SetPicture(30, 20, [](int, int) { return vxColor(100, 100, 100); });
    // The caption would otherwise be drawn across the top rows of the columns checked below.
    PassCaptionTime();
    testing::PaintScene(scene);
    TvxBitmap* shot = scene.Bitmap;
    // Level 100 is the line at x = 101.5: pixel column 101, rows 1 to 100 (the panel is 102 high).
    for (int y = 1; y <= 100; ++y) {
        const TvxColor c = shot->Pixels(101, y);
        EXPECT_GT(vxRedComponent(c), 90) << "row " << y;
        EXPECT_EQ(vxRedComponent(c), vxBlueComponent(c)) << "row " << y;
    }
    for (int x : {100, 102, 150})
        EXPECT_LT(vxRedComponent(shot->Pixels(x, 60)), 20) << "column " << x;
    // Adds the shares of the three channels, as the RGB bars do. Only level 100 is filled, so it
    // is its own peak and gets the full height.
    const std::array<double, 256> values = [&] {
        std::array<double, 256> v{};
        for (int i = 0; i < 256; ++i)
            v[i] = panel->Histogram()->Share(i, hcRed) + panel->Histogram()->Share(i, hcGreen) +
                   panel->Histogram()->Share(i, hcBlue);
        return v;
    }();
    const auto heights = TvxMacHistogram::BarHeights(values, 100);
    EXPECT_EQ(heights[100], 100);
    for (int i = 0; i < 256; ++i) {
        if (i != 100) {
            EXPECT_EQ(heights[i], 0) << i;
        }
    }
}

// The scale is the highest value before the last new maximum, so one outlier cannot flatten the
// rest. For 0.1, 0.3, 0.5 it is 0.3, giving 33, 100 and 100, with the last cut off at the full
// height. If the first filled level is already the maximum, that maximum is the scale: 0.5, 0.1,
// 0.25 give 100, 20 and 50. With no values at all the heights stay 0.
TEST_F(HistogramPanelTest, BarsAreScaledByThePeakBeforeTheLastRise) {
    struct Case {
        std::map<int, double> values;
        int max;
        std::map<int, int> heights;
    };
    const Case cases[] = {
        {{{10, 0.1}, {20, 0.5}, {30, 0.3}}, 100, {{10, 100}, {20, 100}, {30, 100}}},
        {{{10, 0.1}, {20, 0.3}, {30, 0.5}}, 100, {{10, 33}, {20, 100}, {30, 100}}},
        {{{10, 0.5}, {20, 0.1}, {30, 0.25}}, 100, {{10, 100}, {20, 20}, {30, 50}}},
        {{}, 100, {{0, 0}, {255, 0}}},
        // Heights beyond a byte: the tone curve's panel is 257 high and its bars reach 255.
        {{{5, 0.2}, {6, 0.4}}, 255, {{5, 255}, {6, 255}}},
    };
    for (const Case& c : cases) {
        std::array<double, 256> values{};
        for (auto [level, v] : c.values)
            values[level] = v;
        const auto heights = TvxMacHistogram::BarHeights(values, c.max);
        for (auto [level, h] : c.heights)
            EXPECT_EQ(heights[level], h) << "level " << level;
    }
    std::array<double, 256> wide{};
    wide[0] = 1;
    wide[1] = 3;
    // The scale is 1, so level 0 gets all 300 units; kept in a byte, that would come out as 44.
    EXPECT_EQ(TvxMacHistogram::BarHeights(wide, 300)[0], 300) << "no byte wrap-around";
}

TEST_F(HistogramPanelTest, PointerNamesLevelAndCountAndDragSumsARangeLikeImageMagick) {
    // A picture of many levels, written as a plain PPM for ImageMagick to count on its own.
    const int w = 97, h = 61;
    // Red wraps through 0 to 255, green stays within 20 to 109 and blue within 0 to 69, so the low
    // levels collect counts from several channels.
    auto pixel = [](int x, int y) {
        return vxColor(static_cast<uint8_t>((x * 7 + y * 3) % 256), static_cast<uint8_t>((x * y) % 90 + 20),
                       static_cast<uint8_t>((x + 2 * y) % 70));
    };
    SetPicture(w, h, pixel);
    testkit::TempDir dir;
    const std::string file = dir.File("levels.ppm");
    {
        // Opened as binary because the header is followed by raw bytes, three per pixel, which
        // must not be translated as text.
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TvxColor c = pixel(x, y);
                out << char(vxRedComponent(c)) << char(vxGreenComponent(c)) << char(vxBlueComponent(c));
            }
    }
    // One table for all three channels, because in RGB mode a level's count is the sum of its red,
    // green and blue counts.
    std::array<int64_t, 256> counted{};
    std::istringstream lines(testkit::MustRunTool("convert '" + file + "' -format %c histogram:info:-"));
    for (std::string line; std::getline(lines, line);) {
        long n = 0;
        int r = 0, g = 0, b = 0;
        // Lines that do not have the form of a count followed by three channel values are passed
        // over.
        if (std::sscanf(line.c_str(), " %ld: (%d,%d,%d)", &n, &r, &g, &b) != 4) continue;
        counted[r] += n;
        counted[g] += n;
        counted[b] += n;
    }

    const std::string before = panel->Caption();
    Move(10);
    EXPECT_EQ(panel->Caption(), before) << "no feedback while the mode caption shows";
    PassCaptionTime();
    EXPECT_EQ(panel->Caption(), "");

    // The 256 levels lie at x = 1 to 256, so x = 1 is level 0 and x = 256 is level 255.
    Move(1);
    EXPECT_EQ(panel->Caption(), "Level: 0\rCount: " + std::to_string(counted[0]));
    Move(256);
    EXPECT_EQ(panel->Caption(), "Level: 255\rCount: " + std::to_string(counted[255]));
    // Just beside the columns, on either side, the caption still reads as the move to 256 left it.
    // The left side does not show level 0.
    for (float x : {0.5f, 257.0f}) {
        Move(x);
        EXPECT_EQ(panel->Caption(), "Level: 255\rCount: " + std::to_string(counted[255])) << x;
    }

    // The drag runs from right to left. SelectionStart and SelectionEnd keep the x positions in
    // that order, 50 and 30, while the caption sorts them into levels 29 to 49, both included.
    panel->MouseDown(mbLeft, {ssLeft}, 50, 50);
    Move(40, {ssLeft});
    Move(30, {ssLeft});
    int64_t sum = 0;
    for (int level = 29; level <= 49; ++level)
        sum += counted[level];
    // Makes sure the range holds pixels, so that the comparison of the sums means something.
    EXPECT_GT(sum, 0);
    EXPECT_EQ(panel->Caption(), "Level: 29..49\rCount: " + std::to_string(sum));
    EXPECT_EQ(panel->SelectionStart(), 50);
    EXPECT_EQ(panel->SelectionEnd(), 30);
    // The release ends the range: the caption is emptied and the start goes back to -1, which
    // stands for no selection.
    panel->MouseUp(mbLeft, {}, 30, 50);
    EXPECT_EQ(panel->Caption(), "");
    EXPECT_EQ(panel->SelectionStart(), -1);

    // Without selections a left drag only names levels; the right button still marks a range.
    panel->SetAllowSelections(false);
    panel->MouseDown(mbLeft, {ssLeft}, 50, 50);
    Move(30, {ssLeft});
    EXPECT_EQ(panel->Caption(), "Level: 29\rCount: " + std::to_string(counted[29]));
    // No press was sent for the right button, so the range begins at the move itself and covers
    // the single level 19.
    Move(20, {ssRight});
    EXPECT_EQ(panel->Caption(), "Level: 19..19\rCount: " + std::to_string(counted[19]));
}

TEST_F(HistogramPanelTest, NoBitmapNoFeedback) {
    PassCaptionTime();
    Move(100);
    EXPECT_EQ(panel->Caption(), "");
    // A bitmap without pixels is treated like none: no caption, and painting must cope with it as
    // well.
    SetPicture(0, 0, [](int, int) { return 0u; });
    Move(100);
    EXPECT_EQ(panel->Caption(), "");
    testing::PaintScene(scene);
}

TEST_F(HistogramPanelTest, BlackPointStaysBelowWhitePoint) {
    panel->SetWhitePoint(200);
    // The point being set gives way and the other stays: 255 is limited to 200 - 1 = 199, and
    // below a white point of 0 is raised to 10 + 1 = 11.
    panel->SetBlackPoint(255);
    EXPECT_EQ(panel->BlackPoint(), 199);
    panel->SetBlackPoint(10);
    panel->SetWhitePoint(0);
    EXPECT_EQ(panel->WhitePoint(), 11);
    panel->SetBlackPoint(0);
    panel->SetWhitePoint(255);
    EXPECT_EQ(panel->BlackPoint(), 0);
    EXPECT_EQ(panel->WhitePoint(), 255);
}

TEST_F(HistogramPanelTest, SizeIsFixedAndIconsSitInTheBottomCorners) {
    panel->SetWidth(500);
    panel->SetHeight(10);
    // SetBounds still moves the panel and ignores only the size.
    panel->SetBounds(7, 9, 40, 40);
    EXPECT_EQ(panel->Width(), 258);
    EXPECT_EQ(panel->Height(), 102);
    EXPECT_EQ(panel->Position()->X(), 7);
    EXPECT_EQ(panel->Position()->Y(), 9);
    // Both icons are 15 units square and 4 away from the edges: 102 - 4 = 98 at the bottom, and
    // 258 - 4 = 254 on the right.
    EXPECT_EQ(panel->BlackIconRect(), (TvxRect{4, 83, 19, 98}));
    EXPECT_EQ(panel->WhiteIconRect(), (TvxRect{239, 83, 254, 98}));
}

TEST_F(HistogramPanelTest, ModeCaptionShowsForOneSecondAndHueRecounts) {
    int changes = 0;
    panel->SetOnModeChanged([&](TObject* s) {
        EXPECT_EQ(s, panel);
        ++changes;
    });
    SetPicture(4, 4, [](int x, int) { return x < 2 ? vxColor(255, 0, 0) : vxColor(0, 0, 255); });
    EXPECT_EQ(panel->Histogram()->Count(0, hcHue), 0) << "hue is not counted in hmRGB";
    panel->SetMode(hmHue);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel->Caption(), "Hue");
    // Half of the 16 pixels are pure red, which has hue 0; the blue half counts at another level.
    EXPECT_EQ(panel->Histogram()->Count(0, hcHue), 8);
    now += 999;
    ProcessTimers();
    EXPECT_EQ(panel->Caption(), "Hue");
    panel->SetMode(hmRGB);
    EXPECT_EQ(panel->Caption(), "RGB mode");
    EXPECT_EQ(panel->Histogram()->Count(0, hcHue), 8) << "switching back to hmRGB does not recount";
    // This is 1998 ms after the first change but only 999 ms after the second. The caption goes
    // with the next millisecond, so the second change must have started the time afresh.
    now += 999;
    ProcessTimers();
    EXPECT_EQ(panel->Caption(), "RGB mode") << "the timer restarted with the second change";
    now += 1;
    ProcessTimers();
    EXPECT_EQ(panel->Caption(), "");
    EXPECT_FALSE(panel->CaptionTimer()->Enabled());
}

TEST_F(HistogramPanelTest, IconsToggleClippingAndAnyPressReportsWhatIsOn) {
    SetPicture(3, 3, [](int, int) { return vxColor(9, 9, 9); });
    PassCaptionTime();
    int black = 0, white = 0;
    panel->SetOnBlackClipping([&](TObject*) { ++black; });
    panel->SetOnWhiteClipping([&](TObject*) { ++white; });
    // (10, 90) lies in the black icon's box, 4 to 19 across and 83 to 98 down. The press switches
    // the clipping; the release adds no further event.
    panel->MouseDown(mbLeft, {ssLeft}, 10, 90);
    panel->MouseUp(mbLeft, {}, 10, 90);
    EXPECT_TRUE(panel->BlackClipping());
    EXPECT_EQ(black, 1);
    panel->MouseDown(mbLeft, {ssLeft}, 120, 40);
    EXPECT_EQ(black, 2) << "a press anywhere reports black clipping that is on";
    // The icon is switched before the events are sent, so this press already reports white
    // clipping, and black as well because it is still on.
    panel->MouseDown(mbLeft, {ssLeft}, 245, 90);
    EXPECT_TRUE(panel->WhiteClipping());
    EXPECT_EQ(white, 1);
    EXPECT_EQ(black, 3);
    // Black clipping is switched off first and so is no longer reported, while white, still on, is
    // reported once more.
    panel->MouseDown(mbLeft, {ssLeft}, 10, 90);
    EXPECT_FALSE(panel->BlackClipping());
    EXPECT_EQ(black, 3);
    EXPECT_EQ(white, 2);
    testing::PaintScene(scene);
    // The white icon is on: red over the black panel inside its box.
    bool red = false;
    // These are the bounds of WhiteIconRect. One strongly red pixel is enough, since the icon need
    // not fill its box.
    for (int y = 83; y < 98; ++y)
        for (int x = 239; x < 254; ++x)
            red |= vxRedComponent(scene.Bitmap->Pixels(x, y)) > 150;
    EXPECT_TRUE(red);
}

TEST_F(HistogramPanelTest, ChannelMenuListsTheModesAndSwitches) {
    std::vector<std::string> captions;
    // Takes the user's place: it notes every entry, with a star if it is checked, and then chooses
    // the third, Green.
    PopupMenuAnswer() = [&](TPopupMenu& menu, int, int) {
        for (int i = 0; i < menu.Items()->Count(); ++i)
            captions.push_back(menu.Items()->Items(i)->Caption() +
                               (menu.Items()->Items(i)->Checked() ? "*" : ""));
        menu.Items()->Items(2)->Click();
    };
    panel->ChannelMenu()->Popup(0, 0);
    PopupMenuAnswer() = nullptr;
    EXPECT_EQ(captions, (std::vector<std::string>{"RGB*", "Red", "Green", "Blue", "Hue", "Saturation",
                                                  "Luminosity", "Composite"}));
    EXPECT_EQ(panel->Mode(), hmGreen);
    EXPECT_EQ(panel->Caption(), "Green channel");
    EXPECT_EQ(panel->PopupMenu(), panel->ChannelMenu());
    // Without the popup the panel gives up its link to the channel menu.
    panel->SetShowPopup(false);
    EXPECT_EQ(panel->PopupMenu(), nullptr);
}

TEST_F(HistogramPanelTest, CompositeAndChannelsPaintInTheirColours) {
    SetPicture(10, 10, [](int, int) { return vxColor(40, 120, 200); });
    panel->SetMode(hmComposite);
    PassCaptionTime();
    testing::PaintScene(scene);
    // Each channel has a single level, and its bar stands one pixel to the right of it: 40 at 41,
    // 120 at 121 and 200 at 201.
    const TvxColor r = scene.Bitmap->Pixels(41, 50), g = scene.Bitmap->Pixels(121, 50),
                   b = scene.Bitmap->Pixels(201, 50);
    EXPECT_GT(vxRedComponent(r), 100);
    EXPECT_GT(vxGreenComponent(g), 80);
    EXPECT_GT(vxBlueComponent(b), 150);
    // At the red bar no green shows, so the channels are drawn separately and not as one grey bar.
    EXPECT_LT(vxGreenComponent(r), 10);
    panel->SetBlackPoint(100);
    testing::PaintScene(scene);
    // Column 50 has no bar and lies below the black point of 100, so any brightness there comes
    // from the shading.
    EXPECT_GT(vxRedComponent(scene.Bitmap->Pixels(50, 30)), 20) << "levels below the black point are shaded";
}

TEST_F(HistogramPanelTest, HideFadesOutAndWaitsAndShowFadesIn) {
    // Each reading of the clock moves it on by 5 ms, so the fade's wait sees time pass.
    SetTimerClock([this] { return now += 5; });
    // Hide comes back only when the fade is over, so the result can be checked straight away.
    panel->Hide();
    EXPECT_FALSE(panel->Visible());
    EXPECT_FLOAT_EQ(panel->Opacity(), 0);
    panel->Show();
    EXPECT_TRUE(panel->Visible());
    // Show only starts the fade; the timers carry it on. The limit of 40 rounds lets the test fail
    // instead of hanging if the opacity never reaches 1.
    for (int i = 0; i < 40 && panel->Opacity() < 1; ++i)
        ProcessTimers();
    EXPECT_FLOAT_EQ(panel->Opacity(), 1);
    panel->Show();
    EXPECT_FLOAT_EQ(panel->Opacity(), 1) << "shown already: nothing happens";
}

// The caption's "Arial" reaches fontconfig, which puts Liberation Sans in its place: the caption's pixels are
// those of the same text drawn in Liberation Sans, and not those of another sans family.
TEST_F(HistogramPanelTest, CaptionIsDrawnInTheFamilyFontconfigPutsForArial) {
    // Grid lines would run through the caption and spoil the comparison of its pixels.
    panel->SetShowGrid(false);
    testing::PaintScene(scene);
    ASSERT_EQ(panel->Caption(), "RGB mode");
    // Draws the same text with the given family on black and returns how many pixels differ from
    // the panel's. Size, colour, box and alignment must match what the panel uses, or even the
    // right family would differ.
    auto drawn = [&](const std::string& family) {
        auto bitmap = MakeOwned<TvxBitmap>(400, 200);
        bitmap->Clear(0xFF000000);
        TvxCanvas* canvas = bitmap->Canvas();
        canvas->BeginScene();
        canvas->Font()->SetFamily(family);
        canvas->Font()->SetSize(10);
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor("#FF9F9F9F");
        const TvxRect box{10, 6, 140, 20};
        canvas->FillText(box, box, "RGB mode", false, 1, vxTextAlignNear, vxTextAlignCenter);
        canvas->EndScene();
        int differing = 0, lit = 0;
        for (int y = 6; y < 20; ++y)
            for (int x = 10; x < 140; ++x) {
                const int a = vxGreenComponent(shot.Bitmap->Pixels(x, y)),
                          b = vxGreenComponent(bitmap->Pixels(x, y));
                // Differences of up to 8 are ignored. The lit pixels are counted on the panel's
                // side, so that two blank areas cannot pass as equal.
                differing += std::abs(a - b) > 8;
                lit += a > 60;
            }
        EXPECT_GT(lit, 20) << "the caption shows";
        return differing;
    };
    EXPECT_EQ(drawn("Liberation Sans"), 0);
    // The counter-check: another family has to differ clearly, which shows that the comparison can
    // tell fonts apart.
    EXPECT_GT(drawn("DejaVu Sans"), 20);
}

} // namespace
} // namespace zf
