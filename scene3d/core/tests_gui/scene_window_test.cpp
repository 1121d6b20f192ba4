// The 3D scene in a window under real input through the X server (xdotool): a press and release reach the
// object under the pointer as down, click and up; Tab walks the focusable objects; a file dragged from a
// second window of the program arrives with its whole path, however long. The scene draws through the
// tests' recording canvas, which paints nothing.
#include <gtest/gtest.h>

#include <gmock/gmock.h>
#include <gtk/gtk.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "recording_canvas.h"
#include "stream_host.h"
#include "rtl/utf8.h"
#include "scene3d/core/camera.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/scene_classes.h"
#include "helpers/ui/task_dialog_frame.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/scene/kit_timers.h"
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

// Runs an xdotool command line while the loop runs (a handler may hold the loop in a nested one meanwhile).
void XdoLive(const std::vector<std::string>& args) {
    gdk_display_flush(gdk_display_get_default());
    std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
    for (const std::string& a : args) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    bool done = false;
    ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), nullptr,
                              static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                              nullptr, &pid, &error))
        << (error ? error->message : "");
    g_child_watch_add(
        pid,
        [](GPid child, gint, gpointer flag) {
            *static_cast<bool*>(flag) = true;
            g_spawn_close_pid(child);
        },
        &done);
    ASSERT_TRUE(PumpUntil([&] { return done; }, 60000));
    Pump(100);
}

// The xdotool words of a press at `from`, a move to `to` in `steps` steps and a release there.
std::vector<std::string> SweepArgs(lcl::TPoint from, lcl::TPoint to, int steps) {
    std::vector<std::string> args{"mousemove", "--sync", std::to_string(from.X), std::to_string(from.Y),
                                  "mousedown", "1", "sleep", "0.4"};
    for (int i = 1; i <= steps; ++i)
        for (const std::string& word : {std::string("mousemove"), std::to_string(from.X + (to.X - from.X) * i / steps),
                                        std::to_string(from.Y + (to.Y - from.Y) * i / steps), std::string("sleep"),
                                        std::string("0.1")})
            args.push_back(word);
    for (const char* word : {"mousemove", "", "", "sleep", "0.3", "mouseup", "1"}) args.push_back(word);
    args[args.size() - 6] = std::to_string(to.X + 1);
    args[args.size() - 5] = std::to_string(to.Y);
    return args;
}

// A box in pixel space that takes hits on its faces.
class TPixelBox : public TdxVisualObject {
public:
    using TdxVisualObject::TdxVisualObject;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override {
        return dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
    }
};

// A physics engine of the tests' own: one world, box bodies that fall 1 unit per step.
class TFallingPhysics : public TdxPhysics {
    ZF_CLASS(TFallingPhysics, TdxPhysics)
public:
    using TdxPhysics::TdxPhysics;
    static inline int Steps = 0;
    static inline int Bodies = 0;
    struct TBody {
        TdxVisualObject* Object;
        TdxMatrix Matrix;
    };
    TdxPhysicsHandle CreateWorld() override { return this; }
    void DestroyWorld(TdxPhysicsHandle) override {}
    void Update(TdxPhysicsHandle, float) override {
        ++Steps;
        for (TBody& b : FBodies) b.Matrix.M[3].Y -= 1;
    }
    int CollideObject(TdxVisualObject*, std::vector<TdxVisualObject*>&) override { return 0; }
    int CollectCollisions(TdxVisualObject*, std::vector<TdxVisualObject*>&) override { return 0; }
    TdxVisualObject* GetObjectByBody(TdxPhysicsHandle ABody) override { return static_cast<TBody*>(ABody)->Object; }
    TdxPhysicsHandle CreateBoxBody(TdxVisualObject* AObject, const TdxVector&) override {
        if (!CameraWorld) CameraWorld = CreateWorld();
        ++Bodies;
        FBodies.push_back({AObject, AObject->GetAbsoluteMatrix()});
        return &FBodies.back();
    }
    TdxPhysicsHandle CreateSphereBody(TdxVisualObject* AObject, const TdxVector& ASize) override { return CreateBoxBody(AObject, ASize); }
    TdxPhysicsHandle CreateConeBody(TdxVisualObject* AObject, const TdxVector& ASize) override { return CreateBoxBody(AObject, ASize); }
    TdxPhysicsHandle CreateCylinderBody(TdxVisualObject* AObject, const TdxVector& ASize) override { return CreateBoxBody(AObject, ASize); }
    void DestroyBody(TdxPhysicsHandle& ABody) override {
        --Bodies;
        ABody = nullptr;
    }
    void SetBodyMatrix(TdxPhysicsHandle ABody, const TdxMatrix& AMatrix) override { static_cast<TBody*>(ABody)->Matrix = AMatrix; }
    void GetBodyMatrix(TdxPhysicsHandle ABody, TdxMatrix& AMatrix) override { AMatrix = static_cast<TBody*>(ABody)->Matrix; }
    void AddImpulse(TdxVisualObject*, const TdxVector&) override {}
    void Explosion(TdxPhysicsHandle, const TdxVector&, float, float) override {}
    void NoOperation(float, float, float) override {}

private:
    std::deque<TBody> FBodies;
};
ZF_IMPLEMENT_CLASS(TFallingPhysics)

// Starts a drag of its files when pressed.
class TFileSource : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Files;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        StartDragFiles(this, Files, [](bool) {});
    }
};

