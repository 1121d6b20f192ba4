/*
 * Tests the SQLite back end of the settings registry from both sides: settings go in through the
 * registry object, and SQL run on the settings file shows which rows and columns they became. Each
 * test starts with a new settings file and the thread's store dropped, so row counts can be stated
 * exactly. Most expectations follow from one layout: a path is a chain of rows linked by GUID, and
 * a row without a value type counts as a key. The later tests delete and rename whole branches,
 * looking for rows cut off from their parent, and let two threads write at once.
 */
#include "data/registry/registry_sqlite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "data/registry/tests/registry_sqlite_fixture.h"
#include "data/registry/xom_registry.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_query.h"
#include "framework/safe_file.h"
#include "rtl/currency.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

using registrytest::Items;
using registrytest::kOrphanRows;
using registrytest::SqliteSettingsTest;

// The chain of names from the top row down to the row named last, and the type of each row.
constexpr char kChain[] =
    "with recursive chain(GUID, path) as ("
    "select GUID, cvName || ':' || ifnull(cvValueType, 'NULL') from cvValue where ParentGUID = '' "
    "union all select v.GUID, c.path || '/' || v.cvName || ':' || ifnull(v.cvValueType, 'NULL') "
    "from cvValue v join chain c on v.ParentGUID = c.GUID) "
    "select path from chain order by length(path) desc limit 1";

class SqliteSettings : public SqliteSettingsTest {
protected:
    void SetUp() override {
        SqliteSettingsTest::SetUp();
        InitDBXOMDataLayer();
        FReg = MakeOwned<TxomRegistry>();
        // The application code is the third level of a path, so a setting K, N in these tests lies
        // at Software, Corvanta, CVZFL, K, N.
        FReg->SetApplicationCode("CVZFL");
    }
    void TearDown() override {
        FReg.reset();
        SqliteSettingsTest::TearDown();
    }

    Owned<TxomRegistry> FReg;
};

TEST_F(SqliteSettings, OpeningMakesTheTableAndItsIndexesOnlyOnce) {
    // The fixture has dropped this thread's store, so the one made here is the one found under the
    // thread's id. Freeing it at the end must remove that entry again.
    auto store = MakeOwned<TxomRegistrySQLite>();
    EXPECT_FALSE(store->ThreadBound());
    EXPECT_EQ(store->Connection(), nullptr);
    // A store made by hand is this thread's store at once.
    EXPECT_EQ(ThreadVars()->GetVar(GetCurrentThreadID(), cRegistryStoreThreadVar), store.get());
    testkit::WriteFileBytes(SettingsFile(), ""); // an empty file is an empty database
    store->SetFileName(SettingsFile());
    store->Connect();
    // Descending type puts the table before the indexes, and the names then sort FK, IE, PK.
    EXPECT_EQ(Sql("select type || ' ' || name from sqlite_master order by type desc, name"),
              "table cvValue\nindex idxValue_FK_ParentGUID\nindex idxValue_IE_Name\nindex idxValue_PK");
    EXPECT_EQ(Sql("select sql from sqlite_master where name = 'cvValue'"),
              "CREATE TABLE cvValue (GUID varchar(50), ParentGUID varchar(50), cvName varchar(500), "
              "cvValueType int, cvIntegerValue int, cvDoubleValue double, cvStringValue varchar, "
              "cvRawValue BLOB)");
    EXPECT_EQ(Sql("select sql from sqlite_master where name = 'idxValue_PK'"),
              "CREATE UNIQUE INDEX idxValue_PK on cvValue (GUID)");
    EXPECT_EQ(Sql("select sql from sqlite_master where name = 'idxValue_FK_ParentGUID'"),
              "CREATE INDEX idxValue_FK_ParentGUID on cvValue (ParentGUID, cvName)");
    store->Disconnect();

    // An existing table is used as it is: nothing is made again, not even a missing index.
    Sql("drop index idxValue_IE_Name");
    // Connecting again repeats the check for the table. Of the four objects one index was dropped,
    // and the count must stay at three, because an existing table ends the check.
    store->Connect();
    EXPECT_TRUE(store->Connection()->TableExists());
    EXPECT_EQ(Sql("select count(*) from sqlite_master"), "3");
    store.reset();
    EXPECT_EQ(ThreadVars()->Find(GetCurrentThreadID(), cRegistryStoreThreadVar), nullptr);
}

