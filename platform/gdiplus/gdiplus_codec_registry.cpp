// The codec entries: which built-in codec reads a stream (by its signature), the list of encoders, and
// saving to streams and files.

#include "platform/gdiplus/gdiplus_objects.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace zf {

namespace {

using DecodeFn = GpStatus (*)(IStream*, GpBitmap**);
using EncodeFn = GpStatus (*)(GpImage*, IStream*, const EncoderParameters*);

struct Codec {
    CLSID FClsid;
    GUID FFormat;
    const WCHAR* FName;
    const WCHAR* FDescription;
    const WCHAR* FExtensions;
    const WCHAR* FMimeType;
    uint32_t FSigCount;
    uint32_t FSigSize;
    const BYTE* FPatterns; // FSigCount patterns of FSigSize bytes, then as many masks
    DecodeFn FDecode;
    EncodeFn FEncode;
};

constexpr uint32_t kCodecFlags = 0x00010007; // encoder, decoder, raster, built in

constexpr BYTE kBmpSig[] = {'B', 'M', 0xff, 0xff};
constexpr BYTE kJpegSig[] = {0xff, 0xd8, 0xff, 0xff};
constexpr BYTE kGifSig[] = {'G',  'I',  'F',  '8',  '9',  'a',  'G',  'I',  'F',  '8',  '7',  'a',
                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
constexpr BYTE kTiffSig[] = {'I',  'I',  0x2a, 0x00, 'M',  'M',  0x00, 0x2a,
                             0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
constexpr BYTE kPngSig[] = {0x89, 'P',  'N',  'G',  0x0d, 0x0a, 0x1a, 0x0a,
                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

// The built-in CLSIDs differ only in the low digits of the first field: EncoderClsid(6) starts
// with 0x557cf406. Callers pick an encoder by these values, so the numbers used in kCodecs must
// stay as they are.
constexpr CLSID EncoderClsid(uint32_t last) {
    return {0x557cf400u + last, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// Order matters twice: LoadBitmap tries the entries from top to bottom and stops at the first
// match, and GdipGetImageEncoders lists them in this order.
const Codec kCodecs[] = {
    {EncoderClsid(0), ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", 1, 2,
     kBmpSig, DecodeBmp, EncodeBmp},
    {EncoderClsid(1), ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF",
     u"image/jpeg", 1, 2, kJpegSig, DecodeJpeg, EncodeJpeg},
    {EncoderClsid(2), ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif", 2, 6, kGifSig,
     DecodeGif, EncodeGif},
    {EncoderClsid(5), ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", 2, 4,
     kTiffSig, DecodeTiff, EncodeTiff},
    {EncoderClsid(6), ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png", 1, 8, kPngSig,
     DecodePng, EncodePng},
};

// Includes the terminating zero: "BMP" takes (3 + 1) * 2 = 8 bytes.
size_t TextBytes(const WCHAR* text) {
    return (std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR);
}

// Must count exactly the bytes GdipGetImageEncoders copies for an entry, since the caller's buffer
// is sized by this sum. PNG takes 38 + 8 + 12 + 20 for its texts and 2 * 8 for pattern and mask,
// 94 in all.
size_t ExtraBytes(const Codec& c) {
    return TextBytes(c.FName) + TextBytes(c.FDescription) + TextBytes(c.FExtensions) +
           TextBytes(c.FMimeType) + 2 * size_t(c.FSigCount) * c.FSigSize;
}

// Compares with the patterns and ignores the masks, which gives the same answer because all mask
// bytes in the tables are 0xff. A head shorter than the signature does not match.
bool Matches(const Codec& c, const BYTE* head, size_t length) {
    if (length < c.FSigSize) return false;
    for (uint32_t i = 0; i < c.FSigCount; ++i)
        if (std::memcmp(head, c.FPatterns + size_t(i) * c.FSigSize, c.FSigSize) == 0) return true;
    return false;
}

const Codec* CodecOf(const CLSID& clsid) {
    for (const Codec& c : kCodecs)
        if (c.FClsid == clsid) return &c;
    return nullptr;
}

// A file opened for writing as a stream.
class FileStream final : public IStream {
public:
    // Takes over the file, which must not be null: the destructor closes it.
    explicit FileStream(std::FILE* file) : FFile(file) {}
    ~FileStream() override { std::fclose(FFile); }
    HRESULT Read(void* buffer, uint32_t count, uint32_t* bytesRead) override {
        const size_t got = std::fread(buffer, 1, count, FFile);
        if (bytesRead) *bytesRead = uint32_t(got);
        // A short read is reported as 1, not as a negative failure, so callers testing for < 0
        // must look at the count.
        return got == count ? 0 : 1;
    }
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) override {
        const size_t put = std::fwrite(buffer, 1, count, FFile);
        if (bytesWritten) *bytesWritten = uint32_t(put);
        return put == count ? 0 : int32_t(0x80030070); // STG_E_MEDIUMFULL
    }
    HRESULT Seek(int64_t offset, int origin, uint64_t* newPosition) override {
        // The origins 0, 1 and 2 are passed straight on as SEEK_SET, SEEK_CUR and SEEK_END.
        if (origin < 0 || origin > 2 || fseeko(FFile, off_t(offset), origin) != 0) return int32_t(0x80030001);
        if (newPosition) *newPosition = uint64_t(ftello(FFile));
        return 0;
    }
    HRESULT Size(uint64_t* size) override {
        // fstat sees only what has left the stdio buffer, so without the flush the size would miss
        // the latest writes.
        std::fflush(FFile);
        struct stat info {};
        if (fstat(fileno(FFile), &info) != 0) return int32_t(0x80004005);
        *size = uint64_t(info.st_size);
        return 0;
    }
    // Only flushes and reports whether an error has occurred on the file; the handle stays open
    // until the destructor closes it.
    bool Close() {
        const bool ok = std::fflush(FFile) == 0 && !std::ferror(FFile);
        return ok;
    }

private:
    std::FILE* FFile;
};

std::string Utf8Of(const WCHAR* text) {
    return Utf16ToUtf8(text, -1, nullptr);
}

// Chooses a codec by the leading bytes and hands it the stream at the position it had on entry, so
// a picture may begin in the middle. The matched codec's status is final; no other codec is tried.
GpStatus LoadBitmap(IStream* stream, GpBitmap** bitmap) {
    if (!stream || !bitmap) return InvalidParameter;
    *bitmap = nullptr;
    uint64_t start = 0;
    if (stream->Seek(0, 1, &start) < 0) return InvalidParameter;
    // Eight bytes fit the longest signature, PNG's; an entry with a longer one could not match
    // unless this grows.
    BYTE head[8] = {};
    uint32_t got = 0;
    // From position 100 this reads bytes 100 to 107, then returns to 100, because the decoder must
    // see the signature again. A short file is no error here, as Matches gets the real count.
    if (stream->Read(head, sizeof head, &got) < 0 || stream->Seek(int64_t(start), 0, nullptr) < 0)
        return InvalidParameter;
    for (const Codec& c : kCodecs) {
        if (!Matches(c, head, got)) continue;
        GpStatus status = c.FDecode(stream, bitmap);
        if (status == Ok) (*bitmap)->FRawFormat = c.FFormat;
        return status;
    }
    return InvalidParameter; // not a picture of a known format
}

} // namespace

// --- loading -----------------------------------------------------------------------------------------------

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
    return LoadBitmap(stream, bitmap);
}

// Embedded colour profiles are not applied: the ICM entries read as the plain ones do.
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) {
    return LoadBitmap(stream, bitmap);
}

// Goes through a local because a GpBitmap** does not convert to a GpImage**. It starts null, so a
// failure before any decoding stores null in *image.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) {
    if (!image) return InvalidParameter;
    GpBitmap* bitmap = nullptr;
    const GpStatus status = LoadBitmap(stream, &bitmap);
    *image = bitmap;
    return status;
}

GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image) {
    return GdipLoadImageFromStream(stream, image);
}

