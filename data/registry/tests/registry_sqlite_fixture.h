#pragma once
// The global settings service in the SQLite back end, on a settings file in a private folder, and the
// helpers the SQLite settings tests share.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/registry/registry_service.h"
#include "data/registry/registry_sqlite.h"
#include "data/registry/xom_registry.h"
#include "framework/thread_vars.h"
#include "rtl/string_list.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf::registrytest {

// Frees the calling thread's settings store, so the next access opens a new one (threads of the test
// are no framework threads, whose entries die with them).
inline void DropThreadStore() {
    while (TxomThreadVar* entry = ThreadVars()->Find(GetCurrentThreadID(), cRegistryStoreThreadVar))
        ThreadVars()->RemoveObject(entry->Value());
}

inline std::vector<std::string> Items(const TStrings* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Count(); ++i)
        items.push_back(list->Strings(i));
    return items;
}

// Rows whose parent row is gone: no path reaches them.
inline constexpr char kOrphanRows[] =
    "select count(*) from cvValue c where c.ParentGUID <> '' and "
    "not exists (select 1 from cvValue p where p.GUID = c.ParentGUID)";

// Renames a value and a key onto their own names and onto spellings that differ in letter case only: the
// value and the key's content must survive every one.
inline void ExpectRenamesOntoTheSameNameKeepTheValue(TxomRegistry* reg) {
    reg->Write("K", "Value", 7);
    reg->Write("Sub", "deep", 1);
    reg->Rename("K", "Value", "Value");
    EXPECT_EQ(reg->Read("K", "Value", 0), Variant(7));
    reg->Rename("K", "Value", "VALUE");
    EXPECT_EQ(reg->Read("K", "VALUE", 0), Variant(7));
    reg->Rename("", "Sub", "Sub");
    EXPECT_EQ(reg->Read("Sub", "deep", 0), Variant(1));
    reg->Rename("", "Sub", "SUB");
    EXPECT_EQ(reg->Read("SUB", "deep", 0), Variant(1));
    // A real rename still replaces what stood under the new name.
    reg->Write("K", "other", 9);
    reg->Rename("K", "VALUE", "other");
    EXPECT_EQ(reg->Read("K", "other", 0), Variant(7));
    EXPECT_FALSE(reg->KeyExists("K", "VALUE"));
}

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DropThreadStore();
        DoneRegistryService();
        // A settings file named on the command line (no accessor store is made), then the SQLite kind.
        InitRegistryService({FDir.File("bin/zuffalo"), {"-regFile", SettingsFile()}, FDir.File("appdata") + "/"});
        ASSERT_EQ(RegistryService()->FileName(), SettingsFile());
        RegistryService()->SetRegistryType(xrtSQLite);
    }
    void TearDown() override {
        DropThreadStore();
        DoneRegistryService();
    }

    std::string SettingsFile() const { return FDir.File("settings.db"); }
    std::string Sql(const std::string& sql) const { return testkit::Sqlite3(SettingsFile(), sql); }

    testkit::TempDir FDir;
};

} // namespace zf::registrytest
