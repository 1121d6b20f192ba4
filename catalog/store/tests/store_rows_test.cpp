// Portfolio rows, placeholder look-ups, label paths, data streams and search-data rows of the store, checked
// with the sqlite3 tool.

#include <gtest/gtest.h>

#include "catalog/store/catalog_store.h"
#include "catalog/store/collection_rows.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "model/image_collection.h"
#include "model/portfolio.h"
#include "rtl/memory_stream.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Each test gets a temp directory and a database file of its own. FFile is built from FDir, so
// FDir has to stay declared before it; FStore comes last and is therefore destroyed before the
// directory. The store normally stays open while Sql() reads the same file from outside, so those
// checks see only what was committed.
class StoreRows : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so one process calls the layer's initialisation many times.
        InitDBXOMDataLayer();
        FStore.Open(FFile);
    }
    // Takes the full path as FileName. The store splits it into a folder row in cvFilePath and a
    // bare file name, which the upgrade test relies on.
    void AddItem(const std::string& guid, const std::string& file) {
        UpdateCatalogItem(FStore, {{"GUID", TSqlValue::Text(guid)}, {"FileName", TSqlValue::Text(file)}}, false);
    }
    // The answer is text: columns are separated by "|" and rows by a line break, the form the
    // expectations below are written in.
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FFile, sql); }
    // The collection has no owner but the returned handle. Empty strings give a blank object to
    // load a row into.
    Owned<TImageCollection> Collection(const std::string& guid, const std::string& name) {
        auto c = MakeOwned<TImageCollection>(nullptr);
        c->SetGUID(guid);
        c->SetCollectionName(name);
        return c;
    }
    testkit::TempDir FDir;
    std::string FFile = FDir.File("cat.db");
    TCatalogStore FStore;
};

// Fakes a version 1 file by dropping the portfolio tables and setting user_version back; the next
// Open has to create them again.
TEST_F(StoreRows, AFileOfTheFirstSchemaGainsThePortfolioTables) {
    AddItem("{I}", "/pics/a.jpg");
    FStore.Connection().ExecSQL("drop table cvImageModel; drop table cvImageGallery; drop table cvImageCollection; "
                                "drop table cvCollectionItem; pragma user_version = 1;");
    // The upgrade is part of Open, so the store is closed first to make it read the version again.
    FStore.Close();
    FStore.Open(FFile);
    EXPECT_EQ(Sql("pragma user_version;"), "3");
    EXPECT_EQ(Sql("select count(*) from sqlite_master where name in ('cvImageModel', 'cvImageGallery', "
                  "'cvImageCollection', 'cvCollectionItem');"),
              "4");
    // The item was stored before the downgrade and has to outlive the upgrade.
    EXPECT_EQ(Sql("select GUID from cvCatalogItem;"), "{I}");
}

