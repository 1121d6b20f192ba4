/*
 * Runs the catalog store against a real database file in a temporary folder and checks its answers
 * and its rows. The fixture opens a new store for each test. Writes go mainly through the store's
 * functions, and many results are read back with testkit::Sqlite3, which uses a connection of its
 * own and so sees only what has been committed. Checks inside an open TStoreTransaction therefore
 * have to ask through FStore. The thumbnail test opens a second database beside the catalog.
 */
#include "catalog/store/catalog_store.h"

#include <gtest/gtest.h>

#include "catalog/store/catalog_schema.h"
#include "catalog/store/thumbnailer.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "rtl/memory_stream.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The order of the fields matters: FFile is built from FDir, and as members are destroyed in
// reverse, the store goes before the folder that holds its file.
class CatalogStore : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBXOMDataLayer();
        FStore.Open(FFile);
    }
    // Writes an item outside any transaction of the test, so the row can be read from another
    // connection right after the call. The path also serves as the image name.
    void AddItem(const std::string& guid, const std::string& file) {
        UpdateCatalogItem(FStore, {{"GUID", TSqlValue::Text(guid)}, {"FileName", TSqlValue::Text(file)},
                                   {"ImageName", TSqlValue::Text(file)}}, false);
    }
    testkit::TempDir FDir;
    std::string FFile = FDir.File("cat.db");
    TCatalogStore FStore;
};

// The version is checked from outside and, after reopening, through the store's own connection.
// The search for "fts5" in the table's stored SQL proves that cvSearchData is a full-text table
// and not a plain one.
TEST_F(CatalogStore, TheSchemaIsVersionedWholeAndHasItsSearchTable) {
    EXPECT_EQ(testkit::Sqlite3(FFile, "pragma user_version;"), std::to_string(cCatalogSchemaVersion));
    EXPECT_EQ(testkit::Sqlite3(FFile, "pragma integrity_check;"), "ok");
    EXPECT_NE(testkit::Sqlite3(FFile, "select sql from sqlite_master where name = 'cvSearchData';").find("fts5"),
              std::string::npos);
    // Opening again leaves the file as it is.
    FStore.Close();
    FStore.Open(FFile);
    EXPECT_EQ(CatalogSchemaVersion(FStore.Connection()), cCatalogSchemaVersion);
}

// Fakes a file from a later program by raising its version to 99, which has to stay above
// cCatalogSchemaVersion for the test to mean anything. Reading 99 afterwards shows that the
// refused open did not stamp its own version on the file.
TEST_F(CatalogStore, AFileOfANewerSchemaIsRefusedAndKept) {
    FStore.Connection().ExecSQL("pragma user_version = 99");
    FStore.Close();
    EXPECT_THROW(FStore.Open(FFile), EDatabaseError);
    EXPECT_EQ(testkit::Sqlite3(FFile, "pragma user_version;"), "99");
}

// The two names differ in case and number but share the folder, so one cvFilePath row serves both,
// and both extensions are stored in upper case.
TEST_F(CatalogStore, ItemsKeepOneFolderRowPerFolderAndAreFoundByTheirExactFileName) {
    AddItem("{1}", "/pics/IMG_1.JPG");
    AddItem("{2}", "/pics/img_2.jpg");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select count(*) from cvFilePath;"), "1");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select FileType from cvCatalogItem order by GUID;"), "JPG\nJPG");
    // Differs from the stored IMG_1.JPG only in case, which is enough for the lookup to miss.
    TCatalogFileRef file{"/pics/img_1.jpg", mtFixed, "", 0};
    EXPECT_FALSE(LoadCatalogItemByFile(FStore, file, nullptr));
    file.FileName = "/pics/IMG_1.JPG";
    EXPECT_TRUE(LoadCatalogItemByFile(FStore, file, nullptr));
    // The medium is part of a folder's key, so the same path with serial 5 instead of 0 is another
    // file.
    file.MediumSerial = 5;
    EXPECT_FALSE(LoadCatalogItemByFile(FStore, file, nullptr));
    EXPECT_TRUE(DeleteItemOfFile(FStore, {"/pics/IMG_1.JPG", mtFixed, "", 0}));
    EXPECT_EQ(testkit::Sqlite3(FFile, "select GUID from cvCatalogItem;"), "{2}");
}

