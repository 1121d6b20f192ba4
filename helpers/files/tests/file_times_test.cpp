/*
 * Checks reading and setting of file times, the coarser file and folder stamps, and the conversion
 * of 64-bit file times. Values set through the routines are verified twice: by reading them back
 * and by asking the stat tool, which bypasses the code under test. The conversions depend on the
 * global TimeZoneOffset, in hours, so tests that need a known zone set it and it is restored
 * afterwards. Stamps follow the system's own zone instead, which limits the dates their test can
 * use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/local_file.h"
#include "helpers/files/file_times.h"
#include "helpers/time_zones.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A TDateTime counts days, and a day has 86400000 milliseconds.
constexpr TDateTime OneMilliSecond = 1.0 / 86400000;

// A file in a private folder; the program's time-zone offset is restored after each test.
class FileTimes : public testing::Test {
protected:
    testkit::TempDir Dir;
    // Uses Dir in its initializer, so it has to be declared after it.
    std::string Name = Dir.File("file.txt");
    // Read while the fixture is built, before a test body can change the global.
    double SavedOffset = TimeZoneOffset;

    void SetUp() override { testkit::WriteFileBytes(Name, "content"); }
    void TearDown() override {
        TimeZoneOffset = SavedOffset;
        // One test takes the write permission away; this gives it back to the owner.
        fs::permissions(Name, fs::perms::owner_write, fs::perm_options::add);
    }
    // What stat says: seconds since 1970 (UTC) of %Y (last write), %X (last access) or %W (birth, 0 unknown).
    int64_t Stat(const char* format) const {
        return std::stoll(testkit::MustRunTool(std::string("stat -c ") + format + " '" + Name + "'"));
    }
};

TEST_F(FileTimes, ModificationAndAccessTimesAreSetAndReadBack) {
    TimeZoneOffset = 2; // two hours east of GMT, whatever the machine's zone
    const TDateTime modified = EncodeDateTime(2013, 6, 20, 10, 20, 30, 456);
    const TDateTime accessed = EncodeDateTime(2001, 2, 3, 4, 5, 6, 789);
    ASSERT_TRUE(SetFileDateModified(Name, modified));
    ASSERT_TRUE(SetFileTimes(Name, ftAccessed, accessed));

    // The system keeps GMT: stat sees the local times less two hours.
    EXPECT_EQ(Stat("%Y"), DateTimeToUnix(EncodeDateTime(2013, 6, 20, 8, 20, 30, 0)));
    EXPECT_EQ(Stat("%X"), DateTimeToUnix(EncodeDateTime(2001, 2, 3, 2, 5, 6, 0)));

    // The times pass through floating-point days, so equality is tested to half a millisecond,
    // which still catches a wrong millisecond.
    EXPECT_NEAR(FileModified(Name, true), modified, OneMilliSecond / 2);
    EXPECT_NEAR(FileModified(Name, false), EncodeDateTime(2013, 6, 20, 8, 20, 30, 456), OneMilliSecond / 2);
    EXPECT_NEAR(FileLastAccessed(Name, true), accessed, OneMilliSecond / 2);
    EXPECT_NEAR(GetFileTimes(Name, ftModified, true), modified, OneMilliSecond / 2);
    EXPECT_NEAR(GetFileTimes(Name, ftAccessed, false), EncodeDateTime(2001, 2, 3, 2, 5, 6, 789),
                OneMilliSecond / 2);
    // An unknown kind gives 0, the same value as a file that is missing.
    EXPECT_EQ(GetFileTimes(Name, 7, true), 0);
    // With the offset at 2 this expects 10:20:30, the local time, and not the 8:20:30 that the
    // system stores.
    EXPECT_NEAR(FileStampGMT(Name, ftModified), modified, OneMilliSecond / 2);
    EXPECT_NEAR(FileStampGMT(Name, ftAccessed), accessed, OneMilliSecond / 2);
}

TEST_F(FileTimes, CreationTimeCannotBeSet) {
    const TDateTime created = FileCreated(Name, false);
    EXPECT_GT(created, 0);
    // stat prints 0 where the file system records no birth time. FileCreated must still give some
    // time then, but there is nothing to compare it with.
    if (const int64_t birth = Stat("%W"); birth != 0) {
        EXPECT_EQ(DateTimeToUnix(created), birth);
    }

    const TDateTime value = EncodeDateTime(2010, 1, 2, 3, 4, 5, 0);
    EXPECT_FALSE(SetFileDateCreated(Name, value));
    EXPECT_FALSE(SetFileTimes(Name, ftCreated, value));
    // Succeeds although the creation time cannot be set, so true does not mean that all times were
    // changed.
    EXPECT_TRUE(SetFileDate(Name, value)) << "the last-write time is set";
    EXPECT_NEAR(FileModified(Name, true), value, OneMilliSecond / 2);
    if (Stat("%W") != 0) {
        EXPECT_EQ(FileCreated(Name, false), created) << "the birth time stays";
    }
}

TEST_F(FileTimes, FailuresAndOtherKinds) {
    const int64_t modified = Stat("%Y"), accessed = Stat("%X");
    EXPECT_TRUE(SetFileTimes(Name, 5, EncodeDate(2000, 1, 1))) << "an unknown kind changes nothing";
    EXPECT_EQ(Stat("%Y"), modified);
    EXPECT_EQ(Stat("%X"), accessed);

    EXPECT_FALSE(SetFileTimes(Dir.File("missing.txt"), ftModified, EncodeDate(2000, 1, 1)));
    // Linux lets an owner change the times of a file without write permission, so this refusal is
    // a rule of the routine and not of the system.
    fs::permissions(Name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(SetFileDateModified(Name, EncodeDate(2000, 1, 1))) << "a read-only file";
    EXPECT_EQ(Stat("%Y"), modified);

    EXPECT_EQ(FileModified(Dir.File("missing.txt"), true), 0);
    EXPECT_EQ(FileCreated(Dir.File("missing.txt"), false), 0);
    EXPECT_EQ(FileStampGMT("", ftModified), 0);
    EXPECT_EQ(FileStampGMT(Dir.File("missing.txt"), ftModified), 0);
    EXPECT_EQ(FileStamp(Dir.File("missing.txt")), 0);
    EXPECT_EQ(FolderStamp(""), 0);
    EXPECT_EQ(FolderStamp(Dir.File("missing")), 0);
}

TEST_F(FileTimes, StampsAreLocalToTwoSeconds) {
    // Stamps go through the system's own local time, so take a date on which its offset is the current one.
    TDateTime value = EncodeDateTime(2013, 6, 20, 10, 20, 31, 500);
    // If daylight saving makes the June offset differ from the current one, the December date is
    // tried. The assertion after it stops the test where neither fits.
    if (GMTOffsetForDate(value) != TimeZoneOffset) value = EncodeDateTime(2013, 12, 20, 10, 20, 31, 500);
    ASSERT_EQ(GMTOffsetForDate(value), TimeZoneOffset);
    ASSERT_TRUE(SetFileDateModified(Name, value));
    // DOS times hold seconds in steps of two, so 31.5 seconds become 30, which is 1.5 less.
    EXPECT_EQ(FileStamp(Name), value - EncodeTime(0, 0, 1, 500)) << "rounded down to an even second";

    const std::string folder = Dir.File("folder");
    fs::create_directory(folder);
    const int64_t written = std::stoll(testkit::MustRunTool("stat -c %Y '" + folder + "'"));
    // The expected value takes the same route through a DOS date, since the folder's real time is
    // not known beforehand.
    EXPECT_EQ(FolderStamp(folder), DosDateToDateTime(UnixTimeToDosDate(written)));
    EXPECT_EQ(FolderStamp(folder + "/"), FolderStamp(folder));
    EXPECT_EQ(FolderStamp(folder + "\\"), FolderStamp(folder));
    EXPECT_EQ(FileStamp(folder), FolderStamp(folder));
}

TEST(FileTimeToDateTime, ConvertsFileTimesToLocalTime) {
    // There is no fixture here, so the test restores the offset itself. It uses expectations and
    // no assertions, as a failed assertion would return before the last line.
    const double saved = TimeZoneOffset;
    TimeZoneOffset = 0;
    EXPECT_EQ(FileTimeToDateTime(0), 0);
    // File times count steps of 100 nanoseconds from 1601, and this is the count at the start of
    // 1970. So 10000 steps are one millisecond, and 9999 are less than one and are dropped. Zero
    // stands apart: it gives 0, not the year 1601.
    EXPECT_EQ(FileTimeToDateTime(116444736000000000LL), UnixDateDelta) << "1970-01-01";
    EXPECT_EQ(FileTimeToDateTime(10000), EncodeDateTime(1601, 1, 1, 0, 0, 0, 1)) << "before 1899 too";
    EXPECT_EQ(FileTimeToDateTime(116444736000000000LL + 9999), UnixDateDelta) << "to the millisecond";
    TimeZoneOffset = -5.5;
    // The offset is in hours and the date in days, hence the division by 24.
    EXPECT_EQ(FileTimeToDateTime(116444736000000000LL), UnixDateDelta - 5.5 / 24);
    TimeZoneOffset = saved;
}

} // namespace
} // namespace zf
