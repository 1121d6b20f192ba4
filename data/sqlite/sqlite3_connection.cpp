/*
 * Runs SQL on one SQLite database through prepared statements and lays a nesting count over
 * SQLite's single transaction. A statement is prepared, bound and executed; Execute stops on the
 * first row, Fetch moves on from there, and columns are read from the current row. A failed
 * Execute also unwinds the connection's counted transaction, so cursor and connection share that
 * state. Used statements can return to a small list searched by text, where an epoch number keeps
 * out those prepared before a close or an authorizer change. Cursors must be gone before the
 * connection closes. A registry at the end finds connection types by name.
 */
#include "data/sqlite/sqlite3_connection.h"

#include <sqlite3.h>

#include "framework/trace.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

const char* const TraceChannel = "cvsqlite3conn";

// Semicolons count as blanks at both ends, so "  COMMIT; " becomes "COMMIT"; those between two
// statements stay.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n;");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r\n;");
    return text.substr(first, last - first + 1);
}

// The value of "foreign_keys" goes into a PRAGMA: only the words SQLite takes for a switch pass.
std::string ForeignKeysValue(const std::string& value) {
    for (const char* word : {"ON", "OFF", "TRUE", "FALSE", "YES", "NO", "0", "1"})
        if (SameText(Trimmed(value), word))
            return word;
    throw EDatabaseError("Invalid value for parameter foreign_keys: \"" + value + "\"");
}

} // namespace

// ---- TSQLite3Cursor ----

TSQLite3Cursor::TSQLite3Cursor(TSQLite3Connection& connection, const std::string& sql)
    : FConnection(connection), FSQL(sql) {
    if (!connection.Connected())
        throw EDatabaseError("Database not open");
    const char* tail = nullptr;
    int result = sqlite3_prepare_v2(connection.Handle(), sql.c_str(), static_cast<int>(sql.size()), &FStatement,
                                    &tail);
    if (result != SQLITE_OK) {
        // The message is copied before the next SQLite call, which could replace the handle's
        // error text.
        std::string message = connection.ErrorMessage();
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        throw EDatabaseError(message);
    }
    // SQLite answers SQLITE_OK with no statement for text that is empty or holds only comments, so
    // success alone does not prove that there is something to run.
    if (!FStatement)
        throw EDatabaseError("SQL statement not set");
}

TSQLite3Cursor::~TSQLite3Cursor() {
    // Finalizing a null statement does nothing. A live one must be finalized while its connection
    // is still open, since the cursor only refers to the connection and does not own it.
    sqlite3_finalize(FStatement);
}

void TSQLite3Cursor::Check(int result) const {
    FConnection.Check(result);
}

