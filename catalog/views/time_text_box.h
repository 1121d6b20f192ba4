#pragma once
// TvxTimeTextBox: a time of day as three spinner fields, hours, minutes and seconds, in a thin frame. Each
// field is typed into or stepped with its arrows and the keyboard's Up and Down; a field that is left holding
// a number out of its range is clamped back into it.

#include "rtl/date_time.h"
#include "vector/scene/background.h"

namespace zf {

class TvxFont;
class TvxLabel;
class TvxRectangle;
class TvxSpinnerEdit;

class TvxTimeTextBox : public TvxLayout {
    ZF_CLASS(TvxTimeTextBox, TvxLayout)
public:
    explicit TvxTimeTextBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The fraction of a day, from 0 up to but not including 1, to the second.
    TDateTime Time() const { return FTime; }
    // Keeps the time of day of any date time; fires no OnChange.
    void SetTime(TDateTime Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxSpinnerEdit* HourField() const { return FHour; }
    TvxSpinnerEdit* MinuteField() const { return FMinute; }
    TvxSpinnerEdit* SecondField() const { return FSecond; }

    // A field's change: the time rebuilt from the three fields (each clamped, one without a number keeps
    // its part), then shown again with two digits a field.
    void FieldChanged(TObject* Sender);

private:
    TvxSpinnerEdit* AddField(float Max);
    void AddSeparator();
    void ShowTime();

    TDateTime FTime = -1;
    TvxFont* FFont = nullptr; // owned
    TNotifyEvent FOnChange;
    TvxRectangle* FFrame = nullptr;
    TvxSpinnerEdit* FHour = nullptr;
    TvxSpinnerEdit* FMinute = nullptr;
    TvxSpinnerEdit* FSecond = nullptr;
    bool FFixing = false;
};

} // namespace zf
