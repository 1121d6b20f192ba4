// The levels bar: the limits of its three points, reset, drags of each handle with the midtone following
// (also when the held point sits on the opposite one), the report of a drag, double-click resets, handle
// hints, and its painting.
#include "colour/levels_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Gives each test a new bar in a scene that draws into a small bitmap, with a counter of OnChange
// calls. Set puts the points in place, Drag plays a whole press, move and release, and Points
// reads the outcome back as black, grey and white.
class LevelsBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // Declared before scene, which is built on this bitmap. Members are destroyed in reverse
    // order, so the bitmap is freed only after the scene is gone.
    struct TShot {
        TvxBitmap* Bitmap = Create<TvxBitmap>(300, 40);
        ~TShot() { Bitmap->Free(); }
    } shot;
    testing::TTestScene scene{shot.Bitmap};
    TvxHistogramTrackbar* bar = nullptr;
    // Runs on from SetUp. A test that checks it sets it to 0 after Set, because moving the points
    // there can raise the event as well.
    int changes = 0;

    void SetUp() override {
        bar = Create<TvxHistogramTrackbar>();
        scene.AddObject(bar);
        bar->SetOnChange([this](TObject* s) {
            EXPECT_EQ(s, bar);
            ++changes;
        });
    }
    void TearDown() override {
        // The scene outlives this method, so the bar has to leave it before being freed; otherwise
        // the scene would keep a dangling pointer.
        scene.RemoveObject(bar);
        bar->Free();
    }
    // Opens the range to 0 and 255 first, because each setter stops at its neighbours. Going from
    // 200, 200, 200 to 40, 127, 220, grey could not drop to 127 while black still stood on 200.
    // The arguments must be in order, with grey from 1 to 254, or the setters change them.
    void Set(int black, int gray, int white) {
        bar->SetPosWhite(255);
        bar->SetPosBlack(0);
        bar->SetPosGray(static_cast<uint8_t>(gray));
        bar->SetPosWhite(static_cast<uint8_t>(white));
        bar->SetPosBlack(static_cast<uint8_t>(black));
    }
    std::tuple<int, int, int> Points() const { return {bar->PosBlack(), bar->PosGray(), bar->PosWhite()}; }
    // Presses in the middle of a handle, moves by dx in steps and releases.
    void Drag(const TvxRect& handle, float dx) {
        const float x = (handle.Left + handle.Right) / 2, y = 6;
        bar->MouseDown(mbLeft, {ssLeft}, x, y);
        // Four equal moves, each giving the new position and the step since the last one. With dx
        // = 51 they lie 12.75, 25.5, 38.25 and 51 from the press. x is worked out once, so the
        // path does not follow the moving handle.
        for (int i = 1; i <= 4; ++i)
            bar->MouseMove({ssLeft}, x + dx * i / 4, y, dx / 4, 0);
        bar->MouseUp(mbLeft, {}, x + dx, y);
    }
};

TEST_F(LevelsBarTest, StartsAt0_127_255AndResetRestoresWithOneMoreChange) {
    EXPECT_EQ(Points(), std::make_tuple(0, 127, 255));
    // At this width one pixel is one step of the scale, so the drags below can give their distance
    // in point values.
    EXPECT_EQ(bar->Width(), 255);
    EXPECT_EQ(bar->Height(), 12);
    // All three values differ from the defaults, so Reset has to change every point: three events,
    // plus the closing one, make the 4 expected below.
    Set(20, 100, 200);
    changes = 0;
    bar->Reset();
    EXPECT_EQ(Points(), std::make_tuple(0, 127, 255));
    EXPECT_EQ(changes, 4) << "three changed points and one at the end";
}

