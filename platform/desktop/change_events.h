#pragma once
// The change events of the shell notifier and the directory watch: Flags carries the kind of change, the
// paths are full paths (the old one first for a rename).

#include <cstdint>
#include <functional>
#include <string>

namespace zf {

class TObject;

using TOneParmEvent = std::function<void(TObject* Sender, uint32_t Flags, const std::string& Path1)>;
using TTwoParmEvent =
    std::function<void(TObject* Sender, uint32_t Flags, const std::string& Path1, const std::string& Path2)>;

} // namespace zf
