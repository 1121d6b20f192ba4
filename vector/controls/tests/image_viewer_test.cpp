// The image viewer: the scale's limits and the wheel, fitting into the view, centring a small picture, the
// data value, a subclass's own image class and the part of the picture that is shown.
#include <gtest/gtest.h>

#include "testkit/temp_dir.h"
#include "vector/controls/image_viewer.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"
#include "vector/scene/image_object.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Its helpers turn animation off, so scale and scroll values can be compared right after the call
// that changes them.
class ImageViewerTest : public ControlsTest {
protected:
    // A viewer whose viewport is W x H (the framed style keeps 2 pixels on every side), holding a
    // PW x PH picture.
    TvxImageViewer* MakeViewer(float W, float H, int PW, int PH) {
        auto* viewer = Add<TvxImageViewer>(0, 0, W + 4, H + 4);
        viewer->SetAnimated(false);
        // This bitmap ends with the method, so the tests read the picture through the viewer's
        // Bitmap afterwards.
        TvxBitmap picture(PW, PH);
        picture.Clear(0xFF4080C0);
        viewer->SetBitmap(&picture);
        return viewer;
    }
    // handled starts false, so a true result means that the viewer itself took the wheel.
    bool Wheel(TvxImageViewer* viewer, int delta) {
        bool handled = false;
        viewer->MouseWheel({}, delta, handled);
        return handled;
    }
};

TEST_F(ImageViewerTest, StartsAsAFramedDraggableView) {
    auto* viewer = Add<TvxImageViewer>(0, 0, 200, 100);
    EXPECT_EQ(viewer->Resource(), "framedscrollboxstyle");
    EXPECT_TRUE(viewer->MouseTracking());
    EXPECT_EQ(viewer->Cursor(), -21);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    EXPECT_FALSE(viewer->IsBestFit());
    EXPECT_EQ(viewer->BackgroundFill()->SolidColor(), 0xFF303030u);
    ASSERT_NE(viewer->Image(), nullptr);
    EXPECT_EQ(viewer->Image()->Parent(), viewer->Content()) << "the inner image lands in the scroll content";
    EXPECT_FALSE(viewer->Image()->HitTest());
    EXPECT_FALSE(viewer->Image()->Stored());
    EXPECT_EQ(viewer->Image()->WrapMode(), vxImageStretch);
    EXPECT_FALSE(viewer->DisableInterpolation());
    // The viewer passes the setting on to its inner image, which does the drawing.
    viewer->SetDisableInterpolation(true);
    EXPECT_TRUE(viewer->Image()->DisableInterpolation());
}

// The scale is held between 0.01 and 100: 0 and -3 are raised, 250 is cut, 2.5 passes unchanged
// and the lower limit itself is allowed.
TEST_F(ImageViewerTest, ScaleStaysWithinItsLimits) {
    auto* viewer = MakeViewer(300, 200, 100, 100);
    const struct {
        float Given, Kept;
    } cases[] = {{0, 0.01f}, {-3, 0.01f}, {250, 100}, {2.5f, 2.5f}, {0.01f, 0.01f}};
    for (const auto& c : cases) {
        viewer->SetBitmapScale(c.Given);
        EXPECT_FLOAT_EQ(viewer->BitmapScale(), c.Kept) << c.Given;
    }
    viewer->SetBitmapScale(2);
    EXPECT_FLOAT_EQ(viewer->Image()->Width(), 200) << "the scale sizes the inner image";
    EXPECT_FLOAT_EQ(viewer->Image()->Height(), 200);
}

// A notch is 120 and adds 0.04, so three give 1 + 3 * 0.04 = 1.12. The sum is compared with a
// tolerance because repeated float additions round. Going down, 0.02 - 0.04 would be negative and
// stops at 0.01.
TEST_F(ImageViewerTest, WheelAddsFourHundredthsPerNotch) {
    auto* viewer = MakeViewer(300, 200, 100, 100);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Wheel(viewer, 120));
    EXPECT_NEAR(viewer->BitmapScale(), 1.12f, 1e-5f);
    viewer->SetBitmapScale(0.02f);
    Wheel(viewer, -120);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 0.01f) << "clamped";
}

TEST_F(ImageViewerTest, WithoutMouseScalingTheWheelScrolls) {
    // The picture is 1000 high in a 200 high view, which gives the vertical bar something to
    // scroll. The wheel turned down then raises the bar's value and leaves the scale at 1.
    auto* viewer = MakeViewer(300, 200, 100, 1000);
    viewer->SetMouseScaling(false);
    ASSERT_NE(viewer->VScrollBar(), nullptr);
    ASSERT_TRUE(viewer->VScrollBar()->Visible());
    const float before = viewer->VScrollBar()->Value();
    EXPECT_TRUE(Wheel(viewer, -120));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    EXPECT_GT(viewer->VScrollBar()->Value(), before);
}

