// The catalog tree and its items in a test scene: kinds and their glyphs, child counts, finding items,
// kind sets, the items' text form, typed letters searching, F2 editing and the counter bubble.
#include <gtest/gtest.h>

#include <string>

#include "catalog/views/catalog_tree.h"
#include "controls/unit_services.h"
#include "framework/component_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

// Gives each test a fresh tree of 300 by 300 in the scene of ControlsTest, and a helper that
// builds items.
class CatalogTreeTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        // The kit and the control set are started once for the whole suite, not for each test.
        testing::StartControlsKit();
        ControlSetInit();
    }
    void SetUp() override {
        ControlsTest::SetUp();
        tree = Add<TvxCatalogTree>(0, 0, 300, 300);
    }
    // The tree is the owner of the new item wherever it hangs; parent decides its place only.
    // Passing the tree itself makes a top-level item.
    TvxCatalogItem* Item(TvxObject* parent, TvxCatalogItemType type, const std::string& guid, const std::string& text) {
        auto* item = Create<TvxCatalogItem>(tree);
        item->SetItemType(type);
        item->SetGUID(guid);
        item->SetText(text);
        parent->AddObject(item);
        return item;
    }
    TvxCatalogTree* tree = nullptr;
};

// One item is switched through the kinds, so the test covers dropping the old glyph as well as
// making the new one.
TEST_F(CatalogTreeTest, EachKindShowsItsOwnGlyphOnly) {
    struct Case {
        TvxCatalogItemType Type;
        TvxVisualObject* (*Glyph)(TvxCatalogItem*);
    };
    // Pairs a kind with the getter of its glyph. The lambdas capture nothing, so they convert to
    // plain function pointers, and the explicit return type brings the different glyph classes to
    // one base pointer.
    const Case cases[] = {
        {citColorLabel, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->ColorLabelItem(); }},
        {citRating, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->RatingItem(); }},
        {citMeta, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->MetaItem(); }},
        {citFileType, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->FileTypeItem(); }},
        {citState, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->StateItem(); }},
        {citPlaceHolder, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->PlaceHolderItem(); }},
        {citRelationship, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->RelationItem(); }},
        {citPeriod, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->PeriodItem(); }},
        {citFilePath, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->FilePathItem(); }},
        {citPortfolio, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->PortfolioItem(); }},
        {citCollection, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->CollectionItem(); }},
        {citFavorites, [](TvxCatalogItem* i) -> TvxVisualObject* { return i->FavoritesItem(); }},
    };
    // Starts with citProp, a kind that is not in the table.
    auto* item = Item(tree, citProp, "g", "item");
    EXPECT_EQ(item->MetaItem(), nullptr);
    int glyphs = 0;
    for (const Case& c : cases) {
        item->SetItemType(c.Type);
        ASSERT_NE(c.Glyph(item), nullptr) << GetEnumName(c.Type);
        EXPECT_EQ(c.Glyph(item)->Parent(), item);
        glyphs = 0;
        // Asks the getters of the whole table; a sum of 1 means that just the current kind's glyph
        // exists.
        for (const Case& other : cases) glyphs += other.Glyph(item) != nullptr;
        EXPECT_EQ(glyphs, 1) << GetEnumName(c.Type) << ": the old glyph goes";
    }
    // A thumbnail takes the glyph's place at the left; an empty one drops it.
    TvxBitmap picture(8, 6);
    picture.Clear(0xFF00FF00);
    item->SetThumbnail(&picture);
    ASSERT_NE(item->Thumb(), nullptr);
    EXPECT_EQ(item->Thumb()->Width(), 8);
    EXPECT_TRUE(item->ThumbItem()->Visible());
    // The table ends with citFavorites, so the favorites glyph is the one the thumbnail hides. It
    // still exists, and comes back when the thumbnail goes.
    EXPECT_FALSE(item->FavoritesItem()->Visible());
    TvxBitmap none;
    item->SetThumbnail(&none);
    EXPECT_EQ(item->Thumb(), nullptr);
    EXPECT_TRUE(item->FavoritesItem()->Visible());
}

