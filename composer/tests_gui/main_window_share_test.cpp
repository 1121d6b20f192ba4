// Sharing and printing from the main window: one upload of a 960-pixel JPEG to a stand-in Facebook on the
// loopback, the shared file then gone; a print to a PDF file of one page that shows the balloon, the print
// file removed after the job. Both files lie in a private folder of the temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "collection/commands/collection_senders.h"
#include "collection/commands/print_images.h"
#include "collection/commands/tests_gui/print_dialog_driver.h"
#include "layers/balloon_layer.h"
#include "layers/layer_lists.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "layers/layered_image.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/lcl/menus.h"
#include "rtl/main_queue.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"
#include "vector/controls/controls_start.h"
#include "vector/core/geometry.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// The files below Folder whose names start with Prefix.
std::vector<std::string> FilesStarting(const std::string& Folder, const std::string& Prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Folder))
        if (e.is_regular_file() && e.path().filename().string().rfind(Prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

class MainWindowShare : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_window::StartSharingUnits();
    }
    void SetUp() override {
        std::filesystem::create_directories(dir.File("tmp"));
        picture = dir.File("pic.jpg");
        testkit::MustRunTool("convert -size 1600x1200 xc:'#3070A0' '" + picture + "'");
        window = testing_window::ShownWindow(1200, 800);
        ASSERT_TRUE(window->Showing());
        window->LoadImage(picture);
        ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
        balloon = window->NewBalloon();
        ASSERT_NE(balloon, nullptr);
        window->Image()->Layers()->SelectNone();
        Pump(100);
    }
    void TearDown() override {
        window->Free();
        Pump(50);
    }
    testkit::TempDir dir;
    testkit::TEnvScope tmp{"TMPDIR", dir.File("tmp")};
    std::string picture;
    TfrmZuffalo* window = nullptr;
    TvxBalloonLayer* balloon = nullptr;
};

TEST_F(MainWindowShare, OneUploadOfA960PixelJpegThenTheFileIsGone) {
    fbtest::FacebookWorld world;
    WriteToRegistry("MailPrefs", "TransferThreads", Variant(1));
    InitFacebookService();
    SetFacebookAlbumChooser([](TFacebook*, bool& failed) -> TcvElement* {
        failed = true;
        return nullptr;
    });
    // The stored profile, in the program's data folder: its album, and no token yet, so the share signs in
    // through the browser stand-in first.
    world.Answers = {"good-code"};
    const std::string saved = AppDataDirCache;
    AppDataDirCache = dir.File("data") + "/";
    std::filesystem::create_directories(AppDataDirCache);
    {
        Owned<TTransferProfile> profile = MakeOwned<TTransferProfile>();
        profile->SetMailMethod(tmFacebook);
        TcvElement* settings = profile->AuthenticateSettings();
        settings->SetProp("Authenticated", Variant(true));
        settings->SetProp("AccessToken", Variant(std::string()));
        settings->SetProp("UserID", Variant(std::string("4242")));
        settings->SetProp("AskAlbum", Variant(false));
        settings->SetProp("AlbumID", Variant(std::string("77")));
        profile->StoreProfile(AppDataDirCache + "fb_profile.cvzuff");
    }
    // What is shared: the merged picture with 960 pixels on its longer side.
    auto shared = MakeOwned<TvxBitmap>();
    window->RenderMergedBitmap(shared.get(), 960);
    EXPECT_EQ(shared->Width(), 960);
    EXPECT_EQ(shared->Height(), 720);

    auto options = MakeOwned<TOptions>();
    PublicOptions = options.get();
    // A message of the transfer would be a fault here.
    TransferQuestions().Tell = [](const std::string& text) { ADD_FAILURE() << text; };
    window->ShareOnFacebook();
    ResetTransferQuestions();
    PublicOptions = nullptr;
    TFacebookService* service = FacebookService;
    ASSERT_TRUE(PumpUntil([&] {
        CheckSynchronize(5);
        return world.Requests("/method/photos.upload").size() == 1 && service->QueueSize() == 0 &&
               service->PendingCount() == 0 && service->LiveThreadCount() == 0;
    }));
    const auto uploads = world.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["@file"]["filename"], "PhotoZuff_pic.jpg");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["type"], "image/jpeg");
    EXPECT_EQ(uploads[0]["fields"]["aid"], "77");
    EXPECT_TRUE(FilesStarting(dir.File("tmp"), "PhotoZuff_").empty()) << "the transfer deletes the shared file";
    for (const auto& e : std::filesystem::directory_iterator(dir.File("tmp"))) {
        struct stat st {};
        ASSERT_EQ(stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << e.path();
    }
    // The browser sign-in's token went into the stored profile.
    {
        Owned<TTransferProfile> stored = MakeOwned<TTransferProfile>();
        stored->LoadProfile(AppDataDirCache + "fb_profile.cvzuff");
        EXPECT_FALSE(stored->AuthenticateSettings()->GetProp("AccessToken").AsString().empty());
    }
    SetFacebookAlbumChooser(nullptr);
    DoneFacebookService();
    AppDataDirCache = saved;
}

