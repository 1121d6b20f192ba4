// Photo dates, the GPS stamp and the place look-ups of a packet: dates by their order of properties and
// zones, the stamp read, written (checked by exiftool) and removed, and the look-ups against the canned geo
// server.

#include <gtest/gtest.h>

#include <cmath>

#include "helpers/processes.h"
#include "helpers/time_zones.h"
#include "metadata/gps/gps_read_write.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

namespace xmp_gps_test {

// Properties are looked up by namespace address together with the prefixed name, so these texts
// must match the ones in the packet exactly.
constexpr const char* GpsPhotoshopUri = "http://ns.adobe.com/photoshop/1.0/";
constexpr const char* IptcCoreUri = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
constexpr const char* IptcExtUri = "http://iptc.org/std/Iptc4xmpExt/2008-02-29/";

// Puts the given attributes on a single empty rdf:Description, the short form in which simple
// properties are written as attributes. Both namespaces are declared here, so a test may use exif:
// and tiff: names freely.
std::string Exif(const std::string& attributes) {
    return Packet("<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                  "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" " +
                  attributes + "/>\n");
}

std::string Prop(TXMP* x, const char* ns, const char* name) {
    return VarToStr(x->QuickGetProperty(ns, name));
}

} // namespace xmp_gps_test

using namespace xmp_gps_test;

TEST(XMPGps, PhotoDates) {
    // With tiff:DateTime as the sole date, both the photo date and the digitized date fall back to
    // it.
    auto only = Parsed(Exif("tiff:DateTime=\"2011-03-04T05:06:07\""));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", only->PhotoDate(false)), "2011-03-04 05:06:07");
    EXPECT_EQ(only->PhotoDateDigitized(), only->PhotoDate(false));
    EXPECT_EQ(only->PhotoDate(true), only->PhotoDate(false)) << "a value without zone is not moved";

    auto both = Parsed(Exif("exif:DateTimeOriginal=\"2012-05-01T10:20:30+02:00\" "
                            "exif:DateTimeDigitized=\"2012-05-02T10:20:30\" tiff:DateTime=\"2013-01-01T00:00:00\""));
    // The original date wins over the two others, and its clock time is kept as written, without
    // moving it by the zone.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", both->PhotoDateOriginal()), "2012-05-01 10:20:30");
    // Passing true asks for GMT. 10:20:30+02:00 is 08:20:30 there, and dates count in days, so the
    // difference is 2/24.
    EXPECT_NEAR(both->PhotoDate(false) - both->PhotoDate(true), 2.0 / 24, 1e-9);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", both->PhotoDateDigitized()), "2012-05-02");

    auto none = Parsed(Exif("exif:DateTimeOriginal=\"not a date\""));
    // 0 stands for no date. Text that cannot be read gives it just as a missing property does on
    // the next line.
    EXPECT_EQ(none->PhotoDate(false), 0);
    EXPECT_EQ(Parsed(Exif(""))->PhotoDate(true), 0);
}

