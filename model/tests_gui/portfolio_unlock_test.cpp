// Unlocking a protected portfolio through the password prompt: only the right password (letter case counts)
// unlocks it and is announced; a wrong one is told and announces nothing.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "helpers/ui/input_query_frame.h"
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

template <class T> T* ShowingModal() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

class PortfolioUnlock : public TModelTest {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TModelTest::SetUp();
        TvxFrameForm::SetTickSource([this] { return FTick; });
        InitXomNotifierGlobals();
        FReceiver = Create<TxomNotifyReceiver>();
        FReceiver->SetOnNotification([this](TObject*, const std::string& command, TcvElement*) {
            if (command.starts_with("ImageModel")) FHeard.push_back(command);
        });
    }
    void TearDown() override {
        if (FPoll) g_source_remove(FPoll);
        FReceiver->Free();
        DoneXomNotifierGlobals();
        TvxFrameForm::SetTickSource(nullptr);
        Pump(20);
        TModelTest::TearDown();
    }
    // Types into the prompt and closes it with OK, then answers the message that may follow with Enter.
    void Answer(const std::string& typed) {
        FStep = [this, typed, answered = false]() mutable {
            if (!answered) {
                auto* query = ShowingModal<TfraInputQuery>();
                if (!query) return false;
                FPrompt = query->PromptLabel()->Text();
                query->ValueBox()->SetText(typed);
                query->Finalize(mrOk);
                answered = true;
                return false;
            }
            auto* message = ShowingModal<TfraTaskDialog>();
            if (!message) return false;
            FMessages.push_back(message->Text());
            FTick = message->ShownTime() + 301;
            uint16_t key = VK_RETURN;
            message->Scene()->KeyDown(key, {});
            key = VK_RETURN;
            message->Scene()->KeyUp(key, {});
            return true;
        };
        FPoll = g_timeout_add(
            10,
            [](gpointer self) -> gboolean {
                auto* test = static_cast<PortfolioUnlock*>(self);
                if (!test->FStep()) return G_SOURCE_CONTINUE;
                test->FPoll = 0;
                return G_SOURCE_REMOVE;
            },
            this);
    }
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
};

TEST_F(PortfolioUnlock, OnlyTheRightPasswordUnlocks) {
    auto model = MakeOwned<TImageModel>();
    model->SetModelName("Family");
    model->SetProtection("Sesame");
    model->LockPortfolio();
    FHeard.clear();

    for (const char* wrong : {"sesame", "Sesame "}) {
        FMessages.clear();
        Answer(wrong);
        EXPECT_FALSE(model->ValidatePassword()) << wrong;
        StopAnswering();
        EXPECT_EQ(FMessages, std::vector<std::string>{"Incorrect password"});
        EXPECT_TRUE(FHeard.empty()) << "a wrong password announces nothing";
        EXPECT_TRUE(model->IsLocked());
    }
    EXPECT_EQ(FPrompt, "The portfolio <br><b>Family</b> <br>is password protected. <br><br>Please enter the correct "
                       "password to gain access.");

    FMessages.clear();
    Answer("Sesame");
    EXPECT_TRUE(model->ValidatePassword());
    StopAnswering();
    EXPECT_TRUE(FMessages.empty());
    EXPECT_EQ(FHeard, std::vector<std::string>{"ImageModelUnlocked"});
    EXPECT_FALSE(model->IsLocked());
    EXPECT_EQ(PasswordList->Text().find("Sesame"), std::string::npos);
    // Unlocked: no more questions.
    EXPECT_TRUE(model->ValidatePassword());
}

} // namespace
} // namespace zf
