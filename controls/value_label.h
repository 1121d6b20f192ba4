#pragma once
// TvxMacValueLabel: the small pill-shaped number field beside a track bar. A number box with its own rounded
// background (fill, stroke and radii of its own), a brighter background on hover and focus, wheel stepping,
// and a two-way link to a track bar given as its binding source.

#include "vector/controls/number_box.h"

namespace zf {

class TvxBrush;
class TvxRectangle;

class TvxMacValueLabel : public TvxNumberBox {
    ZF_CLASS(TvxMacValueLabel, TvxNumberBox)
public:
    explicit TvxMacValueLabel(TComponent* AOwner = nullptr);
    ~TvxMacValueLabel() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KillFocus() override;
    void SetFocus() override;
    void Change() override;
    void SetBindingSource(TvxControl* Value) override;

    bool ShowHover() const { return FShowHover; }
    // Also whether the label takes mouse input.
    void SetShowHover(bool Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float xRadius() const { return FxRadius; }
    void SetxRadius(float Value);
    float yRadius() const { return FyRadius; }
    void SetyRadius(float Value);
    // The style's "background" rectangle, or nullptr.
    TvxRectangle* Background() const { return FBackground; }

private:
    void SetBackgroundOpacity(float Value);

    TvxBrush* FFill = nullptr;   // owned
    TvxBrush* FStroke = nullptr; // owned
    bool FShowHover = true;
    TvxRectangle* FBackground = nullptr;
    float FxRadius = 9;
    float FyRadius = 9;
};

} // namespace zf
