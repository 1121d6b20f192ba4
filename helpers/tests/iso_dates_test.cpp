#include "helpers/iso_dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "helpers/tests/date_test_helpers.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

using datetest::At;
using datetest::Text;

// Runs in a zone of its own (Europe/Berlin) and gives the process its zone back afterwards.
class ISODates : public datetest::TimeZoneTest {
protected:
    void SetUp() override {
        TimeZoneTest::SetUp();
        UseZone("Europe/Berlin");
    }
};

TEST_F(ISODates, Writing) {
    const TDateTime value = At(2013, 6, 20, 10, 20, 30, 45);
    struct Case {
        TDateTime value;
        double zone;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {value, 2, isoDateTime, "2013-06-20T10:20:30.045+02:00"},
        {value, 0, isoDateTime, "2013-06-20T10:20:30.045Z"},
        {value, -5.5, isoDateTime, "2013-06-20T10:20:30.045-05:30"},
        {value, 2, isoDate, "2013-06-20+02:00"},
        {value, 2, isoTime, "10:20:30.045+02:00"},
        {value, 2, 7, "+02:00"},
        {At(2013, 6, 20, 10, 20, 30), 2, isoDateTime, "2013-06-20T10:20:30+02:00"},
        {At(2013, 6, 20, 10, 20, 30, 5), 2, isoDateTime, "2013-06-20T10:20:30.005+02:00"},
        {value, 5.75, isoDateTime, "2013-06-20T10:20:30.045+05:45"},
        {value, -0.5, isoDateTime, "2013-06-20T10:20:30.045-00:30"},
        {value, 5 + 20 / 60.0, isoDateTime, "2013-06-20T10:20:30.045+05:20"}, // a hair below 5:20
        {value, -(3 + 7 / 60.0), isoDateTime, "2013-06-20T10:20:30.045-03:07"},
        {value, 12.75, isoDate, "2013-06-20+12:45"},
        {value, DefaultTimeZone, isoDateTime, "2013-06-20T10:20:30.045+02:00"}, // Berlin's offset in June
        {At(2013, 1, 20, 10), DefaultTimeZone, isoDateTime, "2013-01-20T10:00:00+01:00"},
        {At(1, 1, 1), 0, isoDate, "0001-01-01Z"},
        {At(9999, 12, 31, 23, 59, 59, 999), 14, isoDateTime, "9999-12-31T23:59:59.999+14:00"},
        {At(1899, 12, 29, 6), 0, isoDateTime, "1899-12-29T06:00:00Z"},
        {0, 1, isoTime, "00:00:00+01:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeToISODateString(c.value, c.zone, c.kind), c.expected)
            << Text(c.value) << " " << c.zone;
}

TEST_F(ISODates, Reading) {
    constexpr double none = DefaultTimeZone;
    struct Case {
        const char* text;
        const char* expected;
        double zone;
    };
    const Case cases[] = {
        {"2013-06-20T10:20:30+02:00", "2013-06-20 10:20:30.000", 2},
        {"2013-06-20T10:20:30Z", "2013-06-20 10:20:30.000", 0},
        {"2013-06-20T10:20:30-0530", "2013-06-20 10:20:30.000", -5.5},
        {"2013-06-20T10:20:30-05:30", "2013-06-20 10:20:30.000", -5.5},
        {"2013-06-20T10:20:30+0200", "2013-06-20 10:20:30.000", 2},
        {"2013-06-20T10:20:30", "2013-06-20 10:20:30.000", none},
        {"2013-06-20t10:20:30", "2013-06-20 10:20:30.000", none},
        {"2013-06-20T10:20:30.050", "2013-06-20 10:20:30.050", none},
        {"2013-06-20T10:20:30,5", "2013-06-20 10:20:30.500", none},
        {"2013-06-20T10:20:30.045+02:00", "2013-06-20 10:20:30.045", 2},
        {"2013-06-20T10:20:30.5Z", "2013-06-20 10:20:30.500", 0},
        {"2013-06-20T10:20:30.x", "2013-06-20 10:20:30.000", none}, // a fraction that is no number counts 0
        {"2013-06-20T10:20", "2013-06-20 10:20:00.000", none},
        {"2013-06-20 10:20:30", "2013-06-20 10:20:30.000", none},
        {"2013:06:20 10:20:30", "2013-06-20 10:20:30.000", none}, // EXIF
        {"2013:06:20 10:20:30+02:00", "2013-06-20 10:20:30.000", 2},
        {"20130620T102030", "2013-06-20 10:20:30.000", none},
        {"20130620T102030+0200", "2013-06-20 10:20:30.000", 2},
        {"20130620", "2013-06-20 00:00:00.000", none},
        {"201306", "2013-06-01 00:00:00.000", none},
        {"2013-06", "2013-06-01 00:00:00.000", none},
        {"2013-06-20", "2013-06-20 00:00:00.000", none},
        {"2013-06-20+02:00", "2013-06-20 00:00:00.000", 2},
        {"2013-06-20-05:30", "2013-06-20 00:00:00.000", -5.5},
        {"2013-06-20Z", "2013-06-20 00:00:00.000", 0},
        {"2013--06-20", "2013-06-20 00:00:00.000", none},
        // A "+" turned into a space by URL decoding still reads as a zone after a time.
        {"2013-06-20T10:20:30 02:00", "2013-06-20 10:20:30.000", 2},
        {"2013-06-20 10:20:30 0200", "2013-06-20 10:20:30.000", 2},
        // ... but the space between a date and a time of hours and minutes is no zone.
        {"2013-06-20 10:20", "2013-06-20 10:20:00.000", none},
        {"2013:06:20 10:20", "2013-06-20 10:20:00.000", none},
        {"2013", "2013-01-01 00:00:00.000", none},
        // Impossible dates and times count as 0.
        {"2013-02-30T10:20:30", "1899-12-30 10:20:30.000", none},
        {"2013-06-20T25:20:30", "2013-06-20 00:00:00.000", none},
        {"2013-00-20", "1899-12-30 00:00:00.000", none},
        {"T10:20:30", "1899-12-30 10:20:30.000", none},
        {"1899-12-29T06:00:00", "1899-12-29 06:00:00.000", none},
        // The locale's forms (d/m/y with "-" in the default settings) as the last resort.
        {"20-06-2013 10:20", "2013-06-20 10:20:00.000", none},
        {"13-06-2013", "2013-06-13 00:00:00.000", none}, // ends in a year, not in the zone -20:13
        {"10:20:30+02:00", "1899-12-30 10:20:30.000", 2},
        {"10:20:30", "1899-12-30 10:20:30.000", none},
        {"no date at all", "1899-12-30 00:00:00.000", none},
    };
    for (const Case& c : cases) {
        double zone = 12345;
        const TDateTime value = ISODateStringToDateTime(c.text, zone);
        EXPECT_EQ(Text(value), c.expected) << c.text;
        EXPECT_EQ(zone, c.zone) << c.text;
    }
}

TEST_F(ISODates, ShortTextsGiveZeroAndTheLocalOffset) {
    const double saved = TimeZoneOffset;
    TimeZoneOffset = 3.5;
    for (const char* text : {"", "abc", "  12  ", "Z"}) {
        double zone = 0;
        EXPECT_EQ(ISODateStringToDateTime(text, zone), 0) << text;
        EXPECT_EQ(zone, 3.5) << text;
    }
    TimeZoneOffset = saved;
}

TEST_F(ISODates, AZoneWhoseHoursAreNoNumberRaises) {
    double zone = 0;
    EXPECT_THROW(ISODateStringToDateTime("2013-06-20T10:20:30+ab:00", zone), EConvertError);
    EXPECT_THROW(ISODateStringToDateTime("2013-06-20T10:20:30-02:0q", zone), EConvertError);
}

TEST_F(ISODates, EveryWrittenFormReadsBack) {
    const TDateTime values[] = {At(2013, 6, 20, 10, 20, 30, 45),
                                At(2024, 2, 29, 23, 59, 59, 999),
                                At(2000, 1, 1),
                                At(1900, 3, 1, 0, 0, 1),
                                At(9999, 12, 31, 12),
                                At(1, 1, 1, 1, 2, 3, 4)};
    const double zones[] = {0, 2, -5.5, 5.75, -12, 14, 5 + 20 / 60.0, -(3 + 7 / 60.0)};
    for (TDateTime value : values)
        for (double zone : zones) {
            double zoneRead = 0;
            const std::string text = DateTimeToISODateString(value, zone, isoDateTime);
            EXPECT_EQ(Text(ISODateStringToDateTime(text, zoneRead)), Text(value)) << text;
            EXPECT_EQ(DateTimeToISODateString(value, zoneRead, isoDateTime), text);
            const std::string date = DateTimeToISODateString(value, zone, isoDate);
            EXPECT_EQ(ISODateStringToDateTime(date, zoneRead), DateOf(value)) << date;
            EXPECT_EQ(DateTimeToISODateString(value, zoneRead, isoDate), date);
        }
}

} // namespace
} // namespace zf
