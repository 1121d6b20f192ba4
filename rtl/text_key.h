#pragma once
// A key of a text for hashed look-ups that match as AnsiSameText does.

#include <string>
#include <string_view>

namespace zf {

// Equal for two texts exactly when AnsiSameText finds them the same (defined beside it).
std::u32string AnsiTextKey(std::string_view s);

} // namespace zf
