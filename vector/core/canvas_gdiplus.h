#pragma once
// TvxCanvasGdiPlus: the kit's drawing back end on the GDI+ object layer (gdip_classes.h). One GDI+ graphics
// draws either
//  - into an off-screen buffer (a buffered canvas, made with a size): Width x Height premultiplied ARGB words
//    at BufferBits, drawn through a device context (an HDC over a Cairo context on that memory, held in
//    Handle); FlushBuffer copies it to a window, or
//  - straight into the pixels of a TvxBitmap (a bitmap canvas), through a GDI+ bitmap made over those pixels
//    (32bppPARGB, stride Width * 4) that the TvxBitmap keeps in its Handle until it releases it.
// The kit's brushes, pens, font and matrix become GDI+ objects at the moment each operation draws.
//
// Without GDI+ (nothing bound, or a canvas without graphics: one of size 0 x 0) every operation draws
// nothing. GDI+ failures are never raised; the wrappers keep their status.
//
// The text operations (FontChanged, LoadFontFromStream, FillText, MeasureText, TextToPath, GPFontStyle) are
// in canvas_gdiplus_text.cpp; the brush and pen mapping (ApplyFill, ApplyStroke, FillGPRect, FillGPPath) in
// canvas_gdiplus_brush.cpp.

#include <cstdint>
#include <functional>

#include "vector/core/canvas.h"
#include "vector/core/font.h"

namespace zf {

class TComponent;
class TGPBitmap;
class TGPBrush;
class TGPFontFamily;
class TGPGraphics;
class TGPGraphicsPath;
class TGPPen;
class TGPPrivateFontCollection;

// Interpolation modes (GDI+ InterpolationMode values) of DrawBitmap with and without its high-speed flag; the
// kit's start sets 1 (low quality) and 2 (high quality).
extern int32_t CanvasHighSpeedQuality;
extern int32_t CanvasBestQuality;
// Near-aligned FillText is laid out word by word when set (the setting "WinPaintExtended").
extern bool gWinPaintExtended;

// What the scene above the kit provides to the canvas at start; without them a visual brush paints nothing
// and a bitmap brush uses its own bitmap.
struct TvxCanvasGdiPlusHooks {
    // Paints the visual object into ARect of the canvas at AOpacity (its own Opacity set for the time of the
    // painting), with no parent object.
    std::function<void(TComponent* AVisual, TvxCanvas* ACanvas, const TvxRect& ARect, float AOpacity)>
        PaintVisual;
    // The resource bitmap of a brush's bitmap (by its ResourceName); nullptr when it has none.
    std::function<TvxBitmap*(TvxBitmap* ABitmap)> ResourceBitmap;
};
void SetCanvasGdiPlusHooks(TvxCanvasGdiPlusHooks hooks);

class TvxCanvasGdiPlus : public TvxCanvas {
    ZF_CLASS(TvxCanvasGdiPlus, TvxCanvas)
public:
    // A buffered canvas of that size; 0 x 0 makes no buffer and no graphics until ResizeBuffer.
    TvxCanvasGdiPlus(int AWidth, int AHeight);
    // A bitmap canvas drawing into ABitmap's pixels.
    explicit TvxCanvasGdiPlus(TvxBitmap* ABitmap);
    // Makes the buffer of a buffered canvas.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- buffer ---
    // DC is the window's Cairo context (a cairo_t*): the buffer is painted onto it at (X, Y), replacing what
    // is there. Nothing without a buffer or for a DC of 0.
    void FlushBuffer(int X, int Y, TvxHandle DC) override;
    // Only ARect of the buffer (edges truncated, one pixel more each way), at (X + Left, Y + Top).
    void FlushBufferRect(int X, int Y, TvxHandle DC, const TvxRect& ARect) override;
    void FreeBuffer() override;
    // Sizes of 0 or less become 1; the same size does nothing. Raises Exception when the buffer cannot be
    // made.
    void ResizeBuffer(int AWidth, int AHeight) override;
    void Clear(TvxColor AColor) override;
    // Writes the (premultiplied) word into the pixels as it is: no blending, matrix or clip.
    void ClearRect(const TvxRect& ARect, TvxColor AColor) override;
    static void* GetBitmapScanline(TvxBitmap* ABitmap, int Row);

    // --- transform, state and clipping ---
    void SetMatrix(const TvxMatrix& M) override;
    void MultyMatrix(const TvxMatrix& M) override;
    int SaveCanvas() override;
    // An index out of range or of a free slot is ignored.
    void RestoreCanvas(int Index) override;
    void SetClipRects(const std::vector<TvxRect>& ARects) override;
    void IntersectClipRect(const TvxRect& ARect) override;
    void ExcludeClipRect(const TvxRect& ARect) override;
    void ResetClipRect() override;

