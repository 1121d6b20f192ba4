#pragma once
// TvxMacSuggestionTextBox remembers what was typed into it in a vocabulary file (UTF-16 LE with FF FE, one
// entry per line ending in CR LF) and, a moment after the text changed, drops down the remembered entries
// that begin with the typed text. TvxMacSuggestionRoundTextBox is the same box with fully rounded ends.

#include <functional>
#include <string>

#include "vector/controls/text_box.h"

namespace zf {

class TMyHashedStringList;
class TPopupMenu;
class TvxListBoxItem;
class TvxMacStringPopup;
class TvxTimer;

using TvxMacSuggestionTextBoxTextEvent =
    std::function<void(TObject* Sender, TvxListBoxItem* AItem, std::string& AText)>;
using TvxMacSuggestionTextChangedEvent = std::function<void(TObject* Sender, TvxListBoxItem* AItem)>;

// The vocabulary file's bytes for these entries, and the entries read back from such bytes (any byte-order
// mark: UTF-16 LE or BE, UTF-8; none: UTF-8; lines end at CR, LF or CR LF).
std::string VocabularyBytes(const TMyHashedStringList& Entries);

class TvxMacSuggestionTextBox : public TvxTextBox {
    ZF_CLASS(TvxMacSuggestionTextBox, TvxTextBox)
public:
    explicit TvxMacSuggestionTextBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KillFocus() override;
    void SetText(const std::string& Value) override;

    virtual void SetSuggestionText(const std::string& Value);
    virtual void LoadSuggestions();
    virtual void SaveSuggestions();
    virtual void DoSuggestionClicked(TvxListBoxItem* AItem, std::string& AText);
    virtual void DoSuggestedTextChanged(TvxListBoxItem* AItem);

    // All entries, or those that begin with the text (case ignored), sorted, in the drop-down.
    void ShowSuggestions(bool All);
    void HideSuggestions();
    // The context menu's "Delete" for a row of the drop-down.
    void DeleteSuggestion(TvxListBoxItem* AItem);

    TMyHashedStringList* Suggestions() const { return FSuggestions; }
    std::string SuggestionText() const;
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool Value) { FAutoSave = Value; }
    int DelayInterval() const { return FDelayInterval; }
    void SetDelayInterval(int Value);
    uint32_t MaxSuggestions() const { return FMaxSuggestions; }
    void SetMaxSuggestions(uint32_t Value) { FMaxSuggestions = Value; }
    TvxMacStringPopup* DropDown() const { return FDropDown; }
    TvxTimer* DelayTimer() const { return FTimer; }
    // The drop-down rows' context menu with its one entry, "Delete".
    TPopupMenu* ContextMenu() const { return FContextMenu; }
    using TvxTextBox::ContextMenu;

    const TvxMacSuggestionTextBoxTextEvent& OnSuggestionClicked() const { return FOnSuggestionClicked; }
    void SetOnSuggestionClicked(TvxMacSuggestionTextBoxTextEvent Value) { FOnSuggestionClicked = std::move(Value); }
    const TvxMacSuggestionTextChangedEvent& OnSuggestedTextChanged() const { return FOnSuggestedTextChanged; }
    void SetOnSuggestedTextChanged(TvxMacSuggestionTextChangedEvent Value) {
        FOnSuggestedTextChanged = std::move(Value);
    }

protected:
    void ApplySuggestion(TvxListBoxItem* AItem, const std::string& AText);
    void ItemClick(TObject* Sender);
    void DelayElapsed(TObject* Sender);
    bool DropDownOpen() const;
    void Learn();

    bool FAutoSave = true;
    int FDelayInterval = 350;
    uint32_t FMaxSuggestions = 40;
    TvxMacSuggestionTextChangedEvent FOnSuggestedTextChanged;
    TPopupMenu* FContextMenu = nullptr; // owned
    TvxMacSuggestionTextBoxTextEvent FOnSuggestionClicked;
    TMyHashedStringList* FSuggestions = nullptr; // owned
    TvxTimer* FTimer = nullptr;                  // owned
    std::string FFileName;
    TvxMacStringPopup* FDropDown = nullptr; // owned
    bool FOpening = false;
};

class TvxMacSuggestionRoundTextBox : public TvxMacSuggestionTextBox {
    ZF_CLASS(TvxMacSuggestionRoundTextBox, TvxMacSuggestionTextBox)
public:
    using TvxMacSuggestionTextBox::TvxMacSuggestionTextBox;
    void ApplyStyle() override;
    void ApplyTextPadding(TvxRect& R) override;
};

} // namespace zf
