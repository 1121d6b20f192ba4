/*
 * Implements the transforms, each of which does its work in Apply. An override first calls the
 * base Apply, which restarts the progress at 0, then checks its input and computes the new pixels.
 * Blurring writes back into the bitmap, free rotation and resizing build a second bitmap and
 * assign it at the end, and picture drawing paints into the destination under a temporary clip
 * rectangle. FLastPercent is the shared state that keeps a percentage from being reported twice in
 * a row.
 */
#include "layout/bitmap/transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/translation.h"
#include "helpers/integer_geometry.h"
#include "layout/bitmap/layout_bitmap.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvTransform)

ZF_PUBLISHED(TcvGaussianBlurTransform) {
    c.Property("Radius", &TcvGaussianBlurTransform::Radius, &TcvGaussianBlurTransform::SetRadius);
    c.Property("FixedRadius", &TcvGaussianBlurTransform::FixedRadius, &TcvGaussianBlurTransform::SetFixedRadius);
}

ZF_PUBLISHED(TcvRotateTransform) {
    c.Property("Angle", &TcvRotateTransform::Angle, &TcvRotateTransform::SetAngle);
    c.Property("BackgroundColor", &TcvRotateTransform::BackgroundColor, &TcvRotateTransform::SetBackgroundColor);
    c.Property("Smooth", &TcvRotateTransform::Smooth, &TcvRotateTransform::SetSmooth);
    c.Property("BackgroundAlpha", &TcvRotateTransform::BackgroundAlpha, &TcvRotateTransform::SetBackgroundAlpha);
}

ZF_PUBLISHED(TcvResizeTransform) {
    c.Property("Interpolated", &TcvResizeTransform::Interpolated, &TcvResizeTransform::SetInterpolated);
    c.Property("Height", &TcvResizeTransform::Height, &TcvResizeTransform::SetHeight);
    c.Property("Width", &TcvResizeTransform::Width, &TcvResizeTransform::SetWidth);
    c.Property("Filter", &TcvResizeTransform::Filter, &TcvResizeTransform::SetFilter);
}

// The picture is not among these properties, so Apply draws nothing until SetGraphicBmp has been
// called.
ZF_PUBLISHED(TcvDrawBitmapTransform) {
    c.Property("BlendMode", &TcvDrawBitmapTransform::BlendMode, &TcvDrawBitmapTransform::SetBlendMode);
    c.Property("Opacity", &TcvDrawBitmapTransform::Opacity, &TcvDrawBitmapTransform::SetOpacity);
    c.Property("DrawStyle", &TcvDrawBitmapTransform::DrawStyle, &TcvDrawBitmapTransform::SetDrawStyle);
    c.Property("AreaLeft", &TcvDrawBitmapTransform::AreaLeft, &TcvDrawBitmapTransform::SetAreaLeft);
    c.Property("AreaRight", &TcvDrawBitmapTransform::AreaRight, &TcvDrawBitmapTransform::SetAreaRight);
    c.Property("AreaBottom", &TcvDrawBitmapTransform::AreaBottom, &TcvDrawBitmapTransform::SetAreaBottom);
    c.Property("AreaTop", &TcvDrawBitmapTransform::AreaTop, &TcvDrawBitmapTransform::SetAreaTop);
}

// --- the base ---

int TcvTransform::DoProgress(TObject* Sender, int Position, int LastPercent, int Max, int Min) {
    if (!OnProgress) return 0;
    // The 64-bit product keeps large positions from overflowing when multiplied by 100. The clamp
    // covers positions outside the range: 20 of 0 to 10 gives 100, not 200.
    const int percent = Max > Min ? std::clamp(int((int64_t(Position) - Min) * 100 / (int64_t(Max) - Min)), 0, 100) : 0;
    // Callers store the returned percentage and pass it back as LastPercent, so a long loop raises
    // one event per change, not one per step.
    if (percent != LastPercent) OnProgress(Sender, percent);
    return percent;
}

