#pragma once
// A file system that writes down the name of every operation it is asked for and then does what the
// local disk does, so tests can see which calls reach the active file system.

#include <string>
#include <vector>

#include "framework/file_system.h"

namespace zf::fstest {

class TRecordingFileSystem : public TxomDiskFileSystem {
    ZF_CLASS(TRecordingFileSystem, TxomDiskFileSystem)
public:
    using TxomDiskFileSystem::TxomDiskFileSystem;

    std::vector<std::string> Calls;
    void Record(const char* name) { Calls.emplace_back(name); }
    bool Called(const std::string& name) const;

    std::string WideGetAppDataDir() override {
        Record("WideGetAppDataDir");
        return TxomDiskFileSystem::WideGetAppDataDir();
    }
    std::string WideGetAppDir() override {
        Record("WideGetAppDir");
        return TxomDiskFileSystem::WideGetAppDir();
    }
    std::string WideIncludeTrailingBackslash(const std::string& name) override {
        Record("WideIncludeTrailingBackslash");
        return TxomDiskFileSystem::WideIncludeTrailingBackslash(name);
    }
    std::string WideExcludeTrailingBackslash(const std::string& name) override {
        Record("WideExcludeTrailingBackslash");
        return TxomDiskFileSystem::WideExcludeTrailingBackslash(name);
    }
    bool WideFileExists(const std::string& name) override {
        Record("WideFileExists");
        return TxomDiskFileSystem::WideFileExists(name);
    }
    THandle WideFileOpen(const std::string& name, uint16_t mode) override {
        Record("WideFileOpen");
        return TxomDiskFileSystem::WideFileOpen(name, mode);
    }
    THandle WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights) override {
        Record("WideFileCreate");
        return TxomDiskFileSystem::WideFileCreate(name, mode, rights);
    }
    int64_t WideFileRead(THandle handle, void* buffer, int64_t count) override {
        Record("WideFileRead");
        return TxomDiskFileSystem::WideFileRead(handle, buffer, count);
    }
    int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count) override {
        Record("WideFileWrite");
        return TxomDiskFileSystem::WideFileWrite(handle, buffer, count);
    }
    int64_t WideFileSeek(THandle handle, int64_t offset, int origin) override {
        Record("WideFileSeek");
        return TxomDiskFileSystem::WideFileSeek(handle, offset, origin);
    }
    bool WideFileTruncate(THandle handle, int64_t size) override {
        Record("WideFileTruncate");
        return TxomDiskFileSystem::WideFileTruncate(handle, size);
    }
    void WideFileClose(THandle handle) override {
        Record("WideFileClose");
        TxomDiskFileSystem::WideFileClose(handle);
    }
    int32_t WideFileGetAttr(const std::string& name) override {
        Record("WideFileGetAttr");
        return TxomDiskFileSystem::WideFileGetAttr(name);
    }
    int32_t WideFileSetAttr(const std::string& name, int32_t attributes) override {
        Record("WideFileSetAttr");
        return TxomDiskFileSystem::WideFileSetAttr(name, attributes);
    }
    int32_t WideFileSetDate(const std::string& name, int32_t dosDate) override {
        Record("WideFileSetDate");
        return TxomDiskFileSystem::WideFileSetDate(name, dosDate);
    }
    std::string WideExpandFileName(const std::string& name) override {
        Record("WideExpandFileName");
        return TxomDiskFileSystem::WideExpandFileName(name);
    }
    bool WideCopyFile(const std::string& source, const std::string& target, bool failIfExists) override {
        Record("WideCopyFile");
        return TxomDiskFileSystem::WideCopyFile(source, target, failIfExists);
    }
    bool WideMoveFile(const std::string& source, const std::string& target) override {
        Record("WideMoveFile");
        return TxomDiskFileSystem::WideMoveFile(source, target);
    }
    bool WideMoveFolder(const std::string& folder, const std::string& targetParent) override {
        Record("WideMoveFolder");
        return TxomDiskFileSystem::WideMoveFolder(folder, targetParent);
    }
    bool WideDeleteFile(const std::string& name) override {
        Record("WideDeleteFile");
        return TxomDiskFileSystem::WideDeleteFile(name);
    }
    bool WideRenameFile(const std::string& oldName, const std::string& newName) override {
        Record("WideRenameFile");
        return TxomDiskFileSystem::WideRenameFile(oldName, newName);
    }
    bool WideMoveFolderToParentOf(const std::string& folder, const std::string& otherName) override {
        Record("WideMoveFolderToParentOf");
        return TxomDiskFileSystem::WideMoveFolderToParentOf(folder, otherName);
    }
    std::string WideExtractFileExt(const std::string& name) override {
        Record("WideExtractFileExt");
        return TxomDiskFileSystem::WideExtractFileExt(name);
    }
    bool WideFileSetReadOnly(const std::string& name, bool readOnly) override {
        Record("WideFileSetReadOnly");
        return TxomDiskFileSystem::WideFileSetReadOnly(name, readOnly);
    }
    bool WideDirectoryExists(const std::string& name) override {
        Record("WideDirectoryExists");
        return TxomDiskFileSystem::WideDirectoryExists(name);
    }
    std::string WideChangeFileExt(const std::string& name, const std::string& extension) override {
        Record("WideChangeFileExt");
        return TxomDiskFileSystem::WideChangeFileExt(name, extension);
    }
    std::string WideExtractRelativePath(const std::string& baseName, const std::string& targetName) override {
        Record("WideExtractRelativePath");
        return TxomDiskFileSystem::WideExtractRelativePath(baseName, targetName);
    }
    std::string WideExtractFileName(const std::string& name) override {
        Record("WideExtractFileName");
        return TxomDiskFileSystem::WideExtractFileName(name);
    }
    std::string WideExtractFileNameOnly(const std::string& name) override {
        Record("WideExtractFileNameOnly");
        return TxomDiskFileSystem::WideExtractFileNameOnly(name);
    }
    std::string WideExtractFilePath(const std::string& name) override {
        Record("WideExtractFilePath");
        return TxomDiskFileSystem::WideExtractFilePath(name);
    }
    std::string WideExtractFileDir(const std::string& name) override {
        Record("WideExtractFileDir");
        return TxomDiskFileSystem::WideExtractFileDir(name);
    }
    std::string WideExtractFileDrive(const std::string& name) override {
        Record("WideExtractFileDrive");
        return TxomDiskFileSystem::WideExtractFileDrive(name);
    }
    std::string WideGetCurrentDir() override {
        Record("WideGetCurrentDir");
        return TxomDiskFileSystem::WideGetCurrentDir();
    }
    bool WideSetCurrentDir(const std::string& folder) override {
        Record("WideSetCurrentDir");
        return TxomDiskFileSystem::WideSetCurrentDir(folder);
    }
    bool WideForceDirectories(const std::string& folder) override {
        Record("WideForceDirectories");
        return TxomDiskFileSystem::WideForceDirectories(folder);
    }
    int WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec) override {
        Record("WideFindFirst");
        return TxomDiskFileSystem::WideFindFirst(path, attr, rec);
    }
    int WideFindNext(TXOMSearchRec& rec) override {
        Record("WideFindNext");
        return TxomDiskFileSystem::WideFindNext(rec);
    }
    void WideFindClose(TXOMSearchRec& rec) override {
        Record("WideFindClose");
        TxomDiskFileSystem::WideFindClose(rec);
    }
    int32_t WideFileAge(const std::string& name) override {
        Record("WideFileAge");
        return TxomDiskFileSystem::WideFileAge(name);
    }
    bool WideFileIsReadOnly(const std::string& name) override {
        Record("WideFileIsReadOnly");
        return TxomDiskFileSystem::WideFileIsReadOnly(name);
    }
    bool WideHasReadAccess(const std::string& name) override {
        Record("WideHasReadAccess");
        return TxomDiskFileSystem::WideHasReadAccess(name);
    }
    bool WideHasWriteAccess(const std::string& name) override {
        Record("WideHasWriteAccess");
        return TxomDiskFileSystem::WideHasWriteAccess(name);
    }
    bool WideCanWriteToFolder(const std::string& folder) override {
        Record("WideCanWriteToFolder");
        return TxomDiskFileSystem::WideCanWriteToFolder(folder);
    }
    std::string WideExtractShortPathName(const std::string& name) override {
        Record("WideExtractShortPathName");
        return TxomDiskFileSystem::WideExtractShortPathName(name);
    }
    bool WideMatchesMask(const std::string& name, const std::string& mask) override {
        Record("WideMatchesMask");
        return TxomDiskFileSystem::WideMatchesMask(name, mask);
    }
    bool WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list,
                         TDateTime minDate, bool recursive, int maxCount, TStrings* oldFiles) override {
        Record("WideSearchFiles");
        return TxomDiskFileSystem::WideSearchFiles(folder, mask, list, minDate, recursive, maxCount,
                                                   oldFiles);
    }
    bool WideSearchFolders(const std::string& folder, TStrings* list, bool recursive) override {
        Record("WideSearchFolders");
        return TxomDiskFileSystem::WideSearchFolders(folder, list, recursive);
    }
    bool WideCopyToLocal(const std::string& name, const std::string& localName) override {
        Record("WideCopyToLocal");
        return TxomDiskFileSystem::WideCopyToLocal(name, localName);
    }
    bool WideLoadFileToStream(const std::string& name, TStream* stream) override {
        Record("WideLoadFileToStream");
        return TxomDiskFileSystem::WideLoadFileToStream(name, stream);
    }
    bool WideCopyFromLocal(const std::string& localName, const std::string& name) override {
        Record("WideCopyFromLocal");
        return TxomDiskFileSystem::WideCopyFromLocal(localName, name);
    }
    bool WideSaveStreamToFile(const std::string& name, TStream* stream) override {
        Record("WideSaveStreamToFile");
        return TxomDiskFileSystem::WideSaveStreamToFile(name, stream);
    }
    void WideLoadMetadataToStream(const std::string& name, TStream* stream) override {
        Record("WideLoadMetadataToStream");
        TxomDiskFileSystem::WideLoadMetadataToStream(name, stream);
    }
    void WideSaveMetadataFromStream(const std::string& name, TStream* stream) override {
        Record("WideSaveMetadataFromStream");
        TxomDiskFileSystem::WideSaveMetadataFromStream(name, stream);
    }
};

// Makes a recording file system the active one (item 0 of the registry) for its lifetime.
class TActiveRecorder {
public:
    TActiveRecorder();
    ~TActiveRecorder();
    TActiveRecorder(const TActiveRecorder&) = delete;
    TActiveRecorder& operator=(const TActiveRecorder&) = delete;

    TRecordingFileSystem* operator->() const { return FFileSystem; }
    TRecordingFileSystem* Get() const { return FFileSystem; }

private:
    TRecordingFileSystem* FFileSystem;
};

} // namespace zf::fstest
