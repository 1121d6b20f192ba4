// The mask brush: tip sizes from radius, feather and scale; dab spacing, coverage capped by the opacity, the
// colours of mask and paint strokes; shape strokes; copies of traces; the stroke list of a layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "layers/mask_brush.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/positions.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Drives the brush, a single stroke and a layer's stroke list directly and reads back pixels,
// recorded points and change reports. Most strokes start from Trace, which gives a transparent
// bitmap. Settings go in before the first AddPoint, since a freehand point may paint its dab at
// once. Shapes reach the bitmap only through Refresh.
class MaskBrushTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    // The Alt query outlives the test that sets it. One test installs a lambda holding a reference
    // to its loop variable, so it has to be dropped before another test paints.
    void TearDown() override { SetBrushAltKeyQuery(nullptr); }

    // A trace over a W x H stroke bitmap with a brush of that radius.
    static Owned<TvxLayerBrushTrace> Trace(int W, int H, float radius) {
        Owned<TvxLayerBrushTrace> trace = MakeOwned<TvxLayerBrushTrace>();
        trace->Brush()->SetRadius(radius);
        // UpdateRect and the bitmap get the same size, so Refresh, which can size the bitmap from
        // UpdateRect, works on the same area as the direct dabs.
        trace->UpdateRect()->SetRect({0, 0, float(W), float(H)});
        trace->Bitmap()->SetSize(W, H);
        return trace;
    }
    // The strongest coverage anywhere in the bitmap. 0 means that nothing was painted, and an
    // empty bitmap gives 0 too, as the loops never run.
    static int MaxAlpha(TvxBitmap* b) {
        int most = 0;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x)
                most = std::max<int>(most, vxAlphaComponent(b->Pixels(x, y)));
        return most;
    }
};

TEST_F(MaskBrushTest, TipSizeFollowsRadiusFeatherAndScale) {
    struct Case {
        float radius, feather, scale;
        int side;
    };
    // The side is the diameter plus the blur on both sides, divided by the scale. Radius 100 with
    // feather 1 gives 200 + 2 * 72 = 344; at scale 3, 200 / 3 = 66.7 becomes 67 whole pixels.
    for (const Case& c : {Case{100, 0, 1, 200}, Case{100, 1, 1, 344}, Case{100, 0, 3, 67}, Case{10, 0.5f, 1, 28}}) {
        TvxLayerBrush brush;
        brush.SetScale(c.scale);
        brush.SetFeather(c.feather);
        brush.SetRadius(c.radius);
        EXPECT_EQ(brush.Bitmap()->Width(), c.side) << c.radius << " " << c.feather << " " << c.scale;
        EXPECT_EQ(brush.Bitmap()->Height(), c.side);
    }
    // Feather 1 at radius 100: a blur of 72 around a disc set 100 pixels in.
    TvxLayerBrush brush;
    // The radius is left at its default here. The disc runs from 100 to 244 in a tip 344 wide,
    // which leaves 100 pixels on either side for the blur to fade out in.
    brush.SetFeather(1);
    EXPECT_FLOAT_EQ(brush.ShapeRect().Left, 100);
    EXPECT_FLOAT_EQ(brush.ShapeRect().Right, 244);
}

// Values are clamped first and compared afterwards, so a setter reports only if the stored value
// differs. The radius stays within 1 to 999, feather does not go below 0 and pinch stops at 1,
// while an opacity of 1.5 is kept as given.
TEST_F(MaskBrushTest, SettersClampAndReportOnlyRealChanges) {
    TvxLayerBrush brush;
    int changes = 0;
    brush.SetOnChange([&](TObject*) { ++changes; });
    brush.SetRadius(0);
    EXPECT_FLOAT_EQ(brush.Radius(), 1);
    brush.SetRadius(5000);
    EXPECT_FLOAT_EQ(brush.Radius(), 999);
    brush.SetRadius(999);
    brush.SetFeather(-2);
    EXPECT_FLOAT_EQ(brush.Feather(), 0); // unchanged: no report
    brush.SetPinch(3);
    EXPECT_FLOAT_EQ(brush.Pinch(), 1);
    brush.SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(brush.Opacity(), 1.5f);
    // The four reports are radius 1, radius 999, pinch 1 and opacity 1.5. The second 999 and the
    // feather clamped back to 0 add none.
    EXPECT_EQ(changes, 4);
    brush.SetScale(2); // renders the tip again but reports nothing
    EXPECT_EQ(changes, 4);
    // 2 * 999 / 2 = 999: the tip was rendered again for the new scale although no report was sent.
    EXPECT_EQ(brush.Bitmap()->Width(), 999);
    brush.SetBlendMode(vxBlendMultiply);
    EXPECT_EQ(changes, 5);
}

