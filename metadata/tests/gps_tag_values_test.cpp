// The EXIF GPS tag values of TGPSReadWrite: rationals as stored, coordinates, bytes and times written into
// tags and read back, the coordinate and stamp texts, and a position written into a JPEG as exiftool reads it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framework/stream_classes.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Checks how GPS values become tag bytes and come back: single rationals, whole positions, bytes
// and times, then the coordinate texts, and last a real JPEG read by exiftool. Words exposes a
// tag's stream as little-endian 32-bit numbers, two to a rational, so the tests can compare the
// stored pairs themselves and not just the value read back. Most tests use one tag that belongs to
// no file, and clear its stream where StoreValue would otherwise append.
std::vector<uint32_t> Words(TTifTag* tag) {
    std::vector<uint32_t> words(static_cast<size_t>(tag->Data()->Size() / 4));
    const auto* bytes = static_cast<const uint8_t*>(tag->Data()->Memory());
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | uint32_t(bytes[4 * i + 3]) << 24;
    return words;
}

// Each test gets a new fixture from gtest, so the tag starts without data from another test.
class GpsTagValues : public ::testing::Test {
protected:
    Owned<TGPSReadWrite> FGps = MakeOwned<TGPSReadWrite>();
    Owned<TTifTag> FTag = MakeOwned<TTifTag>();
};

TEST_F(GpsTagValues, StoredRationalsUseTheSmallestPowerOfTen) {
    struct Case {
        double value;
        uint32_t numerator, denominator;
    };
    // The denominator grows by tens up to 100000 and the numerator is truncated. As a binary
    // double 12.34 lies just off its decimal value, so it ends as 1233999/100000 and not 1234/100.
    const Case cases[] = {{0, 0, 1},           {30, 30, 1},         {0.5, 5, 10},
                          {12.25, 1225, 100},  {1.0 / 3, 33333, 100000}, {12.34, 1233999, 100000}};
    for (const Case& c : cases) {
        FTag->Data()->Clear();
        FGps->StoreValue(FTag.get(), c.value);
        EXPECT_EQ(Words(FTag.get()), (std::vector<uint32_t>{c.numerator, c.denominator})) << c.value;
    }
    // StoreValue appends at the stream's position.
    FGps->StoreValue(FTag.get(), 2);
    // The stream was not cleared after the last case, so two pairs make four words.
    EXPECT_EQ(Words(FTag.get()).size(), 4u);
}

TEST_F(GpsTagValues, WrittenValuesReadBack) {
    FGps->WriteGpsPos(FTag.get(), 52.508333);
    EXPECT_EQ(FTag->DataFormat(), tdfUnsignedRational);
    EXPECT_EQ(FTag->Components(), 3);
    EXPECT_EQ(FTag->Data()->Position(), 0);
    const std::vector<uint32_t> words = Words(FTag.get());
    ASSERT_EQ(words.size(), 6u);
    // 52.508333 is 52 degrees, 30 minutes and about 29.9988 seconds. Each part is a pair, so words
    // 0 and 2 are whole degrees and minutes, and word 5 is the denominator of the seconds.
    EXPECT_EQ(words[0], 52u);
    EXPECT_EQ(words[2], 30u);
    EXPECT_EQ(words[5], 100000u);
    for (double value : {0.0, 52.508333, 13.4049541, 179.9999999, 0.000001}) {
        FGps->WriteGpsPos(FTag.get(), value);
        // One unit is 1/100000 of a second, or about 2.8e-9 degrees; the factor 1.01 leaves room
        // for rounding in the arithmetic.
        EXPECT_NEAR(FGps->ReadGpsPos(FTag.get()), value, 1.01 / 100000 / 3600) << value;  // a truncated unit at most
    }

    FGps->WriteByteValue(FTag.get(), 1);
    EXPECT_EQ(FTag->DataFormat(), tdfUnsignedByte);
    EXPECT_EQ(FTag->Components(), 1);
    EXPECT_EQ(FTag->Data()->Size(), 1);

    FGps->WriteTimeValue(FTag.get(), EncodeTime(14, 5, 9, 750));
    // Three whole numbers over 1; the 750 milliseconds are dropped.
    EXPECT_EQ(Words(FTag.get()), (std::vector<uint32_t>{14, 1, 5, 1, 9, 1}));

    EXPECT_EQ(FGps->ReadGpsPos(nullptr), 0);
    FTag->Data()->Clear();
    FGps->StoreValue(FTag.get(), 1);
    FGps->StoreValue(FTag.get(), 2);
    // A position needs three pairs, 24 bytes. With two it reads as 0, and the third pair below
    // completes it.
    EXPECT_EQ(FGps->ReadGpsPos(FTag.get()), 0);  // 16 bytes
    FGps->StoreValue(FTag.get(), 3);
    EXPECT_NEAR(FGps->ReadGpsPos(FTag.get()), 1 + 2 / 60.0 + 3 / 3600.0, 1e-12);
    // A zero denominator does not make the position infinite.
    const uint32_t zero[6] = {52, 1, 30, 0, 0, 0};
    FTag->Data()->Clear();
    FTag->Data()->WriteBuffer(zero, sizeof zero);
    // The minutes 30/0 and seconds 0/0 count as nothing, which leaves the 52 degrees.
    EXPECT_EQ(FGps->ReadGpsPos(FTag.get()), 52);
}

