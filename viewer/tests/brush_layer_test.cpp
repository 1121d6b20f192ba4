// The brush layer: its clamped settings, the dabs it records and paints, stroke undo and redo, replaying the
// strokes at another size (checked against ImageMagick's own resize and compare), the brush modes, and the
// tinted result of the paint brush.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "viewer/brush_layer.h"

namespace zf {
namespace {

// Alpha is the top byte of a pixel, hence the shift by 24. A bitmap without pixels gives 0.
int MaxAlpha(const TvxBitmap* b) {
    int most = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) most = std::max(most, int(b->Pixels(x, y) >> 24));
    return most;
}

// Exact comparison, alpha included. Sizes are checked first because std::equal reads as many
// pixels from b as a has. The count is formed in 64 bits so that a large width times height does
// not overflow an int.
bool SamePixels(const TvxBitmap* a, const TvxBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    return std::equal(a->Bits(), a->Bits() + int64_t(a->Width()) * a->Height(), b->Bits());
}

// Gives each test its own scene, a picture of one solid colour and a brush layer with default
// settings and no picture yet. The tests that need one call OverPicture first.
class BrushLayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        picture.Clear(0xFF2040C0);
        layer = Create<TvxMacBrushLayer>();
        scene.AddObject(layer);
    }
    // The layer leaves the scene before it is freed, and both happen while the picture it may
    // point to still exists, since members are destroyed after TearDown.
    void TearDown() override {
        scene.RemoveObject(layer);
        layer->Free();
    }
    // The layer over the whole picture at scale 1.
    void OverPicture() {
        // The bounds equal the picture's size, so layer coordinates and picture pixels are the
        // same numbers in the tests.
        layer->SetBitmap(&picture);
        layer->BitmapBounds({0, 0, 400, 300});
    }
    // One stroke from press to release through the given points (layer coordinates).
    void Stroke(std::initializer_list<TvxPoint> points) {
        // At least one point is needed, as the first and last are read without a check. A stroke
        // records one dab for each point when the points are as far apart as in the undo test:
        // three points there give three dabs.
        const TvxPoint first = *points.begin();
        scene.MouseMoveTo(first.X, first.Y);
        scene.MouseDownAt(mbLeft, first.X, first.Y);
        for (auto it = points.begin() + 1; it != points.end(); ++it) scene.MouseMoveTo(it->X, it->Y);
        scene.MouseUpAt(mbLeft, points.end()[-1].X, points.end()[-1].Y);
    }

    testing::TTestScene scene{500, 400};
    TvxBitmap picture{400, 300};
    TvxMacBrushLayer* layer = nullptr;
};

// Values out of range are pulled to the nearest limit instead of being refused. The stamp is twice
// the radius wide, so 12.5 gives 25 pixels and 0 gives an empty bitmap.
TEST_F(BrushLayerTest, SettingsAreClamped) {
    layer->SetRadius(-5);
    EXPECT_EQ(layer->Radius(), 0);
    EXPECT_TRUE(layer->BrushBitmap()->IsEmpty());
    layer->SetSoftness(1.5f);
    EXPECT_EQ(layer->Softness(), 1);
    layer->SetSoftness(-2);
    EXPECT_EQ(layer->Softness(), 0);
    layer->SetOpacity(-1);
    EXPECT_EQ(layer->BrushOpacity(), 0);
    EXPECT_EQ(layer->Opacity(), 1) << "the brush's opacity leaves the layer's own look alone";
    layer->SetRadius(12.5f);
    EXPECT_EQ(layer->BrushBitmap()->Width(), 25);
    EXPECT_EQ(layer->StampRect().Right, 25);
}

// With no picture the scale is 1 and the dab is stored in plain layer units. The default radius of
// 20 around (50, 60) gives 30..70 across and 40..80 down.
TEST_F(BrushLayerTest, WithoutAPictureDabsAreRecordedUnscaled) {
    EXPECT_EQ(layer->BitmapScale(), 1);
    EXPECT_EQ(layer->TargetRect().Right, 0);
    EXPECT_TRUE(layer->MaskBitmap()->IsEmpty());
    layer->BrushAt({50, 60}, vxBrushModeNormal);
    ASSERT_EQ(layer->Path()->Count(), 1);
    const TvxRect r = layer->Path()->Items(0)->Rect();
    EXPECT_EQ(r.Left, 30);
    EXPECT_EQ(r.Top, 40);
    EXPECT_EQ(r.Right, 70);
    EXPECT_EQ(r.Bottom, 80);
}

