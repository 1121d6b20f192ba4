// Frames that borrow another scene's root and give it back (when let go, freed, or when that scene goes),
// a second instance of the scene's form for a root already shown elsewhere, streaming without the borrowed
// root, and the kit-wide designer's list of scenes.
#include <gtest/gtest.h>

#include "rtl/string_stream.h"
#include "vector/scene/designer.h"
#include "vector/scene/frame.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "vector/core/bitmap.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {

// A "form" whose constructor makes a scene named "Shown" with a root "Page" (as a form's resource would).
class TTwinForm : public TComponent {
    ZF_CLASS(TTwinForm, TComponent)
public:
    using TCreateArg = TComponent*;
    explicit TTwinForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    // The form owns both the scene and the page, so freeing the form takes them along. Each
    // instance uses the same two names, which is how the matching scene and root can be recognised
    // in a second instance.
    void AfterConstruction() override {
        TComponent::AfterConstruction();
        Scene = Create<TvxCustomScene>(this);
        Scene->SetName("Shown");
        Scene->SetCanvas(Create<testing::TPaintRecorder>(50, 50));
        auto* page = Create<TvxVisualObject>(this);
        page->SetName("Page");
        Scene->AddObject(page);
        ++Made;
    }
    TvxCustomScene* Scene = nullptr;
    // Counts instances across the whole class, so a test compares it with an earlier reading
    // instead of expecting a fixed number.
    static inline int Made = 0;
};
ZF_IMPLEMENT_CLASS(TTwinForm)

namespace {

class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxSceneKitInit();
        VxScenePaintInit();
    }
    // Sets up two separate scenes: a host holding an 80 x 60 frame, and a 50 x 50 scene whose root
    // the frame may borrow. Nothing is borrowed yet; each test makes that link itself.
    void SetUp() override {
        host = testing::MakeRecordedScene(200, 200);
        hostRoot = Create<TvxVisualObject>();
        host->AddObject(hostRoot);
        frame = Create<TvxFrame>();
        frame->SetParent(hostRoot);
        frame->SetBounds(10, 10, 80, 60);
        shown = testing::MakeRecordedScene(50, 50);
        page = Create<TvxVisualObject>();
        page->SetName("Page");
        shown->AddObject(page);
    }
    // A test that frees the shown scene itself must set the pointer to null, or it would be freed
    // twice. The shown scene goes first, while the frame that may still borrow its root is alive.
    void TearDown() override {
        if (shown) shown->Free();
        host->Free();
    }

    TvxCustomScene* host = nullptr;
    TvxVisualObject* hostRoot = nullptr;
    TvxFrame* frame = nullptr;
    TvxCustomScene* shown = nullptr;
    TvxVisualObject* page = nullptr;
};

// While borrowed, the page is a child of the frame and aligned to fill it, so its width is the
// frame's 80 and not its own scene's 50. The scene then reports no root and names the frame as the
// holder. Letting go reverses all of this.
TEST_F(FrameTest, BorrowsTheRootAndGivesItBack) {
    frame->SetSceneObject(shown);
    EXPECT_EQ(page->Parent(), frame);
    EXPECT_EQ(page->Align(), vaClient);
    EXPECT_EQ(page->Width(), 80);
    EXPECT_EQ(shown->ContentFrame(), frame);
    EXPECT_EQ(shown->Root(), nullptr);

    frame->SetSceneObject(nullptr);
    EXPECT_EQ(page->Parent(), nullptr);
    EXPECT_EQ(shown->Root(), page);
    EXPECT_EQ(shown->ContentFrame(), nullptr);
    EXPECT_EQ(frame->ChildrenCount(), 0);

    // The frame's own scene is never shown inside it.
    frame->SetSceneObject(host);
    EXPECT_EQ(frame->SceneObject(), nullptr);
}

TEST_F(FrameTest, AFreedFrameGivesTheRootBack) {
    frame->SetSceneObject(shown);
    frame->Free();
    EXPECT_EQ(shown->Root(), page);
    EXPECT_EQ(shown->ContentFrame(), nullptr);
}

TEST_F(FrameTest, ASceneThatGoesTakesItsRootWithIt) {
    frame->SetSceneObject(shown);
    // The page belongs to the scene being freed although it hangs under the frame, so the frame
    // has to lose both the child and its pointer to the scene.
    shown->Free();
    shown = nullptr;
    EXPECT_EQ(frame->SceneObject(), nullptr);
    EXPECT_EQ(frame->ChildrenCount(), 0);
}

TEST_F(FrameTest, IsStreamedWithoutTheBorrowedRoot) {
    frame->SetName("Frame");
    frame->SetSceneObject(shown);
    TStringStream text;
    // The page is a child of the frame at this point, yet it must be left out; written as a normal
    // child, it would be loaded later as a part of the frame.
    frame->SaveToStream(&text);
    EXPECT_NE(text.DataString().find("Frame"), std::string::npos);
    EXPECT_EQ(text.DataString().find("Page"), std::string::npos);
}

