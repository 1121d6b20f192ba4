#pragma once
// Indicators: TvxProgressBar fills part of its style's track in proportion to its value (TvxProgressCell is
// the same as a grid cell); TvxAniIndicator draws a ring of spokes or dots over which a dark highlight
// travels while enabled, driven by the kit's animation clock.

#include "vector/controls/tracks.h"

namespace zf {

class TvxBrush;
class TvxFloatAnimation;

class TvxProgressBar : public TvxControl {
    ZF_CLASS(TvxProgressBar, TvxControl)
public:
    explicit TvxProgressBar(TComponent* AOwner = nullptr);
    ~TvxProgressBar() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void ApplyStyle() override;
    void Realign() override;

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* FillEmpty() const { return FFillEmpty; }
    void SetFillEmpty(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    float Min() const { return FMin; }
    void SetMin(float Value) { FMin = Value; }
    float Max() const { return FMax; }
    void SetMax(float Value) { FMax = Value; }
    float Value() const { return FValue; }
    // Limited to Min .. Max.
    void SetValue(float Value);
    TvxOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TvxOrientation Value);

private:
    TvxBrush* FFill = nullptr;      // owned
    TvxBrush* FFillEmpty = nullptr; // owned
    float FMin = 0;
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    float FValue = 0;
    float FMax = 100;
    TvxOrientation FOrientation = vxHorizontal;
};

class TvxProgressCell : public TvxProgressBar {
    ZF_CLASS(TvxProgressCell, TvxProgressBar)
public:
    using TvxProgressBar::TvxProgressBar;
};

enum TvxAniIndicatorStyle { vxAniIndicatorLine, vxAniIndicatorCircle };
ZF_ENUM_NAMES(TvxAniIndicatorStyle, "vxAniIndicatorLine", "vxAniIndicatorCircle")

class TvxAniIndicator : public TvxControl {
    ZF_CLASS(TvxAniIndicator, TvxControl)
public:
    explicit TvxAniIndicator(TComponent* AOwner = nullptr);
    void Paint() override;
    // Its own Enabled: starts and stops the clock animation.
    bool IndicatorEnabled() const { return FIndicatorEnabled; }
    void SetIndicatorEnabled(bool Value);
    TvxAniIndicatorStyle Style() const { return FStyle; }
    void SetStyle(TvxAniIndicatorStyle Value);
    // The brightness (0 .. 1) of element I of N at clock reading A (whole degrees).
    static float ElementAlpha(int I, int N, int A);
    TvxVisualObject* ClockObject() const { return FClock; }
    TvxFloatAnimation* ClockAnimation() const { return FAni; }

private:
    TvxVisualObject* FClock = nullptr; // child
    TvxFloatAnimation* FAni = nullptr; // owned
    bool FIndicatorEnabled = false;
    TvxAniIndicatorStyle FStyle = vxAniIndicatorLine;
};

} // namespace zf
