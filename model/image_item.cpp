#include "model/image_item.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_dataset.h"
#include "framework/element_tree.h"
#include "framework/file_system.h"
#include "framework/local_file.h"
#include "framework/named_lock.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/files/file_times.h"
#include "helpers/files/public_functions.h"
#include "helpers/guids.h"
#include "helpers/hashes.h"
#include "helpers/number_ranges.h"
#include "helpers/stream_search.h"
#include "helpers/ui/message_dialogs.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/non_image_bitmap.h"
#include "imaging/formats/psd_bitmap.h"
#include "imaging/formats/psp_bitmap.h"
#include "imaging/formats/raw_bitmap.h"
#include "metadata/jpg_markers.h"
#include "metadata/read_ahead_stream.h"
#include "metadata/tag_filters.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "model/file_kinds.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/saved_files.h"
#include "model/sidecars.h"
#include "model/unit_routines.h"
#include "model/volumes.h"
#include "platform/desktop/portable_device.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

// The parts of the file name are registered with a getter alone, because they are computed from
// FileName at the time of the call and have no field of their own to write.
ZF_PUBLISHED(TImageItem) {
    using T = TImageItem;
    c.Property("ImageName", &T::GetImageName, &T::SetImageName).Kind(tkWString);
    c.Property("ImageDescription", &T::ImageDescription, &T::SetImageDescription).Kind(tkWString);
    c.Property("PathGUID", &T::PathGUID, &T::SetPathGUID);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("FileNameOnly", &T::FileNameOnly).Kind(tkWString);
    c.Property("FileNamePath", &T::FileNamePath).Kind(tkWString);
    c.Property("FileNameDrive", &T::FileNameDrive).Kind(tkWString);
    c.Property("FileNameExtension", &T::FileNameExtension).Kind(tkWString);
    c.Property("FileNameExtensionOnly", &T::FileNameExtensionOnly).Kind(tkWString);
    c.Property("FileStamp", &T::FileStamp, &T::SetFileStamp).TypeName("TDateTime");
    c.Property("FileSize", &T::FileSize, &T::SetFileSize);
    c.Property("ImageSize", &T::ImageSize, &T::SetImageSize).Kind(tkWString);
    c.Property("Remark", &T::Remark, &T::SetRemark).Kind(tkWString);
    c.Property("Expired", &T::Expired, &T::SetExpired);
    c.Property("CleanExifPhotoDate", &T::CleanExifPhotoDate).TypeName("TDateTime");
    static const char* const udfNames[5] = {"UDF1", "UDF2", "UDF3", "UDF4", "UDF5"};
    // One indexed accessor pair serves all five names. The lambdas capture i by value, so each
    // property keeps its own index after the loop has moved on.
    for (int i = 0; i < 5; ++i)
        c.Property(
             udfNames[i], [i](const T& item) { return item.UDF(i); },
             [i](T& item, const std::string& value) { item.SetUDF(i, value); })
            .Kind(tkWString);
    c.Property("UserGUID", &T::UserGUID, &T::SetUserGUID);
    c.Property("MediumType", &T::MediumType, &T::SetMediumType);
    c.Property("MediumName", &T::MediumName, &T::SetMediumName).Kind(tkWString);
    c.Property("MediumSerial", &T::MediumSerial, &T::SetMediumSerial);
    c.Property("MediumRef", &T::MediumRef, &T::SetMediumRef).Kind(tkWString);
    c.Property("EmbedsWav", &T::EmbedsWav, &T::SetEmbedsWav);
    c.Property("GroupGUID", &T::GroupGUID, &T::SetGroupGUID);
    c.Property("GroupOrder", &T::GroupOrder, &T::SetGroupOrder);
    c.Property("Checked", &T::Checked, &T::SetChecked);
    c.Property("LastUpdate", &T::LastUpdate, &T::SetLastUpdate).TypeName("TDateTime");
    c.Property("ImportDate", &T::ImportDate, &T::SetImportDate).TypeName("TDateTime");
    c.Property("_Signature", &T::_Signature, &T::Set_Signature);
    c.Property("_SimilarityCode", &T::_SimilarityCode, &T::Set_SimilarityCode);
    c.Property("_Latitude", &T::_Latitude, &T::Set_Latitude);
    c.Property("_Longitude", &T::_Longitude, &T::Set_Longitude);
    c.Property("_Altitude", &T::_Altitude, &T::Set_Altitude);
    c.Property("_HasRecipe", &T::_HasRecipe, &T::Set_HasRecipe);
    c.Property("__Rating", &T::__Rating);
    c.Property("__Label", &T::__Label).Kind(tkWString);
    c.Property("__Cataloged", &T::__Cataloged);
    c.Property("__InSync", &T::__InSync);
    c.Property("__RandomSeed", &T::__RandomSeed);
    c.Property("__PropCount", &T::__PropCount);
}

