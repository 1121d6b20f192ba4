/*
 * Runs the control strip over an image viewer: rating, bookmark and colour marks in the middle,
 * captioned buttons beside them and a pin that turns auto-hide off. One set of bits says which
 * items are on; changing it shows or hides the children, lays them out again and passes the
 * switches to the viewer, which is found through the parent. A button click either opens the one
 * shared popup, whose tags are read by the menu kind stored when it was filled, or sends a number
 * to the command handler.
 */
#include "viewer/viewer_controls.h"

#include <algorithm>
#include <cmath>

#include "catalog/views/bookmark.h"
#include "catalog/views/color_label_item.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/tool_bar.h"
#include "framework/notifier_receiver.h"
#include "framework/translation.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/scene/markup_text.h"
#include "viewer/image32.h"
#include "viewer/image32_viewer.h"
#include "viewer/image_areas.h"
#include "viewer/image_box.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImage32Controls)

namespace {

// One row per button, read by index: slot i takes row i and is then addressed as TButton(i), so
// the rows, CommandOf and the enum must keep the same order. A ShownBy of iciEverything marks a
// button that hangs on no item bit.
struct TButtonLook {
    const char* Caption;
    const char* Icon; // path text, drawn fitted into the icon square
    TvxImage32ControlItem ShownBy;
};

// Small outlines of our own: a gear-like square, a magnifier, a frame with a plus, and so on.
constexpr TButtonLook ButtonLooks[TvxImage32Controls::ButtonCount] = {
    {"Options", "M 0,2 L 10,2 L 10,3 L 0,3 Z M 0,5 L 10,5 L 10,6 L 0,6 Z M 0,8 L 10,8 L 10,9 L 0,9 Z", iciEverything},
    {"Zoom", "M 4,0 A 4,4 0 1 1 4,8 A 4,4 0 1 1 4,0 Z M 7,7 L 10,10 L 9,11 L 6,8 Z", iciZoom},
    {"Areas", "M 0,0 L 10,0 L 10,8 L 0,8 Z M 1,1 L 1,7 L 9,7 L 9,1 Z", iciAreas},
    {"Loupe", "M 4,0 A 4,4 0 1 1 4,8 A 4,4 0 1 1 4,0 Z M 6,7 L 10,11 L 11,10 L 7,6 Z", iciLoupe},
    {"Recipe", "M 2,0 L 3,0 L 3,10 L 2,10 Z M 6,0 L 9,0 L 9,4 L 8,4 L 8,10 L 7,10 L 7,4 L 6,4 Z", iciRecipe},
    {"Slide Show", "M 0,0 L 10,5 L 0,10 Z", iciSlideShow},
    {"Full Screen", "M 0,0 L 4,0 L 0,4 Z M 10,0 L 10,4 L 6,0 Z M 0,10 L 0,6 L 4,10 Z M 10,10 L 6,10 L 10,6 Z",
     iciFullScreen},
    {"Exit Full", "M 4,4 L 0,4 L 4,0 Z M 6,4 L 6,0 L 10,4 Z M 4,6 L 4,10 L 0,6 Z M 6,6 L 10,6 L 6,10 Z",
     iciFullScreen},
    {"Quick Select", "M 0,0 L 4,0 L 4,4 L 0,4 Z M 6,0 L 10,0 L 10,4 L 6,4 Z M 0,6 L 4,6 L 4,10 L 0,10 Z", iciEverything},
    {"Dim Light", "M 5,0 A 5,5 0 1 1 5,10 A 5,5 0 1 1 5,0 Z", iciDimLight},
};
constexpr char PinIcon[] = "M 3,0 L 7,0 L 7,5 L 9,7 L 5.5,7 L 5,11 L 4.5,7 L 1,7 L 3,5 Z";

// Commands of the buttons that send one.
constexpr int CommandOf[TvxImage32Controls::ButtonCount] = {-1, -1, -1, 4, 12, 5, 6, 7, 8, 9};

// Percentages of the zoom menu, which also serve as its tags. 0 and -1 must stay out of the list,
// as they stand for the separator and for "View Image Best".
constexpr uint32_t ZoomTags[] = {10, 25, 50, 75, 100, 200, 300, 400};

} // namespace

