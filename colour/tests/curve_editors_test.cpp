// The curve editors: adding, removing and dragging points within the padding, the ends and their reset,
// emptiness, and the tone-curve editor's four curves, channel choice, black and white points and painting.
#include "colour/curve_editors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/lcl/menus.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/color.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Turns the points into plain pairs, so that a whole curve can be compared with == in one
// expectation, order included.
std::vector<std::pair<float, float>> Pts(const TvxMacCurve* c) {
    std::vector<std::pair<float, float>> v;
    for (const TvxPoint& p : c->Points())
        v.emplace_back(p.X, p.Y);
    return v;
}
using TPts = std::vector<std::pair<float, float>>;

class CurveEditorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // Declared before the scene that paints into it. Members are destroyed in reverse order, so
    // the bitmap is freed only after the scene is gone.
    struct TShot {
        TvxBitmap* Bitmap = Create<TvxBitmap>(300, 300);
        ~TShot() { Bitmap->Free(); }
    } shot;
    testing::TTestScene scene{shot.Bitmap};
    std::vector<TvxObject*> made;

    // Each object leaves the scene before it is freed, so the scene never holds a dead object.
    void TearDown() override {
        for (TvxObject* o : made) {
            scene.RemoveObject(o);
            o->Free();
        }
    }
    // A curve on the 258 x 257 area with 2 units of padding, as the tone curve makes them.
    TvxMacCurve* MakeCurve(int* changes) {
        auto* curve = Create<TvxMacCurve>();
        // With this padding the points may lie from 2 to 256 across and from 2 to 255 down. The
        // starting ends (2, 255) and (256, 2) are the lower left and upper right corners of that
        // area.
        curve->Padding()->SetRect({2, 2, 2, 2});
        scene.AddObject(curve);
        curve->SetBounds(0, 0, 258, 257);
        // The counter is a local of the test and is gone by the time TearDown frees the curve, so
        // the handler must not fire from there.
        curve->SetOnChange([changes, curve](TObject* s) {
            EXPECT_EQ(s, curve);
            ++*changes;
        });
        made.push_back(curve);
        return curve;
    }
    TvxMacToneCurve* MakeToneCurve() {
        auto* tone = Create<TvxMacToneCurve>();
        scene.AddObject(tone);
        made.push_back(tone);
        return tone;
    }
    void DoubleClickAt(TvxMacCurve* c, float x, float y) {
        // DblClick takes no coordinates: the curve reads the pointer from the scene, so the
        // position has to be set first.
        scene.MousePos = {x, y};
        c->DblClick();
    }
};

TEST_F(CurveEditorsTest, DoubleClickAddsAPointMovedByThePaddingOrRemovesAnInnerOne) {
    int changes = 0;
    TvxMacCurve* curve = MakeCurve(&changes);
    EXPECT_EQ(Pts(curve), (TPts{{2, 255}, {256, 2}}));
    // The padding is added to the pointer's position: 100 + 2 gives the stored point (102, 102).
    DoubleClickAt(curve, 100, 100);
    EXPECT_EQ(Pts(curve), (TPts{{2, 255}, {102, 102}, {256, 2}}));
    EXPECT_EQ(changes, 1);
    DoubleClickAt(curve, 103, 101); // within the grown handle of (102, 102)
    EXPECT_EQ(Pts(curve), (TPts{{2, 255}, {256, 2}}));
    EXPECT_EQ(changes, 2);
    DoubleClickAt(curve, 4, 254); // an end of a two-point curve stays
    EXPECT_EQ(Pts(curve), (TPts{{2, 255}, {256, 2}}));
    EXPECT_EQ(changes, 2);
}

TEST_F(CurveEditorsTest, AddAndRemoveByValue) {
    int changes = 0;
    TvxMacCurve* curve = MakeCurve(&changes);
    // AddPointXY returns the new number of points, not an index. (300, 400) is limited to (256,
    // 255) and makes three.
    EXPECT_EQ(curve->AddPointXY(300, 400), 3) << "kept inside the padded area, at the end";
    EXPECT_EQ(curve->Points().back().X, 256);
    EXPECT_EQ(curve->Points().back().Y, 255);
    // The point is stored as (52, 62) and goes in at index 1, because 52 lies between the X values
    // 2 and 256. The result is still the count, 4.
    EXPECT_EQ(curve->AddPointXY(50, 60), 4);
    EXPECT_EQ(curve->Points()[1].X, 52) << "between the first two points around X 50";
    EXPECT_EQ(changes, 2);
    // RemovePoint returns the index of the removed point, or -1 if none lies there. It takes
    // stored coordinates, so the point added as (50, 60) is removed below as (52, 62).
    EXPECT_EQ(curve->RemovePoint({1, 1}), -1);
    EXPECT_EQ(curve->Count(), 4);
    EXPECT_EQ(changes, 2) << "nothing removed, nothing told";
    EXPECT_EQ(curve->RemovePoint({52, 62}), 1);
    EXPECT_EQ(changes, 3);
    // Changes made during an update are not told later either: the counter still stands at 3 after
    // EndUpdate.
    curve->BeginUpdate();
    curve->AddPointXY(10, 10);
    curve->EndUpdate();
    EXPECT_EQ(changes, 3) << "no OnChange while updating";
}

