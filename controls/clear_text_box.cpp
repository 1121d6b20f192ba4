/*
 * A rounded text box with a clear button and a memo share one idea: the background rectangle,
 * found in the applied style, is faded by focus and mouse events. In the box these events go
 * through LookActive and then SetLook, which sets the opacities and reports the button's; the memo
 * uses SetBackgroundOpacity and reports the background's. FBackground is the shared state:
 * ApplyStyle finds it, FreeStyle forgets it, and the look methods may touch it only in between.
 * The box's overrides of the size setters call the base first and then place the button anew.
 */
#include "controls/clear_text_box.h"

#include "controls/mac_path.h"
#include "controls/small_icons.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacRoundTextClear) {
    using C = TvxMacRoundTextClear;
    // The defaults repeat what a new object starts with. In component streaming a property equal
    // to its default is not written, so changing a default here without the start value in
    // AfterConstruction or the header would alter stored boxes on loading.
    c.Property("CanEdit", &C::CanEdit, &C::SetCanEdit).Default(true);
    c.Property("HideWhenExit", &C::HideWhenExit, &C::SetHideWhenExit).Default(false);
    c.Property("ShowClearButton", &C::ShowClearButton, &C::SetShowClearButton).Default(true);
    c.Property("OnClear", &C::OnClear, &C::SetOnClear);
    c.Property("OnOpacityChange", &C::OnOpacityChange, &C::SetOnOpacityChange);
}

ZF_PUBLISHED(TvxMacMemo) {
    using C = TvxMacMemo;
    c.Property("CanEdit", &C::CanEdit, &C::SetCanEdit).Default(true);
    c.Property("HideWhenExit", &C::HideWhenExit, &C::SetHideWhenExit).Default(false);
    c.Property("OnOpacityChange", &C::OnOpacityChange, &C::SetOnOpacityChange);
}

namespace {

constexpr float ButtonRest = 0.15f, ButtonHot = 0.4f, ButtonFaint = 0.1f, BackgroundFaint = 0.3f;

} // namespace

// --- text box with clear button ---------------------------------------------------------------------------

void TvxMacRoundTextClear::AfterConstruction() {
    TvxMacSuggestionRoundTextBox::AfterConstruction();
    FCanEdit = true;
    FShowClearButton = true;
    FButtonMargin = 3;
    FClearButton = Create<TvxMacPath>(this);
    // The button is made anew with each box, so it is kept out of the stream; storing it as well
    // would give a loaded box a second one.
    FClearButton->SetStored(false);
    FClearButton->SetLocked(true);
    FClearButton->SetSubComponent(true);
    FClearButton->SetCursor(lcl::crArrow);
    FClearButton->SetHitTest(true);
    FClearButton->SetCanFocused(false);
    FClearButton->SetOpacity(ButtonRest);
    FClearButton->Fill()->SetStyle(vxBrushSolid);
    FClearButton->Fill()->SetColor("#FFB4B4B4");
    FClearButton->Stroke()->SetStyle(vxBrushNone);
    FClearButton->Data()->SetData(cPathRoundClose);
    FClearButton->SetOnMouseEnter([this](TObject*) { ButtonHover(true); });
    FClearButton->SetOnMouseLeave([this](TObject*) { ButtonHover(false); });
    FClearButton->SetOnClick([this](TObject*) { ButtonClick(); });
    AddObject(FClearButton);
    SetWidth(219);
    SetHeight(22);
    // With height 22 and margin 3 the side is 22 - 6 = 16, and the button sits at x = 219 - 16 - 3
    // = 200, y = 3.
    UpdateClearButton();
}

void TvxMacRoundTextClear::BeforeDestruction() {
    FreeAndNil(FClearButton);
    TvxMacSuggestionRoundTextBox::BeforeDestruction();
}

