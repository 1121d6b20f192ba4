// EXIF date texts.

#include <gtest/gtest.h>

#include "metadata/exif_dates.h"
#include "rtl/exceptions.h"

using namespace zf;

TEST(ExifDates, ReadsTheFormAndItsVariants) {
    const TDateTime expected = EncodeDateTime(2013, 6, 20, 10, 20, 30, 0);
    const TDateTime noSeconds = EncodeDateTime(2013, 6, 20, 10, 20, 0, 0);
    struct Case {
        const char* text;
        TDateTime value;
    };
    const Case cases[] = {
        {"2013:06:20 10:20:30", expected},   {"2013-06-20 10:20:30", expected},
        {" 2013/06/20T10:20:30 ", expected}, {"2013.06.20 10:20:30.45+02:00", expected},
        {"2013:06:20 10:20", noSeconds},     {"2013:06:20", EncodeDate(2013, 6, 20)},
        {"0000:00:00 00:00:00", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ExifDateToDateTime(c.text), c.value) << c.text;
    EXPECT_EQ(DateTimeToExifDate(expected), "2013:06:20 10:20:30");
    EXPECT_EQ(ExifDateToDateTime(DateTimeToExifDate(expected)), expected);
}

TEST(ExifDates, RaisesOnTextsItCannotRead) {
    for (const char* text : {"", "yesterday", "2013:13:40 10:20:30", "2013:06:20 xx", "2013:06"})
        EXPECT_THROW(ExifDateToDateTime(text), EConvertError) << text;
}
