// DateUtils: parts of dates, date arithmetic, spans, recoding and comparisons, as the Free Pascal unit
// computes them (its rounding and its error texts included).
#include <cmath>

#include "platform/script/runtime_library_kit.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

namespace zf {

using namespace rtlib;

namespace {

constexpr double kOneMilliSecond = 1.0 / 86400000.0;
constexpr double kHalfMilliSecond = kOneMilliSecond / 2;
constexpr int kLeaveField = 65535; // RecodeLeaveFieldAsIs

// Used for the fields and counts that the date routines take as int; counts that may be larger are
// read with I64 instead.
int W(VM& vm, int i) {
    return static_cast<int>(I64(vm, i));
}

// N is the minute, as M is the month. The order of the fields is also the order of the
// seven-element arrays used for encoding and recoding.
struct TParts {
    int Y, M, D, H, N, S, MS;
};

TParts Parts(TDateTime v) {
    TParts p{};
    DecodeTime(v, p.H, p.N, p.S, p.MS);
    if (p.H == 24) {
        p.H = 0;
        DecodeDate(std::round(v), p.Y, p.M, p.D);
    } else {
        DecodeDate(v, p.Y, p.M, p.D);
    }
    return p;
}

// DayOfWeek counts from Sunday as 1, while the routines here count from Monday as 1. Sunday gives
// 1 - 1 = 0 and becomes 7; Monday gives 2 - 1 = 1.
int DayOfTheWeekOf(TDateTime v) {
    int d = DayOfWeek(v) - 1;
    return d == 0 ? 7 : d;
}

TDateTime StartOfAYear(int y) {
    return EncodeDate(y, 1, 1);
}

// The first of January is day 1, whatever the time: at noon the difference is 0.5, plus 1 is 1.5,
// cut to 1.
int DayOfTheYearOf(TDateTime v) {
    return static_cast<int>(std::trunc(v - StartOfAYear(Parts(v).Y) + 1));
}

// The signed distance in days, with half a day taken off when the two dates lie on either side of
// day zero: 1.0 against -1.0 gives 1.5, not 2. The between and span routines built on this carry
// the same shift. The argument order matters near zero, because the two conditions do not mirror
// each other.
double Diff(TDateTime now, TDateTime then) {
    double r = now - then;
    if (now > 0 && then < 0) r -= 0.5;
    else if (now < -1.0 && then > -1.0) r += 0.5;
    return r;
}

// Whole units between two dates, in either order. The added half millisecond makes up for
// fractions that are not exact: an hour stored slightly below 1/24 of a day still counts as 1
// hour, not 0.
int64_t Between(TDateTime now, TDateTime then, double unitsPerDay) {
    return static_cast<int64_t>(std::trunc((std::fabs(Diff(now, then)) + kHalfMilliSecond) * unitsPerDay));
}

// Calendar distance as full years, then full months, then days, ignoring the time of day. The
// dates are first put in order, so 1 is the earlier and 2 the later.
void PeriodBetween(TDateTime now, TDateTime then, int& years, int& months, int& days) {
    int y1, m1, d1, y2, m2, d2;
    if (then > now) {
        DecodeDate(now, y1, m1, d1);
        DecodeDate(then, y2, m2, d2);
    } else {
        DecodeDate(then, y1, m1, d1);
        DecodeDate(now, y2, m2, d2);
    }
    years = y2 - y1;
    // This must run before m2 is raised by 12 below, as it needs the real month to tell whether
    // the anniversary has been reached.
    if (m1 > m2 || (m1 == m2 && d1 > d2)) --years;
    if (m1 > m2) m2 += 12;
    months = m2 - m1;
    // When the day of the month has not been reached, a month is given back and its days are
    // counted from the earlier date's month. From 15 November 2022 to 10 February 2023, months
    // goes from 3 to 2 and days is 30 - 15 + 10 = 25. With months at 0 it becomes 11, the year
    // having been taken off already.
    if (d2 >= d1) {
        days = d2 - d1;
    } else {
        months = months == 0 ? 11 : months - 1;
        days = DaysInAMonth(y1, m1) - d1 + d2;
    }
}

// A year has 53 weeks when it starts on a Thursday, or on a Wednesday in a leap year: 2015 and
// 2020 are examples. Week 53 is refused for other years.
bool IsValidDateWeek(int y, int week, int dow) {
    int weeks = 52;
    int startDow = DayOfTheWeekOf(StartOfAYear(y));
    if (startDow == 4 || (startDow == 3 && IsLeapYear(y))) ++weeks;
    return y >= 1 && y <= 9999 && dow >= 1 && dow <= 7 && week >= 1 && week <= weeks;
}

// The same 53-week rule as in IsValidDateWeek; the two must agree, or a week counted here could be
// refused there.
int WeeksInAYear(int y) {
    int dow = DayOfTheWeekOf(StartOfAYear(y));
    return dow == 4 || (dow == 3 && IsLeapYear(y)) ? 53 : 52;
}

// Finds the week in the ISO manner: weeks start on Monday and belong to the year that holds their
// Thursday. The year returned can therefore differ from the calendar year of the date.
void DecodeDateWeek(TDateTime v, int& year, int& week, int& dow) {
    year = Parts(v).Y;
    dow = DayOfTheWeekOf(v);
    TDateTime ys = StartOfAYear(year);
    int doy = static_cast<int>(std::trunc(v - ys)) + 1;
    int ysDow = DayOfTheWeekOf(ys);
    // Shifts the day number so that week 1 starts at 1. If 1 January falls on Monday to Thursday,
    // its week is week 1 and the missing days before it are added; otherwise the days up to the
    // first Monday are taken off. For 8 January 2020, in a year starting on Wednesday, 8 + 2 = 10,
    // which rounds up to week 2.
    if (ysDow < 5) doy += ysDow - 1;
    else doy -= 8 - ysDow;
    if (doy <= 0) {
        int d;
        // The date lies before week 1, so it has the week of the last day of the previous year: 1
        // January 2021 gets 1 - 3 = -2 and becomes week 53 of 2020. The weekday goes into a spare
        // variable because dow already holds the right one.
        DecodeDateWeek(ys - 1, year, week, d);
        return;
    }
    week = doy / 7 + (doy % 7 != 0 ? 1 : 0);
    if (week > 52) {
        // Works out the weekday of 31 December: that of 1 January, or one later in a leap year. If
        // it falls before Thursday, these last days belong to week 1 of the next year. 2024 starts
        // on Monday and ends on Tuesday, so 31 December 2024 is week 1 of 2025.
        int yeDow = ysDow;
        if (IsLeapYear(year) && ++yeDow > 7) yeDow = 1;
        if (yeDow < 4) {
            ++year;
            week = 1;
        }
    }
}

// The inverse of DecodeDateWeek. On an invalid week it returns false and leaves out as it was.
bool TryEncodeDateWeek(int y, int week, int dow, TDateTime& out) {
    if (!IsValidDateWeek(y, week, dow)) return false;
    // Steps in whole weeks from 1 January, then moves to the wanted weekday. A year starting on
    // Friday or later needs 7 days more, because its first days belong to the old year's last
    // week. Week 1, day 1 of 2021: 1 January is a Friday, 1 - 5 + 7 = 3, giving Monday 4 January.
    out = EncodeDate(y, 1, 1) + 7 * (week - 1);
    int d = DayOfTheWeekOf(out);
    int rest = dow - d;
    if (d > 4) rest += 7;
    out += rest;
    return true;
}

TDateTime EncodeDateWeek(int y, int week, int dow) {
    TDateTime r;
    if (!TryEncodeDateWeek(y, week, dow, r))
        throw EConvertError(Format("%d %d %d is not a valid dateweek", {y, week, dow}));
    return r;
}

bool TryEncodeDateDay(int y, int doy, TDateTime& out) {
    if (doy == 0 || doy > (IsLeapYear(y) ? 366 : 365)) return false;
    // Day 1 is 1 January itself, hence the minus 1: day 32 of 2023 is 1 February.
    out = EncodeDate(y, 1, 1) + doy - 1;
    return true;
}

TDateTime EncodeDateDay(int y, int doy) {
    TDateTime r;
    if (!TryEncodeDateDay(y, doy, r)) throw EConvertError(Format("Year %d does not have a day number %d", {y, doy}));
    return r;
}

// Applies the week rule of DecodeDateWeek to months: a week belongs to the month that holds its
// Thursday, so the month and year returned may be those next to the date's own.
void DecodeDateMonthWeek(TDateTime v, int& year, int& month, int& week, int& dow) {
    int d;
    DecodeDate(v, year, month, d);
    dow = DayOfTheWeekOf(v);
    TDateTime som = EncodeDate(year, month, 1);
    int sdom = DayOfTheWeekOf(som);
    // Counts the day from the Monday of the week in which the month starts. A month starting on
    // Friday or later gives that week to the month before, so 7 is taken off; 1 January 2021, a
    // Friday, gives 0 + 5 - 7 = -2 and takes its week from 31 December 2020.
    int dom = d - 1 + sdom;
    if (sdom > 4) dom -= 7;
    if (dom <= 0) {
        DecodeDateMonthWeek(som - 1, year, month, week, d);
        return;
    }
    week = dom / 7 + (dom % 7 != 0 ? 1 : 0);
    int edom = DayOfTheWeekOf(EncodeDateTime(year, month, DaysInAMonth(year, month), 23, 59, 59, 999));
    // When the month ends before Thursday, the days of its last week belong to the next month.
    // March 2021 ends on a Wednesday (3): the 29th is 2 days from the end and becomes week 1 of
    // April, while the 28th is 3 days away and stays in March.
    if (edom < 4 && DaysInAMonth(year, month) - d < edom) {
        week = 1;
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
}

bool TryEncodeDateMonthWeek(int y, int m, int week, int dow, TDateTime& out) {
    bool valid = y >= 1 && y <= 9999 && m >= 1 && m <= 12 && week >= 1 && week <= 5 && dow >= 1 && dow <= 7;
    if (!valid) return false;
    out = EncodeDate(y, m, 1);
    // An offset in days from the first of the month. For January 2021, week 1, day 1: 0, less 4
    // because the month starts on a Friday (5), plus 7 because that first week is not its own, is
    // 3, so 4 January.
    int dom = (week - 1) * 7 + dow - 1;
    int s = DayOfTheWeekOf(out);
    dom -= s - 1;
    if (s >= 5) dom += 7;
    out += dom;
    return true;
}

// Finds the nth given weekday of a month. November 2023 starts on a Wednesday (3), so its fourth
// Thursday (4) is 1 + 4 - 3 + 21 = 23. A weekday earlier than that of the first comes a week
// later: the first Monday is 1 + 1 - 3 + 7 = 6. TryEncodeDate refuses a day past the end of the
// month, such as a fifth Monday on day 34.
bool TryEncodeDayOfWeekInMonth(int y, int m, int nth, int dow, TDateTime& out) {
    int som = DayOfTheWeekOf(EncodeDate(y, m, 1));
    int d = 1 + dow - som + 7 * (nth - 1);
    if (som > dow) d += 7;
    return TryEncodeDate(y, m, d, out);
}

// The text fpc gives a date/time that cannot be encoded: the fields given, '?' for those left as they are.
[[noreturn]] void InvalidDateTimeError(const int f[7], TDateTime base) {
    static const char* const unknown[7] = {"????", "??", "??", "??", "??", "??", "???"};
    static const char* const before[7] = {"", "-", "-", " ", ":", ":", "."};
    std::string msg;
    for (int i = 0; i < 7; ++i) {
        msg += before[i];
        // The marker's length is also the number of digits, so numbers are padded with zeros: year
        // 2023, month 13, day 1 gives "2023-13-01 00:00:00.000".
        int width = static_cast<int>(std::char_traits<char>::length(unknown[i]));
        // A field left as it is shows as "????" against no base date, else (as the runtime has it) as the
        // marker's own number.
        if (f[i] == kLeaveField && base == 0) msg += unknown[i];
        else msg += Format("%.*d", {width, f[i]});
    }
    throw EConvertError("Invalid date/timestamp : \"" + msg + "\"");
}

// Overlays the given fields on the date's own and encodes the result as a whole. Nothing is
// adjusted to fit: setting month 2 on a 31 January asks for 31 February and returns false.
bool TryRecode(TDateTime v, const int f[7], TDateTime& out) {
    TParts p = Parts(v);
    int* cur[7] = {&p.Y, &p.M, &p.D, &p.H, &p.N, &p.S, &p.MS};
    for (int i = 0; i < 7; ++i)
        if (f[i] != kLeaveField) *cur[i] = f[i];
    return TryEncodeDateTime(p.Y, p.M, p.D, p.H, p.N, p.S, p.MS, out);
}

TDateTime Recode(TDateTime v, const int f[7]) {
    TDateTime r;
    // The date itself is passed as the base, so the fields left alone print as question marks only
    // when v is 0.
    if (!TryRecode(v, f, r)) InvalidDateTimeError(f, v);
    return r;
}

// Counts years from March, so that the leap day is the last day of a year: January and February
// become months 10 and 11 of the year before. (153 * m + 2) / 5 is the number of days in the
// months before m. Julian days start at noon, which the half in 32045.5 allows for: 1 January 2000
// at 12:00 gives 2451544.5 + 0.5 = 2451545.
double DateTimeToJulianDate(TDateTime v) {
    TParts p = Parts(v);
    int64_t a = (14 - p.M) / 12, y = p.Y + 4800 - a, m = p.M + 12 * a - 3;
    return static_cast<double>(p.D + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400) - 32045.5 + (v - std::trunc(v));
}

bool TryJulianDateToDateTime(double v, TDateTime& out) {
    // Undoes the count above by peeling off centuries (b), years (d) and months from March (m),
    // each with whole-number division. For 2451545: a = 2483589, b = 67, c = 36465, d = 99, e =
    // 306 and m = 10, which gives day 1, month 10 + 3 - 12 = 1 and year 6700 + 99 - 4800 + 1 =
    // 2000.
    int64_t a = static_cast<int32_t>(std::trunc(v + 32044.5));
    int64_t b = (4 * a + 3) / 146097, c = a - 146097 * b / 4, d = (4 * c + 3) / 1461, e = c - 1461 * d / 4;
    int64_t m = (5 * e + 2) / 153;
    int day = static_cast<uint16_t>(e - (153 * m + 2) / 5 + 1);
    int month = static_cast<uint16_t>(m + 3 - 12 * (m / 10));
    int year = static_cast<uint16_t>(100 * b + d - 4800 + m / 10);
    if (!TryEncodeDate(year, month, day, out)) return false;
    // Moves the start of the day from noon to midnight: 2451545 becomes 2451544.5, whose fraction
    // 0.5 is 12:00.
    double shifted = v - 0.5;
    out += shifted - std::trunc(shifted);
    return true;
}

TDateTime JulianDateToDateTime(double v) {
    TDateTime r;
    if (!TryJulianDateToDateTime(v, r)) throw EConvertError(Format("%f Julian cannot be represented as a DateTime", {v}));
    return r;
}

int CompareDateTimes(TDateTime a, TDateTime b) {
    if (std::fabs(a - b) < kOneMilliSecond) return 0;
    // Within one day the sizes of the fractions decide, because the time of a negative date counts
    // away from zero: -1.75 is 18:00 and -1.25 is 06:00 of the same day, so -1.75 is the later one
    // although it is the smaller number.
    if (std::trunc(a) == std::trunc(b)) return std::fabs(a - std::trunc(a)) > std::fabs(b - std::trunc(b)) ? 1 : -1;
    return a > b ? 1 : -1;
}

// The fraction keeps the sign of v, so for a negative date it is negative.
double FracOf(double v) {
    return v - std::trunc(v);
}

void SetDate(VM& vm, TDateTime v) {
    vm.SetResult(VarFromDateTime(v));
}

// Binds a routine of one date argument whose result is a whole number.
template <typename F>
void Part(TatLibrary& lib, const char* name, F f) {
    Fn(lib, name, 1, [f](VM& vm) { vm.SetResult(static_cast<int64_t>(f(Dt(vm, 0)))); });
}

// Binds a routine of one date argument whose result is a date.
template <typename F>
void DateFn(TatLibrary& lib, const char* name, F f) {
    Fn(lib, name, 1, [f](VM& vm) { SetDate(vm, f(Dt(vm, 0))); });
}

} // namespace

// Fills the library with the names a script can use. In the calls below, the number after a name
// is its argument count, and a number after the lambda is the fewest a call may give; the lambdas
// ask Has before they read an optional one. Argument positions count from 0, also in SetByRefArgs,
// which must list the positions the lambda writes back.
void InitDateUtilsLibrary(TatLibrary& lib) {
    lib.BindConstant("DaysPerWeek", 7);
    lib.BindConstant("WeeksPerFortnight", 2);
    lib.BindConstant("MonthsPerYear", 12);
    lib.BindConstant("YearsPerDecade", 10);
    lib.BindConstant("YearsPerCentury", 100);
    lib.BindConstant("YearsPerMillennium", 1000);
    // The same numbering as DayOfTheWeekOf returns, so scripts can compare the two directly.
    lib.BindConstant("DayMonday", 1);
    lib.BindConstant("DayTuesday", 2);
    lib.BindConstant("DayWednesday", 3);
    lib.BindConstant("DayThursday", 4);
    lib.BindConstant("DayFriday", 5);
    lib.BindConstant("DaySaturday", 6);
    lib.BindConstant("DaySunday", 7);
    lib.BindConstant("OneHour", 1.0 / 24);
    lib.BindConstant("OneMinute", 1.0 / 1440);
    lib.BindConstant("OneSecond", 1.0 / 86400);
    lib.BindConstant("OneMillisecond", kOneMilliSecond);
    lib.BindConstant("RecodeLeaveFieldAsIs", kLeaveField);
    // A twelfth of the average year below: 365.25 / 12 = 30.4375.
    lib.BindConstant("ApproxDaysPerMonth", 30.4375);
    lib.BindConstant("ApproxDaysPerYear", 365.25);

    Part(lib, "YearOf", [](TDateTime v) { return Parts(v).Y; });
    Part(lib, "MonthOf", [](TDateTime v) { return Parts(v).M; });
    Part(lib, "MonthOfTheYear", [](TDateTime v) { return Parts(v).M; });
    Part(lib, "DayOf", [](TDateTime v) { return Parts(v).D; });
    Part(lib, "DayOfTheMonth", [](TDateTime v) { return Parts(v).D; });
    Part(lib, "HourOf", [](TDateTime v) { return Parts(v).H; });
    Part(lib, "HourOfTheDay", [](TDateTime v) { return Parts(v).H; });
    Part(lib, "MinuteOf", [](TDateTime v) { return Parts(v).N; });
    Part(lib, "MinuteOfTheHour", [](TDateTime v) { return Parts(v).N; });
    Part(lib, "SecondOf", [](TDateTime v) { return Parts(v).S; });
    Part(lib, "SecondOfTheMinute", [](TDateTime v) { return Parts(v).S; });
    Part(lib, "MilliSecondOf", [](TDateTime v) { return Parts(v).MS; });
    Part(lib, "MilliSecondOfTheSecond", [](TDateTime v) { return Parts(v).MS; });
    Part(lib, "DayOfTheWeek", DayOfTheWeekOf);
    Part(lib, "DayOfTheYear", DayOfTheYearOf);
    // The week may belong to a neighbouring year, which this result does not show: 31 December
    // 2024 gives 1.
    Part(lib, "WeekOf", [](TDateTime v) { int y, w, d; DecodeDateWeek(v, y, w, d); return w; });
    Part(lib, "WeekOfTheYear", [](TDateTime v) { int y, w, d; DecodeDateWeek(v, y, w, d); return w; });
    Part(lib, "WeekOfTheMonth", [](TDateTime v) { int y, m, w, d; DecodeDateMonthWeek(v, y, m, w, d); return w; });
    // Days 1 to 7 give 1, days 8 to 14 give 2, and so on: day 15 is 14 / 7 + 1 = 3.
    Part(lib, "NthDayOfWeek", [](TDateTime v) { return (Parts(v).D - 1) / 7 + 1; });
    Part(lib, "DaysInYear", [](TDateTime v) { return IsLeapYear(Parts(v).Y) ? 366 : 365; });
    Part(lib, "DaysInMonth", [](TDateTime v) { TParts p = Parts(v); return DaysInAMonth(p.Y, p.M); });
    Part(lib, "WeeksInYear", [](TDateTime v) { return WeeksInAYear(Parts(v).Y); });
    // The positions within a year, month or week count from 0, unlike days and weeks: 2 January at
    // 05:00 is hour 5 + 24 = 29.
    Part(lib, "HourOfTheYear", [](TDateTime v) { return Parts(v).H + (DayOfTheYearOf(v) - 1) * 24; });
    Part(lib, "MinuteOfTheYear", [](TDateTime v) { TParts p = Parts(v); return p.N + (p.H + (DayOfTheYearOf(v) - 1) * 24) * 60; });
    Part(lib, "SecondOfTheYear", [](TDateTime v) {
        TParts p = Parts(v);
        return (p.N + (p.H + (DayOfTheYearOf(v) - 1) * 24) * 60) * 60 + p.S;
    });
    Part(lib, "MilliSecondOfTheYear", [](TDateTime v) {
        TParts p = Parts(v);
        // Computed in 64 bits, as a year of 365 days has 31,536,000,000 milliseconds.
        return ((p.N + (p.H + (int64_t(DayOfTheYearOf(v)) - 1) * 24) * 60) * 60 + p.S) * 1000 + p.MS;
    });
    Part(lib, "HourOfTheMonth", [](TDateTime v) { TParts p = Parts(v); return (p.D - 1) * 24 + p.H; });
    Part(lib, "MinuteOfTheMonth", [](TDateTime v) { TParts p = Parts(v); return ((p.D - 1) * 24 + p.H) * 60 + p.N; });
    Part(lib, "SecondOfTheMonth", [](TDateTime v) { TParts p = Parts(v); return (((p.D - 1) * 24 + p.H) * 60 + p.N) * 60 + p.S; });
    Part(lib, "MilliSecondOfTheMonth", [](TDateTime v) {
        TParts p = Parts(v);
        // A month needs 64 bits too: 31 days are 2,678,400,000 milliseconds, past the int limit of
        // 2,147,483,647.
        return ((((int64_t(p.D) - 1) * 24 + p.H) * 60 + p.N) * 60 + p.S) * 1000 + p.MS;
    });
    Part(lib, "HourOfTheWeek", [](TDateTime v) { return (DayOfTheWeekOf(v) - 1) * 24 + Parts(v).H; });
    Part(lib, "MinuteOfTheWeek", [](TDateTime v) { TParts p = Parts(v); return ((DayOfTheWeekOf(v) - 1) * 24 + p.H) * 60 + p.N; });
    Part(lib, "SecondOfTheWeek", [](TDateTime v) {
        TParts p = Parts(v);
        return (((DayOfTheWeekOf(v) - 1) * 24 + p.H) * 60 + p.N) * 60 + p.S;
    });
    Part(lib, "MilliSecondOfTheWeek", [](TDateTime v) {
        TParts p = Parts(v);
        return ((((int64_t(DayOfTheWeekOf(v)) - 1) * 24 + p.H) * 60 + p.N) * 60 + p.S) * 1000 + p.MS;
    });
    Part(lib, "MinuteOfTheDay", [](TDateTime v) { TParts p = Parts(v); return p.H * 60 + p.N; });
    Part(lib, "SecondOfTheDay", [](TDateTime v) { TParts p = Parts(v); return (p.H * 60 + p.N) * 60 + p.S; });
    Part(lib, "MilliSecondOfTheDay", [](TDateTime v) { TParts p = Parts(v); return ((p.H * 60 + p.N) * 60 + p.S) * 1000 + p.MS; });
    Part(lib, "SecondOfTheHour", [](TDateTime v) { TParts p = Parts(v); return p.N * 60 + p.S; });
    Part(lib, "MilliSecondOfTheHour", [](TDateTime v) { TParts p = Parts(v); return (p.N * 60 + p.S) * 1000 + p.MS; });
    Part(lib, "MilliSecondOfTheMinute", [](TDateTime v) { TParts p = Parts(v); return p.S * 1000 + p.MS; });
    Fn(lib, "IsInLeapYear", 1, [](VM& vm) { vm.SetResult(IsLeapYear(Parts(Dt(vm, 0)).Y)); });
    Fn(lib, "IsPM", 1, [](VM& vm) { vm.SetResult(Parts(Dt(vm, 0)).H >= 12); });
    Fn(lib, "IsSameDay", 2, [](VM& vm) { vm.SetResult(std::trunc(Dt(vm, 0)) == std::trunc(Dt(vm, 1))); });
    Fn(lib, "IsSameMonth", 2, [](VM& vm) {
        TParts a = Parts(Dt(vm, 0)), b = Parts(Dt(vm, 1));
        vm.SetResult(a.Y == b.Y && a.M == b.M);
    });
    Fn(lib, "IsToday", 1, [](VM& vm) { vm.SetResult(std::trunc(Dt(vm, 0)) == std::trunc(Now())); });
    Fn(lib, "PreviousDayOfWeek", 1, [](VM& vm) {
        // Indexed by the day number itself, so entry 0 is a filler that the range check below
        // keeps out of reach. Monday (1) goes back to Sunday (7).
        static const int previous[8] = {0, 7, 1, 2, 3, 4, 5, 6};
        int64_t d = I64(vm, 0);
        if (d < 1 || d > 7) throw EConvertError(Format("%d is not a valid day of the week", {d}));
        vm.SetResult(previous[d]);
    });
    Fn(lib, "DaysInAYear", 1, [](VM& vm) { vm.SetResult(IsLeapYear(W(vm, 0)) ? 366 : 365); });
    Fn(lib, "DaysInAMonth", 2, [](VM& vm) { vm.SetResult(DaysInAMonth(W(vm, 0), W(vm, 1))); });
    Fn(lib, "WeeksInAYear", 1, [](VM& vm) { vm.SetResult(WeeksInAYear(W(vm, 0))); });
    Fn(lib, "Today", 0, [](VM& vm) { SetDate(vm, Date()); });
    Fn(lib, "Yesterday", 0, [](VM& vm) { SetDate(vm, Date() - 1); });
    Fn(lib, "Tomorrow", 0, [](VM& vm) { SetDate(vm, Date() + 1); });
    DateFn(lib, "DateOf", [](TDateTime v) { return DateOf(v); });
    DateFn(lib, "TimeOf", [](TDateTime v) { return TimeOf(v); });

    DateFn(lib, "StartOfTheYear", [](TDateTime v) { return StartOfAYear(Parts(v).Y); });
    // The end of a period is its last millisecond, 23:59:59.999, not the start of the next one.
    DateFn(lib, "EndOfTheYear", [](TDateTime v) { return EncodeDateTime(Parts(v).Y, 12, 31, 23, 59, 59, 999); });
    DateFn(lib, "StartOfTheMonth", [](TDateTime v) { TParts p = Parts(v); return EncodeDate(p.Y, p.M, 1); });
    DateFn(lib, "EndOfTheMonth", [](TDateTime v) {
        TParts p = Parts(v);
        return EncodeDateTime(p.Y, p.M, DaysInAMonth(p.Y, p.M), 23, 59, 59, 999);
    });
    // Goes back to Monday: 45000 is a Wednesday (3), so 45000 - 3 + 1 = 44998.
    DateFn(lib, "StartOfTheWeek", [](TDateTime v) { return std::trunc(v) - DayOfTheWeekOf(v) + 1; });
    DateFn(lib, "EndOfTheWeek", [](TDateTime v) {
        TDateTime d = std::trunc(v) - DayOfTheWeekOf(v) + 7;
        TParts p = Parts(d);
        return EncodeDateTime(p.Y, p.M, p.D, 23, 59, 59, 999);
    });
    DateFn(lib, "StartOfTheDay", [](TDateTime v) { return std::trunc(v); });
    DateFn(lib, "EndOfTheDay", [](TDateTime v) { TParts p = Parts(v); return EncodeDateTime(p.Y, p.M, p.D, 23, 59, 59, 999); });
    Fn(lib, "StartOfAYear", 1, [](VM& vm) { SetDate(vm, StartOfAYear(W(vm, 0))); });
    Fn(lib, "EndOfAYear", 1, [](VM& vm) { SetDate(vm, EncodeDateTime(W(vm, 0), 12, 31, 23, 59, 59, 999)); });
    Fn(lib, "StartOfAMonth", 2, [](VM& vm) { SetDate(vm, EncodeDate(W(vm, 0), W(vm, 1), 1)); });
    Fn(lib, "EndOfAMonth", 2, [](VM& vm) {
        int y = W(vm, 0), m = W(vm, 1);
        // A bad month raises ERangeError here, where the other checks in this library raise
        // EConvertError.
        if (m < 1 || m > 12) throw ERangeError("Range check error");
        SetDate(vm, EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999));
    });
    // Without a weekday the week starts on its Monday; EndOfAWeek below takes Sunday instead.
    Fn(lib, "StartOfAWeek", 3, [](VM& vm) { SetDate(vm, EncodeDateWeek(W(vm, 0), W(vm, 1), Has(vm, 2) ? W(vm, 2) : 1)); }, 2);
    Fn(lib, "EndOfAWeek", 3, [](VM& vm) {
        TParts p = Parts(EncodeDateWeek(W(vm, 0), W(vm, 1), Has(vm, 2) ? W(vm, 2) : 7));
        SetDate(vm, EncodeDateTime(p.Y, p.M, p.D, 23, 59, 59, 999));
    }, 2);
    Fn(lib, "StartOfADay", 3, [](VM& vm) {
        // The second argument changes meaning with the count: with three it is the month, with two
        // it is the day of the year, so (2023, 32) is 1 February.
        SetDate(vm, Has(vm, 2) ? EncodeDate(W(vm, 0), W(vm, 1), W(vm, 2)) : StartOfAYear(W(vm, 0)) + W(vm, 1) - 1);
    }, 2);
    Fn(lib, "EndOfADay", 3, [](VM& vm) {
        if (Has(vm, 2)) SetDate(vm, EncodeDateTime(W(vm, 0), W(vm, 1), W(vm, 2), 23, 59, 59, 999));
        else SetDate(vm, StartOfAYear(W(vm, 0)) + W(vm, 1) - 1 + EncodeTime(23, 59, 59, 999));
    }, 2);

