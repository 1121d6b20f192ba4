// The path text: reading (grammar, error recovery, the parse cache) and writing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/object.h"
#include "vector/core/path_data.h"
#include "vector/core/tests/path_point_letters.h"
#include "vector/core/path_text.h"

namespace zf {
namespace {

// The name becomes the suffix of the generated test's name, so it has to be unique and made of
// letters, digits and underscores. An empty points list means that the text must give no points at
// all.
struct TextCase {
    const char* name;
    std::string text;
    std::vector<TvxPathPoint> points;
};

// gtest finds this through the namespace of TextCase and prints the case's name in its messages,
// instead of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PathTextRead : public ::testing::TestWithParam<TextCase> {};

// The size check is fatal because the loop below indexes the expected list with the index of the
// read one. Kinds must match exactly, while coordinates get a tolerance, since arcs and relative
// commands give computed floats.
TEST_P(PathTextRead, GivesThePoints) {
    const TextCase& c = GetParam();
    auto path = MakeOwned<TvxPathData>();
    path->SetData(c.text);
    const auto& got = path->Points();
    ASSERT_EQ(got.size(), c.points.size()) << "text '" << c.text << "' gave '" << path->Data() << "'";
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Kind, c.points[i].Kind) << "point " << i;
        EXPECT_NEAR(got[i].Point.X, c.points[i].Point.X, 1e-5) << "point " << i;
        EXPECT_NEAR(got[i].Point.Y, c.points[i].Point.Y, 1e-5) << "point " << i;
    }
}

// The close point carries the start of the figure, (0,0), not the last corner (10,10).
const std::vector<TvxPathPoint> Square = {{M, {0, 0}}, {L, {10, 0}}, {L, {10, 10}}, {Z, {0, 0}}};

