// The crop, straighten and marker overlays over an image control: the crop rectangle kept inside the
// picture through every drag, the angle a reference line gives, and markers added and removed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "rtl/string_list.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/geometry.h"
#include "vector/scene/tests/test_scene.h"
#include "viewer/crop_layer.h"
#include "viewer/image32.h"
#include "viewer/marker_layer.h"
#include "viewer/straighten_layer.h"

namespace zf {
namespace {

// Each edge gets its own non-fatal check, so one wrong rectangle reports every edge that differs.
// A failure points at this helper and not at the caller, so loops over cases add a SCOPED_TRACE.
void ExpectRect(const TvxRect& r, const TvxRect& e) {
    EXPECT_FLOAT_EQ(r.Left, e.Left);
    EXPECT_FLOAT_EQ(r.Top, e.Top);
    EXPECT_FLOAT_EQ(r.Right, e.Right);
    EXPECT_FLOAT_EQ(r.Bottom, e.Bottom);
}

// An image control showing a 200 x 100 picture at scale Scale, with one layer of class L over it.
template <class L> class OverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartControlsKit(); }
    // The picture is sized and filled before the image sees it, and the image has its bounds
    // before the layer is aligned to it. The closing Realign gives the layer the image's full
    // area, which the tests rely on from their first line.
    void SetUp() override {
        picture.SetSize(200, 100);
        picture.Clear(0xFF808080);
        image = Create<TvxImage32>();
        image->SetWrapMode(vxImageStretch);
        scene.AddObject(image);
        image->SetBounds(0, 0, 200 * Scale, 100 * Scale);
        image->SetBitmap32(&picture);
        layer = Create<L>(image);
        layer->SetLocked(true);
        layer->SetStored(false);
        image->AddObject(layer);
        layer->SetAlign(vaClient);
        image->Realign();
    }
    // Only the image is freed here: the layer was created with it as owner and added to it as a
    // child. The image leaves the scene first, and both scene and picture are fixture members that
    // outlive this call.
    void TearDown() override {
        scene.RemoveObject(image);
        image->Free();
    }
    // Presses at the first point, moves through the rest and releases at the last. With a single
    // point the loop is empty and the drag becomes a plain click. The list must not be empty,
    // since its first and last elements are read unchecked. The image sits at 0, 0, so at Scale 1
    // these scene coordinates are also picture pixels.
    void Drag(TMouseButton Button, std::initializer_list<TvxPoint> Points, TShiftState Extra = {}) {
        const TvxPoint first = *Points.begin();
        scene.MouseMoveTo(first.X, first.Y, Extra);
        scene.MouseDownAt(Button, first.X, first.Y, Extra);
        TShiftState held = Extra;
        // Only the moves between press and release carry the held button. Any button other than
        // mbLeft is reported as ssRight, so a middle-button drag would need its own case here.
        held.Include(Button == mbLeft ? ssLeft : ssRight);
        for (auto it = Points.begin() + 1; it != Points.end(); ++it) scene.MouseMoveTo(it->X, it->Y, held);
        scene.MouseUpAt(Button, Points.end()[-1].X, Points.end()[-1].Y, Extra);
    }

    // SetUp reads this, so a different scale has to be in place before SetUp runs.
    float Scale = 1;
    testing::TTestScene scene{500, 400};
    TvxBitmap32 picture;
    TvxImage32* image = nullptr;
    L* layer = nullptr;
};

// --- crop ---------------------------------------------------------------------------------------------------

using CropLayerTest = OverlayTest<TvxImage32CropLayer>;

// The picture is exactly 100 high, so the starting square fills its height and leaves the right
// half outside the crop.
TEST_F(CropLayerTest, LiesOverThePictureAndStartsAt100Square) {
    EXPECT_FLOAT_EQ(layer->Width(), 200);
    EXPECT_FLOAT_EQ(layer->Height(), 100);
    ExpectRect(layer->CropRect(), {0, 0, 100, 100});
    EXPECT_TRUE(layer->ShowGridRule());
    EXPECT_EQ(layer->InnerMargin(), 10);
}

