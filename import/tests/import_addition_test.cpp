// The additions of an import: labels of the places near a picture's recorded position (radius and distance
// in metres), event labels made once per name for the whole run, and place names of a reverse look-up
// against a loopback server answering as the service would.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_props.h"
#include "helpers/processes.h"
#include "import/tests/import_fixture.h"
#include "metadata/gps/tests/geo_service_scope.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

using ImportAdditions = TImportTest;

// A picture whose EXIF records the position.
std::string Placed(const std::string& file, double latitude, double longitude) {
    // The references are fixed to north and east, so positions have to be positive. `to_string`
    // writes six decimals, about 0.1 metres of latitude, which is fine enough for the 5 metre
    // radius below.
    testkit::MustRunTool("exiftool -q -overwrite_original -GPSLatitude=" + std::to_string(latitude) +
                         " -GPSLatitudeRef=N -GPSLongitude=" + std::to_string(longitude) +
                         " -GPSLongitudeRef=E '" + file + "'");
    return file;
}

TEST_F(ImportAdditions, PlacesWithinTheirRadiusLabelThePicture) {
    // About 1.1 metres a step east of the picture at 60 degrees north, where a degree of longitude is half
    // one of latitude (so latitude and longitude taken for each other put the places twice as far); each
    // place has a radius of 5 metres.
    const double step = 0.00002;
    // The places lie about 2.2, 3.3 and 6.7 metres away, so "Six" is outside the radius. With
    // latitude and longitude swapped, "Three" would be about 6.7 metres away and drop out of the
    // `dglAll` row.
    const struct {
        const char* Name;
        double Offset;
    } places[] = {{"Two", 2 * step}, {"Three", 3 * step}, {"Six", 6 * step}};
    std::vector<std::string> guids;
    for (const auto& p : places) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        label->SetPropName(p.Name);
        label->SetGPSGeoTag(true);
        label->SetGPSLat(60.0);
        label->SetGPSLon(11.0 + p.Offset);
        label->SetGPSRadius(5);
        StorePropTree(FCatalog.get(), label.get(), cPlacesCategoryGUID, false);
        guids.push_back(label->GUID());
    }
    const struct {
        TDownloadGEOLabel Kind;
        std::vector<std::string> Labels;
    } cases[] = {{dglNearest, {guids[0]}}, {dglAll, {guids[0], guids[1]}}};
    for (const auto& c : cases) {
        // The framework has already run `SetUp` once, so it is undone first and then repeated for
        // a fresh session. The last `SetUp` is matched by the framework's own `TearDown`. The
        // places stored above have to outlast this, since they are not stored again.
        TearDown();
        SetUp();
        Select({Placed(MakeFile("card/IMG_1.JPG"), 60.0, 11.0), MakeFile("card/IMG_2.JPG", "blue")});
        FSession->Profile()->SetAssignGEOLabels(c.Kind);
        RunImport();
        TCatalogItemProps* labels = FSession->Selected()->Items(0)->CatalogLabels();
        std::vector<std::string> got;
        for (int i = 0; i < labels->Count(); ++i) got.push_back(labels->Items(i)->GUID());
        // Compares the order too: "Two" comes before "Three".
        EXPECT_EQ(got, c.Labels) << int(c.Kind);
        // The second picture has no position written into it, so it must get no place label.
        EXPECT_EQ(FSession->Selected()->Items(1)->CatalogLabels()->Count(), 0);
    }
}

