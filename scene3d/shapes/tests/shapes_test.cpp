// Shapes in a windowless scene: what they ask the canvas to draw (recorded), what they look like on the
// OpenGL canvas, their box, triangle, sphere and plane hit tests, and the values their writers keep.
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"
#include "scene3d/shapes/shapes.h"
#include "test_scene.h"

namespace zf {
namespace {

// Builds shapes in a test scene and checks them through their setters, their ray casts and what
// they draw. Add creates an object owned by the scene and makes it a root; Paint then sends it
// through one paint cycle on a given canvas. Recorded pairs the scene with a canvas that notes its
// calls, for tests that count lines, while DxShapesDrawn pairs it with an OpenGL canvas on a 64 x
// 64 bitmap, for tests that read pixels. Both link the canvas to the scene before drawing and
// unlink it at the end.
template <class T>
T* Add(TdxTestScene& AScene) {
    T* object = new T(&AScene);
    AScene.AddRoot(object);
    return object;
}

// Render relies on the matrix and on the material that BeforePaint hands over, so both come first;
// AfterPaint keeps this shape's fill and shading from leaking into the next one painted.
void Paint(TdxVisualObject* AObject, TdxCanvas* ACanvas) {
    ACanvas->SetMatrix(AObject->GetAbsoluteMatrix());
    AObject->BeforePaint();
    AObject->Render();
    AObject->AfterPaint();
}

struct Recorded {
    Recorded() {
        Canvas.reset(As<TdxRecordingCanvas>(
            dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 100, 100, false, dxLowQuality)));
        Canvas->ResetScene();
        Scene.CanvasObject = Canvas.get();
    }
    // Runs before the members are destroyed, so the link is cut while both still exist. Scene then
    // goes first, being declared last.
    ~Recorded() { Scene.CanvasObject = nullptr; }
    Owned<TdxRecordingCanvas> Canvas;
    TdxTestScene Scene;
};

TEST(DxShapes, NewShapesTakeOpaqueRandomColours) {
    TdxCube a, b;
    EXPECT_EQ(a.Material()->DiffuseColor() >> 24, 0xFFu);
    EXPECT_EQ(b.Material()->DiffuseColor() >> 24, 0xFFu);
    TdxCube c;
    // Two random colours may coincide by chance, so the test fails only if all three are equal.
    EXPECT_FALSE(a.Material()->DiffuseColor() == b.Material()->DiffuseColor() &&
                 b.Material()->DiffuseColor() == c.Material()->DiffuseColor());
    EXPECT_FALSE(TdxStrokeCube().Material()->Lighting());
    TdxText text;
    EXPECT_FLOAT_EQ(text.Height(), 0.1f);
    EXPECT_FALSE(text.ZWrite());
    TdxImage image;
    EXPECT_FLOAT_EQ(image.Width(), 4);
    EXPECT_FLOAT_EQ(image.Depth(), 3);
}

TEST(DxShapes, WritersKeepTheirBounds) {
    TdxGrid grid;
    grid.SetFrequency(-3);
    EXPECT_FLOAT_EQ(grid.Frequency(), 0.01f);
    grid.SetDepth(5);
    EXPECT_FLOAT_EQ(grid.Depth(), 0.01f);
    TdxPlane plane;
    plane.SetDepth(5);
    EXPECT_FLOAT_EQ(plane.Depth(), 0.01f);
    // Alpha comes first in the text, as in the stored value: 80 is the alpha and 112233 the
    // colour.
    grid.SetLineColor("#80112233");
    EXPECT_EQ(grid.LineColorValue(), 0x80112233u);
    EXPECT_EQ(grid.LineColor(), "#80112233");
    TdxImage image;
    // The projection has to be set first, since it decides which depth SetDepth stores.
    image.SetProjection(dxProjectionScreen);
    image.SetDepth(7);
    EXPECT_FLOAT_EQ(image.Depth(), 0.1f);
}

TEST(DxShapes, GridLinesAndTheirMajorColour) {
    struct Case {
        float Marks;
        int Major;
    };
    // Width 10, Height 6: vertical lines at 0 (twice), +-1 .. +-4, horizontal at 0 (twice), +-1, +-2.
    for (Case c : {Case{4, 6}, Case{0, 0}, Case{1, 16}}) {
        Recorded r;
        auto* grid = Add<TdxGrid>(r.Scene);
        grid->SetWidth(10);
        grid->SetHeight(6);
        grid->SetMarks(c.Marks);
        Paint(grid, r.Canvas.get());
        int lines = 0, major = 0;
        for (const auto& call : r.Canvas->Calls)
            if (call.What == "DrawLine") {
                // A major line differs in its alpha alone, twice that of the line colour: 0x50
                // becomes 0xA0.
                ++lines;
                if (call.Diffuse == 0xA0505050u) ++major;
                else EXPECT_EQ(call.Diffuse, 0x50505050u);
            }
        EXPECT_EQ(lines, 16) << c.Marks;
        EXPECT_EQ(major, c.Major) << c.Marks;
    }
}

// A stored size far beyond any screen still ends the frame: each half axis draws at most 2048 lines, and the
// lines keep their sides and the middle.
TEST(DxShapes, HugeGridsDrawABoundedNumberOfLines) {
    // The second size is close to the largest float, where sums or products of the size could
    // overflow.
    for (float size : {1e8f, 3e38f}) {
        Recorded r;
        auto* grid = Add<TdxGrid>(r.Scene);
        grid->SetWidth(size);
        grid->SetHeight(4);
        Paint(grid, r.Canvas.get());
        int lines = 0;
        for (const auto& call : r.Canvas->Calls) lines += call.What == "DrawLine";
        // The width reaches the limit on both halves. The height of 4 stays below it with lines at
        // 0 (twice), -1 and +1: 4096 + 4 = 4100.
        EXPECT_EQ(lines, 2 * 2048 + 2 * 2) << size;
    }
}

TEST(DxShapes, BoxTriangleSphereAndPlaneHits) {
    TdxTestScene scene;
    auto* cube = Add<TdxCube>(scene);
    cube->SetWidth(2), cube->SetHeight(2), cube->SetDepth(2);
    cube->Position()->SetPoint({10, 0, 0});
    TdxVector hit;
    // The ray is given in the cube's own coordinates but the hit comes back in the scene's: x = 0
    // on the ray turns into 10, and the near face lies at z = -1.
    ASSERT_TRUE(cube->RayCastIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, hit));
    EXPECT_NEAR(hit.X, 10, 1e-5);
    EXPECT_NEAR(hit.Z, -1, 1e-5);
    EXPECT_FALSE(cube->RayCastIntersect({0, 0, 0, 1}, {0, 0, 1, 0}, hit)); // from inside

