#pragma once
// TWatchThread: the thread that watches one folder of a TDirectoryWatch through inotify and queues each
// change for the main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "rtl/thread.h"

namespace zf {

// What a thread watches for: the kinds of change it reports.
struct TWatchKinds {
    bool FileNames = true;
    bool FolderNames = true;
    bool Writes = true;
    bool Attributes = false;
    bool Access = false;
};

// Called on the watching thread for each change (kind 0 created, 1 deleted, 2 updated, 3 new name, 4 folder
// created, 5 folder deleted).
using TWatchPost = std::function<void(int kind, const std::string& path1, const std::string& path2)>;

// The folders the threads of one watch may still watch, shared by them all: the kernel's watches are a
// small supply shared by every program of the user.
using TWatchBudget = std::shared_ptr<std::atomic<int>>;

class TWatchThread : public TThread {
    ZF_CLASS(TWatchThread, TThread)
public:
    // No more folders than this are watched by the threads of one watch together.
    static constexpr int MaxWatchedFolders = 8192;
    static TWatchBudget NewBudget() { return std::make_shared<std::atomic<int>>(MaxWatchedFolders); }

    // Created suspended; folder gets a trailing "/". Each folder watched takes one from budget (none: a
    // budget of its own) until it is no longer watched.
    TWatchThread(const std::string& folder, bool recursive, TWatchKinds kinds, uint32_t delay, TWatchPost post,
                 TWatchBudget budget = nullptr);
    ~TWatchThread() override;

    const std::string& Folder() const { return FFolder; }
    // Waits until the thread watches its folder tree (or found it missing), at most timeoutMs.
    bool WaitUntilWatching(int timeoutMs);
    uint32_t Delay() const { return FDelay; }

    // Folders watched now, the folder itself included.
    size_t WatchedFolderCount() const { return FFolders.size(); }

protected:
    void Execute() override;
    void TerminatedSet() override;
    // Watches the folder tree; false when the folder is missing.
    bool WatchRoot();
    // One inotify event (wd -1 with IN_Q_OVERFLOW for a lost queue).
    void HandleEvent(int wd, uint32_t mask, uint32_t cookie, const std::string& name);

private:
    struct TPendingMove {
        uint32_t Cookie = 0;
        std::string Path;
        bool IsFolder = false;
    };
    // Watches folder (relative, "" for the root) and, when recursive, every folder below it.
    void WatchTree(const std::string& relative);
    void ForgetTree(const std::string& relative);
    void RenameTree(const std::string& oldRelative, const std::string& newRelative);
    // A move whose other half did not come: the item left the watched tree.
    void FlushMove();
    void Post(int kind, const std::string& relative1, const std::string& relative2 = {});
    std::string Full(const std::string& relative) const;

    void SetWatching();
    // One watch taken from the budget; false when none is left.
    bool TakeWatch();
    void GiveBack(int watches);

    std::string FFolder;
    bool FRecursive;
    std::mutex FReadyLock;
    std::condition_variable FReadyChanged;
    bool FReady = false;
    TWatchKinds FKinds;
    uint32_t FDelay;
    TWatchPost FPost;
    TWatchBudget FBudget;
    int FNotify = -1;
    int FStop = -1;
    std::map<int, std::string> FFolders; // watch descriptor -> folder relative to FFolder
    TPendingMove FMove;
    bool FMovePending = false;
    // The last update handed on, so that one write seen as many modifications is told once.
    std::string FLastUpdate;
    int64_t FLastUpdateTime = 0;
};

} // namespace zf
