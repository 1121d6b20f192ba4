#include "layout/graphics/pattern_gradient.h"

#include <cmath>

#include "helpers/colors.h"
#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/pixel_filters.h"
#include "framework/wide_file.h"
#include "layout/bitmap/resample.h"
#include "layout/graphics/bitmap_tiling.h"
#include "rtl/numbers.h"

namespace zf {

ZF_PUBLISHED(TGRGradient) {
    c.Property("AlphaBegin", &TGRGradient::AlphaBegin, &TGRGradient::SetAlphaBegin).Default(255);
    c.Property("AlphaChannel", &TGRGradient::AlphaChannel, &TGRGradient::SetAlphaChannel);
    c.Property("AlphaEnd", &TGRGradient::AlphaEnd, &TGRGradient::SetAlphaEnd).Default(255);
    c.Property("ColorBegin", &TGRGradient::ColorBegin, &TGRGradient::SetColorBegin)
        .Stored(std::function<bool(const TObject*)>([](const TObject* o) {
            auto* g = static_cast<const TGRGradient*>(o);
            return !g->UseSysColors() && g->ColorBegin() != 0xFFFFFF;
        }));
    c.Property("ColorEnd", &TGRGradient::ColorEnd, &TGRGradient::SetColorEnd)
        .Stored(std::function<bool(const TObject*)>([](const TObject* o) {
            auto* g = static_cast<const TGRGradient*>(o);
            return !g->UseSysColors() && g->ColorEnd() != clBtnFace;
        }));
    c.Property("PatternFile", &TGRGradient::PatternFile, &TGRGradient::SetPatternFile);
    c.Property("Reverse", &TGRGradient::Reverse, &TGRGradient::SetReverse).Default(false);
    c.Property("Rotation", &TGRGradient::Rotation, &TGRGradient::SetRotation).Default(0);
    c.Property("Shift", &TGRGradient::Shift, &TGRGradient::SetShift).Default(0);
    c.Property("Style", &TGRGradient::Style, &TGRGradient::SetStyle).Default(int(gsRadialC));
    c.Property("Tiled", &TGRGradient::Tiled, &TGRGradient::SetTiled);
    c.Property("UseSysColors", &TGRGradient::UseSysColors, &TGRGradient::SetUseSysColors).Default(false);
}

TGRGradient::TGRGradient(TPersistent* AOwner) : TCustomGraphicProperty(AOwner), FColorEnd(clBtnFace) {
    FPattern.SetDrawMode(dmBlend);
    FPattern.SetCombineMode(cmMerge);
    Update();
}

void TGRGradient::SetAlphaChannel(bool Value) {
    if (FAlphaChannel == Value) return;
    FAlphaChannel = Value;
    FPattern.SetDrawMode(Value ? dmBlend : dmOpaque);
    Update();
}

void TGRGradient::SetColorBegin(int32_t Value) {
    if (FColorBegin == Value) return;
    FColorBegin = Value;
    FUseSysColors = false;
    Update();
}

void TGRGradient::SetColorEnd(int32_t Value) {
    if (FColorEnd == Value) return;
    FColorEnd = Value;
    FUseSysColors = false;
    Update();
}

void TGRGradient::SetPatternFile(const std::string& Value) {
    if (FPatternFile == Value) return;
    FPatternFile = Value;
    if (FStyle == gsPattern) Update();
}

void TGRGradient::SetTiled(bool Value) {
    if (FTiled == Value) return;
    FTiled = Value;
    Changed();
}

void TGRGradient::SetUseSysColors(bool Value) {
    if (FUseSysColors == Value) return;
    FUseSysColors = Value;
    if (Value) UpdateSysColors();
}

void TGRGradient::UpdateSysColors() {
    constexpr int32_t clActiveCaption = clSystemColor | 2;
    constexpr int32_t clGradientActiveCaption = clSystemColor | 27;
    BeginUpdate();
    SetColorBegin(ColorFromSysColor(clActiveCaption));
    try {
        SetColorEnd(ColorFromSysColor(clGradientActiveCaption));
        FUseSysColors = true;
    } catch (const Exception&) {
        SetColorEnd(FColorBegin);
        FUseSysColors = false;
    }
    EndUpdate();
}

void TGRGradient::AssignProperties(TPersistent* Source) {
    TCustomGraphicProperty::AssignProperties(Source);
    auto* src = dynamic_cast<TGRGradient*>(Source);
    if (!src) return;
    FAlphaChannel = src->FAlphaChannel;
    FPattern.SetDrawMode(FAlphaChannel ? dmBlend : src->FPattern.DrawMode());
    FColorBegin = src->FColorBegin;
    FColorEnd = src->FColorEnd;
    FAlphaBegin = src->FAlphaBegin;
    FAlphaEnd = src->FAlphaEnd;
    FPatternFile = src->FPatternFile;
    FReverse = src->FReverse;
    FRotation = src->FRotation;
    FShift = src->FShift;
    FStyle = src->FStyle;
    FTiled = src->FTiled;
    FUseSysColors = src->FUseSysColors;
    Update();
}

void TGRGradient::BuildColors() {
    TColor32 c1 = ColorWithAlpha(FReverse ? FColorEnd : FColorBegin, FReverse ? FAlphaEnd : FAlphaBegin);
    TColor32 c2 = ColorWithAlpha(FReverse ? FColorBegin : FColorEnd, FReverse ? FAlphaBegin : FAlphaEnd);
    if (FAlphaChannel) {
        c1 = SetAlpha(c1, BlueComponent(c1));
        c2 = SetAlpha(c2, BlueComponent(c2));
    }
    // Channels in the order blue, green, red, alpha: byte k of the colour word.
    std::array<int, 4> a{}, b{};
    for (int k = 0; k < 4; ++k) {
        a[size_t(k)] = int((c1 >> (8 * k)) & 0xFF);
        b[size_t(k)] = int((c2 >> (8 * k)) & 0xFF);
    }
    for (size_t k = 0; k < 4; ++k) {
        if (FShift > 0) a[k] += MulDiv(b[k] - a[k], FShift, 100);
        if (FShift < 0) b[k] += MulDiv(b[k] - a[k], FShift, 100);
    }
    std::array<int, 4> d{};
    for (size_t k = 0; k < 4; ++k) d[k] = b[k] - a[k];
    FBegin = FEnd = 0;
    for (int k = 0; k < 4; ++k) {
        FBegin |= uint32_t(a[size_t(k)] & 0xFF) << (8 * k);
        FEnd |= uint32_t(b[size_t(k)] & 0xFF) << (8 * k);
    }
    const int g = MulDiv(255, FRotation, 100);
    for (int i = 0; i < 256; ++i) {
        TColor32 entry = 0;
        for (int k = 0; k < 4; ++k) {
            const size_t c = size_t(k);
            int v;
            if (g == 0) {
                v = a[c] + i * d[c] / 255;
            } else if (g > 0) {
                const int p = 255 - g;
                v = i < p ? a[c] + i * d[c] / p : a[c] + (255 - i) * d[c] / (255 - p);
            } else {
                const int p = -g;
                v = i <= p ? b[c] - i * d[c] / p : b[c] - (255 - i) * d[c] / (255 - p);
            }
            entry |= uint32_t(v & 0xFF) << (8 * k);
        }
        if (FAlphaChannel) entry = SetAlpha(entry, BlueComponent(entry));
        FColors[size_t(i)] = entry;
    }
}

namespace {

int Squared(int v) {
    return v * v;
}
// The squared distance from the middle of 362 columns (two central ones at distance 0).
int SX(int x) {
    return x <= 180 ? Squared(180 - x) : Squared(x - 181);
}
int Root(int v) {
    return int(Round(std::sqrt(double(v))));
}

struct TPatternShape {
    int Width, Height;
    int (*Index)(int x, int y);
};

const TPatternShape* ShapeOf(TGradientStyle style) {
    static const TPatternShape shapes[] = {
        {362, 362, [](int x, int y) { return Root(SX(x) + Squared(180 - y)); }},        // gsRadialC
        {362, 181, [](int x, int y) { return Root(SX(x) + Squared(y)); }},              // gsRadialT
        {362, 181, [](int x, int y) { return Root(SX(x) + Squared(180 - y)); }},        // gsRadialB
        {181, 362, [](int x, int y) { return Root(Squared(x) + SX(y)); }},              // gsRadialL
        {181, 362, [](int x, int y) { return Root(Squared(180 - x) + SX(y)); }},        // gsRadialR
        {181, 181, [](int x, int y) { return Root(Squared(x) + Squared(y)); }},         // gsRadialTL
        {181, 181, [](int x, int y) { return Root(Squared(180 - x) + Squared(y)); }},   // gsRadialTR
        {181, 181, [](int x, int y) { return Root(Squared(x) + Squared(180 - y)); }},   // gsRadialBL
        {181, 181, [](int x, int y) { return Root(Squared(180 - x) + Squared(180 - y)); }}, // gsRadialBR
        {256, 1, [](int x, int) { return x; }},                                         // gsLinearH
        {1, 256, [](int, int y) { return y; }},                                         // gsLinearV
        {1, 512, [](int, int y) { return y <= 255 ? 255 - y : y - 256; }},              // gsReflectedH
        {512, 1, [](int x, int) { return x <= 255 ? 255 - x : x - 256; }},              // gsReflectedV
        {128, 129, [](int x, int y) { return x + y; }},                                 // gsDiagonalLF
        {128, 129, [](int x, int y) { return y - x + 127; }},                           // gsDiagonalLB
        {256, 256, [](int x, int y) { return std::abs(x + y - 255); }},                 // gsDiagonalRF
        {256, 256, [](int x, int y) { return std::abs(x - y); }},                       // gsDiagonalRB
        {129, 256, [](int x, int y) { return y <= 127 ? 255 - x - y : y - x; }},        // gsArrowL
        {129, 256, [](int x, int y) { return y <= 127 ? x - y + 127 : x + y - 128; }},  // gsArrowR
        {256, 129, [](int x, int y) { return x <= 127 ? 255 - x - y : x - y; }},        // gsArrowU
        {256, 129, [](int x, int y) { return x <= 127 ? y - x + 127 : x + y - 128; }},  // gsArrowD
        {256, 256,
         [](int x, int y) {
             if (x <= 127 && y <= 127) return 255 - x - y;
             if (y <= 127) return x - y;
             if (x <= 127) return y - x;
             return x + y - 255;
         }}, // gsDiamond
        {256, 256,
         [](int x, int y) {
             if (x <= 127 && y <= 127) return x - y + 128;
             if (y <= 127) return 383 - x - y;
             if (x <= 127) return x + y - 128;
             return y - x + 128;
         }}, // gsButterfly
    };
    if (style < gsRadialC || style > gsButterfly) return nullptr;
    return &shapes[style - gsRadialC];
}

} // namespace

void TGRGradient::BuildPattern() {
    if (const TPatternShape* shape = ShapeOf(FStyle)) {
        FPattern.SetSize(shape->Width, shape->Height);
        for (int y = 0; y < shape->Height; ++y) {
            TColor32* row = FPattern.ScanLine(y);
            for (int x = 0; x < shape->Width; ++x) row[x] = FColors[size_t(std::clamp(shape->Index(x, y), 0, 255))];
        }
        return;
    }
    if (FStyle == gsPattern && !FPatternFile.empty() && WideFileExists(FPatternFile)) {
        TcvBitmap32 picture;
        picture.LoadFromFile(FPatternFile);
        FPattern.SetSize(picture.Width(), picture.Height());
        std::copy(picture.Bits(), picture.Bits() + size_t(picture.Width()) * size_t(picture.Height()), FPattern.Bits());
        if (FAlphaChannel) AlphaFromBlue(&FPattern, false);
        return;
    }
    if (OnCustom) {
        OnCustom(this, FColors, &FPattern);
        return;
    }
    FPattern.SetSize(2, 2);
    FPattern.SetPixel(0, 0, FBegin);
    FPattern.SetPixel(1, 1, FBegin);
    FPattern.SetPixel(1, 0, FEnd);
    FPattern.SetPixel(0, 1, FEnd);
}

void TGRGradient::Rebuild() {
    BuildColors();
    FBuilding = true;
    try {
        BuildPattern();
    } catch (...) {
        FBuilding = false;
        throw;
    }
    FBuilding = false;
}

void TGRGradient::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)Src;
    (void)X;
    (void)Y;
    if (!Enabled() || FBuilding || FStyle == gsNone || !Dst) return;
    if (FTiled) {
        TileBitmap(Dst, R, &FPattern);
        return;
    }
    FPattern.SetCombineMode(cmMerge);
    StretchDraw(FPattern, Dst, R, {rtLinear, ktBox});
}

} // namespace zf
