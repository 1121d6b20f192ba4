// TvxBitmap's compositing: blending bitmaps into each other, silhouette fills, and the alpha and channel
// operations. The per-pixel formulas are in blend_modes.cpp.

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

// Trunc (clamp (v, 0, 1) * 255), the alpha byte of a coverage value.
uint32_t AlphaByte(float v) {
    return uint32_t(Trunc(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool SameSize(const TvxBitmap* a, const TvxBitmap* b) {
    return a->Width() == b->Width() && a->Height() == b->Height();
}

// Covers null as well as empty, so the mask operations can be called with either and then leave
// the picture alone.
bool Usable(const TvxBitmap* bitmap) {
    return bitmap && !bitmap->IsEmpty();
}

// A mask or source of target's size: the bitmap itself when it has that size, else a copy stretched onto a
// transparent bitmap of that size through the canvas (held in scratch).
TvxBitmap* StretchedLike(TvxBitmap* bitmap, TvxBitmap* target, Owned<TvxBitmap>& scratch) {
    // The result may be the caller's own bitmap, so it is to be read and not written.
    if (SameSize(bitmap, target)) return bitmap;
    scratch = MakeOwned<TvxBitmap>(target->Width(), target->Height());
    if (TvxCanvas* canvas = scratch->Canvas())
        canvas->DrawBitmap(bitmap, bitmap->BoundsRect(), scratch->BoundsRect(), 1.0f, false, 1);
    // The pointer lives only as long as scratch, which the caller must therefore keep until the
    // last read.
    return scratch.get();
}

// Mask weight m of a mask pixel: its red byte scaled by its alpha.
int MaskWeight(TvxColor m) {
    // An opaque mask pixel weighs its red byte, 0xFF800000 giving 128; with an alpha of 128 the
    // same red weighs 64 (64.25 truncated).
    return int(Trunc(float(m >> 24) / 255.0f * float((m >> 16) & 0xFF)));
}

} // namespace

// --- blending bitmaps ---

void TvxBitmap::BlendBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                            TvxBlendMode AMode, TvxColorChannels AChannels) {
    // A destination without area has to leave here, since its width and height are divisors
    // further down.
    if (!ABitmap || ABitmap->IsEmpty() || IsEmpty() || vxRectIsEmpty(SrcRect) || vxRectIsEmpty(DstRect)) return;
    if (SameSize(ABitmap, this) && vxRectSame(SrcRect, ABitmap->BoundsRect()) && vxRectSame(DstRect, BoundsRect())) {
        // A whole-bitmap Normal blend is a plain draw (it also paints where this bitmap is transparent) and
        // reports nothing; the other modes report a change.
        if (AMode == vxBlendNormal) {
            // Without a canvas the Normal mode falls through to the pixel loop below.
            if (TvxCanvas* canvas = Canvas()) {
                canvas->DrawBitmap(ABitmap, ABitmap->BoundsRect(), BoundsRect(), AOpacity, false, 1);
                return;
            }
        }
        // Both bitmaps have the same width and are covered whole, so all rows go through in one
        // call.
        BlendLongwords(AMode, Bits(), ABitmap->Bits(), int(PixelCount()), AOpacity, AChannels);
        if (AMode != vxBlendNormal) Changed();
        return;
    }
    TvxRect src, dst;
    // Each rectangle is cut to its own bitmap; if either has nothing left, there is nothing to
    // blend.
    if (!vxIntersectRect(src, SrcRect, ABitmap->BoundsRect()) || !vxIntersectRect(dst, DstRect, BoundsRect())) return;
    // Rectangles of different sizes: the source part that lands inside this bitmap is scaled once to the
    // visible part of the destination. The sizes compared are the callers' rectangles, so a destination cut
    // at this bitmap's edge is clipped, not squeezed.
    Owned<TvxBitmap> scaled;
    if (!vxRectSameSize(SrcRect, DstRect)) {
        // Source pixels per destination pixel. A source of 0 to 100 shown at -50 to 150 has sx =
        // 0.5; if this bitmap shows only 0 to 100 of that, the part taken is 25 to 75.
        const float sx = vxRectWidth(SrcRect) / vxRectWidth(DstRect);
        const float sy = vxRectHeight(SrcRect) / vxRectHeight(DstRect);
        const TvxRect part = {SrcRect.Left + (dst.Left - DstRect.Left) * sx, SrcRect.Top + (dst.Top - DstRect.Top) * sy,
                              SrcRect.Left + (dst.Right - DstRect.Left) * sx,
                              SrcRect.Top + (dst.Bottom - DstRect.Top) * sy};
        // Rounded up so that a visible part with a fractional size keeps its last column and row:
        // 99.2 needs 100 pixels.
        scaled = MakeOwned<TvxBitmap>(int(std::ceil(vxRectWidth(dst))), int(std::ceil(vxRectHeight(dst))));
        TvxCanvas* canvas = scaled->Canvas();
        if (!canvas || scaled->IsEmpty()) return;
        canvas->DrawBitmap(ABitmap, part, scaled->BoundsRect(), 1.0f, false, 1);
        // From here on the scaled copy takes the place of the source, and the row loop below
        // serves both cases.
        ABitmap = scaled.get();
        src = ABitmap->BoundsRect();
    }
    const TRect s = vxRectToRect(src);
    const TRect d = vxRectToRect(dst);
    // Only pixels inside both rectangles and both bitmaps: never a row or column past a rectangle's edge.
    const int rows = std::min({s.Bottom - s.Top, d.Bottom - d.Top, ABitmap->Height() - s.Top, FHeight - d.Top});
    const int columns = std::min({s.Right - s.Left, d.Right - d.Left, ABitmap->Width() - s.Left, FWidth - d.Left});
    // The offsets go straight into pointer arithmetic on the scanlines, so none may be negative.
    if (rows <= 0 || columns <= 0 || s.Left < 0 || s.Top < 0 || d.Left < 0 || d.Top < 0) return;
    // A part of a bitmap is not one run in memory, so each row is blended by itself.
    for (int y = 0; y < rows; ++y)
        BlendLongwords(AMode, Scanline(d.Top + y) + d.Left, ABitmap->Scanline(s.Top + y) + s.Left, columns, AOpacity,
                       AChannels);
}

void TvxBitmap::PutBitmap(TvxBitmap* ATarget, const TvxRect& DstRect, const TvxRect& SrcRect, float AOpacity,
                          bool HighSpeed) {
    if (!ATarget) return;
    // With no blend mode set this is an ordinary draw, which also does any scaling.
    if (FBlendMode == vxBlendNone) {
        ATarget->DrawBitmap(this, SrcRect, DstRect, AOpacity, HighSpeed);
        return;
    }
    if (vxRectSameSize(DstRect, SrcRect)) {
        // The caller's opacity and the bitmap's own blend opacity multiply: 0.5 and 0.5 blend at
        // 0.25.
        ATarget->BlendBitmap(this, SrcRect, DstRect, AOpacity * FBlendOpacity, FBlendMode, vxAllChannels);
        return;
    }
    // BlendBitmap could scale too, but always in its own way; scaling here lets HighSpeed choose
    // how. With a destination of whole pixels the copy then has its exact size and is not scaled
    // again.
    auto scaled = MakeOwned<TvxBitmap>(int(Trunc(vxRectWidth(DstRect))), int(Trunc(vxRectHeight(DstRect))));
    // A destination less than one pixel wide or high truncates to 0 and draws nothing.
    if (scaled->IsEmpty()) return;
    scaled->DrawBitmap(this, SrcRect, scaled->BoundsRect(), AOpacity, HighSpeed);
    // AOpacity is already in the scaled pixels, so only the blend opacity is passed on; giving
    // both again would count AOpacity twice.
    ATarget->BlendBitmap(scaled.get(), scaled->BoundsRect(), DstRect, FBlendOpacity, FBlendMode, vxAllChannels);
}

void TvxBitmap::PutWholeBitmap(TvxBitmap* ATarget, bool HighSpeed, float AOpacity) {
    PutBitmapOffset(ATarget, HighSpeed, 0, 0, AOpacity);
}

void TvxBitmap::PutBitmapRect(TvxBitmap* ATarget, const TvxRect& DstRect, float AOpacity, bool HighSpeed) {
    PutBitmap(ATarget, DstRect, BoundsRect(), AOpacity, HighSpeed);
}

// The destination is the bitmap's own rectangle, only moved. With no offset and a target of the
// same size, BlendBitmap can take its whole-bitmap path.
void TvxBitmap::PutBitmapOffset(TvxBitmap* ATarget, bool HighSpeed, float Dx, float Dy, float AOpacity) {
    TvxRect r = BoundsRect();
    if (Dx != 0 || Dy != 0) vxOffsetRect(r, Dx, Dy);
    PutBitmap(ATarget, r, BoundsRect(), AOpacity, HighSpeed);
}

// --- silhouette fills ---

void TvxBitmap::FillColor(TvxColor AColor, bool KeepTransparent) {
    FillColorRect(BoundsRect(), AColor, KeepTransparent);
}

void TvxBitmap::FillColorRect(const TvxRect& ARect, TvxColor AColor, bool KeepTransparent) {
    const int top = std::max(0, int(Trunc(ARect.Top)));
    // The loops below include their last row and column, while the rectangle's right and bottom
    // edges lie outside it, hence the - 1: a bottom of 10.9 ends at row 9. A rectangle outside the
    // bitmap gives a last index below the first, and no pixel is touched.
    const int bottom = std::min(FHeight - 1, int(Trunc(ARect.Bottom)) - 1);
    const int left = std::max(0, int(Trunc(ARect.Left)));
    const int right = std::min(FWidth - 1, int(Trunc(ARect.Right)) - 1);
    for (int y = top; y <= bottom; ++y) {
        TvxColor* row = Scanline(y);
        for (int x = left; x <= right; ++x) {
            const uint32_t a = row[x] >> 24;
            // The pixel's own colour is dropped and only its alpha survives, as a factor on that
            // of AColor. Soft edges thus stay soft, which Shadow relies on to turn a picture into
            // its silhouette.
            if (a > 0) row[x] = vxPremultyAlpha(vxOpacity(AColor, float(a) / 255.0f));
            else if (!KeepTransparent) row[x] = AColor;
        }
    }
    Changed();
}

// --- alpha operations ---

void TvxBitmap::ResetAlpha(float AAlpha) {
    // The value is truncated, so 0.5 gives an alpha of 127. The colour bytes stay as stored.
    const uint32_t alpha = AlphaByte(AAlpha) << 24;
    TvxColor* bits = Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) bits[k] = (bits[k] & 0x00FFFFFFu) | alpha;
}

