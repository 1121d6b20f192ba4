/*
 * Runs one watch thread per listed folder and turns what the threads report into events on the
 * main thread. Each thread hangs on its list entry as that entry's object, which is how stopping
 * and waiting find it. A thread only queues its change; DispatchChange later picks the handler on
 * the main thread. Changes to the list, the filters or the sub-folder setting stop and start the
 * threads through SetActive, with FBusy keeping the component's own work on the list from setting
 * off another restart.
 */
#include "platform/desktop/directory_watch.h"

#include <sys/stat.h>

#include "helpers/files/drives.h"
#include "platform/desktop/watch_thread.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDirectoryWatch)

namespace {

bool FolderExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithTrailingDelimiter(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Mounts of the system itself, never a place of the user's files.
bool IsSystemMount(const std::string& mountPoint) {
    if (mountPoint == "/") return true;
    static const char* const systemFolders[] = {"/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/usr", "/var",
                                                "/etc", "/snap", "/tmp", "/opt", "/srv", "/lib", "/bin", "/sbin"};
    // Checked before the system folders, because "/run/media/card" also lies under "/run" and
    // would be left out.
    static const char* const userFolders[] = {"/run/media"};
    for (const char* folder : userFolders) {
        const std::string f = folder;
        if (mountPoint == f || mountPoint.rfind(f + "/", 0) == 0) return false;
    }
    for (const char* folder : systemFolders) {
        const std::string f = folder;
        // The added slash keeps the match to whole path parts: "/usr/local" is under "/usr", but
        // "/usrdata" is not.
        if (mountPoint == f || mountPoint.rfind(f + "/", 0) == 0) return true;
    }
    return false;
}

} // namespace

TDirectoryWatch::TDirectoryWatch(TComponent* owner)
    : TComponent(owner), FDirectories(Create<TStringList>()),
      FNotifyFilters(TNotifyFilters{nfFilename, nfDirname, nfLastWrite}) {
    FDirectories->SetSorted(true);
    FDirectories->SetCaseSensitive(true);
    // The list calls these around each change, which lets the threads stop before an entry goes
    // and start once the new list stands.
    FDirectories->SetOnChanging([this](TObject*) { DirectoriesChanging(); });
    FDirectories->SetOnChange([this](TObject*) { DirectoriesChanged(); });
}

TDirectoryWatch::~TDirectoryWatch() { FDirectories->Free(); }

void TDirectoryWatch::BeforeDestruction() {
    // Stopping a thread on the main thread runs the calls queued meanwhile: none may reach the handlers now.
    FDestroying = true;
    SetActive(false);
    // SetActive returns early while designing, busy or already inactive, so the threads are
    // stopped here once more; with none left this does nothing.
    StopThreads();
    // Changes seen before the threads stopped must not reach a freed component.
    RemoveQueuedEvents(this);
    TComponent::BeforeDestruction();
}

void TDirectoryWatch::SetNotifyFilters(TNotifyFilters value) {
    if (value == FNotifyFilters) return;
    FNotifyFilters = value;
    Restart();
}

void TDirectoryWatch::SetWatchSubDirs(bool value) {
    if (value == FWatchSubDirs) return;
    FWatchSubDirs = value;
    Restart();
}

// A call made while another is still starting or stopping threads is ignored. OnActiveChange comes
// after FBusy is cleared, so its handler may itself switch the watch.
void TDirectoryWatch::SetActive(bool value) {
    if (ComponentState().Contains(csDesigning) || FBusy || value == FActive) return;
    FActive = value;
    FBusy = true;
    try {
        if (value)
            StartThreads();
        else
            StopThreads();
    } catch (...) {
        FBusy = false;
        throw;
    }
    FBusy = false;
    if (FOnActiveChange) FOnActiveChange(this);
}

// Goes through SetActive twice, so OnActiveChange is raised for the stop and again for the start.
void TDirectoryWatch::Restart() {
    if (ComponentState().Contains(csDesigning) || !FActive) return;
    SetActive(false);
    SetActive(true);
}

// A change of the list restarts the watch: the threads stop before the change (so that an entry leaving
// the list takes its thread with it) and start again after it.
void TDirectoryWatch::DirectoriesChanging() {
    if (FBusy || !FActive) return;
    SetActive(false);
    FRestartPending = true;
}

void TDirectoryWatch::DirectoriesChanged() {
    // Only a stop made by DirectoriesChanging is followed by a start; a list edited while inactive
    // stays unwatched.
    if (FBusy || !FRestartPending) return;
    FRestartPending = false;
    SetActive(true);
}

void TDirectoryWatch::StartThreads() {
    TWatchKinds kinds;
    kinds.FileNames = FNotifyFilters.Contains(nfFilename);
    kinds.FolderNames = FNotifyFilters.Contains(nfDirname);
    // Some filters share one kind: nfSize alone already reports writes, as nfSecurity alone
    // reports attribute changes.
    kinds.Writes = FNotifyFilters.Contains(nfLastWrite) || FNotifyFilters.Contains(nfSize);
    kinds.Attributes = FNotifyFilters.Contains(nfAttrib) || FNotifyFilters.Contains(nfSecurity);
    kinds.Access = FNotifyFilters.Contains(nfAccess);
    for (int i = 0; i < FDirectories->Count(); ++i) {
        const std::string folder = FDirectories->Strings(i);
        // A missing folder stays in the list without a thread and is looked for again at the next
        // start.
        if (!FolderExists(folder)) continue;
        auto* thread = Create<TWatchThread>(folder, FWatchSubDirs, kinds, FDelay,
                                            [this](int kind, const std::string& path1, const std::string& path2) {
                                                // This runs on the watch thread, so the paths are
                                                // copied into the queued call. Passing this as its
                                                // owner lets BeforeDestruction remove calls still
                                                // waiting.
                                                ForceQueue([this, kind, path1, path2] { DispatchChange(kind, path1, path2); },
                                                           this);
                                            },
                                            FBudget);
        thread->SetPriority(tpLowest);
        // Stored before the start, so that StopThreads can find the thread from its first moment
        // on.
        FDirectories->SetObjects(i, thread);
        thread->Start();
    }
}

bool TDirectoryWatch::WaitUntilWatching(int timeoutMs) {
    bool all = true;
    for (int i = 0; i < FDirectories->Count(); ++i)
        if (auto* thread = dynamic_cast<TWatchThread*>(FDirectories->Objects(i)))
            all = thread->WaitUntilWatching(timeoutMs) && all;
    return all;
}

void TDirectoryWatch::StopThreads() {
    // Ask them all first, then wait for each: a thread stops as soon as it is woken.
    for (int i = FDirectories->Count() - 1; i >= 0; --i)
        if (auto* thread = dynamic_cast<TWatchThread*>(FDirectories->Objects(i))) thread->Terminate();
    for (int i = FDirectories->Count() - 1; i >= 0; --i) {
        auto* thread = dynamic_cast<TWatchThread*>(FDirectories->Objects(i));
        if (!thread) continue;
        // The entry lets go of the thread before it is freed, so the list never points to a dead
        // one.
        FDirectories->SetObjects(i, nullptr);
        thread->Free();
    }
}

void TDirectoryWatch::AddDrive(const std::string& path, TDriveTypes driveTypes) {
    const std::string folder = WithTrailingDelimiter(path);
    // Decided from the mount table before the calls below look at the folder, since a network
    // share that is gone could block them.
    if (!(driveTypes & (1u << DRIVE_REMOTE)))
        for (const TMountEntry& mount : ReadMountTable())
            if (WithTrailingDelimiter(mount.MountPoint) == folder && IsNetworkFileSystem(mount.FileSystemType)) return;
    const int type = DriveTypeOfPath(folder);
    // The range check comes first because shifting a 32-bit value by a negative count or by more
    // than 31 is undefined.
    if (type < 0 || type > 31 || !(driveTypes & (1u << type))) return;
    if (FDirectories->IndexOf(folder) >= 0 || !FolderExists(folder)) return;
    FDirectories->Add(folder);
}

void TDirectoryWatch::AddAllDrives(TDriveTypes driveTypes) {
    for (const TMountEntry& mount : ReadMountTable()) {
        if (IsSystemMount(mount.MountPoint)) continue;
        // Only file systems that hold files: a block device or a network share.
        if (mount.Major == 0 && !IsNetworkFileSystem(mount.FileSystemType)) continue;
        if (!(driveTypes & (1u << DRIVE_REMOTE)) && IsNetworkFileSystem(mount.FileSystemType)) continue;
        AddDrive(mount.MountPoint, driveTypes);
    }
}

void TDirectoryWatch::RemoveDrive(const std::string& path) {
    // AddDrive stores folders with a trailing slash, so the same form is needed to find them.
    // Deleting an entry while active restarts the watch.
    const int index = FDirectories->IndexOf(WithTrailingDelimiter(path));
    if (index >= 0) FDirectories->Delete(index);
}

void TDirectoryWatch::DispatchChange(int kind, const std::string& path1, const std::string& path2) {
    if (FDestroying) return;
    switch (kind) {
    case 0:
    case 4:
        // Without OnMkDir a new folder goes to OnCreate instead, and kind 5 falls back to OnDelete
        // likewise.
        if (kind == 4 && FOnMkDir)
            FOnMkDir(this, 0, path1);
        else if (FOnCreate)
            FOnCreate(this, 0, path1);
        break;
    case 1:
    case 5:
        if (kind == 5 && FOnRmDir)
            FOnRmDir(this, 1, path1);
        else if (FOnDelete)
            FOnDelete(this, 1, path1);
        break;
    case 2:
        if (FOnUpdateItem) FOnUpdateItem(this, 2, path1);
        break;
    case 3:
        // Looked up now, not when the change was seen: a renamed folder that has since gone is
        // reported as an item.
        if (FolderExists(path2)) {
            if (FOnRenameFolder) FOnRenameFolder(this, 3, path1, path2);
        } else if (FOnRenameItem) {
            FOnRenameItem(this, 3, path1, path2);
        }
        break;
    default:
        break;
    }
}

} // namespace zf