// A catalog of the second schema folded file and folder names (indexes "collate nocase", folder GUIDs of the
// upper-cased path). Opened now, it is upgraded in place: its records stay, found by their exact names only.
TEST_F(StoreRows, ACatalogThatFoldedNamesIsUpgradedToExactNames) {
    AddItem("{SEA}", "/Pics/Sea.jpg");
    AddItem("{SUB}", "/Pics/Sub/x.jpg");
    bool created = false;
    // A version in the same folder makes the upgrade re-key cvImageVersion as well as
    // cvCatalogItem.
    StoreVersion(FStore, "{SEA}", {{"GUID", TSqlValue::Text("{V}")}, {"FileName", TSqlValue::Text("/Pics/Sea_v.jpg")}},
                 created);
    FStore.Close();
    // Back to the second schema as that program wrote it, with the sqlite3 tool.
    Sql("pragma foreign_keys = off; begin;"
        "drop index cvCatalogItem_File; create index cvCatalogItem_File on cvCatalogItem (PathGUID, FileName collate nocase);"
        "drop index cvImageVersion_File; create index cvImageVersion_File on cvImageVersion (PathGUID, FileName collate nocase);"
        "update cvCatalogItem set PathGUID = (select hex(upper(MediumType || MediumName || MediumSerial || FilePath)) "
        "  from cvFilePath where GUID = PathGUID);"
        "update cvImageVersion set PathGUID = (select hex(upper(MediumType || MediumName || MediumSerial || FilePath)) "
        "  from cvFilePath where GUID = PathGUID);"
        "update cvFilePath set GUID = hex(upper(MediumType || MediumName || MediumSerial || FilePath));"
        "pragma user_version = 2; commit;");
    // Proves that the downgrade took hold; otherwise the checks below could pass on a file that
    // was never folded. The medium columns join to "00" here, so the folder /Pics has the key
    // hex('00/PICS').
    ASSERT_EQ(Sql("select count(*) from cvFilePath where GUID = hex('00/PICS');"), "1");

    FStore.Open(FFile);
    EXPECT_EQ(Sql("pragma user_version;"), "3");
    // Both file indexes must have been rebuilt without the folding collation.
    EXPECT_EQ(Sql("select count(*) from sqlite_master where sql like '%nocase%' and name like '%_File';"), "0");
    // Lists only folders whose GUID is the hex of the path as spelled, so a folder still keyed by
    // '00/PICS' would be missing from the answer.
    EXPECT_EQ(Sql("select FilePath from cvFilePath where GUID = hex('00' || FilePath) order by FilePath;"),
              "/Pics\n/Pics/Sub");
    // An empty answer means that no row refers to a missing parent, which re-keying folders
    // without their items could cause.
    EXPECT_EQ(Sql("pragma foreign_key_check;"), "");
    EXPECT_EQ(Sql("pragma integrity_check;"), "ok");
    // Passes a null target, so the look-up only answers whether the exact name is on file, among
    // versions or among items.
    const auto found = [&](const std::string& name, bool version) {
        TCatalogFileRef file;
        file.FileName = name;
        return version ? LoadVersionByFile(FStore, file, nullptr) : LoadCatalogItemByFile(FStore, file, nullptr);
    };
    EXPECT_TRUE(found("/Pics/Sea.jpg", false));
    EXPECT_TRUE(found("/Pics/Sub/x.jpg", false));
    EXPECT_TRUE(found("/Pics/Sea_v.jpg", true));
    // The names differ from stored ones by case alone: in the file, in the folder, and in both.
    for (const char* other : {"/Pics/sea.jpg", "/pics/Sea.jpg", "/PICS/SUB/X.JPG"}) EXPECT_FALSE(found(other, false)) << other;
    EXPECT_FALSE(found("/Pics/sea_V.jpg", true));
    // pic.jpg beside Pic.jpg is a picture of its own.
    AddItem("{sea}", "/Pics/sea.jpg");
    // SQLite's "like" ignores ASCII case and so matches both pictures; the exact ordering puts "S"
    // before "s".
    EXPECT_EQ(Sql("select GUID from cvCatalogItem where FileName like 'sea.jpg' order by FileName;"), "{SEA}\n{sea}");
}