    auto* sphere = Add<TdxSphere>(scene);
    sphere->SetWidth(2), sphere->SetHeight(2), sphere->SetDepth(2);
    ASSERT_TRUE(sphere->RayCastIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, hit));
    EXPECT_NEAR(hit.Z, -1, 1e-4);
    // Through a corner of the box, past the ball.
    EXPECT_FALSE(sphere->RayCastIntersect({0.95f, 0.95f, -5, 1}, {0, 0, 1, 0}, hit));

    auto* cone = Add<TdxCone>(scene); // the apex at +X: near it the box is hit, the mesh is not
    EXPECT_FALSE(cone->RayCastIntersect({0.45f, 0.45f, -5, 1}, {0, 0, 1, 0}, hit));
    EXPECT_TRUE(cone->RayCastIntersect({-0.4f, 0, -5, 1}, {0, 0, 1, 0}, hit));

    auto* mesh = Add<TdxMesh>(scene);
    EXPECT_FALSE(mesh->RayCastIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, hit));
    scene.SetDesigning(true);
    EXPECT_TRUE(mesh->RayCastIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, hit));
    // Switched off again so that the checks below run as they would outside the designer.
    scene.SetDesigning(false);

    auto* plane = Add<TdxPlane>(scene);
    // The ray passes at 4 from the centre on both axes. A plane of width w reaches w / 2, or 5w
    // while captured, and 4 has to lie between the two for this pair of checks to hold.
    const TdxVector far{4, 4, -5, 1};
    EXPECT_FALSE(plane->RayCastIntersect(far, {0, 0, 1, 0}, hit));
    scene.CapturedObject = plane;
    EXPECT_TRUE(plane->RayCastIntersect(far, {0, 0, 1, 0}, hit));
    scene.CapturedObject = nullptr;

    auto* grid = Add<TdxGrid>(scene);
    grid->SetWidth(4), grid->SetHeight(4);
    EXPECT_TRUE(grid->RayCastIntersect({1, 1, -5, 1}, {0, 0, 1, 0}, hit));
    // Half of the width 4 is 2, so x = 3 meets the grid's plane but lies outside the grid.
    EXPECT_FALSE(grid->RayCastIntersect({3, 1, -5, 1}, {0, 0, 1, 0}, hit));
    EXPECT_NEAR(hit.X, 3, 1e-5); // the plane's point is given even for a miss
}

