#pragma once
// Controls whose whole look is composed in layout rasters: an image (frame, the descendant's painting and
// windowless painted children) over a buffer that holds the control's background, with transparency over a
// painted parent, whole-control opacity, a frame and a hover frame, and a layout text font. Descendants
// paint through DoPaint.

#include <cstdint>
#include <functional>

#include "collection/graphics/backgrounds.h"
#include "collection/graphics/font32.h"
#include "collection/layoutbitmap/raster.h"
#include "platform/lcl/controls.h"

namespace zf {

class TGRGraphicControl;

// What both painted controls share: the image, its buffer and the settings that shape them.
class TGRPaintedLook {
public:
    explicit TGRPaintedLook(TPersistent* Owner);
    ~TGRPaintedLook();
    TGRPaintedLook(const TGRPaintedLook&) = delete;
    TGRPaintedLook& operator=(const TGRPaintedLook&) = delete;

    bool AlphaBlend = false;
    uint8_t AlphaBlendValue = 255;
    bool Transparent = false;
    bool MouseInControl = false;
    bool NeedsRedraw = true;
    bool NeedsRebuild = true;
    int UpdateCount = 0;
    // A component-library colour; clNone for none.
    int32_t Color;
    TGRFrame* Frame;
    TGRFrame* HotFrame;
    TFont32* Font32;
    TBitmap32 Buffer;
    TBitmap32 Image;

    // The hover frame while the mouse is over the control and it is enabled, else the normal frame.
    TGRFrame* CurrentFrame() const;
    // Whether hovering changes the look.
    bool HasHotLook() const { return HotFrame->Enabled() || Frame->Enabled(); }
};

class TGRCustomControl : public TCustomControl {
    ZF_CLASS(TGRCustomControl, TCustomControl)
public:
    explicit TGRCustomControl(TComponent* AOwner = nullptr);

    bool AlphaBlend() const { return FLook.AlphaBlend; }
    virtual void SetAlphaBlend(bool Value);
    uint8_t AlphaBlendValue() const { return FLook.AlphaBlendValue; }
    virtual void SetAlphaBlendValue(uint8_t Value);
    bool Transparent() const { return FLook.Transparent; }
    void SetTransparent(bool Value);
    int32_t Color() const { return FLook.Color; }
    void SetColor(int32_t Value);
    TGRFrame* Frame() const { return FLook.Frame; }
    TGRFrame* HotFrame() const { return FLook.HotFrame; }
    TFont32* Font32() const { return FLook.Font32; }
    bool MouseInControl() const { return FLook.MouseInControl; }
    bool NeedsRedraw() const { return FLook.NeedsRedraw; }
    bool NeedsRebuild() const { return FLook.NeedsRebuild; }
    const TBitmap32& Buffer() const { return FLook.Buffer; }
    const TBitmap32& Image() const { return FLook.Image; }

    // Raised whenever the control invalidates itself.
    TNotifyEvent OnChange;
    // Raised after each paint.
    std::function<void(TObject* Sender, cairo_t* Canvas)> OnPainted;

    // While updates are pending the control does not invalidate.
    void BeginUpdate() { ++FLook.UpdateCount; }
    void EndUpdate();
    // Image and buffer are made anew at the next paint.
    void InvalidateAll();
    void Invalidate() override;
    // A painted child changed: a windowless one is composed into this control's image.
    void ChildChanged(TControl* Child);

    // Recomposes the buffer: the background (the painted parent's look when transparent or blended, else
    // transparent black or the colour), then the image, rebuilt when needed.
    void Redraw(bool AllowTransparency);
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

    void MouseEnter() override;
    void MouseLeave() override;

    // --- for descendants ---
    // Paints the control's content; true when the painting is complete.
    virtual bool DoPaint(TBitmap32* Image);
    virtual void BeforePaint(TBitmap32* Image);
    virtual void PaintFrame(TBitmap32* Image);
    virtual TGRFrame* GetFrame() { return FLook.CurrentFrame(); }
    virtual void FrameChanged();
    virtual void FontChanged();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // The parent's look under the control, made opaque.
    virtual void PaintParentBackground(TBitmap32* Buffer);

protected:
    void Resize() override;
    // Builds the image; answers whether it must be built again.
    bool RenderImage();

private:
    TGRPaintedLook FLook;
};

// A windowless painted control: its painted parent composes its image into its own.
class TGRGraphicControl : public TControl {
    ZF_CLASS(TGRGraphicControl, TControl)
public:
    explicit TGRGraphicControl(TComponent* AOwner = nullptr);

    bool AlphaBlend() const { return FLook.AlphaBlend; }
    virtual void SetAlphaBlend(bool Value);
    uint8_t AlphaBlendValue() const { return FLook.AlphaBlendValue; }
    virtual void SetAlphaBlendValue(uint8_t Value);
    bool Transparent() const { return FLook.Transparent; }
    void SetTransparent(bool Value);
    void SetColor(int32_t Value);
    // Colour, frames, font, hover state and image.
    const TGRPaintedLook& Look() const { return FLook; }

    void InvalidateAll();
    void Invalidate() override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Rebuilds the image when needed and draws it into Target at Position, at its opacity.
    void DrawInto(TBitmap32* Target, int X, int Y);

    virtual bool DoPaint(TBitmap32* Image);
    virtual void BeforePaint(TBitmap32* Image);
    virtual void PaintFrame(TBitmap32* Image);
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();

protected:
    void Resize() override;

private:
    TGRPaintedLook FLook;
};

} // namespace zf
