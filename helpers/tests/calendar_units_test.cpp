/*
 * Checks ISO week numbers, the first and last moments of calendar ranges, the reading of compact
 * dates and the language code taken from the locale. Expected values come from three sources:
 * tables worked out by hand, the system's date command and the Pascal runtime's DateUtils. A
 * TDateTime counts days from 1899-12-30 with the time of day as its fraction, and for earlier days
 * the value is negative while the fraction still counts forward from midnight. Many cases
 * therefore sit around that day, besides leap days and the turns of years.
 */
#include "helpers/calendar_units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/tests/date_test_helpers.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "testkit/env_scope.h"
#include "testkit/reference_table.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using datetest::At;
using datetest::Text;

// Every day from 1899 to 2041 and a few far years, each checked against the system's `date +%V`.
TEST(CalendarWeekNumber, AgreesWithTheSystemDateCommandOnEveryDay) {
    std::vector<TDateTime> days;
    // These values are whole days at midnight, so stepping by 1 is right on both sides of day
    // zero.
    for (TDateTime day = EncodeDate(1899, 12, 1); day <= EncodeDate(2041, 1, 31); day += 1)
        days.push_back(day);
    // Each range runs ten days into the next year, so the weeks shared by two years are covered.
    for (int year : {1, 2, 400, 1582, 1600, 1752, 9998})
        for (TDateTime day = EncodeDate(year, 1, 1); day <= EncodeDate(year + 1, 1, 10); day += 1)
            days.push_back(day);
    // Year 9999 has its own loop because the one above would ask for a date in year 10000.
    for (TDateTime day = EncodeDate(9999, 1, 1); day <= EncodeDate(9999, 12, 31); day += 1)
        days.push_back(day);

    testkit::TempDir dir;
    std::string list;
    for (TDateTime day : days)
        list += FormatDateTime("yyyy-mm-dd", day) + "\n";
    testkit::WriteFileBytes(dir.File("days.txt"), list);
    // One process for all days: `date -f` reads one date per line.
    const std::string command =
        "TZ=UTC date -f '" + dir.File("days.txt") + "' +%V > '" + dir.File("weeks.txt") + "'";
    // A failing command ends the test here, before its output is read. UTC is set because some
    // local time zones skip midnight on the day their clocks change.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream weeks(testkit::ReadFileBytes(dir.File("weeks.txt")));

    std::string expected;
    int mismatches = 0;
    for (TDateTime day : days) {
        // The output has one line per day in the order of the list, so a missing line ends the
        // test instead of shifting the rest.
        ASSERT_TRUE(std::getline(weeks, expected));
        // The time is joined by ComposeDateTime and not added, because plain addition goes wrong
        // for negative days: -1 + 0.75 is -0.25, which means 06:00 on the following day.
        const int ours = WeekNumberOfDate(ComposeDateTime(day, 0.75)); // 18:00 of that day
        // The count goes up only for a real mismatch, and only the first ten are printed; the
        // check after the loop still sees the total.
        if (ours != std::stoi(expected) && ++mismatches <= 10)
            ADD_FAILURE() << FormatDateTime("yyyy-mm-dd", day) << ": ours " << ours << ", date " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CalendarWeekNumber, YearBoundaries) {
    // An ISO week belongs to the year that holds its Thursday. 2021-01-01 is a Friday whose
    // Thursday was 2020-12-31, so it is in week 53; Monday 2019-12-30 has its Thursday in 2020 and
    // is in week 1.
    struct Case {
        TDateTime date;
        int week;
    };
    const Case cases[] = {
        {EncodeDate(2021, 1, 1), 53},   {EncodeDate(2020, 12, 31), 53}, {EncodeDate(2019, 12, 30), 1},
        {EncodeDate(2015, 12, 31), 53}, {EncodeDate(2018, 12, 31), 1},  {EncodeDate(2016, 1, 3), 53},
        {EncodeDate(2016, 1, 4), 1},    {EncodeDate(2027, 1, 1), 53},   {EncodeDate(2010, 1, 3), 53},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekNumberOfDate(c.date), c.week) << Text(c.date);
}

TEST(CalendarWeekNumber, DateOfWeekNumberIsTheMondayOfThatWeek) {
    EXPECT_EQ(DateOfWeekNumber(2021, 1), EncodeDate(2021, 1, 4));
    // Week 1 can begin in the year before the one asked for.
    EXPECT_EQ(DateOfWeekNumber(2020, 1), EncodeDate(2019, 12, 30));
    EXPECT_EQ(DateOfWeekNumber(2015, 53), EncodeDate(2015, 12, 28));
    EXPECT_EQ(DateOfWeekNumber(2016, 1), EncodeDate(2016, 1, 4));
    EXPECT_EQ(DateOfWeekNumber(2021, 52), EncodeDate(2021, 12, 27));
    // The way back: every ISO week of many years.
    for (int year = 1990; year <= 2040; ++year)
        for (int week = 1; week <= WeekNumberOfDate(EncodeDate(year, 12, 28)); ++week) {
            // The loop's upper bound rests on 28 December, which lies in the last ISO week of its
            // year, so its number is 52 or 53.
            const TDateTime monday = DateOfWeekNumber(year, week);
            // DayOfWeek counts from Sunday as 1, so Monday is 2.
            ASSERT_EQ(DayOfWeek(monday), 2) << year << " W" << week;
            ASSERT_EQ(WeekNumberOfDate(monday), week) << year << " W" << week;
            // Six days on is the Sunday, the last day that must still have the same number.
            ASSERT_EQ(WeekNumberOfDate(monday + 6), week) << year << " W" << week;
        }
}

TEST(CalendarRanges, WeeksRunFromMondayToSunday) {
    const TDateTime monday3pm = At(2013, 6, 17, 15);
    EXPECT_EQ(Text(BeginOfWeek(monday3pm)), "2013-06-17 00:00:00.000");
    EXPECT_EQ(Text(EndOfWeek(monday3pm)), "2013-06-23 23:59:59.999");
    // A Sunday closes the week that began six days earlier; it does not open a new one.
    const TDateTime sunday = At(2013, 6, 23, 10);
    EXPECT_EQ(Text(BeginOfWeek(sunday)), "2013-06-17 00:00:00.000");
    EXPECT_EQ(Text(EndOfWeek(sunday)), "2013-06-23 23:59:59.999");
    // Across a leap day and across the turn of a year.
    EXPECT_EQ(Text(BeginOfWeek(At(2024, 3, 2, 8))), "2024-02-26 00:00:00.000");
    EXPECT_EQ(Text(EndOfWeek(At(2024, 2, 27))), "2024-03-03 23:59:59.999");
    EXPECT_EQ(Text(BeginOfWeek(At(2021, 1, 2))), "2020-12-28 00:00:00.000");
    EXPECT_EQ(Text(EndOfWeek(At(2020, 12, 29))), "2021-01-03 23:59:59.999");
    // Before 1899-12-30, where the time of day counts from the start of the day despite the negative value.
    EXPECT_EQ(Text(BeginOfWeek(At(1899, 12, 31, 6))), "1899-12-25 00:00:00.000");
    // This moment is stored as -4.25: four days before day zero, then a quarter of a day forward.
    // Its week crosses day zero and ends on day 1.
    EXPECT_EQ(Text(EndOfWeek(At(1899, 12, 26, 6))), "1899-12-31 23:59:59.999");
    EXPECT_EQ(Text(BeginOfWeek(At(1899, 12, 29, 6))), "1899-12-25 00:00:00.000");
}

TEST(CalendarRanges, MonthsYearsDecadesCenturies) {
    struct Case {
        // The routines share one signature, so a single table can call them all. The name is
        // stored beside the pointer for the failure message.
        TDateTime (*routine)(TDateTime);
        const char* name;
        TDateTime date;
        const char* expected;
    };
    // The end of a range is its last millisecond and not the start of the next range. Decades and
    // centuries begin with the years ending in 0 and 00, so 2013 lies in 2000 to 2099. Of the
    // February cases, 1900 has 28 days and 2000 has 29, because a century year is a leap year only
    // if 400 divides it.
    const Case cases[] = {
        {BeginOfMinute, "BeginOfMinute", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 10:20:00.000"},
        {EndOfMinute, "EndOfMinute", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 10:20:59.999"},
        {BeginOfHour, "BeginOfHour", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 10:00:00.000"},
        {EndOfHour, "EndOfHour", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 10:59:59.999"},
        {BeginOfDay, "BeginOfDay", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 00:00:00.000"},
        {EndOfDay, "EndOfDay", At(2013, 6, 20, 10, 20, 30, 45), "2013-06-20 23:59:59.999"},
        {BeginOfMonth, "BeginOfMonth", At(2024, 2, 29, 12), "2024-02-01 00:00:00.000"},
        {EndOfMonth, "EndOfMonth", At(2024, 2, 1), "2024-02-29 23:59:59.999"},
        {EndOfMonth, "EndOfMonth", At(2023, 2, 10), "2023-02-28 23:59:59.999"},
        {EndOfMonth, "EndOfMonth", At(2000, 2, 10), "2000-02-29 23:59:59.999"},
        {EndOfMonth, "EndOfMonth", At(1900, 2, 10), "1900-02-28 23:59:59.999"},
        {EndOfMonth, "EndOfMonth", At(2013, 12, 31, 23, 59, 59, 999), "2013-12-31 23:59:59.999"},
        {BeginOfYear, "BeginOfYear", At(2024, 12, 31, 23), "2024-01-01 00:00:00.000"},
        {EndOfYear, "EndOfYear", At(2024, 2, 29), "2024-12-31 23:59:59.999"},
        {BeginOfDecade, "BeginOfDecade", At(2013, 6, 20), "2010-01-01 00:00:00.000"},
        {EndOfDecade, "EndOfDecade", At(2013, 6, 20), "2019-12-31 23:59:59.999"},
        {EndOfDecade, "EndOfDecade", At(2020, 1, 1), "2029-12-31 23:59:59.999"},
        {BeginOfCentury, "BeginOfCentury", At(2013, 6, 20), "2000-01-01 00:00:00.000"},
        {EndOfCentury, "EndOfCentury", At(2013, 6, 20), "2099-12-31 23:59:59.999"},
        {BeginOfCentury, "BeginOfCentury", At(1899, 12, 29, 6), "1800-01-01 00:00:00.000"},
        {EndOfYear, "EndOfYear", At(1899, 12, 29, 6), "1899-12-31 23:59:59.999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.routine(c.date)), c.expected) << c.name << " " << Text(c.date);
}

TEST(CalendarRanges, OutsideYearsOneToNineThousandNineHundredNinetyNineRaise) {
    // The decade of year 5 and the century of year 99 would both begin in year 0, which has no
    // date value, so an exception is raised. Year 10 below is in the first decade that works.
    EXPECT_THROW(BeginOfDecade(At(5, 3, 1)), EConvertError);
    EXPECT_THROW(BeginOfCentury(At(99, 3, 1)), EConvertError);
    EXPECT_EQ(Text(EndOfDecade(At(9990, 3, 1))), "9999-12-31 23:59:59.999");
    EXPECT_EQ(Text(BeginOfDecade(At(10, 3, 1))), "0010-01-01 00:00:00.000");
}

TEST(CalendarRanges, MonthLengthsAndQuarters) {
    EXPECT_EQ(LastDayOfMonth(At(2000, 2, 3)), 29);
    EXPECT_EQ(LastDayOfMonth(At(1900, 2, 3)), 28);
    EXPECT_EQ(LastDayOfMonth(At(2024, 2, 3)), 29);
    EXPECT_EQ(LastDayOfMonth(At(2023, 2, 3)), 28);
    EXPECT_EQ(LastDayOfMonth(At(2023, 4, 30)), 30);
    EXPECT_EQ(LastDayOfMonth(At(2023, 12, 1)), 31);
    const int quarters[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(QuarterNumberOfDate(At(2013, month, 15)), quarters[month - 1]);
    EXPECT_EQ(FirstDayOfWeek(), 1);
}

// Our ranges against the runtime's DateUtils for dates around leap days, year ends and before 1899-12-30.
TEST(CalendarRanges, SameAsTheRuntimesDateUtils) {
    const TDateTime dates[] = {
        At(2024, 2, 28, 13, 5, 7, 9),
        At(2024, 2, 29, 23, 59, 59, 999),
        At(2024, 3, 1),
        At(2023, 2, 28, 12),
        At(2000, 2, 29, 6),
        At(1900, 2, 28, 18),
        At(1900, 3, 1),
        At(2020, 12, 31, 22),
        At(2021, 1, 1, 1),
        At(1899, 12, 29, 6),
        At(1899, 12, 31, 18),
        At(1896, 2, 29, 9),
        At(9999, 12, 31, 12),
        At(1, 1, 1, 12),
    };
    const char* const pascalRoutines[] = {"StartOfTheDay",  "EndOfTheDay",     "StartOfTheWeek",
                                          "EndOfTheWeek",   "StartOfTheMonth", "EndOfTheMonth",
                                          "StartOfTheYear", "EndOfTheYear"};
    // The two arrays run in parallel: entry i here is compared with entry i of the Pascal names,
    // so a new routine has to be added to both at the same place.
    TDateTime (*const ourRoutines[])(TDateTime) = {BeginOfDay,   EndOfDay,   BeginOfWeek, EndOfWeek,
                                                   BeginOfMonth, EndOfMonth, BeginOfYear, EndOfYear};
    testkit::TReferenceTable table;
    for (TDateTime date : dates) {
        const std::string arg = testkit::PascalDouble(date);
        for (size_t i = 0; i < std::size(ourRoutines); ++i) {
            // 9999-12-27 is a Monday, so the week from there on ends in year 10000, which cannot
            // be expressed.
            if (date >= At(9999, 12, 27) && (ourRoutines[i] == EndOfWeek)) continue; // past year 9999
            // The runtime steps whole days on the raw double, which before 1899-12-30 lands on the wrong day
            // (EndOfTheWeek of Friday 1899-12-29 06:00 gives Saturday the 30th); see
            // WeeksRunFromMondayToSunday.
            if (date < 0 && ourRoutines[i] == EndOfWeek) continue;
            table.Add("FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', " + std::string(pascalRoutines[i]) + "(" +
                          arg + "))",
                      Text(ourRoutines[i](date)));
        }
        // These two rows are outside the inner loop, so they also cover the dates for which
        // EndOfWeek is passed over.
        table.Add("IntToStr(WeekOfTheYear(" + arg + "))", std::to_string(WeekNumberOfDate(date)));
        table.Add("IntToStr(DaysInMonth(" + arg + "))", std::to_string(LastDayOfMonth(date)));
    }
    table.ExpectSameAsPascal();
}

TEST(CalendarStrAsDate, CompactDates) {
    // Eight digits are a full date and six stand for the first of the month. The right length with
    // an impossible month, day or year gives 0, while the short texts below give -1.
    EXPECT_EQ(StrAsDate("20130620"), EncodeDate(2013, 6, 20));
    EXPECT_EQ(StrAsDate("201306"), EncodeDate(2013, 6, 1));
    EXPECT_EQ(StrAsDate("20131320"), 0);
    EXPECT_EQ(StrAsDate("20130231"), 0);
    EXPECT_EQ(StrAsDate("20130600"), 0);
    EXPECT_EQ(StrAsDate("00000620"), 0);
    EXPECT_EQ(StrAsDate("2013"), -1);
    EXPECT_EQ(StrAsDate(""), -1);
    EXPECT_EQ(StrAsDate("20240229"), EncodeDate(2024, 2, 29));
    // A letter among eight characters raises an exception and does not count as an impossible
    // date.
    EXPECT_THROW(StrAsDate("2013ab20"), EConvertError);
    EXPECT_THROW(StrAsDate("abcd0620"), EConvertError);
}

// Starts with none of the locale variables set and puts them back afterwards.
class CalendarLocale : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so these members unset the variables
    // before the body runs and end their scope after it.
    testkit::TEnvScope FAll{"LC_ALL", std::nullopt};
    testkit::TEnvScope FMessages{"LC_MESSAGES", std::nullopt};
    testkit::TEnvScope FLang{"LANG", std::nullopt};
};

TEST_F(CalendarLocale, LanguageCodeOfTheUsersLocale) {
    struct Case {
        const char* lang;
        const char* code;
    };
    // Only the part before the underscore, dot or at sign matters. Both Norwegian forms become
    // "no", and "id" and "yi" become the older codes "in" and "ji", while "he" stays. "C",
    // "POSIX", an empty text and a language without an entry of its own, here "ka", give "en".
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"}, {"fr_CA.UTF-8", "fr"},
        {"nb_NO.UTF-8", "no"}, {"nn_NO", "no"}, {"id_ID.UTF-8", "in"},
        {"he_IL", "he"},       {"yi_US", "ji"}, {"pt_BR", "pt"},
        {"sr_RS@latin", "sr"}, {"C", "en"},     {"POSIX", "en"},
        {"C.UTF-8", "en"},     {"", "en"},      {"ka_GE.UTF-8", "en"},
        {"en_GB", "en"},
    };
    for (const Case& c : cases) {
        // Set directly, since the fixture's FLang already looks after the value from before the
        // test.
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(WindowsCountryISO(), c.code) << c.lang;
    }
    // An unset variable is a different case from the empty one in the table, with the same answer.
    unsetenv("LANG");
    EXPECT_EQ(WindowsCountryISO(), "en");
    // LC_ALL before LC_MESSAGES before LANG.
    setenv("LANG", "it_IT", 1);
    setenv("LC_MESSAGES", "sv_SE", 1);
    // LANG still says Italian here, so "sv" shows that LC_MESSAGES outranks it.
    EXPECT_EQ(WindowsCountryISO(), "sv");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(WindowsCountryISO(), "ja");
}

} // namespace
} // namespace zf
