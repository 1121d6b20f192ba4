#pragma once
// For the processor's own sources: the filter that masks naming files hand their expanded values through, and
// the check of the names they come out as.

#include <string>

namespace zf {

class TObject;

// A value taken from the picture's metadata may not lead out of the folder the user's mask names: "/", "\"
// and ".." are dropped from it. The macros of the picture's own location ("%File...") keep their values.
void KeepValueInFolder(TObject* sender, const std::string& name, std::string& text);

// Whether a mask names a place from the root before it is expanded: it starts with "/", or with the
// picture's own location (the "%File..." values keep their "/"). A value that comes out empty, "/" or ".."
// at its start never makes a name absolute. "\" counts as "/".
bool MaskIsAbsolute(const std::string& mask, const std::string& expanded);
// Raises when expanded, what a mask that names a file or folder came out as, starts at the root though the
// mask does not (a value at its start came out empty): nothing is read or written under such a name.
void CheckMaskedName(const std::string& mask, const std::string& expanded);

} // namespace zf