TEST_F(SqliteSettings, TheSettingsConnectionIsSetUpAsTheSettingsFile) {
    TxomRegistrySQLite* store = RegistryService()->GetStore();
    EXPECT_TRUE(store->ThreadBound());
    EXPECT_EQ(store->FileName(), SettingsFile());
    EXPECT_EQ(RegistryService()->GetStoreConnection(), store->Connection());
    EXPECT_EQ(store->Transaction()->Database(), store->Connection());
    // The synchronous setting belongs to a connection, so it is asked on the store's own one; Sql
    // opens the file separately and would report its own setting.
    auto query = Owned<TDBXOMClientDataSet>(store->Connection()->NewQuery());
    query->SetCommandText("pragma synchronous");
    query->OpenSet();
    EXPECT_EQ(query->Fields(0)->AsInteger(), 2); // FULL
    query->SetCommandText("pragma temp_store_directory");
    query->OpenSet();
    EXPECT_EQ(query->Fields(0)->AsString(), WindowsTempDir());
    EXPECT_EQ(RegistryService()->GetStore(), store); // one per thread, kept
    TxomThreadVar* entry = ThreadVars()->Find(GetCurrentThreadID(), cRegistryStoreThreadVar);
    ASSERT_NE(entry, nullptr);
    // The thread's entry owns this store and frees it, unlike a store made by hand, which its
    // maker frees.
    EXPECT_TRUE(entry->Owned());
}

TEST_F(SqliteSettings, SwitchingToSqliteDropsTheOtherStores) {
    TxomRegistryService* service = RegistryService();
    EXPECT_EQ(service->Element(), nullptr);
    EXPECT_EQ(service->Registry(), nullptr);
    service->SetRegistryType(xrtElement);
    EXPECT_NE(service->Element(), nullptr);
    // Set on the registry object but kept by the service, so the service's element store must be
    // gone afterwards.
    FReg->SetRegistryType(xrtSQLite);
    EXPECT_EQ(service->Element(), nullptr);
    EXPECT_EQ(FReg->RegistryType(), xrtSQLite);
    EXPECT_EQ(FReg->Read("", "anything", 5), Variant(5)); // a fresh store
    EXPECT_EQ(FReg->Read("Some\\Key", "anything", 5), Variant(5));
}

TEST_F(SqliteSettings, AValueUnderAKeyIsAChainOfFiveRows) {
    EXPECT_EQ(FReg->RegistryKey("K", "N"), "\"Software\"\\\"Corvanta\"\\\"CVZFL\"\\\"K\"\\\"N\"");
    FReg->Write("K", "N", 42);
    EXPECT_EQ(Sql("select count(*) from cvValue"), "5");
    // The query returns the longest path, which is the full chain here. NULL marks the four key
    // rows, and 3 is the variant type code of a 32-bit integer.
    EXPECT_EQ(Sql(kChain), "Software:NULL/Corvanta:NULL/CVZFL:NULL/K:NULL/N:3");
    // quote tells empty text from NULL. The top row must hold empty text, since the chain and
    // orphan queries compare ParentGUID with ''.
    EXPECT_EQ(Sql("select quote(ParentGUID) from cvValue where cvName = 'Software'"), "''");
    EXPECT_EQ(Sql("select count(distinct GUID) from cvValue where length(GUID) > 0"), "5");
    EXPECT_EQ(Sql("select quote(cvIntegerValue) || ' ' || quote(cvDoubleValue) || ' ' || quote(cvStringValue) "
                  "|| ' ' || quote(cvRawValue) from cvValue where cvName = 'N'"),
              "42 NULL NULL NULL");
    EXPECT_EQ(Sql(kOrphanRows), "0");
    EXPECT_EQ(FReg->Read("K", "N", 0), Variant(42));
    EXPECT_TRUE(FReg->KeyExists("K", "N"));
    // An empty value name asks for the key itself.
    EXPECT_TRUE(FReg->KeyExists("K", ""));
    EXPECT_FALSE(FReg->KeyExists("K", "M"));
    EXPECT_FALSE(FReg->KeyExists("Missing", ""));

    // Writing again changes the row, it adds none.
    FReg->Write("K", "N", 43);
    // Still five: besides the rewrite adding no row, the lookups of M and Missing above created
    // nothing.
    EXPECT_EQ(Sql("select count(*) from cvValue"), "5");
    EXPECT_EQ(FReg->Read("K", "N", 0), Variant(43));
}

