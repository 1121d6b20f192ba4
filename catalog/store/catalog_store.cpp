/*
 * Reads and writes the catalog database: folders, items and versions, labels, areas, placeholders,
 * data blobs and search rows. TCatalogStore owns the connection and the prepared statements, and
 * the free functions build on its Exec, Scalar and LoadRow calls. Changes that span several
 * statements run under a TStoreTransaction, which rolls back unless Commit is reached, and their
 * notices mostly follow the commit. Values travel as name and value pairs; a name left out reaches
 * the statement as null. Apart from the folder link the tables declare no foreign keys, so the
 * code here has to move and delete dependent rows itself.
 */
#include "catalog/store/catalog_store.h"

#include <algorithm>
#include <array>

#include "catalog/store/catalog_schema.h"
#include "catalog/store/store_params.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_object.h"
#include "data/sqlite/dbxom_query.h"
#include "framework/notifier_public.h"
#include "framework/xom_object.h"
#include "helpers/bit_routines.h"
#include "helpers/guids.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

using namespace store_sql;

// Returns null when the name is absent, which differs from a present value of kind Null. The
// pointer points into values and is good only as long as they are unchanged.
const TSqlValue* Find(const TRowValues& values, const std::string& name) {
    for (const auto& p : values)
        if (p.Name == name) return &p.Value;
    return nullptr;
}

std::string TextOf(const TRowValues& values, const std::string& name) {
    const TSqlValue* v = Find(values, name);
    // A value of another kind gives an empty text; a number is not converted.
    return v && v->Kind == TSqlValueKind::Text ? v->Bytes : std::string();
}

int64_t IntOf(const TRowValues& values, const std::string& name) {
    const TSqlValue* v = Find(values, name);
    // A value that is absent or not an integer gives 0, also when it is a real number.
    return v && v->Kind == TSqlValueKind::Integer ? v->Int : 0;
}

// Only the names a statement knows, so records may hand over more columns than a table has.
TRowValues Only(const TRowValues& values, std::initializer_list<const char*> names) {
    TRowValues result;
    // A name without a value is skipped. Its parameter then stays null, because Prepared clears
    // the bindings before each use.
    for (const char* name : names)
        if (const TSqlValue* v = Find(values, name)) result.push_back({name, *v});
    return result;
}

void SplitFileName(const std::string& fileName, std::string& path, std::string& name) {
    // Splits at the last slash: "/pics/a.jpg" gives "/pics" and "a.jpg", while "/a.jpg" gives an
    // empty path and "a.jpg". A name without a slash has an empty path too.
    const size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos) {
        path.clear();
        name = fileName;
    } else {
        path = fileName.substr(0, slash);
        name = fileName.substr(slash + 1);
    }
}

std::string FileTypeOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    // Takes what follows the last dot, in capitals and without the dot: "pic.old.jpg" gives "JPG".
    // A name without a dot has an empty type.
    return dot == std::string::npos ? std::string() : AnsiUpperCase(name.substr(dot + 1));
}

TCatalogFileRef FileRefOf(const TRowValues& values) {
    TCatalogFileRef file;
    file.FileName = TextOf(values, "FileName");
    file.MediumType = static_cast<TMediumType>(IntOf(values, "MediumType"));
    file.MediumName = TextOf(values, "MediumName");
    file.MediumSerial = static_cast<int32_t>(IntOf(values, "MediumSerial"));
    return file;
}

// The folder GUID and the name part of a file, bound as :PathGUID and :Name.
TRowValues FileParams(const TCatalogFileRef& file) {
    // The folder comes first in the result, and FindFolderRow relies on that place. The folder's
    // GUID is computed and not looked up, so a file can be searched for whether or not its folder
    // has a row.
    std::string path, name;
    SplitFileName(file.FileName, path, name);
    return {PText("PathGUID", FolderGUID(file.MediumType, file.MediumName, file.MediumSerial, path)),
            PText("Name", name)};
}


// The columns that UpdateVersion and StoreVersion write. PlaceHolderType is not among them, so
// storing a version leaves it alone; StoreVersionPlaceHolder looks after it.
const char* const cVersionColumns[] = {
    "GUID", "MainImageGUID", "cvCreated", "LastUpdate", "PathGUID", "FileName", "FileType", "DateCreated",
    "VersionName", "FileSize", "FileStamp", "Rating", "cvLabel", "cvInSync", "cvBookmark", "GroupGUID",
    "GroupOrder", "cvSignature", "cvSimilarityCode", "cvGPSLat", "cvGPSLon", "cvGPSAlt", "cvHasRecipe",
    "SyncCommand"};

// "insert ... on conflict(GUID) do update" over a fixed column list; cvCreated is kept on update.
template <size_t N>
std::string UpsertSql(const char* table, const char* const (&columns)[N]) {
    // Builds three lists in one pass. For the columns GUID, cvCreated and Rating the names and
    // parameters hold all three, but the update part only "Rating = excluded.Rating". Each
    // parameter occurs once and in column order, so SQLite numbers them like the columns, which
    // ExecBound needs.
    std::string names, params, updates;
    for (const char* c : columns) {
        if (!names.empty()) {
            names += ", ";
            params += ", ";
        }
        names += c;
        params += std::string(":") + c;
        if (std::string(c) != "GUID" && std::string(c) != "cvCreated") {
            if (!updates.empty()) updates += ", ";
            updates += std::string(c) + " = excluded." + c;
        }
    }
    return std::string("insert into ") + table + " (" + names + ") values (" + params +
           ") on conflict(GUID) do update set " + updates;
}

// The same insert that leaves an existing row of that GUID alone (its other constraints still raise).
template <size_t N>
std::string InsertNewSql(const char* table, const char* const (&columns)[N]) {
    // Keeps the same parameter order as UpsertSql, so UpdateCatalogItem can run either statement
    // with one array of values.
    std::string names, params;
    for (const char* c : columns) {
        if (!names.empty()) {
            names += ", ";
            params += ", ";
        }
        names += c;
        params += std::string(":") + c;
    }
    return std::string("insert into ") + table + " (" + names + ") values (" + params + ") on conflict(GUID) do nothing";
}

// The item's values as the row stores them: the folder row made, the file name split.
TRowValues RowValuesFor(TCatalogStore& store, const TRowValues& values, bool version) {
    // Works on a copy of the values. Storing the folder row is a write, so callers open their
    // transaction first.
    const TCatalogFileRef file = FileRefOf(values);
    std::string path, name;
    SplitFileName(file.FileName, path, name);
    TRowValues row = values;
    // Replaces a value of that name or appends it, so each name set here occurs once and Find,
    // which returns the first match, cannot meet an older value.
    auto set = [&row](const char* n, TSqlValue v) {
        for (auto& p : row)
            if (p.Name == n) {
                p.Value = std::move(v);
                return;
            }
        row.push_back({n, std::move(v)});
    };
    set("PathGUID", TSqlValue::Text(StoreFolderRow(store, file)));
    set("FileName", TSqlValue::Text(name));
    set("FileType", TSqlValue::Text(FileTypeOf(name)));
    set("FileNameLength", TSqlValue::Integer(static_cast<int64_t>(name.size())));
    // A version's table uses other names for three of an item's values. They are copied under the
    // new names, and OnlyColumns later drops what the table does not have.
    if (version) {
        if (const TSqlValue* v = Find(values, "ImageName")) set("VersionName", *v);
        if (const TSqlValue* v = Find(values, "DateTimeStamp")) set("DateCreated", *v);
        if (const TSqlValue* v = Find(values, "MainGUID")) set("MainImageGUID", *v);
    }
    return row;
}

bool NoVersions(TCatalogStore& store) {
    // "not exists" stops at the first row it finds, so this costs little even with many versions.
    return store.Scalar("select not exists (select 1 from cvImageVersion)").Int != 0;
}

template <size_t N>
TRowValues OnlyColumns(const TRowValues& values, const char* const (&columns)[N]) {
    // The result follows the order of the column list, and columns without a value are left out.
    TRowValues result;
    for (const char* c : columns)
        if (const TSqlValue* v = Find(values, c)) result.push_back({c, *v});
    return result;
}

// Builds a condition such as " and ContentGroup in (:g0, :g1)" and appends the values to params
// under the same names. The values never enter the text, so the text depends only on their number.
std::string InList(const char* column, const char* prefix, const std::vector<std::string>& values,
                   TRowValues& params) {
    // An empty list means no restriction, not "matches nothing"; the caller's statement then
    // covers all rows of its other conditions.
    if (values.empty()) return {};
    std::string sql = std::string(" and ") + column + " in (";
    for (size_t i = 0; i < values.size(); ++i) {
        // The prefix keeps two lists in one statement apart: SearchData uses t0, t1 for the types
        // and g0, g1 for the groups.
        const std::string name = prefix + std::to_string(i);
        sql += (i ? ", :" : ":") + name;
        params.push_back({name, TSqlValue::Text(values[i])});
    }
    return sql + ")";
}

// The views add what the tables lack, such as the full file name, the medium and the counts, so
// objects filled through them get those as well.
const char* const cItemView = "select * from v_CatalogItem";
const char* const cVersionView = "select * from v_ImageVersion";
// Names compare exactly: the file systems the catalog knows tell pic.jpg from Pic.jpg.
const char* const cFileWhere = " where PathGUID = :PathGUID and FileName = :Name";

} // namespace

// --- TCatalogStore ----------------------------------------------------------------------------------------

TCatalogStore::~TCatalogStore() { Close(); }

void TCatalogStore::Open(const std::string& fileName) {
    FConnection.SetDatabaseName(fileName);
    FConnection.Open();
    // SQLite keeps this setting for each connection and ignores it inside a transaction, so it has
    // to come before the schema steps open theirs.
    FConnection.ExecSQL("pragma foreign_keys = on");
    ApplyCatalogSchema(FConnection);
}

void TCatalogStore::Close() {
    // The memo and the statements go before the connection: the memo needs a handle that is still
    // open, and SQLite cannot fully close a database that still has prepared statements.
    FMemo.Release(FConnection.Handle());
    FStatements.clear();
    FFixed.clear();
    FConnection.Close();
}

// Runs a statement kept by its text and returns the number of rows it changed. Many functions here
// use that number to tell whether anything happened.
int64_t TCatalogStore::Exec(const std::string& sql, const TRowValues& params) {
    TSQLite3Cursor& cursor = Prepared(sql);
    cursor.BindAll(params);
    cursor.Execute();
    return cursor.RowsAffected();
}

