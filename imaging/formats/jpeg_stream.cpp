/*
 * Connects libjpeg to a TStream through source and destination managers whose callbacks the
 * library calls when its buffer runs empty or full. The two Set functions install a manager in the
 * library's permanent pool and must run before a header is read or compression starts. An
 * exception from the stream is stored in the manager and reported to the library as an ordinary
 * error. After the error exit the caller collects it with TakeJpegStreamError, before destroying
 * the library object that owns the manager.
 */
#include "imaging/formats/jpeg_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

#include "rtl/streams.h"

namespace zf {

namespace {

struct StreamSource {
    // Must stay the first member: the library holds a pointer to this part, and the callbacks cast
    // it back to the whole struct.
    jpeg_source_mgr pub;
    TStream* Stream;
    JOCTET* Buffer;
    // True until the first successful fill; it tells an empty stream from one that ends early.
    bool StartOfFile;
    std::exception_ptr Error;
};

struct StreamDest {
    // First for the same reason as in StreamSource.
    jpeg_destination_mgr pub;
    TStream* Stream;
    JOCTET* Buffer;
    size_t BufferSize;
    std::exception_ptr Error;
};

// Its address also marks the manager as ours, see TakeJpegStreamError.
void InitSource(j_decompress_ptr cinfo) {
    reinterpret_cast<StreamSource*>(cinfo->src)->StartOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    int64_t got = 0;
    try {
        got = src->Stream->Read(src->Buffer, JpegInputBufferSize);
    } catch (...) {
        src->Error = std::current_exception();
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (got <= 0) {
        // No data at all is a fatal error, whereas a stream that ends later gets a warning and a
        // made-up end marker, FF D9, so the decoder finishes with what it has.
        if (src->StartOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->Buffer[0] = 0xFF;
        src->Buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->Buffer;
    src->pub.bytes_in_buffer = size_t(got);
    src->StartOfFile = false;
    return TRUE;
}

// Skipping 5000 bytes with 1000 in the buffer drops those, refills and takes the other 4000 from
// the new data. The loop ends even past the end of the stream, because such a refill still
// supplies two bytes.
void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

// Nothing is given back: the stream stays where the last buffer read left it, which can be beyond
// the end of the JPEG data.
void TermSource(j_decompress_ptr) {}

// The library calls this from jpeg_start_compress, when the picture's size is already set. The
// buffer comes from the image pool, so it goes when that picture is finished or aborted.
void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    dest->BufferSize = JpegOutputBufferFor(cinfo->image_width, cinfo->image_height, cinfo->input_components);
    dest->Buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, dest->BufferSize));
    dest->pub.next_output_byte = dest->Buffer;
    dest->pub.free_in_buffer = dest->BufferSize;
}

// Writes count bytes or ends the compression with the library's write error.
void WriteOut(j_compress_ptr cinfo, size_t count) {
    auto* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    int64_t written = 0;
    try {
        written = dest->Stream->Write(dest->Buffer, int64_t(count));
    } catch (...) {
        dest->Error = std::current_exception();
    }
    // Raised outside the handler, because error_exit jumps away and the caught exception must be
    // released first. A short write without an exception also ends here, with Error left empty.
    if (dest->Error || written != int64_t(count)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    // The whole buffer is written whatever free_in_buffer says, since the library does not bring
    // that field up to date before this call.
    WriteOut(cinfo, dest->BufferSize);
    dest->pub.next_output_byte = dest->Buffer;
    dest->pub.free_in_buffer = dest->BufferSize;
    return TRUE;
}

// Writes the partly filled last buffer: with a size of 65536 and 60000 free, 5536 bytes go out.
void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    size_t used = dest->BufferSize - dest->pub.free_in_buffer;
    if (used > 0) WriteOut(cinfo, used);
}

} // namespace

size_t JpegOutputBufferFor(uint32_t width, uint32_t height, int components) {
    // An eighth of the samples is more than a photograph takes at the usual qualities; the header and its
    // tables come on top.
    const uint64_t samples = uint64_t(width) * height * uint64_t(std::max(components, 1));
    // A 4000 x 3000 picture of 4 components has 48,000,000 samples and asks for 6,000,000 bytes
    // plus the least size, unless the upper limit is smaller. The product is 64-bit because large
    // dimensions would overflow 32 bits.
    return size_t(std::min<uint64_t>(JpegOutputBufferSize, JpegOutputBufferLeast + samples / 8));
}

void SetJpegStreamSource(jpeg_decompress_struct* cinfo, TStream* Stream) {
    // A second call on the same cinfo reuses the manager and its buffer; a src that is already set
    // must therefore be a StreamSource.
    if (!cinfo->src) {
        auto common = reinterpret_cast<j_common_ptr>(cinfo);
        auto* src = static_cast<StreamSource*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(StreamSource)));
        // The pool gives raw memory; the exception holder needs constructing.
        new (src) StreamSource{};
        src->Buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, JpegInputBufferSize));
        cinfo->src = &src->pub;
    }
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    // An empty buffer makes the library call FillInputBuffer for its first byte and drops data
    // left from an earlier stream.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->Stream = Stream;
    src->Error = nullptr;
}

