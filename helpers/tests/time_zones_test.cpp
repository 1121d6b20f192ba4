#include "helpers/time_zones.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "helpers/tests/date_test_helpers.h"
#include "rtl/date_format.h"

namespace zf {
namespace {

using datetest::At;
using datetest::Text;

// Runs a test in the time zones it names and gives the process its own zone back afterwards.
class TimeZones : public datetest::TimeZoneTest {
protected:
    void SetUp() override {
        TimeZoneTest::SetUp();
        FSavedOffset = TimeZoneOffset;
    }
    void TearDown() override {
        TimeZoneTest::TearDown();
        TimeZoneOffset = FSavedOffset;
    }

private:
    double FSavedOffset = 0;
};

TEST_F(TimeZones, OffsetsFollowTheDaylightRulesOfTheZone) {
    struct Case {
        const char* zone;
        TDateTime local;
        double hours;
    };
    const Case cases[] = {
        {"Europe/Berlin", At(2013, 7, 15, 12), 2},
        {"Europe/Berlin", At(2013, 1, 15, 12), 1},
        {"Europe/Berlin", At(2024, 3, 31, 1, 59, 59), 1}, // just before clocks go forward at 02:00
        {"Europe/Berlin", At(2024, 3, 31, 2, 30), 2},     // skipped hour: daylight time
        {"Europe/Berlin", At(2024, 3, 31, 3, 0), 2},
        {"Europe/Berlin", At(2024, 10, 27, 1, 59), 2},
        {"Europe/Berlin", At(2024, 10, 27, 2, 30), 2}, // occurs twice: the first (daylight) one
        {"Europe/Berlin", At(2024, 10, 27, 3, 0), 1},
        {"Europe/Berlin", At(1945, 7, 1, 12), 3}, // the database's history: double summer time
        {"Europe/Berlin", At(1975, 7, 1, 12), 1}, // no daylight saving in the 1970s
        {"Australia/Sydney", At(2013, 1, 15, 12), 11},
        {"Australia/Sydney", At(2013, 7, 15, 12), 10},
        {"Australia/Sydney", At(2024, 10, 6, 2, 30), 11}, // skipped hour
        {"Australia/Sydney", At(2024, 4, 7, 2, 30), 11},  // occurs twice
        {"Australia/Sydney", At(2024, 4, 7, 3, 0), 10},
        {"America/New_York", At(2024, 1, 10), -5},
        {"America/New_York", At(2024, 7, 10), -4},
        {"America/St_Johns", At(2024, 1, 10), -3.5},
        {"America/St_Johns", At(2024, 7, 10), -2.5},
        {"Asia/Kolkata", At(2024, 1, 10), 5.5},
        {"Asia/Kolkata", At(2024, 7, 10), 5.5},
        {"Asia/Kathmandu", At(2024, 7, 10), 5.75},
        {"UTC", At(2024, 1, 10), 0},
        {"UTC", At(2024, 7, 10), 0},
        {"Europe/Berlin", At(1899, 12, 29, 6), 1}, // before 1899-12-30, negative values
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(GMTOffsetForDate(c.local), c.hours) << c.zone << " " << Text(c.local);
    }
}

// Every half hour of two years, as the system's own conversion gives it: GMTDate must lead each local time
// back to its GMT instant (the first one for local times that occur twice).
TEST_F(TimeZones, GMTDateInvertsTheSystemsLocalTimeAcrossEveryChange) {
    for (const char* zone : {"Europe/Berlin", "Australia/Sydney", "America/New_York", "Asia/Kathmandu"}) {
        UseZone(zone);
        std::map<int64_t, int64_t> firstInstantOfLocal;
        const time_t from = 1704067200; // 2024-01-01 00:00 GMT
        for (time_t instant = from; instant < from + 2 * 366 * 86400; instant += 1800) {
            tm parts{};
            ASSERT_NE(localtime_r(&instant, &parts), nullptr);
            firstInstantOfLocal.emplace(instant + parts.tm_gmtoff, instant);
        }
        int mismatches = 0;
        for (const auto& [local, instant] : firstInstantOfLocal) {
            const TDateTime localTime = UnixToDateTime(local);
            const TDateTime gmt = GMTDate(localTime);
            if (Text(gmt) != Text(UnixToDateTime(instant)) && ++mismatches <= 5)
                ADD_FAILURE() << zone << " " << Text(localTime) << " gave " << Text(gmt) << ", the system "
                              << Text(UnixToDateTime(instant));
        }
        EXPECT_EQ(mismatches, 0) << zone;
    }
}

TEST_F(TimeZones, GMTDateAndToGMTTime) {
    UseZone("Europe/Berlin");
    EXPECT_EQ(Text(GMTDate(At(2013, 7, 15, 12))), "2013-07-15 10:00:00.000");
    EXPECT_EQ(Text(GMTDate(At(2013, 1, 1, 0, 30))), "2012-12-31 23:30:00.000");
    EXPECT_EQ(Text(GMTDate(At(1899, 12, 30, 0, 30))), "1899-12-29 23:30:00.000");
    EXPECT_EQ(Text(GMTDate(At(1899, 12, 29, 6))), "1899-12-29 05:00:00.000");
    // ToGMTTime uses TimeZoneOffset, whatever the date.
    TimeZoneOffset = 5.5;
    EXPECT_EQ(Text(ToGMTTime(At(2013, 1, 15, 12))), "2013-01-15 06:30:00.000");
    EXPECT_EQ(Text(ToGMTTime(At(1899, 12, 29, 6))), "1899-12-29 00:30:00.000");
    TimeZoneOffset = -3.5;
    EXPECT_EQ(Text(ToGMTTime(At(2013, 12, 31, 22))), "2014-01-01 01:30:00.000");
}

TEST_F(TimeZones, TimeZoneOffsetStartsAsTheCurrentOffset) {
    // Set when the library started, in the zone the process started with (restored by the fixture first).
    TearDown();
    EXPECT_EQ(TimeZoneOffset, GMTOffsetForDate(Now()));
}

TEST(UnixStamps, NoZoneConversionAndMilliseconds) {
    EXPECT_EQ(Text(UnixToDateTime(0)), "1970-01-01 00:00:00.000");
    EXPECT_EQ(DateTimeToUnixStamp(At(1970, 1, 2, 12)), 129600);
    EXPECT_EQ(DateTimeToUnixStamp(At(2013, 6, 20, 10, 20, 30, 45)), 1371723630.045);
    EXPECT_EQ(DateTimeToUnixStamp(At(1969, 12, 31, 18)), -21600);
    // Before 1899-12-30 the time of day still counts forward from midnight.
    EXPECT_EQ(DateTimeToUnixStamp(At(1899, 12, 29, 6)), -2209226400.0);
    EXPECT_EQ(Text(UnixToDateTime(INT32_MIN)), "1901-12-13 20:45:52.000");
    EXPECT_EQ(Text(UnixToDateTime(INT32_MAX)), "2038-01-19 03:14:07.000");
    // The same stamps as the C library's timegm, the date-time read as GMT.
    for (int year : {1, 1600, 1899, 1900, 1969, 1970, 2000, 2024, 2038, 2106, 9999}) {
        for (int month : {1, 2, 12}) {
            tm parts{};
            parts.tm_year = year - 1900;
            parts.tm_mon = month - 1;
            parts.tm_mday = 28;
            parts.tm_hour = 13;
            parts.tm_min = 14;
            parts.tm_sec = 15;
            const TDateTime value = At(year, month, 28, 13, 14, 15);
            EXPECT_EQ(DateTimeToUnixStamp(value), static_cast<double>(timegm(&parts))) << Text(value);
            EXPECT_EQ(Text(UnixToDateTime(static_cast<int64_t>(DateTimeToUnixStamp(value)))), Text(value));
        }
    }
}

} // namespace
} // namespace zf
