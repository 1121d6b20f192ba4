// Editable polygons: generated regular corners, corners dragged by their grips, the body dragged whole, the
// rectangle form, grips that follow the polygon's parent, visibility and life, and the painted fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/polygon.h"
#include "vector/scene/selection.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

float Distance(TvxPoint a, TvxPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Points(i) gives nullptr for an index outside 0..Count()-1 and the result is read unchecked, so
// callers make sure of the corner count first.
TvxPoint Corner(TvxPolyAngle* polygon, int i) {
    TvxPolygonPoint* p = polygon->Points()->Points(i);
    return {p->X(), p->Y()};
}

// Where the object lies in its parent.
TvxRect Placed(TvxVisualObject* o) {
    // Built from position and size, not from the corners, so a test that compares it with Corner
    // checks that the two agree.
    const TvxPoint p = o->Position()->Point();
    return {p.X, p.Y, p.X + o->Width(), p.Y + o->Height()};
}

// The parent layout lies at (0, 0) with the size of the bitmap, so positions in the parent are
// also bitmap pixels. The tests use the polygon and its grips as children of that layout, which
// frees them in TearDown; a test that frees one of them itself has to set the matching pointer to
// nullptr.
class PolygonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    TvxBitmap bitmap{300, 300};
    // Takes the address of bitmap, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    TTestScene scene{&bitmap};
    TvxLayout* parent = nullptr;
    TvxPolyAngle* polygon = nullptr;
    // Counts the polygon's change events. Tests set it to 0 after their own preparations, so that
    // only the step under test is counted.
    int changes = 0;

    void SetUp() override {
        parent = Create<TvxLayout>();
        parent->SetBounds(0, 0, 300, 300);
        scene.AddObject(parent);
        polygon = Create<TvxPolyAngle>();
        polygon->SetParent(parent);
        // Installed after SetParent, so whatever that call reports is not counted.
        polygon->SetOnChange([this](TObject*) { ++changes; });
    }
    // The layout leaves the scene before it is freed, so the scene is not left holding a freed
    // object. The check lets a test free the parent early and set it to nullptr.
    void TearDown() override {
        scene.RemoveObject(parent);
        if (parent) parent->Free();
    }
    static void Drag(TvxVisualObject* o, TvxPoint from, TvxPoint to) {
        o->MouseDown(mbLeft, TShiftState{ssLeft}, from.X, from.Y);
        o->MouseMove(TShiftState{ssLeft}, to.X, to.Y, to.X - from.X, to.Y - from.Y);
        o->MouseUp(mbLeft, TShiftState{}, to.X, to.Y);
    }
};