// --- encoders ----------------------------------------------------------------------------------------------

GpStatus GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) {
    if (!numEncoders || !size) return InvalidParameter;
    size_t total = 0;
    for (const Codec& c : kCodecs)
        total += sizeof(ImageCodecInfo) + ExtraBytes(c);
    *numEncoders = UINT(std::size(kCodecs));
    *size = UINT(total);
    return Ok;
}

GpStatus GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    if (!encoders) return InvalidParameter;
    UINT count = 0, total = 0;
    GdipGetImageEncodersSize(&count, &total);
    // Both values must be exactly those from GdipGetImageEncodersSize; a larger buffer is refused
    // too.
    if (numEncoders != count || size != total) return GenericError;
    // The records first, then their texts and signatures in the same buffer.
    BYTE* extra = reinterpret_cast<BYTE*>(encoders + count);
    // Copies a block to the next free place and returns where it landed. The records thus point
    // into the caller's own buffer and are valid only as long as it is.
    const auto put = [&extra](const void* data, size_t bytes) {
        std::memcpy(extra, data, bytes);
        const BYTE* at = extra;
        extra += bytes;
        return at;
    };
    const auto text = [&put](const WCHAR* s) { return reinterpret_cast<const WCHAR*>(put(s, TextBytes(s))); };
    for (UINT i = 0; i < count; ++i) {
        const Codec& c = kCodecs[i];
        ImageCodecInfo& info = encoders[i];
        info.Clsid = c.FClsid;
        info.FormatID = c.FFormat;
        info.CodecName = text(c.FName);
        info.DllName = nullptr;
        info.FormatDescription = text(c.FDescription);
        info.FilenameExtension = text(c.FExtensions);
        info.MimeType = text(c.FMimeType);
        info.Flags = kCodecFlags;
        info.Version = 1;
        info.SigCount = c.FSigCount;
        info.SigSize = c.FSigSize;
        const size_t sigBytes = size_t(c.FSigCount) * c.FSigSize;
        info.SigPattern = put(c.FPatterns, sigBytes);
        // The masks follow the patterns: for GIF sigBytes is 2 * 6 = 12, so they start at offset
        // 12.
        info.SigMask = put(c.FPatterns + sigBytes, sigBytes);
    }
    return Ok;
}

