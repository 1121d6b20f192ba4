/*
 * Builds a calendar out of child controls and keeps them in step with one value, FDateTime. The
 * constructor makes the time row and the date area, and FillDays then draws the month of FDateTime
 * into a fixed grid of 42 cells. A user's change in a part arrives in a handler, which works out a
 * new date or time and passes it to SetDateTime; that stores it, refreshes the parts and raises
 * OnChange. Refreshing the parts would set off the same handlers, so code that does it holds a
 * TUpdate, and the handlers return while FUpdating is above zero.
 */
#include "vector/controls/calendar.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>

#include "helpers/calendar_units.h"
#include "rtl/date_format.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "vector/controls/buttons.h"
#include "vector/controls/cells.h"
#include "vector/controls/layouts.h"
#include "vector/controls/list_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/published.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxCalendar) {
    using C = TvxCalendar;
    PublishBindingSource(c);
    c.Property("Date", &C::Date, &C::SetDate);
    c.Property("Time", &C::Time, &C::SetTime);
    c.Property("FirstDayOfWeek", &C::FirstDayOfWeek, &C::SetFirstDayOfWeek).Default(vxLocaleDefault);
    c.Property("ShowDate", &C::ShowDate, &C::SetShowDate).Default(true);
    // The time row is hidden by BuildTimeRow, which this default has to match.
    c.Property("ShowTime", &C::ShowTime, &C::SetShowTime).Default(false);
    c.Property("ShowTimeZone", &C::ShowTimeZone, &C::SetShowTimeZone).Default(false);
    c.Property("TimeZone", &C::TimeZone, &C::SetTimeZone);
    c.Property("TodayDefault", &C::TodayDefault, &C::SetTodayDefault).Default(false);
    c.Property("WeekNumbers", &C::WeekNumbers, &C::SetWeekNumbers).Default(false);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnDayChange", &C::OnDayChange, &C::SetOnDayChange);
    c.Property("OnTimeZoneChange", &C::OnTimeZoneChange, &C::SetOnTimeZoneChange);
}

// --- the time locale --------------------------------------------------------------------------------------

TvxCalendarLocale VxCalendarLocale() {
    TvxCalendarLocale result;
    const TFormatSettings& defaults = TFormatSettings::Invariant();
    // The invariant names are a fallback: a name the locale leaves empty keeps its invariant text.
    result.ShortDayNames = defaults.ShortDayNames;
    result.LongMonthNames = defaults.LongMonthNames;
    // The empty name selects the time locale from the environment; if that one cannot be loaded,
    // the plain C locale is tried.
    locale_t loc = newlocale(LC_TIME_MASK, "", nullptr);
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", nullptr);
    if (!loc) return result;
    // ABDAY_1 is Sunday, so index 0 of the short names is Sunday. FillDays relies on that order.
    for (int i = 0; i < 7; ++i)
        if (const char* name = nl_langinfo_l(ABDAY_1 + i, loc); name && *name) result.ShortDayNames[i] = name;
    for (int i = 0; i < 12; ++i)
        if (const char* name = nl_langinfo_l(MON_1 + i, loc); name && *name) result.LongMonthNames[i] = name;
    // The week's origin is a date whose weekday is day 1 of the day names (19971130, a Sunday, in every
    // locale glibc ships); the first weekday counts from it, 1-based.
    union {
        // glibc returns this item as a number stored in the pointer itself, not as the address of
        // a text. The union reads the number without following the pointer.
        unsigned int Word;
        const char* Text;
    } origin;
    origin.Text = nl_langinfo_l(_NL_TIME_WEEK_1STDAY, loc);
    // 19971201 was a Monday, so such a locale counts its weekdays from Monday.
    const int originDay = origin.Word == 19971201 ? 1 : 0; // 0 = Sunday
    const char* first = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc);
    // The item is a small byte value, not a digit character; anything outside 1 to 7 counts as 1.
    const int firstFromOrigin = first && first[0] >= 1 && first[0] <= 7 ? first[0] : 1;
    // First counted from Sunday = 0, then shifted to Monday = 0. A Sunday origin with first
    // weekday 2 gives 1, then (1 + 6) % 7 = 0, Monday; first weekday 1 gives 0, then 6, Sunday.
    const int sundayBased = (originDay + firstFromOrigin - 1) % 7;
    result.FirstDayOfWeek = (sundayBased + 6) % 7;
    // The texts read above belong to the locale object, so it is freed only after their last use.
    freelocale(loc);
    return result;
}

