/*
 * Decides pixel by pixel whether a point lies in a frame's opening and rewrites a bitmap's alpha
 * to match. ToAlpha asks Contains for each pixel and passes the chosen alpha to WithAlpha, which
 * scales the premultiplied colour along with it.
 */
#include "effects/overlays/frame_opening.h"

#include <algorithm>
#include <cmath>

#include "vector/core/bitmap.h"

namespace zf {

TFrameOpening::TFrameOpening(TFrameOpeningShape shape, const TRect& rect, int cornerWidth, int cornerHeight)
    : FShape(shape), FRect(rect), FCornerWidth(std::max(cornerWidth, 0)), FCornerHeight(std::max(cornerHeight, 0)) {}

// An ellipse without width or height holds no point, which also avoids dividing by zero.
bool TFrameOpening::InEllipse(double x, double y, double left, double top, double width, double height) {
    if (width <= 0 || height <= 0) return false;
    const double rx = width / 2, ry = height / 2;
    const double dx = (x - (left + rx)) / rx, dy = (y - (top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool TFrameOpening::Contains(int x, int y) const {
    if (x < FRect.Left || x >= FRect.Right || y < FRect.Top || y >= FRect.Bottom) return false;
    const double cx = x + 0.5, cy = y + 0.5;
    const double w = FRect.Right - FRect.Left, h = FRect.Bottom - FRect.Top;
    switch (FShape) {
    case fosRectangle: return true;
    case fosEllipse: return InEllipse(cx, cy, FRect.Left, FRect.Top, w, h);
    case fosRoundedRectangle: {
        // The corner ellipse is cut to the rectangle's size. With a 20 by 20 ellipse at (0, 0),
        // pixel (0, 0) gives 0.95² + 0.95² = 1.805 and is outside; pixel (3, 3) gives 0.845 and is
        // inside.
        const double ew = std::min<double>(FCornerWidth, w), eh = std::min<double>(FCornerHeight, h);
        if (ew <= 0 || eh <= 0) return true;
        // Only the four corner squares of the corner ellipse's size are curved.
        const bool atLeft = cx < FRect.Left + ew / 2, atRight = cx > FRect.Right - ew / 2;
        const bool atTop = cy < FRect.Top + eh / 2, atBottom = cy > FRect.Bottom - eh / 2;
        if (!(atLeft || atRight) || !(atTop || atBottom)) return true;
        const double left = atLeft ? FRect.Left : FRect.Right - ew, top = atTop ? FRect.Top : FRect.Bottom - eh;
        return InEllipse(cx, cy, left, top, ew, eh);
    }
    }
    return false;
}

uint32_t WithAlpha(uint32_t pixel, uint32_t alpha) {
    const uint32_t old = pixel >> 24;
    if (alpha == old) return pixel;
    if (alpha == 0) return 0;
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (pixel >> shift) & 0xFF;
        // Going from alpha 200 to 100 turns a channel of 150 into 75. The cap keeps each channel
        // at or below alpha, as premultiplied pixels require, also when the old alpha was 0 and
        // there is no ratio to scale by.
        result |= std::min(old == 0 ? channel : channel * alpha / old, alpha) << shift;
    }
    return result;
}

void TFrameOpening::ToAlpha(TvxBitmap* bitmap, float inside, float outside) const {
    if (!bitmap || bitmap->IsEmpty()) return;
    // Values outside 0 to 1 are clamped; 0.5 becomes 128.
    const auto byte = [](float a) { return uint32_t(std::clamp(std::lround(a * 255), 0L, 255L)); };
    const uint32_t in = byte(inside), out = byte(outside);
    // The pixels are premultiplied: a colour keeps its share of the new alpha, so that a pixel made
    // transparent adds nothing when it is drawn over another.
    for (int y = 0; y < bitmap->Height(); ++y) {
        uint32_t* row = bitmap->Scanline(y);
        for (int x = 0; x < bitmap->Width(); ++x)
            row[x] = WithAlpha(row[x], Contains(x, y) ? in : out);
    }
    bitmap->Changed();
}

} // namespace zf
