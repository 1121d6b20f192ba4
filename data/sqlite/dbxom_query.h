#pragma once
// The program's queries. TDBXOMSQLTransaction starts a real transaction only for the lock types that change
// data; TcvCustomSQLQuery holds the global database lock from before it opens until after it closes and
// marks the fields whose values change; TDBXOMClientDataSet is the command interface every statement of the
// program runs through, with an automatic transaction for changing statements and batch updates.

#include <cstdint>
#include <memory>
#include <string>

#include "data/sqlite/query_connection.h"
#include "data/sqlite/query_params.h"
#include "data/sqlite/sql_query.h"

namespace zf {

enum TCursorLockType : uint8_t { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

inline constexpr int cPacketRecord = -1;
inline constexpr int cMaxIndexesCount = 10;

class TDBXOMSQLTransaction : public TSQLTransaction {
    ZF_CLASS(TDBXOMSQLTransaction, TSQLTransaction)
public:
    explicit TDBXOMSQLTransaction(TComponent* owner = nullptr) : TSQLTransaction(owner) {}

    bool Started() const { return FStarted; }
    TCursorLockType LockType() const { return FLockType; }
    void SetLockType(TCursorLockType value) { FLockType = value; }

    // Raises "No database for transaction" without a database; connects it; starts a transaction only for
    // ltPessimistic, ltOptimistic and ltBatchOptimistic.
    void StartTransaction() override;
    // Only what this object started.
    void Commit() override;
    void Rollback() override;

private:
    bool FStarted = false;
    TCursorLockType FLockType = ltUnspecified;
};

class TcvCustomSQLQuery : public TSQLQuery {
    ZF_CLASS(TcvCustomSQLQuery, TSQLQuery)
public:
    explicit TcvCustomSQLQuery(TComponent* owner = nullptr) : TSQLQuery(owner) {}

    TCursorLockType LockType() const { return FLockType; }
    virtual void SetLockType(TCursorLockType value) { FLockType = value; }
    // Assigns a value that differs (in type or value) and adds pfInUpdate; an equal value changes nothing.
    virtual void SetFieldValue(TField* field, const Variant& value);
    virtual Variant GetFieldValue(TField* field) const { return field->Value(); }

    // The global database lock for a TcvSqlite3Connection, counted.
    virtual void Lock();
    virtual void UnLock();
    bool Locked() const { return FLocked; }
    int LockCount() const { return FLockCount; }
    const std::string& OpenError() const { return FOpenError; }
    bool OpenFailed() const { return FOpenFailed; }

protected:
    void WriteFieldValue(TField* field, const Variant& value) override { SetFieldValue(field, value); }
    void DoBeforeOpen() override;
    void InternalOpen() override;
    void DoAfterOpen() override;
    void DoAfterClose() override;
    bool IsProgramConnection() const;
    void Trace(const std::string& text) const;

private:
    TCursorLockType FLockType = ltUnspecified;
    int FLockCount = 0;
    int FGlobalLocks = 0; // holds of the global lock among FLockCount
    bool FLocked = false;
    std::string FOpenError;
    bool FOpenFailed = false;
};

// Holds a query's lock for a scope.
class TQueryLock {
public:
    explicit TQueryLock(TcvCustomSQLQuery* query) : FQuery(query) { FQuery->Lock(); }
    ~TQueryLock() { FQuery->UnLock(); }
    TQueryLock(const TQueryLock&) = delete;
    TQueryLock& operator=(const TQueryLock&) = delete;

private:
    TcvCustomSQLQuery* FQuery;
};

class TDBXOMClientDataSet : public TcvCustomSQLQuery {
    ZF_CLASS(TDBXOMClientDataSet, TcvCustomSQLQuery)
public:
    explicit TDBXOMClientDataSet(TComponent* owner = nullptr);
    ~TDBXOMClientDataSet() override;
    void BeforeDestruction() override;

    bool AutoTransaction() const { return FAutoTransaction; }
    void SetAutoTransaction(bool value) { FAutoTransaction = value; }
    const std::string& CustomSortText() const { return FCustomSortText; }
    TDBXOMSQLTransaction* OwnTransaction() const { return FOwnTransaction; }
    const std::string& UpdateTableName() const { return FUpdateTableName; }
    void SetUpdateTableName(const std::string& value) { FUpdateTableName = value; }
    void SetLockType(TCursorLockType value) override;

    const std::string& CommandText() const { return SQL(); }
    void SetCommandText(const std::string& value) { SetSQL(value); }
    std::vector<TParam>& Parameters() { return Params(); }
    // The parameters as objects (made on first use, owned by the query).
    TQueryParams* ParameterObjects();
    bool ParamCheck() const { return !Params().empty(); }
    void SetParamCheck(bool) {}
    int CommandTimeout() const { return 0; }
    void SetCommandTimeout(int) {}
    TSQLite3Connection* DataSetConnection() const { return Database(); }
    // The connection as an object (made on first use, owned by the query); none without a connection.
    TQueryConnection* ConnectionObject();
    // Errors are traced and raised again when a database was being set, swallowed when it was cleared.
    void SetDatabase(TSQLite3Connection* value) override;
    bool CanModify() const override { return true; }

    virtual void CommitOwnTransaction();
    // Runs the command text with its parameters; params, when a variant array, fills the parameters in
    // order. A changing statement gets a transaction of its own unless LockType or AutoTransaction say
    // otherwise.
    virtual void ExecuteCommand(int32_t& rowsAffected, const Variant& params);
    // Outside any transaction, under the lock; 0 rows for other connections.
    virtual void ExecuteCommandDirect(int32_t& rowsAffected, const Variant& params);
    // Sorts the rows by a text such as "Name desc, Date".
    virtual void CustomSort(const std::string& sortText);
    void Execute();
    bool Run();
    void ExecuteDirect();

    void OpenSet() { Open(); }
    void CloseSet() { Close(); }
    bool EndOfSet() const { return Eof(); }
    void FirstInSet() { First(); }
    void LastInSet() { Last(); }
    void NextInSet() { Next(); }
    void PriorInSet() { Prior(); }
    int32_t RecordsInSet() const { return RecordCount(); }
    Variant FieldValue(const std::string& name) const { return FieldValues(name); }
    void UpdateFieldValue(const std::string& name, const Variant& value) { SetFieldValues(name, value); }

    // Writes the changed rows into tableName; keyFields (comma-separated) identify them. Raises "UpdateBatch
    // called without a table name" for an empty name; a row edited without a changed field posts nothing.
    void UpdateBatch(const std::string& tableName, const std::string& keyFields);
    // Only the binary packet reader is registered, so both raise the packet error.
    void SaveAsXML(std::string& text);
    void LoadFromXML(const std::string& text);

    TStream* CreateBlobStream(TField* field, TBlobStreamMode mode) override;
    bool BlobBytes(TField* field, std::string_view& bytes) override;

protected:
    // Commits the own transaction when it is active, after the rows are gone.
    void InternalClose() override;

private:
    void BindCommandParams(const Variant& params);

    bool FAutoTransaction = true;
    std::string FCustomSortText;
    TDBXOMSQLTransaction* FOwnTransaction = nullptr;
    std::string FUpdateTableName;
    std::unique_ptr<TQueryParams> FParameterObjects;
    std::unique_ptr<TQueryConnection> FConnectionObject;
};

} // namespace zf