// --- helpers ------------------------------------------------------------------------------------------------

struct TvxCalendar::TUpdate {
    // A counter rather than a flag, because the scopes nest: SetDate, DoSetDateTime, FillDays and
    // FillYears each open one. The destructor also lowers it when an exception leaves the scope.
    explicit TUpdate(TvxCalendar* C) : Calendar(C) { ++Calendar->FUpdating; }
    ~TUpdate() { --Calendar->FUpdating; }
    TvxCalendar* Calendar;
};

namespace {

// Parts are not stored because the constructor builds them anew each time; saved copies would come
// back as duplicates.
template <class T> T* AddPart(TvxObject* Parent, TComponent* Owner) {
    T* part = Create<T>(Owner);
    Parent->AddObject(part);
    part->SetStored(false);
    part->SetLocked(true);
    return part;
}

void SmallFigure(TvxShape* Figure) {
    Figure->SetWidth(5);
    Figure->SetHeight(5);
    Figure->SetAlign(vaCenter);
    Figure->Stroke()->SetStyle(vxBrushNone);
    // Without this the figure would take the mouse, and the button under it would miss the click.
    Figure->SetHitTest(false);
}

void LabelFont(TvxTextControl* Text, float Size, TvxFontStyle Style) {
    Text->Font()->SetSize(Size);
    Text->Font()->SetStyle(Style);
    Text->SetDisableFocusEffect(true);
}

// Meant for values from 0 up: 7 becomes "07" and 12 stays "12".
std::string TwoDigits(int Value) {
    std::string digits = std::to_string(Value);
    if (Value < 10) digits.insert(digits.begin(), '0');
    return digits;
}

// The zone-hour selector: -14 .. -01, -00, +00 .. +14. The negative zero keeps the sign of a zone between
// -1 and 0.
constexpr int ZoneHourItems = 30;
constexpr int PlusZeroIndex = 15;
// Zone +2 gives 15 + 2 = 17. Zone -3.5 has 3 whole hours and gives 15 - 1 - 3 = 11, the item
// "-03". Zone -0.5 gives 14, the item "-00".
int ZoneHourIndex(double Zone) {
    const int hours = static_cast<int>(std::trunc(std::fabs(Zone)));
    return Zone < 0 ? PlusZeroIndex - 1 - hours : PlusZeroIndex + hours;
}

} // namespace

// --- construction -----------------------------------------------------------------------------------------

TvxCalendar::TvxCalendar(TComponent* AOwner) : TvxControl(AOwner) {
    // Set before any part exists, because FillDays reads it to choose the month.
    FDateTime = Now();
    SetWidth(180);
    SetHeight(158);
    BuildTimeRow();
    BuildDateArea();
    // Comes last, since it writes to the parts that BuildDateArea makes.
    FillDays();
}

