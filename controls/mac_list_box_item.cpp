// The row of the set's list: caption, check box part, divider, arrow and round-box faces, selection state
// and the sub-menu popup.
#include <algorithm>

#include "controls/clear_text_box.h"
#include "controls/inline_editors.h"
#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "platform/lcl/application.h"
#include "vector/controls/align_guard.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxMacListBoxItem) {
    using C = TvxMacListBoxItem;
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    c.Property("CanEdit", &C::CanEdit, &C::SetCanEdit).Default(true);
    c.Property("HideEditOnExit", &C::HideEditOnExit, &C::SetHideEditOnExit).Default(false);
    c.Property("HideSelection", &C::HideSelection, &C::SetHideSelection).Default(false);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("FontShadow", &C::FontShadow, &C::SetFontShadow).Default(false);
    c.Property("FontShadowPos", &C::FontShadowPos, &C::SetFontShadowPos);
    c.Property("IsChecked", &C::IsChecked, &C::SetIsChecked).Default(false);
    c.Property("IsSelected", &C::IsSelected, &C::SetIsSelected).Default(false);
    c.Property("ItemStyle", &C::ItemStyle, &C::SetItemStyle).Default(lisText);
    // After the style, which makes the editor they reach; the range before the value it limits.
    c.Property("Items", &C::Items, &C::SetItems).Stored(std::function<bool(const TObject*)>([](const TObject* o) {
        const TvxMacListBoxItemStyle style = static_cast<const C*>(o)->ItemStyle();
        return style == lisMemo || style == lisCombo;
    }));
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("MinVal", &C::MinVal, &C::SetMinVal).Default(-1.0f);
    c.Property("MaxVal", &C::MaxVal, &C::SetMaxVal).Default(-1.0f);
    c.Property("Value", &C::Value, &C::SetValue).Default(-1.0f);
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(false);
    c.Property("TextEmpty", &C::TextEmpty, &C::SetTextEmpty).Kind(tkWString);
    c.Property("TextVAlign", &C::TextVAlign, &C::SetTextVAlign).Default(vxTextAlignCenter);
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
    c.Property("TextWidth", &C::TextWidth, &C::SetTextWidth).Default(-1.0f);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(true);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnCheckChanged", &C::OnCheckChanged, &C::SetOnCheckChanged);
    c.Property("OnSelectedChanged", &C::OnSelectedChanged, &C::SetOnSelectedChanged);
    c.Property("OnSubMenuOpen", &C::OnSubMenuOpen, &C::SetOnSubMenuOpen);
    c.Property("OnSubMenuClose", &C::OnSubMenuClose, &C::SetOnSubMenuClose);
}

namespace {

bool RefusesSelection(TvxMacListBoxItemStyle Style) {
    return Style == lisInput || Style == lisSimpleInput || Style == lisCombo || Style == lisDivider;
}

} // namespace

TvxMacListBoxItem::TvxMacListBoxItem(TComponent* AOwner) : TvxTextControl(AOwner) {
    FFontShadowPos = new TvxPosition({2, -1});
    FTextPadding = new TvxBounds({5, 0, 0, 0});
    FTextPadding->SetOnChange([this](TObject*) { ApplyStyle(); });
    FFontFill->SetColor("#FFCCCCCC");
    FTextAlign = vxTextAlignNear;
    SetAutoTranslate(true);
    SetResource("listboxitemstyle");
    SetAlign(vaHorizontal);
    SetHeight(19);
}

TvxMacListBoxItem::~TvxMacListBoxItem() {
    delete FFontShadowPos;
    delete FTextPadding;
}

void TvxMacListBoxItem::BeforeDestruction() {
    FOnChange = nullptr;
    FOnCheckChanged = nullptr;
    FOnSubMenuOpen = nullptr;
    FOnSubMenuClose = nullptr;
    FreeEditors();
    TvxTextControl::BeforeDestruction();
}

// --- relations --------------------------------------------------------------------------------------------

