/*
 * Checks the way image areas travel between the catalog's cvImageArea table and an XMP packet, in
 * both directions. Areas are kept as fractions of the upright picture, with left, top, right and
 * bottom edges, while the written regions hold a centre and a size in the orientation of the
 * stored file. Writing is verified by exiftool, so that the packet is judged by an independent
 * reader. Reading covers the regions written here, the Microsoft photo regions and the legacy
 * ccs:AreaTags bag, and is verified with SQL on the table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_regions.h"
#include "catalog/tests/catalog_fixture.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {
namespace {

// Gives each test a catalog with one picture, a.jpg, already in it. FItem stands for that picture,
// and its GUID ties the areas to it.
class CatalogRegions : public TCatalogXMPTest {
protected:
    void SetUp() override {
        // The base set-up must run first, since FCatalog is used in the next line. AddFile2 then
        // fills FItem, which AddArea relies on for the item's GUID.
        TCatalogXMPTest::SetUp();
        ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), FItem.get(), false));
    }
    // Stores the row directly, without any reading of a packet, so a test starts from known areas.
    // The rectangle holds left, top, right and bottom as fractions from 0 to 1; dimX and dimY are
    // the picture's size, with 0 for unknown.
    void AddArea(TCatalogAreaType type, TFloatRect rect, int dimX, int dimY, const std::string& caption) {
        auto area = MakeOwned<TCatalogArea>(nullptr);
        area->SetItemGUID(FItem->GUID());
        area->SetAreaType(type);
        area->SetArea(rect);
        area->SetDimensionX(dimX);
        area->SetDimensionY(dimY);
        area->SetCaption(caption);
        area->SetAreaDescription("d " + caption);
        StoreAreaRow(FCatalog->Store(), area->RowValues());
    }
    std::string ExifTool(TXMP* xmp, const std::string& tags) {
        const std::string file = FPics.File("regions.xmp");
        // The stream is a temporary and closes at the end of this statement, so the text is
        // complete on disk before exiftool opens the file. Each call overwrites the file of the
        // one before.
        std::ofstream(file) << xmp->DocumentText();
        return testkit::MustRunTool("exiftool -s -s " + tags + " '" + file + "'");
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
};

TEST_F(CatalogRegions, AreasAreWrittenInTheStoredOrientation) {
    AddArea(catFace, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Ann");
    // This area must leave no trace in the output: without dimensions it is not written, and the
    // single Face region is Ann's.
    AddArea(catBarCode, {0, 0, 0.5f, 0.5f}, 0, 0, "no dimensions");
    auto xmp = Packet({{"tiff:Orientation", "6"}});
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    const std::string said = ExifTool(xmp.get(),
        "-RegionAppliedToDimensionsW -RegionAppliedToDimensionsH -RegionAreaX -RegionAreaY -RegionAreaW -RegionAreaH "
        "-RegionType -RegionName");
    // The stored rectangle has its centre at (0.2, 0.4) and measures 0.2 by 0.4. For orientation 6
    // a point (x, y) goes to (y, 1 - x), so the centre becomes (0.4, 0.8). Width and height change
    // places, and so do the dimensions: 400 by 300 becomes 300 by 400.
    EXPECT_EQ(said, "RegionAppliedToDimensionsW: 300\nRegionAppliedToDimensionsH: 400\nRegionAreaX: 0.4\nRegionAreaY: 0.8\n"
                    "RegionAreaW: 0.4\nRegionAreaH: 0.2\nRegionType: Face\nRegionName: Ann\n");
    // Upright pictures keep the rectangle as it is.
    auto upright = Packet({});
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), upright.get());
    EXPECT_EQ(ExifTool(upright.get(), "-RegionAreaX -RegionAreaW -RegionAppliedToDimensionsW"),
              "RegionAreaX: 0.2\nRegionAreaW: 0.2\nRegionAppliedToDimensionsW: 400\n");
}

TEST_F(CatalogRegions, AreasWithoutDimensionsRemoveTheRegions) {
    AddArea(catFace, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Ann");
    auto xmp = Packet({});
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    FCatalog->Store().Exec("update cvImageArea set cvDimensionX = 0");
    // The same packet is written a second time, and it still holds the region of the first write.
    // When no area has dimensions any more, the old region has to go and may not stay behind.
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(ExifTool(xmp.get(), "-RegionAreaX -RegionName"), "");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(CatalogRegions, PhotoRegionsBecomeDetectedFacesOncePerRead) {
    // The rectangle here is left, top, width and height, not four edges: 0.1, 0.2, 0.3, 0.4
    // becomes right 0.1 + 0.3 = 0.4 and bottom 0.2 + 0.4 = 0.6. The second region has an x for a
    // number; it is skipped without spoiling the first.
    const std::string text =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:MP=\"http://ns.microsoft.com/photo/1.2/\" "
        "xmlns:MPRI=\"http://ns.microsoft.com/photo/1.2/t/RegionInfo#\" xmlns:MPReg=\"http://ns.microsoft.com/photo/1.2/t/Region#\">"
        "<MP:RegionInfo rdf:parseType=\"Resource\"><MPRI:Regions><rdf:Bag>"
        "<rdf:li rdf:parseType=\"Resource\"><MPReg:Rectangle>0.1, 0.2, 0.3, 0.4</MPReg:Rectangle><MPReg:PersonDisplayName>Bob</MPReg:PersonDisplayName></rdf:li>"
        "<rdf:li rdf:parseType=\"Resource\"><MPReg:Rectangle>0.1, x, 0.3, 0.4</MPReg:Rectangle><MPReg:PersonDisplayName>Bad</MPReg:PersonDisplayName></rdf:li>"
        "</rdf:Bag></MPRI:Regions></MP:RegionInfo></rdf:Description></rdf:RDF></x:xmpmeta>";
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    auto xmp = MakeOwned<TXMP>();
    ASSERT_TRUE(xmp->LoadFromStrings(lines.get()));
    EXPECT_TRUE(ReadMPRegions(FCatalog.get(), FItem.get(), xmp.get()));
    // The second read succeeds too but may not double anything: one area and one label Bob under
    // the persons category remain.
    EXPECT_TRUE(ReadMPRegions(FCatalog.get(), FItem.get(), xmp.get()));
    EXPECT_EQ(Sql("select cvCaption || ' ' || round(cvPosLeft, 6) || ' ' || round(cvPosTop, 6) || ' ' || round(cvPosRight, 6) || ' ' || "
                  "round(cvPosBottom, 6) || ' ' || cvIsFaceDetected from cvImageArea;"),
              "Bob 0.1 0.2 0.4 0.6 1");
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = 'Bob' and ParentGUID = '" + std::string(cPersonsCategoryGUID) + "';"), "1");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(CatalogRegions, LegacyAreaTagsReplaceTheItemsAreas) {
    // Not part of the bag, so it must be gone after the read: the bag replaces the item's areas
    // and does not add to them.
    AddArea(catFace, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Old");
    auto xmp = MakeOwned<TXMP>();
    TMacroParam* bag = xmp->AddPropertyToDesign("ccs:AreaTags");
    ASSERT_NE(bag, nullptr);
    // Edges are in pixels of the original size and are divided by it: 100 / 400 = 0.25, 50 / 200 =
    // 0.25, 300 / 400 = 0.75 and 150 / 200 = 0.75. The colour #00FF00 is 65280 as a number. The
    // second element has an original width of 0, so its right edge of 1 is taken undivided. Its
    // missing fields read as 0, and its missing colour as 255.
    const std::vector<std::vector<std::pair<const char*, const char*>>> elements = {
        {{"ccs:AreaOriginalX", "400"}, {"ccs:AreaOriginalY", "200"}, {"ccs:AreaRegionLeft", "100"},
         {"ccs:AreaRegionTop", "50"}, {"ccs:AreaRegionRight", "300"}, {"ccs:AreaRegionBottom", "150"},
         {"ccs:AreaAppliedDimX", "400"}, {"ccs:AreaCaption", "Ann"}, {"ccs:AreaColor", "#00FF00"}},
        {{"ccs:AreaOriginalX", "0"}, {"ccs:AreaRegionRight", "1"}, {"ccs:AreaCaption", "Zero"}}};
    for (const auto& fields : elements) {
        TMacroParam* element = bag->AddArrayElement(Null());
        ASSERT_NE(element, nullptr);
        for (const auto& [name, value] : fields) {
            // The new element already has its fields, so they are looked up and filled, not
            // created here.
            TMacroParam* field = element->CustomParams()->FindCommand(name, false);
            ASSERT_NE(field, nullptr) << name;
            field->SetContent(Variant(std::string(value)));
        }
    }
    EXPECT_TRUE(ReadAreaTags(FCatalog.get(), FItem.get(), bag));
    EXPECT_EQ(Sql("select cvCaption || ' ' || cvPosLeft || ' ' || cvPosTop || ' ' || cvPosRight || ' ' || cvPosBottom "
                  "|| ' ' || cvDimensionX || ' ' || cvColor from cvImageArea order by cvCaption;"),
              "Ann 0.25 0.25 0.75 0.75 400 65280\nZero 0.0 0.0 1.0 0.0 0 255");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(CatalogRegions, WrittenRegionsReadBackAsTheSameAreasOnce) {
    AddArea(catPet, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Rex");
    auto xmp = Packet({{"tiff:Orientation", "6"}});
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    auto lines = MakeOwned<TStringList>();
    lines->SetText(xmp->DocumentText());
    auto read = MakeOwned<TXMP>();
    ASSERT_TRUE(read->LoadFromStrings(lines.get()));
    // The table is emptied so that the area found afterwards can come from the packet alone.
    FCatalog->Store().Exec("delete from cvImageArea");
    // The result counts the areas added: 1 at first, then 0, because the same area is there
    // already.
    EXPECT_EQ(StoreRegionsAsAreas(FCatalog.get(), FItem.get(), read.get()), 1);
    EXPECT_EQ(StoreRegionsAsAreas(FCatalog.get(), FItem.get(), read.get()), 0);
    // Reading undoes the turn of the write: the written centre (0.4, 0.8) goes back to (1 - 0.8,
    // 0.4) = (0.2, 0.4), and the dimensions return to 400 by 300. The rounding hides float noise.
    // The 2 in cvIsFace is the pet type.
    EXPECT_EQ(Sql("select cvCaption || ' ' || cvIsFace || ' ' || round(cvPosLeft, 4) || ' ' || round(cvPosTop, 4) || ' ' || "
                  "round(cvPosRight, 4) || ' ' || round(cvPosBottom, 4) || ' ' || cvDimensionX || ' ' || cvDimensionY "
                  "from cvImageArea;"),
              "Rex 2 0.1 0.2 0.3 0.6 400 300");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(CatalogRegions, WithoutAPacketOrientationTheFilesOwnOrientationTagTurnsTheAreas) {
    // The table: what the packet says, what the file's tag says, the orientation that results.
    struct Case {
        const char* packetOrientation;
        const char* fileOrientation;
        int expected;
    };
    // The packet wins over the file, as 3 over 6 shows. A packet value outside 1 to 8, such as 9,
    // counts as none, so the file's 8 is used. With neither, the result is 1.
    for (const Case& c : {Case{nullptr, "6", 6}, Case{"3", "6", 3}, Case{nullptr, nullptr, 1}, Case{"9", "8", 8}}) {
        const std::string file = MakeJpeg("o.jpg");
        if (c.fileOrientation)
            testkit::MustRunTool(std::string("exiftool -q -overwrite_original -Orientation#=") + c.fileOrientation +
                                 " '" + file + "'");
        auto item = MakeOwned<TCatalogItem>(nullptr);
        ASSERT_TRUE(AddFile2(FCatalog.get(), file, item.get(), false));
        auto xmp = c.packetOrientation ? Packet({{"tiff:Orientation", c.packetOrientation}}) : Packet({});
        EXPECT_EQ(item->Orientation(xmp.get()), c.expected) << (c.packetOrientation ? c.packetOrientation : "-");
        // Each round uses the same name, so both the file and its catalog row must go before the
        // next round makes and adds o.jpg again.
        std::filesystem::remove(file);
        DeleteItemOfFile(FCatalog->Store(), item->FileRef());
    }
    // A file that is gone, or is no picture, answers 1 without raising.
    auto gone = MakeOwned<TCatalogItem>(nullptr);
    gone->SetFileName(FPics.File("gone.jpg"));
    auto empty = Packet({});
    EXPECT_EQ(gone->Orientation(empty.get()), 1);
    std::ofstream(FPics.File("junk.jpg")) << "not a picture";
    gone->SetFileName(FPics.File("junk.jpg"));
    EXPECT_EQ(gone->Orientation(empty.get()), 1);

    // End to end: the area of an EXIF-6 file is written turned although the packet names no orientation.
    testkit::MustRunTool("exiftool -q -overwrite_original -Orientation#=6 '" + FItem->FileName() + "'");
    AddArea(catFace, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Ann");
    auto xmp = Packet({});
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(ExifTool(xmp.get(), "-RegionAreaX -RegionAreaY -RegionAreaW -RegionAreaH"),
              "RegionAreaX: 0.4\nRegionAreaY: 0.8\nRegionAreaW: 0.4\nRegionAreaH: 0.2\n");
}

TEST_F(CatalogRegions, AWriteDropsLegacyAreaTagsOnlyWhenTheItemHasAreas) {
    auto legacyPacket = [] {
        auto xmp = Packet({});
        TMacroParam* bag = xmp->AddPropertyToDesign("ccs:AreaTags");
        // The lambda returns a value, so ASSERT_NE is not possible here; the null checks below
        // keep a failed bag from being used.
        EXPECT_NE(bag, nullptr);
        if (TMacroParam* element = bag ? bag->AddArrayElement(Null()) : nullptr)
            if (TMacroParam* caption = element->CustomParams()->FindCommand("ccs:AreaCaption", false))
                caption->SetContent(Variant(std::string("Old")));
        return xmp;
    };
    // Without areas the legacy bag is all the packet knows of its regions: it stays.
    auto kept = legacyPacket();
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), kept.get());
    EXPECT_EQ(ExifTool(kept.get(), "-AreaTagsAreaCaption"), "AreaTagsAreaCaption: Old\n");
    // With areas (read from the bag or set since) the bag goes, so that a later read cannot bring it back.
    AddArea(catFace, {0.1f, 0.2f, 0.3f, 0.6f}, 400, 300, "Ann");
    // A new packet with the same bag, so the area just added is the one difference from the first
    // write.
    auto dropped = legacyPacket();
    WriteRegionsToXMP(FCatalog.get(), FItem.get(), dropped.get());
    EXPECT_EQ(dropped->FindDesignProperty(xmpns::Ccs, "ccs:AreaTags"), nullptr);
    EXPECT_EQ(ExifTool(dropped.get(), "-RegionName"), "RegionName: Ann\n");
}

} // namespace
} // namespace zf
