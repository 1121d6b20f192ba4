/*
 * Adds a menu button and a drop-down list of suggestions to a rounded text box and ties both to
 * the typed text. SetText is the centre: a change of text stops a waiting request and then raises
 * OnGetSuggestions, at once or after a delay, or hides the list. ShowSuggestions wires and places
 * the filled list; choosing a row by click or Return leads through SuggestionChosen to DoSearch.
 * FApplying marks text put in from a suggestion, FTypedText keeps what the user typed, and
 * FHovered is the row that Return picks. ApplyStyle and Realign fit glyph, colours and widths to
 * the menu.
 */
#include "controls/search_box.h"

#include <algorithm>

#include "controls/mac_path.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/screen_area.h"
#include "framework/translation.h"
#include "platform/lcl/keys.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacSearchText) {
    using C = TvxMacSearchText;
    c.Property("AutoComplete", &C::AutoComplete, &C::SetAutoComplete).Default(true);
    c.Property("GroupAlignment", &C::GroupAlignment, &C::SetGroupAlignment).Default(gtaLeft);
    c.Property("GroupTitleWidth", &C::GroupTitleWidth, &C::SetGroupTitleWidth).Default(80.0f);
    c.Property("HasSuggestions", &C::HasSuggestions, &C::SetHasSuggestions).Default(true);
    c.Property("MenuIndex", &C::MenuIndex, &C::SetMenuIndex).Default(-1);
    c.Property("SearchbarStyle", &C::SearchbarStyle, &C::SetSearchbarStyle).Default(tbsBlack);
    c.Property("SetTextOnClick", &C::SetTextOnClick, &C::SetSetTextOnClick).Default(true);
    c.Property("ShowGroupTitles", &C::ShowGroupTitles, &C::SetShowGroupTitles).Default(true);
    c.Property("SuggestionLimit", &C::SuggestionLimit, &C::SetSuggestionLimit).Default(0);
    c.Property("SuggestionGroups", &C::SuggestionGroups, &C::SetSuggestionGroups).Default(true);
    c.Property("SuggestionGroupAlignment", &C::SuggestionGroupAlignment, &C::SetSuggestionGroupAlignment)
        .Default(gtaLeft);
    c.Property("SuggestionsStartAt", &C::SuggestionsStartAt, &C::SetSuggestionsStartAt).Default(1);
    c.Property("SuggestionDelay", &C::SuggestionDelay, &C::SetSuggestionDelay).Default(uint32_t{0});
    c.Property("OnGetSuggestions", &C::OnGetSuggestions, &C::SetOnGetSuggestions);
    c.Property("OnMenuClose", &C::OnMenuClose, &C::SetOnMenuClose);
    c.Property("OnMenuOpen", &C::OnMenuOpen, &C::SetOnMenuOpen);
    c.Property("OnMenuClick", &C::OnMenuClick, &C::SetOnMenuClick);
    c.Property("OnMenuIndexChange", &C::OnMenuIndexChange, &C::SetOnMenuIndexChange);
    c.Property("OnMenuItemClick", &C::OnMenuItemClick, &C::SetOnMenuItemClick);
    c.Property("OnSearch", &C::OnSearch, &C::SetOnSearch);
    c.Property("OnSuggestionClick", &C::OnSuggestionClick, &C::SetOnSuggestionClick);
}

namespace {

constexpr const char* MagnifierPath =
    "M305.195,410.673c-5.221-5.22-13.683-5.22-18.904,0c-5.218,5.222-5.218,13.684,0,18.901 "
    "c4.502,4.508,11.414,5.114,16.58,1.85l7.024,7.025l4.171-4.169l-7.024-7.024C310.309,422.09,309.698,415.178,"
    "305.195,410.673z M302.264,426.644c-3.602,3.599-9.439,3.599-13.037,0c-3.602-3.6-3.602-9.437,0-13.035"
    "c3.598-3.604,9.436-3.604,13.037,0 C305.861,417.207,305.861,423.044,302.264,426.644z";
constexpr const char* MenuTrianglePath = "M 310,410 L 324,410 L 317,418 L 310,410 Z ";

} // namespace

TvxMacSearchText::TvxMacSearchText(TComponent* AOwner) : TvxMacRoundTextClear(AOwner) {}

