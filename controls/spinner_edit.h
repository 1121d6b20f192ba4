#pragma once
// TvxSpinnerEdit is a text box for a number with up and down arrows at its right end. The number lives in
// the arrows: the text follows every step, and the arrows follow every text that is a valid number (a
// typed value is not limited; only the arrows' own steps are).

#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"

namespace zf {

class TvxFont;
class TvxLayout;
class TvxRectangle;
class TvxUpDown;

class TvxSpinnerEdit : public TvxTextBox {
    ZF_CLASS(TvxSpinnerEdit, TvxTextBox)
public:
    explicit TvxSpinnerEdit(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void SetText(const std::string& Value) override;
    virtual void SpinnerChange(TObject* Sender);

    float Min() const;
    void SetMin(float Value);
    float Max() const;
    void SetMax(float Value);
    float Value() const;
    void SetValue(float Value);
    TvxUpDown* Arrows() const { return FArrows; }

private:
    TvxUpDown* FArrows = nullptr; // owned
};

// The parts of a box of number fields (a date, a time): a thin frame over the whole box, and a locked,
// not stored field placed after the others from the left, which reports each committed change.
TvxRectangle* AddFieldFrame(TvxLayout* Box);
TvxSpinnerEdit* AddSpinnerField(TvxLayout* Box, TvxFont* Font, float Width, float Min, float Max, TNotifyEvent OnChange);

// A popup box whose face is an editable text box: a value can be typed or picked from Items.
class TvxPopupTextBox : public TvxPopupBox {
    ZF_CLASS(TvxPopupTextBox, TvxPopupBox)
public:
    explicit TvxPopupTextBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    void SetHotDisplay(bool Value) override;
    // ItemIndex follows the text when there are Items; the text is the editor's.
    void SetText(const std::string& Value) override;
    std::string Text() const;

    TvxTextBox* Editor() const { return FEditor; }
    const TNotifyEvent& OnTyping() const;
    void SetOnTyping(TNotifyEvent Value);

private:
    TvxTextBox* FEditor = nullptr; // owned
};

} // namespace zf
