// Shapes and call-outs: where each draws (the stroke stays inside), hit tests, the inverted and soft
// rectangles on the real canvas, the call-out's outline, and the list of open call-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/callout_rectangle.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

// Checks shapes and call-outs in two ways: against a recording scene, whose logged drawing calls
// are compared, and against a scene painted into a bitmap, whose pixels are read. Shape() creates
// an owned shape inside the fixture's scene, and Paint() runs one full paint and returns its
// drawing calls. The bitmap tests build a scene of their own and remove and free their shapes by
// hand. The call-out tests inspect the outline path directly, then the shared list behind
// OpenCallouts().
class ShapesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    TTestScene scene;

    template <class S> Owned<S> Shape(float w, float h) {
        auto s = MakeOwned<S>();
        s->SetBounds(0, 0, w, h);
        // The scene gets a plain pointer; the returned owner alone decides how long the shape
        // lives.
        scene.AddObject(s.get());
        return s;
    }
    // The drawing calls of one paint of the object, in order.
    std::vector<testing::TRecordingSceneCanvas::Call> Paint(TvxVisualObject* s) {
        // Entries of earlier paints are dropped, so index 0 is the first call of this paint.
        scene.Recording()->Calls.clear();
        s->BeforePaint();
        s->Paint();
        s->AfterPaint();
        std::vector<testing::TRecordingSceneCanvas::Call> drawn;
        // Saving and restoring the canvas is left out so that callers can count on positions, such
        // as the fill at 0 and the stroke at 1.
        for (auto& c : scene.Recording()->Calls)
            if (c.Name != "SaveCanvas" && c.Name != "RestoreCanvas") drawn.push_back(c);
        return drawn;
    }
    void TearDown() override {
        while (!scene.Roots.empty()) scene.RemoveObject(scene.Roots.back());
    }
};

// Compares edges, not sizes: 2, 2, 98, 48 means a rectangle 96 wide and 46 high.
void ExpectRect(const TvxRect& r, float l, float t, float rt, float b) {
    EXPECT_FLOAT_EQ(r.Left, l);
    EXPECT_FLOAT_EQ(r.Top, t);
    EXPECT_FLOAT_EQ(r.Right, rt);
    EXPECT_FLOAT_EQ(r.Bottom, b);
}

TEST_F(ShapesTest, StrokeStaysInsideTheObject) {
    auto r = Shape<TvxRectangle>(100, 50);
    r->SetStrokeThickness(4);
    auto calls = Paint(r.get());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Name, "FillRect");
    EXPECT_EQ(calls[1].Name, "DrawRect");
    // Half of the stroke of 4 is taken off each side: 0 + 2, 100 - 2 and 50 - 2. Fill and stroke
    // share this rectangle, so the stroke's outer edge falls on the object's bounds.
    ExpectRect(calls[0].Rect, 2, 2, 98, 48);
    ExpectRect(calls[1].Rect, 2, 2, 98, 48);

    // Must be read before the stroke is switched off, because the last check compares the two
    // areas.
    const TvxRect withStroke = r->UpdateRect();
    // The thickness is still 4 here; the missing brush alone removes the inset.
    r->Stroke()->SetStyle(vxBrushNone);
    ExpectRect(r->ShapeRect(), 0, 0, 100, 50);
    const TvxRect without = r->UpdateRect();
    EXPECT_FLOAT_EQ(without.Left - withStroke.Left, 2) << "the update area grows by half the stroke";
}

TEST_F(ShapesTest, SidesRectangleFillsToTheEdgesWhereNoSideIsStroked) {
    auto r = Shape<TvxRectangle>(100, 50);
    r->SetStrokeThickness(2);
    r->SetSides(TvxSides{vxSideTop});
    auto calls = Paint(r.get());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Name, "FillRect");
    // Only the top is stroked, so only it moves in, by half of 2. The other three edges stay at 0,
    // 100 and 50.
    ExpectRect(calls[0].Rect, 0, 1, 100, 50);
    EXPECT_EQ(calls[1].Name, "DrawPath") << "only the selected sides are stroked";
}

TEST_F(ShapesTest, CircleIsTheLargestCentredCircle) {
    auto c = Shape<TvxCircle>(100, 40);
    auto calls = Paint(c.get());
    ASSERT_EQ(calls[0].Name, "FillEllipse");
    // The diameter is the smaller side, 40, centred in the width: 30 to 70. Half a unit of stroke
    // inset on each side then gives 30.5 to 69.5 and 0.5 to 39.5.
    ExpectRect(calls[0].Rect, 30.5f, 0.5f, 69.5f, 39.5f);
}