// The same for a statement found by its slot, which saves looking up the whole text.
int64_t TCatalogStore::Exec(const TFixedSql& sql, const TRowValues& params) {
    TSQLite3Cursor& cursor = Prepared(sql);
    cursor.BindAll(params);
    cursor.Execute();
    return cursor.RowsAffected();
}

// The fast way for statements run once for each item. Values are bound by position, so their order
// must be that of the parameters in the text; only their number is checked.
int64_t TCatalogStore::ExecBound(const TFixedSql& sql, std::span<const TSqlValue* const> values) {
    TSQLite3Cursor* cursor = &Fixed(sql);
    // Every parameter is bound below, so none is left from the last run: no clearing first. The values
    // outlive the run, so their bytes are not copied; the bindings are cleared before the statement is left.
    if (cursor->ParamCount() != static_cast<int>(values.size()))
        throw EDatabaseError("Statement takes " + std::to_string(cursor->ParamCount()) + " values, not " +
                             std::to_string(values.size()));
    // The destructor clears the bindings on every way out, also when Execute throws. Otherwise the
    // kept statement would go on pointing at bytes that the caller has freed.
    struct TClearAfter {
        TSQLite3Cursor* Cursor;
        ~TClearAfter() { Cursor->ClearBindings(); }
    } clearAfter{cursor};
    // SQLite counts parameters from 1, the array from 0.
    for (size_t i = 0; i < values.size(); ++i) cursor->BindInPlace(static_cast<int>(i + 1), *values[i]);
    cursor->Execute();
    return cursor->RowsAffected();
}

// The first column of the first row. No row and a null in the row both give Null, so statements
// that must tell them apart use coalesce or count(*).
TSqlValue TCatalogStore::Scalar(const std::string& sql, const TRowValues& params) {
    TSQLite3Cursor& cursor = Prepared(sql);
    cursor.BindAll(params);
    cursor.Execute();
    TSqlValue value = cursor.Fetch() ? cursor.Column(0) : TSqlValue::Null();
    // Run to its end, so the statement holds no read lock until its next use.
    while (cursor.Fetch()) {
    }
    return value;
}

// All columns of the first row, or an empty vector when there is none. UpdateSyncState may use
// at(0) without a test because its select has no table behind it and so always gives one row.
std::vector<TSqlValue> TCatalogStore::FirstRow(const std::string& sql, const TRowValues& params) {
    TSQLite3Cursor& cursor = Prepared(sql);
    cursor.BindAll(params);
    cursor.Execute();
    std::vector<TSqlValue> values;
    if (cursor.Fetch())
        for (int i = 0; i < cursor.ColumnCount(); ++i) values.push_back(cursor.Column(i));
    // The remaining rows are read for the same reason as in Scalar: a finished statement holds no
    // lock.
    while (cursor.Fetch()) {
    }
    return values;
}

// The statement is shared by all calls with the same text. Using that text again while its rows
// are still being read would restart it, so functions that loop over rows make a cursor of their
// own.
TSQLite3Cursor& TCatalogStore::Prepared(const std::string& sql) {
    auto& cursor = FStatements[sql];
    if (!cursor) cursor = std::make_unique<TSQLite3Cursor>(FConnection, sql);
    // A value left from the last run must not stand in for one this run leaves out.
    cursor->ClearBindings();
    return *cursor;
}

TSQLite3Cursor& TCatalogStore::Fixed(const TFixedSql& sql) {
    // Slots are given out for the whole program, so a store may meet a high one first and leaves
    // the lower ones empty. The vector holds pointers, so growing it does not move a cursor that
    // is in use.
    if (FFixed.size() <= sql.Slot()) FFixed.resize(sql.Slot() + 1);
    auto& cursor = FFixed[sql.Slot()];
    if (!cursor) cursor = std::make_unique<TSQLite3Cursor>(FConnection, sql.Text());
    return *cursor;
}

TSQLite3Cursor& TCatalogStore::Prepared(const TFixedSql& sql) {
    TSQLite3Cursor& cursor = Fixed(sql);
    // Fixed leaves old bindings in place for ExecBound, which sets each of them; calls that bind
    // by name need them cleared first.
    cursor.ClearBindings();
    return cursor;
}

namespace {

Owned<TDBXOMClientDataSet> OpenQuery(TcvSqlite3Connection& connection, const std::string& sql,
                                     const TRowValues& params) {
    // Opens a data set of its own for each call and does not use the kept statements, so its rows
    // can be handed on to a list.
    auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
    query->SetDatabase(&connection);
    query->SetCommandText(sql);
    for (const auto& p : params) {
        Variant value;
        switch (p.Value.Kind) {
        case TSqlValueKind::Null: value = Null(); break;
        case TSqlValueKind::Integer: value = Variant(p.Value.Int); break;
        case TSqlValueKind::Float: value = Variant(p.Value.Float); break;
        case TSqlValueKind::Text:
        // Text and blobs both go in as plain strings.
        case TSqlValueKind::Blob: value = Variant(p.Value.Bytes); break;
        }
        query->ParamByName(p.Name).Value = value;
    }
    query->OpenSet();
    return query;
}

} // namespace

bool TCatalogStore::LoadRow(const std::string& sql, const TRowValues& params, TDBXOMObject* target) {
    auto query = OpenQuery(FConnection, sql, params);
    // Without a row the target is left as it was. With a null target the call only tells whether a
    // row exists.
    if (query->EndOfSet()) return false;
    if (target) target->FillFromDataQuick(query.get());
    return true;
}

int TCatalogStore::LoadRows(const std::string& sql, const TRowValues& params, TDBXOMClass* list) {
    auto query = OpenQuery(FConnection, sql, params);
    const int count = query->RecordsInSet();
    // The list is touched only when there are rows; after a count of 0 it still holds what it held
    // before.
    if (count > 0 && list) list->TakeDataSet(query.get());
    return count;
}

// The transaction lasts as long as this object. Functions here call each other while one is open,
// as when UpdateCatalogItem stores the folder row.
TStoreTransaction::TStoreTransaction(TCatalogStore& store) : FStore(store) {
    FStore.Connection().BeginTransaction();
}

TStoreTransaction::~TStoreTransaction() {
    // Covers early returns as well as exceptions: ChangeItemGUIDRows, for one, leaves without a
    // commit when it refuses.
    if (!FDone) FStore.Connection().RollbackTransaction();
}

void TStoreTransaction::Commit() {
    FDone = true;
    FStore.Connection().CommitTransaction();
}

// --- folders -----------------------------------------------------------------------------------------------

std::string FolderGUID(TMediumType mediumType, const std::string& mediumName, int32_t mediumSerial,
                       const std::string& filePath) {
    // The medium's name is a label and folds; the path is a name on the medium and never does.
    return WideStrToHex(std::to_string(static_cast<int>(mediumType)) + AnsiUpperCase(mediumName) +
                        std::to_string(mediumSerial) + filePath);
}

std::string FindFolderRow(TCatalogStore& store, const TCatalogFileRef& file) {
    // Only the folder's GUID is passed, as the statement has no :Name. The result is empty for a
    // folder without a row.
    const TRowValues params = {FileParams(file)[0]};
    const TSqlValue v = store.Scalar("select GUID from cvFilePath where GUID = :PathGUID", params);
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
}

// Makes sure that the file's folder has a row and returns its GUID. Items and versions refer to
// that row by a foreign key, so this has to come before they are written.
std::string StoreFolderRow(TCatalogStore& store, const TCatalogFileRef& file) {
    std::string path, name;
    SplitFileName(file.FileName, path, name);
    // For medium type 3, name "Disk", serial 7 and path "/pics/A" the key is made from the text
    // "3DISK7/pics/A". The same folder gives the same key each time, so it needs no search.
    const std::string guid = FolderGUID(file.MediumType, file.MediumName, file.MediumSerial, path);
    // The root is the path's first part: "/home/pics/2020" gives "/home", and "/pics" stays whole
    // because no second slash is found.
    const std::string root = path.empty() ? std::string("/") : path.substr(0, path.find('/', 1));
    static const TFixedSql insert(
        "insert or ignore into cvFilePath (GUID, FilePath, MediumType, MediumName, MediumSerial, RootName) "
        "values (:GUID, :FilePath, :MediumType, :MediumName, :MediumSerial, :RootName)");
    // The values stand in the order of the names in the text. An existing row is ignored and not
    // replaced, which keeps its state and its ignored flag.
    store.ExecValues(insert, TSqlValue::Text(guid), TSqlValue::Text(path), TSqlValue::Integer(file.MediumType),
                    TSqlValue::Text(file.MediumName), TSqlValue::Integer(file.MediumSerial), TSqlValue::Text(root));
    return guid;
}

void StoreFolderStateRow(TCatalogStore& store, const std::string& pathGUID, int32_t state, bool ignored) {
    // coalesce turns an empty state into 0, so Null can only mean that the folder has no row. In
    // that case nothing is written and no notice is sent.
    const TSqlValue before = store.Scalar("select coalesce(PathState, 0) from cvFilePath where GUID = :GUID", {PText("GUID", pathGUID)});
    if (before.Kind == TSqlValueKind::Null) return;
    store.Exec("update cvFilePath set PathState = :State, cvIgnored = :Ignored where GUID = :GUID",
               {PInt("State", state), PInt("Ignored", ignored ? 1 : 0), PText("GUID", pathGUID)});
    Notify("FilePathUpdated", pathGUID);
    // The first notice goes out for any update, this one only when the state number differs from
    // the one before; a change of the ignored flag alone does not send it.
    if (before.Int != state) Notify("FilePathStateChanged", pathGUID);
}

bool LoadFolderRow(TCatalogStore& store, const std::string& pathGUID, TDBXOMObject* target) {
    return store.LoadRow("select * from cvFilePath where GUID = :GUID", {PText("GUID", pathGUID)}, target);
}

// --- items and versions ------------------------------------------------------------------------------------

std::string UpdateCatalogItem(TCatalogStore& store, const TRowValues& values, bool notify) {
    return UpdateCatalogItem(store, TItemRow::FromValues(values), notify);
}

