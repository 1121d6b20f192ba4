/*
 * Exercises the splines, the point list and the curve behind tone adjustment. Points are stored
 * with Y running downwards, so an output level is 255 - Y and the line from (0, 255) to (255, 0)
 * is the identity. The tests climb from the spline samplers, through the list that clamps its
 * points and answers lookups from a cached table, to the curve that samples itself into such a
 * list and carries red, green and blue curves of its own.
 */
#include "imaging/adjust/tone_curve.h"

#include <cmath>

#include <gtest/gtest.h>

#include "helpers/files/hot_spots.h"
#include "imaging/adjust/splines.h"

namespace zf {
namespace {

TEST(Splines, CubicPolyline) {
    TCubicSpline s;
    s.AddPoint(0, 255, 0);
    s.AddPoint(128, 100, 0);
    s.AddPoint(255, 0, 0);
    TVertexArray p = s.GetPoints(20);
    // Twenty steps for each of the two segments plus the closing point give 2 x 20 + 1 = 41. The
    // inner point is shared, so it sits at index 20, and index 39 lies one step of 127 / 20 before
    // the end.
    ASSERT_EQ(p.size(), 41u);
    EXPECT_EQ(p[0].X, 0);
    EXPECT_EQ(p[0].Y, 255);
    EXPECT_FLOAT_EQ(p[20].X, 128);
    EXPECT_NEAR(p[20].Y, 100, 1e-4);
    EXPECT_NEAR(p[39].X, 255 - 127.0 / 20, 1e-4);
    EXPECT_EQ(p[40].X, 255);
    EXPECT_EQ(p[40].Y, 0);
    // Natural ends: the curve between the points bends through them smoothly (monotone here).
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i].Y, p[i - 1].Y);
    TCubicSpline two;
    two.AddPoint(1, 2, 0);
    two.AddPoint(3, 4, 0);
    // Two points leave no bend to sample, so the step count has no effect and two vertices come
    // back.
    EXPECT_EQ(two.GetPoints(20).size(), 2u);
}

TEST(Splines, CatmullRomWindows) {
    TCatmullRomSpline s;
    s.AddPoint(0, 255, 0);
    s.AddPoint(100, 100, 0);
    s.AddPoint(255, 0, 0);
    for (TCatmullRomType type : {crtUniform, crtChordal, crtCentripetal}) {
        s.SetCurveType(type);
        TVertexArray p = s.GetPoints(20);
        // Unlike the cubic spline, both ends of each segment are sampled: 2 x 20 = 40, with the
        // inner point at 19 and again at 20. The check for rising X therefore stops at 19; a
        // strict comparison across the joint would fail.
        ASSERT_EQ(p.size(), 40u);
        EXPECT_EQ(p[19].X, 100);
        EXPECT_EQ(p[20].X, 100);
        EXPECT_EQ(p[39].Y, 0);
        for (size_t i = 1; i < 20; ++i) EXPECT_GT(p[i].X, p[i - 1].X) << type;
    }
    s.Clear();
    s.AddPoint(0, 0, 0);
    EXPECT_EQ(s.GetPoints(20).size(), 1u);
}

TEST(Splines, BSpline) {
    TBSpline s;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.AddVertex({float(i * 50), float(i * i * 10), 0}));
    // An X outside the vertices, which span 0 to 200 here, is held at the nearer end.
    TVertex lo = s.Evaluate(-100), start = s.Evaluate(0), hi = s.Evaluate(1000), end = s.Evaluate(200);
    EXPECT_EQ(lo.Y, start.Y);
    EXPECT_EQ(hi.Y, end.Y);
    // The mirrored ends make the curve start at the first vertex.
    EXPECT_NEAR(start.Y, 0, 1e-3);
    TBSpline full;
    for (int i = 0; i < TBSpline::MaxVertices; ++i) ASSERT_TRUE(full.AddVertex({float(i), 0, 0}));
    // A full spline refuses the vertex by returning false and keeps its count.
    EXPECT_FALSE(full.AddVertex({1000, 0, 0}));
    EXPECT_EQ(full.Count(), TBSpline::MaxVertices);
}

TEST(TonePoints, CoordinatesAndInterpolation) {
    Owned<TTonePoints> points = MakeOwned<TTonePoints>();
    EXPECT_EQ(points->CurveValue(0), 255);
    EXPECT_EQ(points->InterpolateValue(100), 255);
    TTonePoint* p = points->Add();
    // Coordinates are clamped to 0..255, so (300, -5) becomes (255, 0).
    p->SetPoint(300, -5);
    EXPECT_EQ(p->X(), 255);
    EXPECT_EQ(p->Y(), 0);
    TTonePoint* q = points->Add();
    q->SetX(-5);
    EXPECT_EQ(q->X(), 0);
    EXPECT_EQ(q->FixedX(), 0);
    q->SetX(40);
    // X is 40 by now, but FixedX stays where it was.
    EXPECT_EQ(q->FixedX(), 0);

    points->Clear();
    points->Add()->SetPoint(10, 200);
    points->Add()->SetPoint(200, 20);
    EXPECT_EQ(points->CurveValue(0), 200);
    EXPECT_EQ(points->CurveValue(9), 200);
    EXPECT_EQ(points->CurveValue(200), 20);
    EXPECT_EQ(points->CurveValue(255), 20);
    // Halfway between X 10 and X 200: 200 - 95 / 190 x 180 = 110. Outside the two points the curve
    // is flat.
    EXPECT_NEAR(points->CurveValue(105), 110, 1e-9);
    // The flag picks the side, not the nearer point: false looks left, true looks right. FindX
    // needs an exact match.
    EXPECT_EQ(points->FindNear(100, false)->X(), 10);
    EXPECT_EQ(points->FindNear(100, true)->X(), 200);
    EXPECT_EQ(points->FindX(11), nullptr);
    // Moving a point keeps the built table until the list itself changes.
    points->Items(0)->SetY(0);
    EXPECT_EQ(points->CurveValue(0), 200);
    points->Add()->SetPoint(255, 20);
    EXPECT_EQ(points->CurveValue(0), 0);

    Owned<TTonePoints> identity = MakeOwned<TTonePoints>();
    identity->Add()->SetPoint(0, 255);
    identity->Add()->SetPoint(255, 0);
    EXPECT_EQ(identity->CurveValue(128), 127);
}