int TSQLite3Cursor::ParamCount() const {
    return sqlite3_bind_parameter_count(FStatement);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary may be passed as
// the value.
void TSQLite3Cursor::Bind(int index, const TSqlValue& value) { BindValue(index, value, SQLITE_TRANSIENT); }

void TSQLite3Cursor::BindInPlace(int index, const TSqlValue& value) { BindValue(index, value, SQLITE_STATIC); }

// Shared by both positional binds; keep decides whether SQLite copies text and blob bytes or goes
// on pointing at them.
void TSQLite3Cursor::BindValue(int index, const TSqlValue& value, void (*keep)(void*)) {
    // SQLite refuses bindings on a statement that has run; a reset keeps the other bindings.
    if (sqlite3_stmt_busy(FStatement) || FState != 0) {
        sqlite3_reset(FStatement);
        FState = 0;
    }
    int result = SQLITE_OK;
    switch (value.Kind) {
    case TSqlValueKind::Null: result = sqlite3_bind_null(FStatement, index); break;
    case TSqlValueKind::Integer: result = sqlite3_bind_int64(FStatement, index, value.Int); break;
    case TSqlValueKind::Float: result = sqlite3_bind_double(FStatement, index, value.Float); break;
    case TSqlValueKind::Text:
        // The explicit size keeps zero bytes inside the text. data() is not null even for an empty
        // string, so empty text binds as '' and not as NULL.
        result = sqlite3_bind_text64(FStatement, index, value.Bytes.data(), value.Bytes.size(), keep, SQLITE_UTF8);
        break;
    case TSqlValueKind::Blob:
        result = sqlite3_bind_blob64(FStatement, index, value.Bytes.data(), value.Bytes.size(), keep);
        break;
    }
    Check(result);
}

// Finds the 1-based index for a name without prefix, or 0 when there is none. The comparison
// respects case. If one name occurs with several prefixes, ":" wins over "@", and "@" over "$".
int TSQLite3Cursor::NamedIndex(const std::string& name) {
    if (!FParamNamesRead) {
        const int count = sqlite3_bind_parameter_count(FStatement);
        for (int i = 1; i <= count; ++i) {
            const char* text = sqlite3_bind_parameter_name(FStatement, i);
            // A plain "?" parameter has no name. It is stored as an empty string to keep position
            // and index in step, and can't match, because a match needs at least the prefix.
            FParamNames.emplace_back(text ? text : "");
        }
        FParamNamesRead = true;
    }
    auto is = [&](int index, char prefix) {
        const std::string& full = FParamNames[static_cast<size_t>(index - 1)];
        return full.size() == name.size() + 1 && full[0] == prefix && full.compare(1, std::string::npos, name) == 0;
    };
    const int count = static_cast<int>(FParamNames.size());
    if (count == 0) return 0;
    // A ":" name is unique in the statement, so the next one after the last bind may answer at once.
    const int next = FLastNamed < count ? FLastNamed + 1 : 1;
    // For ":a, :b, :c" bound in that order the guesses are 1, 2 and 3, and after 3 the guess wraps
    // to 1, ready for the next run. Only ":" is tried here, because it is also first in the search
    // below; a guess on "@" could hide a ":" name.
    if (is(next, ':')) return FLastNamed = next;
    for (const char prefix : {':', '@', '$'})
        for (int i = 1; i <= count; ++i)
            if (is(i, prefix)) return FLastNamed = i;
    return 0;
}

void TSQLite3Cursor::Bind(const std::string& name, const TSqlValue& value) {
    const int index = NamedIndex(name);
    if (index <= 0) throw EDatabaseError("Parameter \"" + name + "\" not found");
    Bind(index, value);
}

// Resetting alone would keep the old values, so a statement used again could run with a parameter
// left over from its last run.
void TSQLite3Cursor::ClearBindings() {
    if (sqlite3_stmt_busy(FStatement) || FState != 0) {
        sqlite3_reset(FStatement);
        FState = 0;
    }
    sqlite3_clear_bindings(FStatement);
}

void TSQLite3Cursor::BindAll(const std::vector<TSqlParam>& params) {
    // Parameters of the statement that the list does not mention keep what they were bound to,
    // which is NULL in a new cursor. An unknown name raises after the earlier ones have been
    // bound.
    for (const TSqlParam& param : params)
        Bind(param.Name, param.Value);
}

void TSQLite3Cursor::Step() {
    // sqlite3_changes keeps the count of the last statement that changed rows: one that changed none (a
    // query, a schema statement) must not answer an earlier statement's count.
    const int64_t before = sqlite3_total_changes64(FConnection.Handle());
    FState = sqlite3_step(FStatement);
    if (FState != SQLITE_ROW && FState != SQLITE_DONE)
        Check(sqlite3_reset(FStatement)); // the reset answers the step's error, errmsg its text
    // The two counters differ: the total includes rows changed by triggers, while
    // sqlite3_changes64 counts those the statement changed directly. The total only tells whether
    // anything happened; the second supplies the answer.
    FRowsAffected = sqlite3_total_changes64(FConnection.Handle()) == before ? 0 : sqlite3_changes64(FConnection.Handle());
}

void TSQLite3Cursor::Execute() {
    sqlite3_reset(FStatement); // an earlier failure was reported already
    try {
        // The first step is taken here so that errors and row counts are known when Execute
        // returns, even if nobody fetches. State 99 marks that row as not yet handed out.
        Step();
        if (FState == SQLITE_ROW)
            FState = 99;
    } catch (...) {
        // A failed statement ends the whole transaction: no later commit may reach the database.
        try {
            // One rollback lowers the count by a single level, so the loop goes on until the
            // outermost level has issued ROLLBACK. At depth 3 that is three calls and one
            // ROLLBACK.
            while (FConnection.TransactionDepth() > 0)
                FConnection.RollbackTransaction();
        } catch (const Exception&) {
            // the statement's own error is the one to report
        }
        throw;
    }
}

// With two rows, Execute stands on row 1 and sets 99. The first call changes 99 to SQLITE_ROW
// without stepping, the second steps to row 2, and the third steps to SQLITE_DONE and answers
// false. Later calls do not step, since a step after the end would run the statement again.
bool TSQLite3Cursor::Fetch() {
    if (FState == 99)
        FState = SQLITE_ROW;
    else if (FState == SQLITE_ROW)
        Step();
    return FState == SQLITE_ROW;
}

int TSQLite3Cursor::ColumnCount() const {
    return sqlite3_column_count(FStatement);
}

std::string TSQLite3Cursor::ColumnName(int column) const {
    const char* name = sqlite3_column_name(FStatement, column);
    return name ? name : "";
}

std::string TSQLite3Cursor::ColumnDeclType(int column) const {
    const char* type = sqlite3_column_decltype(FStatement, column);
    return type ? type : "";
}

TSqlValueKind TSQLite3Cursor::ColumnKind(int column) const {
    return Cell(column).Kind();
}

int64_t TSQLite3Cursor::ColumnInt(int column) const {
    return Cell(column).Int();
}

double TSQLite3Cursor::ColumnFloat(int column) const {
    return Cell(column).Float();
}

std::string TSQLite3Cursor::ColumnText(int column) const {
    return std::string(ColumnTextView(column));
}

std::string TSQLite3Cursor::ColumnBlob(int column) const {
    return std::string(ColumnBlobView(column));
}

std::string_view TSQLite3Cursor::ColumnTextView(int column) const {
    return Cell(column).Text();
}

std::string_view TSQLite3Cursor::ColumnBlobView(int column) const {
    return Cell(column).Blob();
}

// The cell points into the current row and owns nothing, so stepping, resetting or finalizing the
// statement ends its use.
TSQLite3Cursor::TCell TSQLite3Cursor::Cell(int column) const {
    return TCell(sqlite3_column_value(FStatement, column));
}

TSQLite3Cursor::TCellValue TSQLite3Cursor::CellValue(int column) const {
    sqlite3_value* value = sqlite3_column_value(FStatement, column);
    TCellValue cell;
    // The storage class is read before any value, because a converting read may change what SQLite
    // reports as the type. NULL falls to the default and leaves the cell as it was built.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        cell.Kind = TSqlValueKind::Integer;
        cell.Int = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.Kind = TSqlValueKind::Float;
        cell.Float = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
        cell.Kind = TSqlValueKind::Text;
        cell.Bytes = TCell(value).Text();
        break;
    case SQLITE_BLOB:
        cell.Kind = TSqlValueKind::Blob;
        cell.Bytes = TCell(value).Blob();
        break;
    default: break;
    }
    return cell;
}

