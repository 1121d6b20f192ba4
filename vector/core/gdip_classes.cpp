/*
 * Turns each wrapper method into one or more guarded calls of flat GDI+ entries. Constructors
 * store a native handle and the raw creation status; methods pass the handle, and the handles of
 * wrappers given as arguments, through Call and then SetStatus, and destructors go through the
 * same entry and handle checks. Brushes and images keep one base-typed handle for their kinds,
 * cast back where an entry wants the exact type. The entries are shared global pointers, so they
 * have to be bound before the first wrapper is made and stay bound until the last is freed.
 */
#include "vector/core/gdip_classes.h"

#include "vector/core/gdip_binding.h"

namespace zf {

namespace {

// A call through a bound entry; an unbound one is not called and answers GdiplusNotInitialized.
template <class F, class... A> GpStatus Call(F entry, A... args) {
    // The entry is tested on each call, so a failed binding costs one status and not a crash. A
    // result comes back through a pointer argument, which stays untouched when the entry is
    // unbound; that is why the getters preset their outputs.
    return entry ? entry(args...) : GdiplusNotInitialized;
}

// Deletions keep no status.
template <class F, class H> void Delete(F entry, H native) {
    // A null handle means that creation failed or never ran, so there is nothing to delete. With
    // the entry unbound the handle is dropped without a call, which is why wrappers must go before
    // the binding does.
    if (entry && native) entry(native);
}

// Lets optional wrappers be nil. A wrapper whose creation failed gives null as well, so the entry
// can't tell it from an argument left out.
template <class W> auto NativeOf(W* wrapper) -> decltype(wrapper->Native()) {
    return wrapper ? wrapper->Native() : nullptr;
}

// Shared by every caller of GenericSansSerif, which hands out this very pointer: callers must not
// free it.
TGPFontFamily* GGenericSansSerif = nullptr;

} // namespace

// One line for each class that carries ZF_CLASS in the header, bases before the classes derived
// from them.
ZF_IMPLEMENT_CLASS(TGdiplusBase)
ZF_IMPLEMENT_CLASS(TGPMatrix)
ZF_IMPLEMENT_CLASS(TPathData)
ZF_IMPLEMENT_CLASS(TGPGraphicsPath)
ZF_IMPLEMENT_CLASS(TGPRegion)
ZF_IMPLEMENT_CLASS(TGPBrush)
ZF_IMPLEMENT_CLASS(TGPSolidBrush)
ZF_IMPLEMENT_CLASS(TGPImageAttributes)
ZF_IMPLEMENT_CLASS(TGPTextureBrush)
ZF_IMPLEMENT_CLASS(TGPLinearGradientBrush)
ZF_IMPLEMENT_CLASS(TGPPathGradientBrush)
ZF_IMPLEMENT_CLASS(TGPPen)
ZF_IMPLEMENT_CLASS(TGPStringFormat)
ZF_IMPLEMENT_CLASS(TGPFontCollection)
ZF_IMPLEMENT_CLASS(TGPPrivateFontCollection)
ZF_IMPLEMENT_CLASS(TGPFontFamily)
ZF_IMPLEMENT_CLASS(TGPFont)
ZF_IMPLEMENT_CLASS(TGPImage)
ZF_IMPLEMENT_CLASS(TGPBitmap)
ZF_IMPLEMENT_CLASS(TGPGraphics)

GpStatus TGdiplusBase::SetStatus(GpStatus status) {
    // Ok never clears an earlier failure. If one call answers InvalidParameter and the next Ok,
    // the second returns Ok while FLastResult still holds InvalidParameter. To judge a single
    // call, use its return value.
    if (status != Ok) FLastResult = status;
    return status;
}

// --- matrices -------------------------------------------------------------------------------------------

TGPMatrix::TGPMatrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    // A point maps to (m11*x + m21*y + dx, m12*x + m22*y + dy): with 2, 0, 0, 2, 10, 0 the point
    // (3, 4) becomes (16, 8). If creation fails, FNative keeps its null and later calls pass that
    // on.
    FLastResult = Call(gdip::GdipCreateMatrix2, m11, m12, m21, m22, dx, dy, &FNative);
}

TGPMatrix::~TGPMatrix() {
    Delete(gdip::GdipDeleteMatrix, FNative);
}

// With the default prepend order the shear acts on points before what the matrix already holds;
// with append it acts after.
GpStatus TGPMatrix::Shear(REAL shearX, REAL shearY, GpMatrixOrder order) {
    return SetStatus(Call(gdip::GdipShearMatrix, FNative, shearX, shearY, order));
}

// --- paths ----------------------------------------------------------------------------------------------

