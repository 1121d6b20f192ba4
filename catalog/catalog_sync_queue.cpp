/*
 * Keeps synchronisation requests in one list per queue object and runs them later, on the thread
 * that calls Start. QueueItemSync adds to the installed queue, and Start takes out the requests of
 * its own owner key one by one and hands them to SynchronizeItem. One lock guards the list,
 * another the pointer to the installed queue. DoneXMPSyncQueue saves what is left to a file that
 * LoadFromFile can read back.
 */
#include "catalog/catalog_sync_queue.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_sync.h"
#include "framework/local_file_paths.h"
#include "helpers/app_folders.h"
#include "framework/safe_file.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/streams.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TXMPSyncQueue)

namespace {

std::mutex& QueueSlotLock() {
    static std::mutex lock;
    return lock;
}

// Returns a reference to the shared pointer, so callers must hold QueueSlotLock while they read or
// change it.
TXMPSyncQueue*& QueueSlot() {
    static TXMPSyncQueue* queue = nullptr;
    return queue;
}

// The longest line the queue file may hold: owner keys and GUIDs are short.
constexpr size_t cMaxLine = 1024;

} // namespace

bool TXMPSyncQueue::Add(const std::string& guid, TXMPSyncCommand command, bool useCached, bool last) {
    if (guid.empty()) return false;
    std::lock_guard<std::mutex> guard(FLock);
    const std::string& owner = SyncOwnerKey();
    // A new request replaces the owner's earlier one for the same item, taking over command, flag
    // and position. Removing it before the size check lets a full queue still accept the
    // replacement.
    FRequests.erase(std::remove_if(FRequests.begin(), FRequests.end(),
                                   [&](const TXMPSyncRequest& r) { return r.GUID == guid && r.Owner == owner; }),
                    FRequests.end());
    if (static_cast<int>(FRequests.size()) >= cMaxRequests) return false;
    TXMPSyncRequest request{owner, guid, command, useCached};
    if (last) FRequests.push_back(std::move(request));
    else FRequests.push_front(std::move(request));
    return true;
}

int TXMPSyncQueue::Start(TXMPSyncReadSettings* read, TXMPSyncWriteSettings* write) {
    TCatalog* catalog = ThreadCatalog();
    if (!catalog) return 0;
    if (!read && PublicOptions) read = PublicOptions->XMPSyncReadSettings();
    if (!write && PublicOptions) write = PublicOptions->XMPSyncWriteSettings();
    int run = 0;
    const std::string owner = SyncOwnerKey();
    while (true) {
        // One request at a time, so requests added while one runs are seen.
        TXMPSyncRequest request;
        {
            // The lock covers only the removal. Running the item under it would deadlock as soon
            // as that work added a request, because Add takes the same lock.
            std::lock_guard<std::mutex> guard(FLock);
            auto it = std::find_if(FRequests.begin(), FRequests.end(),
                                   [&](const TXMPSyncRequest& r) { return r.Owner == owner; });
            if (it == FRequests.end()) break;
            request = *it;
            FRequests.erase(it);
        }
        auto item = MakeOwned<TCatalogItem>(nullptr);
        // The request is already out of the list, so one whose item cannot be loaded is dropped
        // and not counted.
        if (!LoadCatalogItemByGUID(catalog, request.GUID, item.get())) continue;
        // The queue argument keeps its default of false, so the command runs here instead of being
        // queued again.
        SynchronizeItem(catalog, item.get(), read, write, request.UseCached, request.Command);
        ++run;
    }
    return run;
}

int TXMPSyncQueue::Count() const {
    std::lock_guard<std::mutex> guard(FLock);
    return static_cast<int>(FRequests.size());
}

TXMPSyncRequest TXMPSyncQueue::Request(int index) const {
    std::lock_guard<std::mutex> guard(FLock);
    // An index out of range gives a default request. The list may shrink between Count and this
    // call, so callers must expect that.
    return index >= 0 && index < static_cast<int>(FRequests.size()) ? FRequests[index] : TXMPSyncRequest{};
}

void TXMPSyncQueue::SaveToFile(const std::string& fileName) const {
    // The text is built under the lock and written after its release, so slow file access does not
    // hold up Add.
    std::string text;
    {
        std::lock_guard<std::mutex> guard(FLock);
        for (const auto& r : FRequests)
            text += r.Owner + "\t" + r.GUID + "\t" + std::to_string(static_cast<int>(r.Command)) + "\t" +
                    (r.UseCached ? "1" : "0") + "\n";
    }
    SafeReplaceFile(fileName, [&text](TStream* stream) {
        if (!text.empty()) stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    });
}

void TXMPSyncQueue::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::deque<TXMPSyncRequest> requests;
    std::string line;
    while (in && static_cast<int>(requests.size()) < cMaxRequests) {
        // At most cMaxLine + 1 characters are kept, 1025 in all: enough to recognise an overlong
        // line, whose remainder is read and thrown away.
        line.clear();
        char c;
        // Lines are read with a bound, so a file without line breaks is not taken in whole.
        while (in.get(c) && c != '\n')
            if (line.size() < cMaxLine + 1) line += c;
        // Ends the loop at the end of the file, while a last line without a line break is still
        // parsed.
        if (line.empty() && !in) break;
        if (line.size() > cMaxLine) continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        // Malformed lines are skipped one by one and the rest still load. The command must be a
        // single digit from 0 to 3, which keeps the cast below within range; "12" or "4" drops the
        // line.
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || fields[2].size() != 1 ||
            fields[2][0] < '0' || fields[2][0] > '3' || (fields[3] != "0" && fields[3] != "1"))
            continue;
        requests.push_back({fields[0], fields[1], static_cast<TXMPSyncCommand>(fields[2][0] - '0'), fields[3] == "1"});
    }
    std::lock_guard<std::mutex> guard(FLock);
    // Replaces the whole list, so a file that cannot be opened leaves the queue empty.
    FRequests = std::move(requests);
}

TXMPSyncQueue* XMPSyncQueue() {
    std::lock_guard<std::mutex> guard(QueueSlotLock());
    return QueueSlot();
}

void SetXMPSyncQueue(TXMPSyncQueue* queue) {
    TXMPSyncQueue* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(QueueSlotLock());
        old = QueueSlot();
        QueueSlot() = queue;
    }
    // The slot owns its queue. The old one is freed outside the lock, and installing the same
    // queue again must not free it.
    if (old && old != queue) old->Free();
}

std::string SyncQueueFileName() { return DefaultAppDataDir() + "syncdata.queue"; }

void DoneXMPSyncQueue() {
    TXMPSyncQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> guard(QueueSlotLock());
        // Emptying the slot first means that no new caller obtains the queue while it is being
        // saved and freed.
        std::swap(queue, QueueSlot());
    }
    if (!queue) return;
    try {
        queue->SaveToFile(SyncQueueFileName());
    } catch (const Exception&) {
        // The requests are queued again by the next synchronisation.
    }
    queue->Free();
}

bool QueueItemSync(TCatalog* catalog, TCatalogItem* item, TXMPSyncCommand command, bool useCached, bool last) {
    (void)catalog;
    TXMPSyncQueue* queue = XMPSyncQueue();
    return queue && item && queue->Add(item->GUID(), command, useCached, last);
}

void FlushSyncQueue() {
    if (TXMPSyncQueue* queue = XMPSyncQueue()) queue->Start();
}

} // namespace zf
