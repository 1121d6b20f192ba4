// The mask brush controls of a clip-art layer and the balloon's shape view, used with the mouse on the window
// at its own size and read back from the screen: a mask track bar held down shows the brush tip over its
// thumb until it is let go, the mask button shows its picture for brushing off and on, and flipping a balloon
// mirrors the shape view with it.
#include <gtest/gtest.h>
#include <gdk/gdk.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "layers/balloon_layer.h"
#include "layers/layered_image.h"
#include "layers/vector_layer.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/tracks.h"
#include "vector/core/path_data.h"
#include "vector/scene/path_object.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

using namespace testing_scene;

void Drive(const std::string& Args) {
    testkit::MustRunTool("xdotool " + Args);
    Pump(80);
}

std::string PointText(const TvxPoint& P) { return std::to_string(int(std::lround(P.X))) + " " + std::to_string(int(std::lround(P.Y))); }

struct TRgb {
    int R = 0, G = 0, B = 0;
    int Brightness() const { return (R + G + B) / 3; }
    int Spread() const { return std::max({R, G, B}) - std::min({R, G, B}); }
};

// The whole screen as the X server shows it.
class TScreenShot {
public:
    explicit TScreenShot(const std::string& File) {
        gdk_display_flush(gdk_display_get_default());
        testkit::MustRunTool("import -window root -depth 8 'rgb:" + File + "'");
        std::ifstream in(File, std::ios::binary);
        FBytes.assign(std::istreambuf_iterator<char>(in), {});
        GdkScreen* screen = gdk_screen_get_default();
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        FWidth = gdk_screen_get_width(screen);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    TRgb At(const TvxPoint& P) const {
        const size_t i = (size_t(std::lround(P.Y)) * size_t(FWidth) + size_t(std::lround(P.X))) * 3;
        if (i + 2 >= FBytes.size()) return {};
        return {uint8_t(FBytes[i]), uint8_t(FBytes[i + 1]), uint8_t(FBytes[i + 2])};
    }

private:
    std::string FBytes;
    int FWidth = 0;
};

class MainWindowMaskBrush : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        Drive("mousemove 0 0");
        window = testing_window::WindowAtItsOwnSizeWithPicture(dir.File("pic.png"));
        ASSERT_FALSE(HasFailure());
        scene = dynamic_cast<TvxCustomScene*>(window->MaskPanel()->VxScene());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        testkit::RunTool("xdotool mouseup 1");
        window->Free();
        Pump(50);
    }
    TScreenShot Shot() {
        PumpUntilStill(scene, 1000);
        Pump(150);
        return TScreenShot(dir.File("screen.rgb"));
    }
    TvxPoint Screen(TvxVisualObject* O, const TvxPoint& Local) { return O->LocalToScreen(Local); }
    TvxPoint Centre(TvxVisualObject* O) { return Screen(O, {O->Width() / 2, O->Height() / 2}); }
    // Turns the wheel over the panel until O lies in the window and is what the pointer finds at its centre.
    void BringIntoReach(TvxVisualObject* O) {
        const auto& s = window->StyleControls();
        for (int turn = 0; turn < 30; ++turn) {
            PumpUntilStill(scene, 2000);
            const TvxPoint c = Centre(O);
            Drive("mousemove " + PointText(c));
            bool hit = false;
            for (TvxObject* h = scene->ObjectAtMousePos(); h; h = h->Parent()) hit = hit || h == O;
            if (hit && c.Y < window->ClientHeight()) return;
            const TvxPoint margin = s.Box->LocalToScreen({3, s.Box->Height() / 2});
            Drive("mousemove " + PointText(margin) + (c.Y > window->ClientHeight() / 2 ? " click 5" : " click 4"));
        }
        FAIL() << O->Name() << " never came into reach";
    }

    testkit::TempDir dir;
    TfrmZuffalo* window = nullptr;
    TvxCustomScene* scene = nullptr;
};