TGPGraphicsPath::TGPGraphicsPath(GpFillMode fillMode) {
    FLastResult = Call(gdip::GdipCreatePath, fillMode, &FNative);
}

TGPGraphicsPath::~TGPGraphicsPath() {
    Delete(gdip::GdipDeletePath, FNative);
}

// Leaves the current figure open, so the next segment is not joined to it.
GpStatus TGPGraphicsPath::StartFigure() {
    return SetStatus(Call(gdip::GdipStartPathFigure, FNative));
}

// Joins the last point to the figure's first one with a line; the next segment then begins a new
// figure.
GpStatus TGPGraphicsPath::CloseFigure() {
    return SetStatus(Call(gdip::GdipClosePathFigure, FNative));
}

// In an open figure GDI+ first joins the previous end point to (x1, y1), so lines added in turn
// form one outline.
GpStatus TGPGraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(Call(gdip::GdipAddPathLine, FNative, x1, y1, x2, y2));
}

// Points 1 and 4 are the ends of the curve, 2 and 3 its control points.
GpStatus TGPGraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return SetStatus(Call(gdip::GdipAddPathBezier, FNative, x1, y1, x2, y2, x3, y3, x4, y4));
}

GpStatus TGPGraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(Call(gdip::GdipAddPathEllipse, FNative, x, y, width, height));
}

// Adds the outlines of the glyphs and not text, so the path can be filled or stroked later. A
// length of -1 means the string ends at its null character.
GpStatus TGPGraphicsPath::AddString(const WCHAR* string, INT length, const TGPFontFamily* family, INT style,
                                    REAL emSize, const GpRectF& layoutRect, const TGPStringFormat* format) {
    return SetStatus(Call(gdip::GdipAddPathString, FNative, string, length,
                          static_cast<const GpFontFamily*>(NativeOf(family)), style, emSize, &layoutRect,
                          static_cast<const GpStringFormat*>(NativeOf(format))));
}

GpStatus TGPGraphicsPath::GetPointCount(INT& count) {
    count = 0;
    return SetStatus(Call(gdip::GdipGetPointCount, FNative, &count));
}

// Asks for the count first, because the caller has to supply arrays of the right size. A path of
// two joined lines (0,0)-(10,0)-(10,10) gives Count 3, with three points and three type bytes.
// data must not be nil.
GpStatus TGPGraphicsPath::GetPathData(TPathData* data) {
    INT count = 0;
    GpStatus status = GetPointCount(count);
    // Emptied before the status is looked at, so a failing count leaves no points of an earlier
    // path behind.
    data->Points.clear();
    data->Types.clear();
    data->Count = 0;
    if (status != Ok) return status;
    if (count > 0) {
        data->Points.resize(count);
        data->Types.resize(count);
    }
    // native only borrows the vectors' memory, so they must not be resized between here and the
    // call.
    GpPathData native{count, data->Points.data(), data->Types.data()};
    status = SetStatus(Call(gdip::GdipGetPathData, FNative, &native));
    // If this second call fails, the vectors keep their new size but Count is 0. Readers should go
    // by Count and not by Points.size().
    data->Count = status == Ok ? native.Count : 0;
    return status;
}

GpStatus TGPGraphicsPath::IsVisible(REAL x, REAL y, BOOL& result, const TGPGraphics* graphics) {
    // A failing call therefore reads as not visible; only the returned status tells it from a
    // point outside the path.
    result = 0;
    return SetStatus(Call(gdip::GdipIsVisiblePathPoint, FNative, x, y, NativeOf(graphics), &result));
}

// --- regions --------------------------------------------------------------------------------------------

TGPRegion::TGPRegion() {
    FLastResult = Call(gdip::GdipCreateRegion, &FNative);
}

TGPRegion::TGPRegion(TGPGraphicsPath* path) {
    FLastResult = Call(gdip::GdipCreateRegionPath, NativeOf(path), &FNative);
}

TGPRegion::~TGPRegion() {
    Delete(gdip::GdipDeleteRegion, FNative);
}

// Needed before collecting rectangles with Union: a new region is infinite, and the union of that
// with anything is still infinite.
GpStatus TGPRegion::MakeEmpty() {
    return SetStatus(Call(gdip::GdipSetEmpty, FNative));
}

GpStatus TGPRegion::Union(const GpRectF& rect) {
    return SetStatus(Call(gdip::GdipCombineRegionRect, FNative, &rect, CombineModeUnion));
}