// A batch in one transaction asks once whether there are versions at all and stamps a label once; what it
// learned is dropped when a version row is written, when the transaction ends either way, and never used
// outside a transaction, where another connection may write between two calls.
TEST_F(CatalogStore, WhatABatchLearnsHoldsOnlyInsideItsTransaction) {
    StoreCategoryRow(FStore, {{"GUID", TSqlValue::Text("{C}")}, {"CategoryName", TSqlValue::Text("Keywords")}});
    StoreProp(FStore, "{C}", {{"GUID", TSqlValue::Text("{P}")}, {"PropName", TSqlValue::Text("sea")}});
    const TCatalogFileRef first{"/pics/a.jpg", mtFixed, "", 0}, second{"/pics/b.jpg", mtFixed, "", 0};
    auto addVersion = [&](const std::string& guid, const std::string& file) {
        UpdateVersion(FStore, {{"GUID", TSqlValue::Text(guid)}, {"MainGUID", TSqlValue::Text("{1}")},
                               {"FileName", TSqlValue::Text(file)}});
    };
    // Reads through the other connection, so it is only of use once a transaction has ended;
    // inside one it would miss the stamp. The test has a single label, hence no where clause.
    auto stamp = [&] { return testkit::Sqlite3(FFile, "select coalesce(cvLastAccess, 'none') from cvProp;"); };
    // Wipes the stamp with a plain statement, not through TouchPropLastAccess, so that a later
    // touch shows whether it really wrote or relied on what the batch remembers.
    auto clearStamp = [&] { FStore.Exec("update cvProp set cvLastAccess = null"); };
    {
        TStoreTransaction batch(FStore);
        // Asked while no version exists, so the batch learns that there are none. The next insert
        // must drop that knowledge, or the same question would still answer false.
        EXPECT_FALSE(CountVersionFile(FStore, first));
        addVersion("{V1}", "/pics/a.jpg");
        EXPECT_TRUE(CountVersionFile(FStore, first));
        // Versions exist by now, but none for b.jpg: knowing that there are some must not stand in
        // for looking up the file.
        EXPECT_FALSE(CountVersionFile(FStore, second));
        TouchPropLastAccess(FStore, "{P}");
        clearStamp();
        // The label was already stamped in this batch, so this call writes nothing and the cleared
        // stamp stays null through the commit.
        TouchPropLastAccess(FStore, "{P}");
        batch.Commit();
    }
    EXPECT_EQ(stamp(), "none");
    {
        // A new transaction stamps again; a rolled-back one leaves nothing behind for the next.
        TStoreTransaction batch(FStore);
        TouchPropLastAccess(FStore, "{P}");
        batch.Commit();
    }
    EXPECT_NE(stamp(), "none");
    clearStamp();
    {
        // Never committed, so the stamp is rolled back at the end of the scope. If the memory of
        // it survived, the next batch would skip its touch and the stamp would stay "none".
        TStoreTransaction lost(FStore);
        TouchPropLastAccess(FStore, "{P}");
    }
    {
        TStoreTransaction batch(FStore);
        TouchPropLastAccess(FStore, "{P}");
        batch.Commit();
    }
    EXPECT_NE(stamp(), "none");
    clearStamp();
    // Touched, cleared and touched again with no transaction open: the second call has to write
    // too, unlike the second one inside the batch above.
    TouchPropLastAccess(FStore, "{P}");
    clearStamp();
    TouchPropLastAccess(FStore, "{P}");
    EXPECT_NE(stamp(), "none");
    // Outside a transaction a version written by another connection is seen at once.
    FStore.Exec("delete from cvImageVersion");
    // Answers false with the version table just emptied; the same question must turn true after
    // the insert from outside, with no call on this store in between that could reset anything.
    EXPECT_FALSE(CountVersionFile(FStore, second));
    // The folder row of /pics outlives the deleted versions, and its GUID lets the outside insert
    // name the folder that the store will look up.
    const std::string path = FStore.Scalar("select GUID from cvFilePath").Bytes;
    testkit::Sqlite3(FFile, "insert into cvImageVersion (GUID, MainImageGUID, PathGUID, FileName) values ('{V2}', "
                            "'{1}', '" + path + "', 'b.jpg');");
    EXPECT_TRUE(CountVersionFile(FStore, second));
}

