// The thumbnail of a picture item: its stream, when it is outdated, how it and the preview are made from one
// read, the EXIF thumbnail read and rebuilt, and the stack the item heads.
#include <algorithm>

#include "framework/wide_file.h"
#include "imaging/adjust/colour.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "metadata/tif.h"
#include "metadata/tif_tags.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "model/thumb_colours.h"
#include "model/volumes.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

namespace {

// Releases the metadata when it leaves scope, which covers early returns and exceptions. Tif
// starts as null because InitExif may leave it unset.
struct TThumbReader {
    TTif* Tif = nullptr;
    ~TThumbReader() { TImageItem::DeInitExif(Tif); }
};

bool HasPicture(TvxBitmap32Gr* graphic) { return graphic->Width() > 0 && graphic->Height() > 0; }

// Square settings of side size, proportional.
Owned<TResizeSettings> SquareSettings(int size) {
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(size);
    settings->SetHeight(size);
    settings->SetProportional(true);
    return settings;
}

} // namespace

// Scales the longest side to 160 and then sets the picture on a fixed canvas, lying or standing. A
// 3000 by 2000 picture becomes about 160 by 107 and is padded to 160 by 120.
void DrawExifThumbnail(TvxBitmap32* picture, TvxBitmap32* thumbnail) {
    thumbnail->AssignResizedLongest(picture, 160, false);
    thumbnail->SetXDotsPerInch(picture->XDotsPerInch());
    thumbnail->SetYDotsPerInch(picture->YDotsPerInch());
    const bool wide = thumbnail->Width() > thumbnail->Height();
    thumbnail->ResizeCanvas(wide ? 160 : 120, wide ? 120 : 160, 0xFF000000u);
}

TImageItems* TImageItem::NeedStackGroup() {
    // Created on first request, so an item that heads no stack carries no group.
    if (!FStackGroup) FStackGroup = Create<TImageItems>(nullptr, "StackGroup");
    return FStackGroup;
}

int TImageItem::ThumbWidth() const { return PublicOptions ? PublicOptions->ThumbSize() : 120; }

void TImageItem::ClearThumb() { FThumbStream->Clear(); }

// Says whether the thumbnail has to be made again. The reason is 2 when the file's stamp has
// changed and 1 otherwise, even when the answer is false, so read it after a true answer.
bool TImageItem::MustUpdateThumb(uint8_t& reason) {
    reason = 1;
    // With the medium away the file can't be compared or read, so just a missing thumbnail counts.
    if (!MediumLoaded()) return FThumbStream->Size() == 0;
    if (FExpired || FThumbStream->Size() == 0) return true;
    TImageItems* items = dynamic_cast<TImageItems*>(Collection());
    TImageCollection* collection = items ? items->Collection() : nullptr;
    // The stamp is compared for items of a collection that is not static and whose file exists. A
    // static collection keeps its thumbnails although the file changes.
    if (collection && !collection->IsStatic() && WideFileExists(FFileName) &&
        FileInfoFileStamp(false, nullptr) != FFileStamp) {
        reason = 2;
        return true;
    }
    // A recorded size of 0 also asks for an update, although the thumbnail is there.
    return FFileSize == 0;
}

void TImageItem::UpdateThumb(TOptions* options, bool useExifThumb) {
    if (!options) options = PublicOptions;
    if (!MediumLoaded() || !WideFileExists(FFileName)) return;
    // The cached metadata goes first, so that the calls below read the file as it is now.
    CleanExifCache();
    UpdateFileInfo(false);
    SetHintText("");
    const bool requested = useExifThumb;
    // The EXIF thumbnail is used if the file has one; otherwise the picture itself has to be read.
    if (useExifThumb) useExifThumb = HasExifThumb(false);
    const int thumbSize = options ? options->ThumbSize() : 120;
    auto thumbSettings = SquareSettings(thumbSize);
    auto smallSettings = SquareSettings(options ? options->MediumImageWidth() : 1024);
    // Without the medium size cache the settings stay disabled, and CreateThumb skips the preview.
    smallSettings->SetEnabled(options && options->UseMediumSizeCache());
    SetPhotoDate(0.0);
    auto preview = MakeOwned<TMemoryStream>();
    CreateThumb(thumbSettings.get(), smallSettings.get(), preview.get(), options ? options->ThumbQuality() : 85,
                options ? options->MediumQuality() : 85, useExifThumb, useExifThumb, false, false);
    if (requested) ClearThumb();
}

