#include "metadata/exif_dates.h"

#include <cctype>

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"

namespace zf {

std::string DateTimeToExifDate(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return Format("%.4d:%.2d:%.2d %.2d:%.2d:%.2d", {y, mo, d, h, mi, s});
}

namespace {

// Reads up to maxDigits digits at pos; false when there is none.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& value) {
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

TDateTime ExifDateToDateTime(std::string_view text) {
    std::string trimmed = Trim(text);
    std::string_view t = trimmed;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool ok = ReadNumber(t, pos, 4, y) && Skip(t, pos, ":-/.") && ReadNumber(t, pos, 2, mo) &&
              Skip(t, pos, ":-/.") && ReadNumber(t, pos, 2, d);
    if (ok && pos < t.size()) {
        ok = Skip(t, pos, " Tt") && ReadNumber(t, pos, 2, h) && Skip(t, pos, ":.") && ReadNumber(t, pos, 2, mi);
        if (ok && Skip(t, pos, ":.")) ok = ReadNumber(t, pos, 2, s);
        // A fraction of a second or a zone after the time is not part of the EXIF form, and is ignored.
    }
    if (!ok) throw EConvertError(Format("'%s' is not a valid EXIF date", {trimmed}));
    if (y == 0 && mo == 0 && d == 0) return 0;
    TDateTime result;
    if (!TryEncodeDateTime(y, mo, d, h, mi, s, 0, result))
        throw EConvertError(Format("'%s' is not a valid EXIF date", {trimmed}));
    return result;
}

} // namespace zf