// A 320 x 240 scene with the boxes A (centre 70, 60) and B (centre 210, 60), 100 x 80 pixels, focusable.
class DxSceneWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        dxDefaultCanvasClass = TdxRecordingCanvas::StaticClass();
    }

    void SetUp() override {
        form = MakeForm(60, 60, 320, 240);
        scene = MakeScene(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetParent(form);
        root = Create<TdxVisualObject>();
        root->SetHitTest(false);
        root->SetProjection(dxProjectionScreen);
        scene->AddObject(root);
        a = Add("A", 70, 60);
        b = Add("B", 210, 60);
        ASSERT_TRUE(PumpUntil([&] { return scene->HandleAllocated() && form->Showing() && scene->Canvas(); }));
        Pump(100);
    }
    void TearDown() override {
        for (TForm* f : {source, form})
            if (f) f->Free();
        Pump(20);
        Xdo("mouseup 1");
    }

    virtual TdxScene* MakeScene(TForm* owner) { return Create<TdxScene>(owner); }

    TdxVisualObject* Add(const std::string& name, float x, float y) {
        auto* box = Create<TPixelBox>();
        box->Position()->SetPoint({x, y, 0});
        box->SetWidth(100);
        box->SetHeight(80);
        box->SetDepth(10);
        box->SetCanFocused(true);
        box->SetParent(root);
        const auto say = [this, name](const std::string& what) { log.push_back(name + ":" + what); };
        box->OnMouseDown = [say](TObject*, TMouseButton, TShiftState, float x, float y, const TdxVector&,
                                 const TdxVector&) { say("Down(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")"); };
        box->OnMouseUp = [say](TObject*, TMouseButton, TShiftState, float, float, const TdxVector&, const TdxVector&) {
            say("Up");
        };
        box->OnClick = [say](TObject*) { say("Click"); };
        box->OnDragOver = [](TObject*, const TdxDragObject&, const TdxPoint&, bool& accept) { accept = true; };
        box->OnDragDrop = [this, say](TObject*, const TdxDragObject& data, const TdxPoint&) {
            say("Drop");
            dropped = data;
        };
        box->OnDragEnd = [say](TObject*) { say("DragEnd"); };
        return box;
    }
    void PointAt(int x, int y) {
        const lcl::TPoint p = scene->ClientToScreen({x, y});
        Xdo("mousemove --sync " + std::to_string(p.X) + " " + std::to_string(p.Y));
    }
    bool LogHas(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    TForm* form = nullptr;
    TForm* source = nullptr;
    TdxScene* scene = nullptr;
    TdxVisualObject *root = nullptr, *a = nullptr, *b = nullptr;
    Log log;
    TdxDragObject dropped;
};

TEST_F(DxSceneWindow, PressAndReleaseReachTheObjectUnderThePointer) {
    PointAt(80, 70);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return LogHas("A:Up"); })) << ::testing::PrintToString(log);
    // The local point: 10 and 10 pixels right of and below A's centre.
    EXPECT_EQ(log, (Log{"A:Down(10,10)", "A:Click", "A:Up"}));
    EXPECT_EQ(scene->FocusedObject(), a);
    EXPECT_GT(scene->Frames(), 0);
    log.clear();

    PointAt(300, 200); // empty space: nobody
    Xdo("click 1");
    Pump(100);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);

    // Tab walks on to B, and on again back to A.
    Xdo("key Tab");
    ASSERT_TRUE(PumpUntil([&] { return scene->FocusedObject() == b; }));
    Xdo("key Tab");
    ASSERT_TRUE(PumpUntil([&] { return scene->FocusedObject() == a; }));
}

TEST_F(DxSceneWindow, RealTimeStepsTickPhysicsAndDraw) {
    uint64_t now = 50000;
    SetTimerClock([&] { return now; });
    // Without a physics class a dynamic object gets no body and nothing is simulated.
    a->SetDynamic(true);
    EXPECT_EQ(a->Body(), nullptr);
    EXPECT_EQ(scene->Physics(), nullptr);
    a->SetDynamic(false);

    DefaultPhysicsClass = TFallingPhysics::StaticClass();
    a->SetDynamic(true);
    ASSERT_NE(a->Body(), nullptr);
    ASSERT_NE(scene->Physics(), nullptr);
    std::vector<float> ticks;
    root->SetOnTick([&](TObject*, float, float delta) { ticks.push_back(delta); });
    const int frames = scene->Frames();
    scene->RealTimeTick();
    now += 40;
    scene->RealTimeTick();
    now += 0; // no time passed: the step still moves on by a millisecond
    scene->RealTimeTick();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[1], 0.04f, 1e-3f);
    EXPECT_NEAR(ticks[2], 0.001f, 1e-6f);
    EXPECT_EQ(scene->Frames(), frames + 3);
    EXPECT_EQ(TFallingPhysics::Steps, 3);
    // The dynamic object follows its body, read at each tick before that tick's step: two falls so far.
    EXPECT_FLOAT_EQ(a->Position()->Y(), 60 - 2);
    a->SetDynamic(false);
    EXPECT_EQ(a->Body(), nullptr);
    EXPECT_EQ(TFallingPhysics::Bodies, 0);
    DefaultPhysicsClass = nullptr;
    SetTimerClock(nullptr);
}

// A scene that counts the paints reaching its window and the frames its objects ask for.
class TPaintCountingScene : public TdxScene {
public:
    using TdxScene::TdxScene;
    int Paints = 0, Requests = 0;
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override {
        ++Paints;
        TdxScene::Paint(cr, Rect);
    }
    void RequestRepaint() override {
        ++Requests;
        TdxScene::RequestRepaint();
    }
};

class DxSceneRealTime : public DxSceneWindow {
protected:
    TdxScene* MakeScene(TForm* owner) override { return Create<TPaintCountingScene>(owner); }
};