// The branch under test is Places with the children Alps and Berlin, and Charlottenburg below
// Berlin.
TEST_F(CatalogTreeTest, ChildrenAreCountedEnumeratedAndFound) {
    auto* root = Item(tree, citCategory, "{R}", "Places");
    auto* a = Item(root, citProp, "{A}", "Alps");
    auto* b = Item(root, citProp, "{B}", "Berlin");
    auto* c = Item(b, citProp, "{C}", "Charlottenburg");
    EXPECT_EQ(root->ItemCount(), 2);
    EXPECT_EQ(b->ItemCount(), 1);
    EXPECT_EQ(root->ItemByGUID("{B}"), b);
    EXPECT_EQ(root->ItemByGUID("{C}"), nullptr) << "direct children only";
    EXPECT_EQ(c->CatalogTree(), tree);

    TList parents, flat, deep;
    c->EnumParentItems(&parents);
    ASSERT_EQ(parents.Count(), 2);
    // Parents come nearest first, and the tree itself is not among them.
    EXPECT_EQ(parents.Items(0), b);
    EXPECT_EQ(parents.Items(1), root);
    root->EnumChildItems(&flat, false);
    root->EnumChildItems(&deep, true);
    EXPECT_EQ(flat.Count(), 2);
    ASSERT_EQ(deep.Count(), 3);
    // Charlottenburg comes last in both a depth-first and a level-by-level walk, so this does not
    // fix which of the two is used.
    EXPECT_EQ(deep.Items(2), c);
    // A nil list must be accepted without a crash.
    root->EnumChildItems(nullptr, true);

    EXPECT_EQ(tree->ItemByGUID("{C}", nullptr), c);
    // An empty GUID finds nothing, just as an empty name does below.
    EXPECT_EQ(tree->ItemByGUID("", root), nullptr);
    EXPECT_EQ(tree->FindItem("{A}"), a);
    // The name searched for is the item's text.
    EXPECT_EQ(tree->ItemByName("Berlin", nullptr), b);
    EXPECT_EQ(tree->ItemByName("Alps", b), nullptr) << "searched below the parent only";
    EXPECT_EQ(tree->ItemByName("", nullptr), nullptr);
    // GUIDs need not be unique in a tree. The twin also serves the last check: once Alps is freed,
    // the same GUID finds the twin.
    auto* twin = Item(tree, citProp, "{A}", "Alps again");
    TList same;
    EXPECT_TRUE(tree->EnumItemsWithGUID("{A}", &same));
    EXPECT_EQ(same.Count(), 2);
    // Only the result counts here; the list still has its two entries from the call before.
    EXPECT_FALSE(tree->EnumItemsWithGUID("{Z}", &same));

    root->RemoveObject(a);
    a->Free();
    EXPECT_EQ(root->ItemCount(), 1);
    // Takes Berlin and, with it, Charlottenburg, which the tree can no longer find afterwards.
    root->DeleteChildren();
    EXPECT_EQ(root->ItemCount(), 0);
    EXPECT_EQ(tree->FindItem("{C}"), nullptr);
    EXPECT_EQ(tree->FindItem("{A}"), twin);
}

// A kind set is a bit mask in which a kind's enum value is its bit number.
TEST_F(CatalogTreeTest, KindSetsCountDeleteAndKeep) {
    TvxCatalogItems list(tree);
    for (TvxCatalogItemType t : {citProp, citRating, citFileType, citRating, citPeriod})
        list.Add(Item(tree, t, "{" + GetEnumName(t) + "}", GetEnumName(t)));
    const TvxCatalogItemTypes ratingAndFileType = (1u << citRating) | (1u << citFileType);
    // 136 is 8 + 128, so the two kinds hold bits 3 and 7. The check pins the enum values, which a
    // reordering would change.
    EXPECT_EQ(ratingAndFileType, 136u);
    // Two citRating items and one citFileType item.
    EXPECT_EQ(list.CountTypes(ratingAndFileType), 3);
    // Mask 1 is bit 0, which makes citProp the kind with value 0.
    EXPECT_EQ(list.CountTypes(1), 1) << "citProp only";
    EXPECT_EQ(list.CountTypes(0), 0);
    // The list keeps its order and its duplicates, and the last line ends with a line break too.
    EXPECT_EQ(list.GUIDList(), "{citProp}\r\n{citRating}\r\n{citFileType}\r\n{citRating}\r\n{citPeriod}\r\n");
    // Five items less the two ratings leave three; keeping citPeriod then removes two more. Both
    // calls return the number removed.
    EXPECT_EQ(list.DeleteTypes(1u << citRating), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.KeepTypes(1u << citPeriod), 2);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->ItemType(), citPeriod);
    EXPECT_THROW(list.Items(1), EListError);
}

