#pragma once
// Menus that put text into a text field: TLinkedPopupMenu inserts the chosen item's text into the control it
// is linked to (at the caret, after a separator, or in place of the content); TMacroValuesPopup fills itself
// with the picture macros, sorted into themed submenus, and lends its submenu builders to other menus.

#include <functional>
#include <string>

#include "platform/lcl/menus.h"

namespace zf {

// Called before an insertion; setting ACancel stops it.
using TNotifyTextEvent = std::function<void(TObject* Sender, const std::string& AText, bool& ACancel)>;

class TLinkedPopupMenu : public TPopupMenu {
    ZF_CLASS(TLinkedPopupMenu, TPopupMenu)
public:
    explicit TLinkedPopupMenu(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // With AutoComponentDetection, the control the menu opens on becomes Component first.
    void Popup(int X, int Y) override;

    virtual void BuildMenu() {}
    // Inserts Text as if an item carrying it had been chosen.
    virtual void SelectText(const std::string& Text);
    // An item owned by the menu, added at the end of Parent; a non-empty Value makes it insert Value.
    virtual TMenuItem* AddMenuItem(TMenuItem* Parent, const std::string& Caption, const std::string& Value);
    virtual TMenuItem* AddSeparator(TMenuItem* Parent);
    virtual void ItemClick(TObject* Sender);
    virtual void InsertText(TComponent* Control, const std::string& Text);

    bool ClearOnSelect() const { return FClearOnSelect; }
    void SetClearOnSelect(bool Value) { FClearOnSelect = Value; }
    TComponent* Component() const { return FComponent; }
    void SetComponent(TComponent* Value);
    bool AutoComponentDetection() const { return FAutoComponentDetection; }
    void SetAutoComponentDetection(bool Value) { FAutoComponentDetection = Value; }
    const std::string& Separator() const { return FSeparator; }
    void SetSeparator(const std::string& Value) { FSeparator = Value; }
    const std::string& SelectedText() const { return FSelectedText; }
    TNotifyTextEvent OnSelecting;
    TNotifyEvent OnSelected;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The text with Separator in front when the control holds text already (and the content is kept).
    std::string WithSeparator(const std::string& Text, bool ControlHasText) const;

private:
    bool FClearOnSelect = false;
    TComponent* FComponent = nullptr;
    bool FAutoComponentDetection = false;
    std::string FSeparator;
    std::string FSelectedText;
    int FItemCounter = 0;
};

class TMacroValuesPopup : public TLinkedPopupMenu {
    ZF_CLASS(TMacroValuesPopup, TLinkedPopupMenu)
public:
    explicit TMacroValuesPopup(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void BuildMenu() override;

    bool AllowUserVariables() const { return FAllowUserVariables; }
    // Rebuilds the menu, so the "Advanced" submenu shows or drops its user variable entry.
    void SetAllowUserVariables(bool Value);

    // The three entries that ask for a value before inserting it.
    virtual void AskUserVariable();
    virtual void AskExifTagNumber();
    virtual void AskMakerNoteName();

    // Date parts: entries inserting Prefix + token (they do not clear Parent).
    virtual void AddDayParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddMonthParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddYearParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddQuarterParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddWeekParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddHourParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddMinuteParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddSecondParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void AddFractionParts(TMenuItem* Parent, const std::string& Prefix);
    virtual void BuildDatePartMenu(TMenuItem* Parent, const std::string& Prefix);

    // Submenu builders; those marked "clears" empty Parent first.
    virtual void BuildImageMenu(TMenuItem* Parent);       // clears
    virtual void BuildDateTimeMenu(TMenuItem* Parent);    // clears
    virtual void BuildCatalogMenu(TMenuItem* Parent);     // clears
    virtual void BuildAdvancedMenu(TMenuItem* Parent, bool WithConditions); // clears
    virtual void BuildExifMenu(TMenuItem* Parent, bool WithConditions);     // clears
    virtual void BuildIPTCMenu(TMenuItem* Parent, bool WithConditions);     // clears
    virtual void BuildGPSMenu(TMenuItem* Parent, bool WithConditions);      // clears
    virtual void BuildXMPMenu(TMenuItem* Parent, bool WithConditions);      // clears
    virtual void BuildPersonalMenu(TMenuItem* Parent);
    virtual void BuildFileNameMenu(TMenuItem* Parent);
    virtual void BuildScriptMenu(TMenuItem* Parent);

private:
    // A submenu captioned Caption under Parent.
    TMenuItem* AddSubMenu(TMenuItem* Parent, const std::string& Caption);
    // An entry whose click runs Action in place of inserting.
    TMenuItem* AddActionItem(TMenuItem* Parent, const std::string& Caption, std::function<void()> Action);
    // Runs the dialog with a combo-like control's selection kept (the dialog takes the focus).
    void AskKeepingSelection(const std::function<void()>& Ask);
    bool FAllowUserVariables = false;
};

// The same menu under the name the picture details panel uses for the input dialogs it hands it to.
class TvxMacroValuesPopup : public TMacroValuesPopup {
    ZF_CLASS(TvxMacroValuesPopup, TMacroValuesPopup)
public:
    using TMacroValuesPopup::TMacroValuesPopup;
};

// Whether Name may be a user variable's name: letters a-z, A-Z and "*" only, not empty.
bool IsUserVariableName(const std::string& Name);
// Whether Text is a tag number of exactly four hexadecimal digits.
bool IsExifTagNumberText(const std::string& Text);

} // namespace zf