// With real time on and no input at all, the application's own loop keeps drawing frames, and the window
// shows them: the loop does not wait for an event between frames.
TEST_F(DxSceneRealTime, TheLoopDrawsFramesWithoutInput) {
    auto* counting = static_cast<TPaintCountingScene*>(scene);
    std::vector<float> deltas;
    root->SetOnTick([&](TObject*, float, float delta) { deltas.push_back(delta); });
    Pump(50);
    const int frames = scene->Frames(), paints = counting->Paints;
    // Something wakes a waiting loop every 200 ms, so a loop that waits still ends.
    const guint waker = g_timeout_add(200, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    scene->SetRealTime(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) Application->HandleMessage();
    scene->SetRealTime(false);
    g_source_remove(waker);
    EXPECT_GE(scene->Frames() - frames, 20) << "frames drawn in 600 ms of idle loop";
    EXPECT_GE(counting->Paints - paints, 5) << "paints that showed them";
    ASSERT_FALSE(deltas.empty());
    EXPECT_LT(*std::max_element(deltas.begin(), deltas.end()), 0.15f);
}

// Real time draws frames anyway: a moved object asks for one only while it is off, however often it switches.
TEST_F(DxSceneRealTime, AMovedObjectAsksForAFrameOnlyOutsideRealTime) {
    auto* counting = static_cast<TPaintCountingScene*>(scene);
    for (bool realTime : {true, false, true, false}) {
        SCOPED_TRACE(realTime ? "real time" : "not real time");
        scene->SetRealTime(realTime);
        const int before = counting->Requests;
        a->Position()->SetX(a->Position()->X() + 1);
        (void)a->GetAbsoluteMatrix();
        EXPECT_EQ(counting->Requests - before, realTime ? 0 : 2) << "the move and the matrix made again";
    }
}

TEST_F(DxSceneWindow, APressOnEmptySpaceMovesTheFormWhenAllowed) {
    scene->SetAllowDrag(true);
    const int left = form->Left(), top = form->Top();
    PointAt(300, 200);
    Xdo("mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return scene->WindowDragging(); }));
    const lcl::TPoint p = scene->ClientToScreen({300, 200});
    for (int i = 1; i <= 5; ++i) Xdo("mousemove " + std::to_string(p.X + 8 * i) + " " + std::to_string(p.Y + 4 * i));
    Xdo("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !scene->WindowDragging(); }));
    EXPECT_EQ(form->Left(), left + 40);
    EXPECT_EQ(form->Top(), top + 20);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(DxSceneWindow, AnObjectDraggedOntoAnotherArrivesAsTheSource) {
    a->SetDragMode(dxDragAutomatic);
    XdoLive(SweepArgs(scene->ClientToScreen({70, 60}), scene->ClientToScreen({210, 60}), 8));
    ASSERT_TRUE(PumpUntil([&] { return LogHas("A:DragEnd"); })) << ::testing::PrintToString(log);
    EXPECT_TRUE(LogHas("B:Drop")) << ::testing::PrintToString(log);
    EXPECT_EQ(dropped.Source, a);
    EXPECT_FALSE(a->Pressed());
    // The drag ends the press at 65535 with no click, then tells A and the target.
    EXPECT_FALSE(LogHas("A:Click"));
    EXPECT_TRUE(LogHas("B:DragEnd"));
    EXPECT_EQ(scene->DraggedObject(), nullptr);
    EXPECT_EQ(scene->DragTarget(), nullptr);
}

TEST_F(DxSceneWindow, ATwoDimensionalObjectDraggedOntoAnObjectArrivesAsTheSource) {
    Owned<TvxVisualObject> flat(Create<TvxVisualObject>(nullptr));
    bool ended = false;
    flat->SetOnDragEnd([&](TObject*) { ended = true; });
    bool started = false;
    a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float, const TdxVector&, const TdxVector&) {
        started = scene->BeginDragVectorObject(flat.get());
    };
    XdoLive(SweepArgs(scene->ClientToScreen({70, 60}), scene->ClientToScreen({210, 60}), 8));
    ASSERT_TRUE(PumpUntil([&] { return ended; })) << ::testing::PrintToString(log);
    EXPECT_TRUE(started);
    EXPECT_TRUE(LogHas("B:Drop"));
    EXPECT_EQ(dropped.Source, flat.get());
    EXPECT_EQ(scene->DraggedVectorObject(), nullptr);
}

TEST_F(DxSceneWindow, ADroppedFileArrivesWithItsWholePath) {
    testkit::TempDir dir;
    std::filesystem::path path = dir.Path();
    while (Utf8Length(path.string()) < 400) path /= "каталог 目录 " + std::string(30, 'x');
    std::filesystem::create_directories(path);
    path /= "снимок.png";
    testkit::WriteFileBytes(path.string(), "not a picture");
    const std::string file = path.string();
    ASSERT_GE(Utf8Length(file), 400u);

    source = MakeForm(480, 60, 160, 120);
    auto* files = Create<TFileSource>(source);
    files->SetAlign(alClient);
    files->SetParent(source);
    files->Files = {file};
    ASSERT_TRUE(PumpUntil([&] { return files->HandleAllocated() && source->Showing(); }));
    Pump(100);
    // Pressed in the second window, carried over to B in steps (so the drag sees it cross), let go there.
    XdoLive(SweepArgs(files->ClientToScreen({80, 60}), scene->ClientToScreen({210, 60}), 12));
    ASSERT_TRUE(PumpUntil([&] { return LogHas("B:Drop"); })) << "no drop arrived";
    EXPECT_FALSE(LogHas("A:Drop"));
    EXPECT_EQ(dropped.Files, (std::vector<std::string>{file}));
    EXPECT_EQ(dropped.Data.AsString(), file);
}

TEST_F(DxSceneWindow, ABurstOfRepaintRequestsGivesOneFrame) {
    Pump(200);
    const int single = scene->Frames();
    a->Position()->SetX(69);
    ASSERT_TRUE(PumpUntil([&] { return scene->Frames() > single; }));
    Pump(200);
    EXPECT_EQ(scene->Frames(), single + 1);
    const int before = scene->Frames();
    for (int i = 0; i < 10; ++i) a->Position()->SetX(70 + float(i) * 0.01f); // each move asks for a frame
    ASSERT_TRUE(PumpUntil([&] { return scene->Frames() > before; }));
    Pump(200);
    EXPECT_EQ(scene->Frames(), before + 1);
}

TEST_F(DxSceneWindow, FramesClearViewAndDrawInListOrder) {
    auto* canvas = dynamic_cast<TdxRecordingCanvas*>(scene->Canvas());
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> painted;
    a->OnPaint = [&painted](TObject*, TdxCanvas*) { painted.push_back("A"); };
    b->OnPaint = [&painted](TObject*, TdxCanvas*) { painted.push_back("B"); };
    canvas->Calls.clear();
    scene->Render();
    EXPECT_EQ(painted, (std::vector<std::string>{"A", "B"}));
    ASSERT_FALSE(canvas->Calls.empty());
    EXPECT_EQ(canvas->Calls.front().What, "Clear");
    EXPECT_EQ(canvas->Calls.back().What, "EndScene");
    // The design camera is the view unless the scene is told to use its own camera.
    EXPECT_EQ(canvas->Camera(), scene->DesignCameraObject());
    auto* own = Create<TdxCamera>();
    scene->AddObject(own);
    scene->SetCamera(own);
    scene->SetUsingDesignCamera(false);
    scene->Render();
    EXPECT_EQ(canvas->Camera(), own);
    own->Free();
    EXPECT_EQ(scene->Camera(), nullptr); // the scene heard of its camera's end

    // A wheel turn nobody under the pointer handles goes up to the parents.
    std::vector<std::string> wheel;
    a->OnMouseWheel = [&](TObject*, TShiftState, int, const TdxPoint&, bool&) { wheel.push_back("A"); };
    root->OnMouseWheel = [&](TObject*, TShiftState, int, const TdxPoint&, bool& handled) {
        wheel.push_back("root");
        handled = true;
    };
    PointAt(70, 60);
    scene->DoMouseWheel({}, 120, {70, 60});
    EXPECT_EQ(wheel, (std::vector<std::string>{"A", "root"}));

    // Hints: only for objects that show one, within 10 pixels of the point asked.
    std::string hint;
    lcl::TRect rect;
    b->SetHint("Bee");
    EXPECT_FALSE(scene->HintShow({210, 60}, hint, rect));
    b->SetShowHint(true);
    ASSERT_TRUE(scene->HintShow({210, 60}, hint, rect));
    EXPECT_EQ(hint, "Bee");
    EXPECT_EQ(rect.Left, 200);
    EXPECT_EQ(rect.Bottom, 70);
    EXPECT_FALSE(scene->HintShow({300, 200}, hint, rect));
    EXPECT_EQ(hint, "");

    // Shift+Tab walks backwards.
    b->SetFocus();
    uint16_t tab = 9;
    char32_t none = 0;
    scene->ProcessKeyDown(tab, none, TShiftState{ssShift});
    EXPECT_EQ(scene->FocusedObject(), a);
}

// A camera freed after a frame drawn with it: neither the scene nor its canvas keeps it, and a pick through
// camera projection works on.
TEST_F(DxSceneWindow, AFreedCameraIsForgottenByTheCanvas) {
    auto* own = Create<TdxCamera>();
    scene->AddObject(own);
    scene->SetCamera(own);
    scene->SetUsingDesignCamera(false);
    scene->Render();
    ASSERT_EQ(scene->Canvas()->Camera(), own);
    own->Free();
    EXPECT_EQ(scene->Camera(), nullptr);
    EXPECT_EQ(scene->Canvas()->Camera(), nullptr);
    root->SetProjection(dxProjectionCamera);
    scene->ObjectByPoint(120, 100);
    scene->Render();
    EXPECT_EQ(scene->Canvas()->Camera(), nullptr);
}

// Real time switched on and off again, then the scene freed: the application's idle loop does not call into it.
TEST_F(DxSceneWindow, RealTimeOffLeavesTheIdleLoopFree) {
    scene->SetRealTime(true);
    EXPECT_TRUE(bool(Application->OnIdle));
    scene->SetRealTime(false);
    EXPECT_FALSE(bool(Application->OnIdle));
    scene->SetRealTime(true);
    form->Free();
    form = nullptr;
    EXPECT_FALSE(bool(Application->OnIdle)) << "freed while in real time";
    bool done = true;
    if (Application->OnIdle) Application->OnIdle(nullptr, done);
    Pump(50);
}

TEST_F(DxSceneWindow, ALockedSceneDrawsNoFrameAndABypassedPaintShowsTheLastOne) {
    Pump(200);
    const int before = scene->Frames();
    scene->SetRenderLocked(true);
    scene->Render();
    a->Position()->SetX(72); // asks for a frame, which is dropped
    Pump(200);
    EXPECT_EQ(scene->Frames(), before);
    scene->SetRenderLocked(false);
    a->Position()->SetX(73);
    ASSERT_TRUE(PumpUntil([&] { return scene->Frames() == before + 1; }));

    // The window's own painting draws no frame while bypassed.
    scene->SetPaintBypass(true);
    scene->Invalidate();
    Pump(200);
    EXPECT_EQ(scene->Frames(), before + 1);
    scene->SetPaintBypass(false);
    scene->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return scene->Frames() == before + 2; }));
}