// Follows a password from the setter to the row and back: the row holds a salted hash, and a
// loaded model can still check the clear text against it.
TEST_F(StoreRows, APortfolioPasswordReachesTheRowOnlyAsItsHash) {
    auto model = MakeOwned<TImageModel>(nullptr);
    model->SetGUID("{M}");
    model->SetModelName("Family");
    model->SetPassword("s3cret pass");
    StoreImageModelRow(FStore, model.get(), false);
    const std::string stored = Sql("select cvPassword from cvImageModel;");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(stored.rfind("$pbkdf2-sha256$", 0), 0u) << stored;
    EXPECT_EQ(Sql("select count(*) from cvImageModel where instr(cvPassword, 's3cret') > 0;"), "0");
    auto loaded = MakeOwned<TImageModel>(nullptr);
    ASSERT_TRUE(LoadImageModelRow(FStore, "{M}", loaded.get(), true));
    EXPECT_TRUE(loaded->CheckPassword("s3cret pass"));
    EXPECT_FALSE(loaded->CheckPassword("S3cret pass"));
    // No collection exists yet, so there is nothing to count.
    EXPECT_EQ(loaded->PhotoCount(), 0);
    // A clear value an older catalog left in the row is hashed once it is read and written back.
    FStore.Exec("update cvImageModel set cvPassword = 'older clear'");
    // The name is found whatever its case: "FAMILY" finds "Family". The last check of the test
    // shows that writing the model back keeps the stored spelling.
    ASSERT_TRUE(FindModelRowByName(FStore, "FAMILY", loaded.get()));
    EXPECT_TRUE(loaded->CheckPassword("older clear"));
    StoreImageModelRow(FStore, loaded.get(), false);
    EXPECT_EQ(Sql("select count(*) from cvImageModel where cvPassword like '%clear%';"), "0");
    EXPECT_EQ(Sql("select ModelName from cvImageModel;"), "Family");
}

