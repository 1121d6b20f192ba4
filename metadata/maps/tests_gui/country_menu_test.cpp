// The country menu from its cache file and the country-info service of a loopback server, with the real
// questions answered by key: when the list is due, who is asked, what is kept on disk, and the items made.

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "controls/delayed_click.h"
#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/thread_vars.h"
#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "helpers/ui/task_dialog_frame.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/maps/country_menu.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

// The plain network monitor always reports a network: the host's routes do not decide these tests.
const bool kMonitorSet = [] { return ::setenv("GIO_USE_NETWORK_MONITOR", "base", 1) == 0; }();

// Each test gets its own registry, settings store and application data folder under Dir, while the
// server is shared by the suite. Fill runs the menu code, which blocks in a modal question when
// the list is due; the timer started by Answer plays the keys from inside that loop and notes the
// texts in Asked. A test therefore calls Answer before Fill and reads Asked afterwards.
class CountryMenu : public testing_lcl::LclGui {
protected:
    static void SetUpTestSuite() {
        LclGui::SetUpTestSuite();
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        Server = new testing::LoopbackServer("", "", ZF_GEO_SERVER);
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    // The order matters: the registry file is named before the settings store is used, and
    // ReadGeoSettings follows the writes of the service's address and account. A test that changes
    // one of these values later has to call ReadGeoSettings again before the menu code sees it.
    void SetUp() override {
        LclGui::SetUp();
        ASSERT_TRUE(kMonitorSet);
        std::filesystem::create_directories(Dir.Path() / "bin");
        InitRegistryService({Dir.File("bin/zuffalo"), {}, Dir.File("") + "/"});
        RegistryService()->SetRegistryFile(Dir.File("settings.db"));
        InstallSettingsStore();
        AppDataDirCache = Dir.File("appdata") + "/";
        WriteToRegistry("", "GEONamesURL", Server->Url("/geonames"));
        WriteToRegistry("", "GEONamesAccount", "tester");
        ReadGeoSettings();
        // A bare TObject will do as the catalog, since these tests turn only on whether one is
        // present. It is a member of the fixture, so TearDown takes it out of the thread variables
        // before it dies.
        ThreadVars()->SetVar(&Catalog, cCatalogThreadVar, false);
        User = Create<TcvUser>();
        SetCurrentUser(User);
        // The question frames read their time from Tick, so no real waiting is needed. The
        // function captures the fixture and must be taken back in TearDown.
        TvxFrameForm::SetTickSource([this] { return Tick; });
    }
    void TearDown() override {
        // The timer goes first because its callback holds a bare pointer to this fixture.
        StopAnswering();
        TvxFrameForm::SetTickSource(nullptr);
        SetCurrentUser(nullptr);
        ThreadVars()->RemoveObject(&Catalog);
        AppDataDirCache.clear();
        LclGui::TearDown();
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
        // Read once more after the registry service has ended, so that the settings are not left
        // as this test's file gave them.
        ReadGeoSettings();
    }

    std::string CacheFile() const { return Dir.File("appdata/CountryInfo.dat"); }

    // A cache file stamped daysOld days before today with countries of (continent, code, alpha-3, name).
    void WriteCache(int daysOld, const std::vector<std::array<const char*, 4>>& countries) {
        auto list = MakeOwned<TcvElement>();
        // The stamp is a whole day number, with the time of day cut off by Trunc. If today were
        // day 45000, daysOld 91 would store 44909. It is an attribute of the root, while the
        // values of a country are properties of its child element.
        list->SetAttr("UpdateDate", Variant(static_cast<int64_t>(Trunc(Now())) - daysOld));
        for (const auto& c : countries) {
            auto* e = static_cast<TcvElement*>(list->Elements()->Add());
            e->SetName("country");
            e->SetProp("continentName", Variant(std::string(c[0])));
            e->SetProp("countryCode", Variant(std::string(c[1])));
            e->SetProp("isoAlpha3", Variant(std::string(c[2])));
            e->SetProp("countryName", Variant(std::string(c[3])));
        }
        std::filesystem::create_directories(Dir.Path() / "appdata");
        auto stream = MakeOwned<TMemoryStream>();
        list->SaveToStream(stream.get());
        stream->SaveToFile(CacheFile());
    }

    // Answers every question shown from now on with the next of keys, and records its text; once the keys are
    // used up a question is answered with Escape (and recorded all the same).
    void Answer(std::vector<uint16_t> keys) {
        // Asked starts empty with each call, so its size counts the questions since the last
        // Answer. Poll holds a single timer id: call StopAnswering before a second Answer, or the
        // first timer can no longer be removed.
        Keys = std::move(keys);
        Asked.clear();
        Poll = g_timeout_add(20, [](gpointer self) -> gboolean {
            auto* test = static_cast<CountryMenu*>(self);
            for (TCustomForm* form : ScreenForms()) {
                auto* frame = dynamic_cast<TfraTaskDialog*>(form);
                // A frame that already has its result may still be listed at the next tick 20 ms
                // later; without the ModalResult test it would be recorded twice and use up a
                // second key.
                if (!frame || !frame->Showing() || !frame->Modal() || frame->ModalResult() != mrNone) continue;
                // A question without a subtext is recorded with a trailing " | ", which the
                // expected texts have to include.
                test->Asked.push_back(frame->Text() + " | " + frame->SubText());
                uint16_t key = VK_ESCAPE;
                if (!test->Keys.empty()) {
                    key = test->Keys.front();
                    test->Keys.erase(test->Keys.begin());
                }
                test->Tick = frame->ShownTime() + 301; // past the guard against early presses
                uint16_t k = key;
                frame->Scene()->KeyDown(k, {});
                // KeyUp gets the key afresh, whatever KeyDown has left in k.
                k = key;
                frame->Scene()->KeyUp(k, {});
            }
            return G_SOURCE_CONTINUE;
        }, this);
    }
    void StopAnswering() {
        if (Poll) g_source_remove(Poll);
        // Zero marks that no timer runs, so TearDown can call this again after a test has already
        // done so.
        Poll = 0;
    }

    // The menu as "Continent: Name (code), ..." lines, after filling it.
    std::vector<std::string> Fill() {
        // Menu is the same object in every fill of a test, so a second Fill also shows that the
        // items of the first one are replaced and not added to.
        FillCountryMenu(nullptr, Menu.get(), [this](TObject* sender) { Clicked = sender; });
        std::vector<std::string> lines;
        for (int i = 0; i < Menu->Count(); ++i) {
            std::string line = Menu->Items(i)->Caption() + ":";
            // The codes are part of the item's caption, so a line reads "Europe: Norway (NOR)
            // Germany (DEU)", with blanks between the countries.
            for (int j = 0; j < Menu->Items(i)->Count(); ++j) line += " " + Menu->Items(i)->Items(j)->Caption();
            lines.push_back(line);
        }
        return lines;
    }

    static testing::LoopbackServer* Server;
    testkit::TempDir Dir;
    TObject Catalog;
    TcvUser* User = nullptr;
    Owned<TMenuItem> Menu = MakeOwned<TMenuItem>();
    TObject* Clicked = nullptr;
    uint64_t Tick = 10000;
    std::vector<uint16_t> Keys;
    std::vector<std::string> Asked;
    guint Poll = 0;
};
testing::LoopbackServer* CountryMenu::Server = nullptr;

// Chile stands between the two European countries and Norway comes before Germany, so both the
// grouping and the kept file order show: sorting by name would put Germany first.
const std::vector<std::array<const char*, 4>> kCountries = {{"Europe", "NO", "NOR", "Norway"},
                                                            {"South America", "CL", "CHL", "Chile"},
                                                            {"Europe", "DE", "DEU", "Germany"}};

TEST_F(CountryMenu, ItemsGroupByContinentInFileOrderWithTheChosenCode) {
    WriteCache(0, kCountries);
    Menu->Add(Create<TMenuItem>(nullptr)); // an old item goes
    Answer({});
    EXPECT_EQ(Fill(), (std::vector<std::string>{"Europe: Norway (NOR) Germany (DEU)", "South America: Chile (CHL)"}));
    auto* germany = dynamic_cast<TTagMenuItem*>(Menu->Items(0)->Items(1));
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->TagString(), "DEU");
    EXPECT_EQ(germany->TagString2(), "Germany");
    // With the delay off the handler runs within Click, so Clicked is already set at the check
    // below.
    germany->SetDelayedClick(false);
    germany->Click();
    EXPECT_EQ(Clicked, germany);

