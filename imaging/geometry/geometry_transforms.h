#pragma once
// Rotate, crop, resize and draw-bitmap adjustments, done by the kit bitmap's own rotation, resampling and
// drawing.

#include "imaging/adjust/transform.h"
#include "rtl/object_link.h"
#include "vector/core/bitmap.h"

namespace zf {

enum TvxDrawStyle { dsCenter, dsStretched, dsTiled };
ZF_ENUM_NAMES(TvxDrawStyle, "dsCenter", "dsStretched", "dsTiled")

// An angle brought into 0..360 as repeated steps of 360 would, in one step; ERangeError when not finite.
// Above 360 it ends in (0, 360], below -360 in [-360, 0), and a negative result then gains 360.
float NormalizeRotateAngle(float angle);

class TvxRotateTransform : public TvxTransform {
    ZF_CLASS(TvxRotateTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // Turns the picture by the normalised angle unless it is 0 or 360.
    void Apply(TvxBitmap* Bitmap) override;
    float Angle() const { return FAngle; }
    void SetAngle(float value) { FAngle = value; }
    TvxColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TvxColor value) { FBackgroundColor = value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool value) { FSmooth = value; }

private:
    float FAngle = 0;
    TvxColor FBackgroundColor = 0;
    bool FSmooth = true;
};

class TvxCropTransform : public TvxTransform {
    ZF_CLASS(TvxCropTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // The area's fractions of the (turned) picture, stretched by one pixel each way; all zeros give 1 x 1.
    void Apply(TvxBitmap* Bitmap) override;
    ZF_AREA_PROPERTIES(FArea)
    float CropAngle() const { return FCropAngle; }
    void SetCropAngle(float value) { FCropAngle = value; }

private:
    TvxRect FArea{0, 0, 0, 0};
    float FCropAngle = 0;
};

class TvxResizeTransform : public TvxTransform {
    ZF_CLASS(TvxResizeTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    // What Apply makes of Bitmap as a new bitmap, nullptr when Bitmap has the size already.
    Owned<TvxBitmap> Resized(TvxBitmap* Bitmap);
    // Whether Resized only reads Bitmap's pixels: the filters that draw through a canvas may do more.
    bool Resamples() const { return FInterpolated && FFilter != ifDraft && FFilter != ifHighQuality; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value) { FHeight = value; }
    bool Interpolated() const { return FInterpolated; }
    void SetInterpolated(bool value) { FInterpolated = value; }
    TvxInterpolationFilter Filter() const { return FFilter; }
    void SetFilter(TvxInterpolationFilter value) { FFilter = value; }

private:
    int32_t FWidth = 300, FHeight = 200;
    bool FInterpolated = false;
    TvxInterpolationFilter FFilter = ifDraft;
};

class TvxDrawBitmapTransform : public TvxTransform {
    ZF_CLASS(TvxDrawBitmapTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    virtual void DrawGraphic(TvxBitmap* Dest, const TvxRect& R);
    // Watched: nil once whoever gave it frees it.
    TvxBitmap* GraphicBmp() const { return FGraphicBmp.Get(); }
    void SetGraphicBmp(TvxBitmap* value) { FGraphicBmp = value; }
    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode value) { FBlendMode = value; }
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t value) { FOpacity = value; }
    TvxDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TvxDrawStyle value) { FDrawStyle = value; }
    // Area (-1, -1, -1, -1) means the whole picture.
    ZF_AREA_PROPERTIES(FArea)

private:
    TObjectLink<TvxBitmap> FGraphicBmp; // not owned
    TvxBlendMode FBlendMode = vxBlendNormal;
    uint8_t FOpacity = 255;
    TvxDrawStyle FDrawStyle = dsCenter;
    TvxRect FArea{-1, -1, -1, -1};
};

} // namespace zf
