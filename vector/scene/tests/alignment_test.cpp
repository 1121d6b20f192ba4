// Alignment of children: the Align kinds with margins and paddings, anchors, and the counters that hold
// alignment off.
#include <gtest/gtest.h>

#include "rtl/string_stream.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

// A child's place before alignment (X, Y, width, height) and its padding.
struct ChildSetup {
    TvxAlign Align;
    TvxRect Bounds; // Left, Top = position; Right, Bottom = width, height
    TvxRect Padding{};
};

// One row of the table: a parent, its children in the order they are added, and the expected
// places by the same index. The setup gives sizes but the result gives edges, so an unmoved child
// set up as {7, 8, 10, 10} is expected at {7, 8, 17, 18}.
struct AlignCase {
    const char* Name;
    float Width, Height;
    TvxRect Margins;
    std::vector<ChildSetup> Children;
    std::vector<TvxRect> Expected; // each child's ParentedRect afterwards
};

// The parent aligns once, after all children are in (BeginUpdate holds it off until then).
std::vector<TvxRect> Align(const AlignCase& c) {
    auto parent = MakeOwned<TvxVisualObject>();
    parent->SetBounds(0, 0, c.Width, c.Height);
    parent->Margins()->SetRect(c.Margins);
    parent->BeginUpdate();
    std::vector<TvxVisualObject*> children;
    for (const ChildSetup& setup : c.Children) {
        auto* child = Create<TvxVisualObject>();
        child->SetBounds(setup.Bounds.Left, setup.Bounds.Top, setup.Bounds.Right, setup.Bounds.Bottom);
        child->Padding()->SetRect(setup.Padding);
        parent->AddObject(child);
        // Nothing moves yet, so every child enters the one alignment with the place from its
        // setup. Cases such as MostTopOrderedByPlace depend on that, as the starting place decides
        // the order of the strips.
        child->SetAlign(setup.Align);
        children.push_back(child);
    }
    parent->EndUpdate();
    std::vector<TvxRect> result;
    for (TvxVisualObject* child : children) result.push_back(child->ParentedRect());
    // The rectangles are copies, so they outlive the parent, which goes at the end of this
    // function.
    return result;
}

