// The image box: the scale kept within 1 % .. 10 000 %, wheel zooming through the fixed steps, the best fit,
// the dynamic click to 100 % and back, the overlays it hosts and the image sized without a picture.
#include <gtest/gtest.h>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"
#include "vector/controls/tests/controls_fixture.h"
#include "viewer/crop_layer.h"
#include "viewer/image32.h"
#include "viewer/image_box.h"
#include "viewer/marker_layer.h"
#include "viewer/straighten_layer.h"

namespace zf {
namespace {

// Drives an image box with direct calls and simulated mouse events, then checks its scale, its
// notifications, its overlays and the pixels it paints. Before each test the fixture sets up a
// receiver that records notifications whose command starts with "Image", and an opaque 800 x 600
// picture. A test makes a box, gives it a bitmap, changes its state and reads the result at once.
// The pictures belong to the fixture and are lent to the box by pointer, so they must stay alive
// while a box shows them. The last test paints into a bitmap scene of its own instead of the
// fixture's.
class ImageBoxTest : public testing::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The notifier globals come up before the receiver and go down after it, so the receiver
        // exists only while they do; TearDown mirrors this order.
        InitXomNotifierGlobals();
        receiver.reset(Create<TxomNotifyReceiver>());
        receiver->SetOnNotification([this](TObject*, const std::string& command, TcvElement* data) {
            // rfind with position 0 matches only at the start of the command, so notifications
            // without that prefix touch neither heard nor lastX.
            if (command.rfind("Image", 0) != 0) return;
            heard.push_back(command);
            // lastX keeps its earlier value when a notification carries no X.
            if (data && data->FindProp("X")) lastX = data->GetProp("X").AsDouble();
        });
        picture.SetSize(800, 600);
        picture.Clear(0xFF446688);
    }
    void TearDown() override {
        receiver.reset();
        DoneXomNotifierGlobals();
        ControlsTest::TearDown();
    }
    TvxImage32Box* MakeBox(float W, float H) {
        auto* box = Add<TvxImage32Box>(0, 0, W, H);
        // The tests read the scale and layout straight after a call, so the box must not still be
        // moving towards them.
        box->SetAnimated(false);
        return box;
    }

    // Pictures outlive the boxes that show them: the fixture frees the boxes first.
    TvxBitmap32 picture, big, small;
    Owned<TxomNotifyReceiver> receiver;
    std::vector<std::string> heard;
    double lastX = -1;
};

TEST_F(ImageBoxTest, ScaleIsClampedAndWheelStepsThroughTheZoomSteps) {
    TvxImage32Box* box = MakeBox(300, 200);
    box->SetBitmap(&picture);
    box->SetBitmapScale(0);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.01f);
    box->SetBitmapScale(250);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 100);

    // Each wheel turn goes to the next fixed step in its direction, whatever the size of Delta:
    // 1600 moves 0.5 only to 0.6, and -1 is enough to move 1.5 to 1. A scale between steps, such
    // as 0.37, goes to its neighbours 0.4 or 0.3, and the two limits stay where they are.
    struct Case {
        float From;
        int Delta;
        float To;
    } cases[] = {{1, 120, 1.5f},   {1, -120, 0.9f}, {0.37f, 120, 0.4f}, {0.37f, -120, 0.3f},
                 {0.01f, -120, 0.01f}, {100, 120, 100}, {0.5f, 1600, 0.6f}, {1.5f, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From * 100);
        box->SetBitmapScale(c.From);
        bool handled = false;
        box->MouseWheel({}, c.Delta, handled);
        EXPECT_FLOAT_EQ(box->BitmapScale(), c.To);
        // The wheel counts as handled even at a limit, where the scale does not change.
        EXPECT_TRUE(handled);
    }
    // One notification for each of the eight turns, including the two at the limits.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ImageMouseWheel"), 8);
    box->SetBitmapScale(1);
    box->ZoomIn();
    EXPECT_FLOAT_EQ(box->BitmapScale(), 1.5f);
    // Two steps down from 1.5: first to 1, then to 0.9.
    box->ZoomOut();
    box->ZoomOut();
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.9f);

    // Without mouse scaling the wheel leaves the scale alone.
    box->SetMouseScaling(false);
    bool handled = false;
    box->MouseWheel({}, 120, handled);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.9f);
}

