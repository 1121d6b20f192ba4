// Saving a picture item over a read-only file or into a folder that cannot be made, and a password the
// program does not remember, ask and tell the user in real dialogs.
#include <glib.h>
#include <sys/statfs.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "controls/unit_services.h"
#include "framework/wide_file.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog_frame.h"
#include "macros/fileops/file_operation.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/unit_routines.h"
#include "model/tests/model_fixture.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// The dialog type defaults to the message dialog; the password test names the query window
// instead. Null means that no such modal dialog is up at the moment.
template <class T = TfraTaskDialog> T* ShowingDialog() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// Offers two ways to serve a dialog while the code under test is blocked in it: Answering presses
// one key through the main queue, and PollWhileRunning runs a step from a timer, for windows that
// follow one another.
class SaveQuestions : public TModelTest {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TModelTest::SetUp();
        TvxFrameForm::SetTickSource([this] { return FTick; });
    }
    void TearDown() override {
        // The tick source reads FTick of this fixture, so it is removed before the fixture goes
        // away.
        TvxFrameForm::SetTickSource(nullptr);
        Pump(20);
        TModelTest::TearDown();
    }

    // Records the dialog's text and presses key in it, after the guard against early presses.
    void Press(TfraTaskDialog* frame, uint16_t key) {
        FShown.push_back(frame->Text());
        FTick = frame->ShownTime() + 301;
        uint16_t k = key;
        frame->Scene()->KeyDown(k, {});
        // KeyDown may have altered the variable, so the key is put back for KeyUp.
        k = key;
        frame->Scene()->KeyUp(k, {});
    }

    // Runs action while the dialog it shows gets key (after the guard against early presses); records the
    // dialog's text.
    template <class Action> auto Answering(uint16_t key, Action action) {
        // The function holds a shared pointer to itself so that it can queue itself again. It is
        // emptied after the action, which breaks that circle; otherwise it would never be freed.
        auto press = std::make_shared<std::function<void()>>();
        *press = [this, key, press] {
            // Queued before the action starts and run by the loop of the dialog the action opens.
            // As long as no dialog is up, each run queues the next.
            ForceQueue([this, key, press] {
                TfraTaskDialog* frame = ShowingDialog();
                if (!frame) {
                    (*press)(); // not up yet
                    return;
                }
                Press(frame, key);
            });
        };
        (*press)();
        // The action has to return a value, since the result is kept until the function has been
        // cleared.
        auto result = action();
        *press = nullptr;
        return result;
    }

    // Loads the picture from source.png and only then gives the item its target name, so a later
    // Save writes the loaded picture to a place from which nothing was read.
    Owned<TImageItem> ItemWithPicture(const std::string& target) {
        const std::string png = FDir.File("source.png");
        testkit::MustRunTool("convert -size 24x16 xc:green '" + png + "'");
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(png);
        item->Load(false, false, false);
        item->SetFileName(target);
        return item;
    }

    // Calls step every 10 ms from the main loop until it answers true.
    void PollWhileRunning(std::function<bool()> step) {
        FStep = std::move(step);
        FPoll = g_timeout_add(10, [](gpointer self) -> gboolean {
            auto* test = static_cast<SaveQuestions*>(self);
            if (!test->FStep()) return G_SOURCE_CONTINUE;
            // The source goes away with G_SOURCE_REMOVE; a zero id tells StopPolling that there is
            // nothing to remove.
            test->FPoll = 0;
            return G_SOURCE_REMOVE;
        }, this);
    }
    // Must be called before the variables a step refers to go out of scope. It does no harm when
    // the step has already finished.
    void StopPolling() {
        if (FPoll) g_source_remove(FPoll);
        FPoll = 0;
    }

    uint64_t FTick = 10000;
    // The texts of the dialogs answered through Press, in the order they appeared.
    std::vector<std::string> FShown;
    std::function<bool()> FStep;
    guint FPoll = 0;
};

