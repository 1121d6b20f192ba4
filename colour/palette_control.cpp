/*
 * Builds the colour cards and the palette that fans them out. A card keeps its name and colour in
 * its child parts rather than in fields, so its setters write to the labels and the swatch and
 * then refresh the hint. The palette recognises cards by type among its children. RefreshContent
 * gives each card its size, rest angle, place and click handler, so it has to run after cards are
 * added. From then on a click selects the card, closes the others up around it and raises the
 * events, while RestoreAngles turns the cards back to the angles the last layout stored.
 */
#include "colour/palette_control.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "platform/lcl/menus.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/positions.h"
#include "vector/scene/animations.h"

namespace zf {

ZF_PUBLISHED(TvxMacPaletteItem) {
    using T = TvxMacPaletteItem;
    c.Property("ColorName", &T::ColorName, &T::SetColorName).Stored(false).Kind(tkWString);
    c.Property("ColorValue", &T::ColorValue, &T::SetColorValue).Stored(false);
    c.Property("ShowColorValue", &T::ShowColorValue, &T::SetShowColorValue).NoDefault();
    c.Property("ShowColorName", &T::ShowColorName, &T::SetShowColorName).NoDefault();
    c.Property("ShowNail", &T::ShowNail, &T::SetShowNail).NoDefault();
    c.Property("ShowColorItem", &T::ShowColorItem, &T::SetShowColorItem).NoDefault();
    c.Property("AutoCorners", &T::AutoCorners, &T::SetAutoCorners).NoDefault();
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

ZF_PUBLISHED(TvxMacPalette) {
    using T = TvxMacPalette;
    c.Property("AllowSelection", &T::AllowSelection, &T::SetAllowSelection).NoDefault();
    c.Property("AnimateSelected", &T::AnimateSelected, &T::SetAnimateSelected).NoDefault();
    c.Property("ItemPopupMenu", &T::ItemPopupMenu, &T::SetItemPopupMenu);
    c.Property("WaiverAngleExpanded", &T::WaiverAngleExpanded, &T::SetWaiverAngleExpanded).NoDefault();
    c.Property("OnSelectionChanged", &T::OnSelectionChanged, &T::SetOnSelectionChanged);
    c.Property("OnItemClick", &T::OnItemClick, &T::SetOnItemClick);
}

// --- TvxMacPaletteItem ------------------------------------------------------------------------------------

TvxMacPaletteItem::TvxMacPaletteItem(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxMacPaletteItem::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    // Each card builds its own parts here, so they are kept out of the stored form. With hit
    // testing off on the parts, the mouse reaches the card itself, which carries the click handler
    // and the hover colour.
    auto part = [this]<class T>(T* object) {
        object->SetStored(false);
        object->SetLocked(true);
        object->SetHitTest(false);
        AddObject(object);
        return object;
    };
    FSwatch = part(Create<TvxRectangle>(this));
    FSwatch->Stroke()->SetColor("#80000000");
    auto label = [&](const std::string& text) {
        TvxLabel* l = part(Create<TvxLabel>(this));
        l->FontFill()->SetColor("#CC202020");
        l->SetTextAlign(vxTextAlignCenter);
        l->SetVertTextAlign(vxTextAlignCenter);
        l->SetText(text);
        return l;
    };
    FValueLabel = label("#000000");
    FNameLabel = label("mycolor");
    FNail = part(Create<TvxCircle>(this));
    FNail->Stroke()->SetStyle(vxBrushNone);
    FNail->Fill()->SetColor("#80000000");
    SetWidth(90);
    SetHeight(170);
    Fill()->SetColor("#CCCCCCCC");
    Stroke()->SetColor("#80000000");
    SetHitTest(true);
    LayoutParts();
}

void TvxMacPaletteItem::BeforeDestruction() {
    // The parts are children: the tree frees them.
    FSwatch = nullptr;
    FValueLabel = FNameLabel = nullptr;
    FNail = nullptr;
    TvxRectangle::BeforeDestruction();
}

// The parts are sized as shares of the card, so each resize has to place them again.
void TvxMacPaletteItem::DoResized() {
    TvxRectangle::DoResized();
    LayoutParts();
}

// Places the parts by shares of the card's size. On a card of 90 by 170 the swatch is 67.5 by 68
// at (11.25, 29.75), the value label sits above it, the name label below it, and the nail is a 9
// by 9 circle at (40.5, 148.5).
void TvxMacPaletteItem::LayoutParts() {
    // A resize can arrive before AfterConstruction has made the parts or after BeforeDestruction
    // has dropped them.
    if (!FSwatch) return;
    const float w = Width(), h = Height();
    if (FAutoCorners) {
        SetxRadius(0.12f * w);
        SetyRadius(0.12f * w);
    }
    FSwatch->SetBounds((w - 0.75f * w) / 2, 0.175f * h, 0.75f * w, 0.4f * h);
    FSwatch->SetxRadius(0.025f * w);
    FSwatch->SetyRadius(0.025f * w);
    FValueLabel->SetBounds((w - 0.75f * w) / 2, 0.06f * h, 0.75f * w, 0.1f * h);
    FNameLabel->SetBounds((w - 0.75f * w) / 2, 0.6f * h, 0.75f * w, 0.2f * h);
    const float nail = 0.1f * w;
    FNail->SetBounds((w - nail) / 2, 0.9f * h - nail / 2, nail, nail);
    // The pivot is the middle of the nail, nine tenths of the way down, so a turning card seems to
    // swing on it. Changing one 0.9 means changing the other.
    RotateCenter()->SetPoint({0.5f, 0.9f});
}

// Hovering only raises the fill's alpha from CC (80 percent) to FF; MouseLeave puts it back.
void TvxMacPaletteItem::MouseEnter() {
    TvxRectangle::MouseEnter();
    Fill()->SetColor("#FFCCCCCC");
}

void TvxMacPaletteItem::MouseLeave() {
    TvxRectangle::MouseLeave();
    Fill()->SetColor("#CCCCCCCC");
}

// Read straight from the label, so it needs the parts and works only between AfterConstruction and
// BeforeDestruction.
std::string TvxMacPaletteItem::ColorName() const { return FNameLabel->Text(); }

void TvxMacPaletteItem::SetColorName(const std::string& Value) {
    FNameLabel->SetText(Value);
    UpdateHint();
}

// The fill's text is "#AARRGGBB": skipping three characters drops the hash and the alpha. The
// length test returns an empty string when nothing follows them.
std::string TvxMacPaletteItem::ColorValue() const {
    const std::string text = FSwatch->Fill()->Color();
    if (text.size() <= 3) return {};
    return text.substr(3, 6);
}

// Brings the text to eight digits: one leading hash goes, longer text keeps its last eight
// characters and shorter text is filled with F from the left. "#336699" becomes "FF336699" with
// the label "#336699"; "F00" becomes "FFFFFF00" with the label "#FFFF00".
void TvxMacPaletteItem::SetColorValue(const std::string& Value) {
    std::string text = Value;
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() > 8) text = text.substr(text.size() - 8);
    while (text.size() < 8) text.insert(0, 1, 'F');
    FValueLabel->SetText("#" + text.substr(2, 6));
    if (FSwatch->Fill()->Color() != "#" + text) {
        FSwatch->Fill()->SetColor("#" + text);
        // The label and the swatch already hold the new colour when the handler runs; the hint
        // follows afterwards.
        DoChange();
    }
    UpdateHint();
}

TvxColor TvxMacPaletteItem::Color() const { return vxStrToColor("#FF" + ColorValue()); }

// Passes on only the six colour digits, so the padding in SetColorValue makes the result opaque:
// 0x80336699 is set as "336699" and filled up to "FF336699".
void TvxMacPaletteItem::SetColor(TvxColor Value) { SetColorValue(vxColorToStr(Value).substr(3, 6)); }

bool TvxMacPaletteItem::ShowColorItem() const { return FSwatch->Visible(); }
void TvxMacPaletteItem::SetShowColorItem(bool Value) { FSwatch->SetVisible(Value); }
bool TvxMacPaletteItem::ShowColorName() const { return FNameLabel->Visible(); }
void TvxMacPaletteItem::SetShowColorName(bool Value) { FNameLabel->SetVisible(Value); }
bool TvxMacPaletteItem::ShowColorValue() const { return FValueLabel->Visible(); }
void TvxMacPaletteItem::SetShowColorValue(bool Value) { FValueLabel->SetVisible(Value); }
bool TvxMacPaletteItem::ShowNail() const { return FNail->Visible(); }
void TvxMacPaletteItem::SetShowNail(bool Value) { FNail->SetVisible(Value); }

// Gives a text such as "my color (#E0E0E0)". Every change of name or colour comes through here and
// switches the showing of hints on again.
void TvxMacPaletteItem::UpdateHint() {
    const std::string hint = ColorName() + " (#" + ColorValue() + ")";
    SetHint(hint);
    if (!hint.empty()) SetShowHint(true);
}

void TvxMacPaletteItem::DoChange() {
    if (FOnChange) FOnChange(this);
}

// --- TvxMacPalette ----------------------------------------------------------------------------------------

TvxMacPalette::TvxMacPalette(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxMacPalette::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetWidth(340);
    SetHeight(190);
    SetClipChildren(true);
    // Without this, clicks beside the cards would not reach MouseUp, which opens the fan again.
    SetHitTest(true);
}

void TvxMacPalette::BeforeDestruction() {
    FSelected = FExpanded = nullptr;
    // Goes through the setter so that the free notification registered with the menu is withdrawn
    // before the palette goes.
    SetItemPopupMenu(nullptr);
    TvxLayout::BeforeDestruction();
}

std::string TvxMacPalette::ItemClass() { return "TvxMacPaletteItem"; }

// The base class makes the object; if it is a card, it becomes a child with a starting name and a
// light grey, and the fan is laid out at once. Objects of other classes are returned untouched.
TvxObject* TvxMacPalette::ItemClassCreate(const std::string& AClassName, TComponent* AOwner, bool& AFlag) {
    TvxObject* object = TvxLayout::ItemClassCreate(AClassName, AOwner, AFlag);
    if (auto* item = dynamic_cast<TvxMacPaletteItem*>(object)) {
        AddObject(item);
        item->SetColorName(TranslateText("my color"));
        item->SetColorValue("E0E0E0");
        RefreshContent();
    }
    return object;
}

// Does not lay out, so many cards can be added for one RefreshContent. Until that call a new card
// has no click handler and no angle of its own.
TvxMacPaletteItem* TvxMacPalette::AddItem(const std::string& AColorName, const std::string& AColorValue,
                                          TObject* AData) {
    auto* item = Create<TvxMacPaletteItem>(this);
    item->SetLocked(true);
    item->SetStored(false);
    AddObject(item);
    item->SetColorName(AColorName);
    item->SetColorValue(AColorValue);
    item->SetTagObject(AData);
    return item;
}

int TvxMacPalette::CountItems() const {
    int n = 0;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (dynamic_cast<TvxMacPaletteItem*>(Children(i))) ++n;
    return n;
}

// Counts cards only, so the index can differ from the child index. With a label, card A and card B
// as children, Items(1) passes A, lowering Index to 0, and returns B. Each call scans from the
// start.
TvxMacPaletteItem* TvxMacPalette::Items(int Index) const {
    if (Index < 0) return nullptr;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* item = dynamic_cast<TvxMacPaletteItem*>(Children(i)))
            if (Index-- == 0) return item;
    return nullptr;
}

