// The transform of a layer's picture: its work bitmap, the frame it puts on the layered image, and how
// the frame's keys and changes end or report it.
#include <gtest/gtest.h>

#include "layers/layer_lists.h"
#include "layers/layer_transform.h"
#include "layers/layered_image.h"
#include "layers/tests/control_shot.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "rtl/exceptions.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/scene/polygon.h"

namespace zf {
namespace {

// Checks how a transform copies a layer's picture into a work bitmap, lays a four-point frame over
// the layer, and goes back to idle when it is applied, cancelled or its layer is deleted. The
// tests share one red 40 x 30 layer at (10, 20) on a grey picture. Frame points are in the
// control's coordinates, so they are compared after shifting by origin. On a control the layer
// must be the only one selected, which is why SetShowSizeGrip(true) comes before Transform.
class LayerTransform : public testkit::LayersTest {
protected:
    void SetUp() override {
        image = testkit::GreyImage(200, 150);
        origin = image->Layers()->Origin();
        layer = image->Layers()->AddLayer();
        layer->SetBounds(10, 20, 40, 30);
        layer->Bitmap()->SetSize(40, 30);
        layer->Bitmap()->Clear(0xFFFF0000);
        // The drawn rectangle repeats the bounds, 10 + 40 = 50 and 20 + 30 = 50, so the bitmap
        // shows one to one.
        layer->SetBitmapRect({10, 20, 50, 50});
    }
    void TearDown() override { image->Free(); }

    Owned<TvxBitmap> Shot() { return testkit::ControlShot(image); }

    TvxLayeredImage* image = nullptr;
    TvxLayer* layer = nullptr;
    TvxPoint origin;
};

TEST_F(LayerTransform, BeforeAnyTransformNothingRunsAndTheRectangleIsEmpty) {
    TvxLayerTransform* t = layer->LayerTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Owner(), layer);
    EXPECT_EQ(t->TargetLayer(), layer);
    EXPECT_FALSE(t->IsExecuting());
    EXPECT_FALSE(layer->IsTransforming());
    EXPECT_TRUE(t->Bitmap()->IsEmpty());
    EXPECT_TRUE(vxRectIsEmpty(t->BitmapRect()));
    EXPECT_EQ(t->Frame(), nullptr);

