#pragma once
// Loading a picture file into a layout raster, and tiling a raster over a rectangle.

#include <string>

#include "rtl/point_rect.h"

namespace zf {

class TBitmap32;

// Any registered picture format; Transparent false makes every pixel opaque. Load errors pass to the caller.
void LoadGraphicToBitmap32(TBitmap32* Bitmap, const std::string& FileName, bool Transparent);
// Whole tiles from R's top-left corner, each drawn with the tile's own draw mode where its corner lies inside
// R; the last column and row reach past R and are cut only by Dst's clip rectangle. A tile without pixels
// draws nothing.
void TileBitmap(TBitmap32* Dst, const TRect& R, const TBitmap32* Tile);

} // namespace zf
