#pragma once
// The catalog's SQL store: one SQLite file reached through the program's connection, and one routine per
// statement family. Statements are fixed texts; every value (names, GUIDs, search text) reaches SQLite as a
// bound parameter. Rows are handed to the caller's record objects through their FillFromDataSet; writers
// take the record's column values as named parameters whose names the statements fix.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <string>
#include <vector>

#include "catalog/store/fixed_sql.h"
#include "catalog/store/item_row.h"
#include "catalog/store/transaction_memo.h"
#include "data/sqlite/dbxom_connection.h"
#include "model/model_base.h"

namespace zf {

class TDBXOMClass;
class TDBXOMObject;
class TStream;
class TXOMObject;

using TRowValues = std::vector<TSqlParam>;

class TCatalogStore {
public:
    TCatalogStore() = default;
    ~TCatalogStore();
    TCatalogStore(const TCatalogStore&) = delete;
    TCatalogStore& operator=(const TCatalogStore&) = delete;

    // Opens (creating) the file and brings its schema up to date.
    void Open(const std::string& fileName);
    void Close();
    TcvSqlite3Connection& Connection() { return FConnection; }
    // What the open transaction already knows (transaction_memo.h).
    TTransactionMemo& Memo() { return FMemo; }

    // When set the catalog writes "ccs:Portfolios".
    bool PortfolioFlag() const { return FPortfolioFlag; }
    void SetPortfolioFlag(bool value) { FPortfolioFlag = value; }
    // Whether the labels deleted areas carried are unassigned with them.
    bool FaceLabelMode() const { return FFaceLabelMode; }
    void SetFaceLabelMode(bool value) { FFaceLabelMode = value; }

    // Runs a changing statement.
    int64_t Exec(const std::string& sql, const TRowValues& params = {});
    int64_t Exec(const TFixedSql& sql, const TRowValues& params = {});
    // Runs a changing statement with every parameter bound by position, from the first.
    int64_t ExecBound(const TFixedSql& sql, std::span<const TSqlValue* const> values);
    // The same for values given one by one.
    template <class... TValues>
    int64_t ExecValues(const TFixedSql& sql, const TValues&... values) {
        const TSqlValue* bound[] = {&values...};
        return ExecBound(sql, std::span<const TSqlValue* const>(bound));
    }
    // The first column of the first row; Null without rows.
    TSqlValue Scalar(const std::string& sql, const TRowValues& params = {});
    // The columns of the first row; empty without rows.
    std::vector<TSqlValue> FirstRow(const std::string& sql, const TRowValues& params = {});
    // Fills target from the first row; false without rows.
    bool LoadRow(const std::string& sql, const TRowValues& params, TDBXOMObject* target);
    // Attaches the rows to list (its objects fill on first read); the number of rows.
    int LoadRows(const std::string& sql, const TRowValues& params, TDBXOMClass* list);

private:
    // The statement of that text, prepared once, its parameters reset to NULL.
    TSQLite3Cursor& Prepared(const std::string& sql);
    TSQLite3Cursor& Prepared(const TFixedSql& sql);
    // The fixed statement, prepared once, its bindings as the last run left them.
    TSQLite3Cursor& Fixed(const TFixedSql& sql);

