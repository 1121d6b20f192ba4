// Real input through the X server (xdotool) reaches the right scene objects of a scene shown in a window:
// clicks go to the object under the pointer, typed text arrives through the input method as characters of
// the focused object, Tab moves the focus; and a file dragged from a second window of the program (a real
// drag over XDND, offering text/uri-list) is dropped on the scene object under the pointer as its whole
// path.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "rtl/utf8.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;
using Log = std::vector<std::string>;

void Xdo(const std::string& args) {
    gdk_display_flush(gdk_display_get_default());
    testkit::MustRunTool("xdotool " + args + " 2>&1");
    Pump(30);
}

// Types text while the loop runs: xdotool binds characters the keyboard map lacks to a spare keycode only
// for the moment of their key press, so the events must be read while that binding stands. It stands for
// about the delay between the keys: two seconds leave room for a busy machine.
void TypeLive(const std::string& text) {
    gdk_display_flush(gdk_display_get_default());
    gchar* argv[] = {const_cast<gchar*>("xdotool"),    const_cast<gchar*>("type"),
                     const_cast<gchar*>("--delay"),    const_cast<gchar*>("2000"),
                     const_cast<gchar*>(text.c_str()), nullptr};
    GPid pid = 0;
    GError* error = nullptr;
    bool done = false;
    ASSERT_TRUE(g_spawn_async(nullptr, argv, nullptr,
                              static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                              nullptr, nullptr, &pid, &error))
        << (error ? error->message : "");
    g_child_watch_add(
        pid,
        [](GPid child, gint, gpointer flag) {
            *static_cast<bool*>(flag) = true;
            g_spawn_close_pid(child);
        },
        &done);
    ASSERT_TRUE(PumpUntil([&] { return done; }, 60000));
    Pump(50);
}

// A control of the second window that starts a drag of its files when pressed.
class TFileSource : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Files;
    int Finished = 0;
    bool Dropped = false;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        StartDragFiles(this, Files, [this](bool dropped) {
            ++Finished;
            Dropped = dropped;
        });
    }
};

// A 320 x 240 scene on a form, with A (20, 20) and B (160, 20), each 100 x 80, focusable, accepting drops.
class SceneInputWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSceneGui(); }

    void SetUp() override {
        form = MakeForm(60, 60, 320, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetParent(form);
        root = Create<TvxVisualObject>();
        root->SetHitTest(false);
        scene->AddObject(root);
        a = Add("A", 20, 20);
        b = Add("B", 160, 20);
        ASSERT_TRUE(PumpUntil([&] { return scene->HandleAllocated() && form->Showing(); }));
        Pump(100);
    }
    void TearDown() override {
        for (TForm* f : {source, form})
            if (f) f->Free();
        Pump(20);
        Xdo("mouseup 1");
    }

    TvxVisualObject* Add(const std::string& name, float x, float y) {
        auto* obj = Create<TvxVisualObject>();
        obj->SetBounds(x, y, 100, 80);
        obj->SetCanFocused(true);
        obj->SetParent(root);
        auto say = [this, name](const std::string& what) { log.push_back(name + ":" + what); };
        obj->SetOnClick([say](TObject*) { say("Click"); });
        obj->SetOnMouseDown([say](TObject*, TMouseButton, TShiftState, float x, float y) {
            say("Down(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")");
        });
        obj->SetOnEnterFocus([say](TObject*) { say("Focus"); });
        obj->SetOnKeyDown([say](TObject*, uint16_t& key, char32_t& ch, TShiftState shift) {
            if (key != 0) return; // the characters only
            std::string text = "Char(";
            Utf8Append(text, ch);
            say(text + (shift.Contains(ssCtrl) ? ",ctrl)" : ")"));
        });
        obj->SetOnDragOver(
            [](TObject*, const TvxDragObject&, const TvxPoint&, bool& accept) { accept = true; });
        obj->SetOnDragDrop([this, say](TObject*, const TvxDragObject& data, const TvxPoint&) {
            say("Drop");
            dropped = data;
        });
        return obj;
    }
    // Moves the pointer to a scene point.
    void PointAt(float x, float y) {
        const TvxPoint p = scene->LocalToScreen({x, y});
        Xdo("mousemove --sync " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)));
    }
    bool LogHas(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    TForm* form = nullptr;
    TForm* source = nullptr;
    TvxScene* scene = nullptr;
    TvxVisualObject *root = nullptr, *a = nullptr, *b = nullptr;
    Log log;
    TvxDragObject dropped;
};

