#pragma once
// TvxImage: a visual object that shows a TvxBitmap inside its rectangle, at its own size, fitted with its
// proportions, stretched, tiled, or as a nine-part frame cut by BitmapMargins. A fitted or stretched picture
// drawn small goes through a pre-scaled copy, made once per wrap mode and drawn size; a stretched picture
// shown at half size or larger draws only the source pixels under the visible area (the viewport). The image
// reports where the bitmap landed (the bitmap rectangle) and which part of it was shown.

#include <string>

#include "vector/scene/object.h"

namespace zf {

class TvxBitmap;

enum TvxImageWrap { vxImageOriginal, vxImageFit, vxImageStretch, vxImageTile };
ZF_ENUM_NAMES(TvxImageWrap, "vxImageOriginal", "vxImageFit", "vxImageStretch", "vxImageTile")

class TvxImage : public TvxVisualObject {
    ZF_CLASS(TvxImage, TvxVisualObject)
public:
    explicit TvxImage(TComponent* AOwner = nullptr);
    ~TvxImage() override;

    void Paint() override;
    void DoResized() override;
    // The bitmap as an object value ("vxobj..."). Writing a text loads that picture file into the bitmap;
    // writing an object value holding a persistent object assigns it into the bitmap.
    Variant GetData() override;
    void SetData(const Variant& Value) override;

    // --- the picture ---
    TvxBitmap* Bitmap() const { return FBitmap; }
    // Copies the bitmap, then repaints.
    void SetBitmap(TvxBitmap* Value);
    TvxImageWrap WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxImageWrap Value);
    // Nine-part cut of the picture; all zero means none.
    TvxBounds* BitmapMargins() const { return FBitmapMargins; }
    void SetBitmapMargins(TvxBounds* Value);
    float BitmapOpacity() const { return FBitmapOpacity; }
    // Clamped to 0..1; invalidates the bitmap rectangle.
    void SetBitmapOpacity(float Value);
    bool DisableInterpolation() const { return FDisableInterpolation; }
    // Stored only: no repaint.
    virtual void SetDisableInterpolation(bool Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool IsBuffered() const { return FIsBuffered; }
    // On: keeps a copy of Bitmap (CopyBitmap); off: frees it.
    void SetIsBuffered(bool Value);
    TvxBitmap* CopyBitmap() const { return FCopyBitmap; }
    // The pre-scaled copy; nullptr before its first use.
    TvxBitmap* PrescaledBitmap() const { return FPrescaled; }

    // --- where the picture landed ---
    // Local coordinates, truncated to whole numbers.
    const TvxRect& BitmapRect() const { return FBitmapRect; }
    // BitmapRect with its right and bottom edges reduced by 1.
    TvxRect InnerBitmapRect() const;
    // On the picture's longer side, drawn length over picture length; 1 without a picture.
    float BitmapScale();
    const TvxRect& ViewportRect() const { return FViewportRect; }
    const TvxRect& ViewportSource() const { return FViewportSource; }
    const TvxRect& ViewportDestination() const { return FViewportDestination; }

    // --- hooks ---
    // The bitmap changed: the pre-scaled copy is dropped and, when fitting, the bitmap rectangle recomputed.
    virtual void BitmapChanged();
    virtual void DoBitmapRectChanged(const TvxRect& OldRect, const TvxRect& NewRect);
    virtual void DoViewportBitmapRectChanged();
    virtual void DoViewportPainted();
    virtual void UpdateViewport();
    // AViewport: the visible part of the object (local); ASource: the matching bitmap pixels; ADestination:
    // where they are drawn (local).
    virtual void GetViewportRects(TvxRect& AViewport, TvxRect& ASource, TvxRect& ADestination);
    virtual void MapViewportRect(const TvxRect& ARect, TvxRect& ADestination, TvxRect& ASource);
    virtual void ResetViewport();
    // ABitmap receives the scene canvas's pixels under the viewport.
    virtual void EnumViewportBitmap(TvxBitmap* ABitmap);
    // Recomputes, ahead of a paint, where a stretched or fitted picture lands for the current size and which
    // part of it is visible; reports a moved bitmap rectangle as a paint would.
    void UpdateBitmapRect();
    // The bitmap finished loading: fires OnBitmapLoaded and repaints.
    void BitmapLoaded();

    // --- events ---
    const TNotifyEvent& OnBitmapRectChanged() const { return FOnBitmapRectChanged; }
    void SetOnBitmapRectChanged(TNotifyEvent Value) { FOnBitmapRectChanged = std::move(Value); }
    const TNotifyEvent& OnViewportBitmapRectChanged() const { return FOnViewportBitmapRectChanged; }
    void SetOnViewportBitmapRectChanged(TNotifyEvent Value) {
        FOnViewportBitmapRectChanged = std::move(Value);
    }
    const TNotifyEvent& OnViewportPainted() const { return FOnViewportPainted; }
    void SetOnViewportPainted(TNotifyEvent Value) { FOnViewportPainted = std::move(Value); }
    const TNotifyEvent& OnBitmapLoaded() const { return FOnBitmapLoaded; }
    void SetOnBitmapLoaded(TNotifyEvent Value) { FOnBitmapLoaded = std::move(Value); }

protected:
    // Puts Value in place of the bitmap without copying and returns the one it replaces; the caller owns
    // both and must put the returned one back before the image is freed. Drops the pre-scaled copy.
    TvxBitmap* ExchangeBitmap(TvxBitmap* Value);

private:
    // The bitmap object's bitmap when Bitmap names a resource, else Bitmap.
    TvxBitmap* Picture();
    // Makes the pre-scaled copy hold Part of the whole picture drawn at the size of R (Part in R's own
    // coordinates), unless it already holds it for this size.
    void RefreshPrescaled(TvxBitmap* APicture, const TvxRect& R, const TvxRect& Part);
    void DrawDesignFrame(TvxCanvas* ACanvas);

    bool FDoubleBuffered = true;
    bool FIsBuffered = false;
    TNotifyEvent FOnBitmapRectChanged;
    TNotifyEvent FOnViewportBitmapRectChanged;
    TNotifyEvent FOnViewportPainted;
    TNotifyEvent FOnBitmapLoaded;
    TvxBounds* FBitmapMargins = nullptr; // owned
    TvxImageWrap FWrapMode = vxImageFit;
    bool FDisableInterpolation = true;
    float FBitmapOpacity = 1;
    TvxRect FViewportRect;
    TvxRect FViewportSource;
    TvxRect FViewportDestination;
    TvxBitmap* FCopyBitmap = nullptr; // owned
    TvxBitmap* FBitmap = nullptr;     // owned
    TvxRect FBitmapRect;
    std::string FCacheKey;
    TvxBitmap* FPrescaled = nullptr; // owned
    TvxRect FPrescaledPart;          // what the pre-scaled copy holds, in the drawn picture's coordinates
};

} // namespace zf