TSqlValueKind TSQLite3Cursor::TCell::Kind() const {
    switch (sqlite3_value_type(FValue)) {
    case SQLITE_INTEGER: return TSqlValueKind::Integer;
    case SQLITE_FLOAT: return TSqlValueKind::Float;
    case SQLITE_TEXT: return TSqlValueKind::Text;
    case SQLITE_BLOB: return TSqlValueKind::Blob;
    default: return TSqlValueKind::Null;
    }
}

int64_t TSQLite3Cursor::TCell::Int() const {
    return sqlite3_value_int64(FValue);
}

double TSQLite3Cursor::TCell::Float() const {
    return sqlite3_value_double(FValue);
}

// An SQL NULL and an empty text both give an empty view; Kind tells them apart. Numbers are
// converted to their text form.
std::string_view TSQLite3Cursor::TCell::Text() const {
    const unsigned char* text = sqlite3_value_text(FValue);
    int size = sqlite3_value_bytes(FValue); // after the text call: bytes of the UTF-8 form
    return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string_view();
}

std::string_view TSQLite3Cursor::TCell::Blob() const {
    // SQLite answers a null pointer for a blob of length zero as well as for NULL, and both become
    // an empty view.
    const void* data = sqlite3_value_blob(FValue);
    int size = sqlite3_value_bytes(FValue);
    return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string_view();
}