TEST_F(SceneInputWindowTest, ClicksAndKeysReachTheRightObjects) {
    PointAt(70, 60);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return LogHas("A:Click"); }));
    EXPECT_EQ(log, (Log{"A:Focus", "A:Down(50,40)", "A:Click"}));
    EXPECT_EQ(scene->Focused(), a);
    log.clear();

    PointAt(200, 90);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return LogHas("B:Click"); }));
    EXPECT_EQ(log, (Log{"B:Focus", "B:Down(40,70)", "B:Click"}));
    log.clear();
    // The press gave the scene's window the keyboard focus.
    auto* sceneWindow = dynamic_cast<TWinControl*>(form->Controls(0));
    ASSERT_NE(sceneWindow, nullptr);
    ASSERT_TRUE(
        PumpUntil([&] { return sceneWindow->Focused() && gtk_widget_has_focus(sceneWindow->Handle()); }));

    // Typed text comes through the input method, one character event per character, to the focused B.
    TypeLive("hé"); // é is not on the keyboard map
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= 2; })) << ::testing::PrintToString(log);
    EXPECT_EQ(log, (Log{"B:Char(h)", "B:Char(é)"}));
    log.clear();

    // Ctrl+C reaches the object as 'c' with Ctrl.
    Xdo("key ctrl+c");
    ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (Log{"B:Char(c,ctrl)"}));
    log.clear();

    // Tab moves the focus on to the next object, wrapping to A.
    Xdo("key Tab");
    ASSERT_TRUE(PumpUntil([&] { return scene->Focused() == a; }));
    EXPECT_EQ(log, (Log{"A:Focus"}));
}

TEST_F(SceneInputWindowTest, AFileDraggedFromAnotherWindowIsDroppedOnTheObjectUnderThePointer) {
    // The scene window takes drops from other programs and windows of its own accord.
    ASSERT_GT(form->ControlCount(), 0);
    ASSERT_NE(dynamic_cast<TWinControl*>(form->Controls(0)), nullptr);

    // A path far longer than 260 characters, in several scripts, of a file that exists.
    testkit::TempDir dir;
    std::filesystem::path path = dir.Path();
    for (int i = 0; i < 4; ++i)
        path /= "Ωмя字é каталог 目录 " + std::to_string(i) + std::string(40, 'x');
    std::filesystem::create_directories(path);
    path /= "снимок 写真.png";
    testkit::WriteFileBytes(path.string(), "not really a picture");
    const std::string file = path.string();
    ASSERT_GT(Utf8Length(file), 260u);

    source = MakeForm(480, 60, 160, 120);
    auto* drag = Create<TFileSource>(source);
    drag->SetAlign(alClient);
    drag->SetParent(source);
    drag->Files = {file};
    ASSERT_TRUE(PumpUntil([&] { return drag->HandleAllocated() && source->Showing(); }));
    Pump(100);

    const lcl::TPoint start = drag->ClientToScreen({80, 60});
    Xdo("mousemove --sync " + std::to_string(start.X) + " " + std::to_string(start.Y));
    Xdo("mousedown 1");
    // The pointer travels to B in steps, as a hand would, so that the drag sees it cross the windows.
    const TvxPoint end = scene->LocalToScreen({210, 60});
    for (int i = 1; i <= 12; ++i) {
        const int x = start.X + (int(end.X) - start.X) * i / 12;
        const int y = start.Y + (int(end.Y) - start.Y) * i / 12;
        Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        Pump(20);
    }
    Xdo("mousemove " + std::to_string(int(end.X) + 1) + " " + std::to_string(int(end.Y)));
    Pump(100);
    Xdo("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return LogHas("B:Drop"); })) << "no drop arrived";
    EXPECT_FALSE(LogHas("A:Drop"));
    EXPECT_EQ(dropped.Files, (std::vector<std::string>{file}));
    EXPECT_EQ(dropped.Data.AsString(), file);
    EXPECT_TRUE(PumpUntil([&] { return drag->Finished > 0; }));
    EXPECT_TRUE(drag->Dropped);
}

} // namespace
} // namespace zf
