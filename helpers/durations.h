#pragma once
// Durations (date-times used as lengths of time, 1.0 = one day) and millisecond counts split into their
// parts, written as texts ("1 day(s), 12 hour(s)", "01:02:03") and converted to and from date-times.

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/date_time.h"
#include "rtl/set.h"

namespace zf {

enum TTimePart { tpYears, tpMonths, tpDays, tpHours, tpMinutes, tpSeconds, tpMilliseconds };
using TTimeParts = Set<TTimePart>;

// Days: the whole days (truncated, kept in 16 bits); the rest: the time of day of the fraction.
void GetDuration(TDateTime duration, uint16_t& days, uint16_t& hours, uint16_t& minutes, uint16_t& seconds,
                 uint16_t& mSecs);
// "count unit" for each part asked for, joined by ", "; years and months always count 0. HideZero leaves
// out parts of count 0 and gives "(none)" (short: "-") for an empty text.
std::string GetDurationString(TDateTime duration, TTimeParts parts, bool hideZero, bool shortUnits);
std::string GetDateTimeString(TDateTime duration, TTimeParts parts, bool hideZero, bool shortUnits);

void MsToTimeValues(uint32_t ms, uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& mSecs);
// The hour, minute, second and millisecond parts asked for, zero-filled to 2, 2, 2 and 3 digits (never
// cut) and joined by separator; a part left out is carried into the next smaller one.
std::string MsToTimeString(int32_t ms, TTimeParts parts, std::string_view separator);
// The time of day of a time text read in the locale's form, in milliseconds; EConvertError for no time.
int32_t TimeStringToMs(std::string_view text, std::string_view unused = {});
// 0 for 0, 1.0 (one day) from 24 hours on (a negative count counts as a large one), else the time of day.
TDateTime MsToDateTime(int32_t ms);
// The time of day of dt in milliseconds; the day part is ignored.
int32_t DateTimeToMs(TDateTime dt);

} // namespace zf
