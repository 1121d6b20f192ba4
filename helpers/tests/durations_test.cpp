#include <gtest/gtest.h>

#include "helpers/durations.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

constexpr int32_t OneTwoThreeFour = 3600000 + 2 * 60000 + 3 * 1000 + 4;

TEST(Durations, DurationStringsByPartsAndUnits) {
    const TTimeParts dhm{tpDays, tpHours, tpMinutes};
    const struct {
        double Duration;
        TTimeParts Parts;
        bool HideZero;
        bool Short;
        const char* Expected;
    } cases[] = {
        {1.5, dhm, true, false, "1 day(s), 12 hour(s)"},
        {1.5, dhm, false, false, "1 day(s), 12 hour(s), 0 min(s)"},
        {1.5, dhm, true, true, "1 d, 12 h"},
        {0, dhm, true, false, "(none)"},
        {0, dhm, true, true, "-"},
        {0, {tpYears}, false, false, "0 year(s)"},
        {400, {tpYears, tpMonths, tpDays}, true, true, "400 d"}, // never split into years or months
        {EncodeTime(0, 0, 5, 250), {tpSeconds, tpMilliseconds}, false, false, "5 sec(s), 250 millisec(s)"},
        {EncodeTime(0, 1, 0, 0), {tpMinutes}, false, true, "1 mi"},
        {2.25, {}, true, false, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDurationString(c.Duration, c.Parts, c.HideZero, c.Short), c.Expected) << c.Expected;
    EXPECT_EQ(GetDateTimeString(1.5, dhm, true, true), "1 d, 12 h");
}

TEST(Durations, DurationSplitsDaysAndTimeOfDay) {
    uint16_t d, h, m, s, ms;
    GetDuration(3 + EncodeTime(4, 5, 6, 7), d, h, m, s, ms);
    EXPECT_EQ((std::array<int, 5>{d, h, m, s, ms}), (std::array<int, 5>{3, 4, 5, 6, 7}));
}

TEST(Durations, MsToTimeStringCarriesPartsLeftOut) {
    const struct {
        int32_t Ms;
        TTimeParts Parts;
        const char* Separator;
        const char* Expected;
    } cases[] = {
        {OneTwoThreeFour, {tpHours, tpMinutes, tpSeconds, tpMilliseconds}, ":", "01:02:03:004"},
        {OneTwoThreeFour, {tpMinutes, tpSeconds}, ":", "62:03"},
        {OneTwoThreeFour, {tpHours, tpMinutes, tpMilliseconds}, ":", "01:02:3004"},
        {OneTwoThreeFour, {tpMilliseconds}, ":", "3723004"},
        {100 * 3600000, {tpHours, tpMinutes}, ".", "100.00"},
        {0, {tpHours, tpMinutes, tpSeconds}, ":", "00:00:00"},
        {59999, {tpSeconds, tpMilliseconds}, " - ", "59 - 999"},
        {OneTwoThreeFour, {}, ":", ""},
        // a negative count is read as the large unsigned one; the carried milliseconds outgrow 32 bits
        {-1, {tpMilliseconds}, ":", "4294967295"},
        {-1, {tpHours, tpMinutes, tpSeconds, tpMilliseconds}, ":", "1193:02:47:295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsToTimeString(c.Ms, c.Parts, c.Separator), c.Expected) << c.Expected;
}

TEST(Durations, MsToTimeValuesSplitsTheCount) {
    uint32_t h, m, s, ms;
    MsToTimeValues(OneTwoThreeFour, h, m, s, ms);
    EXPECT_EQ((std::array<uint32_t, 4>{h, m, s, ms}), (std::array<uint32_t, 4>{1, 2, 3, 4}));
}

TEST(Durations, MillisecondsAndDateTimes) {
    EXPECT_EQ(MsToDateTime(0), 0);
    EXPECT_DOUBLE_EQ(MsToDateTime(3600000), EncodeTime(1, 0, 0, 0));
    EXPECT_EQ(MsToDateTime(86400000), 1.0);
    EXPECT_EQ(MsToDateTime(90000000), 1.0);
    EXPECT_EQ(MsToDateTime(-5), 1.0);
    EXPECT_EQ(DateTimeToMs(EncodeDateTime(2013, 6, 20, 0, 0, 1, 500)), 1500);
    EXPECT_EQ(DateTimeToMs(MsToDateTime(OneTwoThreeFour)), OneTwoThreeFour);
}

TEST(Durations, TimeTextsToMilliseconds) {
    EXPECT_EQ(TimeStringToMs("01:02:03"), 3723000);
    EXPECT_THROW(TimeStringToMs("no time"), EConvertError);
}

} // namespace
} // namespace zf
