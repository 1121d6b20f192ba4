#pragma once
// TvxMacDateTimeText edits a date, a time or both as a row of small number fields laid out in the order of
// the locale's date and time formats (LC_TIME), with the locale's separators between them, and an AM/PM box
// after the time on a 12-hour clock.

#include "rtl/date_time.h"
#include "rtl/format_settings.h"
#include "vector/controls/number_box.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxFont;
class TvxLabel;
class TvxSpinnerEdit;

enum TvxDateTimeKind { vxDateKindDate, vxDateKindTime, vxDateKindDateTime };
ZF_ENUM_NAMES(TvxDateTimeKind, "vxDateKindDate", "vxDateKindTime", "vxDateKindDateTime")

// The date and time formats of the locale that LC_TIME (or LC_ALL, LANG) names, in the runtime's format
// letters: ShortDateFormat, LongTimeFormat ("AMPM" on a 12-hour clock), the separators and AM/PM texts.
// The runtime's defaults where the locale cannot be opened.
TFormatSettings LocaleTimeFormats();

// One part of the date: a zero-padded number without background or stroke.
class TvxDatePartBox : public TvxNumberBox {
    ZF_CLASS(TvxDatePartBox, TvxNumberBox)
public:
    using TvxNumberBox::TvxNumberBox;
    void ApplyStyle() override;
};

// "AM" or "PM": A or Up, P or Down switch it; every other key is swallowed.
class TvxAmPmBox : public TvxTextBox {
    ZF_CLASS(TvxAmPmBox, TvxTextBox)
public:
    using TvxTextBox::TvxTextBox;
    void ApplyStyle() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
};

class TvxMacDateTimeText : public TvxRectangle {
    ZF_CLASS(TvxMacDateTimeText, TvxRectangle)
public:
    explicit TvxMacDateTimeText(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    virtual void Rebuild();
    virtual void UpdateParts();
    virtual void DoChange();

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value);
    TvxDateTimeKind Kind() const { return FKind; }
    void SetKind(TvxDateTimeKind Value);
    bool HideZeroDate() const { return FHideZeroDate; }
    void SetHideZeroDate(bool Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxDatePartBox* YearField() const { return FYear; }
    TvxDatePartBox* MonthField() const { return FMonth; }
    TvxDatePartBox* DayField() const { return FDay; }
    TvxDatePartBox* HourField() const { return FHour; }
    TvxDatePartBox* MinuteField() const { return FMinute; }
    TvxDatePartBox* SecondField() const { return FSecond; }
    TvxAmPmBox* AmPmBox() const { return FAmPm; }

    // A field's change by the user (or by code outside an update).
    void FieldChanged(TObject* Sender);

protected:
    void BuildDate(const TFormatSettings& Settings);
    void BuildTime(const TFormatSettings& Settings);
    TvxDatePartBox* AddPart(int Digits, int Min, int Max, const char* Sample, bool First);
    void AddLabel(const std::string& Text, float Width);
    float SampleWidth(const std::string& Sample);
    bool PM() const;

    TDateTime FDateTime = 0;
    TvxFont* FFont = nullptr; // owned
    bool FHideZeroDate = true;
    TvxDateTimeKind FKind = vxDateKindDateTime;
    TNotifyEvent FOnChange;
    TvxDatePartBox* FYear = nullptr;
    TvxDatePartBox* FMonth = nullptr;
    TvxDatePartBox* FDay = nullptr;
    TvxDatePartBox* FHour = nullptr;
    TvxDatePartBox* FMinute = nullptr;
    TvxDatePartBox* FSecond = nullptr;
    TvxAmPmBox* FAmPm = nullptr;
    bool FTwelveHour = false;
};

// A day-month-year box of three spinner fields in a thin frame.
class TvxDateTextBox : public TvxLayout {
    ZF_CLASS(TvxDateTextBox, TvxLayout)
public:
    explicit TvxDateTextBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxSpinnerEdit* DayField() const { return FDay; }
    TvxSpinnerEdit* MonthField() const { return FMonth; }
    TvxSpinnerEdit* YearField() const { return FYear; }

    // A field's change: its text cut or zero-padded to its digits, then the date rebuilt from the fields.
    void FieldChanged(TObject* Sender);

private:
    TvxSpinnerEdit* AddField(float Width, float Min, float Max);

    TDateTime FDate = -1;
    TvxFont* FFont = nullptr; // owned
    TNotifyEvent FOnChange;
    TvxRectangle* FFrame = nullptr;
    TvxSpinnerEdit* FDay = nullptr;
    TvxSpinnerEdit* FMonth = nullptr;
    TvxSpinnerEdit* FYear = nullptr;
    bool FFixing = false;
};

} // namespace zf
