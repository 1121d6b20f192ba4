/*
 * The declarations describe a C-style drawing interface: fixed-width types, published enum values,
 * plain records, opaque handles and the entry functions that work on them. A typical call chain
 * makes a graphics on an HDC or an image, makes pens, brushes, paths or fonts, passes them to draw
 * and fill entries, then deletes each handle. Results come back through pointer parameters while
 * the return value carries the status, so callers must check it before using an output. The handle
 * types are incomplete here, so their layout can change without touching callers, whereas records
 * and enum values are fixed by the published interface and must keep their order and numbers.
 */
#pragma once
// The GDI+ flat interface (the Gdip* entries) as the vector kit calls it, with the published types, values,
// parameters and status codes, drawn on Cairo and laid out with Pango.
//
// Objects are opaque handles made and freed by the entries; every entry returns a GpStatus and never throws.
// Wide strings are UTF-16 (const char16_t*); a length of -1 means "up to the terminating NUL", and character
// ranges count UTF-16 code units. A device context (HDC) stands for a Cairo context: see GdipCreateHdcForCairo.
// The binding finds every entry by its exported name through GdipEntry.

#include <cstddef>
#include <cstdint>

namespace zf {

// --- basic types -------------------------------------------------------------------------------------------

using REAL = float;
using INT = int32_t;
using UINT = uint32_t;
using ARGB = uint32_t; // 0xAARRGGBB, straight alpha
using BOOL = int32_t;
using BYTE = uint8_t;
using WCHAR = char16_t;
using ULONG_PTR = uintptr_t;
using HRESULT = int32_t;
using GraphicsState = uint32_t;
using PixelFormat = int32_t;

// The fixed int32_t underlying type gives a status the same width as INT, which matters when
// entries are called through addresses obtained from GdipEntry and cast to a function type.
enum GpStatus : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    // GdipCreateFontFamilyFromName returns this when no family matches, an empty name included; it
    // has already set the output pointer to null by then.
    FontFamilyNotFound = 14,
    // GdipCreateFont returns this when no face of the family shows the style or can simulate it,
    // for example Regular asked of a family with bold faces alone.
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
    ProfileNotFound = 21,
};

// The members add up to 16 bytes (4 + 2 + 2 + 8) with no padding, the size of a binary GUID.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using CLSID = GUID;
// Compares the three integer members first and then the eight trailing bytes, so two ids are equal
// when all 16 bytes match.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

struct GpPointF {
    REAL X;
    REAL Y;
};
struct GpPoint {
    INT X;
    INT Y;
};
// A position and a size, not two corners: X 10 with Width 30 ends at 40. Code that holds left,
// top, right and bottom must subtract first.
struct GpRectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};
struct GpRect {
    INT X;
    INT Y;
    INT Width;
    INT Height;
};
// First is an index and Length a count, so First 2 with Length 3 covers units 2, 3 and 4. A
// character outside the basic plane is a surrogate pair and takes two units.
struct CharacterRange {
    INT First;
    INT Length;
};

// The receiving record of GdipGetPathData: the caller provides Count entries in Points and Types.
struct GpPathData {
    // Both arrays need this many entries, because Types[i] describes Points[i]. A figure made of
    // one Bezier needs four: types 0, 3, 3, 3. GdipGetPointCount gives the number to allocate.
    INT Count;
    GpPointF* Points;
    BYTE* Types;
};

struct BitmapData {
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, not pixels, and signed so that rows can run upward in
    // memory. Row y begins at Scan0 + y * Stride. Rows are commonly padded to four bytes: 10
    // pixels of 24 bits take 30 bytes and a stride of 32.
    INT Stride;
    // The type is qualified because the member has the same name; unqualified, the name would
    // change its meaning inside the struct, which C++ does not allow.
    zf::PixelFormat PixelFormat;
    void* Scan0;
    ULONG_PTR Reserved;
};

// A colour is treated as the row vector (R, G, B, A, 1) multiplied by the matrix, with components
// from 0 to 1. Rows are therefore inputs and columns outputs: m[3][3] = 0.5 halves alpha, and
// m[4][0] = 0.2 adds 0.2 to red.
struct ColorMatrix {
    REAL m[5][5];
};

// The strings and signature tables are pointers to data outside the record, so a codec list can
// need more bytes than the count times the record size. GdipGetImageEncodersSize reports the byte
// size separately for this reason.
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    uint32_t Flags;
    uint32_t Version;
    uint32_t SigCount;
    uint32_t SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// Value is untyped: Type tells what it points at and NumberOfValues how many such elements there
