// The GPS details frame: values and their controls, multi-image marks, the reverse look-up against a loopback
// server, favourites in their file, a gpsbabel-made GPX track matched by photo times with the clock
// correction, the two layouts, and the GPS step's settings dialog.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

#include "frames_fixture.h"

#include "controls/popup_menu.h"
#include "controls/suggestion_text_box.h"
#include "controls/tool_bar.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/frames/effect_props_dialog.h"
#include "effects/frames/geo_details_frame.h"
#include "effects/frames/time_correct_frame.h"
#include "framework/element_tree.h"
#include "helpers/app_folders.h"
#include "helpers/processes.h"
#include "helpers/ui/task_dialog_frame.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/tests/geo_service_scope.h"
#include "metadata/maps/gps_markers.h"
#include "metadata/maps/gps_web_browser.h"
#include "model/model_unit.h"
#include "model/image_item.h"
#include "model/options.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"

namespace zf::frames_test {
namespace {

// The look-ups ask GIO whether the network is up; its base monitor says yes without asking the system.
const bool kMonitorSet = [] { return ::setenv("GIO_USE_NETWORK_MONITOR", "base", 1) == 0; }();

// The connection test answers false here, so frames come up without a map; GEOLookups below turns
// it on against a loopback server. Tests write the frame's public values or its controls and then
// compare the two. PublicOptions points to options owned by the test, so a changed measurement
// system does not reach the next test.
class GEODetails : public FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        TfraGEODetails::SetConnectionTest([] { return false; });
        // The packets the frame reads need the property catalogue, as in the program.
        xmptest::Catalogue();
        InitTifUnit();
        // The old pointer is kept before it is replaced, and TearDown puts it back while FOptions
        // still exists, since members are destroyed after TearDown.
        FSavedOptions = PublicOptions;
        PublicOptions = FOptions.get();
    }
    void TearDown() override {
        TfraGEODetails::SetConnectionTest(nullptr);
        PublicOptions = FSavedOptions;
        DoneTifUnit();
        FramesFixture::TearDown();
    }
    Owned<TfraGEODetails> NewFrame() { return MakeOwned<TfraGEODetails>(); }
    static std::string Prop(TcvElement* e, const char* name) {
        const Variant v = e->GetProp(name);
        return VarIsNull(v) || VarIsEmpty(v) ? "<none>" : VarToStr(v);
    }
    // A gpsbabel track of four points 20 minutes apart from 10:00Z to 11:00Z, checked with xmllint.
    std::string MakeTrack(const std::string& name) {
        const std::string csv = Dir.File(name + ".csv"), gpx = Dir.File(name + ".gpx");
        testkit::WriteFileBytes(csv, "lat,lon,ele,utc_d,utc_t\n"
                                     "48.0,11.0,500,2026/03/05,10:00:00\n"
                                     "48.2,11.2,520,2026/03/05,10:20:00\n"
                                     "48.4,11.4,560,2026/03/05,10:40:00\n"
                                     "48.6,11.6,600,2026/03/05,11:00:00\n");
        // The table is read as waypoints; the transform makes a track of them and del drops the
        // waypoints. The utc columns keep the times free of the machine's zone.
        testkit::MustRunTool("gpsbabel -t -i unicsv -f '" + csv + "' -x transform,trk=wpt,del -o gpx -F '" + gpx +
                             "'");
        testkit::MustRunTool("xmllint --noout '" + gpx + "'");
        return gpx;
    }
    // A small JPEG whose XMP, inside and in a sidecar (both made by exiftool), has the original date Stamp with
    // its zone.
    std::string MakePhoto(const std::string& name, const std::string& stamp) {
        const std::string file = Dir.File(name + ".jpg"), sidecar = Dir.File(name + ".xmp");
        testkit::MustRunTool("convert -size 8x8 xc:red '" + file + "'");
        // The sidecar and the JPEG get the same stamp, so the result does not depend on which of
        // the two is read. -overwrite_original keeps exiftool from leaving a backup copy next to
        // the photo.
        testkit::MustRunTool("exiftool -q '-XMP-exif:DateTimeOriginal=" + stamp + "' '" + sidecar + "'");
        testkit::MustRunTool("exiftool -q -overwrite_original '-XMP-exif:DateTimeOriginal=" + stamp + "' '" + file +
                             "'");
        testkit::MustRunTool("xmllint --noout '" + sidecar + "'");
        return file;
    }