namespace {

// Compares the whole extension, dot included, without regard to case, so list entries need the
// form ".jpg". A null list, or a name without an extension, matches nothing.
bool ExtensionIn(const std::string& fileName, const TStringList* list) {
    const std::string extension = AnsiUpperCase(WideExtractFileExt(fileName));
    if (!list || extension.empty()) return false;
    for (int i = 0; i < list->Count(); ++i)
        if (AnsiUpperCase(list->Strings(i)) == extension) return true;
    return false;
}

bool SameExtension(const std::string& fileName, std::string_view extension) {
    return AnsiSameText(WideExtractFileExt(fileName), extension);
}

// "WxH" from the frame header of a JPEG file; empty when it cannot be read.
std::string JpegFileDimensions(const std::string& fileName) {
    try {
        auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
        // The markers are read a few bytes and a seek at a time: through a window of the file's start, not
        // with a call to the system each.
        TReadAheadStream stream(file.get(), 16384);
        // A JPEG file starts with the bytes FF D8. Testing them first gives an empty result for a
        // file that merely carries a JPEG name, without parsing it for markers.
        uint8_t start[2] = {};
        if (stream.Read(start, 2) != 2 || start[0] != 0xFF || start[1] != 0xD8) return {};
        auto markers = MakeOwned<TJpgMarkers>();
        markers->ParseFromStream(&stream);
        return markers->ReadDimensions();
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

bool IsSupportedImageFile(const std::string& fileName) {
    return IsSupportedImageExtension(WideExtractFileExt(fileName));
}

// Expects the extension with its dot and upper-cases it before the lookup, so the list has to hold
// upper-case entries. With no list installed, no extension counts as supported.
bool IsSupportedImageExtension(const std::string& extension) {
    return SupportedExtensions && SupportedExtensions->IndexOf(AnsiUpperCase(extension)) >= 0;
}

// Saveable means supported and on neither exclusion list; a format that can be read but not
// written has to be in one of them to be refused here.
bool IsSaveableImageFile(const std::string& fileName) {
    return IsSupportedImageFile(fileName) && !ExtensionIn(fileName, UnSaveableExtensions) &&
           !ExtensionIn(fileName, NonImageExtensions);
}

bool IsSupportedNonImageFile(const std::string& fileName) { return ExtensionIn(fileName, NonImageExtensions); }

TImageItem::TImageItem(TCollection* collection) : TCVAObject(collection) {}

// These three objects exist from here until BeforeDestruction. Methods such as Unload and
// CheckExpired dereference them without a test, so they must not run on an item outside that span.
void TImageItem::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FThumbStream = Create<TMemoryStream>();
    FThumbLock = Create<TxomCriticalSection>("tmblock");
    FGraphic = Create<TvxBitmap32Gr>();
}

// The base class finishes its own work while the members still exist, and then they are released.
// FDataElement is created on demand and may still be null here.
void TImageItem::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FThumbLock);
    FreeAndNil(FThumbStream);
    FreeAndNil(FGraphic);
    FreeAndNil(FDataElement);
    FreeAndNil(FStackGroup);
}

// --- copying and identity ----------------------------------------------------------------------------------

void TImageItem::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    auto* item = dynamic_cast<TImageItem*>(source);
    // The self test matters: the next step clears the thumbnail stream, which would empty the
    // source as well if both were the same item.
    if (!item || item == this) return;
    FThumbStream->Clear();
    if (item->FThumbStream->Size() > 0) {
        // The source stream may have been left at any position by an earlier reader, so it is
        // rewound before the copy. The count of 0 asks for the whole stream.
        item->FThumbStream->SetPosition(0);
        FThumbStream->CopyFrom(item->FThumbStream, 0);
    }
    // A source without a data tree removes this item's tree as well, so no old values outlive the
    // assignment. The field is tested rather than calling DataElement(), which would create an
    // empty tree in the source.
    if (!item->FDataElement)
        FreeAndNil(FDataElement);
    else
        DataElement()->Assign(item->FDataElement);
}

// Adds the catalog marks to what the base class copies. They are written straight to the fields,
// not through _Rating, _Label or _InSync, so this step reports no change to StoreDataValue and
// does not trigger the reset that a rating of -1 causes.
void TImageItem::BaseAssign(TOMObject* source, bool withObjects) {
    TCVAObject::BaseAssign(source, withObjects);
    auto* item = dynamic_cast<TImageItem*>(source);
    if (!item || item == this) return;
    FRating = item->FRating;
    FLabel = item->FLabel;
    FMainVersionGUID = item->FMainVersionGUID;
    FVersionCount = item->FVersionCount;
    FIsVersion = item->FIsVersion;
    FPropCount = item->FPropCount;
    FBookmark = item->FBookmark;
    FInSync = item->FInSync;
    FShortExifCache = item->FShortExifCache;
}

std::string TImageItem::GetUIDText() const {
    return ImageItemUID(FFileName, FMediumType, FMediumName, FMediumSerial);
}

std::string TImageItem::ThumbGUID() const {
    std::string guid;
    BuildThumbGUID(FFileName, static_cast<int32_t>(FMediumType), FMediumName, guid, FMediumSerial);
    return guid;
}

void TImageItem::PreFillFromDataSet(TDBXOMDataSet* dataSet) {
    TCVAObject::PreFillFromDataSet(dataSet);
    // A null or missing GUID in the data set leaves the item's present GUID in place instead of
    // blanking it.
    const Variant guid = dataSet->FieldValues("GUID");
    if (!VarIsNull(guid) && !VarIsEmpty(guid)) SetGUID(guid.AsString());
}

bool TImageItem::IsSameItemAs(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                              int32_t mediumSerial) const {
    // The medium fields are compared first and exactly, so the path conversion is skipped for
    // items on different media. The paths are both brought to UNC form and then compared without
    // regard to case.
    return FMediumType == mediumType && FMediumName == mediumName && FMediumSerial == mediumSerial &&
           AnsiSameText(UNCFileName(FFileName), UNCFileName(fileName));
}

// --- names -------------------------------------------------------------------------------------------------

void TImageItem::ForgetNameCaches() {
    // These values all derive from the file name. Without this step ExifFileName, for one, would
    // go on returning the metadata file of the previous name, since it trusts any cached value
    // that is not empty.
    FShortExifCache.clear();
    FXMPFileNameCache.clear();
    FExifFileNameCache.clear();
    ClearUID();
}

// Sets the name without reporting it to StoreDataValue, unlike SetFileName, but still drops the
// caches that depend on it.
void TImageItem::_FileName(const std::string& value) {
    ForgetNameCaches();
    FFileName = value;
}

void TImageItem::SetFileName(const std::string& value) {
    ForgetNameCaches();
    // While items are being enumerated or assigned the value is just taken over; reporting it as
    // an edit would be wrong, because it comes from the record or from another item.
    if (Enumerating() || InAssign()) {
        FFileName = value;
        return;
    }
    if (value == FFileName) return;
    FFileName = value;
    // One name is reported as three values. For "/a/b.jpg" these are "/a/b.jpg", "b.jpg" and
    // "/a/", so a search by folder or by bare name has its own value to look at.
    StoreDataValue("FullFileName", Variant(value));
    StoreDataValue("FileName", Variant(WideExtractFileName(value)));
    StoreDataValue("FilePath", Variant(WideExtractFilePath(value)));
}

