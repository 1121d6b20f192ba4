/*
 * Routes file operations to a file system chosen by the protocol in a name, with the local disk as
 * the built-in one. The base service holds the protocol, path delimiter and a lock; the disk
 * service hands most operations to the local_file functions and adds its own rules for renames,
 * stream copies, metadata and searches. A search runs from WideFindFirst through repeated
 * WideFindNext to WideFindClose, its native state held in an object whose handle travels in the
 * caller's record. The registry is built on first use, already containing the disk service, and
 * lasts until FinalizeFileSystems.
 */
#include "framework/file_system.h"

#include <atomic>
#include <cerrno>
#include <mutex>

#include "framework/shell_folders.h"
#include "framework/local_file_paths.h"
#include "framework/named_lock.h"
#include "framework/wide_file_stream.h"
#include "framework/wildcard.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TxomBaseFileSystem) {
    c.Property("Protocol", &TxomBaseFileSystem::Protocol, &TxomBaseFileSystem::SetProtocol).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TxomDiskSearchRec)
ZF_IMPLEMENT_CLASS(TxomDiskFileSystem)
ZF_IMPLEMENT_CLASS(TxomBaseFileSystems)

// --- the base service -------------------------------------------------------------------------

TxomBaseFileSystem::TxomBaseFileSystem(TCollection* collection)
    : TXOMObject(collection), FFileSystemLock(new TxomCriticalSection("file system lock")) {}

TxomBaseFileSystem::~TxomBaseFileSystem() {
    delete FFileSystemLock;
}

// Initialize runs here and not in the constructor, because a virtual call made there would not
// reach a subclass's override. The lock already exists by now, so an override may use it.
void TxomBaseFileSystem::AfterConstruction() {
    Initialize();
    TXOMObject::AfterConstruction();
}

// Finalize comes first, while the object and its lock are still whole; the lock goes only in the
// destructor.
void TxomBaseFileSystem::BeforeDestruction() {
    Finalize();
    TXOMObject::BeforeDestruction();
}

// Pair each call with Unlock. The search methods do so through TFileSystemLockScope; the plain
// forwarding methods run without the lock.
void TxomBaseFileSystem::Lock() {
    FFileSystemLock->Acquire();
}
void TxomBaseFileSystem::Unlock() {
    FFileSystemLock->Release();
}

// Clears the protocol, so an override must call this first and set its own protocol afterwards.
void TxomBaseFileSystem::Initialize() {
    FProtocol.clear();
    FPathDelimiter = std::string(1, local_file::PathDelimiter);
}

// --- the local disk ----------------------------------------------------------------------------

namespace {

// Holds a file system's lock for a scope.
class TFileSystemLockScope {
public:
    explicit TFileSystemLockScope(TxomBaseFileSystem* fileSystem) : FFileSystem(fileSystem) {
        FFileSystem->Lock();
    }
    // Releases on early returns and exceptions too, which the search methods rely on.
    ~TFileSystemLockScope() { FFileSystem->Unlock(); }
    // A copy would release the lock a second time, hence no copying.
    TFileSystemLockScope(const TFileSystemLockScope&) = delete;
    TFileSystemLockScope& operator=(const TFileSystemLockScope&) = delete;

private:
    // Not owned; the file system must outlive the scope.
    TxomBaseFileSystem* FFileSystem;
};

// Turns a record's handle back into its search object. A handle that belongs to another class, or
// whose lookup raises EInvalidCast, gives null, which callers treat as no open search.
TxomDiskSearchRec* SearchObject(int64_t reference) {
    try {
        return dynamic_cast<TxomDiskSearchRec*>(ObjectFromHandle(reference));
    } catch (const EInvalidCast&) {
        return nullptr;
    }
}

// Guards MetadataService, which may be replaced while other threads use it.
std::mutex MetadataMutex;
TFileMetadataService MetadataService;

// Returns a copy so that the callbacks run after the mutex is released. A callback may then
// register another service without blocking on this non-recursive mutex.
TFileMetadataService CurrentMetadataService() {
    std::lock_guard<std::mutex> guard(MetadataMutex);
    return MetadataService;
}

[[noreturn]] void RaiseNoMetadata() {
    throw ENotImplemented("File metadata is not available: no metadata service is registered");
}

} // namespace

void TxomDiskFileSystem::AfterConstruction() {
    TxomBaseFileSystem::AfterConstruction();
    SetName("DiskFileSystem");
}

