// JPEG through libjpeg (6.2 interface) with source and destination managers over the stream. Colour
// pictures read as 24-bit RGB, grey ones as 8-bit indexed with a grey palette; the EXIF orientation is not
// applied (GDI+ leaves it to the caller). The writer takes the quality (0..100, default 75) from the
// encoder parameters.

#include "platform/gdiplus/gdiplus_objects.h"

#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

#include <jerror.h>

#include <cmath>
#include <csetjmp>
#include <memory>

namespace zf {

namespace {

// Size of the buffer between libjpeg and the stream, in each direction.
constexpr size_t kBufferSize = 4096;
constexpr int kDefaultQuality = 75;

// FPublic must stay the first member: libjpeg holds a pointer to it, and ErrorExit casts that
// pointer back to the whole structure.
struct ErrorManager {
    jpeg_error_mgr FPublic;
    jmp_buf FJump;
};

// libjpeg does not expect this function to return. The jump lands at the setjmp in ReadPicture or
// WritePicture, which then returns false. A jump runs no destructors, so buffers that need freeing
// live in ReadState and WriteState and not in those functions.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->FJump, 1);
}

// Replaces the default, which prints the message to stderr.
void SilentMessage(j_common_ptr) {}

// Warnings about damaged data (stray bytes before a marker, a bad code) leave the picture readable, as GDI+
// shows such pictures; only a stream that ends early fails (FillInput).
void EmitMessage(j_common_ptr, int) {}

// As with ErrorManager, FPublic comes first so that cinfo->src can be cast back to Source.
struct Source {
    jpeg_source_mgr FPublic;
    IStream* FStream;
    JOCTET FBuffer[kBufferSize];
};

// Nothing to prepare: DecodeJpeg leaves the buffer empty, so the first byte wanted calls
// FillInput.
void InitSource(j_decompress_ptr) {}

// Refills the buffer from the stream; a short read is fine as long as it brings at least one byte.
// It never returns FALSE, which would ask libjpeg to suspend, but leaves through ErrorExit when
// there is no more data.
boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<Source*>(cinfo->src);
    uint32_t got = 0;
    if (source->FStream->Read(source->FBuffer, kBufferSize, &got) < 0 || got == 0) {
        // The stream ended before the picture did.
        cinfo->err->msg_code = JERR_INPUT_EOF;
        ErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
    }
    source->FPublic.next_input_byte = source->FBuffer;
    source->FPublic.bytes_in_buffer = got;
    return TRUE;
}

// Drops whole buffers until the rest lies inside the current one. To skip 10000 bytes with 1000
// buffered and full reads of 4096, three refills leave 808 to step over. Zero or a negative count
// does nothing, and skipping past the end fails in FillInput.
void SkipInput(j_decompress_ptr cinfo, long count) {
    auto* source = &cinfo->src[0];
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        FillInput(cinfo);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
    }
}

// Bytes read ahead stay in the buffer, so the stream may end up positioned beyond the end of the
// picture.
void TermSource(j_decompress_ptr) {}

// FPublic is first here too, for the casts from cinfo->dest.
struct Destination {
    jpeg_destination_mgr FPublic;
    IStream* FStream;
    JOCTET FBuffer[kBufferSize];
};

// Marks the whole buffer as free; EmptyOutput uses it again after each write.
void InitDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->FPublic.next_output_byte = d->FBuffer;
    d->FPublic.free_in_buffer = kBufferSize;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    // The full buffer is written without looking at free_in_buffer, as libjpeg calls this only
    // when the buffer is used up.
    if (!WriteStream(d->FStream, d->FBuffer, kBufferSize)) ErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
    InitDestination(cinfo);
    return TRUE;
}

// Called by jpeg_finish_compress to write what the last EmptyOutput left: with 4000 bytes free, 96
// are still to go. After an error it is not reached.
void TermDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    const size_t used = kBufferSize - d->FPublic.free_in_buffer;
    if (used && !WriteStream(d->FStream, d->FBuffer, uint32_t(used)))
        ErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
}

// Unit 1 is dots per inch and 2 dots per centimetre, so 118 per centimetre gives 299.72. Other
// units state only an aspect ratio and give 96, as does a density of 0.
REAL DpiOf(int unit, UINT16 density) {
    if (!density) return 96;
    if (unit == 1) return density;
    if (unit == 2) return REAL(density * 2.54);
    return 96;
}

