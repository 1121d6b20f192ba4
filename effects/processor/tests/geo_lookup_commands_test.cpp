// The web look-up commands against a loopback server answering as the services would: place names and the
// altitude written into the picture (read back by exiftool), and every failed answer (an error status,
// HTTP 500, a cut answer, a refused connection) leaving the file byte for byte as it was.
#include <gtest/gtest.h>

#include "effects/processor/tests/processor_fixture.h"
#include "helpers/processes.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/tests/geo_service_scope.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

class GeoLookupCommands : public TProcessorTest {
protected:
    static void SetUpTestSuite() {
        TProcessorTest::SetUpTestSuite();
        Server = new testing::LoopbackServer("", "", ZF_GEO_SERVER);
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        TProcessorTest::SetUp();
        FGeo = std::make_unique<testing::TGeoServiceScope>(Server);
    }
    void TearDown() override {
        FGeo.reset();
        TProcessorTest::TearDown();
    }
    void Serve(const std::string& base) { gGoogleMapsURL = Server->Url("/" + base + "/"); }
    static std::string Refused() {
        return "http://127.0.0.1:" + std::to_string(testing::RefusingPort()) + "/google/";
    }
    // A picture at the latitude that picks the server's case, with its position in EXIF and XMP.
    Owned<TImageItem> Placed(const std::string& name, const char* latitude) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 16x12 xc:'#4080C0' " + Quoted(file));
        if (latitude)
            testkit::MustRunTool(std::string("exiftool -q -overwrite_original -GPSLatitude=") + latitude +
                                 " -GPSLatitudeRef=N -GPSLongitude=13.4 -GPSLongitudeRef=E -XMP:GPSLatitude=" +
                                 latitude + "N -XMP:GPSLongitude=13.4E " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
    std::string Tags(TImageItem* item, const std::string& tags) {
        return testkit::MustRunTool("exiftool -s -s -s -n " + tags + " " + Quoted(item->FileName()));
    }

    testkit::TEnvScope FZone{"TZ", "UTC"};
    static testing::LoopbackServer* Server;
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, false);
    std::unique_ptr<testing::TGeoServiceScope> FGeo;
};

testing::LoopbackServer* GeoLookupCommands::Server = nullptr;

TEST_F(GeoLookupCommands, ReverseLookupWritesThePlaceNames) {
    if (!InternetConnected()) GTEST_SKIP() << "the look-ups stay off while the system reports no network";
    auto item = Placed("berlin.jpg", "52.5");
    Processor->CommandGEOReverseLookup(item.get());
    EXPECT_EQ(Tags(item.get(), "-XMP-photoshop:City"), "Berlin\n");
    EXPECT_EQ(Tags(item.get(), "-XMP-photoshop:Country"), "Germany\n");
    EXPECT_EQ(Tags(item.get(), "-XMP-iptcExt:LocationCreatedCity"), "Berlin\n");
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSLatitude"), "52.5\n");
}

TEST_F(GeoLookupCommands, AltitudeLookupWritesTheHeight) {
    if (!InternetConnected()) GTEST_SKIP() << "the look-ups stay off while the system reports no network";
    auto item = Placed("height.jpg", "52.5");
    Processor->CommandGEOLookupAltitude(item.get());
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSAltitude"), "34.5\n");
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSLatitude"), "52.5\n");
}

TEST_F(GeoLookupCommands, FailedAnswersLeaveTheFileAsItWas) {
    // The error status is the address service's answer; the elevation service answers that position.
    struct Case {
        const char* name;
        const char* latitude;
        std::function<void()> serve;
        bool altitudeFails;
    };
    const Case cases[] = {
        {"status.jpg", "3", [] {}, false},
        {"broken.jpg", "52.5", [this] { Serve("broken"); }, true},
        {"cut.jpg", "52.5", [this] { Serve("truncated"); }, true},
        {"refused.jpg", "52.5", [] { gGoogleMapsURL = Refused(); }, true},
        {"unplaced.jpg", nullptr, [] {}, true},
    };
    for (const Case& c : cases) {
        c.serve();
        auto item = Placed(c.name, c.latitude);
        const std::string before = testkit::ReadFileBytes(item->FileName());
        Processor->CommandGEOReverseLookup(item.get());
        EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before) << c.name << " (reverse look-up)";
        if (!c.altitudeFails) continue;
        Processor->CommandGEOLookupAltitude(item.get());
        EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before) << c.name << " (altitude)";
        Serve("google");
    }
}

} // namespace
} // namespace zf
