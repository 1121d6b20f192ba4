/*
 * Gives callers that hold catalog objects access to the store's row functions, mostly by checking
 * for null, taking the GUID or row values from the object and passing them on. A missing object
 * usually yields false, 0 or no action rather than an error. Some routines add logic of their own:
 * they resolve an item to its main record, walk from a label up to its category, file a version
 * under a placeholder kind, or climb a path to a known folder. Apart from the sync lock, no state
 * is kept between calls.
 */
#include "catalog/catalog_forwarders.h"

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "framework/named_lock.h"
#include "helpers/guids.h"
#include "model/volumes.h"
#include "rtl/string_utils.h"

namespace zf {

// --- items, labels, categories, areas ------------------------------------------------------------------

bool IsVersionFile(TCatalog* catalog, TCatalogItem* item) {
    // Decided by the file reference, not by the GUID or any flag in the item, so it also works for
    // an item that was never loaded from the catalog.
    return item && CountVersionFile(catalog->Store(), item->FileRef());
}

int CountItemLabels(TCatalog* catalog, TCatalogItem* item) {
    return item ? CountItemProps(catalog->Store(), item->GUID()) : 0;
}

bool DeleteItemLabelAssignments(TCatalog* catalog, TCatalogItem* item) {
    if (!item) return false;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    // The result can be ignored: when the file has no record, FindMainCatalogItem copies the
    // item's fields to main, and the deletion then uses the item's own GUID.
    FindMainCatalogItem(catalog, item, main.get());
    DeleteItemPropAssignments(catalog->Store(), main->GUID(), true);
    return true;
}

// Stores the labels one at a time and removes none, so assignments missing from the list are not
// cleared by this call.
void StoreLabelAssignments(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels) {
    if (!item || !labels) return;
    for (int i = 0; i < labels->Count(); ++i) StoreLabelAssignment(catalog, item, labels->Items(i));
}

// Labels are read from the main record, so asking with a version gives the labels of its main
// item. CountItemLabels and LoadItemLabelsUnder, in contrast, use the GUID of the item they are
// given.
int LoadMainItemLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* list) {
    if (!item || !list) return 0;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    FindMainCatalogItem(catalog, item, main.get());
    return LoadItemLabels(catalog, main.get(), list);
}

int LoadItemLabelsUnder(TCatalog* catalog, TCatalogItem* item, const std::string& parentGUID, TCatalogItemProps* list,
                        int limit, bool recursive, bool withoutPrivate, bool withoutAutomatic) {
    return item && list ? LoadItemPropsUnder(catalog->Store(), item->GUID(), parentGUID, list, limit, recursive,
                                             withoutPrivate, withoutAutomatic)
                        : 0;
}

int LoadGeoTagLabels(TCatalog* catalog, TCatalogItemProps* list, double radius) {
    return list ? LoadGeoTagProps(catalog->Store(), list, radius) : 0;
}

bool IsPrivateLabel(TCatalog* catalog, TCatalogItemProp* label) {
    // The value "P" settles it without a query; only other labels are looked up in the store.
    return label && (label->PropValue() == "P" || IsPropPrivate(catalog->Store(), label->GUID()));
}

void GetPropParentGUID(TCatalog* catalog, TCatalogItemProp* label, std::string& parentGUID) {
    // A null label clears parentGUID, so the caller never sees a value left from an earlier call.
    parentGUID = label ? LoadPropParentGUID(catalog->Store(), label->GUID()) : std::string();
}

// Loads the whole category row for its name. When there is no such category, name keeps its old
// content.
bool GetCategoryName(TCatalog* catalog, const std::string& guid, std::string& name) {
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    if (!LoadCategoryRow(catalog->Store(), guid, category.get())) return false;
    name = category->CategoryName();
    return true;
}

bool LoadCategory(TCatalog* catalog, const std::string& guid, TCatalogPropCategory* category) {
    return category && LoadCategoryRow(catalog->Store(), guid, category);
}

bool LoadLabelCategory(TCatalog* catalog, TCatalogItemProp* label, TCatalogPropCategory* category) {
    if (!label || !category) return false;
    const std::vector<std::string> chain = LoadPropAncestors(catalog->Store(), label->GUID());
    // The last entry of the chain is the topmost label, and its parent is the category. For a
    // chain of C, B, A the category is found through the parent of A. An empty chain means there
    // is nothing to climb, and the call fails.
    if (chain.empty() || !LoadCategoryRow(catalog->Store(), LoadPropParentGUID(catalog->Store(), chain.back()), category))
        return false;
    // Fills in the private state only while it is undetermined; a state already set on the label
    // is respected.
    if (label->CatPrivateState() == tsUndetermined) label->SetCatPrivateState(category->IsPrivate() ? tsTrue : tsFalse);
    return true;
}