// The graphics supplies the transform and resolution by which GDI+ works out the bounds. On
// failure rect normally stays all zero.
GpStatus TGPRegion::GetBounds(GpRectF& rect, const TGPGraphics* graphics) {
    rect = {};
    return SetStatus(Call(gdip::GdipGetRegionBounds, FNative, NativeOf(graphics), &rect));
}

// --- brushes --------------------------------------------------------------------------------------------

TGPBrush::TGPBrush(GpBrush* native, GpStatus status) {
    SetNative(native, status);
}

// Serves the derived brushes too, since GdipDeleteBrush takes any kind of brush; they need no
// destructor of their own.
TGPBrush::~TGPBrush() {
    Delete(gdip::GdipDeleteBrush, FNative);
}

// Stores the status directly, Ok included, as constructors do. A handle already held is not
// deleted, so call this once per object.
void TGPBrush::SetNative(GpBrush* native, GpStatus status) {
    FNative = native;
    FLastResult = status;
}

// The copy is a plain TGPBrush whatever the source's class, so it must not be cast to a texture or
// gradient brush. A wrapper comes back on failure too, with a null handle, and the status is then
// kept in both objects.
TGPBrush* TGPBrush::Clone() {
    GpBrush* clone = nullptr;
    const GpStatus status = SetStatus(Call(gdip::GdipCloneBrush, FNative, &clone));
    return new TGPBrush(clone, status);
}

TGPSolidBrush::TGPSolidBrush(ARGB color) {
    // The entry writes a GpSolidFill pointer, so it goes into a typed local first and reaches the
    // base's handle through AsBrush. The other brush constructors work alike.
    GpSolidFill* brush = nullptr;
    const GpStatus status = Call(gdip::GdipCreateSolidFill, color, &brush);
    SetNative(AsBrush(brush), status);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, GpWrapMode wrapMode) {
    GpTexture* brush = nullptr;
    const GpStatus status = Call(gdip::GdipCreateTexture, NativeOf(image), wrapMode, &brush);
    SetNative(AsBrush(brush), status);
}

// No wrap mode is passed here; SetWrapMode can set one afterwards.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const GpRectF& dstRect, TGPImageAttributes* attributes) {
    GpTexture* brush = nullptr;
    const GpStatus status = Call(gdip::GdipCreateTextureIA, NativeOf(image),
                                 static_cast<const GpImageAttributes*>(NativeOf(attributes)), dstRect.X,
                                 dstRect.Y, dstRect.Width, dstRect.Height, &brush);
    SetNative(AsBrush(brush), status);
}

// Scales the pattern, not the shapes filled with it.
GpStatus TGPTextureBrush::ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order) {
    return SetStatus(Call(gdip::GdipScaleTextureTransform, Texture(), sx, sy, order));
}

GpStatus TGPTextureBrush::SetWrapMode(GpWrapMode wrapMode) {
    return SetStatus(Call(gdip::GdipSetTextureWrapMode, Texture(), wrapMode));
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const GpPointF& point1, const GpPointF& point2, ARGB color1,
                                               ARGB color2) {
    GpLineGradient* brush = nullptr;
    const GpStatus status =
        Call(gdip::GdipCreateLineBrush, &point1, &point2, color1, color2, WrapModeTile, &brush);
    SetNative(AsBrush(brush), status);
}

// Both arrays must hold count entries. Positions run from 0 at point1 to 1 at point2: three
// colours at 0, 0.5 and 1 put the second halfway.
GpStatus TGPLinearGradientBrush::SetInterpolationColors(const ARGB* colors, const REAL* positions,
                                                        INT count) {
    if (count <= 0) return SetStatus(InvalidParameter);
    return SetStatus(Call(gdip::GdipSetLinePresetBlend, Gradient(), colors, positions, count));
}

GpStatus TGPLinearGradientBrush::ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order) {
    return SetStatus(Call(gdip::GdipScaleLineTransform, Gradient(), sx, sy, order));
}

// GDI+ refuses WrapModeClamp for a linear gradient and answers InvalidParameter.
GpStatus TGPLinearGradientBrush::SetWrapMode(GpWrapMode wrapMode) {
    return SetStatus(Call(gdip::GdipSetLineWrapMode, Gradient(), wrapMode));
}

TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) {
    GpPathGradient* brush = nullptr;
    const GpStatus status =
        Call(gdip::GdipCreatePathGradientFromPath, static_cast<const GpPath*>(NativeOf(path)), &brush);
    SetNative(AsBrush(brush), status);
}

// With two colours at positions 0 and 1, the first lies on the outline and the second at the
// centre, so a list written from the centre outwards has to be reversed.
GpStatus TGPPathGradientBrush::SetInterpolationColors(const ARGB* colors, const REAL* positions, INT count) {
    if (count <= 0) return SetStatus(InvalidParameter);
    return SetStatus(Call(gdip::GdipSetPathGradientPresetBlend, Gradient(), colors, positions, count));
}