void TxomDiskFileSystem::Initialize() {
    TxomBaseFileSystem::Initialize();
    // Must follow the base call, which clears the protocol. FileSystemForFileName looks for this
    // same word when a name has no protocol, so the two must change together.
    SetProtocol("local");
}

std::string TxomDiskFileSystem::WideGetAppDataDir() {
    std::string folder = GetSpecialFolderPath(CSIDL_LOCAL_APPDATA);
    // An unknown folder stays empty, so callers can still test for it.
    return folder.empty() ? folder : local_file::WideIncludeTrailingBackslash(folder);
}

std::string TxomDiskFileSystem::WideGetAppDir() {
    return ProgramFolder();
}

std::string TxomDiskFileSystem::WideIncludeTrailingBackslash(const std::string& name) {
    return local_file::WideIncludeTrailingBackslash(name);
}

std::string TxomDiskFileSystem::WideExcludeTrailingBackslash(const std::string& name) {
    return local_file::WideExcludeTrailingBackslash(name);
}

bool TxomDiskFileSystem::WideFileExists(const std::string& name) {
    return local_file::WideFileExists(name);
}

THandle TxomDiskFileSystem::WideFileOpen(const std::string& name, uint16_t mode) {
    return local_file::WideFileOpen(name, mode);
}

THandle TxomDiskFileSystem::WideFileCreate(const std::string& name, uint16_t mode, uint32_t rights) {
    return local_file::WideFileCreate(name, mode, rights);
}

int64_t TxomDiskFileSystem::WideFileRead(THandle handle, void* buffer, int64_t count) {
    return local_file::WideFileRead(handle, buffer, count);
}

int64_t TxomDiskFileSystem::WideFileWrite(THandle handle, const void* buffer, int64_t count) {
    return local_file::WideFileWrite(handle, buffer, count);
}

int64_t TxomDiskFileSystem::WideFileSeek(THandle handle, int64_t offset, int origin) {
    return local_file::WideFileSeek(handle, offset, origin);
}

bool TxomDiskFileSystem::WideFileTruncate(THandle handle, int64_t size) {
    return local_file::WideFileTruncate(handle, size);
}

void TxomDiskFileSystem::WideFileClose(THandle handle) {
    local_file::WideFileClose(handle);
}

int32_t TxomDiskFileSystem::WideFileGetAttr(const std::string& name) {
    return local_file::WideFileGetAttr(name);
}

int32_t TxomDiskFileSystem::WideFileSetAttr(const std::string& name, int32_t attributes) {
    return local_file::WideFileSetAttr(name, attributes);
}

int32_t TxomDiskFileSystem::WideFileSetDate(const std::string& name, int32_t dosDate) {
    return local_file::WideFileSetDate(name, dosDate);
}

std::string TxomDiskFileSystem::WideExpandFileName(const std::string& name) {
    return local_file::WideExpandFileName(name);
}

bool TxomDiskFileSystem::WideCopyFile(const std::string& source, const std::string& target,
                                      bool failIfExists) {
    return local_file::WideCopyFile(source, target, failIfExists);
}

bool TxomDiskFileSystem::WideMoveFile(const std::string& source, const std::string& target) {
    return local_file::WideMoveFile(source, target);
}

bool TxomDiskFileSystem::WideMoveFolder(const std::string& folder, const std::string& targetParent) {
    return local_file::WideMoveFolder(folder, targetParent);
}

bool TxomDiskFileSystem::WideDeleteFile(const std::string& name) {
    return local_file::WideDeleteFile(name);
}

bool TxomDiskFileSystem::WideRenameFile(const std::string& oldName, const std::string& newName) {
    // Linux has no drives: another file system is what another drive was, and is found by trying.
    if (AnsiSameText(WideExtractFileDrive(oldName), WideExtractFileDrive(newName))) {
        if (local_file::WideRenameFile(oldName, newName)) return true;
        // Read errno before any other call can overwrite it. EXDEV means the two names lie on
        // different mounts, which a rename cannot cross, so only then does the move below take
        // over; any other error, such as a denied permission, ends here.
        if (errno != EXDEV) return false;
    }
    return WideMoveFile(oldName, newName);
}

// Strips the trailing delimiter first so that the parent is found: /c/d/ becomes /c/d, whose path
// is /c/. Unstripped, the path of /c/d/ would be that folder itself.
bool TxomDiskFileSystem::WideMoveFolderToParentOf(const std::string& folder, const std::string& otherName) {
    return WideMoveFolder(folder, WideExtractFilePath(WideExcludeTrailingBackslash(otherName)));
}

