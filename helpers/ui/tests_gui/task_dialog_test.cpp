// The program's messages and questions in real windows: the task-dialog frame with its buttons, keys,
// rows and copied text, the remembered answers of AskItOnce and SayItOnce, questions from worker threads,
// the task-dialog component and the input query, and the thread services' and process starts' messages.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "framework/service_worker.h"
#include "framework/thread_data_object.h"
#include "framework/thread_service.h"
#include "helpers/processes.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/task_dialog.h"
#include "helpers/ui/ui_unit.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/indicators.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;
using ::testing::ElementsAre;

// The dialog frame on the screen now, nullptr when none.
template <class T> T* Showing() {
    // A form qualifies when it has the wanted type and is both showing and modal, so a frame that
    // exists but is not running its modal loop is passed over. Forms of other types fail the cast
    // and are skipped.
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// Fixture for tests that work a modal dialog from inside its own loop. Settings go to the test
// store and the dialogs read their time from FTick, so a test decides what has been remembered and
// whether the key guard has passed.
class TaskDialogTest : public settings_test::SettingsFixture {
protected:
    // Runs once per test suite, and ServiceMessagesTest inherits it as a suite of its own, so in a
    // full run these three calls are made twice in one process and have to bear it.
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        EnsureSettingsStore();
        // The source captures this fixture, so it must be taken away again before the fixture is
        // destroyed; TearDown does that first.
        TvxFrameForm::SetTickSource([this] { return FTick; });
    }
    void TearDown() override {
        // Taken away before the loop is pumped, so that nothing still queued reads FTick through a
        // fixture on its way out. The pumping comes before the base class takes down the settings.
        TvxFrameForm::SetTickSource(nullptr);
        VistaDialogsEnabled = false;
        Pump(20);
        SettingsFixture::TearDown();
    }

    // Runs the steps, each in its own pass of the modal loop of the dialog that the action shows.
    template <class Action> auto WithSteps(std::vector<std::function<void(TfraTaskDialog*)>> steps, Action action) {
        // The function sits behind a shared pointer because it has to queue itself again from
        // inside a queued call, long after the line that made it. It thereby holds a reference to
        // itself, which is released by emptying it once the action is over.
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next](size_t i) {
            // Past the last step nothing more is queued, so the chain ends by itself. The steps
            // must have run by the time the action returns, so the step that closes the dialog
            // belongs last.
            if (i >= steps.size()) return;
            ForceQueue([steps, next, i] {
                // Looked up anew for each step instead of being kept, because the frame does not
                // exist yet when the first step is queued.
                TfraTaskDialog* frame = Showing<TfraTaskDialog>();
                if (!frame) {
                    (*next)(i); // not up yet: try again in the next pass
                    return;
                }
                // The step runs before the next one is queued. What a step sets off in the loop
                // can therefore be checked by the following step, as the tests do with an Enter
                // that must have no effect.
                steps[i](frame);
                (*next)(i + 1);
            });
        };
        (*next)(0);
        // Blocks in the dialog's modal loop until a step or a timer ends it, which is why the
        // first step has to be queued before this call.
        auto result = action();
        *next = nullptr;
        return result;
    }

    // Sends the key to the frame's scene directly, without going through the window system, so the
    // result does not depend on which window has the keyboard focus.
    void Press(TfraTaskDialog* frame, uint16_t key, lcl::TShiftState shift = {}) {
        uint16_t k = key;
        frame->Scene()->KeyDown(k, shift);
        // Set again so that the key-up gets the original key, whatever the key-down left in the
        // variable.
        k = key;
        frame->Scene()->KeyUp(k, shift);
    }

    // Presses after the guard of 300 ms.
    void Late(TfraTaskDialog* frame) { FTick = frame->ShownTime() + 301; }

    // Reads the stored value from the test store and not through the dialogs' own code. A name
    // that was not written gives an empty Variant, which differs from a stored false or 0.
    Variant Stored(const std::string& name) {
        auto& values = FSettings.Keys["Software\\" + FSettings.Company + "\\" + FSettings.ApplicationCode + "\\AskOnce"];
        auto it = values.find(name);
        return it == values.end() ? Variant() : it->second;
    }

    // The dialogs' clock in milliseconds. It stands still unless a test moves it: for a dialog
    // shown at 10000, 10300 is still within the guard and Late sets 10301.
    uint64_t FTick = 10000;
};