// Stores an item and returns its folder's GUID. It tries a plain insert first, and only when the
// GUID already has a row does it read the old state and update. Adding many new items thus costs
// one item statement each, and the notices about changed values are sent only for rows that
// existed.
std::string UpdateCatalogItem(TCatalogStore& store, const TItemRow& values, bool notify) {
    using C = TItemColumn;
    // Built once, on the first call. The texts are static as well, so the pointers handed to the
    // two statements stay valid.
    static const std::string upsertText = UpsertSql("cvCatalogItem", cItemColumnNames);
    static const std::string insertText = InsertNewSql("cvCatalogItem", cItemColumnNames);
    static const TFixedSql upsert(upsertText.c_str()), insert(insertText.c_str());
    const std::string& guid = values.Text(C::GUID);
    // Opened before the folder row is stored, so a failed item leaves no new folder behind.
    TStoreTransaction transaction(store);
    // The row as stored: the folder row made, the file name split.
    const TCatalogFileRef file{values.Text(C::FileName), values.MediumType, values.MediumName, values.MediumSerial};
    std::string path, name;
    SplitFileName(file.FileName, path, name);
    const TSqlValue pathGUID = TSqlValue::Text(StoreFolderRow(store, file));
    const TSqlValue fileType = TSqlValue::Text(FileTypeOf(name));
    const TSqlValue nameLength = TSqlValue::Integer(static_cast<int64_t>(name.size()));
    // The name is moved away here, so the type and the length have to be taken from it before.
    const TSqlValue fileName = TSqlValue::Text(std::move(name));
    // Points at the caller's values and copies none. The four entries that differ in the table are
    // then redirected to the locals above, which live until both possible statements have run.
    std::array<const TSqlValue*, cItemColumnCount> bound;
    for (size_t c = 0; c < cItemColumnCount; ++c) bound[c] = &values.Columns[c];
    bound[static_cast<size_t>(C::PathGUID)] = &pathGUID;
    bound[static_cast<size_t>(C::FileName)] = &fileName;
    bound[static_cast<size_t>(C::FileType)] = &fileType;
    bound[static_cast<size_t>(C::FileNameLength)] = &nameLength;
    // A new item is one insert; only an existing row needs its old state read for the notices.
    sqlite3* db = store.Connection().Handle();
    // Taken before the insert, and handed back together with the item's state once the row is in.
    const TTransactionMemo::TMark mark = store.Memo().BeforeItemInsert(db);
    // "Do nothing" reports 0 changed rows for a GUID that exists, so a positive number means a new
    // item.
    if (store.ExecBound(insert, bound) > 0) {
        // The labels assigned next ask for this row's sync state: the transaction knows it.
        const TSqlValue& sync = values[C::cvInSync];
        if (sync.Kind == TSqlValueKind::Null || sync.Kind == TSqlValueKind::Integer)
            store.Memo().ItemInserted(db, mark, guid, sync.Int);
        transaction.Commit();
        if (notify) Notify("ItemCreated", guid);
        return pathGUID.Bytes;
    }
    // The old values come back as one text. An item with sync state 3, rating 5, label Red and no
    // bookmark, recipe, position or signature gives "3,5,Red,0,0,90,90,".
    const TSqlValue before =
        store.Scalar("select cvInSync || ',' || coalesce(Rating, 0) || ',' || coalesce(cvLabel, '') || ',' || "
                     "cvBookmark || ',' || cvHasRecipe || ',' || coalesce(cvGPSLat, 90) || ',' || "
                     "coalesce(cvGPSLon, 90) || ',' || coalesce(cvSignature, '') from cvCatalogItem where GUID = :GUID",
                     {PText("GUID", guid)});
    store.ExecBound(upsert, bound);
    transaction.Commit();
    if (!notify) return pathGUID.Bytes;
    if (before.Kind == TSqlValueKind::Null) {
        Notify("ItemCreated", guid);
    } else {
        Notify("ItemUpdated", guid);
        // Splits that text into eight parts, numbered from 0. The part after the last comma is
        // added outside the loop, so an empty signature still has its place.
        const std::vector<std::string> old = [&] {
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t pos; (pos = before.Bytes.find(',', start)) != std::string::npos; start = pos + 1)
                parts.push_back(before.Bytes.substr(start, pos - start));
            parts.push_back(before.Bytes.substr(start));
            return parts;
        }();
        // Compares as text, in the form the query produced. An index beyond the parts counts as
        // unchanged.
        auto changed = [&](size_t index, const std::string& now) { return index < old.size() && old[index] != now; };
        if (changed(0, std::to_string(values.Int(C::cvInSync)))) Notify("ItemsSyncStateChanged", guid);
        if (changed(1, std::to_string(values.Int(C::Rating)))) Notify("ItemsRatingChanged", guid);
        if (changed(2, values.Text(C::cvLabel))) Notify("ItemsLabelChanged", guid);
        if (changed(3, std::to_string(values.Int(C::cvBookmark)))) Notify("ItemsBookmarkChanged", guid);
        if (changed(4, std::to_string(values.Int(C::cvHasRecipe)))) Notify("ItemsRecipeChanged", guid);
        // Parts 5 and 6 are the position, for which no notice is sent here.
        if (changed(7, values.Text(C::cvSignature))) Notify("ItemsSignatureChanged", guid);
    }
    return pathGUID.Bytes;
}

std::string UpdateVersion(TCatalogStore& store, const TRowValues& values) {
    static const std::string sql = UpsertSql("cvImageVersion", cVersionColumns);
    TStoreTransaction transaction(store);
    // The table demands a MainImageGUID, so the values have to carry it, either under that name or
    // as MainGUID.
    const TRowValues row = RowValuesFor(store, values, true);
    store.Exec(sql, OnlyColumns(row, cVersionColumns));
    transaction.Commit();
    Notify("ItemUpdated", TextOf(values, "GUID"));
    return TextOf(row, "PathGUID");
}

bool StoreVersion(TCatalogStore& store, const std::string& mainGUID, const TRowValues& values, bool& created) {
    static const std::string sql = UpsertSql("cvImageVersion", cVersionColumns);
    TStoreTransaction transaction(store);
    TRowValues row = RowValuesFor(store, values, true);
    // An existing row of the same file keeps its GUID.
    const TSqlValue existing = store.Scalar(
        "select GUID from cvImageVersion where (PathGUID = :PathGUID and FileName = :Name) or GUID = :GUID",
        {PText("PathGUID", TextOf(row, "PathGUID")), PText("Name", TextOf(row, "FileName")),
         PText("GUID", TextOf(row, "GUID"))});
    // The lookup goes by file or by GUID, so only a version that matches neither counts as new.
    created = existing.Kind == TSqlValueKind::Null;
    // The given main item replaces whatever the values name. An existing row lends its GUID, so
    // the upsert below meets that row and updates it instead of adding a second one for the same
    // file.
    for (auto& p : row) {
        if (p.Name == "MainImageGUID") p.Value = TSqlValue::Text(mainGUID);
        if (p.Name == "GUID" && !created) p.Value = existing;
        if (p.Name == "LastUpdate") p.Value = TSqlValue::Real(Now());
    }
    // Values without a main item get it here; the loop above only changes entries that exist.
    if (!Find(row, "MainImageGUID")) row.push_back({"MainImageGUID", TSqlValue::Text(mainGUID)});
    store.Exec(sql, OnlyColumns(row, cVersionColumns));
    transaction.Commit();
    // Only a new version is announced here, under the GUID that was stored.
    if (created) Notify("VersionCreated", TextOf(row, "GUID"));
    return true;
}

// Sets and clears bits in the sync state of an item or version and returns the new state. The
// clearing comes last and wins: state 5 with set 2 and clear 1 gives (5 | 2) & ~1 = 6. With
// allVersions the main item and all its versions are changed together. Rows that would keep their
// state are not written.
int32_t UpdateSyncState(TCatalogStore& store, const std::string& guid, int32_t set, int32_t clear,
                        bool allVersions, bool notify) {
    // A row this transaction inserted, no version row beside it, that would not change: nothing to read or write.
    sqlite3* db = store.Connection().Handle();
    int64_t known = 0;
    // The memo answers without touching the database, but only if the state would stay the same
    // and there are no versions, since a version row might carry that GUID too.
    if (!allVersions && store.Memo().KnownItemSync(db, guid, known) &&
        ((known | set) & ~static_cast<int64_t>(clear)) == known &&
        store.Memo().KnownNoVersions(db, [&] { return NoVersions(store); }))
        return static_cast<int32_t>(known);
    const TRowValues params = {PText("GUID", guid), PInt("Set", set), PInt("Clear", clear)};
    // The state as it is (the item row's, else the version row's) and whether a row of that GUID would change.
    const std::vector<TSqlValue> state = store.FirstRow(
        "select coalesce((select coalesce(cvInSync, 0) from cvCatalogItem where GUID = :GUID), "
        "(select coalesce(cvInSync, 0) from cvImageVersion where GUID = :GUID)), "
        "exists (select 1 from cvCatalogItem where GUID = :GUID and "
        "coalesce(cvInSync, 0) <> ((coalesce(cvInSync, 0) | :Set) & ~:Clear)) or "
        "exists (select 1 from cvImageVersion where GUID = :GUID and "
        "coalesce(cvInSync, 0) <> ((coalesce(cvInSync, 0) | :Set) & ~:Clear))",
        params);
    // Null when neither table has the GUID; the second value is then 0 and the function ends below
    // unless allVersions is set.
    const TSqlValue before = state.at(0);
    // Nothing to write when neither row of that GUID would change (the usual case while labels are assigned).
    if (!allVersions && state.at(1).Int == 0) return static_cast<int32_t>(before.Int);
    {
        TStoreTransaction transaction(store);
        // The condition repeats the formula, so a row already in the wanted state is neither
        // written nor counted.
        const char* const state = "set cvInSync = (coalesce(cvInSync, 0) | :Set) & ~:Clear "
                                 "where coalesce(cvInSync, 0) <> ((coalesce(cvInSync, 0) | :Set) & ~:Clear)";
        // The GUID may be a version's: the query finds its main item, and falls back to the GUID
        // itself when it is no version. The two updates then reach the item and all its versions.
        if (allVersions) {
            const TSqlValue main = store.Scalar(
                "select coalesce((select MainImageGUID from cvImageVersion where GUID = :GUID), :GUID)", {params[0]});
            const TRowValues mainParams = {PText("Main", main.Bytes), params[1], params[2]};
            store.Exec(std::string("update cvCatalogItem ") + state + " and GUID = :Main", mainParams);
            store.Exec(std::string("update cvImageVersion ") + state + " and MainImageGUID = :Main", mainParams);
        }
        // The GUID may belong to either table, so both are tried; the one without such a row
        // changes nothing.
        store.Exec(std::string("update cvCatalogItem ") + state + " and GUID = :GUID", params);
        store.Exec(std::string("update cvImageVersion ") + state + " and GUID = :GUID", params);
        transaction.Commit();
    }
    // Read again and not computed, so the result is what the tables hold.
    const TSqlValue after = store.Scalar(
        "select coalesce(cvInSync, 0) from cvCatalogItem where GUID = :GUID union all "
        "select coalesce(cvInSync, 0) from cvImageVersion where GUID = :GUID", {params[0]});
    if (notify && before.Int != after.Int) Notify("ItemsSyncStateChanged", std::to_string(before.Int));
    return static_cast<int32_t>(after.Int);
}

