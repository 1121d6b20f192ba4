/*
 * Keeps a list of owned bitmaps, created at the list's Width and Height by Add, and streams them
 * as one binary property. Add and ReadImages append, and Clear, which the destructor also calls,
 * frees them. WriteImages and ReadImages must agree on the layout: a 32-bit count, then for each
 * image a 32-bit byte size and its data.
 */
#include "vector/scene/image_list.h"

#include <memory>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxImageList) {
    c.Property("Width", &TvxImageList::Width, &TvxImageList::SetWidth).Default(32);
    c.Property("Height", &TvxImageList::Height, &TvxImageList::SetHeight).Default(32);
}

TvxImageList::TvxImageList(TComponent* AOwner) : TComponent(AOwner) {}

TvxImageList::~TvxImageList() { Clear(); }

int TvxImageList::Add(TvxBitmap* ABitmap) {
    auto image = MakeOwned<TvxBitmap>(FWidth, FHeight);
    // A null or empty bitmap still adds an image, left undrawn, so the returned index is valid
    // either way.
    if (ABitmap && !ABitmap->IsEmpty()) {
        TvxRect fitted = ABitmap->BoundsRect();
        vxFitRect(fitted, image->BoundsRect());
        image->DrawBitmap(ABitmap, ABitmap->BoundsRect(), fitted, 1, false);
    }
    // From here the list owns the image, and Clear frees it.
    FImages.push_back(image.release());
    return Count() - 1;
}

TvxBitmap* TvxImageList::Images(int Index) const {
    return Index >= 0 && Index < Count() ? FImages[Index] : nullptr;
}

void TvxImageList::Clear() {
    for (TvxBitmap* image : FImages) image->Free();
    FImages.clear();
}

void TvxImageList::DefineProperties(TFiler* filer) {
    TComponent::DefineProperties(filer);
    // The property is written only when there are images to store.
    filer->DefineBinaryProperty(
        "Images", [this](TStream* stream) { ReadImages(stream); }, [this](TStream* stream) { WriteImages(stream); },
        Count() > 0);
}

void TvxImageList::WriteImages(TStream* AStream) {
    AStream->WriteDWord(static_cast<uint32_t>(Count()));
    for (TvxBitmap* image : FImages) {
        // Buffered in memory because the size has to be written ahead of the data.
        auto png = MakeOwned<TMemoryStream>();
        image->SaveBmpToStream(png.get());
        AStream->WriteDWord(static_cast<uint32_t>(png->Size()));
        png->SetPosition(0);
        AStream->CopyFrom(png.get(), png->Size());
    }
}

void TvxImageList::ReadImages(TStream* AStream) {
    const auto remaining = [AStream] { return AStream->Size() - AStream->Position(); };
    const int32_t count = static_cast<int32_t>(AStream->ReadDWord());
    // Every image takes at least its size field: a count beyond the data is damage, not a reason to loop.
    if (count < 0 || int64_t(count) * 4 > remaining()) throw EReadError("Stream read error");
    for (int32_t i = 0; i < count; ++i) {
        const int32_t size = static_cast<int32_t>(AStream->ReadDWord());
        // A size of 2^31 or more turns negative in the cast and is rejected here as well.
        if (size < 0 || size > remaining()) throw EReadError("Stream read error");
        auto png = MakeOwned<TMemoryStream>();
        if (size > 0) png->CopyFrom(AStream, size); // a count of 0 would copy the whole stream
        // The copy leaves the position at the end, and the bitmap has to be read from the start.
        png->SetPosition(0);
        FImages.push_back(TvxBitmap::CreateFromStream(png.get()));
    }
}

} // namespace zf
