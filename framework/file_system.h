#pragma once
// The file-system service: every file, folder and path operation of the program goes to one object,
// the active file system (item 0 of the registry of file systems). The only implementation is the
// local-disk file system; others (told apart by a protocol text such as "local") may be registered in
// the same list. The routines of wide_file.h forward to ActiveFileSystem() on every call.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/local_file.h"
#include "framework/local_file_search.h"
#include "framework/xom_class.h"

namespace zf {

class TStrings;
class TStream;
class TxomCriticalSection;

// The caller's side of a directory search.
struct TXOMSearchRec {
    int32_t Time = 0; // last write, packed DOS date and time (local)
    int64_t Size = 0;
    int32_t Attr = 0;
    std::string Name; // without folder
    int32_t ExcludeAttr = 0;
    TFileTime CreationTime = 0;
    TFileTime LastAccessTime = 0;
    TFileTime LastWriteTime = 0;
    // The file system's search object as an object handle; -1 while no search runs.
    int64_t Reference = -1;
};

class TxomBaseFileSystem : public TXOMObject {
    ZF_CLASS(TxomBaseFileSystem, TXOMObject)
public:
    explicit TxomBaseFileSystem(TCollection* collection = nullptr);
    ~TxomBaseFileSystem() override;
    // Initialize, then the data object's set-up.
    void AfterConstruction() override;
    // Finalize, then the data object's clean-up.
    void BeforeDestruction() override;

    // The kind of storage served: empty here, "local" for the disk.
    const std::string& Protocol() const { return FProtocol; }
    void SetProtocol(const std::string& value) { FProtocol = value; }
    const std::string& PathDelimiter() const { return FPathDelimiter; }
    // "file system lock": taken around the three search operations.
    TxomCriticalSection* FileSystemLock() const { return FFileSystemLock; }

    virtual void Lock();
    virtual void Unlock();
    // Protocol := empty, PathDelimiter := "/".
    virtual void Initialize();
    virtual void Finalize() {}

    // --- the operations; names are file or folder names with path ---
    virtual std::string WideGetAppDataDir() = 0;
    virtual std::string WideGetAppDir() = 0;
    virtual std::string WideIncludeTrailingBackslash(const std::string& name) = 0;
    virtual std::string WideExcludeTrailingBackslash(const std::string& name) = 0;
    virtual bool WideFileExists(const std::string& name) = 0;
    virtual THandle WideFileOpen(const std::string& name, uint16_t mode) = 0;
    virtual THandle WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights) = 0;
    virtual int64_t WideFileRead(THandle handle, void* buffer, int64_t count) = 0;
    virtual int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count) = 0;
    virtual int64_t WideFileSeek(THandle handle, int64_t offset, int origin) = 0;
    virtual bool WideFileTruncate(THandle handle, int64_t size) = 0;
    virtual void WideFileClose(THandle handle) = 0;
    virtual int32_t WideFileGetAttr(const std::string& name) = 0;
    virtual int32_t WideFileSetAttr(const std::string& name, int32_t attributes) = 0;
    virtual int32_t WideFileSetDate(const std::string& name, int32_t dosDate) = 0;
    virtual std::string WideExpandFileName(const std::string& name) = 0;
    virtual bool WideCopyFile(const std::string& source, const std::string& target, bool failIfExists) = 0;
    virtual bool WideMoveFile(const std::string& source, const std::string& target) = 0;
    virtual bool WideMoveFolder(const std::string& folder, const std::string& targetParent) = 0;
    virtual bool WideDeleteFile(const std::string& name) = 0;
    virtual bool WideRenameFile(const std::string& oldName, const std::string& newName) = 0;
    virtual bool WideMoveFolderToParentOf(const std::string& folder, const std::string& otherName) = 0;
    virtual std::string WideExtractFileExt(const std::string& name) = 0;
    virtual bool WideFileSetReadOnly(const std::string& name, bool readOnly) = 0;
    virtual bool WideDirectoryExists(const std::string& name) = 0;
    virtual std::string WideChangeFileExt(const std::string& name, const std::string& extension) = 0;
    virtual std::string WideExtractRelativePath(const std::string& baseName,
                                                const std::string& targetName) = 0;
    virtual std::string WideExtractFileName(const std::string& name) = 0;
    virtual std::string WideExtractFileNameOnly(const std::string& name) = 0;
    virtual std::string WideExtractFilePath(const std::string& name) = 0;
    virtual std::string WideExtractFileDir(const std::string& name) = 0;
    virtual std::string WideExtractFileDrive(const std::string& name) = 0;
    virtual std::string WideGetCurrentDir() = 0;
    virtual bool WideSetCurrentDir(const std::string& folder) = 0;
    virtual bool WideForceDirectories(const std::string& folder) = 0;
    virtual int WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec) = 0;
    virtual int WideFindNext(TXOMSearchRec& rec) = 0;
    virtual void WideFindClose(TXOMSearchRec& rec) = 0;
    virtual int32_t WideFileAge(const std::string& name) = 0;
    virtual bool WideFileIsReadOnly(const std::string& name) = 0;
    virtual bool WideHasReadAccess(const std::string& name) = 0;
    virtual bool WideHasWriteAccess(const std::string& name) = 0;
    virtual bool WideCanWriteToFolder(const std::string& folder) = 0;
    virtual std::string WideExtractShortPathName(const std::string& name) = 0;
    virtual bool WideMatchesMask(const std::string& name, const std::string& mask) = 0;
    virtual bool WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list,
                                 TDateTime minDate, bool recursive, int maxCount, TStrings* oldFiles) = 0;
    virtual bool WideSearchFolders(const std::string& folder, TStrings* list, bool recursive) = 0;
    virtual bool WideCopyToLocal(const std::string& name, const std::string& localName) = 0;
    virtual bool WideLoadFileToStream(const std::string& name, TStream* stream) = 0;
    virtual bool WideCopyFromLocal(const std::string& localName, const std::string& name) = 0;
    virtual bool WideSaveStreamToFile(const std::string& name, TStream* stream) = 0;
    virtual void WideLoadMetadataToStream(const std::string& name, TStream* stream) = 0;
    virtual void WideSaveMetadataFromStream(const std::string& name, TStream* stream) = 0;

