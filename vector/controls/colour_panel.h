#pragma once
// TvxColorPanel is a whole colour chooser in one control: the saturation/lightness square with a vertical
// hue bar on its right and a transparency bar below, its value a "#AARRGGBB" text. TvxComboColorBox shows
// the colour as a swatch and drops down a popup holding a colour panel, a colour box and a hex text box.

#include "vector/controls/popups.h"

namespace zf {

class TvxAlphaTrackBar;
class TvxColorBox;
class TvxColorQuad;
class TvxHueTrackBar;
class TvxTextBox;

class TvxColorPanel : public TvxControl {
    ZF_CLASS(TvxColorPanel, TvxControl)
public:
    explicit TvxColorPanel(TComponent* AOwner = nullptr);
    void Loaded() override;

    std::string Color() const;
    // Text that cannot be read as a colour keeps the present colour.
    void SetColor(const std::string& Value);
    TvxColorBox* ColorBox() const { return FColorBox; }
    void SetColorBox(TvxColorBox* Value);
    bool UseAlpha() const { return FUseAlpha; }
    void SetUseAlpha(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxAlphaTrackBar* AlphaTrack() const { return FAlphaTrack; }
    TvxHueTrackBar* HueTrack() const { return FHueTrack; }
    TvxColorQuad* ColorQuad() const { return FColorQuad; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AlphaChanged();
    void HueChanged();
    void QuadChanged();

    TvxAlphaTrackBar* FAlphaTrack = nullptr; // children
    TvxHueTrackBar* FHueTrack = nullptr;
    TvxColorQuad* FColorQuad = nullptr;
    TvxColorBox* FColorBox = nullptr; // linked, cleared by notification
    bool FUseAlpha = true;
    TNotifyEvent FOnChange;
};

class TvxComboColorBox : public TvxControl {
    ZF_CLASS(TvxComboColorBox, TvxControl)
public:
    explicit TvxComboColorBox(TComponent* AOwner = nullptr);
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void ApplyStyle() override;
    void KillFocus() override;
    Variant GetData() override;
    // An event text sets OnChange; a text sets Color; an integer or Boolean is an ARGB colour.
    void SetData(const Variant& Value) override;

    // Opens the popup, or closes it when it is open.
    void DropDown();
    // The panel changed: the text box shows the colour, the swatch repaints, OnChange fires.
    virtual void DoColorChange(TObject* Sender);
    // The text box changed: its text becomes the colour; text that is no colour keeps the old one.
    virtual void DoTextChange(TObject* Sender);

    std::string Color() const;
    void SetColor(const std::string& Value);
    bool UseAlpha() const;
    void SetUseAlpha(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxPopup* Popup() const { return FPopup; }
    TvxColorPanel* ColorPanel() const { return FColorPanel; }
    TvxColorBox* ColorBox() const { return FColorBox; }
    TvxTextBox* HexTextBox() const { return FTextBox; }

private:
    void PaintSwatch(TvxCanvas* Canvas, const TvxRect& R);

    TvxPopup* FPopup = nullptr; // children
    TvxColorBox* FColorBox = nullptr;
    TvxTextBox* FTextBox = nullptr;
    TvxColorPanel* FColorPanel = nullptr;
    TvxPlacement FPlacement = vxPlacementBottom;
    TNotifyEvent FOnChange;
};

class TvxHudComboColorBox : public TvxComboColorBox {
    ZF_CLASS(TvxHudComboColorBox, TvxComboColorBox)
public:
    explicit TvxHudComboColorBox(TComponent* AOwner = nullptr);
};

} // namespace zf