// Some expected numbers are worked out. In relative_curve all three pairs count from the current
// point (10,10), so "3,3" gives (13,13) and not a sum over the earlier pairs. In smooth_curve the
// control point (5,5) mirrored at the end point (5,0) gives (5,-5); without an earlier curve, as
// in smooth_curve_short_list, the first control point equals the second, (3,3). The half circle of
// radius 5 becomes two quarter curves whose handles are 5 x 0.5522848 = 2.761424 long, hence 5 -
// 2.761424 = 2.238576.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathTextRead,
    ::testing::Values(
        TextCase{"closed", "M 0,0 L 10,0 L 10,10 Z", Square},
        TextCase{"closed_trailing_blank", "M 0,0 L 10,0 L 10,10 Z ", Square},
        TextCase{"minus_separates", "M10-20", {{M, {10, -20}}}},
        TextCase{"small_e_exponent", "M 1e-2,5", {{M, {0.01f, 5}}}},
        // "E" ends the number: the second number is empty, M adds nothing and the parse ends at "E".
        TextCase{"capital_E_fails", "M 1E2,5 L 3,3", {}},
        TextCase{"plus_fails", "M +1,5 L 3,3", {}},
        TextCase{"implicit_lines", "M 0,0 10,0 10,10", {{M, {0, 0}}, {L, {10, 0}}, {L, {10, 10}}}},
        TextCase{"relative_move_then_lines", "m 5,5 5,0", {{M, {5, 5}}, {L, {10, 5}}}},
        TextCase{"line_break_joins_digits", "M 1\r\n0,5", {{M, {10, 5}}}},
        TextCase{"tabs_deleted", "M\t3,4", {{M, {3, 4}}}},
        TextCase{"quadratic_dropped", "M 0,0 Q 1,1 2,2 L 3,3", {{M, {0, 0}}, {L, {3, 3}}}},
        TextCase{"smooth_quadratic_dropped", "M 0,0 T 1,1 L 3,3", {{M, {0, 0}}, {L, {3, 3}}}},
        TextCase{"h_v_absolute_relative", "M 1,2 H 5 v 3 h -1 V 0",
                 {{M, {1, 2}}, {L, {5, 2}}, {L, {5, 5}}, {L, {4, 5}}, {L, {4, 0}}}},
        TextCase{"h_on_empty_path", "H 5", {{L, {5, 0}}}},
        TextCase{"curves_repeat", "M 0,0 C 1,1 2,2 3,3 4,4 5,5 6,6",
                 {{M, {0, 0}}, {C, {1, 1}}, {C, {2, 2}}, {C, {3, 3}}, {C, {4, 4}}, {C, {5, 5}}, {C, {6, 6}}}},
        TextCase{"relative_curve", "M 10,10 c 1,0 2,0 3,3",
                 {{M, {10, 10}}, {C, {11, 10}}, {C, {12, 10}}, {C, {13, 13}}}},
        // The first control point of S reflects the previous curve's second control point.
        TextCase{"smooth_curve", "M 0,0 C 0,5 5,5 5,0 S 10,-5 10,0",
                 {{M, {0, 0}},
                  {C, {0, 5}},
                  {C, {5, 5}},
                  {C, {5, 0}},
                  {C, {5, -5}},
                  {C, {10, -5}},
                  {C, {10, 0}}}},
        TextCase{"smooth_curve_short_list", "M 1,1 s 2,2 4,0", {{M, {1, 1}}, {C, {3, 3}}, {C, {3, 3}}, {C, {5, 1}}}},
        // ".5" after a point does not start another group; the parse stops there.
        TextCase{"dot_does_not_repeat", "M 0,0 L 1,1 .5 L 9,9", {{M, {0, 0}}, {L, {1, 1}}}},
        TextCase{"no_leading_command", "10,10 L 5,5", {}},
        TextCase{"unknown_letter_ends", "M 0,0 x L 1,1", {{M, {0, 0}}}},
        TextCase{"letters_run_together", "M 0,0 L 5,0 ZM 7,7",
                 {{M, {0, 0}}, {L, {5, 0}}, {Z, {0, 0}}, {M, {7, 7}}}},
        // A bad number drops the rest of its command only; the next command goes on.
        TextCase{"bad_number_skips_command", "M 0,0 H 1.2.3 L 6,6", {{M, {0, 0}}, {L, {6, 6}}}},
        // A command stops on a bad number, and a comma is no command: the parse ends there.
        TextCase{"bad_number_before_comma_ends", "M 0,0 L 1.2.3,4 L 6,6", {{M, {0, 0}}}},
        TextCase{"close_carries_start", "M 2,3 L 5,5 Z L 9,9 m 1,1 z",
                 {{M, {2, 3}}, {L, {5, 5}}, {Z, {2, 3}}, {L, {9, 9}}, {M, {10, 10}}, {Z, {10, 10}}}},
        TextCase{"arc_zero_radius_adds_nothing", "M 0,0 A 0,0 0 0,1 10,10 L 1,1", {{M, {0, 0}}, {L, {1, 1}}}},
        TextCase{"arc_to_current_point_adds_nothing", "M 5,5 A 3,3 0 0,1 5,5 L 1,1", {{M, {5, 5}}, {L, {1, 1}}}},
        TextCase{"arc_half_circle", "M 0,0 A 5,5 0 0,1 10,0",
                 {{M, {0, 0}}, {C, {0, -2.761424f}}, {C, {2.238576f, -5}}, {C, {5, -5}}, {C, {7.761424f, -5}},
                  {C, {10, -2.761424f}}, {C, {10, 0}}}},
        TextCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathText, WriterFormatsThreeDecimalsAndEndsWithABlank) {
    auto path = MakeOwned<TvxPathData>();
    EXPECT_EQ(path->Data(), "");
    path->MoveTo({0, 0});
    path->LineTo({10, 0});
    path->LineTo({5, 8.660254f});
    path->ClosePath();
    EXPECT_EQ(path->Data(), "M 0,0 L 10,0 L 5,8.660 Z ");
    // A curve right after a close adds no move of its own, and its three points share a single C.
    path->CurveTo({-1.5f, 2}, {0.25f, -3}, {4, 4});
    EXPECT_EQ(path->Data(), "M 0,0 L 10,0 L 5,8.660 Z C -1.500,2 0.250,-3 4,4 ");
}

