// The row's inline editors: a text field, a plain text box, a memo, a drop-down choice, a number box or a
// spin box on the row's right half, made and freed by the show flags, laid out with the row, forwarding
// their events as the row's own and reached through the row's value properties.
#include <algorithm>

#include "controls/clear_text_box.h"
#include "controls/inline_editors.h"
#include "controls/mac_list_box.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/text_object.h"

namespace zf {

namespace {

// Runs Work between the object's BeginUpdate and EndUpdate.
template <class F> void InUpdate(TvxVisualObject* Object, F Work) {
    Object->BeginUpdate();
    // BeginUpdate stays outside the try, so EndUpdate runs once for each BeginUpdate that
    // succeeded, on the normal path or on the exception path. Without the catch, a throwing Work
    // would leave the object in its update state.
    try {
        Work();
    } catch (...) {
        Object->EndUpdate();
        throw;
    }
    Object->EndUpdate();
}

} // namespace

// --- making and freeing -----------------------------------------------------------------------------------

template <class E, class M> void TvxMacListBoxItem::ShowEditor(bool& Flag, E*& Editor, bool Value, M Make) {
    // All the SetShow methods come through here. Setting the flag to the value it already has is a
    // no-op, so Make runs only on a change from false to true, and then only while the pointer is
    // still null. Make has to store the new control in the member that Editor refers to, because
    // hiding frees the control through that same reference.
    if (Flag == Value) return;
    Flag = Value;
    if (Value) {
        if (!Editor) Make();
    } else {
        FreeAndNil(Editor);
        // Hiding an editor also drops the row's change handler. Code that shows an editor again
        // and wants change events must assign FOnChange again.
        FOnChange = nullptr;
    }
}

// Gives a new editor the setup common to all kinds; each Make calls it right after Create, before
// its own settings. The editor becomes a child of the row, is marked as a subcomponent and is not
// stored, since the show flags recreate it. It starts right-aligned at half the row's width, so a
// row 200 wide gives an editor 100 wide, until LayoutEditors sets the final size.
void TvxMacListBoxItem::AdoptEditor(TvxControl* Editor) {
    AddObject(Editor);
    Editor->SetLocked(true);
    Editor->SetStored(false);
    Editor->SetSubComponent(true);
    Editor->SetDisableFocusEffect(true);
    Editor->SetAlign(vaRight);
    Editor->SetWidth(Width() / 2);
    Editor->SetVisible(true);
    // LayoutEditors subtracts this right padding when it positions an auto-sized editor, which
    // keeps a gap of 1 at the row's edge.
    Editor->Padding()->SetRight(1);
}

// Routes the editor's events to the row. The focus lambdas look up the row's handler when the
// event fires and pass the row as sender, so a handler assigned later still works. The key
// handlers are instead taken as they stand at this call. ReportsOpacity is false for the plain
// text box, which has no branch in the opacity chain below.
void TvxMacListBoxItem::WireEditor(TvxVisualObject* Editor, bool ReportsOpacity) {
    Editor->SetOnKillFocus([this](TObject*) {
        if (OnKillFocus()) OnKillFocus()(this);
    });
    Editor->SetOnEnterFocus([this](TObject*) {
        if (OnEnterFocus()) OnEnterFocus()(this);
    });
    Editor->SetOnKeyDown(OnKeyDown());
    Editor->SetOnKeyUp(OnKeyUp());
    auto change = [this](TObject* Sender) { EditorChange(Sender); };
    auto opacity = [this](TObject* Sender, float AOpacity) { EditorOpacityChange(Sender, AOpacity); };
    // The change hook depends on the editor's actual class: one that is neither a TvxCustomTextBox
    // nor a TvxMemo gets no change handler from these two lines.
    if (auto* box = dynamic_cast<TvxCustomTextBox*>(Editor)) box->SetOnChange(change);
    if (auto* memo = dynamic_cast<TvxMemo*>(Editor)) memo->SetOnChange(change);
    if (!ReportsOpacity) return;
    if (auto* input = dynamic_cast<TvxMacRoundTextClear*>(Editor)) input->SetOnOpacityChange(opacity);
    else if (auto* m = dynamic_cast<TvxMacMemo*>(Editor)) m->SetOnOpacityChange(opacity);
    else if (auto* combo = dynamic_cast<TvxMacComboTextBox*>(Editor)) combo->SetOnOpacityChange(opacity);
    else if (auto* number = dynamic_cast<TvxMacNumberBox*>(Editor)) number->SetOnOpacityChange(opacity);
    else if (auto* spin = dynamic_cast<TvxMacSpinBox*>(Editor)) spin->SetOnOpacityChange(opacity);
}

void TvxMacListBoxItem::SetShowInput(bool Value) {
    ShowEditor(FShowInput, FInput, Value, [this] {
        FInput = Create<TvxMacRoundTextClear>(this);
        AdoptEditor(FInput);
        // The qualified name calls the TvxCustomTextBox version directly, bypassing any override
        // or same-named member in the derived class.
        FInput->TvxCustomTextBox::SetWordWrap(WordWrap());
        FInput->SetCanEdit(FCanEdit);
        FInput->SetHotDisplay(HotDisplay());
        FInput->SetHotOpacity(0.5f);
        FInput->SetHideWhenExit(FHideEditOnExit);
        WireEditor(FInput, true);
        FontFillChanged();
    });
}

void TvxMacListBoxItem::SetShowSimpleInput(bool Value) {
    ShowEditor(FShowSimpleInput, FSimpleInput, Value, [this] {
        FSimpleInput = Create<TvxTextBox>(this);
        AdoptEditor(FSimpleInput);
        FSimpleInput->SetCanEdit(FCanEdit);
        FSimpleInput->SetHotDisplay(HotDisplay());
        WireEditor(FSimpleInput, false);
        FontFillChanged();
    });
}

void TvxMacListBoxItem::SetShowCombo(bool Value) {
    ShowEditor(FShowCombo, FCombo, Value, [this] {
        // The row is held in an update while the editor is built and the caption moves into it, so
        // the steps count as one change.
        InUpdate(this, [this] {
            FCombo = Create<TvxMacComboTextBox>(this);
            AdoptEditor(FCombo);
            // The choice starts read-only, independently of FCanEdit; SetReadOnly on the row can
            // change this later.
            FCombo->SetReadOnly(true);
            FCombo->SetCanEdit(FCanEdit);
            FCombo->SetHideWhenExit(FHideEditOnExit);
            FCombo->SetHotOpacity(0.5f);
            FCombo->SetFont(Font());
            // The row's handler is tested when the list is about to open, so it may be assigned
            // after the editor is made.
            FCombo->SetOnBeforeDropDown([this](TObject*) {
                if (FOnSubMenuOpen) FOnSubMenuOpen(this);
            });
            WireEditor(FCombo, true);
            // The choice shows the caption from now on; freeing the editor does not give it back.
            FCombo->SetText(Text());
            // This must follow the copy into the editor: with the two lines swapped, Text() would
            // already be empty and the caption would be lost.
            TvxTextControl::SetText("");
            FontFillChanged();
        });
    });
}

void TvxMacListBoxItem::SetShowMemo(bool Value) {
    ShowEditor(FShowMemo, FMemo, Value, [this] {
        InUpdate(this, [this] {
            FMemo = Create<TvxMacMemo>(this);
            AdoptEditor(FMemo);
            FMemo->SetUseSmallScrollBars(true);
            FMemo->SetWordWrap(WordWrap());
            FMemo->SetHotOpacity(0.5f);
            FMemo->TextPadding()->SetLeft(5);
            FMemo->SetCanEdit(FCanEdit);
            FMemo->SetHideWhenExit(FHideEditOnExit);
            FMemo->SetFont(Font());
            WireEditor(FMemo, true);
            // The memo takes over the caption in the same way as the choice: copy first, then
            // clear the row's own text.
            FMemo->SetText(Text());
            TvxTextControl::SetText("");
            FontFillChanged();
        });
    });
}

void TvxMacListBoxItem::SetShowNumber(bool Value) {
    ShowEditor(FShowNumber, FNumber, Value, [this] {
        InUpdate(this, [this] {
            FNumber = Create<TvxMacNumberBox>(this);
            AdoptEditor(FNumber);
            FNumber->SetHotOpacity(0.5f);
            FNumber->SetCanEdit(FCanEdit);
            FNumber->SetHideWhenExit(FHideEditOnExit);
            WireEditor(FNumber, true);
        });
    });
}

void TvxMacListBoxItem::SetShowSpin(bool Value) {
    ShowEditor(FShowSpin, FSpin, Value, [this] {
        InUpdate(this, [this] {
            FSpin = Create<TvxMacSpinBox>(this);
            AdoptEditor(FSpin);
            FSpin->SetHotOpacity(0.5f);
            FSpin->SetCanEdit(FCanEdit);
            FSpin->SetHideWhenExit(FHideEditOnExit);
            WireEditor(FSpin, true);
        });
    });
}

// Frees whichever editors exist but, unlike ShowEditor, leaves the show flags and FOnChange alone.
// A flag that is still true makes its setter return early when given true again. The pointers end
// up null, so the null checks throughout this code skip the freed editors.
void TvxMacListBoxItem::FreeEditors() {
    FreeAndNil(FInput);
    FreeAndNil(FSimpleInput);
    FreeAndNil(FSpin);
    FreeAndNil(FCombo);
    FreeAndNil(FMemo);
    FreeAndNil(FNumber);
}

// Chooses by the row's style, not by which editors exist, so the result is null when the style has
// no editor or its editor has not been made.
TvxVisualObject* TvxMacListBoxItem::GetEditor() {
    switch (FItemStyle) {
    case lisCheck: return FCheckBox;
    case lisInput: return FInput;
    case lisSimpleInput: return FSimpleInput;
    case lisMemo: return FMemo;
    case lisCombo: return FCombo;
    case lisNumberBox: return FNumber;
    case lisSpin: return FSpin;
    default: return nullptr;
    }
}

// --- events -----------------------------------------------------------------------------------------------

void TvxMacListBoxItem::EditorChange(TObject*) {
    // An edit can change the memo's line count, from which LayoutEditors derives the row's height.
    // Realigning comes first, so that the change is reported after the layout has been asked to
    // follow.
    if (FItemStyle == lisMemo && FAutoSize) Realign();
    DoChange();
    Repaint();
}

void TvxMacListBoxItem::EditorOpacityChange(TObject* Sender, float AOpacity) {
    // The row's other controls (the check box, say) fade together with the editor's frame.
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        // The editor that reported the change is skipped, as are text and layout children, so the
        // caption keeps its opacity. IsVisual is tested before Visual() is used.
        if (child == Sender || !child->IsVisual() || dynamic_cast<TvxText*>(child) ||
            dynamic_cast<TvxLayout*>(child))
            continue;
        child->Visual()->SetOpacity(AOpacity);
    }
}

