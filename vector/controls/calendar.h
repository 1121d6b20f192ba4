#pragma once
// TvxCalendar: a month grid with a header (previous, today, next, month and year boxes), an optional time row
// with hour, minute and second buttons and an optional time-zone selector, built from other kit controls
// and kept in step with one date-time value. Weeks are numbered as ISO 8601 numbers them; the first
// weekday and the day and month names come from the user's time locale unless set.

#include <array>
#include <string>

#include "rtl/date_time.h"
#include "vector/scene/control.h"

namespace zf {

class TvxButton;
class TvxGridLayout;
class TvxLabel;
class TvxLayout;
class TvxListBox;
class TvxPopupBox;
class TvxTimeButton;

enum TvxCalDayOfWeek { vxMonday, vxTuesday, vxWednesday, vxThursday, vxFriday, vxSaturday, vxSunday, vxLocaleDefault };
ZF_ENUM_NAMES(TvxCalDayOfWeek, "vxMonday", "vxTuesday", "vxWednesday", "vxThursday", "vxFriday", "vxSaturday",
              "vxSunday", "vxLocaleDefault")

// What the user's time locale (LC_TIME) says: the first day of the week (Monday = 0 .. Sunday = 6) and the
// short day names (Sunday first) and long month names (January first).
struct TvxCalendarLocale {
    int FirstDayOfWeek = 6;
    std::array<std::string, 7> ShortDayNames;
    std::array<std::string, 12> LongMonthNames;
};
TvxCalendarLocale VxCalendarLocale();

class TvxCalendar : public TvxControl {
    ZF_CLASS(TvxCalendar, TvxControl)
public:
    explicit TvxCalendar(TComponent* AOwner = nullptr);
    Variant GetData() override;
    // A date sets Date; a text the current format settings read as a date sets Date; others are ignored.
    void SetData(const Variant& Value) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void Realign() override;

    // Writes without OnChange; the parts follow.
    void DoSetDateTime(TDateTime Value);
    void FillDays();
    void FillYears(int Centre);

    TDateTime DateTime() const { return FDateTime; }
    // Fires OnChange on every write, also of the same value.
    void SetDateTime(TDateTime Value);
    TDateTime Date() const;
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    TvxCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(TvxCalDayOfWeek Value);
    bool ShowDate() const { return FShowDate; }
    void SetShowDate(bool Value);
    bool ShowTime() const { return FShowTime; }
    void SetShowTime(bool Value);
    bool ShowTimeZone() const { return FShowTimeZone; }
    void SetShowTimeZone(bool Value);
    double TimeZone() const { return FTimeZone; }
    // Limited to -14..14; the selector shows the hours with their sign (-00 for a zone between -1 and 0)
    // and the quarter hour.
    void SetTimeZone(double Value);
    std::string TimeZoneStr() const;
    bool TodayDefault() const { return FTodayDefault; }
    void SetTodayDefault(bool Value);
    bool WeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnDayChange() const { return FOnDayChange; }
    void SetOnDayChange(TNotifyEvent Value) { FOnDayChange = std::move(Value); }
    const TNotifyEvent& OnTimeZoneChange() const { return FOnTimeZoneChange; }
    void SetOnTimeZoneChange(TNotifyEvent Value) { FOnTimeZoneChange = std::move(Value); }

    // The effective first column, 0 = Sunday .. 6 = Saturday.
    int FirstColumnDay() const { return FFirstDay; }
    // Leading days of the previous month in the grid.
    int LeadingDays() const { return FGridOffset - FFirstDay - 1; }
    TvxListBox* DayList() const { return FDays; }
    TvxLabel* DayNameLabel(int I) const { return FDayLabels[I]; }
    TvxLabel* WeekLabel(int Row) const { return FWeekLabels[Row]; }
    TvxGridLayout* WeekColumn() const { return FWeeks; }
    TvxPopupBox* MonthBox() const { return FMonthBox; }
    TvxPopupBox* YearBox() const { return FYearBox; }
    TvxPopupBox* ZoneHourBox() const { return FZoneHour; }
    TvxPopupBox* ZoneMinuteBox() const { return FZoneMinute; }
    TvxTimeButton* HourButton() const { return FHour; }
    TvxTimeButton* MinuteButton() const { return FMinute; }
    TvxTimeButton* SecondButton() const { return FSecond; }
    TvxButton* PreviousButton() const { return FPrevious; }
    TvxButton* TodayButton() const { return FToday; }
    TvxButton* NextButton() const { return FNext; }

private:
    struct TUpdate;
    void BuildTimeRow();
    void BuildDateArea();
    void DayPicked();
    void TimeChanged();
    void ZoneChanged();
    void MonthChanged();
    void YearChanged();
    void SetYear(int Value);
    // The year box shows the year, its list rebuilt around it when it holds no such entry.
    void ShowYear(int Year);
    void MoveMonths(int Count);
    void ShowParts();

    TDateTime FDateTime = 0;
    TvxCalDayOfWeek FFirstDayOfWeek = vxLocaleDefault;
    int FFirstDay = 0;
    int FGridOffset = 1;
    int FUpdating = 0;
    bool FShowDate = true;
    bool FShowTime = false;
    bool FShowTimeZone = false;
    double FTimeZone = 0;
    bool FTodayDefault = false;
    bool FWeekNumbers = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDayChange;
    TNotifyEvent FOnTimeZoneChange;

    // Parts, children of the calendar or of each other.
    TvxLayout* FTimeRow = nullptr;
    TvxTimeButton* FHour = nullptr;
    TvxTimeButton* FMinute = nullptr;
    TvxTimeButton* FSecond = nullptr;
    TvxLabel* FZoneLabel = nullptr;
    TvxPopupBox* FZoneHour = nullptr;
    TvxPopupBox* FZoneMinute = nullptr;
    TvxLayout* FDateArea = nullptr;
    TvxButton* FPrevious = nullptr;
    TvxButton* FToday = nullptr;
    TvxButton* FNext = nullptr;
    TvxPopupBox* FMonthBox = nullptr;
    TvxPopupBox* FYearBox = nullptr;
    TvxListBox* FDays = nullptr;
    TvxGridLayout* FDayNames = nullptr;
    TvxGridLayout* FWeeks = nullptr;
    std::array<TvxLabel*, 7> FDayLabels{};
    std::array<TvxLabel*, 6> FWeekLabels{};
};

} // namespace zf
