#pragma once
// TvxImage32StraightenLayer: the user draws a reference line over the picture (a horizon, a wall) and the
// layer turns it into a straightening angle in degrees, folded into -60..60 and added to the angle reached by
// the previous line, shown beside the line as "angle: ".

#include "vector/scene/control.h"

namespace zf {

class TvxImage32StraightenLayer : public TvxControl {
    ZF_CLASS(TvxImage32StraightenLayer, TvxControl)
public:
    explicit TvxImage32StraightenLayer(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    float Angle() const { return FAngle; }
    // Shown until the next new line, which starts again from BaseAngle.
    void SetAngle(float Value);
    float BaseAngle() const { return FBaseAngle; }
    bool ShowLabel() const { return FShowLabel; }
    void SetShowLabel(bool Value);
    const TvxPoint& StartPoint() const { return FStartPoint; }
    const TvxPoint& EndPoint() const { return FEndPoint; }
    const TvxRect& StartHandle() const { return FStartHandle; }
    const TvxRect& EndHandle() const { return FEndHandle; }
    const TvxRect& LabelRect() const { return FLabelRect; }
    // The label as painted: "angle: " and the angle with two decimals.
    std::string LabelText() const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnEndChange() const { return FOnEndChange; }
    void SetOnEndChange(TNotifyEvent Value) { FOnEndChange = std::move(Value); }

    virtual void DoChange();
    virtual void DoEndChange();
    // Both ends to (0, 0): no line, no label.
    virtual void Reset();

    // The angle of the line from Start to End plus Base, folded into -60..60; Previous for a line of no
    // length, which has no angle.
    static float LineAngle(const TvxPoint& Start, const TvxPoint& End, float Base, float Previous);

private:
    void UpdateAngle();

    float FAngle = 0;
    float FBaseAngle = 0;
    TvxPoint FStartPoint{}, FEndPoint{};
    TvxRect FStartHandle{}, FEndHandle{}, FLabelRect{}, FDirtyRect{};
    bool FShowLabel = true;
    bool FStartGrabbed = false, FEndGrabbed = false;
    TNotifyEvent FOnChange, FOnEndChange;
};

} // namespace zf
