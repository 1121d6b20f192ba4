#pragma once
// A private temporary folder that is removed with everything in it when the scope ends.

#include <filesystem>
#include <string>

namespace zf::testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // The path of a name inside the folder, as UTF-8 text.
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// Whole file contents as bytes; throws std::runtime_error when the file cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace zf::testkit
