// Links between a layer and what is around it on the layered image: a group's sub-layers reach the control's
// events, the brush popup is placed over the control, a layer's frame makes it tracking, and a freed tag
// object is forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "layers/brush_popup.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "vector/scene/selection.h"

namespace zf {
namespace {

class LayerLinks : public testkit::LayersTest {
protected:
    void SetUp() override {
        image = testkit::GreyImage();
        group = image->AddGroup("faces");
        a = group->SubLayers()->AddLayer();
        b = group->SubLayers()->AddLayer();
        a->SetBounds(40, 40, 50, 20);
        b->SetBounds(100, 60, 30, 30);
    }
    void TearDown() override { image->Free(); }

    TvxLayeredImage* image = nullptr;
    TvxGroupLayer* group = nullptr;
    TvxLayer* a = nullptr;
    TvxLayer* b = nullptr;
};

TEST_F(LayerLinks, DeletingASubLayerIsReportedByTheControl) {
    std::vector<TObject*> deleted;
    image->SetOnDeleteLayer([&](TObject* Sender) { deleted.push_back(Sender); });
    TvxLayerAction groupAction = vxLayerNone;
    group->SetOnGroupChange([&](TObject*) { groupAction = group->Action(); });
    group->SubLayers()->DeleteLayer(b);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], b) << "the sender is the sub-layer, not the group";
    EXPECT_EQ(group->SubLayers()->Count(), 1);
    EXPECT_EQ(group->Action(), vxLayerDelete) << "the group takes over the deleted layer's action";
    EXPECT_EQ(groupAction, vxLayerNone) << "a deletion is no group change";
    EXPECT_EQ(image->Layers()->Count(), 1) << "the group itself stays";
}

TEST_F(LayerLinks, ASubLayerDraggedIsTrackedByTheControlThenTheGroupChanges) {
    struct Track {
        TObject* Sender;
        float DX, DY, DW, DH;
    };
    std::vector<Track> tracks;
    std::vector<int> order; // 1: the control's track event, 2: the group's change
    image->SetOnTrackLayer([&](TObject* Sender, float DX, float DY, float DW, float DH) {
        tracks.push_back({Sender, DX, DY, DW, DH});
        order.push_back(1);
    });
    group->SetOnGroupChange([&](TObject*) { order.push_back(2); });
    a->DoTrack(3, -4, 5, 0);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].Sender, a);
    EXPECT_EQ(tracks[0].DX, 3);
    EXPECT_EQ(tracks[0].DY, -4);
    EXPECT_EQ(tracks[0].DW, 5);
    EXPECT_EQ(tracks[0].DH, 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // While the group is being updated its sub-layers' tracks go nowhere.
    tracks.clear();
    group->BeginUpdate();
    b->DoTrack(1, 1, 0, 0);
    group->EndUpdate();
    EXPECT_TRUE(tracks.empty());
}

TEST_F(LayerLinks, TheControlNamesActionsAsTheUndoMenuDoes) {
    EXPECT_EQ(TvxLayeredImage::ActionText(vxLayerStrokeDash), "Stroke");
    EXPECT_EQ(TvxLayeredImage::ActionText(vxLayeredImageRotateRight), "Rotate Right");
    EXPECT_EQ(TvxLayeredImage::ActionText(vxLayerSkew), "");
}

TEST_F(LayerLinks, ALayerIsTrackingWhileItsFramesButtonIsDown) {
    TvxLayer* layer = image->Layers()->AddLayer();
    layer->SetBounds(50, 50, 80, 40);
    EXPECT_FALSE(layer->IsTracking());
    layer->SetShowSizeGrip(true);
    TvxSelection* frame = layer->SelectionFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(layer->IsTracking());
    frame->MouseDown(mbLeft, {ssLeft}, 10, 10);
    EXPECT_TRUE(layer->IsTracking());
    frame->MouseUp(mbLeft, {}, 10, 10);
    EXPECT_FALSE(layer->IsTracking());
}

TEST_F(LayerLinks, TheBrushPopupOpensAtTheMouseOverTheControl) {
    TvxLayerBrushPopup* popup = image->BrushPopup();
    EXPECT_EQ(popup->PlacementTarget(), image);
    EXPECT_EQ(popup->Placement(), vxPlacementMouse);
    EXPECT_TRUE(popup->DesignHide());
}

TEST(LayerTagObject, AFreedTagObjectIsForgottenAndAReplacedOneNoLongerWatched) {
    Owned<TvxLayer> owned = MakeOwned<TvxLayer>();
    TvxLayer& layer = *owned;
    auto* first = Create<TComponent>(nullptr);
    auto* second = Create<TComponent>(nullptr);
    layer.SetTagObject(first);
    first->Free();
    EXPECT_EQ(layer.TagObject(), nullptr);

    layer.SetTagObject(second);
    auto* third = Create<TComponent>(nullptr);
    layer.SetTagObject(third);
    second->Free(); // no longer the tag: the layer keeps the third
    EXPECT_EQ(layer.TagObject(), third);
    third->Free();
    EXPECT_EQ(layer.TagObject(), nullptr);

    // A plain object cannot say it is freed; it is kept as given.
    Owned<TObject> plain = MakeOwned<TObject>();
    layer.SetTagObject(plain.get());
    EXPECT_EQ(layer.TagObject(), plain.get());
}

} // namespace
} // namespace zf
