#pragma once
// The catalog facade for the rest of the program: pictures tied to their catalog records and XMP, records
// looked up by GUID, the fixed categories and pseudo-placeholders, and the removal of a record.

#include <string>

#include "catalog/catalog_base.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogPlaceHolder;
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
// The fixed categories, made on first use; held in the catalog's category list.
TCatalogPropCategory* DefaultCategory(TCatalog* catalog);
TCatalogPropCategory* EventsCategory(TCatalog* catalog);

} // namespace zf
