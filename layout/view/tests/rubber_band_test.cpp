/*
 * Checks the layers that lie over the picture: rubber-band frames, the viewer's own selection, hot
 * spots and multi-select layers. Most tests send presses, moves and releases to the viewer, which
 * passes them to the layer under the mouse, and then read the layer's location, angle or state;
 * others call the geometry directly or look at rendered pixels. At 100 % without centring, control
 * and picture coordinates are the same, so drags can be checked by plain addition. Within a test
 * the steps build on each other, as a drag often starts from the location that the one before it
 * left.
 */
#include <gtest/gtest.h>

#include "layout/view/layout_viewer.h"
#include "layout/view/selection_layers.h"
#include "layout/view/viewer_layers.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

// A 400 x 300 picture shown at 100 % from the viewer's top-left corner (no centring), so control and
// picture coordinates agree.
Owned<TcvImageViewer> MakeBandViewer(int PicW = 400, int PicH = 300) {
    auto v = MakeOwned<TcvImageViewer>();
    // The viewport is 16 pixels smaller than the bounds each way, so this makes it exactly as
    // large as the picture and leaves nothing to scroll.
    v->SetBounds(0, 0, PicW + 16, PicH + 16);
    v->Picture()->SetSize(PicW, PicH);
    v->Picture()->Clear(0xFF808080);
    v->SetCentered(false);
    v->SetScaleMode(smNormal);
    return v;
}

TcvRubberBandLayer* Band(TcvImageViewer* v, TViewFloatRect R) {
    auto* b = Create<TcvRubberBandLayer>(v);
    // A scaled layer keeps its location in picture pixels, so its control rectangle follows the
    // zoom. The tests use the returned pointer only while the viewer lives and never free it.
    b->SetScaled(true);
    b->SetLocation(R);
    return b;
}

// Press, move and release as the viewer routes them.
void Drag(TcvImageViewer* v, TPoint From, TPoint To, lcl::TShiftState Held = {}) {
    lcl::TShiftState down = Held;
    down.Include(lcl::ssLeft);
    v->MouseDown(lcl::mbLeft, down, From.X, From.Y);
    v->MouseMove(down, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    v->MouseMove(down, To.X, To.Y);
    // The release carries only the held keys, because the left button is no longer down at that
    // moment.
    v->MouseUp(lcl::mbLeft, Held, To.X, To.Y);
}

TEST(RubberBand, AngleFromPointInTheFiveDirections) {
    auto v = MakeBandViewer();
    auto* b = Band(v.get(), {100, 100, 200, 200});
    b->SetRotationCenter({150, 150});
    // Angles grow clockwise, as y points downwards: below the centre is 90 and above it 270.
    // Directly to the right gives 360, not 0.
    const std::pair<TPoint, double> cases[] = {
        {{150, 100}, 270}, {{150, 200}, 90}, {{100, 150}, 180}, {{200, 150}, 360}, {{200, 100}, 315}};
    for (auto [p, a] : cases) EXPECT_NEAR(b->AngleFromPoint(p), a, 1e-9) << p.X << "," << p.Y;
}

TEST(RubberBand, FloatRotateRectTurnsCornersAndRefusesOtherPointCounts) {
    TFloatPoint pts[4];
    // The 3 is the index of the last point, so four points are filled; any test with 2 must throw.
    // The centre is (10, 5), and a quarter turn takes the first corner's offset (-10, -5) to (5,
    // -10), that is to (15, -5). The bounds become 10 wide and 20 high.
    TViewFloatRect bounds = RotateFloatRect({0, 0, 20, 10}, pts, 3, 90);
    EXPECT_NEAR(pts[0].X, 15, 1e-5);
    EXPECT_NEAR(pts[0].Y, -5, 1e-5);
    EXPECT_NEAR(bounds.Left, 5, 1e-5);
    EXPECT_NEAR(bounds.Bottom, 15, 1e-5);
    EXPECT_THROW(RotateFloatRect({0, 0, 1, 1}, pts, 2, 0), Exception);
    auto v = MakeBandViewer();
    auto* b = Band(v.get(), {0, 0, 20, 10});
    b->SetOutlineAngle(90);
    // The outline holds fixed-point numbers with 16 fraction bits, hence the factor 65536 on the
    // same corner (15, -5).
    EXPECT_EQ(b->Outline()[0], (TFixedPoint{15 * 65536, -5 * 65536}));
    EXPECT_NEAR(b->GetAdjustedLocation().Left, 5, 1e-5);
}

TEST(RubberBand, MoveAndSizeByTheMouseWithTheMinimumSize) {
    auto v = MakeBandViewer();
    auto* b = Band(v.get(), {100, 100, 200, 160});
    int changes = 0;
    b->OnUserChange = [&](TObject*) { ++changes; };
    // The press lands inside the frame, away from its sides, so the whole frame moves by (20, -10)
    // and keeps its size.
    Drag(v.get(), {150, 130}, {170, 120});
    EXPECT_EQ(b->Location(), (TViewFloatRect{120, 90, 220, 150}));
    EXPECT_GE(changes, 1);
    Drag(v.get(), {220, 150}, {240, 170}); // the bottom-right corner
    EXPECT_EQ(b->Location(), (TViewFloatRect{120, 90, 240, 170}));
    b->MinWidth = 10;
    Drag(v.get(), {120, 130}, {400, 130}); // the left side, far beyond the right one
    // The side that is not dragged stays at 240, and the dragged one stops at the minimum width
    // before it: 240 - 10 = 230. The frame does not turn over.
    EXPECT_EQ(b->Location(), (TViewFloatRect{230, 90, 240, 170}));
    EXPECT_FALSE(v->Panning()) << "a press on a frame never pans the view";
}

TEST(RubberBand, RotationHandleTurnsTheHandleAngle) {
    auto v = MakeBandViewer();
    auto* b = Band(v.get(), {100, 100, 200, 200});
    b->SetRotationHandle(true);
    TBitmap32 out;
    v->Render(&out);
    // At angle 0 the handle lies right of the centre, 30 x 1.414 pixels away.
    TRect h = b->RotationHandleRect();
    EXPECT_EQ((h.Left + h.Right) / 2, 150 + 42);
    EXPECT_EQ((h.Top + h.Bottom) / 2, 150);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 192, 150);
    EXPECT_TRUE(b->Rotating());
    // Only the direction from the centre counts: (150, 220) lies straight below (150, 150), which
    // is 90 degrees, although it is 70 pixels away and the handle only 42.
    v->MouseMove({lcl::ssLeft}, 150, 220);
    EXPECT_NEAR(b->HandleAngle(), 90, 1e-9);
    v->MouseUp(lcl::mbLeft, {}, 150, 220);
    EXPECT_FALSE(b->Rotating());
    // Turning the handle changes the angle alone; the frame's rectangle stays as it was.
    EXPECT_EQ(b->Location(), (TViewFloatRect{100, 100, 200, 200}));
}