// Moves an item or version to a new GUID along with all rows that refer to it. Returns false and
// changes nothing for an empty or equal GUID, for an old one without a row, and for a new one
// already taken in the same table.
bool ChangeItemGUIDRows(TCatalogStore& store, const std::string& oldGUID, const std::string& newGUID) {
    if (oldGUID.empty() || newGUID.empty() || oldGUID == newGUID) return false;
    const TRowValues params = {PText("Old", oldGUID), PText("New", newGUID)};
    TStoreTransaction transaction(store);
    // Names the table that holds the old GUID; it stays null when neither does. Only these two
    // fixed names can enter the statement text.
    const char* table = nullptr;
    if (store.Scalar("select count(*) from cvCatalogItem where GUID = :Old", {params[0]}).Int > 0) table = "cvCatalogItem";
    else if (store.Scalar("select count(*) from cvImageVersion where GUID = :Old", {params[0]}).Int > 0) table = "cvImageVersion";
    if (!table || store.Scalar(std::string("select count(*) from ") + table + " where GUID = :New", {params[1]}).Int > 0)
        return false;
    store.Exec(std::string("update ") + table + " set GUID = :New where GUID = :Old", params);
    // The old GUID may be the main item of other rows, so links in both directions are followed. A
    // table added later that stores an item's GUID needs a line here and, as a rule, one in
    // DeleteItemRows.
    store.Exec("update cvCatalogItem set MainGUID = :New where MainGUID = :Old", params);
    store.Exec("update cvImageVersion set MainImageGUID = :New where MainImageGUID = :Old", params);
    store.Exec("update cvVersionPlaceHolder set MainImageGUID = :New where MainImageGUID = :Old", params);
    store.Exec("update cvVersionPlaceHolder set VersionGUID = :New where VersionGUID = :Old", params);
    store.Exec("update cvPropAssignment set ImageGUID = :New where ImageGUID = :Old", params);
    store.Exec("update cvImageArea set ImageGUID = :New where ImageGUID = :Old", params);
    store.Exec("update cvImageData set ImageGUID = :New where ImageGUID = :Old", params);
    store.Exec("update cvSearchData set RelatedGUID = :New where RelatedGUID = :Old", params);
    store.Exec("update cvCollectionItem set ImageGUID = :New where ImageGUID = :Old", params);
    transaction.Commit();
    return true;
}

bool LoadItemViewRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target) {
    return store.LoadRow(std::string(cItemView) + " where GUID = :GUID", {PText("GUID", guid)}, target);
}

bool LoadVersionViewRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target) {
    return store.LoadRow(std::string(cVersionView) + " where GUID = :GUID", {PText("GUID", guid)}, target);
}

bool LoadCatalogItemByFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target) {
    return store.LoadRow(std::string(cItemView) + cFileWhere, FileParams(file), target);
}

bool LoadVersionByFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target) {
    return store.LoadRow(std::string(cVersionView) + cFileWhere, FileParams(file), target);
}

bool LoadMainItemOfVersionFile(TCatalogStore& store, const TCatalogFileRef& file, TDBXOMObject* target) {
    // The file condition sits inside the inner select and so applies to the version's file; the
    // outer select then loads the main item.
    return store.LoadRow(std::string(cItemView) +
                             " where GUID = (select MainImageGUID from cvImageVersion" + cFileWhere + ")",
                         FileParams(file), target);
}

bool LoadVersions(TCatalogStore& store, const std::string& mainGUID, TDBXOMClass* list) {
    // Oldest first; SQLite puts versions without a date before all others.
    return store.LoadRows(std::string(cVersionView) + " where MainImageGUID = :GUID order by DateCreated",
                          {PText("GUID", mainGUID)}, list) > 0;
}

int CountItemVersions(TCatalogStore& store, const std::string& mainGUID) {
    return static_cast<int>(
        store.Scalar("select count(*) from cvImageVersion where MainImageGUID = :GUID", {PText("GUID", mainGUID)}).Int);
}

bool CountVersionFile(TCatalogStore& store, const TCatalogFileRef& file) {
    // Items are added by the thousand in one transaction, most catalogs without a single version: an empty
    // table is asked once a transaction, not once a file.
    if (store.Memo().KnownNoVersions(store.Connection().Handle(), [&] { return NoVersions(store); }))
        return false;
    // Asked for each file once the catalog has any version at all.
    return store.Scalar(std::string("select count(*) from cvImageVersion") + cFileWhere, FileParams(file)).Int > 0;
}

std::string FindRecordGUIDOfFile(TCatalogStore& store, const TCatalogFileRef& file) {
    // Both halves use the same two parameters, so one set of values serves the item table and the
    // version table.
    const TSqlValue v = store.Scalar(std::string("select GUID from cvCatalogItem") + cFileWhere + " union all " +
                                         "select GUID from cvImageVersion" + cFileWhere + " limit 1",
                                     FileParams(file));
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
}

namespace {

// Removes what hangs on an item or version: labels, areas, data blobs, search rows and places in
// collections. The item's own row is left to the caller, who also opens the transaction so that
// both go together.
void DeleteItemRows(TCatalogStore& store, const std::string& guid) {
    const TRowValues params = {PText("GUID", guid)};
    store.Exec("delete from cvPropAssignment where ImageGUID = :GUID", params);
    store.Exec("delete from cvImageArea where ImageGUID = :GUID", params);
    store.Exec("delete from cvImageData where ImageGUID = :GUID", params);
    store.Exec("delete from cvSearchData where RelatedGUID = :GUID", params);
    store.Exec("delete from cvCollectionItem where ImageGUID = :GUID", params);
}

} // namespace

bool DeleteItemOfFile(TCatalogStore& store, const TCatalogFileRef& file) {
    const TSqlValue guid = store.Scalar(std::string("select GUID from cvCatalogItem") + cFileWhere, FileParams(file));
    if (guid.Kind != TSqlValueKind::Text) return false;
    // Sent before anything is deleted, so a listener can still read the item and its data.
    Notify("ItemBeforeDelete", guid.Bytes);
    TStoreTransaction transaction(store);
    DeleteItemRows(store, guid.Bytes);
    store.Exec("delete from cvCatalogItem where GUID = :GUID", {PText("GUID", guid.Bytes)});
    transaction.Commit();
    return true;
}

bool DeleteVersionOfFile(TCatalogStore& store, const TCatalogFileRef& file) {
    const TSqlValue guid = store.Scalar(std::string("select GUID from cvImageVersion") + cFileWhere, FileParams(file));
    if (guid.Kind != TSqlValueKind::Text) return false;
    TStoreTransaction transaction(store);
    DeleteItemRows(store, guid.Bytes);
    // Remembers whether the version filled a placeholder. Afterwards that cannot be asked any
    // more, and the second notice depends on it.
    const bool filed = store.Exec("delete from cvVersionPlaceHolder where VersionGUID = :GUID",
                                  {PText("GUID", guid.Bytes)}) > 0;
    store.Exec("delete from cvImageVersion where GUID = :GUID", {PText("GUID", guid.Bytes)});
    transaction.Commit();
    Notify("VersionRemoved", guid.Bytes);
    if (filed) Notify("PlaceHolderVersionRemoved", guid.Bytes);
    return true;
}

// --- categories and labels ---------------------------------------------------------------------------------

void StoreCategoryRow(TCatalogStore& store, const TRowValues& values) {
    const std::string guid = TextOf(values, "GUID");
    // Asked before the write, because the upsert does not tell an insert from an update and the
    // notice needs to know.
    const bool exists =
        store.Scalar("select count(*) from cvPropCategory where GUID = :GUID", {PText("GUID", guid)}).Int > 0;
    // cvImage is not in the list. As this updates the row instead of replacing it, a stored
    // picture survives.
    store.Exec("insert into cvPropCategory (GUID, CategoryName, IsPrivate, cvUseColor, cvColor, cvFontColor, cvOrder) "
               "values (:GUID, :CategoryName, :IsPrivate, :cvUseColor, :cvColor, :cvFontColor, :cvOrder) "
               "on conflict(GUID) do update set CategoryName = excluded.CategoryName, IsPrivate = excluded.IsPrivate, "
               "cvUseColor = excluded.cvUseColor, cvColor = excluded.cvColor, cvFontColor = excluded.cvFontColor, "
               "cvOrder = excluded.cvOrder",
               Only(values, {"GUID", "CategoryName", "IsPrivate", "cvUseColor", "cvColor", "cvFontColor", "cvOrder"}));
    Notify(exists ? "CatUpdated" : "CatCreated", guid);
}

bool LoadCategoryRow(TCatalogStore& store, const std::string& guid, TDBXOMObject* target) {
    return store.LoadRow("select * from cvPropCategory where GUID = :GUID", {PText("GUID", guid)}, target);
}

bool LoadCategoryByName(TCatalogStore& store, const std::string& name, TDBXOMObject* target) {
    // Ignores case, but SQLite's nocase folds only the letters A to Z.
    return store.LoadRow("select * from cvPropCategory where CategoryName = :Name collate nocase",
                         {PText("Name", name)}, target);
}

int LoadCategoryRows(TCatalogStore& store, TDBXOMClass* list) {
    return store.LoadRows("select * from cvPropCategory order by cvOrder, CategoryName", {}, list);
}

