#pragma once
// Track bars whose track shows the way a colour adjustment goes: red, green and blue balance, colour
// temperature (a fixed blue-to-yellow ramp, no colour is computed from a temperature) and tint.

#include <string>

#include "vector/controls/colour_tracks.h"

namespace zf {

// The bitmap track bar that fills its track with a two-colour ramp from left to right at an opacity.
class TvxRampTrackBar : public TvxBitmapTrackBar {
    ZF_CLASS(TvxRampTrackBar, TvxBitmapTrackBar)
public:
    using TvxBitmapTrackBar::TvxBitmapTrackBar;
    void FillBitmap() override;

protected:
    // Sets the range and value and paints the ramp the subclass names.
    void InitRamp(float AMin, float AMax, float AValue, const std::string& AFrom, const std::string& ATo,
                  float AOpacity);

private:
    std::string FFrom;
    std::string FTo;
    float FRampOpacity = 1;
};

class TvxRedTrackBar : public TvxRampTrackBar {
    ZF_CLASS(TvxRedTrackBar, TvxRampTrackBar)
public:
    explicit TvxRedTrackBar(TComponent* AOwner = nullptr);
};

class TvxGreenTrackBar : public TvxRampTrackBar {
    ZF_CLASS(TvxGreenTrackBar, TvxRampTrackBar)
public:
    explicit TvxGreenTrackBar(TComponent* AOwner = nullptr);
};

class TvxBlueTrackBar : public TvxRampTrackBar {
    ZF_CLASS(TvxBlueTrackBar, TvxRampTrackBar)
public:
    explicit TvxBlueTrackBar(TComponent* AOwner = nullptr);
};

class TvxTemperatureTrackBar : public TvxRampTrackBar {
    ZF_CLASS(TvxTemperatureTrackBar, TvxRampTrackBar)
public:
    explicit TvxTemperatureTrackBar(TComponent* AOwner = nullptr);
};

class TvxToneTrackBar : public TvxRampTrackBar {
    ZF_CLASS(TvxToneTrackBar, TvxRampTrackBar)
public:
    explicit TvxToneTrackBar(TComponent* AOwner = nullptr);
};

} // namespace zf
