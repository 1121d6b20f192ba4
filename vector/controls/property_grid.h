#pragma once
// TvxInspector: a tree view of the published properties of one component, the value of each shown as text
// in the right half, nested objects as child items. The selected item gets an editor over its value (a
// text box or a popup box of names) whose edits are written back at once; a text
// that does not convert keeps the old value and the error is reported.

#include <map>

#include "vector/controls/tree_view.h"

namespace zf {

class TStringList;
class TStrings;
class TvxLabel;
class TvxButton;
class TvxPopupBox;
class TvxTextBox;

using TvxChangePropertyEvent = std::function<void(TObject* Sender, const std::string& PropName)>;

class TvxInspector : public TvxTreeView {
    ZF_CLASS(TvxInspector, TvxTreeView)
public:
    explicit TvxInspector(TComponent* AOwner = nullptr);
    ~TvxInspector() override;
    void BeforeDestruction() override;
    void DialogKeyChildren(uint16_t& Key, TShiftState Shift) override;
    void VScrollChange(TObject* Sender) override;
    void SetSelected(TvxTreeViewItem* Item) override;

    TComponent* SelectedObject() const { return FSelectedObject; }
    void SetSelectedObject(TComponent* Value);
    bool ShowProperties() const { return FShowProperties; }
    void SetShowProperties(bool Value);
    bool ShowEvents() const { return FShowEvents; }
    void SetShowEvents(bool Value);
    TStrings* DisabledProperties() const;
    void SetDisabledProperties(TStrings* Value);
    const TvxChangePropertyEvent& OnChangeProperty() const { return FOnChangeProperty; }
    void SetOnChangeProperty(TvxChangePropertyEvent Value) { FOnChangeProperty = std::move(Value); }

    // The item of a property by name among the items below Parent (the top level without one).
    TvxTreeViewItem* ItemOf(const std::string& PropName, TvxTreeViewItem* Parent = nullptr);
    // The value text of an item.
    static TvxLabel* ValueLabel(TvxTreeViewItem* Item);
    TvxTextBox* TextEditor() const { return FTextBox; }
    TvxPopupBox* PopupEditor() const { return FPopupBox; }
    // The "Edit..." button shown for brushes, gradients, bitmaps and path data.
    TvxButton* EditButton() const { return FButton; }
    // Opens the kit's editor of the selected item's object (the button's click).
    void EditClick();
    // Writes the active editor's value to the selected item's property.
    void WriteBack();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Rebuild();
    void ListProperties(TObject* Object, TvxObject* Parent);
    std::string ValueText(TObject* Object, PPropInfo Prop, bool& Nested);
    void ShowEditor();
    void PlaceEditor();
    TvxControl* ActiveEditor() const;

    TComponent* FSelectedObject = nullptr;
    bool FShowProperties = true;
    bool FShowEvents = false;
    TStringList* FDisabled = nullptr; // owned
    TvxChangePropertyEvent FOnChangeProperty;
    TvxTextBox* FTextBox = nullptr; // children
    TvxPopupBox* FPopupBox = nullptr;
    TvxButton* FButton = nullptr;
    TvxLabel* FCovered = nullptr;            // the label the editor hides
    std::map<TvxTreeViewItem*, TObject*> FOwners; // the object whose property an item shows
    int FUpdating = 0;
};

} // namespace zf