    testkit::TempDir Dir;
    Owned<TOptions> FOptions = MakeOwned<TOptions>();
    TOptions* FSavedOptions = nullptr;
};

// An edit in a control writes the field, records its name and calls OnChange; RefreshControls
// fills the controls from the fields and must not call it. The fields hold signed degrees and
// metres, while the controls show an unsigned number with a side box, and feet in the English
// system.
TEST_F(GEODetails, ValuesAndControlsBothWays) {
    auto frame = NewFrame();
    EXPECT_EQ(frame->Latitude, 90);
    EXPECT_EQ(frame->Longitude, 90);
    EXPECT_EQ(frame->Altitude, 0);
    EXPECT_EQ(frame->Caption(), "GEO Tagging");
    frame->RefreshControls();
    EXPECT_FLOAT_EQ(frame->nbLatitude->Value(), 90);
    EXPECT_FLOAT_EQ(frame->nbAltitude->Value(), 0);
    EXPECT_FALSE(frame->rectButtons->Visible());
    EXPECT_TRUE(frame->lblNoMaps->Visible()) << "no connection, no map";
    EXPECT_FALSE(frame->pbGetAlt->Enabled());

    int changes = 0;
    frame->OnChange = [&](TObject*) { ++changes; };
    // Typing and the direction boxes, in both measurement systems.
    PublicOptions->SetMeasurementSystem(msEnglish);
    frame->RefreshControls();
    EXPECT_EQ(frame->lblAltUnit->Text(), "ft");
    // Row 0 is the negative side. For latitude the side is chosen before the number and for
    // longitude after it, so the sign must come out right in either order.
    frame->cmbLatitude->SetItemIndex(0);
    frame->nbLatitude->SetText("45");
    EXPECT_DOUBLE_EQ(frame->Latitude, -45);
    frame->nbLongitude->SetText("7.123456");
    frame->cmbLongitude->SetItemIndex(0);
    EXPECT_DOUBLE_EQ(frame->Longitude, -7.123456) << "all six decimals are kept";
    frame->cmbAltitude->SetItemIndex(1);
    frame->nbAltitude->SetText("100");
    // 100 ft * 0.3048 = 30.48 m; the field stays in metres whatever unit the box shows.
    EXPECT_NEAR(frame->Altitude, 30.48, 1e-9);
    frame->dfCity->SetText("Oslo");
    EXPECT_EQ(frame->City, "Oslo");
    EXPECT_GE(changes, 5);
    // Latitude was edited through the side box and the number, yet its name stands once, and the
    // names follow the order of editing.
    EXPECT_EQ(frame->ChangedNames, (std::vector<std::string>{"Latitude", "Longitude", "Altitude", "City"}));
    EXPECT_TRUE(frame->Modified);

    const struct {
        double Latitude, Altitude;
        TMeasurementSystem System;
        float Shown, ShownAltitude;
        int LatitudeSide, AltitudeSide;
    } cases[] = {{-12.5, -30.48, msEnglish, 12.5f, 100, 0, 0}, {33, 250, msMetrics, 33, 250, 1, 1}};
    // The fields are written directly, and RefreshControls carries them to the controls. In the
    // first row -30.48 m shows as 100 ft on side 0, in the second 250 m shows unchanged on side 1.
    for (const auto& c : cases) {
        PublicOptions->SetMeasurementSystem(c.System);
        frame->Latitude = c.Latitude;
        frame->Altitude = c.Altitude;
        const int before = changes;
        frame->RefreshControls();
        EXPECT_EQ(changes, before) << "filling the controls is no change";
        EXPECT_NEAR(frame->nbLatitude->Value(), c.Shown, 1e-4);
        EXPECT_EQ(frame->cmbLatitude->ItemIndex(), c.LatitudeSide);
        EXPECT_NEAR(frame->nbAltitude->Value(), c.ShownAltitude, 1e-3);
        EXPECT_EQ(frame->cmbAltitude->ItemIndex(), c.AltitudeSide);
    }

    // The altitude button: only an exact 0/0 is no position.
    frame->Latitude = frame->Longitude = 0;
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog* d) { EXPECT_EQ(d->Text(), "No coordinates specified."); });
    // Called directly, because without a connection the button is disabled.
    frame->pbGetAltClick();
    EXPECT_TRUE(AllActed());
}