// The outline starts at the middle of the left side, (0,5), and goes round in quarter curves. With
// radii 10 and 5 the handles are 5.523 and 2.761 long, so the first control points lie at y = 5 -
// 2.761 = 2.239 and x = 10 - 5.523 = 4.477.
TEST(PathText, EllipseTextHasOneMoveFourCurvesNoClose) {
    auto path = MakeOwned<TvxPathData>();
    path->AddEllipse({0, 0, 20, 10});
    const std::string text = path->Data();
    auto count = [&](char ch) { return std::count(text.begin(), text.end(), ch); };
    EXPECT_EQ(count('M'), 1);
    EXPECT_EQ(count('C'), 4);
    EXPECT_EQ(count('Z'), 0);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("M 0,5 C 0,2.239 4.477,0 10,0 C ", 0), 0u) << text;
}

// The text keeps three decimals, so a round trip gives equal points only for shapes whose
// coordinates survive that rounding. A finer value such as 8.660254 would come back as 8.660.
TEST(PathText, TextReadBackGivesTheSamePoints) {
    auto path = MakeOwned<TvxPathData>();
    path->AddRectangle({1, 2, 41, 22}, 4, 4, AllCorners, vxCornerRound);
    auto copy = MakeOwned<TvxPathData>();
    copy->SetData(path->Data());
    EXPECT_EQ(copy->Points(), path->Points());
}

// The cache outlives a single path object, so the text carries a suffix of its own: had another
// test parsed the same text before, the first read here would already be a cached one and signal
// no change.
TEST(PathText, SecondParseOfATextComesFromTheCacheWithoutChange) {
    const std::string text = "M 3,3 L 7,3 L 7,7 Z  (cache probe)";
    int firstChanges = 0, secondChanges = 0;
    auto first = MakeOwned<TvxPathData>();
    first->SetOnChanged([&](TObject*) { ++firstChanges; });
    first->SetData(text);
    EXPECT_EQ(firstChanges, 1);
    // Earlier tests may have left entries behind, so the count is compared with this reading and
    // not with a fixed number.
    const size_t cached = PathDataCacheCount();

    auto second = MakeOwned<TvxPathData>();
    // The handler is in place before MoveTo, so the zero expected below also covers that call:
    // adding a point directly signals nothing.
    second->SetOnChanged([&](TObject*) { ++secondChanges; });
    second->MoveTo({100, 100}); // StartPoint (100, 100): a cached read keeps it
    second->SetData(text);
    EXPECT_EQ(second->Points(), first->Points());
    EXPECT_EQ(secondChanges, 0);
    EXPECT_EQ(second->StartPoint(), (TvxPoint{100, 100}));
    EXPECT_EQ(PathDataCacheCount(), cached);

    // The key is the text exactly as given: one more blank is parsed anew.
    second->SetData(text + " ");
    EXPECT_EQ(secondChanges, 1);
    // A real parse moves StartPoint to the figure's own start, (3,3), whereas the cached read
    // above left it at (100,100).
    EXPECT_EQ(second->StartPoint(), (TvxPoint{3, 3}));
}

// The 1100 different texts push out whatever earlier tests cached and also their own first
// hundred. The texts for 100 to 1099 remain, so 1099 is still found and 5 is not.
TEST(PathText, CacheKeepsAtMostAThousandTexts) {
    auto path = MakeOwned<TvxPathData>();
    for (int i = 0; i < 1100; ++i) path->SetData("M " + std::to_string(i) + ",1 (limit probe)");
    EXPECT_EQ(PathDataCacheCount(), 1000u);
    // Counting starts only here, because each of the parses in the loop would have signalled too.
    // From now on a change tells a parse from a cached read.
    int changes = 0;
    path->SetOnChanged([&](TObject*) { ++changes; });
    path->SetData("M 1099,1 (limit probe)"); // still cached
    EXPECT_EQ(changes, 0);
    path->SetData("M 5,1 (limit probe)"); // the oldest went first: parsed again
    EXPECT_EQ(changes, 1);
    // The parse ends at the parenthesis, so the suffix is part of the cache key but adds no
    // points.
    EXPECT_EQ(path->Points(), (std::vector<TvxPathPoint>{{M, {5, 1}}}));
}

} // namespace
} // namespace zf