TEST_F(DxSceneWindow, TheAfterFrameHandlerFollowsEveryFrameAndLeavesTheFocusAlone) {
    auto* canvas = dynamic_cast<TdxRecordingCanvas*>(scene->Canvas());
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> lastCalls;
    int calls = 0;
    scene->SetAfterFrame([&](TdxScene* s) {
        EXPECT_EQ(s, scene);
        ++calls;
        lastCalls.push_back(canvas->Calls.back().What);
    });
    scene->Render();
    scene->Render();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(lastCalls, (std::vector<std::string>{"EndScene", "EndScene"})); // after the frame is presented

    // A click reaches the object but does not take the keyboard focus from the form's other control.
    auto* other = Create<TCustomControl>(form);
    other->SetBounds(0, 230, 10, 10);
    other->SetTabStop(true);
    other->SetParent(form);
    ASSERT_TRUE(PumpUntil([&] { return other->HandleAllocated(); }));
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
    PointAt(80, 70);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return LogHas("A:Up"); }));
    Pump(100);
    EXPECT_TRUE(other->Focused());
    EXPECT_FALSE(scene->Focused());

    scene->SetAfterFrame(nullptr);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return scene->Focused(); }));
}

TEST_F(DxSceneWindow, ASizeGripResizesTheFormWithThePointer) {
    bool began = false;
    a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float, const TdxVector&, const TdxVector&) {
        began = scene->BeginResize();
    };
    const int width = form->Width(), height = form->Height(), left = form->Left(), top = form->Top();
    PointAt(70, 60);
    Xdo("mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return scene->WindowResizing(); }));
    EXPECT_TRUE(began);
    const lcl::TPoint p = scene->ClientToScreen({70, 60});
    for (int i = 1; i <= 5; ++i) Xdo("mousemove " + std::to_string(p.X + 8 * i) + " " + std::to_string(p.Y + 4 * i));
    Xdo("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !scene->WindowResizing(); }));
    ASSERT_TRUE(PumpUntil([&] { return form->Width() == width + 40; }));
    EXPECT_EQ(form->Height(), height + 20);
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);
    // The resize held the mouse: no object got the moves or the release.
    EXPECT_FALSE(LogHas("A:Up"));
}