// A click handler alone counts as a menu, even with no items; the answer decides the glyph in
// ApplyStyle and the button width in Realign.
bool TvxMacSearchText::HasMenu() const {
    return (FMenuItems && FMenuItems->GetCount() > 0) || FOnMenuClick;
}

void TvxMacSearchText::AfterConstruction() {
    TvxMacRoundTextClear::AfterConstruction();
    SetHotEmptyText(TranslateText("Type a word or phrase to start searching"));
    // At design time neither the popup nor the suggestion list is created, which is why the
    // methods below test FMenu and FSuggestions for null.
    const bool designing = ComponentState().Contains(csDesigning);

    FMenuButton = Create<TvxMacPath>(this);
    FMenuButton->SetLocked(true);
    FMenuButton->SetStored(false);
    FMenuButton->SetSubComponent(true);
    FMenuButton->SetAlign(vaLeft);
    FMenuButton->Padding()->SetRect({3, 3, 3, 3});
    FMenuButton->Fill()->SetStyle(vxBrushSolid);
    FMenuButton->Fill()->SetColor("#FFFFFFFF");
    FMenuButton->Stroke()->SetStyle(vxBrushNone);
    FMenuButton->SetOpacity(0.7f);
    FMenuButton->SetClosePopupsOnClick(false);
    FMenuButton->Data()->SetData(MagnifierPath);
    // The button lights up only when there are items to offer. While the pointer is on it the
    // popup is told to stay open, which leaves closing it to the click handler below.
    FMenuButton->SetOnMouseEnter([this](TObject*) {
        if (ComponentState().Contains(csDesigning) || !FMenuItems || FMenuItems->GetCount() == 0) return;
        FMenuButton->SetOpacity(AbsoluteOpacity());
        if (FMenu) FMenu->SetStaysOpen(true);
    });
    FMenuButton->SetOnMouseLeave([this](TObject*) {
        if (ComponentState().Contains(csDesigning) || !FMenuItems || FMenuItems->GetCount() == 0) return;
        FMenuButton->SetOpacity(0.7f * AbsoluteOpacity());
        if (FMenu) FMenu->SetStaysOpen(false);
    });
    // OnMenuClick is raised before the popup is measured, so items that the handler changes are
    // already in the list when RecalcSize runs. A second click closes the open popup. With no
    // items, the event is raised and no popup opens.
    FMenuButton->SetOnClick([this](TObject*) {
        if (ComponentState().Contains(csDesigning)) return;
        if (FSuggestions) FSuggestions->Hide();
        if (FMenuItems && FMenuItems->GetCount() > 0 && FMenu) {
            DoMenuClick();
            FMenu->RecalcSize();
            if (FMenu->IsOpen())
                FMenu->ClosePopup();
            else
                FMenu->Popup();
        } else {
            DoMenuClick();
        }
    });
    FMenuButton->SetOnVisibilityChanged([this](TObject*) { MenuButtonVisibility(); });
    AddObject(FMenuButton);

    if (!designing) {
        FMenu = Create<TvxMacStringPopup>(this);
        FMenu->SetStored(false);
        FMenu->SetLocked(true);
        FMenu->SetShowCheckboxes(true);
        FMenu->SetPlacement(vxPlacementBottom);
        FMenu->SetPlacementTarget(FMenuButton);
        FMenu->SetOnClosePopup([this](TObject*) { DoMenuClose(); });
        FMenu->SetOnOpen([this](TObject*) { DoMenuOpen(); });
    }
    FMenuItems = Create<TvxWideStringList>();
    FMenuItems->SetOnChange([this](TObject*) { RebuildMenu(); });

    if (!designing) {
        FSuggestions = Create<TvxMacSearchSuggestions>(this);
        FSuggestions->SetStored(false);
        FSuggestions->SetLocked(true);
        FSuggestions->SetWidth(Width());
        FSuggestions->SetCanClipped(CanClipped());
        FSuggestions->SetShowGroupTitles(FSuggestionGroups);
        FSuggestions->SetGroupAlignment(FGroupAlignment);
        FSuggestions->SetSuggestionsStyle(FSearchbarStyle);
        FSuggestions->SetTitleWidth(FGroupTitleWidth);
        FSuggestions->SetOnClick([this](TObject* Sender) { SuggestionChosen(Sender); });
        FSuggestions->SetOnMouseLeave([this](TObject*) { HoverLeft(); });
        // Once the list appears or disappears, the remembered row no longer counts, so Return
        // cannot choose a row from an earlier showing.
        FSuggestions->SetOnVisibilityChanged([this](TObject*) { FHovered = nullptr; });
        AddObject(FSuggestions);
    }
}

