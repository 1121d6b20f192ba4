/*
 * Checks how a transfer item takes its type from its file name, what survives a trip through its
 * text form, and what the list's AddFile fills in. Each test builds its own objects, so none
 * relies on another's state. The text is loaded into a second, fresh item, so the values set
 * before saving can reach it only through that text.
 */
#include "transfer/framework/transfer_item.h"

#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "rtl/string_list.h"
#include "transfer/framework/xom_areas.h"

namespace zf {
namespace {

TEST(TransferItem, TheFileNameDecidesTheItemTypeOnlyWhenItChanges) {
    auto item = MakeOwned<TTransferItem>(nullptr);
    EXPECT_EQ(item->ItemType(), titPhoto);
    // The type follows the extension both ways: .mp4 turns the initial titPhoto into titVideo,
    // .jpg turns it back.
    item->SetFileName("/tmp/clip.mp4");
    EXPECT_EQ(item->ItemType(), titVideo);
    item->SetFileName("/tmp/clip.jpg");
    EXPECT_EQ(item->ItemType(), titPhoto);
    // The same name again leaves a type set by hand alone.
    item->SetItemType(titVideo);
    item->SetFileName("/tmp/clip.jpg");
    EXPECT_EQ(item->ItemType(), titVideo);
}

TEST(TransferItem, ItsTextFormCarriesEveryPublishedValueButNotData) {
    auto item = MakeOwned<TTransferItem>(nullptr);
    item->SetFileName("/tmp/ünïcode photo.mp4");
    item->SetTitle("Title ä");
    // The line break here and the comma in the second tag would expose a text form that splits or
    // escapes values wrongly.
    item->SetDescription("Line one\r\nline two");
    item->SetCopyright("© me");
    item->Tags()->Add("Anna");
    item->Tags()->Add("Bob, the builder");
    item->Settings()->SetProp("Prepared", Variant(true));
    item->Settings()->SetProp("ImageGUID", Variant(std::string("{1234}")));
    item->Settings()->SetProp("OriginalMediumType", Variant(1));
    item->SetRemoteID("rid-7");
    item->SetDeleteFileAfterTransfer(true);
    // Non-null here, so the nullptr found after loading shows that the pointer was left out.
    item->SetData(item.get());

    const std::string text = item->SaveToText();
    // The item stays whole after its text was taken.
    EXPECT_EQ(item->Tags()->Count(), 2);

    auto back = MakeOwned<TTransferItem>(nullptr);
    back->LoadFromText(text);
    EXPECT_EQ(back->FileName(), "/tmp/ünïcode photo.mp4");
    EXPECT_EQ(back->ItemType(), titVideo);
    EXPECT_EQ(back->Title(), "Title ä");
    EXPECT_EQ(back->Description(), "Line one\r\nline two");
    EXPECT_EQ(back->Copyright(), "© me");
    // Stops the test on a wrong count, since Strings(1) below needs a second tag.
    ASSERT_EQ(back->Tags()->Count(), 2);
    EXPECT_EQ(back->Tags()->Strings(1), "Bob, the builder");
    EXPECT_TRUE(back->Settings()->GetProp("Prepared").AsBoolean());
    EXPECT_EQ(VarToStr(back->Settings()->GetProp("ImageGUID")), "{1234}");
    EXPECT_EQ(back->Settings()->GetProp("OriginalMediumType").AsInteger(), 1);
    EXPECT_EQ(back->RemoteID(), "rid-7");
    EXPECT_TRUE(back->DeleteFileAfterTransfer());
    EXPECT_EQ(back->Data(), nullptr);
}

TEST(TransferItem, AddFileMakesAnItemWithTheThreeValues) {
    auto items = MakeOwned<TTransferItems>(nullptr);
    TObject marker;
    TTransferItem* first = items->AddFile("/a/b.jpg", &marker, true);
    // Without a data object Data stays null, and the .avi name alone makes the item a video.
    TTransferItem* second = items->AddFile("/a/c.avi", false);
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0), first);
    EXPECT_EQ(first->Data(), &marker);
    EXPECT_TRUE(first->DeleteFileAfterTransfer());
    EXPECT_EQ(second->Data(), nullptr);
    EXPECT_EQ(second->ItemType(), titVideo);
}

} // namespace
} // namespace zf
