// The selection frame: dragging grips resizes (with ratios, limits and the parent's bounds), dragging the
// frame moves it, arrow keys nudge it; the selection point follows the mouse inside its parent.
#include <gtest/gtest.h>

#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/selection.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

// Drives the selection frame and the selection point by calling their mouse, key and paint
// handlers directly, then reads position, size and event counts back. Each test gets a fresh 400 x
// 400 layout from SetUp; Selection() puts a frame in it, and Drag() plays a press, one move and a
// release. Tests free their own frames before TearDown takes the layout out of the scene and frees
// it.
class SelectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    TTestScene scene{400, 400};
    TvxLayout* parent = nullptr;

    void SetUp() override {
        parent = Create<TvxLayout>();
        parent->SetBounds(0, 0, 400, 400);
        scene.AddObject(parent);
    }
    void TearDown() override {
        // The scene outlives the layout, so the layout is taken out first; the scene must not be
        // left holding a freed object.
        scene.RemoveObject(parent);
        parent->Free();
    }
    TvxSelection* Selection(float x, float y, float w, float h) {
        auto* s = Create<TvxSelection>();
        s->SetParent(parent);
        s->SetBounds(x, y, w, h);
        return s;
    }
    // A left-button drag in the selection's local coordinates.
    static void Drag(TvxVisualObject* s, TvxPoint from, TvxPoint to) {
        s->MouseDown(mbLeft, TShiftState{ssLeft}, from.X, from.Y);
        // One move covers the whole distance, which is why a drag can be expected to give a single
        // OnTrack. The last two arguments are the step: {100, 50} to {130, 60} passes 30 and 10.
        s->MouseMove(TShiftState{ssLeft}, to.X, to.Y, to.X - from.X, to.Y - from.Y);
        s->MouseUp(mbLeft, TShiftState{}, to.X, to.Y);
    }
};

TEST_F(SelectionTest, GripsResize) {
    struct Case {
        const char* what;
        // Holds x, y, width and height, as expected does: Right and Bottom go to SetBounds as w
        // and h.
        TvxRect start;
        TvxPoint from, to;
        bool proportional, fixed;
        float ratio;
        TvxRect expected; // x, y, width, height
    };
    // The top-left row moves by -20, -10, so the origin goes from 50, 50 to 30, 40 and the size
    // grows to 120 x 60. The proportional row widens 200 to 300 and takes the height from the
    // start ratio, 300 * 100 / 200 = 150.
    const Case cases[] = {
        {"bottom-right grows without moving", {50, 50, 100, 50}, {100, 50}, {130, 60}, false, false, 1, {50, 50, 130, 60}},
        {"top-left grows and moves", {50, 50, 100, 50}, {0, 0}, {-20, -10}, false, false, 1, {30, 40, 120, 60}},
        {"minimum size stops a shrink", {50, 50, 100, 50}, {100, 50}, {0, 0}, false, false, 1, {50, 50, 15, 15}},
        {"proportional keeps the ratio", {0, 0, 200, 100}, {200, 100}, {300, 100}, true, false, 1, {0, 0, 300, 150}},
        {"fixed ratio", {0, 0, 200, 100}, {200, 100}, {300, 100}, true, true, 1, {0, 0, 300, 300}},
        {"proportional stops at the parent's origin", {5, 5, 100, 100}, {0, 0}, {-20, -20}, true, false, 1, {0, 0, 120, 120}},
    };
    for (const Case& c : cases) {
        TvxSelection* s = Selection(c.start.Left, c.start.Top, c.start.Right, c.start.Bottom);
        s->SetProportional(c.proportional);
        s->SetUseFixedRatio(c.fixed);
        // Set in every row but counting only with the fixed flag: the plain proportional row also
        // carries 1 and still expects 300 x 150, not a square.
        s->SetFixedRatio(c.ratio);
        int changes = 0, tracks = 0;
        s->SetOnChange([&](TObject*) { ++changes; });
        s->SetOnTrack([&](TObject*) { ++tracks; });
        Drag(s, c.from, c.to);
        EXPECT_FLOAT_EQ(s->Position()->X(), c.expected.Left) << c.what;
        EXPECT_FLOAT_EQ(s->Position()->Y(), c.expected.Top) << c.what;
        EXPECT_FLOAT_EQ(s->Width(), c.expected.Right) << c.what;
        EXPECT_FLOAT_EQ(s->Height(), c.expected.Bottom) << c.what;
        EXPECT_EQ(changes, 1) << c.what;
        EXPECT_EQ(tracks, 1) << c.what;
        s->Free();
    }
}