TEST_F(CurveEditorsTest, DraggingStaysInsideThePaddingAndEndsWithTheRelease) {
    int changes = 0;
    TvxMacCurve* curve = MakeCurve(&changes);
    curve->AddPointXY(100, 100);
    changes = 0;
    // No press is needed: the first move with the left button down picks up the point within
    // reach. (102.5, 102.5) is half a unit from the stored (102, 102), which has index 1.
    curve->MouseMove({ssLeft}, 102.5f, 102.5f, 0, 0);
    EXPECT_TRUE(curve->Dragging());
    EXPECT_EQ(curve->DragIndex(), 1);
    // A drag takes the pointer's position without adding the padding, then limits it: 400 becomes
    // 256 and -30 becomes 2. Both moves fire OnChange, hence two changes.
    curve->MouseMove({ssLeft}, 400, -30, 0, 0);
    EXPECT_EQ(curve->Points()[1].X, 256);
    EXPECT_EQ(curve->Points()[1].Y, 2);
    EXPECT_EQ(changes, 2);
    curve->MouseUp(mbLeft, {}, 400, -30);
    EXPECT_FALSE(curve->Dragging());
    // Without a button a move neither picks up a point nor changes one, even after a drag.
    curve->MouseMove({}, 150, 150, 0, 0);
    EXPECT_EQ(curve->DragIndex(), -1);
    EXPECT_EQ(changes, 2);
}

TEST_F(CurveEditorsTest, ClearResetsTheEndsWithoutTellingAndEmptinessFollowsTheEnds) {
    int changes = 0;
    TvxMacCurve* curve = MakeCurve(&changes);
    curve->AddPointXY(100, 100);
    changes = 0;
    curve->Clear(true);
    EXPECT_EQ(Pts(curve), (TPts{{2, 255}, {256, 2}}));
    EXPECT_TRUE(curve->IsEmpty()) << "ends on the padded corners";
    // One unit off the corners is enough for the curve to count as not empty. SetPoint fires no
    // OnChange, as the zero at the end of the test confirms.
    curve->SetPoint(0, {3, 256});
    curve->SetPoint(1, {257, 3});
    EXPECT_FALSE(curve->IsEmpty());
    // Clear(false) removes the ends too. A curve without points also counts as empty, and painting
    // it must still work.
    curve->Clear(false);
    EXPECT_EQ(curve->Count(), 0);
    EXPECT_TRUE(curve->IsEmpty());
    EXPECT_EQ(changes, 0);
    testing::PaintScene(scene);
    // Only the diagonal: dark grey through the middle.
    const TvxColor mid = shot.Bitmap->Pixels(129, 128);
    EXPECT_GT(vxRedComponent(mid), 20);
    EXPECT_LT(vxRedComponent(mid), 80);
}

TEST_F(CurveEditorsTest, ResizingMovesTheEndsAndKeepsInnerPoints) {
    int changes = 0;
    TvxMacCurve* curve = MakeCurve(&changes);
    curve->AddPointXY(100, 100);
    // The ends follow the new corners, 150 - 2 = 148 and 200 - 2 = 198, while the inner point
    // keeps its coordinates and is not scaled.
    curve->SetBounds(0, 0, 200, 150);
    EXPECT_EQ(Pts(curve), (TPts{{2, 148}, {102, 102}, {198, 2}}));
}

TEST_F(CurveEditorsTest, NewToneCurveShowsTheRgbCurveOverTheHistogram) {
    TvxMacToneCurve* tone = MakeToneCurve();
    EXPECT_EQ(tone->Width(), 258);
    EXPECT_EQ(tone->Height(), 257);
    EXPECT_FLOAT_EQ(tone->Opacity(), 0.4f);
    // Curves answers null outside 0 to 3. Channel 4, used in the next test, is a valid channel but
    // has no curve of its own.
    EXPECT_EQ(tone->Curves(4), nullptr);
    EXPECT_EQ(tone->Curves(-1), nullptr);
    EXPECT_TRUE(tone->Curves(0)->Visible());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(tone->Curves(i)->Visible()) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pts(tone->Curves(i)), (TPts{{2, 255}, {256, 2}})) << i;
        EXPECT_EQ(tone->Curves(i)->Channel(), i);
    }
    EXPECT_EQ(tone->Mode(), hmRGB);
    // The editor keeps its fixed size and ignores a new width.
    tone->SetWidth(100);
    EXPECT_EQ(tone->Width(), 258);
}

