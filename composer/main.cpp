// Zuffalo's program body: brings up the runtime, the framework's threads and notifier, the settings store and
// the application identity in the order the units need them, runs the main window until it closes (opening
// the picture named on the command line), and shuts down in reverse order. --help and --version answer as
// GNU programs do, without starting anything.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "effects/processor/item_export_painters.h"
#include "effects/batch/effect_steps_unit.h"
#include "effects/frames/password_frame.h"
#include "effects/raw_edits/raw_edits_unit.h"
#include "catalog/catalog.h"
#include "catalog/views/class_registration.h"
#include "collection/commands/item_macro_expander.h"
#include "collection/commands/print_images.h"
#include "colour/palettes.h"
#include "composer/main_window.h"
#include "controls/unit_services.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_dataset.h"
#include "effects/effect_kinds.h"
#include "framework/deferred_free.h"
#include "framework/notifier_public.h"
#include "framework/progress.h"
#include "framework/rfs_handles.h"
#include "framework/thread_service.h"
#include "framework/queued_broadcast.h"
#include "framework/om_unit.h"
#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "framework/xom_thread.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/settings_access.h"
#include "layout/collage/image_caption.h"
#include "platform/lcl/file_drag_drop.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/notify_balloon.h"
#include "helpers/ui/ui_unit.h"
#include "macros/picture_macro_parser.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/icc_profiles.h"
#include "metadata/tag_tables.h"
#include "platform/lcl/application.h"
#include "metadata/tif_unit.h"
#include "model/media_events.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/main_queue.h"
#include "scene3d/layers/kit_start.h"
#include "import/import_unit.h"
#include "scripting/scripting_unit.h"
#include "transfer/ftp/ftp_service.h"
#include "transfer/mail/smtp_service.h"
#include "transfer/server/http_server.h"
#include "transfer/web/dialogs/album_dialogs.h"
#include "transfer/web/dialogs/flickr_photo_set_dialog.h"
#include "transfer/web/dialogs/smugmug_album_dialog.h"
#include "transfer/web/dialogs/zenfolio_photo_set_dialog.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/flickr/flickr_transfer.h"
#include "transfer/web/google/picasa_service.h"
#include "transfer/web/skyvessa/skyvessa_service.h"
#include "transfer/web/smugmug/smugmug_service.h"
#include "transfer/web/zenfolio/zenfolio_service.h"
#include "transfer/web/sign_in.h"
#include "vector/controls/controls_start.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "xmp/editor/xmp_unit.h"
#include "xmp/params/batch_service.h"

namespace {

const char* const UsageText =
    "Usage: zuffalo [OPTION]... [PICTURE]\n"
    "Zuffalo, a picture editor: open one picture, decorate it with speech balloons, texts, clip-art and\n"
    "face layers, and save it, print it or share it.\n"
    "\n"
    "PICTURE is opened in the window when it is given.\n"
    "\n"
    "  -portable, -usb      keep the settings in USB_AppData/xomRegistry.dat beside the program\n"
    "  -regFile FILE        keep the settings in FILE (a bare name lies in the application-data folder)\n"
    "  -a FOLDER            use FOLDER as the application-data folder\n"
    "      --help           display this help and exit\n"
    "      --version        output version information and exit\n";

// The picture named on the command line: the last argument that is neither an option nor an option's value.
std::string PictureArgument(int argc, char** argv) {
    std::string picture;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-regFile" || arg == "-a") {
            ++i;
        } else if (!arg.empty() && arg[0] != '-') {
            picture = arg;
        }
    }
    return picture;
}