// A rectangle that is too large is shrunk with its ratio kept. 400 x 100 has ratio 4, so it
// becomes 200 wide and 200 / 4 = 50 high, with its top at (100 - 50) / 2 = 25. 100 x 400 becomes
// 100 high and 25 wide, with its left at (200 - 25) / 2 = 87.5.
TEST_F(CropLayerTest, SetCropRectKeepsTheRectangleInsideThePicture) {
    struct Case {
        TvxRect In, Out;
    } cases[] = {
        {{10, 10, 60, 60}, {10, 10, 60, 60}},
        // Partly outside: shifted, size kept.
        {{-10, 10, 40, 60}, {0, 10, 50, 60}},
        {{180, 70, 230, 120}, {150, 50, 200, 100}},
        // Larger, ratio 4 >= 1: the picture's width, centred.
        {{0, 0, 400, 100}, {0, 25, 200, 75}},
        // Larger, ratio 1/4: the picture's height, centred.
        {{0, 0, 100, 400}, {87.5f, 0, 112.5f, 100}},
        // Turned over: put the right way round first.
        {{60, 60, 10, 10}, {10, 10, 60, 60}},
    };
    for (const Case& c : cases) {
        // The left edge names the failing case, but both oversized cases start at 0, so those two
        // are told apart by the expected values.
        SCOPED_TRACE(c.In.Left);
        layer->SetCropRect(c.In);
        ExpectRect(layer->CropRect(), c.Out);
    }
}

TEST_F(CropLayerTest, WithoutAPictureNothingHappens) {
    image->SetBitmap32(nullptr);
    // This rectangle sticks out on all four sides of the former picture, so any clamping against
    // stale picture bounds would change it.
    layer->SetCropRect({-10, -10, 500, 500});
    ExpectRect(layer->CropRect(), {-10, -10, 500, 500});
    layer->SelectAll();
    ExpectRect(layer->CropRect(), {-10, -10, 500, 500});
    // Earlier steps may have painted too; clearing the recording leaves only what the next Paint
    // draws.
    scene.Recording()->Calls.clear();
    layer->Paint();
    EXPECT_TRUE(scene.Recording()->Calls.empty());
}

TEST_F(CropLayerTest, PaintDimsOutsideAndPlacesTheHandles) {
    layer->SetCropRect({20, 10, 120, 90});
    scene.Recording()->Calls.clear();
    layer->Paint();
    // At scale 1 the rectangle on screen and the one in picture pixels have the same numbers.
    ExpectRect(layer->DisplayRect(), {20, 10, 120, 90});
    EXPECT_FLOAT_EQ(layer->Scale(), 1);
    // The names come in drawing order, so the first one shows that the dimming goes down before
    // the handles and cannot cover them.
    const auto names = scene.Recording()->Names();
    EXPECT_EQ(names.front(), "FillPath");
    EXPECT_FLOAT_EQ(scene.Recording()->Calls.front().Opacity, 0.8f);
    // Four edge handles and eight bracket bars.
    EXPECT_EQ(std::count(names.begin(), names.end(), "FillRect"), 12);
    layer->SetKeepAspectRatio(true);
    scene.Recording()->Calls.clear();
    layer->Paint();
    const auto kept = scene.Recording()->Names();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "FillRect"), 8) << "no edge handles with the ratio kept";
}

TEST_F(CropLayerTest, DragsMoveAndResizeWithinThePicture) {
    layer->SetCropRect({50, 20, 150, 80});
    layer->Paint();
    int changes = 0;
    layer->SetOnChange([&](TObject*) { ++changes; });
    // Move from inside the move zone; stops at the picture's edge.
    Drag(mbLeft, {{100, 50}, {110, 55}, {300, 55}});
    // The pointer went 200 right and 5 down in all. The right edge would land on 350, so the move
    // stops with it at 200 and the width of 100 is kept, while the vertical shift of 5 goes
    // through unclamped.
    ExpectRect(layer->CropRect(), {100, 25, 200, 85});
    EXPECT_EQ(changes, 0) << "moving reports no change";
    layer->Paint();
    // The top-left corner dragged beyond the picture stops at 0.
    Drag(mbLeft, {{101, 26}, {90, 20}, {-50, -50}});
    // The press at 101, 26 is one pixel inside the corner at 100, 25. Only the left and top edges
    // follow the pointer; the right edge at 200 and the bottom at 85 stay put.
    ExpectRect(layer->CropRect(), {0, 0, 200, 85});
    EXPECT_GT(changes, 0);
    layer->Paint();
    // The left edge dragged past the right one: still a valid rectangle inside the picture.
    Drag(mbLeft, {{1, 42}, {150, 42}, {260, 42}});
    // The press at y 42 is close to the middle of the 85 high frame, away from the corners. Only
    // the rules every result must keep are checked, not which exact rectangle comes out of the
    // crossing.
    const TvxRect r = layer->CropRect();
    EXPECT_LE(r.Left, r.Right);
    EXPECT_LE(r.Top, r.Bottom);
    EXPECT_GE(r.Left, 0);
    EXPECT_LE(r.Right, 200);
    // The release has to end both drag states, or later pointer moves would go on changing the
    // rectangle.
    EXPECT_FALSE(layer->Moving());
    EXPECT_FALSE(layer->Resizing());
}

