#pragma once
// The GDI+ object layer: one wrapper class per kind of GDI+ object, holding the native handle and the status
// of its last failing call, with one method per flat entry the kit needs. Everything goes through the bound
// entries of gdip_binding.h.
//
// Status: a constructor keeps the status of its creation call in LastResult, Ok included; every other method
// returns its entry's status and keeps it in LastResult only when it is not Ok, so LastResult remembers the
// most recent failure. Nothing here throws for a GDI+ status. An entry that is not bound answers
// GdiplusNotInitialized: a kit without GDI+ draws nothing.
//
// Ownership: a wrapper owns its native object and deletes it when freed. Wrappers handed to a method are not
// taken over (the caller frees a matrix after SetWorldTransform, a path after making a region from it ...).
// A TGPBitmap over foreign pixels does not own them.
//
// Instances live on the ordinary heap (GDI+'s own heap is only for memory GDI+ hands out), but every wrapper
// must still be freed before FreeGdiPlus, as the native objects belong to GDI+.

#include <cstdint>
#include <vector>

#include "platform/gdiplus/gdiplus_flat.h"
#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

class TGPFontCollection;
class TGPFontFamily;
class TGPGraphics;
class TGPImage;
class TGPStringFormat;

// The GDI+ rectangle of a kit rectangle: (Left, Top, Right - Left, Bottom - Top).
inline GpRectF MakeGPRect(const TvxRect& r) {
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

class TGdiplusBase : public TObject {
    ZF_CLASS(TGdiplusBase, TObject)
public:
    // The status of the last failing call (of the creation call right after construction).
    GpStatus LastResult() const { return FLastResult; }

protected:
    TGdiplusBase() = default;
    // The status rule of every method but the constructors.
    GpStatus SetStatus(GpStatus status);

    GpStatus FLastResult = Ok;
};

// --- matrices, paths and regions ----------------------------------------------------------------------

class TGPMatrix : public TGdiplusBase {
    ZF_CLASS(TGPMatrix, TGdiplusBase)
public:
    TGPMatrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    ~TGPMatrix() override;
    GpMatrix* Native() const { return FNative; }

    GpStatus Shear(REAL shearX, REAL shearY, GpMatrixOrder order = MatrixOrderPrepend);

private:
    GpMatrix* FNative = nullptr;
};

// The receiving record of a path's points and point types.
class TPathData : public TObject {
    ZF_CLASS(TPathData, TObject)
public:
    TPathData() = default;
    int32_t Count = 0;
    std::vector<GpPointF> Points;
    std::vector<BYTE> Types;
};

class TGPGraphicsPath : public TGdiplusBase {
    ZF_CLASS(TGPGraphicsPath, TGdiplusBase)
public:
    explicit TGPGraphicsPath(GpFillMode fillMode = FillModeAlternate);
    ~TGPGraphicsPath() override;
    GpPath* Native() const { return FNative; }

    GpStatus StartFigure();
    GpStatus CloseFigure();
    GpStatus AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    GpStatus AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    GpStatus AddEllipse(REAL x, REAL y, REAL width, REAL height);
    GpStatus AddString(const WCHAR* string, INT length, const TGPFontFamily* family, INT style, REAL emSize,
                       const GpRectF& layoutRect, const TGPStringFormat* format);
    GpStatus GetPointCount(INT& count);
    // Fills data with the path's points and types (emptied when the path has none).
    GpStatus GetPathData(TPathData* data);
    GpStatus IsVisible(REAL x, REAL y, BOOL& result, const TGPGraphics* graphics = nullptr);

private:
    GpPath* FNative = nullptr;
};

class TGPRegion : public TGdiplusBase {
    ZF_CLASS(TGPRegion, TGdiplusBase)
public:
    // The infinite region.
    TGPRegion();
    explicit TGPRegion(TGPGraphicsPath* path);
    ~TGPRegion() override;
    GpRegion* Native() const { return FNative; }

    GpStatus MakeEmpty();
    GpStatus Union(const GpRectF& rect);
    GpStatus GetBounds(GpRectF& rect, const TGPGraphics* graphics);

private:
    GpRegion* FNative = nullptr;
};

// --- brushes and pens ---------------------------------------------------------------------------------

class TGPBrush : public TGdiplusBase {
    ZF_CLASS(TGPBrush, TGdiplusBase)
public:
    // Takes over a native brush made elsewhere, with the status of its making.
    TGPBrush(GpBrush* native, GpStatus status);
    ~TGPBrush() override;
    GpBrush* Native() const { return FNative; }

    // A new wrapper of a native clone; the caller frees it.
    virtual TGPBrush* Clone();

protected:
    TGPBrush() = default;
    // The made brush and the status of its creation.
    void SetNative(GpBrush* native, GpStatus status);

    GpBrush* FNative = nullptr;
};

class TGPSolidBrush : public TGPBrush {
    ZF_CLASS(TGPSolidBrush, TGPBrush)
public:
    explicit TGPSolidBrush(ARGB color);
};

class TGPImageAttributes : public TGdiplusBase {
    ZF_CLASS(TGPImageAttributes, TGdiplusBase)
public:
    TGPImageAttributes();
    ~TGPImageAttributes() override;
    GpImageAttributes* Native() const { return FNative; }

    // Enabled, without a grey matrix.
    GpStatus SetColorMatrix(const ColorMatrix& matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                            ColorAdjustType type = ColorAdjustTypeDefault);

private:
    GpImageAttributes* FNative = nullptr;
};

class TGPTextureBrush : public TGPBrush {
    ZF_CLASS(TGPTextureBrush, TGPBrush)
public:
    TGPTextureBrush(TGPImage* image, GpWrapMode wrapMode);
    // The part dstRect of the image; attributes may be nil.
    TGPTextureBrush(TGPImage* image, const GpRectF& dstRect, TGPImageAttributes* attributes);

    GpStatus ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order = MatrixOrderPrepend);
    GpStatus SetWrapMode(GpWrapMode wrapMode);

private:
    GpTexture* Texture() const { return reinterpret_cast<GpTexture*>(FNative); }
};

