/*
 * Finds, adds, stores, renames and removes the records of picture files, and ties extra files to a
 * main picture as versions. A file is identified by its name plus three medium fields, and the
 * lookups try item rows and version rows, since a file may be recorded as either. The adding and
 * version routines first resolve pictures to TCatalogItem objects through these lookups, then
 * write through the catalog's store. GUIDs link the rows, so an item needs its GUID before it is
 * stored or used as a main item. Renaming and swapping the main version finish with a broadcast,
 * after the store has been updated.
 */
#include "catalog/catalog_facade.h"

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/store/thumbnailer.h"
#include "framework/local_file_paths.h"
#include "framework/notifier_public.h"
#include "framework/trace.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/users.h"
#include "model/volumes.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

TCatalogFileRef FileRef(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                        int32_t mediumSerial) {
    return {fileName, mediumType, mediumName, mediumSerial};
}

// With no current user the answer is false, so nothing new can be catalogued until somebody is
// logged on.
bool UserMayWriteCatalog() {
    const TcvUser* user = CurrentUser();
    return user && user->Authorization()->Catalog()->Write();
}

// Only the name is set here. Callers refresh the rest with UpdateFileInfo or UpdateFileInfoBase
// before they pass the picture on, because the later lookups also compare the medium fields.
Owned<TImageItem> PictureOf(const std::string& fileName) {
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(fileName);
    return picture;
}

} // namespace

// --- finding records ---------------------------------------------------------------------------------------

bool FindCatalogItemByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                           const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item, bool loadLabels) {
    const TCatalogFileRef file = FileRef(fileName, mediumType, mediumName, mediumSerial);
    // The item row wins; the version row is tried only when the file has no item row. The caller
    // gets true in both cases and must look at the item itself to tell them apart.
    const bool found = LoadCatalogItemByFile(catalog->Store(), file, item) ||
                       LoadVersionByFile(catalog->Store(), file, item);
    if (found && loadLabels) {
        // The definition is emptied first so that a reused item doesn't keep labels of the record
        // it held before. Without loadLabels the old definition is left as it is.
        item->GetDefinition()->Clear();
        LoadItemProps(catalog->Store(), item->GUID(), item->GetDefinition());
    }
    return found;
}

bool FindVersionByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                       const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item) {
    // A nameless picture can't be a version, so the store isn't asked.
    if (fileName.empty()) return false;
    return LoadVersionByFile(catalog->Store(), FileRef(fileName, mediumType, mediumName, mediumSerial), item);
}

// Works in two stages: first it finds the record of the file itself, then, if placeHolders names
// any kinds, it may replace that record with a version filed for the same main item. The second
// stage never turns a hit into a miss: if no requested kind yields a version, the record from the
// first stage stays in item and the result is still true.
bool FindItemForFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                     const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item, bool asMain,
                     TCatalogVersionPlaceHolderTypes placeHolders) {
    TCatalogStore& store = catalog->Store();
    const TCatalogFileRef file = FileRef(fileName, mediumType, mediumName, mediumSerial);
    bool found = LoadCatalogItemByFile(store, file, item);
    if (!found) {
        if (asMain) {
            found = LoadMainItemOfVersionFile(store, file, item);
        } else if (LoadVersionByFile(store, file, item)) {
            // The name "V" marks the record as a version for the caller. ApplyRename relies on
            // this mark to decide how to treat a record that already has the new name.
            item->SetName("V");
            found = true;
        }
    }
    if (found && !placeHolders.Empty()) {
        for (int kind = phtAlbumDisplay; kind <= phtUdf5; ++kind) {
            if (!placeHolders.Contains(static_cast<TCatalogVersionPlaceHolderType>(kind))) continue;
            // Placeholders are filed under the main item's GUID, so a version has to be looked up
            // through MainGUID and a main item through its own GUID.
            const std::string version = FileVersionByPlaceHolderType(store, item->IsVersion() ? item->MainGUID() : item->GUID(), kind);
            // The lowest requested kind wins. A kind with no version, or whose version row can't
            // be loaded, is passed over and the next one is tried.
            if (!version.empty() && LoadVersionViewRow(store, version, item)) break;
        }
    }
    return found;
}

