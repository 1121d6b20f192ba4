// The design overlay of a scene without a display: grid and guide snapping, what the overlay draws, the
// invalidation of the guide lines, the form designer's hit test and the selection operations.

#include <gtest/gtest.h>

#include <algorithm>

#include "rtl/main_queue.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

using testing::MakeRecordedScene;
using testing::Recorder;
using testing::TBox;
using testing::TFakeWindow;

// A scene of 500 x 500 whose root holds a guide G at (100, 100) of 80 x 60 and the object Sel of 40 x 20.
class SceneDesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = MakeRecordedScene(500, 500);
        root = Create<TvxVisualObject>();
        root->SetHitTest(false);
        scene->AddObject(root);
        scene->SetBounds(0, 0, 500, 500);
        scene->RealignRoot();
        guide = Add(100, 100, 80, 60);
        sel = Add(300, 300, 40, 20);
    }
    void TearDown() override {
        scene->Free();
        while (CheckSynchronize(0)) {
        }
        VxSceneHostHooks().IsSelectionPoint = nullptr;
    }
    TBox* Add(float x, float y, float w, float h) {
        auto* box = Create<TBox>();
        box->SetBounds(x, y, w, h);
        root->AddObject(box);
        return box;
    }
    void Select(TvxVisualObject* v) {
        scene->SetSelected(v);
        scene->DesignSnapGuides().clear();
    }
    // Paints the whole scene through the window stand-in and answers what was drawn.
    testing::TPaintRecorder* PaintAll() {
        if (!scene->Window()) scene->SetWindow(&window);
        Recorder(scene)->Calls.clear();
        Recorder(scene)->Texts.clear();
        scene->WMPaint(1, {{0, 0, 500, 500}});
        return Recorder(scene);
    }
    static bool IsGrip(const testing::TRecordingSceneCanvas::Call& c) {
        return c.Rect.Right - c.Rect.Left == 6 && c.Rect.Bottom - c.Rect.Top == 6;
    }

    TvxCustomScene* scene = nullptr;
    TvxVisualObject* root = nullptr;
    TBox* guide = nullptr;
    TBox* sel = nullptr;
    TFakeWindow window;
};

TEST_F(SceneDesignTest, GridSnappingTruncatesTowardZero) {
    struct Case {
        bool on;
        float size;
        float value;
        float snapped;
    };
    const Case cases[] = {
        {true, 5, 17, 15}, {true, 0, 17, 17}, {false, 5, 17, 17}, {true, 10, -15, -10}, {true, 2.5f, 7.4f, 5},
    };
    for (const Case& c : cases) {
        scene->SetDesignSnapToGrid(c.on);
        scene->SetDesignSnapGridSize(c.size);
        EXPECT_FLOAT_EQ(scene->SnapToGrid(c.value), c.snapped) << c.on << " " << c.size << " " << c.value;
    }
}

// Each row of the guide search: where Sel starts, where it ends up; the earlier rows do not hold there.
TEST_F(SceneDesignTest, TheFirstGuideTestThatHoldsMovesTheSelectionAndTheMouseAlong) {
    struct Case {
        int row;
        TvxPoint start;
        TvxPoint moved;
    };
    const Case cases[] = {
        {1, {300, 121}, {300, 120}},   // middles on one horizontal line
        {2, {121, 300}, {120, 300}},   // middles on one vertical line
        {3, {101, 300}, {100, 300}},   // left edges
        {4, {300, 101.5f}, {300, 100}}, // top edges
        {5, {59, 300}, {60, 300}},     // G starts where Sel ends
        {6, {300, 81}, {300, 80}},
        {7, {181, 300}, {180, 300}},   // Sel starts where G ends
        {8, {300, 161}, {300, 160}},
        {9, {141, 300}, {140, 300}},   // right edges
        {10, {300, 141}, {300, 140}},  // bottom edges
        {0, {102, 300}, {102, 300}},   // two pixels off: no row holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        sel->Position()->SetPoint(c.start);
        Select(sel);
        const TvxPoint mouse = scene->MousePos();

        scene->FindSnapGuides(false);
        EXPECT_EQ(sel->Position()->Point(), c.start);
        EXPECT_EQ(scene->DesignSnapGuides().size(), c.row ? 1u : 0u);

        scene->FindSnapGuides(true);
        EXPECT_EQ(sel->Position()->Point(), c.moved);
        EXPECT_FLOAT_EQ(scene->MousePos().X - mouse.X, c.moved.X - c.start.X);
        EXPECT_FLOAT_EQ(scene->MousePos().Y - mouse.Y, c.moved.Y - c.start.Y);
        // A guide is listed once however often it holds.
        EXPECT_EQ(scene->DesignSnapGuides().size(), c.row ? 1u : 0u);
        Select(nullptr);
    }
}

