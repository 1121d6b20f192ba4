/*
 * Draws frames as nested one-pixel lines whose colours are lighter and darker shades of one base
 * colour. DrawFrame repeats DrawFrameStep, which picks the shades for a style and passes them to
 * DrawSides, DrawButtonBevel or DrawEtchedLine. Each routine returns in NewR the rectangle left
 * inside, and that becomes the input of the next ring. No state is kept between calls.
 */
#include "layout/graphics/frame_drawing.h"

#include <algorithm>

#include "layout/bitmap/raster.h"

namespace zf {

// The limits flatten extremes: lightness 230 moved by 50 stops at 255, and black moved by -50
// stays black. The alpha of C is carried over.
TColor32 ShadeColor(TColor32 C, int Delta) {
    uint8_t h, s, l;
    RGBtoHSL(C, h, s, l);
    return HSLtoRGB(h, s, std::clamp(int(l) + Delta, 0, 255), AlphaComponent(C));
}

// With R {0, 0, 9, 9}, Count 2 and all sides, the left lines take columns 0 and 1, the right ones
// columns 9 and 8, and NewR becomes {2, 2, 7, 7}. Right and bottom are drawn last, so ColorRB wins
// the top-right and bottom-left corners. NewR must not be the same object as R, because R is read
// again after NewR has moved.
void DrawSides(TBitmap32* Bitmap, const TRect& R, TColor32 ColorLT, TColor32 ColorRB, TFrameSides Sides,
               uint8_t Alpha, int Count, TRect& NewR) {
    NewR = R;
    ColorLT = SetAlpha(ColorLT, Alpha);
    ColorRB = SetAlpha(ColorRB, Alpha);
    Bitmap->SetPenColor(ColorLT);
    if (Sides.Contains(sdLeft))
        for (int i = 0; i < Count; ++i) Bitmap->VertLineS(NewR.Left++, R.Top, R.Bottom, ColorLT);
    if (Sides.Contains(sdTop))
        for (int i = 0; i < Count; ++i) Bitmap->HorzLineS(R.Left, NewR.Top++, R.Right, ColorLT);
    Bitmap->SetPenColor(ColorRB);
    if (Sides.Contains(sdRight))
        for (int i = 0; i < Count; ++i) Bitmap->VertLineS(NewR.Right--, R.Top, R.Bottom, ColorRB);
    if (Sides.Contains(sdBottom))
        for (int i = 0; i < Count; ++i) Bitmap->HorzLineS(R.Left, NewR.Bottom--, R.Right, ColorRB);
}

// One outer line plus Count inner ones, so the bevel is Count + 1 pixels deep on each chosen side.
// Down swaps the light and dark sides.
void DrawButtonBevel(TBitmap32* Bitmap, const TRect& R, TColor32 C, bool Down, TFrameSides Sides, int Count,
                     uint8_t Alpha, TRect& NewR) {
    TRect inner;
    if (Down) {
        DrawSides(Bitmap, R, ShadeColor(C, -100), ShadeColor(C, 100), Sides, Alpha, 1, inner);
        DrawSides(Bitmap, inner, ShadeColor(C, -50), ShadeColor(C, 50), Sides, Alpha, Count, NewR);
    } else {
        DrawSides(Bitmap, R, ShadeColor(C, 100), ShadeColor(C, -100), Sides, Alpha, 1, inner);
        DrawSides(Bitmap, inner, ShadeColor(C, 40), ShadeColor(C, -50), Sides, Alpha, Count, NewR);
    }
}

namespace {

void DrawEtchedLine(TBitmap32* Bitmap, const TRect& Q, TColor32 C1, TColor32 C2, TFrameSides Sides,
                    uint8_t Alpha, TRect& NewR) {
    C1 = SetAlpha(C1, Alpha);
    C2 = SetAlpha(C2, Alpha);
    // Where a side is missing, the inner line's end pixel closes the etch.
    if (Sides.Contains(sdTop) && !Sides.Contains(sdLeft)) Bitmap->SetPixelS(Q.Left, Q.Top + 1, C2);
    // With Q starting at (0, 0), the C2 left line runs down column 1 from row 1; this sets the
    // pixel at (1, 0) that a top side would otherwise have covered.
    if (Sides.Contains(sdLeft) && !Sides.Contains(sdTop)) Bitmap->SetPixelS(Q.Left + 1, Q.Top, C2);
    if (Sides.Contains(sdBottom) && !Sides.Contains(sdRight)) Bitmap->SetPixelS(Q.Right - 1, Q.Bottom - 2, C1);
    if (Sides.Contains(sdRight) && !Sides.Contains(sdBottom)) Bitmap->SetPixelS(Q.Right - 2, Q.Bottom - 1, C1);
    TRect ignored;
    // For Q {0, 0, 9, 9}, C2 goes to {1, 1, 9, 9} and C1 to {0, 0, 8, 8}. C1 comes second so that
    // it stays on top where the two cross, for example at (8, 1).
    DrawSides(Bitmap, {Q.Left + 1, Q.Top + 1, Q.Right, Q.Bottom}, C2, C2, Sides, Alpha, 1, ignored);
    DrawSides(Bitmap, {Q.Left, Q.Top, Q.Right - 1, Q.Bottom - 1}, C1, C1, Sides, Alpha, 1, ignored);
    // The two shifted rectangles' own results are no use here. Each chosen side holds one C1 and
    // one C2 line, hence the two pixels.
    NewR = Q;
    if (Sides.Contains(sdLeft)) NewR.Left += 2;
    if (Sides.Contains(sdTop)) NewR.Top += 2;
    if (Sides.Contains(sdRight)) NewR.Right -= 2;
    if (Sides.Contains(sdBottom)) NewR.Bottom -= 2;
}

} // namespace

void DrawFrameStep(TBitmap32* Bitmap, const TRect& R, TColor32 C, TFrameStyle Style, TFrameSides Sides,
                   uint8_t Alpha, TRect& NewR) {
    // Keeps the result valid for fsNone, which draws nothing. The flat, status and popup styles
    // then take one pixel from each chosen side, the other styles two.
    NewR = R;
    TRect mid;
    switch (Style) {
    case fsNone:
        break;
    case fsFlat:
        DrawSides(Bitmap, R, ShadeColor(C, -50), ShadeColor(C, -50), Sides, Alpha, 1, NewR);
        break;
    case fsStatus:
        DrawSides(Bitmap, R, ShadeColor(C, -50), ShadeColor(C, 100), Sides, Alpha, 1, NewR);
        break;
    case fsPopup:
        DrawSides(Bitmap, R, ShadeColor(C, 100), ShadeColor(C, -50), Sides, Alpha, 1, NewR);
        break;
    case fsLowered:
        DrawSides(Bitmap, R, ShadeColor(C, -50), ShadeColor(C, 100), Sides, Alpha, 1, mid);
        DrawSides(Bitmap, mid, ShadeColor(C, -100), ShadeColor(C, 50), Sides, Alpha, 1, NewR);
        break;
    case fsRaised:
        DrawSides(Bitmap, R, ShadeColor(C, 50), ShadeColor(C, -100), Sides, Alpha, 1, mid);
        DrawSides(Bitmap, mid, ShadeColor(C, 100), ShadeColor(C, -50), Sides, Alpha, 1, NewR);
        break;
    case fsButtonDown:
        DrawButtonBevel(Bitmap, R, C, true, Sides, 1, Alpha, NewR);
        break;
    case fsButtonUp:
        DrawButtonBevel(Bitmap, R, C, false, Sides, 1, Alpha, NewR);
        break;
    case fsGroove:
        DrawEtchedLine(Bitmap, R, ShadeColor(C, -50), ShadeColor(C, 100), Sides, Alpha, NewR);
        break;
    case fsBump:
    case fsFlatBold:
    case fsImage:
        DrawEtchedLine(Bitmap, R, ShadeColor(C, 100), ShadeColor(C, -50), Sides, Alpha, NewR);
        break;
    }
}

// Width counts steps, not pixels: three fsRaised steps turn {0, 0, 99, 49} into {6, 6, 93, 43}
// when all sides are chosen. With Width zero or less nothing is drawn and NewR equals R.
void DrawFrame(TBitmap32* Bitmap, const TRect& R, TColor32 C, TRect& NewR, uint8_t Alpha, int Width,
               TFrameSides Sides, TFrameStyle Style) {
    NewR = R;
    for (int i = 0; i < Width; ++i) {
        // A separate result is needed because the step reads its input rectangle while filling in
        // its output.
        TRect next;
        DrawFrameStep(Bitmap, NewR, C, Style, Sides, Alpha, next);
        NewR = next;
    }
}

} // namespace zf