TEST_F(PolygonTest, PointCountMakesARegularPolygonWithinLimits) {
    // A new polygon is the generated square, its bounds those of its corners.
    ASSERT_EQ(polygon->PointCount(), 4);
    ASSERT_EQ(polygon->Points()->Count(), 4);
    const TvxRect bounds = Placed(polygon);
    EXPECT_NEAR(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top, 1e-3);
    // Together with the equal sides above this fixes the orientation: corner 0 is the top-left one
    // and the square stands upright.
    EXPECT_NEAR(bounds.Left, Corner(polygon, 0).X, 1e-3);
    EXPECT_NEAR(bounds.Top, Corner(polygon, 0).Y, 1e-3);

    // Counts outside 3..20 are brought to the nearer limit: 2 gives a triangle and 25 gives 20
    // corners.
    struct Case {
        int asked, corners;
    } cases[] = {{2, 3}, {3, 3}, {5, 5}, {6, 6}, {20, 20}, {25, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("PointCount " + std::to_string(c.asked));
        polygon->SetBounds(20, 20, 100, 100);
        polygon->SetPointCount(c.asked);
        EXPECT_EQ(polygon->PointCount(), c.corners);
        ASSERT_EQ(polygon->Points()->Count(), c.corners);
        // Equal sides, and every corner equally far from the centre of the corners.
        TvxPoint centre{0, 0};
        for (int i = 0; i < c.corners; ++i) {
            // The mean of the corners, which for a regular polygon is its centre. Dividing each
            // term keeps the running sum small.
            centre.X += Corner(polygon, i).X / c.corners;
            centre.Y += Corner(polygon, i).Y / c.corners;
        }
        const float side = Distance(Corner(polygon, 0), Corner(polygon, 1));
        const float radius = Distance(Corner(polygon, 0), centre);
        // Without this a polygon collapsed into one point would pass, as all its sides and radii
        // would equal 0.
        EXPECT_GT(side, 1);
        for (int i = 0; i < c.corners; ++i) {
            // The remainder joins the last corner to the first: with 5 corners, i = 4 is measured
            // against corner 0.
            EXPECT_NEAR(Distance(Corner(polygon, i), Corner(polygon, (i + 1) % c.corners)), side, 1e-2) << i;
            EXPECT_NEAR(Distance(Corner(polygon, i), centre), radius, 1e-2) << i;
        }
    }

    // The same count again generates nothing.
    polygon->Points()->Points(0)->SetX(1);
    // The last case left 20 corners, so this asks for the count already there. A new generation
    // would overwrite the X of 1 set by hand.
    polygon->SetPointCount(20);
    EXPECT_EQ(Corner(polygon, 0).X, 1);
}

TEST_F(PolygonTest, DraggingAGripMovesItsCornerAndRebuildsTheOutline) {
    polygon->SetRect({50, 50, 150, 100});
    changes = 0;
    TvxSelectionPoint* grip = polygon->Points()->Points(2)->Grip();
    // The grip is a sibling of the polygon, not its child, so its position uses the same
    // coordinates as the corners.
    ASSERT_EQ(grip->Parent(), parent);
    EXPECT_EQ(grip->Position()->Point(), (TvxPoint{150, 100}));

    grip->MouseDown(mbLeft, TShiftState{ssLeft}, 0, 0);
    // Pressed at (0, 0) and moved to (30, 10), the grip takes corner 2 from (150, 100) to (180,
    // 110).
    grip->MouseMove(TShiftState{ssLeft}, 30, 10, 30, 10);
    EXPECT_EQ(Corner(polygon, 2), (TvxPoint{180, 110}));
    EXPECT_EQ(changes, 1);
    // The other three corners stay, so only the right and bottom edges of the bounds follow: 150
    // becomes 180 and 100 becomes 110.
    EXPECT_EQ(Placed(polygon), (TvxRect{50, 50, 180, 110}));
    EXPECT_EQ(polygon->Outline()->GetBounds(), (TvxRect{50, 50, 180, 110}));
    grip->MouseUp(mbLeft, TShiftState{}, 30, 10);
    // The release reports once more, so a drag of one step counts two changes.
    EXPECT_EQ(changes, 2);
}

TEST_F(PolygonTest, RectanglesSetTheFirstFourCorners) {
    // Starting from six corners shows that a rectangle also drops the surplus ones.
    polygon->SetPointCount(6);
    changes = 0;
    polygon->SetBoundsRect({10, 20, 110, 70});
    EXPECT_EQ(polygon->PointCount(), 4);
    // The corners run clockwise from the top left, which is why corner 2 is the bottom-right one
    // in the other tests.
    const TvxPoint expected[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Corner(polygon, i), expected[i]) << i;
    // One event for the whole rectangle, not one for each corner.
    EXPECT_EQ(changes, 1);

    // A polygon that lost corners gets them back.
    polygon->Points()->Clear();
    polygon->SetRect({0, 0, 10, 10});
    ASSERT_EQ(polygon->Points()->Count(), 4);
    EXPECT_EQ(Corner(polygon, 2), (TvxPoint{10, 10}));
}

TEST_F(PolygonTest, TheBodyDragsTheWholePolygonOnlyWhenAllowed) {
    polygon->SetRect({50, 50, 150, 100});
    EXPECT_FALSE(polygon->HitTest());
    polygon->SetAllowMove(true);
    EXPECT_TRUE(polygon->HitTest());
    changes = 0;

    // Local (10, 10) is (60, 60) in the parent. The grips stay hidden from this press until the
    // release.
    polygon->MouseDown(mbLeft, TShiftState{ssLeft}, 10, 10);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(polygon->Points()->Points(i)->Grip()->Visible()) << i;
    // The pointer is 30 right and 10 below the press point, so the position goes from (50, 50) to
    // (80, 60).
    polygon->MouseMove(TShiftState{ssLeft}, 40, 20, 30, 10);
    EXPECT_EQ(polygon->Position()->Point(), (TvxPoint{80, 60}));
    // Local (40, 20) after the move is absolute (120, 80): back to the press point gives the start.
    polygon->MouseUp(mbLeft, TShiftState{}, 10, 10);
    // The polygon has moved along with the pointer, so the release at local (10, 10) is the press
    // point again. Its offset is zero and the move is not added twice.
    EXPECT_EQ(polygon->Position()->Point(), (TvxPoint{80, 60}));
    const TvxPoint expected[] = {{80, 60}, {180, 60}, {180, 110}, {80, 110}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Corner(polygon, i), expected[i]) << i;
        EXPECT_TRUE(polygon->Points()->Points(i)->Grip()->Visible()) << i;
    }
    EXPECT_EQ(changes, 2); // the move, then the release
    EXPECT_EQ(Placed(polygon), (TvxRect{80, 60, 180, 110}));
}

