#pragma once
// TSQLite3Connection: one SQLite database file, its statements and a transaction counter. Nested
// BeginTransaction/CommitTransaction pairs issue one BEGIN and one COMMIT; values always reach SQLite as
// bound parameters. TSQLite3Cursor runs one prepared statement.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/named_lock.h"
#include "rtl/main_queue.h"
#include "rtl/set.h"
#include "rtl/exceptions.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace zf {

ZF_DECLARE_EXCEPTION(EDatabaseError, Exception)

// A value bound to a parameter or read from a column.
enum class TSqlValueKind { Null, Integer, Float, Text, Blob };

struct TSqlValue {
    TSqlValueKind Kind = TSqlValueKind::Null;
    int64_t Int = 0;
    double Float = 0;
    std::string Bytes; // UTF-8 text or blob bytes

    static TSqlValue Null() { return {}; }
    static TSqlValue Integer(int64_t v) { TSqlValue r; r.Kind = TSqlValueKind::Integer; r.Int = v; return r; }
    static TSqlValue Real(double v) { TSqlValue r; r.Kind = TSqlValueKind::Float; r.Float = v; return r; }
    static TSqlValue Text(std::string v) { TSqlValue r; r.Kind = TSqlValueKind::Text; r.Bytes = std::move(v); return r; }
    static TSqlValue Blob(std::string v) { TSqlValue r; r.Kind = TSqlValueKind::Blob; r.Bytes = std::move(v); return r; }
};

// A named parameter; the name matches ":name", "@name" or "$name" in the statement, without the prefix.
struct TSqlParam {
    std::string Name;
    TSqlValue Value;
};

class TSQLite3Connection;

// Stored with the connection only; changing them needs a closed connection.
enum TSqliteOption { sloTransactions, sloDesignTransactions };
using TSqliteOptions = Set<TSqliteOption>;

// What GetConnectionInfo and GetSchemaInfoSQL are asked for, as in the component library's SQL unit.
enum TConnInfoType { citAll = -1, citServerType, citServerVersion, citServerVersionString, citClientName,
                     citClientVersion };
enum TSchemaType { stNoSchema, stTables, stSysTables, stProcedures, stColumns, stProcedureParams, stIndexes,
                   stPackages, stSchemata, stSequences };

// An index of a table; Fields joins the column names with ";".
struct TSQLiteIndexDef {
    std::string Name;
    std::string Fields;
    bool Unique = false;
    bool Primary = false;
};

class TSQLite3Cursor {
public:
    TSQLite3Cursor(TSQLite3Connection& connection, const std::string& sql);
    ~TSQLite3Cursor();
    TSQLite3Cursor(const TSQLite3Cursor&) = delete;
    TSQLite3Cursor& operator=(const TSQLite3Cursor&) = delete;

    int ParamCount() const;
    // Positional parameters, from 1.
    void Bind(int index, const TSqlValue& value);
    // The same without copying text or blob bytes: value must stay as it is until the statement has run and
    // is bound anew or cleared.
    void BindInPlace(int index, const TSqlValue& value);
    // Named parameters; an unknown name raises EDatabaseError.
    void Bind(const std::string& name, const TSqlValue& value);
    void BindAll(const std::vector<TSqlParam>& params);
    // Every parameter back to NULL.
    void ClearBindings();

    // Runs the statement up to its first row (reset first, bindings kept). A failure inside a transaction rolls
    // the transaction back before the error propagates.
    void Execute();
    // True while a row is current: the first call after Execute answers the first row.
    bool Fetch();
    int64_t RowsAffected() const { return FRowsAffected; }

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    std::string ColumnDeclType(int column) const; // "" for expressions
    TSqlValueKind ColumnKind(int column) const;    // storage class of the current row
    bool ColumnIsNull(int column) const { return ColumnKind(column) == TSqlValueKind::Null; }
    int64_t ColumnInt(int column) const;
    double ColumnFloat(int column) const;
    std::string ColumnText(int column) const;
    std::string ColumnBlob(int column) const;
    // The bytes where SQLite keeps them, until the next step.
    std::string_view ColumnTextView(int column) const;
    std::string_view ColumnBlobView(int column) const;
    TSqlValue Column(int column) const;

    // One column of the current row, taken from the statement in one call; its readers answer as the
    // Column... calls do without going through the connection's lock again each. Valid until the next
    // step, while no other thread uses the statement.
    class TCell {
    public:
        TSqlValueKind Kind() const;
        int64_t Int() const;
        double Float() const;
        std::string_view Text() const;
        std::string_view Blob() const;

