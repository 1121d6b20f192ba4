// A script that never ends, run on the main thread in the program's own scripter: after a while the
// program's progress list shows it with a Cancel, the window keeps painting and answering while the loop
// runs, a real click on the row's close stops the script with an error that names it, and afterwards the
// program goes on and saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "controls/mac_path.h"
#include "controls/progress_list.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/progress.h"
#include "framework/queued_broadcast.h"
#include "platform/script/interpreter.h"
#include "platform/script/script_errors.h"
#include "scripting/cv_scripter.h"
#include "scripting/script_runs.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class ScriptLongRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        testkit::RunTool("xdotool mousemove 0 0");
    }
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        const TSceneWindow window = MakeSceneWindow(60, 60, 600, 400);
        form = window.Form;
        scene = window.Scene;
        list = Create<TvxMacProgressListBox>(window.Root);
        window.Root->AddObject(list);
        InstallScriptRunHooks();
        Pump(300);
    }
    void TearDown() override {
        RemoveScriptRunHooks();
        form->Free();
        Pump(20);
        DoneProgressController();
        DoneAsyncBroadcastQueues();
    }
    std::string At(TvxVisualObject* o) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}));
        return std::to_string(int(p.X)) + " " + std::to_string(int(p.Y));
    }
    TvxBitmap* GrabWindow() { return GrabScreen(60, 60, 600, 400); }

    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxMacProgressListBox* list = nullptr;
};

TEST_F(ScriptLongRun, AnEndlessScriptOnTheMainThreadIsCancelledFromItsProgressAndTheProgramGoesOn) {
    Owned<TvxBitmap> before(GrabWindow());
    ASSERT_NE(before, nullptr);
    // The window's own timer: it runs only while the main loop does, that is from the script's checks.
    Owned<TvxTimer> look(Create<TvxTimer>(nullptr));
    look->SetInterval(100);
    int looks = 0, looksWithRow = 0;
    std::string rowCaption;
    Owned<TvxBitmap> during;
    look->SetOnTimer([&](TObject*) {
        ++looks;
        if (list->ItemCount() == 0) return;
        if (++looksWithRow == 5) {
            rowCaption = list->Items(0)->Text();
            during.reset(GrabWindow());
            testkit::MustRunTool("xdotool mousemove " + At(list->Items(0)->CloseIcon()) + " click 1");
        }
    });
    look->SetEnabled(true);

    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    s->ScriptName = "spin.pas";
    s->SetSourceCode("var i: Integer; begin i := 0; while True do i := (i + 1) mod 1000; end.");
    const auto start = std::chrono::steady_clock::now();
    std::string error = "ended by itself";
    try {
        s->Execute();
    } catch (const EScriptStopped& e) {
        error = e.Message();
    }
    const auto ran = std::chrono::steady_clock::now() - start;
    EXPECT_NE(error.find("Script spin.pas was stopped"), std::string::npos) << error;
    EXPECT_GE(ran, std::chrono::milliseconds(script::kLongRunMs));
    EXPECT_EQ(rowCaption, "Running spin.pas");
    // The window painted the row while the loop ran.
    ASSERT_NE(during, nullptr);
    EXPECT_FALSE(SamePicture(CompareBitmaps(before.get(), during.get()))) << CompareBitmaps(before.get(), during.get());

    // The program answers: its timer goes on, the row goes, and a script saves.
    const int looked = looks;
    EXPECT_TRUE(PumpUntil([&] { return looks > looked + 2 && list->ItemCount() == 0; }, 10000));
    look->SetEnabled(false);
    testkit::TempDir dir;
    const std::string saved = dir.File("after.txt");
    s->SetSourceCode("var L: TStringList; begin L := TStringList.Create; L.Add('saved after the stop'); L.SaveToFile('" +
                     saved + "'); L.Free; end.");
    s->Execute();
    EXPECT_EQ(testkit::ReadFileBytes(saved).substr(0, 20), "saved after the stop");
}

} // namespace
} // namespace zf
