/*
 * Checks the catalog's facade by storing small real JPEG files and then reading the rows back
 * through a separate sqlite3 process. A picture starts as an item row of its own, may become a
 * version filed under another item, and may then trade places with it; the tests follow those
 * steps and watch which data stays with the GUID and which follows the file. Files are looked up
 * by path together with the medium values the fixture recorded. Failure is covered too: missing
 * files, a user without rights and a swap that breaks off.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/tests/catalog_fixture.h"
#include "model/image_item.h"
#include "model/users.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
class CatalogFacade : public TCatalogTest {
protected:
    // a.jpg (red) and b.jpg (blue), each catalogued as an item of its own: FMain and FVersion.
    void AddTwoPictures() {
        FMain = MakeOwned<TCatalogItem>(nullptr);
        FVersion = MakeOwned<TCatalogItem>(nullptr);
        FA = MakeJpeg("a.jpg");
        FB = MakeJpeg("b.jpg", "blue");
        // ASSERT_TRUE only returns from this helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or they would run on with half the pictures.
        ASSERT_TRUE(AddFile2(FCatalog.get(), FA, FMain.get(), false));
        ASSERT_TRUE(AddFile2(FCatalog.get(), FB, FVersion.get(), false));
    }
    // The base TearDown closes and frees the catalog, while gtest destroys the fixture's members
    // only after TearDown. Released here, the items are gone before the catalog they were filled
    // from.
    void TearDown() override {
        FMain.reset();
        FVersion.reset();
        TCatalogTest::TearDown();
    }
    std::string FA, FB;
    Owned<TCatalogItem> FMain, FVersion;
};

std::string Title(TCatalog* catalog, const std::string& file, TMediumType FMediumType, const std::string& FMediumName,
                  int32_t FMediumSerial) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    EXPECT_TRUE(FindCatalogItemByFile(catalog, file, FMediumType, FMediumName, FMediumSerial, item.get(), false)) << file;
    return item->ImageName();
}

TEST_F(CatalogFacade, AddedFilesAreRowsAndRenamesRetitleOnlyTitlesThatWereTheFileName) {
    const std::string one = MakeJpeg("IMG_1.JPG");
    const std::string two = MakeJpeg("IMG_2.JPG", "blue");
    const std::string three = MakeJpeg("IMG_3.JPG", "green");
    testkit::MustRunTool("exiftool -q -overwrite_original -XMP-dc:Title=Tagged '" + three + "'");
    auto item = MakeOwned<TCatalogItem>(nullptr);
    for (const auto& file : {one, two, three}) {
        // One object serves all three files. A new GUID before each add keeps it from carrying the
        // key of the picture before.
        item->GetNewGUID();
        EXPECT_TRUE(AddFile2(FCatalog.get(), file, item.get(), false)) << file;
        EXPECT_EQ(item->MainGUID(), item->GUID());
    }
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "3");
    // Fourteen characters reach just past the extension: 9 for IMG_1.JPG, 3 for JPG and 2 spaces.
    // The size after them depends on the JPEG encoder and is left out.
    EXPECT_EQ(Sql("select FileName || ' ' || FileType || ' ' || FileSize from cvCatalogItem order by FileName;").substr(0, 14),
              "IMG_1.JPG JPG ");
    // A second add finds the row.
    EXPECT_TRUE(AddFile2(FCatalog.get(), one, item.get(), false));
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "3");

    // Titles: the file name, the name without extension, anything else.
    auto retitle = [&](const std::string& file, const std::string& title) {
        // The shared item still holds the file handled last, so it is refilled first; otherwise
        // the title would go to another picture's row.
        FindCatalogItemByFile(FCatalog.get(), file, FMediumType, FMediumName, FMediumSerial, item.get(), false);
        item->SetImageName(title);
        ASSERT_TRUE(StoreItemToDataBase(FCatalog.get(), item.get(), false));
    };
    // This title matches the file name without its extension even though the case differs, so it
    // becomes Beach. The second equals the whole name and becomes Dunes.jpg with its extension;
    // Sunset matches neither form and stays.
    retitle(one, "img_1");
    retitle(two, "IMG_2.JPG");
    retitle(three, "Sunset");
    const struct {
        std::string From, To, Title;
    } renames[] = {{one, FPics.File("Beach.jpg"), "Beach"},
                   {two, FPics.File("Dunes.jpg"), "Dunes.jpg"},
                   {three, FPics.File("Sea.jpg"), "Sunset"}};
    for (const auto& r : renames) {
        std::filesystem::rename(r.From, r.To);
        EXPECT_TRUE(FileRenamed(FCatalog.get(), r.From, FMediumType, FMediumName, FMediumSerial, r.To, item.get()));
        EXPECT_EQ(Title(FCatalog.get(), r.To, FMediumType, FMediumName, FMediumSerial), r.Title);
    }
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "3");
    EXPECT_FALSE(FileRenamed(FCatalog.get(), FPics.File("none.jpg"), FMediumType, FMediumName, FMediumSerial, FPics.File("x.jpg"), item.get()));
}

TEST_F(CatalogFacade, VersionsAreFiledUnderTheirPlaceHoldersInOrder) {
    const std::string main = MakeJpeg("main.jpg");
    const std::string web = MakeJpeg("main_web.jpg", "blue");
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, web,
                                      TCatalogVersionPlaceHolderTypes{phtPrint, phtWebDisplay}));
    EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "1");
    EXPECT_EQ(Sql("select h.PlaceHolderType from cvVersionPlaceHolder v join cvPlaceHolder h on h.GUID = v.PlaceHolderGUID "
                  "order by v.rowid;"),
              "2\n5");
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(FindCatalogItemByFile(FCatalog.get(), main, FMediumType, FMediumName, FMediumSerial, item.get(), false));
    EXPECT_EQ(CountVersions(FCatalog.get(), item.get()), 1);
    auto versions = MakeOwned<TCatalogItems>();
    ASSERT_TRUE(LoadItemVersions(FCatalog.get(), item.get(), versions.get()));
    EXPECT_EQ(versions->Items(0)->FileName(), web);
    EXPECT_TRUE(versions->Items(0)->IsVersion());
    // The version's file is found as a version, its main item through it.
    auto found = MakeOwned<TCatalogItem>(nullptr);
    // The last argument chooses what a version's file leads to: false gives the version, true the
    // main item it belongs to.
    EXPECT_TRUE(FindItemForFile(FCatalog.get(), web, FMediumType, FMediumName, FMediumSerial, found.get(), false));
    EXPECT_EQ(found->Name(), "V");
    EXPECT_TRUE(FindItemForFile(FCatalog.get(), web, FMediumType, FMediumName, FMediumSerial, found.get(), true));
    EXPECT_EQ(found->GUID(), item->GUID());
    // Asked with a placeholder type, the main file leads to the version filed under that type,
    // here the web picture.
    EXPECT_TRUE(FindItemForFile(FCatalog.get(), main, FMediumType, FMediumName, FMediumSerial, found.get(), false, {phtWebDisplay}));
    EXPECT_EQ(found->FileName(), web);
    // Adding the version's file is not adding an item.
    EXPECT_FALSE(AddFile2(FCatalog.get(), web, found.get(), false));
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "1");
    EXPECT_FALSE(FindVersionByFile(FCatalog.get(), "", FMediumType, FMediumName, FMediumSerial, found.get()));
}

TEST_F(CatalogFacade, MakeVersionWithoutPlaceHoldersFilesNoneAndChangeMainVersionSwapsTheFiles) {
    ASSERT_NO_FATAL_FAILURE(AddTwoPictures());
    auto& main = FMain;
    auto& version = FVersion;
    TMemoryStream thumbA, thumbB;
    // The streams differ in length, 4 bytes for a and 2 for b, so a size alone tells later whose
    // thumbnail lies under a GUID.
    thumbA.WriteBuffer("AAAA", 4);
    thumbB.WriteBuffer("BB", 2);
    main->StoreThumb(&thumbA);
    version->StoreThumb(&thumbB);
    StoreItemDataBlobRow(FCatalog->Store(), main->GUID(), "XMP", "h", "packet of a");
    // Turning the second picture into a version removes its own item row, which leaves one item.
    // phtNone files it under no placeholder.
    ASSERT_TRUE(MakeVersion(FCatalog.get(), main.get(), version.get(), {phtNone}));
    EXPECT_EQ(Sql("select count(*) from cvVersionPlaceHolder;"), "0");
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "1");
    EXPECT_FALSE(ChangeMainVersion(FCatalog.get(), main.get(), main.get()));
    const std::string mainGUID = main->GUID();
    ASSERT_TRUE(ChangeMainVersion(FCatalog.get(), main.get(), version.get()));
    // The main GUID belongs to the role, not to the file: it stays while b.jpg moves in, and a.jpg
    // becomes the version pointing at it. The 2 bytes of b's thumbnail and a's packet move along
    // with their files.
    EXPECT_EQ(main->GUID(), mainGUID);
    EXPECT_EQ(Sql("select FileName from cvCatalogItem;"), "b.jpg");
    EXPECT_EQ(Sql("select FileName || ' ' || MainImageGUID from cvImageVersion;"), "a.jpg " + mainGUID);
    EXPECT_EQ(FThumbs->SizeOfImageType(mainGUID, "T"), 2);
    std::string data;
    EXPECT_TRUE(LoadItemDataBlobRow(FCatalog->Store(), version->GUID(), "XMP", data));
    EXPECT_EQ(data, "packet of a");
}

// A swap that fails half way leaves the catalog as it was: the version file's own item row included.
TEST_F(CatalogFacade, AChangeOfMainVersionThatFailsChangesNoRow) {
    ASSERT_NO_FATAL_FAILURE(AddTwoPictures());
    auto& main = FMain;
    auto& version = FVersion;
    const std::string &a = FA, &b = FB;
    ASSERT_TRUE(MakeVersion(FCatalog.get(), main.get(), version.get(), {phtNone}));
    // The version's file catalogued once more as an item of its own, as an import may leave it.
    UpdateCatalogItem(FCatalog->Store(), {{"GUID", TSqlValue::Text("{B}")}, {"FileName", TSqlValue::Text(b)},
                                          {"MediumType", TSqlValue::Integer(FMediumType)},
                                          {"MediumName", TSqlValue::Text(FMediumName)},
                                          {"MediumSerial", TSqlValue::Integer(FMediumSerial)}},
                      false);
    // Both tables go into one string, the items sorted by GUID so that the order of rows cannot
    // make two equal states look different.
    const std::string before = Sql("select GUID || ' ' || FileName from cvCatalogItem order by GUID; "
                                   "select GUID || ' ' || FileName from cvImageVersion;");
    ASSERT_EQ(Sql("select count(*) from cvCatalogItem;"), "2");
    // The version row cannot be written: the disk is full, say.
    FCatalog->Store().Connection().ExecSQL(
        "create trigger FullDisk before update on cvImageVersion begin select raise(abort, 'disk full'); end; "
        "create trigger FullDisk2 before insert on cvImageVersion begin select raise(abort, 'disk full'); end;");
    // The triggers abort a write to the version table whether the swap updates the row or inserts
    // a new one. The error has to reach the caller as an exception.
    EXPECT_ANY_THROW(ChangeMainVersion(FCatalog.get(), main.get(), version.get()));
    EXPECT_EQ(Sql("select GUID || ' ' || FileName from cvCatalogItem order by GUID; "
                  "select GUID || ' ' || FileName from cvImageVersion;"),
              before);
    // The objects in memory must agree with the unchanged rows, or a later store would write the
    // half-done swap after all.
    EXPECT_EQ(main->FileName(), a);
    EXPECT_EQ(version->FileName(), b);
}

// pic.jpg and Pic.jpg, /A and /a are different files and folders here: each keeps its own record.
TEST_F(CatalogFacade, NamesThatDifferInCaseAreDifferentPictures) {
    // This needs a file system that tells case apart; elsewhere each of these pairs would collapse
    // into one file or folder.
    fs::create_directories(FPics.Path() / "A");
    fs::create_directories(FPics.Path() / "a");
    const std::vector<std::string> files = {MakeJpeg("Pic.jpg"), MakeJpeg("pic.jpg", "blue"), MakeJpeg("A/x.jpg"),
                                            MakeJpeg("a/x.jpg", "green")};
    std::vector<std::string> guids;
    for (const std::string& file : files) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        ASSERT_TRUE(AddFile2(FCatalog.get(), file, item.get(), false)) << file;
        guids.push_back(item->GUID());
    }
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "4");
    // Four files lie in three folders: the private folder holds two, A and a one each.
    EXPECT_EQ(Sql("select count(distinct PathGUID) from cvCatalogItem;"), "3");
    for (size_t i = 0; i < files.size(); ++i) {
        auto found = MakeOwned<TCatalogItem>(nullptr);
        ASSERT_TRUE(FindCatalogItemByFile(FCatalog.get(), files[i], FMediumType, FMediumName, FMediumSerial,
                                          found.get(), false))
            << files[i];
        EXPECT_EQ(found->GUID(), guids[i]) << files[i];
        EXPECT_EQ(found->FileName(), files[i]);
    }
    auto none = MakeOwned<TCatalogItem>(nullptr);
    // A third spelling that fits neither Pic.jpg nor pic.jpg, so a match would mean that case was
    // ignored.
    EXPECT_FALSE(FindCatalogItemByFile(FCatalog.get(), FPics.File("PIC.JPG"), FMediumType, FMediumName,
                                       FMediumSerial, none.get(), false));
}

TEST_F(CatalogFacade, StoredLabelsFollowTheItemsDefinition) {
    const std::string a = MakeJpeg("a.jpg");
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(FCatalog.get(), a, item.get(), false));
    auto beach = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Beach", beach.get(), true, "."));
    auto sea = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Sea", sea.get(), true, "."));
    static_cast<TCatalogItemProp*>(item->GetDefinition()->Add())->AssignFields(*beach);
    static_cast<TCatalogItemProp*>(item->GetDefinition()->Add())->AssignFields(*sea);
    ASSERT_TRUE(StoreItemToDataBase(FCatalog.get(), item.get(), true));
    EXPECT_EQ(Sql("select count(*) from cvPropAssignment;"), "2");
    item->GetDefinition()->Delete(0);
    // The store must also remove what the definition no longer holds: with Beach deleted, only Sea
    // may be left when the item is read again.
    ASSERT_TRUE(StoreItemToDataBase(FCatalog.get(), item.get(), true));
    auto reread = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(FindCatalogItemByFile(FCatalog.get(), a, FMediumType, FMediumName, FMediumSerial, reread.get(), true));
    ASSERT_EQ(reread->GetDefinition()->Count(), 1);
    EXPECT_EQ(reread->GetDefinition()->Items(0)->PropName(), "Sea");
    EXPECT_EQ(reread->_PropCount(), 1);
}

TEST_F(CatalogFacade, RemovingAFileDropsItsRowsAndThumbnails) {
    const std::string a = MakeJpeg("a.jpg");
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(a);
    picture->UpdateFileInfo(false);
    // One byte is enough to stand for a thumbnail. AddFile takes it from the picture, and
    // ThumbExists then finds it.
    picture->ThumbStream()->WriteBuffer("T", 1);
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile(FCatalog.get(), picture.get(), item.get(), false));
    EXPECT_TRUE(item->ThumbExists());
    // This row is tied to the item only by its GUID, so it shows that removal clears the search
    // table by that key.
    AddSearchDataRow(FCatalog->Store(), item->GUID(), "CATITEM", "", "a picture");
    EXPECT_TRUE(RemoveFromCatalog(FCatalog.get(), picture.get(), false));
    EXPECT_EQ(Sql("select (select count(*) from cvCatalogItem) + (select count(*) from cvSearchData);"), "0");
    EXPECT_FALSE(item->ThumbExists());
    // Nothing is left to remove the second time, and that is reported as false.
    EXPECT_FALSE(RemoveFromCatalog(FCatalog.get(), picture.get(), false));
}

TEST_F(CatalogFacade, AFileThatIsMissingOrAUserWithoutRightsAddsNothing) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    EXPECT_FALSE(AddFile2(FCatalog.get(), FPics.File("missing.jpg"), item.get(), false));
    const std::string a = MakeJpeg("a.jpg");
    // This file exists, so the refusal can only come from the user's level.
    CurrentUser()->Authorization()->Catalog()->SetLevel(100);
    EXPECT_FALSE(AddFile2(FCatalog.get(), a, item.get(), false));
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "0");
}

} // namespace
} // namespace zf