// Some rows worked out. CenterTruncatesTowardZero: (101 - 10) / 2 = 45.5 becomes 45 and (51 - 10)
// / 2 = 20.5 becomes 20. FitGrowsAndCentres: 10 x 20 can grow 10 times in width but only 5 times
// in height, so it becomes 50 x 100 with 25 free on either side. FitShrinksALargerChild: the
// margins leave 80 x 80, so 160 x 40 is halved to 80 x 20 and starts at 10 + 30 = 40. In the
// bottom rows the strip whose lower edge lies lowest stays lowest, and at equal edges the later
// child goes below.
const AlignCase AlignCases[] = {
    {"TopStripsThenClient", 100, 100, {0, 5, 0, 0},
     {{vaTop, {0, 0, 10, 20}}, {vaTop, {0, 0, 10, 30}}, {vaClient, {0, 0, 10, 10}}},
     {{0, 5, 100, 25}, {0, 25, 100, 55}, {0, 55, 100, 100}}},
    {"BottomStripsAtTheSameEdgeLaterIsLower", 100, 100, {},
     {{vaBottom, {0, 80, 10, 20}}, {vaBottom, {0, 80, 10, 20}}},
     {{0, 60, 100, 80}, {0, 80, 100, 100}}},
    {"BottomStripLowestBeforeStaysLowest", 100, 100, {},
     {{vaBottom, {0, 90, 10, 10}}, {vaBottom, {0, 0, 10, 20}}},
     {{0, 90, 100, 100}, {0, 70, 100, 90}}},
    // Most-edge strips first, over the full width or height; then the plain edges inside what they left.
    {"MostEdgesBeforePlainEdges", 100, 100, {},
     {{vaLeft, {0, 0, 20, 10}}, {vaMostTop, {0, 0, 10, 10}}, {vaTop, {0, 0, 10, 15}}, {vaMostLeft, {0, 0, 20, 10}}},
     {{20, 25, 40, 100}, {0, 0, 100, 10}, {20, 10, 100, 25}, {0, 10, 20, 100}}},
    {"MostTopOrderedByPlace", 100, 100, {},
     {{vaMostTop, {0, 50, 10, 10}}, {vaMostTop, {0, 5, 10, 20}}},
     {{0, 20, 100, 30}, {0, 0, 100, 20}}},
    {"RightStripsFromTheRightEdge", 100, 100, {},
     {{vaRight, {0, 0, 10, 10}}, {vaRight, {0, 0, 20, 10}}, {vaClient, {0, 0, 5, 5}}},
     {{90, 0, 100, 100}, {70, 0, 90, 100}, {0, 0, 70, 100}}},
    {"HorzCenterStretchesToTheRemainingHeight", 100, 100, {},
     {{vaTop, {0, 0, 10, 10}}, {vaHorzCenter, {0, 0, 30, 5}}},
     {{0, 0, 100, 10}, {35, 10, 65, 100}}},
    {"VertCenterStretchesToTheRemainingWidth", 100, 100, {},
     {{vaLeft, {0, 0, 10, 10}}, {vaVertCenter, {0, 0, 5, 30}}},
     {{0, 0, 10, 100}, {10, 35, 100, 65}}},
    {"CenterTruncatesTowardZero", 101, 51, {},
     {{vaCenter, {0, 0, 10, 10}}},
     {{45, 20, 55, 30}}},
    {"TopLeftAndNoneAreNeverMoved", 100, 100, {},
     {{vaTopLeft, {7, 8, 10, 10}}, {vaNone, {9, 9, 5, 5}}, {vaClient, {0, 0, 1, 1}}},
     {{7, 8, 17, 18}, {9, 9, 14, 14}, {0, 0, 100, 100}}},
    {"FitGrowsAndCentres", 100, 100, {},
     {{vaFit, {0, 0, 10, 20}}},
     {{25, 0, 75, 100}}},
    {"FitLeftAndFitRight", 100, 100, {},
     {{vaFitLeft, {0, 0, 10, 20}}, {vaFitRight, {0, 0, 10, 20}}},
     {{0, 0, 50, 100}, {50, 0, 100, 100}}},
    {"FitShrinksALargerChild", 100, 100, {10, 10, 10, 10},
     {{vaFit, {0, 0, 160, 40}}},
     {{10, 40, 90, 60}}},
    {"ContentsFillsTheWholeObjectIgnoringMargins", 100, 80, {10, 10, 10, 10},
     {{vaTop, {0, 0, 10, 20}}, {vaContents, {0, 0, 10, 10}, {2, 3, 4, 5}}},
     {{10, 10, 90, 30}, {2, 3, 96, 75}}},
    {"MarginsAndPaddings", 100, 100, {10, 5, 20, 15},
     {{vaTop, {0, 0, 10, 20}, {1, 2, 3, 4}}, {vaClient, {0, 0, 10, 10}, {5, 5, 5, 5}}},
     // The top strip takes its height plus its padding (26) from the margin area (10, 5)-(80, 85).
     {{11, 7, 77, 27}, {15, 36, 75, 80}}},
    {"VerticalKeepsItsHorizontalPlace", 100, 100, {},
     {{vaVertical, {30, 40, 10, 10}}},
     {{30, 0, 40, 100}}},
    {"HorizontalKeepsItsVerticalPlace", 100, 100, {},
     {{vaHorizontal, {30, 40, 10, 10}}},
     {{0, 40, 100, 50}}},
    // With padding the place is still kept: the padding is not added on every realign.
    {"PaddedVerticalStaysPut", 100, 100, {},
     {{vaVertical, {30, 40, 10, 10}, {3, 2, 3, 2}}},
     {{30, 2, 40, 98}}},
    {"PaddedHorizontalStaysPut", 100, 100, {},
     {{vaHorizontal, {30, 40, 10, 10}, {3, 2, 3, 2}}},
     {{3, 40, 97, 50}}},
};