    // Compares whole units, so the part of a unit left over is forgiven: dates 1.9 days apart are
    // within 1 day. The order of the two dates does not restrict it to the past. The counting
    // function is captured by value because the bound routine outlives this call.
    auto within = [&lib](const char* name, auto between) {
        Fn(lib, name, 3, [between](VM& vm) { vm.SetResult(between(Dt(vm, 0), Dt(vm, 1)) <= I64(vm, 2)); });
    };
    // Divides by the average year, so a plain year falls just short: 1 January 2023 to 1 January
    // 2024 is 365 / 365.25, which is cut to 0. Months have the same effect, 30 days counting as 0.
    auto years = [](TDateTime a, TDateTime b) { return static_cast<int64_t>(std::trunc((std::fabs(Diff(a, b)) + kHalfMilliSecond) / 365.25)); };
    auto months = [](TDateTime a, TDateTime b) { return static_cast<int64_t>(std::trunc((std::fabs(Diff(a, b)) + kHalfMilliSecond) / 30.4375)); };
    // Cuts to whole days first and then divides as whole numbers: 13.9 days is 13, then 1 week.
    auto weeks = [](TDateTime a, TDateTime b) { return static_cast<int64_t>(std::trunc(std::fabs(Diff(a, b)) + kHalfMilliSecond)) / 7; };
    auto days = [](TDateTime a, TDateTime b) {
        // The later date goes first because Diff depends on the order around day zero: Diff(0, -2)
        // is 2, but Diff(-2, 0) is -1.5.
        return static_cast<int64_t>(std::trunc(std::fabs(a > b ? Diff(a, b) : Diff(b, a)) + kHalfMilliSecond));
    };
    auto hours = [](TDateTime a, TDateTime b) { return Between(a, b, 24); };
    auto minutes = [](TDateTime a, TDateTime b) { return Between(a, b, 1440); };
    auto seconds = [](TDateTime a, TDateTime b) { return Between(a, b, 86400); };
    auto millis = [](TDateTime a, TDateTime b) { return Between(a, b, 86400000); };
    within("WithinPastYears", years);
    within("WithinPastMonths", months);
    within("WithinPastWeeks", weeks);
    within("WithinPastDays", days);
    within("WithinPastHours", hours);
    within("WithinPastMinutes", minutes);
    within("WithinPastSeconds", seconds);
    within("WithinPastMilliSeconds", millis);
    auto exactly = [](VM& vm, bool inMonths, auto approx) {
        TDateTime a = Dt(vm, 0), b = Dt(vm, 1);
        // The calendar count runs only when the script asks for it and both dates lie within these
        // bounds; otherwise the average lengths decide. For 1 January 2023 to 1 January 2024 the
        // first gives 1 year and the second 0.
        if (Has(vm, 2) && vm.ArgValue(2).AsBoolean() && a >= -693594 && b >= -693594 && a <= 2958465.99999999 && b <= 2958465.99999999) {
            int y, m, d;
            PeriodBetween(a, b, y, m, d);
            // PeriodBetween gives the months left over after full years, so 1 year and 2 months
            // must be joined to 14.
            vm.SetResult(static_cast<int32_t>(inMonths ? y * 12 + m : y));
        } else {
            vm.SetResult(static_cast<int32_t>(approx(a, b)));
        }
    };
    Fn(lib, "YearsBetween", 3, [exactly, years](VM& vm) { exactly(vm, false, years); }, 2);
    Fn(lib, "MonthsBetween", 3, [exactly, months](VM& vm) { exactly(vm, true, months); }, 2);
    Fn(lib, "WeeksBetween", 2, [weeks](VM& vm) { vm.SetResult(static_cast<int32_t>(weeks(Dt(vm, 0), Dt(vm, 1)))); });
    Fn(lib, "DaysBetween", 2, [days](VM& vm) { vm.SetResult(static_cast<int32_t>(days(Dt(vm, 0), Dt(vm, 1)))); });
    Fn(lib, "HoursBetween", 2, [hours](VM& vm) { vm.SetResult(hours(Dt(vm, 0), Dt(vm, 1))); });
    Fn(lib, "MinutesBetween", 2, [minutes](VM& vm) { vm.SetResult(minutes(Dt(vm, 0), Dt(vm, 1))); });
    Fn(lib, "SecondsBetween", 2, [seconds](VM& vm) { vm.SetResult(seconds(Dt(vm, 0), Dt(vm, 1))); });
    Fn(lib, "MilliSecondsBetween", 2, [millis](VM& vm) { vm.SetResult(millis(Dt(vm, 0), Dt(vm, 1))); });
    Proc(lib, "PeriodBetween", 5, [](VM& vm) {
        int y, m, d;
        PeriodBetween(Dt(vm, 0), Dt(vm, 1), y, m, d);
        WriteBackInts(vm, 2, {y, m, d});
    }).SetByRefArgs({2, 3, 4});
    auto span = [&lib](const char* name, double perDay) {
        Fn(lib, name, 2, [perDay](VM& vm) {
            double d = std::fabs(Diff(Dt(vm, 0), Dt(vm, 1)));
            // A unit longer than a day arrives as a fraction and is turned back into days per
            // unit, so 14 days are divided by 7 for the week span. Spans keep their fraction and
            // add no half millisecond, unlike the between routines.
            vm.SetResult(perDay < 1 ? d / (1 / perDay) : d * perDay);
        });
    };
    span("YearSpan", 1 / 365.25);
    span("MonthSpan", 1 / 30.4375);
    span("WeekSpan", 1.0 / 7);
    span("DaySpan", 1);
    span("HourSpan", 24);
    span("MinuteSpan", 1440);
    span("SecondSpan", 86400);
    span("MilliSecondSpan", 86400000);

