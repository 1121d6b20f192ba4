// The calendar: the month grid and its leading days, ISO week numbers checked against date(1), the first
// weekday and day names of the time locale, days picked in the grid, month and year changes that cut the
// day, the time row (no extra milliseconds) and the time zone with its sign.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rtl/date_time.h"
#include "rtl/format.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "vector/controls/calendar.h"
#include "vector/controls/cells.h"
#include "vector/controls/layouts.h"
#include "vector/controls/wide_strings.h"
#include "vector/controls/list_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Exercises the calendar through its parts: the day list, the month and year boxes, the buttons
// and the zone selector. A value written to the calendar must show in these parts, and a choice
// made in a part must come back as the calendar's value. MakeCalendar puts Monday first unless
// told otherwise, which keeps cell numbers independent of the machine's locale. The cell of a day
// in the shown month is the leading days plus the day minus one, and Cell and CellOpacity read a
// cell by that number.
class CalendarTest : public ControlsTest {
protected:
    TvxCalendar* MakeCalendar(TvxCalDayOfWeek First = vxMonday) {
        auto* c = Add<TvxCalendar>(10, 10, 180, 158);
        c->SetFirstDayOfWeek(First);
        return c;
    }
    static std::string Cell(TvxCalendar* C, int I) { return C->DayList()->ItemByIndex(I)->Text(); }
    static float CellOpacity(TvxCalendar* C, int I) { return C->DayList()->ItemByIndex(I)->Opacity(); }
};

TEST_F(CalendarTest, MonthGridLeadingAndTrailingDays) {
    auto* c = MakeCalendar(vxMonday);
    c->SetDateTime(EncodeDate(2024, 7, 15));
    // A month that begins in the first column gets seven leading days, not zero. Cells 0 to 6 are
    // 24 to 30 June, 7 to 37 are July, and 38 to 41 are 1 to 4 August.
    EXPECT_EQ(c->LeadingDays(), 7) << "1 July 2024 is a Monday: a whole week of June first";
    EXPECT_EQ(Cell(c, 0), "24");
    EXPECT_EQ(Cell(c, 6), "30");
    EXPECT_FLOAT_EQ(CellOpacity(c, 6), 0.3f);
    EXPECT_EQ(Cell(c, 7), "1");
    EXPECT_FLOAT_EQ(CellOpacity(c, 7), 1);
    EXPECT_EQ(Cell(c, 37), "31");
    EXPECT_EQ(Cell(c, 38), "1");
    EXPECT_EQ(Cell(c, 41), "4");
    // The 15th sits at 7 + 15 - 1 = 21.
    EXPECT_EQ(c->DayList()->ItemIndex(), 7 + 14) << "the day of the value is selected";
    // The month box counts from 0, so 6 is July.
    EXPECT_EQ(c->MonthBox()->ItemIndex(), 6);
    EXPECT_EQ(c->YearBox()->Text(), "2024");

    c->SetDateTime(EncodeDate(2024, 10, 3)); // 31 days, begins on a Tuesday
    // One leading day puts 31 October in cell 31, so November starts in cell 32 and the last cell,
    // 41, is the 10th.
    EXPECT_EQ(c->LeadingDays(), 1);
    EXPECT_EQ(Cell(c, 0), "30");
    EXPECT_EQ(Cell(c, 32), "1") << "ten days of November";
    EXPECT_EQ(Cell(c, 41), "10");

    c->SetFirstDayOfWeek(vxSunday);
    c->SetDateTime(EncodeDate(2025, 1, 10)); // begins on a Wednesday
    // 0 stands for Sunday. Sunday, Monday and Tuesday then come before Wednesday 1 January, hence
    // three leading days.
    EXPECT_EQ(c->FirstColumnDay(), 0);
    EXPECT_EQ(c->LeadingDays(), 3);
    EXPECT_EQ(Cell(c, 3), "1");
}

