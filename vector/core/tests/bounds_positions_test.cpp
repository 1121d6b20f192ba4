/*
 * Checks a rectangle value and a point value that each carry their own default, which decides
 * whether they are written to a stream. The tests put a value into a host object, compare the
 * host's text, and read that text back into a second value that starts out different. Other tests
 * count change reports, where the two types differ: a rectangle set to what it already holds is
 * silent, while a point set as a whole reports even then. The rest covers the arithmetic for
 * margins, padding and reflection.
 */
#include <gtest/gtest.h>

#include "value_stream_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/positions.h"

namespace zf {

namespace {

// The host's text when the value inside it has nothing to write. Lines end in CR LF, and the
// comparisons are exact.
const char* const EmptyHost = "object Host: TvxValueHost\r\nend\r\n";

} // namespace

TEST(VxBounds, StreamsRectOnlyWhenItDiffersFromTheDefault) {
    // The constructor's rectangle becomes both the value and the default, so a new object streams
    // nothing.
    auto bounds = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    EXPECT_EQ(bounds->Rect(), (TvxRect{1, 2, 3, 4}));
    EXPECT_EQ(ValueText(bounds.get()), EmptyHost);

    // One edge off the default writes all four. Whole numbers appear without decimals, others with
    // three.
    bounds->SetBottom(4.5f);
    EXPECT_EQ(ValueText(bounds.get()), "object Host: TvxValueHost\r\n"
                                       "  Value.Rect = '(1,2,3,4.500)'\r\n"
                                       "end\r\n");
    // Back at the default: nothing again.
    bounds->SetBottom(4);
    EXPECT_EQ(ValueText(bounds.get()), EmptyHost);

    bounds->SetRect({-0.25f, 10, 7.125f, 0});
    // The copy starts from another rectangle, so equality can come only from the text that was
    // read.
    auto copy = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    CopyThroughText(bounds.get(), copy.get());
    EXPECT_EQ(copy->Rect(), (TvxRect{-0.25f, 10, 7.125f, 0}));
}

// A new default moves what counts as "off the default" and reports nothing.
TEST(VxBounds, ANewDefaultChangesWhatStreamsOnly) {
    auto bounds = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    int changes = 0;
    bounds->SetOnChange([&](TObject*) { ++changes; });
    // The rectangle itself stays at 1,2,3,4, which is now off the default and therefore gets
    // written.
    bounds->SetDefaultValue({0, 0, 0, 0});
    EXPECT_EQ(bounds->Rect(), (TvxRect{1, 2, 3, 4}));
    EXPECT_EQ(ValueText(bounds.get()), "object Host: TvxValueHost\r\n"
                                       "  Value.Rect = '(1,2,3,4)'\r\n"
                                       "end\r\n");
    auto position = MakeOwned<TvxPosition>(TvxPoint{5, 6});
    position->SetOnChange([&](TObject*) { ++changes; });
    position->SetDefaultValue({0, 0});
    EXPECT_EQ(position->Point(), (TvxPoint{5, 6}));
    EXPECT_EQ(position->DefaultValue(), (TvxPoint{0, 0}));
    EXPECT_NE(ValueText(position.get()), EmptyHost);
    // Both handlers add to this one counter, so zero covers the rectangle and the position.
    EXPECT_EQ(changes, 0);
}

TEST(VxBounds, ReadingRectReportsOneChange) {
    auto bounds = MakeOwned<TvxBounds>();
    TChangeCount changes;
    bounds->SetOnChange(changes.Handler());
    // Four edges arrive as one property, and so as one report.
    ReadValueText("object Host: TvxValueHost\r\n  Value.Rect = '(1,2,3,4)'\r\nend\r\n", bounds.get());
    EXPECT_EQ(bounds->Rect(), (TvxRect{1, 2, 3, 4}));
    EXPECT_EQ(changes.Count, 1);
}

TEST(VxBounds, ChangesAreReportedOnlyWhenAValueDiffers) {
    auto bounds = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    TChangeCount changes;
    bounds->SetOnChange(changes.Handler());
    bounds->SetRect({1, 2, 3, 4});
    bounds->SetLeft(1);
    bounds->SetTop(2);
    bounds->SetRight(3);
    bounds->SetBottom(4);
    EXPECT_EQ(changes.Count, 0);
    bounds->SetRect({5, 6, 7, 8}); // four edges, one report
    EXPECT_EQ(changes.Count, 1);
    // Each edge setter reports for itself: 1 from SetRect and 4 from here make 5.
    bounds->SetLeft(0);
    bounds->SetTop(0);
    bounds->SetRight(0);
    bounds->SetBottom(0);
    EXPECT_EQ(changes.Count, 5);

    auto source = MakeOwned<TvxBounds>(TvxRect{9, 9, 9, 9});
    bounds->Assign(source.get());
    EXPECT_EQ(bounds->Rect(), (TvxRect{9, 9, 9, 9}));
    EXPECT_EQ(bounds->DefaultValue(), (TvxRect{1, 2, 3, 4})); // the default is the object's own
    EXPECT_EQ(changes.Count, 6);
    // The rectangles are equal by now, so assigning again is silent.
    bounds->Assign(source.get());
    EXPECT_EQ(changes.Count, 6);
}

TEST(VxBounds, MarginAndPaddingRects) {
    auto bounds = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    // Margins move the edges inwards, 100 - 3 = 97 on the right, and padding moves them outwards,
    // 100 + 3 = 103.
    EXPECT_EQ(bounds->MarginRect({0, 0, 100, 100}), (TvxRect{1, 2, 97, 96}));
    EXPECT_EQ(bounds->PaddinRect({0, 0, 100, 100}), (TvxRect{-1, -2, 103, 104}));
    EXPECT_EQ(bounds->Width(), 2);
    EXPECT_EQ(bounds->Height(), 2);
    EXPECT_FALSE(bounds->MarginEmpty());
    EXPECT_FALSE(bounds->Empty());

    // The two questions differ: MarginEmpty holds for the row whose four edges are zero, Empty
    // wherever width or height is not positive. The third row has width 1 - 3 = -2.
    struct Case {
        TvxRect Rect;
        bool MarginEmpty;
        bool Empty;
    } cases[] = {
        {{0, 0, 0, 0}, true, true},
        {{0, 0, 5, 0}, false, true}, // no height
        {{3, 0, 1, 5}, false, true}, // right of left is negative width
        {{0, 0, 0.5f, 0.5f}, false, false},
    };
    for (const Case& c : cases) {
        bounds->SetRect(c.Rect);
        EXPECT_EQ(bounds->MarginEmpty(), c.MarginEmpty);
        EXPECT_EQ(bounds->Empty(), c.Empty);
    }
}

TEST(VxPosition, StreamsPointOnlyWhenItDiffersFromTheDefault) {
    auto position = MakeOwned<TvxPosition>(TvxPoint{0, 0});
    EXPECT_EQ(ValueText(position.get()), EmptyHost);
    position->SetPoint({2.5f, -1});
    EXPECT_EQ(ValueText(position.get()), "object Host: TvxValueHost\r\n"
                                         "  Value.Point = '(2.500,-1)'\r\n"
                                         "end\r\n");
    auto copy = MakeOwned<TvxPosition>(TvxPoint{7, 7});
    CopyThroughText(position.get(), copy.get());
    EXPECT_EQ(copy->Point(), (TvxPoint{2.5f, -1}));

    // A position whose default is not the origin writes the origin.
    auto offCentre = MakeOwned<TvxPosition>(TvxPoint{1, 1});
    EXPECT_EQ(ValueText(offCentre.get()), EmptyHost);
    // Streaming compares with the object's own default of (1, 1), so zero coordinates are not left
    // out.
    offCentre->SetX(0);
    offCentre->SetY(0);
    EXPECT_EQ(ValueText(offCentre.get()), "object Host: TvxValueHost\r\n"
                                          "  Value.Point = '(0,0)'\r\n"
                                          "end\r\n");
}

TEST(VxPosition, PointAlwaysReportsCoordinatesOnlyOnChange) {
    auto position = MakeOwned<TvxPosition>(TvxPoint{1, 2});
    TChangeCount changes;
    position->SetOnChange(changes.Handler());
    position->SetX(1);
    position->SetY(2);
    EXPECT_EQ(changes.Count, 0);
    // SetPoint reports without comparing, unlike SetRect of the bounds; the single coordinates do
    // compare.
    position->SetPoint({1, 2});
    EXPECT_EQ(changes.Count, 1);
    // Two real changes, one report each: 1 + 2 = 3.
    position->SetX(3);
    position->SetY(4);
    EXPECT_EQ(changes.Count, 3);
    auto source = MakeOwned<TvxPosition>(TvxPoint{3, 4});
    position->Assign(source.get()); // through Point: reported though equal
    EXPECT_EQ(changes.Count, 4);
}

TEST(VxPosition, VectorsAndReflection) {
    auto position = MakeOwned<TvxPosition>(TvxPoint{3, 4});
    // The third component is 1 for a point turned into a vector.
    EXPECT_EQ(position->Vector(), (TvxVector{3, 4, 1}));
    EXPECT_FALSE(position->Empty());
    position->SetVector({-2, 5, 0}); // W is dropped
    EXPECT_EQ(position->Point(), (TvxPoint{-2, 5}));

    // The normals have length 1. Reflecting takes away twice the part along the normal: for (3, 4)
    // and (0, 1) that part is 4, and 4 - 2 * 4 = -4. A point with no part along the normal stays
    // where it is.
    struct Case {
        TvxPoint From;
        TvxVector Normal;
        TvxPoint To;
    } cases[] = {
        {{3, 4}, {0, 1, 0}, {3, -4}},
        {{3, 4}, {1, 0, 0}, {-3, 4}},
        {{2, 0}, {0, 1, 0}, {2, 0}},
    };
    for (const Case& c : cases) {
        position->SetPoint(c.From);
        position->Reflect(c.Normal);
        EXPECT_EQ(position->Point(), c.To);
    }
    // Empty means the origin; (3, 4) above was not empty.
    position->SetPoint({0, 0});
    EXPECT_TRUE(position->Empty());
}

} // namespace zf
