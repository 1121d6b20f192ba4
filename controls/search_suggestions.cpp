/*
 * Builds and runs a drop-down list whose items are groups, each holding a title and a stack of
 * suggestions. AddGroupItem finds or creates the group, the group creates the suggestion, and the
 * list also records it in FAll, a flat array in order of adding that keyboard movement and index
 * lookups use. Style passes down at construction, from list to group to suggestion, each reading
 * it from its owner. Heights pass up: a group sizes itself from its suggestions and title, then
 * the list adds up its groups. Both wait while an update is open and are settled in EndUpdate, so
 * calls to BeginUpdate and EndUpdate must balance.
 */
#include "controls/search_suggestions.h"

#include <algorithm>

#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/bitmap_effects.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxMacSearchGroupTitle)
ZF_IMPLEMENT_CLASS(TvxMacSearchGroup)
ZF_IMPLEMENT_CLASS(TvxMacSearchSuggestion)
ZF_PUBLISHED(TvxMacSearchSuggestions) {
    using C = TvxMacSearchSuggestions;
    // These defaults repeat the values AfterConstruction sets, so change both together.
    c.Property("ShowGroupTitles", &C::ShowGroupTitles, &C::SetShowGroupTitles).Default(true);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(true);
    c.Property("GroupAlignment", &C::GroupAlignment, &C::SetGroupAlignment).Default(gtaLeft);
    c.Property("SuggestionsStyle", &C::SuggestionsStyle, &C::SetSuggestionsStyle).Default(tbsBlack);
    c.Property("TitleWidth", &C::TitleWidth, &C::SetTitleWidth).Default(0.0f);
}

namespace {

// The height a new suggestion gets, and the row height a group assumes while its parent is not the
// list.
constexpr float SuggestionHeight = 19;

// Creates a part and marks it as a subcomponent that is not stored. It sets the owner but not the
// visual parent, so the caller still has to pass the part to AddObject. The owner matters beyond
// lifetime, as groups and suggestions read their style from it.
template <class T> T* BuiltPart(TComponent* Owner, bool Locked) {
    auto* part = Create<T>(Owner);
    part->SetLocked(Locked);
    part->SetStored(false);
    part->SetSubComponent(true);
    return part;
}

} // namespace

// --- title ------------------------------------------------------------------------------------------------------

void TvxMacSearchGroupTitle::AfterConstruction() {
    TvxMacTextBox::AfterConstruction();
    SetAlign(vaMostLeft);
    Fill()->SetStyle(vxBrushNone);
    Fill()->SetColor("#10FFFFFF");
    Stroke()->SetColor("#77777777");
    SetSides({vxSideRight});
    FontFill()->SetColor("#77FF9000");
    TextPadding()->SetRect({0, 3, 3, 0});
    SetHorzTextAlign(vxTextAlignFar);
    SetVertTextAlign(vxTextAlignNear);
}

// --- group ------------------------------------------------------------------------------------------------------

TvxMacSearchGroup::TvxMacSearchGroup(TComponent* AOwner) : TvxMacListBoxItem(AOwner) {}

// The style is read before the title is coloured and is taken once from the owner, so a group
// built under another owner keeps the initial value of FStyle.
void TvxMacSearchGroup::AfterConstruction() {
    TvxMacListBoxItem::AfterConstruction();
    if (auto* list = dynamic_cast<TvxMacSearchSuggestions*>(Owner())) FStyle = list->SuggestionsStyle();
    FTitle = BuiltPart<TvxMacSearchGroupTitle>(this, true);
    FTitle->SetWidth(80);
    FTitle->SetText("group");
    FTitle->Font()->SetSize(Font()->Size() - 1);
    const bool dark = IsDarkToolbarStyle(FStyle);
    FTitle->Stroke()->SetColor(dark ? "#77777777" : "#FFCCCCCC");
    FTitle->FontFill()->SetColor(dark ? "#77FF9000" : "#FF4372AF");
    AddObject(FTitle);
}

void TvxMacSearchGroup::BeforeDestruction() {
    // FreeAndNil leaves FTitle null for the rest of the teardown. The accessors below test for
    // that and then return an empty string, 0 or false, or do nothing.
    FreeAndNil(FTitle);
    TvxMacListBoxItem::BeforeDestruction();
}