// --- layout -----------------------------------------------------------------------------------------------

void TvxMacListBoxItem::LayoutEditors() {
    // Without auto-size, an editor fills the row inside its margins: a 200 by 24 row with margins
    // of 2 gives bounds 2, 2, 196, 20. The memo is handled separately at the end, because it can
    // change the row's own height.
    const float w = Width(), h = Height();
    const TvxRect m = Margins()->Rect();
    TvxCanvas* canvas = Canvas();
    for (TvxVisualObject* editor : {static_cast<TvxVisualObject*>(FInput), static_cast<TvxVisualObject*>(FSimpleInput),
                                    static_cast<TvxVisualObject*>(FCombo), static_cast<TvxVisualObject*>(FNumber),
                                    static_cast<TvxVisualObject*>(FSpin)}) {
        if (!editor) continue;
        if (FAutoSize) {
            // The editor takes what the caption leaves, less a gap of 10. With a row 200 wide and
            // a caption 60 wide it gets 130, and with a right padding of 1 its left edge lands at
            // 200 - 130 - 1 = 69. Without a canvas the caption counts as 0 wide.
            editor->SetWidth(w - (canvas ? canvas->TextWidth(Text()) : 0) - 10);
            // The alignment is held meanwhile: the editor keeps to the right edge as its alignment would.
            editor->Position()->SetX(w - editor->Width() - editor->Padding()->Right());
        } else editor->SetBounds(m.Left, m.Top, w - m.Left - m.Right, h - m.Top - m.Bottom);
    }
    if (!FMemo) return;
    // The row grows with the memo's lines but never asks for less than 19. With a text height of
    // 14, three lines give 3 * 14 + 4 = 46, while one line gives 18 and is raised to 19. Measuring
    // needs a canvas; without one the height stays as it is.
    if (FAutoSize && canvas)
        SetHeight(std::max(19.0f, float(FMemo->Lines()->Count()) * canvas->TextHeight("X") + 4));
    // Width and height are read again here, since h was taken before SetHeight and may be out of
    // date.
    FMemo->SetBounds(m.Left, m.Top, Width() - m.Left - m.Right, Height() - m.Top - m.Bottom);
}

