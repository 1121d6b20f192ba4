/*
 * Checks labels as the catalog stores them: making and finding them by path, assigning them to an
 * item and removing them, generating them from XMP, and searching for them by name, synonym and
 * full text. Labels form a tree in which a row's parent is either another label or, at the top, a
 * category, so many checks count rows or look at ParentGUID. Each test starts with the fixed
 * categories and one JPEG item in the store. Making a label and assigning it are separate steps,
 * and the tests check that parents made along the way are not assigned.
 */
#include <gtest/gtest.h>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/tests/catalog_fixture.h"

namespace zf {
namespace {

class CatalogLabels : public TCatalogXMPTest {
protected:
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        StoreFixedCategories();
        // Comes after the fixed categories are stored, since it can load only what the store
        // already holds.
        FCatalog->LoadCategories();
        ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), FItem.get(), false));
    }
    // The names of the item's labels, by assignment.
    std::string Labels() {
        // Loads from the store on each call, so the result shows what was really saved. An item
        // without labels gives an empty string.
        auto list = MakeOwned<TCatalogItemProps>();
        LoadItemLabels(FCatalog.get(), FItem.get(), list.get());
        std::string names;
        for (int i = 0; i < list->Count(); ++i) names += (i ? "," : "") + list->Items(i)->PropName();
        return names;
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
};

TEST_F(CatalogLabels, APathMakesItsCategoryAndLabelsOnceAndFindsThemAgain) {
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    // The first part names the category and the rest are labels, so three parts make two rows in
    // cvProp: France and Bretagne.
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France.Bretagne", label.get(), true, "."));
    EXPECT_EQ(label->PropName(), "Bretagne");
    const std::string first = label->GUID();
    // "Places" exists already (names ignore case) and is not made again.
    EXPECT_EQ(Sql("select count(*) from cvPropCategory;"), "3");
    EXPECT_EQ(Sql("select count(*) from cvProp;"), "2");
    // Passing false forbids making anything, so success with the same GUID shows that the
    // lower-case category name led to the existing label.
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "places.France.Bretagne", label.get(), false, "."));
    EXPECT_EQ(label->GUID(), first);
    EXPECT_EQ(Sql("select count(*) from cvProp;"), "2");
    std::string path;
    LabelPathText(FCatalog.get(), label.get(), "/", path, false);
    EXPECT_EQ(path, "Places/France/Bretagne");
    // path still holds the previous text, which is replaced and not appended to. The last argument
    // puts the label's name first and its parents in brackets.
    LabelPathText(FCatalog.get(), label.get(), "/", path, true);
    EXPECT_EQ(path, "Bretagne (Places/France)");
    EXPECT_EQ(LoadLabelAncestors(FCatalog.get(), label.get()).size(), 2u);
    // One part: the default category.
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Beach", label.get(), true, "."));
    EXPECT_EQ(Sql("select ParentGUID from cvProp where PropName = 'Beach';"), cDefaultCategoryGUID);
    // Without leave to make labels an unknown path fails, and an empty path fails even with it.
    EXPECT_FALSE(ResolvePropPath(FCatalog.get(), "Nowhere.Else", label.get(), false, "."));
    EXPECT_FALSE(ResolvePropPath(FCatalog.get(), "", label.get(), true, "."));
}

TEST_F(CatalogLabels, PlacesFromXMPAssignOnlyTheDeepestLevelAndFollowChanges) {
    auto brest = Packet({{"photoshop:Country", "France"}, {"photoshop:State", "Bretagne"}, {"photoshop:City", "Brest"}});
    // The last argument limits the depth: country is level 1, state 2 and city 3, so with 2 Brest
    // is ignored. Bretagne is assigned, while France is only made as its parent.
    PlaceLabelsFromXMP(FCatalog.get(), FItem.get(), brest.get(), 2);
    EXPECT_EQ(Labels(), "Bretagne");
    EXPECT_EQ(Sql("select PropName || ' ' || Quick || ' ' || PropValue from cvProp order by cvCreated, rowid;"),
              "France 1 N\nBretagne 1 N");
    // The picture now says Lyon: the generated label that no longer applies goes, a hand-made one stays.
    auto mine = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.Favourite", mine.get(), true, "."));
    AssignLabel(FCatalog.get(), FItem.get(), mine.get());
    // Has no state, so Lyon is placed directly below France; a missing level is skipped, not
    // filled with an empty label.
    auto lyon = Packet({{"photoshop:Country", "France"}, {"photoshop:City", "Lyon"}});
    PlaceLabelsFromXMP(FCatalog.get(), FItem.get(), lyon.get(), 4);
    EXPECT_EQ(Labels(), "Favourite,Lyon");
    // Only the assignment of Bretagne was dropped. The label itself stays in the tree beside Lyon.
    EXPECT_EQ(Sql("select p.PropName from cvProp p join cvProp c on c.GUID = p.ParentGUID where c.PropName = 'France' "
                  "order by p.PropName;"),
              "Bretagne\nLyon");
}

