// The main window's shape picker, its info panel's "Add Item" menu and the mask brush, under the X server:
// a chosen callout becomes the balloon's outline and text margins; the menu adds what it names; a mask
// stroke dragged with the mouse over a clip-art layer hides part of it in the saved picture (compared by
// ImageMagick) until the mask is reset.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "layers/balloon_layer.h"
#include "layers/balloon_library.h"
#include "layers/brush_tools.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "controls/mac_list_box.h"
#include "helpers/app_folders.h"
#include "layers/vector_layer.h"
#include "platform/lcl/menus.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/core/bounds.h"
#include "vector/core/path_data.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class MainWindowPicker : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        picture = dir.File("pic.png");
        testkit::MustRunTool("convert -size 800x600 xc:'#3070A0' '" + picture + "'");
        window = testing_window::ShownWindow(1200, 800);
        ASSERT_TRUE(window->Showing());
        Pump(200);
    }
    void TearDown() override {
        testkit::RunTool("xdotool mouseup 1");
        window->Free();
        Pump(50);
    }
    void Open() {
        window->LoadImage(picture);
        ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
        Pump(200);
    }
    void MoveTo(const TvxPoint& local) {
        const TvxPoint p = window->Image()->LocalToScreen(local);
        testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)));
    }
    // Changed pixels between two pictures, as ImageMagick counts them.
    static long Differing(const std::string& a, const std::string& b) {
        // compare exits 1 when the pictures differ: its count is the answer either way.
        int status = 0;
        const std::string out = testkit::RunTool("compare -metric AE '" + a + "' '" + b + "' null: 2>&1", &status);
        EXPECT_LE(status, 1) << out;
        return std::stol(out);
    }
    testkit::TempDir dir;
    std::string picture;
    TfrmZuffalo* window = nullptr;
};

TEST_F(MainWindowPicker, AChosenCalloutBecomesTheBalloonsOutlineAndMargins) {
    Open();
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    const std::string builtIn = balloon->Path()->Data();
    window->ShapeButtonClick();
    EXPECT_TRUE(window->ShapeListVisible());
    EXPECT_EQ(window->ShapeLibraryName(), DefaultResourceDir() + "Callouts.cvshapes");
    TStringList callouts;
    ASSERT_TRUE(LoadShapeLibrary(kCalloutLibrary, &callouts));
    ASSERT_EQ(window->ShapeCount(), callouts.Count());

    // Each choice gives its own outline, the row's text margins and its place in the library.
    for (int index : {14, 59, 2}) {
        if (!window->ShapeListVisible()) window->ShapeButtonClick();
        window->ChooseShape(index);
        EXPECT_FALSE(window->ShapeListVisible());
        TvxPathData expected;
        expected.SetData(callouts.ValueFromIndex(index));
        EXPECT_EQ(balloon->Path()->Data(), expected.Data()) << index;
        EXPECT_NE(balloon->Path()->Data(), builtIn);
        EXPECT_EQ(balloon->Tag(), index);
        EXPECT_EQ(balloon->TextPadding()->Rect(), ShapeTextPadding(index)) << index;
    }
    // Opened again, the list marks the balloon's shape and draws every outline in the library's light blue.
    window->ShapeButtonClick();
    EXPECT_EQ(window->SelectedShape(), 2);
    TvxMacListBoxItem* item = window->ShapeList()->RowByIndex(0);
    ASSERT_NE(item, nullptr);
    const TvxPoint centre = item->LocalToScreen({item->Width() / 2, item->Height() / 2});
    // The list shows at the scene's next paint, which a loaded machine may deliver late: the screen is read
    // once the row was drawn.
    int paints = 0;
    const TOnPaintEvent drawRow = item->OnPaint();
    item->SetOnPaint([&, drawRow](TObject* sender, TvxCanvas* canvas, const TvxRect& rect) {
        if (drawRow) drawRow(sender, canvas, rect);
        ++paints;
    });
    const bool drawn = PumpUntil([&] { return paints > 0; });
    item->SetOnPaint(drawRow);
    ASSERT_TRUE(drawn);
    Pump(400);
    const std::string shot = dir.File("shapes.png");
    testkit::MustRunTool("import -window root '" + shot + "'");
    int r = 0, g = 0, b = 0;
    const std::string pixel = testkit::MustRunTool("convert '" + shot + "' -format '%[pixel:p{" +
                                                   std::to_string(int(centre.X)) + "," + std::to_string(int(centre.Y)) +
                                                   "}]' info:");
    ASSERT_EQ(std::sscanf(pixel.c_str(), "srgb(%d,%d,%d)", &r, &g, &b), 3) << pixel;
    EXPECT_GT(r, 150) << pixel;
    EXPECT_GT(b, r) << pixel;
    window->ShapeButtonClick();

    // Another setting leaves the chosen shape alone; the button hides a shown list.
    window->OpacityTrack()->SetValue(50);
    EXPECT_EQ(balloon->Tag(), 2);
    window->ShapeButtonClick();
    window->ShapeButtonClick();
    EXPECT_FALSE(window->ShapeListVisible());
    // Without a selection the list is hidden.
    window->ShapeButtonClick();
    window->Image()->Layers()->SelectNone();
    Pump(50);
    EXPECT_FALSE(window->ShapeListVisible());
}