TEST_F(SelectionTest, DraggingTheFrameMovesItInsideTheParent) {
    TvxSelection* s = Selection(10, 10, 100, 50);
    // The press is at the frame's centre, away from the corner grips, so it moves the frame: 10 +
    // 30 = 40 and 10 + 10 = 20.
    Drag(s, {50, 25}, {80, 35});
    EXPECT_FLOAT_EQ(s->Position()->X(), 40);
    EXPECT_FLOAT_EQ(s->Position()->Y(), 20);
    // A step of -550, 875 would lead to -510, 895. X stops at 0 and Y at 400 - 50 = 350, so the
    // whole frame stays visible.
    Drag(s, {50, 25}, {-500, 900});
    EXPECT_FLOAT_EQ(s->Position()->X(), 0);
    EXPECT_FLOAT_EQ(s->Position()->Y(), 350) << "kept inside the 400 x 400 parent";
    s->Free();
}

TEST_F(SelectionTest, SettersKeepTheirLimits) {
    TvxSelection* s = Selection(0, 0, 50, 50);
    s->SetMinSize(0);
    EXPECT_EQ(s->MinSize(), 1);
    s->SetGripSize(30);
    EXPECT_FLOAT_EQ(s->GripSize(), 20);
    s->SetAllowKeyMove(true);
    EXPECT_TRUE(s->CanFocused());
    // The point lies outside the 50 x 50 bounds but within the grip size of 20 set above. The next
    // point is 25 to the left, beyond that reach.
    EXPECT_TRUE(s->PointInObject(-15, -15)) << "inside the top-left grip square";
    EXPECT_FALSE(s->PointInObject(-25, 25));
    s->Free();
}

TEST_F(SelectionTest, ShiftArrowNudgesAFocusedSelectionByFive) {
    TvxSelection* s = Selection(100, 100, 50, 50);
    s->SetAllowKeyMove(true);
    s->SetFocus();
    ASSERT_TRUE(s->IsFocused());
    uint16_t key = 39; // right
    // Shift makes the step 5, and the plain key below makes it 1: X goes 100 to 105, Y goes 100 to
    // 99. Different axes keep the two results apart.
    s->DialogKeyChildren(key, TShiftState{ssShift});
    EXPECT_FLOAT_EQ(s->Position()->X(), 105);
    key = 38; // up
    s->DialogKeyChildren(key, TShiftState{});
    EXPECT_FLOAT_EQ(s->Position()->Y(), 99);
    s->Free();
}

TEST_F(SelectionTest, HiddenSelectionDrawsOnlyOverAGrip) {
    TvxSelection* s = Selection(10, 10, 100, 50);
    s->SetHideSelection(true);
    scene.Recording()->Calls.clear();
    s->Paint();
    EXPECT_TRUE(scene.Recording()->Calls.empty());
    // The empty shift state makes this a hover, not a drag; hovering alone brings the drawing back
    // while HideSelection stays set.
    s->MouseMove(TShiftState{}, 100, 50, 0, 0); // over the bottom-right grip
    EXPECT_TRUE(s->IsMouseOverSizing());
    s->Paint();
    EXPECT_FALSE(scene.Recording()->Calls.empty());
    s->Free();
}

TEST_F(SelectionTest, SelectionPointStaysOnTheParentsEdge) {
    auto* p = Create<TvxSelectionPoint>();
    p->SetParent(parent);
    p->Position()->SetPoint({100, 100});
    EXPECT_FLOAT_EQ(p->Width(), 6);
    p->SetWidth(50);
    EXPECT_FLOAT_EQ(p->Width(), 6) << "the size follows the grip";
    int changes = 0;
    p->SetOnChange([&](TObject*) { ++changes; });
    // X would be 100 - 300 = -200 and is held at 0, while Y, still inside the parent, follows
    // freely to 100 + 50 = 150.
    Drag(p, {0, 0}, {-300, 50});
    EXPECT_FLOAT_EQ(p->Position()->X(), 0);
    EXPECT_FLOAT_EQ(p->Position()->Y(), 150);
    EXPECT_EQ(changes, 1);
    p->Free();
}

} // namespace
} // namespace zf