TEST_F(LevelsBarTest, SettersKeepBlackGreyWhiteInOrder) {
    struct Case {
        const char* what;
        std::tuple<int, int, int> start;
        char point;
        int value;
        int expected;
    };
    // Two kinds of limit meet here. A point stops at its neighbour (black 250 stops at grey 127),
    // and fixed limits leave room at the ends: black at most 253, grey 1 to 254, white at least 2.
    // The start values go through Set and so must be in order themselves.
    const Case cases[] = {
        {"black beyond grey", {0, 127, 255}, 'b', 250, 127},
        {"black at most 253", {0, 254, 255}, 'b', 255, 253},
        {"white below grey", {0, 127, 255}, 'w', 1, 127},
        {"white at least 2", {0, 1, 255}, 'w', 0, 2},
        {"grey at least 1", {0, 127, 255}, 'g', 0, 1},
        {"grey at most 254", {0, 127, 255}, 'g', 255, 254},
        {"grey not above white", {0, 127, 200}, 'g', 230, 200},
        {"grey not below black", {60, 127, 255}, 'g', 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(std::get<0>(c.start), std::get<1>(c.start), std::get<2>(c.start));
        const auto v = static_cast<uint8_t>(c.value);
        if (c.point == 'b') {
            bar->SetPosBlack(v);
            EXPECT_EQ(bar->PosBlack(), c.expected);
        } else if (c.point == 'g') {
            bar->SetPosGray(v);
            EXPECT_EQ(bar->PosGray(), c.expected);
        } else {
            bar->SetPosWhite(v);
            EXPECT_EQ(bar->PosWhite(), c.expected);
        }
        // Checked after every case, whichever point was written. Equal points are allowed, as when
        // black has run up against grey.
        EXPECT_LE(bar->PosBlack(), bar->PosGray());
        EXPECT_LE(bar->PosGray(), bar->PosWhite());
    }
}

TEST_F(LevelsBarTest, DraggingAHandleMovesTheMidtoneInProportion) {
    Drag(bar->BlackRect(), 51);
    // Grey keeps its share of the way from black to white, 127/255. Over the 204 steps left that
    // is 101.6, so it lands at 51 + 101.6 = 152.6, rounded to 153. The white drag below gives 204
    // * 127/255 = 101.6, rounded to 102.
    EXPECT_EQ(Points(), std::make_tuple(51, 153, 255));
    bar->Reset();
    Drag(bar->WhiteRect(), -51);
    EXPECT_EQ(Points(), std::make_tuple(0, 102, 204));

    bar->Reset();
    Drag(bar->BlackRect(), 40);
    // Goes back much further than the 40 steps black had moved, so the point has to stop at 0
    // while the pointer runs on.
    Drag(bar->BlackRect(), -200);
    EXPECT_EQ(bar->PosBlack(), 0);
    EXPECT_GE(bar->PosGray(), 127) << "a black drag never pulls the midtone below 127";
    bar->Reset();
    Drag(bar->WhiteRect(), -40);
    Drag(bar->WhiteRect(), 200);
    EXPECT_EQ(bar->PosWhite(), 255);
    EXPECT_LE(bar->PosGray(), 127) << "a white drag never pushes the midtone above 127";

    Set(40, 127, 220);
    // 127 + 250 lies far beyond white and 127 - 250 far below black, so grey has to stop at the
    // neighbours, 220 and 40, which stay put.
    Drag(bar->GrayRect(), 250);
    EXPECT_EQ(bar->PosGray(), 220);
    Drag(bar->GrayRect(), -250);
    EXPECT_EQ(bar->PosGray(), 40);
}

TEST_F(LevelsBarTest, AHeldPointOnTheOppositeOneLeavesTheMidtone) {
    // With all three on one value the distance from black to white is zero, so there is no
    // proportion for the midtone to keep. Black cannot move right past grey, nor white left past
    // it, so nothing may change.
    Set(200, 200, 200);
    ASSERT_EQ(Points(), std::make_tuple(200, 200, 200));
    Drag(bar->BlackRect(), 20);
    EXPECT_EQ(Points(), std::make_tuple(200, 200, 200));
    Set(200, 200, 200);
    // Played by hand instead of with Drag, so that the test can check between press and move that
    // the white handle is the one held, although all three points share a value.
    bar->MouseDown(mbLeft, {ssLeft}, (bar->WhiteRect().Left + bar->WhiteRect().Right) / 2, 6);
    ASSERT_TRUE(bar->DraggingWhite());
    bar->MouseMove({ssLeft}, bar->WhiteRect().Left - 30, 6, -30, 0);
    bar->MouseUp(mbLeft, {}, 0, 6);
    EXPECT_EQ(Points(), std::make_tuple(200, 200, 200));
}

TEST_F(LevelsBarTest, ADragOfTheBlackPointIsReportedWhenItEnds) {
    // Grey next to white: the midtone does not move, so only the end of the drag reports.
    Set(0, 254, 255);
    changes = 0;
    // Taken while black is at 0. The drag moves the point by 20, so Left + 22 in the last press
    // meets the handle at its new place.
    const TvxRect black = bar->BlackRect();
    bar->MouseDown(mbLeft, {ssLeft}, 2, 6);
    bar->MouseMove({ssLeft}, 12, 6, 10, 0);
    bar->MouseMove({ssLeft}, 22, 6, 10, 0);
    EXPECT_EQ(bar->PosBlack(), 20);
    // The proportion gives 20 + 235 * 254/255 = 254.1, which rounds to the old value, so grey
    // raises no event of its own.
    EXPECT_EQ(bar->PosGray(), 254);
    EXPECT_EQ(changes, 0);
    bar->MouseUp(mbLeft, {}, 22, 6);
    EXPECT_EQ(changes, 1);
    // A press that moves nothing reports nothing.
    bar->MouseDown(mbLeft, {ssLeft}, black.Left + 22, 6);
    bar->MouseUp(mbLeft, {}, black.Left + 22, 6);
    EXPECT_EQ(changes, 1);
}

TEST_F(LevelsBarTest, DoubleClickResetsTheHandleUnderThePointer) {
    Set(30, 100, 200);
    // DblClick takes no position, so the bar goes by the last mouse move. Each double-click
    // therefore needs a hover first, with no button held.
    auto hover = [&](const TvxRect& r) { bar->MouseMove({}, (r.Left + r.Right) / 2, 6, 0, 0); };
    hover(bar->GrayRect());
    bar->DblClick();
    EXPECT_EQ(Points(), std::make_tuple(30, 127, 200));
    hover(bar->BlackRect());
    bar->DblClick();
    hover(bar->WhiteRect());
    bar->DblClick();
    EXPECT_EQ(Points(), std::make_tuple(0, 127, 255));
}

TEST_F(LevelsBarTest, HandlesShowTheirHintOnlyWithShowHint) {
    bar->SetHint("levels");
    // The hint depends on where the pointer was last, so it is read only after a move to x.
    auto at = [&](float x) {
        bar->MouseMove({}, x, 6, 0, 0);
        return bar->GetHint();
    };
    EXPECT_EQ(at(127), "levels") << "hints are off";
    bar->SetShowHint(true);
    EXPECT_EQ(at(2), "black point, double click to reset");
    EXPECT_EQ(at(127), "midtones, double click to reset");
    EXPECT_EQ(at(253), "white point, double click to reset");
    // 60 lies between the black handle at 0 and the grey one at 127, so the bar's own hint shows
    // even with ShowHint on.
    EXPECT_EQ(at(60), "levels");
}

TEST_F(LevelsBarTest, PaintsTheTrackDarkLeftOfBlackAndLightRightOfWhite) {
    // The offset leaves a margin of bare bitmap. The pixel at (5, 30) is left of the bar and below
    // its end at 10 + 12 = 22, so it shows the background.
    bar->Position()->SetPoint({10, 10});
    Set(60, 127, 180);
    testing::PaintScene(scene);
    auto at = [&](int x) { return vxRedComponent(shot.Bitmap->Pixels(10 + x, 10 + 7)); };
    const int outside = vxRedComponent(shot.Bitmap->Pixels(5, 30));
    EXPECT_EQ(outside, 0);
    EXPECT_GT(at(220), 200) << "right of the white point";
    EXPECT_LT(at(30), 60) << "left of the black point";
    EXPECT_GT(at(100), 20) << "the faint track between";
    // Bounded on both sides: the track must stand out from the black background yet stay well
    // below the light part right of white.
    EXPECT_LT(at(100), 90);
}

} // namespace
} // namespace zf
