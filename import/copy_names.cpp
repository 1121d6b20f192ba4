/*
 * Applies the text rules of copy targets by string work alone, without looking at the disk: whole
 * paths are cleaned, and single macro values lose whatever could split or climb a path.
 */
#include "import/copy_names.h"

#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr char kMacroSlash[] = "%/";
constexpr char kStandIn[] = "\x01@";

} // namespace

std::string CleanPath(const std::string& path) {
    std::string s;
    for (char c : path)
        if (c != '\r' && c != '\n') s += c;
    // The macro's slash is hidden before separators are handled, or it would be trimmed and merged
    // like one.
    s = StringReplace(s, kMacroSlash, kStandIn, {rfReplaceAll});
    s = StringReplace(Trim(s), "\\", "/", {rfReplaceAll});
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    // Each part between slashes is trimmed alone: "/a / b" gives "", "a" and "b", joined again as
    // "/a/b".
    if (s.find(" /") != std::string::npos || s.find("/ ") != std::string::npos) {
        std::string rebuilt;
        size_t start = 0;
        for (;;) {
            const size_t slash = s.find('/', start);
            rebuilt += Trim(s.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            rebuilt += '/';
            start = slash + 1;
        }
        s = rebuilt;
    }
    // The network prefix is cut off before doubled slashes are merged: "//srv//x" becomes
    // "//srv/x".
    const bool network = s.rfind("//", 0) == 0;
    std::string rest = network ? s.substr(2) : s;
    while (rest.find("//") != std::string::npos) rest = StringReplace(rest, "//", "/", {rfReplaceAll});
    s = (network ? "//" : "") + rest;
    return StringReplace(s, kStandIn, kMacroSlash, {rfReplaceAll});
}

bool IsFolderMacro(const std::string& macroName) {
    for (const char* folder : {"%ProgramDir", "%WinDirMyDocuments", "%WinDirMyPictures", "%WinDirDesktop"})
        if (SameText(macroName, folder)) return true;
    return false;
}

std::string SafePathValue(const std::string& value) {
    // Separators go before the dots, because removing one can join two dots: "./." turns into ".."
    // and then into nothing.
    std::string s;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\') continue;
        s += c;
    }
    while (s.find("..") != std::string::npos) s = StringReplace(s, "..", "", {rfReplaceAll});
    return s;
}

} // namespace zf