std::string TxomDiskFileSystem::WideExtractFileExt(const std::string& name) {
    return local_file::WideExtractFileExt(name);
}

bool TxomDiskFileSystem::WideFileSetReadOnly(const std::string& name, bool readOnly) {
    int32_t attr = WideFileGetAttr(name);
    // -1 signals failure and has all bits set, so without this test it would be written back as a
    // set of attributes.
    if (attr == -1) return false;
    // Changes just the read-only bit and keeps the rest; the setter reports success as 0.
    return WideFileSetAttr(name, readOnly ? (attr | faReadOnly) : (attr & ~faReadOnly)) == 0;
}

bool TxomDiskFileSystem::WideDirectoryExists(const std::string& name) {
    return local_file::WideDirectoryExists(name);
}

std::string TxomDiskFileSystem::WideChangeFileExt(const std::string& name, const std::string& extension) {
    return local_file::WideChangeFileExt(name, extension);
}

std::string TxomDiskFileSystem::WideExtractRelativePath(const std::string& baseName,
                                                        const std::string& targetName) {
    return local_file::WideExtractRelativePath(baseName, targetName);
}

std::string TxomDiskFileSystem::WideExtractFileName(const std::string& name) {
    return local_file::WideExtractFileName(name);
}

std::string TxomDiskFileSystem::WideExtractFileNameOnly(const std::string& name) {
    return local_file::WideExtractFileNameOnly(name);
}

std::string TxomDiskFileSystem::WideExtractFilePath(const std::string& name) {
    return local_file::WideExtractFilePath(name);
}

std::string TxomDiskFileSystem::WideExtractFileDir(const std::string& name) {
    return local_file::WideExtractFileDir(name);
}

std::string TxomDiskFileSystem::WideExtractFileDrive(const std::string& name) {
    return local_file::WideExtractFileDrive(name);
}

std::string TxomDiskFileSystem::WideGetCurrentDir() {
    return local_file::WideGetCurrentDir();
}

bool TxomDiskFileSystem::WideSetCurrentDir(const std::string& folder) {
    return local_file::WideSetCurrentDir(folder);
}

bool TxomDiskFileSystem::WideForceDirectories(const std::string& folder) {
    return local_file::WideForceDirectories(folder);
}

// Starts a search and returns 0 or an error code. The record must not hold an open search, since
// its handle is overwritten here. On failure no search object is made and Reference stays -1, so
// closing the record does nothing.
int TxomDiskFileSystem::WideFindFirst(const std::string& path, int32_t attr, TXOMSearchRec& rec) {
    TFileSystemLockScope lock(this);
    rec.Reference = -1;
    local_file::TWideSearchRec native;
    // With Reference at -1 this copies the record's plain fields, ExcludeAttr among them, into the
    // native record before the search begins.
    RestoreSearchRec(rec, native);
    int result = local_file::WideFindFirst(path, attr, native);
    if (result == 0) StoreSearchRec(native, rec);
    return result;
}

int TxomDiskFileSystem::WideFindNext(TXOMSearchRec& rec) {
    TFileSystemLockScope lock(this);
    local_file::TWideSearchRec native;
    // The -1 test is needed because RestoreSearchRec accepts -1 and would fill in a native record
    // for a search that was never started.
    if (rec.Reference == -1 || !RestoreSearchRec(rec, native)) return EBADF;
    int result = local_file::WideFindNext(native);
    // Saves the advanced position for the next call. On a nonzero result the record and search
    // object keep their last values, and the search still needs WideFindClose.
    if (result == 0) StoreSearchRec(native, rec);
    return result;
}

void TxomDiskFileSystem::WideFindClose(TXOMSearchRec& rec) {
    TFileSystemLockScope lock(this);
    if (rec.Reference == -1) return;
    TxomDiskSearchRec* search = SearchObject(rec.Reference);
    rec.Reference = -1; // a second close releases nothing
    if (!search) return;
    // The native search is closed while its record still exists; Free then destroys the object
    // holding it.
    local_file::WideFindClose(search->Native);
    search->Free();
}

int32_t TxomDiskFileSystem::WideFileAge(const std::string& name) {
    return local_file::WideFileAge(name);
}

bool TxomDiskFileSystem::WideFileIsReadOnly(const std::string& name) {
    int32_t attr = WideFileGetAttr(name);
    // A file whose attributes cannot be read counts as read-only, so callers do not take it for
    // writable.
    return attr == -1 || (attr & faReadOnly) != 0;
}

