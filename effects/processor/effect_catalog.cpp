// The processor's catalog steps: thumbnails after a save, versions that follow a rename or a redate, and the
// turn that only changes the orientation tags of a catalogued picture.
#include "effects/processor/effect_catalog.h"

#include <algorithm>

#include "effects/processor/effect_processor.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_item.h"
#include "model/options.h"
#include "rtl/memory_stream.h"
#include "xmp/packet/xmp.h"

namespace zf {

TEffectCatalog* AsEffectCatalog(TObject* catalog) { return dynamic_cast<TEffectCatalog*>(catalog); }

TEffectCatalog* TEffectProcessor::CatalogSteps() const { return AsEffectCatalog(Catalog()); }

void TEffectProcessor::RefreshCatalogThumbs(TImageItem* image) {
    TEffectCatalog* catalog = CatalogSteps();
    if (!catalog || !catalog->HasPictureRecord(image)) return;
    TOptions* options = Options();
    // The thumbnail comes from the file just written; the loaded pixels stay as they are.
    image->DefineThumb(true, options->ThumbSize(), options->ThumbQuality(), false, false, false, 0, 0, nullptr);
    auto medium = MakeOwned<TMemoryStream>();
    if (options->UseMediumSizeCache() && !image->Graphic()->IsEmpty()) {
        auto sizes = MakeOwned<TResizeSettings>(nullptr);
        int width = 0, height = 0;
        sizes->SizesFor(image, width, height);
        auto picture = MakeOwned<TvxJPGBitmap>();
        picture->Assign(image->Graphic()->Bitmap());
        const int longest = std::max(width, height);
        if (longest > 0 && std::max(picture->Width(), picture->Height()) > longest)
            picture->ResizeLongest(longest, false);
        picture->SetQuality(options->MediumQuality());
        picture->SaveToStream(medium.get());
    }
    image->UpdateFileInfo(false);
    catalog->StorePictureThumbs(image, image->ThumbStream(), medium.get());
}

void TEffectProcessor::RenameCatalogVersions(TImageItem* image, TRenameSettings* settings, TStrings* values,
                                             TObject* scriptObjects) {
    TEffectCatalog* catalog = CatalogSteps();
    if (!catalog) return;
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    rule->Assign(settings);
    rule->SetRenameVersions(false);
    catalog->ForEachVersion(image, [&](TImageItem* version) {
        CommandRename(version, rule.get(), values, scriptObjects);
    });
    // Counters go on from the versions to the next picture.
    settings->ValueCache()->Assign(rule->ValueCache());
}

void TEffectProcessor::RedateCatalogVersions(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]) {
    TEffectCatalog* catalog = CatalogSteps();
    if (!catalog) return;
    catalog->ForEachVersion(image, [&](TImageItem* version) { RedateItem(version, settings, offsets); });
}

bool TEffectProcessor::RotateByOrientation(TImageItem* image, bool lossless, double angle) {
    TEffectCatalog* catalog = CatalogSteps();
    if (!catalog) return RotateFile(image, lossless, angle);
    if (!catalog->AttachPicture(image)) return false;
    auto xmp = MakeOwned<TXMP>();
    catalog->SyncRatingLabel(image, xmp.get(), Options()->CachedXMP());
    image->UpdateExifRotationOrientation(true, false, float(-angle), xmp.get());
    // With cached XMP the turn lives in the catalog's copy of the packet until it is written to the file.
    if (Options()->CachedXMP()) catalog->StorePicturePacket(image, xmp.get(), true);
    return false;
}

} // namespace zf
