#include "imaging/formats/jpeg_bitmap.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <jerror.h>

#include "helpers/system_info.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/jpeg_stream.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/file_stream.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxJPGBitmap)
ZF_IMPLEMENT_CLASS(TvxJPGBitmapGr)

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// setjmp of the running decode or encode. Only C frames of the library lie between the two, and the
// frame that called setjmp keeps everything it owns, so nothing is skipped that needs destroying.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Set when the decode was ended for having more scans than any real file has.
    bool TooManyScans = false;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}
// Warnings (a premature end among them) are ignored.
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr cinfo, char* buffer) {
    std::snprintf(buffer, JMSG_LENGTH_MAX, "%s", JpegErrorText(cinfo).c_str());
}
void ResetErrorManager(j_common_ptr cinfo) {
    cinfo->err->msg_code = 0;
    cinfo->err->num_warnings = 0;
}

jpeg_error_mgr* InitErrorManager(JpegErrorManager& err) {
    jpeg_std_error(&err.pub); // the message table and counters
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    err.pub.format_message = FormatMessage;
    err.pub.reset_error_mgr = ResetErrorManager;
    return &err.pub;
}

// A progressive file of many tiny scans costs a pass over the whole picture for each; real encoders write
// about ten, so a thousand is far beyond any picture and still ends a forged one quickly.
constexpr int MaxJpegScans = 1000;

struct JpegProgress {
    jpeg_progress_mgr pub;
    JpegErrorManager* Err;
};

void MonitorProgress(j_common_ptr cinfo) {
    auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxJpegScans) {
        progress->Err->TooManyScans = true;
        ErrorExit(cinfo);
    }
}

struct JpegReadOptions {
    int FastDecode;
    uint8_t Scale;
    bool Smoothing;
};

struct JpegReadResult {
    TvxDecodedPicture Picture;
    int DensityUnit = 0;
    int XDensity = 0;
    int YDensity = 0;
    std::string Profile;
};

// Adobe CMYK (four inverted samples) into pixels.
void ConvertCMYKRow(const JSAMPLE* row, TvxColor* target, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        int c = 255 - row[0], m = 255 - row[1], y = 255 - row[2], k = 255 - row[3];
        int r = c + k < 255 ? 255 - (c + k) : 0;
        int g = m + k < 255 ? 255 - (m + k) : 0;
        int b = y + k < 255 ? 255 - (y + k) : 0;
        target[x] = 0xFF000000u | TvxColor(r) << 16 | TvxColor(g) << 8 | TvxColor(b);
    }
}

// Reads every output row into the picture. Grey, RGB and YCbCr come out of the library as opaque B G R A
// bytes, the little-endian pixel word, straight into the picture's rows whenever a library row is as wide
// as a picture row; otherwise (CMYK, and scaled sizes that the library rounds up) through one spare row.
// Rows beyond the picture's height are read into the spare row and dropped.
void ReadRows(j_decompress_ptr cinfo, TvxDecodedPicture& picture, bool cmyk) {
    int width = picture.Width(), height = picture.Height();
    bool direct = !cmyk && int(cinfo->output_width) == width;
    JSAMPROW spare = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 cinfo->output_width * JDIMENSION(cinfo->output_components), 1)[0];
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        int y = int(cinfo->output_scanline);
        int count = direct ? std::clamp(int(cinfo->rec_outbuf_height), 1, 16) : 1;
        for (int i = 0; i < count; ++i)
            rows[i] = direct && y + i < height ? reinterpret_cast<JSAMPROW>(picture.Row(y + i)) : spare;
        int got = int(jpeg_read_scanlines(cinfo, rows, JDIMENSION(count)));
        if (got == 0) {
            // Nothing more comes (our source never suspends): the rest stays black.
            for (; y < height; ++y) std::fill_n(picture.Row(y), width, 0xFF000000u);
            break;
        }
        if (direct || y >= height) continue;
        if (cmyk)
            ConvertCMYKRow(spare, picture.Row(y), width);
        else
            std::memcpy(picture.Row(y), spare, size_t(width) * sizeof(TvxColor));
    }
}

// Huffman coding spends at least one bit on every block of the first scan, and that scan holds at least one
// whole component. A file with fewer bytes left is cut off (or forged) so far that nearly all of the picture
// would be made up, at the cost of decoding all of it: a few hundred bytes can claim a hundred megapixels.
// Arithmetic coding can spend less than a bit on a block, so it is not judged.
void CheckDataCoversPicture(j_decompress_ptr cinfo) {
    int64_t left = JpegSourceBytesLeft(cinfo);
    if (left < 0 || cinfo->arith_code) return;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& comp = cinfo->comp_info[c];
        fewest = std::min(fewest, int64_t(comp.width_in_blocks) * int64_t(comp.height_in_blocks));
    }
    if (left * 8 < fewest)
        throw Exception("JPEG error: the file is too short for a " + std::to_string(cinfo->image_width) + " x " +
                        std::to_string(cinfo->image_height) + " picture");
}