    TcvSqlite3Connection FConnection;
    // Prepared statements by their text: the writers run the same few again and again.
    std::unordered_map<std::string, std::unique_ptr<TSQLite3Cursor>> FStatements;
    // The fixed statements by their slot.
    std::vector<std::unique_ptr<TSQLite3Cursor>> FFixed;
    TTransactionMemo FMemo;
    bool FPortfolioFlag = false;
    bool FFaceLabelMode = false;
};

// Holds one transaction of the store's connection: committed by Commit, rolled back when left without.
class TStoreTransaction {
public:
    explicit TStoreTransaction(TCatalogStore& store);
    ~TStoreTransaction();
    void Commit();

private:
    TCatalogStore& FStore;
    bool FDone = false;
};

// A file on a medium as the catalog keys it.
struct TCatalogFileRef {
    std::string FileName; // full path
    TMediumType MediumType = mtFixed;
    std::string MediumName;
    int32_t MediumSerial = 0;
};

// --- folders ---
// The GUID of a folder: the hexadecimal UTF-8 bytes of the medium type, the upper-cased medium name, the
// serial and the path as it is (folders whose names differ in case are two folders).
std::string FolderGUID(TMediumType mediumType, const std::string& mediumName, int32_t mediumSerial,
                       const std::string& filePath);
// The folder row's GUID for a file's folder, or empty.
std::string FindFolderRow(TCatalogStore& store, const TCatalogFileRef& file);
// Finds or inserts the folder row of a file's folder; its GUID.
std::string StoreFolderRow(TCatalogStore& store, const TCatalogFileRef& file);
// Sets a folder's state columns; "FilePathUpdated", and "FilePathStateChanged" when the state changed.
void StoreFolderStateRow(TCatalogStore& store, const std::string& pathGUID, int32_t state, bool ignored);
bool LoadFolderRow(TCatalogStore& store, const std::string& pathGUID, TDBXOMObject* target);

// --- items and versions ---
// values: GUID, MainGUID, cvCreated, LastUpdate, FileName (full path) with the medium (MediumType,
// MediumName, MediumSerial), DateTimeStamp, Rating, cvLabel, UserGUID, FileSize, FileStamp, ImageName,
// ImageDescription, UDF1..UDF5, cvInSync, cvBookmark, GroupGUID, GroupOrder, cvSignature, cvSimilarityCode,
// cvGPSLat, cvGPSLon, cvGPSAlt, cvHasRecipe, SyncCommand. Answers the row's PathGUID.
std::string UpdateCatalogItem(TCatalogStore& store, const TRowValues& values, bool notify);
// The same from the row by column.
std::string UpdateCatalogItem(TCatalogStore& store, const TItemRow& values, bool notify);
// The same for the item's version row (VersionName, DateCreated and MainImageGUID taken from ImageName,
// DateTimeStamp and MainGUID; PlaceHolderType kept).
std::string UpdateVersion(TCatalogStore& store, const TRowValues& values);
// Finds the version row by file or GUID and writes it under mainGUID; created tells a new row.
bool StoreVersion(TCatalogStore& store, const std::string& mainGUID, const TRowValues& values, bool& created);
// cvInSync := (cvInSync | set) & ~clear on the row of guid (item or version); with allVersions also on the
// main item and every version of it. Answers the row's new state; "ItemsSyncStateChanged" when it changed.
int32_t UpdateSyncState(TCatalogStore& store, const std::string& guid, int32_t set, int32_t clear,
                        bool allVersions, bool notify);
// Gives an item (else a version) the GUID newGUID when no item (respectively version) has it yet, and moves
// its rows along.
bool ChangeItemGUIDRows(TCatalogStore& store, const std::string& oldGUID, const std::string& newGUID);
bool LoadItemViewRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target);
bool LoadVersionViewRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target);
bool LoadCatalogItemByFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target);
bool LoadVersionByFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target);
bool LoadMainItemOfVersionFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target);
// The version rows of an item, by date.
bool LoadVersions(TCatalogStore& store, const std::string& mainGUID, TDBXOMClass* list);
int CountItemVersions(TCatalogStore& store, const std::string& mainGUID);
bool CountVersionFile(TCatalogStore& store, const TCatalogFileRef& file);
// The GUID of the item row of a file, else of its version row; empty when the file is not catalogued.
std::string FindRecordGUIDOfFile(TCatalogStore& store, const TCatalogFileRef& file);
// Deletes the item row of a file with its assignments, areas, data and search rows; "ItemBeforeDelete".
bool DeleteItemOfFile(TCatalogStore& store, const TCatalogFileRef& file);
// "VersionRemoved".
bool DeleteVersionOfFile(TCatalogStore& store, const TCatalogFileRef& file);

// --- label categories and labels ---
// values: GUID, CategoryName, IsPrivate, cvUseColor, cvColor, cvFontColor, cvOrder. "CatCreated"/"CatUpdated".
void StoreCategoryRow(TCatalogStore& store, const TRowValues& values);
bool LoadCategoryRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target);
// Names compared ignoring case.
bool LoadCategoryByName(TCatalogStore& store, const std::string& name, TDBXOMObject* target);
int LoadCategoryRows(TCatalogStore& store, TDBXOMClass* list);
// values: GUID, PropName, PropValue, cvDescription, PropXMPLink, Quick, cvLastAccess, ParentAssign,
// MutualExclusive, ParentXMPLinkAssign, cvSynonyms, cvGPSGeoTag, cvGPSGeoTagIfExist, cvGPSLon, cvGPSLat,
// cvGPSAlt, cvGPSRadius, cvShortcut, ApplyProps, cvProps. "PropCreated", "PropUpdated", "PropRelocated".
void StoreProp(TCatalogStore& store, const std::string& parentGUID, const TRowValues& values);
bool LoadPropByGUID(TCatalogStore& store, const std::string& guid, TDBXOMObject* target, bool fromTable);
std::string LoadPropParentGUID(TCatalogStore& store, const std::string& guid);
bool LoadParentProp(TCatalogStore& store, const std::string& guid, TDBXOMObject* parent);
int LoadChildProps(TCatalogStore& store, const std::string& guid, TDBXOMClass* list);
// The GUIDs of the label and its ancestors, the label first (the category is not among them).
std::vector<std::string> LoadPropAncestors(TCatalogStore& store, const std::string& guid);
// Labels whose name (or, unless exact, a synonym) matches, exact name matches first, then by name; under
// parentGUID when given; limit 0 is no limit.
bool FindPropsByName(TCatalogStore& store, const std::string& name, TDBXOMClass* list,
                     const std::string& parentGUID, bool exact, int limit);