TEST_F(MainWindowPicker, AddItemAddsWhatItNames) {
    ASSERT_TRUE(window->InfoPanel()->Visible());
    TMenuItem* items = window->InfoAddMenu()->Items();
    ASSERT_EQ(items->Count(), 4);
    // Without a picture nothing is added.
    items->Items(0)->Click();
    EXPECT_EQ(window->Image()->Layers()->Count(), 0);
    Open();
    EXPECT_TRUE(window->InfoPanel()->Visible());
    // Usable with no layer selected, while the property panel is disabled.
    EXPECT_TRUE(window->InfoPanel()->AbsoluteEnabled());
    // It covers none of the property panels: they end above it, and take the room back when it hides.
    TvxVisualObject* box = window->StyleControls().Box;
    auto* panel = window->RightPanel();
    ASSERT_NE(panel, nullptr);
    const float infoTop = panel->LocalToAbsolute({0, panel->Height() - window->InfoPanel()->Height()}).Y;
    auto boxBottom = [&] { return box->LocalToAbsolute({0, box->Height()}).Y; };
    EXPECT_LE(boxBottom(), infoTop + 0.5f);
    window->ShowInfoCheck()->SetIsChecked(false);
    EXPECT_FALSE(window->InfoPanel()->Visible());
    EXPECT_GT(boxBottom(), infoTop + 0.5f);
    window->ShowInfoCheck()->SetIsChecked(true);
    items->Items(0)->Click();
    TvxLayers* layers = window->Image()->Layers();
    ASSERT_EQ(layers->Count(), 1);
    EXPECT_NE(dynamic_cast<TvxBalloonLayer*>(layers->Items(0)), nullptr);
    items->Items(1)->Click();
    ASSERT_EQ(layers->Count(), 2);
    EXPECT_NE(dynamic_cast<TvxTextLayer*>(layers->Items(1)), nullptr);
    EXPECT_EQ(items->Items(0)->Caption(), "Balloon");
    EXPECT_EQ(items->Items(1)->Caption(), "Text");
    EXPECT_EQ(items->Items(2)->Caption(), "Graphic");
    EXPECT_EQ(items->Items(3)->Caption(), "Face Zuff");
}