    private:
        friend class TSQLite3Cursor;
        explicit TCell(sqlite3_value* value) : FValue(value) {}
        sqlite3_value* FValue;
    };
    TCell Cell(int column) const;
    // A column of the current row in its own storage class, read in one call (Bytes for text and blobs):
    // a reader that wants that class needs no second call; one that wants another asks Cell to convert.
    struct TCellValue {
        TSqlValueKind Kind = TSqlValueKind::Null;
        int64_t Int = 0;
        double Float = 0;
        std::string_view Bytes;
    };
    TCellValue CellValue(int column) const;

    // The text the statement was prepared from.
    const std::string& SQL() const { return FSQL; }

private:
    friend class TSQLite3Connection;
    void Step();
    void Check(int result) const;
    int NamedIndex(const std::string& name);
    void BindValue(int index, const TSqlValue& value, void (*keep)(void*));

    TSQLite3Connection& FConnection;
    std::string FSQL;
    sqlite3_stmt* FStatement = nullptr;
    // The connection's kept-statement epoch when the statement was prepared (TakeStatement).
    uint64_t FEpoch = 0;
    // The parameter names with their prefix, by index - 1, read once; and where the last named bind was,
    // since callers mostly bind in the statement's order.
    std::vector<std::string> FParamNames;
    bool FParamNamesRead = false;
    int FLastNamed = 0;
    int FState = 0; // last step result; 99 = first row waiting to be fetched
    int64_t FRowsAffected = 0;
};

class TSQLite3Connection {
public:
    TSQLite3Connection();
    virtual ~TSQLite3Connection();
    TSQLite3Connection(const TSQLite3Connection&) = delete;
    TSQLite3Connection& operator=(const TSQLite3Connection&) = delete;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& value);
    bool Connected() const { return FHandle != nullptr; }
    void SetConnected(bool value) { value ? Open() : Close(); }
    virtual void Open();
    virtual void Close();
    sqlite3* Handle() const { return FHandle; }

    // Runs SQL text without parameters (schema statements, pragmas, several statements at once).
    void ExecSQL(const std::string& sql);
    // Prepares, binds and runs one statement; returns the rows it changed.
    int64_t Execute(const std::string& sql, const std::vector<TSqlParam>& params = {});
    // Prepares and runs one statement inside the transaction, traced; a COMMIT run this way ends the counted
    // transaction too (see AutoCommit).
    int64_t ExecuteDirect(const std::string& sql, const std::vector<TSqlParam>& params = {});
    // ExecuteDirect, then the rows it changed.
    virtual void ExecuteDirectCount(const std::string& sql, int32_t& rowsAffected);
    // Commits an open transaction first: for statements SQLite refuses inside one (VACUUM and the like).
    // Without parameters the text may hold several statements.
    virtual void ExecuteSQLiteDirect(const std::string& sql, const std::vector<TSqlParam>& params = {});

    // On (the default): a transaction ended by a statement the program runs itself (COMMIT, END, ROLLBACK)
    // ends the counted transaction as well, so the next BeginTransaction issues BEGIN again.
    bool AutoCommit() const { return FAutoCommit; }
    void SetAutoCommit(bool value) { FAutoCommit = value; }
    TSqliteOptions Options() const { return FOptions; }
    void SetOptions(TSqliteOptions value);
    // "name=value" lines; "foreign_keys" is applied at every open.
    std::vector<std::string>& Params() { return FParams; }
    // The thread that made the connection.
    TThreadID CreatingThread() const { return FCreatingThread; }

    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    void CommitRetaining() { CommitTransaction(); BeginTransaction(); }
    void RollbackRetaining() { RollbackTransaction(); BeginTransaction(); }
    int TransactionDepth() const { return FTransactionDepth; }

    // sqlite3_changes while open, else the count of the last direct execution (-1 before any).
    int64_t RowsAffected() const;

    // "SQLite3", the library's version number and text, the client library's name; "" for other kinds.
    std::string GetConnectionInfo(TConnInfoType kind) const;
    // The query that lists tables, system tables or the columns of objectName; other kinds raise.
    std::string GetSchemaInfoSQL(TSchemaType kind, const std::string& objectName) const;
    // The indexes of a table, plus "$PRIMARY_KEY$" over its key columns when it has any.
    std::vector<TSQLiteIndexDef> IndexDefs(const std::string& table);
    std::vector<std::string> GetFieldNames(const std::string& table);
    std::string ErrorMessage() const;   // sqlite3_errmsg of the handle
    // Raises EDatabaseError with sqlite3_errmsg unless the result is SQLITE_OK/ROW/DONE.
    void Check(int result) const;

    // Asked as each statement is prepared, with SQLite's authorizer action code and texts; answers
    // SQLITE_OK, SQLITE_DENY or SQLITE_IGNORE (an exception denies). None allows everything. Kept over a
    // reopen of the file.
    using TAuthorizer = std::function<int(int action, const char* text1, const char* text2, const char* database,
                                          const char* trigger)>;
    void SetAuthorizer(TAuthorizer authorizer);
    const TAuthorizer& Authorizer() const { return FAuthorizer; }

    // Called with the text of every statement the connection runs itself (BEGIN, COMMIT, ROLLBACK, ExecSQL).
    void SetStatementHook(std::function<void(const std::string&)> hook) { FStatementHook = std::move(hook); }

    void Lock() { FLock.Acquire(); }
    void Unlock() { FLock.Release(); }

    // A prepared statement of that text for one run: one kept from an earlier run of the same text (its
    // bindings cleared), else a new one. SQLite prepares a kept statement again by itself after a schema
    // change; the kept ones are finalized when the connection closes or its authorizer changes, since the
    // authorizer is asked only while a statement is prepared.
    std::unique_ptr<TSQLite3Cursor> TakeStatement(const std::string& sql);
    // Keeps a statement taken from this connection for the next run of its text, reset so that it holds no
    // read lock. The oldest kept one goes when more than a few are kept.
    void KeepStatement(std::unique_ptr<TSQLite3Cursor> cursor) noexcept;
    int KeptStatementCount() const;