// The button list is not in screen order, so a copy of it is sorted by horizontal position before
// the captions are read.
std::vector<std::string> CaptionsLeftToRight(TfraTaskDialog* frame) {
    std::vector<TvxPathButton*> buttons = frame->ButtonList();
    std::sort(buttons.begin(), buttons.end(),
              [](TvxPathButton* a, TvxPathButton* b) { return a->Position()->X() < b->Position()->X(); });
    std::vector<std::string> captions;
    for (TvxPathButton* b : buttons) captions.push_back(b->Text());
    return captions;
}

// Three dialogs with the same buttons are ended in three ways: by Enter on the default button, by
// Escape and by a button's letter.
TEST_F(TaskDialogTest, YesNoCancelReadLeftToRightAndEnterWaitsForTheGuard) {
    int result = WithSteps(
        {[&](TfraTaskDialog* frame) {
             EXPECT_THAT(CaptionsLeftToRight(frame), ElementsAre("Yes", "No", "Cancel"));
             // The list runs from right to left: entry 0 is Cancel, entry 1 No and entry 2 Yes,
             // the reverse of the captions checked above.
             EXPECT_EQ(frame->AcceleratorOf(frame->ButtonList()[0]), U'C');
             EXPECT_EQ(frame->AcceleratorOf(frame->ButtonList()[1]), U'N');
             EXPECT_EQ(frame->AcceleratorOf(frame->ButtonList()[2]), U'Y');
             EXPECT_EQ(frame->DefaultResult(), mrYes);
             EXPECT_EQ(frame->Caption(), "Info");
             FTick = frame->ShownTime() + 300; // still within the guard
             Press(frame, VK_RETURN);
         },
         [&](TfraTaskDialog* frame) {
             // Checked one pass later, so a close set off by the early Enter would have shown by
             // now. Late then moves the clock one millisecond past the limit, and the same key
             // works.
             EXPECT_EQ(frame->ModalResult(), mrNone);
             EXPECT_TRUE(frame->Showing());
             Late(frame);
             Press(frame, VK_RETURN);
         }},
        [] { return AskMessageDlg("Save the changes?", {mbYes, mbNo, mbCancel}); });
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(Showing<TfraTaskDialog>(), nullptr);

    result = WithSteps({[&](TfraTaskDialog* frame) {
                           Late(frame);
                           Press(frame, VK_ESCAPE);
                       }},
                       [] { return AskMessageDlg("Again?", {mbYes, mbNo, mbCancel}); });
    EXPECT_EQ(result, mrCancel);

    result = WithSteps({[&](TfraTaskDialog* frame) {
                           Late(frame);
                           Press(frame, 'N');
                       }},
                       [] { return AskMessageDlg("And now?", {mbYes, mbNo, mbCancel}); });
    EXPECT_EQ(result, mrNo);
}

TEST_F(TaskDialogTest, TheDefaultButton) {
    struct TCase {
        TMsgDlgButtons Buttons;
        int Default;
    };
    // The default is not simply the first button named: with Abort, Retry and Ignore it is Ignore,
    // while OK wins over Cancel and a lone Close is its own default.
    for (TCase c : {TCase{{mbOK, mbCancel}, mrOk}, TCase{{mbAbort, mbRetry, mbIgnore}, mrIgnore},
                    TCase{{mbClose}, mrClose}}) {
        int result = WithSteps({[&](TfraTaskDialog* frame) {
                                   EXPECT_EQ(frame->DefaultResult(), c.Default);
                                   Late(frame);
                                   Press(frame, VK_RETURN);
                               }},
                               [&] { return AskMessageDlg("Which?", c.Buttons); });
        EXPECT_EQ(result, c.Default);
    }

    // No buttons and no rows: Enter does nothing, Escape ends it with 2.
    int result = WithSteps({[&](TfraTaskDialog* frame) {
                               // With nothing to choose, the default is a marker value and not a
                               // modal result, so Enter has nothing to return.
                               EXPECT_EQ(frame->DefaultResult(), NoDefaultResult);
                               Late(frame);
                               Press(frame, VK_RETURN);
                           },
                           [&](TfraTaskDialog* frame) {
                               EXPECT_EQ(frame->ModalResult(), mrNone);
                               Press(frame, VK_ESCAPE);
                           }},
                           [] { return AskMessageDlg("Nothing to press", {}); });
    EXPECT_EQ(result, mrCancel);
}

