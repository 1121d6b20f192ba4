// Slides found by their file, and pictures added to the end of a time line.
#include <gtest/gtest.h>

#include "collection/presentation/slide_show.h"
#include "collection/presentation/time_line.h"

namespace zf {
namespace {

TEST(SlideShowItems, FindFileNameIgnoresCase) {
    auto slides = MakeOwned<TSlideShowItems>();
    auto* first = static_cast<TSlideShowItem*>(slides->Add());
    first->SetFileName("/p/A.jpg");
    auto* second = static_cast<TSlideShowItem*>(slides->Add());
    second->SetFileName("/p/a.jpg");
    EXPECT_EQ(slides->FindFileName("/P/a.JPG"), first);
    EXPECT_EQ(slides->FindFileName("/p/b.jpg"), nullptr);
}

TEST(TimeLine, SlidesFollowEachOther) {
    auto line = MakeOwned<TTimeLine>();
    EXPECT_EQ(line->AddSlideShowItem(nullptr), nullptr);
    EXPECT_EQ(line->Count(), 0);

    auto picture = MakeOwned<TImageItem>();
    picture->_FileName("/p/beach.jpg");
    picture->SetMediumType(mtSwapable);
    picture->SetMediumName("CARD");
    picture->SetMediumSerial(77);
    picture->SetFileSize(1234);
    picture->SetFileStamp(45000.5);
    picture->Set_ExifPhotoDate(44000.25);

    TTimeLineItem* first = line->AddSlideShowItem(picture.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->StartPoint(), 0u);
    EXPECT_EQ(first->ItemType(), ttSlide);
    TImageItem* copy = first->SlideItem()->ImageItem();
    EXPECT_EQ(copy->GUID(), picture->GUID());
    EXPECT_EQ(copy->FileName(), "/p/beach.jpg");
    EXPECT_EQ(copy->MediumType(), mtSwapable);
    EXPECT_EQ(copy->MediumName(), "CARD");
    EXPECT_EQ(copy->MediumSerial(), 77);
    EXPECT_EQ(copy->FileSize(), 1234);
    EXPECT_DOUBLE_EQ(copy->FileStamp(), 45000.5);
    EXPECT_DOUBLE_EQ(copy->_ExifPhotoDate(), 44000.25);
    EXPECT_EQ(copy->GetImageName(), "beach.jpg");
    EXPECT_EQ(first->SlideItem()->FileName(), "/p/beach.jpg");

    // The next slide starts where the show ends; music does not lengthen the show.
    first->SetDuration(3000);
    auto* music = static_cast<TTimeLineItem*>(line->Add());
    music->SetItemType(ttMusic);
    music->SetDuration(90000);
    TTimeLineItem* second = line->AddSlideShowItem(picture.get());
    EXPECT_EQ(second->StartPoint(), 3000u);
    EXPECT_EQ(second->Duration(), 0u);
    EXPECT_EQ(line->GetDuration(), 3000u);
}

} // namespace
} // namespace zf