TEST_F(SqliteSettings, EveryVariantTypeReadsBackInItsOwnTypeFromItsOwnColumn) {
    struct Case {
        const char* Name;
        Variant Value;
        const char* Column; // the value column that holds it
    };
    // Several numbers lie outside the signed type of the same width, so a wrong conversion shows:
    // 65000 is above 32767, 4000000000 above 2147483647, and 2^63 + 5 above the largest signed
    // 64-bit value, although SQLite integers are signed.
    const Case cases[] = {
        {"smallint", int16_t{-7}, "cvIntegerValue"},
        {"integer", int32_t{-2000000000}, "cvIntegerValue"},
        {"shortint", int8_t{-100}, "cvIntegerValue"},
        {"word", uint16_t{65000}, "cvIntegerValue"},
        {"longword", uint32_t{4000000000u}, "cvIntegerValue"},
        {"int64", int64_t{-(int64_t{1} << 40) - 3}, "cvIntegerValue"},
        {"qword", uint64_t{(uint64_t{1} << 63) + 5}, "cvIntegerValue"},
        {"boolean", true, "cvIntegerValue"},
        {"single", 1.25f, "cvDoubleValue"},
        {"double", 3.141592653589793, "cvDoubleValue"},
        {"currency", Currency::FromRaw(123456), "cvDoubleValue"},
        {"date", VarFromDateTime(46000.75), "cvDoubleValue"},
        {"olestr", Variant::FromText("Grüße", varOleStr), "cvStringValue"},
        {"ustring", Variant::FromText("Привет, 日本語 " + std::string(600, 'x'), varUString), "cvStringValue"},
        {"string", std::string("plain"), "cvStringValue"},
        {"byte", uint8_t{200}, "cvRawValue"}, // no column of its own: wrapped in an element
        {"empty", Unassigned(), "cvRawValue"},
    };
    for (const Case& c : cases)
        FReg->Write("Types", c.Name, c.Value);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The default is text, so a value that was not found shows up as a wrong type in the
        // numeric cases and as a wrong text in the string cases.
        Variant back = FReg->Read("Types", c.Name, "default");
        EXPECT_EQ(VarType(back), VarType(c.Value));
        // An empty variant has no content to compare; the type check above covers it.
        if (!VarIsEmpty(c.Value)) {
            EXPECT_TRUE(back == c.Value) << VarToStr(back);
        }
        EXPECT_EQ(Sql(std::string("select cvValueType from cvValue where cvName = '") + c.Name + "'"),
                  std::to_string(VarType(c.Value)));
        // Counts rows whose expected column is filled; it does not check that the other columns
        // are NULL.
        EXPECT_EQ(Sql(std::string("select count(*) from cvValue where cvName = '") + c.Name + "' and " +
                      c.Column + " is not null"),
                  "1");
    }
    EXPECT_EQ(Sql("select cvIntegerValue from cvValue where cvName = 'int64'"), "-1099511627779");
    EXPECT_EQ(Sql("select cvIntegerValue from cvValue where cvName = 'boolean'"), "1");
    EXPECT_EQ(Sql("select cvStringValue from cvValue where cvName = 'olestr'"), "Grüße");
    EXPECT_EQ(Sql("select length(cvRawValue) > 0 from cvValue where cvName = 'byte'"), "1");
}

