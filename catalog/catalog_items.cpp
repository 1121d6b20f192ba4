/*
 * Moves one picture's record between query rows, SQL column values, the picture object and the
 * thumbnail store. FillFromDataSet reads item rows and version rows into the fields, ItemRow turns
 * the fields back into column values, and AssignFromImageItem and AssignToImageItem exchange them
 * with a TImageItem. Questions about the file on disk go to a short-lived picture from
 * TempPicture, so the item itself holds no open file. Thumbnails are stored under the item's GUID,
 * which must therefore be set before they are loaded, stored or deleted. A buffer made on first
 * use stands in wherever a thumbnail method gets no stream.
 */
#include "catalog/catalog_items.h"

#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_props.h"
#include "catalog/store/thumbnailer.h"
#include "framework/filer.h"
#include "framework/local_file_paths.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/sidecars.h"
#include "model/users.h"
#include "model/volumes.h"
#include "rtl/memory_stream.h"
#include "rtl/float_text.h"
#include "rtl/string_utils.h"
#include "metadata/tif.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCatalogItems)

ZF_PUBLISHED(TCleanCatalogItem) {
    using T = TCleanCatalogItem;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("MediumName", &T::MediumName, &T::SetMediumName).Kind(tkWString);
    c.Property("MediumSerial", &T::MediumSerial, &T::SetMediumSerial);
    c.Property("MediumType", &T::MediumType, &T::SetMediumType);
}

// The list covers only part of the fields: the UDF texts, main GUID, position, sync state and
// recipe mark are absent. A new field has to be considered here, in FillFromDataSet, in ItemRow
// and in AssignFields separately.
ZF_PUBLISHED(TCatalogItem) {
    using T = TCatalogItem;
    c.Property("ImportDate", &T::ImportDate, &T::SetImportDate).TypeName("TDateTime");
    c.Property("LastUpdate", &T::LastUpdate, &T::SetLastUpdate).TypeName("TDateTime");
    c.Property("PathGUID", &T::PathGUID, &T::SetPathGUID);
    c.Property("DateTimeStamp", &T::DateTimeStamp, &T::SetDateTimeStamp).TypeName("TDateTime");
    c.Property("Rating", &T::Rating, &T::SetRating);
    c.Property("cvLabel", &T::cvLabel, &T::SetcvLabel).Kind(tkWString);
    c.Property("UserGUID", &T::UserGUID, &T::SetUserGUID);
    c.Property("FileSize", &T::FileSize, &T::SetFileSize);
    c.Property("FileStamp", &T::FileStamp, &T::SetFileStamp).TypeName("TDateTime");
    c.Property("ImageName", &T::ImageName, &T::SetImageName).Kind(tkWString);
    c.Property("ImageDescription", &T::ImageDescription, &T::SetImageDescription).Kind(tkWString);
    c.Property("SmallFile", &T::SmallFile, &T::SetSmallFile).Kind(tkWString);
    c.Property("MediumFile", &T::MediumFile, &T::SetMediumFile).Kind(tkWString);
    c.Property("ThumbFile", &T::ThumbFile, &T::SetThumbFile).Kind(tkWString);
    c.Property("IsVersion", &T::IsVersion, &T::SetIsVersion);
    c.Property("VersionCount", &T::VersionCount, &T::SetVersionCount);
    c.Property("Bookmark", &T::Bookmark, &T::SetBookmark);
    c.Property("GroupGUID", &T::GroupGUID, &T::SetGroupGUID);
    c.Property("GroupOrder", &T::GroupOrder, &T::SetGroupOrder);
    c.Property("Remark", &T::Remark, &T::SetRemark).Kind(tkWString);
    c.Property("Signature", &T::Signature, &T::SetSignature);
    c.Property("SimilarityCode", &T::SimilarityCode, &T::SetSimilarityCode);
}

namespace {

// The EXIF orientation tag.
constexpr int cOrientationTag = 274;

// An orientation 1 to 8 given as a number or as the text of one.
bool OrientationValue(const Variant& value, int& orientation) {
    double number = 0;
    // Takes 6, "6" or " 6 " but refuses 0, 9 and 6.5. On refusal orientation is left untouched, so
    // a caller's default survives.
    if (VarIsNull(value) || !TryStrToFloat(Trim(VarToStr(value)), number) || number < 1 || number > 8 ||
        number != static_cast<int>(number))
        return false;
    orientation = ValidExifOrientation(static_cast<int>(number));
    return true;
}

} // namespace

