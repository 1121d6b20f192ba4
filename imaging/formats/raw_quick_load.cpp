/*
 * Fetches a ready-made picture for a RAW file, choosing the source by file extension and by the
 * wanted size. LoadPreview resets the state, dispatches to one route and checks the size of the
 * result. A route usually reads the directories into a TTif, picks a strip or a data stream, and
 * hands it to TakeStrip, TakeStream or TakeCompanion, which fill the bitmap, the output stream or
 * both. Routes that find nothing mostly fall back on LoadTIFF or on ConvertThumbnail.
 * FRequiredSize must be set before the call, since it steers both the choice of source and the
 * fallbacks.
 */
#include "imaging/formats/raw_quick_load.h"

#include <filesystem>

#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/raw_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TQuickLoader)

namespace {

// The caller owns the result and must keep it alive while it uses the directories, tags and data
// streams, which the routes hold as plain pointers.
Owned<TTif> ReadMetadata(const std::string& fileName) {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(fileName);
    tif->Load(true, false);
    return tif;
}

// Tests for the JPEG start marker FF D8 at the very beginning, wherever the stream stands, and
// puts the position back. A null stream or one shorter than two bytes gives false.
bool StartsWithSOI(TStream* stream) {
    if (!stream || stream->Size() < 2) return false;
    const int64_t keep = stream->Position();
    uint8_t soi[2] = {0, 0};
    stream->SetPosition(0);
    stream->Read(soi, 2);
    stream->SetPosition(keep);
    return soi[0] == 0xFF && soi[1] == 0xD8;
}

// Accepts null because a caller may want only the stream. Routes call this before searching, so
// that a failed search does not leave an earlier picture behind.
void ClearBitmap(TvxJPGBitmap* bitmap) {
    if (bitmap) bitmap->Clear(0);
}

// The directory's single strip (offset, byte count); false unless there is exactly one within the file.
bool SingleStrip(TTifIFD* ifd, const std::string& fileName, int64_t fileSize, int64_t& offset, int64_t& count) {
    // Every prepare is paired with the unprepare below, so offset and count are copied out of the
    // strip list before it is released.
    ifd->PrepareTifStrips(fileName);
    TTifTags* strips = ifd->StripList();
    const bool one = strips && strips->Count() == 1;
    if (one) {
        offset = strips->Items(0)->ValueOffset();
        count = strips->Items(0)->Components();
    }
    ifd->UnPrepareTifStrips();
    // Testing "one" first matters: offset and count are assigned only when there is a single
    // strip. A strip at 900 with 200 bytes in a 1000-byte file ends at 1100 and is refused.
    return one && offset >= 0 && count > 0 && offset + count <= fileSize;
}

// The larger of TIFF tags 256 (width) and 257 (height). A missing or unreadable tag counts as -1,
// so 160 by 120 gives 160 and a directory with neither tag gives -1.
int64_t Longest(TTifIFD* ifd) {
    auto value = [&](int number) -> int64_t {
        TTifTag* tag = ifd->FindTag(number);
        if (!tag) return -1;
        try {
            return tag->Value().AsInt64();
        } catch (const Exception&) {
            return -1;
        }
    };
    return std::max(value(256), value(257));
}

} // namespace

void TQuickLoader::DecodeJPEG(TvxJPGBitmap* Bitmap, TStream* Stream) {
    const int64_t keep = Stream->Position();
    try {
        Bitmap->LoadFromStream(Stream);
    } catch (...) {
        Stream->SetPosition(keep);
        throw;
    }
    Stream->SetPosition(keep);
}