TEST_F(CurveEditorsTest, ChannelShowsItsCurvesAndSwitchesTheHistogram) {
    TvxMacToneCurve* tone = MakeToneCurve();
    tone->SetChannel(2);
    EXPECT_EQ(tone->Mode(), hmGreen);
    EXPECT_EQ(tone->Caption(), "Green channel");
    EXPECT_FALSE(tone->Curves(0)->Visible());
    EXPECT_FALSE(tone->Curves(1)->Visible());
    EXPECT_TRUE(tone->Curves(2)->Visible());
    EXPECT_FALSE(tone->Curves(2)->Locked());
    // A curve that is not shown is also locked, so only the chosen channel can be edited.
    EXPECT_TRUE(tone->Curves(1)->Locked());
    // Channel 4 shows the red, green and blue curves together and hides the RGB curve, though the
    // histogram goes back to hmRGB.
    tone->SetChannel(4);
    EXPECT_EQ(tone->Mode(), hmRGB);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(tone->Curves(i)->Visible()) << i;
    EXPECT_FALSE(tone->Curves(0)->Visible());

    std::vector<std::string> entries;
    // Stands in for the user: Popup hands the menu to this function, which notes the captions and
    // clicks the fourth entry. An entry's index is also its channel number.
    PopupMenuAnswer() = [&](TPopupMenu& menu, int, int) {
        for (int i = 0; i < menu.Items()->Count(); ++i)
            entries.push_back(menu.Items()->Items(i)->Caption());
        menu.Items()->Items(3)->Click();
    };
    tone->ChannelMenu()->Popup(0, 0);
    // The function refers to locals of this test, so it must be taken away before they go out of
    // scope.
    PopupMenuAnswer() = nullptr;
    EXPECT_EQ(entries, (std::vector<std::string>{"RGB", "Red", "Green", "Blue"}));
    EXPECT_EQ(tone->Channel(), 3);
    EXPECT_EQ(tone->Mode(), hmBlue);
    EXPECT_TRUE(tone->ChannelMenu()->Items()->Items(3)->Checked());
    EXPECT_FALSE(tone->ChannelMenu()->Items()->Items(0)->Checked());
}

TEST_F(CurveEditorsTest, RgbCurveEndsAreTheBlackAndWhitePoints) {
    TvxMacToneCurve* tone = MakeToneCurve();
    // The editor's OnChange passes on the curve that changed as the sender, not the editor itself.
    std::vector<TObject*> senders;
    tone->SetOnChange([&](TObject* s) { senders.push_back(s); });
    TvxMacCurve* rgb = tone->Curves(0);
    // The first move picks up the lower left end at (2, 255), and the second takes it to X 40,
    // which becomes the black point.
    rgb->MouseMove({ssLeft}, 2.5f, 255.5f, 0, 0);
    rgb->MouseMove({ssLeft}, 40, 255, 0, 0);
    rgb->MouseUp(mbLeft, {}, 40, 255);
    EXPECT_EQ(tone->BlackPoint(), 40);
    EXPECT_EQ(rgb->Points().front().X, 40);
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), rgb);

    // It works the other way too: setting a point moves the matching end of the RGB curve to that
    // X, with no padding added.
    tone->SetWhitePoint(200);
    EXPECT_EQ(rgb->Points().back().X, 200);
    tone->SetBlackPoint(10);
    EXPECT_EQ(rgb->Points().front().X, 10);

    // A red curve's change does not touch the points.
    senders.clear();
    tone->Curves(1)->AddPointXY(80, 80);
    EXPECT_EQ(tone->BlackPoint(), 10);
    EXPECT_EQ(senders, (std::vector<TObject*>{tone->Curves(1)}));

    tone->Clear();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pts(tone->Curves(i)), (TPts{{2, 255}, {256, 2}})) << i;
    // The curves take over the editor's own position, so they have to follow when it moves.
    tone->SetX(5);
    tone->SetY(6);
    EXPECT_EQ(rgb->X(), 5);
    EXPECT_EQ(rgb->Y(), 6);
}

TEST_F(CurveEditorsTest, PaintsTheGridAndABentCurve) {
    TvxMacToneCurve* tone = MakeToneCurve();
    // The editor starts at opacity 0.4, which would dim the brightness values compared below.
    tone->SetOpacity(1);
    TvxMacCurve* rgb = tone->Curves(0);
    rgb->AddPointXY(100, 60); // the midtones lifted: through (102, 62), far above the diagonal
    testing::PaintScene(scene);
    // Takes the brightest of 3 x 3 pixels, since a smoothed line may fall a pixel beside the
    // expected spot.
    auto brightest = [&](int x, int y) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, int(vxRedComponent(shot.Bitmap->Pixels(x + dx, y + dy))));
        return best;
    };
    EXPECT_GT(vxRedComponent(shot.Bitmap->Pixels(64, 30)), 10) << "a grid line";
    EXPECT_GT(brightest(102, 62), 120) << "the curve through its new point";
    // At X 102 the diagonal is at 255 - 100 * 253 / 254, about 155. The line there has to be
    // visible but darker than the curve.
    EXPECT_LT(brightest(102, 155), 120) << "the diagonal is dark";
    EXPECT_GT(brightest(102, 155), 20);
    // Off the curve and the grid: the black panel.
    EXPECT_LT(vxRedComponent(shot.Bitmap->Pixels(30, 30)), 10);
}

} // namespace
} // namespace zf
