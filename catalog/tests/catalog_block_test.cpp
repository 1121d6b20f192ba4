/*
 * Checks the catalog's block in an XMP packet in both directions: labels, relations and the item's
 * identity are written from one catalog and read into the same or a second one. Each test starts
 * with a.jpg catalogued as FItem. What was written is judged through exiftool's view of the
 * packet, and what was read through SQL on the database file. Tests that open a second catalog
 * first take the fixture's catalog off the thread and put it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_block.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/tests/catalog_fixture.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"

namespace zf {
namespace {

class CatalogBlock : public TCatalogXMPTest {
protected:
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), FItem.get(), false));
    }
    // Takes a dotted path such as Places.France.Paris, creates whatever part of it is missing and
    // assigns only the last label to FItem; France becomes its parent without being assigned.
    void Assign(const std::string& path) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        ASSERT_TRUE(ResolvePropPath(FCatalog.get(), path, label.get(), true, "."));
        AssignLabel(FCatalog.get(), FItem.get(), label.get());
    }
    // The packet as text, read again into a new packet (as a file would be).
    static Owned<TXMP> Reparsed(TXMP* xmp) {
        // Going through text drops whatever lives only in the packet object, so a reader sees just
        // what was serialised. The check is an EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        auto lines = MakeOwned<TStringList>();
        lines->SetText(xmp->DocumentText());
        auto copy = MakeOwned<TXMP>();
        EXPECT_TRUE(copy->LoadFromStrings(lines.get()));
        return copy;
    }
    // The temporary stream is closed before exiftool starts, so the tool reads the complete
    // packet. Its XML output gives the tests element text to search, such as >France<.
    std::string ExifToolX(TXMP* xmp) {
        const std::string file = FPics.File("block.xmp");
        std::ofstream(file) << xmp->DocumentText();
        return testkit::MustRunTool("exiftool -X '" + file + "'");
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
};

TEST_F(CatalogBlock, TheLabelTreeSharesParentsAndLeavesPrivateCategoriesOut) {
    Assign("Places.France.Paris");
    Assign("Places.France.Lyon");
    auto secret = MakeOwned<TCatalogPropCategory>(nullptr);
    secret->SetCategoryName("Secret");
    // The private category is stored before the label is assigned, so that the path Secret.Diary
    // resolves into it instead of creating a public category.
    secret->SetIsPrivate(true);
    StoreCategoryRow(FCatalog->Store(), secret->RowValues());
    Assign("Secret.Diary");
    auto xmp = MakeOwned<TXMP>();
    WriteCatalogBlock(FCatalog.get(), xmp.get(), FItem.get(), nullptr);
    const std::string x = ExifToolX(xmp.get());
    EXPECT_NE(x.find(FItem->GUID()), std::string::npos) << x;
    EXPECT_NE(x.find("Paris"), std::string::npos) << x;
    EXPECT_EQ(x.find("Diary"), std::string::npos) << x;
    EXPECT_EQ(x.find("Secret"), std::string::npos) << x;
    // One France node with both cities.
    size_t france = 0;
    // Searching with the enclosing brackets counts element text only, and each search starts one
    // character after the last hit so as not to find it again.
    for (size_t at = x.find(">France<"); at != std::string::npos; at = x.find(">France<", at + 1)) ++france;
    EXPECT_EQ(france, 1u) << x;
    // Paris was assigned first and stays first, although Lyon comes before it in the alphabet.
    EXPECT_LT(x.find("Paris"), x.find("Lyon"));
}

TEST_F(CatalogBlock, ABlockReadIntoAnotherCatalogRebuildsItsLabels) {
    Assign("Places.France.Paris");
    Assign("Beach");
    auto xmp = MakeOwned<TXMP>();
    WriteCatalogBlock(FCatalog.get(), xmp.get(), FItem.get(), nullptr);
    auto packet = Reparsed(xmp.get());
    const std::string guid = FItem->GUID();
    // A second catalog that knows the file under another GUID.
    SetThreadCatalog(nullptr);
    auto other = MakeOwned<TCatalog>();
    other->Open(FPics.File("other.db"));
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(other.get(), FPics.File("a.jpg"), item.get(), false));
    // Guards the check after the read: with equal GUIDs from the start, taking over the packet's
    // one would prove nothing.
    EXPECT_NE(item->GUID(), guid);
    EXPECT_TRUE(ReadCatalogBlock(other.get(), item.get(), packet.get()));
    EXPECT_EQ(item->GUID(), guid);
    const std::string db = FPics.File("other.db");
    // The GUID was changed in the stored row too, not just in the item object.
    EXPECT_EQ(testkit::Sqlite3(db, "select GUID from cvCatalogItem;"), guid);
    // Beach was given without a category and comes back under Keywords. France is missing from the
    // result because it is only the parent of Paris and has no assignment of its own.
    EXPECT_EQ(testkit::Sqlite3(db, "select c.CategoryName || '/' || p.PropName from cvPropAssignment a join cvProp p on "
                                   "p.GUID = a.PropGUID join cvPropCategory c on c.GUID = p.CategoryGUID order by 1;"),
              "Keywords/Beach\nPlaces/Paris");
    // Read again: nothing doubles.
    ReadCatalogBlock(other.get(), item.get(), packet.get());
    // The three are France, Paris and Beach; a second set would give six.
    EXPECT_EQ(testkit::Sqlite3(db, "select count(*) from cvProp;"), "3");
    // Makes the fixture's catalog the thread's one again before the local catalog is destroyed and
    // the base class tears down.
    SetThreadCatalog(FCatalog.get());
}

TEST_F(CatalogBlock, RelationsAreWrittenWithTheOtherLabelsPathAndReadBackIntoAnotherCatalog) {
    auto paris = MakeOwned<TCatalogItemProp>(nullptr), trip = MakeOwned<TCatalogItemProp>(nullptr),
         diary = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France.Paris", paris.get(), true, "."));
    AssignLabel(FCatalog.get(), FItem.get(), paris.get());
    // Trip is created but never assigned to the item, so it can reach the packet only through its
    // relation to Paris.
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Events.Trip", trip.get(), true, "."));
    auto secret = MakeOwned<TCatalogPropCategory>(nullptr);
    secret->SetCategoryName("Secret");
    secret->SetIsPrivate(true);
    StoreCategoryRow(FCatalog->Store(), secret->RowValues());
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Secret.Diary", diary.get(), true, "."));
    // The returned GUID is kept because the same relation must appear under it in the packet and
    // later in the second catalog.
    const std::string relation = StorePropRelation(
        FCatalog->Store(), {{"ParentGUID", TSqlValue::Text(paris->GUID())}, {"ChildGUID", TSqlValue::Text(trip->GUID())},
                            {"ParentRule", TSqlValue::Text("visited on")}, {"ChildRule", TSqlValue::Text("went to")}});
    // One end is the assigned label and the other lies in a private category, which must keep this
    // relation's label out of the packet.
    StorePropRelation(FCatalog->Store(), {{"ParentGUID", TSqlValue::Text(paris->GUID())},
                                          {"ChildGUID", TSqlValue::Text(diary->GUID())}});
    auto xmp = MakeOwned<TXMP>();
    WriteCatalogBlock(FCatalog.get(), xmp.get(), FItem.get(), nullptr);
    const std::string x = ExifToolX(xmp.get());
    for (const std::string& text : {relation, std::string("Events::Trip"), std::string(">child<"),
                                    std::string("visited on"), std::string("went to")})
        EXPECT_NE(x.find(text), std::string::npos) << text << "\n" << x;
    EXPECT_EQ(x.find("Diary"), std::string::npos) << x;

    auto packet = Reparsed(xmp.get());
    SetThreadCatalog(nullptr);
    auto other = MakeOwned<TCatalog>();
    other->Open(FPics.File("other.db"));
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(other.get(), FPics.File("a.jpg"), item.get(), false));
    EXPECT_TRUE(ReadCatalogBlock(other.get(), item.get(), packet.get()));
    // The second read must find the relation by its GUID; otherwise the query below would return
    // two lines instead of one.
    ReadCatalogBlock(other.get(), item.get(), packet.get());
    const std::string db = FPics.File("other.db");
    EXPECT_EQ(testkit::Sqlite3(db, "select r.GUID, p.PropName, c.PropName, r.ParentRule, r.ChildRule from cvPropRelation r "
                                   "join cvProp p on p.GUID = r.ParentGUID join cvProp c on c.GUID = r.ChildGUID;"),
              relation + "|Paris|Trip|visited on|went to");
    // The second catalog never had this category: it was rebuilt from the path Events::Trip that
    // the packet carries.
    EXPECT_EQ(testkit::Sqlite3(db, "select c.CategoryName from cvProp p join cvPropCategory c on c.GUID = p.CategoryGUID "
                                   "where p.PropName = 'Trip';"),
              "Events");
    SetThreadCatalog(FCatalog.get());
}

TEST_F(CatalogBlock, VersionFilesNamedByAPacketMustBePicturesInTheItemsOwnFolder) {
    const std::string outside = FPics.File("elsewhere");
    std::filesystem::create_directories(outside);
    const std::string foreign = outside + "/main.jpg";
    testkit::MustRunTool("convert -size 8x8 xc:red '" + foreign + "'");
    const std::string link = FPics.File("link.jpg");
    std::filesystem::create_symlink(foreign, link);
    const std::string main = MakeJpeg("main.jpg", "blue");
    const std::string passwd = testkit::MustRunTool("md5sum < /etc/passwd");
    // Four ways of leaving the item's folder: a file that is no picture, a picture in another
    // folder, a link that lies beside the item but leads to that picture, and a path that climbs
    // out with two dots.
    for (const std::string& named : {std::string("/etc/passwd"), foreign, link, FPics.File("../" + std::string("a.jpg"))}) {
        auto xmp = MakeOwned<TXMP>();
        TMacroParam* reference = xmp->AddPropertyToDesign("ccs:MainVersionFile");
        ASSERT_NE(reference, nullptr);
        reference->CustomParams()->FindCommand("ccs:FileName", false)->SetContent(Variant(named));
        // A GUID that no record has, so the reference cannot be settled through the catalog and
        // the file name has to decide.
        reference->CustomParams()->FindCommand("ccs:MainRef", false)->SetContent(Variant(std::string("{not-here}")));
        ReadCatalogBlock(FCatalog.get(), FItem.get(), Reparsed(xmp.get()).get());
        EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "0") << named;
        // The one record is FItem; a refused file must not be catalogued on the way either.
        EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "1") << named;
    }
    // The checksum shows that reading the packets did not write to the file they named.
    EXPECT_EQ(testkit::MustRunTool("md5sum < /etc/passwd"), passwd);
    // A picture beside the item is linked.
    auto xmp = MakeOwned<TXMP>();
    TMacroParam* reference = xmp->AddPropertyToDesign("ccs:MainVersionFile");
    reference->CustomParams()->FindCommand("ccs:FileName", false)->SetContent(Variant(main));
    ReadCatalogBlock(FCatalog.get(), FItem.get(), Reparsed(xmp.get()).get());
    EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "1");
    // main.jpg had no record until now. Reading the packet gave it one and made it the main
    // picture of the new version row.
    EXPECT_EQ(Sql("select i.FileName from cvCatalogItem i join cvImageVersion v on v.MainImageGUID = i.GUID;"), "main.jpg");
}

TEST_F(CatalogBlock, AnImageRefThatAnotherItemHasLeavesTheGUID) {
    auto other = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("b.jpg"), other.get(), false));
    auto xmp = Packet({});
    // Unlike in a catalog where the packet's GUID is free, here it belongs to b.jpg, and taking it
    // over would leave two items with one identity.
    xmp->QuickSetProperty(xmpns::Ccs, "ccs:ImageRef", Variant(other->GUID()));
    const std::string before = FItem->GUID();
    ReadCatalogBlock(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(FItem->GUID(), before);
    // Counts distinct values, so two rows sharing a GUID would give 1 and fail.
    EXPECT_EQ(Sql("select count(distinct GUID) from cvCatalogItem;"), "2");
}

} // namespace
} // namespace zf