    // The file is the same and only the setting differs, so the captions must take the code at
    // fill time: NOR becomes NO.
    WriteToRegistry("", "Use2CharCountryCode", true);
    ReadGeoSettings();
    EXPECT_EQ(Fill(), (std::vector<std::string>{"Europe: Norway (NO) Germany (DE)", "South America: Chile (CL)"}));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(CountryMenu, WithoutACatalogTheMenuStaysEmpty) {
    WriteCache(400, kCountries);
    // At 400 days the list would be due, so an empty Asked shows that a missing catalog rules out
    // the question as well as the items.
    ThreadVars()->RemoveObject(&Catalog);
    Menu->Add(Create<TMenuItem>(nullptr));
    Answer({});
    EXPECT_TRUE(Fill().empty());
    EXPECT_TRUE(Asked.empty());
}

TEST_F(CountryMenu, AListIsDueAfterNinetyDays) {
    const std::string renewal = "Would you like to update the list of Countries now? | "
                                "The list of Countries is older than 90 days";
    struct TCase {
        int DaysOld;
        bool Asked;
    };
    // The limit is more than 90 days: 90 is not yet due, 91 is.
    for (TCase c : {TCase{0, false}, TCase{90, false}, TCase{91, true}, TCase{400, true}}) {
        WriteCache(c.DaysOld, kCountries);
        const std::string before = testkit::ReadFileBytes(CacheFile());
        Answer({'N'});
        // The old list fills the menu whatever the answer: two continents, thus two top items.
        EXPECT_EQ(Fill().size(), 2u) << c.DaysOld;
        StopAnswering();
        EXPECT_EQ(Asked, c.Asked ? std::vector<std::string>{renewal} : std::vector<std::string>{}) << c.DaysOld;
        // Declined or not due: the file stays as it was.
        EXPECT_EQ(testkit::ReadFileBytes(CacheFile()), before) << c.DaysOld;
    }
}

TEST_F(CountryMenu, AnAcceptedRenewalReplacesTheList) {
    // Japan is in the old file only. Its absence below shows that the download takes the place of
    // the old list and is not merged into it.
    WriteCache(91, {{"Asia", "JP", "JPN", "Japan"}});
    Answer({'Y'});
    // The service's list has no alpha-3 codes.
    EXPECT_EQ(Fill(), (std::vector<std::string>{"Europe: Germany () Norway ()", "South America: Chile ()"}));
    StopAnswering();
    ASSERT_EQ(Asked.size(), 1u);

    // Stamped today: the next fill asks nothing.
    Answer({});
    EXPECT_EQ(Fill().size(), 2u);
    EXPECT_TRUE(Asked.empty());
}

TEST_F(CountryMenu, AFailedRenewalKeepsTheFileAsItWas) {
    WriteCache(200, kCountries);
    const std::string before = testkit::ReadFileBytes(CacheFile());
    for (const char* account : {"nobody", "broken"}) { // an error element; an answer that is no list
        WriteToRegistry("", "GEONamesAccount", account);
        // The two accounts fail in different ways, "nobody" at the usual path and "broken" at a
        // path of its own. As the first failure leaves the old stamp, the list is due again for
        // the second.
        WriteToRegistry("", "GEONamesURL", Server->Url(std::string(account) == "broken" ? "/broken" : "/geonames"));
        ReadGeoSettings();
        Answer({'Y'});
        EXPECT_EQ(Fill(), (std::vector<std::string>{"Europe: Norway (NOR) Germany (DEU)", "South America: Chile (CHL)"}));
        StopAnswering();
        EXPECT_EQ(Asked.size(), 1u) << account;
        EXPECT_EQ(testkit::ReadFileBytes(CacheFile()), before) << account;
    }
}

TEST_F(CountryMenu, WithoutAFileTheDownloadIsOfferedEachTime) {
    // One key for each of the two fills: the empty list left by the first refusal does not count
    // as a list in hand.
    Answer({'N', 'N'});
    EXPECT_TRUE(Fill().empty());
    // An empty list is kept, and found due again.
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));
    EXPECT_TRUE(Fill().empty());
    StopAnswering();
    // Nothing follows the bar, since there is no older list whose age could be named.
    EXPECT_EQ(Asked, (std::vector<std::string>(2, "Would you like to download a list of Countries now? | ")));

    Answer({'Y'});
    EXPECT_EQ(Fill().size(), 2u);
    EXPECT_EQ(Asked.size(), 1u);
}