// With several pictures just the marked fields are written, so the others can keep what each
// picture had. Typing marks a field: its label is underlined and takes clicks, and a click on it
// clears both mark and text. StoreValues answers whether anything was written.
TEST_F(GEODetails, MultiModeWritesOnlyTheChangedFields) {
    auto frame = NewFrame();
    frame->SetMultiMode(true);
    frame->SetInfoText("3 selected");
    frame->FileNames = {"a.jpg", "b.jpg", "c.jpg"};
    frame->Prepare(true);
    frame->RefreshControls();
    EXPECT_TRUE(frame->loMultiMode->Visible());
    EXPECT_TRUE(frame->rectGEO->Visible());
    frame->dfCity->SetText("Bergen");
    frame->dfCountry->SetText("Norway");
    EXPECT_EQ(frame->lblCity->Font()->Style(), vxFontUnderline);
    EXPECT_TRUE(frame->lblCity->HitTest());

    auto element = MakeOwned<TcvElement>();
    EXPECT_TRUE(frame->StoreValues(element.get()));
    EXPECT_EQ(Prop(element.get(), "City"), "Bergen");
    EXPECT_EQ(Prop(element.get(), "Country"), "Norway");
    EXPECT_EQ(Prop(element.get(), "Latitude"), "<none>");
    EXPECT_EQ(Prop(element.get(), "Location"), "<none>");

    // A click on the underlined label takes the mark back.
    frame->lblCity->Click();
    EXPECT_EQ(frame->lblCity->Font()->Style(), vxFontRegular);
    EXPECT_EQ(frame->dfCity->Text(), "");
    // A new element, since the first already holds a City and could not show that it is no longer
    // written.
    auto second = MakeOwned<TcvElement>();
    EXPECT_TRUE(frame->StoreValues(second.get()));
    EXPECT_EQ(Prop(second.get(), "City"), "<none>");
    frame->lblCountry->Click();
    EXPECT_FALSE(frame->StoreValues(MakeOwned<TcvElement>().get())) << "nothing left to write";
    EXPECT_FALSE(frame->Modified);

    // Without files the parts are hidden and the line says so.
    frame->FileNames.clear();
    frame->RefreshControls();
    EXPECT_EQ(frame->lblInfo->Text(), "no images selected");
    EXPECT_FALSE(frame->rectGEO->Visible());
    EXPECT_FALSE(frame->rectLocation->Visible());

    // A single picture writes all eight.
    auto single = NewFrame();
    // Set straight in the field, without an edit in a control; outside multi mode all eight
    // properties go out without any marks.
    single->Latitude = 1;
    auto all = MakeOwned<TcvElement>();
    EXPECT_TRUE(single->StoreValues(all.get()));
    for (const char* name : {"Latitude", "Longitude", "Altitude", "Location", "City", "State", "CountryCode",
                             "Country"})
        EXPECT_NE(Prop(all.get(), name), "<none>") << name;
}