// Builds the children in an order that later steps rely on. Realign does no layout until FPin
// exists, and the pin is made after all the buttons, so no pass meets an empty button slot.
// SetItems comes last because UpdateVisibility uses the marks and buttons without null tests.
void TvxImage32Controls::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FF000000");
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF333333");
    SetxRadius(0);
    SetyRadius(0);
    TvxRectangle::SetOpacity(0.7f);
    SetWidth(150);
    SetHeight(60);

    FRating = Create<TvxRating>(this);
    FRating->SetLocked(true);
    FRating->SetStored(false);
    FRating->SetShowGlow(false);
    FRating->SetShowReflection(false);
    FRating->SetStyle(ssYellow);
    FRating->SetBounds(0, 0, 200, 26);
    FRating->SetOnRatingChanged([this](TObject*) {
        if (!IsDesigning()) DoRatingChange();
    });
    AddObject(FRating);

    FBookmark = Create<TvxBookmark>(this);
    FBookmark->SetLocked(true);
    FBookmark->SetStored(false);
    FBookmark->SetBounds(0, 0, 30, 30);
    FBookmark->SetOnClick([this](TObject*) { DoBookmarkChange(); });
    AddObject(FBookmark);

    FColorLabel = Create<TvxColorLabelItem>(this);
    FColorLabel->SetLocked(true);
    FColorLabel->SetStored(false);
    FColorLabel->SetShowCross(false);
    FColorLabel->SetBounds(0, 0, 26, 26);
    FColorLabel->SetOnClick([this](TObject*) { ColorLabelChipClick(); });
    FColorLabel->SetOnMouseEnter([this](TObject*) { FColorLabel->Stroke()->SetColor("#FF999999"); });
    FColorLabel->SetOnMouseLeave([this](TObject*) { FColorLabel->Stroke()->SetColor("#FF000000"); });
    AddObject(FColorLabel);

    FChooser = Create<TvxSlideColorLabel>(this);
    FChooser->SetStored(false);
    FChooser->SetTransparent(true);
    FChooser->SetVisible(false);
    FChooser->SetBounds(0, 0, 200, 39);
    // The chip takes the colour first: ColorLabel() reads the chip and not the chooser, so a
    // handler called by DoColorLabelChange already sees the new colour.
    FChooser->SetOnColorChanged([this](TObject*) {
        FColorLabel->SetColorLabel(FChooser->ColorLabel());
        FChooser->HideSlide(true);
        DoColorLabelChange();
    });
    AddObject(FChooser);

    FReceiver = Create<TxomNotifyReceiver>(this);
    FReceiver->SetOnNotification([this](TObject* Sender, const std::string& Command, TcvElement* Data) {
        ReceiverNotification(Sender, Command, Data);
    });

    auto makeButton = [this](const char* Caption, const char* Icon) {
        auto* button = Create<TvxMacToolButton>(this);
        button->SetLocked(true);
        button->SetStored(false);
        Owned<TvxPathData> path(Create<TvxPathData>());
        path->SetData(Icon);
        button->SetPath(path.get());
        button->PathFill()->SetStyle(vxBrushSolid);
        button->PathFill()->SetColor("#FFFFFFFF");
        button->SetText(Caption ? TranslateText(Caption) : "");
        AddObject(button);
        return button;
    };
    for (int i = 0; i < ButtonCount; ++i) {
        FButtons[i] = makeButton(ButtonLooks[i].Caption, ButtonLooks[i].Icon);
        // The index is captured by value, so each button reports its own slot after the loop has
        // ended.
        FButtons[i]->SetOnClick([this, i](TObject*) { ButtonClick(TButton(i)); });
    }
    // The click carries no keys: the press remembers them (the command modifier adds an area at once).
    FButtons[btAreas]->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState Shift, float, float) {
        FAreasShift = Shift;
    });
    FPin = makeButton(nullptr, PinIcon);
    FPin->SetStaysPressed(true);
    // A pressed pin means that the bar stays, so the pin's state is the opposite of FAutoHide.
    FPin->SetIsPressed(!FAutoHide);
    FPin->SetOnClick([this](TObject*) {
        SetAutoHide(!FPin->IsPressed());
        Command(FPin, 0);
    });

    // The marks and the areas button follow the catalog user's write right, as the area overlay does.
    FAllowWrite = CatalogUserMayWrite();
    UpdateEnabled();
    SetItems(ItemBit(iciEverything));
}