bool TImageItem::DefineImage(const std::string& fileName, bool makeThumb, int thumbSize, int thumbQuality,
                             bool flagA, bool flagB, bool flagC, int smallSize, int smallQuality,
                             TStream* smallTarget) {
    const std::string name = fileName.empty() ? FFileName : fileName;
    // Tested before the item is touched, so an unsupported name leaves the item unchanged. A
    // missing file is noticed further down, when the item has already taken the new name.
    if (!IsSupportedImageFile(name)) return false;
    // The define's medium tests all ask after this one file within a moment: one look answers them.
    TMountsHold mounts;
    _FileName(name);
    UpdateFileInfoBase();
    if (!WideFileExists(name)) return false;
    const bool result =
        DefineThumb(makeThumb, thumbSize, thumbQuality, flagA, flagB, flagC, smallSize, smallQuality, smallTarget);
    UpdateFileInfo(false);
    return result;
}

// True means that there was a picture to define; it does not say that a thumbnail was made. With
// makeThumb false nothing is read or drawn.
bool TImageItem::DefineThumb(bool makeThumb, int thumbSize, int thumbQuality, bool flagA, bool flagB, bool flagC,
                             int smallSize, int smallQuality, TStream* smallTarget) {
    if (FGraphic->IsEmpty() && !MediumLoaded()) return false;
    if (makeThumb) {
        auto thumbSettings = SquareSettings(thumbSize);
        auto smallSettings = SquareSettings(smallSize);
        // A preview needs both a size and a stream to go into; lacking either, CreateThumb makes
        // the thumbnail alone.
        smallSettings->SetEnabled(smallSize > 0 && smallTarget);
        // The flags change places on the way: flagC becomes flag1, flagA becomes flag2 and flagB
        // becomes flag3.
        CreateThumb(thumbSettings.get(), smallSettings.get(), smallTarget, thumbQuality, smallQuality, flagC, flagA,
                    flagB, false);
    }
    return true;
}

// Makes the preview first and the thumbnail second, so that both can come from one read of the
// file. The item's picture ends as it began: put back if it was loaded, unloaded if it was not.
// The result is true if there is a thumbnail, even one from an earlier call when nothing can be
// read.
bool TImageItem::CreateThumb(TResizeSettings* thumbSettings, TResizeSettings* smallSettings,
                             TStream* smallTarget, int thumbQuality, int smallQuality, bool flag1, bool flag2,
                             bool flag3, bool flag4) {
    if (FGraphic->IsEmpty() && !MediumLoaded()) return FThumbStream->Size() > 0;
    const bool wasLoaded = !FGraphic->IsEmpty();
    // A loaded picture is put back as it was: the preview resizes it in place.
    Owned<TvxBitmap32> kept;
    if (wasLoaded) {
        // The copy has the same bitmap class as the original, so the item gets back the same kind
        // of bitmap as well as the same pixels.
        kept.reset(CreateBitmap32(FGraphic->Bitmap()->ClassType()));
        kept->Assign(FGraphic->Bitmap());
    }
    // Works from its destructor, so the picture is also put back when a decoder or writer throws.
    // The release hands the copy over to the graphic, which owns it from then on.
    struct TRestore {
        TImageItem* Item;
        Owned<TvxBitmap32>& Kept;
        bool WasLoaded;
        ~TRestore() {
            if (WasLoaded)
                Item->Graphic()->SetBitmap(Kept.release());
            else
                Item->Unload();
        }
    } restore{this, kept, wasLoaded};

    // Thumbnails and previews of pictures read here show in the monitor's colours when the options ask.
    TICSSettings* colours = wasLoaded ? nullptr : ThumbColourSettings();
    bool previewMade = false;
    if (smallSettings && smallSettings->Enabled() && smallSettings->Width() > 0 && smallTarget) {
        if (!wasLoaded) {
            const std::string companion = WideChangeFileExt(FFileName, ".thm");
            std::string error;
            // A companion file spares the decoding of the picture itself.
            if (WideFileExists(companion)) {
                auto jpeg = MakeOwned<TvxJPGBitmap>();
                jpeg->LoadFromFile(companion);
                FGraphic->SetBitmap(jpeg.release());
            } else {
                const int wanted = std::max(smallSettings->Width(), smallSettings->Height());
                _Load(flag2, true, true, wanted, false, error);
                // The first load may yield a small embedded picture. If its longer side falls
                // short, say 640 where 1024 is wanted, the raw file is loaded again with no size
                // limit passed. DNG and .tif files keep the first result.
                if (IsRaw() && !IsDng() && !AnsiSameText(WideExtractFileExt(FFileName), ".tif") && wanted > 160 &&
                    std::max(FGraphic->Width(), FGraphic->Height()) < wanted) {
                    Unload();
                    _Load(false, true, true, -1, false, error);
                }
            }
        }
        // Resizes the item's own bitmap, which is why a loaded picture was copied above.
        ResizePicture(this, smallSettings);
        // A DNG's picture is in the colours its own profile says.
        Owned<TICSSettings> dngColours;
        if (colours && IsDng()) dngColours = DngColourSettings(colours, ExifFileName());
        // Data in the target stream counts as a preview even when CreateSmall answers false.
        previewMade = CreateSmall(smallTarget, smallSettings, smallQuality, flag1, flag2, flag3, false,
                                  dngColours ? dngColours.get() : colours) ||
                      smallTarget->Size() > 0;
    }
    // When no thumbnail is asked for, the answer is about the preview, and the stored thumbnail
    // stays.
    if (!thumbSettings || !thumbSettings->Enabled()) return previewMade;
    // The thumbnail is built in a stream of its own, so the slow work runs without the lock and
    // other threads wait just for the copying.
    auto thumb = MakeOwned<TMemoryStream>();
    const bool result =
        CreateSmall(thumb.get(), thumbSettings, thumbQuality, previewMade ? false : flag1, flag2, flag3, flag4, colours);
    LockThumbnail();
    FThumbStream->Clear();
    thumb->SetPosition(0);
    // A count of 0 copies the whole source stream. An empty result is not copied, but the old
    // thumbnail has been cleared by then.
    if (thumb->Size() > 0) FThumbStream->CopyFrom(thumb.get(), 0);
    FThumbStream->SetPosition(0);
    UnlockThumbnail();
    return result || FThumbStream->Size() > 0;
}

