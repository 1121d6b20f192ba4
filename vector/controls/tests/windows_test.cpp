// Window frames and the bitmap state button.
#include <gtest/gtest.h>

#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/window_parts.h"
#include "vector/controls/windows.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/scene/image_object.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Checks a HUD window through the parts its style builds, and a bitmap state button through the
// bitmap it picks. The window tests add a window to the fixture's scene, look parts up by resource
// name and compare them with what the window's setters were given. The part names are therefore a
// contract between style and window: a renamed part comes back as null. The button test instead
// sends pointer events through the scene, since hot and pressed follow from them.
class WindowsTest : public ControlsTest {};

TEST_F(WindowsTest, HudWindowPushesItsPropertiesIntoItsStyle) {
    auto* w = Add<TvxHudWindow>(10, 10, 200, 150);
    auto* close = dynamic_cast<TvxCloseButton*>(w->FindResource("close"));
    auto* caption = dynamic_cast<TvxVisualObject*>(w->FindResource("caption"));
    auto* stroke = dynamic_cast<TvxShape*>(w->FindResource("stroke"));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(stroke, nullptr);
    w->SetStrokeThickness(3);
    EXPECT_FLOAT_EQ(caption->Height(), 23);
    // The thickness pads the caption at the left, top and right but not at the bottom, while the
    // stroke shape keeps it as a margin on all four sides.
    EXPECT_EQ(caption->Padding()->Rect(), (TvxRect{3, 3, 3, 0}));
    EXPECT_EQ(stroke->Margins()->Rect(), (TvxRect{3, 3, 3, 3}));
    w->SetButtonAlign(vxButtonAlignRight);
    EXPECT_EQ(close->Align(), vaRight);
    TvxBrush red(vxBrushSolid, 0xFFFF0000);
    w->SetStroke(&red);
    EXPECT_EQ(stroke->Stroke()->SolidColor(), 0xFFFF0000u);
    w->SetShowCaption(false);
    EXPECT_FALSE(caption->Visible());
    EXPECT_FALSE(dynamic_cast<TvxVisualObject*>(w->FindResource("text"))->Visible());
    EXPECT_FALSE(close->Visible());
}

// The HUD window's shadow: a picture stretched 8 pixels beyond its back on three sides and 11 below, soft at
// its rim, under the rest of the frame.
TEST_F(WindowsTest, HudWindowCastsAShadowBeyondItsBack) {
    auto* w = Add<TvxHudWindow>(10, 10, 200, 150);
    auto* back = dynamic_cast<TvxVisualObject*>(w->FindResource("back"));
    auto* shadow = dynamic_cast<TvxImage*>(w->FindResource("shadow"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(back->ChildrenCount() > 0 ? back->Children(0) : nullptr, shadow) << "painted first, under the rest";
    const TvxRect b = back->AbsoluteRect(), s = shadow->AbsoluteRect();
    // Each difference is taken so that a positive number means the shadow reaches further out than
    // the back.
    EXPECT_EQ((TvxRect{b.Left - s.Left, b.Top - s.Top, s.Right - b.Right, s.Bottom - b.Bottom}), (TvxRect{8, 8, 8, 11}));
    EXPECT_FLOAT_EQ(shadow->Opacity(), 0.9f);
    EXPECT_EQ(shadow->WrapMode(), vxImageStretch);
    ASSERT_EQ(shadow->Bitmap()->Width(), 64);
    // The shift by 24 leaves the alpha byte of the pixel, so the colour plays no part in these
    // checks.
    EXPECT_EQ(shadow->Bitmap()->Pixels(1, 1) >> 24, 0u) << "clear at the corner";
    EXPECT_GT(shadow->Bitmap()->Pixels(32, 32) >> 24, 180u) << "dark in the middle";
    // On the screen: dark just below the back, nothing above the shadow.
    Owned<TvxBitmap> shot(w->MakeScreenshot());
    // Subtracting the window's top turns the absolute position into a row of the screenshot. Two
    // rows below the back is well inside the 11 pixels of shadow there.
    const int x = 100, below = static_cast<int>(b.Bottom - w->AbsoluteRect().Top) + 2;
    EXPECT_GT(shot->Pixels(x, below) >> 24, 20u);
    EXPECT_EQ(shot->Pixels(x, 1) >> 24, 0u);
}

TEST_F(WindowsTest, CloseAndGripSwitchesSurviveARestyleAndTheCloseEventReplacesClosing) {
    auto* w = Add<TvxHudWindow>(10, 10, 200, 150);
    int closes = 0;
    w->SetOnCloseClick([&](TObject*) { ++closes; });
    w->SetShowSizeGrip(false);
    w->SetShowCloseButton(false);
    w->SetResource("hudwindowstyle");
    // Both switches were set before the style was applied again, so the parts are looked up afresh
    // and must already be hidden.
    EXPECT_FALSE(dynamic_cast<TvxVisualObject*>(w->FindResource("sizegrip"))->Visible());
    EXPECT_FALSE(dynamic_cast<TvxVisualObject*>(w->FindResource("close"))->Visible());
    w->SetShowCloseButton(true);
    auto* close = dynamic_cast<TvxCloseButton*>(w->FindResource("close"));
    ASSERT_TRUE(close->Visible());
    EXPECT_FALSE(close->CloseForm());
    close->MouseDown(mbLeft, {ssLeft}, 5, 5);
    close->MouseUp(mbLeft, {}, 5, 5);
    EXPECT_EQ(closes, 1);
}

TEST_F(WindowsTest, BitmapStateButtonDrawsTheBitmapOfItsState) {
    auto* b = Add<TvxBitmapStateButton>(10, 10, 64, 64);
    TvxBitmap normal(32, 32), wide(128, 64), down(8, 8);
    b->SetBitmap(&normal);
    b->SetBitmapHot(&wide);
    b->SetBitmapDown(&down);
    EXPECT_EQ(b->StateBitmap(), b->Bitmap());
    // A smaller bitmap keeps its size: (64 - 32) / 2 = 16 on each side.
    EXPECT_EQ(b->StateRect(), (TvxRect{16, 16, 48, 48})) << "unscaled, centred";
    const TvxPoint p = b->LocalToAbsolute({32, 32});
    scene.MouseMoveTo(p.X, p.Y);
    EXPECT_EQ(b->StateBitmap(), b->BitmapHot());
    // 128 x 64 is halved to fit the width of 64, which leaves (64 - 32) / 2 = 16 above and below.
    EXPECT_EQ(b->StateRect(), (TvxRect{0, 16, 64, 48})) << "shrunk to 64 x 32 and centred";
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    EXPECT_EQ(b->StateBitmap(), b->BitmapDown());
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    // The pointer is still over the button after the release, so the state goes back to hot, not
    // to normal.
    EXPECT_EQ(b->StateBitmap(), b->BitmapHot());
    scene.MouseMoveTo(390, 290);
    EXPECT_EQ(b->StateBitmap(), b->Bitmap());
}

} // namespace
} // namespace zf