// Appends the path to a label, topmost first, for display or comparison from the root down. A
// chain of C, B, A gives the category, if asked for and found, then A, B, C. The list isn't
// cleared beforehand, and after a false result it may already hold the upper part of the path.
bool LoadLabelChain(TCatalog* catalog, TCatalogItemProp* label, TCatalogItemProps* list, bool withCategory) {
    if (!label || !list) return false;
    const std::vector<std::string> chain = LoadPropAncestors(catalog->Store(), label->GUID());
    if (chain.empty()) return false;
    if (withCategory) {
        auto category = MakeOwned<TCatalogPropCategory>(nullptr);
        // A category that can't be loaded is left out without failing the call.
        if (LoadCategoryRow(catalog->Store(), LoadPropParentGUID(catalog->Store(), chain.back()), category.get())) {
            auto* node = static_cast<TCatalogItemProp*>(list->Add());
            node->SetGUID(category->GUID());
            node->SetPropName(category->CategoryName());
            // The category is put in as an ordinary label node: the value "C" sets it apart and
            // the tag is 1 if it is private, otherwise 0.
            node->SetPropValue("C");
            node->SetTag(category->IsPrivate() ? 1 : 0);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Each label is loaded into a temporary first, so a failed load doesn't add a half-filled
        // node to the list.
        auto node = MakeOwned<TCatalogItemProp>(nullptr);
        if (!LoadProp(catalog, *it, node.get(), true)) return false;
        static_cast<TCatalogItemProp*>(list->Add())->AssignFields(*node);
    }
    return true;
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

// Each call needs a matching LeaveSyncLock on the same thread, on early exits and exceptions too,
// because nothing here releases the lock automatically. If CatalogSyncLock returns null, the call
// passes without locking.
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
    // The relation may have been stored from either side, so the reverse direction is tried when
    // the first finds nothing.
    return FindPropRelationRow(catalog->Store(), label->GUID(), other->GUID(), relation) ||
           FindPropRelationRow(catalog->Store(), other->GUID(), label->GUID(), relation);
}

void StoreLabelRelation(TCatalog* catalog, TCatalogPropRelation* relation) {
    if (!relation) return;
    // A new relation needs a GUID before its row values are taken. Afterwards the object takes
    // over the GUID the store returns, so that it names the stored row.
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

// Files a version under one placeholder kind of its main item. If the place holds V1, filing V1
// again returns true without a write; filing V2 returns false unless replace is set, in which case
// V2 is stored. An item that isn't a version, or doesn't know its main item, is refused.
bool FileVersionUnderPlaceHolderType(TCatalog* catalog, TCatalogItem* version, TCatalogPlaceHolderType type,
                                     bool replace) {
    if (!version || !version->IsVersion() || version->MainGUID().empty() || type == vptNone) return false;
    const std::string filed = FileVersionByPlaceHolderType(catalog->Store(), version->MainGUID(), type);
    if (filed == version->GUID()) return true;
    if (!filed.empty() && !replace) return false;
    StoreVersionPlaceHolder(catalog->Store(), version->MainGUID(), type, version->GUID());
    return true;
}

// --- folders -----------------------------------------------------------------------------------------------

bool FindFolderForPath(TCatalog* catalog, const std::string& path, TCatalogFilePath* folder, bool nearest) {
    if (!folder || path.empty()) return false;
    // Folder GUIDs are built from the path text, so the path is normalised and loses its trailing
    // slashes. The root "/" is kept, as it would otherwise become empty.
    std::string folderPath = UNCFileName(path);
    while (folderPath.size() > 1 && folderPath.back() == '/') folderPath.pop_back();
    TVolumeInfo info;
    if (!VolumeInformation(folderPath, info, false)) return false;
    // Volume name, kind and serial are read once for the starting folder and used for its parents
    // as well. They go into each folder GUID together with the path.
    const std::string mediumName = Trim(info.VolumeName);
    // Bounded by the path's own depth.
    for (std::string at = folderPath; !at.empty();) {
        // With nearest set, /photos/2020 is tried first, then /photos, then /, and the first
        // folder with a row is returned. Without it only the exact folder counts.
        if (LoadFolderRow(catalog->Store(), FolderGUID(info.Kind, mediumName, info.Serial, at), folder)) return true;
        if (!nearest || at == "/") break;
        const size_t slash = at.find_last_of('/');
        // A slash at position 0 leads to the root instead of an empty string, so / is still tried;
        // a relative path with no slash left ends the loop.
        at = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : at.substr(0, slash);
    }
    return false;
}

void StoreFolderState(TCatalog* catalog, TCatalogFilePath* folder) {
    if (folder) StoreFolderStateRow(catalog->Store(), folder->GUID(), folder->PathState(), folder->cvIgnored());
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
    // Limited to groups of the content type "XMP"; an empty group list deletes nothing.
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
    // True only if at least one row was deleted, whereas DeleteXMPSearchData returns true once the
    // deletion has been issued, even if no row matched.
    return !guid.empty() && DeleteSearchDataGroupRows(catalog->Store(), guid, contentType, {contentGroup}) > 0;
}

void GetSearchDataValue(TCatalog* catalog, TCatalogItem* item, const std::string& contentType,
                        const std::string& contentGroup, std::string& value) {
    // Cleared before the lookup, so a null item gives an empty value and not the caller's previous
    // one.
    value.clear();
    if (item) LoadSearchDataValue(catalog->Store(), item->GUID(), contentType, contentGroup, value);
}

bool DeleteXMPSearchData(TCatalog* catalog, TCatalogItem* item, const std::string& group) {
    if (!item || group.empty()) return false;
    DeleteSearchDataGroupRows(catalog->Store(), item->GUID(), "XMP", {group});
    return true;
}

} // namespace zf