void TvxMacRoundTextClear::UpdateClearButton() {
    // The test lets the size setters run before AfterConstruction has made the button and after
    // BeforeDestruction has freed and cleared it.
    if (!FClearButton) return;
    const float side = Height() - 2 * FButtonMargin;
    FClearButton->SetWidth(side);
    FClearButton->SetHeight(side);
    FClearButton->Position()->SetPoint({Width() - side - FButtonMargin, FButtonMargin});
}

void TvxMacRoundTextClear::SetWidth(float Value) {
    TvxMacSuggestionRoundTextBox::SetWidth(Value);
    UpdateClearButton();
}

void TvxMacRoundTextClear::SetHeight(float Value) {
    TvxMacSuggestionRoundTextBox::SetHeight(Value);
    UpdateClearButton();
}

void TvxMacRoundTextClear::SetBounds(float X, float Y, float AWidth, float AHeight) {
    TvxMacSuggestionRoundTextBox::SetBounds(X, Y, AWidth, AHeight);
    UpdateClearButton();
}

void TvxMacRoundTextClear::SetBoundsRect(const TvxRect& R) {
    TvxMacSuggestionRoundTextBox::SetBoundsRect(R);
    UpdateClearButton();
}

void TvxMacRoundTextClear::Realign() {
    TvxMacSuggestionRoundTextBox::Realign();
    UpdateClearButton();
}

TvxRect TvxMacRoundTextClear::ContentRect() {
    TvxRect r = TvxMacSuggestionRoundTextBox::ContentRect();
    r.Right -= 10;
    return r;
}

void TvxMacRoundTextClear::SetCanEdit(bool Value) {
    FCanEdit = Value;
    SetLocked(!Value);
    SetCanFocused(Value);
}

void TvxMacRoundTextClear::SetHideWhenExit(bool Value) {
    FHideWhenExit = Value;
    ApplyStyle();
}

void TvxMacRoundTextClear::SetShowClearButton(bool Value) {
    FShowClearButton = Value;
    ApplyStyle();
}

void TvxMacRoundTextClear::DoOpacityChange() {
    if (FClearButton && FOnOpacityChange) FOnOpacityChange(this, FClearButton->Opacity());
}

bool TvxMacRoundTextClear::LookActive() { return !SceneDesignTime() && FBackground && FCanEdit; }

void TvxMacRoundTextClear::SetLook(float BackgroundOpacity, float ButtonOpacity) {
    // A negative value leaves the background alone. Any other value needs FBackground to be set,
    // which callers ensure through LookActive or, in ApplyStyle, by just having found it.
    if (BackgroundOpacity >= 0) FBackground->SetOpacity(BackgroundOpacity);
    if (FClearButton) FClearButton->SetOpacity(ButtonOpacity);
    DoOpacityChange();
}

void TvxMacRoundTextClear::ApplyStyle() {
    TvxMacSuggestionRoundTextBox::ApplyStyle();
    // The background is looked up once per applied style and hidden at that moment only, so that a
    // later ApplyStyle, such as the one from SetShowClearButton, does not blank a box in use.
    if (!FBackground)
        if ((FBackground = dynamic_cast<TvxRectangle*>(FindResource("background"))) && FHideWhenExit &&
            !SceneDesignTime())
            SetLook(0, 0);
    if (FBackground) FBackground->SetVisible(!ReadOnly());
    if (FClearButton) FClearButton->SetVisible(FShowClearButton && !ReadOnly());
}

void TvxMacRoundTextClear::FreeStyle() {
    // The rectangle belongs to the style that the base is about to drop, so the pointer is cleared
    // first and the next ApplyStyle looks it up again.
    FBackground = nullptr;
    TvxMacSuggestionRoundTextBox::FreeStyle();
}

void TvxMacRoundTextClear::MouseEnter() {
    TvxMacSuggestionRoundTextBox::MouseEnter();
    if (LookActive() && FHideWhenExit && !IsFocused())
        SetLook(BackgroundFaint * AbsoluteOpacity(), ButtonFaint * AbsoluteOpacity());
}