TEST_F(ImportAdditions, AnEventLabelIsMadeOnceForTheWholeRun) {
    auto events = StoreLabel("Trips", cEventsCategoryGUID);
    // A stored label whose name is a macro serves as the pattern: the import has to turn it into a
    // label named after the event.
    auto event = StoreLabel("%EventName", events->GUID());
    Select({MakeFile("card/IMG_1.JPG"), MakeFile("card/IMG_2.JPG", "blue")});
    for (int i = 0; i < 2; ++i) {
        // Both pictures hold a label object of their own, but with the same GUID, so the run has
        // to notice that they mean one label.
        auto* label = static_cast<TCatalogItemProp*>(FSession->Selected()->Items(i)->CatalogLabels()->Add());
        label->SetGUID(event->GUID());
        label->SetPropName("%EventName");
    }
    FSession->Profile()->SetEventName("Paris");
    RunImport();
    auto* first = static_cast<TCatalogItemProp*>(FSession->Selected()->Items(0)->CatalogLabels()->Items(0));
    auto* second = static_cast<TCatalogItemProp*>(FSession->Selected()->Items(1)->CatalogLabels()->Items(0));
    EXPECT_EQ(first->PropName(), "Paris");
    // A new GUID shows that a label was created and the pattern was not simply renamed.
    EXPECT_NE(first->GUID(), event->GUID());
    EXPECT_EQ(second->GUID(), first->GUID());
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = 'Paris';"), "1");
    // The new label sits beside its pattern, under the same parent "Trips".
    EXPECT_EQ(Sql("select ParentGUID from cvProp where PropName = 'Paris';"), events->GUID());
}

TEST_F(ImportAdditions, AnUnmarkedPictureIsNeitherPlacedNorCatalogued) {
    // The camera time carries no zone, so the zone is fixed to keep its match with the track the
    // same on every machine.
    testkit::TEnvScope zone("TZ", "UTC");
    const std::string gpx = MakeTrack();
    const std::string marked = MakeFile("card/IMG_1.JPG"), unmarked = MakeFile("card/IMG_2.JPG", "blue");
    // Both pictures get the same time, so the mark is what decides which one is placed.
    for (const std::string& file : {marked, unmarked})
        testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2021:06:01 10:30:00' " + Quoted(file));
    // Read after exiftool has changed the file, so a later difference can come only from the
    // import.
    const std::string untouched = testkit::ReadFileBytes(unmarked);
    Select({marked, unmarked});
    FSession->Selected()->Items(1)->SetMarked(false);
    FSession->Profile()->GEOGPXFiles()->Add(gpx);
    RunImport();
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -n -XMP-exif:GPSLatitude " + Quoted(marked)), "48.5\n");
    EXPECT_EQ(testkit::ReadFileBytes(unmarked), untouched);
    auto record = MakeOwned<TCatalogItem>(nullptr);
    EXPECT_FALSE(FindCatalogItemByFile(FCatalog.get(), unmarked, FMediumType, FMediumName, FMediumSerial, record.get(),
                                       false));
}

// One server is shared by the tests of the suite, while the scope that uses it is made anew for
// each test. `FZone` is set when the test object is built, before `SetUp`, and lasts until the
// object is destroyed.
class ImportReverseLookup : public TImportTest {
protected:
    static void SetUpTestSuite() { Server = new testing::LoopbackServer("", "", ZF_GEO_SERVER); }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        TImportTest::SetUp();
        FGeo = std::make_unique<testing::TGeoServiceScope>(Server);
    }
    void TearDown() override {
        // Undone in reverse order of `SetUp`: the scope goes first, while the base set-up it was
        // built on still stands.
        FGeo.reset();
        TImportTest::TearDown();
    }
    static testing::LoopbackServer* Server;
    std::unique_ptr<testing::TGeoServiceScope> FGeo;
    testkit::TEnvScope FZone{"TZ", "UTC"};
};

testing::LoopbackServer* ImportReverseLookup::Server = nullptr;

TEST_F(ImportReverseLookup, ThePictureTakesThePlaceNamesOfItsPosition) {
    if (!InternetConnected()) GTEST_SKIP() << "the look-ups stay off while the system reports no network";
    const std::string file = MakeFile("card/IMG_1.JPG");
    // The position is written both to EXIF and to XMP, with the same values, so the two sources
    // cannot disagree about the place.
    testkit::MustRunTool("exiftool -q -overwrite_original -GPSLatitude=52.5 -GPSLatitudeRef=N -GPSLongitude=13.4 "
                         "-GPSLongitudeRef=E -XMP:GPSLatitude=52.5N -XMP:GPSLongitude=13.4E " + Quoted(file));
    Select({file});
    FSession->Profile()->SetGEOReverseLookup(true);
    RunImport();
    // Three "-s" print bare values, one a line in the order asked for: first the city, then the
    // country.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-photoshop:City -XMP-photoshop:Country " + Quoted(file)),
              "Berlin\nGermany\n");
}

} // namespace
} // namespace zf