TEST_F(CatalogTreeTest, ItemsTextRoundTripsAndRefusesBrokenText) {
    TvxCatalogItems list(tree);
    list.Add(Item(tree, citColorLabel, "{1}", "Red 'n' blue"));
    // The text has a two-byte UTF-8 letter and a tab. The literal is split because the b and e
    // that follow are hex digits and would otherwise be read as part of the \xBC escape.
    list.Add(Item(tree, citFilePath, "{2}", "Ordner \xC3\xBC" "ber\tTab"));
    // Marks one of the two items, so the round trip is checked for both values of the flag.
    list.Items(1)->SetMarkForCut(true);
    const std::string text = list.AsString();
    // rfind with position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(text.rfind("object TvxCatalogItem\r\n", 0), 0u);
    // The text is the kit's component text form: its own converter takes it.
    TStringStream in(text.substr(0, text.find("end\r\n") + 5));
    // The stream above holds the first object alone: the text is cut after its closing line, and 5
    // is the length of "end" with its line break.
    TMemoryStream binary;
    EXPECT_NO_THROW(ComponentTextToBinary(&in, &binary));

    TvxCatalogItems back(nullptr);
    back.FromString(text);
    ASSERT_EQ(back.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.Items(i)->ItemType(), list.Items(i)->ItemType());
        EXPECT_EQ(back.Items(i)->GUID(), list.Items(i)->GUID());
        EXPECT_EQ(back.Items(i)->Text(), list.Items(i)->Text());
        EXPECT_EQ(back.Items(i)->MarkForCut(), list.Items(i)->MarkForCut());
    }
    EXPECT_NE(back.Items(1)->FilePathItem(), nullptr) << "the read kind makes its glyph";
    // Writing the items that were read gives the same text again, byte for byte.
    EXPECT_EQ(back.AsString(), text);
    // An item the list read and someone else freed leaves the list, and is not freed twice.
    back.Items(0)->Free();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->GUID(), "{2}");
    // The cases are a missing end, text that is no object, an open string and an unknown property.
    for (const char* broken : {"object TvxCatalogItem\r\n  GUID = 'x'\r\n", "garbage\r\n",
                               "object TvxCatalogItem\r\n  GUID = 'unterminated\r\nend\r\n",
                               "object TvxCatalogItem\r\n  NoSuchProperty = 1\r\nend\r\n"}) {
        EXPECT_ANY_THROW(back.FromString(broken)) << broken;
        // On the first pass the list still held item {2}, so a failed read also drops what was
        // there before.
        EXPECT_EQ(back.Count(), 0) << broken;
    }
}

TEST_F(CatalogTreeTest, TypedLettersSearchAndF2EditsInPlace) {
    Item(tree, citProp, "{1}", "Apple");
    auto* banana = Item(tree, citProp, "{2}", "Banana");
    auto* bread = Item(banana, citProp, "{3}", "Bread");
    // A letter arrives with key 0 and the character in ch; the tree clears ch when it takes it.
    uint16_t key = 0;
    char32_t ch = U'b';
    tree->KeyDown(key, ch, {});
    ch = U'R';
    tree->KeyDown(key, ch, {});
    EXPECT_EQ(ch, U'\0') << "the letter is taken";
    // The search text keeps the case as typed, while the search ignores it: "bR" finds Bread.
    // Banana shares just the first letter.
    EXPECT_EQ(tree->SmartSearchText(), "bR");
    EXPECT_EQ(tree->Selected(), nullptr) << "the search waits for a pause in typing";
    // Moves the test's time past the typing pause, which runs the search and empties its text.
    Advance(700);
    EXPECT_EQ(tree->Selected(), bread);
    EXPECT_TRUE(banana->IsExpanded()) << "the found item's parents open";
    EXPECT_EQ(tree->SmartSearchText(), "");

    // Called directly, the search runs at once, without the pause.
    tree->ExecuteSmartSearch("apple");
    ASSERT_NE(tree->Selected(), nullptr);
    auto* apple = static_cast<TvxCatalogItem*>(tree->Selected());
    // 113 is the key code of F2. The codes further down are 8 for Backspace, 27 for Escape, 13 for
    // Enter and 40 for Down.
    key = 113;
    ch = 0;
    tree->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(apple->Editing());
    for (char32_t c : {U'!', U'?'}) {
        key = 0;
        ch = c;
        tree->KeyDown(key, ch, {});
    }
    key = 8;
    tree->KeyDown(key, ch, {});
    // Of the typed "!?" Backspace took the question mark. The item's text follows the edit while
    // it runs, so Escape has to bring the old text back.
    EXPECT_EQ(apple->Text(), "Apple!");
    key = 27;
    tree->KeyDown(key, ch, {});
    EXPECT_FALSE(apple->Editing());
    EXPECT_EQ(apple->Text(), "Apple") << "Escape drops the edit";
    // Starts the edit from code, without the key.
    apple->DoEdit();
    key = 0;
    ch = U'x';
    tree->KeyDown(key, ch, {});
    key = 13;
    tree->KeyDown(key, ch, {});
    EXPECT_EQ(apple->Text(), "Applex") << "Enter keeps it";
    // Arrow keys still move the selection.
    key = 40;
    ch = 0;
    tree->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0);
    // Apple was selected and Banana is the next row, so Down lands there.
    EXPECT_EQ(tree->Selected(), banana);
}