void TvxMacSearchText::BeforeDestruction() {
    TvxMacRoundTextClear::BeforeDestruction();
    // The timer is created without an owner, so this is the call that releases it.
    FreeAndNil(FTimer);
    FreeAndNil(FMenu);
    FreeAndNil(FMenuButton);
    FreeAndNil(FMenuItems);
    FreeAndNil(FSuggestions);
    FHovered = nullptr;
}

void TvxMacSearchText::Notification(TComponent* AComponent, TOperation Operation) {
    TvxMacRoundTextClear::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Clears the pointers to parts that are freed elsewhere, so that later null tests hold and
    // BeforeDestruction does not free them twice.
    if (AComponent == FMenu) FMenu = nullptr;
    if (AComponent == FMenuButton) FMenuButton = nullptr;
    if (AComponent == FSuggestions) FSuggestions = nullptr;
    if (FHovered && AComponent == static_cast<TComponent*>(FHovered)) FHovered = nullptr;
}

// --- properties ---------------------------------------------------------------------------------------------------

void TvxMacSearchText::SetCanClipped(bool Value) {
    TvxMacRoundTextClear::SetCanClipped(Value);
    if (FSuggestions) FSuggestions->SetCanClipped(Value);
}

void TvxMacSearchText::SetGroupAlignment(TvxMacGroupTitleAlignment Value) {
    if (FGroupAlignment == Value) return;
    FGroupAlignment = Value;
    if (FSuggestions) FSuggestions->SetGroupAlignment(Value);
}

void TvxMacSearchText::SetSuggestionGroupAlignment(TvxMacGroupTitleAlignment Value) {
    if (FSuggestionGroupAlignment == Value) return;
    FSuggestionGroupAlignment = Value;
    if (FSuggestions) FSuggestions->SetGroupAlignment(Value);
}

void TvxMacSearchText::SetShowGroupTitles(bool Value) {
    if (FShowGroupTitles == Value) return;
    FShowGroupTitles = Value;
    if (FSuggestions) FSuggestions->SetShowGroupTitles(Value);
}

void TvxMacSearchText::SetSuggestionGroups(bool Value) {
    if (FSuggestionGroups == Value) return;
    FSuggestionGroups = Value;
    if (FSuggestions) FSuggestions->SetShowGroupTitles(Value);
}

void TvxMacSearchText::SetGroupTitleWidth(float Value) {
    if (FGroupTitleWidth == Value) return;
    FGroupTitleWidth = Value;
    if (FSuggestions) FSuggestions->SetTitleWidth(Value);
}

void TvxMacSearchText::SetMenuIndex(int Value) {
    if (FMenuIndex == Value) return;
    FMenuIndex = Value;
    // The event comes before the check marks are moved, but FMenuIndex already holds the new
    // value. A value of 2 leaves just the third row checked, and -1 leaves none.
    DoMenuIndexChange();
    if (!FMenu) return;
    for (int i = 0; TvxMacStringListBoxItem* item = FMenu->Items(i); ++i) item->SetIsChecked(i == Value);
}

void TvxMacSearchText::SetMenuItems(TvxWideStrings* Value) {
    FMenuItems->Assign(Value);
}

void TvxMacSearchText::SetOnMenuClick(TNotifyEvent Value) {
    FOnMenuClick = std::move(Value);
    // Setting or clearing the handler can change HasMenu, so the glyph and the button width are
    // worked out again.
    ApplyStyle();
    Realign();
}

void TvxMacSearchText::SetSearchbarStyle(TvxToolbarStyle Value) {
    FSearchbarStyle = Value;
    ApplySearchbarStyle();
}

