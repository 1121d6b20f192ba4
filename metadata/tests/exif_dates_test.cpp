// EXIF date texts.

#include <gtest/gtest.h>

#include "metadata/exif_dates.h"
#include "rtl/exceptions.h"

using namespace zf;

// Checks three conversions against each other: a forgiving reader that keeps the components read
// before the first bad one, a writer for the standard form, and a strict reader that reports
// whether a text is a date at all. The same kinds of damaged text appear for both readers, which
// shows where they part: "2013:05" is a date to the first and refused by the strict one.
TEST(ExifDates, ReadsComponentsByPositionUntilOneFails) {
    const TDateTime noon = EncodeDateTime(2013, 5, 1, 12, 0, 0, 0);
    struct Case {
        const char* text;
        TDateTime value;
    };
    // A last part of 25 or 450 counts as milliseconds, but "45+02:00" is not a number and leaves
    // 0. Without a readable year the result is the first day of 1899.
    const Case cases[] = {
        {"2013:05:01 12:00:00", noon},
        {"13:05:01 12:00:00", noon},
        {"2013-05-01T12:00:00", noon},
        {"2013:05:01 12:00:00:25", EncodeDateTime(2013, 5, 1, 12, 0, 0, 25)},
        {"2013:05:01 12:00:00.450", EncodeDateTime(2013, 5, 1, 12, 0, 0, 450)},
        {"2013.06.20 10:20:30.45+02:00", EncodeDateTime(2013, 6, 20, 10, 20, 30, 0)},
        // Out of range: the component is reset and nothing after it is read.
        {"2013:13:01 10:00:00", EncodeDate(2013, 1, 1)},
        {"2013:02:30 10:00:00", EncodeDate(2013, 2, 1)},
        {"2012:02:29 10:00:00", EncodeDateTime(2012, 2, 29, 10, 0, 0, 0)},
        {"2013:05:01 25:30:00", EncodeDate(2013, 5, 1)},
        {"2013:05:01 10:60:30", EncodeDateTime(2013, 5, 1, 10, 0, 0, 0)},
        // Short or unreadable: what was read stays.
        {"2013:05", EncodeDate(2013, 5, 1)},
        {"2013", EncodeDate(2013, 1, 1)},
        {"2013:05:01 xx", EncodeDate(2013, 5, 1)},
        {"", EncodeDate(1899, 1, 1)},
        {"yesterday", EncodeDate(1899, 1, 1)},
        {"0000:00:00 00:00:00", EncodeDate(1899, 1, 1)},
        {"2013:00:00", EncodeDate(2013, 1, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(ExifDateToDateTime(c.text), c.value) << c.text;
}

// Hour 25 is reset to 0 in the table above, while 24 passes the reader's range check and fails
// only in the encoding.
TEST(ExifDates, AnHourOf24IsReadButCannotBeEncoded) {
    EXPECT_THROW(ExifDateToDateTime("2013:05:01 24:00:00"), EConvertError);
}

TEST(ExifDates, WritesTheStandardFormAndReadsItBack) {
    // Whole seconds, since the written form has no place for milliseconds.
    const TDateTime value = EncodeDateTime(2013, 6, 20, 10, 20, 30, 0);
    EXPECT_EQ(DateTimeToExifDate(value), "2013:06:20 10:20:30");
    EXPECT_EQ(ExifDateToDateTime(DateTimeToExifDate(value)), value);
}

TEST(ExifDates, TheStrictReadingTellsDatesFromOtherTexts) {
    const TDateTime expected = EncodeDateTime(2013, 6, 20, 10, 20, 30, 0);
    struct Case {
        const char* text;
        bool read;
        TDateTime value;
    };
    const Case cases[] = {
        {"2013:06:20 10:20:30", true, expected},   {" 2013/06/20T10:20:30 ", true, expected},
        {"2013-06-20 10:20", true, EncodeDateTime(2013, 6, 20, 10, 20, 0, 0)},
        {"2013:06:20", true, EncodeDate(2013, 6, 20)},
        {"", false, 0},                             {"not a date", false, 0},
        {"2013:13:40 10:20:30", false, 0},          {"2013:06", false, 0},
        {"0000:00:00 00:00:00", false, 0},
    };
    for (const Case& c : cases) {
        TDateTime value = 0;
        EXPECT_EQ(TryReadExifDate(c.text, value), c.read) << c.text;
        // The value is compared only after a successful reading; a refusal sets no expectation for
        // it.
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
