#pragma once
// The path-text primitives of the local disk: name parts, extensions, relative and expanded names.
// They look only at the text, never at the disk (WideExpandFileName reads the current folder).
//
// "/" and "\" are both folder delimiters: a "\" in stored data or user input is accepted, and the disk
// primitives turn it into "/" before a name reaches the system (LocalFileName). There are no drive
// letters here, so ":" is an ordinary character of a name; the drive part of a name is only the share
// of a name that begins with two delimiters ("//server/share"), which Linux treats as a plain path.

#include <string>
#include <string_view>

namespace zf::local_file {

// The delimiter that the routines append.
inline constexpr char PathDelimiter = '/';

inline bool IsPathDelimiterChar(char c) {
    return c == '/' || c == '\\';
}

// name with every "\" turned into "/": the form handed to the system.
std::string LocalFileName(std::string_view name);

// "/" appended unless the name ends with "/" or "\"; an empty name gives "/".
std::string WideIncludeTrailingBackslash(std::string_view name);
// One final "/" or "\" removed ("/" gives an empty text).
std::string WideExcludeTrailingBackslash(std::string_view name);

// The part up to and including the last delimiter; empty when there is none.
std::string WideExtractFilePath(std::string_view name);
// WideExtractFilePath without its final delimiter, unless that delimiter is the first character or
// follows another delimiter ("/" stays "/", "//x" gives "//").
std::string WideExtractFileDir(std::string_view name);
// For a name that begins with two delimiters, the text up to the end of the share name ("//server/share");
// else empty.
std::string WideExtractFileDrive(std::string_view name);
// The part after the last delimiter.
std::string WideExtractFileName(std::string_view name);
// From the last "." after the last delimiter, dot included (".profile" is its own extension); else empty.
std::string WideExtractFileExt(std::string_view name);
// The text from the last "." after the last delimiter replaced by extension; without such a dot the
// extension is appended. An empty extension removes the old one.
std::string WideChangeFileExt(std::string_view name, std::string_view extension);
// The file name without folder and extension.
std::string WideExtractFileNameOnly(std::string_view name);
// target relative to the folder of baseName: target unchanged when the drive parts differ, else one
// "../" per folder of the base that the target does not share, the target's own remaining folders and its
// file name. Folder names are compared ignoring case, as the program always has; on Linux two folders
// whose names differ only in case are taken for one here.
std::string WideExtractRelativePath(std::string_view baseName, std::string_view targetName);
// The full path with "/" delimiters: a relative name resolved against the current folder, "." and ".."
// parts removed (".." at the root stays at the root). The disk is not consulted for links.
std::string WideExpandFileName(std::string_view name);
// Linux has no short (8.3) names: the name itself.
std::string WideExtractShortPathName(std::string_view name);

} // namespace zf::local_file
