// Drops and drags over a scene, without a display: files and text from other programs reach the topmost
// accepting object under the pointer with every file name whole (long names in any script included, as
// text/uri-list carries them), the drop target follows the pointer (the old one's DragLeave before the
// new one's DragEnter), an object never accepts itself, and the drag image is scaled to the drag size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/lcl/dragdrop.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_dragdrop.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

using Log = std::vector<std::string>;

// A 300 x 200 scene (screen origin (300, 200)) with two accepting objects A (10, 10) and B (100, 10), and
// N (10, 100) which accepts nothing; each 50 x 50.
class DropTest : public ::testing::Test {
protected:
    TvxCustomScene* scene = nullptr;
    testing::TFakeWindow window;
    TvxVisualObject *root = nullptr, *a = nullptr, *b = nullptr, *n = nullptr;
    Log log;
    std::vector<TvxDragObject> dropped;

    void SetUp() override {
        VxSceneKitInit();
        scene = testing::MakeRecordedScene(300, 200);
        scene->SetWindow(&window);
        root = Create<TvxVisualObject>();
        root->SetHitTest(false);
        scene->AddObject(root);
        a = Add("A", 10, 10, true);
        b = Add("B", 100, 10, true);
        n = Add("N", 10, 100, false);
    }
    void TearDown() override {
        scene->SetWindow(nullptr);
        scene->Free();
    }
    TvxVisualObject* Add(const std::string& name, float x, float y, bool accepts) {
        auto* obj = Create<TvxVisualObject>();
        obj->SetBounds(x, y, 50, 50);
        obj->SetParent(root);
        auto say = [this, name](const std::string& what) { log.push_back(name + ":" + what); };
        obj->SetOnDragOver(
            [accepts](TObject*, const TvxDragObject&, const TvxPoint&, bool& accept) { accept = accepts; });
        obj->SetOnDragEnter([say](TObject*, const TvxDragObject&, const TvxPoint& p) {
            say("Enter(" + std::to_string(int(p.X)) + "," + std::to_string(int(p.Y)) + ")");
        });
        obj->SetOnDragLeave([say](TObject*) { say("Leave"); });
        obj->SetOnDragDrop([this, say](TObject*, const TvxDragObject& data, const TvxPoint& p) {
            say("Drop(" + std::to_string(int(p.X)) + "," + std::to_string(int(p.Y)) + ")");
            dropped.push_back(data);
        });
        return obj;
    }
    Log Take() { return std::exchange(log, {}); }
    // A screen point of the scene point (x, y).
    TvxPoint Screen(float x, float y) const { return {x + window.Origin.X, y + window.Origin.Y}; }
};

TEST_F(DropTest, FilesFromAnotherProgramReachTheAcceptingObjectUnderThePointWhole) {
    // Longer than the 260 characters some systems stop at, in several scripts.
    std::string longName = "/tmp/";
    for (int i = 0; i < 60; ++i)
        longName += "Ωмя字é";
    longName += ".png";
    ASSERT_GT(Utf8Length(longName), 300u);
    const std::vector<std::string> files{longName, "/tmp/two words.txt", "/tmp/три.jpg"};

    // As the platform reads them from the drag's text/uri-list.
    TExternalDragData external;
    external.Files = ParseUriList(MakeUriList(files));
    ASSERT_EQ(external.Files, files);

    bool accept = true;
    scene->SceneDragOver(&external, 160, 150, dsDragEnter, accept); // over nothing
    EXPECT_FALSE(accept);
    scene->SceneDragOver(&external, 20, 120, dsDragMove, accept); // over N, which refuses
    EXPECT_FALSE(accept);
    scene->SceneDragOver(&external, 20, 20, dsDragMove, accept);
    EXPECT_TRUE(accept);
    scene->SceneDragOver(&external, 110, 30, dsDragMove, accept);
    EXPECT_TRUE(accept);
    scene->SceneDragDrop(&external, 112, 31);
    EXPECT_EQ(Take(), (Log{"A:Enter(10,10)", "A:Leave", "B:Enter(10,20)", "B:Drop(12,21)"}));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Files, files);
    EXPECT_EQ(dropped[0].Data.AsString(), longName);
    EXPECT_EQ(CurrentDropTarget(), nullptr);
}

TEST_F(DropTest, TextGivesNoFilesAndTheTextAsData) {
    TExternalDragData external;
    external.Text = "plain words, ünïcode";
    EXPECT_TRUE(scene->ExternalDragEnter(VxDragDataFromExternal(external), Screen(20, 20)));
    scene->ExternalDrop(VxDragDataFromExternal(external), Screen(21, 22));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(dropped[0].Files.empty());
    EXPECT_EQ(dropped[0].Data.AsString(), "plain words, ünïcode");
    EXPECT_EQ(Take(), (Log{"A:Enter(10,10)", "A:Drop(11,12)"}));
}

