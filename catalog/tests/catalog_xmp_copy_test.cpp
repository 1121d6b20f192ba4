/*
 * Checks the XMP copy the catalog keeps of a picture, and how it and the picture file stay in
 * step. Tests put a packet into the catalog or write it through the item, then look at three
 * places: the file or its sidecar, the cvImageData row with its cvMarked flag, and the item's sync
 * state. Bit 1 of cvInSync is the one followed here; in memory it is cvcsDBXmp. Times, permissions
 * and the mark are changed by hand to bring about each case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/tests/catalog_fixture.h"
#include "testkit/write_contract.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {
namespace {

class CatalogXMPCopy : public TCatalogXMPTest {
protected:
    // The title is put between single quotes for the shell, so it must not contain one itself.
    std::string AddTagged(const std::string& name, const std::string& title) {
        const std::string file = MakeJpeg(name);
        testkit::MustRunTool("exiftool -q -overwrite_original -XMP-dc:Title='" + title + "' '" + file + "'");
        EXPECT_TRUE(AddFile2(FCatalog.get(), file, FItem.get(), false));
        return file;
    }
    static std::string Title(TXMP* xmp) { return VarToStr(xmp->QuickGetProperty(xmpns::Dc, "dc:title")); }
    // Works on a picture or a sidecar. exiftool ends the value with a line break, hence the "\n"
    // in the expected titles.
    std::string FileTitle(const std::string& file) {
        return testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title '" + file + "'");
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
};

TEST_F(CatalogXMPCopy, TheCopyIsKeyedByTheFileStampAndReadWhileTheFileIsUnchanged) {
    const std::string file = AddTagged("a.jpg", "On file");
    EXPECT_FALSE(HasCatalogXMP(FCatalog.get(), FItem.get()));
    std::string key;
    GetCatalogXMPHashKey(FCatalog.get(), FItem.get(), key);
    // Without a copy the key is one zero byte, not an empty string. The length is given because a
    // plain "\0" literal would end at once and compare as empty.
    EXPECT_EQ(key, std::string(1, '\0'));
    auto copy = Packet({{"dc:title", "In catalog"}});
    ASSERT_TRUE(StoreCatalogXMP(FCatalog.get(), FItem.get(), copy.get()));
    EXPECT_TRUE(HasCatalogXMP(FCatalog.get(), FItem.get()));
    GetCatalogXMPHashKey(FCatalog.get(), FItem.get(), key);
    EXPECT_EQ(key, XMPHashKeyOf(FItem->FileStamp()));
    // The leading 0 is cvMarked: a freshly stored copy is unmarked.
    EXPECT_EQ(Sql("select cvMarked || DataName || Extension from cvImageData;"), "0XMP.XMP");
    auto xmp = MakeOwned<TXMP>();
    // The copy is read although the cached argument is false, because the file still has the stamp
    // the copy was stored under.
    LoadItemXMP(FCatalog.get(), FItem.get(), xmp.get(), false, true, "");
    EXPECT_EQ(Title(xmp.get()), "In catalog");
    // Another program changes the file: it is read from the file, even when the copy is asked for.
    testkit::MustRunTool("exiftool -q -overwrite_original -XMP-dc:Title='Changed' '" + file + "'");
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    for (bool cached : {false, true}) {
        LoadItemXMP(FCatalog.get(), FItem.get(), xmp.get(), cached, true, "");
        EXPECT_EQ(Title(xmp.get()), "Changed") << cached;
    }
    // ... and the older copy is not written over it.
    FCatalog->Store().Exec("update cvImageData set cvMarked = 1");
    // The copy is marked and the write is forced, yet the newer file wins. The call still returns
    // true, so true alone doesn't mean that the file was written.
    EXPECT_TRUE(WriteCatalogXMPToFile(FCatalog.get(), FItem.get(), nullptr, true));
    EXPECT_EQ(FileTitle(file), "Changed\n");
}

TEST_F(CatalogXMPCopy, MarkedCopiesAloneAreWrittenWithoutForce) {
    const std::string file = AddTagged("a.jpg", "On file");
    auto copy = Packet({{"dc:title", "In catalog"}});
    ASSERT_TRUE(StoreCatalogXMP(FCatalog.get(), FItem.get(), copy.get()));
    // Neither marked nor forced: nothing is written, and that counts as success.
    EXPECT_TRUE(WriteCatalogXMPToFile(FCatalog.get(), FItem.get(), nullptr, false));
    EXPECT_EQ(FileTitle(file), "On file\n");
    FCatalog->Store().Exec("update cvImageData set cvMarked = 1");
    // The rating is set on the item alone, not in the stored copy. Finding it in the file beside
    // the copy's title shows that the item's own values are added to the packet on the way out.
    FItem->SetRating(3);
    EXPECT_TRUE(WriteCatalogXMPToFile(FCatalog.get(), FItem.get(), nullptr, false));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title -XMP-xmp:Rating '" + file + "'"), "In catalog\n3\n");
    EXPECT_EQ(Sql("select cvMarked from cvImageData;"), "0");
    EXPECT_EQ(Sql("select cvInSync & 1 from cvCatalogItem;"), "1");
}

TEST_F(CatalogXMPCopy, AFileThatTookNoPacketIsNotMarkedInStep) {
    // Writing switched off: the packet writer refuses, so neither write may put the item in step.
    const std::string file = AddTagged("a.jpg", "On file");
    auto copy = Packet({{"dc:title", "In catalog"}});
    ASSERT_TRUE(StoreCatalogXMP(FCatalog.get(), FItem.get(), copy.get()));
    FCatalog->Store().Exec("update cvImageData set cvMarked = 1");
    // Until writing is switched on again below, only EXPECT checks are used: a failing ASSERT
    // would leave the test with the switch still off.
    AllowXMPWriting = false;
    EXPECT_FALSE(WriteCatalogXMPToFile(FCatalog.get(), FItem.get(), nullptr, true));
    EXPECT_EQ(FileTitle(file), "On file\n");
    EXPECT_EQ(Sql("select cvInSync & 1 from cvCatalogItem;"), "0");

    auto xmp = Packet({{"dc:title", "New title"}});
    WriteItemXMPAll(FCatalog.get(), FItem.get(), xmp.get(), false);
    AllowXMPWriting = true;
    EXPECT_EQ(FileTitle(file), "On file\n");
    // The state is kept twice, in the item object and in its table row, and neither may claim a
    // write that was refused.
    EXPECT_FALSE(FItem->InSync().Contains(cvcsDBXmp));
    EXPECT_EQ(Sql("select cvInSync & 1 from cvCatalogItem;"), "0");
}

TEST_F(CatalogXMPCopy, AReadOnlyPictureGetsASidecarAndStaysWhole) {
    const std::string file = AddTagged("ro.jpg", "Original");
    const std::string before = testkit::MustRunTool("md5sum < '" + file + "'");
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    auto xmp = Packet({{"dc:title", "New title"}});
    WriteItemXMPAll(FCatalog.get(), FItem.get(), xmp.get(), false);
    const std::string sidecar = FPics.File("ro.xmp");
    ASSERT_TRUE(std::filesystem::exists(sidecar));
    EXPECT_EQ(FileTitle(sidecar), "New title\n");
    EXPECT_EQ(testkit::MustRunTool("md5sum < '" + file + "'"), before);
    // A packet that went into the sidecar puts the item in step just as one in the picture would.
    EXPECT_EQ(Sql("select cvInSync & 1 from cvCatalogItem;"), "1");
    EXPECT_TRUE(HasCatalogXMP(FCatalog.get(), FItem.get()));
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(CatalogXMPCopy, CatalogOnlyWritesLeaveTheFileAndTheItemOutOfStep) {
    const std::string file = AddTagged("a.jpg", "Original");
    const std::string before = testkit::MustRunTool("md5sum < '" + file + "'");
    // Both the row and the item object start in step, so the 0 found later is the work of the
    // catalog-only write and not just the starting value.
    UpdateSyncState(FCatalog->Store(), FItem->GUID(), 1, 0, false, false);
    FItem->SetInSync(TSyncState{cvcsDBXmp});
    auto xmp = Packet({{"dc:title", "Only here"}});
    WriteItemXMPAll(FCatalog.get(), FItem.get(), xmp.get(), true);
    EXPECT_EQ(testkit::MustRunTool("md5sum < '" + file + "'"), before);
    EXPECT_EQ(Sql("select cvInSync & 1 from cvCatalogItem;"), "0");
    auto loaded = MakeOwned<TXMP>();
    bool marked = true;
    ASSERT_TRUE(LoadCatalogXMP(FCatalog.get(), FItem.get(), loaded.get(), "", marked));
    EXPECT_EQ(Title(loaded.get()), "Only here");
}

TEST_F(CatalogXMPCopy, WritingPacketsIntoFilesKeepsTheWriteContract) {
    // A picture that takes its own XMP is written in place; a read-only one gets a sidecar beside it, so the
    // writers report "written" only when the item is in step with the target itself.
    auto readBack = [](const std::string& file) -> std::string {
        // An empty result means the file is good; otherwise the text says which reader failed and
        // how.
        auto xmp = MakeOwned<TXMP>();
        if (!xmp->LoadFromImage(file, false)) return "our reader refuses it";
        if (Title(xmp.get()) != "Sunset") return "our reader finds the title " + Title(xmp.get());
        // exiv2 is a second reader, independent of the program's own. Its error output is joined
        // in, so a failure shows up in the message.
        const std::string exiv2 = testkit::RunTool("exiv2 -q -K Xmp.dc.title -Pv '" + file + "' 2>&1");
        return exiv2.find("Sunset") != std::string::npos ? "" : "exiv2 reads " + exiv2;
    };
    // Each write catalogs the target it is given as a new item.
    auto addItem = [this](const std::string& target) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        // Thrown rather than returned, so a failed setup can't pass for a writer that reported
        // "not written".
        if (!AddFile2(FCatalog.get(), target, item.get(), false)) throw std::runtime_error("not cataloged");
        return item;
    };
    auto wroteTarget = [](TCatalogItem* item, const std::string& target) {
        // Being in step isn't enough: after a write to picture.xmp the item is in step too, but
        // its save name is no longer picture.jpg, and the result is false.
        return item->InSync().Contains(cvcsDBXmp) && item->XMPFileNameSave() == target;
    };
    testkit::TWriterUnderTest all;
    all.Name = "WriteItemXMPAll";
    all.TargetName = "picture.jpg";
    // The old title differs from "Sunset", so readBack can tell the old picture from a newly
    // written one.
    all.MakeOld = [](const std::string& path) {
        testkit::MustRunTool("convert -size 640x480 plasma:fractal -seed 5 -quality 95 '" + path +
                             "' && exiftool -q -overwrite_original -XMP-dc:Title=Old '" + path + "'");
    };
    all.Write = [this, addItem, wroteTarget](const std::string& target) {
        auto item = addItem(target);
        auto xmp = Packet({{"dc:title", "Sunset"}});
        WriteItemXMPAll(FCatalog.get(), item.get(), xmp.get(), false);
        return wroteTarget(item.get(), target);
    };
    all.ReadBack = readBack;
    all.Companions = [](const std::string& target) {
        return std::vector<std::string>{std::filesystem::path(target).replace_extension(".xmp").string()};
    };

    // Only the name and the write step differ; the old picture, the read back and the companions
    // are shared.
    testkit::TWriterUnderTest copy = all;
    copy.Name = "WriteCatalogXMPToFile";
    copy.Write = [this, addItem, wroteTarget](const std::string& target) {
        auto item = addItem(target);
        auto xmp = Packet({{"dc:title", "Sunset"}});
        if (!StoreCatalogXMP(FCatalog.get(), item.get(), xmp.get())) throw std::runtime_error("no copy stored");
        // Force is needed because the copy was only just stored and is unmarked; without it the
        // call would succeed and write nothing.
        return WriteCatalogXMPToFile(FCatalog.get(), item.get(), nullptr, true) && wroteTarget(item.get(), target);
    };
    for (const testkit::TWriterUnderTest* writer : {&all, &copy}) testkit::ExpectWriteContract(*writer);
}

TEST_F(CatalogXMPCopy, APacketWithoutPositionClearsTheItemsPosition) {
    FItem->Set_Latitude(48.1);
    FItem->Set_Longitude(11.5);
    auto none = Packet({});
    // The result tells whether the item changed: the first read removes 48.1 / 11.5 and gives
    // true, the second finds no position left to remove and gives false.
    EXPECT_TRUE(ReadGPSFromXMP(FItem.get(), none.get()));
    EXPECT_FALSE(FItem->HasGPS());
    EXPECT_FALSE(ReadGPSFromXMP(FItem.get(), none.get()));
}

} // namespace
} // namespace zf
