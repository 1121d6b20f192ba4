#include "collection/presentation/time_line.h"

#include <algorithm>

#include "model/image_item.h"

namespace zf {

ZF_PUBLISHED(TTimeLineItem) {
    using T = TTimeLineItem;
    c.Property("StartPoint", &T::StartPoint, &T::SetStartPoint);
    c.Property("Duration", &T::Duration, &T::SetDuration);
    c.Property("ItemType", &T::ItemType, &T::SetItemType);
    c.Property("SlideItem", &T::SlideItem, &T::SetSlideItem);
    c.Property("SoundItem", &T::SoundItem, &T::SetSoundItem);
    c.Property("GroupTag", &T::GroupTag, &T::SetGroupTag);
}

TTimeLineItem::TTimeLineItem(TCollection* collection) : TCVAObject(collection) {}

void TTimeLineItem::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FSlideItem = Create<TSlideShowItem>();
    FSoundItem = Create<TSlideShowSoundFile>();
}

void TTimeLineItem::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FSlideItem);
    FreeAndNil(FSoundItem);
}

void TTimeLineItem::SetSlideItem(TSlideShowItem* value) {
    if (value) FSlideItem->Assign(value);
}

void TTimeLineItem::SetSoundItem(TSlideShowSoundFile* value) {
    if (value) FSoundItem->Assign(value);
}

ZF_PUBLISHED(TTimeLine) {
    using T = TTimeLine;
    c.Property("Loop", &T::Loop, &T::SetLoop);
    c.Property("TimeCritical", &T::TimeCritical, &T::SetTimeCritical);
}

TTimeLine::TTimeLine(TPersistent* owner) : TCVAClass(TTimeLineItem::StaticClass(), owner) {}

uint32_t TTimeLine::GetDuration() {
    uint32_t result = 0;
    for (int i = 0; i < Count(); ++i) {
        TTimeLineItem* entry = Items(i);
        if (entry->ItemType() == ttSlide || entry->ItemType() == ttTitle) result = std::max(result, entry->EndPoint());
    }
    return result;
}

TTimeLineItem* TTimeLine::AddSlideShowItem(TImageItem* item) {
    if (!item) return nullptr;
    const uint32_t start = GetDuration();
    auto* entry = static_cast<TTimeLineItem*>(Add());
    entry->SetItemType(ttSlide);
    TImageItem* picture = entry->SlideItem()->ImageItem();
    picture->SetGUID(item->GUID());
    picture->SetFileName(item->FileName());
    picture->SetMediumType(item->MediumType());
    picture->SetMediumName(item->MediumName());
    picture->SetMediumSerial(item->MediumSerial());
    picture->SetFileStamp(item->FileStamp());
    picture->SetFileSize(item->FileSize());
    picture->SetImageName(item->GetImageName());
    picture->Set_ExifPhotoDate(item->_ExifPhotoDate());
    entry->SlideItem()->SetFileName(item->FileName());
    entry->SetStartPoint(start);
    return entry;
}

} // namespace zf
