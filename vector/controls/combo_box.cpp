/*
 * Runs a box that shows one row of a list and opens that list in a popup. The list box holds the
 * rows and the current index; the combo box keeps no copy and asks the list for both. DropDown
 * sizes and opens the popup, the list's Enter or mouse release calls Commit, and that comes back
 * to SetItemIndex, which updates the binding, fires OnChange and repaints. The closed box draws
 * the list's selected row itself through the content part's paint handler. In the string variant
 * the rows are derived from Items, and RebuildList makes them anew whenever the strings change.
 */
#include "vector/controls/combo_box.h"

#include <algorithm>

#include "vector/controls/align_guard.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/published.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxComboListBox)
namespace {
template <class C> void PublishCombo(TClassBuilder<C>& c) {
    c.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
    c.Property("Placement", &C::Placement, &C::SetPlacement).Default(vxPlacementBottom);
    c.Property("ItemIndex", [](const C& o) { return o.ItemIndex(); }, [](C& o, int v) { o.SetItemIndex(v); }).Default(-1);
    c.Property("ListBoxResource", [](const C& o) { return o.ListBoxResource(); },
               [](C& o, const std::string& v) { o.SetListBoxResource(v); });
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnBeforeDropDown", &C::OnBeforeDropDown, &C::SetOnBeforeDropDown);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    c.Property("Resource", &C::Resource, &C::SetResource);
    PublishBindingSource(c);
}
} // namespace
ZF_PUBLISHED(TvxComboBox) {
    PublishCombo(c);
    c.Property("ItemHeight", [](const TvxComboBox& o) { return o.ItemHeight(); },
               [](TvxComboBox& o, float v) { o.SetItemHeight(v); }).Default(0.0f);
}
ZF_PUBLISHED(TvxStringComboBox) {
    using C = TvxStringComboBox;
    c.Property("Items", &C::Items, &C::SetItems);
    // Published with its own default because this class starts at 19, not 0. The defaults here
    // repeat the initial values of FItemHeight and FTextAlign and have to change together with
    // them.
    c.Property("ItemHeight", [](const C& o) { return o.ItemHeight(); }, [](C& o, float v) { o.SetItemHeight(v); })
        .Default(19.0f);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
}
ZF_IMPLEMENT_CLASS(TvxHudComboBox)
ZF_IMPLEMENT_CLASS(TvxHudStringComboBox)

// --- TvxComboListBox --------------------------------------------------------------------------------------

void vxFillListFromStrings(TvxListBox* List, TvxWideStrings* Items, TvxControl* Owner, float ItemHeight) {
    List->Clear();
    for (int i = 0; i < Items->Count(); ++i) {
        auto* item = Create<TvxListBoxItem>(Owner);
        item->SetAutoTranslate(Owner->AutoTranslate());
        List->AddObject(item);
        item->SetHeight(ItemHeight);
        item->SetStored(false);
        item->SetLocked(true);
        item->SetText(Items->Strings(i));
    }
}

TvxComboListBox::TvxComboListBox(TComponent* AOwner) : TvxListBox(AOwner) { FHideSelectionUnfocused = false; }

// Gives nullptr both when the parent is no popup and when the popup is closed, so the handlers
// below act only while the list is dropped down.
TvxPopup* TvxComboListBox::OpenPopup() const {
    auto* popup = dynamic_cast<TvxPopup*>(Parent());
    return popup && popup->IsOpen() ? popup : nullptr;
}

// Tries the two kinds of owner in turn; with no owner, or one of another kind, the index is
// dropped.
void TvxComboListBox::Commit(int Index) {
    if (auto* combo = dynamic_cast<TvxComboBox*>(FComboControl)) combo->SetItemIndex(Index);
    else if (auto* box = dynamic_cast<TvxComboTextBox*>(FComboControl)) box->SetItemIndex(Index);
}

// The base handles the key first, so ItemIndex is current when Enter (13) commits it. Enter closes
// the popup after the commit.
void TvxComboListBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxListBox::KeyDown(Key, KeyChar, Shift);
    if (Key != 13) return;
    if (TvxPopup* popup = OpenPopup()) {
        Commit(ItemIndex());
        popup->SetIsOpen(false);
    }
}

// A release over a row commits that row. A release outside the list, or inside it but on no row,
// closes the popup and leaves the choice as it was.
void TvxComboListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxListBox::MouseUp(Button, Shift, X, Y);
    TvxPopup* popup = OpenPopup();
    if (!popup || !FComboControl) return;
    const TvxRect r = LocalRect();
    if (X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom)
        if (TvxListBoxItem* item = ItemByPoint(X, Y)) Commit(item->Index());
    popup->SetIsOpen(false);
}

// --- TvxComboBox ------------------------------------------------------------------------------------------