TEST_F(ShapesTest, EllipseHitTestUsesTheWholeRectangle) {
    struct Case {
        float w, h, x, y;
        bool inside;
    };
    // A point is inside when its squared distances from the centre, each divided by the squared
    // radius, add up to at most 1. For 90, 5 that is 0.8² + 0.8² = 1.28, outside; for 0, 25 it is
    // exactly 1, inside, which an ellipse shrunk by the stroke would miss. Zero width contains
    // nothing, not even its own edge.
    const Case cases[] = {{100, 50, 50, 25, true},  {100, 50, 1, 1, false}, {100, 50, 0, 25, true},
                          {0, 50, 0, 25, false},     {100, 50, 99, 25, true}, {100, 50, 90, 5, false}};
    for (const Case& c : cases) {
        auto e = MakeOwned<TvxEllipse>();
        e->SetBounds(0, 0, c.w, c.h);
        EXPECT_EQ(e->PointInObject(c.x, c.y), c.inside) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

TEST_F(ShapesTest, PieSweepsFromStartToEndAndArcTakesEndAsTheSweep) {
    // With 101 x 101 and half a unit of inset, the centre is 50.5 and the radius 50, which the
    // expected coordinates below use.
    auto pie = Shape<TvxPie>(101, 101);
    pie->SetStartAngle(30);
    pie->SetEndAngle(-90);
    TvxPathData path;
    pie->BuildPath(path);
    const auto& pts = path.Points();
    // Guards the indexes below: entry 1 and the third from the end are read.
    ASSERT_GE(pts.size(), 4u);
    EXPECT_NEAR(pts[1].Point.X, 50.5f + 50 * std::cos(30 * 3.14159265f / 180), 0.01) << "the arc starts at 30";
    const TvxPoint end = pts[pts.size() - 3].Point; // arc end, then the line back to the centre, then close
    EXPECT_NEAR(end.X, 50.5f, 0.01);
    EXPECT_NEAR(end.Y, 0.5f, 0.01) << "30 - 120 = -90 degrees: straight up";
    EXPECT_EQ(pie->Canvas() != nullptr, true);

    auto arc = Shape<TvxArc>(101, 101);
    arc->SetStartAngle(30);
    arc->SetEndAngle(-90);
    EXPECT_EQ(arc->Fill()->Style(), vxBrushNone);
    auto calls = Paint(arc.get());
    ASSERT_EQ(calls.size(), 2u);
    // Sweeping -90 from 30 ends at -60: the arc's bounds reach right of the centre, not the top.
    EXPECT_GT(calls[1].Rect.Right, 90);
    // At -60 degrees the arc ends at y = 50.5 - 50 * sin 60, about 7.2. Had -90 been taken as the
    // end angle, it would reach 0.5 and fail here.
    EXPECT_GT(calls[1].Rect.Top, 5);
}

TEST_F(ShapesTest, InvertedRectangleIsTransparentInsideAndFilledOutside) {
    auto bitmap = MakeOwned<TvxBitmap>(60, 40);
    TTestScene painted(bitmap.get());
    auto* r = Create<TvxRectangle>();
    r->SetBounds(0, 0, 60, 40);
    // Without a stroke there is no inset, so the shape covers the full bitmap and the corner pixel
    // depends on the radius only.
    r->Stroke()->SetStyle(vxBrushNone);
    r->Fill()->SetSolidColor(0xFFFF0000);
    r->SetxRadius(15);
    r->SetyRadius(15);
    r->SetInverted(true);
    painted.AddObject(r);
    testing::PaintScene(painted);
    // The corner's arc is centred at 15, 15; pixel 1, 1 is almost 20 away, beyond the radius of
    // 15, so the inverted fill reaches it.
    EXPECT_EQ(bitmap->Pixels(1, 1), 0xFFFF0000u) << "outside the rounded corner";
    EXPECT_EQ(bitmap->Pixels(30, 20), 0u) << "its own area stays clear";
    painted.RemoveObject(r);
    r->Free();
}

TEST_F(ShapesTest, SoftShapesInsetAndBlurByFifteenTimesTheSoftness) {
    auto bitmap = MakeOwned<TvxBitmap>(200, 40);
    TTestScene painted(bitmap.get());
    auto* soft = Create<TvxBlurRectangle>();
    soft->SetBounds(0, 0, 200, 40);
    soft->Fill()->SetSolidColor(0xFF00FF00);
    // 0.5 * 15 = 7.5, of which the whole part, 7, is the column probed below.
    soft->SetSoftness(0.5f);
    painted.AddObject(soft);
    testing::PaintScene(painted);
    ASSERT_NE(soft->Cache(), nullptr);
    // The middle is 20 from the nearest edge, out of the blur's reach, so it keeps the full
    // colour.
    EXPECT_EQ(soft->Cache()->Pixels(100, 20), 0xFF00FF00u);
    EXPECT_LT(vxAlphaComponent(soft->Cache()->Pixels(7, 20)), 255) << "blurred by 7 at the inset edge";
    EXPECT_GT(vxAlphaComponent(soft->Cache()->Pixels(7, 20)), 0);
    // Alpha has to fall towards the outer edge, which tells a blur from a uniformly faded shape.
    EXPECT_LT(vxAlphaComponent(soft->Cache()->Pixels(1, 20)), vxAlphaComponent(soft->Cache()->Pixels(7, 20)));

    auto* round = Create<TvxBlurRoundRect>();
    round->SetBounds(0, 0, 200, 40);
    round->Fill()->SetSolidColor(0xFF0000FF);
    // Taken out so that only the second shape is painted; it is freed at the end, outside the
    // scene.
    painted.RemoveObject(soft);
    painted.AddObject(round);
    testing::PaintScene(painted);
    ASSERT_NE(round->Cache(), nullptr);
    EXPECT_EQ(round->Cache()->Pixels(1, 1), 0u) << "corner radius 20 cuts the corner";
    EXPECT_EQ(round->Cache()->Pixels(100, 20), 0xFF0000FFu);
    // This is the centre of the left rounding, 20 from three edges, and must already be solid.
    EXPECT_EQ(round->Cache()->Pixels(20, 20), 0xFF0000FFu);
    painted.RemoveObject(round);
    round->Free();
    soft->Free();
}

// --- call-outs --------------------------------------------------------------------------------------------

bool HasPoint(const TvxPathData& p, float x, float y) {
    // Any entry of the path may match, in any order, and a small tolerance absorbs float rounding;
    // a case can thus list only the points that matter to it.
    return std::any_of(p.Points().begin(), p.Points().end(), [&](const TvxPathPoint& q) {
        return std::abs(q.Point.X - x) < 1e-4 && std::abs(q.Point.Y - y) < 1e-4;
    });
}

TEST_F(ShapesTest, CalloutOutlineCarriesItsPointer) {
    struct Case {
        const char* what;
        float w, h;
        TvxCalloutPosition pos;
        float offset, xRadius;
        TvxSides sides;
        std::vector<TvxPoint> expected;
    };
    // The pointer is 11 long and 23 wide at its base. In the first row its tip is at 200 / 2 = 100
    // and the base at 100 - 11.5 and 100 + 11.5. The offset shifts the tip along its side: 50 + 10
    // = 60 on the right, 100 - 20 = 80 at the bottom. In the last row a radius of 80 is cut to 50,
    // so the rounding ends at x = 50, on the body's top edge at y = 11.
    const Case cases[] = {
        {"defaults", 200, 100, vxCalloutTop, 0, 0, AllSides, {{88.5f, 11}, {100, 0}, {111.5f, 11}, {200, 100}}},
        {"right with offset", 200, 100, vxCalloutRight, 10, 0, AllSides, {{200, 60}, {189, 48.5f}, {189, 71.5f}}},
        {"bottom", 200, 100, vxCalloutBottom, -20, 0, AllSides, {{80, 100}, {91.5f, 89}}},
        {"radius limited to half the width", 100, 100, vxCalloutTop, 0, 80, AllSides, {{50, 11}}},
    };
    for (const Case& c : cases) {
        auto callout = Shape<TvxCalloutRectangle>(c.w, c.h);
        callout->SetCalloutPosition(c.pos);
        callout->SetCalloutOffset(c.offset);
        callout->SetxRadius(c.xRadius);
        callout->SetSides(c.sides);
        // Builds the outline without a paint, so all the properties it depends on are set first.
        callout->CreatePath();
        for (const TvxPoint& p : c.expected)
            EXPECT_TRUE(HasPoint(*callout->Path(), p.X, p.Y)) << c.what << ": (" << p.X << ", " << p.Y << ")";
    }
    auto open = Shape<TvxCalloutRectangle>(200, 100);
    // Leaving out the left side keeps the outline open, so its last point shows where drawing
    // stopped.
    open->SetSides(TvxSides{vxSideTop, vxSideRight, vxSideBottom});
    open->CreatePath();
    const TvxPoint last = open->Path()->LastPoint();
    EXPECT_FLOAT_EQ(last.X, 0);
    EXPECT_FLOAT_EQ(last.Y, 100) << "without the left side the outline ends at the bottom-left corner";
}

TEST_F(ShapesTest, VisibleCalloutsAreListedAndClosedUnlessTheyStayOpen) {
    ASSERT_NE(OpenCallouts(), nullptr);
    auto a = Shape<TvxCalloutRectangle>(50, 50);
    auto b = Shape<TvxCalloutRectangle>(50, 50);
    b->SetStaysOpen(true);
    // Fetches the list anew on each call, since closing and freeing call-outs change it between
    // checks.
    auto listed = [](TvxVisualObject* o) {
        return std::find(OpenCallouts()->begin(), OpenCallouts()->end(), o) != OpenCallouts()->end();
    };
    EXPECT_TRUE(listed(a.get()));
    CloseOpenCallouts();
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(listed(a.get())) << "hiding takes it out of the list";
    EXPECT_TRUE(b->Visible());
    // Freed while still listed: the list must drop the entry itself rather than keep an empty
    // slot, as the loop below checks.
    b.reset();
    for (TvxVisualObject* o : *OpenCallouts()) EXPECT_NE(o, nullptr);
    EXPECT_FALSE(std::any_of(OpenCallouts()->begin(), OpenCallouts()->end(),
                             [&](TvxVisualObject* o) { return o == a.get(); }));
}

} // namespace
} // namespace zf
