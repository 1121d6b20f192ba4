#pragma once
// TvxMacCallOut: the dark speech-bubble panel of the settings panels. It builds its own outline with the
// pointer on one side, paints an optional title band, grows out of its pointer when shown and shrinks back
// into it when hidden, may be dragged away from home (losing its pointer) and snaps back when brought near,
// and can place itself beside a linked control.

#include <functional>
#include <string>

#include "vector/scene/callout_rectangle.h"

namespace zf {

class TvxFont;

using TvxCanMoveEvent = std::function<void(TObject* Sender, float& X, float& Y)>;

class TvxMacCallOut : public TvxCalloutRectangle {
    ZF_CLASS(TvxMacCallOut, TvxCalloutRectangle)
public:
    explicit TvxMacCallOut(TComponent* AOwner = nullptr);
    ~TvxMacCallOut() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    void CreatePath() override;
    void Paint() override;
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void MatrixChanged(TObject* Sender) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void ReleaseCapture() override;
    void DblClick() override;

    // Grows the panel out of its pointer into its place over Duration seconds; returns when done.
    void Show(float Duration);
    // Shrinks it back into its pointer and hides it; returns when done.
    void Hide(float Duration);
    // The content area: inside the outline, under the title band.
    TvxRect ClientRect();

    float MacCalloutOffset() const { return FOffset; }
    void SetMacCalloutOffset(float Value);
    TvxVisualObject* CalloutLink() const { return FLink; }
    void SetCalloutLink(TvxVisualObject* Value);
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool Value) { FCanMove = Value; }
    bool Snapping() const { return FSnapping; }
    void SetSnapping(bool Value) { FSnapping = Value; }
    bool KeepOnScreen() const { return FKeepOnScreen; }
    void SetKeepOnScreen(bool Value) { FKeepOnScreen = Value; }
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value) { FTextAlign = Value; }
    TvxPoint HomePosition() const;
    bool Busy() const { return FBusy; }

    const TNotifyEvent& OnPositioned() const { return FOnPositioned; }
    void SetOnPositioned(TNotifyEvent Value) { FOnPositioned = std::move(Value); }
    const TvxCanMoveEvent& OnMoving() const { return FOnMoving; }
    void SetOnMoving(TvxCanMoveEvent Value) { FOnMoving = std::move(Value); }
    const TNotifyEvent& OnMoved() const { return FOnMoved; }
    void SetOnMoved(TNotifyEvent Value) { FOnMoved = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void DoMoved();
    virtual void DoMoving(float& X, float& Y);
    // Runs after every change of Width or Height.
    virtual void Resized() {}
    virtual void DoPositioned();

private:
    float FOffset = 0;
    TvxVisualObject* FLink = nullptr;
    bool FCanMove = false;
    bool FSnapping = true;
    bool FKeepOnScreen = false;
    TvxFont* FFont = nullptr; // owned
    std::string FText;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    TNotifyEvent FOnPositioned;
    TvxCanMoveEvent FOnMoving;
    TNotifyEvent FOnMoved;
    bool FBusy = false;
    TvxPoint FTarget;
    TvxPosition* FHome = nullptr; // owned
    TvxPoint FPress;
    float FSavedLength = -1;
    bool FDragPressed = false;
    bool FMoved = false;
};

} // namespace zf