// Builds model {M}, gallery {G}, collection {T} and a nested collection, then walks the tree in
// both directions. Later steps count on the assignments made by earlier ones, so their order
// matters.
TEST_F(StoreRows, CollectionsNestUnderGalleriesAndHoldCataloguedPictures) {
    AddItem("{I1}", "/pics/a.jpg");
    AddItem("{I2}", "/pics/b.jpg");
    auto model = MakeOwned<TImageModel>(nullptr);
    model->SetGUID("{M}");
    model->SetModelName("Trips");
    StoreImageModelRow(FStore, model.get(), false);
    auto gallery = MakeOwned<TImageGallery>(nullptr);
    gallery->SetGUID("{G}");
    gallery->SetGalleryName("Main Gallery");
    StoreGalleryRow(FStore, "{M}", gallery.get(), true);

    // Holds a quote and SQL text. It has to arrive as plain data; pasted into a statement it would
    // end the literal and drop the table.
    const std::string hostile = "Bretagne'); drop table cvImageCollection; --";
    auto top = Collection("{T}", "France");
    // The test gives the nested collection no GUID and reads it back from the object after the
    // store.
    TImageCollection* inner = top->SubFolders()->AddCollection();
    inner->SetCollectionName(hostile);
    for (const char* file : {"/pics/a.jpg", "/pics/not-catalogued.jpg"})
        static_cast<TImageItem*>(inner->Items()->Add())->SetFileName(file);
    int calls = 0;
    // Progress counts the files handed in, not the rows written: the total is 2 although one file
    // is not catalogued, and done runs 1, 2. The text is the name of the collection being filled.
    ASSERT_TRUE(StoreCollectionRow(FStore, "{G}", "", [&](int total, bool&, int done, const std::string& text) {
        ++calls;
        EXPECT_EQ(total, 2);
        EXPECT_EQ(done, calls);
        EXPECT_EQ(text, hostile);
    }, true, top.get()));
    EXPECT_EQ(calls, 2);
    const std::string innerGUID = top->SubFolders()->Items(0)->GUID();
    // The second column is a comparison, so "1" says that the parent is {T}.
    EXPECT_EQ(Sql("select CollectionName, ParentGUID = '{T}' from cvImageCollection where GUID = '" + innerGUID + "';"),
              hostile + "|1");
    // Only the catalogued file was assigned.
    EXPECT_EQ(Sql("select ImageGUID from cvCollectionItem;"), "{I1}");

    auto found = Collection("", "");
    // The second argument is the direct parent, a gallery or a collection, and case is ignored.
    // The nested collection is therefore found under {T} but not under {G}.
    EXPECT_TRUE(FindCollectionRowByName(FStore, "{G}", "FRANCE", found.get()));
    EXPECT_EQ(found->GUID(), "{T}");
    EXPECT_TRUE(FindCollectionRowByName(FStore, "{T}", hostile, found.get()));
    EXPECT_FALSE(FindCollectionRowByName(FStore, "{G}", hostile, found.get()));
    EXPECT_EQ(LoadCollectionParentGUID(FStore, innerGUID), "{T}");
    // A collection directly under a gallery has no parent collection, which reads as an empty
    // string.
    EXPECT_EQ(LoadCollectionParentGUID(FStore, "{T}"), "");

    auto ancestors = MakeOwned<TImageCollections>();
    ancestors->Clear();
    // The collection itself is not among its ancestors, so only "France" is listed.
    EXPECT_EQ(LoadCollectionAncestorRows(FStore, innerGUID, ancestors.get()), 1);
    EXPECT_EQ(ancestors->Items(0)->CollectionName(), "France");
    auto loadedGallery = MakeOwned<TImageGallery>(nullptr);
    // Starts from the nested collection, whose gallery must be found as well as that of a top one.
    EXPECT_TRUE(LoadGalleryOfCollection(FStore, innerGUID, loadedGallery.get()));
    EXPECT_EQ(loadedGallery->GalleryName(), "Main Gallery");
    auto loadedModel = MakeOwned<TImageModel>(nullptr);
    EXPECT_TRUE(LoadModelOfGallery(FStore, "{G}", loadedModel.get()));
    EXPECT_EQ(loadedModel->ModelName(), "Trips");
    EXPECT_TRUE(LoadImageModelRow(FStore, "{M}", loadedModel.get(), true));
    // Only {I1} is assigned so far; {I2} is catalogued but in no collection.
    EXPECT_EQ(loadedModel->PhotoCount(), 1);

    // Assigning twice keeps one row; copying follows a picture's collections.
    EXPECT_TRUE(StoreCollectionItem(FStore, "{T}", "{I1}"));
    EXPECT_TRUE(StoreCollectionItem(FStore, "{T}", "{I1}"));
    EXPECT_TRUE(LoadCollectionItemRow(FStore, "{T}", "{I1}"));
    EXPECT_FALSE(LoadCollectionItemRow(FStore, "{T}", "{I2}"));
    // {I1} is now in two collections, the nested one and {T}, so {I2} joins both. A picture
    // without collections has nothing to copy and gives false.
    EXPECT_TRUE(CopyCollectionItems(FStore, "{I1}", "{I2}"));
    EXPECT_FALSE(CopyCollectionItems(FStore, "{none}", "{I2}"));
    auto ofItem = MakeOwned<TImageCollections>();
    ofItem->Clear();
    EXPECT_EQ(LoadCollectionsOfItem(FStore, "{I2}", ofItem.get()), 2);
    EXPECT_EQ(ofItem->Items(0)->CollectionName(), hostile); // "B" before "F"
    EXPECT_EQ(ofItem->Items(1)->CollectionName(), "France");
    // "France" now holds {I1} and {I2}.
    EXPECT_EQ(ofItem->Items(1)->PhotoCount(), 2);
    auto tops = MakeOwned<TImageCollections>();
    tops->Clear();
    // Only the direct children of the gallery are listed, so the nested collection does not count.
    EXPECT_EQ(LoadGalleryCollectionRows(FStore, "{G}", tops.get(), true), 1);

    // A new GUID for the item moves its assignments; deleting it removes them.
    EXPECT_TRUE(ChangeItemGUIDRows(FStore, "{I2}", "{I3}"));
    EXPECT_EQ(Sql("select count(*) from cvCollectionItem where ImageGUID = '{I3}';"), "2");
    // The item is named by its file, and that row now carries {I3}, so the assignments to go are
    // those of the new GUID.
    EXPECT_TRUE(DeleteItemOfFile(FStore, {"/pics/b.jpg", mtFixed, "", 0}));
    EXPECT_EQ(Sql("select count(*) from cvCollectionItem where ImageGUID = '{I3}';"), "0");
    EXPECT_EQ(Sql("pragma integrity_check;"), "ok");
}

