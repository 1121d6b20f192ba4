/*
 * Lists the published properties of one component as tree items, each with a value label in its
 * right half, and edits the selected one through a text box, a popup box or a button. Rebuild
 * empties the tree and ListProperties refills it, noting in FOwners which object each item's
 * property belongs to. Selecting an item runs ShowEditor, which picks an editor by property kind,
 * and PlaceEditor lays it over the label. Edits come back through WriteBack, or through EditClick
 * for the button, and end in OnChangeProperty. FUpdating is above zero while the code itself
 * changes the editors, so that those changes are not written back as edits.
 */
#include "vector/controls/property_grid.h"

#include "platform/lcl/application.h"
#include "platform/lcl/dialogs.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/path_data_designer.h"
#include "vector/controls/memo.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/font.h"
#include "vector/core/brush.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"

namespace zf {

ZF_PUBLISHED(TvxInspector) {
    using C = TvxInspector;
    c.Property("SelectedObject", [](const C& o) { return o.SelectedObject(); },
               [](C& o, TComponent* v) { o.SetSelectedObject(v); });
    // These two defaults repeat the initial values of the fields in the header; change both places
    // together.
    c.Property("ShowProperties", &C::ShowProperties, &C::SetShowProperties).Default(true);
    c.Property("ShowEvents", &C::ShowEvents, &C::SetShowEvents).Default(false);
    c.Property("DisabledProperties", &C::DisabledProperties, &C::SetDisabledProperties);
    c.Property("OnChangeProperty", &C::OnChangeProperty, &C::SetOnChangeProperty);
}

namespace {

// Builds one of the three shared editors, hidden and parked at X 2000 until PlaceEditor gives it
// real bounds. The tag has to be set before AddObject, because that call reads it to decide where
// the object goes.
template <class T> T* MakeEditor(TvxInspector* Inspector) {
    T* editor = Create<T>(Inspector);
    editor->SetTagString("self"); // kept over the tree, not scrolled with it
    Inspector->AddObject(editor);
    editor->SetResourceName("inspectorEditor");
    editor->SetDisableFocusEffect(true);
    editor->SetStored(false);
    editor->SetVisible(false);
    editor->Position()->SetX(2000);
    return editor;
}

// Raises the counter for the length of a scope and lowers it again on every way out, exceptions
// included. A counter rather than a flag lets scopes nest: with 1 going to 2 and back to 1, the
// outer scope still holds off WriteBack.
struct TUpdating {
    explicit TUpdating(int& C) : Counter(C) { ++Counter; }
    ~TUpdating() { --Counter; }
    int& Counter;
};

} // namespace

TvxInspector::TvxInspector(TComponent* AOwner) : TvxTreeView(AOwner) {
    FDisabled = new TStringList();
    SetResource("treeviewstyle");
    SetHideSelectionUnfocused(false);
    FTextBox = MakeEditor<TvxTextBox>(this);
    FTextBox->Padding()->SetRect({0, 0, 0, 0});
    FTextBox->SetOnChange([this](TObject*) { WriteBack(); });
    FPopupBox = MakeEditor<TvxPopupBox>(this);
    FPopupBox->SetTextAlign(vxTextAlignNear);
    FPopupBox->SetOnChange([this](TObject*) { WriteBack(); });
    FButton = MakeEditor<TvxButton>(this);
    FButton->SetText("Edit...");
    FButton->SetOnClick([this](TObject*) { EditClick(); });
}

TvxInspector::~TvxInspector() {
    delete FDisabled;
    FDisabled = nullptr;
}

// Lets go of the inspected component and forgets the item map before the base class starts taking
// the tree apart, so nothing later looks up an object through a stale item.
void TvxInspector::BeforeDestruction() {
    if (FSelectedObject) FSelectedObject->RemoveFreeNotification(this);
    FSelectedObject = nullptr;
    FOwners.clear();
    TvxTreeView::BeforeDestruction();
}

// The component is going away, so the pointer is cleared before Rebuild, which then lists nothing.
// Rebuild also empties FOwners, whose entries point at the component and at objects nested in it.
void TvxInspector::Notification(TComponent* AComponent, TOperation Operation) {
    TvxTreeView::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSelectedObject) {
        FSelectedObject = nullptr;
        if (!IsDestroying()) Rebuild();
    }
}

