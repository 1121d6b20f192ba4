// The redate rule: whether it changes anything, calendar shifts, and the new dates it works out for pictures
// whose dates exiftool wrote.
#include "effects/redate_settings.h"

#include <gtest/gtest.h>

#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "rtl/date_format.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// In these format strings nn stands for minutes, because mm already means months. Comparing text
// to the whole second also keeps tiny floating-point differences in TDateTime out of the results.
std::string Text(TDateTime value) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", value); }

TEST(RedateSettings, HasChangesByStyleAndSwitches) {
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    EXPECT_EQ(rule->ExifChangeStyle(), csShifted);
    EXPECT_DOUBLE_EQ(rule->TimeZone(), -9999);
    EXPECT_TRUE(rule->ExifChangeTypes().Contains(dteDigitized));
    // The style is csShifted from the start, but with every shift at zero it changes nothing.
    EXPECT_FALSE(rule->HasChanges());
    rule->SetExifShiftHours(1);
    EXPECT_TRUE(rule->HasChanges());
    // Back to zero, so that the next check depends on the file date switch alone.
    rule->SetExifShiftHours(0);
    rule->SetChangeFileDate(true);
    EXPECT_TRUE(rule->HasChanges());
    rule->SetChangeFileDate(false);
    rule->SetExifChangeStyle(csNoDateChange);
    EXPECT_FALSE(rule->HasChanges());
    // A single date, like the file date below, counts as a change by its style alone; no date has
    // been set on the rule.
    rule->SetExifChangeStyle(csSingle);
    EXPECT_TRUE(rule->HasChanges());
    rule->SetExifChangeStyle(csFileDate);
    EXPECT_TRUE(rule->HasChanges());
    // This switches off the EXIF side whatever the style. The file date has been off since the
    // earlier step, so nothing is left to change.
    rule->SetChangeExifDate(false);
    EXPECT_FALSE(rule->HasChanges());
}

TEST(RedateSettings, ShiftsInCalendarArithmetic) {
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifShiftMonths(1);
    // February 2021 has no 31st, so the day is cut back to the 28th.
    EXPECT_EQ(Text(rule->AddCumulativeIteration(EncodeDateTime(2021, 1, 31, 10, 0, 0, 0))), "2021-02-28 10:00:00");
    rule->SetExifShiftYears(1);
    rule->SetExifShiftWeeks(1);
    rule->SetExifShiftDays(-1);
    rule->SetExifShiftHours(2);
    rule->SetExifShiftMinutes(30);
    rule->SetExifShiftSeconds(-15);
    // The month shift of 1 is still set. 2023-01-31 22:00 plus a year and a month is 2024-02-29, a
    // leap day; a week more and a day less give 2024-03-06 22:00, and the time shifts lead to
    // 00:29:45 on the 7th. Adding the month before the year would pass through 2023-02-28 and end
    // a day earlier.
    EXPECT_EQ(Text(rule->AddCumulativeIteration(EncodeDateTime(2023, 1, 31, 22, 0, 0, 0))), "2024-03-07 00:29:45");
}

class RedateComputeTest : public TMetadataModelTest {
protected:
    // Held as a member, the zone applies for the whole of each test, so results do not vary with
    // the machine's own time zone.
    testkit::TEnvScope FZone{"TZ", "UTC"};
    // Writes a real picture and stamps it with exiftool, whose AllDates sets the original, the
    // digitized and the modification date together. The item is given just the file name, so the
    // dates have to come from the file.
    Owned<TImageItem> Picture(const std::string& name, const std::string& date) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 16x16 xc:gray " + Quoted(file));
        testkit::MustRunTool("exiftool -q -overwrite_original '-AllDates=" + date + "' " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
};

TEST_F(RedateComputeTest, CumulativeShiftGrowsFromPictureToPicture) {
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifShiftHours(1);
    rule->SetExifShiftCumulative(true);
    rule->SetExifChangeTypes({dteOriginal});
    // The offsets live outside the loop because they carry the shift from one picture to the next.
    // ComputeDates adds an hour on each call, so three pictures all taken at 10:00 become 11:00,
    // 12:00 and 13:00.
    TRedateOffsets offsets{0, 0, 0};
    const char* expected[] = {"2020-05-01 11:00:00", "2020-05-01 12:00:00", "2020-05-01 13:00:00"};
    for (int i = 0; i < 3; ++i) {
        auto item = Picture("p" + std::to_string(i) + ".jpg", "2020:05:01 10:00:00");
        TRedateChanges changes;
        ASSERT_TRUE(rule->ComputeDates(item.get(), offsets, changes));
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Kind, dteOriginal);
        EXPECT_EQ(Text(changes[0].DateTime), expected[i]);
        // Offsets are counted in days, so one hour is 1/24.
        EXPECT_NEAR(offsets[dteOriginal], (i + 1) / 24.0, 1e-9);
        EXPECT_DOUBLE_EQ(changes[0].TimeZone, -99);
    }
}