void TcvTransform::ApplyLUT(TcvBitmap32* Dest, TcvBitmap32* Source, bool KeepAlpha, int Saturation,
                            const std::array<double, 256>& Values) {
    if (!Dest || !Source) return;
    Dest->SetSizeFrom(*Source);
    std::array<int, 256> level{};
    // Worked out once per level so that the pixel loop needs three look-ups and no floating point.
    // Values outside 0 to 1 end at 0 or 255.
    for (size_t i = 0; i < 256; ++i) level[i] = int(std::clamp<int64_t>(Round(Values[i] * 255), 0, 255));
    // -100 gives 0 (grey), 0 gives 1 (no change) and 100 gives 2 (double the distance from the
    // middle).
    const double factor = Saturation / 100.0 + 1;
    for (int y = 0; y < Source->Height(); ++y) {
        const TColor32* s = Source->ScanLine(y);
        TColor32* d = Dest->ScanLine(y);
        for (int x = 0; x < Source->Width(); ++x) {
            // Reports once per row, at the second pixel. A picture one pixel wide has just the
            // closing report.
            if (x == 1) FLastPercent = DoProgress(this, y + 1, FLastPercent, Source->Height() - 1, 0);
            int r = level[size_t(RedComponent(s[x]))], g = level[size_t(GreenComponent(s[x]))],
                b = level[size_t(BlueComponent(s[x]))];
            // Keeping the alpha also skips the saturation step.
            if (KeepAlpha) {
                d[x] = Color32(r, g, b, AlphaComponent(s[x]));
                continue;
            }
            const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
            // With equal channels the distance from the middle is 0, so no factor could change
            // them.
            if (Saturation != 0 && mx != mn) {
                const int mid = (mx + mn) / 2;
                // With factor 2, the channels 200, 100, 50 have the middle 125 and become 275, 75,
                // -25, clamped to 255, 75, 0.
                auto sat = [&](int c) { return int(std::clamp<int64_t>(mid + Round((c - mid) * factor), 0, 255)); };
                r = sat(r);
                g = sat(g);
                b = sat(b);
            }
            d[x] = Color32(r, g, b, 255);
        }
    }
    // Ends at 100 whatever the rows reported; if they already reached it, no second event is
    // raised.
    FLastPercent = DoProgress(this, 100, FLastPercent, 100, 0);
    Dest->Changed();
}

void TcvTransform::ApplyOnDest(TcvBitmap32* Source, TcvBitmap32* Dest) {
    if (!Dest) return;
    Dest->Assign(Source);
    // Apply is virtual, so the derived operation runs on the copy.
    Apply(Dest);
}

void TcvTransform::Apply(TcvBitmap32* Bitmap) {
    (void)Bitmap;
    // -1 equals no real percentage, so a handler gets the opening 0 on each run, even if the
    // override then finds nothing to do.
    FLastPercent = -1;
    FLastPercent = DoProgress(this, 0, -1, 100, 0);
}

// --- Gaussian blur ---

TcvGaussianBlurTransform::TcvGaussianBlurTransform() {
    SetName(TranslateText("Gaussian Blur"));
}

void TcvGaussianBlurTransform::Apply(TcvBitmap32* Bitmap) {
    TcvTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->Empty()) return;
    // A radius of 2 becomes 4 on a picture 1280 wide, but 0.31 on one of 100, which rounds to 0
    // and leaves the picture unblurred.
    const double r = FFixedRadius ? FRadius : std::max(Bitmap->Width(), Bitmap->Height()) / 640.0 * FRadius;
    if (r != 0) BoxBlur(Bitmap, int(Round(r)), 1);
}

