#pragma once
// TvxBitmap: the kit's pixel image. Width x Height premultiplied ARGB words ($AARRGGBB in native byte order,
// so blue, green, red, alpha in memory on little-endian machines), rows top-down with a stride of Width*4
// bytes: the layout of Cairo's ARGB32 images, so a drawing back end can wrap the pixels without copying.
//
// Life and pixels are in bitmap.cpp, PNG streaming in bitmap_png.cpp, blending and the alpha and channel
// operations in blend.cpp (the per-pixel formulas are blend_modes.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "rtl/persistent.h"
#include "rtl/streams.h"
#include "vector/core/blend_modes.h"
#include "vector/core/brush_links.h"
#include "vector/core/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;

namespace zf {

// The widest stack blur: its first window costs a step per pixel of radius on every line.
inline constexpr int MaxBlurRadius = 1 << 16;

class TvxBitmap;
class TvxCanvas;
class TvxPathData;

// How a bitmap reaches the bitmap resource objects of the scene layer above this library and the platform's
// pictures; the scene installs them at start-up.
struct TvxBitmapLinkHooks {
    // Of a bitmap-resource object: its resource name and its bitmap.
    std::function<std::string(TComponent* bitmapObject)> ResourceName;
    std::function<TvxBitmap*(TComponent* bitmapObject)> Bitmap;
    // The global resource look-up, narrowed to bitmap-resource objects; nullptr when nothing fits.
    std::function<TComponent*(const std::string& name)> FindBitmapResource;
    // The icon the desktop shows for files of that name's type, ASize pixels (0: the platform's size).
    std::function<bool(const std::string& AFileName, int ASize, TvxBitmap* ABitmap)> IconForFile;
};
void SetBitmapLinkHooks(TvxBitmapLinkHooks hooks);

// The resampling of Resize.
enum TvxInterpolationFilter { ifBox, ifHermite, ifBSpline, ifLanczos3, ifMitchell, ifLinear, ifDraft, ifHighQuality };
ZF_ENUM_NAMES(TvxInterpolationFilter, "ifBox", "ifHermite", "ifBSpline", "ifLanczos3", "ifMitchell", "ifLinear",
              "ifDraft", "ifHighQuality")

class TvxBitmap : public TPersistent, public IvxFreeNotify {
    ZF_CLASS(TvxBitmap, TPersistent)
public:
    // A bitmap of that size with every pixel 0 (transparent black); a negative side counts as 0.
    explicit TvxBitmap(int AWidth = 0, int AHeight = 0);
    ~TvxBitmap() override;
    // Fires OnDestroy before anything is torn down.
    void BeforeDestruction() override;

    // An empty bitmap that then reads a PNG from the stream's position on.
    static TvxBitmap* CreateFromStream(TStream* AStream);
    // ABitmap's size; when AMask has the same size, ABitmap's pixels with the alpha byte taken from the red
    // byte of AMask's pixels, else all pixels 0.
    static TvxBitmap* CreateFromBitmapAndMask(TvxBitmap* ABitmap, TvxBitmap* AMask);

    // --- size and state ---
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Each replaces the pixel block by a transparent one when the value differs.
    void SetWidth(int value);
    void SetHeight(int value);
    // Nothing when the size is the same; else a transparent block of the new size, then BitmapChanged.
    void SetSize(int AWidth, int AHeight);
    // A block of the new size whose pixels are left as found (the same block when the pixel count stays): for
    // a caller that writes every one next.
    void SetSizeForOverwrite(int AWidth, int AHeight);
    void SetSizeLike(const TvxBitmap* ABitmap);
    // Takes over a block of AWidth x AHeight pixels that the caller has filled (a decoded picture), in place of
    // the pixels and size the bitmap had, without making a transparent block first; no notification.
    void AdoptBits(int AWidth, int AHeight, std::unique_ptr<TvxColor[]> ABits);
    // Trunc of the rectangle's width and height.
    void SetSizeFromRect(const TvxRect& ARect);
    void Delete() { SetSize(0, 0); }
    bool IsEmpty() const { return int64_t(FWidth) * FHeight == 0; }
    TvxRect BoundsRect() const;
    TvxRect InnerBoundsRect() const;
    int LongestSideSize() const { return FWidth > FHeight ? FWidth : FHeight; }

    // Fires OnChange.
    void BitmapChanged();
    // NeedUpdate := true, then BitmapChanged.
    virtual void Changed();
    // Pixel work through Scanline or Bits is bracketed by these; EndMap calls Changed.
    virtual void BeginMap() {}
    virtual void EndMap() { Changed(); }
    // Hooks for descendants.
    virtual void BeginScene() {}
    virtual void EndScene() {}

