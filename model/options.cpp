/*
 * Builds the options object with its defaults, publishes its properties by name and supplies the
 * translated captions. Constant defaults come from the field initialisers of the class;
 * AfterConstruction adds those that need an owned object, translated text, a system folder or the
 * screen size. Setters of object properties copy into the objects made there, so AfterConstruction
 * has to run before a value is assigned. The caption arrays belong to no options object:
 * FillModelCaptions fills them separately.
 */
#include "model/options.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/files/windows_folders.h"
#include "imaging/formats/icc_settings.h"
#include "model/small_settings.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

// Ties each published name to a getter and a setter. The name is a string of its own, so renaming
// the C++ accessor leaves it unchanged, while changing the string affects whatever refers to the
// property by name. A new option needs an entry here besides its field and accessors; without one
// it works in code but is not published.
ZF_PUBLISHED(TOptions) {
    using T = TOptions;
    // The kind is set explicitly for the folder and the caption texts; other properties,
    // CatalogDisplayGUID among them, keep the kind that Property gives them.
    c.Property("CatalogDir", &T::CatalogDir, &T::SetCatalogDir).Kind(tkWString);
    c.Property("COS_PIESupportLevel", &T::COS_PIESupportLevel, &T::SetCOS_PIESupportLevel);
    c.Property("CRS_PIESupportLevel", &T::CRS_PIESupportLevel, &T::SetCRS_PIESupportLevel);
    c.Property("DOP_PIESupportLevel", &T::DOP_PIESupportLevel, &T::SetDOP_PIESupportLevel);
    c.Property("ImageViewerType", &T::ImageViewerType, &T::SetImageViewerType);
    c.Property("ThumbSize", &T::ThumbSize, &T::SetThumbSize);
    c.Property("JPGPublishQuality", &T::JPGPublishQuality, &T::SetJPGPublishQuality);
    c.Property("ThumbQuality", &T::ThumbQuality, &T::SetThumbQuality);
    c.Property("MediumQuality", &T::MediumQuality, &T::SetMediumQuality);
    c.Property("MeasurementSystem", &T::MeasurementSystem, &T::SetMeasurementSystem);
    c.Property("JPGSaveQuality", &T::JPGSaveQuality, &T::SetJPGSaveQuality);
    c.Property("ThumbCreateExifOrientated", &T::ThumbCreateExifOrientated, &T::SetThumbCreateExifOrientated);
    c.Property("UsePrinterICS", &T::UsePrinterICS, &T::SetUsePrinterICS);
    c.Property("UseMonitorICS", &T::UseMonitorICS, &T::SetUseMonitorICS);
    c.Property("UseThumbICS", &T::UseThumbICS, &T::SetUseThumbICS);
    // For an object property the setter copies the content, so assigning through this entry does
    // not replace the object that TOptions owns.
    c.Property("ICSPrinterSettings", &T::ICSPrinterSettings, &T::SetICSPrinterSettings);
    c.Property("ICSMonitorSettings", &T::ICSMonitorSettings, &T::SetICSMonitorSettings);
    c.Property("CatalogFolders", &T::CatalogFolders, &T::SetCatalogFolders);
    c.Property("CustomThumbInfo", &T::CustomThumbInfo, &T::SetCustomThumbInfo);
    c.Property("ShowCustomThumbInfo", &T::ShowCustomThumbInfo, &T::SetShowCustomThumbInfo);
    c.Property("FastRAWLoading", &T::FastRAWLoading, &T::SetFastRAWLoading);
    c.Property("DeleteToTrashBin", &T::DeleteToTrashBin, &T::SetDeleteToTrashBin);
    c.Property("ConfirmDelete", &T::ConfirmDelete, &T::SetConfirmDelete);
    c.Property("MediumImageWidth", &T::MediumImageWidth, &T::SetMediumImageWidth);
    c.Property("VersionMatchSettings", &T::VersionMatchSettings, &T::SetVersionMatchSettings);
    c.Property("AllowRAWMetaWriting", &T::AllowRAWMetaWriting, &T::SetAllowRAWMetaWriting);
    c.Property("CatalogLastUsedCount", &T::CatalogLastUsedCount, &T::SetCatalogLastUsedCount);
    c.Property("LabelPurpleCaption", &T::LabelPurpleCaption, &T::SetLabelPurpleCaption).Kind(tkWString);
    c.Property("LabelGreenCaption", &T::LabelGreenCaption, &T::SetLabelGreenCaption).Kind(tkWString);
    c.Property("LabelBlueCaption", &T::LabelBlueCaption, &T::SetLabelBlueCaption).Kind(tkWString);
    c.Property("LabelYellowCaption", &T::LabelYellowCaption, &T::SetLabelYellowCaption).Kind(tkWString);
    c.Property("LabelRedCaption", &T::LabelRedCaption, &T::SetLabelRedCaption).Kind(tkWString);
    c.Property("NonImageFormats", &T::NonImageFormats, &T::SetNonImageFormats);
    c.Property("NearbyRadius", &T::NearbyRadius, &T::SetNearbyRadius);
    c.Property("DefaultSortOrder", &T::DefaultSortOrder, &T::SetDefaultSortOrder);
    c.Property("EditedAsVersion", &T::EditedAsVersion, &T::SetEditedAsVersion);
    c.Property("EditedAsAlbumDisplay", &T::EditedAsAlbumDisplay, &T::SetEditedAsAlbumDisplay);
    c.Property("CatalogCopyAsVersion", &T::CatalogCopyAsVersion, &T::SetCatalogCopyAsVersion);
    c.Property("CachedXMP", &T::CachedXMP, &T::SetCachedXMP);
    c.Property("ImageProcessLimit", &T::ImageProcessLimit, &T::SetImageProcessLimit);
    c.Property("CatalogMetaCascadeStyle", &T::CatalogMetaCascadeStyle, &T::SetCatalogMetaCascadeStyle);
    c.Property("UseMediumSizeCache", &T::UseMediumSizeCache, &T::SetUseMediumSizeCache);
    c.Property("AutoRotate", &T::AutoRotate, &T::SetAutoRotate);
    c.Property("RAWAutoRotate", &T::RAWAutoRotate, &T::SetRAWAutoRotate);
    c.Property("XMPSyncWriteSettings", &T::XMPSyncWriteSettings, &T::SetXMPSyncWriteSettings);
    c.Property("XMPSyncReadSettings", &T::XMPSyncReadSettings, &T::SetXMPSyncReadSettings);
    c.Property("QuickRotate", &T::QuickRotate, &T::SetQuickRotate);
    c.Property("AutoQuickSync", &T::AutoQuickSync, &T::SetAutoQuickSync);
    c.Property("XMPRowStorage", &T::XMPRowStorage, &T::SetXMPRowStorage);
    c.Property("CatalogDisplayGUID", &T::CatalogDisplayGUID, &T::SetCatalogDisplayGUID);
    c.Property("XMPRowStorageModel", &T::XMPRowStorageModel, &T::SetXMPRowStorageModel);
    c.Property("DefaultSortOrderType", &T::DefaultSortOrderType, &T::SetDefaultSortOrderType);
    c.Property("StatePurpleCaption", &T::StatePurpleCaption, &T::SetStatePurpleCaption).Kind(tkWString);
    c.Property("StateGreenCaption", &T::StateGreenCaption, &T::SetStateGreenCaption).Kind(tkWString);
    c.Property("StateBlueCaption", &T::StateBlueCaption, &T::SetStateBlueCaption).Kind(tkWString);
    c.Property("StateYellowCaption", &T::StateYellowCaption, &T::SetStateYellowCaption).Kind(tkWString);
    c.Property("StateRedCaption", &T::StateRedCaption, &T::SetStateRedCaption).Kind(tkWString);
    c.Property("StateBlackCaption", &T::StateBlackCaption, &T::SetStateBlackCaption).Kind(tkWString);
    c.Property("StateOrangeCaption", &T::StateOrangeCaption, &T::SetStateOrangeCaption).Kind(tkWString);
    c.Property("StateWhiteCaption", &T::StateWhiteCaption, &T::SetStateWhiteCaption).Kind(tkWString);
    c.Property("StateAquaCaption", &T::StateAquaCaption, &T::SetStateAquaCaption).Kind(tkWString);
    c.Property("EnableDownloaderOnNew", &T::EnableDownloaderOnNew, &T::SetEnableDownloaderOnNew);
    c.Property("ICSMonitor2Settings", &T::ICSMonitor2Settings, &T::SetICSMonitor2Settings);
    c.Property("DefaultCropRule", &T::DefaultCropRule, &T::SetDefaultCropRule);
    c.Property("CatalogSyncOnFileChange", &T::CatalogSyncOnFileChange, &T::SetCatalogSyncOnFileChange);
    c.Property("XMPFileMethod", &T::XMPFileMethod, &T::SetXMPFileMethod);
}