TEST_F(ImageBoxTest, BestFitNeverEnlarges) {
    // The style's frame takes 2 pixels on each side: the view is 802 x 602, without scroll bars while the
    // picture is shown small.
    TvxImage32Box* box = MakeBox(806, 606);
    big.SetSize(4000, 3000);
    box->SetBitmap(&big);
    // At 0.1 the picture is only 400 x 300, so no scroll bar takes room from the view while it is
    // measured.
    box->SetBitmapScale(0.1f);
    ASSERT_NE(box->StyleContent(), nullptr);
    ASSERT_FLOAT_EQ(box->StyleContent()->Width(), 802);
    // The raw ratios are 802 / 4000 = 0.2005 and 602 / 3000 = 0.2007, yet the fit is exactly 0.2.
    EXPECT_FLOAT_EQ(box->BestFitScale(), 0.2f);
    box->FitImage();
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.2f);
    EXPECT_TRUE(box->Fitted());
    small.SetSize(200, 100);
    box->SetBitmap(&small);
    // 200 x 100 would fit about four times over, but the fit stops at 100 %.
    EXPECT_FLOAT_EQ(box->BestFitScale(), 1);
    box->SetBitmap(nullptr);
    EXPECT_FLOAT_EQ(box->BestFitScale(), 1) << "no picture";
}

TEST_F(ImageBoxTest, AutoScaleRefitsOnResizeAndAManualScaleEndsTheFit) {
    TvxImage32Box* box = MakeBox(300, 200);
    box->SetBitmap(&picture);
    box->SetAutoScale(true);
    const float fitted = box->BitmapScale();
    // Even without the frame 200 / 600 is about 0.33, so 0.5 is a loose upper bound that does not
    // depend on the style.
    EXPECT_LT(fitted, 0.5f);
    EXPECT_TRUE(box->Fitted());
    EXPECT_FLOAT_EQ(box->Image()->Width(), 800 * fitted);
    // The smaller box allows at most 200 / 800 = 0.25, so a refit has to lower the scale without
    // another call.
    box->SetBounds(0, 0, 200, 150);
    EXPECT_LT(box->BitmapScale(), fitted);
    EXPECT_TRUE(box->Fitted());
    box->SetAutoScale(false);
    box->SetBitmapScale(0.3f);
    EXPECT_FALSE(box->Fitted());
}

TEST_F(ImageBoxTest, DynamicClickZoomsTo100AndTheReleaseReturns) {
    TvxImage32Box* box = MakeBox(400, 300);
    box->SetBitmap(&picture);
    box->FitImage();
    const float fitted = box->BitmapScale();
    // The press only zooms when the fit is below 100 %, so the rest of the test depends on this.
    ASSERT_LT(fitted, 1);
    const TvxPoint centre = Centre(box);
    const TvxPoint local = box->Image()->AbsoluteToLocal(centre);
    // Local coordinates of the image are scaled, so dividing by the scale gives picture pixels. At
    // 100 % the two are the same, which lets the point be compared directly after the press.
    const TvxPoint before{local.X / fitted, local.Y / fitted};
    scene.MouseMoveTo(centre.X, centre.Y);
    scene.MouseDownAt(mbLeft, centre.X, centre.Y);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "ImageDynaMouse");
    EXPECT_NEAR(lastX, centre.X, 1e-3);
    // The picture point that was pressed stays under the pointer.
    const TvxPoint under = box->Image()->AbsoluteToLocal(centre);
    EXPECT_NEAR(under.X, before.X, 1);
    EXPECT_NEAR(under.Y, before.Y, 1);
    scene.MouseUpAt(mbLeft, centre.X, centre.Y);
    EXPECT_FLOAT_EQ(box->BitmapScale(), fitted);
    // The release brings back the fitted state as well as the number.
    EXPECT_TRUE(box->Fitted());
    EXPECT_EQ(heard.back(), "ImageDynaMouseRelease");

    // At 100 % a press changes nothing; a double click never zooms.
    box->SetBitmapScale(1);
    scene.MouseDownAt(mbLeft, centre.X, centre.Y);
    scene.MouseUpAt(mbLeft, centre.X, centre.Y);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 1);
    box->SetBitmapScale(0.5f);
    // A plain press at 0.5 would zoom to 100 %; the double-click state is what prevents it here.
    scene.MouseDownAt(mbLeft, centre.X, centre.Y, {ssDouble});
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.5f);
    scene.MouseUpAt(mbLeft, centre.X, centre.Y);
}

