#pragma once
// Rectangle and pixel-copy helpers the viewer's pieces share (right and bottom exclusive).

#include <algorithm>

#include "layout/bitmap/raster.h"
#include "rtl/point_rect.h"

namespace zf::view {

// The common part of A and B; (0, 0, 0, 0) when they do not overlap.
inline TRect Intersect(const TRect& A, const TRect& B) {
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return {0, 0, 0, 0};
    return r;
}

inline bool Contains(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Src's part SrcRect copied unchanged (alpha included) to Dst with SrcRect's corner at (X, Y); whatever lies
// outside either raster is skipped, every other pixel lands where it lies relative to SrcRect.
inline void CopyPixels(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, int X, int Y) {
    TRect s = Intersect(SrcRect, Src.BoundsRect());
    TRect d = Intersect({X + s.Left - SrcRect.Left, Y + s.Top - SrcRect.Top, X + s.Right - SrcRect.Left,
                         Y + s.Bottom - SrcRect.Top},
                        Dst.BoundsRect());
    int dx = X - SrcRect.Left, dy = Y - SrcRect.Top;
    for (int y = d.Top; y < d.Bottom; ++y)
        std::copy(Src.ScanLine(y - dy) + (d.Left - dx), Src.ScanLine(y - dy) + (d.Right - dx), Dst.ScanLine(y) + d.Left);
}

} // namespace zf::view