// are, so the three must agree. A quality setting uses EncoderQuality,
// EncoderParameterValueTypeLong and one value.
struct EncoderParameter {
    GUID Guid;
    uint32_t NumberOfValues;
    uint32_t Type; // EncoderParameterValueType
    void* Value;
};
struct EncoderParameters {
    UINT Count;
    // The array is declared with one element but stands for Count of them, so longer lists need
    // extra memory behind the struct. With 8-byte pointers a parameter is 32 bytes and the struct
    // 40, so three parameters take 40 + 2 * 32 = 104 bytes.
    EncoderParameter Parameter[1];
};

enum EncoderParameterValueType : int32_t {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8,
    EncoderParameterValueTypePointer = 9,
};

// {1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}
inline constexpr GUID EncoderQuality{0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

// The member initialisers make a default-constructed record usable as it is, asking for version 1
// with nothing suppressed.
struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = 0;
    BOOL SuppressExternalCodecs = 0;
};
struct GdiplusStartupOutput {
    void* NotificationHook;
    void* NotificationUnhook;
};

// --- enumerations ------------------------------------------------------------------------------------------

enum GpFillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

// GdipCreateFont takes the unit as a plain INT, so it checks the range from UnitWorld to
// UnitMillimeter before casting. That check relies on these values staying contiguous and on these
// two being the ends. FontEmSizeInWorld later turns a size in the unit into world units.
enum GpUnit : int32_t {
    UnitWorld = 0,
    // Lies inside the numeric range but is refused by GdipCreateFont with InvalidParameter.
    UnitDisplay = 1,
    UnitPixel = 2,
    // One 72nd of an inch: a 12 point font at 96 dpi becomes 12 * 96 / 72 = 16 world units.
    UnitPoint = 3,
    UnitInch = 4,
    // One 300th of an inch: 50 of them at 96 dpi make 50 * 96 / 300 = 16 world units.
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// Anchor caps share bit 0x10, which LineCapAnchorMask isolates: a diamond anchor gives 0x13 & 0xf0
// = 0x10, a plain triangle gives 3 & 0xf0 = 0. LineCapCustom also passes a non-zero test, giving
// 0xf0, so code that wants the built-in anchors must compare with 0x10.
enum GpLineCap : int32_t {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xff,
    LineCapAnchorMask = 0xf0,
};

enum GpLineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum GpDashStyle : int32_t {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

// Value 1 is absent because dashes have no square cap; 0, 2 and 3 match the flat, round and
// triangle values of GpLineCap.
enum GpDashCap : int32_t { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };

// The four tiling values work as two bits: 1 mirrors alternate tiles horizontally, 2 vertically,
// and 3 is both. WrapModeClamp does not fit that scheme and must be tested by equality before the
// bits are looked at.
enum GpWrapMode : int32_t {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum CombineMode : int32_t {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

// SourceOver blends with what is there, while SourceCopy replaces it, alpha included. Painting
// half-transparent colour over an opaque pixel leaves it opaque with the first and half
// transparent with the second.
enum CompositingMode : int32_t { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality : int32_t {
    CompositingQualityInvalid = -1,
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};

enum TextRenderingHint : int32_t {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum InterpolationMode : int32_t {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum SmoothingMode : int32_t {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x8 = 5,
};

enum PixelOffsetMode : int32_t {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

// Near and Far follow the reading direction rather than naming left and right: with
// StringFormatFlagsDirectionRightToLeft, Near is the right side of the layout rectangle.
enum StringAlignment : int32_t { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum StringTrimming : int32_t {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

// Independent bits to be joined with OR. Joining two enumerators yields an integer, 0x1000 |
// 0x4000 = 0x5000 for NoWrap with NoClip, which is why the format entries take INT; turning it
// back into this enum needs a cast.
enum StringFormatFlags : int32_t {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

// Bold and Italic are bits, and BoldItalic is simply 1 | 2. Style availability looks at those two
// bits alone, so Underline with Strikeout (12) gets the same answer as Regular.
enum FontStyle : int32_t {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

// Prepend makes the new operation act on coordinates before the existing ones, Append after them.
// If a matrix moves x by 10, adding a scale of 2 sends x = 1 to 2 and then 12 when prepended, but
// to 11 and then 22 when appended.
enum GpMatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum ColorAdjustType : int32_t {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
    // Equals the number of categories above it, so it can size a table indexed by them.
    // ColorAdjustTypeAny lies past it and must not be used as an index into such a table.
    ColorAdjustTypeCount = 5,
    ColorAdjustTypeAny = 6,
};

enum ColorMatrixFlags : int32_t {
    ColorMatrixFlagsDefault = 0,
    ColorMatrixFlagsSkipGrays = 1,
    ColorMatrixFlagsAltGray = 2,
};

// Eight distinct results carry sixteen names. The low two bits count clockwise quarter turns and
// bit 4 adds a horizontal flip after the turn: Rotate180FlipX is 2 + 4 = 6. A switch must list
// each value once, since two names of one value are duplicate case labels.
enum RotateFlipType : int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    // A half turn reverses both axes and the horizontal flip then undoes one of them, which leaves
    // a vertical flip.
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    // Flipping both axes is the same as a half turn, so the FlipXY names add two quarter turns
    // modulo four: Rotate90FlipXY becomes 1 + 2 = 3, and Rotate180FlipXY comes back to 0.
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone,
};

// Bits, passed to GdipBitmapLockBits as a UINT: reading and writing together is 3. UserInputBuf
// means the caller has already filled Scan0 and Stride with a buffer of its own.
enum ImageLockMode : int32_t {
    ImageLockModeRead = 0x0001,
    ImageLockModeWrite = 0x0002,
    ImageLockModeUserInputBuf = 0x0004,
};

// AsBrush drops the concrete handle type, so this value, read with GdipGetBrushType, tells which
// kind of brush a GpBrush is before it is cast back.
enum BrushType : int32_t {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

// Path point types: the low three bits are the kind, the high bits flags.
enum PathPointType : BYTE {
    // Zero has no bit to test, so a start point is recognised by (type &
    // PathPointTypePathTypeMask) == 0.
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    // Beziers come in groups of three points, two controls and an end; the curve's first point is
    // the end of the segment before it. A reader must therefore advance by three.
    PathPointTypeBezier = 3,
    // Strip the flags before comparing kinds: the last point of a closed curve is 0x83, and 0x83 &
    // 0x07 = 3 is a Bezier, while 0x83 == 3 is false.
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    // Sits on the last point of a figure and adds no point of its own, so a closed triangle has
    // three entries: 0x00, 0x01, 0x81.
    PathPointTypeCloseSubpath = 0x80,
    PathPointTypeBezier3 = 3,
};

// A format value packs an index in its low byte, bits per pixel in the next byte and these flags
// above. PixelFormat32bppARGB, 0x0026200A, reads as index 10, 0x20 = 32 bits, and Canonical |
// Alpha | GDI = 0x00260000.
inline constexpr PixelFormat PixelFormatIndexed = 0x00010000;
inline constexpr PixelFormat PixelFormatGDI = 0x00020000;
inline constexpr PixelFormat PixelFormatAlpha = 0x00040000;
inline constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
inline constexpr PixelFormat PixelFormatExtended = 0x00100000;
inline constexpr PixelFormat PixelFormatCanonical = 0x00200000;
// Undefined and DontCare are both zero and cannot be told apart. GetPixelFormatSize gives 0 for
// them, so do not divide by that result unchecked.
inline constexpr PixelFormat PixelFormatUndefined = 0;
inline constexpr PixelFormat PixelFormatDontCare = 0;
// Several pixels share one byte here, so the bytes of a row must be rounded up from bits: 10
// pixels at 1 bit need (10 * 1 + 7) / 8 = 2 bytes. Dividing the pixel size by 8 first would give
// 0.
inline constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
inline constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
inline constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
inline constexpr PixelFormat PixelFormat16bppGrayScale = 0x00101004;
inline constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
inline constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021006;
inline constexpr PixelFormat PixelFormat16bppARGB1555 = 0x00061007;
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
// Takes 32 bits like the ARGB formats but lacks the Alpha flag, so the fourth byte of a pixel must
// not be read as opacity.
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// PAlpha marks colours already multiplied by alpha: half-transparent pure red is (A 128, R 128)
// here and (A 128, R 255) in PixelFormat32bppARGB. Cairo's ARGB32 surfaces are premultiplied too,
// so straight pixels need converting on the way in and out.
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
inline constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
inline constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
inline constexpr PixelFormat PixelFormat64bppPARGB = 0x001A400E;

// Bits per pixel of a pixel format (bits 8..15 of its value).
inline constexpr UINT GetPixelFormatSize(PixelFormat format) { return (static_cast<UINT>(format) >> 8) & 0xff; }

// --- opaque handles ----------------------------------------------------------------------------------------
// GpSolidFill, GpTexture, GpLineGradient and GpPathGradient are brushes, GpBitmap is an image: each lives at
// the address of its base, so AsBrush / AsImage convert without knowing the layout.

struct GpGraphics;
// These names are declared but not defined in this header, so the compiler rejects sizeof, member
// access and implicit conversion between them. Each kind of handle has to go back to the delete
// entry for its kind.
struct GpPen;
struct GpBrush;
struct GpSolidFill;
struct GpTexture;
struct GpLineGradient;
struct GpPathGradient;
struct GpMatrix;
struct GpRegion;
struct GpPath;
struct GpStringFormat;
struct GpFontFamily;
struct GpFont;
struct GpFontCollection;
struct GpImageAttributes;
struct GpImage;
struct GpBitmap;

// The casts have to be reinterpret_cast because the inheritance is not visible here, so no address
// adjustment can happen. A brush type whose base did not sit at offset 0 would yield a wrong
// pointer without any compile error. A null handle stays null.
inline GpBrush* AsBrush(GpSolidFill* brush) { return reinterpret_cast<GpBrush*>(brush); }
inline GpBrush* AsBrush(GpTexture* brush) { return reinterpret_cast<GpBrush*>(brush); }
inline GpBrush* AsBrush(GpLineGradient* brush) { return reinterpret_cast<GpBrush*>(brush); }
inline GpBrush* AsBrush(GpPathGradient* brush) { return reinterpret_cast<GpBrush*>(brush); }
// Lets bitmaps use the image entries, including GdipDisposeImage, as no separate delete entry for
// bitmaps is declared.
inline GpImage* AsImage(GpBitmap* bitmap) { return reinterpret_cast<GpImage*>(bitmap); }

// A device context: here a Cairo context (cairo_t*). A graphics made with GdipCreateFromHDC draws on the
// context's target surface, in device pixels from its origin, with a clip and transform of its own: the
// context's current matrix and clip do not apply.
struct HDC__;
using HDC = HDC__*;

// Wraps a cairo_t* (passed as void* so that this header stays free of Cairo) as a device context; the HDC
// holds its own reference to the context. Returns nullptr for a null context.
HDC GdipCreateHdcForCairo(void* cairoContext);
// Drops the HDC and its reference to the context; graphics made on it must be deleted first.
void GdipReleaseHdcForCairo(HDC hdc);

// The byte stream the codec entries read and write (the COM IStream's part they use). Results are COM
// statuses: 0 (S_OK) on success, S_FALSE (1) for a short read, negative on failure.
class IStream {
public:
    // Virtual so that an implementation can be destroyed through an IStream pointer.
    virtual ~IStream() = default;
    // A short read is reported as 1, which is not negative, so a plain failure test lets it
    // through. Callers that need the full count must also compare bytesRead with count.
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    virtual HRESULT Seek(int64_t offset, int origin, uint64_t* newPosition) = 0;
    virtual HRESULT Size(uint64_t* size) = 0;
};

// --- memory and start-up -----------------------------------------------------------------------------------

void* GdipAlloc(size_t size);
void GdipFree(void* ptr);
// The token written here is what GdiplusShutdown takes, so the caller must keep it for as long as
// the layer is in use.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// --- graphics ----------------------------------------------------------------------------------------------

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// The new graphics draws into the image's own pixels, so delete the graphics before disposing of
// the image.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
GpStatus GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode);
GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode);
GpStatus GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
GpStatus GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order);
// With Prepend the scale acts on coordinates before an earlier translation: after moving by 100, a
// scale of 2 puts x = 5 at 110. With Append it also scales the move, giving (5 + 100) * 2 = 210.
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
GpStatus GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color);
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4);
// The pen is centred on the outline, so half its width falls outside the rectangle: x 10, width 20
// and a pen of 4 paint from 8 to 32. The matching fill covers 10 to 30.
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
// No fill mode is passed because the path carries its own, set by GdipCreatePath or
// GdipSetPathFillMode. It decides whether overlapping figures leave holes.
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
// The current clip is the left operand of combineMode: Intersect narrows it, while Replace
// discards it.
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode combineMode);
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode combineMode);
GpStatus GdipResetClip(GpGraphics* graphics);
GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region);
// The value written to state identifies this saved state and must be handed to
// GdipRestoreGraphics. Restoring an outer state also drops the ones saved after it.
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);
GpStatus GdipFlush(GpGraphics* graphics, int intention);

// Images on a graphics (the image helper's entries).
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                               REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                               const GpImageAttributes* imageAttributes, void* callback, void* callbackData);

// Text on a graphics (the text helper's entries).
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush);
// The caller creates the regions beforehand, one for each range set on the format, and each is
// filled with the area of its range. Take regionCount from
// GdipGetStringFormatMeasurableCharacterRangeCount so that the two agree.
GpStatus GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                    const GpRectF* layoutRect, const GpStringFormat* stringFormat, INT regionCount,
                                    GpRegion** regions);

