#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "catalog/catalog_base.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_records.h"
#include "catalog/store/catalog_store.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/tests/dbxom_list_fixture.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Each reader over every kind of stored value: its own type, NULL, a missing column, a value of another
// type that converts, and a row read again after the fill has learnt the columns.
TEST(CatalogRowReader, EveryReaderTakesItsTypeNullAndOtherTypesAndKeepsMissingColumns) {
    testkit::TDBXOMFixture db(0);
    db.FConn.ExecSQL("create table cell (t text, i integer, big integer, r double, n text, it text, ti integer)");
    db.FConn.ExecSQL("insert into cell values ('tall', 7, 5000000000, 2.5, null, '12', 1)");
    db.FConn.ExecSQL("insert into cell values ('', -1, 3, -0.25, 'x', '0', 0)");
    // calc has no declared type: its whole numbers arrive as 64-bit values.
    auto query = db.Query("select *, i + 0 as calc from cell order by i desc");
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->CopyFrom(query.get());
    const TRowReader row(rows.get());
    ASSERT_TRUE(rows->DataSet()->Active());
    rows->DataSet()->First();
    for (int pass = 0; pass < 2; ++pass) {
        std::string text = "kept", nul = "kept", missing = "kept", number = "kept";
        row.Text("t", text);
        row.Text("n", nul, "instead");
        row.Text("absent", missing);
        row.Text("i", number);
        EXPECT_EQ(text, "tall");
        EXPECT_EQ(nul, "instead");
        EXPECT_EQ(missing, "kept");
        EXPECT_EQ(number, "7");
        int32_t i = 0, fromText = 0, nulInt = 0, missingInt = 41;
        row.Int("i", i);
        row.Int("it", fromText);
        row.Int("n", nulInt, 9);
        row.Int("absent", missingInt);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(fromText, 12);
        EXPECT_EQ(nulInt, 9);
        EXPECT_EQ(missingInt, 41);
        int32_t calc = 0, narrowed = 0;
        row.Int("calc", calc);
        row.Int("big", narrowed);
        EXPECT_EQ(calc, 7);
        EXPECT_EQ(narrowed, Variant(int64_t(5000000000)).AsInteger());
        int64_t big = 0, small = 0;
        row.Int64("big", big);
        row.Int64("i", small);
        EXPECT_EQ(big, 5000000000);
        EXPECT_EQ(small, 7);
        double r = 0, fromInt = 0, nulFloat = 0;
        row.Float("r", r);
        row.Float("i", fromInt);
        row.Float("n", nulFloat, 90);
        EXPECT_EQ(r, 2.5);
        EXPECT_EQ(fromInt, 7.0);
        EXPECT_EQ(nulFloat, 90.0);
        bool flag = false, nulFlag = true, missingFlag = true;
        row.Flag("ti", flag);
        row.Flag("n", nulFlag);
        row.Flag("absent", missingFlag);
        EXPECT_TRUE(flag);
        EXPECT_FALSE(nulFlag);
        EXPECT_TRUE(missingFlag);
        EXPECT_FALSE(row.Has("absent"));
        EXPECT_TRUE(row.Has("T"));
    }
    // The next row: the texts and numbers are its own, not the last row's.
    rows->DataSet()->Next();
    std::string text = "kept", n;
    int32_t i = 0;
    double r = 0;
    bool flag = true;
    row.Text("t", text);
    row.Text("n", n);
    int32_t calc = 0;
    row.Int("i", i);
    row.Int("calc", calc);
    row.Float("r", r);
    row.Flag("ti", flag);
    EXPECT_EQ(calc, -1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(n, "x");
    EXPECT_EQ(i, -1);
    EXPECT_EQ(r, -0.25);
    EXPECT_FALSE(flag);
}

// The GUID column replaces an object's GUID (NULL by an empty one); a row without it leaves the object its
// own, made on the spot for an object that had none.
TEST(CatalogRowReader, TheGUIDColumnReplacesTheObjectsOwnAndARowWithoutItKeepsIt) {
    testkit::TDBXOMFixture db(0);
    db.FConn.ExecSQL("create table g (GUID text, x integer)");
    db.FConn.ExecSQL("insert into g values ('ABC', 1), (null, 2), (42, 3), ('{0123456789ABCDEF0123456789ABCDEF}', 4)");
    auto read = [&](const std::string& sql, int record, TOMObject* object) {
        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        auto query = db.Query(sql);
        rows->CopyFrom(query.get());
        rows->DataSet()->SetRecNo(record);
        return TRowReader(rows.get()).ReadGUID(object);
    };
    auto own = MakeOwned<TCatalogSearchResultItem>(nullptr);
    own->SetGUID("own");
    EXPECT_EQ(read("select x from g order by x", 1, own.get()), "own");
    EXPECT_EQ(read("select * from g order by x", 1, own.get()), "ABC");
    EXPECT_EQ(own->GUID(), "ABC");
    EXPECT_EQ(read("select * from g order by x", 2, own.get()), "");
    EXPECT_EQ(own->GUID(), "");
    EXPECT_EQ(read("select * from g order by x", 3, own.get()), "42");
    auto fresh = MakeOwned<TCatalogSearchResultItem>(nullptr);
    const std::string made = read("select x from g", 1, fresh.get());
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(fresh->GUID(), made);
    // An object that never had a GUID takes the row's text, a long one and a number alike.
    for (const auto& [record, text] : {std::pair{4, "{0123456789ABCDEF0123456789ABCDEF}"}, std::pair{3, "42"}}) {
        auto unmade = MakeOwned<TCatalogSearchResultItem>(nullptr);
        EXPECT_EQ(read("select * from g order by x", record, unmade.get()), text);
        EXPECT_EQ(unmade->GUID(), text);
    }
}

// A search result takes each column of its row by name, in whatever order and case the statement gives
// them; NULL reads as empty, and a column the statement leaves out keeps the item's own value.
TEST(CatalogRowReader, SearchResultsTakeEachColumnByNameInAnyOrder) {
    InitDBXOMDataLayer();
    testkit::TempDir dir;
    TCatalogStore store;
    store.Open(dir.File("cat.db"));
    store.Exec("insert into cvSearchData (GUID, RelatedGUID, ContentType, ContentGroup, ContentValue) values "
               "('{S1}', '{I1}', 'XMP', 'dc:title', 'sea view'), ('{S2}', '{I2}', 'CATITEM', null, 'sea')");
    const std::vector<std::string> whole = {"{S1}|{I1}|XMP|dc:title|sea view", "{S2}|{I2}|CATITEM||sea"};
    struct Case {
        const char* sql;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"select GUID, RelatedGUID, ContentType, ContentGroup, ContentValue from cvSearchData order by GUID", whole},
        {"select contentvalue, contentgroup, contenttype, relatedguid, guid from cvSearchData order by GUID", whole},
        {"select ContentValue, RelatedGUID from cvSearchData order by GUID", {"own|{I1}|||sea view", "own|{I2}|||sea"}},
        {"select GUID, ContentValue as ContentType from cvSearchData order by GUID", {"{S1}||sea view||", "{S2}||sea||"}},
    };
    for (const Case& c : cases) {
        auto results = MakeOwned<TCatalogSearchResultItems>();
        ASSERT_EQ(store.LoadRows(c.sql, {}, results.get()), 2) << c.sql;
        std::vector<std::string> got;
        for (int i = 0; i < results->Count(); ++i) {
            TCatalogSearchResultItem* item = results->Items(i);
            // A GUID the row does not give is the item's own, made when first read.
            const std::string guid = item->GUID().rfind("{S", 0) == 0 || item->GUID().empty() ? item->GUID() : "own";
            got.push_back(guid + "|" + item->RelatedGUID() + "|" + item->ContentType() + "|" + item->ContentGroup() +
                          "|" + item->ContentValue());
        }
        EXPECT_EQ(got, c.rows) << c.sql;
    }
}

