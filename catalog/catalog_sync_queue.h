#pragma once
// The XMP synchronisation queue: requests (item GUID, command, use-cached) waiting to be run by SynchronizeItem
// on the thread that starts the queue, kept between runs in "syncdata.queue". Each request carries the owner
// key of the computer that queued it; a queue file shared between computers runs only its own requests.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "catalog/catalog_base.h"
#include "rtl/object.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TXMPSyncReadSettings;
class TXMPSyncWriteSettings;

struct TXMPSyncRequest {
    std::string Owner;
    std::string GUID;
    TXMPSyncCommand Command = scAuto;
    bool UseCached = false;
};

class TXMPSyncQueue : public TObject {
    ZF_CLASS(TXMPSyncQueue, TObject)
public:
    // Requests beyond this are refused, and a queue file holding more is read only this far.
    static constexpr int cMaxRequests = 100000;

    // last appends the request, otherwise it goes first (a list queued from its end runs in list order); an
    // earlier request of the same item gives way. False for an empty GUID or a full queue.
    bool Add(const std::string& guid, TXMPSyncCommand command, bool useCached, bool last);
    // Runs this computer's requests with the calling thread's catalog and the given settings (the program
    // options' when none are given); a request whose item is gone is dropped. The number run.
    int Start(TXMPSyncReadSettings* read = nullptr, TXMPSyncWriteSettings* write = nullptr);
    int Count() const;
    TXMPSyncRequest Request(int index) const;

    // One request a line: owner, GUID, command number, use-cached (0/1), separated by tabs.
    void SaveToFile(const std::string& fileName) const;
    // Lines that do not parse are skipped; a missing file leaves the queue empty.
    void LoadFromFile(const std::string& fileName);

private:
    mutable std::mutex FLock;
    std::deque<TXMPSyncRequest> FRequests;
};

// The program-wide queue; none until one is set. The unit's end saves it to "syncdata.queue" in the
// application data folder and frees it.
TXMPSyncQueue* XMPSyncQueue();
// Takes ownership (made with Create); a queue set before is freed.
void SetXMPSyncQueue(TXMPSyncQueue* queue);
// The file the unit's end saves the queue to.
std::string SyncQueueFileName();
// Saves and frees the queue (the unit's end).
void DoneXMPSyncQueue();

// The queue's add operation for the item; false without a queue.
bool QueueItemSync(TCatalog* catalog, TCatalogItem* item, TXMPSyncCommand command, bool useCached, bool last);
// Tells the queue to run its requests; nothing without a queue.
void FlushSyncQueue();

} // namespace zf
