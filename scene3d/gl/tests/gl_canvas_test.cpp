// The OpenGL canvas on Mesa's software renderer: frames drawn into bitmaps and read back rows from the top,
// geometry through the rings (cubes, meshes, even-odd polygons, wrapping), and a canvas without a picture.
#include <gtest/gtest.h>

#include "scene3d/core/camera.h"
#include "scene3d/core/mesh_data.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"

namespace zf {
namespace {

constexpr uint32_t kBack = 0xFF303030;

struct BitmapCanvas {
    explicit BitmapCanvas(int w = 64, int h = 64) : Bitmap(w, h) {
        Canvas.reset(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &Bitmap)));
    }
    // A frame in camera projection (the camera at the origin looking along -Z), cleared to kBack.
    bool Begin(bool AScreen = false) {
        Canvas->ResetScene();
        if (!Canvas->BeginScene()) return false;
        for (TdxRenderState s : {AScreen ? rsScreenMatrix : rsCameraMatrix, rsZTestOn, rsZWriteOn, rsCullCCW, rsSolid})
            Canvas->SetRenderState(s);
        Canvas->Clear(kBack);
        return true;
    }
    void Colour(uint32_t AColor) {
        TdxMaterial m;
        m.SetDiffuseColor(AColor);
        m.SetLighting(false); // the draw colour as it stands
        Canvas->SetMaterial(&m);
    }
    uint32_t At(int x, int y) const { return Bitmap.Bits()[y * Bitmap.Width() + x]; }

    TdxBitmap Bitmap;
    Owned<TdxGLCanvas> Canvas;
};

TdxMatrix Translation(float x, float y, float z) {
    TdxMatrix m = dxIdentityMatrix;
    m.M[3] = {x, y, z, 1};
    return m;
}

class GLCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dxGLMakeCurrent()) GTEST_SKIP() << "no OpenGL 3.3 context (EGL on Mesa)";
    }
};

TEST_F(GLCanvas, CubeFrameReadsBackIntoTheBitmap) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Canvas->HasDevice());
    ASSERT_TRUE(c.Begin());
    c.Colour(0xFFFF0000);
    c.Canvas->SetMatrix(Translation(0, 0, -5));
    c.Canvas->FillCube({0, 0, 0, 1}, {1, 1, 1, 1}, 1);
    c.Canvas->EndScene();
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(c.At(x, y), kBack) << x << "," << y;
    EXPECT_EQ(c.At(32, 32), 0xFFFF0000u);
}

TEST_F(GLCanvas, RowsStartAtTheTopAndYPointsUp) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin());
    c.Colour(0xFF00FF00);
    // A cube above the centre in camera space shows in the upper half of the picture.
    c.Canvas->SetMatrix(Translation(0, 1, -5));
    c.Canvas->FillCube({0, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1}, 1);
    c.Canvas->EndScene();
    int top = 0, bottom = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (c.At(x, y) == 0xFF00FF00u) (y < 32 ? top : bottom)++;
    EXPECT_GT(top, 0);
    EXPECT_EQ(bottom, 0);
}

TEST_F(GLCanvas, NearerCubeHidesTheFartherOne) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin());
    c.Colour(0xFF0000FF);
    c.Canvas->SetMatrix(Translation(0, 0, -4));
    c.Canvas->FillCube({0, 0, 0, 1}, {1, 1, 1, 1}, 1);
    c.Colour(0xFFFF0000);
    c.Canvas->SetMatrix(Translation(0, 0, -8));
    c.Canvas->FillCube({0, 0, 0, 1}, {3, 3, 1, 1}, 1);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(32, 32), 0xFF0000FFu);
}

TEST_F(GLCanvas, CullingCountsWindingsOnTheScreen) {
    // Top left, top right, bottom left: clockwise as the picture shows it.
    const std::vector<TdxColorTexVertexNormal> v{dxColorTexVertexNormal(-1, 1, -5, 0, 0, 1, 0xFFFF00FF, 0, 0),
                                                 dxColorTexVertexNormal(1, 1, -5, 0, 0, 1, 0xFFFF00FF, 0, 0),
                                                 dxColorTexVertexNormal(-1, -1, -5, 0, 0, 1, 0xFFFF00FF, 0, 0)};
    for (auto [cull, shown] : {std::pair{rsCullCCW, true}, {rsCullCW, false}, {rsCullNone, true}}) {
        BitmapCanvas c;
        ASSERT_TRUE(c.Begin());
        c.Canvas->SetRenderState(cull);
        c.Colour(0xFFFF00FF);
        c.Canvas->FillTriangles(v, {0, 1, 2}, 1);
        c.Canvas->EndScene();
        EXPECT_EQ(c.At(28, 28) == 0xFFFF00FFu, shown) << cull;
    }
}

