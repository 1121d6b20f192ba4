// The map panel on its own page under Xvfb, with map tiles and look-up answers from loopback servers: the
// view's start and its saved bounds, pins sent, moved, saved and reverted, titles that stay text, and the
// background look-ups of moved pins.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/maps/gps_web_browser.h"
#include "model/image_item.h"
#include "model/item_macros.h"
#include "rtl/string_utils.h"
#include "metadata/maps/reverse_lookup_service.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

// Records every script call that reaches the page.
class TRecordingPanel : public TcvGPSWebBrowser {
public:
    using TcvGPSWebBrowser::TcvGPSWebBrowser;
    std::vector<std::string> Sent;
    std::vector<std::string> Log;
    void ExecScript(const std::string& code) override {
        // A call made during an update is handed on to the base but not recorded. Sent also holds
        // the scripts of Ask and PageEvent, so tests clear it or count by prefix.
        if (!IsUpdating()) Sent.push_back(code);
        TcvGPSWebBrowser::ExecScript(code);
    }
    // The base method is not called: the text goes to Log alone, where WaitForQuiet and PageEvent
    // look for the page's events.
    void LogEvent(const std::string& text) override { Log.push_back(text); }
    int CountStarting(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, so a prefix found
        // further inside a script does not count.
        for (const std::string& s : Sent) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool WasSent(const std::string& code) const { return std::find(Sent.begin(), Sent.end(), code) != Sent.end(); }
    // Runs a script and reads its answer from the page.
    std::string Ask(const std::string& script) {
        // The script has to call the page's answer function, whose value is then read back as
        // ReturnValue.
        ExecScript(script);
        return GetVariable("ReturnValue");
    }
};

// The web view's helper processes would inherit the servers' input pipes and keep them from ending.
void KeepPipesFromChildren() {
    // Only descriptors open at this moment are marked, so the call belongs after the start of a
    // server and before the first web view. Both suites make it right after their server is up.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        // Standard input, output and error stay inherited. The flags are read first, so that the
        // new one is added and others are kept.
        if (fd > 2) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
}

// Made at the first call, which comes from the initialiser below, and kept until the program ends,
// as the environment goes on naming the folder.
const testkit::TempDir& ConfigHome() {
    static testkit::TempDir dir;
    return dir;
}
// Runs before any test, so the web view finds this folder in place of the user's own settings.
// SetUp checks that it worked.
const bool kConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", ConfigHome().Path().c_str(), 1) == 0; }();

class MapPanelGui : public testing_lcl::LclGui {
protected:
    static void SetUpTestSuite() {
        LclGui::SetUpTestSuite();
        Tiles = new testing::LoopbackServer("", "", ZF_TILE_SERVER);
        // Has to follow the server's start, because a pipe opened later would not be marked.
        KeepPipesFromChildren();
    }
    static void TearDownTestSuite() {
        delete Tiles;
        Tiles = nullptr;
    }
    void SetUp() override {
        LclGui::SetUp();
        ASSERT_TRUE(kConfigHomeSet);
        std::filesystem::create_directories(Dir.Path() / "bin");
        InitRegistryService({Dir.File("bin/zuffalo"), {}, Dir.File("") + "/"});
        RegistryService()->SetRegistryFile(Dir.File("settings.db"));
        InstallSettingsStore();
        // The two map types get different path prefixes, so the server's log can tell whose tiles
        // were asked for.
        WriteToRegistry(cMapSettingsKey, "TileURL_NORMAL", Tiles->Url("/tiles/{z}/{x}/{y}.png"));
        WriteToRegistry(cMapSettingsKey, "TileURL_SATELLITE", Tiles->Url("/sat/{z}/{x}/{y}.png"));
    }
    void TearDown() override {
        // The base goes first: a living panel writes its view to the settings on events of the
        // page, so the store and the registry must outlast it.
        LclGui::TearDown();
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }

    TForm* NewForm() {
        auto* form = Create<TForm>(nullptr);
        // A test that frees a form itself has to take it out of this list first, or a dangling
        // pointer stays behind.
        FForms.push_back(form);
        form->SetBounds(30, 30, 640, 480);
        return form;
    }

