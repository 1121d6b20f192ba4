#pragma once
// INTERNAL to platform/gdiplus/: the objects behind the GDI+ handles and the shared routines the entries of
// the graphics, brush, path, region, image and text files build on. Never include this outside the folder.
//
// Conventions every file here keeps:
// - Pixels of 32-bit images are PARGB words (B, G, R, A bytes in memory), which is CAIRO_FORMAT_ARGB32.
// - A graphics' world transform maps world coordinates to device pixels; its clip is kept in device pixels.
// - Drawing goes BeginDraw (clip, world transform with pixel offset, antialiasing, operator) -> Cairo calls
//   in world coordinates on FCairo -> EndDraw (restores the context, writes a copy back to its image).

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/picture_size_limit.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;

namespace zf {

// --- matrix ------------------------------------------------------------------------------------------------

// Affine matrix in GDI+ row-vector order: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct GpMatrix {
    REAL M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    GpPointF Apply(GpPointF p) const { return {M11 * p.X + M21 * p.Y + Dx, M12 * p.X + M22 * p.Y + Dy}; }
    GpPointF ApplyVector(GpPointF p) const { return {M11 * p.X + M21 * p.Y, M12 * p.X + M22 * p.Y}; }
    // first then second: the point goes through first, then through second.
    static GpMatrix Product(const GpMatrix& first, const GpMatrix& second);
    // GDI+ order: prepend puts other before this one, append after.
    void Multiply(const GpMatrix& other, GpMatrixOrder order);
    bool Invert(); // false (unchanged) when singular
    bool IsIdentity() const { return M11 == 1 && M12 == 0 && M21 == 0 && M22 == 1 && Dx == 0 && Dy == 0; }
    cairo_matrix_t ToCairo() const { return {M11, M12, M21, M22, Dx, Dy}; }
};

// --- path --------------------------------------------------------------------------------------------------

struct GpPath {
    GpFillMode FFillMode = FillModeAlternate;
    std::vector<GpPointF> FPoints;
    std::vector<BYTE> FTypes; // PathPointType per point
    bool FNewFigure = true;   // the next point starts a figure

    // Adds a point of the given kind (line or Bezier), starting a figure first when one is due.
    void AddPoint(GpPointF p, BYTE type);
    // Adds the first point of a segment: a new figure's start, or, in an open figure, a line to it
    // unless it is the figure's current end.
    void AddSegmentStart(GpPointF p);
    void CloseFigure();
};

// Appends the path's figures to the Cairo context's current path (in its user space).
void AppendPathToCairo(cairo_t* cr, const GpPath& path);
// The path's figures as polygons, Beziers flattened to within tolerance; closed flags per figure.
struct FlatFigure {
    std::vector<GpPointF> FPoints;
    bool FClosed = false;
};
std::vector<FlatFigure> FlattenPath(const GpPath& path, REAL tolerance = 0.25f);
// Bounds of the path's points (control points included); a zero rectangle for an empty path.
GpRectF PathPointBounds(const GpPath& path);
void TransformPath(GpPath& path, const GpMatrix& matrix);

// --- region ------------------------------------------------------------------------------------------------

// A region is a tree of combinations of rectangles and paths, as GDI+ keeps it.
struct RegionNode;
using RegionNodePtr = std::shared_ptr<const RegionNode>;
struct RegionNode {
    enum Kind { Empty, Infinite, Rect, Path, Combine } FKind = Infinite;
    GpRectF FRect{};       // Rect
    GpPath FPath;          // Path (also a Rect that went through a rotating transform)
    CombineMode FMode = CombineModeUnion; // Combine: FLeft FMode FRight
    RegionNodePtr FLeft, FRight;
};