TSqlValue TSQLite3Cursor::Column(int column) const {
    switch (ColumnKind(column)) {
    case TSqlValueKind::Integer: return TSqlValue::Integer(ColumnInt(column));
    case TSqlValueKind::Float: return TSqlValue::Real(ColumnFloat(column));
    case TSqlValueKind::Text: return TSqlValue::Text(ColumnText(column));
    case TSqlValueKind::Blob: return TSqlValue::Blob(ColumnBlob(column));
    default: return TSqlValue::Null();
    }
}

// ---- TSQLite3Connection ----

TSQLite3Connection::TSQLite3Connection() = default;

// A destructor must not throw, so a failing close is swallowed. The call reaches this class's
// Close even for a derived object, whose own part is already destroyed.
TSQLite3Connection::~TSQLite3Connection() {
    try {
        Close();
    } catch (...) {
    }
}

void TSQLite3Connection::SetAuthorizer(TAuthorizer authorizer) {
    // SQLite asks the authorizer only while preparing, so statements prepared under the old one
    // must not be handed out again. On a closed connection the new one is just stored, and Open
    // installs it.
    DropKeptStatements();
    FAuthorizer = std::move(authorizer);
    InstallAuthorizer();
}

void TSQLite3Connection::InstallAuthorizer() {
    if (!FHandle)
        return;
    if (!FAuthorizer) {
        sqlite3_set_authorizer(FHandle, nullptr, nullptr);
        return;
    }
    // The lambda captures nothing, so it can serve as a C callback; the connection travels as the
    // user pointer. An exception must not pass through SQLite's C frames, hence the catch that
    // turns it into a denial.
    auto ask = [](void* self, int action, const char* text1, const char* text2, const char* database,
                  const char* trigger) -> int {
        try {
            return static_cast<TSQLite3Connection*>(self)->FAuthorizer(action, text1, text2, database, trigger);
        } catch (...) {
            return SQLITE_DENY;
        }
    };
    sqlite3_set_authorizer(FHandle, ask, this);
}

void TSQLite3Connection::SetDatabaseName(const std::string& value) {
    if (Connected())
        throw EDatabaseError("Operation cannot be performed on an active database");
    FDatabaseName = value;
}

void TSQLite3Connection::Open() {
    if (Connected())
        return;
    if (FDatabaseName.empty())
        throw EDatabaseError("Database connect string (DatabaseName) not filled in!");
    sqlite3* handle = nullptr;
    int result = sqlite3_open(FDatabaseName.c_str(), &handle);
    if (result != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. It carries the message and
        // has to be closed; without one, only the result code can supply a text.
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        sqlite3_close(handle);
        throw EDatabaseError(message);
    }
    FHandle = handle;
    FTransactionDepth = 0;
    InstallAuthorizer();
    try {
        for (const std::string& param : FParams) {
            // Lines without "=" and names other than foreign_keys are passed over. A bad
            // foreign_keys value raises, and the catch below closes the file again.
            size_t equals = param.find('=');
            if (equals != std::string::npos && SameText(Trimmed(param.substr(0, equals)), "foreign_keys"))
                ExecSQL("PRAGMA foreign_keys =  " + ForeignKeysValue(param.substr(equals + 1)));
        }
        AfterOpen();
    } catch (...) {
        DropKeptStatements(); // a set-up that ran queries before it failed
        sqlite3_close(FHandle);
        FHandle = nullptr;
        throw;
    }
}

