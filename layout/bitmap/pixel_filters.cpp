/*
 * Changes 32-bit pixels directly, either as one flat run over Bits or by coordinates through Pixel
 * and SetPixel. The filters that take two bitmaps first go through CheckPair, which gives both the
 * same size so that one index fits both. The two blurs share FilterInPlace, which hands each of
 * them the limited corners of a window, while the convolution reads from a copy. Channels are
 * handled as separate bytes, and results that could leave 0 to 255 are clamped.
 */
#include "layout/bitmap/pixel_filters.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "layout/bitmap/raster.h"
#include "rtl/exceptions.h"

namespace zf {

void TintBitmap(TBitmap32* Bitmap, TColor32 Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    Bitmap->BeginUpdate();
    TColor32* p = Bitmap->Bits();
    // Averages four bytes at once: the bits both share plus half of those that differ. For 200 and
    // 100 that is 64 + 86 = 150. The mask drops the bit each byte would shift into its lower
    // neighbour. Alpha is averaged too.
    for (size_t i = 0, n = size_t(Bitmap->Width()) * size_t(Bitmap->Height()); i < n; ++i)
        p[i] = (p[i] & Color) + (((p[i] ^ Color) >> 1) & 0x7F7F7F7F);
    Bitmap->EndUpdate();
    Bitmap->Changed();
}

namespace {

void CheckPair(TBitmap32* Source, TBitmap32* Dest) {
    if (!Source) throw Exception("The source is nil");
    if (!Dest) throw Exception("Destination is nil");
    Dest->SetSizeFrom(*Source);
}

size_t PixelCount(const TBitmap32* b) {
    // Widened before multiplying, because 50000 x 50000 pixels would overflow an int.
    return size_t(b->Width()) * size_t(b->Height());
}

} // namespace

void AlphaFromKeyColor(TBitmap32* Source, TBitmap32* Dest, TColor32 KeyColor, uint8_t Alpha) {
    CheckPair(Source, Dest);
    Dest->BeginUpdate();
    const TColor32* s = Source->Bits();
    TColor32* d = Dest->Bits();
    // The mask leaves alpha out of the comparison. Only Dest's alpha is written; its colours stay
    // its own and are not taken from Source.
    for (size_t i = 0, n = PixelCount(Source); i < n; ++i)
        if (((s[i] ^ KeyColor) & 0x00FFFFFF) == 0) d[i] = SetAlpha(d[i], Alpha);
    Dest->EndUpdate();
    Dest->Changed();
}

void AlphaFromBlue(TBitmap32* Bitmap, bool Invert) {
    if (!Bitmap) return;
    Bitmap->BeginUpdate();
    TColor32* p = Bitmap->Bits();
    for (size_t i = 0, n = PixelCount(Bitmap); i < n; ++i) {
        const int b = BlueComponent(p[i]);
        // A blue of 40 gives alpha 40, or 215 when inverted.
        p[i] = SetAlpha(p[i], Invert ? 255 - b : b);
    }
    Bitmap->EndUpdate();
    Bitmap->Changed();
}

void CopyBlueToAlpha(TBitmap32* Dest, TBitmap32* Source) {
    // CheckPair takes the source first, the reverse of this function's own order.
    CheckPair(Source, Dest);
    const TColor32* s = Source->Bits();
    TColor32* d = Dest->Bits();
    for (size_t i = 0, n = PixelCount(Source); i < n; ++i) d[i] = SetAlpha(d[i], BlueComponent(s[i]));
    Dest->Changed();
}

void RecolorBitmap(TBitmap32* Bitmap, TColor32 Color, TColor32 Other, int Tolerance) {
    if (!Bitmap || Bitmap->Empty()) return;
    // All three channels must lie within Tolerance and alpha is not compared. With Tolerance 10
    // and a red of 110 in Other, 120 still matches and 121 does not.
    auto near = [Other, Tolerance](TColor32 p) {
        return std::abs(RedComponent(p) - RedComponent(Other)) <= Tolerance &&
               std::abs(GreenComponent(p) - GreenComponent(Other)) <= Tolerance &&
               std::abs(BlueComponent(p) - BlueComponent(Other)) <= Tolerance;
    };
    TColor32* p = Bitmap->Bits();
    // A fully transparent pixel becomes Other whatever its colour, and Other is written with its
    // own alpha. A visible pixel of another colour at alpha 128 becomes Color at alpha 128.
    for (size_t i = 0, n = PixelCount(Bitmap); i < n; ++i)
        p[i] = (!near(p[i]) && AlphaComponent(p[i]) > 0) ? SetAlpha(Color, AlphaComponent(p[i])) : Other;
}

namespace {

// Rewrites every pixel in place, row by row, from the samples at the corners of its window of radius r
// (limited to the picture); pixels already rewritten are read again, as the cheap filters want.
template <class F>
void FilterInPlace(TBitmap32* bitmap, int r, F rewrite) {
    if (!bitmap || bitmap->Empty()) return;
    const int w = bitmap->Width(), h = bitmap->Height();
    for (int y = 0; y < h; ++y) {
        // Limiting the window keeps every sample inside the picture: with r = 2, y = 1 and height
        // 10, the rows are 0 and 3. Near an edge the window is therefore lopsided.
        const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
            bitmap->SetPixel(x, y, rewrite(x, y, x0, x1, y0, y1));
        }
    }
}

// The byte-wise sum of the samples at one byte position.
template <size_t N>
int ByteSum(const TColor32 (&samples)[N], int shift) {
    int sum = 0;
    for (TColor32 c : samples) sum += int((c >> shift) & 0xFF);
    return sum;
}

} // namespace

