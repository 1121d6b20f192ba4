#include "layout/graphics/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/adjust/convolution.h"
#include "imaging/bitmap32.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvDropShadow)

namespace {

// The corner of an end square that adjoins the picture side, where the end is opaque: Q1 top left, Q2 top
// right, Q3 bottom right, Q4 bottom left (the quarter turn its rays sweep, y growing downwards).
enum TQuarter { Q1, Q2, Q3, Q4 };

// The alpha bytes of one strip; the shadow colour goes on when it is placed.
struct TStrip {
    int W, H;
    std::vector<uint8_t> A;
    TStrip(int w, int h) : W(w), H(h), A((CheckBitmapSize(w, h), size_t(w) * size_t(h)), 0) {}
    uint8_t& At(int x, int y) { return A[size_t(y) * size_t(W) + size_t(x)]; }
};

int Ramp(int i, int length, bool falling) {
    const int up = length > 0 ? std::clamp(MulDiv(255, i, length), 0, 255) : 255;
    return falling ? 255 - up : up;
}

// A ramp along x on the rows y0..y1.
void RampAlongX(TStrip& s, int y0, int y1, bool falling, int length) {
    for (int y = std::max(y0, 0); y <= std::min(y1, s.H - 1); ++y)
        for (int x = 0; x < s.W; ++x) s.At(x, y) = uint8_t(Ramp(x, length, falling));
}

// A ramp along y over every row.
void RampAlongY(TStrip& s, bool falling, int length) {
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) s.At(x, y) = uint8_t(Ramp(y, length, falling));
}

// The end square's alpha with its opaque corner at (0, 0), falling off towards +x and +y.
std::vector<uint8_t> EndShape(TShadowStyle style, int w, int h) {
    CheckBitmapSize(w, h);
    std::vector<uint8_t> a(size_t(w) * size_t(h), 0);
    auto at = [&](int x, int y) -> uint8_t& { return a[size_t(y) * size_t(w) + size_t(x)]; };
    if (style == ssLinear) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = uint8_t(std::min(MulDiv(255, w - x, w), MulDiv(255, h - y, h)));
        return a;
    }
    // Rounded: rays at whole degrees, each falling off to the ellipse; then each row's gaps take the pixel
    // before them, within the quarter ellipse.
    const int steps = std::max(w, h);
    for (int degree = 0; degree <= 90; ++degree) {
        const double t = degree * M_PI / 180;
        const int length = int(Round(std::hypot(w * std::cos(t), h * std::sin(t))));
        for (int r = 0; r < steps; ++r) {
            const int x = int(Round(r * std::cos(t))), y = int(Round(r * double(h) / w * std::sin(t)));
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            at(x, y) = uint8_t(std::clamp(255 - MulDiv(255, r, std::max(length, 1)), 0, 255));
        }
    }
    for (int y = 0; y < h; ++y) {
        const double fy = double(y) / h;
        const int span = int(Round(w * std::sqrt(std::max(0.0, 1 - fy * fy))));
        for (int x = 1; x < std::min(span, w); ++x)
            if (at(x, y) == 0) at(x, y) = at(x - 1, y);
    }
    return a;
}

// Clears and shapes the end square at (sx, sy) of the strip with its opaque corner at q.
void ShapeEnd(TStrip& s, int sx, int sy, TQuarter q, TShadowStyle style, int w, int h) {
    const std::vector<uint8_t> shape = EndShape(style, w, h);
    const bool mirrorX = q == Q2 || q == Q3, mirrorY = q == Q3 || q == Q4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = sx + x, ty = sy + y;
            if (tx < 0 || ty < 0 || tx >= s.W || ty >= s.H) continue;
            const int cx = mirrorX ? w - 1 - x : x, cy = mirrorY ? h - 1 - y : y;
            s.At(tx, ty) = shape[size_t(cy) * size_t(w) + size_t(cx)];
        }
}

// A horizontal strip's end: corners on the right side shape its left end, the others its right end.
void ShapeHorizontalEnd(TStrip& s, TQuarter q, TShadowStyle style, int w) {
    ShapeEnd(s, (q == Q2 || q == Q3) ? 0 : s.W - w, 0, q, style, w, s.H);
}

} // namespace

