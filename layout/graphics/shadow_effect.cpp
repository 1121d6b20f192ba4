/*
 * Turns a copy of a source bitmap into its shadow and blends it onto the destination at an offset.
 * Render paints the copy in one colour, lets SmoothBitmap soften it, then draws it; SmoothBitmap
 * runs SmoothLine along each row and then each column. The value setters call Update only when a
 * value really changes, while Assign writes the fields directly inside one update.
 */
#include "layout/graphics/shadow_effect.h"

#include <algorithm>
#include <vector>

#include "layout/bitmap/layout_bitmap.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCustomEffectProperty)

ZF_PUBLISHED(TShadowEffect) {
    c.Property("Blur", &TShadowEffect::Blur, &TShadowEffect::SetBlur).Default(2);
    c.Property("Color", &TShadowEffect::Color, &TShadowEffect::SetColor).Default(0);
    c.Property("OffsetX", &TShadowEffect::OffsetX, &TShadowEffect::SetOffsetX).Default(8);
    c.Property("OffsetY", &TShadowEffect::OffsetY, &TShadowEffect::SetOffsetY).Default(8);
    c.Property("Opacity", &TShadowEffect::Opacity, &TShadowEffect::SetOpacity).Default(128);
}

void TShadowEffect::SetBlur(uint8_t Value) {
    if (FBlur == Value) return;
    FBlur = Value;
    Update();
}

void TShadowEffect::SetColor(int32_t Value) {
    if (FColor == Value) return;
    FColor = Value;
    Update();
}

void TShadowEffect::SetOpacity(uint8_t Value) {
    if (FOpacity == Value) return;
    FOpacity = Value;
    Update();
}

void TShadowEffect::SetOffsets(int32_t X, int32_t Y) {
    if (FOffsetX == X && FOffsetY == Y) return;
    FOffsetX = X;
    FOffsetY = Y;
    Update();
}

void TShadowEffect::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TShadowEffect*>(Source);
    if (!src) {
        TCustomEffectProperty::Assign(Source);
        return;
    }
    BeginUpdate();
    FBlur = src->FBlur;
    FOffsetX = src->FOffsetX;
    FOffsetY = src->FOffsetY;
    FColor = src->FColor;
    FOpacity = src->FOpacity;
    try {
        SetEnabled(src->Enabled());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

namespace {

constexpr uint32_t BoxWeight = 21845; // round(65536 / 3)

// One pass over count pixels stride apart: each but the first becomes the weighted sum of itself and its two
// neighbours (the edge pixel repeats), all sums taken from the line as it was.
void SmoothLine(TColor32* line, int count, ptrdiff_t stride, std::vector<TColor32>& copy) {
    copy.resize(size_t(count));
    for (int i = 0; i < count; ++i) copy[size_t(i)] = line[ptrdiff_t(i) * stride];
    for (int x = 1; x < count; ++x) {
        const TColor32 a = copy[size_t(x - 1)], b = copy[size_t(x)], c = copy[size_t(std::min(x + 1, count - 1))];
        TColor32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF);
            // The weight is a little under a third and the shift cuts: three channels of 255 give
            // 765 * 21845 >> 16 = 254, so a flat area loses one level per pass.
            out |= ((sum * BoxWeight) >> 16) << shift;
        }
        line[ptrdiff_t(x) * stride] = out;
    }
}

} // namespace

void SmoothBitmap(TBitmap32* Bitmap, int Passes) {
    if (!Bitmap || Bitmap->Empty() || Passes <= 0) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    std::vector<TColor32> copy;
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < Passes; ++p) SmoothLine(Bitmap->ScanLine(y), w, 1, copy);
    // A column is walked with a stride of w pixels, which relies on the rows lying in memory
    // without gaps.
    for (int x = 0; x < w; ++x)
        for (int p = 0; p < Passes; ++p) SmoothLine(Bitmap->Bits() + x, h, w, copy);
}

void TShadowEffect::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)R;
    if (!Enabled() || !Src || !Dst) return;
    TBitmap32 shadow;
    shadow.Assign(Src);
    shadow.SetDrawMode(dmBlend);
    if (FColor != clNone) {
        // Alpha 0 here lets the OR below add colour only. Transparent pixels are coloured too, so
        // smoothing does not mix a foreign colour into the edges.
        const TColor32 rgb = ColorWithAlpha(FColor, 0);
        for (int i = 0, n = shadow.Width() * shadow.Height(); i < n; ++i)
            shadow.Bits()[i] = (shadow.Bits()[i] & 0xFF000000) | rgb;
    }
    // Zero passes leave a hard edge. The copy has the size of Src, so the blur cannot spread past
    // the source's borders.
    SmoothBitmap(&shadow, FBlur);
    shadow.DrawTo(Dst, X + FOffsetX, Y + FOffsetY);
}

} // namespace zf