TEST_F(DropTest, LeavingTheSceneLetsTheTargetGoAndAnEmptySceneRefuses) {
    TvxDragObject data;
    data.Data = "x";
    EXPECT_TRUE(scene->ExternalDragOver(data, Screen(20, 20)));
    scene->ExternalDragLeave();
    EXPECT_EQ(Take(), (Log{"A:Enter(10,10)", "A:Leave"}));
    EXPECT_EQ(CurrentDropTarget(), nullptr);
    scene->ExternalDrop(data, Screen(20, 20)); // after the leave: nothing
    EXPECT_TRUE(dropped.empty());

    TvxCustomScene* empty = testing::MakeRecordedScene(50, 50);
    EXPECT_FALSE(empty->ExternalDragEnter(data, {10, 10}));
    empty->Free();
}

TEST_F(DropTest, AnObjectDraggedOverItselfNeverAccepts) {
    Owned<TvxBitmap> image(Create<TvxBitmap>(10, 10));
    scene->BeginDragWithBitmap(a, image.get()); // no window drag without a display; the drag data stand
    ASSERT_NE(VxDragControl(), nullptr);
    EXPECT_EQ(VxDragControl()->DragObject(), a);
    bool accept = true;
    scene->SceneDragOver(scene, 20, 20, dsDragEnter, accept);
    EXPECT_FALSE(accept);
    scene->SceneDragOver(scene, 110, 20, dsDragMove, accept); // enters B; B answers from the next move
    EXPECT_FALSE(accept);
    scene->SceneDragOver(scene, 111, 20, dsDragMove, accept);
    EXPECT_TRUE(accept);
    scene->SceneDragDrop(scene, 111, 20);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Source, a); // the dragged object, not the window it came from
    EXPECT_EQ(Take(), (Log{"B:Enter(10,10)", "B:Drop(11,10)"}));

    // The end of the drag ends it for the object too; an object freed while dragged is forgotten.
    scene->DragControlEndDrag(nullptr, nullptr, 0, 0);
    EXPECT_EQ(VxDragControl()->DragObject(), nullptr);
    scene->BeginDragWithBitmap(b, nullptr);
    b->Free();
    EXPECT_EQ(VxDragControl()->DragObject(), nullptr);
}

TEST_F(DropTest, TheDragImageIsScaledToTheDragSizeKeepingItsShape) {
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{1000, 500, 256, 128}, {100, 400, 64, 256}, {200, 100, 200, 100}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Owned<TvxBitmap> image(Create<TvxBitmap>(c.w, c.h));
        if (!image->IsEmpty()) image->Clear(0xFF336699);
        scene->BeginDragWithBitmap(a, image.get());
        TvxBitmap* shown = VxDragControl()->DragBitmap();
        EXPECT_EQ(shown->Width(), c.wantW);
        EXPECT_EQ(shown->Height(), c.wantH);
        if (!shown->IsEmpty()) {
            EXPECT_EQ(shown->Pixels(c.wantW / 2, c.wantH / 2), image->Pixels(0, 0));
        }
    }
}

TEST(DragObjectTest, CarriesTheBitmapWithTheHotSpotAndKeepsItOnAnEmptyOne) {
    auto dragObject = MakeOwned<TvxCustomDragObject>();
    TvxBitmap image(3, 2);
    image.Clear(0xFF102030);
    image.SetPixels(2, 1, 0x80400000);
    dragObject->Bitmap()->SetSize(5, 5);
    dragObject->SetDragBitmap(&image);
    EXPECT_TRUE(dragObject->Bitmap()->IsEmpty());
    ASSERT_EQ(dragObject->DragImageWidth(), 3);
    ASSERT_EQ(dragObject->DragImageHeight(), 2);
    EXPECT_EQ(dragObject->DragImageHotSpot().X, 1);
    EXPECT_EQ(dragObject->DragImageHotSpot().Y, 1);
    EXPECT_EQ(dragObject->DragImagePixels()[5], 0x80400000u);
    EXPECT_EQ(dragObject->DragImagePixels()[0], image.Pixels(0, 0));

    TvxBitmap empty;
    dragObject->SetDragBitmap(&empty);
    dragObject->SetDragBitmap(nullptr);
    EXPECT_EQ(dragObject->DragImageWidth(), 3);
    EXPECT_EQ(dragObject->DragImagePixels()[5], 0x80400000u);
}

TEST_F(DropTest, TheDragWindowStartsAKitDragObjectWithItsImage) {
    Owned<TvxBitmap> image(Create<TvxBitmap>(20, 10));
    image->Clear(0xFF336699);
    scene->BeginDragWithBitmap(a, image.get());
    TDragObject* started = nullptr;
    VxDragControl()->DoStartDrag(started);
    Owned<TDragObject> owned(started);
    auto* dragObject = dynamic_cast<TvxCustomDragObject*>(started);
    ASSERT_NE(dragObject, nullptr);
    EXPECT_EQ(dragObject->Control(), VxDragControl());
    EXPECT_EQ(dragObject->DragImageWidth(), 20);
    EXPECT_EQ(dragObject->DragImagePixels()[0], image->Pixels(0, 0));
}

} // namespace
} // namespace zf
