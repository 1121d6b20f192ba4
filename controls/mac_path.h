#pragma once
// TvxMacPath: a vector path that behaves as a small clickable control: it knows whether the mouse is over
// it, fades in and out, hit-tests by its rectangle and follows a linked action. TvxMacButton draws one of
// three fixed button shapes with a caption, a picture and a gloss, and can fire a hold event;
// TvxInfoButton toggles an information label.

#include <string>

#include "controls/bitmap_settings.h"
#include "controls/hold_click.h"
#include "vector/scene/path_object.h"

namespace zf {

class TActionLink;
class TBasicAction;
class TvxBitmap;
class TvxColorAnimation;
class TvxFloatAnimation;
class TvxFont;
class TvxGlowEffect;
class TvxMacLabel;
class TvxMacPathActionLink;
// The class of the path controls' action link (its members are those of TActionLink).
TClass MacPathActionLinkClass();

class TvxMacPath : public TvxPath {
    ZF_CLASS(TvxMacPath, TvxPath)
public:
    explicit TvxMacPath(TComponent* AOwner = nullptr);
    ~TvxMacPath() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetOpacity(float Value) override;
    void RecalcOpacity() override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Inside the shape rectangle (local coordinates); the outline is not tested.
    bool PointInObject(float X, float Y) override;
    // The kit's, inset by Spacing.
    TvxRect ShapeRect() override;

    virtual TBasicAction* GetAction();
    void SetAction(TBasicAction* Value);
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual void InitiateAction();
    // Fades in to the saved opacity (or out to 0 and hides); both wait for the end.
    virtual void Show(float Duration);
    virtual void Hide(float Duration);

    TvxBounds* Spacing() const { return FSpacing; }
    void SetSpacing(TvxBounds* Value);
    bool Hovering() const { return FHovering; }
    bool Busy() const { return FBusy; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TvxBounds* FSpacing = nullptr; // owned
    float FSavedOpacity = -1;
    bool FHovering = false;
    TvxMacPathActionLink* FActionLink = nullptr; // owned
    bool FBusy = false;
};

enum TvxMacButtonShape : uint8_t { mbsRoundRect, mbsArrowLeft, mbsArrowRight };
ZF_ENUM_NAMES(TvxMacButtonShape, "mbsRoundRect", "mbsArrowLeft", "mbsArrowRight")

class TvxMacButton : public TvxMacPath {
    ZF_CLASS(TvxMacButton, TvxMacPath)
public:
    explicit TvxMacButton(TComponent* AOwner = nullptr);
    ~TvxMacButton() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void SetVisible(bool Value) override;
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void SetBoundsRect(const TvxRect& R) override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;

    virtual void UpdateGlyph();
    virtual void DoHoldClick();

    TvxMacButtonShape Shape() const { return FShape; }
    void SetShape(TvxMacButtonShape Value);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    std::string FontColor() const;
    void SetFontColor(const std::string& Value);
    const std::string& ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const std::string& Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value);
    TvxBitmapSettings* BitmapSettings() const { return FBitmapSettings; }
    void SetBitmapSettings(TvxBitmapSettings* Value) { FBitmapSettings->Assign(Value); }
    int HoldClickDelay() const { return FHold.Delay(); }
    void SetHoldClickDelay(int Value) { FHold.SetDelay(Value); }
    const TNotifyEvent& OnHoldClick() const { return FOnHoldClick; }
    void SetOnHoldClick(TNotifyEvent Value) { FOnHoldClick = std::move(Value); }
    TvxMacPath* Glyph() const { return FGlyph; }

private:
    THoldClick FHold;
    TvxFont* FFont = nullptr; // owned
    TNotifyEvent FOnHoldClick;
    std::string FShadowColor = "#FF333333";
    bool FShowShadow = true;
    std::string FText;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    TvxColor FFontColor = 0xFFD3D3D3;
    TvxMacPath* FGlyph = nullptr; // owned child
    TvxMacButtonShape FShape = mbsArrowLeft;
    TvxBitmap* FBitmap = nullptr; // owned
    TvxBitmapSettings* FBitmapSettings = nullptr; // owned
    TvxColorAnimation* FHoverAnimation = nullptr; // owned child
    TvxFloatAnimation* FFadeAnimation = nullptr;  // owned child
};

class TvxInfoButton : public TvxMacPath {
    ZF_CLASS(TvxInfoButton, TvxMacPath)
public:
    explicit TvxInfoButton(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Click() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool ActivateOnClick() const { return FActivateOnClick; }
    void SetActivateOnClick(bool Value) { FActivateOnClick = Value; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; }
    TvxVisualObject* InfoControl() const { return FInfoControl; }
    void SetInfoControl(TvxVisualObject* Value);
    TvxMacLabel* InfoLabel() const { return FInfoLabel; }
    void SetInfoLabel(TvxMacLabel* Value);
    TvxGlowEffect* Glow() const { return FGlow; }
    const TNotifyEvent& OnInfoControlChanged() const { return FOnInfoControlChanged; }
    void SetOnInfoControlChanged(TNotifyEvent Value) { FOnInfoControlChanged = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ShowInfo();

    bool FActive = false;
    bool FActivateOnClick = true;
    std::string FText;
    TvxGlowEffect* FGlow = nullptr; // owned child
    TvxVisualObject* FInfoControl = nullptr;
    TvxMacLabel* FInfoLabel = nullptr;
    TNotifyEvent FOnInfoControlChanged;
};

} // namespace zf