TEST(RubberBand, SnapsToAnotherFrameWhenMovingOrSizing) {
    auto v = MakeBandViewer();
    // This frame is the target to snap to. It offers the edges 50 and 150 across, while its top
    // and bottom at 200 and 250 are too far from the other frame to matter.
    Band(v.get(), {50, 200, 150, 250});
    auto* b = Band(v.get(), {100, 40, 180, 90});
    b->SetSnapToLayers(true);
    // Tolerance: min(400, 300) / 100 / 1 = 3, at least 5. Moving left by 47 puts Left at 53: snaps to 50.
    Drag(v.get(), {140, 60}, {93, 60});
    // A move snaps the frame as a whole: Left goes from 53 to 50 and Right follows to 130, so the
    // width of 80 is kept.
    EXPECT_EQ(b->Location(), (TViewFloatRect{50, 40, 130, 90}));
    // The right side dragged to 147: only the right edge goes to 150.
    Drag(v.get(), {130, 65}, {147, 65});
    EXPECT_EQ(b->Location(), (TViewFloatRect{50, 40, 150, 90}));
    // With Alt held nothing snaps.
    Drag(v.get(), {150, 65}, {153, 65}, {lcl::ssAlt});
    // 153 is within the tolerance of the edge at 150, so without Alt the side would have jumped
    // back there.
    EXPECT_EQ(b->Location(), (TViewFloatRect{50, 40, 153, 90}));
    // Without another frame near, the picture's edges: the top dragged to 4 goes to 0.
    Drag(v.get(), {100, 40}, {100, 4});
    EXPECT_EQ(b->Location(), (TViewFloatRect{50, 0, 153, 90}));
}

