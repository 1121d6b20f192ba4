/*
 * Checks backing up and restoring the SQLite settings file while a second thread keeps its own
 * connection to it open, and checks the cases in which either call must refuse. The main thread
 * works through a registry object and hands closures to a worker thread, waiting for each one, so
 * the two take turns in a fixed order. Results are judged twice: by reading settings back through
 * the registry, and by querying the files directly. The refusal tests compare settings or file
 * bytes before and after, since a refused call must leave the current settings as they were.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "data/registry/tests/registry_sqlite_fixture.h"
#include "data/registry/xom_registry.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "rtl/string_utils.h"

namespace zf {
namespace {

using registrytest::SqliteSettingsTest;
using testkit::Sqlite3;

namespace fs = std::filesystem;

// A thread that runs the calls it is given one at a time and keeps its settings store, and with it its
// connection on the settings file, open in between.
class TWorker {
public:
    TWorker() : FThread([this] { Loop(); }) {}
    ~TWorker() {
        // Has to run on the worker, because the store is looked up by the calling thread's id, and
        // before FStop is set, because Run needs the loop alive.
        Run([] { registrytest::DropThreadStore(); });
        {
            std::lock_guard guard(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    // Runs call on the worker and waits for it; the message of an exception it raised, else "".
    std::string Run(std::function<void()> call) {
        // FCall is also the state: non-empty means pending or running, and Loop empties it when
        // done. One thread at a time may call Run, as the wait releases the mutex.
        std::unique_lock guard(FMutex);
        FCall = std::move(call);
        FWake.notify_all();
        FWake.wait(guard, [this] { return !FCall; });
        return FError;
    }

private:
    // The mutex stays locked while a call runs, so a call must not use Run of its own worker.
    void Loop() {
        std::unique_lock guard(FMutex);
        while (true) {
            FWake.wait(guard, [this] { return FStop || FCall; });
            if (FStop) return;
            FError.clear();
            try {
                FCall();
            } catch (const Exception& e) {
                FError = e.Message();
            }
            // Emptying FCall is what ends the wait in Run, so FError has its final value by then.
            FCall = nullptr;
            FWake.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::function<void()> FCall;
    std::string FError;
    bool FStop = false;
    // Declared last, since members are initialised in this order and Loop uses the others as soon
    // as the thread starts.
    std::thread FThread;
};

int FilesIn(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

class SqliteBackup : public SqliteSettingsTest {
protected:
    void SetUp() override {
        SqliteSettingsTest::SetUp();
        InitDBXOMDataLayer();
        FReg = MakeOwned<TxomRegistry>();
    }
    void TearDown() override {
        // Freed before the base class shuts down the settings service it works with.
        FReg.reset();
        SqliteSettingsTest::TearDown();
    }

    Owned<TxomRegistry> FReg;
};

TEST_F(SqliteBackup, BackupAndRestoreWhileAnotherThreadHasTheFileOpen) {
    FReg->Write("K", "v", 1);
    FReg->Write("K", "text", "before");
    TWorker other;
    TxomRegistrySQLite3Connection* otherConnection = nullptr;
    ASSERT_EQ(other.Run([&] {
        MakeOwned<TxomRegistry>()->Write("Other", "w", 10);
        otherConnection = RegistryService()->GetStoreConnection();
    }),
              "");
    ASSERT_NE(otherConnection, RegistryService()->GetStoreConnection());

    const std::string backup = FDir.File("settings-backup.db");
    testkit::WriteFileBytes(backup, "an older backup, and no database at all");
    // Counted with the old backup already in place, so replacing it keeps the number, while a
    // leftover temporary or journal file would raise it.
    const int files = FilesIn(FDir.Path());
    ASSERT_TRUE(FReg->Backup(backup)); // replaces the older file
    EXPECT_EQ(FilesIn(FDir.Path()), files); // nothing left behind beside it
    EXPECT_EQ(Sqlite3(backup, "pragma integrity_check"), "ok");
    // The third name, w, was written over the worker's connection, so the backup covers both
    // threads' settings.
    EXPECT_EQ(Sqlite3(backup, "select count(*) from cvValue where cvName in ('v', 'text', 'w')"), "3");

    // Changes after the backup, from both threads.
    FReg->Write("K", "v", 2);
    // Absent from the backup, so the restore has to take this row away and not merely put old
    // values back.
    FReg->Write("K", "added", 3);
    ASSERT_EQ(other.Run([] { MakeOwned<TxomRegistry>()->Write("Other", "w", 11); }), "");

    TxomRegistrySQLite3Connection* mine = RegistryService()->GetStoreConnection();
    ASSERT_TRUE(FReg->Restore(backup));
    EXPECT_EQ(RegistryService()->GetStoreConnection(), mine); // closed and opened again
    EXPECT_TRUE(mine->Connected());
    EXPECT_EQ(FReg->Read("K", "v", 0), Variant(1));
    EXPECT_EQ(FReg->Read("K", "text", ""), Variant("before"));
    EXPECT_EQ(FReg->Read("K", "added", "none"), Variant("none"));
    EXPECT_EQ(Sql("pragma integrity_check"), "ok");

    // The other thread's connection stayed open and reads the restored file.
    Variant otherW, otherV;
    ASSERT_EQ(other.Run([&] {
        auto reg = MakeOwned<TxomRegistry>();
        otherW = reg->Read("Other", "w", 0);
        otherV = reg->Read("K", "v", 0);
        reg->Write("Other", "after", 12);
    }),
              "");
    EXPECT_EQ(otherW, Variant(10));
    EXPECT_EQ(otherV, Variant(1));
    // Written by the worker after the restore and read here, which shows both connections on the
    // same file.
    EXPECT_EQ(FReg->Read("Other", "after", 0), Variant(12));
    EXPECT_TRUE(otherConnection->Connected());
    EXPECT_EQ(Sql("pragma integrity_check"), "ok");
    EXPECT_EQ(Sqlite3(backup, "pragma integrity_check"), "ok");
}

TEST_F(SqliteBackup, TheSettingsFileIsNeverItsOwnBackup) {
    EXPECT_FALSE(FReg->Backup(FDir.File("early.db"))); // no settings file yet
    EXPECT_FALSE(fs::exists(FDir.File("early.db")));
    FReg->Write("K", "v", 1);
    const std::string before = testkit::ReadFileBytes(SettingsFile());
    EXPECT_FALSE(FReg->Backup(SettingsFile()));
    // Differs from settings.db in letter case only. The exists check below relies on a file system
    // that tells the two names apart.
    const std::string shouted = FDir.File("SETTINGS.DB");
    EXPECT_FALSE(FReg->Backup(shouted));
    EXPECT_FALSE(fs::exists(shouted));
    EXPECT_FALSE(FReg->Restore(SettingsFile()));
    EXPECT_EQ(testkit::ReadFileBytes(SettingsFile()), before);
    EXPECT_EQ(FReg->Read("K", "v", 0), Variant(1));
}

TEST_F(SqliteBackup, ARestoreFromNoUsableFileChangesNothing) {
    FReg->Write("K", "v", 1);
    EXPECT_FALSE(FReg->Restore(FDir.File("missing.db")));
    const std::string junk = FDir.File("junk.db");
    // The file exists but has no SQLite header, so the restore must fail on its content, unlike
    // the missing file above.
    testkit::WriteFileBytes(junk, std::string(4096, 'x'));
    EXPECT_FALSE(FReg->Restore(junk));
    EXPECT_EQ(FReg->Read("K", "v", 0), Variant(1));
    FReg->Write("K", "v", 2); // the connection was opened again
    EXPECT_EQ(FReg->Read("K", "v", 0), Variant(2));
    EXPECT_EQ(Sql("pragma integrity_check"), "ok");
}

} // namespace
} // namespace zf
