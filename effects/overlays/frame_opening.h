#pragma once
// The opening of a frame: the part of a framed picture where the picture shows, a rectangle, a rounded
// rectangle or an ellipse, answering for each pixel whether it lies inside.

#include <cstdint>

#include "rtl/point_rect.h"

namespace zf {

class TvxBitmap;

// A premultiplied pixel given another alpha: its colour keeps its share of the new alpha (alpha 0 gives 0).
uint32_t WithAlpha(uint32_t pixel, uint32_t alpha);

enum TFrameOpeningShape { fosRectangle, fosRoundedRectangle, fosEllipse };

class TFrameOpening {
public:
    // CornerWidth and CornerHeight: the corner ellipse of a rounded rectangle.
    TFrameOpening(TFrameOpeningShape shape, const TRect& rect, int cornerWidth = 0, int cornerHeight = 0);
    // Pixel (x, y) of a rectangle lies in [Left, Right) x [Top, Bottom); curved edges are tested at the
    // pixel's centre.
    bool Contains(int x, int y) const;
    // Alpha inside for the pixels in the opening, else outside; colours untouched.
    void ToAlpha(TvxBitmap* bitmap, float inside, float outside) const;
    const TRect& Rect() const { return FRect; }

private:
    static bool InEllipse(double x, double y, double left, double top, double width, double height);
    TFrameOpeningShape FShape;
    TRect FRect;
    int FCornerWidth, FCornerHeight;
};

} // namespace zf