class TGPLinearGradientBrush : public TGPBrush {
    ZF_CLASS(TGPLinearGradientBrush, TGPBrush)
public:
    // Tiled.
    TGPLinearGradientBrush(const GpPointF& point1, const GpPointF& point2, ARGB color1, ARGB color2);

    // A count of 0 or less only sets the status InvalidParameter.
    GpStatus SetInterpolationColors(const ARGB* colors, const REAL* positions, INT count);
    GpStatus ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order = MatrixOrderPrepend);
    GpStatus SetWrapMode(GpWrapMode wrapMode);

private:
    GpLineGradient* Gradient() const { return reinterpret_cast<GpLineGradient*>(FNative); }
};

class TGPPathGradientBrush : public TGPBrush {
    ZF_CLASS(TGPPathGradientBrush, TGPBrush)
public:
    explicit TGPPathGradientBrush(TGPGraphicsPath* path);

    // Position 0 lies on the path, 1 at its centre. A count of 0 or less only sets InvalidParameter.
    GpStatus SetInterpolationColors(const ARGB* colors, const REAL* positions, INT count);
    GpStatus SetTransform(TGPMatrix* matrix);
    GpStatus SetWrapMode(GpWrapMode wrapMode);

private:
    GpPathGradient* Gradient() const { return reinterpret_cast<GpPathGradient*>(FNative); }
};

class TGPPen : public TGdiplusBase {
    ZF_CLASS(TGPPen, TGdiplusBase)
public:
    TGPPen(ARGB color, REAL width, GpUnit unit = UnitWorld);
    TGPPen(TGPBrush* brush, REAL width, GpUnit unit = UnitWorld);
    ~TGPPen() override;
    GpPen* Native() const { return FNative; }

    GpStatus SetWidth(REAL width);
    GpStatus SetLineCap(GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap);
    GpStatus SetLineJoin(GpLineJoin lineJoin);
    GpStatus SetDashStyle(GpDashStyle dashStyle);
    GpStatus SetDashOffset(REAL offset);
    // In multiples of the pen's width.
    GpStatus SetDashPattern(const REAL* dashes, INT count);

private:
    GpPen* FNative = nullptr;
};

