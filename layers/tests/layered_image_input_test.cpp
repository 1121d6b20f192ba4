// The layered image's answers to the mouse and the keys without a window: selecting by click and rubber
// band, the rotation zone and its drag, moving a selection together, brushing strokes into the selected
// layers, the tool cursors and hints.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/unit_services.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/balloon_layer.h"
#include "layers/layered_image_input.h"
#include "layers/mask_brush.h"
#include "layers/tests/control_shot.h"
#include "controls/mac_text_box.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "platform/lcl/cursors.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/scene/selection.h"

namespace zf {
namespace {

// Plays mouse and key events straight into the layered image and checks which layers get selected,
// moved, turned, painted or recorded for undo. The 400 x 300 picture fills a control of the same
// size, so a mouse position and a layer position are the same numbers. Events meant for a
// selection frame are first converted into the frame's own coordinates. Tests of the undo history
// replace its clock and its button query, because both decide whether changes merge into one step.
class LayeredImageInput : public testkit::LayersTest {
protected:
    void SetUp() override {
        // Fixes ALT as not pressed, so a key held on the testing machine cannot change what a
        // brush stroke does; the query lies outside the image, so TearDown takes it back.
        SetBrushAltKeyQuery([] { return false; });
        image = Create<TvxLayeredImage>(nullptr);
        image->SetBounds(0, 0, 400, 300);
        auto picture = MakeOwned<TvxBitmap>(400, 300);
        picture->Clear(0xFF808080);
        image->SetBitmap(picture.get());
        image->SetAutoSelect(true);
        // The coordinates in the tests rest on this: with another origin the clicks would land
        // beside the layers.
        ASSERT_EQ(image->Layers()->Origin(), (TvxPoint{0, 0}));
    }
    void TearDown() override {
        image->Free();
        SetBrushAltKeyQuery(nullptr);
    }

    // The list owns the layer that is returned. Bounds, bitmap size and drawn rectangle agree, so
    // the picture shows one to one.
    TvxLayer* Block(float x, float y, int w, int h, TvxColor color = 0xFF2040C0) {
        TvxLayer* layer = image->Layers()->AddLayer();
        layer->SetBounds(x, y, float(w), float(h));
        layer->Bitmap()->SetSize(w, h);
        layer->Bitmap()->Clear(color);
        layer->SetBitmapRect({x, y, x + w, y + h});
        return layer;
    }
    void Click(float x, float y, TShiftState shift = {}) {
        image->MouseDown(mbLeft, shift, x, y);
        image->MouseUp(mbLeft, shift, x, y);
    }
    // A press, moves through the points with the button held, and the release at the last one.
    void Drag(std::initializer_list<TvxPoint> points) {
        const TvxPoint* p = points.begin();
        image->MouseDown(mbLeft, {ssLeft}, p->X, p->Y);
        // The walk includes the first point, so {A, B, C} gives a press at A, moves to A, B and C,
        // and a release at C.
        for (const TvxPoint& q : points) image->MouseMove({ssLeft}, q.X, q.Y, 0, 0);
        const TvxPoint& last = *(points.end() - 1);
        image->MouseUp(mbLeft, {}, last.X, last.Y);
    }
    std::string FeedbackText() { return image->FeedbackLabel()->Text(); }

