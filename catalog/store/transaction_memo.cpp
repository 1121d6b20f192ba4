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

void TTransactionMemo::Forget() {
    FVersionsEmpty = -1;
    FStamped.clear();
}

int TTransactionMemo::OnCommit(void* memo) {
    static_cast<TTransactionMemo*>(memo)->Forget();
    return 0;
}

void TTransactionMemo::OnRollback(void* memo) {
    static_cast<TTransactionMemo*>(memo)->Forget();
}

void TTransactionMemo::OnRowChange(void* memo, int op, const char*, const char* table, long long) {
    if (op != SQLITE_DELETE && sqlite3_stricmp(table, "cvImageVersion") == 0)
        static_cast<TTransactionMemo*>(memo)->FVersionsEmpty = -1;
}

} // namespace zf