// --- TCleanCatalogItem -------------------------------------------------------------------------------------

// A new item has its own braced GUID; the rows of a query each replace it before anything reads it.
TCleanCatalogItem::TCleanCatalogItem(TCollection* collection) : TBaseCatalogItem(collection) { GetNewGUIDWhenRead(); }

void TCleanCatalogItem::SetFileName(const std::string& value) { TakeFileName(std::string(value)); }

// Takes only the GUID from the row at this stage; the remaining columns are left to
// FillFromDataSet.
void TCleanCatalogItem::PreFillFromDataSet(TDBXOMDataSet* dataSet) {
    TBaseCatalogItem::PreFillFromDataSet(dataSet);
    std::string guid;
    TRowReader(dataSet).Text("GUID", guid);
    SetGUID(guid);
}

void TCleanCatalogItem::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.ReadGUID(this);
    // A query without the medium column fills just the GUID, and the item keeps its file name and
    // medium. This one test stands for all four columns read below, so a query has to select them
    // together.
    if (!row.Has("MediumType")) return;
    int32_t type = 0;
    row.Int("MediumType", type);
    FMediumType = static_cast<TMediumType>(type);
    row.Text("MediumName", FMediumName);
    row.Int("MediumSerial", FMediumSerial);
    std::string name;
    row.Text("FullFileName", name);
    SetFileName(name);
}

// --- TCatalogItem ------------------------------------------------------------------------------------------

TCatalogItem::TCatalogItem(TCollection* collection)
    : TCleanCatalogItem(collection), FImportDate(Now()) {}

// The item owns both objects. A relaxed load is enough because no other thread may still be using
// an item that is being destroyed.
TCatalogItem::~TCatalogItem() {
    if (TMemoryStream* thumb = FThumbStream.load(std::memory_order_relaxed)) thumb->Free();
    if (FDefinition) FDefinition->Free();
}

TMemoryStream* TCatalogItem::ThumbStream() const {
    // The acquire pairs with the release of the exchange below, so a thread that sees the pointer
    // also sees a fully constructed stream. Only the creation is guarded this way; reading and
    // writing the content is not.
    if (TMemoryStream* thumb = FThumbStream.load(std::memory_order_acquire)) return thumb;
    // Two threads asking first keep one stream; the other is freed.
    TMemoryStream* made = Create<TMemoryStream>();
    TMemoryStream* none = nullptr;
    // When another thread was first, the failed exchange writes that thread's pointer into none,
    // which is why none is the stream returned at the end.
    if (FThumbStream.compare_exchange_strong(none, made, std::memory_order_acq_rel)) return made;
    made->Free();
    return none;
}

// Made on first request by a plain test, without the atomic exchange ThumbStream uses, so threads
// must not race for the first call.
TCatalogItemProps* TCatalogItem::GetDefinition() {
    if (!FDefinition) FDefinition = Create<TCatalogItemProps>(TCatalogItemProp::StaticClass(), citOther, "");
    return FDefinition;
}

// The item takes the list over and its destructor frees it, so the caller must not free it as
// well. After a null, GetDefinition makes a new empty list.
void TCatalogItem::SetDefinition(TCatalogItemProps* value) { FDefinition = value; }