RegionNodePtr MakeEmptyRegion();
RegionNodePtr MakeInfiniteRegion();
RegionNodePtr MakeRectRegion(const GpRectF& rect);
RegionNodePtr MakePathRegion(const GpPath& path);
RegionNodePtr CombineRegions(const RegionNodePtr& left, const RegionNodePtr& right, CombineMode mode);
RegionNodePtr TransformRegion(const RegionNodePtr& node, const GpMatrix& matrix);
// Bounds; exact for unions and intersections of rectangles, a covering rectangle otherwise. The infinite
// region gives GDI+'s (-4194304, -4194304, 8388608, 8388608).
GpRectF RegionBounds(const RegionNodePtr& node);
bool RegionIsEmpty(const RegionNodePtr& node);
bool RegionIsInfinite(const RegionNodePtr& node);
bool RegionContains(const RegionNodePtr& node, GpPointF p);
// Paints the region (coverage 1 inside, aliased like GDI+ regions) into an A8 surface whose pixel (0, 0)
// is device pixel (originX, originY).
void RenderRegionMask(cairo_surface_t* a8, const RegionNodePtr& node, int originX = 0, int originY = 0);
// The region within area as disjoint device pixel boxes.
std::vector<GpRect> RegionToBoxes(const RegionNodePtr& node, const GpRect& area);

struct GpRegion {
    RegionNodePtr FRoot = MakeInfiniteRegion();
};

// --- image -------------------------------------------------------------------------------------------------

struct GpImage {
    INT FWidth = 0;
    INT FHeight = 0;
    zf::PixelFormat FPixelFormat = PixelFormat32bppPARGB; // format of the memory at FScan0
    BYTE* FScan0 = nullptr;                                // first row (own memory or the caller's)
    INT FStride = 0;                                       // bytes from one row to the next
    std::vector<BYTE> FOwnPixels;                          // the memory when the image owns it
    std::vector<ARGB> FPalette;                            // indexed formats
    GUID FRawFormat{};                                     // file format read from; MemoryBMP when made here
    REAL FDpiX = 96;
    REAL FDpiY = 96;

    // Lock state of GdipBitmapLockBits.
    bool FLocked = false;
    GpRect FLockRect{};
    UINT FLockFlags = 0;
    zf::PixelFormat FLockFormat = 0;
    std::vector<BYTE> FLockBuffer; // converted pixels handed out while locked, when not FScan0 itself
};
struct GpBitmap : GpImage {};

// One pixel between straight ARGB and PARGB, rounding to nearest.
inline uint32_t PremultiplyArgb(ARGB c) {
    const uint32_t a = c >> 24;
    if (a == 255) return c;
    const auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (mul((c >> 16) & 0xff) << 16) | (mul((c >> 8) & 0xff) << 8) | mul(c & 0xff);
}
inline ARGB UnpremultiplyPargb(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    const auto div = [a](uint32_t v) { uint32_t r = (v * 255 + a / 2) / a; return r > 255 ? 255u : r; };
    return (a << 24) | (div((p >> 16) & 0xff) << 16) | (div((p >> 8) & 0xff) << 8) | div(p & 0xff);
}

// Drawing on an image: GdipGetImageGraphicsContext (gdiplus_graphics.cpp) draws in place on 32bppPARGB and
// 32bppRGB memory and through a PARGB copy written back after each operation on the other non-indexed
// formats.

// A Cairo image surface with the image's pixels as PARGB: over the image's own memory for 32bppPARGB and
// 32bppRGB (positive stride), else a converted copy (ConvertPixels). nullptr for formats not read.
// The caller destroys the surface.
cairo_surface_t* CreateImageSurface(GpImage* image);

// --- image attributes --------------------------------------------------------------------------------------

struct ColorMatrixSetting {
    bool FEnabled = false;
    ColorMatrix FMatrix{};
    ColorMatrix FGrayMatrix{};
    bool FHasGrayMatrix = false;
    ColorMatrixFlags FFlags = ColorMatrixFlagsDefault;
};
struct GpImageAttributes {
    ColorMatrixSetting FColorMatrix[ColorAdjustTypeCount]; // by ColorAdjustType, Default at 0
    GpWrapMode FWrapMode = WrapModeClamp;
    ARGB FClampColor = 0;
};

// Applies the attributes' colour adjustment for the type (falling back to the Default type's, as GDI+
// does) to PARGB pixels in place. Defined in gdiplus_attributes.cpp.
void ApplyImageAttributes(const GpImageAttributes& attributes, ColorAdjustType type, uint32_t* pixels, INT width,
                          INT height, INT strideInPixels);

// --- brushes -----------------------------------------------------------------------------------------------

