#pragma once
// TvxFontBox chooses a font family: a button showing the chosen family that drops down a string popup of
// the installed families, each row in its own font, with the families chosen before listed first.

#include <string>
#include <vector>

#include "vector/controls/buttons.h"

namespace zf {

class TvxMacStringListBoxItem;
class TvxMacStringPopup;
class TvxWideStringList;
class TvxWideStrings;

// The font families fontconfig knows (the first name of each), sorted, each once; with Sample not 0 only
// the families that have that character.
std::vector<std::string> InstalledFontFamilies(char32_t Sample = 0);

class TvxFontBox : public TvxCustomButton {
    ZF_CLASS(TvxFontBox, TvxCustomButton)
public:
    explicit TvxFontBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void Click() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void SetText(const std::string& Value) override;

    // Repaints; the change handler of both lists.
    virtual void Changed();
    virtual void DropDown();

    TvxWideStringList* Items() const { return FItems; }
    void SetItems(TvxWideStrings* Value);
    TvxWideStringList* LastUsed() const { return FLastUsed; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TvxMacStringPopup* Popup() const { return FPopup; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

private:
    void FillFontList();
    void AddFamily(const std::string& Name);
    void FontChosen(TvxMacStringListBoxItem* Row);

    TvxWideStringList* FItems = nullptr;    // owned
    int FItemIndex = -1;
    TvxWideStringList* FLastUsed = nullptr; // owned
    TNotifyEvent FOnPopup;
    TvxMacStringPopup* FPopup = nullptr; // owned
    TNotifyEvent FOnChange;
};

} // namespace zf