// The children's handlers capture this object, so they are detached before the inherited teardown.
// The popup's handlers go before ClosePopup, so that closing it here no longer runs PopupClosed.
void TvxImage32Controls::BeforeDestruction() {
    FOnCommand = nullptr;
    FOnRatingChange = FOnBookmarkChange = FOnColorLabelChange = FOnItemsChange = FOnZoomSelect = nullptr;
    if (FReceiver) FReceiver->SetOnNotification(nullptr);
    if (FPopup) {
        FPopup->SetOnItemClick(nullptr);
        FPopup->SetOnClosePopup(nullptr);
        if (FPopup->IsOpen()) FPopup->ClosePopup();
    }
    if (FRating) FRating->SetOnRatingChanged(nullptr);
    if (FBookmark) FBookmark->SetOnClick(nullptr);
    if (FColorLabel) {
        FColorLabel->SetOnClick(nullptr);
        FColorLabel->SetOnMouseEnter(nullptr);
        FColorLabel->SetOnMouseLeave(nullptr);
    }
    if (FChooser) FChooser->SetOnColorChanged(nullptr);
    for (TvxMacToolButton* button : FButtons)
        if (button) button->SetOnClick(nullptr);
    if (FButtons[btAreas]) FButtons[btAreas]->SetOnMouseDown(nullptr);
    if (FPin) FPin->SetOnClick(nullptr);
    TvxRectangle::BeforeDestruction();
}

// Looked up on each call and not stored, so a change of parent needs no bookkeeping. The result is
// null without a parent or with one of another kind, and callers must test it.
TvxImage32Viewer* TvxImage32Controls::Viewer() const { return dynamic_cast<TvxImage32Viewer*>(Parent()); }

// --- items --------------------------------------------------------------------------------------------------

void TvxImage32Controls::SetItems(uint32_t Value) {
    // The shorthand is replaced before the comparison, so asking for everything twice counts as no
    // change.
    if (Value & ItemBit(iciEverything)) Value = AllControlItems;
    if (Value == FItems) return;
    // Read before FItems is overwritten: the full-size load starts only when the bit goes from off
    // to on, and clearing the bit unloads nothing here.
    const bool hadFullSize = FItems & ItemBit(iciLoadFullSize);
    FItems = Value;
    UpdateVisibility();
    if (TvxImage32Viewer* viewer = Viewer()) {
        TvxImage32Box* box = viewer->Box();
        box->Image()->SetShowGrid(HasItem(iciGrid));
        viewer->SetShowAreas(HasItem(iciAreas));
        if (HasItem(iciLoadFullSize) && !hadFullSize) viewer->LoadFullSize();
        box->SetShowSharpened(HasItem(iciSharpened));
        box->SetMouseMode(HasItem(iciDynaClick) ? immDynaClick : immStandard);
    }
    // During an update the viewer has already been switched above; only the handler call and the
    // repaint are left out.
    if (!IsUpdating()) {
        DoItemsChange();
        Repaint();
    }
}

// Derives each child's visibility from the item bits and then lays out again, since hidden buttons
// take up no room.
void TvxImage32Controls::UpdateVisibility() {
    FRating->SetVisible(HasItem(iciRating));
    FBookmark->SetVisible(HasItem(iciBookmark));
    FColorLabel->SetVisible(HasItem(iciColorLabel));
    for (int i = 0; i < ButtonCount; ++i) {
        const TvxImage32ControlItem item = ButtonLooks[i].ShownBy;
        bool shown = item == iciEverything || HasItem(item);
        // Both full-screen buttons name the same item in their rows, so the exit button needs the
        // opposite rule; otherwise the two would show together.
        if (i == btExitFull) shown = !HasItem(iciFullScreen);
        if (i == btSlideShow) shown = shown && !FSlideShowOpen;
        FButtons[i]->SetVisible(shown);
    }
    Realign();
}

void TvxImage32Controls::SetAllowWrite(bool Value) {
    FAllowWrite = Value;
    UpdateEnabled();
}

// Only the three marks are disabled. The areas button stays enabled and is refused in ButtonClick,
// so a change to the write right has to consider both places.
void TvxImage32Controls::UpdateEnabled() {
    for (TvxVisualObject* mark : {static_cast<TvxVisualObject*>(FRating), static_cast<TvxVisualObject*>(FBookmark),
                                  static_cast<TvxVisualObject*>(FColorLabel)})
        if (mark) mark->SetEnabled(FAllowWrite);
}

