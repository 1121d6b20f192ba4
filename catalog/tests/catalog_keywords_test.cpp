/*
 * Checks how the labels assigned to a catalog item become keywords in an XMP packet, and how the
 * keywords of a packet become labels again. Each test starts with one JPEG stored as an item,
 * assigns labels by dotted path, changes the read or write settings in place and then runs the
 * catalog functions on that same item. Results are compared as keyword lists, as what exiftool
 * reads from the saved packet, or as rows queried from the catalog tables. Store, item and
 * settings live for the whole test, so later steps build on what earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_keywords.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/tests/catalog_fixture.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {
namespace {

class CatalogKeywords : public TCatalogXMPTest {
protected:
    void SetUp() override {
        // The base fixture goes first because adding the file already uses its catalog. A failed
        // ASSERT in SetUp keeps the test body from running, so the tests can rely on FItem being
        // stored.
        TCatalogXMPTest::SetUp();
        ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), FItem.get(), false));
        FWrite = MakeOwned<TXMPSyncWriteSettings>(nullptr);
        FRead = MakeOwned<TXMPSyncReadSettings>(nullptr);
    }
    // Makes whatever the path still lacks, but assigns only its last label: after
    // "Places.France.Paris" the label France exists without being assigned. The returned label is
    // an entry of FLabels, so callers must not free it.
    TCatalogItemProp* Assign(const std::string& path, const std::string& synonyms = "") {
        auto* label = static_cast<TCatalogItemProp*>(FLabels->Add());
        // EXPECT is used here because ASSERT macros return without a value and so compile only in
        // functions returning void.
        EXPECT_TRUE(ResolvePropPath(FCatalog.get(), path, label, true, ".")) << path;
        if (!synonyms.empty()) {
            label->SetSynonyms(synonyms);
            // Resolving the path has already stored the label, so synonyms set afterwards reach
            // the store only when the row is written again. The parent is read back from the store
            // to keep the label where it is in the tree.
            StoreProp(FCatalog->Store(), LoadPropParentGUID(FCatalog->Store(), label->GUID()), label->RowValues());
        }
        AssignLabel(FCatalog.get(), FItem.get(), label);
        return label;
    }
    // Starts with empty lists on each call, so a test can change FWrite and call again without
    // seeing keywords of the previous call.
    std::vector<std::string> Keywords() {
        auto labels = MakeOwned<TCatalogItemProps>();
        std::vector<std::string> keywords;
        BuildKeywordList(FCatalog.get(), FItem.get(), FWrite.get(), labels.get(), keywords);
        return keywords;
    }
    // What exiftool reads of the packet, one "Tag: value" a line.
    std::string ExifToolSays(TXMP* xmp, const std::string& tags) {
        const std::string file = FPics.File("packet.xmp");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before exiftool opens it.
        std::ofstream(file) << xmp->DocumentText();
        // List values are joined with '|'. A tag the packet lacks prints no line, so comparing the
        // whole output also proves that a requested tag is absent.
        return testkit::MustRunTool("exiftool -s -s -sep '|' " + tags + " '" + file + "'");
    }
    // Call this before assigning a label below the category: the path then finds this private
    // category by name instead of making a new one.
    void MakePrivateCategory(const std::string& name) {
        auto category = MakeOwned<TCatalogPropCategory>(nullptr);
        category->SetCategoryName(name);
        category->SetIsPrivate(true);
        StoreCategoryRow(FCatalog->Store(), category->RowValues());
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
    Owned<TCatalogItemProps> FLabels = MakeOwned<TCatalogItemProps>();
    Owned<TXMPSyncWriteSettings> FWrite;
    Owned<TXMPSyncReadSettings> FRead;
};

TEST_F(CatalogKeywords, IPTCKeywordsOfThePictureJoinTheSubjectOnce) {
    // The keywords go into the file after it was added to the catalog, so the merge has to take
    // them from the picture itself. Beach appears in two spellings, and 'Smith, John' holds a
    // comma that must not split it.
    testkit::MustRunTool("exiftool -q -overwrite_original -IPTC:Keywords=Beach -IPTC:Keywords='New York' "
                         "-IPTC:Keywords='Smith, John' -IPTC:Keywords=beach '" + FItem->FileName() + "'");
    auto xmp = Packet({{"dc:subject", "BEACH"}});
    MergeIPTCKeywords(FItem.get(), xmp.get());
    // The second merge must add nothing. "Beach" and "beach" both match the packet's "BEACH"
    // regardless of case, and the spelling already in the packet is the one kept.
    MergeIPTCKeywords(FItem.get(), xmp.get());
    EXPECT_EQ(ExifToolSays(xmp.get(), "-Subject"), "Subject: BEACH|New York|Smith, John\n");
    // A picture without IPTC leaves the packet as it is; so does a missing file.
    auto plain = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("b.jpg"), plain.get(), false));
    auto empty = MakeOwned<TXMP>();
    MergeIPTCKeywords(plain.get(), empty.get());
    // A null result means the property was not even made, which is stricter than finding an empty
    // list.
    EXPECT_EQ(empty->FindDesignProperty(xmpns::Dc, "dc:subject"), nullptr);
    std::filesystem::remove(plain->FileName());
    MergeIPTCKeywords(plain.get(), empty.get());
    EXPECT_EQ(empty->FindDesignProperty(xmpns::Dc, "dc:subject"), nullptr);
}

TEST_F(CatalogKeywords, DottedKeywordsWithSynonymsDifferOnlyInTheirLastPart) {
    Assign("Places.France.Paris", "Lutetia");
    Assign("Beach", "Shore, Coast");
    // With dotted mapping the category name leads the path, and a synonym replaces the last part
    // only: Lutetia gives Places.France.Lutetia. "Beach" has a single part, so it lies in the
    // default category and is written below Keywords.
    FWrite->SetMapDotted(true);
    FWrite->SetStoreSynonyms(true);
    const std::vector<std::string> expected = {"Places.France.Paris", "Places.France.Lutetia", "Keywords.Beach",
                                               "Keywords.Shore", "Keywords.Coast"};
    EXPECT_EQ(Keywords(), expected);
    FWrite->SetMapDotted(false);
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"Paris", "Lutetia", "Beach", "Shore", "Coast"}));
    // ksNone gives an empty list although both labels are still assigned.
    FWrite->SetReplaceKeywords(ksNone);
    EXPECT_TRUE(Keywords().empty());
}

TEST_F(CatalogKeywords, AStoreCategoryWritesOnlyItsLabelsWithoutItsName) {
    Assign("Places.France.Paris");
    Assign("Things.Cup");
    Assign("Beach");
    FWrite->SetMapDotted(true);
    // No category has a label's GUID: the default category stands in.
    FWrite->SetStoreCategoryGUID(FLabels->Items(0)->GUID());
    EXPECT_EQ(Keywords(), std::vector<std::string>{"Beach"});
    auto places = MakeOwned<TCatalogPropCategory>(nullptr);
    ASSERT_TRUE(FindCategoryByName(FCatalog.get(), "Places", places.get()));
    // Now only labels below Places count, so Cup and Beach drop out, and the category name is cut
    // from the path: Places.France.Paris becomes France.Paris.
    FWrite->SetStoreCategoryGUID(places->GUID());
    EXPECT_EQ(Keywords(), std::vector<std::string>{"France.Paris"});
}

TEST_F(CatalogKeywords, UpperLevelsAreWrittenButNotMadeFromMetadataOrPrivate) {
    Assign("Places.France.Paris");
    auto generated = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France", generated.get(), false, "."));
    // Value "N" is what labels generated from metadata carry. France was made by the path above as
    // an ordinary label, so it is marked and stored again to look generated.
    generated->SetPropValue("N");
    StoreProp(FCatalog->Store(), LoadPropParentGUID(FCatalog->Store(), generated->GUID()), generated->RowValues());
    Assign("Things.Kitchen.Cup");
    MakePrivateCategory("Secret");
    Assign("Secret.Diary");
    FWrite->SetStoreUpperLevels(true);
    // France is left out because of its "N" and Diary because its category is private. Kitchen was
    // never assigned itself; it follows its child Cup as an upper level.
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"Paris", "Cup", "Kitchen"}));
}

TEST_F(CatalogKeywords, ThePacketCarriesKeywordsPathsRatingAndLabelAsExifToolReadsThem) {
    Assign("Places.France.Paris");
    MakePrivateCategory("Secret");
    Assign("Secret.Diary");
    FItem->SetRating(4);
    FItem->SetcvLabel("Red");
    auto xmp = Packet({{"dc:subject", "Old"}});
    // Merging keeps "Old" and adds "Paris". Diary stays out of the flat subject because its
    // category is private.
    FWrite->SetReplaceKeywords(ksMerge);
    FWrite->SetAlwaysAsLR(true);
    WriteKeywordsToXMP(FCatalog.get(), FItem.get(), xmp.get(), FWrite.get());
    // Path levels and list entries are both separated by '|' here, so the hierarchical line holds
    // two entries: Places|France|Paris and Secret|Diary.
    EXPECT_EQ(ExifToolSays(xmp.get(), "-XMP-dc:Subject -XMP-lr:HierarchicalSubject -XMP-xmp:Rating -XMP-xmp:Label"),
              "Subject: Old|Paris\nHierarchicalSubject: Places|France|Paris|Secret|Diary\nRating: 4\nLabel: Red\n");
    FWrite->SetReplaceKeywords(ksReplace);
    WriteKeywordsToXMP(FCatalog.get(), FItem.get(), xmp.get(), FWrite.get());
    EXPECT_EQ(ExifToolSays(xmp.get(), "-XMP-dc:Subject"), "Subject: Paris\n");
    // Without keywords nothing of them changes; rating and label are still written.
    auto bare = Packet({});
    FItem->SetRating(2);
    FWrite->SetReplaceKeywords(ksNone);
    WriteKeywordsToXMP(FCatalog.get(), FItem.get(), bare.get(), FWrite.get());
    EXPECT_EQ(ExifToolSays(bare.get(), "-XMP-dc:Subject -XMP-lr:HierarchicalSubject -XMP-xmp:Rating"), "Rating: 2\n");
}

TEST_F(CatalogKeywords, RatingsFromPacketsAreClampedAndMergedOnlyIntoEmptyValues) {
    const struct {
        const char* Rating;
        bool Merge;
        // Ratings end up in 0 to 5: "7" becomes 5, "-1" becomes 0 and "2.6" is rounded to 3. An
        // empty rating resets 4 to 0, while the unreadable "x" leaves 2 alone. When merging, 3
        // stays and only 0 is filled.
        int Before, After;
    } cases[] = {{"7", false, 0, 5}, {"-1", false, 3, 0}, {"2.6", false, 0, 3}, {"", false, 4, 0},
                 {"5", true, 3, 3},  {"5", true, 0, 5},   {"x", false, 2, 2}};
    for (const auto& c : cases) {
        auto xmp = Packet({{"xap:Rating", c.Rating}, {"xap:Label", "Blue"}});
        FItem->SetRating(c.Before);
        FItem->SetcvLabel(c.Merge ? "Green" : "");
        ReadRatingAndLabelFromXMP(FItem.get(), xmp.get(), c.Merge);
        EXPECT_EQ(FItem->Rating(), c.After) << c.Rating << " " << c.Merge;
        // The label follows the same rule on its own: it is taken from the packet even in the "x"
        // case, where the rating is not.
        EXPECT_EQ(FItem->cvLabel(), c.Merge ? "Green" : "Blue");
    }
}

TEST_F(CatalogKeywords, DottedKeywordsReadBackMakeTheirCategoryAndLabels) {
    // "Things.Cup" is split into category Things and label Cup, while "Beach" without a dot goes
    // to the category Keywords.
    FRead->SetMapDotted(true);
    FRead->SetLROnlyIfAvailable(false);
    auto xmp = Packet({{"dc:subject", "Things.Cup,Beach"}});
    ReadKeywordsFromXMP(FCatalog.get(), FItem.get(), xmp.get(), FRead.get());
    EXPECT_EQ(Sql("select c.CategoryName || '/' || p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID "
                  "join cvPropCategory c on c.GUID = p.CategoryGUID order by p.PropName;"),
              "Keywords/Beach\nThings/Cup");
    // The item object in memory is brought up to date too, not just the assignment table.
    EXPECT_EQ(FItem->_PropCount(), 2);
    // Read again: nothing new.
    ReadKeywordsFromXMP(FCatalog.get(), FItem.get(), xmp.get(), FRead.get());
    EXPECT_EQ(Sql("select count(*) from cvPropAssignment;"), "2");
    EXPECT_EQ(Sql("select count(*) from cvProp;"), "2");
}

TEST_F(CatalogKeywords, HierarchicalPathsTakeThePlaceOfTheirFlatParts) {
    // The path already covers Paris and France, so of the flat keywords only Sun gives a label of
    // its own. France is made as the parent of Paris but is not assigned.
    auto xmp = Packet({{"dc:subject", "Paris,France,Sun"}, {"lr:hierarchicalSubject", "Places|France|Paris"}});
    ReadKeywordsFromXMP(FCatalog.get(), FItem.get(), xmp.get(), FRead.get());
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID order by p.PropName;"),
              "Paris\nSun");
    // A label at the top of a category has the category's GUID as its ParentGUID, so this finds
    // only the first level below Places.
    EXPECT_EQ(Sql("select PropName from cvProp where ParentGUID in (select GUID from cvPropCategory where CategoryName = 'Places');"),
              "France");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(CatalogKeywords, WrittenKeywordsReplaceTheItemsSearchRows) {
    Assign("Places.France.Paris");
    auto xmp = Packet({{"dc:subject", "Old"}});
    FWrite->SetReplaceKeywords(ksMerge);
    WriteKeywordsToXMP(FCatalog.get(), FItem.get(), xmp.get(), FWrite.get());
    const std::string rows = "select ContentValue from cvSearchData where RelatedGUID = '" + FItem->GUID() +
                             "' and ContentType = 'XMP' and ContentGroup = 'dc:subject' order by rowid;";
    // "Old" comes from the packet and from no label, so the search rows mirror the subject as
    // written, not the item's labels.
    EXPECT_EQ(Sql(rows), "Old\nParis");
    FWrite->SetReplaceKeywords(ksReplace);
    WriteKeywordsToXMP(FCatalog.get(), FItem.get(), xmp.get(), FWrite.get());
    EXPECT_EQ(Sql(rows), "Paris");
    // The full-text index finds the item by the keyword written.
    EXPECT_EQ(Sql("select ContentGroup from cvSearchData where cvSearchData match '\"Paris\"' and "
                  "ContentType = 'XMP';"),
              "dc:subject");
}

} // namespace
} // namespace zf