namespace {

// The columns of the item and version rows, by their place in cItemColumnNames.
enum TItemRowColumn : size_t {
    // The order must match cItemColumnNames entry by entry, and icUDF1 to icUDF5 must stay
    // adjacent because FillFromDataSet reaches them as icUDF1 + i.
    icDateCreated, icGUID, icCreated, icLastUpdate, icPathGUID, icMediumType, icMediumName, icMediumSerial,
    icFullFileName, icVersionName, icPlaceHolderType, icMainImageGUID, icMainGUID, icDateTimeStamp, icUserGUID,
    icImageName, icImageDescription, icUDF1, icUDF2, icUDF3, icUDF4, icUDF5, icFileSize, icFileStamp, icRating,
    icLabel, icVersionCount, icMainVersion, icPropCount, icInSync, icBookmark, icGroupGUID, icGroupOrder,
    icSignature, icSimilarityCode, icGPSLat, icGPSLon, icGPSAlt, icHasRecipe, icSyncCommand, icColumnCount
};
const char* const cItemColumnNames[] = {
    "DateCreated", "GUID", "cvCreated", "LastUpdate", "PathGUID", "MediumType", "MediumName", "MediumSerial",
    "FullFileName", "VersionName", "PlaceHolderType", "MainImageGUID", "MainGUID", "DateTimeStamp", "UserGUID",
    "ImageName", "ImageDescription", "UDF1", "UDF2", "UDF3", "UDF4", "UDF5", "FileSize", "FileStamp", "Rating",
    "cvLabel", "cvVersionCount", "cvMainVersion", "cvPropCount", "cvInSync", "cvBookmark", "GroupGUID",
    "GroupOrder", "cvSignature", "cvSimilarityCode", "cvGPSLat", "cvGPSLon", "cvGPSAlt", "cvHasRecipe",
    "SyncCommand"};
// Catches a name or enumerator added on one side only. Two swapped names still compile and would
// fill the wrong fields.
static_assert(std::size(cItemColumnNames) == icColumnCount);
const TDBXOMColumnNames cItemColumns{cItemColumnNames, icColumnCount};

} // namespace

void TCatalogItem::FillFromDataSet(TDBXOMDataSet* dataSet) {
    // The data set finds the columns once: whether its rows are version rows (DateCreated) and have a
    // SyncCommand is known from its first row on.
    const TRowReader row(dataSet, cItemColumns);
    // Chooses between the two row shapes. A version row gives its date, name and main GUID under
    // other column names and leaves the user, description and UDF fields as they were.
    const bool version = row.Has(icDateCreated);
    row.ReadGUID(icGUID, this);
    row.Float(icCreated, FImportDate, 0);
    // A row without an update time counts as updated now.
    if (row.IsNull(icLastUpdate)) FLastUpdate = Now();
    else row.Float(icLastUpdate, FLastUpdate);
    row.Text(icPathGUID, FPathGUID);
    // The variable starts from the present value because the setter runs in any case: whatever the
    // read leaves untouched is set back unchanged. The medium name, serial and file name follow
    // the same pattern.
    int32_t mediumType = MediumType();
    row.Int(icMediumType, mediumType);
    SetMediumType(static_cast<TMediumType>(mediumType));
    std::string text = MediumName();
    row.Text(icMediumName, text);
    SetMediumName(text);
    int32_t serial = MediumSerial();
    row.Int(icMediumSerial, serial);
    SetMediumSerial(serial);
    // Linux has no short names to expand: the stored name is used as it is.
    text = FileName();
    row.Text(icFullFileName, text);
    TakeFileName(std::move(text));
    if (version) {
        row.Float(icDateCreated, FDateTimeStamp, 0);
        row.Text(icVersionName, FImageName);
        int32_t placeHolder = 0;
        row.Int(icPlaceHolderType, placeHolder);
        // Only the stored number 1 yields a placeholder type; any other number gives the empty
        // set. Item rows do not touch the set.
        FPlaceHolders = placeHolder == 1 ? TCatalogVersionPlaceHolderTypes{phtAlbumDisplay}
                                         : TCatalogVersionPlaceHolderTypes{};
        row.Text(icMainImageGUID, FMainGUID);
    } else {
        row.Text(icMainGUID, FMainGUID);
        row.Float(icDateTimeStamp, FDateTimeStamp, 0);
        // An item without an owner is given to the current user, or gets an empty GUID when there
        // is none.
        if (row.IsNull(icUserGUID)) {
            const TcvUser* user = CurrentUser();
            FUserGUID = user ? user->GUID() : std::string();
        } else {
            row.Text(icUserGUID, FUserGUID);
        }
        row.Text(icImageName, FImageName);
        row.Text(icImageDescription, FImageDescription);
        for (size_t i = 0; i < 5; ++i) row.Text(icUDF1 + i, FUDF[i]);
    }
    row.Int64(icFileSize, FFileSize);
    row.Float(icFileStamp, FFileStamp);
    row.Int(icRating, FRating);
    // Negative stored ratings become 0, so a row with -1 reads as unrated.
    if (FRating < 0) FRating = 0;
    row.Text(icLabel, FLabel);
    row.Int(icVersionCount, FVersionCount);
    // This flag comes from cvMainVersion and is independent of the row shape tested at the top: an
    // item row also sets it when the number is above 0.
    int32_t mainVersion = FIsVersion ? 1 : 0;
    row.Int(icMainVersion, mainVersion);
    FIsVersion = mainVersion > 0;
    row.Int(icPropCount, FPropCount);
    int32_t sync = SyncStateToInteger(FInSync);
    row.Int(icInSync, sync);
    FInSync = IntegerToSyncState(sync);
    row.Flag(icBookmark, FBookmark);
    row.Text(icGroupGUID, FGroupGUID);
    row.Int(icGroupOrder, FGroupOrder);
    row.Text(icSignature, FSignature);
    row.Text(icSimilarityCode, FSimilarityCode);
    // 90 is the value HasGPS reads as no latitude or longitude, next to 0. Altitude has only 0 for
    // that, so the defaults here and the test there must change together.
    row.Float(icGPSLat, FLatitude, 90);
    row.Float(icGPSLon, FLongitude, 90);
    row.Float(icGPSAlt, FAltitude, 0);
    row.Flag(icHasRecipe, FHasRecipe);
    // Reset first, so that an item refilled from another row does not keep the former row's
    // command. A number outside scAuto to scForcedWrite is ignored and leaves scAuto.
    FSyncCommand = scAuto;
    int32_t command = 0;
    row.Int(icSyncCommand, command);
    if (command >= scAuto && command <= scForcedWrite) FSyncCommand = static_cast<TXMPSyncCommand>(command);
}

