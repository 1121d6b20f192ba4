/*
 * Runs the buttons' press, release, repeat and click logic and fits it to the applied style. A
 * left press sets FPressing, moves keep FIsPressed in step with the pointer, and a release ends
 * both; each change of FIsPressed is followed by RunPressedTriggers, which lets the style show it.
 * Enter, Space, the repeat timer, double clicks and the dialog keys all go through the virtual
 * Click, so an override such as the popup button's menu works for each of them. ApplyStyle
 * overrides call the inherited method first, because the parts they look up exist only once the
 * style is in place.
 */
#include "vector/controls/buttons.h"

#include <algorithm>

#include "platform/lcl/actions.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "vector/controls/published.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/path_object.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace {
template <class C> void PublishButtonBase(TClassBuilder<C>& c) {
    // GetAction is not const, hence the cast; the setter takes any component and narrows it to
    // TBasicAction.
    c.Property("Action", [](const C& o) -> TComponent* { return const_cast<C&>(o).GetAction(); },
               [](C& o, TComponent* v) { o.SetAction(As<TBasicAction>(v)); });
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("StaysPressed", &C::StaysPressed, &C::SetStaysPressed).Default(false);
    c.Property("IsPressed", &C::IsPressed, &C::SetIsPressed).Default(false);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("ModalResult", &C::ModalResult, &C::SetModalResult).Default(0);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("RepeatClick", &C::RepeatClick, &C::SetRepeatClick).Default(false);
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(false);
    c.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
}
} // namespace

ZF_PUBLISHED(TvxCustomButton) { PublishButtonBase(c); }
ZF_PUBLISHED(TvxButton) {
    c.Property("Default", &TvxButton::Default, &TvxButton::SetDefault).Default(false);
    c.Property("Cancel", &TvxButton::Cancel, &TvxButton::SetCancel).Default(false);
}
ZF_IMPLEMENT_CLASS(TvxRoundButton)
ZF_IMPLEMENT_CLASS(TvxCircleButton)
ZF_IMPLEMENT_CLASS(TvxPopupButton)
ZF_PUBLISHED(TvxSpeedButton) {
    // These two defaults differ from the shared list because the constructor of TvxSpeedButton
    // turns focus off and repeating on. Change them together with it.
    c.Property("CanFocused", &TvxSpeedButton::CanFocused, &TvxSpeedButton::SetCanFocused).Default(false);
    c.Property("RepeatClick", &TvxSpeedButton::RepeatClick, &TvxSpeedButton::SetRepeatClick).Default(true);
}
ZF_PUBLISHED(TvxCornerButton) {
    using C = TvxCornerButton;
    // The defaults repeat the field initialisers of TvxCornerButton in the header; the two places
    // must agree.
    c.Property("yRadius", &C::yRadius, &C::SetyRadius).Default(3.0f);
    c.Property("xRadius", &C::xRadius, &C::SetxRadius).Default(3.0f);
    c.Property("Corners", &C::Corners, &C::SetCorners).Default(AllCorners);
    c.Property("CornerType", &C::CornerType, &C::SetCornerType).Default(vxCornerRound);
    c.Property("Sides", &C::Sides, &C::SetSides).Default(AllSides);
}
ZF_IMPLEMENT_CLASS(TvxHudButton)
ZF_IMPLEMENT_CLASS(TvxHudRoundButton)
ZF_IMPLEMENT_CLASS(TvxHudCircleButton)
ZF_IMPLEMENT_CLASS(TvxHudCornerButton)
ZF_IMPLEMENT_CLASS(TvxHudSpeedButton)

TCustomForm* SceneHostForm(TvxObject* AObject) {
    if (!AObject || !AObject->Scene()) return nullptr;
    TComponent* c = AObject->Scene()->GetComponent();
    // Climbs from the component that hosts the scene until a form turns up. Scenes and controls
    // are left through their Parent, so a scene nested in another control still reaches the outer
    // form.
    while (c) {
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
        TComponent* parent = nullptr;
        if (auto* control = dynamic_cast<TControl*>(c)) parent = control->Parent();
        else if (auto* scene = dynamic_cast<TvxCustomScene*>(c)) parent = scene->Parent();
        // Without a parent the climb goes on through the owner; when that is null too, the loop
        // ends and the result is nullptr.
        c = parent ? parent : c->Owner();
    }
    return nullptr;
}

// --- TvxCustomButton --------------------------------------------------------------------------------------

TvxCustomButton::TvxCustomButton(TComponent* AOwner) : TvxTextControl(AOwner) {
    FAutoTranslate = true;
    FWordWrap = false;
    SetWidth(80);
    SetHeight(22);
    // MouseMove has to see positions outside the button while it is held, so the mouse is captured
    // on a press.
    SetAutoCapture(true);
    SetCanFocused(true);
}

