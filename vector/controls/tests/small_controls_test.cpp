// The small controls: close button, progress bar, animation indicator, angle button, colour button,
// splitter and drop target.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/lcl/dialogs.h"

#include <cmath>

#include "platform/lcl/dragdrop.h"
#include "vector/controls/dials.h"
#include "vector/controls/small_kit_controls.h"
#include "vector/controls/indicators.h"
#include "vector/controls/splitter.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/window_parts.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/scene_dragdrop.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Exercises each small control on its own in the fixture's scene, some through scene mouse events
// and some by calling the control's methods directly. Handlers set by a test count or log the
// events, and the counts are compared after each step, so the order of the steps matters: later
// expectations build on the values and counts left by earlier ones. The style parts that a control
// resizes, fills or rotates are looked up by name or through accessors and checked together with
// its value. Tests that reach the colour dialog replace its answer through a global hook and clear
// it afterwards.
class SmallControlsTest : public ControlsTest {};

TEST_F(SmallControlsTest, CloseButtonFiresItsClickWhereverTheReleaseLands) {
    auto* close = Add<TvxCloseButton>(10, 10, 20, 20);
    int clicks = 0, baseClicks = 0;
    // Separate counters, so that the close event and the ordinary click cannot be mistaken for
    // each other.
    close->SetOnCloseClick([&](TObject*) { ++clicks; });
    close->SetOnClick([&](TObject*) { ++baseClicks; });
    scene.MouseMoveTo(20, 20);
    scene.MouseDownAt(mbLeft, 20, 20);
    // The button covers 10 to 30 both ways, so this release lies far outside it. The close event
    // comes anyway, while the ordinary click does not.
    scene.MouseUpAt(mbLeft, 300, 200);
    EXPECT_EQ(clicks, 1) << "outside a scene's form nothing closes, the event still fires";
    EXPECT_EQ(baseClicks, 0);
    scene.MouseDownAt(mbRight, 20, 20);
    scene.MouseUpAt(mbRight, 20, 20);
    EXPECT_EQ(clicks, 1) << "the right button does nothing of its own";
}

TEST_F(SmallControlsTest, ProgressBarSizesItsIndicator) {
    auto* bar = Add<TvxProgressBar>(10, 10, 104, 20);
    auto* track = dynamic_cast<TvxShape*>(bar->FindResource("htrack"));
    auto* ind = dynamic_cast<TvxShape*>(bar->FindResource("hindicator"));
    ASSERT_NE(track, nullptr);
    ASSERT_NE(ind, nullptr);
    // Values outside 0 to 100 are pulled to the nearer end, not refused.
    bar->SetValue(150);
    EXPECT_FLOAT_EQ(bar->Value(), 100);
    bar->SetValue(-1);
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    bar->SetValue(50);
    // 104 wide track; the indicator keeps the inset the last layout gave it (1, the stroke): (104 - 2) x 0.5.
    EXPECT_FLOAT_EQ(ind->Width(), 51);
    EXPECT_TRUE(ind->Visible());
    EXPECT_EQ(ind->Fill()->SolidColor(), 0xFFFFA500u);
    EXPECT_EQ(ind->Stroke()->Style(), vxBrushNone);
    EXPECT_FLOAT_EQ(ind->Padding()->Left(), 1) << "inset by the stroke";
    // One percent of the 102 usable pixels is about 1, which is under the limit of 2.
    bar->SetValue(1);
    EXPECT_FALSE(ind->Visible()) << "2 pixels or less hide it";
    bar->Stroke()->SetStyle(vxBrushNone);
    EXPECT_FLOAT_EQ(ind->Padding()->Left(), 0);
    // The part named "htrack" serves the horizontal layout only, so turning the bar hides it.
    bar->SetOrientation(vxVertical);
    EXPECT_FALSE(track->Visible());
}