// The label's category is private (or the label carries "P").
bool IsPropPrivate(TCatalogStore& store, const std::string& guid);

// The label's path: its category name, its ancestors and its name joined by separator; parenthesised gives
// name + " (" + the path above it + ")". False (and text empty) for an unknown label.
bool LabelPath(TCatalogStore& store, const std::string& guid, const std::string& separator, std::string& text,
               bool parenthesised);

// The labels carrying a GPS position (cvGPSGeoTag set and a position other than 90/90/0), by name.
// minRadius keeps those of at least that radius.
int LoadGeoTagProps(TCatalogStore& store, TDBXOMClass* list, double minRadius = 0);

// --- label relations ---
// The relation rows a label takes part in (as parent or child), newest first.
int LoadPropRelations(TCatalogStore& store, const std::string& propGUID, TDBXOMClass* list);
// The relation row of a parent and child label; false without one.
bool FindPropRelationRow(TCatalogStore& store, const std::string& parentGUID, const std::string& childGUID,
                         TDBXOMObject* target);
// values: GUID, ParentGUID, ChildGUID, ParentRule, ChildRule. One row per parent and child: a row of the same
// pair keeps its GUID and takes the rules; a new pair gets a new GUID when the one given is another row's.
// Answers the row's GUID; "RelationCreated"/"RelationUpdated".
std::string StorePropRelation(TCatalogStore& store, const TRowValues& values);

// --- assignments ---
// Inserts the assignment (kept when it exists); with affectsXMP clears the item's label sync bit.
// "PropAssignmentsAdded".
bool AddPropAssignment(TCatalogStore& store, const std::string& itemGUID, const std::string& propGUID,
                       bool affectsXMP);
// Deletes the assignment, clears the label from the item's areas; "PropAssignmentsRemoved".
bool RemovePropAssignment(TCatalogStore& store, const std::string& itemGUID, const std::string& propGUID);
// The labels of an item (v_Prop rows with cvAssigned), by assignment date.
int LoadItemProps(TCatalogStore& store, const std::string& itemGUID, TDBXOMClass* list);
// The labels of an item below a parent, by level then name: at any depth when recursive, else the parent's
// children; limit 0 is no limit; the two flags leave out the labels marked "P" and "A".
int LoadItemPropsUnder(TCatalogStore& store, const std::string& itemGUID, const std::string& parentGUID,
                       TDBXOMClass* list, int limit = 0, bool recursive = true, bool withoutPrivate = false,
                       bool withoutAutomatic = false);
int CountItemProps(TCatalogStore& store, const std::string& itemGUID);
void TouchPropLastAccess(TCatalogStore& store, const std::string& propGUID);
// "ItemPropsRemoved"; exceptAutomatic keeps the labels marked "A".
void DeleteItemPropAssignments(TCatalogStore& store, const std::string& itemGUID, bool exceptAutomatic = false);
// Makes the item's assignment rows those of propGUIDs (kept rows keep their date); "PropAssignmentsAdded",
// "PropAssignmentsRemoved".
void StoreItemDefinition(TCatalogStore& store, const std::string& itemGUID, const std::vector<std::string>& propGUIDs,
                         bool notify);
bool CopyItemProps(TCatalogStore& store, const std::string& fromGUID, const std::string& toGUID);
// The item-view rows of the items a label is assigned to.
int LoadItemsOfProp(TCatalogStore& store, const std::string& propGUID, TDBXOMClass* list);

// --- areas ---
// values: GUID, ImageGUID, PropGUID, cvIsFace, cvCaption, cvPosDescription, cvPosLeft, cvPosTop, cvPosRight,
// cvPosBottom, cvDimensionX, cvDimensionY, cvColor, cvIsFaceDetected, cvIsFaceRecognized, cvHasFaceFeatures,
// cvHasFaceTemplate. "AreaCreated"/"AreaUpdated".
void StoreAreaRow(TCatalogStore& store, const TRowValues& values);
// Deletes the item's areas (only detected faces without a label, or only recognised ones, when asked); when
// any went: clears the item's label sync bit, "AreaDeleted" per area and, by the face-label mode, unassigns
// the labels they carried. The number deleted.
int DeleteItemAreaRows(TCatalogStore& store, const std::string& itemGUID, bool onlyDetectedWithoutLabel,
                       bool onlyRecognised);