private:
    TxomCriticalSection* FFileSystemLock;
    std::string FPathDelimiter;
    std::string FProtocol;
};

// One running search of the disk file system: the native record between the calls.
class TxomDiskSearchRec : public TXOMObject {
    ZF_CLASS(TxomDiskSearchRec, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    local_file::TWideSearchRec Native;
};

// The local disk: the primitives of local_file*.h, wildcard.h and shell_folders.h.
class TxomDiskFileSystem : public TxomBaseFileSystem {
    ZF_CLASS(TxomDiskFileSystem, TxomBaseFileSystem)
public:
    using TxomBaseFileSystem::TxomBaseFileSystem;
    // Named "DiskFileSystem" (the registry renames it).
    void AfterConstruction() override;
    // Protocol := "local".
    void Initialize() override;

    // $XDG_DATA_HOME (else ~/.local/share) with a trailing "/"; empty without either.
    std::string WideGetAppDataDir() override;
    std::string WideGetAppDir() override;
    std::string WideIncludeTrailingBackslash(const std::string& name) override;
    std::string WideExcludeTrailingBackslash(const std::string& name) override;
    bool WideFileExists(const std::string& name) override;
    THandle WideFileOpen(const std::string& name, uint16_t mode) override;
    THandle WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights) override;
    int64_t WideFileRead(THandle handle, void* buffer, int64_t count) override;
    int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count) override;
    int64_t WideFileSeek(THandle handle, int64_t offset, int origin) override;
    bool WideFileTruncate(THandle handle, int64_t size) override;
    void WideFileClose(THandle handle) override;
    int32_t WideFileGetAttr(const std::string& name) override;
    int32_t WideFileSetAttr(const std::string& name, int32_t attributes) override;
    int32_t WideFileSetDate(const std::string& name, int32_t dosDate) override;
    std::string WideExpandFileName(const std::string& name) override;
    // Raises the file stream's error when the source cannot be opened or the target created.
    bool WideCopyFile(const std::string& source, const std::string& target, bool failIfExists) override;
    bool WideMoveFile(const std::string& source, const std::string& target) override;
    bool WideMoveFolder(const std::string& folder, const std::string& targetParent) override;
    bool WideDeleteFile(const std::string& name) override;
    // A plain rename (an existing target file is replaced) when both names lie on one drive part and one
    // file system; else WideMoveFile (copy and delete, failing onto an existing target).
    bool WideRenameFile(const std::string& oldName, const std::string& newName) override;
    bool WideMoveFolderToParentOf(const std::string& folder, const std::string& otherName) override;
    std::string WideExtractFileExt(const std::string& name) override;
    bool WideFileSetReadOnly(const std::string& name, bool readOnly) override;
    bool WideDirectoryExists(const std::string& name) override;
    std::string WideChangeFileExt(const std::string& name, const std::string& extension) override;
    std::string WideExtractRelativePath(const std::string& baseName, const std::string& targetName) override;
    std::string WideExtractFileName(const std::string& name) override;
    std::string WideExtractFileNameOnly(const std::string& name) override;
    std::string WideExtractFilePath(const std::string& name) override;
    std::string WideExtractFileDir(const std::string& name) override;
    std::string WideExtractFileDrive(const std::string& name) override;
    std::string WideGetCurrentDir() override;
    bool WideSetCurrentDir(const std::string& folder) override;
    bool WideForceDirectories(const std::string& folder) override;
    // The native search; entries come in name order. 0 or an error number (ENOENT: nothing (more) found).
    int WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec) override;
    int WideFindNext(TXOMSearchRec& rec) override;
    void WideFindClose(TXOMSearchRec& rec) override;
    int32_t WideFileAge(const std::string& name) override;
    bool WideFileIsReadOnly(const std::string& name) override;
    bool WideHasReadAccess(const std::string& name) override;
    bool WideHasWriteAccess(const std::string& name) override;
    bool WideCanWriteToFolder(const std::string& folder) override;
    std::string WideExtractShortPathName(const std::string& name) override;
    bool WideMatchesMask(const std::string& name, const std::string& mask) override;
    // Adds the full names of the files of folder that match mask to list; true when any was added.
    // mask: comma text of wildcard masks (an item ".jpg" is "*.jpg"), or, when it begins with ".", a list
    // of extensions (".jpg,.png"). Files written before minDate (when > 0) go to oldFiles instead (when
    // given). maxCount (-1: no limit) bounds both the names taken from one folder and those added.
    // Hidden files (name beginning with ".") and links are skipped. false for a missing folder.
    bool WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list,
                         TDateTime minDate, bool recursive, int maxCount, TStrings* oldFiles) override;
    // Adds folder/name of every sub-folder (not hidden, not a link) to list; recursively each in turn.
    bool WideSearchFolders(const std::string& folder, TStrings* list, bool recursive) override;
    // These four open their files directly on the disk. The two names are compared ignoring case, as the
    // program always has: on Linux, names that differ only in case count as one and nothing is copied.
    bool WideCopyToLocal(const std::string& name, const std::string& localName) override;
    bool WideLoadFileToStream(const std::string& name, TStream* stream) override;
    bool WideCopyFromLocal(const std::string& localName, const std::string& name) override;
    bool WideSaveStreamToFile(const std::string& name, TStream* stream) override;
    // Through the registered metadata service; ENotImplemented while none is registered.
    void WideLoadMetadataToStream(const std::string& name, TStream* stream) override;
    void WideSaveMetadataFromStream(const std::string& name, TStream* stream) override;

    virtual void StoreSearchRec(const local_file::TWideSearchRec& native, TXOMSearchRec& rec);
    // false when rec's search object is gone (a stale or forged Reference).
    virtual bool RestoreSearchRec(const TXOMSearchRec& rec, local_file::TWideSearchRec& native);

