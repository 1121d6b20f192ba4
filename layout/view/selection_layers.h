/*
 * Declares three selection layers for the image viewer, each derived from the one before. The
 * first builds on the rubber band layer and adds aspect ratio, frame look, shading and change
 * notifications, with its geometry steps virtual so that a subclass can replace them. The second
 * owns a list of hot spots, remembers the one under the mouse, and overrides the mouse, hit test
 * and overlay entry points to serve them. The third reacts to changes of the viewer's active
 * layers and handles presses itself.
 */
#pragma once
// The selection over the viewer's picture (drawn by dragging, kept inside the picture, optionally with a fixed
// aspect ratio, composition guides and a darkened outside), the selection that also carries clickable hot
// spots, and the multi-select frame that takes part in the viewer's active layers.

#include <memory>

#include "helpers/files/hot_spots.h"
#include "layout/view/viewer_layers.h"

namespace zf {

// A forward declaration is enough, as the menu is held here by pointer alone.
class TPopupMenu;

using TcvLocationChangedEvent =
    std::function<void(TObject* Sender, const TViewFloatRect& OldLocation, const TViewFloatRect& NewLocation)>;

// An option bit of this unit: the visibility change it comes with is not announced.
inline constexpr uint32_t LOB_QUIET = 0x00800000;

class TcvSelectionLayer : public TcvRubberBandLayer {
    ZF_CLASS(TcvSelectionLayer, TcvRubberBandLayer)
public:
    explicit TcvSelectionLayer(TcvImageViewer* Viewer);
    ~TcvSelectionLayer() override;

    // A plain field, like KeepAspectRatio, the aspect pair and OutsideShade: assigning one runs no
    // code, so the assignment itself repaints nothing and refits nothing. The frame style and the
    // two colours go through setters instead.
    uint8_t Guides = 0;
    bool KeepAspectRatio = false;
    // Height to width: with AspectHeight 2 and the default AspectWidth 1, ResetLocation gives a
    // frame 30 wide and 60 high on the control.
    double AspectHeight = 1.0, AspectWidth = 1.0;
    int LastPressX = 0, LastPressY = 0;
    uint8_t OutsideShade = 0;
    uint8_t FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(uint8_t Value);
    TColor32 FrameColor1() const { return FFrameColor1; }
    void SetFrameColor1(TColor32 Value);
    TColor32 FrameColor2() const { return FFrameColor2; }
    void SetFrameColor2(TColor32 Value);
    bool BringToFrontOnClick = true;
    TPopupMenu* PopupMenu = nullptr;
    TcvLocationChangedEvent OnLocationChanged;
    bool KeepInsidePicture = true;
    TNotifyEvent OnSelectionCreated;
    TNotifyEvent OnVisibilityChanged;
    // Reports whether a cache exists at the moment; asking does not build one.
    bool HasShadeCache() const { return FShadeCache != nullptr; }

    // Gets the old rectangle alone, while OnLocationChanged takes both, so the new one has to be
    // read from the layer, which must already have moved.
    virtual void DoLocationChanged(const TViewFloatRect& OldLocation);
    virtual bool WheelUp(lcl::TShiftState Shift, TPoint MousePos);
    virtual bool WheelDown(lcl::TShiftState Shift, TPoint MousePos);
    // Leaves the key untouched. The key comes by reference, so an override can set it to 0 to mark
    // it as consumed.
    virtual void KeyDown(uint16_t& Key, lcl::TShiftState Shift) { (void)Key, (void)Shift; }
    virtual void KeyUp(uint16_t& Key, lcl::TShiftState Shift) { (void)Key, (void)Shift; }
    virtual void KeyPress(std::string& Key) { (void)Key; }
    virtual TViewFloatRect AspectRectDrawing(const TViewFloatRect& R, lcl::TShiftState Shift, TPoint P);
    virtual void DoSelectionCreated();
    virtual void VisibilityChanged();
    virtual TViewFloatRect AspectRect(const TViewFloatRect& R, lcl::TShiftState Shift);
    virtual void FreeShadeCache();
    virtual void ResetLocation();
    // Show and Hide both end in SetVisible, so code that must run on either change belongs there.
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

    void SetLayerOptions(uint32_t Value) override;
    void SetIndex(int Value) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void Paint(TBitmap32* Buffer) override;

protected:
    bool DoHitTest(int X, int Y) override;
    // NewLocation is in and out: the dragged rectangle is corrected in place, with OldLocation as
    // the fixed point of comparison.
    void DoResizing(const TViewFloatRect& OldLocation, TViewFloatRect& NewLocation, TRBDragState DragState,
                    lcl::TShiftState Shift) override;
    void PaintSelection(TBitmap32* Buffer);
    void BuildStipple();

private:
    uint8_t FFrameStyle = 0;
    TColor32 FFrameColor1 = clWhite32;
    TColor32 FFrameColor2 = 0xFFC0C0C0;
    // Owned, and null while there is no cache.
    std::unique_ptr<TcvBitmap32, TObjectDeleter> FShadeCache;
    TRect FCacheRef;
};

class TcvHotSpotSelectionLayer : public TcvSelectionLayer {
    ZF_CLASS(TcvHotSpotSelectionLayer, TcvSelectionLayer)
public:
    explicit TcvHotSpotSelectionLayer(TcvImageViewer* Viewer);
    ~TcvHotSpotSelectionLayer() override;

    TLVHotSpots* HotSpots() const { return FHotSpots.get(); }
    TLvHotSpot* HoverHotSpot() const { return FHoverHotSpot; }
    // 0: the viewer's bitmap rectangle, 1: its viewport, 2: this layer's frame.
    uint8_t HotSpotOrigin = 2;

    virtual void LeaveHotSpot();
    virtual void UpdateHover(TPoint P);
    virtual TLvHotSpot* HotSpotAt(TPoint P);
    virtual void GetHotSpotReference(TRect& R, double& Zoom);
    virtual void PaintHotSpots(TBitmap32* Buffer);
    virtual bool IsOverHotSpot(TPoint P);

    bool DblClick(lcl::TShiftState Shift, int X, int Y) override;
    void FocusEnter() override;
    void FocusExit() override;
    void PaintOverlay(TBitmap32* Buffer) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

protected:
    bool DoHitTest(int X, int Y) override;

private:
    std::unique_ptr<TLVHotSpots, TObjectDeleter> FHotSpots;
    // Not owned, unlike the list above: it has to be cleared before the spot it points to is
    // freed.
    TLvHotSpot* FHoverHotSpot = nullptr;
    TCursor FSavedCursor = 0;
};

class TcvMultiSelectLayer : public TcvHotSpotSelectionLayer {
    ZF_CLASS(TcvMultiSelectLayer, TcvHotSpotSelectionLayer)
public:
    explicit TcvMultiSelectLayer(TcvImageViewer* Viewer);

    TRBHandles ActiveHandles;
    void ActiveLayersChanged() override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
};

} // namespace zf
