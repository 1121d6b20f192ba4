// The gradient editor: selecting, adding, moving (ordered) and removing stops, and the picker that follows.
#include <gtest/gtest.h>

#include "vector/controls/gradient_edit.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Mouse presses, moves and releases are sent to a 200 x 20 gradient editor, and the list of stop
// offsets is checked after them. A press in the upper half adds a stop, while one on a marker in
// the lower half selects it for dragging. Removal is decided by where the drag is released.
class GradientEditTest : public ControlsTest {
protected:
    std::vector<float> Offsets(TvxGradientEdit* e) {
        std::vector<float> r;
        for (int i = 0; i < e->Gradient()->Points()->Count(); ++i) r.push_back(e->Gradient()->Points()->Points(i)->Offset());
        return r;
    }
};

TEST_F(GradientEditTest, GeometryAndAddingStops) {
    auto* e = Add<TvxGradientEdit>(0, 0, 200, 20);
    // The bar runs from 10 to 190, so a stop sits at 10 + 180 * offset, with its marker 5 to
    // either side.
    EXPECT_EQ(e->PointRect(1), (TvxRect{185, 10, 195, 20})) << "offset 1 sits at 190";
    // An index with no stop gives an empty rectangle.
    EXPECT_EQ(e->PointRect(5), (TvxRect{0, 0, 0, 0}));
    int changes = 0;
    e->SetOnChange([&](TObject*) { ++changes; });
    e->MouseDown(mbLeft, {ssLeft}, 190, 5);
    EXPECT_EQ(Offsets(e).size(), 2u) << "at the last stop's offset nothing is added";
    // (100 - 10) / 180 = 0.5, placed between the two existing stops.
    e->MouseDown(mbLeft, {ssLeft}, 100, 5);
    EXPECT_EQ(Offsets(e), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(e->CurrentPoint(), 1);
    EXPECT_EQ(changes, 1);
    e->MouseUp(mbLeft, {}, 100, 5);
    e->SetCanAddDel(false);
    e->MouseDown(mbLeft, {ssLeft}, 60, 5);
    EXPECT_EQ(Offsets(e).size(), 3u);
}

TEST_F(GradientEditTest, DraggingKeepsStopsOrderedAndReleasingBelowRemoves) {
    auto* e = Add<TvxGradientEdit>(0, 0, 200, 20);
    auto* picker = Add<TvxColorPicker>(0, 40, 20, 100);
    auto* quad = Add<TvxColorQuad>(30, 40, 100, 100);
    picker->SetColorQuad(quad);
    e->SetColorPicker(picker);
    // SetIndex puts each new stop in its place by offset, giving 0, 0.25, 0.75, 1.
    e->Gradient()->Points()->AddPoint("#80FF0000", 0.25f)->SetIndex(1);
    e->Gradient()->Points()->AddPoint("#FF00FF00", 0.75f)->SetIndex(2);
    // Press the marker at 0.25 (x = 55), drag it past 0.75.
    e->MouseDown(mbLeft, {ssLeft}, 55, 15);
    EXPECT_EQ(e->CurrentPoint(), 1);
    EXPECT_NEAR(quad->Alpha(), 128.0f / 255, 1e-6) << "the picker shows the selected stop";
    // (172 - 10) / 180 = 0.9, beyond the neighbour at 0.75.
    e->MouseMove({ssLeft}, 172, 15, 0, 0);
    EXPECT_EQ(e->CurrentPoint(), 2) << "swapped with its right neighbour and still selected";
    EXPECT_EQ(Offsets(e), (std::vector<float>{0, 0.75f, 0.9f, 1}));
    // Below the 20-high editor the stop is only marked; the release removes it.
    e->MouseMove({ssLeft}, 172, 40, 0, 0);
    EXPECT_TRUE(e->Removing());
    e->MouseUp(mbLeft, {}, 172, 40);
    EXPECT_EQ(Offsets(e), (std::vector<float>{0, 0.75f, 1}));
    EXPECT_EQ(e->CurrentPoint(), 1);
    e->MouseDown(mbLeft, {ssLeft}, 10, 15);
    // Unlimited, x = -50 would give an offset of about -0.33.
    e->MouseMove({ssLeft}, -50, 15, 0, 0);
    EXPECT_FLOAT_EQ(Offsets(e)[0], 0) << "limited to the bar";
    e->MouseUp(mbLeft, {}, -50, -40);
    EXPECT_EQ(Offsets(e).size(), 3u) << "released above, the stop stays";
}

TEST_F(GradientEditTest, OneStopIsNeverAddedToOrRemoved) {
    auto* e = Add<TvxGradientEdit>(0, 0, 200, 20);
    // Leaves only the stop at offset 0.
    e->Gradient()->Points()->Delete(1);
    e->MouseDown(mbLeft, {ssLeft}, 100, 5);
    EXPECT_EQ(Offsets(e).size(), 1u);
    e->MouseDown(mbLeft, {ssLeft}, 10, 15);
    e->MouseMove({ssLeft}, 100, 15, 0, 0);
    // A lone stop can still be moved.
    EXPECT_FLOAT_EQ(Offsets(e)[0], 0.5f);
    e->MouseUp(mbLeft, {}, 100, 60);
    EXPECT_EQ(Offsets(e).size(), 1u);
}

} // namespace
} // namespace zf