// Each array has one slot per enumerator, its size taken from the last one. A value appended after
// that last name needs the new name here, in the header and in FillModelCaptions.
std::string CollectionSortCaptions[csSimilarity + 1];
std::string CollectionFilterCaptions[cfNotCataloged + 1];
std::string VersionMatchingCaptions[aphmNone + 1];

// Picks the largest step that does not exceed the given side, testing from the top down: 1920
// gives 1680 and 1366 gives 1280. Below 1280 the result is 1024 even for a smaller screen, and
// also for 0, the side reported when there is no display.
int32_t MediumImageWidthFor(int largest) {
    if (largest >= 1680) return 1680;
    if (largest >= 1440) return 1440;
    if (largest >= 1280) return 1280;
    return 1024;
}

bool PrimaryScreenSize(int& width, int& height) {
    // Zeroed before the first early return, so a failed call does not leave the caller's old
    // numbers in place.
    width = height = 0;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // GDK can have a display without a primary monitor, so the first monitor stands in for it.
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return false;
    GdkRectangle area;
    // GDK reports geometry in application pixels, not device pixels: a 3840 x 2160 monitor at
    // scale 2 comes back as 1920 x 1080.
    gdk_monitor_get_geometry(monitor, &area);
    width = area.width;
    height = area.height;
    return width > 0 && height > 0;
}