TStrings* TvxInspector::DisabledProperties() const { return FDisabled; }
void TvxInspector::SetDisabledProperties(TStrings* Value) { FDisabled->Assign(Value); }

// A pending edit is written first, while the old object's items and FOwners entries still exist;
// after Rebuild it would have no target.
void TvxInspector::SetSelectedObject(TComponent* Value) {
    if (FSelectedObject == Value) return;
    if (ActiveEditor()) WriteBack();
    if (FSelectedObject) FSelectedObject->RemoveFreeNotification(this);
    FSelectedObject = Value;
    if (FSelectedObject) FSelectedObject->FreeNotification(this);
    Rebuild();
    ShowEditor();
}

void TvxInspector::SetShowProperties(bool Value) {
    if (FShowProperties == Value) return;
    FShowProperties = Value;
    Rebuild();
}

void TvxInspector::SetShowEvents(bool Value) {
    if (FShowEvents == Value) return;
    FShowEvents = Value;
    Rebuild();
}

// --- the items ----------------------------------------------------------------------------------------------

void TvxInspector::Rebuild() {
    BeginUpdate();
    try {
        TUpdating updating(FUpdating);
        // The covered label belongs to an item that Clear removes, so it is shown again and
        // forgotten first; ShowEditor would otherwise touch it later through FCovered.
        if (FCovered) FCovered->SetVisible(true);
        FCovered = nullptr;
        FTextBox->SetVisible(false);
        FPopupBox->SetVisible(false);
        FButton->SetVisible(false);
        // Emptied before the items go, so a selection change during Clear finds no owner and opens
        // no editor.
        FOwners.clear();
        Clear();
        if (FSelectedObject) ListProperties(FSelectedObject, this);
    } catch (...) {
        EndUpdate();
        // The update lock is released on this path too, since a missing EndUpdate would leave the
        // tree locked.
        throw;
    }
    EndUpdate();
}

// Turns a property's value into the text for its label or the text box. Nested comes back true
// just for a non-null object that is not a TvxObject, which tells ListProperties to list that
// object's own properties below the item. Null objects and methods give an empty text.
std::string TvxInspector::ValueText(TObject* Object, PPropInfo Prop, bool& Nested) {
    Nested = false;
    switch (Prop->Kind) {
    case tkInteger:
    case tkInt64:
    case tkQWord:
    case tkChar:
    case tkWChar:
        return std::to_string(GetOrdProp(Object, Prop));
    case tkEnumeration:
    case tkBool:
        // An enumeration without type information has no names to show, so its number is shown
        // instead.
        return Prop->EnumType ? GetEnumName(*Prop->EnumType, static_cast<int>(GetOrdProp(Object, Prop)))
                              : std::to_string(GetOrdProp(Object, Prop));
    case tkFloat:
        return FloatToStr(static_cast<double>(GetFloatProp(Object, Prop)));
    case tkSString:
    case tkLString:
    case tkAString:
    case tkWString:
    case tkUString:
        return GetStrProp(Object, Prop);
    case tkClass: {
        TObject* value = GetObjectProp(Object, Prop);
        if (!value) return {};
        // A TvxObject is shown by name, or by resource name when it has none, and is not marked
        // nested. This keeps the listing from running on from one scene object to the next through
        // their references.
        if (auto* object = dynamic_cast<TvxObject*>(value))
            return object->Name().empty() ? object->ResourceName() : object->Name();
        Nested = true;
        return value->ClassName();
    }
    case tkMethod:
        return {};
    default:
        return VarToStr(GetPropValue(Object, Prop));
    }
}