TEST_F(SaveQuestions, AReadOnlyFileIsOverwrittenOnlyWhenTheUserSaysYes) {
    const std::string target = FDir.File("kept.jpg");
    auto item = ItemWithPicture(target);
    // The first save creates the file and raises no question, so the two entries expected in
    // FShown come from the later saves.
    ASSERT_TRUE(item->Save(90, 0, "", false, false, false, 7));
    std::filesystem::permissions(target, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    // The later saves pass 40 where this one passed 90, so a file that really was rewritten
    // differs from these bytes.
    const std::string before = testkit::ReadFileBytes(target);

    EXPECT_FALSE(Answering('N', [&] { return item->Save(40, 0, "", false, false, false, 7); }));
    EXPECT_EQ(testkit::ReadFileBytes(target), before);
    EXPECT_TRUE(WideFileIsReadOnly(target));

    EXPECT_TRUE(Answering('Y', [&] { return item->Save(40, 0, "", false, false, false, 7); }));
    EXPECT_NE(testkit::ReadFileBytes(target), before);
    // After a yes the file is left writable, not just replaced.
    EXPECT_FALSE(WideFileIsReadOnly(target));
    ASSERT_EQ(FShown.size(), 2u);
    EXPECT_EQ(FShown[0], "The specified output file name is read only. Would you still like to save the file?");
}

TEST_F(SaveQuestions, AFolderThatCannotBeMadeIsReported) {
    // A file stands where the folder would go.
    std::ofstream(FDir.File("blocker")) << "x";
    // The folder "inside" would have to be made beneath "blocker", which is an ordinary file, so
    // making it fails whatever rights the user has.
    auto item = ItemWithPicture(FDir.File("blocker/inside/picture.jpg"));
    EXPECT_FALSE(Answering(VK_RETURN, [&] { return item->Save(90, 0, "", false, false, false, 7); }));
    ASSERT_EQ(FShown.size(), 1u);
    EXPECT_EQ(FShown[0],
              "Failed to access or create the specified folder. The image can not be saved to the specified file name.");
    EXPECT_FALSE(std::filesystem::exists(FDir.File("blocker/inside")));
}

TEST_F(SaveQuestions, APasswordNotRememberedIsAskedFor) {
    // "Old" does not match "SECRET", so the first case asks although its key has an entry. The
    // second and third have no key and skip the look-up. The last types the right word but
    // cancels, which counts as a refusal and brings no message.
    PasswordList->SetValues("portfolio", "Old");
    const struct {
        const char* Key;
        const char* Typed;
        TModalResult Close;
        bool Known;
        bool Told; // "Incorrect password" shown
    } cases[] = {{"portfolio", "sEcReT", mrOk, true, false}, // the remembered one is not the one asked for
                 {"", "secret", mrOk, true, false},
                 {"", "wrong", mrOk, false, true},
                 {"other", "secret", mrCancel, false, false}};
    for (const auto& c : cases) {
        FShown.clear();
        std::string asked;
        // One poll answers both windows: the query, then the message that may follow it. It runs from a
        // timer, so each window's own loop gets its turn in between.
        bool queryAnswered = false;
        PollWhileRunning([&] {
            if (!queryAnswered) {
                auto* query = ShowingDialog<TfraInputQuery>();
                if (!query) return false;
                asked = query->Caption();
                // The box must hide what is typed.
                EXPECT_TRUE(query->ValueBox()->Password());
                query->ValueBox()->SetText(c.Typed);
                query->Finalize(c.Close);
                queryAnswered = true;
                // Ends the polling at once when no message is expected; otherwise the next calls
                // wait for the message.
                return !c.Told;
            }
            auto* message = ShowingDialog<TfraTaskDialog>();
            if (!message) return false;
            Press(message, VK_RETURN);
            return true;
        });
        // Blocks until the poll has closed the query and, after a wrong password, the message too.
        const bool known = RequestPassword(c.Key, "SECRET", "Album", "");
        // The step refers to variables of this loop turn, so the timer must not outlive it.
        StopPolling();
        EXPECT_EQ(known, c.Known) << c.Key << " " << c.Typed;
        EXPECT_EQ(asked, "Album");
        EXPECT_EQ(FShown, c.Told ? std::vector<std::string>{"Incorrect password"} : std::vector<std::string>{});
        EXPECT_EQ(PasswordList->Values("other"), ""); // nothing is remembered
    }
}

TEST_F(SaveQuestions, AMoveOntoAnExistingFileReplacesItOnlyAfterAYes) {
    const std::string source = FDir.File("a.jpg"), target = FDir.File("b.jpg");
    // Different contents show which of the two files ends up under the target name.
    testkit::WriteFileBytes(source, "picture");
    testkit::WriteFileBytes(target, "existing");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(source);
    // After a no both files stay as they were, so the same move can be tried again with a yes.
    EXPECT_FALSE(Answering('N', [&] { return item->MoveFile(target, false, false, false); }));
    EXPECT_EQ(testkit::ReadFileBytes(target), "existing");
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_TRUE(Answering('Y', [&] { return item->MoveFile(target, false, false, false); }));
    EXPECT_EQ(testkit::ReadFileBytes(target), "picture");
    EXPECT_FALSE(std::filesystem::exists(source));
    ASSERT_EQ(FShown.size(), 2u);
    EXPECT_EQ(FShown[0], "The file " + target + " already exists. Would you like to overwrite it?");
}

// The Trash takes nothing from a system mount such as /dev/shm.
TEST_F(SaveQuestions, AFileTheTrashCannotTakeIsDeletedForGoodOnlyAfterAYes) {
    struct statfs fs {};
    // mkdtemp writes the real name over the six X characters, so the string holds the folder's
    // path afterwards.
    std::string folder = "/dev/shm/zf-test-XXXXXX";
    // The folder is made last, once the mount is known to be a tmpfs, so a skipped test leaves
    // nothing behind.
    if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != 0x01021994 || !mkdtemp(folder.data()))
        GTEST_SKIP() << "/dev/shm is no tmpfs";
    // Removes the folder on every way out, including a failed ASSERT, which returns from the test
    // early.
    struct TRemove {
        std::string Folder;
        ~TRemove() { std::filesystem::remove_all(Folder); }
    } remove{folder};
    const std::string name = folder + "/a.jpg";
    testkit::WriteFileBytes(name, "picture");
    EXPECT_FALSE(Answering('N', [&] { return cvDeleteFile(name, false, true); }));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(Answering('Y', [&] { return cvDeleteFile(name, false, true); }));
    EXPECT_FALSE(std::filesystem::exists(name));
    ASSERT_EQ(FShown.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(FShown[0].rfind(name + " cannot be moved to the Trash", 0), 0u) << FShown[0];
}

} // namespace
} // namespace zf
