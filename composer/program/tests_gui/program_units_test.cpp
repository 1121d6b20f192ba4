// The program's start and end, run once in this process as main runs them around the window: what the start
// installs is there while the program runs (the metadata operations of the file system, the display's size
// in the system information, the clipboard's stream format, the image details' template expansion, the layout
// formats, the print templates, the 3D kit's back ends and classes, the markup's SVG reader and web picture
// fetcher), and what the end takes back is gone.
#include <gtest/gtest.h>
#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

#include "collection/commands/print_images.h"
#include "composer/program/markup_pictures_unit.h"
#include "composer/program/program_units.h"
#include "layers/svg_reader.h"
#include "rtl/main_queue.h"
#include "transfer/server/tests/loopback_port.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/markup_pictures.h"
#include "vector/scene/markup_text.h"
#include "framework/file_system.h"
#include "framework/script_objects/custom_scripting.h"
#include "helpers/system_info.h"
#include "helpers/ui/clipboard_routines.h"
#include "layout/bitmap/layout_formats.h"
#include "model/image_details.h"
#include "platform/lcl/application.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "scene3d/core/animation.h"
#include "scene3d/core/bitmap.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/physics.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/layers/gui_objects.h"
#include "scene3d/layers/object_layer.h"
#include "scene3d/physics/bullet_physics.h"
#include "scene3d/shapes/shapes.h"
#include "scene3d/shapes/text_box.h"
#include "scripting/script_trust.h"
#include "scripting/script_value_stack.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

bool Offered(const std::string& category, TClass cls) {
    if (!SceneClassRegistry) return false;
    return std::find(SceneClassRegistry->begin(), SceneClassRegistry->end(), std::make_pair(category, cls)) !=
           SceneClassRegistry->end();
}

// A server on the loopback that answers one request with a PNG of a 6 x 4 green picture.
class TOnePictureServer {
public:
    TOnePictureServer() {
        int port = 0;
        FSocket = testing::ListenOnLoopback(4, port);
        Url = "http://127.0.0.1:" + std::to_string(port) + "/green.png";
        Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(6, 4);
        picture->Clear(0xFF00FF00);
        TMemoryStream png;
        picture->SaveBmpToStream(&png);
        const std::string body(static_cast<const char*>(png.Memory()), size_t(png.Size()));
        FThread = std::thread([this, body] {
            const int client = accept(FSocket, nullptr, nullptr);
            if (client < 0) return;
            char request[4096];
            (void)read(client, request, sizeof request);
            const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body;
            (void)write(client, answer.data(), answer.size());
            close(client);
            ++Served;
        });
    }
    ~TOnePictureServer() {
        shutdown(FSocket, SHUT_RDWR);
        close(FSocket);
        FThread.join();
    }
    std::string Url;
    std::atomic<int> Served{0};

private:
    int FSocket = -1;
    std::thread FThread;
};

// Lays the program's own markup with the web picture out on a page; whether the picture shows.
bool WebPictureShows(const std::string& Url) {
    auto page = MakeOwned<TvxBitmap>(60, 30);
    TvxCanvas* canvas = page->Canvas();
    canvas->BeginScene();
    TvxRect rect{0, 0, 60, 30}, box;
    PaintHTMLText(canvas, "<img src=\"" + Url + "\"/>", rect, box, 1, 1, false, nullptr, vxMarkupTrusted);
    canvas->EndScene();
    // The picture starts a third of an "x" right of the line's start.
    return page->Pixels(8, 2) == 0xFF00FF00u;
}

std::string DisplayLine() {
    const std::string info = SystemInfoString();
    const size_t at = info.find("Display Setting : ");
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\r', at) - at);
}