TEST(RubberBand, SnapToleranceFollowsTheZoom) {
    auto v = MakeBandViewer();
    v->SetScaleMode(smScale);
    v->SetScale(0.25f);
    auto* b = Band(v.get(), {100, 100, 200, 200});
    b->SetSnapToLayers(true);
    // 300 / 100 / 0.25 = 12 picture pixels: a move of 11 towards the left edge of the picture snaps.
    TRect c = b->ControlRect();
    // At scale 0.25 a drag of 22 control pixels is 88 picture pixels, so Left goes from 100 to 12.
    // That distance from the picture's edge equals the tolerance, and the frame stays where it is.
    Drag(v.get(), {(c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2}, {(c.Left + c.Right) / 2 - 22, (c.Top + c.Bottom) / 2});
    EXPECT_EQ(b->Location().Left, 12.0f);
    v->SetScale(2.0f);
    b->SetLocation({10, 50, 110, 100});
    c = b->ControlRect();
    // 12 control pixels at scale 2 are 6 picture pixels, which puts Left at 4. The formula alone
    // gives 300 / 100 / 2 = 1.5; the minimum of 5 is what lets the frame snap to 0.
    Drag(v.get(), {(c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2}, {(c.Left + c.Right) / 2 - 12, (c.Top + c.Bottom) / 2});
    EXPECT_EQ(b->Location().Left, 0.0f) << "at zoom 2 within 5";
}

// --- the viewer's selection --------------------------------------------------------------------------

TEST(Selection, DrawingUpAndLeftGivesAZeroSizeSelectionInsideThePicture) {
    auto v = MakeBandViewer();
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    // The old selection is placed well away from the drag, so the press at (100, 100) falls
    // outside it and starts a new one instead of moving or sizing it.
    s->SetLocation({300, 250, 350, 280});
    int created = 0;
    s->OnSelectionCreated = [&](TObject*) { ++created; };
    Drag(v.get(), {100, 100}, {60, 50});
    EXPECT_EQ(s->Location(), (TViewFloatRect{100, 100, 100, 100}));
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(v->Panning());
    EXPECT_FALSE(s->IsDragging());
    // Without this limit the same drag gives a rectangle with Right below Left and Bottom below
    // Top, so code that reads such a location cannot rely on ordered sides.
    s->KeepInsidePicture = false;
    s->SetLocation({300, 250, 350, 280});
    Drag(v.get(), {100, 100}, {60, 50});
    EXPECT_EQ(s->Location(), (TViewFloatRect{100, 100, 60, 50})) << "the frame turns over";
}

TEST(Selection, DrawingDownAndRightFollowsTheMouseAndStopsAtTheEdge) {
    auto v = MakeBandViewer();
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    s->SetLocation({300, 250, 350, 280});
    // The mouse ends at 500, 100 pixels past the picture's right edge; Right stops at 400 while
    // Bottom still follows to 180.
    Drag(v.get(), {100, 100}, {500, 180});
    EXPECT_EQ(s->Location(), (TViewFloatRect{100, 100, 400, 180}));
}

TEST(Selection, KeepAspectRatioKeepsASquareAndCtrlInvertsTheRatio) {
    auto v = MakeBandViewer();
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    s->KeepAspectRatio = true;
    s->SetLocation({50, 50, 100, 100});
    Drag(v.get(), {100, 100}, {140, 110}); // the bottom-right corner
    // The width leads: the mouse makes it 140 - 50 = 90, and the height is set to the same 90,
    // whatever the mouse's y of 110 says.
    EXPECT_EQ(s->Location(), (TViewFloatRect{50, 50, 140, 140}));
    s->AspectWidth = 3;
    s->AspectHeight = 2;
    // The new width is 110 - 50 = 60. Ctrl swaps 3 : 2, so the height is 60 x 3 / 2 = 90 and
    // Bottom becomes 140, again without regard to the mouse's y.
    Drag(v.get(), {140, 140}, {110, 100}, {lcl::ssCtrl});
    EXPECT_EQ(s->Location(), (TViewFloatRect{50, 50, 110, 140})) << "60 wide, 3 : 2 inverted: 90 high";
    // The mouse does not travel here, yet the ratio is applied anew: without Ctrl the height is 60
    // x 2 / 3 = 40, so Bottom becomes 90.
    Drag(v.get(), {110, 140}, {110, 140});
    EXPECT_EQ(s->Location(), (TViewFloatRect{50, 50, 110, 90})) << "without Ctrl 2 : 3 of the width";
}

TEST(Selection, MovingAgainstTheRightEdgeKeepsTheWidth) {
    auto v = MakeBandViewer();
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    s->SetLocation({300, 100, 360, 150});
    TViewFloatRect old, now;
    int changed = 0;
    s->OnLocationChanged = [&](TObject*, const TViewFloatRect& o, const TViewFloatRect& n) {
        ++changed;
        old = o;
        now = n;
    };
    Drag(v.get(), {330, 125}, {420, 130});
    // Moved by 90 the frame would reach 450, so it is pushed back as a whole to end at 400 and
    // keeps its width of 60. The 5 pixels downwards are not affected.
    EXPECT_EQ(s->Location(), (TViewFloatRect{340, 105, 400, 155}));
    // One drag sends two moves but reports a single change, whose old value is the location before
    // the press and not the one half-way.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(old, (TViewFloatRect{300, 100, 360, 150}));
    EXPECT_EQ(now, s->Location());
}

TEST(Selection, OutsideShadeDarkensOnlyOutside) {
    auto v = MakeBandViewer(40, 40);
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    s->SetLocation({10, 10, 30, 30});
    s->SetHandles({rhFrame});
    TBitmap32 out;
    // The value works the other way round from an opacity: 255 leaves the outside as it is, and 1
    // makes it nearly black.
    s->OutsideShade = 255;
    v->Render(&out);
    EXPECT_EQ(out.Pixel(2, 2), 0xFF808080u) << "opacity 0";
    // The shade is kept between paints, so it is dropped here before the new value is rendered.
    s->FreeShadeCache();
    s->OutsideShade = 1;
    v->Render(&out);
    EXPECT_LE(RedComponent(out.Pixel(2, 2)), 1) << "almost black";
    EXPECT_EQ(out.Pixel(20, 20), 0xFF808080u) << "the selection itself stays";
    EXPECT_TRUE(s->HasShadeCache());
}

TEST(Selection, GuidesAtGoldenSectionLines) {
    auto v = MakeBandViewer(200, 200);
    v->ShowSelection();
    auto* s = v->SelectionLayer();
    s->SetLocation({0, 0, 162, 100});
    s->SetFrameStyle(1);
    s->SetFrameColor1(0xFFFF0000);
    TBitmap32 out;
    v->Render(&out);
    // round(162 / 1.618...) = 100, round(100 / 1.618...) = 62.
    EXPECT_EQ(out.Pixel(100, 30), 0xFFFF0000u);
    // Each direction has two guides, the second measured from the far side: 162 - 100 = 62 across
    // and 100 - 62 = 38 down. The middle at 81 has none.
    EXPECT_EQ(out.Pixel(62, 30), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(30, 62), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(30, 38), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(81, 30), 0xFF808080u);
}

TEST(Selection, AspectRectDrawingGrowsTowardsTheMouse) {
    auto v = MakeBandViewer();
    auto* s = v->SelectionLayer();
    // No mouse press happens in this test, so the press point, which tells the drawing which way
    // it grows, is set by hand.
    s->LastPressX = 100;
    s->LastPressY = 100;
    s->AspectWidth = 2;
    // Width 20 at 2 : 1 gives height 10. The mouse is above the press point, so Bottom stays at
    // 100 and Top becomes 90; in the next case it is below, so Top stays and Bottom becomes 110.
    EXPECT_EQ(s->AspectRectDrawing({80, 60, 100, 100}, {}, {80, 60}), (TViewFloatRect{80, 90, 100, 100}));
    EXPECT_EQ(s->AspectRectDrawing({100, 100, 120, 130}, {}, {120, 130}), (TViewFloatRect{100, 100, 120, 110}));
    // Ctrl turns the ratio into 1 : 2, so the width of 20 asks for a height of 40, measured from
    // the top.
    EXPECT_EQ(s->AspectRect({0, 0, 20, 5}, {lcl::ssCtrl}), (TViewFloatRect{0, 0, 20, 40}));
}

// --- hot spots -------------------------------------------------------------------------------------

TEST(HotSpots, ClickOnPressFiresOnceClickOnReleaseNotAfterADrag) {
    auto v = MakeBandViewer();
    auto* layer = Create<TcvHotSpotSelectionLayer>(v.get());
    layer->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    layer->SetLocation({100, 100, 200, 200});
    TLvHotSpot* hs = layer->HotSpots()->Add();
    // Hot spot positions count from the layer's corner: with the layer at 100 this one begins at
    // 110 and is 20 wide, so the mouse at 115 is over it.
    hs->SetLeft(10);
    hs->SetTop(10);
    hs->SetWidth(20);
    hs->SetHeight(20);
    int clicks = 0;
    hs->OnClick = [&](TLvHotSpot*, TObject*) { ++clicks; };
    // The first move also focuses the layer, which leaves any hover; the next one hovers.
    v->MouseMove({}, 114, 114);
    v->MouseMove({}, 115, 115);
    EXPECT_EQ(layer->HoverHotSpot(), hs);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 115, 115);
    EXPECT_EQ(clicks, 1);
    v->MouseUp(lcl::mbLeft, {}, 115, 115);
    EXPECT_EQ(clicks, 1) << "not again on release";
    // Once the release is handled, neither set may still hold the left button, as the click is
    // then over for the viewer too.
    EXPECT_FALSE(v->ReleaseSwallow().Contains(lcl::mbLeft));
    EXPECT_FALSE(v->PressSwallow().Contains(lcl::mbLeft));
    EXPECT_EQ(layer->Location(), (TViewFloatRect{100, 100, 200, 200})) << "a hot spot click never drags";

    // With this type the press must leave the count at 1, and only the release on the same spot
    // raises it to 2.
    hs->SetClickType(hctMouseUp);
    v->MouseMove({}, 114, 114);
    v->MouseMove({}, 115, 115);
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 115, 115);
    EXPECT_EQ(clicks, 1);
    v->MouseUp(lcl::mbLeft, {}, 115, 115);
    EXPECT_EQ(clicks, 2);
    v->MouseMove({}, 300, 300);
    EXPECT_EQ(layer->HoverHotSpot(), nullptr);
    // A double click is reported as handled over the hot spot, but not at (150, 150), which is
    // inside the layer and beside the spot.
    EXPECT_TRUE(layer->DblClick({}, 115, 115));
    EXPECT_FALSE(layer->DblClick({}, 150, 150));
}