int LoadItemAreaRows(TCatalogStore& store, const std::string& itemGUID, TDBXOMClass* list);

// --- placeholders ---
void StorePlaceHolderRow(TCatalogStore& store, const TRowValues& values);
int LoadPlaceHolderRows(TCatalogStore& store, TDBXOMClass* list);
// Files versionGUID under the placeholder of the given type for mainGUID (the placeholder row made when
// missing); "PlaceHolderVersionAssigned".
void StoreVersionPlaceHolder(TCatalogStore& store, const std::string& mainGUID, int placeHolderType,
                             const std::string& versionGUID);
// Every placeholder by order, each carrying in VersionGUID the version of mainGUID filed under it (empty where
// none is); inner keeps only the placeholders that have one.
int LoadPlaceHoldersWithVersionRows(TCatalogStore& store, const std::string& mainGUID, TDBXOMClass* list, bool inner);
// The version-view rows of mainGUID filed under a placeholder, by date.
int LoadPlaceHolderVersionRows(TCatalogStore& store, const std::string& mainGUID, const std::string& placeHolderGUID,
                               TDBXOMClass* list);
// The version GUID filed under a placeholder type of an item, or empty.
std::string FileVersionByPlaceHolderType(TCatalogStore& store, const std::string& mainGUID, int placeHolderType);

// --- data blobs ---
// marked: the blob still has to reach the file.
void StoreItemDataBlobRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                          const std::string& hashKey, const std::string& data, bool marked = false);
bool LoadItemDataBlobRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                         std::string& data, bool* marked = nullptr);
bool ItemDataExists(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName);
// The blob's cvHashKey, or a text of the one character with code 0 without a blob.
std::string LoadItemDataHashKey(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName);

// The blob of an item as a stream (appended at the stream's position) or read by an object's LoadFromStream.
bool LoadItemDataStreamRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                           TStream* stream);
bool LoadItemDataObject(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                        TXOMObject* target);

// Exchanges the data blobs and search rows of two records.
void SwapItemDataRows(TCatalogStore& store, const std::string& guid1, const std::string& guid2);

// --- search data ---
void AddSearchDataRow(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                      const std::string& contentGroup, const std::string& contentValue);
void DeleteSearchDataRows(TCatalogStore& store, const std::string& relatedGUID);
// One row of search data.
struct TSearchDataRow {
    std::string RelatedGUID, ContentType, ContentGroup, ContentValue;
};
// Makes the item's rows of the types the list holds exactly the list's rows of those types (one transaction).
void StoreSearchDataForItem(TCatalogStore& store, const std::string& relatedGUID, const std::vector<TSearchDataRow>& rows);
// Deletes the item's rows of a type in the groups given (every group when none is given); the number deleted.
int DeleteSearchDataGroupRows(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                              const std::vector<std::string>& contentGroups);
// Every row of the item, in the order they were stored.
std::vector<TSearchDataRow> LoadSearchDataRows(TCatalogStore& store, const std::string& relatedGUID);
// Adds the rows in one transaction.
void StoreSearchDataRows(TCatalogStore& store, const std::vector<TSearchDataRow>& rows);
// The value of the item's first row of that type and group; false without one.
bool LoadSearchDataValue(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                         const std::string& contentGroup, std::string& value);
// The values of one XMP property as the item's "XMP" rows of that group (the earlier ones replaced); empty
// values are skipped and at most maxRows kept. The number stored.
int StoreXMPPropertyRows(TCatalogStore& store, const std::string& itemGUID, const std::string& tag,
                         const std::vector<std::string>& values, int maxRows = 10000);
// The rows whose ContentValue matches text, read as the words the user typed (each a phrase; a trailing
// "*" keeps its prefix meaning), filtered by type and group when given; limit 0 is no limit.
int SearchData(TCatalogStore& store, const std::string& text, TDBXOMClass* results, int limit,
               const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups);
// The indexed terms that begin with the text, with the content type they occur under (ContentType, cvTerm).
int SearchDataTerms(TCatalogStore& store, const std::string& text, TDBXOMClass* results, int limit,
                    const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups);
// The user's text as an FTS5 query of quoted phrases.
std::string SearchMatchExpression(const std::string& text);

} // namespace zf
