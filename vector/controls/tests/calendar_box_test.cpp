// The drop-down date controls: the box's text with its zone, the popup's height for the shown areas, picking
// days in the popup, and the text box that takes only date characters and the picked day.
#include <gtest/gtest.h>

#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "vector/controls/calendar.h"
#include "vector/controls/calendar_box.h"
#include "vector/controls/list_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Checks the drop-down date controls from their zone text to a day picked in the popup. The
// fixture's MakeBox opens its popup inside the scene, and DropDown then creates the calendar on
// first use and opens or closes the popup. Picks are made by setting the item index of the
// calendar's day list, and the result is read back from the box as value and text. Cell numbers
// depend on the first weekday, so the picking tests fix it to Monday first.
TEST(CalendarZoneText, OneSignAndMinutesNeverNegative) {
    const struct {
        double Zone;
        const char* Text;
    } cases[] = {{5.5, "+5:30"}, {2, "+2:0"},    {-8, "-8:0"},    {-3.5, "-3:30"}, {-0.5, "-0:30"},
                 {0, "+0:0"},    {14, "+14:0"}, {20, "+14:0"},   {-13.75, "-13:45"}, {-20, "-14:0"}};
    // Hours and minutes are not padded, so 2 gives +2:0. The sign is written once and survives an
    // hour of 0, as in -0:30 for -0.5, and values beyond 14 either way are cut to 14, so 20 gives
    // +14:0.
    for (const auto& c : cases) EXPECT_EQ(VxZoneText(c.Zone), c.Text) << c.Zone;
}

class CalendarBoxTest : public ControlsTest {
protected:
    TvxCalendarBox* MakeBox() {
        auto* box = Add<TvxCalendarBox>(10, 10, 100, 22);
        box->Popup()->SetPopupMode(1); // inside the scene
        return box;
    }
};

TEST_F(CalendarBoxTest, TextShowsDateTimeAndZone) {
    auto* box = MakeBox();
    const TDateTime when = EncodeDateTime(2024, 3, 5, 15, 30, 10, 0);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    box->SetDateTime(when);
    // The expected text is built with DateToStr and TimeToStr, so the test holds for whatever date
    // format is in force.
    EXPECT_EQ(box->Text(), DateToStr(when) + " ") << "the date and a trailing space";
    EXPECT_EQ(changes, 1);
    box->SetShowTime(true);
    box->SetShowTimeZone(true);
    box->SetTimeZone(5.5);
    // The zone follows the time with no space between them.
    EXPECT_EQ(box->Text(), DateToStr(when) + " " + TimeToStr(when) + "+5:30");
    box->SetTimeZone(-3.5);
    EXPECT_EQ(box->Text(), DateToStr(when) + " " + TimeToStr(when) + "-3:30");
    box->SetTimeZone(0);
    // VxZoneText would give +0:0 here, so it is the box that leaves out a zone of zero.
    EXPECT_EQ(box->Text(), DateToStr(when) + " " + TimeToStr(when)) << "no zone text for 0";
    // SetDate replaces the whole days and keeps 15:30:10; SetTime below replaces the time and
    // keeps the date.
    box->SetDate(EncodeDate(2020, 1, 2));
    EXPECT_EQ(box->DateTime(), EncodeDateTime(2020, 1, 2, 15, 30, 10, 0));
    box->SetTime(EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(box->DateTime(), EncodeDateTime(2020, 1, 2, 8, 0, 0, 0));
}

TEST_F(CalendarBoxTest, PopupHeightFollowsTheShownAreas) {
    const struct {
        bool Date, Time;
        float Height;
    } cases[] = {{false, true, 56}, {true, true, 214}, {true, false, 166}};
    for (const auto& k : cases) {
        auto* box = MakeBox();
        // The flags are set before the calendar exists, so the first DropDown has to apply them
        // when it creates it.
        box->SetShowDate(k.Date);
        box->SetShowTime(k.Time);
        EXPECT_EQ(box->Calendar(), nullptr) << "no calendar before the first drop-down";
        box->DropDown();
        ASSERT_NE(box->Calendar(), nullptr);
        EXPECT_TRUE(box->Popup()->IsOpen());
        EXPECT_FLOAT_EQ(box->Popup()->Height(), k.Height) << k.Date << k.Time;
        // A second call on an open popup closes it.
        box->DropDown();
        EXPECT_FALSE(box->Popup()->IsOpen());
        box->Free();
    }
}

TEST_F(CalendarBoxTest, PickingDaysInThePopup) {
    auto* box = MakeBox();
    box->SetDateTime(EncodeDateTime(2024, 7, 15, 9, 0, 0, 0));
    box->DropDown();
    TvxCalendar* calendar = box->Calendar();
    ASSERT_NE(calendar, nullptr);
    // The cell numbers below hold only for weeks that begin on Monday. With Sunday first, July
    // 2024 would have one leading day instead of seven, and cell 9 would be the 9th instead of the
    // 3rd.
    calendar->SetFirstDayOfWeek(vxMonday);
    // Seven cells of June come first, so cell 40 is day 40 - 7 + 1 = 34, and 34 - 31 gives 3
    // August.
    calendar->DayList()->SetItemIndex(40); // 3 August, greyed
    EXPECT_FALSE(box->Popup()->IsOpen()) << "a greyed day closes the popup";
    EXPECT_EQ(box->DateTime(), EncodeDateTime(2024, 7, 15, 9, 0, 0, 0)) << "and keeps the value";
    box->DropDown();
    // The calendar pointer from the first drop-down is used again, so the box must keep one
    // calendar across closing and reopening. Cell 9 is 9 - 7 + 1 = 3 July, and the 9:00 time of
    // day stays.
    calendar->DayList()->SetItemIndex(7 + 2);
    EXPECT_FALSE(box->Popup()->IsOpen());
    EXPECT_EQ(box->DateTime(), EncodeDateTime(2024, 7, 3, 9, 0, 0, 0));
    EXPECT_EQ(box->Text(), DateToStr(box->DateTime()) + " ");
}

TEST_F(CalendarBoxTest, TextBoxTakesThePickedDayOnly) {
    auto* box = Add<TvxCalendarTextBox>(10, 10, 100, 22);
    box->Popup()->SetPopupMode(1);
    EXPECT_EQ(box->FilterChar(), "0123456789./");
    box->SetDate(EncodeDate(2024, 7, 15));
    EXPECT_EQ(box->Text(), DateToStr(EncodeDate(2024, 7, 15)));
    box->SetText("1/1/1999");
    EXPECT_EQ(box->Date(), EncodeDate(2024, 7, 15)) << "typed text is not read";
    int changes = 0;
    // Attached after SetDate and SetText, so the one change counted is the pick.
    box->SetOnChange([&](TObject*) { ++changes; });
    box->DropDown();
    ASSERT_TRUE(box->Popup()->IsOpen());
    box->Calendar()->SetFirstDayOfWeek(vxMonday);
    // The grid still shows July 2024, the month of the stored date, although the text reads
    // 1/1/1999.
    box->Calendar()->DayList()->SetItemIndex(7 + 9); // 10 July
    EXPECT_EQ(box->Text(), DateToStr(EncodeDate(2024, 7, 10)));
    // The picked text replaces the typed one and the caret goes to its end. The change has already
    // been reported, so NeedChange must not stay set.
    EXPECT_EQ(box->CaretPosition(), box->TextLength());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(box->NeedChange());
    EXPECT_FALSE(box->Popup()->IsOpen());
}

} // namespace
} // namespace zf
