/*
 * Keeps the settings of an import profile, streams them to and from a file, and builds the target
 * and mirror folder paths from them. The constructor creates the nested objects and fills in the
 * starting values; loading then copies stored values into those same objects through the setters.
 * The two script texts travel beside the published properties as binary blocks. Folder masks are
 * joined as plain text with their macros unexpanded, so whoever uses a path must still expand
 * them. BeforeDestruction frees the nested objects, after which the profile must not be streamed,
 * assigned or asked for a folder.
 */
#include "import/download_profile.h"

#include "catalog/catalog_props.h"
#include "effects/rename_settings.h"
#include "framework/filer.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/windows_folders.h"
#include "model/image_details.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/streams.h"

namespace zf {

namespace {

// The block-end macro text "%/" stands aside while separators are worked on.
constexpr char kFolderMacroSlash[] = "%/";
// Holds neither "/" nor "\", so replacing separators and stripping them from the ends cannot touch
// a macro that is standing aside.
constexpr char kFolderStandIn[] = "~@";

// Ends with a separator, so the constructor can append a folder name directly.
std::string PicturesFolder() { return WideIncludeTrailingPathDelimiter(WindowsMyPicturesDir()); }

// Writes the bare text with no length or end mark. ReadScript therefore takes everything up to the
// end of the stream as the script, and the two must change together.
void WriteScript(TStringList* script, TStream* stream) {
    const std::string text = script->Text();
    stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// A block that cannot be read leaves the script empty.
void ReadScript(TStringList* script, TStream* stream) {
    // Cleared before anything can fail, so an early return or an error never leaves the lines of
    // an earlier script in place.
    script->Clear();
    try {
        const int64_t size = stream->Size() - stream->Position();
        // Accepts 1 to 16,777,216 bytes. The limit is tested before the buffer is allocated, so a
        // damaged size cannot ask for a huge block.
        if (size <= 0 || size > 16 * 1024 * 1024) return;
        std::string text(static_cast<size_t>(size), '\0');
        stream->ReadBuffer(text.data(), size);
        script->SetText(text);
    } catch (Exception&) {
        // The error ends here rather than in the loader, so a bad script block does not by itself
        // stop the rest of the profile from loading.
        script->Clear();
    }
}

} // namespace

// Only joins text, so DefaultAppDataDir must already end with a separator. The result ends with
// "/" and a file name can follow directly.
std::string ImportProfilesFolder() { return DefaultAppDataDir() + "ImportProfiles/"; }

// --- THandlerScript -----------------------------------------------------------------------------

ZF_PUBLISHED(THandlerScript) {
    using T = THandlerScript;
    // The quoted names are the keys in stored profiles; renaming one means that older files no
    // longer find their property.
    c.Property("Script", &T::Script, &T::SetScript);
    c.Property("Checked", &T::Checked, &T::SetChecked).Default(true);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("Parameters", &T::Parameters, &T::SetParameters).Kind(tkWString);
}

// The four lines form a single if/else statement, so their order matters and only the last ends
// with a semicolon. They are just the starting text: SetScript and Assign replace them as a whole.
THandlerScript::THandlerScript(TCollection* collection) : TXOMObject(collection), FScript(new TStringList()) {
    FScript->Add("if ImageItem.CopyFile (TargetFile, True, False, True, False) then");
    FScript->Add("  HandlerResult := hrHandled");
    FScript->Add("else");
    FScript->Add("  HandlerResult := hrDoDefault;");
}

THandlerScript::~THandlerScript() { delete FScript; }

// Copies the lines, so the caller keeps value; null leaves the present script in place.
void THandlerScript::SetScript(TStringList* value) {
    if (value) FScript->Assign(value);
}

// A source of another class skips the block and gets only what the inherited Assign does with it.
void THandlerScript::Assign(TOMObject* source) {
    if (auto* other = dynamic_cast<THandlerScript*>(source)) {
        FScript->Assign(other->FScript);
        FFileName = other->FFileName;
        FChecked = other->FChecked;
    }
    TXOMObject::Assign(source);
}

ZF_IMPLEMENT_CLASS(THandlerScripts)

THandlerScripts::THandlerScripts(TPersistent* owner, const std::string& name)
    : TXOMClass(THandlerScript::StaticClass(), owner, name) {}

THandlerScript* THandlerScripts::Items(int index) const {
    return static_cast<THandlerScript*>(TXOMClass::Items(index));
}

// --- TDownloadProfile ---------------------------------------------------------------------------

ZF_PUBLISHED(TDownloadProfile) {
    using T = TDownloadProfile;
    // Each Default repeats the initial value given in the header or in the constructor's field
    // setup. Streaming omits a value equal to its default, so a change on one side alone would
    // alter what existing profiles load as.
    c.Property("ProfileName", &T::ProfileName, &T::SetProfileName).Kind(tkWString);
    c.Property("ImageLocation", &T::ImageLocation, &T::SetImageLocation).Kind(tkWString);
    c.Property("ImportFolderState", &T::ImportFolderState, &T::SetImportFolderState).Default(fpsNormal);
    c.Property("IncludeSubfolders", &T::IncludeSubfolders, &T::SetIncludeSubfolders).Default(true);
    c.Property("EventName", &T::EventName, &T::SetEventName).Kind(tkWString);
    c.Property("PromptForEventName", &T::PromptForEventName, &T::SetPromptForEventName).Default(false);
    c.Property("TargetFolderName", &T::TargetFolderName, &T::SetTargetFolderName).Kind(tkWString);
    c.Property("TargetSubfolderName", &T::TargetSubfolderName, &T::SetTargetSubfolderName);
    c.Property("TargetNamingRule", &T::TargetNamingRule, &T::SetTargetNamingRule);
    c.Property("DuplicateHandling", &T::DuplicateHandling, &T::SetDuplicateHandling).Default(ddSkip);
    c.Property("VerifyDownloadedImages", &T::VerifyDownloadedImages, &T::SetVerifyDownloadedImages).Default(false);
    c.Property("DeleteFromSource", &T::DeleteFromSource, &T::SetDeleteFromSource).Default(false);
    c.Property("AutoRotate", &T::AutoRotate, &T::SetAutoRotate).Default(false);
    c.Property("MarkReadOnly", &T::MarkReadOnly, &T::SetMarkReadOnly).Default(false);
    c.Property("ExifDateTime", &T::ExifDateTime, &T::SetExifDateTime).Default(false);
    c.Property("CreateThumbnails", &T::CreateThumbnails, &T::SetCreateThumbnails).Default(true);
    c.Property("FolderNamesAsLabels", &T::FolderNamesAsLabels, &T::SetFolderNamesAsLabels).Default(sflNone);
    c.Property("AssignGEOLabels", &T::AssignGEOLabels, &T::SetAssignGEOLabels).Default(dglNone);
    c.Property("GEOReverseLookup", &T::GEOReverseLookup, &T::SetGEOReverseLookup).Default(false);
    c.Property("GEOGPXFiles", &T::GEOGPXFiles, &T::SetGEOGPXFiles);
    c.Property("GPXDeltaYear", &T::GPXDeltaYear, &T::SetGPXDeltaYear).Default(0);
    c.Property("GPXDeltaMonth", &T::GPXDeltaMonth, &T::SetGPXDeltaMonth).Default(0);
    c.Property("GPXDeltaDay", &T::GPXDeltaDay, &T::SetGPXDeltaDay).Default(0);
    c.Property("GPXDeltaHour", &T::GPXDeltaHour, &T::SetGPXDeltaHour).Default(0);
    c.Property("GPXDeltaMinute", &T::GPXDeltaMinute, &T::SetGPXDeltaMinute).Default(0);
    c.Property("GPXDeltaSecond", &T::GPXDeltaSecond, &T::SetGPXDeltaSecond).Default(0);
    c.Property("GPXDeltaMillisecond", &T::GPXDeltaMillisecond, &T::SetGPXDeltaMillisecond).Default(0);
    c.Property("ApplyScripting", &T::ApplyScripting, &T::SetApplyScripting).Default(false);
    c.Property("RunPreprocessingScript", &T::RunPreprocessingScript, &T::SetRunPreprocessingScript).Default(false);
    c.Property("PreprocessingScriptFile", &T::PreprocessingScriptFile, &T::SetPreprocessingScriptFile)
        .Kind(tkWString);
    c.Property("PreprocessingScriptParameters", &T::PreprocessingScriptParameters,
               &T::SetPreprocessingScriptParameters)
        .Kind(tkWString);
    c.Property("RunPostprocessingScript", &T::RunPostprocessingScript, &T::SetRunPostprocessingScript)
        .Default(false);
    c.Property("PostprocessingScriptFile", &T::PostprocessingScriptFile, &T::SetPostprocessingScriptFile)
        .Kind(tkWString);
    c.Property("PostprocessingScriptParameters", &T::PostprocessingScriptParameters,
               &T::SetPostprocessingScriptParameters)
        .Kind(tkWString);
    c.Property("RunHandlerScripts", &T::RunHandlerScripts, &T::SetRunHandlerScripts).Default(false);
    c.Property("HandlerScripts", &T::HandlerScripts, &T::SetHandlerScripts);
    c.Property("RunBatch", &T::RunBatch, &T::SetRunBatch).Default(false);
    c.Property("BatchFile", &T::BatchFile, &T::SetBatchFile).Kind(tkWString);
    c.Property("MirrorFile", &T::MirrorFile, &T::SetMirrorFile).Default(mfNoMirror);
    c.Property("MirrorSource", &T::MirrorSource, &T::SetMirrorSource).Default(msOriginal);
    c.Property("MirrorToFolder", &T::MirrorToFolder, &T::SetMirrorToFolder).Kind(tkWString);
    c.Property("MirrorSubfolder", &T::MirrorSubfolder, &T::SetMirrorSubfolder).Kind(tkWString);
    c.Property("IsMTPProfile", &T::IsMTPProfile, &T::SetIsMTPProfile).Default(false);
    c.Property("MTPDeviceID", &T::MTPDeviceID, &T::SetMTPDeviceID).Kind(tkWString);
    // Has no Default, unlike the other enumerated settings; its starting value, both profile
    // types, is set in the header.
    c.Property("ProfileType", &T::ProfileType, &T::SetProfileType);
    c.Property("PortfolioCollection", &T::PortfolioCollection, &T::SetPortfolioCollection).Default(pcDoNotUse);
    c.Property("PortfolioGUID", &T::PortfolioGUID, &T::SetPortfolioGUID);
    c.Property("PortfolioName", &T::PortfolioName, &T::SetPortfolioName).Kind(tkWString);
    c.Property("CollectionGUID", &T::CollectionGUID, &T::SetCollectionGUID);
    c.Property("CollectionName", &T::CollectionName, &T::SetCollectionName).Kind(tkWString);
    c.Property("VersionCombiDetection", &T::VersionCombiDetection, &T::SetVersionCombiDetection).Default(true);
    c.Property("VersionCombiDetectionType", &T::VersionCombiDetectionType, &T::SetVersionCombiDetectionType)
        .Default(rvdOTHER_RAW);
    c.Property("PlaceholderGUID", &T::PlaceholderGUID, &T::SetPlaceholderGUID);
    c.Property("ApplyDetail", &T::ApplyDetail, &T::SetApplyDetail).Default(false);
    c.Property("DetailsXMP", &T::DetailsXMP, &T::SetDetailsXMP);
    c.Property("AssignCatalogLabels", &T::AssignCatalogLabels, &T::SetAssignCatalogLabels).Default(true);
    c.Property("EventNameAsCatalogLabel", &T::EventNameAsCatalogLabel, &T::SetEventNameAsCatalogLabel)
        .Default(false);
    c.Property("CatalogLabels", &T::CatalogLabels, &T::SetCatalogLabels);
}

// The nested objects must exist before any property is read, because their setters copy into them
// without a null test. The folder texts set here are starting values that a loaded profile may
// replace.
TDownloadProfile::TDownloadProfile(TCollection* collection)
    : TXOMObject(collection), FMirrorToFolder(PicturesFolder() + "Corvanta Mirror") {
    FImageLocation = PicturesFolder();
    FTargetFolderName = PicturesFolder() + "Import";
    FTargetSubfolderName = Create<TRenameSettings>(nullptr);
    // An empty mask means no subfolder: BuildFolder then returns the base alone, so "/pics/Import"
    // gives "/pics/Import/".
    FTargetSubfolderName->SetMask("");
    FTargetSubfolderName->SetNumberOffset(1);
    FTargetNamingRule = Create<TRenameSettings>(nullptr);
    FTargetNamingRule->SetMask("%FileName.%FileExtension");
    FTargetNamingRule->SetNumberOffset(1);
    FGEOGPXFiles = new TStringList();
    FHandlerScripts = Create<THandlerScripts>(nullptr, "HandlerScripts");
    FDetailsXMP = Create<TImageDetail>(nullptr);
    FCatalogLabels = Create<TCatalogItemProps>(nullptr, citKeyWord, "CatalogLabels");
    FEventLabels = Create<TCatalogItemProps>(nullptr, citKeyWord, "EventLabels");
    FPreprocessingScript = new TStringList();
    FPostprocessingScript = new TStringList();
}

TDownloadProfile::~TDownloadProfile() = default;

// Counterpart of the constructor, so an object added there needs its release here, ahead of the
// inherited call. The pointers are set to null, so the getters return null from then on.
void TDownloadProfile::BeforeDestruction() {
    FreeAndNil(FTargetSubfolderName);
    FreeAndNil(FTargetNamingRule);
    delete FGEOGPXFiles;
    FGEOGPXFiles = nullptr;
    FreeAndNil(FHandlerScripts);
    FreeAndNil(FDetailsXMP);
    FreeAndNil(FCatalogLabels);
    FreeAndNil(FEventLabels);
    delete FPreprocessingScript;
    FPreprocessingScript = nullptr;
    delete FPostprocessingScript;
    FPostprocessingScript = nullptr;
    inherited::BeforeDestruction();
}

void TDownloadProfile::SetMirrorToFolder(const std::string& value) {
    if (value != FMirrorToFolder) FMirrorToFolder = value;
}

// Copies into the existing object instead of swapping pointers, so a pointer obtained from the
// getter stays valid. Null is ignored. The object setters below follow the same pattern.
void TDownloadProfile::SetTargetSubfolderName(TRenameSettings* value) {
    if (value) FTargetSubfolderName->Assign(value);
}

void TDownloadProfile::SetTargetNamingRule(TRenameSettings* value) {
    if (value) FTargetNamingRule->Assign(value);
}

void TDownloadProfile::SetGEOGPXFiles(TStringList* value) {
    if (value) FGEOGPXFiles->Assign(value);
}

void TDownloadProfile::SetHandlerScripts(THandlerScripts* value) {
    if (value) FHandlerScripts->Assign(value);
}

void TDownloadProfile::SetDetailsXMP(TImageDetail* value) {
    if (value) FDetailsXMP->Assign(value);
}

void TDownloadProfile::SetCatalogLabels(TCatalogItemProps* value) {
    if (value) FCatalogLabels->Assign(value);
}

void TDownloadProfile::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // The last argument is true only when the script has lines, so an empty script has no data to
    // store. The block names are storage keys and must stay as they are for existing profiles.
    filer->DefineBinaryProperty(
        "PreScriptStreamData", [this](TStream* s) { ReadScript(FPreprocessingScript, s); },
        [this](TStream* s) { WriteScript(FPreprocessingScript, s); }, FPreprocessingScript->Count() > 0);
    filer->DefineBinaryProperty(
        "PostScriptStreamData", [this](TStream* s) { ReadScript(FPostprocessingScript, s); },
        [this](TStream* s) { WriteScript(FPostprocessingScript, s); }, FPostprocessingScript->Count() > 0);
}

// The inherited copy runs first; the block then adds what is not published, such as the scripts.
// Event labels are not among the fields copied here. Since the file name comes along, a copy saved
// under FileName() goes to the source's file.
void TDownloadProfile::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TDownloadProfile*>(source); other && other != this) {
        FEventName = other->FEventName;
        FFileName = other->FFileName;
        FPreprocessingScript->Assign(other->FPreprocessingScript);
        FPostprocessingScript->Assign(other->FPostprocessingScript);
    }
}

