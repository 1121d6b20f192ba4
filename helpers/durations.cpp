/*
 * Splits durations into time units and renders them as text, for day-based TDateTime values and
 * for millisecond counts. GetDurationString formats the fields that GetDuration extracts, while
 * MsToTimeString and MsToDateTime both start from MsToTimeValues. The caller's set of parts
 * decides which units appear in a text.
 */
#include "helpers/durations.h"

#include <cmath>

#include "rtl/date_format.h"
#include "rtl/numbers.h"

namespace zf {

namespace {

// Index 0 is the text for an empty result; the unit of a part stands at the part's value plus 1.
// ShortUnits must keep the same order.
constexpr const char* LongUnits[] = {"(none)",  "year(s)", "month(s)", "day(s)",
                                     "hour(s)", "min(s)",  "sec(s)",   "millisec(s)"};
constexpr const char* ShortUnits[] = {"-", "y", "m", "d", "h", "mi", "s", "ms"};

std::string ZeroFilled(uint64_t value, size_t width) {
    std::string digits = std::to_string(value);
    // Pads but never cuts: 100 hours at width 2 stay "100".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

void GetDuration(TDateTime duration, uint16_t& days, uint16_t& hours, uint16_t& minutes, uint16_t& seconds,
                 uint16_t& mSecs) {
    const double whole = std::trunc(duration);
    // Converting NaN, an infinity or a value beyond 64 bits to an integer is undefined, so these
    // give 0. Other values keep their low 16 bits: 70000 days become 4464.
    days = std::isfinite(whole) && std::fabs(whole) < 9.2e18
               ? static_cast<uint16_t>(static_cast<int64_t>(whole))
               : 0;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Frac(duration), h, m, s, ms);
    hours = static_cast<uint16_t>(h);
    minutes = static_cast<uint16_t>(m);
    seconds = static_cast<uint16_t>(s);
    mSecs = static_cast<uint16_t>(ms);
}

std::string GetDurationString(TDateTime duration, TTimeParts parts, bool hideZero, bool shortUnits) {
    uint16_t days, hours, minutes, seconds, mSecs;
    GetDuration(duration, days, hours, minutes, seconds, mSecs);
    // Years and months have no source in the duration, so their slots are fixed at 0 and show up
    // only when requested without hideZero.
    const uint32_t counts[] = {0, 0, days, hours, minutes, seconds, mSecs};
    const auto& units = shortUnits ? ShortUnits : LongUnits;
    std::string text;
    for (int part = tpYears; part <= tpMilliseconds; ++part) {
        if (!parts.Contains(static_cast<TTimePart>(part)) || (hideZero && counts[part] == 0)) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(counts[part]) + " " + units[part + 1];
    }
    // Without hideZero an empty set of parts gives an empty text instead.
    if (hideZero && text.empty()) text = units[0];
    return text;
}

std::string GetDateTimeString(TDateTime duration, TTimeParts parts, bool hideZero, bool shortUnits) {
    return GetDurationString(duration, parts, hideZero, shortUnits);
}

void MsToTimeValues(uint32_t ms, uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& mSecs) {
    hours = ms / 3600000;
    minutes = (ms % 3600000) / 60000;
    seconds = (ms % 60000) / 1000;
    mSecs = ms % 1000;
}

std::string MsToTimeString(int32_t ms, TTimeParts parts, std::string_view separator) {
    uint32_t h, m, s, milli;
    MsToTimeValues(static_cast<uint32_t>(ms), h, m, s, milli);
    // 64 bits: a carried count may outgrow 32 (hours into milliseconds)
    uint64_t minutes = m, seconds = s, mSecs = milli;
    std::string text;
    auto append = [&](uint64_t value, size_t width) {
        if (!text.empty()) text += separator;
        text += ZeroFilled(value, width);
    };
    // A unit left out is carried into the next smaller one, so the order from hours down matters.
    // 3725004 ms (1 h 2 min 5 s 4 ms) with minutes and seconds, separated by ":", gives "62:05";
    // the milliseconds have no smaller unit and are dropped.
    if (parts.Contains(tpHours))
        append(h, 2);
    else
        minutes += uint64_t(h) * 60;
    if (parts.Contains(tpMinutes))
        append(minutes, 2);
    else
        seconds += minutes * 60;
    if (parts.Contains(tpSeconds))
        append(seconds, 2);
    else
        mSecs += seconds * 1000;
    if (parts.Contains(tpMilliseconds)) append(mSecs, 3);
    return text;
}

int32_t TimeStringToMs(std::string_view text, std::string_view) {
    return DateTimeToMs(StrToTime(text));
}

TDateTime MsToDateTime(int32_t ms) {
    if (ms == 0) return 0;
    uint32_t h, m, s, milli;
    MsToTimeValues(static_cast<uint32_t>(ms), h, m, s, milli);
    // EncodeTime takes a time of day, so 86400000 ms or more is capped at exactly one day.
    if (h >= 24) return 1.0;
    return EncodeTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(milli));
}

int32_t DateTimeToMs(TDateTime dt) {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(dt, h, m, s, ms);
    // Only these four fields enter the sum, so whole days in dt are not counted.
    return ms + s * 1000 + m * 60000 + h * 3600000;
}

} // namespace zf
