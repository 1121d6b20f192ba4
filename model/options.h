/*
 * Keeps each option in a private field behind a getter and a setter, next to the enumerations that
 * the options use. Two macros generate the accessors for plain values and strings. The nine owned
 * objects have handwritten ones: the getter hands out the object itself, the setter copies into
 * it. Constant defaults stand at the fields, and AfterConstruction supplies the others. The order
 * of the enumerators matters, because the sort, filter and matching captions are indexed by their
 * values.
 */
#pragma once
// TOptions: the catalog and picture-handling options of the program (folders, thumbnail and preview sizes
// and qualities, colour management, metadata synchronisation, label and state captions, sort and crop
// defaults, the formats that are not pictures). The program shares one instance as PublicOptions.
// Also the translated caption lists of sort keys, collection filters and version matching.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "model/model_base.h"
#include "model/version_match.h"

namespace zf {

class TICSSettings;
class TStringList;
class TXMPSyncReadSettings;
class TXMPSyncWriteSettings;

enum TPIESupportLevel { pslNone, pslElementary, pslOptimistic };
// The names repeat the enumerators in the same order. When a value is inserted or moved, change
// both lists, or a value would be paired with another one's name.
ZF_ENUM_NAMES(TPIESupportLevel, "pslNone", "pslElementary", "pslOptimistic")
enum TImageViewerType { ivtEmbedded, ivtFloating, ivtSecondMonitor };
ZF_ENUM_NAMES(TImageViewerType, "ivtEmbedded", "ivtFloating", "ivtSecondMonitor")
enum TMeasurementSystem { msEnglish, msMetrics };
ZF_ENUM_NAMES(TMeasurementSystem, "msEnglish", "msMetrics")
enum TCollectionSort {
    // Values run from 0 to 18 and index CollectionSortCaptions, so inserting one in the middle
    // shifts the captions that follow. csSimilarity has to stay last, as the array size is derived
    // from it.
    csNone, csIgnore, csImageName, csDate, csSize, csImageSize, csLocation, csPhotoDate, csRating, csLabel,
    csCataloged, csInSync, csFileExtension, csFileName, csRandom, csScript, csMacro, csAssignments, csSimilarity
};
ZF_ENUM_NAMES(TCollectionSort, "csNone", "csIgnore", "csImageName", "csDate", "csSize", "csImageSize", "csLocation",
              "csPhotoDate", "csRating", "csLabel", "csCataloged", "csInSync", "csFileExtension", "csFileName",
              "csRandom", "csScript", "csMacro", "csAssignments", "csSimilarity")
enum TCollectionFilter {
    cfNone, cfScript, cfCatLabel, cfCatGroup, cfJPGFile, cfTIFFile, cfRAWFile, cfOtherFile, cfNoLabel, cfAnyLabel,
    // The star filters directly follow cfAnyRating, which is 16: cf1Rating is 17 and cf5Rating 21,
    // so the filter for n stars has the value 16 + n.
    cfRedLabel, cfYellowLabel, cfGreenLabel, cfBlueLabel, cfPurpleLabel, cfNoRating, cfAnyRating, cf1Rating,
    cf2Rating, cf3Rating, cf4Rating, cf5Rating, cfXMPSynced, cfNotXMPSynced, cfBookmarked, cfNotBookmarked,
    // cfNotCataloged, with value 29, has to stay last: it sizes the array of 30 filter captions.
    cfOnline, cfOffline, cfCataloged, cfNotCataloged
};
ZF_ENUM_NAMES(TCollectionFilter, "cfNone", "cfScript", "cfCatLabel", "cfCatGroup", "cfJPGFile", "cfTIFFile",
              "cfRAWFile", "cfOtherFile", "cfNoLabel", "cfAnyLabel", "cfRedLabel", "cfYellowLabel", "cfGreenLabel",
              "cfBlueLabel", "cfPurpleLabel", "cfNoRating", "cfAnyRating", "cf1Rating", "cf2Rating", "cf3Rating",
              "cf4Rating", "cf5Rating", "cfXMPSynced", "cfNotXMPSynced", "cfBookmarked", "cfNotBookmarked",
              "cfOnline", "cfOffline", "cfCataloged", "cfNotCataloged")
using TCollectionFilters = Set<TCollectionFilter>;
enum TCatalogMetaCascadeStyle { cmcsNone, cmcsRatingsLabels, cmcsRatings, cmcsLabels, cmcsAllMeta };
ZF_ENUM_NAMES(TCatalogMetaCascadeStyle, "cmcsNone", "cmcsRatingsLabels", "cmcsRatings", "cmcsLabels", "cmcsAllMeta")
enum TXMPRowStorageModel { xrsSmall, xrsAll };
ZF_ENUM_NAMES(TXMPRowStorageModel, "xrsSmall", "xrsAll")
enum TBandRule {
    brNone, brDiagonalLeftTopBottomRight, brDiagonalRightTopBottomLeft, brThirdsRule, brGoldenSpiral, brGoldenRule,
    brGoldenTriangle
};
ZF_ENUM_NAMES(TBandRule, "brNone", "brDiagonalLeftTopBottomRight", "brDiagonalRightTopBottomLeft", "brThirdsRule",
              "brGoldenSpiral", "brGoldenRule", "brGoldenTriangle")
// Whether and where a picture's XMP lives.
enum TXMPFileMethod { xfmNone, xfmAuto, xfmSidecar };
ZF_ENUM_NAMES(TXMPFileMethod, "xfmNone", "xfmAuto", "xfmSidecar")
using TSortType = TXOMSortDirection;

// The preview width for a screen whose larger side is `largest` pixels: 1680, 1440, 1280 or 1024.
int32_t MediumImageWidthFor(int largest);
// The size of the primary monitor; false (0 x 0) when no display is open.
bool PrimaryScreenSize(int& width, int& height);
// The larger side of the primary monitor; 0 when no display is open.
int LargestScreenSide();

// The owned objects exist between AfterConstruction and BeforeDestruction; outside that span their
// getters return null. The class does no locking, and its setters tell nobody of a change, so code
// that has copied a value must read it again.
class TOptions : public TCVAObject {
    ZF_CLASS(TOptions, TCVAObject)
public:
    // The collection goes to the base class; the null default lets the options be created outside
    // a collection.
    explicit TOptions(TCollection* collection = nullptr) : TCVAObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

// Pastes the name into a getter, a setter and a field: ZF_OPTION(int32_t, ThumbSize) gives
// ThumbSize() and SetThumbSize(int32_t), both working on FThumbSize. The field is not declared by
// the macro and must be added below under exactly that name. The setter stores the value as given,
// without a range check.
#define ZF_OPTION(Type, Name)                                                                                       \
    Type Name() const { return F##Name; }                                                                           \
    void Set##Name(Type value) { F##Name = value; }
// The string form returns a reference to the field, so a caller that needs the old text after a
// later set has to copy it first.
#define ZF_TEXT_OPTION(Name)                                                                                        \
    const std::string& Name() const { return F##Name; }                                                             \
    void Set##Name(const std::string& value) { F##Name = value; }
    ZF_TEXT_OPTION(CatalogDir)
    ZF_OPTION(TPIESupportLevel, COS_PIESupportLevel)
    ZF_OPTION(TPIESupportLevel, CRS_PIESupportLevel)
    ZF_OPTION(TPIESupportLevel, DOP_PIESupportLevel)
    ZF_OPTION(TImageViewerType, ImageViewerType)
    ZF_OPTION(int32_t, ThumbSize)
    ZF_OPTION(int32_t, JPGPublishQuality)
    ZF_OPTION(int32_t, ThumbQuality)
    ZF_OPTION(int32_t, MediumQuality)
    ZF_OPTION(TMeasurementSystem, MeasurementSystem)
    ZF_OPTION(int32_t, JPGSaveQuality)
    ZF_OPTION(bool, ThumbCreateExifOrientated)
    ZF_OPTION(bool, UsePrinterICS)
    ZF_OPTION(bool, UseMonitorICS)
    ZF_OPTION(bool, UseThumbICS)
    ZF_OPTION(bool, ShowCustomThumbInfo)
    ZF_OPTION(bool, FastRAWLoading)
    ZF_OPTION(bool, DeleteToTrashBin)
    ZF_OPTION(bool, ConfirmDelete)
    ZF_OPTION(int32_t, MediumImageWidth)
    ZF_OPTION(bool, AllowRAWMetaWriting)
    ZF_OPTION(int32_t, CatalogLastUsedCount)
    ZF_TEXT_OPTION(LabelPurpleCaption)
    ZF_TEXT_OPTION(LabelGreenCaption)
    ZF_TEXT_OPTION(LabelBlueCaption)
    ZF_TEXT_OPTION(LabelYellowCaption)
    ZF_TEXT_OPTION(LabelRedCaption)
    ZF_OPTION(double, NearbyRadius)
    ZF_OPTION(TCollectionSort, DefaultSortOrder)
    ZF_OPTION(bool, EditedAsVersion)
    ZF_OPTION(bool, EditedAsAlbumDisplay)
    ZF_OPTION(bool, CatalogCopyAsVersion)
    ZF_OPTION(bool, CachedXMP)
    ZF_OPTION(int32_t, ImageProcessLimit)
    ZF_OPTION(TCatalogMetaCascadeStyle, CatalogMetaCascadeStyle)
    ZF_OPTION(bool, UseMediumSizeCache)
    ZF_OPTION(bool, AutoRotate)
    ZF_OPTION(bool, RAWAutoRotate)
    ZF_OPTION(bool, QuickRotate)
    ZF_OPTION(bool, AutoQuickSync)
    ZF_OPTION(bool, XMPRowStorage)
    ZF_TEXT_OPTION(CatalogDisplayGUID)
    ZF_OPTION(TXMPRowStorageModel, XMPRowStorageModel)
    ZF_OPTION(TSortType, DefaultSortOrderType)
    ZF_TEXT_OPTION(StatePurpleCaption)
    ZF_TEXT_OPTION(StateGreenCaption)
    ZF_TEXT_OPTION(StateBlueCaption)
    ZF_TEXT_OPTION(StateYellowCaption)
    ZF_TEXT_OPTION(StateRedCaption)
    ZF_TEXT_OPTION(StateBlackCaption)
    ZF_TEXT_OPTION(StateOrangeCaption)
    ZF_TEXT_OPTION(StateWhiteCaption)
    ZF_TEXT_OPTION(StateAquaCaption)
    ZF_OPTION(bool, EnableDownloaderOnNew)
    ZF_OPTION(TBandRule, DefaultCropRule)
    ZF_OPTION(bool, CatalogSyncOnFileChange)
    ZF_OPTION(TXMPFileMethod, XMPFileMethod)
#undef ZF_OPTION
#undef ZF_TEXT_OPTION

    // Owned objects; their setters copy the given value.
    TICSSettings* ICSPrinterSettings() const { return FICSPrinterSettings; }
    void SetICSPrinterSettings(TICSSettings* value);
    TICSSettings* ICSMonitorSettings() const { return FICSMonitorSettings; }
    void SetICSMonitorSettings(TICSSettings* value);
    TICSSettings* ICSMonitor2Settings() const { return FICSMonitor2Settings; }
    void SetICSMonitor2Settings(TICSSettings* value);
    // Although the getter is const, the list it returns can be modified; adding a folder through
    // it changes the options directly, without passing through the setter.
    TStringList* CatalogFolders() const { return FCatalogFolders; }
    void SetCatalogFolders(TStringList* value);
    TStringList* CustomThumbInfo() const { return FCustomThumbInfo; }
    void SetCustomThumbInfo(TStringList* value);
    TStringList* NonImageFormats() const { return FNonImageFormats; }
    void SetNonImageFormats(TStringList* value);
    TVersionMatchSettings* VersionMatchSettings() const { return FVersionMatchSettings; }
    void SetVersionMatchSettings(TVersionMatchSettings* value);
    TXMPSyncWriteSettings* XMPSyncWriteSettings() const { return FXMPSyncWriteSettings; }
    void SetXMPSyncWriteSettings(TXMPSyncWriteSettings* value);
    TXMPSyncReadSettings* XMPSyncReadSettings() const { return FXMPSyncReadSettings; }
    void SetXMPSyncReadSettings(TXMPSyncReadSettings* value);

private:
    // Empty until AfterConstruction sets it to the Catalog folder below the application data
    // folder.
    std::string FCatalogDir;
    TPIESupportLevel FCOS_PIESupportLevel = pslElementary;
    TPIESupportLevel FCRS_PIESupportLevel = pslElementary;
    TPIESupportLevel FDOP_PIESupportLevel = pslElementary;
    TImageViewerType FImageViewerType = ivtEmbedded;
    // Together with UseMediumSizeCache and MediumImageWidth, this is read by the option source
    // that InitImageModelUnit registers for pictures of non-image files.
    int32_t FThumbSize = 320;
    int32_t FJPGPublishQuality = 95;
    int32_t FThumbQuality = 85;
    int32_t FMediumQuality = 85;
    // Provisional: AfterConstruction decides between the two systems by the interface language.
    TMeasurementSystem FMeasurementSystem = msMetrics;
    int32_t FJPGSaveQuality = 98;
    bool FThumbCreateExifOrientated = true;
    bool FUsePrinterICS = false;
    bool FUseMonitorICS = false;
    bool FUseThumbICS = false;
    // Null until AfterConstruction, like the other pointer fields here; the null start also makes
    // FreeAndNil harmless for an object that was not created.
    TICSSettings* FICSPrinterSettings = nullptr;
    TICSSettings* FICSMonitorSettings = nullptr;
    TStringList* FCatalogFolders = nullptr;
    TStringList* FCustomThumbInfo = nullptr;
    bool FShowCustomThumbInfo = false;
    bool FFastRAWLoading = true;
    bool FDeleteToTrashBin = true;
    bool FConfirmDelete = true;
    // The smallest result of MediumImageWidthFor; AfterConstruction replaces it with the step that
    // suits the primary monitor.
    int32_t FMediumImageWidth = 1024;
    TVersionMatchSettings* FVersionMatchSettings = nullptr;
    bool FAllowRAWMetaWriting = false;
    int32_t FCatalogLastUsedCount = 6;
    // Filled by AfterConstruction with translated words, not with the names of the colours: the
    // red label starts as "Select" in the interface language.
    std::string FLabelPurpleCaption, FLabelGreenCaption, FLabelBlueCaption, FLabelYellowCaption, FLabelRedCaption;
    TStringList* FNonImageFormats = nullptr;
    double FNearbyRadius = 20000.0;
    // Works together with FDefaultSortOrderType: by default pictures are sorted by file name,
    // ascending.
    TCollectionSort FDefaultSortOrder = csFileName;
    bool FEditedAsVersion = true;
    bool FEditedAsAlbumDisplay = true;
    bool FCatalogCopyAsVersion = true;
    bool FCachedXMP = true;
    int32_t FImageProcessLimit = 400;
    TCatalogMetaCascadeStyle FCatalogMetaCascadeStyle = cmcsNone;
    bool FUseMediumSizeCache = true;
    bool FAutoRotate = true;
    bool FRAWAutoRotate = true;
    TXMPSyncWriteSettings* FXMPSyncWriteSettings = nullptr;
    TXMPSyncReadSettings* FXMPSyncReadSettings = nullptr;
    bool FQuickRotate = true;
    bool FAutoQuickSync = true;
    bool FXMPRowStorage = true;
    std::string FCatalogDisplayGUID;
    TXMPRowStorageModel FXMPRowStorageModel = xrsAll;
    TSortType FDefaultSortOrderType = stAscending;
    // Separate from the label captions above: the same colour has another text here, such as "High
    // Prio" for red.
    std::string FStatePurpleCaption, FStateGreenCaption, FStateBlueCaption, FStateYellowCaption, FStateRedCaption,
        FStateBlackCaption, FStateOrangeCaption, FStateWhiteCaption, FStateAquaCaption;
    bool FEnableDownloaderOnNew = true;
    TICSSettings* FICSMonitor2Settings = nullptr;
    TBandRule FDefaultCropRule = brGoldenRule;
    bool FCatalogSyncOnFileChange = true;
    TXMPFileMethod FXMPFileMethod = xfmAuto;
};

// The translated captions, filled by FillModelCaptions at start-up; indexed by their enumerations.
extern std::string CollectionSortCaptions[csSimilarity + 1];
// The entries are empty strings before the first call of FillModelCaptions.
extern std::string CollectionFilterCaptions[cfNotCataloged + 1];
extern std::string VersionMatchingCaptions[aphmNone + 1];
// Called by InitImageModelUnit; the translations have to be available by then. After a change of
// the interface language it has to be called again, as the arrays keep the texts of the last call.
void FillModelCaptions();

} // namespace zf
