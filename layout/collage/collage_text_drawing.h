#pragma once
// The plain text lines of page headers, footers and slot sub-texts, drawn in a platform font at a pixel size.

#include <string>

#include "rtl/point_rect.h"

namespace zf {

class TBitmap32;
class TFont;

// The pixel height of font at pixelsPerInch (at least 1).
int CollageFontPixels(TFont* font, float pixelsPerInch);
// The height of the text's lines.
int MeasureCollageText(TFont* font, int pixelSize, const std::string& text);
// The lines drawn downwards from (x, y), cut at box; answers the block's height.
int DrawCollageText(TBitmap32* target, TFont* font, int pixelSize, const std::string& text, int x, int y,
                    const TRect& box);

} // namespace zf
