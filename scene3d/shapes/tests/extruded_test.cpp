// Extruded shapes: the three materials on the OpenGL canvas (front, back, side), extruded text inside the
// extent it measures, 2D mouse coordinates, and the values the writers keep.
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"
#include "scene3d/shapes/extruded.h"
#include "test_scene.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// Drives extruded shapes in a test scene and checks them in three ways. Probe stores the 2D points
// its mouse handlers receive, the DxExtrudedDrawn fixture renders one object at a time into a 64 x
// 64 bitmap whose pixels are then read back, and the last test counts the calls a recording canvas
// has noted. A shape gets its size, angles, materials and sides first, because a frame shows them
// as they stand when it is drawn. The scene holds a plain pointer to the canvas, so the canvas
// must outlive that link.
class Probe : public TdxRectangle3D {
public:
    using TdxRectangle3D::TdxRectangle3D;
    void MouseDown2D(TMouseButton, TShiftState, float X, float Y) override { Down = {X, Y}; }
    void MouseUp2D(TMouseButton, TShiftState, float X, float Y) override { Up = {X, Y}; }
    // Neither check expects (-1, -1), so a handler that did not run shows up as a failure.
    TvxPoint Down{-1, -1}, Up{-1, -1};
};

TEST(DxExtruded, WritersAndMouse) {
    TdxTestScene scene;
    auto* shape = new Probe(&scene);
    scene.AddRoot(shape);
    EXPECT_FLOAT_EQ(shape->Width(), 4);
    EXPECT_TRUE(shape->TwoSide());
    shape->SetFlatness(0.01f);
    EXPECT_FLOAT_EQ(shape->Flatness(), 0.05f);
    const uint32_t first = shape->Material()->DiffuseColor();
    EXPECT_EQ(shape->MaterialBack()->DiffuseColor(), first);
    shape->Material()->SetDiffuseColor(0xFF010203);
    // The materials are separate objects that merely start with the same colour, so a change to
    // the front one must not reach this one.
    EXPECT_EQ(shape->MaterialLeft()->DiffuseColor(), first);
    // A hit on the face z = -0.5 at local x = 1: X2D 3, Y2D 1.
    shape->MouseDown(mbLeft, {}, 0, 0, {1, 0, -5, 1}, {0, 0, 1, 0});
    // 2D coordinates count from a corner of the face, not from its centre: with Width 4, local x =
    // 1 becomes 1 + 4 / 2 = 3.
    EXPECT_FLOAT_EQ(shape->Down.X, 3);
    EXPECT_FLOAT_EQ(shape->Down.Y, 1);
    shape->MouseUp(mbLeft, {}, 17, 18, {30, 0, -5, 1}, {0, 0, 1, 0}); // a miss: the event's own point
    EXPECT_FLOAT_EQ(shape->Up.X, 17);
    EXPECT_FLOAT_EQ(shape->Up.Y, 18);
}

class DxExtrudedDrawn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dxGLMakeCurrent()) GTEST_SKIP() << "no OpenGL 3.3 context (EGL on Mesa)";
        // Read before the kit is initialised, so that these are the defaults from before this
        // test.
        FSavedCanvas = DefaultCanvasClass;
        FSavedFilter = DefaultFilterClass;
        VxKitInit();
        VxKitInitGdiPlus();
        FCanvas.reset(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &FBitmap)));
        FScene.CanvasObject = FCanvas.get();
    }
    void TearDown() override {
        FScene.CanvasObject = nullptr;
        DefaultCanvasClass = FSavedCanvas;
        DefaultFilterClass = FSavedFilter;
    }
    // The object's matrix is read here, so position and angles must be set before the call.
    // BeforePaint has to precede Render because it hands over the material. A failed ASSERT leaves
    // only this helper, and the calling test goes on to its pixel checks.
    void Frame(TdxVisualObject* AObject) {
        FCanvas->ResetScene();
        ASSERT_TRUE(FCanvas->BeginScene());
        for (TdxRenderState s : {rsGouraud, rsCameraMatrix, rsZWriteOn, rsZTestOn, rsCullCCW}) FCanvas->SetRenderState(s);
        FCanvas->Clear(0xFF303030);
        FCanvas->SetMatrix(AObject->GetAbsoluteMatrix());
        AObject->BeforePaint();
        AObject->Render();
        AObject->AfterPaint();
        FCanvas->EndScene();
    }
    // Rows of 64 pixels, the width of FBitmap: (2, 2) is element 130. Nothing checks the range, so
    // x and y must stay within 0 to 63.
    uint32_t At(int x, int y) const { return FBitmap.Bits()[y * 64 + x]; }

    // Members are destroyed in reverse order, so the bitmap must stay declared before the canvas
    // that draws into it.
    TdxBitmap FBitmap{64, 64};
    Owned<TdxGLCanvas> FCanvas;
    TdxTestScene FScene;
    TvxCanvasClass FSavedCanvas = nullptr;
    TClass FSavedFilter = nullptr;
};