void TvxImage32Controls::SetAutoHide(bool Value) {
    if (Value == FAutoHide) return;
    FAutoHide = Value;
    // With a viewer, a move with zero travel is replayed at the present pointer position, so the
    // viewer reacts to the new setting without waiting for the mouse. Without one, the strip
    // simply shows when auto-hide is off.
    if (TvxImage32Viewer* viewer = Viewer()) {
        const TvxPoint p = viewer->MouseCursorPos();
        viewer->MouseMove({}, p.X, p.Y, 0, 0);
    } else {
        SetVisible(!Value);
    }
    if (FPin) FPin->SetIsPressed(!FAutoHide);
}

void TvxImage32Controls::SetAssignments(int32_t Value) {
    if (Value == FAssignments) return;
    FAssignments = Value;
    Repaint();
}

void TvxImage32Controls::SetIsSynced(bool Value) {
    if (Value == FIsSynced) return;
    FIsSynced = Value;
    Repaint();
}

// The marks hold their own values and the strip keeps no copy. Where a mark does not exist, the
// getters give 0, false or clcNone and the setters do nothing.
int TvxImage32Controls::Rating() const { return FRating ? FRating->Rating() : 0; }

void TvxImage32Controls::SetRating(int Value) {
    if (FRating) FRating->SetRating(Value);
}

bool TvxImage32Controls::IsBookmarked() const { return FBookmark && FBookmark->IsBookmarked(); }

void TvxImage32Controls::SetIsBookmarked(bool Value) {
    if (FBookmark) FBookmark->SetIsBookmarked(Value);
}

TvxColorLabelColor TvxImage32Controls::ColorLabel() const { return FColorLabel ? FColorLabel->ColorLabel() : clcNone; }

void TvxImage32Controls::SetColorLabel(TvxColorLabelColor Value) {
    if (FColorLabel) FColorLabel->SetColorLabel(Value);
}

// --- showing and hiding ------------------------------------------------------------------------------------

void TvxImage32Controls::SetVisible(bool Value) {
    TvxRectangle::SetVisible(Value);
    // An open menu must not outlive the strip it belongs to.
    if (!Value && FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
}

// Keeps visibility in step with opacity: 0 hides the strip, anything above shows it. The inherited
// SetVisible is called, so this path does not close an open popup; HideBar does that itself
// beforehand.
void TvxImage32Controls::SetOpacity(float Value) {
    TvxRectangle::SetOpacity(Value);
    if (Visible() != (Value > 0)) TvxRectangle::SetVisible(Value > 0);
}

// Makes the strip visible before the opacity rises to 0.7, at once or over 0.4 seconds. FBusy
// stays true until the change is done.
void TvxImage32Controls::ShowBar(bool AtOnce) {
    FBusy = true;
    SetVisible(true);
    if (AtOnce) SetOpacity(0.7f);
    else AnimateFloatWait("Opacity", 0.7f, 0.4f);
    FBusy = false;
    if (TvxImage32Viewer* viewer = Viewer()) viewer->Repaint();
}

// Closes the popup and releases the buttons that can stay pressed before fading, so the strip
// comes back in a neutral state. SetVisible(false) follows the fade, because hiding first would
// leave nothing to see fading.
void TvxImage32Controls::HideBar(bool AtOnce) {
    FBusy = true;
    if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
    for (TButton b : {btOptions, btLoupe, btQuickSelect}) FButtons[b]->SetIsPressed(false);
    if (AtOnce) SetOpacity(0);
    else AnimateFloatWait("Opacity", 0, 0.4f);
    SetVisible(false);
    FBusy = false;
    if (TvxImage32Viewer* viewer = Viewer()) viewer->Repaint();
}

void TvxImage32Controls::SetParent(TvxObject* Value) {
    TvxRectangle::SetParent(Value);
    // The strip takes its parent's cursor, so the pointer keeps its shape when it moves onto the
    // strip. The cursor is copied once, and a later change on the parent is not followed.
    if (auto* parent = dynamic_cast<TvxVisualObject*>(Value)) SetCursor(parent->Cursor());
}

// A click on the strip itself puts an open colour chooser away.
void TvxImage32Controls::Click() {
    TvxRectangle::Click();
    if (FChooser && FChooser->Visible()) FChooser->HideSlide(true);
}

void TvxImage32Controls::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxRectangle::MouseMove(Shift, X, Y, Dx, Dy);
    // A chooser that is still sliding is left alone, so a move during the animation cannot reverse
    // it.
    if (!FChooser || !FChooser->Visible() || FChooser->Sliding()) return;
    // The chooser closes once the pointer leaves its zone: its rectangle grown 3k sideways and 20k up and down.
    const float k = std::clamp(Height() / 60, 0.5f, 1.0f);
    // The chooser is a child of the strip, so its parented rectangle and the pointer share the
    // strip's coordinates. At height 60 k is 1, and the 200 x 39 chooser gets a zone of 206 x 79.
    TvxRect zone = FChooser->ParentedRect();
    zone = {zone.Left - 3 * k, zone.Top - 20 * k, zone.Right + 3 * k, zone.Bottom + 20 * k};
    if (!vxPtInRect({X, Y}, zone)) FChooser->HideSlide(true);
}

