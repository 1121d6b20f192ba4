#include "platform/win32/registry.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Root keys are rows of their own whose ids are the HKEY constants; every other key row gets a larger id.
constexpr HKEY kRootKeys[] = {HKEY_CLASSES_ROOT,     HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
                              HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};

// Names are kept as written and found by their fold, the upper-case form Windows compares.
const char* const kSchema[] = {
    "create table if not exists regKey (id integer primary key, parent integer not null, name text not null, "
    "fold text not null, unique (parent, fold))",
    "create table if not exists regValue (keyId integer not null, name text not null, fold text not null, "
    "type integer not null, data blob not null, primary key (keyId, fold))",
};

// The key itself and every key below it.
constexpr char kSubtree[] = "with recursive sub(id) as (select ?1 union all select k.id from regKey k join "
                            "sub on k.parent = sub.id) ";

constexpr char kSaveHeader[] = "ZFREG1";

std::mutex gFolderLock;
std::string gFolderName = "zuffalo";

std::string Fold(const std::string& name) {
    return AnsiUpperCase(name);
}

bool IsRoot(int64_t id) {
    for (HKEY root : kRootKeys)
        if (static_cast<int64_t>(root) == id) return true;
    return false;
}

// Key levels; empty levels (doubled or outer backslashes) are skipped.
std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> levels;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string::npos) end = key.size();
        if (end > start) levels.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return levels;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool Unhex(const std::string& hex, std::string& bytes) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

[[noreturn]] void DbError(sqlite3* db) {
    throw ERegistryException(std::string("Registry store error: ") + sqlite3_errmsg(db));
}

// Prepared statements kept per connection for their next use: a settings read runs the same few
// statements again and again, and preparing one cost more than running it. A statement in use is out of
// the cache, so two threads on one connection never share one; a connection's statements are finalized
// before it closes. Each text's idle list stays where it is until then, so a statement in use goes back to
// it without a second look-up.
class StatementCache {
public:
    using TIdle = std::vector<sqlite3_stmt*>;

    // One idle statement of the text on the connection, or none; idle is the text's list either way.
    sqlite3_stmt* Take(sqlite3* db, std::string_view sql, TIdle*& idle) {
        std::lock_guard guard(FLock);
        std::map<std::string, TIdle, std::less<>>& texts = FIdle[db];
        auto it = texts.find(sql);
        if (it == texts.end()) it = texts.emplace(std::string(sql), TIdle()).first;
        idle = &it->second;
        if (idle->empty()) return nullptr;
        sqlite3_stmt* stmt = idle->back();
        idle->pop_back();
        return stmt;
    }
    // Reset, its parameters cleared, and kept; finalized when enough like it are idle already.
    void Give(TIdle* idle, sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        {
            std::lock_guard guard(FLock);
            if (idle->size() < kMaxIdle) {
                idle->push_back(stmt);
                return;
            }
        }
        sqlite3_finalize(stmt);
    }
    void Drop(sqlite3* db) {
        std::lock_guard guard(FLock);
        auto it = FIdle.find(db);
        if (it == FIdle.end()) return;
        for (auto& [sql, idle] : it->second)
            for (sqlite3_stmt* stmt : idle) sqlite3_finalize(stmt);
        FIdle.erase(it);
    }

private:
    static constexpr size_t kMaxIdle = 4;
    std::mutex FLock;
    std::map<sqlite3*, std::map<std::string, TIdle, std::less<>>> FIdle;
};

StatementCache& Statements() {
    static StatementCache* cache = new StatementCache; // never freed: connections may close at exit
    return *cache;
}

void CloseStore(sqlite3* db) {
    Statements().Drop(db);
    sqlite3_close_v2(db);
}

// One prepared statement; every key and value name reaches SQLite as a bound parameter.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : FDb(db), FStmt(Statements().Take(db, sql, FIdle)) {
        if (!FStmt &&
            sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &FStmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(FStmt);
            DbError(db);
        }
    }
    ~Statement() { Statements().Give(FIdle, FStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(FStmt, index, value));
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        Check(
            sqlite3_bind_text(FStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int index, const void* data, int size) {
        // A zero-length blob, never NULL: the column is not null.
        Check(size ? sqlite3_bind_blob(FStmt, index, data, size, SQLITE_TRANSIENT)
                   : sqlite3_bind_zeroblob(FStmt, index, 0));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        DbError(FDb);
    }
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int column) const { return sqlite3_column_int64(FStmt, column); }
    std::string Text(int column) const {
        const void* p = sqlite3_column_blob(FStmt, column);
        int n = sqlite3_column_bytes(FStmt, column);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) DbError(FDb);
    }
    sqlite3* FDb;
    StatementCache::TIdle* FIdle = nullptr;
    sqlite3_stmt* FStmt = nullptr;
};

