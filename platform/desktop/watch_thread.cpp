/*
 * Runs a thread that turns inotify events for a folder, and optionally the tree below it, into
 * calls of a post function. Execute waits in poll on the inotify descriptor and on an eventfd that
 * TerminatedSet writes to, then passes each event to HandleEvent, which keeps the map from watch
 * descriptor to relative folder up to date and reports through Post. A rename arrives as two
 * events, so its first half is held until the second comes or FlushMove gives up on it. Each entry
 * in the map stands for one watch taken from a budget that several threads may share.
 */
#include "platform/desktop/watch_thread.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "rtl/tick.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TWatchThread)

namespace {

// Repeated modifications of one file closer together than this are one update.
constexpr uint64_t UpdateMergeMs = 50;
// How long the first half of a rename waits for its second half, and how often a folder that cannot be
// watched is tried again.
constexpr int MoveWaitMs = 10;
constexpr int RetryMs = 10;

std::string Join(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + "/" + name;
}

// The character after the prefix must be "/": "photos/a" lies within "photos", but "photos2" does
// not.
bool Within(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

} // namespace

TWatchThread::TWatchThread(const std::string& folder, bool recursive, TWatchKinds kinds, uint32_t delay, TWatchPost post,
                           TWatchBudget budget)
    : TThread(true), FFolder(folder), FRecursive(recursive), FKinds(kinds), FDelay(delay), FPost(std::move(post)),
      FBudget(budget ? std::move(budget) : NewBudget()) {
    // The other methods append relative paths directly, so they rely on this slash.
    if (FFolder.empty() || FFolder.back() != '/') FFolder += '/';
    FStop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FNotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

TWatchThread::~TWatchThread() {
    // The inherited destruction has stopped the thread (BeforeDestruction); the descriptors go last.
    GiveBack(static_cast<int>(FFolders.size()));
    if (FNotify >= 0) ::close(FNotify);
    if (FStop >= 0) ::close(FStop);
}

void TWatchThread::TerminatedSet() {
    // The eventfd may have failed to open; Execute then returns at once and needs no waking.
    if (FStop < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(FStop, &one, sizeof one);
}

bool TWatchThread::TakeWatch() {
    // A failed exchange reloads left, so the loop tests the fresh value and the budget never drops
    // below zero here, even with several threads taking from it.
    int left = FBudget->load();
    while (left > 0)
        if (FBudget->compare_exchange_weak(left, left - 1)) return true;
    return false;
}

void TWatchThread::GiveBack(int watches) { FBudget->fetch_add(watches); }

std::string TWatchThread::Full(const std::string& relative) const {
    return relative.empty() ? FFolder : FFolder + relative;
}

bool TWatchThread::WatchRoot() {
    struct stat info;
    if (::stat(FFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    WatchTree("");
    // WatchTree reports no result, so the root's entry (an empty relative path) shows whether its
    // watch was obtained.
    for (const auto& [wd, relative] : FFolders)
        if (relative.empty()) return true;
    return false;
}

void TWatchThread::WatchTree(const std::string& relative) {
    // Breadth first, so that a tree larger than the supply of watches keeps its upper folders.
    std::vector<std::string> queue{relative};
    uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
    if (FKinds.Writes) mask |= IN_MODIFY;
    if (FKinds.Attributes) mask |= IN_ATTRIB;
    if (FKinds.Access) mask |= IN_ACCESS;
    for (size_t next = 0; next < queue.size(); ++next) {
        // A thread asked to stop does not walk on through a large tree.
        if (Terminated() || !TakeWatch()) return;
        const std::string folder = queue[next];
        // The watch is placed before the folder is listed, so a subfolder made in between shows up
        // as an event, in the listing, or both. When it is both, inotify returns the descriptor
        // already known.
        const int wd = ::inotify_add_watch(FNotify, Full(folder).c_str(), mask | IN_ONLYDIR);
        // A folder watched already (a rescan) keeps the watch it took.
        if (wd < 0 || FFolders.count(wd)) GiveBack(1);
        if (wd < 0) continue;
        FFolders[wd] = folder;
        if (!FRecursive) return;
        DIR* dir = ::opendir(Full(folder).c_str());
        if (!dir) continue;
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            const std::string child = Join(folder, entry->d_name);
            bool isDir = entry->d_type == DT_DIR;
            // Some file systems do not fill in d_type; lstat then decides, without following
            // symbolic links.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info;
                isDir = ::lstat(Full(child).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (isDir) queue.push_back(child);
        }
        ::closedir(dir);
    }
}

void TWatchThread::ForgetTree(const std::string& relative) {
    for (auto it = FFolders.begin(); it != FFolders.end();) {
        if (!relative.empty() && Within(it->second, relative)) {
            ::inotify_rm_watch(FNotify, it->first);
            // Erased at once, so the IN_IGNORED that follows the removal finds no entry and the
            // watch is not given back twice.
            it = FFolders.erase(it);
            GiveBack(1);
        } else {
            ++it;
        }
    }
}

void TWatchThread::RenameTree(const std::string& oldRelative, const std::string& newRelative) {
    // The watches follow the folders through a rename, so just the stored paths change: with "a"
    // renamed to "c", "a/b" becomes "c" + "/b".
    for (auto& [wd, folder] : FFolders)
        if (Within(folder, oldRelative)) folder = newRelative + folder.substr(oldRelative.size());
}

void TWatchThread::Post(int kind, const std::string& relative1, const std::string& relative2) {
    if (kind == 2) {
        const std::string path = Full(relative1);
        const uint64_t now = GetTickCount64();
        // A merged update still moves the time forward, so a steady stream stays one update: at 0,
        // 40 and 80 ms only the first is posted, since each gap is below 50.
        if (path == FLastUpdate && now - FLastUpdateTime < UpdateMergeMs) {
            FLastUpdateTime = now;
            return;
        }
        FLastUpdate = path;
        FLastUpdateTime = now;
    } else {
        // Any other kind of change ends the merging, so an update after it is told even within the
        // 50 ms.
        FLastUpdate.clear();
    }
    if (FPost) FPost(kind, Full(relative1), kind == 3 ? Full(relative2) : std::string());
}

void TWatchThread::FlushMove() {
    if (!FMovePending) return;
    FMovePending = false;
    // Done even if folder names are not reported, as the watches would otherwise go on telling of
    // a tree that has left.
    if (FMove.IsFolder) ForgetTree(FMove.Path);
    if (FMove.IsFolder ? FKinds.FolderNames : FKinds.FileNames) Post(FMove.IsFolder ? 5 : 1, FMove.Path);
}

void TWatchThread::HandleEvent(int wd, uint32_t mask, uint32_t cookie, const std::string& name) {
    // Must come before the lookup, because an overflow event carries descriptor -1 and belongs to
    // no folder.
    if (mask & IN_Q_OVERFLOW) {
        // Changes were lost: watch every folder there is now and tell that the whole folder changed.
        FlushMove();
        WatchTree("");
        Post(2, "");
        return;
    }
    auto folder = FFolders.find(wd);
    // The kernel has already dropped this watch, whether the folder was deleted or unmounted or
    // ForgetTree removed it.
    if (mask & IN_IGNORED) {
        if (folder != FFolders.end()) {
            FFolders.erase(folder);
            GiveBack(1);
        }
        return;
    }
    if (folder == FFolders.end()) return;
    const std::string relative = Join(folder->second, name);
    const bool isFolder = (mask & IN_ISDIR) != 0;
    const bool names = isFolder ? FKinds.FolderNames : FKinds.FileNames;
    if (mask & IN_MOVED_TO) {
        // The cookie ties the two halves of one rename together. The stored paths are renamed
        // before the post, and whether or not names are reported.
        if (FMovePending && FMove.Cookie == cookie) {
            FMovePending = false;
            if (isFolder) RenameTree(FMove.Path, relative);
            if (names) Post(3, FMove.Path, relative);
            return;
        }
        FlushMove();
        // Moved in from outside the watched tree.
        if (isFolder && FRecursive) WatchTree(relative);
        if (names) Post(isFolder ? 4 : 0, relative);
        return;
    }
    // A waiting move is settled before any later change is posted, which keeps the reports in
    // order.
    FlushMove();
    if (mask & IN_MOVED_FROM) {
        FMove = TPendingMove{cookie, relative, isFolder};
        FMovePending = true;
    } else if (mask & IN_CREATE) {
        if (isFolder && FRecursive) WatchTree(relative);
        if (names) Post(isFolder ? 4 : 0, relative);
    } else if (mask & IN_DELETE) {
        // No ForgetTree for a deleted folder: its own IN_IGNORED clears the entry and returns the
        // watch.
        if (names) Post(isFolder ? 5 : 1, relative);
    } else if (mask & (IN_MODIFY | IN_ATTRIB | IN_ACCESS)) {
        Post(2, relative);
    }
}

bool TWatchThread::WaitUntilWatching(int timeoutMs) {
    std::unique_lock lock(FReadyLock);
    return FReadyChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return FReady; });
}

void TWatchThread::SetWatching() {
    {
        std::lock_guard lock(FReadyLock);
        FReady = true;
    }
    FReadyChanged.notify_all();
}

void TWatchThread::Execute() {
    if (FNotify < 0 || FStop < 0) {
        // Also set on failure, so that WaitUntilWatching does not sit out its whole timeout.
        SetWatching();
        return;
    }
    bool watching = WatchRoot();
    SetWatching();
    alignas(inotify_event) char buffer[64 * 1024];
    while (!Terminated()) {
        pollfd fds[2] = {{FNotify, POLLIN, 0}, {FStop, POLLIN, 0}};
        // With nothing pending and the root watched, the thread sleeps until an event or a stop.
        const int timeout = FMovePending ? MoveWaitMs : watching ? -1 : RetryMs;
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (Terminated() || (fds[1].revents & POLLIN)) break;
        if (ready == 0) {
            // Nothing came within the wait, so a held first half is now reported as a deletion.
            FlushMove();
            if (!watching) watching = WatchRoot();
            continue;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        const ssize_t length = ::read(FNotify, buffer, sizeof buffer);
        if (length <= 0) continue;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            // The kernel pads names with zero bytes up to event.len, so the real length ends at
            // the first zero.
            const size_t nameLength = event.len ? ::strnlen(buffer + offset + sizeof event, event.len) : 0;
            const std::string name(buffer + offset + sizeof event, nameLength);
            HandleEvent(event.wd, event.mask, event.cookie, name);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
        // The watched folder itself went away: watch it again once it is back.
        bool rootWatched = false;
        for (const auto& [wd, relative] : FFolders) rootWatched = rootWatched || relative.empty();
        // Switches poll back to the short timeout, on which WatchRoot is tried again.
        if (!rootWatched) watching = false;
    }
}

} // namespace zf
