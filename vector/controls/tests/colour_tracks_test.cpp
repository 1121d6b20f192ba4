// The colour track bars: the ramp bitmap follows the size of the style's background shape, the hue, grey
// and transparency ramps hold the right pixels in both orientations, and the track shows the ramp.
#include <gtest/gtest.h>

#include <cmath>

#include "vector/controls/colour_tracks.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Checks track bars that draw a colour ramp into a bitmap and use it as the fill of their style's
// background shape. The size of that shape decides the size of the bitmap, so resizing, realigning
// or restyling a bar is what makes a new ramp. The tests read the bitmap directly, compare it with
// values computed from column or row over length, and last look at the painted screen. Sizes recur
// throughout: a bar of 130 x 14 has a background of 122 x 6.
class ColourTracksTest : public ControlsTest {
protected:
    static uint8_t Red(TvxColor c) { return vxRedComponent(c); }
};

TEST_F(ColourTracksTest, StartingValuesAndStyles) {
    // The starting value is part of each class: the alpha bars begin opaque at 1, the others in
    // the middle, except the hud grey bar, which begins at 0.
    const struct {
        TvxBitmapTrackBar* Bar;
        float Value;
        const char* Style;
    } cases[] = {
        {Add<TvxHueTrackBar>(0, 0, 130, 14), 0.5f, "trackbarstyle"},
        {Add<TvxAlphaTrackBar>(0, 20, 130, 14), 1, "trackbarstyle"},
        {Add<TvxBWTrackBar>(0, 40, 130, 14), 0.5f, "trackbarstyle"},
        {Add<TvxHudHueTrackBar>(0, 60, 130, 14), 0.5f, "hudtrackbarstyle"},
        {Add<TvxHudAlphaTrackBar>(0, 80, 130, 14), 1, "hudtrackbarstyle"},
        {Add<TvxHudBWTrackBar>(0, 100, 130, 14), 0, "hudtrackbarstyle"},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.Bar->Max(), 1) << c.Bar->ClassName();
        EXPECT_FLOAT_EQ(c.Bar->Value(), c.Value) << c.Bar->ClassName();
        EXPECT_EQ(c.Bar->Resource(), c.Style) << c.Bar->ClassName();
        ASSERT_NE(c.Bar->TrackBitmap(), nullptr) << c.Bar->ClassName();
        // 130 - 2 x 4 = 122 across, and 14 - 2 x 4 = 6 down.
        EXPECT_EQ(c.Bar->TrackBitmap()->Width(), 122) << "the background part keeps 4 pixels on every side";
        EXPECT_EQ(c.Bar->TrackBitmap()->Height(), 6);
        EXPECT_EQ(c.Bar->BackgroundPart()->Fill()->Style(), vxBrushBitmap) << "the ramp replaces the part's fill";
        // The first Bitmap() is the brush's bitmap settings, the second the picture inside them.
        EXPECT_EQ(c.Bar->BackgroundPart()->Fill()->Bitmap()->Bitmap()->Width(), 122);
    }
    cases[0].Bar->SetValue(0.37f);
    EXPECT_FLOAT_EQ(cases[0].Bar->Value(), 0.37f) << "a ramp does not snap to whole steps";
}

TEST_F(ColourTracksTest, GreyRampRunsFromBlackToJustBelowWhite) {
    auto* bar = Add<TvxBWTrackBar>(0, 0, 130, 14);
    TvxBitmap* b = bar->TrackBitmap();
    ASSERT_EQ(b->Width(), 122);
    EXPECT_EQ(b->Pixels(0, 0), 0xFF000000u);
    // The ramp divides by the width and not by the width less one, so the last column stops short
    // of white: 121/122 x 255 = 252.9.
    EXPECT_EQ(b->Pixels(121, 0), 0xFFFDFDFDu) << "121/122 of white rounds to 253";
    for (int x = 0; x < 122; ++x) {
        // nearbyint rounds a half to the even number in the default rounding mode. Column 61 shows
        // it: 61/122 x 255 = 127.5 gives 128.
        const auto expected = static_cast<uint8_t>(std::nearbyint(x / 122.0 * 255));
        ASSERT_EQ(Red(b->Pixels(x, 3)), expected) << x;
        ASSERT_EQ(b->Pixels(x, 3), b->Pixels(x, 0)) << "every row the same";
    }
    auto* hud = Add<TvxHudBWTrackBar>(0, 20, 130, 14);
    EXPECT_EQ(hud->TrackBitmap()->Pixels(121, 0), 0xFFFDFDFDu) << "the dark grey bar shows the same ramp";
}

TEST_F(ColourTracksTest, HueRampFollowsTheOrientation) {
    auto* bar = Add<TvxHueTrackBar>(0, 0, 130, 14);
    bar->SetOrientation(vxVertical);
    // Turned upright, the bar swaps its sides, so the ramp is 6 wide and 122 high and the hue runs
    // by row.
    bar->SetBounds(0, 0, 14, 130);
    TvxBitmap* b = bar->TrackBitmap();
    ASSERT_EQ(b->Width(), 6);
    ASSERT_EQ(b->Height(), 122);
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0000u) << "red at the top";
    EXPECT_EQ(b->Pixels(5, 0), 0xFFFF0000u);
    // Row 61 is exactly half of 122, hue 0.5; row 121 stays just below a full turn, so it is not
    // yet the red of row 0.
    for (int y : {10, 40, 61, 100, 121})
        EXPECT_EQ(b->Pixels(2, y), vxHSLtoRGB(y / 122.0f, 1, 0.5f)) << y;
    EXPECT_EQ(b->Pixels(0, 61), b->Pixels(5, 61)) << "rows are uniform";
    auto* flat = Add<TvxHueTrackBar>(0, 200, 130, 14);
    EXPECT_EQ(flat->TrackBitmap()->Pixels(0, 3), 0xFFFF0000u);
    EXPECT_EQ(flat->TrackBitmap()->Pixels(61, 3), vxHSLtoRGB(0.5f, 1, 0.5f)) << "cyan halfway";
}