void TvxCalendar::BuildTimeRow() {
    FTimeRow = AddPart<TvxLayout>(this, this);
    FTimeRow->SetAlign(vaMostTop);
    FTimeRow->SetHeight(50);
    FTimeRow->Padding()->SetBottom(2);
    FTimeRow->SetVisible(false);
    auto* back = AddPart<TvxRectangle>(FTimeRow, this);
    back->SetAlign(vaClient);
    back->SetxRadius(3);
    back->SetyRadius(3);
    back->Stroke()->SetStyle(vxBrushNone);
    back->Fill()->SetSolidColor(0xFF000000);
    // The three buttons differ only in width, limit and padding. They share one handler, which
    // reads all three values again.
    auto timeButton = [&](float Width, int Max, const TvxRect& Padding) {
        auto* b = AddPart<TvxTimeButton>(back, this);
        b->SetWidth(Width);
        b->SetAlign(vaLeft);
        b->SetMaxVal(Max);
        b->Padding()->SetRect(Padding);
        b->SetRepeatClick(true);
        b->SetOnChange([this](TObject*) { TimeChanged(); });
        return b;
    };
    FHour = timeButton(44, 23, {2, 2, 2, 2});
    FMinute = timeButton(44, 59, {8, 2, 2, 2});
    auto* colon = AddPart<TvxLabel>(FMinute, this);
    colon->SetText(":");
    colon->SetAlign(vaLeft);
    colon->SetWidth(10);
    // The colon is a child of the minute button; -8 offsets that button's own left padding of 8
    // and moves the colon into the gap after the hours.
    colon->Padding()->SetLeft(-8);
    colon->SetTextAlign(vxTextAlignNear);
    colon->Font()->Assign(FMinute->Font());
    // Handing the font its own style back keeps the copied style, so only the size changes.
    LabelFont(colon, 18, colon->Font()->Style());
    colon->FontFill()->SetStyle(vxBrushSolid);
    colon->FontFill()->SetSolidColor(0xFFCCCCCC);
    FSecond = timeButton(32, 59, {3, 13, 3, 3});

    FZoneLabel = AddPart<TvxLabel>(back, this);
    FZoneLabel->SetText("GMT");
    FZoneLabel->SetResource("labelstyle");
    FZoneLabel->SetWidth(60);
    FZoneLabel->SetAlign(vaRight);
    FZoneLabel->Padding()->SetTop(4);
    FZoneLabel->SetTextAlign(vxTextAlignFar);
    FZoneLabel->SetVertTextAlign(vxTextAlignNear);
    LabelFont(FZoneLabel, 9, vxFontBold);
    // Both zone boxes are children of this label, so SetShowTimeZone shows or hides all three with
    // one call.
    FZoneLabel->SetVisible(false);
    auto zoneBox = [&] {
        auto* box = AddPart<TvxPopupBox>(FZoneLabel, this);
        box->SetResource("labelstyle");
        LabelFont(box, 9, vxFontBold);
        box->SetOnChange([this](TObject*) { ZoneChanged(); });
        return box;
    };
    FZoneHour = zoneBox();
    FZoneHour->SetAlign(vaLeft);
    FZoneHour->SetWidth(40);
    FZoneHour->Padding()->SetRight(-3);
    FZoneHour->SetTextAlign(vxTextAlignFar);
    // Item 0 is "-14", 14 is "-00", 15 is "+00" and 29 is "+14". ZoneHourIndex and ZoneChanged
    // compute with these positions, so the order must not change.
    for (int i = 0; i < ZoneHourItems; ++i) {
        std::string zone = TwoDigits(i < PlusZeroIndex ? PlusZeroIndex - 1 - i : i - PlusZeroIndex);
        zone.insert(zone.begin(), i < PlusZeroIndex ? '-' : '+');
        FZoneHour->Items()->Add(zone);
    }
    FZoneMinute = zoneBox();
    FZoneMinute->SetAlign(vaClient);
    FZoneMinute->SetWidth(40);
    FZoneMinute->SetTextAlign(vxTextAlignNear);
    // The index is the number of quarter hours, which ZoneChanged divides by 4.
    for (const char* quarter : {":00", ":15", ":30", ":45"}) FZoneMinute->Items()->Add(quarter);
    // Keeps the first selection from reaching ZoneChanged as if the user had picked a zone.
    TUpdate update(this);
    FZoneHour->SetItemIndex(PlusZeroIndex);
    FZoneMinute->SetItemIndex(0);
}

