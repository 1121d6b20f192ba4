// The catalog's answers to a batch run: the record of each picture, the version filed under a placeholder,
// results registered as versions, records of overwritten files, redated records and imported result files.
#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/wide_file.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "xmp/packet/xmp.h"

namespace zf {

namespace {

// A short-lived picture item for a file, with its medium and file information.
Owned<TImageItem> PictureOfFile(const std::string& fileName) {
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(fileName);
    picture->UpdateFileInfo(false);
    return picture;
}

} // namespace

// The holder only receives the query's result and is dropped; the caller gets just the yes or no.
bool TCatalog::HasPlaceHolder(const std::string& guid) {
    if (guid.empty()) return false;
    auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
    return QueryPlaceHolderCounts(this, guid, holder.get(), false);
}

// Answers the record's GUID, or an empty string when there is no record and none was added. A
// record that is found also passes its GUID to the picture.
std::string TCatalog::BatchPictureRecord(TImageItem* picture, bool addWhenMissing) {
    if (!picture || picture->FileName().empty()) return {};
    auto item = MakeOwned<TCatalogItem>(nullptr);
    if (FindCatalogItemForFile(this, picture, item.get(), false)) {
        picture->SetGUID(item->GUID());
        return item->GUID();
    }
    // A picture whose medium is not loaded is never added, even when adding is asked for.
    if (!addWhenMissing || !picture->MediumLoaded()) return {};
    // AddFile works on a fresh item read from the file, so the batch's own picture is not the one
    // handed over.
    auto copy = PictureOfFile(picture->FileName());
    return AddFile(this, copy.get(), item.get(), false) ? item->GUID() : std::string();
}

bool TCatalog::LoadPlaceHolderVersion(const std::string& recordGUID, const std::string& placeHolderGUID,
                                      TImageItem* picture) {
    if (!picture || recordGUID.empty() || placeHolderGUID.empty()) return false;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    if (!LoadCatalogItemByGUID(this, recordGUID, record.get())) return false;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    // A false answer alone does not end the search: it goes on as long as main has received a
    // GUID, since the versions are looked up under the main record and not under the one passed
    // in.
    if (!FindMainCatalogItem(this, record.get(), main.get()) && main->GUID().empty()) return false;
    auto versions = MakeOwned<TCatalogItems>();
    if (LoadPlaceHolderVersionRows(FStore, main->GUID(), placeHolderGUID, versions.get()) == 0) return false;
    // Only the first row is used when several versions are filed under the placeholder.
    versions->Items(0)->AssignToImageItem(picture, false);
    return true;
}

bool TCatalog::AddPictureVersion(TImageItem* picture, const std::string& versionFile,
                                 const std::string& placeHolderGUID) {
    // A file cannot become a version of itself; the names are compared exactly, including case.
    if (!picture || versionFile.empty() || versionFile == picture->FileName()) return false;
    Owned<TCatalogPlaceHolder> holder;
    if (!placeHolderGUID.empty()) {
        holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
        // A placeholder the query does not find is dropped, and the version is then added without
        // one.
        if (!QueryPlaceHolderCounts(this, placeHolderGUID, holder.get(), false)) holder.reset();
    }
    return AddVersionOfFile(this, picture->FileName(), versionFile, holder.get());
}

bool TCatalog::RemoveFileRecord(const std::string& fileName) {
    if (fileName.empty()) return false;
    // The record is looked up through a temporary picture that carries just the name and its base
    // file information.
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(fileName);
    picture->UpdateFileInfoBase();
    return RemoveFromCatalog(this, picture.get(), true);
}

bool TCatalog::StoreRedatedRecord(const std::string& recordGUID, TImageItem* picture) {
    if (!picture || recordGUID.empty()) return false;
    auto item = MakeOwned<TCatalogItem>(nullptr);
    if (!LoadCatalogItemByGUID(this, recordGUID, item.get())) return false;
    // The stored record is loaded first and only its sync flag, date and file stamp are changed,
    // so its other values go back as they were read. If the file does not exist, the old stamp
    // stays.
    item->SetInSync(picture->__InSync());
    item->SetDateTimeStamp(picture->GetPhotoDate());
    // The stamp of the file as the redate left it.
    if (WideFileExists(picture->FileName())) item->SetFileStamp(PictureOfFile(picture->FileName())->FileStamp());
    return StoreItemToDataBase(this, item.get(), false);
}

bool TCatalog::ImportOutputFile(TImageItem* picture) {
    if (!picture || !WideFileExists(picture->FileName())) return false;
    auto item = MakeOwned<TCatalogItem>(nullptr);
    // Only a record that already has XMP stops the import; one without it goes on and is passed to
    // AddFile in the same item.
    if (FindCatalogItemForFile(this, picture, item.get(), false) && HasCatalogXMP(this, item.get())) return false;
    if (!AddFile(this, picture, item.get(), false)) return false;
    auto xmp = MakeOwned<TXMP>();
    // This has to follow AddFile, because the XMP and Exif file names are taken from the item.
    xmp->Load(item->XMPFileName(), item->ExifFileName(), item->CanUpdateExif());
    // Without PublicOptions, row storage counts as switched on.
    WriteItemXMP(this, item.get(), xmp.get(), false, !PublicOptions || PublicOptions->XMPRowStorage(), true, true);
    return true;
}

} // namespace zf