// Everything the decoder needs after a jump out of libjpeg. Its members outlive ReadPicture, so a
// bitmap that was only partly read is freed together with the state.
struct ReadState {
    jpeg_decompress_struct FInfo;
    ErrorManager FError;
    Source FSource;
    std::unique_ptr<GpBitmap> FBitmap;
    std::vector<BYTE> FCmykRow;
};

bool ReadPicture(ReadState& s) {
    jpeg_decompress_struct& cinfo = s.FInfo;
    // An error in the libjpeg calls below comes back to this line with a nonzero value.
    if (setjmp(s.FError.FJump)) return false;
    jpeg_read_header(&cinfo, TRUE);
    // The size is known once the header is read, and is refused before libjpeg sets up its own
    // working memory.
    if (!IsDecodableSize(cinfo.image_width, cinfo.image_height)) return false;
    zf::PixelFormat format = PixelFormat24bppRGB;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cinfo.num_components == 1) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        format = PixelFormat8bppIndexed;
    } else if (cmyk) {
        // libjpeg turns YCCK into CMYK but offers no conversion from CMYK to RGB, so that step is
        // done by hand below.
        cinfo.out_color_space = JCS_CMYK;
    } else {
        cinfo.out_color_space = JCS_EXT_BGR; // 24bppRGB's byte order
    }
    // The output colour space has to be settled before this call, which also computes output_width
    // and output_height.
    jpeg_start_decompress(&cinfo);
    s.FBitmap.reset(NewOwnedBitmap(INT(cinfo.output_width), INT(cinfo.output_height), format));
    if (!s.FBitmap) return false;
    GpBitmap& b = *s.FBitmap;
    // Entry i is the grey of level i, so the decoded samples serve directly as indices.
    if (format == PixelFormat8bppIndexed)
        for (uint32_t i = 0; i < 256; ++i)
            b.FPalette[i] = 0xff000000 | (i << 16) | (i << 8) | i;
    if (cmyk) s.FCmykRow.resize(size_t(cinfo.output_width) * 4);
    // Adobe's CMYK JPEGs store the inks inverted.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        BYTE* out = b.FScan0 + ptrdiff_t(cinfo.output_scanline) * b.FStride;
        // Grey and RGB lines are decoded straight into the bitmap; CMYK has four bytes per pixel
        // and needs a row of its own.
        JSAMPROW row = cmyk ? s.FCmykRow.data() : out;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (!cmyk) continue;
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const BYTE* p = s.FCmykRow.data() + 4 * x;
            uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            // Light left by the ink times light left by black, divided by 255 and rounded: 200 and
            // 128 give (25600 + 127) / 255 = 100. Yellow governs blue, magenta green and cyan red,
            // stored in that order.
            out[3 * x] = BYTE((y * k + 127) / 255);
            out[3 * x + 1] = BYTE((m * k + 127) / 255);
            out[3 * x + 2] = BYTE((c * k + 127) / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    b.FDpiX = DpiOf(cinfo.density_unit, cinfo.X_density);
    b.FDpiY = DpiOf(cinfo.density_unit, cinfo.Y_density);
    return true;
}

// The writing side's counterpart of ReadState; FLine is kept here so that it is freed even after a
// jump.
struct WriteState {
    jpeg_compress_struct FInfo;
    ErrorManager FError;
    Destination FDestination;
    std::vector<ARGB> FLine;
};

