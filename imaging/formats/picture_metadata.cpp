#include "imaging/formats/picture_metadata.h"

#include <cmath>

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
    for (size_t i = 1; i < ext.size() && i < old.size(); ++i) {
        if (old[i] >= 'a' && old[i] <= 'z') ext[i] = static_cast<char>(ext[i] - 'A' + 'a');
    }
    return ext;
}

// The bytes the metadata adds to a small JPEG.
int64_t MeasureMetadata(TTif* copy) {
    auto probe = MakeOwned<TvxJPGBitmap>();
    probe->SetSize(10, 10);
    TMemoryStream stream;
    probe->SaveToStream(&stream);
    const int64_t bare = stream.Size();
    copy->WriteTags(&stream);
    return stream.Size() - bare;
}

TTifTag* FindOrAdd(TTif* tif, int number, TTifTagDataFormat format, TTifIFD* home) {
    TTifTag* tag = tif->FindTag(number);
    if (!tag) tag = home->AddTag(number, format);
    tag->SetDataFormat(format);
    return tag;
}

} // namespace

bool JPGSaveMaxSize(TvxBitmap32Gr* graphic, std::string fileName, uint32_t maxSize, TTif* tif) {
    const std::string ext = WideExtractFileExt(fileName);
    if (!SameText(ext, ".jpg") && !SameText(ext, ".jpeg"))
        fileName = WideChangeFileExt(fileName, JpegExtensionLike(ext));
    int64_t budget = maxSize;
    if (tif) {
        auto copy = MakeOwned<TTif>();
        copy->Assign(tif);
        const int64_t bound = std::min<int64_t>(maxSize / 5, 65536);
        int64_t size = MeasureMetadata(copy.get());
        if (size > bound) {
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
    int quality = 101, step = 1;
    for (;;) {
        quality -= step;
        jpeg->SetQuality(std::max(quality, 1));
        encoded.SetSize(0);
        jpeg->SaveToStream(&encoded);
        if (encoded.Size() <= budget || quality <= 20) break;
        const int64_t p = std::llround(static_cast<double>(encoded.Size()) * 100 / static_cast<double>(budget));
        step = p > 500 ? 10 : p > 400 ? 5 : p > 300 ? 4 : p > 250 ? 3 : p > 150 ? 2 : 1;
    }
    encoded.SaveToFile(fileName);
    return true;
}

bool WriteGraphicFile(TTif* tif, TvxBitmap32Gr* graphic, const std::string& fileName, uint32_t maxSize,
                      int resolution, bool updateDimensions) {
    bool saved = false;
    if (maxSize > 1 && graphic->HasBitmap() && dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap()))
        saved = JPGSaveMaxSize(graphic, fileName, maxSize, tif);
    if (!saved) graphic->SaveToFile(fileName);
    const bool result = WideFileExists(fileName);
    if (resolution > 0 || updateDimensions) {
        if (!tif->HasExif()) tif->CreateExif();
        TTifIFD* first = tif->IFDs()->Items(0);
        if (resolution > 0) {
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
    tif->WriteToFile(fileName);
    return result;
}

} // namespace zf
