// The test scene host itself: its bitmap canvas draws real pixels and its recording canvas records.
#include <gtest/gtest.h>

#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

TEST(TestSceneTest, BitmapCanvasDrawsIntoTheBitmap) {
    // The kit starts before the scene is built, because the host's bitmap constructor creates its
    // canvas through DefaultCanvasClass.
    VxKitInit();
    VxKitInitGdiPlus();
    auto bitmap = MakeOwned<TvxBitmap>(20, 10);
    {
        // The inner block ends the host first: its destructor frees the canvas while the bitmap it
        // draws into still exists, and the pixel is read after that.
        TTestScene scene(bitmap.get());
        TvxCanvas* canvas = scene.Canvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->Scene(), &scene);
        canvas->BeginScene();
        canvas->SetMatrix(IdentityMatrix);
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF0000FFu);
        canvas->FillRect({0, 0, 20, 10}, 0, 0, AllCorners, 1, vxCornerRound);
        canvas->EndScene();
    }
    EXPECT_EQ(bitmap->Scanline(5)[10], 0xFF0000FFu);
}

TEST(TestSceneTest, RecordingCanvasRecordsWithTheMatrix) {
    TTestScene scene(30, 20);
    auto* canvas = scene.Recording();
    ASSERT_NE(canvas, nullptr);
    TvxMatrix m;
    m.m31 = 5;
    canvas->SetMatrix(m);
    canvas->FillEllipse({0, 0, 4, 4}, 0.5f);
    // SetMatrix stores the matrix without recording a call, so FillEllipse is the only entry,
    // carrying its own copy of that matrix.
    ASSERT_EQ(canvas->Calls.size(), 1u);
    EXPECT_EQ(canvas->Calls[0].Name, "FillEllipse");
    EXPECT_EQ(canvas->Calls[0].Matrix.m31, 5);
    EXPECT_EQ(canvas->Calls[0].Opacity, 0.5f);
    // Right 0 <= Left 0 drops this one despite its height of 5.
    scene.AddUpdateRect({0, 0, 0, 5}); // empty: ignored
    scene.AddUpdateRect({1, 1, 5, 5});
    EXPECT_EQ(scene.UpdateRects.size(), 1u);
}

} // namespace
} // namespace zf
