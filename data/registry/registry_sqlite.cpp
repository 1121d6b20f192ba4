/*
 * Keeps a tree of settings in one SQLite table, cvValue, where each row is one level of a path,
 * tied to its parent by ParentGUID, and may hold a value in the column that suits its type. A path
 * arrives as a list of levels; FindKey walks it down to the GUID of the last row, and the other
 * operations read or change that row through a dataset. Changes run in a
 * TRegistryStoreTransaction, which holds the global database lock until it has committed or rolled
 * back, while plain reads open no transaction here. TxomRegistrySQLite owns the connection and
 * needs its file name set before Connect.
 */
#include "data/registry/registry_sqlite.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/sqlite/dbxom_query.h"
#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/thread_vars.h"
#include "helpers/guids.h"
#include "helpers/number_texts.h"
#include "helpers/system_info.h"
#include "rtl/currency.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomRegistrySQLite)

namespace {

constexpr char kTable[] = "cvValue";
constexpr char kKeyField[] = "GUID";
constexpr TVarType kVarDecimal = 14; // the runtime has no decimal variant; the code is still stored as such
constexpr int kNoType = 255;         // what a row without cvValueType reads as

// Only GUID is unique in the schema. That a parent gets one child per name when levels are added
// comes from FindKey, which looks before it inserts.
const char* const kCreateStatements[] = {
    ("create table cvValue (GUID varchar(50), ParentGUID varchar(50), cvName varchar(500), cvValueType int, "
     "cvIntegerValue int, cvDoubleValue double, cvStringValue varchar, cvRawValue BLOB)"),
    "create unique index idxValue_PK on cvValue (GUID)",
    "create index idxValue_FK_ParentGUID on cvValue (ParentGUID, cvName)",
    "create index idxValue_IE_Name on cvValue (cvName)",
};

// A fresh dataset with one statement and its parameters, freed with the scope.
Owned<TDBXOMClientDataSet> Statement(TxomRegistrySQLite3Connection* connection, const std::string& sql,
                                     std::initializer_list<std::pair<const char*, std::string>> params = {}) {
    Owned<TDBXOMClientDataSet> query(connection->NewQuery());
    query->SetCommandText(sql);
    // Texts go in as parameters, so a level name with a quote in it needs no escaping.
    for (const auto& [name, value] : params)
        query->ParamByName(name).Value = Variant(value);
    return query;
}

// Returns the number of rows affected, by which DeleteEntry tells whether anything went.
int32_t RunStatement(TDBXOMClientDataSet* query) {
    int32_t rowsAffected = 0;
    query->ExecuteCommand(rowsAffected, Unassigned());
    return rowsAffected;
}

} // namespace

// --- TRegistryStoreTransaction --------------------------------------------------------------------

TRegistryStoreTransaction::TRegistryStoreTransaction(TSQLite3Connection* connection)
    : FConnection(connection), FDepth(connection->TransactionDepth()) {
    // FDepth was read before BeginTransaction, so it is the level the destructor has to get back
    // to: begun inside another transaction at depth 1, this one rolls back to 1 and leaves the
    // outer one open.
    LockDBXOM(FConnection);
    try {
        FConnection->BeginTransaction();
    } catch (...) {
        // No destructor runs for an object whose constructor threw, so the lock must be given back
        // here.
        UnLockDBXOM(FConnection);
        throw;
    }
}

TRegistryStoreTransaction::~TRegistryStoreTransaction() {
    // A failed statement may have rolled everything back already; a dataset may have left its own open.
    if (!FCommitted) {
        // An exception leaving a destructor during unwinding would end the program, so errors of
        // the rollback stop here.
        try {
            while (FConnection->TransactionDepth() > FDepth)
                if (!FConnection->RollbackTransaction()) break;
        } catch (const Exception&) {
            // the error that brought us here is the one to report
        }
    }
    // Released last, so no other thread gets the lock while the changes are still being rolled
    // back.
    UnLockDBXOM(FConnection);
}

// The flag is set only after the commit returned; if the commit throws, the destructor still rolls
// back.
void TRegistryStoreTransaction::Commit() {
    FConnection->CommitTransaction();
    FCommitted = true;
}