    TvxLayeredImage* image = nullptr;
};

TEST_F(LayeredImageInput, ClicksSelectTheUpperLayerAndShiftAddsWithMultiSelect) {
    TvxLayer* lower = Block(50, 50, 100, 80);
    TvxLayer* upper = Block(100, 90, 100, 80);
    TvxLayer* apart = Block(300, 200, 40, 40);
    std::vector<TvxLayer*> reported;
    image->SetOnSelectLayer([&](TObject* s) { reported.push_back(dynamic_cast<TvxLayer*>(s)); });

    // (120, 100) lies in lower, 50 to 150 by 50 to 130, and in upper, 100 to 200 by 90 to 170; the
    // layer added later wins.
    Click(120, 100); // where both lie
    EXPECT_TRUE(upper->IsSelected());
    EXPECT_FALSE(lower->IsSelected());
    EXPECT_EQ(reported, std::vector<TvxLayer*>{upper});
    EXPECT_TRUE(image->DeleteButton()->Visible());

    // Shift without MultiSelect still selects one.
    Click(60, 60, {ssShift});
    // (60, 60) is on lower alone, as upper begins at (100, 90).
    EXPECT_TRUE(lower->IsSelected());
    EXPECT_FALSE(upper->IsSelected());

    image->SetMultiSelect(true);
    Click(120, 100, {ssShift});
    EXPECT_TRUE(upper->IsSelected());
    EXPECT_TRUE(lower->IsSelected()) << "selected before and kept";
    Click(310, 210, {ssShift});
    EXPECT_EQ(image->Selection()->Count(), 3);
    EXPECT_TRUE(apart->IsSelected());

    // Empty picture unselects all and hides the delete button.
    Click(5, 5);
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_FALSE(image->DeleteButton()->Visible());

    // Without AutoSelect clicks select nothing.
    image->SetAutoSelect(false);
    Click(120, 100);
    EXPECT_EQ(image->Selection()->Count(), 0);
}

TEST_F(LayeredImageInput, AClickOnATurnedLayerHitsItsTurnedShapeAndThePressStartsTheFrameMoving) {
    TvxLayer* layer = Block(100, 100, 200, 20);
    layer->SetRotateAngle(90); // a 20 x 200 bar standing about (200, 110)
    Click(150, 110);          // inside the unturned bar, outside the turned one
    EXPECT_FALSE(layer->IsSelected());
    // (200, 40) lies in the turned bar, 190 to 210 by 10 to 210, but above the unturned one, which
    // begins at y 100.
    Click(200, 40);
    ASSERT_TRUE(layer->IsSelected());

    // The frame got the press: moving it with the button held moves the layer.
    TvxLayer* flat = Block(20, 220, 50, 40);
    image->Layers()->SelectNone();
    // The press on the control selects flat, which makes its frame, and is handed on to that
    // frame; without that the moves below would drag nothing.
    image->MouseDown(mbLeft, {ssLeft}, 30, 230);
    TvxSelection* frame = flat->SelectionFrame();
    ASSERT_NE(frame, nullptr);
    const TvxPoint f = frame->AbsoluteToLocal(image->LocalToAbsolute({40, 235}));
    frame->MouseMove({ssLeft}, f.X, f.Y, 0, 0);
    frame->MouseUp(mbLeft, {}, f.X, f.Y);
    // From the press at (30, 230) to (40, 235) is 10 right and 5 down, which takes (20, 220) to
    // (30, 225).
    EXPECT_EQ(flat->Position()->Point(), (TvxPoint{30, 225}));
}

TEST_F(LayeredImageInput, EachDragOfAFrameIsAMoveStepOfItsOwn) {
    // The button counts as held all along, and every reading of the clock is within the merge window.
    double now = 0;
    image->UndoStack()->SetClock([&] { return now += 10; });
    image->UndoStack()->SetButtonDown([] { return true; });
    TvxLayer* layer = Block(20, 20, 50, 40);
    const int before = image->UndoStack()->Count();
    // Both drags press at (30, 30). After the first one the layer starts at x 30, so the point
    // still hits it, right on its edge.
    auto drag = [&](float dx) {
        image->MouseDown(mbLeft, {ssLeft}, 30, 30);
        TvxSelection* frame = layer->SelectionFrame();
        TvxPoint f = frame->AbsoluteToLocal(image->LocalToAbsolute({30 + dx / 2, 30}));
        frame->MouseMove({ssLeft}, f.X, f.Y, 0, 0);
        // Converted again, because the first move has shifted the frame and its coordinates with
        // it.
        f = frame->AbsoluteToLocal(image->LocalToAbsolute({30 + dx, 30}));
        frame->MouseMove({ssLeft}, f.X, f.Y, 0, 0);
        frame->MouseUp(mbLeft, {}, f.X, f.Y);
    };
    drag(10);
    drag(10);
    EXPECT_EQ(layer->Position()->X(), 40);
    ASSERT_EQ(image->UndoStack()->Count(), before + 2) << "two drags, two steps";
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerPosition);
    EXPECT_EQ(image->UndoStack()->Actions(1), vxLayerPosition);
    // Undoing the second drag keeps the layer where the first one left it.
    image->Undo();
    ASSERT_EQ(image->Layers()->Count(), 1);
    EXPECT_EQ(image->Layers()->Items(0)->Position()->X(), 30);
}

TEST_F(LayeredImageInput, TheRotationCursorFollowsTheSideOfTheZoneAndTheLayersTurn) {
    const TvxRect R{75, 75, 225, 175}; // a 100 x 50 frame at (100, 100) grown by 25
    const TvxPoint C{150, 125};
    // Points are judged against the centre (150, 125): (150, 80) is straight above, so north. The
    // eight cursors stand 45 degrees apart, so an angle of -90 moves north two places, past
    // north-west to west.
    const struct {
        TvxPoint P;
        float Angle;
        TCursor Expected;
    } cases[] = {
        {{150, 80}, 0, crBlueRotN},    {{220, 125}, 0, crBlueRotE},  {{80, 170}, 0, crBlueRotSW},
        {{80, 80}, 0, crBlueRotNW},    {{220, 170}, 0, crBlueRotSE}, {{150, 170}, 0, crBlueRotS},
        {{150, 125}, 0, crBlueRotE},   // no side at all
        {{150, 80}, 30, crBlueRotN},   // trunc(-30) div 45 is 0; the point turned back still lies above
        {{150, 80}, -90, crBlueRotW},   // above (north) raised by two
        {{150, 80}, 45, crBlueRotNE},  // turned back by -45 it lies above and right, lowered by one
    };
    for (const auto& c : cases) {
        // Points for turned layers are given turned with the layer, as the mouse sees them.
        const TvxPoint p = c.Angle == 0 ? c.P : vxRotatePoint(c.P, C, c.Angle);
        EXPECT_EQ(RotateCursor(p, R, C, c.Angle), c.Expected) << c.P.X << "," << c.P.Y << " at " << c.Angle;
    }

    // S is where the drag began and P where it is now. With y growing downwards, going from right
    // of the centre, (200, 125), to below it, (150, 175), is a clockwise quarter and counts as
    // +90.
    const struct {
        TvxPoint S, P;
        float Expected;
    } drags[] = {{{200, 125}, {150, 175}, 90}, {{200, 125}, {150, 75}, -90}, {{150, 75}, {200, 125}, 90}};
    for (const auto& d : drags) {
        const float a = DragAngle(d.S, d.P, C);
        // The remainder folds the difference into -180 to 180, so an answer of -270 is as good as
        // 90.
        EXPECT_NEAR(std::remainder(a - d.Expected, 360.0f), 0, 1e-3) << a;
    }
}

TEST_F(LayeredImageInput, TheRotationZoneLiesBetweenSixAndTwentyFivePixelsOutsideTheFrame) {
    TvxLayer* layer = Block(100, 100, 100, 50);
    layer->SetShowSizeGrip(true);
    // The frame spans 100 to 200 by 100 to 150. (150, 90) is 10 above it and in the zone, (150,
    // 97) is only 3 above, (150, 70) is 30 above and too far, and (210, 125) is 10 to the right.
    // The last row repeats the first with turning switched off.
    const struct {
        float X, Y;
        bool CanRotate, Zone;
    } cases[] = {{150, 90, true, true},  {150, 97, true, false}, {150, 70, true, false},
                 {210, 125, true, true}, {150, 90, false, false}};
    for (const auto& c : cases) {
        layer->SetCanRotate(c.CanRotate);
        image->MouseMove({}, c.X, c.Y, 0, 0);
        // A case outside the zone follows one inside it, so this also checks that the rotation
        // cursor is taken back.
        if (c.Zone)
            EXPECT_EQ(image->Cursor(), RotateCursor({c.X, c.Y}, {75, 75, 225, 175}, {150, 125}, 0));
        else
            EXPECT_EQ(image->Cursor(), lcl::crDefault) << c.X << "," << c.Y;
    }
}

TEST_F(LayeredImageInput, DraggingInTheZoneTurnsTheLayerWithFeedbackAndOneStepPerUndo) {
    double now = 0;
    // Readings lie 1000 apart, longer than the merge window, so a single step for the drag cannot
    // come from changes merging by time.
    image->UndoStack()->SetClock([&] { return now += 1000; });
    image->UndoStack()->SetButtonDown([] { return false; });
    TvxLayer* layer = Block(100, 100, 100, 50);
    layer->SetRotateAngle(10);
    layer->Position()->SetX(101); // recorded, with the angle
    // The layer is back at x 100, but the history now knows the angle 10, which the undo at the
    // end returns to.
    layer->Position()->SetX(100);
    layer->SetShowSizeGrip(true);
    const int steps = image->UndoStack()->Count();
    const TvxPoint c = layer->RotateCenterPoint();
    // The centre is (150, 125), so the pointer is at x 215, 15 beyond the frame's right edge at
    // 200.
    image->MouseMove({}, c.X + 65, c.Y, 0, 0); // right of the frame, in the zone
    ASSERT_NE(image->Cursor(), lcl::crDefault);
    std::vector<float> tracked;
    image->SetOnTrackLayer([&](TObject*, float dx, float dy, float dw, float dh) {
        // A turn neither moves nor sizes the layer, so the four amounts are expected to add up to
        // 0.
        tracked.push_back(dx + dy + dw + dh);
    });
    image->MouseDown(mbLeft, {ssLeft}, c.X + 65, c.Y);
    image->MouseMove({ssLeft}, c.X, c.Y + 65, 0, 0); // a quarter turn clockwise
    // From right of the centre to below it is 90 degrees on top of the 10 it started with; the
    // next move, to the left of the centre, brings 190.
    EXPECT_NEAR(layer->RotateAngle(), 100, 1e-3);
    EXPECT_EQ(FeedbackText(), "Angle: 100.0°");
    EXPECT_EQ(tracked, std::vector<float>{0});
    image->MouseMove({ssLeft}, c.X - 65, c.Y, 0, 0);
    EXPECT_NEAR(layer->RotateAngle(), 190, 1e-3);
    image->MouseUp(mbLeft, {}, c.X - 65, c.Y);
    // After the release moves no longer turn it.
    image->MouseMove({ssLeft}, c.X, c.Y - 65, 0, 0);
    EXPECT_NEAR(layer->RotateAngle(), 190, 1e-3);
    // The whole drag is one step; undoing it turns the layer back.
    EXPECT_EQ(image->UndoStack()->Count(), steps + 1);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerRotateAngle);
    image->Undo();
    ASSERT_EQ(image->Layers()->Count(), 1);
    EXPECT_NEAR(image->Layers()->Items(0)->RotateAngle(), 10, 1e-3);
}

