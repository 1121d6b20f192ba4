#pragma once
// Dates and times as text, with the runtime's FormatDateTime patterns and its parsing rules.
//
// Patterns (letters in any case):
//   c       short date, then " " and the long time unless the time is exactly 0:00:00
//   f       short date, " ", long time (always)
//   d dd    day of month (dd: two digits)      ddd dddd   short / long day name
//   ddddd   short date format                   dddddd     long date format
//   m mm    month (mm: two digits)              mmm mmmm   short / long month name
//           after h or hh (or inside a time format) m and mm are minutes instead
//   y yy    two-digit year                      yyy yyyy   four-digit year
//   h hh n nn s ss   hour, minute, second       z zzz      milliseconds (zzz: three digits)
//   t tt    short / long time format
//   am/pm a/p       12-hour clock, printing that text's own "am"/"pm" or "a"/"p" part
//   ampm            12-hour clock, printing the settings' TimeAMString / TimePMString
//   / :     the settings' date and time separators
//   '..' ".."       literal text; other characters are copied (ASCII letters upper-cased, as the runtime
//   does)
// A pattern's nested formats (ddddd, t, c ...) expand one level deep only. An "a" that starts none of the
// am/pm forms raises EConvertError.

#include <string>
#include <string_view>

#include "rtl/date_time.h"
#include "rtl/format_settings.h"

namespace zf {

// An empty pattern means "c".
std::string FormatDateTime(std::string_view pattern, TDateTime value);
std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings);

std::string DateToStr(TDateTime value);
std::string DateToStr(TDateTime value, const TFormatSettings& settings);
std::string TimeToStr(TDateTime value);
std::string TimeToStr(TDateTime value, const TFormatSettings& settings);
// Date and long time; at exactly midnight the time is left out unless forceTimeIfZero.
std::string DateTimeToStr(TDateTime value, bool forceTimeIfZero = false);
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings, bool forceTimeIfZero = false);

// Dates: up to three numbers split by DateSeparator, in the order of day, month and year in ShortDateFormat.
// A missing year is the current year, a missing month the current month; a year of one or two digits is
// placed within TwoDigitYearCenturyWindow years before the current one. Spaces are ignored. Raises
// EConvertError ""<s>" is not a valid date format" or "Invalid date".
TDateTime StrToDate(std::string_view text);
TDateTime StrToDate(std::string_view text, const TFormatSettings& settings);
// Times: h[:n[:s[.z]]] with TimeSeparator and DecimalSeparator, optionally with AM/PM (the settings' texts or
// "AM"/"PM", any case) before or after. Raises EConvertError ""<s>" is not a valid time".
TDateTime StrToTime(std::string_view text);
TDateTime StrToTime(std::string_view text, const TFormatSettings& settings);
// A date, a time, or a date and a time separated by white space (the first white space splits them, so
// "10:30 PM" is read as a date "10:30" and fails; TryStrToDateTime reads it as a time).
TDateTime StrToDateTime(std::string_view text);
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings);

bool TryStrToDate(std::string_view text, TDateTime& value);
bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(std::string_view text, TDateTime& value);
bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
// The runtime's second rule: the date ends at the last space before the first TimeSeparator; without a
// TimeSeparator the whole text is a date. StrToDateTimeDef follows this rule too.
bool TryStrToDateTime(std::string_view text, TDateTime& value);
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);

TDateTime StrToDateDef(std::string_view text, TDateTime defaultValue);
TDateTime StrToDateDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings);
TDateTime StrToTimeDef(std::string_view text, TDateTime defaultValue);
TDateTime StrToTimeDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings);
TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue);
TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings);

} // namespace zf