std::string TImageItem::GetImageName() const {
    // An item without a name of its own shows the file name without its folder. The field itself
    // stays empty, so the shown name follows a later renaming of the file.
    return FImageName.empty() ? WideExtractFileName(FFileName) : FImageName;
}

void TImageItem::SetImageName(const std::string& value) {
    // The comparison is with the stored field, not with the file name GetImageName may be showing.
    // Setting the shown fallback explicitly therefore counts as a change and is reported.
    if (!InAssign() && value != FImageName) StoreDataValue("ImageName", Variant(value));
    FImageName = value;
}

void TImageItem::SetPathGUID(const std::string& value) {
    if (!InAssign() && value != FPathGUID) StoreDataValue("PathGUID", Variant(value));
    FPathGUID = value;
}

void TImageItem::SetFileStamp(TDateTime value) {
    // A date of 0 means that no date is known. It is kept in the field but not reported, so it
    // does not replace a recorded date.
    if (!InAssign() && value != FFileStamp && value != 0.0) StoreDataValue("FileStamp", Variant(value));
    FFileStamp = value;
}

std::string TImageItem::FileNameOnly() const { return WideExtractFileName(FFileName); }
std::string TImageItem::FileNamePath() const { return WideExtractFilePath(FFileName); }
std::string TImageItem::FileNameDrive() const { return VolumeDrive(UNCFileName(FFileName)); }
std::string TImageItem::FileNameExtension() const { return WideExtractFileExt(FFileName); }

std::string TImageItem::FileNameExtensionOnly() const {
    std::string extension = WideExtractFileExt(FFileName);
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    return extension;
}

std::string TImageItem::FileNameOnScreen(int maxLength, bool nameOnly) const {
    const std::string text = nameOnly ? FileNameOnly() : FFileName;
    // A length of zero or less means 50. Lengths are counted on the UTF-8 text by Utf8Length, not
    // in bytes, so a cut does not split a character.
    const size_t limit = maxLength <= 0 ? 50 : static_cast<size_t>(maxLength);
    if (Utf8Length(text) <= limit) return text;
    static constexpr std::string_view suffix = "...";
    // The dots count towards the limit: with a limit of 10, "holiday-2020.jpg" keeps 7 characters
    // and becomes "holiday...". A limit of 3 or less leaves room for nothing but dots, so 2 gives
    // "..".
    return limit <= suffix.size() ? std::string(suffix.substr(0, limit))
                                  : Utf8Copy(text, 1, limit - suffix.size()) + std::string(suffix);
}

// --- medium ------------------------------------------------------------------------------------------------

bool TImageItem::MediumLoaded() const {
    TVolumeInfo info;
    bool read = false;
    return MediumLoadedReading(info, read);
}

bool TImageItem::MediumLoadedReading(TVolumeInfo& info, bool& read) const {
    // The flag tells the caller whether info was filled. It stays false for an empty file name and
    // in travel mode, where the volume is not asked at all.
    read = false;
    if (FFileName.empty() || TravelMode) return false;
    try {
        read = VolumeInformation(FFileName, info, false);
        // The file's current medium name is that of the volume just read (GetMediumName would read it again).
        const auto sameName = [&] { return AnsiSameText(FMediumName, Trim(info.VolumeName)); };
        // A fixed medium counts as loaded when its volume can be read and, if a name is recorded,
        // that name still fits. A swappable one must identify itself: by name, or else by a serial
        // that is not 0, so two unnumbered volumes do not pass for each other. For a portable
        // device the volume reading is ignored and the device is looked up by name.
        switch (FMediumType) {
        case mtFixed:
            if (read && !FMediumName.empty()) return sameName();
            return read;
        case mtSwapable:
            if (!read || (info.VolumeName.empty() && info.Serial == 0)) return false;
            if (sameName()) return true;
            return FMediumSerial != 0 && FMediumSerial == info.Serial;
        case mtMTP:
            return !FMediumName.empty() && FindPortableDevice(FMediumName);
        }
    } catch (const Exception&) {
    }
    return false;
}

bool TImageItem::MediumAvailable() const {
    // Stricter than MediumLoaded: the root folder must be reachable too.
    return MediumLoaded() && xomDirectoryExists(WideIncludeTrailingBackslash(FileNameDrive()));
}

bool TImageItem::MediumReadOnly() const {
    // A portable device has no volume flag to read, so its access mode decides, and 1 is the one
    // value taken as writable. A device that is unnamed or not found counts as read only.
    if (FMediumType == mtMTP) {
        TWPDDevice* device = FMediumName.empty() ? nullptr : FindPortableDevice(FMediumName);
        return !device || device->AccessMode() != 1;
    }
    TVolumeInfo info;
    bool read = false;
    // A medium that is not loaded is reported as read only, which keeps callers such as IsReadOnly
    // from offering changes to a file that cannot be reached.
    if (!MediumLoadedReading(info, read)) return true;
    return read && info.ReadOnly;
}

std::string TImageItem::MediumSerialHex() const {
    if (FMediumSerial == 0) return {};
    // The cast makes a negative serial print as its 32-bit pattern: -1 gives "FFFF-FFFF". The
    // hyphen goes in when there are exactly 8 digits, so 0x1234ABCD becomes "1234-ABCD" while 0x1F
    // stays "001F". A serial of 0 means unknown and gives an empty text.
    std::string hex = IntToHex(static_cast<uint32_t>(FMediumSerial), 4);
    if (hex.size() == 8) hex.insert(4, "-");
    return hex;
}

void TImageItem::UpdateFileInfoBase() {
    TVolumeInfo info;
    // When the volume cannot be read, the medium recorded earlier is kept. That is what lets an
    // item on a removed disk still say which disk it belongs to.
    if (!VolumeInformation(FFileName, info, false)) return;
    ClearUID();
    FMediumType = info.Kind;
    // The name is stored trimmed, and MediumLoadedReading trims the volume's name before
    // comparing. Both sides have to stay alike, or a padded volume name would never match.
    FMediumName = Trim(info.VolumeName);
    FMediumSerial = info.Serial;
}