// The timer is created without an owner, so nothing else frees it. Its handlers hold this button's
// pointer and must not outlive it.
TvxCustomButton::~TvxCustomButton() { FreeAndNil(FRepeatTimer); }

void TvxCustomButton::SetData(const Variant& Value) {
    if (VarIsEvent(Value)) SetOnClick(VariantToEvent(Value));
}

void TvxCustomButton::Click() {
    // The form gets its modal result before the inherited click runs, so code run by that click
    // already sees the result and can still change it. 0 means the button leaves the form alone.
    if (FModalResult != 0)
        if (TCustomForm* form = SceneHostForm(this)) form->SetModalResult(FModalResult);
    TvxTextControl::Click();
}

void TvxCustomButton::DblClick() {
    TvxTextControl::DblClick();
    Click();
}

// Both calls get only the property's name, so FIsPressed must hold its new value before this runs.
void TvxCustomButton::RunPressedTriggers() {
    StartTriggerAnimation(this, "IsPressed");
    ApplyTriggerEffect(this, "IsPressed");
}

void TvxCustomButton::SetIsPressed(bool Value) {
    // A plain button's state belongs to the mouse handlers, so the call is ignored there; set
    // StaysPressed before IsPressed.
    if (!FStaysPressed || FIsPressed == Value) return;
    FIsPressed = Value;
    RunPressedTriggers();
}

void TvxCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressing = true;
    // A toggle flips on the press itself, and neither MouseMove nor MouseUp changes it afterwards.
    // A plain button goes down here and comes up in MouseUp.
    if (FStaysPressed) {
        FIsPressed = !FIsPressed;
    } else {
        FIsPressed = true;
        if (FRepeatClick) {
            if (!FRepeatTimer) FRepeatTimer = Create<TvxTimer>(nullptr);
            // The timer is reused from press to press and may still hold the 100 ms interval and
            // the clicking handler of the last hold, so it is stopped and both are set anew before
            // it starts.
            FRepeatTimer->SetEnabled(false);
            FRepeatTimer->SetInterval(500);
            // The first tick only switches to the 100 ms rhythm: the first repeat comes 600 ms after the press.
            FRepeatTimer->SetOnTimer([this](TObject*) {
                FRepeatTimer->SetOnTimer([this](TObject*) { Click(); });
                FRepeatTimer->SetInterval(100);
            });
            FRepeatTimer->SetEnabled(true);
        }
    }
    RunPressedTriggers();
}

void TvxCustomButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxTextControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!Shift.Contains(ssLeft) || !FPressing || FStaysPressed) return;
    const TvxRect r = LocalRect();
    // The edges count as inside: with a width of 80, X = 80 keeps the button down and X = 81
    // releases it visually. Only a crossing gets past the next test, so the triggers do not
    // restart on every move.
    const bool inside = X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom;
    if (inside == FIsPressed) return;
    FIsPressed = inside;
    RunPressedTriggers();
}

void TvxCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (FPressing) {
        // The repeat is stopped and the pressed look undone before the inherited release handling,
        // so code run from there finds the button up and no timer ticking.
        if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
        FPressing = false;
        if (!FStaysPressed) {
            FIsPressed = false;
            RunPressedTriggers();
        }
    }
    TvxTextControl::MouseUp(Button, Shift, X, Y);
}

void TvxCustomButton::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTextControl::KeyDown(Key, KeyChar, Shift);
    // Key is passed by reference, and the test comes after the inherited call: a key that was set
    // to 0 there does not click.
    if (Key == 13 || Key == 32) Click();
}

void TvxCustomButton::MouseEnter() {
    // The opacity is saved even with ShowHover off, so switching it on during a hover still gives
    // MouseLeave the right value. For example 0.7 becomes 0.9 on entering and 0.7 again on
    // leaving.
    FHoverOpacity = Opacity();
    if (FShowHover) SetOpacity(FHoverOpacity + 0.2f);
    TvxTextControl::MouseEnter();
}

void TvxCustomButton::MouseLeave() {
    if (FShowHover) SetOpacity(FHoverOpacity);
    TvxTextControl::MouseLeave();
}

void TvxCustomButton::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    // A newly applied style knows nothing of the current state, so the triggers run again to show
    // a button that is already pressed. The text part then loses its focus ability, which leaves
    // focus to the button itself.
    RunPressedTriggers();
    if (auto* t = dynamic_cast<TvxVisualObject*>(FindResource("text"))) t->SetCanFocused(false);
}

// --- the family -------------------------------------------------------------------------------------------