namespace {

// Running totals over the blur window, with colours already weighted by alpha. Each total is at
// most 255 x window, and no colour total exceeds the alpha total.
struct TSums {
    uint32_t b = 0, g = 0, r = 0, a = 0;
};

// Adding and removing share the same truncating division, so a pixel leaving the window takes out
// exactly what it put in and the sums do not drift.
inline void AddPremultiplied(TSums& s, TColor32 c, int sign) {
    const uint32_t a = uint32_t(AlphaComponent(c));
    const uint32_t b = a * uint32_t(BlueComponent(c)) / 255, g = a * uint32_t(GreenComponent(c)) / 255,
                   r = a * uint32_t(RedComponent(c)) / 255;
    if (sign > 0) {
        s.b += b; s.g += g; s.r += r; s.a += a;
    } else {
        s.b -= b; s.g -= g; s.r -= r; s.a -= a;
    }
}

inline TColor32 FromSums(const TSums& s, uint32_t window) {
    // Guards the division below; a window without alpha has no colour to recover.
    if (s.a == 0) return 0;
    // Undoes the weighting: 33 of alpha 85 gives 255 x 33 / 85 = 99. As v is at most s.a, the
    // result stays within 255; the 64-bit product leaves room for wide windows.
    auto ch = [&](uint32_t v) { return int(uint64_t(255) * v / s.a); };
    return Color32(ch(s.r), ch(s.g), ch(s.b), int(s.a / window));
}

// One line of count pixels read from the contiguous in and written to out, stride apart; a window of 2n + 1.
void BlurLine(const TColor32* in, TColor32* out, int count, ptrdiff_t stride, int n) {
    // The input must not overlap the output: pixels behind x are read again when they leave the
    // window, after their output has been written.
    const uint32_t window = uint32_t(2 * n + 1);
    auto at = [&](int i) { return in[std::clamp(i, 0, count - 1)]; };
    TSums s;
    // Fills the window around pixel 0. For n = 1 that is indices -1, 0, 1, so the first pixel
    // counts twice.
    for (int i = -n; i <= n; ++i) AddPremultiplied(s, at(i), 1);
    for (int x = 0; x < count; ++x) {
        out[ptrdiff_t(x) * stride] = FromSums(s, window);
        // Slides the window by one, so the cost per pixel does not depend on n. With n = 1 at x =
        // 3 it adds 5 and drops 2, leaving 3, 4, 5 for the next pixel.
        AddPremultiplied(s, at(x + n + 1), 1);
        AddPremultiplied(s, at(x - n), -1);
    }
}

} // namespace

void BoxBlur(TcvBitmap32* Bitmap, int N, int Repetitions) {
    // Nothing to do also means no change notification.
    if (!Bitmap || Bitmap->Empty() || N <= 0 || Repetitions <= 0) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    std::vector<TColor32> line(size_t(std::max(w, h)));
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < Repetitions; ++k) {
            TColor32* row = Bitmap->ScanLine(y);
            // BlurLine needs an untouched input, so the row is copied and blurred back into its
            // place.
            std::copy(row, row + w, line.begin());
            BlurLine(line.data(), row, w, 1, N);
        }
    // Columns a block at a time, so that the column reads stay within a few cache lines.
    constexpr int Block = 16;
    // Holds the block turned on its side: column i occupies the h entries from i x h, which makes
    // it a contiguous line for BlurLine.
    std::vector<TColor32> cols(size_t(h) * Block);
    for (int x0 = 0; x0 < w; x0 += Block) {
        // The last block may be narrower: a width of 40 gives 16, 16 and 8.
        const int bw = std::min(Block, w - x0);
        for (int k = 0; k < Repetitions; ++k) {
            // Read afresh for each repetition, since the previous one wrote its result into the
            // bitmap.
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < bw; ++i) cols[size_t(i) * size_t(h) + size_t(y)] = Bitmap->Pixel(x0 + i, y);
            // A stride of w steps down one row, which relies on the rows lying directly after one
            // another in memory.
            for (int i = 0; i < bw; ++i) BlurLine(cols.data() + size_t(i) * size_t(h), Bitmap->ScanLine(0) + x0 + i, h, w, N);
        }
    }
    Bitmap->Changed();
}

// --- rotation ---

TcvRotateTransform::TcvRotateTransform() {
    SetName(TranslateText("Rotate"));
}

