/*
 * Runs catalog synchronisation against real picture files. Each test makes a JPEG, tags it with
 * exiftool, catalogs it into the fixture's one item, then reads, writes or synchronises that item
 * or its version. Results are checked from outside: SQL shows what reached the catalog, exiftool
 * what reached a file or sidecar, and a checksum whether a picture kept its bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_sync.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/tests/catalog_fixture.h"
#include "model/model_unit.h"

namespace zf {
namespace {

class CatalogSync : public TCatalogXMPTest {
protected:
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        FRead = MakeOwned<TXMPSyncReadSettings>(nullptr);
        FWrite = MakeOwned<TXMPSyncWriteSettings>(nullptr);
        FRead->SetGEOLevel(glNone);
    }
    // Tags go in before the file is cataloged, so the catalog first meets it with them in place.
    // FItem is filled on the way, and the later calls of a test act on it. A failed add is noted
    // with EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value.
    std::string AddTagged(const std::string& name, const std::string& args) {
        const std::string file = MakeJpeg(name);
        testkit::MustRunTool("exiftool -q -overwrite_original " + args + " '" + file + "'");
        EXPECT_TRUE(AddFile2(FCatalog.get(), file, FItem.get(), false));
        return file;
    }
    // md5sum reads standard input, so the file's name stays out of the result.
    std::string Sum(const std::string& file) { return testkit::MustRunTool("md5sum < '" + file + "'"); }
    // One name per assignment, sorted before joining, so the order of assigning doesn't matter:
    // Sun and Sea give "Sea,Sun".
    std::string Labels() {
        return Sql("select group_concat(p.PropName, ',') from (select p.PropName from cvPropAssignment a join cvProp p "
                   "on p.GUID = a.PropGUID order by p.PropName) p;");
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
    Owned<TXMPSyncReadSettings> FRead;
    Owned<TXMPSyncWriteSettings> FWrite;
};

TEST_F(CatalogSync, AReadCanTakeTheIPTCKeywordsAndAWriteCarriesPersonsAndTheLabelsPosition) {
    const std::string file = AddTagged("p.jpg", "-IPTC:Keywords=Sea -XMP-dc:Subject=Sun");
    FRead->SetConvertIPTCKeywords(true);
    ASSERT_TRUE(ReadItemFromXMP(FCatalog.get(), FItem.get(), FRead.get(), nullptr));
    EXPECT_EQ(Labels(), "Sea,Sun");

    StoreFixedCategories();
    auto ann = MakeOwned<TCatalogItemProp>(nullptr);
    ann->SetPropName("Ann");
    StoreProp(FCatalog->Store(), cPersonsCategoryGUID, ann->RowValues());
    AssignLabel(FCatalog.get(), FItem.get(), ann.get());
    auto harbour = MakeOwned<TCatalogItemProp>(nullptr);
    harbour->SetPropName("Harbour");
    // The position belongs to the label; the test gives the item none, so the coordinates found in
    // the file come from Harbour.
    harbour->SetGPSGeoTag(true);
    harbour->SetGPSLat(47.5);
    harbour->SetGPSLon(-2.5);
    StoreProp(FCatalog->Store(), cPlacesCategoryGUID, harbour->RowValues());
    AssignLabel(FCatalog.get(), FItem.get(), harbour.get());
    WriteItemToXMP(FCatalog.get(), FItem.get(), FWrite.get(), false, false);
    // -n prints plain signed numbers, which is why the western longitude reads -2.5.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -n -XMP:PersonInImage -XMP:GPSLatitude -XMP:GPSLongitude '" +
                                   file + "'"),
              "Ann\n47.5\n-2.5\n");
}

TEST_F(CatalogSync, ANeverSynchronisedItemWithANewerFileIsReadThenWritten) {
    const std::string file = AddTagged("a.jpg", "-XMP-dc:Subject=Sun -XMP-xmp:Rating=4");
    // An outdated copy in the catalog, which must lose against the file.
    auto old = Packet({{"dc:title", "Old copy"}});
    ASSERT_TRUE(StoreCatalogXMP(FCatalog.get(), FItem.get(), old.get()));
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_TRUE(FItem->InSync().Empty());
    EXPECT_TRUE(SynchronizeItemAuto(FCatalog.get(), FItem.get(), FRead.get(), FWrite.get(), false));
    EXPECT_EQ(Labels(), "Sun");
    // 7 is 1 + 2 + 4: the item started with an empty sync state and ends with these three bits
    // set.
    EXPECT_EQ(Sql("select Rating || ' ' || cvInSync from cvCatalogItem;"), "4 7");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Subject -XMP-xmp:Rating '" + file + "'"), "Sun\n4\n");
}

TEST_F(CatalogSync, StoreCachedNeverChangesAPictureFile) {
    const std::string file = AddTagged("a.jpg", "-XMP-dc:Title=Kept");
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Beach", label.get(), true, "."));
    AssignLabel(FCatalog.get(), FItem.get(), label.get());
    const std::string before = Sum(file);
    FWrite->SetStoreCached(true);
    // The Beach label is missing from the file, so there is something to write. One checksum after
    // the loop covers all three commands, as a lasting change by any of them would show.
    for (TXMPSyncCommand command : {scAuto, scForcedWrite, scForcedRead})
        EXPECT_TRUE(SynchronizeItem(FCatalog.get(), FItem.get(), FRead.get(), FWrite.get(), true, command));
    EXPECT_EQ(Sum(file), before);
    EXPECT_FALSE(std::filesystem::exists(FPics.File("a.xmp")));
    EXPECT_TRUE(HasCatalogXMP(FCatalog.get(), FItem.get()));
}

TEST_F(CatalogSync, AForcedWriteOfAReadOnlyPictureGoesIntoANewSidecar) {
    const std::string file = AddTagged("ro.jpg", "-XMP-dc:Title=Kept");
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Beach", label.get(), true, "."));
    AssignLabel(FCatalog.get(), FItem.get(), label.get());
    const std::string before = Sum(file);
    // Only the picture loses its write permission; its folder is left alone, so a sidecar can
    // still be made there.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_TRUE(SynchronizeItem(FCatalog.get(), FItem.get(), FRead.get(), FWrite.get(), false, scForcedWrite));
    // Given back before the checks, so a failing ASSERT_TRUE can't leave the picture read-only.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(Sum(file), before);
    ASSERT_TRUE(std::filesystem::exists(FPics.File("ro.xmp")));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Subject '" + FPics.File("ro.xmp") + "'"), "Beach\n");
}

TEST_F(CatalogSync, VersionsAreWrittenWithTheirMainItem) {
    const std::string main = AddTagged("m.jpg", "-XMP-dc:Title=Main");
    const std::string version = MakeJpeg("m_v.jpg", "blue");
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, version, {}));
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.Paris", label.get(), true, "."));
    // Only the main item gets the label and only the version is passed to SynchronizeItem below,
    // so Paris in both files shows that they are written together.
    AssignLabel(FCatalog.get(), FItem.get(), label.get());
    auto v = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(FindVersionByFile(FCatalog.get(), version, FMediumType, FMediumName, FMediumSerial, v.get()));
    EXPECT_TRUE(SynchronizeItem(FCatalog.get(), v.get(), FRead.get(), FWrite.get(), false, scForcedWrite));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Subject '" + main + "' '" + version + "'"),
              "======== " + main + "\nParis\n======== " + version + "\nParis\n    2 image files read\n");
    EXPECT_EQ(Sql("select cvInSync & 4 from cvCatalogItem;"), "4");
}

} // namespace
} // namespace zf
