/*
 * Converts between local file paths and text/uri-list text, and stores the image that a drag shows
 * under the pointer. ParseUriList cuts the text into lines, and LocalPathOfUri checks scheme and
 * host before decoding, answering an empty string for whatever is to be left out. MakeUriList
 * encodes in the other direction, so an absolute path without control characters survives a round
 * trip. The conversions work on bytes and keep no state between calls.
 */
#include "platform/lcl/dragdrop.h"

namespace zf {

ZF_PUBLISHED(TExternalDragData) {}
ZF_PUBLISHED(TDragObject) {}

void TDragObject::SetDragImage(const uint32_t* Pixels, int Width, int Height, int HotSpotX, int HotSpotY) {
    // Null pixels or a size below one clear the image, so FPixels holds exactly FWidth * FHeight
    // entries afterwards.
    if (!Pixels || Width <= 0 || Height <= 0) {
        FPixels.clear();
        FWidth = FHeight = 0;
    } else {
        // The pixels are copied, so the caller may release its buffer. Widening before the
        // multiplication keeps large sizes from overflowing int.
        FPixels.assign(Pixels, Pixels + static_cast<size_t>(Width) * static_cast<size_t>(Height));
        FWidth = Width;
        FHeight = Height;
    }
    FHotSpot = {HotSpotX, HotSpotY};
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes text; a "%" not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "%41" i is 0 and 2 is below 3, so it decodes to
        // "A", while a trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The local path of a file: URI, or "" for another scheme or a remote host.
std::string LocalPathOfUri(std::string_view uri) {
    if (!StartsWithNoCase(uri, "file:")) return {};
    std::string_view rest = uri.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return {};
        std::string_view host = rest.substr(0, slash);
        // The length test is needed because StartsWithNoCase alone would also take a host such as
        // "localhost.example".
        if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) return {};
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with("/")) return {};
    // A fragment or query has no meaning for a local file name; "#" and "?" in names arrive encoded.
    std::string path = PercentDecode(rest);
    // An encoded NUL would end the name early wherever it goes next; no dropped name carries a control
    // character.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    return path;
}

} // namespace

std::vector<std::string> ParseUriList(std::string_view UriList) {
    std::vector<std::string> paths;
    size_t pos = 0;
    while (pos < UriList.size()) {
        size_t end = UriList.find('\n', pos);
        if (end == std::string_view::npos) end = UriList.size();
        std::string_view line = UriList.substr(pos, end - pos);
        // Moves on before the checks below, so that a skipped line cannot stall the loop.
        pos = end + 1;
        // Besides the CR of a CR LF ending, this drops a terminating NUL that may be counted in
        // the dragged data.
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t' || line.back() == '\0'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string path = LocalPathOfUri(line);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

std::string MakeUriList(const std::vector<std::string>& Paths) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::string& path : Paths) {
        out += "file://";
        for (unsigned char c : path) {
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        out += "\r\n";
    }
    return out;
}

} // namespace zf
