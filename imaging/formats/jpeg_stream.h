#pragma once
// libjpeg's source and destination managers over a TStream, so that any stream (a file, memory, a part of a
// camera RAW file) can be decoded and any stream written; and the text of libjpeg's error messages.
//
// The managers are allocated from the library's permanent pool on first use and reused by later calls on
// the same decompressor or compressor. An exception raised by the stream inside a manager is kept by the
// manager and turned into the library's read or write error, so no C++ exception crosses the library;
// TakeJpegStreamError hands it back to the caller once the library has returned.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

struct jpeg_common_struct;
struct jpeg_compress_struct;
struct jpeg_decompress_struct;

namespace zf {

class TStream;

// Bytes read from the stream at a time, and written to it at most at a time.
inline constexpr int JpegInputBufferSize = 10240;
inline constexpr int JpegOutputBufferSize = 102400;
inline constexpr int JpegOutputBufferLeast = 4096;
// The output buffer of one picture: about what a small picture's file takes, so that writing a thumbnail
// does not take (and give back) a large block each time; the bytes written do not depend on it.
size_t JpegOutputBufferFor(uint32_t width, uint32_t height, int components);

// The source reads from the stream's current position. An empty stream is the library's empty-input error;
// a stream that ends early is a premature-end warning followed by a fake end-of-image marker (FF D9).
void SetJpegStreamSource(jpeg_decompress_struct* cinfo, TStream* Stream);
// Bytes the source still has to give: what it holds in its buffer and what the stream has left; -1 when the
// stream cannot tell its size.
int64_t JpegSourceBytesLeft(jpeg_decompress_struct* cinfo);
// The destination writes at the stream's current position; a short write is the library's write error.
void SetJpegStreamDest(jpeg_compress_struct* cinfo, TStream* Stream);

// The stream's exception that ended the last decode or encode, cleared by taking it; null when none.
std::exception_ptr TakeJpegStreamError(jpeg_decompress_struct* cinfo);
std::exception_ptr TakeJpegStreamError(jpeg_compress_struct* cinfo);

// "JPEG error", then ": " and the library's message text for codes 0 to 63 with its placeholders filled,
// then " (code)": for example "JPEG error: Not a JPEG file: starts with 0x89 0x50 (53)".
std::string JpegErrorText(jpeg_common_struct* cinfo);

} // namespace zf
