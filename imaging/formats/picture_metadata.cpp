/*
 * Saves a picture together with its metadata so that the target is replaced only by a finished
 * file. WriteGraphicFile chooses the path: a JPEG without a size limit is assembled in memory,
 * anything else is written to a private temporary folder and then copied over the target.
 * JPGSaveMaxSize serves the limited case by reserving room for the metadata and lowering the
 * quality until the picture fits the rest. The tag object passed in is changed along the way, as
 * size and resolution tags are added and oversized tags may be dropped.
 */
#include "imaging/formats/picture_metadata.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// ".JPG" in the letter case of the old extension, place by place.
std::string JpegExtensionLike(const std::string& old) {
    std::string ext = ".JPG";
    // ".png" gives ".jpg" and ".Png" gives ".Jpg". Places without a lower-case letter keep the
    // capital, so ".cr2" gives ".jpG".
    for (size_t i = 1; i < ext.size() && i < old.size(); ++i) {
        if (old[i] >= 'a' && old[i] <= 'z') ext[i] = static_cast<char>(ext[i] - 'A' + 'a');
    }
    return ext;
}

// The bytes the metadata adds to a small JPEG.
int64_t MeasureMetadata(TTif* copy) {
    // Measured by difference: if the bare 10 x 10 file takes 700 bytes and 5100 with tags, the
    // metadata cost 4400.
    auto probe = MakeOwned<TvxJPGBitmap>();
    probe->SetSize(10, 10);
    TMemoryStream stream;
    probe->SaveToStream(&stream);
    const int64_t bare = stream.Size();
    copy->WriteTags(&stream);
    return stream.Size() - bare;
}

// An existing tag is updated in the directory where it is found; home is used only for a new one.
// The format is set in both cases, so the value that follows is stored in the type asked for.
TTifTag* FindOrAdd(TTif* tif, int number, TTifTagDataFormat format, TTifIFD* home) {
    TTifTag* tag = tif->FindTag(number);
    if (!tag) tag = home->AddTag(number, format);
    tag->SetDataFormat(format);
    return tag;
}

// The resolution tags (dots per inch, when resolution > 0) and the size tags (updateDimensions) of the picture.
void AddPictureTags(TTif* tif, TvxBitmap32Gr* graphic, int resolution, bool updateDimensions) {
    if (resolution <= 0 && !updateDimensions) return;
    // Done before any directory is fetched, since the lines below use the first directory and the
    // Exif directory without checking them.
    if (!tif->HasExif()) tif->CreateExif();
    TTifIFD* first = tif->IFDs()->Items(0);
    if (resolution > 0) {
        // Unit 2 is the TIFF code for inches, which makes the two resolution values dots per inch.
        FindOrAdd(tif, 296, tdfUnsignedShort, first)->SetValue(Variant(2));
        for (int number : {282, 283}) FindOrAdd(tif, number, tdfUnsignedRational, first)->SetValue(Variant(resolution));
    }
    if (updateDimensions) {
        FindOrAdd(tif, 256, tdfUnsignedLong, first)->SetValue(Variant(graphic->Width()));
        FindOrAdd(tif, 257, tdfUnsignedLong, first)->SetValue(Variant(graphic->Height()));
        FindOrAdd(tif, 40962, tdfUnsignedLong, tif->ExifIFD())->SetValue(Variant(graphic->Width()));
        FindOrAdd(tif, 40963, tdfUnsignedLong, tif->ExifIFD())->SetValue(Variant(graphic->Height()));
    }
}

} // namespace

bool SavePictureFileSafely(const std::string& fileName, const std::function<void(const std::string& file)>& write) {
    const std::string folder = MakePrivateTempFolder("zf-save-");
    // Removes the folder on every way out, exceptions included. It is declared before content, so
    // the file is closed before the folder is deleted.
    struct TRemoveFolder {
        std::string Path;
        ~TRemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    } removeFolder{folder};
    // The folder is used as a plain prefix, so it must end in a separator. The target's extension
    // is kept for writers that go by it.
    const std::string made = folder + "picture" + WideExtractFileExt(fileName);
    // If the writer raises, the replacement below is never reached and the old file stays as it
    // was.
    write(made);
    TFileStream content(made, fmOpenRead | fmShareDenyWrite);
    return SafeReplaceFile(fileName, [&content](TStream* stream) { stream->CopyFrom(&content, 0); });
}