TEST_F(SceneDesignTest, OneSiblingMovesOneAxisAnotherMayMoveTheOther) {
    sel->Position()->SetPoint({101, 101}); // left and top edges both within 2 of the guide
    Select(sel);
    scene->FindSnapGuides(true);
    EXPECT_EQ(sel->Position()->Point(), (TvxPoint{100, 101}));

    TBox* second = Add(300, 100, 10, 10); // top edge at 100, and sits after the first
    sel->Position()->SetPoint({101, 101});
    scene->FindSnapGuides(true);
    EXPECT_EQ(sel->Position()->Point(), (TvxPoint{100, 100}));
    EXPECT_EQ(scene->DesignSnapGuides(), (std::vector<TvxVisualObject*>{guide, second}));

    scene->SetDesignSnapToLines(false);
    scene->DesignSnapGuides().clear();
    sel->Position()->SetPoint({101, 101});
    scene->FindSnapGuides(true);
    EXPECT_EQ(sel->Position()->Point(), (TvxPoint{101, 101}));
}

TEST_F(SceneDesignTest, AGripPointWithinThreePixelsOfAGuideEdgeLandsOnIt) {
    sel->Position()->SetPoint({100, 300}); // left edges line up: G is a guide
    Select(sel);
    // G's right edge is at 180 in the parent, that is 80 in Sel's coordinates.
    EXPECT_EQ(scene->SnapPointToGuides({83, 5}), (TvxPoint{80, 5}));
    EXPECT_EQ(scene->SnapPointToGuides({77, 5}), (TvxPoint{80, 5}));
    EXPECT_EQ(scene->SnapPointToGuides({84, 5}), (TvxPoint{84, 5}));
    // The top edge (100 in the parent, -200 here) attracts Y.
    EXPECT_EQ(scene->SnapPointToGuides({50, -197}), (TvxPoint{50, -200}));

    scene->SetDesignSnapToLines(false);
    EXPECT_EQ(scene->SnapPointToGuides({83, 5}), (TvxPoint{83, 5}));
}

TEST_F(SceneDesignTest, FrameAndGripsFollowTheSelectedObjectsSize) {
    struct Case {
        float width, height;
        size_t squares;
    };
    const Case cases[] = {{40, 20, 4}, {12, 20, 2}, {12.5f, 20, 4}, {40, 12, 2}, {12, 12, 0}};
    Select(sel);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        sel->SetBounds(300, 300, c.width, c.height);
        auto* rec = PaintAll();
        auto frames = rec->CallsNamed("DrawRect");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0].Rect, (TvxRect{0.5f, 0.5f, c.width - 0.5f, c.height - 0.5f}));
        EXPECT_EQ(frames[0].Matrix, sel->AbsoluteMatrix());
        auto circles = rec->CallsNamed("FillEllipse");
        ASSERT_EQ(circles.size(), 5u);
        const float cx = c.width / 2;
        EXPECT_EQ(circles[0].Rect, (TvxRect{cx - 3, 0.5f - 13, cx + 3, 0.5f - 7})); // the rotation grip
        EXPECT_EQ(circles[1].Rect, (TvxRect{-2.5f, -2.5f, 3.5f, 3.5f}));
        auto fills = rec->CallsNamed("FillRect");
        EXPECT_EQ(std::count_if(fills.begin(), fills.end(), IsGrip), static_cast<long>(c.squares));
    }
}

TEST_F(SceneDesignTest, ASelectionPointGetsNoFrameAndNoGrips) {
    VxSceneHostHooks().IsSelectionPoint = [this](TvxVisualObject* v) { return v == sel; };
    Select(sel);
    auto* rec = PaintAll();
    EXPECT_TRUE(rec->CallsNamed("DrawRect").empty());
    EXPECT_TRUE(rec->CallsNamed("FillEllipse").empty());
    EXPECT_EQ(scene->CMDesignHitTest(310, 305), 1); // still hit through the object
}