TEST_F(MaskBrushTest, TheTipIsAHardDiscAtTheBrushOpacity) {
    TvxLayerBrush brush;
    brush.SetRadius(20);
    TvxBitmap* tip = brush.Bitmap();
    EXPECT_EQ(tip->Pixels(20, 20), 0xFF000000u);
    // The tip is 40 pixels square with its centre at (20, 20). Pixel (1, 1) lies about 27 pixels
    // from there, outside the radius of 20, so the corner stays clear.
    EXPECT_EQ(vxAlphaComponent(tip->Pixels(1, 1)), 0);
    brush.SetOpacity(0.5f);
    // Half of 255 is 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(vxAlphaComponent(brush.Bitmap()->Pixels(20, 20)), 127, 1);
    // A feathered tip fades out towards its edge.
    brush.SetOpacity(1);
    brush.SetFeather(1);
    const int side = brush.Bitmap()->Width();
    const int centre = vxAlphaComponent(brush.Bitmap()->Pixels(side / 2, side / 2));
    const int edge = vxAlphaComponent(brush.Bitmap()->Pixels(side / 2, side / 2 + 15));
    EXPECT_GT(centre, edge);
    EXPECT_GT(edge, 0);
}

TEST_F(MaskBrushTest, DabsCloserThanTheSpacingArePaintedOnce) {
    Owned<TvxLayerBrushTrace> trace = Trace(300, 300, 50); // a tip 100 wide: spacing 14
    trace->AddPoint(100, 100);
    EXPECT_EQ(trace->LastDab().X, 100);
    // The offset is 10 across and 8 down, about 12.8 in a straight line, still under the spacing
    // of 14.
    trace->AddPoint(110, 108);
    EXPECT_EQ(trace->LastDab().X, 100) << "10 pixels away: no second dab";
    EXPECT_EQ(trace->Points()->Count(), 2) << "the point is recorded all the same";
    // Spacing is measured from the last dab at 100, not from the last recorded point at 110. A
    // distance of exactly 14 is already enough for a new dab.
    trace->AddPoint(114, 100);
    EXPECT_EQ(trace->LastDab().X, 114);
    EXPECT_EQ(trace->Bitmap()->Pixels(100, 100), 0xFF000000u) << "black, the brush's fill";
    EXPECT_EQ(trace->Bitmap()->Pixels(10, 10), 0u);
}

TEST_F(MaskBrushTest, CoverageNeverPassesTheBrushOpacity) {
    Owned<TvxLayerBrushTrace> half = Trace(200, 100, 30);
    half->Brush()->SetOpacity(0.5f);
    // Dabs 9 pixels apart with a tip 60 wide overlap many times. Plain blending would climb from
    // 127 to about 191 at the second dab; the cap holds the whole stroke at 127.
    for (float x = 40; x <= 160; x += 9)
        half->PaintAt(x, 50 + (int(x) % 3));
    EXPECT_EQ(MaxAlpha(half->Bitmap()), 127);

    // At full opacity two half-transparent dabs add up to full coverage.
    Owned<TvxLayerBrushTrace> full = Trace(200, 100, 30);
    full->Brush()->SetOpacity(1);
    full->Brush()->Fill()->SetSolidColor(0xFF00FF00);
    full->Bitmap()->Clear(0x7F000000); // coverage left by an earlier dab
    full->PaintAt(100, 50);
    // The coverage underneath was black, so pure opaque green shows that the dab replaces the
    // colour as well as filling up the alpha.
    EXPECT_EQ(full->Bitmap()->Pixels(100, 50), 0xFF00FF00u);
    EXPECT_EQ(full->Bitmap()->Pixels(5, 5), 0x7F000000u) << "outside the dab nothing changes";
}

