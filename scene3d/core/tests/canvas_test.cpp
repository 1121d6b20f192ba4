// The canvas contract: buffers, the render-state cache and its groups, the screen and camera projections
// (against the perspective divide and GLM), pick rays, materials with opacity, textures and their bitmaps,
// and bitmap objects under names.
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "recording_canvas.h"
#include "scene3d/core/camera.h"
#include "test_scene.h"

namespace zf {
namespace {

Owned<TdxRecordingCanvas> MakeCanvas(int w, int h, bool buffered = false) {
    Owned<TdxRecordingCanvas> canvas(
        As<TdxRecordingCanvas>(dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, w, h, buffered, dxLowQuality)));
    canvas->ResetScene();
    return canvas;
}

// The point through the matrix, divided by W: normalised device coordinates.
TdxVector Project(const TdxMatrix& m, float x, float y, float z) {
    float r[4];
    for (int j = 0; j < 4; ++j) r[j] = x * m(0, j) + y * m(1, j) + z * m(2, j) + m(3, j);
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3], 1};
}

TEST(DxCanvas, BuffersAndSizes) {
    auto canvas = MakeCanvas(0, 0, true);
    ASSERT_NE(canvas->BufferBits(), nullptr); // a 1 x 1 image for a 0 x 0 window
    uint32_t* before = canvas->BufferBits();
    canvas->ResizeBuffer(0, 0);
    EXPECT_EQ(canvas->BufferBits(), before);
    canvas->ResizeBuffer(4, 3);
    EXPECT_EQ(canvas->Width(), 4);
    canvas->BufferBits()[11] = 7; // the whole 4 x 3 image is there (ASan)
    auto plain = MakeCanvas(10, 10);
    plain->ResizeBuffer(0, -3);
    EXPECT_EQ(plain->Width(), 1);
    EXPECT_EQ(plain->Height(), 1);
    EXPECT_EQ(plain->BufferBits(), nullptr);
    EXPECT_THROW(MakeCanvas(1 << 20, 1 << 20, true), Exception);
}

TEST(DxCanvas, RenderStatesApplyOncePerGroupChange) {
    auto canvas = MakeCanvas(8, 8);
    canvas->SetRenderState(rsLightOn);
    canvas->SetRenderState(rsLightOn);
    EXPECT_EQ(canvas->Applied, (std::vector<TdxRenderState>{rsLightOn}));
    canvas->SetRenderState(rsLightOff);
    canvas->SetRenderState(rsLightOn);
    EXPECT_EQ(canvas->Applied.size(), 3u);
    canvas->SetRenderState(rsCullCCW);
    canvas->SetRenderState(rsCullNone);
    EXPECT_FALSE(canvas->RenderStateSet(rsCullCCW));
    EXPECT_TRUE(canvas->RenderStateSet(rsCullNone));
    EXPECT_TRUE(canvas->RenderStateSet(rsLightOn)); // another group stays
    canvas->ResetScene();
    canvas->SetRenderState(rsLightOn);
    EXPECT_EQ(canvas->Applied.back(), rsLightOn);
    EXPECT_EQ(canvas->Applied.size(), 6u);
}

