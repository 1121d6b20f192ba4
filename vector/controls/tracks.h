#pragma once
// Tracks map a value between Min and Max to the place of a draggable thumb found in their style. With a
// viewport size the track is a scroll track (proportional thumb, paging clicks), without one a slider.
// TvxTrackBar is the slider of the user interface; TvxScrollBar combines two tracks and four arrow buttons
// from its style; TvxSmallScrollBar is its slim form.

#include <vector>

#include "vector/controls/buttons.h"

namespace zf {

class TvxCustomTrack;
class TvxRoundRect;

enum TvxOrientation { vxHorizontal, vxVertical };
ZF_ENUM_NAMES(TvxOrientation, "vxHorizontal", "vxVertical")
enum TvxTrackbarStyle { vxTrackDefault, vxTrackOSX };
ZF_ENUM_NAMES(TvxTrackbarStyle, "vxTrackDefault", "vxTrackOSX")

class TvxThumb : public TvxControl {
    ZF_CLASS(TvxThumb, TvxControl)
public:
    explicit TvxThumb(TComponent* AOwner = nullptr);
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    TvxCustomTrack* Track() const { return FTrack; }
    bool Pressed() const { return FPressed; }
    const TvxPoint& PressPoint() const { return FPressPoint; }

private:
    friend class TvxCustomTrack;
    friend class TvxTrackBar;
    TvxCustomTrack* FTrack = nullptr;
    TvxPoint FPressPoint{};
    bool FPressed = false;
    bool FRewire = false; // a look of the track bar took its handlers for a while
};

class TvxCustomTrack : public TvxControl {
    ZF_CLASS(TvxCustomTrack, TvxControl)
public:
    explicit TvxCustomTrack(TComponent* AOwner = nullptr);
    Variant GetData() override;
    // An event text sets OnChange; a number sets Value; anything else sets Value to Min.
    void SetData(const Variant& Value) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseLeave() override;
    void Paint() override;
    void PaintChildren() override;
    void Realign() override;

    // The style's "thumb", wired to this track on every call; nullptr without one.
    TvxThumb* Thumb();
    bool IsTracking();
    TvxRect GetThumbRect();

    float Value() const { return FValue; }
    virtual void SetValue(float X);
    float Min() const { return FMin; }
    virtual void SetMin(float X);
    float Max() const { return FMax; }
    virtual void SetMax(float X);
    float Frequency() const { return FFrequency; }
    virtual void SetFrequency(float X);
    float ViewportSize() const { return FViewportSize; }
    void SetViewportSize(float X);
    TvxOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TvxOrientation Value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    bool CleanTrack() const { return FCleanTrack; }
    void SetCleanTrack(bool Value);
    // Written by a scroll bar that owns the track: no events, no limits.
    void SetRangeDirect(float AMin, float AMax, float AValue);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnTracking() const { return FOnTracking; }
    void SetOnTracking(TNotifyEvent Value) { FOnTracking = std::move(Value); }
    const TNotifyEvent& OnStartTracking() const { return FOnStartTracking; }
    void SetOnStartTracking(TNotifyEvent Value) { FOnStartTracking = std::move(Value); }
    const TNotifyEvent& OnEndTracking() const { return FOnEndTracking; }
    void SetOnEndTracking(TNotifyEvent Value) { FOnEndTracking = std::move(Value); }

protected:
    friend class TvxThumb;
    void ThumbMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    void ThumbMouseMove(TShiftState Shift, float X, float Y);
    void ThumbMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
    void ThumbDblClick();
    // The value of a point in track coordinates along the axis.
    float ValueAt(float X, float Y);