TEST(ProgramUnits, TheStartInstallsWhatTheProgramReachesAndTheEndTakesItBack) {
    testkit::TempDir dir;
    // Settings and data of its own: the user's stay untouched.
    testkit::TEnvScope config("XDG_CONFIG_HOME", dir.File("config"));
    testkit::TEnvScope data("XDG_DATA_HOME", dir.File("data"));
    StartProgramUnits();
    InitApplication();

    EXPECT_TRUE(FileMetadataAvailable());
    EXPECT_TRUE(XMPTemplateExpander());
    // The primary screen as the X server tells it (one monitor under Xvfb).
    const std::string size =
        Trim(testkit::RunTool("xdpyinfo | sed -n 's/^ *dimensions: *\\([0-9]*x[0-9]*\\) .*/\\1/p'"));
    ASSERT_FALSE(size.empty());
    EXPECT_EQ(DisplayLine(), "Display Setting : " + size + " (1 monitors)");

    TMemoryStream out;
    out.Write("layers", 6);
    EXPECT_TRUE(CopyStreamToClipboard(&out));
    EXPECT_TRUE(ClipBoardHasStream());
    TMemoryStream back;
    CopyStreamFromClipboard(&back);
    EXPECT_EQ(back.Size(), 6);

    EXPECT_NE(CvFormatForFileName("page.jpg"), nullptr);
    EXPECT_NE(CvFormatForFileName("thumb.THM"), nullptr);

    // The templates the print preview lists after the built-in ones, its default among them.
    TPrintAssistant assistant;
    auto templates = MakeOwned<TStringList>();
    assistant.FillTemplateList(templates.get());
    EXPECT_NE(templates->IndexOf("FullPage=" + PrintTemplatesFolder + "FullPage.cvprintcol"), -1)
        << templates->Text();
    EXPECT_NE(templates->IndexOf("5x3.75in (4)=" + PrintTemplatesFolder + "5x3.75in (4).cvprintcol"), -1)
        << templates->Text();

    EXPECT_EQ(dxDefaultCanvasClass, TdxGLCanvas::StaticClass());
    EXPECT_NE(dxDefaultFilterClass, nullptr);
    EXPECT_EQ(DefaultPhysicsClass, TdxBulletPhysics::StaticClass());
    EXPECT_TRUE(Offered("Shapes", TdxCube::StaticClass()));
    EXPECT_TRUE(Offered("Controls", TdxTextBox3D::StaticClass()));
    EXPECT_TRUE(Offered("GUI", TdxGUILayout::StaticClass()));
    EXPECT_TRUE(Offered("Shapes", TdxObjectLayer::StaticClass()));
    EXPECT_TRUE(Offered("Animations", TdxFloatAnimation::StaticClass()));
    EXPECT_TRUE(Offered("Animations", TdxColorAnimation::StaticClass()));
    for (const char* name : {"TdxSphere", "TdxGUIText", "TdxVXLayer", "TdxTextBox3D", "TdxFloatAnimation"})
        EXPECT_NE(GetClass(name), nullptr) << name;

    // The program's markup shows SVG files and fetches web pictures in the background.
    EXPECT_EQ(DefaultSvgClass, TvxSvg::StaticClass());
    EXPECT_TRUE(MarkupWebPicturesStarted());
    {
        TOnePictureServer server;
        EXPECT_FALSE(WebPictureShows(server.Url)) << "painting never waits for the network";
        const gint64 end = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
        bool shown = false;
        while (!shown && g_get_monotonic_time() < end) {
            CheckSynchronize(20);
            shown = WebPictureShows(server.Url);
        }
        EXPECT_TRUE(shown) << "the fetched picture reached the cache";
        EXPECT_EQ(server.Served.load(), 1);
    }

    DoneApplication();
    EndProgramUnits();
    EXPECT_EQ(DefaultSvgClass, nullptr);
    EXPECT_FALSE(MarkupWebPicturesStarted());
    EXPECT_FALSE(HTMLImageRequest);

    EXPECT_FALSE(FileMetadataAvailable());
    EXPECT_FALSE(XMPTemplateExpander());
    EXPECT_EQ(DisplayLine(), "Display Setting : 0x0 (0 monitors)");
    EXPECT_THROW(CvFormatForFileName("page.jpg"), Exception);
    EXPECT_TRUE(PrintTemplatesFolder.empty());
    EXPECT_EQ(dxDefaultCanvasClass, nullptr);
    EXPECT_EQ(dxDefaultFilterClass, nullptr);
    EXPECT_EQ(DefaultPhysicsClass, nullptr);
    EXPECT_EQ(SceneClassRegistry, nullptr);
}

// The program's end stops a script that would never end, here a script step on a worker thread, and waits
// for it before the units it uses go.
TEST(ProgramUnits, TheEndStopsTheScriptsStillRunning) {
    using namespace std::chrono_literals;
    testkit::TempDir dir;
    testkit::TEnvScope config("XDG_CONFIG_HOME", dir.File("config"));
    testkit::TEnvScope data("XDG_DATA_HOME", dir.File("data"));
    StartProgramUnits();
    InitApplication();
    SetScriptTrustQuestion([](const std::string&) { return true; });
    const std::string file = dir.File("spin.pas");
    std::ofstream(file, std::ios::binary) << "begin PushToStack('spinning', 1); while True do ; end.\n";
    const TScriptFileRunner runner = ScriptFileRunner;
    ASSERT_TRUE(runner);
    auto run = std::async(std::launch::async, [&] {
        Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
        Owned<TCustomScriptMethods> methods = MakeOwned<TCustomScriptMethods>();
        try {
            runner(file, objects.get(), methods.get(), nullptr);
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("ended by itself");
    });
    for (int i = 0; i < 1000 && ScriptStack()->Peek("spinning").AsInteger() != 1; ++i) CheckSynchronize(10);
    ASSERT_EQ(ScriptStack()->Peek("spinning").AsInteger(), 1);
    SetScriptTrustQuestion(nullptr);
    DoneApplication();
    EndProgramUnits();
    ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
    const std::string outcome = run.get();
    EXPECT_NE(outcome.find("Script spin.pas was stopped"), std::string::npos) << outcome;
}

} // namespace
} // namespace zf