// Replaces the brush's transform and does not combine with it.
GpStatus TGPPathGradientBrush::SetTransform(TGPMatrix* matrix) {
    return SetStatus(Call(gdip::GdipSetPathGradientTransform, Gradient(), NativeOf(matrix)));
}

GpStatus TGPPathGradientBrush::SetWrapMode(GpWrapMode wrapMode) {
    return SetStatus(Call(gdip::GdipSetPathGradientWrapMode, Gradient(), wrapMode));
}

// --- pens -----------------------------------------------------------------------------------------------

TGPPen::TGPPen(ARGB color, REAL width, GpUnit unit) {
    FLastResult = Call(gdip::GdipCreatePen1, color, width, unit, &FNative);
}

// GDI+ gives the pen its own copy of the brush, so later changes to the brush don't reach the pen.
TGPPen::TGPPen(TGPBrush* brush, REAL width, GpUnit unit) {
    FLastResult = Call(gdip::GdipCreatePen2, NativeOf(brush), width, unit, &FNative);
}

TGPPen::~TGPPen() {
    Delete(gdip::GdipDeletePen, FNative);
}

GpStatus TGPPen::SetWidth(REAL width) {
    return SetStatus(Call(gdip::GdipSetPenWidth, FNative, width));
}

// The three caps are set together; to change one, the caller has to pass the other two again.
GpStatus TGPPen::SetLineCap(GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
    return SetStatus(Call(gdip::GdipSetPenLineCap197819, FNative, startCap, endCap, dashCap));
}

GpStatus TGPPen::SetLineJoin(GpLineJoin lineJoin) {
    return SetStatus(Call(gdip::GdipSetPenLineJoin, FNative, lineJoin));
}

GpStatus TGPPen::SetDashStyle(GpDashStyle dashStyle) {
    return SetStatus(Call(gdip::GdipSetPenDashStyle, FNative, dashStyle));
}

GpStatus TGPPen::SetDashOffset(REAL offset) {
    return SetStatus(Call(gdip::GdipSetPenDashOffset, FNative, offset));
}

// With a pen of width 2, the pattern 3, 1 draws dashes 6 long with gaps of 2. Changing the width
// rescales the dashes.
GpStatus TGPPen::SetDashPattern(const REAL* dashes, INT count) {
    return SetStatus(Call(gdip::GdipSetPenDashArray, FNative, dashes, count));
}

// --- image attributes -----------------------------------------------------------------------------------

TGPImageAttributes::TGPImageAttributes() {
    FLastResult = Call(gdip::GdipCreateImageAttributes, &FNative);
}

TGPImageAttributes::~TGPImageAttributes() {
    Delete(gdip::GdipDisposeImageAttributes, FNative);
}

GpStatus TGPImageAttributes::SetColorMatrix(const ColorMatrix& matrix, ColorMatrixFlags flags,
                                            ColorAdjustType type) {
    return SetStatus(Call(gdip::GdipSetImageAttributesColorMatrix, FNative, type, BOOL(1), &matrix,
                          static_cast<const ColorMatrix*>(nullptr), flags));
}

// --- text -----------------------------------------------------------------------------------------------

TGPStringFormat::TGPStringFormat(INT formatFlags, uint16_t language) {
    FLastResult = Call(gdip::GdipCreateStringFormat, formatFlags, language, &FNative);
}

TGPStringFormat::~TGPStringFormat() {
    Delete(gdip::GdipDeleteStringFormat, FNative);
}

// Replaces the whole set of flags. To add one, read them with GetFormatFlags first: 0x1000
// combined with 0x4000 is written back as 0x5000.
GpStatus TGPStringFormat::SetFormatFlags(INT flags) {
    return SetStatus(Call(gdip::GdipSetStringFormatFlags, FNative, flags));
}

GpStatus TGPStringFormat::GetFormatFlags(INT& flags) {
    flags = 0;
    return SetStatus(Call(gdip::GdipGetStringFormatFlags, FNative, &flags));
}

GpStatus TGPStringFormat::SetAlignment(StringAlignment align) {
    return SetStatus(Call(gdip::GdipSetStringFormatAlign, FNative, align));
}

// Places the lines across the reading direction, SetAlignment along it: for ordinary horizontal
// text, vertical and horizontal.
GpStatus TGPStringFormat::SetLineAlignment(StringAlignment align) {
    return SetStatus(Call(gdip::GdipSetStringFormatLineAlign, FNative, align));
}

