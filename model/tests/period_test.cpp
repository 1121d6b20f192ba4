// Periods: captions, overlaps, subtraction and splitting, totals and the planner base links.
#include <gtest/gtest.h>

#include "model/period.h"
#include "rtl/date_format.h"

namespace zf {
namespace {

// Time parts left out give midnight, which matters to the captions and to Normalize: At(5, 3) is
// the first moment of 3 May, not the whole day.
TDateTime At(int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return EncodeDateTime(2026, month, day, hour, minute, second, ms);
}

// A span that fills a calendar unit is captioned by that unit: 1 May to 31 May 23:59:59.999 gives
// "May 2026", and 1 January to 31 December gives "2026". Otherwise a span inside one day shows its
// two times, a longer one its two dates, and two equal moments a single date. An end at the next
// midnight, as in 1 May to 2 May, still counts as one day.
TEST(Period, Captions) {
    const TDateTime may1 = At(5, 1);
    const std::string shortDate = DateToStr(may1);
    struct Case {
        TDateTime from, to;
        std::string dateFormat, expected;
    } cases[] = {
        {may1, At(5, 1, 23, 59, 59, 999), "", shortDate},
        {may1, At(5, 31, 23, 59, 59, 999), "", FormatDateTime("mmmm yyyy", may1)},
        {At(1, 1), At(12, 31, 23, 59, 59, 999), "", "2026"},
        {may1, At(5, 2), "", shortDate},
        {At(5, 1, 10), At(5, 1, 12), "dd.mm.yyyy",
         FormatDateTime(DefaultFormatSettings().ShortTimeFormat, At(5, 1, 10)) + " - " +
             FormatDateTime(DefaultFormatSettings().ShortTimeFormat, At(5, 1, 12))},
        {At(5, 1, 10), At(5, 3, 12), "dd.mm.yyyy", "01.05.2026 - 03.05.2026"},
        {At(5, 1, 10), At(5, 1, 10), "dd.mm.yyyy", "01.05.2026"},
    };
    for (const Case& c : cases) {
        TPeriod period(c.from, c.to);
        // An empty date format, as in the first four rows, leaves the choice of format to Caption.
        EXPECT_EQ(period.Caption(" - ", c.dateFormat), c.expected) << c.expected;
    }
    // The month row builds its expected text with FormatDateTime, so this literal pins the wording
    // itself. The next line does the same for the times.
    EXPECT_EQ(FormatDateTime("mmmm yyyy", may1), "May 2026");
    EXPECT_EQ(TPeriod(At(5, 1, 10), At(5, 1, 12)).Caption(" - ", "dd.mm.yyyy"), "10:00 - 12:00");
    // The default caption uses the short date and time and the arrow.
    auto period = MakeOwned<TPeriod>(At(5, 1, 10), At(5, 3, 12));
    // Unlike Caption, the full string keeps date and time at both ends, even where the days
    // differ.
    EXPECT_EQ(period->FullEntryString(), FormatDateTime(DefaultFormatSettings().ShortDateFormat + " " +
                                                            DefaultFormatSettings().ShortTimeFormat,
                                                        At(5, 1, 10)) +
                                             " -> " +
                                             FormatDateTime(DefaultFormatSettings().ShortDateFormat + " " +
                                                                DefaultFormatSettings().ShortTimeFormat,
                                                            At(5, 3, 12)));
}

// Two periods that merely touch do not overlap: 1..3 against 3..5 is false, since the end is not
// part of the period. A period of no length is the exception: 3..3 and 1..1 both overlap 1..3, at
// its end as well as at its start.
TEST(Period, OverlapsAndSmallOperations) {
    struct Case {
        double a1, a2, b1, b2;
        bool overlaps;
    } cases[] = {
        {1, 3, 3, 5, false}, {1, 3, 2, 5, true}, {1, 3, 3, 3, true}, {1, 3, 1, 1, true},
        {2, 5, 1, 3, true},  {1, 5, 2, 3, true}, {2, 3, 1, 5, true}, {3, 5, 1, 3, false},
    };
    for (const Case& c : cases) {
        TPeriod a(c.a1, c.a2), b(c.b1, c.b2);
        EXPECT_EQ(a.Overlaps(&b), c.overlaps) << c.a1 << " " << c.a2 << " " << c.b1 << " " << c.b2;
    }
    TPeriod a(1, 3);
    EXPECT_FALSE(a.Overlaps(nullptr));
    TPeriod b(2, 5);
    // 1..3 and 2..5 share 2..3, so the length is 1. A null partner counts as no overlap here and
    // in Overlaps, not as an error.
    EXPECT_DOUBLE_EQ(a.OverlapLength(&b), 1);
    EXPECT_DOUBLE_EQ(a.OverlapLength(nullptr), 0);
    EXPECT_DOUBLE_EQ(a.Middle(), 2);
    // The argument counts lengths of the period, not days: 1..3 is 2 long, so a shift by 2 adds 4
    // to both ends and gives 5..7, not 3..5.
    a.Shift(2);
    const TPeriod shifted(5, 7);
    EXPECT_TRUE(a.SameAs(&shifted));
    // Extend widens the period to cover both, so 5..7 with 2..5 becomes 2..7. A shift by 0 must
    // then leave both ends where they are.
    a.Extend(&b);
    a.Shift(0);
    EXPECT_DOUBLE_EQ(a.FromMoment(), 2);
    EXPECT_DOUBLE_EQ(a.ToMoment(), 7);

    // Normalize turns a date without a time, where both ends are the same midnight, into that
    // whole day up to 23:59:59.999. At 01:00 the same empty span is a real moment and stays as it
    // is.
    TPeriod bare(At(5, 3), At(5, 3));
    bare.Normalize();
    EXPECT_DOUBLE_EQ(bare.ToMoment(), At(5, 3, 23, 59, 59, 999));
    TPeriod notMidnight(At(5, 3, 1), At(5, 3, 1));
    notMidnight.Normalize();
    EXPECT_DOUBLE_EQ(notMidnight.ToMoment(), At(5, 3, 1));
}

// Subtract shortens the period in place and can hand back one extra piece through the list. Taking
// 4..6 out of 0..10 leaves 0..4 in the period and puts 6..10 into the list. When everything is
// covered the period is not removed but shrinks to no length at its start, 0..0.
TEST(Period, SubtractTable) {
    struct Case {
        double a1, a2, b1, b2;
        double r1, r2;
        int restCount;
        double rest1, rest2;
    } cases[] = {
        {0, 10, 4, 6, 0, 4, 1, 6, 10},     // inside: a split piece after it
        {0, 10, 5, 12, 0, 5, 0, 0, 0},     // covers the end
        {0, 10, -1, 12, 0, 0, 0, 0, 0},    // covers all
        {0, 10, -1, 3, 3, 10, 0, 0, 0},    // covers the start
        {0, 10, 10, 12, 0, 10, 0, 0, 0},   // only touches
    };
    for (const Case& c : cases) {
        auto rest = MakeOwned<TPeriods>();
        TPeriod a(c.a1, c.a2), b(c.b1, c.b2);
        a.Subtract(&b, rest.get());
        EXPECT_DOUBLE_EQ(a.FromMoment(), c.r1) << c.b1 << ".." << c.b2;
        EXPECT_DOUBLE_EQ(a.ToMoment(), c.r2) << c.b1 << ".." << c.b2;
        // The count must stop the test when it is wrong, because the lines below read the first
        // item.
        ASSERT_EQ(rest->Count(), c.restCount);
        if (c.restCount == 1) {
            EXPECT_DOUBLE_EQ(rest->Items(0)->FromMoment(), c.rest1);
            EXPECT_DOUBLE_EQ(rest->Items(0)->ToMoment(), c.rest2);
            // The mark tells a piece made by cutting from a period that was there before.
            EXPECT_TRUE(rest->Items(0)->Split());
        }
    }
}

// Sorts the caller's list in place by time before reading it, so the tests can compare whole lists
// whatever order an operation leaves. The new order stays in the list afterwards.
std::vector<std::pair<double, double>> Spans(TPeriods* list) {
    list->TimeSort();
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i < list->Count(); ++i) spans.emplace_back(list->Items(i)->FromMoment(), list->Items(i)->ToMoment());
    return spans;
}

using SpanList = std::vector<std::pair<double, double>>;

TEST(Periods, SplitMergeSubtractTable) {
    struct Case {
        const char* operation;
        SpanList input, expected;
    } cases[] = {
        {"split", {{0, 10}, {4, 6}}, {{0, 4}, {4, 6}, {6, 10}}},
        {"split", {{0, 10}, {0, 10}}, {{0, 10}}},
        {"split", {{0, 5}, {3, 8}, {7, 9}}, {{0, 3}, {3, 7}, {7, 9}}},
        {"split", {{0, 10}, {3, 3}}, {{0, 3}, {3, 10}}},
        {"merge", {{0, 5}, {3, 8}, {9, 10}, {7, 9}}, {{0, 9}, {9, 10}}},
        {"merge", {{0, 5}, {6, 8}, {4, 7}}, {{0, 8}}},
        {"join", {{0, 2}, {2, 4}, {5, 6}}, {{0, 4}, {5, 6}}},
        {"subtract", {{0, 10}, {20, 30}}, {{0, 4}, {6, 10}, {20, 25}}},
    };
    for (const Case& c : cases) {
        auto list = MakeOwned<TPeriods>();
        for (auto [from, to] : c.input) list->AddPeriod(from, to);
        // As a std::string the name is compared by its text; comparing the const char pointers
        // would compare addresses.
        const std::string op = c.operation;
        if (op == "split") list->SplitOverlapping();
        if (op == "merge") list->MergeOverlapping();
        if (op == "join") list->JoinAdjacent();
        if (op == "subtract") {
            auto other = MakeOwned<TPeriods>();
            // Taking 4..6 from 0..10 leaves two pieces, and 25..40 cuts the tail of 20..30, which
            // gives 0..4, 6..10 and 20..25.
            other->AddPeriod(4, 6);
            other->AddPeriod(25, 40);
            list->SubtractList(other.get());
        }
        EXPECT_EQ(Spans(list.get()), c.expected) << op;
        // Results that touch, such as 0..4 and 4..6, do not count as an inner overlap.
        EXPECT_FALSE(list->HasInnerOverlap()) << op;
    }
    // The piece split off is marked; the reduced original is not.
    auto list = MakeOwned<TPeriods>();
    list->AddPeriod(0, 10);
    list->AddPeriod(4, 6);
    list->SplitOverlapping();
    // Called for its sorting; the returned spans are not needed. Afterwards item 0 is 0..4 and
    // item 2 is the cut-off 6..10.
    Spans(list.get());
    EXPECT_FALSE(list->Items(0)->Split());
    EXPECT_TRUE(list->Items(2)->Split());
}

TEST(Periods, TotalsAndData) {
    auto list = MakeOwned<TPeriods>();
    // An empty list has no bounds and answers -1 for both.
    EXPECT_DOUBLE_EQ(list->Min(), -1);
    EXPECT_DOUBLE_EQ(list->Max(), -1);
    list->AddPeriod(0, 2);
    list->AddPeriod(3, 5);
    // Each period takes at most its own length, in order: 2 and 2 of the 5, so 1 is left over and
    // the answer is false. With the second period stretched to 3..7 the same amount fits as 2 and
    // 3. The second call replaces the earlier data instead of adding to it, or the total would not
    // be 5.
    EXPECT_FALSE(list->DistributeData(5));
    EXPECT_DOUBLE_EQ(static_cast<double>(list->Items(0)->Data()), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(list->Items(1)->Data()), 2);
    list->Items(1)->SetToMoment(7);
    EXPECT_TRUE(list->DistributeData(5));
    EXPECT_DOUBLE_EQ(static_cast<double>(list->Items(1)->Data()), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(list->TotalData()), 5);
    // The duration adds the lengths, 2 + 4, while the day span also counts the gap between them, 0
    // to 7.
    EXPECT_DOUBLE_EQ(list->TotalDuration(), 6);
    EXPECT_EQ(list->DaySpan(), 7);

    TPeriod probe(1, 4);
    // The probe 1..4 shares 1..2 with the first period and 3..4 with the second. AddOverlapData
    // then adds that 1 to each, giving 3 and 4, so the limit of 3.5 removes the first and keeps
    // the second.
    EXPECT_DOUBLE_EQ(list->TotalOverlap(&probe), 2);
    list->AddOverlapData(&probe);
    EXPECT_DOUBLE_EQ(static_cast<double>(list->Items(0)->Data()), 3);
    list->RemoveDataBelow(3.5);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(list->Items(0)->Data()), 4);