TEST_F(SmallControlsTest, AniIndicatorGeometryAndPhases) {
    auto* ind = Add<TvxAniIndicator>(0, 0, 40, 40);
    // A grey still ring: spokes from radius 7.30 to 14.59 around (20, 20), stroke 2.70.
    const float r0 = 20, s = r0 / 3.7f, r = r0 - s;
    EXPECT_NEAR(r, 14.59f, 0.01f);
    EXPECT_NEAR(r / 2, 7.30f, 0.01f);
    EXPECT_NEAR(s / 2, 2.70f, 0.01f);
    // Eight dots spread their dark phases over one period.
    std::vector<int> phases;
    // Dot i is dark at the whole part of i x 30 / 8: dot 1 at 3.75, so 3, and dot 5 at 18.75, so
    // 18. The dots form the outer loop, which puts the phases in dot order, and a dot that was
    // dark at two phases would add an extra entry.
    for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 30; ++a)
            if (TvxAniIndicator::ElementAlpha(i, 8, a) == 1) phases.push_back(a);
    EXPECT_EQ(phases, (std::vector<int>{0, 3, 7, 11, 15, 18, 22, 26}));
    ind->SetIndicatorEnabled(true);
    EXPECT_TRUE(ind->ClockAnimation()->Running());
    // 1000 ms are a tenth of the 10 s turn, hence 36 degrees.
    Advance(1000);
    EXPECT_NEAR(ind->ClockObject()->RotateAngle(), 36, 1) << "360 degrees in 10 s";
    ind->SetIndicatorEnabled(false);
    // Read after the stop, so the check is only that the angle no longer moves.
    const float stopped = ind->ClockObject()->RotateAngle();
    Advance(500);
    EXPECT_FLOAT_EQ(ind->ClockObject()->RotateAngle(), stopped);
}

TEST_F(SmallControlsTest, AngleButtonFollowsThePointer) {
    auto* dial = Add<TvxAngleButton>(100, 100, 30, 30);
    // Offsets are from the centre (15, 15). Y grows downwards, so a Dy of -10 points up and means
    // 90 degrees. A frequency of 0 leaves the angle unrounded. The last case points at 0.6632251
    // radians, about 38 degrees; 38 / 15 is 2.53 steps, which rounds to 3 steps, or 45.
    struct Case {
        float Dx, Dy, Frequency, Expected;
    } cases[] = {{0, -10, 0, 90}, {0, 10, 0, -90}, {-10, 0, 0, 180}, {10 * std::cos(0.6632251f), -10 * std::sin(0.6632251f), 15, 45}};
    for (const Case& c : cases) {
        dial->SetFrequency(c.Frequency);
        dial->MouseDown(mbLeft, {ssLeft}, 15, 15);
        dial->MouseMove({ssLeft}, 15 + c.Dx, 15 + c.Dy, 0, 0);
        dial->MouseUp(mbLeft, {}, 15 + c.Dx, 15 + c.Dy);
        EXPECT_NEAR(dial->Value(), c.Expected, 1e-3) << c.Dx << "," << c.Dy;
    }
    // The frequency of 15 from the last case still applies here: 37.5 / 15 is exactly 2.5 steps.
    dial->SetValue(37.5f);
    EXPECT_FLOAT_EQ(dial->Value(), 30) << "2.5 steps round to 2";
    auto* tick = dynamic_cast<TvxVisualObject*>(dial->FindResource("tick"));
    ASSERT_NE(tick, nullptr);
    dial->SetFrequency(0);
    dial->SetValue(90);
    // Adding 360 before the remainder makes -90 and 270 compare alike, whichever way the tick
    // stores its angle.
    EXPECT_FLOAT_EQ(std::fmod(tick->RotateAngle() + 360, 360), 270) << "rotated by -90";
    dial->SetShowValue(true);
    // The frequency is now 0, so the value is not snapped to a step; only the text drops the
    // fraction.
    dial->SetValue(45.4f);
    EXPECT_EQ(dynamic_cast<TvxText*>(dial->FindResource("text"))->Text(), "45\u00b0");
    dial->SetValue(400);
    EXPECT_FLOAT_EQ(dial->Value(), 400) << "no range";
}