// --- pens --------------------------------------------------------------------------------------------------

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipClonePen(GpPen* pen, GpPen** clonePen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap);
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin);
GpStatus GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin);
// The limit is a ratio of miter length to pen width, which is 1 / sin(angle / 2) for a corner. A
// limit of 2 therefore keeps sharp corners down to 60 degrees, since 1 / sin(30) = 2.
GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit);
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashStyle);
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashStyle);
GpStatus GdipSetPenDashOffset(GpPen* pen, REAL offset);
GpStatus GdipGetPenDashOffset(GpPen* pen, REAL* offset);
// Lengths alternate dash and gap and are multiples of the pen width: {3, 1} on a pen of width 2
// draws 6 units and skips 2. Changing the width rescales the pattern.
GpStatus GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count);
GpStatus GdipGetPenDashCount(GpPen* pen, INT* count);
// Ask GdipGetPenDashCount first and size the array from it; count tells the entry how many values
// the buffer is meant to receive.
GpStatus GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count);

// --- brushes -----------------------------------------------------------------------------------------------

GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush);
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipGetBrushType(GpBrush* brush, BrushType* type);
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrapMode, GpTexture** texture);
GpStatus GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y, REAL width,
                             REAL height, GpTexture** texture);
GpStatus GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix);
GpStatus GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapMode);
GpStatus GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapMode);
GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                             GpWrapMode wrapMode, GpLineGradient** lineGradient);
// Colours and positions are parallel arrays of count entries. Positions run upward from 0 at the
// first point to 1 at the second, so {0, 0.25, 1} reaches the middle colour after a quarter of the
// way.
GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count);
GpStatus GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix);
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapMode);
GpStatus GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrapMode);
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient);
// Positions are measured from the boundary inward: 0 is the path's edge and 1 the centre point.
// Stops written from the centre outward must be reversed, with 0.25 becoming 0.75.
GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions, INT count);
GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
GpStatus GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color);
// The count goes by address, unlike in the preset blend entries, so the caller needs a variable
// holding the number of colours.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count);
GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point);
GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
GpStatus GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
GpStatus GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrapMode);
GpStatus GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrapMode);

