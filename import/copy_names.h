#pragma once
// The text rules of copy targets: a path cleaned of line breaks, blanks around separators and doubled
// separators, and a macro value made safe to stand inside one name of a path.

#include <string>

namespace zf {

// Line breaks removed; trimmed; "\" becomes "/"; no trailing "/"; blanks around separators dropped; doubled
// separators made single, except the leading "//" of a network path. The block-end macro text "%/" is kept.
std::string CleanPath(const std::string& path);

// Whether the macro names a folder of the user or of the program (%WinDirMyPictures, %ProgramDir and the
// like): its value is a whole path and keeps its separators.
bool IsFolderMacro(const std::string& macroName);

// A macro value without separators, ".." or control characters, so that a value read from a card or
// typed as an event name can never name another folder: folders come from the mask and the folder macros
// alone.
std::string SafePathValue(const std::string& value);

} // namespace zf