TEST_F(CatalogLabels, EventsAndPersonsBecomeLabelsOfTheirCategories) {
    // Text of nothing but spaces counts as no event, so no label without a name is made.
    auto blank = Packet({{"Iptc4xmpExt:Event", "   "}});
    EventLabelFromXMP(FCatalog.get(), FItem.get(), blank.get());
    EXPECT_EQ(Labels(), "");
    auto event = Packet({{"Iptc4xmpExt:Event", " Wedding "}});
    EventLabelFromXMP(FCatalog.get(), FItem.get(), event.get());
    // The second run finds the trimmed "Wedding" again and adds neither a label nor an assignment.
    EventLabelFromXMP(FCatalog.get(), FItem.get(), event.get());
    EXPECT_EQ(Labels(), "Wedding");
    EXPECT_EQ(Sql("select count(*) from cvProp where ParentGUID = '" + std::string(cEventsCategoryGUID) + "';"), "1");
    auto persons = Packet({{"Iptc4xmpExt:PersonInImage", "Ann, Bob"}});
    PersonLabelsFromXMP(FCatalog.get(), FItem.get(), persons.get());
    // Reading persons leaves the event label assigned; each reader looks after its own category.
    EXPECT_EQ(Labels(), "Wedding,Ann,Bob");
    EXPECT_EQ(Sql("select count(*) from cvProp where ParentGUID = '" + std::string(cPersonsCategoryGUID) + "';"), "2");
}

TEST_F(CatalogLabels, NamesWithQuotesAndWildcardsAreStoredFoundAndSearchedAsTheyStand) {
    // None of the names contains a dot, because the dot separates the parts of a path and would
    // split the name. The third would end a quoted SQL string if it were put into the statement as
    // plain text.
    const std::string names[] = {"O'Brien", "100% \"pure\"", "x'; drop table cvProp; --", "a_b"};
    for (const auto& name : names) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Keywords." + name, label.get(), true, "."));
        AssignLabel(FCatalog.get(), FItem.get(), label.get());
    }
    EXPECT_EQ(Sql("select count(*) from cvProp;"), "4");
    EXPECT_EQ(Sql("pragma integrity_check;"), "ok");
    for (const auto& name : names) {
        auto found = MakeOwned<TCatalogItemProps>();
        ASSERT_TRUE(FindLabelsByName(FCatalog.get(), name, found.get(), "")) << name;
        EXPECT_EQ(found->Items(0)->PropName(), name);
        auto results = MakeOwned<TCatalogSearchResultItems>();
        // Exactly one hit for each name shows that quotes and signs are not read as search
        // operators, and that the other names do not match by accident.
        EXPECT_EQ(SearchFullText(FCatalog.get(), name, results.get(), 10), 1) << name;
        EXPECT_EQ(results->Items(0)->ContentValue(), name);
    }
    // "%" and "_" match only themselves.
    auto none = MakeOwned<TCatalogItemProps>();
    // As a pattern "a%" would match the stored "a_b". The next check turns this round: "aXb" would
    // be found if the stored name were used as the pattern.
    EXPECT_FALSE(FindLabelsByName(FCatalog.get(), "a%", none.get(), ""));
    EXPECT_FALSE(FindLabelsByName(FCatalog.get(), "aXb", none.get(), "", false, 0));
    auto terms = MakeOwned<TCatalogSearchAlternatives>();
    EXPECT_GE(SearchAlternatives(FCatalog.get(), "o", terms.get(), 10), 1);
    EXPECT_EQ(terms->Items(0)->ContentType(), "PROP");
}