TEST_F(SmallControlsTest, AngleButtonWithoutTrackingReportsOnceAtTheRelease) {
    auto* dial = Add<TvxAngleButton>(100, 100, 30, 30);
    dial->SetTracking(false);
    int changes = 0;
    dial->SetOnChange([&](TObject*) { ++changes; });
    dial->MouseDown(mbLeft, {ssLeft}, 15, 15);
    dial->MouseMove({ssLeft}, 15, 5, 0, 0);
    dial->MouseMove({ssLeft}, 5, 15, 0, 0);
    EXPECT_EQ(changes, 0);
    // Both moves stayed silent. The release compares the final angle with the value before the
    // press, and pointing left gives 180, which is new.
    dial->MouseUp(mbLeft, {}, 5, 15);
    EXPECT_EQ(changes, 1);
    // This drag ends at 180 again, the value already reported, so the count stays at 1.
    dial->MouseDown(mbLeft, {ssLeft}, 15, 15);
    dial->MouseMove({ssLeft}, 5, 15, 0, 0);
    dial->MouseUp(mbLeft, {}, 5, 15);
    EXPECT_EQ(changes, 1) << "the same value at the release reports nothing";
}

TEST_F(SmallControlsTest, ColorButtonFillPaddingAndEvents) {
    // The padding is a tenth of the width, rounded with halves going to the even number: 8.5
    // becomes 8 and 9.5 becomes 10.
    struct Case {
        float Width, Padding;
    } cases[] = {{80, 8}, {85, 8}, {95, 10}};
    for (const Case& c : cases) {
        auto* b = Add<TvxColorButton>(10, 10, c.Width, 22);
        b->ApplyStyle();
        ASSERT_NE(b->FillPart(), nullptr);
        EXPECT_FLOAT_EQ(b->FillPart()->Padding()->Left(), c.Padding) << c.Width;
        b->Free();
    }
    auto* b = Add<TvxColorButton>(10, 10, 80, 22);
    int changes = 0;
    b->SetOnChange([&](TObject*) { ++changes; });
    b->SetColor("#FF00FF00");
    b->SetColor("#FF00FF00");
    EXPECT_EQ(changes, 2) << "every write reports";
    EXPECT_EQ(b->FillPart()->Fill()->Color(), "#FF00FF00");
    int asked = 0;
    b->SetOnOpenColorDialog([&](TObject*, bool& Handled) {
        ++asked;
        Handled = true;
    });
    int dialogs = 0;
    // The hook answers in place of a dialog, so any dialog that opened would be counted.
    CommonDialogAnswer() = [&](TCommonDialog&) { return ++dialogs, true; };
    Click(b);
    // The hook is global and its lambda refers to locals of this test, so it must not outlive
    // them.
    CommonDialogAnswer() = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(b->Color(), "#FF00FF00") << "a handled request opens nothing and changes nothing";
}

