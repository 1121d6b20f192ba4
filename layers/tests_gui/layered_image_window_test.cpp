// The layered image in a real window under the X server: the screen shows its off-screen paint, and layers
// travel over the system clipboard under their own format, read back only as layer classes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "controls/mac_text_box.h"
#include "layers/tests/render_scene.h"
#include "platform/lcl/clipboard.h"
#include "rtl/exceptions.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class LayeredImageWindow : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxLayeredImage* image = nullptr;

    void SetUp() override {
        StartSceneGui();
        form = MakeForm(60, 60, 400, 300);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 400, 300);
        scene->SetParent(form);
        image = Create<TvxLayeredImage>(form);
        image->SetBounds(0, 0, 400, 300);
        scene->AddObject(image);
        // The reviewed scene drawn at half size: the layers follow the drawn picture.
        image->SetBitmap(testkit::RenderScenePicture().get());
        testkit::BuildRenderScene(*image->Layers());
        image->ScaleLayers(0.5f);
        image->UndoStack()->Clear();
        Pump(400);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
};

TEST_F(LayeredImageWindow, TheScreenShowsTheOffScreenPaint) {
    ASSERT_EQ(image->BitmapRect(), (TvxRect{0, 0, 400, 300}));
    image->Repaint();
    Pump(200);
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    Owned<TvxBitmap> shown(GrabScreen(int(origin.X), int(origin.Y), 400, 300));
    ASSERT_NE(shown.get(), nullptr);
    Owned<TvxBitmap> rendered(image->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
    // The layers are there: the balloon's red fill near its top.
    EXPECT_GT(testkit::Red(shown->Pixels(110, 22)), 200);
    EXPECT_LT(testkit::Green(shown->Pixels(110, 22)), 140);
    // The vector layer multiplied at half opacity over the light half, blended with what the window holds.
    const TvxColor m = shown->Pixels(280, 215);
    EXPECT_NEAR(testkit::Red(m), (0xE0 + 0xE0 * 0x80 / 255) / 2, 3);
    EXPECT_NEAR(testkit::Blue(m), 0xB0, 3);
}

TEST_F(LayeredImageWindow, CopyAndPasteOfTwoLayersMakesTwoNewSelectedLayersInOneUndoStep) {
    TvxLayers* layers = image->Layers();
    ASSERT_EQ(layers->Count(), 3);
    layers->Items(1)->SetShowSizeGrip(true);
    layers->Items(2)->SetShowSizeGrip(true);
    image->CopyToClipboard();
    EXPECT_TRUE(Clipboard()->HasFormat(kLayeredImageClipboardFormat));
    std::set<std::string> guids;
    for (int i = 0; i < 3; ++i) guids.insert(layers->Items(i)->GUID());

    image->PasteFromClipboard();
    ASSERT_EQ(layers->Count(), 5);
    EXPECT_EQ(image->Selection()->Count(), 2);
    for (int i = 3; i < 5; ++i) {
        EXPECT_TRUE(layers->Items(i)->IsSelected()) << i;
        EXPECT_EQ(guids.count(layers->Items(i)->GUID()), 0u) << i;
        EXPECT_EQ(layers->Items(i)->ClassName(), layers->Items(i - 2)->ClassName()) << i;
        EXPECT_EQ(layers->Items(i)->BoundsRect(), layers->Items(i - 2)->BoundsRect()) << i;
    }
    ASSERT_EQ(image->UndoStack()->Count(), 1);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerPaste);
    EXPECT_EQ(image->FeedbackLabel()->Text(), "Paste from Clipboard");

    // Undoing the paste takes both away; redoing brings both back whole.
    std::vector<std::string> pasted;
    for (int i = 3; i < 5; ++i) pasted.push_back(layers->Items(i)->AsString());
    image->Undo();
    EXPECT_EQ(layers->Count(), 3);
    // Each step is named over the middle of the picture as it is undone and redone.
    EXPECT_EQ(image->FeedbackLabel()->Text(), "Undo Paste");
    EXPECT_TRUE(image->FeedbackLabel()->Visible());
    const TvxRect shown = image->FeedbackLabel()->ParentedRect();
    EXPECT_NEAR((shown.Left + shown.Right) / 2, image->Width() / 2, 1);
    EXPECT_NEAR((shown.Top + shown.Bottom) / 2, image->Height() / 2, 1);
    image->Redo();
    ASSERT_EQ(layers->Count(), 5);
    EXPECT_EQ(image->FeedbackLabel()->Text(), "Redo Paste");
    for (int i = 3; i < 5; ++i) EXPECT_EQ(layers->Items(i)->AsString(), pasted[size_t(i - 3)]) << i;

    // Cut of three selected layers deletes all three; one undo brings them back whole at their places.
    layers->SelectNone();
    std::vector<std::string> cut;
    for (int i = 0; i < 3; ++i) {
        layers->Items(i)->SetShowSizeGrip(true);
        cut.push_back(layers->Items(i)->AsString());
    }
    image->CutToClipboard();
    EXPECT_EQ(layers->Count(), 2);
    image->Undo();
    ASSERT_EQ(layers->Count(), 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layers->Items(i)->AsString(), cut[size_t(i)]) << i;
    image->Redo();
    EXPECT_EQ(layers->Count(), 2);
    image->PasteFromClipboard();
    EXPECT_EQ(layers->Count(), 5);
}