TEST_F(LayeredImageInput, ARubberBandSelectsWhatItTouches) {
    image->SetMultiSelect(true);
    TvxLayer* a = Block(50, 50, 40, 40);
    TvxLayer* b = Block(150, 50, 40, 40);
    TvxLayer* c = Block(300, 200, 40, 40);
    TvxLayer* turned = Block(200, 200, 60, 10);
    turned->SetRotateAngle(90); // stands from y 175 to 235 about x 230
    // The band spans 20 to 170 by 20 to 100. It holds a whole and the first 20 pixels of b, which
    // starts at x 150.
    Drag({{20, 20}, {100, 60}, {170, 100}});
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_FALSE(turned->IsSelected());

    // Touching an edge counts, for the turned bounds too.
    Drag({{340, 100}, {300, 150}, {225, 175}});
    // This band, drawn from right to left, spans 225 to 340 by 100 to 175 and meets the turned
    // bar, 225 to 235 by 175 to 235, only at the corner (225, 175). A new band replaces the old
    // selection, so a is dropped.
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(turned->IsSelected());
    EXPECT_FALSE(c->IsSelected());

    // Without MultiSelect dragging on the picture draws no band.
    image->SetMultiSelect(false);
    // The path would sweep over all four blocks; here it only clears the selection left by the
    // last band.
    Drag({{20, 20}, {100, 60}, {399, 299}});
    EXPECT_EQ(image->Selection()->Count(), 0);
}