GpStatus TGPStringFormat::SetTrimming(StringTrimming trimming) {
    return SetStatus(Call(gdip::GdipSetStringFormatTrimming, FNative, trimming));
}

// Must come before TGPGraphics::MeasureCharacterRanges, which measures the ranges kept here. A
// range is a first index and a length: 3 and 4 cover characters 3 to 6.
GpStatus TGPStringFormat::SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges) {
    return SetStatus(Call(gdip::GdipSetStringFormatMeasurableCharacterRanges, FNative, rangeCount, ranges));
}

GpStatus TGPStringFormat::GetMeasurableCharacterRangeCount(INT& count) {
    count = 0;
    return SetStatus(Call(gdip::GdipGetStringFormatMeasurableCharacterRangeCount, FNative, &count));
}

TGPPrivateFontCollection::TGPPrivateFontCollection() {
    FLastResult = Call(gdip::GdipNewPrivateFontCollection, &FNative);
}

TGPPrivateFontCollection::~TGPPrivateFontCollection() {
    // This entry wants the address of the handle, so Delete doesn't fit; the same two checks are
    // written out.
    if (gdip::GdipDeletePrivateFontCollection && FNative) gdip::GdipDeletePrivateFontCollection(&FNative);
}

GpStatus TGPPrivateFontCollection::AddMemoryFont(const void* memory, INT length) {
    return SetStatus(Call(gdip::GdipPrivateAddMemoryFont, FNative, memory, length));
}

// Fonts have to be added to a private collection before a family is looked up in it. A collection
// without a handle passes null, which means the installed fonts.
TGPFontFamily::TGPFontFamily(const WCHAR* name, TGPFontCollection* collection) {
    FLastResult = Call(gdip::GdipCreateFontFamilyFromName, name, NativeOf(collection), &FNative);
}

TGPFontFamily::TGPFontFamily(GpFontFamily* native, GpStatus status) : FNative(native) {
    FLastResult = status;
}

TGPFontFamily::~TGPFontFamily() {
    Delete(gdip::GdipDeleteFontFamily, FNative);
}

// False may also mean that the call failed; LastResult then holds the reason.
bool TGPFontFamily::IsStyleAvailable(INT style) {
    BOOL available = 0;
    SetStatus(Call(gdip::GdipIsStyleAvailable, static_cast<const GpFontFamily*>(FNative), style, &available));
    return available != 0;
}

TGPFontFamily* TGPFontFamily::Clone() {
    GpFontFamily* clone = nullptr;
    const GpStatus status = SetStatus(Call(gdip::GdipCloneFontFamily, FNative, &clone));
    return new TGPFontFamily(clone, status);
}

TGPFontFamily* TGPFontFamily::GenericSansSerif() {
    // Tests the wrapper and not its handle, so a failed creation is kept as well and not tried
    // again until FreeGenericSansSerif has run.
    if (!GGenericSansSerif) {
        GpFontFamily* native = nullptr;
        const GpStatus status = Call(gdip::GdipGetGenericFontFamilySansSerif, &native);
        GGenericSansSerif = new TGPFontFamily(native, status);
    }
    return GGenericSansSerif;
}

// Has to run while GdipDeleteFontFamily is still bound, or the native family is not deleted. The
// pointer is cleared, so a later GenericSansSerif makes a new family.
void TGPFontFamily::FreeGenericSansSerif() {
    FreeAndNil(GGenericSansSerif);
}

// emSize is measured in unit: 12 with UnitPoint is 12/72 inch, or 16 pixels at 96 dpi.
TGPFont::TGPFont(const TGPFontFamily* family, REAL emSize, INT style, GpUnit unit) {
    FLastResult = Call(gdip::GdipCreateFont, static_cast<const GpFontFamily*>(NativeOf(family)), emSize,
                       style, INT(unit), &FNative);
}

TGPFont::~TGPFont() {
    Delete(gdip::GdipDeleteFont, FNative);
}

// --- images ---------------------------------------------------------------------------------------------

TGPImage::TGPImage(IStream* stream, bool useIcm) {
    // An unbound ICM entry gives GdiplusNotInitialized; there is no fallback to the plain one.
    // GDI+ may read pixels later, so the stream must stay usable while the image lives.
    FLastResult =
        Call(useIcm ? gdip::GdipLoadImageFromStreamICM : gdip::GdipLoadImageFromStream, stream, &FNative);
}

TGPImage::TGPImage(GpImage* native, GpStatus status) {
    SetNative(native, status);
}

TGPImage::~TGPImage() {
    Delete(gdip::GdipDisposeImage, FNative);
}