TEST(XMPGps, HasGPSAndReadingTheStamp) {
    struct Case {
        const char* attributes;
        bool has;
    } cases[] = {
        {"exif:GPSLatitude=\"90\" exif:GPSLongitude=\"45\"", false},
        {"exif:GPSLatitude=\"48,51.504N\" exif:GPSLongitude=\"\"", false},
        {"exif:GPSLatitude=\"48,51.504N\"", false},
        {"exif:GPSLatitude=\"48,51.504N\" exif:GPSLongitude=\"2,17.4W\"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Parsed(Exif(c.attributes))->HasGPS(), c.has) << c.attributes;

    // Degree signs and blanks are cleaned in the packet itself.
    auto x = Parsed(Exif("exif:GPSLatitude=\"48\xC2\xBA, 30.0 S\" exif:GPSLongitude=\"2,15.0W\" "
                         "exif:GPSAltitudeRef=\"1\" exif:GPSAltitude=\"25/2\" "
                         "exif:GPSTimeStamp=\"2012-05-01T10:20:30+02:00\""));
    double lat = 0, lon = 0, alt = 0, when = 0;
    // The four variables are filled by the call, and the result tells whether there is a position.
    EXPECT_TRUE(x->GetGPSStamp(lat, lon, alt, when));
    EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSLatitude"), "48,30.0S");
    // 48 + 30 / 60 = 48.5, negative because of the S. The W below does the same to 2 + 15 / 60 =
    // 2.25.
    EXPECT_NEAR(lat, -48.5, 1e-9);
    EXPECT_NEAR(lon, -2.25, 1e-9);
    // The fraction 25/2 is 12.5, and the reference 1 means below sea level, which makes it
    // negative.
    EXPECT_EQ(alt, -12.5);
    double gmt = 0;
    EXPECT_TRUE(x->GetGPSGMTStamp(lat, lon, alt, gmt));
    EXPECT_NEAR(when - gmt, 4.0 / 24, 1e-9) << "local is zone ahead, GMT zone behind the stored time";

    auto empty = Parsed(Exif(""));
    EXPECT_FALSE(empty->GetGPSStamp(lat, lon, alt, when));
    // A failed read still sets the variables: latitude 90 and altitude 0 are the values for no
    // position, so nothing of the earlier read remains.
    EXPECT_EQ(lat, 90);
    EXPECT_EQ(alt, 0);
}

// A position that is no place on earth, or not a number at all, is neither read from a packet nor written
// into one.
TEST(XMPGps, PositionsPastThePolesOrNotNumbersAreNoPositions) {
    double lat = 0, lon = 0, alt = 0, when = 0;
    for (const char* attributes : {"exif:GPSLatitude=\"95\" exif:GPSLongitude=\"10\"",
                                   "exif:GPSLatitude=\"NaN\" exif:GPSLongitude=\"10\"",
                                   "exif:GPSLatitude=\"10\" exif:GPSLongitude=\"-Inf\"",
                                   "exif:GPSLatitude=\"91,0.0N\" exif:GPSLongitude=\"2,17.4W\""}) {
        auto x = Parsed(Exif(attributes));
        x->GetGPSStamp(lat, lon, alt, when);
        // One bad coordinate spoils the pair. A latitude of 95 with a good longitude of 10 comes
        // back as 90 and 90.
        EXPECT_EQ(lat, 90) << attributes;
        EXPECT_EQ(lon, 90) << attributes;
    }
    const double nan = std::nan(""), inf = HUGE_VAL;
    // The first five cases have a bad coordinate. The last three have a good position, 10 and 20,
    // with an altitude that is no number, endless or far out of range.
    struct Case {
        double lat, lon, alt;
    } cases[] = {{nan, 10, 0}, {10, nan, 0}, {95, 10, 0}, {10, -181, 0}, {inf, 10, 0}, {10, 20, nan}, {10, 20, -inf},
                 {10, 20, 1e300}};
    for (const Case& c : cases) {
        // Each case starts from a packet with a good position, so a refused stamp shows by the old
        // values staying in place.
        auto x = Parsed(Exif("exif:GPSLatitude=\"48,51.504N\" exif:GPSLongitude=\"2,17.4E\""));
        x->SetGPSGMTStamp(c.lat, c.lon, c.alt, 0, 0);
        EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSLatitude"), "48,51.504N") << c.lat << " " << c.lon << " " << c.alt;
        EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSLongitude"), "2,17.4E");
        // A bad altitude stops the whole stamp: neither the new coordinates nor an altitude are
        // entered.
        EXPECT_EQ(x->FindDesignProperty(ExifUri, "exif:GPSAltitude"), nullptr);
    }
}

TEST(XMPGps, WritingAndRemovingTheStamp) {
    Catalogue();
    testkit::TempDir dir;
    auto x = Parsed(Exif("exif:GPSSpeed=\"5/1\" exif:GPSDifferencial=\"1\" exif:GPSImgDirection=\"90/1\" "
                         "exif:GPSLatitude=\"48,51.504N\" exif:GPSLongitude=\"2,17.4E\" exif:FNumber=\"28/10\""));
    // 90, 90 with altitude 0 is the value for no position, and writing it removes the stamp.
    x->SetGPSGMTStamp(90, 90, 0, 0, 0);
    EXPECT_FALSE(x->HasGPS());
    // Removal takes the related GPS properties along, not just the coordinates, since a speed or
    // direction without a place would be left over.
    for (const char* name : {"exif:GPSSpeed", "exif:GPSDifferencial", "exif:GPSImgDirection", "exif:GPSLatitude"})
        EXPECT_EQ(x->FindDesignProperty(ExifUri, name), nullptr) << name;
    // Other exif: properties must survive the removal.
    EXPECT_NE(x->FindDesignProperty(ExifUri, "exif:FNumber"), nullptr);

    // 90/90 with an altitude is a position; a negative altitude is written below sea level.
    x->SetGPSGMTStamp(90, 90, 10, 0, 0);
    // The altitude is what tells this from the removal above: the same coordinates with 10 instead
    // of 0 are kept.
    EXPECT_TRUE(x->HasGPS());
    const TDateTime when = EncodeDateTime(2012, 5, 1, 10, 20, 30, 0);
    // The last argument is the zone in hours. The clock time 10:20:30 is given as in zone 2.
    x->SetGPSGMTStamp(-33.5, 151.25, -12, when, 2);
    // The sign goes into the reference, and the three values checked here are set by the stamp
    // without being passed in.
    EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSAltitudeRef"), "1");
    EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSMapDatum"), "WGS-84");
    EXPECT_EQ(Prop(x.get(), ExifUri, "exif:GPSVersionID"), "2.0.0.0");
    const std::string sidecar = dir.File("stamp.xmp");
    // The switch is shared by the whole process, so the test sets it before saving.
    AllowXMPWriting = true;
    ASSERT_EQ(x->SaveToFile(sidecar, ""), TXMPWriteOutcome::Written);
    // With -n exiftool gives signed numbers, putting the hemisphere and the altitude reference
    // back into the sign.
    EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -GPSLatitude -GPSLongitude -GPSAltitude -GPSAltitudeRef "
                                   "-GPSMapDatum '" + sidecar + "' 2>&1"),
              "-33.5\n151.25\n-12\n1\nWGS-84\n");
    // The first 19 characters are the date and time, without anything that follows. 10:20:30 in
    // zone 2 is 08:20:30 in GMT.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-exif:GPSDateTime '" + sidecar + "' 2>&1").substr(0, 19),
              "2012:05:01 08:20:30");

    // The local time is stamped in GMT; DateTime 0 is now.
    auto y = MakeOwned<TXMP>();
    // A packet that starts out empty can be stamped too.
    y->AddGPSStamp(10, 20, 0, when);
    double lat = 0, lon = 0, alt = 0, stamp = 0;
    ASSERT_TRUE(y->GetGPSGMTStamp(lat, lon, alt, stamp));
    // The offset is in hours and is divided by 24 because dates count in days. 1/86400 allows one
    // second of rounding.
    EXPECT_NEAR(stamp, when - GMTOffsetForDate(when) / 24, 1.0 / 86400);
    y->AddGPSStamp(10, 20, 0, 0);
    ASSERT_TRUE(y->GetGPSGMTStamp(lat, lon, alt, stamp));
    // The clock runs on between stamping and checking, so five seconds are allowed here.
    EXPECT_NEAR(stamp, Now() - GMTOffsetForDate(Now()) / 24, 5.0 / 86400);

    // The invalid position removes the stamp as well.
    y->SetGPSGMTStamp(-360, -360, -9999, 0, 0);
    // -360, -360 and -9999 are a second way to ask for removal. Unlike the bad positions refused
    // above, they clear the packet.
    EXPECT_FALSE(y->HasGPS());
    EXPECT_EQ(y->FindDesignProperty(ExifUri, "exif:GPSAltitude"), nullptr);
}