// Every row is numbered by its ISO 8601 week; the row of each date checked carries date(1)'s %V.
TEST_F(CalendarTest, WeekNumbersAreIsoWeeks) {
    auto* c = MakeCalendar(vxMonday);
    c->SetWeekNumbers(true);
    EXPECT_TRUE(c->WeekColumn()->Visible());
    int checked = 0;
    // These five dates lie around the turn of the year, where an ISO week can belong to the year
    // before or after the date's own.
    for (int year = 2015; year <= 2030; ++year) {
        for (const auto& [month, day] : {std::pair{1, 1}, {12, 28}, {12, 29}, {12, 30}, {12, 31}}) {
            c->SetDateTime(EncodeDate(year, month, day));
            // The selected cell is the day of the value, and seven cells make a row, so dividing
            // gives the row whose label is compared.
            const int row = c->DayList()->ItemIndex() / 7;
            const std::string iso = testkit::MustRunTool(
                Format("date -d %.4d-%.2d-%.2d +%%V", {year, month, day}));
            // The tool prints weeks with two digits, such as 01, while the label has no leading
            // zero; the round trip through stoi removes it.
            EXPECT_EQ(c->WeekLabel(row)->Text(), std::to_string(std::stoi(iso)))
                << year << "-" << month << "-" << day;
            ++checked;
        }
    }
    // Guards against loops that end early and so pass without having compared all 80 dates.
    EXPECT_EQ(checked, 16 * 5);
    c->SetDateTime(EncodeDate(2021, 1, 1));
    // An ISO week belongs to the year that holds its Thursday. 1 January 2021 is a Friday, and the
    // Thursday before it is 31 December 2020. Four leading days keep the date in row 0.
    EXPECT_EQ(c->WeekLabel(0)->Text(), "53") << "1 January 2021 lies in week 53 of 2020";
    c->SetDateTime(EncodeDate(2020, 12, 31));
    EXPECT_EQ(c->WeekLabel(c->DayList()->ItemIndex() / 7)->Text(), "53") << "a 53rd week stays 53";
    c->SetWeekNumbers(false);
    EXPECT_FALSE(c->WeekColumn()->Visible());
}

TEST_F(CalendarTest, FirstWeekdayAndNamesComeFromTheTimeLocale) {
    // LC_ALL overrides LC_TIME, so it has to be unset or the locales chosen in the loop would have
    // no effect.
    testkit::TEnvScope all("LC_ALL", std::nullopt);
    const struct {
        const char* Locale;
        int FirstColumn;
        const char* FirstName;
        const char* January;
    } cases[] = {{"en_US.UTF-8", 0, "Sun", "January"}, {"de_DE.UTF-8", 1, "Mo", "Januar"}};
    for (const auto& l : cases) {
        testkit::TEnvScope time("LC_TIME", l.Locale);
        // Created while LC_TIME is already set, and with the locale's own first weekday in place
        // of the fixture's Monday.
        auto* c = MakeCalendar(vxLocaleDefault);
        c->FillDays();
        EXPECT_EQ(c->FirstColumnDay(), l.FirstColumn) << l.Locale;
        EXPECT_EQ(c->DayNameLabel(0)->Text(), l.FirstName) << l.Locale;
        EXPECT_EQ(c->MonthBox()->Items()->Strings(0), l.January) << l.Locale;
        c->Free();
    }
}

TEST_F(CalendarTest, PickingADay) {
    auto* c = MakeCalendar(vxMonday);
    c->SetDateTime(EncodeDateTime(2024, 7, 15, 10, 20, 30, 0));
    // The handlers are attached after the first SetDateTime, so both counters see only the picks.
    int dayChanges = 0, changes = 0;
    c->SetOnDayChange([&](TObject*) { ++dayChanges; });
    c->SetOnChange([&](TObject*) { ++changes; });
    // Cell 9 is 3 July, as seven days of June come first.
    c->DayList()->SetItemIndex(7 + 2);
    EXPECT_EQ(c->DateTime(), EncodeDateTime(2024, 7, 3, 10, 20, 30, 0)) << "the time of day stays";
    EXPECT_EQ(dayChanges, 1);
    EXPECT_EQ(changes, 1);
    c->DayList()->SetItemIndex(40); // 3 August, greyed
    EXPECT_EQ(dayChanges, 2) << "a greyed day still reports the pick";
    EXPECT_EQ(c->DateTime(), EncodeDateTime(2024, 7, 3, 10, 20, 30, 0)) << "but keeps the value";
}