// How long a connection waits for another's lock before it gives up.
constexpr int kBusyMilliseconds = 30000;

int TryExec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw ERegistryException("Registry store error: " + text);
    }
    sqlite3_free(message);
    return rc;
}

void Exec(sqlite3* db, const char* sql) {
    if (TryExec(db, sql) != SQLITE_OK) DbError(db);
}

// Turning a file to WAL needs it alone for a moment, and SQLite answers "database is locked" at once,
// without its busy handler, while another connection reads it (two programs opening a new file): try
// again until the busy time is over.
void UseWal(sqlite3* db) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    while (TryExec(db, "pragma journal_mode = wal") != SQLITE_OK) {
        if (std::chrono::steady_clock::now() >= until) DbError(db);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A write transaction: taken at once (so two writers queue on the busy timeout instead of failing on an
// upgrade), rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : FDb(db) { Exec(db, "begin immediate"); }
    ~Transaction() {
        if (!FDone) sqlite3_exec(FDb, "rollback", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Exec(FDb, "commit");
        FDone = true;
    }

private:
    sqlite3* FDb;
    bool FDone = false;
};

bool KeyRowExists(sqlite3* db, int64_t id) {
    Statement s(db, "select 1 from regKey where id = ?1");
    s.Bind(1, id);
    return s.Step();
}

int64_t ChildKey(sqlite3* db, int64_t parent, const std::string& name) {
    Statement s(db, "select id from regKey where parent = ?1 and fold = ?2");
    s.Bind(1, parent).Bind(2, Fold(name));
    return s.Step() ? s.Int(0) : 0;
}

// Paths up to this many levels are looked up in one statement; SQLite joins at most 64 tables.
constexpr size_t kJoinedLevels = 32;

// "select kN.id from regKey k0 join regKey k1 on k1.parent = k0.id and k1.fold = ?2 ... where k0.id = ?1":
// the base row, then each level below the one before, as ChildKey finds one level.
const std::string& PathQuery(size_t levels) {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        for (size_t n = 0; n <= kJoinedLevels; ++n) {
            std::string sql = "select k";
            sql.append(std::to_string(n)).append(".id from regKey k0");
            for (size_t i = 1; i <= n; ++i) {
                const std::string k = std::to_string(i);
                sql.append(" join regKey k").append(k).append(" on k").append(k).append(".parent = k");
                sql.append(std::to_string(i - 1)).append(".id and k").append(k).append(".fold = ?");
                sql.append(std::to_string(i + 1));
            }
            made.push_back(sql.append(" where k0.id = ?1"));
        }
        return made;
    }();
    return texts[levels];
}

// The id of the last of the levels below base, or 0 when base or a level is missing.
int64_t PathKey(sqlite3* db, int64_t base, const std::vector<std::string>& levels) {
    Statement s(db, PathQuery(levels.size()));
    s.Bind(1, base);
    for (size_t i = 0; i < levels.size(); ++i)
        s.Bind(static_cast<int>(i + 2), Fold(levels[i]));
    return s.Step() ? s.Int(0) : 0;
}

int64_t AddChildKey(sqlite3* db, int64_t parent, const std::string& name) {
    Statement s(db, "insert into regKey (parent, name, fold) values (?1, ?2, ?3)");
    s.Bind(1, parent).Bind(2, name).Bind(3, Fold(name));
    s.Run();
    return sqlite3_last_insert_rowid(db);
}

struct ChildRow {
    int64_t Id;
    std::string Name;
};

std::vector<ChildRow> ChildKeys(sqlite3* db, int64_t parent) {
    std::vector<ChildRow> rows;
    Statement s(db, "select id, name from regKey where parent = ?1 order by fold");
    s.Bind(1, parent);
    while (s.Step())
        rows.push_back({s.Int(0), s.Text(1)});
    return rows;
}

void DeleteSubtree(sqlite3* db, int64_t id, bool keepKey) {
    Statement values(db, std::string(kSubtree) + "delete from regValue where keyId in sub");
    values.Bind(1, id).Run();
    Statement keys(db, std::string(kSubtree) + "delete from regKey where id in sub and id <> ?2");
    keys.Bind(1, id).Bind(2, keepKey ? id : int64_t{0}).Run();
}

void CopyValues(sqlite3* db, int64_t from, int64_t to) {
    Statement s(db, "insert into regValue (keyId, name, fold, type, data) "
                    "select ?2, name, fold, type, data from regValue where keyId = ?1");
    s.Bind(1, from).Bind(2, to).Run();
}

void CopySubtree(sqlite3* db, int64_t from, int64_t to) {
    CopyValues(db, from, to);
    for (const ChildRow& child : ChildKeys(db, from))
        CopySubtree(db, child.Id, AddChildKey(db, to, child.Name));
}

// Throws ERegistryFileDamaged unless the file is empty or holds this store's tables alone, with their
// columns.
void CheckIsStore(sqlite3* db, const std::string& fileName) {
    const auto damaged = [&](const std::string& why) {
        throw ERegistryFileDamaged("The settings file \"" + fileName + "\" " + why);
    };
    const auto columns = [&](const std::string& table) {
        std::string names;
        Statement s(db, "select name from pragma_table_info(?1)");
        s.Bind(1, table);
        while (s.Step())
            names += s.Text(0) + ",";
        return names;
    };
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table'", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_errcode(db) & 0xFF;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            damaged(std::string("is damaged: ") + sqlite3_errmsg(db));
        DbError(db);
    }
    for (const std::string& table : tables) {
        const char* expected = table == "regKey"     ? "id,parent,name,fold,"
                               : table == "regValue" ? "keyId,name,fold,type,data,"
                                                     : nullptr;
        if (!expected || columns(table) != expected)
            damaged("holds another program's table \"" + table + "\"");
    }
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

} // namespace