TEST_F(TaskDialogTest, RowsDefaultsCheckRowsAndArrowKeys) {
    // Each row gives its caption, its result, whether it is the default and whether it is a check
    // row. Two rows claim to be the default here, to show which claim is kept.
    TomCustomButtons rows = {{"Open the picture", 100, true, false},
                             {"html:<b>Keep</b> both", 101, true, false},
                             {"Remember this", 102, false, true}};
    // Goes in as the rows ticked beforehand and comes back as the rows ticked at the end. The row
    // is recognised by its result 102; the caption is left blank.
    TomCustomButtons checked = {{"", 102, false, false}};
    bool box = true;
    int result = WithSteps(
        {[&](TfraTaskDialog* frame) {
             // Only the first default stays.
             ASSERT_EQ(frame->Rows().size(), 3u);
             EXPECT_TRUE(frame->Rows()[0].IsDefault);
             EXPECT_FALSE(frame->Rows()[1].IsDefault);
             EXPECT_EQ(frame->DefaultResult(), 100);
             EXPECT_TRUE(frame->Checked());
             Late(frame);
             // Two presses bring the row back to its starting state. As it started ticked, it must
             // be ticked at the end; had the list passed in been ignored, the result list would
             // come back without it.
             Press(frame, 'R'); // the check row's letter toggles it: off
             Press(frame, 'R'); // and on again
             // The arrows move the default through the rows, check row included: from 100 down to
             // 101, up to 100, up past the start to 102, down past the end to 100, and down to
             // 101, which Enter then returns.
             Press(frame, VK_DOWN);
             EXPECT_EQ(frame->DefaultResult(), 101);
             Press(frame, VK_UP);
             Press(frame, VK_UP); // before the first: the last
             EXPECT_EQ(frame->DefaultResult(), 102);
             Press(frame, VK_DOWN); // after the last: the first
             EXPECT_EQ(frame->DefaultResult(), 100);
             Press(frame, VK_DOWN);
             Press(frame, VK_RETURN);
         }},
        [&] {
            return AskTaskMessage("Conflict", "The file exists", "", "", "Apply to all", box, rows, checked,
                                  {mbCancel}, mtWarning);
        });
    EXPECT_EQ(result, 101);
    // The tick box under the rows is separate from the check rows. Nothing here touches it, so it
    // returns as it went in.
    EXPECT_TRUE(box);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].ModalResult, 102);
}

TEST_F(TaskDialogTest, CtrlCCopiesTheDialogAsText) {
    WithSteps({[&](TfraTaskDialog* frame) {
                  Late(frame);
                  // Copying leaves the dialog open, so another key is needed to end it.
                  Press(frame, 'C', {lcl::ssCtrl});
                  Press(frame, VK_RETURN);
              }},
              [] {
                  bool checked = false;
                  TomCustomButtons none;
                  return TaskDlg("Info", "Done", "", "", mtInformation, {mbOK}, {}, "", checked, none);
              });
    // The title is underlined with as many dashes as it has letters, four for Info. Each button
    // stands in brackets followed by two spaces, the last one too.
    EXPECT_EQ(Clipboard()->AsText(), "Info\r\n----\r\nDone\r\n\r\n[OK]  ");

    WithSteps({[&](TfraTaskDialog* frame) {
                  // The details start folded away. They are unfolded and folded again before the
                  // copy, so the text checked below shows that hidden details are copied as well.
                  EXPECT_FALSE(frame->InfoLabel()->Visible());
                  EXPECT_EQ(frame->SubText(), "sub <b>text</b>"); // the prefix in capitals counts too
                  int folded = frame->Height();
                  frame->ToggleDetails();
                  EXPECT_TRUE(frame->DetailsShown());
                  EXPECT_TRUE(frame->InfoLabel()->Visible());
                  EXPECT_GT(frame->Height(), folded);
                  EXPECT_EQ(frame->DetailsLabel()->Text(), "hide details");
                  frame->ToggleDetails();
                  EXPECT_EQ(frame->DetailsLabel()->Text(), "show details");
                  EXPECT_EQ(frame->Height(), folded);
                  Late(frame);
                  Press(frame, 'C', {lcl::ssCtrl});
                  // Escape ends the dialog although it has only Yes and No and no Cancel button.
                  Press(frame, VK_ESCAPE);
              }},
              [] {
                  bool checked = true;
                  TomCustomButtons rows = {{"Row one", 100, false, false}}, none;
                  return TaskDlg("Title", "Main", "HTML:sub <b>text</b>", "the details", mtWarning, {mbYes, mbNo},
                                 rows, "Tick", checked, none);
              });
    // The parts come in a fixed order: title, main text, sub text, details, rows, tick box,
    // buttons. The HTML prefix is gone but the tags stay, and a ticked box is written as [x].
    EXPECT_EQ(Clipboard()->AsText(), "Title\r\n-----\r\nMain\r\n\r\nsub <b>text</b>\r\n\r\nthe details\r\n\r\nRow one"
                                     "\r\n\r\n[x] Tick\r\n\r\n[Yes]  [No]  ");
}