// --- values -----------------------------------------------------------------------------------------------

std::string TvxMacListBoxItem::InputText() const {
    // Goes by which editors exist, not by the style. If several do, the last one tested wins, so a
    // memo's text replaces that of a text field. With none of the four the result is empty.
    std::string text;
    if (FInput) text = FInput->Text();
    if (FSimpleInput) text = FSimpleInput->Text();
    if (FCombo) text = FCombo->Text();
    if (FMemo) text = FMemo->Text();
    return text;
}

// Writes to every text-bearing editor that exists, whereas InputText returns the text of just one.
// The number and spin boxes are set through SetValue instead.
void TvxMacListBoxItem::SetInputText(const std::string& Value) {
    for (TvxCustomTextBox* box : {static_cast<TvxCustomTextBox*>(FInput), static_cast<TvxCustomTextBox*>(FSimpleInput)})
        if (box) InUpdate(box, [&] { box->SetText(Value); });
    if (FCombo) FCombo->SetText(Value);
    if (FMemo) FMemo->SetText(Value);
}

bool TvxMacListBoxItem::ReadOnly() const {
    // Same precedence as InputText: the last existing editor decides, and a row without any of
    // these four reports false.
    bool result = false;
    if (FInput) result = FInput->ReadOnly();
    if (FSimpleInput) result = FSimpleInput->ReadOnly();
    if (FCombo) result = FCombo->ReadOnly();
    if (FMemo) result = FMemo->ReadOnly();
    return result;
}