// PARGB pixels shared by a texture brush and its clones (textures never change their pixels).
struct TexturePixels {
    INT FWidth = 0;
    INT FHeight = 0;
    std::vector<uint32_t> FPixels; // PARGB, rows of FWidth
};

struct GpBrush {
    BrushType FType = BrushTypeSolidColor;
    ARGB FColor = 0xff000000; // solid colour

    GpWrapMode FWrapMode = WrapModeTile;
    GpMatrix FTransform; // brush space -> world

    // Texture.
    std::shared_ptr<const TexturePixels> FTexture;

    // Linear gradient: from FPoint1 (FColor1) to FPoint2 (FColor2).
    GpPointF FPoint1{}, FPoint2{};
    ARGB FColor1 = 0, FColor2 = 0;

    // Preset blend of both gradients (interpolation colours): empty when not set.
    std::vector<ARGB> FBlendColors;
    std::vector<REAL> FBlendPositions;

    // Path gradient: its boundary (flattened, brush space), centre and colours.
    std::vector<FlatFigure> FBoundary;
    GpRectF FBounds{};
    GpPointF FCenter{};
    ARGB FCenterColor = 0xff000000;
    std::vector<ARGB> FSurroundColors{0xffffffff};
};
// The public kinds: entries make and free each brush as its kind; a pen keeps a plain GpBrush copy.
struct GpSolidFill : GpBrush {};
struct GpTexture : GpBrush {};
struct GpLineGradient : GpBrush {};
struct GpPathGradient : GpBrush {};

// --- pen ---------------------------------------------------------------------------------------------------

struct GpPen {
    REAL FWidth = 1;
    GpUnit FUnit = UnitWorld;
    std::unique_ptr<GpBrush> FBrush;
    GpLineCap FStartCap = LineCapFlat;
    GpLineCap FEndCap = LineCapFlat;
    GpDashCap FDashCap = DashCapFlat;
    GpLineJoin FLineJoin = LineJoinMiter;
    REAL FMiterLimit = 10;
    GpDashStyle FDashStyle = DashStyleSolid;
    REAL FDashOffset = 0;         // in pen widths
    std::vector<REAL> FDashArray; // in pen widths; the custom pattern
};

// --- graphics ----------------------------------------------------------------------------------------------

// What GdipSaveGraphics keeps.
struct GraphicsSettings {
    CompositingMode FCompositingMode = CompositingModeSourceOver;
    CompositingQuality FCompositingQuality = CompositingQualityDefault;
    TextRenderingHint FTextRenderingHint = TextRenderingHintSystemDefault;
    UINT FTextContrast = 4;
    InterpolationMode FInterpolationMode = InterpolationModeBilinear;
    SmoothingMode FSmoothingMode = SmoothingModeNone;
    PixelOffsetMode FPixelOffsetMode = PixelOffsetModeDefault;
    GpUnit FPageUnit = UnitDisplay;
    REAL FPageScale = 1;
    GpMatrix FWorld;
    RegionNodePtr FClip; // device pixels; null = no clip
};

struct GpGraphics {
    cairo_t* FCairo = nullptr;            // own reference
    cairo_surface_t* FSurface = nullptr;  // target, own reference
    INT FWidth = 0, FHeight = 0;          // device size (clip masks, the infinite clip)
    REAL FDpiX = 96, FDpiY = 96;
    GpImage* FImage = nullptr;             // made on this image (GdipGetImageGraphicsContext)
    bool FWriteBack = false;               // FSurface is a PARGB copy to be written back to FImage
    HDC FHdc = nullptr;

    GraphicsSettings FSettings;
    // FSettings.FClip as device pixel boxes (what Cairo clips to), made on demand.
    std::vector<GpRect> FClipBoxes;
    bool FClipBoxesValid = false;

    struct SavedState {
        GraphicsState FId;
        GraphicsSettings FSettings;
    };
    std::vector<SavedState> FSaved;
    GraphicsState FNextStateId = 1;
};

// The device context stand-in.
struct HDC__ {
    cairo_t* FCairo = nullptr; // own reference
};

