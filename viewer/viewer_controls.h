#pragma once
// TvxImage32Controls: the bar along the bottom of the image viewer. It carries the shown picture's rating,
// bookmark and colour label, tool buttons that send numbered commands to the viewer, the options, zoom and
// areas menus, and the item bits that say which parts are shown and which view options are on. It can hide
// itself when the pointer leaves it (the viewer decides), and follows the slide show and quick-select
// broadcasts.

#include <functional>

#include "controls/unit_services.h"
#include "vector/scene/shapes.h"

namespace zf {

class TcvElement;
class TvxBookmark;
class TvxColorLabelItem;
class TvxImage32Viewer;
class TvxMacStringPopup;
class TvxMacToolButton;
class TvxRating;
class TvxSlideColorLabel;
class TxomNotifyReceiver;

// The item bits of the bar (bit n has the value 2^n).
enum TvxImage32ControlItem : uint8_t {
    iciZoom, iciBestFit, iciLoupe, iciRating, iciBookmark, iciColorLabel, iciRecipeIndicator, iciLoadFullSize,
    iciGrid, iciSharpened, iciFullScreen, iciSlideShow, iciReserved12, iciDimLight, iciInfoPanel, iciHistogram,
    iciDynaClick, iciRecipe, iciAreas, iciEverything
};
inline constexpr uint32_t ItemBit(TvxImage32ControlItem Item) { return 1u << Item; }
// What a value with iciEverything is stored as: bits 0 to 12 and 16 to 18.
inline constexpr uint32_t AllControlItems = 0x71FFF;

using TvxImage32CommandEvent = std::function<void(TObject* Sender, int Command)>;

class TvxImage32Controls : public TvxRectangle {
    ZF_CLASS(TvxImage32Controls, TvxRectangle)
public:
    // The tool buttons, in the order they are made and laid out.
    enum TButton { btOptions, btZoom, btAreas, btLoupe, btRecipe, btSlideShow, btFullScreen, btExitFull,
                   btQuickSelect, btDimLight, ButtonCount };

    using TvxRectangle::TvxRectangle;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetVisible(bool Value) override;
    void SetOpacity(float Value) override;
    void SetParent(TvxObject* Value) override;
    void Click() override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void Realign() override;

    uint32_t Items() const { return FItems; }
    void SetItems(uint32_t Value);
    bool HasItem(TvxImage32ControlItem Item) const { return FItems & (ItemBit(Item) | ItemBit(iciEverything)); }
    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    int32_t Assignments() const { return FAssignments; }
    void SetAssignments(int32_t Value);
    bool IsSynced() const { return FIsSynced; }
    void SetIsSynced(bool Value);
    int Rating() const;
    void SetRating(int Value);
    bool IsBookmarked() const;
    void SetIsBookmarked(bool Value);
    TvxColorLabelColor ColorLabel() const;
    void SetColorLabel(TvxColorLabelColor Value);
    // Whether the shown picture's marks may be changed and areas added: the catalog user's write right when
    // the bar is made (CatalogUserMayWrite); the host may narrow it.
    bool AllowWrite() const { return FAllowWrite; }
    void SetAllowWrite(bool Value);

    void ShowBar(bool AtOnce);
    void HideBar(bool AtOnce);
    bool Busy() const { return FBusy; }
    TvxImage32Viewer* Viewer() const;

    TvxRating* RatingControl() const { return FRating; }
    TvxBookmark* BookmarkControl() const { return FBookmark; }
    TvxColorLabelItem* ColorLabelChip() const { return FColorLabel; }
    TvxSlideColorLabel* ColorLabelChooser() const { return FChooser; }
    TvxMacToolButton* Button(TButton Which) const { return FButtons[Which]; }
    TvxMacToolButton* PinButton() const { return FPin; }
    TvxMacStringPopup* MenuPopup() const { return FPopup; }
    // The item the receiver handles: slide show and quick-select broadcasts.
    void ReceiverNotification(TObject* Sender, const std::string& Command, TcvElement* Data);
    // A click of a tool button (what its OnClick runs).
    void ButtonClick(TButton Which);
    // Chooses the popup's item with that tag, as a click on it does.
    void ChooseMenuItem(int Tag);

    virtual void ShowOptionsMenu();
    virtual void ShowZoomMenu();
    virtual void ShowAreasMenu();
    virtual void DoRatingChange();
    virtual void DoColorLabelChange();
    virtual void DoBookmarkChange();
    virtual void DoItemsChange();
    virtual void DoZoomSelect();

    void SetOnCommand(TvxImage32CommandEvent Value) { FOnCommand = std::move(Value); }
    void SetOnRatingChange(TNotifyEvent Value) { FOnRatingChange = std::move(Value); }
    void SetOnBookmarkChange(TNotifyEvent Value) { FOnBookmarkChange = std::move(Value); }
    void SetOnColorLabelChange(TNotifyEvent Value) { FOnColorLabelChange = std::move(Value); }
    void SetOnItemsChange(TNotifyEvent Value) { FOnItemsChange = std::move(Value); }
    void SetOnZoomSelect(TNotifyEvent Value) { FOnZoomSelect = std::move(Value); }

protected:
    // The popup may be freed by the scene it opened in: forget it then.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum TMenu { mnNone, mnOptions, mnZoom, mnAreas };
    void Command(TObject* Sender, int Number);
    void ColorLabelChipClick();
    void UpdateVisibility();
    void UpdateEnabled();
    // Fills the popup anew and shows it under Below.
    TvxMacStringPopup* NewMenu(TMenu Kind);
    void PopupAt(TvxMacToolButton* Below);
    void PopupClosed();

    uint32_t FItems = 0;
    bool FAutoHide = true;
    int32_t FAssignments = 0;
    bool FIsSynced = false;
    bool FAllowWrite = true;
    bool FBusy = false;
    bool FRealigning = false;
    TMenu FMenu = mnNone;
    TShiftState FAreasShift;
    TvxRating* FRating = nullptr;
    TvxBookmark* FBookmark = nullptr;
    TvxColorLabelItem* FColorLabel = nullptr;
    TvxSlideColorLabel* FChooser = nullptr;
    TvxMacToolButton* FButtons[ButtonCount] = {};
    TvxMacToolButton* FPin = nullptr;
    TvxMacStringPopup* FPopup = nullptr;
    TxomNotifyReceiver* FReceiver = nullptr;
    bool FSlideShowOpen = false;
    TvxImage32CommandEvent FOnCommand;
    TNotifyEvent FOnRatingChange, FOnBookmarkChange, FOnColorLabelChange, FOnItemsChange, FOnZoomSelect;
};

} // namespace zf