void TSQLite3Connection::Close() {
    if (!FHandle)
        return;
    // sqlite3_close refuses while statements exist, so the kept ones go first. A cursor still held
    // by a caller makes the close fail, and the connection then stays open.
    DropKeptStatements();
    int result = sqlite3_close(FHandle);
    if (result != SQLITE_OK)
        Check(result); // statements still open: the handle stays
    FHandle = nullptr;
    // Closing the handle rolls back a transaction left open, so the count starts again from zero.
    FTransactionDepth = 0;
}

namespace {

// Enough for the few statements a program runs again and again; texts made for one run pass through.
constexpr size_t cKeptStatements = 16;

} // namespace

std::unique_ptr<TSQLite3Cursor> TSQLite3Connection::TakeStatement(const std::string& sql) {
    {
        std::lock_guard<std::mutex> lock(FKeptLock);
        // The text must match exactly; another blank or letter case makes it a different
        // statement. A match leaves the list, so two runs can't share one cursor.
        for (auto it = FKept.begin(); it != FKept.end(); ++it)
            if ((*it)->FSQL == sql) {
                std::unique_ptr<TSQLite3Cursor> cursor = std::move(*it);
                FKept.erase(it);
                cursor->ClearBindings();
                return cursor;
            }
    }
    // The epoch before the prepare: a drop while it prepares leaves this one unkept.
    uint64_t epoch = 0;
    {
        std::lock_guard<std::mutex> lock(FKeptLock);
        epoch = FKeptEpoch;
    }
    auto cursor = std::make_unique<TSQLite3Cursor>(*this, sql);
    cursor->FEpoch = epoch;
    return cursor;
}

void TSQLite3Connection::KeepStatement(std::unique_ptr<TSQLite3Cursor> cursor) noexcept {
    if (!cursor)
        return;
    // A statement of another handle (none can outlive a close that succeeded) is only finalized.
    if (!FHandle || sqlite3_db_handle(cursor->FStatement) != FHandle)
        return;
    // The reset ends the run and releases its read lock. The bindings stay until TakeStatement
    // clears them, so values bound in place must not be relied on by a later run.
    sqlite3_reset(cursor->FStatement);
    cursor->FState = 0;
    // Declared before the lock and therefore destroyed after it, so the statement is finalized
    // once the mutex is free.
    std::unique_ptr<TSQLite3Cursor> dropped;
    std::lock_guard<std::mutex> lock(FKeptLock);
    if (cursor->FEpoch != FKeptEpoch) {
        dropped = std::move(cursor); // prepared before a close or another authorizer
        return;
    }
    try {
        FKept.insert(FKept.begin(), std::move(cursor));
    } catch (...) {
        return; // no room: finalized as it goes
    }
    // New ones enter at the front, so the back holds the one kept longest ago. Keeping a
    // seventeenth removes it and leaves sixteen.
    if (FKept.size() > cKeptStatements) {
        dropped = std::move(FKept.back());
        FKept.pop_back();
    }
}

int TSQLite3Connection::KeptStatementCount() const {
    std::lock_guard<std::mutex> lock(FKeptLock);
    return static_cast<int>(FKept.size());
}

void TSQLite3Connection::DropKeptStatements() {
    // The list is swapped out under the lock and its statements are finalized when this local
    // goes, after the lock is released. Raising the epoch in the same locked step keeps a cursor
    // still in use from coming back later.
    std::vector<std::unique_ptr<TSQLite3Cursor>> kept;
    {
        std::lock_guard<std::mutex> lock(FKeptLock);
        kept.swap(FKept);
        ++FKeptEpoch;
    }
}

