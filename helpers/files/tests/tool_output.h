#pragma once
// Reading what the system's own tools print (run them with testkit::MustRunTool).

#include <string>

namespace zf::test_tools {

// The first blank-separated word of the first line (the digest of sha256sum and md5sum).
inline std::string FirstWord(const std::string& text) {
    return text.substr(0, text.find_first_of(" \n"));
}

} // namespace zf::test_tools