TvxComboBox::TvxComboBox(TComponent* AOwner) : TvxControl(AOwner) {
    SetCanFocused(true);
    FPopup = Create<TvxPopup>(this);
    FPopup->SetPlacementTarget(this);
    FPopup->SetSubComponent(true);
    FPopup->SetStaysOpen(true);
    FPopup->SetStored(false);
    // Called on TvxControl directly, past this class's own AddObject, so the popup becomes a child
    // of the box itself.
    TvxControl::AddObject(FPopup);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FListBox = Create<TvxComboListBox>(this);
    // The list must be a direct child of the popup: OpenPopup finds the popup through Parent().
    FPopup->AddObject(FListBox);
    FListBox->SetSubComponent(true);
    FListBox->SetComboControl(this);
    FListBox->SetStored(false);
    FListBox->SetAlign(vaClient);
    FListBox->SetShowCheckboxes(false);
    SetWidth(100);
    SetHeight(22);
}

// Rows added to the box go to the list, anything else becomes a child of the box. The null check
// matters until the constructor has made the list.
void TvxComboBox::AddObject(TvxObject* AObject) {
    if (FListBox && (dynamic_cast<TvxListBoxItem*>(AObject) || dynamic_cast<TvxSelectionItem*>(AObject)))
        FListBox->AddObject(AObject);
    else TvxControl::AddObject(AObject);
}

// The popup is not stored, so the rows inside it are handed out here as if they were the box's own
// children; AddObject routes them back to the list. Rows made by AddItem or RebuildList are marked
// as not stored and are skipped.
void TvxComboBox::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TvxControl::GetChildren(Proc, Root);
    if (!FListBox || !FListBox->Content()) return;
    for (int i = 0; i < FListBox->Content()->ChildrenCount(); ++i)
        if (TvxObject* child = FListBox->Content()->Children(i); child->Stored()) Proc(child);
}

int TvxComboBox::Count() const { return FListBox ? FListBox->Count() : 0; }
int TvxComboBox::ItemIndex() const { return FListBox ? FListBox->ItemIndex() : -1; }

// The list changes first, so that the binding and OnChange handlers read the new index. There is
// no test for an unchanged value: setting the same index again fires OnChange again.
void TvxComboBox::SetItemIndex(int Value) {
    if (FListBox) FListBox->SetItemIndex(Value);
    UpdateBinding();
    if (FOnChange) FOnChange(this);
    UpdateEffects();
    Repaint();
}

float TvxComboBox::ItemHeight() const { return FListBox ? FListBox->ItemHeight() : 0; }
void TvxComboBox::SetItemHeight(float Value) {
    if (FListBox) FListBox->SetItemHeight(Value);
}
std::string TvxComboBox::ListBoxResource() const { return FListBox ? FListBox->Resource() : std::string(); }
void TvxComboBox::SetListBoxResource(const std::string& Value) {
    if (FListBox) FListBox->SetResource(Value);
}

void TvxComboBox::DoBeforeDropDown() {
    if (FOnBeforeDropDown) FOnBeforeDropDown(this);
}

void TvxComboBox::Clear() {
    if (FListBox) FListBox->Clear();
}

// The comparison is exact, case included. Of several rows with the same text the first one counts;
// -1 means none was found.
int TvxComboBox::IndexOf(const std::string& AText) {
    if (!FListBox) return -1;
    for (int i = 0; i < FListBox->Count(); ++i)
        if (TvxListBoxItem* item = FListBox->ItemByIndex(i); item && item->Text() == AText) return i;
    return -1;
}

// Adds a row to the list only. In a string combo box it is not part of Items, so the next
// RebuildList removes it.
TvxListBoxItem* TvxComboBox::AddItem(const std::string& AText) {
    if (!FListBox) return nullptr;
    auto* item = Create<TvxListBoxItem>(this);
    item->SetStored(false);
    item->SetLocked(true);
    item->SetSubComponent(true);
    item->SetText(AText);
    item->SetAlign(vaTop);
    // Without an item height the row is fitted to the box: the initial height of 22 gives 16.
    item->SetHeight(ItemHeight() > 0 ? ItemHeight() : Height() - 6);
    FListBox->AddObject(item);
    return item;
}

float TvxComboBox::ListRowHeight() {
    return FListBox->ItemHeight() > 0 ? FListBox->ItemHeight() : Height() - 4;
}

