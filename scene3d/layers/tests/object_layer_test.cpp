// Vector-scene layers in a windowless 3D scene, with the 2D kit's real canvas: the update rectangles, a 2D
// scene painted into the buffer, the first root filling the buffer, and the input the 3D scene hands on in
// buffer pixels (transparent parts let clicks through, hover, capture, wheel, keys, focus, moving and
// resizing the layer).
#include <gtest/gtest.h>

#include "scene3d/core/scene.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/layers/object_layer.h"
#include "controls/visual_feedback_layout.h"
#include "framework/visual_feedback.h"
#include "recording_canvas.h"
#include "stream_host.h"
#include "rtl/main_queue.h"
#include "test_scene.h"
#include "vector/core/brush.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_input.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using Log = std::vector<std::string>;

// A grip of the tests' own: marked as a size grip only.
class TGrip : public TvxVisualObject, public IvxSizeGrip {
public:
    TGrip() : TvxVisualObject(nullptr) {}
};

class DxObjectLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
        VxSceneKitInit();
        VxScenePaintInit();
    }
    void SetUp() override {
        layer = new TdxObjectLayer(&scene);
        scene.AddRoot(layer);
        // A transparent root over the whole buffer and one red rectangle on it.
        root = Create<TvxVisualObject>(nullptr);
        root->SetHitTest(false);
        layer->AddObject(root);
        red = Add(root, "red", 20, 40, 100, 50);
    }
    TvxRectangle* Add(TvxObject* parent, const std::string& name, float x, float y, float w, float h) {
        auto* r = Create<TvxRectangle>(nullptr);
        r->SetBounds(x, y, w, h);
        r->Fill()->SetStyle(vxBrushSolid);
        r->Fill()->SetSolidColor(0xFFFF0000);
        r->Stroke()->SetStyle(vxBrushNone);
        parent->AddObject(r);
        r->SetOnMouseDown([this, name](TObject*, TMouseButton, TShiftState, float x, float y) {
            log.push_back(name + ":Down(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")");
        });
        r->SetOnMouseUp([this, name](TObject*, TMouseButton, TShiftState, float, float) { log.push_back(name + ":Up"); });
        r->SetOnMouseEnter([this, name](TObject*) { log.push_back(name + ":Enter"); });
        r->SetOnMouseLeave([this, name](TObject*) { log.push_back(name + ":Leave"); });
        return r;
    }
    // A ray straight down onto the camera-projected layer at a buffer pixel (8 x 8 units, 480 x 480 pixels).
    TdxVector RayAt(float px, float py) const {
        return {px / 60 - 4, -50, 4 - py / 60, 1};
    }
    void Paint() {
        layer->BeforePaint();
        layer->Render();
    }
    uint32_t Pixel(int x, int y) const { return layer->Buffer()->Bits()[y * layer->Buffer()->Width() + x]; }

    TdxTestScene scene;
    TdxObjectLayer* layer = nullptr;
    TvxVisualObject* root = nullptr;
    TvxRectangle* red = nullptr;
    Log log;
    const TdxVector down{0, 1, 0, 0};
};

TEST_F(DxObjectLayer, UpdateRectanglesAreWholePixelsInsideTheBuffer) {
    Paint();
    ASSERT_TRUE(layer->UpdateRects().empty());
    const int repaints = scene.Repaints;
    layer->AddUpdateRect({-30, 5, -10, 8}); // left of the buffer
    EXPECT_TRUE(layer->UpdateRects().empty());
    EXPECT_EQ(scene.Repaints, repaints);
    layer->AddUpdateRect({0.5f, 0.5f, 10.2f, 10.7f});
    ASSERT_EQ(layer->UpdateRects().size(), 1u);
    const TvxRect r = layer->UpdateRects()[0];
    EXPECT_EQ((std::vector<float>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<float>{0, 0, 11, 11}));
    EXPECT_GT(scene.Repaints, repaints);
    layer->AddUpdateRect({2, 2, 5, 5}); // inside the first: not added
    EXPECT_EQ(layer->UpdateRects().size(), 1u);
    // The 21st separate rectangle merges all into their union.
    for (int i = 1; i <= 20; ++i) layer->AddUpdateRect({float(20 * i), 100, float(20 * i + 5), 105});
    ASSERT_EQ(layer->UpdateRects().size(), 1u);
    const TvxRect u = layer->UpdateRects()[0];
    EXPECT_EQ((std::vector<float>{u.Left, u.Top, u.Right, u.Bottom}), (std::vector<float>{0, 0, 406, 106}));
    // Nothing while updates are off.
    Paint();
    layer->SetDisableUpdate(true);
    layer->AddUpdateRect({0, 0, 10, 10});
    EXPECT_TRUE(layer->UpdateRects().empty());
}