// Inserts or updates a label, then renews its search row and the captions of its areas in the same
// transaction. The old parent, quick flag and shortcut are read first, since the notices at the
// end are chosen by comparing with them.
void StoreProp(TCatalogStore& store, const std::string& parentGUID, const TRowValues& values) {
    const std::string guid = TextOf(values, "GUID");
    TStoreTransaction transaction(store);
    // The column may not be null, so Null means that the label is new.
    const TSqlValue oldParent = store.Scalar("select ParentGUID from cvProp where GUID = :GUID", {PText("GUID", guid)});
    // Both values in one text, such as "1,113", which is taken apart at the comma for the notices.
    const TSqlValue oldQuick = store.Scalar("select Quick || ',' || coalesce(cvShortcut, 0) from cvProp where GUID = :GUID",
                                            {PText("GUID", guid)});
    // The category is the parent itself or the parent label's category.
    const TSqlValue category = store.Scalar(
        "select coalesce((select CategoryGUID from cvProp where GUID = :Parent), "
        "(select GUID from cvPropCategory where GUID = :Parent))", {PText("Parent", parentGUID)});
    // Flags missing from the values arrive as null. The statement turns them into 0 itself,
    // because a column's default applies only when the column is not named at all.
    TRowValues row = Only(values, {"GUID", "PropName", "PropValue", "cvDescription", "PropXMPLink", "Quick",
                                   "cvLastAccess", "ParentAssign", "MutualExclusive", "ParentXMPLinkAssign",
                                   "cvSynonyms", "cvGPSGeoTag", "cvGPSGeoTagIfExist", "cvGPSLon", "cvGPSLat",
                                   "cvGPSAlt", "cvGPSRadius", "cvShortcut", "ApplyProps", "cvProps"});
    row.push_back(PText("ParentGUID", parentGUID));
    row.push_back({"CategoryGUID", category});
    // Takes effect for a new label only; the update part does not name cvCreated.
    row.push_back(P("cvCreated", TSqlValue::Real(Now())));
    store.Exec("insert into cvProp (GUID, ParentGUID, CategoryGUID, PropName, PropValue, cvDescription, PropXMPLink, "
               "Quick, cvCreated, cvLastAccess, ParentAssign, MutualExclusive, ParentXMPLinkAssign, cvSynonyms, "
               "cvGPSGeoTag, cvGPSGeoTagIfExist, cvGPSLon, cvGPSLat, cvGPSAlt, cvGPSRadius, cvShortcut, ApplyProps, "
               "cvProps) values (:GUID, :ParentGUID, :CategoryGUID, :PropName, :PropValue, :cvDescription, "
               ":PropXMPLink, coalesce(:Quick, 0), :cvCreated, :cvLastAccess, coalesce(:ParentAssign, 0), "
               "coalesce(:MutualExclusive, 0), coalesce(:ParentXMPLinkAssign, 0), :cvSynonyms, "
               "coalesce(:cvGPSGeoTag, 0), coalesce(:cvGPSGeoTagIfExist, 0), :cvGPSLon, :cvGPSLat, :cvGPSAlt, "
               ":cvGPSRadius, :cvShortcut, coalesce(:ApplyProps, 0), :cvProps) on conflict(GUID) do update set "
               "ParentGUID = excluded.ParentGUID, CategoryGUID = excluded.CategoryGUID, PropName = excluded.PropName, "
               "PropValue = excluded.PropValue, cvDescription = excluded.cvDescription, "
               "PropXMPLink = excluded.PropXMPLink, Quick = excluded.Quick, cvLastAccess = excluded.cvLastAccess, "
               "ParentAssign = excluded.ParentAssign, MutualExclusive = excluded.MutualExclusive, "
               "ParentXMPLinkAssign = excluded.ParentXMPLinkAssign, cvSynonyms = excluded.cvSynonyms, "
               "cvGPSGeoTag = excluded.cvGPSGeoTag, cvGPSGeoTagIfExist = excluded.cvGPSGeoTagIfExist, "
               "cvGPSLon = excluded.cvGPSLon, cvGPSLat = excluded.cvGPSLat, cvGPSAlt = excluded.cvGPSAlt, "
               "cvGPSRadius = excluded.cvGPSRadius, cvShortcut = excluded.cvShortcut, "
               "ApplyProps = excluded.ApplyProps, cvProps = excluded.cvProps",
               row);
    // The label is found by its name and synonyms in the full-text search.
    store.Exec("delete from cvSearchData where RelatedGUID = :GUID and ContentType = 'PROP'", {PText("GUID", guid)});
    // The search row's group is the label's category. Name and synonyms form one text, and trim
    // removes the blank that is left when there are no synonyms.
    store.Exec("insert into cvSearchData (GUID, RelatedGUID, ContentType, ContentGroup, ContentValue) "
               "values (:Row, :GUID, 'PROP', :Category, trim(:Name || ' ' || :Synonyms))",
               {PText("Row", NewGUID(false)), PText("GUID", guid), {"Category", category},
                PText("Name", TextOf(values, "PropName")), PText("Synonyms", TextOf(values, "cvSynonyms"))});
    // Area captions follow the label's name.
    store.Exec("update cvImageArea set cvCaption = :Name where PropGUID = :GUID",
               {PText("Name", TextOf(values, "PropName")), PText("GUID", guid)});
    transaction.Commit();
    if (oldParent.Kind == TSqlValueKind::Null) {
        Notify("PropCreated", guid);
        return;
    }
    Notify("PropUpdated", guid);
    if (oldParent.Bytes != parentGUID)
        Notify("PropRelocated", "OldParentGUID=" + oldParent.Bytes + ",NewParentGUID=" + parentGUID);
    // Built in the same form as the old text, so the parts before the comma compare the quick flag
    // and the parts after it the shortcut.
    const std::string quick = std::to_string(IntOf(values, "Quick")) + "," + std::to_string(IntOf(values, "cvShortcut"));
    if (oldQuick.Bytes.substr(0, oldQuick.Bytes.find(',')) != quick.substr(0, quick.find(',')))
        Notify("PropQuickChanged", guid);
    if (oldQuick.Bytes.substr(oldQuick.Bytes.find(',') + 1) != quick.substr(quick.find(',') + 1))
        Notify("PropShortcutChanged", guid);
}

bool LoadPropByGUID(TCatalogStore& store, const std::string& guid, TDBXOMObject* target, bool fromTable) {
    // The view adds the category's private flag and the number of pictures; the plain table saves
    // that counting.
    return store.LoadRow(fromTable ? "select * from cvProp where GUID = :GUID" : "select * from v_Prop where GUID = :GUID",
                         {PText("GUID", guid)}, target);
}

std::string LoadPropParentGUID(TCatalogStore& store, const std::string& guid) {
    const TSqlValue v = store.Scalar("select ParentGUID from cvProp where GUID = :GUID", {PText("GUID", guid)});
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
}

bool LoadParentProp(TCatalogStore& store, const std::string& guid, TDBXOMObject* parent) {
    // A label directly below a category has no parent label, so nothing is found and the result is
    // false.
    return store.LoadRow("select * from v_Prop where GUID = (select ParentGUID from cvProp where GUID = :GUID)",
                         {PText("GUID", guid)}, parent);
}

int LoadChildProps(TCatalogStore& store, const std::string& guid, TDBXOMClass* list) {
    return store.LoadRows("select * from v_Prop where ParentGUID = :GUID order by PropName", {PText("GUID", guid)}, list);
}

// Returns the label itself first, then its parent and so on up to the topmost label. An unknown
// GUID gives an empty list.
std::vector<std::string> LoadPropAncestors(TCatalogStore& store, const std::string& guid) {
    std::vector<std::string> result;
    // The depth limit of 64 ends the recursion even if the parent links form a ring.
    TSQLite3Cursor cursor(store.Connection(),
                          "with recursive chain(GUID, ParentGUID, Depth) as ("
                          "select GUID, ParentGUID, 0 from cvProp where GUID = :GUID union all "
                          "select p.GUID, p.ParentGUID, c.Depth + 1 from cvProp p join chain c on p.GUID = c.ParentGUID "
                          "where c.Depth < 64) select GUID from chain order by Depth");
    cursor.Bind("GUID", TSqlValue::Text(guid));
    cursor.Execute();
    while (cursor.Fetch()) result.push_back(cursor.ColumnText(0));
    return result;
}

bool FindPropsByName(TCatalogStore& store, const std::string& name, TDBXOMClass* list, const std::string& parentGUID,
                     bool exact, int limit) {
    // SQLite reads a negative limit as no limit. An empty parent switches the parent condition off
    // inside the statement.
    TRowValues params = {PText("Name", name), PText("Parent", parentGUID), PInt("Limit", limit > 0 ? limit : -1)};
    // Synonyms are a comma list; a synonym matches as a whole entry.
    const std::string match = exact ? "PropName = :Name collate nocase"
                                    : "(PropName = :Name collate nocase or (',' || replace(lower(coalesce(cvSynonyms, '')), ', ', ',') "
                                      "|| ',') like ('%,' || replace(replace(replace(lower(:Name), '\\', '\\\\'), '%', '\\%'), '_', '\\_') || ',%') escape '\\')";
    // Labels whose name matches come before those found by a synonym.
    return store.LoadRows("select * from v_Prop where " + match + " and (:Parent = '' or ParentGUID = :Parent) "
                          "order by (PropName = :Name collate nocase) desc, PropName collate nocase limit :Limit",
                          params, list) > 0;
}

bool IsPropPrivate(TCatalogStore& store, const std::string& guid) {
    // A label is private by its own value "P" or through its category.
    return store.Scalar("select coalesce(PropValue, '') = 'P' or cvCatIsPrivate = 1 from v_Prop where GUID = :GUID",
                        {PText("GUID", guid)}).Int != 0;
}

// Puts the label's path together from the category down. For the label Paris below Europe in the
// category Places, with "/" as separator, the text is "Places/Europe/Paris", or "Paris
// (Places/Europe)" when parenthesised.
bool LabelPath(TCatalogStore& store, const std::string& guid, const std::string& separator, std::string& text,
               bool parenthesised) {
    text.clear();
    TSQLite3Cursor cursor(store.Connection(),
                          "with recursive chain(GUID, ParentGUID, PropName, Depth) as ("
                          "select GUID, ParentGUID, PropName, 0 from cvProp where GUID = :GUID union all "
                          "select p.GUID, p.ParentGUID, p.PropName, c.Depth + 1 from cvProp p join chain c "
                          "on p.GUID = c.ParentGUID where c.Depth < 64) "
                          "select c.PropName, (select CategoryName from cvPropCategory where GUID = c.ParentGUID) "
                          "from chain c order by c.Depth desc");
    // The rows arrive from the root down to the label, as they are sorted by falling depth.
    cursor.Bind("GUID", TSqlValue::Text(guid));
    cursor.Execute();
    std::vector<std::string> names;
    bool first = true;
    while (cursor.Fetch()) {
        // The root label's parent is its category.
        if (first && !cursor.ColumnIsNull(1)) names.push_back(cursor.ColumnText(1));
        // Only the first row can lead to a category, so the test is done once.
        first = false;
        names.push_back(cursor.ColumnText(0));
    }
    // An unknown label; the text was cleared at the start and stays empty.
    if (names.empty()) return false;
    // The last name is the label's own and is taken off, which leaves the path above it.
    const std::string name = names.back();
    names.pop_back();
    std::string path;
    for (const auto& part : names) path += (path.empty() ? "" : separator) + part;
    text = parenthesised ? name + " (" + path + ")" : (path.empty() ? name : path + separator + name);
    return true;
}

