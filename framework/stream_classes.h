#pragma once
// Memory streams named by purpose: model files, audio, and the data of published binary properties.

#include <cstdint>

#include "rtl/memory_stream.h"

namespace zf {

class TModelStream : public TMemoryStream {
    ZF_CLASS(TModelStream, TMemoryStream)
};

class TAudioStream : public TMemoryStream {
    ZF_CLASS(TAudioStream, TMemoryStream)
};

class TDataMemoryStream : public TMemoryStream {
    ZF_CLASS(TDataMemoryStream, TMemoryStream)
public:
    // Copies count bytes from source's position; count 0 copies the whole of source from its start.
    // One buffer of up to 10 MiB serves the whole copy, so large copies take few calls. Raises EReadError
    // when source delivers fewer bytes than asked. Returns the count copied.
    int64_t CopyFrom(TStream* source, int64_t count) override;

    static constexpr int64_t MaxBufferSize = 10 * 1024 * 1024;
};

} // namespace zf