void TcvRotateTransform::Apply(TcvBitmap32* Bitmap) {
    TcvTransform::Apply(Bitmap);
    while (FAngle > 360) FAngle -= 360;
    while (FAngle < -360) FAngle += 360;
    // Together with the loops this leaves the property between 0 and 360, so Angle() may differ
    // after Apply: -90 becomes 270. Exactly 360 is kept and goes through the general path.
    if (FAngle < 0) FAngle += 360;
    if (!Bitmap || FAngle == 0) return;
    // The comparisons are exact, so an angle of 90.001 is resampled as a free turn.
    if (FAngle == 90) return Bitmap->Rotate90();
    if (FAngle == 180) return Bitmap->Rotate180();
    if (FAngle == 270) return Bitmap->Rotate270();
    if (Bitmap->Empty()) return;

    const int w = Bitmap->Width(), h = Bitmap->Height();
    // Sampling below goes from a destination pixel back to the source. Turning that way by -FAngle
    // makes the picture turn clockwise, as y points down.
    const double theta = -FAngle * M_PI / 180;
    const double ct = std::cos(theta), st = std::sin(theta);
    const int cx = w / 2, cy = h / 2;
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    // Just the extent of the turned corners is used, and a rectangle has the same extent turned
    // either way, apart from rounding.
    for (auto [x, y] : {std::pair{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}}) {
        const int tx = int(Round((x - cx) * ct - (y - cy) * st + cx));
        const int ty = int(Round((x - cx) * st + (y - cy) * ct + cy));
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    // Both ends are pixels, hence the + 1: corners from -3 to 102 need a width of 106.
    const int nw = maxX - minX + 1, nh = maxY - minY + 1;
    auto turned = MakeOwned<TcvBitmap32>();
    turned->AssignProperties(Bitmap);
    turned->SetSize(nw, nh);
    const TColor32 background = Color32(FBackgroundColor & 0xFF, (FBackgroundColor >> 8) & 0xFF,
                                        (FBackgroundColor >> 16) & 0xFF, FBackgroundAlpha);
    // Must precede the sampling: skipped pixels keep this colour, and the smooth path blends the
    // picture's edge with it.
    turned->Clear(background);
    // Cosine and sine in 16.16 fixed point; at 45 degrees the cosine is 46341.
    const int64_t C = Round(ct * 65536), S = Round(st * 65536);
    const int dx = nw / 2, dy = nh / 2;
    // Brings the centre of the larger bitmap back onto the picture's. From 100 to 106 wide it is
    // -3 pixels, so column 53 maps to 50.
    const int64_t ox = int64_t(w - nw) * 65536 / 2, oy = int64_t(h - nh) * 65536 / 2;
    for (int i = 0; i < nh; ++i) {
        // The source position for column 0 of this row. Each further column adds C and S, which
        // saves the multiplications and stays exact in integers.
        int64_t sx = int64_t(dx) * 65536 + int64_t(0 - dx) * C - int64_t(i - dy) * S + ox;
        int64_t sy = int64_t(dy) * 65536 + int64_t(0 - dx) * S + int64_t(i - dy) * C + oy;
        TColor32* d = turned->ScanLine(i);
        for (int j = 0; j < nw; ++j, sx += C, sy += S) {
            // Without smoothing the fraction is dropped and one source pixel is copied whole.
            if (!FSmooth) {
                const uint64_t px = uint64_t(sx) >> 16, py = uint64_t(sy) >> 16;
                if (sx >= 0 && sy >= 0 && px < uint64_t(w) && py < uint64_t(h)) d[j] = Bitmap->Pixel(int(px), int(py));
                continue;
            }
            // Down to one pixel before the edge a sample can still touch column or row 0 through
            // its right or lower neighbour.
            if (sx < -65536 || sy < -65536) continue;
            // The shift rounds down for negative values too, and the mask matches it: -16384 gives
            // pixel -1 and a fraction of 0.75.
            const int64_t px = sx >> 16, py = sy >> 16;
            if (px >= w || py >= h) continue;
            const uint32_t fx = uint32_t(sx & 0xFFFF), fy = uint32_t(sy & 0xFFFF);
            // A neighbour outside the picture counts as background: d[j] still holds the cleared
            // colour here, because it is written last.
            auto src = [&](int64_t x, int64_t y) {
                return (x >= 0 && y >= 0 && x < w && y < h) ? Bitmap->Pixel(int(x), int(y)) : d[j];
            };
            const TColor32 p00 = src(px, py), p10 = src(px + 1, py), p01 = src(px, py + 1), p11 = src(px + 1, py + 1);
            TColor32 out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int a = int((p00 >> shift) & 0xFF), b = int((p10 >> shift) & 0xFF),
                          c = int((p01 >> shift) & 0xFF), e = int((p11 >> shift) & 0xFF);
                // fx is unsigned, so the cast keeps a falling difference negative. Halfway, 0 to
                // 255 and 255 to 0 both give 127, because the shift rounds down.
                const int top = (a + int((int64_t(fx) * (b - a)) >> 16)) & 0xFF;
                const int bottom = (c + int((int64_t(fx) * (e - c)) >> 16)) & 0xFF;
                const int v = (top + int((int64_t(bottom - top) * fy) >> 16)) & 0xFF;
                out |= uint32_t(v) << shift;
            }
            d[j] = out;
        }
    }
    Bitmap->Assign(turned.get());
}

// --- resizing ---

TcvResizeTransform::TcvResizeTransform() {
    SetName(TranslateText("Resize"));
}