    // A panel on a shown form whose map has started.
    TRecordingPanel* StartedPanel(bool autoRestore) {
        TForm* form = NewForm();
        auto* panel = Create<TRecordingPanel>(form);
        // Set before StartMap, since it decides whether a view is sent to the page at the start.
        panel->SetAutoRestore(autoRestore);
        panel->SetParent(form);
        panel->SetAlign(alClient);
        form->Show();
        EXPECT_TRUE(panel->StartMap());
        // StartMap only begins the loading; the map is ready once the page has reported back,
        // which needs the message loop to run.
        EXPECT_TRUE(PumpUntil([&] { return panel->MapStarted(); }));
        return panel;
    }

    // Pumps until the page has sent no event for a second and a half.
    static void WaitForQuiet(TRecordingPanel* panel) {
        size_t seen = panel->Log.size();
        int quietMs = 0;
        // Looks every 100 ms and sets the quiet time back to zero when Log has grown. If the last
        // event comes at 300 ms, the wait ends at about 1800. After 20 seconds it gives up without
        // failing the test.
        for (int waited = 0; waited < 20000 && quietMs < 1500; waited += 100) {
            Pump(100);
            quietMs = panel->Log.size() == seen ? quietMs + 100 : 0;
            seen = panel->Log.size();
        }
    }

    // Queues an event on the page as the user's action would, and waits until the panel took it.
    static void PageEvent(TRecordingPanel* panel, const std::string& json) {
        // The map's own events may come in between: wait for this one by its name.
        const size_t at = json.find("name: \"") + 7;
        // The 7 is the length of the text searched for, so "at" points at the name itself: {name:
        // "mapRightClick", ...} gives "Map event: mapRightClick". The event has to be written with
        // exactly one blank after the colon.
        const std::string logged = "Map event: " + json.substr(at, json.find('"', at) - at);
        // The search starts here, so an earlier event of the same name does not end the wait.
        const size_t before = panel->Log.size();
        panel->ExecScript("EventQueue.put(" + json + ")");
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(PumpUntil([&] {
            return std::find(panel->Log.begin() + before, panel->Log.end(), logged) != panel->Log.end();
        }));
    }