TEST(HotSpots, PaintedWithTheirBorderInTheOverlayPass) {
    auto v = MakeBandViewer(100, 100);
    auto* layer = Create<TcvHotSpotSelectionLayer>(v.get());
    layer->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    layer->SetHandles({});
    layer->SetLocation({10, 10, 90, 90});
    TLvHotSpot* hs = layer->HotSpots()->Add();
    hs->SetLeft(5);
    hs->SetTop(5);
    hs->SetWidth(10);
    hs->SetHeight(10);
    hs->SetBorderWidth(1);
    hs->SetBorderColor(0x0000FF); // red, in the component library's byte order
    TBitmap32 out;
    v->Render(&out);
    EXPECT_EQ(out.Pixel(15, 15), 0xFFFF0000u);
    // The spot covers 15 to 24 each way (10 + 5, size 10), so column 24 is the last one and
    // belongs to the border, while (20, 20) inside shows the picture unchanged.
    EXPECT_EQ(out.Pixel(24, 20), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(20, 20), 0xFF808080u);
}

TEST(MultiSelect, ClicksAndCtrlClicksMaintainTheActiveLayers) {
    auto v = MakeBandViewer();
    v->SetAllowMultiActiveLayers(true);
    auto* a = Create<TcvMultiSelectLayer>(v.get());
    a->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    a->SetLocation({10, 10, 100, 100});
    auto* b = Create<TcvMultiSelectLayer>(v.get());
    b->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    b->SetLocation({200, 10, 300, 100});
    // The corner handles mark an active layer: they are absent at first, appear with the click and
    // go when another layer takes over.
    EXPECT_FALSE(a->Handles().Contains(rhCorners));
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 50, 50);
    v->MouseUp(lcl::mbLeft, {}, 50, 50);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{a}));
    EXPECT_TRUE(a->Handles().Contains(rhCorners));
    // Ctrl adds the second layer behind the first; the plain click after it makes that layer the
    // only active one, although it was active already.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft, lcl::ssCtrl}, 250, 50);
    v->MouseUp(lcl::mbLeft, {lcl::ssCtrl}, 250, 50);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{a, b}));
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft}, 250, 50);
    v->MouseUp(lcl::mbLeft, {}, 250, 50);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{b}));
    EXPECT_FALSE(a->Handles().Contains(rhCorners));
    int fired = 0;
    v->OnActiveLayersChanged = [&](TObject*) { ++fired; };
    // Ctrl on an active layer takes it out again. It was the last one, so the list becomes empty,
    // and the change is reported once for press and release together.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft, lcl::ssCtrl}, 250, 50);
    v->MouseUp(lcl::mbLeft, {lcl::ssCtrl}, 250, 50);
    EXPECT_TRUE(v->ActiveLayers().empty());
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace zf