void TGPImage::SetNative(GpImage* native, GpStatus status) {
    FNative = native;
    FLastResult = status;
}

// encoder is the Clsid of an entry from GetImageEncoders; null parameters leave the encoder at its
// defaults.
GpStatus TGPImage::Save(const WCHAR* fileName, const CLSID& encoder, const EncoderParameters* parameters) {
    return SetStatus(Call(gdip::GdipSaveImageToFile, FNative, fileName, &encoder, parameters));
}

GpStatus TGPImage::Save(IStream* stream, const CLSID& encoder, const EncoderParameters* parameters) {
    return SetStatus(Call(gdip::GdipSaveImageToStream, FNative, stream, &encoder, parameters));
}

UINT TGPImage::GetWidth() {
    UINT width = 0;
    // The status is compared before width is read, so a value left by a failing call is never
    // returned. The other size and resolution getters follow the same pattern.
    return SetStatus(Call(gdip::GdipGetImageWidth, FNative, &width)) == Ok ? width : 0;
}

UINT TGPImage::GetHeight() {
    UINT height = 0;
    return SetStatus(Call(gdip::GdipGetImageHeight, FNative, &height)) == Ok ? height : 0;
}

REAL TGPImage::GetHorizontalResolution() {
    REAL dpi = 0;
    return SetStatus(Call(gdip::GdipGetImageHorizontalResolution, FNative, &dpi)) == Ok ? dpi : 0;
}

REAL TGPImage::GetVerticalResolution() {
    REAL dpi = 0;
    return SetStatus(Call(gdip::GdipGetImageVerticalResolution, FNative, &dpi)) == Ok ? dpi : 0;
}

// Always returns a new wrapper. When GDI+ makes no thumbnail, its Native() is null and its
// LastResult holds the failure, so check those and not the pointer.
TGPImage* TGPImage::GetThumbnailImage(UINT thumbWidth, UINT thumbHeight) {
    GpImage* thumbnail = nullptr;
    const GpStatus status =
        SetStatus(Call(gdip::GdipGetImageThumbnail, FNative, thumbWidth, thumbHeight, &thumbnail,
                       static_cast<void*>(nullptr), static_cast<void*>(nullptr)));
    return new TGPImage(thumbnail, status);
}

// Changes the image in place. A quarter turn swaps the sides, 200 x 100 becoming 100 x 200, so
// sizes read earlier no longer hold.
GpStatus TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
    return SetStatus(Call(gdip::GdipImageRotateFlip, FNative, rotateFlipType));
}

TGPBitmap::TGPBitmap(IStream* stream, bool useIcm) {
    GpBitmap* bitmap = nullptr;
    const GpStatus status = Call(
        useIcm ? gdip::GdipCreateBitmapFromStreamICM : gdip::GdipCreateBitmapFromStream, stream, &bitmap);
    SetNative(AsImage(bitmap), status);
}

// stride is the bytes from one row to the next, a multiple of 4: five 24-bit pixels take 15 bytes,
// so 16. Pixels given by scan0 must outlive the bitmap.
TGPBitmap::TGPBitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* bitmap = nullptr;
    const GpStatus status =
        Call(gdip::GdipCreateBitmapFromScan0, width, height, stride, format, scan0, &bitmap);
    SetNative(AsImage(bitmap), status);
}

// Each successful lock needs an UnlockBits with the same lockedData. If GDI+ hands out a converted
// copy, written pixels reach the bitmap only at the unlock.
GpStatus TGPBitmap::LockBits(const GpRect& rect, UINT flags, PixelFormat format, BitmapData& lockedData) {
    return SetStatus(Call(gdip::GdipBitmapLockBits, Bitmap(), &rect, flags, format, &lockedData));
}

GpStatus TGPBitmap::UnlockBits(BitmapData& lockedData) {
    return SetStatus(Call(gdip::GdipBitmapUnlockBits, Bitmap(), &lockedData));
}

// Pixels stay as they are; what changes is the size at which DrawImage without a width and height
// draws them.
GpStatus TGPBitmap::SetResolution(REAL xdpi, REAL ydpi) {
    return SetStatus(Call(gdip::GdipBitmapSetResolution, Bitmap(), xdpi, ydpi));
}

// --- graphics -------------------------------------------------------------------------------------------

TGPGraphics::TGPGraphics(HDC hdc) {
    FLastResult = Call(gdip::GdipCreateFromHDC, hdc, &FNative);
}

// Drawing goes into the image, which must outlive this object.
TGPGraphics::TGPGraphics(TGPImage* image) {
    FLastResult = Call(gdip::GdipGetImageGraphicsContext, NativeOf(image), &FNative);
}