    // --- drawing ---
    void DrawLine(const TvxPoint& P1, const TvxPoint& P2, float AOpacity) override;
    void FillRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners, float AOpacity,
                  TvxCornerType ACornerType) override;
    void DrawRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners, float AOpacity,
                  TvxCornerType ACornerType) override;
    void FillEllipse(const TvxRect& ARect, float AOpacity) override;
    void DrawEllipse(const TvxRect& ARect, float AOpacity) override;
    bool PtInPath(const TvxPoint& APoint, const TvxRect& ARect, TvxPathData* APath) override;
    void FillPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) override;
    // Segment by segment: no joins between segments, and dashes start afresh on each.
    void DrawPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) override;
    void ReplaceWithBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect,
                           bool HighSpeed) override;
    void DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                    bool HighSpeed, uint32_t UseOpacity) override;
    // Only on a bitmap canvas; scales the transform by AWidth / bitmap width (left scaled). AHeight is
    // unused.
    void DrawThumbnail(TvxBitmap* ABitmap, float AWidth, float AHeight) override;

    // --- text (canvas_gdiplus_text.cpp) ---
    void LoadFontFromStream(TStream* AStream) override;
    void FillText(const TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, bool WordWrap,
                  float AOpacity, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) override;
    void MeasureText(TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, bool WordWrap,
                     TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) override;
    bool TextToPath(TvxPathData* APath, const TvxRect& ARect, const std::string& AText, bool WordWrap,
                    TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) override;
    // The GDI+ FontStyle of a kit font style.
    static int32_t GPFontStyle(TvxFontStyle AStyle);

    // --- brushes and pens (canvas_gdiplus_brush.cpp) ---
    // Replaces FillBrush by a brush for Fill over ARect at AOpacity.
    void ApplyFill(const TvxRect& ARect, float AOpacity);
    // Replaces StrokeBrush and Pen for Stroke and the stroke settings.
    void ApplyStroke(const TvxRect& ARect, float AOpacity);
    // Fill the rectangle or path with Fill, visual brushes included.
    void FillGPRect(const TvxRect& ARect, float AOpacity);
    void FillGPPath(TGPGraphicsPath* APath, const TvxRect& ARect, float AOpacity);

    // --- the GDI+ images of kit bitmaps ---
    // Makes (or, after a size change, remakes) ABitmap's GDI+ image over its pixels; nothing for nil or
    // empty.
    static void CreateGPBitmap(TvxBitmap* ABitmap);
    // Frees ABitmap's GDI+ image; the bitmap's OnReleaseHandle.
    static void ReleaseGPBitmap(TvxBitmap* ABitmap);
    // ABitmap's GDI+ image; nullptr when it has none.
    static TGPBitmap* GPBitmap(TvxBitmap* ABitmap);

    TGPGraphics* Graphics() const { return FGraphics; }
    TGPPen* Pen() const { return FPen; }
    TGPBrush* StrokeBrush() const { return FStrokeBrush; }
    TGPBrush* FillBrush() const { return FFillBrush; }
    TGPFontFamily* FontFamily() const { return FFontFamily; }
    TGPPrivateFontCollection* FontCollection() const { return FFontCollection; }
    float FontScale() const { return FFontScale; }

protected:
    void FontChanged() override;

private:
    void MakeDrawingObjects();
    void SetGraphicsModes();
    // The image of ABitmap if it is usable for drawing from.
    static TGPBitmap* DrawableGPBitmap(TvxBitmap* ABitmap);
    // The path with shaped corners of FillRect and DrawRect.
    static void AddRectPath(TGPGraphicsPath* APath, const TvxRect& ARect, float XRadius, float YRadius,
                            TvxCorners ACorners, TvxCornerType ACornerType);
    // The path's points fitted into ARect, as a GDI+ path; nullptr when nothing is to be drawn.
    static TGPGraphicsPath* MakeFittedPath(TvxPathData* APath, const TvxRect& ARect);

    void* FDIBSection = nullptr; // the buffer's Cairo image surface
    TGPGraphics* FGraphics = nullptr;
    TGPPen* FPen = nullptr;
    TGPBrush* FStrokeBrush = nullptr;
    TGPBrush* FFillBrush = nullptr;
    TGPFontFamily* FFontFamily = nullptr;
    TGPPrivateFontCollection* FFontCollection = nullptr;
    float FFontScale = 1;
    int FRequestedWidth = 0;
    int FRequestedHeight = 0;
};

// The kit's GDI+ start, run once on the main thread right after VxKitInit: LoadDirect2D, DefaultFilterClass
// := TvxFilterGdiPlus and DefaultCanvasClass := TvxCanvasGdiPlus (unless a canvas class was set before), the
// interpolation qualities 1 and 2, then InitGdiPlus. VxKitDoneGdiPlus is its end: FreeDirect2D, then
// FreeGdiPlus, once every canvas and GDI+ object is freed.
void VxKitInitGdiPlus();
void VxKitDoneGdiPlus();

} // namespace zf
