#pragma once
// Push buttons: TvxCustomButton keeps the pressed state its style shows, clicks on a release inside or on
// Enter/Space, can stay pressed like a toggle, repeats while held, passes a modal result to its form and can
// brighten while hovered. The family built on it: default/cancel, round, circle, popup, speed and corner
// buttons, with their dark variants.

#include "platform/lcl/lcl_types.h"
#include "vector/controls/text_control.h"
#include "vector/core/canvas.h"

namespace zf {

class TCustomForm;
class TvxTimer;
class TvxVisualObject;

// The form above a scene's host window; nullptr outside a scene or without one.
TCustomForm* SceneHostForm(TvxObject* AObject);

class TvxCustomButton : public TvxTextControl {
    ZF_CLASS(TvxCustomButton, TvxTextControl)
public:
    explicit TvxCustomButton(TComponent* AOwner = nullptr);
    ~TvxCustomButton() override;
    void SetData(const Variant& Value) override;
    void Click() override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void ApplyStyle() override;

    bool IsPressed() const { return FIsPressed; }
    // Only a button that stays pressed takes it.
    virtual void SetIsPressed(bool Value);
    bool StaysPressed() const { return FStaysPressed; }
    void SetStaysPressed(bool Value) { FStaysPressed = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    bool RepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool Value) { FRepeatClick = Value; }
    // The repeat timer, nullptr before the first repeating press.
    TvxTimer* RepeatTimer() const { return FRepeatTimer; }

protected:
    void RunPressedTriggers();

    bool FPressing = false;
    bool FIsPressed = false;
    TModalResult FModalResult = 0;
    bool FShowHover = false;
    bool FStaysPressed = false;
    float FHoverOpacity = 1;
    TvxTimer* FRepeatTimer = nullptr; // owned
    bool FRepeatClick = false;
};

class TvxButton : public TvxCustomButton {
    ZF_CLASS(TvxButton, TvxCustomButton)
public:
    using TvxCustomButton::TvxCustomButton;
    // Enter clicks a default button, Escape a cancel button; the key is consumed.
    void DialogKeyChildren(uint16_t& Key, TShiftState Shift) override;
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

protected:
    bool FDefault = false;
    bool FCancel = false;
};

class TvxRoundButton : public TvxButton {
    ZF_CLASS(TvxRoundButton, TvxButton)
public:
    using TvxButton::TvxButton;
};

class TvxCircleButton : public TvxButton {
    ZF_CLASS(TvxCircleButton, TvxButton)
public:
    explicit TvxCircleButton(TComponent* AOwner = nullptr);
};

// The last path found in a layout inside a layout child of Control (the drop-down arrow of the styles that
// have one); nullptr when none.
TvxVisualObject* vxNestedLayoutPath(TvxObject* Control);

class TvxPopupButton : public TvxButton {
    ZF_CLASS(TvxPopupButton, TvxButton)
public:
    using TvxButton::TvxButton;
    void ApplyStyle() override;
    void FreeStyle() override;
    void UpdateHotDisplay(bool Hot, bool Animated) override;
    // The click, then PopupMenu (a TPopupMenu) under the button's bottom-left corner.
    void Click() override;
    // PopupMenu is the button's click menu, not a context menu: the right button shows only a vector Popup.
    void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) override;
    // The arrow path of the applied style; nullptr when it has none.
    TvxVisualObject* Arrow() const { return FArrow; }

protected:
    TvxVisualObject* FArrow = nullptr;
};

class TvxSpeedButton : public TvxCustomButton {
    ZF_CLASS(TvxSpeedButton, TvxCustomButton)
public:
    explicit TvxSpeedButton(TComponent* AOwner = nullptr);
};

class TvxCornerButton : public TvxCustomButton {
    ZF_CLASS(TvxCornerButton, TvxCustomButton)
public:
    using TvxCustomButton::TvxCustomButton;
    void ApplyStyle() override;
    float xRadius() const { return FxRadius; }
    void SetxRadius(float Value);
    float yRadius() const { return FyRadius; }
    void SetyRadius(float Value);
    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value);
    TvxCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TvxCornerType Value);
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value);

protected:
    float FyRadius = 3;
    float FxRadius = 3;
    TvxCorners FCorners = AllCorners;
    TvxCornerType FCornerType = vxCornerRound;
    TvxSides FSides = AllSides;
};

class TvxHudButton : public TvxButton {
    ZF_CLASS(TvxHudButton, TvxButton)
public:
    using TvxButton::TvxButton;
};
class TvxHudRoundButton : public TvxButton {
    ZF_CLASS(TvxHudRoundButton, TvxButton)
public:
    using TvxButton::TvxButton;
};
class TvxHudCircleButton : public TvxCircleButton {
    ZF_CLASS(TvxHudCircleButton, TvxCircleButton)
public:
    using TvxCircleButton::TvxCircleButton;
};
class TvxHudCornerButton : public TvxCornerButton {
    ZF_CLASS(TvxHudCornerButton, TvxCornerButton)
public:
    using TvxCornerButton::TvxCornerButton;
};
class TvxHudSpeedButton : public TvxSpeedButton {
    ZF_CLASS(TvxHudSpeedButton, TvxSpeedButton)
public:
    using TvxSpeedButton::TvxSpeedButton;
};

} // namespace zf
