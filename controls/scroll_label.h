#pragma once
// TvxMacScrollLabel: a one-line text that may be longer than its room. The overflow is clipped, orange
// marks show where text is hidden, and while the mouse rests on it the text slides to and fro so that it
// can be read whole; when the mouse leaves it glides back to its resting place.

#include "vector/core/canvas.h"
#include "vector/scene/background.h"

namespace zf {

class TvxBounds;
class TvxBrush;
class TvxFont;
class TvxMacLabel;
class TvxTimer;

class TvxMacScrollLabel : public TvxLayout {
    ZF_CLASS(TvxMacScrollLabel, TvxLayout)
public:
    using TvxLayout::TvxLayout;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    std::string GetHint() override;
    void SetHint(const std::string& Value) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;

    virtual void DoStartScrolling();

    std::string Text() const;
    void SetText(const std::string& Value);
    TvxFont* Font() const;
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const;
    void SetFontFill(TvxBrush* Value);
    std::string FontColor() const;
    void SetFontColor(const std::string& Value);
    bool Shadow() const;
    void SetShadow(bool Value);
    bool ShowCaret() const { return FShowCaret; }
    void SetShowCaret(bool Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    TvxTextAlign VertTextAlign() const;
    void SetVertTextAlign(TvxTextAlign Value);
    int Delay() const { return FDelay; }
    void SetDelay(int Value) { FDelay = Value; }
    int Speed() const { return FSpeed; }
    void SetSpeed(int Value) { FSpeed = Value; }
    TvxBounds* LabelPadding() const;
    void SetLabelPadding(TvxBounds* Value);
    bool LabelShowHint() const;
    void SetLabelShowHint(bool Value);
    const TNotifyEvent& OnStartScrolling() const { return FOnStartScrolling; }
    void SetOnStartScrolling(TNotifyEvent Value) { FOnStartScrolling = std::move(Value); }

    TvxMacLabel* Label() const { return FLabel; }
    TvxTimer* Timer() const { return FTimer; }
    float RestingX() const { return FRestingX; }

private:
    // Puts the label at the resting place of the alignment.
    void PlaceLabel();
    void StartStep();
    void MoveStep();

    int FDelay = 1000;
    TvxMacLabel* FLabel = nullptr; // owned
    bool FShowCaret = false;
    int FSpeed = 30;
    TvxTextAlign FTextAlign = vxTextAlignNear;
    float FRestingX = 0;
    TvxTimer* FTimer = nullptr; // owned; TagFloat holds the direction, -1 or +1
    TNotifyEvent FOnStartScrolling;
};

} // namespace zf
