#pragma once
// Controls whose whole look is composed in layout rasters: an image (frame, the descendant's painting and
// windowless painted children) over a buffer that holds the control's background, with transparency over a
// painted parent, whole-control opacity, a frame and a hover frame, and a layout text font. Descendants
// paint through DoPaint.

#include <cstdint>
#include <functional>

#include "layout/graphics/backgrounds.h"
#include "layout/bitmap/raster.h"
#include "layout/graphics/font32.h"
#include "platform/lcl/controls.h"

typedef struct _cairo cairo_t;

namespace zf {

class TGRGraphicControl;
class TPopupMenu;

// One look of a styled painted control: whether it applies, its colour and its frame.
class TGRStyleEntry : public TPersistent {
    ZF_CLASS(TGRStyleEntry, TPersistent)
public:
    explicit TGRStyleEntry(TPersistent* AOwner = nullptr);
    ~TGRStyleEntry() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int32_t Color() const { return FColor; }
    void SetColor(int32_t Value) { FColor = Value; }
    TGRFrame* Frame() const { return FFrame; }

private:
    bool FEnabled = false;
    int32_t FColor;
    TGRFrame* FFrame; // owned
};

// A style several painted controls can share: the first entry tells whether hovering changes the look, the
// hot entry is used while the mouse is over a control and its frame is enabled, the normal entry otherwise.
class TGRStyle : public TComponent {
    ZF_CLASS(TGRStyle, TComponent)
public:
    explicit TGRStyle(TComponent* AOwner = nullptr);
    ~TGRStyle() override;
    TGRStyleEntry* First() const { return FEntries[0]; }
    TGRStyleEntry* Hot() const { return FEntries[1]; }
    TGRStyleEntry* Normal() const { return FEntries[2]; }

private:
    TGRStyleEntry* FEntries[3]; // owned
};

// Draws the source rectangle of Source blended (at its master alpha) and stretched onto (X, Y, W, H) of the
// canvas. Set at program start like the other platform routines; the default draws with Cairo.
using TBlendBitmapToDC = std::function<void(cairo_t* Dest, int X, int Y, int W, int H, const TBitmap32& Source,
                                            int SrcX, int SrcY, int SrcW, int SrcH)>;
TBlendBitmapToDC& BlendBitmapToDC();
// The one context menu the painted controls without a menu of their own fill when asked for theirs.
TPopupMenu* PaintedControlsMenu();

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
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

    // The control's own context menu (not owned), or nullptr.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    // The menu a right click shows: the own one, else the shared one as FillPopupMenu leaves it, when it has
    // items; nullptr for none.
    virtual TPopupMenu* GetPopupMenu();
    // An optional shared style (not owned; cleared when it is freed).
    TGRStyle* Style() const { return FStyle; }
    void SetStyle(TGRStyle* Value);
    // The style's entry for the control's state: the hot one while the mouse is over it and its frame is
    // enabled, else the normal one; nullptr without a style or when that entry is disabled.
    virtual TGRStyleEntry* GetStyleEntry();

    // --- for descendants ---
    // Paints the control's content; true when the painting is complete.
    virtual bool DoPaint(TBitmap32* Image);
    virtual void BeforePaint(TBitmap32* Image);
    virtual void PaintFrame(TBitmap32* Image);
    virtual TGRFrame* GetFrame();
    virtual void ClearPopupMenu(TPopupMenu* Menu);
    virtual void FillPopupMenu(TPopupMenu* Menu);
    virtual void FrameChanged();
    virtual void FontChanged();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // The parent's look under the control, made opaque.
    virtual void PaintParentBackground(TBitmap32* Buffer);

protected:
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Builds the image; answers whether it must be built again.
    bool RenderImage();
    // Dragging the control with the left button moves its form (no property sets it).
    bool FDragMovesForm = false;

private:
    TGRPaintedLook FLook;
    TPopupMenu* FPopupMenu = nullptr;
    TGRStyle* FStyle = nullptr;
    lcl::TPoint FDownPoint;
    lcl::TShiftState FDownShift;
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