// Answers --help and --version; true when the program is to stop there.
bool AnsweredInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(UsageText, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zuffalo %s\n", zf::ZuffaloVersion);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (AnsweredInformation(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    zf::SetMainThreadId();
    zf::OMInitialization();
    zf::InitXomThreadGlobals();
    zf::InitXomNotifierGlobals();
    zf::InitAsyncBroadcastQueues();
    zf::InitTranslation(zf::DefaultResourceDir() + "locale");
    zf::InitDBXOMDataLayer();
    zf::InitRFSHandles();
    zf::VxKitInit();
    zf::VxKitInitGdiPlus();
    zf::VxSceneKitInit();
    zf::VxScenePaintInit();
    zf::VxSceneHostInit();
    zf::VxControlsKitInit();
    // The 3D kit's classes, for stored scenes and the designer, whether or not a 3D scene is ever made.
    zf::dxKitStart();
    zf::InitBitmapFormats();
    zf::InitImageFormats();
    // A damaged settings file is set aside by the service; settings that cannot be kept at all end here.
    try {
        zf::InitRegistryService();
        zf::InstallSettingsStore();
        zf::SetDefaultAppIdentity();
        zf::EnsureSettingsStore();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zuffalo: %s\n", e.what());
        return 1;
    }
    zf::SetProductIdentity();
    // How the database-backed lists copy query results, read once (0: by size, 1: memory, 2: swap file).
    zf::TDBXOMDataSet::SetDataBufferType(
        static_cast<uint8_t>(zf::ReadFromRegistry("", "DataBufferType", 0).AsInteger()));
    zf::InitColorManagement();
    // The tag tables come before the metadata unit, which reads its settings once here.
    zf::BuildTagTables();
    zf::InitTifUnit();
    zf::InitXMPUnit();
    // The image model, then the effect captions and catalogue of steps it lists.
    zf::InitImageModelUnit();
    zf::InitMediaEvents();
    // The program's options, which transfers and macros read.
    zf::PublicOptions = zf::Create<zf::TOptions>();
    // The picture macros read the XMP schema model for their %xmp: look-ups.
    zf::InitMacroUnit();
    // Picture items expand their texts through the macro parser and the custom script objects.
    zf::InstallItemMacroExpander();
    // Steps hold titles, frame designs and recipes: their classes before the first step (the listed ones).
    zf::InitEffectSteps();
    zf::InitEffectCaptions();
    // Pictures another raw converter edited load with those edits.
    zf::InitRawEditsUnit();
    // Protected portfolios and uploads ask with the password window, whose keep box remembers the password.
    zf::InstallPasswordFramePrompt();
    // The catalog's tables and its "Sync Lock"; a thread works on a catalog only once one is registered for it.
    zf::InitCatalogUnit();
    // Exported copies of pictures take frames and captions through the effect processor.
    zf::InstallItemExportPainters();
    zf::InitDragFileSource();
    zf::InitNotifyBalloon();
    zf::ControlSetInit();
    zf::RegisterCatalogViewClasses();
    zf::InitControlSetMessages();
    zf::InitServiceMessages();
    zf::ColorNameNotice = [](const std::string& text) { zf::ShowMessageDlg(text); };
    // The web transfer services, with their workers from the settings.
    zf::InitFacebookService();
    zf::InitFlickrFileService();
    zf::InitPicasawebService();
    zf::InitSmugMugFileService();
    zf::InitSkyvessaService();
    zf::InitZenfolioService();
    // The clients' album choices open the album dialogs; Flickr's photo sets, keys and sign-in, SmugMug's
    // albums and Zenfolio's photo sets have their own.
    zf::InstallAlbumDialogs();
    zf::InstallFlickrDialogs();
    zf::InstallSmugMugDialog();
    zf::InstallZenfolioDialog();
    // Browser sign-ins wait on the program's task dialog (OK once signed in, Cancel to give up).
    zf::SetSignInQuestion([](const std::string& text, const std::string& subText) {
        return zf::AskMessageDlgSub(text, subText, {zf::mbOK, zf::mbCancel}) == zf::mrOk ? zf::saOK : zf::saCancel;
    });
    zf::InitFTPFileService();
    zf::InitSMTPService();
    zf::InitBatchService();
    zf::InitCollage();
    zf::InitPrintTemplates();
    // The import profile service, which runs copy and import profiles on its workers.
    zf::InitImportUnit();
    // The script host last: its libraries bind what every unit above made.
    zf::InitScriptingUnit();

    zf::CheckSynchronize();
    int status = 0;
    try {
        zf::TApplication* app = zf::InitApplication();
        app->SetTitle("Zuffalo");
        // The kit's timers (animations, carets, feedback) run from the loop.
        const int timers = zf::AddLoopTick([] { zf::TimerTick(); }, [] { return zf::NextTimerDue(); });
        zf::TfrmZuffalo* window = nullptr;
        app->CreateForm(window);
        if (const std::string notice = zf::TakeSettingsNotice(); !notice.empty())
            zf::ForceQueue([notice] {
                zf::ShowTaskMessage(zf::TranslateText("Settings"), notice, "", "", {zf::mbOK}, zf::mtWarning);
            });
        const std::string picture = PictureArgument(argc, argv);
        if (!picture.empty()) {
            // A relative name is the shell's: taken against the folder the program was started in.
            std::error_code ec;
            const std::filesystem::path full = std::filesystem::absolute(picture, ec);
            const std::string name = ec ? picture : full.lexically_normal().string();
            zf::ForceQueue([window, name] { window->LoadImage(name); });
        }
        app->Run();
        zf::RemoveLoopTick(timers);
        zf::DoneApplication();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zuffalo: %s\n", e.what());
        status = 1;
    }

    zf::DoneScriptingUnit();
    zf::DoneImportUnit();
    zf::DonePrintTemplates();
    zf::DoneCollage();
    zf::DoneBatchService();
    // The embedded HTTP servers that scripts started, with their services.
    zf::DoneHTTPServerUnit();
    zf::DoneSMTPService();
    zf::DoneFTPFileService();
    zf::SetSignInQuestion(nullptr);
    zf::UninstallZenfolioDialog();
    zf::UninstallSmugMugDialog();
    zf::UninstallFlickrDialogs();
    zf::UninstallAlbumDialogs();
    zf::DoneZenfolioService();
    zf::DoneSkyvessaService();
    zf::DoneSmugMugFileService();
    zf::DonePicasawebService();
    zf::DoneFlickrFileService();
    zf::DoneFacebookService();
    zf::DoneGeneralServices();
    zf::DoneServiceMessages();
    zf::DoneNotifyBalloon();
    zf::DoneDragFileSource();
    zf::ControlSetDone();
    zf::UninstallItemExportPainters();
    zf::DoneCatalogUnit();
    zf::UninstallPasswordFramePrompt();
    zf::DoneRawEditsUnit();
    zf::DoneEffectCaptions();
    zf::DoneEffectSteps();
    zf::UninstallItemMacroExpander();
    zf::DoneMacroUnit();
    zf::TOptions* options = zf::PublicOptions;
    zf::DoneMediaEvents();
    zf::DoneImageModelUnit();
    zf::FreeAndNil(options);
    zf::DoneXMPUnit();
    zf::DoneTifUnit();
    zf::DoneTagTables();
    zf::DoneColorManagement();
    zf::ReleaseSettingsStore();
    zf::DoneBitmapFormats();
    zf::FreeAniThread();
    zf::dxKitDone();
    zf::VxControlsKitDone();
    zf::VxSceneKitDone();
    zf::VxKitDoneGdiPlus();
    zf::DoneTranslation();
    zf::DoneRegistryService();
    zf::DoneRFSHandles();
    zf::DonePublicGarbage();
    zf::DoneVisualFeedbackNotifier();
    zf::DoneProgressController();
    zf::DoneAsyncBroadcastQueues();
    zf::DoneXomNotifierGlobals();
    return status;
}