TEST_F(MainWindowShare, PrintsOnePageWithTheBalloonAndRemovesThePrintFile) {
    const std::string pdf = dir.File("printed.pdf");
    std::string printed;
    PrintDialogAnswer() = [&](TPrintAnswer& answer) {
        // While the job runs its picture is on file, in a private folder.
        const auto files = FilesStarting(dir.File("tmp"), "Zuff_Print");
        if (!files.empty()) printed = files.front();
        answer.ExportFile = pdf;
        return true;
    };
    window->PrintImage();
    PrintDialogAnswer() = nullptr;
    EXPECT_EQ(std::filesystem::path(printed).filename(), "Zuff_Printpic.jpg");
    EXPECT_FALSE(std::filesystem::exists(printed));
    EXPECT_TRUE(FilesStarting(dir.File("tmp"), "Zuff_Print").empty());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = testkit::MustRunTool("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    // The page: the blue-grey picture with the balloon's white fill inside it.
    testkit::MustRunTool("pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + dir.File("page") + "'");
    Owned<TvxBitmap32> page(NewVxBitmap(dir.File("page.png")));
    page->LoadFromFile(dir.File("page.png"));
    int left = page->Width(), top = page->Height(), right = -1, bottom = -1;
    auto near = [](TvxColor c, int r, int g, int b) {
        return std::abs(int((c >> 16) & 255) - r) < 20 && std::abs(int((c >> 8) & 255) - g) < 20 &&
               std::abs(int(c & 255) - b) < 20;
    };
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x)
            if (near(page->Pixels(x, y), 0x30, 0x70, 0xA0)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left);
    // 4 : 3 as the picture.
    EXPECT_NEAR(double(right - left) / double(bottom - top), 4.0 / 3.0, 0.05);
    // The balloon's place in the picture, scaled to the page.
    const TvxRect b = balloon->BoundsRect();
    const float w = float(window->WorkingCopy()->Width());
    const float f = float(right - left) / w;
    const int bx = left + int(((b.Left + b.Right) / 2 + vxRectWidth(b) * 0.2f) * f);
    const int by = top + int((b.Top + vxRectHeight(b) * 0.2f) * f);
    EXPECT_TRUE(near(page->Pixels(bx, by), 255, 255, 255)) << std::hex << page->Pixels(bx, by);
}

// Two prints in a row through File, Print and the desktop's print dialog: the first picks the file printer,
// the second finds it chosen already; each writes a PDF of one page.
TEST_F(MainWindowShare, TwoPrintsInARowEachWriteAPdf) {
    // The file printer writes into the current folder when nothing names another.
    const std::string out = dir.File("out");
    std::filesystem::create_directories(out);
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(out);
    struct TBack {
        std::filesystem::path Was;
        ~TBack() {
            std::filesystem::current_path(Was);
            ReleaseSettingsStore();
            SetSettingsStoreFactory(nullptr);
            DoneRegistryService();
        }
    } back{was};
    // The program's settings, where the printer chosen is remembered.
    std::filesystem::create_directories(dir.File("data"));
    InitRegistryService({dir.File("zuffalo"), {}, dir.File("data") + "/"});
    RegistryService()->SetRegistryFile(dir.File("settings.db"));
    InstallSettingsStore();
    for (const auto mode : {testing_print::TDialogDriver::Pick, testing_print::TDialogDriver::Preselected}) {
        SCOPED_TRACE(mode == testing_print::TDialogDriver::Pick ? "first" : "second");
        testing_print::TDialogDriver driver;
        driver.Mode = mode;
        driver.Run([&] { window->MenuItem("mnuFilePrint")->Click(); });
        EXPECT_TRUE(driver.DialogShown);
        EXPECT_EQ(driver.Selected, testing_print::TDialogDriver::FilePrinter());
        std::vector<std::filesystem::path> written;
        for (const auto& e : std::filesystem::directory_iterator(out))
            written.push_back(e.path());
        ASSERT_EQ(written.size(), 1u);
        const std::string info = testkit::MustRunTool("pdfinfo '" + written[0].string() + "'");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // Out of the way, so that the next print writes a file of its own.
        std::filesystem::rename(written[0],
                                dir.File(mode == testing_print::TDialogDriver::Pick ? "1.pdf" : "2.pdf"));
        EXPECT_TRUE(FilesStarting(dir.File("tmp"), "Zuff_Print").empty());
    }
    EXPECT_TRUE(window->Showing());
}

// Print, then File, Quit as the job starts: the job ends, the application's loop returns and the program can
// exit. In a child process, as quitting cannot be taken back; a loop that never returns is cut off there.
TEST_F(MainWindowShare, QuitDuringAPrintEndsTheProgram) {
    if (!testkit::InTestChild()) {
        EXPECT_EQ(testkit::RunCurrentTestInChild({}), 0);
        return;
    }
    ASSERT_EQ(Application->MainForm(), window);
    // The file printer writes into the current folder when nothing names another.
    const std::string out = dir.File("out");
    std::filesystem::create_directories(out);
    ASSERT_EQ(chdir(out.c_str()), 0);
    testing_print::TDialogDriver driver;
    driver.Mode = testing_print::TDialogDriver::QuitWhilePrinting;
    driver.Quit = [this] { window->MenuItem("mnuFileQuit")->Click(); };
    driver.Start();
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            static_cast<TfrmZuffalo*>(data)->MenuItem("mnuFilePrint")->Click();
            return G_SOURCE_REMOVE;
        },
        window, nullptr);
    alarm(120);
    Application->Run();
    alarm(0);
    EXPECT_TRUE(driver.DialogShown);
    EXPECT_EQ(driver.Selected, testing_print::TDialogDriver::FilePrinter());
    EXPECT_TRUE(FilesStarting(dir.File("tmp"), "Zuff_Print").empty());
    EXPECT_TRUE(std::filesystem::is_empty(out)) << "nothing printed";
}

} // namespace
} // namespace zf
