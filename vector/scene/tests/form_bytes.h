#pragma once
// A component written as a form's binary stream, and read back from those bytes.

#include <string>

#include "framework/filer.h"
#include "rtl/memory_stream.h"

namespace zf::testing {

inline std::string FormBytes(TComponent* component) {
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), component);
    return std::string(static_cast<const char*>(stream->Memory()), stream->Size());
}

inline void ReadForm(const std::string& bytes, TComponent* component) {
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), bytes.size());
    stream->SetPosition(0);
    ReadComponent(stream.get(), component);
}

} // namespace zf::testing