void TvxMacListBoxItem::SetReadOnly(bool Value) {
    if (FSimpleInput) FSimpleInput->SetReadOnly(Value);
    if (FCombo) FCombo->SetReadOnly(Value);
    if (FMemo) FMemo->SetReadOnly(Value);
    if (FInput) {
        FInput->SetReadOnly(Value);
        // The style is applied after the flag is set, so that it works from the new read-only
        // state.
        FInput->ApplyStyle();
    }
}

namespace {

// The number or spin editor that answers for the row's style, read through Get; Fallback without one.
template <class G>
float ReadNumberEditor(TvxMacListBoxItemStyle Style, TvxMacNumberBox* Number, TvxMacSpinBox* Spin, G Get) {
    // Both the style and the pointer must match, so an editor left over from another style is
    // ignored. Get is a generic lambda, compiled once for each editor class, which lets the two
    // classes share this code.
    if (Style == lisNumberBox && Number) return Get(Number);
    if (Style == lisSpin && Spin) return Get(Spin);
    // A box that really holds -1 gives the same result, so -1 alone does not prove that the editor
    // is absent.
    return -1;
}

template <class S>
void WriteNumberEditor(TvxMacListBoxItemStyle Style, TvxMacNumberBox* Number, TvxMacSpinBox* Spin, S Set) {
    // When neither style matches or the editor is not made, the value is dropped silently; nothing
    // is kept for an editor created later.
    if (Style == lisNumberBox && Number) Set(Number);
    if (Style == lisSpin && Spin) Set(Spin);
}

} // namespace

float TvxMacListBoxItem::Value() const {
    return ReadNumberEditor(FItemStyle, FNumber, FSpin, [](auto* e) { return e->Value(); });
}
void TvxMacListBoxItem::SetValue(float Value) {
    WriteNumberEditor(FItemStyle, FNumber, FSpin, [&](auto* e) { e->SetValue(Value); });
}
float TvxMacListBoxItem::MinVal() const {
    return ReadNumberEditor(FItemStyle, FNumber, FSpin, [](auto* e) { return e->Min(); });
}
void TvxMacListBoxItem::SetMinVal(float Value) {
    WriteNumberEditor(FItemStyle, FNumber, FSpin, [&](auto* e) { e->SetMin(Value); });
}
float TvxMacListBoxItem::MaxVal() const {
    return ReadNumberEditor(FItemStyle, FNumber, FSpin, [](auto* e) { return e->Max(); });
}
void TvxMacListBoxItem::SetMaxVal(float Value) {
    WriteNumberEditor(FItemStyle, FNumber, FSpin, [&](auto* e) { e->SetMax(Value); });
}