TEST_F(LayeredImageInput, MovingOneOfThreeSelectedLayersMovesAllWithFeedback) {
    image->SetMultiSelect(true);
    TvxLayer* a = Block(10, 10, 40, 40);
    TvxLayer* b = Block(100, 10, 40, 40);
    TvxLayer* c = Block(200, 10, 40, 40);
    for (TvxLayer* l : {a, b, c}) l->SetShowSizeGrip(true);
    b->SelectionFrame()->Position()->SetPoint({110, 15});
    // DoTrack reports the new place as a drag by hand would; the offset from b's old place, 10
    // right and 5 down, then goes to a and c as well.
    b->SelectionFrame()->DoTrack();
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{20, 15}));
    EXPECT_EQ(b->Position()->Point(), (TvxPoint{110, 15}));
    EXPECT_EQ(c->Position()->Point(), (TvxPoint{210, 15}));

    // Sizing one sizes the others by as much.
    b->SelectionFrame()->SetBounds(110, 15, 50, 45);
    b->SelectionFrame()->DoTrack();
    // The frame of b grew from 40 x 40 to 50 x 45, so the others gain 10 in width and 5 in height.
    EXPECT_FLOAT_EQ(a->Width(), 50);
    EXPECT_FLOAT_EQ(c->Height(), 45);
}