// --- TxomRegistrySQLite3Connection ----------------------------------------------------------------

TDBXOMClientDataSet* TxomRegistrySQLite3Connection::NewQuery() {
    // Made without an owner: the caller has to free the dataset, as the callers here do through
    // Owned.
    auto* query = Create<TDBXOMClientDataSet>(nullptr);
    try {
        query->SetDatabase(this);
        query->SetLockType(ltOptimistic);
    } catch (...) {
        query->Free();
        throw;
    }
    return query;
}

// Makes an SQL text literal by doubling each quote inside: it's becomes 'it''s', and an empty text
// becomes ''.
std::string TxomRegistrySQLite3Connection::QuoteText(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c;
        if (c == '\'') result += '\'';
    }
    return result + "'";
}

bool TxomRegistrySQLite3Connection::TableExists() {
    Owned<TDBXOMClientDataSet> query(NewQuery());
    query->SetLockType(ltReadOnly);
    query->SetCommandText("select name from   sqlite_master where  type = 'table' and    name = 'cvValue' ");
    query->OpenSet();
    return !query->EndOfSet();
}

void TxomRegistrySQLite3Connection::CreateTables() {
    // The table comes first because the indexes need it. The statements have no "if not exists",
    // so running them on a file that has the table fails; EnsureTables checks beforehand.
    for (const char* sql : kCreateStatements)
        RunStatement(Statement(this, sql).get());
}

void TxomRegistrySQLite3Connection::EnsureTables() {
    // One transaction: a table without its indexes is never left behind.
    TRegistryStoreTransaction transaction(this);
    // The check is made under the transaction's lock, so two threads opening the same new file do
    // not both find the table missing.
    if (!TableExists()) CreateTables();
    transaction.Commit();
}

// Returns the GUID of the last level, or an empty text when a level is missing and create is
// false. For the levels A, B it looks for A among the rows with an empty ParentGUID, then for B
// among the rows whose ParentGUID is A's GUID. An empty list of levels also gives an empty text.
std::string TxomRegistrySQLite3Connection::FindKey(const TRegistryLevels& levels, bool create) {
    // Creating holds the global lock throughout, so two threads never both add the same missing level.
    std::optional<TRegistryStoreTransaction> transaction;
    if (create) transaction.emplace(this);
    std::string parent;
    for (const std::string& level : levels) {
        auto query = Statement(this,
                               "select GUID, ParentGUID, cvName from cvValue "
                               "where ParentGUID = :ParentGUID and cvName = :cvName ",
                               {{"ParentGUID", parent}, {"cvName", level}});
        query->OpenSet();
        if (!query->EndOfSet()) {
            parent = VarToStr(query->FieldValue(kKeyField));
            continue;
        }
        if (!create) return "";
        // The new row gets no cvValueType, which makes it a key for EnumNames until a value is
        // stored in it.
        std::string guid = NewGUID(false);
        query->Append();
        query->UpdateFieldValue("GUID", guid);
        query->UpdateFieldValue("ParentGUID", parent);
        query->UpdateFieldValue("cvName", level);
        query->CheckBrowseMode();
        query->UpdateBatch(kTable, kKeyField);
        parent = guid;
    }
    // If an error leaves the loop earlier, the transaction's destructor takes back the levels
    // already added.
    if (transaction) transaction->Commit();
    return parent;
}

// The row's type is not looked at, so this is true for a value's path as well as for a key's.
bool TxomRegistrySQLite3Connection::KeyExists(const TRegistryLevels& levels) {
    return !FindKey(levels, false).empty();
}

// The caller owns the dataset. A GUID without a row gives an empty set, hence the EndOfSet tests
// before a row is read or edited.
TDBXOMClientDataSet* TxomRegistrySQLite3Connection::SelectRow(const std::string& guid) {
    auto query = Statement(this, "select * from cvValue where GUID = :GUID ",
                           {{"GUID", guid}});
    query->OpenSet();
    return query.release();
}