// --- matrices ----------------------------------------------------------------------------------------------

GpStatus GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = x * m11 + y * m21 + dx and y' = x * m12 + y * m22 + dy. The
// elements 0, 1, -1, 0, 0, 0 send (1, 0) to (0, 1), a quarter turn. Swapping m12 and m21 would
// turn the other way.
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// The order is that of GdipCreateMatrix2: m11, m12, m21, m22, dx, dy.
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut); // six values
GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order);
GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order);
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order);
// The angle is in degrees, and with y pointing down a positive one turns clockwise on screen.
GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
GpStatus GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order);
// A matrix that flattens the plane, such as one scaling x by 0, has no inverse, so the status must
// be checked before the matrix is used as one.
GpStatus GdipInvertMatrix(GpMatrix* matrix);
// Results overwrite pts, so keep a copy when the original points are still needed.
GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count);
GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);

// --- regions -----------------------------------------------------------------------------------------------

GpStatus GdipCreateRegion(GpRegion** region); // the infinite region
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region);
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion);
GpStatus GdipDeleteRegion(GpRegion* region);
GpStatus GdipSetInfinite(GpRegion* region);
// The right start for building an area by unions: GdipCreateRegion gives the infinite region, and
// adding a rectangle to that changes nothing.
GpStatus GdipSetEmpty(GpRegion* region);
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode combineMode);
GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode combineMode);
GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode combineMode);
// A graphics is passed because a region's extent on a drawing surface depends on that surface's
// transform and resolution.
GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// --- paths -------------------------------------------------------------------------------------------------