TEST_F(DxObjectLayer, TheTwoDimensionalSceneShowsInTheBuffer) {
    EXPECT_EQ(layer->BufferWidth(), 480);
    EXPECT_EQ(layer->BufferHeight(), 480);
    // The first root fills the buffer.
    EXPECT_EQ(root->Width(), 480);
    EXPECT_EQ(root->Height(), 480);
    layer->AddUpdateRect({0, 0, 480, 480});
    Paint();
    EXPECT_TRUE(layer->UpdateRects().empty());
    EXPECT_EQ(Pixel(30, 50), 0xFFFF0000u);
    EXPECT_EQ(Pixel(119, 89), 0xFFFF0000u);
    EXPECT_EQ(Pixel(300, 300) >> 24, 0u); // no fill: fully transparent
    EXPECT_TRUE(layer->Buffer()->NeedUpdate());

    // A move repaints what it uncovered and what it covers at the next drawing.
    red->SetBounds(200, 200, 10, 10);
    EXPECT_FALSE(layer->UpdateRects().empty());
    Paint();
    EXPECT_EQ(Pixel(30, 50) >> 24, 0u);
    EXPECT_EQ(Pixel(205, 205), 0xFFFF0000u);

    // A fill drops what was pending and repaints everything.
    layer->AddUpdateRect({1, 1, 2, 2});
    Owned<TvxBrush> blue(Create<TvxBrush>(vxBrushSolid, 0xFF0000FF));
    layer->SetFill(blue.get());
    ASSERT_EQ(layer->UpdateRects().size(), 1u);
    EXPECT_EQ(layer->UpdateRects()[0].Right, 481);
    Paint();
    EXPECT_EQ(Pixel(300, 300), 0xFF0000FFu);
    EXPECT_EQ(Pixel(205, 205), 0xFFFF0000u);

    // A larger buffer is painted whole at the next drawing, the root following it.
    layer->SetResolution(30);
    Paint();
    EXPECT_EQ(layer->SceneCanvas()->Width(), 240);
    EXPECT_EQ(root->Width(), 240);
    EXPECT_EQ(Pixel(100, 100), 0xFF0000FFu);
}

// Asks for a repaint of a small spot while it is painted, once.
class TSelfInvalidating : public TvxVisualObject {
public:
    TSelfInvalidating() : TvxVisualObject(nullptr) {}
    bool Once = true;
    void Paint() override {
        if (Once) Scene()->AddUpdateRect({5, 5, 6, 6});
        Once = false;
    }
};

TEST_F(DxObjectLayer, RequestsDuringPaintingGetAFrameOfTheirOwn) {
    auto* self = new TSelfInvalidating;
    self->SetBounds(0, 0, 50, 50);
    root->AddObject(self);
    layer->AddUpdateRect({0, 0, 480, 480});
    const int repaints = scene.Repaints;
    Paint();
    // Not lost with the rectangles just painted: it waits for the next frame, which is asked for.
    ASSERT_EQ(layer->UpdateRects().size(), 1u);
    EXPECT_EQ(layer->UpdateRects()[0].Left, 5);
    EXPECT_EQ(layer->UpdateRects()[0].Right, 7);
    const int during = scene.Repaints;
    while (CheckSynchronize(0)) {
    }
    EXPECT_GT(scene.Repaints, during); // asked for once the frame is over
    EXPECT_GE(during, repaints);
    Paint();
    EXPECT_TRUE(layer->UpdateRects().empty());
}

