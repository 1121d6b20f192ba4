/*
 * Publishes the resize values under their stored names and gives a new object its starting values.
 * Construction runs through Reset, so a fresh object and one reset later hold the same values in
 * the fields set there. A new published value therefore needs both a line in the property list and
 * one in Reset.
 */
#include "effects/resize_settings.h"

namespace zf {

ZF_PUBLISHED(TResizeSettings) {
    using T = TResizeSettings;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("KeepOriginalSize", &T::KeepOriginalSize, &T::SetKeepOriginalSize);
    c.Property("Proportional", &T::Proportional, &T::SetProportional);
    c.Property("PixelUnit", &T::PixelUnit, &T::SetPixelUnit);
    c.Property("Mega", &T::Mega, &T::SetMega);
    c.Property("ProportionalSetting", &T::ProportionalSetting, &T::SetProportionalSetting);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("MaintainRatio", &T::MaintainRatio, &T::SetMaintainRatio);
    c.Property("EnlargeSmallImages", &T::EnlargeSmallImages, &T::SetEnlargeSmallImages);
    c.Property("Interpolated", &T::Interpolated, &T::SetInterpolated);
    c.Property("Filter", &T::Filter, &T::SetFilter);
    c.Property("AdjustResolution", &T::AdjustResolution, &T::SetAdjustResolution);
    c.Property("Resolution", &T::Resolution, &T::SetResolution);
    c.Property("ResolutionDisplayUnit", &T::ResolutionDisplayUnit, &T::SetResolutionDisplayUnit);
    c.Property("WidthDisplayUnit", &T::WidthDisplayUnit, &T::SetWidthDisplayUnit);
    c.Property("HeightDisplayUnit", &T::HeightDisplayUnit, &T::SetHeightDisplayUnit);
}

void TResizeSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    Reset();
}

// Writes the fields directly, so no setter runs and nothing is derived on the way; each dependent
// field has to be set here by hand.
void TResizeSettings::Reset() {
    FEnabled = true;
    FKeepOriginalSize = false;
    FProportional = true;
    FPixelUnit = puPixel;
    FMega = 2.0f;
    FProportionalSetting = rsAuto;
    FWidth = 640;
    FHeight = 480;
    FMaintainRatio = false;
    FEnlargeSmallImages = true;
    FInterpolated = false;
    FFilter = ifLanczos3;
    FAdjustResolution = false;
    FResolution = 300.0;
    FResolutionDisplayUnit = suInch;
    FWidthDisplayUnit = suPixel;
    FHeightDisplayUnit = suPixel;
    // Not in the property list. These repeat FWidth and FHeight, 640 by 480 with both display
    // units at pixels, so change the pairs together.
    FMeasuredWidth = 640;
    FMeasuredHeight = 480;
}

} // namespace zf
