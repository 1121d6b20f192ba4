#pragma once
// File sizes, searches, whole-file contents, backup copies, comparison and MIME types. No state of their own;
// safe on any thread.

#include <cstdint>
#include <string>

#include "helpers/stream_search.h"
#include "rtl/date_time.h"

namespace zf {

class TStrings;

// The size in bytes from the directory entry, asked of the local disk directly; a name with wildcards gives
// the size of its first match (in name order). -1 when nothing is found; a folder counts 0.
int64_t SizeOfFile(const std::string& fileName);
// The bytes used by a folder: the sizes of all its files at all depths, links not followed; for the root of
// a mounted file system the used space of that file system. 0 on any failure (a missing folder).
int64_t SizeOfFolder(const std::string& folder);
// WideSearchFiles and WideSearchFolders with the same arguments.
bool SearchFiles(const std::string& folder, const std::string& mask, TStrings* list, TDateTime minDate,
                 bool recursive, int maxCount, TStrings* oldFiles);
bool SearchFolders(const std::string& folder, TStrings* list, bool recursive);

// The file's bytes; "" when there is no such file. The file is opened denying others write access; read
// errors pass to the caller.
std::string LoadFileAsString(const std::string& fileName);
// Copies fileName to backupFolder (empty: its own folder, created when missing) as its name with "~"
// appended (photo.jpg~; a name without extension gets ".~": README.~), replacing an older backup. Nothing
// happens when fileName does not exist; stream errors pass to the caller.
void BackupFile(const std::string& fileName, const std::string& backupFolder);
// CompareStreams of the two files (an empty id becomes file2); false, without calling onProgress, when either
// file does not exist. Stream errors pass to the caller.
bool CompareFiles(const std::string& file1, const std::string& file2, const TSimpleProgressEvent& onProgress,
                  const std::string& id, int64_t startPosition);

// The MIME type of the file's extension from the system's shared MIME database (the "*.ext" globs of
// mime/globs2 under $XDG_DATA_HOME and $XDG_DATA_DIRS; extensions compared without regard to case unless
// the database marks a glob case-sensitive). "application/octet-stream" without an extension, for an
// unknown one, or when there is no database.
std::string FileMimeType(const std::string& fileName);

} // namespace zf
