// Named brush, path and bitmap objects: found by resource name in a tree, linked from brushes and paths,
// and the links told when the object goes.
#include <gtest/gtest.h>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_links.h"
#include "vector/core/path_data.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// The objects sit two levels below the root, so finding them from the root needs a search through
// the tree. The root owns everything beneath it; a test may free a resource object earlier to see
// what its links do.
class ResourceObjectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // A style tree: root > group > the resource objects.
    Owned<TvxObject> root = MakeOwned<TvxObject>();
    TvxObject* group = nullptr;

    void SetUp() override {
        group = Create<TvxObject>();
        group->SetParent(root.get());
    }
    // The name alone is enough for FindResource, since naming an object that has no resource name
    // gives it one. The tree keeps the object; the caller gets a plain pointer.
    template <class T> T* AddNamed(const std::string& name) {
        T* object = Create<T>();
        object->SetName(name);
        object->SetParent(group);
        return object;
    }
};

TEST_F(ResourceObjectsTest, NamingGivesTheResourceNameOnce) {
    auto* brush = AddNamed<TvxBrushObject>("grad");
    EXPECT_EQ(brush->ResourceName(), "grad");
    EXPECT_EQ(root->FindResource("grad"), brush);
    EXPECT_EQ(root->FindResource("GRAD"), brush) << "resource names compare without case";
    // Only the first name is taken over, so links that use the resource name survive a rename.
    brush->SetName("other");
    EXPECT_EQ(brush->ResourceName(), "grad") << "renaming keeps the resource name";

    auto* path = Create<TvxPathObject>();
    path->SetResourceName("arrow");
    path->SetName("pathObject");
    EXPECT_EQ(path->ResourceName(), "arrow") << "an explicit resource name stays";
    // It never got a parent, so the tree does not free it.
    path->Free();
}

TEST_F(ResourceObjectsTest, EachKindIsFoundByItsResourceNameWithItsDefaults) {
    auto* brush = AddNamed<TvxBrushObject>("fill");
    auto* path = AddNamed<TvxPathObject>("shape");
    auto* bitmap = AddNamed<TvxBitmapObject>("picture");
    // The cast checks the type and the comparison the identity, so a different object with the
    // same name would fail.
    EXPECT_EQ(dynamic_cast<TvxBrushObject*>(root->FindResource("fill")), brush);
    EXPECT_EQ(dynamic_cast<TvxPathObject*>(root->FindResource("shape")), path);
    EXPECT_EQ(dynamic_cast<TvxBitmapObject*>(root->FindResource("picture")), bitmap);
    EXPECT_EQ(root->FindResource("missing"), nullptr);

    EXPECT_EQ(brush->Brush()->Style(), vxBrushSolid);
    EXPECT_EQ(brush->Brush()->SolidColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(path->Path()->IsEmpty());
    EXPECT_EQ(bitmap->Bitmap()->Width(), 1);
    EXPECT_EQ(bitmap->Bitmap()->Height(), 1);

    // The setters copy.
    auto other = MakeOwned<TvxBitmap>(3, 2);
    bitmap->SetBitmap(other.get());
    // Size 3 shows that the contents arrived, the different pointer that the object was not taken
    // over. That matters here because other is freed at the end of this test, before the tree.
    EXPECT_EQ(bitmap->Bitmap()->Width(), 3);
    EXPECT_NE(bitmap->Bitmap(), other.get());
}

TEST_F(ResourceObjectsTest, ResourceBrushDrawsWithTheObjectsBrushAndForgetsItWhenItGoes) {
    auto* resource = AddNamed<TvxBrushObject>("grad");
    resource->Brush()->SetSolidColor(0xFF0000FF);
    // The brush keeps this red as its own colour. While it is linked it answers with the
    // resource's blue, and the red comes back at the end of the test.
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFF0000);
    brush->SetStyle(vxBrushResource);
    brush->Resource()->SetResource(resource);
    EXPECT_EQ(brush->Resource()->ResourceName(), "grad");
    // The link hands out the resource's brush itself, not a copy, so later changes to the resource
    // are seen.
    EXPECT_EQ(brush->Resource()->Brush(), resource->Brush());
    EXPECT_EQ(brush->SolidColor(), 0xFF0000FFu);

    // Drawn through the real canvas.
    auto bitmap = MakeOwned<TvxBitmap>(10, 10);
    TvxCanvas* canvas = bitmap->Canvas();
    // The link has to travel with Assign: a canvas brush that took only the own colour would paint
    // red.
    canvas->Fill()->Assign(brush.get());
    canvas->BeginScene();
    canvas->FillRect({0, 0, 10, 10}, 0, 0, AllCorners, 1, vxCornerRound);
    canvas->EndScene();
    EXPECT_EQ(bitmap->Pixels(5, 5), 0xFF0000FFu);

    resource->Free();
    EXPECT_EQ(brush->Resource()->Resource(), nullptr) << "the link was told that the object went";
    EXPECT_EQ(brush->Resource()->Brush(), nullptr) << "a name alone finds nothing in the global registry";
    // With nothing left to link to, the colour falls back to the red given at construction.
    EXPECT_EQ(brush->SolidColor(), 0xFFFF0000u);
}

