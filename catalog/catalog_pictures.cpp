/*
 * Connects pictures in memory with their catalog rows. A picture or item is turned into a fresh
 * local TCatalogItem, looked up by file name and medium, and that record is handed on to the XMP,
 * area, version or store functions. Some callers add a file the catalog does not know yet, others
 * just report that it is absent. Versions need both the main and the version record before
 * MakeVersion joins them, and placeholders are filed after that. The local records end with the
 * call, so results leave through the caller's objects or the store.
 */
#include "catalog/catalog_pictures.h"

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "model/image_item.h"
#include "xmp/packet/xmp.h"

namespace zf {

namespace {

// Looks in the catalog's list first, so after the first call the same entry comes back without
// touching the store. The entry belongs to that list, and callers must not free it.
TCatalogPropCategory* FixedCategory(TCatalog* catalog, const char* guid, const char* name) {
    TCatalogPropCategories* list = catalog->Categories();
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items(i)->GUID() == guid) return list->Items(i);
    auto* category = static_cast<TCatalogPropCategory*>(list->Add());
    category->SetGUID(guid);
    // The name is translated and stored just when the store has no row for this GUID. From then on
    // the stored name is used, even if the program's language changes, so code must recognise
    // these categories by GUID and not by name.
    if (!LoadCategoryRow(catalog->Store(), guid, category)) {
        category->SetCategoryName(TranslateText(name));
        StoreCategoryRow(catalog->Store(), category->RowValues());
    }
    return category;
}

} // namespace

bool FindCatalogItemForFile(TCatalog* catalog, TImageItem* picture, TCatalogItem* item, bool asMain,
                            TCatalogVersionPlaceHolderTypes placeHolders) {
    // A file is identified by its name together with medium type, name and serial, so equal paths
    // on two media are different files. A picture without a file name is never looked up.
    if (!picture || picture->FileName().empty()) return false;
    return FindItemForFile(catalog, picture->FileName(), picture->MediumType(), picture->MediumName(),
                           picture->MediumSerial(), item, asMain, placeHolders);
}

bool FindCatalogItemOfItem(TCatalog* catalog, TCatalogItem* item, TCatalogItem* target, bool asMain,
                           TCatalogVersionPlaceHolderTypes placeHolders) {
    if (!item || !target) return false;
    return FindItemForFile(catalog, item->FileName(), item->MediumType(), item->MediumName(), item->MediumSerial(),
                           target, asMain, placeHolders);
}

bool CatalogImageItemRenamed(TCatalog* catalog, TImageItem* picture, const std::string& newFileName) {
    if (!picture) return false;
    auto item = MakeOwned<TCatalogItem>(nullptr);
    // This must run while the picture still carries its old file name, since that name is the key
    // to the record. The picture is refreshed from the updated record only after the rename has
    // succeeded.
    if (!FileRenamed(catalog, picture->FileName(), picture->MediumType(), picture->MediumName(),
                     picture->MediumSerial(), newFileName, item.get()))
        return false;
    item->AssignToImageItem(picture, false);
    return true;
}

bool CatalogAddImageItem(TCatalog* catalog, TImageItem* picture, TXMP* xmp, bool useCached) {
    if (!picture || !xmp) return false;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    // An enumerated picture with marker 1 already holds its record's GUID, so the record is
    // rebuilt from the picture and the lookup is saved. Only the fields set here are filled;
    // anything else LoadItemXMP should need from the record has to be copied here too.
    if (picture->Enumerated() && picture->CatalogMarker() == 1) {
        record->SetGUID(picture->GUID());
        record->SetFileName(picture->FileName());
        record->SetMediumType(picture->MediumType());
        record->SetMediumName(picture->MediumName());
        record->SetMediumSerial(picture->MediumSerial());
        record->SetRating(picture->__Rating());
        record->SetcvLabel(picture->__Label());
    } else if (!FindCatalogItemForFile(catalog, picture, record.get(), false) &&
               !AddFile(catalog, picture, record.get(), false)) {
        // The picture could be neither found nor added. The answer is still true and the packet is
        // left as the caller passed it, so true does not prove that metadata was loaded.
        return true;
    }
    LoadItemXMP(catalog, record.get(), xmp, useCached, false, "");
    return true;
}

void CatalogStoreImageItemXMP(TCatalog* catalog, TImageItem* picture, TXMP* xmp, bool catalogOnly) {
    if (!picture || !xmp) return;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    if (!FindCatalogItemForFile(catalog, picture, record.get(), false) && !AddFile(catalog, picture, record.get(), false))
        return;
    WriteItemXMPAll(catalog, record.get(), xmp, catalogOnly);
    picture->_InSync(record->InSync());
}

