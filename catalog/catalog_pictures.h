#pragma once
// The catalog facade for the rest of the program: pictures tied to their catalog records and XMP, records
// looked up by GUID, the fixed categories and pseudo-placeholders, and the removal of a record.

#include <string>

#include "catalog/catalog_base.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogAreas;
class TCatalogItems;
class TCatalogPlaceHolder;
class TCatalogPlaceHolders;
class TCatalogPropCategory;
class TImageItem;
class TXMP;

bool FindCatalogItemForFile(TCatalog* catalog, TImageItem* picture, TCatalogItem* item, bool asMain,
                            TCatalogVersionPlaceHolderTypes placeHolders = {});
bool FindCatalogItemOfItem(TCatalog* catalog, TCatalogItem* item, TCatalogItem* target, bool asMain,
                           TCatalogVersionPlaceHolderTypes placeHolders = {});
// FileRenamed for the picture's file; the picture takes the updated record.
bool CatalogImageItemRenamed(TCatalog* catalog, TImageItem* picture, const std::string& newFileName);
// The picture's record (found or added) and its packet; false only for missing arguments.
bool CatalogAddImageItem(TCatalog* catalog, TImageItem* picture, TXMP* xmp, bool useCached);
// The packet written for the picture's record (found or added); the picture takes its sync state.
void CatalogStoreImageItemXMP(TCatalog* catalog, TImageItem* picture, TXMP* xmp, bool catalogOnly);
// The item-view row of the GUID, else the version-view row.
bool LoadCatalogItemByGUID(TCatalog* catalog, const std::string& guid, TCatalogItem* item);
// The counts of the two pseudo-placeholders, or a placeholder row with its count (-1 without).
bool QueryPlaceHolderCounts(TCatalog* catalog, const std::string& guid, TCatalogPlaceHolder* placeHolder,
                            bool withCount);
// Deletes a version row (asVersion), or a main record: its first version takes its place when it has any.
bool DeleteCatalogRecord(TCatalog* catalog, TCatalogItem* item, bool asVersion);
// The picture's record (found without flags) and its areas.
bool LoadAreasOfPicture(TCatalog* catalog, TImageItem* picture, TCatalogAreas* areas);
bool LoadItemAreas(TCatalog* catalog, TCatalogItem* item, TCatalogAreas* areas);
// The catalog item of which the picture's file is a version; otherwise the item is filled from the picture
// (with its thumbnail) and the answer is false.
bool FindMainCatalogItemOfPicture(TCatalog* catalog, TImageItem* picture, TCatalogItem* item);
// The item's record row followed by its version rows by date; false when the item is not catalogued.
bool LoadItemWithVersions(TCatalog* catalog, TCatalogItem* item, TCatalogItems* list);
// With a placeholder, AddVersionFile with that one; without, AddVersionByFileNames with no placeholder.
bool AddVersionOfFile(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                      TCatalogPlaceHolder* placeHolder);
// The version file becomes a version of the main file (added to the catalog when missing) and is filed under
// each placeholder of the list; whether it became a version.
bool AddVersionFile(TCatalog* catalog, const std::string& mainFileName, const std::string& versionFileName,
                    TCatalogPlaceHolders* placeHolders);
// Files the version under the placeholder's type for the main item ("PlaceHolderVersionAssigned").
void AssignVersionPlaceHolder(TCatalog* catalog, TCatalogItem* main, TCatalogItem* version,
                              TCatalogPlaceHolder* placeHolder);
// The fixed categories, made on first use; held in the catalog's category list.
TCatalogPropCategory* DefaultCategory(TCatalog* catalog);
TCatalogPropCategory* EventsCategory(TCatalog* catalog);

} // namespace zf