// --- file information --------------------------------------------------------------------------------------

void TImageItem::_UpdateFileInfo(bool skipExif, bool resetPhotoDate) {
    // The medium fields are refreshed first, since the test that follows compares them with the
    // volume. If the medium is away, the method ends with the recorded size and date untouched.
    UpdateFileInfoBase();
    if (!MediumLoaded()) return;
    // From here on the medium is known to be present, so a file that is not found ends up with
    // size 0 and date 0, which CheckExpired then treats as expired.
    FFileSize = 0;
    FFileStamp = 0.0;
    TXOMSearchRec rec;
    TTif* tif = nullptr;
    if (WideFindFirst(FFileName, faAnyFile & ~faVolumeId, rec) == 0) {
        FFileSize = rec.Size;
        // The record already found is passed on to save a second lookup. The result may still be a
        // sidecar's date, see FileInfoFileStamp.
        FFileStamp = FileInfoFileStamp(true, &rec);
        // The dates, the orientation and the sizes, read in small blocks; a DNG whose size is not known yet
        // is read whole. Only the size is taken from that reading, and only where nothing else told it, so
        // the file is read then (it is the same file: nothing here writes it). Metadata that cannot be read
        // leaves the rest of the information as it is.
        const bool wholeDng = SameExtension(FFileName, ".dng") && FImageSize.empty();
        if (!skipExif) ExifFileName(); // the reader's name, kept by the item as the reading would keep it
        // A JPEG gets its size from the frame header even when decoded pixels are held, because
        // those may have been reduced on loading. For other files the recorded size is dropped
        // when no picture is held, so that it is read again below; preview and travel mode keep
        // it.
        if (IsJpeg() || !FGraphic->HasBitmap() || FGraphic->Bitmap()->Empty()) {
            if (!PreviewMode && !TravelMode) FImageSize.clear();
            if (IsJpeg()) FImageSize = JpegFileDimensions(FFileName);
        } else if (auto* raw = dynamic_cast<TvxRAWBitmap*>(FGraphic->Bitmap()); raw && !raw->IsPreview()) {
            FImageSize = IntToStr(FGraphic->Width()) + "x" + IntToStr(FGraphic->Height());
        }
        if (resetPhotoDate) {
            // The file may have changed: the cached date goes, and the file's own is read again at once, so
            // the recorded date columns follow the file and not the next reader.
            FCleanExifPhotoDate = -1.0;
            GetPhotoDate();
        }
        if (!skipExif && FImageSize.empty()) {
            try {
                if (wholeDng)
                    InitExif(tif, 0, 1, false);
                else
                    InitExif(tif, 512, 1, false,
                             {36867, 37521, 36868, 37522, 306, 37520, 274, 256, 257, 40962, 40963, 700});
            } catch (const Exception&) {
                // InitExif hands out the reader before it loads, so after a failure there is one
                // to release. DeInitExif also sets the pointer to null, which makes the following
                // test skip the size.
                DeInitExif(tif);
            }
            if (tif) FImageSize = tif->Dimensions();
        }
    }
    // Reached on all paths below the medium test. DeInitExif accepts a null pointer, so it does
    // not matter whether a reader was made.
    DeInitExif(tif);
    WideFindClose(rec);
}

TDateTime TImageItem::PictureFileStamp(bool useSearchRecord, const TXOMSearchRec* searchRecord) const {
    // With a search record at hand the disk is not asked again. Without one the file is looked up,
    // and 0 is returned when it is not there.
    if (useSearchRecord && searchRecord) return FileTimeToDateTime(searchRecord->LastWriteTime);
    TXOMSearchRec rec;
    TDateTime result = 0.0;
    if (WideFindFirst(FFileName, faAnyFile & ~faVolumeId, rec) == 0) result = FileTimeToDateTime(rec.LastWriteTime);
    WideFindClose(rec);
    return result;
}

TDateTime TImageItem::FileInfoFileStamp(bool useSearchRecord, const TXOMSearchRec* searchRecord) const {
    // The sidecar name is computed on a copy so that a const reading leaves the caches alone.
    TImageItem& self = const_cast<TImageItem&>(*this);
    const std::string sidecar = self.XMPFileNameSave();
    // A sidecar that is a separate, existing file gives its date in place of the picture's, so a
    // change to the metadata alone still makes the item look changed. When the sidecar name is the
    // picture itself, or no such file exists, the picture's own date is used.
    if (!AnsiSameText(sidecar, FFileName) && !sidecar.empty() && WideFileExists(sidecar))
        return FileStampGMT(sidecar, ftModified);
    return PictureFileStamp(useSearchRecord, searchRecord);
}

std::string TImageItem::ImageFileSize() const { return GetSizeString(FFileSize, 0, true); }

void TImageItem::CheckExpired() {
    // The mark is set here but not taken back. A missing thumbnail or an unknown size is enough
    // for it, and those tests come first because they need no disk access.
    if (FExpired) return;
    if (FThumbStream->Size() == 0 || FFileSize == 0)
        FExpired = true;
    else if (FileStampGMT(XMPSyncFileName(), ftModified) != FFileStamp)
        FExpired = true;
}

void TImageItem::Invalidate() {
    FCatalogMarker = 0;
    // The value -1 makes _Rating reset the other catalog marks as well, without reporting a
    // rating.
    _Rating(-1);
    FMainVersionGUID.clear();
}

// --- type tests --------------------------------------------------------------------------------------------

// The reader tells RAW and DNG files by their names alone: no reader is made to ask it.
bool TImageItem::IsRaw() const {
    return TTif::IsRawFileName(FFileName);
}

bool TImageItem::IsCrw() const { return SameExtension(FFileName, ".crw"); }

bool TImageItem::IsDng() const {
    return TTif::IsDngFileName(FFileName);
}

bool TImageItem::IsPng() const { return SameExtension(FFileName, ".png"); }

