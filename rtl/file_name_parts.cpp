/*
 * Cuts path texts by position alone; only the two existence checks at the end ask the file system.
 * The searches give 1-based positions with 0 for none, so one number is both the length of the
 * folder part and the 0-based start of the name. ExtractFileExt and ChangeFileExt share one search
 * and so agree on where an extension starts.
 */
#include "rtl/file_name_parts.h"

#include <sys/stat.h>

namespace zf {

namespace {

bool IsDelimiter(char c) {
    return c == '/' || c == '\\';
}

// The 1-based index of the last folder delimiter (or of a dot too, when `dot`), 0 when none.
size_t LastSeparator(std::string_view s, bool dot) {
    // For "a/b.c" this stops at 2, or at 4 when dots count.
    size_t i = s.size();
    while (i > 0 && !IsDelimiter(s[i - 1]) && !(dot && s[i - 1] == '.')) --i;
    return i;
}

// The 1-based index of the dot that starts the extension, 0 when the name has none.
size_t ExtensionDot(std::string_view s) {
    size_t i = LastSeparator(s, true);
    // Meeting a folder delimiter first means that a dot further left belongs to a folder, as in
    // "a.b/c".
    if (i == 0 || s[i - 1] != '.') return 0;
    // The test for 1 comes first because s[i - 2] would lie before the text.
    bool startsName = i == 1 || IsDelimiter(s[i - 2]);
    return startsName ? 0 : i;
}

} // namespace

bool IsPathDelimiter(std::string_view path, int64_t index) {
    return index > 0 && index <= static_cast<int64_t>(path.size()) && IsDelimiter(path[static_cast<size_t>(index - 1)]);
}

std::string ExtractFileName(std::string_view fileName) {
    return std::string(fileName.substr(LastSeparator(fileName, false)));
}

std::string ExtractFileExt(std::string_view fileName) {
    size_t dot = ExtensionDot(fileName);
    return dot == 0 ? std::string() : std::string(fileName.substr(dot - 1));
}

std::string ExtractFilePath(std::string_view fileName) {
    return std::string(fileName.substr(0, LastSeparator(fileName, false)));
}

std::string ExtractFileDir(std::string_view fileName) {
    size_t i = LastSeparator(fileName, false);
    // Drops a single delimiter but keeps a root or a doubled one: "/usr/x" gives "/usr", "/x"
    // gives "/".
    if (i > 1 && IsDelimiter(fileName[i - 1]) && !IsDelimiter(fileName[i - 2])) --i;
    return std::string(fileName.substr(0, i));
}

std::string ExtractFileDrive(std::string_view fileName) {
    size_t l = fileName.size();
    if (l < 2 || !IsDelimiter(fileName[0]) || !IsDelimiter(fileName[1])) return {};
    size_t i = 2;
    while (i < l && !IsDelimiter(fileName[i])) ++i;
    ++i;
    while (i < l && !IsDelimiter(fileName[i])) ++i;
    // For "//server" the step over the absent delimiter leaves i at 9 with l at 8, hence the min.
    return std::string(fileName.substr(0, std::min(i, l)));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
    size_t dot = ExtensionDot(fileName);
    // The old dot goes too, so the extension must bring its own; an empty one just removes the
    // old.
    std::string r(dot == 0 ? fileName : fileName.substr(0, dot - 1));
    return r.append(extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    // An empty path becomes "/", the root.
    if (r.empty() || !IsDelimiter(r.back())) r += '/';
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    if (!path.empty() && IsDelimiter(path.back())) path.remove_suffix(1);
    return std::string(path);
}

std::string IncludeLeadingPathDelimiter(std::string_view path) {
    return path.empty() || !IsDelimiter(path.front()) ? "/" + std::string(path) : std::string(path);
}

std::string ExcludeLeadingPathDelimiter(std::string_view path) {
    if (!path.empty() && IsDelimiter(path.front())) path.remove_prefix(1);
    return std::string(path);
}

bool FileExists(const std::string& fileName) {
    struct stat st;
    // stat() follows links, so a dangling link counts as absent, as does a path that cannot be
    // reached.
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& directory) {
    struct stat st;
    return !directory.empty() && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace zf