namespace {

// Takes a JPEG stream: into the bitmap, and copied whole into the stream.
bool TakeStream(TQuickLoader* loader, TStream* source, TvxJPGBitmap* bitmap, TStream* stream) {
    // The source is rewound before each use, so both outputs start at its first byte. An exception
    // turns into false, by which time one of the outputs may already have been written.
    try {
        source->SetPosition(0);
        if (bitmap) loader->DecodeJPEG(bitmap, source);
        if (stream) {
            source->SetPosition(0);
            stream->CopyFrom(source, source->Size());
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Takes count bytes at offset of the file.
bool TakeStrip(TQuickLoader* loader, TStream* file, int64_t offset, int64_t count, TvxJPGBitmap* bitmap,
               TStream* stream) {
    try {
        // The range is checked before anything is written, so a bad strip leaves both outputs
        // untouched.
        if (offset < 0 || count <= 0 || offset + count > file->Size()) return false;
        file->SetPosition(offset);
        if (stream) {
            const int64_t start = stream->Position();
            stream->CopyFrom(file, count);
            if (bitmap) {
                // The picture is decoded from the copy just written. Going back to start rather
                // than to 0 skips whatever the stream held before.
                stream->SetPosition(start);
                loader->DecodeJPEG(bitmap, stream);
            }
            return true;
        }
        // A separate memory copy shows the decoder these count bytes only, not the rest of the RAW
        // file.
        TMemoryStream strip;
        strip.CopyFrom(file, count);
        strip.SetPosition(0);
        if (bitmap) loader->DecodeJPEG(bitmap, &strip);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// A companion file loaded into the bitmap and copied whole into the stream.
bool TakeCompanion(const std::string& companion, TvxJPGBitmap* bitmap, TStream* stream) {
    if (!WideFileExists(companion)) return false;
    try {
        if (bitmap) {
            // Loading goes through a plain TvxJPGBitmap because the bitmap passed in may be a
            // TvxRAWBitmap, whose LoadFromFile is the RAW route. It also keeps the target
            // unchanged if the companion fails to load.
            auto jpeg = MakeOwned<TvxJPGBitmap>();
            jpeg->LoadFromFile(companion);
            bitmap->Assign(jpeg.get());
        }
        if (stream) {
            TFileStream file(companion, fmOpenRead | fmShareDenyWrite);
            stream->CopyFrom(&file, file.Size());
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

bool TQuickLoader::LoadPreview(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    // Only this method resets FPreviewFound; a route called directly keeps the value of an earlier
    // run.
    FFileName = FileName;
    FPreviewFound = false;
    if (!Bitmap && !Stream) return false;
    // Upper-casing makes ".nef" and ".NEF" equal. An extension without a route leaves result
    // false.
    const std::string ext = UpperCase(WideExtractFileExt(FileName));
    bool result = false;
    if (ext == ".CR2") result = LoadCR2(FileName, Bitmap, Stream);
    else if (ext == ".DNG") result = LoadDNG(FileName, Bitmap, Stream);
    else if (ext == ".IIQ") result = LoadTIFF(FileName, Bitmap, Stream);
    else if (ext == ".MRW") result = LoadMRW(FileName, Bitmap, Stream);
    else if (ext == ".RAF") result = LoadRAF(FileName, Bitmap, Stream);
    else if (ext == ".PEF" || ext == ".SR2" || ext == ".ARW") result = LoadLargestJPEG(FileName, Bitmap, Stream);
    else if (ext == ".DCR") result = LoadDCR(FileName, Bitmap, Stream);
    else if (ext == ".ORF") result = LoadORF(FileName, Bitmap, Stream);
    else if (ext == ".NEF" || ext == ".NRW" || ext == ".SRW") result = LoadNEF(FileName, Bitmap, Stream);
    else if (ext == ".RAW") result = LoadRAW(FileName, Bitmap, Stream);
    else if (ext == ".RW2") result = LoadRW2(FileName, Bitmap, Stream);
    else if (ext == ".X3F") result = LoadX3F(FileName, Bitmap, Stream);
    else if (ext == ".RWL") result = LoadRWL(FileName, Bitmap, Stream);
    else if (ext == ".FFF") result = LoadFFF(FileName, Bitmap, Stream);
    else if (ext == ".3FR") result = Load3FR(FileName, Bitmap, Stream);
    // Only a bitmap can be measured, so a call with just a stream skips this test. With 1024
    // wanted, a 160 by 120 preview has a longest side of 160 and gives false, though the bitmap
    // keeps it.
    if (result && Bitmap && FRequiredSize != QuickLoaderNoSize &&
        std::max(Bitmap->Width(), Bitmap->Height()) < FRequiredSize)
        result = false;
    return result;
}

// Decodes the RAW file itself as a TIFF picture. The stream therefore receives a newly encoded
// JPEG, not bytes copied from the file, and FPreviewFound is left alone.
bool TQuickLoader::LoadTIFF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    try {
        TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
        auto tiff = MakeOwned<TvxTIFBitmap>();
        file.SetPosition(0);
        if (tiff->GetPageCount(&file) <= 0) return false;
        // Counting the pages reads from the stream, so it is rewound before loading.
        file.SetPosition(0);
        tiff->LoadFromStream(&file);
        if (Bitmap) Bitmap->Assign(tiff.get());
        if (Stream) {
            if (Bitmap) {
                Bitmap->SetQuality(100);
                // The qualified name bypasses virtual dispatch, so a derived bitmap with its own
                // SaveToStream is still written by the JPEG base class. The quality of 100 stays
                // set on the caller's bitmap.
                Bitmap->TvxJPGBitmap::SaveToStream(Stream);
            } else {
                auto jpeg = MakeOwned<TvxJPGBitmap>();
                jpeg->Assign(tiff.get());
                jpeg->SetQuality(100);
                jpeg->SaveToStream(Stream);
            }
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TQuickLoader::LoadCR2(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tif = ReadMetadata(FileName);
    // A file without directories can only be served by a ".jpg" of the same name beside it.
    if (tif->IFDs()->Count() == 0) return TakeCompanion(WideChangeFileExt(FileName, ".jpg"), Bitmap, Stream);
    bool result = false;
    try {
        TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
        int64_t offset = 0, count = 0;
        if (SingleStrip(tif->IFDs()->Items(0), FileName, file.Size(), offset, count))
            result = TakeStrip(this, &file, offset, count, Bitmap, Stream);
    } catch (const Exception&) {
    }
    // Set also when the strip was refused; the return value alone tells whether a picture was
    // delivered.
    FPreviewFound = true;
    return result;
}

// Takes the first directory's single strip as LoadCR2 does, but has no companion fallback: without
// directories the result is false.
bool TQuickLoader::LoadRAW(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tif = ReadMetadata(FileName);
    bool result = false;
    try {
        TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
        int64_t offset = 0, count = 0;
        if (tif->IFDs()->Count() > 0 && SingleStrip(tif->IFDs()->Items(0), FileName, file.Size(), offset, count))
            result = TakeStrip(this, &file, offset, count, Bitmap, Stream);
    } catch (const Exception&) {
    }
    FPreviewFound = true;
    return result;
}

bool TQuickLoader::LoadNEF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    // For sizes 1 to 160 the TIFF picture is tried before the sub-directories; 161 and above go
    // straight to the embedded JPEGs.
    if (FRequiredSize >= 1 && FRequiredSize <= 160 && LoadTIFF(FileName, Bitmap, Stream)) return true;
    auto tif = ReadMetadata(FileName);
    TDataMemoryStream* best = nullptr;
    if (tif->IFDs()->Count() > 0) {
        TTifIFDs* subs = tif->IFDs()->Items(0)->SubIFDs();
        for (int i = 0; i < subs->Count(); ++i) {
            TDataMemoryStream* data = subs->Items(i)->ThumbDataStream();
            // Keeps the JPEG with the most bytes. The strict comparison lets the earlier one win a
            // tie.
            if (data->Size() >= 2 && StartsWithSOI(data) && (!best || data->Size() > best->Size())) best = data;
        }
    }
    if (best) {
        FPreviewFound = true;
        return TakeStream(this, best, Bitmap, Stream);
    }
    // Sizes of 161 and more, QuickLoaderNoSize included, get no TIFF picture here and end with
    // false.
    if (FRequiredSize < 161) return LoadTIFF(FileName, Bitmap, Stream);
    return false;
}

bool TQuickLoader::LoadDNG(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tif = ReadMetadata(FileName);
    // For this make no route is tried at all, not even the TIFF one.
    if (SameText(Trim(tif->CameraMake()), "Nokia")) return false;
    TTifIFDs* subs = tif->IFDs()->Count() > 0 ? tif->IFDs()->Items(0)->SubIFDs() : nullptr;
    TTifIFD* chosen = nullptr;
    const int count = subs ? subs->Count() : 0;
    int64_t chosenSize = 0;
    for (int i = 0; i < count; ++i) {
        TTifIFD* ifd = subs->Items(i);
        if (!ifd->IsGray8OrYCbCr8()) continue;
        const int64_t m = Longest(ifd);
        // With a wanted size, the smallest directory that is large enough wins: for longest sides
        // 256, 1024 and 3000 and a size of 800, that is 1024. Without one the largest wins, and
        // the later of two equals.
        if (FRequiredSize != QuickLoaderNoSize) {
            if (m >= FRequiredSize && (!chosen || m < chosenSize)) {
                chosen = ifd;
                chosenSize = m;
            }
        } else if (!chosen || m >= chosenSize) {
            chosen = ifd;
            chosenSize = m;
        }
    }
    // Nothing matched, so the directory is guessed from its position, which depends on the byte
    // order. With three directories and a size of 2048, Intel files use index 2 and the others
    // index 1; at 1024 or less it is 1 and 0. Without sub-directories index stays -1.
    if (!chosen) {
        const bool intel = tif->ByteOrder() == tboIntel;
        int index = -1;
        if (FRequiredSize <= 1024 && count >= 2) index = intel ? 1 : 0;
        else if (count >= 3) index = intel ? 2 : 1;
        else if (count == 2) index = intel ? 1 : 0;
        else if (count == 1) index = 0;
        if (index >= 0) chosen = subs->Items(index);
    }
    if (!chosen) return LoadTIFF(FileName, Bitmap, nullptr);
    try {
        TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
        int64_t offset = 0, bytes = 0;
        // The pixel type is tested again because a directory picked by position has not passed
        // that test.
        if (!chosen->IsGray8OrYCbCr8() || !SingleStrip(chosen, FileName, file.Size(), offset, bytes))
            return LoadTIFF(FileName, Bitmap, Stream);
        // A single strip may hold something other than JPEG. The zeros make a short read fail the
        // marker test.
        uint8_t soi[2] = {0, 0};
        file.SetPosition(offset);
        file.Read(soi, 2);
        if (soi[0] != 0xFF || soi[1] != 0xD8) return LoadTIFF(FileName, Bitmap, Stream);
        const bool result = TakeStrip(this, &file, offset, bytes, Bitmap, Stream);
        FPreviewFound = true;
        return result;
    } catch (const Exception&) {
        return LoadTIFF(FileName, Bitmap, Stream);
    }
}

bool TQuickLoader::LoadMRW(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    // The small ".thm" companion is good enough up to 160 only; beyond that the search starts with
    // the ".jpg".
    if (FRequiredSize <= 160 && TakeCompanion(WideChangeFileExt(FileName, ".thm"), Bitmap, Stream)) {
        FPreviewFound = true;
        return true;
    }
    if (TakeCompanion(WideChangeFileExt(FileName, ".jpg"), Bitmap, Stream)) {
        FPreviewFound = true;
        return true;
    }
    return ConvertThumbnail(FileName, WantsThumbOnly(), Stream, Bitmap);
}

bool TQuickLoader::LoadLargestJPEG(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tif = ReadMetadata(FileName);
    // The file's own thumbnail is the first candidate, and a directory's data replaces it only
    // when it has more bytes. An empty stream is dropped so that it cannot win.
    TDataMemoryStream* best = tif->ThumbStream();
    if (best && best->Size() == 0) best = nullptr;
    for (int i = 0; i < tif->IFDs()->Count(); ++i) {
        TDataMemoryStream* data = tif->IFDs()->Items(i)->ThumbDataStream();
        if (data->Size() > 0 && (!best || data->Size() > best->Size())) best = data;
    }
    // If the largest candidate cannot be decoded, control goes on to the decoder instead of giving
    // up.
    if (best && TakeStream(this, best, Bitmap, Stream)) {
        FPreviewFound = true;
        return true;
    }
    return ConvertThumbnail(FileName, WantsThumbOnly(), Stream, Bitmap);
}

bool TQuickLoader::LoadORF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    if (FRequiredSize <= 160) {
        ClearBitmap(Bitmap);
        auto tif = ReadMetadata(FileName);
        if (TTifTag* tag = tif->MakerNotes()->FindTag(256)) {
            TDataMemoryStream* data = tag->Data();
            // Reverses the whole buffer in place, so bytes ending in D8 FF then begin with FF D8.
            // The buffer belongs to the tif of this call, so the next call starts from freshly
            // read data.
            if (tif->ByteOrder() == tboMotorola && data->Size() > 0) {
                auto* bytes = static_cast<uint8_t*>(data->Memory());
                std::reverse(bytes, bytes + data->Size());
            }
            FPreviewFound = true;
            if (TakeStream(this, data, Bitmap, Stream)) return true;
        }
    }
    // This second pass needs only the camera model, hence the small data limit.
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FileName);
    tif->SetDataSizeLimit(512);
    tif->Load(true, false);
    const std::string model = UpperCase(tif->CameraModel());
    // The condition covers both prefixes. Those models follow WantsThumbOnly, so without a wanted
    // size they ask for a half-size conversion; other models always ask for the stored thumbnail.
    const bool thumbOnly = StartsStr("C", model) || StartsStr("E-10", model) ? WantsThumbOnly() : true;
    return ConvertThumbnail(FileName, thumbOnly, Stream, Bitmap);
}

bool TQuickLoader::LoadRAF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    return ConvertThumbnail(FileName, true, Stream, Bitmap);
}

bool TQuickLoader::LoadDCR(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    return ConvertThumbnail(FileName, WantsThumbOnly(), Stream, Bitmap);
}

bool TQuickLoader::LoadRW2(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tags = MakeOwned<TTifTags>();
    // This list acts as a filter, so the load looks for tag 46, which holds the JPEG, and skips
    // the sub-directories.
    tags->Add()->SetTagNumber(46);
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FileName);
    tif->SetReadSpecificTags(tags.get());
    tif->SetWithSubIFDs(false);
    tif->Load(true, false);
    // The list is owned here, so it is detached once the load is done.
    tif->SetReadSpecificTags(nullptr);
    TTifTag* tag = tif->FindTag(46);
    if (tag && StartsWithSOI(tag->Data()) && TakeStream(this, tag->Data(), Bitmap, Stream)) {
        FPreviewFound = true;
        return true;
    }
    return ConvertThumbnail(FileName, WantsThumbOnly(), Stream, Bitmap);
}

bool TQuickLoader::LoadX3F(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    ClearBitmap(Bitmap);
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FileName);
    // Has to be set before Load, which is what fills ThumbStream.
    tif->SetLoadX3FPreview(true);
    tif->Load(true, false);
    TDataMemoryStream* thumb = tif->ThumbStream();
    if (thumb && StartsWithSOI(thumb) && TakeStream(this, thumb, Bitmap, Stream)) {
        FPreviewFound = true;
        return true;
    }
    return ConvertThumbnail(FileName, true, Stream, Bitmap);
}

bool TQuickLoader::Load3FR(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
    if (!Bitmap && !Stream) return false;
    // Without a wanted size this asks for a half-size conversion; any given size is served from
    // the TIFF picture. LoadFFF shares this rule.
    if (FRequiredSize == QuickLoaderNoSize) return ConvertThumbnail(FileName, false, Stream, Bitmap);
    return LoadTIFF(FileName, Bitmap, Stream);
}

// Runs the decoder into a temporary file and accepts the output only if it is JPEG. Errors raised
// by ConvertRAW pass to the caller, because the call stands outside the try block. FPreviewFound
// is not touched.
bool TQuickLoader::ConvertThumbnail(const std::string& FileName, bool ThumbOnly, TStream* Stream,
                                    TvxJPGBitmap* Bitmap) {
    auto settings = MakeOwned<TRawSettings>();
    auto raw = MakeOwned<TvxRAWBitmap>();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    // A fresh GUID in the name keeps simultaneous calls from writing to the same file.
    const std::string target = (folder / (NewGUID(false) + ".jpg")).string();
    settings->SetHalfSize(true);
    settings->SetThumbOnly(ThumbOnly);
    raw->ConvertRAW(FileName, target, settings.get());
    bool result = false;
    // No file appears when there is no decoder; the result is then false.
    if (WideFileExists(target)) {
        try {
            TFileStream file(target, fmOpenRead | fmShareDenyNone);
            uint8_t soi[2] = {0, 0};
            // The ".jpg" ending proves nothing, since the decoder can also write PPM, so the first
            // two bytes decide.
            if (file.Read(soi, 2) == 2 && soi[0] == 0xFF && soi[1] == 0xD8) {
                file.SetPosition(0);
                if (Bitmap) Bitmap->LoadFromStream(&file);
                if (Stream) {
                    // Decoding moved the position, and the copy must start at the first byte.
                    file.SetPosition(0);
                    Stream->CopyFrom(&file, file.Size());
                }
                result = true;
            }
        } catch (const Exception&) {
            result = false;
        }
        // The file stream has already closed at the end of the try block, so the file can be
        // deleted. The error code overload keeps a failed deletion from raising and losing the
        // result.
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return result;
}

} // namespace zf