// Picks the card height h and the bottom edge y of an upright card by how wide the fan opens. At
// 340 by 190 with 120 degrees, h is min(142.5, 170) = 142.5 and y is 190 - 37.8 = 152.2, which
// leaves half a card's width below.
void TvxMacPalette::RefreshContent() {
    BeginUpdate();
    const float W = Width(), H = Height(), A = FWaiverAngleExpanded, m = std::min(W, H);
    const int n = CountItems();
    float h = 0, y = 0;
    if (std::abs(A) <= 60) {
        h = 0.65f * m;
        y = 0.85f * H;
    } else if (std::abs(A) <= 180) {
        h = std::min(0.75f * H, 0.5f * W);
        y = H - h * 0.53f / 2;
    } else {
        h = 0.5f * m;
        // Past 180 degrees cards also point downwards, so the pivot, a tenth of h above y, is put
        // at half the palette's height.
        y = 0.1f * h + 0.5f * H;
    }
    for (int i = 0; i < n; ++i) {
        TvxMacPaletteItem* item = Items(i);
        item->SetHeight(h);
        item->SetWidth(0.53f * h);
        // Spreads the cards evenly from -A/2 to A/2: five cards over 120 degrees stand at -60,
        // -30, 0, 30 and 60. A single card stays upright, which also avoids dividing by zero.
        const float angle = n >= 2 ? A / (n - 1) * i - A / 2 : 0;
        item->SetRotateAngle(angle);
        item->SetRestAngle(angle);
        item->Position()->SetPoint({W / 2 - item->Width() / 2, y - h});
        // Each layout replaces the click and hover handlers of every card, so a handler set on a
        // card from outside is lost; clicks are reported through OnItemClick.
        item->SetOnClick([this, item](TObject*) { ItemClicked(item); });
        item->SetOnMouseEnter([](TObject*) {});
        item->SetOnMouseLeave([](TObject*) {});
        // The outline is a share of the width, which has just been set anew.
        if (item == FSelected) item->SetStrokeThickness(0.05f * item->Width());
        item->SetPopupMenu(FItemPopupMenu);
    }
    EndUpdate();
    Repaint();
}

