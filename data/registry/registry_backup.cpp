#include "data/registry/xom_registry.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "data/registry/registry_sqlite.h"
#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr int kBusyTimeoutMs = 20000;
constexpr int kLockedRetries = 200; // a table locked by a connection sharing the cache: no busy handler runs
constexpr auto kLockedPause = std::chrono::milliseconds(50);

// The global database lock for a scope: no statement of this process runs while a file is copied.
class TDBXOMHold {
public:
    explicit TDBXOMHold(const void* owner) : FOwner(owner) { LockDBXOM(FOwner); }
    ~TDBXOMHold() { UnLockDBXOM(FOwner); }
    TDBXOMHold(const TDBXOMHold&) = delete;
    TDBXOMHold& operator=(const TDBXOMHold&) = delete;

private:
    const void* FOwner;
};

// A handle of its own on a database file, with a cache of its own; none when the file cannot be opened.
class TDatabaseFile {
public:
    TDatabaseFile(const std::string& fileName, int flags) {
        if (sqlite3_open_v2(fileName.c_str(), &FHandle, flags | SQLITE_OPEN_PRIVATECACHE, nullptr) != SQLITE_OK) {
            sqlite3_close(FHandle);
            FHandle = nullptr;
            return;
        }
        sqlite3_busy_timeout(FHandle, kBusyTimeoutMs);
    }
    ~TDatabaseFile() { sqlite3_close(FHandle); }
    TDatabaseFile(const TDatabaseFile&) = delete;
    TDatabaseFile& operator=(const TDatabaseFile&) = delete;
    sqlite3* Handle() const { return FHandle; }

private:
    sqlite3* FHandle = nullptr;
};

// Copies the database source over the database target page by page with SQLite's online backup: the copy
// is one consistent state of source, however many connections have it open, and a failed copy (source no
// database, target busy) leaves target as it was.
bool CopyDatabase(const std::string& source, const std::string& target) {
    TDatabaseFile from(source, SQLITE_OPEN_READONLY);
    TDatabaseFile to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!from.Handle() || !to.Handle()) return false;
    sqlite3_backup* backup = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    if (!backup) return false;
    int result = sqlite3_backup_step(backup, -1);
    for (int retry = 0; result == SQLITE_LOCKED && retry < kLockedRetries; ++retry) {
        std::this_thread::sleep_for(kLockedPause);
        result = sqlite3_backup_step(backup, -1);
    }
    int finished = sqlite3_backup_finish(backup);
    return result == SQLITE_DONE && finished == SQLITE_OK;
}

// A backup file is written under a name of its own first and then renamed over fileName, so an existing
// backup is replaced only by a complete one.
bool BackupDatabase(const std::string& settings, const std::string& fileName) {
    const std::string temporary = fileName + ".~" + NewGUID(true);
    std::error_code error;
    if (CopyDatabase(settings, temporary)) {
        std::filesystem::rename(temporary, fileName, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace

bool TxomRegistry::Backup(const std::string& fileName) {
    TxomRegistryLock lock(FService);
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        // The accessor saves under ".reg"; the file then moves to the name the caller asked for.
        std::string extension = WideExtractFileExt(fileName);
        std::string regName = WideChangeFileExt(fileName, ".reg");
        bool result = false;
        try {
            TRegistry* reg = Accessor(KEY_ALL_ACCESS);
            std::string branch = RegistryKey("", "");
            if (reg->KeyExists(branch)) {
                if (WideFileExists(regName)) {
                    WideFileSetAttr(regName, 0);
                    WideDeleteFile(regName);
                }
                if (reg->SaveKey(branch, regName)) {
                    result = WideFileExists(regName);
                    WideFileSetAttr(regName, 0);
                }
            }
        } catch (const Exception&) {
            result = false;
        }
        if (WideFileExists(regName) && !SameText(extension, ".reg")) WideMoveFile(regName, fileName);
        return result;
    }
    case xrtElement:
        if (TcvElement* e = FindElement("", "", false)) {
            e->SaveAsXMLFile(fileName);
            return WideFileExists(fileName);
        }
        return false;
    case xrtSQLite: {
        const std::string settings = FService->SQLiteFileName();
        if (!WideFileExists(settings) || AnsiSameText(settings, fileName)) return false;
        TDBXOMHold hold(FService);
        return BackupDatabase(settings, fileName);
    }
    }
    return false;
}

bool TxomRegistry::Restore(const std::string& fileName) {
    TxomRegistryLock lock(FService);
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        if (!WideFileExists(fileName)) return false;
        std::string regName = WideChangeFileExt(fileName, ".reg");
        if (!SameText(WideExtractFileExt(fileName), ".reg")) {
            WideFileSetAttr(fileName, 0);
            WideMoveFile(fileName, regName);
        }
        if (!WideFileExists(regName)) return false;
        try {
            TRegistry* reg = Accessor(KEY_ALL_ACCESS);
            std::string branch = RegistryKey("", "");
            if (!reg->KeyExists(branch)) {
                reg->OpenKey(branch, true);
                reg->CloseKey();
            }
            return reg->RestoreKey(branch, regName);
        } catch (const Exception&) {
            return false;
        }
    }
    case xrtElement:
        if (!WideFileExists(fileName)) return false;
        if (TcvElement* e = FindElement("", "", false)) {
            e->LoadFromXMLFile(fileName);
            return true;
        }
        return false;
    case xrtSQLite: {
        const std::string settings = FService->SQLiteFileName();
        if (!WideFileExists(fileName) || !WideFileExists(settings) || AnsiSameText(settings, fileName))
            return false;
        // Only this thread's connection closes; the other threads' stay open and see the restored file at
        // their next statement.
        TxomRegistrySQLite* store = FService->GetStore();
        TDBXOMHold hold(store);
        store->Connection()->Close();
        bool restored = CopyDatabase(fileName, settings);
        store->Open();
        return restored;
    }
    }
    return false;
}

} // namespace zf