TEST_F(SqliteSettings, NamesAreSingleLevelsWhateverTheyHold) {
    // The apostrophe would end an SQL literal if names were pasted into the statement, and the
    // backslash would split the name if it were taken as a path separator.
    const std::string key = "It's a \\ key";
    FReg->Write(key, "O'Brien", "kept");
    EXPECT_EQ(FReg->Read(key, "O'Brien", ""), Variant("kept"));
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName = 'It''s a \\ key'"), "1");
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName = 'O''Brien'"), "1");

    FReg->Write("A\\B", "V", 1); // one level named A\B, directly below the branch
    auto list = MakeOwned<TStringList>();
    // Finds nothing, because no row is named A; the backslash did not make a parent level.
    FReg->EnumKeys("A", list.get());
    EXPECT_EQ(list->Count(), 0);
    FReg->EnumKeys("", list.get());
    // The names arrive in name order, not in the order of writing: A\B was written last and comes
    // first.
    EXPECT_EQ(Items(list.get()), (std::vector<std::string>{"A\\B", key}));
    EXPECT_EQ(TxomRegistrySQLite3Connection::QuoteText("It's"), "'It''s'");
}

TEST_F(SqliteSettings, ADoubleRewrittenAsTextKeepsTheNumberButReadsTheText) {
    FReg->Write("K", "v", 2.5);
    FReg->Write("K", "v", "now text");
    EXPECT_EQ(FReg->Read("K", "v", 0), Variant("now text"));
    // The second write fills the text column and sets the type to 256, the code of a string, but
    // leaves 2.5 in its column. Reading goes by the type, so the old number does no harm.
    EXPECT_EQ(Sql("select cvValueType || ' ' || cvDoubleValue || ' ' || cvStringValue from cvValue "
                  "where cvName = 'v'"),
              "256 2.5 now text");
}

TEST_F(SqliteSettings, StreamsAreKeysAndListsAddToWhatIsThere) {
    auto data = MakeOwned<TMemoryStream>();
    // The length is given because the first byte is zero and would end a C string at once: 4 bytes
    // plus the 7 characters of " binary" make 11.
    const std::string bytes("\x00\x01\xFF\x7F binary", 11);
    data->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    FReg->WriteStream("K", "blob", data.get());
    FReg->Write("K", "value", 1);

    auto keys = MakeOwned<TStringList>();
    keys->Add("stale");
    FReg->EnumKeys("K", keys.get());
    // The stream row has no value type and is listed as a key, while the typed row "value" is left
    // out. The entry already in the list stays, so callers clear a list they use again.
    EXPECT_EQ(Items(keys.get()), (std::vector<std::string>{"stale", "blob"}));
    keys->Clear();
    FReg->EnumKeys("", keys.get());
    EXPECT_EQ(Items(keys.get()), std::vector<std::string>{"K"});
    auto values = MakeOwned<TStringList>();
    FReg->EnumValues("K", values.get());
    EXPECT_EQ(Items(values.get()), std::vector<std::string>{"value"});
    EXPECT_TRUE(FReg->KeyExists("K", "blob"));
    EXPECT_EQ(Sql("select quote(cvValueType) from cvValue where cvName = 'blob'"), "NULL");
    // The hex text shows that the bytes after the leading zero were stored too, and typeof below
    // that they went in as a blob and not as text.
    EXPECT_EQ(Sql("select hex(cvRawValue) from cvValue where cvName = 'blob'"), "0001FF7F2062696E617279");
    EXPECT_EQ(Sql("select typeof(cvRawValue) from cvValue where cvName = 'blob'"), "blob");

    auto back = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(FReg->ReadStream("K", "blob", back.get()));
    EXPECT_EQ(back->Position(), 0);
    ASSERT_EQ(back->Size(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(back->Memory()), bytes.size()), bytes);
    EXPECT_FALSE(FReg->ReadStream("K", "missing", back.get()));

    auto none = MakeOwned<TStringList>();
    none->Add("kept");
    FReg->EnumKeys("Missing", none.get());
    FReg->EnumValues("Missing\\Deeper", none.get());
    // A null list must be accepted without an exception.
    FReg->EnumKeys("K", nullptr);
    EXPECT_EQ(Items(none.get()), std::vector<std::string>{"kept"});

    auto pairs = MakeOwned<TStringList>();
    FReg->EnumKeyValues("K", pairs.get());
    // The stream is missing here as well, since it counts as a key and not as a value.
    EXPECT_EQ(Items(pairs.get()), std::vector<std::string>{"value=1"});
}

