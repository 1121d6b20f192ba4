// The selection frame with side grips: begin and end events, the side grips' minimum size, the constraint
// rectangle, and the resize cursors that turn with the frame.
#include <gtest/gtest.h>

#include "controls/selection_frame.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

// Sends mouse events straight to the frame's handlers, in frame coordinates, and checks the
// resulting bounds, cursor and events. The frame starts at (50, 50) with size 100 x 60, so its
// middle is (50, 30) and the side grips sit at the middles of the edges. The begin and end
// handlers append to one list of strings, which lets a test check their order as well as their
// number.
class SelectionFrameTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacSelection* frame = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        ControlsTest::SetUp();
        frame = Create<TvxMacSelection>(root);
        root->AddObject(frame);
        frame->SetBounds(50, 50, 100, 60);
        frame->SetParentBounds(false);
        frame->SetOnBeginTrack([this](TObject*) { events.push_back("begin track"); });
        frame->SetOnEndTrack([this](TObject*) { events.push_back("end track"); });
        frame->SetOnBeginSizing([this](TObject*) { events.push_back("begin sizing"); });
        frame->SetOnEndSizing([this](TObject*) { events.push_back("end sizing"); });
    }
};

TEST_F(SelectionFrameTest, EndEventsComeOnlyAfterAMove) {
    frame->MouseDown(mbLeft, {ssLeft}, 50, 30);
    frame->MouseUp(mbLeft, {}, 50, 30);
    frame->MouseDown(mbLeft, {ssLeft}, 100, 30); // the right side grip
    frame->MouseUp(mbLeft, {}, 100, 30);
    // Both presses report their begin at once, but neither release reports an end, since the
    // pointer did not move in between.
    EXPECT_EQ(events, (std::vector<std::string>{"begin track", "begin sizing"}));
    events.clear();
    int changes = 0;
    frame->SetOnChange([&](TObject*) { ++changes; });
    frame->MouseDown(mbLeft, {ssLeft}, 100, 30);
    // The last two arguments are the distance from the press: 5 - 100 = -95. The width would
    // become 5, which the minimum of 15 stops.
    frame->MouseMove({ssLeft}, 5, 30, -95, 0);
    frame->MouseUp(mbLeft, {}, 5, 30);
    EXPECT_EQ(events, (std::vector<std::string>{"begin sizing", "end sizing"}));
    EXPECT_FLOAT_EQ(frame->Width(), 15) << "MinSize";
    EXPECT_FLOAT_EQ(frame->Position()->X(), 50) << "the right grip leaves the left edge";
    EXPECT_EQ(changes, 1);
    // The bottom grip follows the pointer.
    frame->MouseDown(mbLeft, {ssLeft}, 7.5f, 60);
    frame->MouseMove({ssLeft}, 7.5f, 80, 0, 20);
    frame->MouseUp(mbLeft, {}, 7.5f, 80);
    // After the first drag the frame is 15 wide, so the bottom grip was pressed at x = 15 / 2 =
    // 7.5; moving it from 60 to 80 adds 20 to the height of 60.
    EXPECT_FLOAT_EQ(frame->Height(), 80);
}

TEST_F(SelectionFrameTest, TheConstraintKeepsPositionAndSizeButNotTheFarEdges) {
    int tracks = 0;
    frame->SetOnTrack([&](TObject*) { ++tracks; });
    frame->SetConstraintRect({10, 10, 200, 100});
    EXPECT_GE(tracks, 1);
    frame->SetBounds(0, 0, 300, 300);
    EXPECT_FLOAT_EQ(frame->Position()->X(), 10);
    EXPECT_FLOAT_EQ(frame->Position()->Y(), 10);
    // The size is limited to that of the constraint: 200 - 10 = 190 wide and 100 - 10 = 90 high.
    EXPECT_FLOAT_EQ(frame->Width(), 190);
    EXPECT_FLOAT_EQ(frame->Height(), 90);
    frame->SetBounds(150, 50, 190, 90);
    // The left edge at 150 lies within 10 to 200 and the width of 190 is allowed, so both stay:
    // 150 + 190 = 340.
    EXPECT_FLOAT_EQ(frame->Position()->X() + frame->Width(), 340) << "the right edge may pass the constraint";
    tracks = 0;
    frame->SetConstraintRect({10, 10, 200, 100});
    // Setting the same rectangle again reports no track, although the frame still reaches past it.
    EXPECT_EQ(tracks, 0);
}

TEST_F(SelectionFrameTest, TheLeftGripsCursorTurnsWithTheFrame) {
    struct Case {
        float Angle;
        TCursor Cursor;
    } cases[] = {{0, crBlueW}, {90, crBlueNE}, {-90, crBlueSE}, {300, crBlueN}, {450, crBlueNE}};
    for (const Case& c : cases) {
        frame->SetRotateAngle(c.Angle);
        // The point is in the frame's own coordinates, so the left grip stays at (0, 30) whatever
        // the angle.
        frame->MouseMove({}, 0, 30, 0, 0); // over the left side grip
        EXPECT_EQ(frame->HotPoint(), 1) << c.Angle;
        EXPECT_EQ(frame->Cursor(), c.Cursor) << c.Angle;
    }
    frame->MouseMove({}, 50, 30, 0, 0);
    EXPECT_EQ(frame->HotPoint(), 0);
    EXPECT_EQ(frame->Cursor(), crBlueArrow);
    // The grip is centred on the edge at (100, 30), so a point 2 below its centre hits it, while
    // (104, 20) is past the edge and too far above the grip.
    EXPECT_TRUE(frame->PointInObject(100, 30 + 2)) << "inside the right side grip";
    EXPECT_FALSE(frame->PointInObject(104, 20));
}

} // namespace
} // namespace zf