std::string TSQLite3Connection::ErrorMessage() const {
    return FHandle ? sqlite3_errmsg(FHandle) : "Database not open";
}

void TSQLite3Connection::Check(int result) const {
    // SQLITE_ROW and SQLITE_DONE are the normal answers of a step and not errors. The message
    // belongs to the handle's latest failure, so the check must directly follow the call it
    // judges.
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw EDatabaseError(ErrorMessage());
}

void TSQLite3Connection::ExecSQL(const std::string& sql) {
    if (!FHandle)
        throw EDatabaseError("Database not open");
    // The hook hears of the statement before it runs, so it also sees statements that fail.
    NotifyStatement(sql);
    // Read before the run. The connection's own BEGIN, last COMMIT and last ROLLBACK arrive here
    // with a depth of 0, so they are not mistaken for a statement of the program that ended the
    // transaction.
    bool wasActive = FTransactionDepth > 0;
    char* error = nullptr;
    int result = sqlite3_exec(FHandle, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        // SQLite allocates the error text, so it is copied first and then given back with
        // sqlite3_free.
        std::string message = error ? error : sqlite3_errmsg(FHandle);
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
    KeepTransactionInStep(wasActive, sql);
}

void TSQLite3Connection::KeepTransactionInStep(bool wasActive, const std::string& sql) {
    // Only a statement of the program's own can end the transaction while the counter says it is open: the
    // counter follows, or the next BeginTransaction would issue no BEGIN and the next commit fail.
    if (!FAutoCommit || !wasActive || FCommitting || FTransactionDepth <= 0 || !FHandle ||
        !sqlite3_get_autocommit(FHandle))
        return;
    DebugLog(TraceChannel, "Transaction ended by: " + Trimmed(sql), 0);
    // Autocommit being on again means that no transaction is open in SQLite, however deep the
    // count is. After two BeginTransaction calls and a COMMIT run by the program, the count drops
    // from 2 to 0 at once.
    FTransactionDepth = 0;
}

void TSQLite3Connection::SetOptions(TSqliteOptions value) {
    if (Connected())
        throw EDatabaseError("Operation cannot be performed on an active database");
    FOptions = value;
}

int64_t TSQLite3Connection::ExecuteDirect(const std::string& sql, const std::vector<TSqlParam>& params) {
    BeforeExecuteDirect();
    bool wasActive = FTransactionDepth > 0;
    if (IsDebugging())
        DebugLog(TraceChannel, "Before ExecuteDirect: " + sql, 0);
    // Also stored in the connection, because RowsAffected falls back to it once the handle is
    // closed.
    FRowsAffected = Execute(sql, params);
    if (IsDebugging())
        DebugLog(TraceChannel, "After ExecuteDirect: " + sql, 0);
    KeepTransactionInStep(wasActive, sql);
    return FRowsAffected;
}

void TSQLite3Connection::ExecuteDirectCount(const std::string& sql, int32_t& rowsAffected) {
    ExecuteDirect(sql);
    rowsAffected = static_cast<int32_t>(FRowsAffected);
}

int64_t TSQLite3Connection::Execute(const std::string& sql, const std::vector<TSqlParam>& params) {
    // The cursor lives for this call only and does not enter the kept list. Of a query only the
    // first row is stepped to; the rest is dropped when the cursor is finalized.
    TSQLite3Cursor cursor(*this, sql);
    cursor.BindAll(params);
    cursor.Execute();
    return cursor.RowsAffected();
}

void TSQLite3Connection::ExecuteSQLiteDirect(const std::string& sql, const std::vector<TSqlParam>& params) {
    BeforeExecuteDirect();
    Open();
    if (IsDebugging())
        DebugLog(TraceChannel, "Before ExecuteSQLiteDirectt: " + sql, 0);
    try {
        // Each commit takes off one level and only the last issues COMMIT, so nested transactions
        // need the loop.
        while (FTransactionDepth > 0)
            CommitTransaction();
    } catch (...) {
    }
    if (sql.find_first_not_of(" \t\r\n") == std::string::npos)
        throw EDatabaseError("SQL statement not set");
    // sqlite3_exec runs a whole script but can't bind values; with parameters the text therefore
    // goes through one prepared statement.
    if (params.empty())
        ExecSQL(sql);
    else
        Execute(sql, params);
    if (IsDebugging())
        DebugLog(TraceChannel, "After ExecuteSQLiteDirectt: " + sql, 0);
}

bool TSQLite3Connection::BeginTransaction() {
    if (FTransactionDepth == 0) {
        DebugLog(TraceChannel, "Begin Transaction", 0);
        ExecSQL("BEGIN");
    }
    // Counted only after BEGIN has succeeded, so a failure leaves the depth at 0 and the next call
    // tries BEGIN again.
    ++FTransactionDepth;
    return true;
}

bool TSQLite3Connection::CommitTransaction() {
    // A commit at depth 0 follows a rollback that already ended the transaction: nothing reaches SQLite.
    if (FCommitting || FTransactionDepth <= 0)
        return false;
    // COMMIT passes through the statement hook, which may call back into this connection. The flag
    // makes a commit from there answer false, and it is cleared on both ways out.
    FCommitting = true;
    try {
        // At depth 2 the first call only lowers the count to 1; the second reaches 0 and sends
        // COMMIT.
        if (--FTransactionDepth == 0) {
            DebugLog(TraceChannel, "Commit Transaction", 0);
            ExecSQL("COMMIT");
        }
    } catch (...) {
        FCommitting = false;
        throw;
    }
    FCommitting = false;
    return true;
}

// An inner rollback only lowers the count: nothing is undone until the outermost level is reached.
// Code that must end the transaction now has to call this until the depth is 0, as the cursor's
// Execute does.
bool TSQLite3Connection::RollbackTransaction() {
    if (FTransactionDepth <= 0)
        return false;
    if (--FTransactionDepth == 0) {
        DebugLog(TraceChannel, "Rollback Transaction", 0);
        // SQLite may have ended the transaction itself (some errors roll back at once).
        if (!sqlite3_get_autocommit(FHandle))
            ExecSQL("ROLLBACK");
    }
    return true;
}

std::string TSQLite3Connection::GetConnectionInfo(TConnInfoType kind) const {
    switch (kind) {
    case citServerType: return "SQLite3";
    case citServerVersion:
    // SQLite runs inside the program, so server and client are the same library and share one
    // version.
    case citClientVersion: return std::to_string(sqlite3_libversion_number());
    case citServerVersionString: return sqlite3_libversion();
    case citClientName: return "sqlite3.dll";
    default: return "";
    }
}

// Only builds the query text; the caller runs it. Each kind not listed raises, including those the
// enum names.
std::string TSQLite3Connection::GetSchemaInfoSQL(TSchemaType kind, const std::string& objectName) const {
    switch (kind) {
    case stTables: return "select name as table_name from sqlite_master where type = 'table' order by 1";
    case stSysTables: return "select 'sqlite_master' as table_name";
    case stColumns: {
        // The name is quoted so that no name can end the literal.
        std::string quoted;
        for (char c : objectName)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return "pragma table_info('" + quoted + "')";
    }
    default: throw EDatabaseError("The metadata is not available for this type of database.");
    }
}

std::vector<std::string> TSQLite3Connection::GetFieldNames(const std::string& table) {
    std::vector<std::string> names;
    TSQLite3Cursor cursor(*this, "SELECT name FROM pragma_table_info(?)");
    cursor.Bind(1, TSqlValue::Text(table));
    cursor.Execute();
    // A table that does not exist yields no rows here, so the result is an empty list and not an
    // error.
    while (cursor.Fetch())
        names.push_back(cursor.ColumnText(0));
    return names;
}

std::vector<TSQLiteIndexDef> TSQLite3Connection::IndexDefs(const std::string& table) {
    // The table-valued pragma forms take the names as bound values.
    std::string keyFields;
    {
        TSQLite3Cursor cursor(*this, "SELECT name, pk FROM pragma_table_info(?)");
        cursor.Bind(1, TSqlValue::Text(table));
        cursor.Execute();
        // pk is 0 for a column outside the primary key and its place in the key, from 1,
        // otherwise. Key columns id and lang give "id;lang".
        while (cursor.Fetch())
            if (cursor.ColumnInt(1) >= 1) {
                if (!keyFields.empty()) keyFields += ';';
                keyFields += cursor.ColumnText(0);
            }
    }
    std::vector<TSQLiteIndexDef> result;
    {
        TSQLite3Cursor cursor(*this, "SELECT name, \"unique\" FROM pragma_index_list(?)");
        cursor.Bind(1, TSqlValue::Text(table));
        cursor.Execute();
        while (cursor.Fetch()) {
            TSQLiteIndexDef def;
            def.Name = cursor.ColumnText(0);
            def.Unique = cursor.ColumnInt(1) == 1;
            result.push_back(def);
        }
    }
    // The first query is finished before this loop, so the details of each index are read with no
    // other cursor of this method open.
    for (TSQLiteIndexDef& def : result) {
        TSQLite3Cursor cursor(*this, "SELECT name FROM pragma_index_info(?)");
        cursor.Bind(1, TSqlValue::Text(def.Name));
        cursor.Execute();
        while (cursor.Fetch()) {
            if (!def.Fields.empty()) def.Fields += ';';
            def.Fields += cursor.ColumnText(0);
        }
        // An index counts as primary when its joined column list is the same text as the key's.
        // The empty test keeps a table without a key from matching an index without named columns.
        def.Primary = !keyFields.empty() && def.Fields == keyFields;
    }
    // Added because an INTEGER PRIMARY KEY has no index of its own in SQLite's list. A key that
    // does have one therefore appears under both names.
    if (!keyFields.empty())
        result.push_back({"$PRIMARY_KEY$", keyFields, true, true});
    return result;
}

int64_t TSQLite3Connection::RowsAffected() const {
    return FHandle ? sqlite3_changes(FHandle) : FRowsAffected;
}

// ---- connection definitions ----

namespace {

// Built on first use, so registrations made during static initialization find it ready whatever
// the order of the source files.
std::vector<TConnectionDef>& ConnectionDefs() {
    static std::vector<TConnectionDef> defs;
    return defs;
}

struct TSQLite3Registration {
    // This constructor finishes after the list and the definition it uses have been built. Statics
    // are destroyed in reverse order, so both still exist when the destructor removes the entry.
    TSQLite3Registration() { RegisterConnection(TSQLite3ConnectionDef()); }
    ~TSQLite3Registration() { UnRegisterConnection(TSQLite3ConnectionDef().TypeName); }
};
const TSQLite3Registration SQLite3Registration;

} // namespace

void RegisterConnection(const TConnectionDef& def) {
    // Removing the name first makes a second registration replace the earlier one, even if the
    // letter case differs.
    UnRegisterConnection(def.TypeName);
    ConnectionDefs().push_back(def);
}

void UnRegisterConnection(const std::string& typeName) {
    auto& defs = ConnectionDefs();
    std::erase_if(defs, [&](const TConnectionDef& def) { return SameText(def.TypeName, typeName); });
}

// The pointer leads into the list, so it may be used only until the next registration or removal,
// which can move the entries.
const TConnectionDef* GetConnectionDef(const std::string& typeName) {
    for (const TConnectionDef& def : ConnectionDefs())
        if (SameText(def.TypeName, typeName))
            return &def;
    return nullptr;
}

const TConnectionDef& TSQLite3ConnectionDef() {
    static const TConnectionDef def{"SQLite3", "Connect to a SQLite3 database directly via the client library",
                                    "sqlite3.dll", [] { return new TSQLite3Connection(); }};
    return def;
}

} // namespace zf
