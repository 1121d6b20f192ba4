// Pens: widths, caps, joins and dash patterns.

#include <gtest/gtest.h>

#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

namespace zf {
namespace {

using gdiplus_test::MatchesReference;
using gdiplus_test::TestCanvas;

uint32_t Alpha(uint32_t p) { return p >> 24; }

struct Pen {
    Pen(ARGB color, REAL width) { GdipCreatePen1(color, width, UnitWorld, &FPen); }
    ~Pen() { GdipDeletePen(FPen); }
    GpPen* FPen = nullptr;
};

// Alpha along row y from x0 to x1: the stretches of ink.
std::vector<std::pair<int, int>> InkRuns(const TestCanvas& canvas, int y, int x0, int x1) {
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x < x1; ++x) {
        if (Alpha(canvas.Pixel(x, y)) < 128) continue;
        if (!runs.empty() && runs.back().second == x) {
            runs.back().second = x + 1;
        } else {
            runs.push_back({x, x + 1});
        }
    }
    return runs;
}

TEST(GdiplusPen, DashesScaleWithTheWidth) {
    // Dash style Dash is 3 on, 1 off in pen widths: with width 2, 6 pixels of ink and 2 of gap.
    TestCanvas canvas(40, 6);
    Pen pen(0xff000000, 2);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    ASSERT_EQ(Ok, GdipSetPenDashStyle(pen.FPen, DashStyleDash));
    GdipDrawLine(canvas.Graphics(), pen.FPen, 0, 3, 40, 3);
    const auto runs = InkRuns(canvas, 3, 0, 40);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(std::make_pair(0, 6), runs[0]);
    EXPECT_EQ(std::make_pair(8, 14), runs[1]);
}

TEST(GdiplusPen, DashOffsetAndCustomPattern) {
    TestCanvas canvas(40, 6);
    Pen pen(0xff000000, 2);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    const REAL pattern[] = {2, 1}; // 4 px on, 2 px off
    ASSERT_EQ(Ok, GdipSetPenDashArray(pen.FPen, pattern, 2));
    GpDashStyle style{};
    GdipGetPenDashStyle(pen.FPen, &style);
    EXPECT_EQ(DashStyleCustom, style);
    ASSERT_EQ(Ok, GdipSetPenDashOffset(pen.FPen, 1)); // one width into the pattern
    GdipDrawLine(canvas.Graphics(), pen.FPen, 0, 3, 40, 3);
    const auto runs = InkRuns(canvas, 3, 0, 40);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(std::make_pair(0, 2), runs[0]);
    EXPECT_EQ(std::make_pair(4, 8), runs[1]);
    const REAL zero[] = {1, 0};
    EXPECT_EQ(InvalidParameter, GdipSetPenDashArray(pen.FPen, zero, 2));
    EXPECT_EQ(InvalidParameter, GdipSetPenDashArray(pen.FPen, pattern, 0));
    EXPECT_EQ(InvalidParameter, GdipSetPenDashArray(pen.FPen, pattern, -1));
    EXPECT_EQ(InvalidParameter, GdipSetPenDashArray(nullptr, pattern, 2));
}

// Round dash caps keep every dash of a pattern: the dots of DashDot and DashDotDot and short dashes of a
// custom array draw as round dots where flat caps draw squares, one piece of ink for each.
TEST(GdiplusPen, RoundDashCapsKeepTheDotsAndShortDashes) {
    const REAL custom[] = {3, 2, 0.5f, 2, 0.25f, 2};
    const struct {
        GpDashStyle Style;
        const char* Name;
    } cases[] = {{DashStyleDot, "dot"}, {DashStyleDashDot, "dash-dot"}, {DashStyleDashDotDot, "dash-dot-dot"},
                 {DashStyleCustom, "custom"}};
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> flat, round;
        for (GpDashCap cap : {DashCapFlat, DashCapRound}) {
            TestCanvas canvas(310, 20);
            Pen pen(0xff000000, 6);
            GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
            GdipSetPenLineCap197819(pen.FPen, LineCapFlat, LineCapFlat, cap);
            if (c.Style == DashStyleCustom) GdipSetPenDashArray(pen.FPen, custom, 6);
            else GdipSetPenDashStyle(pen.FPen, c.Style);
            // The line ends inside a gap of every pattern, so no piece is cut short.
            GdipDrawLine(canvas.Graphics(), pen.FPen, 10, 10, 295, 10);
            (cap == DashCapFlat ? flat : round) = InkRuns(canvas, 10, 0, 310);
        }
        ASSERT_EQ(flat.size(), round.size()) << c.Name;
        for (size_t i = 0; i < flat.size(); ++i) {
            // Each piece of ink stays about where its flat twin is and is at least a dot of the pen's width.
            EXPECT_NEAR((flat[i].first + flat[i].second) / 2.0, (round[i].first + round[i].second) / 2.0, 3.5)
                << c.Name << " " << i;
            EXPECT_GE(round[i].second - round[i].first, 5) << c.Name << " " << i;
        }
    }
}