void TvxComboBox::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->SetIsOpen(false);
        return;
    }
    // Runs before the rows are counted, so a handler can still fill the list for this opening.
    DoBeforeDropDown();
    FPopup->SetPlacement(FPlacement);
    FPopup->SetWidth(Width());
    const int rows = std::min(FDropDownCount, Count());
    // Three rows with an item height of 20 give 3 * 20 + 4 = 64. Without an item height, a box 22
    // high gives 3 * 18 = 54. Having more rows than FDropDownCount adds no height.
    FPopup->SetHeight(FListBox->ItemHeight() > 0 ? rows * FListBox->ItemHeight() + 4 : rows * (Height() - 4));
    // StaysOpen is on just while the popup opens and the list takes the focus; it is turned off
    // again on the normal path and when an exception passes through.
    FPopup->SetStaysOpen(true);
    try {
        FPopup->SetIsOpen(true);
        // The popup may not be open after the call, so the focus moves to the list only if it is.
        if (FPopup->IsOpen()) FListBox->SetFocus();
    } catch (...) {
        FPopup->SetStaysOpen(false);
        throw;
    }
    FPopup->SetStaysOpen(false);
}

void TvxComboBox::ApplyStyle() {
    TvxControl::ApplyStyle();
    FContentPart = dynamic_cast<TvxContent*>(FindResource("Content"));
    if (!FContentPart) return;
    // The content part draws the list's selected row instead of holding an item of its own, so a
    // new selection needs no more than a Repaint.
    FContentPart->SetOnPaint([this](TObject* S, TvxCanvas* C, const TvxRect& R) { PaintCurrentItem(S, C, R); });
    if (TvxListBoxItem* item = FListBox->Selected()) item->SetWidth(FContentPart->Width());
}

void TvxComboBox::FreeStyle() {
    FContentPart = nullptr;
    TvxControl::FreeStyle();
}

// Borrows the live row from the list rather than a copy: its scene, size and opacity are changed
// for the painting and put back afterwards. With nothing selected the part stays empty.
void TvxComboBox::PaintCurrentItem(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
    TvxListBoxItem* item = FListBox ? FListBox->Selected() : nullptr;
    if (!item || !Canvas) return;
    // A row that has not been shown yet may still lack its style, and its parts are needed for the
    // layout below.
    if (item->StylePending()) item->ApplyResource();
    const float w = item->Width(), h = item->Height();
    IvxScene* scene = item->Scene();
    // The item's parts are laid out for the rectangle (a closed drop-down has not laid out its rows), and
    // laid out again for the row afterwards.
    auto resize = [item](float W, float H) {
        item->SetSizeWithoutChange(W, H);
        item->Realign();
    };
    item->SetNewScene(Scene());
    resize(ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
    item->SetOpacity(Opacity());
    // Shared by the normal and the failing path, so that an exception while painting does not
    // leave the row in the box's scene or at the box's size.
    auto restore = [&] {
        item->SetOpacity(1);
        resize(w, h);
        item->SetNewScene(scene);
    };
    try {
        // Painted as a child of the content part: the rectangle is in that part's own coordinates.
        item->PaintTo(Canvas, ARect, dynamic_cast<TvxObject*>(Sender), 1);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TvxComboBox::KillFocus() {
    TvxControl::KillFocus();
    if (FPopup && FPopup->IsOpen()) FPopup->SetIsOpen(false);
}

void TvxComboBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) DropDown();
}

void TvxComboBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxControl::MouseWheel(Shift, WheelDelta, Handled);
    // A wheel that only passes over the box, scrolling what holds it, must not change the item.
    if (!IsFocused()) return;
    if (WheelDelta < 0) {
        if (ItemIndex() < Count() - 1) SetItemIndex(ItemIndex() + 1);
    } else if (ItemIndex() > 0) {
        SetItemIndex(ItemIndex() - 1);
    }
    // Set even at either end of the list, where the index does not move, so a focused box still
    // claims the wheel.
    Handled = true;
}

void TvxComboBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxControl::KeyDown(Key, KeyChar, Shift);
    const int count = Count();
    if (count == 0) return;
    // Picks the first row that begins with the typed character. The search starts at the top each
    // time, so typing the same character again stays on the same row. The character is used up
    // even when no row matches.
    if (KeyChar != 0) {
        for (int i = 0; i < count; ++i)
            if (TvxListBoxItem* item = FListBox->ItemByIndex(i); item && vxTextStartsWithChar(item->Text(), KeyChar)) {
                SetItemIndex(i);
                break;
            }
        KeyChar = 0;
    }
    // Virtual key codes: 35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40 Down. Stepping stops at the
    // ends and does not wrap round.
    switch (Key) {
    case 35: SetItemIndex(count - 1); break;
    case 36: SetItemIndex(0); break;
    case 37:
    case 38:
        if (ItemIndex() > 0) SetItemIndex(ItemIndex() - 1);
        break;
    case 39:
        if (ItemIndex() < count - 1) SetItemIndex(ItemIndex() + 1);
        break;
    case 40:
        // Alt+Down goes through DropDown, so it also closes a popup that is open.
        if (Shift.Contains(ssAlt)) DropDown();
        else if (ItemIndex() < count - 1) SetItemIndex(std::min(count - 1, ItemIndex() + 1));
        break;
    default: return;
    }
    // Reached for the handled keys even when the index could not move; other keys leave through
    // the default case with Key untouched.
    Key = 0;
}