void DecodePixels(j_decompress_ptr cinfo, const JpegReadOptions& options, JpegReadResult& result) {
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    CheckPictureSize(cinfo->image_width, cinfo->image_height);
    CheckDataCoversPicture(cinfo);

    int width = int(cinfo->image_width >> options.Scale);
    int height = int(cinfo->image_height >> options.Scale);
    result.DensityUnit = cinfo->density_unit;
    result.XDensity = cinfo->X_density;
    result.YDensity = cinfo->Y_density;
    J_COLOR_SPACE space = cinfo->jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_YCbCr && space != JCS_CMYK && space != JCS_YCCK)
        throw Exception("Unsupported JPG color space");
    bool cmyk = space == JCS_CMYK || space == JCS_YCCK;
    int components = cinfo->num_components;
    if (cmyk && components != 4) throw Exception("Invalid number of samples for CMYK, " + std::to_string(components));
    if (!cmyk && components != 1 && components != 3)
        throw Exception("Invalid number of samples, " + std::to_string(components));

    cinfo->scale_num = 1;
    cinfo->scale_denom = 1u << options.Scale;
    cinfo->do_block_smoothing = options.Smoothing;
    // Grey pictures come out as grey levels: the bitmap holds every one, so nothing is quantised.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (options.FastDecode == 1) cinfo->dct_method = JDCT_IFAST;
    // The library's own memory (a progressive file keeps every coefficient) within what the largest
    // picture needs and what the machine has. Only a file of several scans keeps a whole-picture buffer,
    // the one thing that limit governs; a single scan is decoded without asking the system.
    if (jpeg_has_multiple_scans(cinfo))
        cinfo->mem->max_memory_to_use = long(std::min<int64_t>(MaxPicturePixels * 8, AvailableMemory()));
    // A progressive file is read whole before the one output pass: the intermediate passes would only be
    // overwritten, each at the cost of the whole picture.
    jpeg_start_decompress(cinfo);

    result.Picture.AllocateForWriting(width, height);
    ReadRows(cinfo, result.Picture, cmyk);

    JOCTET* profile = nullptr;
    unsigned int profileLength = 0;
    if (jpeg_read_icc_profile(cinfo, &profile, &profileLength)) {
        result.Profile.assign(reinterpret_cast<const char*>(profile), profileLength);
        std::free(profile);
    }
}

