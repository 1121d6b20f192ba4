/*
 * Turns date-time values into text by a pattern, and text back into values. Formatting decodes the
 * value once in DateTimeFormatter, whose Format walks the pattern and appends to one result
 * string; AppendField calls Format again for the fields that stand for a format of the settings.
 * Parsing rests on ParseDate and ParseTime, which return an error message, empty on success; the
 * StrTo functions throw it as EConvertError, the Try ones reduce it to a bool, and the Def ones
 * fall back to a default. StrToDateTime and TryStrToDateTime divide date from time by different
 * rules.
 */
#include "rtl/date_format.h"

#include <array>
#include <cstdio>

#include "rtl/exceptions.h"

namespace zf {

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// ---------------------------------------------------------------------------------------------------------
// FormatDateTime

class DateTimeFormatter {
public:
    DateTimeFormatter(TDateTime value, const TFormatSettings& settings) : FSettings(settings) {
        DecodeDateFully(value, FYear, FMonth, FDay, FDayOfWeek);
        DecodeTime(value, FHour, FMinute, FSecond, FMilliSecond);
    }

    // `nesting` counts the formats expanded from the settings; they expand one level deep only.
    // `inTime` makes m and mm minutes throughout (a time format of the settings).
    void Format(std::string_view pattern, int nesting, bool inTime);
    std::string& Result() { return FResult; }

private:
    void AppendInt(int value, int digits);
    void AppendMonthName(const std::array<std::string, 12>& names);
    void AppendField(char token, size_t count, char lastToken, bool clock12, int nesting, bool inTime);

