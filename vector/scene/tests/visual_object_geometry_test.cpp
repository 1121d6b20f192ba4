// Geometry of visual objects: matrices composed on row vectors, conversions, rectangles and the hit test.
#include <gtest/gtest.h>

#include "vector/core/matrix.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

void ExpectPointNear(const TvxPoint& actual, const TvxPoint& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
}

void ExpectRectNear(const TvxRect& actual, const TvxRect& expected) {
    EXPECT_NEAR(actual.Left, expected.Left, 1e-3f);
    EXPECT_NEAR(actual.Top, expected.Top, 1e-3f);
    EXPECT_NEAR(actual.Right, expected.Right, 1e-3f);
    EXPECT_NEAR(actual.Bottom, expected.Bottom, 1e-3f);
}

// A point through a matrix as a row vector (x, y, 1): translation comes from the third row.
TvxPoint Apply(const TvxMatrix& m, const TvxPoint& p) {
    return {p.X * m.m11 + p.Y * m.m21 + m.m31, p.X * m.m12 + p.Y * m.m22 + m.m32};
}

class GeometryTest : public ::testing::Test {
protected:
    TTestScene scene;
    Owned<TvxVisualObject> root = MakeOwned<TvxVisualObject>();

    void SetUp() override { scene.AddObject(root.get()); }
    TvxVisualObject* AddChild(TvxVisualObject* parent, float x, float y, float w, float h) {
        auto* child = Create<TvxVisualObject>();
        child->SetBounds(x, y, w, h);
        child->SetParent(parent);
        return child;
    }
};

TEST_F(GeometryTest, QuarterTurnIsHitInsideTheTurnedShapeOnly) {
    root->SetBounds(0, 0, 100, 20);
    root->SetRotateAngle(90);
    // Turned about its centre (50, 10): 20 wide and 100 high.
    ExpectRectNear(root->AbsoluteRect(), {40, -40, 60, 60});
    struct Probe {
        TvxPoint P;
        bool Hit;
    };
    for (const Probe& probe : {Probe{{50, 50}, true},   // turned shape only
                               Probe{{45, -35}, true},  // turned shape only, above the old rectangle
                               Probe{{90, 10}, false},  // old rectangle only
                               Probe{{5, 5}, false},    // old rectangle only
                               Probe{{50, 10}, true},   // the centre lies in both
                               Probe{{61, 0}, false}}) { // just beside the turned shape
        SCOPED_TRACE(::testing::Message() << probe.P.X << "," << probe.P.Y);
        EXPECT_EQ(root->ObjectByPoint(probe.P.X, probe.P.Y), probe.Hit ? root.get() : nullptr);
    }
    // A turn by a whole circle is no turn.
    root->SetRotateAngle(360);
    EXPECT_EQ(root->RotateAngle(), 0);
    EXPECT_EQ(root->ObjectByPoint(90, 10), root.get());
}

// A turned object resized through Width or Height turns about the centre of its new size.
TEST_F(GeometryTest, ATurnedObjectResizedTurnsAboutItsNewCentre) {
    root->SetBounds(0, 0, 100, 20);
    root->SetRotateAngle(90);
    root->SetWidth(60); // centre (30, 10): 20 wide and 60 high
    ExpectRectNear(root->AbsoluteRect(), {20, -20, 40, 40});
    root->SetHeight(40); // centre (30, 20): 40 wide and 60 high
    ExpectRectNear(root->AbsoluteRect(), {10, -10, 50, 50});
    EXPECT_EQ(root->ObjectByPoint(12, -8), root.get());
}

