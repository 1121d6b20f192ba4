// The proxy: draws its source at its own place and size and puts the source back as it was; refuses itself
// and its ancestors; forgets a freed source of any owner; picks as its box outside design.
#include <gtest/gtest.h>

#include <functional>

#include "scene3d/core/camera.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"
#include "scene3d/layers/proxy.h"
#include "test_scene.h"

namespace zf {
namespace {

// A source that notes where and how large it was drawn.
class TdxProbe : public TdxVisualObject {
public:
    explicit TdxProbe(TComponent* AOwner) : TdxVisualObject(AOwner) {}
    void Render() override {
        if (OnRender) OnRender();
        Matrices.push_back(GetAbsoluteMatrix());
        Inverses.push_back(InvertAbsoluteMatrix());
        Sizes.push_back(Width());
    }
    std::vector<TdxMatrix> Matrices, Inverses;
    std::vector<float> Sizes;
    std::function<void()> OnRender;
};

TEST(DxProxy, DrawsTheSourceInItsPlaceAndRestoresIt) {
    TdxTestScene scene;
    auto* source = new TdxProbe(&scene);
    scene.AddRoot(source);
    source->Position()->SetPoint({1, 2, 3});
    auto* proxy = new TdxProxyObject(&scene);
    scene.AddRoot(proxy);
    proxy->Position()->SetPoint({-5, 0, 0});
    proxy->SetWidth(2);
    const int repaints = scene.Repaints;
    proxy->SetSourceObject(source);
    EXPECT_GT(scene.Repaints, repaints);
    const int again = scene.Repaints;
    proxy->SetSourceObject(source);
    EXPECT_EQ(scene.Repaints, again);

    // The source's matrix and its inverse are read before, so both are cached while it stands in.
    const TdxMatrix own = source->GetAbsoluteMatrix(), ownInverse = source->InvertAbsoluteMatrix();
    proxy->Render();
    ASSERT_EQ(source->Matrices.size(), 1u);
    EXPECT_FLOAT_EQ(source->Matrices[0](3, 0), -5);
    EXPECT_FLOAT_EQ(source->Inverses[0](3, 0), 5);
    EXPECT_FLOAT_EQ(source->Sizes[0], 2);
    EXPECT_FLOAT_EQ(source->Width(), 1);
    EXPECT_EQ(source->GetAbsoluteMatrix(), own);
    EXPECT_EQ(source->InvertAbsoluteMatrix(), ownInverse);
    // Moved after it stood in, the source is made again.
    source->Position()->SetX(4);
    EXPECT_FLOAT_EQ(source->GetAbsoluteMatrix()(3, 0), 4);
    EXPECT_FLOAT_EQ(source->InvertAbsoluteMatrix()(3, 0), -4);
}

TEST(DxProxy, ASourceWhoseParentMovesWhileItStandsInKeepsTheProxysMatrixUntilItIsBack) {
    TdxTestScene scene;
    auto* holder = new TdxVisualObject(&scene);
    scene.AddRoot(holder);
    auto* source = new TdxProbe(&scene);
    source->SetParent(holder);
    source->Position()->SetPoint({1, 2, 3});
    auto* proxy = new TdxProxyObject(&scene);
    scene.AddRoot(proxy);
    proxy->Position()->SetPoint({-5, 0, 0});
    proxy->SetSourceObject(source);
    source->GetAbsoluteMatrix();
    // The parent moves and is read anew while the source draws, so the source alone is behind it.
    source->OnRender = [holder] {
        holder->Position()->SetX(7);
        EXPECT_FLOAT_EQ(holder->GetAbsoluteMatrix()(3, 0), 7);
    };
    proxy->Render();
    ASSERT_EQ(source->Matrices.size(), 1u);
    EXPECT_FLOAT_EQ(source->Matrices[0](3, 0), -5);
    EXPECT_FLOAT_EQ(source->Inverses[0](3, 0), 5);
    source->OnRender = nullptr;
    EXPECT_FLOAT_EQ(source->GetAbsoluteMatrix()(3, 0), 8);
    EXPECT_FLOAT_EQ(source->InvertAbsoluteMatrix()(3, 0), -8);
}

TEST(DxProxy, RefusesItselfAndItsAncestors) {
    TdxTestScene scene;
    auto* parent = new TdxDummy(&scene);
    scene.AddRoot(parent);
    auto* proxy = new TdxProxyObject(&scene);
    parent->AddObject(proxy);
    proxy->SetSourceObject(proxy);
    EXPECT_EQ(proxy->SourceObject(), nullptr);
    proxy->SetSourceObject(parent);
    EXPECT_EQ(proxy->SourceObject(), nullptr);
    proxy->Render(); // nothing to draw
}

TEST(DxProxy, ForgetsAFreedSourceOfAnotherOwner) {
    TdxTestScene scene;
    auto* proxy = new TdxProxyObject(&scene);
    scene.AddRoot(proxy);
    auto* source = new TdxDummy(nullptr); // no owner to pass the removal on
    proxy->SetSourceObject(source);
    EXPECT_EQ(proxy->SourceObject(), source);
    source->Free();
    EXPECT_EQ(proxy->SourceObject(), nullptr);
    proxy->Render();
}

TEST(DxProxy, PicksAsItsBoxOutsideDesign) {
    TdxTestScene scene;
    auto* proxy = new TdxProxyObject(&scene);
    scene.AddRoot(proxy);
    TdxVector hit;
    // The face plane met 0.0005 x Width beyond the edge still hits; 0.005 x Width misses.
    EXPECT_TRUE(proxy->RayCastIntersect({0.5005f, 0, -5, 1}, {0, 0, 1, 0}, hit));
    EXPECT_FALSE(proxy->RayCastIntersect({0.505f, 0, -5, 1}, {0, 0, 1, 0}, hit));
    scene.SetDesigning(true);
    EXPECT_FALSE(proxy->RayCastIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, hit));
}

} // namespace
} // namespace zf