    static testing::LoopbackServer* Tiles;
    testkit::TempDir Dir;
};
testing::LoopbackServer* MapPanelGui::Tiles = nullptr;

TEST_F(MapPanelGui, StartsOnceAndCentresOnTheDefaultWithoutSavedView) {
    TRecordingPanel* panel = StartedPanel(true);
    // A second call reports false and must leave the loaded page alone, which the count of
    // navigations below confirms.
    EXPECT_FALSE(panel->StartMap());
    EXPECT_TRUE(panel->WasSent("mapSetCenter(40.689376, -74.044465)"));
    // With nothing saved, the default centre alone is sent and the page keeps its own zoom.
    EXPECT_EQ(0, panel->CountStarting("mapSetZoom("));
    EXPECT_EQ(0, panel->CountStarting("mapSetBounds("));
    // One load: the page was not reloaded by the second call.
    EXPECT_EQ("1", panel->Ask("answer(String(performance.getEntriesByType(\"navigation\").length))"));
    EXPECT_NE(panel->PageAddress().find("GPSPanel.html?GoogleLanguage="), std::string::npos);
    EXPECT_EQ(0, panel->GetZoom() < 0);
}

TEST_F(MapPanelGui, WithoutAutoRestoreNothingIsSetAtStart) {
    TRecordingPanel* panel = StartedPanel(false);
    EXPECT_EQ(0, panel->CountStarting("mapSetCenter("));
    EXPECT_EQ(0, panel->CountStarting("mapSetZoom("));
    EXPECT_EQ(0, panel->CountStarting("mapSetBounds("));
}

TEST_F(MapPanelGui, SavedBoundsComeBackAtTheNextStart) {
    TRecordingPanel* panel = StartedPanel(true);
    // The start's own view changes arrive first, late under load; one of them after ours would overwrite it.
    WaitForQuiet(panel);
    PageEvent(panel, "{name: \"mapBoundsChanged\", latitudeNE: 50, longitudeNE: 10, latitudeSW: 40, longitudeSW: 0, "
                     "zoom: 6, mapType: \"HYBRID\"}");
    // The TL pair holds the southern latitude with the eastern longitude (40, 10), and the BR pair
    // the northern latitude with the western longitude (50, 0). The fallback values given here
    // differ from the expected ones, so a key that was not written fails the check.
    EXPECT_EQ(40, ReadFromRegistry(cMapSettingsKey, "BoundsTL_Lat", 90.0).AsDouble());
    EXPECT_EQ(10, ReadFromRegistry(cMapSettingsKey, "BoundsTL_Lon", 90.0).AsDouble());
    EXPECT_EQ(50, ReadFromRegistry(cMapSettingsKey, "BoundsBR_Lat", 90.0).AsDouble());
    EXPECT_EQ(0, ReadFromRegistry(cMapSettingsKey, "BoundsBR_Lon", 90.0).AsDouble());
    EXPECT_EQ(6, ReadFromRegistry(cMapSettingsKey, "BoundsZoom", 4).AsInteger());
    EXPECT_EQ("HYBRID", VarToStr(ReadFromRegistry(cMapSettingsKey, "MapType", "")));

    // Closed first, as the program's map window is: a late view change of its page would save over ours.
    TForm* first = FForms.back();
    // Out of the list before it is freed, so that no pointer to the dead form stays in FForms.
    FForms.pop_back();
    first->Free();
    TRecordingPanel* next = StartedPanel(true);
    // The order is south, west, north, east: the saved values come back as the corners (40, 0) and
    // (50, 10).
    EXPECT_TRUE(next->WasSent("mapSetBounds(40, 0, 50, 10)"));
    EXPECT_TRUE(next->WasSent("mapSetZoom(6)"));
    // Saved bounds take the place of the default centre; the two are not sent together.
    EXPECT_EQ(0, next->CountStarting("mapSetCenter("));
}

TEST_F(MapPanelGui, TilesComeOnlyFromTheConfiguredTemplates) {
    TRecordingPanel* panel = StartedPanel(false);
    panel->SetMapType("SATELLITE");
    EXPECT_EQ("SATELLITE", panel->GetMapType());
    panel->SetZoom(3);
    EXPECT_EQ(3, panel->GetZoom());
    // Tiles are requested in the background, so the page needs time to ask for them before the log
    // is read.
    Pump(1500);
    testing::LoopbackServer& tiles = *Tiles;
    const std::string log = [&] {
        // The server's log of request paths, fetched by the page itself would need CORS; read it here.
        panel->ExecScript("fetch(\"" + tiles.Url("/log") + "\").then(r => r.text()).then(t => answer(t))");
        // The fetch answers later through its promises; read at once, ReturnValue would not yet
        // hold the log.
        Pump(500);
        return panel->GetVariable("ReturnValue");
    }();
    ASSERT_FALSE(log.empty());
    int normal = 0, satellite = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        // The last path may lack a line end. The end is then the size of the log, and the next
        // start lies beyond it, which ends the loop.
        if (end == std::string::npos) end = log.size();
        const std::string path = log.substr(start, end - start);
        start = end + 1;
        // The prefix decides the count, and a path under neither prefix fails the test.
        if (path.rfind("/tiles/", 0) == 0) ++normal;
        else if (path.rfind("/sat/", 0) == 0) ++satellite;
        else ADD_FAILURE() << "unexpected request " << path;
    }
    // Normal tiles come from the start of the map, satellite ones from the switch above, so both
    // counts must be positive.
    EXPECT_GT(normal, 0);
    EXPECT_GT(satellite, 0);
}

