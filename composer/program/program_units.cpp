#include "composer/program/program_units.h"

#include "catalog/catalog.h"
#include "catalog/views/class_registration.h"
#include "collection/commands/item_macro_expander.h"
#include "collection/commands/print_images.h"
#include "colour/palettes.h"
#include "composer/program/markup_pictures_unit.h"
#include "controls/unit_services.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_dataset.h"
#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_kinds.h"
#include "effects/frames/password_frame.h"
#include "effects/processor/item_export_painters.h"
#include "effects/raw_edits/raw_edits_unit.h"
#include "framework/deferred_free.h"
#include "framework/notifier_public.h"
#include "framework/om_unit.h"
#include "framework/progress.h"
#include "framework/queued_broadcast.h"
#include "framework/rfs_handles.h"
#include "framework/thread_service.h"
#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "framework/xom_thread.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/notify_balloon.h"
#include "helpers/ui/ui_unit.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/icc_profiles.h"
#include "import/import_unit.h"
#include "layout/bitmap/jpeg_layout_bitmap.h"
#include "layout/collage/image_caption.h"
#include "macros/picture_macro_parser.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"
#include "model/media_events.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/lcl/file_drag_drop.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/layers/gui_objects.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/layers/object_layer.h"
#include "scene3d/physics/bullet_physics.h"
#include "scene3d/shapes/extruded.h"
#include "scene3d/shapes/text_box.h"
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
#include "transfer/web/sign_in.h"
#include "transfer/web/skyvessa/skyvessa_service.h"
#include "transfer/web/smugmug/smugmug_service.h"
#include "transfer/web/zenfolio/zenfolio_service.h"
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

namespace zf {

void StartProgramUnits() {
    SetMainThreadId();
    OMInitialization();
    InitXomThreadGlobals();
    InitXomNotifierGlobals();
    InitAsyncBroadcastQueues();
    InitTranslation(DefaultResourceDir() + "locale");
    InitDBXOMDataLayer();
    InitRFSHandles();
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    VxSceneHostInit();
    VxControlsKitInit();
    // The 3D kit's classes, for stored scenes and the designer, whether or not a 3D scene is ever made:
    // scenes draw on the OpenGL canvas and move their bodies with Bullet.
    dxKitStart();
    dxStartGLCanvas();
    dxShapesStart();
    dxTextBoxStart();
    dxGUIObjectsStart();
    dxObjectLayersStart();
    dxStartBulletPhysics();
    InitBitmapFormats();
    InitImageFormats();
    InitRegistryService();
    InstallSettingsStore();
    SetDefaultAppIdentity();
    EnsureSettingsStore();
    SetProductIdentity();
    // How the database-backed lists copy query results, read once (0: by size, 1: memory, 2: swap file).
    TDBXOMDataSet::SetDataBufferType(
        static_cast<uint8_t>(ReadFromRegistry("", "DataBufferType", 0).AsInteger()));
    InitColorManagement();
    // The tag tables come before the metadata unit, which reads its settings once here.
    BuildTagTables();
    InitTifUnit();
    InitXMPUnit();
    // The image model, then the effect captions and catalogue of steps it lists.
    InitImageModelUnit();
    InitMediaEvents();
    // The program's options, which transfers and macros read.
    PublicOptions = Create<TOptions>();
    // The picture macros read the XMP schema model for their %xmp: look-ups.
    InitMacroUnit();
    // Picture items expand their texts through the macro parser and the custom script objects.
    InstallItemMacroExpander();
    // Steps hold titles, frame designs and recipes: their classes before the first step (the listed ones).
    InitEffectSteps();
    InitEffectCaptions();
    // Pictures another raw converter edited load with those edits.
    InitRawEditsUnit();
    // Protected portfolios and uploads ask with the password window, whose keep box remembers the password.
    InstallPasswordFramePrompt();
    // The catalog's tables and its "Sync Lock"; a thread works on a catalog only once one is registered for
    // it.
    InitCatalogUnit();
    // Exported copies of pictures take frames and captions through the effect processor.
    InstallItemExportPainters();
    ControlSetInit();
    StartMarkupPictures();
    RegisterCatalogViewClasses();
    // The helper library's dialogs, clipboard formats, drag source, notices and the display's screen size.
    InitHelperUi();
    ColorNameNotice = [](const std::string& text) { ShowMessageDlg(text); };
    // The web transfer services, with their workers from the settings.
    InitFacebookService();
    InitFlickrFileService();
    InitPicasawebService();
    InitSmugMugFileService();
    InitSkyvessaService();
    InitZenfolioService();
    // The clients' album choices open the album dialogs; Flickr's photo sets, keys and sign-in, SmugMug's
    // albums and Zenfolio's photo sets have their own.
    InstallAlbumDialogs();
    InstallFlickrDialogs();
    InstallSmugMugDialog();
    InstallZenfolioDialog();
    // Browser sign-ins wait on the program's task dialog (OK once signed in, Cancel to give up).
    SetSignInQuestion([](const std::string& text, const std::string& subText) {
        return AskMessageDlgSub(text, subText, {mbOK, mbCancel}) == mrOk ? saOK : saCancel;
    });
    InitFTPFileService();
    InitSMTPService();
    InitBatchService();
    InitCollage();
    // Collages and print pages read their pictures through the layout formats.
    InitLayoutBitmapFormats();
    InitPrintTemplates();
    // The import profile service, which runs copy and import profiles on its workers.
    InitImportUnit();
    // The script host last: its libraries bind what every unit above made.
    InitScriptingUnit();
}

void EndProgramUnits() {
    DoneScriptingUnit();
    DoneImportUnit();
    DonePrintTemplates();
    DoneCollage();
    DoneLayoutBitmapFormats();
    DoneBatchService();
    // The embedded HTTP servers that scripts started, with their services.
    DoneHTTPServerUnit();
    DoneSMTPService();
    DoneFTPFileService();
    SetSignInQuestion(nullptr);
    UninstallZenfolioDialog();
    UninstallSmugMugDialog();
    UninstallFlickrDialogs();
    UninstallAlbumDialogs();
    DoneZenfolioService();
    DoneSkyvessaService();
    DoneSmugMugFileService();
    DonePicasawebService();
    DoneFlickrFileService();
    DoneFacebookService();
    DoneGeneralServices();
    DoneHelperUi();
    EndMarkupPictures();
    ControlSetDone();
    UninstallItemExportPainters();
    DoneCatalogUnit();
    UninstallPasswordFramePrompt();
    DoneRawEditsUnit();
    DoneEffectCaptions();
    DoneEffectSteps();
    UninstallItemMacroExpander();
    DoneMacroUnit();
    TOptions* options = PublicOptions;
    DoneMediaEvents();
    DoneImageModelUnit();
    FreeAndNil(options);
    DoneXMPUnit();
    DoneTifUnit();
    DoneTagTables();
    DoneColorManagement();
    ReleaseSettingsStore();
    DoneBitmapFormats();
    FreeAniThread();
    dxKitDone();
    VxControlsKitDone();
    VxSceneKitDone();
    VxKitDoneGdiPlus();
    DoneTranslation();
    DoneRegistryService();
    DoneRFSHandles();
    DonePublicGarbage();
    DoneVisualFeedbackNotifier();
    DoneProgressController();
    DoneAsyncBroadcastQueues();
    DoneXomNotifierGlobals();
}

} // namespace zf
