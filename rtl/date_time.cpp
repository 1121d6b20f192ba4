/*
 * Turns TDateTime values into calendar and clock fields and back, does date arithmetic and reads
 * the local clock. Dates are encoded through DaysFromCivil and decoded through CivilFromDays, both
 * shifted by UnixDateDelta, while a time of day is decoded through the whole milliseconds of
 * DateTimeToTimeStamp. ComposeDateTime joins the two halves and subtracts the time when the date
 * is negative. Steps of hours and smaller go through IncFraction, days and weeks through
 * IncWholeDays, and both end in SkipTimeWarp; months and years change decoded fields and encode
 * them again. The only changing state is a per-thread copy of the last local second, shared by
 * Now, Date and Time.
 */
#include "rtl/date_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/format_settings.h"

namespace zf {

namespace {

// Half a millisecond in days. DecodeDate adds it so that a value just short of midnight rounds to
// the next day, as DecodeTime rounds the same value to 0:00.
constexpr double HalfMilliSecond = 1.0 / (MSecsPerDay * 2.0);
// Tolerance for the rounding errors of adding fractions of a day.
constexpr double DateTimeEpsilon = 2.2204460493e-16;
constexpr long double DateTimeEpsilonL = 2.2204460493e-16L;

constexpr int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                  {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Trunc into an integer that cannot overflow; values beyond any date collapse to the limits.
int64_t TruncToInt64(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // are settled before the cast. The limit lies just under 2^63.
    if (std::isnan(value)) return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit) return static_cast<int64_t>(limit);
    if (value <= -limit) return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(value);
}

double Int(double value) {
    return std::trunc(value);
}
// The runtime's Trunc yields an integer, so whole days are never -0.
double WholeDays(double value) {
    // trunc(-0.25) is -0.0; adding +0.0 makes it +0.0 and changes no other value.
    return std::trunc(value) + 0.0;
}
double Frac(double value) {
    return value - std::trunc(value);
}
long double FracL(long double value) {
    return value - std::trunc(value);
}

// Days between 1970-01-01 and the given proleptic Gregorian date (year >= 1).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // The year is counted from March, so a leap day falls at its end and January and February
    // belong to the year before. For 1970-01-01 this gives year 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2;
    const int64_t era = year / 400; // year >= 0 here
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
    // and so on.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    // Integer division truncates toward zero, so negative day numbers are shifted first to get a
    // floor; dayOfEra then stays within 0..146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the final day of an era
    // in year 399: (146096 - 100 + 4 - 1) / 365 is 399, not 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March = 0
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February were counted with the previous March-based year, so they get one year
    // back.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// The month must be checked before the day, because it indexes MonthDays.
bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthDays[IsLeapYear(year)][month - 1];
}

// The year is 64 bits wide because IncYear may report a sum that does not fit an int.
[[noreturn]] void InvalidDateTimeError(int64_t year, int month, int day, int hour, int minute, int second,
                                       int milliSecond) {
    const TFormatSettings& fs = DefaultFormatSettings();
    char text[128];
    std::snprintf(text, sizeof text, "%.4lld%c%.2d%c%.2d %.2d%c%.2d%c%.2d%c%.3d",
                  static_cast<long long>(year), fs.DateSeparator, month, fs.DateSeparator, day, hour,
                  fs.TimeSeparator, minute, fs.TimeSeparator, second, fs.DecimalSeparator, milliSecond);
    throw EConvertError(std::string("Invalid date/timestamp : \"") + text + "\"");
}

// Before day 0 the fraction is a positive time of day, so adding time to a negative value moves the fraction
// the other way, and a value crossing the gap between -1 and 0 must jump over it.
TDateTime IncNegativeTime(TDateTime value, TDateTime addend) {
    // Adds the addend's signed fraction to the positive time of day. For -1.25 plus one hour this
    // is 0.25 + 0.0417 = 0.2917, and the result is -1 - 0.2917.
    TDateTime newTime = -Frac(value) + Frac(addend);
    // Sums within the tolerance of a whole number are snapped to it, so that rounding noise does
    // not decide whether a day is carried.
    if (std::fabs(newTime - (Int(newTime) + 1)) <= DateTimeEpsilon)
        newTime = Int(newTime) + 1;
    else if (std::fabs(newTime - Int(newTime)) <= DateTimeEpsilon)
        newTime = Int(newTime);
    // The time fell before midnight, so a day is borrowed: -1.25 less 12 hours gives -0.25, which
    // becomes 0.75 on day -2, or -2.75.
    if (newTime < -DateTimeEpsilon) {
        newTime = 1.0 + newTime;
        value = Int(value) - 1;
    } else if (newTime >= 1.0 - DateTimeEpsilon) {
        // The time passed midnight, so a day is carried: -1.75 plus 12 hours gives 1.25, which
        // becomes 0.25 on day 0. The result -0.25 lies in the gap, and SkipTimeWarp then turns it
        // into 0.25.
        newTime = newTime - 1.0;
        value = Int(value) + 1;
    }
    return Int(value) + Int(addend) - newTime;
}

void SkipTimeWarp(TDateTime oldValue, TDateTime& newValue) {
    // Midnight reads the same either side of day 0. (The runtime's formula below moves such values a whole
    // day once its epsilon is lost to rounding, before about 1877 or after about 1922 when crossing; we do
    // not.)
    if (Frac(newValue) == 0) return;
    // The runtime evaluates these with its 80-bit floating point type; matching it keeps the last bit equal.
    const long double value = newValue;
    // Going down, 0.25 less 12 hours arrives as -0.25 and becomes -1 - 0.75 = -1.75, which is
    // 18:00 on the day before. Going up, a result between -1 and 0 is mirrored to the positive
    // time on day 0. Both need the value before the step to tell the direction.
    if (oldValue >= 0 && newValue < -DateTimeEpsilon)
        newValue =
            static_cast<double>(std::trunc(value - 1.0L + DateTimeEpsilonL) - FracL(1.0L + FracL(value)));
    else if (oldValue <= -1.0 && newValue > -1.0 + DateTimeEpsilon)
        newValue = static_cast<double>(std::trunc(value + 1.0L - DateTimeEpsilonL) +
                                       FracL(1.0L - std::fabs(FracL(1.0L + value))));
}

// Plain addition is enough while the sign stays the same. Across day 0 the fraction must be turned
// round: 0.25 less one day is -0.75, which SkipTimeWarp makes -1.25, still 06:00.
TDateTime IncWholeDays(TDateTime value, double days) {
    TDateTime result = value + days;
    SkipTimeWarp(value, result);
    return result;
}

TDateTime IncFraction(TDateTime value, TDateTime addend) {
    TDateTime result = value >= 0 ? value + addend : IncNegativeTime(value, addend);
    SkipTimeWarp(value, result);
    return result;
}

// The broken-down local time of the last second asked for on this thread, and the TZ it was made under:
// lists stamp every object they make, and working out a zone's rules costs far more than the stamp.
struct TLocalSecond {
    bool Kept = false;
    time_t Second = 0;
    std::tm Local{};
    // TZ as it was (Unset when there was none); a longer one is never kept.
    bool Unset = true;
    size_t ZoneLength = 0;
    char Zone[64] = {};

