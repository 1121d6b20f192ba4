#include "framework/component_stream_reader.h"

#include "framework/filer.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TOMStreamReader)

namespace {

class TForgivingReader : public TReader {
public:
    using TReader::TReader;

protected:
    bool Error(const std::string& message) override { return IsForgivenReadError(message); }
};

} // namespace

bool IsForgivenReadError(const std::string& message) {
    std::string lower = LowerCase(message);
    for (const char* part :
         {"invalid property ", " does not exist", "unknown property", "invalid value for property"})
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

TComponent* TOMStreamReader::ReadComponent(TStream* stream, TComponent* instance) {
    TForgivingReader reader(stream);
    return reader.ReadRootComponent(instance);
}

} // namespace zf