void TvxComboBox::Realign() {
    TvxControl::Realign();
    if (!IsAlignEnabled() || !FPopup) return;
    // The popup is a child of this box, so its width is set with the box's own aligning off to
    // keep the change from starting another Realign.
    WithOwnAlignDisabled(FDisableAlign, [this] { FPopup->SetWidth(Width()); });
}

// At design time a click shows or hides the popup in place, directly below the box, and it is
// locked while hidden. The height allows for FDropDownCount rows however many exist: 8 rows in a
// box 22 high give 8 * 18 = 144.
void TvxComboBox::DesignClick() {
    TvxControl::DesignClick();
    FPopup->SetDesignHide(!FPopup->DesignHide());
    FPopup->SetWidth(Width());
    FPopup->SetHeight(ItemHeight() > 0 ? ItemHeight() * FDropDownCount : FDropDownCount * (Height() - 4));
    FPopup->Position()->SetPoint({0, Height()});
    FPopup->SetLocked(FPopup->DesignHide());
}

// --- TvxStringComboBox ------------------------------------------------------------------------------------

TvxStringComboBox::TvxStringComboBox(TComponent* AOwner) : TvxComboBox(AOwner) {
    FItems = new TvxWideStringList();
    // The one link from the strings to the rows: code that edits Items does not have to call
    // RebuildList.
    FItems->SetOnChange([this](TObject*) { RebuildList(); });
    SetAutoTranslate(true);
    SetResource("comboboxstyle");
}

TvxStringComboBox::~TvxStringComboBox() {
    delete FItems;
    // RebuildList tests FItems for null, so the pointer must not be left pointing at the deleted
    // list.
    FItems = nullptr;
}

TvxWideStrings* TvxStringComboBox::Items() const { return FItems; }

// The strings are assigned to the owned list; Value itself is not kept.
void TvxStringComboBox::SetItems(TvxWideStrings* Value) { FItems->Assign(Value); }

void TvxStringComboBox::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    RebuildList();
}

void TvxStringComboBox::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    // During loading the value is only stored, and rows built afterwards take it up.
    if (!IsLoading()) RebuildList();
}

// Empties the rows but not Items: RebuildList calls this before it makes the rows again from the
// strings.
void TvxStringComboBox::Clear() {
    if (FListBox) FListBox->Clear();
}

// The index is set aside and put back with the list's StoreItemIndex, not with this box's
// SetItemIndex, which would fire OnChange for a mere rebuild. Leaves at once while the box is
// being destroyed.
void TvxStringComboBox::RebuildList() {
    if (IsDestroying() || !FItems || !FListBox) return;
    BeginUpdate();
    const int index = FListBox->ItemIndex();
    try {
        FListBox->StoreItemIndex(-1);
        Clear();
        for (int i = 0; i < FItems->Count(); ++i) {
            auto* item = Create<TvxListBoxItem>(this);
            item->SetAutoTranslate(AutoTranslate());
            AddObject(item);
            item->SetHeight(FItemHeight);
            item->SetStored(false);
            item->SetLocked(true);
            item->SetResource(FItemStyle);
            item->SetText(FItems->Strings(i));
            item->SetTextAlign(FTextAlign);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Keeps the position, not the text: with index 5 and only 3 strings left the last row, 2, is
    // selected, and an empty list gives -1.
    FListBox->StoreItemIndex(std::min(index, Count() - 1));
}

Variant TvxStringComboBox::GetData() {
    const int i = ItemIndex();
    return Variant(i >= 0 && i < FItems->Count() ? FItems->Strings(i) : std::string());
}

// Rewrites the current string in Items rather than looking for a row with that text. With nothing
// selected the value is dropped.
void TvxStringComboBox::SetData(const Variant& Value) {
    const int i = ItemIndex();
    if (i >= 0 && i < FItems->Count()) FItems->SetStrings(i, Value.AsString());
}

TvxHudComboBox::TvxHudComboBox(TComponent* AOwner) : TvxComboBox(AOwner) {
    // Restyles the drop-down list only; the box's own resource is left as it is.
    FListBox->SetResource("hudcombolistboxstyle");
}

TvxHudStringComboBox::TvxHudStringComboBox(TComponent* AOwner) : TvxStringComboBox(AOwner) {
    SetResource("hudcomboboxstyle");
    FListBox->SetResource("hudcombolistboxstyle");
    // Rows take this style when they are built. Items is still empty during construction, so no
    // row has to be restyled.
    FItemStyle = "hudlistboxitemstyle";
}

} // namespace zf
