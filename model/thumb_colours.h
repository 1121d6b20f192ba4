#pragma once
// The colours thumbnails and previews are shown in: the monitor's settings when the options ask for them, a
// DNG's own input profile in place of the settings' source, and the settings applied to a picture.

#include <string>

#include "rtl/object.h"

namespace zf {

class TICSSettings;
class TvxBitmap32;

// The options' monitor settings when they use the monitor's profile for thumbnails; none otherwise.
TICSSettings* ThumbColourSettings();
// A copy of colours whose source is the DNG's own input profile (read from exifFileName).
Owned<TICSSettings> DngColourSettings(TICSSettings* colours, const std::string& exifFileName);
// Converts the picture with the settings.
void ApplyColourSettings(TvxBitmap32* picture, TICSSettings* colours);

} // namespace zf