// {A} and {B} are each other's parent, so following ParentGUID would never reach an end. The walk
// has to stop by itself, after 64 rows at the latest.
TEST_F(StoreRows, ADamagedParentChainEnds) {
    FStore.Exec("insert into cvImageCollection (GUID, GalleryGUID, ParentGUID, CollectionName) values "
                "('{A}', '{G}', '{B}', 'a'), ('{B}', '{G}', '{A}', 'b')");
    EXPECT_LE(LoadCollectionAncestorRows(FStore, "{A}", nullptr), 64);
}

// Files one of two versions under one of two placeholders, then asks for placeholders by item and
// for versions by placeholder.
TEST_F(StoreRows, PlaceHoldersListTheVersionsFiledUnderThem) {
    AddItem("{M}", "/pics/main.jpg");
    bool created = false;
    for (const char* v : {"{V1}", "{V2}"})
        ASSERT_TRUE(StoreVersion(FStore, "{M}", {{"GUID", TSqlValue::Text(v)},
                                                 {"FileName", TSqlValue::Text(std::string("/pics/") + v + ".jpg")}},
                                 created));
    StorePlaceHolderRow(FStore, {{"GUID", TSqlValue::Text("{Web}")}, {"PlaceHolder", TSqlValue::Text("web display")},
                                 {"cvOrder", TSqlValue::Integer(1)}, {"PlaceHolderType", TSqlValue::Integer(2)}});
    StorePlaceHolderRow(FStore, {{"GUID", TSqlValue::Text("{Print}")}, {"PlaceHolder", TSqlValue::Text("printing")},
                                 {"cvOrder", TSqlValue::Integer(2)}, {"PlaceHolderType", TSqlValue::Integer(5)}});
    // Files the version by placeholder type: 5 is the type of {Print}, so {Web} stays empty.
    StoreVersionPlaceHolder(FStore, "{M}", 5, "{V2}");
    // The last argument limits the list to placeholders that have a version: without it both
    // count, with it only {Print}.
    EXPECT_EQ(LoadPlaceHoldersWithVersionRows(FStore, "{M}", nullptr, false), 2);
    EXPECT_EQ(LoadPlaceHoldersWithVersionRows(FStore, "{M}", nullptr, true), 1);
    EXPECT_EQ(LoadPlaceHoldersWithVersionRows(FStore, "{other}", nullptr, true), 0);
    // Asked by GUID here, although the version was filed by type number.
    EXPECT_EQ(LoadPlaceHolderVersionRows(FStore, "{M}", "{Print}", nullptr), 1);
    EXPECT_EQ(LoadPlaceHolderVersionRows(FStore, "{M}", "{Web}", nullptr), 0);
}

TEST_F(StoreRows, LabelPathsJoinCategoryAncestorsAndName) {
    StoreCategoryRow(FStore, {{"GUID", TSqlValue::Text("{C}")}, {"CategoryName", TSqlValue::Text("Places")}});
    // The second argument is the parent, which may be a category, as here, or another label, as in
    // the next line.
    StoreProp(FStore, "{C}", {{"GUID", TSqlValue::Text("{F}")}, {"PropName", TSqlValue::Text("France")}});
    StoreProp(FStore, "{F}", {{"GUID", TSqlValue::Text("{B}")}, {"PropName", TSqlValue::Text("Bretagne")}});
    struct Case { const char* guid; bool parenthesised; const char* text; bool found; };
    const Case cases[] = {{"{B}", false, "Places::France::Bretagne", true},
                          {"{B}", true, "Bretagne (Places::France)", true},
                          {"{F}", false, "Places::France", true},
                          {"{none}", false, "", false}};
    for (const Case& c : cases) {
        // Starts filled, so the {none} case also shows that a failed look-up empties the text.
        std::string text = "old";
        EXPECT_EQ(LabelPath(FStore, c.guid, "::", text, c.parenthesised), c.found) << c.guid;
        EXPECT_EQ(text, c.text) << c.guid;
    }
}