    auto gaps = MakeOwned<TPeriods>();
    auto days = MakeOwned<TPeriods>();
    days->AddPeriod(At(5, 1, 8), At(5, 1, 10));
    days->AddPeriod(At(5, 2, 8), At(5, 2, 10));
    // Runs over midnight, so it counts on 5 May as well as on 4 May, where it starts.
    days->AddPeriod(At(5, 4, 23), At(5, 5, 1));
    // The time of day in the argument does not matter: 15:00 lies outside 08:00 to 10:00, yet the
    // period counts for that day.
    EXPECT_EQ(days->CountOnDay(At(5, 2, 15)), 1);
    EXPECT_EQ(days->CountOnDay(At(5, 5)), 1);
    EXPECT_EQ(days->CountOnDay(At(5, 3)), 0);
    EXPECT_TRUE(days->ContainsMoment(At(5, 1, 9)));
    // The end moment is not contained, in line with touching periods not overlapping.
    EXPECT_FALSE(days->ContainsMoment(At(5, 1, 10)));
    days->Gaps(gaps.get());
    EXPECT_EQ(Spans(gaps.get()), (SpanList{{At(5, 1, 10), At(5, 2, 8)}, {At(5, 2, 10), At(5, 4, 23)}}));
    // A null target is accepted; the call has no result to check and passes by returning.
    days->Gaps(nullptr);
}