// A transparent scene (its canvas keeps an off-screen picture) that notes the image each drag starts with.
class TImageNotingScene : public TdxScene {
public:
    using TdxScene::TdxScene;
    int ImageWidth = 0, ImageHeight = 0;
    lcl::TPoint HotSpot;
    uint32_t FirstPixel = 0;
    void DoStartDrag(TDragObject*& DragObject) override {
        TdxScene::DoStartDrag(DragObject);
        if (!DragObject) return;
        ImageWidth = DragObject->DragImageWidth();
        ImageHeight = DragObject->DragImageHeight();
        HotSpot = DragObject->DragImageHotSpot();
        if (!DragObject->DragImagePixels().empty()) FirstPixel = DragObject->DragImagePixels().front();
    }
};

// A transparent scene filling its form: the form's window keeps the picture's alpha (a 32-bit window), so
// the left half, transparent, lets the desktop through and the right half stays opaque.
class DxSceneTransparency : public DxSceneWindow {
protected:
    TdxScene* MakeScene(TForm* owner) override {
        auto* s = Create<TdxScene>(owner);
        s->SetTransparency(true);
        return s;
    }
};

TEST_F(DxSceneTransparency, TheFormsWindowShowsThePicturesAlpha) {
    uint32_t* bits = scene->Canvas()->BufferBits();
    ASSERT_NE(bits, nullptr);
    const int w = scene->Canvas()->Width(), h = scene->Canvas()->Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[y * w + x] = x < w / 2 ? 0u : 0xFF00C000u;
    // The recording canvas draws nothing of its own: a frame leaves the pixels as written.
    scene->Invalidate();
    Pump(300);
    gdk_display_sync(gdk_display_get_default());
    form->SetCaption("transparent scene window");
    Pump(100);
    std::string xid = testkit::MustRunTool("xdotool search --name '^transparent scene window$'");
    xid = xid.substr(0, xid.find('\n'));
    ASSERT_FALSE(xid.empty());
    EXPECT_THAT(testkit::MustRunTool("xwininfo -id " + xid), ::testing::HasSubstr("Depth: 32"));
    // The window's own pixels with their alpha, as another program reads them from the server.
    testkit::TempDir dir;
    const std::string dump = dir.File("window.xwd");
    testkit::MustRunTool("xwd -silent -id " + xid + " -out '" + dump + "'");
    std::ifstream in(dump, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    ASSERT_GT(file.size(), 100u);
    ASSERT_EQ(field(11), 32u); // bits per pixel
    const size_t start = field(0) + size_t(field(19)) * 12, line = field(12);
    const bool msbFirst = field(7) == 1;
    auto pixel = [&](int x, int y) {
        const size_t at = start + size_t(y) * line + size_t(x) * 4;
        if (at + 4 > file.size()) return uint32_t(0xDEADBEEF);
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + at;
        return msbFirst ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                        : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(pixel(40, 120), 0u) << std::hex << pixel(40, 120);
    EXPECT_EQ(pixel(280, 120), 0xFF00C000u) << std::hex << pixel(280, 120);
}

class DxSceneDragImage : public DxSceneWindow {
protected:
    TdxScene* MakeScene(TForm* owner) override {
        auto* s = Create<TImageNotingScene>(owner);
        s->SetTransparency(true);
        return s;
    }
};

TEST_F(DxSceneDragImage, ADraggedObjectShowsItsPictureUnderThePointer) {
    uint32_t* bits = scene->Canvas()->BufferBits();
    ASSERT_NE(bits, nullptr);
    const int w = scene->Canvas()->Width();
    // Each pixel tells where it is.
    for (int y = 0; y < scene->Canvas()->Height(); ++y)
        for (int x = 0; x < w; ++x) bits[y * w + x] = 0xFF000000u | uint32_t(y << 12) | uint32_t(x);

    // A's box, 100 x 80 around (70, 60), a little larger for its depth seen in perspective.
    lcl::TRect rect;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(scene->ObjectPicture(a, rect, pixels));
    EXPECT_NEAR(rect.Left, 20, 3);
    EXPECT_NEAR(rect.Top, 20, 3);
    EXPECT_NEAR(rect.Right, 120, 3);
    EXPECT_NEAR(rect.Bottom, 100, 3);
    ASSERT_EQ(pixels.size(), size_t(rect.Right - rect.Left) * size_t(rect.Bottom - rect.Top));
    EXPECT_EQ(pixels.front(), bits[rect.Top * w + rect.Left]);
    EXPECT_EQ(pixels.back(), bits[(rect.Bottom - 1) * w + rect.Right - 1]);
    // An object beyond the window's edge is cut to it; one wholly outside has no picture.
    b->Position()->SetX(300);
    ASSERT_TRUE(scene->ObjectPicture(b, rect, pixels));
    EXPECT_EQ(rect.Right, 320);
    b->Position()->SetX(600);
    EXPECT_FALSE(scene->ObjectPicture(b, rect, pixels));
    b->Position()->SetX(210);

    a->SetDragMode(dxDragAutomatic);
    XdoLive(SweepArgs(scene->ClientToScreen({70, 60}), scene->ClientToScreen({210, 60}), 8));
    ASSERT_TRUE(PumpUntil([&] { return LogHas("A:DragEnd"); })) << ::testing::PrintToString(log);
    auto* noting = static_cast<TImageNotingScene*>(scene);
    ASSERT_TRUE(scene->ObjectPicture(a, rect, pixels));
    EXPECT_EQ(noting->ImageWidth, rect.Right - rect.Left);
    EXPECT_EQ(noting->ImageHeight, rect.Bottom - rect.Top);
    EXPECT_EQ(noting->FirstPixel, pixels.front());
    // The pointer holds the picture where it took it: beside the press point, past the drag threshold.
    EXPECT_GT(noting->HotSpot.X, 50);
    EXPECT_LT(noting->HotSpot.X, noting->ImageWidth);
    EXPECT_NEAR(noting->HotSpot.Y, 40, 3);
}

// A scene being designed: the selection's handles and the stored editor settings.
class DxSceneDesign : public DxSceneWindow {
protected:
    TdxScene* MakeScene(TForm* owner) override {
        (void)owner;
        designer = Create<TComponent>();
        designer->SetDesigning(true);
        auto* s = Create<TdxScene>(designer);
        EXPECT_TRUE(s->IsDesigning());
        return s;
    }
    void TearDown() override {
        DxSceneWindow::TearDown();
        designer->Free();
    }
    TdxRecordingCanvas* Canvas() const { return dynamic_cast<TdxRecordingCanvas*>(scene->Canvas()); }
    // The calls after the last object was painted.
    std::vector<TdxRecordingCanvas::TCall> SelectionCalls() {
        Canvas()->Calls.clear();
        scene->Render();
        std::vector<TdxRecordingCanvas::TCall> calls;
        for (const auto& c : Canvas()->Calls)
            if (c.What != "EndScene" && c.What.rfind("FillText", 0) != 0 && c.What != "Clear") calls.push_back(c);
        return calls;
    }
    TComponent* designer = nullptr;
};

TEST_F(DxSceneDesign, TheSelectionIsDrawnInABoxWithItsHandles) {
    // The root itself gets no handles.
    scene->SetSelected(root);
    EXPECT_TRUE(SelectionCalls().empty());

    // A screen-projected selection: handles 3 pixels, the rotation handle 10 pixels off, Z rotation only.
    scene->SetSelected(a);
    std::vector<TdxRecordingCanvas::TCall> calls = SelectionCalls();
    std::vector<std::string> names;
    for (const auto& c : calls) names.push_back(c.What);
    EXPECT_EQ(names, (std::vector<std::string>{"DrawCube", "FillCube", "DrawCube", "FillCube", "DrawCube",
                                               "DrawLine", "FillCube", "DrawCube"}));
    EXPECT_FLOAT_EQ(dxDesignHandleSize, 3);
    EXPECT_FLOAT_EQ(dxDesignHandleOffset, 10);
    const auto xyz = [](const TdxVector& v) { return std::vector<float>{v.X, v.Y, v.Z}; };
    EXPECT_EQ(calls[0].Diffuse, 0xFF5B91DEu);
    EXPECT_EQ(xyz(calls[0].B), (std::vector<float>{100, 80, 10}));
    EXPECT_EQ(xyz(calls[1].A), (std::vector<float>{50, -40, 5})); // scale handle A
    EXPECT_EQ(xyz(calls[1].B), (std::vector<float>{9, 3, 9}));
    EXPECT_EQ(calls[2].Diffuse, 0xAA000000u);
    EXPECT_EQ(xyz(calls[3].A), (std::vector<float>{-50, 40, 5})); // scale handle B
    EXPECT_EQ(xyz(calls[3].B), (std::vector<float>{9, 9, 3}));
    EXPECT_EQ(calls[5].Diffuse, 0xFF5BDE91u);
    EXPECT_EQ(xyz(calls[5].A), (std::vector<float>{0, -40, 0}));
    EXPECT_EQ(xyz(calls[5].B), (std::vector<float>{0, -50, 0})); // rotation about Z
    EXPECT_EQ(xyz(calls[6].B), (std::vector<float>{15, 4.5f, 4.5f}));
    // In the object's own space.
    for (const auto& c : calls) EXPECT_EQ(c.Matrix.M[3].X, 70);

    // A camera-projected selection: handles grow with the distance to the camera, three rotation handles.
    auto* far = Create<TdxVisualObject>();
    far->SetWidth(2);
    far->SetHeight(2);
    far->SetDepth(2);
    far->SetScaleHandles(false);
    scene->AddObject(far); // the root now
    auto* near = Create<TdxVisualObject>();
    near->SetParent(far);
    near->SetScaleHandles(false);
    scene->SetSelected(near);
    calls = SelectionCalls();
    ASSERT_EQ(calls.size(), 10u);
    const TdxMatrix p = scene->Canvas()->GetProjectionMatrix();
    const float distance = dxVectorLength(scene->DesignCameraObject()->AbsolutePosition());
    EXPECT_NEAR(dxDesignHandleSize, distance / (p(0, 0) * p(1, 1)) * 0.14f * 0.18f, 1e-5f);
    EXPECT_FLOAT_EQ(dxDesignHandleOffset, 1.8f);
    EXPECT_NEAR(calls[5].A.X, near->Width() / 2 + 1.8f, 1e-6f); // the Y handle beside the right face
    EXPECT_NEAR(calls[8].A.Z, near->Depth() / 2 + 1.8f, 1e-6f); // the X handle before the front face

    // A freed selection is forgotten.
    near->Free();
    EXPECT_EQ(scene->Selected(), nullptr);
    EXPECT_TRUE(SelectionCalls().empty());
}

TEST_F(DxSceneDesign, TheEditorsViewAndSwitchesAreStoredWithTheScene) {
    scene = Create<TdxScene>(designer); // one without the fixture's objects, which are not streamable
    EXPECT_TRUE(scene->DesignSnapToLines());
    EXPECT_FALSE(scene->DesignSnapToGrid());
    EXPECT_FLOAT_EQ(scene->SnapToGrid(1.3f), 1.3f);
    scene->DesignCameraObject()->Position()->SetY(-12.5f);
    scene->DesignPivot()->RotateAngle()->SetZ(30);
    scene->DesignTilt()->RotateAngle()->SetX(45);
    scene->SetDesignSnapToLines(false);
    scene->SetDesignSnapToGrid(true);
    scene->SetDesignShowHint(false);
    scene->SetDesignSnapGridShow(false);
    // Truncated toward zero to the 0.25 step.
    EXPECT_FLOAT_EQ(scene->SnapToGrid(1.3f), 1.25f);
    EXPECT_FLOAT_EQ(scene->SnapToGrid(-1.3f), -1.25f);
    const std::string text = ComponentTextOf(scene);
    for (const char* name : {"DesignCameraPos", "DesignCameraZAngle", "DesignCameraXAngle", "DesignSnapGridShow",
                             "DesignSnapToGrid", "DesignSnapToLines", "DesignShowHint"})
        EXPECT_THAT(text, ::testing::HasSubstr(name));

    auto* again = Create<TdxScene>(designer);
    ReadComponentText(text, again);
    EXPECT_FLOAT_EQ(again->DesignCameraObject()->Position()->Y(), -12.5f);
    EXPECT_FLOAT_EQ(again->DesignPivot()->RotateAngle()->Z(), 30);
    EXPECT_FLOAT_EQ(again->DesignTilt()->RotateAngle()->X(), 45);
    EXPECT_TRUE(again->DesignSnapToGrid());
    EXPECT_FALSE(again->DesignSnapToLines());
    EXPECT_FALSE(again->DesignShowHint());
    EXPECT_FALSE(again->DesignSnapGridShow());
    again->Free();

    // Snapping to lines clears snapping to the grid when loaded; at run time the grid stays hidden.
    std::string stored = text;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"DesignSnapToLines = False", "DesignSnapToLines = True"},
                                   {"DesignSnapGridShow = False", "DesignSnapGridShow = True"}}) {
        const size_t at = stored.find(from);
        ASSERT_NE(at, std::string::npos) << stored;
        stored.replace(at, from.size(), to);
    }
    auto* loaded = Create<TdxScene>(designer);
    ReadComponentText(stored, loaded);
    EXPECT_FALSE(loaded->DesignSnapToGrid());
    EXPECT_TRUE(loaded->DesignSnapGridShow());
    loaded->Free();
    auto* running = Create<TdxScene>();
    ReadComponentText(stored, running);
    EXPECT_FALSE(running->IsDesigning());
    EXPECT_FALSE(running->DesignSnapGridShow());
    running->Free();
}

