#include "helpers/calendar_units.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

TDateTime LastMillisecondOf(TDateTime day) {
    return ComposeDateTime(day, EncodeTime(23, 59, 59, 999));
}

int YearOf(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return year;
}

// ISO weekday: Monday 1 .. Sunday 7.
int IsoWeekday(TDateTime value) {
    return (DayOfWeek(value) + 5) % 7 + 1;
}

constexpr int kOwnMinute = -1;

// value's date and hour with the minute (kOwnMinute: value's own), second and millisecond given.
TDateTime WithinHour(TDateTime value, int minute, int second, int milliSecond) {
    int year, month, day, hour, ownMinute, ownSecond, ownMilliSecond;
    DecodeDateTime(value, year, month, day, hour, ownMinute, ownSecond, ownMilliSecond);
    return ComposeDateTime(EncodeDate(year, month, day),
                           EncodeTime(hour, minute == kOwnMinute ? ownMinute : minute, second, milliSecond));
}

// The first year of the span of years (a decade, a century) that holds value.
int FirstYearOfSpan(TDateTime value, int years) {
    const int year = YearOf(value);
    return year - year % years;
}

} // namespace

TDateTime BeginOfMinute(TDateTime value) {
    return WithinHour(value, kOwnMinute, 0, 0);
}

TDateTime EndOfMinute(TDateTime value) {
    return WithinHour(value, kOwnMinute, 59, 999);
}

TDateTime BeginOfHour(TDateTime value) {
    return WithinHour(value, 0, 0, 0);
}

TDateTime EndOfHour(TDateTime value) {
    return WithinHour(value, 59, 59, 999);
}

// The day routines decode first so that a time a hair before midnight, which the runtime rounds up to the
// next day everywhere else, belongs to that next day here too.
TDateTime BeginOfDay(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return EncodeDate(year, month, day);
}

TDateTime EndOfDay(TDateTime value) {
    return LastMillisecondOf(BeginOfDay(value));
}

// Whole days are exact in a double, so plain day arithmetic steps over the turn of 1899 without the
// sign convention of the time of day getting in the way.
TDateTime BeginOfWeek(TDateTime value) {
    const TDateTime day = BeginOfDay(value);
    return day - (IsoWeekday(day) - 1);
}

TDateTime EndOfWeek(TDateTime value) {
    const TDateTime day = BeginOfDay(value);
    return LastMillisecondOf(day + (7 - IsoWeekday(day)));
}

TDateTime BeginOfMonth(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return EncodeDate(year, month, 1);
}

TDateTime EndOfMonth(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return LastMillisecondOf(EncodeDate(year, month, DaysInAMonth(year, month)));
}

TDateTime BeginOfYear(TDateTime value) {
    return EncodeDate(YearOf(value), 1, 1);
}

TDateTime EndOfYear(TDateTime value) {
    return LastMillisecondOf(EncodeDate(YearOf(value), 12, 31));
}

TDateTime BeginOfDecade(TDateTime value) {
    return EncodeDate(FirstYearOfSpan(value, 10), 1, 1);
}

TDateTime EndOfDecade(TDateTime value) {
    return LastMillisecondOf(EncodeDate(FirstYearOfSpan(value, 10) + 9, 12, 31));
}

TDateTime BeginOfCentury(TDateTime value) {
    return EncodeDate(FirstYearOfSpan(value, 100), 1, 1);
}

TDateTime EndOfCentury(TDateTime value) {
    return LastMillisecondOf(EncodeDate(FirstYearOfSpan(value, 100) + 99, 12, 31));
}

int LastDayOfMonth(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return DaysInAMonth(year, month);
}

int WeekNumberOfDate(TDateTime value) {
    const TDateTime day = BeginOfDay(value);
    const int year = YearOf(day);
    const TDateTime january1 = EncodeDate(year, 1, 1);
    // Days to add so that whole weeks counted from 1 January give the week number: January 1 lies in
    // week 1 when it is a Monday..Thursday, in the previous year's last week when it is a Friday..Sunday.
    static constexpr std::array<int, 8> offsetByIsoWeekday = {0, 7, 8, 9, 10, 4, 5, 6};
    const int week = (offsetByIsoWeekday[IsoWeekday(january1)] + static_cast<int>(day - january1)) / 7;
    if (week == 0) return WeekNumberOfDate(january1 - 1);
    // The last days of a year whose 31 December is a Monday..Wednesday belong to the next year's week 1.
    if (week == 53 && IsoWeekday(EncodeDate(year, 12, 31)) <= 3) return 1;
    return week;
}

int QuarterNumberOfDate(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    if (month >= 1 && month <= 3) return 1;
    if (month >= 4 && month <= 6) return 2;
    if (month >= 7 && month <= 9) return 3;
    return 4;
}

int FirstDayOfWeek() {
    return 1;
}

TDateTime DateOfWeekNumber(int year, int week) {
    const TDateTime january1 = EncodeDate(year, 1, 1);
    int weekOfJanuary1 = WeekNumberOfDate(january1);
    if (weekOfJanuary1 >= 52) weekOfJanuary1 = 0; // 1 January still belongs to the previous year
    return BeginOfWeek(january1 + (week - weekOfJanuary1) * 7.0);
}

TDateTime StrAsDate(std::string_view text) {
    if (text.size() < 6) return -1;
    const int year = StrToInt(text.substr(0, 4));
    const int month = StrToInt(text.substr(4, 2));
    const int day = text.size() > 6 ? StrToInt(text.substr(6, 2)) : 1;
    if (year == 0 || month == 0 || day == 0) return 0;
    TDateTime result = 0;
    return TryEncodeDate(year, month, day, result) ? result : 0;
}

std::string WindowsCountryISO() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = std::getenv(name);
        if (locale && *locale) break;
    }
    if (!locale) return "en";
    std::string language(locale);
    language = LowerCase(language.substr(0, language.find_first_of("_.@-")));

    // Locale names that the system's language table writes differently.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> renamed = {{
        {"nb", "no"},
        {"nn", "no"},
        {"id", "in"},
        {"yi", "ji"},
        {"iw", "he"},
        {"hsb", "sb"},
        {"dsb", "sb"},
        {"st", "sx"},
    }};
    for (const auto& [from, to] : renamed)
        if (language == from) language = to;

    static constexpr std::array<std::string_view, 57> tableLanguages = {
        "af", "ar", "be", "bg", "ca", "cs", "da", "de", "el", "en", "es", "et", "eu", "fa", "fi",
        "fo", "fr", "gd", "he", "hi", "hr", "hu", "in", "is", "it", "ja", "ji", "ko", "lt", "lv",
        "mk", "ms", "mt", "nl", "no", "pl", "pt", "rm", "ro", "ru", "sb", "sk", "sl", "sq", "sr",
        "sv", "sx", "th", "tn", "tr", "ts", "uk", "ur", "vi", "xh", "zh", "zu",
    };
    for (std::string_view code : tableLanguages)
        if (language == code) return language;
    return "en";
}

} // namespace zf
