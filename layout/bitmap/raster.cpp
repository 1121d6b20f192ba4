/*
 * Holds a raster of 32-bit pixels and draws it onto other rasters row by row. DrawTo cuts the
 * source to its own bounds and to the target's clip rectangle, then passes each row to a plain
 * copy, BlendRow, MergeColor32, CombineRow or the OuterColor test. Bulk changes such as Clear,
 * FillRectS and DrawTo end in Changed, which stays silent while the update count is above zero.
 * SetSize and the quarter turns replace pixels, width, height and clip rectangle together, because
 * pixel addressing depends on them agreeing.
 */
#include "layout/bitmap/raster.h"

#include <algorithm>

#include "imaging/formats/format_init.h"
#include "vector/core/processor_clones.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBitmap32)

TColor32 BlendColor32(TColor32 F, TColor32 B, uint8_t M) {
    // Two channels at a time: every byte becomes (f a + b (255 - a)) / 255 rounded, the alpha byte with f = 255,
    // so that alpha covers as the two layers do together (an opaque background stays opaque). No shortcut for
    // a = 0 or 255 (the sum gives B and F exactly there): without branches a row of these vectorises.
    const uint32_t a = uint32_t(Div255(AlphaComponent(F) * M));
    const uint32_t f = F | 0xFF000000;
    // Two channels share one word, 16 bits each. A sum peaks at 255 * 255 + 128 = 65153, below
    // 65536, so nothing carries into the neighbour. With a = 128, 200 over 100 gives 200 * 128 +
    // 100 * 127 + 128 = 38428; adding its high byte, 150, and shifting by 8 leaves 150.
    uint32_t rb = (f & 0x00FF00FF) * a + (B & 0x00FF00FF) * (255 - a) + 0x00800080;
    uint32_t ag = ((f >> 8) & 0x00FF00FF) * a + ((B >> 8) & 0x00FF00FF) * (255 - a) + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    // These channels belong in the high byte of each half, where the sum already has them, so no
    // final shift is needed.
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

namespace {

// BlendColor32 over a row, in a loop the compiler vectorises (with AVX2's 32-bit multiplies where the
// processor has them).
ZF_PROCESSOR_CLONES void BlendRow(const TColor32* F, TColor32* B, int Count, uint8_t M) {
    for (int i = 0; i < Count; ++i) B[i] = BlendColor32(F[i], B[i], M);
}

} // namespace

// Averages the colours by each layer's share of the resulting alpha. With fa = 51 and ba = 100, bw
// is 100 * 204 / 255 = 80 and ra is 131, so 200 over 100 gives (10200 + 8000 + 65) / 131 = 139.
// Returning early for fa = 0 also keeps the divisor ra above zero.
TColor32 MergeColor32(TColor32 F, TColor32 B, uint8_t M) {
    const int fa = Div255(AlphaComponent(F) * M);
    if (fa == 0) return B;
    const int ba = AlphaComponent(B);
    if (fa == 255 || ba == 0) return SetAlpha(F, fa);
    // Weights of F and B in the result, out of ra.
    const int bw = Div255(ba * (255 - fa));
    const int ra = fa + bw;
    auto mix = [&](int f, int b) { return (f * fa + b * bw + ra / 2) / ra; };
    return Color32(mix(RedComponent(F), RedComponent(B)), mix(GreenComponent(F), GreenComponent(B)),
                   mix(BlueComponent(F), BlueComponent(B)), ra);
}

bool TBitmap32::SetSize(int NewWidth, int NewHeight) {
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);
    if (NewWidth == 0 || NewHeight == 0) NewWidth = NewHeight = 0;
    // The same size keeps pixels and clip rectangle and raises no event, so a caller wanting blank
    // pixels uses Clear.
    if (NewWidth == FWidth && NewHeight == FHeight) return false;
    CheckPictureSize(NewWidth, NewHeight);
    FBits.assign(size_t(NewWidth) * size_t(NewHeight), 0);
    FWidth = NewWidth;
    FHeight = NewHeight;
    FClipRect = BoundsRect();
    Changed();
    return true;
}

TColor32 TBitmap32::PixelS(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
    return Pixel(X, Y);
}

// Raises no Changed; a caller that sets single pixels notifies when it is done.
void TBitmap32::SetPixelS(int X, int Y, TColor32 Value) {
    if (X >= FClipRect.Left && X < FClipRect.Right && Y >= FClipRect.Top && Y < FClipRect.Bottom)
        SetPixel(X, Y, Value);
}

void TBitmap32::SetClipRect(const TRect& Value) {
    FClipRect = {std::clamp(Value.Left, 0, FWidth), std::clamp(Value.Top, 0, FHeight),
                 std::clamp(Value.Right, 0, FWidth), std::clamp(Value.Bottom, 0, FHeight)};
}

void TBitmap32::SetDrawMode(TDrawMode Value) {
    if (FDrawMode == Value) return;
    FDrawMode = Value;
    Changed();
}

void TBitmap32::SetCombineMode(TCombineMode Value) {
    if (FCombineMode == Value) return;
    FCombineMode = Value;
    Changed();
}

void TBitmap32::SetWrapMode(TWrapMode Value) {
    if (FWrapMode == Value) return;
    FWrapMode = Value;
    Changed();
}

void TBitmap32::SetMasterAlpha(uint8_t Value) {
    if (FMasterAlpha == Value) return;
    FMasterAlpha = Value;
    Changed();
}

// Only lowers the count. Changes made meanwhile are not remembered, so the caller follows with
// Changed, as Assign does.
void TBitmap32::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
}