// Toggles the chooser. One that is still sliding counts as not open, so a click during the slide
// asks for it to be shown.
void TvxImage32Controls::ColorLabelChipClick() {
    if (!FAllowWrite) return;
    if (FChooser->Visible() && !FChooser->Sliding()) {
        FColorLabel->AnimateFloat("Opacity", 1, 0.2f);
        FChooser->HideSlide(true);
    } else {
        FChooser->ShowSlide(true);
    }
}

// --- commands and menus -------------------------------------------------------------------------------------

void TvxImage32Controls::Command(TObject* Sender, int Number) {
    if (FOnCommand) FOnCommand(Sender, Number);
}

void TvxImage32Controls::ButtonClick(TButton Which) {
    // Without a command handler the buttons do nothing, and that includes the ones that would open
    // a menu.
    if (!FOnCommand) return;
    switch (Which) {
    case btOptions: ShowOptionsMenu(); break;
    case btZoom: ShowZoomMenu(); break;
    case btAreas:
        if (!FAllowWrite) break;
        // Uses the keys stored by the press. With Ctrl held the menu is skipped and 13 is sent,
        // the same number as the "Add Area" entry sends.
        if (FAreasShift.Contains(ssCtrl)) Command(FButtons[Which], 13);
        else ShowAreasMenu();
        break;
    // The buttons handled above have -1 in CommandOf, which therefore never reaches the handler
    // from here.
    default: Command(FButtons[Which], CommandOf[Which]); break;
    }
}

// Returns the one popup that all menus share, made on first use, then closed and emptied each
// time. FMenu must match the entries added next because tags repeat between menus: 10 is 10 % in
// the zoom menu but "Add Area" in the areas menu.
TvxMacStringPopup* TvxImage32Controls::NewMenu(TMenu Kind) {
    if (!FPopup) {
        FPopup = Create<TvxMacStringPopup>(this);
        FPopup->SetStored(false);
        FPopup->SetOpacity(0.9f);
        FPopup->SetShowCheckboxes(true);
        AddObject(FPopup);
        FPopup->SetOnItemClick([this](TObject* Sender) {
            if (auto* item = dynamic_cast<TComponent*>(Sender)) ChooseMenuItem(int(item->Tag()));
        });
        FPopup->SetOnClosePopup([this](TObject*) { PopupClosed(); });
        // Asks for word of the popup's removal, on which Notification clears the pointer.
        FPopup->FreeNotification(this);
    }
    if (FPopup->IsOpen()) FPopup->ClosePopup();
    FPopup->Clear();
    FMenu = Kind;
    return FPopup;
}

namespace {

// The text "-" makes a separator, for which Checked is ignored. It gets a tag all the same, so
// ChooseMenuItem can tell it from a real entry.
void AddItem(TvxMacStringPopup* Popup, const std::string& Text, int Tag, bool Checked) {
    TComponent* item = Text == "-" ? Popup->AddSeparator() : Popup->Add(TranslateText(Text), Checked);
    item->SetTag(Tag);
}

} // namespace

void TvxImage32Controls::PopupAt(TvxMacToolButton* Below) {
    // The viewer is handed the filled menu before it opens.
    if (TvxImage32Viewer* viewer = Viewer()) viewer->MenuCreated(FPopup);
    FPopup->SetPlacementTarget(Below);
    FPopup->SetPlacement(vxPlacementTop);
    FPopup->Popup();
}

void TvxImage32Controls::PopupClosed() {
    if (FButtons[btOptions]) FButtons[btOptions]->SetIsPressed(false);
    if (FButtons[btZoom]) FButtons[btZoom]->SetIsPressed(false);
}