// Colours the parts for a dark or a light bar. It runs from the setter and at the end of
// ApplyStyle, and the style parts may not have been found yet, hence the null tests.
void TvxMacSearchText::ApplySearchbarStyle() {
    const bool dark = IsDarkToolbarStyle(FSearchbarStyle);
    if (FMenuButton) FMenuButton->Fill()->SetColor(dark ? "#FFEEEEEE" : "#FF202020");
    FontFill()->SetStyle(vxBrushSolid);
    FontFill()->SetColor(dark ? "#FFE0E0E0" : "#FF000000");
    SelectionFill()->SetColor(dark ? "#4FFF9000" : "#4F7194E1");
    if (FBackgroundPart) {
        FBackgroundPart->Fill()->SetColor(dark ? "#FF303030" : "#FFEEEEEE");
        FBackgroundPart->Stroke()->SetColor(dark ? "#3F000000" : "#FF777777");
    }
    if (FGlow) FGlow->SetGlowColor(dark ? "#CCFF9000" : "#FF6FA3D4");
    if (FMenuButton) {
        FMenuButton->Fill()->SetStyle(vxBrushSolid);
        FMenuButton->Stroke()->SetStyle(vxBrushNone);
        // Copies the fill after its colour and style are set, so that both buttons match.
        if (ClearButton()) ClearButton()->Fill()->Assign(FMenuButton->Fill());
    }
    if (FSuggestions) FSuggestions->SetSuggestionsStyle(FSearchbarStyle);
    Repaint();
}

// --- menu ---------------------------------------------------------------------------------------------------------

void TvxMacSearchText::RebuildMenu() {
    if (!FMenu || !FMenuButton || ComponentState().Contains(csDesigning)) return;
    FMenu->Clear();
    for (int i = 0; i < FMenuItems->GetCount(); ++i) {
        TvxMacStringListBoxItem* item = FMenu->Add(FMenuItems->Get(i), i == FMenuIndex);
        item->SetTag(i);
        item->SetOnClick([this](TObject* Sender) {
            auto* row = dynamic_cast<TvxMacStringListBoxItem*>(Sender);
            // A row whose text is a single dash raises no event, yet the click still closes the
            // menu.
            if (row && row->Text() != "-") DoMenuItemClick(row);
            if (FMenu) FMenu->ClosePopup();
        });
    }
    ApplyStyle();
    Realign();
}

void TvxMacSearchText::MenuButtonVisibility() {
    // The left edge of the text: 30 makes room for the button, 10 is enough without it. ApplyStyle
    // passes it on to the content part, and AfterPaint places the hint by it.
    FContentLeft = FMenuButton && FMenuButton->Visible() ? 30 : 10;
    ApplyStyle();
}

void TvxMacSearchText::DoMenuOpen() {
    if (FOnMenuOpen) FOnMenuOpen(this);
}
void TvxMacSearchText::DoMenuClose() {
    if (FOnMenuClose) FOnMenuClose(this);
}
void TvxMacSearchText::DoMenuClick() {
    if (FOnMenuClick) FOnMenuClick(this);
}
void TvxMacSearchText::DoMenuIndexChange() {
    if (FOnMenuIndexChange) FOnMenuIndexChange(this);
}
void TvxMacSearchText::DoMenuItemClick(TObject* AItem) {
    if (FOnMenuItemClick) FOnMenuItemClick(AItem);
}

// --- suggestions --------------------------------------------------------------------------------------------------

void TvxMacSearchText::DoGetSuggestions() {
    if (FOnGetSuggestions) FOnGetSuggestions(this);
}