TEST_F(CatalogTreeTest, CounterBubbleCountsColoursAndToggles) {
    auto* item = Item(tree, citProp, "{1}", "Counted");
    TvxCounterItem* counter = item->Counter();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->Visible()) << "no number, no bubble";
    // The counter of updates shows whether a setter did any work. 0 and opAND must be the starting
    // values, as setting them adds no update.
    const int updates = counter->Updates();
    counter->SetCount(0);
    counter->SetOperation(opAND);
    EXPECT_EQ(counter->Updates(), updates) << "setting the same values changes nothing";
    counter->SetCount(12345);
    // A long number makes the bubble wider than it is high.
    EXPECT_GT(counter->Width(), counter->Height());
    // The bubble's visibility is checked after the item has been laid out again.
    item->DoResize();
    EXPECT_TRUE(counter->Visible());
    counter->SetAllowActiveStates(true);
    Click(counter);
    EXPECT_TRUE(counter->Active());
    // The colours are only compared with each other, so the test does not depend on their exact
    // values.
    const uint32_t andColour = counter->Fill()->SolidColor();
    counter->SetOperation(opNOT);
    EXPECT_NE(counter->Fill()->SolidColor(), andColour);
    // RefreshContent brings the list of active counters up to date; its entries are the items, not
    // their bubbles.
    tree->RefreshContent();
    ASSERT_EQ(tree->ActiveCounters()->Count(), 1);
    EXPECT_EQ(tree->ActiveCounters()->Items(0), item);
    // Switching active states off does not reset the bubble: it was active and stays so.
    counter->SetAllowActiveStates(false);
    Click(counter);
    EXPECT_TRUE(counter->Active()) << "without active states a click changes nothing";
    auto* second = Item(tree, citProp, "{2}", "Second");
    // Active can be set from code, without a click.
    second->Counter()->SetActive(true);
    tree->RefreshContent();
    EXPECT_EQ(tree->ActiveCounters()->Count(), 2);
    second->Free();
    // No RefreshContent runs between the Free and this check, so the list drops the item by
    // itself.
    ASSERT_EQ(tree->ActiveCounters()->Count(), 1) << "a freed item leaves the active counters";
    TvxCounterItems counters;
    counters.Add(counter);
    // Adding an object of another class is accepted; the type is checked when the entry is read,
    // and the wrong one throws.
    counters.Add(item);
    EXPECT_EQ(counters.Items(0), counter);
    EXPECT_THROW(counters.Items(1), EInvalidCast);
}