TEST(Periods, IntersectionsAndClipping) {
    auto list = MakeOwned<TPeriods>();
    list->AddPeriod(0, 10);
    list->AddPeriod(20, 30);
    auto other = MakeOwned<TPeriods>();
    other->AddPeriod(5, 25);
    // Each period is cut to what the other list covers, so the single 5..25 shortens both: 0..10
    // to 5..10 and 20..30 to 20..25.
    list->IntersectWithList(other.get());
    EXPECT_EQ(Spans(list.get()), (SpanList{{5, 10}, {20, 25}}));

    // Times of day: office hours cut on the date of the probe.
    auto hours = MakeOwned<TPeriods>();
    // The January date of the office hours plays no part; their 09:00 to 17:00 is laid over 1 May,
    // the day of the visit, which leaves 15:00 to 17:00.
    hours->AddPeriod(At(1, 1, 9), At(1, 1, 17));
    TPeriod visit(At(5, 1, 15), At(5, 1, 20));
    auto result = MakeOwned<TPeriods>();
    hours->IntersectInto(&visit, result.get());
    ASSERT_EQ(result->Count(), 1);
    // The tolerance, in days, is below a tenth of a millisecond; it absorbs the rounding of dates
    // held as floating-point numbers.
    EXPECT_NEAR(result->Items(0)->FromMoment(), At(5, 1, 15), 1e-9);
    EXPECT_NEAR(result->Items(0)->ToMoment(), At(5, 1, 17), 1e-9);
    TPeriod none;
    EXPECT_FALSE(Intersect(&visit, &visit, &none, 7));
    EXPECT_DOUBLE_EQ(none.ToMoment(), -1);
    EXPECT_TRUE(Intersect(&visit, &visit, &none, imWholeDays) == false);

    auto clip = MakeOwned<TPeriods>();
    clip->AddPeriod(0, 4);
    clip->AddPeriod(3, 12);
    clip->AddPeriod(20, 30);
    // Clipping cuts each period by itself and drops what lies outside, here 20..30. The results
    // 2..4 and 3..10 still overlap, because nothing is merged.
    TPeriod window(2, 10);
    clip->ClipToPeriod(&window);
    EXPECT_EQ(Spans(clip.get()), (SpanList{{2, 4}, {3, 10}}));

    auto toList = MakeOwned<TPeriods>();
    // The start -5 lies in no bound and moves up to 0, while the end 1 is held by 0..10 and stays.
    toList->AddPeriod(-5, 1);
    toList->AddPeriod(8, 20);
    auto bounds = MakeOwned<TPeriods>();
    bounds->AddPeriod(0, 10);
    bounds->AddPeriod(30, 40);
    toList->ClipToList(bounds.get());
    // An end that no bound holds goes to the last bound's end.
    EXPECT_EQ(Spans(toList.get()), (SpanList{{0, 1}, {8, 40}}));
}