// The items of a label and a full-text search read the catalog file without writing it: its dump is the
// same after them, and the items carry what the rows hold.
TEST(CatalogRowReader, LoadingItemsAndSearchingLeaveTheFileAsItWas) {
    InitDBXOMDataLayer();
    testkit::TempDir dir;
    const std::string file = dir.File("cat.db");
    TCatalogStore store;
    store.Open(file);
    for (int i = 1; i <= 3; ++i) {
        const std::string guid = "{I" + std::to_string(i) + "}";
        UpdateCatalogItem(store,
                          {{"GUID", TSqlValue::Text(guid)}, {"FileName", TSqlValue::Text("/p/a" + std::to_string(i) + ".jpg")},
                           {"FileSize", TSqlValue::Integer(100 * i)}, {"ImageName", TSqlValue::Text("beach " + std::to_string(i))}},
                          false);
        AddSearchDataRow(store, guid, "CATITEM", "", "beach " + std::to_string(i));
    }
    store.Exec("insert into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) values ('{I1}', '{L}', 0), "
               "('{I3}', '{L}', 0)");
    const std::string before = testkit::Sqlite3(file, ".dump");
    ASSERT_NE(before.find("cvPropAssignment"), std::string::npos);

    auto items = MakeOwned<TCatalogItems>();
    ASSERT_EQ(LoadItemsOfProp(store, "{L}", items.get()), 2);
    std::vector<std::string> got;
    for (int i = 0; i < items->Count(); ++i) {
        TCatalogItem* item = items->Items(i);
        got.push_back(item->GUID() + " " + item->FileName() + " " + std::to_string(item->FileSize()) + " " +
                      item->ImageName());
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"{I1} /p/a1.jpg 100 beach 1", "{I3} /p/a3.jpg 300 beach 3"}));
    auto results = MakeOwned<TCatalogSearchResultItems>();
    ASSERT_EQ(SearchData(store, "beach", results.get(), 0, {}, {}), 3);
    for (int i = 0; i < results->Count(); ++i)
        EXPECT_EQ(results->Items(i)->ContentValue(), "beach " + results->Items(i)->RelatedGUID().substr(2, 1));
    EXPECT_EQ(testkit::Sqlite3(file, ".dump"), before);
}

} // namespace
} // namespace zf
