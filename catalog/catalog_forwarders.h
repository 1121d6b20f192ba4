#pragma once
// Thin facade routines over one SQL store routine each: label relations, placeholders with their versions,
// named data blobs and the search-data rows of items.

#include <string>
#include <vector>

#include "catalog/catalog_records.h"
#include "catalog/store/catalog_store.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogArea;
class TCatalogItemProp;
class TCatalogItemProps;
class TCatalogPropCategory;
class TCatalogPlaceHolder;
class TCatalogFilePath;
class TCatalogPlaceHolders;
class TCatalogItems;
class TCatalogPropRelation;
class TCatalogPropRelations;
class TStream;
class TXOMObject;

// --- items, labels, categories, areas ---
// Whether the item's file has a version row; false for nil.
bool IsVersionFile(TCatalog* catalog, TCatalogItem* item);
// The labels assigned to the item; 0 for nil.
int CountItemLabels(TCatalog* catalog, TCatalogItem* item);
// Deletes the assignments of the item's main record except those of labels marked "A" ("ItemPropsRemoved");
// false for nil.
bool DeleteItemLabelAssignments(TCatalog* catalog, TCatalogItem* item);
// Assigns each label of the list ("PropAssignmentsAdded").
void StoreLabelAssignments(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels);
// The labels of the item's main record.
int LoadMainItemLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* list);
// The labels assigned to the item below a parent (at any depth when recursive, else its children), by level
// then name; limit 0 is no limit; withoutPrivate and withoutAutomatic leave out labels marked "P" and "A".
int LoadItemLabelsUnder(TCatalog* catalog, TCatalogItem* item, const std::string& parentGUID, TCatalogItemProps* list,
                        int limit = 0, bool recursive = true, bool withoutPrivate = false,
                        bool withoutAutomatic = false);
// The geotag labels with a position and at least that radius, by name.
int LoadGeoTagLabels(TCatalog* catalog, TCatalogItemProps* list, double radius);
// The label's own "P" or its category's private mark.
bool IsPrivateLabel(TCatalog* catalog, TCatalogItemProp* label);
void GetPropParentGUID(TCatalog* catalog, TCatalogItemProp* label, std::string& parentGUID);
bool GetCategoryName(TCatalog* catalog, const std::string& guid, std::string& name);
bool LoadCategory(TCatalog* catalog, const std::string& guid, TCatalogPropCategory* category);
// The category the label's tree hangs under; settles the label's private-category cache when undetermined.
bool LoadLabelCategory(TCatalog* catalog, TCatalogItemProp* label, TCatalogPropCategory* category);
// The label's chain into list: with withCategory first a node for its category (PropValue "C", Tag 1 when the
// category is private), then its ancestors from the root down, then the label itself. False for an unknown
// label.
bool LoadLabelChain(TCatalog* catalog, TCatalogItemProp* label, TCatalogItemProps* list, bool withCategory);
// "CatCreated"/"CatUpdated".
void StoreCategory(TCatalog* catalog, TCatalogPropCategory* category);
// "AreaCreated"/"AreaUpdated"; false for nil.
bool StoreArea(TCatalog* catalog, TCatalogArea* area);
// The placeholders by order, each with its count of filed versions.
void LoadPlaceHolders(TCatalog* catalog, TCatalogPlaceHolders* list);
// The named lock "Sync Lock" (nothing while the catalog unit is not started).
void EnterSyncLock();
void LeaveSyncLock();

// --- label relations ---
// The relations the label takes part in, newest first.
void LoadLabelRelations(TCatalog* catalog, TCatalogItemProp* label, TCatalogPropRelations* list);
// The relation between two labels in either direction.
bool FindLabelRelation(TCatalog* catalog, TCatalogItemProp* label, TCatalogItemProp* other,
                       TCatalogPropRelation* relation);
// Inserts or updates; a relation without GUID gets one ("RelationCreated", "RelationUpdated").
void StoreLabelRelation(TCatalog* catalog, TCatalogPropRelation* relation);

// --- placeholders ---
// Every placeholder with the version of mainGUID filed under it; inner: only those with one.
void LoadPlaceHoldersWithVersions(TCatalog* catalog, TCatalogPlaceHolders* list, const std::string& mainGUID,
                                  bool inner);
void LoadPlaceHolderVersions(TCatalog* catalog, TCatalogItem* main, TCatalogPlaceHolder* placeHolder,
                             TCatalogItems* list);
// Files a version under the placeholder of a type for its main item; a version already filed there for that
// item is replaced only with replace. False for nil, a record that is no version, or a slot left as it was.
bool FileVersionUnderPlaceHolderType(TCatalog* catalog, TCatalogItem* version, TCatalogPlaceHolderType type,
                                     bool replace);

// --- folders ---
// The folder record of a folder path on the medium that holds it now; with nearest, the closest catalogued
// folder above it when the folder itself is not catalogued. False when none is.
bool FindFolderForPath(TCatalog* catalog, const std::string& path, TCatalogFilePath* folder, bool nearest);
// Writes the folder's state and ignored mark to its row ("FilePathUpdated", "FilePathStateChanged").
void StoreFolderState(TCatalog* catalog, TCatalogFilePath* folder);

// --- data blobs ---
bool LoadItemDataStream(TCatalog* catalog, const std::string& imageGUID, const std::string& dataName, TStream* stream);
bool LoadItemData(TCatalog* catalog, const std::string& imageGUID, const std::string& dataName, TXOMObject* target);

// --- search data ---
// The rows' types of the item are replaced by the rows given.
void StoreSearchDataFor(TCatalog* catalog, TCatalogItem* item, const std::vector<TSearchDataRow>& rows);
// The item's rows of type "XMP" in those groups.
void DeleteSearchDataGroups(TCatalog* catalog, TCatalogItem* item, const std::vector<std::string>& groups);
std::vector<TSearchDataRow> LoadSearchData(TCatalog* catalog, TCatalogItem* item);
void StoreSearchDataList(TCatalog* catalog, const std::vector<TSearchDataRow>& rows);
bool AddSearchData(TCatalog* catalog, const std::string& guid, const std::string& contentType,
                   const std::string& contentGroup, const std::string& value);
bool DeleteSearchDataGroup(TCatalog* catalog, const std::string& guid, const std::string& contentType,
                           const std::string& contentGroup);
void GetSearchDataValue(TCatalog* catalog, TCatalogItem* item, const std::string& contentType,
                        const std::string& contentGroup, std::string& value);
// False for a nil item or an empty group.
bool DeleteXMPSearchData(TCatalog* catalog, TCatalogItem* item, const std::string& group);

} // namespace zf
