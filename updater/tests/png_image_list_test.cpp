/*
 * Checks collection items that hold a picture: the default name built from the index, copying a
 * picture into an item, and Assign between items. A collection that records the items passed to
 * Update lets the tests see which item reported a change and how often. The pictures are made in
 * memory by a helper.
 */
#include "updater/png_image_list.h"

#include <gtest/gtest.h>

#include "imaging/formats/png_bitmap.h"
#include "rtl/collection.h"

namespace zf {
namespace {

// A collection that counts the changes it is told of.
class TCountingCollection : public TCollection {
    ZF_CLASS(TCountingCollection, TCollection)
public:
    TCountingCollection() : TCollection(TPngImageCollectionItem::StaticClass()) {}
    void Update(TCollectionItem* item) override { Updates.push_back(item); }
    std::vector<TCollectionItem*> Updates;
};
ZF_IMPLEMENT_CLASS(TCountingCollection)

TvxPNGBitmap* Picture(int width, int height, uint32_t colour) {
    // The caller owns the result; the tests wrap it in Owned.
    auto* picture = Create<TvxPNGBitmap>();
    picture->SetSize(width, height);
    picture->Clear(colour);
    return picture;
}

TEST(PngImageItem, ItemsAreNamedByTheirIndex) {
    Owned<TCountingCollection> list(Create<TCountingCollection>());
    list->Add();
    list->Add();
    auto* third = static_cast<TPngImageCollectionItem*>(list->Add());
    EXPECT_EQ(third->Name(), "PngImage2");
    EXPECT_EQ(third->DisplayName(), "PngImage2");
    Owned<TPngImageCollectionItem> alone(Create<TPngImageCollectionItem>());
    // An item outside any collection has the index -1, which goes into the name as it is. Its
    // picture object exists from the start, though empty.
    EXPECT_EQ(alone->Name(), "PngImage-1");
    EXPECT_TRUE(alone->PngImage()->Empty());
}

TEST(PngImageItem, SettingThePictureCopiesItIntoTheItemsOwnObject) {
    Owned<TCountingCollection> list(Create<TCountingCollection>());
    auto* item = static_cast<TPngImageCollectionItem*>(list->Add());
    TvxPNGBitmap* own = item->PngImage();
    Owned<TvxPNGBitmap> source(Picture(3, 2, 0xFF112233));
    // Drops whatever Add has recorded, leaving the reports caused by SetPngImage.
    list->Updates.clear();
    item->SetPngImage(source.get());
    EXPECT_EQ(item->PngImage(), own);
    EXPECT_EQ(own->Width(), 3);
    EXPECT_EQ(own->Pixels(1, 1), TvxColor(0xFF112233));
    EXPECT_EQ(list->Updates, std::vector<TCollectionItem*>{item});
    // Recolouring the source afterwards shows that the pixels were copied and are not shared.
    source->Clear(0xFF445566);
    EXPECT_EQ(own->Pixels(1, 1), TvxColor(0xFF112233));
}

TEST(PngImageItem, AssignCopiesNameAndPictureOnlyBetweenItems) {
    Owned<TCountingCollection> list(Create<TCountingCollection>());
    auto* from = static_cast<TPngImageCollectionItem*>(list->Add());
    auto* to = static_cast<TPngImageCollectionItem*>(list->Add());
    from->SetName("Logo");
    Owned<TvxPNGBitmap> source(Picture(4, 4, 0xFF00FF00));
    from->SetPngImage(source.get());
    list->Updates.clear();
    to->Assign(from);
    EXPECT_EQ(to->Name(), "Logo");
    EXPECT_EQ(to->PngImage()->Width(), 4);
    // A single report, although both the name and the picture change.
    EXPECT_EQ(list->Updates, std::vector<TCollectionItem*>{to});
    // Into an object of another class: nothing happens and nothing is raised.
    Owned<TvxPNGBitmap> picture(Picture(1, 1, 0xFF000000));
    EXPECT_NO_THROW(picture->Assign(from));
    EXPECT_EQ(from->Name(), "Logo");
    EXPECT_EQ(picture->Width(), 1);
}

} // namespace
} // namespace zf
