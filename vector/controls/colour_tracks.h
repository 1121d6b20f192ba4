#pragma once
// Track bars whose track shows what the value means. TvxBitmapTrackBar keeps a bitmap the size of its
// style's "background" shape, has a subclass paint it once per size and makes it the shape's fill; the hue,
// transparency and grey bars paint their ramps; the HUD variants only pick the dark style.

#include "vector/controls/tracks.h"

namespace zf {

class TvxBitmap;
class TvxShape;

class TvxBitmapTrackBar : public TvxTrackBar {
    ZF_CLASS(TvxBitmapTrackBar, TvxTrackBar)
public:
    explicit TvxBitmapTrackBar(TComponent* AOwner = nullptr);
    ~TvxBitmapTrackBar() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void Realign() override;
    // Draws the faint outline but keeps the part's fill, so the ramp stays visible.
    void PaintOSXTrack() override;

    // Writes every pixel of a freshly made bitmap.
    virtual void FillBitmap() {}
    // Remakes the bitmap when the background part's whole-pixel size changed, then hands it to the part.
    void UpdateBitmap();

    TvxBitmap* TrackBitmap() const { return FBitmap; }
    TvxShape* BackgroundPart() const { return FBitmapBackground; }

protected:
    // Position along the ramp of a pixel: row over height when vertical, column over width otherwise.
    float RampPosition(int X, int Y) const;
    // The style is applied while the base is being built, when only the base's FillBitmap is reachable:
    // each painting class paints its ramp once more at the end of its construction.
    void RefillBitmap();
    // Black to white along the ramp.
    void FillGreyRamp();

    TvxShape* FBitmapBackground = nullptr; // part of the applied style
    TvxBitmap* FBitmap = nullptr;          // owned
};

class TvxHueTrackBar : public TvxBitmapTrackBar {
    ZF_CLASS(TvxHueTrackBar, TvxBitmapTrackBar)
public:
    explicit TvxHueTrackBar(TComponent* AOwner = nullptr);
    void FillBitmap() override;
};

class TvxAlphaTrackBar : public TvxBitmapTrackBar {
    ZF_CLASS(TvxAlphaTrackBar, TvxBitmapTrackBar)
public:
    explicit TvxAlphaTrackBar(TComponent* AOwner = nullptr);
    // A checkerboard under a left-to-right ramp from transparent to opaque white, whatever the orientation.
    void FillBitmap() override;
    void PaintOSXTrack() override {}
};

class TvxBWTrackBar : public TvxBitmapTrackBar {
    ZF_CLASS(TvxBWTrackBar, TvxBitmapTrackBar)
public:
    explicit TvxBWTrackBar(TComponent* AOwner = nullptr);
    void FillBitmap() override;
};

class TvxHudHueTrackBar : public TvxHueTrackBar {
    ZF_CLASS(TvxHudHueTrackBar, TvxHueTrackBar)
public:
    explicit TvxHudHueTrackBar(TComponent* AOwner = nullptr);
};

class TvxHudAlphaTrackBar : public TvxAlphaTrackBar {
    ZF_CLASS(TvxHudAlphaTrackBar, TvxAlphaTrackBar)
public:
    explicit TvxHudAlphaTrackBar(TComponent* AOwner = nullptr);
};

// The grey bar of the dark style: shows the same ramp as TvxBWTrackBar (an unpainted track would show
// nothing) and starts at the plain track bar's value.
class TvxHudBWTrackBar : public TvxBitmapTrackBar {
    ZF_CLASS(TvxHudBWTrackBar, TvxBitmapTrackBar)
public:
    explicit TvxHudBWTrackBar(TComponent* AOwner = nullptr);
    void FillBitmap() override { FillGreyRamp(); }
};

} // namespace zf