TEST_F(TaskDialogTest, ContentTallerThanTheScreenScrolls) {
    std::string lines;
    for (int i = 1; i <= 150; ++i) lines += "Line " + std::to_string(i) + " of a long report\n";
    WithSteps({[&](TfraTaskDialog* frame) {
                   const lcl::TRect monitor = DisplayMonitorBounds(DisplayMonitorOfForm(frame));
                   // The height is held to four fifths of the monitor the form is on, with one
                   // pixel allowed on top.
                   EXPECT_LE(frame->Height(), monitor.Height() * 0.8 + 1) << "the window stays on the screen";
                   TvxVertScrollBox* scroll = frame->ContentScroll();
                   // The bars show up only after the layout has gone through the loop, so this
                   // waits for them. Without them the checks below mean nothing, hence the
                   // assertion.
                   ASSERT_TRUE(PumpUntil([&] { return scroll->ScrollBarsVisible(); }));
                   EXPECT_GT(frame->Content()->Height(), scroll->ClientHeight());
                   EXPECT_GE(frame->Content()->Height(),
                             frame->SubTextLabel()->Position()->Y() + frame->SubTextLabel()->Height())
                       << "the whole text lies in the content";
                   // Noted before the wheel turns; the same point must lie higher on the window
                   // afterwards.
                   const float top = frame->SubTextLabel()->LocalToAbsolute({0, 0}).Y;
                   // The wheel over the content's empty margin, left of the texts, below the icon.
                   const TvxPoint margin = frame->Content()->LocalToAbsolute({40, 200});
                   TvxCustomScene* scene = frame->Scene();
                   // The pointer is first moved to the spot, so that the scene already has it
                   // there when the wheel message arrives.
                   scene->MouseMove({}, int(margin.X), int(margin.Y));
                   // One wheel notch counts 120, and negative turns scroll down, so this is twenty
                   // notches in one message. The return value must say that the scene made use of
                   // it.
                   EXPECT_TRUE(scene->EmbeddedMouseWheel({}, -120 * 20, {int(margin.X), int(margin.Y)}));
                   EXPECT_TRUE(PumpUntil([&] { return scroll->VScrollBarValue() > 0; })) << "the wheel scrolls";
                   EXPECT_LT(frame->SubTextLabel()->LocalToAbsolute({0, 0}).Y, top) << "the text moved up";
                   Late(frame);
                   Press(frame, VK_RETURN);
               }},
              [&] {
                  bool checked = false;
                  TomCustomButtons none;
                  return TaskDlg("Report", "Done", lines, "", mtInformation, {mbOK}, {}, "", checked, none);
              });

    // Short content: no scroll bar.
    WithSteps({[&](TfraTaskDialog* frame) {
                   // That something does not appear cannot be waited for, so the loop runs for a
                   // while to give a scroll bar time to come up before the check.
                   Pump(100);
                   EXPECT_FALSE(frame->ContentScroll()->ScrollBarsVisible());
                   Late(frame);
                   Press(frame, VK_RETURN);
               }},
              [&] {
                  bool checked = false;
                  TomCustomButtons none;
                  return TaskDlg("Info", "Done", "one line", "", mtInformation, {mbOK}, {}, "", checked, none);
              });
}

TEST_F(TaskDialogTest, AskItOnceRemembersTheTickedAnswer) {
    // The answer is given with the box ticked, which has to leave two values in the store: the
    // tick under ID plus the name, and the answer under ID_Res_ plus the name.
    int result = WithSteps({[&](TfraTaskDialog* frame) {
                               EXPECT_EQ(frame->CheckBox()->Text(), "Don't ask me again");
                               frame->SetChecked(true);
                               Late(frame);
                               Press(frame, 'N');
                           }},
                           [] { return AskItOnce("Overwrite", "Overwrite it?", "", "", {mbYes, mbNo}, mrYes); });
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(Stored("IDOverwrite").AsBoolean(), true);
    EXPECT_EQ(Stored("ID_Res_Overwrite").AsInteger(), mrNo);

    // Asked again: no window, the remembered answer.
    bool shown = false;
    // A guard against hanging: should a window come up after all, this closes it with Cancel and
    // notes it, so the test fails instead of waiting for a user.
    ForceQueue([&] {
        if (TfraTaskDialog* frame = Showing<TfraTaskDialog>()) {
            shown = true;
            frame->Finalize(mrCancel);
        }
    });
    EXPECT_EQ(AskItOnce("Overwrite", "Overwrite it?", "", "", {mbYes, mbNo}, mrYes), mrNo);
    // When no window came up, the queued call above is still waiting. It has to run here, while
    // the variable it refers to still exists.
    Pump(50);
    EXPECT_FALSE(shown);

    // Escape without the tick: 2 stored, asked again next time.
    result = WithSteps({[&](TfraTaskDialog* frame) {
                           Late(frame);
                           Press(frame, VK_ESCAPE);
                       }},
                       [] { return AskItOnce("Delete", "Delete it?", "", "", {mbYes, mbNo}, mrYes, 0, ""); });
    EXPECT_EQ(result, mrCancel);
    // The answer is stored even without the tick. The tick stored beside it is false, and it is
    // the tick that decides whether the question comes again.
    EXPECT_EQ(Stored("ID_Res_Delete").AsInteger(), mrCancel);
    EXPECT_EQ(Stored("IDDelete").AsBoolean(), false);

    EXPECT_TRUE(WithSteps({[&](TfraTaskDialog* frame) {
                              frame->SetChecked(true);
                              Late(frame);
                              Press(frame, VK_RETURN);
                          }},
                          [] { return SayItOnce("Hint", "A hint"); }));
    EXPECT_EQ(Stored("IDHint").AsBoolean(), true);
    // No steps are queued for this call, so a window here would have nobody to close it.
    EXPECT_TRUE(SayItOnce("Hint", "A hint")); // remembered: no window
}