TEST_F(CropLayerTest, ZeroHeightKeepsThePreviousRatioForCornerDrags) {
    layer->SetCropRect({50, 20, 150, 70}); // ratio 2
    layer->Paint();
    // The bottom edge dragged onto the top one.
    Drag(mbLeft, {{100, 69}, {100, 19}});
    // The press is one pixel inside the bottom edge and the pointer rises by 50, exactly the
    // rectangle's height, so the bottom lands on the top at 20.
    EXPECT_FLOAT_EQ(vxRectHeight(layer->CropRect()), 0);
    layer->Paint();
    // Dividing the width of 100 by the present height of 0 gives no usable ratio, so the layer has
    // to fall back on the 2 it had before.
    layer->SetKeepAspectRatio(true);
    layer->Paint();
    // A copy taken before the drag, so that all three drag points are measured from the same flat
    // frame.
    const TvxRect r = layer->CropRect();
    // Every corner box lies on the flat frame: the top-right one is hit first. Pulled up 18, the width
    // follows the ratio the rectangle had before it lost its height.
    Drag(mbLeft, {{r.Right - 2, r.Top}, {r.Right - 2, r.Top - 10}, {r.Right - 2, r.Top - 18}});
    const TvxRect after = layer->CropRect();
    // This one is fatal because the next line divides by the height.
    ASSERT_GT(vxRectHeight(after), 0);
    EXPECT_NEAR(vxRectWidth(after) / vxRectHeight(after), 2, 1e-4);
    EXPECT_TRUE(std::isfinite(after.Right));
}

TEST_F(CropLayerTest, CtrlASelectsAllAndDoubleClickExecutes) {
    layer->SetCropRect({10, 10, 20, 20});
    // 65 is the code of the A key. KeyDown takes it by reference and sets it to 0 once the key is
    // used up, which is why it is assigned again before the second press.
    uint16_t key = 65;
    char32_t ch = U'a';
    layer->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0) << "A is swallowed without the modifier";
    ExpectRect(layer->CropRect(), {10, 10, 20, 20});
    key = 65;
    layer->KeyDown(key, ch, {ssCtrl});
    ExpectRect(layer->CropRect(), {0, 0, 200, 100});

    // The notifier globals must exist before the receiver is made and go only after it is
    // destroyed. The inner block enforces this by ending the receiver's life before
    // DoneXomNotifierGlobals.
    InitXomNotifierGlobals();
    int heard = 0;
    {
        Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
        receiver->SetOnNotification([&](TObject* sender, const std::string& command, TcvElement*) {
            if (command == "AdjustExecute" && sender == layer) ++heard;
        });
        TvxRect executed{};
        layer->SetOnExecute([&](TObject*, const TvxRect& R) { executed = R; });
        layer->DblClick();
        EXPECT_TRUE(layer->Executed());
        ExpectRect(executed, {0, 0, 200, 100});
        // A layer that has already executed still announces a further double click, hence two
        // notifications.
        layer->DblClick();
        EXPECT_EQ(heard, 2);
    }
    DoneXomNotifierGlobals();
    layer->Paint();
    Drag(mbLeft, {{100, 50}, {120, 60}});
    SCOPED_TRACE("executed: drags change nothing");
    ExpectRect(layer->CropRect(), {0, 0, 200, 100});
}

// --- straighten ---------------------------------------------------------------------------------------------

