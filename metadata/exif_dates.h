#pragma once
// EXIF date texts: "yyyy:mm:dd hh:nn:ss".

#include <string>
#include <string_view>

#include "rtl/date_time.h"

namespace zf {

std::string DateTimeToExifDate(TDateTime value);
// Reads "yyyy:mm:dd hh:nn:ss[:fff]" by position, any separator character, "yy:" taken as 20yy. What cannot be
// read ends the reading and keeps the components before it (1 January 1899 00:00 where none was read); a
// month, day, hour, minute or second out of range resets that component and ends the reading. An hour of 24
// raises EConvertError.
TDateTime ExifDateToDateTime(std::string_view text);
// True only for a text in the EXIF form or a variant of it ("-", "/" or "." between the date parts, "T"
// before the time, no seconds, no time) that names a real date; for callers that must tell dates from other
// texts. A text of zeros is no date.
bool TryReadExifDate(std::string_view text, TDateTime& value);

} // namespace zf