TEST_F(ImageBoxTest, APickingImageFollowsThePointerOnlyWhilePicking) {
    TvxImage32Box* box = MakeBox(400, 300);
    box->SetBitmap(&picture);
    box->SetBitmapScale(0.5f);
    TvxCaptionedImage32* image = box->CaptionedImage();
    // Converts at the moment of the call, so a point must be taken again after the image has moved
    // or changed scale.
    auto at = [&](float X, float Y) { return box->Image()->LocalToAbsolute({X, Y}); };
    TvxPoint p = at(120, 60);
    scene.MouseMoveTo(p.X, p.Y);
    box->SetPicking(true);
    ASSERT_TRUE(box->Picking());
    for (const TvxPoint& local : {TvxPoint{300, 100}, TvxPoint{40, 20}}) {
        p = at(local.X, local.Y);
        scene.MouseMoveTo(p.X, p.Y);
        EXPECT_NEAR(image->MousePos().X, local.X, 0.5f);
        EXPECT_NEAR(image->MousePos().Y, local.Y, 0.5f);
    }
    box->SetPicking(false);
    p = at(200, 150);
    scene.MouseMoveTo(p.X, p.Y);
    // The pointer is now at 200, but the image still holds 40, the last position it got while
    // picking.
    EXPECT_NEAR(image->MousePos().X, 40, 0.5f) << "not picking: the box keeps its moves";
}

TEST_F(ImageBoxTest, PickingReportsThePixelUnderAClickFromTheCopyTakenAtTheStart) {
    TvxImage32Box* box = MakeBox(400, 300);
    // Left half dark, right half light; shown at half size.
    picture.ClearRect({400, 0, 800, 600}, 0xFFF0EBFA);
    box->SetBitmap(&picture);
    box->SetBitmapScale(0.5f);
    std::vector<TvxColor> picks;
    box->SetOnWBPointSelect([&](TObject* sender, TvxColor color) {
        EXPECT_EQ(sender, box->CaptionedImage()); // the image's own event, passed on
        picks.push_back(color);
    });
    auto at = [&](float X, float Y) { return box->Image()->LocalToAbsolute({X, Y}); };
    // Not picking: a click zooms (at half size), it picks nothing.
    TvxPoint right = at(300, 100);
    scene.MouseDownAt(mbLeft, right.X, right.Y);
    scene.MouseUpAt(mbLeft, right.X, right.Y);
    EXPECT_TRUE(picks.empty());
    // Taken again because the click before it zoomed the image and returned.
    right = at(300, 100);
    const TCursor before = ScreenCursor();

    box->SetPickMode(3);
    box->SetPicking(true);
    EXPECT_TRUE(box->Picking());
    EXPECT_EQ(ScreenCursor(), crToolColorPickerW);
    // The picture changes after picking began: picks still read the copy.
    picture.Clear(0xFF000000);
    // At half size, local (40, 20) is picture pixel (80, 40), in the dark half.
    const TvxPoint left = at(40, 20);
    scene.MouseDownAt(mbLeft, right.X, right.Y);
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.5f) << "a pick never zooms";
    scene.MouseUpAt(mbLeft, right.X, right.Y);
    scene.MouseDownAt(mbLeft, left.X, left.Y);
    scene.MouseUpAt(mbLeft, left.X, left.Y);
    ASSERT_EQ(picks.size(), 2u);
    // The picture is black by now, so these two colours can only come from the copy.
    EXPECT_EQ(picks[0], 0xFFF0EBFAu);
    EXPECT_EQ(picks[1], 0xFF446688u);
    EXPECT_EQ(box->PickedPixel().X, 80);
    EXPECT_EQ(box->PickedPixel().Y, 40);
    // Outside the picture nothing is picked.
    const TvxPoint outside = at(-5, 10);
    scene.MouseDownAt(mbLeft, outside.X, outside.Y);
    scene.MouseUpAt(mbLeft, outside.X, outside.Y);
    EXPECT_EQ(picks.size(), 2u);
    // Changing the mode during picking switches the cursor at once.
    box->SetPickMode(1);
    EXPECT_EQ(ScreenCursor(), crToolColorPickerB);
    box->SetPicking(false);
    EXPECT_FALSE(box->Picking());
    EXPECT_EQ(ScreenCursor(), before);
    scene.MouseDownAt(mbLeft, left.X, left.Y);
    scene.MouseUpAt(mbLeft, left.X, left.Y);
    EXPECT_EQ(picks.size(), 2u);

    // An empty picture cannot be picked from.
    TvxImage32Box* empty = MakeBox(100, 100);
    // Without a bitmap the request is refused and the box stays out of picking.
    empty->SetPicking(true);
    EXPECT_FALSE(empty->Picking());
}

