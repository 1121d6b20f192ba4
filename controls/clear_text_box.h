#pragma once
// TvxMacRoundTextClear is the rounded suggestion box with a small round clear button in its right end, an
// edit lock and a look that can hide its background until the mouse is over it or it has the focus, so
// that at rest it reads as plain text. TvxMacMemo is the kit's memo with the same lock and look, without
// a button.

#include <string>

#include "controls/opacity_event.h"
#include "controls/suggestion_text_box.h"
#include "vector/controls/memo.h"

namespace zf {

class TvxMacPath;
class TvxRectangle;

class TvxMacRoundTextClear : public TvxMacSuggestionRoundTextBox {
    ZF_CLASS(TvxMacRoundTextClear, TvxMacSuggestionRoundTextBox)
public:
    using TvxMacSuggestionRoundTextBox::TvxMacSuggestionRoundTextBox;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;
    void SetBoundsRect(const TvxRect& R) override;
    void Realign() override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    // Ends 10 before the right edge, leaving room for the button.
    TvxRect ContentRect() override;

    virtual void UpdateClearButton();
    // Focuses the box, then empties it.
    virtual void ClearText();
    virtual void DoOpacityChange();

    // This box's own edit lock; the text box's CanEdit is left alone.
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool Value);
    bool HideWhenExit() const { return FHideWhenExit; }
    void SetHideWhenExit(bool Value);
    bool ShowClearButton() const { return FShowClearButton; }
    void SetShowClearButton(bool Value);
    TvxMacPath* ClearButton() const { return FClearButton; }
    TvxRectangle* Background() const { return FBackground; }
    const TNotifyEvent& OnClear() const { return FOnClear; }
    void SetOnClear(TNotifyEvent Value) { FOnClear = std::move(Value); }
    const TvxOpacityEvent& OnOpacityChange() const { return FOnOpacityChange; }
    void SetOnOpacityChange(TvxOpacityEvent Value) { FOnOpacityChange = std::move(Value); }

protected:
    // Not designing, a background known and the box editable: the looks may change.
    bool LookActive();
    void SetLook(float BackgroundOpacity, float ButtonOpacity);
    void ButtonHover(bool Inside);
    void ButtonClick();

    std::string FSavedText;
    bool FCanEdit = true;
    bool FHideWhenExit = false;
    bool FShowClearButton = true;
    float FButtonMargin = 3;
    TvxMacPath* FClearButton = nullptr; // owned, a child
    TvxRectangle* FBackground = nullptr; // part of the applied style
    TNotifyEvent FOnClear;
    TvxOpacityEvent FOnOpacityChange;
};

class TvxMacMemo : public TvxMemo {
    ZF_CLASS(TvxMacMemo, TvxMemo)
public:
    using TvxMemo::TvxMemo;
    void AfterConstruction() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;
    void FreeStyle() override;

    virtual void DoOpacityChange();

    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool Value);
    bool HideWhenExit() const { return FHideWhenExit; }
    void SetHideWhenExit(bool Value);
    TvxRectangle* Background() const { return FBackground; }
    const TvxOpacityEvent& OnOpacityChange() const { return FOnOpacityChange; }
    void SetOnOpacityChange(TvxOpacityEvent Value) { FOnOpacityChange = std::move(Value); }

protected:
    // Not designing, a background known, editable and hiding when left.
    bool LookActive();
    void SetBackgroundOpacity(float Value);

    bool FCanEdit = true;
    bool FHideWhenExit = false;
    TvxRectangle* FBackground = nullptr; // part of the applied style
    TvxOpacityEvent FOnOpacityChange;
};

} // namespace zf