TEST_F(DxObjectLayer, TheTwoDimensionalTreeIsStoredWithTheLayer) {
    dxObjectLayersStart();
    for (const char* name : {"TdxObjectLayer", "TdxGUIObjectLayer", "TdxVXLayer", "TdxScreenVXLayer"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    auto* stored = new TdxObjectLayer(&scene);
    auto* panel = Create<TvxRectangle>(nullptr);
    stored->AddObject(panel);
    auto* inner = Create<TvxRectangle>(nullptr);
    inner->SetBounds(10, 20, 30, 40);
    panel->AddObject(inner);
    const std::string text = ComponentTextOf(stored);
    stored->Margins()->SetLeft(2);
    const std::string text2 = ComponentTextOf(stored);
    EXPECT_NE(text2.find("Margins"), std::string::npos);
    for (const char* name : {"DesignSnapGridShow", "DesignSnapToGrid", "DesignSnapToLines", "TvxRectangle"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;

    // The switches come back; outside design time the grid is never shown.
    std::string shown = text;
    const std::string from = "DesignSnapGridShow = False";
    ASSERT_NE(shown.find(from), std::string::npos);
    shown.replace(shown.find(from), from.size(), "DesignSnapGridShow = True");
    auto* again = new TdxObjectLayer(&scene);
    ReadComponentText(shown, again);
    EXPECT_FALSE(again->DesignSnapGridShow());
    EXPECT_TRUE(again->DesignSnapToLines());
    again->Free();
    stored->Free();
}

TEST_F(DxObjectLayer, AQuarterTurnedRootIsGivenTheSwappedSize) {
    layer->SetDepth(4); // 480 x 240 pixels
    root->SetRotateAngle(90);
    layer->RealignRoot();
    EXPECT_EQ((std::vector<float>{root->Position()->X(), root->Position()->Y(), root->Width(), root->Height()}),
              (std::vector<float>{120, -120, 240, 480}));
    root->SetRotateAngle(45);
    layer->RealignRoot();
    EXPECT_EQ((std::vector<float>{root->Position()->X(), root->Position()->Y(), root->Width(), root->Height()}),
              (std::vector<float>{0, 0, 480, 240}));
}

TEST_F(DxObjectLayer, ClicksOnTransparentPartsPassThrough) {
    TdxVector hit;
    EXPECT_TRUE(layer->RayCastIntersect(RayAt(30, 50), down, hit));
    EXPECT_FALSE(layer->RayCastIntersect(RayAt(300, 300), down, hit));
    // With AllowDrag, while holding the capture, or designing, the whole plane is hit.
    layer->SetAllowDrag(true);
    EXPECT_TRUE(layer->RayCastIntersect(RayAt(300, 300), down, hit));
    layer->SetAllowDrag(false);
    scene.CapturedObject = layer;
    EXPECT_TRUE(layer->RayCastIntersect(RayAt(300, 300), down, hit));
    scene.CapturedObject = nullptr;
}

TEST_F(DxObjectLayer, MouseReachesTheTwoDimensionalObjects) {
    auto* green = Add(root, "green", 200, 40, 100, 50);
    green->SetCursor(7);
    layer->MouseMove({}, 0, 0, 0, 0, RayAt(30, 50), down);
    layer->MouseMove({}, 0, 0, 0, 0, RayAt(210, 50), down);
    EXPECT_EQ(layer->Hovered(), green);
    EXPECT_EQ(layer->Cursor(), 7); // the 3D scene shows the hovered object's cursor
    layer->MouseDown(mbLeft, {}, 0, 0, RayAt(30.5f, 50.5f), down);
    layer->MouseUp(mbLeft, {}, 0, 0, RayAt(30.5f, 50.5f), down);
    EXPECT_EQ(log, (Log{"red:Enter", "red:Leave", "green:Enter", "red:Down(10,10)", "red:Up"}));
    EXPECT_EQ(scene.FocusedOne, layer); // a press focuses the layer
    layer->MouseLeave();
    EXPECT_EQ(layer->Hovered(), nullptr);
    log.clear();

    // A captured object gets the moves and the release wherever they happen; the layer holds the 3D capture.
    layer->SetCaptured(red);
    EXPECT_EQ(scene.CapturedObject, layer);
    std::vector<int> moves;
    red->SetOnMouseMove([&](TObject*, TShiftState, float x, float, float, float) { moves.push_back(int(x)); });
    layer->MouseMove({}, 0, 0, 0, 0, RayAt(250.5f, 60.5f), down);
    layer->MouseUp(mbLeft, {}, 0, 0, RayAt(250.5f, 60.5f), down);
    EXPECT_EQ(moves, (std::vector<int>{230}));
    EXPECT_EQ(log, (Log{"red:Up"}));
    layer->SetCaptured(nullptr);
    EXPECT_EQ(scene.CapturedObject, nullptr);

    // A wheel turn nobody handles goes up the 2D tree.
    Log wheel;
    red->SetOnMouseWheel([&](TObject*, TShiftState, int, const TvxPoint&, bool&) { wheel.push_back("red"); });
    root->SetOnMouseWheel([&](TObject*, TShiftState, int, const TvxPoint&, bool& handled) {
        wheel.push_back("root");
        handled = true;
    });
    layer->MouseMove({}, 0, 0, 0, 0, RayAt(30, 50), down);
    bool handled = false;
    layer->MouseWheel({}, 120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(wheel, (Log{"red", "root"}));
}

TEST_F(DxObjectLayer, FocusGoesToTheFirstControlAndKeysFollowIt) {
    auto* first = Add(root, "first", 0, 200, 10, 10);
    auto* second = Add(root, "second", 0, 300, 10, 10);
    first->SetCanFocused(true);
    second->SetCanFocused(true);
    Log keys;
    second->SetOnKeyDown([&](TObject*, uint16_t& key, char32_t&, TShiftState) { keys.push_back(std::to_string(key)); });
    layer->SetFocus();
    EXPECT_EQ(layer->GetFocused(), first);
    second->SetFocus();
    EXPECT_EQ(layer->GetFocused(), second);
    uint16_t key = 65;
    char32_t ch = 'a';
    layer->KeyDown(key, ch, {});
    EXPECT_EQ(keys, (Log{"65"}));
    // Losing the 3D focus ends the 2D focus; a freed control is forgotten.
    scene.SetFocusedObject(nullptr);
    EXPECT_EQ(layer->GetFocused(), nullptr);
    // Focusing a control of an unfocused layer focuses that control, not the layer's first one.
    second->SetFocus();
    EXPECT_EQ(scene.FocusedOne, layer);
    EXPECT_EQ(layer->GetFocused(), second);
    second->Free();
    EXPECT_EQ(layer->GetFocused(), nullptr);
}

TEST_F(DxObjectLayer, TabWalksTheLayersControlsInTheSceneOrder) {
    auto* view = Create<TdxScene>(nullptr);
    auto* top = Create<TdxVisualObject>(nullptr);
    view->AddObject(top);
    auto* box = Create<TdxVisualObject>(nullptr);
    box->SetCanFocused(true);
    box->SetParent(top);
    auto* panel = new TdxObjectLayer(view);
    panel->SetParent(top);
    auto* content = Create<TvxVisualObject>(nullptr);
    panel->AddObject(content);
    auto* first = Add(content, "first", 0, 0, 10, 10);
    auto* second = Add(content, "second", 0, 20, 10, 10);
    first->SetCanFocused(true);
    second->SetCanFocused(true);
    view->TabNavigate(false);
    EXPECT_EQ(view->FocusedObject(), box);
    view->TabNavigate(false);
    EXPECT_EQ(view->FocusedObject(), panel);
    EXPECT_EQ(panel->GetFocused(), first);
    view->TabNavigate(false);
    EXPECT_EQ(panel->GetFocused(), second);
    view->TabNavigate(false); // round again
    EXPECT_EQ(view->FocusedObject(), box);
    EXPECT_EQ(panel->GetFocused(), nullptr);
    view->TabNavigate(true);
    EXPECT_EQ(view->FocusedObject(), panel);
    EXPECT_EQ(panel->GetFocused(), second);
    view->Free();
}

TEST_F(DxObjectLayer, HintsAndDropsReachTheTwoDimensionalObjects) {
    TdxRecordingCanvas view;
    view.CreateFromWindow(nullptr, 320, 240, false, dxLowQuality);
    scene.CanvasObject = &view;
    auto* gui = new TdxGUIObjectLayer(&scene);
    scene.AddRoot(gui);
    gui->Position()->SetPoint({160, 120, 0}); // buffer pixel (x, y) at client (x + 32, y - 8)
    auto* content = Create<TvxVisualObject>(nullptr);
    content->SetHitTest(false);
    gui->AddObject(content);
    auto* target = Add(content, "drop", 20, 40, 100, 50);
    target->SetShowHint(true);
    target->SetHint("Red");
    std::string hint;
    TvxRect rect{};
    ASSERT_TRUE(gui->ShowCustomHint({32 + 30, -8 + 50}, hint, rect));
    EXPECT_EQ(hint, "Red");
    EXPECT_FALSE(gui->ShowCustomHint({32 + 200, -8 + 200}, hint, rect));

    target->SetOnDragOver([](TObject*, const TvxDragObject&, const TvxPoint&, bool& accept) { accept = true; });
    target->SetOnDragEnter([this](TObject*, const TvxDragObject&, const TvxPoint&) { log.push_back("drop:Enter"); });
    target->SetOnDragLeave([this](TObject*) { log.push_back("drop:Leave"); });
    std::vector<std::string> files;
    target->SetOnDragDrop([&](TObject*, const TvxDragObject& data, const TvxPoint&) { files = data.Files; });
    TdxDragObject data;
    data.Files = {"/pictures/a.png"};
    const TdxPoint over = gui->AbsoluteToLocal({62, 42, 0}), away = gui->AbsoluteToLocal({232, 192, 0});
    bool accept = false;
    gui->DragOver(data, over, accept);
    EXPECT_TRUE(accept);
    accept = false;
    gui->DragOver(data, over, accept); // the same target: entered once
    gui->DragDrop(data, over);
    EXPECT_EQ(files, data.Files);
    accept = false;
    gui->DragOver(data, away, accept);
    EXPECT_FALSE(accept);
    gui->DragOver(data, over, accept);
    gui->DragLeave();
    EXPECT_EQ(log, (Log{"drop:Enter", "drop:Leave", "drop:Enter", "drop:Leave"}));
    scene.CanvasObject = nullptr;
}

TEST_F(DxObjectLayer, EmptySpotsMoveAndSizeGripsResizeTheLayer) {
    auto* gui = new TdxGUIObjectLayer(&scene);
    scene.AddRoot(gui);
    EXPECT_EQ(gui->BufferWidth(), 256);
    EXPECT_EQ(gui->BufferHeight(), 256);
    gui->Position()->SetPoint({400, 300, 0});
    auto* content = Create<TvxVisualObject>(nullptr);
    content->SetHitTest(false);
    gui->AddObject(content);
    auto* grip = new TGrip;
    grip->SetBounds(240, 240, 16, 16);
    content->AddObject(grip);
    const TdxVector toward{0, 0, 1, 0};
    // Screen layer: buffer pixel (x, y) lies at local (x - 128, y - 128).
    const auto at = [](float x, float y) { return TdxVector{x - 128, y - 128, -500, 1}; };

    gui->SetAllowDrag(true);
    gui->MouseDown(mbLeft, {}, 0, 0, at(50, 50), toward);
    EXPECT_TRUE(gui->LayerDragging());
    gui->MouseMove({}, 0, 0, 0, 0, at(60, 45), toward);
    EXPECT_FLOAT_EQ(gui->Position()->X(), 410);
    EXPECT_FLOAT_EQ(gui->Position()->Y(), 295);
    gui->MouseUp(mbLeft, {}, 0, 0, at(60, 45), toward);
    EXPECT_FALSE(gui->LayerDragging());

    // The grip resizes the layer (not its parent) with its top left corner in place.
    gui->MouseDown(mbLeft, {}, 0, 0, at(248, 248), toward);
    ASSERT_TRUE(gui->LayerResizing());
    EXPECT_EQ(scene.WindowResizes, 0); // not aligned to an edge: the window stays as it is
    gui->MouseMove({}, 0, 0, 0, 0, at(258, 253), toward);
    EXPECT_FLOAT_EQ(gui->Width(), 266);
    EXPECT_FLOAT_EQ(gui->Height(), 261);
    EXPECT_FLOAT_EQ(gui->Position()->X() - gui->Width() / 2, 410 - 128);
    EXPECT_FLOAT_EQ(gui->Position()->Y() - gui->Height() / 2, 295 - 128);
    gui->MouseUp(mbLeft, {}, 0, 0, at(258, 253), toward);
    EXPECT_FALSE(gui->LayerResizing());
    // A layer filling the window resizes the window too.
    gui->SetLayerAlign(dxLayerContents);
    gui->BeginResize();
    EXPECT_EQ(scene.WindowResizes, 1);

    // Buffer pixels to the screen (the scene stands at (1000, 2000)) and back, centred on the layer.
    const TvxPoint s = gui->LocalToScreen({0, 0});
    EXPECT_EQ(s.X, 1000 + gui->Position()->X() - gui->Width() / 2);
    const TvxPoint back = gui->ScreenToLocal(s);
    EXPECT_FLOAT_EQ(back.X, -gui->Width() / 2);
}

TEST_F(DxObjectLayer, AFeedbackStripAtTheRootOfALayerSitsAgainstTheLayer) {
    auto* gui = new TdxGUIObjectLayer(&scene);
    scene.AddRoot(gui);
    gui->SetWidth(500);
    gui->SetHeight(300);
    // The first root fills the buffer; the strip is a root of its own beside it.
    auto* content = Create<TvxVisualObject>(nullptr);
    gui->AddObject(content);
    auto* strip = Create<TvxVisualFeedbackLayout>(nullptr);
    gui->AddObject(strip);
    ASSERT_EQ(strip->Parent(), nullptr);
    struct TEnd {
        ~TEnd() {
            dxKitDone();
            DoneVisualFeedbackNotifier();
        }
    } end;
    dxKitStart();
    strip->SetHeight(40);
    gui->BeforePaint();
    gui->Render();
    // Painting placed it: 0.6 of the layer's width, centred, 20 above the layer's bottom.
    EXPECT_FLOAT_EQ(strip->Width(), 300);
    EXPECT_FLOAT_EQ(strip->Position()->X(), 100);
    EXPECT_FLOAT_EQ(strip->Position()->Y(), 240);
    // Inside a 2D parent the parent counts, as in any scene.
    auto* panel = Create<TvxVisualObject>(nullptr);
    panel->SetBounds(0, 0, 200, 100);
    content->AddObject(panel);
    auto* inner = Create<TvxVisualFeedbackLayout>(nullptr);
    panel->AddObject(inner);
    inner->SetHeight(30);
    inner->UpdatePlacement();
    EXPECT_FLOAT_EQ(inner->Width(), 120);
    EXPECT_FLOAT_EQ(inner->Position()->Y(), 50);
    // Without the kit's answer a layer's root strip has no reference to sit against.
    dxKitDone();
    gui->SetWidth(800);
    strip->UpdatePlacement();
    EXPECT_FLOAT_EQ(strip->Width(), 300);
}

} // namespace
} // namespace zf