// One canned server is shared by the whole suite. SetUp points the global service addresses at it
// for each test and TearDown puts them back.
class XMPPlaceLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = new zf::testing::LoopbackServer("", "", ZF_GEO_SERVER); }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        // Skipping leaves SetUp at once, before anything is saved, but TearDown still runs.
        if (!InternetConnected()) GTEST_SKIP() << "the look-ups ask only with a network connection";
        Catalogue();
        // The settings are read first, so the values saved next are the configured ones and
        // reading does not overwrite the test addresses.
        ReadGeoSettings();
        // TearDown restores by position, so this order and its indexes must be changed together.
        FSaved = {gGEONamesURL, gGEONamesAccount, gGoogleMapsURL};
        gGEONamesURL = Server->Url("/geonames");
        gGoogleMapsURL = Server->Url("/google/");
        gGEONamesAccount = "tester";
    }
    void TearDown() override {
        // Empty means that SetUp was skipped. Going on would read past the end of the list.
        if (FSaved.empty()) return;
        gGEONamesURL = FSaved[0];
        gGEONamesAccount = FSaved[1];
        gGoogleMapsURL = FSaved[2];
    }
    // Port 1 of the loopback address: nothing listens there, so every look-up is refused.
    static void RefuseConnections() {
        // TearDown undoes this change as well, because the earlier values were saved in SetUp.
        gGEONamesURL = "http://127.0.0.1:1/geonames";
        gGoogleMapsURL = "http://127.0.0.1:1/google/";
    }
    // The edit state is folded into the text, so a comparison with a plain value also checks that
    // the field is marked esReplace.
    static std::string Field(TMacroParam* element, const char* command) {
        TMacroParam* f = element->CustomParams()->FindCommand(command, false);
        return f ? VarToStr(f->Content()) + (f->EditState() == esReplace ? "" : " (not replaced)") : "<none>";
    }

    static zf::testing::LoopbackServer* Server;
    std::vector<std::string> FSaved;
};

