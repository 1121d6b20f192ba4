// Pictures on the system clipboard between this program and another process (xclip): what we copy pastes
// elsewhere as PNG and BMP, and what another program offers pastes into a bitmap.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/png_bitmap.h"
#include "platform/lcl/application.h"
#include "platform/lcl/clipboard.h"
#include "rtl/exceptions.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The test thread runs the GTK main loop while xclip runs on a worker thread. Both directions need
// this: a paste by xclip is answered from our loop, and an offer by xclip is polled for until it
// shows up. FServer and FServerDone follow one offer at a time, from Offer to TearDown.
class PictureClipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        // The exception is swallowed so that the suite reaches SetUp, which reports a missing
        // display with a hint on how to run the tests.
        try {
            InitApplication();
        } catch (const EInvalidOperation&) {
        }
        InitBitmapFormats();
        InitImageFormats();
    }
    void SetUp() override {
        ASSERT_NE(gdk_display_get_default(), nullptr) << "these tests need a display: run them under xvfb-run";
    }
    void TearDown() override {
        // Taking the clipboard ends an xclip still offering something.
        Clipboard()->SetAsText("done");
        // Pumps before joining, since a bare join would stop the main loop while xclip is still
        // finishing. After the join FServer is no longer joinable, so a second TearDown skips this
        // block.
        if (FServer.joinable()) {
            Pump([&] { return FServerDone.load(); });
            FServer.join();
        }
    }

    // Returns when done() holds or the time is up, without telling which, so a caller that cares
    // must test its condition again, as Offer does.
    static void Pump(const std::function<bool()>& done, int timeoutMs = 20000) {
        // The monotonic clock counts microseconds: the default of 20000 ms becomes 20000000.
        const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
        while (!done() && g_get_monotonic_time() < end) {
            while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
            if (!done()) g_usleep(2000);
        }
    }

    // Runs a command while the loop answers clipboard requests made to us.
    static std::string RunAnswering(const std::string& command, int* status) {
        // Sends requests still buffered here to the display server, so that xclip finds this
        // process as the clipboard's owner.
        gdk_display_flush(gdk_display_get_default());
        std::atomic<bool> done{false};
        std::string output;
        // The locals are captured by reference, which holds because the join comes before the
        // return. It also ensures that output is complete when it is read.
        std::thread runner([&] {
            output = testkit::RunTool(command, status);
            done = true;
        });
        Pump([&] { return done.load(); });
        runner.join();
        return output;
    }

    // Another program offers the file under the format until the clipboard is taken from it.
    void Offer(const std::string& file, const std::string& format) {
        FServerDone = false;
        // Captures the strings by value because the thread outlives this call. With -quiet xclip
        // stays in the foreground, so RunTool returns only once the offer has ended.
        FServer = std::thread([this, file, format] {
            testkit::RunTool("xclip -quiet -selection clipboard -t " + format + " -i '" + file + "' 2>/dev/null");
            FServerDone = true;
        });
        Pump([&] { return Clipboard()->HasFormat(format); });
        ASSERT_TRUE(Clipboard()->HasFormat(format));
    }

    testkit::TempDir FDir;
    std::thread FServer;
    std::atomic<bool> FServerDone{false};
};

// 3 x 2: red, lime, half-transparent blue / white, black, transparent.
constexpr char PictureCommand[] = "convert -size 1x1 xc:red xc:lime 'xc:rgba(0,0,255,0.5)' +append "
                                  "\\( xc:white xc:black xc:none +append \\) -append ";
// As the bitmap holds them (premultiplied).
const TvxColor Expected[6] = {0xFFFF0000, 0xFF00FF00, 0x80000080, 0xFFFFFFFF, 0xFF000000, 0x00000000};

// Each channel within one level.
bool Near(TvxColor a, TvxColor b) {
    // Compares the four bytes one by one, alpha included: 0x80 against 0x7F passes, 0x80 against
    // 0x7E does not.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
}

TEST_F(PictureClipboard, ACopiedPictureIsReadByAnotherProgramAsPngAndBmp) {
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->SetSize(3, 2);
    // The index runs row by row: i = 4 gives x = 1, y = 1, the black pixel.
    for (int i = 0; i < 6; ++i) graphic->Bitmap()->SetPixels(i % 3, i / 3, Expected[i]);
    graphic->CopyToClipboard();

    int status = -1;
    const std::string targets = RunAnswering("xclip -selection clipboard -t TARGETS -o", &status);
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;

    const std::string png = FDir.File("pasted.png");
    RunAnswering("xclip -selection clipboard -t image/png -o > '" + png + "'", &status);
    EXPECT_EQ(status, 0);
    testkit::MustRunTool("pngcheck -q '" + png + "'");
    // Straight colour as a PNG holds it: the half-transparent blue is blue at alpha 128.
    EXPECT_EQ(testkit::MustRunTool("convert '" + png + "' -depth 8 txt:- | tail -n +2 | tr -s ' ' | cut -d' ' -f3"),
              "#FF0000FF\n#00FF00FF\n#0000FF80\n#FFFFFFFF\n#000000FF\n#00000000\n");

    const std::string bmp = FDir.File("pasted.bmp");
    RunAnswering("xclip -selection clipboard -t image/bmp -o > '" + bmp + "'", &status);
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' '" + bmp + "'"), "BMP 3x2");
}

TEST_F(PictureClipboard, APictureOfferedElsewherePastesIntoABitmap) {
    const struct {
        const char* Format;
        const char* Extension;
        bool Alpha;
    } offers[] = {{"image/png", "png", true}, {"image/bmp", "bmp", false}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.Format);
        const std::string file = FDir.File(std::string("offered.") + o.Extension);
        // The BMP is flattened before xclip offers it, so only that format needs other expected
        // colours below.
        testkit::MustRunTool(PictureCommand + std::string(o.Alpha ? "" : "-background white -alpha remove -alpha off -type TrueColor ") +
                             "'" + file + "'");
        Offer(file, o.Format);
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        graphic->PasteFromClipboard();
        // Without a bitmap the wrapper makes a PNG-class one.
        ASSERT_TRUE(graphic->HasBitmap());
        EXPECT_EQ(graphic->Bitmap()->ClassType(), TvxPNGBitmap::StaticClass());
        ASSERT_EQ(graphic->Width(), 3);
        ASSERT_EQ(graphic->Height(), 2);
        for (int i = 0; i < 6; ++i) {
            TvxColor want = Expected[i];
            // Half-transparent blue over white gains about 127 in red and green, hence 7F7FFF; the
            // transparent pixel 5 turns white.
            if (!o.Alpha) want = i == 2 ? 0xFF7F7FFF : i == 5 ? 0xFFFFFFFF : want; // flattened on white
            const TvxColor got = graphic->Bitmap()->Pixels(i % 3, i / 3);
            EXPECT_TRUE(Near(got, want)) << i << std::hex << ": " << got << " for " << want;
        }
        // Ends this offer before the next one: assigning a new thread to FServer while it is still
        // joinable would terminate the program.
        TearDown();
    }
}

TEST_F(PictureClipboard, TextOnTheClipboardPastesNothing) {
    Clipboard()->SetAsText("no picture");
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->PasteFromClipboard();
    EXPECT_FALSE(graphic->HasBitmap());
    // The second paste meets an existing image, which must keep its size and its opaque black
    // pixels.
    graphic->NewImage(2, 2);
    graphic->PasteFromClipboard();
    EXPECT_EQ(graphic->Width(), 2);
    EXPECT_EQ(graphic->Bitmap()->Pixels(1, 1), 0xFF000000u);
}

} // namespace
} // namespace zf
