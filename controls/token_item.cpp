/*
 * Builds a token from child controls, fills them from a watched data object and passes pointer
 * events on to the editor. SetData is the main path: it pulls caption, state, hint, icon and menu
 * from the data object into the children, then UpdateSize measures the result. The look goes
 * through the State getters, which ask the data object for brushes and fonts by on/off state and
 * hover, and is copied into the token's own. FHover records which of the two looks applies.
 * AfterConstruction must have run before most setters are used, since they write straight to the
 * children.
 */
#include "controls/token_item.h"

#include <cmath>

#include "controls/mac_path.h"
#include "controls/small_icons.h"
#include "controls/token_editor.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/menus.h"
#include "vector/controls/text_control.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/markup_text.h"

namespace zf {

// Each default repeats the starting value of its field in the header, and ShowPath is false
// because the icon is created hidden. Change both places together.
ZF_PUBLISHED(TvxArrayEditorItem) {
    using C = TvxArrayEditorItem;
    c.Property("AllowDrag", &C::AllowDrag, &C::SetAllowDrag).Default(false);
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    c.Property("ShowDeleteButton", &C::ShowDeleteButton, &C::SetShowDeleteButton).Default(true);
    c.Property("ShowDropDownButton", &C::ShowDropDownButton, &C::SetShowDropDownButton).Default(true);
    c.Property("ShowPath", &C::ShowPath, &C::SetShowPath).Default(false);
}

// The child controls stay null until AfterConstruction creates them.
TvxArrayEditorItem::TvxArrayEditorItem(TComponent* AOwner) : TvxRoundRect(AOwner) {}

void TvxArrayEditorItem::AfterConstruction() {
    TvxRoundRect::AfterConstruction();
    SetHeight(20);
    SetWidth(70);
    Stroke()->SetColor("#A0A0A0A0");
    Stroke()->SetStyle(vxBrushNone);
    SetCanFocused(false);

    auto hover = [this](TvxVisualObject* o) {
        o->SetOnMouseEnter([this](TObject* S) { HoverEnter(S); });
        o->SetOnMouseLeave([this](TObject* S) { HoverLeave(S); });
    };
    // The children are rebuilt in code for every token, so each is marked as not stored. The icon
    // aligns left and the label takes the remaining client area.
    FPathObject = Create<TvxMacPath>(this);
    FPathObject->SetStored(false);
    FPathObject->SetWidth(16);
    FPathObject->SetHeight(16);
    FPathObject->Margins()->SetLeft(5);
    FPathObject->Spacing()->SetRect({2, 2, 2, 2});
    FPathObject->SetVisible(false);
    FPathObject->SetAlign(vaLeft);
    FPathObject->Stroke()->SetStyle(vxBrushNone);
    FPathObject->Fill()->SetStyle(vxBrushSolid);
    FPathObject->Fill()->SetColor("#FFFFFF00");
    FPathObject->SetOnClick([this](TObject* S) { PathClick(S); });
    AddObject(FPathObject);

    FLabel = Create<TvxLabel>(this);
    FLabel->SetStored(false);
    FLabel->SetTextAlign(vxTextAlignNear);
    FLabel->SetVertTextAlign(vxTextAlignNear);
    FLabel->SetAlign(vaClient);
    FLabel->Margins()->SetLeft(7);
    FLabel->Margins()->SetRight(5);
    AddObject(FLabel);

    FDeleteButton = Create<TvxMacPath>(this);
    FDeleteButton->SetStored(false);
    FDeleteButton->SetCanFocused(false);
    FDeleteButton->SetWidth(16);
    FDeleteButton->SetHeight(16);
    FDeleteButton->SetDisableFocusEffect(true);
    FDeleteButton->Data()->SetData(cPathRoundClose);
    FDeleteButton->Fill()->SetStyle(vxBrushSolid);
    FDeleteButton->Fill()->SetColor("#77777777");
    // The negative margin lets the button reach 4 units past its normal place, and UpdateSize
    // takes the same 4 units off the token's width.
    FDeleteButton->Margins()->SetRight(-4);
    FDeleteButton->Spacing()->SetRect({2, 2, 2, 2});
    FDeleteButton->Stroke()->SetStyle(vxBrushNone);
    FDeleteButton->SetAlign(vaRight);
    FDeleteButton->SetVisible(false);
    FDeleteButton->SetOnClick([this](TObject* S) { DeleteButtonClick(S); });
    FLabel->AddObject(FDeleteButton);

    FDropDownButton = Create<TvxMacPath>(this);
    FDropDownButton->SetStored(false);
    FDropDownButton->SetCanFocused(false);
    FDropDownButton->SetWidth(16);
    FDropDownButton->SetHeight(16);
    FDropDownButton->SetDisableFocusEffect(true);
    // A triangle pointing down, drawn in a one by one box.
    FDropDownButton->Data()->SetData("M 0,0 L 1,0 L 0.500,1 L 0,0 Z");
    FDropDownButton->Fill()->SetStyle(vxBrushSolid);
    FDropDownButton->Fill()->SetColor("#CCCCCCCC");
    FDropDownButton->Spacing()->SetRect({4, 3, 4, 3});
    FDropDownButton->Stroke()->SetStyle(vxBrushNone);
    FDropDownButton->SetOpacity(0.4f);
    FDropDownButton->SetAlign(vaRight);
    FDropDownButton->SetVisible(false);
    FDropDownButton->SetUsePathShape(false);
    FDropDownButton->SetOnClick([this](TObject* S) { DropDownButtonClick(S); });
    FLabel->AddObject(FDropDownButton);

    // Only the token and its label get the general click handlers. The icon and both buttons have
    // click handlers of their own, so pressing them is reported as a different action.
    for (TvxVisualObject* o : {static_cast<TvxVisualObject*>(this), static_cast<TvxVisualObject*>(FLabel)}) {
        o->SetOnClick([this](TObject* S) { ItemClick(S); });
        o->SetOnDblClick([this](TObject* S) { ItemDblClick(S); });
        o->SetOnMouseUp([this](TObject* S, TMouseButton B, TShiftState Sh, float X, float Y) {
            ItemMouseUp(S, B, Sh, X, Y);
        });
    }
    // Hover is tracked on the token and on its four children, so the hover look and the delete
    // button also hold while the pointer is over a child.
    for (TvxVisualObject* o : {static_cast<TvxVisualObject*>(this), static_cast<TvxVisualObject*>(FLabel),
                               static_cast<TvxVisualObject*>(FDeleteButton),
                               static_cast<TvxVisualObject*>(FDropDownButton),
                               static_cast<TvxVisualObject*>(FPathObject)})
        hover(o);
}

// Takes the buttons off the label before freeing them, and only then detaches and frees the icon
// and the label. FData is just unlinked, because the data object belongs to someone else.
void TvxArrayEditorItem::BeforeDestruction() {
    if (FLabel) {
        FLabel->RemoveObject(FDropDownButton);
        FLabel->RemoveObject(FDeleteButton);
    }
    FreeAndNil(FDropDownButton);
    FreeAndNil(FDeleteButton);
    RemoveObject(FPathObject);
    RemoveObject(FLabel);
    FreeAndNil(FPathObject);
    FreeAndNil(FLabel);
    FData = nullptr;
    TvxRoundRect::BeforeDestruction();
}

// --- state --------------------------------------------------------------------------------------------------------

namespace {
// Any state other than aisOn takes the off look. The argument must not be null; the getters below
// test FData first.
bool IsOn(TcvArrayObject* D) {
    return D->ItemState() == aisOn;
}
// A copy; a token without data gets its own object back, which changes nothing.
void CopyLook(TPersistent* To, TPersistent* From) {
    if (To != From) To->Assign(From);
}
} // namespace

// This getter and the nine after it follow one pattern: the first flag is on/off, the second is
// hover. A token in state aisOn under the pointer, for example, asks for FontState(true, true).
// Without data they return the token's own object.
TvxFont* TvxArrayEditorItem::StateFont() {
    return FData.Get() ? FData.Get()->FontState(IsOn(FData.Get()), false) : FLabel->Font();
}
TvxFont* TvxArrayEditorItem::StateHoverFont() {
    return FData.Get() ? FData.Get()->FontState(IsOn(FData.Get()), true) : FLabel->Font();
}
TvxBrush* TvxArrayEditorItem::StateBrush() {
    return FData.Get() ? FData.Get()->BrushState(IsOn(FData.Get()), false) : Fill();
}
TvxBrush* TvxArrayEditorItem::StateHoverBrush() {
    return FData.Get() ? FData.Get()->BrushState(IsOn(FData.Get()), true) : Fill();
}
TvxBrush* TvxArrayEditorItem::StateFontBrush() {
    return FData.Get() ? FData.Get()->FontBrushState(IsOn(FData.Get()), false) : FLabel->FontFill();
}
TvxBrush* TvxArrayEditorItem::StateHoverFontBrush() {
    return FData.Get() ? FData.Get()->FontBrushState(IsOn(FData.Get()), true) : FLabel->FontFill();
}
TvxBrush* TvxArrayEditorItem::StatePathBrush() {
    return FData.Get() ? FData.Get()->PathBrushState(IsOn(FData.Get()), false) : FPathObject->Fill();
}
TvxBrush* TvxArrayEditorItem::StateHoverPathBrush() {
    return FData.Get() ? FData.Get()->PathBrushState(IsOn(FData.Get()), true) : FPathObject->Fill();
}
TvxBrush* TvxArrayEditorItem::StateStroke() {
    return FData.Get() ? FData.Get()->StrokeState(IsOn(FData.Get()), false) : Stroke();
}
TvxBrush* TvxArrayEditorItem::StateHoverStroke() {
    return FData.Get() ? FData.Get()->StrokeState(IsOn(FData.Get()), true) : Stroke();
}

// Copies all five parts of the look, the label font included. HoverEnter and HoverLeave copy the
// other four and leave the font as it is.
void TvxArrayEditorItem::AssignLook(bool Hover) {
    auto copy = CopyLook;
    copy(Fill(), Hover ? StateHoverBrush() : StateBrush());
    copy(Stroke(), Hover ? StateHoverStroke() : StateStroke());
    copy(FLabel->Font(), Hover ? StateHoverFont() : StateFont());
    copy(FLabel->FontFill(), Hover ? StateHoverFontBrush() : StateFontBrush());
    copy(FPathObject->Fill(), Hover ? StateHoverPathBrush() : StatePathBrush());
}

TcvArrayObjectItemState TvxArrayEditorItem::ItemState() const {
    return FData.Get() ? FData.Get()->ItemState() : aisOff;
}

// The comparison comes before the write because ItemState reads from the data object. The look is
// copied even when the value is unchanged: SetData relies on this to paint a new object, and since
// it passes the object's own state, loading data raises no state event.
void TvxArrayEditorItem::SetItemState(TcvArrayObjectItemState Value) {
    const bool changed = Value != ItemState();
    if (FData.Get()) FData.Get()->SetItemState(Value);
    AssignLook(FHover);
    if (changed && FEditor) FEditor->DoItemStateChanged(this);
}

// With data, this is the object's current caption, which can differ from the label until
// UpdateContent runs.
std::string TvxArrayEditorItem::Text() const {
    return FData.Get() ? FData.Get()->Caption() : FLabel->Text();
}

// Writes the text to the label, the data object's caption and the hint, so a hint set earlier is
// replaced. Empty text turns the hint off.
void TvxArrayEditorItem::SetText(const std::string& Value) {
    FLabel->SetText(Value);
    if (FData.Get()) FData.Get()->SetCaption(Value);
    SetHint(Value);
    SetShowHint(!Value.empty());
    UpdateSize();
}

TObject* TvxArrayEditorItem::DataObject() const {
    return FData.Get() ? FData.Get()->Data() : nullptr;
}

// The value is stored in the data object, so without one it is dropped.
void TvxArrayEditorItem::SetDataObject(TObject* Value) {
    if (FData.Get()) FData.Get()->SetData(Value);
}

// The icon's own visibility holds this setting; there is no separate field.
bool TvxArrayEditorItem::ShowPath() const {
    return FPathObject && FPathObject->Visible();
}

void TvxArrayEditorItem::SetShowPath(bool Value) {
    if (FPathObject) FPathObject->SetVisible(Value);
}

void TvxArrayEditorItem::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    UpdateSize();
}