// The scale is the smaller of the two ratios and at most 1. For 800 x 300 in 400 x 300 they are
// 0.5 and 1, which gives 0.5. For 200 x 100 they are 2 and 3, and the result stays at 1.
TEST_F(ImageViewerTest, BestFitShrinksButNeverEnlarges) {
    const struct {
        int W, H;
        float Scale;
    } cases[] = {{4000, 3000, 0.1f}, {200, 100, 1}, {800, 300, 0.5f}, {400, 300, 1}};
    for (const auto& c : cases) {
        auto* viewer = MakeViewer(400, 300, c.W, c.H);
        // Starts from 3 so that an expected 1 has to be set by BestFit and cannot be a leftover of
        // the default.
        viewer->SetBitmapScale(3);
        EXPECT_FALSE(viewer->IsBestFit());
        viewer->BestFit();
        EXPECT_FLOAT_EQ(viewer->BitmapScale(), c.Scale) << c.W << "x" << c.H;
        EXPECT_TRUE(viewer->IsBestFit());
        viewer->SetBitmapScale(viewer->BitmapScale() / 2);
        EXPECT_FALSE(viewer->IsBestFit()) << "a new scale ends the fit";
        viewer->Free();
    }
}

// The free room is split evenly: (300 - 100) / 2 = 100 across and (200 - 100) / 2 = 50 down. A
// picture larger than the view has no free room and sits at 0, 0, with scroll bars to reach the
// rest.
TEST_F(ImageViewerTest, SmallPictureIsCentredLargeOneStartsTopLeft) {
    auto* small = MakeViewer(300, 200, 100, 100);
    EXPECT_FLOAT_EQ(small->Image()->Position()->X(), 100);
    EXPECT_FLOAT_EQ(small->Image()->Position()->Y(), 50);
    small->Free();
    // (300 - 99) / 2 = 100.5 rounds to the even 100; (200 - 101) / 2 = 49.5 rounds to 50.
    auto* odd = MakeViewer(300, 200, 99, 101);
    EXPECT_FLOAT_EQ(odd->Image()->Position()->X(), 100);
    EXPECT_FLOAT_EQ(odd->Image()->Position()->Y(), 50);
    odd->Free();
    auto* large = MakeViewer(300, 200, 600, 400);
    EXPECT_FLOAT_EQ(large->Image()->Position()->X(), 0);
    EXPECT_FLOAT_EQ(large->Image()->Position()->Y(), 0);
    EXPECT_TRUE(large->HScrollBar()->Visible());
    // The width becomes 600 * 2 = 1200, the bar's new maximum. With a viewport of at most 300 the
    // centred value is at least (1200 - 300) / 2 = 450, which the last check bounds from below.
    large->SetBitmapScale(2);
    TvxScrollBar* h = large->HScrollBar();
    EXPECT_FLOAT_EQ(h->Max(), 1200);
    EXPECT_FLOAT_EQ(h->Value(), (h->Max() - h->ViewportSize()) / 2) << "a new scale centres the view";
    EXPECT_GT(h->Value(), 400);
}

// SetData goes by the kind of value: null empties, a bitmap object replaces the picture, another
// object is ignored and a text is taken as a file name. The differing widths 50, 1, 30 and 17 show
// which step took effect.
TEST_F(ImageViewerTest, DataIsTheBitmap) {
    auto* viewer = MakeViewer(300, 200, 50, 40);
    EXPECT_EQ(VariantToObject(viewer->GetData()), viewer->Bitmap());
    // Null leaves a bitmap of one clear pixel and not a missing one, so Bitmap() can still be
    // used.
    viewer->SetData(Null());
    EXPECT_EQ(viewer->Bitmap()->Width(), 1);
    EXPECT_EQ(viewer->Bitmap()->Height(), 1);
    EXPECT_EQ(viewer->Bitmap()->Pixels(0, 0), 0u) << "cleared";

    TvxBitmap other(30, 20);
    viewer->SetData(ObjectToVariant(&other));
    EXPECT_EQ(viewer->Bitmap()->Width(), 30);
    TvxBrush notABitmap(vxBrushSolid, 0xFF000000);
    viewer->SetData(ObjectToVariant(&notABitmap));
    EXPECT_EQ(viewer->Bitmap()->Width(), 30) << "other objects do nothing";

    testkit::TempDir dir;
    TvxBitmap saved(17, 9);
    saved.Clear(0xFFFF0000);
    saved.SaveToFile(dir.File("p.png"));
    viewer->SetData(Variant(dir.File("p.png")));
    EXPECT_EQ(viewer->Bitmap()->Width(), 17);
    EXPECT_EQ(viewer->Bitmap()->Height(), 9);
    viewer->SetData(Variant(dir.File("missing.png")));
    EXPECT_EQ(viewer->Bitmap()->Width(), 17) << "a missing file keeps the picture";
}

