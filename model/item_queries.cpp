// Small questions about one picture: its thumbnail, IPTC record, audio comment and whether two items name
// the same file.
#include "framework/wide_file.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "metadata/tif.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/iptc_tags.h"
#include "model/portfolio.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Whether the file beside fileName with extension ext exists, in upper or lower case.
bool CompanionExists(const std::string& fileName, const std::string& ext) {
    // Both spellings are tried because a case-sensitive file system holds photo.WAV and photo.wav
    // as two different names.
    return WideFileExists(WideChangeFileExt(fileName, UpperCase(ext))) ||
           WideFileExists(WideChangeFileExt(fileName, LowerCase(ext)));
}

} // namespace

// A stream that exists but is empty counts as no thumbnail.
bool TImageItem::HasThumb() const { return FThumbStream && FThumbStream->Size() > 0; }

// Without a stored thumbnail the graphic is left as it was, so a caller that needs to know must
// ask HasThumb.
void TImageItem::EnumThumbnail(TvxBitmap32Gr* graphic) {
    if (!graphic) return;
    // The thumbnail stream is shared with the thumbnail workers.
    LockThumbnail();
    try {
        if (HasThumb()) {
            // An earlier reader may have left the shared stream at its end, so decoding starts
            // from a rewound position.
            FThumbStream->SetPosition(0);
            // A target that already holds a JPEG bitmap decodes the stream directly. Any other
            // bitmap receives the pixels through a temporary JPEG.
            if (graphic->HasBitmap() && graphic->Bitmap()->ClassType() == TvxJPGBitmap::StaticClass()) {
                graphic->Bitmap()->LoadFromStream(FThumbStream);
            } else {
                auto jpeg = MakeOwned<TvxJPGBitmap>();
                jpeg->LoadFromStream(FThumbStream);
                graphic->Bitmap()->Assign(jpeg.get());
            }
        }
    } catch (...) {
        // A damaged thumbnail can throw while decoding; without this release the thumbnail workers
        // would wait on the lock for good.
        UnlockThumbnail();
        throw;
    }
    UnlockThumbnail();
}

bool TImageItem::HasIPTC() {
    if (!MediumLoaded() || !CanUpdateExif()) return false;
    TTif* tif = nullptr;
    InitExif(tif, 5120, 0, false);
    const bool result = tif && tif->HasIPTC();
    // Pairs with InitExif above, and comes after the result has been read from the object it
    // releases.
    DeInitExif(tif);
    return result;
}

void TImageItem::IPTCValue(const std::string& name, std::string& value) {
    // Cleared first, so an empty name, a failed read and an unknown tag all give an empty value.
    value.clear();
    if (name.empty()) return;
    auto tags = MakeOwned<TIPTCTags>();
    if (!tags->ReadFromFile(ExifFileName(), true)) return;
    if (TIPTCTag* tag = tags->FindTag(name)) value = tag->IPTCTagValue();
}

bool TImageItem::WriteIPTC() {
    if (!MediumLoaded() || !CanUpdateExif()) return false;
    const std::string target = ExifFileName();
    if (target.empty() || !WideFileExists(target)) return false;
    auto tags = MakeOwned<TIPTCTags>();
    // The file's existing record is read before the item's values are mapped onto it; if that read
    // fails, nothing is written.
    if (!tags->ReadFromFile(target, true)) return false;
    MapToIPTC(tags.get(), false);
    return tags->WriteToFile(target);
}

bool TImageItem::HasWave() { return MediumLoaded() && CompanionExists(FFileName, ".WAV"); }

bool TImageItem::HasExifThumb(bool) {
    // These two tests need no metadata, so the costlier opening of the file is left to the
    // remaining pictures.
    if (CompanionExists(FFileName, ".THM") || IsNef()) return true;
    TTif* tif = nullptr;
    InitExif(tif, 10240, 0, false);
    const bool result = tif && tif->HasExifThumb();
    DeInitExif(tif);
    return result;
}

bool TImageItem::IsNef() const { return SameText(WideExtractFileExt(FFileName), ".NEF"); }

TImageCollection* TImageItem::ImageCollection() const {
    // An item that stands alone, or in some other kind of collection, fails the cast and gives
    // null.
    auto* items = dynamic_cast<TImageItems*>(Collection());
    return items ? items->Collection() : nullptr;
}

// Climbs from the item's collection to the topmost one, its gallery, the list that holds the
// gallery and then the model. An item outside a gallery gives null, so callers must test the
// result.
TImageModel* TImageItem::ImageModel() const {
    TImageCollection* collection = ImageCollection();
    TImageGallery* gallery = collection ? collection->TopCollection()->Gallery() : nullptr;
    auto* galleries = gallery ? dynamic_cast<TXOMClass*>(gallery->Collection()) : nullptr;
    return galleries ? dynamic_cast<TImageModel*>(galleries->XOMModel()) : nullptr;
}

bool TImageItem::DeleteFromDisk(bool confirm) {
    // A picture on an absent medium is refused here, before DeleteFile is asked.
    if (!MediumLoaded() || !WideFileExists(FFileName)) return false;
    return DeleteFile(confirm, false, true);
}

bool TImageItem::IsSameFileAs(const TImageItem* other) const {
    if (!other) return false;
    // The medium has to match exactly, while the file name may differ in case. The same path on
    // two discs with different serials is two files.
    return FMediumType == other->FMediumType && FMediumName == other->FMediumName &&
           FMediumSerial == other->FMediumSerial && SameText(FFileName, other->FFileName);
}

} // namespace zf