    Fn(lib, "IncYear", 2, [](VM& vm) { SetDate(vm, IncYear(Dt(vm, 0), Has(vm, 1) ? W(vm, 1) : 1)); }, 1);
    Fn(lib, "IncWeek", 2, [](VM& vm) { SetDate(vm, IncWeek(Dt(vm, 0), Has(vm, 1) ? W(vm, 1) : 1)); }, 1);
    Fn(lib, "IncDay", 2, [](VM& vm) { SetDate(vm, IncDay(Dt(vm, 0), Has(vm, 1) ? W(vm, 1) : 1)); }, 1);
    // From hours down the count is read in 64 bits: 30 days in milliseconds is 2,592,000,000, more
    // than an int holds.
    Fn(lib, "IncHour", 2, [](VM& vm) { SetDate(vm, IncHour(Dt(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1)); }, 1);
    Fn(lib, "IncMinute", 2, [](VM& vm) { SetDate(vm, IncMinute(Dt(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1)); }, 1);
    Fn(lib, "IncSecond", 2, [](VM& vm) { SetDate(vm, IncSecond(Dt(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1)); }, 1);
    Fn(lib, "IncMilliSecond", 2, [](VM& vm) { SetDate(vm, IncMilliSecond(Dt(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1)); }, 1);

    Fn(lib, "EncodeDateTime", 7, [](VM& vm) {
        int f[7];
        // The fields are gathered first so that a failure can name them all in its message.
        for (int i = 0; i < 7; ++i) f[i] = W(vm, i);
        TDateTime r;
        if (!TryEncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5], f[6], r)) InvalidDateTimeError(f, 0);
        SetDate(vm, r);
    });
    Fn(lib, "TryEncodeDateTime", 8, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryEncodeDateTime(W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3), W(vm, 4), W(vm, 5), W(vm, 6), r);
        TryResult(vm, ok, 7, VarFromDateTime(r));
    }).SetByRefArgs({7});
    Proc(lib, "DecodeDateTime", 8, [](VM& vm) {
        TParts p = Parts(Dt(vm, 0));
        const int v[7] = {p.Y, p.M, p.D, p.H, p.N, p.S, p.MS};
        // Argument 0 is the date, so field i goes to argument i + 1.
        for (int i = 0; i < 7; ++i) vm.WriteBackArg(i + 1, Variant(v[i]));
    }).SetByRefArgs({1, 2, 3, 4, 5, 6, 7});
    Fn(lib, "EncodeDateWeek", 3, [](VM& vm) { SetDate(vm, EncodeDateWeek(W(vm, 0), W(vm, 1), Has(vm, 2) ? W(vm, 2) : 1)); }, 2);
    Fn(lib, "TryEncodeDateWeek", 4, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        // The result sits at position 2, before the optional weekday at 3; without that one,
        // Monday is used.
        bool ok = TryEncodeDateWeek(W(vm, 0), W(vm, 1), Has(vm, 3) ? W(vm, 3) : 1, r);
        TryResult(vm, ok, 2, VarFromDateTime(r));
    }, 3).SetByRefArgs({2});
    Proc(lib, "DecodeDateWeek", 4, [](VM& vm) {
        int y, w, d;
        DecodeDateWeek(Dt(vm, 0), y, w, d);
        WriteBackInts(vm, 1, {y, w, d});
    }).SetByRefArgs({1, 2, 3});
    Fn(lib, "IsValidDateWeek", 3, [](VM& vm) { vm.SetResult(IsValidDateWeek(W(vm, 0), W(vm, 1), W(vm, 2))); });
    Fn(lib, "EncodeDateDay", 2, [](VM& vm) { SetDate(vm, EncodeDateDay(W(vm, 0), W(vm, 1))); });
    Fn(lib, "TryEncodeDateDay", 3, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryEncodeDateDay(W(vm, 0), W(vm, 1), r);
        TryResult(vm, ok, 2, VarFromDateTime(r));
    }).SetByRefArgs({2});
    Proc(lib, "DecodeDateDay", 3, [](VM& vm) {
        TDateTime v = Dt(vm, 0);
        int y = Parts(v).Y;
        vm.WriteBackArg(1, Variant(y));
        // The difference is 0 on 1 January, so 1 is added to match the numbering that
        // EncodeDateDay takes.
        vm.WriteBackArg(2, Variant(static_cast<int>(std::trunc(v - EncodeDate(y, 1, 1))) + 1));
    }).SetByRefArgs({1, 2});
    Fn(lib, "IsValidDateDay", 2, [](VM& vm) {
        int y = W(vm, 0), d = W(vm, 1);
        vm.SetResult(y >= 1 && y <= 9999 && d >= 1 && d <= (IsLeapYear(y) ? 366 : 365));
    });
    Fn(lib, "EncodeDateMonthWeek", 4, [](VM& vm) {
        TDateTime r;
        int y = W(vm, 0), m = W(vm, 1), w = W(vm, 2), d = W(vm, 3);
        if (!TryEncodeDateMonthWeek(y, m, w, d, r))
            throw EConvertError(Format("Year %d, month %d, Week %d and day %d is not a valid date.", {y, m, w, d}));
        SetDate(vm, r);
    });
    Fn(lib, "TryEncodeDateMonthWeek", 5, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryEncodeDateMonthWeek(W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3), r);
        TryResult(vm, ok, 4, VarFromDateTime(r));
    }).SetByRefArgs({4});
    Proc(lib, "DecodeDateMonthWeek", 5, [](VM& vm) {
        int y, m, w, d;
        DecodeDateMonthWeek(Dt(vm, 0), y, m, w, d);
        WriteBackInts(vm, 1, {y, m, w, d});
    }).SetByRefArgs({1, 2, 3, 4});
    Fn(lib, "IsValidDateMonthWeek", 4, [](VM& vm) {
        int y = W(vm, 0), m = W(vm, 1), w = W(vm, 2), d = W(vm, 3);
        vm.SetResult(y >= 1 && y <= 9999 && m >= 1 && m <= 12 && w >= 1 && w <= 5 && d >= 1 && d <= 7);
    });
    Fn(lib, "EncodeDayOfWeekInMonth", 4, [](VM& vm) {
        TDateTime r;
        int y = W(vm, 0), m = W(vm, 1), n = W(vm, 2), d = W(vm, 3);
        if (!TryEncodeDayOfWeekInMonth(y, m, n, d, r))
            throw EConvertError(Format("Year %d Month %d NDow %d DOW %d is not a valid date", {y, m, n, d}));
        SetDate(vm, r);
    });
    Fn(lib, "TryEncodeDayOfWeekInMonth", 5, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryEncodeDayOfWeekInMonth(W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3), r);
        TryResult(vm, ok, 4, VarFromDateTime(r));
    }).SetByRefArgs({4});
    Proc(lib, "DecodeDayOfWeekInMonth", 5, [](VM& vm) {
        TDateTime v = Dt(vm, 0);
        TParts p = Parts(v);
        // Matches what EncodeDayOfWeekInMonth takes: 23 November 2023 gives 22 / 7 + 1 = 4 and
        // weekday 4, the fourth Thursday.
        WriteBackInts(vm, 1, {p.Y, p.M, (p.D - 1) / 7 + 1, DayOfTheWeekOf(v)});
    }).SetByRefArgs({1, 2, 3, 4});
    Fn(lib, "IsValidDate", 3, [](VM& vm) {
        TDateTime d;
        vm.SetResult(TryEncodeDate(W(vm, 0), W(vm, 1), W(vm, 2), d));
    });
    Fn(lib, "IsValidTime", 4, [](VM& vm) {
        int h = W(vm, 0), n = W(vm, 1), s = W(vm, 2), ms = W(vm, 3);
        // Hour 24 is accepted as the end of a day, with nothing after it: 24:00:00.000 passes and
        // 24:00:01 does not.
        vm.SetResult((h == 24 && n == 0 && s == 0 && ms == 0) || (h < 24 && n < 60 && s < 60 && ms < 1000));
    });
    Fn(lib, "IsValidDateTime", 7, [](VM& vm) {
        TDateTime d;
        vm.SetResult(TryEncodeDateTime(W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3), W(vm, 4), W(vm, 5), W(vm, 6), d));
    });
    Fn(lib, "TryEncodeTimeInterval", 5, [](VM& vm) {
        int64_t h = I64(vm, 0), n = I64(vm, 1), s = I64(vm, 2), ms = I64(vm, 3);
        bool ok = n < 60 && s < 60 && ms < 1000;
        // Hours have no upper limit, since this is a length and not a time of day: 30 hours give
        // 1.25 days.
        TryResult(vm, ok, 4, VarFromDateTime(static_cast<double>(h * 3600000 + n * 60000 + s * 1000 + ms) / 86400000.0));
    }).SetByRefArgs({4});
    Fn(lib, "EncodeTimeInterval", 4, [](VM& vm) {
        int64_t h = I64(vm, 0), n = I64(vm, 1), s = I64(vm, 2), ms = I64(vm, 3);
        if (!(n < 60 && s < 60 && ms < 1000))
            throw EConvertError(Format("%d:%d:%d.%d is not a valid time", {h, n, s, ms}));
        SetDate(vm, static_cast<double>(h * 3600000 + n * 60000 + s * 1000 + ms) / 86400000.0);
    });

    // The Recode family: each replaces its fields and leaves the rest (RecodeLeaveFieldAsIs).
    struct TRecode {
        const char* Name;
        int First, Count;
    };
    static const TRecode recodes[] = {{"RecodeYear", 0, 1}, {"RecodeMonth", 1, 1}, {"RecodeDay", 2, 1},
                                      {"RecodeHour", 3, 1}, {"RecodeMinute", 4, 1}, {"RecodeSecond", 5, 1},
                                      {"RecodeMilliSecond", 6, 1}, {"RecodeDate", 0, 3}, {"RecodeTime", 3, 4},
                                      {"RecodeDateTime", 0, 7}};
    for (const TRecode& r : recodes) {
        Fn(lib, r.Name, r.Count + 1, [r](VM& vm) {
            int f[7] = {kLeaveField, kLeaveField, kLeaveField, kLeaveField, kLeaveField, kLeaveField, kLeaveField};
            // Argument 0 is the date, so the new values start at 1 while their fields start at
            // First. RecodeTime thus takes five arguments and fills fields 3 to 6.
            for (int i = 0; i < r.Count; ++i) f[r.First + i] = W(vm, i + 1);
            SetDate(vm, Recode(Dt(vm, 0), f));
        });
    }
    Fn(lib, "TryRecodeDateTime", 9, [](VM& vm) {
        int f[7];
        // All seven fields are given here, and a script passes RecodeLeaveFieldAsIs for those to
        // keep.
        for (int i = 0; i < 7; ++i) f[i] = W(vm, i + 1);
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryRecode(Dt(vm, 0), f, r);
        TryResult(vm, ok, 8, VarFromDateTime(r));
    }).SetByRefArgs({8});

    Fn(lib, "CompareDateTime", 2, [](VM& vm) { vm.SetResult(CompareDateTimes(Dt(vm, 0), Dt(vm, 1))); });
    Fn(lib, "CompareDate", 2, [](VM& vm) {
        TDateTime a = Dt(vm, 0), b = Dt(vm, 1);
        vm.SetResult(std::trunc(a) == std::trunc(b) ? 0 : a < b ? -1 : 1);
    });
    Fn(lib, "CompareTime", 2, [](VM& vm) {
        TDateTime a = Dt(vm, 0), b = Dt(vm, 1);
        // Whole days drop out of the difference, so 5.25 and 9.25 are the same time.
        vm.SetResult(FracOf(std::fabs(a - b)) < kOneMilliSecond ? 0 : FracOf(a) < FracOf(b) ? -1 : 1);
    });
    Fn(lib, "SameDateTime", 2, [](VM& vm) { vm.SetResult(std::fabs(Dt(vm, 0) - Dt(vm, 1)) < kOneMilliSecond); });
    Fn(lib, "SameDate", 2, [](VM& vm) { vm.SetResult(std::trunc(Dt(vm, 0)) == std::trunc(Dt(vm, 1))); });
    Fn(lib, "SameTime", 2, [](VM& vm) { vm.SetResult(FracOf(std::fabs(Dt(vm, 0) - Dt(vm, 1))) < kOneMilliSecond); });
    // The key function picks the part of a date to compare. A call without the fourth argument
    // includes both ends.
    auto inRange = [](VM& vm, auto key) {
        double v = key(Dt(vm, 0)), lo = key(Dt(vm, 1)), hi = key(Dt(vm, 2));
        bool inclusive = !Has(vm, 3) || vm.ArgValue(3).AsBoolean();
        vm.SetResult(inclusive ? v >= lo && v <= hi : v > lo && v < hi);
    };
    Fn(lib, "DateTimeInRange", 4, [inRange](VM& vm) { inRange(vm, [](double v) { return v; }); }, 3);
    // Cutting to days makes any time on the last day count as inside.
    Fn(lib, "DateInRange", 4, [inRange](VM& vm) { inRange(vm, [](double v) { return std::trunc(v); }); }, 3);
    Fn(lib, "TimeInRange", 4, [](VM& vm) {
        double v = FracOf(Dt(vm, 0)), lo = FracOf(Dt(vm, 1)), hi = FracOf(Dt(vm, 2));
        bool inclusive = !Has(vm, 3) || vm.ArgValue(3).AsBoolean();
        // A start later than the end means a range across midnight, where meeting either limit is
        // enough: 23:00 lies between 22:00 and 06:00.
        bool r = lo <= hi ? (inclusive ? v >= lo && v <= hi : v > lo && v < hi)
                          : (inclusive ? v >= lo || v <= hi : v > lo || v < hi);
        vm.SetResult(r);
    }, 3);

    Fn(lib, "DateTimeToJulianDate", 1, [](VM& vm) { vm.SetResult(DateTimeToJulianDate(Dt(vm, 0))); });
    Fn(lib, "JulianDateToDateTime", 1, [](VM& vm) { SetDate(vm, JulianDateToDateTime(Dbl(vm, 0))); });
    // The modified count starts at midnight and drops the leading digits: 2451545 becomes 51544.5.
    Fn(lib, "DateTimeToModifiedJulianDate", 1, [](VM& vm) { vm.SetResult(DateTimeToJulianDate(Dt(vm, 0)) - 2400000.5); });
    Fn(lib, "ModifiedJulianDateToDateTime", 1, [](VM& vm) { SetDate(vm, JulianDateToDateTime(Dbl(vm, 0) + 2400000.5)); });
    Fn(lib, "TryJulianDateToDateTime", 2, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryJulianDateToDateTime(Dbl(vm, 0), r);
        TryResult(vm, ok, 1, VarFromDateTime(r));
    }).SetByRefArgs({1});
    Fn(lib, "TryModifiedJulianDateToDateTime", 2, [](VM& vm) {
        TDateTime r = 0; // read for the call even when the routine fails
        bool ok = TryJulianDateToDateTime(Dbl(vm, 0) + 2400000.5, r);
        TryResult(vm, ok, 1, VarFromDateTime(r));
    }).SetByRefArgs({1});
    // Mac time stamps count seconds from 1904-01-01.
    static constexpr int64_t kMacToUnix = int64_t(24107) * 24 * 3600;
    Fn(lib, "DateTimeToMac", 1, [seconds](VM& vm) { vm.SetResult(seconds(EncodeDate(1904, 1, 1), Dt(vm, 0))); });
    Fn(lib, "MacToDateTime", 1, [](VM& vm) { SetDate(vm, IncSecond(EncodeDate(1904, 1, 1), I64(vm, 0))); });
    Fn(lib, "MacTimeStampToUnix", 1, [](VM& vm) { vm.SetResult(I64(vm, 0) - kMacToUnix); });
    Fn(lib, "UnixTimeStampToMac", 1, [](VM& vm) { vm.SetResult(I64(vm, 0) + kMacToUnix); });
    // DOS date/time words, packed with the runtime's own arithmetic (32-bit, wrapping).
    Fn(lib, "DateTimeToDosDateTime", 1, [](VM& vm) {
        TParts p = Parts(Dt(vm, 0));
        // The year ends up shifted by 25 bits, so only its low 7 bits survive. 2023 & 127 is 103,
        // less 1980 is -1877, and the low 7 bits of that are 43, the years since 1980. The
        // unsigned type makes the wrapping well defined.
        uint32_t r = static_cast<uint32_t>(-1980 + (p.Y & 127));
        r = ((((r << 4) + static_cast<uint32_t>(p.M)) << 5) + static_cast<uint32_t>(p.D)) << 16;
        uint32_t zs = ((static_cast<uint32_t>(p.H) << 6) + static_cast<uint32_t>(p.N)) << 5;
        // Five bits are left for the seconds, so they are stored in steps of two: 59 becomes 29
        // and reads back as 58.
        zs += static_cast<uint32_t>(p.S / 2);
        vm.SetResult(static_cast<int32_t>(r + (zs & 0xffff)));
    });
    Fn(lib, "DosDateTimeToDateTime", 1, [](VM& vm) {
        // Takes the fields off from the lowest bits up, so each shift must match the width of the
        // field just read: 5, 6, 5, 5 and 4 bits, which leaves 7 for the year.
        uint32_t v = static_cast<uint32_t>(I64(vm, 0));
        int sec = static_cast<int>(v & 31) * 2;
        v >>= 5;
        int min = static_cast<int>(v & 63);
        v >>= 6;
        int hour = static_cast<int>(v & 31);
        v >>= 5;
        int day = static_cast<int>(v & 31);
        v >>= 5;
        int month = static_cast<int>(v & 15);
        v >>= 4;
        int f[7] = {static_cast<int>(static_cast<int32_t>(v)) + 1980, month, day, hour, min, sec, 0};
        TDateTime r;
        // The bits can hold values that are no date. A word of 0 has month 0 and day 0, and raises
        // the error with "1980-00-00 00:00:00.000".
        if (!TryEncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5], f[6], r)) InvalidDateTimeError(f, 0);
        SetDate(vm, r);
    });
    Proc(lib, "InvalidDateTimeError", 8, [](VM& vm) {
        int f[7];
        for (int i = 0; i < 7; ++i) f[i] = W(vm, i);
        // Without a base date 0 is passed, which makes fields left as they are print as question
        // marks.
        InvalidDateTimeError(f, Has(vm, 7) ? Dt(vm, 7) : 0);
    }, 7);
    Proc(lib, "InvalidDateWeekError", 3, [](VM& vm) {
        throw EConvertError(Format("%d %d %d is not a valid dateweek", {W(vm, 0), W(vm, 1), W(vm, 2)}));
    });
    Proc(lib, "InvalidDateDayError", 2, [](VM& vm) {
        throw EConvertError(Format("Year %d does not have a day number %d", {W(vm, 0), W(vm, 1)}));
    });
    Proc(lib, "InvalidDateMonthWeekError", 4, [](VM& vm) {
        throw EConvertError(Format("Year %d, month %d, Week %d and day %d is not a valid date.", {W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3)}));
    });
    Proc(lib, "InvalidDayOfWeekInMonthError", 4, [](VM& vm) {
        throw EConvertError(Format("Year %d Month %d NDow %d DOW %d is not a valid date", {W(vm, 0), W(vm, 1), W(vm, 2), W(vm, 3)}));
    });
    Fn(lib, "DateTimeToUnix", 2, [](VM& vm) { vm.SetResult(DateTimeToUnix(Dt(vm, 0))); }, 1);
    Fn(lib, "UnixToDateTime", 2, [](VM& vm) { SetDate(vm, UnixToDateTime(I64(vm, 0))); }, 1);
}

} // namespace zf