TEST_F(CalendarTest, MonthAndYearChangesCutTheDay) {
    auto* c = MakeCalendar();
    c->SetDateTime(EncodeDate(2024, 1, 31));
    c->NextButton()->Click();
    EXPECT_EQ(c->Date(), EncodeDate(2024, 2, 29)) << "leap year";
    // The step back starts from the 29th. The 31st that was cut on the way to February is not
    // remembered.
    c->PreviousButton()->Click();
    EXPECT_EQ(c->Date(), EncodeDate(2024, 1, 29));
    c->SetDateTime(EncodeDate(2023, 3, 31));
    // Index 1 is February, which has 28 days in 2023, so the 31st is cut to the 28th.
    c->MonthBox()->SetItemIndex(1);
    EXPECT_EQ(c->Date(), EncodeDate(2023, 2, 28));
    c->SetDateTime(EncodeDate(2024, 2, 29));
    const int index = c->YearBox()->Items()->IndexOf("2023");
    // IndexOf gives -1 for a year not in the list, and selecting that would test nothing.
    ASSERT_GE(index, 0) << "the year list surrounds the year";
    c->YearBox()->SetItemIndex(index);
    EXPECT_EQ(c->Date(), EncodeDate(2023, 2, 28));
    EXPECT_EQ(c->YearBox()->Text(), "2023");
    // "^" rebuilds the list ten years earlier and opens it again (a calendar outside a scene shows no menu).
    Owned<TvxCalendar> loose(Create<TvxCalendar>(nullptr));
    loose->SetDateTime(EncodeDate(2024, 2, 29));
    loose->FillYears(2024);
    loose->YearBox()->SetItemIndex(0);
    EXPECT_EQ(loose->Date(), EncodeDate(2014, 2, 28));
    // Entry 0 is the arrow back, so the years start at entry 1. The list around 2014 runs from
    // 2004 to 2024, and 21 years with the two arrows make the 23 entries checked below.
    EXPECT_EQ(loose->YearBox()->Items()->Strings(1), "2004");
    EXPECT_EQ(loose->YearBox()->Text(), "2014");
    EXPECT_EQ(loose->YearBox()->Items()->Count(), 23);
    loose->YearBox()->SetItemIndex(22); // "V": ten years later
    // The day was cut to the 28th in 2014 and stays there, even though 2024 has a 29 February.
    EXPECT_EQ(loose->Date(), EncodeDate(2024, 2, 28));
    c->SetDateTime(EncodeDate(2013, 2, 28));
    bool handled = false;
    c->MouseWheel({}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(c->Date(), EncodeDate(2013, 3, 28)) << "towards the user: a month on";
    c->TodayButton()->Click();
    EXPECT_EQ(c->Date(), Date());
}

TEST_F(CalendarTest, DateTimeAndTheTimeRow) {
    auto* c = MakeCalendar();
    c->SetDateTime(EncodeDateTime(2024, 3, 5, 15, 30, 0, 0));
    EXPECT_EQ(c->Date(), EncodeDate(2024, 3, 5));
    // The time is a fraction of a day taken from a larger number, so exact equality is too strict;
    // 1e-9 of a day is less than a tenth of a millisecond.
    EXPECT_NEAR(c->Time(), EncodeTime(15, 30, 0, 0), 1e-9);
    EXPECT_EQ(c->HourButton()->Value(), 15);
    EXPECT_EQ(c->MinuteButton()->Value(), 30);
    c->SecondButton()->SetValue(12);
    int h, m, s, ms;
    DecodeTime(c->DateTime(), h, m, s, ms);
    // Packs the time into one number, so 15:30:12 reads as 153012 and a slip in any of the three
    // fields shows.
    EXPECT_EQ(h * 10000 + m * 100 + s, 153012);
    EXPECT_EQ(ms, 0) << "the time buttons add no milliseconds";
    c->SetDate(EncodeDate(2020, 1, 2));
    EXPECT_EQ(c->DateTime(), EncodeDateTime(2020, 1, 2, 15, 30, 12, 0));
    c->SetTime(EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(c->DateTime(), EncodeDateTime(2020, 1, 2, 8, 0, 0, 0));
    int changes = 0;
    c->SetOnChange([&](TObject*) { ++changes; });
    c->SetDateTime(c->DateTime());
    EXPECT_EQ(changes, 1) << "every write reports, also of the same value";

    EXPECT_EQ(VarType(c->GetData()), varDate);
    c->SetData(VarFromDateTime(EncodeDate(2019, 6, 1)));
    EXPECT_EQ(c->Date(), EncodeDate(2019, 6, 1));
    // Text that cannot be read as a date is ignored without an error, and the earlier date stays.
    c->SetData(Variant(std::string("not a date")));
    EXPECT_EQ(c->Date(), EncodeDate(2019, 6, 1));
}

TEST_F(CalendarTest, HeightFollowsTheShownAreas) {
    auto* c = MakeCalendar();
    const struct {
        bool Date, Time;
        float Height;
    } cases[] = {{true, true, 210}, {false, true, 52}, {true, false, 158}, {false, false, 0}};
    // One calendar goes through all the cases, so hidden areas must also come back. The date area
    // takes 158 and the time row 52, which makes 210 together and 0 when both are hidden.
    for (const auto& k : cases) {
        c->SetShowDate(k.Date);
        c->SetShowTime(k.Time);
        EXPECT_FLOAT_EQ(c->Height(), k.Height) << k.Date << k.Time;
    }
}

TEST_F(CalendarTest, TimeZoneKeepsItsSign) {
    auto* c = MakeCalendar();
    c->SetShowTime(true);
    c->SetShowTimeZone(true);
    const struct {
        double Zone, Kept;
        const char* Hour;
        const char* Minute;
    } cases[] = {{5.5, 5.5, "+05", ":30"},   {-3.75, -3.75, "-03", ":45"}, {-0.5, -0.5, "-00", ":30"},
                 {14, 14, "+14", ":00"},     {20, 14, "+14", ":00"},       {-20, -14, "-14", ":00"},
                 {0.25, 0.25, "+00", ":15"}, {-1, -1, "-01", ":00"},       {0, 0, "+00", ":00"}};
    // The sign is part of the hour text, so -0.5 reads -00 and :30, which keeps it apart from
    // +0.5. Hours beyond 14 either way are cut to 14, and the quarters 0.25, 0.5 and 0.75 become
    // :15, :30 and :45.
    for (const auto& k : cases) {
        c->SetTimeZone(k.Zone);
        EXPECT_DOUBLE_EQ(c->TimeZone(), k.Kept) << k.Zone;
        EXPECT_EQ(c->ZoneHourBox()->Text(), k.Hour) << k.Zone;
        EXPECT_EQ(c->ZoneMinuteBox()->Text(), k.Minute) << k.Zone;
        EXPECT_EQ(c->TimeZoneStr(), std::string(k.Hour) + k.Minute);
    }
    // Picking in the selector: -00 with :30 is half an hour west.
    int zoneChanges = 0;
    // The loop above ends at zone 0, and the handler is attached after it. Picking -00 leaves the
    // zone at zero hours but still reports, and picking :30 reports again, which makes two.
    c->SetOnTimeZoneChange([&](TObject*) { ++zoneChanges; });
    c->ZoneHourBox()->SetItemIndex(c->ZoneHourBox()->Items()->IndexOf("-00"));
    c->ZoneMinuteBox()->SetItemIndex(2);
    EXPECT_DOUBLE_EQ(c->TimeZone(), -0.5);
    EXPECT_EQ(zoneChanges, 2);
    // The minutes stay at :30 and take the sign of the new hour, so -0.5 becomes 5.5 and not 4.5.
    c->ZoneHourBox()->SetItemIndex(c->ZoneHourBox()->Items()->IndexOf("+05"));
    EXPECT_DOUBLE_EQ(c->TimeZone(), 5.5);
}

} // namespace
} // namespace zf