TEST_F(ImageBoxTest, OverlaysToggleAndAreFreedOnHide) {
    TvxImage32Box* box = MakeBox(400, 300);
    box->SetBitmap(&picture);
    box->ShowCropLayer({-50, 0, 100, 100});
    TvxImage32CropLayer* crop = box->CropLayer();
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->Visible());
    EXPECT_EQ(crop->Parent(), box->Image());
    EXPECT_FLOAT_EQ(crop->CropRect().Left, 0) << "the starting rectangle is constrained";
    // A second call hides the layer but keeps the same object; a third shows it again.
    box->ShowCropLayer({});
    EXPECT_EQ(box->CropLayer(), crop);
    EXPECT_FALSE(crop->Visible());
    // Keys reach the crop layer first.
    box->ShowCropLayer({});
    uint16_t key = 65;
    char32_t ch = U'a';
    // Ctrl+A selects the whole picture, so the right edge becomes 800, in picture pixels.
    box->KeyDown(key, ch, {ssCtrl});
    EXPECT_FLOAT_EQ(crop->CropRect().Right, 800);
    // Unlike the toggle, this drops the layer, so the crop pointer must not be used after it.
    box->HideCropLayer();
    EXPECT_EQ(box->CropLayer(), nullptr);

    box->ShowStraightenLayer(12.5f);
    ASSERT_NE(box->StraightenLayer(), nullptr);
    EXPECT_FLOAT_EQ(box->StraightenLayer()->Angle(), 12.5f);
    TvxImage32Markers given;
    given.Add();
    box->ShowMarkerLayer(&given, nullptr);
    ASSERT_NE(box->MarkerLayer(), nullptr);
    EXPECT_EQ(box->MarkerLayer()->Markers()->Count(), 1);
    EXPECT_NE(box->MarkerLayer()->Markers()->Items(0), given.Items(0)) << "copied, not shared";
    box->FreeOverlays();
    EXPECT_EQ(box->StraightenLayer(), nullptr);
    EXPECT_EQ(box->MarkerLayer(), nullptr);
}

TEST_F(ImageBoxTest, WithoutAPictureTheImageIsHalfTheBox) {
    TvxImage32Box* box = MakeBox(400, 300);
    box->Realign();
    EXPECT_FLOAT_EQ(box->Image()->Width(), 200);
    EXPECT_FLOAT_EQ(box->Image()->Height(), 150);
    EXPECT_TRUE(VarIsEmpty(box->GetData()));
    box->SetBitmap(&picture);
    // Null data shrinks the bitmap the caller lent, which shows that the box works on it directly
    // and not on a copy.
    box->SetData(Null());
    EXPECT_EQ(picture.Width(), 1);
}

