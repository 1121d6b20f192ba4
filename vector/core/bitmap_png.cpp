// TvxBitmap's files and streams: every picture goes through the kit's picture codec (DefaultFilterClass, a
// new codec for each call); the stream form and the binary property "PNG" are always PNG.

#include <filesystem>

#include "framework/filer.h"
#include "rtl/memory_stream.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/picture_filter.h"

namespace zf {

namespace {

// A codec of DefaultFilterClass; nullptr before the kit's start has chosen one.
Owned<TvxFilter> MakeCodec() {
    if (!DefaultFilterClass) return nullptr;
    return Owned<TvxFilter>(As<TvxFilter>(CreateInstance(DefaultFilterClass, nullptr)));
}

} // namespace

void TvxBitmap::PictureLoaded() {
    Changed();
    if (FOnLoaded) FOnLoaded(this);
}

void TvxBitmap::LoadFromFile(const std::string& AFileName, float Rotate) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(AFileName), error)) return;
    Owned<TvxFilter> codec = MakeCodec();
    if (codec && codec->LoadFromFile(AFileName, Rotate, *this)) PictureLoaded();
}

void TvxBitmap::LoadThumbnailFromFile(const std::string& AFileName, float AFitWidth, float AFitHeight,
                                      bool UseEmbedded) {
    Owned<TvxFilter> codec = MakeCodec();
    if (codec && codec->LoadThumbnailFromFile(AFileName, AFitWidth, AFitHeight, UseEmbedded, *this))
        PictureLoaded();
}

void TvxBitmap::SaveToFile(const std::string& AFileName, const std::string& AParams) {
    if (Owned<TvxFilter> codec = MakeCodec()) codec->SaveToFile(AFileName, *this, AParams);
}

void TvxBitmap::LoadBmpFromStream(TStream* AStream) {
    TStream* stream = AStream;
    Owned<TMemoryStream> rest;
    // The codec sees the picture from its first byte: what lies before the position is not the picture's.
    if (AStream->Position() != 0) {
        rest = MakeOwned<TMemoryStream>();
        const int64_t count = AStream->Size() - AStream->Position();
        if (count > 0) rest->CopyFrom(AStream, count);
        rest->SetPosition(0);
        stream = rest.get();
    }
    Owned<TvxFilter> codec = MakeCodec();
    if (codec && codec->LoadFromStream(stream, *this)) PictureLoaded();
}

void TvxBitmap::SaveBmpToStream(TStream* AStream) {
    if (IsEmpty()) return; // PNG has no empty picture; the "PNG" property is not written for one either
    if (Owned<TvxFilter> codec = MakeCodec()) codec->SaveToStream(AStream, *this, "png", "");
}

void TvxBitmap::DefineProperties(TFiler* filer) {
    TPersistent::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "PNG", [this](TStream* stream) { LoadBmpFromStream(stream); },
        [this](TStream* stream) { SaveBmpToStream(stream); }, !IsEmpty());
}

} // namespace zf