int LoadGeoTagProps(TCatalogStore& store, TDBXOMClass* list, double minRadius) {
    // Leaves out labels at 90, 90, 0, the form of "no position", with empty columns counted the
    // same way. A missing radius counts as 0 and so passes only when minRadius is 0 or less.
    return store.LoadRows("select * from v_Prop where cvGPSGeoTag = 1 and not (coalesce(cvGPSLat, 90) = 90 and "
                          "coalesce(cvGPSLon, 90) = 90 and coalesce(cvGPSAlt, 0) = 0) and "
                          "coalesce(cvGPSRadius, 0) >= :Radius order by PropName collate nocase",
                          {P("Radius", TSqlValue::Real(minRadius))}, list);
}

// --- label relations ---------------------------------------------------------------------------------------

int LoadPropRelations(TCatalogStore& store, const std::string& propGUID, TDBXOMClass* list) {
    // Finds the label on either side of a relation and returns the newest row first.
    return store.LoadRows("select * from cvPropRelation where ParentGUID = :Prop or ChildGUID = :Prop "
                          "order by rowid desc",
                          {PText("Prop", propGUID)}, list);
}

bool FindPropRelationRow(TCatalogStore& store, const std::string& parentGUID, const std::string& childGUID,
                         TDBXOMObject* target) {
    return store.LoadRow("select * from cvPropRelation where ParentGUID = :Parent and ChildGUID = :Child",
                         {PText("Parent", parentGUID), PText("Child", childGUID)}, target);
}

// Stores the rules between two labels, with one row for each ordered pair. The order counts:
// parent A with child B is another relation than parent B with child A. Returns the row's GUID, or
// an empty text when one side is missing.
std::string StorePropRelation(TCatalogStore& store, const TRowValues& values) {
    const std::string parent = TextOf(values, "ParentGUID"), child = TextOf(values, "ChildGUID");
    if (parent.empty() || child.empty()) return {};
    const TSqlValue existing = store.Scalar(
        "select GUID from cvPropRelation where ParentGUID = :Parent and ChildGUID = :Child",
        {PText("Parent", parent), PText("Child", child)});
    // A pair that has a row keeps that row's GUID, whatever GUID the values bring.
    std::string guid = existing.Kind == TSqlValueKind::Text ? existing.Bytes : TextOf(values, "GUID");
    // A row never changes its pair: a GUID another pair's row holds (a packet may name any) is not taken over.
    if (existing.Kind != TSqlValueKind::Text && !guid.empty() &&
        store.Scalar("select count(*) from cvPropRelation where GUID = :GUID", {PText("GUID", guid)}).Int > 0)
        guid.clear();
    // Covers both values without a GUID and one that was dropped above.
    if (guid.empty()) guid = NewGUID(false);
    const TSqlValue* parentRule = Find(values, "ParentRule");
    const TSqlValue* childRule = Find(values, "ChildRule");
    store.Exec("insert into cvPropRelation (GUID, ParentGUID, ChildGUID, ParentRule, ChildRule) "
               "values (:GUID, :Parent, :Child, :ParentRule, :ChildRule) on conflict(GUID) do update set "
               "ParentGUID = excluded.ParentGUID, ChildGUID = excluded.ChildGUID, ParentRule = excluded.ParentRule, "
               "ChildRule = excluded.ChildRule",
               {PText("GUID", guid), PText("Parent", parent), PText("Child", child),
                P("ParentRule", parentRule ? *parentRule : TSqlValue()),
                P("ChildRule", childRule ? *childRule : TSqlValue())});
    Notify(existing.Kind == TSqlValueKind::Text ? "RelationUpdated" : "RelationCreated", guid);
    return guid;
}

// --- assignments -------------------------------------------------------------------------------------------

bool AddPropAssignment(TCatalogStore& store, const std::string& itemGUID, const std::string& propGUID,
                       bool affectsXMP) {
    static const TFixedSql insert("insert or ignore into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) "
                                  "values (:Item, :Prop, :Now)");
    // An assignment that exists is ignored by the primary key and counts as 0 rows, so a repeated
    // call sends no notice and leaves the sync state alone.
    const bool added =
        store.ExecValues(insert, TSqlValue::Text(itemGUID), TSqlValue::Text(propGUID), TSqlValue::Real(Now())) > 0;
    // Clears the bit of value 2: the file does not yet hold the new label.
    if (added && affectsXMP) UpdateSyncState(store, itemGUID, 0, 2 /* cvcsCatLabels */, false, true);
    if (added) Notify("PropAssignmentsAdded", itemGUID);
    return added;
}

bool RemovePropAssignment(TCatalogStore& store, const std::string& itemGUID, const std::string& propGUID) {
    const TRowValues params = {PText("Item", itemGUID), PText("Prop", propGUID)};
    TStoreTransaction transaction(store);
    const bool removed = store.Exec("delete from cvPropAssignment where ImageGUID = :Item and PropGUID = :Prop", params) > 0;
    // An area marked with this label stays but loses the label, so it cannot point at an
    // assignment that is gone.
    store.Exec("update cvImageArea set PropGUID = null where ImageGUID = :Item and PropGUID = :Prop", params);
    transaction.Commit();
    Notify("PropAssignmentsRemoved", itemGUID);
    return removed;
}

int LoadItemProps(TCatalogStore& store, const std::string& itemGUID, TDBXOMClass* list) {
    // Labels in the order they were assigned; the row number decides between equal times.
    return store.LoadRows("select p.*, a.cvAssigned from v_Prop p join cvPropAssignment a on a.PropGUID = p.GUID "
                          "where a.ImageGUID = :Item order by a.cvAssigned, a.rowid",
                          {PText("Item", itemGUID)}, list);
}

// Loads the item's labels below a given parent. The recursion starts with the direct children at
// level 1 and goes deeper, to level 64 at most, only if recursive is set. Labels with the value
// "P" or "A" can be left out. Nearer levels come first, then the names.
int LoadItemPropsUnder(TCatalogStore& store, const std::string& itemGUID, const std::string& parentGUID,
                       TDBXOMClass* list, int limit, bool recursive, bool withoutPrivate, bool withoutAutomatic) {
    // The options are bound values, so the statement text stays one.
    return store.LoadRows(
        "with recursive below(GUID, Level) as (select GUID, 1 from cvProp where ParentGUID = :Parent union all "
        "select p.GUID, b.Level + 1 from cvProp p join below b on p.ParentGUID = b.GUID "
        "where b.Level < 64 and :Recursive <> 0) "
        "select p.*, a.cvAssigned from v_Prop p join below b on b.GUID = p.GUID "
        "join cvPropAssignment a on a.PropGUID = p.GUID and a.ImageGUID = :Item "
        "where not (:NoPrivate <> 0 and coalesce(p.PropValue, '') = 'P') "
        "and not (:NoAutomatic <> 0 and coalesce(p.PropValue, '') = 'A') "
        "order by b.Level, p.PropName limit :Limit",
        {PText("Item", itemGUID), PText("Parent", parentGUID), PInt("Recursive", recursive ? 1 : 0),
         PInt("NoPrivate", withoutPrivate ? 1 : 0), PInt("NoAutomatic", withoutAutomatic ? 1 : 0),
         PInt("Limit", limit > 0 ? limit : -1)},
        list);
}

int CountItemProps(TCatalogStore& store, const std::string& itemGUID) {
    return static_cast<int>(
        store.Scalar("select count(*) from cvPropAssignment where ImageGUID = :Item", {PText("Item", itemGUID)}).Int);
}

void TouchPropLastAccess(TCatalogStore& store, const std::string& propGUID) {
    // Once a label a transaction: a batch that assigns it to every item is one access.
    if (!store.Memo().FirstStamp(store.Connection().Handle(), propGUID)) return;
    static const TFixedSql update("update cvProp set cvLastAccess = :Now where GUID = :GUID");
    // Reached only for the label's first use in a transaction.
    store.Exec(update, {P("Now", TSqlValue::Real(Now())), PText("GUID", propGUID)});
}

void DeleteItemPropAssignments(TCatalogStore& store, const std::string& itemGUID, bool exceptAutomatic) {
    // The value "A" marks an automatic label, which this form leaves assigned.
    store.Exec(exceptAutomatic ? "delete from cvPropAssignment where ImageGUID = :Item and PropGUID not in "
                                 "(select GUID from cvProp where PropValue = 'A')"
                               : "delete from cvPropAssignment where ImageGUID = :Item",
               {PText("Item", itemGUID)});
    Notify("ItemPropsRemoved", itemGUID);
}

// Makes the item's labels exactly the given ones by working out the difference. Deleting all and
// adding them again would give the kept labels a new assignment time and send both notices on each
// call.
void StoreItemDefinition(TCatalogStore& store, const std::string& itemGUID, const std::vector<std::string>& propGUIDs,
                         bool notify) {
    TStoreTransaction transaction(store);
    // Read completely before the first delete, so the cursor is closed when the table changes.
    std::vector<std::string> current;
    {
        TSQLite3Cursor cursor(store.Connection(), "select PropGUID from cvPropAssignment where ImageGUID = :Item");
        cursor.Bind("Item", TSqlValue::Text(itemGUID));
        cursor.Execute();
        while (cursor.Fetch()) current.push_back(cursor.ColumnText(0));
    }
    bool removed = false, added = false;
    // Labels not in the new list go.
    for (const auto& guid : current)
        if (std::find(propGUIDs.begin(), propGUIDs.end(), guid) == propGUIDs.end())
            removed |= store.Exec("delete from cvPropAssignment where ImageGUID = :Item and PropGUID = :Prop",
                                  {PText("Item", itemGUID), PText("Prop", guid)}) > 0;
    // Labels already assigned are ignored by the insert, so added becomes true only for new ones.
    for (const auto& guid : propGUIDs)
        added |= store.Exec("insert or ignore into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) "
                            "values (:Item, :Prop, :Now)",
                            {PText("Item", itemGUID), PText("Prop", guid), P("Now", TSqlValue::Real(Now()))}) > 0;
    transaction.Commit();
    if (!notify) return;
    if (added) Notify("PropAssignmentsAdded", itemGUID);
    if (removed) Notify("PropAssignmentsRemoved", itemGUID);
}

bool CopyItemProps(TCatalogStore& store, const std::string& fromGUID, const std::string& toGUID) {
    // Copies the assignment times as well, so the labels keep their order in LoadItemProps. Labels
    // the target already has stay as they are.
    const int64_t count = store.Exec("insert or ignore into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) "
                                     "select :To, PropGUID, cvAssigned from cvPropAssignment where ImageGUID = :From",
                                     {PText("To", toGUID), PText("From", fromGUID)});
    if (count > 0) Notify("PropAssignmentsAdded", toGUID);
    // Tells whether the source has labels, not whether any were added: a second copy still returns
    // true.
    return CountItemProps(store, fromGUID) > 0;
}