// A point stores the dab's left and top edge, not its centre: 200 - 20 = 180 and 150 - 20 = 130,
// divided by 401 and 301. Width is the full 40 over 401.
TEST_F(BrushLayerTest, PathPointsAreRelativeToThePictureSizePlusOne) {
    OverPicture();
    layer->BrushAt({200, 150}, vxBrushModeNormal);
    TcvMacPathPoint* p = layer->Path()->Items(0);
    EXPECT_FLOAT_EQ(p->X(), 180.0f / 401);
    EXPECT_FLOAT_EQ(p->Y(), 130.0f / 301);
    EXPECT_FLOAT_EQ(p->Width(), 40.0f / 401);
    EXPECT_EQ(p->Softness(), 0.5f);
    EXPECT_EQ(p->BrushColor(), "#FFFFFFFF");
    // Scale keeps the centre.
    const float cx = p->X() + p->Width() / 2;
    // Doubling the width to 80/401 has to move the left edge from 180/401 to 160/401, so that the
    // centre stays at 200/401.
    layer->Path()->Scale(2);
    EXPECT_FLOAT_EQ(p->X() + p->Width() / 2, cx);
    EXPECT_FLOAT_EQ(p->Width(), 80.0f / 401);
}

// Undo takes back the last whole stroke, while one Redo brings back everything undone so far.
// After that the two strokes count as one step, so the next Undo removes all five dabs.
TEST_F(BrushLayerTest, StrokesUndoAndRedoAsWholes) {
    OverPicture();
    int undoChanged = 0;
    std::vector<std::string> order;
    layer->SetOnUndoChanged([&](TObject*) { ++undoChanged; });
    layer->SetOnBeforeUndo([&](TObject*) { order.push_back("before undo"); });
    layer->SetOnAfterUndo([&](TObject*) { order.push_back("after undo"); });
    layer->SetOnBeforeRedo([&](TObject*) { order.push_back("before redo"); });
    layer->SetOnAfterRedo([&](TObject*) { order.push_back("after redo"); });
    // The masks as a replay paints them (a replay builds its stamp at the recorded size, which may differ
    // by a fraction of a pixel from the live brush's).
    auto replayed = [&](TvxBitmap& mask) {
        // The mask starts empty so that it holds the recorded strokes and nothing else.
        mask.SetSize(400, 300);
        mask.Clear(0);
        layer->ApplyPathToBitmap(&mask);
    };
    Stroke({{60, 60}, {80, 70}, {100, 80}});
    TvxBitmap afterOne;
    replayed(afterOne);
    Stroke({{300, 200}, {320, 210}});
    ASSERT_EQ(layer->Path()->Count(), 5);
    EXPECT_EQ(undoChanged, 5) << "one per dab";
    TvxBitmap afterTwo;
    replayed(afterTwo);
    // Guards the comparisons below, which would also hold for blank masks. The point (310, 205)
    // lies about 11 pixels from both dabs of the second stroke, well inside their radius of 20.
    EXPECT_GT(MaxAlpha(&afterTwo), 200);
    EXPECT_GT(layer->MaskBitmap()->Pixels(310, 205) >> 24, 200u);

    layer->Undo();
    EXPECT_EQ(layer->Path()->Count(), 3);
    EXPECT_TRUE(SamePixels(layer->MaskBitmap(), &afterOne)) << "the mask loses the second stroke";
    EXPECT_EQ(layer->MaskBitmap()->Pixels(310, 205), 0u);
    layer->Undo();
    EXPECT_EQ(layer->Path()->Count(), 0);
    EXPECT_FALSE(layer->CanUndo());
    EXPECT_EQ(MaxAlpha(layer->MaskBitmap()), 0);
    // Checked before the first Redo, so the list holds just the two undos, each with its before
    // and after event in order.
    EXPECT_EQ(order, (std::vector<std::string>{"before undo", "after undo", "before undo", "after undo"}));

    layer->Redo();
    EXPECT_EQ(layer->Path()->Count(), 5) << "both strokes come back at once";
    EXPECT_FALSE(layer->CanRedo());
    EXPECT_TRUE(SamePixels(layer->MaskBitmap(), &afterTwo));
    layer->Undo();
    EXPECT_EQ(layer->Path()->Count(), 0) << "and went back as one step";

    // Leaves the redo list filled, which the new dab then has to empty.
    layer->Redo();
    layer->Undo();
    ASSERT_TRUE(layer->CanRedo());
    layer->BrushAt({10, 10}, vxBrushModeNormal);
    EXPECT_FALSE(layer->CanRedo()) << "a new dab clears the redo list";
}