    // An unset TZ and an empty one are different keys, so Unset is compared apart from the text.
    bool Holds(time_t second, const char* zone) const {
        if (!Kept || second != Second) return false;
        if (!zone) return Unset;
        return !Unset && std::strlen(zone) == ZoneLength && std::memcmp(zone, Zone, ZoneLength) == 0;
    }
    void Keep(time_t second, const char* zone, const std::tm& local) {
        const size_t length = zone ? std::strlen(zone) : 0;
        // A TZ that does not fit also drops the second kept before, so Holds fails until a later
        // Keep succeeds.
        Kept = length < sizeof Zone;
        if (!Kept) return;
        Second = second;
        Local = local;
        Unset = !zone;
        ZoneLength = length;
        // Copied without a terminating null; ZoneLength marks the end.
        if (zone) std::memcpy(Zone, zone, length);
    }
};
// One copy for each thread, so Holds and Keep need no lock.
thread_local TLocalSecond tLocalSecond;

// The local wall-clock time, with milliseconds. A new second, or a TZ changed since, reads the zone again
// (tzset), so that the time follows TZ as it is now, set with or without a tzset of its own.
void LocalNow(std::tm& local, int& milliSecond) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    milliSecond = static_cast<int>(now.tv_nsec / 1000000);
    const char* zone = std::getenv("TZ");
    TLocalSecond& kept = tLocalSecond;
    // Only the second is reused; the milliseconds above are read anew on each call.
    if (kept.Holds(now.tv_sec, zone)) {
        local = kept.Local;
        return;
    }
    // localtime_r is not required to look at TZ again, so tzset must come first.
    tzset();
    localtime_r(&now.tv_sec, &local);
    kept.Keep(now.tv_sec, zone, local);
}

