/*
 * Keeps handed-over objects in a mutex-guarded waiting list and frees each when its delayed
 * broadcast comes back. Hand records the object and queues the broadcast; HandleNotification
 * claims it from the list before freeing it. Destruction cuts off the broadcasts first and then
 * frees what is left, so the two paths do not free the same entry.
 */
#include "framework/deferred_free.h"

#include <algorithm>
#include <utility>

#include "framework/element_tree.h"
#include "framework/lazy_global.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TGarbageList)
ZF_IMPLEMENT_CLASS(TXOMGarbage)

TXOMGarbage::TXOMGarbage() = default;

TXOMGarbage::~TXOMGarbage() = default;

void TXOMGarbage::AfterConstruction() {
    inherited::AfterConstruction();
    // The handler captures this, so the service must not outlive the object; BeforeDestruction
    // frees it. Without a service FreeObject and FreeList return at once and take nothing over.
    FService = Create<TxomNotifyService>();
    FService->Receiver()->SetOnNotification([this](TObject* sender, const std::string& command,
                                                   TcvElement* data) { HandleNotification(sender, command, data); });
}

void TXOMGarbage::BeforeDestruction() {
    if (FService) {
        // Nothing may reach the notifier once it is gone.
        CancelAsyncBroadcastsFor(FService->Notifier());
        FreeAndNil(FService);
    }
    std::vector<TObject*> left;
    {
        std::lock_guard<std::mutex> guard(FLock);
        // The list is emptied under the lock but freed outside it: a destructor that calls
        // PendingCount would otherwise lock the same non-recursive mutex again.
        left.swap(FPending);
    }
    for (TObject* obj : left) {
        try {
            if (auto* list = dynamic_cast<TGarbageList*>(obj))
                FreeGarbageList(list);
            else
                obj->Free();
        } catch (...) {
            // Shutting down: the rest still goes.
        }
    }
    inherited::BeforeDestruction();
}

int TXOMGarbage::PendingCount() {
    std::lock_guard<std::mutex> guard(FLock);
    return static_cast<int>(FPending.size());
}

// Compares addresses only and never looks into obj, so a pointer that is no longer valid is simply
// not found.
bool TXOMGarbage::Claim(TObject* obj) {
    std::lock_guard<std::mutex> guard(FLock);
    auto found = std::find(FPending.begin(), FPending.end(), obj);
    if (found == FPending.end()) return false;
    FPending.erase(found);
    return true;
}

void TXOMGarbage::FreeGarbageList(TGarbageList* list) {
    // Owns the list from here, so it goes even when freeing one of its objects throws.
    Owned<TGarbageList> owned(list);
    for (int i = 0; i < owned->Count(); ++i)
        if (auto* obj = static_cast<TObject*>(owned->Items(i))) obj->Free();
}

void TXOMGarbage::HandleNotification(TObject*, const std::string& command, TcvElement* data) {
    if (!data || !data->Data()) return;
    auto* obj = static_cast<TObject*>(data->Data());
    const bool isObject = SameText(command, "freeObject");
    // An unknown command returns before Claim, so the object stays on the waiting list.
    if (!isObject && !SameText(command, "freeList")) return;
    // Only what was handed over here, and only once.
    if (!Claim(obj)) return;
    if (isObject) {
        obj->Free();
    } else if (auto* list = dynamic_cast<TGarbageList*>(obj)) {
        FreeGarbageList(list);
    }
}

void TXOMGarbage::Hand(const std::string& command, TObject* obj, int delayMs) {
    if (delayMs < 0) delayMs = FDefaultDelay;
    {
        std::lock_guard<std::mutex> guard(FLock);
        // Recorded before the broadcast is queued; a notification that arrived first would find
        // nothing to claim and be ignored.
        FPending.push_back(obj);
    }
    Owned<TcvElement> element(Create<TcvElement>());
    element->SetData(obj);
    FService->QueueBroadcast(this, command, element.get(), delayMs);
}

void TXOMGarbage::FreeObject(TObject* obj, int delayMs) {
    if (!FService || !obj) return;
    Hand("freeObject", obj, delayMs);
}

void TXOMGarbage::FreeList(TList* list, int delayMs) {
    if (!FService) return;
    auto* copy = Create<TGarbageList>();
    // A null list still queues an empty TGarbageList, which counts as pending until it is freed.
    if (list) copy->Assign(list);
    Hand("freeList", copy, delayMs);
}

namespace {

TLazyGlobal<TXOMGarbage> gGarbage;

} // namespace

TXOMGarbage* PublicGarbage() {
    return gGarbage.Get([] { return Create<TXOMGarbage>(); });
}

void DonePublicGarbage() {
    TXOMGarbage* garbage = gGarbage.Take();
    if (garbage) garbage->Free();
}

} // namespace zf
