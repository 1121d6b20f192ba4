#pragma once
// Loading a shared library without letting its start-up change the caller's floating-point settings.

#include <string>

namespace zf {

// The library's handle (for dlsym), or none when it cannot be loaded. The floating-point environment
// (rounding and exception masks) is kept across the load, as a library's start-up may change it, and
// exceptions it left pending are cleared. errorMode stands for the Windows error mode and is not used:
// Linux shows no dialog for a missing library.
void* WideSafeLoadLibrary(const std::string& fileName, unsigned errorMode = 0);
// Releases a handle of WideSafeLoadLibrary; none does nothing.
void WideFreeLibrary(void* handle);

} // namespace zf
