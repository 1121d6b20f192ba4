#pragma once
// TGRGradient: two colours with two opacities made into a table of 256 colours, laid out as a small pattern
// in one of 26 shapes, and stretched or tiled over a rectangle.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "layout/bitmap/raster.h"
#include "layout/graphics/graphic_property.h"
#include "rtl/enum_info.h"

namespace zf {

enum TGradientStyle {
    gsNone, gsCustom, gsRadialC, gsRadialT, gsRadialB, gsRadialL, gsRadialR, gsRadialTL, gsRadialTR, gsRadialBL,
    gsRadialBR, gsLinearH, gsLinearV, gsReflectedH, gsReflectedV, gsDiagonalLF, gsDiagonalLB, gsDiagonalRF,
    gsDiagonalRB, gsArrowL, gsArrowR, gsArrowU, gsArrowD, gsDiamond, gsButterfly, gsPattern
};
ZF_ENUM_NAMES(TGradientStyle, "gsNone", "gsCustom", "gsRadialC", "gsRadialT", "gsRadialB", "gsRadialL",
              "gsRadialR", "gsRadialTL", "gsRadialTR", "gsRadialBL", "gsRadialBR", "gsLinearH", "gsLinearV",
              "gsReflectedH", "gsReflectedV", "gsDiagonalLF", "gsDiagonalLB", "gsDiagonalRF", "gsDiagonalRB",
              "gsArrowL", "gsArrowR", "gsArrowU", "gsArrowD", "gsDiamond", "gsButterfly", "gsPattern")

using TGradientColors = std::array<TColor32, 256>;
using TCustomGradientEvent = std::function<void(TObject* Sender, const TGradientColors& Colors, TBitmap32* Pattern)>;

class TGRGradient : public TCustomGraphicProperty {
    ZF_CLASS(TGRGradient, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    // Builds the default pattern at once.
    explicit TGRGradient(TPersistent* AOwner = nullptr);

    uint8_t AlphaBegin() const { return FAlphaBegin; }
    void SetAlphaBegin(uint8_t Value) { SetAndUpdate(FAlphaBegin, Value); }
    // Used as an alpha mask: each entry's alpha is its blue, and the pattern is drawn blended.
    bool AlphaChannel() const { return FAlphaChannel; }
    void SetAlphaChannel(bool Value);
    uint8_t AlphaEnd() const { return FAlphaEnd; }
    void SetAlphaEnd(uint8_t Value) { SetAndUpdate(FAlphaEnd, Value); }
    // Component-library colours; setting one switches UseSysColors off.
    int32_t ColorBegin() const { return FColorBegin; }
    void SetColorBegin(int32_t Value);
    int32_t ColorEnd() const { return FColorEnd; }
    void SetColorEnd(int32_t Value);
    TCustomGradientEvent OnCustom;
    const std::string& PatternFile() const { return FPatternFile; }
    void SetPatternFile(const std::string& Value);
    bool Reverse() const { return FReverse; }
    void SetReverse(bool Value) { SetAndUpdate(FReverse, Value); }
    // -100..100.
    int Rotation() const { return FRotation; }
    void SetRotation(int Value) { SetAndUpdate(FRotation, Value); }
    int Shift() const { return FShift; }
    void SetShift(int Value) { SetAndUpdate(FShift, Value); }
    TGradientStyle Style() const { return FStyle; }
    void SetStyle(TGradientStyle Value) { SetAndUpdate(FStyle, Value); }
    // Tiles the pattern instead of stretching it; no rebuild.
    bool Tiled() const { return FTiled; }
    void SetTiled(bool Value);
    bool UseSysColors() const { return FUseSysColors; }
    void SetUseSysColors(bool Value);
    // The active caption's colours.
    virtual void UpdateSysColors();

    const TGradientColors& Colors() const { return FColors; }
    TBitmap32* Pattern() { return &FPattern; }

    void AssignProperties(TPersistent* Source) override;
    void Rebuild() override;
    // The pattern stretched (bilinear) or tiled over R of Dst.
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;

private:
    template <class T>
    void SetAndUpdate(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Update();
    }
    void BuildColors();
    void BuildPattern();

    uint8_t FAlphaBegin = 255;
    bool FAlphaChannel = false;
    uint8_t FAlphaEnd = 255;
    int32_t FColorBegin = 0xFFFFFF;
    int32_t FColorEnd;
    std::string FPatternFile;
    bool FReverse = false;
    int FRotation = 0;
    int FShift = 0;
    TGradientStyle FStyle = gsRadialC;
    bool FTiled = false;
    bool FUseSysColors = false;
    bool FBuilding = false;
    TGradientColors FColors{};
    TColor32 FBegin = 0, FEnd = 0; // the two colours after Reverse, AlphaChannel and Shift
    TBitmap32 FPattern;
};

} // namespace zf
