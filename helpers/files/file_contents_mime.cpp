/*
 * Maps a file's extension to a MIME type through a table read from the system's globs2 files. The
 * first lookup that needs the table builds it, going through the data folders from most to least
 * important; later lookups share it unchanged, so edits to the database are not seen while the
 * program runs. A lookup tries the exact spelling, then the lower-cased one, then settles for the
 * default type.
 */
#include "helpers/files/file_contents.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/wide_file.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr char DefaultMimeType[] = "application/octet-stream";

// The "*.ext" globs of the shared MIME database: extension (without the dot) to type. Globs marked "cs" match
// only in their own letter case; the others are kept lower-cased.
struct TMimeTable {
    // Keys keep their letter case here, so "C" and "c" can stand for different types.
    std::unordered_map<std::string, std::string> CaseSensitive;
    std::unordered_map<std::string, std::string> AnyCase;
};

// The order of the result is the order of precedence: the user's folder comes first, and ReadGlobs
// keeps the first type it meets. Variables that are set but empty count as unset.
std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        // Empty items are skipped: "/a::/b" gives "/a" and "/b".
        if (colon != 0) folders.emplace_back(list.substr(0, colon));
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

// Adds the globs of one globs2 file (lines "weight:type:glob[:flags]", highest weight first); types already
// known keep their place, so the more important folder and the higher weight win.
void ReadGlobs(const std::string& fileName, TMimeTable& table) {
    std::ifstream file(fileName);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t first = line.find(':');
        // Without the test for npos, first + 1 would wrap to 0 and the search would start again at
        // the line's beginning.
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const size_t third = line.find(':', second + 1);
        // For "50:image/png:*.png" the colons lie at 2 and 12, so the type is the 9 characters
        // from 3, and the glob runs to the end of the line.
        const std::string type = line.substr(first + 1, second - first - 1);
        const std::string glob =
            line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
        const std::string flags = third == std::string::npos ? std::string() : line.substr(third + 1);
        if (glob.size() < 3 || glob.compare(0, 2, "*.") != 0) continue;
        const std::string extension = glob.substr(2);
        // The table is searched by whole extension, so a glob with a further wildcard could never
        // be found in it.
        if (extension.find_first_of("*?[") != std::string::npos) continue;
        // emplace leaves an existing key alone; this is what makes the earlier folder and line
        // win.
        if (flags.find("cs") != std::string::npos)
            table.CaseSensitive.emplace(extension, type);
        else
            table.AnyCase.emplace(LowerCase(extension), type);
    }
}

const TMimeTable& MimeTable() {
    // Initialisation of a local static runs once even when several threads arrive together. If it
    // throws, the next call tries again.
    static const TMimeTable table = [] {
        TMimeTable result;
        for (const std::string& folder : DataFolders())
            ReadGlobs(folder + "/mime/globs2", result);
        return result;
    }();
    return table;
}

} // namespace

std::string FileMimeType(const std::string& fileName) {
    try {
        const std::string extension = WideExtractFileExt(fileName);
        // The extension includes its dot, so fewer than two characters means there is none or only
        // a dot.
        if (extension.size() < 2) return DefaultMimeType;
        const TMimeTable& table = MimeTable();
        const std::string key = extension.substr(1);
        // The case-sensitive globs must be asked first. "PNG" without an entry there is then
        // looked up as "png".
        if (auto it = table.CaseSensitive.find(key); it != table.CaseSensitive.end()) return it->second;
        if (auto it = table.AnyCase.find(LowerCase(key)); it != table.AnyCase.end()) return it->second;
    } catch (...) {
    }
    return DefaultMimeType;
}

} // namespace zf