    // Without a target layer nothing happens at all.
    auto lone = MakeOwned<TvxLayerTransform>(nullptr);
    lone->TransformLayer(0);
    EXPECT_TRUE(lone->Bitmap()->IsEmpty());
    EXPECT_FALSE(lone->IsExecuting());
    EXPECT_TRUE(vxRectIsEmpty(lone->BitmapRect()));
    lone->Apply(); // ending what never ran is harmless
}

TEST_F(LayerTransform, AFramedTransformCopiesThePictureAndPutsAFrameOverTheLayer) {
    layer->SetShowSizeGrip(true);
    layer->Transform(0);
    TvxLayerTransform* t = layer->LayerTransform();
    EXPECT_TRUE(t->IsExecuting());
    EXPECT_TRUE(layer->IsTransforming());
    // Starting takes the size grip off the layer, so a test that transforms again must select it
    // anew first.
    EXPECT_FALSE(layer->ShowSizeGrip());
    ASSERT_EQ(t->Bitmap()->Width(), 40);
    ASSERT_EQ(t->Bitmap()->Height(), 30);
    EXPECT_EQ(t->Bitmap()->Pixels(5, 5), 0xFFFF0000u);
    EXPECT_EQ(t->BitmapRect(), (TvxRect{10, 20, 50, 50}));

    TvxPolyAngle* frame = t->Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Parent(), image);
    EXPECT_TRUE(frame->Visible());
    EXPECT_TRUE(frame->AllowMove());
    EXPECT_TRUE(frame->AllowResize());
    EXPECT_FALSE(frame->Stored());
    ASSERT_EQ(frame->Points()->Count(), 4);
    // The corners run clockwise from the top-left and are compared by index, so this order is part
    // of what is checked; index 2 is the bottom-right one.
    const TvxPoint corners[4] = {{10, 20}, {50, 20}, {50, 50}, {10, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(frame->Points()->Points(i)->X(), corners[i].X + origin.X, 1e-3) << i;
        EXPECT_NEAR(frame->Points()->Points(i)->Y(), corners[i].Y + origin.Y, 1e-3) << i;
    }

    // While it runs the control paints the work bitmap in the layer's place.
    t->Bitmap()->Clear(0xFF00FF00);
    Owned<TvxBitmap> shot = Shot();
    // Layer point (30, 35) is the middle of the rectangle, well away from the frame's lines.
    EXPECT_EQ(shot->Pixels(int(origin.X) + 30, int(origin.Y) + 35), 0xFF00FF00u);
}

TEST_F(LayerTransform, TheFrameOfATurnedLayerLiesOverItsTurnedCorners) {
    layer->SetRotateAngle(90);
    layer->SetShowSizeGrip(true);
    layer->Transform(0);
    TvxPolyAngle* frame = layer->LayerTransform()->Frame();
    ASSERT_NE(frame, nullptr);
    // The 40 x 30 rectangle turned a quarter about its centre (30, 35) stands 30 wide and 40 high.
    TvxRect box{1e9f, 1e9f, -1e9f, -1e9f};
    // After a turn no index is sure to be the top-left, so the four points are folded into their
    // surrounding box: 15 either side of 30 across and 20 either side of 35 down.
    for (int i = 0; i < 4; ++i) {
        const float x = frame->Points()->Points(i)->X() - origin.X, y = frame->Points()->Points(i)->Y() - origin.Y;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
    }
    EXPECT_NEAR(box.Left, 15, 1e-3);
    EXPECT_NEAR(box.Top, 15, 1e-3);
    EXPECT_NEAR(box.Right, 45, 1e-3);
    EXPECT_NEAR(box.Bottom, 55, 1e-3);
}

// Runs the same transform twice on one layer, so the second round also shows that an ended
// transform can start again.
TEST_F(LayerTransform, FrameChangesTrackAndItsKeysApplyOrCancel) {
    struct Case {
        uint16_t Key;
        const char* Ending;
    } cases[] = {{13, "apply"}, {27, "cancel"}};
    for (const Case& c : cases) {
        TvxLayerTransform* t = layer->LayerTransform();
        std::vector<std::string> calls;
        // Each handler must get the layer as sender, not the transform; a wrong sender records a
        // name with a question mark and fails the comparisons below.
        t->SetOnTrack([&](TObject* s) { calls.push_back(s == layer ? "track" : "track?"); });
        t->SetOnApply([&](TObject* s) { calls.push_back(s == layer ? "apply" : "apply?"); });
        t->SetOnCancel([&](TObject* s) { calls.push_back(s == layer ? "cancel" : "cancel?"); });
        layer->SetShowSizeGrip(true);
        layer->Transform(0);
        TvxPolyAngle* frame = t->Frame();
        ASSERT_NE(frame, nullptr);
        frame->Points()->Points(2)->SetX(frame->Points()->Points(2)->X() + 10);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "track");

        // KeyDown takes the key by reference, so it needs a variable.
        uint16_t other = 65;
        char32_t ch = 0;
        frame->KeyDown(other, ch, {});
        EXPECT_TRUE(t->IsExecuting()) << "another key leaves it running";

        uint16_t key = c.Key;
        frame->KeyDown(key, ch, {});
        EXPECT_EQ(calls.back(), c.Ending) << c.Key;
        // A zeroed key tells the caller that the frame has used it up.
        EXPECT_EQ(key, 0) << c.Key;
        EXPECT_FALSE(t->IsExecuting());
        EXPECT_FALSE(layer->IsTransforming());
        EXPECT_EQ(t->Frame(), nullptr);
        EXPECT_TRUE(t->Bitmap()->IsEmpty());
        EXPECT_TRUE(vxRectIsEmpty(t->BitmapRect()));
        // The released frame goes with the next paint; the layer's own picture is back.
        Owned<TvxBitmap> shot = Shot();
        EXPECT_EQ(shot->Pixels(int(origin.X) + 30, int(origin.Y) + 35), 0xFFFF0000u);
    }
}

