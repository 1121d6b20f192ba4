#pragma once
// TvxScrollBox moves one inner object, the scroll content, inside the viewport its style gives ("content"),
// and drives the style's vertical and horizontal scroll bars; it scrolls by bar, wheel, mouse dragging with
// a fling, the edge zone while something is dragged over it, and by program. Subclasses shape what is
// scrolled through the content hooks. The vertical and framed boxes differ only in style and width.

#include "vector/controls/tracks.h"
#include "vector/scene/background.h"

namespace zf {

class TvxFloatAnimation;
class TvxScrollBox;
class TvxTimer;

class TvxScrollContent : public TvxContent {
    ZF_CLASS(TvxScrollContent, TvxContent)
public:
    explicit TvxScrollContent(TComponent* AOwner = nullptr);
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    // The viewport's repaint rectangle.
    TvxRect UpdateRect() override;
    // The visible window in content coordinates.
    TvxRect ClipRect() override;
    void Paint() override;
    // Children scrolled out of the window are not hit.
    TvxVisualObject* ObjectByPoint(float X, float Y) override;

private:
    TvxScrollBox* Box() const;
};

class TvxScrollBox : public TvxControl {
    ZF_CLASS(TvxScrollBox, TvxControl)
public:
    explicit TvxScrollBox(TComponent* AOwner = nullptr);
    ~TvxScrollBox() override;
    void AddObject(TvxObject* AObject) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    // A pan scrolls by its movement.
    void Gesture(int Kind, const TvxPoint& APoint, float AValue, const TvxPoint& ASecond) override;
    void MouseLeave() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;

    // --- hooks of the subclasses ---
    virtual void ContentAddObject(TvxObject*) {}
    virtual void ContentBeforeRemoveObject(TvxObject*) {}
    virtual void ContentRemoveObject(TvxObject*) {}
    virtual void HScrollChange(TObject* Sender);
    virtual void VScrollChange(TObject* Sender);
    virtual void ScrollStartTracking(TObject*) {}
    virtual void ScrollEndTracking(TObject*) { Invalidate(); }
    virtual void DoScrollChanged();
    virtual void ContentSizeChanged() { Realign(); }
    virtual TvxRect GetContentBounds();
    virtual void ContentPaint(TvxCanvas*, const TvxRect&) {}
    virtual void RealignContent(const TvxRect& R);
    virtual void ScrollIntoView(TvxVisualObject* AObject);

    // --- scrolling ---
    void ScrollTo(float Dx, float Dy);
    void Centre();
    // The edge-zone scrolling while something is dragged over the box.
    void CheckScrollMouseZone();
    void EndScrollTimer();
    TvxRect ContentRect();
    float ClientWidth();
    float ClientHeight();
    bool ScrollBarsVisible();
    bool InScroll();
    int ContentChildrenCount();
    TvxObject* ContentChildren(int Index);
    float VScrollBarValue();
    float HScrollBarValue();
    void InViewRect() {}

    TvxScrollContent* Content() const { return FContent; }
    TvxVisualObject* StyleContent() const { return FStyleContent; }
    TvxScrollBar* VScrollBar() const { return FVScrollBar; }
    TvxScrollBar* HScrollBar() const { return FHScrollBar; }
    TvxTimer* ScrollTimer() const { return FScrollTimer; }
    TvxFloatAnimation* VScrollAnimation() const { return FVAni; }

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value) { FAutoHide = Value; }
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool Value) { FAnimated = Value; }
    bool DisableMouseWheel() const { return FDisableMouseWheel; }
    void SetDisableMouseWheel(bool Value) { FDisableMouseWheel = Value; }
    bool MouseTracking() const { return FMouseTracking; }
    void SetMouseTracking(bool Value) { FMouseTracking = Value; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool Value);
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);
    bool UseSmallScrollBars() const { return FUseSmallScrollBars; }
    void SetUseSmallScrollBars(bool Value);
    bool CleanTrackBars() const { return FCleanTrackBars; }
    void SetCleanTrackBars(bool Value);
    const TNotifyEvent& OnScrollChanged() const { return FOnScrollChanged; }
    void SetOnScrollChanged(TNotifyEvent Value) { FOnScrollChanged = std::move(Value); }

protected:
    // One pass over both bars; true when a bar's visibility changed and the layout must run again.
    bool ScrollBarPass();
    // Moves the content to the bar's value on one axis.
    void ApplyBarChange(bool Vertical);
    TvxFloatAnimation* BarAnimation(TvxScrollBar* Bar, TvxFloatAnimation*& Slot);
    void AnimateBar(TvxScrollBar* Bar, TvxFloatAnimation*& Slot, float Target);

    TvxScrollContent* FContent = nullptr; // owned as a child
    TvxVisualObject* FStyleContent = nullptr;
    TvxScrollBar* FHScrollBar = nullptr;
    TvxScrollBar* FVScrollBar = nullptr;
    float FHScrollPos = 0;
    float FVScrollPos = 0;
    bool FInScroll = false;
    bool FInContentSizeChanged = false;
    bool FTracking = false;
    TvxPoint FDownPoint{}, FLastPoint{}, FLastDelta{};
    TvxFloatAnimation* FVAni = nullptr; // child of the vertical bar
    TvxFloatAnimation* FHAni = nullptr; // child of the horizontal bar
    TvxTimer* FScrollTimer = nullptr;   // owned
    bool FAutoHide = true;
    bool FAnimated = true;
    bool FDisableMouseWheel = false;
    bool FMouseTracking = false;
    bool FShowScrollBars = true;
    bool FShowSizeGrip = false;
    bool FUseSmallScrollBars = false;
    bool FCleanTrackBars = false;
    TNotifyEvent FOnScrollChanged;
};

class TvxVertScrollBox : public TvxScrollBox {
    ZF_CLASS(TvxVertScrollBox, TvxScrollBox)
public:
    explicit TvxVertScrollBox(TComponent* AOwner = nullptr);
    // Only vertical overflow: the content is as wide as the viewport.
    TvxRect GetContentBounds() override;
};

class TvxFramedScrollBox : public TvxScrollBox {
    ZF_CLASS(TvxFramedScrollBox, TvxScrollBox)
public:
    using TvxScrollBox::TvxScrollBox;
};

class TvxFramedVertScrollBox : public TvxVertScrollBox {
    ZF_CLASS(TvxFramedVertScrollBox, TvxVertScrollBox)
public:
    explicit TvxFramedVertScrollBox(TComponent* AOwner = nullptr);
};

} // namespace zf