// With softness 0 the stamp has a hard edge, so its middle reaches the full opacity: 0.5 * 255 =
// 127.5, hence at most 127. The lower bound of 120 leaves room for rounding and shows that
// something was painted.
TEST_F(BrushLayerTest, HalfOpacityDabStaysBelowHalfAlpha) {
    OverPicture();
    layer->SetSoftness(0);
    layer->SetOpacity(0.5f);
    layer->BrushAt({200, 150}, vxBrushModeNormal);
    const int most = MaxAlpha(layer->MaskBitmap());
    EXPECT_LE(most, 127);
    EXPECT_GE(most, 120);
}

TEST_F(BrushLayerTest, KeysChooseTheMode) {
    // One row holds the mode set on the layer, the keys held down and the mode that should result.
    // Alt gives invert, Alt with Shift gives paint, and without keys the layer's own mode stands.
    // Shift alone does not change the invert mode.
    struct Case {
        TvxMacBrushMode mode;
        TShiftState keys;
        TvxMacBrushMode result;
    };
    const Case cases[] = {
        {vxBrushModeNormal, {}, vxBrushModeNormal},          {vxBrushModeNormal, {ssAlt}, vxBrushModeInvert},
        {vxBrushModeNormal, {ssAlt, ssShift}, vxBrushModePaint}, {vxBrushModeInvert, {}, vxBrushModeInvert},
        {vxBrushModeInvert, {ssShift}, vxBrushModeInvert},    {vxBrushModePaint, {}, vxBrushModePaint},
        {vxBrushModePaint, {ssAlt}, vxBrushModeInvert},       {vxBrushModePaint, {ssAlt, ssShift}, vxBrushModePaint},
    };
    for (const Case& c : cases) {
        layer->SetBrushMode(c.mode);
        EXPECT_EQ(layer->ModeForKeys(c.keys), c.result) << int(c.mode);
    }
    // An inverted dab draws black over the white it covers, which takes it out of the mask's weight.
    OverPicture();
    layer->SetSoftness(0);
    layer->BrushAt({100, 100}, vxBrushModeNormal);
    layer->BrushAt({100, 100}, vxBrushModeInvert);
    // Red is 0 while alpha stays 255, so alpha alone cannot tell an inverted spot from a painted
    // one; the colour has to be read.
    EXPECT_EQ(vxRedComponent(layer->MaskBitmap()->Pixels(100, 100)), 0);
    EXPECT_EQ(layer->MaskBitmap()->Pixels(100, 100) >> 24, 255u);
}

// The strokes differ in radius and opacity, so a replay that used the layer's current settings for
// all dabs would paint the first stroke wrongly. The replay at 800 by 600 is halved again and
// compared with the live mask of 400 by 300.
TEST_F(BrushLayerTest, ReplayAtTwiceTheSizeMatchesTheMaskPaintedSmall) {
    OverPicture();
    layer->SetRadius(18);
    layer->SetSoftness(0.6f);
    Stroke({{40, 50}, {70, 60}, {100, 80}, {140, 110}, {180, 120}, {220, 150}, {260, 190}, {300, 220}});
    layer->SetRadius(30);
    layer->SetOpacity(0.7f);
    Stroke({{330, 60}, {300, 90}, {280, 120}});
    TvxBitmap big(800, 600);
    big.Clear(0);
    layer->ApplyPathToBitmap(&big);
    // A radius of 30 gives a stamp 60 wide. The replay at twice the size needs larger ones, and
    // none of them may be left behind as the live stamp.
    EXPECT_EQ(layer->BrushBitmap()->Width(), 60) << "the live stamp is rebuilt after the replay";

    testkit::TempDir dir;
    layer->MaskBitmap()->SaveToFile(dir.File("small.png"));
    big.SaveToFile(dir.File("big.png"));
    testkit::MustRunTool("convert " + dir.File("big.png") + " -resize 50% " + dir.File("half.png"));
    int status = 0;
    // ImageMagick's compare prints the count of differing pixels to the error stream, hence the
    // redirection. It also exits with 1 when the images differ at all, so the status is taken
    // separately and the count decides: fewer than 600 of the 120000 pixels may differ.
    const std::string differing = testkit::RunTool("compare -metric AE -fuzz 12% " + dir.File("small.png") + " " +
                                                   dir.File("half.png") + " null: 2>&1",
                                                   &status);
    // A few pixels along the soft edges may differ by more than the fuzz: under half a percent.
    EXPECT_LT(std::stod(differing), 400 * 300 * 0.005) << differing;
    // Turns alpha into black and white at one half and takes the mean, which is the share of
    // painted pixels. Without this check two empty masks would pass the comparison above.
    const std::string painted = testkit::MustRunTool(
        "convert " + dir.File("small.png") + " -alpha extract -threshold 50% -format '%[fx:mean]' info:");
    EXPECT_GT(std::stod(painted), 0.05) << "the strokes cover a real part of the picture";
}