// Adds one item per listed property below Parent and calls itself for nested objects, with the
// nested object as the owner and the new item as the parent. An edit of a child item therefore
// changes the nested object, not the selected component.
void TvxInspector::ListProperties(TObject* Object, TvxObject* Parent) {
    for (PPropInfo prop : GetPropList(Object->ClassType())) {
        const bool event = prop->Kind == tkMethod;
        // The disabled list is matched by bare name, so an entry hides that property at every
        // depth. Properties that cannot be written are left out as well, together with whatever is
        // nested in them.
        if (FDisabled->IndexOf(prop->Name) >= 0 || !prop->Writable()) continue;
        // Events are listed for the selected component itself, not for objects nested in it.
        if (event && (!FShowEvents || Object != FSelectedObject)) continue;
        if (!event && !FShowProperties) continue;
        auto* item = Create<TvxTreeViewItem>(this);
        Parent->AddObject(item);
        item->SetLocked(true);
        item->SetStored(false);
        item->SetText(prop->Name);
        // The tag, not the visible text, is what ItemOf, ShowEditor, WriteBack and EditClick use
        // to find the property again.
        item->SetTagString(prop->Name);
        FOwners[item] = Object;
        auto* label = Create<TvxLabel>(this);
        item->AddObject(label);
        label->SetResourceName("inspectorEditor");
        label->SetLocked(true);
        label->SetStored(false);
        // The label takes the right half of the inspector: at a width of 200 it starts at 100 and
        // is 100 wide.
        label->SetBounds(Width() / 2, 0, Width() / 2, item->Height() + 2);
        label->SetTextAlign(vxTextAlignNear);
        label->SetLabelWordWrap(false);
        // ValueLabel finds the label through this link.
        item->SetTagObject(label);
        bool nested = false;
        label->SetText(ValueText(Object, prop, nested));
        if (nested) {
            item->SetIsExpanded(false);
            ListProperties(GetObjectProp(Object, prop), item);
        }
    }
}

// Looks at one level of the tree and does not descend. A nested property takes two calls: first
// for the item of the object, then for the property with that item as Parent. Answers nullptr when
// no name matches.
TvxTreeViewItem* TvxInspector::ItemOf(const std::string& PropName, TvxTreeViewItem* Parent) {
    const int count = Parent ? Parent->Count() : Count();
    for (int i = 0; i < count; ++i) {
        TvxTreeViewItem* item = Parent ? Parent->ItemByIndex(i) : ItemByIndex(i);
        if (item && item->TagString() == PropName) return item;
    }
    return nullptr;
}

TvxLabel* TvxInspector::ValueLabel(TvxTreeViewItem* Item) {
    return Item ? dynamic_cast<TvxLabel*>(Item->TagObject()) : nullptr;
}

// --- the editor ---------------------------------------------------------------------------------------------

TvxControl* TvxInspector::ActiveEditor() const {
    // Visibility is what marks an editor as active. ShowEditor hides all three before showing one,
    // so the order of these tests does not matter in normal use.
    if (FPopupBox->Visible()) return FPopupBox;
    if (FTextBox->Visible()) return FTextBox;
    if (FButton->Visible()) return FButton;
    return nullptr;
}

void TvxInspector::SetSelected(TvxTreeViewItem* Item) {
    // The button has nothing pending: leaving its item opens nothing.
    if (ActiveEditor() && ActiveEditor() != FButton && Item != Selected()) WriteBack();
    // The write-back above has to come before this call, because WriteBack takes its target from
    // Selected(), which from here on is the new item.
    TvxTreeView::SetSelected(Item);
    ShowEditor();
}

// Starts by hiding every editor and uncovering the last label, so each early return below leaves
// the plain value visible and no editor active.
void TvxInspector::ShowEditor() {
    // Filling the text box or the popup box can raise OnChange; with the counter up, WriteBack
    // ignores it.
    TUpdating updating(FUpdating);
    FTextBox->SetVisible(false);
    FPopupBox->SetVisible(false);
    FButton->SetVisible(false);
    if (FCovered) FCovered->SetVisible(true);
    FCovered = nullptr;
    TvxTreeViewItem* item = Selected();
    const auto owner = item ? FOwners.find(item) : FOwners.end();
    if (owner == FOwners.end()) return;
    TObject* object = owner->second;
    PPropInfo prop = GetPropInfo(object, item->TagString());
    if (!prop) return;
    TvxControl* editor = nullptr;
    switch (prop->Kind) {
    case tkEnumeration:
    case tkBool:
        if (!prop->EnumType) break;
        FPopupBox->Items()->Clear();
        for (const std::string& name : prop->EnumType->Names) FPopupBox->Items()->Add(name);
        // List positions start at 0 while ordinals start at MinValue. With a MinValue of 1,
        // ordinal 3 selects position 2, and WriteBack adds the 1 again.
        FPopupBox->SetItemIndex(static_cast<int>(GetOrdProp(object, prop)) - prop->EnumType->MinValue);
        editor = FPopupBox;
        break;
    case tkClass: {
        TObject* value = GetObjectProp(object, prop);
        // These are the classes EditClick has a branch for, and the two lists must stay in step.
        // Any other object gets no editor here; if nested, it is edited through its child items.
        if (dynamic_cast<TvxBrush*>(value) || dynamic_cast<TvxGradient*>(value) || dynamic_cast<TvxBitmap*>(value) ||
            dynamic_cast<TvxPathData*>(value) || dynamic_cast<TvxFont*>(value))
            editor = FButton;
        break;
    }
    case tkMethod:
        break;
    default: {
        bool nested = false;
        FTextBox->SetText(ValueText(object, prop, nested));
        FTextBox->SelectAll();
        editor = FTextBox;
    }
    }
    if (!editor) return;
    editor->SetVisible(true);
    editor->SetLocked(true);
    editor->SetStored(false);
    // Remembered so that the next ShowEditor or Rebuild can make the label visible again.
    FCovered = ValueLabel(item);
    if (FCovered) FCovered->SetVisible(false);
    PlaceEditor();
    if (editor->Visible()) editor->SetFocus();
}

