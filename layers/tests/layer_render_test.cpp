// A picture with a balloon, a shadowed text and a multiplying layer rendered at half size.
#include <gtest/gtest.h>

#include "layers/layer_paint.h"
#include "layers/tests/render_scene.h"

namespace zf {
namespace {

class LayerRender : public testkit::LayersTest {};

TEST_F(LayerRender, HalfSizeRenderOfThreeLayers) {
    auto picture = testkit::RenderScenePicture();
    TvxLayers layers;
    TvxBalloonLayer* balloon = testkit::BuildRenderScene(layers);

    const TvxRect balloonBounds = balloon->BoundsRect();
    auto target = MakeOwned<TvxBitmap>(400, 300);
    RenderLayersToBitmap(&layers, picture.get(), 0.5f, target.get());
    for (int i = 0; i < layers.Count(); ++i) EXPECT_EQ(layers.Items(i)->Scale(), 1) << i;
    EXPECT_EQ(balloon->BoundsRect(), balloonBounds);

    testkit::CheckHalfSizeRender(target.get());
}

} // namespace
} // namespace zf