protected:
    // Set-up after the file is open (pragmas, functions); the base does nothing. An error closes the file again.
    virtual void AfterOpen() {}
    // Called before every direct execution; the base does nothing.
    virtual void BeforeExecuteDirect() {}
    void NotifyStatement(const std::string& sql) const {
        if (FStatementHook)
            FStatementHook(sql);
    }

private:
    // Keeps the counted transaction in step with SQLite after a statement run while it was open.
    void KeepTransactionInStep(bool wasActive, const std::string& sql);
    void InstallAuthorizer();
    void DropKeptStatements();

    std::string FDatabaseName;
    sqlite3* FHandle = nullptr;
    bool FAutoCommit = true;
    TSqliteOptions FOptions;
    std::vector<std::string> FParams;
    TThreadID FCreatingThread = GetCurrentThreadID();
    int64_t FRowsAffected = -1;
    int FTransactionDepth = 0;
    bool FCommitting = false;
    TxomCriticalSection FLock{"SQLite Conn"};
    std::function<void(const std::string&)> FStatementHook;
    TAuthorizer FAuthorizer;
    // Most recently kept first.
    std::vector<std::unique_ptr<TSQLite3Cursor>> FKept;
    // Counts the drops: a statement out in a run while they were dropped is not kept when it comes back.
    uint64_t FKeptEpoch = 0;
    mutable std::mutex FKeptLock;
};

// A statement taken from the connection for one run and given back when the run is left, however it ends.
class TKeptStatement {
public:
    TKeptStatement(TSQLite3Connection& connection, const std::string& sql)
        : FConnection(connection), FCursor(connection.TakeStatement(sql)) {}
    ~TKeptStatement() { FConnection.KeepStatement(std::move(FCursor)); }
    TKeptStatement(const TKeptStatement&) = delete;
    TKeptStatement& operator=(const TKeptStatement&) = delete;

    TSQLite3Cursor& operator*() const { return *FCursor; }
    TSQLite3Cursor* operator->() const { return FCursor.get(); }

private:
    TSQLite3Connection& FConnection;
    std::unique_ptr<TSQLite3Cursor> FCursor;
};

// A connection type known by name: "SQLite3" makes a TSQLite3Connection.
struct TConnectionDef {
    std::string TypeName;
    std::string Description;
    std::string LoadedLibraryName;
    std::function<TSQLite3Connection*()> ConnectionClass; // a new connection, owned by the caller
};
void RegisterConnection(const TConnectionDef& def);
void UnRegisterConnection(const std::string& typeName);
// The definition registered under typeName (without regard to case); none.
const TConnectionDef* GetConnectionDef(const std::string& typeName);
// The definition of the SQLite connection.
const TConnectionDef& TSQLite3ConnectionDef();

} // namespace zf
