// Collections and galleries read from catalog rows of a real SQLite file: texts (Null as empty), the lock
// through the tree, the creation moment, the order, the picture and the count.
#include <gtest/gtest.h>

#include "data/sqlite/tests/dbxom_list_fixture.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/portfolio.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

// The constructor builds both tables, so each test starts from the same rows. Each table pairs a
// well filled row with one that is mostly null, which shows for a column both the value read and
// what null turns into.
class CatalogRows : public ::testing::Test, public testkit::TDBXOMFixture {
protected:
    CatalogRows() : testkit::TDBXOMFixture(0) {
        FConn.ExecSQL("create table coll (GUID text, CollectionName text, CollectionDescription text, Remark text, "
                      "UDF1 text, UDF2 text, UDF3 text, UDF4 text, UDF5 text, LastUsedTemplate text, "
                      "LastUsedFTPDir text, LastUsedTargetDir text, CollectionSource text, Locked integer, "
                      "cvCreated double, ParentOrder integer, cvImage blob, cvPhotoCount integer)");
        // Without a column list the values must follow the order of the create statement, all 18
        // of them; a column added there needs a value here too.
        FConn.ExecSQL("insert into coll values ('{C1}', 'Beach', null, 'r', 'u1', null, null, null, 'u5', 't', "
                      "'ftp', 'target', '/p/beach', 1, 45000.5, 3, cast('png' as blob), 12)");
        // Columns left out of the insert are null, among them cvImage and cvPhotoCount, which are
        // checked below.
        FConn.ExecSQL("insert into coll (GUID, CollectionName, Locked, cvCreated, ParentOrder) "
                      "values ('{C2}', 'Rain', 0, null, null)");
        FConn.ExecSQL("create table gall (GUID text, GalleryName text, LastUsedTemplate text, LastUsedFTPDir text, "
                      "LastUsedTargetDir text, LastOpenState integer, cvCreated double)");
        FConn.ExecSQL("insert into gall values ('{G1}', 'Trips', null, null, '/out', 1, 44000.0)");
        FConn.ExecSQL("insert into gall values ('{G2}', null, null, null, null, null, null)");
    }
};

TEST_F(CatalogRows, CollectionsAndGalleriesReadTheirRows) {
    auto collections = MakeOwned<TImageCollections>();
    // The order by GUID puts {C1} at index 0 and {C2} at index 1, which the look-ups by index rely
    // on.
    auto rows = Query("select * from coll order by GUID");
    collections->AddDataSet(rows.get());
    ASSERT_EQ(collections->Count(), 2);
    TImageCollection* beach = collections->Items(0);
    EXPECT_EQ(beach->GUID(), "{C1}");
    EXPECT_EQ(beach->CollectionName(), "Beach");
    EXPECT_EQ(beach->CollectionDescription(), "");
    EXPECT_EQ(beach->Remark(), "r");
    // The index counts from zero while the columns count from one: UDF(0) reads UDF1 and UDF(4)
    // reads UDF5.
    EXPECT_EQ(beach->UDF(0), "u1");
    EXPECT_EQ(beach->UDF(1), "");
    EXPECT_EQ(beach->UDF(4), "u5");
    EXPECT_EQ(beach->LastUsedTemplate(), "t");
    EXPECT_EQ(beach->LastUsedFTPDir(), "ftp");
    EXPECT_EQ(beach->LastUsedTargetDir(), "target");
    EXPECT_EQ(beach->CollectionSource(), "/p/beach");
    EXPECT_TRUE(beach->Locked());
    EXPECT_DOUBLE_EQ(beach->TimeStamp(), 45000.5);
    EXPECT_EQ(beach->ParentOrder(), 3);
    // The three bytes of 'png' cast to a blob.
    EXPECT_EQ(beach->Image()->Size(), 3);
    EXPECT_EQ(beach->PhotoCount(), 12);

    TImageCollection* rain = collections->Items(1);
    EXPECT_FALSE(rain->Locked());
    EXPECT_EQ(rain->ParentOrder(), 0);
    EXPECT_GT(rain->TimeStamp(), 45000.5); // Null: now
    EXPECT_EQ(rain->Image()->Size(), 0);
    // A null ParentOrder becomes 0, but a null count becomes -1, which keeps it apart from a count
    // of 0 pictures.
    EXPECT_EQ(rain->PhotoCount(), -1);

    auto galleries = MakeOwned<TImageGalleries>();
    // Emptied first, so that the count of 2 below comes from the rows alone, whatever a new list
    // holds.
    galleries->Clear();
    auto galleryRows = Query("select * from gall order by GUID");
    galleries->AddDataSet(galleryRows.get());
    ASSERT_EQ(galleries->Count(), 2);
    TImageGallery* trips = galleries->Items(0);
    EXPECT_EQ(trips->GUID(), "{G1}");
    EXPECT_EQ(trips->GalleryName(), "Trips");
    EXPECT_EQ(trips->LastUsedTargetDir(), "/out");
    EXPECT_TRUE(trips->LastOpenState());
    EXPECT_DOUBLE_EQ(trips->TimeStamp(), 44000.0);
    EXPECT_FALSE(galleries->Items(1)->LastOpenState());
    EXPECT_EQ(galleries->Items(1)->GalleryName(), "");
}

TEST_F(CatalogRows, ACollectionLoadsAndFindsRowsNotReadYet) {
    FConn.ExecSQL("create table pic (GUID text, FileName text)");
    FConn.ExecSQL("insert into pic values ('{P1}', 'a.jpg'), ('{P2}', 'b.jpg'), ('{P3}', 'c.jpg')");
    auto collection = MakeOwned<TImageCollection>();
    auto rows = Query("select * from pic order by GUID");
    collection->Items()->AddDataSet(rows.get());
    // The count covers rows whose items have not been read yet.
    ASSERT_EQ(collection->Items()->Count(), 3);
    // Only the second row is read.
    collection->Items()->Items(1);
    // AllCleanItems hands out an item without reading its row, so the check does not change what
    // it checks; Items(1) did read its row.
    EXPECT_FALSE(collection->Items()->AllCleanItems(2)->Enumerated());
    // A row never read is found by its identity and invalidated.
    auto* third = static_cast<TImageItem*>(collection->Items()->AllCleanItems(2));
    // A rating other than -1 makes the invalidation visible: 3 goes back to -1.
    third->_Rating(3);
    collection->InvalidateGUID("{P3}");
    EXPECT_EQ(third->GUID(), "{P3}");
    EXPECT_EQ(third->__Rating(), -1);
    collection->EnumerateAll();
    // CountAll and AllCleanItems are used here because Items(i) would itself read the row and hide
    // one that EnumerateAll had left out.
    for (int i = 0; i < collection->Items()->CountAll(); ++i)
        EXPECT_TRUE(collection->Items()->AllCleanItems(i)->Enumerated()) << i;
}

} // namespace
} // namespace zf