// This flag decides whether UpdateSize reserves room for the button. The button itself is shown by
// HoverEnter.
void TvxArrayEditorItem::SetShowDeleteButton(bool Value) {
    if (FShowDeleteButton == Value) return;
    FShowDeleteButton = Value;
    UpdateSize();
}

void TvxArrayEditorItem::SetShowDropDownButton(bool Value) {
    if (FShowDropDownButton == Value) return;
    FShowDropDownButton = Value;
    FDropDownButton->SetVisible(Value);
    UpdateSize();
}

void TvxArrayEditorItem::SetData(TcvArrayObject* Value) {
    // Must come first: SetText and SetItemState below write into FData, and would otherwise change
    // the previous object.
    FData = Value;
    // Clears the old outline, since a new one is set only when the new object has path data.
    FPathObject->Data()->Clear();
    if (FData.Get()) {
        SetText(FData.Get()->Caption());
        SetItemState(FData.Get()->ItemState());
        SetShowPath(!FData.Get()->PathData().empty());
        // Has to follow SetText, which has just set the hint to the caption.
        if (!FData.Get()->HintText().empty()) {
            SetHint(FData.Get()->HintText());
            SetShowHint(true);
        }
        if (ShowPath() && FPathObject->Data()->Data() != FData.Get()->PathData())
            FPathObject->Data()->SetData(FData.Get()->PathData());
    } else {
        SetText("");
        SetItemState(aisOff);
        SetShowPath(false);
    }
    FDropDownButton->SetVisible(FShowDropDownButton && FData.Get() && FData.Get()->PopupMenu());
    // Line feed objects and tokens without data are not shown. A token that is already hidden
    // stays hidden.
    SetVisible(Visible() && FData.Get() && FData.Get()->ItemKind() != aikLineFeed);
    // SetText has already measured once, but before the font, the icon and the drop-down button
    // were settled, so the size is worked out again.
    UpdateSize();
}

