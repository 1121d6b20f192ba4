/*
 * Creates a uniquely named folder for one scope, and moves whole files as raw bytes in binary
 * mode, so that no line end is translated.
 */
#include "testkit/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace zf::testkit {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zf-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern itself, so FPath can take it only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With ec a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(FPath, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zf::testkit
