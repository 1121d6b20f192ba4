#pragma once
// The search box's drop-down: suggestions in named groups, each with a title strip on one side and its
// suggestions stacked beside it, a hover highlight moved by mouse and keys, and a soft shadow.
// TvxMacSearchSuggestions is the list, TvxMacSearchGroup one group with its TvxMacSearchGroupTitle, and
// TvxMacSearchSuggestion one suggestion.

#include <string>
#include <vector>

#include "controls/mac_list_box.h"
#include "controls/mac_text_box.h"
#include "controls/tool_bar.h"

namespace zf {

class TvxMacSearchSuggestion;
class TvxShadowEffect;

enum TvxMacGroupTitleAlignment { gtaLeft, gtaTop, gtaRight, gtaBottom };
ZF_ENUM_NAMES(TvxMacGroupTitleAlignment, "gtaLeft", "gtaTop", "gtaRight", "gtaBottom")

inline bool IsDarkToolbarStyle(TvxToolbarStyle Style) {
    return Style == tbsBlack || Style == tbsBlue;
}

class TvxMacSearchGroupTitle : public TvxMacTextBox {
    ZF_CLASS(TvxMacSearchGroupTitle, TvxMacTextBox)
public:
    using TvxMacTextBox::TvxMacTextBox;
    void AfterConstruction() override;
};

class TvxMacSearchGroup : public TvxMacListBoxItem {
    ZF_CLASS(TvxMacSearchGroup, TvxMacListBoxItem)
public:
    explicit TvxMacSearchGroup(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void EndUpdate() override;
    virtual void SelectNone();
    virtual void UpdateHeight();

    TvxMacSearchSuggestion* AddSuggestion(const std::string& AText);
    // The Index-th child that is a suggestion; nullptr beyond the last.
    TvxMacSearchSuggestion* Suggestions(int Index);
    int SuggestionCount();

    std::string Title() const;
    void SetTitle(const std::string& Value);
    TvxMacGroupTitleAlignment TitleAlignment() const;
    void SetTitleAlignment(TvxMacGroupTitleAlignment Value);
    float TitleWidth() const;
    void SetTitleWidth(float Value);
    bool ShowTitle() const;
    void SetShowTitle(bool Value);
    TvxMacSearchGroupTitle* TitlePart() const { return FTitle; }
    TvxToolbarStyle Style() const { return FStyle; }

private:
    TvxMacSearchGroupTitle* FTitle = nullptr; // owned, a child
    TvxToolbarStyle FStyle = tbsBlack;
};

class TvxMacSearchSuggestion : public TvxMacListBoxItem {
    ZF_CLASS(TvxMacSearchSuggestion, TvxMacListBoxItem)
public:
    explicit TvxMacSearchSuggestion(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void BeforePaint() override;
    virtual void DoHovered();

    bool IsHovered() const { return FIsHovered; }
    // On raises OnHovered, also when it already was on.
    void SetIsHovered(bool Value);
    // The title of the owning group.
    std::string Group() const;
    const TNotifyEvent& OnHovered() const { return FOnHovered; }
    void SetOnHovered(TNotifyEvent Value) { FOnHovered = std::move(Value); }

private:
    bool FIsHovered = false;
    TNotifyEvent FOnHovered;
    TvxToolbarStyle FStyle = tbsBlack;
};

class TvxMacSearchSuggestions : public TvxMacListBox {
    ZF_CLASS(TvxMacSearchSuggestions, TvxMacListBox)
public:
    explicit TvxMacSearchSuggestions(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void MouseLeave() override;
    void EndUpdate() override;
    void Clear() override;
    void SelectNone() override;
    virtual void UpdateHeight();

    // Nothing for an empty text; the group is made when it does not exist yet.
    TvxMacSearchSuggestion* AddGroupItem(const std::string& AGroup, const std::string& AText);
    TvxMacSearchGroup* FindGroup(const std::string& AGroup);
    // The list's Index-th item, which must be a group.
    TvxMacSearchGroup* Groups(int Index);
    // The Index-th suggestion in adding order over all groups; empty beyond the last.
    std::string Suggestions(int Index) const;
    int SuggestionCount() const { return static_cast<int>(FAll.size()); }
    TvxMacSearchSuggestion* Suggestion(int Index) const;
    // Fades in when hidden.
    void Show();
    // Fades out and hides; returns when done.
    void Hide();
    // Moves the hover to the next or previous suggestion in adding order.
    void Next();
    void Prev();
    // The first hovered suggestion in adding order; nullptr when none is.
    TvxMacSearchSuggestion* Hovered() const;

    bool ShowGroupTitles() const { return FShowGroupTitles; }
    void SetShowGroupTitles(bool Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    TvxMacGroupTitleAlignment GroupAlignment() const { return FGroupAlignment; }
    void SetGroupAlignment(TvxMacGroupTitleAlignment Value);
    TvxToolbarStyle SuggestionsStyle() const { return FSuggestionsStyle; }
    void SetSuggestionsStyle(TvxToolbarStyle Value);
    float TitleWidth() const { return FTitleWidth; }
    void SetTitleWidth(float Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int HoveredIndex() const;

    bool FShowShadow = false;
    bool FShowGroupTitles = true;
    TvxShadowEffect* FShadow = nullptr; // owned
    TvxMacGroupTitleAlignment FGroupAlignment = gtaLeft;
    TvxToolbarStyle FSuggestionsStyle = tbsCustom;
    float FTitleWidth = 0;
    std::vector<TvxMacSearchSuggestion*> FAll; // owned by their groups
};

} // namespace zf
