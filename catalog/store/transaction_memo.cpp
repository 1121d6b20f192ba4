/*
 * Remembers facts learned inside one SQLite transaction and drops them once SQLite reports that
 * they may no longer hold. The lookups pass through Watch first, which refuses in autocommit mode
 * and otherwise keeps three hooks on the connection. Those hooks call back into the same object:
 * commit and rollback clear what is remembered, while row changes advance the counter that an
 * insert's mark and the kept item row are checked against.
 */
#include "catalog/store/transaction_memo.h"

#include <sqlite3.h>

namespace zf {

bool TTransactionMemo::Watch(sqlite3* db) {
    if (!db || sqlite3_get_autocommit(db)) return false;
    // Asked each time: another owner of the hook, or a new handle at the same address, means nothing known
    // is to be trusted.
    if (sqlite3_commit_hook(db, &TTransactionMemo::OnCommit, this) != this || FWatched != db) {
        Forget();
        sqlite3_rollback_hook(db, &TTransactionMemo::OnRollback, this);
        sqlite3_update_hook(db, &TTransactionMemo::OnRowChange, this);
        FWatched = db;
    }
    return true;
}

void TTransactionMemo::Release(sqlite3* db) {
    if (!db || db != FWatched) return;
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    sqlite3_update_hook(db, nullptr, nullptr);
    FWatched = nullptr;
    Forget();
}

bool TTransactionMemo::FirstStamp(sqlite3* db, const std::string& propGUID) {
    if (!Watch(db)) return true;
    return FStamped.insert(propGUID).second;
}

TTransactionMemo::TMark TTransactionMemo::BeforeItemInsert(sqlite3* db) {
    if (!Watch(db)) return {};
    return {FEpoch, FItemChanges, true};
}

void TTransactionMemo::ItemInserted(sqlite3* db, const TMark& mark, const std::string& guid, int64_t syncState) {
    // With 4 in the mark, only a counter of 5 is accepted: 4 means no row change was reported, 6
    // that something besides the insert touched the table.
    if (!mark.Valid || !Watch(db) || mark.Epoch != FEpoch || FItemChanges != mark.Changes + 1) return;
    FItemGUID = guid;
    FItemSync = syncState;
    FItemAt = FItemChanges;
}

bool TTransactionMemo::KnownItemSync(sqlite3* db, const std::string& guid, int64_t& syncState) {
    if (!Watch(db) || FItemGUID.empty() || FItemGUID != guid || FItemAt != FItemChanges) return false;
    syncState = FItemSync;
    return true;
}

void TTransactionMemo::Forget() {
    FVersionsEmpty = -1;
    FStamped.clear();
    FItemGUID.clear();
    ++FEpoch;
}

int TTransactionMemo::OnCommit(void* memo) {
    static_cast<TTransactionMemo*>(memo)->Forget();
    // Zero lets the commit go on; any other value would make SQLite turn it into a rollback.
    return 0;
}

void TTransactionMemo::OnRollback(void* memo) {
    static_cast<TTransactionMemo*>(memo)->Forget();
}

void TTransactionMemo::OnRowChange(void* memo, int op, const char*, const char* table, long long) {
    auto* self = static_cast<TTransactionMemo*>(memo);
    // A delete cannot fill an empty table, so a remembered 1 stays true, and a remembered 0 merely
    // stays cautious.
    if (op != SQLITE_DELETE && sqlite3_stricmp(table, "cvImageVersion") == 0) self->FVersionsEmpty = -1;
    if (sqlite3_stricmp(table, "cvCatalogItem") == 0) ++self->FItemChanges;
}

} // namespace zf
