#pragma once
// Locale-dependent texts and separators used by number and date formatting.

#include <array>
#include <string>

namespace zf {

struct TFormatSettings {
    unsigned char CurrencyFormat = 1;
    unsigned char NegCurrFormat = 5;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    unsigned char CurrencyDecimals = 2;
    char DateSeparator = '-';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    std::string CurrencyString = "$";
    std::string ShortDateFormat = "d/m/y";
    std::string LongDateFormat = "dd\" \"mmmm\" \"yyyy";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
    // Index 0 is Sunday, as DayOfWeek counts from Sunday = 1.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    unsigned short TwoDigitYearCenturyWindow = 50;

    // The runtime's defaults, never changed: "." decimal, no locale. For texts that must not depend on locale.
    static const TFormatSettings& Invariant();
};

// The process-wide settings that the routines without an explicit settings argument use.
// They start as the runtime's defaults, independent of the C locale; the program may adjust them at start.
TFormatSettings& DefaultFormatSettings();

} // namespace zf