// The component text of an object, as the designer copies it.
std::string TextOf(TdxObject* o) {
    auto text = MakeOwned<TStringStream>();
    o->SaveToStream(text.get());
    return text->DataString();
}

TEST_F(DxSceneDesign, PressesSelectAndDragsMoveTheSelection) {
    const lcl::TShiftState held{lcl::ssLeft};
    // A press on empty space selects the root; on an object, that object.
    scene->MouseDown(lcl::mbLeft, {}, 300, 200);
    EXPECT_EQ(scene->Selected(), root);
    scene->MouseUp(lcl::mbLeft, {}, 300, 200);
    scene->MouseDown(lcl::mbLeft, {}, 70, 60);
    EXPECT_EQ(scene->Selected(), a);
    EXPECT_FALSE(scene->DesignMoving());
    scene->MouseUp(lcl::mbLeft, {}, 70, 60);
    // Pressed again, it moves with the pointer, in whole pixels.
    scene->MouseDown(lcl::mbLeft, {}, 70, 60);
    EXPECT_TRUE(scene->DesignMoving());
    scene->MouseMove(held, 75, 62);
    scene->MouseMove(held, 80, 65);
    scene->MouseUp(lcl::mbLeft, {}, 80, 65);
    EXPECT_FALSE(scene->DesignMoving());
    EXPECT_FLOAT_EQ(a->Position()->X(), 80);
    EXPECT_FLOAT_EQ(a->Position()->Y(), 65);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log); // the editor, not the objects, got the mouse

    // Ctrl adds to the multiple selection; the selection itself stays.
    scene->MouseDown(lcl::mbLeft, {lcl::ssCtrl}, 210, 60);
    EXPECT_EQ(scene->Selected(), a);
    EXPECT_EQ(scene->MultiSelection(), (std::vector<TdxVisualObject*>{b}));
    scene->MouseUp(lcl::mbLeft, {}, 210, 60);

    // Scale handle B (the box's lower left corner) widens to the left and grows downwards.
    scene->Render();
    scene->MouseDown(lcl::mbLeft, {}, 30, 105);
    ASSERT_EQ(scene->TrackedHandle(), dxHandleScaleB);
    scene->MouseMove(held, 20, 115);
    scene->MouseUp(lcl::mbLeft, {}, 20, 115);
    EXPECT_FLOAT_EQ(a->Width(), 110);
    EXPECT_FLOAT_EQ(a->Height(), 90);
    EXPECT_EQ(scene->TrackedHandle(), -1);

    // Alt-dragging 10 pixels to the right turns the view 3 degrees.
    scene->MouseDown(lcl::mbLeft, {}, 300, 200);
    scene->MouseMove({lcl::ssLeft, lcl::ssAlt}, 310, 200);
    scene->MouseUp(lcl::mbLeft, {}, 310, 200);
    EXPECT_FLOAT_EQ(scene->DesignPivot()->RotateAngle()->Z(), 3);

    // Two wheel notches forward bring the design camera 2 units nearer.
    const float y = scene->DesignCameraObject()->Position()->Y();
    scene->DoMouseWheel({}, 240, {0, 0});
    EXPECT_FLOAT_EQ(scene->DesignCameraObject()->Position()->Y(), y + 2);

    // Delete frees the selection.
    scene->SetSelected(b);
    uint16_t del = 46;
    char32_t none = 0;
    scene->ProcessKeyUp(del, none, {});
    EXPECT_EQ(scene->Selected(), nullptr);
    EXPECT_EQ(root->ChildrenCount(), 1);
    b = nullptr;
}