// Needs no members, since Align builds a new parent for each case.
class AlignTableTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTableTest, PlacesChildren) {
    const AlignCase& c = GetParam();
    std::vector<TvxRect> actual = Align(c);
    // Stops the test here when a row lists more or fewer results than children, because the loop
    // indexes both by the same i.
    ASSERT_EQ(actual.size(), c.Expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "child " << i);
        // The edges are written out so that a failure shows where the child really went.
        EXPECT_EQ(actual[i], c.Expected[i]) << actual[i].Left << "," << actual[i].Top << "," << actual[i].Right
                                            << "," << actual[i].Bottom;
    }
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Kinds, AlignTableTest, ::testing::ValuesIn(AlignCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A 100 x 100 parent inside a test scene. Unlike in the table, nothing holds alignment off here,
// so each AddChild and each later change is laid out at once and the tests can read the result on
// the next line.
class AlignmentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VxSceneKitInit(); }

    TTestScene scene;
    // Declared after the scene and so destroyed before it: the parent leaves while the scene it
    // was added to still exists. The fixture keeps ownership, and the scene is given the plain
    // pointer.
    Owned<TvxVisualObject> parent = MakeOwned<TvxVisualObject>();

    void SetUp() override {
        parent->SetBounds(0, 0, 100, 100);
        // As a loaded object would be: its size is the reference of the edge-keeping kinds.
        parent->SetSizeWithoutChange(100, 100);
        scene.AddObject(parent.get());
    }
    TvxVisualObject* AddChild(TvxAlign align, float x, float y, float w, float h) {
        auto* child = Create<TvxVisualObject>();
        child->SetBounds(x, y, w, h);
        parent->AddObject(child);
        // Set last, when the child already has its bounds and its parent, so that this is the
        // change that lays it out. Kinds that keep distances or proportions start from the bounds
        // given above.
        child->SetAlign(align);
        return child;
    }
};

// Each change has to reach the child without a call to Realign. The margin moves the left edge to
// 10; the padding then takes 1, 2, 3 and 4 off the four sides, giving 11, 2, 97 and 96. At a
// parent width of 200 the right edge follows to 200 - 3 = 197.
TEST_F(AlignmentTest, MarginAndPaddingChangesRealign) {
    TvxVisualObject* client = AddChild(vaClient, 0, 0, 10, 10);
    EXPECT_EQ(client->ParentedRect(), (TvxRect{0, 0, 100, 100}));
    parent->Margins()->SetLeft(10);
    EXPECT_EQ(client->ParentedRect(), (TvxRect{10, 0, 100, 100}));
    client->Padding()->SetRect({1, 2, 3, 4});
    EXPECT_EQ(client->ParentedRect(), (TvxRect{11, 2, 97, 96}));
    // A child that grows with its parent.
    parent->SetWidth(200);
    EXPECT_EQ(client->ParentedRect(), (TvxRect{11, 2, 197, 96}));
}

// The corner's left and top edges start 30 and 20 from the parent's right and bottom, so at 150 x
// 130 they lie at 120 and 110 with the size unchanged.
TEST_F(AlignmentTest, BottomRightKeepsItsDistancesWhenTheParentGrows) {
    TvxVisualObject* corner = AddChild(vaBottomRight, 70, 80, 20, 10);
    EXPECT_EQ(corner->ParentedRect(), (TvxRect{70, 80, 90, 90}));
    parent->SetBounds(0, 0, 150, 130);
    EXPECT_EQ(corner->ParentedRect(), (TvxRect{120, 110, 140, 120}));
    // This child joins when the parent is already 150 wide, and that width is its reference:
    // growing to 160 moves it by 10, from 100 to 110. Measured from the first width of 100 it
    // would move by 60.
    TvxVisualObject* topRight = AddChild(vaTopRight, 100, 5, 20, 10);
    parent->SetWidth(160);
    EXPECT_EQ(topRight->ParentedRect(), (TvxRect{110, 5, 130, 15}));
}

// Width doubles and height halves, and both place and size follow: x 10 becomes 20 and width 30
// becomes 60, while y 20 becomes 10 and height 40 becomes 20.
TEST_F(AlignmentTest, ScaleFollowsTheParentsSize) {
    TvxVisualObject* scaled = AddChild(vaScale, 10, 20, 30, 40);
    parent->SetBounds(0, 0, 200, 50);
    EXPECT_EQ(scaled->ParentedRect(), (TvxRect{20, 10, 80, 30}));
}

