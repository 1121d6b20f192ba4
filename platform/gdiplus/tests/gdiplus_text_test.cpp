// Text: DrawString (alignment, wrapping, trimming, clipping, styles, transform, rendering hint),
// MeasureCharacterRanges against the drawn ink, and AddPathString's figures.

#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus_objects.h"
#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zf {
namespace {

using gdiplus_test::TestCanvas;

// Rectangles, canvas sizes and tolerances below are chosen for this size: in the monospaced test
// font it gives cells about 12 pixels wide.
constexpr REAL kEm = 20; // pixels
// The side padding of a sixth of an em, about 3.33 pixels here. A rectangle meant to hold n cells
// therefore needs n * cell + 2 * kPad of width.
constexpr REAL kPad = kEm / 6;

struct Box {
    int FLeft = 0, FTop = 0, FRight = -1, FBottom = -1; // inclusive pixels; empty when FRight < FLeft
    bool Empty() const { return FRight < FLeft; }
    // The + 1 turns the inclusive right pixel into its right edge: pixels 10 to 19 cover 10 to 20,
    // so the centre is 15.
    double CenterX() const { return (FLeft + FRight + 1) / 2.0; }
    double CenterY() const { return (FTop + FBottom + 1) / 2.0; }
};

// Pixels whose alpha exceeds threshold, within [x0, x1) x [y0, y1) of the canvas.
Box InkBox(const TestCanvas& canvas, int threshold = 0, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    // A negative end stands for the canvas edge. Ends given by the caller are not clamped, so they
    // must lie within the canvas, because Pixel() indexes the buffer directly.
    if (x1 < 0) x1 = canvas.Width();
    if (y1 < 0) y1 = canvas.Height();
    // Starts inverted, with the near edges at the far limits and the far edges at -1, so the first
    // ink pixel sets all four through min and max.
    Box box{x1, y1, -1, -1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (int(canvas.Pixel(x, y) >> 24) > threshold) {
                box.FLeft = std::min(box.FLeft, x);
                box.FTop = std::min(box.FTop, y);
                box.FRight = std::max(box.FRight, x);
                box.FBottom = std::max(box.FBottom, y);
            }
    // Without ink, FLeft and FTop still hold the scan limits; the reset gives each empty result
    // the same default values.
    if (box.FRight < 0) box = Box{};
    return box;
}

// True when no ink lies outside rect grown by margin pixels.
bool InkInside(const TestCanvas& canvas, const GpRectF& rect, double margin = 1) {
    // Pixel x covers x to x + 1, so it counts as outside only when its whole width lies beyond the
    // grown edge. With rect.X = 20 and margin 1, pixel 18 ends at 19 and passes, while pixel 17
    // ends at 18 and fails.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if ((canvas.Pixel(x, y) >> 24) != 0 &&
                (x + 1 < rect.X - margin || x > rect.X + rect.Width + margin || y + 1 < rect.Y - margin ||
                 y > rect.Y + rect.Height + margin))
                return false;
    return true;
}

// A monospaced font, a black brush and a string format, freed with the fixture.
class GdiplusText : public ::testing::Test {
protected:
    // Runs anew for each test, so changes a test makes to FFormat's alignment, flags, trimming or
    // ranges do not reach the next test. Within one test they stay until they are set again.
    void SetUp() override {
        ASSERT_EQ(Ok, GdipCreateFontFamilyFromName(u"DejaVu Sans Mono", nullptr, &FFamily));
        ASSERT_EQ(Ok, GdipCreateFont(FFamily, kEm, FontStyleRegular, UnitPixel, &FFont));
        ASSERT_EQ(Ok, GdipCreateSolidFill(0xff000000, &FBlack));
        ASSERT_EQ(Ok, GdipCreateStringFormat(0, 0, &FFormat));
    }
    void TearDown() override {
        // Released in the reverse order of creation, so the font goes before the family it was
        // made from.
        GdipDeleteStringFormat(FFormat);
        GdipDeleteBrush(AsBrush(FBlack));
        GdipDeleteFont(FFont);
        GdipDeleteFontFamily(FFamily);
    }

    GpStatus Draw(TestCanvas& canvas, const std::u16string& text, const GpRectF& rect,
                  GpFont* font = nullptr) {
        // Passes the explicit length, whereas RangeBounds passes -1 and relies on the terminating
        // null. Both use FFormat as the test last left it, which is what makes drawn ink and
        // measured boxes comparable.
        return GdipDrawString(canvas.Graphics(), text.c_str(), INT(text.size()), font ? font : FFont, &rect,
                              FFormat, AsBrush(FBlack));
    }

    // The bounds of the region MeasureCharacterRanges gives for one range (empty region: zero rectangle).
    GpRectF RangeBounds(GpGraphics* graphics, const std::u16string& text, const GpRectF& rect,
                        CharacterRange range, GpFont* font = nullptr) {
        // Replaces the ranges stored in FFormat, so a test that sets its own ranges must measure
        // them before it calls this or Advance. EXPECT is used because gtest's ASSERT macros
        // return without a value and cannot stand in a function that returns one.
        EXPECT_EQ(Ok, GdipSetStringFormatMeasurableCharacterRanges(FFormat, 1, &range));
        GpRegion* region = nullptr;
        GdipCreateRegion(&region);
        EXPECT_EQ(Ok,
                  GdipMeasureCharacterRanges(graphics, text.c_str(), -1, font ? font : FFont, &rect, FFormat, 1,
                                             &region));
        GpRectF bounds{};
        BOOL empty = 0;
        GdipIsEmptyRegion(region, graphics, &empty);
        // bounds stays zero for an empty region, which lets tests compare the width of undrawn
        // characters with exactly 0.
        if (!empty) GdipGetRegionBounds(region, graphics, &bounds);
        GdipDeleteRegion(region);
        return bounds;
    }