int LoadItemsOfProp(TCatalogStore& store, const std::string& propGUID, TDBXOMClass* list) {
    return store.LoadRows(std::string(cItemView) +
                              " where GUID in (select ImageGUID from cvPropAssignment where PropGUID = :Prop)",
                          {PText("Prop", propGUID)}, list);
}

// --- areas -------------------------------------------------------------------------------------------------

void StoreAreaRow(TCatalogStore& store, const TRowValues& values) {
    const std::string guid = TextOf(values, "GUID");
    // Asked first, since the write itself does not tell a new area from a known one.
    const bool exists = store.Scalar("select count(*) from cvImageArea where GUID = :GUID", {PText("GUID", guid)}).Int > 0;
    store.Exec("insert or replace into cvImageArea (GUID, ImageGUID, PropGUID, cvIsFace, cvCaption, cvPosDescription, "
               "cvPosLeft, cvPosTop, cvPosRight, cvPosBottom, cvDimensionX, cvDimensionY, cvColor, cvIsFaceDetected, "
               "cvIsFaceRecognized, cvHasFaceFeatures, cvHasFaceTemplate) values (:GUID, :ImageGUID, :PropGUID, "
               ":cvIsFace, :cvCaption, :cvPosDescription, :cvPosLeft, :cvPosTop, :cvPosRight, :cvPosBottom, "
               ":cvDimensionX, :cvDimensionY, :cvColor, coalesce(:cvIsFaceDetected, 0), "
               "coalesce(:cvIsFaceRecognized, 0), coalesce(:cvHasFaceFeatures, 0), coalesce(:cvHasFaceTemplate, 0))",
               Only(values, {"GUID", "ImageGUID", "PropGUID", "cvIsFace", "cvCaption", "cvPosDescription", "cvPosLeft",
                             "cvPosTop", "cvPosRight", "cvPosBottom", "cvDimensionX", "cvDimensionY", "cvColor",
                             "cvIsFaceDetected", "cvIsFaceRecognized", "cvHasFaceFeatures", "cvHasFaceTemplate"}));
    Notify(exists ? "AreaUpdated" : "AreaCreated", guid);
}

// Deletes an item's areas, all of them or only those the two flags describe, and returns their
// number. In face label mode the labels on these areas are taken off the item as well.
int DeleteItemAreaRows(TCatalogStore& store, const std::string& itemGUID, bool onlyDetectedWithoutLabel,
                       bool onlyRecognised) {
    // One condition serves both the select and the delete, so the list used for the notices
    // matches the rows removed.
    std::string where = " where ImageGUID = :Item";
    if (onlyDetectedWithoutLabel) where += " and cvIsFaceDetected = 1 and PropGUID is null";
    if (onlyRecognised) where += " and cvIsFaceRecognized = 1";
    // Holds area and label. They have to be read before the delete, because the labels and the
    // notices are needed afterwards.
    std::vector<std::pair<std::string, std::string>> gone;
    {
        TSQLite3Cursor cursor(store.Connection(), "select GUID, coalesce(PropGUID, '') from cvImageArea" + where);
        cursor.Bind("Item", TSqlValue::Text(itemGUID));
        cursor.Execute();
        while (cursor.Fetch()) gone.emplace_back(cursor.ColumnText(0), cursor.ColumnText(1));
    }
    // No areas means no transaction, no change of the sync state and no notice.
    if (gone.empty()) return 0;
    TStoreTransaction transaction(store);
    store.Exec("delete from cvImageArea" + where, {PText("Item", itemGUID)});
    if (store.FaceLabelMode())
        for (const auto& area : gone)
            if (!area.second.empty())
                store.Exec("delete from cvPropAssignment where ImageGUID = :Item and PropGUID = :Prop",
                           {PText("Item", itemGUID), PText("Prop", area.second)});
    transaction.Commit();
    // The file still holds the old areas, so the item is no longer in step with it.
    UpdateSyncState(store, itemGUID, 0, 2 /* cvcsCatLabels */, false, true);
    for (const auto& area : gone) Notify("AreaDeleted", area.first);
    return static_cast<int>(gone.size());
}

int LoadItemAreaRows(TCatalogStore& store, const std::string& itemGUID, TDBXOMClass* list) {
    return store.LoadRows("select * from cvImageArea where ImageGUID = :Item order by rowid", {PText("Item", itemGUID)},
                          list);
}

// --- placeholders ------------------------------------------------------------------------------------------

void StorePlaceHolderRow(TCatalogStore& store, const TRowValues& values) {
    // A placeholder stored without a visible flag is shown, because the missing value becomes 1.
    store.Exec("insert or replace into cvPlaceHolder (GUID, PlaceHolder, cvOrder, PlaceHolderType, cvVisible) "
               "values (:GUID, :PlaceHolder, :cvOrder, :PlaceHolderType, coalesce(:cvVisible, 1))",
               Only(values, {"GUID", "PlaceHolder", "cvOrder", "PlaceHolderType", "cvVisible"}));
}

int LoadPlaceHolderRows(TCatalogStore& store, TDBXOMClass* list) {
    // The count is made for each placeholder on reading, so it need not be kept up to date.
    return store.LoadRows("select h.*, (select count(*) from cvVersionPlaceHolder v where v.PlaceHolderGUID = h.GUID) "
                          "as PhotoCount from cvPlaceHolder h order by cvOrder",
                          {}, list);
}

// Puts a version into the slot of the given type for its main item. A slot holds one version for
// each main item, so the one there before is displaced.
void StoreVersionPlaceHolder(TCatalogStore& store, const std::string& mainGUID, int placeHolderType,
                             const std::string& versionGUID) {
    TStoreTransaction transaction(store);
    // Takes the first placeholder of that type by order when there are several.
    TSqlValue holder = store.Scalar("select GUID from cvPlaceHolder where PlaceHolderType = :Type order by cvOrder",
                                    {PInt("Type", placeHolderType)});
    // A type without a placeholder gets one with an empty name, and with the type's number as its
    // order.
    if (holder.Kind != TSqlValueKind::Text) {
        holder = TSqlValue::Text(NewGUID(false));
        store.Exec("insert into cvPlaceHolder (GUID, PlaceHolder, cvOrder, PlaceHolderType) "
                   "values (:GUID, '', :Type, :Type)",
                   {{"GUID", holder}, PInt("Type", placeHolderType)});
    }
    // A version that loses its slot to another no longer shows the slot's type.
    store.Exec("update cvImageVersion set PlaceHolderType = 0 where PlaceHolderType = :Type and GUID <> :Version and "
               "GUID in (select VersionGUID from cvVersionPlaceHolder where MainImageGUID = :Main and "
               "PlaceHolderGUID = :Holder)",
               {PInt("Type", placeHolderType), PText("Version", versionGUID), PText("Main", mainGUID), {"Holder", holder}});
    // Replaces the slot's row for this main item. The update before it finds the displaced version
    // through the old row and therefore has to run first.
    store.Exec("insert or replace into cvVersionPlaceHolder (MainImageGUID, PlaceHolderGUID, VersionGUID) "
               "values (:Main, :Holder, :Version)",
               {PText("Main", mainGUID), {"Holder", holder}, PText("Version", versionGUID)});
    store.Exec("update cvImageVersion set PlaceHolderType = :Type where GUID = :Version",
               {PInt("Type", placeHolderType), PText("Version", versionGUID)});
    transaction.Commit();
    Notify("PlaceHolderVersionAssigned", versionGUID);
}

int LoadPlaceHoldersWithVersionRows(TCatalogStore& store, const std::string& mainGUID, TDBXOMClass* list, bool inner) {
    // With inner set only filled placeholders come back. Otherwise all do, and VersionGUID is null
    // for the empty ones.
    return store.LoadRows(std::string("select h.*, v.VersionGUID from cvPlaceHolder h ") +
                              (inner ? "join" : "left join") +
                              " cvVersionPlaceHolder v on v.PlaceHolderGUID = h.GUID and v.MainImageGUID = :Main "
                              "order by h.cvOrder, h.rowid",
                          {PText("Main", mainGUID)}, list);
}

int LoadPlaceHolderVersionRows(TCatalogStore& store, const std::string& mainGUID, const std::string& placeHolderGUID,
                               TDBXOMClass* list) {
    return store.LoadRows(std::string(cVersionView) +
                              " where GUID in (select VersionGUID from cvVersionPlaceHolder where MainImageGUID = :Main "
                              "and PlaceHolderGUID = :Holder) order by DateCreated",
                          {PText("Main", mainGUID), PText("Holder", placeHolderGUID)}, list);
}

std::string FileVersionByPlaceHolderType(TCatalogStore& store, const std::string& mainGUID, int placeHolderType) {
    const TSqlValue v = store.Scalar("select v.VersionGUID from cvVersionPlaceHolder v join cvPlaceHolder h on "
                                     "h.GUID = v.PlaceHolderGUID where v.MainImageGUID = :Main and h.PlaceHolderType = :Type",
                                     {PText("Main", mainGUID), PInt("Type", placeHolderType)});
    // Empty when the slot holds no version for this main item.
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
}

// --- data blobs --------------------------------------------------------------------------------------------

void StoreItemDataBlobRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                          const std::string& hashKey, const std::string& data, bool marked) {
    // There is one row for each item and data name. A second store updates it and keeps its GUID
    // and creation time; only the mark, the key, the time of change and the data are new.
    store.Exec("insert into cvImageData (GUID, cvCreated, ImageGUID, DataName, Extension, cvMarked, cvHashKey, "
               "cvUpdated, cvData) values (:GUID, :Now, :Item, :Name, :Extension, :Marked, :Hash, :Now, :Data) "
               "on conflict(ImageGUID, DataName) do update set cvMarked = excluded.cvMarked, "
               "cvHashKey = excluded.cvHashKey, cvUpdated = excluded.cvUpdated, cvData = excluded.cvData",
               {PText("GUID", NewGUID(false)), P("Now", TSqlValue::Real(Now())), PText("Item", itemGUID),
                PText("Name", dataName), PText("Extension", "." + dataName), PInt("Marked", marked ? 1 : 0),
                PText("Hash", hashKey), P("Data", TSqlValue::Blob(data))});
    // The XMP copy has a notice of its own; all other names share the general one.
    Notify(dataName == "XMP" ? "ItemDBXMPChanged" : "ItemDataChanged", itemGUID);
}

