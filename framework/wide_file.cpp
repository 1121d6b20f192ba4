/*
 * Forwards file, path and folder calls to the object that ActiveFileSystem gives at that moment,
 * with arguments and results unchanged. Nothing is stored or checked here, so an active file
 * system must exist before the first call, and rules on names, errors and rights are that
 * object's. Handles and search records have to go back to the file system that issued them, so it
 * must not be exchanged while one is open.
 */
#include "framework/wide_file.h"

namespace zf {

std::string WideGetAppDataDir() {
    return ActiveFileSystem()->WideGetAppDataDir();
}
std::string WideGetAppDir() {
    // Going through the object selects its member of the same name; a bare call would recurse into
    // this function.
    return ActiveFileSystem()->WideGetAppDir();
}
std::string WideIncludeTrailingBackslash(const std::string& name) {
    return ActiveFileSystem()->WideIncludeTrailingBackslash(name);
}
std::string WideExcludeTrailingBackslash(const std::string& name) {
    return ActiveFileSystem()->WideExcludeTrailingBackslash(name);
}
// The answer holds for the moment of asking. The file can vanish before it is opened, which is why
// the catalogue loader still tests its handle.
bool WideFileExists(const std::string& name) {
    return ActiveFileSystem()->WideFileExists(name);
}
// The mode joins access and sharing flags, as in fmOpenRead | fmShareDenyNone. Callers compare the
// result with feInvalidHandle and give a good handle back with WideFileClose.
THandle WideFileOpen(const std::string& name, uint16_t mode) {
    return ActiveFileSystem()->WideFileOpen(name, mode);
}
THandle WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights) {
    return ActiveFileSystem()->WideFileCreate(name, mode, rights);
}
// The catalogue loader relies on this result: above 0 is the number of bytes placed in buffer, 0
// ends the loop, below 0 means failure. With its buffer of 65536 bytes, a file of 100000 needs at
// least two reads that bring data.
int64_t WideFileRead(THandle handle, void* buffer, int64_t count) {
    return ActiveFileSystem()->WideFileRead(handle, buffer, count);
}
int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count) {
    return ActiveFileSystem()->WideFileWrite(handle, buffer, count);
}
int64_t WideFileSeek(THandle handle, int64_t offset, int origin) {
    return ActiveFileSystem()->WideFileSeek(handle, offset, origin);
}
bool WideFileTruncate(THandle handle, int64_t size) {
    return ActiveFileSystem()->WideFileTruncate(handle, size);
}
// Gives no result. The catalogue loader closes before it looks at the outcome of reading, so the
// handle is released on failure too.
void WideFileClose(THandle handle) {
    ActiveFileSystem()->WideFileClose(handle);
}
int32_t WideFileGetAttr(const std::string& name) {
    return ActiveFileSystem()->WideFileGetAttr(name);
}
// Answers a number where WideFileSetReadOnly answers a bool, so the two results cannot be tested
// alike.
int32_t WideFileSetAttr(const std::string& name, int32_t attributes) {
    return ActiveFileSystem()->WideFileSetAttr(name, attributes);
}
int32_t WideFileSetDate(const std::string& name, int32_t dosDate) {
    return ActiveFileSystem()->WideFileSetDate(name, dosDate);
}
std::string WideExpandFileName(const std::string& name) {
    return ActiveFileSystem()->WideExpandFileName(name);
}
// Source comes before target. Both are plain strings, so the compiler does not notice exchanged
// arguments.
bool WideCopyFile(const std::string& source, const std::string& target, bool failIfExists) {
    return ActiveFileSystem()->WideCopyFile(source, target, failIfExists);
}
bool WideMoveFile(const std::string& source, const std::string& target) {
    return ActiveFileSystem()->WideMoveFile(source, target);
}
bool WideDeleteFile(const std::string& name) {
    return ActiveFileSystem()->WideDeleteFile(name);
}
// The old name comes first, in the same order as source and target in WideMoveFile.
bool WideRenameFile(const std::string& oldName, const std::string& newName) {
    return ActiveFileSystem()->WideRenameFile(oldName, newName);
}
std::string WideExtractFileExt(const std::string& name) {
    return ActiveFileSystem()->WideExtractFileExt(name);
}
bool WideFileSetReadOnly(const std::string& name, bool readOnly) {
    return ActiveFileSystem()->WideFileSetReadOnly(name, readOnly);
}
bool WideDirectoryExists(const std::string& name) {
    return ActiveFileSystem()->WideDirectoryExists(name);
}
std::string WideChangeFileExt(const std::string& name, const std::string& extension) {
    return ActiveFileSystem()->WideChangeFileExt(name, extension);
}
// The base comes first and the target second; exchanging them compiles as well.
std::string WideExtractRelativePath(const std::string& baseName, const std::string& targetName) {
    return ActiveFileSystem()->WideExtractRelativePath(baseName, targetName);
}
// The translator uses this to get a language code from a folder path: "locale/pt_BR" gives
// "pt_BR".
std::string WideExtractFileName(const std::string& name) {
    return ActiveFileSystem()->WideExtractFileName(name);
}
std::string WideExtractFileNameOnly(const std::string& name) {
    return ActiveFileSystem()->WideExtractFileNameOnly(name);
}
std::string WideExtractFilePath(const std::string& name) {
    return ActiveFileSystem()->WideExtractFilePath(name);
}
std::string WideExtractFileDir(const std::string& name) {
    return ActiveFileSystem()->WideExtractFileDir(name);
}
std::string WideExtractFileDrive(const std::string& name) {
    return ActiveFileSystem()->WideExtractFileDrive(name);
}
std::string WideGetCurrentDir() {
    return ActiveFileSystem()->WideGetCurrentDir();
}
bool WideSetCurrentDir(const std::string& folder) {
    return ActiveFileSystem()->WideSetCurrentDir(folder);
}
bool WideForceDirectories(const std::string& folder) {
    return ActiveFileSystem()->WideForceDirectories(folder);
}
// rec carries the state of the search, so the same record has to go on to WideFindNext and finally
// to WideFindClose.
int WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec) {
    return ActiveFileSystem()->WideFindFirst(path, attr, rec);
}
int WideFindNext(TXOMSearchRec& rec) {
    return ActiveFileSystem()->WideFindNext(rec);
}
void WideFindClose(TXOMSearchRec& rec) {
    ActiveFileSystem()->WideFindClose(rec);
}
int32_t WideFileAge(const std::string& name) {
    return ActiveFileSystem()->WideFileAge(name);
}
bool WideFileIsReadOnly(const std::string& name) {
    return ActiveFileSystem()->WideFileIsReadOnly(name);
}
// Like the other access questions, this tells about the present moment; a later open can still
// fail and needs its own test.
bool WideHasReadAccess(const std::string& name) {
    return ActiveFileSystem()->WideHasReadAccess(name);
}
bool WideHasWriteAccess(const std::string& name) {
    return ActiveFileSystem()->WideHasWriteAccess(name);
}
bool WideCanWriteToFolder(const std::string& folder) {
    return ActiveFileSystem()->WideCanWriteToFolder(folder);
}
std::string WideExtractShortPathName(const std::string& name) {
    return ActiveFileSystem()->WideExtractShortPathName(name);
}
bool WideMatchesMask(const std::string& name, const std::string& mask) {
    return ActiveFileSystem()->WideMatchesMask(name, mask);
}
// Both lists belong to the caller; nothing is created or freed here.
bool WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list, TDateTime minDate,
                     bool recursive, int maxCount, TStrings* oldFiles) {
    return ActiveFileSystem()->WideSearchFiles(folder, mask, list, minDate, recursive, maxCount, oldFiles);
}
// The caller supplies the list and keeps it. The translator passes false for recursive to get just
// the folders directly below its locale folder.
bool WideSearchFolders(const std::string& folder, TStrings* list, bool recursive) {
    return ActiveFileSystem()->WideSearchFolders(folder, list, recursive);
}

} // namespace zf
