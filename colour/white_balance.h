#pragma once
// TvxMacWhiteBalance: a small badge that shows a picture's white-balance setting as an icon with a hint. It
// only shows a value: no input, no events.

#include "vector/scene/shapes.h"

namespace zf {

class TvxPath;

enum TvxWhiteBalance {
    wbAuto, wbDaylight, wbShade, wbCloudy, wbTungsten, wbFluorescent, wbFlash, wbKelvin, wbCustom
};
ZF_ENUM_NAMES(TvxWhiteBalance, "wbAuto", "wbDaylight", "wbShade", "wbCloudy", "wbTungsten", "wbFluorescent",
              "wbFlash", "wbKelvin", "wbCustom")

class TvxMacWhiteBalance : public TvxRectangle {
    ZF_CLASS(TvxMacWhiteBalance, TvxRectangle)
public:
    explicit TvxMacWhiteBalance(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxWhiteBalance WhiteBalance() const { return FWhiteBalance; }
    // A different value sets the hint, the icon's size and its outline; values past wbKelvin show the custom
    // badge.
    void SetWhiteBalance(TvxWhiteBalance Value);

    TvxPath* Icon() const { return FIcon; }

private:
    TvxPath* FIcon = nullptr;
    TvxWhiteBalance FWhiteBalance = wbAuto;
};

} // namespace zf