// One loopback server serves the whole suite, and each test builds a scope on it. The base SetUp
// runs first, so the connection test set here, answering true, takes the place of its false one.
// The scope is dropped before the base is taken down and before the server is deleted.
class GEOLookups : public GEODetails {
protected:
    static void SetUpTestSuite() {
        GEODetails::SetUpTestSuite();
        Server = new zf::testing::LoopbackServer("", "", ZF_GEO_SERVER);
        // The server stops when its input pipe closes: helpers the desktop libraries start meanwhile must not
        // inherit our end of it.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            const int fd = std::atoi(entry.path().filename().c_str());
            // The standard streams 0 to 2 are left alone, as child programs are meant to inherit
            // them. The present flags are read first and FD_CLOEXEC is added, so the descriptor
            // stays open here and closes in a child at exec.
            if (fd > 2) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        }
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        GEODetails::SetUp();
        TfraGEODetails::SetConnectionTest([] { return true; });
        FGeo = std::make_unique<zf::testing::TGeoServiceScope>(Server);
    }
    void TearDown() override {
        FGeo.reset();
        GEODetails::TearDown();
    }
    static zf::testing::LoopbackServer* Server;
    std::unique_ptr<zf::testing::TGeoServiceScope> FGeo;
};

zf::testing::LoopbackServer* GEOLookups::Server = nullptr;

TEST_F(GEOLookups, ReverseLookupOverwritesAllFiveTexts) {
    // Rests on GIO_USE_NETWORK_MONITOR being set before GIO picks its monitor, which is why
    // kMonitorSet is a static and not a step of SetUp.
    ASSERT_TRUE(InternetConnected()) << "the base network monitor reports a network";
    auto frame = NewFrame();
    frame->Latitude = 52.5;
    frame->Longitude = 13.4;
    frame->Location = "Old Place";
    frame->City = "Old Town";
    // The question, answered Yes.
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog* d) {
        EXPECT_EQ(d->Text(), "Would you like to perform a reverse GEO lookup for these coordinates?");
    }, mrYes);
    // The question box runs modally inside this call, so the act must have run when it returns;
    // one left in the queue could answer a later box.
    frame->tbGEOReverseClick();
    ASSERT_TRUE(AllActed());
    EXPECT_EQ(frame->Location, "Last Street");
    EXPECT_EQ(frame->City, "Berlin");
    EXPECT_EQ(frame->State, "Land Berlin");
    EXPECT_EQ(frame->CountryCode, "DEU");
    EXPECT_EQ(frame->Country, "Germany");
    EXPECT_EQ(frame->dfCity->Text(), "Berlin");
    for (const char* name : {"Location", "City", "State", "CountryCode", "Country"})
        EXPECT_TRUE(frame->IsChanged(name)) << name;

    // The service's error answer empties every text.
    frame->Latitude = 3;
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog*) {}, mrYes);
    frame->tbGEOReverseClick();
    ASSERT_TRUE(AllActed());
    for (const std::string* text : {&frame->Location, &frame->City, &frame->State, &frame->CountryCode,
                                    &frame->Country})
        EXPECT_EQ(*text, "");

    // Only the empty ones.
    frame->Latitude = 52.5;
    frame->City = "Kept";
    // The error answer above left the texts empty and City was then filled by hand, so with true
    // City stays and Location is filled. Unlike the button, this call asks no question.
    frame->ReverseLookup(true);
    EXPECT_EQ(frame->City, "Kept");
    EXPECT_EQ(frame->Location, "Last Street");

    // With a connection the refresh made the map; a latitude of 0 or 90 hides the position marker.
    ASSERT_NE(frame->Map, nullptr);
    EXPECT_FALSE(frame->lblNoMaps->Visible());
    // In the hidden cases the marker object is still there and merely invisible; 45 and 48.5 must
    // also move it to the new latitude.
    for (const double latitude : {45.0, 0.0, 48.5, 90.0}) {
        frame->Latitude = latitude;
        frame->UpdateMapMarker();
        ASSERT_NE(frame->Map->SearchMarker(), nullptr);
        const bool hidden = latitude == 0 || latitude == 90;
        if (hidden) EXPECT_FALSE(frame->Map->SearchMarker()->Visible()) << latitude;
        else EXPECT_DOUBLE_EQ(frame->Map->SearchMarker()->Latitude(), latitude);
    }

    // No connection: the message, no look-up.
    TfraGEODetails::SetConnectionTest([] { return false; });
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog* d) {
        EXPECT_EQ(d->Text(), "This feature requires an active internet connection.");
    });
    frame->tbGEOReverseClick();
    EXPECT_TRUE(AllActed());
}

