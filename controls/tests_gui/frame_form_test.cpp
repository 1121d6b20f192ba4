// Dialog frames in real windows: the button bar, Enter and Escape with the guard against early keys, the
// CanClose veto, and forms embedded in another scene with their delayed free.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "platform/lcl/keys.h"
#include "rtl/main_queue.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/picture_buttons.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {

// A dialog that may refuse mrOk and records what it was asked.
class TTestDialog : public TvxSceneForm {
    ZF_CLASS(TTestDialog, TvxSceneForm)
public:
    using TvxSceneForm::TvxSceneForm;
    bool Refuse = false;
    std::vector<TModalResult> Asked;
    bool CanClose(TModalResult AResult) override {
        Asked.push_back(AResult);
        return !(Refuse && AResult == mrOk);
    }
};
ZF_IMPLEMENT_CLASS(TTestDialog)

namespace {

using namespace testing_scene;

class FrameFormTest : public ::testing::Test {
protected:
    uint64_t tick = 1000;
    TTestDialog* dialog = nullptr;

    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TvxFrameForm::SetTickSource([this] { return tick; });
        dialog = Create<TTestDialog>();
        dialog->SetBounds(80, 80, 300, 200);
    }
    void TearDown() override {
        if (dialog) dialog->Free();
        TvxFrameForm::SetTickSource(nullptr);
        Pump(20);
    }
    // The root's own look, applied once the dialog paints, is no bar.
    int BarsInRoot() {
        int bars = 0;
        TvxObject* root = dialog->GetRootObject();
        auto* styled = dynamic_cast<TvxControl*>(root);
        for (int i = 0; i < root->ChildrenCount(); ++i) {
            TvxObject* child = root->Children(i);
            bars += dynamic_cast<TvxRectangle*>(child) != nullptr && !(styled && child == styled->StyleObject());
        }
        return bars;
    }
    std::vector<TvxPathButton*> ButtonsLeftToRight() {
        std::vector<TvxPathButton*> buttons;
        TvxRectangle* bar = dialog->ModalPanel();
        for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
            if (auto* b = dynamic_cast<TvxPathButton*>(bar->Children(i))) buttons.push_back(b);
        std::sort(buttons.begin(), buttons.end(),
                  [](TvxPathButton* a, TvxPathButton* b) { return a->Position()->X() < b->Position()->X(); });
        return buttons;
    }
    void Press(uint16_t key, lcl::TShiftState shift = {}) {
        TvxCustomScene* scene = dialog->Scene();
        uint16_t k = key;
        scene->KeyDown(k, shift);
        k = key;
        scene->KeyUp(k, shift);
    }
    // Runs the steps one after the other from the modal loop, each in its own pass, then shows the dialog
    // modally; answers its result.
    TModalResult RunModal(std::vector<std::function<void()>> steps) {
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next](size_t i) {
            if (i >= steps.size()) return;
            ForceQueue([steps, next, i] {
                steps[i]();
                (*next)(i + 1);
            });
        };
        (*next)(0);
        const TModalResult result = dialog->ShowModal();
        *next = nullptr;
        return result;
    }
};