TEST_F(LayeredImageInput, EscapeAndXActOnlyWhileAToolIsInUse) {
    TvxLayer* layer = Block(100, 100, 100, 50);
    // 27 is Escape and 88 is X. Escape puts the tool down and X flips the brush, but with no layer
    // selected or no tool chosen the key changes nothing.
    const struct {
        bool Selected;
        TvxLayeredImageTool Tool;
        uint16_t Key;
        TvxLayeredImageTool ToolAfter;
        bool Inverted;
    } cases[] = {{true, vxToolErase, 27, vxToolNone, false}, {false, vxToolErase, 27, vxToolErase, false},
                 {true, vxToolBrush, 88, vxToolBrush, true},  {false, vxToolBrush, 88, vxToolBrush, false},
                 {true, vxToolNone, 88, vxToolNone, false}};
    for (const auto& c : cases) {
        // The tool is put down before the selection changes and chosen after it, so a case starts
        // with nothing left from the one before.
        image->Tools()->SetSelected(vxToolNone);
        image->Tools()->Trace()->SetBrushInverted(false);
        layer->SetShowSizeGrip(c.Selected);
        image->Tools()->SetSelected(c.Tool);
        uint16_t key = c.Key;
        char32_t ch = 0;
        image->KeyDown(key, ch, {});
        EXPECT_EQ(image->Tools()->Selected(), c.ToolAfter) << c.Key << " " << c.Selected;
        EXPECT_EQ(image->Tools()->Trace()->BrushInverted(), c.Inverted) << c.Key << " " << c.Selected;
    }
    // Arrow keys on the control reach the selected layer's frame.
    image->Tools()->SetSelected(vxToolNone);
    layer->SetShowSizeGrip(true);
    uint16_t right = 39;
    char32_t ch = 0;
    image->KeyDown(right, ch, {});
    EXPECT_EQ(layer->Position()->Point(), (TvxPoint{101, 100}));
}

