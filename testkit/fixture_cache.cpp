#include "testkit/fixture_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "testkit/shell_words.h"

namespace fs = std::filesystem;

namespace zf::testkit {

namespace {

// The build folder's cache: found from the test program's own place, up to the folder CMake configured.
const fs::path& CacheFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !ec && dir != dir.root_path();
             dir = dir.parent_path())
            if (fs::exists(dir / "CMakeCache.txt", ec)) return dir / "fixture-cache";
        return fs::path();
    }();
    return folder;
}

struct TKey {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    void Add(const void* data, size_t size) {
        for (const unsigned char* p = static_cast<const unsigned char*>(data); size--; ++p) hash = (hash ^ *p) * 1099511628211ull;
    }
    void Add(const std::string& text) {
        Add(text.data(), text.size());
        Add("\0", 1);
    }
};

// The key of a command line: its words, with the picture written named by its file name alone (the folder is a
// test's temporary one) and each input file by its contents.
std::optional<std::pair<std::string, fs::path>> KeyOf(const std::string& command) {
    auto words = ShellWords(command);
    if (!words || words->size() < 3 || words->front() != "convert") return std::nullopt;
    const std::string& last = words->back();
    // Written to the standard output or to numbered files: not one picture to keep.
    if (last == "-" || last.ends_with(":-") || last.find('%') != std::string::npos) return std::nullopt;
    const size_t colon = last.find(':');
    const std::string prefix = colon != std::string::npos && colon < last.find('/') ? last.substr(0, colon + 1) : "";
    const fs::path output = last.substr(prefix.size());
    if (!output.is_absolute()) return std::nullopt;
    TKey key;
    key.Add(prefix + output.filename().string());
    for (size_t i = 0; i + 1 < words->size(); ++i) {
        const std::string& word = (*words)[i];
        key.Add(word);
        std::error_code ec;
        const fs::file_status status = fs::status(word, ec);
        if (fs::is_directory(status)) return std::nullopt;
        // An input named with a format, a frame or a folder that is not a plain file would be keyed by its name only.
        if (!fs::is_regular_file(status) && word.find_first_of("/[") != std::string::npos) return std::nullopt;
        if (fs::is_regular_file(status)) {
            std::ifstream in(word, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            key.Add(bytes);
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key.hash));
    return std::make_pair(std::string(name), output);
}

} // namespace

std::optional<std::string> RunThroughFixtureCache(const std::string& command, const TToolRun& run, int* exitStatus) {
    if (CacheFolder().empty()) return std::nullopt;
    const auto key = KeyOf(command);
    if (!key) return std::nullopt;
    const fs::path kept = CacheFolder() / key->first;
    const fs::path& output = key->second;
    std::error_code ec;
    if (fs::is_regular_file(kept, ec) &&
        fs::copy_file(kept, output, fs::copy_options::overwrite_existing, ec)) {
        if (exitStatus) *exitStatus = 0;
        return std::string();
    }
    int status = -1;
    std::string text = run(&status);
    if (exitStatus) *exitStatus = status;
    if (status == 0 && text.empty() && fs::is_regular_file(output, ec)) {
        // Kept under a name of its own first, so that programs running side by side never read half a picture.
        fs::create_directories(CacheFolder(), ec);
        const fs::path part = kept.string() + "." + std::to_string(::getpid()) + "." + std::to_string(std::random_device()());
        if (fs::copy_file(output, part, ec)) fs::rename(part, kept, ec);
        if (ec) fs::remove(part, ec);
    }
    return text;
}

} // namespace zf::testkit
