/*
 * Runs SQLite queries and commands under a lock and a transaction that follow the query's life.
 * Opening takes the lock in DoBeforeOpen and closing gives it back in DoAfterClose, so an open
 * query holds it throughout; commands hold it for one call. TDBXOMClientDataSet adds a transaction
 * of its own, which ExecuteCommand may start for a single statement and which closing or
 * destruction commits. Fields carry pfInUpdate once changed, and UpdateBatch reads that flag to
 * decide whether an edited row needs writing.
 */
#include "data/sqlite/dbxom_query.h"

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_connection.h"
#include "framework/trace.h"
#include "rtl/class_builder.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDBXOMSQLTransaction)
ZF_IMPLEMENT_CLASS(TcvCustomSQLQuery)
ZF_PUBLISHED(TDBXOMClientDataSet) {
    c.Property("UpdateTableName", &TDBXOMClientDataSet::UpdateTableName, &TDBXOMClientDataSet::SetUpdateTableName);
}

namespace {

const char* const Channel = "DBXOM";

void TraceLine(const std::string& text) {
    if (IsDebugging())
        DebugLog(Channel, text, 0);
}

// The first trace sink exists, is enabled and tracing is on.
bool TraceExecution() {
    return TraceSink() && TraceSink()->Enabled() && IsDebugging();
}

// Trims first, so that "  select 1" with count 4 gives "SELE"; a shorter text comes back whole.
std::string LeadingUpper(const std::string& text, size_t count) {
    return UpperCase(Trim(text).substr(0, count));
}

} // namespace

// --- transaction ---

void TDBXOMSQLTransaction::StartTransaction() {
    if (!Database())
        throw Exception("No database for transaction");
    // The connection is opened before the lock type is looked at, so it is open afterwards even
    // when no transaction starts.
    if (!Database()->Connected())
        Database()->Open();
    // Other lock types, such as ltReadOnly and ltUnspecified, run without a transaction.
    // ExecuteCommand therefore switches to ltOptimistic before it calls this.
    if (FLockType != ltPessimistic && FLockType != ltOptimistic && FLockType != ltBatchOptimistic)
        return;
    if (FStarted)
        return;
    TraceLine("StartTransaction");
    TSQLTransaction::StartTransaction();
    // Set after the base call, so a start that throws leaves Commit and Rollback with nothing to
    // do.
    FStarted = true;
}

void TDBXOMSQLTransaction::Commit() {
    // Goes by FStarted, so it ends a transaction begun through this class and is harmless to call
    // without one.
    if (!FStarted)
        return;
    TraceLine("Commit");
    FStarted = false;
    TSQLTransaction::Commit();
}

void TDBXOMSQLTransaction::Rollback() {
    if (!FStarted)
        return;
    TraceLine("Rollback");
    FStarted = false;
    TSQLTransaction::Rollback();
}

// --- query ---

bool TcvCustomSQLQuery::IsProgramConnection() const {
    return dynamic_cast<TcvSqlite3Connection*>(Database()) != nullptr;
}

void TcvCustomSQLQuery::Trace(const std::string& text) const {
    TraceLine(text);
}

void TcvCustomSQLQuery::Lock() {
    if (IsProgramConnection()) {
        LockDBXOM(this);
        // Counted apart from FLockCount, so that UnLock gives back what was really taken even if
        // the query has changed its connection since.
        ++FGlobalLocks;
    }
    ++FLockCount;
    FLocked = true;
    if (IsDebugging())
        Trace("TDBXOMClientDataSet.Locked for: " + SQL());
}

void TcvCustomSQLQuery::UnLock() {
    if (FLockCount == 0)
        return; // nothing held: leaving the global lock here would release another owner's hold
    if (--FLockCount == 0)
        FLocked = false;
    if (FGlobalLocks > 0) {
        --FGlobalLocks;
        UnLockDBXOM(this);
    }
    if (IsDebugging())
        Trace("TDBXOMClientDataSet.UnLocked for: " + SQL());
}

