// The main window under the X server, driven by xdotool: a 4000 x 3000 JPEG gets a balloon with text, a text
// and a clip-art layer and is saved at the four sizes, checked with ImageMagick; it turns and is saved again;
// the merged picture and a selected layer go to the clipboard, read by xclip; the program itself opens a
// picture from its command line and names it in the caption.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "layers/balloon_layer.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/svg_objects.h"
#include "layers/svg_reader.h"
#include "layers/text_layer.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "layers/vector_layer.h"
#include "vector/core/geometry.h"
#include "helpers/app_identity.h"
#include "helpers/ui/task_dialog_frame.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "model/model_unit.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/tests_gui/foreign_drag_source.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/tracks.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

std::string Identify(const std::string& file) {
    return testkit::MustRunTool("identify -format '%wx%h' '" + file + "'");
}

// The colour at (x, y) as ImageMagick reads it, "srgb(r,g,b)".
std::string Pixel(const std::string& file, int x, int y) {
    return testkit::MustRunTool("convert '" + file + "' -format '%[pixel:p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}]' info:");
}

// Red, green, blue of a pixel text such as "srgb(250,12,3)" or "white".
void Channels(const std::string& text, int& r, int& g, int& b) {
    r = g = b = -1;
    if (text == "white") {
        r = g = b = 255;
        return;
    }
    if (text == "black") {
        r = g = b = 0;
        return;
    }
    std::sscanf(text.c_str() + text.find('(') + 1, "%d,%d,%d", &r, &g, &b);
}

// The window tests' pointer: a drag moved by the X server, as a user's hand would.
struct TPointer : testing_lcl::LclGui {
    using LclGui::DragFromScreenTo;
};

class MainWindowGui : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        picture = dir.File("pic.jpg");
        // Blue-grey picture, 4000 x 3000.
        testkit::MustRunTool("convert -size 4000x3000 xc:'#3070A0' -quality 92 '" + picture + "'");
        window = testing_window::ShownWindow(1200, 800);
        ASSERT_TRUE(window->Showing());
        Pump(300);
    }
    void TearDown() override {
        window->Free();
        Pump(50);
    }
    void Key(const std::string& keys) {
        // The test's display has no window manager: the window has the focus as the only one shown.
        testkit::MustRunTool("xdotool key --clearmodifiers " + keys);
        Pump(300);
    }
    testkit::TempDir dir;
    std::string picture;
    TfrmZuffalo* window = nullptr;
};