TEST_F(RedateComputeTest, UnchangedDatesAreRecordedOnlyForANewZone) {
    auto item = Picture("still.jpg", "2019:02:03 04:05:06");
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifChangeStyle(csNoDateChange);
    TRedateOffsets offsets{0, 0, 0};
    TRedateChanges changes;
    EXPECT_FALSE(rule->ComputeDates(item.get(), offsets, changes));
    EXPECT_TRUE(changes.empty());

    // A new zone is reason enough to record all three EXIF dates, though their date and time stay
    // as they were.
    rule->SetChangeTimezone(true);
    rule->SetTimeZone(5.5);
    ASSERT_TRUE(rule->ComputeDates(item.get(), offsets, changes));
    ASSERT_EQ(changes.size(), 3u);
    // The order of the changes is part of what is checked: base, original, digitized.
    const TDateTimeEditType kinds[] = {dteBase, dteOriginal, dteDigitized};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].Kind, kinds[i]);
        EXPECT_EQ(Text(changes[i].DateTime), "2019-02-03 04:05:06");
        EXPECT_DOUBLE_EQ(changes[i].TimeZone, 5.5);
    }
}

TEST_F(RedateComputeTest, FileDateFollowsTheNewExifDateOrTheRule) {
    auto item = Picture("file.jpg", "2018:07:08 09:10:11");
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifChangeStyle(csSingle);
    rule->SetExifDateTime(EncodeDateTime(2001, 2, 3, 4, 5, 6, 0));
    rule->SetChangeFileDate(true);
    TRedateOffsets offsets{0, 0, 0};
    TRedateChanges changes;
    ASSERT_TRUE(rule->ComputeDates(item.get(), offsets, changes));
    ASSERT_EQ(changes.size(), 4u);
    // The file date comes last, after the three EXIF changes, and takes over the date they were
    // given.
    EXPECT_EQ(changes[3].Kind, dteFile);
    EXPECT_EQ(Text(changes[3].DateTime), "2001-02-03 04:05:06");
    EXPECT_DOUBLE_EQ(changes[3].TimeZone, 0); // TZ is UTC

    // Without new EXIF dates the picture's own date still serves, unless the rule gives the date.
    rule->SetChangeExifDate(false);
    // The vector still holds four entries from the call before, so a size of one also shows that
    // ComputeDates starts it afresh.
    ASSERT_TRUE(rule->ComputeDates(item.get(), offsets, changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Text(changes[0].DateTime), "2018-07-08 09:10:11");
    rule->SetFileDateAsExif(false);
    rule->SetFileDate(EncodeDate(2010, 10, 10));
    // 1899-12-30 is day zero of TDateTime, which leaves only the time of day in this value. The
    // result joins the day from FileDate with the time from FileTime.
    rule->SetFileTime(EncodeDateTime(1899, 12, 30, 13, 14, 15, 0));
    ASSERT_TRUE(rule->ComputeDates(item.get(), offsets, changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Text(changes[0].DateTime), "2010-10-10 13:14:15");
}

} // namespace
} // namespace zf
