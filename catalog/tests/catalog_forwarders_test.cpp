// The facade's thin routines over the store: labels below a parent with their options, label chains and
// categories, versions filed by placeholder type, folders found by path and their state, and the item's
// thumbnail bytes in component streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/tests/catalog_fixture.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

using CatalogForwarders = TCatalogTest;

std::string Names(TCatalogItemProps* list) {
    std::string text;
    for (int i = 0; i < list->Count(); ++i) text += (i ? " " : "") + list->Items(i)->PropName();
    return text;
}

TEST_F(CatalogForwarders, LabelsBelowAParentFollowLimitDepthAndMarks) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), item.get(), false));
    auto france = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France", france.get(), true, "."));
    // Lyon is an automatic label, Nice a private one; Eiffel lies one level deeper.
    for (const auto& [path, mark] : {std::pair{"Places.France.Paris", ""}, std::pair{"Places.France.Paris.Eiffel", ""},
                                     std::pair{"Places.France.Lyon", "A"}, std::pair{"Places.France.Nice", "P"}}) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        ASSERT_TRUE(ResolvePropPath(FCatalog.get(), path, label.get(), true, "."));
        if (*mark) {
            label->SetPropValue(mark);
            // Both marked labels lie directly below France, so France is the right parent to store
            // them under. Eiffel, whose parent is Paris, has no mark and never gets here.
            StoreProp(FCatalog->Store(), france->GUID(), label->RowValues());
        }
        AddPropAssignment(FCatalog->Store(), item->GUID(), label->GUID(), false);
    }
    struct Case {
        int limit;
        bool recursive, withoutPrivate, withoutAutomatic;
        const char* expected;
    };
    // A limit of 0 means no limit. The last case shows that the marks are filtered before the
    // limit counts: a limit of 1 taken first would pick Lyon, which is automatic, and leave
    // nothing, while the expected result is Paris. Without recursion Eiffel drops out.
    for (const Case& c : {Case{0, true, false, false, "Lyon Nice Paris Eiffel"}, Case{0, false, false, false, "Lyon Nice Paris"},
                          Case{2, true, false, false, "Lyon Nice"}, Case{0, true, true, false, "Lyon Paris Eiffel"},
                          Case{0, true, false, true, "Nice Paris Eiffel"}, Case{1, false, true, true, "Paris"}}) {
        auto list = MakeOwned<TCatalogItemProps>();
        LoadItemLabelsUnder(FCatalog.get(), item.get(), france->GUID(), list.get(), c.limit, c.recursive,
                            c.withoutPrivate, c.withoutAutomatic);
        EXPECT_EQ(Names(list.get()), c.expected)
            << c.limit << " " << c.recursive << " " << c.withoutPrivate << " " << c.withoutAutomatic;
    }
    auto none = MakeOwned<TCatalogItemProps>();
    // Without an item there are no labels, and the call answers 0 rather than failing.
    EXPECT_EQ(LoadItemLabelsUnder(FCatalog.get(), nullptr, france->GUID(), none.get()), 0);
}

TEST_F(CatalogForwarders, LabelChainsStartAtTheirCategoryWhichMarksPrivacy) {
    auto paris = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France.Paris", paris.get(), true, "."));
    auto chain = MakeOwned<TCatalogItemProps>();
    // With true the chain begins at the category. That first entry is told from the labels by the
    // value C, and its Tag carries privacy: 0 while Places is public, 1 once it is private.
    ASSERT_TRUE(LoadLabelChain(FCatalog.get(), paris.get(), chain.get(), true));
    ASSERT_EQ(Names(chain.get()), "Places France Paris");
    EXPECT_EQ(chain->Items(0)->PropValue(), "C");
    EXPECT_EQ(chain->Items(0)->Tag(), 0);
    auto bare = MakeOwned<TCatalogItemProps>();
    ASSERT_TRUE(LoadLabelChain(FCatalog.get(), paris.get(), bare.get(), false));
    EXPECT_EQ(Names(bare.get()), "France Paris");

    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    // Loading the category also settles the privacy kept in the label object: paris now holds
    // tsFalse, and the later steps depend on that.
    ASSERT_TRUE(LoadLabelCategory(FCatalog.get(), paris.get(), category.get()));
    EXPECT_EQ(category->CategoryName(), "Places");
    EXPECT_EQ(paris->CatPrivateState(), tsFalse);
    category->SetIsPrivate(true);
    StoreCategory(FCatalog.get(), category.get());
    // A fresh label object learns the category's privacy; a settled cache is left as it is.
    auto fresh = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(LoadProp(FCatalog.get(), paris->GUID(), fresh.get(), true));
    ASSERT_TRUE(LoadLabelCategory(FCatalog.get(), fresh.get(), category.get()));
    EXPECT_EQ(fresh->CatPrivateState(), tsTrue);
    ASSERT_TRUE(LoadLabelCategory(FCatalog.get(), paris.get(), category.get()));
    EXPECT_EQ(paris->CatPrivateState(), tsFalse);
    auto hidden = MakeOwned<TCatalogItemProps>();
    // paris itself still says tsFalse, yet the chain shows 1: the category entry takes its mark
    // from the stored category, not from the label's cached state.
    ASSERT_TRUE(LoadLabelChain(FCatalog.get(), paris.get(), hidden.get(), true));
    EXPECT_EQ(hidden->Items(0)->Tag(), 1);

    auto unknown = MakeOwned<TCatalogItemProp>(nullptr);
    unknown->SetGUID("{no such label}");
    auto empty = MakeOwned<TCatalogItemProps>();
    EXPECT_FALSE(LoadLabelChain(FCatalog.get(), unknown.get(), empty.get(), true));
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_FALSE(LoadLabelCategory(FCatalog.get(), unknown.get(), category.get()));
}