TEST_F(StoreRows, DataBlobsReadAsStreams) {
    // The length is given because the data holds a zero byte; without it the string would end
    // after "ab".
    StoreItemDataBlobRow(FStore, "{I}", "Notes", "", std::string("ab\0cd", 5));
    TMemoryStream stream;
    EXPECT_TRUE(LoadItemDataStreamRow(FStore, "{I}", "Notes", &stream));
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 5), std::string("ab\0cd", 5));
    // The item has data, but none under this name.
    EXPECT_FALSE(LoadItemDataStreamRow(FStore, "{I}", "Other", &stream));
    EXPECT_FALSE(LoadItemDataObject(FStore, "{I}", "Other", nullptr));
}

// Search rows are keyed by item, content type and group. Each step replaces or deletes at one of
// these levels and checks that the neighbouring rows stay.
TEST_F(StoreRows, SearchRowsAreReplacedByTypeAndGroup) {
    AddSearchDataRow(FStore, "{I}", "XMP", "dc:title", "old title");
    AddSearchDataRow(FStore, "{I}", "XMP", "dc:subject", "beach");
    AddSearchDataRow(FStore, "{I}", "PROP", "", "label");
    AddSearchDataRow(FStore, "{J}", "XMP", "dc:title", "other");
    // Replacing the item's XMP rows keeps its label rows and the other item's rows.
    StoreSearchDataForItem(FStore, "{I}", {{"{I}", "XMP", "dc:title", "new 'title'"}});
    // Row order shows what happened: the PROP row is the old one, and the XMP row was inserted
    // after it.
    EXPECT_EQ(Sql("select ContentType || ':' || ContentValue from cvSearchData where RelatedGUID = '{I}' order by rowid;"),
              "PROP:label\nXMP:new 'title'");
    std::string value;
    EXPECT_TRUE(LoadSearchDataValue(FStore, "{I}", "XMP", "dc:title", value));
    EXPECT_EQ(value, "new 'title'");
    // The new list did not name dc:subject, yet its row is gone, because all XMP rows of the item
    // were replaced.
    EXPECT_FALSE(LoadSearchDataValue(FStore, "{I}", "XMP", "dc:subject", value));
    EXPECT_EQ(LoadSearchDataRows(FStore, "{I}").size(), 2u);
    // {J} has no dc:subject row, so nothing is deleted; the next call names the group it does
    // have.
    EXPECT_EQ(DeleteSearchDataGroupRows(FStore, "{J}", "XMP", {"dc:subject"}), 0);
    EXPECT_EQ(DeleteSearchDataGroupRows(FStore, "{J}", "XMP", {"dc:title"}), 1);
    StoreSearchDataRows(FStore, {{"{K}", "XMP", "dc:title", "a"}, {"{K}", "PROP", "", "b"}});
    EXPECT_EQ(LoadSearchDataRows(FStore, "{K}").size(), 2u);
    // A property's values: blanks skipped, bounded, earlier values of the group replaced.
    EXPECT_EQ(StoreXMPPropertyRows(FStore, "{K}", "dc:title", {"x", " ", "y", "z"}, 2), 2);
    EXPECT_EQ(Sql("select group_concat(ContentValue) from cvSearchData where RelatedGUID = '{K}' and "
                  "ContentGroup = 'dc:title';"),
              "x,y");
    // Only {K} has "y" under this type and group.
    EXPECT_EQ(SearchData(FStore, "y", nullptr, 0, {"XMP"}, {"dc:title"}), 1);
}

} // namespace
} // namespace zf
