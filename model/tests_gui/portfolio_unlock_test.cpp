// Unlocking a protected portfolio through the program's password window: only the right password (letter
// case counts) opens it, and only a ticked keep box leaves it open for the run; every answer is announced, so
// that views showing the portfolio look again whatever came of it.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "effects/frames/password_frame.h"
#include "framework/notifier_receiver.h"
#include "vector/controls/check_boxes.h"
#include "helpers/ui/task_dialog_frame.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "model/tests/model_fixture.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Walks the screen's forms and returns the first that is a T, showing and modal. Null means the
// window is not up yet, and callers take that as a reason to try again.
template <class T> T* ShowingModal() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// ValidatePassword blocks in the password window's own loop, so the user's part is played by a
// timer set up beforehand. The fixture also records the notifications that begin with ImageModel.
class PortfolioUnlock : public TModelTest {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TModelTest::SetUp();
        // The forms read their time from FTick, so a test can step past a waiting period without
        // sleeping.
        TvxFrameForm::SetTickSource([this] { return FTick; });
        InitXomNotifierGlobals();
        FReceiver = Create<TxomNotifyReceiver>();
        InstallPasswordFramePrompt();
        FReceiver->SetOnNotification([this](TObject*, const std::string& command, TcvElement*) {
            if (command.starts_with("ImageModel")) FHeard.push_back(command);
        });
    }
    void TearDown() override {
        // The timer holds a bare pointer to this fixture and must be gone before the fixture is.
        if (FPoll) g_source_remove(FPoll);
        FReceiver->Free();
        UninstallPasswordFramePrompt();
        DoneXomNotifierGlobals();
        // The tick source captured this as well, so it is taken out while FTick still exists.
        TvxFrameForm::SetTickSource(nullptr);
        Pump(20);
        TModelTest::TearDown();
    }
    // Types into the password window, ticks its keep box or not and closes it with OK, then answers the
    // message that may follow with Enter.
    void Answer(const std::string& typed, bool keep) {
        // The step keeps its own state between timer calls: answered turns true once the password
        // window is closed, and from then on it looks for the message. It returns true when there
        // is nothing left to do.
        FStep = [this, typed, keep, answered = false]() mutable {
            if (!answered) {
                auto* frame = ShowingModal<TfraPassword>();
                if (!frame) return false;
                // What the window shows is copied now, because the checks run after it has closed.
                FPrompt = frame->lblCaption->Text();
                FKeepShown = frame->cbMaintain->Visible();
                frame->dfPassword->SetText(typed);
                frame->cbMaintain->SetIsChecked(keep);
                frame->Finalize(mrOk);
                answered = true;
                return false;
            }
            auto* message = ShowingModal<TfraTaskDialog>();
            if (!message) return false;
            FMessages.push_back(message->Text());
            // Moves the made-up clock beyond the time in which the message ignores early key
            // presses.
            FTick = message->ShownTime() + 301;
            uint16_t key = VK_RETURN;
            message->Scene()->KeyDown(key, {});
            // Set again because KeyDown may have changed the variable it was handed.
            key = VK_RETURN;
            message->Scene()->KeyUp(key, {});
            return true;
        };
        FPoll = g_timeout_add(
            10,
            [](gpointer self) -> gboolean {
                auto* test = static_cast<PortfolioUnlock*>(self);
                if (!test->FStep()) return G_SOURCE_CONTINUE;
                // GLib drops the source when the callback returns G_SOURCE_REMOVE. Clearing the id
                // first keeps StopAnswering and TearDown from removing it a second time.
                test->FPoll = 0;
                return G_SOURCE_REMOVE;
            },
            this);
    }
    // Needed after a right password: no message follows, so the step would go on waiting and could
    // answer the next case's window.
    void StopAnswering() {
        if (FPoll) g_source_remove(FPoll);
        FPoll = 0;
    }

    uint64_t FTick = 10000;
    std::function<bool()> FStep;
    guint FPoll = 0;
    TxomNotifyReceiver* FReceiver = nullptr;
    std::vector<std::string> FHeard;
    std::vector<std::string> FMessages;
    std::string FPrompt;
    bool FKeepShown = false;
};

// The four cases share one model and their order matters. The first three leave it locked, so each
// following call asks again; the last one unlocks it for good and has to stay last.
TEST_F(PortfolioUnlock, OnlyTheRightPasswordOpensAndOnlyTheKeepBoxKeepsItOpen) {
    auto model = MakeOwned<TImageModel>();
    model->SetModelName("Family");
    model->SetProtection("Sesame");
    model->LockPortfolio();
    struct TCase {
        const char* Typed;
        bool Keep;
        bool Valid;
        bool Told;
        bool LockedAfter;
    } cases[] = {
        {"sesame", true, false, true, true},  // letter case counts
        {"Sesame ", true, false, true, true},
        {"Sesame", false, true, false, true}, // open this once: the next use asks again
        {"Sesame", true, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Keep ? " kept" : ""));
        FMessages.clear();
        FHeard.clear();
        Answer(c.Typed, c.Keep);
        // Returns only after the timer has closed the window, which is why Answer comes before it.
        EXPECT_EQ(model->ValidatePassword(), c.Valid);
        StopAnswering();
        EXPECT_TRUE(FKeepShown);
        EXPECT_EQ(FMessages, c.Told ? std::vector<std::string>{"Incorrect password"} : std::vector<std::string>{});
        EXPECT_EQ(FHeard, std::vector<std::string>{"ImageModelUnlocked"}) << "every answer is announced";
        EXPECT_EQ(model->IsLocked(), c.LockedAfter);
    }
    EXPECT_EQ(FPrompt, "The portfolio <br><b>Family</b> <br>is password protected. <br><br>Please enter the correct "
                       "password to gain access.");
    // The kept password must not be readable in the list's text.
    EXPECT_EQ(PasswordList->Text().find("Sesame"), std::string::npos);
    // Kept open: no more questions, nothing announced.
    FHeard.clear();
    // No Answer is running here, so a window that did open would have nobody to close it.
    EXPECT_TRUE(model->ValidatePassword());
    EXPECT_TRUE(FHeard.empty());
}

} // namespace
} // namespace zf