// Lays the active editor over the selected item's value, shifted right by one item height per tree
// level. With a width of 200, a style content 180 wide, items 20 high, level 1 and both X
// positions 0, the editor starts at 120 and is 180 - 100 - 20 - 1 = 59 wide.
void TvxInspector::PlaceEditor() {
    TvxControl* editor = ActiveEditor();
    TvxTreeViewItem* item = Selected();
    if (!editor || !item || !FContent) return;
    const TvxPoint top = AbsoluteToLocal(item->LocalToAbsolute({0, 0}));
    const float level = static_cast<float>(item->Level());
    const float contentX = FContent->Position()->X();
    const float styleX = FStyleContent ? FStyleContent->Position()->X() : 0;
    const float styleW = FStyleContent ? FStyleContent->Width() : Width();
    editor->SetBounds(level * item->Height() + Width() / 2, top.Y + 1,
                      styleW - Width() / 2 - contentX + styleX - level * item->Height() - 1, item->Height() - 2);
    // An item that is even partly above or below the inspector makes its editor transparent, not
    // invisible. ActiveEditor still finds it, a pending edit is kept, and scrolling back brings it
    // into view.
    const bool outside = top.Y < 0 || top.Y + item->Height() > Height();
    editor->SetOpacity(outside ? 0 : 1);
}

// The editors do not scroll with the tree, so the active one is moved after the base class has
// shifted the content.
void TvxInspector::VScrollChange(TObject* Sender) {
    TvxTreeView::VScrollChange(Sender);
    PlaceEditor();
}

void TvxInspector::WriteBack() {
    if (FUpdating > 0) return;
    TvxTreeViewItem* item = Selected();
    const auto owner = item ? FOwners.find(item) : FOwners.end();
    if (owner == FOwners.end()) return;
    TObject* object = owner->second;
    PPropInfo prop = GetPropInfo(object, item->TagString());
    if (!prop) return;
    TvxLabel* label = ValueLabel(item);
    bool nested = false;
    if (FPopupBox->Visible()) {
        // Without a chosen entry there is no ordinal to write, and the property stays as it is.
        if (!prop->EnumType || FPopupBox->ItemIndex() < 0) return;
        SetOrdProp(object, prop, FPopupBox->ItemIndex() + prop->EnumType->MinValue);
        if (label) label->SetText(FPopupBox->Text());
    } else if (FTextBox->Visible()) {
        try {
            SetPropValue(object, prop->Name, Variant(FTextBox->Text()));
        } catch (const Exception&) {
            // A text that does not convert keeps the property as it was; the editor shows it again and the
            // error goes to the program's error report.
            const std::string old = ValueText(object, prop, nested);
            {
                // Putting the old text back raises OnChange again; without the guard this would
                // start another WriteBack from inside this one.
                TUpdating updating(FUpdating);
                FTextBox->SetText(old);
            }
            if (Application) Application->HandleException(this);
            return;
        }
        // The label takes the value read back from the property, not the typed text, so it shows
        // what was really stored.
        if (label) label->SetText(ValueText(object, prop, nested));
    } else {
        // With the button showing, or no editor at all, nothing is pending and no change is
        // reported.
        return;
    }
    // Reached after every successful write, even one that stored the value the property already
    // had.
    if (FOnChangeProperty) FOnChangeProperty(this, prop->Name);
}

