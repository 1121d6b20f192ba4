// Positions and their texts: the no-position record, degrees, minutes and seconds, the XMP coordinate and
// rational texts, the four text styles, distances and the midpoint.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "metadata/gps/gps_read_write.h"
#include "rtl/exceptions.h"
#include "rtl/format_settings.h"

namespace zf {
namespace {

// Checks the calculations and text conversions of TGPSReadWrite, and the place records in
// TGPSLocations, without any server. Each fixture test gets a fresh reader, and most feed it fixed
// values or tables of rows and compare the result. The default format settings are shared by the
// whole process, so the test that changes the decimal separator has to put it back.
class GpsPositions : public ::testing::Test {
protected:
    Owned<TGPSReadWrite> FGps = MakeOwned<TGPSReadWrite>();
};

TEST(GpsLocation, StartsWithoutPositionAndNamesItsPlaceInTheCaption) {
    auto list = MakeOwned<TGPSLocations>();
    TGPSLocation* item = static_cast<TGPSLocation*>(list->Add());
    EXPECT_FALSE(item->HasGPS());
    EXPECT_FALSE(item->HasGEOLocation());
    EXPECT_EQ(item->Latitude(), 90);
    item->SetCity("Lyon");
    EXPECT_TRUE(item->HasGEOLocation());
    EXPECT_FALSE(item->HasGPS());
    // The altitude alone is enough for HasGPS, though the latitude was never set and still has its
    // starting value of 90.
    item->SetAltitude(12);
    EXPECT_TRUE(item->HasGPS());

    TGPSLocation* home = list->AddLocation(45.76, 4.83, 170, "Main Street 4", "Lyon", "Rhone", "FR", "France");
    home->SetName("Home");
    // The caption is the name followed by street, city and country in parentheses; state and
    // country code are left out. Without a name, as for the pier below, the street takes its
    // place, and the empty city leaves no stray comma.
    EXPECT_EQ(home->Caption(), "Home (Main Street 4,Lyon,France)");
    TGPSLocation* pier = list->AddLocation(60, 5, 0, "Pier", "", "", "NO", "Norway");
    EXPECT_EQ(pier->Caption(), "Pier (Norway)");
    EXPECT_EQ(list->Items(2), pier);
    EXPECT_EQ(pier->CountryCode(), "NO");
}

TEST_F(GpsPositions, DegreesMinutesAndSecondsKeepTheSign) {
    EXPECT_DOUBLE_EQ(FGps->Deg2GpsPos(52, 30, 36), 52.51);
    double d = 0, m = 0, s = 0;
    FGps->GpsPos2Deg(52.51, d, m, s);
    EXPECT_EQ(d, 52);
    EXPECT_EQ(m, 30);
    EXPECT_NEAR(s, 36, 1e-9);
    // Each part carries the sign: 13.125 is 13 degrees, 7 minutes and 30 seconds, and all three
    // come back negative. Code that prints them with a direction letter must drop the sign from
    // each.
    FGps->GpsPos2Deg(-13.125, d, m, s);
    EXPECT_EQ(d, -13);
    EXPECT_EQ(m, -7);
    EXPECT_NEAR(s, -30, 1e-9);
    // Zero counts as north; a value has to be below zero to become "S".
    EXPECT_EQ(FGps->LatDirection(0), "N");
    EXPECT_EQ(FGps->LatDirection(-0.1), "S");
    EXPECT_EQ(FGps->LonDirection(-0.1), "W");
}

TEST_F(GpsPositions, CoordinateTextsReadBackOrGiveZero) {
    struct Case {
        const char* text;
        double xmp;       // XMPGpsPos2Deg
        double anyForm;   // GPSStrToFloat
    };
    // The XMP reader insists on a direction letter, while GPSStrToFloat also takes a plain signed
    // number, so "52" gives 0 and 52. "13,7.5W" is 13 + 7.5 / 60 = 13.125, negated for west.
    // Unreadable text gives 0 in both, which a caller cannot tell from a real 0.
    const Case cases[] = {
        {"52,30.000000N", 52.5, 52.5},
        {"13,7.5W", -13.125, -13.125},
        {"52,30,15.5N", 52 + 30 / 60.0 + 15.5 / 3600, 52 + 30 / 60.0 + 15.5 / 3600},
        {"52,30,15.5s", -(52 + 30 / 60.0 + 15.5 / 3600), -(52 + 30 / 60.0 + 15.5 / 3600)},
        {"52", 0, 52},
        {"-13.25", 0, -13.25},
        {"52.5N", 0, 0},
        {"1,2,3,4N", 0, 0},
        {"1,2,3.5X,4N", 1 + 2 / 60.0 + 3.5 / 3600.0, 0},
        {"abc,12N", 0, 0},
        {"", 0, 0},
        // Not numbers, and past what a latitude or longitude can be, read as nothing.
        {"NaN", 0, 0},
        {"inf", 0, 0},
        {"-Infinity", 0, 0},
        {"nan,30N", 0, 0},
        {"52,nanN", 0, 0},
        {"1e308,1e308N", 0, 0},
        {"181,0E", 0, 0},
        {"-180.5", 0, 0},
        {"179,59.9W", -(179 + 59.9 / 60), -(179 + 59.9 / 60)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FGps->XMPGpsPos2Deg(c.text), c.xmp, 1e-12) << c.text;
        EXPECT_NEAR(FGps->GPSStrToFloat(c.text), c.anyForm, 1e-12) << c.text;
    }
    // The XMP text has whole degrees and minutes with six decimals: 0.125 degrees is 0 and 0.125 *
    // 60 = 7.5 minutes. The letter is put in upper case, and an empty one adds nothing.
    EXPECT_EQ(FGps->Deg2XMPGpsPos(52.5, "n"), "52,30.000000N");
    EXPECT_EQ(FGps->Deg2XMPGpsPos(0.125, "W"), "0,7.500000W");
    EXPECT_EQ(FGps->Deg2XMPGpsPos(1, ""), "1,0.000000");
}

TEST_F(GpsPositions, OnlyFiniteNumbersAndPlacesOnEarthPass) {
    // "1e999" is written as a number but is too large for a double, so it is refused like the
    // infinities.
    for (const char* text : {"nan", "NaN", "inf", "-INF", "infinity", "1e999"})
        EXPECT_THROW(GPSTextToNumber(text), EConvertError) << text;
    EXPECT_EQ(GPSTextToNumber("-12.5"), -12.5);
    const double nan = std::nan(""), inf = HUGE_VAL;
    // The limits themselves belong to the range: 90 and 180 pass, and a ten-thousandth of a degree
    // more does not.
    struct Case {
        double lat, lon;
        bool place;
    } cases[] = {{0, 0, true},   {90, 180, true},   {-90, -180, true}, {90.0001, 0, false}, {0, -180.0001, false},
                 {nan, 0, false}, {0, nan, false},  {inf, 0, false},   {0, -inf, false}};
    for (const Case& c : cases) EXPECT_EQ(IsGPSPosition(c.lat, c.lon), c.place) << c.lat << " " << c.lon;
    EXPECT_TRUE(IsGPSAltitude(-430));
    EXPECT_FALSE(IsGPSAltitude(nan));
    EXPECT_FALSE(IsGPSAltitude(-inf));
    // 1e300 is finite, so the altitude check has a bound of its own besides refusing NaN and
    // infinity.
    EXPECT_FALSE(IsGPSAltitude(1e300));
    double value = 1;
    EXPECT_FALSE(FGps->XMPRat2Double("nan/2", value));
    EXPECT_FALSE(FGps->XMPRat2Double("inf", value));
}

TEST_F(GpsPositions, RationalTexts) {
    // Whole numbers get the denominator 1; others are scaled by 100000 and not reduced, so 2.5
    // becomes 250000/100000 and not 5/2.
    EXPECT_EQ(FGps->XmpValue(0), "0/1");
    EXPECT_EQ(FGps->XmpValue(2), "2/1");
    EXPECT_EQ(FGps->XmpValue(2.5), "250000/100000");
    EXPECT_EQ(FGps->XmpValue(123.4), "12340000/100000");
    // Starting at -1 shows that a refused text sets the value to 0 and does not leave it alone;
    // the last check repeats this after a successful 2.5.
    double value = -1;
    EXPECT_FALSE(FGps->XMPRat2Double("10/0", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(FGps->XMPRat2Double("7", value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(FGps->XMPRat2Double("250000/100000", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(FGps->XMPRat2Double("1/2/3", value));
    EXPECT_FALSE(FGps->XMPRat2Double("x/2", value));
    EXPECT_EQ(value, 0);
}

TEST_F(GpsPositions, TextStylesUseAPointWhateverTheLocale) {
    TFormatSettings& settings = DefaultFormatSettings();
    const char saved = settings.DecimalSeparator;
    settings.DecimalSeparator = ',';
    EXPECT_EQ(FGps->LatToString(52.5, gssDecimal), "52.500000");
    EXPECT_EQ(FGps->LonToString(-13.25, gssDecimal), "-13.250000");
    EXPECT_EQ(FGps->LatToString(52.5, gssXMP), "52,30.000000N");
    EXPECT_EQ(FGps->LonToString(-70.5, gssXMP), "70,30.000000W");
    // 0.508333 * 60 is 30.49998 minutes, and the remaining 0.49998 minutes are 29.9988 seconds,
    // which round to 30.00.
    EXPECT_EQ(FGps->DegToString(52.508333, true, gssDegrees), "52,30,30.00N");
    EXPECT_EQ(FGps->DegToString(-33.9, true, gssDegrees).back(), 'S');
    // The popular style drops the decimals of whole minutes, giving 30', but keeps them in 30.5'.
    EXPECT_EQ(FGps->LatToString(52.5, gssPopular), "52\u00B0 30'");
    EXPECT_EQ(FGps->LatToString(52.508333, gssPopular), "52\u00B0 30.5'");
    double value = 0;
    // Reading is checked while the comma is still in force: "2,5" then gives 2.5, so this has to
    // run before the separator is restored.
    EXPECT_TRUE(FGps->XMPRat2Double("2,5", value));
    EXPECT_EQ(value, 2.5);
    settings.DecimalSeparator = saved;
}

TEST_F(GpsPositions, DistancesAndMidpoints) {
    EXPECT_EQ(FGps->DistanceBetween2Points(48.1, 11.5, 48.1, 11.5), 0);
    // One degree along the equator of a 6371 km sphere is 6371000 * pi / 180, about 111195 m.
    EXPECT_NEAR(FGps->DistanceBetween2Points(0, 0, 0, 1), 111195, 1);
    // Paris to London on a 6371 km sphere.
    EXPECT_NEAR(FGps->DistanceBetween2Points(48.8566, 2.3522, 51.5074, -0.1278), 343.5e3, 0.5e3);
    double lat = 0, lon = 0;
    // The last argument is the fraction of the way from the first point to the second, applied to
    // each coordinate in a straight line: 10 + (20 - 10) * 0.5 = 15. At 0 the result is the first
    // point and at 1 the second.
    FGps->MiddlePoint(10, 20, 20, 40, lat, lon, 0.5f);
    EXPECT_EQ(lat, 15);
    EXPECT_EQ(lon, 30);
    FGps->MiddlePoint(10, 20, 20, 40, lat, lon, 0);
    EXPECT_EQ(lat, 10);
    FGps->MiddlePoint(10, 20, 20, 40, lat, lon, 1);
    EXPECT_EQ(lon, 40);
}

} // namespace
} // namespace zf