// The target is half the picture's size, so the dab at (200, 150) has to appear at (100, 75).
// Afterwards the layer's mask must have its full width and still hold the dab at the old place.
TEST_F(BrushLayerTest, ApplyToBitmapWritesTheResultAtItsSize) {
    OverPicture();
    layer->SetSoftness(0);
    layer->BrushAt({200, 150}, vxBrushModeNormal);
    TvxBitmap target(200, 150);
    layer->ApplyToBitmap(&target);
    EXPECT_EQ(target.Width(), 200);
    EXPECT_EQ(target.Pixels(100, 75), 0xFFFFFFFFu) << "the white dab at half size";
    EXPECT_EQ(target.Pixels(5, 5), 0u);
    EXPECT_EQ(layer->MaskBitmap()->Width(), 400) << "the layer's own state comes back";
    EXPECT_EQ(layer->MaskBitmap()->Pixels(200, 150), 0xFFFFFFFFu);
}

// The colours can be compared exactly: softness 0 makes the dab's middle fully painted, so it
// shows pure brush colour, and a pixel far from the dab keeps the solid colour that SetUp gave the
// picture.
TEST_F(BrushLayerTest, PaintBrushTintsThePictureWhereTheMaskIsPainted) {
    auto* brush = Create<TvxMacPaintBrush>();
    scene.AddObject(brush);
    brush->SetBitmap(&picture);
    brush->BitmapBounds({0, 0, 400, 300});
    brush->SetSoftness(0);
    brush->SetBrushColor("#FFFF0000");
    brush->BrushAt({200, 150}, vxBrushModeNormal);
    brush->ComposeBuffer(brush->Buffer(), {0, 0, 400, 300});
    EXPECT_EQ(brush->Buffer()->Pixels(200, 150), 0xFFFF0000u) << "fully painted: the brush colour";
    EXPECT_EQ(brush->Buffer()->Pixels(10, 10), 0xFF2040C0u) << "unpainted: the picture";
    TvxBitmap result(400, 300);
    brush->ApplyToBitmap(&result);
    EXPECT_EQ(result.Pixels(200, 150), 0xFFFF0000u);
    EXPECT_EQ(result.Pixels(390, 290), 0xFF2040C0u);
    // TearDown frees only the fixture's own layer, so a brush made inside a test has to be removed
    // and freed by that test.
    scene.RemoveObject(brush);
    brush->Free();
}

// The dabs come from BrushAt and not from mouse events, so the pointer never visits them. Their
// centres are about 177 pixels apart with a radius of 20, so refreshing only the area around the
// last dab would miss the first.
TEST_F(BrushLayerTest, DisplayCatchesUpWithDabsThePointerLeftBehind) {
    auto* brush = Create<TvxMacPaintBrush>();
    scene.AddObject(brush);
    brush->SetBitmap(&picture);
    brush->BitmapBounds({0, 0, 400, 300});
    brush->SetSoftness(0);
    brush->SetBrushColor("#FFFF0000");
    TvxBitmap screen(400, 300);
    TvxCanvas* canvas = screen.Canvas();
    canvas->BeginScene();
    brush->PaintLayer(canvas); // the first paint shows everything
    canvas->EndScene();
    // Two dabs between two paints, the pointer elsewhere: both reach the shown result.
    brush->BrushAt({40, 75}, vxBrushModeNormal);
    brush->BrushAt({200, 150}, vxBrushModeNormal);
    // This second paint has to bring both dabs into the buffer; the screen is then checked as
    // well, since a correct buffer alone does not prove that it was drawn.
    canvas->BeginScene();
    brush->PaintLayer(canvas);
    canvas->EndScene();
    EXPECT_EQ(brush->Buffer()->Pixels(40, 75), 0xFFFF0000u);
    EXPECT_EQ(brush->Buffer()->Pixels(200, 150), 0xFFFF0000u);
    EXPECT_EQ(screen.Pixels(200, 150), 0xFFFF0000u);
    scene.RemoveObject(brush);
    brush->Free();
}

} // namespace
} // namespace zf