void TvxBitmap::ReplaceAlpha(TvxColor AColor) {
    if (IsEmpty()) return;
    // The background has to lie beneath the picture, so the two are put together in a second
    // bitmap, whose content then replaces this one's.
    auto flat = MakeOwned<TvxBitmap>(FWidth, FHeight);
    flat->Clear(AColor);
    flat->DrawBitmap(this, BoundsRect(), flat->BoundsRect(), 1.0f, false);
    Assign(flat.get());
}

void TvxBitmap::InvertAlpha() {
    TvxColor* bits = Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        // The alpha is about to change, so the colour is made straight first and premultiplied
        // with the new alpha afterwards. An opaque pixel ends with alpha 0 and loses its colour in
        // that step, so a second call does not bring the picture back.
        const TvxColor c = vxStraightColor(bits[k]);
        bits[k] = vxPremultyAlpha((c & 0x00FFFFFFu) | ((255 - (c >> 24)) << 24));
    }
    Changed();
}

void TvxBitmap::ShiftAlpha(float AAmount) {
    // The shift in alpha steps: -0.25 gives -64, which takes an alpha of 100 to 36 and one of 30
    // to 0.
    const int n = std::clamp(int(Round(std::clamp(AAmount, -1.0f, 1.0f) * 255.0f)), -255, 255);
    TvxColor* bits = Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        const TvxColor c = vxStraightColor(bits[k]);
        const uint32_t alpha = uint32_t(std::clamp(int(c >> 24) + n, 0, 255));
        bits[k] = vxPremultyAlpha((c & 0x00FFFFFFu) | (alpha << 24));
    }
    Changed();
}

