#pragma once
// TvxComboBox shows its current item and drops down a TvxComboListBox in a popup; a click or Enter in the
// list commits the choice back. TvxStringComboBox makes its items from a wide string list. The combo text
// box uses the same drop-down list.

#include <string>

#include "vector/controls/list_box.h"
#include "vector/controls/popups.h"

namespace zf {

class TvxContent;
class TvxWideStringList;
class TvxWideStrings;

class TvxWideStrings;

// Replaces List's items by one text item per string of Items, owned by Owner, ItemHeight high, locked and
// not stored, taking Owner's AutoTranslate.
void vxFillListFromStrings(TvxListBox* List, TvxWideStrings* Items, TvxControl* Owner, float ItemHeight);

class TvxComboListBox : public TvxListBox {
    ZF_CLASS(TvxComboListBox, TvxListBox)
public:
    explicit TvxComboListBox(TComponent* AOwner = nullptr);
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    // The control whose drop-down this is: a combo box or a combo text box.
    TvxControl* ComboControl() const { return FComboControl; }
    void SetComboControl(TvxControl* Value) { FComboControl = Value; }

protected:
    // The open popup holding the list, or nullptr.
    TvxPopup* OpenPopup() const;
    // Hands the index to the owner.
    void Commit(int Index);

    TvxControl* FComboControl = nullptr;
};

class TvxComboBox : public TvxControl {
    ZF_CLASS(TvxComboBox, TvxControl)
public:
    explicit TvxComboBox(TComponent* AOwner = nullptr);
    std::string ItemClass() override { return "TvxListBoxItem"; }
    void AddObject(TvxObject* AObject) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void KillFocus() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void Realign() override;
    void DesignClick() override;

    virtual void DoBeforeDropDown();
    virtual void Clear();
    virtual int IndexOf(const std::string& AText);
    virtual TvxListBoxItem* AddItem(const std::string& AText);
    void DropDown();

    int Count() const;
    int ItemIndex() const;
    virtual void SetItemIndex(int Value);
    virtual float ItemHeight() const;
    virtual void SetItemHeight(float Value);
    std::string ListBoxResource() const;
    void SetListBoxResource(const std::string& Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    TvxPlacement Placement() const { return FPlacement; }
    void SetPlacement(TvxPlacement Value) { FPlacement = Value; }
    TvxPopup* ComboPopup() const { return FPopup; }
    TvxComboListBox* ListBox() const { return FListBox; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnBeforeDropDown() const { return FOnBeforeDropDown; }
    void SetOnBeforeDropDown(TNotifyEvent Value) { FOnBeforeDropDown = std::move(Value); }

protected:
    void PaintCurrentItem(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    float ListRowHeight();

    TvxContent* FContentPart = nullptr; // part of the applied style
    int FDropDownCount = 8;
    TvxPlacement FPlacement = vxPlacementBottom;
    TvxPopup* FPopup = nullptr;            // owned
    TvxComboListBox* FListBox = nullptr;   // owned
    TNotifyEvent FOnChange;
    TNotifyEvent FOnBeforeDropDown;
};

class TvxStringComboBox : public TvxComboBox {
    ZF_CLASS(TvxStringComboBox, TvxComboBox)
public:
    explicit TvxStringComboBox(TComponent* AOwner = nullptr);
    ~TvxStringComboBox() override;
    void Clear() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    float ItemHeight() const override { return FItemHeight; }
    void SetItemHeight(float Value) override;

    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    const std::string& ItemStyle() const { return FItemStyle; }
    void SetItemStyle(const std::string& Value) { FItemStyle = Value; }
    void RebuildList();

protected:
    TvxWideStringList* FItems = nullptr; // owned
    float FItemHeight = 19;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    std::string FItemStyle = "listboxitemstyle";
};

class TvxHudComboBox : public TvxComboBox {
    ZF_CLASS(TvxHudComboBox, TvxComboBox)
public:
    explicit TvxHudComboBox(TComponent* AOwner = nullptr);
};

class TvxHudStringComboBox : public TvxStringComboBox {
    ZF_CLASS(TvxHudStringComboBox, TvxStringComboBox)
public:
    explicit TvxHudStringComboBox(TComponent* AOwner = nullptr);
};

} // namespace zf
