// The main window's clip-art call-outs under the X server: each opens under its tool button with its group's
// thumbnails, sized by the group; a click on an item adds the drawing as a vector layer and closes the
// call-out unless Shift is held; the thumbnails are really painted (read back from the screen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/svg_reader.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "controls/callout_panel.h"
#include "controls/mac_list_box.h"
#include "layers/vector_layer.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class MainWindowClipArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        picture = dir.File("pic.png");
        testkit::MustRunTool("convert -size 800x600 xc:'#3070A0' '" + picture + "'");
        window = testing_window::ShownWindow(1200, 800);
        ASSERT_TRUE(window->Showing());
        Pump(200);
        window->LoadImage(picture);
        ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
        Pump(200);
    }
    void TearDown() override {
        testkit::RunTool("xdotool keyup shift");
        window->Free();
        Pump(50);
    }
    TvxButton* ToolButton(const std::string& Name) {
        return dynamic_cast<TvxButton*>(window->FindComponent(Name));
    }
    static void Click(TvxVisualObject* Object) {
        const TvxPoint p = Object->LocalToScreen({Object->Width() / 2, Object->Height() / 2});
        testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                             " click 1");
        Pump(300);
    }
    // The screen's colour at the centre of Object.
    std::string CentrePixel(TvxVisualObject* Object, int& R, int& G, int& B) {
        const TvxPoint p = Object->LocalToScreen({Object->Width() / 2, Object->Height() / 2});
        const std::string shot = dir.File("screen.png");
        testkit::MustRunTool("import -window root '" + shot + "'");
        const std::string pixel = testkit::MustRunTool("convert '" + shot + "' -format '%[pixel:p{" +
                                                       std::to_string(int(p.X)) + "," + std::to_string(int(p.Y)) +
                                                       "}]' info:");
        EXPECT_EQ(std::sscanf(pixel.c_str(), "srgb(%d,%d,%d)", &R, &G, &B), 3) << pixel;
        return pixel;
    }
    testkit::TempDir dir;
    std::string picture;
    TfrmZuffalo* window = nullptr;
};