// Builds the values to write from the fields. The path GUID, the label and version counts and the
// version flag are read from rows but not put in here, so changing those fields does not reach the
// row this way.
TItemRow TCatalogItem::ItemRow() const {
    using C = TItemColumn;
    TItemRow row;
    row[C::GUID] = TSqlValue::Text(GUID());
    row[C::MainGUID] = TSqlValue::Text(FMainGUID);
    row[C::cvCreated] = TSqlValue::Real(FImportDate);
    // The time of this call is written, not FLastUpdate, and the field itself keeps its old value.
    row[C::LastUpdate] = TSqlValue::Real(Now());
    row[C::FileName] = TSqlValue::Text(FileName());
    row[C::DateTimeStamp] = TSqlValue::Real(FDateTimeStamp);
    row[C::Rating] = TSqlValue::Integer(FRating);
    row[C::cvLabel] = TSqlValue::Text(FLabel);
    row[C::UserGUID] = TSqlValue::Text(FUserGUID);
    row[C::FileSize] = TSqlValue::Integer(FFileSize);
    row[C::FileStamp] = TSqlValue::Real(FFileStamp);
    row[C::ImageName] = TSqlValue::Text(FImageName);
    row[C::ImageDescription] = TSqlValue::Text(FImageDescription);
    // Relies on UDF1 to UDF5 being consecutive in TItemColumn, as the reading side does with its
    // own enum.
    for (int i = 0; i < 5; ++i) row[static_cast<C>(static_cast<int>(C::UDF1) + i)] = TSqlValue::Text(FUDF[i]);
    row[C::cvInSync] = TSqlValue::Integer(SyncStateToInteger(FInSync));
    row[C::cvBookmark] = TSqlValue::Integer(FBookmark ? 1 : 0);
    row[C::GroupGUID] = TSqlValue::Text(FGroupGUID);
    row[C::GroupOrder] = TSqlValue::Integer(FGroupOrder);
    row[C::cvSignature] = TSqlValue::Text(FSignature);
    row[C::cvSimilarityCode] = TSqlValue::Text(FSimilarityCode);
    row[C::cvGPSLat] = TSqlValue::Real(FLatitude);
    row[C::cvGPSLon] = TSqlValue::Real(FLongitude);
    row[C::cvGPSAlt] = TSqlValue::Real(FAltitude);
    row[C::cvHasRecipe] = TSqlValue::Integer(FHasRecipe ? 1 : 0);
    row[C::SyncCommand] = TSqlValue::Integer(FSyncCommand);
    // The medium travels as members beside the columns, so code that walks only the columns does
    // not see it.
    row.MediumType = MediumType();
    row.MediumName = MediumName();
    row.MediumSerial = MediumSerial();
    return row;
}