TEST_F(MainWindowGui, DecoratedPictureSavedAtFourSizesAndTurned) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    EXPECT_EQ(window->Caption(), "Zuffalo (pic.jpg)");
    TvxLayers* layers = window->Image()->Layers();

    Key("ctrl+b");
    ASSERT_TRUE(PumpUntil([&] { return layers->Count() == 1; }));
    auto* balloon = dynamic_cast<TvxBalloonLayer*>(layers->Items(0));
    ASSERT_NE(balloon, nullptr);
    // The new balloon's memo has the focus: what is typed there is the balloon's text.
    ASSERT_TRUE(PumpUntil([&] { return window->BalloonMemo()->IsFocused(); }, 5000));
    Pump(500);
    testkit::MustRunTool("xdotool type --delay 40 'Hello'");
    EXPECT_TRUE(PumpUntil([&] { return balloon->Text().find("Hello") != std::string::npos; }, 10000))
        << balloon->Text();
    EXPECT_EQ(balloon->Text(), window->BalloonMemo()->Text());

    Key("ctrl+t");
    ASSERT_TRUE(PumpUntil([&] { return layers->Count() == 2; }));
    EXPECT_NE(dynamic_cast<TvxTextLayer*>(layers->Items(1)), nullptr);
    ASSERT_FALSE(window->Graphics().empty());
    window->AddClipArt(window->Graphics().front());
    ASSERT_EQ(layers->Count(), 3);
    EXPECT_NE(dynamic_cast<TvxVectorLayer*>(layers->Items(2)), nullptr);
    Pump(200);

    // The balloon's fill: the middle of its top half, in working-copy pixels, away from the text.
    const TvxRect bounds = balloon->BoundsRect();
    const float bx = (bounds.Left + bounds.Right) / 2 + vxRectWidth(bounds) * 0.2f;
    const float by = bounds.Top + vxRectHeight(bounds) * 0.15f;
    const float working = float(window->WorkingCopy()->Width());

    window->ShowSaveCallout();
    EXPECT_EQ(window->SaveButtonCaptions(),
              (std::vector<std::string>{"Original Size (4000x3000)", "Large Size (1920x1440)",
                                        "Normal Size (1200x900)", "Small Size (640x480)", "Share on Facebook"}));
    struct {
        int L;
        const char* Size;
    } sizes[] = {{0, "4000x3000"}, {1920, "1920x1440"}, {1200, "1200x900"}, {640, "640x480"}};
    for (const auto& s : sizes) {
        const std::string out = dir.File("out" + std::to_string(s.L) + ".jpg");
        ASSERT_TRUE(window->SaveMergedTo(out, s.L));
        EXPECT_EQ(Identify(out), s.Size);
        const int width = s.L == 0 ? 4000 : s.L;
        const float f = float(width) / working;
        int r, g, b;
        Channels(Pixel(out, int(bx * f), int(by * f)), r, g, b);
        // The balloon's white fill over the blue-grey picture.
        EXPECT_GT(r, 230) << s.Size;
        EXPECT_GT(b, 230) << s.Size;
        Channels(Pixel(out, width - 5, int(width * 0.75f) - 5), r, g, b);
        EXPECT_NEAR(r, 0x30, 6) << s.Size;
        EXPECT_NEAR(b, 0xA0, 6) << s.Size;
    }

    // The save dialog: typing a name saves at the chosen size.
    const std::string typed = dir.File("typed.png");
    std::thread user([&] {
        // Typed only once the dialog is up: under load it may take longer than any fixed wait.
        testkit::RunTool("timeout 120 xdotool search --sync --onlyvisible --name '^Save Image$'");
        sleep(1);
        testkit::RunTool("xdotool key --clearmodifiers ctrl+a");
        testkit::RunTool("xdotool type --delay 20 '" + typed + "'");
        testkit::RunTool("xdotool key Return");
    });
    window->SaveImage(640);
    user.join();
    ASSERT_TRUE(std::filesystem::exists(typed));
    EXPECT_EQ(Identify(typed), "640x480");

    // Rotate right: picture and balloon turn together.
    Key("ctrl+r");
    ASSERT_EQ(window->FullSize()->Width(), 3000);
    ASSERT_EQ(window->WorkingCopy()->Height(), window->Image()->Bitmap()->Height());
    const std::string turned = dir.File("turned.jpg");
    ASSERT_TRUE(window->SaveMergedTo(turned, 1920));
    EXPECT_EQ(Identify(turned), "1440x1920");
    // The balloon's point (x, y) of the unturned picture lies at (H - y, x) after a right turn.
    const float f = 1920.0f / working;
    int r, g, b;
    Channels(Pixel(turned, int(1440 - by * f), int(bx * f)), r, g, b);
    EXPECT_GT(r, 230);
    EXPECT_GT(b, 230);
    Channels(Pixel(turned, 1435, 5), r, g, b);
    EXPECT_NEAR(r, 0x30, 6);
}

