// The catalog's picture definition: thumbnail, preview, dimensions and similarity code from one read of the
// file, and one scaled JPEG of the item that prefers the small picture the file embeds.
#include <algorithm>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "imaging/adjust/healing.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "metadata/tif.h"
#include "model/file_kinds.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/raw_edits.h"
#include "model/resize_settings.h"
#include "model/thumb_colours.h"
#include "model/unit_routines.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Tif stays null until a branch needs the metadata; the destructor gives the reader back on every
// way out, also when loading throws.
struct TDefineReader {
    TTif* Tif = nullptr;
    ~TDefineReader() { TImageItem::DeInitExif(Tif); }
};

// Pictures with a larger side above this are halved before any scaling.
constexpr int GiantPictureSide = 10000;

// Encodes a copy, so the picture itself is not altered. The target is cut to zero first and ends
// up holding this JPEG alone.
void WriteJpeg(TvxBitmap32* picture, int quality, TStream* target) {
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->Assign(picture);
    jpeg->SetQuality(quality);
    target->SetSize(0);
    jpeg->SaveToStream(target);
}

void ThumbnailSettings(TResizeSettings* settings, int size) {
    settings->Reset();
    settings->SetInterpolated(true);
    // The option is forced into the range of the filter values before the cast, so a stored number
    // outside it picks the nearest filter.
    settings->SetFilter(TvxInterpolationFilter(std::clamp<int32_t>(ThumbInterpolation, ifBox, ifHighQuality)));
    // Width and height are the same, so size limits the larger side: 6000 by 4000 at size 160
    // comes to 160 by about 107.
    settings->SetWidth(size);
    settings->SetHeight(size);
    settings->SetProportional(true);
    settings->SetEnlargeSmallImages(false);
}

} // namespace