GpStatus GdipCreatePath(GpFillMode brushMode, GpPath** path);
GpStatus GdipClonePath(GpPath* path, GpPath** clonePath);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipResetPath(GpPath* path);
GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode);
GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode fillmode);
// Begins a new figure without closing the one before. Without this call, a line added next would
// be joined to the last point of the open figure.
GpStatus GdipStartPathFigure(GpPath* path);
// Joins the current figure's end to its start, so a pen draws a join there; drawing a line back to
// the start by hand leaves two caps instead.
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect);
// Takes a family, style and em size rather than a GpFont, so no unit comes with the size. A point
// size must be converted first, as FontEmSizeInWorld does for fonts: 12 points at 96 dpi are
// passed as 16.
GpStatus GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                           REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format);
GpStatus GdipGetPointCount(GpPath* path, INT* count);
GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
GpStatus GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
GpStatus GdipGetPathData(GpPath* path, GpPathData* pathData);
// The matrix and pen let the box cover the transformed outline and its stroke, which can reach
// beyond the path's own points.
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix);
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// --- string formats (text helper) --------------------------------------------------------------------------

GpStatus GdipCreateStringFormat(INT formatAttributes, uint16_t language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus GdipGetStringFormatFlags(GpStringFormat* format, INT* flags);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                      const CharacterRange* ranges);
GpStatus GdipGetStringFormatMeasurableCharacterRangeCount(GpStringFormat* format, INT* count);