TEST_F(MainWindowGui, CopyPutsTheMergedPictureOrTheSelectedLayer) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    window->NewBalloon();
    window->Image()->Layers()->SelectNone();
    Key("ctrl+c");
    const std::string png = dir.File("clip.png");
    ASSERT_TRUE(PumpUntil([&] { return Clipboard()->HasFormat(CF_PNG); }, 10000));
    Pump(200);
    // Read by another program while this one serves the clipboard.
    std::string size;
    std::thread reader([&] {
        size = testkit::RunTool("xclip -selection clipboard -t image/png -o > '" + png + "' && identify -format '%wx%h' '" +
                                png + "'");
    });
    ASSERT_TRUE(PumpUntil([&] { return !size.empty(); }, 20000));
    reader.join();
    EXPECT_EQ(size, "4000x3000");

    window->Image()->Layers()->Items(0)->SetShowSizeGrip(true);
    Key("ctrl+c");
    EXPECT_TRUE(PumpUntil([&] { return Clipboard()->HasFormat(kLayeredImageClipboardFormat); }, 10000));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_PNG));
}

TEST_F(MainWindowGui, PanelsCompareRecentFilesAndLayerCommands) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // The blend chooser writes the mode; "Exclusion" is exclusion.
    window->BlendBox()->SetItemIndex(17);
    EXPECT_EQ(balloon->BlendMode(), vxBlendExclusion);
    window->BlendBox()->SetItemIndex(3);
    EXPECT_EQ(balloon->BlendMode(), vxBlendMultiply);
    // Loading a layer shows its values; a stored Divide shows "Exclusion".
    balloon->SetBlendMode(vxBlendDivide);
    window->LoadPanels(balloon);
    EXPECT_EQ(window->BlendBox()->ItemIndex(), 17);
    window->OpacityTrack()->SetValue(40);
    EXPECT_FLOAT_EQ(balloon->Opacity(), 0.4f);

    // Quarter turns of the layer keep within -180..180.
    balloon->SetRotateAngle(180);
    window->RotateLayers(true);
    EXPECT_EQ(balloon->RotateAngle(), 90);
    window->RotateLayers(false);
    window->RotateLayers(false);
    EXPECT_EQ(balloon->RotateAngle(), -90);
    EXPECT_EQ(window->RotateTrack()->Value(), -90);

    // Compare: the layers are hidden and cannot be clicked, then come back.
    Key("ctrl+alt+c");
    EXPECT_TRUE(window->Comparing());
    EXPECT_FALSE(window->Image()->ShowLayers());
    EXPECT_FALSE(window->Image()->HitTest());
    Key("ctrl+alt+c");
    EXPECT_FALSE(window->Comparing());
    EXPECT_TRUE(window->Image()->ShowLayers());

    // Recent files: the newest on top, a reopened one moves up; the menu doubles "&".
    const std::string second = dir.File("a&b.jpg");
    testkit::MustRunTool("convert -size 300x200 xc:white '" + second + "'");
    window->LoadImage(second);
    EXPECT_EQ(window->Caption(), "Zuffalo (a&b.jpg)");
    EXPECT_EQ(window->RecentFiles().Items(), (std::vector<std::string>{second, picture}));
    window->LoadImage(picture);
    EXPECT_EQ(window->RecentFiles().Items(), (std::vector<std::string>{picture, second}));
    // Opening a new picture removed the layers of the old one.
    EXPECT_EQ(window->Image()->Layers()->Count(), 0);
    TMenuItem* recent = window->MenuItem("mnuFileRecent");
    ASSERT_EQ(recent->Count(), 2);
    EXPECT_EQ(recent->Items(1)->Caption(), "&2. " + dir.File("a&&b.jpg"));
}

// The picture records no layer changes, so the Edit menu shows no Undo or Redo when it opens.
TEST_F(MainWindowGui, TheEditMenuShowsNoUndoOrRedo) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    ASSERT_NE(window->NewBalloon(), nullptr);
    for (const char* name : {"mnuEditUndo", "mnuEditRedo", "mnuEditUndoSep"})
        EXPECT_FALSE(window->MenuItem(name)->Visible()) << name;
    EXPECT_TRUE(window->MenuItem("mnuEditCut")->Visible());
}