// Counts what the stream still holds plus what is read but unused: size 10000, position 4096 and
// 3500 bytes in the buffer give 9404. The result -1 means unknown, and the caller then skips its
// length check.
int64_t JpegSourceBytesLeft(jpeg_decompress_struct* cinfo) {
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    int64_t size = -1, position = 0;
    try {
        size = src->Stream->Size();
        position = src->Stream->Position();
    } catch (const std::exception&) {
        return -1;
    }
    if (size < 0 || position < 0 || position > size) return -1;
    return size - position + int64_t(src->pub.bytes_in_buffer);
}

void SetJpegStreamDest(jpeg_compress_struct* cinfo, TStream* Stream) {
    // No buffer is allocated yet, as its size depends on the picture; InitDestination does that.
    if (!cinfo->dest) {
        auto common = reinterpret_cast<j_common_ptr>(cinfo);
        auto* dest = static_cast<StreamDest*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(StreamDest)));
        new (dest) StreamDest{};
        cinfo->dest = &dest->pub;
    }
    auto* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    dest->Stream = Stream;
    dest->Error = nullptr;
}

// The managers live in the library's pools, which never run destructors: taking the exception also
// releases the holder's reference, so nothing is left behind when the pool goes.
std::exception_ptr TakeJpegStreamError(jpeg_decompress_struct* cinfo) {
    // An error can come before a source is set, and the cast below is valid for our own manager
    // alone.
    if (!cinfo->src || cinfo->src->init_source != InitSource) return nullptr;
    return std::exchange(reinterpret_cast<StreamSource*>(cinfo->src)->Error, nullptr);
}

std::exception_ptr TakeJpegStreamError(jpeg_compress_struct* cinfo) {
    if (!cinfo->dest || cinfo->dest->init_destination != InitDestination) return nullptr;
    return std::exchange(reinterpret_cast<StreamDest*>(cinfo->dest)->Error, nullptr);
}

std::string JpegErrorText(jpeg_common_struct* cinfo) {
    const jpeg_error_mgr* err = cinfo->err;
    int code = err->msg_code;
    std::string text = "JPEG error";
    if (code >= 0 && code <= 63 && err->jpeg_message_table && code <= err->last_jpeg_message &&
        err->jpeg_message_table[code]) {
        // The placeholders take the message's parameters, as the library's own formatting fills them.
        const char* format = err->jpeg_message_table[code];
        char message[JMSG_LENGTH_MAX];
        const int* i = err->msg_parm.i;
        // The parameters share a union, so the message text decides whether the string or the
        // integers are read. Integers that the format does not use are ignored.
        if (std::strstr(format, "%s"))
            std::snprintf(message, sizeof message, format, err->msg_parm.s);
        else
            std::snprintf(message, sizeof message, format, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7]);
        text += std::string(": ") + message;
    }
    // A code outside the accepted range gives just the number, as in "JPEG error (200)".
    return text + " (" + std::to_string(code) + ")";
}

} // namespace zf
