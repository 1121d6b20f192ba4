#pragma once
// TvxCalloutPopup: a popup drawn as a dark rounded panel with a pointer at its placement target, which fades
// out and closes by itself on a click, on losing the focus or when its auto-close timer fires.
// TvxMessageCallout adds the link to the control it points at and tells the program when that control goes.

#include "vector/controls/popups.h"
#include "vector/scene/callout_rectangle.h"

namespace zf {

class TvxBrush;
class TvxPathData;
class TvxRectangle;
class TvxTimer;

class TvxCalloutPopup : public TvxPopup {
    ZF_CLASS(TvxCalloutPopup, TvxPopup)
public:
    explicit TvxCalloutPopup(TComponent* AOwner = nullptr);
    ~TvxCalloutPopup() override;
    void BeforeDestruction() override;

    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void KillFocus() override;
    void Paint() override;
    void ApplyPlacement() override;
    void Popup() override;
    virtual void UpdatePath();

    // The timer's handler and the common closing step: fades out (waiting for the fade) and closes when a
    // sender is given.
    void AutoCloseTimer(TObject* Sender);

    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool Value) { FAutoClose = Value; }
    // Setting it starts the countdown (0 stops it).
    uint32_t AutoCloseDelay() const;
    void SetAutoCloseDelay(uint32_t Value);
    float CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(float Value) { ChangeOutline(FCalloutWidth, Value); }
    float CalloutLength() const { return FCalloutLength; }
    void SetCalloutLength(float Value) { ChangeOutline(FCalloutLength, Value); }
    TvxCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TvxCalloutPosition Value) { ChangeOutline(FCalloutPosition, Value); }
    float CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(float Value) { ChangeOutline(FCalloutOffset, Value); }
    TvxCorners Corners() const;
    void SetCorners(TvxCorners Value);
    TvxCornerType CornerType() const;
    void SetCornerType(TvxCornerType Value);
    bool DisableScene() const { return FDisableScene; }
    virtual void SetDisableScene(bool Value) { FDisableScene = Value; }
    TvxBrush* Fill() const;
    void SetFill(TvxBrush* Value);
    TvxSides Sides() const;
    void SetSides(TvxSides Value);
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    TvxBrush* Stroke() const;
    void SetStroke(TvxBrush* Value);
    float xRadius() const;
    void SetxRadius(float Value);
    float yRadius() const;
    void SetyRadius(float Value);

    // The opacity the popup returns to when the mouse leaves it.
    float LeaveOpacity() const { return FLeaveOpacity; }
    void SetLeaveOpacity(float Value) { FLeaveOpacity = Value; }
    TvxPathData* OutlinePath() const { return FPath; }
    // Holds the panel's look; never drawn itself.
    TvxCalloutRectangle* Background() const { return FBackground; }

private:
    template <class V> void ChangeOutline(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        UpdatePath();
        Repaint();
    }
    void OutlineChanged();
    TvxObject* TargetRoot() const;

    bool FAutoClose = true;
    float FCalloutWidth = 20;
    float FCalloutLength = 12;
    TvxCalloutPosition FCalloutPosition = vxCalloutTop;
    float FCalloutOffset = 0;
    bool FDisableScene = false;
    bool FShowHover = true;
    float FLeaveOpacity = 0.8f;
    bool FSceneEnabled = true;
    TvxPathData* FPath = nullptr;               // owned
    TvxTimer* FTimer = nullptr;                 // owned
    TvxCalloutRectangle* FBackground = nullptr; // owned, a child
};

class TvxMessageCallout : public TvxCalloutPopup {
    ZF_CLASS(TvxMessageCallout, TvxCalloutPopup)
public:
    explicit TvxMessageCallout(TComponent* AOwner = nullptr);
    ~TvxMessageCallout() override;
    void BeforeDestruction() override;
    void SetDisableScene(bool Value) override;
    // Then fades in to the opacity set by SetFadeInOpacity, if any.
    void Popup() override;

    // Below 0: no fade when it opens.
    float FadeInOpacity() const { return FFadeInOpacity; }
    void SetFadeInOpacity(float Value) { FFadeInOpacity = Value; }
    TvxVisualObject* Target() const { return FTarget; }
    void SetTarget(TvxVisualObject* Value);
    // Set by MessageCallout: the scene is then left enabled while the call-out shows.
    bool Overlay() const { return FOverlay; }
    void SetOverlay(bool Value) { FOverlay = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TvxVisualObject* FTarget = nullptr;
    bool FOverlay = false;
    float FFadeInOpacity = -1;
};

} // namespace zf