// The usual order is by target GUID first and by start within one GUID, so the {A} period at 9
// comes before the {B} periods at 1 and 5.
TEST(Periods, SortsAndMethodProperties) {
    auto list = MakeOwned<TPeriods>();
    list->AddPeriod(5, 6)->SetTargetGUID("{B}");
    list->AddPeriod(1, 2)->SetTargetGUID("{B}");
    list->AddPeriod(9, 10)->SetTargetGUID("{A}");
    list->SortMethod()();
    // Spans sorts by time itself, so just the number of periods is compared here.
    EXPECT_EQ(Spans(list.get()).size(), 3u);
    list->Sort();
    EXPECT_DOUBLE_EQ(list->Items(0)->FromMoment(), 9);
    EXPECT_DOUBLE_EQ(list->Items(1)->FromMoment(), 1);
    list->SortDescMethod()();
    EXPECT_DOUBLE_EQ(list->Items(0)->FromMoment(), 9);
    EXPECT_DOUBLE_EQ(list->Items(2)->FromMoment(), 1);
    // The list was left in descending order, 9, 5, 1, yet the text reads 9, 1, 5, so EntryText
    // puts the entries in the usual order first. Each period runs from midnight to midnight, one
    // whole day, so its caption is the short date and neither the "-" nor the "yyyy" shows.
    EXPECT_EQ(list->EntryText("; ", "-", "yyyy"), DateToStr(9) + "; " + DateToStr(1) + "; " + DateToStr(5));
}

// The list gets its model from the owner passed at creation, and an object gets it through the
// list that made it. A list without an owner answers null.
TEST(PlanBase, ModelLinksAreCached) {
    auto model = MakeOwned<TPlanModel>();
    auto list = MakeOwned<TPlanClass>(TPeriod::StaticClass(), model.get());
    EXPECT_EQ(list->PlanModel(), model.get());
    auto* object = static_cast<TPlanObject*>(list->Add());
    EXPECT_EQ(object->PlanModel(), model.get());
    list->ClearClass();
    EXPECT_EQ(list->Count(), 0);
    auto loose = MakeOwned<TPlanClass>(TPeriod::StaticClass());
    EXPECT_EQ(loose->PlanModel(), nullptr);
}

} // namespace
} // namespace zf