private:
    void CollectCandidates(const std::string& folder, const std::string& mask, TDateTime minDate,
                           bool recursive, int maxCount, TStrings* candidates, TStrings* oldFiles);
};

// The registry of file systems; it owns them.
class TxomBaseFileSystems : public TXOMClass {
    ZF_CLASS(TxomBaseFileSystems, TXOMClass)
public:
    TxomBaseFileSystems();
    TxomBaseFileSystem* Items(int index) const override;
    // A new file system of fileSystemClass (a TxomBaseFileSystem class), named name (its class name when
    // empty).
    TxomBaseFileSystem* AddFileSystem(TClass fileSystemClass, const std::string& name);
    // The first file system of that protocol (ignoring case), or none.
    TxomBaseFileSystem* FindByProtocol(const std::string& protocol) const;
    // By the text before the first "://" (found ignoring case); "local" for a name without one.
    TxomBaseFileSystem* FileSystemForFileName(const std::string& fileName) const;
};

// The registry, made on first use with the disk file system "DiskFS" as its only item.
TxomBaseFileSystems* FileSystems();
// Item 0 of the registry; raises Exception "No file system available" when the registry is empty.
TxomBaseFileSystem* ActiveFileSystem();
// Frees the registry and every file system in it; the next use makes it anew.
void FinalizeFileSystems();

// What the metadata subsystem hands the file system: the two operations on one file's metadata
// container carried in a stream. Registered at start by that subsystem.
struct TFileMetadataService {
    // Reads all metadata of the file into a container and writes the container into the stream.
    std::function<void(const std::string& fileName, TStream* stream)> LoadToStream;
    // Reads a container from the stream (from its start) and writes its changed tags into the file.
    std::function<void(const std::string& fileName, TStream* stream)> SaveFromStream;
};
// An empty service unregisters.
void RegisterFileMetadataService(TFileMetadataService service);
bool FileMetadataAvailable();

} // namespace zf