// Uses a label name with a single quote, a double quote, a statement and a percent sign, and a
// GUID with a quote, to show that they are bound or escaped and never run or read as search
// syntax.
TEST_F(CatalogStore, LabelNamesAndSearchTextWithQuotesAndSqlAreData) {
    const std::string hostile = "O'Brien\"; drop table cvProp; -- 100%";
    StoreCategoryRow(FStore, {{"GUID", TSqlValue::Text("{C}")}, {"CategoryName", TSqlValue::Text("Keywords")}});
    StoreProp(FStore, "{C}", {{"GUID", TSqlValue::Text("{P'1}")}, {"PropName", TSqlValue::Text(hostile)}});
    EXPECT_EQ(testkit::Sqlite3(FFile, "select PropName from cvProp where GUID = '{P''1}';"), hostile);
    EXPECT_TRUE(FindPropsByName(FStore, hostile, nullptr, "", true, 0));
    // The name is matched as a whole, so its first word alone does not find the label.
    EXPECT_FALSE(FindPropsByName(FStore, "O'Brien", nullptr, "", true, 0));
    // Adds a second search row that shares no word with the label. Each count of 1 below thus
    // points to one known row: the label's for the first two searches, this one for the third.
    AddSearchDataRow(FStore, "{X}", "PROP", "", "plain words");
    EXPECT_EQ(SearchData(FStore, "O'Brien\"", nullptr, 0, {}, {}), 1);
    EXPECT_EQ(SearchData(FStore, "100%", nullptr, 0, {}, {}), 1);
    // A trailing star still works as a prefix search: "pla*" reaches "plain".
    EXPECT_EQ(SearchData(FStore, "pla*", nullptr, 0, {}, {}), 1);
    // The word is there, but its row is of the kind "PROP", so limiting the search to "CAT" leaves
    // nothing.
    EXPECT_EQ(SearchData(FStore, "plain", nullptr, 0, {"CAT"}, {}), 0);
    // A lone quote holds no word to look for; it must give no hits instead of a syntax error from
    // the full-text query.
    EXPECT_EQ(SearchData(FStore, "\"", nullptr, 0, {}, {}), 0);
    EXPECT_EQ(testkit::Sqlite3(FFile, "pragma integrity_check;"), "ok");
}

TEST_F(CatalogStore, ARelationIsOneRowPerPairAndItsGUIDsAreData) {
    const std::string parent = "{P'1}", child = "{C\"; drop table cvPropRelation; --}";
    // Stores the same pair each time with another rule. Without a guid the GUID value is left out
    // entirely, so the store has to find or make one.
    auto relation = [&](const char* guid, const char* rule) {
        TRowValues values = {{"ParentGUID", TSqlValue::Text(parent)}, {"ChildGUID", TSqlValue::Text(child)},
                             {"ParentRule", TSqlValue::Text(rule)}};
        if (guid) values.push_back({"GUID", TSqlValue::Text(guid)});
        return StorePropRelation(FStore, values);
    };
    const std::string first = relation("{R1}", "A");
    EXPECT_EQ(first, "{R1}");
    // The same pair again keeps its row and GUID and takes the new rule.
    EXPECT_EQ(relation("{R2}", "B'"), "{R1}");
    EXPECT_FALSE(relation(nullptr, "C").empty());
    // Three writes of one pair leave one row: the first GUID, the last rule, and a ChildRule that
    // is still null because no write gave it.
    EXPECT_EQ(testkit::Sqlite3(FFile, "select GUID, ParentRule, ChildRule is null from cvPropRelation;"), "{R1}|C|1");
    EXPECT_TRUE(FindPropRelationRow(FStore, parent, child, nullptr));
    // The pair has a direction, so parent and child swapped are not found.
    EXPECT_FALSE(FindPropRelationRow(FStore, child, parent, nullptr));
    // Without a child there is no pair to store, and the empty result says so.
    EXPECT_TRUE(StorePropRelation(FStore, {{"ParentGUID", TSqlValue::Text(parent)}}).empty());
    // Another pair naming the first row's GUID gets a row of its own; the first keeps its pair.
    const std::string second = StorePropRelation(FStore, {{"GUID", TSqlValue::Text("{R1}")},
                                                          {"ParentGUID", TSqlValue::Text("{x}")},
                                                          {"ChildGUID", TSqlValue::Text("{y}")}});
    EXPECT_NE(second, "{R1}");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select ParentGUID from cvPropRelation where GUID = '{R1}';"), parent);
    // The relation is found from either end, by its child as well as by its parent.
    EXPECT_EQ(LoadPropRelations(FStore, child, nullptr), 1);
    EXPECT_EQ(LoadPropRelations(FStore, parent, nullptr), 1);
    EXPECT_EQ(LoadPropRelations(FStore, "{other}", nullptr), 0);
}

