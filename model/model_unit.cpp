/*
 * Defines the image model's shared globals, fills them at program start and releases them at the
 * end. InitImageModelUnit creates the lists, locks and mappings, reads the settings through
 * ReadFromRegistry and sees to it that a user is signed in, then builds the extension lists and
 * captions. The thumbnail option source it registers looks at PublicOptions on each call, so the
 * program can set that pointer later. DoneImageModelUnit withdraws that source first and then
 * frees the created objects.
 */
#include "model/model_unit.h"

#include "framework/named_lock.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "imaging/formats/non_image_bitmap.h"
#include "model/options.h"
#include "model/sidecars.h"
#include "model/small_settings.h"
#include "model/unit_routines.h"
#include "model/users.h"
#include "rtl/string_list.h"
#include "xmp/schema/meta_mappings.h"

namespace zf {

std::string WatermarksFolder;
std::string WaterMarkText;
// The list, lock and mapping pointers are null before InitImageModelUnit and again after
// DoneImageModelUnit, so static initialisers and late shutdown code must not use them.
TStringList* SupportedExtensions = nullptr;
TCustomPhantomExtensions* SidecarExtensions = nullptr;
TStringList* TemplatePasswordList = nullptr;
TStringList* PasswordList = nullptr;
bool HackedCanonPSSupport = false;
bool UNCFileNames = true;
TUniqueFileNameSettings UniqueFileNameSettings;
TOptions* PublicOptions = nullptr;
TObject* PublicThumbSettings = nullptr;
bool PublicVerifyOnCopy = false;
TSyncState FullSyncState;
TxomCriticalSection* StreamCritical = nullptr;
TxomCriticalSection* ThumbCritical = nullptr;
int32_t ThumbInterpolation = 6;
bool PreviewMode = false;
bool TravelMode = false;
bool DoBreak = false;
TImageMetaMappings* ImageIPTCMapping = nullptr;
TImageMetaMappings* ImageXMPMapping = nullptr;
TStringList* UnSaveableExtensions = nullptr;
TStringList* SupportedMusicExtensions = nullptr;
TStringList* NonImageExtensions = nullptr;
std::string RenameRulesFile;

namespace {

TcvUser* gCurrentUser = nullptr;

constexpr const char* PhotoshopNameSpace = "http://ns.adobe.com/photoshop/1.0/";
constexpr const char* DublinCoreNameSpace = "http://purl.org/dc/elements/1.1/";

void MakeExtensionLists() {
    UnSaveableExtensions = Create<TStringList>();
    NonImageExtensions = Create<TStringList>();
    SupportedMusicExtensions = Create<TStringList>();
    UnRegisterNonImageFormats();
    if (NonImageExtensions->Count() > 0) RegisterNonImageFormats();
    RebuildSupportedExtensions();
    // Entries carry the leading dot and upper case, the form in which a file's extension is looked
    // up; a new entry needs the same form.
    for (const char* extension :
         {".EPS", ".CRW", ".CR2", ".FFF", ".3FR", ".ARW", ".IIQ", ".SR2", ".MOS", ".RW2", ".RWL", ".ERF", ".NEF", ".NRW",
          ".PEF", ".RAW", ".X3F", ".MRW", ".ORF", ".ORD", ".DNG", ".RAF", ".DCR", ".KDC", ".SRF", ".SRW", ".PSD",
          ".PSB", ".PDD", ".PCD", ".PSP", ".PSPIMAGE", ".AVI", ".LZN", ".JFIF", ".RLE", ".DIB", ".STN", ".AI", ".CUT",
          ".CEL", ".PIC", ".HDR", ".SGI", ".RGBA", ".RGB", ".BW", ".RPF", ".RLA", ".WIN", ".VDA", ".ICB", ".FAX",
          ".PDF"})
        UnSaveableExtensions->Add(extension);
    for (const char* extension : {".MP3", ".WAV", ".MP2", ".OGG", ".AAC", ".M4A", ".FLAC", ".4MP"})
        SupportedMusicExtensions->Add(extension);
    RenameRulesFile = DefaultAppDataDir() + "RenameRules.imb";
    const std::string shipped = WideChangeFileExt(RenameRulesFile, ".imbinst");
    // The shipped rules are copied just while no rules file exists, so rules the user has changed
    // survive the next start. With neither file present nothing is copied.
    if (!WideFileExists(RenameRulesFile) && WideFileExists(shipped)) WideCopyFile(shipped, RenameRulesFile, true);
}

bool ReadBoolSetting(const std::string& key, const std::string& name, bool defaultValue) {
    return ReadFromRegistry(key, name, defaultValue).AsBoolean();
}

} // namespace

TcvUser* CurrentUser() { return gCurrentUser; }

void SetCurrentUser(TcvUser* user) {
    // Without this check, setting the same user again would free the object that is still current.
    if (user == gCurrentUser) return;
    TcvUser* previous = gCurrentUser;
    // The pointer moves on before the old user is freed, so code running during that destruction
    // does not get the dying object from CurrentUser. Null is accepted and leaves nobody signed
    // in.
    gCurrentUser = user;
    if (previous) previous->Free();
}

void InitImageModelUnit() {
    IgnoreTranslationProperty(TXMPSyncReadSettings::StaticClass(), "StoreCategoryGUID");
    IgnoreTranslationProperty(TXMPSyncWriteSettings::StaticClass(), "StoreCategoryGUID");
    WatermarksFolder = DefaultAppDataDir() + "Watermarks/";
    SupportedExtensions = Create<TStringList>();
    SupportedExtensions->SetCaseSensitive(false);
    SupportedExtensions->SetSorted(true);
    SidecarExtensions = Create<TCustomPhantomExtensions>();
    SidecarExtensions->Initialize();
    TemplatePasswordList = Create<TStringList>();
    PasswordList = Create<TStringList>();

    HackedCanonPSSupport = ReadBoolSetting("", "HackedCanonPSSupport", false);
    UNCFileNames = ReadBoolSetting("", "UNCFileNames", true);
    // These fallbacks repeat the initialisers of TUniqueFileNameSettings; change both together,
    // since the values read here replace the initial ones.
    UniqueFileNameSettings.NumberLength = ReadFromRegistry("UniqueFileNameSettings", "NumberLength", 3).AsInteger();
    UniqueFileNameSettings.PreSeparator = ReadFromRegistry("UniqueFileNameSettings", "PreSeparator", "(").AsString();
    UniqueFileNameSettings.PostSeparator = ReadFromRegistry("UniqueFileNameSettings", "PostSeparator", ")").AsString();
    // Here a stored 2 counts as on, while VerifyOnCopy below is on for exactly 1.
    UniqueFileNameSettings.MultiDotted = ReadFromRegistry("UniqueFileNameSettings", "MultiDotted", 0).AsInteger() != 0;

    PublicOptions = nullptr;
    PublicThumbSettings = nullptr;
    PublicVerifyOnCopy = ReadFromRegistry("", "VerifyOnCopy", 0).AsInteger() == 1;
    // Gives the set with each member present: 255 has bits 0 to 7 set, of which IntegerToSyncState
    // reads bits 0 to 2. The set then packs to 1 + 2 + 4 = 7 and unpacks to the same three
    // members.
    FullSyncState = IntegerToSyncState(SyncStateToInteger(IntegerToSyncState(255)));

    StreamCritical = Create<TxomCriticalSection>("uWallsched.StreamCritical");
    ThumbCritical = Create<TxomCriticalSection>("uWallSched.ThumbCritical");

    // A user set before this call is kept. Otherwise an administrator with full rights is made, so
    // CurrentUser is not null once start-up is done.
    if (!gCurrentUser) {
        auto* admin = Create<TcvUser>();
        admin->SetGUID(MainAdminGUID);
        admin->SetUserName("Admin");
        admin->SetFullUserName("Administrator");
        admin->Authorization()->AllowAll();
        gCurrentUser = admin;
    }

    ThumbInterpolation = ReadFromRegistry("", "ThumbInterpolator", 6).AsInteger();
    PreviewMode = false;
    TravelMode = false;

    ImageIPTCMapping = Create<TImageMetaMappings>();
    ImageIPTCMapping->AddMapping("ImageName", "", "ObjectName");
    ImageIPTCMapping->AddMapping("ImageDescription", "", "ImageCaption");
    ImageIPTCMapping->AddMapping("UDF1", "", "Copyright");
    // One picture property may stand for several fields: UDF2 has two entries here and two in the
    // XMP list, so a search by property can match more than once.
    ImageIPTCMapping->AddMapping("UDF2", "", "ByLine");
    ImageIPTCMapping->AddMapping("UDF2", "", "ImageCredit");
    ImageXMPMapping = Create<TImageMetaMappings>();
    ImageXMPMapping->AddMapping("ImageName", PhotoshopNameSpace, "photoshop:headline");
    ImageXMPMapping->AddMapping("ImageDescription", DublinCoreNameSpace, "dc:description");
    ImageXMPMapping->AddMapping("UDF1", DublinCoreNameSpace, "dc:rights");
    ImageXMPMapping->AddMapping("UDF2", PhotoshopNameSpace, "photoshop:credit");
    ImageXMPMapping->AddMapping("UDF2", DublinCoreNameSpace, "dc:creator");

    MakeExtensionLists();
    FillModelCaptions();
    // Pictures of non-image files are asked in the thumbnail size the options hold.
    SetNonImageThumbOptionsSource([](TNonImageThumbOptions& options) {
        // PublicOptions is null until the program sets it; the false result then comes with the
        // passed options unchanged.
        if (!PublicOptions) return false;
        options.ThumbSize = PublicOptions->ThumbSize();
        options.UseMediumSizeCache = PublicOptions->UseMediumSizeCache();
        options.MediumImageWidth = PublicOptions->MediumImageWidth();
        return true;
    });
}

void DoneImageModelUnit() {
    // Withdrawn before PublicOptions is cleared and the lists go, so no thumbnail request reaches
    // this unit during the teardown.
    SetNonImageThumbOptionsSource(nullptr);
    PublicOptions = nullptr;
    PublicThumbSettings = nullptr;
    WriteToRegistry("", "PreviewMode", PreviewMode ? 1 : 0);
    FreeAndNil(UnSaveableExtensions);
    FreeAndNil(NonImageExtensions);
    FreeAndNil(ImageIPTCMapping);
    FreeAndNil(ImageXMPMapping);
    // Also sets the pointer to null, so a later InitImageModelUnit would make a new administrator.
    FreeAndNil(gCurrentUser);
    FreeAndNil(StreamCritical);
    FreeAndNil(ThumbCritical);
    FreeAndNil(PasswordList);
    FreeAndNil(TemplatePasswordList);
    FreeAndNil(SidecarExtensions);
    FreeAndNil(SupportedExtensions);
    FreeAndNil(SupportedMusicExtensions);
}

} // namespace zf
