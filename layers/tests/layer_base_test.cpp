/*
 * Checks what the base layer does whatever its kind: clamping, scaling, change reports, selection,
 * masks, geometry and the order within a list. Most tests set values on a single layer and read
 * back its bounds, its bitmap or the reports it sent. A report carries no reason of its own, so
 * handlers ask the layer's Action() while they run. Only the order test needs a list, since a
 * layer's index has a meaning only there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layers/layer_lists.h"
#include "layers/tests/layers_fixture.h"

namespace zf {
namespace {

using testkit::BlockLayer;

class LayerBase : public testkit::LayersTest {};

TEST_F(LayerBase, ValuesAreClamped) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    layer->SetOpacity(1.5f);
    EXPECT_EQ(layer->Opacity(), 1);
    layer->SetOpacity(-1);
    EXPECT_EQ(layer->Opacity(), 0);
    TvxPosition centre(TvxPoint{1.2f, -0.1f});
    layer->SetRotateCenter(&centre);
    // Both coordinates of the rotation centre are kept within 0 to 1, as shares of the layer's
    // size: 1.2 becomes 1 and -0.1 becomes 0.
    EXPECT_EQ(layer->RotateCenter()->Point(), (TvxPoint{1, 0}));
    EXPECT_EQ(layer->GUID().size(), 32u);
}

TEST_F(LayerBase, ScaleAfterAZeroScaleNeverDividesByZero) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    layer->SetBounds(10, 20, 30, 40);
    // Outside an update SetScale multiplies the bounds by new scale / old scale. At 0 the size is
    // lost, and no later scale can bring it back; only new bounds do, as further down.
    layer->SetScale(0);
    EXPECT_EQ(layer->Width(), 0);
    layer->SetScale(0.2f); // 0.2 / max(0, 0.1) = 2 from the shrunk bounds: finite
    EXPECT_EQ(layer->Scale(), 0.2f);
    EXPECT_EQ(layer->Width(), 0);
    layer->SetBounds(10, 20, 30, 40);
    layer->SetScale(0.4f); // doubles from 0.2
    // 0.4 / 0.2 = 2 applies to the position as well as the size: (10, 20) with 30 x 40 becomes
    // (20, 40) with 60 x 80, so the far corner is (80, 120).
    EXPECT_EQ(layer->BoundsRect(), (TvxRect{20, 40, 80, 120}));
}

TEST_F(LayerBase, UpdatesAndSameValuesFireNothing) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    int changes = 0;
    layer->SetOnChange([&](TObject*) { ++changes; });
    // An EndUpdate that no BeginUpdate of the test preceded must not leave the layer in an
    // updating state. Whatever it reports is discarded by resetting the counter.
    layer->EndUpdate();
    EXPECT_FALSE(layer->IsUpdating());
    changes = 0;
    layer->SetBounds(1, 2, 3, 4);
    // How many reports one SetBounds sends is left open; the test only asks that there are some,
    // and that repeating the same values adds none.
    const int afterFirst = changes;
    EXPECT_GT(afterFirst, 0);
    layer->SetBounds(1, 2, 3, 4);
    layer->SetOpacity(1);
    EXPECT_EQ(changes, afterFirst);
}

TEST_F(LayerBase, OnlySelectableLayersBecomeSelected) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    layer->SetCanSelect(false);
    // Showing the size grip is what selects a layer. While CanSelect is false the request has no
    // effect, so it is made again after the layer has become selectable.
    layer->SetShowSizeGrip(true);
    EXPECT_FALSE(layer->IsSelected());
    layer->SetCanSelect(true);
    layer->SetShowSizeGrip(true);
    EXPECT_TRUE(layer->IsSelected());
}

// HasMask judges the mask by its contents and not by its existence: white hides nothing, so an
// all-white mask counts as none. A single black pixel is enough to change the answer, and filling
// with white changes it back.
TEST_F(LayerBase, MaskOfWhiteOnlyIsNoMask) {
    Owned<TvxLayer> layer = BlockLayer(4, 4);
    EXPECT_FALSE(layer->HasMask());
    layer->CreateMask(0xFFFFFFFF);
    EXPECT_FALSE(layer->HasMask());
    layer->Mask()->SetPixels(1, 1, 0xFF000000);
    EXPECT_TRUE(layer->HasMask());
    layer->ClearMask(0xFFFFFFFF);
    EXPECT_FALSE(layer->HasMask());
}

TEST_F(LayerBase, AppliedMaskHidesThePictureWhereItIsBlack) {
    Owned<TvxLayer> layer = BlockLayer(4, 4, 0xFF20C040);
    layer->CreateMask(0xFFFFFFFF);
    layer->Mask()->SetPixels(1, 1, 0xFF000000);
    std::vector<TvxLayerAction> reported;
    // Both events write to one list, so their order is kept. Only the first entry is checked, as
    // refreshing may report more after it.
    layer->SetOnChange([&](TObject*) { reported.push_back(layer->Action()); });
    layer->SetOnPositionChange([&](TObject*) { reported.push_back(layer->Action()); });
    layer->SetApplyMask(true);
    layer->Refresh();
    // Where the mask is black the alpha goes to 0; where it is white the pixel stays exactly as it
    // was.
    EXPECT_EQ(layer->Bitmap()->Pixels(1, 1) >> 24, 0u);
    EXPECT_EQ(layer->Bitmap()->Pixels(2, 2), 0xFF20C040u);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), vxLayerApplyMask);
}

TEST_F(LayerBase, GeometryFollowsRotationAndSkew) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    layer->SetBounds(100, 100, 40, 20);
    EXPECT_TRUE(layer->PointInObject(139, 119));
    // The layer spans 100 to 140 by 100 to 120 and turns around its middle (120, 110). After 90
    // degrees it is 20 wide and 40 high, hence 110 to 130 by 90 to 130.
    layer->SetRotateAngle(90);
    const TvxRect b = layer->BoundsRect();
    EXPECT_NEAR(b.Left, 110, 0.01);
    EXPECT_NEAR(b.Top, 90, 0.01);
    EXPECT_NEAR(b.Right, 130, 0.01);
    EXPECT_NEAR(b.Bottom, 130, 0.01);
    EXPECT_TRUE(layer->PointInObject(120, 92));   // inside the turned layer
    EXPECT_FALSE(layer->PointInObject(105, 110)); // where it lay before it turned
    TvxPosition skew(TvxPoint{-45, 0});
    layer->SetSkew(&skew);
    const TvxMatrix m = layer->Matrix();
    EXPECT_NEAR(m.m12, -1, 1e-5);
    EXPECT_NEAR(m.m23, 40, 1e-4); // the sheared height less the height
}

TEST_F(LayerBase, OrderMovesWithinTheList) {
    TvxBaseLayers list;
    TvxLayer* a = list.AddLayer();
    TvxLayer* b = list.AddLayer();
    TvxLayer* c = list.AddLayer();
    std::vector<TvxLayerAction> reported;
    list.SetOnLayerChange([&](TObject*, TvxLayer* layer) { reported.push_back(layer->Action()); });
    // Index 0 is the back. From a, b, c this gives c, a, b; bringing a to the front gives c, b, a.
    c->SendToBack();
    EXPECT_EQ(list.Items(0), c);
    a->BringToFront();
    EXPECT_EQ(list.Items(2), a);
    b->SendBackward();
    // The first call takes b from 1 to 0. The second finds it at the back already and neither
    // moves nor reports, which is why the four calls leave three reports.
    b->SendBackward();
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(reported, (std::vector<TvxLayerAction>{vxLayerSendToBack, vxLayerBringToFront, vxLayerSendToBack}));
    // A layer that belongs to no list has the index -1.
    EXPECT_EQ(MakeOwned<TvxLayer>()->Index(), -1);
}

} // namespace
} // namespace zf