TEST_F(CountryMenu, AUserWithoutWriteRightIsNeverAsked) {
    WriteCache(400, kCountries);
    // Without the right the outdated list is still shown; only the question is left out.
    User->Authorization()->Catalog()->SetWrite(false);
    Answer({});
    EXPECT_EQ(Fill().size(), 2u);
    EXPECT_TRUE(Asked.empty());
    // With neither a user nor a file nothing is asked and no file is made, unlike a refusal by a
    // user who may write, which leaves an empty list on disk.
    SetCurrentUser(nullptr);
    User = nullptr;
    std::filesystem::remove(CacheFile());
    EXPECT_TRUE(Fill().empty());
    EXPECT_TRUE(Asked.empty());
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

TEST_F(CountryMenu, ACacheThatIsNoListOfOursIsOfferedForDownloadAndReplaced) {
    // A component of another class (made by the name the file gives), bytes that are no stream, and a file
    // larger than any country list.
    auto foreign = MakeOwned<TMemoryStream>();
    auto model = MakeOwned<TcvElementModel>();
    WriteComponent(foreign.get(), model.get());
    // One byte over the limit. The blanks at the front are then overwritten with a well-formed
    // empty list, so the bytes at the start read as a list and the length is what sets this case
    // apart.
    std::string large(CountryListMaxFileSize + 1, ' ');
    {
        auto list = MakeOwned<TcvElement>();
        auto stream = MakeOwned<TMemoryStream>();
        list->SaveToStream(stream.get());
        large.replace(0, static_cast<size_t>(stream->Size()), static_cast<const char*>(stream->Memory()),
                      static_cast<size_t>(stream->Size()));
    }
    const std::string cases[] = {
        std::string(static_cast<const char*>(foreign->Memory()), static_cast<size_t>(foreign->Size())),
        "TPF0 not a list", large};
    for (const std::string& bytes : cases) {
        std::filesystem::create_directories(Dir.Path() / "appdata");
        testkit::WriteFileBytes(CacheFile(), bytes);
        // The refusal keeps the download out of it, so the file read back below is the one written
        // in place of the damaged one.
        Answer({'N'});
        EXPECT_TRUE(Fill().empty());
        StopAnswering();
        EXPECT_EQ(Asked, std::vector<std::string>{"Would you like to download a list of Countries now? | "});
        // The damaged file gave way to an empty list, which reads.
        auto kept = MakeOwned<TcvElement>();
        kept->LoadFromFile(CacheFile());
        EXPECT_EQ(kept->Count(), 0);
    }
    // The same damaged bytes once more, now with the offer accepted: the menu fills from the
    // download.
    testkit::WriteFileBytes(CacheFile(), "TPF0 not a list");
    Answer({'Y'});
    EXPECT_EQ(Fill().size(), 2u);
}

} // namespace
} // namespace zf