void TcvCustomSQLQuery::SetFieldValue(TField* field, const Variant& value) {
    // An equal value leaves pfInUpdate alone; UpdateBatch would otherwise see a change where there
    // is none.
    if (SameFieldValue(field->Value(), value))
        return;
    field->SetValue(value);
    field->SetProviderFlags(field->ProviderFlags() + TProviderFlags{pfInUpdate});
}

void TcvCustomSQLQuery::DoBeforeOpen() {
    if (IsDebugging())
        Trace("Begin Before Open " + SQL());
    if (FLockType == ltUnspecified)
        FLockType = ltReadOnly;
    // Held until DoAfterClose, so every successful open needs its close.
    Lock();
    TSQLQuery::DoBeforeOpen();
    if (IsDebugging())
        Trace("End Before Open " + SQL());
}

void TcvCustomSQLQuery::InternalOpen() {
    FOpenError.clear();
    FOpenFailed = false;
    try {
        TSQLQuery::InternalOpen();
    } catch (const Exception& e) {
        // The failure is remembered instead of thrown, and the open ends with no rows and no
        // fields. DoAfterOpen then closes the query and throws, so the lock from DoBeforeOpen is
        // released on the normal closing path.
        FOpenFailed = true;
        FOpenError = e.Message() + " (" + std::to_string(e.HelpContext()) + ")";
        if (IsDebugging())
            Trace("Internal open error: " + e.Message());
        ClearRows();
        DefineFields({});
    }
}

void TcvCustomSQLQuery::DoAfterOpen() {
    if (FOpenFailed) {
        // Close comes before the throw because DoAfterClose gives the lock back. The text outlives
        // it, being cleared at the next InternalOpen.
        Close();
        throw EDatabaseError(FOpenError);
    }
    for (int i = 0; i < FieldCount(); ++i) {
        TField* field = Fields(i);
        // Plain fields start unflagged, so that pfInUpdate later marks those SetFieldValue really
        // changed. Blob fields keep their flags.
        if (!field->IsBlob())
            field->SetProviderFlags(field->ProviderFlags() - TProviderFlags{pfInUpdate, pfInWhere});
    }
    TSQLQuery::DoAfterOpen();
}

void TcvCustomSQLQuery::DoAfterClose() {
    if (IsDebugging())
        Trace("Begin After Close " + SQL());
    TSQLQuery::DoAfterClose();
    // After the base call, which thus still runs under the lock.
    UnLock();
    if (IsDebugging())
        Trace("End After Close " + SQL());
}

// --- client dataset ---

TDBXOMClientDataSet::TDBXOMClientDataSet(TComponent* owner) : TcvCustomSQLQuery(owner) {
    SetParseSQL(false);
    SetMaxIndexesCount(cMaxIndexesCount);
    SetPacketRecords(cPacketRecord);
    // Updates find their row by key fields alone; UpdateBatch can add key fields by name.
    SetUpdateMode(upWhereKeyOnly);
    SetUsePrimaryKeyAsKey(true);
    // Owned here alone: an owner component freeing it as well would free it twice.
    FOwnTransaction = Create<TDBXOMSQLTransaction>(nullptr);
    SetTransaction(FOwnTransaction);
}

TQueryParams* TDBXOMClientDataSet::ParameterObjects() {
    if (!FParameterObjects) FParameterObjects = std::make_unique<TQueryParams>(this);
    return FParameterObjects.get();
}

TQueryConnection* TDBXOMClientDataSet::ConnectionObject() {
    if (!Database()) return nullptr;
    // Made on first use and owned by the query, so the pointer is good as long as the query lives.
    // It wraps the query, not the connection, and is kept when the database changes.
    if (!FConnectionObject) FConnectionObject = std::make_unique<TQueryConnection>(this);
    return FConnectionObject.get();
}

TDBXOMClientDataSet::~TDBXOMClientDataSet() {
    FreeAndNil(FOwnTransaction);
}

