#pragma once
// zlib compression of whole streams (RFC 1950: header, deflate data, Adler-32) at zlib's default level.

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/streams.h"

namespace zf {

// The compression library's errors, as the runtime's zlib stream unit names them; messages are zlib's.
ZF_DECLARE_EXCEPTION(EZlibError, EStreamError)
ZF_DECLARE_EXCEPTION(ECompressionError, EZlibError)
ZF_DECLARE_EXCEPTION(EDecompressionError, EZlibError)

class TCompressor : public TObject {
    ZF_CLASS(TCompressor, TObject)
public:
    // Compresses the whole of source (from its start) into dest at dest's position.
    void Compress(TStream* source, TStream* dest);
    // Inflates one zlib stream from source's position into dest; true when done. Data that is not a valid
    // zlib stream (or ends early) raises EDecompressionError, and so does output beyond maxOutput bytes
    // (a caller that knows the size to expect passes it; below 0 or above MaxOutput: MaxOutput).
    bool Decompress(TStream* source, TStream* dest, int64_t maxOutput = -1);

    static constexpr int ChunkSize = 10240;
    // The most any zlib stream may inflate to. Well-compressible data grows by a thousand times and more,
    // so the bound is on the output itself, not on its ratio to the input.
    static constexpr int64_t MaxOutput = int64_t(1) << 30;
};

// Source is positioned at 0; the result replaces dest's content and dest ends at position 0. Source and
// dest may be one stream. level is accepted for the callers' sake; the default level applies.
void CompressStream(TStream* source, TStream* dest, int level = -1);
void DecompressStream(TStream* source, TStream* dest);

} // namespace zf