void TvxMacPalette::DoResized() {
    TvxLayout::DoResized();
    RefreshContent();
}

void TvxMacPalette::SetWaiverAngleExpanded(float Value) {
    if (Value == FWaiverAngleExpanded) return;
    FWaiverAngleExpanded = Value;
    RefreshContent();
}

// Registers for the menu's destruction, so that Notification can drop the pointer here and on the
// cards. Null takes the menu away.
void TvxMacPalette::SetItemPopupMenu(TPopupMenu* Value) {
    if (Value == FItemPopupMenu) return;
    if (FItemPopupMenu) FItemPopupMenu->RemoveFreeNotification(this);
    FItemPopupMenu = Value;
    if (FItemPopupMenu) FItemPopupMenu->FreeNotification(this);
    for (int i = 0; i < CountItems(); ++i) Items(i)->SetPopupMenu(Value);
}

void TvxMacPalette::Notification(TComponent* AComponent, TOperation Operation) {
    TvxLayout::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FItemPopupMenu) {
        // Cleared directly, since SetItemPopupMenu would call back into the menu while it is being
        // removed.
        FItemPopupMenu = nullptr;
        for (int i = 0; i < CountItems(); ++i) Items(i)->SetPopupMenu(nullptr);
    }
}

// A null Value deselects every card but turns none, so MouseUp calls RestoreAngles as well. Going
// from card 1 to card 3 raises two events, the first with nothing selected; going from 3 to 1
// raises one, because card 1 is selected before card 3 is reached.
void TvxMacPalette::SetSelected(TvxMacPaletteItem* Value) {
    if (!FAllowSelection) return;
    for (int i = 0; i < CountItems(); ++i) {
        TvxMacPaletteItem* item = Items(i);
        if (item == Value)
            SelectItem(item);
        else
            DeselectItem(item);
    }
}

