// The image control: the grid lines where they fall, the interpolation chosen for each way the picture is
// shown, change events from the picture, and a teardown that leaves the shared picture alive.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/bitmap32.h"
#include "rtl/string_list.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/tests/test_scene.h"
#include "viewer/image32.h"

namespace zf {
namespace {

// Records the interpolation each paint of the picture used.
class TSpyImage32 : public TvxImage32 {
public:
    using TvxImage32::TvxImage32;
    // A test clears this before a paint, so the first entry is the choice made for that paint.
    std::vector<bool> Fast;
    std::vector<int32_t> Quality;
    // Notes the global quality before the base class draws, so the entry is the value in force
    // during this paint.
    void PaintImage() override {
        Quality.push_back(CanvasHighSpeedQuality);
        TvxImage32::PaintImage();
    }
    void SetDisableInterpolation(bool Value) override {
        // The first call is noted even if it changes nothing, since the choice may equal the
        // current value; after that only real changes are noted.
        if (Value != DisableInterpolation() || Fast.empty()) Fast.push_back(Value);
        TvxImage32::SetDisableInterpolation(Value);
    }
};

class Image32Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartControlsKit(); }
    void SetUp() override {
        picture.SetSize(100, 80);
        picture.Clear(0xFF336699);
        image = Create<TvxImage32>();
        scene.AddObject(image);
    }
    // A test that freed the image itself sets the pointer to null, and then nothing is left to do
    // here.
    void TearDown() override {
        if (image) {
            scene.RemoveObject(image);
            image->Free();
        }
    }
    // The lines drawn since the last clear, as (x1, y1, x2, y2).
    std::vector<TvxRect> Lines() {
        std::vector<TvxRect> lines;
        for (const auto& call : scene.Recording()->Calls)
            if (call.Name == "DrawLine") lines.push_back(call.Rect);
        return lines;
    }

    testing::TTestScene scene{400, 300};
    TvxBitmap32 picture;
    TvxImage32* image = nullptr;
};

TEST_F(Image32Test, StartsWithTheGoldenRuleHiddenAndNoPicture) {
    EXPECT_EQ(image->GridRule(), grGoldenRule);
    EXPECT_EQ(image->GridSize(), 50);
    EXPECT_FALSE(image->ShowGrid());
    EXPECT_FALSE(image->ShowSharpened());
    EXPECT_EQ(image->Bitmap32(), nullptr) << "the image's own bitmap is no picture";
}