bool TImageItem::IsJpeg() const {
    // A camera's ".thm" companion holds JPEG data, so it is treated as one; _Load likewise picks
    // the JPEG decoder for it.
    for (std::string_view extension : {".jpg", ".jpeg", ".jpe", ".thm"})
        if (SameExtension(FFileName, extension)) return true;
    return false;
}

bool TImageItem::IsVideo() const { return IsVideoFile(FFileName); }

bool TImageItem::IsNonImage() const {
    // The name is tested first, then the class of a bitmap already held. A file whose size reaches
    // ImageProcessLimit() counts as a non-image whatever its format, so an exact hit on the limit
    // is included.
    if (IsSupportedNonImageFile(FFileName)) return true;
    if (FGraphic->HasBitmap() && Is<TvxNONBitmap>(FGraphic->Bitmap())) return true;
    return FFileSize >= ImageProcessLimit();
}

bool TImageItem::IsSaveable() const {
    if (!IsSaveableImageFile(FFileName)) return false;
    // Some cameras give their RAW files the extension ".tif". The reader's name test sorts those
    // out, so they are not overwritten as ordinary TIFF pictures.
    return !(SameExtension(FFileName, ".tif") && IsRaw());
}

bool TImageItem::IsReadOnly() const {
    if (MediumReadOnly()) return true;
    if (MediumLoaded() && WideFileExists(FFileName)) return WideFileIsReadOnly(FFileName);
    // A file that is missing or out of reach is reported as read only.
    return true;
}

bool TImageItem::IsLandscape(double& ratio) {
    ratio = 1.0;
    // The ratio is width by height and stays 1.0 when no height is known. A square picture counts
    // as landscape when judged by pixels but not when judged by the size text, hence the third
    // argument.
    auto landscape = [&ratio](int width, int height, bool squareCounts) {
        if (height > 0) ratio = static_cast<double>(width) / height;
        return squareCounts ? width >= height : height < width;
    };
    if (FGraphic->HasBitmap() && !FGraphic->Bitmap()->Empty())
        return landscape(FGraphic->Width(), FGraphic->Height(), true);
    // The sources are tried from the best to the weakest: decoded pixels, the thumbnail, then the
    // recorded text. A thumbnail that does not decode ends the search with false; the text is not
    // consulted after it.
    if (FThumbStream->Size() > 0) {
        try {
            Owned<TvxBitmap32> thumb(NewVxBitmap("*.jpg"));
            FThumbStream->SetPosition(0);
            thumb->LoadFromStream(FThumbStream);
            return landscape(thumb->Width(), thumb->Height(), true);
        } catch (const Exception&) {
            return false;
        }
    }
    const size_t x = FImageSize.find('x');
    if (x == std::string::npos) return false;
    const int width = StrToIntDef(FImageSize.substr(0, x), 0);
    // From "6000x4000" this takes 4000, giving a ratio of 1.5 and true. At most 10 characters are
    // read after the "x", and text that is no number counts as 0.
    const int height = StrToIntDef(FImageSize.substr(x + 1, 10), 0);
    return landscape(width, height, false);
}

// --- the metadata reader -----------------------------------------------------------------------------------

void TImageItem::InitExif(TTif*& tif, int blockSize, uint8_t mode, bool flag, std::vector<int> tags) {
    // The reader is handed to the caller before anything can fail. The caller owns it even when
    // this method throws and must pass it to DeInitExif.
    tif = Create<TTif>();
    tif->SetFullDng(flag);
    TTifCacheModes cache;
    // The mode is a set of bits: 1 allows loading from the cache, 2 allows saving to it, and 3
    // allows both.
    if (mode & 1) cache.Include(tcLoad);
    if (mode & 2) cache.Include(tcSave);
    tif->SetUseCache(cache);
    // An empty list means no filter at all, so the extra tag may be added just to a list that has
    // entries. Added without the test, it would turn a full reading into a filtered one.
    if (!tags.empty()) tags.push_back(34665);
    tif->SetFileName(ExifFileName());
    if (blockSize > 0) tif->SetDataSizeLimit(blockSize);
    if (!tags.empty()) tif->SetReadSpecificTags(SharedTagFilter(tags));
    try {
        tif->Load(true, false);
    } catch (...) {
        // The filter is taken off after a failure as well as after a success, so a later reading
        // through the same reader is not limited to these tags.
        tif->SetReadSpecificTags(nullptr);
        throw;
    }
    tif->SetReadSpecificTags(nullptr);
}

void TImageItem::DeInitExif(TTif*& tif) {
    if (!tif) return;
    tif->Free();
    tif = nullptr;
}

// --- metadata file names -----------------------------------------------------------------------------------

std::string TImageItem::ExifFileName() {
    // An empty cache means not yet known. As a medium that is away gives an empty name, that
    // answer is not held on to, and the question is asked afresh at the next call.
    if (!FExifFileNameCache.empty()) return FExifFileNameCache;
    std::string result = FFileName;
    if (!MediumLoaded()) {
        result.clear();
    } else if (!IsJpeg() && !IsDng() && (IsRaw() || IsVideo())) {
        // A camera's ".THM" companion with metadata, else a movie's ".JPG" companion, speaks for the file.
        const std::string thumb = WideChangeFileExt(FFileName, ".THM");
        bool companionFound = false;
        // The companion must prove that it has metadata before it is preferred. For "MVI_1.MOV" a
        // ".THM" with metadata wins; otherwise an existing "MVI_1.JPG" is taken without such a
        // test, and failing that the movie itself. The small data limit keeps this test cheap.
        if (WideFileExists(thumb)) {
            auto reader = MakeOwned<TTif>();
            reader->SetFileName(thumb);
            reader->SetDataSizeLimit(512);
            try {
                reader->Load(true, false);
                companionFound = reader->HasMetaData();
            } catch (const Exception&) {
                companionFound = false;
            }
            if (companionFound) result = thumb;
        }
        const std::string companion = WideChangeFileExt(FFileName, ".JPG");
        if (!companionFound && IsVideo() && WideFileExists(companion)) {
            result = companion;
        } else if (!companionFound && HackedCanonPSSupport && SameExtension(FFileName, ".cr2") &&
                   WideFileExists(companion)) {
            // Some cameras' raw files carry no directory a reader finds; their JPEG twin speaks for them.
            auto reader = MakeOwned<TTif>();
            reader->SetFileName(FFileName);
            reader->SetDataSizeLimit(128);
            bool directories = false;
            try {
                reader->Load(true, false);
                directories = reader->IFDs()->Count() > 0;
            } catch (const Exception&) {
                directories = false;
            }
            if (!directories) result = companion;
        }
    }
    FExifFileNameCache = result;
    return result;
}