TEST_F(MaskBrushTest, MaskStrokesPaintBlackOrWhite) {
    struct Case {
        bool inverted, alt;
        TvxColor expected;
    };
    // Either the inversion or the Alt key alone turns the black of a mask stroke into white.
    for (const Case& c : {Case{false, false, 0xFF000000}, Case{false, true, 0xFFFFFFFF},
                          Case{true, false, 0xFFFFFFFF}}) {
        SetBrushAltKeyQuery([&] { return c.alt; });
        Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 20);
        trace->SetIsMask(true);
        trace->SetBrushInverted(c.inverted);
        trace->Brush()->Fill()->SetSolidColor(0xFF0000FF); // ignored by mask strokes
        trace->AddPoint(50, 50);
        EXPECT_EQ(trace->Bitmap()->Pixels(50, 50), c.expected) << c.inverted << c.alt;
    }
}

TEST_F(MaskBrushTest, ADabLargerThanTheBitmapStillCoversIt) {
    Owned<TvxLayerBrushTrace> trace = Trace(40, 30, 100);
    trace->AddPoint(20, 15);
    EXPECT_EQ(trace->Bitmap()->Pixels(0, 0), 0xFF000000u);
    EXPECT_EQ(trace->Bitmap()->Pixels(39, 29), 0xFF000000u);
    // Far outside: nothing, and the last dab stays.
    Owned<TvxLayerBrushTrace> away = Trace(40, 30, 5);
    away->AddPoint(500, 500);
    // -999 is the value LastDab holds before any dab. A point whose dab misses the bitmap leaves
    // it there, so it does not count towards the spacing.
    EXPECT_EQ(away->LastDab().X, -999);
    EXPECT_EQ(MaxAlpha(away->Bitmap()), 0);
}

// Point 0 is the start and point 1 the current end. The first AddPoint stores its position in
// both; each later one overwrites point 1 and also appends itself, so n calls leave n + 1 points.
// Code that draws a shape must read only the first two.
TEST_F(MaskBrushTest, AShapeKeepsStartAndCurrentEnd) {
    Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 4);
    trace->SetShape(vxShapeLine);
    auto points = [&] {
        std::vector<TvxPoint> all;
        for (int i = 0; i < trace->Points()->Count(); ++i)
            all.push_back(trace->Points()->Points(i)->Point());
        return all;
    };
    trace->AddPoint(10, 10);
    EXPECT_EQ(points(), (std::vector<TvxPoint>{{10, 10}, {10, 10}}));
    trace->AddPoint(50, 60);
    EXPECT_EQ(points(), (std::vector<TvxPoint>{{10, 10}, {50, 60}, {50, 60}}));
    trace->AddPoint(80, 20);
    EXPECT_EQ(points(), (std::vector<TvxPoint>{{10, 10}, {80, 20}, {50, 60}, {80, 20}}));
    EXPECT_EQ(MaxAlpha(trace->Bitmap()), 0) << "shapes are drawn by Refresh only";
    trace->Refresh();
    EXPECT_EQ(trace->Bitmap()->Pixels(45, 15), 0xFF000000u) << "on the line from (10,10) to (80,20)";
    EXPECT_EQ(trace->Bitmap()->Pixels(50, 60), 0u) << "the intermediate point is not drawn";
}