TEST_F(MapPanelGui, EventsAfterStartAndBeforeIt) {
    TRecordingPanel* panel = StartedPanel(false);
    // Once the map runs, a further start event has no handler and is logged as unknown; it does
    // not start the map again.
    PageEvent(panel, "{name: \"mapstarted\"}");
    EXPECT_EQ("unknown event mapstarted", panel->Log.back());
    TcvGPSCoordinates clicked{};
    panel->OnMapRightClick = [&](TObject*, const TcvGPSCoordinates& pos) { clicked = pos; };
    // Both values have an exact binary form, so they can be compared for equality after the way
    // through the page and back.
    PageEvent(panel, "{name: \"mapRightClick\", latitude: 12.5, longitude: -3.25}");
    EXPECT_EQ(12.5, clicked.Latitude);
    EXPECT_EQ(-3.25, clicked.Longitude);

    // Between BeginUpdate and EndUpdate no call reaches the page.
    const size_t before = panel->Sent.size();
    // Both a setter and a getter are called inside the pair, as neither may reach the page during
    // an update.
    panel->BeginUpdate();
    panel->SetZoom(5);
    panel->GetZoom();
    panel->EndUpdate();
    EXPECT_EQ(before, panel->Sent.size());
}

// The addMarkers call's element tree, back from its escaped literal.
Owned<TcvElement> SentMarkers(const std::string& call) {
    const std::string prefix = "addMarkers(\"";
    EXPECT_EQ(0u, call.rfind(prefix, 0));
    // Cuts off the prefix and the closing quote and bracket, two characters, then undoes the outer
    // coding. The backslashes belong to the inner layer and are removed afterwards by the loop.
    std::string escaped = UnEscape(call.substr(prefix.size(), call.size() - prefix.size() - 2));
    std::string json;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size()) ++i;
        json += escaped[i];
    }
    auto e = MakeOwned<TcvElement>(nullptr);
    e->WideLoadFromJSON(json);
    return e;
}

TEST_F(MapPanelGui, MarkersAreSentWithoutThePositionlessOnes) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* a = panel->Markers()->AddImageMarker(48.1, 11.5);
    // Added between the other two and given no position, so it would take the name marker1 if it
    // were not skipped.
    auto* none = static_cast<TcvGPSMarker*>(panel->Markers()->Add());
    TcvGPSMarker* b = panel->Markers()->AddLocationMarker(48.2, 11.6);
    a->SetTitle("first");
    // The marker calls made so far are dropped, so the entry at index 0 below is the one under
    // test.
    panel->Sent.clear();
    panel->AddMarkerList(panel->Markers());
    ASSERT_EQ(1, panel->CountStarting("addMarkers("));
    Owned<TcvElement> tree = SentMarkers(panel->Sent.at(0));
    const std::string json = [&] { std::string t; tree->SaveAsJSONString(t); return t; }();
    TcvElement* sent = tree->FindProp("markers");
    ASSERT_NE(nullptr, sent) << json;
    ASSERT_NE(nullptr, sent->FindProp("marker0")) << json;
    ASSERT_NE(nullptr, sent->FindProp("marker1")) << json;
    // The names are numbered over the markers sent and not over the list: the third marker becomes
    // marker1 and no gap is left.
    EXPECT_EQ(nullptr, sent->FindProp("marker2")) << json;
    EXPECT_EQ(a->GUID(), VarToStr(sent->FindProp("marker0")->GetProp("id")));
    EXPECT_EQ("Image", VarToStr(sent->FindProp("marker0")->GetProp("setname")));
    EXPECT_EQ(b->GUID(), VarToStr(sent->FindProp("marker1")->GetProp("id")));
    EXPECT_TRUE(a->OnMap());
    EXPECT_TRUE(b->OnMap());
    EXPECT_FALSE(none->OnMap());
    // With the search pin, which the map start sent.
    EXPECT_EQ("3", panel->Ask("answer(String(Object.keys(markers).length))"));

    // Without a position and not on the map: nothing; on the map: cleared.
    panel->Sent.clear();
    panel->UpdateMarker(none);
    EXPECT_TRUE(panel->Sent.empty());
    // The pair -360, -360 lies outside the range of real coordinates and counts as no position.
    b->SetPosition(-360, -360);
    panel->UpdateMarker(b);
    EXPECT_TRUE(panel->WasSent("markerClear(\"" + b->GUID() + "\")"));
    EXPECT_FALSE(b->OnMap());
    // Three entries less the cleared one: the image pin and the search pin remain.
    EXPECT_EQ("2", panel->Ask("answer(String(Object.keys(markers).length))"));
}