// Opens a drawing operation: saves the Cairo context, clips it to the clip's device boxes, and sets its
// matrix to the world transform (with the pixel offset), antialiasing from the smoothing mode and the
// operator from the compositing mode. Every drawing entry (fills, strokes, text, images) pairs it with
// EndDraw. Returns false when nothing can be drawn (a singular world transform): then EndDraw must not be
// called.
bool BeginDraw(GpGraphics* graphics);
// Gives another context on the graphics' target (or on a band of it) the state BeginDraw gives FCairo.
void PrepareDrawContext(GpGraphics* graphics, cairo_t* cr);
// Works out the clip's device boxes now, so that contexts on other threads only read them.
void PrepareClipBoxes(GpGraphics* graphics);
// Closes it: restores the context, and writes the pixels back to the image when the graphics draws on a
// copy.
void EndDraw(GpGraphics* graphics);
// The world-to-device matrix of drawing, pixel offset included.
GpMatrix DeviceMatrix(const GpGraphics* graphics);
// Makes the brush the Cairo source, in world coordinates (call between BeginDraw and EndDraw).
GpStatus SetBrushSource(GpGraphics* graphics, const GpBrush* brush);
// Applies the pen (width, caps, joins, dashes and its brush as source) to the Cairo context.
GpStatus SetPenStroke(GpGraphics* graphics, const GpPen* pen);
// Drops the cached clip boxes after FSettings.FClip changed.
void InvalidateClip(GpGraphics* graphics);
// Copies a write-back graphics' pixels to its image now.
void FlushToImage(GpGraphics* graphics);

// --- string format -----------------------------------------------------------------------------------------

struct GpStringFormat {
    INT FFlags = 0;
    uint16_t FLanguage = 0;
    StringAlignment FAlign = StringAlignmentNear;
    StringAlignment FLineAlign = StringAlignmentNear;
    StringTrimming FTrimming = StringTrimmingCharacter;
    INT FHotkeyPrefix = 0;
    std::vector<CharacterRange> FRanges;
    REAL FFirstTabOffset = 0;
    std::vector<REAL> FTabStops;
};

// --- fonts -------------------------------------------------------------------------------------------------

struct GpFontCollection {
    bool FPrivate = false;
    FcConfig* FConfig = nullptr;          // private collections: their own fontconfig set
    PangoFontMap* FFontMap = nullptr;     // and font map over it
    std::vector<std::string> FFamilies;   // family names added (UTF-8)
    std::vector<std::string> FFiles;      // files the memory fonts were written to, removed at deletion
};

struct GpFontFamily {
    std::string FName;                         // UTF-8, as fontconfig names it
    GpFontCollection* FCollection = nullptr;   // private collection it comes from, else installed fonts
};

struct GpFont {
    GpFontFamily FFamily;
    REAL FEmSize = 0;
    INT FStyle = FontStyleRegular;
    GpUnit FUnit = UnitPoint;
};

} // namespace zf

// ===========================================================================================================
// Sections of the image and text files follow, each in its own namespace zf block.