void TvxBitmap::RemoveAlpha() {
    TvxColor* bits = Bits();
    // Setting the alpha alone would leave translucent pixels darkened by their premultiplication;
    // made straight first, 0x80800000 becomes the full red 0xFFFF0000.
    for (int64_t k = 0; k < PixelCount(); ++k) bits[k] = vxStraightColor(bits[k]) | 0xFF000000u;
    Changed();
}

void TvxBitmap::ClipRegionToAlpha(const cairo_region_t* ARegion, float AInside, float AOutside) {
    const uint32_t inside = AlphaByte(AInside) << 24, outside = AlphaByte(AOutside) << 24;
    for (int y = 0; y < FHeight; ++y) {
        TvxColor* row = Scanline(y);
        for (int x = 0; x < FWidth; ++x) {
            // A null region contains no point, so the whole bitmap then gets the outside alpha.
            const uint32_t alpha = ARegion && cairo_region_contains_point(ARegion, x, y) ? inside : outside;
            row[x] = (row[x] & 0x00FFFFFFu) | alpha;
        }
    }
}

void TvxBitmap::RectToAlpha(const TvxRect& ARect, float AInside, float AOutside) {
    const uint32_t inside = AlphaByte(AInside) << 24, outside = AlphaByte(AOutside) << 24;
    for (int y = 0; y < FHeight; ++y) {
        TvxColor* row = Scanline(y);
        for (int x = 0; x < FWidth; ++x) {
            // Tests the whole-number position of the pixel, its top left corner, and not its
            // centre.
            const uint32_t alpha = vxPtInRect(vxPoint(float(x), float(y)), ARect) ? inside : outside;
            row[x] = (row[x] & 0x00FFFFFFu) | alpha;
        }
    }
}

