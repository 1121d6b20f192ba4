#pragma once
// TvxCanvas: the kit's abstract drawing surface. It holds the drawing state (fill and stroke brushes,
// stroke settings, font, transform, saved-state slots, the pixel buffer) and declares the drawing
// operations a back end carries out. The base implements what is the same for every back end: arcs and
// polygons as paths, rectangles with chosen sides, text width and height, copies of the buffer, dash
// patterns.
//
// Canvases are made through the class reference DefaultCanvasClass, never by name:
//  - a buffered canvas (size constructor) owns an off-screen buffer of Width x Height premultiplied
//    32-bit pixels, rows top-down without padding, at BufferBits;
//  - a bitmap canvas (bitmap constructor) draws straight into the pixels of a TvxBitmap.
//
// Contract of the abstract operations:
//  - AOpacity (0..1) is applied on top of the brush's own opacity; a vxBrushNone brush paints nothing.
//  - Filling paints with Fill; drawing outlines with Stroke and the stroke settings.
//  - Coordinates are world coordinates, transformed by the last SetMatrix (and any MultyMatrix) and clipped
//    by the clip rectangles.
//  - FillPath, DrawPath and PtInPath fit the path's bounds B into ARect: x is drawn at
//    ARect.Left + (x - B.Left) / width(B) * width(ARect), likewise y. Nothing is drawn for an empty path or
//    bounds without area. Callers that want a path where it is pass its own bounds.
//  - MeasureText returns the box of the text laid out in ARect; without WordWrap the width of ARect is
//    ignored and lines are not broken. TextToPath replaces the path's points by the text's outlines and
//    returns whether it made any.
//  - SaveCanvas returns the index of a slot holding a copy of the state (-1 when it cannot save);
//    RestoreCanvas with it puts the state back (clip and transform included) and frees the slot.
//  - DrawBitmap draws SrcRect of the bitmap into DstRect; HighSpeed asks for faster interpolation; AOpacity
//    applies only when UseOpacity is not 0.
//  - FlushBuffer copies the whole buffer into the device context at (X, Y); FlushBufferRect only ARect.
//
// A canvas is used by one thread at a time; nothing here is locked.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/enum_info.h"
#include "rtl/persistent.h"
#include "rtl/set.h"
#include "vector/core/path_data.h"
#include "vector/core/types.h"