// A label counts when its flag is set and its position is not the placeholder 90, 90 with altitude
// 0. {b} is exactly that and {c} lacks the flag. {d} has the same coordinates but altitude 12, and
// {e} lies at latitude -90, so both count with {a}, which makes 3.
TEST_F(CatalogStore, GeoTagLabelsAreThoseWithAFlagAndAPosition) {
    StoreCategoryRow(FStore, {{"GUID", TSqlValue::Text("{C}")}, {"CategoryName", TSqlValue::Text("Places")}});
    struct Row { const char* guid; int flag; double lat, lon, alt; bool listed; };
    const Row rows[] = {{"{a}", 1, 48.1, -1.6, 0, true},  {"{b}", 1, 90, 90, 0, false}, {"{c}", 0, 48.1, -1.6, 0, false},
                        {"{d}", 1, 90, 90, 12, true},      {"{e}", 1, -90, 0, 0, true}};
    for (const Row& r : rows)
        StoreProp(FStore, "{C}", {{"GUID", TSqlValue::Text(r.guid)}, {"PropName", TSqlValue::Text(r.guid)},
                                  {"cvGPSGeoTag", TSqlValue::Integer(r.flag)}, {"cvGPSLat", TSqlValue::Real(r.lat)},
                                  {"cvGPSLon", TSqlValue::Real(r.lon)}, {"cvGPSAlt", TSqlValue::Real(r.alt)}});
    EXPECT_EQ(LoadGeoTagProps(FStore, nullptr), 3);
}

TEST_F(CatalogStore, SyncStateBitsAreSetAndClearedOnTheRow) {
    AddItem("{1}", "/pics/a.jpg");
    // The third argument holds the bits to set and the fourth the bits to clear; the answer is the
    // new state. Starting from 0, setting 1 and 2 gives 3.
    EXPECT_EQ(UpdateSyncState(FStore, "{1}", 1 | 2, 0, false, false), 3);
    // 3 with bit 4 set is 7, and clearing 2 leaves 5.
    EXPECT_EQ(UpdateSyncState(FStore, "{1}", 4, 2, false, false), 5);
    EXPECT_EQ(testkit::Sqlite3(FFile, "select cvInSync from cvCatalogItem;"), "5");
    // A change that changes nothing, and a GUID without a row, answer the state as it is.
    EXPECT_EQ(UpdateSyncState(FStore, "{1}", 1, 2, false, false), 5);
    EXPECT_EQ(UpdateSyncState(FStore, "{none}", 1, 0, false, false), 0);
    // The call for the unknown GUID must not have created a row, so only {1} has a state.
    EXPECT_EQ(testkit::Sqlite3(FFile, "select count(*) from cvCatalogItem where cvInSync <> 0;"), "1");
}

