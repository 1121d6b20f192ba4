/*
 * Check boxes and radio buttons are text controls with one checked state, and they share their
 * published properties, defaults, data handling and press cycle through the helpers at the top. A
 * mouse release or a toggle key ends in SetIsChecked, which stores the state, updates the look and
 * fires OnChange. The check box shows its state by recolouring or hiding a mark that ApplyStyle
 * looks up in the style. The radio button starts a trigger animation instead, and searches the
 * scene for the other members of its group to keep one of them checked.
 */
#include "vector/controls/check_boxes.h"

#include "vector/controls/published.h"
#include "vector/core/brush.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace {
// A template, because the two classes each declare these members themselves and share only
// TvxTextControl as a base.
template <class C> void PublishCheckable(TClassBuilder<C>& c) {
    c.Property("IsPressed", &C::IsPressed);
    c.Property("IsChecked", &C::IsChecked, &C::SetIsChecked).Default(false);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    PublishBindingSource(c);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

bool Inside(TvxVisualObject* o, float X, float Y) {
    const TvxRect r = o->LocalRect();
    return X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom;
}

// The press cycle check boxes and radio buttons share: a left press shows pressed, the look follows the
// pointer while held, a release inside toggles (answered by Release).
void PressDown(TvxObject* c, TMouseButton Button, bool& Pressing, bool& Pressed) {
    if (Button != mbLeft) return;
    // Pressing means that a press began here and is not over; Pressed is the look, which drops
    // while the pointer is outside. Both refer to fields of the control and are set before the
    // animation starts, so IsPressed already has its new value.
    Pressing = Pressed = true;
    c->StartTriggerAnimation(c, "IsPressed");
}

void PressMove(TvxVisualObject* c, TShiftState Shift, float X, float Y, bool Pressing, bool& Pressed) {
    // A drag that began on another control has not set Pressing and leaves the look alone.
    if (!Shift.Contains(ssLeft) || !Pressing) return;
    const bool inside = Inside(c, X, Y);
    // Starts the animation only when the pointer crosses the edge, not on each move.
    if (inside == Pressed) return;
    Pressed = inside;
    c->StartTriggerAnimation(c, "IsPressed");
}

// True only when a press that began here ends inside the bounds; the caller then toggles. Pressing
// is cleared in either case, so a release outside cancels the press.
bool PressRelease(TvxVisualObject* c, float X, float Y, bool& Pressing, bool& Pressed) {
    if (!Pressing) return false;
    Pressing = Pressed = false;
    return Inside(c, X, Y);
}

bool IsToggleKey(uint16_t Key) { return Key == 13 || Key == 32; }

void CheckableDefaults(TvxTextControl* c) {
    c->SetAutoTranslate(true);
    // The press cycle also needs the moves and the release that happen outside the bounds.
    c->SetAutoCapture(true);
    c->SetCanFocused(true);
    c->SetTextAlign(vxTextAlignNear);
    c->SetWidth(120);
    c->SetHeight(19);
}

// An event text sets OnChange; a Boolean the checked state; anything else clears it.
template <class C> void CheckableSetData(C* c, const Variant& Value) {
    // The mask strips the modifier bits from the variant type and leaves the base type. An integer
    // 1 is not a Boolean and so clears the state; a radio button may still refuse to be cleared,
    // see its SetIsChecked.
    if (VarIsEvent(Value)) c->SetOnChange(VariantToEvent(Value));
    else if ((Value.VType() & varTypeMask) == varBoolean) c->SetIsChecked(Value.AsBoolean());
    else c->SetIsChecked(false);
}
} // namespace

ZF_PUBLISHED(TvxCheckBox) {
    using C = TvxCheckBox;
    PublishCheckable(c);
    c.Property("CheckSize", &C::CheckSize, &C::SetCheckSize).Default(vxCheckNormal);
    c.Property("CheckmarkColor", &C::CheckmarkColor, &C::SetCheckmarkColor);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(false);
    c.Property("ShowUnchecked", &C::ShowUnchecked, &C::SetShowUnchecked).Default(false);
}
ZF_PUBLISHED(TvxPathCheckBox) { c.Property("Path", &TvxPathCheckBox::Path, &TvxPathCheckBox::SetPath); }
ZF_PUBLISHED(TvxRadioButton) {
    PublishCheckable(c);
    c.Property("GroupName", &TvxRadioButton::GroupName, &TvxRadioButton::SetGroupName);
}
ZF_IMPLEMENT_CLASS(TvxHudCheckBox)
ZF_IMPLEMENT_CLASS(TvxHudRadioButton)