TEST(StraightenAngle, FromTheLineAndTheBase) {
    // Gives the end of a line that starts at 10, 200 and climbs by the given degrees. For 30
    // degrees and length 100 that is about 96.6, 150.
    auto at = [](float degrees, float length = 100) {
        const double r = degrees * std::numbers::pi / 180;
        // Rising to the right on a screen whose Y runs down.
        return TvxPoint{float(10 + length * std::cos(r)), float(200 - length * std::sin(r))};
    };
    const TvxPoint o{10, 200};
    // The angle is the same whichever end comes first, and a steep line is measured from the
    // vertical: 80 gives 80 - 90 = -10 and -80 gives 10. The base takes part before that choice,
    // so 20 with base 50 is 70 and comes out as -20.
    struct Case {
        TvxPoint A, B;
        float Base, Expected;
    } cases[] = {
        {o, {110, 200}, 0, 0},  {o, at(30), 0, 30},  {at(30), o, 0, 30}, {o, at(-30), 0, -30},
        {o, at(80), 0, -10},    {o, at(85), 0, -5},  {o, at(20), 50, -20}, {o, at(-80), 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // The last argument is the angle to keep when the line has no length. None of these lines
        // is that short, so a 7 must never show up here.
        EXPECT_NEAR(TvxImage32StraightenLayer::LineAngle(c.A, c.B, c.Base, 7), c.Expected, 1e-3);
    }
    EXPECT_FLOAT_EQ(TvxImage32StraightenLayer::LineAngle(o, o, 0, 7), 7) << "no length keeps the angle";
}

using StraightenLayerTest = OverlayTest<TvxImage32StraightenLayer>;

TEST_F(StraightenLayerTest, LinesAddUpAndAZeroLengthStepKeepsTheAngle) {
    int changes = 0, ends = 0;
    layer->SetOnChange([&](TObject*) { ++changes; });
    layer->SetOnEndChange([&](TObject*) { ++ends; });
    const float t = std::tan(30 * std::numbers::pi_v<float> / 180);
    // Both moves lie on one line rising at 30 degrees: over 100 pixels it climbs 100 * tan(30),
    // about 57.7. Every step of the drag therefore yields the same angle.
    Drag(mbLeft, {{20, 80}, {60, 80 - 40 * t}, {120, 80 - 100 * t}});
    EXPECT_NEAR(layer->Angle(), 30, 1e-3);
    EXPECT_NEAR(layer->BaseAngle(), 30, 1e-3);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(changes, 3);
    EXPECT_EQ(layer->LabelText(), "angle: 30.00\u00B0");
    // A second, horizontal line adds to the first; brought back onto its start it keeps its angle.
    Drag(mbLeft, {{20, 90}, {120, 90}, {20, 90}});
    // The horizontal line measures 0 and is added to the base of 30. The last move returns to 20,
    // 90, where the line has no length and no direction, so the 30 from the step before has to
    // survive.
    EXPECT_NEAR(layer->Angle(), 30, 1e-3);
    EXPECT_TRUE(std::isfinite(layer->Angle()));
    // A click without movement: nothing drawn and the base back to 0.
    Drag(mbLeft, {{50, 50}});
    EXPECT_FLOAT_EQ(layer->BaseAngle(), 0);
    scene.Recording()->Calls.clear();
    layer->Paint();
    EXPECT_TRUE(scene.Recording()->Calls.empty());
}

TEST_F(StraightenLayerTest, PaintShowsTheLineHandlesAndLabel) {
    Drag(mbLeft, {{20, 80}, {120, 80}});
    scene.Recording()->Calls.clear();
    layer->Paint();
    const auto names = scene.Recording()->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawEllipse"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawLine"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "FillText"), 1);
    // The handle is a 7 pixel square centred on the line's start at 20, 80. The label below is 20
    // high and ends 5 pixels above the line.
    ExpectRect(layer->StartHandle(), {16.5f, 76.5f, 23.5f, 83.5f});
    EXPECT_FLOAT_EQ(layer->LabelRect().Top, 55);
    EXPECT_FLOAT_EQ(layer->LabelRect().Bottom, 75);
    layer->SetShowLabel(false);
    scene.Recording()->Calls.clear();
    layer->Paint();
    const auto quiet = scene.Recording()->Names();
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "FillText"), 0);
    // The start handle grabbed and dragged: the line's start follows.
    scene.MouseMoveTo(20, 80);
    Drag(mbLeft, {{20, 80}, {20, 120}});
    // The two values of 120 are unrelated: the start moved down from 80 to 120, while the end
    // still has the X it was drawn with.
    EXPECT_FLOAT_EQ(layer->StartPoint().Y, 120);
    EXPECT_FLOAT_EQ(layer->EndPoint().X, 120);
}

// --- markers ------------------------------------------------------------------------------------------------

