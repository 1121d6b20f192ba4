#pragma once
// Resources compiled into the program: each is a block of bytes registered under a type and a name
// (both compared ignoring ASCII case, as resource names are), and read through a TResourceStream.
//
//   static const unsigned char kLogo[] = {...};
//   RegisterResource("LOGO", "PNG", std::string_view(reinterpret_cast<const char*>(kLogo), sizeof kLogo));
//   TResourceStream logo("LOGO", "PNG");

#include <string>
#include <string_view>

#include "rtl/memory_stream.h"

namespace zf {

ZF_DECLARE_EXCEPTION(EResNotFound, Exception)

// Registers (or replaces) a resource; the bytes are copied. Safe to call from any thread.
void RegisterResource(const std::string& name, const std::string& type, std::string_view bytes);
bool ResourceExists(const std::string& name, const std::string& type);

// Reads a registered resource. Writing raises EStreamError ("Writing to TResourceStream is not supported").
class TResourceStream : public TCustomMemoryStream {
    ZF_CLASS(TResourceStream, TCustomMemoryStream)
public:
    // Raises EResNotFound ('Resource "name" not found').
    TResourceStream(const std::string& name, const std::string& type);

private:
    std::shared_ptr<const std::string> FData; // keeps the bytes alive if the resource is replaced meanwhile
};

} // namespace zf