    // --- pixels ---
    // The first pixel; nullptr when empty.
    TvxColor* Bits() { return FBits.get(); }
    const TvxColor* Bits() const { return FBits.get(); }
    // The stored (premultiplied) word; 0 outside the bitmap.
    TvxColor Pixels(int X, int Y) const;
    // Stores the word as it is (no premultiplying, no notification); ignored outside the bitmap.
    void SetPixels(int X, int Y, TvxColor value);
    // The first pixel of row Row; nullptr outside 0..Height-1 or when empty.
    TvxColor* Scanline(int Row);
    // Every pixel := the straight colour premultiplied; then BitmapChanged and NeedUpdate. Nothing for an
    // empty bitmap.
    virtual void Clear(TvxColor AColor);
    // Left and Top truncated, Right and Bottom rounded, clipped to the bitmap; sets NeedUpdate without OnChange.
    virtual void ClearRect(const TvxRect& ARect, TvxColor AColor);

    // --- assigning ---
    // nullptr empties; a canvas with a buffer gives its size and pixels; a TvxBitmap gives its blend settings
    // and then either its resource link (when it shows a resource bitmap; size and pixels stay) or its size
    // and pixels; other classes raise EConvertError.
    void Assign(TPersistent* Source) override;
    // What Assign does with a TvxBitmap Source (the resolution of a TvxBitmap32 aside), its pixel block moved
    // over instead of copied: Source is left empty. One that shows a resource is assigned as by Assign.
    void AssignTaking(TvxBitmap* Source);
    // The ARect part of a buffered canvas's pixels (rows of the canvas's width); nothing for an empty
    // rectangle or a canvas without a buffer.
    void FromCanvas(TvxCanvas* ACanvas, const TvxRect& ARect);
    // The icon of the file's type (the file need not exist), its longer side scaled to ASize when ASize > 0.
    virtual void LoadIconForFile(const std::string& AFileName, int ASize);
    // BlendMode and BlendOpacity of Source, and (when Source has a canvas) its canvas's fill, stroke and
    // stroke thickness; size and pixels are not touched.
    virtual void AssignSettings(TvxBitmap* Source);

    // --- canvas ---
    // The canvas drawing straight into the pixels, made on first use through DefaultCanvasClass with the
    // identity matrix and freed whenever the pixel block is replaced; nullptr when no canvas back end is set.
    TvxCanvas* Canvas();
    // Draws the SrcRect part of ABitmap into DstRect through the canvas, in a scene bracket.
    virtual void DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                            bool HighSpeed);
    // Fills the path text, fitted into the bitmap, with the canvas's current fill; no notification.
    void DrawPath(const std::string& AData);
    // A new AWidth x AHeight bitmap with this picture drawn small through the canvas; the caller owns it.
    TvxBitmap* CreateThumbnail(int AWidth, int AHeight);
    // Draws the SrcRect part onto a platform drawing context at DstRect's top-left corner, stretched to the
    // ceiling of DstRect's size, alpha scaled by AOpacity. The colours go over as stored (premultiplied).
    void DrawToCanvas(cairo_t* ACanvas, const TvxRect& DstRect, float AOpacity, const TvxRect& SrcRect);
    // Sets the geometric transformation's SrcRect to BoundsRect and runs it on this bitmap (ApplyToBitmap);
    // nothing for nullptr. A template, so that this library needs no transformation class of its own.
    template <class TTransformation> void ApplyTransformation(TTransformation* ATransformation) {
        if (!ATransformation) return;
        ATransformation->SetSrcRect(BoundsRect());
        ATransformation->ApplyToBitmap(this);
    }