// Stores the text and decides about suggestions. With FSuggestionsStartAt at 3, typing "ab" hides
// a visible list, while "abc" asks for suggestions. During design, destruction or a batch of
// updates only the text is stored.
void TvxMacSearchText::SetText(const std::string& Value) {
    if (Value == Text()) return;
    TvxMacRoundTextClear::SetText(Value);
    if (ComponentState().Contains(csDesigning) || IsDestroying() || ComponentState().Contains(csDestroying) ||
        IsUpdating())
        return;
    if (ClearButton()) ClearButton()->SetVisible(ShowClearButton() && !Text().empty() && !ReadOnly());
    // Text taken from a suggestion must not trigger a new request, which could replace the list
    // under the pointer. Empty text passes on, so that clearing the box still hides the list.
    if (FApplying && !Text().empty()) return;
    FApplying = false;
    // Stopping the timer on each change makes the delay run from the last one: with a delay of 300
    // and changes at 0, 100 and 200, one request goes out at 500.
    if (FTimer) FTimer->SetEnabled(false);
    const int length = static_cast<int>(TextLength());
    if (!Text().empty() && FHasSuggestions && length >= FSuggestionsStartAt) {
        if (FSuggestionDelay == 0) {
            DoGetSuggestions();
        } else {
            if (!FTimer) {
                FTimer = Create<TvxTimer>(nullptr);
                FTimer->SetEnabled(false);
                FTimer->SetInterval(FSuggestionDelay);
                FTimer->SetOnTimer([this](TObject*) {
                    // The timer would repeat by itself, so it is switched off to give one request
                    // per pause.
                    FTimer->SetEnabled(false);
                    DoGetSuggestions();
                });
            }
            FTimer->SetEnabled(true);
        }
        return;
    }
    if (!Text().empty() && !FHasSuggestions) return;
    if (FSuggestions && FSuggestions->Visible()) FSuggestions->Hide();
}

bool TvxMacSearchText::ScreenBottom(float& Bottom) {
    lcl::TRect area;
    if (!vxWorkAreaOf(this, area)) return false;
    Bottom = static_cast<float>(area.Bottom);
    return true;
}

// Expects the list to be filled already: it wires the rows present now, so rows added afterwards
// get their handlers from the next call.
void TvxMacSearchText::ShowSuggestions() {
    if (!FSuggestions) return;
    if (FSuggestions->SuggestionCount() == 0) {
        FSuggestions->SetVisible(false);
        return;
    }
    for (int i = 0; TvxMacSearchSuggestion* s = FSuggestions->Suggestion(i); ++i) {
        s->SetOnHovered([this](TObject* Sender) { SuggestionHovered(Sender); });
        s->SetOnClick([this](TObject* Sender) { SuggestionChosen(Sender); });
    }
    // Widens the list to at least the box width. With a box of 200 and a list of 260 the x below
    // is -60, which lines up their right edges.
    FSuggestions->SetWidth(std::max(FSuggestions->Width(), Width()));
    TvxPoint p{Width() - FSuggestions->Width(), Height() + 1};
    // The point is in this box's coordinates, while Position counts from the list's parent, which
    // can be another object.
    if (FSuggestions->Parent() && FSuggestions->Parent()->IsVisual())
        p = FSuggestions->Parent()->Visual()->AbsoluteToLocal(LocalToAbsolute(p));
    FSuggestions->Position()->SetPoint(p);
    if (!FSuggestions->Visible()) FSuggestions->Show();
    FSuggestions->BringToFront();
    float bottom = 0;
    if (Scene() && ScreenBottom(bottom)) {
        // A list reaching below the screen moves up to end at its bottom edge.
        const TvxPoint end = Scene()->LocalToScreen(FSuggestions->LocalToAbsolute({0, FSuggestions->Height()}));
        // An end at 1100 over a bottom of 1040 moves the list up by 60.
        if (end.Y > bottom) FSuggestions->Position()->SetY(FSuggestions->Position()->Y() - (end.Y - bottom));
    }
    // Lets PaintText draw the completion from the new first suggestion.
    if (FAutoComplete) Repaint();
}

void TvxMacSearchText::PutSuggestion(TvxMacSearchSuggestion* S) {
    // Clears the flag on leaving the function, even when SetText throws; left set, it would
    // swallow the next request.
    struct TApplying {
        bool& Flag;
        explicit TApplying(bool& flag) : Flag(flag) { Flag = true; }
        ~TApplying() { Flag = false; }
    } applying(FApplying);
    // The length has to be read before the text is replaced. With "app" typed and "apple" put in,
    // the selection starts at 3 and covers 2, so the next key replaces the added part. A shorter
    // suggestion would give a negative length, hence the lower bound of 0.
    const int typed = static_cast<int>(TextLength());
    SetText(S->Text());
    SetSelStart(typed);
    SetSelLength(std::max(static_cast<int>(TextLength()) - typed, 0));
}

void TvxMacSearchText::SuggestionHovered(TObject* Sender) {
    auto* s = dynamic_cast<TvxMacSearchSuggestion*>(Sender);
    if (!s) return;
    FHovered = s;
    if (FAutoComplete && FSetTextOnClick) PutSuggestion(s);
}