// Loads the same object again to pick up changes made to it directly. If its owner has freed it,
// the link is null and the token is emptied and hidden.
void TvxArrayEditorItem::UpdateContent() {
    SetData(FData.Get());
}

void TvxArrayEditorItem::UpdateSize() {
    // There is nothing to measure before the label is created or after it is freed.
    if (!FLabel) return;
    FLabel->Margins()->SetLeft(ShowPath() ? 2 : 7);
    // The height comes from a fixed sample with tall and hanging letters, so tokens with the same
    // font and margins are equally high whatever their text.
    const float H =
        vxTextHeight("TKJG tkjg", FLabel->Font(), vxNormal) + 2 + FLabel->Margins()->Top() + FLabel->Margins()->Bottom();
    if (!FAutoSize) {
        SetHeight(H);
        return;
    }
    // Example without an icon: if the text plus the extra letter is 40 wide and H is 16, W is 40 +
    // 7 + 5 = 52. The delete button adds 16 - 4 = 12, giving 64.
    float W = vxTextWidth(FLabel->Text() + "x", FLabel->Font(), vxNormal) + FLabel->Margins()->Left() +
              FLabel->Margins()->Right();
    if (ShowPath()) {
        FPathObject->SetWidth(H);
        W += FPathObject->Width();
    }
    // Buttons are as wide as the token is high. Only negative side margins count; positive ones
    // add nothing to W.
    auto button = [&](TvxMacPath* b) {
        b->SetWidth(H);
        W += b->Width() + std::min(0.0f, b->Margins()->Left()) + std::min(0.0f, b->Margins()->Right());
    };
    // Room is reserved even while the button is hidden, so the token keeps its width when hovering
    // shows it.
    if (FShowDeleteButton) button(FDeleteButton);
    if (FDropDownButton->Visible()) button(FDropDownButton);
    // An editor item width of -1 means measured widths; any other value replaces W entirely.
    if (FEditor && FEditor->ItemWidth() != -1) W = FEditor->ItemWidth();
    SetHeight(H);
    SetWidth(W);
}