    // --- blending and compositing (blend.cpp) ---
    // Blends the SrcRect part of ABitmap into the DstRect part of this bitmap with BlendColors; both are first
    // clipped to their bitmaps, and a source part of another size is scaled to the destination's first. Over
    // the whole of two bitmaps of one size, vxBlendNormal draws through the canvas (also onto transparent
    // pixels) and reports nothing.
    void BlendBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                     TvxBlendMode AMode, TvxColorChannels AChannels = vxAllChannels);
    // Puts this bitmap onto ATarget: drawn through ATarget's canvas for vxBlendNone, else blended with
    // BlendMode at AOpacity * BlendOpacity (a part of another size is scaled first).
    virtual void PutBitmap(TvxBitmap* ATarget, const TvxRect& DstRect, const TvxRect& SrcRect, float AOpacity,
                           bool HighSpeed);
    void PutWholeBitmap(TvxBitmap* ATarget, bool HighSpeed, float AOpacity);
    void PutBitmapRect(TvxBitmap* ATarget, const TvxRect& DstRect, float AOpacity, bool HighSpeed);
    void PutBitmapOffset(TvxBitmap* ATarget, bool HighSpeed, float Dx, float Dy, float AOpacity);

    // A silhouette in one straight colour: a pixel of alpha a becomes the colour at a/255 of its alpha,
    // premultiplied; transparent pixels become AColor as it is, or stay with KeepTransparent. Then Changed.
    void FillColor(TvxColor AColor, bool KeepTransparent);
    void FillColorRect(const TvxRect& ARect, TvxColor AColor, bool KeepTransparent);

    // Alpha operations over the whole bitmap.
    void ResetAlpha(float AAlpha);
    // The picture flattened onto the straight colour (through Assign).
    void ReplaceAlpha(TvxColor AColor);
    void InvertAlpha();
    void ShiftAlpha(float AAmount);
    void RemoveAlpha();
    // Alpha AInside for pixels whose point lies in the region, else AOutside; colours untouched.
    virtual void ClipRegionToAlpha(const cairo_region_t* ARegion, float AInside, float AOutside);
    virtual void RectToAlpha(const TvxRect& ARect, float AInside, float AOutside);
    // Masks and sources of another size are stretched to this bitmap's size first; nil or empty ones are
    // ignored.
    virtual void MaskToAlpha(TvxBitmap* AMask);
    virtual void CopyAlpha(TvxBitmap* ASource);
    void ApplyMask(TvxBitmap* AMask);
    void BlendWithMask(TvxBitmap* ASource, TvxBitmap* AMask);
    // The alpha of every pixel, in pixel order.
    std::vector<uint8_t> SaveAlphaMask() const;
    void KnockOutAlphaMask(const std::vector<uint8_t>& AMask, int Dx, int Dy);

    // Channel operations.
    void ExtractColorPanes(TvxColorChannels AChannels);
    void CopyColorPane(int APane, TvxColorChannels AChannels);
    void CopyColorPanes(TvxBitmap* ASource, TvxColorChannels AChannels);

    // --- transforms and tonal operations (bitmap_transform.cpp, bitmap_tonal.cpp) ---
    // Degrees, clockwise for positive angles; whole quarter turns move every pixel exactly, other angles
    // draw through the canvas over AColor. Fires OnChange (nothing for 0). An angle that is no number or
    // infinite raises EInvalidOp.
    void Rotate(float AAngle, TvxColor AColor);
    void Rotate90() { Rotate(90, 0); }
    void Rotate180() { Rotate(180, 0); }
    void Rotate270() { Rotate(270, 0); }
    // Mirrors top to bottom.
    void FlipHorizontal();
    // Mirrors left to right.
    void FlipVertical();
    // The scaled picture, whatever the blend mode (a plain copy, never a blend onto the empty target).
    void Resize(int AWidth, int AHeight, TvxInterpolationFilter AFilter);
    // What Resize gives, as a new bitmap; this one is only read, so another thread may read it meanwhile.
    Owned<TvxBitmap> Resized(int AWidth, int AHeight, TvxInterpolationFilter AFilter);
    // Proportional; an empty bitmap stays as it is.
    void ResizeLongest(int ASize, bool Draft);
    // The size ResizeLongest gives a picture of AWidth x AHeight (both above 0).
    static void LongestSideFit(int AWidth, int AHeight, int ASize, int& AFitWidth, int& AFitHeight);
    // What Assign(Source) and then ResizeLongest(ASize, Draft) give (the resolution of a TvxBitmap32 aside),
    // drawn straight from Source without the whole copy.
    void AssignResizedLongest(TvxBitmap* Source, int ASize, bool Draft);
    void ResizeShortest(int ASize, bool Draft);
    void ResizeScaled(float AFactor, bool Draft);
    // The picture unscaled and centred on AColor; a smaller size crops around the centre.
    void ResizeCanvas(int AWidth, int AHeight, TvxColor AColor);
    // Without AKernel a stack blur of ARadius (constant cost per pixel); with it a convolution whose weights
    // are the red bytes of AKernel. A radius beyond MaxBlurRadius raises ERangeError.
    void Blur(int ARadius, TvxBitmap* AKernel = nullptr);
    // The stack blur's two passes over a band, for callers that spread them over threads: every row of
    // [AFirst, ALast) first, then every column of [AFirst, ALast); each line depends only on itself, so any
    // split gives Blur's pixels. No change is reported.
    void StackBlurRows(int ARadius, int AFirst, int ALast);
    void StackBlurColumns(int ARadius, int AFirst, int ALast);
    // Darkens (or tints with the canvas fill) everything outside a shape: APath when it has text, else the
    // ellipse of ARect; placed at fractions ACenterX, ACenterY of the size, feathered by AFeather.
    void Vignette(const TvxRect& ARect, float AFeather, TvxPathData* APath, float ACenterX, float ACenterY,
                  float AOpacity);
    // The bitmap becomes its own drop shadow: a silhouette in AColor at AOpacity, blurred by ASoftness, thinned
    // where the shape lies ADistance along ADirection (degrees); answers where to draw it relative to the shape.
    TvxPoint Shadow(float AOpacity, int ADirection, float ADistance, float ASoftness, TvxColor AColor);
    // 0 plain grey, 1 HSL lightness, 2 CIE L*; other modes change nothing.
    void GrayScale(int AMode);
    void SaturationPlane();
    void Desaturate(float AAmount);
    void LuminanceScale();
    void MonoScale(float AThreshold, float ADark, float ALight);
    void FilterColors(float ARed, float AGreen, float ABlue);
    // Keeps hues from AFrom to ATo (degrees, wrapping through 0 when AFrom > ATo); greys the rest.
    void FilterHue(float AFrom, float ATo);
    void InvertColors();
    // Every pixel becomes opaque white above the level, else opaque black.
    void ApplyThreshold(uint8_t ALevel);

    // --- files and streams through the picture codec, DefaultFilterClass (bitmap_png.cpp) ---
    // Nothing when the file does not exist; Changed (then OnLoaded) when the codec read a picture. Rotate in
    // degrees, clockwise.
    void LoadFromFile(const std::string& AFileName, float Rotate = 0);
    // The picture fitted into AFitWidth x AFitHeight (never enlarged); with UseEmbedded the file's own
    // thumbnail. Changed (then OnLoaded) on success.
    void LoadThumbnailFromFile(const std::string& AFileName, float AFitWidth, float AFitHeight, bool UseEmbedded);
    // The format comes from the extension; AParams such as "quality=85".
    void SaveToFile(const std::string& AFileName, const std::string& AParams = {});
    // Reads a picture from the stream's current position to its end; Changed (then OnLoaded) when it was
    // decoded. Data that is no picture leaves the bitmap as it was, without notification.
    virtual void LoadBmpFromStream(TStream* AStream);
    // Writes the bitmap as PNG; an empty bitmap writes nothing.
    virtual void SaveBmpToStream(TStream* AStream);

    // --- the resource link ---
    // A bitmap-resource object of the scene (not owned) whose bitmap stands for this one. Setting it takes
    // the object's resource name (empty for nullptr), watches the object's destruction, and fires OnChange.
    TComponent* Resource() const { return FResource; }
    void SetResource(TComponent* value);
    // The linked object's bitmap; with no object linked, the one found by ResourceName becomes the link.
    // nullptr when there is none.
    TvxBitmap* ResourceBitmap();
    void FreeNotify(TComponent* object) override;

    // --- blend settings, resource name, back-end state ---
    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode value) { FBlendMode = value; }
    float BlendOpacity() const { return FBlendOpacity; }
    void SetBlendOpacity(float value) { FBlendOpacity = value; }
    const std::string& ResourceName() const { return FResourceName; }
    // Fires OnChange when the name differs.
    void SetResourceName(const std::string& value);
    // The drawing back end's native image over the pixels; 0 when none.
    int32_t Handle() const { return FHandle; }
    void SetHandle(int32_t value) { FHandle = value; }
    bool NeedUpdate() const { return FNeedUpdate; }
    void SetNeedUpdate(bool value) { FNeedUpdate = value; }

    // --- events ---
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // Fired after a picture was read from a file or stream, once per load.
    const TNotifyEvent& OnLoaded() const { return FOnLoaded; }
    void SetOnLoaded(TNotifyEvent value) { FOnLoaded = std::move(value); }
    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent value) { FOnDestroy = std::move(value); }
    // Set by the back end that made Handle; fired before the pixel block is replaced and at destruction.
    const TNotifyEvent& OnReleaseHandle() const { return FOnReleaseHandle; }
    void SetOnReleaseHandle(TNotifyEvent value) { FOnReleaseHandle = std::move(value); }

protected:
    // The binary property "PNG", written only for a bitmap with pixels.
    void DefineProperties(TFiler* filer) override;

private:
    // Releases the back end's image, drops the old block and makes a transparent one of the current size
    // (an uncleared one without AClear).
    void AllocBits(bool AClear = true);
    void ReleaseHandle();
    int64_t PixelCount() const { return int64_t(FWidth) * FHeight; }

    void FreeCanvas();
    // Changed, then OnLoaded.
    void PictureLoaded();

    std::unique_ptr<TvxColor[]> FBits;
    TvxBlendMode FBlendMode = vxBlendNone;
    float FBlendOpacity = 1.0f;
    int32_t FHandle = 0;
    int FHeight = 0;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDestroy;
    int FWidth = 0;
    bool FNeedUpdate = false;
    std::string FResourceName;
    TNotifyEvent FOnReleaseHandle;
    TvxCanvas* FCanvas = nullptr; // owned
    TComponent* FResource = nullptr;
    TNotifyEvent FOnLoaded;
};

} // namespace zf
