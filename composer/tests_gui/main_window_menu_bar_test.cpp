// Commands started from the window's GTK menu bar, clicked with the pointer (xdotool) at the size the program
// gives itself: a command that fails shows its message and leaves the window, its picture and its layers as
// they were; printing turns the page with a portrait picture and tells a cancelled print in the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collection/commands/print_images.h"
#include "collection/commands/tests_gui/print_dialog_driver.h"
#include "composer/desktop_shell.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "controls/mac_text_box.h"
#include "controls/visual_feedback_layout.h"
#include "framework/queued_broadcast.h"
#include "helpers/app_folders.h"
#include "helpers/ui/task_dialog_frame.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "model/options.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/web/facebook/facebook_service.h"
#include "vector/core/bitmap.h"

namespace zf {
namespace {

using namespace testing_scene;

// The menu item of a menu bar or menu whose label (with its mnemonic mark) is Label.
GtkWidget* ItemLabelled(GtkWidget* Shell, const std::string& Label) {
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(Shell));
    for (GList* l = children; l; l = l->next)
        if (GTK_IS_MENU_ITEM(l->data))
            if (const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)); text && Label == text)
                found = GTK_WIDGET(l->data);
    g_list_free(children);
    return found;
}

void ClickOn(GtkWidget* Widget) {
    GtkAllocation area;
    gtk_widget_get_allocation(Widget, &area);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(Widget), &x, &y);
    testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(x + area.x + area.width / 2) + " " +
                         std::to_string(y + area.y + area.height / 2) + " click 1");
}

// What the program said in its message dialogs, each answered with OK as it shows.
struct TMessageWatch {
    std::vector<std::string> Texts;
    std::set<TfraTaskDialog*> Answered;
    guint Source = 0;
    TMessageWatch() {
        Source = g_timeout_add_full(
            G_PRIORITY_DEFAULT, 20,
            [](gpointer data) -> gboolean {
                auto* watch = static_cast<TMessageWatch*>(data);
                for (TCustomForm* form : ScreenForms())
                    if (auto* frame = dynamic_cast<TfraTaskDialog*>(form);
                        frame && frame->Showing() && frame->Modal() && watch->Answered.insert(frame).second) {
                        watch->Texts.push_back(frame->Text() + "|" + frame->SubText());
                        frame->Finalize(mrOk);
                    }
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
    }
    ~TMessageWatch() { g_source_remove(Source); }
};

class MainWindowMenuBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_window::StartSharingUnits();
        // The feedback strip hears its messages through the program's queued broadcasts.
        InitAsyncBroadcastQueues();
    }
    static void TearDownTestSuite() { DoneAsyncBroadcastQueues(); }
    void SetUp() override {
        std::filesystem::create_directories(dir.File("tmp"));
        picture = dir.File("pic.png");
        // Lying, its left half red and its right half blue.
        testkit::MustRunTool("convert -size 400x300 xc:blue -fill red -draw 'rectangle 0,0 199,299' '" +
                             picture + "'");
        // The size the program gives itself on this screen.
        Application->CreateForm(window);
        window->Show();
        ASSERT_TRUE(PumpUntil([&] { return window->Showing(); }));
        window->LoadImage(picture);
        ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
        ASSERT_NE(window->NewBalloon(), nullptr);
        ASSERT_NE(window->NewText(), nullptr);
        Pump(200);
    }
    void TearDown() override {
        PrintDialogAnswer() = nullptr;
        window->Free();
        Pump(50);
    }
    // Clicks Top on the menu bar, then Item in the menu that opens.
    void ClickMenu(const std::string& Top, const std::string& Item) {
        GtkWidget* top = ItemLabelled(window->MenuBar()->Widget(), Top);
        ASSERT_NE(top, nullptr) << Top;
        ClickOn(top);
        GtkWidget* item = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(top));
                item = menu && gtk_widget_get_mapped(menu) ? ItemLabelled(menu, Item) : nullptr;
                return item && gtk_widget_get_mapped(item);
            },
            5000))
            << Item;
        Pump(100);
        ClickOn(item);
        Pump(300);
    }
    // The window, its picture and its layers as they are.
    std::string State() const {
        std::string s = window->Caption() + "|" + window->CurrentFile() + "|" +
                        std::to_string(window->FullSize()->Width()) + "x" +
                        std::to_string(window->FullSize()->Height()) + "|";
        TvxLayers* layers = window->Image()->Layers();
        for (int i = 0; i < layers->Count(); ++i)
            s += std::string(layers->Items(i)->ClassName()) + ",";
        return s;
    }

    testkit::TempDir dir;
    testkit::TEnvScope tmp{"TMPDIR", dir.File("tmp")};
    std::string picture;
    TfrmZuffalo* window = nullptr;
};