int LargestScreenSide() {
    int width = 0, height = 0;
    // The result can be ignored, since a failure leaves both sides 0 and the maximum is then 0 as
    // well.
    PrimaryScreenSize(width, height);
    return std::max(width, height);
}

// Creates the nine owned objects; BeforeDestruction frees the same nine, so a new one needs a line
// in both methods and a null initialiser in the class.
void TOptions::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FCatalogDir = DefaultAppDataDir() + "Catalog";
    // Replaces the metric initialiser when the short language code is "en" in either case; other
    // languages keep metric units.
    FMeasurementSystem = AnsiSameText(UILanguageShort(), "en") ? msEnglish : msMetrics;
    FICSPrinterSettings = Create<TICSSettings>();
    FICSMonitorSettings = Create<TICSSettings>();
    FICSMonitor2Settings = Create<TICSSettings>();
    FCatalogFolders = Create<TStringList>();
    FCatalogFolders->Add(WindowsMyPicturesDir());
    FCustomThumbInfo = Create<TStringList>();
    // Two lines of markup in which the names after a percent sign are placeholders; the first line
    // is joined from two literals.
    FCustomThumbInfo->Add("<font family=\"segoe script\" size=\"9\">%FileExtension{uppercase=y}</font>   "
                          "<font family=\"arial\" color=\"#80FFFF00\">%ImageFileSizeShort</font>");
    FCustomThumbInfo->Add("<font size=\"10\" family=\"arial\">%FileFolderName</font>");
    // Taken once, when the object is made; a monitor connected later does not change it. A 2560 x
    // 1440 screen gives 1680, no display 1024.
    FMediumImageWidth = MediumImageWidthFor(LargestScreenSide());
    FVersionMatchSettings = Create<TVersionMatchSettings>();
    // The translated text itself is stored, not a key, so these captions keep the language in
    // force at construction even if the interface language changes later.
    FLabelPurpleCaption = TranslateText("To Do");
    FLabelGreenCaption = TranslateText("Approved");
    FLabelBlueCaption = TranslateText("Review");
    FLabelYellowCaption = TranslateText("Second");
    FLabelRedCaption = TranslateText("Select");
    FNonImageFormats = Create<TStringList>();
    // Upper case with a leading dot, the same form as the extension lists in model_unit.cpp.
    for (const char* extension : {".3GP", ".AI", ".AVI", ".EPS", ".MOV", ".M4V", ".MP4", ".MPG", ".MPE", ".MPEG",
                                  ".MTS", ".M2T", ".M2TS", ".PDF", ".WMV", ".SWF", ".FLV"})
        FNonImageFormats->Add(extension);
    FXMPSyncWriteSettings = Create<TXMPSyncWriteSettings>();
    FXMPSyncWriteSettings->SetReplaceKeywords(ksReplace);
    FXMPSyncWriteSettings->SetStoreCategoryGUID("none");
    FXMPSyncReadSettings = Create<TXMPSyncReadSettings>();
    FXMPSyncReadSettings->SetStoreCategoryGUID("none");
    FStatePurpleCaption = TranslateText("Round-up");
    FStateGreenCaption = TranslateText("Work planned");
    FStateBlueCaption = TranslateText("Work in progress");
    FStateYellowCaption = TranslateText("Low Prio");
    FStateRedCaption = TranslateText("High Prio");
    FStateBlackCaption = TranslateText("Finished");
    FStateOrangeCaption = TranslateText("Normal Prio");
    FStateWhiteCaption = TranslateText("Pending");
    FStateAquaCaption = TranslateText("Prepared");
}