// The question runs its modal loop inside the main loop's pass that took the worker's call; the steps run in
// that inner loop, and so do the dialog's own queued messages.
TEST_F(TaskDialogTest, AQuestionFromAWorkerWaitsForTheUsersAnswer) {
    // Stands for no answer yet; it must be a value that the question cannot return. Atomic because
    // the worker writes it while the main thread reads it.
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        answer = AskItOnce("FromWorker", "Upload the rest?", "", "", {mbYes, mbNo}, mrYes);
    });
    // The action is the main loop itself: pumping takes the worker's call, which opens the dialog
    // inside that pass. The pump gets back to its condition only when the dialog has closed.
    const bool answered = WithSteps(
        {[&](TfraTaskDialog* frame) {
             EXPECT_EQ(frame->Text(), "Upload the rest?");
             EXPECT_EQ(answer, -1) << "the worker must not be answered before the user answers";
         },
         [&](TfraTaskDialog* frame) {
             EXPECT_EQ(answer, -1);
             // An empty value shows that nothing at all was written before the user answered, not
             // merely that a default was stored.
             EXPECT_EQ(Stored("ID_Res_FromWorker").VType(), varEmpty);
             Late(frame);
             Press(frame, 'N');
         }},
        [&] { return PumpUntil([&] { return answer != -1; }, 5000); });
    worker.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, mrNo);
    EXPECT_EQ(Stored("ID_Res_FromWorker").AsInteger(), mrNo);
    EXPECT_EQ(Showing<TfraTaskDialog>(), nullptr);
}

TEST_F(TaskDialogTest, TheComponentCountsDownAndClosesByItself) {
    auto dialog = MakeOwned<TTaskDialog>();
    std::vector<int> ticks;
    // Collects the countdown's reports. How many come depends on timing, so the test asks only
    // that there were some.
    dialog->OnTimerUpdate = [&](TObject*, int ms, bool) { ticks.push_back(ms); };
    dialog->SetTitle("Info");
    // After C++ has read the literal, the text holds a backslash and an n as two characters. The
    // component turns that pair into a line break, while a doubled backslash before the n stands
    // for a plain backslash.
    dialog->SetInstruction("Line one\\nline two\\\\n");
    dialog->SetCommonButtons({mbOK});
    dialog->SetDisplayTimeMs(600);
    dialog->SetVerificationtext("Never again");
    dialog->SetDefaultCheckboxChecked(true);
    // The tick source stands still during the whole run and the dialog closes all the same, so the
    // countdown does not rest on this clock.
    FTick = 0;
    int result = dialog->Execute();
    EXPECT_TRUE(dialog->TimedClose());
    // A dialog that closed by itself returns 0, which no button gives. The ticked state of the box
    // is still handed back.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dialog->VerifyResult());
    EXPECT_FALSE(ticks.empty());
    // Small and capital n both make a break. In the last part the doubled backslash becomes one,
    // and the n after it stays a letter.
    EXPECT_EQ(TaskDialogLineBreaks("a\\nb\\Nc\\\\nd"), "a\r\nb\r\nc\\nd");

    // The buttons are used up; a saved answer from the custom rows.
    dialog->SetDisplayTimeMs(0);
    EXPECT_TRUE(dialog->CustomButtons().empty());
    // The three rows come from VerifySave itself, as none were set before. The letter D picks the
    // second one, which returns the same result as a No button.
    result = WithSteps({[&](TfraTaskDialog* frame) {
                           ASSERT_EQ(frame->Rows().size(), 3u);
                           EXPECT_EQ(frame->Rows()[1].Caption, "Don't save");
                           Late(frame);
                           Press(frame, 'D');
                       }},
                       [&] { return dialog->VerifySave("Picture"); });
    EXPECT_EQ(result, mrNo);
}