bool TxomDiskFileSystem::WideHasReadAccess(const std::string& name) {
    return local_file::WideHasReadAccess(name);
}

bool TxomDiskFileSystem::WideHasWriteAccess(const std::string& name) {
    return local_file::WideHasWriteAccess(name);
}

bool TxomDiskFileSystem::WideCanWriteToFolder(const std::string& folder) {
    // Any exception during the probe counts as not writable, so callers get a plain yes or no.
    try {
        return local_file::WideCanWriteToFolder(folder);
    } catch (...) {
        return false;
    }
}

std::string TxomDiskFileSystem::WideExtractShortPathName(const std::string& name) {
    return local_file::WideExtractShortPathName(name);
}

bool TxomDiskFileSystem::WideMatchesMask(const std::string& name, const std::string& mask) {
    return local_file::WideMatchesMask(name, mask);
}

bool TxomDiskFileSystem::WideCopyToLocal(const std::string& name, const std::string& localName) {
    // Checked before the target is opened, because creating it would empty the source when both
    // names are the same.
    if (AnsiSameText(name, localName)) return false;
    auto local = MakeOwned<TTntLocalFileStream>(localName, fmCreate | fmShareDenyWrite);
    return WideLoadFileToStream(name, local.get());
}

// Appends to whatever the stream already holds. It returns true or throws, so a failure reaches
// the caller only as an exception.
bool TxomDiskFileSystem::WideLoadFileToStream(const std::string& name, TStream* stream) {
    auto file = MakeOwned<TTntLocalFileStream>(name, fmOpenRead | fmShareDenyNone);
    stream->Seek(0, soEnd);
    // By the TStream convention a count of 0 copies the whole source from its start.
    stream->CopyFrom(file.get(), 0);
    return true;
}

bool TxomDiskFileSystem::WideCopyFromLocal(const std::string& localName, const std::string& name) {
    if (AnsiSameText(name, localName)) return false;
    // The source is opened before the target is created, so if opening throws, an existing target
    // is left untouched.
    auto local = MakeOwned<TTntLocalFileStream>(localName, fmOpenRead | fmShareDenyNone);
    return WideSaveStreamToFile(name, local.get());
}

bool TxomDiskFileSystem::WideSaveStreamToFile(const std::string& name, TStream* stream) {
    auto file = MakeOwned<TTntLocalFileStream>(name, fmCreate | fmOpenWrite | fmShareDenyWrite);
    // A count of 0 copies the stream from its beginning, wherever the caller left its position.
    file->CopyFrom(stream, 0);
    return true;
}

void TxomDiskFileSystem::WideLoadMetadataToStream(const std::string& name, TStream* stream) {
    TFileMetadataService service = CurrentMetadataService();
    // Loading and saving are checked separately, so a service that supplies one callback can still
    // be used for that direction.
    if (!service.LoadToStream) RaiseNoMetadata();
    service.LoadToStream(name, stream);
}

void TxomDiskFileSystem::WideSaveMetadataFromStream(const std::string& name, TStream* stream) {
    TFileMetadataService service = CurrentMetadataService();
    if (!service.SaveFromStream) RaiseNoMetadata();
    // Rewinds so that the service reads from the start even when the caller has just finished
    // writing the stream.
    stream->SetPosition(0);
    service.SaveFromStream(name, stream);
}

// Copies the results to the caller's record and the full native state to the search object. The
// object is created on the first store and reused while its handle resolves; WideFindClose frees
// it. Call with the lock held.
void TxomDiskFileSystem::StoreSearchRec(const local_file::TWideSearchRec& native, TXOMSearchRec& rec) {
    rec.Time = native.Time;
    rec.Size = native.Size;
    rec.Attr = native.Attr;
    rec.Name = native.Name;
    rec.CreationTime = native.FindData.CreationTime;
    rec.LastAccessTime = native.FindData.LastAccessTime;
    rec.LastWriteTime = native.FindData.LastWriteTime;
    TxomDiskSearchRec* search = rec.Reference == -1 ? nullptr : SearchObject(rec.Reference);
    if (!search) {
        search = Create<TxomDiskSearchRec>(nullptr);
        rec.Reference = ObjectHandle(search);
    }
    // The whole native record is kept because the caller's record carries only part of it, and
    // WideFindNext has to resume from the full state.
    search->Native = native;
}