TEST_F(DxSceneDesign, AFirstPressInAnEmptySceneMakesItsRoot) {
    auto* empty = Create<TdxScene>(designer);
    empty->SetBounds(0, 0, 100, 100);
    empty->SetParent(form);
    ASSERT_TRUE(PumpUntil([&] { return empty->Canvas() != nullptr; }));
    ASSERT_EQ(empty->Root(), nullptr);
    empty->MouseDown(lcl::mbLeft, {}, 50, 50);
    empty->MouseUp(lcl::mbLeft, {}, 50, 50);
    ASSERT_NE(empty->Root(), nullptr);
    EXPECT_EQ(empty->Selected(), nullptr); // nothing else happened
    EXPECT_EQ(empty->Root()->Owner(), designer);
    empty->MouseDown(lcl::mbLeft, {}, 50, 50);
    EXPECT_EQ(empty->Selected(), empty->Root());
    empty->MouseUp(lcl::mbLeft, {}, 50, 50);
    // "Load From File..." reads the chosen file under the selection.
    RegisterSceneClasses("Scene", {TdxDummy::StaticClass()});
    testkit::TempDir dir;
    const std::string file = (dir.Path() / "one.vx3d").string();
    Owned<TdxDummy> stored(Create<TdxDummy>(nullptr));
    testkit::WriteFileBytes(file, TextOf(stored.get()));
    std::string filter;
    CommonDialogAnswer() = [&](TCommonDialog& dialog) {
        auto& open = dynamic_cast<TOpenDialog&>(dialog);
        filter = open.Filter();
        open.SetFileName(file);
        return true;
    };
    PointAt(1, 1);
    empty->OpenDesignPopup();
    Xdo("key Escape");
    TMenuItem* items = empty->DesignPopup()->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Caption() == "Load From File...") items->Items(i)->Click();
    CommonDialogAnswer() = nullptr;
    EXPECT_EQ(filter, "Vecturo 3D Files|*.vx3d");
    ASSERT_EQ(empty->Root()->ChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<TdxDummy*>(empty->Root()->Children(0)), nullptr);
    dxFreeSceneClassRegistry();
}