TEST_F(LayeredImageInput, ChoosingAToolShowsItsHintHidesTheDeleteButtonAndFreezesTheFrames) {
    TvxLayer* layer = Block(100, 100, 100, 50);
    layer->SetShowSizeGrip(true);
    int selectTool = 0;
    image->SetOnSelectTool([&](TObject*) { ++selectTool; });
    const struct {
        TvxLayeredImageTool Tool;
        const char* Hint; // nullptr: the label fades
    } cases[] = {{vxToolBrush, "Press ESC to stop brushing"},
                 {vxToolErase, "Press ALT to add to mask or press ESC to stop brushing"},
                 {vxToolMask, "Press ALT to add to mask or press ESC to stop masking"},
                 {vxToolShape, nullptr},
                 {vxToolNone, nullptr}};
    for (const auto& c : cases) {
        image->Tools()->SetSelected(c.Tool);
        // The layer ends at y 100 + 50 = 150, which puts the hint at 170.
        if (c.Hint) {
            EXPECT_EQ(FeedbackText(), c.Hint);
            // The hint row lies 20 below the layer.
            EXPECT_FLOAT_EQ(image->FeedbackLabel()->Position()->Y(), 170);
        }
        EXPECT_EQ(image->DeleteButton()->Visible(), c.Tool == vxToolNone) << c.Tool;
        // With HitTest off the mouse passes through the frame to the control, which needs it to
        // draw the stroke.
        EXPECT_EQ(layer->SelectionFrame()->HitTest(), c.Tool == vxToolNone) << c.Tool;
    }
    EXPECT_EQ(selectTool, 5);
}

TEST_F(LayeredImageInput, AStrokeEndsAsOneItemInEverySelectedLayer) {
    TvxLayer* a = Block(50, 50, 100, 100, 0xFFFF0000);
    TvxLayer* b = Block(200, 50, 100, 100, 0xFF00FF00);
    TvxLayer* untouched = Block(50, 200, 60, 60);
    a->SetShowSizeGrip(true);
    b->SetShowSizeGrip(true);
    image->Tools()->Brush()->SetRadius(10);
    image->Tools()->SetSelected(vxToolErase);
    int executed = 0;
    image->SetOnToolExecute([&](TObject*, TvxLayeredImageTool tool, TvxLayerBrushTrace*) {
        EXPECT_EQ(tool, vxToolErase);
        ++executed;
    });
    // The first three points lie on a, 50 to 150, and the last on b, 200 to 300; one stroke feeds
    // both layers and is reported once.
    Drag({{60, 100}, {100, 100}, {140, 100}, {220, 100}});
    EXPECT_EQ(executed, 1);
    ASSERT_EQ(a->BrushItems()->Count(), 1);
    ASSERT_EQ(b->BrushItems()->Count(), 1);
    EXPECT_EQ(untouched->BrushItems()->Count(), 0);
    // Each item holds the points that touch its layer, in the layer's coordinates, as a mask stroke.
    TvxLayerBrushTrace* ta = a->BrushItems()->Items(0)->Trace();
    EXPECT_TRUE(ta->IsMask());
    ASSERT_GE(ta->Points()->Count(), 3);
    // The control point (60, 100) less a's corner (50, 50) gives (10, 50). On b, (220, 100) gives
    // x 20.
    EXPECT_FLOAT_EQ(ta->Points()->Points(0)->X(), 10);
    EXPECT_FLOAT_EQ(ta->Points()->Points(0)->Y(), 50);
    TvxLayerBrushTrace* tb = b->BrushItems()->Items(0)->Trace();
    EXPECT_FLOAT_EQ(tb->Points()->Points(tb->Points()->Count() - 1)->X(), 20);
    EXPECT_TRUE(a->HasMask());
    EXPECT_TRUE(b->HasMask());
    // The tools' trace is empty again.
    EXPECT_EQ(image->Tools()->Trace()->Points()->Count(), 0);
}