TEST_F(GLCanvas, PolygonFillsByTheEvenOddRule) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin(true));
    c.Canvas->SetRenderState(rsZTestOff);
    // Screen projection turns rows down, and the windings with them.
    c.Canvas->SetRenderState(rsCullNone);
    c.Colour(0xFF00FF00);
    const TvxPolygon square{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}, {65535, 65535},
                            {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    // Screen projection: the outline spans pixels 12.5 to 52.5, the hole 22.5 to 42.5.
    c.Canvas->FillPolygon({32, 32, 0, 1}, {40, 40, 1, 1}, {}, square, 1, true, false, false);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(16, 16), 0xFF00FF00u);
    EXPECT_EQ(c.At(48, 48), 0xFF00FF00u);
    EXPECT_EQ(c.At(32, 32), kBack);
    EXPECT_EQ(c.At(5, 5), kBack);
}

TEST_F(GLCanvas, MeshTrianglesAndRingLimits) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin());
    c.Colour(0xFFFFFF00);
    TdxMeshData mesh;
    mesh.VertexBuffer = {dxTexVertexNormal(-1, -1, 0, 0, 0, 1, 0, 0), dxTexVertexNormal(1, -1, 0, 0, 0, 1, 1, 0),
                         dxTexVertexNormal(1, 1, 0, 0, 0, 1, 1, 1), dxTexVertexNormal(-1, 1, 0, 0, 0, 1, 0, 1)};
    // Both windings, so the quad shows whichever side culling keeps.
    mesh.IndexBuffer = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    c.Canvas->SetMatrix(Translation(0, 0, -5));
    c.Canvas->FillMesh({0, 0, 0, 1}, {1, 1, 1, 1}, &mesh, 1);
    const int afterMesh = c.Canvas->VertexPos();
    EXPECT_EQ(afterMesh, 4 * 36);
    // 65536 vertices draw nothing and leave the ring where it was; 65535 fit.
    TdxMeshData big;
    big.VertexBuffer.assign(65536, dxTexVertexNormal(0, 0, 0, 0, 0, 1, 0, 0));
    big.IndexBuffer = {0, 1, 2};
    c.Canvas->FillMesh({0, 0, 0, 1}, {1, 1, 1, 1}, &big, 1);
    EXPECT_EQ(c.Canvas->VertexPos(), afterMesh);
    big.VertexBuffer.resize(65535);
    c.Canvas->FillMesh({0, 0, 0, 1}, {1, 1, 1, 1}, &big, 1);
    // It did not fit behind the mesh: the ring wrapped to the start.
    EXPECT_EQ(c.Canvas->VertexPos(), 65535 * 36);
    c.Canvas->FillTriangles({dxColorTexVertexNormal(-3, -3, -6, 0, 0, 1, 0xFF0000FF, 0, 0),
                             dxColorTexVertexNormal(-2, -3, -6, 0, 0, 1, 0xFF0000FF, 0, 0),
                             dxColorTexVertexNormal(-2, -2, -6, 0, 0, 1, 0xFF0000FF, 0, 0)},
                            {0, 1, 2, 0, 2, 1}, 1);
    EXPECT_EQ(c.Canvas->VertexPos(), 3 * 36);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(32, 32), 0xFFFFFF00u);
}