TvxMacListBox* TvxMacListBoxItem::ListBox() const {
    if (FListBox) return FListBox;
    for (TvxObject* p = Parent(); p; p = p->Parent()) {
        if (dynamic_cast<TvxComboBox*>(p)) return nullptr;
        if (auto* list = dynamic_cast<TvxMacListBox*>(p)) return FListBox = list;
    }
    return nullptr;
}

TvxComboBox* TvxMacListBoxItem::ComboBox() const {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* combo = dynamic_cast<TvxComboBox*>(p)) return combo;
    return nullptr;
}

TvxMacListBoxItem* TvxMacListBoxItem::PrevSibling() {
    TvxMacListBox* list = ListBox();
    return list && Index() > 0 ? list->RowByIndex(Index() - 1) : nullptr;
}

TvxMacListBoxItem* TvxMacListBoxItem::NextSibling() {
    TvxMacListBox* list = ListBox();
    return list && Index() < list->Count() - 1 ? list->RowByIndex(Index() + 1) : nullptr;
}

TComponent* TvxMacListBoxItem::GetParentComponent() const {
    if (TvxComboBox* combo = ComboBox()) return combo;
    if (TvxMacListBox* list = ListBox()) return list;
    return TvxTextControl::GetParentComponent();
}

void TvxMacListBoxItem::ChangeParent(TvxObject* OldParent) {
    TvxTextControl::ChangeParent(OldParent);
    // Every way in or out of a parent passes here, so the cached list box never outlives the move. ShowCheck
    // stays the row's own wish; the new list's ShowCheckboxes is asked each time the box is shown.
    FListBox = nullptr;
    UpdateCheck();
}

void TvxMacListBoxItem::DesignSelect() {
    TvxTextControl::DesignSelect();
    if (TvxComboBox* combo = ComboBox(); combo && combo->ComboPopup() && combo->ComboPopup()->DesignHide())
        combo->DesignClick();
}

void TvxMacListBoxItem::DesignInsert() {
    TvxTextControl::DesignInsert();
    if (TvxComboBox* combo = ComboBox(); combo && combo->ComboPopup() && combo->ComboPopup()->DesignHide())
        combo->DesignClick();
}

// --- events -----------------------------------------------------------------------------------------------

void TvxMacListBoxItem::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacListBoxItem::DoCheckChanged() {
    if (FOnCheckChanged) FOnCheckChanged(this);
    DoChange();
}

void TvxMacListBoxItem::DoSelectedChanged() {
    if (FOnSelectedChanged) FOnSelectedChanged(this);
}

// --- state ------------------------------------------------------------------------------------------------

void TvxMacListBoxItem::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    FIsChecked = Value;
    DoCheckChanged();
    ApplyStyle();
}

void TvxMacListBoxItem::SetIsSelected(bool Value) {
    if (RefusesSelection(FItemStyle) || FHideSelection) {
        FIsSelected = false;
    } else if (FIsSelected != Value) {
        FIsSelected = Value;
        DoSelectedChanged();
    }
    TvxMacListBox* list = ListBox();
    if (!list) {
        if (Popup()) CloseSubMenu();
        return;
    }
    if (FIsSelected) {
        // Making the row current selects it again from inside SetItemIndex, which does the rest once.
        if (!list->MultiSelect() && list->ItemIndex() != Index()) {
            list->SetItemIndex(Index());
            return;
        }
        if (!list->MultiSelect() && list->AutoOpenSubItems() && Popup()) OpenSubMenu();
        else if (Visible() && FHasSubItems) OpenSubMenu();
        else list->UpdateSelection();
        return;
    }
    if (Popup()) CloseSubMenu();
    if (list->Selected() == this) list->FItemIndex = -1;
    list->UpdateSelection();
}