void TvxMacSearchText::HoverLeft() {
    if (FAutoComplete && FSetTextOnClick) SetText(FTypedText);
    FApplying = false;
    FHovered = nullptr;
}

void TvxMacSearchText::SuggestionChosen(TObject* Sender) {
    auto* s = dynamic_cast<TvxMacSearchSuggestion*>(Sender);
    // With auto-completion the hover has already put the text in, so a second call would count the
    // whole suggestion as typed and lose the selection.
    if (!FAutoComplete && FSetTextOnClick && s) PutSuggestion(s);
    if (DoSuggestionClick(Sender)) DoSearch();
}

bool TvxMacSearchText::DoSuggestionClick(TObject* Sender) {
    bool accept = true;
    if (FOnSuggestionClick) FOnSuggestionClick(Sender, accept);
    return accept;
}

void TvxMacSearchText::DoSearch() {
    std::string group;
    if (FSuggestions && FSuggestions->Visible()) {
        // The group is read before the list is hidden, as hiding can end the hover. It stays empty
        // when the list is not showing or no row is hovered.
        if (TvxMacSearchSuggestion* s = FSuggestions->Hovered()) group = s->Group();
        FSuggestions->Hide();
    }
    if (FOnSearch) FOnSearch(this, group, Text());
}

// --- keys, focus, clicks ------------------------------------------------------------------------------------------

void TvxMacSearchText::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (!ComponentState().Contains(csDesigning)) {
        const bool listShown = FSuggestions && FSuggestions->Visible();
        // A key that the list has used is set to 0, so the base class below does not act on it
        // again. Return chooses the hovered row if the list is showing and otherwise searches for
        // the text as it stands.
        switch (Key) {
            case VK_RETURN:
                if (listShown && FHovered) {
                    SuggestionChosen(FHovered);
                    Key = 0;
                } else {
                    DoSearch();
                }
                break;
            case VK_ESCAPE:
                if (listShown) {
                    FSuggestions->Hide();
                    Key = 0;
                }
                break;
            case VK_UP:
            case VK_DOWN:
                if (listShown) {
                    if (FSuggestions->SuggestionCount() > 0) {
                        if (Key == VK_UP)
                            FSuggestions->Prev();
                        else
                            FSuggestions->Next();
                    }
                    Key = 0;
                }
                break;
            // Only keys other than these update the typed text; otherwise a previewed suggestion
            // could be saved as if typed, and HoverLeft would bring it back.
            default: FTypedText = Text(); break;
        }
    }
    TvxMacRoundTextClear::KeyUp(Key, KeyChar, Shift);
}

void TvxMacSearchText::EnterFocus() {
    TvxMacRoundTextClear::EnterFocus();
    if (DisableFocusEffect()) return;
    StartTriggerAnimation(this, "IsFocused");
    ApplyTriggerEffect(this, "IsFocused");
}

void TvxMacSearchText::KillFocus() {
    if (FSuggestions && FSuggestions->Visible()) FSuggestions->Hide();
    TvxMacRoundTextClear::KillFocus();
    StartTriggerAnimation(this, "IsFocused");
    ApplyTriggerEffect(this, "IsFocused");
}

void TvxMacSearchText::Click() {
    if (FSuggestions && FSuggestions->Visible()) FSuggestions->Hide();
    TvxMacRoundTextClear::Click();
}

// --- look ---------------------------------------------------------------------------------------------------------

void TvxMacSearchText::ApplyStyle() {
    // The base class has to run first, since the parts looked up here belong to the style it
    // applies.
    TvxMacRoundTextClear::ApplyStyle();
    if (auto* content = dynamic_cast<TvxContent*>(FindResource("content"))) content->Padding()->SetLeft(FContentLeft);
    FBackgroundPart = dynamic_cast<TvxRectangle*>(FindResource("background"));
    if (!FGlow)
        if (auto* layout = dynamic_cast<TvxLayout*>(FindResource("textboxstyle")))
            for (int i = 0; i < layout->ChildrenCount(); ++i)
                if (auto* glow = dynamic_cast<TvxGlowEffect*>(layout->Children(i))) {
                    FGlow = glow;
                    FGlow->SetOpacity(1);
                    break;
                }
    // Two glyphs share one path string: the small triangle is appended only when there is a menu
    // to open.
    if (FMenuButton)
        FMenuButton->Data()->SetData(HasMenu() ? std::string(MagnifierPath) + " " + MenuTrianglePath
                                               : std::string(MagnifierPath));
    // Comes last, since the parts just found have not been coloured yet.
    ApplySearchbarStyle();
}