std::string RegistryFolderName() {
    std::lock_guard guard(gFolderLock);
    return gFolderName;
}

void SetRegistryFolderName(const std::string& name) {
    std::lock_guard guard(gFolderLock);
    gFolderName = name;
}

std::string DefaultRegistryFileName() {
    // XDG: a relative $XDG_CONFIG_HOME is invalid and ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder = config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
    return folder + "/" + RegistryFolderName() + "/registry.sqlite";
}

TRegistry::TRegistry(uint32_t access, const std::string& fileName)
    : FFileName(fileName.empty() ? DefaultRegistryFileName() : fileName), FAccess(access) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(FFileName).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The settings hold sign-in tokens and passwords: a new file is the user's alone, and SQLite gives its
    // journal the same mode. An existing file keeps the mode its owner gave it.
    if (int fd = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    // A cache of its own even once the process's database connections have turned SQLite's shared cache
    // on: in a shared one, a write of another registry of this process met a running read with "table is
    // locked" at once, past the busy timeout, where between programs it waits for the read to end.
    int rc = sqlite3_open_v2(FFileName.c_str(), &FDb,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX |
                                 SQLITE_OPEN_PRIVATECACHE,
                             nullptr);
    try {
        if (rc != SQLITE_OK) {
            throw ERegistryException("Unable to open registry file \"" + FFileName +
                                     "\": " + (FDb ? sqlite3_errmsg(FDb) : "out of memory"));
        }
        sqlite3_busy_timeout(FDb, kBusyMilliseconds);
        CheckIsStore(FDb, FFileName);
        UseWal(FDb);
        // With WAL, NORMAL keeps the file whole through any crash; only a power loss may drop the last
        // commits.
        Exec(FDb, "pragma synchronous = normal");
        Transaction t(FDb);
        for (const char* sql : kSchema)
            Exec(FDb, sql);
        for (HKEY root : kRootKeys) {
            // Parent 0 and the id as name, so the roots never meet the unique (parent, fold).
            Statement s(FDb, "insert or ignore into regKey (id, parent, name, fold) values (?1, 0, ?2, ?2)");
            s.Bind(1, static_cast<int64_t>(root)).Bind(2, std::to_string(root)).Run();
        }
        t.Commit();
    } catch (...) {
        CloseStore(FDb);
        FDb = nullptr;
        throw;
    }
}

TRegistry::~TRegistry() {
    CloseStore(FDb);
}

