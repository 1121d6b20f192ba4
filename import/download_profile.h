#pragma once
// TDownloadProfile: one way of bringing pictures in. Where files are copied to and how they are named, what
// happens to copies and originals, the scripts that run, whether a portable device is the source, and what
// the import into the catalog does. A profile is stored as one file (the component stream of its published
// properties and its two script blocks) in ImportProfilesFolder. THandlerScript is one of the per-file
// scripts a profile runs while it copies.

#include <cstdint>
#include <string>

#include "catalog/catalog_records.h"
#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/enum_info.h"
#include "rtl/set.h"

namespace zf {

class TCatalogItemProps;
class TImageDetail;
class TRenameSettings;
class TStringList;

enum TDownloadDuplicate { ddSkip, ddOverwrite, ddMakeUnique };
ZF_ENUM_NAMES(TDownloadDuplicate, "ddSkip", "ddOverwrite", "ddMakeUnique")
enum TScanFolderAsLabel { sflNone, sflLowest, sflStructure };
ZF_ENUM_NAMES(TScanFolderAsLabel, "sflNone", "sflLowest", "sflStructure")
enum TDownloadGEOLabel { dglNone, dglNearest, dglAll };
ZF_ENUM_NAMES(TDownloadGEOLabel, "dglNone", "dglNearest", "dglAll")
enum TMirrorFile { mfNoMirror, mfOriginal, mfDownloaded };
ZF_ENUM_NAMES(TMirrorFile, "mfNoMirror", "mfOriginal", "mfDownloaded")
enum TMirrorSource { msOriginal, msDownloaded };
ZF_ENUM_NAMES(TMirrorSource, "msOriginal", "msDownloaded")
enum TDownloadProfileType : uint8_t { dptDownload, dptImport };
ZF_ENUM_NAMES(TDownloadProfileType, "dptDownload", "dptImport")
using TDownloadProfileTypes = Set<TDownloadProfileType>;
enum TPortfolioCollection { pcDoNotUse, pcCreateNew, pcUseExisting };
ZF_ENUM_NAMES(TPortfolioCollection, "pcDoNotUse", "pcCreateNew", "pcUseExisting")
enum TImportVersionDetection { rvdRAW_OTHER, rvdOTHER_RAW };
ZF_ENUM_NAMES(TImportVersionDetection, "rvdRAW_OTHER", "rvdOTHER_RAW")

// The application data folder's "ImportProfiles/".
std::string ImportProfilesFolder();

class THandlerScript : public TXOMObject {
    ZF_CLASS(THandlerScript, TXOMObject)
public:
    explicit THandlerScript(TCollection* collection = nullptr);
    ~THandlerScript() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    // The script's lines; a new script copies with the picture's own copy routine and falls back to the
    // default copy when that fails.
    TStringList* Script() const { return FScript; }
    void SetScript(TStringList* value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    // A script file read in place of Script when its medium is present.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    const std::string& Parameters() const { return FParameters; }
    void SetParameters(const std::string& value) { FParameters = value; }

private:
    TStringList* FScript;
    bool FChecked = true;
    std::string FFileName;
    std::string FParameters;
};

class THandlerScripts : public TXOMClass {
    ZF_CLASS(THandlerScripts, TXOMClass)
public:
    explicit THandlerScripts(TPersistent* owner = nullptr, const std::string& name = "");
    THandlerScript* Items(int index) const override;
};

class TDownloadProfile : public TXOMObject {
    ZF_CLASS(TDownloadProfile, TXOMObject)
public:
    explicit TDownloadProfile(TCollection* collection = nullptr);
    ~TDownloadProfile() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    // The published properties; from another profile also the event name, the file name and both script
    // blocks.
    void Assign(TOMObject* source) override;
    void SaveToFile(const std::string& fileName) override;
    void LoadFromFile(const std::string& fileName) override;

    // The target folder with the subfolder mask (macros still in it).
    std::string TargetFolder() const;
    // The mirror folder with the mirror subfolder, or the target subfolder mask when that is empty.
    std::string MirrorFolder() const;
    // Base with a trailing "/", then the trimmed Sub without outer separators and with a trailing "/"; a
    // "\" becomes "/", and the block-end macro text "%/" survives.
    static std::string BuildFolder(const std::string& base, const std::string& sub);
    bool UsesPortfolio() const { return FPortfolioCollection != pcDoNotUse; }

