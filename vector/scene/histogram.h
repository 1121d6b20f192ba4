#pragma once
// TvxHistogram: a non-visual scene object that counts the levels of a bitmap's pixels per channel (red,
// green, blue, alpha always; hue, saturation and luminosity only in the modes that show them) and the share
// of the pixels at each level.

#include <array>
#include <cstdint>

#include "rtl/object_link.h"
#include "vector/scene/object.h"

namespace zf {

enum TvxHistogramMode { hmRGB, hmRed, hmGreen, hmBlue, hmHue, hmSaturation, hmLuminosity, hmComposite };
ZF_ENUM_NAMES(TvxHistogramMode, "hmRGB", "hmRed", "hmGreen", "hmBlue", "hmHue", "hmSaturation", "hmLuminosity",
              "hmComposite")

// The counters of one level, in the order the tables keep them.
enum TvxHistogramChannel { hcRed, hcGreen, hcBlue, hcAlpha, hcHue, hcSaturation, hcLuminosity };

class TvxHistogram : public TvxObject {
    ZF_CLASS(TvxHistogram, TvxObject)
public:
    using TLevels = std::array<std::array<double, 7>, 256>;

    explicit TvxHistogram(TComponent* AOwner = nullptr);

    // Clears, then counts Bitmap's pixels (unpremultiplied) and fires OnCalculated.
    virtual void Calculate();
    virtual void DoCalculated();
    // No pixel count (-1) and both tables zero.
    virtual void Clear();

    // Not owned; setting it calculates.
    TvxBitmap* Bitmap() const;
    void SetBitmap(TvxBitmap* Value);
    TvxHistogramMode Mode() const { return FMode; }
    // Recalculates only for the modes whose columns the last calculation may have skipped.
    void SetMode(TvxHistogramMode Value);
    // Pixels at level Level of the channel, and their share of all pixels.
    double Count(int Level, TvxHistogramChannel Channel) const { return FCounts[Level][Channel]; }
    double Share(int Level, TvxHistogramChannel Channel) const { return FShares[Level][Channel]; }
    const TLevels& Counts() const { return FCounts; }
    const TLevels& Shares() const { return FShares; }
    // Of the last calculation; -1 when nothing was calculated.
    int64_t PixelCount() const { return FPixelCount; }

    const TNotifyEvent& OnCalculated() const { return FOnCalculated; }
    void SetOnCalculated(TNotifyEvent Value) { FOnCalculated = std::move(Value); }

private:
    bool CountsHSL() const { return FMode == hmHue || FMode == hmSaturation || FMode == hmLuminosity; }

    TObjectLink<TvxBitmap> FBitmap; // watched: the bitmap is the caller's and may go first
    TLevels FCounts{};
    TLevels FShares{};
    TvxHistogramMode FMode = hmRGB;
    TNotifyEvent FOnCalculated;
    int64_t FPixelCount = -1;
};

} // namespace zf