TEST_F(PolygonTest, GripsFollowVisibilityEnablingParentAndStroke) {
    polygon->SetAllowResize(false);
    // Showing the polygon must not bring back grips that AllowResize has switched off: a grip
    // needs both to be visible.
    polygon->SetVisible(true);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(polygon->Points()->Points(i)->Grip()->Visible()) << i;
    polygon->SetAllowResize(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(polygon->Points()->Points(i)->Grip()->Visible()) << i;
    polygon->SetVisible(false);
    EXPECT_FALSE(polygon->Points()->Points(0)->Grip()->Visible());
    polygon->SetVisible(true);

    polygon->SetEnabled(false);
    EXPECT_FALSE(polygon->Points()->Points(3)->Grip()->Enabled());

    polygon->Stroke()->SetSolidColor(0xFF00AA00);
    EXPECT_EQ(polygon->Points()->Points(1)->Grip()->ColorStroke(), 0xFF00AA00u);

    auto* other = Create<TvxLayout>();
    other->SetParent(parent);
    // As siblings of the polygon the grips have to change parent with it, or they would be placed
    // in the wrong coordinates.
    polygon->SetParent(other);
    EXPECT_EQ(polygon->Points()->Points(0)->Grip()->Parent(), other);
}

TEST_F(PolygonTest, PointsCopyAndBoundTheOrigin) {
    polygon->SetRect({50, 50, 150, 100});
    // The points' own bounds take in the origin: corners from (50, 50) to (150, 100) give a
    // rectangle that starts at (0, 0). Placed, checked below for the copy, starts at (50, 50).
    EXPECT_EQ(polygon->Points()->BoundsRect(), (TvxRect{0, 0, 150, 100}));

    auto* copy = Create<TvxPolyAngle>();
    copy->SetParent(parent);
    // A colour that the source does not have, so the check below shows that SetPoints copies the
    // grip colour as well as the corners.
    copy->Points()->SetColorHot(0xFF123456);
    int copyChanges = 0;
    copy->SetOnChange([&](TObject*) { ++copyChanges; });
    copy->SetPoints(polygon->Points());
    ASSERT_EQ(copy->Points()->Count(), 4);
    EXPECT_EQ(Corner(copy, 2), (TvxPoint{150, 100}));
    EXPECT_EQ(copy->Points()->ColorHot(), 0xFFFF0000u);
    EXPECT_EQ(Placed(copy), (TvxRect{50, 50, 150, 100}));
    // Only a lower bound: how many events a copy raises is left open.
    EXPECT_GE(copyChanges, 1);
    EXPECT_EQ(copy->Points()->Points(4), nullptr);
    EXPECT_EQ(copy->Points()->Points(-1), nullptr);
}

TEST_F(PolygonTest, ClonesKeepTheirCorners) {
    polygon->SetPointCount(5);
    // Moving one corner by hand makes the shape irregular, so a clone that merely generated five
    // corners again would fail.
    polygon->Points()->Points(0)->SetX(7);
    polygon->SetStrokeThickness(3);
    auto* copy = static_cast<TvxPolyAngle*>(polygon->Clone(nullptr));
    copy->SetParent(parent);
    ASSERT_EQ(copy->Points()->Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Corner(copy, i), Corner(polygon, i)) << i;
    EXPECT_EQ(copy->StrokeThickness(), 3);
    EXPECT_EQ(Placed(copy), Placed(polygon));
    EXPECT_EQ(copy->Points()->Points(4)->Grip()->Parent(), parent);
}

TEST_F(PolygonTest, FreedGripsAndPolygonsLeaveNothingBehind) {
    // The polygon goes: its grips leave the parent with it.
    const int before = parent->ChildrenCount();
    polygon->Free();
    polygon = nullptr;
    // The polygon itself and its four grips, all of them children of the same parent.
    EXPECT_EQ(parent->ChildrenCount(), before - 5);

    // The parent goes first, freeing grips and polygon among its children in any order.
    auto* second = Create<TvxPolyAngle>();
    second->SetParent(parent);
    scene.RemoveObject(parent);
    parent->Free();
    // Tells TearDown that the layout is already gone.
    parent = nullptr;
}

TEST_F(PolygonTest, PaintsTheFilledOutline) {
    polygon->SetRect({50, 50, 150, 150});
    polygon->Fill()->SetStyle(vxBrushSolid);
    polygon->Fill()->SetSolidColor(0xFFFF0000);
    polygon->SetAllowResize(false); // no grips on the picture
    testing::PaintScene(scene);
    EXPECT_EQ(bitmap.Pixels(100, 100), 0xFFFF0000u);
    EXPECT_EQ(bitmap.Pixels(20, 20), 0u);
    EXPECT_EQ(bitmap.Pixels(200, 200), 0u);
    // The stroke runs along the edge.
    EXPECT_EQ(bitmap.Pixels(100, 50) >> 24, 0xFFu);
    // Alpha and colour are read apart: the shift keeps the top byte, the mask the lower three.
    // This test sets no stroke, so the colour is that of a new polygon.
    EXPECT_EQ(bitmap.Pixels(100, 50) & 0xFFFFFF, 0x1072C5u);
}

} // namespace
} // namespace zf