TEST_F(MaskBrushTest, RectanglesAndEllipsesFillTheirCornersEitherWayDragged) {
    for (TvxLayeredImageShape shape : {vxShapeRect, vxShapeEllipse}) {
        Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 4);
        trace->SetShape(shape);
        trace->Brush()->Fill()->SetSolidColor(0xFF0000FF);
        trace->AddPoint(90, 80); // dragged from the bottom right to the top left
        trace->AddPoint(10, 20);
        trace->Refresh();
        EXPECT_EQ(trace->Bitmap()->Pixels(50, 50), 0xFF0000FFu) << int(shape);
        EXPECT_EQ(trace->Bitmap()->Pixels(95, 95), 0u);
        // The box runs from (10, 20) to (90, 80), so (11, 21) is just inside its corner. For the
        // ellipse, with half axes 40 and 30 around (50, 50), that pixel lies well outside.
        EXPECT_EQ(trace->Bitmap()->Pixels(11, 21) != 0, shape == vxShapeRect) << "square corners only";
    }
    // With an outline brush: the outline around an inset fill.
    Owned<TvxLayerBrushTrace> framed = Trace(100, 100, 10);
    framed->SetShape(vxShapeRect);
    framed->Brush()->Fill()->SetSolidColor(0xFF00FF00);
    framed->Brush()->Stroke()->SetStyle(vxBrushSolid);
    framed->Brush()->Stroke()->SetSolidColor(0xFFFF0000);
    framed->AddPoint(10, 10);
    framed->AddPoint(90, 90);
    framed->Refresh();
    // This pixel is 5 in from the left edge at x = 10, so the outline reaches into the dragged box
    // and the fill has to start further in.
    EXPECT_EQ(framed->Bitmap()->Pixels(15, 50), 0xFFFF0000u);
    EXPECT_EQ(framed->Bitmap()->Pixels(50, 50), 0xFF00FF00u);
}

TEST_F(MaskBrushTest, RefreshRendersFromThePointsOrKeepsTheBitmap) {
    Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 10);
    trace->Bitmap()->Clear(0xFF123456);
    trace->Refresh(); // no points: the bitmap stays
    EXPECT_EQ(trace->Bitmap()->Pixels(0, 0), 0xFF123456u);

    Owned<TvxLayerBrushTrace> shape = Trace(100, 100, 10);
    shape->SetShape(vxShapeRect);
    // Adding to Points directly skips AddPoint, which would have stored an end as well. With a
    // start but no end, Refresh draws nothing.
    shape->Points()->AddXY(10, 10); // one point given by other means
    shape->Refresh();
    EXPECT_EQ(MaxAlpha(shape->Bitmap()), 0);

    // A freehand trace read back without pixels renders its dabs again, at UpdateRect's size.
    Owned<TvxLayerBrushTrace> recorded = MakeOwned<TvxLayerBrushTrace>();
    recorded->Brush()->SetRadius(10);
    // The fractional width is cut, not rounded: 64.9 gives a bitmap 64 wide.
    recorded->UpdateRect()->SetRect({0, 0, 64.9f, 48});
    recorded->Points()->AddXY(20, 20);
    recorded->Points()->AddXY(40, 20);
    recorded->Refresh();
    EXPECT_EQ(recorded->Bitmap()->Width(), 64);
    EXPECT_EQ(recorded->Bitmap()->Pixels(20, 20), 0xFF000000u);
    EXPECT_EQ(recorded->Bitmap()->Pixels(40, 20), 0xFF000000u);
    EXPECT_EQ(recorded->Bitmap()->Pixels(60, 45), 0u);
}

TEST_F(MaskBrushTest, PointsOfARotatedLayerAreTurnedBack) {
    Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 5);
    trace->SetRotateAngle(90);
    // The centre is a fraction of the stroke's size: 0.5 of 100 puts it at (50, 50).
    trace->RotateCenter()->SetPoint({0.5f, 0.5f});
    trace->AddPoint(90, 50);
    const TvxPoint p = trace->Points()->Points(0)->Point();
    EXPECT_NEAR(p.X, 50, 1e-3);
    // The point lies 40 to the right of the centre, so a quarter turn moves it to 40 above or
    // below. The absolute value accepts both directions.
    EXPECT_NEAR(std::abs(p.Y - 50), 40, 1e-3);
    // While updating, or without a centre, points are taken as they come.
    trace->BeginUpdate();
    trace->AddPoint(90, 50);
    trace->EndUpdate();
    // (-1, -1) stands for no centre; the angle is still 90 but no longer applied.
    trace->RotateCenter()->SetPoint({-1, -1});
    trace->AddPoint(90, 50);
    EXPECT_EQ(trace->Points()->Points(1)->Point(), (TvxPoint{90, 50}));
    EXPECT_EQ(trace->Points()->Points(2)->Point(), (TvxPoint{90, 50}));
}

