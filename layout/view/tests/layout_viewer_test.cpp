/*
 * Checks the image viewer without a window: the tests build a viewer over a picture of chosen
 * size, drive it through setters, mouse calls or Render, and compare scale, scroll position or
 * pixels with numbers worked out by hand. Viewport and picture size give the fitted scale, the
 * scale mode decides whether that or the stored scale counts, and the coordinate conversions
 * follow the outcome. The mouse tests depend on call order, because a press can change the view
 * for as long as the button is held and the release brings the earlier view back. The render tests
 * read single pixels or compare whole images.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout/view/bilinear_rows.h"
#include "layout/view/layout_viewer.h"
#include "layout/view/selection_layers.h"
#include "layout/view/view_rects.h"
#include "layout/view/viewer_layers.h"

namespace zf {
namespace {

// A headless viewer of W x H client pixels (the viewport is 16 pixels smaller each way) over a picture.
Owned<TcvImageViewer> MakeViewer(int W, int H, int PicW, int PicH, TColor32 Fill = 0xFF336699) {
    auto v = MakeOwned<TcvImageViewer>();
    v->SetBounds(0, 0, W, H);
    v->Picture()->SetSize(PicW, PicH);
    v->Picture()->Clear(Fill);
    return v;
}

// A point half-way between two steps goes to the lower one (the middle is not below it).
TEST(ViewerZoom, SnapZoomPercentFollowsTheTable) {
    auto v = MakeViewer(400, 300, 100, 100);
    // Input outside the table is limited to its ends: 0 and -5 give 1, 99999 gives 10000. Between
    // 40 and 50 the middle 45 goes down to 40, while 46 already goes up to 50.
    const std::pair<int, int> cases[] = {{0, 1},     {-5, 1},        {1, 1},        {7, 6},        {9, 8},
                                         {11, 10},   {100, 100},     {9500, 9000},  {9501, 10000}, {99999, 10000},
                                         {47, 50},   {44, 40},       {45, 40},      {46, 50}};
    for (auto [in, out] : cases) EXPECT_EQ(v->SnapZoomPercent(in), out) << in;
}

TEST(ViewerZoom, IncrementsFollowTheStepTables) {
    auto v = MakeViewer(400, 300, 100, 100);
    // Each row is scale, step in, step out, with the steps in percent. On a boundary of the table
    // the two differ so that a step can be undone: at 1.2 the step in is 30 (to 1.5) and the step
    // out is 20 (back to 1.0), which is the step in at 1.0.
    const std::tuple<float, int, int> cases[] = {{0.05f, 1, 1},   {0.06f, 2, 1},     {0.07f, 2, 2},   {0.12f, 3, 2},
                                                 {0.15f, 5, 3},   {0.30f, 10, 5},    {0.60f, 20, 10}, {1.0f, 20, 20},
                                                 {1.2f, 30, 20},  {1.5f, 50, 30},    {4.0f, 100, 50}, {30.0f, 1000, 500},
                                                 {0.001f, 1, 1},  {30.01f, 1000, 1000}};
    for (auto [scale, in, out] : cases) {
        v->SetScale(scale);
        EXPECT_EQ(v->ZoomInIncrement(), in) << scale;
        EXPECT_EQ(v->ZoomOutIncrement(), out) << scale;
    }
}

// 1000 x 500 in a viewport of 370 x 284: fitted at 37 %.
TEST(ViewerZoom, FitAndStepsFromTheFittedView) {
    auto v = MakeViewer(386, 300, 1000, 500);
    EXPECT_EQ(v->GetViewportRect(), (TRect{0, 0, 370, 284}));
    // The tighter direction decides: 370 / 1000 = 0.37 against 284 / 500 = 0.568. The shown height
    // is then 500 x 0.37 = 185, which leaves the space above and below.
    EXPECT_FLOAT_EQ(v->GetZoom(), 0.37f);
    EXPECT_FLOAT_EQ(v->GetFitZoom(), 0.37f);
    EXPECT_DOUBLE_EQ(v->GetZoomPercent(), 37);
    EXPECT_EQ(v->GetBitmapRect(), (TRect{0, 49, 370, 234})); // centred vertically: (284 - 185) div 2
    int zoomed = 0, modes = 0;
    v->OnZoomChanged = [&](TObject*) { ++zoomed; };
    v->OnScaleModeChanged = [&](TObject*) { ++modes; };
    // Zooming by a step leaves the fitted mode, so both events fire, once each. The result is the
    // table value 50 %, not 37 % plus some increment.
    v->ZoomInAt({100, 100});
    EXPECT_EQ(v->ScaleMode(), smScale);
    EXPECT_FLOAT_EQ(v->Scale(), 0.5f);
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(modes, 1);

    // From exactly 100 % the step out is 20, hence 0.8. ZoomToFit then has to give up this stored
    // scale and work out 0.37 again from the sizes.
    v->SetZoomPercent(100);
    v->ZoomOutAt({100, 100});
    EXPECT_FLOAT_EQ(v->Scale(), 0.8f);
    v->ZoomToFit();
    EXPECT_EQ(v->ScaleMode(), smOptimal);
    EXPECT_FLOAT_EQ(v->GetZoom(), 0.37f);
}

TEST(ViewerZoom, AnimationZoomOnlyFixesTheFittedScale) {
    auto v = MakeViewer(386, 300, 1000, 500);
    // With this flag the first step out of the fitted view only changes the mode and stores the
    // fitted 0.37 as the scale. The picture looks the same as before, so OnZoomChanged must stay
    // silent.
    v->SetAnimationZoom(true);
    int zoomed = 0;
    v->OnZoomChanged = [&](TObject*) { ++zoomed; };
    v->ZoomInAt({100, 100});
    EXPECT_EQ(v->ScaleMode(), smScale);
    EXPECT_FLOAT_EQ(v->Scale(), 0.37f);
    EXPECT_EQ(zoomed, 0);
}

TEST(ViewerZoom, ZoomKeepsThePictureUnderThePoint) {
    auto v = MakeViewer(416, 316, 1000, 800);
    // Setting 100 % first makes the step start from a known scale instead of the fitted one: 100 +
    // 20 gives the 1.2 below.
    v->SetZoomPercent(100);
    TFloatPoint before = v->ControlToBitmapF({200, 150});
    v->ZoomInAt({200, 150});
    EXPECT_FLOAT_EQ(v->Scale(), 1.2f);
    TFloatPoint after = v->ControlToBitmapF({200, 150});
    // The scroll is truncated to whole pixels: within one picture pixel.
    EXPECT_NEAR(after.X, before.X, 1.0);
    // At scale 1.2 one control pixel is 1 / 1.2 = 0.83 picture pixels, so losing a fraction of a
    // control pixel in the scroll stays below the bound of 1.
    EXPECT_NEAR(after.Y, before.Y, 1.0);
    // A point outside the visible area zooms about its centre.
    v->ZoomOutAt({-50, -50});
    EXPECT_FLOAT_EQ(v->Scale(), 1.0f);
}

TEST(ViewerZoom, ControlAndPictureCoordinatesRoundTripAt37Percent) {
    auto v = MakeViewer(386, 300, 1000, 500);
    // The points include both extreme corners of the picture, (0, 0) and (999, 499), where an
    // error in the offset or the scale would be largest.
    for (TPoint q : {TPoint{0, 0}, TPoint{500, 250}, TPoint{999, 499}, TPoint{123, 77}}) {
        TPoint c = v->BitmapToControl(q);
        TFloatPoint back = v->ControlToBitmapF(c);
        // BitmapToControl returns whole control pixels, so the way back may be off by half of one.
        // At 37 % that is 1 / 0.37 / 2, about 1.35 picture pixels; the small addend covers float
        // error.
        EXPECT_LE(std::fabs(back.X - q.X), 1 / 0.37 / 2 + 1e-4) << q.X;
        EXPECT_LE(std::fabs(back.Y - q.Y), 1 / 0.37 / 2 + 1e-4) << q.Y;
    }
    // The picture starts at (0, 49) in the control, so (37, 86) is 37 / 0.37 = 100 across and (86
    // - 49) / 0.37 = 100 down.
    TFloatPoint f = v->ControlToBitmapF({37, 86});
    EXPECT_NEAR(f.X, 100, 1e-4);
    EXPECT_NEAR(f.Y, 100, 1e-4);
    EXPECT_EQ(v->GetVisibleBitmapRect(), (TRect{0, 0, 1000, 500}));
}

TEST(ViewerZoom, EmptyPictureAndTinyZoom) {
    // A picture of size 0 x 0 has no fitted scale to divide out; the zoom must come back as 1, and
    // a press must not begin a pan.
    auto v = MakeViewer(400, 300, 0, 0);
    EXPECT_FLOAT_EQ(v->GetZoom(), 1);
    EXPECT_FLOAT_EQ(v->GetFitZoom(), 1);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 10, 10);
    EXPECT_FALSE(v->Panning());
    v->MouseUp(lcl::mbLeft, {}, 10, 10);
    auto w = MakeViewer(400, 300, 100, 100);
    w->SetScaleMode(smScale);
    // The effective zoom has a lower limit of 0.001, whatever smaller scale is asked for.
    w->SetScale(0.00001f);
    EXPECT_FLOAT_EQ(w->GetZoom(), 0.001f);
}

TEST(ViewerMouse, DynaClickShowsFullSizeWhileHeldAndReturnsToTheFit) {
    auto v = MakeViewer(386, 300, 1000, 500);
    int panned = 0;
    // The handler gets the change of the scroll position, which is the mouse movement with its
    // sign turned: the move by (10, 5) below arrives as (-10, -5).
    v->OnPanning = [&](TObject*, lcl::TMouseButton, lcl::TShiftState, int dx, int dy) {
        ++panned;
        EXPECT_EQ(dx, -10);
        EXPECT_EQ(dy, -5);
    };
    // The press is at the middle of the 370 x 284 viewport. Under it lies picture point 185 / 0.37
    // = 500 across and (142 - 49) / 0.37 = 251 down, the values expected after the jump to 100 %.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 185, 142);
    EXPECT_TRUE(v->Panning());
    EXPECT_EQ(v->ScaleMode(), smScale);
    EXPECT_FLOAT_EQ(v->Scale(), 1.0f);
    // The pressed picture point stays under the mouse (within a pixel at 100 %).
    TFloatPoint under = v->ControlToBitmapF({185, 142});
    EXPECT_NEAR(under.X, 500, 1.5);
    EXPECT_NEAR(under.Y, 251, 1.5);
    float h = v->HorzScrollPosition();
    v->MouseMove({lcl::ssLeft}, 195, 147);
    EXPECT_EQ(panned, 1);
    EXPECT_FLOAT_EQ(v->HorzScrollPosition(), h - 10);
    v->MouseUp(lcl::mbLeft, {}, 195, 147);
    EXPECT_FALSE(v->Panning());
    // The release restores the mode as well as the look, so a later resize would still fit the
    // picture.
    EXPECT_EQ(v->ScaleMode(), smOptimal);
    EXPECT_FLOAT_EQ(v->GetZoom(), 0.37f);
}

TEST(ViewerMouse, StandardModeAndShiftDoNotPan) {
    auto v = MakeViewer(386, 300, 1000, 500);
    // Shift held at the press keeps the viewer from panning even in its default mouse mode. In
    // mmStandard a plain press neither pans nor leaves the fitted view.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft, lcl::ssShift}, 100, 100);
    EXPECT_FALSE(v->Panning());
    v->MouseUp(lcl::mbLeft, {lcl::ssShift}, 100, 100);
    v->SetMouseMode(mmStandard);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 100, 100);
    EXPECT_FALSE(v->Panning());
    EXPECT_EQ(v->ScaleMode(), smOptimal);
}

TEST(ViewerMouse, ZoomedInDragOnlyPansAndRightButtonLooksAt100Percent) {
    auto v = MakeViewer(416, 316, 1000, 800);
    v->SetZoomPercent(200);
    v->SetScrollPositions(300, 300);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 100, 100);
    EXPECT_TRUE(v->Panning());
    // A temporary zoom of -1 stands for none: the view was already enlarged to 200 %, so the press
    // only pans and the scale stays at 2.
    EXPECT_FLOAT_EQ(v->TemporaryZoom(), -1);
    EXPECT_FLOAT_EQ(v->Scale(), 2.0f);
    // The extra buttons are pressed while the left one is still down. Each one changes the view
    // only for as long as it is held: right shows 100 %, middle the fitted view, and its release
    // brings back scale 2.
    v->MouseDown(lcl::mbRight, {lcl::ssLeft, lcl::ssRight}, 100, 100);
    EXPECT_FLOAT_EQ(v->Scale(), 1.0f);
    v->MouseUp(lcl::mbRight, {lcl::ssLeft}, 100, 100);
    EXPECT_FLOAT_EQ(v->Scale(), 2.0f);
    // The scroll position has to return along with the scale, or the view would come back at the
    // right size but at another place.
    EXPECT_FLOAT_EQ(v->HorzScrollPosition(), 300);
    v->MouseDown(lcl::mbMiddle, {lcl::ssLeft, lcl::ssMiddle}, 100, 100);
    EXPECT_EQ(v->ScaleMode(), smOptimal);
    v->MouseUp(lcl::mbMiddle, {lcl::ssLeft}, 100, 100);
    EXPECT_EQ(v->ScaleMode(), smScale);
    EXPECT_FLOAT_EQ(v->Scale(), 2.0f);
    v->MouseUp(lcl::mbLeft, {}, 100, 100);
    EXPECT_FALSE(v->Panning());
    EXPECT_FLOAT_EQ(v->Scale(), 2.0f) << "a pan-only drag keeps the zoom";
    // Middle click without the left button fits the picture.
    v->MouseDown(lcl::mbMiddle, {lcl::ssMiddle}, 100, 100);
    v->MouseUp(lcl::mbMiddle, {}, 100, 100);
    EXPECT_EQ(v->ScaleMode(), smOptimal);
}

TEST(ViewerMouse, WheelWhileHoldingChangesTheTemporaryZoom) {
    auto v = MakeViewer(386, 300, 1000, 500);
    v->SetHeadlessCursor({185, 142});
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 185, 142);
    // A negative delta enlarges here: from the 100 % of the press one step of 20 leads to 1.2, and
    // the temporary zoom takes the same value.
    EXPECT_TRUE(v->DoMouseWheel({lcl::ssLeft}, -120, {185, 142}));
    EXPECT_FLOAT_EQ(v->Scale(), 1.2f);
    EXPECT_FLOAT_EQ(v->TemporaryZoom(), 1.2f);
    v->MouseUp(lcl::mbLeft, {}, 185, 142);
    EXPECT_EQ(v->ScaleMode(), smOptimal);
    // The changed temporary zoom outlives the release: the view is fitted in between, yet the next
    // press opens at 1.2 instead of 1.0.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 185, 142);
    EXPECT_FLOAT_EQ(v->Scale(), 1.2f);
    v->MouseUp(lcl::mbLeft, {}, 185, 142);
}

TEST(ViewerMouse, WheelBehaviours) {
    auto v = MakeViewer(386, 300, 1000, 500);
    v->SetHeadlessCursor({100, 100});
    v->SetMouseWheelBehavior(mwbNone);
    // With mwbNone the wheel call still reports itself as handled but leaves the view alone.
    EXPECT_TRUE(v->DoMouseWheel({}, -120, {100, 100}));
    EXPECT_EQ(v->ScaleMode(), smOptimal);
    v->SetMouseWheelBehavior(mwbEvents);
    EXPECT_TRUE(v->DoMouseWheel({}, -120, {100, 100})) << "no handler: handled";
    int ups = 0;
    // A handler's answer is passed on as the result of DoMouseWheel, so false must come out below.
    // A positive delta goes to the Up event.
    v->OnMouseWheelEventUp = [&](TObject*, lcl::TShiftState, TPoint, bool& handled) {
        ++ups;
        handled = false;
    };
    EXPECT_FALSE(v->DoMouseWheel({}, 120, {100, 100}));
    EXPECT_EQ(ups, 1);
    // The two zooming modes read the same delta in opposite directions: +120 enlarges from the
    // fitted 37 % to 50 %, then under mwbInOut reduces 50 % to 40 %.
    v->SetMouseWheelBehavior(mwbOutIn);
    v->DoMouseWheel({}, 120, {100, 100});
    EXPECT_FLOAT_EQ(v->Scale(), 0.5f);
    v->SetMouseWheelBehavior(mwbInOut);
    v->DoMouseWheel({}, 120, {100, 100});
    EXPECT_FLOAT_EQ(v->Scale(), 0.4f);
}

TEST(ViewerRender, HeadlessRenderShowsThePictureScaledWithScrollBars) {
    auto v = MakeViewer(116, 116, 50, 50);
    // Only the right half is turned red, so the colour change at picture column 25 marks the
    // horizontal position. At 200 % it must appear at output column 50.
    for (int y = 0; y < 50; ++y)
        for (int x = 25; x < 50; ++x) v->Picture()->SetPixel(x, y, 0xFFFF0000);
    v->SetZoomPercent(200);
    TBitmap32 out;
    v->Render(&out);
    ASSERT_EQ(out.Width(), 116);
    // 100 x 100 centred in the 100 x 100 viewport.
    EXPECT_EQ(out.Pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(out.Pixel(49, 99), 0xFF336699u);
    EXPECT_EQ(out.Pixel(50, 0), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(105, 50), 0xFFE4E4E4u) << "the vertical bar's track";
    v->SetZoomPercent(400);
    // At 400 % the picture is 200 wide over a viewport of 100, so 100 is the largest horizontal
    // scroll. It puts picture column 100 / 4 = 25, the first red one, at the left edge.
    v->SetScrollPositions(100, 0);
    v->Render(&out);
    EXPECT_EQ(out.Pixel(0, 0), 0xFFFF0000u) << "scrolled to picture column 25";
    EXPECT_EQ(out.Pixel(60, 108), 0xFF8C8C8Cu) << "the horizontal thumb in the middle";
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(ViewerRender, ScrollBarsFollowTheThumbDrag) {
    auto v = MakeViewer(116, 116, 400, 50);
    v->SetScaleMode(smNormal);
    // The horizontal bar: 100 pixels of track for a range of 300, the thumb 25 long.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 5, 108);
    EXPECT_FALSE(v->Panning()) << "a press on a bar never pans";
    // The thumb can travel 100 - 25 = 75 pixels for a range of 300, so one pixel means 4. From the
    // press at 5 to 80 is 75 pixels, or 300; going back to 40 leaves 35 pixels, or 140, counted
    // from the press.
    v->MouseMove({lcl::ssLeft}, 80, 108);
    EXPECT_FLOAT_EQ(v->HorzScrollPosition(), 300);
    v->MouseMove({lcl::ssLeft}, 40, 108);
    EXPECT_FLOAT_EQ(v->HorzScrollPosition(), 140);
    v->MouseUp(lcl::mbLeft, {}, 40, 108);
    // A press on the track beside the thumb brings the thumb's middle there.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 90, 108);
    v->MouseUp(lcl::mbLeft, {}, 90, 108);
    // Centred on 90 the thumb would begin at 77.5, beyond its last place at 75, so the scroll
    // stops at 300.
    EXPECT_FLOAT_EQ(v->HorzScrollPosition(), 300);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 50, 50);
    EXPECT_TRUE(v->Panning()) << "the picture still pans";
    v->MouseUp(lcl::mbLeft, {}, 50, 50);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// A repaint into the buffer of the last one, after the picture shrank within the view: each pixel as a
// repaint into a fresh buffer gives it, for every quality, the background where the picture no longer is.
TEST(ViewerRender, ARepaintIntoTheLastBufferEqualsAFreshOne) {
    auto v = MakeViewer(216, 166, 60, 40);
    v->SetColor(0xFF204060);
    // One pixel in three is translucent, so a painter that mixed the picture with what the old
    // buffer held would give other values than on a fresh one.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) v->Picture()->SetPixel(x, y, Color32(x * 4, y * 6, 90, (x + y) % 3 ? 255 : 100));
    for (TZoomResizeQuality quality : {rqSpeed, rqAverage, rqHigh, rqBest}) {
        v->SetResizeQuality(quality);
        TBitmap32 reused;
        // The zooms go down on purpose: each picture is smaller than the one before it in the same
        // buffer, so leftovers of the larger one would show around it.
        for (int zoom : {400, 150, 100, 37}) {
            v->SetZoomPercent(zoom);
            v->Render(&reused);
            TBitmap32 fresh;
            v->Render(&fresh);
            for (int y = 0; y < fresh.Height(); ++y)
                for (int x = 0; x < fresh.Width(); ++x)
                    ASSERT_EQ(reused.Pixel(x, y), fresh.Pixel(x, y))
                        << "quality " << int(quality) << " zoom " << zoom << " at " << x << ", " << y;
        }
        EXPECT_EQ(reused.Pixel(1, 1), 0xFF204060u) << "the background beside the small picture";
    }
}

TEST(ViewerRender, ZoomedPictureAreaFollowsThePerPixelRuleAtZoomsAndOddOffsets) {
    // Every shown pixel against the rule for its own position: nearest takes the picture pixel under it,
    // bilinear the plain mix of the four around its centre.
    auto v = MakeViewer(317, 211, 601, 403);
    for (int y = 0; y < 403; ++y)
        for (int x = 0; x < 601; ++x)
            v->Picture()->SetPixel(x, y, Color32(x * 7, y * 3, (x ^ y) & 0xFF, (x * y) % 97 ? 255 : (x + y) % 256));
    struct TCase {
        int Zoom, Dx, Dy;
    };
    // The rows cover pictures smaller than the 301 x 195 viewport (30 % of 601 is about 180 wide)
    // and larger ones (143 %, about 859), where the offset can start the visible part at an odd
    // place.
    const TCase cases[] = {{30, 0, 0},   {40, 3, 1},     {37, 0, 0}, {143, 41, 17},
                           {143, -13, 5}, {250, 77, 133}, {67, 5, 3}};
    const TBitmap32& pic = *v->Picture();
    const int w = pic.Width(), h = pic.Height();
    for (TZoomResizeQuality quality : {rqSpeed, rqHigh}) {
        v->SetResizeQuality(quality);
        for (const TCase& c : cases) {
            v->SetZoomPercent(c.Zoom);
            // Scroll moves relative to the current position, so it is reset first; otherwise the
            // offsets of earlier rows would add up.
            v->SetScrollPositions(0, 0);
            v->Scroll(c.Dx, c.Dy);
            TBitmap32 out;
            v->Render(&out);
            const TRect r = v->GetBitmapRect(), shown = view::Intersect(r, v->GetViewportRect());
            // The shown size is taken from the rectangle and not from the zoom, so the expected
            // values use the same rounded lengths as the picture on screen.
            const int sw = r.Right - r.Left, sh = r.Bottom - r.Top;
            // Makes sure the loops below have something to compare; an empty area would pass
            // without checking a pixel.
            ASSERT_GT(shown.Right - shown.Left, 100) << "zoom " << c.Zoom;
            for (int y = shown.Top; y < shown.Bottom; ++y) {
                int y0, y1, wy;
                view::BilinearTaps(y, r.Top, h, sh, y0, y1, wy);
                for (int x = shown.Left; x < shown.Right; ++x) {
                    TColor32 expected;
                    if (quality == rqSpeed) {
                        // Whole-number division picks the pixel: at 30 %, 10 pixels from the left
                        // edge of a picture 180 wide gives 10 x 601 / 180 = 33. The comparison
                        // includes alpha, and no background colour enters into it.
                        expected = pic.Pixel(int(int64_t(x - r.Left) * w / sw), int(int64_t(y - r.Top) * h / sh));
                    } else {
                        int x0, x1, wx;
                        view::BilinearTaps(x, r.Left, w, sw, x0, x1, wx);
                        expected = view::BilinearPixel(pic.Pixel(x0, y0), pic.Pixel(x1, y0), pic.Pixel(x0, y1),
                                                       pic.Pixel(x1, y1), wx, wy);
                    }
                    ASSERT_EQ(out.Pixel(x, y), expected) << "quality " << int(quality) << " zoom " << c.Zoom
                                                         << " offset " << c.Dx << ", " << c.Dy << " at " << x << ", "
                                                         << y;
                }
            }
        }
    }
}

TEST(ViewerRender, BilinearQualityInterpolatesAndTransparentPixelsLendNoColour) {
    auto v = MakeViewer(116, 116, 2, 1);
    v->Picture()->SetPixel(0, 0, 0xFF000000);
    v->Picture()->SetPixel(1, 0, 0xFFFFFFFF);
    v->SetResizeQuality(rqHigh);
    v->SetZoomPercent(4000); // 80 x 40, centred: left at 10
    TBitmap32 out;
    v->Render(&out);
    int y = 50;
    EXPECT_EQ(out.Pixel(10, y), 0xFF000000u) << "the first column's own colour";
    EXPECT_EQ(out.Pixel(89, y), 0xFFFFFFFFu);
    // Each picture pixel is 40 wide. The centre of output pixel 50 is 40.5 / 40 - 0.5 = 0.5125 of
    // the way from the black centre to the white one, and 0.5125 x 255 is about 131.
    int mid = RedComponent(out.Pixel(50, y));
    EXPECT_NEAR(mid, 131, 2) << "half-way between the two pixel centres";
    // The red value may not fall from left to right, which would betray a seam or a wrongly
    // ordered pair of source pixels.
    for (int x = 11; x < 89; ++x) EXPECT_LE(RedComponent(out.Pixel(x, y)), RedComponent(out.Pixel(x + 1, y)));
    v->Picture()->SetPixel(1, 0, 0x00FFFFFF);
    v->Render(&out);
    EXPECT_EQ(out.Pixel(50, y) & 0x00FFFFFFu, 0u) << "no white from the transparent pixel";
}

} // namespace
} // namespace zf