std::string TvxMacSearchGroup::Title() const {
    return FTitle ? FTitle->Text() : std::string();
}
void TvxMacSearchGroup::SetTitle(const std::string& Value) {
    if (FTitle) FTitle->SetText(Value);
}
float TvxMacSearchGroup::TitleWidth() const {
    return FTitle ? FTitle->Width() : 0;
}
void TvxMacSearchGroup::SetTitleWidth(float Value) {
    if (FTitle) FTitle->SetWidth(Value);
}
bool TvxMacSearchGroup::ShowTitle() const {
    return FTitle && FTitle->Visible();
}
void TvxMacSearchGroup::SetShowTitle(bool Value) {
    if (FTitle) FTitle->SetVisible(Value);
}

// The alignment has no field of its own: it is read back from the title's Align, so the two cannot
// disagree. Any value not listed counts as left.
TvxMacGroupTitleAlignment TvxMacSearchGroup::TitleAlignment() const {
    if (!FTitle) return gtaLeft;
    switch (FTitle->Align()) {
        case vaMostTop: return gtaTop;
        case vaMostBottom: return gtaBottom;
        case vaMostRight: return gtaRight;
        default: return gtaLeft;
    }
}

// Moves the title to another edge, with the border on the side facing the suggestions and text
// alignment and padding to suit.
void TvxMacSearchGroup::SetTitleAlignment(TvxMacGroupTitleAlignment Value) {
    if (!FTitle) return;
    struct Row {
        TvxAlign Align;
        TvxSide Side;
        TvxTextAlign Horz;
        TvxRect Padding;
    };
    // Indexed directly by the enum value, so the rows must stay in the order of the enum, and a
    // new enum value needs a row here as well as a case in TitleAlignment.
    static const Row rows[] = {
        {vaMostLeft, vxSideRight, vxTextAlignFar, {0, 4, 3, 0}},
        {vaMostTop, vxSideBottom, vxTextAlignNear, {5, 5, 0, 1}},
        {vaMostRight, vxSideLeft, vxTextAlignNear, {3, 4, 0, 0}},
        {vaMostBottom, vxSideTop, vxTextAlignNear, {5, 3, 0, 5}},
    };
    const Row& r = rows[Value];
    FTitle->SetAlign(r.Align);
    FTitle->SetSides({r.Side});
    FTitle->SetHorzTextAlign(r.Horz);
    FTitle->TextPadding()->SetRect(r.Padding);
    // Needed because a title at the top or bottom takes up height, while one at the side does not.
    UpdateHeight();
}

// Appends to this group only. Suggestions meant for the list must go through AddGroupItem, which
// also enters them in FAll; one added here directly would be shown but skipped by Next, Prev and
// HoveredIndex.
TvxMacSearchSuggestion* TvxMacSearchGroup::AddSuggestion(const std::string& AText) {
    auto* s = BuiltPart<TvxMacSearchSuggestion>(this, true);
    s->SetText(AText);
    s->SetShowHint(true);
    // The hint repeats the full text, which helps where the row is too narrow to show it.
    s->SetHint(AText);
    AddObject(s);
    if (!IsUpdating()) UpdateHeight();
    return s;
}

// Index counts suggestions only, since the title is a child too. With the children title, A and B,
// index 1 gives B. A negative index or one past the end gives null.
TvxMacSearchSuggestion* TvxMacSearchGroup::Suggestions(int Index) {
    int n = 0;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* s = dynamic_cast<TvxMacSearchSuggestion*>(Children(i))) {
            if (n == Index) return s;
            ++n;
        }
    return nullptr;
}

int TvxMacSearchGroup::SuggestionCount() {
    int n = 0;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (dynamic_cast<TvxMacSearchSuggestion*>(Children(i))) ++n;
    return n;
}

// Three suggestions at 19 give 57; a title 20 high at the top or bottom makes it 77, and at the
// side it stays 57. An empty group shrinks to its title or to 0.
void TvxMacSearchGroup::UpdateHeight() {
    auto* list = dynamic_cast<TvxMacSearchSuggestions*>(Parent());
    const float h = list ? list->ItemHeight() : SuggestionHeight;
    float height = static_cast<float>(SuggestionCount()) * h;
    const TvxMacGroupTitleAlignment a = TitleAlignment();
    if (FTitle && (a == gtaTop || a == gtaBottom)) height += FTitle->Height();
    SetHeight(height);
}

