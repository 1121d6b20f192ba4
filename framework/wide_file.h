#pragma once
// The routines through which every part of the program touches files, folders and path texts. Each asks
// ActiveFileSystem() for the active file system on every call and hands its arguments unchanged to the
// operation of the same name (file_system.h tells what the local disk does); nothing is added: no retry,
// no notification, no caching. The path routines take "/" and "\" as folder delimiters and never look at
// the disk.

#include <cstdint>
#include <string>

#include "framework/file_system.h"

namespace zf {

class TStrings;

// The per-user application-data folder with a trailing delimiter, or empty.
std::string WideGetAppDataDir();
// The program's folder with a trailing delimiter.
std::string WideGetAppDir();
// "/" appended unless the name ends with "/" or "\"; an empty name gives "/".
std::string WideIncludeTrailingBackslash(const std::string& name);
// One final "/" or "\" removed.
std::string WideExcludeTrailingBackslash(const std::string& name);
inline std::string WideIncludeTrailingPathDelimiter(const std::string& name) {
    return WideIncludeTrailingBackslash(name);
}
inline std::string WideExcludeTrailingPathDelimiter(const std::string& name) {
    return WideExcludeTrailingBackslash(name);
}
// False for a folder.
bool WideFileExists(const std::string& name);
THandle WideFileOpen(const std::string& name, uint16_t mode);
THandle WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights);
int64_t WideFileRead(THandle handle, void* buffer, int64_t count);
int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count);
int64_t WideFileSeek(THandle handle, int64_t offset, int origin);
bool WideFileTruncate(THandle handle, int64_t size);
void WideFileClose(THandle handle);
int32_t WideFileGetAttr(const std::string& name);
int32_t WideFileSetAttr(const std::string& name, int32_t attributes);
int32_t WideFileSetDate(const std::string& name, int32_t dosDate);
std::string WideExpandFileName(const std::string& name);
bool WideCopyFile(const std::string& source, const std::string& target, bool failIfExists);
// Rename, else copy and delete.
bool WideMoveFile(const std::string& source, const std::string& target);
bool WideDeleteFile(const std::string& name);
// Across drives or file systems a move.
bool WideRenameFile(const std::string& oldName, const std::string& newName);
std::string WideExtractFileExt(const std::string& name);
bool WideFileSetReadOnly(const std::string& name, bool readOnly);
bool WideDirectoryExists(const std::string& name);
std::string WideChangeFileExt(const std::string& name, const std::string& extension);
std::string WideExtractRelativePath(const std::string& baseName, const std::string& targetName);
std::string WideExtractFileName(const std::string& name);
std::string WideExtractFileNameOnly(const std::string& name);
std::string WideExtractFilePath(const std::string& name);
std::string WideExtractFileDir(const std::string& name);
std::string WideExtractFileDrive(const std::string& name);
std::string WideGetCurrentDir();
bool WideSetCurrentDir(const std::string& folder);
// Empty name false; existing folder true.
bool WideForceDirectories(const std::string& folder);
int WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec);
int WideFindNext(TXOMSearchRec& rec);
void WideFindClose(TXOMSearchRec& rec);
int32_t WideFileAge(const std::string& name);
bool WideFileIsReadOnly(const std::string& name);
bool WideHasReadAccess(const std::string& name);
bool WideHasWriteAccess(const std::string& name);
bool WideCanWriteToFolder(const std::string& folder);
std::string WideExtractShortPathName(const std::string& name);
// The file-name part of name against mask, ignoring case.
bool WideMatchesMask(const std::string& name, const std::string& mask);
bool WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list, TDateTime minDate,
                     bool recursive, int maxCount, TStrings* oldFiles);
bool WideSearchFolders(const std::string& folder, TStrings* list, bool recursive);

} // namespace zf