TEST_F(CatalogTreeTest, AssignCopiesItemsGlyphsAndTrees) {
    auto* root = Item(tree, citCategory, "{R}", "Root");
    auto* folder = Item(root, citFilePath, "{F}", "Pictures");
    Item(folder, citProp, "{P}", "Leaf");
    // Gives the glyph and the counter values that differ from a new item's, so that a copy can be
    // told from a default.
    folder->FilePathItem()->SetPathName("/home/me/Pictures");
    folder->FilePathItem()->SetIsRootItem(true);
    folder->Counter()->SetCount(7);

    // A copy of a branch takes its kind, glyph state and children; BaseAssign leaves the children.
    auto* copy = Item(tree, citProp, "{X}", "X");
    copy->Assign(folder);
    // The GUID is copied too, so the tree now has two items with {F}.
    EXPECT_EQ(copy->GUID(), "{F}");
    ASSERT_NE(copy->FilePathItem(), nullptr);
    EXPECT_EQ(copy->FilePathItem()->PathName(), "/home/me/Pictures");
    EXPECT_TRUE(copy->FilePathItem()->IsRootItem());
    EXPECT_EQ(copy->Counter()->Count(), 7);
    EXPECT_EQ(copy->ItemCount(), 1);
    // This item has a child of its own, which BaseAssign must neither remove nor join with Leaf.
    auto* base = Item(tree, citProp, "{Y}", "Y");
    Item(base, citProp, "{Z}", "kept");
    base->BaseAssign(folder);
    EXPECT_EQ(base->Text(), "Pictures");
    ASSERT_EQ(base->ItemCount(), 1);
    EXPECT_EQ(base->ItemByGUID("{Z}")->Text(), "kept");

    // An item takes a copy of its own child: the child is read before the old children go.
    root->Assign(folder);
    EXPECT_EQ(root->GUID(), "{F}");
    ASSERT_EQ(root->ItemCount(), 1);
    EXPECT_EQ(root->ItemByGUID("{P}")->Text(), "Leaf");
    // Assigning an item to itself must not drop its children.
    root->Assign(root);
    EXPECT_EQ(root->ItemCount(), 1);
    EXPECT_THROW(root->Assign(nullptr), EConvertError);

    // Glyphs copy their own kind only.
    TvxPeriodItem period;
    EXPECT_THROW(copy->FilePathItem()->Assign(&period), EConvertError);

    // A tree copy: the other tree's settings and copies of its items.
    auto* other = Add<TvxCatalogTree>(0, 0, 100, 100);
    // Both settings are changed first, so that equal values in the other tree come from the copy.
    tree->SetMultiSelect(true);
    tree->ItemOptions()->SetShowCounters(false);
    other->Assign(tree);
    EXPECT_TRUE(other->MultiSelect());
    EXPECT_FALSE(other->ItemOptions()->ShowCounters());
    ASSERT_EQ(other->Count(), tree->Count());
    // Two different objects under one GUID: the items were copied, not moved or shared.
    EXPECT_NE(other->FindItem("{P}"), tree->FindItem("{P}"));
    EXPECT_EQ(other->FindItem("{P}")->CatalogTree(), other);
    other->Clear();
    EXPECT_EQ(other->Count(), 0);
}

TEST_F(CatalogTreeTest, TheItemUnderTheMouseAndTheSelection) {
    auto* a = Item(tree, citProp, "{A}", "A");
    auto* b = Item(tree, citProp, "{B}", "B");
    // Lays the rows out, so that Centre(b) gives the place where the row is.
    tree->Realign();
    // The mouse has not been moved over an item yet.
    EXPECT_EQ(tree->ItemAtMousePos(), nullptr);
    const TvxPoint over = Centre(b);
    scene.MouseMoveTo(over.X, over.Y);
    EXPECT_EQ(tree->ItemAtMousePos(), b);
    scene.MouseDownAt(mbLeft, over.X, over.Y);
    scene.MouseUpAt(mbLeft, over.X, over.Y);
    EXPECT_EQ(tree->Selected(), b);
    tree->SetMultiSelect(true);
    tree->SelectAll();
    TList selected;
    // Kind set 0 means no filter here, whereas CountTypes(0) counts nothing.
    tree->EnumSelectedItems(&selected, 0);
    EXPECT_EQ(selected.Count(), 2);
    TList none;
    // Both items are citProp, so a filter for citRating leaves the list empty.
    tree->EnumSelectedItems(&none, 1u << citRating);
    EXPECT_EQ(none.Count(), 0);
    tree->SelectNone();
    EXPECT_FALSE(a->IsSelected());
    // CanCopy judges the list it is given, not the current selection, which has just been cleared.
    EXPECT_TRUE(tree->CanCopy(&selected));
    TList mixed;
    mixed.Add(a);
    // The tree is no catalog item, and one foreign entry is enough to refuse the list.
    mixed.Add(tree);
    EXPECT_FALSE(tree->CanCopy(&mixed));
    // A nil list gives false.
    EXPECT_FALSE(tree->CanCut(nullptr));
}

} // namespace
} // namespace zf