void TvxMacSearchGroup::EndUpdate() {
    TvxMacListBoxItem::EndUpdate();
    // With nested updates only the outermost EndUpdate gets here, so many additions cost one
    // measurement.
    if (!IsUpdating()) UpdateHeight();
}

void TvxMacSearchGroup::SelectNone() {
    // Relies on Suggestions returning null past the last one to end the loop.
    for (int i = 0; TvxMacSearchSuggestion* s = Suggestions(i); ++i) s->SetIsHovered(false);
}

// --- suggestion ---------------------------------------------------------------------------------------------------

TvxMacSearchSuggestion::TvxMacSearchSuggestion(TComponent* AOwner) : TvxMacListBoxItem(AOwner) {}

void TvxMacSearchSuggestion::AfterConstruction() {
    TvxMacListBoxItem::AfterConstruction();
    // The owner must be the group for the style to carry over. It is read before the text colour
    // is chosen below.
    if (auto* group = dynamic_cast<TvxMacSearchGroup*>(Owner())) FStyle = group->Style();
    SetAlign(vaTop);
    SetHeight(SuggestionHeight);
    SetIsChecked(false);
    SetIsSelected(false);
    SetTransparent(true);
    SetHideSelection(true);
    FIsHovered = false;
    FOnHovered = nullptr;
    FontFill()->SetStyle(vxBrushSolid);
    FontFill()->SetColor(IsDarkToolbarStyle(FStyle) ? "#FFE0E0E0" : "#FF101010");
}

// Setting true raises the hovered event even if the suggestion was hovered already; setting false
// never does, so clearing a hover is silent. An open update on the suggestion holds the event
// back, but the flag still changes.
void TvxMacSearchSuggestion::SetIsHovered(bool Value) {
    FIsHovered = Value;
    Repaint();
    if (Value && !IsUpdating()) DoHovered();
}

void TvxMacSearchSuggestion::DoHovered() {
    if (FOnHovered) FOnHovered(this);
}

// Looked up through the owner at each call, so a renamed group shows at once. Without an owning
// group the name is empty.
std::string TvxMacSearchSuggestion::Group() const {
    auto* group = dynamic_cast<TvxMacSearchGroup*>(Owner());
    return group ? group->Title() : std::string();
}

void TvxMacSearchSuggestion::MouseEnter() {
    SetIsHovered(true);
    TvxMacListBoxItem::MouseEnter();
}

void TvxMacSearchSuggestion::MouseLeave() {
    SetIsHovered(false);
    TvxMacListBoxItem::MouseLeave();
}

