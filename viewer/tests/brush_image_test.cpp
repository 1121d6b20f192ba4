// The brush image and its viewer: the layer made on first request and placed on the picture, the events
// passed on, zooming in steps about the point under the pointer, and a viewer whose image carries no brush.
#include <gtest/gtest.h>

#include <cmath>

#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tracks.h"
#include "vector/core/color.h"
#include "vector/scene/image_object.h"
#include "viewer/brush_image.h"
#include "viewer/brush_layer.h"

namespace zf {
namespace {

using testing::ControlsTest;

class BrushImageTest : public ControlsTest {
protected:
    // Animation is off because the tests read the scale and scroll position straight after a zoom.
    // The picture is a local that ends with this call, so the tests rely on the viewer not holding
    // on to the pointer.
    TvxMacBrushImageViewer* MakeViewer(float W, float H, int PW, int PH) {
        auto* viewer = Add<TvxMacBrushImageViewer>(0, 0, W + 4, H + 4);
        viewer->SetAnimated(false);
        // The casts keep the low eight bits, so the pattern repeats every 256 pixels: in a picture
        // 400 wide, column 300 has the same first component as column 44.
        TvxBitmap picture(PW, PH);
        // A picture with a detail: every pixel names its own place.
        for (int y = 0; y < PH; ++y)
            for (int x = 0; x < PW; ++x) picture.SetPixels(x, y, vxColor(uint8_t(x), uint8_t(y), 0x80, 0xFF));
        viewer->SetBitmap(&picture);
        return viewer;
    }
};

TEST_F(BrushImageTest, BrushLayerIsMadeOnceOnFirstShow) {
    auto* viewer = MakeViewer(200, 150, 100, 80);
    TvxMacBrushImage* image = viewer->Image();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->ShowBrush());
    EXPECT_EQ(viewer->Brush(), nullptr);
    int created = 0;
    viewer->SetOnBrushCreated([&](TObject* sender) {
        EXPECT_EQ(sender, viewer);
        ++created;
    });
    image->SetShowBrush(false);
    EXPECT_EQ(image->Brush(), nullptr) << "hiding first creates nothing";
    image->SetShowBrush(true);
    TvxMacBrushLayer* brush = viewer->Brush();
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(dynamic_cast<TvxMacPaintBrush*>(brush));
    EXPECT_EQ(brush->Parent(), image);
    EXPECT_EQ(brush->Bitmap(), image->Bitmap());
    // The mask has the picture's own pixel width, 100, while the layer's width below is that of
    // the picture as shown.
    EXPECT_EQ(brush->MaskBitmap()->Width(), 100);
    EXPECT_EQ(brush->Width(), image->BitmapRect().Right - image->BitmapRect().Left) << "placed on the picture";
    EXPECT_EQ(created, 1);
    image->SetShowBrush(false);
    EXPECT_FALSE(image->ShowBrush());
    image->SetShowBrush(true);
    EXPECT_TRUE(image->ShowBrush());
    // Hiding and showing again reuses the layer, so the event has still come only once.
    EXPECT_EQ(created, 1);
    image->SetDisableInterpolation(true);
    EXPECT_TRUE(brush->DisableInterpolation());