// Remembers the size of every write.
class TRecordingStream : public TMemoryStream {
public:
    // CopyStream writes once for each block, so the recorded counts are the block sizes.
    int64_t Write(const void* buffer, int64_t count) override {
        Writes.push_back(count);
        return TMemoryStream::Write(buffer, count);
    }
    std::vector<int64_t> Writes;
};

TEST_F(SqliteSettings, LargeStreamsAreCopiedInBlocks) {
    // Three bytes more than one block, so the copy needs a full block of 10485760 bytes and a
    // second one of 3.
    const int64_t size = cRegistryCopyBlockSize + 3;
    auto source = MakeOwned<TMemoryStream>();
    source->SetSize(size);
    auto* bytes = static_cast<unsigned char*>(source->Memory());
    // i * 7 alone repeats every 256 bytes, and the block size is a multiple of 256. The slowly
    // growing i / 251 makes the blocks differ: byte 0 is 0, while the first byte of the second
    // block is 47, so a block copied twice is noticed.
    for (int64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    source->SetPosition(size); // count 0 copies from the start, wherever the stream stands

    auto dest = MakeOwned<TRecordingStream>();
    EXPECT_EQ(TxomRegistrySQLite3Connection::CopyStream(source.get(), dest.get(), 0), size);
    EXPECT_EQ(dest->Writes, (std::vector<int64_t>{cRegistryCopyBlockSize, 3}));
    ASSERT_EQ(dest->Size(), size);
    EXPECT_EQ(std::memcmp(dest->Memory(), source->Memory(), static_cast<size_t>(size)), 0);

    // With a count other than 0 the copy starts where the stream stands, here covering bytes 10 to
    // 14.
    source->SetPosition(10);
    auto part = MakeOwned<TRecordingStream>();
    EXPECT_EQ(TxomRegistrySQLite3Connection::CopyStream(source.get(), part.get(), 5), 5);
    EXPECT_EQ(part->Writes, std::vector<int64_t>{5});
    EXPECT_EQ(std::memcmp(part->Memory(), bytes + 10, 5), 0);

    // The same stream through the settings file.
    FReg->WriteStream("Big", "data", source.get());
    // The partial copy left the source away from its start, yet the whole stream must be stored,
    // as with count 0.
    EXPECT_EQ(Sql("select length(cvRawValue) from cvValue where cvName = 'data'"), std::to_string(size));
    auto back = MakeOwned<TMemoryStream>();
    ASSERT_TRUE(FReg->ReadStream("Big", "data", back.get()));
    ASSERT_EQ(back->Size(), size);
    EXPECT_EQ(std::memcmp(back->Memory(), source->Memory(), static_cast<size_t>(size)), 0);
}

// A key path is one level here, so a key with rows below it is a key below the branch (or the branch).
TEST_F(SqliteSettings, DeletingAKeyRemovesEverythingBelowIt) {
    FReg->Write("Tree", "v", "x");
    FReg->Write("Tree", "w", 2);
    auto data = MakeOwned<TMemoryStream>();
    data->WriteBuffer("abc", 3);
    FReg->WriteStream("Tree", "blob", data.get());
    FReg->Write("Other", "kept", 3);
    // Software, Corvanta, CVZFL, Tree with v, w and blob, and Other with kept: nine rows.
    EXPECT_EQ(Sql("select count(*) from cvValue"), "9");

    // A key is deleted like a value, by its name below the branch, because both are rows of the
    // same table. Four rows go (Tree, v, w, blob), leaving five.
    FReg->Delete("", "Tree");
    EXPECT_FALSE(FReg->KeyExists("Tree", ""));
    EXPECT_EQ(FReg->Read("Tree", "v", "gone"), Variant("gone"));
    EXPECT_EQ(Sql("select count(*) from cvValue"), "5");
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName in ('Tree', 'v', 'w', 'blob')"), "0");
    EXPECT_EQ(Sql(kOrphanRows), "0");
    EXPECT_EQ(FReg->Read("Other", "kept", 0), Variant(3));

    FReg->Delete("Other", "kept"); // a value
    FReg->Delete("Missing", "x");  // nothing
    EXPECT_EQ(FReg->Read("Other", "kept", "gone"), Variant("gone"));
    // Deleting its last value leaves the key row standing.
    EXPECT_TRUE(FReg->KeyExists("Other", ""));

    // The whole application branch, and with it every row below.
    FReg->Write("Again", "a", 1);
    // Empty key and name mean the branch of the application code itself. The two levels above it
    // stay, as other applications may have branches there.
    FReg->Delete("", "");
    EXPECT_EQ(Sql("select cvName from cvValue order by cvName"), "Corvanta\nSoftware");
    EXPECT_EQ(Sql(kOrphanRows), "0");
    EXPECT_EQ(Sql("pragma integrity_check"), "ok");
}

TEST_F(SqliteSettings, RenameReplacesTheTargetWithAllItHeld) {
    FReg->Write("", "old", 1);
    FReg->Write("Target", "x", 9);
    FReg->Write("Target", "y", 10);
    // Keys and values below one parent share their names, so the key Target has to give way to the
    // value. Its rows x and y must go with it, or they would be left without a parent.
    FReg->Rename("", "old", "Target"); // onto a key: the key and its rows go
    EXPECT_EQ(FReg->Read("", "Target", 0), Variant(1));
    EXPECT_FALSE(FReg->KeyExists("", "old"));
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName in ('x', 'y')"), "0");
    EXPECT_EQ(Sql(kOrphanRows), "0");

    FReg->Write("Sub", "d", 4);
    // The rows below point at their parent's GUID, not at its name, so changing one cvName moves
    // them all.
    FReg->Rename("", "Sub", "Moved"); // a key moves with its rows
    EXPECT_EQ(FReg->Read("Moved", "d", 0), Variant(4));
    FReg->Write("K", "a", 1);
    FReg->Write("K", "b", 2);
    FReg->Rename("K", "a", "b"); // a value onto a value
    EXPECT_EQ(FReg->Read("K", "b", 0), Variant(1));
    FReg->Rename("", " ", "x"); // blank: nothing
    EXPECT_TRUE(FReg->KeyExists("Moved", ""));
}

TEST_F(SqliteSettings, RenameOntoTheSameNameKeepsTheValue) {
    registrytest::ExpectRenamesOntoTheSameNameKeepTheValue(FReg.get());
    // The helper ends with the spellings VALUE, later replaced, and SUB. Finding neither old
    // spelling shows that a change of letter case was really written and not skipped as the same
    // name.
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName in ('Value', 'Sub')"), "0"); // case counts here
    EXPECT_EQ(Sql(kOrphanRows), "0");
}

TEST_F(SqliteSettings, RenameCompanyKeepsEverySettingReadable) {
    FReg->Write("", "root", 1);
    FReg->Write("Window", "Width", 640);
    FReg->Write("Window", "Visible", true);
    auto data = MakeOwned<TMemoryStream>();
    data->WriteBuffer("xyz", 3);
    FReg->WriteStream("Window", "Layout", data.get());
    // Applications are levels below the company row, so renaming the company must carry this
    // branch along too.
    FReg->SetApplicationCode("OtherApp"); // another application of the same company
    FReg->Write("K", "v", "other");
    FReg->SetApplicationCode("CVZFL");
    // A stale branch under the new name is replaced, as the other back ends do.
    FReg->SetCompany("NewCo");
    FReg->Write("Window", "Width", 1);
    FReg->Write("Stale", "s", 1);
    FReg->SetCompany("Corvanta");

    FReg->RenameCompany("  ");
    EXPECT_EQ(FReg->Company(), "Corvanta");
    FReg->RenameCompany("NewCo");
    EXPECT_EQ(FReg->Company(), "NewCo");
    EXPECT_EQ(RegistryService()->Company(), "NewCo");
    EXPECT_EQ(FReg->Read("", "root", 0), Variant(1));
    // 640 and not 1, and no Stale key below: the old NewCo branch was removed as a whole, not
    // merged with the one moved there.
    EXPECT_EQ(FReg->Read("Window", "Width", 0), Variant(640));
    EXPECT_EQ(FReg->Read("Window", "Visible", false), Variant(true));
    auto back = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(FReg->ReadStream("Window", "Layout", back.get()));
    EXPECT_EQ(back->Size(), 3);
    EXPECT_FALSE(FReg->KeyExists("Stale", ""));
    FReg->SetApplicationCode("OtherApp");
    EXPECT_EQ(FReg->Read("K", "v", ""), Variant("other"));
    FReg->SetApplicationCode("CVZFL");
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName in ('Corvanta', 'Stale')"), "0");
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName = 'NewCo'"), "1");
    EXPECT_EQ(Sql(kOrphanRows), "0");

    // A rename clears the target first. With equal names the target is the source, so clearing it
    // would delete all the settings.
    FReg->RenameCompany("NewCo"); // the same name: nothing moves, nothing is lost
    FReg->RenameCompany("NEWCO"); // letter case counts in the settings file
    EXPECT_EQ(FReg->Read("Window", "Width", 0), Variant(640));
    // The inner query finds the single top row, Software, and the outer one lists the companies
    // below it, of which one is left.
    EXPECT_EQ(Sql("select cvName from cvValue where ParentGUID = (select GUID from cvValue where ParentGUID = '')"),
              "NEWCO");

    FReg->SetCompany("Nobody"); // no branch yet: only the name changes
    FReg->RenameCompany("Somebody");
    EXPECT_EQ(FReg->Company(), "Somebody");
    // Renaming a company without rows must not create any.
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName = 'Somebody'"), "0");
}

TEST_F(SqliteSettings, EachThreadWorksOnItsOwnStore) {
    constexpr int kCount = 40;
    TxomRegistrySQLite* mainStore = RegistryService()->GetStore();
    struct Seen {
        TxomRegistrySQLite* Store = nullptr;
        TxomRegistrySQLite3Connection* Connection = nullptr;
        // Starts at -1 so that a thread failing before its loop does not pass the check for 0.
        int Wrong = -1;
        std::string Error;
    } seen[2];
    auto work = [&](int thread) {
        // Each thread fills its own slot, and the main thread reads the slots after both joins, so
        // they need no lock.
        Seen& mine = seen[thread];
        // An exception leaving a thread function would end the process, so its text is kept and
        // checked on the main thread.
        try {
            mine.Store = RegistryService()->GetStore();
            mine.Connection = mine.Store->Connection();
            auto reg = MakeOwned<TxomRegistry>();
            mine.Wrong = 0;
            const std::string key = "Thread" + std::to_string(thread);
            for (int i = 0; i < kCount; ++i) {
                // The thread number is part of the value: for i = 5 thread 0 writes 5 and thread 1
                // writes 1005, so a mix-up between the threads cannot go unnoticed.
                reg->Write(key, "V" + std::to_string(i), thread * 1000 + i);
                // Both threads may find the key Shared missing at the same moment. Looking it up
                // and creating it must be one transaction, or there would be two rows of that
                // name.
                reg->Write("Shared", "T" + std::to_string(thread) + "_" + std::to_string(i), i);
                if (!(reg->Read(key, "V" + std::to_string(i), -1) == Variant(thread * 1000 + i))) ++mine.Wrong;
            }
            if (RegistryService()->GetStore() != mine.Store) ++mine.Wrong;
        } catch (const Exception& e) {
            mine.Error = e.Message();
        }
        // Runs on the thread that owns the store, because the entry is found by the current
        // thread's id.
        registrytest::DropThreadStore();
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    for (const Seen& s : seen) {
        EXPECT_EQ(s.Error, "");
        EXPECT_EQ(s.Wrong, 0);
        EXPECT_NE(s.Store, mainStore);
    }
    EXPECT_NE(seen[0].Store, seen[1].Store);
    EXPECT_NE(seen[0].Connection, seen[1].Connection);

    auto names = MakeOwned<TStringList>();
    FReg->EnumValues("Shared", names.get());
    // 40 names from each thread make 80; a lost write would lower the count.
    EXPECT_EQ(names->Count(), 2 * kCount);
    for (int thread = 0; thread < 2; ++thread)
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(FReg->Read("Thread" + std::to_string(thread), "V" + std::to_string(i), -1),
                      Variant(thread * 1000 + i));
    EXPECT_EQ(Sql("select count(*) from cvValue where cvName = 'Shared'"), "1"); // made once, not per thread
    EXPECT_EQ(Sql("pragma integrity_check"), "ok");
}

} // namespace
} // namespace zf