void TcvDropShadow::Execute(TvxBitmap* Bitmap) {
    if (!Bitmap) return;
    const int bw = Bitmap->Width(), bh = Bitmap->Height();
    const int xs = XSize, ys = YSize;
    if (xs <= 0 || ys <= 0 || bw <= 0 || bh <= 0) return;
    const bool closed = EndStyle == sesClosed;
    const TvxColor shadow = vxColorFromVCL(uint32_t(ShadowColor)), back = vxColorFromVCL(uint32_t(BackColor));

    // The shadow colour over the background colour at each alpha, blurred for outer strips, written into
    // the bitmap at (px, py) replacing what was there; cut to the bitmap.
    auto place = [&](const TStrip& s, int px, int py) {
        auto strip = MakeOwned<TvxBitmap32>();
        strip->SetSize(s.W, s.H);
        for (int y = 0; y < s.H; ++y) {
            TvxColor* row = strip->Scanline(y);
            for (int x = 0; x < s.W; ++x) {
                const int a = s.A[size_t(y) * size_t(s.W) + size_t(x)];
                auto mix = [a](int f, int b) { return (f * a + b * (255 - a) + 127) / 255; };
                row[x] = 0xFF000000u | uint32_t(mix(int(vxRedComponent(shadow)), int(vxRedComponent(back)))) << 16 |
                         uint32_t(mix(int(vxGreenComponent(shadow)), int(vxGreenComponent(back)))) << 8 |
                         uint32_t(mix(int(vxBlueComponent(shadow)), int(vxBlueComponent(back))));
            }
        }
        if (Position == spOuter && BlurFactor != 0) {
            auto blur = MakeOwned<TvxGaussianBlurTransform>();
            blur->SetRadius(BlurFactor);
            blur->SetFixedRadius(true);
            blur->Apply(strip.get());
        }
        for (int y = 0; y < s.H; ++y) {
            if (py + y < 0 || py + y >= bh) continue;
            const TvxColor* row = strip->Scanline(y);
            TvxColor* target = Bitmap->Scanline(py + y);
            for (int x = 0; x < s.W; ++x)
                if (px + x >= 0 && px + x < bw) target[px + x] = row[x];
        }
    };

    // Vertical strips.
    {
        const TWindDirection d = Direction;
        const bool falling = d == wdCenter || d == wdN || d == wdE || d == wdS || d == wdNE || d == wdSE;
        const bool fromTop = d == wdN || d == wdNE || d == wdNW;   // ramp rows YSize .. Bh - 1
        const bool toBottom = d == wdS || d == wdSE || d == wdSW;  // ramp rows 0 .. Bh - 1 - YSize
        const int y0 = toBottom ? 0 : ys, y1 = fromTop ? bh - 1 : bh - 1 - ys;
        const int endY = fromTop ? 0 : bh - ys; // the end that the ramp leaves out
        TStrip first(xs, bh);
        RampAlongX(first, y0, y1, falling, xs - 1);
        auto shapeIfClosed = [&](TStrip& s, TQuarter q) {
            if (closed) ShapeEnd(s, 0, endY, q, Style, xs, ys);
        };
        switch (d) {
        case wdN: case wdNE: shapeIfClosed(first, Q1); break;
        case wdS: case wdSE: shapeIfClosed(first, Q4); break;
        case wdSW: shapeIfClosed(first, Q3); break;
        case wdNW: shapeIfClosed(first, Q2); break;
        default: break;
        }
        const bool onLeft = d == wdW || d == wdSW || d == wdNW;
        if (d >= wdCenter && d <= wdNW) place(first, onLeft ? 0 : bw - xs, 0);
        if (d == wdCenter || d == wdN || d == wdS) {
            TStrip second = first;
            if (d == wdCenter) {
                for (int y = std::max(y0, 0); y <= std::min(y1, bh - 1); ++y)
                    for (int x = 0; x < xs; ++x) second.At(x, y) = uint8_t(255 - second.At(x, y));
            } else {
                RampAlongX(second, y0, y1, false, xs);
                shapeIfClosed(second, d == wdN ? Q2 : Q3);
            }
            place(second, 0, 0);
        }
    }

    // Horizontal strips.
    {
        const TWindDirection d = Direction;
        const bool rising = d == wdN || d == wdNE || d == wdNW;
        TStrip first(bw, ys);
        RampAlongY(first, !rising, ys);
        auto end = [&](TStrip& s, TQuarter q, bool always) {
            if (always || closed) ShapeHorizontalEnd(s, q, Style, xs);
        };
        switch (d) {
        case wdCenter: case wdS: end(first, Q2, true); end(first, Q1, true); break;
        case wdN: end(first, Q3, true); end(first, Q4, true); break;
        case wdE: end(first, Q2, false); end(first, Q1, true); break;
        case wdW: case wdSW: end(first, Q2, true); end(first, Q1, false); break;
        case wdNE: end(first, Q4, true); end(first, Q3, false); break;
        case wdSE: end(first, Q1, true); end(first, Q2, false); break;
        case wdNW: end(first, Q3, true); end(first, Q4, false); break;
        }
        if (d >= wdCenter && d <= wdNW) place(first, 0, rising ? 0 : bh - ys);
        if (d == wdCenter || d == wdE || d == wdW) {
            TStrip second(bw, ys);
            RampAlongY(second, false, ys);
            end(second, Q3, d != wdE);
            end(second, Q4, d != wdW);
            place(second, 0, 0);
        }
    }
    Bitmap->BitmapChanged();
}