void TvxMacRoundTextClear::MouseLeave() {
    TvxMacSuggestionRoundTextBox::MouseLeave();
    if (!LookActive()) return;
    // A focused box, or one that does not hide, keeps its background (-1) and only calms the
    // button; a hiding box without focus loses both.
    if (!FHideWhenExit || IsFocused()) SetLook(-1, ButtonRest * AbsoluteOpacity());
    else SetLook(0, 0);
}

void TvxMacRoundTextClear::SetFocus() {
    TvxMacSuggestionRoundTextBox::SetFocus();
    if (IsDestroying() || !LookActive()) return;
    // Kept for KeyUp, which puts this text back on Escape.
    FSavedText = Text();
    if (FHideWhenExit) SetLook(AbsoluteOpacity(), ButtonRest * AbsoluteOpacity());
}

void TvxMacRoundTextClear::KillFocus() {
    TvxMacSuggestionRoundTextBox::KillFocus();
    if (IsDestroying() || !LookActive()) return;
    if (FHideWhenExit) SetLook(0, 0);
    else SetLook(-1, ButtonRest * AbsoluteOpacity());
}

void TvxMacRoundTextClear::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxMacSuggestionRoundTextBox::KeyUp(Key, KeyChar, Shift);
    if (Key == VK_ESCAPE) SetText(FSavedText);
}

void TvxMacRoundTextClear::ClearText() {
    // The order matters: while LookActive holds, SetFocus saves the text still present, so that
    // Escape afterwards brings back what was cleared.
    SetFocus();
    SetText("");
}

void TvxMacRoundTextClear::ButtonHover(bool Inside) {
    if (!FCanEdit || SceneDesignTime() || !FClearButton) return;
    FClearButton->SetOpacity((Inside ? ButtonHot : ButtonRest) * AbsoluteOpacity());
}

void TvxMacRoundTextClear::ButtonClick() {
    if (SceneDesignTime()) return;
    ClearText();
    if (FOnClear) FOnClear(this);
}

// --- memo -------------------------------------------------------------------------------------------------

void TvxMacMemo::AfterConstruction() {
    TvxMemo::AfterConstruction();
    FCanEdit = true;
    FHideWhenExit = false;
}

void TvxMacMemo::SetCanEdit(bool Value) {
    FCanEdit = Value;
    SetLocked(!Value);
    SetCanFocused(Value);
}

void TvxMacMemo::SetHideWhenExit(bool Value) {
    FHideWhenExit = Value;
    ApplyStyle();
}

void TvxMacMemo::DoOpacityChange() {
    if (FOnOpacityChange) FOnOpacityChange(this, FBackground ? FBackground->Opacity() : 0);
}

bool TvxMacMemo::LookActive() { return !SceneDesignTime() && FBackground && FCanEdit && FHideWhenExit; }

void TvxMacMemo::SetBackgroundOpacity(float Value) {
    FBackground->SetOpacity(Value);
    DoOpacityChange();
}

void TvxMacMemo::ApplyStyle() {
    TvxMemo::ApplyStyle();
    if (!FBackground)
        if ((FBackground = dynamic_cast<TvxRectangle*>(FindResource("background"))) && LookActive())
            SetBackgroundOpacity(0);
}

void TvxMacMemo::FreeStyle() {
    FBackground = nullptr;
    TvxMemo::FreeStyle();
}

void TvxMacMemo::SetFocus() {
    TvxMemo::SetFocus();
    if (LookActive()) SetBackgroundOpacity(1);
}

void TvxMacMemo::KillFocus() {
    TvxMemo::KillFocus();
    if (!IsDestroying() && LookActive()) SetBackgroundOpacity(0);
}

void TvxMacMemo::MouseEnter() {
    TvxMemo::MouseEnter();
    // A focused memo is at 1 already; without the focus test the mouse would fade it to 0.3 while
    // the user types.
    if (LookActive() && !IsFocused()) SetBackgroundOpacity(BackgroundFaint);
}

void TvxMacMemo::MouseLeave() {
    TvxMemo::MouseLeave();
    if (LookActive() && !IsFocused()) SetBackgroundOpacity(0);
}

} // namespace zf
