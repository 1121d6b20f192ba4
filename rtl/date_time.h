#pragma once
// TDateTime and the calendar routines of the runtime.
//
// A TDateTime counts days since 30 December 1899; the fraction is the time of day. Before that day the value
// is negative and its fraction is still read as a positive time: -1.25 is 29 December 1899, 06:00.
// Year, month, day and time fields are plain ints; the runtime's ranges apply (years 1..9999).

#include <cstdint>

namespace zf {

using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerHour = 60;
constexpr int SecsPerMin = 60;
constexpr int MSecsPerSec = 1000;
constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
constexpr int MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 1 January 0001 (day 1) to 30 December 1899 (day 0 of TDateTime).
constexpr int DateDelta = 693594;
// TDateTime of 1 January 1970, the Unix epoch.
constexpr int UnixDateDelta = 25569;
constexpr TDateTime UnixEpoch = UnixDateDelta;
constexpr TDateTime MinDateTime = -693593.99999999; // 0001-01-01 00:00:00.000
constexpr TDateTime MaxDateTime = 2958465.99999999; // 9999-12-31 23:59:59.999

// A date and time as whole days since 1 January 0001 (day 1) and milliseconds since midnight.
struct TTimeStamp {
    int Time = 0;
    int Date = 0;
};

bool IsLeapYear(int year);
// Raises ERangeError for a month outside 1..12.
int DaysInAMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError with the runtime's invalid-date text for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// Rounds to the nearest millisecond first, like DecodeTime. Values before 0001-01-01 decode as 0-0-0;
// values after 9999-12-31 as 9999-12-31.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// DecodeDate plus the day of the week (Sunday = 1); returns whether the year is a leap year.
bool DecodeDateFully(TDateTime date, int& year, int& month, int& day, int& dayOfWeek);

bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime& time);
// Raises EConvertError with the runtime's invalid-time text for a time that does not exist.
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond);
// Rounds to the nearest millisecond; the hour is always below 24 (a value a hair below midnight gives 0:00).
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& milliSecond);

// Joins the whole days of `date` with the time of day of `time`, following the sign convention above.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond,
                       TDateTime& value);
// Raises EConvertError "Invalid date/timestamp : "yyyy-mm-dd hh:nn:ss.zzz"".
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& milliSecond);

TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& timeStamp);

// The current local date and time (system time zone).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

// Whole days only (Trunc) and time of day only (Frac; negative for negative values).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// Adds months, clamping the day to the end of the target month; keeps the time of day.
// Raises EConvertError when the result falls outside years 1..9999.
TDateTime IncMonth(TDateTime value, int numberOfMonths = 1);
void IncAMonth(int& year, int& month, int& day, int numberOfMonths = 1);
// 29 February becomes 28 February in a year that is not a leap year; raises EConvertError (as EncodeDateTime)
// outside years 1..9999.
TDateTime IncYear(TDateTime value, int numberOfYears = 1);
// These move the time on, reading negative values by the sign convention above (IncHour(-1.25, 1) is
// -1.2916..., 07:00 on 29 December 1899) and stepping over the gap between -1 and 0.
TDateTime IncWeek(TDateTime value, int numberOfWeeks = 1);
TDateTime IncDay(TDateTime value, int numberOfDays = 1);
TDateTime IncHour(TDateTime value, int64_t numberOfHours = 1);
TDateTime IncMinute(TDateTime value, int64_t numberOfMinutes = 1);
TDateTime IncSecond(TDateTime value, int64_t numberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime value, int64_t numberOfMilliSeconds = 1);

// Seconds since 1970-01-01 00:00 UTC; the TDateTime is taken as UTC and its milliseconds are dropped.
// Raises EConvertError for a value before year 1.
int64_t DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(int64_t unixTime);

} // namespace zf
