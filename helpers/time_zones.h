#pragma once
// Local time, GMT and Unix time stamps.
//
// A time zone is a double: hours east of GMT (5.5 is +05:30). Local offsets come from the system's time-zone
// database for the zone in TZ (or /etc/localtime), so they follow every daylight-saving rule of its history.

#include "rtl/date_time.h"

namespace zf {

// "No time zone known".
constexpr double DefaultTimeZone = -9999.0;

// The offset of local time from GMT in hours, set to GMTOffsetForDate(Now()) when the library starts.
// Callers may set it; ToGMTTime and the file-time routines use it.
extern double TimeZoneOffset;

// The offset of local time from GMT in hours in force at the local time `value`. A local time that is
// skipped when daylight saving starts counts as daylight time; a local time that occurs twice when it ends
// counts as daylight time too (its first occurrence).
double GMTOffsetForDate(TDateTime value);
// value - TimeZoneOffset hours.
TDateTime ToGMTTime(TDateTime value);
// The local time `value` as GMT, with the offset in force at that time.
TDateTime GMTDate(TDateTime value);

// Seconds since 1970-01-01 00:00 with milliseconds as the fraction. No zone conversion: a local time gives a
// local stamp. (UnixToDateTime, the way back, is the runtime's.)
double DateTimeToUnixStamp(TDateTime value);

} // namespace zf