bool LoadCatalogItemByGUID(TCatalog* catalog, const std::string& guid, TCatalogItem* item) {
    return LoadItemViewRow(catalog->Store(), guid, item) || LoadVersionViewRow(catalog->Store(), guid, item);
}

bool QueryPlaceHolderCounts(TCatalog* catalog, const std::string& guid, TCatalogPlaceHolder* placeHolder,
                            bool withCount) {
    if (!placeHolder) return false;
    // These two GUIDs stand for computed groups and are answered by a count instead of a
    // cvPlaceHolder row. Without withCount there is nothing to report, hence false.
    const bool withVersions = guid == cItemsWithVersionsGUID;
    if (withVersions || guid == cVersionsWithoutPlaceHolderGUID) {
        if (!withCount) return false;
        // The first count is of main pictures, not versions: a picture with three versions counts
        // once, and versions whose main GUID has no cvCatalogItem row are left out. The second
        // counts versions that no placeholder row refers to.
        const char* sql = withVersions
                              ? "select count(distinct MainImageGUID) from cvImageVersion where MainImageGUID in "
                                "(select GUID from cvCatalogItem)"
                              : "select count(*) from cvImageVersion where GUID not in (select VersionGUID from "
                                "cvVersionPlaceHolder)";
        placeHolder->SetGUID(guid);
        placeHolder->SetPhotoCount(static_cast<int32_t>(catalog->Store().Scalar(sql).Int));
        return true;
    }
    if (!catalog->Store().LoadRow("select h.*, (select count(*) from cvVersionPlaceHolder v where v.PlaceHolderGUID = "
                                  "h.GUID) as PhotoCount from cvPlaceHolder h where h.GUID = :GUID",
                                  {SqlText("GUID", guid)}, placeHolder))
        return false;
    // The query computes the count in either case; -1 replaces it so that callers can tell "not
    // asked for" from a real count of 0.
    if (!withCount) placeHolder->SetPhotoCount(-1);
    return true;
}

bool DeleteCatalogRecord(TCatalog* catalog, TCatalogItem* item, bool asVersion) {
    if (!item) return false;
    TCatalogStore& store = catalog->Store();
    bool deleted = false;
    // asVersion takes effect only if the item really is a version. Otherwise the item is treated
    // as a main record below, where existing versions lead to a successor being chosen instead of
    // a plain delete.
    if (asVersion && item->IsVersion()) {
        deleted = DeleteVersionOfFile(store, item->FileRef()) || DeleteItemOfFile(store, item->FileRef());
    } else if (CountVersions(catalog, item) > 0) {
        auto versions = MakeOwned<TCatalogItems>();
        LoadItemVersions(catalog, item, versions.get());
        TCatalogItem* first = versions->Items(0);
        // The first version becomes the picture; the old main picture's row goes with its new version row.
        if (ChangeMainVersion(catalog, item, first)) deleted = DeleteVersionOfFile(store, first->FileRef());
    } else {
        // Both tables are tried, as in the version branch but in the opposite order. The second
        // delete runs only when the first removed nothing, so one call does not remove both rows.
        deleted = DeleteItemOfFile(store, item->FileRef()) || DeleteVersionOfFile(store, item->FileRef());
    }
    // Thumbnails go only once a row is gone. If ChangeMainVersion or the deletes fail, the item
    // keeps its images.
    if (deleted) {
        item->DeleteThumb();
        item->DeleteMediumThumb();
    }
    return deleted;
}

TCatalogPropCategory* DefaultCategory(TCatalog* catalog) {
    return FixedCategory(catalog, cDefaultCategoryGUID, "Unknown");
}

TCatalogPropCategory* EventsCategory(TCatalog* catalog) {
    return FixedCategory(catalog, cEventsCategoryGUID, "Events");
}

// --- areas, main records and versions ----------------------------------------------------------------------

bool LoadItemAreas(TCatalog* catalog, TCatalogItem* item, TCatalogAreas* areas) {
    if (!item || !areas) return false;
    // False also covers an item that simply has no areas, so it cannot be read as a failure.
    return LoadItemAreaRows(catalog->Store(), item->GUID(), areas) > 0;
}