void TvxCalendar::BuildDateArea() {
    const TvxCalendarLocale names = VxCalendarLocale();
    FDateArea = AddPart<TvxLayout>(this, this);
    FDateArea->SetAlign(vaClient);
    FDateArea->Padding()->SetBottom(2);

    auto* header = AddPart<TvxLayout>(FDateArea, this);
    header->SetAlign(vaMostTop);
    header->SetHeight(19);
    header->Padding()->SetBottom(2);
    auto* back = AddPart<TvxRectangle>(header, this);
    back->SetAlign(vaClient);
    back->SetxRadius(3);
    back->SetyRadius(3);
    back->Stroke()->SetStyle(vxBrushNone);
    back->Fill()->SetSolidColor(0xFF000000);
    auto headerButton = [&](float X, TvxShape* Figure, std::function<void()> Action) {
        auto* b = AddPart<TvxButton>(back, this);
        b->SetWidth(15);
        b->Padding()->SetRect({2, 2, 2, 2});
        b->SetResource("transparentcirclebuttonstyle");
        // Holding an arrow steps on from month to month through the button's repeat timer.
        b->SetRepeatClick(true);
        b->SetAlign(vaLeft);
        b->Position()->SetX(X);
        b->AddObject(Figure);
        Figure->SetStored(false);
        Figure->SetLocked(true);
        SmallFigure(Figure);
        b->SetOnClick([Action = std::move(Action)](TObject*) { Action(); });
        return b;
    };
    FPrevious = headerButton(0, Create<TvxScrollArrowLeft>(this), [this] { MoveMonths(-1); });
    FToday = headerButton(30, Create<TvxEllipse>(this), [this] {
        // The qualifier picks the global function for today's date; a plain Date() would be the
        // calendar's own getter. The time of day is kept.
        SetDate(zf::Date());
        FillDays();
    });
    FNext = headerButton(50, Create<TvxScrollArrowRight>(this), [this] { MoveMonths(1); });
    FMonthBox = AddPart<TvxPopupBox>(back, this);
    FMonthBox->SetAlign(vaClient);
    FMonthBox->Padding()->SetLeft(5);
    FMonthBox->Padding()->SetRight(5);
    FMonthBox->SetResource("labelstyle");
    LabelFont(FMonthBox, FMonthBox->Font()->Size(), vxFontBold);
    FMonthBox->SetTextAlign(vxTextAlignFar);
    for (const std::string& month : names.LongMonthNames) FMonthBox->Items()->Add(month);
    FMonthBox->SetOnChange([this](TObject*) { MonthChanged(); });
    FYearBox = AddPart<TvxPopupBox>(back, this);
    FYearBox->SetWidth(40);
    FYearBox->SetAlign(vaRight);
    FYearBox->SetResource("labelstyle");
    LabelFont(FYearBox, FYearBox->Font()->Size(), vxFontBold);
    FYearBox->SetTextAlign(vxTextAlignNear);
    // The list is centred on the current year again each time it opens, whatever range it showed
    // before.
    FYearBox->SetOnPopup([this](TObject*) {
        int y, m, d;
        DecodeDate(FDateTime, y, m, d);
        FillYears(y);
    });
    FYearBox->SetOnChange([this](TObject*) { YearChanged(); });

    FDays = AddPart<TvxListBox>(FDateArea, this);
    FDays->SetAlign(vaTop);
    FDays->SetColumns(7);
    FDays->SetItemHeight(19);
    FDays->SetAlternatingRowBackground(true);
    FDays->SetHideSelectionUnfocused(false);
    FDays->SetShowScrollBars(false);
    FDays->SetResource("transparentlistboxstyle");
    // Six rows of seven days hold any month together with its neighbours' days. FillDays changes
    // only the text and opacity of these items, so they are created once.
    for (int i = 0; i < 42; ++i) {
        auto* item = Create<TvxListBoxItem>(this);
        FDays->AddObject(item);
        item->SetStored(false);
        item->SetTextAlign(vxTextAlignFar);
        item->SetWordWrap(false);
    }
    FDays->SetOnChange([this](TObject*) { DayPicked(); });

    FDayNames = AddPart<TvxGridLayout>(FDateArea, this);
    FDayNames->SetAlign(vaMostTop);
    FDayNames->SetHeight(19);
    FDayNames->SetItemHeight(19);
    FDayNames->Padding()->SetBottom(2);
    // The loop variable is a reference to the pointer, so each new label is stored in the member
    // array that FillDays writes to.
    for (TvxLabel*& label : FDayLabels) {
        label = AddPart<TvxLabel>(FDayNames, this);
        label->SetTextAlign(vxTextAlignFar);
        label->SetLabelWordWrap(false);
        LabelFont(label, 11, vxFontItalic);
    }
    FWeeks = AddPart<TvxGridLayout>(FDateArea, this);
    FWeeks->SetAlign(vaMostLeft);
    FWeeks->SetWidth(23);
    FWeeks->SetItemHeight(19);
    FWeeks->SetItemWidth(23);
    FWeeks->SetVisible(false);
    for (TvxLabel*& label : FWeekLabels) {
        label = AddPart<TvxLabel>(FWeeks, this);
        label->SetAlign(vaTop);
        label->SetTextAlign(vxTextAlignCenter);
        label->SetLabelWordWrap(false);
        LabelFont(label, 11, vxFontItalic);
    }
}