TEST_F(LayerTransform, KindOneCopiesThePictureWithoutAFrame) {
    layer->SetShowSizeGrip(true);
    layer->Transform(1);
    TvxLayerTransform* t = layer->LayerTransform();
    EXPECT_EQ(t->Frame(), nullptr);
    // A filled work bitmap does not mean a transform is running: kind 1 leaves the copy and its
    // rectangle but nothing to end.
    EXPECT_FALSE(t->IsExecuting());
    EXPECT_EQ(t->Bitmap()->Width(), 40);
    EXPECT_EQ(t->BitmapRect(), (TvxRect{10, 20, 50, 50}));
}

TEST_F(LayerTransform, OnAControlOnlyASingleSelectedLayerTransforms) {
    TvxLayer* other = image->Layers()->AddLayer();
    other->SetBounds(100, 20, 10, 10);
    layer->SetShowSizeGrip(true);
    other->SetShowSizeGrip(true);
    // Caught by hand because the wording is checked as well as the throw.
    try {
        layer->Transform(0);
        ADD_FAILURE() << "two selected layers transformed";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Transforms can only be made on a single layer.");
    }
    EXPECT_FALSE(layer->IsTransforming());
    EXPECT_EQ(layer->LayerTransform()->Frame(), nullptr);
    image->Layers()->SelectNone();
    // No selection is refused just like two selected layers.
    EXPECT_THROW(layer->Transform(0), Exception);

    // A layer on no control transforms freely.
    Owned<TvxLayer> free = testkit::BlockLayer(8, 6);
    free->Transform(0);
    EXPECT_EQ(free->LayerTransform()->Bitmap()->Width(), 8);
    // With no control there is nothing to put a frame on, yet the 8 x 6 picture is still copied.
    EXPECT_EQ(free->LayerTransform()->Frame(), nullptr);
}

// Paints a mark into every change of the work bitmap.
class MarkingTransform : public TvxLayerTransform {
public:
    using TvxLayerTransform::TvxLayerTransform;
    int Painted = 0;
    // Called for a change of the work bitmap; R must span the whole bitmap, not just a changed
    // part.
    void Paint(TvxCanvas* Canvas, const TvxRect& R) override {
        ++Painted;
        EXPECT_NE(Canvas, nullptr);
        EXPECT_EQ(R, Bitmap()->BoundsRect());
    }
};

TEST_F(LayerTransform, EveryChangeOfTheWorkBitmapIsPaintedAndDeletingTheLayerEndsAll) {
    auto t = MakeOwned<MarkingTransform>(nullptr);
    t->SetTargetLayer(layer);
    t->TransformLayer(1);
    // One copy may change the bitmap more than once, so only a lower bound is set.
    EXPECT_GE(t->Painted, 1);
    const int before = t->Painted;
    t->Bitmap()->Clear(0xFF000000);
    EXPECT_GT(t->Painted, before);
    // Lets go of the layer, which is deleted below while this transform still exists.
    t->SetTargetLayer(nullptr);

    // A layer deleted while its framed transform runs takes the frame with it.
    layer->SetShowSizeGrip(true);
    layer->Transform(0);
    ASSERT_NE(layer->LayerTransform()->Frame(), nullptr);
    image->Layers()->DeleteLayer(layer);
    // Paints once more to show that the control can still draw with the layer and its frame gone.
    Shot();
}

} // namespace
} // namespace zf