// Each entry's tag is its item number, which ChooseMenuItem turns back into a bit; separators
// carry -1 and are dropped there.
void TvxImage32Controls::ShowOptionsMenu() {
    TvxMacStringPopup* popup = NewMenu(mnOptions);
    const std::pair<const char*, TvxImage32ControlItem> entries[] = {
        {"Load Full Size Images", iciLoadFullSize}, {"Show Sharpened", iciSharpened}, {"-", iciEverything},
        {"Show Ratings", iciRating}, {"Show Bookmarks", iciBookmark}, {"Show Color Label", iciColorLabel},
        {"Show Image Areas", iciAreas}, {"Show Recipe Indicator", iciRecipeIndicator}, {"Show Grid", iciGrid}};
    for (const auto& [text, item] : entries)
        AddItem(popup, text, std::string(text) == "-" ? -1 : int(item), HasItem(item));
    PopupAt(FButtons[btOptions]);
}

void TvxImage32Controls::ShowZoomMenu() {
    TvxMacStringPopup* popup = NewMenu(mnZoom);
    TvxImage32Viewer* viewer = Viewer();
    // Three decimals first: a scale of 0.37 is 37 %, not 38.
    const int current = viewer ? int(std::ceil(std::round(double(viewer->BitmapScale()) * 100 * 1000) / 1000)) : 0;
    // An entry is ticked only when it equals the rounded-up percentage: a scale of 0.495 gives
    // 49.5, so 50 and a tick at 50 %, while 0.2 gives 20 and no tick. Without a viewer the value
    // is 0, which no entry has.
    for (uint32_t tag : ZoomTags) {
        const std::string text = tag == 100 ? "100% (Z)" : std::to_string(tag) + "%";
        AddItem(popup, text, int(tag), int(tag) == current);
    }
    AddItem(popup, "-", 0, false);
    AddItem(popup, "View Image Best (A)", -1, false);
    PopupAt(FButtons[btZoom]);
}

void TvxImage32Controls::ShowAreasMenu() {
    TvxMacStringPopup* popup = NewMenu(mnAreas);
    AddItem(popup, "Detect Face Areas (F)", 20, false);
    AddItem(popup, "Add Area", 10, false);
    PopupAt(FButtons[btAreas]);
}

// Reads the tag by the menu kind that NewMenu stored. Zoom and area choices close the popup here,
// while the options menu is left open so that several items can be switched in a row.
void TvxImage32Controls::ChooseMenuItem(int Tag) {
    switch (FMenu) {
    case mnOptions: {
        if (Tag < 0 || Tag >= iciEverything) return;
        // The tick is set before SetItems because it is worked out from the old state. With FItems
        // at binary 101 and tag 2, the tick is cleared and the exclusive or then leaves 001.
        for (int i = 0; FPopup && i < FPopup->Count(); ++i)
            if (FPopup->Items(i)->Tag() == Tag) FPopup->Items(i)->SetIsChecked(!HasItem(TvxImage32ControlItem(Tag)));
        SetItems(FItems ^ (1u << Tag));
        break;
    }
    case mnZoom:
        if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
        if (TvxImage32Viewer* viewer = Viewer()) {
            // -1 fits the picture and 0 is the separator; other tags are percentages, so 75 sets a
            // scale of 0.75.
            if (Tag == -1) viewer->FitImage();
            else if (Tag != 0) viewer->SetBitmapScale(float(Tag) / 100);
        }
        DoZoomSelect();
        break;
    case mnAreas:
        if (Tag == 10) Command(FButtons[btAreas], 13);
        else if (Tag == 20) Command(FButtons[btAreas], 14);
        if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
        break;
    case mnNone: break;
    }
}

// Follows messages sent from elsewhere in the program. Those about the slide show decide whether
// its button is offered, the quick select one only releases its button, and others are ignored.
void TvxImage32Controls::ReceiverNotification(TObject*, const std::string& Command, TcvElement*) {
    if (Command == "ImageSlideShowOpen") FSlideShowOpen = true;
    else if (Command == "ImageSlideShowClose") FSlideShowOpen = false;
    else if (Command == "ImageQuickSelectClose") {
        if (FButtons[btQuickSelect]) FButtons[btQuickSelect]->SetIsPressed(false);
        return;
    } else return;
    FButtons[btSlideShow]->SetVisible(HasItem(iciSlideShow) && !FSlideShowOpen);
}