TEST_F(FrameFormTest, PrepareModalBuildsOneBarAndGrowsTheFormOnce) {
    dialog->PrepareModal({mbOK, mbCancel});
    EXPECT_EQ(dialog->Height(), 248);
    EXPECT_EQ(dialog->Position(), poScreenCenter);
    dialog->PrepareModal({mbYes, mbNo, mbCancel});
    EXPECT_EQ(dialog->Height(), 248);
    EXPECT_EQ(BarsInRoot(), 1);
    ASSERT_NE(dialog->ModalPanel(), nullptr);
    EXPECT_EQ(dialog->ModalPanel()->Parent(), dialog->GetRootObject());

    dialog->Show();
    Pump(300);
    // The scene made with the dialog lives in the dialog's window: the bar shows on the screen.
    {
        const TvxPoint inBar = dialog->Scene()->LocalToScreen({5, float(dialog->Height() - 20)});
        Owned<TvxBitmap> shown(GrabScreen(int(inBar.X), int(inBar.Y), 1, 1));
        ASSERT_EQ(shown->Width(), 1);
        EXPECT_EQ(shown->Pixels(0, 0) & 0xFFFFFF, 0x505050u);
    }
    const std::vector<TvxPathButton*> buttons = ButtonsLeftToRight();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->Text(), "Yes");
    EXPECT_EQ(buttons[1]->Text(), "No");
    EXPECT_EQ(buttons[2]->Text(), "Cancel");
    // 15 pixels right of the last button, 5 between the others, 10 above and below.
    const float barWidth = dialog->ModalPanel()->Width();
    EXPECT_FLOAT_EQ(buttons[2]->Position()->X() + 80 + 15, barWidth);
    EXPECT_FLOAT_EQ(buttons[1]->Position()->X() + 80 + 5, buttons[2]->Position()->X());
    // Below the two-pixel rule at the top of the bar.
    EXPECT_FLOAT_EQ(buttons[2]->Position()->Y(), 2 + 10);
    EXPECT_FLOAT_EQ(buttons[2]->Height(), 48 - 2 - 20);
    EXPECT_FLOAT_EQ(dialog->ModalPanel()->Position()->Y() + 48, dialog->GetRootObject()->Visual()->Height());

    dialog->PrepareModal({});
    EXPECT_EQ(dialog->ModalPanel(), nullptr);
    EXPECT_EQ(dialog->Height(), 200);
    EXPECT_EQ(BarsInRoot(), 0);
}

