#pragma once
// TvxVisualFeedbackLayout: short messages in a rounded, translucent strip near the bottom of its parent that
// fades in, stays a while and fades out. The messages come from the program-wide "VisualFeedback" broadcast
// or from ShowMessage. Between messages it is transparent and lets clicks through.

#include <functional>
#include <string>

#include "vector/core/canvas.h"
#include "vector/scene/background.h"

namespace zf {

class TcvElement;
class TvxFont;
class TvxMacTextBox;
class TvxTimer;
class TxomNotifyReceiver;

// The width and height of a scene component that shows 2D content without being a 2D object itself (a 3D
// object layer); false for any other. The 3D kit installs the answer at its start.
std::function<bool(TComponent* SceneComponent, float& Width, float& Height)>& FeedbackHostSize();

class TvxVisualFeedbackLayout : public TvxLayout {
    ZF_CLASS(TvxVisualFeedbackLayout, TvxLayout)
public:
    explicit TvxVisualFeedbackLayout(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Realign() override;

    // The receiver's handler: "VisualFeedback" shows the element's "Text" for "DisplayMs" milliseconds,
    // "VisualFeedbackHide" fades out; letter case does not matter.
    virtual void FeedbackNotification(TObject* Sender, const std::string& Command, TcvElement* Data);
    // Duration in milliseconds; below 1, DisplayTime seconds.
    virtual void ShowMessage(const std::string& Text, float Duration);
    void HideTimer(TObject* Sender);
    // Width, X and Y from the parent (without one, from the 3D object layer whose 2D content it is, else the
    // scene's root): centred, Offset above its bottom.
    void UpdatePlacement();

    TvxFont* Font() const;
    float FadeTime() const { return FFadeTime; }
    void SetFadeTime(float Value) { FFadeTime = Value; }
    // Seconds.
    float DisplayTime() const { return FDisplayTime; }
    void SetDisplayTime(float Value) { FDisplayTime = Value; }
    float DisplayOpacity() const { return FDisplayOpacity; }
    void SetDisplayOpacity(float Value);
    int Offset() const { return FOffset; }
    void SetOffset(int Value);
    float WidthFactor() const { return FWidthFactor; }
    void SetWidthFactor(float Value);
    TvxCorners Corners() const;
    void SetCorners(TvxCorners Value);

    TvxMacTextBox* Strip() const { return FStrip; }
    TvxTimer* Timer() const { return FTimer; }

private:
    void FadeOut();

    float FDisplayOpacity = 0.9f;
    float FDisplayTime = 2;
    float FFadeTime = 0.2f;
    int FOffset = 20;
    float FWidthFactor = 0.6f;
    TvxTimer* FTimer = nullptr;              // owned
    TxomNotifyReceiver* FReceiver = nullptr; // owned
    TvxMacTextBox* FStrip = nullptr;         // owned, a child
};

} // namespace zf