zf::testing::LoopbackServer* XMPPlaceLookup::Server = nullptr;

TEST_F(XMPPlaceLookup, ReverseLookupFillsTheLocation) {
    auto x = MakeOwned<TXMP>();
    ASSERT_TRUE(x->GEOReverseLookup(52.5, 13.4));
    EXPECT_EQ(Prop(x.get(), IptcCoreUri, "Iptc4xmpCore:Location"), "Last Street");
    EXPECT_EQ(Prop(x.get(), GpsPhotoshopUri, "photoshop:City"), "Berlin");
    EXPECT_EQ(Prop(x.get(), GpsPhotoshopUri, "photoshop:State"), "Land Berlin");
    // The country code takes two forms: three letters in this property and two letters, "DE", in
    // the LocationCreated element below.
    EXPECT_EQ(Prop(x.get(), IptcCoreUri, "Iptc4xmpCore:CountryCode"), "DEU");
    EXPECT_EQ(Prop(x.get(), GpsPhotoshopUri, "photoshop:Country"), "Germany");
    EXPECT_EQ(x->FindDesignProperty(GpsPhotoshopUri, "photoshop:City")->EditState(), esReplace);
    TMacroParam* created = x->FindDesignProperty(IptcExtUri, "Iptc4xmpExt:LocationCreated");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->EditState(), esReplace);
    // The place is stored twice: in the single properties above and as one element of this list.
    // The count is asserted before the element is used.
    ASSERT_EQ(created->ArrayContent()->Count(), 1);
    TMacroParam* element = created->ArrayContent()->Items(0);
    EXPECT_EQ(Field(element, "Iptc4xmpExt:WorldRegion"), "World");
    EXPECT_EQ(Field(element, "Iptc4xmpExt:Sublocation"), "Last Street");
    EXPECT_EQ(Field(element, "Iptc4xmpExt:City"), "Berlin");
    EXPECT_EQ(Field(element, "Iptc4xmpExt:ProvinceState"), "Land Berlin");
    EXPECT_EQ(Field(element, "Iptc4xmpExt:CountryCode"), "DE");
    EXPECT_EQ(Field(element, "Iptc4xmpExt:CountryName"), "Germany");

    // A second look-up fills the same element and sets no world region of its own.
    element->CustomParams()->FindCommand("Iptc4xmpExt:WorldRegion", false)->SetContent("Europe");
    ASSERT_TRUE(x->GEOReverseLookup(52.5, 13.4));
    // The element is reused, so the pointer taken before the second look-up is still good for the
    // last check.
    ASSERT_EQ(created->ArrayContent()->Count(), 1);
    EXPECT_EQ(Field(element, "Iptc4xmpExt:WorldRegion"), "Europe");
}

TEST_F(XMPPlaceLookup, AltitudeAndFailures) {
    auto x = MakeOwned<TXMP>();
    const TDateTime when = EncodeDateTime(2012, 5, 1, 10, 20, 30, 0);
    // Starts from another place and an altitude of 3, so the values checked below must come from
    // the look-up.
    x->SetGPSGMTStamp(1, 2, 3, when, 0);
    ASSERT_TRUE(x->LookupGPSAltitude(52.5, 13.4));
    double lat = 0, lon = 0, alt = 0, stamp = 0;
    ASSERT_TRUE(x->GetGPSGMTStamp(lat, lon, alt, stamp));
    EXPECT_NEAR(lat, 52.5, 1e-6);
    EXPECT_NEAR(alt, 34.5, 1e-6);
    // The look-up writes a new stamp with the position and altitude, so the old time has to be
    // carried over.
    EXPECT_NEAR(stamp, when, 1.0 / 86400) << "the time stamp is kept";

    // Without an answer nothing changes.
    RefuseConnections();
    EXPECT_FALSE(x->GEOReverseLookup(52.5, 13.4));
    EXPECT_FALSE(x->LookupGPSAltitude(10, 10));
    // A refused look-up must not leave an empty location element behind.
    EXPECT_EQ(x->FindDesignProperty(IptcExtUri, "Iptc4xmpExt:LocationCreated"), nullptr);
    ASSERT_TRUE(x->GetGPSGMTStamp(lat, lon, alt, stamp));
    // Still the altitude of the successful look-up, although the failed one asked for a different
    // place.
    EXPECT_NEAR(alt, 34.5, 1e-6);
}