TEST_F(SceneDesignTest, GuideLinesAreDrawnWhileMovingForEdgesThatLineUpExactly) {
    sel->Position()->SetPoint({100, 300});
    Select(sel);
    scene->FindSnapGuides(false);
    ASSERT_EQ(scene->DesignSnapGuides().size(), 1u);
    EXPECT_EQ(PaintAll()->CallsNamed("DrawLine").size(), 1u); // only the rotation grip's stem

    scene->SetDesignMoving(true);
    auto lines = PaintAll()->CallsNamed("DrawLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Rect, (TvxRect{100.5f, 300.5f, 100.5f, 100.5f})); // left edges: corner to corner
    EXPECT_EQ(lines[1].Matrix, root->AbsoluteMatrix());

    // Right edges lined up draw the line at G's right edge.
    sel->SetBounds(140, 300, 40, 20);
    lines = PaintAll()->CallsNamed("DrawLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Rect, (TvxRect{180.5f, 300.5f, 180.5f, 100.5f}));
    scene->SetDesignMoving(false);
}

TEST_F(SceneDesignTest, GuideLinesAreInvalidatedWhileMovingInDesignMode) {
    scene->SetOnFlush([](TObject*) {});
    sel->Position()->SetPoint({101, 300});
    Select(sel);
    while (CheckSynchronize(0)) {
    }
    scene->FindSnapGuides(false); // not in design mode: nothing
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);

    scene->SetDesignTime(true);
    scene->SetDesignMoving(true);
    scene->FindSnapGuides(true);
    ASSERT_EQ(sel->Position()->X(), 100);
    std::vector<TvxRect> pending;
    for (int i = 0; i < scene->GetUpdateRectsCount(); ++i) pending.push_back(scene->GetUpdateRect(i));
    // The stretch between the two top left corners, (99, 299) to (101, 101), as whole pixels.
    EXPECT_NE(std::find(pending.begin(), pending.end(), TvxRect{99, 101, 102, 300}), pending.end());
    // The guide line of the right edges, G.X + G.W = 180, from Sel's top down to G's.
    EXPECT_NE(std::find(pending.begin(), pending.end(), TvxRect{179, 101, 182, 300}), pending.end());

    // Not while neither moving nor resizing.
    scene->SetDesignMoving(false);
    const int count = scene->GetUpdateRectsCount();
    scene->InvalidateSnapGuides();
    EXPECT_EQ(scene->GetUpdateRectsCount(), count);
}

TEST_F(SceneDesignTest, ThePlaceIntoLabelNamesTheTargetOrItsClass) {
    Select(sel);
    scene->SetDesignPlaceTarget(guide);
    auto* rec = PaintAll();
    ASSERT_EQ(rec->Texts.size(), 1u);
    EXPECT_EQ(rec->Texts[0], "ALT-drag to place into [" + std::string(guide->ClassName()) + "]");
    auto fills = rec->CallsNamed("FillRect");
    EXPECT_NE(std::find_if(fills.begin(), fills.end(),
                           [](const auto& c) { return c.Rect == TvxRect{100, 81, 260, 100}; }),
              fills.end());

    guide->SetName("Panel1");
    EXPECT_EQ(PaintAll()->Texts, std::vector<std::string>{"ALT-drag to place into [Panel1]"});
    scene->SetDesignPlaceTarget(nullptr);
}

TEST_F(SceneDesignTest, UpdateRectangleOutlinesShowExactlyWhatWasRepainted) {
    scene->SetShowUpdateRects(true);
    scene->SetWindow(&window);
    Recorder(scene)->Calls.clear();
    const std::vector<TvxRect> rects{{0, 0, 10, 10}, {20, 20, 40, 40}};
    scene->WMPaint(1, rects);
    std::vector<TvxRect> outlined;
    for (const auto& c : Recorder(scene)->CallsNamed("DrawRect"))
        if (c.Opacity == 0.5f) outlined.push_back(c.Rect);
    EXPECT_EQ(outlined, rects);
}

TEST_F(SceneDesignTest, TheFormDesignerGetsTheMouseOverObjectsAndTheSelection) {
    EXPECT_EQ(scene->CMDesignHitTest(110, 110), 1); // over G
    EXPECT_EQ(scene->CMDesignHitTest(20, 20), 0);   // over the root, which takes no hits
    Select(sel);
    sel->SetHitTest(false);
    EXPECT_EQ(scene->CMDesignHitTest(310, 305), 1); // inside the selection
    scene->SetDesignMoving(true);
    EXPECT_EQ(scene->CMDesignHitTest(20, 20), 1);
    scene->SetDesignMoving(false);
    scene->GripDragged()[vxGripBottomRight] = true;
    EXPECT_EQ(scene->CMDesignHitTest(20, 20), 1);
    scene->GripDragged()[vxGripBottomRight] = false;
    scene->GripDragged()[vxGripRightMiddle] = true; // only the corner grips count
    EXPECT_EQ(scene->CMDesignHitTest(20, 20), 0);
    scene->GripDragged()[vxGripRightMiddle] = false;

    auto* empty = MakeRecordedScene();
    EXPECT_EQ(empty->CMDesignHitTest(20, 20), 1);
    empty->Free();
}

TEST_F(SceneDesignTest, SelectionChangesAreReportedOnlyWhenTheSelectionChanges) {
    int changes = 0;
    scene->SetOnSelectionChange([&](TObject*) { ++changes; });
    scene->SetSelected(sel);
    scene->SetSelected(sel);
    EXPECT_EQ(changes, 1);

    // DesignSelect takes objects of this scene only, and reports nothing.
    auto* other = MakeRecordedScene();
    auto* foreign = Create<TBox>();
    other->AddObject(foreign);
    scene->DesignSelect(foreign);
    EXPECT_EQ(scene->Selected(), sel);
    scene->DesignSelect(guide);
    EXPECT_EQ(scene->Selected(), guide);
    EXPECT_EQ(changes, 1);
    other->Free();

    scene->SetDesignDblClicked(guide);
    EXPECT_EQ(scene->DesignDblClicked(), guide);
    guide->Free(); // freed objects are forgotten
    EXPECT_EQ(scene->Selected(), nullptr);
    EXPECT_EQ(scene->DesignDblClicked(), nullptr);
}

} // namespace
} // namespace zf