// --- the grid ---------------------------------------------------------------------------------------------

void TvxCalendar::FillDays() {
    // Realign also ends up here, so a layout pass before these parts exist must find nothing to
    // do.
    if (!FDayNames || !FDays) return;
    TUpdate update(this);
    const TvxCalendarLocale locale = VxCalendarLocale();
    const int first = FFirstDayOfWeek == vxLocaleDefault ? locale.FirstDayOfWeek : static_cast<int>(FFirstDayOfWeek);
    // Turns Monday = 0 into Sunday = 0, the order of the day names: Monday 0 gives 8 % 7 = 1, and
    // Sunday 6 gives 14 % 7 = 0.
    FFirstDay = (first + 8) % 7;
    for (int i = 0; i < 7; ++i) FDayLabels[i]->SetText(locale.ShortDayNames[(i + FFirstDay) % 7]);

    int year, month, day;
    DecodeDate(FDateTime, year, month, day);
    const int days = DaysInAMonth(year, month);
    // DayOfWeek counts from Sunday = 1. The two corrections shift the month by a whole row so that
    // days of both neighbours show. With weeks from Sunday and 31 days, a month starting on Sunday
    // goes from 1 to 8, with 7 cells before it and 4 after. One starting on Monday goes from 2 to
    // 9, which would leave only 3 after it, so it returns to 2.
    int w = DayOfWeek(EncodeDate(year, month, 1));
    if (w - FFirstDay < 3) w += 7;
    if (42 + FFirstDay - days - w < 3) w -= 7;
    // DayPicked needs this offset to turn a cell back into a day, so it must match the grid drawn
    // last.
    FGridOffset = w;
    const int leading = w - FFirstDay - 1;
    int prevYear = year, prevMonth = month - 1;
    if (prevMonth == 0) prevMonth = 12, --prevYear;
    const int prevDays = DaysInAMonth(prevYear, prevMonth);
    for (int cell = 0; cell < 42; ++cell) {
        TvxListBoxItem* item = FDays->ItemByIndex(cell);
        if (!item) continue;
        int shown;
        bool inMonth = false;
        // With 3 leading cells after a month of 31 days this gives 29, 30 and 31.
        if (cell < leading) shown = prevDays - leading + 1 + cell;
        else if (cell < leading + days) shown = cell - leading + 1, inMonth = true;
        else shown = cell - leading - days + 1;
        item->SetText(std::to_string(shown));
        item->SetOpacity(inMonth ? 1.0f : 0.3f);
    }

    FWeeks->SetVisible(FWeekNumbers);
    if (FWeekNumbers) {
        // Each row is numbered by the ISO week of its Monday (Monday to Sunday weeks, week 1 holding the
        // year's first Thursday).
        const TDateTime firstCell = EncodeDate(year, month, 1) - leading;
        // Days from the row's first cell to its Monday: 1 when weeks start on Sunday, 0 on Monday,
        // 2 on Saturday.
        const int toMonday = (1 - FFirstDay + 7) % 7;
        for (int row = 0; row < 6; ++row)
            FWeekLabels[row]->SetText(std::to_string(WeekNumberOfDate(firstCell + row * 7 + toMonday)));
    }
    // Moves the day names past the week column, so that they stay above their days.
    FDayNames->Padding()->SetLeft(FWeeks->Visible() ? FWeeks->Width() : 0);
    // Day 1 sits in cell "leading". The TUpdate above keeps this selection from coming back as a
    // picked day.
    FDays->SetItemIndex(leading + day - 1);
    FMonthBox->SetItemIndex(month - 1);
    ShowYear(year);

    // A little under one seventh, so that rounding cannot push the seventh name onto a second row.
    FDayNames->SetItemWidth(FDayNames->Width() / 7 - 0.1f);
    const float names = FDayNames->Visible() ? FDayNames->ItemHeight() : 0;
    // An area 154 high with a bottom padding of 2 and names of 19 leaves 133, so a row is 19 and
    // the six-row list 114 high. While the area has no useful height yet, the old row height
    // stays.
    const float itemHeight =
        (FDateArea->Height() - FDateArea->Padding()->Top() - FDateArea->Padding()->Bottom() - names) / 7;
    if (itemHeight > 0) {
        FDays->SetItemHeight(itemHeight);
        FDays->SetHeight(6 * itemHeight);
        FWeeks->SetItemHeight(itemHeight);
    }
}

