#pragma once
// Texts and binary streams over the clipboard, and the program's text resources. Binary data travels under
// the format registered for "application/octet-stream" unless the caller names another format number
// (RegisterClipboardFormat); -1 stands for that default.

#include <string>

namespace zf {

class TStream;

// Registered by RegisterHelperClipboardFormats (the helper library's start).
extern int OctetStreamClipboardFormat;
extern int PlainTextClipboardFormat;
void RegisterHelperClipboardFormats();

void CopyTextToClipboard(const std::string& Text);
// The stream's whole content under Format; false for a format number never registered.
bool CopyStreamToClipboard(TStream* Stream, int Format = -1);
// Writes the clipboard's data of Format at the stream's position; raises when the clipboard holds none.
void CopyStreamFromClipboard(TStream* Stream, int Format = -1);
bool ClipBoardHasStream(int Format = -1);

// The program's resource of that name and type (rtl/resource_stream.h) appended to Stream; nothing when the
// program has none.
void LoadResourceStream(const std::string& Name, const std::string& ResType, TStream* Stream);
// A "TEXT" resource up to its first zero byte, or an "ENCTEXT" one decoded; empty when there is none.
std::string LoadResourceString(const std::string& Name, bool Encrypted);

} // namespace zf
