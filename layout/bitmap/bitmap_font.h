#pragma once
// TBitmapFont32: the text font of a layout bitmap. The painted graphics supply the class (a font with an
// opacity, an outline, a fill background and a drop shadow) through SetBitmapFont32Factory; a bitmap makes
// its font on first use.

#include <functional>
#include <string>

#include "rtl/persistent.h"
#include "rtl/point_rect.h"

namespace zf {

class TBitmap32;

class TBitmapFont32 : public TPersistent {
    ZF_CLASS(TBitmapFont32, TPersistent)
public:
    // The extent of Text in the font's face and size; the height enlarged by 7 in 100.
    virtual TPoint TextExtent(const std::string& Text) const = 0;
    // Whether the font draws a shadow, and the shadow's offsets.
    virtual bool ShadowOffsets(int& X, int& Y) const = 0;
    // Text drawn into Dst with its top-left at (X, Y).
    virtual void RenderText(TBitmap32* Dst, int X, int Y, const std::string& Text) = 0;
};

using TBitmapFont32Factory = std::function<TBitmapFont32*()>;
void SetBitmapFont32Factory(TBitmapFont32Factory Factory);
// A new font of the installed class; raises when none is installed.
TBitmapFont32* NewBitmapFont32();

} // namespace zf