TEST_F(ColourTracksTest, AlphaRampRunsLeftToRightOverACheckerboard) {
    for (TvxOrientation o : {vxHorizontal, vxVertical}) {
        // The short side is 40 here instead of 14, so the upright bar still has 32 columns for a
        // ramp that runs left to right in both orientations.
        auto* bar = Add<TvxAlphaTrackBar>(0, 0, o == vxHorizontal ? 130 : 40, o == vxHorizontal ? 40 : 130);
        bar->SetOrientation(o);
        TvxBitmap* b = bar->TrackBitmap();
        ASSERT_NE(b, nullptr);
        const int w = b->Width();
        // Left: almost only the checkerboard; the white cell and the grey cell next to it differ.
        EXPECT_LT(Red(b->Pixels(3, 0)), 0xB0) << "a grey cell at the left";
        EXPECT_EQ(Red(b->Pixels(0, 0)), 0xFF);
        // Right: the ramp's opaque white covers the grey cells.
        const int greyRight = ((w - 1) / 3 % 2) ? w - 1 : w - 4;
        // Cells are 3 pixels wide and odd ones are grey in the top row. At width 122 the last
        // column is in cell 121/3 = 40, a white one, so the test steps back 3 to column 118 in
        // cell 39. A white cell would pass even without the ramp over it.
        EXPECT_GE(Red(b->Pixels(greyRight, 0)), 0xF0) << "covered on the right";
        EXPECT_EQ(b->Pixels(greyRight, 0) >> 24, 0xFFu);
        bar->Free();
    }
}

TEST_F(ColourTracksTest, BitmapFollowsTheWholePixelSizeOfThePart) {
    auto* bar = Add<TvxHueTrackBar>(0, 0, 130, 14);
    TvxBitmap* first = bar->TrackBitmap();
    // The part becomes 122.6 wide, which is still 122 whole pixels. Comparing the pointers shows
    // that the bitmap was not remade.
    bar->SetWidth(130.6f);
    bar->Realign();
    EXPECT_EQ(bar->TrackBitmap(), first) << "a fractional change keeps the ramp";
    bar->SetWidth(150);
    bar->Realign();
    EXPECT_EQ(bar->TrackBitmap()->Width(), 142);
    // The background part goes with the style, but the bitmap belongs to the bar and outlives it,
    // ready for the next style of the same size.
    bar->FreeStyle();
    EXPECT_EQ(bar->BackgroundPart(), nullptr);
    TvxBitmap* kept = bar->TrackBitmap();
    EXPECT_NE(kept, nullptr) << "freeing the style keeps the bitmap";
    bar->ApplyStyle();
    EXPECT_EQ(bar->TrackBitmap(), kept) << "and the same size reuses it";
    // 8 - 2 x 4 leaves nothing for the part. The bitmap object must still exist, with width 0, so
    // callers can ask for its size.
    bar->SetWidth(8);
    bar->SetHeight(8);
    bar->Realign();
    EXPECT_EQ(bar->TrackBitmap()->Width(), 0) << "a part under one pixel gives an empty ramp";
}

TEST_F(ColourTracksTest, WithoutABackgroundShapeThereIsNoRamp) {
    // This style has a part of the right name, but it is a plain layout and not a shape, so it has
    // no fill to carry a ramp.
    UseSceneStyle(R"(object TvxLayout
  object TvxLayout
    ResourceName = 'layoutbackgroundtrackstyle'
    object TvxLayout
      ResourceName = 'background'
      Align = vaContents
    end
  end
end
)");
    auto* bar = Create<TvxBWTrackBar>(root);
    root->AddObject(bar);
    // The bounds are set while the built-in style is still in use, which gives the ramp its 122
    // columns before the switch.
    bar->SetBounds(0, 0, 130, 14);
    bar->SetResource("layoutbackgroundtrackstyle");
    // The part must be found here; otherwise the null below would only prove that the name is
    // missing.
    ASSERT_NE(bar->FindResource("background"), nullptr);
    EXPECT_EQ(bar->BackgroundPart(), nullptr);
    EXPECT_EQ(bar->TrackBitmap()->Width(), 122) << "the ramp of the built-in style stays";
    bar->SetWidth(200);
    EXPECT_EQ(bar->TrackBitmap()->Width(), 122) << "and is not remade without a shape";
}

// The painted track shows the ramp: the screen pixels match the computed grey ramp.
TEST_F(ColourTracksTest, PaintedTrackShowsTheRamp) {
    testing::TShotScene painted(200, 40);
    auto* bar = painted.Add<TvxBWTrackBar>(10, 10, 130, 14);
    bar->SetValue(1); // the thumb sits at the right end
    painted.Paint();
    // The background starts at screen column 10 + 4 = 14, so column 16 shows ramp column 2: 2/122
    // x 255 = 4.2, grey 4. The loop ends at 107, well before the thumb at the right end.
    for (int x = 16; x < 110; x += 7) {
        const auto expected = static_cast<uint8_t>(std::nearbyint((x - 14) / 122.0 * 255));
        EXPECT_NEAR(Red(painted.Shot.Pixels(x, 17)), expected, 1) << x;
    }
}

} // namespace
} // namespace zf