void TvxCalendar::FillYears(int Centre) {
    TUpdate update(this);
    TvxWideStrings* items = FYearBox->Items();
    items->Clear();
    // The two marks page through the years in YearChanged. Between them stand 21 years, so Centre
    // - 10 has index 1 and Centre has index 11, the one selected below.
    items->Add("^");
    for (int y = Centre - 10; y <= Centre + 10; ++y) items->Add(std::to_string(y));
    items->Add("V");
    FYearBox->SetItemIndex(11);
}

void TvxCalendar::ShowYear(int Year) {
    const std::string text = std::to_string(Year);
    // The list is rebuilt only for a year outside it. This also covers the first call, when it is
    // still empty.
    if (FYearBox->Items()->IndexOf(text) < 0) FillYears(Year);
    else FYearBox->SetText(text);
}

// --- the value --------------------------------------------------------------------------------------------

void TvxCalendar::SetDateTime(TDateTime Value) {
    // OnChange is raised on each call, even if DoSetDateTime finds the value unchanged.
    DoSetDateTime(Value);
    if (FOnChange) FOnChange(this);
}

void TvxCalendar::DoSetDateTime(TDateTime Value) {
    // The time buttons are set one after the other. Without this scope, setting the hour would run
    // TimeChanged, which would build a time from the new hour and the old minute.
    TUpdate update(this);
    if (Value == FDateTime) return;
    FDateTime = Value;
    FillDays();
    int year, month, day, hour, minute, second, ms;
    DecodeDateTime(FDateTime, year, month, day, hour, minute, second, ms);
    FHour->SetValue(hour);
    FMinute->SetValue(minute);
    FSecond->SetValue(second);
    FMonthBox->SetItemIndex(month - 1);
    ShowYear(year);
    if (BindingSource()) UpdateBinding();
    FillDays();
}

// The whole part counts days and the fraction is the time of day: 45000.75 is day 45000 at 18:00.
TDateTime TvxCalendar::Date() const { return std::trunc(FDateTime); }
TDateTime TvxCalendar::Time() const { return FDateTime - std::trunc(FDateTime); }

void TvxCalendar::SetDate(TDateTime Value) {
    // This scope lasts through OnChange as well, so part changes made in that handler are not
    // taken for user input. Only the whole part of Value counts: 45001.5 set at a time of 0.25
    // gives 45001.25.
    TUpdate update(this);
    SetDateTime(std::trunc(Value) + Time());
}