TvxWideStrings* TvxMacListBoxItem::Items() const {
    // This is the editor's own list, so changes to it reach the editor directly. Do not hold the
    // pointer after the editor is hidden or freed. Other styles give null.
    if (FItemStyle == lisMemo && FMemo) return FMemo->Lines();
    if (FItemStyle == lisCombo && FCombo) return FCombo->Items();
    return nullptr;
}

void TvxMacListBoxItem::SetItems(TvxWideStrings* Value) {
    // Fills the existing list from Value instead of replacing the list object, and does nothing
    // when the style has no list.
    if (TvxWideStrings* items = Items()) items->Assign(Value);
}

// Gives -1 when the row is not a choice or its editor has not been made.
int TvxMacListBoxItem::ItemIndex() const { return FItemStyle == lisCombo && FCombo ? FCombo->ItemIndex() : -1; }

void TvxMacListBoxItem::SetItemIndex(int Value) {
    if (FItemStyle == lisCombo && FCombo) FCombo->SetItemIndex(Value);
}

// --- settings passed on -----------------------------------------------------------------------------------

void TvxMacListBoxItem::SetCanEdit(bool Value) {
    if (FCanEdit == Value) return;
    // The value is stored as well as passed on, because the SetShow methods read FCanEdit when
    // they create an editor later.
    FCanEdit = Value;
    if (FInput) FInput->SetCanEdit(Value);
    if (FSimpleInput) FSimpleInput->SetCanEdit(Value);
    if (FCombo) FCombo->SetCanEdit(Value);
    if (FMemo) FMemo->SetCanEdit(Value);
    if (FSpin) FSpin->SetCanEdit(Value);
    if (FNumber) FNumber->SetCanEdit(Value);
    Repaint();
}

void TvxMacListBoxItem::SetHideEditOnExit(bool Value) {
    if (FHideEditOnExit == Value) return;
    // Kept for editors made later, as with FCanEdit. The plain text box is not part of this
    // setting, neither here nor when it is created.
    FHideEditOnExit = Value;
    if (FInput) FInput->SetHideWhenExit(Value);
    if (FCombo) FCombo->SetHideWhenExit(Value);
    if (FSpin) FSpin->SetHideWhenExit(Value);
    if (FNumber) FNumber->SetHideWhenExit(Value);
    if (FMemo) FMemo->SetHideWhenExit(Value);
    Repaint();
}

void TvxMacListBoxItem::SetTextEmpty(const std::string& Value) {
    if (FTextEmpty == Value) return;
    FTextEmpty = Value;
    if (FInput) FInput->SetHotEmptyText(Value);
    if (FSimpleInput) FSimpleInput->SetHotEmptyText(Value);
    if (FCombo) FCombo->SetTextEmpty(Value);
    Repaint();
}

void TvxMacListBoxItem::FontChanged() {
    // The base class handles the change first, then the row's font is handed to the four text
    // editors.
    TvxTextControl::FontChanged();
    if (FInput) FInput->SetFont(Font());
    if (FSimpleInput) FSimpleInput->SetFont(Font());
    if (FCombo) FCombo->SetFont(Font());
    if (FMemo) FMemo->SetFont(Font());
}

void TvxMacListBoxItem::SetHotDisplay(bool Value) {
    // The base setter runs first and there is no test for an unchanged value, so each call passes
    // the value on again.
    TvxTextControl::SetHotDisplay(Value);
    if (FInput) FInput->SetHotDisplay(Value);
    if (FSimpleInput) FSimpleInput->SetHotDisplay(Value);
    if (FMemo) FMemo->SetHotDisplay(Value);
    if (FCombo) FCombo->SetHotDisplay(Value);
    if (FNumber) FNumber->SetHotDisplay(Value);
}

} // namespace zf