TEST_F(MapPanelGui, MovedPinRevertsToItsFirstPosition) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* m = panel->ShowNewImageMarker(true, true, 10, 20, "");
    int changes = 0;
    // Fires for each of the two moves and once more for the revert, which makes the 3 expected
    // below.
    panel->OnMarkerChanged = [&](TObject*, TcvGPSMarker*) { ++changes; };
    PageEvent(panel, "{name: \"markerChanged\", value: \"" + m->GUID() + "\", latitude: 11, longitude: 21}");
    PageEvent(panel, "{name: \"markerChanged\", value: \"" + m->GUID() + "\", latitude: 12, longitude: 22}");
    EXPECT_EQ(12, m->Latitude());
    EXPECT_TRUE(panel->ChangedMarkers()->Contains(m));
    // The page keeps a changed flag of its own next to the panel's list, and a revert has to reset
    // both.
    EXPECT_EQ("true", panel->Ask("answer(String(markers[\"" + m->GUID() + "\"].changed))"));
    panel->RevertMarker(m);
    EXPECT_EQ(3, changes);
    // Back to 10, 20 and not to 11, 21: the second move must not replace the position remembered
    // at the first.
    EXPECT_EQ(10, m->Latitude());
    EXPECT_EQ(20, m->Longitude());
    EXPECT_FALSE(panel->ChangedMarkers()->Contains(m));
    // Asks the page itself, since the panel's marker could be right while the pin on the map still
    // stood at 12, 22.
    EXPECT_EQ("10,20,false", panel->Ask("var e = markers[\"" + m->GUID() +
                                        "\"]; answer(e.marker.getLatLng().lat + \",\" + e.marker.getLatLng().lng + "
                                        "\",\" + e.changed)"));
    // An event for a marker the panel does not have is an error, which ends that completion's handling.
    EXPECT_EQ(nullptr, panel->FindMarker("{no-such}"));
}

TEST_F(MapPanelGui, DeletingAMovedPinSavesItFirst) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* m = panel->ShowNewLocationMarker(true, true, 30, 40, "");
    // Copied beforehand, because the id is still needed after the deletion, when the marker must
    // not be read.
    const std::string guid = m->GUID();
    std::vector<std::string> order;
    // Notes the latitude at the time of saving: 31 shows that the moved position is saved and not
    // the first one.
    panel->OnSaveMarker = [&](TObject*, TcvGPSMarker* x) { order.push_back("save " + VarToStr(x->Latitude())); };
    panel->OnMarkerSaved = [&](TObject*, TcvGPSMarker*) { order.push_back("saved"); };
    PageEvent(panel, "{name: \"markerChanged\", value: \"" + guid + "\", latitude: 31, longitude: 41, radius: 5}");
    EXPECT_EQ(5, m->Radius());
    // From here on, a markerClear in Sent can come only from the deletion.
    panel->Sent.clear();
    EXPECT_TRUE(panel->DeleteMarker(m));
    EXPECT_EQ((std::vector<std::string>{"save 31", "saved"}), order);
    EXPECT_TRUE(panel->WasSent("markerClear(\"" + guid + "\")"));
    EXPECT_EQ(0, panel->Markers()->Count());
    EXPECT_EQ(0, panel->ChangedMarkers()->Count());
    // The search pin belongs to the panel and cannot be deleted; it is not counted in Markers,
    // which is empty by now. A null marker is turned down the same way.
    EXPECT_FALSE(panel->DeleteMarker(panel->SearchMarker()));
    EXPECT_FALSE(panel->DeleteMarker(nullptr));
}