// The selection changes first, so an OnItemClick handler already sees the new Selected. Clicking
// the selected card again still raises OnItemClick.
void TvxMacPalette::ItemClicked(TvxMacPaletteItem* Item) {
    SetFocus();
    SelectItem(Item);
    DoItemClick(Item);
}

// FSelected must be set before CloseUpAround, which reads it, and the event comes last so that its
// handler finds the new state.
void TvxMacPalette::SelectItem(TvxMacPaletteItem* Item) {
    if (!Item || Item == FSelected) return;
    if (FSelected) FSelected->SetStrokeThickness(1);
    Item->SetStrokeThickness(0.05f * Item->Width());
    FSelected = Item;
    CloseUpAround();
    DoSelectionChanged();
}

// Resets the outline of any card given, but clears the selection and raises the event only for the
// selected one.
void TvxMacPalette::DeselectItem(TvxMacPaletteItem* Item) {
    if (!Item) return;
    Item->SetStrokeThickness(1);
    if (Item != FSelected) return;
    FSelected = nullptr;
    DoSelectionChanged();
}

void TvxMacPalette::TurnTo(TvxMacPaletteItem* Item, float Angle, bool Animate) {
    if (Animate)
        Item->AnimateFloat("RotateAngle", Angle, 0.2f, vxAnimationIn, vxInterpolationLinear);
    else
        Item->SetRotateAngle(Angle);
}

