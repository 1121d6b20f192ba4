#include "helpers/time_zones.h"

#include <ctime>

#include "rtl/numbers.h"

namespace zf {

namespace {

// Milliseconds from 1970-01-01 00:00 to `value`, reading the time of day of values before 1899-12-30 as
// the runtime does (-1.25 is 29 December 1899, 06:00), which plain arithmetic on the double would not.
int64_t MillisecondsSinceUnixEpoch(TDateTime value) {
    const TTimeStamp stamp = DateTimeToTimeStamp(value);
    return (static_cast<int64_t>(stamp.Date) - DateDelta - UnixDateDelta) * MSecsPerDay + stamp.Time;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Seconds east of GMT in force at the instant `t` (seconds since the epoch, GMT).
long OffsetAt(time_t t) {
    tm parts{};
    return localtime_r(&t, &parts) ? parts.tm_gmtoff : 0;
}

} // namespace

double TimeZoneOffset = GMTOffsetForDate(Now());

double GMTOffsetForDate(TDateTime value) {
    tzset(); // localtime_r alone need not notice a changed TZ
    const time_t wall = static_cast<time_t>(FloorDiv(MillisecondsSinceUnixEpoch(value), MSecsPerSec));
    // Read the wall time with the offset in force a day earlier, i.e. before any change near it. A time in
    // the gap when clocks go forward then lands after the change (daylight time); a time that occurs twice
    // when clocks go back lands before it (still daylight time) - the rule the Windows zone tables follow.
    const long offsetBefore = OffsetAt(wall - SecsPerDay);
    return static_cast<double>(OffsetAt(wall - offsetBefore)) / 3600.0;
}

TDateTime ToGMTTime(TDateTime value) {
    return IncMilliSecond(value, -Round(TimeZoneOffset * 3600000.0));
}

TDateTime GMTDate(TDateTime value) {
    return IncMilliSecond(value, -Round(GMTOffsetForDate(value) * 3600000.0));
}

double DateTimeToUnixStamp(TDateTime value) {
    return static_cast<double>(MillisecondsSinceUnixEpoch(value)) / MSecsPerSec;
}

} // namespace zf