// --- saving ------------------------------------------------------------------------------------------------

GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                               const EncoderParameters* encoderParams) {
    if (!image || !stream || !clsidEncoder) return InvalidParameter;
    const Codec* codec = CodecOf(*clsidEncoder);
    if (!codec) return UnknownImageFormat;
    if (image->FLocked) return WrongState;
    if (!IsReadableFormat(image->FPixelFormat)) return NotImplemented;
    return codec->FEncode(image, stream, encoderParams);
}

GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams) {
    if (!image || !filename || !clsidEncoder) return InvalidParameter;
    // GdipSaveImageToStream repeats these checks, but they are needed here first: "w+b" empties an
    // existing file, and an unknown encoder or a locked image must not cost the user that file.
    if (!CodecOf(*clsidEncoder)) return UnknownImageFormat;
    if (image->FLocked) return WrongState;
    std::FILE* file = std::fopen(Utf8Of(filename).c_str(), "w+b");
    if (!file) return Win32Error;
    FileStream stream(file);
    GpStatus status = GdipSaveImageToStream(image, &stream, clsidEncoder, encoderParams);
    // A full disk may show only when stdio's buffer is flushed, so an Ok from the encoder counts
    // only after this. The FileStream destructor then closes the file, whatever the status.
    if (status == Ok && !stream.Close()) status = Win32Error;
    return status;
}

} // namespace zf