// --- hover and clicks ---------------------------------------------------------------------------------------------

void TvxArrayEditorItem::HoverEnter(TObject*) {
    FHover = true;
    CopyLook(Fill(), StateHoverBrush());
    CopyLook(Stroke(), StateHoverStroke());
    CopyLook(FLabel->FontFill(), StateHoverFontBrush());
    CopyLook(FPathObject->Fill(), StateHoverPathBrush());
    if (FShowDeleteButton) FDeleteButton->SetVisible(true);
}

void TvxArrayEditorItem::HoverLeave(TObject*) {
    FHover = false;
    FDeleteButton->SetVisible(false);
    CopyLook(Fill(), StateBrush());
    CopyLook(Stroke(), StateStroke());
    CopyLook(FLabel->FontFill(), StateFontBrush());
    CopyLook(FPathObject->Fill(), StatePathBrush());
}

// The token cannot take focus itself, so a click moves it to the editor, if the editor accepts
// focus.
void TvxArrayEditorItem::FocusEditor() {
    if (FEditor && FEditor->CanFocused()) FEditor->SetFocus();
}

void TvxArrayEditorItem::ItemClick(TObject*) {
    if (!FEditor) return;
    FocusEditor();
    // Set before the event, so a handler can already read the clicked token from ActiveItem.
    FEditor->SetActiveItem(this);
    FEditor->DoItemClick(this);
}