    // clang-format off
#define ZF_PROFILE_VALUE(Type, Name, Init)                 \
public:                                                    \
    Type Name() const { return F##Name; }                  \
    void Set##Name(Type value) { F##Name = value; }        \
                                                           \
private:                                                   \
    Type F##Name = Init;
#define ZF_PROFILE_TEXT(Name)                                      \
public:                                                            \
    const std::string& Name() const { return F##Name; }            \
    void Set##Name(const std::string& value) { F##Name = value; }  \
                                                                   \
private:                                                           \
    std::string F##Name;

    ZF_PROFILE_TEXT(ProfileName)
    ZF_PROFILE_TEXT(ImageLocation)
    ZF_PROFILE_VALUE(TFilePathState, ImportFolderState, fpsNormal)
    ZF_PROFILE_VALUE(bool, IncludeSubfolders, true)
    ZF_PROFILE_TEXT(EventName)
    ZF_PROFILE_VALUE(bool, PromptForEventName, false)
    ZF_PROFILE_TEXT(TargetFolderName)
    ZF_PROFILE_VALUE(TDownloadDuplicate, DuplicateHandling, ddSkip)
    ZF_PROFILE_VALUE(bool, VerifyDownloadedImages, false)
    ZF_PROFILE_VALUE(bool, DeleteFromSource, false)
    ZF_PROFILE_VALUE(bool, AutoRotate, false)
    ZF_PROFILE_VALUE(bool, MarkReadOnly, false)
    ZF_PROFILE_VALUE(bool, ExifDateTime, false)
    ZF_PROFILE_VALUE(bool, CreateThumbnails, true)
    ZF_PROFILE_VALUE(TScanFolderAsLabel, FolderNamesAsLabels, sflNone)
    ZF_PROFILE_VALUE(TDownloadGEOLabel, AssignGEOLabels, dglNone)
    ZF_PROFILE_VALUE(bool, GEOReverseLookup, false)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaYear, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaMonth, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaDay, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaHour, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaMinute, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaSecond, 0)
    ZF_PROFILE_VALUE(uint16_t, GPXDeltaMillisecond, 0)
    ZF_PROFILE_VALUE(bool, ApplyScripting, false)
    ZF_PROFILE_VALUE(bool, RunPreprocessingScript, false)
    ZF_PROFILE_TEXT(PreprocessingScriptFile)
    ZF_PROFILE_TEXT(PreprocessingScriptParameters)
    ZF_PROFILE_VALUE(bool, RunPostprocessingScript, false)
    ZF_PROFILE_TEXT(PostprocessingScriptFile)
    ZF_PROFILE_TEXT(PostprocessingScriptParameters)
    ZF_PROFILE_VALUE(bool, RunHandlerScripts, false)
    ZF_PROFILE_VALUE(bool, RunBatch, false)
    ZF_PROFILE_TEXT(BatchFile)
    ZF_PROFILE_VALUE(TMirrorFile, MirrorFile, mfNoMirror)
    ZF_PROFILE_VALUE(TMirrorSource, MirrorSource, msOriginal)
    ZF_PROFILE_TEXT(MirrorSubfolder)
    ZF_PROFILE_VALUE(bool, IsMTPProfile, false)
    ZF_PROFILE_TEXT(MTPDeviceID)
    ZF_PROFILE_VALUE(TDownloadProfileTypes, ProfileType, TDownloadProfileTypes({dptDownload, dptImport}))
    ZF_PROFILE_VALUE(TPortfolioCollection, PortfolioCollection, pcDoNotUse)
    ZF_PROFILE_TEXT(PortfolioGUID)
    ZF_PROFILE_TEXT(PortfolioName)
    ZF_PROFILE_TEXT(CollectionGUID)
    ZF_PROFILE_TEXT(CollectionName)
    ZF_PROFILE_VALUE(bool, VersionCombiDetection, true)
    ZF_PROFILE_VALUE(TImportVersionDetection, VersionCombiDetectionType, rvdOTHER_RAW)
    ZF_PROFILE_TEXT(PlaceholderGUID)
    ZF_PROFILE_VALUE(bool, ApplyDetail, false)
    ZF_PROFILE_VALUE(bool, AssignCatalogLabels, true)
    ZF_PROFILE_VALUE(bool, EventNameAsCatalogLabel, false)
#undef ZF_PROFILE_VALUE
#undef ZF_PROFILE_TEXT
    // clang-format on

public:
    // Stored only when it differs.
    const std::string& MirrorToFolder() const { return FMirrorToFolder; }
    void SetMirrorToFolder(const std::string& value);
    // Owned objects; the setters copy the value in.
    TRenameSettings* TargetSubfolderName() const { return FTargetSubfolderName; }
    void SetTargetSubfolderName(TRenameSettings* value);
    TRenameSettings* TargetNamingRule() const { return FTargetNamingRule; }
    void SetTargetNamingRule(TRenameSettings* value);
    TStringList* GEOGPXFiles() const { return FGEOGPXFiles; }
    void SetGEOGPXFiles(TStringList* value);
    THandlerScripts* HandlerScripts() const { return FHandlerScripts; }
    void SetHandlerScripts(THandlerScripts* value);
    TImageDetail* DetailsXMP() const { return FDetailsXMP; }
    void SetDetailsXMP(TImageDetail* value);
    TCatalogItemProps* CatalogLabels() const { return FCatalogLabels; }
    void SetCatalogLabels(TCatalogItemProps* value);

    // Not published: the file last saved to or loaded from, the labels a run adds for its event name, and
    // the source lines of the scripts that run before and after a run.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    TCatalogItemProps* EventLabels() const { return FEventLabels; }
    TStringList* PreprocessingScript() const { return FPreprocessingScript; }
    TStringList* PostprocessingScript() const { return FPostprocessingScript; }

protected:
    // The two script blocks, "PreScriptStreamData" and "PostScriptStreamData"; a damaged block reads as
    // empty.
    void DefineProperties(TFiler* filer) override;

private:
    std::string FMirrorToFolder;
    TRenameSettings* FTargetSubfolderName = nullptr;
    TRenameSettings* FTargetNamingRule = nullptr;
    TStringList* FGEOGPXFiles = nullptr;
    THandlerScripts* FHandlerScripts = nullptr;
    TImageDetail* FDetailsXMP = nullptr;
    TCatalogItemProps* FCatalogLabels = nullptr;
    TCatalogItemProps* FEventLabels = nullptr;
    TStringList* FPreprocessingScript = nullptr;
    TStringList* FPostprocessingScript = nullptr;
    std::string FFileName;
};

} // namespace zf
