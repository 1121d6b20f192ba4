// A file drop target on a layer's two-dimensional scene: with the 3D kit started it binds to the 3D scene
// control that shows the layer, so files dropped on that window reach it; without the kit it stays unbound.
#include <gtest/gtest.h>

#include "controls/drop_target.h"
#include "scene3d/core/scene.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/layers/object_layer.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/scene/object.h"

namespace zf {
namespace {

using DxDropTargetHost = designertest::DesignersFixture;

TEST_F(DxDropTargetHost, ALayersDropTargetBindsToTheSceneControlShowingIt) {
    auto place = [](TdxScene* view) {
        auto* layer = new TdxObjectLayer(view);
        view->AddObject(layer);
        auto* content = Create<TvxVisualObject>(nullptr);
        layer->AddObject(content);
        auto* target = Create<TvxMacDropTarget>(nullptr);
        content->AddObject(target);
        return target;
    };
    dxKitStart();
    auto* view = Create<TdxScene>(nullptr);
    TvxMacDropTarget* bound = place(view);
    ASSERT_NE(bound->DropFileTarget(), nullptr);
    EXPECT_EQ(bound->DropFileTarget()->Target(), view);
    dxKitDone();
    // Without the kit's answer a scene of a 3D object has no window to bind to.
    TvxMacDropTarget* unbound = place(view);
    EXPECT_EQ(unbound->DropFileTarget()->Target(), nullptr);
    view->Free();
}

} // namespace
} // namespace zf