TEST_F(AlignmentTest, AnObjectNarrowerThanTwoUnitsDoesNotAlign) {
    TvxVisualObject* client = AddChild(vaClient, 0, 0, 10, 10);
    parent->SetBounds(0, 0, 1.5f, 100);
    EXPECT_EQ(client->Width(), 100); // what the last alignment gave it
    int realigned = 0;
    parent->SetOnRealign([&](TObject*) { ++realigned; });
    // Even an explicit call is ignored at this width, and the handler stays silent, so a listener
    // can take the event as a sign that alignment really ran.
    parent->Realign();
    EXPECT_EQ(realigned, 0);
}

TEST_F(AlignmentTest, UpdateCountersNestAndNeverGoBelowZero) {
    TvxVisualObject* client = AddChild(vaClient, 0, 0, 10, 10);
    int realigned = 0;
    parent->SetOnRealign([&](TObject*) { ++realigned; });
    parent->BeginUpdate();
    parent->BeginUpdate();
    EXPECT_TRUE(client->IsUpdating()); // the subtree is held as well
    parent->EndUpdate();
    // Only the outermost EndUpdate realigns; the inner one just lowers the counter.
    EXPECT_EQ(realigned, 0);
    parent->EndUpdate();
    EXPECT_EQ(realigned, 1);
    // One call more than there were BeginUpdates. It realigns again, but the counter stays at
    // zero, so the object does not end up in an updating state.
    parent->EndUpdate();
    EXPECT_EQ(realigned, 2);
    EXPECT_FALSE(parent->IsUpdating());
    EXPECT_FALSE(client->IsUpdating());

    parent->DisableAlign();
    parent->SetWidth(300);
    // The parent is already 300 wide, but the child keeps the width from the last alignment.
    EXPECT_EQ(client->Width(), 100);
    parent->EnableAlign();
    // Also one call too many: the surplus must leave alignment enabled.
    parent->EnableAlign();
    EXPECT_TRUE(parent->IsAlignEnabled());
    EXPECT_EQ(client->Width(), 100); // EnableAlign does not realign
    parent->Realign();
    EXPECT_EQ(client->Width(), 300);
}

// A child that joins during an update has to be held like its siblings, and one that leaves must
// not carry the hold along: the parent's EndUpdate would no longer reach it, and it would stay
// updating for good.
TEST_F(AlignmentTest, AChildTakesOverTheCountersOfAnUpdatingParent) {
    parent->BeginUpdate();
    auto* child = Create<TvxVisualObject>();
    parent->AddObject(child);
    EXPECT_TRUE(child->IsUpdating());
    parent->RemoveObject(child);
    EXPECT_FALSE(child->IsUpdating());
    // After RemoveObject the parent no longer frees the child, so the test does.
    child->Free();
    parent->EndUpdate();
}

// A child with vaNone does not count. Once the top strip is removed only such a child is left, so
// the answer has to go back to false and not stay at what it was while the strip was there.
TEST_F(AlignmentTest, NeedAlignFollowsTheChildren) {
    EXPECT_FALSE(parent->NeedAlign());
    TvxVisualObject* top = AddChild(vaTop, 0, 0, 10, 10);
    AddChild(vaNone, 0, 0, 10, 10);
    EXPECT_TRUE(parent->NeedAlign());
    parent->RemoveObject(top);
    EXPECT_FALSE(parent->NeedAlign());
    top->Free();
}

// The second strip starts below the first at 20. Hiding the first closes the gap at once, with no
// call to Realign.
TEST_F(AlignmentTest, HiddenChildrenAreLeftOut) {
    TvxVisualObject* first = AddChild(vaTop, 0, 0, 10, 20);
    TvxVisualObject* second = AddChild(vaTop, 0, 0, 10, 20);
    EXPECT_EQ(second->Position()->Y(), 20);
    first->SetVisible(false);
    EXPECT_EQ(second->Position()->Y(), 0);
}