// Inside a transaction the sync state of the item row just inserted is known without asking, until anything
// else writes that table: another statement, a trigger run by the insert itself, a replacing insert. A version
// row of the same GUID is asked for as well. Each case's answer and rows must be what the rows say.
TEST_F(CatalogStore, ASyncStateKnownFromTheInsertGivesWayToAnyOtherWrite) {
    struct TCase {
        const char* name;
        const char* before; // run ahead of the insert
        const char* after;  // run after it
        // Chosen so that a stale memory shows: in the update case the insert leaves 0 and the
        // update makes it 2. Clearing 2 from a remembered 0 would seem to change nothing, and the
        // row would keep its 2.
        int64_t inserted, set, clear;
    } cases[] = {
        {"nothing else", "", "", 4, 0, 2},
        {"nothing else, a bit set", "", "", 4, 1, 2},
        {"an update", "", "update cvCatalogItem set cvInSync = 2 where GUID = :G", 0, 0, 2},
        {"a trigger of the insert", "create temp trigger sync2 after insert on cvCatalogItem begin "
                                    "update cvCatalogItem set cvInSync = 2 where GUID = new.GUID; end", "", 0, 0, 2},
        {"a replacing insert", "", "insert or replace into cvCatalogItem (GUID, MainGUID, PathGUID, FileName, cvInSync) "
                                   "select GUID, MainGUID, PathGUID, FileName, 6 from cvCatalogItem where GUID = :G", 4, 0, 2},
        {"a version row of that GUID", "", "insert into cvImageVersion (GUID, MainImageGUID, PathGUID, FileName, "
                                           "cvInSync) select GUID, GUID, PathGUID, 'v.jpg', 2 from cvCatalogItem "
                                           "where GUID = :G", 0, 0, 2},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string guid = "{" + std::to_string(++n) + "}";
        // A transaction per case, since the state is only remembered inside one; the GUID and file
        // name are new each time, so every case starts with a true insert.
        TStoreTransaction batch(FStore);
        // The trigger has to exist before the insert, because it changes the row as part of that
        // very statement.
        if (*c.before) FStore.Exec(c.before);
        UpdateCatalogItem(FStore, {{"GUID", TSqlValue::Text(guid)},
                                   {"FileName", TSqlValue::Text("/pics/" + std::to_string(n) + ".jpg")},
                                   {"cvInSync", TSqlValue::Integer(c.inserted)}}, false);
        if (*c.after) FStore.Exec(c.after, {{"G", TSqlValue::Text(guid)}});
        const TRowValues of = {{"G", TSqlValue::Text(guid)}};
        // Takes the expected answer from the row itself, just before the call. A select writes
        // nothing, so it does not disturb what the store remembers of the insert.
        const int64_t item = FStore.Scalar("select cvInSync from cvCatalogItem where GUID = :G", of).Int;
        const int64_t expected = (item | c.set) & ~c.clear;
        EXPECT_EQ(UpdateSyncState(FStore, guid, static_cast<int32_t>(c.set), static_cast<int32_t>(c.clear), false,
                                  false), expected);
        EXPECT_EQ(FStore.Scalar("select cvInSync from cvCatalogItem where GUID = :G", of).Int, expected);
        // Versions of that GUID must have followed too: in the last case the version starts at 2
        // while the item has 0, and both must end at 0. The other cases have no version, so the
        // count is 0 anyway.
        EXPECT_EQ(FStore.Scalar("select count(*) from cvImageVersion where GUID = :G and cvInSync <> :S",
                                {of[0], {"S", TSqlValue::Integer(expected)}}).Int, 0);
        // The temporary trigger belongs to the connection and would otherwise fire for the inserts
        // of the later cases as well.
        FStore.Exec("drop trigger if exists sync2");
        FStore.Exec("delete from cvImageVersion");
        batch.Commit();
    }
}

// The second write has the same GUID and file, so it updates: the name becomes "second", while the
// creation date stays 100 although 200 was given.
TEST_F(CatalogStore, StoringAnItemAgainUpdatesItsRowAndKeepsItsCreationDate) {
    UpdateCatalogItem(FStore, {{"GUID", TSqlValue::Text("{1}")}, {"FileName", TSqlValue::Text("/pics/a.jpg")},
                               {"ImageName", TSqlValue::Text("first")}, {"cvCreated", TSqlValue::Real(100)}}, false);
    UpdateCatalogItem(FStore, {{"GUID", TSqlValue::Text("{1}")}, {"FileName", TSqlValue::Text("/pics/a.jpg")},
                               {"ImageName", TSqlValue::Text("second")}, {"cvCreated", TSqlValue::Real(200)}}, false);
    EXPECT_EQ(testkit::Sqlite3(FFile, "select ImageName, cvCreated from cvCatalogItem;"), "second|100.0");
}