// With five cards over 120 degrees and the middle one selected, the cards go to -60, -52.5, 0,
// 52.5 and 60. Without a selection, or when the selected card is already spread, the fan goes back
// to its rest angles instead.
void TvxMacPalette::CloseUpAround() {
    if (!FSelected || FSelected == FExpanded) {
        RestoreAngles();
        return;
    }
    const float A = FWaiverAngleExpanded;
    const int n = CountItems();
    int k = 0;
    while (k < n && Items(k) != FSelected) ++k;
    // The cards on each side crowd into the outer eighth of the fan.
    const float before = k == 0 ? 1e-9f : float(k);
    // With no card before the selected one, the tiny divisor only prevents a division by zero: the
    // loop that uses the step does not run.
    const float step1 = A * 0.125f / before;
    for (int j = 0; j < k; ++j) TurnTo(Items(j), -A / 2 + j * step1, FAnimateSelected && k < 20);
    const int after = n - k - 1;
    const float step2 = A * 0.125f / (after == 0 ? 1e-9f : float(after));
    // Works inwards from the last card, which keeps the outer edge at A/2. Each side decides on
    // animation by its own count, and 20 or more cards jump.
    for (int j = 0; j < after; ++j) TurnTo(Items(n - 1 - j), A / 2 - j * step2, FAnimateSelected && after < 20);
    TurnTo(FSelected, 0, FAnimateSelected);
    FExpanded = FSelected;
}

// Uses the angles from the last RefreshContent. The limit of 20 counts all children here, not just
// cards. Clearing FExpanded lets the same card be spread again.
void TvxMacPalette::RestoreAngles() {
    const bool animate = FAnimateSelected && ChildrenCount() < 20;
    for (int i = 0; i < CountItems(); ++i) TurnTo(Items(i), Items(i)->RestAngle(), animate);
    FExpanded = nullptr;
}

void TvxMacPalette::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxLayout::MouseUp(Button, Shift, X, Y);
    SetSelected(nullptr);
    RestoreAngles();
}

// Both pointers are dropped before the cards they may point to are freed. Going backwards keeps
// the remaining indices valid as the list shrinks.
void TvxMacPalette::Clear() {
    FSelected = nullptr;
    FExpanded = nullptr;
    for (int i = CountItems() - 1; i >= 0; --i) Items(i)->Free();
}

// Forgets a card that leaves the palette by another way than Clear, so neither pointer is left
// dangling. No selection event is raised.
void TvxMacPalette::RemoveObject(TvxObject* AObject) {
    if (AObject && AObject == FSelected) FSelected = nullptr;
    if (AObject && AObject == FExpanded) FExpanded = nullptr;
    TvxLayout::RemoveObject(AObject);
}

// The sender is the card, whereas OnSelectionChanged sends the palette and its handler has to read
// Selected.
void TvxMacPalette::DoItemClick(TvxMacPaletteItem* Item) {
    if (FOnItemClick) FOnItemClick(Item);
}

void TvxMacPalette::DoSelectionChanged() {
    if (FOnSelectionChanged) FOnSelectionChanged(this);
}

} // namespace zf
