#pragma once
// TvxImage32: the image control that shows a picture bitmap it never owns. It repaints and reports a change
// whenever the picture reports one, keeps pixels sharp when the picture is magnified or panned (fast
// interpolation, nearest neighbour while a key is held) and draws a composition grid over the picture.

#include "viewer/brush_image.h"

namespace zf {

class TvxBitmap32;

// The canvas's nearest-neighbour interpolation, for paints while a key is held or a zoom press lasts.
inline constexpr int32_t vxNearestNeighbourQuality = 5;

enum TvxGridRule : uint8_t { grNone, grThirdsRule, grGoldenRule, grGrid };
ZF_ENUM_NAMES(TvxGridRule, "grNone", "grThirdsRule", "grGoldenRule", "grGrid")

class TvxImage32 : public TvxMacBrushImage {
    ZF_CLASS(TvxImage32, TvxMacBrushImage)
public:
    explicit TvxImage32(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;

    // The attached picture; nullptr while none is attached.
    TvxBitmap32* Bitmap32() const { return FPicture; }
    // Attaches a picture by reference (nullptr detaches); the previous one is neither freed nor unhooked.
    void SetBitmap32(TvxBitmap32* Value);

    TvxGridRule GridRule() const { return FGridRule; }
    // Stored only: the next paint shows it.
    void SetGridRule(TvxGridRule Value) { FGridRule = Value; }
    int32_t GridSize() const { return FGridSize; }
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool ShowSharpened() const { return FShowSharpened; }
    void SetShowSharpened(bool Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // The scene pixels the next paint covers with the picture's opaque pixels whatever lies under them (whole
    // pixels, clipped to this image); false when it cannot promise any. The picture is checked for
    // transparency on the second call after it changes, so that a picture being edited is not scanned on
    // every paint.
    bool OpaqueArea(TvxRect& Area);

    virtual void PaintImage();
    virtual void DoChange();
    // Reserved for drawing something in place of the picture; nothing sets a placeholder, so it stays empty.
    virtual void PaintPlaceholder() {}
    // Rebuilds a display copy of the picture; this control shows the picture itself.
    virtual void UpdateDisplayCopy() {}
    // Draws the grid of GridRule into R (local coordinates).
    virtual void PaintGrid(const TvxRect& R);

private:
    enum class TOpaqueKnown : uint8_t { Unknown, AskedOnce, Opaque, NotOpaque };

    void PictureChanged();
    bool PictureOpaque();

    TvxBitmap32* FPicture = nullptr; // not owned
    TvxBitmap* FOwnBitmap = nullptr; // the image's own bitmap while a picture stands in its place
    TvxGridRule FGridRule = grGoldenRule;
    int32_t FGridSize = 50;
    bool FShowGrid = false;
    bool FShowSharpened = false;
    TOpaqueKnown FOpaqueKnown = TOpaqueKnown::Unknown;
    TNotifyEvent FOnChange;
};

} // namespace zf
