// The password frame in a real window: a new password typed twice (a mismatch, also in letter case alone,
// starts over with a message), an empty password, and protecting a portfolio with it.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/unit_services.h"
#include "effects/frames/password_frame.h"
#include "framework/translation.h"
#include "helpers/ui/task_dialog_frame.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Looks through the open forms for one of type T that is both showing and modal, and answers the
// first match. A null result is normal while the dialog has yet to appear, so callers try again
// later.
template <class T> T* ShowingDialog() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// Lets a test answer a dialog that blocks it. The answer is scheduled first, through the main
// loop's timer or queue, and the blocking call is made afterwards. FTick replaces the frames'
// clock, so the test decides how much time has passed.
class PasswordFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        // The source reads FTick at each call, so assigning to the field moves the clock at once.
        TvxFrameForm::SetTickSource([this] { return FTick; });
        // The password list is shared beyond this fixture. It is created just when there is none
        // yet, and FOwnList remembers that, so TearDown frees no list that somebody else made.
        if (!PasswordList) {
            PasswordList = Create<TStringList>();
            FOwnList = true;
        }
    }
    void TearDown() override {
        // The timer and the tick source both hold a pointer to this fixture, so both are dropped
        // before it goes away. The list is freed last, after the pump.
        StopPolling();
        TvxFrameForm::SetTickSource(nullptr);
        Pump(20);
        if (FOwnList) FreeAndNil(PasswordList);
    }
    // Calls step every 10 ms from the main loop until it answers true.
    void PollWhileRunning(std::function<bool()> step) {
        // There is room for one step at a time: a second call overwrites both the function and the
        // timer id, so the earlier step must have finished. The callback below captures nothing
        // because GLib takes a plain function pointer; the fixture travels in the data argument
        // instead.
        FStep = std::move(step);
        FPoll = g_timeout_add(
            10,
            [](gpointer self) -> gboolean {
                auto* test = static_cast<PasswordFrame*>(self);
                if (!test->FStep()) return G_SOURCE_CONTINUE;
                // GLib removes the source itself on G_SOURCE_REMOVE. The id is cleared first so
                // that StopPolling does not try to remove a source that is already gone.
                test->FPoll = 0;
                return G_SOURCE_REMOVE;
            },
            this);
    }
    void StopPolling() {
        // Zero stands for no timer, which GLib never hands out as a valid id, so calling this
        // twice does no harm.
        if (FPoll) g_source_remove(FPoll);
        FPoll = 0;
    }
    // Answers the next message box with Enter and records its text.
    void AnswerNextMessage() {
        // The function has to queue itself again, so it sits behind a shared pointer that it also
        // captures. That makes it keep itself alive; setting it to null after the answer breaks
        // the circle.
        auto press = std::make_shared<std::function<void()>>();
        *press = [this, press] {
            // This is called before the message exists, so the search is put into the main queue.
            // As long as no message is found it queues another try, which runs once the message's
            // own loop is serving the queue.
            ForceQueue([this, press] {
                auto* message = ShowingDialog<TfraTaskDialog>();
                if (!message) {
                    (*press)();
                    return;
                }
                FMessages.push_back(message->Text());
                // The clock is set relative to the moment the message appeared, so the key arrives
                // 301 ticks later by the frame's reckoning, without any real waiting.
                FTick = message->ShownTime() + 301;
                uint16_t key = VK_RETURN;
                message->Scene()->KeyDown(key, {});
                key = VK_RETURN;
                message->Scene()->KeyUp(key, {});
                *press = nullptr;
            });
        };
        (*press)();
    }
    // Types text and chooses OK: whether the frame let itself close.
    bool TypeAndOk(TfraPassword* frame, const std::string& text) {
        // CanClose is asked directly, with no modal loop, so a false answer simply leaves the
        // frame ready for the next entry.
        frame->dfPassword->SetText(text);
        return frame->CanClose(mrOk);
    }

    uint64_t FTick = 10000;
    std::vector<std::string> FMessages;
    std::function<bool()> FStep;
    guint FPoll = 0;
    bool FOwnList = false;
};

const std::string Mismatch = "The first and repeated entry do not match. Please try again.";