// A stored, applied or deleted favourite changes the file at once, and the place last stored or
// applied stands in front. The test therefore reads the order back from the file after such a
// step.
TEST_F(GEODetails, FavoritesKeepTheirOrderInTheFile) {
    // A missing city leaves its comma, as in (,Norway), while a missing country leaves none.
    // Without a location the city and country are not used at all.
    const struct {
        const char *Location, *City, *Country, *Expected;
    } names[] = {{"Harbour", "", "Norway", "Harbour (,Norway)"},
                 {"Harbour", "Bergen", "Norway", "Harbour (Bergen,Norway)"},
                 {"Harbour", "Bergen", "", "Harbour (Bergen)"},
                 {"Harbour", "", "", "Harbour"},
                 {"", "Bergen", "Norway", "new location"}};
    auto frame = NewFrame();
    for (const auto& n : names) {
        frame->Location = n.Location;
        frame->City = n.City;
        frame->Country = n.Country;
        EXPECT_EQ(frame->ProposedFavoriteName(), n.Expected);
    }

    // Three places stored: the newest leads.
    const struct {
        const char* Name;
        double Latitude;
        const char* City;
    } places[] = {{"First", 10, "A"}, {"Second", 20, "B"}, {"Third", 30, "C"}};
    for (const auto& p : places) {
        frame->Latitude = p.Latitude;
        frame->City = p.City;
        frame->StoreFavorite(p.Name);
    }
    const std::string file = frame->FavoritesFileName();
    EXPECT_EQ(file, DefaultAppDataDir() + "GEOFavorites.cva");
    // A separate list loads the file, so the order checked is the saved one and not what the frame
    // holds in memory.
    auto order = [&] {
        auto list = MakeOwned<TGPSLocations>();
        list->LoadFromFile(file);
        std::vector<std::string> names;
        for (int i = 0; i < list->Count(); ++i) names.push_back(list->Items(i)->Name());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Third", "Second", "First"}));

    // Applying the third moves it to the first place and copies its values.
    auto other = NewFrame();
    other->tbLocFavoritesClick();
    ASSERT_EQ(other->Favorites->Count(), 3);
    EXPECT_EQ(other->FavoritesPopup->Count(), 5) << "three places, a separator and the store row";
    // Row 2 is First in the order Third, Second, First; applying it gives First, Third, Second and
    // copies latitude 10 and city A.
    other->ApplyFavorite(other->Favorites->Items(2));
    EXPECT_EQ(order(), (std::vector<std::string>{"First", "Third", "Second"}));
    EXPECT_DOUBLE_EQ(other->Latitude, 10);
    EXPECT_EQ(other->City, "A");
    EXPECT_EQ(other->ChangedNames.size(), 8u);

    // Storing under a known name (any case) replaces that favourite.
    other->City = "Z";
    other->StoreFavorite("SECOND");
    EXPECT_EQ(order(), (std::vector<std::string>{"SECOND", "First", "Third"}));
    // Loaded again so that row 1 follows the file, where it is First; that leaves SECOND and
    // Third.
    other->LoadFavorites();
    other->DeleteFavorite(other->Favorites->Items(1));
    EXPECT_EQ(order(), (std::vector<std::string>{"SECOND", "Third"}));

    // A damaged file is skipped with a message.
    testkit::WriteFileBytes(file, "not a list of places");
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog* d) { EXPECT_EQ(d->Text(), "The favorites could not be read."); });
    other->LoadFavorites();
    EXPECT_TRUE(AllActed());
    // The list ends up empty and does not keep the two places from before.
    EXPECT_EQ(other->Favorites->Count(), 0);
}