TEST_F(MapPanelGui, TitlesAndAddressesStayText) {
    TRecordingPanel* panel = StartedPanel(false);
    // Counts the calls in place of showing a box, which would hold up the page. Any title that ran
    // as script would leave the count above 0.
    panel->ExecScript("window.alerted = 0; window.alert = function () { window.alerted++; };");
    // A single quote would end a literal in single quotes, and the closing tag would end a script
    // element.
    const std::string title = "x' + alert(1) + '</script>";
    TcvGPSMarker* m = panel->NewImageMarker(true, true, 1, 2, "");
    m->SetTitle(title);
    // The first UpdateMarker has to add the pin, as NewImageMarker does not show it; the one after
    // the next title changes an existing pin. The text thus takes two different ways to the page.
    panel->UpdateMarker(m);
    EXPECT_EQ(title, panel->Ask("markerTitleText(\"" + m->GUID() + "\")"));
    // Covers the double quote, the backslash, mark-up, and the bytes of U+2028, a line separator
    // that JavaScript source can take for the end of a line.
    const std::string other = "\"); alert(2); (\"\\ \xE2\x80\xA8 <b>bold</b>";
    m->SetTitle(other);
    panel->UpdateMarker(m); // markerModify
    EXPECT_EQ(other, panel->Ask("markerTitleText(\"" + m->GUID() + "\")"));
    // A third way to the title: the address set here becomes the pin's title text.
    panel->SetMarkerAddress(m, title);
    EXPECT_EQ(title, panel->Ask("markerTitleText(\"" + m->GUID() + "\")"));
    EXPECT_EQ("0", panel->Ask("answer(String(window.alerted))"));
}

TEST_F(MapPanelGui, SelectingPinsByKind) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* track = panel->ShowNewLocationMarker(true, true, 1, 1, "");
    track->SetMarkerType(imtTrack);
    TcvGPSMarker* waypoint = panel->ShowNewLocationMarker(true, true, 2, 2, "");
    waypoint->SetMarkerType(imtWaypoint);
    std::vector<TcvGPSMarker*> selected;
    panel->OnMarkerSelected = [&](TObject*, TcvGPSMarker* m) { selected.push_back(m); };
    panel->Sent.clear();
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + track->GUID() + "\"}");
    // A click on a track pin is ignored: no handler call and, by the count at the end, no info
    // window.
    EXPECT_TRUE(selected.empty());
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + waypoint->GUID() + "\"}");
    EXPECT_EQ(1, panel->CountStarting("markerOpenInfoWindowHtml(\"" + waypoint->GUID() + "\""));
    // The search pin reports its selection but opens no window, so the count of windows stays at
    // the one for the waypoint.
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + std::string(cSearchMarkerGUID) + "\"}");
    ASSERT_EQ(2u, selected.size());
    EXPECT_EQ(waypoint, selected[0]);
    EXPECT_EQ(panel->SearchMarker(), selected[1]);
    EXPECT_EQ(1, panel->CountStarting("markerOpenInfoWindowHtml("));
}

