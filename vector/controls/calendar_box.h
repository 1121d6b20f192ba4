#pragma once
// Drop-down date controls over TvxCalendar. TvxCalendarBox is read-only: it shows its date, time and zone as
// text and edits them through a calendar in a popup below it. TvxCalendarTextBox is a text box for date
// characters that takes a day picked in its calendar as its text.

#include "rtl/date_time.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"

namespace zf {

class TvxCalendar;
class TvxPopup;

// "+5:30", "-3:30", "+2:0": the hours with one sign, the minutes without padding and never negative; the
// zone is limited to -14..14.
std::string VxZoneText(double Zone);

class TvxCalendarBox : public TvxTextControl {
    ZF_CLASS(TvxCalendarBox, TvxTextControl)
public:
    explicit TvxCalendarBox(TComponent* AOwner = nullptr);
    ~TvxCalendarBox() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void ApplyStyle() override;

    void DropDown();
    virtual void DoChange();

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value);
    TDateTime Date() const;
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    double TimeZone() const { return FTimeZone; }
    void SetTimeZone(double Value);
    bool ShowDate() const { return FShowDate; }
    void SetShowDate(bool Value);
    bool ShowTime() const { return FShowTime; }
    void SetShowTime(bool Value);
    bool ShowTimeZone() const { return FShowTimeZone; }
    void SetShowTimeZone(bool Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }
    const TNotifyEvent& OnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(TNotifyEvent Value) { FOnClosePopup = std::move(Value); }

    TvxCalendar* Calendar() const { return FCalendar; }
    TvxPopup* Popup() const { return FPopup; }

private:
    void RenewText();
    bool PopupOpen() const;
    void PaintText(TvxCanvas* Canvas, const TvxRect& R);

    TDateTime FDateTime = 0;
    double FTimeZone = 0;
    bool FShowDate = true;
    bool FShowTime = false;
    bool FShowTimeZone = false;
    bool FShowText = true;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnPopup;
    TNotifyEvent FOnClosePopup;
    TvxPopup* FPopup = nullptr;       // child
    TvxCalendar* FCalendar = nullptr; // made by the first drop-down, in the popup
};

class TvxCalendarTextBox : public TvxCustomTextBox {
    ZF_CLASS(TvxCalendarTextBox, TvxCustomTextBox)
public:
    explicit TvxCalendarTextBox(TComponent* AOwner = nullptr);
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    void DropDown();
    // The calendar's date; a typed text is not read.
    TDateTime Date() const;
    void SetDate(TDateTime Value);

    TvxCalendar* Calendar() const { return FCalendar; }
    TvxPopup* Popup() const { return FPopup; }

private:
    void DayPicked();

    TvxPopup* FPopup = nullptr;       // child
    TvxCalendar* FCalendar = nullptr; // in the popup
};

} // namespace zf