void TvxMacSearchText::Realign() {
    TvxMacRoundTextClear::Realign();
    if (!FMenuButton) return;
    // Leaves 14 units for the glyph at any height: a height of 22 gives a margin of 4. The extra
    // width makes room for the triangle.
    const float m = (Height() - 14) / 2;
    FMenuButton->Padding()->SetRect({m, m, m, m});
    FMenuButton->SetWidth(HasMenu() ? 17.5f : 14);
}

void TvxMacSearchText::Paint() {
    TvxCanvas* canvas = Canvas();
    if (canvas) {
        // The two outlines reach half a stroke beyond the box, one at the top and one at the
        // bottom, and are drawn before the base class paints over them, so they act as a dark
        // upper and a lighter lower rim.
        const float A = AbsoluteOpacity(), half = canvas->StrokeThickness() / 2, r = Height() / 2;
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetColor("#FF000000");
        TvxRect top = LocalRect();
        top.Top -= half;
        canvas->DrawRect(top, r, r, AllCorners, 0.2f * A, vxCornerRound);
        canvas->Stroke()->SetColor(FSearchbarStyle == tbsSilver ? "#FFFFFFFF" : "#FF808080");
        TvxRect bottom = LocalRect();
        bottom.Bottom += half;
        canvas->DrawRect(bottom, r, r, AllCorners, 0.3f * A, vxCornerRound);
    }
    TvxMacRoundTextClear::Paint();
}

void TvxMacSearchText::PaintText(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (TextAlign() == vxTextAlignNear)
        Margins()->SetRight(ClearButton() && ClearButton()->Visible() ? ClearButton()->Width() + 6 : 0);
    TvxMacRoundTextClear::PaintText(Sender, Canvas, ARect);
    if (!IsFocused() || !FAutoComplete || !FHasSuggestions || !FSuggestions) return;
    const std::string first = FSuggestions->Suggestions(0);
    const std::string text = Text();
    if (first.empty() || text.empty() || !ContainsText(first, text)) return;
    // Cut by characters, not bytes: "Zü" out of "Zürich" has length 2 and leaves "rich", while in
    // UTF-8 a cut after two bytes would split the ü.
    const std::u32string whole = Utf8ToUtf32(first);
    const size_t n = static_cast<size_t>(TextLength());
    // Nothing is left to add; the test also keeps substr within the string, as a start past the
    // end throws.
    if (n >= whole.size()) return;
    const std::string rest = Utf32ToUtf8(whole.substr(n));
    TvxRect r = ARect;
    ApplyTextPadding(r);
    r.Left += TextWidth(FText);
    if (TextAlign() == vxTextAlignNear) r.Right += Font()->Size() / 2;
    const int state = Canvas->SaveCanvas();
    Canvas->Font()->Assign(Font());
    Canvas->Fill()->Assign(FontFill());
    Canvas->FillText(r, r, rest, false, 0.3f * AbsoluteOpacity(), vxTextAlignNear, vxTextAlignCenter);
    Canvas->RestoreCanvas(state);
}

void TvxMacSearchText::AfterPaint() {
    TvxMacRoundTextClear::AfterPaint();
    if (!Text().empty() || HotEmptyText().empty() || IsFocused()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int state = canvas->SaveCanvas();
    canvas->Font()->Assign(Font());
    canvas->Font()->SetStyle(vxFontItalic);
    canvas->Fill()->Assign(FontFill());
    // With the button showing the hint starts at 25, without it at 5.
    const TvxRect r{FContentLeft - 5, 1, Width(), Height()};
    canvas->FillText(r, r, HotEmptyText(), false, 0.3f * AbsoluteOpacity(), vxTextAlignNear, vxTextAlignNear);
    canvas->RestoreCanvas(state);
}

} // namespace zf
