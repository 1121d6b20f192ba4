// Visual objects: defaults, the rotation that angles accumulate into, cached absolute matrices and
// opacities, painting through the canvas, alignment of children, and the rotation in streams.
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "rtl/memory_stream.h"
#include "scene3d/core/visual_object.h"
#include "stream_host.h"
#include "test_scene.h"

namespace zf {
namespace {

void ExpectNear(const TdxVector& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

TEST(DxVisualObject, Defaults) {
    auto o = MakeOwned<TdxVisualObject>();
    EXPECT_EQ(o->Width(), 1);
    EXPECT_EQ(o->Height(), 1);
    EXPECT_EQ(o->Depth(), 1);
    EXPECT_EQ(o->Opacity(), 1);
    EXPECT_TRUE(o->Visible());
    EXPECT_TRUE(o->HitTest());
    EXPECT_TRUE(o->ZWrite());
    EXPECT_EQ(o->LocalMatrix(), dxIdentityMatrix);
    EXPECT_EQ(o->GetAbsoluteMatrix(), dxIdentityMatrix);
}

TEST(DxVisualObject, RotationsAccumulateInTheOrderOfChange) {
    auto a = MakeOwned<TdxVisualObject>();
    a->RotateAngle()->SetX(90);
    a->RotateAngle()->SetY(90);
    auto b = MakeOwned<TdxVisualObject>();
    b->RotateAngle()->SetY(90);
    b->RotateAngle()->SetX(90);
    EXPECT_NE(a->Quaternion(), b->Quaternion());
    // Each matrix row is the image of an axis.
    const TdxVector ax = dxVectorTransform({1, 0, 0, 0}, a->LocalMatrix());
    const TdxVector bx = dxVectorTransform({1, 0, 0, 0}, b->LocalMatrix());
    EXPECT_GT(dxVectorDistance2(ax, bx), 0.5f);

    a->RotateAngle()->SetX(0);
    a->RotateAngle()->SetY(0);
    EXPECT_EQ(a->Quaternion(), dxIdentityQuaternion);
    EXPECT_EQ(a->LocalMatrix(), dxIdentityMatrix);

    auto c = MakeOwned<TdxVisualObject>();
    c->RotateAngle()->SetZ(450);
    EXPECT_FLOAT_EQ(c->RotateAngle()->Z(), 90);
    // About Z by 90 degrees (the Z angle turns the other way round): X goes to -Y.
    ExpectNear(dxVectorTransform({1, 0, 0, 0}, c->LocalMatrix()), 0, -1, 0);
}

TEST(DxVisualObject, ChildrenFollowTheirParents) {
    TdxTestScene scene;
    auto* parent = Create<TdxVisualObject>();
    scene.AddRoot(parent);
    auto* child = Create<TdxVisualObject>();
    child->SetParent(parent);
    child->Position()->SetPoint({1, 0, 0});
    parent->Scale()->SetPoint({2, 2, 2});
    ExpectNear(child->AbsolutePosition(), 2, 0, 0);
    parent->Position()->SetX(5);
    ExpectNear(child->AbsolutePosition(), 7, 0, 0);
    const TdxPoint local = child->AbsoluteToLocal({9, 0, 0});
    EXPECT_NEAR(local.X, 1, 1e-5f);
    // A direction is not moved.
    ExpectNear(child->LocalToAbsoluteVector({1, 0, 0, 0}), 2, 0, 0);
    EXPECT_EQ(child->LocalToAbsoluteVector({1, 0, 0, 0}).W, 0);

    parent->SetOpacity(0.5f);
    child->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(child->GetAbsoluteOpacity(), 0.25f);
    child->SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(child->Opacity(), 1);
    child->SetOpacity(-1);
    EXPECT_FLOAT_EQ(child->Opacity(), 0);
    parent->SetOpacity(1);
    child->SetOpacity(1);
    EXPECT_FLOAT_EQ(child->GetAbsoluteOpacity(), 1);

    // A screen-projected parent passes its projection on.
    parent->SetProjection(dxProjectionScreen);
    auto* late = Create<TdxVisualObject>();
    auto* lateChild = Create<TdxVisualObject>();
    lateChild->SetParent(late);
    late->SetParent(parent);
    EXPECT_EQ(lateChild->Projection(), dxProjectionScreen);
}

// A plain object between visual ones: the walks tell the kinds apart and the matrix chain starts again
// below it, as it does at a root.
TEST(DxVisualObject, APlainObjectInTheTreeStartsTheMatrixChainAgain) {
    TdxTestScene scene;
    auto* root = Create<TdxVisualObject>();
    scene.AddRoot(root);
    auto* plain = Create<TdxObject>();
    plain->SetParent(root);
    auto* below = Create<TdxVisualObject>();
    below->SetParent(plain);
    EXPECT_EQ(dxAsVisual(root), root);
    EXPECT_EQ(dxAsVisual(plain), nullptr);
    EXPECT_EQ(dxAsVisual(nullptr), nullptr);
    below->Position()->SetPoint({1, 2, 3});
    root->Position()->SetPoint({10, 0, 0});
    ExpectNear(below->AbsolutePosition(), 1, 2, 3);
    root->Scale()->SetPoint({2, 2, 2});
    ExpectNear(below->AbsolutePosition(), 1, 2, 3);
    // A visual child of the visual root follows it.
    auto* direct = Create<TdxVisualObject>();
    direct->SetParent(root);
    direct->Position()->SetPoint({1, 0, 0});
    ExpectNear(direct->AbsolutePosition(), 12, 0, 0);
}

TEST(DxVisualObject, PaintingWalksTheTreeInListOrder) {
    TdxTestScene scene;
    auto canvas = Owned<TdxRecordingCanvas>(
        As<TdxRecordingCanvas>(dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 100, 100, false, dxLowQuality)));
    canvas->ResetScene();
    scene.CanvasObject = canvas.get();
    auto* root = Create<TdxVisualObject>();
    scene.AddRoot(root);
    std::vector<std::string> painted;
    const auto make = [&](const std::string& name, TdxVisualObject* parent) {
        auto* o = Create<TdxVisualObject>();
        o->SetName(name);
        o->OnPaint = [&painted, name](TObject*, TdxCanvas*) { painted.push_back(name); };
        o->SetParent(parent);
        return o;
    };
    auto* a = make("a", root);
    make("a1", a);
    auto* tiny = make("tiny", root);
    tiny->Scale()->SetX(0.005f);
    auto* flat = make("flat", root);
    flat->Scale()->SetZ(0);
    auto* hidden = make("hidden", root);
    hidden->SetVisible(false);
    auto* screen = make("screen", root);
    screen->SetProjection(dxProjectionScreen);
    screen->SetTwoSide(true);
    screen->Position()->SetX(3);
    root->RenderChildren();
    EXPECT_EQ(painted, (std::vector<std::string>{"a", "a1", "flat", "screen"}));
    EXPECT_TRUE(canvas->RenderStateSet(rsScreenMatrix));
    EXPECT_TRUE(canvas->RenderStateSet(rsCullNone));
    EXPECT_EQ(canvas->CurrentMatrix().M[3].X, 3);

    // In design mode a hidden, unlocked object is painted; a design-hidden one is not.
    painted.clear();
    scene.SetDesigning(true);
    a->SetDesignHide(true);
    root->RenderChildren();
    EXPECT_EQ(painted, (std::vector<std::string>{"flat", "hidden", "screen"}));

    // An object a drag is over shows its highlight box.
    scene.SetDesigning(false);
    canvas->Calls.clear();
    TdxDragObject data;
    flat->DragEnter(data, {});
    root->RenderChildren();
    EXPECT_EQ(canvas->Names(), (std::vector<std::string>{"FillCube"}));
    EXPECT_EQ(canvas->Calls[0].Diffuse, 0xB2005ACCu);
}

TEST(DxVisualObject, SizesInDesignModeMirror) {
    TdxTestScene scene;
    auto* o = Create<TdxVisualObject>();
    scene.AddRoot(o);
    scene.SetDesigning(true);
    o->SetWidth(-2);
    EXPECT_EQ(o->Width(), 2);
    EXPECT_EQ(o->Scale()->X(), -1);
    scene.SetDesigning(false);
    o->SetHeight(-3);
    EXPECT_EQ(o->Height(), -3);
}

TEST(DxVisualAlignment, EdgesTakeSpaceInPassOrder) {
    auto parent = MakeOwned<TdxVisualObject>();
    parent->SetWidth(10);
    parent->SetHeight(10);
    auto* second = Create<TdxVisualObject>();
    second->Position()->SetY(5);
    second->SetHeight(2);
    second->SetParent(parent.get());
    auto* first = Create<TdxVisualObject>();
    first->Position()->SetY(-5);
    first->SetHeight(1);
    first->SetParent(parent.get());
    auto* client = Create<TdxVisualObject>();
    client->SetParent(parent.get());
    client->SetAlign(dxClient);
    second->SetAlign(dxTop);
    first->SetAlign(dxTop);
    // From the smallest Y on, in the order of their positions.
    EXPECT_FLOAT_EQ(first->Position()->Y(), -4.5f);
    EXPECT_FLOAT_EQ(second->Position()->Y(), -3);
    EXPECT_FLOAT_EQ(second->Width(), 10);
    EXPECT_FLOAT_EQ(client->Height(), 7);
    EXPECT_FLOAT_EQ(client->Position()->Y(), 1.5f);

    // Padding: space kept around the child.
    client->Padding()->SetLeft(1);
    EXPECT_FLOAT_EQ(client->Width(), 9);
    EXPECT_FLOAT_EQ(client->Position()->X(), 0.5f);

    // A parent too thin to lay out leaves its children alone.
    parent->SetWidth(0.1f);
    EXPECT_FLOAT_EQ(client->Width(), 9);

    // A vertical child keeps its X however often the parent realigns.
    auto column = MakeOwned<TdxVisualObject>();
    column->SetWidth(10);
    column->SetHeight(10);
    auto* v = Create<TdxVisualObject>();
    v->Position()->SetX(2);
    v->Padding()->SetLeft(1);
    v->SetParent(column.get());
    v->SetAlign(dxVertical);
    const float x = v->Position()->X();
    column->Realign();
    column->Realign();
    EXPECT_FLOAT_EQ(v->Position()->X(), x);
    EXPECT_FLOAT_EQ(v->Height(), 10);
}

TEST(DxVisualObject, RotationStreamsAsQuanternion) {
    RegisterClass(TdxVisualObject::StaticClass());
    auto o = MakeOwned<TdxVisualObject>();
    auto text = MakeOwned<TMemoryStream>();
    o->SaveToStream(text.get());
    std::string s(static_cast<const char*>(text->Memory()), static_cast<size_t>(text->Size()));
    EXPECT_NE(s.find("Quanternion = '(0,0,0,1)'"), std::string::npos) << s;

    o->RotateAngle()->SetY(30);
    o->Position()->SetPoint({1, 2, 3});
    text = MakeOwned<TMemoryStream>();
    o->SaveToStream(text.get());
    s.assign(static_cast<const char*>(text->Memory()), static_cast<size_t>(text->Size()));
    const std::string binary = BinaryOfText(s);
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
    stream->SetPosition(0);
    auto copy = MakeOwned<TdxVisualObject>();
    copy->LoadCloneFromBinStream(stream.get());
    EXPECT_FLOAT_EQ(copy->RotateAngle()->Y(), 30);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(copy->LocalMatrix()(i, j), o->LocalMatrix()(i, j), 1e-5f);
    // A rotation read back is not applied twice: a further change turns from 30 degrees on.
    copy->RotateAngle()->SetY(0);
    EXPECT_EQ(copy->Quaternion(), dxIdentityQuaternion);
}

} // namespace
} // namespace zf