TEST_F(FrameFormTest, EnterAndEscapeWaitThreeHundredMillisecondsAndIgnoreModifiers) {
    dialog->PrepareModal({mbOK, mbCancel});
    const TModalResult result = RunModal({
        [&] {
            EXPECT_TRUE(dialog->IsModal());
            tick = dialog->ShownTime() + 300;
            Press(VK_RETURN); // too early
            Press(VK_ESCAPE); // too early
        },
        [&] {
            tick = dialog->ShownTime() + 400;
            // The first button took the focus as the loop started; with modifiers the keys would go to it.
            EXPECT_NE(dialog->Scene()->Focused(), nullptr);
            dialog->Scene()->SetFocused(nullptr);
            Press(VK_RETURN, {lcl::ssShift});
            Press(VK_RETURN, {lcl::ssCtrl});
            Press(VK_ESCAPE, {lcl::ssAlt});
        },
        [&] {
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            tick = dialog->ShownTime() + 301;
            Press(VK_RETURN);
        },
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->Asked, std::vector<TModalResult>{mrOk});
}

TEST_F(FrameFormTest, KeysSwitchedOffAndTheButtonsOfTheBar) {
    dialog->PrepareModal({mbYes, mbNo, mbCancel});
    dialog->SetModalResultForReturnKey(0);
    dialog->SetModalResultForEscapeKey(mrAbort);
    TModalResult result = RunModal({
        [&] {
            tick = dialog->ShownTime() + 1000;
            Press(VK_RETURN); // an ordinary key now
        },
        [&] { Press(VK_ESCAPE); },
    });
    EXPECT_EQ(result, mrAbort);

    // The scene's own key handlers are back after the loop, and a click on "No" answers mrNo.
    int sceneKeys = 0;
    dialog->Scene()->SetOnSceneKeyUp([&](TObject*, uint16_t&, lcl::TShiftState, bool&) { ++sceneKeys; });
    result = RunModal({
        [&] {
            tick = dialog->ShownTime() + 1000;
            Press(VK_RETURN); // reaches the saved handler
            dialog->ModalButtonClick(ButtonsLeftToRight().at(1));
        },
    });
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(sceneKeys, 1);
    uint16_t key = 'A';
    dialog->Scene()->KeyDown(key, {});
    dialog->Scene()->KeyUp(key, {});
    EXPECT_EQ(sceneKeys, 2);
}

TEST_F(FrameFormTest, CanCloseVetoKeepsTheDialogOpen) {
    dialog->Refuse = true;
    dialog->PrepareModal({mbOK, mbCancel});
    const TModalResult result = RunModal({
        [&] {
            tick = dialog->ShownTime() + 500;
            Press(VK_RETURN);
            dialog->ModalButtonClick(ButtonsLeftToRight().at(0)); // "OK"
            dialog->Finalize(mrOk);
        },
        [&] {
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            dialog->ModalButtonClick(ButtonsLeftToRight().at(1)); // "Cancel"
        },
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dialog->Asked, (std::vector<TModalResult>{mrOk, mrOk, mrOk, mrCancel}));
}

TEST_F(FrameFormTest, FinalizeOutsideALoopOnlyClearsTheFocus) {
    auto* box = Create<TvxPathButton>(dialog->Root());
    box->SetCanFocused(true);
    dialog->Root()->AddObject(box);
    dialog->Show();
    Pump(100);
    box->SetFocus();
    ASSERT_EQ(dialog->Scene()->Focused(), box);
    dialog->Finalize(mrOk);
    Pump(50);
    EXPECT_EQ(dialog->Scene()->Focused(), nullptr);
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_TRUE(dialog->Showing());
}

class EmbeddedFrameTest : public FrameFormTest {
protected:
    TForm* host = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxFrameFormFrame* frame = nullptr;

    void SetUp() override {
        FrameFormTest::SetUp();
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        host = MakeForm(420, 80, 400, 300);
        scene = Create<TvxScene>(host);
        scene->SetBounds(0, 0, 400, 300);
        scene->SetParent(host);
        root = Create<TvxBackground>();
        scene->AddObject(root);
        frame = Create<TvxFrameFormFrame>(root);
        root->AddObject(frame);
        Pump(100);
    }
    void TearDown() override {
        host->Free();
        DoneAsyncBroadcastQueues();
        FrameFormTest::TearDown();
    }
};

TEST_F(EmbeddedFrameTest, TheFormReportsItsResultToTheFrame) {
    int initialized = 0, finalized = 0;
    frame->SetOnInitialize([&](TObject* Sender) {
        EXPECT_EQ(Sender, frame);
        ++initialized;
    });
    frame->SetOnFinalize([&](TObject*) { ++finalized; });
    auto* form = frame->CreateForm<TTestDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(frame->FrameForm(), form);
    EXPECT_TRUE(form->IsEmbedded());
    EXPECT_EQ(form->Frame(), frame);
    EXPECT_EQ(frame->FrameResult(), mrCancel);
    // The form's scene root is shown inside the frame.
    EXPECT_EQ(frame->SceneObject(), form->Scene());

    form->Finalize(mrOk);
    EXPECT_TRUE(frame->IsFinalizing());
    EXPECT_EQ(frame->FrameResult(), mrOk);
    EXPECT_EQ(finalized, 1);

    // A form freed by someone else leaves the frame without a form.
    form->Free();
    EXPECT_EQ(frame->FrameForm(), nullptr);
}

TEST_F(EmbeddedFrameTest, ADelayedFreeFreesOnlyTheFormItWasAskedFor) {
    auto* first = frame->CreateForm<TTestDialog>();
    ASSERT_NE(first, nullptr);
    frame->FreeForm(60);
    EXPECT_EQ(frame->FrameForm(), first);
    EXPECT_TRUE(PumpUntil([&] { return frame->FrameForm() == nullptr; }, 3000));

    // A form that replaced the first within the delay stays.
    frame->CreateForm<TTestDialog>();
    frame->FreeForm(60);
    auto* second = frame->CreateForm<TTestDialog>();
    Pump(300);
    EXPECT_EQ(frame->FrameForm(), second);

    // Reset cancels the form and frees it at once.
    frame->Reset();
    EXPECT_EQ(frame->FrameForm(), nullptr);
    EXPECT_EQ(frame->FrameResult(), mrCancel);
    frame->CreateForm<TTestDialog>();
    frame->FreeForm(0);
    EXPECT_EQ(frame->FrameForm(), nullptr);
}

} // namespace
} // namespace zf