// --- fonts (text helper) -----------------------------------------------------------------------------------

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                      GpFontFamily** fontFamily);
// Makes a separate object holding the same name and collection, which needs its own
// GdipDeleteFontFamily. Cloning the shared sans-serif family gives an ordinary family that
// deletion does free.
GpStatus GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily);
// Compares the handle with the shared sans-serif family and leaves that one alive while still
// returning Ok, so callers can delete families without knowing where they came from. Null gives
// InvalidParameter.
GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily);
// Each face sets bits for the bold and italic wishes it can serve, at 1 << (2 if bold, plus 1 if
// italic). A family with a single upright bold face gets 4 + 8 = 12: bold and bold italic pass,
// while regular (bit 1) and italic (bit 2) fail.
GpStatus GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* isStyleAvailable);
// Returns the same handle on each call. When fontconfig yields no sans-serif family the handle is
// null and the status FontFamilyNotFound; that outcome is kept for the life of the process.
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
// Checks run in order: pointers and size, unit, then style. The size test is written so that NaN
// fails along with zero and negatives. On an error the output pointer is left untouched, so
// callers should initialise it.
GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipNewPrivateFontCollection(GpFontCollection** fontCollection);
// Takes the address of the handle, unlike the other delete entries.
GpStatus GdipDeletePrivateFontCollection(GpFontCollection** fontCollection);
// Families of a private collection that has its own fontconfig configuration have their faces
// listed again on each style query, so a face added later counts for a family already made.
GpStatus GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length);

// --- image attributes (image helper) -----------------------------------------------------------------------

GpStatus GdipCreateImageAttributes(GpImageAttributes** imageattr);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* imageattr);
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                           const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                           ColorMatrixFlags flags);

// --- images and bitmaps (image helper) ---------------------------------------------------------------------

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image);
// The encoder is chosen by clsidEncoder, the Clsid of an ImageCodecInfo from GdipGetImageEncoders,
// not by the file name's extension.
GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams);
GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                               const EncoderParameters* encoderParams);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
// The thumbnail is an image of its own and has to be released with GdipDisposeImage, separately
// from its source.
GpStatus GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                               void* callback, void* callbackData);
// Changes the image in place. Odd quarter turns swap the dimensions, 40 by 20 becoming 20 by 40,
// so width, height and stride read earlier no longer hold.
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType rfType);
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap);
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                            BitmapData* lockedBitmapData);
// Give back the same record that GdipBitmapLockBits filled. When the lock used another pixel
// format, this is the point at which written pixels are converted back, so edits should not be
// relied on before it.
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData);
GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// First half of a two-step query: allocate size bytes, not numEncoders records, then pass both
// numbers on to GdipGetImageEncoders.
GpStatus GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
GpStatus GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

// --- binding -----------------------------------------------------------------------------------------------

// The entry of the given exported name (e.g. "GdipCreatePath") as an untyped function address, to be cast to
// the entry's own type; nullptr for a name this layer does not provide.
void* GdipEntry(const char* name);

} // namespace zf
