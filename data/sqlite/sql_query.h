#pragma once
// TSQLQuery: a buffered dataset filled from one SQL statement on a TSQLite3Connection, with named
// parameters that are always bound (never pasted into the text), and written back by ApplyUpdates with
// statements on UpdateTableName. TSQLTransaction brackets statements with the connection's counted
// transaction.

#include <cstdint>
#include <string>
#include <vector>

#include "data/sqlite/buf_dataset.h"
#include "data/sqlite/sqlite3_connection.h"

namespace zf {

class TSQLTransaction : public TComponent {
    ZF_CLASS(TSQLTransaction, TComponent)
public:
    explicit TSQLTransaction(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TSQLTransaction() override;

    TSQLite3Connection* Database() const { return FDatabase; }
    virtual void SetDatabase(TSQLite3Connection* value);
    // True between StartTransaction and Commit or Rollback.
    bool Active() const { return FActive; }
    virtual void StartTransaction();
    virtual void Commit();
    virtual void Rollback();

private:
    TSQLite3Connection* FDatabase = nullptr;
    bool FActive = false;
};

struct TParam {
    std::string Name;
    Variant Value; // unassigned and Null bind SQL NULL
};

// The parameter names of a statement (":name", "@name", "$name"), in order of first appearance; names in
// quotes, identifiers and comments are not parameters.
std::vector<std::string> SQLParamNames(const std::string& sql);
// A variant as bound to a statement: dates as Julian day numbers, booleans as 0 and 1.
TSqlValue SqlValueOf(const Variant& value);
std::vector<TSqlParam> SqlParamsOf(const std::vector<TParam>& params);

enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

class TSQLQuery : public TBufDataSet {
    ZF_CLASS(TSQLQuery, TBufDataSet)
public:
    explicit TSQLQuery(TComponent* owner = nullptr);

    TSQLite3Connection* Database() const { return FDatabase; }
    virtual void SetDatabase(TSQLite3Connection* value);
    TSQLTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TSQLTransaction* value) { FTransaction = value; }

    const std::string& SQL() const { return FSQL; }
    // Closes the query and makes the parameter list anew, keeping the values of names that stay.
    void SetSQL(const std::string& value);
    std::vector<TParam>& Params() { return FParams; }
    const std::vector<TParam>& Params() const { return FParams; }
    // Raises EDatabaseError 'Parameter "name" not found' for an unknown name (ignoring case).
    TParam& ParamByName(const std::string& name);
    bool ParseSQL() const { return FParseSQL; }
    void SetParseSQL(bool value) { FParseSQL = value; }

    TUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode value) { FUpdateMode = value; }
    // When changes are written, the columns of the update table's primary key get pfInKey.
    bool UsePrimaryKeyAsKey() const { return FUsePrimaryKeyAsKey; }
    void SetUsePrimaryKeyAsKey(bool value) { FUsePrimaryKeyAsKey = value; }
    // The table that ApplyUpdates writes.
    const std::string& UpdateTable() const { return FUpdateTable; }
    void SetUpdateTable(const std::string& value) { FUpdateTable = value; }

    // Runs the statement with its parameters (a statement with rows discards them).
    void ExecSQL();
    int64_t RowsAffected() const { return FRowsAffected; }
    // Writes every change in one transaction; a failure rolls all of them back and keeps them in the log.
    void ApplyUpdates(int maxErrors = 0) override;

protected:
    void InternalOpen() override;
    void ApplyRecUpdate(TUpdateKind kind, const TBufRecord& record) override;
    void SetRowsAffected(int64_t value) { FRowsAffected = value; }
    void CheckDatabase() const;

private:
    // The column's value as a field of that type keeps it.
    static void AddColumnValue(TRecordBuilder& values, const TSQLite3Cursor& cursor, int column, TFieldType type);
    void MarkPrimaryKey();

    TSQLite3Connection* FDatabase = nullptr;
    TSQLTransaction* FTransaction = nullptr;
    std::string FSQL;
    std::vector<TParam> FParams;
    bool FParseSQL = true;
    TUpdateMode FUpdateMode = upWhereKeyOnly;
    bool FUsePrimaryKeyAsKey = true;
    std::string FUpdateTable;
    int64_t FRowsAffected = -1;
};

} // namespace zf
