#include "helpers/iso_dates.h"

#include <cmath>
#include <cstdio>

#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

std::string ZoneSuffix(double zone) {
    if (zone == 0) return "Z";
    // Whole seconds first, so that a zone read as 5 + 20/60 (a hair below 5:20) still writes 05:20.
    const int64_t seconds = Round(std::fabs(zone) * 3600);
    char text[32];
    std::snprintf(text, sizeof text, "%c%.2lld:%.2lld", zone < 0 ? '-' : '+',
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds % 3600 / 60));
    return text;
}

bool IsZoneSign(char c) {
    return c == '+' || c == '-' || c == ' ';
}

// Whether `head`, the text before a zone that starts with a space, ends in a time. Without one the space
// separates a date from a time ("2013-06-20 10:20") and is no zone at all.
bool EndsInTime(std::string_view head) {
    if (head.find_first_of("Tt ") != std::string_view::npos) return true;
    const size_t colon = head.find(':');
    return colon != std::string_view::npos && colon <= 2; // "10:20:30", not the EXIF date "2013:06:20"
}

// Takes a zone suffix off text: "Z", "+hh:nn", "-hhnn" or " hh:nn". Raises EConvertError for a suffix
// whose hours or minutes are no numbers.
void TakeZone(std::string& text, double& timeZone) {
    if (text.size() <= 6) return;
    if (text.back() == 'Z') {
        timeZone = 0;
        text.pop_back();
        return;
    }
    size_t tailLength = 6;
    std::string tail = text.substr(text.size() - tailLength);
    const size_t colon = tail.find(':');
    if (colon == std::string::npos || colon > 3) {
        tailLength = 5;
        tail = text.substr(text.size() - tailLength);
        if (IsZoneSign(tail[0]) && IsValidNumberString(tail.substr(1), false)) tail.insert(3, ":");
    }
    if (!IsZoneSign(tail[0]) || tail[3] != ':') return;
    const std::string_view head = std::string_view(text).substr(0, text.size() - tailLength);
    if (tail[0] == ' ' && !EndsInTime(head)) return;
    const int hours = StrToInt(tail.substr(1, 2));
    const int minutes = StrToInt(tail.substr(4, 2));
    // No zone is 15 hours or more away from GMT: "13-06-2013" ends in a year, not in the zone -20:13.
    if (hours > 14 || minutes > 59) return;
    const double zone = hours + minutes / 60.0;
    timeZone = tail[0] == '-' ? -zone : zone;
    text.resize(head.size());
}

// hh:nn[:ss] or hhnnss, with an optional fraction of a second; 0 for anything else.
TDateTime ReadTime(std::string timeText) {
    try {
        if (timeText.empty()) return 0;
        double secondFraction = 0;
        size_t point = timeText.find('.');
        if (point == std::string::npos) point = timeText.find(',');
        if (point != std::string::npos) {
            const std::string digits = timeText.substr(point + 1);
            int32_t value = 0;
            if (TryStrToInt(digits, value))
                secondFraction = value / std::pow(10.0, static_cast<double>(digits.size()));
            timeText.resize(point);
        }
        TDateTime time = 0;
        if (timeText.find(':') != std::string::npos) {
            const TFormatSettings& settings = DefaultFormatSettings();
            time = StrToTime(
                StringReplace(timeText, ":", std::string(1, settings.TimeSeparator), {rfReplaceAll}),
                settings);
        } else if (timeText.size() == 6) {
            time = EncodeTime(StrToInt(timeText.substr(0, 2)), StrToInt(timeText.substr(2, 2)),
                              StrToInt(timeText.substr(4, 2)), 0);
        }
        return time + secondFraction / SecsPerDay;
    } catch (const Exception&) {
        return 0;
    }
}

// yyyy-mm[-dd], yyyy:mm[:dd], yyyymmdd, yyyymm or yyyy. Raises for parts that are not numbers, for
// impossible dates and for a text of one part in none of these forms (a locale date such as "20.06.2013").
TDateTime ReadDate(const std::string& text) {
    TStringList items;
    if (Tokenize(text, "-", &items) == 1) {
        items.Clear();
        Tokenize(text, ":", &items);
    }
    if (items.Count() == 1) {
        items.Clear();
        if (text.size() == 8 || text.size() == 6) {
            items.Add(text.substr(0, 4));
            items.Add(text.substr(4, 2));
            if (text.size() == 8) items.Add(text.substr(6, 2));
        } else if (text.size() == 4 && IsValidNumberString(text, false)) {
            items.Add(text);
            items.Add("1");
        }
    }
    if (items.Count() < 2) throw EConvertError("Invalid date");
    const int year = StrToInt(items.Strings(0));
    const int month = StrToInt(items.Strings(1));
    const int day =
        items.Count() > 2 && IsValidNumberString(items.Strings(2), false) ? StrToInt(items.Strings(2)) : 1;
    if (year == 0 || month == 0 || day == 0) return 0;
    return EncodeDate(year, month, day);
}

} // namespace

std::string DateTimeToISODateString(TDateTime dateTime, double timeZone, int kind) {
    int year, month, day, hour, minute, second, milliSecond;
    DecodeDateTime(dateTime, year, month, day, hour, minute, second, milliSecond);
    char text[64] = "";
    const int length =
        kind == isoDateTime ? std::snprintf(text, sizeof text, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", year, month,
                                            day, hour, minute, second)
        : kind == isoDate   ? std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", year, month, day)
        : kind == isoTime   ? std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", hour, minute, second)
                            : 0;
    std::string result(text, static_cast<size_t>(length));
    if ((kind == isoDateTime || kind == isoTime) && milliSecond != 0) {
        std::snprintf(text, sizeof text, ".%.3d", milliSecond);
        result += text;
    }
    return result + ZoneSuffix(timeZone == DefaultTimeZone ? GMTOffsetForDate(dateTime) : timeZone);
}

TDateTime ISODateStringToDateTime(std::string_view original, double& timeZone) {
    timeZone = TimeZoneOffset;
    if (Trim(original).size() <= 3) return 0;

    std::string text(original);
    if (const size_t dashes = text.find("--"); dashes != std::string::npos) text.replace(dashes, 2, "-");
    timeZone = DefaultTimeZone;
    TakeZone(text, timeZone);
    const std::string withoutZone = text;

    TDateTime timePart = 0;
    size_t separator = text.find_first_of("Tt");
    if (separator == std::string::npos && text.size() > 10 && text[10] == ' ') separator = 10;
    if (separator != std::string::npos) {
        timePart = ReadTime(text.substr(separator + 1));
        text.resize(separator);
    }

    TDateTime datePart = 0;
    try {
        datePart = ReadDate(text);
    } catch (const Exception&) {
        TDateTime value = 0;
        // Not one of the forms above: perhaps the locale's form ("20/06/2013 10:20", "10:20:30+02:00").
        if (TryStrToDateTime(withoutZone, value)) return value;
        datePart = 0;
    }
    return datePart < 0 ? datePart - timePart : datePart + timePart;
}

} // namespace zf
