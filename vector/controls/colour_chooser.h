#pragma once
// The parts of the kit's colour chooser, drawn by themselves (no style): TvxColorBox shows a colour over a
// checkerboard, TvxColorQuad is the saturation/lightness square of one hue with a ring marker, and
// TvxColorPicker is the hue strip that drives a quad.

#include "vector/core/bitmap.h"
#include "vector/scene/control.h"

namespace zf {

class TvxCanvas;

// White with light grey 5-pixel cells, counted from the canvas origin, clipped to R: what shows through a
// transparent colour.
void PaintCheckerboard(TvxCanvas* C, const TvxRect& R, float Opacity);

class TvxColorBox : public TvxControl {
    ZF_CLASS(TvxColorBox, TvxControl)
public:
    using TvxControl::TvxControl;
    void Paint() override;
    TvxColor Color() const { return FColor; }
    void SetColor(TvxColor Value);

private:
    TvxColor FColor = 0;
};

class TvxColorQuad : public TvxControl {
    ZF_CLASS(TvxColorQuad, TvxControl)
public:
    explicit TvxColorQuad(TComponent* AOwner = nullptr);
    ~TvxColorQuad() override;
    TvxRect AbsoluteRect() override;
    bool PointInObject(float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;

    float Hue() const { return FHue; }
    void SetHue(float Value);
    float Sat() const { return FSat; }
    void SetSat(float Value);
    float Lum() const { return FLum; }
    void SetLum(float Value);
    float Alpha() const { return FAlpha; }
    void SetAlpha(float Value);
    TvxColorBox* ColorBox() const { return FColorBox; }
    void SetColorBox(TvxColorBox* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // The square's cached pixels; nullptr until painted, and again after a change of hue.
    TvxBitmap* Cache() const { return FBitmap; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Stores, limits to [0, 1] and reports; answers whether the value was new.
    bool Change(float& Field, float Value);
    void PushColor();

    float FHue = 0, FSat = 0, FLum = 0, FAlpha = 1;
    TvxColorBox* FColorBox = nullptr;
    TNotifyEvent FOnChange;
    TvxBitmap* FBitmap = nullptr; // owned cache
};

class TvxColorPicker : public TvxControl {
    ZF_CLASS(TvxColorPicker, TvxControl)
public:
    explicit TvxColorPicker(TComponent* AOwner = nullptr);
    ~TvxColorPicker() override;
    TvxRect AbsoluteRect() override;
    bool PointInObject(float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;

    float Hue() const { return FHue; }
    void SetHue(float Value);
    TvxColorQuad* ColorQuad() const { return FColorQuad; }
    void SetColorQuad(TvxColorQuad* Value);
    // The pure hue (saturation 1, lightness 0.5).
    TvxColor Color() const;
    // Sets the hue, and the quad's alpha, hue, saturation and lightness.
    void SetColor(TvxColor Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    float FHue = 0;
    TvxColorQuad* FColorQuad = nullptr;
    TvxBitmap* FBitmap = nullptr; // owned cache
};

} // namespace zf
