#pragma once
// TvxComboTextBox: a one-line text box with a drop-down list of suggestions (Items); choosing one writes it
// into the box, and the user may still type freely unless the box is not editable.

#include <string>

#include "vector/controls/popups.h"
#include "vector/controls/text_box.h"

namespace zf {

class TvxComboListBox;
class TvxPath;
class TvxWideStringList;
class TvxWideStrings;

class TvxComboTextBox : public TvxCustomTextBox {
    ZF_CLASS(TvxComboTextBox, TvxCustomTextBox)
public:
    explicit TvxComboTextBox(TComponent* AOwner = nullptr);
    ~TvxComboTextBox() override;
    void ChangeParent(TvxObject*) override {}
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KillFocus() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void UpdateHotDisplay(bool Hot, bool Animated) override;

    virtual void DoBeforeDropDown();
    virtual void DoItemsChanged();
    void DropDown();

    int Count() const;
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TvxComboListBox* ListBox() const { return FListBox; }
    TvxPopup* ComboPopup() const { return FPopup; }
    TvxPath* ArrowPart() const { return FArrowPart; }
    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    std::string ListBoxResource() const;
    void SetListBoxResource(const std::string& Value);
    TvxPlacement Placement() const { return FPlacement; }
    void SetPlacement(TvxPlacement Value) { FPlacement = Value; }
    const TNotifyEvent& OnBeforeDropDown() const { return FOnBeforeDropDown; }
    void SetOnBeforeDropDown(TNotifyEvent Value) { FOnBeforeDropDown = std::move(Value); }

protected:
    void RebuildList();
    // The arrow's opacity for the hot display's: never below one half.
    float ArrowOpacity();

    int FDropDownCount = 8;
    TvxPopup* FPopup = nullptr;           // owned
    TvxComboListBox* FListBox = nullptr;  // owned
    TvxPlacement FPlacement = vxPlacementBottom;
    TvxWideStringList* FItems = nullptr;  // owned
    float FItemHeight = 19;
    TvxPath* FArrowPart = nullptr;        // part of the applied style
    TNotifyEvent FOnBeforeDropDown;
    int FUpdateItemCount = -1;
};

class TvxHudComboTextBox : public TvxComboTextBox {
    ZF_CLASS(TvxHudComboTextBox, TvxComboTextBox)
public:
    explicit TvxHudComboTextBox(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
};

} // namespace zf