void TvxCalendar::SetTime(TDateTime Value) {
    TUpdate update(this);
    SetDateTime(Date() + (Value - std::trunc(Value)));
}

void TvxCalendar::SetFirstDayOfWeek(TvxCalDayOfWeek Value) {
    if (FFirstDayOfWeek == Value) return;
    FFirstDayOfWeek = Value;
    FillDays();
}

void TvxCalendar::SetWeekNumbers(bool Value) {
    if (FWeekNumbers == Value) return;
    FWeekNumbers = Value;
    FillDays();
}

void TvxCalendar::ShowParts() {
    FDateArea->SetVisible(FShowDate);
    FTimeRow->SetVisible(FShowTime);
    // 210 is 158 for the date area plus 52 for the time row, its height of 50 and padding of 2.
    // The date alone gives 158 and the time alone 52.
    SetHeight(210 - (FShowDate ? 0 : 158) - (FShowTime ? 0 : 52));
    Repaint();
}

void TvxCalendar::SetShowDate(bool Value) {
    if (FShowDate == Value) return;
    FShowDate = Value;
    ShowParts();
}

void TvxCalendar::SetShowTime(bool Value) {
    if (FShowTime == Value) return;
    FShowTime = Value;
    ShowParts();
}

void TvxCalendar::SetShowTimeZone(bool Value) {
    if (FShowTimeZone == Value) return;
    FShowTimeZone = Value;
    FZoneLabel->SetVisible(Value);
}

void TvxCalendar::SetTodayDefault(bool Value) {
    FTodayDefault = Value;
    // The date moves to today at the moment of setting; there is no test for an equal value, so
    // setting true again moves it again.
    if (Value) SetDate(zf::Date());
}

void TvxCalendar::SetTimeZone(double Value) {
    // Limited to the hours the selector offers, before the comparison, so 20 and 14 count as the
    // same zone.
    const double v = Value < -14 ? -14 : Value > 14 ? 14 : Value;
    if (v == FTimeZone) return;
    FTimeZone = v;
    const double fraction = std::fabs(v - std::trunc(v));
    // Quarters are exact in binary, so testing for equality works. Another fraction shows as
    // ":00", while FTimeZone keeps the exact value.
    const int quarter = fraction == 0.25 ? 1 : fraction == 0.5 ? 2 : fraction == 0.75 ? 3 : 0;
    // Between the two calls the boxes show a mix of old and new; ZoneChanged would read that mix
    // back into FTimeZone.
    TUpdate update(this);
    FZoneHour->SetItemIndex(ZoneHourIndex(v));
    FZoneMinute->SetItemIndex(quarter);
}

std::string TvxCalendar::TimeZoneStr() const {
    if (!FZoneHour || !FZoneMinute) return {};
    return FZoneHour->Text() + FZoneMinute->Text();
}

// --- handlers ---------------------------------------------------------------------------------------------

void TvxCalendar::DayPicked() {
    // The list also reports the old cell's deselection (index -1): no day was picked by it.
    if (FUpdating > 0 || FDays->ItemIndex() < 0) return;
    int year, month, day;
    DecodeDate(FDateTime, year, month, day);
    // Undoes the layout of FillDays. With weeks from Monday (FFirstDay 1) and an offset of 5 there
    // are 3 leading cells, and index 3 gives 3 + 1 - 5 + 2 = 1, the first of the month.
    const int n = FDays->ItemIndex() + FFirstDay - FGridOffset + 2;
    // A dimmed cell gives a number outside the month and leaves the date as it is; OnDayChange is
    // raised in both cases.
    if (n >= 1 && n <= DaysInAMonth(year, month)) SetDateTime(EncodeDate(year, month, n) + Time());
    if (FOnDayChange) FOnDayChange(this);
}

void TvxCalendar::TimeChanged() {
    if (IsDestroying() || FUpdating > 0) return;
    // The time is built anew from all three buttons, whichever one changed, and the milliseconds
    // become 0.
    SetDateTime(Date() + EncodeTime(FHour->Value(), FMinute->Value(), FSecond->Value(), 0));
}

