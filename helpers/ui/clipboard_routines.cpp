/*
 * Moves text and binary streams between the program and the clipboard, and reads the program's
 * text resources. The format numbers stay 0 until RegisterHelperClipboardFormats has run. The
 * stream routines first turn a number into its registered name, and an empty name ends the call
 * before the clipboard is touched. Text resources pass through a memory stream that
 * LoadResourceStream fills; a missing resource leaves it empty.
 */
#include "helpers/ui/clipboard_routines.h"

#include "helpers/files/public_functions.h"
#include "platform/lcl/clipboard.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/resource_stream.h"

namespace zf {

int OctetStreamClipboardFormat = 0;
int PlainTextClipboardFormat = 0;

namespace {

std::string FormatName(int Format) {
    return ClipboardFormatName(Format == -1 ? OctetStreamClipboardFormat : Format);
}

} // namespace

void RegisterHelperClipboardFormats() {
    OctetStreamClipboardFormat = RegisterClipboardFormat("application/octet-stream");
    PlainTextClipboardFormat = RegisterClipboardFormat("text/plain");
}

void CopyTextToClipboard(const std::string& Text) {
    Clipboard()->SetAsText(Text);
}

bool CopyStreamToClipboard(TStream* Stream, int Format) {
    const std::string name = FormatName(Format);
    if (name.empty() || !Stream) return false;
    // The copy starts at the beginning wherever the stream stood, so the caller's position is not
    // kept.
    Stream->SetPosition(0);
    Clipboard()->SetFormat(name, *Stream);
    return true;
}

void CopyStreamFromClipboard(TStream* Stream, int Format) {
    const std::string name = FormatName(Format);
    // The message names the default format whichever was asked for.
    if (name.empty() || !Stream || !Clipboard()->GetFormat(name, *Stream))
        throw Exception("CopyStreamFromClipboard: could not find application/octet stream on clipboard!");
}

bool ClipBoardHasStream(int Format) {
    const std::string name = FormatName(Format);
    return !name.empty() && Clipboard()->HasFormat(name);
}

void LoadResourceStream(const std::string& Name, const std::string& ResType, TStream* Stream) {
    if (!Stream || !ResourceExists(Name, ResType)) return;
    TResourceStream resource(Name, ResType);
    // A count of 0 asks for the whole resource, not for nothing.
    Stream->CopyFrom(&resource, 0);
}

std::string LoadResourceString(const std::string& Name, bool Encrypted) {
    Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    LoadResourceStream(Name, Encrypted ? "ENCTEXT" : "TEXT", stream.get());
    if (Encrypted) return DecodeFromStream(stream.get());
    if (stream->Size() == 0) return {};
    std::string text(static_cast<const char*>(stream->Memory()), size_t(stream->Size()));
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

} // namespace zf