void TvxBitmap::MaskToAlpha(TvxBitmap* AMask) {
    if (!Usable(AMask) || IsEmpty()) return;
    Owned<TvxBitmap> scratch;
    TvxColor* bits = Bits();
    const TvxColor* mask = StretchedLike(AMask, this, scratch)->Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        // A fully transparent mask pixel has no say and leaves the pixel alone; it takes an opaque
        // black one, of weight 0, to clear the alpha. Pixels that are already transparent are not
        // brought back.
        if ((mask[k] >> 24) == 0 || (bits[k] >> 24) == 0) continue;
        bits[k] = (bits[k] & 0x00FFFFFFu) | (uint32_t(MaskWeight(mask[k])) << 24);
    }
    Changed();
}

void TvxBitmap::CopyAlpha(TvxBitmap* ASource) {
    if (!Usable(ASource) || IsEmpty()) return;
    Owned<TvxBitmap> scratch;
    TvxColor* bits = Bits();
    const TvxColor* source = StretchedLike(ASource, this, scratch)->Bits();
    // Takes the source's alpha for every pixel, also where either side is transparent, unlike
    // MaskToAlpha. The source's colours play no part.
    for (int64_t k = 0; k < PixelCount(); ++k) bits[k] = (bits[k] & 0x00FFFFFFu) | (source[k] & 0xFF000000u);
    Changed();
}

void TvxBitmap::ApplyMask(TvxBitmap* AMask) {
    if (!Usable(AMask) || IsEmpty()) return;
    Owned<TvxBitmap> scratch;
    TvxColor* bits = Bits();
    const TvxColor* mask = StretchedLike(AMask, this, scratch)->Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        // As in MaskToAlpha, a transparent mask pixel means no masking here and not a weight of 0.
        if ((mask[k] >> 24) == 0 || (bits[k] >> 24) == 0) continue;
        const int m = MaskWeight(mask[k]);
        if (m == 255) continue;
        TvxColor result = 0;
        // Colour and alpha are scaled alike, so the pixel stays premultiplied: at a weight of 128
        // a byte of 200 becomes 100. A weight of 0 skips the loop and leaves the pixel fully
        // clear.
        for (int shift = 0; shift <= 24 && m != 0; shift += 8)
            result |= uint32_t(Trunc(float((bits[k] >> shift) & 0xFF) * float(m) / 255.0f)) << shift;
        bits[k] = result;
    }
    Changed();
}

void TvxBitmap::BlendWithMask(TvxBitmap* ASource, TvxBitmap* AMask) {
    if (!Usable(ASource) || !Usable(AMask) || IsEmpty()) return;
    // A source of another size is put onto one of this size with its own blend settings.
    Owned<TvxBitmap> sourceScratch, maskScratch;
    TvxBitmap* sized = ASource;
    if (!SameSize(ASource, this)) {
        sourceScratch = MakeOwned<TvxBitmap>(FWidth, FHeight);
        // The source applies its own blend mode and blend opacity while it is put onto the empty
        // bitmap.
        ASource->PutBitmap(sourceScratch.get(), sourceScratch->BoundsRect(), ASource->BoundsRect(), 1.0f, false);
        sized = sourceScratch.get();
    }
    TvxColor* bits = Bits();
    const TvxColor* source = sized->Bits();
    const TvxColor* mask = StretchedLike(AMask, this, maskScratch)->Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        // The share of the source, from 0 to 1. A transparent mask pixel gives 0 and keeps this
        // bitmap's colour.
        const float w = (float(mask[k] >> 24) / 255.0f) * (float((mask[k] >> 16) & 0xFF) / 255.0f);
        // The alpha stays this bitmap's own; only the three colour bytes are mixed. At w = 0.5,
        // 100 and 200 give 150.
        TvxColor result = bits[k] & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const float own = float((bits[k] >> shift) & 0xFF), other = float((source[k] >> shift) & 0xFF);
            result |= uint32_t(Trunc(std::min((1.0f - w) * own + w * other, 255.0f))) << shift;
        }
        bits[k] = result;
    }
    Changed();
}