void TcvResizeTransform::Apply(TcvBitmap32* Bitmap) {
    TcvTransform::Apply(Bitmap);
    if (!Bitmap || (Bitmap->Width() == FWidth && Bitmap->Height() == FHeight)) return;
    // Stays in force when interpolation is off or the filter is ifDraft.
    TResampler resampler{rtDraft, ktBox};
    if (FInterpolated) switch (FFilter) {
        using enum TcvInterpolationFilter;
        case ifBox: resampler = {rtKernel, ktBox}; break;
        case ifHermite: resampler = {rtKernel, ktHermite}; break;
        case ifCosine: resampler = {rtKernel, ktCosine}; break;
        case ifBSpline: resampler = {rtKernel, ktSpline}; break;
        case ifLanczos3: resampler = {rtKernel, ktLanczos}; break;
        case ifMitchell: resampler = {rtKernel, ktMitchell}; break;
        case ifLinear: resampler = {rtLinear, ktBox}; break;
        case ifDraft: break;
        }
    auto resized = MakeOwned<TcvBitmap32>();
    resized->SetSize(FWidth, FHeight);
    resized->SetDrawMode(Bitmap->DrawMode());
    Bitmap->SetCombineMode(cmMerge);
    // A width or height of 0 skips the drawing, and the bitmap ends up empty.
    if (!resized->Empty()) StretchDraw(*Bitmap, resized.get(), resized->BoundsRect(), resampler);
    Bitmap->Assign(resized.get());
}

// --- drawing a picture into an area ---

TcvDrawBitmapTransform::TcvDrawBitmapTransform() {
    SetName(TranslateText("Draw Bitmap"));
}

void TcvDrawBitmapTransform::Apply(TcvBitmap32* Dest) {
    TcvTransform::Apply(Dest);
    if (!FGraphicBmp || !Dest) return;
    // All four sides must be -1. Once a single one is set, the remaining -1 values count as real
    // coordinates.
    const TRect area = (FArea == TRect{-1, -1, -1, -1}) ? Dest->BoundsRect() : FArea;
    const TRect saved = Dest->ClipRect();
    Dest->SetClipRect(area);
    try {
        DrawInto(Dest, area);
    } catch (...) {
        // The caller's clip rectangle comes back on failure as well, before the exception travels
        // on.
        Dest->SetClipRect(saved);
        throw;
    }
    Dest->SetClipRect(saved);
    FLastPercent = DoProgress(this, 100, FLastPercent, 100, 0);
}

// Sets no clip rectangle itself: Apply has done so, and a direct caller must, or tiles and
// oversized pictures spill past Area.
void TcvDrawBitmapTransform::DrawInto(TcvBitmap32* Dest, const TRect& Area) {
    if (!FGraphicBmp || !Dest) return;
    TcvBitmap32* pic = FGraphicBmp;
    // At 255 the picture keeps its own blend settings. Otherwise they are overwritten and stay
    // changed after the drawing.
    if (FOpacity != 255) {
        pic->SetBlendMode(FBlendMode);
        pic->SetBlendOpacity(FOpacity);
    }
    const int w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
    const int bw = pic->Width(), bh = pic->Height();
    switch (FDrawStyle) {
    case dsCenter:
        // A picture larger than the area gets a negative offset, 10 / 2 - 20 / 2 = -5, and shows
        // its middle part.
        pic->DrawTo(Dest, Area.Left + w / 2 - bw / 2, Area.Top + h / 2 - bh / 2);
        break;
    case dsStretched:
        pic->SetResamplerKind(2);
        StretchDraw(*pic, Dest, Area, pic->Resampler());
        break;
    case dsTiled: {
        // A picture without pixels has nothing to tile (its steps would not advance).
        if (bw <= 0 || bh <= 0) break;
        // Rounded up, so a partly covered tile counts: a width of 5 with tiles of 2 needs 3.
        const int nx = (w + bw - 1) / bw, ny = (h + bh - 1) / bh;
        const TPoint c = RectCenter(Area);
        // For the area 2, 2, 6, 8 and a 2 x 2 picture the centre is (4, 5), so tiling starts at 4
        // / 2 - 2 = 0 and 5 / 2 - 3 = -1. The clip rectangle cuts off what lies before the area.
        const int x0 = c.X / 2 - nx * bw / 2, y0 = c.Y / 2 - ny * bh / 2;
        for (int y = y0; y < Area.Top + h; y += bh)
            for (int x = x0; x < Area.Left + w; x += bw) pic->DrawTo(Dest, x, y);
        break;
    }
    }
}

} // namespace zf