TEST(DxCanvas, ScreenMatrixShowsOneUnitPerPixel) {
    auto canvas = MakeCanvas(800, 600);
    const TdxMatrix m = canvas->GetScreenMatrix();
    const struct {
        float x, y, z, nx, ny;
    } cases[] = {{0, 0, 0, -1, 1}, {800, 600, 0, 1, -1}, {400, 300, 0, 0, 0}, {401, 300, 0, 0.0025f, 0}};
    for (const auto& c : cases) {
        const TdxVector p = Project(m, c.x, c.y, c.z);
        EXPECT_NEAR(p.X, c.nx, 1e-5f) << c.x;
        EXPECT_NEAR(p.Y, c.ny, 1e-5f) << c.y;
        EXPECT_NEAR(p.Z, 0.5005f, 1e-4f);
    }
    EXPECT_GT(Project(m, 400, 300, 1).Z, 0.5005f); // positive Z lies deeper
    const TdxMatrix p = canvas->GetProjectionMatrix();
    const glm::mat4 g = glm::perspectiveRH_ZO(3.1415927f / 4, 800.0f / 600.0f, 1.0f, 1000.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(p(i, j), g[i][j], 1e-6f);
}

TEST(DxCanvas, PickRaysAndCameras) {
    auto canvas = MakeCanvas(800, 600);
    TdxVector pos, dir;
    canvas->Pick(400, 300, 0, pos, dir);
    EXPECT_EQ(pos, (TdxVector{0, 0, 0, 1}));
    EXPECT_NEAR(dir.X, 0, 1e-6f);
    EXPECT_NEAR(dir.Y, 0, 1e-6f);
    EXPECT_NEAR(dir.Z, -1, 1e-6f);

    // A camera at (0, -10, 0) looking along +Y with +Z up: the centre ray runs along +Y from it, and the view
    // matrix is GLM's look-at.
    auto camera = MakeOwned<TdxCamera>();
    canvas->SetCamera(camera.get());
    const glm::mat4 g = glm::lookAtRH(glm::vec3(0, -10, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(canvas->CameraMatrix()(i, j), g[i][j], 1e-6f);
    canvas->Pick(400, 300, 0, pos, dir);
    EXPECT_NEAR(pos.Y, -10, 1e-5f);
    EXPECT_NEAR(dir.Y, 1, 1e-5f);
    // A pixel right of the centre turns the ray to +X.
    canvas->Pick(600, 300, 0, pos, dir);
    EXPECT_GT(dir.X, 0.1f);

    // No camera: the identity view, also after one was set.
    canvas->SetCamera(nullptr);
    EXPECT_EQ(canvas->CameraMatrix(), dxIdentityMatrix);
    EXPECT_EQ(canvas->Camera(), nullptr);

    // The screen ray of a pixel passes through that pixel on the plane z = 0.
    canvas->Pick(100, 50, 1, pos, dir);
    const float t = -pos.Z / dir.Z;
    EXPECT_NEAR(pos.X + t * dir.X, 100, 1e-2f);
    EXPECT_NEAR(pos.Y + t * dir.Y, 50, 1e-2f);
}

TEST(DxCanvas, MaterialsWithOpacityAndFillRect) {
    auto canvas = MakeCanvas(8, 8);
    TdxMaterial m;
    int changes = 0;
    m.SetOnChange([&](TObject*) { ++changes; });
    canvas->SetMaterial(&m, 0.5f);
    EXPECT_EQ(m.DiffuseColor(), 0xFF707070u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(canvas->Material()->DiffuseColor(), 0x7F707070u);
    canvas->ResetScene();
    EXPECT_EQ(canvas->Material()->DiffuseColor(), 0u);
    EXPECT_EQ(canvas->CurrentMatrix(), dxIdentityMatrix);

    canvas->FillRect({10, 20, 30, 60}, 2, 1);
    EXPECT_EQ(canvas->LastCenter, (TdxVector{20, 40, 0, 1}));
    EXPECT_EQ(canvas->LastSize, (TdxVector{20, 40, 2, 1}));
    ASSERT_EQ(canvas->LastPolygon.size(), 5u);
    EXPECT_EQ(canvas->LastPolygon[2].X, 30);
}

TEST(DxCanvas, TexturesFollowTheirBitmaps) {
    auto canvas = MakeCanvas(8, 8);
    auto bitmap = MakeOwned<TdxBitmap>(2, 2);
    TdxBitmap empty;
    empty.SetNeedUpdate(true);
    canvas->UpdateBitmapHandle(&empty);
    EXPECT_FALSE(empty.NeedUpdate());
    EXPECT_TRUE(empty.NotifyList().empty());
    canvas->UpdateBitmapHandle(bitmap.get());
    canvas->AddBitmapHandle(bitmap.get(), reinterpret_cast<void*>(0x10));
    canvas->AddBitmapHandle(bitmap.get(), reinterpret_cast<void*>(0x20));
    EXPECT_EQ(canvas->GetBitmapHandle(bitmap.get()), reinterpret_cast<void*>(0x10));
    ASSERT_EQ(bitmap->NotifyList().size(), 1u);
    bitmap->SetSize(3, 3); // reallocation drops the texture
    EXPECT_EQ(canvas->FreedTextures, (std::vector<TdxBitmap*>{bitmap.get()}));
    EXPECT_EQ(canvas->GetBitmapHandle(bitmap.get()), nullptr);
    canvas->UpdateBitmapHandle(bitmap.get());
    canvas->AddBitmapHandle(bitmap.get(), reinterpret_cast<void*>(0x30));
    // The canvas goes first: the bitmap no longer knows it (ASan would see a stale pointer on SetSize).
    canvas.reset();
    EXPECT_TRUE(bitmap->NotifyList().empty());
    bitmap->SetSize(1, 1);

    auto other = MakeCanvas(8, 8);
    auto dying = MakeOwned<TdxBitmap>(1, 1);
    other->UpdateBitmapHandle(dying.get());
    TdxBitmap* dyingPtr = dying.get();
    dying.reset();
    EXPECT_EQ(other->FreedTextures, (std::vector<TdxBitmap*>{dyingPtr}));
}

TEST(DxCanvas, BitmapTakesTheCanvasImage) {
    auto canvas = MakeCanvas(3, 2, true);
    TdxBitmap bitmap;
    int changes = 0;
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    bitmap.Assign(canvas.get());
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Bits()[5], 0xFF000005u);
}

TEST(DxBitmapObject, NamedByTheLastNameSet) {
    auto object = MakeOwned<TdxBitmapObject>();
    object->SetName("Picture");
    EXPECT_EQ(dxFindNamedBitmap("picture"), object->Bitmap());
    object->SetResourceName("Sky");
    EXPECT_EQ(dxFindNamedBitmap("picture"), nullptr);
    EXPECT_EQ(dxFindNamedBitmap("SKY"), object->Bitmap());
    object->SetResourceName("");
    EXPECT_EQ(dxFindNamedBitmap("sky"), object->Bitmap());
    TdxMaterial m;
    m.SetBitmap("Sky");
    EXPECT_EQ(m.GetTexture(), object->Bitmap());
    object.reset();
    EXPECT_EQ(m.GetTexture(), nullptr);
}

} // namespace
} // namespace zf