// Both calls change the order of the children, but only SendToBack lays them out again. The last
// steps show that the strips keep their places through reordering: after a full Realign the first
// is still at 0 and the second below it at 20, although the second was just brought to the front.
TEST_F(AlignmentTest, BringToFrontKeepsTheLayoutSendToBackRealigns) {
    TvxVisualObject* first = AddChild(vaTop, 0, 0, 10, 20);
    TvxVisualObject* second = AddChild(vaTop, 0, 0, 10, 30);
    int realigned = 0;
    parent->SetOnRealign([&](TObject*) { ++realigned; });
    first->BringToFront();
    EXPECT_EQ(realigned, 0);
    EXPECT_EQ(first->Position()->Y(), 0); // placed where the last alignment put it
    first->SendToBack();
    EXPECT_EQ(realigned, 1);
    second->BringToFront();
    parent->Realign();
    EXPECT_EQ(first->Position()->Y(), 0);
    EXPECT_EQ(second->Position()->Y(), 20);
}

TEST_F(AlignmentTest, HidingAsksForTheAreaLeftEvenWhileUpdating) {
    TvxVisualObject* child = AddChild(vaNone, 10, 10, 20, 20);
    parent->BeginUpdate();
    // Cleared after the child was added, so that only what hiding asks for is compared.
    scene.UpdateRects.clear();
    child->SetVisible(false);
    // The parent lies at 0, 0, so the child's place in it, 10 to 30 both ways, is also its area in
    // the scene. Without this request the hidden child's picture would stay on the screen.
    EXPECT_EQ(scene.UpdateRects, (std::vector<TvxRect>{{10, 10, 30, 30}}));
    parent->EndUpdate();
}

// Anchors measure against the rectangles recorded when the objects were loaded.
class AnchorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VxSceneKitInit(); }
};

TEST_F(AnchorsTest, AnchoredChildrenKeepTheirDistancesToTheRightEdge) {
    TTestScene scene;
    auto root = MakeOwned<TvxVisualObject>();
    // The size and places are loaded from text rather than set by calls, because loading is what
    // records the rectangles that anchors measure from. The last child names no anchors and so
    // shows the default behaviour.
    TStringStream text(
        "object Root: TvxVisualObject\r\n"
        "  Width = 100.000000000000000000\r\n"
        "  Height = 100.000000000000000000\r\n"
        "  object Stretched: TvxVisualObject\r\n"
        "    Anchors = [vxAnchorLeft, vxAnchorTop, vxAnchorRight, vxAnchorBottom]\r\n"
        "    Position.Point = '(10,10)'\r\n"
        "    Width = 80.000000000000000000\r\n"
        "    Height = 70.000000000000000000\r\n"
        "  end\r\n"
        "  object Moved: TvxVisualObject\r\n"
        "    Anchors = [vxAnchorRight, vxAnchorBottom]\r\n"
        "    Position.Point = '(60,50)'\r\n"
        "    Width = 30.000000000000000000\r\n"
        "    Height = 20.000000000000000000\r\n"
        "  end\r\n"
        "  object Fixed: TvxVisualObject\r\n"
        "    Position.Point = '(5,5)'\r\n"
        "    Width = 10.000000000000000000\r\n"
        "    Height = 10.000000000000000000\r\n"
        "  end\r\n"
        "end\r\n");
    root->LoadFromStream(&text);
    scene.AddObject(root.get());
    // The children are fetched by index in stream order below, so a short tree has to stop the
    // test first.
    ASSERT_EQ(root->ChildrenCount(), 3);
    auto* stretched = root->Children(0)->Visual();
    auto* moved = root->Children(1)->Visual();
    auto* fixed = root->Children(2)->Visual();
    // Loading and joining the scene must not move anything, or the distances checked next would
    // start from the wrong place.
    ASSERT_EQ(stretched->ParentedRect(), (TvxRect{10, 10, 90, 80}));

    // The parent grows by 50 and 30. Stretched is anchored on all sides and keeps its gaps of 10
    // on the right and 20 at the bottom, so those edges go to 140 and 110. Moved is anchored right
    // and bottom only and shifts whole, from 60, 50 to 110, 80. Fixed stays at 5, 5.
    root->SetBounds(0, 0, 150, 130);
    EXPECT_EQ(stretched->ParentedRect(), (TvxRect{10, 10, 140, 110}));
    EXPECT_EQ(moved->ParentedRect(), (TvxRect{110, 80, 140, 100}));
    EXPECT_EQ(fixed->ParentedRect(), (TvxRect{5, 5, 15, 15}));
}

} // namespace
} // namespace zf