TRowValues TCatalogItem::RowValues() const { return ItemRow().Values(); }

// Copies the GUID too, so the copy stands for the same record and the same stored thumbnails. The
// thumbnail buffer and the definition list stay behind, since each item frees its own. The cached
// sidecar names need no copying: ValidateNameCaches notices the changed file.
void TCatalogItem::AssignFields(const TCatalogItem& source) {
    SetGUID(source.GUID());
    SetFileName(source.FileName());
    SetMediumType(source.MediumType());
    SetMediumName(source.MediumName());
    SetMediumSerial(source.MediumSerial());
    FImportDate = source.FImportDate;
    FLastUpdate = source.FLastUpdate;
    FPathGUID = source.FPathGUID;
    FDateTimeStamp = source.FDateTimeStamp;
    FRating = source.FRating;
    FLabel = source.FLabel;
    FUserGUID = source.FUserGUID;
    FFileSize = source.FFileSize;
    FFileStamp = source.FFileStamp;
    FImageName = source.FImageName;
    FImageDescription = source.FImageDescription;
    for (int i = 0; i < 5; ++i) FUDF[i] = source.FUDF[i];
    FSmallFile = source.FSmallFile;
    FMediumFile = source.FMediumFile;
    FThumbFile = source.FThumbFile;
    FPlaceHolders = source.FPlaceHolders;
    FIsVersion = source.FIsVersion;
    FPropCount = source.FPropCount;
    FVersionCount = source.FVersionCount;
    FInSync = source.FInSync;
    FBookmark = source.FBookmark;
    FMainGUID = source.FMainGUID;
    FGroupGUID = source.FGroupGUID;
    FGroupOrder = source.FGroupOrder;
    FRemark = source.FRemark;
    FSignature = source.FSignature;
    FSimilarityCode = source.FSimilarityCode;
    FLatitude = source.FLatitude;
    FLongitude = source.FLongitude;
    FAltitude = source.FAltitude;
    FHasRecipe = source.FHasRecipe;
    FSyncCommand = source.FSyncCommand;
    FNotifyOnStore = source.FNotifyOnStore;
}

// Joins path, medium type number, lower-case medium name and serial without separators. With
// UNCFileName leaving the path as it is, "/a/pic.jpg" on medium type 3, "Disk", serial 12 gives
// "/a/pic.jpg3disk12".
std::string TCatalogItem::GetUIDText() const {
    // The file name as it is: pic.jpg and Pic.jpg are two pictures.
    return UNCFileName(FileName()) + std::to_string(static_cast<int>(MediumType())) + AnsiLowerCase(MediumName()) +
           std::to_string(MediumSerial());
}

bool TCatalogItem::IsFile(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                          int32_t mediumSerial) const {
    // The medium name is compared with its case here, whereas GetUIDText lowers it. The path is
    // converted last, only once the medium matches.
    return MediumType() == mediumType && MediumName() == mediumName && MediumSerial() == mediumSerial &&
           UNCFileName(FileName()) == UNCFileName(fileName);
}

bool TCatalogItem::IsSameFile(TImageItem* picture) const {
    if (!picture) return false;
    if (IsFile(picture->FileName(), picture->MediumType(), picture->MediumName(), picture->MediumSerial())) return true;
    // A picture filled by AssignToImageItem carries marker 1, and only then is its GUID taken as
    // that of a catalog record. It thus still matches after its file was renamed or moved.
    return picture->CatalogMarker() == 1 && picture->GUID() == GUID();
}

bool TCatalogItem::SameUID(TCatalogItem* other) { return other && UID() == other->UID(); }

std::string TCatalogItem::FileType() const {
    const std::string ext = local_file::WideExtractFileExt(FileName());
    // Drops the dot: "pic.jpg" gives "JPG", and a name without extension gives an empty text.
    return ext.empty() ? std::string() : AnsiUpperCase(ext.substr(1));
}

bool TCatalogItem::HasGPS() const {
    // 0 and 90 both mean unset for latitude and longitude, and one set value is enough. 90/90/0
    // has no position, while 48.1/90/0 or an altitude of 300 alone has one.
    return (FLatitude != 0 && FLatitude != 90) || (FLongitude != 0 && FLongitude != 90) || FAltitude != 0;
}