// What a tag cannot hold is refused rather than written as whatever a conversion makes of it.
TEST_F(GpsTagValues, ValuesATagCannotHoldAreRefused) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    // 4294967296 is one more than an unsigned 32-bit numerator can hold.
    for (double value : {nan, inf, -inf, -1.0, 4294967296.0, 1e300}) {
        FTag->Data()->Clear();
        EXPECT_THROW(FGps->StoreValue(FTag.get(), value), EConvertError) << value;
        // The refusal comes before any byte is written, so no half pair is left behind.
        EXPECT_EQ(FTag->Data()->Size(), 0) << value;
    }
    for (double value : {nan, inf, -inf, -0.5, 180.0001, 1e300}) {
        FTag->Data()->Clear();
        EXPECT_THROW(FGps->WriteGpsPos(FTag.get(), value), EConvertError) << value;
        EXPECT_EQ(FTag->Data()->Size(), 0) << value;
    }
    // The largest values still fit: a denominator that would overflow the numerator stays smaller.
    FTag->Data()->Clear();
    FGps->StoreValue(FTag.get(), 4294967295.5);
    // A tenfold numerator would not fit in 32 bits, so the denominator stays 1 and the half is cut
    // off.
    EXPECT_EQ(Words(FTag.get()), (std::vector<uint32_t>{4294967295u, 1}));
    FTag->Data()->Clear();
    FGps->StoreValue(FTag.get(), 100000.25);
    EXPECT_EQ(Words(FTag.get()), (std::vector<uint32_t>{10000025u, 100}));
    // The stream still holds a pair here; reading 180 back shows that WriteGpsPos replaces old
    // data, where StoreValue appends.
    FGps->WriteGpsPos(FTag.get(), 180);
    EXPECT_EQ(FGps->ReadGpsPos(FTag.get()), 180);
    // Stored coordinates past 180 degrees read as none.
    EXPECT_EQ(FGps->TifGPSCoord2Deg("4000000000/1,0/1,0/1", "N"), cNoGPSCoordinate);
    // One second past the limit is refused, while exactly 180 in the next line is valid and turns
    // negative for west.
    EXPECT_EQ(FGps->TifGPSCoord2Deg("180/1,0/1,1/1", "W"), cNoGPSCoordinate);
    EXPECT_EQ(FGps->TifGPSCoord2Deg("180/1,0/1,0/1", "W"), -180);
}

