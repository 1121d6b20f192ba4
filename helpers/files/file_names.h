#pragma once
// File-name routines: valid names made from any text, a free numbered name beside an existing file, names
// against wildcard masks and forbidden characters, and the long, short and UNC forms of a path.
// Every file test goes through the file system (framework/wide_file.h). "/" and "\" are both folder
// delimiters in the input; names this code builds use "/".

#include <cstdint>
#include <string>
#include <vector>

namespace zf {

struct TMountEntry;

// How much of a file name counts as its extension for UniqueFileName.
enum TMultiDottedExtensionType {
    mdetAllParts = 0, // everything from the first dot of the name: a.tar.gz has ".tar.gz"
    mdetLastPart = 1, // only the part from the last dot: ".gz"
};

// Linux has no short (8.3) names, so both give the name back; kept for callers that still ask.
// ShortFileName: a name that begins with "/" unchanged, else the short path form when the name part is longer
// than maxLength (the name itself when there is none).
std::string ShortFileName(const std::string& fileName, int maxLength);
// A name that begins with "/" unchanged, else GetLongFilename when it holds a "~"; fileName on any failure.
std::string LongFileName(const std::string& fileName);
// The full name of an existing file or folder with every part spelled as the file system reports it ("..",
// "." and "\" resolved; a trailing delimiter kept). fileName unchanged when nothing of that name exists or
// the name holds two delimiters in a row (a UNC name).
std::string GetLongFilename(const std::string& fileName);

// A UNC name ("//server/share/dir/x.jpg", "\\server\share\...") as the name under the mount point of the
// network share it lies on (a cifs mount of //server/share, an nfs mount of server:/share); the name
// unchanged when none is mounted. Shares are compared ignoring case, the first matching mount wins.
std::string UNCToLocalFileName(const std::string& fileName);
std::string UNCToLocalFileName(const std::string& fileName, const std::vector<TMountEntry>& mounts);

// Whether the name part of fileName matches one of masks: a comma or line-break separated list of wildcard
// masks (framework/wildcard.h, ignoring case); "/," stands for a comma inside a mask. Blank masks are passed
// over; an empty list matches nothing.
bool MatchesMultiMask(const std::string& fileName, const std::string& masks);
// Whether the name part of fileName without its extension is a non-empty text free of control characters,
// DEL and the characters " * / : < > ? \ |. The extension is not tested.
bool IsValidFileName(const std::string& fileName);

// The last step of building a file name or path from a text: line breaks removed, trimmed, "\" made "/",
// one trailing delimiter removed, blanks next to delimiters removed, doubled delimiters made single in one
// pass (the leading pair of a UNC name stays). A "%/" in the text is left as it is.
std::string CleanFileNameText(const std::string& text);
// A valid file name made from fileName: accented letters written without accents (e.g. "é" as "e", "Ç" as
// "c", "æ" as "ae"); then, when strict, blanks and the characters ' " ^ & ? * # ! $ , ; | + ` : > < % @ { } [
// ] ¿ ( ) / \ made "_" and the text cut to 64 characters, else only control characters and " * : < > ? \ / |
// made "_"; the result cleaned (CleanFileNameText) and followed by fileName's extension as it stands.
std::string BuildValidFileName(const std::string& fileName, bool strict = true);

// A name that no file or folder has yet, made from fileName: fileName itself when it is free, else
// folder + base + preSeparator + counter + postSeparator + extension for the first free counter from 1 (with
// numberLength >= 2 written with leading zeros to numberLength digits). A base that already ends in a
// counter (photo(001)) counts on from it (photo(002)). The counter gets at most one digit more than
// numberLength: when that name is taken too, no free name is left and EFCreateError is raised rather than a
// taken name handed back. Calls run one after the other; the file is not created, so the name may be taken
// by the time the caller writes it.
std::string UniqueFileName(const std::string& fileName, int numberLength = 3,
                           const std::string& preSeparator = "(", const std::string& postSeparator = ")",
                           TMultiDottedExtensionType extType = mdetAllParts);

} // namespace zf
