#pragma once
// TResizeSettings: whether and how a picture is resized when it is written out (keep its size, the longest
// side in pixels, megapixels, a fixed size stretched or kept within a frame), with the resolution and the
// units in which sizes are shown; the output size for a picture, the conversions between units, and the
// filling from an open picture.

#include <string>

#include "model/model_base.h"
#include "rtl/enum_info.h"
#include "vector/core/bitmap.h"

namespace zf {

class TImageItem;

enum TPixelUnit { puPixel, puMegaPixel };
ZF_ENUM_NAMES(TPixelUnit, "puPixel", "puMegaPixel")
enum TResizeSide { rsAuto, rsWidth, rsHeight };
ZF_ENUM_NAMES(TResizeSide, "rsAuto", "rsWidth", "rsHeight")
enum TSizeUnit { suInch, suCm, suPixel, suPercentage };
ZF_ENUM_NAMES(TSizeUnit, "suInch", "suCm", "suPixel", "suPercentage")

class TResizeSettings : public TCVAObject {
    ZF_CLASS(TResizeSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    // The values of a new object.
    void Reset();

    // Value from one unit into another, through Resolution (pixels per inch) and, for percentages, the
    // measured size of the last picture.
    double Convert(TSizeUnit fromUnit, TSizeUnit toUnit, double value) const;
    // Width and Height in their display units (to three decimals); Resolution in pixels per display unit.
    double WidthDisplayValue() const;
    double HeightDisplayValue() const;
    double ResolutionDisplayValue() const;
    // What the setting does, for the user.
    std::string Caption() const;
    // The output size of the picture (at least 1 by 1); answers the larger side.
    int SizesFor(TImageItem* item, int& width, int& height);
    int MaxSizeFor(TImageItem* item);
    // The resolution, its unit and the size from the picture (its graphic, else its EXIF); nothing for none.
    void InitializeFromImage(TImageItem* item);
    // Turns the placeholder sizes into real ones for a picture of the given size: -1 is 480, -2 and -3 (and
    // KeepOriginalSize) the picture's own side, a proportional rule taking that side for both.
    void ResolveForPicture(int pictureWidth, int pictureHeight);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool KeepOriginalSize() const { return FKeepOriginalSize; }
    void SetKeepOriginalSize(bool v) { FKeepOriginalSize = v; }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool v) { FProportional = v; }
    TPixelUnit PixelUnit() const { return FPixelUnit; }
    void SetPixelUnit(TPixelUnit v) { FPixelUnit = v; }
    float Mega() const { return FMega; }
    void SetMega(float v) { FMega = v; }
    TResizeSide ProportionalSetting() const { return FProportionalSetting; }
    void SetProportionalSetting(TResizeSide v) { FProportionalSetting = v; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t v) { FWidth = v; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t v) { FHeight = v; }
    bool MaintainRatio() const { return FMaintainRatio; }
    void SetMaintainRatio(bool v) { FMaintainRatio = v; }
    bool EnlargeSmallImages() const { return FEnlargeSmallImages; }
    void SetEnlargeSmallImages(bool v) { FEnlargeSmallImages = v; }
    bool Interpolated() const { return FInterpolated; }
    void SetInterpolated(bool v) { FInterpolated = v; }
    TvxInterpolationFilter Filter() const { return FFilter; }
    void SetFilter(TvxInterpolationFilter v) { FFilter = v; }
    bool AdjustResolution() const { return FAdjustResolution; }
    void SetAdjustResolution(bool v) { FAdjustResolution = v; }
    double Resolution() const { return FResolution; }
    void SetResolution(double v) { FResolution = v; }
    TSizeUnit ResolutionDisplayUnit() const { return FResolutionDisplayUnit; }
    void SetResolutionDisplayUnit(TSizeUnit v) { FResolutionDisplayUnit = v; }
    TSizeUnit WidthDisplayUnit() const { return FWidthDisplayUnit; }
    void SetWidthDisplayUnit(TSizeUnit v) { FWidthDisplayUnit = v; }
    TSizeUnit HeightDisplayUnit() const { return FHeightDisplayUnit; }
    void SetHeightDisplayUnit(TSizeUnit v) { FHeightDisplayUnit = v; }

    // The measured size of the last picture, for percentage conversions.
    int32_t MeasuredWidth() const { return FMeasuredWidth; }
    int32_t MeasuredHeight() const { return FMeasuredHeight; }

private:
    bool FEnabled = true;
    bool FKeepOriginalSize = false;
    bool FProportional = true;
    TPixelUnit FPixelUnit = puPixel;
    float FMega = 2.0f;
    TResizeSide FProportionalSetting = rsAuto;
    int32_t FWidth = 640;
    int32_t FHeight = 480;
    bool FMaintainRatio = false;
    bool FEnlargeSmallImages = true;
    bool FInterpolated = false;
    TvxInterpolationFilter FFilter = ifLanczos3;
    bool FAdjustResolution = false;
    double FResolution = 300.0;
    TSizeUnit FResolutionDisplayUnit = suInch;
    TSizeUnit FWidthDisplayUnit = suPixel;
    TSizeUnit FHeightDisplayUnit = suPixel;
    int32_t FMeasuredWidth = 640;
    int32_t FMeasuredHeight = 480;
};

// Resizes the item's picture to the size settings give it (Width -1: 480; -2 or KeepOriginalSize: its own
// size); nothing for disabled settings, a 0 x 0 size or an empty picture, and a smaller picture is only
// enlarged with EnlargeSmallImages. The settings keep the width and height worked out.
void ResizePicture(TImageItem* image, TResizeSettings* settings);

} // namespace zf