TEST_F(GpsTagValues, CoordinateTextsAndStamps) {
    struct Case {
        const char* coord;
        const char* ref;
        double degrees;
    };
    // The reference's first letter decides the sign in either case. 13/1,7/1,30/1 is 13 + 7/60 +
    // 30/3600 = 13.125. Parts without a slash or with a zero denominator add nothing, and an empty
    // coordinate or reference gives no coordinate.
    const Case cases[] = {
        {"52/1,30/1,1234/100", "N", 52 + 30 / 60.0 + 12.34 / 3600},
        {"52/1,30/1,1234/100", "S", -(52 + 30 / 60.0 + 12.34 / 3600)},
        {"105/2", "e", 52.5},
        {"52/1,30/1", "N", 52.5},
        {"52.5,0,0", "N", 0},
        {"52/0,30/1", "N", 0.5},
        {"13/1,7/1,30/1", "w", -13.125},
        {"13/1,7/1,30/1", "East", 13.125},
        {"", "N", cNoGPSCoordinate},
        {"52/1", "", cNoGPSCoordinate},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FGps->TifGPSCoord2Deg(c.coord, c.ref), c.degrees, 1e-9) << c.coord << " " << c.ref;
    EXPECT_EQ(FGps->TifGPSCoord2XMPGps("52/1,30/1,0/1", "N"), "52,30.000000N");
    // Seconds are folded into decimal minutes: 7 + 30/60 = 7.5.
    EXPECT_EQ(FGps->TifGPSCoord2XMPGps("13/1,7/1,30/1", "W"), "13,7.500000W");

    EXPECT_EQ(FGps->XMPGpsDateTime("2012:07:14", "09:30:00"), EncodeDate(2012, 7, 14) + EncodeTime(9, 30, 0, 0));
    // A time without seconds is not used, and the date stands alone; spaces around the date do no
    // harm.
    EXPECT_EQ(FGps->XMPGpsDateTime(" 2012:07:14 ", "09:30"), EncodeDate(2012, 7, 14));
}

using GpsTagFile = metatest::TifFileTest;

TEST_F(GpsTagFile, APositionWrittenIntoAJpegIsWhatExiftoolReads) {
    const std::string path = Write("gps.jpg", {});
    testkit::MustRunTool("convert -size 32x24 xc:navy '" + path + "'");
    // Puts the four GPS tags into the file first, since the test looks them up and overwrites
    // them.
    testkit::MustRunTool("exiftool -q -overwrite_original -GPSLatitude=1 -GPSLatitudeRef=N -GPSLongitude=1 "
                         "-GPSLongitudeRef=E '" + path + "'");
    auto gps = MakeOwned<TGPSReadWrite>();
    {
        // The block ends the life of this TTif before exiftool opens the same file.
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(false, false);
        TTifTag* latitude = tif->FindTag(2, 16);
        TTifTag* longitude = tif->FindTag(4, 16);
        ASSERT_TRUE(latitude && longitude);
        gps->WriteGpsPos(latitude, 52.5163);
        gps->WriteGpsPos(longitude, 70.3776);
        // The stored position has no sign, so 70.3776 goes into the longitude tag and west is told
        // by the reference tag alone.
        tif->FindTag(3, 16)->SetValue(Variant(gps->LonDirection(-70.3776)));
        tif->UpdateTags();
    }
    // With -n exiftool prints plain signed degrees, so a wrong reference would show as a positive
    // longitude.
    const std::string out = testkit::MustRunTool("exiftool -n -s -s -s -GPSLatitude -GPSLongitude '" + path + "'");
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &lat, &lon), 2) << out;
    EXPECT_NEAR(lat, 52.5163, 1e-7);
    EXPECT_NEAR(lon, -70.3776, 1e-7);
    // A new container reads the file again, so the last check sees the saved bytes and not tags
    // left in memory.
    auto again = MakeOwned<TTif>();
    again->SetFileName(path);
    again->Load(false, false);
    EXPECT_NEAR(gps->ReadGpsPos(again->FindTag(2, 16)), 52.5163, 1e-7);
}

} // namespace
} // namespace zf
