#include "catalog/catalog_forwarders.h"

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "framework/named_lock.h"
#include "helpers/guids.h"

namespace zf {

// --- items, labels, categories, areas ------------------------------------------------------------------

bool IsVersionFile(TCatalog* catalog, TCatalogItem* item) {
    return item && CountVersionFile(catalog->Store(), item->FileRef());
}

int CountItemLabels(TCatalog* catalog, TCatalogItem* item) {
    return item ? CountItemProps(catalog->Store(), item->GUID()) : 0;
}

bool DeleteItemLabelAssignments(TCatalog* catalog, TCatalogItem* item) {
    if (!item) return false;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    FindMainCatalogItem(catalog, item, main.get());
    DeleteItemPropAssignments(catalog->Store(), main->GUID(), true);
    return true;
}

void StoreLabelAssignments(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels) {
    if (!item || !labels) return;
    for (int i = 0; i < labels->Count(); ++i) StoreLabelAssignment(catalog, item, labels->Items(i));
}

int LoadMainItemLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* list) {
    if (!item || !list) return 0;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    FindMainCatalogItem(catalog, item, main.get());
    return LoadItemLabels(catalog, main.get(), list);
}

int LoadItemLabelsUnder(TCatalog* catalog, TCatalogItem* item, const std::string& parentGUID, TCatalogItemProps* list) {
    return item && list ? LoadItemPropsUnder(catalog->Store(), item->GUID(), parentGUID, list) : 0;
}

int LoadGeoTagLabels(TCatalog* catalog, TCatalogItemProps* list, double radius) {
    return list ? LoadGeoTagProps(catalog->Store(), list, radius) : 0;
}

bool IsPrivateLabel(TCatalog* catalog, TCatalogItemProp* label) {
    return label && (label->PropValue() == "P" || IsPropPrivate(catalog->Store(), label->GUID()));
}

void GetPropParentGUID(TCatalog* catalog, TCatalogItemProp* label, std::string& parentGUID) {
    parentGUID = label ? LoadPropParentGUID(catalog->Store(), label->GUID()) : std::string();
}

bool GetCategoryName(TCatalog* catalog, const std::string& guid, std::string& name) {
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    if (!LoadCategoryRow(catalog->Store(), guid, category.get())) return false;
    name = category->CategoryName();
    return true;
}

bool LoadCategory(TCatalog* catalog, const std::string& guid, TCatalogPropCategory* category) {
    return category && LoadCategoryRow(catalog->Store(), guid, category);
}

void StoreCategory(TCatalog* catalog, TCatalogPropCategory* category) {
    if (category) StoreCategoryRow(catalog->Store(), category->RowValues());
}

bool StoreArea(TCatalog* catalog, TCatalogArea* area) {
    if (!area) return false;
    StoreAreaRow(catalog->Store(), area->RowValues());
    return true;
}

void LoadPlaceHolders(TCatalog* catalog, TCatalogPlaceHolders* list) {
    if (list) LoadPlaceHolderRows(catalog->Store(), list);
}

void EnterSyncLock() {
    if (TxomCriticalSection* lock = CatalogSyncLock()) lock->Acquire();
}

void LeaveSyncLock() {
    if (TxomCriticalSection* lock = CatalogSyncLock()) lock->Release();
}

// --- label relations ---------------------------------------------------------------------------------------

void LoadLabelRelations(TCatalog* catalog, TCatalogItemProp* label, TCatalogPropRelations* list) {
    if (label && list) LoadPropRelations(catalog->Store(), label->GUID(), list);
}

bool FindLabelRelation(TCatalog* catalog, TCatalogItemProp* label, TCatalogItemProp* other,
                       TCatalogPropRelation* relation) {
    if (!label || !other) return false;
    return FindPropRelationRow(catalog->Store(), label->GUID(), other->GUID(), relation) ||
           FindPropRelationRow(catalog->Store(), other->GUID(), label->GUID(), relation);
}

void StoreLabelRelation(TCatalog* catalog, TCatalogPropRelation* relation) {
    if (!relation) return;
    if (relation->GUID().empty()) relation->SetGUID(NewGUID(false));
    relation->SetGUID(StorePropRelation(catalog->Store(), relation->RowValues()));
}

// --- placeholders ------------------------------------------------------------------------------------------

void LoadPlaceHoldersWithVersions(TCatalog* catalog, TCatalogPlaceHolders* list, const std::string& mainGUID,
                                  bool inner) {
    if (list) LoadPlaceHoldersWithVersionRows(catalog->Store(), mainGUID, list, inner);
}

void LoadPlaceHolderVersions(TCatalog* catalog, TCatalogItem* main, TCatalogPlaceHolder* placeHolder,
                             TCatalogItems* list) {
    if (main && placeHolder && list)
        LoadPlaceHolderVersionRows(catalog->Store(), main->GUID(), placeHolder->GUID(), list);
}

// --- data blobs --------------------------------------------------------------------------------------------

bool LoadItemDataStream(TCatalog* catalog, const std::string& imageGUID, const std::string& dataName, TStream* stream) {
    return LoadItemDataStreamRow(catalog->Store(), imageGUID, dataName, stream);
}

bool LoadItemData(TCatalog* catalog, const std::string& imageGUID, const std::string& dataName, TXOMObject* target) {
    return LoadItemDataObject(catalog->Store(), imageGUID, dataName, target);
}

// --- search data -------------------------------------------------------------------------------------------

void StoreSearchDataFor(TCatalog* catalog, TCatalogItem* item, const std::vector<TSearchDataRow>& rows) {
    if (item) StoreSearchDataForItem(catalog->Store(), item->GUID(), rows);
}

void DeleteSearchDataGroups(TCatalog* catalog, TCatalogItem* item, const std::vector<std::string>& groups) {
    if (item && !groups.empty()) DeleteSearchDataGroupRows(catalog->Store(), item->GUID(), "XMP", groups);
}

std::vector<TSearchDataRow> LoadSearchData(TCatalog* catalog, TCatalogItem* item) {
    return item ? LoadSearchDataRows(catalog->Store(), item->GUID()) : std::vector<TSearchDataRow>{};
}

void StoreSearchDataList(TCatalog* catalog, const std::vector<TSearchDataRow>& rows) {
    StoreSearchDataRows(catalog->Store(), rows);
}

bool AddSearchData(TCatalog* catalog, const std::string& guid, const std::string& contentType,
                   const std::string& contentGroup, const std::string& value) {
    if (guid.empty()) return false;
    AddSearchDataRow(catalog->Store(), guid, contentType, contentGroup, value);
    return true;
}

bool DeleteSearchDataGroup(TCatalog* catalog, const std::string& guid, const std::string& contentType,
                           const std::string& contentGroup) {
    return !guid.empty() && DeleteSearchDataGroupRows(catalog->Store(), guid, contentType, {contentGroup}) > 0;
}

void GetSearchDataValue(TCatalog* catalog, TCatalogItem* item, const std::string& contentType,
                        const std::string& contentGroup, std::string& value) {
    value.clear();
    if (item) LoadSearchDataValue(catalog->Store(), item->GUID(), contentType, contentGroup, value);
}

bool DeleteXMPSearchData(TCatalog* catalog, TCatalogItem* item, const std::string& group) {
    if (!item || group.empty()) return false;
    DeleteSearchDataGroupRows(catalog->Store(), item->GUID(), "XMP", {group});
    return true;
}

} // namespace zf
