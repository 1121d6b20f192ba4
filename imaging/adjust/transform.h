#pragma once
// TvxTransform: the base of every whole-picture image adjustment. An adjustment is short-lived: create it,
// set its published properties, Apply it to a bitmap (changed in place) or ApplyOnDest a copy, free it.
// Progress runs from 0 to 100 through OnProgress, each distinct value reported once.
//
// Bitmaps hold premultiplied pixels. Adjustments that work on colour take each pixel's straight colour once
// (vxStraightColor) and premultiply the result once (PremultiplyExact), so half-transparent pixels keep their colour.

#include <array>
#include <functional>
#include <string>

#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;

using TvxProgressEvent = std::function<void(TObject* Sender, float PercentProgress)>;
// Entry i: the output for input level i as a fraction 0..1.
using TvxLUT = std::array<float, 256>;

enum TvxColorGrayType { gctMaximized, gctAverage, gctPartial, gctNone };
ZF_ENUM_NAMES(TvxColorGrayType, "gctMaximized", "gctAverage", "gctPartial", "gctNone")

// AreaLeft, AreaTop, AreaRight, AreaBottom and Area over a TvxRect field.
#define ZF_AREA_PROPERTIES(Field)                                                                              \
    float AreaLeft() const { return Field.Left; }                                                              \
    void SetAreaLeft(float value) { Field.Left = value; }                                                      \
    float AreaTop() const { return Field.Top; }                                                                \
    void SetAreaTop(float value) { Field.Top = value; }                                                        \
    float AreaRight() const { return Field.Right; }                                                            \
    void SetAreaRight(float value) { Field.Right = value; }                                                    \
    float AreaBottom() const { return Field.Bottom; }                                                          \
    void SetAreaBottom(float value) { Field.Bottom = value; }                                                  \
    TvxRect Area() const { return Field; }                                                                     \
    void SetArea(const TvxRect& value) { Field = value; }

class TvxTransform : public TObject {
    ZF_CLASS(TvxTransform, TObject)
public:
    void AfterConstruction() override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    const TvxProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TvxProgressEvent value) { FOnProgress = std::move(value); }
    // The last percentage reported; -1 before anything was.
    float Progress() const { return FProgress; }

    // The percentage of Position in Min..Max (0 for an empty range), clamped to 0..100; reported when it
    // differs from LastProgress. 0 without OnProgress, reporting nothing.
    virtual float DoProgress(TObject* Sender, int Position, int Min, int Max, float LastProgress);
    // Every pixel of Source through the one table for red, green and blue into Dest (sized like Source);
    // then each channel's distance from its pixel's mid level scaled by Saturation / 100 + 1. The source
    // alpha stays with PreserveAlpha, else the pixels become opaque.
    virtual void ApplyLUT(TvxBitmap* Dest, TvxBitmap* Source, const TvxLUT& LUT, float Saturation, bool PreserveAlpha);
    // Source copied into Dest, then Apply(Dest).
    virtual void ApplyOnDest(TvxBitmap* Source, TvxBitmap* Dest);
    // Resets the progress and reports 0; every adjustment calls it first.
    virtual void Apply(TvxBitmap* Bitmap);

    // Each channel through its own table, in place. Alpha < 0 keeps each pixel's alpha; 0..254 lays the
    // result over the old pixel at that opacity; above 255 counts as 255.
    void ApplyChannelLUTs(TvxBitmap* Bitmap, const TvxLUT& RedLUT, const TvxLUT& GreenLUT, const TvxLUT& BlueLUT,
                          int Alpha);

protected:
    // Progress of a row loop: row counts from 1 against Height - 1.
    void RowProgress(int row, int height) { FProgress = DoProgress(this, row, 0, height - 1, FProgress); }
    void FinalProgress() { FProgress = DoProgress(this, 100, 0, 100, FProgress); }
    // Runs fn(straight colour) -> straight colour over every pixel in rows, with row progress; fn must be
    // safe to call from several threads. The alpha of fn's result is kept.
    void MapStraightColors(TvxBitmap* Bitmap, const std::function<TvxColor(TvxColor)>& fn);
    // Hands this adjustment's OnProgress to one it runs.
    void PassProgress(TvxTransform* inner) { inner->SetOnProgress(FOnProgress); }

    std::string FName;
    TvxProgressEvent FOnProgress;
    float FProgress = -1;
};

// Colour finders; opaque black for no bitmap. Pictures longer than 480 pixels are measured on a copy whose
// longer side is 480.
TvxColor FindAvgBitmapColor(TvxBitmap* Bitmap);
TvxColor FindMaxBitmapColor(TvxBitmap* Bitmap);
TvxColor FindDominantBitmapTint(TvxBitmap* Bitmap);
TvxColor FindDominantBitmapColor(TvxBitmap* Bitmap);

// Per channel min(c1 + c2, 255); alpha the mean of both.
TvxColor vxColorAdd(TvxColor Color1, TvxColor Color2);
TvxColor vxGrayFilterColor(TvxColor Color, TvxColorGrayType GrayType);
TvxColor vxColorGray(TvxColor Color, TvxColorGrayType GrayType);

// The premultiplied word of a straight colour, in integers: the exact partner of vxStraightColor (the kit's
// vxPremultyAlpha works in single precision and turns 255 at alpha 128 into 127).
inline TvxColor PremultiplyExact(TvxColor c) {
    const uint32_t a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return 0;
    return a << 24 | (((c >> 16) & 0xFF) * a / 255) << 16 | (((c >> 8) & 0xFF) * a / 255) << 8 | ((c & 0xFF) * a / 255);
}

// Clamps to 0..255.
inline int ClampByte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
// A table entry as a level: round(entry x 255) clamped.
int LUTLevel(float entry);

} // namespace zf