void TvxMacSearchSuggestion::BeforePaint() {
    // The highlight is drawn after the base class has prepared the canvas, and its fill settings
    // replace whatever was set there.
    TvxMacListBoxItem::BeforePaint();
    if (!FIsHovered) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor(IsDarkToolbarStyle(FStyle) ? "#4FFF9000" : "#7F77B6EC");
    canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

// --- list ---------------------------------------------------------------------------------------------------------

TvxMacSearchSuggestions::TvxMacSearchSuggestions(TComponent* AOwner) : TvxMacListBox(AOwner) {}

void TvxMacSearchSuggestions::AfterConstruction() {
    TvxMacListBox::AfterConstruction();
    SetWidth(300);
    SetHeight(100);
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#99000000");
    SetCanClipped(false);
    SetShowScrollBars(false);
    SetHideSelectionUnfocused(true);
    SetRadius(5);
    // Starts hidden, which the first Show depends on because it returns at once for a visible
    // list.
    SetVisible(false);
    Stroke()->SetStyle(vxBrushNone);
    SetShowShadow(true);
    SetDisableMouseWheel(true);
    FShowGroupTitles = true;
    FGroupAlignment = gtaLeft;
    SetSuggestionsStyle(tbsBlack);
    FTitleWidth = 0;
}

void TvxMacSearchSuggestions::BeforeDestruction() {
    FreeAndNil(FShadow);
    // The pointers in FAll are not owned, so they are dropped before the base class tears the
    // items down.
    FAll.clear();
    TvxMacListBox::BeforeDestruction();
}

// Keeps FAll free of dangling pointers when a suggestion is destroyed by any route. The match is
// by address, and components that are not in FAll change nothing.
void TvxMacSearchSuggestions::Notification(TComponent* AComponent, TOperation Operation) {
    TvxMacListBox::Notification(AComponent, Operation);
    if (Operation == opRemove)
        std::erase_if(FAll, [AComponent](TvxMacSearchSuggestion* s) { return static_cast<TComponent*>(s) == AComponent; });
}

// Returns null for an empty text, so callers must check the result. The group is created on first
// use: adding "Files"/"a", "Mail"/"b" and "Files"/"c" makes two groups, the first holding a and c,
// while FAll keeps the order a, b, c.
TvxMacSearchSuggestion* TvxMacSearchSuggestions::AddGroupItem(const std::string& AGroup, const std::string& AText) {
    if (AText.empty()) return nullptr;
    TvxMacSearchGroup* group = FindGroup(AGroup);
    if (!group) {
        group = BuiltPart<TvxMacSearchGroup>(this, false);
        group->Padding()->SetTop(-1);
        group->SetTitle(AGroup);
        group->SetTitleAlignment(FGroupAlignment);
        group->SetShowTitle(FShowGroupTitles);
        // Replaces the width of 80 the group gave itself on construction.
        group->SetTitleWidth(FTitleWidth);
        AddObject(group);
        // Filled between BeginUpdate and EndUpdate, the new group is laid out once, at the end.
        if (!group->IsUpdating())
            for (int i = 0; i < FUpdating; ++i) group->BeginUpdate();
    }
    TvxMacSearchSuggestion* s = group->AddSuggestion(AText);
    // The suggestion is owned by its group, not by the list, so the list has to ask to be told
    // when it is freed. Without this, Notification could miss it and FAll would keep a dead
    // pointer.
    s->FreeNotification(this);
    FAll.push_back(s);
    // By now AddSuggestion has resized the group, so the sum includes the new row.
    if (!IsUpdating()) UpdateHeight();
    return s;
}

// An empty name never matches, so each suggestion added without a group name gets a group of its
// own. Names are compared exactly, including case.
TvxMacSearchGroup* TvxMacSearchSuggestions::FindGroup(const std::string& AGroup) {
    if (AGroup.empty()) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (auto* g = dynamic_cast<TvxMacSearchGroup*>(ItemByIndex(i)); g && g->Title() == AGroup) return g;
    return nullptr;
}

TvxMacSearchGroup* TvxMacSearchSuggestions::Groups(int Index) {
    return As<TvxMacSearchGroup>(ItemByIndex(Index));
}

std::string TvxMacSearchSuggestions::Suggestions(int Index) const {
    TvxMacSearchSuggestion* s = Suggestion(Index);
    return s ? s->Text() : std::string();
}

// The range check makes -1, the answer of HoveredIndex when nothing is hovered, come out as null;
// Hovered depends on that.
TvxMacSearchSuggestion* TvxMacSearchSuggestions::Suggestion(int Index) const {
    return Index >= 0 && Index < SuggestionCount() ? FAll[static_cast<size_t>(Index)] : nullptr;
}

void TvxMacSearchSuggestions::Clear() {
    TvxMacListBox::Clear();
    // Drops whatever the removal notices sent while the items were freed have not already taken
    // out.
    FAll.clear();
}

void TvxMacSearchSuggestions::Show() {
    if (Visible()) return;
    // Made visible before the fade so that the fade can be seen. Hide leaves the opacity at 0, and
    // this brings it back to 1.
    SetVisible(true);
    AnimateFloat("Opacity", 1, 0.1f, vxAnimationIn, vxInterpolationLinear);
}

void TvxMacSearchSuggestions::Hide() {
    if (!Visible()) return;
    // The fade comes first because an item that is already invisible would show none of it.
    AnimateFloatWait("Opacity", 0, 0.15f, vxAnimationIn, vxInterpolationLinear);
    SetVisible(false);
}

int TvxMacSearchSuggestions::HoveredIndex() const {
    for (size_t i = 0; i < FAll.size(); ++i)
        if (FAll[i]->IsHovered()) return static_cast<int>(i);
    return -1;
}

TvxMacSearchSuggestion* TvxMacSearchSuggestions::Hovered() const {
    return Suggestion(HoveredIndex());
}

// Moves down without wrapping. With three suggestions, no hover (-1) goes to 0, 0 goes to 1, and 2
// stays at 2 because min(3, 2) is 2, though its hovered event is raised again.
void TvxMacSearchSuggestions::Next() {
    if (FAll.empty()) return;
    // Read before SelectNone, which would wipe the position.
    const int i = HoveredIndex();
    SelectNone();
    FAll[static_cast<size_t>(std::min(i + 1, SuggestionCount() - 1))]->SetIsHovered(true);
}

// Moves up. With three suggestions and no hover, i becomes 3 and the last one, index 2, is taken.
// From index 0 the hover is removed altogether, and an empty list ends up in the same branch, so
// FAll is never indexed out of range.
void TvxMacSearchSuggestions::Prev() {
    int i = HoveredIndex();
    if (i < 0) i = SuggestionCount();
    SelectNone();
    if (i <= 0)
        MouseLeave();
    else
        FAll[static_cast<size_t>(i - 1)]->SetIsHovered(true);
}

void TvxMacSearchSuggestions::SelectNone() {
    for (TvxMacSearchSuggestion* s : FAll) s->SetIsHovered(false);
}

void TvxMacSearchSuggestions::MouseLeave() {
    SelectNone();
    TvxMacListBox::MouseLeave();
}

// The base class goes first because it closes the update level that IsUpdating then reports on.
void TvxMacSearchSuggestions::EndUpdate() {
    TvxMacListBox::EndUpdate();
    if (!IsUpdating()) UpdateHeight();
}

// The list is exactly as tall as its groups together, so groups must have their final heights
// before this runs. An empty list gets height 0.
void TvxMacSearchSuggestions::UpdateHeight() {
    if (IsUpdating()) return;
    float h = 0;
    for (int i = 0; i < Count(); ++i)
        if (TvxVisualObject* g = ItemByIndex(i)) h += g->Height();
    SetHeight(h);
}

void TvxMacSearchSuggestions::SetShowGroupTitles(bool Value) {
    if (FShowGroupTitles == Value) return;
    FShowGroupTitles = Value;
    // Groups hold their own copy of the setting, so existing ones are changed here and later ones
    // receive it in AddGroupItem.
    for (int i = 0; i < Count(); ++i)
        if (auto* g = dynamic_cast<TvxMacSearchGroup*>(ItemByIndex(i))) g->SetShowTitle(Value);
}

void TvxMacSearchSuggestions::SetGroupAlignment(TvxMacGroupTitleAlignment Value) {
    if (FGroupAlignment == Value) return;
    FGroupAlignment = Value;
    for (int i = 0; i < Count(); ++i)
        if (auto* g = dynamic_cast<TvxMacSearchGroup*>(ItemByIndex(i))) g->SetTitleAlignment(Value);
    // Runs after every group has resized itself. Two groups of two 19-high rows take 76; moving
    // 20-high titles from the side to the top makes that 116.
    UpdateHeight();
}

void TvxMacSearchSuggestions::SetTitleWidth(float Value) {
    if (FTitleWidth == Value) return;
    FTitleWidth = Value;
    for (int i = 0; i < Count(); ++i)
        if (auto* g = dynamic_cast<TvxMacSearchGroup*>(ItemByIndex(i))) g->SetTitleWidth(Value);
}

// Recolours the background only. Groups and suggestions take their colours from the style when
// they are built, so set it before filling the list.
void TvxMacSearchSuggestions::SetSuggestionsStyle(TvxToolbarStyle Value) {
    if (FSuggestionsStyle == Value) return;
    FSuggestionsStyle = Value;
    Fill()->SetColor(IsDarkToolbarStyle(Value) ? "#D0000000" : "#FFF0F0F0");
}

void TvxMacSearchSuggestions::SetShowShadow(bool Value) {
    FShowShadow = Value;
    // The old effect is freed on every call, even when the value is unchanged, so there is at most
    // one shadow. FShadow is null whenever the shadow is off.
    FreeAndNil(FShadow);
    if (!Value) return;
    FShadow = Create<TvxShadowEffect>(this);
    FShadow->SetStored(false);
    FShadow->SetEnabled(true);
    FShadow->SetSubComponent(true);
    FShadow->SetDistance(3);
    FShadow->SetDirection(45);
    FShadow->SetSoftness(0.3f);
    FShadow->SetOpacity(1);
    FShadow->SetShadowColor("#FF000000");
    AddObject(FShadow);
}

} // namespace zf