TEST_F(GeometryTest, ChildMatrixIsLocalTimesParentChildrenTimesParentAbsolute) {
    root->SetBounds(100, 50, 200, 200);
    root->Scale()->SetPoint({2, 3});
    TvxVisualObject* child = AddChild(root.get(), 10, 5, 20, 10);
    child->SetRotateAngle(90);

    // The local matrix holds scale on the diagonal and the position in the third row.
    const TvxMatrix& rootLocal = root->LocalMatrix();
    EXPECT_EQ(rootLocal.m11, 2);
    EXPECT_EQ(rootLocal.m22, 3);
    EXPECT_EQ(rootLocal.m31, 100);
    EXPECT_EQ(rootLocal.m32, 50);
    EXPECT_EQ(root->AbsoluteMatrix(), rootLocal);

    TvxMatrix expected = vxMatrixMultiply(vxMatrixMultiply(child->LocalMatrix(), root->ChildrenMatrix()),
                                          root->AbsoluteMatrix());
    EXPECT_EQ(child->AbsoluteMatrix(), expected);

    // Worked by hand: the child's origin turns about its centre (10, 5) to (15, -5), moves by its position
    // to (25, 0) in the parent, which scales it to (50, 0) and moves it to (150, 50).
    ExpectPointNear(child->LocalToAbsolute({0, 0}), {150, 50});
    // The same point through the child's and then the parent's own transform.
    ExpectPointNear(Apply(root->LocalMatrix(), Apply(child->LocalMatrix(), {3, 7})), child->LocalToAbsolute({3, 7}));
    ExpectPointNear(child->AbsoluteToLocal(child->LocalToAbsolute({3, 7})), {3, 7});
    // Vectors leave the translation out.
    ExpectPointNear(child->LocalToAbsoluteVector({1, 0}), {0, 3});
    EXPECT_NEAR(child->AbsoluteWidth(), -20, 1e-3f);
    EXPECT_NEAR(child->AbsoluteHeight(), 60, 1e-3f);
    ExpectPointNear(child->AbsoluteScale(), {2, 3});
}

TEST_F(GeometryTest, MovingTheParentMovesTheChildInTheScene) {
    TvxVisualObject* child = AddChild(root.get(), 10, 10, 10, 10);
    ExpectPointNear(child->LocalToAbsolute({0, 0}), {10, 10});
    root->Position()->SetPoint({30, 40});
    ExpectPointNear(child->LocalToAbsolute({0, 0}), {40, 50});
    ExpectRectNear(child->UpdateRect(), {40, 50, 50, 60});
}

TEST_F(GeometryTest, SkewGoesIntoTheThirdColumn) {
    root->Skew()->SetPoint({0.25f, 0.5f});
    EXPECT_EQ(root->LocalMatrix().m13, 0.25f);
    EXPECT_EQ(root->LocalMatrix().m23, 0.5f);
}

TEST_F(GeometryTest, MirroredScaleAndFramesDraggedPastTheirEdge) {
    root->SetBounds(100, 0, 50, 50);
    root->Scale()->SetX(-1);
    // Mirrored about its left edge.
    ExpectRectNear(root->AbsoluteRect(), {50, 0, 100, 50});

    auto other = MakeOwned<TvxVisualObject>();
    scene.AddObject(other.get());
    other->SetBounds(10, 10, 50, 50);
    other->SetBoundsRect({40, 0, 0, 50}); // right edge left of the left edge
    EXPECT_EQ(other->Width(), 40);
    EXPECT_EQ(other->Height(), 50);
    EXPECT_EQ(other->Scale()->X(), -1);
    EXPECT_EQ(other->Scale()->Y(), 1);
    ExpectRectNear(other->AbsoluteRect(), {10, 10, 50, 60});
    // The frame's left edge (local 40) is where it was in the scene.
    ExpectPointNear(other->LocalToAbsolute({40, 0}), {10, 10});
}

TEST_F(GeometryTest, AScaleOfZeroLeavesScenePointsUnconverted) {
    root->SetBounds(10, 10, 50, 50);
    root->Scale()->SetX(0);
    EXPECT_EQ(root->InvertAbsoluteMatrix(), IdentityMatrix);
    ExpectPointNear(root->AbsoluteToLocal({25, 30}), {25, 30});
}

TEST_F(GeometryTest, ScreenConversionsGoThroughTheScene) {
    root->SetBounds(10, 20, 50, 50);
    ExpectPointNear(root->LocalToScreen({1, 2}), {1011, 522});
    ExpectPointNear(root->ScreenToLocal({1011, 522}), {1, 2});
    scene.MousePos = {15, 30};
    ExpectPointNear(root->MouseCursorPos(), {5, 10});
    ExpectPointNear(root->SceneMouseCursorPos(), {15, 30});

    auto loose = MakeOwned<TvxVisualObject>();
    ExpectPointNear(loose->LocalToScreen({1, 2}), {1, 2});
    ExpectPointNear(loose->MouseCursorPos(), {-1, -1});
}

