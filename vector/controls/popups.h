#pragma once
// TvxPopup shows its content above everything while open: in a borderless stay-on-top window of its own
// that hosts a transparent scene, or inside its own scene over a click catcher. It places itself beside a
// target, a rectangle, the mouse or a point, can run modally, closes on Escape, on an outside click or on
// request, and animates through its style's "IsOpen" trigger. TvxPopupItem opens its popup while hovered;
// TvxMessagePopup is a message panel that slides in at the top of its form.

#include "platform/lcl/forms.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_popups.h"

namespace zf {

class TvxBounds;
class TvxPopup;
class TvxResources;
class TvxScene;
class TvxTimer;

enum TvxPlacement {
    vxPlacementBottom, vxPlacementTop, vxPlacementLeft, vxPlacementRight, vxPlacementCenter,
    vxPlacementBottomCenter, vxPlacementTopCenter, vxPlacementLeftCenter, vxPlacementRightCenter,
    vxPlacementBottomRight, vxPlacementAbsolute, vxPlacementMouse, vxPlacementMouseCenter
};
ZF_ENUM_NAMES(TvxPlacement, "vxPlacementBottom", "vxPlacementTop", "vxPlacementLeft", "vxPlacementRight",
              "vxPlacementCenter", "vxPlacementBottomCenter", "vxPlacementTopCenter", "vxPlacementLeftCenter",
              "vxPlacementRightCenter", "vxPlacementBottomRight", "vxPlacementAbsolute", "vxPlacementMouse",
              "vxPlacementMouseCenter")

// Where a popup of size W x H goes for a placement, in the target's coordinates (TW x TH the target's size,
// R the placement rectangle, used when RectSet). The absolute and mouse placements are not handled here.
TvxPoint vxPlacementPoint(TvxPlacement Placement, bool RectSet, const TvxRect& R, float W, float H, float TW,
                          float TH, float HO, float VO);

class TvxPopupForm : public TCustomForm {
    ZF_CLASS(TvxPopupForm, TCustomForm)
public:
    explicit TvxPopupForm(TComponent* AOwner = nullptr);
    ~TvxPopupForm() override;
    bool CloseAllPopupsOnDeactivate = true;
    TCustomForm* ParentForm = nullptr;
    TvxPopup* Popup = nullptr;
    bool Closing = false;

protected:
    void DoClose(TCloseAction& Action) override;
};

class TvxPopup : public TvxControl, public IvxPopupWindow {
    ZF_CLASS(TvxPopup, TvxControl)
public:
    explicit TvxPopup(TComponent* AOwner = nullptr);
    ~TvxPopup() override;
    void BeforeDestruction() override;

    virtual void ApplyPlacement();
    // Opens and waits until ModalResult is not 0 (own window only); answers it, 2 when closed without one.
    virtual int PopupModal();
    // Opens, or closes when already open.
    virtual void Popup();
    virtual void ClosePopup() override;

    void DialogKeyChildren(uint16_t& Key, TShiftState Shift) override;
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void Paint() override;

