/*
 * Checks the date and clock routines in two ways: against a Free Pascal program and against rules
 * written out here. In the table tests a row pairs a Pascal statement with the line our routine
 * gives and a label, and nothing is compared until the closing ExpectSameAsPascal. The other tests
 * state the expected value themselves, where the runtime fails or gives another answer, or bracket
 * Now between two clock readings. Day 0 is 30 December 1899, and below it the fraction still
 * counts forward from midnight, so -1.25 is 29 December at 6:00; many cases exist for that rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <random>

#include "rtl/date_time.h"
#include "rtl/tests/date_reference.h"
#include "testkit/env_scope.h"

namespace zf {

namespace {

using datetest::Outcome;
using testkit::DoubleHex;
using testkit::PascalDouble;

// Booleans pass through here too and come out as 1 or 0, which is how the Pascal side prints them
// with Ord.
std::string Int(int64_t value) {
    return std::to_string(value);
}

// The local time of a clock reading as Now composes it, from the zone in force (after a tzset).
TDateTime LocalAt(const timespec& reading) {
    // localtime_r need not look at TZ itself, so a caller that has changed the zone must call
    // tzset first or this uses the old one.
    std::tm local{};
    localtime_r(&reading.tv_sec, &local);
    // tm_year counts from 1900 and tm_mon from 0. A leap second can give tm_sec 60, which is
    // folded into 59 to stay a valid field. The division drops the rest of the millisecond, so
    // 999999999 ns gives 999 and never 1000.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(reading.tv_nsec / 1000000));
}

// Reads the wall clock, whose tv_sec counts from the Unix epoch and so compares directly with a
// DateTimeToUnix result once the zone offset is removed.
timespec ClockReading() {
    timespec reading{};
    clock_gettime(CLOCK_REALTIME, &reading);
    return reading;
}

// The fields are plain ints without checks, because the cases must carry impossible values such as
// month 13 or day 0. They stay within 0 to 65535, since the Pascal routines take Word arguments.
struct Ymd {
    int Year, Month, Day;
};

} // namespace

// Takes each date through encoding and back, and adds the weekday, leap-year flag and month length
// to the same line. An invalid date raises in EncodeDate, so its line holds just the exception
// class and message.
TEST(DateTime, EncodeDateMatchesRuntime) {
    // Leap-year rules, the day of the epoch and its neighbours, the first and last representable days,
    // and every kind of invalid field.
    const std::vector<Ymd> cases = {
        {1, 1, 1},     {1, 12, 31},   {4, 2, 29},     {100, 2, 29},   {400, 2, 29},   {1582, 10, 10},
        {1600, 2, 29}, {1700, 2, 29}, {1899, 12, 29}, {1899, 12, 30}, {1899, 12, 31}, {1900, 1, 1},
        {1900, 2, 28}, {1900, 2, 29}, {1900, 3, 1},   {1970, 1, 1},   {2000, 2, 29},  {2000, 12, 31},
        {2023, 2, 29}, {2024, 2, 29}, {2024, 4, 30},  {2024, 4, 31},  {2100, 2, 29},  {9999, 12, 31},
        {10000, 1, 1}, {0, 1, 1},     {2024, 0, 1},   {2024, 13, 1},  {2024, 1, 0},   {2024, 1, 32},
        {65535, 1, 1}, {2024, 2, 30}, {1, 1, 0},
    };
    testkit::TReferenceTable table;
    for (const Ymd& c : cases) {
        const std::string args = Int(c.Year) + "," + Int(c.Month) + "," + Int(c.Day);
        table.AddLine(
            "try v := EncodeDate(" + args +
                "); DecodeDate(v, y, m, d); WriteLn(DoubleHex(v), ' ', DayOfWeek(v), ' ', y, '-', m, '-', "
                "d, ' ', Ord(IsLeapYear(" +
                Int(c.Year) + ")), ' ', DaysInAMonth(" + Int(c.Year) + ", " + Int(c.Month) +
                ")); except on E: Exception do WriteLn(Fail(E)); end;",
            Outcome([&] {
                // An exception here leaves the lambda and Outcome turns it into the line. The
                // Pascal try block spans the same calls, so both sides give up at the same point.
                const TDateTime v = EncodeDate(c.Year, c.Month, c.Day);
                int y, m, d;
                DecodeDate(v, y, m, d);
                return DoubleHex(v) + " " + Int(DayOfWeek(v)) + " " + Int(y) + "-" + Int(m) + "-" + Int(d) +
                       " " + Int(IsLeapYear(c.Year)) + " " + Int(DaysInAMonth(c.Year, c.Month));
            }),
            args);
    }
    table.ExpectSameAsPascal(std::string(datetest::PascalHelpers) + "var v: TDateTime; y, m, d: Word;");
}

// A single Pascal loop prints the whole sample instead of one statement per day. The step of 997
// is 3 more than a multiple of 7, so successive samples move three weekdays on and pass through
// all seven. The range of 3652059 days gives 3664 samples, the last one 47 days before the end.
TEST(DateTime, CalendarMatchesRuntimeThroughoutItsRange) {
    // Every 997th day from 0001-01-01 to 9999-12-31 (the step moves through weekdays, months and leap days).
    constexpr int first = -693593, last = 2958465, step = 997;
    // Both vectors must grow together, because a label is matched to its line by position.
    std::vector<std::string> labels, ours;
    for (int day = first; day <= last; day += step) {
        int y, m, d;
        DecodeDate(day, y, m, d);
        labels.push_back("day " + Int(day));
        ours.push_back(Int(y) + "-" + Int(m) + "-" + Int(d) + " " + Int(DayOfWeek(day)));
    }
    // The bounds and step are spliced in from the constants above, so both loops visit the same
    // days. The counter is a LongInt because day numbers are negative and exceed a Word.
    const std::string reference = testkit::RunPascal(testkit::PascalProgram(
        "day := " + Int(first) + "; while day <= " + Int(last) +
            " do begin DecodeDate(day, y, m, d); WriteLn(y, '-', m, '-', d, ' ', DayOfWeek(day)); Inc(day, " +
            Int(step) + "); end;",
        "var day: LongInt; y, m, d: Word;"));
    testkit::ExpectSameLines(ours, reference, labels);
}

// Needs no reference program: if the first day is right and every later one is the calendar
// successor of the one before, the whole range is right. Encoding each decoded date must then give
// the day number back.
TEST(DateTime, EveryDayRoundTrips) {
    // Starts from an imaginary 31 December of year 0, so that day -693593 can pass just as a new
    // year and must therefore decode to 1 January of year 1.
    int previousDay = 31, previousMonth = 12, previousYear = 0;
    for (int day = -693593; day <= 2958465; ++day) {
        int y, m, d;
        DecodeDate(day, y, m, d);
        // Each day follows the previous one in the calendar.
        const bool nextDay = y == previousYear && m == previousMonth && d == previousDay + 1;
        // Ties DecodeDate to DaysInAMonth: 1 March 2024 is accepted after 29 February and not
        // after the 28th. The year comparison comes first, so DaysInAMonth is not asked about year
        // 0.
        const bool nextMonth = y == previousYear && m == previousMonth + 1 && d == 1 &&
                               previousDay == DaysInAMonth(previousYear, previousMonth);
        const bool nextYear =
            y == previousYear + 1 && m == 1 && d == 1 && previousMonth == 12 && previousDay == 31;
        // An ASSERT rather than an EXPECT, since one wrong day would otherwise report failures for
        // many of the days after it.
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << day;
        TDateTime encoded = 0;
        ASSERT_TRUE(TryEncodeDate(y, m, d, encoded));
        // Exact comparison is right here, because whole day numbers of this size have no rounding
        // in a double.
        ASSERT_EQ(encoded, day);
        previousYear = y;
        previousMonth = m;
        previousDay = d;
    }
    EXPECT_EQ(previousYear, 9999);
}

// Compares plain times and full date-times. On 29 December 1899, day -1, 6:00 must give -1.25 and
// 18:00 must give -1.75. Some rows join a good date to a bad time or the reverse, so the error
// text is compared for either half.
TEST(DateTime, EncodeTimeAndDateTimeMatchRuntime) {
    struct Case {
        int Year, Month, Day, Hour, Minute, Second, MilliSecond;
    };
    // Year 0 means EncodeTime alone.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 23, 59, 59, 999},      {0, 0, 0, 12, 0, 0, 0},
        {0, 0, 0, 6, 0, 0, 1},      {0, 0, 0, 24, 0, 0, 0},          {0, 0, 0, 0, 60, 0, 0},
        {0, 0, 0, 0, 0, 60, 0},     {0, 0, 0, 0, 0, 0, 1000},        {2024, 3, 9, 14, 5, 7, 89},
        {1899, 12, 29, 6, 0, 0, 0}, {1899, 12, 29, 18, 0, 0, 0},     {1899, 12, 30, 18, 0, 0, 0},
        {1, 1, 1, 0, 0, 0, 0},      {9999, 12, 31, 23, 59, 59, 999}, {1850, 6, 1, 12, 30, 0, 0},
        {2023, 2, 29, 10, 5, 7, 3}, {2024, 2, 28, 24, 0, 0, 0},      {10000, 1, 1, 0, 0, 0, 0},
        {5, 1, 2, 3, 4, 5, 6000},
    };
    testkit::TReferenceTable table;
    for (const Case& c : cases) {
        const std::string time =
            Int(c.Hour) + "," + Int(c.Minute) + "," + Int(c.Second) + "," + Int(c.MilliSecond);
        // The same text serves as the Pascal argument list and as the label; for year 0 the date
        // fields are left out because EncodeTime takes four arguments.
        const std::string args =
            c.Year == 0 ? time : Int(c.Year) + "," + Int(c.Month) + "," + Int(c.Day) + "," + time;
        table.AddLine(
            std::string("try WriteLn(DoubleHex(") + (c.Year == 0 ? "EncodeTime(" : "EncodeDateTime(") + args +
                "))); except on E: Exception do WriteLn(Fail(E)); end;",
            Outcome([&] {
                // This choice must follow the same year 0 test as the Pascal statement above, or
                // the two sides would call different routines.
                const TDateTime v = c.Year == 0 ? EncodeTime(c.Hour, c.Minute, c.Second, c.MilliSecond)
                                                : EncodeDateTime(c.Year, c.Month, c.Day, c.Hour, c.Minute,
                                                                 c.Second, c.MilliSecond);
                return DoubleHex(v);
            }),
            args);
    }
    table.ExpectSameAsPascal(datetest::PascalHelpers);
}

// Splits each value with several routines at once. Neither side catches exceptions, so a row may
// be added only if decoding it does not raise, even outside the calendar.
TEST(DateTime, DecodeMatchesRuntime) {
    // Values around the millisecond rounding (0.9999 ms and 0.4999 ms below a second, a hair below midnight),
    // negative values (whose fraction is a positive time), both ends of the range and beyond.
    const double ms = 1.0 / MSecsPerDay;
    // This is 9 March 2024 at 14:05:07, or 50707000 ms into day 45360. The rows built on it move a
    // fraction of a millisecond either way, which decides whether the second shows as 7 or 6.
    // Likewise 86399999.6 ms is nearer to the next midnight than to 23:59:59.999.
    const double afternoon = 45360 + (14 * 3600000 + 5 * 60000 + 7000) * ms;
    const std::vector<double> cases = {
        0,
        0.25,
        0.5,
        1.0 / 3,
        afternoon,
        afternoon - 0.9999 * ms,
        afternoon - 0.5 * ms,
        afternoon - 0.4999 * ms,
        afternoon + 0.4999 * ms,
        afternoon + 0.5 * ms,
        45360 + 86399999.6 * ms,
        45360 + 86399999.4 * ms,
        45360 + 0.3 * ms,
        45360 - 0.3 * ms,
        -0.5,
        -0.25,
        -1.0,
        -1.25,
        -1.75,
        -2.5,
        -1 - 0.9999 * ms,
        -1 - 86399999.7 * ms,
        -36522.5,
        -693593.0,
        -693593.5,
        -693593.99999999,
        -693594.0,
        -693594.5,
        -1e9,
        2958465.0,
        2958465.99999999,
        2958465.999999999,
        2958466.0,
        1e7,
        0.99999999,
        -0.99999999,
    };
    testkit::TReferenceTable table;
    for (double c : cases) {
        int y, m, d, h, n, s, z, dow;
        DecodeDateTime(c, y, m, d, h, n, s, z);
        int fy, fm, fd;
        // The weekday and leap flag printed on our side come from this call, the date from
        // DecodeDateTime. In the Pascal statement DecodeDateFully runs second and overwrites y, m
        // and d, and the weekday comes from DayOfWeek, so a row matches when these routines agree
        // with each other as well.
        const bool leap = DecodeDateFully(c, fy, fm, fd, dow);
        const TTimeStamp ts = DateTimeToTimeStamp(c);
        // The label shows the bits beside the decimal text, because to_string keeps six decimals
        // and values half a millisecond apart, about 0.000000006 of a day, look the same in it.
        table.AddLine(
            "v := " + PascalDouble(c) +
                "; DecodeDateTime(v, y, m, d, h, n, s, z); leap := DecodeDateFully(v, y, m, d, dow); "
                "ts := DateTimeToTimeStamp(v); WriteLn(y, '-', m, '-', d, ' ', h, ':', n, ':', s, '.', z, "
                "' ', DayOfWeek(v), ' ', Ord(leap), ' ', ts.Date, ' ', ts.Time, ' ', DoubleHex(DateOf(v)), ' "
                "', "
                "DoubleHex(TimeOf(v)), ' ', DoubleHex(TimeStampToDateTime(ts)));",
            Int(y) + "-" + Int(m) + "-" + Int(d) + " " + Int(h) + ":" + Int(n) + ":" + Int(s) + "." + Int(z) +
                " " + Int(dow) + " " + Int(leap) + " " + Int(ts.Date) + " " + Int(ts.Time) + " " +
                DoubleHex(DateOf(c)) + " " + DoubleHex(TimeOf(c)) + " " + DoubleHex(TimeStampToDateTime(ts)),
            std::to_string(c) + " (" + DoubleHex(c) + ")");
    }
    table.ExpectSameAsPascal(
        std::string(datetest::PascalHelpers) +
        "var v: TDateTime; y, m, d, h, n, s, z, dow: Word; leap: Boolean; ts: TTimeStamp;");
}

TEST(DateTime, ComposeKeepsTheTimeOfDayPositiveBeforeTheEpoch) {
    // The date is -1 and the time 0.25; before day 0 the time is taken away from the date, giving
    // -1.25. Plain addition would give -0.75, which is 18:00 on day 0.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    // Just the whole part of the date and the size of the time count: -1.9 becomes -1, and -0.25
    // is used as 0.25.
    EXPECT_EQ(ComposeDateTime(-1.9, -0.25), -1.25);
    EXPECT_EQ(ComposeDateTime(3.9, -0.25), 3.25);
    int h, n, s, z;
    DecodeTime(-1.25, h, n, s, z);
    EXPECT_EQ(h, 6);
}

TEST(DateTime, DecodesValuesBeyondAnyDateWithoutFailing) {
    // The runtime fails with an invalid floating point operation here; the date clamps to the last day.
    for (double v : {1e12, 1e300, -1e300, std::nan(""), HUGE_VAL}) {
        int y, m, d, h, n, s, z;
        DecodeDateTime(v, y, m, d, h, n, s, z);
        // Either end of the range is accepted for the year. The hour and weekday limits below
        // catch a huge value or NaN that was turned into an integer without a range check.
        EXPECT_TRUE(y == 9999 || y == 0) << v;
        EXPECT_LT(h, 24) << v;
        EXPECT_GE(DayOfWeek(v), 1);
        EXPECT_LE(DayOfWeek(v), 7);
    }
}

// Checks the Inc routines around month ends, leap days and day 0. Before day 0 a later time is a
// smaller number: -1.25 plus 3 hours is -1.375, 9:00 on the same day. The amount -2209161600 is
// -25569 days in seconds, which takes UnixEpoch exactly to 0.
TEST(DateTime, IncrementsMatchRuntime) {
    const double hour = 1.0 / 24;
    struct Case {
        // The name is pasted into the Pascal call and also picks the branch on our side. A name
        // without a branch there ends up in IncMilliSecond, so a new routine needs both.
        const char* Routine;
        double Value;
        int64_t Amount;
    };
    // The 31st has no match in shorter months, so one month on is 29 February, and 365 days
    // earlier, in 2023, it is the 28th. The time of 14:30 must survive the move.
    const TDateTime endOfJanuary = EncodeDateTime(2024, 1, 31, 14, 30, 0, 0);
    const TDateTime leapDay = EncodeDateTime(2024, 2, 29, 8, 0, 0, 0);
    // Day -29 with a time: one month on is 1 January 1900, day 2, so the fraction has to change
    // sides.
    const TDateTime beforeEpoch = EncodeDateTime(1899, 12, 1, 10, 0, 0, 0);
    // clang-format off
    const std::vector<Case> cases = {
        {"IncMonth", endOfJanuary, 1}, {"IncMonth", endOfJanuary - 365, 1}, {"IncMonth", endOfJanuary, -2},
        {"IncMonth", endOfJanuary, 3}, {"IncMonth", endOfJanuary, 11}, {"IncMonth", endOfJanuary, 12},
        {"IncMonth", endOfJanuary, 13}, {"IncMonth", endOfJanuary, -1}, {"IncMonth", endOfJanuary, -12},
        {"IncMonth", endOfJanuary, -13}, {"IncMonth", endOfJanuary, -25}, {"IncMonth", endOfJanuary, 0},
        {"IncMonth", leapDay, 12}, {"IncMonth", leapDay, 48}, {"IncMonth", beforeEpoch, 1},
        {"IncMonth", beforeEpoch, -1}, {"IncMonth", 0.75, -1}, {"IncMonth", -1.25, 1},
        {"IncMonth", EncodeDate(9999, 11, 30), 1}, {"IncMonth", EncodeDate(1, 2, 28), -1},
        {"IncYear", leapDay, 1}, {"IncYear", leapDay, 4}, {"IncYear", leapDay, -100},
        {"IncYear", beforeEpoch, 1}, {"IncYear", endOfJanuary, -2023}, {"IncYear", EncodeDate(9999, 1, 1), 1},
        {"IncDay", 0.25, -1}, {"IncDay", -1.25, 1}, {"IncDay", -1.25, 2}, {"IncDay", 5.5, -10},
        {"IncDay", -10.5, -3}, {"IncDay", -0.75, 0}, {"IncWeek", 3.25, -1}, {"IncWeek", -7.75, 2},
        {"IncHour", 0.25, -7}, {"IncHour", 0.25, -6}, {"IncHour", 1 - 23 * hour - 1, 1},
        {"IncHour", -1 - 23 * hour, 1}, {"IncHour", -1.25, 3}, {"IncHour", -1.25, -7}, {"IncHour", -1.25, 48},
        {"IncHour", EncodeDateTime(2024, 3, 9, 20, 0, 0, 0), 10}, {"IncMinute", -1.25, 90},
        {"IncMinute", 0.0, -1}, {"IncMinute", -2.5, 1440 * 3}, {"IncSecond", 0.0, -1},
        {"IncSecond", -1.0, 86399}, {"IncSecond", -1.0, 86400}, {"IncSecond", UnixEpoch, -2209161600},
        {"IncSecond", 45000.5, 3600 * 24 * 400}, {"IncMilliSecond", -1.25, 1}, {"IncMilliSecond", 0.0, -1},
        {"IncMilliSecond", 1.0, 86400000},
        // Crossing day 0 far from it, where the runtime's 80-bit arithmetic matters.
        {"IncDay", -76771.0, 83373}, {"IncDay", 23071.0, -26187}, {"IncHour", 0.076303572625965987, -5},
        {"IncSecond", -693000.0, 86400LL * 700000}, {"IncMinute", 700000.25, -1440LL * 1400000},
    };
    // clang-format on
    testkit::TReferenceTable table;
    for (const Case& c : cases) {
        const std::string routine = c.Routine;
        table.AddLine("try WriteLn(DoubleHex(" + routine + "(" + PascalDouble(c.Value) + ", " +
                          Int(c.Amount) + "))); except on E: Exception do WriteLn(Fail(E)); end;",
                      Outcome([&] {
                          // Month, year, day and week amounts are narrowed to int, so rows for
                          // these routines must fit one. The finer units keep 64 bits, as 86400 *
                          // 700000 seconds needs.
                          TDateTime r = 0;
                          if (routine == "IncMonth")
                              r = IncMonth(c.Value, static_cast<int>(c.Amount));
                          else if (routine == "IncYear")
                              r = IncYear(c.Value, static_cast<int>(c.Amount));
                          else if (routine == "IncDay")
                              r = IncDay(c.Value, static_cast<int>(c.Amount));
                          else if (routine == "IncWeek")
                              r = IncWeek(c.Value, static_cast<int>(c.Amount));
                          else if (routine == "IncHour")
                              r = IncHour(c.Value, c.Amount);
                          else if (routine == "IncMinute")
                              r = IncMinute(c.Value, c.Amount);
                          else if (routine == "IncSecond")
                              r = IncSecond(c.Value, c.Amount);
                          else
                              r = IncMilliSecond(c.Value, c.Amount);
                          return DoubleHex(r);
                      }),
                      routine + "(" + std::to_string(c.Value) + ", " + Int(c.Amount) + ")");
    }
    table.ExpectSameAsPascal(datetest::PascalHelpers);
}

TEST(DateTime, IncMonthOutsideTheCalendarRaises) {
    // The runtime silently returns 30 December 1899 here; a wrong date would go unnoticed.
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
    EXPECT_THROW(IncMonth(EncodeDate(1, 1, 31), -1), EConvertError);
    try {
        // February 10000 falls in a leap year, so day 31 is first cut to 29 and then refused for
        // its year; the message therefore names the 29th.
        IncMonth(EncodeDate(9999, 12, 31), 2);
        // Reached when nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "10000-2-29 is not a valid date");
    }
    // Counts far beyond the calendar fail (or give far-off values) without overflowing.
    EXPECT_THROW(IncYear(45000, 2147483647), EConvertError);
    // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_THROW(IncMonth(45000, -2147483647 - 1), EConvertError);
    // The result, 15032385529 days, is beyond an int, so the weeks must be multiplied by 7 in a
    // wider type. A double holds it exactly.
    EXPECT_EQ(IncWeek(0, 2147483647), 2147483647.0 * 7);
}

TEST(DateTime, IncrementsMatchRuntimeOverManyValues) {
    // Pseudo-random values on both sides of day 0 and counts up to centuries: the last bit must agree.
    std::mt19937_64 random(20240309);
    auto pick = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto count = [&](int64_t range) { return std::uniform_int_distribution<int64_t>(-range, range)(random); };
    testkit::TReferenceTable table;
    for (int i = 0; i < 300; ++i) {
        // Draws in turn from the whole calendar and beyond, from weeks around day 0, and from two
        // days around it. With the four-way choice of counts below this makes 12 pairings, each
        // met 25 times in 300 rows.
        const double v = i % 3 == 0 ? pick(-700000, 3000000) : i % 3 == 1 ? pick(-40, 40) : pick(-2, 2);
        const int64_t n = i % 4 == 0 ? count(100) : i % 4 == 1 ? count(10000000) : count(100000000000);
        // IncDay takes an int, so the count is cut to under 100000 days, about 273 years. The
        // remainder keeps its sign: -1234567 gives -34567.
        const int days = static_cast<int>(n % 100000);
        const std::string value = PascalDouble(v), amount = Int(n);
        table.AddLine("WriteLn(DoubleHex(IncHour(" + value + ", " + amount + ")), ' ', DoubleHex(IncMinute(" +
                          value + ", " + amount + ")), ' ', DoubleHex(IncSecond(" + value + ", " + amount +
                          ")), ' ', DoubleHex(IncMilliSecond(" + value + ", " + amount +
                          ")), ' ', DoubleHex(IncDay(" + value + ", " + Int(days) + ")));",
                      DoubleHex(IncHour(v, n)) + " " + DoubleHex(IncMinute(v, n)) + " " +
                          DoubleHex(IncSecond(v, n)) + " " + DoubleHex(IncMilliSecond(v, n)) + " " +
                          DoubleHex(IncDay(v, days)),
                      DoubleHex(v) + " " + Int(n));
    }
    table.ExpectSameAsPascal(datetest::PascalHelpers);
}

TEST(DateTime, IncrementsLandingOnMidnightKeepTheDay) {
    // The runtime moves these a whole day (its correction for the sign of negative values loses its epsilon
    // to rounding far from day 0).
    EXPECT_EQ(IncDay(EncodeDate(2000, 1, 1), -50000), EncodeDate(2000, 1, 1) - 50000);
    EXPECT_EQ(IncDay(-20000.0, 30000), 10000.0);
    EXPECT_EQ(IncHour(EncodeDate(1800, 1, 1), 24 * 73000), EncodeDate(1800, 1, 1) + 73000);
    // 3153600000 seconds are 36500 days, which is 24 days short of the century from 1870 to 1970;
    // hence 25 January.
    EXPECT_EQ(UnixToDateTime(-3153600000), EncodeDate(1870, 1, 25));
    EXPECT_EQ(UnixToDateTime(-62135596800), EncodeDate(1, 1, 1));
}

TEST(DateTime, UnixTimeMatchesRuntime) {
    // The large negative values surround day 0: -2209161600 is its midnight, the next ones lie a
    // second, an hour and a full day before it. 253402300799 is the last second of year 9999, and
    // 951782400 is 29 February 2000.
    const std::vector<int64_t> seconds = {
        0,           1,           -1,          86399,       86400,        -86400,       1700000000,
        -2209161600, -2209161601, -2209165200, -2209248000, 253402300799, -62135510399, 951782400};
    // DateTimeToUnix only from 1899-12-30 on: before it the runtime is off by up to a day (see the next
    // test).
    const std::vector<double> values = {UnixEpoch,
                                        UnixEpoch + 0.5,
                                        EncodeDateTime(2024, 3, 9, 14, 5, 7, 999),
                                        EncodeDateTime(2024, 3, 9, 14, 5, 7, 500),
                                        EncodeDateTime(1950, 6, 1, 0, 0, 1, 0),
                                        EncodeDateTime(9999, 12, 31, 23, 59, 59, 999),
                                        0.0,
                                        0.75,
                                        45360.99999999};
    testkit::TReferenceTable table;
    for (int64_t s : seconds) {
        table.AddLine("WriteLn(DoubleHex(UnixToDateTime(" + Int(s) + ")));", DoubleHex(UnixToDateTime(s)),
                      "UnixToDateTime " + Int(s));
    }
    for (double v : values) {
        table.AddLine("WriteLn(DateTimeToUnix(" + PascalDouble(v) + "));", Int(DateTimeToUnix(v)),
                      "DateTimeToUnix " + DoubleHex(v));
    }
    table.ExpectSameAsPascal(datetest::PascalHelpers);
}

TEST(DateTime, UnixTimeBeforeTheEpochRoundTrips) {
    for (int64_t s : {int64_t{-2209161601}, int64_t{-2209165200}, int64_t{-2209248000}, int64_t{-2209206600},
                      int64_t{-62135510400}, int64_t{-62135596800}, int64_t{-5000000000}})
        EXPECT_EQ(DateTimeToUnix(UnixToDateTime(s)), s) << s;
    // 6:00 on 29 December is 18 hours before day 0. Multiplying -1.25 by 24 would wrongly give 30
    // hours.
    EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0)), -2209161600 - 18 * 3600);
    EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1, 1, 1, 0, 0, 0, 0)), -62135596800);
    // Noon on the day before 1 January of year 1 has no calendar date, so the conversion must
    // raise.
    EXPECT_THROW(DateTimeToUnix(-693594.5), EConvertError);
}

TEST(DateTime, ClockReadingsAgree) {
    // Read until no midnight falls between the readings.
    TDateTime now = 0, date = 0, time = 0, again = 0;
    // The two Date calls must enclose Now and Time: if they agree, all four readings belong to one
    // day. After three tries the check below reports the mismatch.
    for (int attempt = 0; attempt < 3; ++attempt) {
        date = Date();
        now = Now();
        time = Time();
        again = Date();
        if (date == again) break;
    }
    EXPECT_EQ(date, again);
    EXPECT_EQ(DateOf(now), date);
    EXPECT_EQ(DateOf(date), date);
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
    // Now was read before Time, so its time of day cannot be later. The allowance of 1e-9 day,
    // about 0.09 ms, covers the rounding.
    EXPECT_LE(TimeOf(now), time + 1e-9); // Now composes date and time; TimeOf splits them again

    // Now is local time: shifting it by the zone's offset gives the system's Unix time.
    const time_t unixNow = std::time(nullptr);
    std::tm local{};
    localtime_r(&unixNow, &local);
    // DateTimeToUnix treats its argument as UTC, so a local time comes out too large by the
    // offset; tm_gmtoff is that offset in seconds east of UTC.
    const int64_t derived = DateTimeToUnix(Now()) - local.tm_gmtoff;
    EXPECT_LE(std::llabs(derived - static_cast<int64_t>(unixNow)), 60);
}

// UTC0 and JST-9 come twice, so a zone remembered from an earlier turn shows up. Neighbouring
// zones differ by at least 210 minutes, far more than the time between two clock readings.
TEST(DateTime, NowFollowsTheZoneAsSetWhileRunning) {
    // The zone changes within one second, with no tzset of the caller's: each reading is in the zone set
    // last, in offset order and back again.
    const struct {
        // A TZ string counts hours west of UTC as positive, the opposite of OffsetMinutes: JST-9
        // is 540 minutes east and 3:30 is 210 minutes west.
        const char* Zone;
        int OffsetMinutes;
    } zones[] = {{"UTC0", 0}, {"JST-9", 540}, {"<-0330>3:30", -210}, {"UTC0", 0}, {"JST-9", 540}};
    for (const auto& z : zones) {
        testkit::TEnvScope zone("TZ", z.Zone);
        const timespec before = ClockReading();
        const int64_t shifted = DateTimeToUnix(Now()) - z.OffsetMinutes * 60;
        const timespec after = ClockReading();
        EXPECT_GE(shifted, before.tv_sec) << z.Zone;
        EXPECT_LE(shifted, after.tv_sec) << z.Zone;
    }
}

TEST(DateTime, NowIsTheLocalTimeOfTheClockToTheMilliSecond) {
    testkit::TEnvScope zone("TZ", "<+0545>-5:45");
    // Needed for LocalAt, whose localtime_r may otherwise keep the former zone.
    tzset();
    // Readings within one second and across the next one, each between the local times of the clock
    // readings around it.
    const time_t start = ClockReading().tv_sec;
    int readings = 0;
    // Runs until a reading begins in a later second than the start, so it lasts about a second at
    // most. The exit test comes last, so that reading is checked too.
    for (;;) {
        const timespec before = ClockReading();
        const TDateTime now = Now();
        const timespec after = ClockReading();
        // No tolerance is needed, because both sides drop the part below a millisecond. If Now
        // rounded instead, 123.6 ms would become 124 and could pass the later reading, which gives
        // 123.
        ASSERT_LE(LocalAt(before), now);
        ASSERT_GE(LocalAt(after), now);
        ++readings;
        if (before.tv_sec > start) break;
    }
    // Makes sure the loop did more than catch one or two readings at the change of second.
    EXPECT_GT(readings, 2);
}

} // namespace zf
