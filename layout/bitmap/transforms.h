#pragma once
// The layout bitmap's image operations: a named object with a progress event whose Apply changes a bitmap in
// place. Gaussian blur (running box sums, premultiplied), rotation (exact quarter turns, else 16.16 fixed
// point), resizing with an interpolation filter, and drawing a picture into an area.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "helpers/colors.h"
#include "layout/bitmap/blender.h"
#include "rtl/object.h"
#include "rtl/point_rect.h"

namespace zf {

class TcvBitmap32;

using TcvProgressEvent = std::function<void(TObject* Sender, int Percent)>;

class TcvTransform : public TObject {
    ZF_CLASS(TcvTransform, TObject)
public:
    TcvProgressEvent OnProgress;
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    // The percentage of Position between Min and Max (0 when Max <= Min), raised when it differs from
    // LastPercent; 0 without a handler.
    virtual int DoProgress(TObject* Sender, int Position, int LastPercent, int Max, int Min);
    // Dest sized like Source; each colour channel := clamp(round(Values[channel] x 255)): Values holds one
    // value per level, looked up by the source channel. KeepAlpha keeps Source's alpha, otherwise the
    // pixel is made opaque after an optional saturation change.
    virtual void ApplyLUT(TcvBitmap32* Dest, TcvBitmap32* Source, bool KeepAlpha, int Saturation,
                          const std::array<double, 256>& Values);
    // Dest assigns Source, then Apply(Dest).
    virtual void ApplyOnDest(TcvBitmap32* Source, TcvBitmap32* Dest);
    virtual void Apply(TcvBitmap32* Bitmap);

protected:
    int FLastPercent = -1;

private:
    std::string FName;
};

class TcvGaussianBlurTransform : public TcvTransform {
    ZF_CLASS(TcvGaussianBlurTransform, TcvTransform)
public:
    TcvGaussianBlurTransform();
    double Radius() const { return FRadius; }
    // 0 becomes 1.28.
    void SetRadius(double Value) { FRadius = Value == 0 ? 1.28 : Value; }
    bool FixedRadius() const { return FFixedRadius; }
    void SetFixedRadius(bool Value) { FFixedRadius = Value; }
    // The radius scaled to the picture (longer side / 640) unless fixed, rounded to the box radius n.
    void Apply(TcvBitmap32* Bitmap) override;

private:
    double FRadius = 2.0;
    bool FFixedRadius = false;
};

// One pass of a box blur of radius n, horizontally then vertically, repeated Repetitions times per row and
// column; edge pixels repeat.
void BoxBlur(TcvBitmap32* Bitmap, int N, int Repetitions = 1);

class TcvRotateTransform : public TcvTransform {
    ZF_CLASS(TcvRotateTransform, TcvTransform)
public:
    TcvRotateTransform();
    double Angle() const { return FAngle; }
    void SetAngle(double Value) { FAngle = Value; }
    TGraphicsColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TGraphicsColor Value) { FBackgroundColor = Value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    uint8_t BackgroundAlpha() const { return FBackgroundAlpha; }
    void SetBackgroundAlpha(uint8_t Value) { FBackgroundAlpha = Value; }
    // Clockwise on screen; 90, 180 and 270 are exact turns, any other angle enlarges to the turned bounds.
    void Apply(TcvBitmap32* Bitmap) override;

private:
    double FAngle = 0;
    TGraphicsColor FBackgroundColor = 0;
    bool FSmooth = true;
    uint8_t FBackgroundAlpha = 255;
};

// Scoped: the kit bitmap's filter enumeration uses the same value names in another order.
enum class TcvInterpolationFilter : uint8_t { ifBox, ifHermite, ifCosine, ifBSpline, ifLanczos3, ifMitchell, ifLinear, ifDraft };
ZF_ENUM_NAMES(TcvInterpolationFilter, "ifBox", "ifHermite", "ifCosine", "ifBSpline", "ifLanczos3", "ifMitchell",
              "ifLinear", "ifDraft")

class TcvResizeTransform : public TcvTransform {
    ZF_CLASS(TcvResizeTransform, TcvTransform)
public:
    TcvResizeTransform();
    bool Interpolated() const { return FInterpolated; }
    void SetInterpolated(bool Value) { FInterpolated = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TcvInterpolationFilter Filter() const { return FFilter; }
    void SetFilter(TcvInterpolationFilter Value) { FFilter = Value; }
    void Apply(TcvBitmap32* Bitmap) override;

private:
    bool FInterpolated = false;
    int FHeight = 200;
    int FWidth = 300;
    TcvInterpolationFilter FFilter = TcvInterpolationFilter::ifDraft;
};

enum TDrawStyle { dsCenter, dsStretched, dsTiled };
ZF_ENUM_NAMES(TDrawStyle, "dsCenter", "dsStretched", "dsTiled")

class TcvDrawBitmapTransform : public TcvTransform {
    ZF_CLASS(TcvDrawBitmapTransform, TcvTransform)
public:
    TcvDrawBitmapTransform();
    // Not owned.
    TcvBitmap32* GraphicBmp() const { return FGraphicBmp; }
    void SetGraphicBmp(TcvBitmap32* Value) { FGraphicBmp = Value; }
    TcvBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TcvBlendMode Value) { FBlendMode = Value; }
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t Value) { FOpacity = Value; }
    TDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TDrawStyle Value) { FDrawStyle = Value; }
    int AreaLeft() const { return FArea.Left; }
    void SetAreaLeft(int Value) { FArea.Left = Value; }
    int AreaTop() const { return FArea.Top; }
    void SetAreaTop(int Value) { FArea.Top = Value; }
    int AreaRight() const { return FArea.Right; }
    void SetAreaRight(int Value) { FArea.Right = Value; }
    int AreaBottom() const { return FArea.Bottom; }
    void SetAreaBottom(int Value) { FArea.Bottom = Value; }
    // Draws the picture into the area (all four -1: the whole of Dest), clipped to it.
    void Apply(TcvBitmap32* Dest) override;
    virtual void DrawInto(TcvBitmap32* Dest, const TRect& Area);

private:
    TcvBitmap32* FGraphicBmp = nullptr;
    TcvBlendMode FBlendMode = bmNormal;
    uint8_t FOpacity = 255;
    TDrawStyle FDrawStyle = dsCenter;
    TRect FArea{-1, -1, -1, -1};
};

} // namespace zf
