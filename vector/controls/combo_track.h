#pragma once
// Two small text boxes. TvxComboTrackBar edits a number as text and drops down a horizontal track bar in
// a popup below it; text and track bar follow each other. TvxTextBoxClearBtn carries a button in its style
// that empties it.

#include "vector/controls/popups.h"
#include "vector/controls/text_box.h"

namespace zf {

class TvxCustomButton;
class TvxTrackBar;

class TvxComboTrackBar : public TvxCustomTextBox {
    ZF_CLASS(TvxComboTrackBar, TvxCustomTextBox)
public:
    explicit TvxComboTrackBar(TComponent* AOwner = nullptr);
    ~TvxComboTrackBar() override;

    // The track bar's value changed: the text shows it with up to three decimals, selected.
    virtual void TrackBarChange(TObject* Sender);
    void ChangeParent(TvxObject* OldParent) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KillFocus() override;
    void Change() override;
    // Opens the popup with the track bar, or closes an open one.
    void DropDown();

    TvxTrackBar* TrackBar() const { return FTrackBar; }
    TvxPopup* Popup() const { return FPopup; }
    float Min() const;
    void SetMin(float Value);
    float Max() const;
    void SetMax(float Value);
    float Value() const;
    void SetValue(float Value);
    float Frequency() const;
    void SetFrequency(float Value);

protected:
    TvxPopup* FPopup = nullptr;       // owned
    TvxTrackBar* FTrackBar = nullptr; // owned
    TvxPlacement FPlacement = vxPlacementBottom;
};

class TvxHudComboTrackBar : public TvxComboTrackBar {
    ZF_CLASS(TvxHudComboTrackBar, TvxComboTrackBar)
public:
    explicit TvxHudComboTrackBar(TComponent* AOwner = nullptr);
};

class TvxTextBoxClearBtn : public TvxCustomTextBox {
    ZF_CLASS(TvxTextBoxClearBtn, TvxCustomTextBox)
public:
    using TvxCustomTextBox::TvxCustomTextBox;
    void ApplyStyle() override;
    void FreeStyle() override;
    TvxCustomButton* ClearButton() const { return FClearButton; }

protected:
    TvxCustomButton* FClearButton = nullptr; // part of the applied style
};

} // namespace zf