// --- text -----------------------------------------------------------------------------------------------

class TGPStringFormat : public TGdiplusBase {
    ZF_CLASS(TGPStringFormat, TGdiplusBase)
public:
    explicit TGPStringFormat(INT formatFlags = 0, uint16_t language = 0);
    ~TGPStringFormat() override;
    GpStringFormat* Native() const { return FNative; }

    GpStatus SetFormatFlags(INT flags);
    GpStatus GetFormatFlags(INT& flags);
    GpStatus SetAlignment(StringAlignment align);
    GpStatus SetLineAlignment(StringAlignment align);
    GpStatus SetTrimming(StringTrimming trimming);
    GpStatus SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges);
    GpStatus GetMeasurableCharacterRangeCount(INT& count);

private:
    GpStringFormat* FNative = nullptr;
};

class TGPFontCollection : public TGdiplusBase {
    ZF_CLASS(TGPFontCollection, TGdiplusBase)
public:
    GpFontCollection* Native() const { return FNative; }

protected:
    TGPFontCollection() = default;
    GpFontCollection* FNative = nullptr;
};

class TGPPrivateFontCollection : public TGPFontCollection {
    ZF_CLASS(TGPPrivateFontCollection, TGPFontCollection)
public:
    TGPPrivateFontCollection();
    ~TGPPrivateFontCollection() override;

    GpStatus AddMemoryFont(const void* memory, INT length);
};

class TGPFontFamily : public TGdiplusBase {
    ZF_CLASS(TGPFontFamily, TGdiplusBase)
public:
    // An empty family: no handle, not available.
    TGPFontFamily() = default;
    // The family of that name in collection (the installed fonts when nil).
    explicit TGPFontFamily(const WCHAR* name, TGPFontCollection* collection = nullptr);
    // Takes over a native family made elsewhere.
    TGPFontFamily(GpFontFamily* native, GpStatus status);
    ~TGPFontFamily() override;
    GpFontFamily* Native() const { return FNative; }

    bool IsAvailable() const { return FNative != nullptr; }
    bool IsStyleAvailable(INT style);
    // A new wrapper of a native clone; the caller frees it.
    TGPFontFamily* Clone();

    // The generic sans-serif family, made on first use and kept for the process (not locked: main thread).
    static TGPFontFamily* GenericSansSerif();
    // Frees the kept family; FreeGdiPlus calls it.
    static void FreeGenericSansSerif();

private:
    GpFontFamily* FNative = nullptr;
};

class TGPFont : public TGdiplusBase {
    ZF_CLASS(TGPFont, TGdiplusBase)
public:
    TGPFont(const TGPFontFamily* family, REAL emSize, INT style = FontStyleRegular, GpUnit unit = UnitPoint);
    ~TGPFont() override;
    GpFont* Native() const { return FNative; }

private:
    GpFont* FNative = nullptr;
};

// --- images -------------------------------------------------------------------------------------------

class TGPImage : public TGdiplusBase {
    ZF_CLASS(TGPImage, TGdiplusBase)
public:
    // Decodes the stream, with colour management when useIcm.
    TGPImage(IStream* stream, bool useIcm);
    // Takes over a native image made elsewhere.
    TGPImage(GpImage* native, GpStatus status);
    ~TGPImage() override;
    GpImage* Native() const { return FNative; }

    GpStatus Save(const WCHAR* fileName, const CLSID& encoder, const EncoderParameters* parameters = nullptr);
    GpStatus Save(IStream* stream, const CLSID& encoder, const EncoderParameters* parameters = nullptr);
    // 0 when the call fails.
    UINT GetWidth();
    UINT GetHeight();
    REAL GetHorizontalResolution();
    REAL GetVerticalResolution();
    // A new image the caller frees; nil when none could be made.
    TGPImage* GetThumbnailImage(UINT thumbWidth, UINT thumbHeight);
    GpStatus RotateFlip(RotateFlipType rotateFlipType);

protected:
    TGPImage() = default;
    void SetNative(GpImage* native, GpStatus status);