TEST_F(LayeredImageInput, ABrushClickAwayFromTheSelectionEndsTheToolAndPaintsNothing) {
    TvxLayer* layer = Block(100, 100, 50, 50);
    layer->SetShowSizeGrip(true);
    image->Tools()->SetSelected(vxToolBrush);
    Click(100 + 50 + 30, 125); // 30 right of the layer: beyond the 25 margin
    EXPECT_EQ(image->Tools()->Selected(), vxToolNone);
    EXPECT_EQ(layer->BrushItems()->Count(), 0);

    image->Tools()->SetSelected(vxToolBrush);
    Click(100 + 50 + 20, 125); // within the margin: painted
    EXPECT_EQ(image->Tools()->Selected(), vxToolBrush);
    EXPECT_EQ(layer->BrushItems()->Count(), 1);
}

TEST_F(LayeredImageInput, EachToolShowsItsCursor) {
    TvxLayer* layer = Block(100, 100, 50, 50);
    layer->SetShowSizeGrip(true);
    auto shot = MakeOwned<TvxBitmap>(400, 300);
    const struct {
        TvxLayeredImageTool Tool;
        TvxLayeredImageShape Shape;
        bool Filled;
        TCursor Expected;
    } cases[] = {{vxToolBrush, vxShapeLine, false, crToolBrush},
                 {vxToolMask, vxShapeLine, false, crToolBrush},
                 {vxToolErase, vxShapeLine, false, crToolEraser},
                 {vxToolShape, vxShapeLine, false, crToolLine},
                 {vxToolShape, vxShapeRect, true, crToolRectangleFilled},
                 {vxToolShape, vxShapeRect, false, crToolRectangle},
                 {vxToolShape, vxShapeEllipse, true, crToolEllipseFilled},
                 {vxToolShape, vxShapeEllipse, false, crToolEllipse},
                 {vxToolShape, vxShapeCustom, false, crBlueCross}};
    for (const auto& c : cases) {
        image->Tools()->SetSelected(c.Tool);
        image->Tools()->SetShape(c.Shape);
        image->Tools()->Brush()->Fill()->SetStyle(c.Filled ? vxBrushSolid : vxBrushNone);
        // Reset so that the expected cursor can only come from this paint, not from the case
        // before.
        image->SetCursor(lcl::crDefault);
        TvxCanvas* canvas = shot->Canvas();
        canvas->BeginScene();
        image->PaintToolCursor(canvas);
        canvas->EndScene();
        EXPECT_EQ(image->Cursor(), c.Expected) << c.Tool << " " << c.Shape;
    }
    image->PaintToolCursor(nullptr); // nothing for no canvas
}

// --- steps of the undo history ---

TEST_F(LayeredImageInput, ArrowKeysAreRecordedAtOnceAndARunOfThemIsOneStep) {
    // Clock and button are plain variables read by reference, so the test sets the time and the
    // button by hand.
    double now = 0;
    bool button = false;
    image->UndoStack()->SetClock([&] { return now; });
    image->UndoStack()->SetButtonDown([&] { return button; });
    image->SetMultiSelect(true);
    TvxLayer* a = Block(40, 40, 50, 40);
    TvxLayer* b = Block(200, 100, 50, 40);
    // A pause before the keys keeps them from merging into the steps that made the blocks.
    now += 1000;
    a->SetShowSizeGrip(true);
    b->SetShowSizeGrip(true);
    const int before = image->UndoStack()->Count();
    auto press = [&](uint16_t key, TShiftState shift = {}) {
        char32_t ch = 0;
        image->KeyDown(key, ch, shift);
        now += 100; // a key repeat
    };
    press(39);
    ASSERT_EQ(image->UndoStack()->Count(), before + 1) << "recorded without any mouse release";
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerPosition);
    for (int i = 0; i < 15; ++i) press(39); // longer than the window, each within it of the last
    press(40, {ssShift});
    EXPECT_EQ(image->UndoStack()->Count(), before + 1);
    // Sixteen presses of 1 take x from 40 to 56, and the down arrow with Shift adds 6 to y.
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{56, 46}));
    EXPECT_EQ(b->Position()->Point(), (TvxPoint{216, 106})) << "the selection moves as one";
    // After a pause the next nudge is a step of its own.
    now += 1000;
    press(37);
    EXPECT_EQ(image->UndoStack()->Count(), before + 2);
    // The first undo takes back only the left nudge, x 55 to 56; the second takes back the whole
    // run of 17 presses.
    image->Undo();
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{56, 46}));
    image->Undo();
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{40, 40}));
    EXPECT_EQ(b->Position()->Point(), (TvxPoint{200, 100}));
}

