// Picture lists: look-ups by file and medium (exact by UID, by name part on a medium that moved), stacks,
// the UID index, and the copies and texts of a set of pictures.
#include <gtest/gtest.h>

#include "model/image_items.h"
#include "model/tests/fake_volumes.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

// Exercises a picture list through its public calls, with items built by one helper and no picture
// files on disk. The find cases run as a table against a faked network mount. The stack case then
// changes group GUIDs and opens and closes the UID index around a late addition, so the order of
// its steps is part of what it checks. The last case walks one list through sorting, checking and
// marking, each step relying on the state left before it. The two small classes serve only to give
// that case a list whose item class differs from the source's.
class TOtherItem : public TImageItem {
    ZF_CLASS(TOtherItem, TImageItem)
public:
    using TImageItem::TImageItem;
};
ZF_IMPLEMENT_CLASS(TOtherItem)

class TOtherItems : public TImageItems {
    ZF_CLASS(TOtherItems, TImageItems)
public:
    // Hands the base list another item class than a plain TImageItems uses; this difference is
    // what makes EnumMarked raise further down.
    TOtherItems() : TImageItems(TOtherItem::StaticClass(), nullptr, "") {}
};
ZF_IMPLEMENT_CLASS(TOtherItems)

namespace {

// The defaults describe a file on a fixed disk without medium name or serial, so most callers give
// only a path. The item is returned so that a test can go on setting it up or compare it by
// address.
TImageItem* AddItem(TImageItems* list, const std::string& fileName, TMediumType type = mtFixed,
                    const std::string& medium = "", int32_t serial = 0) {
    auto* item = static_cast<TImageItem*>(list->Add());
    item->_FileName(fileName);
    item->SetMediumType(type);
    item->SetMediumName(medium);
    item->SetMediumSerial(serial);
    return item;
}

struct TFindCase {
    const char* Name;
    std::string Sought;
    TMediumType Type;
    std::string Medium;
    int32_t Serial;
    bool ByUID;
    int Expected; // index of the item found, -1 none
};

TEST(ImageItems, FindFileNameByUIDAndByMedium) {
    TFakeVolumes volumes;
    // Ties the share //nas/photos to /mnt/photos, so both spellings can name one file. For
    // example, //NAS/photos/2024/a.jpg has to lead to item 0, which was added as
    // /mnt/photos/2024/a.jpg.
    volumes.Mount({"/mnt/photos", "cifs", "//nas/photos", 0, 0});
    auto list = MakeOwned<TImageItems>();
    AddItem(list.get(), "/mnt/photos/2024/a.jpg");                              // 0
    AddItem(list.get(), "/mnt/photos/2025/a.jpg");                              // 1
    AddItem(list.get(), "/media/card/DCIM/img_1.jpg", mtSwapable, "CARD", 77);  // 2
    AddItem(list.get(), "//nas/photos/2026/b.jpg");                             // 3

    // Items 0 and 1 share the name a.jpg and differ only in folder, which separates the two ways
    // of searching: /mnt/photos/2025/a.jpg gives 1 by UID but 0 without it, as the first a.jpg on
    // a fixed medium wins. The card rows change one property at a time, such as serial 78 instead
    // of 77, to show that type, name and serial must all agree.
    const TFindCase cases[] = {
        {"mount path", "/mnt/photos/2024/a.jpg", mtFixed, "", 0, true, 0},
        {"share form of a mounted file", "//NAS/photos/2024/a.jpg", mtFixed, "", 0, true, 0},
        {"backslash share form", "\\\\nas\\photos\\2025\\a.jpg", mtFixed, "", 0, true, 1},
        {"mount path of an item kept in share form", "/mnt/photos/2026/b.jpg", mtFixed, "", 0, true, 3},
        {"same name, other folder", "/mnt/photos/2025/a.jpg", mtFixed, "", 0, true, 1},
        {"by UID the folder counts", "/mnt/photos/2023/a.jpg", mtFixed, "", 0, true, -1},
        {"without UID the first of one name", "/mnt/photos/2025/a.jpg", mtFixed, "", 0, false, 0},
        {"card under another mount point", "/run/media/u/CARD/DCIM/IMG_1.JPG", mtSwapable, "card", 77, false, 2},
        {"card under another mount, by UID", "/run/media/u/CARD/DCIM/img_1.jpg", mtSwapable, "CARD", 77, true, -1},
        {"another card of that name", "/media/card/DCIM/img_1.jpg", mtSwapable, "CARD", 78, false, -1},
        {"a fixed disk is not the card", "/media/card/DCIM/img_1.jpg", mtFixed, "CARD", 77, false, -1},
        {"other volume name", "/media/card/DCIM/img_1.jpg", mtSwapable, "DISK", 77, false, -1},
    };
    for (const TFindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageItem* found = list->FindFileName(c.Sought, c.Type, c.Medium, c.Serial, c.ByUID, false);
        if (c.Expected < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(found, list->Items(c.Expected));
        }
        // No filter is set on this list, so the unfiltered search has to give the same item, or
        // the same null, as the filtered one.
        EXPECT_EQ(list->FindFileNameUnfiltered(c.Sought, c.Type, c.Medium, c.Serial, c.ByUID, false), found);
    }
}

TEST(ImageItems, StacksAndTheUIDIndex) {
    auto list = MakeOwned<TImageItems>();
    TImageItem* leader = AddItem(list.get(), "/p/leader.jpg");
    leader->SetGroupGUID("{G1}");
    // Adding to NeedStackGroup() puts the item into the leader's own stack and not into the outer
    // list. That is why member.jpg, added last, becomes Items(1) of the outer list.
    TImageItem* version = AddItem(leader->NeedStackGroup(), "/p/version.jpg");
    TImageItem* deeper = AddItem(version->NeedStackGroup(), "/p/deeper.jpg");
    (void)deeper;
    AddItem(list.get(), "/p/member.jpg")->SetGroupGUID("{g1}");

    // The last argument decides whether stacks are searched too; with false an item inside a stack
    // stays hidden.
    EXPECT_EQ(list->FindFileName("/p/version.jpg", mtFixed, "", 0, true, false), nullptr);
    EXPECT_EQ(list->FindFileName("/p/version.jpg", mtFixed, "", 0, true, true), version);
    // One level deep only.
    EXPECT_EQ(list->FindFileName("/p/deeper.jpg", mtFixed, "", 0, true, true), nullptr);

    // Leader and member carry the same GUID in different letter case, and the leader comes first
    // in the list, so both look-ups return it.
    EXPECT_EQ(list->FindGroupGUID("{g1}"), leader);
    EXPECT_EQ(list->FindGroupContainer("{G1}"), leader);
    // Once the leader has moved to {G2}, only the member still carries {g1}. The plain search then
    // falls through to it, while the container search finds nothing.
    leader->SetGroupGUID("{G2}");
    EXPECT_EQ(list->FindGroupContainer("{G1}"), nullptr); // the member heads no stack
    EXPECT_EQ(list->FindGroupGUID("{G1}"), list->Items(1));

    list->BeginUIDIndex();
    EXPECT_EQ(list->FindFileName("/p/member.jpg", mtFixed, "", 0, false, false), list->Items(1));
    // While the index is open only it is asked: an item added after it is not found.
    TImageItem* late = AddItem(list.get(), "/p/late.jpg");
    // FindFile does not go through the index, so it sees the late item even while the index is
    // open.
    EXPECT_EQ(list->FindFile("/p/late.jpg"), late);
    EXPECT_EQ(list->FindFileName("/p/late.jpg", mtFixed, "", 0, true, false), nullptr);
    list->EndUIDIndex();
    EXPECT_EQ(list->FindFileName("/p/late.jpg", mtFixed, "", 0, true, false), late);
}

TEST(ImageItems, TextsChecksAndMarks) {
    auto list = MakeOwned<TImageItems>();
    EXPECT_EQ(list->GuidList(), "");
    TImageItem* a = AddItem(list.get(), "/p/b, c.jpg");
    EXPECT_EQ(list->GuidList(), a->GUID());
    TImageItem* b = AddItem(list.get(), "/p/a.jpg");
    b->SetImageName("alpha");
    EXPECT_EQ(list->GuidList(), a->GUID() + "," + b->GUID());
    // The first name holds a comma and a space and is therefore quoted, otherwise it would read as
    // two entries. It comes from the file name, as no image name was set, while alpha replaces
    // a.jpg.
    EXPECT_EQ(list->GetNames(), "\"b, c.jpg\",alpha");
    EXPECT_EQ(list->FindFile("/P/A.JPG"), b);

    list->SortByImageName();
    EXPECT_EQ(list->Items(0), b);
    list->_Sort()();
    EXPECT_EQ(list->Items(0), b);

    list->CheckAll();
    EXPECT_EQ(list->CountChecked(), 2);
    a->SetChecked(false);
    auto checked = MakeOwned<TList>();
    list->EnumChecked(checked.get());
    ASSERT_EQ(checked->Count(), 1);
    EXPECT_EQ(checked->Items(0), b);

    a->SetAttachedObject(b);
    auto names = MakeOwned<TStringList>();
    list->EnumFileNames(names.get());
    ASSERT_EQ(names->Count(), 2);
    // After sorting, b is at 0 and a at 1, so a's path and its attached object appear at index 1.
    EXPECT_EQ(names->Strings(1), "/p/b, c.jpg");
    EXPECT_EQ(names->Objects(1), b);
    EXPECT_EQ(names->Objects(0), nullptr);

    EXPECT_TRUE(list->HasUntagged(false));
    EXPECT_FALSE(list->HasUntagged(true));
    a->SetCatalogMarker(3);
    b->SetCatalogMarker(4);
    EXPECT_FALSE(list->HasUntagged(false));

    auto target = MakeOwned<TImageItems>();
    EXPECT_FALSE(list->EnumMarked(target.get(), false, true));
    auto marked = MakeOwned<TList>();
    EXPECT_FALSE(list->EnumMarkedToList(marked.get(), false));
    // With nothing marked, a null target list is accepted and the answer is just false.
    EXPECT_FALSE(list->EnumMarkedToList(nullptr, false));

    a->Mark();
    a->ThumbStream()->Write("thumb", 5);
    EXPECT_TRUE(list->EnumMarked(target.get(), false, true));
    ASSERT_EQ(target->Count(), 1);
    TImageItem* copy = target->Items(0);
    EXPECT_EQ(copy->FileName(), a->FileName());
    // The copy is a picture of its own: it takes over the file name and the thumbnail but gets a
    // new GUID.
    EXPECT_NE(copy->GUID(), a->GUID());
    EXPECT_EQ(copy->ThumbStream()->Size(), 5);
    EXPECT_TRUE(list->EnumMarkedToList(marked.get(), false));
    EXPECT_EQ(marked->Count(), 1);

    // A list of another item class raises and copies nothing.
    auto other = MakeOwned<TOtherItems>();
    try {
        list->EnumMarked(other.get(), false, false);
        // Reached only if EnumMarked did not raise; without this line a missing exception would
        // pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TImageItems: Invalid item classed for EnumMarked");
    }
    EXPECT_EQ(other->Count(), 0);
}

} // namespace
} // namespace zf