TDateTime LocalDate(const std::tm& local) {
    // Stays 0 if the fields are refused. tm_year counts from 1900 and tm_mon from 0.
    TDateTime date = 0;
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    return date;
}

TDateTime LocalTime(const std::tm& local, int milliSecond) {
    TDateTime time = 0;
    // A leap second (tm_sec = 60) is not a valid time; it counts as the last second of the minute.
    TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, milliSecond, time);
    return time;
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
    if (month < 1 || month > 12) throw ERangeError("Range check error");
    return MonthDays[IsLeapYear(year)][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    // On failure the caller's date is left untouched.
    if (!IsValidDate(year, month, day)) return false;
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
                            " is not a valid date");
    return date;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    // The time is subtracted on negative days, so 1 January 0001 runs from -693593 down to just
    // above -693594. The negated test also catches NaN, for which every comparison is false.
    if (!(date > -DateDelta)) { // NaN included
        year = month = day = 0;
        return;
    }
    // Rounds away from zero, since the time grows in that direction on either side of day 0:
    // 1.999999999 decodes as day 2.
    date += date > 0 ? HalfMilliSecond : -HalfMilliSecond;
    if (date > MaxDateTime) date = MaxDateTime;
    CivilFromDays(TruncToInt64(date) - UnixDateDelta, year, month, day);
}

bool DecodeDateFully(TDateTime date, int& year, int& month, int& day, int& dayOfWeek) {
    DecodeDate(date, year, month, day);
    dayOfWeek = DayOfWeek(date);
    return IsLeapYear(year);
}

bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime& time) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
        milliSecond < 0 || milliSecond >= 1000)
        return false;
    // The largest sum, 86399999, fits an int; the cast makes the division a floating-point one, so
    // 12:00 gives 0.5.
    time =
        static_cast<TDateTime>(hour * 3600000 + minute * 60000 + second * 1000 + milliSecond) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, milliSecond, time))
        throw EConvertError(std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second) + "." + std::to_string(milliSecond) +
                            " is not a valid time");
    return time;
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& milliSecond) {
    int ms = DateTimeToTimeStamp(time).Time;
    hour = ms / 3600000;
    ms %= 3600000;
    minute = ms / 60000;
    ms %= 60000;
    second = ms / 1000;
    milliSecond = ms % 1000;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // Takes the fraction without its sign, so a full date and time may be passed as the time, as
    // IncMonth does. Date -1 with time 0.25 gives -1.25.
    const TDateTime timeOfDay = std::fabs(Frac(time));
    return date < 0 ? WholeDays(date) - timeOfDay : WholeDays(date) + timeOfDay;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond,
                       TDateTime& value) {
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, milliSecond, time))
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond) {
    TDateTime value = 0;
    if (!TryEncodeDateTime(year, month, day, hour, minute, second, milliSecond, value))
        InvalidDateTimeError(year, month, day, hour, minute, second, milliSecond);
    return value;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& milliSecond) {
    DecodeTime(value, hour, minute, second, milliSecond);
    DecodeDate(value, year, month, day);
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
    // Milliseconds rounded half away from zero; the time of day counts from midnight even before day 0.
    double ms = value * MSecsPerDay;
    ms += ms < 0 ? -0.5 : 0.5;
    // An infinite or NaN value becomes midnight of day 0.
    const int64_t whole = std::isfinite(ms) ? TruncToInt64(ms) : 0;
    TTimeStamp result;
    // The remainder takes the sign of the dividend, so it is negated before day 0: -1.25 is
    // -108000000 ms, which gives 21600000 ms (06:00) and day -1.
    result.Time = static_cast<int>(whole < 0 ? -(whole % MSecsPerDay) : whole % MSecsPerDay);
    result.Date = static_cast<int>(DateDelta + whole / MSecsPerDay);
    return result;
}

TDateTime TimeStampToDateTime(const TTimeStamp& timeStamp) {
    return ComposeDateTime(timeStamp.Date - DateDelta, static_cast<TDateTime>(timeStamp.Time) / MSecsPerDay);
}

TDateTime Now() {
    std::tm local{};
    int milliSecond = 0;
    // Both halves come from one clock reading; calling Date and Time separately could straddle
    // midnight.
    LocalNow(local, milliSecond);
    return ComposeDateTime(LocalDate(local), LocalTime(local, milliSecond));
}

TDateTime Date() {
    std::tm local{};
    int milliSecond = 0;
    LocalNow(local, milliSecond);
    return LocalDate(local);
}

