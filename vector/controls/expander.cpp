/*
 * Implements a panel whose header button, or a click in the designer, shows or hides an inner
 * content object. The content is created in the constructor and receives the children added later,
 * while the check box and button come from the style and are null until ApplyStyle finds them.
 * SetIsExpanded does the folding by changing visibility and height, and Realign fits the content
 * below the header only while expanded. The check box state enables or disables the content
 * without folding it.
 */
#include "vector/controls/expander.h"

#include "framework/filer.h"
#include "vector/controls/align_guard.h"
#include "vector/controls/check_boxes.h"
#include "vector/core/positions.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxExpanderButton)
ZF_PUBLISHED(TvxExpander) {
    using C = TvxExpander;
    c.Property("IsExpanded", &C::IsExpanded, [](C& o, bool v) { o.SetIsExpanded(v); }).Default(true);
    c.Property("IsChecked", &C::IsChecked, &C::SetIsChecked).Default(true);
    c.Property("ShowCheck", &C::ShowCheck, [](C& o, bool v) { o.SetShowCheck(v); }).Default(false);
    c.Property("OnExpand", &C::OnExpand, &C::SetOnExpand);
    c.Property("OnCollapse", &C::OnCollapse, &C::SetOnCollapse);
    c.Property("OnCheckChange", &C::OnCheckChange, &C::SetOnCheckChange);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
}

TvxExpanderButton::TvxExpanderButton(TComponent* AOwner) : TvxCustomButton(AOwner) { SetCanFocused(false); }

TvxExpander::TvxExpander(TComponent* AOwner) : TvxTextControl(AOwner) {
    SetAutoTranslate(true);
    FContent = Create<TvxContent>(this);
    TvxTextControl::AddObject(FContent);
    FContent->SetClipChildren(false);
    FContent->SetHitTest(false);
    FContent->SetLocked(true);
    // Not stored as an object of its own; DefineProperties saves its height instead.
    FContent->SetStored(false);
    // Room for the header: Realign uses this value as the content's top and takes it off the
    // height.
    FContent->Padding()->SetTop(25);
    SetWidth(130);
    SetHeight(130);
    FContent->SetWidth(Width());
    FContent->SetHeight(Height());
}

void TvxExpander::BeforeDestruction() {
    // The handlers go first, so nothing that happens during teardown can call them.
    FOnCollapse = nullptr;
    FOnExpand = nullptr;
    TvxTextControl::BeforeDestruction();
    FContent = nullptr;
}

void TvxExpander::AddObject(TvxObject* AObject) {
    // The content and the style object must be direct children of the expander. Everything else
    // goes into the content, so that it folds away and is disabled with it.
    if (FContent && AObject != FContent && AObject != FStyleObject) FContent->AddObject(AObject);
    else TvxTextControl::AddObject(AObject);
}

void TvxExpander::DefineProperties(TFiler* Filer) {
    TvxTextControl::DefineProperties(Filer);
    Filer->DefineProperty(
        "ContentSize", [this](TReader* reader) { FContent->SetHeight(vxStrToFloat(reader->ReadString())); },
        [this](TWriter* writer) { writer->WriteString(vxFloatToStr(FContent->Height(), 3)); }, true);
}

void TvxExpander::DesignClick() {
    TvxTextControl::DesignClick();
    SetIsExpanded(!FIsExpanded);
}

void TvxExpander::UpdateCheckmarkColour() {
    if (!FCheckBoxPart) return;
    if (auto* mark = dynamic_cast<TvxShape*>(FCheckBoxPart->FindResource("checkmark")))
        mark->Fill()->SetColor(FCheckBoxPart->IsChecked() ? "#CCFFFFFF" : "#CC000000");
}

// Runs as the check box's change handler, which ApplyStyle sets only on a part it found, so
// FCheckBoxPart must not be null here. OnCheckChange comes last and sees the new state.
void TvxExpander::CheckChange() {
    FIsChecked = FCheckBoxPart->IsChecked();
    FContent->SetEnabled(FIsChecked);
    UpdateCheckmarkColour();
    if (FOnCheckChange) FOnCheckChange(this);
}

void TvxExpander::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    FCheckBoxPart = dynamic_cast<TvxCheckBox*>(FindResource("checkbox"));
    if (FCheckBoxPart) {
        FCheckBoxPart->SetVisible(FShowCheck);
        FCheckBoxPart->SetIsChecked(FIsChecked);
        // Attached after the state is written, so giving a new check box its initial state does
        // not run CheckChange.
        FCheckBoxPart->SetOnChange([this](TObject*) { CheckChange(); });
        UpdateCheckmarkColour();
    }
    FButtonPart = dynamic_cast<TvxCustomButton*>(FindResource("button"));
    if (FButtonPart) {
        FButtonPart->SetOnClick([this](TObject*) { DoButtonClick(); });
        FButtonPart->ApplyResource();
        FButtonPart->StartTriggerAnimation(this, "IsExpanded");
        FButtonPart->SetCanFocused(false);
    }
    StartTriggerAnimation(this, "IsExpanded");
}

void TvxExpander::FreeStyle() {
    FButtonPart = nullptr;
    FCheckBoxPart = nullptr;
    TvxTextControl::FreeStyle();
}

void TvxExpander::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    FIsChecked = Value;
    FContent->SetEnabled(Value);
    if (FCheckBoxPart) FCheckBoxPart->SetIsChecked(Value);
}

void TvxExpander::SetShowCheck(bool Value) {
    if (FShowCheck == Value) return;
    FShowCheck = Value;
    if (FCheckBoxPart) FCheckBoxPart->SetVisible(Value);
}

void TvxExpander::DoButtonClick() { SetIsExpanded(!FIsExpanded); }

void TvxExpander::DoExpand() {
    if (FOnExpand) FOnExpand(this);
}

void TvxExpander::DoCollapse() {
    if (FOnCollapse) FOnCollapse(this);
}

void TvxExpander::SetIsExpanded(bool Value) {
    if (FIsExpanded == Value) return;
    // The style is needed early because the button's height is used below; without a button part
    // the panel's height stays as it is.
    if (!FStyleObject) ApplyResource();
    // Set before the height changes, because Realign reads it. On collapse Realign then leaves the
    // content's height alone, and expanding adds that height to the button's: 105 and 25 give 130.
    FIsExpanded = Value;
    if (Value) {
        FContent->SetVisible(true);
        if (FButtonPart) SetHeight(FContent->Height() + FButtonPart->Height());
        Repaint();
    } else {
        Repaint();
        FContent->SetVisible(false);
        if (FButtonPart) SetHeight(FButtonPart->Height());
    }
    StartTriggerAnimation(this, "IsExpanded");
    if (FButtonPart) FButtonPart->StartTriggerAnimation(this, "IsExpanded");
    if (FIsExpanded) DoExpand();
    else DoCollapse();
}

void TvxExpander::Realign() {
    TvxTextControl::Realign();
    if (IsLoading() || !IsAlignEnabled()) return;
    if (!FContent || !FIsExpanded) return;
    // Keeps the changes below from starting another Realign. At a height of 130 with a top padding
    // of 25, the content gets top 25 and height 105.
    WithOwnAlignDisabled(FDisableAlign, [this] {
        FContent->Position()->SetPoint({0, FContent->Padding()->Top()});
        FContent->SetWidth(Width());
        FContent->SetHeight(Height() - FContent->Padding()->Top());
    });
}

} // namespace zf