TEST_F(MainWindowGui, AnUnreadablePictureLeavesTheOpenOneAsItWas) {
    window->LoadImage(picture);
    ASSERT_NE(window->FullSize(), nullptr);
    const int width = window->FullSize()->Width();
    const std::string broken = dir.File("broken.jpg");
    testkit::MustRunTool("echo 'not a picture' > '" + broken + "'");
    EXPECT_THROW(window->LoadImage(broken), Exception);
    EXPECT_EQ(window->CurrentFile(), picture);
    ASSERT_NE(window->FullSize(), nullptr);
    EXPECT_EQ(window->FullSize()->Width(), width);
    EXPECT_EQ(window->RecentFiles().Items().front(), picture);
}

// Gives Result to the next question dialog once it shows.
void AnswerNextQuestion(TModalResult Result) {
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 10,
        [](gpointer data) -> gboolean {
            for (TCustomForm* form : ScreenForms())
                if (auto* frame = dynamic_cast<TfraTaskDialog*>(form); frame && frame->Showing() && frame->Modal()) {
                    frame->Finalize(*static_cast<TModalResult*>(data));
                    return G_SOURCE_REMOVE;
                }
            return G_SOURCE_CONTINUE;
        },
        new TModalResult(Result), [](gpointer data) { delete static_cast<TModalResult*>(data); });
}

TEST_F(MainWindowGui, APastedPictureReplacesTheOpenOneOnlyWhenTheUserAgrees) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    const std::string png = dir.File("clip.png");
    testkit::MustRunTool("convert -size 320x240 xc:'#40C060' '" + png + "'");
    std::ifstream in(png, std::ios::binary);
    Clipboard()->SetFormat(CF_PNG, std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(PumpUntil([&] { return Clipboard()->HasFormat(CF_PNG); }, 10000));

    AnswerNextQuestion(mrCancel);
    window->PasteFromClipboard();
    EXPECT_EQ(window->FullSize()->Width(), 4000);
    EXPECT_EQ(window->CurrentFile(), picture);

    AnswerNextQuestion(mrOk);
    window->PasteFromClipboard();
    ASSERT_NE(window->FullSize(), nullptr);
    EXPECT_EQ(window->FullSize()->Width(), 320);
    EXPECT_EQ(window->FullSize()->Height(), 240);
    EXPECT_EQ(window->CurrentFile(), "");
}

TEST_F(MainWindowGui, EveryClipArtAndFaceItemIsReadAndDrawn) {
    window->LoadImage(picture);
    ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    ASSERT_GE(window->Graphics().size(), 4u);
    ASSERT_GE(window->Faces().size(), 3u);
    std::vector<TClipArtItem> all = window->Graphics();
    all.insert(all.end(), window->Faces().begin(), window->Faces().end());
    for (const TClipArtItem& item : all) {
        TvxVectorLayer* layer = window->AddClipArt(item);
        ASSERT_NE(layer, nullptr) << item.FileName;
        EXPECT_GT(layer->Vector()->Paths()->Count(), 0) << item.FileName;
        // Drawn in the layer's proportions: its longer side is 200 at an 800-pixel-wide picture.
        const float scale = float(window->Image()->Bitmap()->Width()) / 800;
        EXPECT_NEAR(std::max(layer->Width(), layer->Height()), 200 * scale, 1) << item.FileName;
    }
}