int TCatalogItem::Orientation(TXMP* xmp) const {
    // Declared outside the try so that the handler can release it whichever step threw; it is
    // still null if that happened before InitExif.
    TTif* tif = nullptr;
    try {
        int result = 1;
        if (xmp && OrientationValue(xmp->QuickGetProperty(xmpns::Tiff, "tiff:Orientation"), result)) return result;
        // No usable value in the packet: the orientation tag of the file EXIF is read from.
        Owned<TImageItem> picture = TempPicture(false);
        // With the medium absent or the file missing nothing is opened, and the picture counts as
        // upright.
        if (!picture->MediumLoaded() || !WideFileExists(picture->ExifFileName())) return 1;
        picture->InitExif(tif, 0, 0, false, {cOrientationTag});
        // A missing tag or an unusable value leaves result at its starting 1.
        if (TTifTag* tag = tif->FindTag(cOrientationTag)) OrientationValue(tag->Value(), result);
        TImageItem::DeInitExif(tif);
        return result;
    } catch (...) {
        // An unreadable value or file is no orientation.
        TImageItem::DeInitExif(tif);
    }
    return 1;
}

void TCatalogItem::DefineProperties(TFiler* filer) {
    TCleanCatalogItem::DefineProperties(filer);
    // The final true writes the property even when the thumbnail is empty. Writing calls
    // ThumbStream, so it creates the buffer for an item that had none.
    filer->DefineBinaryProperty(
        "ThumbStream",
        [this](TStream* stream) {
            // Emptied first so that bytes of an earlier thumbnail cannot remain behind a shorter
            // new one.
            ThumbStream()->Clear();
            ThumbStream()->LoadFromStream(stream);
        },
        [this](TStream* stream) { ThumbStream()->SaveToStream(stream); }, true);
    // Kept for older readers: always written empty, its content never read.
    filer->DefineBinaryProperty("MiniThumbStream", [](TStream*) {}, [](TStream*) {}, true);
}