TEST_F(MainWindowPicker, AMaskStrokeHidesPartOfTheClipArtUntilTheMaskIsReset) {
    Open();
    ASSERT_FALSE(window->Graphics().empty());
    TvxVectorLayer* art = window->AddClipArt(window->Graphics()[0]);
    ASSERT_NE(art, nullptr);
    // A large graphic in the middle, so that the stroke crosses its paint.
    art->SetBounds(200, 150, 400, 300);
    Pump(200);
    const std::string before = dir.File("before.png"), after = dir.File("after.png"),
                      reset = dir.File("reset.png");
    ASSERT_TRUE(window->SaveMergedTo(before, 0));

    window->MaskCheck()->SetIsChecked(true);
    EXPECT_TRUE(art->ApplyMask());
    window->MaskSizeTrack()->SetValue(30);
    window->SetMaskBrushing(true);
    EXPECT_TRUE(window->MaskBrushing());
    EXPECT_EQ(window->Image()->Tools()->Selected(), vxToolErase);
    EXPECT_EQ(window->Image()->Tools()->Brush()->Radius(), 30);

    // Dragged across the layer's middle, in view coordinates.
    const TvxPoint origin = window->Image()->Layers()->Origin();
    const float x0 = origin.X + art->Position()->X(), y0 = origin.Y + art->Position()->Y();
    const float y = y0 + art->Height() / 2;
    MoveTo({x0 + art->Width() * 0.1f, y});
    testkit::MustRunTool("xdotool mousedown 1");
    for (int i = 1; i <= 16; ++i) MoveTo({x0 + art->Width() * (0.1f + 0.8f * float(i) / 16), y});
    testkit::MustRunTool("xdotool mouseup 1");
    Pump(200);
    EXPECT_TRUE(art->HasMask());
    ASSERT_TRUE(window->SaveMergedTo(after, 0));
    EXPECT_GT(Differing(before, after), 100);

    window->ResetMask();
    Pump(100);
    ASSERT_TRUE(window->SaveMergedTo(reset, 0));
    EXPECT_EQ(Differing(before, reset), 0);

    // Ctrl+M switches the mask off and ends brushing.
    EXPECT_TRUE(window->MenuItem("mnuEditMask")->Visible());
    testkit::MustRunTool("xdotool key --clearmodifiers ctrl+m");
    Pump(300);
    EXPECT_FALSE(window->MaskCheck()->IsChecked());
    EXPECT_FALSE(art->ApplyMask());
    EXPECT_FALSE(window->MaskBrushing());
    window->SetMaskBrushing(true);

    // Selecting another layer ends brushing.
    window->NewBalloon();
    EXPECT_FALSE(window->MaskBrushing());
    EXPECT_EQ(window->Image()->Tools()->Selected(), vxToolNone);
}

TEST_F(MainWindowPicker, TheToolChooserSelectsToolAndShape) {
    Open();
    // Mask brushing paints black; the brush tool takes the brush colour button's colour again.
    ASSERT_NE(window->NewBalloon(), nullptr);
    window->SetMaskBrushing(true);
    EXPECT_EQ(window->Image()->Tools()->Brush()->Fill()->SolidColor(), 0xFF000000u);
    const struct {
        int Item;
        TvxLayeredImageTool Tool;
        TvxLayeredImageShape Shape;
    } cases[] = {{3, vxToolShape, vxShapeLine},  {0, vxToolBrush, vxShapeNone}, {5, vxToolShape, vxShapeEllipse},
                 {1, vxToolErase, vxShapeNone},  {4, vxToolShape, vxShapeRect}, {2, vxToolMask, vxShapeNone}};
    for (const auto& c : cases) {
        window->ToolBox()->SetItemIndex(c.Item);
        EXPECT_EQ(window->Image()->Tools()->Selected(), c.Tool) << c.Item;
        EXPECT_EQ(window->Image()->Tools()->Shape(), c.Shape) << c.Item;
        if (c.Item == 0) {
            EXPECT_EQ(window->Image()->Tools()->Brush()->Fill()->SolidColor(), 0xFFFF0000u);
        }
    }
}

// Comparing draws the picture as loaded over the canvas, whatever the canvas shows now.
TEST_F(MainWindowPicker, CompareShowsTheOriginalOverTheCanvas) {
    Open();
    TvxLayeredImage* image = window->Image();
    image->Bitmap()->Clear(0xFFFF0000);
    image->Repaint();
    Pump(200);
    const TvxRect r = image->BitmapRect();
    const TvxPoint centre = image->LocalToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    const std::string shot = dir.File("shot.png");
    auto probe = [&] {
        Pump(300);
        testkit::MustRunTool("import -window root '" + shot + "'");
        return testkit::MustRunTool("convert '" + shot + "' -format '%[pixel:p{" + std::to_string(int(centre.X)) +
                                    "," + std::to_string(int(centre.Y)) + "}]' info:");
    };
    EXPECT_EQ(probe(), "srgb(255,0,0)");
    window->SetCompare(true);
    EXPECT_EQ(probe(), "srgb(48,112,160)");
    window->SetCompare(false);
    EXPECT_EQ(probe(), "srgb(255,0,0)");
}

} // namespace
} // namespace zf