TEST_F(GeometryTest, ObjectByPointTakesTheTopmostHittableObject) {
    root->SetBounds(0, 0, 100, 100);
    TvxVisualObject* below = AddChild(root.get(), 10, 10, 50, 50);
    TvxVisualObject* above = AddChild(root.get(), 30, 30, 50, 50);
    TvxVisualObject* inner = AddChild(below, 5, 5, 10, 10);

    EXPECT_EQ(root->ObjectByPoint(40, 40), above); // later children lie on top
    EXPECT_EQ(root->ObjectByPoint(20, 20), inner);
    EXPECT_EQ(root->ObjectByPoint(12, 12), below);
    EXPECT_EQ(root->ObjectByPoint(95, 5), root.get());
    EXPECT_EQ(root->ObjectByPoint(150, 5), nullptr);

    above->SetHitTest(false);
    EXPECT_EQ(root->ObjectByPoint(40, 40), below);
    above->SetHitTest(true);
    above->SetVisible(false);
    EXPECT_EQ(root->ObjectByPoint(40, 40), below);

    // A clipping object hides the parts of its children outside it.
    below->SetClipChildren(true);
    TvxVisualObject* sticking = AddChild(below, 40, 40, 30, 30);
    EXPECT_EQ(root->ObjectByPoint(65, 65), root.get());
    EXPECT_EQ(root->ObjectByPoint(55, 55), sticking);
}

TEST_F(GeometryTest, UpdateRectCoversVisibleChildrenUnlessClipped) {
    root->SetBounds(0, 0, 100, 100);
    TvxVisualObject* child = AddChild(root.get(), 80, 80, 50, 40);
    ExpectRectNear(root->UpdateRect(), {0, 0, 130, 120});
    child->SetVisible(false);
    root->RecalcUpdateRect();
    ExpectRectNear(root->UpdateRect(), {0, 0, 100, 100});
    child->SetVisible(true);
    root->SetClipChildren(true);
    root->RecalcUpdateRect();
    child->RecalcUpdateRect();
    ExpectRectNear(root->UpdateRect(), {0, 0, 100, 100});
    // A child of a clipping parent is cut to the parent's area.
    ExpectRectNear(child->UpdateRect(), {80, 80, 100, 100});
    EXPECT_EQ(root->ChildrenBounds(), (TvxRect{80, 80, 100, 100}));
}

TEST_F(GeometryTest, ChildrenBoundsInLocalCoordinates) {
    root->SetBounds(10, 10, 100, 100);
    AddChild(root.get(), -5, 20, 10, 10);
    TvxVisualObject* b = AddChild(root.get(), 50, 60, 20, 20);
    AddChild(b, 15, 15, 10, 10); // reaches 75 .. 85 in the root
    EXPECT_EQ(root->ChildrenBounds(), (TvxRect{-5, 20, 75, 85}));
    b->SetVisible(false);
    EXPECT_EQ(root->ChildrenBounds(), (TvxRect{-5, 20, 5, 30}));
    auto plain = MakeOwned<TvxObject>();
    EXPECT_EQ(plain->ChildrenBounds(), (TvxRect{}));
}

TEST_F(GeometryTest, ResizeEventOnlyWhenTheSizeChanges) {
    int resized = 0;
    root->SetOnResized([&](TObject*) { ++resized; });
    root->Position()->SetPoint({5, 5});
    EXPECT_EQ(resized, 0);
    root->SetWidth(80);
    EXPECT_EQ(resized, 1);
    root->SetBounds(0, 0, 80, 50);
    EXPECT_EQ(resized, 1);
}

TEST_F(GeometryTest, CheckParentVisibleLooksAtEveryAncestor) {
    TvxVisualObject* child = AddChild(root.get(), 0, 0, 10, 10);
    TvxVisualObject* grandchild = AddChild(child, 0, 0, 5, 5);
    EXPECT_TRUE(grandchild->CheckParentVisible());
    root->SetVisible(false);
    EXPECT_FALSE(grandchild->CheckParentVisible());
    EXPECT_TRUE(grandchild->Visible());
}

} // namespace
} // namespace zf