TEST_F(Image32Test, GridLinesFallOnHalfStrokeOffsets) {
    // Xs and Ys hold the expected lines in drawing order, each a whole position plus 0.375. A grid
    // 120 wide with step 50 gives 0, 50 and 100; thirds of 100 give 33.3, rounded to 33, and 66.7,
    // rounded to 67.
    struct Case {
        TvxGridRule Rule;
        float W, H;
        std::vector<float> Xs, Ys;
    } cases[] = {
        {grGrid, 120, 80, {0.375f, 50.375f, 100.375f}, {0.375f, 50.375f}},
        {grThirdsRule, 100, 100, {33.375f, 67.375f}, {33.375f, 67.375f}},
        // 100 / phi = 61.8 becomes 62, 100 - 61.8 = 38.2 becomes 38.
        {grGoldenRule, 100, 100, {62.375f, 38.375f}, {62.375f, 38.375f}},
        // 37.5 / 3 = 12.5 rounds to even: 12; 37.5 - 12.5 = 25.
        {grThirdsRule, 37.5f, 37.5f, {12.375f, 25.375f}, {12.375f, 25.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Rule));
        image->SetGridRule(c.Rule);
        scene.Recording()->Calls.clear();
        image->PaintGrid({0, 0, c.W, c.H});
        std::vector<float> xs, ys;
        for (const TvxRect& l : Lines()) {
            // Equal x values at both ends mark a vertical line. The grid is painted directly, so
            // no other lines are in the recording.
            if (l.Left == l.Right) {
                xs.push_back(l.Left);
                EXPECT_FLOAT_EQ(l.Top, c.H - 0.375f) << "verticals run from the bottom up";
                EXPECT_FLOAT_EQ(l.Bottom, 0.375f);
            } else {
                ys.push_back(l.Top);
                EXPECT_FLOAT_EQ(l.Left, c.W - 0.375f) << "horizontals run from the right";
            }
        }
        EXPECT_EQ(xs, c.Xs);
        EXPECT_EQ(ys, c.Ys);
    }
    const float grid = 0.4f, rule = 0.7f;
    image->SetGridRule(grGrid);
    scene.Recording()->Calls.clear();
    image->PaintGrid({0, 0, 120, 80});
    // The opacity is read from the last recorded call: the plain grid is fainter than the
    // composition rules.
    EXPECT_FLOAT_EQ(scene.Recording()->Calls.back().Opacity, grid);
    image->SetGridRule(grThirdsRule);
    scene.Recording()->Calls.clear();
    image->PaintGrid({0, 0, 120, 80});
    EXPECT_FLOAT_EQ(scene.Recording()->Calls.back().Opacity, rule);
    image->SetGridRule(grNone);
    scene.Recording()->Calls.clear();
    image->PaintGrid({0, 0, 120, 80});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(Image32Test, PaintDrawsThePictureThenTheGridOnlyWithAPicture) {
    image->SetBounds(0, 0, 120, 80);
    image->SetShowGrid(true);
    image->SetGridRule(grGrid);
    scene.Recording()->Calls.clear();
    image->Paint();
    EXPECT_TRUE(scene.Recording()->Calls.empty()) << "no picture: nothing of its own, no grid";

    image->SetBitmap32(&picture);
    scene.Recording()->Calls.clear();
    image->Paint();
    const auto names = scene.Recording()->Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawBitmap"), 1);
    // The 120 by 80 grid has three verticals and two horizontals.
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_LT(std::find(names.begin(), names.end(), "DrawBitmap") - names.begin(),
              std::find(names.begin(), names.end(), "DrawLine") - names.begin())
        << "the grid lies over the picture";

    // Switching the rule alone asks for no repaint.
    scene.UpdateRects.clear();
    image->SetGridRule(grThirdsRule);
    EXPECT_TRUE(scene.UpdateRects.empty());
    image->SetShowGrid(false);
    EXPECT_FALSE(scene.UpdateRects.empty());
}

TEST_F(Image32Test, MagnifiedOrPannedPicturesDrawFastWholeReducedOnesSmooth) {
    scene.RemoveObject(image);
    image->Free();
    image = nullptr;
    // A clipping frame: what lies outside it is not visible.
    auto* frame = Create<TvxBackground>();
    frame->SetBounds(0, 0, 300, 200);
    frame->SetClipChildren(true);
    scene.AddObject(frame);
    // The frame owns the spy, so freeing the frame at the end frees both; the fixture's own image
    // is already gone.
    auto* spy = Create<TSpyImage32>(frame);
    frame->AddObject(spy);
    spy->SetWrapMode(vxImageStretch);
    spy->SetBitmap32(&picture);
    // The picture is 100 by 80, so the cases are scales 1, 2, 0.999 and 0.5. Drawing is fast from
    // exactly 1 upwards, and the slightest reduction turns smoothing on.
    struct Case {
        float W, H;
        bool Fast;
    } cases[] = {{100, 80, true}, {200, 160, true}, {99.9f, 79.92f, false}, {50, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        spy->SetBounds(0, 0, c.W, c.H);
        spy->Fast.clear();
        spy->Paint();
        ASSERT_GE(spy->Fast.size(), 1u);
        EXPECT_EQ(spy->Fast.front(), c.Fast);
        EXPECT_TRUE(spy->DisableInterpolation()) << "restored after painting";
    }
    // Reduced but panned: the left part of the picture lies outside the scene.
    spy->SetBounds(-20, 0, 50, 40);
    // The spy starts at -20, so 20 of its 50 units are cut off by the frame. That alone makes it
    // draw fast, although the picture is shown at half size.
    spy->Fast.clear();
    spy->Paint();
    ASSERT_GE(spy->Fast.size(), 1u);
    EXPECT_TRUE(spy->Fast.front());

    // A key held down: nearest neighbour for this paint only.
    const int32_t before = CanvasHighSpeedQuality;
    uint16_t key = 37;
    char32_t ch = 0;
    spy->KeyDown(key, ch, {});
    spy->Paint();
    // Quality 5 holds during the paint alone: the global value is back afterwards, and the next
    // paint after the key is released uses it again.
    EXPECT_EQ(spy->Quality.back(), 5);
    EXPECT_EQ(CanvasHighSpeedQuality, before);
    // KeyDown took the key by reference and may have changed it, so it is set again for the
    // release.
    key = 37;
    spy->KeyUp(key, ch, {});
    spy->Paint();
    EXPECT_EQ(spy->Quality.back(), before);
    scene.RemoveObject(frame);
    frame->Free();
}

TEST_F(Image32Test, PictureChangesReachOnChangeAndTeardownLeavesThePictureAlive) {
    int changes = 0;
    image->SetOnChange([&](TObject* sender) {
        EXPECT_EQ(sender, image);
        ++changes;
    });
    image->SetBitmap32(&picture);
    EXPECT_EQ(changes, 1) << "attaching reports once";
    EXPECT_EQ(image->Bitmap32(), &picture);
    EXPECT_EQ(image->Bitmap(), &picture) << "shown by reference, not copied";
    picture.BitmapChanged();
    EXPECT_EQ(changes, 2);

    // Sharpened on and off repaints and shows the same picture.
    scene.UpdateRects.clear();
    image->SetShowSharpened(true);
    EXPECT_FALSE(scene.UpdateRects.empty());
    EXPECT_EQ(image->Bitmap(), &picture);

    TvxBitmap32 other;
    other.SetSize(10, 10);
    image->SetBitmap32(&other);
    EXPECT_EQ(image->Bitmap32(), &other);
    // Detaches the local bitmap while it is still alive, because the image keeps only a reference
    // to it.
    image->SetBitmap32(nullptr);
    EXPECT_EQ(image->Bitmap32(), nullptr);
    EXPECT_NE(image->Bitmap(), nullptr) << "the image falls back on its own bitmap";
    EXPECT_TRUE(image->Bitmap()->IsEmpty());

    image->SetBitmap32(&picture);
    // The handler refers to locals of this test and expects a live image, so it is taken off
    // before the image is freed.
    image->SetOnChange(nullptr);
    scene.RemoveObject(image);
    image->Free();
    image = nullptr;
    // Still whole and usable, and its changes no longer reach the freed control (ASan).
    picture.BitmapChanged();
    picture.Clear(0xFF000000);
    picture.SetPixels(5, 5, 0xFFFFFFFF);
    EXPECT_EQ(picture.Pixels(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(picture.Width(), 100);
}

} // namespace
} // namespace zf
