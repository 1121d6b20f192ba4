#pragma once
// The program's own position-sum hash (helpers/hashes.h) of files by name: fingerprints that notice a
// changed file, and checksums. Files are opened through the active file system; a missing or locked file
// raises EFOpenError.

#include <cstdint>
#include <string>

namespace zf {

class TStrings;

// 32 hexadecimal digits: the 16-character hash of the file's first maxBytes bytes (0: all). When maxBytes
// is above 0 and differs from the file's size, the size is mixed in: the hash of the decimal size followed by
// that text. The file is opened denying others write access.
std::string HashStringForFile(const std::string& fileName, int64_t maxBytes);
// 32 hexadecimal digits from the size and three samples of 50 KiB (start, end and middle), so a large file
// is fingerprinted without reading it all.
std::string QuickHashStringForFile(const std::string& fileName);
// 32 hexadecimal digits over HashStringForFile of every file in order; a file that cannot be hashed adds its
// name followed by the error message. A nullptr list gives "".
std::string HashStringForFiles(const TStrings* files, int64_t maxBytes);
// ChecksumForStream of the file (256 hexadecimal digits).
std::string ChecksumForFile(const std::string& fileName);

} // namespace zf