// Resolves any item to its main record, by GUID if the item already knows its main record and by
// file otherwise. When the file has no record, target receives the item's own fields and the
// result is false, so a caller that ignores the result still has the item's GUID to work with.
// Target may be the same object as item, which is why the copies are guarded.
bool FindMainCatalogItem(TCatalog* catalog, const TCatalogItem* item, TCatalogItem* target) {
    if (!item || !target) return false;
    // A record read from the catalog knows its main record.
    if (item->Enumerated() && !item->MainGUID().empty()) {
        // An item whose MainGUID equals its GUID is a main item itself, as AddFile sets it up, so
        // no query is needed.
        if (item->MainGUID() == item->GUID()) {
            if (target != item) target->AssignFields(*item);
            return true;
        }
        return LoadCatalogItemView(catalog, item->MainGUID(), target);
    }
    // The file reference is copied out before the loads, because they write to target, and target
    // may be the item the reference comes from.
    const TCatalogFileRef file = item->FileRef();
    if (LoadMainItemOfVersionFile(catalog->Store(), file, target) || LoadCatalogItemByFile(catalog->Store(), file, target))
        return true;
    if (target != item) target->AssignFields(*item);
    return false;
}

// Wraps the file's identity in a temporary item so that FindMainCatalogItem can do the search. On
// a miss target therefore holds that bare identity rather than its earlier contents.
bool LoadMainItemByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                        const std::string& mediumName, int32_t mediumSerial, TCatalogItem* target) {
    auto temp = MakeOwned<TCatalogItem>(nullptr);
    temp->SetFileName(fileName);
    temp->SetMediumType(mediumType);
    temp->SetMediumName(mediumName);
    temp->SetMediumSerial(mediumSerial);
    return FindMainCatalogItem(catalog, temp.get(), target);
}

bool LoadCatalogItemView(TCatalog* catalog, const std::string& guid, TCatalogItem* target) {
    return LoadItemViewRow(catalog->Store(), guid, target);
}

// Counts by the item's own GUID, so it expects the main item. A null item has 0 versions.
int CountVersions(TCatalog* catalog, TCatalogItem* item) {
    return item ? CountItemVersions(catalog->Store(), item->GUID()) : 0;
}

// --- adding and storing ------------------------------------------------------------------------------------

bool AddFile(TCatalog* catalog, TImageItem* picture, TCatalogItem* item, bool keepDate) {
    if (!picture) return false;
    const std::string fileName = picture->FileName();
    bool isVersion = FindVersionByFile(catalog, fileName, picture->MediumType(), picture->MediumName(),
                                       picture->MediumSerial(), item);
    bool added = false;
    if (!isVersion && !FindCatalogItemByFile(catalog, fileName, picture->MediumType(), picture->MediumName(),
                                             picture->MediumSerial(), item, false)) {
        // Only the creation of a record needs write permission, a loaded medium and an existing
        // file; a file already catalogued is found without them.
        if (!UserMayWriteCatalog() || !picture->MediumLoaded() || !WideFileExists(fileName)) return false;
        picture->UpdateFileInfo(false);
        item->AssignFromImageItem(picture, false);
        // The GUID must be there before the item is stored, since the store call and the MainGUID
        // below both use it.
        item->GetNewGUID();
        if (!StoreItemToDataBase(catalog, item, false)) return false;
        // A new item is its own main item, which lets FindMainCatalogItem answer later without a
        // query.
        item->SetMainGUID(item->GUID());
        added = true;
    }
    if ((isVersion || added) && picture->ThumbStream() && picture->ThumbStream()->Size() > 0 && !item->ThumbExists())
        item->StoreThumb(picture->ThumbStream());
    // The photo date only fills an empty time stamp; one that is already set is kept even when
    // keepDate is false.
    if (!keepDate && picture->MediumLoaded() && item->DateTimeStamp() == 0)
        item->SetDateTimeStamp(picture->GetPhotoDate());
    return !isVersion;
}

