#include "data/sqlite/script_sql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>

#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/sqlite3_connection.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

thread_local TScriptSqlGuard* gInnermost = nullptr;

// Pragmas that only report: those answering for a named table or index, and settings read without a value.
constexpr std::string_view kReportingPragmas[] = {
    "table_info", "table_xinfo", "table_list", "index_list", "index_info", "index_xinfo", "foreign_key_list",
    "foreign_key_check", "integrity_check", "quick_check", "collation_list", "database_list", "function_list",
    "module_list", "pragma_list", "compile_options"};
constexpr std::string_view kReadableSettings[] = {
    "application_id", "user_version", "schema_version", "data_version", "page_count", "page_size",
    "freelist_count", "encoding", "journal_mode", "synchronous", "foreign_keys", "cache_size", "temp_store",
    "auto_vacuum", "busy_timeout", "query_only", "recursive_triggers", "max_page_count"};

bool Listed(const char* name, std::span<const std::string_view> names) {
    const std::string lower = name ? LowerCase(name) : std::string();
    return std::find(names.begin(), names.end(), lower) != names.end();
}

// What a script may not do, in the words of the refusal; empty when the action is allowed.
std::string Forbidden(int action, const char* text1, const char* text2) {
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return "attach or detach databases";
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE: return "change the schema";
    case SQLITE_PRAGMA:
        if (Listed(text1, kReportingPragmas) || (!text2 && Listed(text1, kReadableSettings))) return "";
        return std::string("set the pragma ") + (text1 ? text1 : "");
    case SQLITE_FUNCTION: return text2 && SameText(text2, "load_extension") ? "load extensions" : "";
    default: return "";
    }
}

// Whether the statement's first word is VACUUM: it writes a whole new database file (VACUUM INTO any file),
// and SQLite asks the authorizer about that only while the statement runs.
bool IsVacuum(std::string_view sql) {
    size_t at = 0;
    for (;;) {
        while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
        if (sql.compare(at, 2, "--") == 0) {
            at = sql.find('\n', at);
            if (at == std::string_view::npos) return false;
        } else if (sql.compare(at, 2, "/*") == 0) {
            at = sql.find("*/", at + 2);
            if (at == std::string_view::npos) return false;
            at += 2;
        } else {
            break;
        }
    }
    return SameText(sql.substr(at, 6), "VACUUM") &&
           (at + 6 == sql.size() || !std::isalnum(static_cast<unsigned char>(sql[at + 6])));
}

} // namespace

TScriptSqlGuard::TScriptSqlGuard(TSQLite3Connection& connection, std::function<bool()> stopped)
    : FConnection(connection), FStopped(std::move(stopped)), FOuter(gInnermost) {
    FConnection.Open();
    LockDBXOM(this);
    // SQLite's defensive mode keeps the schema table and the database file's inner structures out of
    // reach of any statement (SQLite reports the reads of the schema table as updates to an authorizer).
    sqlite3_db_config(FConnection.Handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &FWasDefensive);
    sqlite3_db_config(FConnection.Handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    FOwnAuthorizer = FConnection.Authorizer();
    FConnection.SetAuthorizer([this](int action, const char* text1, const char* text2, const char* database,
                                     const char* trigger) {
        const int mine = Authorize(action, text1, text2);
        if (mine != SQLITE_OK || !FOwnAuthorizer) return mine;
        return FOwnAuthorizer(action, text1, text2, database, trigger);
    });
    // The program sets no progress handler of its own; an outer guard on the same connection has set this one.
    if (!FOuter || &FOuter->FConnection != &FConnection)
        sqlite3_progress_handler(FConnection.Handle(), 1000, [](void* self) -> int {
            auto* guard = static_cast<TScriptSqlGuard*>(self);
            return guard->FStopped && guard->FStopped() ? 1 : 0;
        }, this);
    gInnermost = this;
}

TScriptSqlGuard::~TScriptSqlGuard() {
    gInnermost = FOuter;
    if (FConnection.Handle() && (!FOuter || &FOuter->FConnection != &FConnection))
        sqlite3_progress_handler(FConnection.Handle(), 0, nullptr, nullptr);
    FConnection.SetAuthorizer(std::move(FOwnAuthorizer));
    if (FConnection.Handle()) sqlite3_db_config(FConnection.Handle(), SQLITE_DBCONFIG_DEFENSIVE, FWasDefensive, nullptr);
    UnLockDBXOM(this);
}

int TScriptSqlGuard::Authorize(int action, const char* text1, const char* text2) {
    std::string refusal = Forbidden(action, text1, text2);
    // The statements of the query's own transaction are prepared after the script's text was vetted.
    if (refusal.empty() && FVetting && (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT))
        refusal = "control transactions";
    if (refusal.empty()) return SQLITE_OK;
    if (FRefusal.empty()) FRefusal = std::move(refusal);
    return SQLITE_DENY;
}

bool TScriptSqlGuard::Vet(const std::string& sql) {
    struct TVetting {
        TScriptSqlGuard& Guard;
        explicit TVetting(TScriptSqlGuard& guard) : Guard(guard) {
            Guard.FVetting = true;
            Guard.FRefusal.clear();
        }
        ~TVetting() { Guard.FVetting = false; }
    } vetting(*this);
    sqlite3* db = FConnection.Handle();
    const char* const end = sql.data() + sql.size();
    auto prepare = [db, end](const char* from, sqlite3_stmt** statement, const char** tail) {
        return sqlite3_prepare_v2(db, from, static_cast<int>(end - from), statement, tail);
    };
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int result = prepare(sql.data(), &statement, &tail);
    const bool readOnly = statement == nullptr || sqlite3_stmt_readonly(statement) != 0;
    sqlite3_finalize(statement);
    if (!FRefusal.empty()) throw EDatabaseError("Scripts may not " + FRefusal);
    if (result != SQLITE_OK) FConnection.Check(result);
    if (IsVacuum(std::string_view(sql.data(), static_cast<size_t>((tail ? tail : end) - sql.data()))))
        throw EDatabaseError("Scripts may not vacuum the database");
    // What follows the first statement may only be blanks, semicolons and comments.
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int more = prepare(tail, &next, &after);
        sqlite3_finalize(next);
        if (more != SQLITE_OK || next || !FRefusal.empty())
            throw EDatabaseError("The SQL text holds more than one statement; scripts run one at a time, and none of it ran");
        if (after <= tail) break;
        tail = after;
    }
    return readOnly;
}

} // namespace zf