bool TImageItem::_CanUpdateExif() const {
    if (IsJpeg() || IsDng() || SameExtension(FFileName, ".tif") || SameExtension(FFileName, ".tiff")) {
        // A RAW file under a TIFF name does not qualify here, while a DNG does although it may
        // count as RAW. What falls through is writable if the options allow RAW metadata writing,
        // or if a ".THM" companion exists that can take the metadata.
        if (!IsRaw() || IsDng()) return true;
    }
    if (IsRaw() && PublicOptions && PublicOptions->AllowRAWMetaWriting()) return true;
    return MediumLoaded() && WideFileExists(WideChangeFileExt(FFileName, ".THM"));
}

// --- the decoded picture -----------------------------------------------------------------------------------

namespace {

// The JPEG decoder's reduction for a wanted larger side (no wish: full size).
uint8_t JpegScaleFor(const std::string& fileName, int maxSize) {
    int32_t width = 0, height = 0;
    auto tif = MakeOwned<TTif>();
    auto stream = MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    tif->JpegDynamicDimensionsFromStream(stream.get(), width, height);
    // A wish below 1 is passed on as -1, which stands for full size, so callers may use 0 and -1
    // alike.
    return static_cast<uint8_t>(FindJpegScale(maxSize >= 1 ? maxSize : -1, width, height));
}

// Whether a half-size conversion of the RAW file still gives what the caller wishes: a caller that takes a
// reduced picture and names no size, or a size that half the RAW's longer side still reaches. A full-size
// wish, or a RAW whose size cannot be read, gets every pixel.
bool RawHalfMeetsWish(const std::string& fileName, bool scaled, int maxSize) {
    // Without a size the caller's wish for a reduced picture decides alone. With one, a RAW of
    // 6000x4000 halves to 3000: a wish of 3000 is met, one of 3001 is not and gets the full
    // conversion.
    if (maxSize < 1) return scaled;
    int width = 0, height = 0;
    if (!RawPictureSize(fileName, width, height)) return false;
    return std::max(width, height) / 2 >= maxSize;
}

} // namespace

void TImageItem::_Load(bool scaled, bool fast, bool autoRotate, int maxSize, bool applyRecipe,
                       std::string& errorText) {
    errorText.clear();
    // Kept before a size wish switches scaled on, because RawHalfMeetsWish must know what the
    // caller really asked for.
    const bool askedScaled = scaled;
    scaled = scaled || maxSize >= 1;
    const bool loaded = MediumLoaded();
    // Remembered now, since FGraphic is no longer empty once decoding is done. The end of the
    // method needs it to apply the recipe to fresh pixels and not a second time to a picture
    // already held.
    const bool decodeHere = FGraphic->IsEmpty();
    if (decodeHere) {
        FPixelsUpright = false;
        FPlaceholderText.clear();
    }
    if (FGraphic->IsEmpty() && loaded && FMediumType == mtMTP) {
        // The picture comes as the device holds it: its file there has no volume and no metadata to read.
        LoadDeviceCopy(errorText);
    } else if (FGraphic->IsEmpty()) {
        // Previews that other programs keep beside a picture stand in for it.
        std::string preview = FFileName + ".preview";
        const std::string ninjaPreview = FileNamePath() + "_PhotoNinja/" + WideChangeFileExt(FileNameOnly(), "") + "_" +
                                         FileNameExtensionOnly() + ".preview";
        // For "/p/a.cr2" the first choice is "/p/a.cr2.preview", then "a_cr2.preview" in the
        // subfolder. Both names keep the extension, so pictures differing just in that do not
        // share a preview. An empty result means the file itself is decoded.
        if (!loaded || !WideFileExists(preview)) preview = loaded && WideFileExists(ninjaPreview) ? ninjaPreview : "";
        if (!preview.empty()) {
            LoadPreviewFile(preview, errorText);
        } else {
            try {
                // With the medium away a JPEG graphic is set up but no file is read, because the
                // loading below depends on the same flag. A ".thm" file needs the explicit choice
                // since its extension does not name its format.
                if (!loaded || SameExtension(FFileName, ".thm")) {
                    NewGraphic("*.jpg");
                } else if (IsRaw()) {
                    FGraphic->SetBitmapClass(TvxRAWBitmap::StaticClass());
                    FGraphic->SetBitmap(new TvxRAWBitmap());
                } else {
                    NewGraphic(FFileName);
                }
                TvxBitmap32* bitmap = FGraphic->Bitmap();
                if (auto* nonImage = dynamic_cast<TvxNONBitmap*>(bitmap)) nonImage->SetMaxSize(maxSize);
                if (auto* raw = dynamic_cast<TvxRAWBitmap*>(bitmap); raw && loaded) {
                    const bool half = RawHalfMeetsWish(FFileName, askedScaled, maxSize);
                    raw->SetHalfSize(half);
                    if (scaled) raw->SetPreviewSize(maxSize);
                    // A quick load converts at half size too: a size wish beyond that reads the RAW data whole.
                    raw->SetQuickLoad(fast && (maxSize < 1 || half));
                }
                if (auto* psd = dynamic_cast<TvxPSDBitmap*>(bitmap)) psd->Thumbnail = scaled;
                if (loaded) {
                    // The cast to the JPEG class succeeds for derived classes too, so the RAW and
                    // PSP classes are ruled out by name before the JPEG decoder's scaling is used.
                    const bool plainJpeg = dynamic_cast<TvxJPGBitmap*>(bitmap) &&
                                           !dynamic_cast<TvxRAWBitmap*>(bitmap) && !dynamic_cast<TvxPSPBitmap*>(bitmap);
                    if (scaled && plainJpeg && WideFileExists(FFileName))
                        LoadScaledJpeg(maxSize, errorText);
                    else if (LoadGraphic(FGraphic, FFileName, 3, errorText))
                        errorText.clear();  // an attempt that failed before a later one read it
                    else if (!FGraphic->IsEmpty())
                        FPlaceholderText = errorText.empty() ? TranslateText("invalid size") : errorText;
                }
            } catch (const Exception& e) {
                errorText = e.Message();
            }
        }
        UpdateFileInfoBase();
        if (!FGraphic->IsEmpty() && loaded && FPlaceholderText.empty()) TurnLoadedPicture(fast, autoRotate);
    }
    // JPEG files are left out because their held pixels may be reduced; _UpdateFileInfo reads
    // their size from the header. For other formats a size already known is kept, and "0x0" counts
    // as not known.
    if (!IsJpeg() && !FGraphic->IsEmpty() && loaded && !PreviewMode && !TravelMode && FPlaceholderText.empty() &&
        (FImageSize.empty() || FImageSize == "0x0"))
        FImageSize = IntToStr(FGraphic->Width()) + "x" + IntToStr(FGraphic->Height());
    // Only pixels decoded here take the recipe: a picture already held has had its turn, and a crossed
    // stand-in is no picture to edit. A working copy's is that of the picture it stands for.
    if (applyRecipe && decodeHere && PictureLoaded()) ApplyRecipeFrom(FOriginItem, "");
}