TGPGraphics::~TGPGraphics() {
    Delete(gdip::GdipDeleteGraphics, FNative);
}

GpStatus TGPGraphics::SetCompositingMode(CompositingMode mode) {
    return SetStatus(Call(gdip::GdipSetCompositingMode, FNative, mode));
}

GpStatus TGPGraphics::SetTextRenderingHint(TextRenderingHint hint) {
    return SetStatus(Call(gdip::GdipSetTextRenderingHint, FNative, hint));
}

GpStatus TGPGraphics::SetTextContrast(UINT contrast) {
    return SetStatus(Call(gdip::GdipSetTextContrast, FNative, contrast));
}

GpStatus TGPGraphics::SetInterpolationMode(InterpolationMode mode) {
    return SetStatus(Call(gdip::GdipSetInterpolationMode, FNative, mode));
}

GpStatus TGPGraphics::SetSmoothingMode(SmoothingMode mode) {
    return SetStatus(Call(gdip::GdipSetSmoothingMode, FNative, mode));
}

GpStatus TGPGraphics::SetPixelOffsetMode(PixelOffsetMode mode) {
    return SetStatus(Call(gdip::GdipSetPixelOffsetMode, FNative, mode));
}

// Replaces the world transform, whereas MultiplyTransform and ScaleTransform combine with it.
GpStatus TGPGraphics::SetTransform(TGPMatrix* matrix) {
    return SetStatus(Call(gdip::GdipSetWorldTransform, FNative, NativeOf(matrix)));
}

GpStatus TGPGraphics::MultiplyTransform(TGPMatrix* matrix, GpMatrixOrder order) {
    return SetStatus(Call(gdip::GdipMultiplyWorldTransform, FNative,
                          static_cast<const GpMatrix*>(NativeOf(matrix)), order));
}

// Order matters. If the world moves x by 10, scaling by 2 takes x = 3 to 3*2 + 10 = 16 when
// prepended, and to (3 + 10)*2 = 26 when appended.
GpStatus TGPGraphics::ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order) {
    return SetStatus(Call(gdip::GdipScaleWorldTransform, FNative, sx, sy, order));
}

// Check for 0 before dividing by the result.
REAL TGPGraphics::GetDpiX() {
    REAL dpi = 0;
    return SetStatus(Call(gdip::GdipGetDpiX, FNative, &dpi)) == Ok ? dpi : 0;
}

// The colour replaces the pixels, alpha included, instead of being blended over them.
GpStatus TGPGraphics::Clear(ARGB color) {
    return SetStatus(Call(gdip::GdipGraphicsClear, FNative, color));
}

GpStatus TGPGraphics::DrawLine(TGPPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(Call(gdip::GdipDrawLine, FNative, NativeOf(pen), x1, y1, x2, y2));
}

GpStatus TGPGraphics::DrawBezier(TGPPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                 REAL y4) {
    return SetStatus(Call(gdip::GdipDrawBezier, FNative, NativeOf(pen), x1, y1, x2, y2, x3, y3, x4, y4));
}

// The pen is centred on the outline by default: width 2 on a rectangle from x 10 to 30 inks from 9
// to 31.
GpStatus TGPGraphics::DrawRectangle(TGPPen* pen, const GpRectF& rect) {
    return SetStatus(
        Call(gdip::GdipDrawRectangle, FNative, NativeOf(pen), rect.X, rect.Y, rect.Width, rect.Height));
}

GpStatus TGPGraphics::DrawEllipse(TGPPen* pen, const GpRectF& rect) {
    return SetStatus(
        Call(gdip::GdipDrawEllipse, FNative, NativeOf(pen), rect.X, rect.Y, rect.Width, rect.Height));
}

GpStatus TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path) {
    return SetStatus(Call(gdip::GdipDrawPath, FNative, NativeOf(pen), NativeOf(path)));
}

GpStatus TGPGraphics::FillRectangle(TGPBrush* brush, const GpRectF& rect) {
    return SetStatus(
        Call(gdip::GdipFillRectangle, FNative, NativeOf(brush), rect.X, rect.Y, rect.Width, rect.Height));
}

// Overlapping figures are filled by the fill mode the path was made with.
GpStatus TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path) {
    return SetStatus(Call(gdip::GdipFillPath, FNative, NativeOf(brush), NativeOf(path)));
}