TEST_F(MapPanelGui, TheInfoWindowShowsValuesNeverMacroNames) {
    TRecordingPanel* panel = StartedPanel(false);
    auto picture = MakeOwned<TImageItem>();
    picture->SetFileName("/pictures/harbour.jpg");
    // The program's expander answers the picture's macros; here one that names what it was given.
    SetItemMacroExpander([](TImageItem* item, const std::string& mask, bool) {
        std::string text = StringReplace(mask, "%xmp:dc:title", "Title of " + item->FileNameOnly(), {rfReplaceAll});
        // Removes each macro that is left, from the percent sign over letters, digits and colons:
        // "%a:b, x" becomes ", x". The search goes on at the same place, as the text behind has
        // moved up.
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
            size_t end = at + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == ':')) ++end;
            text.erase(at, end - at);
        }
        return text;
    });
    TcvGPSMarker* pin = panel->ShowNewImageMarker(true, false, 10, 20, "");
    pin->SetDataObject(picture.get());
    // Has no data object, so its window must be built from its own title and position without a
    // picture to ask.
    TcvGPSMarker* plain = panel->ShowNewImageMarker(true, false, 30, 40, "");
    plain->SetTitle("Quay <b>");
    panel->Sent.clear();
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + pin->GUID() + "\"}");
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + plain->GUID() + "\"}");
    std::vector<std::string> windows;
    for (const std::string& s : panel->Sent)
        if (s.rfind("markerOpenInfoWindowHtml(", 0) == 0) windows.push_back(s);
    // The windows stand in the order of the two events, so index 0 belongs to the picture's pin
    // and index 1 to the plain one.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0].find("Title of harbour.jpg"), std::string::npos) << windows[0];
    // The title is escaped on its way into the window's HTML.
    EXPECT_NE(windows[1].find("Quay &lt;b&gt;"), std::string::npos) << windows[1];
    // The macros begin with a percent sign, so one anywhere in the call would mean a name left
    // unexpanded.
    for (const std::string& w : windows) EXPECT_EQ(w.find('%'), std::string::npos) << w;
    // Without the program's expander a picture's pin shows its title and position too.
    SetItemMacroExpander(nullptr);
    panel->Sent.clear();
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + pin->GUID() + "\"}");
    ASSERT_EQ(1, panel->CountStarting("markerOpenInfoWindowHtml("));
    EXPECT_EQ(panel->Sent.back().find('%'), std::string::npos);
}

// A picture's title is the user's text, or anyone's who sent the picture: in the info window it is text.
TEST_F(MapPanelGui, APicturesTitleIsTextInTheInfoWindow) {
    TRecordingPanel* panel = StartedPanel(false);
    auto picture = MakeOwned<TImageItem>();
    picture->SetFileName("/pictures/harbour.jpg");
    // Inserted as mark-up, the image would fail to load and its handler would set the page's title
    // to 1, which the check at the end looks for.
    const std::string title = "<img src=x onerror=\"document.title=1\">Harbour & <b>quay</b>";
    // Answers the bare title macro with the title and any other mask starting with a percent sign
    // with nothing; other text comes back unchanged.
    SetItemMacroExpander([&](TImageItem*, const std::string& mask, bool) {
        return mask == "%xmp:dc:title" ? title : mask.rfind('%', 0) == 0 ? std::string() : mask;
    });
    TcvGPSMarker* pin = panel->ShowNewImageMarker(true, false, 10, 20, "");
    pin->SetDataObject(picture.get());
    PageEvent(panel, "{name: \"markerSelected\", value: \"" + pin->GUID() + "\"}");
    // Yields the number of child elements and the text of the bold part. Zero children with the
    // full text means that the title went in as one piece of text.
    const std::string ask = "var c = document.querySelector('.leaflet-popup-content b'); "
                            "answer(c ? c.childElementCount + '|' + c.textContent : '')";
    std::string seen;
    // The script answers with an empty string until the popup is there, so it is asked again until
    // something comes back.
    EXPECT_TRUE(PumpUntil([&] { return !(seen = panel->Ask(ask)).empty(); }));
    EXPECT_EQ(seen, "0|" + title);
    EXPECT_NE(panel->Ask("answer(document.title)"), "1");
    // The expander is global and refers to the local title, so it must be gone before the test
    // returns.
    SetItemMacroExpander(nullptr);
}

class MapLookupGui : public MapPanelGui {
protected:
    static void SetUpTestSuite() {
        MapPanelGui::SetUpTestSuite();
        Geo = new testing::LoopbackServer("", "", ZF_GEO_SERVER);
        // Called again for the pipes of the second server, which did not exist at the first call.
        KeepPipesFromChildren();
    }
    static void TearDownTestSuite() {
        delete Geo;
        Geo = nullptr;
        MapPanelGui::TearDownTestSuite();
    }
    void SetUp() override {
        MapPanelGui::SetUp();
        // Read first and overwritten afterwards; the other way round, the reading could replace
        // the loopback addresses.
        ReadGeoSettings();
        gGEONamesURL = Geo->Url("/geonames");
        gGoogleMapsURL = Geo->Url("/google/");
        gGEONamesAccount = "tester";
    }
    static testing::LoopbackServer* Geo;
};
testing::LoopbackServer* MapLookupGui::Geo = nullptr;

