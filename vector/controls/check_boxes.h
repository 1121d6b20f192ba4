/*
 * Declares two separate families of controls on TvxTextControl: check boxes, which carry a size, a
 * mark colour and pointers to style parts, and radio buttons, which carry a group name. Both take
 * the mouse and the keyboard through the same set of overrides and exchange their state with other
 * code through GetData and SetData. Each family declares its checked and pressed flags for itself,
 * so a change made to one does not reach the other.
 */
#pragma once
// TvxCheckBox toggles a check mark shown in its style's "checkmark" part, in a colour of its own, with a
// small variant; TvxPathCheckBox draws its mark from path data; TvxRadioButton is checked exclusively
// within the radio buttons of its scene that share its group name.

#include "vector/controls/text_control.h"

namespace zf {

class TvxPath;
class TvxPathData;
class TvxRectangle;

enum TvxCheckSize { vxCheckNormal, vxCheckSmall };
// The names are listed in the order of the enumerators, so a new size needs its entry here too.
ZF_ENUM_NAMES(TvxCheckSize, "vxCheckNormal", "vxCheckSmall")

class TvxCheckBox : public TvxTextControl {
    ZF_CLASS(TvxCheckBox, TvxTextControl)
public:
    explicit TvxCheckBox(TComponent* AOwner = nullptr);
    Variant GetData() override;
    // An event text sets OnChange; a Boolean sets IsChecked; anything else clears it.
    void SetData(const Variant& Value) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;

    bool IsChecked() const { return FIsChecked; }
    virtual void SetIsChecked(bool Value);
    virtual void UpdateCheckmark();
    bool IsPressed() const { return FIsPressed; }
    const std::string& CheckmarkColor() const { return FCheckmarkColor; }
    void SetCheckmarkColor(const std::string& Value);
    TvxCheckSize CheckSize() const { return FCheckSize; }
    void SetCheckSize(TvxCheckSize Value);
    bool ShowUnchecked() const { return FShowUnchecked; }
    void SetShowUnchecked(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TvxRectangle* BackgroundPart() const { return FBackground; }
    TvxPath* MarkPart() const { return FMark; }

protected:
    // Colour text with the alpha first: FF is opaque, FFA500 is orange.
    std::string FCheckmarkColor = "#FFFFA500";
    TvxCheckSize FCheckSize = vxCheckNormal;
    bool FPressing = false;
    bool FIsPressed = false;
    bool FShowUnchecked = false;
    bool FIsChecked = false;
    // Both part pointers start as null, so code that reads them through BackgroundPart or MarkPart
    // has to be ready for nullptr.
    TvxRectangle* FBackground = nullptr;
    TvxPath* FMark = nullptr;
    TNotifyEvent FOnChange;
};

// Keeps its path object private, so derived classes reach it through Path and SetPath as well.
class TvxPathCheckBox : public TvxCheckBox {
    ZF_CLASS(TvxPathCheckBox, TvxCheckBox)
public:
    explicit TvxPathCheckBox(TComponent* AOwner = nullptr);
    ~TvxPathCheckBox() override;
    void ApplyStyle() override;
    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value);

private:
    TvxPathData* FPath = nullptr; // owned
};

// Not a TvxCheckBox: a cast to that class does not find radio buttons, and there is no mark colour
// or small size here.
class TvxRadioButton : public TvxTextControl {
    ZF_CLASS(TvxRadioButton, TvxTextControl)
public:
    explicit TvxRadioButton(TComponent* AOwner = nullptr);
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void ApplyStyle() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;

    bool IsChecked() const { return FIsChecked; }
    // Checking unchecks the others of the group; unchecking needs another checked member.
    void SetIsChecked(bool Value);
    bool IsPressed() const { return FIsPressed; }
    const std::string& GroupName() const { return FGroupName; }
    // Only stores the name. A rename unchecks no button by itself; the group matters when
    // SetIsChecked runs.
    void SetGroupName(const std::string& Value) { FGroupName = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    bool FPressing = false;
    TNotifyEvent FOnChange;
    bool FIsPressed = false;
    bool FIsChecked = false;
    std::string FGroupName;
};

// Overrides nothing and inherits the constructors, so just the class identity differs from
// TvxCheckBox.
class TvxHudCheckBox : public TvxCheckBox {
    ZF_CLASS(TvxHudCheckBox, TvxCheckBox)
public:
    using TvxCheckBox::TvxCheckBox;
};

class TvxHudRadioButton : public TvxRadioButton {
    ZF_CLASS(TvxHudRadioButton, TvxRadioButton)
public:
    using TvxRadioButton::TvxRadioButton;
};

} // namespace zf