// A stored mesh naming vertices it does not have: its whole, valid triangles are drawn, the others dropped.
TEST_F(GLCanvas, MeshTrianglesNamingMissingVerticesAreDropped) {
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin());
    c.Canvas->SetRenderState(rsCullNone);
    c.Colour(0xFFFFFF00);
    TdxMeshData mesh;
    mesh.VertexBuffer = {dxTexVertexNormal(-1, -1, 0, 0, 0, 1, 0, 0), dxTexVertexNormal(1, -1, 0, 0, 0, 1, 1, 0),
                         dxTexVertexNormal(1, 1, 0, 0, 0, 1, 1, 1), dxTexVertexNormal(-1, 1, 0, 0, 0, 1, 0, 1)};
    // The lower right half, then the upper left half through a vertex 9, then a dangling pair.
    mesh.IndexBuffer = {0, 1, 2, 0, 2, 9, 3, 0};
    c.Canvas->SetMatrix(Translation(0, 0, -5));
    c.Canvas->FillMesh({0, 0, 0, 1}, {1, 1, 1, 1}, &mesh, 1);
    c.Canvas->FillTriangles({dxColorTexVertexNormal(-3, -3, -6, 0, 0, 1, 0xFF0000FF, 0, 0)}, {0, 0, 40000}, 1);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(36, 36), 0xFFFFFF00u) << "lower right, inside the kept triangle";
    EXPECT_EQ(c.At(28, 28), kBack) << "upper left, the dropped one";
}

// The bitmap shrank after the canvas took its size: a copy of the frame reads only what the bitmap has.
TEST_F(GLCanvas, CopyToBitsAfterTheBitmapShrank) {
    BitmapCanvas c(32, 32);
    ASSERT_TRUE(c.Begin());
    c.Canvas->Clear(0xFF102030);
    c.Canvas->EndScene();
    c.Bitmap.SetSize(4, 4);
    std::vector<uint32_t> copy(32 * 32, 0);
    c.Canvas->CopyToBits(copy.data());
    EXPECT_EQ(copy[0], c.Bitmap.Bits()[0]);
    EXPECT_EQ(copy[32 * 4], 0u) << "rows past the bitmap's stay as they were";
}

TEST_F(GLCanvas, OnePixelBitmapAndResize) {
    BitmapCanvas c(1, 1);
    ASSERT_TRUE(c.Begin());
    c.Canvas->Clear(0xFF123456);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(0, 0), 0xFF123456u);

    TdxBitmap none(0, 0);
    Owned<TdxCanvas> empty(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &none));
    EXPECT_FALSE(empty->BeginScene());
    empty->EndScene(); // nothing to read into: no fault
}

TEST_F(GLCanvas, WindowCanvasShowsItsFrameInTheImage) {
    for (TdxQuality q : {dxLowQuality, dxSuperHighQuality}) {
        Owned<TdxGLCanvas> canvas(
            As<TdxGLCanvas>(dxNewCanvasFromWindow(TdxGLCanvas::StaticClass(), nullptr, 32, 24, false, q)));
        ASSERT_TRUE(canvas->HasDevice());
        EXPECT_EQ(canvas->Samples() > 0, q == dxSuperHighQuality && canvas->MultiSample2());
        canvas->ResizeBuffer(40, 30);
        canvas->ResetScene();
        ASSERT_TRUE(canvas->BeginScene());
        canvas->Clear(0xFF804020);
        canvas->EndScene();
        ASSERT_NE(canvas->BufferBits(), nullptr);
        EXPECT_EQ(canvas->BufferBits()[0], 0xFF804020u);
        EXPECT_EQ(canvas->BufferBits()[40 * 30 - 1], 0xFF804020u);
        std::vector<uint32_t> copy(40 * 30);
        canvas->CopyToBits(copy.data());
        EXPECT_EQ(copy[40 * 15 + 20], 0xFF804020u);
    }
}

// A quad facing the camera at z = -5 from (-1, 1) to (1, -1), texture (0, 0) at its top left, all normals AN.
std::vector<TdxColorTexVertexNormal> Quad(float AHalf, const TdxVector& AN) {
    return {dxColorTexVertexNormal(-AHalf, AHalf, -5, AN.X, AN.Y, AN.Z, 0xFFFFFFFF, 0, 0),
            dxColorTexVertexNormal(AHalf, AHalf, -5, AN.X, AN.Y, AN.Z, 0xFFFFFFFF, 1, 0),
            dxColorTexVertexNormal(AHalf, -AHalf, -5, AN.X, AN.Y, AN.Z, 0xFFFFFFFF, 1, 1),
            dxColorTexVertexNormal(-AHalf, -AHalf, -5, AN.X, AN.Y, AN.Z, 0xFFFFFFFF, 0, 1)};
}
const std::vector<uint16_t> kQuadIndices{0, 1, 3, 3, 1, 2};

