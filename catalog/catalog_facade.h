#pragma once
// The catalog facade, items and versions: find and add picture files, store items, follow renames and keep
// versions. Every routine takes the catalog first and works through its SQL store.

#include <cstdint>
#include <string>

#include "catalog/catalog_base.h"
#include "model/model_base.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItems;
class TImageItem;

// --- finding records ---
bool FindCatalogItemByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                           const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item, bool loadLabels);
bool FindVersionByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                       const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item);
// An item of that file; else the main item of a version of it (asMain) or the version itself (Name "V");
// with placeHolders, the version filed under the first of those kinds that has one.
bool FindItemForFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                     const std::string& mediumName, int32_t mediumSerial, TCatalogItem* item, bool asMain,
                     TCatalogVersionPlaceHolderTypes placeHolders = {});
// The main item of the record of an item's file: the item row, or the main item of its version row.
bool FindMainCatalogItem(TCatalog* catalog, const TCatalogItem* item, TCatalogItem* target);
bool LoadMainItemByFile(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                        const std::string& mediumName, int32_t mediumSerial, TCatalogItem* target);
bool LoadCatalogItemView(TCatalog* catalog, const std::string& guid, TCatalogItem* target);
int CountVersions(TCatalog* catalog, TCatalogItem* item);

// --- adding and storing ---
bool AddFile(TCatalog* catalog, TImageItem* picture, TCatalogItem* item, bool keepDate);
bool AddFile2(TCatalog* catalog, const std::string& fileName, TCatalogItem* item, bool keepDate);
// False, with the item as it was in memory, when the write fails.
bool StoreItemToDataBase(TCatalog* catalog, TCatalogItem* item, bool storeLabels);
bool RemoveFromCatalog(TCatalog* catalog, TImageItem* picture, bool flag);
bool RemoveFileFromCatalog(TCatalog* catalog, const std::string& fileName, TMediumType mediumType,
                           const std::string& mediumName, int32_t mediumSerial, bool flag);
bool FileRenamed(TCatalog* catalog, const std::string& oldFileName, TMediumType mediumType,
                 const std::string& mediumName, int32_t mediumSerial, const std::string& newFileName,
                 TCatalogItem* item);

// --- versions ---
bool LoadItemVersions(TCatalog* catalog, TCatalogItem* item, TCatalogItems* list);
bool AddVersion(TCatalog* catalog, TCatalogItem* mainItem, TImageItem* versionPicture,
                TCatalogVersionPlaceHolderTypes placeHolders);
bool AddVersionForFiles(TCatalog* catalog, TImageItem* mainPicture, TImageItem* versionPicture,
                        TCatalogVersionPlaceHolderTypes placeHolders);
bool AddVersionByFileNames(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                           TCatalogVersionPlaceHolderTypes placeHolders);
bool MakeVersion(TCatalog* catalog, TCatalogItem* mainItem, TCatalogItem* versionItem,
                 TCatalogVersionPlaceHolderTypes placeHolders);
bool ChangeMainVersion(TCatalog* catalog, TCatalogItem* mainItem, TCatalogItem* versionItem);
bool CopyLabelAssignments(TCatalog* catalog, TCatalogItem* fromItem, TCatalogItem* toItem);

} // namespace zf