TEST_F(DxSceneDesign, PointsSnapToTheGrid) {
    scene->SetDesignSnapToGrid(true);
    scene->SetDesignGridStep(10);
    EXPECT_FLOAT_EQ(scene->SnapToGrid(37.9f), 30);
    EXPECT_FLOAT_EQ(scene->SnapToGrid(-4.2f), 0);
    scene->MouseDown(lcl::mbLeft, {}, 37, -4);
    EXPECT_EQ(scene->MousePoint().X, 30);
    EXPECT_EQ(scene->MousePoint().Y, 0);
    scene->MouseUp(lcl::mbLeft, {}, 37, -4);
}

TEST_F(DxSceneDesign, ObjectsAreInsertedCopiedPastedAndLoaded) {
    RegisterClasses({TdxDummy::StaticClass(), TdxCamera::StaticClass()});
    scene->SetSelected(root);
    scene->InsertObject("TdxNoSuchClass");
    scene->InsertObject("TForm"); // not a 3D object
    EXPECT_EQ(root->ChildrenCount(), 2);
    scene->InsertObject("TdxDummy");
    ASSERT_EQ(root->ChildrenCount(), 3);
    auto* dummy = dynamic_cast<TdxDummy*>(root->Children(2));
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(scene->Selected(), dummy);
    dummy->Position()->SetPoint({1, 2, 3});
    dummy->SetWidth(4);
    auto* inner = Create<TdxCamera>(designer);
    inner->SetParent(dummy);

    // Copy and paste give an object with the same component text, under the selection.
    ASSERT_TRUE(scene->CopyToClipboard());
    const std::string copied = Clipboard()->AsText();
    EXPECT_EQ(copied, TextOf(dummy));
    scene->SetSelected(root);
    ASSERT_TRUE(scene->PasteFromClipboard());
    ASSERT_EQ(root->ChildrenCount(), 4);
    TdxObject* pasted = root->Children(3);
    EXPECT_EQ(scene->Selected(), pasted);
    EXPECT_EQ(TextOf(pasted), copied);
    EXPECT_EQ(pasted->ChildrenCount(), 1);
    // Text that holds no object pastes nothing, and the user is told so (each message answered with OK).
    std::vector<std::string> messages;
    const guint answering = g_timeout_add(20, [](gpointer heard) -> gboolean {
        for (TCustomForm* form : ScreenForms())
            if (auto* d = dynamic_cast<TfraTaskDialog*>(form); d && d->Showing() && d->Modal() && d->ModalResult() == mrNone) {
                static_cast<std::vector<std::string>*>(heard)->push_back(d->Text());
                d->SetModalResult(mrOk);
            }
        return G_SOURCE_CONTINUE;
    }, &messages);
    Clipboard()->SetAsText("not an object");
    EXPECT_FALSE(scene->PasteFromClipboard());
    Clipboard()->SetAsText("object X: TdxUnknownThing\nend\n");
    EXPECT_FALSE(scene->PasteFromClipboard());
    g_source_remove(answering);
    EXPECT_EQ(messages, std::vector<std::string>(2, "No object in clipboard"));
    EXPECT_EQ(root->ChildrenCount(), 4);

    // A stored file loads under the selection.
    testkit::TempDir dir;
    const std::string file = (dir.Path() / "box.vx3d").string();
    testkit::WriteFileBytes(file, copied);
    scene->SetSelected(a);
    ASSERT_TRUE(scene->LoadObjectFromFile(file));
    ASSERT_EQ(a->ChildrenCount(), 1);
    EXPECT_EQ(TextOf(a->Children(0)), copied);
    testkit::WriteFileBytes(file, "garbage");
    EXPECT_FALSE(scene->LoadObjectFromFile(file));
    EXPECT_FALSE(scene->LoadObjectFromFile((dir.Path() / "missing.vx3d").string()));
    EXPECT_EQ(a->ChildrenCount(), 1);
}

TEST_F(DxSceneDesign, TheContextMenuOffersTheRegisteredClasses) {
    RegisterSceneClasses("Scene", {TdxCamera::StaticClass(), TdxDummy::StaticClass()});
    scene->SetSelected(a);
    PointAt(70, 60);
    scene->OpenDesignPopup();
    ASSERT_NE(scene->DesignPopup(), nullptr);
    Xdo("key Escape");
    TMenuItem* items = scene->DesignPopup()->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Items(i)->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Add object", "Hide in Design-time", "Order", "Delete object", "Edit",
                                                  "Load From File...", "Show grid", "Show hint"}));
    TMenuItem* sceneItems = nullptr;
    for (int i = 0; i < items->Items(0)->Count(); ++i)
        if (items->Items(0)->Items(i)->Caption() == "Scene") sceneItems = items->Items(0)->Items(i);
    ASSERT_NE(sceneItems, nullptr);
    ASSERT_GE(sceneItems->Count(), 2);
    EXPECT_EQ(sceneItems->Items(0)->Caption(), "Dummy");
    EXPECT_EQ(sceneItems->Items(1)->Caption(), "Camera");
    // Its items insert under the selection at the point where the menu opened.
    sceneItems->Items(0)->Click();
    ASSERT_EQ(a->ChildrenCount(), 1);
    EXPECT_EQ(scene->Selected(), a->Children(0));
    // "Hide in Design-time" hides the selection and selects its parent.
    items->Items(1)->Click();
    EXPECT_EQ(scene->Selected(), a);
    dxFreeSceneClassRegistry();
}

} // namespace
} // namespace zf