TEST_F(PasswordFrame, TwoEntriesMustMatchExactly) {
    auto frame = MakeOwned<TfraPassword>();
    frame->SetRepeatRequired(true);
    EXPECT_TRUE(frame->cbMaintain->IsChecked());
    EXPECT_EQ(frame->lblSubtext->Text(), TranslateText("Enter Password..."));

    // First and Second are the two entries in turn; Closes says whether the second OK is accepted.
    // "Sesame" against "sesame" must fail, so the comparison minds letter case. Two empty entries
    // match and are accepted.
    const struct {
        const char* Name;
        const char* First;
        const char* Second;
        bool Closes;
    } cases[] = {{"the same text", "Sesame 1", "Sesame 1", true},
                 {"another text", "Sesame 1", "Sesame 2", false},
                 {"only the letter case differs", "Sesame", "sesame", false},
                 {"both empty", "", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FMessages.clear();
        EXPECT_FALSE(TypeAndOk(frame.get(), c.First)); // the first entry is taken, the frame stays
        // This holds for the empty first entry too, so having a first entry cannot be judged by
        // whether its text is empty.
        EXPECT_TRUE(frame->HasFirstEntry());
        EXPECT_EQ(frame->lblSubtext->Text(), TranslateText("Repeat Password"));
        // The first entry is not handed out as the password until the repetition has confirmed it.
        EXPECT_EQ(frame->GetPassword(), "");
        // The answer must be queued before the second OK, because a mismatch opens a modal message
        // inside that call and would wait there.
        if (!c.Closes) AnswerNextMessage();
        EXPECT_EQ(TypeAndOk(frame.get(), c.Second), c.Closes);
        if (c.Closes) {
            EXPECT_EQ(frame->GetPassword(), c.Second);
            EXPECT_TRUE(FMessages.empty());
        } else {
            EXPECT_EQ(FMessages, std::vector<std::string>{Mismatch});
            // Started over: the next entry is a first entry again.
            EXPECT_FALSE(frame->HasFirstEntry());
            EXPECT_EQ(frame->lblSubtext->Text(), TranslateText("Enter Password..."));
            EXPECT_EQ(frame->GetPassword(), "");
        }
        // A fresh frame state for the next case.
        frame = MakeOwned<TfraPassword>();
        frame->SetRepeatRequired(true);
    }
    // Cancel always closes; without RepeatRequired OK closes at once, an empty password too.
    EXPECT_TRUE(frame->CanClose(mrCancel));
    auto once = MakeOwned<TfraPassword>();
    EXPECT_TRUE(TypeAndOk(once.get(), ""));
}

TEST_F(PasswordFrame, EnterTakesTheFirstEntryAndClosesWithoutRepetition) {
    auto frame = MakeOwned<TfraPassword>();
    frame->PrepareModal({mbOK, mbCancel});
    frame->SetRepeatRequired(true);
    int step = 0;
    // Calls the box's key-up handler directly with Enter, which tests the frame's reaction without
    // depending on the window's focus.
    auto enter = [&] {
        uint16_t key = VK_RETURN;
        char32_t keyChar = 13;
        frame->dfPassword->OnKeyUp()(frame->dfPassword, key, keyChar, {});
    };
    PollWhileRunning([&] {
        if (!frame->Showing()) return false;
        if (step == 0) {
            // Before a first entry Enter is no dialog key: it takes the entry.
            FTick = frame->ShownTime() + 301;
            EXPECT_FALSE(frame->IsDialogKey(VK_RETURN, {}));
            frame->dfPassword->SetText("Pw");
            enter();
            EXPECT_TRUE(frame->HasFirstEntry());
            EXPECT_TRUE(frame->IsDialogKey(VK_RETURN, {}));
            // With a first entry taken, the same text counts as the repetition, and Finalize can
            // close the dialog with OK.
            frame->dfPassword->SetText("Pw");
            frame->Finalize(mrOk);
            step = 1;
        }
        return true;
    });
    EXPECT_EQ(frame->ShowModal(), mrOk);
    EXPECT_EQ(frame->GetPassword(), "Pw");

    auto single = MakeOwned<TfraPassword>();
    single->PrepareModal({mbOK, mbCancel});
    // Without the repetition a single Enter in the untouched box ends the dialog with OK, and the
    // password is empty.
    PollWhileRunning([&] {
        if (!single->Showing()) return false;
        uint16_t key = VK_RETURN;
        char32_t keyChar = 13;
        single->dfPassword->OnKeyUp()(single->dfPassword, key, keyChar, {});
        return true;
    });
    EXPECT_EQ(single->ShowModal(), mrOk);
    EXPECT_EQ(single->GetPassword(), "");
}

TEST_F(PasswordFrame, ProtectingAPortfolio) {
    auto model = MakeOwned<TImageModel>();
    model->SetModelName("Family");
    // Schedules the answer to a dialog that ProtectImageModel opens itself. The texts and the
    // result are captured by value, since this call has returned before the timer first fires; the
    // model is captured by reference and lives until the end of the test.
    auto answer = [&](const std::string& first, const std::string& second, TModalResult close) {
        PollWhileRunning([&, first, second, close] {
            auto* frame = ShowingDialog<TfraPassword>();
            if (!frame) return false;
            EXPECT_FALSE(frame->cbMaintain->Visible());
            EXPECT_TRUE(frame->RepeatRequired());
            EXPECT_EQ(frame->lblCaption->Text(), model->ProtectCaption());
            // Shown as markup: the tags format the text instead of standing in it.
            EXPECT_EQ(frame->lblCaption->PaintType(), vxHTML);
            frame->dfPassword->SetText(first);
            // This first OK merely takes the entry, as the frame asks for a repetition. The second
            // Finalize decides, with the result the caller passed.
            frame->Finalize(mrOk);
            frame->dfPassword->SetText(second);
            frame->Finalize(close);
            return true;
        });
    };
    // Cancelling after a valid first entry must leave the model without a password.
    answer("Sesame", "Sesame", mrCancel);
    EXPECT_FALSE(ProtectImageModel(model.get()));
    EXPECT_TRUE(model->Password().empty());

    answer("Sesame", "Sesame", mrOk);
    EXPECT_TRUE(ProtectImageModel(model.get()));
    EXPECT_TRUE(model->CheckPassword("Sesame"));
    // Setting a password does not lock the portfolio; that takes the separate LockPortfolio call.
    EXPECT_FALSE(model->IsLocked());
    model->LockPortfolio();
    EXPECT_TRUE(model->IsLocked());

    // Typed twice empty: the protection goes.
    answer("", "", mrOk);
    // The model is locked when this starts, so the empty password has to lift the lock as well as
    // the protection.
    EXPECT_TRUE(ProtectImageModel(model.get()));
    EXPECT_TRUE(model->Password().empty());
    EXPECT_FALSE(model->IsLocked());
}

} // namespace
} // namespace zf
