// cvDXframes by script on the display: the button row a script asks for is the one the program draws, a
// script's timer ends the modal showing with its result, and Enter and Escape typed with xdotool close the
// dialog as the script set them up. An embedded form is reached and freed through its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "rtl/main_queue.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/picture_buttons.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class CvDXframesOnScreen : public ::testing::Test {
protected:
    uint64_t tick = 1000;
    TvxSceneForm* dialog = nullptr;

    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        RegisterProgramLibraries();
        testkit::RunTool("xdotool mousemove 0 0");
    }
    void SetUp() override {
        TvxFrameForm::SetTickSource([this] { return tick; });
        dialog = Create<TvxSceneForm>();
        dialog->SetBounds(80, 80, 300, 200);
    }
    void TearDown() override {
        dialog->Free();
        TvxFrameForm::SetTickSource(nullptr);
        testkit::RunTool("xdotool mousemove 0 0");
        Pump(20);
    }

    static TatClass* Bound(const char* lowerName) {
        return const_cast<TatClass*>(LoadScripterLibrary("cvDXframes")->FindClass(lowerName));
    }
    // Runs the script with the dialog as `Dialog` (and more objects when given); its WriteLn lines.
    std::vector<std::string> Run(const std::string& source,
                                 const std::function<void(TatPascalScripter&)>& more = nullptr) {
        TatPascalScripter s;
        s.AddObject("Dialog", dialog, Bound("tvxframeform"));
        if (more) more(s);
        std::vector<std::string> lines;
        s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
        s.SetSourceCode(source);
        s.Execute();
        return lines;
    }
    // Runs the steps one after the other from the loop the script's ShowModal starts.
    void During(std::vector<std::function<void()>> steps) {
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next](size_t i) {
            if (i >= steps.size()) {
                *next = nullptr;
                return;
            }
            ForceQueue([steps, next, i] {
                steps[i]();
                (*next)(i + 1);
            });
        };
        (*next)(0);
    }
    // Types the keys into the shown dialog as a user would: the pointer over its scene gives it the
    // keyboard (no window manager here), past the guard against keys meant for the window below.
    void Type(const std::string& keys) {
        Pump(200);
        tick = dialog->ShownTime() + 1000;
        const TvxPoint p = dialog->Scene()->LocalToScreen({20, 20});
        testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                             " sleep 0.1 key " + keys + " 2>&1");
        Pump(200);
    }
    std::vector<std::string> ButtonTexts(TvxFrameForm* form) {
        std::vector<TvxPathButton*> buttons;
        TvxRectangle* bar = form->ModalPanel();
        for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
            if (auto* b = dynamic_cast<TvxPathButton*>(bar->Children(i))) buttons.push_back(b);
        std::sort(buttons.begin(), buttons.end(),
                  [](TvxPathButton* a, TvxPathButton* b) { return a->Position()->X() < b->Position()->X(); });
        std::vector<std::string> texts;
        for (TvxPathButton* b : buttons) texts.push_back(b->Text());
        return texts;
    }
    // The bar at the bottom of the form as the screen shows it.
    TvxBitmap* GrabBar(TvxFrameForm* form) {
        form->Show();
        EXPECT_TRUE(PumpUntilStill(form->Scene()));
        const TvxPoint corner = form->Scene()->LocalToScreen({0, float(form->Height() - 48)});
        TvxBitmap* shot = GrabScreen(int(corner.X), int(corner.Y), form->Width(), 48);
        form->Hide();
        Pump(100);
        return shot;
    }
};

TEST_F(CvDXframesOnScreen, TheButtonRowAScriptAsksForIsTheOneShown) {
    auto lines = Run("uses SysUtils, cvDXframes;\n"
                     "begin Dialog.PrepareModal(12); WriteLn(BoolToStr(Dialog.ModalPanel <> nil, True)); end.");
    EXPECT_EQ(lines, std::vector<std::string>{"True"});
    EXPECT_EQ(ButtonTexts(dialog), (std::vector<std::string>{"OK", "Cancel"}));
    Owned<TvxBitmap> scripted(GrabBar(dialog));

    // The same dialog prepared by the program looks the same; with OK alone it does not.
    auto* twin = Create<TvxSceneForm>();
    twin->SetBounds(80, 80, 300, 200);
    twin->PrepareModal({mbOK, mbCancel});
    Owned<TvxBitmap> program(GrabBar(twin));
    twin->PrepareModal({mbOK});
    Owned<TvxBitmap> okOnly(GrabBar(twin));
    twin->Free();
    // The button that has the focus may glow a few levels apart between two showings; a missing button
    // is a wholly different picture.
    const TDifference same = CompareBitmaps(scripted.get(), program.get());
    const TDifference other = CompareBitmaps(scripted.get(), okOnly.get());
    EXPECT_TRUE(SamePicture(same)) << same;
    EXPECT_GT(other.Value, 60) << other;

    // Bits above the last button name none; they do not hide the ones below them.
    Run("uses cvDXframes; begin Dialog.PrepareModal($F000); end.");
    EXPECT_EQ(dialog->ModalPanel(), nullptr);
    Run("uses cvDXframes; begin Dialog.PrepareModal($F000 or 2049); end.");
    EXPECT_EQ(ButtonTexts(dialog), (std::vector<std::string>{"Yes", "Close"}));
}