void TDownloadProfile::SaveToFile(const std::string& fileName) {
    TXOMObject::SaveToFile(fileName);
    // Set only after the inherited save returns, so a save that throws leaves the previous name in
    // place.
    FFileName = fileName;
}

void TDownloadProfile::LoadFromFile(const std::string& fileName) {
    TXOMObject::LoadFromFile(fileName);
    // As in SaveToFile, a load that throws does not change the remembered name.
    FFileName = fileName;
}

// Works on text alone and touches no disk. For example, base "/pics" and sub "\2024\trip/" become
// "/pics/2024/trip/".
std::string TDownloadProfile::BuildFolder(const std::string& base, const std::string& sub) {
    std::string s = StringReplace(Trim(sub), kFolderMacroSlash, kFolderStandIn, {rfReplaceAll});
    // Converted before the stripping, so the loops need to look for "/" only; they remove repeated
    // separators too.
    s = StringReplace(s, "\\", "/", {rfReplaceAll});
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    while (!s.empty() && s.back() == '/') s.pop_back();
    s = StringReplace(s, kFolderStandIn, kFolderMacroSlash, {rfReplaceAll});
    // A sub that was empty or held only separators adds nothing, which avoids a doubled "/" at the
    // end.
    std::string result = WideIncludeTrailingPathDelimiter(Trim(base));
    if (!s.empty()) result += s + "/";
    // This second round covers base, whose backslashes have not been converted yet.
    result = StringReplace(result, kFolderMacroSlash, kFolderStandIn, {rfReplaceAll});
    result = StringReplace(result, "\\", "/", {rfReplaceAll});
    return StringReplace(result, kFolderStandIn, kFolderMacroSlash, {rfReplaceAll});
}

// The mask is read at each call, so a later change to the naming settings shows in the next
// result.
std::string TDownloadProfile::TargetFolder() const {
    return BuildFolder(FTargetFolderName, FTargetSubfolderName->Mask());
}

std::string TDownloadProfile::MirrorFolder() const {
    // Trimmed before the test, so a subfolder of blanks counts as empty. With mirror folder "/m",
    // subfolder "  " and target mask "2024" the result is "/m/2024/"; if both are empty it is
    // "/m/".
    std::string sub = Trim(FMirrorSubfolder);
    if (sub.empty()) sub = Trim(FTargetSubfolderName->Mask());
    return BuildFolder(FMirrorToFolder, sub);
}

} // namespace zf