TEST_F(CatalogForwarders, AVersionTakesAPlaceHolderTypesSlotOnlyWhenFreeOrAskedToReplace) {
    const std::string main = MakeJpeg("m.jpg");
    // The main file is not added beforehand. AddVersionOfFile catalogues it as well, which is why
    // it can be found as an item below.
    ASSERT_TRUE(AddVersionOfFile(FCatalog.get(), main, MakeJpeg("m_1.jpg", "blue"), nullptr));
    ASSERT_TRUE(AddVersionOfFile(FCatalog.get(), main, MakeJpeg("m_2.jpg", "green"), nullptr));
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(FindCatalogItemByFile(FCatalog.get(), main, FMediumType, FMediumName, FMediumSerial, item.get(), false));
    auto versions = MakeOwned<TCatalogItems>();
    ASSERT_TRUE(LoadItemVersions(FCatalog.get(), item.get(), versions.get()));
    ASSERT_EQ(versions->Count(), 2);
    // The order in which versions load is not taken for granted; the two are told apart by file
    // name.
    TCatalogItem* first = versions->Items(0)->FileName() == FPics.File("m_1.jpg") ? versions->Items(0) : versions->Items(1);
    TCatalogItem* second = first == versions->Items(0) ? versions->Items(1) : versions->Items(0);
    // Each row of the placeholder table gives one line, so a slot held twice would show as two
    // lines.
    const std::string filed = "select v.FileName || ' ' || v.PlaceHolderType from cvVersionPlaceHolder h "
                              "join cvImageVersion v on v.GUID = h.VersionGUID;";
    // A version without a type may hold null, and joining null to text gives null in SQL. coalesce
    // turns it into 0 so that the line still appears.
    const std::string types = "select FileName || ' ' || coalesce(PlaceHolderType, 0) from cvImageVersion order by FileName;";

    EXPECT_TRUE(FileVersionUnderPlaceHolderType(FCatalog.get(), first, vptPrint, false));
    EXPECT_EQ(Sql(filed), "m_1.jpg 5");
    EXPECT_FALSE(FileVersionUnderPlaceHolderType(FCatalog.get(), second, vptPrint, false));
    EXPECT_EQ(Sql(filed), "m_1.jpg 5");
    EXPECT_TRUE(FileVersionUnderPlaceHolderType(FCatalog.get(), second, vptPrint, true));
    EXPECT_EQ(Sql(filed), "m_2.jpg 5");
    // The version that lost the slot no longer shows its type.
    EXPECT_EQ(Sql(types), "m_1.jpg 0\nm_2.jpg 5");
    // Refused even with replace set: a main item is no version, a null pointer names none, and
    // vptNone is no slot to file under.
    EXPECT_FALSE(FileVersionUnderPlaceHolderType(FCatalog.get(), item.get(), vptPrint, true));
    EXPECT_FALSE(FileVersionUnderPlaceHolderType(FCatalog.get(), nullptr, vptPrint, true));
    EXPECT_FALSE(FileVersionUnderPlaceHolderType(FCatalog.get(), first, vptNone, true));
}

