#pragma once
// What a batch of catalog writes learns once and may trust until its transaction ends: whether the version
// table has no rows, which labels had their last-access stamp written, and the sync state of the item row
// inserted last. Known only inside an explicit transaction of the connection, where no other connection's
// writes are seen; SQLite's own commit, rollback and row-change calls forget it (a row written to the
// version table forgets the first, any other row change of the item table the last).

#include <cstdint>
#include <string>
#include <unordered_set>

struct sqlite3;

namespace zf {

class TTransactionMemo {
public:
    TTransactionMemo() = default;
    TTransactionMemo(const TTransactionMemo&) = delete;
    TTransactionMemo& operator=(const TTransactionMemo&) = delete;

    // Inside a transaction: whether the version table is empty, and so holds no row of any file, asking
    // isEmpty once a transaction. Outside one: false, without asking.
    template <class TAsk>
    bool KnownNoVersions(sqlite3* db, TAsk isEmpty) {
        if (!Watch(db)) return false;
        if (FVersionsEmpty < 0) FVersionsEmpty = isEmpty() ? 1 : 0;
        return FVersionsEmpty == 1;
    }
    // True the first time a label is named in this transaction (always outside one).
    bool FirstStamp(sqlite3* db, const std::string& propGUID);
    // Around the insert of a new item row: what BeforeItemInsert returns goes to ItemInserted, which keeps
    // the row's sync state only when that insert was the one change to the item table between them (no
    // trigger or other write touched it).
    struct TMark {
        uint64_t Epoch = 0;
        uint64_t Changes = 0;
        bool Valid = false;
    };
    TMark BeforeItemInsert(sqlite3* db);
    void ItemInserted(sqlite3* db, const TMark& mark, const std::string& guid, int64_t syncState);
    // The sync state of the item row of that GUID, when it is the row kept by ItemInserted and no row of
    // the item table changed since.
    bool KnownItemSync(sqlite3* db, const std::string& guid, int64_t& syncState);
    // Stops watching db (before it closes).
    void Release(sqlite3* db);

private:
    // True inside an explicit transaction of db, with the hooks in place.
    bool Watch(sqlite3* db);
    void Forget();
    static int OnCommit(void* memo);
    static void OnRollback(void* memo);
    static void OnRowChange(void* memo, int op, const char* database, const char* table, long long rowid);

    sqlite3* FWatched = nullptr;
    int FVersionsEmpty = -1;
    std::unordered_set<std::string> FStamped;
    uint64_t FEpoch = 0;       // counts Forget calls
    uint64_t FItemChanges = 0; // rows of the item table changed while watched
    std::string FItemGUID;     // the item row kept by ItemInserted; empty when none
    int64_t FItemSync = 0;
    uint64_t FItemAt = 0; // FItemChanges when it was kept
};

} // namespace zf