    bool FCleanTrack = false;
    bool FThumbPressing = false;
    TNotifyEvent FOnEndTracking;
    TNotifyEvent FOnStartTracking;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnTracking;
    float FValue = 0;
    float FMin = 0;
    float FMax = 100;
    float FViewportSize = 0;
    TvxOrientation FOrientation = vxHorizontal;
    bool FTracking = true;
    float FFrequency = 1;
    bool FDragStarted = false;
};

class TvxTrack : public TvxCustomTrack {
    ZF_CLASS(TvxTrack, TvxCustomTrack)
public:
    using TvxCustomTrack::TvxCustomTrack;
};

class TvxHudTrack : public TvxTrack {
    ZF_CLASS(TvxHudTrack, TvxTrack)
public:
    using TvxTrack::TvxTrack;
};

class TvxTrackBar : public TvxCustomTrack {
    ZF_CLASS(TvxTrackBar, TvxCustomTrack)
public:
    explicit TvxTrackBar(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    void FreeStyle() override;
    void Paint() override;
    void MouseLeave() override;
    virtual void PaintOSXTrack();
    TvxTrackbarStyle TrackbarStyle() const { return FTrackbarStyle; }
    void SetTrackbarStyle(TvxTrackbarStyle Value);

protected:
    void PaintOSXThumb(TObject* Sender, TvxCanvas* Canvas, const TvxRect& R);
    // The faint line around the background part (present).
    void PaintOSXOutline();
    TvxRoundRect* FBackground = nullptr;
    TvxTrackbarStyle FTrackbarStyle = vxTrackDefault;
};

class TvxHudTrackBar : public TvxTrackBar {
    ZF_CLASS(TvxHudTrackBar, TvxTrackBar)
public:
    using TvxTrackBar::TvxTrackBar;
};

class TvxScrollBar : public TvxControl {
    ZF_CLASS(TvxScrollBar, TvxControl)
public:
    explicit TvxScrollBar(TComponent* AOwner = nullptr);
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void Realign() override;
    void FreeStyle() override;

    float Value() const { return FValue; }
    void SetValue(float X);
    float Min() const { return FMin; }
    void SetMin(float X);
    float Max() const { return FMax; }
    void SetMax(float X);
    float ViewportSize() const { return FViewportSize; }
    void SetViewportSize(float X);
    TvxOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TvxOrientation Value);
    float SmallChange() const { return FSmallChange; }
    void SetSmallChange(float Value) { FSmallChange = Value; }
    bool CleanTrackBars() const { return FCleanTrackBars; }
    void SetCleanTrackBars(bool Value);
    bool IsTracking();
    TvxCustomTrack* HTrack() const { return FHTrack; }
    TvxCustomTrack* VTrack() const { return FVTrack; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnStartTracking() const { return FOnStartTracking; }
    void SetOnStartTracking(TNotifyEvent Value) { FOnStartTracking = std::move(Value); }
    const TNotifyEvent& OnEndTracking() const { return FOnEndTracking; }
    void SetOnEndTracking(TNotifyEvent Value) { FOnEndTracking = std::move(Value); }

protected:
    void WireTrack(TvxCustomTrack* T, TvxOrientation O);

    bool FCleanTrackBars = false;
    TNotifyEvent FOnEndTracking;
    TNotifyEvent FOnStartTracking;
    float FValue = 0;
    float FMin = 0;
    float FMax = 100;
    float FViewportSize = 0;
    TvxOrientation FOrientation = vxHorizontal;
    float FSmallChange = 1;
    TNotifyEvent FOnChange;
    TvxCustomTrack* FHTrack = nullptr;
    TvxCustomTrack* FVTrack = nullptr;
    std::vector<TvxObject*> FWired; // style parts that have our handlers
};

class TvxSmallScrollBar : public TvxScrollBar {
    ZF_CLASS(TvxSmallScrollBar, TvxScrollBar)
public:
    explicit TvxSmallScrollBar(TComponent* AOwner = nullptr);
};

class TvxHudScrollBar : public TvxScrollBar {
    ZF_CLASS(TvxHudScrollBar, TvxScrollBar)
public:
    using TvxScrollBar::TvxScrollBar;
};

} // namespace zf