// ===========================================================================================================
// Image helper section: bitmaps, pixel conversion and the codecs (gdiplus_bitmap*.cpp, gdiplus_image*.cpp,
// gdiplus_codec_*.cpp).
namespace zf {

// The raw formats of GdipGetImageRawFormat, as GDI+ numbers them.
inline constexpr GUID ImageFormatMemoryBMP{0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatBMP{0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG{0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG{0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF{0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatTIFF{0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// A bitmap in its own zeroed memory (rows padded to 4 bytes); nullptr when the size is not positive or the
// memory cannot be had.
GpBitmap* NewOwnedBitmap(INT width, INT height, zf::PixelFormat format);
// Bytes of one padded row of the format.
INT RowStride(INT width, zf::PixelFormat format);
// The formats whose rows ReadArgbRow / WriteArgbRow convert.
bool IsReadableFormat(zf::PixelFormat format);
bool IsWritableFormat(zf::PixelFormat format); // non-indexed
// One row of width pixels of the format to straight ARGB words, and back (indexed formats are not written).
void ReadArgbRow(zf::PixelFormat format, const std::vector<ARGB>& palette, const BYTE* row, INT width, ARGB* out);
void WriteArgbRow(zf::PixelFormat format, const ARGB* in, INT width, BYTE* row);
// Copies and converts width x height pixels between two formats (straight ARGB in between; PARGB to PARGB
// and the opaque formats go without rounding).
void ConvertPixels(zf::PixelFormat srcFormat, const std::vector<ARGB>& palette, const BYTE* src, INT srcStride,
                   zf::PixelFormat dstFormat, BYTE* dst, INT dstStride, INT width, INT height);

// Reads exactly count bytes; false on a short read or an error.
bool ReadStream(IStream* stream, void* buffer, uint32_t count);
bool WriteStream(IStream* stream, const void* buffer, uint32_t count);
// Picture sizes the decoders accept: not empty, and within the limit of every picture reader.
inline bool IsDecodableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && zf::PictureSizeAllowed(width, height);
}

// Decoders: a bitmap from the stream positioned at the picture's first byte; on failure nothing is returned
// and the status says why. Encoders write the image at the stream's position.
GpStatus DecodeBmp(IStream* stream, GpBitmap** bitmap);
GpStatus DecodePng(IStream* stream, GpBitmap** bitmap);
GpStatus DecodeJpeg(IStream* stream, GpBitmap** bitmap);
GpStatus DecodeGif(IStream* stream, GpBitmap** bitmap);
GpStatus DecodeTiff(IStream* stream, GpBitmap** bitmap);
GpStatus EncodeBmp(GpImage* image, IStream* stream, const EncoderParameters* params);
GpStatus EncodePng(GpImage* image, IStream* stream, const EncoderParameters* params);
GpStatus EncodeJpeg(GpImage* image, IStream* stream, const EncoderParameters* params);
GpStatus EncodeGif(GpImage* image, IStream* stream, const EncoderParameters* params);
GpStatus EncodeTiff(GpImage* image, IStream* stream, const EncoderParameters* params);

} // namespace zf

// ===== text helper: fonts and text layout (gdiplus_font*.cpp, gdiplus_text*.cpp, gdiplus_path_string.cpp) ====

namespace zf {

// The font map a family's faces come from: its private collection's own, else the installed fonts'.
PangoFontMap* FontMapOf(const GpFontFamily& family);
// The font's em size in world units on a graphics of the given resolution (points and inches through dpi).
REAL FontEmSizeInWorld(const GpFont& font, REAL dpi);
// UTF-16 text (length -1: up to the NUL) as UTF-8, with the UTF-8 offset of every UTF-16 index (and of the
// end) in offsets.
std::string Utf16ToUtf8(const WCHAR* text, INT length, std::vector<int>* offsets);

// A text laid out in a layout rectangle with the rules of a string format: wrapping, line limits, trimming,
// alignment in world units. Defined in gdiplus_text_layout.cpp.
struct TextLayout;
struct TextLayoutDeleter {
    void operator()(TextLayout* layout) const;
};
using TextLayoutPtr = std::unique_ptr<TextLayout, TextLayoutDeleter>;

struct TextLayoutRequest {
    const WCHAR* FText = nullptr;
    INT FLength = -1;
    const GpFontFamily* FFamily = nullptr;
    INT FStyle = FontStyleRegular;
    REAL FEmSize = 0;                        // world units
    GpRectF FRect{};                         // zero width or height: unbounded that way
    const GpStringFormat* FFormat = nullptr; // nullptr: the default format
    cairo_antialias_t FAntialias = CAIRO_ANTIALIAS_GRAY;
};
TextLayoutPtr LayOutText(const TextLayoutRequest& request);
// Draws the visible lines with the context's source, in its user space (world coordinates), clipped to the
// layout rectangle unless the format says NoClip.
void DrawTextLayout(cairo_t* cr, const TextLayout& layout);
// Adds the glyph outlines of the visible lines to the context's path.
void AppendTextLayoutPath(cairo_t* cr, const TextLayout& layout);
// The boxes of the UTF-16 characters [first, first + length) as laid out (one per line part), world units.
std::vector<GpRectF> TextRangeBoxes(const TextLayout& layout, INT first, INT length);
// UTF-16 length of the laid-out text.
INT TextLayoutLength(const TextLayout& layout);

} // namespace zf