void TBitmap32::Changed() {
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TBitmap32::Clear(TColor32 Color) {
    std::fill(FBits.begin(), FBits.end(), Color);
    Changed();
}

void TBitmap32::ResetAlpha(uint8_t Alpha) {
    for (TColor32& p : FBits) p = SetAlpha(p, Alpha);
    Changed();
}

void TBitmap32::FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    X1 = std::max(X1, FClipRect.Left);
    Y1 = std::max(Y1, FClipRect.Top);
    X2 = std::min(X2, FClipRect.Right);
    Y2 = std::min(Y2, FClipRect.Bottom);
    if (X1 >= X2 || Y1 >= Y2) return;
    for (int y = Y1; y < Y2; ++y) std::fill(ScanLine(y) + X1, ScanLine(y) + X2, Value);
    Changed();
}

void TBitmap32::HorzLineS(int X1, int Y, int X2, TColor32 Value) {
    if (X1 > X2) std::swap(X1, X2);
    // The end pixel is included, hence the + 1: X1 = 5, X2 = 2 fills columns 2 to 5 as
    // FillRectS(2, Y, 6, Y + 1).
    FillRectS(X1, Y, X2 + 1, Y + 1, Value);
}

void TBitmap32::VertLineS(int X, int Y1, int Y2, TColor32 Value) {
    if (Y1 > Y2) std::swap(Y1, Y2);
    FillRectS(X, Y1, X + 1, Y2 + 1, Value);
}

void TBitmap32::DrawTo(TBitmap32* Dst, int X, int Y) const {
    DrawTo(Dst, X, Y, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32* Dst, int X, int Y, const TRect& SrcRect) const {
    if (!Dst || Empty() || Dst->Empty()) return;
    // The source rectangle within this raster, then the part of it that lands in Dst's clip rectangle.
    int sl = std::max(SrcRect.Left, 0), st = std::max(SrcRect.Top, 0);
    int sr = std::min(SrcRect.Right, FWidth), sb = std::min(SrcRect.Bottom, FHeight);
    // Source columns cut off at the left move the target position by the same amount, so the
    // remaining pixels land where they would have anyway.
    X += sl - SrcRect.Left;
    Y += st - SrcRect.Top;
    const TRect clip = Dst->ClipRect();
    // With X = -3 and clip.Left = 0, drawing starts at source column sl + 3 and target column 0.
    if (X < clip.Left) { sl += clip.Left - X; X = clip.Left; }
    if (Y < clip.Top) { st += clip.Top - Y; Y = clip.Top; }
    sr = std::min(sr, sl + (clip.Right - X));
    sb = std::min(sb, st + (clip.Bottom - Y));
    if (sl >= sr || st >= sb) return;
    const int w = sr - sl;
    for (int j = st; j < sb; ++j) {
        const TColor32* s = ScanLine(j) + sl;
        TColor32* d = Dst->ScanLine(Y + j - st) + X;
        switch (FDrawMode) {
        case dmOpaque:
            std::copy(s, s + w, d);
            break;
        case dmBlend:
            if (FCombineMode == cmBlend)
                BlendRow(s, d, w, FMasterAlpha);
            else
                for (int i = 0; i < w; ++i) d[i] = MergeColor32(s[i], d[i], FMasterAlpha);
            break;
        case dmCustom:
            CombineRow(s, d, w);
            break;
        // The comparison covers the whole word, so a pixel with OuterColor's colour but another
        // alpha is still copied.
        case dmTransparent:
            for (int i = 0; i < w; ++i)
                if (s[i] != FOuterColor) d[i] = s[i];
            break;
        }
    }
    Dst->Changed();
}

// In a 3 x 2 raster, pixel (0, 0) goes to index 0 * 2 + 1, the right end of the new top row. Width
// and height change only after the loop, because Pixel still addresses the old layout.
void TBitmap32::Rotate90() {
    if (Empty()) return;
    std::vector<TColor32> turned(FBits.size());
    const int w = FWidth, h = FHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) turned[size_t(x) * size_t(h) + size_t(h - 1 - y)] = Pixel(x, y);
    FBits.swap(turned);
    FWidth = h;
    FHeight = w;
    FClipRect = BoundsRect();
    Changed();
}

// Reversing the whole array turns rows and columns at once; the size stays, and so does the clip
// rectangle.
void TBitmap32::Rotate180() {
    std::reverse(FBits.begin(), FBits.end());
    Changed();
}

void TBitmap32::Rotate270() {
    if (Empty()) return;
    std::vector<TColor32> turned(FBits.size());
    const int w = FWidth, h = FHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) turned[size_t(w - 1 - x) * size_t(h) + size_t(y)] = Pixel(x, y);
    FBits.swap(turned);
    FWidth = h;
    FHeight = w;
    FClipRect = BoundsRect();
    Changed();
}

void TBitmap32::CombineRow(const TColor32* F, TColor32* B, int Count) const {
    if (OnPixelCombine)
        for (int i = 0; i < Count; ++i) OnPixelCombine(F[i], B[i], FMasterAlpha);
    else
        std::copy(F, F + Count, B);
}

void TBitmap32::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TBitmap32*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this) return;
    // Holds back the events of SetSize and the property setters, so listeners get a single Changed
    // once size, pixels and properties agree.
    BeginUpdate();
    SetSize(src->FWidth, src->FHeight);
    FBits = src->FBits;
    src->CopyPropertiesTo(this);
    EndUpdate();
    Changed();
}

// Pen colour, clip rectangle and the event hooks are not passed on; StretchDraw copies
// OnPixelCombine itself.
void TBitmap32::CopyPropertiesTo(TBitmap32* Dst) const {
    Dst->SetDrawMode(FDrawMode);
    Dst->SetCombineMode(FCombineMode);
    Dst->SetWrapMode(FWrapMode);
    Dst->SetMasterAlpha(FMasterAlpha);
    Dst->SetOuterColor(FOuterColor);
}

} // namespace zf
