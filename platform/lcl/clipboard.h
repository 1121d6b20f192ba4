#pragma once
// The system clipboard (the CLIPBOARD selection): text, pictures as PNG or BMP data, and binary data under
// a format name of the program's own (any name, e.g. "TvxLayeredImage"). Reading waits for the owner's answer
// while the GTK loop runs, so it works also when this program owns the clipboard.

#include <string>
#include <utility>
#include <vector>

#include "rtl/object.h"

namespace zf {

class TStream;

// Format names for the common kinds.
inline constexpr const char* CF_TEXT_UTF8 = "UTF8_STRING";
inline constexpr const char* CF_PNG = "image/png";
inline constexpr const char* CF_BMP = "image/bmp";

class TClipboard : public TObject {
public:
    // Plain text as UTF-8 (offered under every text target the toolkit knows); "" when the clipboard holds
    // none. UTF-8 text comes back byte for byte (CR LF stays); text in older encodings is converted.
    std::string AsText();
    void SetAsText(const std::string& Value);

    // Whether the clipboard offers data under Format (a text format name or CF_TEXT_UTF8 for any text).
    bool HasFormat(const std::string& Format);
    // The format names offered now.
    std::vector<std::string> Formats();

    // Binary data under one format; GetFormat answers false when the format is not offered.
    bool GetFormat(const std::string& Format, std::string& Data);
    void SetFormat(const std::string& Format, const std::string& Data);
    // The same through streams: GetFormat writes at Stream's position; SetFormat reads the rest of Stream.
    bool GetFormat(const std::string& Format, TStream& Stream);
    void SetFormat(const std::string& Format, TStream& Stream);
    // Several formats at once (say a picture as a private format, PNG and BMP; text may be one of them under
    // CF_TEXT_UTF8). Replaces what the clipboard held.
    void SetFormats(const std::vector<std::pair<std::string, std::string>>& FormatsAndData);

    // Empties the clipboard when this program owns it.
    void Clear();
};

// The one clipboard object; needs Application initialised.
TClipboard* Clipboard();

// Numbers for format names, for callers that keep a format as a number: the same name (exact letter case)
// always gives the same number, from $C000 on. Any thread.
int RegisterClipboardFormat(const std::string& Name);
// The name registered under Format; "" for a number never handed out.
std::string ClipboardFormatName(int Format);

} // namespace zf