TEST_F(FrameTest, ARootShownElsewhereIsShownThroughASecondForm) {
    auto* form = Create<TTwinForm>();
    // The first frame takes the real root, which leaves none for the second frame and forces the
    // second instance.
    frame->SetSceneObject(form->Scene);
    ASSERT_EQ(form->Scene->ContentFrame(), frame);

    auto* second = Create<TvxFrame>();
    second->SetParent(hostRoot);
    second->SetSceneObject(form->Scene);
    EXPECT_EQ(second->ChildrenCount(), 0); // waits for its paint
    const int made = TTwinForm::Made;
    // The second form is made here and not when the scene is set. Its scene named "Shown" replaces
    // the original as the second frame's scene, and its own "Page" becomes the child.
    second->Paint();
    EXPECT_EQ(TTwinForm::Made, made + 1);
    TvxCustomScene* twin = second->SceneObject();
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, form->Scene);
    EXPECT_EQ(twin->Name(), "Shown");
    ASSERT_EQ(second->ChildrenCount(), 1);
    EXPECT_EQ(second->Children(0)->Name(), "Page");
    EXPECT_EQ(twin->ContentFrame(), second);
    TComponent* twinForm = twin->HostingFrameForm();
    ASSERT_NE(twinForm, nullptr);

    // Letting the twin go frees its form (and the twin with it); the first frame keeps its root.
    second->SetSceneObject(nullptr);
    EXPECT_EQ(second->ChildrenCount(), 0);
    EXPECT_EQ(frame->ChildrenCount(), 1);
    // The page goes back to its scene before the form that owns both is freed.
    frame->SetSceneObject(nullptr);
    form->Free();
}

TEST_F(FrameTest, AtDesignTimeAPreviewIsDrawnAndTheRootStaysWithItsScene) {
    testing::StartPaintKit();
    auto* box = Create<testing::TBox>(0xFF00FF00);
    box->SetBounds(5, 6, 20, 10);
    page->AddObject(box);
    page->SetBounds(1, 2, 30, 40);
    // Design mode is switched on before the scene is set, because it decides whether the frame
    // borrows the root or merely draws a picture of it.
    frame->SetDesigning(true, false);
    frame->SetSceneObject(shown);
    EXPECT_EQ(shown->Root(), page);
    EXPECT_EQ(frame->ChildrenCount(), 0);

    frame->Paint();
    TvxBitmap* preview = frame->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Width(), 80);
    EXPECT_EQ(preview->Height(), 60);
    // The box covers x from 5 to 24 and y from 6 to 15, so (10, 10) is green and (2, 2) stays
    // transparent.
    EXPECT_EQ(preview->Pixels(10, 10), 0xFF00FF00u); // the box, with the root laid out at the origin
    EXPECT_EQ(preview->Pixels(2, 2), 0u);
    // Drawing the preview lays the page out differently for a moment, so its own bounds must be
    // back afterwards: 1 + 30 = 31 and 2 + 40 = 42.
    EXPECT_EQ(page->ParentedRect(), (TvxRect{1, 2, 31, 42}));
    frame->SetSceneObject(nullptr);
}

TEST(DesignerTest, AnInstalledDesignerListsEveryScene) {
    VxSceneKitInit();
    auto designer = MakeOwned<TvxDesigner>();
    TvxCustomScene* before = testing::MakeRecordedScene();
    // A scene made before this call is not picked up, so the list holds two scenes and not three.
    SetVxDesigner(designer.get());
    TvxCustomScene* a = testing::MakeRecordedScene();
    TvxCustomScene* b = testing::MakeRecordedScene();
    ASSERT_EQ(designer->Scenes().size(), 2u);
    // Adding a scene that is already listed returns its existing index, here 1, and the list does
    // not grow.
    EXPECT_EQ(designer->AddScene(b), 1); // once
    a->Free();
    ASSERT_EQ(designer->Scenes().size(), 1u);
    EXPECT_EQ(designer->Scenes()[0], b);

    TNotifyEvent method = [](TObject*) {};
    designer->AddMethod("Click", method);
    // The handler is taken by reference and comes back empty, so the caller must not expect to
    // call it afterwards.
    EXPECT_FALSE(method);
    EXPECT_EQ(designer->GetMethodName(nullptr), "");

    // The designer goes while two scenes are still alive, so freeing them afterwards has to work
    // with no designer installed.
    designer.reset(); // uninstalls itself
    EXPECT_EQ(VxDesigner(), nullptr);
    b->Free();
    before->Free();
}

} // namespace
} // namespace zf