TEST_F(CatalogForwarders, FoldersAreFoundByPathAndKeepTheirState) {
    // raw exists on disk but holds no picture, so it never gets a folder row of its own.
    std::filesystem::create_directories(FPics.File("trip/day1/raw"));
    auto item = MakeOwned<TCatalogItem>(nullptr);
    ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("trip/day1/a.jpg"), item.get(), false));
    auto folder = MakeOwned<TCatalogFilePath>(nullptr);
    ASSERT_TRUE(FindFolderForPath(FCatalog.get(), FPics.File("trip/day1/"), folder.get(), false));
    EXPECT_EQ(folder->FilePath(), FPics.File("trip/day1"));
    EXPECT_EQ(folder->GUID(), item->PathGUID());
    // A folder below a catalogued one: found only when the nearest catalogued folder is asked for.
    EXPECT_FALSE(FindFolderForPath(FCatalog.get(), FPics.File("trip/day1/raw"), folder.get(), false));
    ASSERT_TRUE(FindFolderForPath(FCatalog.get(), FPics.File("trip/day1/raw"), folder.get(), true));
    EXPECT_EQ(folder->FilePath(), FPics.File("trip/day1"));
    // The search for the nearest folder goes upwards only. trip lies above day1, and nothing at or
    // above it is catalogued.
    EXPECT_FALSE(FindFolderForPath(FCatalog.get(), FPics.File("trip"), folder.get(), true));

    // The failed search just before must have left folder on day1, for its state is stored now and
    // lands in that row. Red is stored as 3 and true as 1.
    folder->SetPathState(fpsStateRed);
    folder->SetcvIgnored(true);
    StoreFolderState(FCatalog.get(), folder.get());
    EXPECT_EQ(Sql("select PathState || ' ' || cvIgnored from cvFilePath;"), "3 1");
    auto again = MakeOwned<TCatalogFilePath>(nullptr);
    ASSERT_TRUE(FindFolderForPath(FCatalog.get(), FPics.File("trip/day1"), again.get(), false));
    EXPECT_EQ(again->PathState(), fpsStateRed);
    EXPECT_TRUE(again->cvIgnored());
    // A folder without a row stores nothing.
    auto stray = MakeOwned<TCatalogFilePath>(nullptr);
    stray->SetGUID("{none}");
    StoreFolderState(FCatalog.get(), stray.get());
    EXPECT_EQ(Sql("select count(*) from cvFilePath;"), "1");
}

// The component stream of an item, with the bytes of its "MiniThumbStream" replaced by extra.
std::string StreamedItem(TCatalogItem* item, const std::string& extra = "") {
    auto stream = MakeOwned<TMemoryStream>();
    item->SaveToStream(stream.get());
    std::string bytes(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    if (extra.empty()) return bytes;
    // The property name, the binary tag and a length of 0 follow one another.
    const std::string name = "MiniThumbStream";
    const size_t at = bytes.find(name);
    if (at == std::string::npos) return bytes;
    // The name has 15 letters and the tag takes one byte, so the length begins 16 bytes after the
    // start of the name.
    const size_t length = at + name.size() + 1;
    const uint32_t size = static_cast<uint32_t>(extra.size());
    // The old length is 0, so no data follows that would have to go. For "mini bytes" the four
    // bytes become 10, in the machine's own byte order, and the ten bytes come right behind.
    bytes.replace(length, 4, std::string(reinterpret_cast<const char*>(&size), 4) + extra);
    return bytes;
}

TEST_F(CatalogForwarders, ComponentStreamsCarryTheThumbnailAndAnEmptyMiniThumbnail) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    item->SetFileName("/pictures/a.jpg");
    // The explicit 20 counts the zero byte in the middle: 2 marker bytes, 11 for the word with its
    // spaces, the zero and 6 more. Without it the string would end after 13, and the test would
    // miss a reader that stops at zeros.
    const std::string thumb("\xFF\xD8 thumbnail \0 bytes", 20);
    item->ThumbStream()->WriteBuffer(thumb.data(), static_cast<int64_t>(thumb.size()));
    const std::string bytes = StreamedItem(item.get());
    ASSERT_NE(bytes.find("ThumbStream"), std::string::npos);
    const size_t mini = bytes.find("MiniThumbStream");
    ASSERT_NE(mini, std::string::npos);
    // Written empty: a length of 0 after the binary tag.
    EXPECT_EQ(bytes.substr(mini + 16, 4), std::string(4, '\0'));

    auto read = MakeOwned<TCatalogItem>(nullptr);
    // The target already holds 3 bytes, so the comparison also fails if loading appends to them
    // instead of replacing them.
    read->ThumbStream()->WriteBuffer("old", 3);
    auto in = MakeOwned<TMemoryStream>();
    in->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    in->SetPosition(0);
    read->LoadFromStream(in.get());
    EXPECT_EQ(read->FileName(), "/pictures/a.jpg");
    EXPECT_EQ(std::string(static_cast<const char*>(read->ThumbStream()->Memory()),
                          static_cast<size_t>(read->ThumbStream()->Size())),
              thumb);

    // An older stream with bytes in "MiniThumbStream" reads; they are dropped.
    const std::string older = StreamedItem(item.get(), "mini bytes");
    // StreamedItem hands the bytes back unchanged when it doesn't find the name. This check makes
    // sure the stream really carries the extra bytes.
    ASSERT_NE(older, bytes);
    auto fromOlder = MakeOwned<TCatalogItem>(nullptr);
    auto olderIn = MakeOwned<TMemoryStream>();
    olderIn->WriteBuffer(older.data(), static_cast<int64_t>(older.size()));
    olderIn->SetPosition(0);
    fromOlder->LoadFromStream(olderIn.get());
    EXPECT_EQ(fromOlder->ThumbStream()->Size(), static_cast<int64_t>(thumb.size()));
    // Saved again, the item gives the first stream byte for byte, so nothing of the mini thumbnail
    // was kept.
    EXPECT_EQ(StreamedItem(fromOlder.get()), bytes);
}

} // namespace
} // namespace zf