TEST_F(GLCanvas, TexturedPlaneShowsItsTexelsInTheirCorners) {
    TdxBitmap texture(2, 2);
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    std::copy(std::begin(texels), std::end(texels), texture.Bits());
    BitmapCanvas c;
    ASSERT_TRUE(c.Begin());
    c.Canvas->SetRenderState(rsTexNearest);
    TdxMaterial m;
    m.SetBitmapMode(dxTexReplace);
    m.SetLighting(false);
    c.Canvas->SetMaterial(&m);
    // Assign carries no texture object: shapes hand theirs to the canvas's material.
    c.Canvas->Material()->SetTexture(&texture);
    ASSERT_NE(c.Canvas->GetBitmapHandle(&texture), nullptr);
    c.Canvas->FillTriangles(Quad(1.5f, {0, 0, 1, 0}), kQuadIndices, 1);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(20, 20), texels[0]);
    EXPECT_EQ(c.At(44, 20), texels[1]);
    EXPECT_EQ(c.At(20, 44), texels[2]);
    EXPECT_EQ(c.At(44, 44), texels[3]);

    // A changed bitmap is uploaded again on its next use; a tile of 2 repeats it across.
    texture.Bits()[0] = 0xFF808000;
    texture.SetNeedUpdate(true);
    ASSERT_TRUE(c.Begin());
    c.Canvas->SetRenderState(rsTexNearest);
    c.Canvas->Material()->SetBitmapTileX(2);
    c.Canvas->FillTriangles(Quad(1.5f, {0, 0, 1, 0}), kQuadIndices, 1);
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(16, 20), 0xFF808000u);
    EXPECT_EQ(c.At(26, 20), texels[1]);
    EXPECT_EQ(c.At(36, 20), 0xFF808000u);

    // A bitmap that dies takes its texture with it.
    {
        TdxBitmap brief(1, 1);
        c.Canvas->UpdateBitmapHandle(&brief);
        EXPECT_NE(c.Canvas->GetBitmapHandle(&brief), nullptr);
    }
    c.Canvas->Material()->SetTexture(nullptr);
}

TEST_F(GLCanvas, LightsShadeByTheMaterialNotTheVertexColour) {
    BitmapCanvas c;
    c.Canvas->SetLighting(true);
    c.Canvas->SetAmbientColor(0xFF000000);
    TdxLight light; // directional, shining along its +Y
    c.Canvas->ResetScene();
    c.Canvas->AddLight(&light);
    ASSERT_TRUE(c.Canvas->BeginScene());
    for (TdxRenderState s : {rsCameraMatrix, rsZTestOn, rsCullNone}) c.Canvas->SetRenderState(s);
    c.Canvas->Clear(kBack);
    TdxMaterial m;
    m.SetDiffuseColor(0xFFFF0000);
    m.SetLighting(true);
    c.Canvas->SetMaterial(&m);
    c.Canvas->SetMatrix(Translation(-1.1f, 0, 0));
    c.Canvas->FillTriangles(Quad(0.5f, {0, -1, 0, 0}), kQuadIndices, 1); // facing the light
    c.Canvas->SetMatrix(Translation(1.1f, 0, 0));
    c.Canvas->FillTriangles(Quad(0.5f, {0, 1, 0, 0}), kQuadIndices, 1); // turned away: the light's ambient only
    m.SetLighting(false);
    c.Canvas->SetMaterial(&m);
    c.Canvas->SetMatrix(Translation(0, 1.1f, 0));
    c.Canvas->FillTriangles(Quad(0.5f, {0, 1, 0, 0}), kQuadIndices, 1); // unlit: the vertex colour
    c.Canvas->EndScene();
    EXPECT_EQ(c.At(18, 32), 0xFFFF0000u);
    const uint32_t away = c.At(46, 32);
    EXPECT_NEAR(int((away >> 16) & 0xFF), 105, 2);
    EXPECT_EQ(away & 0xFFFF, 0u);
    EXPECT_EQ(c.At(32, 18), 0xFFFFFFFFu);
}

} // namespace
} // namespace zf