void TcvDropShadow::DrawAngleShadow(TvxBitmap* Bitmap, double Angle, bool Inside, TvxBitmap* Target) {
    if (!Bitmap) return;
    Angle = std::fmod(Angle, 360.0);
    const int distance = std::max(XSize, 0), blurRadius = std::max(YSize, 0);
    const int dx = int(Round(std::cos(Angle * M_PI / 180) * distance));
    const int dy = int(Round(std::sin(Angle * M_PI / 180) * distance));
    const int bw = Bitmap->Width(), bh = Bitmap->Height();
    Owned<TvxBitmap32> own;
    TvxBitmap* t = Target;
    if (!t) {
        own = MakeOwned<TvxBitmap32>();
        t = own.get();
    }
    const TvxColor shadow = vxColorFromVCL(uint32_t(ShadowColor));
    t->SetSize(0, 0);
    t->SetSize(bw + 2 * blurRadius + distance, bh + 2 * blurRadius + distance);
    t->Clear(vxAlphaColor(shadow, 0));
    auto sh = MakeOwned<TvxBitmap32>();
    sh->Assign(t);
    auto pic = MakeOwned<TvxBitmap32>();
    pic->Assign(Bitmap);
    const int sw = sh->Width(), shh = sh->Height();
    // The silhouette; pixels that a negative direction would put outside the shadow bitmap are skipped.
    for (int y = 0; y < bh; ++y) {
        const int ty = y + blurRadius + dy;
        if (ty < 0 || ty >= shh) continue;
        const TvxColor* p = pic->Scanline(y);
        TvxColor* s = sh->Scanline(ty);
        for (int x = 0; x < bw; ++x) {
            const int tx = x + blurRadius + dx;
            if (tx < 0 || tx >= sw) continue;
            s[tx] = vxPremultyAlpha(vxAlphaColor(shadow, uint8_t(p[x] >> 24)));
        }
    }
    if (blurRadius > 0) {
        auto blur = MakeOwned<TvxGaussianBlurTransform>();
        blur->SetRadius(blurRadius);
        blur->SetFixedRadius(true);
        blur->Apply(sh.get());
    }
    for (int y = 0; y < bh; ++y) {
        TvxColor* p = pic->Scanline(y);
        TvxColor* s = sh->Scanline(y + blurRadius);
        for (int x = 0; x < bw; ++x) {
            const TvxColor pv = p[x], sv = s[x + blurRadius];
            const double a = (pv >> 24) / 255.0;
            TvxColor out = std::min<uint32_t>((sv >> 24) + (pv >> 24), 255) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const double c = ((sv >> shift) & 0xFF) * (1 - a) + ((pv >> shift) & 0xFF) * a;
                out |= uint32_t(std::min<int64_t>(Round(c), 255)) << shift;
            }
            (Inside ? s[x + blurRadius] : p[x]) = out;
        }
    }
    t->Assign(Inside ? static_cast<TvxBitmap*>(sh.get()) : pic.get());
    if (!Target) Bitmap->Assign(t);
}

} // namespace zf