bool TxomRegistrySQLite3Connection::DeleteEntry(const TRegistryLevels& levels) {
    // Leaving early with false needs no cleanup, as the destructor ends the uncommitted
    // transaction. In the recursive query, "union" drops GUIDs already collected, so it ends even
    // if rows were linked in a ring.
    TRegistryStoreTransaction transaction(this);
    std::string guid = FindKey(levels, false);
    if (guid.empty()) return false;
    // The row and every row below it: nothing is left that no path reaches.
    auto query = Statement(this,
                           "delete from cvValue where GUID in ("
                           "with recursive Branch(GUID) as ("
                           "select :GUID union select v.GUID from cvValue v join Branch b on v.ParentGUID = b.GUID) "
                           "select GUID from Branch) ",
                           {{"GUID", guid}});
    bool deleted = RunStatement(query.get()) > 0;
    // Freed before the commit; at the end of the scope it would outlive the transaction's work.
    query.reset();
    transaction.Commit();
    return deleted;
}

// newName replaces the last level only and is not a path. Rows below refer to their parent by
// GUID, so they follow without being touched: renaming B in A, B, C to D makes the path A, D, C.
bool TxomRegistrySQLite3Connection::RenameEntry(const TRegistryLevels& levels, const std::string& newName) {
    TRegistryStoreTransaction transaction(this);
    std::string guid = FindKey(levels, false);
    if (guid.empty()) return false;
    Owned<TDBXOMClientDataSet> query(SelectRow(guid));
    if (!query->EndOfSet()) {
        query->Edit();
        query->UpdateFieldValue("cvName", newName);
        query->CheckBrowseMode();
        query->UpdateBatch(kTable, kKeyField);
    }
    query.reset();
    transaction.Commit();
    return true;
}

void TxomRegistrySQLite3Connection::EnumKeys(const TRegistryLevels& levels, TStrings* strings) {
    EnumNames(levels, strings, true);
}

void TxomRegistrySQLite3Connection::EnumValues(const TRegistryLevels& levels, TStrings* strings) {
    EnumNames(levels, strings, false);
}

// A row whose cvValueType is null counts as a key, any other as a value. Names are added to what
// strings already holds, and a path that leads to no row adds nothing.
void TxomRegistrySQLite3Connection::EnumNames(const TRegistryLevels& levels, TStrings* strings, bool keys) {
    if (!strings) return;
    std::string guid = FindKey(levels, false);
    if (guid.empty()) return;
    auto query = Statement(this,
                           std::string("select cvName from cvValue where (ParentGUID = :ParentGUID) and "
                                       "(cvValueType is ") +
                               (keys ? "null) " : "not null) "),
                           {{"ParentGUID", guid}});
    query->OpenSet();
    for (query->FirstInSet(); !query->EndOfSet(); query->NextInSet())
        strings->Add(VarToStr(query->FieldValue("cvName")));
}

// Finds or creates the path and edits its row in one transaction, so when change throws, the
// levels just created are rolled back too.
void TxomRegistrySQLite3Connection::ChangeRow(const TRegistryLevels& levels,
                                              const std::function<void(TDBXOMClientDataSet*)>& change) {
    TRegistryStoreTransaction transaction(this);
    Owned<TDBXOMClientDataSet> query(SelectRow(FindKey(levels, true)));
    if (!query->EndOfSet()) {
        query->Edit();
        change(query.get());
        query->CheckBrowseMode();
        query->UpdateBatch(kTable, kKeyField);
    }
    query.reset();
    transaction.Commit();
}

void TxomRegistrySQLite3Connection::WriteValue(const TRegistryLevels& levels, const Variant& value) {
    ChangeRow(levels, [&](TDBXOMClientDataSet* row) { StoreValue(row, value); });
}

void TxomRegistrySQLite3Connection::ReadValue(const TRegistryLevels& levels, Variant& value) {
    // Set first, so a missing path or a row without stored data reads as Null, not as what the
    // caller passed in.
    value = Null();
    std::string guid = FindKey(levels, false);
    if (guid.empty()) return;
    Owned<TDBXOMClientDataSet> query(SelectRow(guid));
    if (!query->EndOfSet()) LoadValue(query.get(), value);
}