TEST_F(SmallControlsTest, ColorButtonPicksInTheColourDialog) {
    // Picked has red in the low byte, so 0x0000FF comes back as "#FFFF0000". Shown is the colour
    // the dialog was opened with, the button's own green in both cases. Cancelling leaves the
    // colour alone and raises no change, although the hook did alter the dialog's colour.
    struct Case {
        const char* Name;
        bool Standard, Confirm;
        uint32_t Picked; // 0x00BBGGRR
        const char* Shown;
        const char* After;
        int Changes;
    } cases[] = {
        {"confirmed", true, true, 0x0000FF, "0x00FF00", "#FFFF0000", 1},
        {"cancelled", true, false, 0x0000FF, "0x00FF00", "#FF00FF00", 0},
    }; // without the standard dialog the brush dialog picks (a window: tests_gui/brush_designer_window_test)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = Add<TvxColorButton>(10, 10, 80, 22);
        // Set before the change handler is attached, so this write is not counted.
        b->SetColor("#FF00FF00");
        b->SetUseStandardDialog(c.Standard);
        int changes = 0;
        b->SetOnChange([&](TObject*) { ++changes; });
        std::string shown;
        CommonDialogAnswer() = [&](TCommonDialog& d) {
            auto* colour = dynamic_cast<TColorDialog*>(&d);
            EXPECT_NE(colour, nullptr);
            char text[16];
            // The dialog's colour is read before it is overwritten, which captures what the button
            // passed in.
            std::snprintf(text, sizeof text, "0x%06X", colour->Color());
            shown = text;
            colour->SetColor(c.Picked);
            return c.Confirm;
        };
        Click(b);
        CommonDialogAnswer() = nullptr;
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(b->Color(), c.After);
        EXPECT_EQ(changes, c.Changes);
        if (b->FillPart()) {
            EXPECT_EQ(b->FillPart()->Fill()->Color(), c.After);
        }
        // Every case puts its button at the same place, so the old one goes before the next is
        // added.
        b->Free();
    }
}

TEST_F(SmallControlsTest, SplitterResizesItsNeighbour) {
    auto* panel = Create<TvxLayout>(root);
    root->AddObject(panel);
    panel->SetWidth(100);
    panel->SetAlign(vaLeft);
    auto* split = Create<TvxSplitter>(root);
    root->AddObject(split);
    split->SetAlign(vaLeft);
    split->ApplyResource();
    root->Realign();
    // The press at 102 hits the splitter only if it starts where the 100 wide panel ends.
    ASSERT_FLOAT_EQ(split->Position()->X(), 100);
    int changed = 0;
    split->SetOnChanged([&](TObject*) { ++changed; });
    // Scene points: the splitter follows the panel it resizes.
    scene.MouseMoveTo(102, 50);
    scene.MouseDownAt(mbLeft, 102, 50);
    EXPECT_EQ(split->ResizedControl(), panel);
    // 30 to the right of the press at 102 widens the panel from 100 to 130.
    scene.MouseMoveTo(132, 50, {ssLeft});
    EXPECT_FLOAT_EQ(panel->Width(), 130);
    // 90 to the left of the press would leave a width of 10, below the minimum of 20.
    scene.MouseMoveTo(12, 50, {ssLeft});
    EXPECT_FLOAT_EQ(panel->Width(), 20) << "stops at MinSize";
    scene.MouseUpAt(mbLeft, 12, 50);
    EXPECT_EQ(changed, 1);
    split->SetAlign(vaBottom);
    EXPECT_EQ(split->Cursor(), -15);
    split->SetAlign(vaMostTop);
    // With this alignment the press finds no neighbour to resize, yet the release below still
    // raises OnChanged.
    split->MouseDown(mbLeft, {ssLeft}, 2, 2);
    EXPECT_EQ(split->ResizedControl(), nullptr);
    split->MouseUp(mbLeft, {}, 2, 2);
    EXPECT_EQ(changed, 2) << "a release fires even when nothing was resized";
}