void TvxButton::DialogKeyChildren(uint16_t& Key, TShiftState Shift) {
    TvxCustomButton::DialogKeyChildren(Key, Shift);
    // The inherited call has the key first and can consume it by setting it to 0. Clearing Key
    // here also makes the second test fail, so one key press gives one click at most.
    if (Key == 13 && FDefault) {
        Click();
        Key = 0;
    }
    if (Key == 27 && FCancel) {
        Click();
        Key = 0;
    }
}

void TvxButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    ApplyStyle();
}

TvxCircleButton::TvxCircleButton(TComponent* AOwner) : TvxButton(AOwner) {
    SetWidth(21);
    SetHeight(21);
}

// Looks at exactly one depth: layout, layout, path. The search does not stop at a hit, so a later
// path replaces an earlier one. The result still belongs to the style, so drop the pointer when
// the style goes.
TvxVisualObject* vxNestedLayoutPath(TvxObject* Control) {
    TvxVisualObject* found = nullptr;
    for (int i = 0; i < Control->ChildrenCount(); ++i) {
        auto* l1 = dynamic_cast<TvxLayout*>(Control->Children(i));
        if (!l1) continue;
        for (int j = 0; j < l1->ChildrenCount(); ++j) {
            auto* l2 = dynamic_cast<TvxLayout*>(l1->Children(j));
            if (!l2) continue;
            for (int k = 0; k < l2->ChildrenCount(); ++k)
                if (auto* p = dynamic_cast<TvxPath*>(l2->Children(k))) found = p;
        }
    }
    return found;
}

void TvxPopupButton::ApplyStyle() {
    TvxButton::ApplyStyle();
    // Each style brings its own arrow, so the pointer is looked up again here and may be nullptr.
    // With hot display on, the new arrow is then faded to its resting opacity.
    FArrow = vxNestedLayoutPath(this);
    if (FArrow && FHotDisplay) UpdateHotDisplay(false, true);
}

void TvxPopupButton::FreeStyle() {
    // Cleared before the inherited call frees the style's objects, so FArrow never points to a
    // freed path.
    FArrow = nullptr;
    TvxButton::FreeStyle();
}

void TvxPopupButton::Click() {
    TvxButton::Click();
    auto* menu = dynamic_cast<TPopupMenu*>(PopupMenu());
    if (!menu || !FScene) return;
    // The button's bottom-left corner goes from local to scene to screen coordinates, which needs
    // the scene, hence the check above.
    const TvxPoint p = FScene->LocalToScreen(LocalToAbsolute({0, Height()}));
    // Halves round to the even neighbour: 10.5 gives 10 and 11.5 gives 12.
    menu->Popup(static_cast<int>(RoundEven(p.X)), static_cast<int>(RoundEven(p.Y)));
}

void TvxPopupButton::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    if (PopupMenu()) return;
    TvxButton::ContextMenu(ScreenPoint, AFlag);
}

void TvxPopupButton::UpdateHotDisplay(bool Hot, bool Animated) {
    TvxButton::UpdateHotDisplay(Hot, Animated);
    if (!FHotDisplay || !FArrow) return;
    // The arrow never fades below one half: a hot opacity of 0.2 gives 0.5, while 0.8 stays 0.8.
    const float target = std::max(FHotOpacity, 0.5f);
    if (Animated) FArrow->AnimateFloat("Opacity", target, 0.2f);
    else FArrow->SetOpacity(target);
}

TvxSpeedButton::TvxSpeedButton(TComponent* AOwner) : TvxCustomButton(AOwner) {
    SetCanFocused(false);
    FRepeatClick = true;
    SetWidth(23);
    SetHeight(23);
    FText.clear();
}

void TvxCornerButton::ApplyStyle() {
    TvxCustomButton::ApplyStyle();
    // A style without a rectangle of this name is left as it is. The values stay in the fields and
    // reach the next style that has one.
    if (auto* r = dynamic_cast<TvxRectangle*>(FindResource("Background"))) {
        r->SetCornerType(FCornerType);
        r->SetCorners(FCorners);
        r->SetxRadius(FxRadius);
        r->SetyRadius(FyRadius);
        r->SetSides(FSides);
    }
}

// Each setter stores its value and runs ApplyStyle, the one place that copies the fields to the
// rectangle. An equal value returns early and spares that work.
#define ZF_CORNER_SETTER(Name, Type)                                                                         \
    void TvxCornerButton::Set##Name(Type Value) {                                                            \
        if (F##Name == Value) return;                                                                        \
        F##Name = Value;                                                                                     \
        ApplyStyle();                                                                                        \
    }
ZF_CORNER_SETTER(xRadius, float)
ZF_CORNER_SETTER(yRadius, float)
ZF_CORNER_SETTER(Corners, TvxCorners)
ZF_CORNER_SETTER(CornerType, TvxCornerType)
ZF_CORNER_SETTER(Sides, TvxSides)
#undef ZF_CORNER_SETTER

} // namespace zf