void TxomRegistrySQLite3Connection::WriteStream(const TRegistryLevels& levels, TStream* stream) {
    // Touches cvRawValue only and leaves cvValueType as it was; ReadStream likewise does not look
    // at the type.
    ChangeRow(levels, [&](TDBXOMClientDataSet* row) { WriteRawValue(row, stream); });
}

void TxomRegistrySQLite3Connection::ReadStream(const TRegistryLevels& levels, TStream* stream) {
    std::string guid = FindKey(levels, false);
    // A missing path leaves the stream as it was, position included. Once a row is found, the
    // stream is rewound, even if the row held no bytes.
    if (guid.empty()) return;
    Owned<TDBXOMClientDataSet> query(SelectRow(guid));
    if (query->EndOfSet()) return;
    ReadRawValue(query.get(), stream);
    stream->SetPosition(0);
}

void TxomRegistrySQLite3Connection::StoreValue(TDBXOMClientDataSet* dataSet, const Variant& value) {
    const TVarType type = VarType(value);
    // The type decides which column LoadValue reads back, so the other columns need no clearing:
    // after 5 and then a text, cvIntegerValue still holds 5, but the text is what is read.
    dataSet->UpdateFieldValue("cvValueType", static_cast<int32_t>(type));
    switch (type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varWord:
    case varLongWord:
    case varInt64:
        dataSet->UpdateFieldValue("cvIntegerValue", value.AsInt64());
        return;
    case varQWord: // kept bit for bit in the signed column
        dataSet->UpdateFieldValue("cvIntegerValue", static_cast<int64_t>(value.AsQWord()));
        return;
    case varBoolean:
        dataSet->UpdateFieldValue("cvIntegerValue", value.AsBoolean() ? 1 : 0);
        return;
    case varSingle:
    case varDouble:
    case kVarDecimal:
    case varCurrency:
    case varDate:
        dataSet->UpdateFieldValue("cvDoubleValue", value.AsDouble());
        return;
    case varOleStr:
    case varUString:
    case varString:
        dataSet->UpdateFieldValue("cvStringValue", value.AsString());
        return;
    default: {
        // No column of its own: the value travels wrapped in an element's stream form.
        auto element = MakeOwned<TcvElement>();
        element->SetValue(value);
        auto bytes = MakeOwned<TMemoryStream>();
        element->SaveToStream(bytes.get());
        WriteRawValue(dataSet, bytes.get());
        return;
    }
    }
}

void TxomRegistrySQLite3Connection::LoadValue(TDBXOMClientDataSet* dataSet, Variant& value) {
    // kNoType matches no case below, so a row without a type takes the default branch and is tried
    // as a raw value.
    const int type = Nvl(dataSet->FieldValue("cvValueType"), kNoType).AsInteger();
    // These run only in the case that calls them, and a null column reads as 0 or an empty text.
    auto integer = [&] { return Nvl(dataSet->FieldValue("cvIntegerValue"), 0).AsInt64(); };
    auto real = [&] { return Nvl(dataSet->FieldValue("cvDoubleValue"), 0.0).AsDouble(); };
    auto text = [&] { return VarToStr(dataSet->FieldValue("cvStringValue")); };
    switch (type) {
    case varSmallint: value = static_cast<int16_t>(integer()); return;
    case varInteger: value = static_cast<int32_t>(integer()); return;
    case varShortInt: value = static_cast<int8_t>(integer()); return;
    case varWord: value = static_cast<uint16_t>(integer()); return;
    case varLongWord: value = static_cast<uint32_t>(integer()); return;
    case varInt64: value = integer(); return;
    // Undoes the cast in StoreValue: 18446744073709551615 was stored as -1 and comes back whole.
    case varQWord: value = static_cast<uint64_t>(integer()); return;
    case varBoolean: value = integer() != 0; return;
    case varSingle: value = static_cast<float>(real()); return;
    case varDouble:
    case kVarDecimal: value = real(); return;
    case varCurrency: value = Variant(real()).AsCurrency(); return;
    case varDate: value = VarFromDateTime(real()); return;
    case varOleStr:
    case varUString:
    case varString: value = Variant::FromText(text(), static_cast<TVarType>(type)); return;
    default: {
        auto bytes = MakeOwned<TMemoryStream>();
        ReadRawValue(dataSet, bytes.get());
        // Nothing was stored, so value keeps the Null that ReadValue gave it.
        if (bytes->Size() == 0) return;
        auto element = MakeOwned<TcvElement>();
        // ReadRawValue leaves the position behind the bytes it wrote; without the rewind the
        // element would start reading at the end.
        bytes->SetPosition(0);
        element->LoadFromStream(bytes.get());
        value = element->Value();
        return;
    }
    }
}

