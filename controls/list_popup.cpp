#include "controls/list_popup.h"

#include <algorithm>

#include "platform/lcl/keys.h"
#include "vector/controls/panels.h"
#include "vector/scene/background.h"

namespace zf {

ZF_PUBLISHED(TvxMacPopup) {
    using C = TvxMacPopup;
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
    c.Property("MouseTracking", &C::MouseTracking, &C::SetMouseTracking).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

TvxMacPopup::TvxMacPopup(TComponent* AOwner) : TvxPopup(AOwner) {
    SetResource("combopopupstyle");
    SetHitTest(false);
    SetLocked(true);
    if (auto* target = dynamic_cast<TvxVisualObject*>(AOwner)) {
        SetPlacementTarget(target);
        SetParent(target);
    }
    FListBox = Create<TvxMacListBox>(this);
    FListBox->SetLocked(true);
    FListBox->SetStored(false);
    FListBox->SetSubComponent(true);
    FListBox->SetHitTest(true);
    FListBox->SetAlign(vaClient);
    FListBox->SetMouseTracking(true);
    FListBox->SetMultiSelect(false);
    TvxPopup::AddObject(FListBox);
    // The list box's events come out as the popup's, the list box still their sender.
    FListBox->SetOnClick([this](TObject* Sender) {
        if (OnClick()) OnClick()(Sender);
    });
    FListBox->SetOnKeyUp([this](TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        if (OnKeyUp()) OnKeyUp()(Sender, Key, KeyChar, Shift);
    });
    FListBox->SetOnKeyDown([this](TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        if (OnKeyDown()) OnKeyDown()(Sender, Key, KeyChar, Shift);
    });
    FListBox->SetOnMouseUp([this](TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
        if (OnMouseUp()) OnMouseUp()(Sender, Button, Shift, X, Y);
    });
    FListBox->SetOnMouseDown([this](TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
        if (OnMouseDown()) OnMouseDown()(Sender, Button, Shift, X, Y);
    });
    FListBox->SetOnMouseMove([this](TObject* Sender, TShiftState Shift, float X, float Y, float Dx, float Dy) {
        if (OnMouseMove()) OnMouseMove()(Sender, Shift, X, Y, Dx, Dy);
    });
    FListBox->SetOnMouseEnter([this](TObject* Sender) {
        if (OnMouseEnter()) OnMouseEnter()(Sender);
    });
    FListBox->SetOnMouseLeave([this](TObject* Sender) {
        if (OnMouseLeave()) OnMouseLeave()(Sender);
    });
}

TvxMacPopup::~TvxMacPopup() = default;

void TvxMacPopup::BeforeDestruction() {
    // Unhooked and freed before the base tear-down frees the children it still holds.
    if (FListBox) {
        FListBox->SetOnClick(nullptr);
        FListBox->SetOnKeyUp(nullptr);
        FListBox->SetOnKeyDown(nullptr);
        FListBox->SetOnMouseUp(nullptr);
        FListBox->SetOnMouseDown(nullptr);
        FListBox->SetOnMouseMove(nullptr);
        FListBox->SetOnMouseEnter(nullptr);
        FListBox->SetOnMouseLeave(nullptr);
        if (FListBox->Parent()) FListBox->Parent()->RemoveObject(FListBox);
        FreeAndNil(FListBox);
    }
    TvxPopup::BeforeDestruction();
}

void TvxMacPopup::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TvxPopup::GetChildren(Proc, Root);
    if (!FListBox) return;
    for (int i = 0; i < FListBox->Count(); ++i)
        if (TvxVisualObject* row = FListBox->ItemByIndex(i); row && row->Stored()) Proc(row);
}

void TvxMacPopup::AddObject(TvxObject* AObject) {
    if (FListBox && (dynamic_cast<TvxMacListBoxItem*>(AObject) || dynamic_cast<TvxSelectionItem*>(AObject)))
        FListBox->AddObject(AObject);
    else TvxPopup::AddObject(AObject);
}

int TvxMacPopup::Count() { return FListBox ? FListBox->Count() : -1; }

void TvxMacPopup::Clear() {
    if (FListBox) FListBox->Clear();
}

TvxMacListBoxItem* TvxMacPopup::SelectedItem() { return FListBox ? FListBox->Selected() : nullptr; }

void TvxMacPopup::SetSelectedItem(TvxMacListBoxItem* Value) {
    if (FListBox) FListBox->SetSelected(Value);
}

bool TvxMacPopup::MouseTracking() const { return FListBox && FListBox->MouseTracking(); }

void TvxMacPopup::SetMouseTracking(bool Value) {
    if (FListBox) FListBox->SetMouseTracking(Value);
}

void TvxMacPopup::SetItemIndex(int Value) {
    if (!FListBox) return;
    Value = std::max(std::min(Value, FListBox->Count() - 1), 0);
    FListBox->SetItemIndex(Value);
    FItemIndex = Value;
}

void TvxMacPopup::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    RecalcSize();
}

void TvxMacPopup::RecalcSize() {
    if (!FAutoSize || !FListBox) return;
    float height = 4;
    for (int i = 0; i < FListBox->Count(); ++i)
        if (TvxVisualObject* row = FListBox->ItemByIndex(i)) height += row->Height();
    SetHeight(height);
    Realign();
}

void TvxMacPopup::Popup() {
    if (FAutoSize) RecalcSize();
    TvxPopup::Popup();
}

void TvxMacPopup::SetFocus() {
    TvxPopup::SetFocus();
    if (FListBox) FListBox->SetFocus();
}

void TvxMacPopup::Click() {
    TvxPopup::Click();
    ClosePopup();
}

void TvxMacPopup::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxPopup::KeyUp(Key, KeyChar, Shift);
    if (Key == VK_UP) SetItemIndex(FItemIndex - 1);
    else if (Key == VK_DOWN) SetItemIndex(FItemIndex + 1);
}

void TvxMacPopup::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxPopup::MouseUp(Button, Shift, X, Y);
    if (!FOnChange || !FListBox) return;
    if (TvxMacListBoxItem* row = FListBox->ItemByPoint(X, Y)) FOnChange(row);
}

void TvxMacPopup::ApplyStyle() {
    TvxPopup::ApplyStyle();
    auto* content = dynamic_cast<TvxContent*>(FindResource("Content"));
    if (!content) return;
    content->SetOnPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect& ARect) { PaintCurrentRow(Canvas, ARect); });
    if (FListBox && FItemIndex >= 0)
        if (TvxVisualObject* row = FListBox->ItemByIndex(FItemIndex)) row->SetWidth(content->Width());
}

void TvxMacPopup::PaintCurrentRow(TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!FListBox) return;
    TvxMacListBoxItem* row = FListBox->RowByIndex(FListBox->ItemIndex());
    if (!row) return;
    row->ApplyResource();
    const float width = row->Width(), height = row->Height(), opacity = row->Opacity();
    row->SetWidth(ARect.Right - ARect.Left);
    row->SetHeight(ARect.Bottom - ARect.Top);
    row->SetOpacity(Opacity());
    row->PaintTo(Canvas, ARect);
    row->SetOpacity(opacity);
    row->SetWidth(width);
    row->SetHeight(height);
}

} // namespace zf
