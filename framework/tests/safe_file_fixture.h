#pragma once
// A private temporary folder for the program: TMPDIR points at it while the object lives, so tests see
// exactly which temporary files a save leaves behind.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "testkit/temp_dir.h"

namespace zf::testkit {

class PrivateTempFolder {
public:
    // base: the folder to make the private one in; the system's temporary folder when empty.
    explicit PrivateTempFolder(const std::filesystem::path& base = {}) {
        if (base.empty()) {
            FOwn.emplace();
            FPath = FOwn->Path();
        } else {
            FPath = base / ("zf-tmp-" + std::to_string(::getpid()));
            std::filesystem::create_directories(FPath);
            FRemove = true;
        }
        if (const char* old = std::getenv("TMPDIR")) FOld = old;
        ::setenv("TMPDIR", FPath.c_str(), 1);
    }
    ~PrivateTempFolder() {
        if (FOld)
            ::setenv("TMPDIR", FOld->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        if (FRemove) std::filesystem::remove_all(FPath, ec);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // The names in the folder, sorted.
    std::vector<std::string> Files() const { return FilesIn(FPath); }

    static std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::optional<TempDir> FOwn;
    std::filesystem::path FPath;
    bool FRemove = false;
    std::optional<std::string> FOld;
};

} // namespace zf::testkit