// Takes the first source that serves: the picture already held, the ".thm" companion, the EXIF
// thumbnail, and at last the loaded picture itself. All scaling, colour and recipe steps then run
// on a separate work item; the thumbnail and similarity code end up in this item, and the previews
// in the caller's streams.
void TImageItem::__ReaderDefineImage(const std::string& fileName, bool define, int thumbSize, int smallSize,
                                     bool scaled, bool fast, bool autoRotate, bool reserved, bool keepLoaded,
                                     TStream* smallTarget, TStream* smallRecipeTarget, bool useColorManagement,
                                     std::string& errorText) {
    (void)reserved;
    errorText.clear();
    // The similarity code is dropped even when define is false; such a call only switches the file
    // name and returns.
    FSimilarityCode.clear();
    if (!fileName.empty() && fileName != FFileName) _FileName(fileName);
    if (!define) return;

    auto work = MakeOwned<TImageItem>();
    work->_FileName(FFileName);
    work->FMediumName = FMediumName;
    work->FMediumSerial = FMediumSerial;
    work->FMediumType = FMediumType;
    work->Graphic()->SetBitmap(new TvxJPGBitmap());
    // This is the holder, not the bitmap. SetBitmap swaps what is inside, so the bitmap has to be
    // fetched from it anew each time.
    TvxBitmap32Gr* target = work->Graphic();
    const bool wasLoaded = !FGraphic->IsEmpty();
    bool embedded = false;
    TDefineReader reader;
    // One read serves both results, so the larger of the two sizes decides whether a source is big
    // enough.
    const int wanted = std::max(thumbSize, smallSize);
    // The thumbnail and the preview in the monitor's colours when the caller and the options ask for them.
    TICSSettings* colours = useColorManagement ? ThumbColourSettings() : nullptr;
    // Owns the DNG settings that colours may point to later, and so must live until the last use
    // of colours.
    Owned<TICSSettings> dngColours;

    // The item's own picture is never shrunk here: a picture it already held is worked on as a copy.
    auto copyPicture = [&]() { target->Bitmap()->Assign(FGraphic->Bitmap()); };
    if (wasLoaded) {
        copyPicture();
    } else if (!MediumLoaded() || !WideFileExists(FFileName)) {
        // The error text makes the later block skip scaling, recipe and similarity code, so the
        // drawn cross itself becomes the thumbnail. Zeroing smallSize keeps a preview from being
        // made of it.
        errorText = TranslateText("missing or medium not loaded");
        auto cross = MakeOwned<TvxBitmap32>();
        CrossImage(cross.get(), thumbSize, thumbSize, errorText);
        target->SetBitmap(cross.release());
        smallSize = 0;
        autoRotate = false;
        ClearThumb();
    } else {
        const std::string companion = WideChangeFileExt(FFileName, ".thm");
        if (WideFileExists(companion)) {
            try {
                target->Bitmap()->LoadFromFile(companion);
            } catch (const Exception&) {
                target->Bitmap()->SetSize(0, 0);
            }
            // For a still picture the companion must reach the wanted size: 160 by 120 serves 160
            // but not 1024. A video takes it at any size.
            if (std::max(target->Width(), target->Height()) >= wanted || IsVideo())
                embedded = true;
            else
                target->Bitmap()->SetSize(0, 0);
        }
        if (!embedded && wanted <= 160 && target->IsEmpty()) {
            InitExif(reader.Tif, 1024, 1, false);
            // The embedded thumbnail is passed over as soon as a preview is to be written, because
            // the preview would have to be made from it as well.
            if (reader.Tif && reader.Tif->HasExifThumb() && thumbSize <= 160 && (smallSize <= 0 || !smallTarget)) {
                try {
                    TDataMemoryStream* thumb = reader.Tif->ThumbStream();
                    thumb->SetPosition(0);
                    target->Bitmap()->LoadFromStream(thumb);
                    // The picture itself is not loaded on this path, so its dimensions are taken
                    // from the reader already open.
                    FImageSize = reader.Tif->Dimensions();
                    embedded = !target->IsEmpty();
                } catch (const Exception&) {
                    target->Bitmap()->SetSize(0, 0);
                }
            }
        }
        if (!embedded) {
            if (FGraphic->IsEmpty()) {
                std::string loadError;
                // The wanted size is passed on only when a scaled or kept picture was asked for;
                // otherwise -1 goes in its place.
                _Load(scaled, fast, autoRotate, keepLoaded || scaled ? wanted : -1, false, loadError);
                // A fast DNG shows in its own input profile.
                if (colours && fast && IsDng()) {
                    dngColours = DngColourSettings(colours, ExifFileName());
                    colours = dngColours.get();
                }
                errorText = loadError;
            }
            work->FPixelsUpright = FPixelsUpright;
            TvxBitmap32* picture = FGraphic->Bitmap();
            // The order of these cases matters. A picture to be kept is copied, while a JPEG is
            // handed over without a copy since the item unloads right after. A PNG is drawn on a
            // checker board, as the JPEG results have no transparency. Only what is left is tested
            // for giant size: 12000 by 9000 becomes 6000 by 4500.
            if (keepLoaded) {
                copyPicture();
            } else if (dynamic_cast<TvxJPGBitmap*>(picture)) {
                target->SetBitmap(FGraphic->ReleaseBitmap());
            } else if (dynamic_cast<TvxPNGBitmap*>(picture)) {
                auto board = MakeOwned<TvxBitmap32>();
                board->SetSize(picture->Width(), picture->Height());
                board->FillCheckerBoard(16, 0xFFB0B0B0u, 0xFFFFFFFFu);
                board->DrawBitmap(picture, picture->BoundsRect(), board->BoundsRect(), 1.0f, false);
                target->SetBitmap(board.release());
            } else if (std::max(picture->Width(), picture->Height()) > GiantPictureSide) {
                auto half = MakeOwned<TvxBitmap32>();
                half->SetSize(picture->Width() / 2, picture->Height() / 2);
                half->DrawBitmap(picture, picture->BoundsRect(), half->BoundsRect(), 1.0f, true);
                target->SetBitmap(half.release());
            } else {
                copyPicture();
            }
            if (!keepLoaded) Unload();
        }
    }

    // The old thumbnail goes even if no picture came out, so the item never shows one from an
    // earlier state.
    ClearThumb();
    if (target->Width() > 0 && target->Height() > 0) {
        if (errorText.empty()) {
            // The picture's own recipe, without its resizing (the previews and the thumbnail have their own
            // sizes): the recipe preview and the thumbnail show it.
            Owned<TObject> recipe;
            const TItemRecipeHooks& hooks = ItemRecipeHooks();
            // The recipe is used only if the hooks are set and LoadRecipe succeeds; otherwise the
            // pointer is empty and the later steps do nothing with it.
            if (hooks.NewRecipe && hooks.Apply) {
                recipe.reset(hooks.NewRecipe());
                if (!LoadRecipe(recipe.get())) recipe.reset();
                else if (hooks.RemoveSteps) hooks.RemoveSteps(recipe.get(), "Resize,ResizeFixed");
            }
            // Applies the recipe at most once. It is released afterwards, so the second call
            // further down has no effect if the preview branch already made the first.
            const auto applyPending = [&] {
                if (recipe) work->ApplyRecipe(recipe.get(), true);
                recipe.reset();
            };
            if (target->Width() > thumbSize || target->Height() > thumbSize || (smallSize > 0 && smallTarget)) {
                auto thumbSettings = MakeOwned<TResizeSettings>(nullptr);
                ThumbnailSettings(thumbSettings.get(), thumbSize);
                // The preview comes first because the thumbnail is then scaled down from the same,
                // already reduced picture.
                if (smallSize > 0 && smallTarget) {
                    auto smallSettings = MakeOwned<TResizeSettings>(nullptr);
                    ThumbnailSettings(smallSettings.get(), smallSize);
                    ResizePicture(work.get(), smallSettings.get());
                    if (colours) ApplyColourSettings(target->Bitmap(), colours);
                    // The thumbnail is made from this converted picture; clearing the pointer
                    // keeps the conversion below from being applied a second time.
                    colours = nullptr;
                    const int quality = PublicOptions ? PublicOptions->MediumQuality() : 85;
                    WriteJpeg(target->Bitmap(), quality, smallTarget);
                    // Has to be read before applyPending, which empties recipe. The plain preview
                    // is written before the recipe and the second one after it.
                    const bool recipePreview = recipe && smallRecipeTarget;
                    applyPending();
                    if (recipePreview) WriteJpeg(target->Bitmap(), quality, smallRecipeTarget);
                }
                ResizePicture(work.get(), thumbSettings.get());
            }
            if (colours) ApplyColourSettings(target->Bitmap(), colours);
            Owned<TvxSimularityCalculator> similarity(Create<TvxSimularityCalculator>());
            similarity->Calculate(target->Bitmap(), FSimilarityCode);
            // If the matching option is on, loading has already turned the picture, and turning it
            // again would be wrong. An embedded picture did not pass through that loading, so with
            // a thumbnail size up to 160 it is turned here in either case.
            const bool readerTurned = IsRaw() ? RawAutoRotate() : ::zf::AutoRotate();
            if (autoRotate && (!readerTurned || (thumbSize <= 160 && embedded))) {
                // The reader may still be open from the thumbnail attempt and is then used again.
                if (!reader.Tif) InitExif(reader.Tif, 1024, 3, false);
                work->AutoRotateOnTifExif(reader.Tif, false, -1, false, true, embedded);
            }
            applyPending();
        }
        auto thumb = MakeOwned<TMemoryStream>();
        WriteJpeg(target->Bitmap(), PublicOptions ? PublicOptions->ThumbQuality() : 85, thumb.get());
        thumb->SetPosition(0);
        FThumbStream->CopyFrom(thumb.get(), 0);
        FThumbStream->SetPosition(0);
    }
    // Leaves the item as it was found: a picture held before the call stays loaded.
    if (!wasLoaded && !keepLoaded) Unload();
}