    // The width of one character cell, in world units. The zero-size rectangle keeps wrapping out
    // of it, and because the font is monospaced the width of "M" serves for the other characters
    // too.
    REAL Advance(GpGraphics* graphics) { return RangeBounds(graphics, u"M", {0, 0, 0, 0}, {0, 1}).Width; }

    GpFontFamily* FFamily = nullptr;
    GpFont* FFont = nullptr;
    GpSolidFill* FBlack = nullptr;
    GpStringFormat* FFormat = nullptr;
};

// Runs all nine pairs of alignments and checks the measured box against positions computed from
// the rectangle, then the drawn ink against that box. With cells of about 12 the box is about 36
// wide, so its left edge is expected near 23.3, 132 and 240.7 for near, centre and far.
TEST_F(GdiplusText, AlignmentsPlaceTheTextInTheRectangle) {
    const GpRectF rect{20, 10, 260, 100};
    const std::u16string text = u"Hxy";
    for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
        for (StringAlignment lineAlign : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
            SCOPED_TRACE(testing::Message() << "align " << align << " line align " << lineAlign);
            TestCanvas canvas(300, 120);
            GdipSetStringFormatAlign(FFormat, align);
            GdipSetStringFormatLineAlign(FFormat, lineAlign);
            ASSERT_EQ(Ok, Draw(canvas, text, rect));
            // Measured after drawing but with the same format, text and rectangle, so the box
            // describes the layout that was just drawn.
            const GpRectF box = RangeBounds(canvas.Graphics(), text, rect, {0, 3});
            const Box ink = InkBox(canvas);
            ASSERT_FALSE(ink.Empty());

            // The laid-out box where GDI+ puts it: a sixth of an em in from the sides, flush with top and
            // bottom.
            const double expectedLeft = align == StringAlignmentNear ? rect.X + kPad
                                        : align == StringAlignmentCenter
                                            ? rect.X + rect.Width / 2 - box.Width / 2
                                            : rect.X + rect.Width - kPad - box.Width;
            const double expectedTop = lineAlign == StringAlignmentNear ? rect.Y
                                       : lineAlign == StringAlignmentCenter
                                           ? rect.Y + rect.Height / 2 - box.Height / 2
                                           : rect.Y + rect.Height - box.Height;
            EXPECT_NEAR(expectedLeft, box.X, 0.01);
            EXPECT_NEAR(expectedTop, box.Y, 0.01);
            // Three characters must take exactly three cells; the height is only held between one
            // and one and a half ems, since line spacing depends on the font.
            EXPECT_NEAR(3 * Advance(canvas.Graphics()), box.Width, 0.01);
            EXPECT_GT(box.Height, kEm);
            EXPECT_LT(box.Height, 1.5 * kEm);

            // And the ink inside that box.
            EXPECT_TRUE(InkInside(canvas, box));
            // The tolerance is wide because glyphs do not fill their cells evenly, so the centre
            // of the ink is not exactly the centre of the box.
            EXPECT_NEAR(box.X + box.Width / 2, ink.CenterX(), 3);
        }
    }
}

TEST_F(GdiplusText, ZeroSizeRectangleAlignsOnThePoint) {
    // No width or height: no wrapping, no clipping, and the alignments take the point as their line.
    const std::u16string text = u"Wide text that never wraps";
    for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
        // The 26 characters take about 312 pixels, so from x = 400 the text fits on this canvas
        // whether it runs right, runs left or is centred.
        TestCanvas canvas(800, 100);
        GdipSetStringFormatAlign(FFormat, align);
        GdipSetStringFormatLineAlign(FFormat, align);
        const GpRectF point{400, 50, 0, 0};
        ASSERT_EQ(Ok, Draw(canvas, text, point));
        const Box ink = InkBox(canvas);
        const GpRectF box = RangeBounds(canvas.Graphics(), text, point, {0, INT(text.size())});
        EXPECT_NEAR(text.size() * Advance(canvas.Graphics()), box.Width, 0.01);
        // The padding still applies at a point: near text starts kPad to its right and far text
        // ends kPad to its left, while centred text has the point in its middle. Vertically there
        // is no padding.
        if (align == StringAlignmentNear) {
            EXPECT_NEAR(400 + kPad, box.X, 0.01);
            EXPECT_NEAR(50, box.Y, 0.01);
            EXPECT_GE(ink.FLeft, 400);
            EXPECT_GE(ink.FTop, 50);
        } else if (align == StringAlignmentCenter) {
            EXPECT_NEAR(400, box.X + box.Width / 2, 0.01);
            EXPECT_NEAR(50, box.Y + box.Height / 2, 0.01);
            EXPECT_NEAR(400, ink.CenterX(), 3);
        } else {
            EXPECT_NEAR(400 - kPad, box.X + box.Width, 0.01);
            EXPECT_NEAR(50, box.Y + box.Height, 0.01);
            EXPECT_LE(ink.FRight, 400);
            EXPECT_LE(ink.FBottom, 50);
        }
    }
}

