// Scripts that read the keyboard and ask the user, driven with real keys.
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "helpers/ui/task_dialog_frame.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "vector/scene/scene_host.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "scripting/xom_scripter.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

// The modal task dialog on the screen now, nullptr when none.
TfraTaskDialog* ShowingDialog() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<TfraTaskDialog*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// Presses key on the first task dialog that shows while action runs, through the dialog's scene as the
// window system hands keys to it.
void AnswerDialog(uint16_t key, const std::function<void()>& action,
                  const std::function<void(TfraTaskDialog*)>& inspect = nullptr) {
    // The queued callbacks share done and poll on the heap, because one may still be waiting in
    // the queue after this function has returned.
    auto done = std::make_shared<bool>(false);
    // poll captures a pointer to itself so that it can queue itself again. That makes a reference
    // cycle, which holds until the function is set to nullptr after the action.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [done, poll, key, inspect] {
        ForceQueue([done, poll, key, inspect] {
            // A callback left over in the queue stops here once the key was sent or the poll was
            // cleared.
            if (*done || !*poll) return;
            TfraTaskDialog* dialog = ShowingDialog();
            if (!dialog) {
                (*poll)();
                return;
            }
            *done = true;
            // The dialog is inspected before the key goes in, since the key may close it.
            if (inspect) inspect(dialog);
            // KeyDown and KeyUp get a local copy, set again in between, so the release carries the
            // same key even if the press changed it.
            uint16_t k = key;
            dialog->Scene()->KeyDown(k, {});
            k = key;
            dialog->Scene()->KeyUp(k, {});
        });
    };
    (*poll)();
    // The action has to keep the main queue running while it waits, as the polling callbacks run
    // from there.
    action();
    *poll = nullptr;
    EXPECT_TRUE(*done) << "no dialog showed";
}

class ScriptGui : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        // The dialogs' guard against an Enter typed before they showed is out of the way: each reading of
        // the clock is a second later than the one before.
        TvxFrameForm::SetTickSource([] {
            // The first reading is 11000, the next 12000. Being static, the count carries on from
            // test to test.
            static std::atomic<uint64_t> tick = 10000;
            return tick += 1000;
        });
    }
    void TearDown() override {
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
    }
};

TEST_F(ScriptGui, HeldKeysReadAsMasks) {
    Owned<TxomScripter> s = MakeOwned<TxomScripter>();
    s->SetSourceCode("begin Result := IntToStr(KeyboardStateToShiftState) + ' ' + BoolToStr(InShiftState(1, KeyboardStateToShiftState), True); end.");
    testkit::MustRunTool("xdotool keydown ctrl keydown shift");
    // xdotool returns before the program has necessarily seen the keys, so the script runs only
    // once both show in the shift state.
    ASSERT_TRUE(testing_scene::PumpUntil([] { return KeyboardShiftState().Contains(lcl::ssCtrl) && KeyboardShiftState().Contains(lcl::ssShift); }));
    const std::string held = VarToStr(s->Execute());
    testkit::MustRunTool("xdotool keyup shift keyup ctrl");
    ASSERT_TRUE(testing_scene::PumpUntil([] { return KeyboardShiftState().Empty(); }));
    // Shift counts 1 and Ctrl 4, which makes 5, and the mask 1 is found in it.
    EXPECT_EQ(held, "5 True");
    // With no key held the reading is 65535, not 0. InShiftState answers False for it although bit
    // 1 is set in that number.
    EXPECT_EQ(VarToStr(s->Execute()), "65535 False");
}

TEST_F(ScriptGui, AskCustomShowsTheScriptsButtonsWithItsDefault) {
    Owned<TStringList> buttons = MakeOwned<TStringList>();
    buttons->Add("Keep both");
    // The leading star marks the default button and is not part of the caption shown.
    buttons->Add("*Replace");
    Owned<TxomScripter> s = MakeOwned<TxomScripter>();
    s->BindGlobalObject("Buttons", buttons.get());
    s->SetSourceCode("var Checked: Boolean; begin Checked := False; Result := AskCustom('A file of that name exists', "
                     "'What now?', '', '', Checked, Buttons); end.");
    Variant answer;
    std::vector<std::string> captions;
    int defaultRow = -1;
    AnswerDialog(VK_RETURN, [&] { answer = s->Execute(); }, [&](TfraTaskDialog* d) {
        for (size_t i = 0; i < d->Rows().size(); ++i) {
            captions.push_back(d->Rows()[i].Caption);
            if (d->Rows()[i].IsDefault) defaultRow = static_cast<int>(i);
        }
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Keep both", "Replace"}));
    EXPECT_EQ(defaultRow, 1);
    EXPECT_EQ(answer.AsInteger(), 1); // Enter takes the default
    AnswerDialog(VK_ESCAPE, [&] { answer = s->Execute(); });
    // Escape picks no row, so the result is -1 instead of an index into Buttons.
    EXPECT_EQ(answer.AsInteger(), -1);
}

TEST_F(ScriptGui, AQuestionFromAScriptOnAnotherThreadIsAskedOnTheMainThread) {
    std::atomic<bool> done = false;
    Variant answer;
    std::thread worker([&] {
        Owned<TxomScripter> s = MakeOwned<TxomScripter>();
        s->SetSourceCode("begin Result := Ask2('Go on?', 'A script asks'); end.");
        answer = s->Execute();
        done = true;
    });
    // The main thread pumps until the worker is done. Blocking in join first would leave nobody to
    // show the dialog or answer it.
    AnswerDialog(VK_RETURN, [&] { testing_scene::PumpUntil([&] { return done.load(); }); });
    // answer is a plain variable written by the worker, so it is read only after the join.
    worker.join();
    EXPECT_TRUE(answer.AsBoolean());
}

} // namespace
} // namespace zf
