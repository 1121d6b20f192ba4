/*
 * Runs catalog functions on real JPEG files and checks the outcome either in the objects they fill
 * or in the tables behind the catalog. Most tests first add a main picture with versions through
 * AddVersionByFileNames, so that rows exist to count, remove or look up. Results are then read
 * back with plain SQL, which shows what was stored and not what an object remembers.
 */
#include <gtest/gtest.h>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/tests/catalog_fixture.h"
#include "model/image_item.h"

namespace zf {
namespace {

using CatalogPictures = TCatalogTest;

TEST_F(CatalogPictures, PseudoPlaceHoldersCountVersionsOnlyWhenAsked) {
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), MakeJpeg("m.jpg"), MakeJpeg("v1.jpg", "blue"), {phtPrint}));
    // The main picture is named again without making it anew, so both versions hang on one item.
    // v1 has the print place holder and v2 has none, which gives each count below its 1.
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), FPics.File("m.jpg"), MakeJpeg("v2.jpg", "green"), {}));
    auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
    const std::string before = holder->GUID();
    EXPECT_FALSE(QueryPlaceHolderCounts(FCatalog.get(), cItemsWithVersionsGUID, holder.get(), false));
    EXPECT_EQ(holder->GUID(), before);
    ASSERT_TRUE(QueryPlaceHolderCounts(FCatalog.get(), cItemsWithVersionsGUID, holder.get(), true));
    // One item has two versions, and the count is of items: 1, not 2.
    EXPECT_EQ(holder->PhotoCount(), 1);
    ASSERT_TRUE(QueryPlaceHolderCounts(FCatalog.get(), cVersionsWithoutPlaceHolderGUID, holder.get(), true));
    EXPECT_EQ(holder->PhotoCount(), 1);
}

TEST_F(CatalogPictures, RemovingAMainPictureKeepsItsFirstVersionAsThePicture) {
    const std::string main = MakeJpeg("m.jpg");
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, MakeJpeg("v1.jpg", "blue"), {}));
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, MakeJpeg("v2.jpg", "green"), {}));
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(main);
    picture->UpdateFileInfoBase();
    // The picture carries a file name and file data but no row GUID, so the removal must find the
    // row by the file.
    ASSERT_TRUE(RemoveFromCatalog(FCatalog.get(), picture.get(), false));
    // v1 moves from the version table to the item table. v2 stays a version, and its MainImageGUID
    // must lead to an existing item, which the join proves.
    EXPECT_EQ(Sql("select FileName from cvCatalogItem;"), "v1.jpg");
    EXPECT_EQ(Sql("select FileName from cvImageVersion;"), "v2.jpg");
    EXPECT_EQ(Sql("select count(*) from cvImageVersion v join cvCatalogItem i on i.GUID = v.MainImageGUID;"), "1");
}

TEST_F(CatalogPictures, FixedCategoriesAreMadeOnce) {
    TCatalogPropCategory* first = DefaultCategory(FCatalog.get());
    // Pointers are compared: the second call must hand back the same object, not an equal one.
    EXPECT_EQ(DefaultCategory(FCatalog.get()), first);
    EXPECT_EQ(first->CategoryName(), "Unknown");
    EXPECT_NE(EventsCategory(FCatalog.get()), first);
    EXPECT_EQ(Sql("select CategoryName from cvPropCategory order by CategoryName;"), "Events\nUnknown");
}

TEST_F(CatalogPictures, AFileThatIsNoVersionLeavesACopyAsItsMainRecord) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    item->SetFileName(FPics.File("loose.jpg"));
    auto target = MakeOwned<TCatalogItem>(nullptr);
    EXPECT_FALSE(FindMainCatalogItem(FCatalog.get(), item.get(), target.get()));
    // A false answer still fills the target, GUID included, so the return value alone tells
    // whether a main record was found.
    EXPECT_EQ(target->GUID(), item->GUID());
    EXPECT_EQ(target->FileName(), item->FileName());
}

TEST_F(CatalogPictures, APictureTakesItsRecordsImportAndUpdateDates) {
    const std::string main = MakeJpeg("dated.jpg");
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, MakeJpeg("dated-v.jpg", "blue"), {}));
    // 2019-07-04 and 2021-11-30 noon, as day numbers.
    Sql("update cvCatalogItem set cvCreated = 43650.0, LastUpdate = 44530.5;");
    auto record = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(FindItemForFile(FCatalog.get(), main, FMediumType, FMediumName, FMediumSerial, record.get(), true));
    auto picture = MakeOwned<TImageItem>(nullptr);
    record->AssignToImageItem(picture.get(), false);
    EXPECT_DOUBLE_EQ(picture->ImportDate(), 43650.0);
    EXPECT_DOUBLE_EQ(picture->LastUpdate(), 44530.5);
}

} // namespace
} // namespace zf