// A picture that covers the box with opaque pixels spares the fills under it, and the frame's clear, once it
// is known to be opaque (from its second paint after a change on): each frame, painted over stale pixels of
// another colour, must equal the one painted before, scrolled, zoomed, reduced, magnified, fitted,
// half-transparent and smaller than the box; so must the part of a frame a smaller pending rectangle repaints.
TEST_F(ImageBoxTest, FillsUnderAnOpaquePictureAreSparedWithoutChangingTheFrame) {
    // Colours depend on x and y, so a shifted or wrongly scaled frame shows up as differing
    // pixels. With halfClear, each pixel where x + y divides by 3 gets alpha 0x80.
    auto pattern = [](TvxBitmap32& p, int W, int H, bool halfClear) {
        p.SetSize(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                p.Bits()[int64_t(y) * W + x] = halfClear && (x + y) % 3 == 0
                                                   ? 0x80402010u
                                                   : 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 |
                                                         uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
    };
    // Declared before the scene, so it is destroyed after the box that shows it.
    TvxBitmap32 halfClear;
    pattern(big, 600, 400, false);
    pattern(small, 90, 50, false);
    pattern(halfClear, 600, 400, true);
    testing::TShotScene shot(240, 160);
    auto* box = shot.Add<TvxImage32Box>(0, 0, 240, 160);
    box->SetAnimated(false);
    box->ApplyResource();
    // A Scale of 0 stands for fitting the image, a Scroll of 0 leaves the bars alone, and Covers
    // says whether the picture should hide everything beneath it.
    struct Case {
        const char* Name;
        TvxBitmap32* Picture;
        float Scale;
        float Scroll;
        bool Covers;
    } cases[] = {
        {"scrolled at 100 %", &big, 1, 37, true},   {"zoomed in a step", &big, 0.6f, 0, true},
        {"reduced below half", &big, 0.45f, 11, true}, {"magnified", &big, 3, 120, true},
        {"fitted", &big, 0, 0, true},                {"half-transparent", &halfClear, 1, 37, false},
        {"smaller than the box", &small, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        box->SetBitmap(c.Picture);
        if (c.Scale == 0) box->FitImage();
        else box->SetBitmapScale(c.Scale);
        // Chosen by the case's name, so renaming the case would drop the extra step.
        if (std::string(c.Name) == "zoomed in a step") box->ZoomIn();
        if (c.Scroll != 0 && box->HScrollBar()) box->HScrollBar()->SetValue(c.Scroll);
        if (c.Scroll != 0 && box->VScrollBar()) box->VScrollBar()->SetValue(c.Scroll / 2);
        shot.Paint();
        // The first paint after the change serves as the reference for the later ones.
        const std::vector<uint32_t> before(shot.Shot.Bits(), shot.Shot.Bits() + 240 * 160);
        auto expectFrame = [&](const TvxRect& part) {
            int differing = 0, firstX = -1, firstY = -1;
            // The count goes up only for pixels that differ, and the first of them is kept for the
            // message.
            for (int y = int(part.Top); y < int(part.Bottom); ++y)
                for (int x = int(part.Left); x < int(part.Right); ++x)
                    if (shot.Shot.Bits()[y * 240 + x] != before[size_t(y * 240 + x)] && differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
        };
        // Magenta stands for stale pixels: a spared fill that the picture does not really cover
        // would leave it visible.
        shot.Shot.Clear(0xFFFF00FF);
        shot.Paint();
        TvxRect area;
        EXPECT_EQ(box->Image()->OpaqueArea(area), c.Covers);
        TvxRect cover;
        EXPECT_EQ(shot.Root->OpaqueCover(cover), c.Covers);
        expectFrame({0, 0, 240, 160});
        const TvxRect pending{30.5f, 20.25f, 170.75f, 120.5f};
        shot.Shot.Clear(0xFFFF00FF);
        testing::PaintScene(shot.Scene, &pending);
        // The fractional rectangle is widened to whole pixels, from 30.5 to 30 and from 170.75 to
        // 171. Outside it the magenta may remain, so only this part is compared.
        expectFrame({30, 20, 171, 121});
    }
}

} // namespace
} // namespace zf