bool LoadAreasOfPicture(TCatalog* catalog, TImageItem* picture, TCatalogAreas* areas) {
    auto record = MakeOwned<TCatalogItem>(nullptr);
    return FindCatalogItemForFile(catalog, picture, record.get(), false) && LoadItemAreas(catalog, record.get(), areas);
}

bool FindMainCatalogItemOfPicture(TCatalog* catalog, TImageItem* picture, TCatalogItem* item) {
    if (!picture || !item) return false;
    TCatalogFileRef file;
    file.FileName = picture->FileName();
    file.MediumType = picture->MediumType();
    file.MediumName = picture->MediumName();
    file.MediumSerial = picture->MediumSerial();
    if (LoadMainItemOfVersionFile(catalog->Store(), file, item)) return true;
    item->AssignFromImageItem(picture, true);
    return false;
}

bool LoadItemWithVersions(TCatalog* catalog, TCatalogItem* item, TCatalogItems* list) {
    if (!item || !list) return false;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    // The versions are loaded by the GUID of the record found here, not by that of the item passed
    // in, whose GUID may be unset or outdated.
    if (!FindCatalogItemOfItem(catalog, item, record.get(), false)) return false;
    // Rows are appended and the list is not cleared, so a caller reusing a list must empty it
    // first. Fields are copied because the local record and versions do not outlive the call.
    static_cast<TCatalogItem*>(list->Add())->AssignFields(*record);
    auto versions = MakeOwned<TCatalogItems>();
    LoadVersions(catalog->Store(), record->GUID(), versions.get());
    for (int i = 0; i < versions->Count(); ++i)
        static_cast<TCatalogItem*>(list->Add())->AssignFields(*versions->Items(i));
    return true;
}

void AssignVersionPlaceHolder(TCatalog* catalog, TCatalogItem* main, TCatalogItem* version,
                              TCatalogPlaceHolder* placeHolder) {
    // The assignment is stored by the placeholder's type, not its GUID, so a placeholder of type
    // vptNone has nothing to be filed under and is skipped.
    if (!main || !version || !placeHolder || placeHolder->PlaceHolderType() == vptNone) return;
    StoreVersionPlaceHolder(catalog->Store(), main->GUID(), placeHolder->PlaceHolderType(), version->GUID());
}

bool AddVersionOfFile(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                      TCatalogPlaceHolder* placeHolder) {
    if (!placeHolder) return AddVersionByFileNames(catalog, mainFileName, versionFileName, {});
    auto list = MakeOwned<TCatalogPlaceHolders>();
    static_cast<TCatalogPlaceHolder*>(list->Add())->Assign(placeHolder);
    return AddVersionFile(catalog, mainFileName, versionFileName, list.get());
}

bool AddVersionFile(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                    TCatalogPlaceHolders* placeHolders) {
    // Both files are checked before the catalog is touched, so a missing version file does not
    // leave a newly added main file behind.
    if (!placeHolders || !WideFileExists(mainFileName) || !WideFileExists(versionFileName)) return false;
    auto mainPicture = MakeOwned<TImageItem>(nullptr);
    mainPicture->SetFileName(mainFileName);
    mainPicture->UpdateFileInfo(false);
    auto main = MakeOwned<TCatalogItem>(nullptr);
    // The main file is looked up as a main record and added when absent. If a later step fails, a
    // record added here stays in the catalog.
    if (!FindCatalogItemForFile(catalog, mainPicture.get(), main.get(), true) &&
        !AddFile2(catalog, mainFileName, main.get(), false))
        return false;
    auto versionPicture = MakeOwned<TImageItem>(nullptr);
    versionPicture->SetFileName(versionFileName);
    versionPicture->UpdateFileInfo(false);
    auto version = MakeOwned<TCatalogItem>(nullptr);
    // A version file already in the catalog keeps its record and GUID. An unknown one gets a
    // record filled from the picture with a new GUID, which is not stored here but passed to
    // MakeVersion.
    if (!FindCatalogItemForFile(catalog, versionPicture.get(), version.get(), false)) {
        version->AssignFromImageItem(versionPicture.get(), false);
        version->GetNewGUID();
    }
    // MakeVersion gets no placeholders; they are assigned one by one afterwards, when the version
    // exists. An empty list therefore still makes the version and returns true.
    if (!MakeVersion(catalog, main.get(), version.get(), {})) return false;
    for (int i = 0; i < placeHolders->Count(); ++i)
        AssignVersionPlaceHolder(catalog, main.get(), version.get(), placeHolders->Items(i));
    return true;
}

} // namespace zf