    // Held by reference, so the settings must outlive the formatter.
    const TFormatSettings& FSettings;
    int FYear, FMonth, FDay, FDayOfWeek, FHour, FMinute, FSecond, FMilliSecond;
    std::string FResult;
};

// An unquoted am/pm form anywhere in the pattern turns h and hh into a 12-hour clock.
bool UsesTwelveHourClock(std::string_view pattern) {
    for (size_t p = 0; p < pattern.size(); ++p) {
        const char c = pattern[p];
        if (c == '\'' || c == '"') {
            ++p;
            // Skips quoted text, where an a is literal; without a closing quote the rest of the
            // pattern is skipped.
            while (p < pattern.size() && pattern[p] != c)
                ++p;
        } else if (c == 'A' || c == 'a') {
            const std::string_view rest = pattern.substr(p);
            if (StartsWithText(rest, "A/P") || StartsWithText(rest, "AMPM") || StartsWithText(rest, "AM/PM"))
                return true;
        }
    }
    return false;
}

void DateTimeFormatter::AppendInt(int value, int digits) {
    char text[16];
    // Pads with zeros to the given width and never cuts: 7 gives "7" for width 0 and "07" for
    // width 2. The buffer holds any 32-bit int at the widths used here, at most 4.
    const int n = std::snprintf(text, sizeof text, "%0*d", digits, value);
    FResult.append(text, static_cast<size_t>(n));
}

void DateTimeFormatter::AppendMonthName(const std::array<std::string, 12>& names) {
    if (FMonth >= 1 && FMonth <= 12) FResult += names[FMonth - 1]; // month 0: a value before year 1
}

void DateTimeFormatter::Format(std::string_view pattern, int nesting, bool inTime) {
    // Stops endless recursion when a format of the settings names itself: a ShortDateFormat
    // holding "ddddd" is expanded at level 1, and its inner call at level 2 adds nothing.
    if (nesting > 1) return;
    // Decided for each pattern by itself: in "hh tt" an am/pm form inside LongTimeFormat puts that
    // expansion on 12 hours, while the outer hh stays on 24.
    const bool clock12 = UsesTwelveHourClock(pattern);
    // The last letter or space field, which decides whether m means minutes outside a time format.
    // Quotes, separators, am/pm and other characters leave it as it is, so in "h:m" the m is
    // minutes, while in "h m" the space comes between and m is the month.
    char lastToken = ' ';
    size_t cur = 0;
    while (cur < pattern.size()) {
        const char token = UpperAscii(pattern[cur]);
        size_t count = 1;
        switch (token) {
        case '\'':
        case '"': {
            // Only the same kind of quote closes the text, so each kind can enclose the other.
            // With no closing quote the rest is copied, and count then passes the end and stops
            // the loop.
            const size_t close = pattern.find(token, cur + 1);
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            FResult.append(pattern.substr(cur + 1, end - cur - 1));
            count = end + 1 - cur;
            break;
        }
        case 'A': {
            const std::string_view rest = pattern.substr(cur);
            const bool am = FHour < 12;
            if (StartsWithText(rest, "AMPM")) {
                count = 4;
                FResult += am ? FSettings.TimeAMString : FSettings.TimePMString;
            } else if (StartsWithText(rest, "AM/PM")) {
                count = 5;
                // Taken from the pattern itself, so its case is kept: "am/pm" at 15:00 gives "pm".
                FResult.append(rest.substr(am ? 0 : 3, 2));
            } else if (StartsWithText(rest, "A/P")) {
                count = 3;
                FResult.append(rest.substr(am ? 0 : 2, 1));
            } else {
                throw EConvertError("Illegal character in format string");
            }
            break;
        }
        case '/':
            FResult += FSettings.DateSeparator;
            break;
        case ':':
            FResult += FSettings.TimeSeparator;
            break;
        case ' ':
        case 'C':
        case 'D':
        case 'F':
        case 'H':
        case 'M':
        case 'N':
        case 'S':
        case 'T':
        case 'Y':
        case 'Z':
            // A run of the same letter, in either case, is one field: "Yyyy" has count 4.
            while (cur + count < pattern.size() && UpperAscii(pattern[cur + count]) == token)
                ++count;
            if (token == ' ')
                FResult.append(count, ' ');
            else
                AppendField(token, count, lastToken, clock12, nesting, inTime);
            lastToken = token;
            break;
        default: // copied, upper-cased like the runtime does
            FResult += token;
            break;
        }
        cur += count;
    }
}

void DateTimeFormatter::AppendField(char token, size_t count, char lastToken, bool clock12, int nesting,
                                    bool inTime) {
    // A single letter prints without padding, a longer run with at least two digits.
    const int width = count == 1 ? 0 : 2;
    switch (token) {
    case 'Y':
        // y and yy both give two digits, so 2005 prints as "05"; yyy and longer give four.
        if (count > 2)
            AppendInt(FYear, 4);
        else
            AppendInt(FYear % 100, 2);
        break;
    case 'M':
        if (lastToken == 'H' || inTime)
            AppendInt(FMinute, width);
        else if (count <= 2)
            AppendInt(FMonth, width);
        else
            AppendMonthName(count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames);
        break;
    case 'D':
        // One or two letters give the number, three and four the names, five ShortDateFormat and
        // six or more LongDateFormat. The name lookups rely on FDayOfWeek being 1 to 7.
        if (count <= 2)
            AppendInt(FDay, width);
        else if (count == 3)
            FResult += FSettings.ShortDayNames[FDayOfWeek - 1];
        else if (count == 4)
            FResult += FSettings.LongDayNames[FDayOfWeek - 1];
        else
            Format(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, nesting + 1, false);
        break;
    case 'H': {
        int hour = FHour;
        if (clock12) {
            // 0 and 12 both show as 12, and 15 as 3.
            hour %= 12;
            if (hour == 0) hour = 12;
        }
        AppendInt(hour, width);
        break;
    }
    case 'N':
        AppendInt(FMinute, width);
        break;
    case 'S':
        AppendInt(FSecond, width);
        break;
    case 'Z':
        // From zz on, three digits: 5 ms prints as "005".
        AppendInt(FMilliSecond, count == 1 ? 0 : 3);
        break;
    case 'T':
        // Passing true makes every m of the expansion minutes, even one that follows no hour.
        Format(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, nesting + 1, true);
        break;
    case 'C':
    case 'F':
        Format(FSettings.ShortDateFormat, nesting + 1, false);
        // With c the time appears only when the hour, minute or second is not zero; milliseconds
        // do not count, so half a second past midnight prints the date alone. With f the time is
        // not tested.
        if (token == 'F' || FHour != 0 || FMinute != 0 || FSecond != 0) {
            FResult += ' ';
            Format(FSettings.LongTimeFormat, nesting + 1, true);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Parsing

std::string InvalidDateFormatMessage(std::string_view text) {
    return "\"" + std::string(text) + "\" is not a valid date format";
}

std::string InvalidTimeMessage(std::string_view text) {
    return "\"" + std::string(text) + "\" is not a valid time";
}

// Parses a date of up to three numbers in the order of ShortDateFormat (only its first D, M and Y count).
// Returns an empty text on success, else the error message.
std::string ParseDate(std::string_view text, const TFormatSettings& settings, TDateTime& value) {
    const std::string_view order = settings.ShortDateFormat;
    const char separator = settings.DateSeparator;
    size_t len = text.size();
    auto isTrailingBlank = [](char c) {
        return c == ' ' || c == 8 || c == 9 || c == 10 || c == 12 || c == 13;
    };
    while (len > 0 && isTrailingBlank(text[len - 1]))
        --len;
    if (len == 0) return InvalidDateFormatMessage("");

    // Positions 1..3 of day, month and year; 0 when the format lacks one.
    int yearPos = 0, monthPos = 0, dayPos = 0, found = 0;
    for (size_t i = 0; i < order.size() && found < 3; ++i) {
        int* pos = nullptr;
        switch (UpperAscii(order[i])) {
        case 'Y':
            pos = &yearPos;
            break;
        case 'M':
            pos = &monthPos;
            break;
        case 'D':
            pos = &dayPos;
            break;
        }
        // Repeats of a letter are ignored, so dd/mm/yyyy gives day 1, month 2, year 3.
        if (pos && *pos == 0) *pos = ++found;
    }

    std::array<int32_t, 4> values{}; // 1-based like the positions
    int fields = 0;
    bool longYear = false;
    std::string digits;
    for (size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if (IsDigit(c)) digits += c;
        if (separator != ' ' && c == ' ') continue;
        // A number ends at a separator or at the last character. A trailing separator adds no
        // field: "1/2/" reads like "1/2".
        if (c == separator || (i == len - 1 && IsDigit(c))) {
            if (++fields > 3) return InvalidDateFormatMessage(text);
            // Leading zeros count here, so "0024" is year 24 as typed and skips the century window
            // below.
            if (fields == yearPos && digits.size() > 2) longYear = true;
            // The runtime reads each number as a 64-bit value and keeps its low 32 bits.
            const size_t first = digits.find_first_not_of('0');
            const std::string_view significant =
                first == std::string::npos ? std::string_view() : std::string_view(digits).substr(first);
            // An empty field, as in "1//2", is refused, and so is a number above the largest
            // int64; of two 19-digit strings the greater text is also the greater number.
            if (digits.empty() || significant.size() > 19 ||
                (significant.size() == 19 && significant > "9223372036854775807"))
                return InvalidDateFormatMessage(text);
            // For example, 4294967297 is 2^32 + 1, so it becomes 1.
            const int32_t number =
                significant.empty() ? 0 : static_cast<int32_t>(std::stoull(std::string(significant)));
            values[static_cast<size_t>(fields)] = number;
            digits.clear();
        } else if (!IsDigit(c)) {
            return InvalidDateFormatMessage(text);
        }
    }
    // A format that names only some of the parts accepts no more numbers than it names. Past this
    // test three fields imply three known positions, so the lookups by position below never hit
    // the unused element 0.
    if (found < 3 && fields > found) return InvalidDateFormatMessage(text);
    for (size_t i = 1; i <= 3; ++i)
        if (values[i] > 65535) return "Invalid date";

    int currentYear, currentMonth, currentDay;
    DecodeDate(Date(), currentYear, currentMonth, currentDay);
    int32_t year, month, day;
    if (fields == 3) {
        year = values[static_cast<size_t>(yearPos)];
        month = values[static_cast<size_t>(monthPos)];
        day = values[static_cast<size_t>(dayPos)];
    } else {
        // A lone number is a day of the current month. Two numbers are day and month in the
        // format's order, and its year position plays no part: under yyyy-mm-dd, "3-7" is 7 March
        // of this year.
        year = currentYear;
        if (fields < 2) {
            day = values[1];
            month = currentMonth;
        } else if (dayPos < monthPos) {
            day = values[1];
            month = values[2];
        } else {
            day = values[2];
            month = values[1];
        }
    }
    if (year >= 0 && year < 100 && !longYear) {
        // Places a short year in the hundred years that begin at windowStart. In 2024 with a
        // window of 50 that is 1974: 74 becomes 1974, and 73 becomes 1973, which lies before it,
        // so 2073. A window of 0 leaves the year in the current century.
        const int windowStart = currentYear - settings.TwoDigitYearCenturyWindow;
        year += windowStart / 100 * 100;
        if (settings.TwoDigitYearCenturyWindow > 0 && year < windowStart) year += 100;
    }
    // Negative numbers (wrapped from huge ones) pass as 16-bit values, as in the runtime.
    if (!TryEncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                       value))
        return "Invalid date";
    return {};
}

enum class DayHalf { None, AM, PM };

// Splits h[:n[:s[.z]]] with an optional AM/PM text before or after. Hours, minutes and seconds take at most
// two significant digits, milliseconds three.
bool SplitTime(std::string_view text, const TFormatSettings& settings, std::array<int, 4>& values,
               DayHalf& half) {
    constexpr int msecIndex = 3;
    const char separator = settings.TimeSeparator;
    const char decimal = settings.DecimalSeparator;
    const size_t len = text.size();
    // Parts missing from the text stay 0, so "10:30" has zero seconds.
    values = {};
    half = DayHalf::None;
    int index = 0; // the field the next number fills
    bool msecPending = false;
    size_t cur = 0;
    while (cur < len && text[cur] == ' ')
        ++cur;
    if (cur >= len || text[cur] == separator || text[cur] == decimal) return false;
    // True while a number must come next: at the start if the text begins with one, then after a
    // separator, the decimal sign or a leading AM/PM. A number clears it, so "10 30" fails at the
    // second number and "10:" at the end.
    bool digitPending = IsDigit(text[cur]);
    for (; cur < len; ++cur) {
        const char c = text[cur];
        if (IsDigit(c)) {
            if (!digitPending || index > msecIndex) return false;
            const size_t start = cur;
            while (cur + 1 < len && IsDigit(text[cur + 1]))
                ++cur;
            size_t significant = start;
            // Keeps at least one digit, so "000" is 0 and "0007" is 7.
            while (significant < cur && text[significant] == '0')
                ++significant;
            const size_t digits = cur - significant + 1;
            if (digits > 2 && !(digits == 3 && index == msecIndex)) return false;
            // Milliseconds are taken as a whole number, not as a fraction: "10:20:30.5" has 5 ms.
            values[static_cast<size_t>(index++)] = std::stoi(std::string(text.substr(significant, digits)));
            digitPending = false;
        } else if (c == ' ') {
            continue;
        } else if (c == separator) {
            // index is already 3 once the seconds are read, so milliseconds can follow only the
            // decimal sign.
            if (digitPending || index > 2) return false;
            digitPending = true;
            msecPending = false;
        } else if (c == decimal) {
            if (digitPending || msecPending || index != msecIndex) return false;
            digitPending = true;
            msecPending = true;
        } else {
            if (half != DayHalf::None || digitPending) return false;
            const size_t start = cur;
            // The word runs up to a blank, a digit or one of the separators, so "3PM" and "PM3"
            // need no blank.
            while (cur + 1 < len) {
                const char next = text[cur + 1];
                if (next == separator || next == ' ' || next == decimal || IsDigit(next)) break;
                ++cur;
            }
            const std::string_view word = text.substr(start, cur - start + 1);
            // The names of the settings come first; AM and PM are accepted beside them whatever
            // the settings hold.
            if (SameTextAscii(word, settings.TimeAMString))
                half = DayHalf::AM;
            else if (SameTextAscii(word, settings.TimePMString))
                half = DayHalf::PM;
            else if (SameTextAscii(word, "AM"))
                half = DayHalf::AM;
            else if (SameTextAscii(word, "PM"))
                half = DayHalf::PM;
            else
                return false;
            if (index == 0) {
                digitPending = true; // a leading AM/PM needs the time after it
            } else {
                index = msecIndex + 1; // nothing may follow a trailing one
                digitPending = false;
            }
        }
    }
    if (index == 0 || digitPending) return false;
    // Beside AM/PM the hour must be 1 to 12.
    if (half != DayHalf::None && (values[0] > 12 || values[0] == 0)) return false;
    return true;
}

std::string ParseTime(std::string_view text, const TFormatSettings& settings, TDateTime& value) {
    std::array<int, 4> values;
    DayHalf half;
    if (!SplitTime(text, settings, values, half)) return InvalidTimeMessage(text);
    // 12 PM stays 12 and 12 AM becomes 0; 3 PM becomes 15.
    if (half == DayHalf::PM && values[0] != 12)
        values[0] += 12;
    else if (half == DayHalf::AM && values[0] == 12)
        values[0] = 0;
    if (!TryEncodeTime(values[0], values[1], values[2], values[3], value)) return InvalidTimeMessage(text);
    return {};
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    size_t first = 0, last = text.size();
    // Drops control characters as well as blanks. The cast keeps bytes above 127, which a signed
    // char would make negative and so trim.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

// Splits a date and a time at white space. Either part may be missing; a lone part counts as a time when it
// holds the time separator (or, with equal separators, when it is no date).
void SplitDateTime(std::string_view text, const TFormatSettings& settings, std::string_view& datePart,
                   std::string_view& timePart) {
    datePart = timePart = {};
    text = Trim(text);
    if (text.empty()) return;
    if (settings.DateSeparator == ' ' && settings.TimeSeparator == ' ' &&
        text.find(' ') != std::string_view::npos) {
        // With both separators blank nothing marks where the time starts, so a text with a blank
        // goes to the date whole.
        datePart = text;
        return;
    }
    size_t split = text.size();
    if (settings.DateSeparator != ' ') {
        split = 1;
        while (split < text.size() && !IsWhiteSpace(text[split]))
            ++split;
    } else if (const size_t sep = text.find(settings.TimeSeparator); sep != std::string_view::npos) {
        // The last white space before the first time separator ends the date (and belongs to it).
        size_t p = sep + 1;
        // With a blank date separator, "1 2 2024 10:30" scans back from the colon to index 9,
        // giving "1 2 2024 " and "10:30". If no white space is found, p ends at 0 and the whole
        // text stays in one part.
        do
            --p;
        while (p != 0 && !IsWhiteSpace(text[p - 1]));
        if (p != 0) split = p;
    }
    datePart = text.substr(0, split);
    timePart = Trim(text.substr(split));
    if (!timePart.empty()) return;
    TDateTime ignored;
    const bool looksLikeTime = settings.DateSeparator != settings.TimeSeparator
                                   ? datePart.find(settings.TimeSeparator) != std::string_view::npos
                                   : !TryStrToDate(datePart, ignored, settings);
    if (looksLikeTime) std::swap(datePart, timePart);
}

} // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    return FormatDateTime(pattern, value, DefaultFormatSettings());
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings) {
    DateTimeFormatter formatter(value, settings);
    // An empty pattern acts as c.
    formatter.Format(pattern.empty() ? std::string_view("C") : pattern, 0, false);
    return std::move(formatter.Result());
}

std::string DateToStr(TDateTime value) {
    return FormatDateTime("ddddd", value);
}

std::string DateToStr(TDateTime value, const TFormatSettings& settings) {
    // ShortDateFormat is the outer pattern here, at level 0, so a field in it that stands for
    // another format is still expanded; through "ddddd" it would not be.
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

std::string TimeToStr(TDateTime value) {
    return FormatDateTime("tt", value);
}

std::string TimeToStr(TDateTime value, const TFormatSettings& settings) {
    // As the outer pattern, LongTimeFormat has m as minutes only after an hour, where "tt" makes
    // it minutes throughout.
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

std::string DateTimeToStr(TDateTime value, bool forceTimeIfZero) {
    return DateTimeToStr(value, DefaultFormatSettings(), forceTimeIfZero);
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings, bool forceTimeIfZero) {
    return FormatDateTime(forceTimeIfZero ? "f" : "c", value, settings);
}

TDateTime StrToDate(std::string_view text) {
    return StrToDate(text, DefaultFormatSettings());
}

TDateTime StrToDate(std::string_view text, const TFormatSettings& settings) {
    TDateTime value = 0;
    const std::string error = ParseDate(text, settings, value);
    if (!error.empty()) throw EConvertError(error);
    return value;
}

TDateTime StrToTime(std::string_view text) {
    return StrToTime(text, DefaultFormatSettings());
}

TDateTime StrToTime(std::string_view text, const TFormatSettings& settings) {
    TDateTime value = 0;
    const std::string error = ParseTime(text, settings, value);
    if (!error.empty()) throw EConvertError(error);
    return value;
}

TDateTime StrToDateTime(std::string_view text) {
    return StrToDateTime(text, DefaultFormatSettings());
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings) {
    std::string_view datePart, timePart;
    SplitDateTime(text, settings, datePart, timePart);
    // Blank text also comes here and fails as an empty date.
    if (timePart.empty()) return StrToDate(datePart, settings);
    if (datePart.empty()) return StrToTime(timePart, settings);
    // The time first: when both are wrong, the runtime reports the time.
    const TDateTime time = StrToTime(timePart, settings);
    return ComposeDateTime(StrToDate(datePart, settings), time);
}

bool TryStrToDate(std::string_view text, TDateTime& value) {
    return TryStrToDate(text, value, DefaultFormatSettings());
}

bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    return !text.empty() && ParseDate(text, settings, value).empty();
}

bool TryStrToTime(std::string_view text, TDateTime& value) {
    return TryStrToTime(text, value, DefaultFormatSettings());
}

bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    return !text.empty() && ParseTime(text, settings, value).empty();
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
    return TryStrToDateTime(text, value, DefaultFormatSettings());
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    // Without a time separator the text must be a date. Otherwise the last space before the first
    // separator divides the parts, so "1/2/2024 10:30" splits at index 8; "10:30 PM" has no space
    // before the colon and is read as a time.
    const size_t sep = text.find(settings.TimeSeparator);
    if (sep == std::string_view::npos) return TryStrToDate(text, value, settings);
    const size_t space = text.rfind(' ', sep);
    if (space == std::string_view::npos) return TryStrToTime(text, value, settings);
    TDateTime date, time;
    // Parsed into locals so that value changes only when both parts succeed.
    if (!TryStrToDate(text.substr(0, space), date, settings) ||
        !TryStrToTime(text.substr(space + 1), time, settings))
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateDef(std::string_view text, TDateTime defaultValue) {
    return StrToDateDef(text, defaultValue, DefaultFormatSettings());
}

TDateTime StrToDateDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings) {
    TDateTime value;
    // value holds nothing until a parse succeeds, so it must not be read on failure.
    return TryStrToDate(text, value, settings) ? value : defaultValue;
}

TDateTime StrToTimeDef(std::string_view text, TDateTime defaultValue) {
    return StrToTimeDef(text, defaultValue, DefaultFormatSettings());
}

TDateTime StrToTimeDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings) {
    TDateTime value;
    return TryStrToTime(text, value, settings) ? value : defaultValue;
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue) {
    return StrToDateTimeDef(text, defaultValue, DefaultFormatSettings());
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue, const TFormatSettings& settings) {
    TDateTime value;
    return TryStrToDateTime(text, value, settings) ? value : defaultValue;
}

} // namespace zf
