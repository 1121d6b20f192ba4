/*
 * Wraps zlib's deflate and inflate in loops that pass stream data through two buffers of ChunkSize
 * bytes, so memory use does not grow with the data. Compress rewinds its source, while Decompress
 * starts where the source stands. The free functions at the end go through ReplaceContent, which
 * rewinds the source, empties the destination and detours through memory when both are one stream.
 * Failures surface as exceptions, and small guard structs release zlib's state on the way out.
 */
#include "framework/compressor.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCompressor)

namespace {

std::string ZlibMessage(const z_stream& z, int err) {
    // zlib leaves msg null for many errors; zError then supplies the general text for the code.
    if (z.msg) return z.msg;
    return zError(err);
}

// Ends the zlib stream whatever way the work ends.
struct TDeflateEnd {
    z_stream* Z;
    ~TDeflateEnd() { deflateEnd(Z); }
};
struct TInflateEnd {
    z_stream* Z;
    ~TInflateEnd() { inflateEnd(Z); }
};

} // namespace

void TCompressor::Compress(TStream* source, TStream* dest) {
    source->SetPosition(0);
    z_stream z{};
    int err = deflateInit(&z, Z_DEFAULT_COMPRESSION);
    if (err != Z_OK) throw ECompressionError(ZlibMessage(z, err));
    // Set up only after deflateInit succeeded, so deflateEnd runs on an initialised state, also
    // when a read or write throws.
    TDeflateEnd end{&z};
    auto in = std::make_unique<uint8_t[]>(ChunkSize);
    auto out = std::make_unique<uint8_t[]>(ChunkSize);
    int flush = Z_NO_FLUSH;
    do {
        int64_t n = source->Read(in.get(), ChunkSize);
        if (n <= 0) {
            // An empty read still goes through deflate once more with Z_FINISH, which writes out
            // what zlib holds back and the checksum. An empty source therefore gives a valid zlib
            // stream too.
            n = 0;
            flush = Z_FINISH;
        }
        z.next_in = in.get();
        z.avail_in = static_cast<uInt>(n);
        // A completely filled buffer may mean more output is waiting, so deflate is called again
        // until it leaves room.
        do {
            z.next_out = out.get();
            z.avail_out = ChunkSize;
            err = deflate(&z, flush);
            if (err == Z_STREAM_ERROR) throw ECompressionError(ZlibMessage(z, err));
            dest->WriteBuffer(out.get(), ChunkSize - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
}

bool TCompressor::Decompress(TStream* source, TStream* dest, int64_t maxOutput) {
    // A few crafted bytes can ask for gigabytes: the output stops at an absolute bound.
    if (maxOutput < 0 || maxOutput > MaxOutput) maxOutput = MaxOutput;
    int64_t written = 0;
    z_stream z{};
    int err = inflateInit(&z);
    if (err != Z_OK) throw EDecompressionError(ZlibMessage(z, err));
    TInflateEnd end{&z};
    auto in = std::make_unique<uint8_t[]>(ChunkSize);
    auto out = std::make_unique<uint8_t[]>(ChunkSize);
    for (;;) {
        // Input can be left over when the last round filled the output buffer; reading then would
        // overwrite it.
        if (z.avail_in == 0) {
            int64_t n = source->Read(in.get(), ChunkSize);
            if (n <= 0) throw EDecompressionError("Unexpected end of compressed data");
            z.next_in = in.get();
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = out.get();
        z.avail_out = ChunkSize;
        err = inflate(&z, Z_NO_FLUSH);
        if (err != Z_OK && err != Z_STREAM_END && err != Z_BUF_ERROR)
            throw EDecompressionError(ZlibMessage(z, err));
        const int64_t produced = ChunkSize - z.avail_out;
        written += produced;
        // Checked before the write, so dest never receives more than maxOutput bytes. With a limit
        // of 100, exactly 100 pass and the 101st raises.
        if (written > maxOutput)
            throw EDecompressionError("Decompressed data exceeds the limit of " + std::to_string(maxOutput) +
                                      " bytes");
        dest->WriteBuffer(out.get(), produced);
        if (err == Z_STREAM_END) {
            // Leave source just after the zlib data, for data that follows it.
            if (z.avail_in > 0) source->Seek(-static_cast<int64_t>(z.avail_in), soCurrent);
            return true;
        }
    }
}

namespace {

// Runs work from source into dest, or through a temporary stream when they are one stream; dest is emptied
// first and ends at position 0.
template <class Work> void ReplaceContent(TStream* source, TStream* dest, Work work) {
    source->SetPosition(0);
    // Emptying dest first would destroy the input when both are the same stream.
    if (source == dest) {
        Owned<TMemoryStream> temp = MakeOwned<TMemoryStream>();
        work(source, temp.get());
        dest->SetSize(0);
        dest->SetPosition(0);
        dest->CopyFrom(temp.get(), 0);
    } else {
        dest->SetSize(0);
        dest->SetPosition(0);
        work(source, dest);
    }
    dest->SetPosition(0);
}

} // namespace

void CompressStream(TStream* source, TStream* dest, int level) {
    (void)level;
    ReplaceContent(source, dest, [](TStream* s, TStream* d) { TCompressor().Compress(s, d); });
}

void DecompressStream(TStream* source, TStream* dest) {
    ReplaceContent(source, dest, [](TStream* s, TStream* d) { TCompressor().Decompress(s, d); });
}

} // namespace zf
