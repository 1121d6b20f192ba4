/*
 * Keeps one named PNG picture in a collection item and publishes both for streaming; pictures are
 * copied by content, so two items never share a picture object.
 */
#include "updater/png_image_list.h"

#include "framework/translation.h"
#include "imaging/formats/png_bitmap.h"

namespace zf {

ZF_PUBLISHED(TPngImageCollectionItem) {
    using T = TPngImageCollectionItem;
    // Streamed data refers to the properties by these texts, so changing one breaks forms saved
    // earlier.
    c.Property("Name", &T::Name, &T::SetName);
    c.Property("PngImage", &T::PngImage, &T::SetPngImageProperty);
}

TPngImageCollectionItem::TPngImageCollectionItem(TCollection* collection)
    : TCollectionItem(collection), FPngImage(Create<TvxPNGBitmap>()) {}

TPngImageCollectionItem::~TPngImageCollectionItem() {
    FPngImage->Free();
}

void TPngImageCollectionItem::AfterConstruction() {
    TCollectionItem::AfterConstruction();
    // Index counts from 0, so the second item starts as "PngImage1".
    FName = "PngImage" + std::to_string(Collection() ? Index() : -1);
}

void TPngImageCollectionItem::SetPngImage(TvxPNGBitmap* value) {
    FPngImage->Assign(value);
    Changed(false);
}

void TPngImageCollectionItem::AssignTo(TPersistent* dest) {
    if (auto* item = dynamic_cast<TPngImageCollectionItem*>(dest)) {
        item->SetName(FName);
        item->SetPngImage(FPngImage);
    }
}

void InitPngImageList() {
    IgnoreTranslationProperty(TPngImageCollectionItem::StaticClass(), "Name");
}

} // namespace zf