bool WritePicture(WriteState& s, GpImage* image, int quality) {
    jpeg_compress_struct& cinfo = s.FInfo;
    // A failed write in the destination functions returns here as well, by way of ErrorExit.
    if (setjmp(s.FError.FJump)) return false;
    cinfo.image_width = JDIMENSION(image->FWidth);
    cinfo.image_height = JDIMENSION(image->FHeight);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX; // a straight ARGB word in memory; alpha is dropped
    // The defaults depend on in_color_space, so that is set first. Quality and density come after,
    // because this call would reset them.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to 8-bit values, which baseline decoders need at low
    // quality.
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Unit 1, dots per inch, is what DpiOf expects when the file is read again. The fields hold
    // whole numbers, so 96.01 is stored as 96.
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(std::lround(image->FDpiX));
    cinfo.Y_density = UINT16(std::lround(image->FDpiY));
    jpeg_start_compress(&cinfo, TRUE);
    s.FLine.resize(size_t(image->FWidth));
    // next_scanline is advanced by jpeg_write_scanlines, which makes it the row to convert as
    // well.
    while (cinfo.next_scanline < cinfo.image_height) {
        ReadArgbRow(image->FPixelFormat, image->FPalette,
                    image->FScan0 + ptrdiff_t(cinfo.next_scanline) * image->FStride, image->FWidth,
                    s.FLine.data());
        JSAMPROW row = reinterpret_cast<JSAMPROW>(s.FLine.data());
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

// The quality asked for in the parameters: a single LONG 0..100; other parameters are not for this encoder.
GpStatus QualityOf(const EncoderParameters* params, int* quality) {
    *quality = kDefaultQuality;
    // No parameters leave the default in place, as does a list without a quality entry.
    if (!params) return Ok;
    for (UINT i = 0; i < params->Count; ++i) {
        const EncoderParameter& p = params->Parameter[i];
        // Entries with another identifier are passed over; a quality of the wrong type, count or
        // range is an error. If quality occurs twice, the last value counts.
        if (!(p.Guid == EncoderQuality)) continue;
        if (p.Type != EncoderParameterValueTypeLong || p.NumberOfValues != 1 || !p.Value)
            return InvalidParameter;
        const int32_t value = *static_cast<const int32_t*>(p.Value);
        if (value < 0 || value > 100) return InvalidParameter;
        *quality = value;
    }
    return Ok;
}

} // namespace

// Sets up error handling, decompressor and source, then leaves the decoding to ReadPicture. The
// state is on the heap, since it contains the whole input buffer.
GpStatus DecodeJpeg(IStream* stream, GpBitmap** bitmap) {
    auto s = std::make_unique<ReadState>();
    // The error manager must be in place before jpeg_create_decompress, which keeps this pointer
    // and clears the rest of the structure; src is therefore set after it.
    s->FInfo.err = jpeg_std_error(&s->FError.FPublic);
    s->FError.FPublic.error_exit = ErrorExit;
    s->FError.FPublic.output_message = SilentMessage;
    s->FError.FPublic.emit_message = EmitMessage;
    jpeg_create_decompress(&s->FInfo);
    s->FSource.FStream = stream;
    s->FSource.FPublic.init_source = InitSource;
    s->FSource.FPublic.fill_input_buffer = FillInput;
    s->FSource.FPublic.skip_input_data = SkipInput;
    s->FSource.FPublic.resync_to_restart = jpeg_resync_to_restart;
    s->FSource.FPublic.term_source = TermSource;
    // An empty buffer makes libjpeg ask FillInput for the first bytes.
    s->FSource.FPublic.bytes_in_buffer = 0;
    s->FSource.FPublic.next_input_byte = nullptr;
    s->FInfo.src = &s->FSource.FPublic;
    const bool ok = ReadPicture(*s);
    // Runs after success and failure alike, freeing libjpeg's memory; the bitmap is not part of
    // that.
    jpeg_destroy_decompress(&s->FInfo);
    if (!ok || !s->FBitmap) return OutOfMemory;
    *bitmap = s->FBitmap.release();
    return Ok;
}

GpStatus EncodeJpeg(GpImage* image, IStream* stream, const EncoderParameters* params) {
    int quality = kDefaultQuality;
    // Checked first, so a bad parameter leaves the stream untouched.
    if (const GpStatus status = QualityOf(params, &quality); status != Ok) return status;
    auto s = std::make_unique<WriteState>();
    s->FInfo.err = jpeg_std_error(&s->FError.FPublic);
    s->FError.FPublic.error_exit = ErrorExit;
    s->FError.FPublic.output_message = SilentMessage;
    jpeg_create_compress(&s->FInfo);
    s->FDestination.FStream = stream;
    s->FDestination.FPublic.init_destination = InitDestination;
    s->FDestination.FPublic.empty_output_buffer = EmptyOutput;
    s->FDestination.FPublic.term_destination = TermDestination;
    // Set after jpeg_create_compress, which clears the structure except for err.
    s->FInfo.dest = &s->FDestination.FPublic;
    const bool ok = WritePicture(*s, image, quality);
    jpeg_destroy_compress(&s->FInfo);
    // An error from libjpeg itself and a failed stream write both come back as false, so both are
    // reported as Win32Error.
    return ok ? Ok : Win32Error;
}

} // namespace zf