// Works in two ways: an open handle yields the saved native state, while -1 seeds a new search
// from the record's fields. It returns false only when a handle is set but no longer leads to a
// search object.
bool TxomDiskFileSystem::RestoreSearchRec(const TXOMSearchRec& rec, local_file::TWideSearchRec& native) {
    if (rec.Reference != -1) {
        TxomDiskSearchRec* search = SearchObject(rec.Reference);
        if (!search) return false;
        native = search->Native;
        return true;
    }
    native.Time = rec.Time;
    native.Size = rec.Size;
    native.Attr = rec.Attr;
    native.Name = rec.Name;
    native.ExcludeAttr = rec.ExcludeAttr;
    return true;
}

// --- the registry ------------------------------------------------------------------------------

TxomBaseFileSystems::TxomBaseFileSystems() : TXOMClass(TxomBaseFileSystem::StaticClass()) {}

TxomBaseFileSystem* TxomBaseFileSystems::Items(int index) const {
    return As<TxomBaseFileSystem>(TXOMClass::Items(index));
}

TxomBaseFileSystem* TxomBaseFileSystems::AddFileSystem(TClass fileSystemClass, const std::string& name) {
    // Tested before anything is created, so a null or unrelated class leaves the registry
    // unchanged.
    if (!fileSystemClass || !fileSystemClass->InheritsFrom(TxomBaseFileSystem::StaticClass()))
        throw EInvalidCast("Invalid type cast");
    auto* fileSystem = As<TxomBaseFileSystem>(CreateInstance(fileSystemClass, this));
    fileSystem->SetName(name.empty() ? fileSystemClass->ClassName : name);
    return fileSystem;
}

// Ignores case and returns the match with the lowest index, so an earlier entry hides a later one
// with the same protocol. Gives null when nothing matches.
TxomBaseFileSystem* TxomBaseFileSystems::FindByProtocol(const std::string& protocol) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->Protocol(), protocol)) return Items(i);
    return nullptr;
}

TxomBaseFileSystem* TxomBaseFileSystems::FileSystemForFileName(const std::string& fileName) const {
    size_t pos = LowerCase(fileName).find("://");
    return FindByProtocol(pos == std::string::npos ? std::string("local") : fileName.substr(0, pos));
}

namespace {

// Serialises building and freeing the registry. It is not recursive, so code run while it is held
// must not call FileSystems.
std::mutex RegistryMutex;
std::atomic<TxomBaseFileSystems*> Registry{nullptr};

} // namespace

TxomBaseFileSystems* FileSystems() {
    // The usual path takes no mutex. Acquire pairs with the release store below, so a thread that
    // sees the pointer also sees the finished registry.
    if (TxomBaseFileSystems* registry = Registry.load(std::memory_order_acquire)) return registry;
    std::lock_guard<std::mutex> guard(RegistryMutex);
    // Another thread may have built the registry while this one waited. Relaxed order is enough
    // because the mutex already orders the two threads.
    if (TxomBaseFileSystems* registry = Registry.load(std::memory_order_relaxed)) return registry;
    auto* registry = Create<TxomBaseFileSystems>();
    // Added before the pointer is published, so no thread sees the registry without it. Being
    // first also makes it the one ActiveFileSystem returns.
    registry->AddFileSystem(TxomDiskFileSystem::StaticClass(), "DiskFS");
    Registry.store(registry, std::memory_order_release);
    return registry;
}

// The active file system is simply the entry at index 0, so changing the order of entries changes
// the result.
TxomBaseFileSystem* ActiveFileSystem() {
    TxomBaseFileSystems* registry = FileSystems();
    if (registry->Count() == 0) throw Exception("No file system available");
    return registry->Items(0);
}

// Swapping in null first makes a second call do nothing, and a later FileSystems call builds a new
// registry. Pointers obtained earlier must not be used afterwards.
void FinalizeFileSystems() {
    std::lock_guard<std::mutex> guard(RegistryMutex);
    if (TxomBaseFileSystems* registry = Registry.exchange(nullptr)) registry->Free();
}

// Replaces both callbacks together. Calls already running keep the copy they took, so whatever the
// old callbacks use must stay valid until those calls end.
void RegisterFileMetadataService(TFileMetadataService service) {
    std::lock_guard<std::mutex> guard(MetadataMutex);
    MetadataService = std::move(service);
}

// True only when both directions are supplied, although loading or saving alone needs just its own
// callback.
bool FileMetadataAvailable() {
    std::lock_guard<std::mutex> guard(MetadataMutex);
    return MetadataService.LoadToStream && MetadataService.SaveFromStream;
}

} // namespace zf
