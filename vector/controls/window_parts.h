#pragma once
// Small parts of windows: TvxCloseButton closes the form that hosts its scene, TvxSizeGrip is the resize
// handle the scene host recognises, and TvxGroupBox frames its children under a caption.

#include "vector/controls/text_control.h"
#include "vector/scene/scene_input.h"

namespace zf {

class TvxCloseButton : public TvxControl {
    ZF_CLASS(TvxCloseButton, TvxControl)
public:
    explicit TvxCloseButton(TComponent* AOwner = nullptr);
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    // A release after a left press closes the form and fires the button's own OnClick, wherever it lands.
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    bool CloseForm() const { return FCloseForm; }
    void SetCloseForm(bool Value) { FCloseForm = Value; }
    // The close button's own event, fired at the release; the inherited OnClick is separate.
    const TNotifyEvent& OnCloseClick() const { return FOnCloseClick; }
    void SetOnCloseClick(TNotifyEvent Value) { FOnCloseClick = std::move(Value); }

private:
    bool FPressing = false;
    TNotifyEvent FOnCloseClick;
    bool FCloseForm = true;
};

class TvxSizeGrip : public TvxControl, public IvxSizeGrip {
    ZF_CLASS(TvxSizeGrip, TvxControl)
public:
    using TvxControl::TvxControl;
};

class TvxGroupBox : public TvxTextControl {
    ZF_CLASS(TvxGroupBox, TvxTextControl)
public:
    explicit TvxGroupBox(TComponent* AOwner = nullptr);
};

class TvxHudCloseButton : public TvxCloseButton {
    ZF_CLASS(TvxHudCloseButton, TvxCloseButton)
public:
    using TvxCloseButton::TvxCloseButton;
};
class TvxHudSizeGrip : public TvxSizeGrip {
    ZF_CLASS(TvxHudSizeGrip, TvxSizeGrip)
public:
    using TvxSizeGrip::TvxSizeGrip;
};
class TvxHudGroupBox : public TvxGroupBox {
    ZF_CLASS(TvxHudGroupBox, TvxGroupBox)
public:
    using TvxGroupBox::TvxGroupBox;
};

} // namespace zf