TEST_F(LayeredImageWindow, PastedTextMakesOnlyLayersAndBindsNoHandler) {
    TvxLayers* layers = image->Layers();
    bool clicked = false;
    image->SetOnSelectLayer([&](TObject*) { clicked = true; });
    const std::string foreign = "object Evil: TvxScene\n  Width = 10\nend\n"
                                "object Tool: TForm\n  GUID = '0123456789ABCDEF0123456789ABCDEF'\nend\n";
    // A plain layer's own text with an event line put in.
    Owned<TvxLayer> plain = MakeOwned<TvxLayer>();
    plain->SetBounds(0, 0, 20, 10);
    std::string handler = plain->AsString();
    const size_t end = handler.rfind("end");
    ASSERT_NE(end, std::string::npos);
    handler.insert(end, "  OnClick = ImageClick\n");
    Clipboard()->SetFormat(kLayeredImageClipboardFormat, foreign);
    image->PasteFromClipboard();
    EXPECT_EQ(layers->Count(), 3);
    EXPECT_EQ(image->UndoStack()->Count(), 0);

    Clipboard()->SetFormat(kLayeredImageClipboardFormat, handler);
    image->PasteFromClipboard();
    ASSERT_EQ(layers->Count(), 4);
    TvxLayer* pasted = layers->Items(3);
    EXPECT_EQ(pasted->ClassName(), "TvxLayer");
    EXPECT_FLOAT_EQ(pasted->Width(), 20);
    EXPECT_FALSE(pasted->OnClick());
    EXPECT_FALSE(clicked);

    // Plain text is no layer.
    Clipboard()->SetAsText("object Layer: TvxLayer\nend\n");
    EXPECT_FALSE(Clipboard()->HasFormat(kLayeredImageClipboardFormat));
    image->PasteFromClipboard();
    EXPECT_EQ(layers->Count(), 4);
}

// A paste whose text fails part-way (a layer asking for a picture beyond the size limit after a good one)
// adds nothing, records nothing and raises; the next paste is one step as ever.
TEST_F(LayeredImageWindow, APasteThatFailsPartWayAddsNothing) {
    TvxLayers* layers = image->Layers();
    Owned<TvxLayer> plain = MakeOwned<TvxLayer>();
    plain->SetBounds(0, 0, 20, 10);
    const std::string good = plain->AsString();
    std::string hostile = good;
    const size_t width = hostile.find("  Width = ");
    ASSERT_NE(width, std::string::npos);
    hostile.replace(width, hostile.find('\n', width) - width, "  Width = 1000000000");
    Clipboard()->SetFormat(kLayeredImageClipboardFormat, good + hostile);
    EXPECT_THROW(image->PasteFromClipboard(), Exception);
    EXPECT_EQ(layers->Count(), 3);
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_EQ(image->UndoStack()->Count(), 0);
    EXPECT_FALSE(image->IsUndoing());

    Clipboard()->SetFormat(kLayeredImageClipboardFormat, good);
    image->PasteFromClipboard();
    EXPECT_EQ(layers->Count(), 4);
    EXPECT_EQ(image->UndoStack()->Count(), 1);
    EXPECT_EQ(image->UndoAction(), "Paste");
}

} // namespace
} // namespace zf
