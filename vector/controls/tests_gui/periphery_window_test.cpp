// The calendar, the grid and the colour bars in a real window under the X server: a day clicked by xdotool
// is picked and highlighted where its cell lies, End reaches the grid's last column, a drag on the hue bar
// moves its value, and the grey ramp on the screen is the computed ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "rtl/date_time.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/calendar.h"
#include "vector/controls/colour_tracks.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/grid.h"
#include "vector/controls/list_box.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Sends real mouse and key events with xdotool and judges the controls by their state and by a
// capture of the screen. Add places a control in the scene, Screen and At turn a point of it into
// xdotool's arguments, and Shot returns the scene's area as a bitmap. Input arrives through the X
// server some time after the tool has ended, so the tests pump the main loop before they look at a
// result. They also pump after building the controls, before positions are taken.
class PeripheryWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        // Parks the pointer in the screen's corner, away from the window at 60,60, so that no
        // control starts out hovered.
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 420, 300);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 420, 300);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, 420, 300);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    template <class C> C* Add(float X, float Y, float W, float H) {
        auto* c = Create<C>(root);
        root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        return c;
    }
    // Goes from the control's own coordinates to the scene's and from there to the screen's.
    TvxPoint Screen(TvxVisualObject* o, float X, float Y) { return scene->LocalToScreen(o->LocalToAbsolute({X, Y})); }
    // Fractions are cut off, so {75.5, 90} becomes "75 90".
    static std::string At(const TvxPoint& p) {
        return std::to_string(static_cast<int>(p.X)) + " " + std::to_string(static_cast<int>(p.Y));
    }
    // The screen's pixels of the scene's rectangle.
    Owned<TvxBitmap> Shot() {
        const TvxPoint origin = scene->LocalToScreen({0, 0});
        // The process id keeps test programs running side by side from overwriting each other's
        // capture.
        const std::string file =
            (std::filesystem::temp_directory_path() / ("zf_periphery_" + std::to_string(getpid()) + ".png")).string();
        // The crop has the scene's size and starts at its origin, so pixel x,y of the result is
        // point x,y of the scene. The +repage drops the offset that the crop would otherwise leave
        // in the picture.
        testkit::MustRunTool("import -window root -crop 420x300+" + std::to_string(int(origin.X)) + "+" +
                             std::to_string(int(origin.Y)) + " +repage png32:" + file);
        auto shown = MakeOwned<TvxBitmap>();
        {
            TFileStream in(file, fmOpenRead);
            shown->LoadBmpFromStream(&in);
        }
        std::filesystem::remove(file);
        return shown;
    }
};

TEST_F(PeripheryWindowTest, ClickedDayIsPickedAndHighlightedAtItsCell) {
    auto* calendar = Add<TvxCalendar>(10, 10, 180, 158);
    calendar->SetFirstDayOfWeek(vxMonday);
    calendar->SetDateTime(EncodeDate(2024, 7, 15));
    int picks = 0;
    calendar->SetOnDayChange([&](TObject*) { ++picks; });
    Pump(300);
    // 1 July 2024 is a Monday, so with Monday first it opens a row, here at index 7. Day d is then
    // at 7 + d - 1: the 10th at 16 and the 15th, used below, at 21.
    TvxListBoxItem* cell = calendar->DayList()->ItemByIndex(7 + 9); // 10 July
    ASSERT_NE(cell, nullptr);
    const Owned<TvxBitmap> before = Shot();
    const TvxPoint centre = Screen(cell, cell->Width() / 2, cell->Height() / 2);

    testkit::MustRunTool("xdotool mousemove " + At(centre) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return picks > 0; }));
    // The pick is reported before the new highlight need be on the screen, so painting gets time
    // before the second capture.
    Pump(300);
    EXPECT_EQ(calendar->Date(), EncodeDate(2024, 7, 10));
    EXPECT_TRUE(cell->IsSelected());
    const Owned<TvxBitmap> after = Shot();
    // The cell's rectangle, less its text, changed colour: the highlight lies there and not on the old day.
    const TvxPoint corner = cell->LocalToAbsolute({2, 2});
    EXPECT_NE(before->Pixels(int(corner.X), int(corner.Y)), after->Pixels(int(corner.X), int(corner.Y)));
    TvxListBoxItem* old = calendar->DayList()->ItemByIndex(7 + 14);
    const TvxPoint oldCorner = old->LocalToAbsolute({2, 2});
    EXPECT_NE(after->Pixels(int(corner.X), int(corner.Y)), after->Pixels(int(oldCorner.X), int(oldCorner.Y)));
}

TEST_F(PeripheryWindowTest, EndInAGridGoesToTheLastColumn) {
    auto* grid = Add<TvxStringGrid>(10, 10, 300, 200);
    for (int i = 0; i < 4; ++i) {
        auto* column = Create<TvxStringColumn>(grid);
        grid->AddObject(column);
    }
    grid->SetRowCount(20);
    grid->Realign();
    Pump(300);
    // The point has to fall in the first column, as the test next expects column 0 and only then
    // sends End.
    const TvxPoint inside = Screen(grid, 50, 60);
    testkit::MustRunTool("xdotool mousemove " + At(inside) + " click 1");
    // Keys go to the focused control, so End is sent only once the click has given the grid the
    // focus.
    ASSERT_TRUE(PumpUntil([&] { return grid->IsFocused(); }));
    EXPECT_EQ(grid->ColumnIndex(), 0);
    testkit::MustRunTool("xdotool key End");
    EXPECT_TRUE(PumpUntil([&] { return grid->ColumnIndex() == 3; }));
    testkit::MustRunTool("xdotool key End");
    // Nothing should change this time, so there is no condition to wait for and a fixed time is
    // pumped instead.
    Pump(200);
    EXPECT_EQ(grid->ColumnIndex(), 3) << "stays on the last column";
}

TEST_F(PeripheryWindowTest, DragOnTheHueBarAndTheRampOnScreen) {
    auto* hue = Add<TvxHueTrackBar>(10, 10, 130, 14);
    auto* grey = Add<TvxBWTrackBar>(10, 40, 130, 14);
    grey->SetValue(1);
    Pump(300);
    const float start = hue->Value();
    const TvxPoint from = Screen(hue, hue->Width() / 2, hue->Height() / 2);
    // The button stays down over two moves, 50 pixels in all. That is about 0.38 of the bar's 130
    // pixels, well above the gain of 0.2 asked for.
    testkit::MustRunTool("xdotool mousemove " + At(from) + " mousedown 1 mousemove " +
                         At({from.X + 30, from.Y}) + " mousemove " + At({from.X + 50, from.Y}) + " mouseup 1");
    EXPECT_TRUE(PumpUntil([&] { return hue->Value() > start + 0.2f; })) << hue->Value();

    const Owned<TvxBitmap> shown = Shot();
    const TvxPoint left = grey->BackgroundPart()->LocalToAbsolute({0, 0});
    for (int x = 2; x < 90; x += 9) {
        // The ramp is taken to run over 122 of the bar's 130 pixels: x = 2 gives 4 and x = 83, the
        // last column sampled, gives 173. One step of difference is allowed for rounding.
        const auto expected = static_cast<int>(std::nearbyint(x / 122.0 * 255));
        EXPECT_NEAR(vxRedComponent(shown->Pixels(int(left.X) + x, int(left.Y) + 3)), expected, 1) << x;
    }
}

} // namespace
} // namespace zf