void TvxMacListBoxItem::SetItemStyle(TvxMacListBoxItemStyle Value) {
    if (FItemStyle == Value) return;
    FItemStyle = Value;
    SetShowCheck(Value == lisCheck);
    SetShowInput(Value == lisInput);
    SetShowSimpleInput(Value == lisSimpleInput);
    SetShowSearch(Value == lisSearch);
    SetShowCombo(Value == lisCombo);
    SetShowNumber(Value == lisNumberBox);
    SetShowSpin(Value == lisSpin);
    SetShowMemo(Value == lisMemo);
    FHideSelection = Value == lisText || Value == lisCheck;
    if (Value == lisDivider) {
        SetHeight(12);
        TvxTextControl::SetText("");
    }
}

bool TvxMacListBoxItem::CheckShown() {
    TvxMacListBox* list = ListBox();
    return FShowCheck && (!list || list->ShowCheckboxes());
}

void TvxMacListBoxItem::UpdateCheck() {
    // The same rule as ApplyStyle's, so that the list's ShowCheckboxes shows at once.
    if (FCheckBox) FCheckBox->SetVisible(CheckShown());
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TvxMacListBoxItem*>(Children(i))) child->UpdateCheck();
}

void TvxMacListBoxItem::SetShowCheck(bool Value) {
    if (FShowCheck == Value) return;
    FShowCheck = Value;
    ApplyStyle();
    UpdateCheck();
}

void TvxMacListBoxItem::CheckBoxChange(TObject*) {
    if (!FCheckBox) return;
    FIsChecked = FCheckBox->IsChecked();
    DoChange();
    Click();
    if (TvxMacListBox* list = ListBox()) {
        list->SetFocus();
        list->SetItemIndex(Index());
        if (list->OnChangeCheck()) list->OnChangeCheck()(this);
    }
}

// --- sub-menu ---------------------------------------------------------------------------------------------

void TvxMacListBoxItem::OpenSubMenu() {
    if (IsLoading() || IsDestroying()) return;
    TvxMacListBox* list = ListBox();
    if (!list || !list->IsMouseOver()) return;
    if (TvxVisualObject* popup = Popup()) {
        const TvxRect r = LocalRectToAbsolute(LocalRect());
        popup->Position()->SetPoint({r.Right, r.Top});
        if (auto* kitPopup = dynamic_cast<TvxPopup*>(popup)) kitPopup->Popup();
        else popup->SetVisible(true);
    }
    if (FOnSubMenuOpen) FOnSubMenuOpen(this);
}

void TvxMacListBoxItem::CloseSubMenu() {
    TvxVisualObject* popup = Popup();
    if (!popup || IsDestroying()) return;
    if (auto* kitPopup = dynamic_cast<TvxPopup*>(popup)) kitPopup->ClosePopup();
    else popup->SetVisible(false);
    if (FOnSubMenuClose) FOnSubMenuClose(this);
}

// --- text -------------------------------------------------------------------------------------------------

std::string TvxMacListBoxItem::GetText() const {
    if (FItemStyle == lisDivider) return {};
    if (FItemStyle == lisCombo)
        if (TvxComboBox* combo = ComboBox(); combo && combo->ListBox() && combo->ListBox()->Content()) {
            TvxListBox* list = combo->ListBox();
            auto* row = dynamic_cast<TvxTextControl*>(list->Content()->Children(list->ItemIndex()));
            if (row && row != this) return row->GetText();
        }
    return TvxTextControl::GetText();
}

void TvxMacListBoxItem::SetText(const std::string& Value) {
    if (FItemStyle == lisDivider) return;
    TvxTextControl::SetText(Value);
}

void TvxMacListBoxItem::SetWordWrap(bool Value) {
    if (FItemStyle == lisDivider) return;
    if (FMemo) FMemo->SetWordWrap(Value);
    // The text field keeps the caret at the start on focus instead of selecting everything.
    if (FInput) FInput->TvxCustomTextBox::SetWordWrap(Value);
    TvxTextControl::SetWordWrap(Value);
}

// --- look -------------------------------------------------------------------------------------------------

void TvxMacListBoxItem::SetFontShadow(bool Value) {
    FFontShadow = Value;
    Repaint();
}

