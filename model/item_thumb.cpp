// The thumbnail of a picture item and the stack it heads.
#include <algorithm>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/memory_stream.h"

namespace zf {

TImageItems* TImageItem::NeedStackGroup() {
    if (!FStackGroup) FStackGroup = new TImageItems(nullptr, "StackGroup");
    return FStackGroup;
}

int TImageItem::ThumbWidth() const { return PublicOptions ? PublicOptions->ThumbSize() : 120; }

bool TImageItem::CreateThumb(int width, int quality) {
    if (width < 1) width = ThumbWidth();
    if (quality < 1) quality = 85;
    try {
        Owned<TvxBitmap32> picture(NewVxBitmap(FFileName));
        picture->LoadFromFile(FFileName);
        if (picture->Width() < 1 || picture->Height() < 1) return false;
        auto thumb = MakeOwned<TvxJPGBitmap>();
        thumb->Assign(picture.get());
        picture.reset();
        if (std::max(thumb->Width(), thumb->Height()) > width) thumb->ResizeLongest(width, false);
        thumb->SetQuality(quality);
        auto stream = MakeOwned<TMemoryStream>();
        thumb->SaveToStream(stream.get());
        LockThumbnail();
        FThumbStream->Clear();
        stream->SetPosition(0);
        FThumbStream->CopyFrom(stream.get(), 0);
        FThumbStream->SetPosition(0);
        UnlockThumbnail();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace zf