bool TImageItem::PictureLoaded() const { return !FGraphic->IsEmpty() && FPlaceholderText.empty(); }

bool TImageItem::LoadToChange() {
    const bool loadedHere = FGraphic->IsEmpty();
    if (loadedHere) Load(false, false, true);
    if (!FPlaceholderText.empty()) {
        // The text is copied before Unload clears it, or the exception would carry an empty
        // reason.
        const std::string reason = FPlaceholderText;
        if (loadedHere) Unload();
        throw Exception(reason);
    }
    // True tells the caller that the pixels were loaded for this call, so the caller is the one to
    // unload them afterwards.
    return loadedHere;
}

void TImageItem::LoadScaledJpeg(int maxSize, std::string& errorText) {
    try {
        // The unchecked cast relies on _Load having tested the bitmap's class before calling.
        auto* jpeg = static_cast<TvxJPGBitmap*>(FGraphic->Bitmap());
        jpeg->SetScale(JpegScaleFor(FFileName, maxSize));
        jpeg->LoadFromFile(FFileName);
        if (FGraphic->IsEmpty()) throw Exception(TranslateText("invalid size"));
    } catch (const Exception& e) {
        // The picture shows why it is not there; those who send or save it look at the text.
        errorText = Format("%s (%d)", {e.Message(), e.HelpContext()});
        auto cross = MakeOwned<TvxBitmap32>();
        CrossImage(cross.get(), 160, 160, errorText);
        FGraphic->SetBitmap(cross.release());
        FPlaceholderText = errorText;
        return;
    }
    ApplyRAWEdits();
}

void TImageItem::LoadPreviewFile(const std::string& preview, std::string& errorText) {
    try {
        Owned<TvxBitmap32> bitmap(NewVxBitmap("*.jpg"));
        bitmap->LoadFromFile(preview);
        // Ownership passes to FGraphic after the decoding has succeeded. A preview that cannot be
        // read is released here, leaves FGraphic as it was and sets the error text.
        FGraphic->SetBitmap(bitmap.release());
    } catch (const Exception& e) {
        errorText = e.Message();
    }
}

void TImageItem::LoadDeviceCopy(std::string& errorText) {
    std::string folder;
    try {
        folder = MakePrivateTempFolder("zf-device-");
    } catch (const Exception& e) {
        errorText = e.Message();
        return;
    }
    // The original file name is kept at the end because NewVxBitmap is given this path and needs
    // the extension to choose a decoder.
    const std::string local = folder + NewGUID(true) + "_" + FileNameOnly();
    try {
        if (SaveMTPFile(local, false)) {
            Owned<TvxBitmap32> bitmap(NewVxBitmap(local));
            bitmap->LoadFromFile(local);
            FGraphic->SetBitmap(bitmap.release());
        }
    } catch (const Exception& e) {
        errorText = e.Message();
    }
    std::error_code ignored;
    // Runs after success and failure alike. The variant with an error code reports through it
    // instead of throwing, so a leftover folder does not spoil a picture that was read.
    std::filesystem::remove_all(folder, ignored);
}

void TImageItem::TurnLoadedPicture(bool fast, bool autoRotate) {
    // Metadata that cannot be read leaves the decoded picture as it came: the file still shows.
    try {
        RetrieveResolution();
    } catch (const Exception&) {
    }
    // The caller's wish must be joined by a setting: the general one, or the RAW one for a RAW
    // file.
    if (!autoRotate || !(::zf::AutoRotate() || (IsRaw() && RawAutoRotate()))) return;
    // These backs' quick previews already stand as the camera was held.
    if (fast && (SameExtension(FFileName, ".fff") || SameExtension(FFileName, ".3fr"))) return;
    try {
        AutoRotateOnExif(false, -1, true, true, false);
    } catch (const Exception&) {
    }
}

void TImageItem::Load(bool scaled, bool fast, bool applyRecipe) {
    std::string errorText;
    _Load(scaled, fast, true, -1, applyRecipe, errorText);
    // The short metadata text is dropped even when the picture was already held, so it is built
    // anew after a load.
    FShortExifCache.clear();
}