TEST_F(TaskDialogTest, TheInputQueryAsksAgainWhileRequiredAndKeepsTheValueOnCancel) {
    std::string value = "old";
    int dialogs = 0;
    // What the user types in each dialog. With a value required, OK on an empty box brings the
    // query up again, so two empty answers and one real one make three dialogs.
    std::vector<std::pair<std::string, TModalResult>> replies = {{"", mrOk}, {"", mrOk}, {"Rome", mrOk}};
    std::function<void()> step;
    // WithSteps looks for task dialogs only, so the input frame gets a chain of its own that
    // queues itself again until the frame is up.
    step = [&] {
        ForceQueue([&] {
            TfraInputQuery* frame = Showing<TfraInputQuery>();
            if (!frame) {
                step();
                return;
            }
            if (dialogs == 0) {
                EXPECT_EQ(frame->Value(), "old");
                EXPECT_FALSE(frame->SubTextLabel()->Visible());
                EXPECT_FLOAT_EQ(frame->ValueBox()->Position()->Y(), 50);
            }
            // The counter picks the reply and then moves on. Asking once too often makes at()
            // throw instead of reading past the end.
            auto [typed, result] = replies.at(static_cast<size_t>(dialogs++));
            frame->ValueBox()->SetText(typed);
            frame->Finalize(result);
            // Queued again only while replies are left, so no call is pending when the function is
            // replaced for the second part.
            if (dialogs < static_cast<int>(replies.size())) step();
        });
    };
    step();
    EXPECT_TRUE(InputQueryValue("Name", "The city?", "", value, true));
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(value, "Rome");

    // The second query has a sub text and a hidden entry. The box must then stand below the sub
    // text instead of at the fixed height seen before.
    step = [&] {
        ForceQueue([&] {
            TfraInputQuery* frame = Showing<TfraInputQuery>();
            if (!frame) {
                step();
                return;
            }
            EXPECT_TRUE(frame->SubTextLabel()->Visible());
            EXPECT_GT(frame->ValueBox()->Position()->Y(), frame->SubTextLabel()->Position()->Y());
            EXPECT_TRUE(frame->ValueBox()->Password());
            frame->ValueBox()->SetText("typed but cancelled");
            frame->Finalize(mrCancel);
        });
    };
    step();
    EXPECT_FALSE(InputQueryDlg("Password", "Your password", "It is kept scrambled.", value, true));
    // Cancel drops what was typed: the variable keeps the answer of the first query.
    EXPECT_EQ(value, "Rome");
}

