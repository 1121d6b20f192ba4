// A script protects a portfolio as the program does: the password window asks for the new password twice,
// and only what was typed the same both times protects it.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "effects/frames/password_frame.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Walks the screen's forms and returns the first password frame that is both showing and modal. It
// returns nullptr until the script has opened its window, and the polling step takes that as a
// sign to try again.
TfraPassword* ShowingPasswordWindow() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<TfraPassword*>(form); frame && frame->Showing() && frame->Modal())
            return frame;
    return nullptr;
}

class ProtectPortfolioOnScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        // The program's global list may exist already. FOwnList records that this fixture made it,
        // so TearDown frees only its own list and leaves another owner's alone.
        if (!PasswordList) {
            PasswordList = Create<TStringList>();
            FOwnList = true;
        }
    }
    void TearDown() override {
        // FPoll is nonzero only while the timer is still installed. If the window never appeared,
        // the timer would go on calling into a fixture that has been destroyed, so it goes before
        // the pump and before the list is freed.
        if (FPoll) g_source_remove(FPoll);
        Pump(20);
        if (FOwnList) FreeAndNil(PasswordList);
    }
    // Types the two entries into the password window the script opens, and closes it with close.
    void AnswerTwice(const std::string& first, const std::string& second, TModalResult close) {
        // The entries and the result are captured by value because the step runs from the timer,
        // after AnswerTwice has returned.
        FStep = [this, first, second, close] {
            TfraPassword* frame = ShowingPasswordWindow();
            if (!frame) return false;
            FSeenRepeat = frame->RepeatRequired();
            frame->dfPassword->SetText(first);
            // The same frame takes both entries, so it must still be open after this first mrOk.
            // Only the second Finalize carries the result the test chose.
            frame->Finalize(mrOk);
            frame->dfPassword->SetText(second);
            frame->Finalize(close);
            return true;
        };
        // The timer has to be installed before Protect runs, because the script then waits in the
        // modal window and only the main loop can reach it.
        FPoll = g_timeout_add(
            10,
            [](gpointer self) -> gboolean {
                auto* test = static_cast<ProtectPortfolioOnScreen*>(self);
                if (!test->FStep()) return G_SOURCE_CONTINUE;
                // Returning G_SOURCE_REMOVE ends the source, so its id is forgotten first;
                // otherwise TearDown would remove an id that no longer exists.
                test->FPoll = 0;
                return G_SOURCE_REMOVE;
            },
            this);
    }
    std::vector<std::string> Protect(TImageModel* model) {
        return testing_scripts::RunScript(
            "uses uWallSched; begin WriteLn(Portfolio.Protect); end.", [model](TatPascalScripter& s) {
                s.AddObject("Portfolio", model, testing_scripts::BoundClass("uWallSched", "timagemodel"));
            });
    }

    std::function<bool()> FStep;
    guint FPoll = 0;
    bool FOwnList = false;
    bool FSeenRepeat = false;
};

TEST_F(ProtectPortfolioOnScreen, TheScriptsProtectAsksTwiceInThePasswordWindow) {
    auto model = MakeOwned<TImageModel>();
    model->SetModelName("Family");

    AnswerTwice("Sesame", "Sesame", mrCancel);
    // Matching entries are not enough: closing with mrCancel gives FALSE and leaves the password
    // empty, so the second run starts from an unprotected model.
    EXPECT_EQ(Protect(model.get()), (std::vector<std::string>{"FALSE"}));
    EXPECT_TRUE(FSeenRepeat) << "the password window asks for a second entry";
    EXPECT_TRUE(model->Password().empty());

    AnswerTwice("Sesame", "Sesame", mrOk);
    EXPECT_EQ(Protect(model.get()), (std::vector<std::string>{"TRUE"}));
    EXPECT_TRUE(model->CheckPassword("Sesame"));
}

} // namespace
} // namespace zf