TEST_F(GdiplusText, WrapsAtWordsUnlessNoWrap) {
    const std::u16string text = u"aaa bbb ccc";
    // The half cell keeps the limit away from a cell boundary, so small differences in the advance
    // cannot change where lines break. Each word takes 3 cells and two words with their space take
    // 7, so each word gets its own line. The zero height sets no limit downwards.
    const GpRectF rect{0, 0, 4.5f * 12 + 2 * kPad, 0}; // room for 4 cells of 12 pixels (checked below)
    TestCanvas canvas(200, 120);
    // A precondition of the test: the rectangle above assumes cells of 12 pixels, so another font
    // size or width must stop here rather than fail later in a confusing way.
    ASSERT_NEAR(12, Advance(canvas.Graphics()), 0.5);
    ASSERT_EQ(Ok, Draw(canvas, text, rect));
    const GpRectF all = RangeBounds(canvas.Graphics(), text, rect, {0, 11});
    const GpRectF first = RangeBounds(canvas.Graphics(), text, rect, {0, 3});
    // Characters 8 to 10 are "ccc", the third line, expected at the same left edge as "aaa" and
    // two line heights lower.
    const GpRectF last = RangeBounds(canvas.Graphics(), text, rect, {8, 3});
    EXPECT_NEAR(3 * first.Height, all.Height, 0.01); // three lines
    EXPECT_NEAR(first.X, last.X, 0.01);
    EXPECT_NEAR(first.Y + 2 * first.Height, last.Y, 0.01);
    const Box ink = InkBox(canvas);
    EXPECT_GT(ink.FBottom, 2 * first.Height); // the third line is drawn

    // The space at a line end has no box (a trailing space of the text has one with MeasureTrailingSpaces).
    EXPECT_NEAR(3 * Advance(canvas.Graphics()), RangeBounds(canvas.Graphics(), text, rect, {0, 4}).Width,
                0.01);
    const GpRectF unbounded{0, 0, 0, 0};
    // The range covers "b" and the two trailing spaces. Only "b" counts without the flag, giving
    // one cell; with the flag set below all three count.
    EXPECT_NEAR(Advance(canvas.Graphics()), RangeBounds(canvas.Graphics(), u"ab  ", unbounded, {1, 3}).Width,
                0.01);
    GdipSetStringFormatFlags(FFormat, StringFormatFlagsMeasureTrailingSpaces);
    EXPECT_NEAR(3 * Advance(canvas.Graphics()),
                RangeBounds(canvas.Graphics(), u"ab  ", unbounded, {1, 3}).Width, 0.01);

    // Setting flags replaces the whole set, so MeasureTrailingSpaces is dropped here. Trimming is
    // turned off as well, so that the single line keeps all 11 cells, about 132 pixels, although
    // the rectangle is only about 61 wide.
    GdipSetStringFormatFlags(FFormat, StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    GdipSetStringFormatTrimming(FFormat, StringTrimmingNone);
    const GpRectF oneLine = RangeBounds(canvas.Graphics(), text, rect, {0, 11});
    EXPECT_NEAR(first.Height, oneLine.Height, 0.01);
    EXPECT_NEAR(11 * Advance(canvas.Graphics()), oneLine.Width, 0.01);
}

TEST_F(GdiplusText, ClipsToTheRectangleUnlessNoClip) {
    // 25 cells take about 300 pixels, three times the width of the rectangle, and the second line
    // starts above its bottom edge at y = 40 but ends below it. The text thus overflows both to
    // the right and downwards.
    const std::u16string text = u"MMMMMMMMMMMMMMMMMMMMMMMMM\nsecond line";
    const GpRectF rect{10, 10, 100, 30};
    GdipSetStringFormatTrimming(FFormat, StringTrimmingNone);
    GdipSetStringFormatFlags(FFormat, StringFormatFlagsNoWrap);
    TestCanvas clipped(400, 100);
    ASSERT_EQ(Ok, Draw(clipped, text, rect));
    // Margin 0 still lets a pixel that merely touches the edge pass.
    EXPECT_TRUE(InkInside(clipped, rect, 0));
    // Keeps the check above from passing on a blank or far too short drawing: ink must come within
    // a few pixels of the right edge at 110.
    EXPECT_GE(InkBox(clipped).FRight, 105); // drawn up to the edge

    GdipSetStringFormatFlags(FFormat, StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    TestCanvas unclipped(400, 100);
    ASSERT_EQ(Ok, Draw(unclipped, text, rect));
    EXPECT_GT(InkBox(unclipped).FRight, 200);
    EXPECT_GT(InkBox(unclipped).FBottom, 40); // the partly visible second line shows whole

    // LineLimit shows whole lines only: the second one (ending at about 47) is left out.
    GdipSetStringFormatFlags(FFormat,
                             StringFormatFlagsNoWrap | StringFormatFlagsNoClip | StringFormatFlagsLineLimit);
    TestCanvas limited(400, 100);
    ASSERT_EQ(Ok, Draw(limited, text, rect));
    EXPECT_LE(InkBox(limited).FBottom, 40);
}

// Trimmed text looks exactly like the shortened text drawn untrimmed.
TEST_F(GdiplusText, TrimmingCutsLikeTheShortenedText) {
    // Widths end in half a cell so that the number of whole cells is unambiguous, and the ellipsis
    // takes one cell. At 7.5 cells six letters and the ellipsis fit. "abc def" with its ellipsis
    // needs 8, so it shows at 8.5 but falls back to "abc" at 7.5. The path case keeps the last
    // component whole: 4 + 1 + 9 = 14 cells within 14.5. The last case fits and must stay
    // unchanged.
    const struct {
        StringTrimming FTrimming;
        const char16_t* FText;
        double FCells; // layout width in character cells
        const char16_t* FShown;
    } cases[] = {
        {StringTrimmingEllipsisCharacter, u"ABCDEFGHIJKLMNOP", 7.5, u"ABCDEF\u2026"},
        {StringTrimmingEllipsisWord, u"abc def ghi jkl", 7.5, u"abc\u2026"},
        {StringTrimmingEllipsisWord, u"abc def ghi jkl", 8.5, u"abc def\u2026"},
        {StringTrimmingCharacter, u"ABCDEFGHIJKLMNOP", 7.5, u"ABCDEFG"},
        {StringTrimmingWord, u"abc def ghi jkl", 10.5, u"abc def"},
        {StringTrimmingEllipsisPath, u"/usr/share/fonts/file.ttf", 14.5, u"/usr\u2026/file.ttf"},
        {StringTrimmingEllipsisCharacter, u"fits", 7.5, u"fits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trimming " << c.FTrimming << " in " << c.FCells << " cells");
        TestCanvas trimmed(300, 40), expected(300, 40);
        const REAL cell = Advance(trimmed.Graphics());
        // The padding on both sides is added on top, so FCells is the width left for text: 7.5
        // cells of about 12 pixels give a rectangle about 96.7 wide.
        const GpRectF rect{5, 5, REAL(c.FCells * cell + 2 * kPad), 30};
        GdipSetStringFormatFlags(FFormat, StringFormatFlagsNoWrap);
        GdipSetStringFormatTrimming(FFormat, c.FTrimming);
        ASSERT_EQ(Ok, Draw(trimmed, c.FText, rect));
        // The expected picture is drawn with trimming off, so it does not depend on the behaviour
        // under test. Rectangle and flags stay the same, which puts both texts at the same
        // position for the exact comparison.
        GdipSetStringFormatTrimming(FFormat, StringTrimmingNone);
        ASSERT_EQ(Ok, Draw(expected, c.FShown, rect));
        // Two blank canvases would also compare equal, so ink is required first.
        EXPECT_FALSE(InkBox(trimmed).Empty());
        EXPECT_TRUE(trimmed.Pixels() == expected.Pixels());
    }
}

TEST_F(GdiplusText, LastVisibleLineTakesTheEllipsis) {
    // Two of three lines fit; the rest of the text is cut with an ellipsis on the second.
    const std::u16string text = u"aaaa bbbb cccc dddd eeee";
    TestCanvas canvas(200, 100), expected(200, 100);
    const REAL cell = Advance(canvas.Graphics());
    // Measured while FFormat still has its default flags and trimming; the rectangle below is
    // built from this height.
    const REAL lineHeight = RangeBounds(canvas.Graphics(), u"a", {0, 0, 0, 0}, {0, 1}).Height;
    // 9.5 cells hold "aaaa bbbb", and 2.5 line heights hold two whole lines under LineLimit. The
    // second line could take "cccc dddd" in 9 cells, but with an ellipsis that makes 10, so the
    // cut falls back to "cccc" and the ellipsis.
    const GpRectF rect{0, 0, 9.5f * cell + 2 * kPad, 2.5f * lineHeight};
    GdipSetStringFormatFlags(FFormat, StringFormatFlagsLineLimit);
    GdipSetStringFormatTrimming(FFormat, StringTrimmingEllipsisWord);
    ASSERT_EQ(Ok, Draw(canvas, text, rect));
    // The characters cut away have no box; those shown keep theirs.
    EXPECT_EQ(0, RangeBounds(canvas.Graphics(), text, rect, {15, 4}).Width);
    EXPECT_NEAR(4 * cell, RangeBounds(canvas.Graphics(), text, rect, {10, 4}).Width, 0.01);
    GdipSetStringFormatTrimming(FFormat, StringTrimmingNone);
    // The line break is written out, so the expected picture needs neither wrapping nor trimming
    // to get its two lines.
    ASSERT_EQ(Ok, Draw(expected, u"aaaa bbbb\ncccc\u2026", rect));
    EXPECT_FALSE(InkBox(canvas).Empty());
    EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
}

TEST_F(GdiplusText, CharacterRangesHoldTheirInk) {
    const std::u16string text = u"AB CD\nEFG";
    const GpRectF rect{10, 10, 280, 100};
    TestCanvas canvas(300, 120);
    GdipSetStringFormatAlign(FFormat, StringAlignmentCenter);
    ASSERT_EQ(Ok, Draw(canvas, text, rect));
    std::vector<CharacterRange> ranges;
    for (INT i = 0; i < INT(text.size()); ++i)
        ranges.push_back({i, 1});
    // This range becomes index 9, after the nine single characters at 0 to 8; the checks below
    // rely on that numbering.
    ranges.push_back({4, 3}); // "D", the line break and "E"
    ASSERT_EQ(Ok, GdipSetStringFormatMeasurableCharacterRanges(FFormat, INT(ranges.size()), ranges.data()));
    // Measuring fills one region per range, in the same order, so regions[i] and boxes[i] belong
    // to ranges[i].
    std::vector<GpRegion*> regions(ranges.size());
    for (GpRegion*& region : regions)
        GdipCreateRegion(&region);
    ASSERT_EQ(Ok, GdipMeasureCharacterRanges(canvas.Graphics(), text.c_str(), -1, FFont, &rect, FFormat,
                                             INT(regions.size()), regions.data()));
    std::vector<GpRectF> boxes(regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        BOOL empty = 0;
        GdipIsEmptyRegion(regions[i], canvas.Graphics(), &empty);
        // Boxes of empty regions keep their initial zeros, as the line break at index 5 must.
        if (!empty) GdipGetRegionBounds(regions[i], canvas.Graphics(), &boxes[i]);
    }
    // Every visible character has ink in its box, and all ink is in some box.
    const REAL cell = Advance(canvas.Graphics());
    // Leaves out index 2, the space, which has no ink, and index 5, the line break, which has no
    // box.
    for (size_t i : {0, 1, 3, 4, 6, 7, 8}) {
        const GpRectF& b = boxes[i];
        EXPECT_NEAR(cell, b.Width, 0.01) << i;
        // The box is widened outwards to whole pixels, so ink in a partly covered edge column or
        // row is still found.
        EXPECT_FALSE(InkBox(canvas, 0, int(std::floor(b.X)), int(b.Y), int(std::ceil(b.X + b.Width)),
                            int(std::ceil(b.Y + b.Height)))
                         .Empty())
            << i;
    }
    EXPECT_EQ(0, boxes[5].Width); // the line break has no box
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if ((canvas.Pixel(x, y) >> 24) == 0) continue;
            bool inside = false;
            // Only the nine single-character boxes are consulted. The box of the range over the
            // line break spans both lines and could hide ink that belongs to no character.
            for (size_t i = 0; i < 9; ++i)
                inside = inside || (x + 1 >= boxes[i].X - 1 && x <= boxes[i].X + boxes[i].Width + 1 &&
                                    y + 1 >= boxes[i].Y - 1 && y <= boxes[i].Y + boxes[i].Height + 1);
            ASSERT_TRUE(inside) << "ink at " << x << "," << y;
        }
    // Neighbours touch; the second line is below the first, centred on its own.
    EXPECT_NEAR(boxes[0].X + cell, boxes[1].X, 0.01);
    EXPECT_NEAR(boxes[0].Y + boxes[0].Height, boxes[6].Y, 0.01);
    // "F" is the middle of the three characters on the second line, so with centre alignment its
    // own centre falls on that of the rectangle, x = 150.
    EXPECT_NEAR(rect.X + rect.Width / 2, boxes[7].X + cell / 2, 0.01);
    // A range over the line break covers both lines.
    EXPECT_NEAR(boxes[4].Y, boxes[9].Y, 0.01);
    EXPECT_NEAR(boxes[6].Y + boxes[6].Height, boxes[9].Y + boxes[9].Height, 0.01);
    for (GpRegion* region : regions)
        GdipDeleteRegion(region);
}

TEST_F(GdiplusText, CharacterRangesAreCheckedAgainstTheText) {
    TestCanvas canvas(10, 10);
    const GpRectF rect{0, 0, 100, 100};
    GpRegion* regions[2] = {};
    GdipCreateRegion(&regions[0]);
    GdipCreateRegion(&regions[1]);
    // The second range would end at 4, past the three characters of the text, so the call is
    // rejected although the first range is valid.
    const CharacterRange pastTheEnd[] = {{0, 2}, {2, 2}};
    GdipSetStringFormatMeasurableCharacterRanges(FFormat, 2, pastTheEnd);
    EXPECT_EQ(InvalidParameter,
              GdipMeasureCharacterRanges(canvas.Graphics(), u"abc", -1, FFont, &rect, FFormat, 2, regions));
    // A negative length runs backwards from the start: from 3, minus 2 covers characters 1 and 2.
    const CharacterRange backwards[] = {{3, -2}, {0, 0}};
    GdipSetStringFormatMeasurableCharacterRanges(FFormat, 2, backwards);
    // Two ranges are set but only one region is offered, so the call fails; the same ranges
    // succeed below once both regions are passed.
    EXPECT_EQ(InvalidParameter,
              GdipMeasureCharacterRanges(canvas.Graphics(), u"abc", -1, FFont, &rect, FFormat, 1, regions));
    ASSERT_EQ(Ok,
              GdipMeasureCharacterRanges(canvas.Graphics(), u"abc", -1, FFont, &rect, FFormat, 2, regions));
    GpRectF bounds{};
    GdipGetRegionBounds(regions[0], canvas.Graphics(), &bounds);
    EXPECT_NEAR(2 * Advance(canvas.Graphics()), bounds.Width, 0.01); // "bc"
    BOOL empty = 0;
    GdipIsEmptyRegion(regions[1], canvas.Graphics(), &empty);
    // A range of length zero is valid, and its region comes back empty rather than causing an
    // error.
    EXPECT_TRUE(empty);
    // The ranges are held by the format, so measuring without one is an invalid call, unlike
    // drawing, which accepts a null format.
    EXPECT_EQ(InvalidParameter,
              GdipMeasureCharacterRanges(canvas.Graphics(), u"abc", -1, FFont, &rect, nullptr, 2, regions));
    GdipDeleteRegion(regions[0]);
    GdipDeleteRegion(regions[1]);
}

TEST_F(GdiplusText, LengthRuleAndEmptyText) {
    TestCanvas whole(200, 40), part(200, 40), prefix(200, 40), empty(200, 40);
    const GpRectF rect{0, 0, 200, 40};
    // A length of -1 reads up to the terminating null, while 3 takes only the first three
    // characters, so part must match a drawing of "abc" pixel for pixel.
    ASSERT_EQ(Ok, GdipDrawString(whole.Graphics(), u"abcdef", -1, FFont, &rect, FFormat, AsBrush(FBlack)));
    ASSERT_EQ(Ok, GdipDrawString(part.Graphics(), u"abcdef", 3, FFont, &rect, FFormat, AsBrush(FBlack)));
    ASSERT_EQ(Ok, GdipDrawString(prefix.Graphics(), u"abc", -1, FFont, &rect, FFormat, AsBrush(FBlack)));
    ASSERT_EQ(Ok, GdipDrawString(empty.Graphics(), u"", -1, FFont, &rect, FFormat, AsBrush(FBlack)));
    EXPECT_TRUE(part.Pixels() == prefix.Pixels());
    // The three further cells add about 36 pixels, so 30 leaves room for differences in glyph
    // shape.
    EXPECT_GT(InkBox(whole).FRight, InkBox(part).FRight + 30);
    EXPECT_TRUE(InkBox(empty).Empty());
    EXPECT_EQ(InvalidParameter,
              GdipDrawString(whole.Graphics(), u"a", -2, FFont, &rect, FFormat, AsBrush(FBlack)));
    EXPECT_EQ(InvalidParameter,
              GdipDrawString(whole.Graphics(), u"a", -1, nullptr, &rect, FFormat, AsBrush(FBlack)));
    // No format: GDI+'s defaults (near, near, wrapping).
    ASSERT_EQ(Ok, GdipDrawString(empty.Graphics(), u"abc", -1, FFont, &rect, nullptr, AsBrush(FBlack)));
    EXPECT_TRUE(empty.Pixels() == prefix.Pixels());
}

TEST_F(GdiplusText, HugeSizesAndRectanglesAreLaidOutWithinPangosRange) {
    // Em sizes and widths past what Pango holds in its whole units: laid out at the largest size it holds.
    for (const REAL em : {REAL(1e30), std::numeric_limits<REAL>::infinity(), REAL(3e6)}) {
        GpFont* huge = nullptr;
        ASSERT_EQ(Ok, GdipCreateFont(FFamily, em, FontStyleRegular, UnitPixel, &huge));
        TestCanvas canvas(100, 40);
        const GpRectF rect{0, 0, 1e30f, 40};
        EXPECT_EQ(Ok, Draw(canvas, u"ab", rect, huge));
        const GpRectF box = RangeBounds(canvas.Graphics(), u"ab", {0, 0, 0, 0}, {0, 2}, huge);
        EXPECT_TRUE(std::isfinite(box.Width) && std::isfinite(box.Height)) << em;
        // A lower bound as well as finiteness: a size that wrapped round or fell to zero could
        // still give a finite box.
        EXPECT_GT(box.Height, 1e4f) << em;
        GdipDeleteFont(huge);
    }
    TestCanvas canvas(200, 40);
    const GpRectF wide = RangeBounds(canvas.Graphics(), u"wide box", {0, 0, 3e9f, 40}, {0, 8});
    EXPECT_NEAR(wide.X, kPad, 1) << "a box wider than Pango's widths lays its text out on one line";
    // Eight cells take about 96 pixels, more than 80, and a height under 40 rules out a second
    // line.
    EXPECT_GT(wide.Width, 4 * kEm);
    EXPECT_LT(wide.Height, 2 * kEm);
}

TEST_F(GdiplusText, UnderlineAndStrikeoutCrossTheSpace) {
    // In "x x" only the lines can mark the space's column: the underline low, the strikeout higher.
    const std::u16string text = u"x x";
    const GpRectF rect{0, 0, 200, 40};
    // Draws the text in the given style and returns the ink in a single pixel column through the
    // middle of the space, away from both letters. An unstyled font leaves that column empty.
    const auto spaceInk = [&](INT style) {
        GpFont* font = nullptr;
        EXPECT_EQ(Ok, GdipCreateFont(FFamily, kEm, style, UnitPixel, &font));
        TestCanvas canvas(200, 40);
        Draw(canvas, text, rect, font);
        GdipDeleteFont(font);
        // The styled font is already deleted, so this measures with the fixture's regular font.
        // The column is still right because family and size are the same.
        const GpRectF space = RangeBounds(canvas.Graphics(), text, rect, {1, 1});
        const int column = int(space.X + space.Width / 2);
        return InkBox(canvas, 0, column, 0, column + 1, 40);
    };
    EXPECT_TRUE(spaceInk(FontStyleRegular).Empty());
    const Box underline = spaceInk(FontStyleUnderline);
    const Box strikeout = spaceInk(FontStyleStrikeout);
    ASSERT_FALSE(underline.Empty());
    ASSERT_FALSE(strikeout.Empty());
    // Compares the top of the underline with the bottom of the strikeout, so the two lines must
    // not share a pixel row.
    EXPECT_GT(underline.FTop, strikeout.FBottom);
    const Box both = spaceInk(FontStyleUnderline | FontStyleStrikeout);
    // With both styles the column runs from the top of the strikeout to the bottom of the
    // underline, so neither line may move when they are combined.
    EXPECT_EQ(strikeout.FTop, both.FTop);
    EXPECT_EQ(underline.FBottom, both.FBottom);
}

TEST_F(GdiplusText, WorldTransformScalesTheText) {
    const GpRectF rect{5, 5, 150, 40};
    TestCanvas plain(400, 200), scaled(400, 200);
    ASSERT_EQ(Ok, Draw(plain, u"Scale", rect));
    GpMatrix* matrix = nullptr;
    // Maps x to 2x + 30 and y to 2y + 40, so ink starting at pixel 10 across should start near 50.
    GdipCreateMatrix2(2, 0, 0, 2, 30, 40, &matrix);
    GdipSetWorldTransform(scaled.Graphics(), matrix);
    GdipDeleteMatrix(matrix);
    ASSERT_EQ(Ok, Draw(scaled, u"Scale", rect));
    const Box a = InkBox(plain, 0), b = InkBox(scaled, 0);
    // An edge rounded by one pixel in the plain drawing shifts by two when scaled, hence the
    // tolerance of 2.
    EXPECT_NEAR(2 * a.FLeft + 30, b.FLeft, 2);
    EXPECT_NEAR(2 * a.FTop + 40, b.FTop, 2);
    // Edges are scaled, not pixel indices: a last pixel 19 ends at 20, which maps to 70, so the
    // scaled ink should end with pixel 69. Scaling the index itself would give 68.
    EXPECT_NEAR(2 * (a.FRight + 1) + 30, b.FRight + 1, 2);
    EXPECT_NEAR(2 * (a.FBottom + 1) + 40, b.FBottom + 1, 2);
    // Measuring stays in world coordinates.
    const GpRectF measuredPlain = RangeBounds(plain.Graphics(), u"Scale", rect, {0, 5});
    const GpRectF measuredScaled = RangeBounds(scaled.Graphics(), u"Scale", rect, {0, 5});
    EXPECT_FLOAT_EQ(measuredPlain.X, measuredScaled.X);
    EXPECT_FLOAT_EQ(measuredPlain.Width, measuredScaled.Width);
}

TEST_F(GdiplusText, RenderingHintChoosesAntialiasing) {
    // Counts pixels whose alpha is neither 0 nor 255. The canvas starts transparent and the brush
    // is opaque, so these are pixels the glyphs cover only in part.
    const auto partialPixels = [&](TextRenderingHint hint) {
        TestCanvas canvas(200, 40);
        EXPECT_EQ(Ok, GdipSetTextRenderingHint(canvas.Graphics(), hint));
        Draw(canvas, u"Aliased?", {0, 0, 200, 40});
        int partial = 0, full = 0;
        for (uint32_t p : canvas.Pixels()) {
            partial += (p >> 24) != 0 && (p >> 24) != 255;
            full += (p >> 24) == 255;
        }
        // Requires solid ink as well, otherwise a blank canvas would satisfy the single-bit cases
        // with zero partial pixels.
        EXPECT_GT(full, 20) << hint;
        return partial;
    };
    EXPECT_EQ(0, partialPixels(TextRenderingHintSingleBitPerPixel));
    EXPECT_EQ(0, partialPixels(TextRenderingHintSingleBitPerPixelGridFit));
    EXPECT_GT(partialPixels(TextRenderingHintAntiAlias), 20);
    EXPECT_GT(partialPixels(TextRenderingHintClearTypeGridFit), 20);
}

// --- AddPathString -----------------------------------------------------------------------------------------

struct PathCounts {
    int FStarts = 0, FCloses = 0, FPoints = 0;
    bool FBeziersWhole = true; // every run of Bezier points is a whole number of segments
};

// Reads the path's points and type bytes and tallies the starts, the closes and the lengths of
// Bezier runs. A cubic segment adds three points, two controls and an end, and begins at the point
// before it, so two joined segments make a run of 6.
PathCounts CountFigures(GpPath* path) {
    INT count = 0;
    GdipGetPointCount(path, &count);
    // At least one element is allocated so that data() gives a usable pointer even for an empty
    // path; the count passed on is still the true one.
    std::vector<GpPointF> points(size_t(std::max(count, 1)));
    std::vector<BYTE> types(size_t(std::max(count, 1)));
    GpPathData data{count, points.data(), types.data()};
    EXPECT_EQ(Ok, GdipGetPathData(path, &data));
    PathCounts counts;
    counts.FPoints = count;
    int bezierRun = 0;
    for (INT i = 0; i < count; ++i) {
        // The type byte also carries flags such as the close bit, so the kind is masked out before
        // comparing. Otherwise a closing Bezier point would not be recognised as one.
        const BYTE kind = types[size_t(i)] & PathPointTypePathTypeMask;
        counts.FStarts += kind == PathPointTypeStart;
        counts.FCloses += (types[size_t(i)] & PathPointTypeCloseSubpath) != 0;
        if (kind == PathPointTypeBezier) {
            ++bezierRun;
        } else {
            // A run ends at the first point of another kind, and its length is checked there. A
            // run of zero passes, so consecutive lines and starts do no harm.
            counts.FBeziersWhole = counts.FBeziersWhole && bezierRun % 3 == 0;
            bezierRun = 0;
        }
    }
    // Checks a run that reaches the end of the path, which no later point has ended inside the
    // loop.
    counts.FBeziersWhole = counts.FBeziersWhole && bezierRun % 3 == 0;
    return counts;
}

TEST(GdiplusPathString, OneFigurePerContourEachClosed) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(Ok, GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family));
    // Counters and separate parts each count as a contour: "O" has an outer and an inner one, "i"
    // a stem and a dot, "B" an outline and two holes. "Ol i" adds up to 2 + 1 + 0 + 2 = 5, as a
    // space adds none.
    const struct {
        const char16_t* FText;
        int FContours;
    } cases[] = {{u"O", 2}, {u"l", 1}, {u"i", 2}, {u"B", 3}, {u"Ol i", 5}, {u" ", 0}, {u"", 0}};
    const GpRectF rect{0, 0, 200, 100};
    for (const auto& c : cases) {
        GpPath* path = nullptr;
        GdipCreatePath(FillModeAlternate, &path);
        ASSERT_EQ(Ok, GdipAddPathString(path, c.FText, -1, family, FontStyleRegular, 40, &rect, nullptr));
        const PathCounts counts = CountFigures(path);
        const std::u16string text = c.FText;
        // Copying the 16-bit characters into a narrow string works because the texts here are
        // plain ASCII.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(c.FContours, counts.FStarts);
        EXPECT_EQ(c.FContours, counts.FCloses);
        EXPECT_TRUE(counts.FBeziersWhole);
        GdipDeletePath(path);
    }
    // An open figure already in the path is not continued by the text.
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathLine(path, 0, 0, 5, 5);
    ASSERT_EQ(Ok, GdipAddPathString(path, u"l", -1, family, FontStyleRegular, 40, &rect, nullptr));
    const PathCounts counts = CountFigures(path);
    // The line contributes one start and no close, the letter one of each. Had the text continued
    // the open figure, there would be only one start.
    EXPECT_EQ(2, counts.FStarts);
    EXPECT_EQ(1, counts.FCloses);
    GdipDeletePath(path);
    GdipDeleteFontFamily(family);
}

