#pragma once
// Composing a slot's drawing: the slot's picture fitted by its fit rule, zoom and panning, turned when its
// orientation differs from the slot's, with its coloured frame, captions, watermarks, drop shadow, outer
// frame line, opacity and luminance mask, on the slot's working bitmap.

#include "layout/bitmap/layout_bitmap.h"

namespace zf {

class TCollageSlot;

// What the slot's drawing needs from where it is drawn.
struct TSlotDrawingSpace {
    // Pixels per inch of the page bitmap.
    float Scale = 96;
    // Picture pixels per slot inch across (the crop fit's panning).
    float PicturePixelsPerInch = 1;
    // False: the picture is drawn turned by 90 degrees.
    bool OrientationMatches = true;
};

// Picture pixels per slot inch: the picture's width over the slot's Width.
float SlotPicturePixelsPerInch(const TCollageSlot* slot);
// True without AutoRotateOrientation, for a frame within a pixel of square, or when frame and picture are
// both upright or both lying (a square picture matches any frame).
bool SlotOrientationMatches(const TCollageSlot* slot, double frameWidth, double frameHeight);

// Composes the slot's picture into Target, a transparent bitmap the size of the slot's frame in pixels.
// PicRect: the drawing with its frame; DrawnRect: the picture itself. IsPicture false (a placeholder) skips
// the captions and watermarks. Target ends holding the picture area (and the shadow's room), which is drawn centred on the
// frame. The crop fit corrects the slot's offsets where panning reaches the picture's edge.
void DrawSlotPicture(TCollageSlot* slot, const TSlotDrawingSpace& space, TcvBitmap32* Target,
                     TFloatRect& PicRect, TFloatRect& DrawnRect, bool IsPicture);

} // namespace zf