// Loads a track, finds photo positions by time and then moves the track's times by the clock
// correction. GPSDelta holds the total now on the track: a new correction first takes the old one
// off, and a newly loaded file gets it as well.
TEST_F(GEODetails, GPXTrackMatchesPhotoTimesWithTheClockCorrection) {
    const std::string track = MakeTrack("walk");
    auto frame = NewFrame();
    frame->LoadGPXTrack(track);
    EXPECT_TRUE(frame->TrackActive());
    EXPECT_TRUE(frame->tbGPXPoint->Visible());
    EXPECT_EQ(frame->lblGPXStart->Text(), "05 Mar 2026 10:00:00Z");
    EXPECT_EQ(frame->lblGPXFinish->Text(), "05 Mar 2026 11:00:00Z");

    // 10:30Z lies between 10:20Z and 10:40Z: their midpoint and mean elevation.
    frame->FileNames = {MakePhoto("half", "2026:03:05 12:30:00+02:00")};
    // 12:30 at +02:00 is 10:30Z, halfway between the second and third points: (48.2 + 48.4) / 2 =
    // 48.3, (11.2 + 11.4) / 2 = 11.3 and (520 + 560) / 2 = 540.
    frame->tbGPXPointClick();
    EXPECT_NEAR(frame->Latitude, 48.3, 1e-5);
    EXPECT_NEAR(frame->Longitude, 11.3, 1e-5);
    EXPECT_NEAR(frame->Altitude, 540, 1e-9);
    EXPECT_TRUE(frame->IsChanged("Altitude"));

    // One second past the track.
    frame->FileNames = {MakePhoto("late", "2026:03:05 11:00:01Z")};
    // The track ends at 11:00:00Z, and a photo one second later is refused, not placed at the last
    // point.
    OnNextModal<TfraTaskDialog>([](TfraTaskDialog* d) {
        EXPECT_EQ(d->Text(), "No matching coordinates found in the GPX tracks.");
        EXPECT_EQ(d->SubText(), "Photo date (05 Mar 2026 11:00:01Z) is outside the scope of the GPX recorded period.");
    });
    frame->tbGPXPointClick();
    EXPECT_TRUE(AllActed());

    // +1 h, then +2 h through the correction frame: exactly two hours on the track; Cancel keeps them.
    for (const char* hours : {"1", "2"}) {
        // The entry is the full correction and not a step on top of the last, so 1 followed by 2
        // makes 2 hours and not 3.
        OnNextModal<TfraGEOTimeCorrect>([hours](TfraGEOTimeCorrect* f) { f->seHour->SetText(hours); });
        frame->lblGPXStartClick();
        ASSERT_TRUE(AllActed());
    }
    OnNextModal<TfraGEOTimeCorrect>([](TfraGEOTimeCorrect* f) {
        EXPECT_EQ(f->GetDelta().Hour, 2);
        f->seHour->SetText("5");
    }, mrCancel);
    frame->lblGPXStartClick();
    ASSERT_TRUE(AllActed());
    EXPECT_EQ(frame->GPSDelta.Hour, 2);
    EXPECT_EQ(frame->lblGPXStart->Text(), "05 Mar 2026 12:00:00Z");
    EXPECT_EQ(frame->lblGPXFinish->Text(), "05 Mar 2026 13:00:00Z");

    // A new file loaded after the correction carries it too, and the next correction takes off what is on.
    frame->LoadGPXTrack(MakeTrack("again"));
    EXPECT_EQ(frame->lblGPXStart->Text(), "05 Mar 2026 12:00:00Z");
    // With two hours on the track, 12:30Z falls where 10:30Z was before, so the same midpoint 48.3
    // is expected.
    frame->FileNames = {MakePhoto("shifted", "2026:03:05 12:30:00Z")};
    frame->tbGPXPointClick();
    EXPECT_NEAR(frame->Latitude, 48.3, 1e-5);
    // A zero delta still takes off the 2 hours in force, which brings the start back to 10:00:00Z.
    frame->ApplyClockCorrection(TGPSDeltaTime{});
    EXPECT_EQ(frame->lblGPXStart->Text(), "05 Mar 2026 10:00:00Z");

    // A file that is no GPX leaves no track.
    testkit::WriteFileBytes(Dir.File("bad.gpx"), "<gpx><trk><trkseg><trkpt lat=\"x\"");
    // A good track was loaded until now. The failed load must leave none rather than the old one,
    // or photos would be matched against a track the user had meant to replace.
    EXPECT_ANY_THROW(frame->LoadGPXTrack(Dir.File("bad.gpx")));
    EXPECT_FALSE(frame->TrackActive());
    EXPECT_FALSE(frame->tbGPXPoint->Visible());
}

