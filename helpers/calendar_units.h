#pragma once
// Calendar routines of the helper library: the start and end of calendar units, ISO 8601 weeks, quarters,
// the compact date reader and the user's language code. Weeks run from Monday to Sunday throughout.
//
// The begin and end routines raise EConvertError (EncodeDate's invalid-date error) when
// the unit would start or end outside the years 1..9999, for example BeginOfDecade in the years 1..9.

#include <string>
#include <string_view>

#include "rtl/date_time.h"

namespace zf {

TDateTime BeginOfMinute(TDateTime value); // seconds and milliseconds 0
TDateTime EndOfMinute(TDateTime value);   // hh:nn:59.999
TDateTime BeginOfHour(TDateTime value);
TDateTime EndOfHour(TDateTime value); // hh:59:59.999
TDateTime BeginOfDay(TDateTime value);
TDateTime EndOfDay(TDateTime value);    // 23:59:59.999
TDateTime BeginOfWeek(TDateTime value); // the Monday on or before, 00:00
TDateTime EndOfWeek(TDateTime value);   // the Sunday on or after, 23:59:59.999
TDateTime BeginOfMonth(TDateTime value);
TDateTime EndOfMonth(TDateTime value);
TDateTime BeginOfYear(TDateTime value);
TDateTime EndOfYear(TDateTime value);
TDateTime BeginOfDecade(TDateTime value);  // 1 January of Y - Y mod 10
TDateTime EndOfDecade(TDateTime value);    // 31 December of Y - Y mod 10 + 9, 23:59:59.999
TDateTime BeginOfCentury(TDateTime value); // 1 January of Y - Y mod 100
TDateTime EndOfCentury(TDateTime value);   // 31 December of Y - Y mod 100 + 99, 23:59:59.999

// The number of days of the value's month (28..31).
int LastDayOfMonth(TDateTime value);
// The ISO 8601 week number, 1..53 (week 1 holds the year's first Thursday).
int WeekNumberOfDate(TDateTime value);
// 1 for January..March, 2 for April..June, 3 for July..September, 4 otherwise.
int QuarterNumberOfDate(TDateTime value);
// The ISO weekday number of the first day of the week: always 1 (Monday).
int FirstDayOfWeek();
// The Monday, 00:00, of ISO week `week` of `year`; weeks past the year's last run on into the next year.
TDateTime DateOfWeekNumber(int year, int week);

// Reads the compact forms "yyyymmdd" and "yyyymm" (day 1). A text shorter than 6 characters gives -1; an
// impossible date or a zero part gives 0; a part that is not a number raises EConvertError.
TDateTime StrAsDate(std::string_view text);

// The two-letter language code of the user's locale (LC_ALL, LC_MESSAGES, then LANG), written as the
// system's language table writes it ("no" for Norwegian, "in" for Indonesian ...); "en" when the locale
// names no language of that table (the "C" and "POSIX" locales included).
std::string WindowsCountryISO();

} // namespace zf