void TvxArrayEditorItem::ItemDblClick(TObject*) {
    if (!FEditor) return;
    FocusEditor();
    FEditor->SetActiveItem(this);
    FEditor->DoItemDblClick(this);
}

// Reports only the right and middle buttons; left clicks arrive through ItemClick.
void TvxArrayEditorItem::ItemMouseUp(TObject*, TMouseButton Button, TShiftState, float, float) {
    if (!FEditor || (Button != mbRight && Button != mbMiddle)) return;
    FocusEditor();
    FEditor->SetActiveItem(this);
    if (Button == mbRight)
        FEditor->DoItemRightClick(this);
    else
        FEditor->DoItemMiddleClick(this);
}

void TvxArrayEditorItem::PathClick(TObject*) {
    if (!FEditor) return;
    FEditor->SetActiveItem(this);
    FEditor->DoItemPathClick(this);
}

void TvxArrayEditorItem::DeleteButtonClick(TObject*) {
    if (!FEditor) return;
    // Kept in a local because the member cannot be read once the token is gone.
    TvxArrayEditor* editor = FEditor;
    FocusEditor();
    // The token may be freed here.
    editor->DoItemDelete(this);
    // Done whether or not the delete was allowed, so the editor is not left pointing at a freed
    // token.
    editor->SetActiveItem(nullptr);
}

void TvxArrayEditorItem::DropDownButtonClick(TObject*) {
    if (!FEditor) return;
    FocusEditor();
    FEditor->SetActiveItem(this);
    // A menu on the data object takes precedence and opens at the mouse position; the editor's
    // drop-down event is raised only when there is none.
    if (TPopupMenu* menu = FData.Get() ? FData.Get()->PopupMenu() : nullptr) {
        menu->SetPopupComponent(this);
        const lcl::TPoint p = GetCursorPos();
        menu->Popup(p.X, p.Y);
    } else {
        FEditor->DoItemDropDown(this);
    }
}

// --- dragging -----------------------------------------------------------------------------------------------------

void TvxArrayEditorItem::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Stored for every button and before the inherited call, so whatever that call triggers
    // already sees the modifiers. Only a left press can start a drag.
    if (FEditor) FEditor->SetClickShift(Shift);
    TvxRoundRect::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressed = true;
    FPress = {X, Y};
}

void TvxArrayEditorItem::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    if (FAllowDrag && FPressed) {
        const int threshold = DragThreshold();
        const long dx = std::labs(std::lround(FPress.X - X)), dy = std::labs(std::lround(FPress.Y - Y));
        // Movement along either axis is enough, but it must exceed the threshold. With a threshold
        // of 5, a move from X 10 to 15 does nothing and a move to 16 starts the drag.
        if (dx > threshold || dy > threshold) {
            // Cleared before the drag starts, so later moves of the same press cannot start
            // another.
            FPressed = false;
            BeginAutoDrag();
        }
    }
    TvxRoundRect::MouseMove(Shift, X, Y, Dx, Dy);
}

void TvxArrayEditorItem::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRoundRect::MouseUp(Button, Shift, X, Y);
    FPressed = false;
}

// Also forgets the press here, in case the drag ends without a MouseUp reaching the token.
void TvxArrayEditorItem::DragEnd() {
    TvxRoundRect::DragEnd();
    FPressed = false;
}

} // namespace zf