GpStatus TGPGraphics::DrawString(const WCHAR* string, INT length, const TGPFont* font,
                                 const GpRectF& layoutRect, const TGPStringFormat* format,
                                 const TGPBrush* brush) {
    return SetStatus(Call(gdip::GdipDrawString, FNative, string, length,
                          static_cast<const GpFont*>(NativeOf(font)), &layoutRect,
                          static_cast<const GpStringFormat*>(NativeOf(format)),
                          static_cast<const GpBrush*>(NativeOf(brush))));
}

// Give format its ranges first, make one region for each, then call this; GDI+ fills those
// existing regions, and GetBounds reads the boxes. Two ranges need a regionCount of 2 and two
// entries in regions.
GpStatus TGPGraphics::MeasureCharacterRanges(const WCHAR* string, INT length, const TGPFont* font,
                                             const GpRectF& layoutRect, const TGPStringFormat* format,
                                             INT regionCount, TGPRegion* const* regions) {
    // A negative count would turn into a huge size, so it makes an empty list; the entry still
    // gets the original regionCount and judges it.
    std::vector<GpRegion*> natives(regionCount > 0 ? regionCount : 0);
    for (size_t i = 0; i < natives.size(); ++i)
        natives[i] = NativeOf(regions[i]);
    return SetStatus(Call(gdip::GdipMeasureCharacterRanges, FNative, string, length,
                          static_cast<const GpFont*>(NativeOf(font)), &layoutRect,
                          static_cast<const GpStringFormat*>(NativeOf(format)), regionCount, natives.data()));
}

// Draws at the image's physical size: 300 pixels at 150 dpi are 2 inches, so 192 pixels on a 96
// dpi target. Pass a width and height for a fixed size.
GpStatus TGPGraphics::DrawImage(TGPImage* image, INT x, INT y) {
    return SetStatus(Call(gdip::GdipDrawImageI, FNative, NativeOf(image), x, y));
}

GpStatus TGPGraphics::DrawImage(TGPImage* image, INT x, INT y, INT width, INT height) {
    return SetStatus(Call(gdip::GdipDrawImageRectI, FNative, NativeOf(image), x, y, width, height));
}

// srcUnit applies to src only. With UnitPixel, a src of 16 x 16 drawn into a dst of 32 x 32 is
// doubled. The last two nulls are the abort callback and its data.
GpStatus TGPGraphics::DrawImage(TGPImage* image, const GpRectF& dst, const GpRectF& src, GpUnit srcUnit,
                                const TGPImageAttributes* attributes) {
    return SetStatus(Call(gdip::GdipDrawImageRectRect, FNative, NativeOf(image), dst.X, dst.Y, dst.Width,
                          dst.Height, src.X, src.Y, src.Width, src.Height, srcUnit,
                          static_cast<const GpImageAttributes*>(NativeOf(attributes)),
                          static_cast<void*>(nullptr), static_cast<void*>(nullptr)));
}

GpStatus TGPGraphics::SetClip(TGPRegion* region, CombineMode mode) {
    return SetStatus(Call(gdip::GdipSetClipRegion, FNative, NativeOf(region), mode));
}

GpStatus TGPGraphics::SetClip(const GpRectF& rect, CombineMode mode) {
    return SetStatus(Call(gdip::GdipSetClipRect, FNative, rect.X, rect.Y, rect.Width, rect.Height, mode));
}

// Makes the clip infinite again, which is not the same as going back to an earlier clip; Save and
// Restore do that.
GpStatus TGPGraphics::ResetClip() {
    return SetStatus(Call(gdip::GdipResetClip, FNative));
}

// state is a token for Restore, covering the transform, clip and quality settings.
GpStatus TGPGraphics::Save(GraphicsState& state) {
    state = 0;
    return SetStatus(Call(gdip::GdipSaveGraphics, FNative, &state));
}

// States nest: restoring an outer one also discards those saved after it, so their tokens must not
// be used again.
GpStatus TGPGraphics::Restore(GraphicsState state) {
    return SetStatus(Call(gdip::GdipRestoreGraphics, FNative, state));
}

// --- encoders -------------------------------------------------------------------------------------------

GpStatus GetImageEncodersSize(UINT& numEncoders, UINT& size) {
    // These two functions belong to no wrapper, so the returned status is the only record of a
    // failure.
    numEncoders = 0;
    size = 0;
    return Call(gdip::GdipGetImageEncodersSize, &numEncoders, &size);
}

// Pass both numbers as GetImageEncodersSize gave them. size is in bytes and exceeds numEncoders *
// sizeof(ImageCodecInfo), since the strings the records point to lie in the same buffer; that
// buffer must live as long as the records are read.
GpStatus GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return Call(gdip::GdipGetImageEncoders, numEncoders, size, encoders);
}

} // namespace zf
