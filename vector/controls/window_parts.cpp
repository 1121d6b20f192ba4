/*
 * Gives the window parts their published properties, start sizes and press handling. The close
 * button works in two steps that share FPressing: a left press sets it, and the release closes the
 * hosting form if CloseForm is set, then clears it and fires OnCloseClick.
 */
#include "vector/controls/window_parts.h"

#include "platform/lcl/forms.h"
#include "vector/controls/buttons.h"

namespace zf {

ZF_PUBLISHED(TvxCloseButton) {
    using C = TvxCloseButton;
    c.Property("CloseForm", &C::CloseForm, &C::SetCloseForm).Default(true);
    // Published as OnClick but bound to the button's own OnCloseClick event, not to the inherited
    // one.
    c.Property("OnClick", &C::OnCloseClick, &C::SetOnCloseClick);
}
ZF_IMPLEMENT_CLASS(TvxSizeGrip)
ZF_PUBLISHED(TvxGroupBox) {
    using C = TvxGroupBox;
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TvxHudCloseButton)
ZF_IMPLEMENT_CLASS(TvxHudSizeGrip)
ZF_IMPLEMENT_CLASS(TvxHudGroupBox)

TvxCloseButton::TvxCloseButton(TComponent* AOwner) : TvxControl(AOwner) {
    SetCanFocused(false);
    // The release must come back to the button wherever it happens.
    SetAutoCapture(true);
    SetWidth(20);
    SetHeight(20);
}

void TvxCloseButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) FPressing = true;
}

void TvxCloseButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    // A release with no left press before it on this button does nothing beyond the inherited
    // handling.
    if (!FPressing) return;
    if (FCloseForm)
        if (TCustomForm* form = SceneHostForm(this)) form->Close();
    FPressing = false;
    if (FOnCloseClick) FOnCloseClick(this);
}

TvxGroupBox::TvxGroupBox(TComponent* AOwner) : TvxTextControl(AOwner) {
    FAutoTranslate = true;
    SetCanFocused(false);
    SetWidth(120);
    SetHeight(100);
}

} // namespace zf