TEST_F(ResourceObjectsTest, BrushThatGoesFirstLeavesNoLinkBehind) {
    auto* resource = AddNamed<TvxBrushObject>("grad");
    {
        auto brush = MakeOwned<TvxBrush>(vxBrushResource, 0);
        // The brush goes at the end of this block while the resource lives on. There is nothing to
        // compare afterwards: the test passes when freeing the resource does no harm.
        brush->Resource()->SetResource(resource);
    }
    resource->Free(); // would reach the freed brush part if its link had stayed
}

TEST_F(ResourceObjectsTest, PathFollowsItsResourceUntilTheObjectGoes) {
    auto* resource = AddNamed<TvxPathObject>("arrow");
    resource->Path()->SetData("M 0 0 L 10 0 L 5 5 Z");
    auto path = MakeOwned<TvxPathData>();
    path->SetResource(resource);
    EXPECT_EQ(path->ResourceName(), "arrow");
    // The very path of the resource, not a copy; this is why the link must be cleared when the
    // object goes.
    EXPECT_EQ(path->ResourcePath(), resource->Path());
    resource->Free();
    EXPECT_EQ(path->Resource(), nullptr);
    EXPECT_EQ(path->ResourcePath(), nullptr);

    // And a path that goes first unregisters itself.
    auto* second = AddNamed<TvxPathObject>("second");
    {
        auto linked = MakeOwned<TvxPathData>();
        linked->SetResource(second);
    }
    second->Free();
}

TEST_F(ResourceObjectsTest, ResourceObjectsStreamWithTheirContents) {
    auto* brush = AddNamed<TvxBrushObject>("fill");
    brush->Brush()->SetSolidColor(0xFF123456);
    auto* path = AddNamed<TvxPathObject>("shape");
    path->Path()->SetData("M 0 0 L 4 4");
    // Cloning the root takes the whole tree through the streaming, so the group and the resource
    // names must survive for the lookups below to succeed.
    Owned<TvxObject> copy(root->Clone(nullptr));
    auto* brushCopy = dynamic_cast<TvxBrushObject*>(copy->FindResource("fill"));
    auto* pathCopy = dynamic_cast<TvxPathObject*>(copy->FindResource("shape"));
    ASSERT_NE(brushCopy, nullptr);
    ASSERT_NE(pathCopy, nullptr);
    EXPECT_EQ(brushCopy->Brush()->SolidColor(), 0xFF123456u);
    // Compares the points themselves, so the outline has to come back unchanged.
    EXPECT_EQ(pathCopy->Path()->Points(), path->Path()->Points());
}

} // namespace
} // namespace zf
