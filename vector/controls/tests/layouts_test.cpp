// Layouts: the grid's cells and wrapping, the scaled layout's stretch, the window-control host's
// reference.
#include <gtest/gtest.h>

#include "vector/controls/layouts.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

using testing::ControlsTest;

class LayoutTest : public ControlsTest {};

// Cells are 64 by 64. Three fill 192 of the 200, and a fourth would end at 256, so it starts a new
// row.
TEST_F(LayoutTest, GridCellsWrapWhenTheNextWouldNotFit) {
    auto* grid = Add<TvxGridLayout>(0, 0, 200, 300);
    std::vector<TvxVisualObject*> kids;
    for (int i = 0; i < 5; ++i) {
        auto* k = Create<TvxLayout>(grid);
        grid->AddObject(k);
        kids.push_back(k);
    }
    // A hidden child keeps its cell: the next one still sits at 128 and does not move up to 64.
    kids[1]->SetVisible(false);
    // The padding is taken off inside the cell at (64, 64), which puts the child at (66, 66) with
    // 64 - 2 - 2 = 60 on each side.
    kids[4]->Padding()->SetRect({2, 2, 2, 2});
    grid->Realign();
    const TvxPoint expected[] = {{0, 0}, {64, 0}, {128, 0}, {0, 64}, {66, 66}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(kids[static_cast<size_t>(i)]->Position()->X(), expected[i].X) << i;
        EXPECT_FLOAT_EQ(kids[static_cast<size_t>(i)]->Position()->Y(), expected[i].Y) << i;
    }
    EXPECT_FLOAT_EQ(kids[4]->Width(), 60);
    EXPECT_FLOAT_EQ(kids[4]->Height(), 60);
    grid->SetOrientation(vxVertical);
    grid->SetBounds(0, 0, 300, 150);
    grid->Realign();
    EXPECT_FLOAT_EQ(kids[2]->Position()->X(), 64) << "a column holds two cells of 64 in 150";
    EXPECT_FLOAT_EQ(kids[2]->Position()->Y(), 0);
}

// Each axis has its own factor, current size over original size: 300 / 100 = 3 across and 100 / 50
// = 2 down.
TEST_F(LayoutTest, ScaledLayoutStretchesItsChildrenPerAxis) {
    auto* scaled = Add<TvxScaledLayout>(0, 0, 50, 50);
    scaled->SetOriginalWidth(100);
    scaled->SetOriginalHeight(50);
    scaled->SetWidth(300);
    scaled->SetHeight(100);
    const TvxMatrix m = scaled->ChildrenMatrix();
    EXPECT_FLOAT_EQ(m.m11, 3);
    EXPECT_FLOAT_EQ(m.m22, 2);
    // The original width is a divisor, so 0 is raised to 1.
    scaled->SetOriginalWidth(0);
    EXPECT_FLOAT_EQ(scaled->OriginalWidth(), 1) << "never below 1";
    auto* child = Create<TvxLayout>(scaled);
    scaled->AddObject(child);
    child->SetBounds(10, 10, 10, 10);
    EXPECT_FLOAT_EQ(child->LocalToAbsolute({0, 0}).X, 3000) << "10 scaled by 300 / 1";
}

// Checks the default of each kind straight after creation: the plain layout and the window-control
// host let clicks pass, the other three take them.
TEST_F(LayoutTest, LayoutsLetClicksThroughExceptTheirOwnKinds) {
    EXPECT_FALSE(Add<TvxLayout>(0, 0, 10, 10)->HitTest());
    EXPECT_FALSE(Add<TvxNonVXLayout>(0, 0, 10, 10)->HitTest());
    EXPECT_TRUE(Add<TvxGridLayout>(0, 0, 10, 10)->HitTest());
    EXPECT_TRUE(Add<TvxScaledLayout>(0, 0, 10, 10)->HitTest());
    EXPECT_TRUE(Add<TvxSplitLayout>(0, 0, 10, 10)->HitTest());
}

} // namespace
} // namespace zf