void TDBXOMClientDataSet::BeforeDestruction() {
    TcvCustomSQLQuery::BeforeDestruction();
    // Commit, close and detach have a try block each, so that a failure in one does not stop the
    // next or escape into the destruction. The commit comes first, while the connection is still
    // attached.
    try {
        if (FOwnTransaction->Active())
            CommitOwnTransaction();
    } catch (...) {
    }
    try {
        Close();
    } catch (...) {
    }
    try {
        FOwnTransaction->SetDatabase(nullptr);
        SetDatabase(nullptr);
        SetTransaction(nullptr);
    } catch (...) {
    }
}

void TDBXOMClientDataSet::SetLockType(TCursorLockType value) {
    TcvCustomSQLQuery::SetLockType(value);
    // The transaction decides by its own lock type whether to start, so the two must change
    // together.
    FOwnTransaction->SetLockType(value);
}

void TDBXOMClientDataSet::SetDatabase(TSQLite3Connection* value) {
    try {
        TcvCustomSQLQuery::SetDatabase(value);
    } catch (const Exception& e) {
        if (IsDebugging())
            Trace("TDBXOMClientDataSet.SetDatabase error: " + e.Message());
        // An error while attaching reaches the caller; one while detaching, with a null value, is
        // just traced.
        if (value)
            throw;
    }
    try {
        FOwnTransaction->SetDatabase(value);
    } catch (...) {
    }
}

void TDBXOMClientDataSet::CommitOwnTransaction() {
    if (FOwnTransaction->Active())
        FOwnTransaction->Commit();
}

void TDBXOMClientDataSet::InternalClose() {
    TcvCustomSQLQuery::InternalClose();
    if (FOwnTransaction->Active()) {
        // The query's own hold may end with the close, so the commit takes the lock for itself.
        TQueryLock lock(this);
        CommitOwnTransaction();
    }
}

void TDBXOMClientDataSet::BindCommandParams(const Variant& params) {
    if (VarIsArray(params)) {
        // Elements go to parameters by position from the lower bound: an array with bounds 1 to 3
        // and two parameters fills both and drops the third element. With too few elements the
        // remaining parameters keep their values.
        int low = VarArrayLowBound(params, 1), high = VarArrayHighBound(params, 1);
        for (int i = low; i <= high && static_cast<size_t>(i - low) < Params().size(); ++i)
            Params()[static_cast<size_t>(i - low)].Value = params.GetElement({i});
    } else if (!VarIsEmpty(params) && Params().size() == 1) {
        Params()[0].Value = params;
    }
}

void TDBXOMClientDataSet::ExecuteCommand(int32_t& rowsAffected, const Variant& params) {
    rowsAffected = 0;
    // Declared before the restore guard below, so the lock type is put back while the lock is
    // still held.
    TQueryLock lock(this);
    bool trace = TraceExecution();
    if (trace)
        Trace("Before Execute " + CommandText());
    // The lock type comes back however the statement or its closing commit ends.
    struct TLockTypeRestore {
        TDBXOMClientDataSet* Query;
        TCursorLockType Saved;
        ~TLockTypeRestore() { Query->SetLockType(Saved); }
    } restore{this, LockType()};
    bool startedHere = false;
    try {
        CheckDatabase();
        BindCommandParams(params);
        // A statement other than a SELECT, with no lock type chosen, gets a transaction of its
        // own. If one is already active the statement joins it, and startedHere stays false so
        // that the commit is left to whoever began it.
        if (LockType() == ltUnspecified && LeadingUpper(CommandText(), 4) != "SELE" && FAutoTransaction) {
            if (!Transaction())
                SetTransaction(FOwnTransaction);
            if (!Transaction()->Active()) {
                SetTransaction(FOwnTransaction);
                SetLockType(ltOptimistic);
                FOwnTransaction->StartTransaction();
                startedHere = true;
            }
        }
        if (!Transaction())
            SetTransaction(FOwnTransaction);
        if (auto* own = dynamic_cast<TDBXOMSQLTransaction*>(Transaction()))
            own->SetLockType(LockType());
        // SQLite does not nest BEGIN, so an active transaction is ended before the statement opens
        // one itself.
        if (LeadingUpper(CommandText(), 5) == "BEGIN" && Transaction()->Active())
            Transaction()->Commit();
        SetRowsAffected(Database()->ExecuteDirect(CommandText(), SqlParamsOf(Params())));
        rowsAffected = static_cast<int32_t>(RowsAffected());
    } catch (...) {
        try {
            // Ends the transaction opened here so that it does not stay open. A second error from
            // this commit is dropped, and the caller gets the statement's own.
            if (startedHere && FOwnTransaction->Active())
                FOwnTransaction->Commit();
        } catch (...) {
        }
        throw;
    }
    // Outside the try block: an error from this commit reaches the caller.
    if (startedHere && FOwnTransaction->Active())
        FOwnTransaction->Commit();
    if (trace)
        Trace("After Execute " + CommandText());
}