void TvxCalendar::ZoneChanged() {
    if (FUpdating > 0) return;
    const int index = FZoneHour->ItemIndex();
    const int quarter = FZoneMinute->ItemIndex() < 0 ? 0 : FZoneMinute->ItemIndex();
    if (index < 0) return;
    const bool negative = index < PlusZeroIndex;
    // The reverse of ZoneHourIndex: index 11 with quarter 2 gives 14 - 11 = 3 hours, so 3.5 and
    // then -3.5. Index 14 has 0 hours but still makes the quarters negative: -0.5.
    const int hours = negative ? PlusZeroIndex - 1 - index : index - PlusZeroIndex;
    const double zone = hours + quarter / 4.0;
    FTimeZone = negative ? -zone : zone;
    if (FOnTimeZoneChange) FOnTimeZoneChange(this);
}

void TvxCalendar::MonthChanged() {
    if (FUpdating > 0 || FMonthBox->ItemIndex() < 0) return;
    int year, month, day;
    DecodeDate(FDateTime, year, month, day);
    month = FMonthBox->ItemIndex() + 1;
    // Going from 31 January to February would otherwise ask for a day that does not exist; the
    // last day of the month is taken.
    day = std::min(day, DaysInAMonth(year, month));
    SetDateTime(EncodeDate(year, month, day) + Time());
}

void TvxCalendar::YearChanged() {
    if (FUpdating > 0) return;
    const int index = FYearBox->ItemIndex();
    TvxWideStrings* items = FYearBox->Items();
    if (index < 0 || index >= items->Count()) return;
    // A copy, because FillYears clears the list while the text is still needed.
    const std::string text = items->Strings(index);
    if (text == "^" || text == "V") {
        // The outermost year on that side becomes the new centre: from 2014 to 2034, "^" gives
        // 2014 and a list from 2004 to 2024. It is filled before SetYear, so ShowYear finds the
        // year and does not rebuild it.
        const int centre = StrToInt(items->Strings(text == "^" ? 1 : items->Count() - 2));
        FillYears(centre);
        SetYear(centre);
        FYearBox->Click();
        return;
    }
    SetYear(StrToInt(text));
}

void TvxCalendar::SetYear(int Value) {
    int year, month, day;
    DecodeDate(FDateTime, year, month, day);
    year = Value;
    // Other years cannot be encoded as a date, so they are ignored. The day is then cut to the
    // month's length, as for 29 February in a common year.
    if (year < 1 || year > 9999) return;
    day = std::min(day, DaysInAMonth(year, month));
    SetDateTime(EncodeDate(year, month, day) + Time());
}

void TvxCalendar::MoveMonths(int Count) {
    // IncMonth shortens the day where needed: 31 March minus one month is the last day of
    // February.
    SetDate(IncMonth(FDateTime, Count));
    FillDays();
}

// --- input and data -------------------------------------------------------------------------------------

void TvxCalendar::Realign() {
    // The inherited pass settles the sizes first, because FillDays derives the cell width and row
    // height from them.
    TvxControl::Realign();
    FillDays();
}

void TvxCalendar::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxControl::MouseWheel(Shift, WheelDelta, Handled);
    // A wheel event already used by the inherited handler does not also change the month.
    if (Handled) return;
    MoveMonths(WheelDelta < 1 ? 1 : -1);
    Handled = true;
}

Variant TvxCalendar::GetData() { return VarFromDateTime(FDateTime); }

void TvxCalendar::SetData(const Variant& Value) {
    // Only the date part is taken and the time of day stays, although GetData returns both. Text
    // that does not parse, and any other kind of value, changes nothing.
    if (VarType(Value) == varDate) SetDate(Value.AsDateTime());
    else if (VarIsStr(Value)) {
        TDateTime read = 0;
        if (TryStrToDate(Value.AsString(), read)) SetDate(read);
    }
}

} // namespace zf