TEST_F(DxExtrudedDrawn, EllipseShowsFrontBackAndSideMaterials) {
    auto* ellipse = new TdxEllipse3D(&FScene);
    FScene.AddRoot(ellipse);
    ellipse->SetWidth(2), ellipse->SetHeight(2), ellipse->SetDepth(1);
    ellipse->Position()->SetPoint({0, 0, -5});
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    TdxMaterial* materials[3] = {ellipse->Material(), ellipse->MaterialBack(), ellipse->MaterialLeft()};
    for (int k = 0; k < 3; ++k) {
        // Without lighting a pixel takes the diffuse colour unchanged, which is what allows the
        // exact comparisons below.
        materials[k]->SetLighting(false);
        materials[k]->SetDiffuseColor(colours[k]);
    }
    Frame(ellipse);
    EXPECT_EQ(At(32, 32), colours[0]);
    EXPECT_EQ(At(2, 2), 0xFF303030u); // outside the ellipse's round edge
    ellipse->RotateAngle()->SetY(180);
    Frame(ellipse);
    EXPECT_EQ(At(32, 32), colours[1]);
    // A quarter turn shows the shape edge-on, so the centre pixel falls on the extruded side.
    ellipse->RotateAngle()->SetY(90);
    Frame(ellipse);
    EXPECT_EQ(At(32, 32), colours[2]);
    // Only the back face left: it faces away from the front (culled) and shows from behind.
    ellipse->SetSides({dxShape3DBack});
    ellipse->RotateAngle()->SetY(0);
    Frame(ellipse);
    EXPECT_EQ(At(32, 32), 0xFF303030u);
    ellipse->RotateAngle()->SetY(180);
    Frame(ellipse);
    EXPECT_EQ(At(32, 32), colours[1]);
}

TEST_F(DxExtrudedDrawn, TextRendersInsideItsExtent) {
    auto* text = new TdxText3D(&FScene);
    FScene.AddRoot(text);
    text->SetText("A");
    text->Position()->SetPoint({0, 0, -4});
    text->Material()->SetLighting(false);
    text->Material()->SetDiffuseColor(0xFFFFFFFF);
    text->SetSides({dxShape3DFront});
    const TdxPoint extent = text->TextExtent();
    ASSERT_GT(extent.X, 0);
    Frame(text);
    // The camera's 45-degree view at distance 3.85 (the front face) shows 64 pixels over 2 x 3.85 x tan 22.5.
    const float perUnit = 64 / (2 * 3.85f * std::tan(3.14159265f / 8));
    // Rounded up, plus one pixel of margin: an extent 1 wide gives 0.5 x 20.07 = 10.03, so 11 + 1
    // = 12 pixels either side of the centre.
    const int halfW = int(std::ceil(extent.X / 2 * perUnit)) + 1, halfH = int(std::ceil(extent.Y / 2 * perUnit)) + 1;
    int lit = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (At(x, y) == 0xFFFFFFFFu) {
                ++lit;
                if (std::abs(x - 32) > halfW || std::abs(y - 32) > halfH) ++outside;
            }
    // Without this lower bound an empty picture would pass the check for pixels outside.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(outside, 0);
}