// The handler runs at each tick of the dialog's timer; the user's actions happen between ticks.
TEST_F(TaskDialogTest, AProgressDialogFollowsItsHandlerUntilTheUserCancels) {
    auto dialog = MakeOwned<TTaskDialog>();
    std::vector<std::pair<std::string, float>> seen; // the percentage text and the bar at each tick
    bool stillUpAfterDisabledCancel = false;
    int ticks = 0;
    // No steps are needed here: the handler is called from within the running dialog and does the
    // user's part too, one action per tick.
    int result = dialog->ProgressDialog("Copying", "Copying the pictures", [&](TObject*, int& pos, TTaskDialogProgressState& state) {
        TfraTaskDialog* frame = Showing<TfraTaskDialog>();
        // A tick without a frame on the screen is not counted, so the numbered cases below start
        // with the first visible one.
        if (!frame) return;
        // Recorded before the handler changes anything, so entry 1 shows what tick 1 set and entry
        // 2 what tick 2 set.
        seen.emplace_back(frame->SubText(), frame->ProgressBar()->Value());
        switch (++ticks) {
        case 1: pos = 30; break;
        case 2: pos = 250; state = psErrors; break; // beyond the range: held at its end
        case 3:
            // Cancel disabled: its letter does nothing.
            dialog->EnableButton(mrCancel, false);
            Late(frame);
            Press(frame, 'C');
            break;
        case 4:
            // Looked at one tick after the key press, so that a close set off by it would have
            // taken hold. Then the button is enabled and the same key ends the dialog.
            stillUpAfterDisabledCancel = frame->Showing() && frame->ModalResult() == mrNone;
            dialog->EnableButton(mrCancel, true);
            Late(frame);
            Press(frame, 'C');
            break;
        }
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(stillUpAfterDisabledCancel);
    EXPECT_EQ(dialog->ProgressState(), psErrors);
    // At least four, because more ticks may come in before the dialog is really gone.
    ASSERT_GE(seen.size(), 4u);
    // Each tick sees what the one before set.
    EXPECT_EQ(seen[1], (std::pair<std::string, float>{"30% done", 30}));
    EXPECT_EQ(seen[2], (std::pair<std::string, float>{"100% done", 100}));

    // A range of its own: the percentage is of that range.
    dialog->SetTitle("Range");
    dialog->SetCommonButtons({mbCancel});
    dialog->SetOptions({doProgressBar});
    dialog->SetMinProgressBar(0);
    dialog->SetMaxProgressBar(40);
    ticks = 0;
    std::string text;
    dialog->OnDialogProgress = [&](TObject*, int& pos, TTaskDialogProgressState&) {
        TfraTaskDialog* frame = Showing<TfraTaskDialog>();
        if (!frame) return;
        if (++ticks == 1) {
            // 10 in a range from 0 to 40 is a quarter, so the next tick must read 25%, while the
            // bar itself keeps the range's own numbers.
            pos = 10;
            return;
        }
        text = frame->SubText();
        EXPECT_FLOAT_EQ(frame->ProgressBar()->Max(), 40);
        Late(frame);
        Press(frame, VK_ESCAPE);
    };
    EXPECT_EQ(dialog->Execute(), mrCancel);
    EXPECT_EQ(text, "25% done");
    // Cleared with everything else: the range, the handler, the help context.
    dialog->SetHelpcontext(77);
    dialog->ClearAll();
    EXPECT_EQ(dialog->MaxProgressBar(), 100);
    EXPECT_EQ(dialog->Helpcontext(), 0);
    EXPECT_FALSE(dialog->OnDialogProgress);
}

TEST_F(TaskDialogTest, TheDetailsControlTakesTheComponentsTextsAndTheWindowStaysOnTop) {
    auto dialog = MakeOwned<TTaskDialog>();
    dialog->SetExpandControlText("More about it");
    dialog->SetCollapseControlText("Less");
    dialog->SetForceTopMost(true);
    dialog->SetExpandedtext("The file is locked by another program.");
    dialog->SetInstruction("Could not save");
    dialog->SetCommonButtons({mbOK});
    std::vector<std::string> captions;
    bool onTop = false;
    int result = WithSteps({[&](TfraTaskDialog* frame) {
                                // Read inside the step, while the frame is up; after Execute there
                                // is no dialog left to ask.
                                onTop = frame->StayOnTop();
                                captions.push_back(frame->DetailsLabel()->Text());
                                // A click on the label does what ToggleDetails does, and the label
                                // changes its text with each turn.
                                frame->DetailsLabel()->Click();
                                captions.push_back(frame->DetailsLabel()->Text());
                                EXPECT_TRUE(frame->DetailsShown());
                                frame->DetailsLabel()->Click();
                                captions.push_back(frame->DetailsLabel()->Text());
                                Late(frame);
                                Press(frame, VK_RETURN);
                            }},
                           [&] { return dialog->Execute(); });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(captions, (std::vector<std::string>{"More about it", "Less", "More about it"}));
    // Without texts of its own the control says what it always says.
    dialog->SetExpandControlText("");
    dialog->SetCollapseControlText("");
    dialog->SetForceTopMost(false);
    // Set again because Execute uses the buttons up; the other settings stay from the first run,
    // the expanded text among them.
    dialog->SetCommonButtons({mbOK});
    captions.clear();
    WithSteps({[&](TfraTaskDialog* frame) {
                  onTop = frame->StayOnTop();
                  captions.push_back(frame->DetailsLabel()->Text());
                  Late(frame);
                  Press(frame, VK_RETURN);
              }},
              [&] { return dialog->Execute(); });
    EXPECT_FALSE(onTop);
    EXPECT_EQ(captions, (std::vector<std::string>{"show details"}));
}

// Fails every element with "boom " and its caption.
class TBoomHandler : public TxomThreadItemHandler {
    ZF_CLASS(TBoomHandler, TxomThreadItemHandler)
public:
    // The element's caption goes into the message, so a dialog's text tells which element failed.
    void Execute(TxomThreadDataObject* element) override { Error("boom " + element->Caption()); }
};
ZF_IMPLEMENT_CLASS(TBoomHandler)

class ServiceMessagesTest : public TaskDialogTest {
protected:
    // The message handling is set up before the service exists and taken down after the service
    // has been freed, so it is there for the service's whole life.
    void SetUp() override {
        TaskDialogTest::SetUp();
        InitServiceMessages();
        Service = Create<TxomThreadService>(nullptr);
        Service->SetTitle("Upload");
    }
    void TearDown() override {
        if (Service) Service->Free();
        DoneServiceMessages();
        TaskDialogTest::TearDown();
    }
    // Queues one element that will fail in the queue Holiday. The caption is set after queueing,
    // which is early enough because the caller starts the elements later with StartPending.
    void Fail(const std::string& caption) {
        TxomThreadDataObject* element = Service->QueueElement(nullptr, TBoomHandler::StaticClass(), "Holiday", false);
        element->SetCaption(caption);
    }
    // Pumps the main loop until nothing is queued or pending and no thread is alive; all three are
    // needed, as an element being worked on may have left the queue already. False when the wait
    // runs out.
    bool Idle() {
        return PumpUntil([&] {
            return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
        });
    }
    // What each dialog showed before the user pressed OK.
    struct TSeen {
        std::string Caption, Text, SubText;
    };
    // The returned step keeps a reference to the list, so the list must outlive the dialog. The
    // texts are copied because the frame is gone once it is confirmed.
    std::function<void(TfraTaskDialog*)> ReadAndConfirm(std::vector<TSeen>& seen) {
        return [this, &seen](TfraTaskDialog* frame) {
            seen.push_back({frame->Caption(), frame->Text(), frame->SubText()});
            EXPECT_EQ(frame->DefaultResult(), mrOk);
            Late(frame);
            Press(frame, VK_RETURN);
        };
    }

    // Two failing elements of one queue under the policy; what the dialogs showed, each confirmed with OK.
    std::vector<TSeen> RunTwoFailures(TxomServiceErrorHandling policy) {
        Service->SetErrorHandling(policy);
        Fail("a.jpg");
        Fail("b.jpg");
        std::vector<TSeen> seen;
        EXPECT_TRUE(WithSteps({ReadAndConfirm(seen)}, [&] {
            Service->StartPending();
            // An idle service is not enough, since the dialog may come up after the last thread
            // has ended. The second wait asks for a dialog that has been both seen and closed.
            return Idle() && PumpUntil([&] { return !seen.empty() && !Showing<TfraTaskDialog>(); }, 5000);
        }));
        Pump(100);
        return seen;
    }

    TxomThreadService* Service = nullptr;
};

TEST_F(ServiceMessagesTest, AQueueThatFailedIsSummedUpInOneDialog) {
    const std::vector<TSeen> seen = RunTwoFailures(sehLocalLoggingAndContinue);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Caption, "Information");
    // The queue is named by the service's title and the queue's own name joined with an
    // underscore. Both failures stand in the main text, and the sub text stays empty.
    EXPECT_THAT(seen[0].Text, ::testing::StartsWith("Upload_Holiday finished with errors.\r\n\r\n"));
    EXPECT_THAT(seen[0].Text, ::testing::HasSubstr("boom a.jpg"));
    EXPECT_THAT(seen[0].Text, ::testing::HasSubstr("boom b.jpg"));
    EXPECT_EQ(seen[0].SubText, "");
}

TEST_F(ServiceMessagesTest, ARaisedErrorShowsAtOnceAndCancelsItsQueue) {
    const std::vector<TSeen> seen = RunTwoFailures(sehRaiseAndCancel);
    // The second element went with its queue: one dialog, no summary.
    ASSERT_EQ(seen.size(), 1u);
    // Unlike the summary, a raised error names the service and the element in the main text and
    // puts the handler's message into the sub text.
    EXPECT_EQ(seen[0].Text, "Error: Upload - a.jpg");
    EXPECT_EQ(seen[0].SubText, "boom a.jpg");
}

TEST_F(ServiceMessagesTest, AProgramThatCannotStartIsReportedInADialog) {
    const std::string missing = "/nonexistent/zf-no-such-program";
    std::vector<TSeen> seen;
    WithSteps({ReadAndConfirm(seen)}, [&] {
        // Takes the program and its arguments apart, whereas RunAppAndWait below takes one command
        // line. Each failure brings up one dialog, which the single step confirms.
        RunApp(missing, nullptr, "--flag");
        return true;
    });
    int status = WithSteps({ReadAndConfirm(seen)}, [&] { return RunAppAndWait(missing + " --flag", false); });
    // The status is 0 although nothing was started, so callers cannot tell a failed start from the
    // number alone.
    EXPECT_EQ(status, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_THAT(seen[0].Text, ::testing::StartsWith("Error: "));
    EXPECT_THAT(seen[0].Text, ::testing::EndsWith(" (0)"));
    // The message repeats the whole command line, arguments included.
    EXPECT_EQ(seen[1].Text, "Could not launch " + missing + " --flag!");
}

} // namespace
} // namespace zf
