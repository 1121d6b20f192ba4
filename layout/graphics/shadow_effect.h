#pragma once
// The shadow effect of painted text: a soft silhouette of a source bitmap in one colour, drawn offset under
// the place where the source will go.

#include <cstdint>

#include "layout/graphics/graphic_property.h"

namespace zf {

class TBitmap32;

// Marks a graphic property as an effect; nothing of its own.
class TCustomEffectProperty : public TCustomGraphicProperty {
    ZF_CLASS(TCustomEffectProperty, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TCustomEffectProperty(TPersistent* AOwner = nullptr) : TCustomGraphicProperty(AOwner) {}
};

class TShadowEffect : public TCustomEffectProperty {
    ZF_CLASS(TShadowEffect, TCustomEffectProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TShadowEffect(TPersistent* AOwner = nullptr) : TCustomEffectProperty(AOwner) {}

    // Smoothing passes in each direction.
    uint8_t Blur() const { return FBlur; }
    void SetBlur(uint8_t Value);
    // A component-library colour; clNone keeps the source's own colours.
    int32_t Color() const { return FColor; }
    void SetColor(int32_t Value);
    int32_t OffsetX() const { return FOffsetX; }
    void SetOffsetX(int32_t Value) { SetOffsets(Value, FOffsetY); }
    int32_t OffsetY() const { return FOffsetY; }
    void SetOffsetY(int32_t Value) { SetOffsets(FOffsetX, Value); }
    // Stored and copied; the shadow's alpha is the smoothed source's.
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t Value);

    void Assign(TPersistent* Source) override;
    // The shadow of Src drawn into Dst at (X + OffsetX, Y + OffsetY); R is not used.
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;

private:
    void SetOffsets(int32_t X, int32_t Y);

    uint8_t FBlur = 2;
    int32_t FColor = 0x404040;
    int32_t FOffsetX = 8;
    int32_t FOffsetY = 8;
    uint8_t FOpacity = 128;
};

// Passes of a box filter of radius 1 over every row, then over every column, on all four channels with the
// weight round(65536 / 3); the first column (rows) and first row (columns) keep their values.
void SmoothBitmap(TBitmap32* Bitmap, int Passes);

} // namespace zf