TEST_F(MapLookupGui, MovedPinGetsItsPlaceNamesInTheBackground) {
    TRecordingPanel* panel = StartedPanel(false);
    panel->SetAutoReverseLookup(true);
    TcvGPSMarker* m = panel->ShowNewImageMarker(true, true, 10, 20, "");
    std::vector<std::string> changes;
    // Counts handler calls made on another thread. The look-up may work in the background, but its
    // result has to be applied on the main one.
    int offMainThread = 0;
    panel->OnMarkerChanged = [&](TObject*, TcvGPSMarker* x) {
        changes.push_back(x->City());
        offMainThread += IsMainThread() ? 0 : 1;
    };
    PageEvent(panel, "{name: \"markerChanged\", value: \"" + m->GUID() + "\", latitude: 52.5, longitude: 13.4}");
    PageEvent(panel, "{name: \"markerChanged\", value: \"" + m->GUID() + "\", latitude: 52.5, longitude: 13.4}");
    // Two moves, each fires once at once and once when its answer is applied.
    ASSERT_TRUE(PumpUntil([&] { return changes.size() >= 4; }));
    // The answers reach the page and the program on the main thread only.
    EXPECT_EQ(0, offMainThread);
    // The test sets none of these values itself, so the names and the altitude can come only from
    // the answers of the loopback server.
    EXPECT_EQ("Last Street", m->Location());
    EXPECT_EQ("Berlin", m->City());
    EXPECT_EQ("Land Berlin", m->State());
    EXPECT_EQ("Germany", m->Country());
    EXPECT_EQ(34.5, m->Altitude());
    EXPECT_TRUE(panel->ChangedMarkers()->Contains(m));
    // The snapshot still holds the position before the first move.
    EXPECT_EQ(10, panel->ChangedMarkers()->FindByMarker(m)->Snapshot()->Latitude());
}

TEST_F(MapLookupGui, AnswerForADeletedPinChangesNothing) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* m = panel->ShowNewImageMarker(true, true, 52.5, 13.4, "");
    TcvGPSMarker* other = panel->ShowNewImageMarker(true, true, 52.5, 13.4, "");
    int changes = 0;
    panel->OnMarkerChanged = [&](TObject*, TcvGPSMarker*) { ++changes; };
    // Started in the background and still unanswered when the pin is deleted on the next line, so
    // its answer arrives for a marker that is gone.
    panel->ReverseLookupMarker(m, true, true);
    panel->DeleteMarker(m);
    // Asked after the first look-up, so its answer serves as a sign that the first has had its
    // time too.
    panel->ReverseLookupMarker(other, true, true);
    ASSERT_TRUE(PumpUntil([&] { return changes >= 1; }));
    // Half a second more for a late answer to the deleted pin, which would raise the count to 2.
    Pump(500);
    EXPECT_EQ(1, changes);
    EXPECT_EQ("Berlin", other->City());
    // Only the second pin is left; a late answer must not bring the first one back.
    ASSERT_EQ(1, panel->Markers()->Count());
}

TEST_F(MapLookupGui, LookupOnTheCallingThread) {
    TRecordingPanel* panel = StartedPanel(false);
    TcvGPSMarker* m = panel->ShowNewImageMarker(true, true, 0, 0, "");
    m->SetCity("Kept");
    // With false as the third argument the look-up is done before the call returns, so the city
    // can be checked at once without pumping. Latitude 3 is what makes the test server answer with
    // an error.
    panel->ReverseLookup({3, 13.4, 0}, m, false, true); // an error answer: nothing to apply
    EXPECT_EQ("Kept", m->City());
    panel->ReverseLookup({52.5, 13.4, 0}, m, false, true);
    EXPECT_EQ("Berlin", m->City());
    // A direct look-up fills in the names without entering the pin among the changed ones, unlike
    // the move of a pin.
    EXPECT_FALSE(panel->ChangedMarkers()->Contains(m));
}

} // namespace
} // namespace zf
