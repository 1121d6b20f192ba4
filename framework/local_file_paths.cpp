/*
 * Splits, joins and resolves path texts by scanning bytes for the two folder delimiters. Two
 * backward scans, one for the last delimiter and one for the extension's dot, serve the routines
 * that take a name apart. The relative and expanding routines instead cut the path into a list of
 * folder names, work on that list and join it again with "/". No state is kept between calls; the
 * only outside input is the process's current folder, read when an empty or relative name is
 * expanded.
 */
#include "framework/local_file_paths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "rtl/string_utils.h"

namespace zf::local_file {

namespace {

// Byte index of the last delimiter, or npos. Delimiters are ASCII, so bytes are safe in UTF-8.
size_t LastDelimiter(std::string_view name) {
    // i runs one past the byte looked at, so the unsigned counter ends the loop at 0 instead of
    // wrapping below it.
    for (size_t i = name.size(); i > 0; --i)
        if (IsPathDelimiterChar(name[i - 1])) return i - 1;
    return std::string_view::npos;
}

// Byte index of the dot that starts the extension, or npos.
size_t ExtensionDot(std::string_view name) {
    for (size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        if (c == '.') return i - 1;
        // A dot in a folder name is no extension: "/a.b/c" stops at the last "/" and has none.
        if (IsPathDelimiterChar(c)) break;
    }
    return std::string_view::npos;
}

// The non-empty folder names of a path text.
std::vector<std::string> SplitFolders(std::string_view path) {
    // Leading, doubled and final delimiters add no part: "//a//b/" gives "a" and "b".
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsPathDelimiterChar(c)) {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has unspecified content, so it is cleared before the next part
            // is gathered.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE means the buffer was too small and is worth doubling; after another error,
        // such as a removed current folder, the root stands in.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

} // namespace

std::string LocalFileName(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

std::string WideIncludeTrailingBackslash(std::string_view name) {
    std::string result(name);
    if (result.empty() || !IsPathDelimiterChar(result.back())) result += PathDelimiter;
    return result;
}

std::string WideExcludeTrailingBackslash(std::string_view name) {
    if (!name.empty() && IsPathDelimiterChar(name.back())) name.remove_suffix(1);
    return std::string(name);
}

std::string WideExtractFilePath(std::string_view name) {
    size_t i = LastDelimiter(name);
    return i == std::string_view::npos ? std::string() : std::string(name.substr(0, i + 1));
}

std::string WideExtractFileDir(std::string_view name) {
    // "/a/b" gives "/a", but "/a" gives "/", as dropping that delimiter would leave no folder at
    // all.
    size_t i = LastDelimiter(name);
    if (i == std::string_view::npos) return {};
    // A delimiter that is the first character or follows another one belongs to the root.
    if (i > 0 && !IsPathDelimiterChar(name[i - 1])) return std::string(name.substr(0, i));
    return std::string(name.substr(0, i + 1));
}

std::string WideExtractFileDrive(std::string_view name) {
    // For "//server/share/x" the first loop stops at 8, the delimiter is stepped over, and the
    // second stops at 14, the end of "share".
    if (name.size() < 2 || !IsPathDelimiterChar(name[0]) || !IsPathDelimiterChar(name[1])) return {};
    size_t i = 2;
    while (i < name.size() && !IsPathDelimiterChar(name[i]))
        ++i; // the server
    if (i < name.size()) ++i;
    while (i < name.size() && !IsPathDelimiterChar(name[i]))
        ++i; // the share
    return std::string(name.substr(0, i));
}

std::string WideExtractFileName(std::string_view name) {
    size_t i = LastDelimiter(name);
    return std::string(i == std::string_view::npos ? name : name.substr(i + 1));
}

std::string WideExtractFileExt(std::string_view name) {
    size_t dot = ExtensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string WideChangeFileExt(std::string_view name, std::string_view extension) {
    size_t dot = ExtensionDot(name);
    std::string result(dot == std::string_view::npos ? name : name.substr(0, dot));
    result += extension;
    return result;
}

std::string WideExtractFileNameOnly(std::string_view name) {
    return WideChangeFileExt(WideExtractFileName(name), "");
}

std::string WideExtractRelativePath(std::string_view baseName, std::string_view targetName) {
    if (AnsiUpperCase(WideExtractFileDrive(baseName)) != AnsiUpperCase(WideExtractFileDrive(targetName)))
        return std::string(targetName);
    // Whatever follows the last delimiter counts as a file name: a base of "/a/b" means folder
    // "/a", and "/a/b/" is needed to mean "b".
    std::vector<std::string> base = SplitFolders(WideExtractFilePath(baseName));
    std::vector<std::string> target = SplitFolders(WideExtractFilePath(targetName));
    size_t shared = 0;
    while (shared < base.size() && shared < target.size() && AnsiSameText(base[shared], target[shared]))
        ++shared;
    // From "/a/b/x.txt" to "/a/c/y.txt" one folder is shared, so "b" costs one "../" and the
    // result is "../c/y.txt".
    std::string result;
    for (size_t i = shared; i < base.size(); ++i)
        result += "../";
    for (size_t i = shared; i < target.size(); ++i)
        result += target[i] + PathDelimiter;
    return result + WideExtractFileName(targetName);
}

std::string WideExpandFileName(std::string_view name) {
    std::string path = LocalFileName(name);
    if (path.empty()) return CurrentFolder();
    if (path[0] != '/') path = WideIncludeTrailingBackslash(CurrentFolder()) + path;
    // Noted before the split, which loses the final delimiter: "/a/./b/../c/" becomes "/a/c/".
    const bool trailing = path.back() == '/';
    std::vector<std::string> kept;
    for (std::string& part : SplitFolders(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string result;
    for (const std::string& part : kept)
        result += "/" + part;
    // One test covers both cases, so a path reduced to the root gets a single "/" even when it
    // ended with a delimiter.
    if (result.empty() || trailing) result += '/';
    return result;
}

std::string WideExtractShortPathName(std::string_view name) {
    return std::string(name);
}

} // namespace zf::local_file
