#pragma once
// Rectangular frames in twelve styles, drawn by lightening and darkening one base colour. The frame routines
// treat R.Right and R.Bottom as the last column and row they draw.

#include <cstdint>

#include "layout/bitmap/color32.h"
#include "rtl/enum_info.h"
#include "rtl/point_rect.h"
#include "rtl/set.h"

namespace zf {

class TBitmap32;

enum TFrameStyle {
    fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp, fsStatus, fsPopup,
    fsFlatBold, fsImage
};
ZF_ENUM_NAMES(TFrameStyle, "fsNone", "fsFlat", "fsGroove", "fsBump", "fsLowered", "fsButtonDown", "fsRaised",
              "fsButtonUp", "fsStatus", "fsPopup", "fsFlatBold", "fsImage")

enum TFrameSide { sdLeft, sdTop, sdRight, sdBottom };
ZF_ENUM_NAMES(TFrameSide, "sdLeft", "sdTop", "sdRight", "sdBottom")
using TFrameSides = Set<TFrameSide>;
inline constexpr TFrameSides AllFrameSides{sdLeft, sdTop, sdRight, sdBottom};

// C with its lightness moved by Delta (limited to 0..255) through the 8-bit hue, saturation and lightness.
TColor32 ShadeColor(TColor32 C, int Delta);

// Count nested one-pixel lines on each chosen side (left and top in ColorLT, right and bottom in ColorRB, both
// with alpha Alpha), written without blending; every line spans the R passed in. NewR: the rectangle inside.
void DrawSides(TBitmap32* Bitmap, const TRect& R, TColor32 ColorLT, TColor32 ColorRB, TFrameSides Sides,
               uint8_t Alpha, int Count, TRect& NewR);
void DrawButtonBevel(TBitmap32* Bitmap, const TRect& R, TColor32 C, bool Down, TFrameSides Sides, int Count,
                     uint8_t Alpha, TRect& NewR);
void DrawFrameStep(TBitmap32* Bitmap, const TRect& R, TColor32 C, TFrameStyle Style, TFrameSides Sides,
                   uint8_t Alpha, TRect& NewR);
// Width steps of the style, each inside the one before; NewR: the area left inside the frame.
void DrawFrame(TBitmap32* Bitmap, const TRect& R, TColor32 C, TRect& NewR, uint8_t Alpha, int Width,
               TFrameSides Sides, TFrameStyle Style);

} // namespace zf