bool JPGSaveMaxSize(TvxBitmap32Gr* graphic, std::string fileName, uint32_t maxSize, TTif* tif) {
    const std::string ext = WideExtractFileExt(fileName);
    if (!SameText(ext, ".jpg") && !SameText(ext, ".jpeg"))
        fileName = WideChangeFileExt(fileName, JpegExtensionLike(ext));
    int64_t budget = maxSize;
    if (tif) {
        auto copy = MakeOwned<TTif>();
        copy->Assign(tif);
        // Metadata may take a fifth of the limit, at most 64 KB: a limit of 100000 allows 20000
        // bytes, a limit of 1000000 allows 65536.
        const int64_t bound = std::min<int64_t>(maxSize / 5, 65536);
        int64_t size = MeasureMetadata(copy.get());
        if (size > bound) {
            // The caller's tags are trimmed as well, because WriteGraphicFile writes them into the
            // file afterwards; the copy serves only for measuring.
            tif->RemoveOversizedTags(2048);
            copy->RemoveOversizedTags(2048);
            size = MeasureMetadata(copy.get());
        }
        if (size > bound) {
            copy->RemoveXMP();
            size = MeasureMetadata(copy.get());
        }
        budget -= size;
    }
    // Metadata that leave no room make the search go down to its lowest quality.
    if (budget < 1) budget = 1;

    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->Assign(graphic->Bitmap());
    TMemoryStream encoded;
    // The first round subtracts 1, so the search begins at quality 100.
    int quality = 101, step = 1;
    for (;;) {
        quality -= step;
        jpeg->SetQuality(std::max(quality, 1));
        // Emptied each round, or the tail of a longer earlier attempt would remain and count
        // towards the size.
        encoded.SetSize(0);
        jpeg->SaveToStream(&encoded);
        // Gives up once quality is 20 or less and keeps that last result even if it is still over
        // the budget.
        if (encoded.Size() <= budget || quality <= 20) break;
        // The overshoot in percent sets the next step: 900000 bytes for a budget of 300000 is 300,
        // so quality drops by 3, while 320000 is 107 and drops it by 1.
        const int64_t p = std::llround(static_cast<double>(encoded.Size()) * 100 / static_cast<double>(budget));
        step = p > 500 ? 10 : p > 400 ? 5 : p > 300 ? 4 : p > 250 ? 3 : p > 150 ? 2 : 1;
    }
    return SavePictureFileSafely(fileName, [&encoded](const std::string& file) { encoded.SaveToFile(file); });
}

bool WriteGraphicFile(TTif* tif, TvxBitmap32Gr* graphic, const std::string& fileName, uint32_t maxSize,
                      int resolution, bool updateDimensions) {
    const bool jpeg = graphic->HasBitmap() && dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap());
    // A limit of 0 or 1 counts as no limit.
    if (jpeg && maxSize <= 1) {
        // Encoded and given its metadata in memory, so that the file is written once.
        TMemoryStream encoded;
        graphic->SaveToStream(&encoded);
        AddPictureTags(tif, graphic, resolution, updateDimensions);
        tif->WriteToNewJpeg(&encoded, fileName);
        return SafeReplaceFile(fileName, [&encoded](TStream* stream) {
            stream->WriteBuffer(encoded.Memory(), encoded.Size());
        });
    }
    // The picture and its metadata are one replacement of the file.
    return SavePictureFileSafely(fileName, [&](const std::string& file) {
        // When the target's extension is not a JPEG one, JPGSaveMaxSize writes under a changed
        // name: for "picture.png" it makes "picture.jpg". The existence test then fails and the
        // picture is saved normally under the expected name; the extra file goes with the folder.
        const bool budgeted = maxSize > 1 && jpeg && JPGSaveMaxSize(graphic, file, maxSize, tif) && WideFileExists(file);
        if (!budgeted) graphic->SaveToFile(file);
        AddPictureTags(tif, graphic, resolution, updateDimensions);
        // The tags go in last, because they are written into the picture file that must already
        // exist.
        tif->WriteToFile(file);
    });
}

} // namespace zf
