/*
 * Runs download profiles through the profile service and checks the copied files, the messages
 * sent to the program and the session's final state. A listener collects the messages and can
 * answer the question asked after a copy; an import session that only notes its files takes the
 * place of the real one where needed. Most runs end asynchronously, so the tests empty the main
 * queue before they look at results, while a device run is over when RunProfile returns. The last
 * test frees the service in the middle of a run and compares file contents to show that no picture
 * is lost.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_props.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "helpers/settings_access.h"
#include "import/download_profile.h"
#include "import/session_item_handler.h"
#include "import/tests/copy_run_fixture.h"
#include "platform/desktop/portable_device.h"
#include "rtl/string_list.h"
#include "scripting/tests/way_in_contract.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// What the stand-in import session was given, by session name.
std::map<std::string, std::vector<std::string>> gImported;

// Writes the selected file names into gImported under the session's name, where the test can still
// read them after the session has gone.
class TNoteImportStep : public TxomSessionItemHandler {
    ZF_CLASS(TNoteImportStep, TxomSessionItemHandler)
public:
    void DoExecute() override {
        auto* session = static_cast<TDownloadSession*>(Session());
        for (int i = 0; i < session->Selected()->Count(); ++i)
            gImported[session->SessionName()].push_back(session->Selected()->Items(i)->FileName());
    }
};

// Stands for the import session: one step that notes the files it was given.
class TNotingImportSession : public TDownloadSession {
    ZF_CLASS(TNotingImportSession, TDownloadSession)
public:
    using TDownloadSession::TDownloadSession;
    // The step is added only after the base class has finished its own construction.
    void AfterConstruction() override {
        TDownloadSession::AfterConstruction();
        AddStep(TNoteImportStep::StaticClass(), "import", 1);
    }
};

ZF_IMPLEMENT_CLASS(TNoteImportStep)
ZF_IMPLEMENT_CLASS(TNotingImportSession)

// What the rest of the program hears of runs, with what each message carried.
struct THeard {
    std::string Command;
    std::string Folder;
    // Both flags stay false when a message does not carry the property, so false can also mean
    // "not said".
    bool HasResult = false;
    bool Cancelled = false;
    std::string Text;
};

class ProfileServiceTest : public TCopyRunTest {
protected:
    void SetUp() override {
        TCopyRunTest::SetUp();
        Listener.reset(Create<TxomNotifyReceiver>());
        Listener->SetOnNotification([this](TObject*, const std::string& command, TcvElement* data) {
            // Keeps the messages about runs and the spoken script errors. Everything else would
            // only make the list harder to search.
            if (command.rfind("Ingest", 0) != 0 && command != "SafeSay") return;
            THeard heard;
            heard.Command = command;
            if (data) {
                heard.Folder = VarToStr(data->GetProp("Folder"));
                // An absent property gives an empty variant, which is tested before it is read as
                // a boolean.
                heard.HasResult = !VarIsEmpty(data->GetProp("HasResult")) && data->GetProp("HasResult").AsBoolean();
                heard.Cancelled = !VarIsEmpty(data->GetProp("Cancelled")) && data->GetProp("Cancelled").AsBoolean();
                heard.Text = VarToStr(data->GetProp("Text"));
            }
            Heard.push_back(heard);
        });
        Listener->SetOnRequest([this](TObject*, const std::string& command, TcvElement* data, bool& handled) {
            // Without an answer set, the request is left unhandled and the run goes on by its own
            // default. "yes" answers true and any other text false.
            if (command != "IngestCopyFinished" || AnswerCopy.empty()) return;
            data->AddProp("result", Variant(AnswerCopy == "yes"));
            handled = true;
        });
    }
    void TearDown() override {
        // The class is a global that a test may have replaced, so it is put back before the next
        // test; the noted names are cleared for the same reason.
        ImportSessionClass = nullptr;
        gImported.clear();
        Listener.reset();
        TCopyRunTest::TearDown();
    }
    // Gives the first message with this command, or null. The pointer leads into Heard, so it is
    // good only until the list is added to or cleared.
    const THeard* Find(const std::string& command) const {
        for (const THeard& heard : Heard)
            if (heard.Command == command) return &heard;
        return nullptr;
    }
    // Empties the main queue for a fixed number of rounds. It is meant for checks that something
    // did not happen, where there is no event to wait for.
    static void Settle() {
        for (int i = 0; i < 30; ++i) CheckSynchronize(10);
    }

    Owned<TxomNotifyReceiver> Listener;
    std::vector<THeard> Heard;
    // Empty for no answer, "yes" to go on, "no" to end the run after its copy.
    std::string AnswerCopy;
};

TEST_F(ProfileServiceTest, ARunIsAnnouncedAndEndsWithTheFolderOfItsFirstCopy) {
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    // Runs after the copy: a script that does not compile says so.
    profile->SetApplyScripting(true);
    profile->SetRunPostprocessingScript(true);
    // The name is unknown, so the script fails to compile. The run must still finish with a
    // result, and the error must be said.
    profile->PostprocessingScript()->SetText("Result := NoSuchThing;");
    Run(profile.get(), {Card("IMG_0001.JPG"), Card("IMG_0002.JPG")});
    Settle();
    ASSERT_NE(Find("IngestProfileStart"), nullptr);
    EXPECT_EQ(Find("IngestProfileStart")->Folder, FFiles.File("pics"));
    const THeard* finish = Find("IngestProfileFinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->HasResult);
    EXPECT_FALSE(finish->Cancelled);
    // The start message names the target folder without a closing slash; the finish message names
    // the folder of the first copy, with one.
    EXPECT_EQ(finish->Folder, FFiles.File("pics") + "/");
    ASSERT_NE(Find("SafeSay"), nullptr);
    EXPECT_EQ(Find("SafeSay")->Text.rfind("Script error: ", 0), 0u);
    EXPECT_EQ(Outcome.Copies.size(), 2u);
    EXPECT_FALSE(VarIsEmpty(ReadFromRegistry("Defaults", "LastRun_Profile", Variant())));
}

// The session's objects are the program's: a handler script that frees one says so, and the import goes
// on with them whole.
TEST_F(ProfileServiceTest, AHandlerScriptCannotFreeTheSessionsObjects) {
    const struct {
        const char* Statement;
        const char* Error;
    } cases[] = {
        {"Profile.Destroy;", "Cannot free TDownloadProfile: the program owns it"},
        {"Profile.Free;", "Cannot free TDownloadProfile: the program owns it"},
        {"Session.Free;", "the program owns it"},
        {"FileList.Destroy;", "the program owns it"},
        {"ImageItem.Free;", "the program owns it"},
    };
    // Each case gets its own card file, IMG_0010.JPG, IMG_0011.JPG and so on. With ddSkip, a name
    // used twice would be found in the target and not copied, and the count of one copy would
    // fail.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Statement);
        Outcome = {};
        Heard.clear();
        const std::string card = Card("IMG_00" + std::to_string(n++) + ".JPG");
        Owned<TDownloadProfile> profile = Profile(ddSkip);
        profile->SetApplyScripting(true);
        profile->SetRunHandlerScripts(true);
        auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
        script->SetName("free");
        script->Script()->SetText(c.Statement);
        Run(profile.get(), {card});
        Settle();
        const THeard* said = Find("SafeSay");
        ASSERT_NE(said, nullptr);
        EXPECT_NE(said->Text.find(c.Error), std::string::npos) << said->Text;
        EXPECT_EQ(Outcome.Copies.size(), 1u);
        // Reads the profile's script list after the run, to show that the profile and what it
        // holds are still whole.
        ASSERT_EQ(profile->HandlerScripts()->Count(), 1);
        EXPECT_EQ(profile->HandlerScripts()->Items(0)->Name(), "free");
    }
}

// Every object an import's scripts are handed, as the contract finds them: pre- and post-processing
// scripts get the session, its profile, lists and the script's parameters; a handler script the picture
// too. A refused free is said as a script error; the copy goes on whole (a failed pre-processing script
// cancels the run before anything is copied, as its "no" does).
TEST_F(ProfileServiceTest, NoImportScriptFreesWhatItIsHanded) {
    testing_scripting::TWayInContract contract;
    const struct {
        const char* Way;
        // True for a script that runs before the copy, where an error cancels the run; false where
        // the copy goes on in spite of it.
        bool Before;
        std::function<void(TDownloadProfile*, const std::string&)> Set;
    } ways[] = {
        {"an import's pre-processing script", true,
         [](TDownloadProfile* p, const std::string& text) {
             p->SetRunPreprocessingScript(true);
             p->PreprocessingScript()->SetText(text);
         }},
        {"an import's post-processing script", false,
         [](TDownloadProfile* p, const std::string& text) {
             p->SetRunPostprocessingScript(true);
             p->PostprocessingScript()->SetText(text);
         }},
        {"an import's handler script", false,
         [](TDownloadProfile* p, const std::string& text) {
             p->SetRunHandlerScripts(true);
             auto* script = static_cast<THandlerScript*>(p->HandlerScripts()->Add());
             script->SetName("free");
             script->Script()->SetText(text);
         }},
    };
    int n = 100;
    for (const auto& way : ways) {
        // Runs one import with the given script text and returns the error that was said, or an
        // empty text if there was none. Each call uses a new file name and clears what the last
        // call left in Heard, Outcome and Finished.
        auto run = [&](const std::string& text) {
            const std::string name = "IMG_" + std::to_string(n++) + ".JPG";
            Owned<TDownloadProfile> profile = Profile(ddSkip);
            profile->SetApplyScripting(true);
            way.Set(profile.get(), text);
            Heard.clear();
            Outcome = {};
            Finished = false;
            auto* selected = Create<TDownloadImages>(nullptr, "Selected");
            selected->AddFileName(Card(name));
            TDownloadSession* session = Service->RunProfile(selected, profile.get());
            // A fatal check cannot be used in a lambda that returns a value, so a null session is
            // noted here and guarded against in the next line.
            EXPECT_NE(session, nullptr);
            const bool cancelled = session && session->Cancelled();
            // A run cancelled by its pre-processing script is already marked so when RunProfile
            // returns, so it is not waited for.
            if (!cancelled) EXPECT_TRUE(threadtest::WaitUntil([&] { return Finished; }, [] { CheckSynchronize(10); }));
            Settle();
            const THeard* said = Find("SafeSay");
            const std::string error = said ? said->Text : std::string();
            // A refused free before the copy must leave no file in the target. In the other cases,
            // a script without error included, exactly one copy must be there.
            if (way.Before && !error.empty()) {
                EXPECT_TRUE(cancelled);
                EXPECT_FALSE(fs::exists(Target(name)));
            } else {
                EXPECT_FALSE(cancelled);
                EXPECT_EQ(Outcome.Copies.size(), 1u);
                EXPECT_TRUE(fs::exists(Target(name))) << name;
            }
            return error;
        };
        // The statements are passed on unchanged, as these scripts need no frame around them.
        contract.Check({way.Way, [](const std::string& statements) { return statements; }, run, {}});
    }
}

TEST_F(ProfileServiceTest, AnImportFollowsTheCopyWithTheCopiesAndTheFilesAlreadyThere) {
    // Must be set before the run, as the service takes the session that follows the copy from this
    // global.
    ImportSessionClass = TNotingImportSession::StaticClass();
    const std::string fresh = Card("IMG_0001.JPG");
    const std::string there = Card("IMG_0002.JPG");
    // A file of this name in the target makes ddSkip pass over the second picture.
    Write(Target("IMG_0002.JPG"), "copied before");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetProfileType(TDownloadProfileTypes({dptDownload, dptImport}));
    Run(profile.get(), {fresh, there});
    ASSERT_TRUE(threadtest::WaitUntil([&] { return Find("IngestProfileFinish") != nullptr; }, [] { CheckSynchronize(10); }));
    // The copied picture is handed over by its new path. The skipped one is handed over by its
    // path on the card, so the import still sees both, in the order of the selection.
    const std::vector<std::string> expected = {Target("IMG_0001.JPG"), there};
    EXPECT_EQ(gImported["Import Card"], expected);
    // The copy handed its files over.
    EXPECT_TRUE(Outcome.Copies.empty());
    EXPECT_TRUE(OtherFinished);
}

// The script would report an error if it ran. Its silence, with the start message heard and no
// finish message, shows that the run ended right after the copy.
TEST_F(ProfileServiceTest, NoToTheFinishedCopyEndsTheRunSilently) {
    AnswerCopy = "no";
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetApplyScripting(true);
    profile->SetRunPostprocessingScript(true);
    profile->PostprocessingScript()->SetText("Result := NoSuchThing;");
    Run(profile.get(), {Card("IMG_0001.JPG")});
    Settle();
    EXPECT_NE(Find("IngestProfileStart"), nullptr);
    EXPECT_EQ(Find("IngestProfileFinish"), nullptr);
    EXPECT_EQ(Find("SafeSay"), nullptr);
}

TEST_F(ProfileServiceTest, APreprocessingScriptSayingNoCancelsTheRunBeforeItStarts) {
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetApplyScripting(true);
    profile->SetRunPreprocessingScript(true);
    // A count is never below zero, so the result is false, which is the script's way to say no.
    profile->PreprocessingScript()->SetText("Result := FileList.Count < 0;");
    auto* selected = Create<TDownloadImages>(nullptr, "Selected");
    selected->AddFileName(Card("IMG_0001.JPG"));
    TDownloadSession* session = Service->RunProfile(selected, profile.get());
    // A cancelled run still returns its session, unlike a declined event name, which gives null.
    ASSERT_NE(session, nullptr);
    Settle();
    EXPECT_TRUE(session->Cancelled());
    EXPECT_EQ(Find("IngestProfileStart"), nullptr);
    EXPECT_FALSE(fs::exists(Target("IMG_0001.JPG")));
}

TEST_F(ProfileServiceTest, ARunWithoutMarkedFilesOnlyStartsAndFinishes) {
    bool started = false;
    Service->OnSessionStart = [&](TObject*, TxomSession*) { started = true; };
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    auto* selected = Create<TDownloadImages>(nullptr, "Selected");
    // The only file is unmarked, so the run has nothing to copy but must still report its start
    // and its finish.
    selected->AddFileName(Card("IMG_0001.JPG"))->SetMarked(false);
    ASSERT_NE(Service->RunProfile(selected, profile.get()), nullptr);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return Finished; }, [] { CheckSynchronize(10); }));
    EXPECT_TRUE(started);
    EXPECT_TRUE(Outcome.Copies.empty());
    EXPECT_FALSE(fs::exists(Target("IMG_0001.JPG")));
}

TEST_F(ProfileServiceTest, TheEventNameIsAskedAndNamesTheFolderAndALabel) {
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetPromptForEventName(true);
    profile->SetEventNameAsCatalogLabel(true);
    profile->TargetSubfolderName()->SetMask("%EventName");
    // The cancel flag wins over the name: the run is given up although a name was filled in.
    Service->OnAskEventName = [](TObject*, TDownloadProfile*, bool& cancel, std::string& name) { cancel = true; name = "x"; };
    auto* declined = Create<TDownloadImages>(nullptr, "Selected");
    EXPECT_EQ(Service->RunProfile(declined, profile.get()), nullptr);

    // The name of the last event is kept in the settings and is what the next question proposes.
    WriteToRegistry("Defaults", "LastEventName", Variant(std::string("Birthday")));
    std::string proposed;
    Service->OnAskEventName = [&](TObject*, TDownloadProfile*, bool&, std::string& name) {
        proposed = name;
        // The blanks stay in the profile and in the stored setting, but the label and the folder
        // are made from the trimmed name: " Wedding " gives "Events::Wedding" and "pics/Wedding/".
        name = " Wedding ";
    };
    Run(profile.get(), {Card("IMG_0003.JPG")});
    EXPECT_EQ(proposed, "Birthday");
    EXPECT_EQ(profile->EventName(), " Wedding ");
    EXPECT_EQ(VarToStr(ReadFromRegistry("Defaults", "LastEventName", Variant())), " Wedding ");
    ASSERT_EQ(profile->EventLabels()->Count(), 1);
    EXPECT_EQ(profile->EventLabels()->Items(0)->Name(), "Events::Wedding");
    ASSERT_EQ(Outcome.Copies.size(), 1u);
    EXPECT_EQ(Outcome.Copies[0], FFiles.File("pics/Wedding/IMG_0003.JPG"));
}

TEST_F(ProfileServiceTest, ANamingRuleIsReadFromItsFileBeforeTheCopy) {
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    const std::string rule = FFiles.File("rule.txt");
    // For IMG_0004.JPG the rule gives IMG_0004-renamed.JPG. The line break at the end of the file
    // must not get into the name.
    testkit::WriteFileBytes(rule, "%FileName-renamed.%FileExtension\n");
    profile->TargetNamingRule()->SetName(rule);
    Run(profile.get(), {Card("IMG_0004.JPG")});
    ASSERT_EQ(Outcome.Copies.size(), 1u);
    EXPECT_EQ(Outcome.Copies[0], Target("IMG_0004-renamed.JPG"));
    Owned<TDownloadImages> source(Create<TDownloadImages>(nullptr, ""));
    // Without a profile there is nothing to run, and the call answers null.
    EXPECT_EQ(Service->RunProfileFor(source.get(), nullptr), nullptr);
}

// The three pictures stand for three outcomes: the first is copied and deleted from the device,
// the second is skipped because its name is taken, and the third cannot be read in full. Only the
// first original may go.
TEST_F(ProfileServiceTest, ADeviceRunCopiesInPlaceAndDeletesOnlyCopiedOriginals) {
    const std::string card = FFiles.File("camera");
    fs::create_directories(card + "/DCIM/100CANON");
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
        fs::copy_file(Card(name), card + "/DCIM/100CANON/" + name);
    testkit::WriteFileBytes(Target("IMG_0002.JPG"), "already here");
    // The device reads an ordinary folder through its backend, so the test can look at the
    // originals directly on disk.
    TWPDDevice* device = AddPortableDevice(
        MakeOwned<TWPDDevice>("Camera:Card", CreateCameraBackend("Directory Browse", "disk:" + card)));
    device->Open(0);
    // The listing is taken before the third file is shortened, so the listed size no longer fits
    // what can be read.
    ASSERT_TRUE(device->Refresh());
    // Cut short after it was listed: its read ends early, so it is neither copied nor deleted.
    fs::resize_file(card + "/DCIM/100CANON/IMG_0003.JPG", 1000);
    auto* selected = Create<TDownloadImages>(nullptr, "Selected");
    for (int i = 0; i < device->Items()->Count(); ++i) {
        TWPDMediumItem* object = device->Items()->Item(i);
        auto* image = static_cast<TDownloadImage*>(selected->Add());
        image->SetFileName(object->FileName());
        image->SetMediumType(mtMTP);
        // Written in lower case while the device is called "Camera:Card", so the device has to be
        // found without regard to case.
        image->SetMediumName("camera:card");
        // The object's GUID ties the picture to its entry on the device.
        image->SetMediumRef(object->GUID());
    }
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetIsMTPProfile(true);
    profile->SetMTPDeviceID("Camera:Card");
    profile->SetDeleteFromSource(true);
    TDownloadSession* session = Service->RunProfile(selected, profile.get());
    ASSERT_NE(session, nullptr);
    // In place: the run is over when RunProfile returns.
    EXPECT_TRUE(Finished);
    EXPECT_EQ(testkit::ReadFileBytes(Target("IMG_0001.JPG")), testkit::ReadFileBytes(Card("IMG_0001.JPG")));
    EXPECT_EQ(testkit::ReadFileBytes(Target("IMG_0002.JPG")), "already here");
    EXPECT_FALSE(fs::exists(card + "/DCIM/100CANON/IMG_0001.JPG"));
    // Deleting from the source covers only what this run copied. A file of the same name in the
    // target is no proof that the picture is there, so this original stays.
    EXPECT_TRUE(fs::exists(card + "/DCIM/100CANON/IMG_0002.JPG"));
    EXPECT_FALSE(fs::exists(Target("IMG_0003.JPG")));
    EXPECT_TRUE(fs::exists(card + "/DCIM/100CANON/IMG_0003.JPG"));
    EXPECT_FALSE(VarIsEmpty(ReadFromRegistry("MTP\\devCamera:Card", "LastRun", Variant())));
    // The device was added to a list outside the test, so it is taken out again for the tests that
    // follow.
    ClearPortableDevices();
}

// Each round starts a run with the pictures still on the card and frees the service once the run
// has reached a given step. Whatever was under way, each picture must then be on the card or whole
// in the target.
TEST_F(ProfileServiceTest, FreeingTheServiceDuringAnyStepCancelsTheRunAndLosesNoPicture) {
    std::map<std::string, std::string> pictures;
    for (int i = 0; i < 24; ++i) {
        // The unique ID makes the bytes of each picture different, so a copy can be recognised by
        // its content whatever its name is.
        const std::string card = Card("IMG_1" + std::to_string(100 + i) + ".JPG", "-Orientation#=1 -ImageUniqueID=" + std::to_string(i));
        pictures[card] = Read(card);
    }
    // Every step has work to do: the copy, its turn, a mirror, its date, its mark, the deletion.
    Owned<TDownloadProfile> profile = Profile(ddMakeUnique);
    profile->SetAutoRotate(true);
    profile->SetMirrorFile(mfOriginal);
    profile->SetMirrorToFolder(FFiles.File("mirror"));
    profile->SetExifDateTime(true);
    profile->SetMarkReadOnly(true);
    profile->SetDeleteFromSource(true);
    profile->SetVerifyDownloadedImages(true);
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        std::vector<std::string> files;
        // Earlier rounds may have deleted originals after copying them, so only those left on the
        // card are selected.
        for (const auto& [card, bytes] : pictures)
            if (fs::exists(card)) files.push_back(card);
        auto* selected = Create<TDownloadImages>(nullptr, "Selected");
        for (const std::string& file : files) selected->AddFileName(file);
        TDownloadSession* session = Service->RunProfile(selected, profile.get());
        ASSERT_NE(session, nullptr);
        // Freed as soon as an item is seen in the step, or once the last item is: the later steps are quick.
        const bool reached = threadtest::WaitUntil(
            [&] {
                // The workers change this list while it is read, so the lock is held for the whole
                // search.
                TXOMListLock lock(session->StepItems());
                for (int i = 0; i < session->StepItems()->Count(); ++i) {
                    TxomSessionStepHandler* at = session->StepItems()->Items(i)->Handler();
                    // An index means something only within its own list, so the handler must
                    // belong to the session's steps. A later step counts as well, because a quick
                    // step can be over between two looks.
                    if (at && at->Collection() == session->StepHandlers() && at->Index() >= step) return true;
                }
                return false;
            },
            [] { CheckSynchronize(1); });
        // Frees the service in the middle of the run; the session must not be used after this.
        Service.reset();
        EXPECT_TRUE(reached);
        // Each picture is still on the card or has a whole copy in the target; nothing else is there.
        std::set<std::string> copied;
        for (const auto& entry : fs::recursive_directory_iterator(FFiles.File("pics"))) {
            if (!entry.is_regular_file()) continue;
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
            // Whole contents are collected, not names, since copies may have been given new names.
            copied.insert(Read(entry.path().string()));
        }
        for (const std::string& bytes : copied) {
            bool known = false;
            // A file cut short has bytes that equal no original, so it is found here as well as a
            // file that does not belong.
            for (const auto& [card, original] : pictures) known = known || original == bytes;
            EXPECT_TRUE(known) << "a cut or stray file in the target";
        }
        // Checked against all the pictures, not just this round's, so a loss in an earlier round
        // would show too.
        for (const auto& [card, bytes] : pictures) EXPECT_TRUE(fs::exists(card) || copied.count(bytes)) << card;
        // The next round needs a service to run on.
        Service.reset(Create<TDownloadProfileService>(nullptr));
    }
}

} // namespace
} // namespace zf