// Crops, resizes, converts the colours, turns upright and writes a JPEG, in that order. Missing
// arguments, settings without any size and an empty picture return early and leave the target as
// it was.
void TImageItem::StoreResizedJpeg(TvxBitmap32Gr* graphic, TResizeSettings* settings, TStream* target, int quality,
                                  bool squareCrop, bool autoRotate, TICSSettings* colorSettings, bool consume) {
    if (!graphic || !settings || !target || (settings->Width() == 0 && settings->Height() == 0) ||
        (graphic->Width() == 0 && graphic->Height() == 0))
        return;
    // A quality outside the range is moved to its nearer end: 30 is written as 50.
    quality = std::clamp(quality, 50, 100);
    // A working copy: the caller's picture stays as it is, unless the caller drops it anyway. The copy is a
    // JPEG bitmap already, so that it is written as it stands.
    auto work = MakeOwned<TImageItem>();
    // The working item needs the file name because AutoRotateOnExif looks up the orientation in
    // that file.
    work->_FileName(FFileName);
    // The upright mark goes along when the pixels are the item's own. Without it, a picture
    // already turned on loading would be turned a second time below.
    work->FPixelsUpright = graphic == FGraphic && FPixelsUpright;
    if (consume) {
        // The bitmap is moved, not copied, so the caller's graphic has given it up and must not
        // count on it afterwards.
        work->Graphic()->SetBitmap(graphic->ReleaseBitmap());
    } else {
        work->Graphic()->SetBitmap(new TvxJPGBitmap());
        work->Graphic()->Bitmap()->Assign(graphic->Bitmap());
    }
    TvxBitmap32* picture = work->Graphic()->Bitmap();
    if (squareCrop && picture->Width() != picture->Height()) {
        // The square is cut from the middle: a 300 by 200 picture gives a side of 200, with left
        // at 50 and top at 0.
        const int side = std::min(picture->Width(), picture->Height());
        auto square = MakeOwned<TvxBitmap32>();
        square->SetSize(side, side);
        const float left = float((picture->Width() - side) / 2), top = float((picture->Height() - side) / 2);
        square->DrawBitmap(picture, TvxRect{left, top, left + side, top + side}, square->BoundsRect(), 1.0f, true);
        picture->Assign(square.get());
    }
    // Resizing follows the crop, so the settings apply to the square and the later steps handle
    // fewer pixels.
    ResizePicture(work.get(), settings);
    if (colorSettings) ApplyColourSettings(work->Graphic()->Bitmap(), colorSettings);
    // The first argument is false, so the turn stays in memory and the file is not rewritten.
    if (autoRotate && !IsNef()) work->AutoRotateOnExif(false, -1, false, true, false);
    // Only the pixels and the resolution are written: a JPEG bitmap of the work's own is written with the
    // writer's default settings, anything else through a copy into one.
    TvxBitmap32* result = work->Graphic()->Bitmap();
    auto* jpeg = result && result->ClassType() == TvxJPGBitmap::StaticClass() ? static_cast<TvxJPGBitmap*>(result)
                                                                               : nullptr;
    Owned<TvxJPGBitmap> copy;
    // A progressive or optimised JPEG would carry those settings into the output, so it too goes
    // through a fresh bitmap.
    if (!jpeg || jpeg->Progressive() || jpeg->OptimizeCoding()) {
        copy = MakeOwned<TvxJPGBitmap>();
        copy->Assign(result);
        jpeg = copy.get();
    }
    jpeg->SetQuality(quality);
    // Emptied this late so that a failure in the steps above leaves the earlier contents of the
    // stream in place.
    target->SetSize(0);
    jpeg->SaveToStream(target);
}

