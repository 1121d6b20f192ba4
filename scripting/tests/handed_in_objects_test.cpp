// What each of the script host's ways in hands a script is the program's: no way of freeing it works, the
// script stops at the refusal, and the program goes on with it whole.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>

#include "framework/element_tree.h"
#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/save_settings.h"
#include "framework/thread_timer.h"
#include "framework/xom_thread.h"
#include "macros/item_parse_mask.h"
#include "macros/picture_macro_parser.h"
#include "model/image_item.h"
#include "rtl/exceptions.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "scripting/event_script_model.h"
#include "scripting/event_script_object.h"
#include "scripting/event_script_thread.h"
#include "scripting/script_item.h"
#include "scripting/script_trust.h"
#include "scripting/script_value_stack.h"
#include "scripting/scripting_unit.h"
#include "scripting/tests/test_settings.h"
#include "scripting/tests/way_in_contract.h"
#include "scripting/xom_scripter.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing_scripting::TWayIn;

std::string HandedInError(const std::function<void()>& run) {
    try {
        run();
    } catch (const Exception& e) {
        return e.Message().empty() ? std::string("(an error)") : e.Message();
    }
    return {};
}

class HandedInObjects : public ::testing::Test {
protected:
    void SetUp() override {
        InitScriptingUnit();
        SetScriptTrustQuestion([](const std::string&) { return true; });
        ScriptStack()->ClearAll();
    }
    void TearDown() override {
        ScriptStack()->ClearAll();
        SetScriptTrustQuestion(nullptr);
        DoneScriptingUnit();
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string file = Dir.File(name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

    testkit::TempDir Dir;
    testing_scripting::TTestSettings Settings;
    testing_scripting::TWayInContract Contract;
};

// The "Run Script" step of an edit, or of a batch on its worker thread: a marked copy of the picture as
// Selected; the step fails with the script's error, and the picture stays as it was.
TEST_F(HandedInObjects, TheRunScriptStep) {
    for (bool onWorker : {false, true}) {
        Owned<TEffectProcessor> processor = MakeOwned<TEffectProcessor>();
        Owned<TEffectObjects> steps = MakeOwned<TEffectObjects>();
        Owned<TImageItem> picture = MakeOwned<TImageItem>();
        picture->SetFileName(Dir.File("holiday.jpg"));
        picture->SetImageName("Holiday");
        auto apply = [&](const std::string& text) {
            TEffectObject* step = steps->AddEffect(efScript);
            step->SaveSettings()->SetFileName(WriteFile("step.pas", text));
            return HandedInError([&] { ApplyEffect(step, picture.get(), processor.get()); });
        };
        Contract.Check({onWorker ? "the Run Script step, on a worker thread" : "the Run Script step",
                        {},
                        [&](const std::string& text) {
                            const std::string error =
                                onWorker ? std::async(std::launch::async, apply, text).get() : apply(text);
                            EXPECT_EQ(picture->GetImageName(), "Holiday");
                            EXPECT_EQ(picture->FileName(), Dir.File("holiday.jpg"));
                            return error;
                        },
                        {}});
    }
}

// A script item with the objects, variables and constants its caller gives, and itself as ScriptItem; a
// persistent one keeps its scripter between runs. The caller's objects stay and the item runs again.
TEST_F(HandedInObjects, AScriptItemAndWhatItsCallerGives) {
    for (bool persistent : {false, true}) {
        Owned<TScriptItem> item(TScriptItem::CreateScript(nullptr, TxomScripter::StaticClass()));
        item->SetPersistent(persistent);
        Owned<TStringList> given = MakeOwned<TStringList>();
        given->SetText("Name=Holiday");
        Owned<TcvElement> variables = MakeOwned<TcvElement>();
        variables->AddProp("Counter", Variant(int32_t(1)));
        Owned<TcvElement> constants = MakeOwned<TcvElement>();
        constants->AddProp("Limit", Variant(int32_t(3)));
        auto run = [&](const std::string& text) {
            Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
            ExecuteCustomScriptObjects(objects.get(), nullptr);
            objects->AddCustomObject("Given", given.get());
            TStringList lines;
            lines.SetText(text);
            item->SetSourceCode(&lines);
            return HandedInError([&] { item->RunScript(objects.get(), nullptr, variables.get(), constants.get()); });
        };
        Contract.Check({persistent ? "a persistent script item" : "a script item",
                        {},
                        [&](const std::string& text) {
                            const std::string error = run(text);
                            EXPECT_EQ(given->Values("Name"), "Holiday");
                            EXPECT_EQ(run("begin PushToStack('again', Given.Values['Name'] + IntToStr(Limit)); end."), "");
                            EXPECT_EQ(VarToStr(ScriptStack()->Pull("again")), "Holiday3");
                            return error;
                        },
                        {{"ScriptItem", "TScriptItem", ObjectHandle(item.get()), {}, {}}}});
    }
}

// A script file run through a scripter's "RunScriptFile" request: the request as ScriptData, a copy of the
// parameters as ScriptParams; the failure comes back to the caller, and the scripter runs files again.
TEST_F(HandedInObjects, TheRunScriptFileRequest) {
    Owned<TxomScripter> scripter = MakeOwned<TxomScripter>();
    Owned<TcvElement> params = MakeOwned<TcvElement>();
    params->AddProp("Album", Variant(std::string("Summer")));
    Contract.Check({"the RunScriptFile request", {}, [&](const std::string& text) {
                        const std::string error =
                            HandedInError([&] { scripter->RunScriptFile(WriteFile("file.pas", text), params.get()); });
                        const std::string again = WriteFile(
                            "again.pas", "begin PushToStack('again', VarToStr(ScriptParams.GetProp('Album'))); end.");
                        EXPECT_EQ(HandedInError([&] { scripter->RunScriptFile(again, params.get()); }), "");
                        EXPECT_EQ(VarToStr(ScriptStack()->Pull("again")), "Summer");
                        return error;
                    },
                    {}});
}

// A fired event script: the event's objects by name or as AObject..AObject3, its own copy as EventObject and
// the model's objects; its failure is the model's OnEventError, whether Fire waits for it or not and on a
// thread of its own or the main thread's. The senders stay and the event fires again.
TEST_F(HandedInObjects, AFiredEventScript) {
    const struct {
        const char* Way;
        bool Wait;
        bool Synchronized;
    } ways[] = {
        {"a fired event script, waited for", true, false},
        {"a fired event script, synchronized", true, true},
        {"a fired event script, not waited for", false, false},
    };
    for (const auto& way : ways) {
        Owned<TEventScriptModel> model(Create<TEventScriptModel>());
        std::mutex lock;
        std::vector<std::string> errors;
        std::atomic<int> ended = 0;
        model->OnEventEnd = [&](TObject*) { ++ended; };
        model->OnEventError = [&](TObject* sender) {
            std::lock_guard<std::mutex> hold(lock);
            if (auto* s = dynamic_cast<TEventScriptObject*>(sender)) errors.push_back(s->LastError());
        };
        Contract.Offer(model->EventCustomObjects());
        auto* script = static_cast<TEventScriptObject*>(model->Events()->Add());
        script->SetEventName("Imported");
        script->SetWaitForFinish(way.Wait);
        script->SetSynchronized(way.Synchronized);
        Owned<TStringList> first = MakeOwned<TStringList>(), second = MakeOwned<TStringList>(),
                           third = MakeOwned<TStringList>();
        first->SetText("Name=Holiday");
        auto fire = [&](const std::string& text) {
            script->SetSourceCode(text);
            {
                std::lock_guard<std::mutex> hold(lock);
                errors.clear();
            }
            const int endsBefore = ended;
            model->Fire("Imported", nullptr, first.get(), "", second.get(), "", third.get(), "");
            EXPECT_TRUE(threadtest::WaitUntil([&] { return ended > endsBefore; }, [] { CheckSynchronize(5); }));
            std::lock_guard<std::mutex> hold(lock);
            return errors.empty() ? std::string() : errors.front();
        };
        Contract.Check({way.Way,
                        {},
                        [&](const std::string& text) {
                            const std::string error = fire(text);
                            EXPECT_EQ(first->Values("Name"), "Holiday");
                            EXPECT_EQ(fire("begin PushToStack('again', AObject.Values['Name']); end."), "");
                            EXPECT_EQ(VarToStr(ScriptStack()->Pull("again")), "Holiday");
                            return error;
                        },
                        {}});
        EXPECT_TRUE(threadtest::WaitUntil([] { return EventScriptThreadCount() == 0; }, [] { CheckSynchronize(5); }));
    }
}

// The named objects of masks (an import's naming and details steps, a copy's target, the batch's
// Options, Catalog and Batcher, a catalog label's values, a transfer's rename, an item's own expansion)
// go with the mask into its expansion, where a "%code" block stays text: no script runs there to be
// handed them.
TEST_F(HandedInObjects, AMasksObjectsReachNoScript) {
    InitMacroUnit();
    Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
    ExecuteCustomScriptObjects(objects.get(), nullptr);
    Owned<TImageItem> picture = MakeOwned<TImageItem>();
    picture->SetFileName(Dir.File("shot.jpg"));
    std::string result;
    ParseMask(picture.get(), "%FileName %code WayInProbe.Add('probe'); WayInProbe.Free; %/code", nullptr, result,
              nullptr, nullptr, objects.get());
    EXPECT_EQ(result, "shot %code WayInProbe.Add('probe'); WayInProbe.Free; %/code");
    EXPECT_EQ(Contract.ProbeCalls(), 0u);
    DoneMacroUnit();
    for (const char* way : {"an import's naming and details steps (Profile, ImageItem)", "a copy's target mask (Profile)",
                            "the batch (Options, Catalog, Batcher)", "a catalog label's values (CatalogLabel)",
                            "a transfer's rename mask", "an item's macro expansion", "the rename frame's preview"})
        testing_scripting::TWayInContract::NotDriven(way, "its objects go only into masks, and a mask runs no script");
}

} // namespace
} // namespace zf