// The file info is refreshed first because AddFile looks the picture up by name and medium.
bool AddFile2(TCatalog* catalog, const std::string& fileName, TCatalogItem* item, bool keepDate) {
    auto picture = PictureOf(fileName);
    picture->UpdateFileInfo(false);
    return AddFile(catalog, picture.get(), item, keepDate);
}

// Chooses the table by the file: if a version row exists for it, that row is updated and labels
// are not written, even with storeLabels set. Otherwise the item row is updated and, on request,
// the GUIDs of the labels in the definition are stored with it. An Exception raised by the store
// becomes false instead of reaching the caller.
bool StoreItemToDataBase(TCatalog* catalog, TCatalogItem* item, bool storeLabels) {
    if (!item) return false;
    if (IsDebugging())
        DebugLog("uCatalog", Format("StoreItemToDataBase %s %d %s %d", {item->FileName(), int(item->MediumType()),
                                                                        item->MediumName(), item->MediumSerial()}), 0);
    try {
        TCatalogStore& store = catalog->Store();
        if (CountVersionFile(store, item->FileRef())) {
            // The store returns the GUID of the path the row now belongs to, and the item in
            // memory has to follow it.
            item->SetPathGUID(UpdateVersion(store, item->RowValues()));
            return true;
        }
        item->SetPathGUID(UpdateCatalogItem(store, item->ItemRow(), item->NotifyOnStore()));
        if (storeLabels) {
            std::vector<std::string> labels;
            TCatalogItemProps* definition = item->GetDefinition();
            for (int i = 0; i < definition->Count(); ++i) labels.push_back(definition->Items(i)->GUID());
            StoreItemDefinition(store, item->GUID(), labels, item->NotifyOnStore());
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Deletes whichever record the file has: the lookup runs with asMain off, so for a version file
// the version goes and not its main item. A file without a record gives false and leaves the
// picture untouched.
bool RemoveFromCatalog(TCatalog* catalog, TImageItem* picture, bool flag) {
    if (!picture) return false;
    auto item = MakeOwned<TCatalogItem>(nullptr);
    if (!FindItemForFile(catalog, picture->FileName(), picture->MediumType(), picture->MediumName(),
                         picture->MediumSerial(), item.get(), false))
        return false;
    const bool result = DeleteCatalogRecord(catalog, item.get(), flag);
    // Resets the rating held by the picture object once a record was found, whatever the deletion
    // returned.
    picture->_Rating(-1);
    return result;
}

bool RemoveFileFromCatalog(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                           const std::string& mediumName, int32_t mediumSerial, bool flag) {
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->_FileName(fileName);
    picture->SetMediumType(mediumType);
    picture->SetMediumName(mediumName);
    picture->SetMediumSerial(mediumSerial);
    return RemoveFromCatalog(catalog, picture.get(), flag);
}

namespace {

// Gives the item the new name and medium; the title follows a title that was the file name.
bool ApplyRename(TCatalog* catalog, TCatalogItem* item, const std::string& oldFileName, const std::string& newFileName,
                 bool asVersion) {
    // Keeps the state before the rename. It is the source for the label copy below, when item
    // already carries the new name.
    auto copy = MakeOwned<TCatalogItem>(nullptr);
    copy->AssignFields(*item);
    // A title that is the old file name, with or without its extension, follows the new name.
    const std::string oldName = local_file::WideExtractFileName(item->FileName());
    // Both title tests must run before SetFileName, as they compare against the name item still
    // has. With beach.jpg renamed to sunset.jpg, the title "beach.jpg" becomes "sunset.jpg",
    // "Beach" becomes "sunset", and "Holiday" stays.
    const bool titleFollows = AnsiSameText(item->ImageName(), oldName);
    const bool titleFollowsBare =
        !titleFollows && AnsiSameText(item->ImageName(), local_file::WideExtractFileNameOnly(item->FileName()));
    item->SetFileName(newFileName);
    auto picture = MakeOwned<TImageItem>(nullptr);
    // A temporary picture works out the medium of the new path, since a rename may move the file
    // to another one. Item then takes over name and medium together, so that they describe the
    // same file.
    picture->_FileName(UNCFileName(newFileName));
    picture->UpdateFileInfoBase();
    item->SetFileName(picture->FileName());
    item->SetMediumType(picture->MediumType());
    item->SetMediumName(picture->MediumName());
    item->SetMediumSerial(picture->MediumSerial());
    if (titleFollows) item->SetImageName(local_file::WideExtractFileName(newFileName));
    if (titleFollowsBare) item->SetImageName(local_file::WideExtractFileNameOnly(newFileName));
    auto found = MakeOwned<TCatalogItem>(nullptr);
    // The usual case: nothing is recorded under the new name, and true tells the caller to write
    // the item.
    if (!FindItemForFile(catalog, item->FileName(), item->MediumType(), item->MediumName(), item->MediumSerial(),
                         found.get(), false))
        return true;
    const bool foundIsVersion = found->Name() == "V";
    if (!asVersion || foundIsVersion) {
        // When a different main item already holds the new name, it inherits the labels of the
        // renamed item. The comparison with the old name keeps a record from receiving its own
        // labels.
        if (!foundIsVersion && UNCFileName(found->FileName()) != UNCFileName(oldFileName))
            CopyLabelAssignments(catalog, copy.get(), found.get());
        // False means the record found already has exactly this name, so the caller has nothing to
        // write.
        return found->FileName() != item->FileName();
    }
    // A version renamed onto a catalogued main picture: the picture's own record goes.
    RemoveFileFromCatalog(catalog, found->FileName(), found->MediumType(), found->MediumName(), found->MediumSerial(),
                          false);
    item->AssignFields(*copy);
    return true;
}

// A "dc:title" that was the old file name (with or without extension) follows the new name.
void RetitleXMP(TCatalog* catalog, TCatalogItem* item, const std::string& oldFileName) {
    auto xmp = MakeOwned<TXMP>();
    // The cached packet is acceptable when the options allow it or when no options exist.
    LoadItemXMP(catalog, item, xmp.get(), !PublicOptions || PublicOptions->CachedXMP(), false, "");
    if (!xmp->FindDesignProperty(xmpns::Dc, "dc:title")) return;
    const std::string title = VarToStr(xmp->QuickGetProperty(xmpns::Dc, "dc:title"));
    const std::string oldName = local_file::WideExtractFileName(oldFileName);
    const std::string newName = local_file::WideExtractFileName(item->FileName());
    const std::string oldBare = local_file::WideExtractFileNameOnly(oldFileName);
    const std::string newBare = local_file::WideExtractFileNameOnly(item->FileName());
    std::string retitled;
    // The second half of each test skips titles that already fit. If beach.jpg only moves to
    // another folder, old and new names are equal, retitled stays empty and no XMP is written.
    if (AnsiSameText(title, oldName) && !AnsiSameText(title, newName)) retitled = newName;
    else if (AnsiSameText(title, oldBare) && !AnsiSameText(title, newBare)) retitled = newBare;
    if (retitled.empty()) return;
    xmp->QuickSetProperty(xmpns::Dc, "dc:title", Variant(retitled));
    // The packet is written first and the single property is then stored in the catalog, so both
    // hold the new title.
    WriteItemXMP(catalog, item, xmp.get(), true, false, true, true);
    StoreXMPProperty(catalog, item, xmp->FindDesignProperty(xmpns::Dc, "dc:title"));
}

} // namespace

// Looks for the old name among the versions first and then among the items, and writes through the
// matching store routine. The result says that a record was found, not that a row was written:
// ApplyRename may decide that no write is needed, and the title update and the broadcast still
// follow.
bool FileRenamed(TCatalog* catalog, const std::string& oldFileName, TMediumType mediumType,
                 const std::string& mediumName, int32_t mediumSerial, const std::string& newFileName,
                 TCatalogItem* item) {
    if (!item) return false;
    bool handled = false;
    if (FindVersionByFile(catalog, oldFileName, mediumType, mediumName, mediumSerial, item)) {
        if (ApplyRename(catalog, item, oldFileName, newFileName, true)) UpdateVersion(catalog->Store(), item->RowValues());
        handled = true;
    } else if (FindCatalogItemByFile(catalog, oldFileName, mediumType, mediumName, mediumSerial, item, false)) {
        if (ApplyRename(catalog, item, oldFileName, newFileName, false)) StoreItemToDataBase(catalog, item, false);
        handled = true;
    }
    // Runs after ApplyRename because RetitleXMP compares the old name with the one item holds by
    // then.
    if (handled && AllowFileNameAsTitle) RetitleXMP(catalog, item, oldFileName);
    if (handled) {
        auto names = MakeOwned<TStringList>();
        names->Add(oldFileName);
        names->Add(item->FileName());
        // Listeners receive both names as comma text, the old one first.
        PublicBroadcastText(catalog, "FileRenamed", names->CommaText());
    }
    return handled;
}

// --- versions ----------------------------------------------------------------------------------------------

bool LoadItemVersions(TCatalog* catalog, TCatalogItem* item, TCatalogItems* list) {
    if (!item || !list) return false;
    if (item->IsVersion()) {
        auto main = MakeOwned<TCatalogItem>(nullptr);
        if (!FindMainCatalogItem(catalog, item, main.get())) return false;
    }
    return LoadVersions(catalog->Store(), item->GUID(), list);
}

// Turns a picture into a version of mainItem. If the file already has a record, that record is
// used with its GUID; otherwise a new item with a fresh GUID is built in memory, and MakeVersion
// stores it. A picture can't be a version of its own file.
bool AddVersion(TCatalog* catalog, TCatalogItem* mainItem, TImageItem* versionPicture,
                TCatalogVersionPlaceHolderTypes placeHolders) {
    if (!mainItem || !versionPicture || mainItem->IsSameFile(versionPicture)) return false;
    auto temp = MakeOwned<TCatalogItem>(nullptr);
    if (!FindItemForFile(catalog, versionPicture->FileName(), versionPicture->MediumType(), versionPicture->MediumName(),
                         versionPicture->MediumSerial(), temp.get(), false)) {
        temp->AssignFromImageItem(versionPicture, false);
        temp->GetNewGUID();
    }
    return MakeVersion(catalog, mainItem, temp.get(), placeHolders);
}

bool AddVersionForFiles(TCatalog* catalog, TImageItem* mainPicture, TImageItem* versionPicture,
                        TCatalogVersionPlaceHolderTypes placeHolders) {
    if (!mainPicture) return false;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    // The search runs with asMain on, so if mainPicture is itself a version, the new version is
    // attached to its main item and no chain of versions arises. A main file without a record is
    // added first.
    if (!FindItemForFile(catalog, mainPicture->FileName(), mainPicture->MediumType(), mainPicture->MediumName(),
                         mainPicture->MediumSerial(), main.get(), true) &&
        !AddFile(catalog, mainPicture, main.get(), false))
        return false;
    return AddVersion(catalog, main.get(), versionPicture, placeHolders);
}

bool AddVersionByFileNames(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                           TCatalogVersionPlaceHolderTypes placeHolders) {
    // Both files must exist before anything is written, so a missing version file doesn't leave a
    // newly added main item behind.
    if (!WideFileExists(mainFileName) || !WideFileExists(versionFileName)) return false;
    auto main = PictureOf(mainFileName);
    main->UpdateFileInfoBase();
    auto version = PictureOf(versionFileName);
    version->UpdateFileInfo(false);
    return AddVersionForFiles(catalog, main.get(), version.get(), placeHolders);
}

bool MakeVersion(TCatalog* catalog, TCatalogItem* mainItem, TCatalogItem* versionItem,
                 TCatalogVersionPlaceHolderTypes placeHolders) {
    if (!mainItem || !versionItem || mainItem->SameUID(versionItem)) return false;
    TCatalogStore& store = catalog->Store();
    bool created = false;
    TRowValues values = versionItem->RowValues();
    if (!StoreVersion(store, mainItem->GUID(), values, created)) return false;
    // A separate item row of the version's file is the version now.
    DeleteItemOfFile(store, versionItem->FileRef());
    // Reads the stored row back so that versionItem carries the GUID the store holds for this
    // file. The placeholder rows below refer to that GUID.
    LoadVersionByFile(store, versionItem->FileRef(), versionItem);
    versionItem->SetMainGUID(mainItem->GUID());
    if (placeHolders.Empty() || placeHolders == TCatalogVersionPlaceHolderTypes{phtNone}) return true;
    for (int kind = phtAlbumDisplay; kind <= phtPrint; ++kind)
        if (placeHolders.Contains(static_cast<TCatalogVersionPlaceHolderType>(kind)))
            StoreVersionPlaceHolder(store, mainItem->GUID(), kind, versionItem->GUID());
    return true;
}

// Exchanges the files of the two records while their GUIDs stay where they are. With main G1 on
// a.jpg and version G2 on b.jpg, G1 ends on b.jpg and G2 on a.jpg, so links to G1 as the main item
// remain valid. If the store fails, both objects get their old file fields back and the exception
// goes on to the caller.
bool ChangeMainVersion(TCatalog* catalog, TCatalogItem* mainItem, TCatalogItem* versionItem) {
    if (!mainItem || !versionItem || mainItem->SameUID(versionItem)) return false;
    TCatalogStore& store = catalog->Store();
    auto oldMain = MakeOwned<TCatalogItem>(nullptr);
    oldMain->AssignFields(*mainItem);
    auto takeFile = [](TCatalogItem* to, const TCatalogItem& from) {
        to->SetFileName(from.FileName());
        to->SetMediumName(from.MediumName());
        to->SetMediumType(from.MediumType());
        to->SetMediumSerial(from.MediumSerial());
        to->SetImageName(from.ImageName());
        to->SetFileSize(from.FileSize());
        to->SetFileStamp(from.FileStamp());
        to->SetRating(from.Rating());
        to->SetcvLabel(from.cvLabel());
    };
    auto oldVersion = MakeOwned<TCatalogItem>(nullptr);
    oldVersion->AssignFields(*versionItem);
    try {
        // All of the swap or nothing: the version file's own item row goes only together with the rest.
        TStoreTransaction transaction(store);
        DeleteItemOfFile(store, versionItem->FileRef());
        takeFile(mainItem, *versionItem);
        // Must read from oldMain, because mainItem was overwritten with the version's file in the
        // step before.
        takeFile(versionItem, *oldMain);
        UpdateCatalogItem(store, mainItem->ItemRow(), mainItem->NotifyOnStore());
        bool created = false;
        StoreVersion(store, mainItem->GUID(), versionItem->RowValues(), created);
        // The data rows hang on the GUIDs, which didn't move, so they are exchanged to stay with
        // their files.
        SwapItemDataRows(store, mainItem->GUID(), versionItem->GUID());
        transaction.Commit();
    } catch (...) {
        takeFile(mainItem, *oldMain);
        takeFile(versionItem, *oldVersion);
        throw;
    }
    // Thumbnails are keyed by GUID too, and are swapped only after the commit, so a failed swap of
    // the records leaves them alone.
    if (TThumbnailer* thumbs = GetThreadThumbnailer()) thumbs->SwapGUIDs(mainItem->GUID(), versionItem->GUID());
    PublicBroadcastObject(catalog, "MainVersionChanged", mainItem, versionItem, nullptr);
    return true;
}

bool CopyLabelAssignments(TCatalog* catalog, TCatalogItem* fromItem, TCatalogItem* toItem) {
    if (!fromItem || !toItem) return false;
    return CopyItemProps(catalog->Store(), fromItem->GUID(), toItem->GUID());
}

} // namespace zf