// Writes one scaled JPEG to target. The result tells whether the flag2 route held, not whether a
// JPEG was written: after falling back to the full picture it is false although target has been
// filled.
bool TImageItem::CreateSmall(TStream* target, TResizeSettings* settings, int quality, bool flag1, bool flag2,
                             bool flag3, bool flag4, TICSSettings* colorSettings) {
    (void)flag3;
    if (!target || !settings) return false;
    target->SetSize(0);
    const int wanted = std::max(settings->Width(), settings->Height());
    if (flag2 && !IsNef()) {
        try {
            if (!FGraphic->IsEmpty()) {
                StoreResizedJpeg(FGraphic, settings, target, quality, false, flag1, colorSettings);
                return true;
            }
            FGraphic->SetBitmap(new TvxJPGBitmap());
            const std::string metadataFile = ExifFileName();
            if (AnsiSameText(WideExtractFileExt(metadataFile), ".thm")) {
                if (WideFileExists(metadataFile)) FGraphic->Bitmap()->LoadFromFile(metadataFile);
            } else {
                TDefineReader reader;
                InitExif(reader.Tif, -1, 1, false);
                if (!reader.Tif || !reader.Tif->HasExifThumb()) {
                    flag2 = false;
                } else {
                    TDataMemoryStream* thumb = reader.Tif->ThumbStream();
                    thumb->SetPosition(0);
                    FGraphic->Bitmap()->LoadFromStream(thumb);
                    // Compares the larger side: a 160 by 120 thumbnail serves a wanted size of
                    // 160, but for 640 the picture itself is read.
                    if (std::max(FGraphic->Width(), FGraphic->Height()) < wanted) {
                        // Too small to serve: the picture itself, read no larger than needed.
                        auto larger = MakeOwned<TImageItem>();
                        larger->_FileName(metadataFile);
                        larger->SetOriginItem(this);  // with this picture's recipe
                        std::string error;
                        larger->_Load(false, true, !flag1, wanted, true, error);
                        // The bitmap is released from the temporary item first, since that item is
                        // destroyed at the end of this block.
                        FGraphic->SetBitmap(larger->Graphic()->ReleaseBitmap());
                    }
                }
            }
            if (flag2 && !FGraphic->IsEmpty()) {
                StoreResizedJpeg(FGraphic, settings, target, quality, false, flag1, colorSettings, true);
                Unload();
                return true;
            }
            flag2 = false;
            // The picture must be emptied here, because the test below takes an empty one as the
            // sign that it still has to load.
            Unload();
        } catch (const Exception&) {
            flag2 = false;
            Unload();
        }
    }
    const bool result = flag2;
    const bool loadedHere = FGraphic->IsEmpty();
    if (loadedHere) {
        std::string error;
        _Load(flag2, true, RawAutoRotate() || ::zf::AutoRotate(), wanted, true, error);
        // A raw file whose first load came out too small, say 640 for a wanted 1024, is unloaded
        // and read once more.
        if (IsRaw() && wanted > 160 && std::max(FGraphic->Width(), FGraphic->Height()) < wanted) {
            Unload();
            Load(false, true, true);
        }
    }
    // A picture read only for this is handed over to the work rather than copied.
    StoreResizedJpeg(FGraphic, settings, target, quality, false, flag2 && flag1, colorSettings, loadedHere && !flag4);
    // Needs the picture still in place. That is why flag4 prevents handing it over above, and why
    // unloading comes last.
    if (flag4) UpdateExifThumb(true);
    if (loadedHere) Unload();
    return result;
}

} // namespace zf