TEST_F(CatalogLabels, SynonymsFindALabelUnlessExact) {
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    label->SetPropName("Sea");
    label->SetSynonyms("Ocean, Mer");
    StorePropTree(FCatalog.get(), label.get(), cPlacesCategoryGUID, false);
    auto found = MakeOwned<TCatalogItemProps>();
    // "Mer" is the second synonym after a comma and a space, so it must be trimmed and compared
    // without regard to case. With the exact flag set only the name "Sea" counts, and the same
    // search fails.
    EXPECT_TRUE(FindLabelsByName(FCatalog.get(), "mer", found.get(), "", false, 0));
    EXPECT_FALSE(FindLabelsByName(FCatalog.get(), "mer", found.get(), "", true, 0));
    // A label stored under itself is not stored.
    StorePropTree(FCatalog.get(), label.get(), label->GUID(), false);
    EXPECT_EQ(Sql("select ParentGUID from cvProp;"), cPlacesCategoryGUID);
}

TEST_F(CatalogLabels, UnassigningWithChildrenAndParentsTakesTheWholeChain) {
    auto city = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France.Brest.Port", city.get(), true, "."));
    auto brest = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France.Brest", brest.get(), false, "."));
    // All three levels are assigned, so that unassigning the middle one has both a parent and a
    // child to take along.
    for (const char* path : {"Places.France", "Places.France.Brest", "Places.France.Brest.Port"}) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        ASSERT_TRUE(ResolvePropPath(FCatalog.get(), path, label.get(), false, "."));
        AssignLabel(FCatalog.get(), FItem.get(), label.get());
    }
    // A null label is refused with false, even with both flags set.
    EXPECT_FALSE(UnassignLabel(FCatalog.get(), FItem.get(), nullptr, true, true));
    // The two flags extend the removal from Brest down to Port and up to France, which leaves the
    // item without labels.
    EXPECT_TRUE(UnassignLabel(FCatalog.get(), FItem.get(), brest.get(), true, true));
    EXPECT_EQ(Labels(), "");
}

TEST_F(CatalogLabels, TagStringsAssignLabelsOfKnownCategories) {
    const std::string file = MakeJpeg("tagged.jpg", "blue");
    // Both strings are rejected: the first has no tags after the colon, the second has no number
    // before it.
    EXPECT_FALSE(AddFileWithTagString(FCatalog.get(), file, "3:"));
    EXPECT_FALSE(AddFileWithTagString(FCatalog.get(), file, "x:\"Places,France\""));
    // Within quotes the commas separate the levels of one path, and only its last label, France,
    // is assigned. The category Unknown does not exist, so that tag is skipped without making
    // Beach, and the call still succeeds.
    EXPECT_TRUE(AddFileWithTagString(FCatalog.get(), file, "3:\"Places,Europe,France\",\"Unknown,Beach\""));
    // Filters by file name because the item from SetUp is in the same catalog.
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID join cvCatalogItem i "
                  "on i.GUID = a.ImageGUID where i.FileName = 'tagged.jpg';"),
              "France");
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = 'Beach';"), "0");
}

TEST_F(CatalogLabels, AssignmentsOfLabelsFromThePicturesOwnXMPLeaveItInStep) {
    // Sets both bits, so cvInSync starts at 3.
    UpdateSyncState(FCatalog->Store(), FItem->GUID(), 1 | 2, 0, false, false);
    auto own = MakeOwned<TCatalogItemProp>(nullptr);
    own->SetPropName("FromXMP");
    // Value "A" marks the label as coming from the picture's own XMP. Assigning it makes nothing
    // newer than the file, so the state stays 3.
    own->SetPropValue("A");
    StorePropTree(FCatalog.get(), own.get(), cPlacesCategoryGUID, false);
    AssignLabel(FCatalog.get(), FItem.get(), own.get());
    EXPECT_EQ(Sql("select cvInSync from cvCatalogItem;"), "3");
    auto mine = MakeOwned<TCatalogItemProp>(nullptr);
    mine->SetPropName("ByHand");
    StorePropTree(FCatalog.get(), mine.get(), cPlacesCategoryGUID, false);
    AssignLabel(FCatalog.get(), FItem.get(), mine.get());
    // The label made by hand has no such mark, so assigning it clears bit 2 and 3 becomes 1.
    EXPECT_EQ(Sql("select cvInSync from cvCatalogItem;"), "1");
}

} // namespace
} // namespace zf
