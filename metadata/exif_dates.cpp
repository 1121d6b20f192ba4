#include "metadata/exif_dates.h"

#include <cctype>

#include "rtl/format.h"
#include "rtl/string_utils.h"

namespace zf {

std::string DateTimeToExifDate(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return Format("%.4d:%.2d:%.2d %.2d:%.2d:%.2d", {y, mo, d, h, mi, s});
}

namespace {

// A component of fixed width; false when its characters are not a number.
bool Component(std::string_view text, size_t width, int& value) {
    if (text.size() < width) width = text.size();
    if (width == 0) return false;
    int result = 0;
    for (size_t i = 0; i < width; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        result = result * 10 + (text[i] - '0');
    }
    value = result;
    return true;
}

// Reads up to maxDigits digits at pos; false when there is none.
bool ReadDigits(std::string_view text, size_t& pos, int maxDigits, int& value) {
    size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(text[pos])))
        value = value * 10 + (text[pos++] - '0');
    return pos > start;
}

bool Skip(std::string_view text, size_t& pos, std::string_view chars) {
    if (pos < text.size() && chars.find(text[pos]) != std::string_view::npos) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

bool TryReadExifDate(std::string_view text, TDateTime& value) {
    const std::string trimmed = Trim(text);
    std::string_view t = trimmed;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool ok = ReadDigits(t, pos, 4, y) && Skip(t, pos, ":-/.") && ReadDigits(t, pos, 2, mo) &&
              Skip(t, pos, ":-/.") && ReadDigits(t, pos, 2, d);
    if (ok && pos < t.size()) {
        ok = Skip(t, pos, " Tt") && ReadDigits(t, pos, 2, h) && Skip(t, pos, ":.") && ReadDigits(t, pos, 2, mi);
        if (ok && Skip(t, pos, ":.")) ok = ReadDigits(t, pos, 2, s);
        // A fraction of a second or a zone after the time is ignored.
    }
    if (!ok || (y == 0 && mo == 0 && d == 0)) return false;
    return TryEncodeDateTime(y, mo, d, h, mi, s, 0, value);
}

// Components stand at fixed places with one separator between them (its character is not compared); the
// reading ends at the first component that is missing, not a number or out of its range.
TDateTime ExifDateToDateTime(std::string_view input) {
    std::string owned(input);
    const size_t colon = owned.find(':');
    if (colon == 2) owned = "20" + owned;
    std::string_view text = owned;
    int year = 1899, month = 1, day = 1, hour = 0, minute = 0, second = 0, milliSecond = 0;
    do {
        if (text.size() < 4 || !Component(text, 4, year)) break;
        text = text.size() >= 6 ? text.substr(5) : std::string_view();
        int* parts[] = {&month, &day, &hour, &minute, &second};
        bool ended = false;
        for (int i = 0; i < 5 && !ended; ++i) {
            if (text.size() < 2 || !Component(text, 2, *parts[i])) {
                ended = true;
                break;
            }
            const int limit = i == 0   ? 12
                              : i == 1 ? DaysInAMonth(year == 0 ? 1899 : year, month == 0 ? 1 : month)
                              : i == 2 ? 24
                                       : 59;
            if (*parts[i] > limit) {
                *parts[i] = i < 2 ? 1 : 0;
                ended = true;
            }
            text = text.size() >= 4 ? text.substr(3) : std::string_view();
        }
        if (ended || text.size() < 2 || !Component(text, 3, milliSecond)) break;
        if (milliSecond > 999) milliSecond = 0;
    } while (false);
    if (year == 0) year = 1899;
    if (month == 0) month = 1;
    if (day == 0) day = 1;
    // An hour of 24 passes the reading but cannot be encoded: EConvertError.
    return EncodeDateTime(year, month, day, hour, minute, second, milliSecond);
}

} // namespace zf