TEST_F(MainWindowMaskBrush, AHeldMaskTrackShowsTheBrushTipOverItsThumb) {
    ASSERT_FALSE(window->Graphics().empty());
    ASSERT_NE(window->AddClipArt(window->Graphics().front()), nullptr);
    TvxCheckBox* mask = window->MaskCheck();
    BringIntoReach(mask);
    Drive("mousemove " + PointText(Screen(mask, {8, mask->Height() / 2})) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return mask->IsChecked(); }, 3000));

    // The size, softness and opacity tracks, top to bottom in the mask panel.
    std::vector<TvxTrackBar*> tracks;
    for (int i = 0; i < window->MaskPanel()->ChildrenCount(); ++i)
        if (auto* t = dynamic_cast<TvxTrackBar*>(window->MaskPanel()->Children(i))) tracks.push_back(t);
    ASSERT_EQ(tracks.size(), 3u);
    ASSERT_EQ(tracks[0], window->MaskSizeTrack());
    for (TvxTrackBar* track : tracks) {
        SCOPED_TRACE(track->Position()->Y());
        BringIntoReach(track);
        const TvxRect r = track->GetThumbRect();
        const TvxPoint thumb = Screen(track, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        // A point of the tip (radius 15 at least) away from the thumb and the track's line.
        const TvxPoint probe{thumb.X, thumb.Y - 10};
        const TRgb before = Shot().At(probe);
        EXPECT_LT(before.Brightness(), 150) << "the panel is dark there";

        Drive("mousemove " + PointText(thumb) + " mousedown 1");
        ASSERT_TRUE(PumpUntil([&] { return window->MaskTrackDragged() == track; }, 3000));
        Drive("mousemove " + PointText({thumb.X - 2, thumb.Y}));
        const TRgb held = Shot().At(probe);
        EXPECT_GT(held.Brightness(), 200) << "no white tip over the thumb: " << held.R << "," << held.G << "," << held.B;

        Drive("mouseup 1");
        ASSERT_TRUE(PumpUntil([&] { return window->MaskTrackDragged() == nullptr; }, 3000));
        const TRgb after = Shot().At(probe);
        EXPECT_LT(after.Brightness(), 150) << "the tip stayed after the release";
    }
}

TEST_F(MainWindowMaskBrush, TheMaskButtonShowsItsPictureForBrushingOffAndOn) {
    ASSERT_NE(window->AddClipArt(window->Graphics().front()), nullptr);
    TvxCheckBox* mask = window->MaskCheck();
    BringIntoReach(mask);
    Drive("mousemove " + PointText(Screen(mask, {8, mask->Height() / 2})) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return mask->IsChecked(); }, 3000));
    TvxButton* button = window->MaskButton();
    BringIntoReach(button);
    // The picture stands at the button's left, 16 x 16 from (2, 9).
    const TvxPoint picture = Screen(button, {10, 13});
    struct TStep {
        bool Brushing;
        bool Coloured; // "mymask" is violet, "mymask-bw" grey
    };
    // Clicking the check box started brushing; the button then stops and starts it.
    for (const TStep& step : {TStep{true, true}, TStep{false, false}, TStep{true, true}}) {
        SCOPED_TRACE(step.Brushing ? "brushing" : "not brushing");
        if (window->MaskBrushing() != step.Brushing) Drive("mousemove " + PointText(Centre(button)) + " click 1");
        ASSERT_TRUE(PumpUntil([&] { return window->MaskBrushing() == step.Brushing; }, 3000));
        const TRgb seen = Shot().At(picture);
        if (step.Coloured)
            EXPECT_GT(seen.Spread(), 60) << seen.R << "," << seen.G << "," << seen.B;
        else
            EXPECT_LT(seen.Spread(), 25) << seen.R << "," << seen.G << "," << seen.B;
    }
}

TEST_F(MainWindowMaskBrush, FlippingABalloonMirrorsTheShapeView) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    auto* flip = dynamic_cast<TvxButton*>(window->FindComponent("btnFlipHorizontal"));
    ASSERT_NE(flip, nullptr);
    auto* view = dynamic_cast<TvxPath*>(window->ShapeView());
    ASSERT_NE(view, nullptr);
    BringIntoReach(flip);
    // The view's outline, read across its middle row: the balloon's tail makes it lopsided.
    auto row = [&] {
        const TScreenShot shot = Shot();
        std::vector<int> bright;
        for (int x = 0; x < int(view->Width()); ++x) bright.push_back(shot.At(Screen(view, {float(x) + 0.5f, view->Height() * 0.8f})).Brightness());
        return bright;
    };
    const std::vector<int> before = row();
    const std::string pathBefore = balloon->Path()->Data();
    Drive("mousemove " + PointText(Centre(flip)) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return balloon->Path()->Data() != pathBefore; }, 3000));
    EXPECT_EQ(view->Data()->Data(), balloon->Path()->Data());
    const std::vector<int> after = row();
    int same = 0, mirrored = 0;
    const size_t n = before.size();
    for (size_t x = 0; x < n; ++x) {
        same += std::abs(before[x] - after[x]) > 40;
        mirrored += std::abs(before[n - 1 - x] - after[x]) > 40;
    }
    EXPECT_GT(same, 4) << "the shape view did not change";
    EXPECT_LE(mirrored, same / 3) << "the shape view is not the mirror of what it was";
}

} // namespace
} // namespace zf
