// A script's handler on a control the program made and handed to the script: the control and what holds it
// stay the program's, so freeing them from the handler is a script error the loop reports, the handler stops
// there, and the control is still on the screen and clicked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/script_objects/custom_scripting.h"
#include "platform/lcl/application.h"
#include "rtl/string_list.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests_gui/script_form_gui.h"
#include "scripting/script_item.h"
#include "scripting/scripting_unit.h"
#include "scripting/tests/test_settings.h"
#include "testkit/run_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class HandlerSender : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        InitScriptingUnit();
        testkit::RunTool("xdotool mousemove 0 0");
    }
    void TearDown() override {
        Application->OnException = nullptr;
        DoneScriptingUnit();
        Pump(20);
    }
    testing_scripting::TTestSettings Settings;
};

TEST_F(HandlerSender, AScriptsHandlerCannotFreeTheProgramsControlOrWhatHoldsIt) {
    const struct {
        const char* Statement;
        const char* Error;
    } cases[] = {
        {"Sender.Free;", "Cannot free TvxButton: the program owns it"},
        {"Sender.Destroy;", "Cannot free TvxButton: the program owns it"},
        {"Button.Parent.Free;", "Cannot free TvxBackground: the program owns it"},
    };
    TSceneWindow window = MakeSceneWindow(80, 70, 320, 200);
    auto* button = Create<TvxButton>(nullptr);
    button->SetBounds(100, 90, 120, 32);
    button->SetText("Go");
    window.Root->AddObject(button);
    ASSERT_TRUE(PumpUntilStill(window.Scene));
    const TvxPoint topLeft = window.Scene->LocalToScreen(button->LocalToAbsolute({0, 0}));
    const int left = int(topLeft.X), top = int(topLeft.Y);
    const TvxPoint middle = button->LocalToAbsolute({60, 16});
    const int64_t handle = ObjectHandle(button);
    std::vector<std::string> heard;
    Owned<TvxBitmap> settled;
    Application->OnException = [&](TObject*, const std::exception& e) { heard.push_back(e.what()); };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Statement);
        // The program's way in for a script that keeps its handlers: a script item that keeps its scripter.
        Owned<TScriptItem> item(TScriptItem::CreateScript(nullptr, TcvScripter::StaticClass()));
        item->SetPersistent(true);
        std::vector<std::string> lines;
        item->OnPrepareScripter = [&](TxomScripter* s) { s->OnWriteLn = [&](const std::string& l) { lines.push_back(l); }; };
        TStringList source;
        source.SetText(std::string("procedure Clicked(Sender: TObject);\nbegin\n  WriteLn('clicked');\n  ") + c.Statement +
                       "\n  WriteLn('after');\nend;\nbegin\n  Button.OnClick := 'Clicked';\nend.\n");
        item->SetSourceCode(&source);
        Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
        ExecuteCustomScriptObjects(objects.get(), nullptr);
        objects->AddCustomObject("Button", button);
        ASSERT_NO_THROW(item->RunScript(objects.get(), nullptr, nullptr, nullptr));

        heard.clear();
        testkit::MustRunTool("xdotool mousemove " + std::to_string(left + 60) + " " + std::to_string(top + 16) +
                             " click 1");
        EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find(c.Error), std::string::npos) << heard[0];
        EXPECT_EQ(lines, std::vector<std::string>{"clicked"}) << "the handler stops at the refusal";
        EXPECT_NO_THROW(ObjectFromHandle(handle));
        EXPECT_EQ(button->Parent(), window.Root);
        // The button is still where it was, shown as after the first refusal, and the next click runs the
        // handler again.
        EXPECT_EQ(window.Scene->ObjectByPoint(middle.X, middle.Y), button);
        Owned<TvxBitmap> after = SettledScreenPixels(left, top, 120, 32);
        if (!settled) settled.reset(after.release());
        else EXPECT_TRUE(SamePicture(CompareBitmaps(settled.get(), after.get()))) << CompareBitmaps(settled.get(), after.get());
        testkit::MustRunTool("xdotool mousemove " + std::to_string(left + 60) + " " + std::to_string(top + 16) +
                             " click 1");
        EXPECT_TRUE(PumpUntil([&] { return lines.size() == 2; }));
        testkit::RunTool("xdotool mousemove 0 0");
        Pump(100);
        button->SetOnClick(nullptr);
    }
    Application->OnException = nullptr;
    window.Root->RemoveObject(button);
    button->Free();
    window.Form->Free();
}

} // namespace
} // namespace zf