bool LoadItemDataBlobRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                         std::string& data, bool* marked) {
    TSQLite3Cursor cursor(store.Connection(),
                          "select cvData, cvMarked from cvImageData where ImageGUID = :Item and DataName = :Name");
    cursor.BindAll({PText("Item", itemGUID), PText("Name", dataName)});
    cursor.Execute();
    // A row without data counts as missing. In both cases data and marked keep the caller's
    // values.
    if (!cursor.Fetch() || cursor.ColumnIsNull(0)) return false;
    data = cursor.ColumnBlob(0);
    if (marked) *marked = cursor.ColumnInt(1) != 0;
    return true;
}

bool ItemDataExists(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName) {
    return store.Scalar("select count(*) from cvImageData where ImageGUID = :Item and DataName = :Name",
                        {PText("Item", itemGUID), PText("Name", dataName)}).Int > 0;
}

std::string LoadItemDataHashKey(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName) {
    const TSqlValue v = store.Scalar("select coalesce(cvHashKey, '') from cvImageData where ImageGUID = :Item and DataName = :Name",
                                     {PText("Item", itemGUID), PText("Name", dataName)});
    // The text of one character with code 0 means there is no row, while an empty text means a row
    // without a key. LoadItemXMP depends on the difference.
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string(1, '\0');
}

bool LoadItemDataStreamRow(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                           TStream* stream) {
    std::string data;
    if (!stream || !LoadItemDataBlobRow(store, itemGUID, dataName, data)) return false;
    // Empty data is still a success, with nothing written; LoadItemDataObject therefore checks the
    // size itself.
    if (!data.empty()) stream->Write(data.data(), static_cast<int64_t>(data.size()));
    return true;
}

bool LoadItemDataObject(TCatalogStore& store, const std::string& itemGUID, const std::string& dataName,
                        TXOMObject* target) {
    if (!target) return false;
    TMemoryStream stream;
    if (!LoadItemDataStreamRow(store, itemGUID, dataName, &stream) || stream.Size() == 0) return false;
    // The stream stands at its end after the writing and has to go back to the start for loading.
    stream.SetPosition(0);
    target->LoadFromStream(&stream);
    return true;
}

// Exchanges the data blobs and search rows of two items. Moving the first straight to the second
// would break the rule of one row for each item and data name, so the first is parked under a key
// of its own.
void SwapItemDataRows(TCatalogStore& store, const std::string& guid1, const std::string& guid2) {
    TStoreTransaction transaction(store);
    const std::string parked = "~" + guid1;
    auto move = [&store](const std::string& from, const std::string& to) {
        store.Exec("update cvImageData set ImageGUID = :To where ImageGUID = :From",
                   {PText("To", to), PText("From", from)});
        store.Exec("update cvSearchData set RelatedGUID = :To where RelatedGUID = :From",
                   {PText("To", to), PText("From", from)});
    };
    // For A and B: A goes to "~A", B to A, and "~A" to B. Any other order would mix the rows of
    // both.
    move(guid1, parked);
    move(guid2, guid1);
    move(parked, guid2);
    transaction.Commit();
}

// --- search data -------------------------------------------------------------------------------------------

void AddSearchDataRow(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                      const std::string& contentGroup, const std::string& contentValue) {
    // Adds without looking for an equal row; callers who replace rows delete the old ones first.
    static const TFixedSql insert("insert into cvSearchData (GUID, RelatedGUID, ContentType, ContentGroup, ContentValue) "
                                  "values (:GUID, :Related, :Type, :Group, :Value)");
    store.ExecValues(insert, TSqlValue::Text(NewGUID(false)), TSqlValue::Text(relatedGUID), TSqlValue::Text(contentType),
                    TSqlValue::Text(contentGroup), TSqlValue::Text(contentValue));
}

void DeleteSearchDataRows(TCatalogStore& store, const std::string& relatedGUID) {
    store.Exec("delete from cvSearchData where RelatedGUID = :Related", {PText("Related", relatedGUID)});
}

// Replaces the item's rows, but only for the content types that occur in rows. Other types stay,
// and an empty list changes nothing.
void StoreSearchDataForItem(TCatalogStore& store, const std::string& relatedGUID, const std::vector<TSearchDataRow>& rows) {
    std::vector<std::string> types;
    for (const auto& row : rows)
        if (std::find(types.begin(), types.end(), row.ContentType) == types.end()) types.push_back(row.ContentType);
    TStoreTransaction transaction(store);
    // All deletes come before the first insert, or a later row of the same type would remove an
    // earlier one.
    for (const auto& type : types)
        store.Exec("delete from cvSearchData where RelatedGUID = :Related and ContentType = :Type",
                   {PText("Related", relatedGUID), PText("Type", type)});
    for (const auto& row : rows)
        AddSearchDataRow(store, relatedGUID, row.ContentType, row.ContentGroup, row.ContentValue);
    transaction.Commit();
}

// Deletes rows of one type for an item, limited to the given groups. An empty group list removes
// all groups of that type.
int DeleteSearchDataGroupRows(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                              const std::vector<std::string>& contentGroups) {
    TRowValues params = {PText("Related", relatedGUID), PText("Type", contentType)};
    const std::string sql = "delete from cvSearchData where RelatedGUID = :Related and ContentType = :Type" +
                            InList("ContentGroup", "g", contentGroups, params);
    return static_cast<int>(store.Exec(sql, params));
}

std::vector<TSearchDataRow> LoadSearchDataRows(TCatalogStore& store, const std::string& relatedGUID) {
    std::vector<TSearchDataRow> rows;
    TSQLite3Cursor cursor(store.Connection(), "select RelatedGUID, ContentType, ContentGroup, ContentValue "
                                              "from cvSearchData where RelatedGUID = :Related order by rowid");
    // Rows come back in the order they were added.
    cursor.Bind("Related", TSqlValue::Text(relatedGUID));
    cursor.Execute();
    while (cursor.Fetch())
        rows.push_back({cursor.ColumnText(0), cursor.ColumnText(1), cursor.ColumnText(2), cursor.ColumnText(3)});
    return rows;
}

void StoreSearchDataRows(TCatalogStore& store, const std::vector<TSearchDataRow>& rows) {
    TStoreTransaction transaction(store);
    // Each row names its own item. Existing rows are kept, so storing the same list twice doubles
    // it.
    for (const auto& row : rows) AddSearchDataRow(store, row.RelatedGUID, row.ContentType, row.ContentGroup, row.ContentValue);
    transaction.Commit();
}

bool LoadSearchDataValue(TCatalogStore& store, const std::string& relatedGUID, const std::string& contentType,
                         const std::string& contentGroup, std::string& value) {
    const TSqlValue v = store.Scalar("select ContentValue from cvSearchData where RelatedGUID = :Related and "
                                     "ContentType = :Type and ContentGroup = :Group order by rowid limit 1",
                                     {PText("Related", relatedGUID), PText("Type", contentType),
                                      PText("Group", contentGroup)});
    // No row gives false and leaves value alone.
    if (v.Kind == TSqlValueKind::Null) return false;
    value = v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
    return true;
}

// Replaces the search rows of one XMP property, which are grouped under its tag, and returns how
// many were stored. Without usable values the old rows are still removed, so a property emptied in
// the packet disappears from the search.
int StoreXMPPropertyRows(TCatalogStore& store, const std::string& itemGUID, const std::string& tag,
                         const std::vector<std::string>& values, int maxRows) {
    TStoreTransaction transaction(store);
    DeleteSearchDataGroupRows(store, itemGUID, "XMP", {tag});
    int rows = 0;
    for (const auto& value : values) {
        if (rows >= maxRows) break;
        // Blank values are skipped and do not count towards maxRows.
        if (Trim(value).empty()) continue;
        AddSearchDataRow(store, itemGUID, "XMP", tag, value);
        ++rows;
    }
    transaction.Commit();
    return rows;
}

// Turns typed words into an fts5 expression that cannot fail on special characters. Each word is
// put in quotes, so AND, NOT or a colon are searched as text, and words side by side must all
// occur. The input red bo* becomes "red" "bo"*, where the star after the quotes searches for the
// beginning of a word.
std::string SearchMatchExpression(const std::string& text) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end == i) break;
        std::string word = text.substr(i, end - i);
        // A star on its own is no prefix search; it stays a word, as there is nothing in front of
        // it.
        const bool prefix = word.size() > 1 && word.back() == '*';
        if (prefix) word.pop_back();
        std::string quoted = "\"";
        // A quote inside a word is doubled, which is how fts5 writes one within quotes.
        for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        if (prefix) quoted += '*';
        if (!result.empty()) result += ' ';
        result += quoted;
        i = end;
    }
    return result;
}

int SearchData(TCatalogStore& store, const std::string& text, TDBXOMClass* results, int limit,
               const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups) {
    const std::string match = SearchMatchExpression(text);
    // fts5 raises an error for an empty expression, so text of blanks alone ends here.
    if (match.empty()) return 0;
    TRowValues params = {PText("Match", match), PInt("Limit", limit > 0 ? limit : -1)};
    std::string sql = "select GUID, RelatedGUID, ContentType, ContentGroup, ContentValue from cvSearchData "
                      "where cvSearchData match :Match";
    sql += InList("ContentType", "t", contentTypes, params);
    sql += InList("ContentGroup", "g", contentGroups, params);
    // The rank of fts5 is smaller for a better match, so the best rows come first and the limit
    // cuts off the weakest.
    sql += " order by rank limit :Limit";
    return store.LoadRows(sql, params, results);
}

int SearchDataTerms(TCatalogStore& store, const std::string& text, TDBXOMClass* results, int limit,
                    const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups) {
    // fts5 keeps its terms folded to lower case.
    std::string term = text;
    // Folds only A to Z; the bytes of other UTF-8 letters pass unchanged.
    for (char& c : term)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    TRowValues params = {PText("Term", term), PInt("Limit", limit > 0 ? limit : -1)};
    // The term table has a row for each place where a term occurs, hence the distinct. The
    // beginning is compared with substr and not like, so % and _ have no special meaning: "Ber"
    // becomes "ber" and finds "berlin" and "bern".
    std::string sql = "select distinct d.ContentType, v.term as cvTerm from cvSearchTerms v join cvSearchData d "
                      "on d.rowid = v.doc where substr(v.term, 1, length(:Term)) = :Term";
    sql += InList("d.ContentType", "t", contentTypes, params);
    sql += InList("d.ContentGroup", "g", contentGroups, params);
    sql += " order by v.term limit :Limit";
    return store.LoadRows(sql, params, results);
}

} // namespace zf
