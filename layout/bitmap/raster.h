#pragma once
// TBitmap32: the layout raster under TcvBitmap32. Width x Height TColor32 words, rows top-down, with a clip
// rectangle, the way it is drawn onto another raster (draw and combine mode, master alpha, a per-pixel hook),
// an update count and a change event. Right and bottom of rectangles lie one past the last pixel unless a
// routine says otherwise.

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/bitmap/color32.h"
#include "rtl/persistent.h"
#include "rtl/point_rect.h"

namespace zf {

enum TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum TCombineMode { cmBlend, cmMerge };
enum TWrapMode { wmClamp, wmRepeat, wmMirror };

// F is the drawn pixel, B the pixel underneath, M the drawn raster's master alpha.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, uint8_t M)>;

// B + (F - B) x w per colour byte, w = alpha(F) x M / 255; the alpha becomes B's + w x (255 - B's) / 255.
TColor32 BlendColor32(TColor32 F, TColor32 B, uint8_t M = 255);
// F over B with both alphas (straight colours); the alpha of the result is the union of both.
TColor32 MergeColor32(TColor32 F, TColor32 B, uint8_t M = 255);

class TBitmap32 : public TPersistent {
    ZF_CLASS(TBitmap32, TPersistent)
public:
    TBitmap32() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    // Reallocates when the size differs (new pixels are 0), resets the clip rectangle and notifies.
    // A negative side counts as 0. Returns whether the size changed.
    virtual bool SetSize(int NewWidth, int NewHeight);
    void SetSizeFrom(const TBitmap32& Other) { SetSize(Other.FWidth, Other.FHeight); }

    TColor32* Bits() { return FBits.data(); }
    const TColor32* Bits() const { return FBits.data(); }
    TColor32* ScanLine(int Y) { return FBits.data() + size_t(Y) * size_t(FWidth); }
    const TColor32* ScanLine(int Y) const { return FBits.data() + size_t(Y) * size_t(FWidth); }
    // Unchecked.
    TColor32 Pixel(int X, int Y) const { return FBits[size_t(Y) * size_t(FWidth) + size_t(X)]; }
    void SetPixel(int X, int Y, TColor32 Value) { FBits[size_t(Y) * size_t(FWidth) + size_t(X)] = Value; }
    // Checked against the bounds: 0 outside.
    TColor32 PixelS(int X, int Y) const;
    // Written without blending when (X, Y) lies in the clip rectangle.
    void SetPixelS(int X, int Y, TColor32 Value);

    TRect ClipRect() const { return FClipRect; }
    // Limited to the bounds.
    void SetClipRect(const TRect& Value);

    TDrawMode DrawMode() const { return FDrawMode; }
    virtual void SetDrawMode(TDrawMode Value);
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode Value);
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode Value);
    uint8_t MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(uint8_t Value);
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 Value) { FOuterColor = Value; }
    TColor32 PenColor() const { return FPenColor; }
    void SetPenColor(TColor32 Value) { FPenColor = Value; }

    TNotifyEvent OnChange;
    TPixelCombineEvent OnPixelCombine;

    virtual void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Raises OnChange unless an update is pending.
    virtual void Changed();

    // Every pixel := Color, then Changed.
    void Clear(TColor32 Color = 0);
    // Every pixel's alpha := Alpha.
    void ResetAlpha(uint8_t Alpha = 255);
    // Written without blending, cut to the clip rectangle; right and bottom excluded.
    void FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FillRectS(const TRect& R, TColor32 Value) { FillRectS(R.Left, R.Top, R.Right, R.Bottom, Value); }
    // Lines with both ends included, written without blending, cut to the clip rectangle.
    void HorzLineS(int X1, int Y, int X2, TColor32 Value);
    void VertLineS(int X, int Y1, int Y2, TColor32 Value);

    // Draws this raster onto Dst with its top-left corner at (X, Y), cut to Dst's clip rectangle, by this
    // raster's draw mode: dmOpaque copies, dmBlend blends or merges (CombineMode) scaled by MasterAlpha,
    // dmCustom calls OnPixelCombine for every pixel (copies when none is set), dmTransparent copies what is
    // not OuterColor.
    void DrawTo(TBitmap32* Dst, int X = 0, int Y = 0) const;
    // The source rectangle SrcRect of this raster drawn at (X, Y) of Dst.
    void DrawTo(TBitmap32* Dst, int X, int Y, const TRect& SrcRect) const;

    // Quarter turns in place: clockwise (pixel (x, y) goes to (Height - 1 - y, x)), half, counter-clockwise.
    void Rotate90();
    void Rotate180();
    void Rotate270();

    // From another TBitmap32: size, pixels and the drawing properties (CopyPropertiesTo).
    void Assign(TPersistent* Source) override;
    // dmCustom drawing of one row: OnPixelCombine for every pixel pair, a copy without one. A raster that
    // combines a whole row faster overrides it.
    virtual void CombineRow(const TColor32* F, TColor32* B, int Count) const;
    // Gives Dst this raster's drawing properties.
    virtual void CopyPropertiesTo(TBitmap32* Dst) const;

protected:
    // The allocation; kept when the size stays.
    std::vector<TColor32> FBits;

private:
    int FWidth = 0;
    int FHeight = 0;
    TRect FClipRect;
    TDrawMode FDrawMode = dmOpaque;
    TCombineMode FCombineMode = cmBlend;
    TWrapMode FWrapMode = wmClamp;
    uint8_t FMasterAlpha = 255;
    TColor32 FOuterColor = 0;
    TColor32 FPenColor = clWhite32;
    int FUpdateCount = 0;
};

} // namespace zf