// A line without wrapping shows whole, at any alignment; centred, it sits in the middle of the object.
TEST_F(DxExtrudedDrawn, UnwrappedTextShowsAtEveryAlignment) {
    for (TvxTextAlign align : {vxTextAlignNear, vxTextAlignCenter, vxTextAlignFar}) {
        auto* text = new TdxText3D(&FScene);
        FScene.AddRoot(text);
        text->SetText("Hello");
        text->SetWordWrap(false);
        text->SetHorzTextAlign(align);
        text->Position()->SetPoint({0, 0, -4});
        text->Material()->SetLighting(false);
        text->Material()->SetDiffuseColor(0xFFFFFFFF);
        text->SetSides({dxShape3DFront});
        Frame(text);
        // Start values beyond both ends of the range: if no pixel is lit, maxX - minX is -65 and
        // the width check fails.
        int minX = 64, maxX = -1, lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (At(x, y) == 0xFFFFFFFFu) {
                    ++lit;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_GT(lit, 150) << "alignment " << int(align);
        EXPECT_GT(maxX - minX, 30) << "alignment " << int(align);
        if (align == vxTextAlignCenter) {
            // The tolerance of 4 pixels leaves room for glyphs that do not fill their advance
            // widths evenly.
            EXPECT_NEAR((minX + maxX) / 2.0, 32, 4);
        }
        // Taken out of the scene before it is deleted, so that the scene keeps no root that is
        // gone.
        FScene.RemoveRoot(text);
        delete text;
    }
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(DxExtruded, PathTilesAndDesignFrame) {
    Owned<TdxRecordingCanvas> canvas(As<TdxRecordingCanvas>(
        dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 100, 100, false, dxLowQuality)));
    canvas->ResetScene();
    TdxTestScene scene;
    scene.CanvasObject = canvas.get();
    auto* path = new TdxPath3D(&scene);
    scene.AddRoot(path);
    path->Path()->AddRectangle({0, 0, 1, 1}, 0, 0, AllCorners, vxCornerRound);
    path->SetWidth(2.4f);
    path->SetHeight(2);
    path->SetWrapMode(vxPathTile);
    path->SetSides({dxShape3DFront});
    path->Render();
    int polygons = 0;
    for (const auto& call : canvas->Calls) polygons += call.What == "FillPolygon";
    // The unit path is laid from 0 up to and including 2 both ways, so Height 2 also gets a third
    // row that starts at its edge: 3 x 3 = 9.
    EXPECT_EQ(polygons, 9); // i, j = 0..2
    // The last tile spans 2 to 3 on both axes, which puts its centre at 2.5.
    EXPECT_FLOAT_EQ(canvas->LastCenter.X, 2.5f);
    EXPECT_FLOAT_EQ(canvas->LastCenter.Y, 2.5f);
    EXPECT_FLOAT_EQ(canvas->LastSize.X, 1);

    // A path far smaller than the object repeats 64 times each way at most (65 x 65 with the edges').
    canvas->Calls.clear();
    path->SetWidth(1e9f);
    path->SetHeight(1e9f);
    path->Render();
    polygons = 0;
    for (const auto& call : canvas->Calls) polygons += call.What == "FillPolygon";
    EXPECT_EQ(polygons, 65 * 65);
    path->SetWidth(2.4f);
    path->SetHeight(2);

    // Design mode draws the box, also without a path; a locked object does not.
    canvas->Calls.clear();
    path->Path()->Clear();
    scene.SetDesigning(true);
    path->Render();
    ASSERT_EQ(canvas->Names(), std::vector<std::string>{"DrawCube"});
    path->SetLocked(true);
    canvas->Calls.clear();
    path->Render();
    EXPECT_TRUE(canvas->Calls.empty());
    // Unlinked while both are alive; the scene, declared later, is destroyed before the canvas.
    scene.CanvasObject = nullptr;
}

} // namespace
} // namespace zf