TEST(ToneCurve, ComputeCurve) {
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    Owned<TTonePoints> out = MakeOwned<TTonePoints>();
    EXPECT_TRUE(curve->IsIdentity());
    curve->ComputeCurve(out.get(), 4, 256);
    EXPECT_EQ(out->Count(), 0);

    curve->AddPoint(0, 255);
    curve->AddPoint(255, 0);
    EXPECT_TRUE(curve->IsIdentity());
    for (uint8_t method : {0, 1, 2, 3, 4}) {
        out->Clear();
        curve->ComputeCurve(out.get(), method, 256);
        // Method 2 may stray one level from the straight line; the other methods must hit 255 - i
        // exactly.
        for (int i = 0; i < 256; ++i) ASSERT_NEAR(out->CurveValue(i), 255 - i, method == 2 ? 1 : 0) << int(method) << " " << i;
    }

    // One point makes a flat curve.
    Owned<TToneCurve> flat = MakeOwned<TToneCurve>();
    flat->AddPoint(100, 50);
    // This call changes the curve's own points: the lone point becomes two, the first at X 0. The
    // output list is not cleared beforehand, so a count of 256 shows that old samples are replaced
    // and not added to.
    flat->ComputeCurve(out.get(), 4, 256);
    EXPECT_EQ(flat->Points()->Count(), 2);
    EXPECT_EQ(flat->Points()->Items(0)->X(), 0);
    EXPECT_EQ(out->Count(), 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(out->CurveValue(i), 50);

    // An S curve through three points passes through them.
    Owned<TToneCurve> s = MakeOwned<TToneCurve>();
    s->AddPoint(255, 0);
    s->AddPoint(0, 255);
    // Added last but lying between the other two. Level 64 comes out as 255 - 220 = 35, where the
    // identity would give 64.
    s->AddPoint(64, 220);
    s->ComputeCurve(out.get(), 4, 256);
    EXPECT_EQ(s->Points()->Items(0)->X(), 0) << "sorted";
    EXPECT_NEAR(out->CurveValue(64), 220, 1);
    EXPECT_FALSE(s->IsIdentity());
}

TEST(ToneCurve, ResetGivesEveryCurveTheFixedGUIDs) {
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    ASSERT_NE(curve->Handles(), nullptr);
    const std::string before = curve->GUID();
    ResetToneCurve(curve.get());
    EXPECT_NE(curve->GUID(), before);
    // After a reset the master and its channel curves share the same three GUIDs, so a GUID no
    // longer tells them apart.
    for (TToneCurve* c : {curve.get(), curve->RedCurve(), curve->GreenCurve(), curve->BlueCurve()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GUID(), "{34881C49-2D2B-4C5E-8CCA-846E0BA86F4D}");
        EXPECT_EQ(c->Points()->GUID(), "{380B9313-6C8B-4266-B6E0-1EBB2610C430}");
        EXPECT_EQ(c->Handles()->GUID(), "{432C2E26-445D-4DB0-9638-B807D4E41274}");
    }
    ResetToneCurve(nullptr);
}

TEST(ToneCurve, ChannelCurvesAndAssign) {
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    ASSERT_NE(curve->RedCurve(), nullptr);
    EXPECT_EQ(curve->RedCurve()->Name(), "!__r__!");
    // Nesting stops after one level: a channel curve has no channel curves.
    EXPECT_EQ(curve->RedCurve()->RedCurve(), nullptr);
    EXPECT_EQ(curve->BlueCurve()->PenColor(), 0xFF0000u);
    EXPECT_EQ(curve->ChannelCurve(2), curve->GreenCurve());
    // An index that names no channel falls back to the curve itself, not to null.
    EXPECT_EQ(curve->ChannelCurve(7), curve.get());
    curve->AddPoint(10, 20);
    curve->GreenCurve()->AddPoint(5, 5);
    curve->Clear();
    EXPECT_EQ(curve->Points()->Count(), 0);
    EXPECT_EQ(curve->GreenCurve()->Points()->Count(), 0);

    Owned<TToneCurve> source = MakeOwned<TToneCurve>();
    source->AddPoint(1, 2);
    source->RedCurve()->AddPoint(3, 4);
    Owned<TToneCurve> channel(TToneCurve::CreateNamed("!__b__!"));
    // A source without a blue curve: the copy frees its own.
    Owned<TToneCurve> noBlue(TToneCurve::CreateNamed("!__r__!"));
    curve->Assign(noBlue.get());
    EXPECT_EQ(curve->BlueCurve(), nullptr);
    // Assigning a source that has a blue curve creates the missing one again, and points are
    // copied for the master and the channels alike.
    curve->Assign(source.get());
    ASSERT_NE(curve->BlueCurve(), nullptr);
    EXPECT_EQ(curve->Points()->Items(0)->Y(), 2);
    EXPECT_EQ(curve->RedCurve()->Points()->Items(0)->X(), 3);
}

} // namespace
} // namespace zf
