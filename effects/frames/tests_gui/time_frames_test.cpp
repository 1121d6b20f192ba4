// The redate frame (styles, shift boxes, time zones, the hand-entered date) and the camera-clock
// correction frame (Validate, editing a part, the running clock).
#include <gtest/gtest.h>

#include "frames_fixture.h"

#include "controls/date_time_text.h"
#include "effects/frames/redate_frame.h"
#include "effects/frames/time_correct_frame.h"
#include "effects/redate_settings.h"
#include "helpers/time_zones.h"
#include "rtl/date_time.h"
#include "vector/controls/calendar_box.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/expander.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/spin_box.h"
#include "vector/scene/background.h"

namespace zf::frames_test {
namespace {

// Adds to the shared fixture the reset of the correction frame's clock, which belongs to the class
// and not to one frame.
class TimeFrames : public FramesFixture {
protected:
    void TearDown() override {
        // The tests install clocks that refer to their own local variables. Those are gone by now,
        // so the clock is reset before anything else can ask for the time.
        TfraGEOTimeCorrect::SetClock(nullptr);
        FramesFixture::TearDown();
    }
};

TEST_F(TimeFrames, RedateStylesFollowTheItemsNotTheirOrder) {
    auto frame = MakeOwned<TfraRedate>();
    int changes = 0;
    // The counter is attached before the controls are first filled, so that a notification during
    // filling would be noticed.
    frame->SetOnChange([&](TObject*) { ++changes; });
    frame->Settings()->SetExifChangeStyle(csNoDateChange);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbType->ItemIndex(), 3);
    EXPECT_EQ(changes, 0); // filling the controls is no change
    // Index is the item in cmbType, Hand and Shift the panels it shows. The frame starts on item 3
    // and the rows go 1, 2, 0, 3, so each pick changes the selection and the counter ends at 4.
    const struct {
        int Index;
        TDateChangeStyle Style;
        bool Hand, Shift;
    } cases[] = {{1, csFileDate, false, false}, {2, csShifted, false, true}, {0, csSingle, true, false},
                 {3, csNoDateChange, false, false}};
    for (const auto& c : cases) {
        frame->cmbType->SetItemIndex(c.Index);
        EXPECT_EQ(frame->Settings()->ExifChangeStyle(), c.Style) << c.Index;
        EXPECT_EQ(frame->loHandEntered->Visible(), c.Hand) << c.Index;
        EXPECT_EQ(frame->loShift->Visible(), c.Shift) << c.Index;
    }
    // The numeric values of the styles are pinned here because they differ from the item
    // positions: csFileDate is 2 but sits at item 1. Converting an item index straight into a
    // style would go wrong.
    EXPECT_EQ(int(frame->Settings()->ExifChangeStyle()), 3);
    EXPECT_EQ(int(csFileDate), 2);
    EXPECT_EQ(changes, 4);

    // Shift boxes, date kinds and switches.
    frame->seShiftYears->SetText("2");
    frame->seShiftDays->SetText("-10");
    frame->seShiftSeconds->SetText("45");
    EXPECT_EQ(frame->Settings()->ExifShiftYears(), 2);
    EXPECT_EQ(frame->Settings()->ExifShiftDays(), -10);
    EXPECT_EQ(frame->Settings()->ExifShiftSeconds(), 45);
    // Unticking one kind must take just that one out of the set; the base and digitized dates
    // stay.
    frame->cbDateTimeOriginal->SetIsChecked(false);
    EXPECT_EQ(frame->Settings()->ExifChangeTypes(), (TDateTimeEditTypes{dteBase, dteDigitized}));
    frame->cbCumulative->SetIsChecked(true);
    frame->cbVersions->SetIsChecked(true);
    EXPECT_TRUE(frame->Settings()->ExifShiftCumulative());
    EXPECT_TRUE(frame->Settings()->RedateVersions());
    frame->cmbFileType->SetItemIndex(0);
    EXPECT_FALSE(frame->Settings()->FileDateAsExif());
    EXPECT_TRUE(frame->loFileHandEntered->Visible());
    // Without the time the file keeps its date setting, and the time box is disabled rather than
    // hidden.
    frame->cbFileChangeTime->SetIsChecked(false);
    EXPECT_FALSE(frame->Settings()->FileTimeAlso());
    EXPECT_FALSE(frame->dtFileTime->Enabled());