TEST_F(MainWindowMenuBar, FailingCommandsShowTheirMessageAndLeaveTheWindowAsItWas) {
    const std::string before = State();
    {
        SCOPED_TRACE("File, Open of a file that is no picture");
        const std::string broken = dir.File("notes.jpg");
        testkit::WriteFileBytes(broken, "not a picture\n");
        // The desktop's file chooser, answered with the keyboard once it shows.
        std::thread chooser([&] {
            testkit::RunTool("timeout 120 xdotool search --sync --onlyvisible --name '^Open Image$'");
            usleep(500000);
            testkit::RunTool("xdotool key --clearmodifiers ctrl+l");
            testkit::RunTool("xdotool type --delay 20 '" + broken + "'");
            // The location's completion takes the keys a moment after they are typed.
            usleep(1000000);
            testkit::RunTool("xdotool key Return");
        });
        TMessageWatch messages;
        ClickMenu("_File", "_Open...");
        EXPECT_TRUE(PumpUntil([&] { return !messages.Texts.empty(); }, 60000));
        chooser.join();
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_NE(messages.Texts[0].find("Not a JPEG file"), std::string::npos) << messages.Texts[0];
        EXPECT_TRUE(window->Showing());
        EXPECT_EQ(State(), before);
    }
    {
        SCOPED_TRACE("File, Share on Facebook without the program's Facebook application id");
        auto options = MakeOwned<TOptions>();
        PublicOptions = options.get();
        const std::string saved = AppDataDirCache;
        AppDataDirCache = dir.File("data") + "/";
        InitFacebookService();
        TMessageWatch messages;
        ClickMenu("_File", "Share on Facebook...");
        EXPECT_TRUE(PumpUntil([&] { return !messages.Texts.empty(); }, 30000));
        DoneFacebookService();
        AppDataDirCache = saved;
        PublicOptions = nullptr;
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_NE(messages.Texts[0].find("AppID"), std::string::npos) << messages.Texts[0];
        EXPECT_TRUE(window->Showing());
        EXPECT_EQ(State(), before);
    }
    {
        SCOPED_TRACE("File, Print to a folder that cannot be written");
        // Not even root writes into /proc.
        PrintDialogAnswer() = [](TPrintAnswer& answer) {
            answer.ExportFile = "/proc/zuffalo-print.pdf";
            return true;
        };
        TMessageWatch messages;
        ClickMenu("_File", "Print...");
        EXPECT_TRUE(PumpUntil([&] { return !messages.Texts.empty(); }, 30000));
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_FALSE(messages.Texts[0].empty());
        EXPECT_TRUE(window->Showing());
        EXPECT_EQ(State(), before);
    }
}

// A picture turned to stand upright prints upright on a page that stands too: its red half (the left one
// before the turn) above its blue half, in the proportions of the picture.
TEST_F(MainWindowMenuBar, APortraitPicturePrintsUprightOnAPortraitPage) {
    ClickMenu("_Edit", "Rotate _Right");
    ASSERT_EQ(window->FullSize()->Width(), 300);
    ASSERT_EQ(window->FullSize()->Height(), 400);
    window->ResetAll();
    const std::string pdf = dir.File("printed.pdf");
    PrintDialogAnswer() = [&](TPrintAnswer& answer) {
        answer.ExportFile = pdf;
        return true;
    };
    ClickMenu("_File", "Print...");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(pdf); }, 30000));
    const std::string info = testkit::MustRunTool("pdfinfo '" + pdf + "'");
    double pageWidth = 0, pageHeight = 0;
    const size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &pageWidth, &pageHeight), 2) << info;
    EXPECT_LT(pageWidth, pageHeight) << info;

    testkit::MustRunTool("pdftoppm -r 30 -png -singlefile '" + pdf + "' '" + dir.File("page") + "'");
    Owned<TvxBitmap32> page(NewVxBitmap(dir.File("page.png")));
    page->LoadFromFile(dir.File("page.png"));
    EXPECT_LT(page->Width(), page->Height());
    // The rows holding red and those holding blue, and the columns of the picture.
    int redTop = page->Height(), redBottom = -1, blueTop = page->Height(), blueBottom = -1;
    int left = page->Width(), right = -1;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) {
            const TvxColor c = page->Pixels(x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            const bool red = r > 200 && g < 60 && b<60, blue = b> 200 && r < 60 && g < 60;
            if (red) redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
            if (blue) blueTop = std::min(blueTop, y), blueBottom = std::max(blueBottom, y);
            if (red || blue) left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_GT(redBottom, redTop);
    ASSERT_GT(blueBottom, blueTop);
    EXPECT_LT(redBottom, blueTop + 2) << "red above blue";
    EXPECT_NEAR(double(right - left) / double(blueBottom - redTop), 3.0 / 4.0, 0.05);
}

// Cancel in the desktop's print dialog: the window says so, in the strip over its canvas.
TEST_F(MainWindowMenuBar, ACancelledPrintSaysSoInTheWindow) {
    TvxVisualFeedbackLayout* strip = window->FeedbackStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_LT(strip->Opacity(), 0.05f);
    testing_print::TDialogDriver driver;
    driver.Mode = testing_print::TDialogDriver::Cancel;
    driver.Start();
    ClickMenu("_File", "Print...");
    ASSERT_TRUE(PumpUntil([&] { return strip->Opacity() > 0.5f; }, 30000));
    driver.Stop();
    EXPECT_TRUE(driver.DialogShown);
    EXPECT_EQ(strip->Strip()->Text(), "Printing cancelled");
    // Over the canvas, inside the window.
    const TvxRect r = strip->AbsoluteRect();
    EXPECT_GT(r.Right - r.Left, 100);
    EXPECT_GE(r.Left, 0);
    EXPECT_LE(r.Bottom, float(window->ClientHeight()));
}

} // namespace
} // namespace zf