namespace zf {

class IvxScene;
class TStream;
class TvxBitmap;
class TvxBrush;
class TvxFont;

// A device context or window of the platform layer, opaque to the kit.
using TvxHandle = uintptr_t;

enum TvxStrokeCap { vxCapFlat, vxCapRound };
ZF_ENUM_NAMES(TvxStrokeCap, "vxCapFlat", "vxCapRound")
enum TvxStrokeJoin { vxJoinMiter, vxJoinRound, vxJoinBevel };
ZF_ENUM_NAMES(TvxStrokeJoin, "vxJoinMiter", "vxJoinRound", "vxJoinBevel")
enum TvxStrokeDash { vxDashSolid, vxDashDash, vxDashDot, vxDashDashDot, vxDashDashDotDot, vxDashCustom };
ZF_ENUM_NAMES(TvxStrokeDash, "vxDashSolid", "vxDashDash", "vxDashDot", "vxDashDashDot", "vxDashDashDotDot",
              "vxDashCustom")
enum TvxTextAlign { vxTextAlignCenter, vxTextAlignNear, vxTextAlignFar };
ZF_ENUM_NAMES(TvxTextAlign, "vxTextAlignCenter", "vxTextAlignNear", "vxTextAlignFar")
enum TvxSide { vxSideTop, vxSideLeft, vxSideBottom, vxSideRight };
ZF_ENUM_NAMES(TvxSide, "vxSideTop", "vxSideLeft", "vxSideBottom", "vxSideRight")
using TvxSides = Set<TvxSide>;
inline constexpr TvxSides AllSides{vxSideTop, vxSideLeft, vxSideBottom, vxSideRight};

// One slot of SaveCanvas / RestoreCanvas, filled and emptied by the back end. The copies belong to the
// slot until restored; the canvas frees what remains.
struct TvxCanvasSaveState {
    int32_t Index = -1; // the slot's own position while it holds a state, -1 when free
    TvxMatrix Matrix;
    TvxBrush* Fill = nullptr;
    TvxBrush* Stroke = nullptr;
    float StrokeThickness = 0;
    TvxStrokeCap StrokeCap = vxCapFlat;
    TvxStrokeJoin StrokeJoin = vxJoinMiter;
    TvxStrokeDash StrokeDash = vxDashSolid;
    std::vector<float> StrokeDashArray; // empty when StrokeDash was vxDashSolid
    float StrokeDashOffset = 0;
    TvxFont* Font = nullptr;
    int32_t StateHandle = 0; // the back end's own state
};

class TvxCanvas : public TPersistent {
    ZF_CLASS(TvxCanvas, TPersistent)
public:
    // --- state ---
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The transform last given to SetMatrix (all zero until then).
    const TvxMatrix& Matrix() const { return FMatrix; }
    TvxBrush* Fill() const { return FFill; }
    TvxBrush* Stroke() const { return FStroke; }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float value) { FStrokeThickness = value; }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap value) { FStrokeCap = value; }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin value) { FStrokeJoin = value; }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    // Sets the pattern of the style (a custom style keeps the current one); nothing for the current style.
    void SetStrokeDash(TvxStrokeDash value);
    const std::vector<float>& StrokeDashArray() const { return FStrokeDashArray; }
    void SetStrokeDashArray(std::vector<float> value) { FStrokeDashArray = std::move(value); }
    float StrokeDashOffset() const { return FStrokeDashOffset; }
    void SetStrokeDashOffset(float value) { FStrokeDashOffset = value; }
    TvxFont* Font() const { return FFont; }
    TvxBitmap* Bitmap() const { return FBitmap; }
    bool Resized() const { return FResized; }
    bool Buffered() const { return FBuffered; }
    void* BufferBits() const { return FBufferBits; }
    TvxHandle Handle() const { return FHandle; }
    void SetHandle(TvxHandle value) { FHandle = value; }
    TvxHandle Parent() const { return FParent; }
    void SetParent(TvxHandle value) { FParent = value; }
    // The scene that owns a window canvas; the canvas calls none of its operations.
    IvxScene* Scene() const { return FScene; }
    void SetScene(IvxScene* value) { FScene = value; }
    const std::vector<TvxCanvasSaveState>& SaveStates() const { return FSaveStates; }

    // --- scene bracket and the buffer ---
    virtual bool BeginScene() { return true; }
    virtual void EndScene() {}
    virtual void FlushBuffer(int X, int Y, TvxHandle DC) = 0;
    virtual void FlushBufferRect(int X, int Y, TvxHandle DC, const TvxRect& ARect) = 0;
    virtual void FreeBuffer() = 0;
    virtual void ResizeBuffer(int AWidth, int AHeight) = 0;
    virtual void Clear(TvxColor AColor) = 0;
    virtual void ClearRect(const TvxRect& ARect, TvxColor AColor) = 0;
    // The address of row Row of the bitmap's pixels; the base knows no pixels (nil). Reached through
    // DefaultCanvasClass.
    static void* GetBitmapScanline(TvxBitmap* ABitmap, int Row);

    // Copies of the buffer. Each copies no pixel from a canvas that is not Buffered.
    virtual void SaveToBitmap(TvxBitmap* ABitmap);
    // ARect must lie inside the buffer: nothing is clipped. The bitmap gets ceiling(width) x ceiling(height).
    virtual void SaveRectToBitmap(const TvxRect& ARect, TvxBitmap* ABitmap);
    // The buffer as PNG.
    void SaveToStream(TStream* AStream);
    // Width x Height 32-bit words.
    void SaveToBits(void* ABits);

    // --- transform, state slots and clipping ---
    virtual void SetMatrix(const TvxMatrix& M) { FMatrix = M; }
    // For the back end's transform only: Matrix is left as it is.
    virtual void MultyMatrix(const TvxMatrix& M) { (void)M; }
    virtual int SaveCanvas() = 0;
    virtual void RestoreCanvas(int Index) = 0;
    virtual void SetClipRects(const std::vector<TvxRect>& ARects) = 0;
    virtual void IntersectClipRect(const TvxRect& ARect) = 0;
    virtual void ExcludeClipRect(const TvxRect& ARect) = 0;
    virtual void ResetClipRect() = 0;

    // --- drawing ---
    virtual void DrawLine(const TvxPoint& P1, const TvxPoint& P2, float AOpacity) = 0;
    virtual void FillRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners, float AOpacity,
                          TvxCornerType ACornerType) = 0;
    virtual void DrawRect(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners, float AOpacity,
                          TvxCornerType ACornerType) = 0;
    virtual void FillEllipse(const TvxRect& ARect, float AOpacity) = 0;
    virtual void DrawEllipse(const TvxRect& ARect, float AOpacity) = 0;
    virtual bool PtInPath(const TvxPoint& APoint, const TvxRect& ARect, TvxPathData* APath) = 0;
    virtual void FillPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) = 0;
    virtual void DrawPath(TvxPathData* APath, const TvxRect& ARect, float AOpacity) = 0;
    virtual void DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                            bool HighSpeed, uint32_t UseOpacity) = 0;
    // The bitmap drawn into DstRect in place of what was there, as if drawn over cleared pixels.
    virtual void ReplaceWithBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect,
                                   bool HighSpeed) {
        ClearRect(DstRect, 0);
        DrawBitmap(ABitmap, SrcRect, DstRect, 1, HighSpeed, 1);
    }
    virtual void DrawThumbnail(TvxBitmap* ABitmap, float AWidth, float AHeight) = 0;
    // One path point per element: a move after the start or a close, a close for ClosePolygon, else a line.
    // FillPolygon also closes at the last element when it is not the marker (so it is no vertex);
    // DrawPolygon leaves the figure open.
    virtual void FillPolygon(const TvxPolygon& Points, float AOpacity);
    virtual void DrawPolygon(const TvxPolygon& Points, float AOpacity);
    // Angles in degrees; the arc is filled or drawn where it is.
    void FillArc(const TvxPoint& Center, const TvxPoint& Radius, float StartAngle, float SweepAngle,
                 float AOpacity);
    void DrawArc(const TvxPoint& Center, const TvxPoint& Radius, float StartAngle, float SweepAngle,
                 float AOpacity);
    // Only the chosen sides of a rectangle; its corner shapes are always drawn. The figure is not closed.
    void DrawRectSides(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners, float AOpacity,
                       TvxSides ASides, TvxCornerType ACornerType);

    // --- text ---
    virtual void LoadFontFromStream(TStream* AStream) { (void)AStream; }
    virtual void FillText(const TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, bool WordWrap,
                          float AOpacity, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) = 0;
    virtual void MeasureText(TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, bool WordWrap,
                             TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) = 0;
    virtual bool TextToPath(TvxPathData* APath, const TvxRect& ARect, const std::string& AText, bool WordWrap,
                            TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) = 0;
    // The width of the text's longest line (the first on a tie) followed by one "x", measured unwrapped.
    float TextWidth(const std::string& AText);
    float TextHeight(const std::string& AText);

    // Sizes the buffer of a canvas made with a size: ResizeBuffer is the back end's.
    void AfterConstruction() override;
    // Frees the slots left, the font and brushes, then the back end's buffer (FreeBuffer).
    void BeforeDestruction() override;