void SoftenBitmap(TBitmap32* Bitmap, uint8_t Opacity, int Radius) {
    FilterInPlace(Bitmap, Radius, [&](int x, int y, int x0, int x1, int y0, int y1) {
        // The left and right samples of the pixel's own row plus the four corners; the pixels
        // straight above and below are not sampled.
        const TColor32 s[6] = {Bitmap->Pixel(x0, y),  Bitmap->Pixel(x1, y),  Bitmap->Pixel(x0, y0),
                               Bitmap->Pixel(x1, y0), Bitmap->Pixel(x0, y1), Bitmap->Pixel(x1, y1)};
        const TColor32 p = Bitmap->Pixel(x, y);
        TColor32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int avg = ByteSum(s, shift) / 6;
            const int cur = int((p >> shift) & 0xFF);
            // Full opacity is a case of its own because the shift divides by 256: going from 100
            // to 200 at 255 would stop at 199. At 128 the result is 100 + 50 = 150.
            const int v = Opacity == 255 ? avg : cur + ((Opacity * (avg - cur)) >> 8);
            out |= uint32_t(v & 0xFF) << shift;
        }
        return out;
    });
}

void QuickBlurBitmap(TBitmap32* Bitmap, int Radius) {
    FilterInPlace(Bitmap, Radius, [&](int, int, int x0, int x1, int y0, int y1) {
        const TColor32 s[4] = {Bitmap->Pixel(x0, y0), Bitmap->Pixel(x1, y0), Bitmap->Pixel(x0, y1),
                               Bitmap->Pixel(x1, y1)};
        TColor32 out = 0;
        // Four bytes add up to at most 1020, so the quotient fits its byte without a mask.
        for (int shift = 0; shift < 32; shift += 8) out |= uint32_t(ByteSum(s, shift) >> 2) << shift;
        return out;
    });
}

void AddNoise(TBitmap32* Bitmap, int Amount, bool Mono) {
    if (!Bitmap || Bitmap->Empty() || Amount < 0) return;
    // One generator per thread, seeded once, so threads need no lock and results differ from run
    // to run.
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, Amount);
    // Centres the offsets around zero: Amount 10 gives -5 to 5, while an odd 5 gives -2 to 3.
    const int half = Amount / 2;
    TColor32* p = Bitmap->Bits();
    for (size_t i = 0, n = PixelCount(Bitmap); i < n; ++i) {
        // With Mono this one offset serves all three channels; otherwise ch draws a new one for
        // each.
        int d = pick(generator) - half;
        auto ch = [&](int c) {
            if (!Mono) d = pick(generator) - half;
            return std::clamp(c + d, 0, 255);
        };
        const int r = ch(RedComponent(p[i]));
        const int g = ch(GreenComponent(p[i]));
        const int b = ch(BlueComponent(p[i]));
        p[i] = Color32(r, g, b, AlphaComponent(p[i]));
    }
}

void ConvolveBitmap(const TConvolutionKernel& Kernel, TBitmap32* Bitmap, uint8_t Opacity) {
    if (!Bitmap || Kernel.Divisor == 0) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    if (w < 3 || h < 3) return;
    // The kernel must read unfiltered neighbours, and Bitmap is overwritten as the loop goes.
    TBitmap32 copy;
    copy.Assign(Bitmap);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            const TColor32 cur = Bitmap->Pixel(x, y);
            // Alpha is carried over unchanged, as the channel loop stops at bit 24.
            TColor32 out = cur & 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                int64_t s = 0;
                // k maps to a neighbour row by row: k = 5 gives column +1 and row 0, the pixel to
                // the right.
                for (int k = 0; k < 9; ++k)
                    s += int64_t(Kernel.Weights[size_t(k)]) * int64_t((copy.Pixel(x + k % 3 - 1, y + k / 3 - 1) >> shift) & 0xFF);
                const int64_t v = s / Kernel.Divisor;
                const int64_t c = (cur >> shift) & 0xFF;
                // Opacity scales only the step from the old value, and Bias is added in full. With
                // c = 100, v = 300, Opacity 128 and Bias 10 the result is 100 + 100 + 10 = 210.
                // Clamping comes last, so v may lie outside the byte range until then.
                const int64_t r = Opacity == 255 ? v + Kernel.Bias : c + ((v - c) * Opacity >> 8) + Kernel.Bias;
                out |= uint32_t(std::clamp<int64_t>(r, 0, 255)) << shift;
            }
            Bitmap->SetPixel(x, y, out);
        }
}

} // namespace zf