// One byte per pixel, row after row, without the width. It is a copy, so Shadow can take it first,
// then fill and blur the bitmap, and still cut out the original shape with KnockOutAlphaMask.
std::vector<uint8_t> TvxBitmap::SaveAlphaMask() const {
    std::vector<uint8_t> mask(static_cast<size_t>(PixelCount()));
    const TvxColor* bits = Bits();
    for (size_t k = 0; k < mask.size(); ++k) mask[k] = uint8_t(bits[k] >> 24);
    return mask;
}

void TvxBitmap::KnockOutAlphaMask(const std::vector<uint8_t>& AMask, int Dx, int Dy) {
    // A mask with too few bytes for this bitmap is ignored. Only the count is compared: the rows
    // are read at this bitmap's width, so the mask should come from a bitmap just as wide.
    if (int64_t(AMask.size()) >= PixelCount()) {
        for (int y = 0; y < FHeight; ++y) {
            // The mask is moved by Dx and Dy, so each pixel looks back by that much: with Dx = 5,
            // column 12 reads mask column 7. Pixels whose place falls outside the mask keep their
            // value.
            const int my = y - Dy;
            if (my < 0 || my >= FHeight) continue;
            TvxColor* row = Scanline(y);
            for (int x = 0; x < FWidth; ++x) {
                const int mx = x - Dx;
                if (mx < 0 || mx >= FWidth) continue;
                const uint8_t m = AMask[size_t(my) * FWidth + mx];
                // What the mask covers is taken away: 255 clears the pixel, 64 leaves 191/255 of
                // its alpha, 0 leaves it as it is.
                if (m > 0) row[x] = vxPremultyAlpha(vxOpacity(vxUnpremultyAlpha(row[x]), float(255 - m) / 255.0f));
            }
        }
    }
    Changed();
}

// --- channel operations ---

namespace {

// The bytes of the channels in the set.
uint32_t ChannelMask(TvxColorChannels channels) {
    // An empty set gives 0, with which ExtractColorPanes clears all bytes and the two copy
    // operations change none.
    uint32_t mask = 0;
    if (channels.Contains(vxChannelRed)) mask |= 0x00FF0000u;
    if (channels.Contains(vxChannelGreen)) mask |= 0x0000FF00u;
    if (channels.Contains(vxChannelBlue)) mask |= 0x000000FFu;
    if (channels.Contains(vxChannelAlpha)) mask |= 0xFF000000u;
    return mask;
}

// The shift of a channel's byte within a pixel word.
constexpr int ChannelShift[4] = {16, 8, 0, 24};

} // namespace

void TvxBitmap::ExtractColorPanes(TvxColorChannels AChannels) {
    const uint32_t keep = ChannelMask(AChannels);
    TvxColor* bits = Bits();
    // Alpha is treated like the colours: left out of the set, it becomes 0.
    for (int64_t k = 0; k < PixelCount(); ++k) bits[k] &= keep;
    Changed();
}

void TvxBitmap::CopyColorPane(int APane, TvxColorChannels AChannels) {
    const uint32_t target = ChannelMask(AChannels);
    TvxColor* bits = Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) {
        // APane counts red, green, blue, alpha from 0 to 3. Any other number reads as 0 and so
        // clears the target channels.
        const uint32_t c = APane >= 0 && APane <= 3 ? (bits[k] >> ChannelShift[APane]) & 0xFF : 0;
        // The multiplication repeats the byte in all four places, 0x12 becoming 0x12121212, and
        // the mask then picks the channels to write. As c was read beforehand, the source channel
        // may be among them.
        bits[k] = (bits[k] & ~target) | ((c * 0x01010101u) & target);
    }
    Changed();
}

void TvxBitmap::CopyColorPanes(TvxBitmap* ASource, TvxColorChannels AChannels) {
    // There is no stretching here as there is in CopyAlpha: a source of another size is refused
    // and nothing changes.
    if (!ASource || !vxRectSame(ASource->BoundsRect(), BoundsRect())) return;
    const uint32_t take = ChannelMask(AChannels);
    TvxColor* bits = Bits();
    const TvxColor* source = ASource->Bits();
    for (int64_t k = 0; k < PixelCount(); ++k) bits[k] = (bits[k] & ~take) | (source[k] & take);
    Changed();
}

} // namespace zf