TEST_F(ImageViewerTest, ShowBackgroundFillsTheFrameAndRestoresIt) {
    // The style is written out here so that the frame is a shape with a known fill and stroke,
    // which makes the change and the return visible.
    UseSceneStyle(R"(object TvxLayout
  object TvxLayout
    ResourceName = 'frameviewerstyle'
    object TvxRectangle
      ResourceName = 'frame'
      Align = vaContents
      Fill.Color = '#FF112233'
      Stroke.Color = '#FF445566'
      object TvxLayout
        ResourceName = 'content'
        Align = vaClient
      end
    end
  end
end
)");
    auto* viewer = Add<TvxImageViewer>(0, 0, 200, 100);
    viewer->SetResource("frameviewerstyle");
    auto* frame = dynamic_cast<TvxShape*>(viewer->FindResource("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Fill()->SolidColor(), 0xFF112233u);
    // The frame takes the viewer's BackgroundFill, whose default is 0xFF303030, and loses its
    // stroke. The viewer has to remember both from the style to bring them back.
    viewer->SetShowBackground(true);
    EXPECT_EQ(frame->Fill()->SolidColor(), 0xFF303030u);
    EXPECT_EQ(frame->Stroke()->Style(), vxBrushNone);
    viewer->SetShowBackground(false);
    EXPECT_EQ(frame->Fill()->SolidColor(), 0xFF112233u) << "the style's own fill comes back";
    EXPECT_EQ(frame->Stroke()->Style(), vxBrushSolid);
}

// Adds nothing but a class of its own, which lets the test see from the object which class the
// viewer created.
class TMarkedImage : public TvxImage {
    ZF_CLASS(TMarkedImage, TvxImage)
public:
    using TvxImage::TvxImage;
};
ZF_IMPLEMENT_CLASS(TMarkedImage)

TEST_F(ImageViewerTest, SecondConstructorUsesItsImageClass) {
    auto* viewer = Create<TvxImageViewer>(root, TMarkedImage::StaticClass());
    root->AddObject(viewer);
    EXPECT_NE(dynamic_cast<TMarkedImage*>(viewer->Image()), nullptr);
    // Replaces the inner image: it makes a new one and removes the old, so the content still has
    // one child.
    viewer->CreateImageObject();
    EXPECT_NE(dynamic_cast<TMarkedImage*>(viewer->Image()), nullptr) << "made again of the same class";
    EXPECT_EQ(viewer->Content()->ChildrenCount(), 1) << "the old image is gone";
    // A brush class is a valid class reference but does not descend from the image, so the viewer
    // uses TvxImage.
    auto* plain = Create<TvxImageViewer>(root, TvxBrush::StaticClass());
    root->AddObject(plain);
    EXPECT_EQ(plain->Image()->ClassType(), TvxImage::StaticClass()) << "a class that is no image falls back";
}

TEST_F(ImageViewerTest, BitmapRectIsTheVisiblePartOfThePicture) {
    // A scene with a bitmap behind it, so the reported rectangle can be compared with the pixels
    // really drawn.
    testing::TShotScene painted(400, 300);
    auto show = [&](int PW, int PH) {
        auto* viewer = painted.Add<TvxImageViewer>(0, 0, 304, 204);
        viewer->SetAnimated(false);
        TvxBitmap picture(PW, PH);
        picture.Clear(0xFF4080C0);
        viewer->SetBitmap(&picture);
        painted.Paint();
        return viewer;
    };
    TvxImageViewer* viewer = show(100, 100);
    TvxRect r;
    ASSERT_TRUE(viewer->BitmapRect(r));
    // The viewport starts 2 pixels in; the picture sits at (100, 50) in it.
    EXPECT_EQ(r, (TvxRect{102, 52, 202, 152}));
    ASSERT_TRUE(viewer->InnerBitmapRect(r));
    // The inner rectangle ends one pixel earlier on the right and at the bottom: 201 and 151
    // instead of 202 and 152.
    EXPECT_EQ(r, (TvxRect{102, 52, 201, 151}));
    EXPECT_EQ(painted.Shot.Pixels(150, 100), 0xFF4080C0u) << "drawn where reported";
    viewer->Free();
    TvxImageViewer* large = show(600, 400);
    ASSERT_TRUE(large->BitmapRect(r));
    // At 600 x 400 the picture runs past the 300 x 200 view, so the rectangle stops at the
    // content's edge and not at the picture's.
    EXPECT_EQ(r, large->ContentRect()) << "cut to the view";
}

} // namespace
} // namespace zf
