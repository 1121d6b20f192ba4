// A picture as the desktop background on a 1920 x 1080 screen of its own: the file is made for the screen
// from the cropped picture (checked with identify), lives in the user's data folder, and the desktop's
// background settings (memory backend) name it.
#include <gdk/gdk.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/app_folders.h"
#include "model/image_item.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// An X server with one 1920 x 1080 screen, made the default display while it lives.
class TScreen1080 {
public:
    // Starts Xvfb in a child process and learns its display number through a pipe. When a step
    // fails the constructor just returns, FDisplay stays null and Ready answers false.
    TScreen1080() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        FPid = fork();
        if (FPid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            // With -displayfd the server picks a free display number itself and writes it to the
            // pipe, followed by a newline, once it accepts connections. Reading the number
            // therefore also waits for the server to be up.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if Xvfb could not be started. _exit leaves without running the exit
            // handlers inherited from the test program.
            _exit(127);
        }
        // The parent's copy of the writing end has to be closed, or the read below would never see
        // the end of the pipe if the server died.
        close(pipeFds[1]);
        char number[32] = {};
        ssize_t got = 0, n = 0;
        // Reads byte by byte up to the newline and leaves room for the closing zero: "99\n" gives
        // got = 2 and the display ":99".
        while (got < ssize_t(sizeof number) - 1 && (n = read(pipeFds[0], number + got, 1)) > 0 && number[got] != '\n')
            ++got;
        close(pipeFds[0]);
        number[got] = 0;
        if (got == 0) return;
        FOld = gdk_display_get_default();
        FDisplay = gdk_display_open((":" + std::string(number)).c_str());
        if (FDisplay) gdk_display_manager_set_default_display(gdk_display_manager_get(), FDisplay);
    }
    ~TScreen1080() {
        if (FDisplay) {
            // The earlier display becomes the default again before this one is closed, so the
            // default does not point to a closed display.
            if (FOld) gdk_display_manager_set_default_display(gdk_display_manager_get(), FOld);
            gdk_display_close(FDisplay);
        }
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            // Collects the ended child so that no zombie process remains.
            waitpid(FPid, nullptr, 0);
        }
    }
    bool Ready() const { return FDisplay != nullptr; }

private:
    pid_t FPid = -1;
    GdkDisplay* FOld = nullptr;
    GdkDisplay* FDisplay = nullptr;
};

// Opens the settings afresh on each call, so it reads what is stored now. The string belongs to
// the caller and is freed after copying.
std::string BackgroundKey(const char* key) {
    GSettings* settings = g_settings_new("org.gnome.desktop.background");
    gchar* value = g_settings_get_string(settings, key);
    std::string result = value ? value : "";
    g_free(value);
    g_object_unref(settings);
    return result;
}

class Wallpaper : public TModelTest {
protected:
    // Unlike gtk_init, gtk_init_check returns when no display can be opened instead of ending the
    // program.
    static void SetUpTestSuite() { gtk_init_check(nullptr, nullptr); }
    void SetUp() override {
        TModelTest::SetUp();
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

TEST_F(Wallpaper, FillScreenRendersTheCroppedPictureAtScreenSize) {
    // Stops before anything is written if the settings would go to the user's real desktop.
    ASSERT_EQ(std::string(g_getenv("GSETTINGS_BACKEND") ? g_getenv("GSETTINGS_BACKEND") : ""), "memory");
    TScreen1080 screen;
    ASSERT_TRUE(screen.Ready());
    const std::string picture = FDir.File("landscape.jpg");
    testkit::MustRunTool("convert -size 4000x3000 gradient:white-black '" + picture + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(picture);

    ASSERT_TRUE(item->SetAsWallpaper(-1, -1, true, true));
    const std::string file = WallpaperFileName();
    EXPECT_EQ(file, DefaultAppDataDir() + "corvanta_wallpaper.bmp");
    EXPECT_EQ(file.rfind(TestHome().File("share"), 0), 0u) << file;
    // The picture is 4:3 and the screen 16:9, so an exact 1920x1080 shows that it was cropped.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' '" + file + "'"), "BMP3 1920x1080");
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    EXPECT_EQ(BackgroundKey("picture-uri"), uri);
    EXPECT_EQ(BackgroundKey("picture-uri-dark"), uri);
    g_free(uri);

    // Without filling, the picture keeps its shape within the screen's width.
    ASSERT_TRUE(item->SetAsWallpaper(-1, -1, true, false));
    // 4000x3000 brought to a width of 1920 gives 1920 * 3000 / 4000 = 1440, which is taller than
    // the screen.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' '" + file + "'"), "1920x1440");
    // The item does not hold on to the picture it loaded for the wallpaper.
    EXPECT_TRUE(item->Graphic()->IsEmpty());

    // A missing picture changes nothing.
    auto missing = MakeOwned<TImageItem>();
    missing->SetFileName(FDir.File("gone.jpg"));
    EXPECT_FALSE(missing->SetAsWallpaper(-1, -1, true, true));
}

TEST_F(Wallpaper, AManagedMonitorGetsThePictureInItsColours) {
    TScreen1080 screen;
    ASSERT_TRUE(screen.Ready());
    const std::string picture = FDir.File("red.png");
    testkit::MustRunTool("convert -size 400x300 xc:'#E02020' '" + picture + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(picture);
    // Prints two digits for the middle pixel, whether red and then green lie above one half. For
    // #E02020 red is 224/255 = 0.88 and green 32/255 = 0.13, which gives "10".
    auto centre = [] {
        return testkit::MustRunTool("convert '" + WallpaperFileName() +
                                    "' -format '%[fx:p{w/2,h/2}.r>0.5]%[fx:p{w/2,h/2}.g>0.5]' info:");
    };
    ASSERT_TRUE(item->SetAsWallpaper(-1, -1, true, true));
    EXPECT_EQ(centre(), "10") << "red as it is";
    // A monitor whose profile swaps red and green: the picture is converted for it. The program's colour
    // management, as at start-up, finds the standard profiles.
    InitColorManagement();
    // Ends colour management even if an ASSERT below leaves the test early.
    struct TColourEnd {
        ~TColourEnd() { DoneColorManagement(); }
    } colourEnd;
    auto options = MakeOwned<TOptions>();
    options->SetUseMonitorICS(true);
    options->ICSMonitor2Settings()->SetTargetICSFile("/usr/share/color/icc/colord/SwappedRedAndGreen.icc");
    TOptions* saved = PublicOptions;
    PublicOptions = options.get();
    const bool done = item->SetAsWallpaper(-1, -1, true, true);
    // Put back before the ASSERT: a failure returns at once, and PublicOptions would be left
    // pointing to the freed options.
    PublicOptions = saved;
    ASSERT_TRUE(done);
    EXPECT_EQ(centre(), "01") << "red shown through the swapped profile";
}

} // namespace
} // namespace zf