// Lays out the same text, rectangle, format and style through both routes, once as drawn text and
// once as a filled path, and compares where the solid ink ends. Centre and far alignment with two
// lines and an underline make differences in layout show up.
TEST(GdiplusPathString, OutlinesFillWhereDrawStringDraws) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(Ok, GdipCreateFontFamilyFromName(u"DejaVu Sans Mono", nullptr, &family));
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, 0, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentFar);
    const GpRectF rect{10, 10, 280, 100};
    const std::u16string text = u"Path & text\nline two";

    TestCanvas drawn(300, 120), filled(300, 120);
    GpFont* font = nullptr;
    GdipCreateFont(family, 24, FontStyleUnderline, UnitPixel, &font);
    GpSolidFill* black = nullptr;
    GdipCreateSolidFill(0xff000000, &black);
    ASSERT_EQ(Ok, GdipDrawString(drawn.Graphics(), text.c_str(), -1, font, &rect, format, AsBrush(black)));
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    // Takes the family, style and em size in place of a font. The 24 matches the font above
    // because that one is created in pixels.
    ASSERT_EQ(Ok, GdipAddPathString(path, text.c_str(), -1, family, FontStyleUnderline, 24, &rect, format));
    ASSERT_EQ(Ok, GdipFillPath(filled.Graphics(), AsBrush(black), path));

    // The threshold of 127 ignores pixels covered less than about half, since text drawing and
    // path filling may smooth edges differently. What remains must agree to within one pixel on
    // each side.
    const Box a = InkBox(drawn, 127), b = InkBox(filled, 127);
    EXPECT_NEAR(a.FLeft, b.FLeft, 1);
    EXPECT_NEAR(a.FTop, b.FTop, 1);
    EXPECT_NEAR(a.FRight, b.FRight, 1);
    EXPECT_NEAR(a.FBottom, b.FBottom, 1);

    // An em size of zero is rejected even with a valid family; the next call has a valid size and
    // fails for its null family instead.
    EXPECT_EQ(InvalidParameter, GdipAddPathString(path, text.c_str(), -1, family, 0, 0, &rect, format));
    EXPECT_EQ(InvalidParameter, GdipAddPathString(path, text.c_str(), -1, nullptr, 0, 10, &rect, format));

    GdipDeletePath(path);
    GdipDeleteBrush(AsBrush(black));
    GdipDeleteFont(font);
    GdipDeleteStringFormat(format);
    GdipDeleteFontFamily(family);
}

} // namespace
} // namespace zf