    // The expanders' switches; a collapsed expander that gets ticked opens.
    frame->sbeFile->SetIsExpanded(false);
    frame->sbeFileCheck->SetIsChecked(true);
    EXPECT_TRUE(frame->Settings()->ChangeFileDate());
    EXPECT_TRUE(frame->sbeFile->IsChecked());
    EXPECT_TRUE(frame->sbeFile->IsExpanded());
    frame->sbeMetadataCheck->SetIsChecked(false);
    EXPECT_FALSE(frame->Settings()->ChangeExifDate());
    EXPECT_FALSE(frame->sbeMetadata->IsChecked());
}

TEST_F(TimeFrames, RedateTimeZones) {
    auto frame = MakeOwned<TfraRedate>();
    TRedateSettings* s = frame->Settings();
    // A zone is stored as hours with a fraction: 5.5 is shown as 5 hours and 30 minutes.
    s->SetTimeZone(5.5);
    s->SetChangeTimezone(true);
    frame->SettingsToControls();
    EXPECT_EQ(frame->seTZHours->Value(), 5);
    EXPECT_EQ(frame->seTZMins->Value(), 30);
    EXPECT_TRUE(frame->loTimezone->Visible());
    EXPECT_DOUBLE_EQ(frame->cbMetaDate->TimeZone(), 5.5);
    // The minutes box still holds 30. Minutes count in the direction of the hours, so -3 and 30
    // make -3.5, not -2.5. With 15 minutes it is -3.25, and with the hours back at 4 it is 4.25.
    frame->seTZHours->SetText("-3");
    EXPECT_DOUBLE_EQ(s->TimeZone(), -3.5);
    frame->seTZMins->SetText("15");
    EXPECT_DOUBLE_EQ(s->TimeZone(), -3.25);
    frame->seTZHours->SetText("4");
    EXPECT_DOUBLE_EQ(s->TimeZone(), 4.25);

    // The same rule in reverse: -3.5 is split into -3 and a positive 30, so displaying a zone and
    // storing it again gives the same value.
    s->SetTimeZone(-3.5);
    frame->SettingsToControls();
    EXPECT_EQ(frame->seTZHours->Value(), -3);
    EXPECT_EQ(frame->seTZMins->Value(), 30);
    frame->seTZMins->SetText("15");
    EXPECT_DOUBLE_EQ(s->TimeZone(), -3.25);

    // No zone stored: the calendar shows the computer's own.
    s->SetTimeZone(DefaultTimeZone);
    frame->SettingsToControls();
    EXPECT_DOUBLE_EQ(frame->cbMetaDate->TimeZone(), TimeZoneOffset);
    frame->cbTimezone->SetIsChecked(false);
    EXPECT_FALSE(s->ChangeTimezone());
    EXPECT_FALSE(frame->loTimezone->Visible());
}

TEST_F(TimeFrames, RedateHandEnteredDates) {
    auto frame = MakeOwned<TfraRedate>();
    TRedateSettings* s = frame->Settings();
    const TDateTime first = EncodeDateTime(2021, 6, 1, 8, 30, 0, 0);
    s->SetExifDateTime(first);
    s->SetTimeZone(2);
    frame->SettingsToControls();
    EXPECT_DOUBLE_EQ(frame->dtMetaDate->DateTime(), first);

    // The calendar's date and zone go into the rule; its empty date leaves the rule as it was.
    const TDateTime chosen = EncodeDateTime(2022, 2, 3, 4, 5, 6, 0);
    frame->cbMetaDate->SetDateTime(chosen);
    frame->cbMetaDate->SetTimeZone(-7);
    // The test sets date and zone first and then calls the change handler itself, so the handler
    // sees both new values together.
    frame->cbMetaDateChange();
    EXPECT_DOUBLE_EQ(s->ExifDateTime(), chosen);
    EXPECT_DOUBLE_EQ(s->TimeZone(), -7);
    EXPECT_DOUBLE_EQ(frame->dtMetaDate->DateTime(), chosen);
    // Zero is the calendar's empty date. The handler must not pass it on, so the rule still holds
    // the date chosen before.
    frame->cbMetaDate->SetDateTime(0);
    frame->cbMetaDateChange();
    EXPECT_DOUBLE_EQ(s->ExifDateTime(), chosen);

    // The date text drives the calendar and the rule.
    const TDateTime typed = EncodeDateTime(2020, 12, 24, 18, 0, 0, 0);
    frame->dtMetaDate->SetDateTime(typed);
    frame->dtMetaDateChange();
    EXPECT_DOUBLE_EQ(s->ExifDateTime(), typed);
    EXPECT_DOUBLE_EQ(frame->cbMetaDate->DateTime(), typed);

    // The file date keeps only its date part, the file time only its time part.
    frame->ctbFileDate->SetDateTime(EncodeDateTime(2019, 3, 4, 13, 0, 0, 0));
    frame->ctbFileDateChange();
    EXPECT_DOUBLE_EQ(s->FileDate(), EncodeDateTime(2019, 3, 4, 0, 0, 0, 0));
    frame->dtFileTime->SetDateTime(EncodeDateTime(2000, 1, 1, 6, 15, 0, 0));
    frame->dtFileTimeChange();
    // A time is a fraction of a day, so 6:15 is 6.25 hours divided by 24, about 0.26. The
    // comparison allows 1e-9 of a day, less than a tenth of a millisecond, for rounding when the
    // date part is taken off.
    EXPECT_NEAR(s->FileTime(), 6.25 / 24, 1e-9);
}

TEST_F(TimeFrames, ClockCorrectionByValidate) {
    TDateTime now = EncodeDateTime(2026, 3, 5, 11, 0, 1, 0);
    // The clock reads now by reference, so the loop below moves the frame's time by assigning to
    // the variable.
    TfraGEOTimeCorrect::SetClock([&] { return now; });
    auto frame = MakeOwned<TfraGEOTimeCorrect>();
    EXPECT_DOUBLE_EQ(frame->dtCameraTime->DateTime(), now);
    EXPECT_DOUBLE_EQ(frame->Reference(), now);
    // The delta is the clock minus the camera time, part by part and without borrowing. From 31
    // January to 1 February that is one month and -30 days, not one day; the New Year row works
    // the same way. A difference of one second, in either direction, counts as none, while five
    // seconds are kept.
    const struct {
        TDateTime Now, Camera;
        TGPSDeltaTime Expected;
    } cases[] = {
        {EncodeDateTime(2026, 3, 5, 11, 0, 1, 0), EncodeDateTime(2026, 3, 5, 10, 0, 0, 0), {0, 0, 0, 1, 0, 0, 0}},
        {EncodeDateTime(2026, 2, 1, 9, 0, 0, 0), EncodeDateTime(2026, 1, 31, 9, 0, 0, 0), {0, 1, -30, 0, 0, 0, 0}},
        {EncodeDateTime(2026, 3, 5, 11, 0, 10, 0), EncodeDateTime(2026, 3, 5, 11, 0, 5, 0), {0, 0, 0, 0, 0, 5, 0}},
        {EncodeDateTime(2026, 3, 5, 11, 0, 4, 0), EncodeDateTime(2026, 3, 5, 11, 0, 5, 0), {0, 0, 0, 0, 0, 0, 0}},
        {EncodeDateTime(2027, 1, 1, 0, 0, 0, 0), EncodeDateTime(2026, 12, 31, 23, 59, 0, 0), {1, -11, -30, -23, -59, 0, 0}},
    };
    for (const auto& c : cases) {
        // The clock has to be set before the click, because Validate compares the camera time with
        // the clock's time at that moment.
        now = c.Now;
        frame->dtCameraTime->SetDateTime(c.Camera);
        frame->pbValidateClick();
        const TGPSDeltaTime d = frame->GetDelta();
        EXPECT_EQ(d.Year, c.Expected.Year);
        EXPECT_EQ(d.Month, c.Expected.Month);
        EXPECT_EQ(d.Day, c.Expected.Day);
        EXPECT_EQ(d.Hour, c.Expected.Hour);
        EXPECT_EQ(d.Minute, c.Expected.Minute);
        EXPECT_EQ(d.Second, c.Expected.Second);
        EXPECT_EQ(d.MilliSecond, 0);
    }
}

TEST_F(TimeFrames, ClockCorrectionPartsMoveTheCameraTime) {
    const TDateTime now = EncodeDateTime(2026, 3, 31, 12, 0, 0, 0);
    TfraGEOTimeCorrect::SetClock([&] { return now; });
    auto frame = MakeOwned<TfraGEOTimeCorrect>();
    // All the boxes are filled with different values, so the single-part checks below would show
    // it if another box took part in the result.
    frame->SetDelta(TGPSDeltaTime{1, 2, 3, 4, 5, 6, 7});
    const TGPSDeltaTime shown = frame->GetDelta();
    EXPECT_EQ(shown.Year, 1);
    EXPECT_EQ(shown.Second, 6);
    EXPECT_EQ(shown.MilliSecond, 0); // milliseconds are not shown
    EXPECT_DOUBLE_EQ(frame->dtCameraTime->DateTime(), now); // setting a delta moves nothing

    // Each part moves the camera back from the reference by itself alone.
    frame->seHour->SetText("2");
    // Two hours back from 12:00 is 10:00; the year, month and other boxes are filled but do not
    // count.
    EXPECT_NEAR(frame->dtCameraTime->DateTime(), EncodeDateTime(2026, 3, 31, 10, 0, 0, 0), 1e-9);
    frame->seMonth->SetText("1");
    // One month back from 31 March is 28 February, the last day of that shorter month. The hour is
    // 12 again, so the step starts from the reference and not from the previous result.
    EXPECT_NEAR(frame->dtCameraTime->DateTime(), EncodeDateTime(2026, 2, 28, 12, 0, 0, 0), 1e-9);
    frame->seSecond->SetText("-30");
    // A negative part moves the camera forward: minus 30 seconds gives 12:00:30, again counted
    // from 31 March.
    EXPECT_NEAR(frame->dtCameraTime->DateTime(), EncodeDateTime(2026, 3, 31, 12, 0, 30, 0), 1e-9);
    EXPECT_EQ(frame->GetDelta().Hour, 2); // the boxes are left as typed

    // The camera clock runs: both the shown time and the reference advance a second per tick.
    const TDateTime camera = frame->dtCameraTime->DateTime();
    // The timer's handler is called directly for one tick, so the test does not wait. A second is
    // 1/86400 of a day.
    frame->timTimeTimer();
    EXPECT_NEAR(frame->dtCameraTime->DateTime(), camera + 1.0 / 86400, 1e-9);
    EXPECT_NEAR(frame->Reference(), now + 1.0 / 86400, 1e-9);
}

} // namespace
} // namespace zf::frames_test