// --- TvxCheckBox ------------------------------------------------------------------------------------------

TvxCheckBox::TvxCheckBox(TComponent* AOwner) : TvxTextControl(AOwner) { CheckableDefaults(this); }

Variant TvxCheckBox::GetData() { return Variant(FIsChecked); }

void TvxCheckBox::SetData(const Variant& Value) { CheckableSetData(this, Value); }

void TvxCheckBox::FreeStyle() {
    // Both pointers refer to objects inside the style, so they are dropped before the base frees
    // it.
    FBackground = nullptr;
    FMark = nullptr;
    TvxTextControl::FreeStyle();
}

// Looks in each child layout for a "background" rectangle and in that for a "checkmark" path. Both
// pointers are reset first, so a style without these parts leaves them null and UpdateCheckmark
// does nothing.
void TvxCheckBox::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    FBackground = nullptr;
    FMark = nullptr;
    for (int i = 0; i < ChildrenCount(); ++i) {
        auto* layout = dynamic_cast<TvxLayout*>(Children(i));
        if (!layout) continue;
        auto* back = dynamic_cast<TvxRectangle*>(layout->FindResource("background"));
        if (!back) continue;
        FBackground = back;
        if (FCheckSize == vxCheckSmall) {
            back->Fill()->SetStyle(vxBrushGradient);
            back->Fill()->Gradient()->Points()->Clear();
            back->Fill()->Gradient()->Points()->AddPoint("#FF404040", 0);
            back->Fill()->Gradient()->Points()->AddPoint("#FF282828", 1);
            back->Stroke()->SetColor("#FF181818");
            back->SetSizeWithoutChange(12, 12);
            // At the default height of 19 this gives (19 - 12) / 2 - 3 = 0.5.
            back->Padding()->SetTop((Height() - 12) / 2 - 3);
            back->Padding()->SetLeft(0);
        }
        auto* mark = dynamic_cast<TvxPath*>(back->FindResource("checkmark"));
        if (!mark) continue;
        FMark = mark;
        mark->Fill()->SetStyle(vxBrushSolid);
        if (FCheckSize == vxCheckSmall) mark->SetSizeWithoutChange(9, 9);
        if (!FCheckmarkColor.empty()) mark->Fill()->SetColor(FCheckmarkColor);
    }
    UpdateCheckmark();
}

// A checked mark takes a fixed grey at the small size, where CheckmarkColor has no say, and
// otherwise CheckmarkColor or, if that is empty, orange. An unchecked mark is hidden, or faint
// when ShowUnchecked is set.
void TvxCheckBox::UpdateCheckmark() {
    if (!FMark) return;
    FMark->SetVisible(FIsChecked || FShowUnchecked);
    if (FIsChecked) {
        if (FCheckSize == vxCheckSmall) FMark->Fill()->SetColor("#CCCCCCCC");
        else FMark->Fill()->SetColor(FCheckmarkColor.empty() ? "#FFFFA500" : FCheckmarkColor);
    } else if (FShowUnchecked) {
        FMark->Fill()->SetColor("#30FFFFFF");
    }
}

void TvxCheckBox::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    FIsChecked = Value;
    // Without a mark the style may not have been applied yet, so the lookup is tried once more
    // before the look is updated.
    if (!FMark) ApplyStyle();
    UpdateCheckmark();
    // Comes last, so that a handler finds both the state and the look already changed.
    if (FOnChange) FOnChange(this);
}

void TvxCheckBox::SetCheckmarkColor(const std::string& Value) {
    if (FCheckmarkColor == Value) return;
    FCheckmarkColor = Value;
    // An emptied colour leaves the mark as it is until UpdateCheckmark next chooses one.
    if (FMark && !Value.empty()) FMark->Fill()->SetColor(Value);
}

void TvxCheckBox::SetCheckSize(TvxCheckSize Value) {
    if (FCheckSize == Value) return;
    FCheckSize = Value;
    ApplyStyle();
    Repaint();
}

void TvxCheckBox::SetShowUnchecked(bool Value) {
    if (FShowUnchecked == Value) return;
    FShowUnchecked = Value;
    ApplyStyle();
}

void TvxCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseDown(Button, Shift, X, Y);
    PressDown(this, Button, FPressing, FIsPressed);
}

void TvxCheckBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxTextControl::MouseMove(Shift, X, Y, Dx, Dy);
    PressMove(this, Shift, X, Y, FPressing, FIsPressed);
}

void TvxCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseUp(Button, Shift, X, Y);
    if (PressRelease(this, X, Y, FPressing, FIsPressed)) SetIsChecked(!FIsChecked);
}

void TvxCheckBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTextControl::KeyDown(Key, KeyChar, Shift);
    // The base receives Key by reference and runs first, so the test sees whatever the base leaves
    // in it.
    if (IsToggleKey(Key)) SetIsChecked(!FIsChecked);
}

// --- TvxPathCheckBox --------------------------------------------------------------------------------------

TvxPathCheckBox::TvxPathCheckBox(TComponent* AOwner) : TvxCheckBox(AOwner) {
    FPath = Create<TvxPathData>();
    FPath->SetData("M 341.236,311.738 L 309.372,342.676 L 291.667,325.488 L 291.667,304.863 L 309.372,321.997 "
                   "L 341.236,291.113 Z");
    // Connected after the default outline is set, so that setting it does not run ApplyStyle
    // during construction.
    FPath->SetOnChanged([this](TObject*) { ApplyStyle(); });
}

TvxPathCheckBox::~TvxPathCheckBox() { FreeAndNil(FPath); }

// Takes over the contents only; FPath stays the object this control owns and frees.
void TvxPathCheckBox::SetPath(TvxPathData* Value) { FPath->Assign(Value); }

void TvxPathCheckBox::ApplyStyle() {
    TvxCheckBox::ApplyStyle();
    // Replaces the outline that came with the style, so it has to follow the base call.
    if (auto* mark = dynamic_cast<TvxPath*>(FindResource("checkmark"))) mark->Data()->Assign(FPath);
}

// --- TvxRadioButton ---------------------------------------------------------------------------------------

TvxRadioButton::TvxRadioButton(TComponent* AOwner) : TvxTextControl(AOwner) { CheckableDefaults(this); }

Variant TvxRadioButton::GetData() { return Variant(FIsChecked); }

void TvxRadioButton::SetData(const Variant& Value) { CheckableSetData(this, Value); }

void TvxRadioButton::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    // Lets a newly applied style show a state that was set before it.
    StartTriggerAnimation(this, "IsChecked");
}

// Checking clears the other members of the group; unchecking succeeds only if another member is
// checked. The group is made up of the radio buttons under the same scene root with an equal
// GroupName.
void TvxRadioButton::SetIsChecked(bool Value) {
    if (Value == FIsChecked) return;
    // Set before the loop, because each member told to clear looks for another checked one. When B
    // is checked while A is, A finds B already checked and gives way; otherwise A would refuse.
    // A's OnChange therefore fires before B's.
    if (Value) FIsChecked = true;
    int members = 0, checked = 0;
    if (FScene && FScene->GetRoot()) {
        std::vector<TvxObject*> list;
        FScene->GetRoot()->AddControlsToList(list);
        for (TvxObject* o : list) {
            auto* r = dynamic_cast<TvxRadioButton*>(o);
            if (!r || r == this || r->FGroupName != FGroupName) continue;
            ++members;
            if (r->FIsChecked) ++checked;
            if (Value) r->SetIsChecked(false);
        }
    }
    // Refuses to leave the group with nothing checked. A button without a scene or without other
    // members finds none, so once checked it stays checked.
    if (!Value && (members == 0 || checked == 0)) return;
    FIsChecked = Value;
    StartTriggerAnimation(this, "IsChecked");
    if (FOnChange) FOnChange(this);
}

void TvxRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseDown(Button, Shift, X, Y);
    PressDown(this, Button, FPressing, FIsPressed);
}

void TvxRadioButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxTextControl::MouseMove(Shift, X, Y, Dx, Dy);
    PressMove(this, Shift, X, Y, FPressing, FIsPressed);
}

void TvxRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseUp(Button, Shift, X, Y);
    // On a checked button this asks for unchecking, which SetIsChecked refuses while no other
    // member is checked, so a second click changes nothing.
    if (PressRelease(this, X, Y, FPressing, FIsPressed)) SetIsChecked(!FIsChecked);
}

void TvxRadioButton::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTextControl::KeyDown(Key, KeyChar, Shift);
    if (IsToggleKey(Key)) SetIsChecked(!FIsChecked);
}

} // namespace zf