class TRingMarker : public TvxImage32Marker {
    // Behaves exactly like its base and differs only in run-time class, so that a test can tell
    // which class the layer created. The macro pair supplies the StaticClass that SetMarkerClass
    // takes.
    ZF_CLASS(TRingMarker, TvxImage32Marker)
public:
    using TvxImage32Marker::TvxImage32Marker;
};
ZF_IMPLEMENT_CLASS(TRingMarker)

using MarkerLayerTest = OverlayTest<TvxImage32MarkerLayer>;

TEST_F(MarkerLayerTest, DragsAddMarkersAsFractionsAndRightClicksRemoveTheLast) {
    Drag(mbLeft, {{100, 50}, {120, 60}, {140, 70}});
    ASSERT_EQ(layer->Markers()->Count(), 1);
    TvxImage32Marker* first = layer->Markers()->Items(0);
    // The press point becomes the centre and the distance to the release point the radii, each
    // divided by the layer's size: 100 / 200 and 50 / 100, then 40 / 200 and 20 / 100.
    EXPECT_FLOAT_EQ(first->X(), 0.5f);
    EXPECT_FLOAT_EQ(first->Y(), 0.5f);
    EXPECT_FLOAT_EQ(first->RadiusX(), 0.2f);
    EXPECT_FLOAT_EQ(first->RadiusY(), 0.2f);
    ExpectRect(first->GetRect(200, 100), {60, 30, 140, 70});

    // No width or no height: nothing added.
    Drag(mbLeft, {{30, 30}, {30, 60}});
    Drag(mbLeft, {{30, 30}, {60, 30}});
    EXPECT_EQ(layer->Markers()->Count(), 1);

    layer->SetMarkerClass(TRingMarker::StaticClass());
    // Centre 110, 50 with radii 20 and 10 covers 90 to 130 by 40 to 60, wholly inside the first
    // marker, so the right click further down hits both.
    Drag(mbLeft, {{110, 50}, {130, 60}});
    ASSERT_EQ(layer->Markers()->Count(), 2);
    EXPECT_TRUE(dynamic_cast<TRingMarker*>(layer->Markers()->Items(1)));
    layer->SetMarkerClass(nullptr);
    EXPECT_EQ(layer->MarkerClass(), TvxImage32Marker::StaticClass());

    // Where both overlap only the last goes; empty space removes nothing.
    Drag(mbRight, {{110, 50}});
    ASSERT_EQ(layer->Markers()->Count(), 1);
    EXPECT_EQ(layer->Markers()->Items(0), first);
    Drag(mbRight, {{10, 10}});
    EXPECT_EQ(layer->Markers()->Count(), 1);

    // Resizing the layer keeps the marker on the same part of the picture.
    layer->SetAlign(vaNone);
    // Client alignment had to be switched off first, as it would tie the layer to the image's 200
    // x 100 again.
    layer->SetBounds(0, 0, 400, 200);
    // The stored fractions are applied to the new size: the centre is 200, 100 and the radii are
    // 0.2 * 400 = 80 and 0.2 * 200 = 40.
    ExpectRect(first->GetRect(layer->Width(), layer->Height()), {120, 60, 280, 140});
    layer->Clear();
    EXPECT_EQ(layer->Markers()->Count(), 0);
}

TEST_F(MarkerLayerTest, PaintFillsEachMarkerAndARubberBandWhileDragging) {
    Drag(mbLeft, {{100, 50}, {140, 70}});
    scene.MouseMoveTo(20, 20);
    // This second drag is left open while the layer paints; the release comes only at the end of
    // the test.
    scene.MouseDownAt(mbLeft, 20, 20);
    scene.MouseMoveTo(30, 25, {ssLeft});
    scene.Recording()->Calls.clear();
    layer->Paint();
    std::vector<TvxRect> rects;
    int ellipses = 0;
    for (const auto& call : scene.Recording()->Calls) {
        if (call.Name == "FillEllipse") ++ellipses;
        if (call.Name == "DrawRect") rects.push_back(call.Rect);
    }
    EXPECT_EQ(ellipses, 1);
    ASSERT_EQ(rects.size(), 2u);
    // The open drag has its centre at 20, 20 and radii 10 and 5. The same frame is drawn first one
    // pixel further right and down, so the one at the true place lies on top. The single ellipse
    // belongs to the finished marker.
    ExpectRect(rects[1], {10, 15, 30, 25});
    ExpectRect(rects[0], {11, 16, 31, 26});
    scene.MouseUpAt(mbLeft, 30, 25);
}

} // namespace
} // namespace zf
