// Layers in a windowless scene: layer coordinates in units and buffer pixels, the capture's enlarged box,
// buffer sizes following size, resolution and projection, the bitmap registry under the layer's name, and
// the buffer drawn on the OpenGL canvas.
#include <gtest/gtest.h>

#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"
#include "scene3d/layers/layers.h"
#include "test_scene.h"

namespace zf {
namespace {

struct Clicks {
    void Watch(TdxCustomLayer* ALayer) {
        ALayer->OnLayerMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { Down.push_back({x, y}); };
        ALayer->OnLayerMouseMove = [this](TObject*, TShiftState, int x, int y) { Move.push_back({x, y}); };
        ALayer->OnLayerMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { Up.push_back({x, y}); };
    }
    std::vector<std::pair<int, int>> Down, Move, Up;
};

const TdxVector kDown{0, 1, 0, 0};

TEST(DxLayers, CameraLayerReportsBufferPixels) {
    TdxTestScene scene;
    auto* layer = new TdxBufferLayer(&scene);
    scene.AddRoot(layer);
    EXPECT_FLOAT_EQ(layer->Width(), 4);
    EXPECT_FLOAT_EQ(layer->Depth(), 3);
    EXPECT_FLOAT_EQ(layer->Height(), 1);
    EXPECT_EQ(layer->BufferWidth(), 240);
    EXPECT_EQ(layer->BufferHeight(), 180);
    Clicks clicks;
    clicks.Watch(layer);
    layer->MouseDown(mbLeft, {}, 0, 0, {0, -5, 0, 1}, kDown);
    layer->MouseDown(mbLeft, {}, 0, 0, {-1.99f, -5, 1.49f, 1}, kDown); // the -X/+Z corner
    layer->MouseMove({}, 0, 0, 0, 0, {1, -5, -0.5f, 1}, kDown);
    EXPECT_EQ(clicks.Down, (std::vector<std::pair<int, int>>{{120, 90}, {0, 0}}));
    EXPECT_EQ(clicks.Move, (std::vector<std::pair<int, int>>{{180, 120}}));
    // A miss: down and move fire nothing, up fires with the raw point.
    layer->MouseDown(mbLeft, {}, 7, 8, {30, -5, 0, 1}, kDown);
    layer->MouseUp(mbLeft, {}, 7.9f, 8.2f, {30, -5, 0, 1}, kDown);
    EXPECT_EQ(clicks.Down.size(), 2u);
    EXPECT_EQ(clicks.Up, (std::vector<std::pair<int, int>>{{7, 8}}));
    // Holding the capture, the layer is hit within ten times its size.
    scene.CapturedObject = layer;
    layer->MouseMove({}, 0, 0, 0, 0, {6, -50, 0, 1}, kDown);
    scene.CapturedObject = nullptr;
    ASSERT_EQ(clicks.Move.size(), 2u);
    EXPECT_EQ(clicks.Move[1].first, 480);
    layer->SetDisableLayerEvent(true);
    layer->MouseDown(mbLeft, {}, 0, 0, {0, -5, 0, 1}, kDown);
    EXPECT_EQ(clicks.Down.size(), 2u);
}

TEST(DxLayers, PlainLayerReportsUnitsAndScreenLayersPixels) {
    TdxTestScene scene;
    auto* layer = new TdxCustomLayer(&scene);
    scene.AddRoot(layer);
    Clicks clicks;
    clicks.Watch(layer);
    layer->MouseDown(mbLeft, {}, 0, 0, {1, -5, 0, 1}, kDown);
    EXPECT_EQ(clicks.Down, (std::vector<std::pair<int, int>>{{3, 1}}));

    auto* screen = new TdxBufferLayer(&scene);
    scene.AddRoot(screen);
    screen->SetProjection(dxProjectionScreen);
    EXPECT_EQ(screen->BufferWidth(), 240); // nothing recomputed yet
    screen->SetWidth(101);
    screen->SetHeight(50);
    EXPECT_EQ(screen->BufferWidth(), 101);
    EXPECT_EQ(screen->BufferHeight(), 50);
    Clicks pixels;
    pixels.Watch(screen);
    screen->MouseDown(mbLeft, {}, 0, 0, {-40.5f, 20, -5, 1}, {0, 0, 1, 0});
    EXPECT_EQ(pixels.Down, (std::vector<std::pair<int, int>>{{10, 45}}));
}

TEST(DxLayers, BufferFollowsResolutionAtTheNextDrawing) {
    TdxBufferLayer layer;
    layer.SetResolution(100);
    EXPECT_EQ(layer.BufferWidth(), 400);
    EXPECT_EQ(layer.BufferHeight(), 300);
    EXPECT_EQ(layer.Buffer()->Width(), 240);
    layer.BeforePaint();
    EXPECT_EQ(layer.Buffer()->Width(), 400);
    EXPECT_EQ(layer.Buffer()->Height(), 300);
    layer.SetWidth(2.5f); // 250 exactly; 0.025 x 100 = 2.5 rounds to even
    EXPECT_EQ(layer.BufferWidth(), 250);
    layer.SetModulationColor("#80FF0000");
    EXPECT_EQ(layer.ModulationColorValue(), 0x80FF0000u);
}

// A screen-projected layer of the given size with a LayerAlign, its centre at (x, y), under a parent.
TdxCustomLayer* AlignedLayer(TdxTestScene& scene, TdxVisualObject* parent, TdxLayerAlign align, float w, float h,
                             float x = 0, float y = 0) {
    auto* layer = new TdxCustomLayer(&scene);
    layer->SetProjection(dxProjectionScreen);
    layer->SetWidth(w);
    layer->SetHeight(h);
    layer->Position()->SetPoint({x, y, 0});
    layer->SetParent(parent);
    layer->SetLayerAlign(align);
    return layer;
}

std::vector<float> Placed(TdxVisualObject* o) {
    return {o->Position()->X(), o->Position()->Y(), o->Width(), o->Height()};
}

TEST(DxLayers, AlignedLayersFillBandsOfTheirParentLayer) {
    TdxTestScene scene;
    auto* panel = new TdxCustomLayer(&scene);
    panel->SetProjection(dxProjectionScreen);
    panel->SetWidth(200);
    panel->SetHeight(100);
    scene.AddRoot(panel);
    auto* second = AlignedLayer(scene, panel, dxLayerTop, 20, 20, 0, 30);
    auto* first = AlignedLayer(scene, panel, dxLayerTop, 20, 20, 0, 10);
    auto* client = AlignedLayer(scene, panel, dxLayerClient, 5, 5);
    EXPECT_EQ(Placed(second), (std::vector<float>{0, -40, 200, 20}));
    EXPECT_EQ(Placed(first), (std::vector<float>{0, -20, 200, 20}));
    // The higher top edge goes first, whatever the children's order.
    first->Position()->SetY(-45);
    panel->Realign();
    EXPECT_EQ(Placed(first), (std::vector<float>{0, -40, 200, 20}));
    EXPECT_EQ(Placed(second), (std::vector<float>{0, -20, 200, 20}));
    EXPECT_EQ(Placed(client), (std::vector<float>{0, 20, 200, 60}));
    // The absolute matrix follows the new position.
    EXPECT_FLOAT_EQ(first->AbsolutePosition().Y, -40);

    // Most-kinds come before the plain ones; a centred layer keeps its size in what is left.
    auto* bar = AlignedLayer(scene, panel, dxLayerMostLeft, 30, 7);
    auto* right = AlignedLayer(scene, panel, dxLayerRight, 10, 7);
    client->SetLayerAlign(dxLayerCenter);
    EXPECT_EQ(Placed(bar), (std::vector<float>{-85, 0, 30, 100}));
    EXPECT_EQ(Placed(first), (std::vector<float>{15, -40, 170, 20}));
    EXPECT_EQ(Placed(right), (std::vector<float>{95, 20, 10, 60}));
    client->SetWidth(100);
    client->SetHeight(30);
    panel->Realign();
    // The free area (-70, -10) .. (90, 50): 160 x 60, the 100 x 30 layer centred in it.
    EXPECT_EQ(Placed(client), (std::vector<float>{10, 20, 100, 30}));

    // Hidden layers leave their band; showing one realigns at once. Camera-projected layers stay put.
    bar->SetVisible(false);
    right->SetLayerAlign(dxLayerNone);
    client->SetLayerAlign(dxLayerContents);
    EXPECT_EQ(Placed(first), (std::vector<float>{0, -40, 200, 20}));
    EXPECT_EQ(Placed(client), (std::vector<float>{0, 0, 200, 100})); // the whole parent
    bar->SetVisible(true);
    EXPECT_EQ(Placed(first), (std::vector<float>{15, -40, 170, 20}));
    auto* flat = new TdxCustomLayer(&scene);
    flat->Position()->SetPoint({3, 4, 0});
    flat->SetParent(panel);
    flat->SetProjection(dxProjectionCamera);
    flat->SetLayerAlign(dxLayerTop);
    EXPECT_EQ(Placed(flat), (std::vector<float>{3, 4, 4, 1}));

    // The same value again realigns nothing; a new value without a visual parent is only stored.
    first->Position()->SetX(99);
    first->SetLayerAlign(dxLayerTop);
    EXPECT_FLOAT_EQ(first->Position()->X(), 99);
    auto* loose = new TdxCustomLayer(&scene);
    loose->SetLayerAlign(dxLayerClient);
    EXPECT_EQ(loose->LayerAlign(), dxLayerClient);
    delete loose;
}

TEST(DxLayers, LayersUnderAPlainObjectShareTheScenesPixels) {
    TdxTestScene scene; // 320 x 240 pixels
    auto* root = new TdxVisualObject(&scene);
    root->SetProjection(dxProjectionScreen);
    scene.AddRoot(root);
    auto* bottom = AlignedLayer(scene, root, dxLayerBottom, 10, 40);
    auto* bottom2 = AlignedLayer(scene, root, dxLayerBottom, 10, 40);
    auto* rest = AlignedLayer(scene, root, dxLayerClient, 10, 10);
    EXPECT_EQ(Placed(bottom), (std::vector<float>{160, 220, 320, 40}));
    EXPECT_EQ(Placed(bottom2), (std::vector<float>{160, 180, 320, 40}));
    EXPECT_EQ(Placed(rest), (std::vector<float>{160, 80, 320, 160}));
    // Equal bottom edges: the later child goes first.
    bottom2->Position()->SetY(220);
    root->Realign();
    EXPECT_EQ(Placed(bottom2), (std::vector<float>{160, 220, 320, 40}));
    EXPECT_EQ(Placed(bottom), (std::vector<float>{160, 180, 320, 40}));
    // A larger view gives more room at the next realign.
    scene.View = {400, 300};
    root->Realign();
    EXPECT_EQ(Placed(rest), (std::vector<float>{200, 110, 400, 220}));
}

TEST(DxLayers, MaterialsFindTheBufferByName) {
    TdxBufferLayer layer;
    layer.SetName("Board");
    EXPECT_EQ(dxFindNamedBitmap("board"), layer.Buffer());
    layer.SetName("Panel");
    EXPECT_EQ(dxFindNamedBitmap("Board"), nullptr);
    EXPECT_EQ(dxFindNamedBitmap("Panel"), layer.Buffer());
}

TEST(DxLayers, BufferShowsOnTheCanvas) {
    if (!dxGLMakeCurrent()) GTEST_SKIP() << "no OpenGL 3.3 context (EGL on Mesa)";
    TdxBitmap target(64, 64);
    Owned<TdxGLCanvas> canvas(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &target)));
    TdxTestScene scene;
    scene.CanvasObject = canvas.get();
    auto* layer = new TdxBufferLayer(&scene);
    scene.AddRoot(layer);
    layer->Position()->SetPoint({0, 0, -4});
    layer->RotateAngle()->SetX(90);
    int updates = 0;
    layer->OnUpdateBuffer = [&](TObject*) {
        ++updates;
        std::fill(layer->Buffer()->Bits(), layer->Buffer()->Bits() + 240 * 180, 0xFFFF0000u);
        layer->Buffer()->SetNeedUpdate(true);
    };
    canvas->ResetScene();
    ASSERT_TRUE(canvas->BeginScene());
    for (TdxRenderState s : {rsCameraMatrix, rsZTestOn, rsZWriteOn, rsCullCCW}) canvas->SetRenderState(s);
    canvas->Clear(0xFF303030);
    canvas->SetMatrix(layer->GetAbsoluteMatrix());
    layer->BeforePaint();
    layer->Render();
    canvas->EndScene();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(target.Bits()[32 * 64 + 32], 0xFFFF0000u);
    EXPECT_EQ(target.Bits()[0], 0xFF303030u);
    scene.CanvasObject = nullptr;
}

} // namespace
} // namespace zf