void TxomRegistrySQLite3Connection::WriteRawValue(TDBXOMClientDataSet* dataSet, TStream* stream) {
    // The blob stream is freed on return, before ChangeRow posts the row and sends the update.
    Owned<TStream> blob(dataSet->CreateBlobStream(dataSet->FieldByName("cvRawValue"), bmWrite));
    CopyStream(stream, blob.get(), 0);
}

void TxomRegistrySQLite3Connection::ReadRawValue(TDBXOMClientDataSet* dataSet, TStream* stream) {
    Owned<TStream> blob(dataSet->CreateBlobStream(dataSet->FieldByName("cvRawValue"), bmRead));
    if (blob->Size() > 0) CopyStream(blob.get(), stream, 0);
}

// A count of 0 means the whole source from its start, wherever it stands; a positive count copies
// from the current position, and a negative one copies nothing. Returns the number of bytes
// copied.
int64_t TxomRegistrySQLite3Connection::CopyStream(TStream* source, TStream* dest, int64_t count) {
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count <= 0) return 0;
    // The buffer is no larger than the job: 10 bytes take a buffer of 10, while two blocks and one
    // byte go in three rounds, the last of a single byte.
    std::vector<char> buffer(static_cast<size_t>(std::min(count, cRegistryCopyBlockSize)));
    int64_t copied = 0;
    while (count > 0) {
        int64_t n = std::min(static_cast<int64_t>(buffer.size()), count);
        source->ReadBuffer(buffer.data(), n);
        dest->WriteBuffer(buffer.data(), n);
        count -= n;
        copied += n;
    }
    return copied;
}

// --- TxomRegistrySQLite ---------------------------------------------------------------------------

TxomRegistrySQLite* TxomRegistrySQLite::CreateForThread(TComponent* owner) {
    return Create<TxomRegistrySQLite>(owner, true);
}

void TxomRegistrySQLite::AfterConstruction() {
    inherited::AfterConstruction();
    // A thread-bound store is not entered here: TxomRegistryService::GetStore does that after
    // connecting, so a failed connection leaves no entry behind.
    if (!FThreadBound) ThreadVars()->SetVar(this, cRegistryStoreThreadVar, false);
}

void TxomRegistrySQLite::BeforeDestruction() {
    Disconnect();
    // Takes out the entry made in AfterConstruction, before the object it names is gone.
    if (!FThreadBound) ThreadVars()->RemoveObject(this);
    inherited::BeforeDestruction();
}

void TxomRegistrySQLite::Connect() {
    // Drops an earlier connection first, so calling Connect again starts over with the current
    // FFileName.
    Disconnect();
    FConnection = new TxomRegistrySQLite3Connection();
    FTransaction = Create<TDBXOMSQLTransaction>(nullptr);
    FTransaction->SetDatabase(FConnection);
    FConnection->SetDatabaseName(FFileName);
    Open();
}

// Separate from Connect because TxomRegistry::Restore closes the connection, copies a file over
// the settings and opens the same connection again. The tables are checked each time, since the
// file may have changed in between.
void TxomRegistrySQLite::Open() {
    FConnection->Open();
    FConnection->EnsureTables();
    FConnection->SetupConnection();
}

void TxomRegistrySQLite::Disconnect() {
    // The transaction object refers to the connection, so it goes first. The null connection
    // afterwards is what makes GetStore connect again.
    FreeAndNil(FTransaction);
    delete FConnection;
    FConnection = nullptr;
}

} // namespace zf