    // --- IvxPopupWindow ---
    bool GetIsOpen() override { return FIsOpen; }
    bool GetStaysOpen() override { return FStaysOpen; }
    void SetClosingByRequest(bool) override {}

    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool Value);
    float HorizontalOffset() const { return FHorizontalOffset; }
    void SetHorizontalOffset(float Value) { FHorizontalOffset = Value; }
    float VerticalOffset() const { return FVerticalOffset; }
    void SetVerticalOffset(float Value) { FVerticalOffset = Value; }
    TvxPlacement Placement() const { return FPlacement; }
    void SetPlacement(TvxPlacement Value) { FPlacement = Value; }
    TvxVisualObject* PlacementTarget() const { return FPlacementTarget; }
    void SetPlacementTarget(TvxVisualObject* Value);
    // Its fields are set in place; assigning does nothing.
    TvxBounds* PlacementRectangle() const { return FPlacementRectangle; }
    void SetPlacementRectangle(TvxBounds*) {}
    bool StaysOpen() const { return FStaysOpen; }
    void SetStaysOpen(bool Value);
    bool CloseAllPopupsOnDeactivate() const { return FCloseAllPopupsOnDeactivate; }
    void SetCloseAllPopupsOnDeactivate(bool Value) { FCloseAllPopupsOnDeactivate = Value; }
    TvxResources* Style() const { return FStyle; }
    void SetStyle(TvxResources* Value);
    bool DragWithParent() const { return FDragWithParent; }
    void SetDragWithParent(bool Value) { FDragWithParent = Value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value);
    // While open and not staying open, the popup closes itself once it loses the pointer (a press outside
    // it) or the focus (its own window deactivated for one that is no popup's): with
    // CloseAllPopupsOnDeactivate every popup that does not stay open closes with it.
    bool IsAutoClosing() const { return FIsAutoClosing; }
    // 0: its own window (the default); 1: inside its scene.
    int PopupMode() const { return FPopupMode; }
    void SetPopupMode(int Value) { FPopupMode = Value; }
    bool CenterOnWorkArea() const { return FCenterOnWorkArea; }
    void SetCenterOnWorkArea(bool Value) { FCenterOnWorkArea = Value; }
    const TvxPoint& PlacementShift() const { return FPlacementShift; }
    TvxPopupForm* PopupForm() const { return FPopupForm; }
    TvxScene* PopupScene() const { return FPopupScene; }
    // Shown while open inside the scene; nullptr otherwise.
    TvxVisualObject* ClickCatcher() const { return FCatcherShown ? FClickCatcher : nullptr; }

    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }
    const TNotifyEvent& OnPopupFormCreated() const { return FOnPopupFormCreated; }
    void SetOnPopupFormCreated(TNotifyEvent Value) { FOnPopupFormCreated = std::move(Value); }
    const TNotifyEvent& OnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(TNotifyEvent Value) { FOnClosePopup = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The window's size from the popup's size and absolute scale.
    void SizeWindow();
    void LeaveLists();
    // Its own window went inactive: closes unless a popup's window is the active one now.
    void WindowDeactivated();

    bool FIsOpen = false;
    float FHorizontalOffset = 0;
    float FVerticalOffset = 0;
    TvxPlacement FPlacement = vxPlacementBottom;
    TvxVisualObject* FPlacementTarget = nullptr;
    TvxBounds* FPlacementRectangle = nullptr; // owned
    bool FStaysOpen = false;
    bool FCloseAllPopupsOnDeactivate = true;
    TvxResources* FStyle = nullptr;
    bool FDragWithParent = false;
    TNotifyEvent FOnPopup;
    TNotifyEvent FOnPopupFormCreated;
    TNotifyEvent FOnClosePopup;
    int FModalResult = 0;
    int FPopupMode = 0;
    bool FCenterOnWorkArea = false;
    TvxPoint FPlacementShift{};
    TvxPopupForm* FPopupForm = nullptr;
    TvxScene* FPopupScene = nullptr;
    TvxVisualObject* FClickCatcher = nullptr; // freed by the popup, or by its parent when that goes first
    bool FCatcherShown = false;
    TvxTimer* FFollowTimer = nullptr;         // owned
    TvxPoint FSavedScale{1, 1};
    TvxObject* FSavedParent = nullptr;
    TvxObject* FSavedFocused = nullptr;
    bool FModalLoop = false;
    bool FClosing = false;
    bool FIsAutoClosing = false;
};

class TvxPopupItem : public TvxControl {
    ZF_CLASS(TvxPopupItem, TvxControl)
public:
    explicit TvxPopupItem(TComponent* AOwner = nullptr);
    // Objects go into the popup, except the popup itself, the applied style, animations and effects.
    void AddObject(TvxObject* AObject) override;
    void Realign() override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The popup's stored children are written as the item's own.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    TvxPopup* ItemPopup() const { return FPopup; }
    TvxPlacement Placement() const { return FPlacement; }
    void SetPlacement(TvxPlacement Value);
    float HorizontalOffset() const { return FHorizontalOffset; }
    void SetHorizontalOffset(float Value);
    float VerticalOffset() const { return FVerticalOffset; }
    void SetVerticalOffset(float Value);
    void UpdatePopupPlacement();

protected:
    // "PopupSize": the popup's size as rectangle text.
    void DefineProperties(TFiler* Filer) override;

private:
    void PopupClosed();
    TvxPopup* FPopup = nullptr; // owned
    TvxPlacement FPlacement = vxPlacementBottom;
    float FHorizontalOffset = 0;
    float FVerticalOffset = 0;
};

class TvxMessagePopup : public TvxPopup {
    ZF_CLASS(TvxMessagePopup, TvxPopup)
public:
    explicit TvxMessagePopup(TComponent* AOwner = nullptr);
    void ApplyPlacement() override;
    int PopupModal() override;
    bool DisableScene() const { return FDisableScene; }
    void SetDisableScene(bool Value) { FDisableScene = Value; }

private:
    bool FDisableScene = true;
};

} // namespace zf