// Runs in the reverse order of construction: the owned objects go first, the base class last. The
// getters return null afterwards.
void TOptions::BeforeDestruction() {
    FreeAndNil(FICSPrinterSettings);
    FreeAndNil(FICSMonitorSettings);
    FreeAndNil(FICSMonitor2Settings);
    FreeAndNil(FCatalogFolders);
    FreeAndNil(FCustomThumbInfo);
    FreeAndNil(FNonImageFormats);
    FreeAndNil(FXMPSyncWriteSettings);
    FreeAndNil(FXMPSyncReadSettings);
    FreeAndNil(FVersionMatchSettings);
    TCVAObject::BeforeDestruction();
}

// Assign copies into the object made by AfterConstruction, and the caller keeps its own. The owned
// pointer stays the same, so a pointer taken from the getter remains valid across the call. Before
// AfterConstruction or after BeforeDestruction the field is null and the setter must not be
// called.
void TOptions::SetICSPrinterSettings(TICSSettings* value) { FICSPrinterSettings->Assign(value); }
void TOptions::SetICSMonitorSettings(TICSSettings* value) { FICSMonitorSettings->Assign(value); }
void TOptions::SetICSMonitor2Settings(TICSSettings* value) { FICSMonitor2Settings->Assign(value); }
void TOptions::SetCatalogFolders(TStringList* value) { FCatalogFolders->Assign(value); }
void TOptions::SetCustomThumbInfo(TStringList* value) { FCustomThumbInfo->Assign(value); }
void TOptions::SetNonImageFormats(TStringList* value) { FNonImageFormats->Assign(value); }
void TOptions::SetVersionMatchSettings(TVersionMatchSettings* value) { FVersionMatchSettings->Assign(value); }
void TOptions::SetXMPSyncWriteSettings(TXMPSyncWriteSettings* value) { FXMPSyncWriteSettings->Assign(value); }
void TOptions::SetXMPSyncReadSettings(TXMPSyncReadSettings* value) { FXMPSyncReadSettings->Assign(value); }

void FillModelCaptions() {
    // Rows stand in enumerator order, as the index is the enumerator's value: csRating is 8 and
    // entry 8, counted from 0, is "Rating".
    static const char* const sortCaptions[] = {
        "None",         "Ignored",     "Headline",        "File Date Stamp", "File Size",   "Image Dimensions",
        "File Path",    "Photo Date",  "Rating",          "Color Label",     "Cataloged Y/N", "XMP Sync'ed",
        "File Extension", "File Name", "Random",          "Script",          "Macro",       "Assignments",
        "Similarity"};
    static const char* const filterCaptions[] = {
        "No Filter",      "Script",         "Catalog Labels", "Catalog Groups", "Jpeg Files",    "Tif Files",
        "RAW Files",      "Other Files",    "No Color Label", "Any Color Label", "Red Colored",  "Yellow Colored",
        "Green Colored",  "Blue Colored",   "Purple Colored", "No Rating",      "Any Rating",    "1 Star Rating",
        "2 Star Rating",  "3 Star Rating",  "4 Star Rating",  "5 Star Rating",  "XMP Sync'ed",   "XMP Unsync'ed",
        "Bookmarked",     "Not Bookmarked", "Online",         "Offline",        "Cataloged",     "Not cataloged"};
    static const char* const matchingCaptions[] = {"First Version Found", "First JPEG Found", "First RAW Found",
                                                   "First JPEG else RAW", "First RAW else JPG", "Custom File Mask",
                                                   "No Matching"};
    // Stops the build when an enumeration and its table differ in length, which would otherwise
    // read past the table. Lengths are compared, not meanings: two swapped captions still pass, so
    // check the order by hand when editing.
    static_assert(std::size(sortCaptions) == csSimilarity + 1);
    static_assert(std::size(filterCaptions) == cfNotCataloged + 1);
    static_assert(std::size(matchingCaptions) == aphmNone + 1);
    // Translates from the untouched English tables, so a repeated call replaces the earlier texts
    // instead of translating a translation.
    for (int i = 0; i <= csSimilarity; ++i) CollectionSortCaptions[i] = TranslateText(sortCaptions[i]);
    for (int i = 0; i <= cfNotCataloged; ++i) CollectionFilterCaptions[i] = TranslateText(filterCaptions[i]);
    for (int i = 0; i <= aphmNone; ++i) VersionMatchingCaptions[i] = TranslateText(matchingCaptions[i]);
}

} // namespace zf