void TvxMacListBoxItem::SetFontShadowPos(TvxPosition* Value) {
    FFontShadowPos->Assign(Value);
    Repaint();
}

void TvxMacListBoxItem::SetTextPadding(TvxBounds* Value) {
    FTextPadding->Assign(Value);
    ApplyStyle();
    Repaint();
}

void TvxMacListBoxItem::SetTextVAlign(TvxTextAlign Value) {
    if (FTextVAlign == Value) return;
    FTextVAlign = Value;
    ApplyStyle();
    Repaint();
}

void TvxMacListBoxItem::SetTextWidth(float Value) {
    if (FTextWidth == Value) return;
    FTextWidth = Value;
    ApplyStyle();
    Repaint();
}

void TvxMacListBoxItem::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    ApplyStyle();
}

void TvxMacListBoxItem::PushFontFill(bool NumberEditors) {
    if (!FFontFill) return;
    if (FInput) FInput->SetFontFill(FFontFill);
    if (FSimpleInput) FSimpleInput->SetFontFill(FFontFill);
    if (FCombo) FCombo->SetFontFill(FFontFill);
    if (FMemo) FMemo->FontFill()->Assign(FFontFill);
    if (!NumberEditors) return;
    if (FNumber) FNumber->SetFontFill(FFontFill);
    if (FSpin) FSpin->SetFontFill(FFontFill);
}

void TvxMacListBoxItem::FontFillChanged() {
    if (FTextPart) FTextPart->Fill()->Assign(FFontFill);
    PushFontFill(true);
    ApplyStyle();
    Repaint();
}

void TvxMacListBoxItem::SetPopupMenu(TComponent* Value) {
    TvxTextControl::SetPopupMenu(Value);
    ApplyStyle();
}

void TvxMacListBoxItem::SetEnabled(bool Value) {
    TvxTextControl::SetEnabled(Value);
    if (FInput) FInput->SetEnabled(Value);
    if (FSimpleInput) FSimpleInput->SetEnabled(Value);
    if (FCombo) FCombo->SetEnabled(Value);
    if (FMemo) FMemo->SetEnabled(Value);
    Repaint();
}

void TvxMacListBoxItem::DoResized() {
    // The inline editor takes half the row; a check row's check box keeps the width its style gives it.
    if (TvxVisualObject* editor = GetEditor(); editor && editor != FCheckBox) editor->SetWidth(Width() / 2);
    if (FTextPart) FTextPart->SetHeight(Height());
    TvxTextControl::DoResized();
}

void TvxMacListBoxItem::ChildrenAlignChanged(TObject* Sender) {
    if (FAutoSize) TvxTextControl::ChildrenAlignChanged(Sender);
    ApplyStyle();
    Repaint();
}

void TvxMacListBoxItem::Realign() {
    if (IsDestroying() || !IsAlignEnabled()) return;
    if (Application && Application->Terminated()) return;
    TvxTextControl::Realign();
    WithOwnAlignDisabled(FDisableAlign, [this] { LayoutEditors(); });
}