TEST(GdiplusPen, DashedRoundCapsPicture) {
    // Round dash caps round each dash within its own length; a wide solid line with round and flat caps and
    // a miter, bevel and round join below.
    TestCanvas canvas(64, 48, 0xffffffff);
    GdipSetSmoothingMode(canvas.Graphics(), SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    Pen dashed(0xff2060c0, 4);
    GdipSetPenLineCap197819(dashed.FPen, LineCapRound, LineCapRound, DashCapRound);
    const REAL pattern[] = {3, 2};
    GdipSetPenDashArray(dashed.FPen, pattern, 2);
    ASSERT_EQ(Ok, GdipDrawLine(canvas.Graphics(), dashed.FPen, 4, 6, 60, 6));
    GdipSetPenDashStyle(dashed.FPen, DashStyleDot);
    ASSERT_EQ(Ok, GdipDrawBezier(canvas.Graphics(), dashed.FPen, 4, 20, 20, 10, 44, 30, 60, 16));
    const GpLineJoin joins[] = {LineJoinMiter, LineJoinBevel, LineJoinRound};
    for (int i = 0; i < 3; ++i) {
        Pen thick(0xff803020, 5);
        GdipSetPenLineJoin(thick.FPen, joins[i]);
        GdipSetPenLineCap197819(thick.FPen, i == 2 ? LineCapRound : LineCapFlat, LineCapFlat, DashCapFlat);
        GpPath* path = nullptr;
        GdipCreatePath(FillModeAlternate, &path);
        const REAL x = 6 + 20.0f * i;
        GdipAddPathLine(path, x, 44, x + 6, 30);
        GdipAddPathLine(path, x + 6, 30, x + 12, 44);
        ASSERT_EQ(Ok, GdipDrawPath(canvas.Graphics(), thick.FPen, path));
        GdipDeletePath(path);
    }
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "dashed_round_caps"));
}

TEST(GdiplusPen, WidthIsInWorldUnitsAndZeroIsOnePixel) {
    TestCanvas canvas(20, 20);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    GdipScaleWorldTransform(canvas.Graphics(), 4, 4, MatrixOrderPrepend);
    Pen pen(0xff000000, 1);
    GdipDrawLine(canvas.Graphics(), pen.FPen, 0, 2, 5, 2); // 4 device pixels wide around y = 8
    EXPECT_EQ(255u, Alpha(canvas.Pixel(10, 6)));
    EXPECT_EQ(255u, Alpha(canvas.Pixel(10, 9)));
    EXPECT_EQ(0u, Alpha(canvas.Pixel(10, 5)));
    EXPECT_EQ(0u, Alpha(canvas.Pixel(10, 10)));
    GdipGraphicsClear(canvas.Graphics(), 0);
    GdipSetPenWidth(pen.FPen, 0);
    GdipDrawLine(canvas.Graphics(), pen.FPen, 0, 2.125f, 5, 2.125f); // device y 8.5: row 8 only
    EXPECT_EQ(255u, Alpha(canvas.Pixel(10, 8)));
    EXPECT_EQ(0u, Alpha(canvas.Pixel(10, 7)));
    EXPECT_EQ(0u, Alpha(canvas.Pixel(10, 9)));
}

TEST(GdiplusPen, PenFromBrushKeepsItsOwnCopy) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xff00ff00, &brush);
    GpPen* pen = nullptr;
    ASSERT_EQ(Ok, GdipCreatePen2(AsBrush(brush), 2, UnitWorld, &pen));
    GdipDeleteBrush(AsBrush(brush)); // the caller frees its brush; the pen still draws
    TestCanvas canvas(10, 10);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    GdipDrawLine(canvas.Graphics(), pen, 0, 5, 10, 5);
    EXPECT_EQ(0xff00ff00u, canvas.Pixel(5, 5));
    GpPen* clone = nullptr;
    ASSERT_EQ(Ok, GdipClonePen(pen, &clone));
    GdipDeletePen(pen);
    REAL width = 0;
    GdipGetPenWidth(clone, &width);
    EXPECT_FLOAT_EQ(2, width);
    GdipDeletePen(clone);
    EXPECT_EQ(InvalidParameter, GdipCreatePen2(nullptr, 1, UnitWorld, &pen));
    EXPECT_EQ(InvalidParameter, GdipCreatePen1(0, 1, UnitWorld, nullptr));
    EXPECT_EQ(InvalidParameter, GdipDeletePen(nullptr));
}

} // namespace
} // namespace zf
