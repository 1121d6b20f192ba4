#pragma once
// TDirectoryWatch: watches a list of folders, one thread each, and raises its events on the main thread in
// the order the changes were seen. A thread reads its folder's changes through inotify: the two halves of a
// rename are paired by their move cookie, sub-folders made while watching are watched too (WatchSubDirs),
// and a lost queue of changes (the kernel's overflow) leads to a rescan of the folder tree that ends in an
// update event for the folder itself.
//
// Folders are compared exactly (file names are case-sensitive here). Changing the list, the filters or
// WatchSubDirs while active restarts every thread. Starting never waits for the threads to have their
// folders in hand (WaitUntilWatching does, off the main thread or in tests); stopping a thread asks it and
// waits for its end, which comes as soon as it is woken; the events it queued before still arrive. The
// threads share one budget of watched folders (TWatchThread::MaxWatchedFolders).

#include <cstdint>
#include <string>

#include "platform/desktop/change_events.h"
#include "platform/desktop/watch_thread.h"
#include "rtl/component.h"
#include "rtl/enum_info.h"
#include "rtl/set.h"

namespace zf {

class TStringList;

enum TNotifyFilter { nfFilename, nfDirname, nfAttrib, nfSize, nfLastWrite, nfAccess, nfCreate, nfSecurity };
ZF_ENUM_NAMES(TNotifyFilter, "nfFilename", "nfDirname", "nfAttrib", "nfSize", "nfLastWrite", "nfAccess", "nfCreate",
              "nfSecurity")
using TNotifyFilters = Set<TNotifyFilter>;

// Drive types (the numbers of helpers/files/drives.h) as a bit set: bit n stands for type n.
using TDriveTypes = uint32_t;
// Removable, fixed, remote and RAM disks: 2, 3, 4 and 6.
inline constexpr TDriveTypes DefaultWatchedDriveTypes = 92;
// The same without network drives (type 4): a share is a tree of someone else's, possibly huge or gone.
inline constexpr TDriveTypes LocalWatchedDriveTypes = DefaultWatchedDriveTypes & ~(1u << 4);

class TDirectoryWatch : public TComponent {
    ZF_CLASS(TDirectoryWatch, TComponent)
public:
    explicit TDirectoryWatch(TComponent* owner = nullptr);
    ~TDirectoryWatch() override;
    void BeforeDestruction() override;

    // The watched folders, sorted; while active each entry's object is its running thread (or none).
    TStringList* Directories() const { return FDirectories; }
    TNotifyFilters NotifyFilters() const { return FNotifyFilters; }
    void SetNotifyFilters(TNotifyFilters value);
    bool WatchSubDirs() const { return FWatchSubDirs; }
    void SetWatchSubDirs(bool value);
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // Stored and handed to the threads; it sets no timing.
    uint32_t Delay() const { return FDelay; }
    void SetDelay(uint32_t value) { FDelay = value; }

    const TNotifyEvent& OnActiveChange() const { return FOnActiveChange; }
    void SetOnActiveChange(TNotifyEvent value) { FOnActiveChange = std::move(value); }
    // Flags 0.
    const TOneParmEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TOneParmEvent value) { FOnCreate = std::move(value); }
    // Flags 1.
    const TOneParmEvent& OnDelete() const { return FOnDelete; }
    void SetOnDelete(TOneParmEvent value) { FOnDelete = std::move(value); }
    // Flags 2.
    const TOneParmEvent& OnUpdateItem() const { return FOnUpdateItem; }
    void SetOnUpdateItem(TOneParmEvent value) { FOnUpdateItem = std::move(value); }
    // Flags 3, old path first; a folder when the new path is an existing folder once the event is handled.
    const TTwoParmEvent& OnRenameFolder() const { return FOnRenameFolder; }
    void SetOnRenameFolder(TTwoParmEvent value) { FOnRenameFolder = std::move(value); }
    const TTwoParmEvent& OnRenameItem() const { return FOnRenameItem; }
    void SetOnRenameItem(TTwoParmEvent value) { FOnRenameItem = std::move(value); }
    // A folder made or removed, flags 0 and 1; without these handlers OnCreate and OnDelete tell of folders too.
    const TOneParmEvent& OnMkDir() const { return FOnMkDir; }
    void SetOnMkDir(TOneParmEvent value) { FOnMkDir = std::move(value); }
    const TOneParmEvent& OnRmDir() const { return FOnRmDir; }
    void SetOnRmDir(TOneParmEvent value) { FOnRmDir = std::move(value); }

    // Stops and starts every thread while active.
    void Restart();
    // Waits until every running thread has its folders in hand, at most timeoutMs each; false when one has
    // not.
    bool WaitUntilWatching(int timeoutMs);
    // Adds the mount point path when its drive type is in driveTypes, it is not listed yet and it exists. A
    // network mount left out by driveTypes is known by the mount table alone: its folder is not touched.
    void AddDrive(const std::string& path, TDriveTypes driveTypes = DefaultWatchedDriveTypes);
    // AddDrive for every mounted file system that holds the user's files: the system's own mounts (the
    // root, /proc, /sys, /usr ...) are left out, since watching them whole would walk the system.
    void AddAllDrives(TDriveTypes driveTypes = DefaultWatchedDriveTypes);
    void RemoveDrive(const std::string& path);

    // Called on the main thread for each change a thread saw: kind 0 created, 1 deleted, 2 updated, 3 new
    // name (path2 the new path), 4 folder created, 5 folder deleted.
    void DispatchChange(int kind, const std::string& path1, const std::string& path2);

private:
    void DirectoriesChanging();
    void DirectoriesChanged();
    void StopThreads();
    void StartThreads();

    TStringList* FDirectories;
    TNotifyFilters FNotifyFilters;
    bool FWatchSubDirs = true;
    bool FActive = false;
    uint32_t FDelay = 1000;
    bool FBusy = false;
    bool FRestartPending = false;
    bool FDestroying = false;
    TWatchBudget FBudget = TWatchThread::NewBudget();
    TNotifyEvent FOnActiveChange;
    TOneParmEvent FOnCreate, FOnDelete, FOnUpdateItem, FOnMkDir, FOnRmDir;
    TTwoParmEvent FOnRenameFolder, FOnRenameItem;
};

} // namespace zf