// Tries a companion file, then for NEF files the picture's own decoder, and last the thumbnail in
// the metadata. The first source that applies decides the answer; a companion without a usable
// picture does not lead on to the next.
bool TImageItem::EnumExifThumb(TvxBitmap32Gr* target) {
    if (!target || FFileName.empty()) return false;
    const std::string companion = WideChangeFileExt(FFileName, ".THM");
    if (WideFileExists(companion)) {
        auto jpeg = MakeOwned<TvxJPGBitmap>();
        jpeg->LoadFromFile(companion);
        target->SetBitmap(jpeg.release());
        return target->Width() >= 1;
    }
    if (IsNef()) {
        const bool loadedHere = FGraphic->IsEmpty();
        std::string error;
        if (loadedHere) _Load(true, true, false, 160, false, error);
        // A crossed stand-in is no thumbnail of the picture.
        const bool decoded = PictureLoaded();
        // Copied, because the graphic still belongs to the item and may be unloaded on the next
        // line.
        if (decoded) target->Assign(FGraphic);
        // A picture that was loaded before the call stays loaded for whoever loaded it.
        if (loadedHere) Unload();
        return decoded && target->Width() >= 1;
    }
    TThumbReader reader;
    InitExif(reader.Tif, 20480, 1, false);
    if (!reader.Tif || !reader.Tif->HasExifThumb()) return false;
    // The stream belongs to the metadata object, so it has to be decoded before the reader goes
    // out of scope.
    TDataMemoryStream* stream = reader.Tif->ThumbStream();
    stream->SetPosition(0);
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->LoadFromStream(stream);
    target->SetBitmap(jpeg.release());
    return true;
}

// Without fromPicture the present thumbnail is read and written back; with it a new one is drawn
// from the picture. Files without EXIF, or whose EXIF can't be updated, are left alone.
void TImageItem::UpdateExifThumb(bool fromPicture) {
    if (!CanUpdateExif() || !HasExif()) return;
    auto thumb = MakeOwned<TvxBitmap32Gr>();
    if (!fromPicture) {
        if (EnumExifThumb(thumb.get())) UpdateExifThumbFromGraphic(thumb.get());
        return;
    }
    const bool loadedHere = FGraphic->IsEmpty();
    if (loadedHere) Load(false, true, true);
    // Unloads on each return below, but just when the picture was loaded by this call.
    struct TUnloadAfter {
        TImageItem* Item;
        bool Active;
        ~TUnloadAfter() {
            if (Active) Item->Unload();
        }
    } unloadAfter{this, loadedHere};
    // A picture that did not decode leaves the file's thumbnail as it is.
    if (!HasPicture(FGraphic) || !PictureLoaded()) return;
    auto small = MakeOwned<TvxBitmap32>();
    DrawExifThumbnail(FGraphic->Bitmap(), small.get());
    std::string orientation;
    {
        // The reader has a block of its own so that the metadata is released before the update at
        // the end opens the file for writing.
        TThumbReader reader;
        InitExif(reader.Tif, 8, 1, false, {274});
        if (reader.Tif)
            if (TTifTag* tag = reader.Tif->FindTag(274)) orientation = VarToStr(tag->Value());
    }
    // Back into the orientation the file stores, so readers that turn the picture turn its thumbnail alike.
    switch (StrToIntDef(orientation, 1)) {
    case 2: small->FlipHorizontal(); break;
    case 3: small->Rotate180(); break;
    case 4: small->Rotate180(); small->FlipHorizontal(); break;
    case 5: small->Rotate90(); small->FlipHorizontal(); break;
    // Code 6 is shown upright by a clockwise quarter turn, so the way back to the stored position
    // is three quarters; code 8 is the reverse.
    case 6: small->Rotate270(); break;
    case 7: small->Rotate270(); small->FlipHorizontal(); break;
    case 8: small->Rotate90(); break;
    // Code 1 lands here, and so does a missing or unreadable tag, which is taken as 1.
    default: break;
    }
    // The graphic takes over the bitmap, so small is empty from here on.
    thumb->SetBitmap(small.release());
    UpdateExifThumbFromGraphic(thumb.get());
}

} // namespace zf