    GpImage* FNative = nullptr;
};

class TGPBitmap : public TGPImage {
    ZF_CLASS(TGPBitmap, TGPImage)
public:
    TGPBitmap(IStream* stream, bool useIcm);
    // Over the pixels at scan0 (not owned), or with memory of its own for stride 0 and no scan0.
    TGPBitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);

    GpStatus LockBits(const GpRect& rect, UINT flags, PixelFormat format, BitmapData& lockedData);
    GpStatus UnlockBits(BitmapData& lockedData);
    GpStatus SetResolution(REAL xdpi, REAL ydpi);

private:
    GpBitmap* Bitmap() const { return reinterpret_cast<GpBitmap*>(FNative); }
};

// --- graphics -----------------------------------------------------------------------------------------

class TGPGraphics : public TGdiplusBase {
    ZF_CLASS(TGPGraphics, TGdiplusBase)
public:
    explicit TGPGraphics(HDC hdc);
    explicit TGPGraphics(TGPImage* image);
    ~TGPGraphics() override;
    GpGraphics* Native() const { return FNative; }

    GpStatus SetCompositingMode(CompositingMode mode);
    GpStatus SetTextRenderingHint(TextRenderingHint hint);
    GpStatus SetTextContrast(UINT contrast);
    GpStatus SetInterpolationMode(InterpolationMode mode);
    GpStatus SetSmoothingMode(SmoothingMode mode);
    GpStatus SetPixelOffsetMode(PixelOffsetMode mode);
    GpStatus SetTransform(TGPMatrix* matrix);
    GpStatus MultiplyTransform(TGPMatrix* matrix, GpMatrixOrder order = MatrixOrderPrepend);
    GpStatus ScaleTransform(REAL sx, REAL sy, GpMatrixOrder order = MatrixOrderPrepend);
    // 0 when the call fails.
    REAL GetDpiX();

    GpStatus Clear(ARGB color);
    GpStatus DrawLine(TGPPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    GpStatus DrawBezier(TGPPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    GpStatus DrawRectangle(TGPPen* pen, const GpRectF& rect);
    GpStatus DrawEllipse(TGPPen* pen, const GpRectF& rect);
    GpStatus DrawPath(TGPPen* pen, TGPGraphicsPath* path);
    GpStatus FillRectangle(TGPBrush* brush, const GpRectF& rect);
    GpStatus FillPath(TGPBrush* brush, TGPGraphicsPath* path);
    GpStatus DrawString(const WCHAR* string, INT length, const TGPFont* font, const GpRectF& layoutRect,
                        const TGPStringFormat* format, const TGPBrush* brush);
    // One region per measurable character range of the format, each made by the caller.
    GpStatus MeasureCharacterRanges(const WCHAR* string, INT length, const TGPFont* font,
                                    const GpRectF& layoutRect, const TGPStringFormat* format, INT regionCount,
                                    TGPRegion* const* regions);
    GpStatus DrawImage(TGPImage* image, INT x, INT y);
    GpStatus DrawImage(TGPImage* image, INT x, INT y, INT width, INT height);
    // The part src of the image into dst; attributes may be nil.
    GpStatus DrawImage(TGPImage* image, const GpRectF& dst, const GpRectF& src, GpUnit srcUnit,
                       const TGPImageAttributes* attributes = nullptr);

    // Replaces the clip by the region or combines it in.
    GpStatus SetClip(TGPRegion* region, CombineMode mode = CombineModeReplace);
    GpStatus SetClip(const GpRectF& rect, CombineMode mode);
    GpStatus ResetClip();
    GpStatus Save(GraphicsState& state);
    GpStatus Restore(GraphicsState state);

private:
    GpGraphics* FNative = nullptr;
};

// The installed encoders: their number and the byte size of their list, then the list itself into a buffer of
// that size.
GpStatus GetImageEncodersSize(UINT& numEncoders, UINT& size);
GpStatus GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

} // namespace zf