TEST_F(LayeredImageInput, ADragIsOneStepForEveryKindAndForAWholeSelection) {
    double now = 0;
    bool button = false;
    image->UndoStack()->SetClock([&] { return now += 10; });
    image->UndoStack()->SetButtonDown([&] { return button; });
    image->SetMultiSelect(true);
    TvxLayer* path = image->AddPath("M0,0 L50,0 L50,50 Z");
    path->SetBounds(20, 20, 60, 60);
    TvxLayer* text = image->AddText("Drag");
    text->SetBounds(200, 150, 80, 40);
    now += 1000;
    const std::string pathBefore = path->AsString(), textBefore = text->AsString();
    path->SetShowSizeGrip(true);
    text->SetShowSizeGrip(true);
    const int before = image->UndoStack()->Count();
    // Pressed on the path layer's frame (the press goes on to every selected frame), dragged in steps.
    image->MouseDown(mbLeft, {ssShift, ssLeft}, 40, 40);
    // The stack is told that the button is held, which keeps it from recording until the release.
    button = true;
    TvxSelection* frame = path->SelectionFrame();
    for (float x : {45.0f, 50.0f, 55.0f, 60.0f}) {
        // Converted anew for each point, since the frame moves along under the pointer.
        const TvxPoint f = frame->AbsoluteToLocal(image->LocalToAbsolute({x, 40}));
        frame->MouseMove({ssLeft}, f.X, f.Y, 0, 0);
    }
    EXPECT_EQ(image->UndoStack()->Count(), before) << "nothing is recorded while the button is down";
    // Cleared before MouseUp is sent, because the step is recorded during that call and would be
    // held back by a button still down.
    button = false;
    const TvxPoint f = frame->AbsoluteToLocal(image->LocalToAbsolute({60, 40}));
    frame->MouseUp(mbLeft, {}, f.X, f.Y);
    // The pointer went from x 40 to 60, so both layers move by 20 although only one frame got the
    // moves.
    ASSERT_EQ(path->Position()->X(), 40);
    ASSERT_EQ(text->Position()->X(), 220);
    EXPECT_EQ(image->UndoStack()->Count(), before + 1);
    image->Undo();
    EXPECT_EQ(path->AsString(), pathBefore);
    EXPECT_EQ(text->AsString(), textBefore);
}

TEST_F(LayeredImageInput, TurnsOfThePictureFollowAllowUndoAndLaterStepsStartFromTheTurnedLayers) {
    TvxLayer* layer = Block(40, 40, 50, 40);
    const int before = image->UndoStack()->Count();
    // The angle goes from 0 to 90 without a step, then to 180 with one. The undo of the second
    // turn therefore ends at 90, not at 0.
    image->SetAllowUndo(false);
    image->Rotate(90);
    EXPECT_EQ(image->UndoStack()->Count(), before);
    image->SetAllowUndo(true);
    image->Rotate(90);
    ASSERT_EQ(image->UndoStack()->Count(), before + 1);
    // A change after the turn undoes to the turned layer, not to the one before the turn.
    const std::string turned = layer->AsString();
    layer->SetOpacity(0.5f);
    ASSERT_EQ(image->UndoStack()->Actions(0), vxLayerOpacity) << "a plain layer's opacity is recorded";
    image->Undo();
    EXPECT_EQ(layer->AsString(), turned);
    image->Undo();
    EXPECT_EQ(layer->RotateAngle(), 90) << "the recorded turn goes back, the unrecorded one stays";
}

} // namespace
} // namespace zf
