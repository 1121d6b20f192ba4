#include <gtest/gtest.h>

#include "layout/collage/collage_page.h"
#include "layout/collage/image_caption.h"
#include "layout/bitmap/color32.h"
#include "layout/collage/slot_composition.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// A picture whose red and green tell the column (x = red + 256 x green) and whose blue tells the row.
void MakePicture(TcvBitmap32& picture, int w, int h) {
    picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.SetPixel(x, y, Color32(x & 255, x >> 8, std::min(y, 255)));
}

int ColumnOf(TColor32 c) {
    return RedComponent(c) + 256 * GreenComponent(c);
}

class SlotCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.AfterConstruction();
        slot = page.AddSlot();
    }
    void TearDown() override { page.BeforeDestruction(); }
    // Composes the slot into a transparent w x h working bitmap.
    void Compose(int w, int h, bool isPicture = true) {
        target.SetSize(w, h);
        target.Clear(0);
        space.PicturePixelsPerInch = SlotPicturePixelsPerInch(slot);
        space.OrientationMatches = SlotOrientationMatches(slot, w, h);
        DrawSlotPicture(slot, space, &target, picRect, drawnRect, isPicture);
    }
    static void ExpectRect(const TFloatRect& r, double l, double t, double rr, double b) {
        EXPECT_NEAR(r.Left, l, 1e-6);
        EXPECT_NEAR(r.Top, t, 1e-6);
        EXPECT_NEAR(r.Right, rr, 1e-6);
        EXPECT_NEAR(r.Bottom, b, 1e-6);
    }

    TCollagePage page;
    TCollageSlot* slot = nullptr;
    TcvBitmap32 picture, target;
    TSlotDrawingSpace space;
    TFloatRect picRect, drawnRect;
};

TEST_F(SlotCompositionTest, BestFitCentresThePictureAndKeepsOnlyItsArea) {
    MakePicture(picture, 400, 200);
    slot->SetBitmap(&picture);
    Compose(100, 100);
    // Fitted at (0, 25, 100, 75); the drawing is then cut to the picture's area.
    EXPECT_EQ(target.Width(), 100);
    EXPECT_EQ(target.Height(), 50);
    ExpectRect(drawnRect, 0, 0, 100, 50);
    ExpectRect(picRect, 0, 0, 100, 50);
    EXPECT_EQ(AlphaComponent(target.Pixel(0, 0)), 255);
    EXPECT_NEAR(ColumnOf(target.Pixel(99, 10)), 398, 3);
    EXPECT_EQ(target.DrawMode(), dmBlend);
}

TEST_F(SlotCompositionTest, CropShowsTheMiddleAndPanningStopsAtTheEdge) {
    MakePicture(picture, 400, 200);
    slot->SetBitmap(&picture);
    slot->SetFitMode(cfmCrop);
    slot->SetWidth(2); // 200 picture pixels per slot inch
    Compose(100, 100);
    // The window (100, 0, 300, 200): the first column shows picture column 100, the last column 298 or 299.
    EXPECT_NEAR(ColumnOf(target.Pixel(0, 50)), 100, 2);
    EXPECT_NEAR(ColumnOf(target.Pixel(99, 50)), 298, 2);
    EXPECT_FLOAT_EQ(slot->LeftOffset(), 0);

    // Panned 150 picture pixels to the left: the window stops at the picture's edge, the offset follows.
    slot->SetLeftOffset(150.0f / 200);
    Compose(100, 100);
    EXPECT_NEAR(ColumnOf(target.Pixel(0, 50)), 0, 1);
    EXPECT_FLOAT_EQ(slot->LeftOffset(), 100.0f / 200);
    slot->SetLeftOffset(0.9f); // dragging further changes nothing
    Compose(100, 100);
    EXPECT_NEAR(ColumnOf(target.Pixel(0, 50)), 0, 1);
    EXPECT_FLOAT_EQ(slot->LeftOffset(), 100.0f / 200);
    // And the other way, at the right edge.
    slot->SetLeftOffset(-1);
    Compose(100, 100);
    EXPECT_NEAR(ColumnOf(target.Pixel(99, 50)), 398, 2);
    EXPECT_FLOAT_EQ(slot->LeftOffset(), -100.0f / 200);
}

