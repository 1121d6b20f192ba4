#pragma once
// TcvBitmap32: the 32-bit layout bitmap of print pages, collages, captions and the layout viewer. The layout
// raster with blend modes at an opacity, a resampler choice, alpha and mask operations, shadows,
// checkerboards, loading and saving through the format registry and its own pixel stream with optional row
// compression:
//
//   u32 magic 0x03B7506B, u32 width, u32 height,
//   six u32 words: DrawMode, CombineMode, WrapMode, MasterAlpha, OuterColor, ResamplerKind,
//   rows top-down, each either width x 4 bytes (B G R A) or, compressed, an Int64 byte count and that many
//   bytes of one zlib stream of the row.
//
// The stream does not record whether its rows are compressed: the reader is told.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/bitmap/bitmap_font.h"
#include "layout/bitmap/blender.h"
#include "layout/bitmap/raster.h"
#include "layout/bitmap/raster_shapes.h"
#include "layout/bitmap/resample.h"

typedef struct _cairo_region cairo_region_t;

namespace zf {

class TStream;

// Resampler kinds: 0 nearest, 1 draft, 2 linear, 3 cosine, 4 spline, 5 Lanczos, 6 Mitchell kernel,
// 7 and above the kernel resampler's default (box) kernel.
TResampler ResamplerOfKind(uint8_t Kind);

struct TFloatRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TFloatPoint {
    double X = 0, Y = 0;
};

class TcvBitmap32 : public TBitmap32 {
    ZF_CLASS(TcvBitmap32, TBitmap32)
public:
    TcvBitmap32();
    ~TcvBitmap32() override;

    // --- blending, drawing properties ---
    TcvBitmapBlender* Blender() const { return FBlender.get(); }
    TcvBlendMode BlendMode() const { return FBlendMode; }
    virtual void SetBlendMode(TcvBlendMode Value);
    uint8_t BlendOpacity() const { return FBlendOpacity; }
    void SetBlendOpacity(uint8_t Value);
    uint8_t ResamplerKind() const { return FResamplerKind; }
    void SetResamplerKind(uint8_t Value);
    const TResampler& Resampler() const { return FResampler; }
    // Installed as OnPixelCombine: the blender's Combine.
    virtual void PixelCombine(TColor32 F, TColor32& B, uint8_t M);
    // While the bitmap's own hook is installed, rows go to the blender whole.
    void CombineRow(const TColor32* F, TColor32* B, int Count) const override;
    // The raster keeps no resolution of its own: always 96.
    int XDotsPerInch() const { return 96; }
    int YDotsPerInch() const { return 96; }

    // --- assignment ---
    // From a TcvBitmap32 or any layout raster: pixels and drawing properties, and a layout bitmap's text
    // font.
    void Assign(TPersistent* Source) override;
    // The plain raster assignment, with the text font.
    virtual void AssignBitmap(TcvBitmap32* Source);
    // Source copies its drawing properties into this bitmap.
    virtual void AssignProperties(TBitmap32* Source);
    void CopyPropertiesTo(TBitmap32* Dst) const override;
    // A count that returns to 0 notifies.
    void EndUpdate() override;
    virtual void NotifyChange();

    // --- files and streams ---
    virtual void LoadFromFile(const std::string& FileName);
    virtual void SaveToFile(const std::string& FileName);
    // Here the uncompressed pixel stream; format classes replace both with their file format.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);
    // Raises EReadError "Not a valid Corvanta pixel stream format found" for another magic word and
    // "Stream read error" for a stream that ends early or a row that does not inflate to one row; the size is
    // checked against the picture limit before anything is allocated, and the bitmap is changed only once the
    // whole stream has been read.
    virtual void LoadPixelsFromStream(TStream* Stream, bool Compressed);
    virtual void SavePixelsToStream(TStream* Stream, bool Compressed);
    virtual void LoadPixelsFromFile(const std::string& FileName, bool Compressed);
    virtual void SavePixelsToFile(const std::string& FileName, bool Compressed);
    virtual void SavePixelsToString(bool Compressed, std::string& S);
    virtual void LoadPixelsFromString(const std::string& S, bool Compressed);
    // A TcvBitmap32Gr assigns this bitmap; any other destination is handed a wrapper of a copy.
    virtual void AssignToGraphic(TPersistent* Dest);

    // --- checkerboards ---
    virtual void DrawCheckerboard(int Size);
    // Squares of Size from Rect's corner, grey $FFB0B0B0 where column and row have the same parity.
    virtual void DrawCheckerboardRect(const TRect& Rect, int Size);
    // The picture blended (merged) over a checkerboard, made opaque.
    virtual void FlattenOnCheckerboard(int Size);

    // The colour temperature in kelvin of the brightest level of each channel.
    virtual int EstimateColorTemperature();
    virtual void ResizeTo(int W, int H);
    virtual void ResizeLongestSide(int N);
    TRect BitmapRect() const { return BoundsRect(); }
    TRect ClientRect() const { return BoundsRect(); }

