#pragma once
// TOMStreamReader: reads a component stream and passes over what an older class cannot take (properties
// it does not publish, paths that lead nowhere, values its properties cannot hold), so that streams
// written by newer versions still load.

#include <string>

#include "rtl/component.h"
#include "rtl/streams.h"

namespace zf {

class TOMStreamReader : public TObject {
    ZF_CLASS(TOMStreamReader, TObject)
public:
    // Reads the root at stream's position into instance and returns instance.
    TComponent* ReadComponent(TStream* stream, TComponent* instance);
};

// Whether the forgiving reader drops a failed property record with this message.
bool IsForgivenReadError(const std::string& message);

} // namespace zf