TEST_F(SlotCompositionTest, AutoRotationTurnsALyingPictureInAnUprightSlot) {
    MakePicture(picture, 300, 200);
    slot->SetBitmap(&picture);
    EXPECT_FALSE(SlotOrientationMatches(slot, 100, 200));
    EXPECT_TRUE(SlotOrientationMatches(slot, 100, 101)); // nearly square frames match anything
    Compose(100, 200);
    // Turned: the picture's 300 columns run down the slot, filling it (2:3 in a 1:2 slot: 100 x 150).
    EXPECT_EQ(target.Width(), 100);
    EXPECT_EQ(target.Height(), 150);
    // Turned clockwise and back counter-clockwise: the picture's first column ends at the bottom.
    EXPECT_NEAR(ColumnOf(target.Pixel(50, 149)), 0, 3);
    EXPECT_NEAR(ColumnOf(target.Pixel(50, 0)), 299, 3);

    slot->SetAutoRotateOrientation(false);
    EXPECT_TRUE(SlotOrientationMatches(slot, 100, 200));
    Compose(100, 200);
    EXPECT_EQ(target.Width(), 100);
    EXPECT_NEAR(target.Height(), 67, 1);
}

TEST_F(SlotCompositionTest, FrameShadowOpacityAndOuterLine) {
    MakePicture(picture, 200, 100);
    slot->SetBitmap(&picture);
    slot->SetFitMode(cfmStretch);
    slot->SetFramed(true);
    slot->SetFrameColor(0x0000FF); // red
    Compose(200, 100);
    // 2 % of the shorter side on every edge, and 2 more off the inner right and bottom.
    ExpectRect(picRect, 0, 0, 200, 100);
    ExpectRect(drawnRect, 2, 2, 196, 96);
    EXPECT_EQ(target.Pixel(1, 50), Color32(255, 0, 0));
    EXPECT_EQ(target.Pixel(197, 50), Color32(255, 0, 0));
    EXPECT_NE(target.Pixel(3, 50), Color32(255, 0, 0));

    slot->SetFramed(false);
    slot->SetDropShadow(true);
    slot->SetOuterFramed(true);
    slot->SetOuterFrameColor(0x00FF00);
    MakePicture(picture, 300, 200);
    Compose(300, 200);
    EXPECT_EQ(target.Width(), 308);
    EXPECT_EQ(target.Height(), 208);
    EXPECT_EQ(target.Pixel(0, 0), Color32(0, 255, 0));
    EXPECT_EQ(target.Pixel(299, 199), Color32(0, 255, 0));
    EXPECT_GT(AlphaComponent(target.Pixel(303, 100)), 0); // the shadow on the right
    EXPECT_EQ(target.Pixel(303, 1), 0u);                  // none above its offset

    slot->SetDropShadow(false);
    slot->SetOuterFramed(false);
    slot->SetOpacity(128);
    Compose(300, 200);
    EXPECT_EQ(AlphaComponent(target.Pixel(150, 100)), 128);
}

TEST_F(SlotCompositionTest, CaptionsOnlyOnRealPictures) {
    MakePicture(picture, 200, 100);
    slot->SetBitmap(&picture);
    TImageCaption* caption = slot->Captions()->Add();
    caption->CaptionText()->SetText("%ImageIndex");
    int parsed = 0;
    slot->OnParseText = [&](TObject*, std::string& text) {
        ++parsed;
        text = "Seven";
    };
    Compose(200, 100, false);
    EXPECT_EQ(parsed, 0);
    Compose(200, 100, true);
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(caption->Tag(), slot);
}

TEST_F(SlotCompositionTest, NoPictureGreysTheSlot) {
    Compose(10, 10);
    EXPECT_EQ(AlphaComponent(target.Pixel(5, 5)), 128);
    EXPECT_EQ(RedComponent(target.Pixel(5, 5)), BlueComponent(target.Pixel(5, 5)));
    EXPECT_GT(RedComponent(target.Pixel(5, 5)), 0);
}

} // namespace
} // namespace zf