    // --- alpha and masks ---
    // Rect's rows and columns both inclusive, cut to the bitmap and the clip rectangle.
    virtual void SetAlphaInRect(const TRect& Rect, uint8_t Alpha);
    // The area (bounds inclusive; all -1: the whole bitmap) takes its alpha from the mask's alpha
    // (ApplyAlphaMask) or luminance (ApplyLuminanceMask), weighted by both alphas; a mask of another size is
    // stretched (linear) to the area.
    virtual void ApplyAlphaMask(TcvBitmap32* Mask, int Left = -1, int Top = -1, int Right = -1, int Bottom = -1);
    virtual void ApplyLuminanceMask(TcvBitmap32* Mask, int Left = -1, int Top = -1, int Right = -1,
                                    int Bottom = -1);
    // alpha := 255 - the mask's red.
    virtual void ApplyInverseRedMask(TcvBitmap32* Mask);
    virtual void InvertAlpha();
    virtual void SetAlphaForColor(TColor32 Color, uint8_t Alpha);
    virtual void GreyFromAlphaBelow(uint8_t Threshold);
    virtual void AlphaFromLuminance();

    // --- shadows ---
    virtual void RenderShadowTo(TcvBitmap32* Dest, int OffsetX, double Blur, TColor32 Color, int OffsetY);
    virtual void DrawShadow(int OffsetX, int OffsetY, double Blur, TColor32 Color);
    virtual void DrawRectShadow(const TRect& Rect, int OffsetX, double Blur, TColor32 Color, int OffsetY);
    // The shadow of a filled polygon (16.16 fixed point), which is moved to start at its shadow's margin.
    virtual void DrawPolygonShadow(TFixedPolygon& Polygon, int OffsetX, double Blur, TColor32 Color, int OffsetY);

    // alpha := InsideAlpha for the pixels whose point lies in Region, else OutsideAlpha; colours kept, no
    // change notification.
    virtual void SetAlphaByRegion(const cairo_region_t* Region, uint8_t InsideAlpha, uint8_t OutsideAlpha);

    // --- text ---
    // The text font, made on first use.
    TBitmapFont32* Font32();
    // Text drawn with its top-left at (X, Y) by the text font.
    void TextOut(int X, int Y, const std::string& Text);
    // The extent of Text in the text font, wider by half an "X" and, when the font casts a shadow, larger by
    // the shadow's offsets.
    virtual void MeasureText(const std::string& Text, TPoint& Size);

    // --- shapes: the fill (when FillColor is not 0), then the outline ---
    void DrawEllipse(const TRect& Rect, TColor32 LineColor, TColor32 FillColor);
    void DrawRoundRect(const TRect& Rect, int Radius, TColor32 FillColor, TColor32 LineColor, int RadiusY);

private:
    void ApplyMask(TcvBitmap32* Mask, int Left, int Top, int Right, int Bottom, bool Luminance);
    void AssignFont(TcvBitmap32* Source);
    void UpdateDrawMode();

    std::unique_ptr<TcvBitmapBlender, TObjectDeleter> FBlender;
    std::unique_ptr<TBitmapFont32, TObjectDeleter> FFont32;
    TcvBlendMode FBlendMode = bmNormal;
    uint8_t FBlendOpacity = 255;
    uint8_t FResamplerKind = 0;
    TResampler FResampler;
};

// --- helpers of the layouts ---

// (61 R + 174 G + 21 B) shr 8.
inline int Luminance32(TColor32 C) {
    return (61 * RedComponent(C) + 174 * GreenComponent(C) + 21 * BlueComponent(C)) >> 8;
}
// A grey from a component-library colour ($00BBGGRR, system colours resolved): mode 0 255 - max, 1 max - mean,
// 2 max - min, 3 mean; any other mode $808080.
int32_t ColorGray(int32_t Color, int Mode);
// The inverted colour, and with modes other than 3 its byte-wise saturating sum with its ColorGray.
int32_t GrayFilterColor(int32_t Color, int Mode);
// The component library's "no colour".
inline constexpr int32_t clNone = 0x1FFFFFFF;
// Alpha above a component-library colour's red, green and blue (system colours resolved).
TColor32 ColorWithAlpha(int32_t Color, uint8_t Alpha);
TFloatPoint FloatRectCenter(const TFloatRect& R);
bool SameFloatRect(const TFloatRect& A, const TFloatRect& B);
// Src's aspect fitted into Dst and centred; Dst becomes the part inside Dst as given; whether any is.
bool FitFloatRect(const TFloatRect& Src, TFloatRect& Dst);
// A rounded rectangle on any layout raster.
void FillRoundRectOn(TBitmap32* Bitmap, const TRect& Rect, int Radius, TColor32 FillColor, TColor32 LineColor,
                     int RadiusY);

} // namespace zf