class DxShapesDrawn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dxGLMakeCurrent()) GTEST_SKIP() << "no OpenGL 3.3 context (EGL on Mesa)";
        FCanvas.reset(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &FBitmap)));
        FScene.CanvasObject = FCanvas.get();
    }
    void TearDown() override { FScene.CanvasObject = nullptr; }
    // Paints the objects in the order given, within a single scene. A failed ASSERT returns from
    // this helper only, not from the test.
    void Frame(const std::vector<TdxVisualObject*>& AObjects) {
        FCanvas->ResetScene();
        ASSERT_TRUE(FCanvas->BeginScene());
        for (TdxRenderState s : {rsGouraud, rsCameraMatrix, rsZWriteOn, rsZTestOn, rsLightOn, rsTexLinear, rsCullCCW})
            FCanvas->SetRenderState(s);
        FCanvas->Clear(0xFF303030);
        for (TdxVisualObject* o : AObjects) Paint(o, FCanvas.get());
        FCanvas->EndScene();
    }
    uint32_t At(int x, int y) const { return FBitmap.Bits()[y * 64 + x]; }

    // Declared before the canvas that draws into it, so that it is destroyed after it.
    TdxBitmap FBitmap{64, 64};
    Owned<TdxGLCanvas> FCanvas;
    TdxTestScene FScene;
};

TEST_F(DxShapesDrawn, PrimitivesShowTheirMaterial) {
    for (TdxVisualObject* o : std::vector<TdxVisualObject*>{new TdxCube(&FScene), new TdxSphere(&FScene),
                                                             new TdxCylinder(&FScene), new TdxRoundCube(&FScene),
                                                             new TdxCone(&FScene)}) {
        FScene.AddRoot(o);
        // Valid because the listed classes all descend from TdxShape; a new entry has to do so as
        // well.
        auto* shape = static_cast<TdxShape*>(o);
        // Unlit, so the tilt set below cannot shade the colour and the pixel must match exactly.
        shape->Material()->SetLighting(false);
        shape->Material()->SetDiffuseColor(0xFF10C020);
        o->Position()->SetPoint({0, 0, -5});
        o->RotateAngle()->SetX(20);
        o->RotateAngle()->SetY(30);
        Frame({o});
        EXPECT_EQ(At(32, 32), 0xFF10C020u) << o->ClassName();
        EXPECT_EQ(At(2, 2), 0xFF303030u) << o->ClassName();
        o->Free();
    }
}

TEST_F(DxShapesDrawn, TextAndImage) {
    auto* text = new TdxText(&FScene);
    FScene.AddRoot(text);
    text->SetText("A");
    text->Font()->SetSize(40);
    text->Material()->SetDiffuseColor(0xFFFFFFFF);
    // The text lies in the XZ plane; the camera looks along -Z, so the object turns it to face it.
    text->Position()->SetPoint({0, 0, -3});
    text->RotateAngle()->SetX(90); // the angles turn the object one by one
    Frame({text});
    int lit = 0;
    for (int i = 0; i < 64 * 64; ++i)
        if ((FBitmap.Bits()[i] & 0xFF) > 0x80) ++lit;
    EXPECT_GT(lit, 10);

    auto* image = new TdxImage(&FScene);
    FScene.AddRoot(image);
    image->Position()->SetPoint({0, 0, -5});
    image->RotateAngle()->SetX(90); // the angles turn the object one by one
    Frame({image}); // no picture: nothing drawn
    // The background has to show through, which proves that an image without a picture leaves no
    // blank rectangle.
    EXPECT_EQ(At(32, 32), 0xFF303030u);
    TdxBitmap picture(2, 2);
    // Both rows of the 2 x 2 picture get one colour, so the result does not depend on how it is
    // filtered or which way up it lies.
    std::fill(picture.Bits(), picture.Bits() + 4, 0xFFC08040u);
    // The image assigns the picture to a bitmap of its own and does not keep this pointer to a
    // local.
    image->SetBitmap(&picture);
    Frame({image});
    EXPECT_EQ(At(32, 32), 0xFFC08040u);
}

} // namespace
} // namespace zf
