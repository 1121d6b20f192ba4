// The colour chooser's parts: the quad's components and what they push into a colour box, the picker driving
// a quad, the mouse, the hit areas beyond the edges, and the colour box's checkerboard (painted for real).
#include <gtest/gtest.h>

#include "vector/controls/colour_chooser.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Drives a colour square, a hue picker and a colour box through setters and scene mouse events,
// then reads back what arrived in the linked control. Colour flows one way: the picker sets the
// quad, and the quad pushes its result into its box. The fixture tests share the fixture's scene,
// with controls placed at fixed bounds so that mouse points turn into fractions of the square. The
// paint test stands apart: it starts the kit itself and paints into its own small bitmap so that
// it can read single pixels.
class ColourChooserTest : public ControlsTest {};

TEST_F(ColourChooserTest, QuadComponentsAreLimitedAndReported) {
    auto* quad = Add<TvxColorQuad>(50, 50, 100, 100);
    auto* box = Add<TvxColorBox>(200, 50, 30, 30);
    int changes = 0;
    quad->SetOnChange([&](TObject*) { ++changes; });
    quad->SetColorBox(box);
    EXPECT_EQ(changes, 0) << "linking a box pushes the colour without a change";
    quad->SetSat(0);
    EXPECT_EQ(changes, 0) << "the present value reports nothing";
    quad->SetSat(1.5f);
    EXPECT_FLOAT_EQ(quad->Sat(), 1);
    // The stored value is 1 by now, and the incoming 1.5 differs from it, so this call reports
    // again although the saturation ends up the same.
    quad->SetSat(1.5f);
    EXPECT_EQ(changes, 2) << "compared before it is limited";
    quad->SetLum(0.5f);
    quad->SetAlpha(0.5f);
    EXPECT_EQ(box->Color(), 0x80FF0000u) << "hue 0 at full saturation, half alpha";
    quad->Paint();
    ASSERT_NE(quad->Cache(), nullptr);
    quad->SetHue(0.5f);
    EXPECT_EQ(quad->Cache(), nullptr) << "a new hue drops the square";
}

TEST_F(ColourChooserTest, MouseAndHitAreas) {
    auto* quad = Add<TvxColorQuad>(50, 50, 100, 100);
    // The point is 25 right and 75 down inside the 100 x 100 square. Saturation grows to the right
    // (25/100) and luminance grows upwards (1 - 75/100), so both come to 0.25.
    scene.MouseMoveTo(75, 125);
    scene.MouseDownAt(mbLeft, 75, 125);
    scene.MouseUpAt(mbLeft, 75, 125);
    EXPECT_FLOAT_EQ(quad->Sat(), 0.25f);
    EXPECT_FLOAT_EQ(quad->Lum(), 0.25f);
    // The press has to land inside the square to start the drag; the move then goes 30 pixels
    // above its top edge.
    scene.MouseDownAt(mbLeft, 75, 52);
    scene.MouseMoveTo(75, 20, {ssLeft});
    EXPECT_FLOAT_EQ(quad->Lum(), 1) << "above the square is limited to 1";
    scene.MouseUpAt(mbLeft, 75, 20);
    EXPECT_TRUE(quad->PointInObject(-4, 104));
    EXPECT_FALSE(quad->PointInObject(-5, 50));
    auto* picker = Add<TvxColorPicker>(200, 50, 20, 100);
    EXPECT_TRUE(picker->PointInObject(10, -4));
    EXPECT_FALSE(picker->PointInObject(0, 50)) << "its side edges are no hits";
}

TEST_F(ColourChooserTest, PickerDrivesItsQuad) {
    auto* quad = Add<TvxColorQuad>(50, 50, 100, 100);
    auto* picker = Add<TvxColorPicker>(200, 50, 20, 100);
    picker->SetColorQuad(quad);
    picker->SetHue(1.0f / 3);
    EXPECT_FLOAT_EQ(quad->Hue(), 1.0f / 3);
    picker->SetColor(0x80C0E0C0); // a pale green, half transparent
    EXPECT_NEAR(quad->Alpha(), 128.0f / 255, 1e-6);
    EXPECT_GT(quad->Lum(), 0.6f);
    EXPECT_EQ(picker->Color() >> 24, 0xFFu);
    float h, s, l;
    vxRGBtoHSL(picker->Color(), h, s, l);
    EXPECT_NEAR(s, 1, 1e-3) << "the picker reads back the pure hue";
    EXPECT_NEAR(l, 0.5f, 1e-3);
}

TEST(ColourBoxPaint, HalfTransparentRedOverTheCheckerboard) {
    testing::StartControlsKit();
    auto shot = MakeOwned<TvxBitmap>(20, 10);
    testing::TTestScene scene(shot.get());
    auto box = MakeOwned<TvxColorBox>();
    box->SetBounds(0, 0, 20, 10);
    scene.AddObject(box.get());
    box->SetColor(0x00000000);
    testing::PaintScene(scene);
    EXPECT_EQ(shot->Pixels(2, 2), 0xFFFFFFFFu) << "white cell";
    EXPECT_EQ(shot->Pixels(7, 2), 0xFFD3D3D3u) << "grey cell";
    box->SetColor(0x80FF0000);
    testing::PaintScene(scene);
    const TvxColor over = shot->Pixels(2, 2);
    // Alpha 0x80 is 128 of 255, so white adds 255 x 127/255 = 127 to green, while red stays full
    // from both layers.
    EXPECT_NEAR(int((over >> 8) & 0xFF), 127, 2) << "white shows through half: " << std::hex << over;
    EXPECT_EQ((over >> 16) & 0xFF, 0xFFu);
    // The box belongs to this function and is destroyed before the scene, so it leaves the scene
    // first.
    scene.RemoveObject(box.get());
}

} // namespace
} // namespace zf