    // Undo events arrive at the viewer; ResetBrush forgets the strokes.
    int undoChanged = 0, afterUndo = 0;
    viewer->SetOnUndoChanged([&](TObject*) { ++undoChanged; });
    viewer->SetOnAfterUndo([&](TObject* sender) {
        EXPECT_EQ(sender, viewer);
        ++afterUndo;
    });
    brush->BrushAt({10, 10}, vxBrushModeNormal);
    EXPECT_EQ(undoChanged, 1);
    viewer->ResetBrush();
    EXPECT_EQ(brush->Path()->Count(), 0);
}

// 0.37 lies between the steps 0.30 and 0.40, and each direction must land on the nearest step on
// its side, not on a multiple of the current scale. The scale is set again before each call
// because the call before it moved it. 100 and 0.01 are the two ends, where a further zoom changes
// nothing.
TEST_F(BrushImageTest, ZoomStepsFromBetweenTwoSteps) {
    auto* viewer = MakeViewer(200, 150, 100, 80);
    viewer->SetBitmapScale(0.37f);
    viewer->ZoomIn();
    EXPECT_NEAR(viewer->BitmapScale(), 0.40f, 1e-6);
    viewer->SetBitmapScale(0.37f);
    viewer->ZoomOut();
    EXPECT_NEAR(viewer->BitmapScale(), 0.30f, 1e-6);
    viewer->SetBitmapScale(100);
    viewer->ZoomIn();
    EXPECT_NEAR(viewer->BitmapScale(), 100, 1e-4) << "the largest step stays";
    viewer->SetBitmapScale(0.01f);
    viewer->ZoomOut();
    EXPECT_NEAR(viewer->BitmapScale(), 0.01f, 1e-6);
}

// The picture is larger than the viewer at scale 1, so there is room to scroll. The pointer stands
// off the viewer's middle on purpose: a zoom about the middle would move the detail under it by
// several pixels, well past the tolerance of 1.
TEST_F(BrushImageTest, ZoomKeepsTheDetailUnderThePointer) {
    auto* viewer = MakeViewer(200, 150, 400, 300);
    viewer->SetBitmapScale(1);
    viewer->Image()->SetShowBrush(true);
    // The picture pixel under a pointer at a scene point.
    auto detailAt = [&](TvxPoint scenePoint) {
        // Local coordinates of the image grow with the zoom; dividing by the scale gives picture
        // pixels, which can be compared before and after.
        const TvxPoint p = viewer->Image()->AbsoluteToLocal(scenePoint);
        const float scale = viewer->BitmapScale();
        return TvxPoint{p.X / scale, p.Y / scale};
    };
    const TvxPoint pointer{120, 70};
    // The viewer learns its zoom point from this move, so it has to come before ZoomIn.
    scene.MouseMoveTo(pointer.X, pointer.Y);
    const TvxPoint before = detailAt(pointer);
    EXPECT_NEAR(viewer->ZoomPoint().X, before.X, 0.01);
    EXPECT_NEAR(viewer->ZoomPoint().Y, before.Y, 0.01);
    ASSERT_TRUE(viewer->ScrollBarsVisible());
    const float scrolled = viewer->HScrollBar()->Value();
    viewer->ZoomIn();
    EXPECT_NEAR(viewer->BitmapScale(), 1.5f, 1e-6);
    EXPECT_NE(viewer->HScrollBar()->Value(), scrolled);
    const TvxPoint after = detailAt(pointer);
    EXPECT_NEAR(after.X, before.X, 1.0);
    EXPECT_NEAR(after.Y, before.Y, 1.0);
    // The brush cursor followed: it sits on the pointer in the layer's coordinates.
    const TvxPoint cursor = viewer->Brush()->AbsoluteToLocal(pointer);
    // No mouse event was sent since the zoom, so the position can only be right if the zoom itself
    // updated it.
    EXPECT_NEAR(viewer->Brush()->MousePos().X, cursor.X, 0.01);
    viewer->ZoomOut();
    EXPECT_NEAR(viewer->BitmapScale(), 1.0f, 1e-6);
    EXPECT_NEAR(detailAt(pointer).X, before.X, 1.0);
}

TEST_F(BrushImageTest, ViewerWithAPlainImageHasNoBrush) {
    // The class argument makes the viewer build a plain TvxImage. Image() and Brush() then give
    // null, and ResetBrush and ZoomIn still have to work.
    auto* viewer = Create<TvxMacBrushImageViewer>(root, TvxImage::StaticClass());
    root->AddObject(viewer);
    viewer->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(viewer->Image(), nullptr);
    EXPECT_EQ(viewer->Brush(), nullptr);
    viewer->ResetBrush();
    viewer->ZoomIn();
    EXPECT_NEAR(viewer->BitmapScale(), 1.5f, 1e-6);
}

} // namespace
} // namespace zf