void TDBXOMClientDataSet::ExecuteCommandDirect(int32_t& rowsAffected, const Variant& params) {
    rowsAffected = 0;
    // Without a database this reports 0 rows and returns. Unlike ExecuteCommand it starts no
    // transaction and leaves the lock type alone.
    if (!Database())
        return;
    TQueryLock lock(this);
    BindCommandParams(params);
    Database()->ExecuteSQLiteDirect(CommandText(), SqlParamsOf(Params()));
    rowsAffected = static_cast<int32_t>(Database()->RowsAffected());
}

void TDBXOMClientDataSet::Execute() {
    int32_t rows = 0;
    // Unassigned binds nothing, so values already set in Params() are used.
    ExecuteCommand(rows, Unassigned());
}

bool TDBXOMClientDataSet::Run() {
    int32_t rows = 0;
    ExecuteCommand(rows, Unassigned());
    // True when rows were affected; a statement that succeeds without touching a row gives false.
    return rows > 0;
}

void TDBXOMClientDataSet::ExecuteDirect() {
    int32_t rows = 0;
    ExecuteCommandDirect(rows, Unassigned());
}

void TDBXOMClientDataSet::UpdateBatch(const std::string& tableName, const std::string& keyFields) {
    // Names the query does not have are skipped.
    for (const std::string& name : SplitFieldNames(keyFields, ','))
        if (TField* field = FindField(name))
            field->SetProviderFlags(field->ProviderFlags() + TProviderFlags{pfInKey});
    TQueryLock lock(this);
    if (tableName.empty())
        throw Exception("UpdateBatch called without a table name");
    SetUpdateTable(tableName);
    if (State() == dsEdit || State() == dsInsert) {
        bool changed = false;
        for (int i = 0; i < FieldCount() && !changed; ++i)
            changed = Fields(i)->ProviderFlags().Contains(pfInUpdate);
        // An edit that flagged no field ends the call here: neither Post nor ApplyUpdates runs.
        if (!changed)
            return;
        Post();
    }
    // Zero is the number of errors tolerated.
    ApplyUpdates(0);
}

void TDBXOMClientDataSet::SaveAsXML(std::string&) {
    throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
}

void TDBXOMClientDataSet::LoadFromXML(const std::string&) {
    throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
}

void TDBXOMClientDataSet::CustomSort(const std::string& sortText) {
    // Remembered before sorting, so the text stays even if the sort throws.
    FCustomSortText = sortText;
    TDBXOMDatasetHelper::SortDataSet(this, sortText);
}

TStream* TDBXOMClientDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    // Flagged whatever the mode, so a stream opened for reading also makes UpdateBatch count the
    // field as changed.
    field->SetProviderFlags(field->ProviderFlags() + TProviderFlags{pfInUpdate});
    return TcvCustomSQLQuery::CreateBlobStream(field, mode);
}

bool TDBXOMClientDataSet::BlobBytes(TField* field, std::string_view& bytes) {
    // As a stream made for reading would.
    field->SetProviderFlags(field->ProviderFlags() + TProviderFlags{pfInUpdate});
    return TcvCustomSQLQuery::BlobBytes(field, bytes);
}

} // namespace zf