// Opens the editor that fits the class of the selected item's object. OnChangeProperty follows
// when a branch reports a change; a cancelled bitmap, path or font dialog leaves the object alone.
void TvxInspector::EditClick() {
    if (FUpdating > 0 || !FButton->Visible()) return;
    TvxTreeViewItem* item = Selected();
    const auto owner = item ? FOwners.find(item) : FOwners.end();
    if (owner == FOwners.end()) return;
    TObject* object = owner->second;
    PPropInfo prop = GetPropInfo(object, item->TagString());
    if (!prop || prop->Kind != tkClass) return;
    TObject* value = GetObjectProp(object, prop);
    bool changed = false;
    if (auto* brush = dynamic_cast<TvxBrush*>(value)) {
        // The brush is handed to SelectInDesign and changed stays false, so this branch raises no
        // OnChangeProperty.
        SelectInDesign(brush, FSelectedObject);
    } else if (auto* gradient = dynamic_cast<TvxGradient*>(value)) {
        changed = ShowGradientDialog(gradient);
    } else if (auto* bitmap = dynamic_cast<TvxBitmap*>(value)) {
        vxBitmapEditor = Create<TvxBitmapEditor>(this);
        Owned<TvxBitmapEditor> editor(vxBitmapEditor);
        // The dialog is loaded from the bitmap and the result is copied back on mrOk alone; the
        // path data branch works the same way.
        editor->AssignFromBitmap(bitmap);
        if (editor->ShowModal() == mrOk) {
            editor->AssignToBitmap(bitmap);
            changed = true;
        }
    } else if (auto* path = dynamic_cast<TvxPathData*>(value)) {
        vxPathDataDesigner = Create<TvxPathDataDesigner>(this);
        Owned<TvxPathDataDesigner> designer(vxPathDataDesigner);
        designer->PathData()->SetText(path->Data());
        if (designer->ShowModal() == mrOk) {
            path->SetData(designer->PathData()->Text());
            changed = true;
        }
    } else if (auto* font = dynamic_cast<TvxFont*>(value)) {
        Owned<TFontDialog> dialog(Create<TFontDialog>(nullptr));
        dialog->SetFontName(font->Family());
        dialog->SetFontSize(font->Size());
        dialog->SetFontStyle(font->LclFontStyle());
        if (dialog->Execute()) {
            TvxFontStyle style = font->Style();
            // When the dialog's style has no counterpart, the font keeps the style it had while
            // family and size are still taken over.
            if (!vxFontStyleFromLcl(dialog->FontStyle(), style)) style = font->Style();
            font->SetFamily(dialog->FontName());
            font->SetSize(dialog->FontSize());
            font->SetStyle(style);
            changed = true;
        }
    }
    if (changed && FOnChangeProperty) FOnChangeProperty(this, prop->Name);
}

// Moves the selection or folds the item from the keyboard while an editor has the focus. The base
// class goes first, and a handled key is set to 0 so that nobody acts on it again.
void TvxInspector::DialogKeyChildren(uint16_t& Key, TShiftState Shift) {
    TvxTreeView::DialogKeyChildren(Key, Shift);
    TvxTreeViewItem* item = Selected();
    TvxControl* editor = ActiveEditor();
    if (Count() == 0 || !item || !FScene || !editor || !editor->IsFocused()) return;
    switch (Key) {
    case 35:
    case 36:
        // The text box keeps these two keys for itself. With another editor, 35 goes to the last
        // item and 36 to the first.
        if (editor == FTextBox) return;
        SetSelected(ItemByGlobalIndex(Key == 35 ? GlobalCount() - 1 : 0));
        break;
    case 38:
        // The first item has nothing above it; the key is still used up, as it is at the last item
        // below.
        if (item->GlobalIndex() > 0) SetSelected(ItemByGlobalIndex(item->GlobalIndex() - 1));
        break;
    case 40:
        if (item->GlobalIndex() < GlobalCount() - 1) SetSelected(ItemByGlobalIndex(item->GlobalIndex() + 1));
        break;
    case 107:
        item->SetIsExpanded(true);
        break;
    case 109:
        item->SetIsExpanded(false);
        break;
    default: return;
    }
    Key = 0;
}

} // namespace zf
