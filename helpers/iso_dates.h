#pragma once
// Date-times as ISO 8601 texts with a time-zone suffix, and the tolerant reader for the variants found in
// picture metadata. The zone travels beside the date-time, which is never shifted between zones.

#include <string>
#include <string_view>

#include "helpers/time_zones.h"

namespace zf {

// What DateTimeToISODateString writes before the zone.
enum TISODateKind { isoDateTime = 0, isoDate = 1, isoTime = 2 };

// "2013-06-20T10:20:30.045+02:00": the milliseconds only when not 0; kind 1 gives "2013-06-20+02:00", kind 2
// "10:20:30+02:00", any other kind the zone alone. A zone of 0 is "Z"; DefaultTimeZone writes the local
// offset in force at dateTime.
std::string DateTimeToISODateString(TDateTime dateTime, double timeZone, int kind = isoDateTime);

// Reads "2013-06-20T10:20:30", with "T" or a space before the time (any case), an optional fraction of a
// second after "." or ",", and an optional zone: "Z", "+02:00", "-0530", or " 02:00" (a "+" lost to URL
// decoding). Also the EXIF form "2013:06:20 10:20:30", the compact forms "20130620T102030", "20130620",
// "201306" and a year alone ("2013": 1 January). timeZone receives the zone read, DefaultTimeZone when the
// text names none. A text of 3 characters or fewer gives 0 and TimeZoneOffset as the zone.
// A date or time that cannot be read counts as 0 (after a last try with the locale's StrToDateTime on the
// whole text); only a zone whose hours or minutes are not numbers raises EConvertError.
TDateTime ISODateStringToDateTime(std::string_view text, double& timeZone);

} // namespace zf