// Every value lands in the column of its name, whatever the order the caller gives them in; the first of a
// doubled name counts, names of other tables are left out, and a column left out of the next write is NULL
// there (never the last write's value).
TEST_F(CatalogStore, EachItemValueLandsInItsOwnColumn) {
    // The columns whose values can be chosen freely. GUID and FileName are given separately below,
    // and the writer works out the folder, the type and the name's length from the path.
    std::vector<std::string> columns;
    for (const char* name : cItemColumnNames)
        if (std::string(name) != "GUID" && std::string(name) != "FileName" && std::string(name) != "PathGUID" &&
            std::string(name) != "FileType" && std::string(name) != "FileNameLength")
            columns.push_back(name);
    auto write = [&](int base, const std::string& leftOut) {
        TRowValues values = {{"VersionName", TSqlValue::Integer(7)}};
        // Walks backwards, so the values arrive in the reverse of the table's order. Each is base
        // plus the column's position in the list, which makes any mix-up visible: with base 100,
        // MainGUID gets 100 and cvCreated 101.
        for (size_t i = columns.size(); i-- > 0;)
            if (columns[i] != leftOut) values.push_back({columns[i], TSqlValue::Integer(base + static_cast<int>(i))});
        // A second Rating after the one from the loop; it must lose, so -1 may not appear in the
        // row.
        values.push_back({"Rating", TSqlValue::Integer(-1)});
        values.push_back({"GUID", TSqlValue::Text("{1}")});
        values.push_back({"FileName", TSqlValue::Text("/pics/Sub/b.tiff")});
        UpdateCatalogItem(FStore, values, false);
    };
    std::string select = "select GUID || ',' || FileName || ',' || FileType || ',' || FileNameLength";
    // Without the coalesce a single NULL would turn the whole joined text into NULL. The cast
    // drops the ".0" that real columns would print.
    for (const auto& c : columns) select += " || ',' || coalesce(cast(" + c + " as integer), 'null')";
    select += " from cvCatalogItem;";
    auto expected = [&](int base, const std::string& leftOut, int created) {
        // The path /pics/Sub/b.tiff splits into the name b.tiff, the type TIFF and a name length
        // of 6.
        std::string text = "{1},b.tiff,TIFF,6";
        for (size_t i = 0; i < columns.size(); ++i)
            text += "," + (columns[i] == "cvCreated" ? std::to_string(created)
                           : columns[i] == leftOut  ? std::string("null")
                                                    : std::to_string(base + static_cast<int>(i)));
        return text;
    };
    write(100, "");
    EXPECT_EQ(testkit::Sqlite3(FFile, select), expected(100, "", 100 + 1));
    // Written again (the update path): cvCreated stays, the column left out is NULL.
    write(200, "UDF3");
    // UDF3 had 113 from the first write and must now read null, not 113 or 213. The creation value
    // is still 101, as an update does not touch it.
    EXPECT_EQ(testkit::Sqlite3(FFile, select), expected(200, "UDF3", 100 + 1));
    EXPECT_EQ(testkit::Sqlite3(FFile, "select PathGUID = (select GUID from cvFilePath where FilePath = '/pics/Sub') "
                                      "from cvCatalogItem;"), "1");
}

TEST_F(CatalogStore, ParametersBindByNameInAnyOrderAndNeverCarryOverToTheNextRun) {
    // B appears twice and comes first in the statement but second in the list, so binding by
    // position would give another text.
    EXPECT_EQ(FStore.Scalar("select :B || '-' || :A || '-' || :B", {{"A", TSqlValue::Text("x")}, {"B", TSqlValue::Text("y")}}).Bytes,
              "y-x-y");
    // The same statement again without B: B is NULL, not the last run's value.
    EXPECT_EQ(FStore.Scalar("select :B || '-' || :A || '-' || :B", {{"A", TSqlValue::Text("z")}}).Kind, TSqlValueKind::Null);
    // A parameter written with @ is given by its bare name, just like one written with a colon.
    EXPECT_EQ(FStore.Scalar("select coalesce(@C, 'none')", {{"C", TSqlValue::Text("c")}}).Bytes, "c");
    // A name that the statement does not have is an error, while a parameter left without a value
    // is simply NULL, as above.
    EXPECT_THROW(FStore.Scalar("select :A", {{"Missing", TSqlValue::Integer(1)}}), EDatabaseError);
}

TEST_F(CatalogStore, ThumbnailsAreStoredLoadedAndSwapped) {
    TThumbnailer thumbs;
    thumbs.Open(FDir.File("thumbs.db"));
    // The streams differ in length, 4 and 2 bytes, so a size alone tells which picture is stored
    // where.
    TMemoryStream a, b, empty, out;
    a.WriteBuffer("aaaa", 4);
    b.WriteBuffer("bb", 2);
    // An empty stream is refused, so no row without a picture comes into being.
    EXPECT_FALSE(thumbs.StoreImageType("{1}", "T", true, &empty));
    EXPECT_TRUE(thumbs.StoreImageType("{1}", "T", true, &a));
    EXPECT_TRUE(thumbs.StoreImageType("{2}", "T", true, &b));
    // With false as the third argument an existing picture is kept and the call answers false. The
    // sizes after the swap confirm it: had it been overwritten, {1} would have 4 bytes instead of
    // 2.
    EXPECT_FALSE(thumbs.StoreImageType("{2}", "T", false, &a));
    thumbs.SwapGUIDs("{1}", "{2}");
    EXPECT_EQ(thumbs.SizeOfImageType("{1}", "T"), 2);
    EXPECT_EQ(thumbs.SizeOfImageType("{2}", "T"), 4);
    EXPECT_TRUE(thumbs.LoadImageType("{2}", "T", &out));
    EXPECT_EQ(out.Size(), 4);
    thumbs.DeleteImageType("{2}", "T");
    EXPECT_FALSE(thumbs.ImageTypeExists("{2}", "T"));
}

} // namespace
} // namespace zf