// The two layouts switch at different sizes, which keeps the frame from flipping back and forth
// while it is resized around one point. At 480 either layout stays as it is; 390 is small enough
// to turn compact and 570 large enough to turn back.
TEST_F(GEODetails, LayoutSwitchesOnlyPastItsMargins) {
    auto frame = NewFrame();
    const struct {
        bool CompactBefore;
        float Free;
        bool CompactAfter;
    } cases[] = {{false, 480, false}, {true, 480, true}, {false, 390, true}, {true, 570, false}};
    for (const auto& c : cases) {
        // 300 and 700 lie outside both margins and bring the frame into the wanted start layout,
        // which the ASSERT confirms.
        frame->ArrangeFor(c.CompactBefore ? 300 : 700);
        ASSERT_EQ(frame->Compact, c.CompactBefore);
        frame->ArrangeFor(c.Free);
        EXPECT_EQ(frame->Compact, c.CompactAfter) << c.Free;
        // The splitter's limit follows the free size in either layout: 480 gives 430.
        EXPECT_FLOAT_EQ(frame->splitMap->MaxSize(), c.Free - 50);
    }
}

// The tag is the number of pictures: 1 opens the frame for a single one, 4 opens it in multi mode.
// In multi mode OK alone is not enough for true; without an edit there is nothing to store and the
// answer is false.
TEST_F(GEODetails, StepDialogTakesTheValuesOnOK) {
    auto step = MakeOwned<TEffectObject>();
    step->SetEffect(efGEOTag);
    step->SetTag(1);
    step->GEOSettings()->SetProp("Latitude", Variant(12.5));
    step->GEOSettings()->SetProp("City", Variant(std::string("Lima")));
    OnNextModal<TfraGEODetails>([](TfraGEODetails* f) {
        EXPECT_DOUBLE_EQ(f->Latitude, 12.5);
        // A property missing from the step gives 0, not the 90 a new frame starts with.
        EXPECT_DOUBLE_EQ(f->Longitude, 0) << "absent reads as 0";
        EXPECT_EQ(f->City, "Lima");
        EXPECT_FALSE(f->MultiMode);
        f->dfCountry->SetText("Peru");
    });
    EXPECT_TRUE(AskEffectProps(step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Prop(step->GEOSettings(), "Country"), "Peru");
    EXPECT_EQ(Prop(step->GEOSettings(), "City"), "Lima");

    // Several pictures: only the changed field; Cancel changes nothing.
    step->SetTag(4);
    step->GEOSettings()->SetProp("Country", Variant(std::string("Chile")));
    OnNextModal<TfraGEODetails>([](TfraGEODetails* f) {
        EXPECT_TRUE(f->MultiMode);
        EXPECT_EQ(f->lblInfo->Text(), "4 selected");
        f->dfCity->SetText("Cusco");
    }, mrCancel);
    EXPECT_FALSE(AskEffectProps(step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Prop(step->GEOSettings(), "City"), "Lima");
    OnNextModal<TfraGEODetails>([](TfraGEODetails*) {});
    EXPECT_FALSE(AskEffectProps(step.get(), nullptr, false, nullptr)) << "nothing changed";
}

} // namespace
} // namespace zf::frames_test
