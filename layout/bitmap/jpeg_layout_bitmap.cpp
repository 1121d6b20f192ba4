/*
 * Reads and writes the layout bitmap as JPEG by passing the pixels through a temporary picture of
 * the shared JPEG class, and registers the file extensions. Only GetJPEGSize talks to libjpeg
 * directly, since it needs just the header; its errors come back by longjmp and are raised as
 * exceptions once the decoder is destroyed.
 */
#include "layout/bitmap/jpeg_layout_bitmap.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "layout/bitmap/kit_copy.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/jpeg_stream.h"
#include "layout/bitmap/layout_formats.h"

namespace zf {

ZF_PUBLISHED(TcvJPGBitmap) {
    c.Property("FastDecode", &TcvJPGBitmap::FastDecode, &TcvJPGBitmap::SetFastDecode);
    c.Property("Progressive", &TcvJPGBitmap::Progressive, &TcvJPGBitmap::SetProgressive);
    c.Property("OptimizeCoding", &TcvJPGBitmap::OptimizeCoding, &TcvJPGBitmap::SetOptimizeCoding);
    c.Property("Quality", &TcvJPGBitmap::Quality, &TcvJPGBitmap::SetQuality);
    c.Property("ScaleShift", &TcvJPGBitmap::ScaleShift, &TcvJPGBitmap::SetScaleShift);
    c.Property("BlockSmoothing", &TcvJPGBitmap::BlockSmoothing, &TcvJPGBitmap::SetBlockSmoothing);
}
ZF_IMPLEMENT_CLASS(TcvJPGBitmapGr)

void TcvJPGBitmap::LoadFromStream(TStream* Stream) {
    // Decoding goes into a separate picture, so an error raised on the way leaves this bitmap
    // untouched.
    auto picture = MakeOwned<TvxJPGBitmap>();
    picture->SetFastDecode(FFastDecode);
    picture->SetScale(uint8_t(std::clamp(FScaleShift, 0, 3)));
    picture->SetSmoothing(FBlockSmoothing);
    picture->LoadFromStream(Stream);
    CopyFromVxBitmap(picture.get(), this, false);
}

void TcvJPGBitmap::SaveToStream(TStream* Stream) {
    auto picture = MakeOwned<TvxJPGBitmap>();
    // Premultiplying truncates each colour by its alpha: the picture over black, as JPEG has no alpha.
    CopyToVxBitmap(this, picture.get());
    // The pixel copy carries no resolution, so it is handed over separately before encoding.
    picture->SetXDotsPerInch(float(XDotsPerInch()));
    picture->SetYDotsPerInch(float(YDotsPerInch()));
    picture->SetProgressive(FProgressive);
    picture->SetOptimizeCoding(FOptimizeCoding);
    picture->SetQuality(FQuality);
    picture->SaveToStream(Stream);
}

namespace {

struct HeaderErrorManager {
    // Must stay the first member: HeaderErrorExit casts the library's pointer to pub back to the
    // whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so control jumps back to the setjmp in
// GetJPEGSize.
[[noreturn]] void HeaderErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<HeaderErrorManager*>(cinfo->err)->jump, 1);
}
void IgnoreMessage(j_common_ptr, int) {}

} // namespace

void TcvJPGBitmap::GetJPEGSize(TStream* Stream, int& Width, int& Height) {
    Width = 0;
    Height = 0;
    // Zeroed so that jpeg_destroy_decompress also works when jpeg_create_decompress itself fails.
    jpeg_decompress_struct cinfo{};
    HeaderErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = HeaderErrorExit;
    err.pub.emit_message = IgnoreMessage;
    // Nothing C++ lives in this frame past setjmp but plain values; the library's frames are C.
    if (setjmp(err.jump)) {
        // The text and the stream's own exception are fetched while cinfo still exists. The
        // stream's exception goes first, as it is the cause behind the library's message.
        const std::string message = JpegErrorText(reinterpret_cast<j_common_ptr>(&cinfo));
        std::exception_ptr streamError = TakeJpegStreamError(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        if (streamError) std::rethrow_exception(streamError);
        throw Exception(message);
    }
    jpeg_create_decompress(&cinfo);
    SetJpegStreamSource(&cinfo, Stream);
    // TRUE makes a stream that holds only tables an error, so a size is there when the call
    // returns.
    jpeg_read_header(&cinfo, TRUE);
    Width = int(cinfo.image_width);
    Height = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
}

void InitLayoutBitmapFormats() {
    const TClass bitmap = TcvJPGBitmap::StaticClass();
    const TClass graphic = TcvJPGBitmapGr::StaticClass();
    RegisterCvBitmapFormat("JPG - Joint Photographic Experts Group", ".jpg", bitmap, graphic);
    RegisterCvBitmapFormat("JPEG - Joint Photographic Experts Group", ".jpeg", bitmap, graphic);
    RegisterCvBitmapFormat("JPE - Joint Photographic Experts Group", ".jpe", bitmap, graphic);
    RegisterCvBitmapFormat("THM - Thumb File (JPEG)", ".thm", bitmap, graphic);
}

void DoneLayoutBitmapFormats() {
    DoneCvBitmapFormats();
}

} // namespace zf
