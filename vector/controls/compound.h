#pragma once
// Ready-made rows for property panels: a caption on the left and one editing control on the right (a track
// bar or angle button with a value read-out, a text box, memo, number box, popup box, colour button or
// image). The parts are published sub-components; the row's Value is the part's value and its OnChange the
// part's change, with the part as the sender.

#include <string>

#include "vector/scene/control.h"

namespace zf {

class TvxAngleButton;
class TvxColorButton;
class TvxImageControl;
class TvxLabel;
class TvxMemo;
class TvxNumberBox;
class TvxPopupBox;
class TvxTextBox;
class TvxTrackBar;
class TvxValueLabel;

// What every row shares: the caption label and the change event passed on from the part.
class TvxCompoundControl : public TvxControl {
    ZF_CLASS(TvxCompoundControl, TvxControl)
public:
    explicit TvxCompoundControl(TComponent* AOwner = nullptr);
    TvxLabel* TextLabel() const { return FTextLabel; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // A part: a locked, not stored sub-component child of Parent.
    template <class T> T* MakePart(TvxObject* Parent, const char* Name = nullptr);
    // The plain control that holds the editing part.
    TvxControl* MakeContainer(TvxAlign Align);
    // The editing part, vertically centred in a client-aligned container, its change passed on.
    template <class T> T* MakeCentredPart(const char* Name);
    // The value read-out on the right.
    TvxValueLabel* MakeValueLabel();
    void Changed(TObject* Part) {
        if (FOnChange) FOnChange(Part);
    }

private:
    TvxLabel* FTextLabel = nullptr;
    TNotifyEvent FOnChange;
};

class TvxCompoundTrackBar : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundTrackBar, TvxCompoundControl)
public:
    explicit TvxCompoundTrackBar(TComponent* AOwner = nullptr);
    TvxTrackBar* TrackBar() const { return FTrackBar; }
    TvxValueLabel* ValueLabel() const { return FValueLabel; }
    float Value() const;
    void SetValue(float Value);
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int Value);
    const std::string& Suffix() const { return FSuffix; }
    void SetSuffix(const std::string& Value);

private:
    void RenewText();
    TvxTrackBar* FTrackBar = nullptr;
    TvxValueLabel* FValueLabel = nullptr;
    int FDecimalDigits = 2;
    std::string FSuffix;
};

class TvxCompoundAngleBar : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundAngleBar, TvxCompoundControl)
public:
    explicit TvxCompoundAngleBar(TComponent* AOwner = nullptr);
    TvxAngleButton* AngleButton() const { return FAngleButton; }
    TvxValueLabel* ValueLabel() const { return FValueLabel; }
    float Value() const;
    void SetValue(float Value);

private:
    void RenewText();
    TvxAngleButton* FAngleButton = nullptr;
    TvxValueLabel* FValueLabel = nullptr;
};

class TvxCompoundTextBox : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundTextBox, TvxCompoundControl)
public:
    explicit TvxCompoundTextBox(TComponent* AOwner = nullptr);
    TvxTextBox* TextBox() const { return FTextBox; }
    std::string Value() const;
    void SetValue(const std::string& Value);

private:
    TvxTextBox* FTextBox = nullptr;
};

class TvxCompoundMemo : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundMemo, TvxCompoundControl)
public:
    explicit TvxCompoundMemo(TComponent* AOwner = nullptr);
    TvxMemo* Memo() const { return FMemo; }
    std::string Value() const;
    void SetValue(const std::string& Value);

private:
    TvxMemo* FMemo = nullptr;
};

class TvxCompoundNumberBox : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundNumberBox, TvxCompoundControl)
public:
    explicit TvxCompoundNumberBox(TComponent* AOwner = nullptr);
    TvxNumberBox* NumberBox() const { return FNumberBox; }
    float Value() const;
    void SetValue(float Value);

private:
    TvxNumberBox* FNumberBox = nullptr;
};

class TvxCompoundPopupBox : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundPopupBox, TvxCompoundControl)
public:
    explicit TvxCompoundPopupBox(TComponent* AOwner = nullptr);
    TvxPopupBox* PopupBox() const { return FPopupBox; }
    int Value() const;
    void SetValue(int Value);

private:
    TvxPopupBox* FPopupBox = nullptr;
};

class TvxCompoundColorButton : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundColorButton, TvxCompoundControl)
public:
    explicit TvxCompoundColorButton(TComponent* AOwner = nullptr);
    TvxColorButton* ColorButton() const { return FColorButton; }
    std::string Value() const;
    void SetValue(const std::string& Value);

private:
    TvxColorButton* FColorButton = nullptr;
};

class TvxCompoundImage : public TvxCompoundControl {
    ZF_CLASS(TvxCompoundImage, TvxCompoundControl)
public:
    explicit TvxCompoundImage(TComponent* AOwner = nullptr);
    TvxImageControl* Image() const { return FImage; }

private:
    TvxImageControl* FImage = nullptr;
};

} // namespace zf
