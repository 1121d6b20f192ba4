#pragma once
// TvxMacSelection: the kit's selection frame with four more grips in the middle of its sides, a rectangle
// its bounds keep to, Shift and Alt as switches for proportional and fixed-ratio sizing, resize cursors
// that follow the frame's rotation, begin and end events for moving and sizing, and a hover colour.

#include "vector/scene/selection.h"

namespace zf {

class TvxMacSelection : public TvxSelection {
    ZF_CLASS(TvxMacSelection, TvxSelection)
public:
    explicit TvxMacSelection(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseLeave() override;
    void Paint() override;
    bool PointInObject(float X, float Y) override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;
    bool IsMouseOverSizing() override;

    virtual void DoBeginTrack();
    virtual void DoEndTrack();
    virtual void DoBeginSizing();
    virtual void DoEndSizing();

    // The grip under the mouse, round the frame: 1 left side, 2 bottom-left, 3 bottom side, 4 bottom-right,
    // 5 right side, 6 top-right, 7 top side, 8 top-left; 0 none.
    int HotPoint() const;
    // The square of a side grip (0 left, 1 top, 2 right, 3 bottom), centred on the side.
    TvxRect SideGripRect(int Side);
    const TvxRect& ConstraintRect() const { return FConstraintRect; }
    void SetConstraintRect(const TvxRect& Value);

    bool ShiftIsProportional() const { return FShiftIsProportional; }
    void SetShiftIsProportional(bool Value) { FShiftIsProportional = Value; }
    bool AltIsFixedRatio() const { return FAltIsFixedRatio; }
    void SetAltIsFixedRatio(bool Value) { FAltIsFixedRatio = Value; }
    const TNotifyEvent& OnBeginTrack() const { return FOnBeginTrack; }
    void SetOnBeginTrack(TNotifyEvent Value) { FOnBeginTrack = std::move(Value); }
    const TNotifyEvent& OnEndTrack() const { return FOnEndTrack; }
    void SetOnEndTrack(TNotifyEvent Value) { FOnEndTrack = std::move(Value); }
    const TNotifyEvent& OnBeginSizing() const { return FOnBeginSizing; }
    void SetOnBeginSizing(TNotifyEvent Value) { FOnBeginSizing = std::move(Value); }
    const TNotifyEvent& OnEndSizing() const { return FOnEndSizing; }
    void SetOnEndSizing(TNotifyEvent Value) { FOnEndSizing = std::move(Value); }

private:
    bool AnyCornerSizing() const;
    bool AnySideSizing() const;

    bool FAltIsFixedRatio = false;
    bool FSideSizing[4] = {false, false, false, false}; // left, top, right, bottom
    TNotifyEvent FOnBeginSizing, FOnEndSizing, FOnBeginTrack, FOnEndTrack;
    bool FShiftIsProportional = false;
    bool FSideHot[4] = {false, false, false, false};
    TvxRect FConstraintRect{};
    bool FMoved = false;
    bool FSavedProportional = false;
    bool FSavedUseFixedRatio = false;
};

} // namespace zf