TEST_F(MaskBrushTest, AssignCopiesTheStrokeButNotItsPixelsOrInversion) {
    Owned<TvxLayerBrushTrace> source = Trace(100, 100, 10);
    source->SetIsMask(true);
    source->SetBrushInverted(true);
    source->Brush()->SetFeather(0.25f);
    source->Brush()->SetScale(2);
    source->AddPoint(20, 20);
    source->AddPoint(60, 20);
    Owned<TvxLayerBrushTrace> copy = MakeOwned<TvxLayerBrushTrace>();
    int changes = 0;
    copy->SetOnChange([&](TObject*) { ++changes; });
    copy->Assign(source.get());
    // Many properties change, yet the copy reports once for the whole Assign.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(copy->IsMask());
    EXPECT_FALSE(copy->BrushInverted());
    EXPECT_FLOAT_EQ(copy->Brush()->Feather(), 0.25f);
    EXPECT_FLOAT_EQ(copy->Brush()->Scale(), 1) << "the scale is not copied";
    EXPECT_EQ(copy->Points()->Count(), 2);
    // Only the recipe is copied: points, brush and UpdateRect. The pixels have to be rendered from
    // these, for instance by Refresh.
    EXPECT_TRUE(copy->Bitmap()->IsEmpty());
    EXPECT_EQ(copy->UpdateRect()->Rect(), source->UpdateRect()->Rect());
}

TEST_F(MaskBrushTest, ALayersStrokeListKeepsPixelsRotationAndReportsChanges) {
    TvxLayerBrushItems items;
    items.SetRotateAngle(30);
    items.RotateCenter()->SetPoint({0.25f, 0.75f});
    std::vector<TObject*> reports;
    items.SetOnChange([&](TObject* Sender) { reports.push_back(Sender); });

    Owned<TvxLayerBrushTrace> trace = Trace(100, 100, 10);
    trace->AddPoint(50, 50);
    // Unlike a plain Assign between traces, AddTrace brings the pixels along, and the new item
    // takes its rotation and centre from the list. The test keeps ownership of the trace it passes
    // in.
    TvxLayerBrushItem* item = items.AddTrace(trace.get());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], item);
    EXPECT_EQ(item->Trace()->Bitmap()->Pixels(50, 50), 0xFF000000u) << "the rendered pixels travel along";
    EXPECT_FLOAT_EQ(item->Trace()->RotateAngle(), 30);
    EXPECT_EQ(item->Trace()->RotateCenter()->Point(), (TvxPoint{0.25f, 0.75f}));

    // A change deep inside reaches the list with the item as sender.
    reports.clear();
    item->Trace()->Points()->Points(0)->SetX(51);
    // One edit may send more than one report, so only the last sender is checked.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), item);

    // A new angle also reaches the items already in the list, not just those added later.
    items.SetRotateAngle(-45);
    EXPECT_FLOAT_EQ(item->Trace()->RotateAngle(), -45);

    TvxLayerBrushItems other;
    other.Assign(&items);
    ASSERT_EQ(other.Count(), 1);
    EXPECT_EQ(other.Items(0)->Trace()->Bitmap()->Pixels(50, 50), 0xFF000000u);
    reports.clear();
    items.Clear();
    ASSERT_EQ(reports.size(), 1u);
    // Clearing is a change of the list itself, so the sender is the list and there is a single
    // report, not one for each item.
    EXPECT_EQ(reports[0], &items);
}

} // namespace
} // namespace zf
