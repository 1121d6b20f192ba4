#pragma once
// libtiff bound to a TStream through TIFFClientOpen, and libtiff's warning and error messages routed to two
// hooks instead of the library's own printing.

#include <functional>
#include <string>

struct tiff;

namespace zf {

class TStream;

// A handle on the stream under the name "Stream", or nullptr when the library refuses it (for reading: no
// TIFF header or no readable first directory). Mode "rm" reads without memory mapping, "w" writes. The
// caller closes the handle with TIFFClose; the stream stays the caller's. An exception of the stream inside
// the library's calls counts as nothing read or written.
tiff* TIFFOpenStream(TStream* Stream, const char* Mode);

// Receive the library's formatted warnings and errors (module, text). Unset, the messages are dropped.
using TTIFFMessageHook = std::function<void(const std::string& Module, const std::string& Text)>;
extern TTIFFMessageHook TIFFWarningHook;
extern TTIFFMessageHook TIFFErrorHook;

// Installs the warning and error handlers that feed the hooks; part of InitImageFormats.
void InitTIFFStreams();

} // namespace zf