void ReadJPEG(TStream* Stream, const JpegReadOptions& options, JpegReadResult& result) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    cinfo.err = InitErrorManager(err);
    JpegProgress progress{};
    progress.pub.progress_monitor = MonitorProgress;
    progress.Err = &err;
    if (setjmp(err.jump)) {
        std::string message = err.TooManyScans
                                  ? "JPEG error: more than " + std::to_string(MaxJpegScans) + " scans"
                                  : JpegErrorText(reinterpret_cast<j_common_ptr>(&cinfo));
        std::exception_ptr streamError = TakeJpegStreamError(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        if (streamError) std::rethrow_exception(streamError);
        throw Exception(message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.pub;
    try {
        SetJpegStreamSource(&cinfo, Stream);
        DecodePixels(&cinfo, options, result);
    } catch (...) {
        TakeJpegStreamError(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
}

struct JpegWriteOptions {
    bool Progressive;
    bool OptimizeCoding;
    int Quality;
    int XDensity;
    int YDensity;
};

void EncodePixels(j_compress_ptr cinfo, TvxBitmap32* bitmap, TStream* Stream, const JpegWriteOptions& options) {
    SetJpegStreamDest(cinfo, Stream);
    cinfo->image_width = JDIMENSION(bitmap->Width());
    cinfo->image_height = JDIMENSION(bitmap->Height());
    // The library takes the bitmap's rows as they are: B G R and an ignored fourth byte. The stored colour
    // is already multiplied by alpha, so the picture is written over black.
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(cinfo);
    cinfo->density_unit = 1;
    cinfo->X_density = UINT16(options.XDensity);
    cinfo->Y_density = UINT16(options.YDensity);
    cinfo->optimize_coding = options.OptimizeCoding;
    jpeg_set_quality(cinfo, options.Quality, TRUE);
    if (options.Progressive) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);

    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW rows[16];
        JDIMENSION count = std::min<JDIMENSION>(16, cinfo->image_height - cinfo->next_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(bitmap->Scanline(int(cinfo->next_scanline + i)));
        jpeg_write_scanlines(cinfo, rows, count);
    }
    jpeg_finish_compress(cinfo);
}

void WriteJPEG(TvxBitmap32* bitmap, TStream* Stream, const JpegWriteOptions& options) {
    jpeg_compress_struct cinfo{};
    JpegErrorManager err;
    cinfo.err = InitErrorManager(err);
    if (setjmp(err.jump)) {
        std::string message = JpegErrorText(reinterpret_cast<j_common_ptr>(&cinfo));
        std::exception_ptr streamError = TakeJpegStreamError(&cinfo);
        jpeg_destroy_compress(&cinfo);
        if (streamError) std::rethrow_exception(streamError);
        throw Exception(message);
    }
    jpeg_create_compress(&cinfo);
    try {
        EncodePixels(&cinfo, bitmap, Stream, options);
    } catch (...) {
        TakeJpegStreamError(&cinfo);
        jpeg_destroy_compress(&cinfo);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
}

// A big-endian 16-bit value; false at the end of the stream.
bool ReadWordSwapped(TStream* Stream, uint16_t& value) {
    uint8_t b[2];
    if (Stream->Read(b, 2) != 2) return false;
    value = uint16_t(b[0] << 8 | b[1]);
    return true;
}

} // namespace

bool TvxJPGBitmap::IsJPEGStream(TStream* Stream) {
    int64_t position = Stream->Position();
    uint8_t b[2] = {0, 0};
    int64_t got = Stream->Read(b, 2);
    Stream->SetPosition(position);
    return got == 2 && b[0] == 0xFF && b[1] == 0xD8;
}

void TvxJPGBitmap::LoadFromStream(TStream* Stream) {
    BeginUpdate();
    struct EndUpdateOnExit {
        TvxJPGBitmap* Self;
        ~EndUpdateOnExit() { Self->EndUpdate(); }
    } endUpdate{this};

    // Data that is no JPEG raises the library's own error ("Not a JPEG file: ...").
    JpegReadResult result;
    ReadJPEG(Stream, JpegReadOptions{FFastDecode, FScale, FSmoothing}, result);
    result.Picture.MoveTo(this);
    if (result.DensityUnit == 0 || result.DensityUnit == 1) {
        SetXDotsPerInch(float(result.XDensity));
        SetYDotsPerInch(float(result.YDensity));
    } else if (result.DensityUnit == 2) {
        SetXDotsPerInch(float(Trunc(result.XDensity * 2.54)));
        SetYDotsPerInch(float(Trunc(result.YDensity * 2.54)));
    }
    HandleEmbeddedProfile(this, result.Profile);
}

void TvxJPGBitmap::SaveToStream(TStream* Stream) {
    WriteJPEG(this, Stream,
              JpegWriteOptions{FProgressive, FOptimizeCoding, FQuality, int(Trunc(XDotsPerInch())),
                               int(Trunc(YDotsPerInch()))});
}

void TvxJPGBitmap::GetImageSize(TStream* Stream, int& Width, int& Height) {
    Width = -1;
    Height = -1;
    int64_t position = Stream->Position();
    uint16_t word = 0;
    if (ReadWordSwapped(Stream, word) && word == 0xFFD8) {
        int64_t size = Stream->Size();
        for (;;) {
            int64_t at = Stream->Position();
            uint8_t next[2];
            if (Stream->Read(next, 2) != 2 || next[0] != 0xFF || next[1] == 0xD9) break;
            Stream->SetPosition(at);
            uint16_t marker = 0, length = 0;
            if (!ReadWordSwapped(Stream, marker) || !ReadWordSwapped(Stream, length) || length == 0) break;
            if (marker == 0xFFC0) {
                uint8_t precision;
                uint16_t h = 0, w = 0;
                if (Stream->Read(&precision, 1) == 1 && ReadWordSwapped(Stream, h) && ReadWordSwapped(Stream, w)) {
                    Height = h;
                    Width = w;
                }
                break;
            }
            int64_t nextSegment = at + 2 + length;
            if (nextSegment > size) break;
            Stream->SetPosition(nextSegment);
        }
    }
    Stream->SetPosition(position);
}

void TvxJPGBitmap::GetFileImageSize(const std::string& FileName, int& Width, int& Height) {
    Owned<TFileStream> stream(Create<TFileStream>(FileName, fmOpenRead | fmShareDenyNone));
    GetImageSize(stream.get(), Width, Height);
}

void RegisterJPGFormats() {
    TClass bitmap = TvxJPGBitmap::StaticClass();
    TClass graphic = TvxJPGBitmapGr::StaticClass();
    RegisterBitmapFormat("JPG - Joint Photographic Experts Group", ".jpg", bitmap, graphic);
    RegisterBitmapFormat("JPEG - Joint Photographic Experts Group", ".jpeg", bitmap, graphic);
    RegisterBitmapFormat("JPE - Joint Photographic Experts Group", ".jpe", bitmap, graphic);
    RegisterBitmapFormat("THM - Thumb File (JPEG)", ".thm", bitmap, graphic);
}

} // namespace zf
