// A "Run Script" step of an edit or a batch: its file runs in the program's scripter with a marked copy of
// the picture as "Selected"; the script's failure, and a file that is gone, fail the step.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/save_settings.h"
#include "model/image_item.h"
#include "platform/script/script_errors.h"
#include "rtl/exceptions.h"
#include "scripting/script_trust.h"
#include "scripting/script_value_stack.h"
#include "scripting/scripting_unit.h"
#include "scripting/tests/test_settings.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class ScriptStep : public ::testing::Test {
protected:
    void SetUp() override {
        InitScriptingUnit();
        SetScriptTrustQuestion([](const std::string&) { return true; });
        ScriptStack()->ClearAll();
        Picture->SetFileName(Dir.File("holiday.jpg"));
        Picture->SetImageName("Holiday");
    }
    void TearDown() override {
        ScriptStack()->ClearAll();
        SetScriptTrustQuestion(nullptr);
        DoneScriptingUnit();
    }
    // Applies a script step that runs the file of this text.
    void RunStep(const std::string& text) {
        const std::string file = Dir.File("step.pas");
        std::ofstream(file, std::ios::binary) << text;
        RunStepFile(file);
    }
    void RunStepFile(const std::string& file) {
        TEffectObject* step = Steps->AddEffect(efScript);
        step->SaveSettings()->SetFileName(file);
        ApplyEffect(step, Picture.get(), Processor.get());
    }

    testkit::TempDir Dir;
    testing_scripting::TTestSettings Settings;
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>();
    Owned<TEffectObjects> Steps = MakeOwned<TEffectObjects>();
    Owned<TImageItem> Picture = MakeOwned<TImageItem>();
};

TEST_F(ScriptStep, TheScriptSeesAMarkedCopyOfThePictureAsSelected) {
    RunStep("begin\n"
            "  PushToStack('seen', IntToStr(Selected.Count) + ' ' + Selected.Items[0].FileName + ' ' +\n"
            "    Selected.Items[0].ImageName + ' ' + BoolToStr(Selected.Items[0].Marked, True));\n"
            "  Selected.Items[0].ImageName := 'Renamed by the script';\n"
            "end.\n");
    EXPECT_EQ(VarToStr(ScriptStack()->Pull("seen")), "1 " + Dir.File("holiday.jpg") + " Holiday True");
    // The script worked on a copy.
    EXPECT_EQ(Picture->GetImageName(), "Holiday");
}

TEST_F(ScriptStep, AFailingScriptOrAMissingFileFailsTheStep) {
    EXPECT_THROW(RunStep("begin raise Exception.Create('no good'); end.\n"), Exception);
    EXPECT_THROW(RunStep("begin this is no Pascal end.\n"), Exception);
    EXPECT_THROW(RunStepFile(Dir.File("gone.pas")), EFOpenError);
    // A file the user does not allow is not run, and the step says so.
    SetScriptTrustQuestion([](const std::string&) { return false; });
    EXPECT_THROW(RunStep("begin PushToStack('ran', 1); end.\n"), EScriptNotTrusted);
    EXPECT_EQ(ScriptStack()->Peek("ran").AsInteger(), 0);
}

// The step's list and its picture are the program's: the script may read and change them, never free them.
TEST_F(ScriptStep, TheScriptCannotFreeWhatTheStepHandsIn) {
    const struct {
        const char* Statement;
        const char* Error;
    } cases[] = {
        {"Selected.Destroy;", "Cannot free TImageItems: the program owns it"},
        {"Selected.Free;", "Cannot free TImageItems: the program owns it"},
        {"Selected.Items[0].Free;", "Cannot free TImageItem: the program owns it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Statement);
        std::string error = "no error";
        try {
            RunStep(std::string("begin\n  ") + c.Statement + "\n  PushToStack('after', Selected.Count);\nend.\n");
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        EXPECT_EQ(ScriptStack()->Peek("after").AsInteger(), 0) << "the script went on after the refused free";
    }
    // What the script made it frees as before.
    RunStep("var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Free;\n  PushToStack('freed', 1);\nend.\n");
    EXPECT_EQ(ScriptStack()->Pull("freed").AsInteger(), 1);
}

TEST_F(ScriptStep, WithoutTheScriptHostTheStepSaysItCannotRun) {
    DoneScriptingUnit();
    EXPECT_THROW(RunStep("begin PushToStack('ran', 1); end.\n"), ENotImplemented);
    EXPECT_EQ(ScriptStack()->Peek("ran").AsInteger(), 0);
    InitScriptingUnit();
}

// A step whose script never ends stops when the work it runs for is cancelled (the user's Cancel of a batch's
// progress), on a batch's worker thread as on the thread that applies the step.
TEST_F(ScriptStep, ARunawayScriptStopsWhenItsWorkIsCancelled) {
    using namespace std::chrono_literals;
    const std::string file = Dir.File("spin.pas");
    std::ofstream(file, std::ios::binary) << "var i: Integer; begin i := 0; while True do i := i + 1; end.\n";
    for (bool onWorker : {true, false}) {
        SCOPED_TRACE(onWorker ? "worker thread" : "this thread");
        std::atomic<bool> cancelled = false;
        Processor->SetCancelQuery([&] { return cancelled.load(); });
        TEffectObject* step = Steps->AddEffect(efScript);
        step->SaveSettings()->SetFileName(file);
        auto apply = [&]() -> std::string {
            try {
                ApplyEffect(step, Picture.get(), Processor.get());
                return "ended by itself";
            } catch (const EScriptStopped& e) {
                return e.Message();
            } catch (const std::exception& e) {
                return std::string("other: ") + e.what();
            }
        };
        std::string outcome;
        if (onWorker) {
            auto run = std::async(std::launch::async, apply);
            EXPECT_EQ(run.wait_for(300ms), std::future_status::timeout);
            cancelled = true;
            ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
            outcome = run.get();
        } else {
            std::thread user([&] {
                std::this_thread::sleep_for(300ms);
                cancelled = true;
            });
            outcome = apply();
            user.join();
        }
        EXPECT_NE(outcome.find("Script spin.pas was stopped"), std::string::npos) << outcome;
    }
    Processor->SetCancelQuery(nullptr);
}

} // namespace
} // namespace zf