void TvxMacListBoxItem::ApplyStyle() {
    // Assigning the style's colours into FontFill comes back here through its change notification.
    if (FApplyingStyle) return;
    FApplyingStyle = true;
    try {
        TvxTextControl::ApplyStyle();
        if (!FCheckBox)
            if ((FCheckBox = dynamic_cast<TvxCheckBox*>(FindResource("check")))) {
                FCheckBox->SetStored(false);
                // The check handler focuses the list box; the box itself taking the focus would make the
                // row current a second time.
                FCheckBox->SetCanFocused(false);
                FCheckBox->ApplyResource();
            }
        if (FCheckBox) {
            FCheckBox->SetOnChange(nullptr);
            FCheckBox->SetIsChecked(FIsChecked);
            FCheckBox->SetOnChange([this](TObject* Sender) { CheckBoxChange(Sender); });
            FCheckBox->SetVisible(CheckShown());
        }
        if (!FTextPart) FTextPart = dynamic_cast<TvxText*>(FindResource("text"));
        if (FTextPart) {
            FTextPart->SetAllowSeparator(false);
            FTextPart->SetPopupMenu(PopupMenu());
            if (FItemStyle == lisCustom) {
                FTextPart->SetVisible(false);
            } else {
                FTextPart->Fill()->Assign(FFontFill);
                FTextPart->SetVertTextAlign(FTextVAlign);
                const TvxRect pad = FTextPadding->Rect();
                if (pad.Left + pad.Top + pad.Right + pad.Bottom != 0) FTextPart->Padding()->Assign(FTextPadding);
                // A negative TextWidth leaves the caption to the style; a fixed one takes that width.
                if (FTextWidth < 0 || FItemStyle == lisDivider) {
                    FTextPart->SetAlign(vaClient);
                    if (FItemStyle == lisDivider) FTextPart->SetHitTest(true);
                } else {
                    FTextPart->SetAlign(vaNone);
                    FTextPart->SetWidth(FTextWidth);
                    FTextPart->SetShowHint(ShowHint());
                    FTextPart->SetHitTest(ShowHint());
                }
                FTextPart->SetCanFocused(false);
                FTextPart->SetClosePopupsOnClick(false);
                FTextPart->SetOnClick([this](TObject*) { Click(); });
            }
        }
        PushFontFill(false);
        if (FTransparent) {
            if (!FBackground) FBackground = dynamic_cast<TvxRectangle*>(FindResource("background"));
            if (FBackground) FBackground->Fill()->SetStyle(vxBrushNone);
        }
    } catch (...) {
        FApplyingStyle = false;
        throw;
    }
    FApplyingStyle = false;
}

void TvxMacListBoxItem::FreeStyle() {
    TvxTextControl::FreeStyle();
    FCheckBox = nullptr;
    FTextPart = nullptr;
    FBackground = nullptr;
}

// --- input ------------------------------------------------------------------------------------------------

void TvxMacListBoxItem::Click() {
    TvxTextControl::Click();
    if (!HitTest() || (FItemStyle != lisArrowLeft && FItemStyle != lisArrowRight)) return;
    if (TvxMacListBox* list = ListBox()) list->SelectedItems()->Add(this);
    Repaint();
}

void TvxMacListBoxItem::MouseEnter() {
    TvxTextControl::MouseEnter();
    FHot = true;
    if (FShowHover) {
        FSavedFontFillColor = FFontFill->Color();
        const std::string& c = FSavedFontFillColor;
        FFontFill->SetColor("#FF" + (c.size() >= 6 ? c.substr(c.size() - 6) : c));
    }
    Repaint();
}

void TvxMacListBoxItem::MouseLeave() {
    TvxTextControl::MouseLeave();
    FHot = false;
    if (FShowHover && !FSavedFontFillColor.empty()) FFontFill->SetColor(FSavedFontFillColor);
    Repaint();
}

void TvxMacListBoxItem::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    if (AFlag)
        if (TvxMacListBox* list = ListBox(); list && list->ItemAtMousePos() && !FIsSelected) {
            list->SelectNone();
            list->SetSelected(this);
        }
    TvxTextControl::ContextMenu(ScreenPoint, AFlag);
}

void TvxMacListBoxItem::DragEnd() {
    TvxTextControl::DragEnd();
    DragLeave();
    if (TvxMacListBox* list = ListBox()) list->FDropTarget = nullptr;
}

bool TvxMacListBoxItem::EnterChildren(TvxVisualObject* AObject) {
    TvxTextControl::EnterChildren(AObject);
    TvxMacListBox* list = ListBox();
    if (!list) return false;
    list->SetItemIndex(Index());
    return true;
}

// --- painting ---------------------------------------------------------------------------------------------

