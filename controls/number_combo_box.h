#pragma once
// TvxNumberComboBox: a number box with a drop-down list of preset values and an optional unit shown after
// the number. The user types, steps or drags the number, or picks a preset from the list; a preset that is
// no whole number is refused.

#include <string>

#include "vector/controls/number_box.h"

namespace zf {

class TvxComboListBox;
class TvxPopup;
class TvxWideStringList;
class TvxWideStrings;

class TvxNumberComboBox : public TvxNumberBox {
    ZF_CLASS(TvxNumberComboBox, TvxNumberBox)
public:
    explicit TvxNumberComboBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KillFocus() override;
    void Realign() override;
    void ApplyStyle() override;
    void UpdateHotDisplay(bool Hot, bool Animated) override;
    void SetValue(float X) override;

    virtual void DoBeforeDropDown();
    // Rebuilds the list from Items.
    virtual void DoItemsChanged();
    // Opens the list, or closes it when it is open.
    void DropDown();
    int Count();

    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TvxWideStringList* Items() const { return FItems; }
    void SetItems(TvxWideStrings* Value);
    std::string ListBoxResource() const;
    void SetListBoxResource(const std::string& Value);
    bool ShowUOMinCombo() const { return FShowUOMinCombo; }
    void SetShowUOMinCombo(bool Value);
    const std::string& UnitOfMeasure() const { return FUnitOfMeasure; }
    void SetUnitOfMeasure(const std::string& Value);
    TvxPopup* DropDownPopup() const { return FPopup; }
    TvxComboListBox* ListBox() const { return FListBox; }
    TvxVisualObject* Arrow() const { return FArrow; }

    const TNotifyEvent& OnBeforeDropDown() const { return FOnBeforeDropDown; }
    void SetOnBeforeDropDown(TNotifyEvent Value) { FOnBeforeDropDown = std::move(Value); }
    const TNotifyEvent& OnInvalidValue() const { return FOnInvalidValue; }
    void SetOnInvalidValue(TNotifyEvent Value) { FOnInvalidValue = std::move(Value); }

private:
    void ListChanged();
    void ApplyUnit();

    int FDropDownCount = 8;
    TNotifyEvent FOnInvalidValue;
    TvxPopup* FPopup = nullptr;          // owned
    TvxComboListBox* FListBox = nullptr; // owned
    TvxWideStringList* FItems = nullptr; // owned
    float FItemHeight = 19;
    TvxVisualObject* FArrow = nullptr;   // part of the applied style
    TNotifyEvent FOnBeforeDropDown;
    bool FShowUOMinCombo = true;
    std::string FUnitOfMeasure;
};

} // namespace zf