protected:
    // A buffered canvas: the state, then ResizeBuffer (AWidth, AHeight) once the back end is made; a back
    // end that keeps a buffer sets FBuffered in its constructor.
    TvxCanvas(int AWidth, int AHeight);
    // A bitmap canvas of the bitmap's size; no buffer. The back end stores the bitmap in FBitmap.
    explicit TvxCanvas(TvxBitmap* ABitmap);
    ~TvxCanvas() override;

    // Copies into a TvxBitmap (sized Width x Height); other destinations raise the assignment error.
    void AssignTo(TPersistent* Dest) override;
    // Called when Font changes.
    virtual void FontChanged() {}

    int FWidth = 0;
    int FHeight = 0;
    TvxMatrix FMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0};
    TvxBrush* FFill = nullptr;
    TvxBrush* FStroke = nullptr;
    float FStrokeThickness = 0;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    std::vector<float> FStrokeDashArray;
    float FStrokeDashOffset = 0;
    TvxFont* FFont = nullptr;
    TvxBitmap* FBitmap = nullptr;
    bool FResized = false;
    std::vector<TvxCanvasSaveState> FSaveStates;
    bool FBuffered = false;
    void* FBufferBits = nullptr;
    TvxHandle FHandle = 0;
    TvxHandle FParent = 0;
    IvxScene* FScene = nullptr;

private:
    void MakeState();
    void DrawPolygonPath(const TvxPolygon& Points, float AOpacity, bool fill);

    bool FResizeAfterConstruction = false;
};

// --- class references -----------------------------------------------------------------------------

// A canvas class as a value: its two virtual constructors and its class operation.
struct TvxCanvasClassInfo {
    TClass Class = nullptr;
    std::function<TvxCanvas*(int AWidth, int AHeight)> Create;
    std::function<TvxCanvas*(TvxBitmap* ABitmap)> CreateFromBitmap;
    std::function<void*(TvxBitmap* ABitmap, int Row)> GetBitmapScanline;
};
using TvxCanvasClass = const TvxCanvasClassInfo*;

template <class T>
TvxCanvasClass CanvasClassOf() {
    static const TvxCanvasClassInfo info{
        T::StaticClass(), [](int w, int h) -> TvxCanvas* { return zf::Create<T>(w, h); },
        [](TvxBitmap* b) -> TvxCanvas* { return zf::Create<T>(b); }, &T::GetBitmapScanline};
    return &info;
}

// The back end every canvas of the kit is made of, and the picture file codec (a TvxFilter class).
extern TvxCanvasClass DefaultCanvasClass;
extern TClass DefaultFilterClass;

// The kit's start chooses them: the codec always, the canvas class only when none was set before (so a
// program or a test may install its own back end first).
void vxChooseDefaultClasses(TvxCanvasClass canvasClass, TClass filterClass);

} // namespace zf
