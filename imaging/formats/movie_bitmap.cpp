/*
 * Puts a camera's stored thumbnail in place of a movie's frames. AVI works from the file name
 * alone, because its thumbnail is a separate file; QuickTime and MP4 let the parser copy the
 * embedded thumbnail into a memory stream and hand that to the JPEG base class. When no thumbnail
 * turns up, both kinds fall back to LoadWithoutDecoder, which needs a file name.
 */
#include "imaging/formats/movie_bitmap.h"

#include "framework/wide_file.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/non_image_bitmap.h"
#include "metadata/quicktime.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxAVIBitmap)
ZF_IMPLEMENT_CLASS(TvxAVIBitmapGr)
ZF_IMPLEMENT_CLASS(TvxMOVBitmap)
ZF_IMPLEMENT_CLASS(TvxMOVBitmapGr)

void TvxAVIBitmap::LoadFromFile(const std::string& FileName) {
    if (!WideFileExists(FileName)) return;
    if (!LoadCompanionThumbnail(this, FileName)) LoadWithoutDecoder(this, FileName);
}

void TvxMOVBitmap::LoadFromFile(const std::string& FileName) {
    // Kept before the base class loads, since LoadFromStream receives no name and can reach the
    // fallback picture only through this field.
    FFileName = FileName;
    TvxJPGBitmap::LoadFromFile(FileName);
}

void TvxMOVBitmap::LoadFromStream(TStream* Stream) {
    auto parser = MakeOwned<TQTFTParser>();
    TMemoryStream thumbnail;
    parser->SetStream(Stream);
    if (parser->ExtractThumbnail(&thumbnail)) {
        // The extraction has just written the stream, so it is rewound for the JPEG source, which
        // reads from the current position.
        thumbnail.SetPosition(0);
        TvxJPGBitmap::LoadFromStream(&thumbnail);
    } else if (!FFileName.empty()) {
        LoadWithoutDecoder(this, FFileName);
    }
}

void TvxMOVBitmap::GetImageSize(TStream* Stream, int& Width, int& Height) {
    Width = Height = 0;
    auto parser = MakeOwned<TQTFTParser>();
    TMemoryStream thumbnail;
    parser->SetStream(Stream);
    if (parser->ExtractThumbnail(&thumbnail)) {
        thumbnail.SetPosition(0);
        TvxJPGBitmap::GetImageSize(&thumbnail, Width, Height);
    }
}

void RegisterMovieFormats() {
    RegisterBitmapFormat("AVI - Audio Video Interleave Format", ".avi", TvxAVIBitmap::StaticClass(),
                         TvxAVIBitmapGr::StaticClass());
    RegisterBitmapFormat("MOV - MOV QuickTime File Format", ".mov", TvxMOVBitmap::StaticClass(),
                         TvxMOVBitmapGr::StaticClass());
    RegisterBitmapFormat("MP4 - Media QuickTime File Format", ".mp4", TvxMOVBitmap::StaticClass(),
                         TvxMOVBitmapGr::StaticClass());
}

} // namespace zf