TEST_F(MainWindowGui, TheCanvasBackgroundIsATiledPictureAndTheMenuSwitchesIt) {
    // A stretch of background below the picture area, where nothing else is drawn, sampled across one tile.
    TvxLayeredImage* image = window->Image();
    const TvxPoint at = image->LocalToScreen({20, image->Height() - 12});
    auto strip = [&] {
        const std::string shot = dir.File("screen.png");
        testkit::MustRunTool("import -window root '" + shot + "'");
        return testkit::MustRunTool("convert '" + shot + "' -crop 64x1+" + std::to_string(int(at.X)) + "+" +
                                    std::to_string(int(at.Y)) + " -format '%[fx:minima.r*255] %[fx:maxima.r*255]' info:");
    };
    auto spread = [&] {
        int low = 0, high = 0;
        EXPECT_EQ(std::sscanf(strip().c_str(), "%d %d", &low, &high), 2);
        return std::make_pair(low, high);
    };
    // View, Background: the fifth entry; in it Black is the fourth and Canvas the fifth (after a separator).
    auto chooseBackground = [&](int downs) {
        Key("alt+v");
        for (int i = 0; i < 4; ++i) Key("Down");
        Key("Right");
        for (int i = 0; i < downs; ++i) Key("Down");
        Key("Return");
        Pump(300);
    };
    auto [low, high] = spread();
    EXPECT_GT(high - low, 8) << "the weave of the tile, not a flat fill";
    EXPECT_LT(high, 110) << "a dark canvas";
    chooseBackground(3);
    EXPECT_EQ(spread(), std::make_pair(0, 0)) << "Black";
    chooseBackground(4);
    const auto [low2, high2] = spread();
    EXPECT_EQ(low2, low);
    EXPECT_EQ(high2, high);
}

TEST(MainWindowProgram, OpensThePictureOfItsCommandLine) {
    testkit::TempDir dir;
    const std::string pic = dir.File("pic.jpg");
    testkit::MustRunTool("convert -size 400x300 xc:'#C08040' '" + pic + "'");
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const std::string program = (std::filesystem::path(self).parent_path() / "zuffalo").string();
    ASSERT_TRUE(std::filesystem::exists(program));
    // Settings and data of its own: the user's stay untouched.
    const std::string env = "XDG_CONFIG_HOME='" + dir.File("config") + "' XDG_DATA_HOME='" + dir.File("data") + "' ";
    const std::string run = "cd '" + dir.Path().string() + "' && " + env + "'" + program + "' pic.jpg > /dev/null 2>&1 & echo $!";
    const std::string pid = testkit::MustRunTool(run);
    std::string found;
    for (int i = 0; i < 120 && found.empty(); ++i) {
        found = testkit::RunTool("xdotool search --name '^Zuffalo \\(pic.jpg\\)$' 2>/dev/null");
        // A first start asks whether to look for updates; the picture opens once that is answered.
        if (found.empty() && !testkit::RunTool("xdotool search --onlyvisible --name '^Info$' 2>/dev/null").empty())
            testkit::RunTool("xdotool key n");
        if (found.empty()) usleep(250000);
    }
    EXPECT_FALSE(found.empty()) << "no window captioned Zuffalo (pic.jpg)";
    testkit::RunTool("kill " + pid);

}

TEST_F(MainWindowGui, APictureDroppedFromAnotherProgramOpens) {
    const std::string small = dir.File("dropped picture.jpg");
    testkit::MustRunTool("convert -size 400x300 xc:'#A03070' '" + small + "'");
    const std::string text = dir.File("notes.txt");
    testkit::WriteFileBytes(text, "x");
    {
        // A file manager's window offering the picture beside a text file: the last file is the one opened.
        testing_lcl::TForeignSource source(600, 100, MakeUriList({text, small}), "");
        Pump(200);
        TPointer::DragFromScreenTo(650, 150, window, 300, 450);
        ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
        EXPECT_TRUE(source.Succeeded);
    }
    ASSERT_TRUE(PumpUntil([&] { return window->CurrentFile() == small; }));
    EXPECT_NE(window->Caption().find("dropped picture.jpg"), std::string::npos) << window->Caption();
    // Folders and missing files are refused: the drop is not taken and the picture stays.
    {
        testing_lcl::TForeignSource source(600, 100, MakeUriList({dir.File("gone.jpg")}), "");
        Pump(200);
        TPointer::DragFromScreenTo(650, 150, window, 300, 450);
        ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
        EXPECT_FALSE(source.Succeeded);
    }
    Pump(200);
    EXPECT_EQ(window->CurrentFile(), small);
}

} // namespace
} // namespace zf