bool TImageItem::SaveBase(const std::string& sourceFileName, const std::string& colorProfile, int quality,
                          int maxFileSize, bool copyExif, bool copyXMP, bool notify, int tiffCompression,
                          bool keepRecipe, bool embedXMP) {
    // An existing read-only file needs the user's consent and then loses its flag. On a read-only
    // medium the flag cannot be lifted, so the method reports that and gives up before anything is
    // decoded.
    if (MediumLoaded() && WideFileExists(FFileName) && WideFileIsReadOnly(FFileName)) {
        // A question silenced without an answer keeps the file as it is.
        if (AskItOnce("saveReadOnly",
                      TranslateText("The specified output file name is read only. Would you still like to save the file?"),
                      "", "", {mbYes, mbNo}, mrNo) != mrYes)
            return false;
        if (MediumReadOnly() || !WideFileSetReadOnly(FFileName, false)) {
            ShowMessageDlg(TranslateText(
                "Failed to remove the read only flag. The image can not be saved to the specified file name."));
            return false;
        }
    }
    if (!WideForceDirectories(FileNamePath())) {
        ShowMessageDlg(TranslateText(
            "Failed to access or create the specified folder. The image can not be saved to the specified file name."));
        return false;
    }
    const bool loadedHere = FGraphic->IsEmpty();
    if (loadedHere) Load(false, false, true);
    // Pixels loaded for this save are dropped on every way out of the method from here on, early
    // returns included. A picture the caller already held stays loaded.
    struct TUnloadAfter {
        TImageItem* Item;
        bool Active;
        ~TUnloadAfter() {
            if (Active) Item->Unload();
        }
    } unloadAfter{this, loadedHere};
    // A picture that did not decode is never written over the file it stands for.
    if (!PictureLoaded()) return false;
    // A quality below 1 means the user's setting, or 90 when no options are installed.
    if (quality < 1) quality = PublicOptions ? PublicOptions->JPGSaveQuality() : 90;
    // SaveGraphic writes into a new file beside the one it replaces, which takes its place in one rename
    // once whole: a failure at any step leaves the old file as it was.
    try {
        if (!SaveGraphic(FGraphic, sourceFileName, FFileName, copyExif, copyXMP, quality, maxFileSize, 3, notify,
                         static_cast<uint8_t>(tiffCompression), embedXMP, nullptr, keepRecipe, FPixelsUpright))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Comes after the write, since the size and date recorded before belong to the replaced file.
    UpdateFileInfo(true);
    AdjustColorSpaceFlag(colorProfile, false);
    return true;
}

bool TImageItem::Save(int quality, int maxFileSize, const std::string& colorProfile, bool copyExif, bool copyXMP,
                      bool notify, int tiffCompression) {
    // The item's own file serves as both source and target, and the recipe is kept.
    return SaveBase(FFileName, colorProfile, quality, maxFileSize, copyExif, copyXMP, notify, tiffCompression, true,
                    true);
}

void TImageItem::Unload() {
    FPixelsUpright = false;
    FPlaceholderText.clear();
    // The flags are cleared even if there are no pixels, so a placeholder text from a failed load
    // does not outlive its picture.
    if (FGraphic->HasBitmap() && !FGraphic->Bitmap()->Empty()) FGraphic->SetBitmap(nullptr);
}

// Each call must be matched by UnlockThumbnail on the same thread, or other threads wait for the
// thumbnail without end.
void TImageItem::LockThumbnail() { FThumbLock->Acquire(); }
void TImageItem::UnlockThumbnail() { FThumbLock->Release(); }

TcvElement* TImageItem::DataElement() {
    // Made at first use, so items without extra data carry no tree. Duplicates are switched off
    // before anyone can add a value.
    if (!FDataElement) {
        FDataElement = Create<TcvElement>();
        FDataElement->SetAllowDuplicates(false);
    }
    return FDataElement;
}

// --- medium and catalog writers ----------------------------------------------------------------------------

void TImageItem::SetMediumType(TMediumType value) {
    // The medium is part of the unique id, and the hint cache is dropped with it. Unlike the name
    // setters, the three medium setters report nothing to StoreDataValue.
    ClearUID();
    FHintCache.clear();
    FMediumType = value;
}

void TImageItem::SetMediumName(const std::string& value) {
    ClearUID();
    FHintCache.clear();
    FMediumName = value;
}

void TImageItem::SetMediumSerial(int32_t value) {
    ClearUID();
    FHintCache.clear();
    FMediumSerial = value;
}

int32_t TImageItem::__RandomSeed() const {
    // One generator serves all items, so the mutex is needed when several threads read the
    // property. A reading gives a fresh number from 1 to 9999998, both included, and not a value
    // fixed for the item.
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    return std::uniform_int_distribution<int32_t>(1, 9999998)(generator);
}

void TImageItem::_Rating(int32_t value) {
    FRating = value;
    // The value -1 stands for an item without catalog data: the marks that came with it are reset,
    // and the early return keeps -1 from being reported as a rating.
    if (value == -1) {
        FCatalogMarker = 0;
        FInSync = TSyncState();
        FMainVersionGUID.clear();
        FVersionCount = 0;
        FPropCount = 0;
        return;
    }
    if (!InAssign()) StoreDataValue("Rating", Variant(value));
}

void TImageItem::_Label(const std::string& value) {
    if (!InAssign() && value != FLabel) StoreDataValue("cvLabel", Variant(value));
    FLabel = value;
}

void TImageItem::_InSync(TSyncState value) {
    // The state is compared as a whole but reported as an integer, the form in which the catalog
    // column takes it.
    if (!InAssign() && value != FInSync) StoreDataValue("cvInSync", Variant(SyncStateToInteger(value)));
    FInSync = value;
}

void TImageItem::Set_Bookmark(bool value) {
    if (!InAssign() && value != FBookmark) StoreDataValue("cvBookmark", Variant(value));
    FBookmark = value;
}

void TImageItem::SetHintText(const std::string& value) {
    FHintCache = value;
    // Clearing the hint also forgets the picture size, so the next file information or load fills
    // it in again. Preview and travel mode keep the size, as _UpdateFileInfo and _Load do not
    // refill it there for most formats.
    if (value.empty() && !PreviewMode && !TravelMode) FImageSize.clear();
}

} // namespace zf