TEST_F(SmallControlsTest, DropTargetReportsADropFromAnotherProgramAfterTheDropEvent) {
    auto* target = Add<TvxDropTarget>(50, 50, 120, 120);
    std::vector<std::string> log;
    target->SetOnDragDrop([&](TObject*, const TvxDragObject&, const TvxPoint&) { log.push_back("OnDragDrop"); });
    target->SetOnDroped([&](TObject*, const TvxDragObject& Data, const TvxPoint&) {
        log.push_back("OnDroped");
        ASSERT_EQ(Data.Files.size(), 2u);
        EXPECT_EQ(Data.Files[0], "/tmp/a b.png");
        EXPECT_EQ(Data.Files[1], "/tmp/\u00e9.jpg");
    });
    target->SetOnDragOver([](TObject*, const TvxDragObject&, const TvxPoint&, bool& Accept) { Accept = false; });
    TExternalDragData external;
    // The comment line yields no file, %20 becomes a space, and %C3%A9 is the UTF-8 form of é, so
    // two paths remain.
    external.Files = ParseUriList("# a comment\r\nfile:///tmp/a%20b.png\r\nfile:///tmp/%C3%A9.jpg\r\n");
    const TvxDragObject data = VxDragDataFromExternal(external);
    const TvxPoint at{100, 100};
    TvxVisualObject* found = root->FindDropTarget(at, data);
    EXPECT_EQ(found, target) << "it accepts whatever its handler answers";
    // DragDrop takes a point in the target's own coordinates, here (50, 50) for a scene point of
    // (100, 100).
    found->DragDrop(data, found->AbsoluteToLocal(at));
    EXPECT_EQ(log, (std::vector<std::string>{"OnDragDrop", "OnDroped"}));
}

TEST_F(SmallControlsTest, DockBarRowRestsAndMagnifies) {
    auto* dock = Add<TvxDockBar>(0, 100, 300, 80);
    std::vector<TvxLayout*> items;
    // The X values differ from the order of adding, so the row can only come out right if it is
    // sorted by X.
    for (float x : {50.f, 10.f, 30.f}) {
        auto* item = Create<TvxLayout>(dock);
        dock->AddObject(item);
        item->Position()->SetX(x);
        items.push_back(item);
    }
    dock->Realign();
    // At rest, by previous X: items[1], items[2], items[0], 32 each, centred, flush with the bottom.
    EXPECT_FLOAT_EQ(items[1]->Position()->X(), 150 - 48);
    EXPECT_FLOAT_EQ(items[2]->Position()->X(), 150 - 16);
    EXPECT_FLOAT_EQ(items[0]->Position()->X(), 150 + 16);
    EXPECT_FLOAT_EQ(items[0]->Position()->Y(), 80 - 32);
    // 150 is the middle of items[2], which rests from 134 to 166, so that item doubles from 32 to
    // 64 while its neighbour gets a size in between.
    dock->MouseMove({}, 150, 70, 0, 0);
    EXPECT_FLOAT_EQ(items[2]->Width(), 64) << "the item under the mouse is largest";
    EXPECT_GT(items[1]->Width(), 32);
    EXPECT_LT(items[1]->Width(), 64);
    EXPECT_FLOAT_EQ(items[2]->Position()->Y(), 80 - 64 - 1) << "one unit above the edge";
    dock->MouseLeave();
    EXPECT_FLOAT_EQ(items[2]->Width(), 32);
}

TEST_F(SmallControlsTest, PlotGridLines) {
    auto* grid = Create<TvxPlotGrid>(root);
    root->AddObject(grid);
    grid->SetBounds(0, 0, 20, 0);
    // A negative frequency is replaced by 0.001, the smallest step this test sees.
    grid->SetFrequency(-1);
    EXPECT_FLOAT_EQ(grid->Frequency(), 0.001f);
    grid->SetFrequency(5);
    scene.Recording()->Calls.clear();
    // Paint is called directly here, so the test sets the grid's matrix on the canvas itself.
    scene.Canvas()->SetMatrix(grid->AbsoluteMatrix());
    grid->Paint();
    std::vector<float> xs;
    for (const auto& call : scene.Recording()->Calls)
        if (call.Name == "DrawLine") xs.push_back(call.Rect.Left);
    // The centre line (2 thick) once at 10 + 1, then 5 either side (1 thick): 15.5 and 5.5; no horizontal line
    // for a height of 0.
    EXPECT_EQ(xs, (std::vector<float>{11, 15.5f, 5.5f}));
}

} // namespace
} // namespace zf