void TRegistry::SetRootKey(HKEY value) {
    CloseKey();
    FRootKey = value;
}

int64_t TRegistry::BaseKey(const std::string& key) const {
    if (!key.empty() && key[0] == '\\') return static_cast<int64_t>(FRootKey);
    return ValueKey();
}

int64_t TRegistry::FindKey(int64_t base, const std::string& key, bool create) {
    const std::vector<std::string> levels = SplitKey(key);
    if (!create && levels.size() <= kJoinedLevels) return KnownKey(base, levels);
    if (!KeyRowExists(FDb, base)) return 0;
    int64_t id = base;
    for (const std::string& level : levels) {
        int64_t child = ChildKey(FDb, id, level);
        if (!child) {
            if (!create) return 0;
            child = AddChildKey(FDb, id, level);
        }
        id = child;
    }
    return id;
}

int64_t TRegistry::KnownKey(int64_t base, const std::vector<std::string>& levels) {
    // Only a read transaction's snapshot is sure to stay as the data version says; the version changes
    // with every commit to the file, this connection's own among them.
    if (sqlite3_txn_state(FDb, "main") != SQLITE_TXN_READ) return PathKey(FDb, base, levels);
    unsigned version = 0;
    if (sqlite3_file_control(FDb, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return PathKey(FDb, base, levels);
    if (version != FKnownVersion || FKnownKeys.size() >= kKnownKeysKept) {
        FKnownKeys.clear();
        FKnownVersion = version;
    }
    std::string path = std::to_string(base);
    for (const std::string& level : levels)
        path.append("\\").append(Fold(level));
    if (auto it = FKnownKeys.find(path); it != FKnownKeys.end()) return it->second;
    const int64_t id = PathKey(FDb, base, levels);
    if (id) FKnownKeys.emplace(std::move(path), id);
    return id;
}

void TRegistry::CheckWrite(uint32_t right, const std::string& name, const char* message) const {
    uint32_t granted = FCurrentKey ? FKeyAccess : FAccess;
    if ((granted & right) != right) throw ERegistryException(std::string(message) + " \"" + name + "\"");
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    int64_t id;
    if (canCreate) {
        if (!(FAccess & KEY_CREATE_SUB_KEY)) {
            id = FindKey(BaseKey(key), key, false);
        } else {
            Transaction t(FDb);
            id = FindKey(BaseKey(key), key, true);
            t.Commit();
        }
    } else {
        id = FindKey(BaseKey(key), key, false);
    }
    if (!id) return false;
    std::string path =
        key.empty() || key[0] == '\\' || FCurrentPath.empty() ? key : FCurrentPath + "\\" + key;
    CloseKey();
    FCurrentKey = static_cast<HKEY>(id);
    FCurrentPath = path;
    FKeyAccess = FAccess;
    return true;
}

TRegistry::TReading::TReading(TRegistry* reg) : FReg(reg), FBegun(sqlite3_get_autocommit(reg->FDb) != 0) {
    if (!FBegun) return;
    Statement(FReg->FDb, "begin").Run();
    // The snapshot is taken now, not at the first read, so the reads inside may rely on its data version.
    try {
        Statement(FReg->FDb, "pragma schema_version").Run();
    } catch (const ERegistryException&) {
        sqlite3_exec(FReg->FDb, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

TRegistry::TReading::~TReading() {
    if (!FBegun) return;
    // Ending a read gives back its locks and cannot lose a change; should it fail, the rollback does.
    try {
        Statement(FReg->FDb, "commit").Run();
    } catch (const ERegistryException&) {
        sqlite3_exec(FReg->FDb, "rollback", nullptr, nullptr, nullptr);
    }
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    uint32_t saved = FAccess;
    FAccess = KEY_READ;
    bool result = OpenKey(key, false);
    FAccess = saved;
    return result;
}

void TRegistry::CloseKey() {
    FCurrentKey = 0;
    FCurrentPath.clear();
    FKeyAccess = 0;
}

bool TRegistry::CreateKey(const std::string& key) {
    if (!(FAccess & KEY_CREATE_SUB_KEY)) throw ERegistryException("Failed to create key: \"" + key + "\"");
    Transaction t(FDb);
    int64_t id = FindKey(BaseKey(key), key, true);
    if (!id) throw ERegistryException("Failed to create key: \"" + key + "\"");
    t.Commit();
    return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
    Transaction t(FDb);
    int64_t id = FindKey(BaseKey(key), key, false);
    if (!id || IsRoot(id)) return false;
    DeleteSubtree(FDb, id, false);
    t.Commit();
    return true;
}

bool TRegistry::KeyExists(const std::string& key) {
    return FindKey(BaseKey(key), key, false) != 0;
}

bool TRegistry::HasSubKeys() {
    Statement s(FDb, "select 1 from regKey where parent = ?1 limit 1");
    s.Bind(1, ValueKey());
    return s.Step();
}

std::vector<std::string> TRegistry::GetKeyNames() {
    std::vector<std::string> names;
    for (const ChildRow& row : ChildKeys(FDb, ValueKey()))
        names.push_back(row.Name);
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    Statement s(FDb, "select name from regValue where keyId = ?1 order by fold");
    s.Bind(1, ValueKey());
    while (s.Step())
        names.push_back(s.Text(0));
    return names;
}

void TRegistry::GetKeyNames(TStrings* strings) {
    strings->Clear();
    strings->AddStrings(GetKeyNames());
}

void TRegistry::GetValueNames(TStrings* strings) {
    strings->Clear();
    strings->AddStrings(GetValueNames());
}

void TRegistry::MoveKey(const std::string& oldName, const std::string& newName, bool del) {
    Transaction t(FDb);
    int64_t source = FindKey(BaseKey(oldName), oldName, false);
    if (!source || IsRoot(source) || FindKey(BaseKey(newName), newName, false)) return;
    std::vector<std::string> levels = SplitKey(newName);
    if (levels.empty()) return;
    std::string last = levels.back();
    levels.pop_back();
    std::string parentPath = newName[0] == '\\' ? "\\" : "";
    for (const std::string& level : levels)
        parentPath += level + "\\";
    int64_t parent = FindKey(BaseKey(newName), parentPath, true);
    for (int64_t up = parent; up;) { // the target must not lie inside the source
        if (up == source) return;
        Statement s(FDb, "select parent from regKey where id = ?1");
        s.Bind(1, up);
        up = s.Step() ? s.Int(0) : 0;
    }
    if (del) {
        Statement s(FDb, "update regKey set parent = ?2, name = ?3, fold = ?4 where id = ?1");
        s.Bind(1, source).Bind(2, parent).Bind(3, last).Bind(4, Fold(last)).Run();
    } else {
        CopySubtree(FDb, source, AddChildKey(FDb, parent, last));
    }
    t.Commit();
}

bool TRegistry::SaveKey(const std::string& key, const std::string& fileName) {
    std::ostringstream out;
    {
        Transaction t(FDb); // one consistent view of the key
        int64_t id = FindKey(BaseKey(key), key, false);
        if (!id) return false;
        out << kSaveHeader << '\n';
        auto save = [&](auto&& self, int64_t keyId, const std::string& path) -> void {
            out << "K " << Hex(path) << '\n';
            Statement s(FDb, "select name, type, data from regValue where keyId = ?1 order by fold");
            s.Bind(1, keyId);
            while (s.Step())
                out << "V " << Hex(s.Text(0)) << ' ' << s.Int(1) << ' ' << Hex(s.Text(2)) << '\n';
            for (const ChildRow& child : ChildKeys(FDb, keyId))
                self(self, child.Id, path.empty() ? child.Name : path + "\\" + child.Name);
        };
        save(save, id, "");
        t.Commit();
    }
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    return file.good();
}

bool TRegistry::RestoreKey(const std::string& key, const std::string& fileName) {
    struct SavedValue {
        std::string Name;
        int64_t Type;
        std::string Data;
    };
    struct SavedKey {
        std::string Path;
        std::vector<SavedValue> Values;
    };
    std::vector<SavedKey> saved;
    std::ifstream file(fileName, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line) || line != kSaveHeader) return false;
    while (std::getline(file, line)) {
        if (line.rfind("K ", 0) == 0) {
            SavedKey k;
            if (!Unhex(line.substr(2), k.Path)) return false;
            saved.push_back(std::move(k));
        } else if (line.rfind("V ", 0) == 0 && !saved.empty()) {
            size_t a = line.find(' ', 2), b = a == std::string::npos ? a : line.find(' ', a + 1);
            if (b == std::string::npos) return false;
            SavedValue v;
            char* end = nullptr;
            std::string type = line.substr(a + 1, b - a - 1);
            v.Type = std::strtoll(type.c_str(), &end, 10);
            if (type.empty() || *end || !Unhex(line.substr(2, a - 2), v.Name) ||
                !Unhex(line.substr(b + 1), v.Data))
                return false;
            saved.back().Values.push_back(std::move(v));
        } else {
            return false;
        }
    }
    if (saved.empty() || !saved.front().Path.empty()) return false;
    Transaction t(FDb);
    int64_t id = FindKey(BaseKey(key), key, true);
    if (!id) return false;
    DeleteSubtree(FDb, id, true);
    for (const SavedKey& k : saved) {
        int64_t target = FindKey(id, k.Path, true);
        for (const SavedValue& v : k.Values) {
            Statement s(FDb, "insert or replace into regValue (keyId, name, fold, type, data) values (?1, "
                             "?2, ?3, ?4, ?5)");
            s.Bind(1, target).Bind(2, v.Name).Bind(3, Fold(v.Name)).Bind(4, v.Type);
            s.BindBlob(5, v.Data.data(), static_cast<int>(v.Data.size())).Run();
        }
    }
    t.Commit();
    return true;
}

bool TRegistry::ReadData(const std::string& name, TRegDataType& type, std::string& data) {
    Statement s(FDb, "select type, data from regValue where keyId = ?1 and fold = ?2");
    s.Bind(1, ValueKey()).Bind(2, Fold(name));
    if (!s.Step()) {
        type = rdUnknown;
        data.clear();
        return false;
    }
    type = static_cast<TRegDataType>(s.Int(0));
    data = s.Text(1);
    return true;
}

bool TRegistry::ValueExists(const std::string& name) {
    TRegDataType type;
    std::string data;
    return ReadData(name, type, data);
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) {
    std::string data;
    bool found = ReadData(name, info.RegData, data);
    info.DataSize = static_cast<int>(data.size());
    if (found && (info.RegData == rdString || info.RegData == rdExpandString)) ++info.DataSize;
    return found;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
    TRegDataInfo info;
    GetDataInfo(name, info);
    return info.RegData;
}

int TRegistry::GetDataSize(const std::string& name) {
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

void TRegistry::PutData(const std::string& name, TRegDataType type, const void* data, int size) {
    CheckWrite(KEY_SET_VALUE, name, "Failed to set data for value");
    Transaction t(FDb);
    int64_t key = ValueKey();
    if (!KeyRowExists(FDb, key)) throw ERegistryException("Failed to set data for value \"" + name + "\"");
    // A value written again keeps the name it was made with, as the Windows registry keeps it.
    Statement s(FDb, "insert into regValue (keyId, name, fold, type, data) values (?1, ?2, ?3, ?4, ?5) "
                     "on conflict (keyId, fold) do update set type = excluded.type, data = excluded.data");
    s.Bind(1, key).Bind(2, name).Bind(3, Fold(name)).Bind(4, static_cast<int64_t>(type));
    s.BindBlob(5, data, size).Run();
    t.Commit();
}

bool TRegistry::DeleteValue(const std::string& name) {
    CheckWrite(KEY_SET_VALUE, name, "Failed to set data for value");
    Transaction t(FDb);
    Statement s(FDb, "delete from regValue where keyId = ?1 and fold = ?2");
    s.Bind(1, ValueKey()).Bind(2, Fold(name)).Run();
    bool deleted = sqlite3_changes(FDb) > 0;
    t.Commit();
    return deleted;
}

void TRegistry::RenameValue(const std::string& oldName, const std::string& newName) {
    CheckWrite(KEY_SET_VALUE, newName, "Failed to set data for value");
    Transaction t(FDb);
    int64_t key = ValueKey();
    Statement find(FDb, "select 1 from regValue where keyId = ?1 and fold = ?2");
    find.Bind(1, key).Bind(2, Fold(oldName));
    if (!find.Step()) return;
    if (Fold(oldName) != Fold(newName)) {
        Statement drop(FDb, "delete from regValue where keyId = ?1 and fold = ?2");
        drop.Bind(1, key).Bind(2, Fold(newName)).Run();
    }
    Statement s(FDb, "update regValue set name = ?3, fold = ?4 where keyId = ?1 and fold = ?2");
    s.Bind(1, key).Bind(2, Fold(oldName)).Bind(3, newName).Bind(4, Fold(newName)).Run();
    t.Commit();
}

namespace {

// At most bufSize bytes of a value into buffer; a longer value raises.
int CopyData(const std::string& name, const std::string& data, void* buffer, int bufSize) {
    if (static_cast<int>(data.size()) > bufSize)
        throw ERegistryException("Failed to get data for value \"" + name + "\"");
    if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
    return static_cast<int>(data.size());
}

// The bytes of a value that must be there.
std::string DataOf(TRegistry& reg, const std::string& name, TRegDataType& type) {
    std::string data;
    if (!reg.ReadData(name, type, data)) throw ERegistryException("Failed to get data for value \"" + name + "\"");
    return data;
}

void CheckTyped(const std::string& name, TRegDataType type, const std::string& data, TRegDataType wanted,
                size_t size) {
    if (type != wanted || data.size() != size)
        throw ERegistryException("Invalid registry data type: \"" + name + "\"");
}

} // namespace

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufSize) {
    TRegDataType type;
    return CopyData(name, DataOf(*this, name, type), buffer, bufSize);
}

std::string TRegistry::ReadBinaryBytes(const std::string& name) {
    TRegDataType type;
    return DataOf(*this, name, type);
}

int32_t TRegistry::IntegerOf(const std::string& name, TRegDataType type, const std::string& data) {
    CheckTyped(name, type, data, rdInteger, 4);
    int32_t value;
    std::memcpy(&value, data.data(), 4);
    return value;
}

double TRegistry::FloatOf(const std::string& name, const std::string& data) {
    double value = 0;
    CopyData(name, data, &value, sizeof value);
    return value;
}

int32_t TRegistry::ReadInteger(const std::string& name) {
    TRegDataType type;
    const std::string data = DataOf(*this, name, type);
    return IntegerOf(name, type, data);
}

int64_t TRegistry::ReadInt64(const std::string& name) {
    TRegDataType type;
    const std::string data = DataOf(*this, name, type);
    CheckTyped(name, type, data, rdInt64, 8);
    int64_t value;
    std::memcpy(&value, data.data(), 8);
    return value;
}

bool TRegistry::ReadBool(const std::string& name) {
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const std::string& name) {
    TRegDataType type;
    return FloatOf(name, DataOf(*this, name, type));
}

TDateTime TRegistry::ReadDateTime(const std::string& name) {
    return ReadFloat(name);
}
TDateTime TRegistry::ReadDate(const std::string& name) {
    return DateOf(ReadDateTime(name));
}
TDateTime TRegistry::ReadTime(const std::string& name) {
    return TimeOf(ReadDateTime(name));
}

Currency TRegistry::ReadCurrency(const std::string& name) {
    int64_t raw = 0;
    ReadBinaryData(name, &raw, sizeof raw);
    return Currency::FromRaw(raw);
}

std::string TRegistry::ReadString(const std::string& name) {
    TRegDataType type;
    std::string data;
    if (!ReadData(name, type, data)) return "";
    if (type != rdString && type != rdExpandString)
        throw ERegistryException("Invalid registry data type: \"" + name + "\"");
    return data;
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
    PutData(name, rdInteger, &value, 4);
}
void TRegistry::WriteInt64(const std::string& name, int64_t value) {
    PutData(name, rdInt64, &value, 8);
}
void TRegistry::WriteBool(const std::string& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}
void TRegistry::WriteFloat(const std::string& name, double value) {
    PutData(name, rdBinary, &value, 8);
}
void TRegistry::WriteDateTime(const std::string& name, TDateTime value) {
    WriteFloat(name, value);
}
void TRegistry::WriteDate(const std::string& name, TDateTime value) {
    WriteFloat(name, DateOf(value));
}
void TRegistry::WriteTime(const std::string& name, TDateTime value) {
    WriteFloat(name, TimeOf(value));
}

void TRegistry::WriteCurrency(const std::string& name, Currency value) {
    int64_t raw = value.Raw();
    PutData(name, rdBinary, &raw, 8);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    PutData(name, rdString, value.data(), static_cast<int>(value.size()));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
    PutData(name, rdExpandString, value.data(), static_cast<int>(value.size()));
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int bufSize) {
    PutData(name, rdBinary, buffer, bufSize);
}

} // namespace zf