void TvxMacListBoxItem::PaintButtonFace(TvxCanvas* Canvas, float Opacity) {
    TvxMacListBox* list = ListBox();
    const TvxColor back = list ? list->Fill()->SolidColor() : 0xFF202020;
    Canvas->Fill()->SetStyle(vxBrushSolid);
    Canvas->Fill()->SetSolidColor(back);
    Canvas->FillRect(LocalRect(), 0, 0, AllCorners, Opacity, vxCornerRound);
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->Stroke()->SetSolidColor(back);
    Canvas->SetStrokeThickness(1);
    if ((FIsSelected && (!list || list->ShowSelection())) || FHot) {
        ApplyGradientLook(Canvas->Fill(), vxGradientBlack);
    } else {
        Canvas->Fill()->SetStyle(vxBrushSolid);
        Canvas->Fill()->SetSolidColor(0xFF101010);
    }
}

void TvxMacListBoxItem::PaintCaptionShadow(TvxCanvas* Canvas, float Opacity) {
    Canvas->Font()->Assign(Font());
    Canvas->Fill()->Assign(FFontFill);
    Canvas->Fill()->SetColor("#FF202020");
    // Where the caption is drawn (the text part's place, which its padding has already moved), so that the
    // shadow lies FontShadowPos away from the caption itself.
    TvxRect r = LocalRect();
    if (FTextPart) {
        const float x = FTextPart->Position()->X(), y = FTextPart->Position()->Y();
        r = {x, y, x + FTextPart->Width(), y + FTextPart->Height()};
    } else if (FCheckBox && FCheckBox->Visible()) {
        r.Left += FCheckBox->Position()->X() + FCheckBox->Width();
    }
    r = {r.Left + FFontShadowPos->X(), r.Top + FFontShadowPos->Y(), r.Right + FFontShadowPos->X(),
         r.Bottom + FFontShadowPos->Y()};
    Canvas->IntersectClipRect(r);
    Canvas->FillText(r, r, Text(), WordWrap(), Opacity, TextAlign(), FTextVAlign);
}

void TvxMacListBoxItem::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int saved = canvas->SaveCanvas();
    const float w = Width(), h = Height(), opacity = AbsoluteOpacity();
    if (FItemStyle == lisDivider) {
        const TvxRect line{1, h / 2, w - 1, h / 2 + 0.75f};
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor("#2F000000");
        canvas->FillRect(line, 0, 0, AllCorners, opacity, vxCornerRound);
        canvas->Fill()->SetColor("#0FCCCCCC");
        canvas->FillRect({line.Left, line.Top + 1, line.Right, line.Bottom + 1}, 0, 0, AllCorners, opacity,
                         vxCornerRound);
    } else {
        TvxTextControl::Paint();
    }
    if (Popup() || FHasSubItems) {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor("#99000000");
        DrawCaretOnCanvas(canvas, {w - 12, h / 2 - 4, w - 5, h / 2 + 4}, dirRight, 1);
    }
    if (FFontShadow && FFontFill) PaintCaptionShadow(canvas, opacity);
    if (FItemStyle == lisArrowLeft || FItemStyle == lisArrowRight || FItemStyle == lisRoundBox) {
        PaintButtonFace(canvas, opacity);
        if (FItemStyle == lisRoundBox) {
            const float r = 0.2f * std::min(w, h);
            canvas->FillRect(LocalRect(), r, r, AllCorners, opacity, vxCornerRound);
        } else {
            const TvxPolygon arrow =
                FItemStyle == lisArrowLeft
                    ? TvxPolygon{{w, 0}, {w, h}, {h / 2, h}, {0, h / 2}, {h / 2, 0}, {w, 0}}
                    : TvxPolygon{{0, 0}, {w - h / 2, 0}, {w, h / 2}, {w - h / 2, h}, {0, h}, {0, 0}};
            canvas->FillPolygon(arrow, opacity);
        }
        const float t = canvas->StrokeThickness();
        canvas->DrawLine({0, t / 2}, {w, t / 2}, opacity / 2);
    }
    if (SceneDesignTime() && !Locked() && !FInPaintTo) vxPaintItemDesignOutline(this);
    canvas->RestoreCanvas(saved);
}

} // namespace zf
