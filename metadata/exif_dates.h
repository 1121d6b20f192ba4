#pragma once
// EXIF date texts: "yyyy:mm:dd hh:nn:ss".

#include <string>
#include <string_view>

#include "rtl/date_time.h"

namespace zf {

std::string DateTimeToExifDate(TDateTime value);
// Reads "yyyy:mm:dd hh:nn:ss" and its variants ("-", "/" or "." between the date parts, "T" before the time,
// no seconds, no time); a text of zeros gives 0. Raises EConvertError on a text it cannot read.
TDateTime ExifDateToDateTime(std::string_view text);

} // namespace zf