TDateTime Time() {
    std::tm local{};
    int milliSecond = 0;
    LocalNow(local, milliSecond);
    return LocalTime(local, milliSecond);
}

int DayOfWeek(TDateTime value) {
    // Day 0 was a Saturday: 1 + (-1 % 7) is 0, which the next line lifts to 7. Remainders of
    // negative days can take the result down to -5.
    const int result = static_cast<int>(1 + (TruncToInt64(value) - 1) % 7);
    return result <= 0 ? result + 7 : result;
}

TDateTime DateOf(TDateTime value) {
    return WholeDays(value);
}

TDateTime TimeOf(TDateTime value) {
    return Frac(value);
}

void IncAMonth(int& year, int& month, int& day, int numberOfMonths) {
    const int step = numberOfMonths >= 0 ? 1 : -1;
    year += numberOfMonths / 12;
    // The remainder keeps its sign, so one step of 12 is enough for a valid month: November plus 3
    // gives 13, then 1, February of the next year.
    int zeroBasedMonth = month + numberOfMonths % 12 - 1;
    if (zeroBasedMonth > 11 || zeroBasedMonth < 0) {
        zeroBasedMonth -= step * 12;
        year += step;
    }
    month = zeroBasedMonth + 1;
    // The month is tested again because the caller's month is not checked on entry. 31 January
    // plus one month ends on 28 or 29 February.
    if (month >= 1 && month <= 12 && day > MonthDays[IsLeapYear(year)][month - 1])
        day = MonthDays[IsLeapYear(year)][month - 1];
}

TDateTime IncMonth(TDateTime value, int numberOfMonths) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    IncAMonth(year, month, day, numberOfMonths);
    // Reuses the fraction of value itself, so the time is not rounded to milliseconds; IncYear
    // does round it by encoding decoded fields.
    return ComposeDateTime(EncodeDate(year, month, day), value);
}

TDateTime IncYear(TDateTime value, int numberOfYears) {
    int year, month, day, hour, minute, second, milliSecond;
    DecodeDateTime(value, year, month, day, hour, minute, second, milliSecond);
    // Added in 64 bits so that a large step cannot overflow before the range test.
    const int64_t newYear = int64_t{year} + numberOfYears;
    if (newYear < 1 || newYear > 9999)
        InvalidDateTimeError(newYear, month, day, hour, minute, second, milliSecond);
    if (month == 2 && day == 29 && !IsLeapYear(static_cast<int>(newYear))) day = 28;
    return EncodeDateTime(static_cast<int>(newYear), month, day, hour, minute, second, milliSecond);
}

TDateTime IncWeek(TDateTime value, int numberOfWeeks) {
    return IncWholeDays(value, numberOfWeeks * 7.0);
}

TDateTime IncDay(TDateTime value, int numberOfDays) {
    return IncWholeDays(value, numberOfDays);
}

TDateTime IncHour(TDateTime value, int64_t numberOfHours) {
    // Converted to double first, as integer division would drop the part of a day.
    return IncFraction(value, static_cast<double>(numberOfHours) / HoursPerDay);
}

TDateTime IncMinute(TDateTime value, int64_t numberOfMinutes) {
    return IncFraction(value, static_cast<double>(numberOfMinutes) / MinsPerDay);
}

TDateTime IncSecond(TDateTime value, int64_t numberOfSeconds) {
    return IncFraction(value, static_cast<double>(numberOfSeconds) / SecsPerDay);
}

TDateTime IncMilliSecond(TDateTime value, int64_t numberOfMilliSeconds) {
    return IncFraction(value, static_cast<double>(numberOfMilliSeconds) / MSecsPerDay);
}

int64_t DateTimeToUnix(TDateTime value) {
    int year, month, day, hour, minute, second, milliSecond;
    DecodeDateTime(value, year, month, day, hour, minute, second, milliSecond);
    // DecodeDate returns 0-0-0 for values before year 1, and this test turns that into an error.
    if (!IsValidDate(year, month, day)) InvalidDateTimeError(year, month, day, hour, minute, second, 0);
    // DaysFromCivil returns 64 bits, so the product does not overflow an int for dates after 2038.
    // Times before 1970 come out negative.
    return DaysFromCivil(year, month, day) * SecsPerDay + hour * 3600 + minute * 60 + second;
}

TDateTime UnixToDateTime(int64_t unixTime) {
    return IncSecond(UnixEpoch, unixTime);
}

} // namespace zf
