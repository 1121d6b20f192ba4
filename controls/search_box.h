/*
 * Adds a menu button, a timed suggestion list and search events to a clearable text box. The
 * overrides take in keys, text, focus, painting and style changes from the base class, and the
 * virtual Do methods are the steps a descendant can replace. The menu, button, list and timer are
 * separate objects held by pointers that start as null, while the settings are plain fields with
 * defaults given beside them. A setter with an inline body only stores its value, so it changes
 * nothing on screen by itself.
 */
#pragma once
// TvxMacSearchText: a round-ended search field with a magnifier button that can open a menu of search
// options, the clear button at its right end, an italic prompt while empty, and a drop-down of grouped
// suggestions that the application fills while the user types. Enter, or a chosen suggestion, raises
// OnSearch with the text and the group of the hovered suggestion.

#include <functional>
#include <string>

#include "controls/clear_text_box.h"
#include "controls/search_suggestions.h"

namespace zf {

// Forward declarations are enough here because the class only holds or passes pointers to these
// types. Code that calls into Menu() or MenuButton() needs the full type from its own header.
class TvxGlowEffect;
class TvxMacPath;
class TvxMacStringPopup;
class TvxTimer;
class TvxWideStringList;
class TvxWideStrings;

// The suggestions a search offers, which the handler may fill.
using TvxMacSearchEvent = std::function<void(TObject* Sender, TvxWideStringList* Suggestions)>;
using TvxMacSearchTextEvent =
    std::function<void(TObject* Sender, const std::string& ASearchGroup, const std::string& ASearchText)>;
using TNotifyAcceptEvent = std::function<void(TObject* Sender, bool& Accept)>;

class TvxMacSearchText : public TvxMacRoundTextClear {
    ZF_CLASS(TvxMacSearchText, TvxMacRoundTextClear)
public:
    explicit TvxMacSearchText(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetCanClipped(bool Value) override;
    void Click() override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void EnterFocus() override;
    void KillFocus() override;
    void Paint() override;
    void AfterPaint() override;
    void Realign() override;
    void ApplyStyle() override;
    void SetText(const std::string& Value) override;
    void PaintText(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) override;

    virtual void DoMenuOpen();
    virtual void DoMenuClose();
    virtual void DoMenuClick();
    virtual void DoMenuIndexChange();
    virtual void DoMenuItemClick(TObject* AItem);
    virtual void DoGetSuggestions();
    virtual void DoSearch();
    // The one Do method with a result. Its event, OnSuggestionClick, passes Accept by reference,
    // so a handler can change the answer.
    virtual bool DoSuggestionClick(TObject* Sender);
    // Shows the list once the OnGetSuggestions handler has filled it.
    virtual void ShowSuggestions();

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    TvxMacGroupTitleAlignment GroupAlignment() const { return FGroupAlignment; }
    void SetGroupAlignment(TvxMacGroupTitleAlignment Value);
    float GroupTitleWidth() const { return FGroupTitleWidth; }
    void SetGroupTitleWidth(float Value);
    bool HasSuggestions() const { return FHasSuggestions; }
    void SetHasSuggestions(bool Value) { FHasSuggestions = Value; }
    int MenuIndex() const { return FMenuIndex; }
    void SetMenuIndex(int Value);
    // Hands out the box's own list, not a copy, so a caller must not free it.
    TvxWideStringList* MenuItems() const { return FMenuItems; }
    void SetMenuItems(TvxWideStrings* Value);
    TvxToolbarStyle SearchbarStyle() const { return FSearchbarStyle; }
    void SetSearchbarStyle(TvxToolbarStyle Value);
    bool SetTextOnClick() const { return FSetTextOnClick; }
    void SetSetTextOnClick(bool Value) { FSetTextOnClick = Value; }
    bool ShowGroupTitles() const { return FShowGroupTitles; }
    void SetShowGroupTitles(bool Value);
    int SuggestionLimit() const { return FSuggestionLimit; }
    // A negative limit is stored as 0, so -5 becomes 0 and code reading the field need not allow
    // for negative values.
    void SetSuggestionLimit(int Value) { FSuggestionLimit = Value < 0 ? 0 : Value; }
    bool SuggestionGroups() const { return FSuggestionGroups; }
    void SetSuggestionGroups(bool Value);
    TvxMacGroupTitleAlignment SuggestionGroupAlignment() const { return FSuggestionGroupAlignment; }
    void SetSuggestionGroupAlignment(TvxMacGroupTitleAlignment Value);
    int SuggestionsStartAt() const { return FSuggestionsStartAt; }
    // Unlike the limit, this is stored as given, negative values included.
    void SetSuggestionsStartAt(int Value) { FSuggestionsStartAt = Value; }
    uint32_t SuggestionDelay() const { return FSuggestionDelay; }
    // Only the field changes; a timer that is already running is not touched here.
    void SetSuggestionDelay(uint32_t Value) { FSuggestionDelay = Value; }

    // These getters return the live parts and can return null before the parts are built. The
    // menu, button and list stay owned by the box.
    TvxMacStringPopup* Menu() const { return FMenu; }
    TvxMacPath* MenuButton() const { return FMenuButton; }
    TvxMacSearchSuggestions* Suggestions() const { return FSuggestions; }
    // Null when nothing is hovered. The suggestion belongs to its group in the list, so the
    // pointer must not be kept past a refill or clearing of that list.
    TvxMacSearchSuggestion* HoveredSuggestion() const { return FHovered; }
    // Returns a reference to the field, so copy the string if it has to outlive a change or the
    // box itself.
    const std::string& TypedText() const { return FTypedText; }

    const TNotifyEvent& OnGetSuggestions() const { return FOnGetSuggestions; }
    // Handlers are taken by value and moved in, which spares a second copy of what they capture.
    // An empty function removes the handler, so it has to be tested before it is called.
    void SetOnGetSuggestions(TNotifyEvent Value) { FOnGetSuggestions = std::move(Value); }
    const TNotifyEvent& OnMenuClose() const { return FOnMenuClose; }
    void SetOnMenuClose(TNotifyEvent Value) { FOnMenuClose = std::move(Value); }
    const TNotifyEvent& OnMenuOpen() const { return FOnMenuOpen; }
    void SetOnMenuOpen(TNotifyEvent Value) { FOnMenuOpen = std::move(Value); }
    const TNotifyEvent& OnMenuClick() const { return FOnMenuClick; }
    void SetOnMenuClick(TNotifyEvent Value);
    const TNotifyEvent& OnMenuIndexChange() const { return FOnMenuIndexChange; }
    void SetOnMenuIndexChange(TNotifyEvent Value) { FOnMenuIndexChange = std::move(Value); }
    const TNotifyEvent& OnMenuItemClick() const { return FOnMenuItemClick; }
    void SetOnMenuItemClick(TNotifyEvent Value) { FOnMenuItemClick = std::move(Value); }
    const TvxMacSearchTextEvent& OnSearch() const { return FOnSearch; }
    void SetOnSearch(TvxMacSearchTextEvent Value) { FOnSearch = std::move(Value); }
    const TNotifyAcceptEvent& OnSuggestionClick() const { return FOnSuggestionClick; }
    void SetOnSuggestionClick(TNotifyAcceptEvent Value) { FOnSuggestionClick = std::move(Value); }

protected:
    // Reports components that are being removed. It matters for pointers the box does not own,
    // such as FHovered, which would otherwise outlive their object.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The bottom of the screen the box shows on, in screen pixels; false without a display.
    virtual bool ScreenBottom(float& Bottom);

private:
    bool HasMenu() const;
    void SuggestionHovered(TObject* Sender);
    void HoverLeft();
    void SuggestionChosen(TObject* Sender);
    void PutSuggestion(TvxMacSearchSuggestion* S);
    void RebuildMenu();
    void MenuButtonVisibility();
    void ApplySearchbarStyle();

    bool FAutoComplete = true;
    TvxMacGroupTitleAlignment FGroupAlignment = gtaLeft;
    // The list starts with a title width of 0 of its own, so this 80 counts only once it is passed
    // on to the list.
    float FGroupTitleWidth = 80;
    bool FHasSuggestions = true;
    // -1 lies outside a zero-based list, so it must be ruled out before it is used as an index.
    int FMenuIndex = -1;
    TvxWideStringList* FMenuItems = nullptr; // owned
    TvxToolbarStyle FSearchbarStyle = tbsBlack;
    bool FSetTextOnClick = true;
    bool FShowGroupTitles = true;
    int FSuggestionLimit = 0;
    bool FSuggestionGroups = true;
    TvxMacGroupTitleAlignment FSuggestionGroupAlignment = gtaLeft;
    int FSuggestionsStartAt = 1;
    uint32_t FSuggestionDelay = 0;
    TNotifyEvent FOnGetSuggestions, FOnMenuClose, FOnMenuOpen, FOnMenuClick, FOnMenuIndexChange, FOnMenuItemClick;
    TvxMacSearchTextEvent FOnSearch;
    TNotifyAcceptEvent FOnSuggestionClick;

    TvxMacStringPopup* FMenu = nullptr;            // owned
    TvxMacPath* FMenuButton = nullptr;             // owned, a child
    TvxMacSearchSuggestions* FSuggestions = nullptr; // owned, a child
    std::string FTypedText;
    // This and FGlow belong to the style, not to the box: do not free them here, and do not rely
    // on them after another style is applied.
    TvxRectangle* FBackgroundPart = nullptr; // part of the applied style
    TvxGlowEffect* FGlow = nullptr;          // part of the applied style
    TvxMacSearchSuggestion* FHovered = nullptr;
    TvxTimer* FTimer = nullptr; // owned
    bool FApplying = false;
    float FContentLeft = 30;
};

} // namespace zf