// Gives one name per line, each ending in a newline, with the item's own file first. That file is
// listed without a check that it exists; sidecars are listed only when they do. An item with one
// sidecar may give "a.raw\na.xmp\n".
std::string TCatalogItem::SidecarFileNames() const {
    std::vector<std::string> names{FileName()};
    if (SidecarExtensions) {
        for (int i = 0; i < SidecarExtensions->Count(); ++i) {
            const TCustomPhantomExtension* pattern = SidecarExtensions->Items(i);
            if (!pattern->IsValidFor(FileName())) continue;
            const std::string name = pattern->FileNameFor(FileName());
            if (name.empty() || !WideFileExists(name)) continue;
            // Two patterns can lead to the same sidecar, which must be listed once.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    std::string text;
    for (const auto& name : names) text += name + "\n";
    return text;
}

// --- the picture object ------------------------------------------------------------------------------------

Owned<TImageItem> TCatalogItem::TempPicture(bool fileNameOnly) const {
    // The picture belongs to the caller and goes away with the Owned handle. With fileNameOnly the
    // stored medium is held back, so that UpdateMedium and UpdateFileInfo can have it found anew
    // from the path.
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->_FileName(FileName());
    if (!fileNameOnly) {
        picture->SetMediumType(MediumType());
        picture->SetMediumName(MediumName());
        picture->SetMediumSerial(MediumSerial());
    }
    return picture;
}

bool TCatalogItem::MediumLoaded() const { return TempPicture(false)->MediumLoaded(); }
bool TCatalogItem::MediumReadOnly() const { return TempPicture(false)->MediumReadOnly(); }
bool TCatalogItem::CanUpdateExif() const { return TempPicture(false)->CanUpdateExif(); }

// A renamed item (or one refilled from another row) must not keep the names of its former file.
void TCatalogItem::ValidateNameCaches() {
    // All four parts that identify the file are in the key, so a change of medium drops the cached
    // names just as a new path does.
    const std::string key = FileName() + '\n' + std::to_string(static_cast<int>(MediumType())) + '\n' + MediumName() +
                            '\n' + std::to_string(MediumSerial());
    if (key == FNameCacheFor) return;
    FNameCacheFor = key;
    FXMPFileNameCache.clear();
    FExifFileNameCache.clear();
}

std::string TCatalogItem::ExifFileName() {
    ValidateNameCaches();
    // An empty cache means not asked yet, so a file that yields an empty name is asked again on
    // each call. The validation has to come first, or a name of the former file would be returned.
    if (FExifFileNameCache.empty()) FExifFileNameCache = TempPicture(false)->ExifFileName();
    return FExifFileNameCache;
}

std::string TCatalogItem::XMPFileName() {
    ValidateNameCaches();
    if (FXMPFileNameCache.empty()) FXMPFileNameCache = TempPicture(false)->XMPFileName();
    return FXMPFileNameCache;
}

std::string TCatalogItem::XMPFileNameSave() const { return TempPicture(false)->XMPFileNameSave(); }

void TCatalogItem::CleanExifCache() const { TempPicture(false)->CleanExifCache(); }

void TCatalogItem::UpdateMedium() {
    auto picture = TempPicture(true);
    picture->UpdateFileInfoBase();
    SetMediumType(picture->MediumType());
    SetMediumName(picture->MediumName());
    SetMediumSerial(picture->MediumSerial());
}

void TCatalogItem::UpdateFileInfo() {
    auto picture = TempPicture(true);
    picture->_UpdateFileInfo(false, true);
    SetMediumName(picture->MediumName());
    SetMediumType(picture->MediumType());
    SetMediumSerial(picture->MediumSerial());
    // A missing or empty file reports no size; the last known stamp and size are then kept, while
    // the medium has already been taken over.
    if (picture->FileSize() > 0) {
        FFileStamp = picture->FileStamp();
        FFileSize = picture->FileSize();
    }
}

// Takes over what the picture knows about its file and texts. The GUID, import date, path GUID and
// signature stay the item's own, so the record keeps its identity.
void TCatalogItem::AssignFromImageItem(TImageItem* picture, bool withThumbnail) {
    if (!picture) return;
    const int64_t thumbSize = picture->ThumbStream() ? picture->ThumbStream()->Size() : 0;
    bool copyThumb = false;
    if (withThumbnail && thumbSize > 0) {
        if (picture->MediumLoaded()) {
            TThumbnailer* thumbs = GetThreadThumbnailer();
            // Must run before the fields are overwritten below, since it compares the picture's
            // stamp with the old FFileStamp. With equal stamps and 8000 bytes both stored and in
            // the picture, nothing is copied; a missing store counts as size 0.
            copyThumb = picture->FileStamp() != FFileStamp ||
                        (thumbs ? thumbs->SizeOfImageType(GUID(), "T") : 0) != thumbSize;
        } else {
            copyThumb = true;
        }
    }
    SetFileName(UNCFileName(picture->FileName()));
    FFileSize = picture->FileSize();
    FFileStamp = picture->FileStamp();
    SetMediumType(picture->MediumType());
    SetMediumName(picture->MediumName());
    SetMediumSerial(picture->MediumSerial());
    FImageName = picture->GetImageName();
    FImageDescription = picture->ImageDescription();
    // The picture's size text rides in UDF2; its own four texts fill the others.
    FUDF[1] = picture->ImageSize();
    // The picture's texts 0, 1, 2, 3 land in places 0, 2, 3, 4. AssignToImageItem reverses exactly
    // this, so both mappings must change together.
    FUDF[0] = picture->UDF(0);
    FUDF[2] = picture->UDF(1);
    FUDF[3] = picture->UDF(2);
    FUDF[4] = picture->UDF(3);
    FUserGUID = picture->UserGUID();
    FGroupGUID = picture->GroupGUID();
    FGroupOrder = picture->GroupOrder();
    FRating = picture->__Rating();
    FLabel = picture->__Label();
    FBookmark = picture->_Bookmark();
    FLatitude = picture->_Latitude();
    FLongitude = picture->_Longitude();
    FAltitude = picture->_Altitude();
    FHasRecipe = picture->_HasRecipe();
    if (copyThumb) {
        ThumbStream()->Clear();
        if (StoreThumb(picture->ThumbStream())) ThumbStream()->Clear();
    }
}

void TCatalogItem::AssignToImageItem(TImageItem* picture, bool loadThumbnail) {
    if (!picture) return;
    // Loaded only into an empty stream, so a thumbnail the picture already holds is not replaced.
    if (loadThumbnail && picture->ThumbStream() && picture->ThumbStream()->Size() == 0) {
        try {
            LoadThumb(picture->ThumbStream());
        } catch (const Exception&) {
            // A picture without its thumbnail is still shown.
        }
    }
    picture->SetGUID(GUID());
    picture->SetImportDate(FImportDate);
    picture->SetLastUpdate(FLastUpdate);
    picture->SetPathGUID(FPathGUID);
    picture->_FileName(FileName());
    picture->SetMediumType(MediumType());
    picture->SetMediumName(MediumName());
    picture->SetMediumSerial(MediumSerial());
    picture->SetFileStamp(FFileStamp);
    picture->SetFileSize(FFileSize);
    // An empty size text would wipe the size the picture may have found itself, so it is skipped.
    if (!FUDF[1].empty()) picture->SetImageSize(FUDF[1]);
    picture->SetUDF(0, FUDF[0]);
    picture->SetUDF(1, FUDF[2]);
    picture->SetUDF(2, FUDF[3]);
    picture->SetUDF(3, FUDF[4]);
    picture->SetImageName(FImageName);
    picture->SetImageDescription(FImageDescription);
    picture->SetUserGUID(FUserGUID);
    picture->SetGroupGUID(FGroupGUID);
    picture->SetGroupOrder(FGroupOrder);
    picture->Set_Latitude(FLatitude);
    picture->Set_Longitude(FLongitude);
    picture->Set_Altitude(FAltitude);
    picture->Set_HasRecipe(FHasRecipe);
    picture->Set_Signature(FSignature);
    picture->Set_SimilarityCode(FSimilarityCode);
    picture->_Rating(FRating);
    picture->_Label(FLabel);
    picture->Set_PropCount(FPropCount);
    picture->Set_IsVersion(FIsVersion);
    picture->Set_VersionCount(FVersionCount);
    picture->_InSync(FInSync);
    picture->Set_Bookmark(FBookmark);
    picture->Set_MainVersionGUID(FMainGUID);
    picture->SetPhotoDate(FDateTimeStamp);
    // Marks the picture's GUID as that of a catalog record, which IsSameFile relies on.
    picture->SetCatalogMarker(1);
}

// --- thumbnails --------------------------------------------------------------------------------------------

bool TCatalogItem::ThumbExists() const {
    // The thread may have no thumbnailer; the thumbnail methods then report false or do nothing.
    TThumbnailer* thumbs = GetThreadThumbnailer();
    return thumbs && thumbs->ImageTypeExists(GUID(), "T");
}

// A null stream loads into the item's own buffer. False means no thumbnail is stored or the load
// failed.
bool TCatalogItem::LoadThumb(TStream* stream) {
    TThumbnailer* thumbs = GetThreadThumbnailer();
    if (!thumbs || !thumbs->ImageTypeExists(GUID(), "T")) return false;
    return thumbs->LoadImageType(GUID(), "T", stream ? stream : ThumbStream());
}

bool TCatalogItem::StoreThumbType(TStream* stream, const char* type) {
    TStream* source = stream ? stream : ThumbStream();
    TThumbnailer* thumbs = GetThreadThumbnailer();
    // An empty source is refused, so a stored thumbnail is not overwritten with nothing.
    if (!thumbs || source->Size() == 0) return false;
    return thumbs->StoreImageType(GUID(), type, true, source);
}

bool TCatalogItem::StoreThumb(TStream* stream) { return StoreThumbType(stream, "T"); }
// Without a stream this stores the same buffer as StoreThumb, just under the other type.
bool TCatalogItem::StoreMediumThumb(TStream* stream) { return StoreThumbType(stream, "M"); }

// Removes the stored "T" image only; the "M" image and the buffer in memory remain.
void TCatalogItem::DeleteThumb() {
    if (TThumbnailer* thumbs = GetThreadThumbnailer()) thumbs->DeleteImageType(GUID(), "T");
}

void TCatalogItem::DeleteMediumThumb() {
    if (TThumbnailer* thumbs = GetThreadThumbnailer()) thumbs->DeleteImageType(GUID(), "M");
}

// --- TCatalogItems -----------------------------------------------------------------------------------------

TCatalogItems::TCatalogItems(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogItem::StaticClass(), owner, name) {}

} // namespace zf