void TvxImage32Controls::Notification(TComponent* AComponent, TOperation Operation) {
    TvxRectangle::Notification(AComponent, Operation);
    // Forgetting the popup makes NewMenu build another one and not use a freed object.
    if (Operation == opRemove && AComponent == FPopup) FPopup = nullptr;
}

// --- layout -------------------------------------------------------------------------------------------------

void TvxImage32Controls::Realign() {
    // Setting the children's bounds can lead back here, so a nested call returns at once. The
    // guard clears the flag on each way out, including the early return below.
    if (FRealigning) return;
    FRealigning = true;
    struct TGuard {
        bool& F;
        ~TGuard() { F = false; }
    } guard{FRealigning};
    TvxRectangle::Realign();
    // True while AfterConstruction is still making the children, when setting the width already
    // asks for a layout.
    if (!FRating || !FPin) return;
    // The sizes are meant for a height of 60, where k is 1. A height of 45 gives 0.75, 30 or less
    // gives 0.5, and a taller strip does not enlarge them.
    const float k = std::clamp(Height() / 60, 0.5f, 1.0f);
    const float cx = Width() / 2, cy = Height() / 2;
    // For a strip of 1000 x 60 the rating covers x 400 to 600, the bookmark 360 to 390 and the
    // colour chip 610 to 636.
    FRating->SetBounds(cx - 100 * k, cy - 13 * k, 200 * k, 26 * k);
    FBookmark->SetBounds(cx - 100 * k - 10 * k - 30 * k, cy - 15 * k, 30 * k, 30 * k);
    FColorLabel->SetBounds(cx + 100 * k + 10 * k, cy - 13 * k, 26 * k, 26 * k);
    FChooser->SetBounds(FColorLabel->Position()->X() - 6.5f * k, FColorLabel->Position()->Y(), 200 * k, 39 * k);
    // The open chooser overlaps its neighbours, so it has to be on top of them.
    FChooser->BringToFront();
    FPin->SetPathSize(16 * k);
    FPin->SetBounds(5 * k, 5 * k, 16 * k, 16 * k);
    // The captioned buttons: the left half takes the first ones, the right half the rest, in creation order.
    float left = 5 * k + 16 * k + 5 * k, right = Width() - 5 * k;
    const float ratingLeft = FBookmark->Position()->X(), ratingRight = FColorLabel->Position()->X() + 26 * k;
    for (int i = 0; i < ButtonCount; ++i) {
        TvxMacToolButton* button = FButtons[i];
        button->SetPathSize(24 * k);
        button->Font()->SetSize(11 * k);
        button->Padding()->SetRect({5 * k, 5 * k, 5 * k, 5 * k});
        const float textWidth = vxTextWidth(button->Text(), button->Font(), vxNormal);
        // A button is at least as wide as the strip is high, so short captions still give a
        // square.
        const float w = std::max(textWidth + 10 - 5 * k, Height());
        // A hidden button gets its font and padding but no place, so the next one moves up.
        if (!button->Visible()) continue;
        // At 1000 x 60 the left side starts at 26 and ends at the bookmark, 360: five buttons of
        // 60 reach 326 and fit. One that does not fit goes to the right side, as do those from
        // btSlideShow on.
        if (left + w <= ratingLeft && i < btSlideShow) {
            button->SetBounds(left, 0, w, Height());
            left += w;
        } else {
            // The right side fills from the edge inwards, so the first button placed there is the
            // outermost. The lower bound keeps buttons from starting over the colour chip when
            // room runs out.
            right -= w;
            button->SetBounds(std::max(right, ratingRight), 0, w, Height());
        }
    }
}

// The handlers are optional and receive the strip, not the mark that changed, so they read the new
// value through the strip's getters.
void TvxImage32Controls::DoRatingChange() {
    if (FOnRatingChange) FOnRatingChange(this);
}
void TvxImage32Controls::DoColorLabelChange() {
    if (FOnColorLabelChange) FOnColorLabelChange(this);
}
void TvxImage32Controls::DoBookmarkChange() {
    if (FOnBookmarkChange) FOnBookmarkChange(this);
}
void TvxImage32Controls::DoItemsChange() {
    if (FOnItemsChange) FOnItemsChange(this);
}
void TvxImage32Controls::DoZoomSelect() {
    if (FOnZoomSelect) FOnZoomSelect(this);
}

} // namespace zf