TEST_F(CvDXframesOnScreen, AScriptsTimerFinalizesTheModalDialog) {
    auto lines = Run(R"(uses SysUtils, ExtCtrls, cvDXframes;
var Timer: TTimer;
procedure Tick(Sender: TObject);
begin
  Timer.Enabled := False;
  WriteLn('modal ' + BoolToStr(Dialog.IsModal, True));
  Dialog.Finalize(1);
end;
begin
  Dialog.PrepareModal(12);
  Timer := TTimer.Create(nil);
  Timer.Interval := 50;
  Timer.OnTimer := Tick;
  WriteLn(IntToStr(Dialog.ShowModal));
  WriteLn(BoolToStr(Dialog.IsModal, True));
  Timer.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"modal True", "1", "False"}));
}

TEST_F(CvDXframesOnScreen, EnterAndEscapeTypedCloseTheDialogAsTheScriptSetThem) {
    const std::string show = "uses SysUtils, cvDXframes; begin Dialog.PrepareModal(12); WriteLn(IntToStr(Dialog.ShowModal)); end.";
    During({[&] { Type("Escape"); }});
    EXPECT_EQ(Run(show), std::vector<std::string>{"2"});
    During({[&] { Type("Return"); }});
    EXPECT_EQ(Run(show), std::vector<std::string>{"1"});

    // Enter switched off leaves the dialog up; Escape set to mrAbort answers 3.
    bool modalAfterEnter = false;
    During({[&] { Type("Return"); },
            [&] {
                modalAfterEnter = dialog->IsModal();
                Type("Escape");
            }});
    auto lines = Run(R"(uses SysUtils, cvDXframes;
begin
  Dialog.ModalResultForReturnKey := 0;
  Dialog.ModalResultForEscapeKey := 3;
  WriteLn(IntToStr(Dialog.ModalResultForReturnKey) + ' ' + IntToStr(Dialog.ModalResultForEscapeKey));
  Dialog.PrepareModal(12);
  WriteLn(IntToStr(Dialog.ShowModal));
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"0 3", "3"}));
    EXPECT_TRUE(modalAfterEnter);
    EXPECT_EQ(dialog->ModalResultForReturnKey(), 0);
}

TEST_F(CvDXframesOnScreen, TagsHoldTheScriptsValuesAndTheFormsParts) {
    auto* other = Create<TvxSceneForm>();
    auto lines = Run(R"(uses SysUtils, cvDXframes;
begin
  WriteLn(FloatToStr(Dialog.TagFloat) + '|' + Dialog.TagString + '|' + BoolToStr(Dialog.TagObject = nil, True) + ' ' +
          IntToStr(Dialog.ModalResultForReturnKey) + IntToStr(Dialog.ModalResultForEscapeKey));
  Dialog.TagFloat := 2.5; Dialog.TagString := 'grüße';
  Dialog.TagObject := Other; Dialog.TagObject4 := Dialog;
  WriteLn(FloatToStr(Dialog.TagFloat) + '|' + Dialog.TagString + '|' + BoolToStr(Dialog.TagObject = Other, True) + ' ' +
          BoolToStr(Dialog.TagObject4 = Dialog, True) + ' ' + BoolToStr(Dialog.TagObject2 = nil, True));
  WriteLn(BoolToStr(Dialog.Scene <> nil, True) + ' ' + BoolToStr(Dialog.Background <> nil, True) + ' ' +
          BoolToStr(Dialog.Frame = nil, True) + ' ' + BoolToStr(Dialog.IsEmbedded, True) + ' ' +
          BoolToStr(Dialog.ModalPanel = nil, True) + ' ' + IntToStr(WM_MODAL_STARTED) + ' ' + IntToStr(WM_MODAL_RESULT));
end.)",
                     [&](TatPascalScripter& s) { s.AddObject("Other", other, Bound("tvxframeform")); });
    const std::string background = dialog->Background() ? "True" : "False";
    EXPECT_EQ(lines, (std::vector<std::string>{"0||True 12", "2.5|grüße|True True True",
                                               "True " + background + " True False True 1124 1125"}));
    EXPECT_EQ(dialog->TagObject(), other);
    EXPECT_EQ(dialog->TagString(), "grüße");
    EXPECT_FLOAT_EQ(dialog->TagFloat(), 2.5f);
    dialog->SetTagObject(nullptr);
    other->Free();
}

TEST_F(CvDXframesOnScreen, AnEmbeddedFormIsReachedAndFreedThroughItsFrame) {
    InitXomNotifierGlobals();
    InitAsyncBroadcastQueues();
    TForm* host = MakeForm(420, 80, 400, 300);
    auto* scene = Create<TvxScene>(host);
    scene->SetBounds(0, 0, 400, 300);
    scene->SetParent(host);
    auto* root = Create<TvxBackground>();
    scene->AddObject(root);
    auto* frame = Create<TvxFrameFormFrame>(root);
    root->AddObject(frame);
    Pump(100);
    TvxSceneForm* form = frame->CreateForm<TvxSceneForm>();
    ASSERT_NE(form, nullptr);
    auto lines = Run(R"(uses SysUtils, cvDXframes;
begin
  WriteLn(BoolToStr(Frame.FrameForm.IsEmbedded, True) + ' ' + BoolToStr(Frame.FrameForm.Frame = Frame, True));
  Frame.FinalizeForm(1);
  Frame.FreeForm(0);
  WriteLn(BoolToStr(Frame.FrameForm = nil, True));
  Frame.FinalizeForm(1);
  Frame.Reset;
end.)",
                     [&](TatPascalScripter& s) { s.AddObject("Frame", frame, Bound("tvxframeformframe")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"True True", "True"}));
    EXPECT_EQ(frame->FrameForm(), nullptr);
    EXPECT_EQ(frame->FrameResult(), mrOk);
    host->Free();
    DoneAsyncBroadcastQueues();
}

} // namespace
} // namespace zf