TEST_F(MainWindowClipArt, EachCalloutOpensUnderItsButtonSizedByItsGroup) {
    struct TCase {
        bool Faces;
        const char* Button;
        int Items;
        float Width, Height; // ColumnsFor: 4 items in 2 columns, 3 items in 1
    } cases[] = {{false, "tbGraphic", 4, 265, 2 * 126 + 46}, {true, "tbFaceZuff", 3, 245, 3 * 126 + 46}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        TvxMacCallOut* co = c.Faces ? window->FaceCallout() : window->GraphicsCallout();
        TvxMacListBox* list = c.Faces ? window->FaceList() : window->GraphicsList();
        TvxButton* button = ToolButton(c.Button);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(co->Visible());
        window->ClipArtButtonClick(c.Faces);
        // The callout fades in: on a loaded machine that takes longer than any fixed pump.
        ASSERT_TRUE(PumpUntil([&] { return co->Visible() && co->Opacity() == 1; }))
            << co->Visible() << " " << co->Opacity();
        EXPECT_TRUE(button->IsPressed());
        EXPECT_EQ(list->Count(), c.Items);
        EXPECT_FLOAT_EQ(co->Width(), c.Width);
        EXPECT_FLOAT_EQ(co->Height(), c.Height);
        // Centred under the button, the pointer at the button's centre, just below the toolbar.
        const float buttonCentre = button->LocalToAbsolute({button->Width() / 2, 0}).X;
        const TvxPoint coTopLeft = co->LocalToAbsolute({0, 0});
        EXPECT_NEAR(coTopLeft.X + co->Width() / 2 + co->MacCalloutOffset(), buttonCentre, 1);
        EXPECT_GE(coTopLeft.Y, button->LocalToAbsolute({0, button->Height()}).Y);
        // Every item carries its drawing and its file.
        for (int i = 0; i < list->Count(); ++i) {
            TvxMacListBoxItem* item = list->RowByIndex(i);
            auto* svg = dynamic_cast<TvxSvg*>(item->TagObject());
            ASSERT_NE(svg, nullptr);
            EXPECT_EQ(svg->TagString(), item->TagString());
        }
        // The button hides it again.
        window->ClipArtButtonClick(c.Faces);
        EXPECT_TRUE(PumpUntil([&] { return !co->Visible(); }));
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(MainWindowClipArt, AnotherGroupFillsTheListAndSizesTheCallout) {
    window->ClipArtButtonClick(false);
    Pump(400);
    TvxStringComboBox* group = window->GraphicsGroupBox();
    ASSERT_EQ(group->Items()->Count(), 2);
    EXPECT_EQ(group->Items()->Get(0), "(default)");
    group->SetItemIndex(1); // "Signs": two drawings in one column
    Pump(300);
    ASSERT_EQ(window->GraphicsList()->Count(), 2);
    EXPECT_NE(window->GraphicsList()->RowByIndex(0)->TagString().find("/Signs/arrow.svg"), std::string::npos);
    EXPECT_FLOAT_EQ(window->GraphicsCallout()->Width(), 245);
    EXPECT_FLOAT_EQ(window->GraphicsCallout()->Height(), 2 * 126 + 46);
    // The drawings of a group other than "(default)" are read when first drawn.
    auto* svg = dynamic_cast<TvxSvg*>(window->GraphicsList()->RowByIndex(0)->TagObject());
    ASSERT_NE(svg, nullptr);
    EXPECT_GT(svg->Paths()->Count(), 0);

    // A layer added from this group brings the group back when its panels load again.
    TvxVectorLayer* layer = window->AddClipArt(window->Graphics().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Tag(), 1);
    group->SetItemIndex(0);
    Pump(200);
    EXPECT_EQ(window->GraphicsList()->Count(), 4);
    window->LoadPanels(layer);
    Pump(200);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(window->GraphicsList()->Count(), 2);
}

TEST_F(MainWindowClipArt, AnItemPaintsItsThumbnailAndItsClickAddsTheDrawing) {
    window->ClipArtButtonClick(false);
    Pump(400);
    TvxMacListBoxItem* bang = window->GraphicsList()->RowByIndex(0);
    ASSERT_NE(bang->TagString().find("bang.svg"), std::string::npos);
    // The thumbnail is made once, at the item's size, and kept on the drawing.
    auto* svg = dynamic_cast<TvxSvg*>(bang->TagObject());
    auto* thumbnail = dynamic_cast<TvxBitmap*>(svg->TagObject());
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_NEAR(thumbnail->Width(), bang->Width(), 1);
    EXPECT_NEAR(thumbnail->Height(), bang->Height(), 1);
    bang->Repaint();
    Pump(100);
    EXPECT_EQ(svg->TagObject(), thumbnail);
    // The drawing's yellow middle lies at the item's centre, over the dark call-out.
    int r = 0, g = 0, b = 0;
    const std::string pixel = CentrePixel(bang, r, g, b);
    EXPECT_GT(r, 200) << pixel;
    EXPECT_GT(g, 200) << pixel;
    EXPECT_LT(b, 100) << pixel;

    // A click adds it as a selected vector layer of the drawing's proportions and closes the call-out.
    const int before = window->Image()->Layers()->Count();
    Click(bang);
    ASSERT_EQ(window->Image()->Layers()->Count(), before + 1);
    auto* layer = dynamic_cast<TvxVectorLayer*>(window->Image()->Layers()->Items(before));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsSelected());
    EXPECT_GT(layer->Vector()->Paths()->Count(), 0);
    EXPECT_NEAR(layer->Width(), 200, 1); // 120 x 80 (with its stroke) on an 800-pixel picture
    EXPECT_LT(layer->Height(), layer->Width());
    EXPECT_FALSE(window->GraphicsCallout()->Visible());
}

TEST_F(MainWindowClipArt, ShiftKeepsTheCalloutOpenAndFaceItemsTakeTheGraphicsGroup) {
    window->GraphicsGroupBox()->SetItemIndex(1);
    Pump(200);
    window->ClipArtButtonClick(true);
    Pump(400);
    TvxMacListBox* faces = window->FaceList();
    ASSERT_GE(faces->Count(), 2);
    const int before = window->Image()->Layers()->Count();
    testkit::MustRunTool("xdotool keydown shift");
    Click(faces->RowByIndex(0));
    Click(faces->RowByIndex(1));
    testkit::MustRunTool("xdotool keyup shift");
    Pump(100);
    ASSERT_EQ(window->Image()->Layers()->Count(), before + 2);
    EXPECT_TRUE(window->FaceCallout()->Visible());
    // The layer's group is the graphics chooser's, also for a face item.
    EXPECT_EQ(window->Image()->Layers()->Items(before + 1)->Tag(), 1);
    Click(faces->RowByIndex(2));
    EXPECT_EQ(window->Image()->Layers()->Count(), before + 3);
    EXPECT_FALSE(window->FaceCallout()->Visible());
}

} // namespace
} // namespace zf
