#pragma once
// TcvDropShadow: a soft shadow band along the edges of a picture in a kit bitmap, made of strips whose
// opacity ramps away from the picture, with mitred or rounded ends, on the sides a wind direction picks;
// and a displaced, blurred silhouette shadow at an angle.

#include <cstdint>

#include "rtl/enum_info.h"
#include "rtl/object.h"

namespace zf {

class TvxBitmap;

enum TWindDirection { wdCenter, wdN, wdE, wdS, wdW, wdNE, wdSE, wdSW, wdNW };
ZF_ENUM_NAMES(TWindDirection, "wdCenter", "wdN", "wdE", "wdS", "wdW", "wdNE", "wdSE", "wdSW", "wdNW")
enum TShadowStyle { ssRounded, ssLinear };
ZF_ENUM_NAMES(TShadowStyle, "ssRounded", "ssLinear")
enum TShadowEndStyle { sesClosed, sesOpen };
ZF_ENUM_NAMES(TShadowEndStyle, "sesClosed", "sesOpen")
enum TShadowPosition { spOuter, spInner };
ZF_ENUM_NAMES(TShadowPosition, "spOuter", "spInner")

class TcvDropShadow : public TObject {
    ZF_CLASS(TcvDropShadow, TObject)
public:
    int32_t XSize = 10;
    int32_t YSize = 10;
    // Component-library colours.
    int32_t ShadowColor = 0x3C3C3C;
    int32_t BackColor = 0xFFFFFF;
    TWindDirection Direction = wdSE;
    TShadowStyle Style = ssLinear;
    TShadowEndStyle EndStyle = sesClosed;
    // Blur radius of outer strips; 0: none.
    int32_t BlurFactor = 0;
    TShadowPosition Position = spOuter;

    // The strips drawn over the picture's border; the bitmap keeps its size. Nothing is written outside it.
    void Execute(TvxBitmap* Bitmap);
    // The picture's silhouette XSize pixels away at Angle degrees, blurred by YSize, under the picture:
    // inside the picture's own size (Inside false) or in a bitmap enlarged to hold the shadow (Inside true).
    // The result goes to Target, or replaces Bitmap's content without one.
    virtual void DrawAngleShadow(TvxBitmap* Bitmap, double Angle, bool Inside, TvxBitmap* Target = nullptr);
};

} // namespace zf
