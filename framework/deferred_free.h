#pragma once
// Deferred freeing: TXOMGarbage takes an object, or a list of objects, and frees it later on the main thread,
// for code that cannot free it at once (it still runs inside one of the object's event handlers, or another
// thread finished with it). It sends itself a delayed queued broadcast through a notify service of its own and
// frees the object when the broadcast arrives. PublicGarbage() is the program's instance.
//
// An object handed over belongs to the garbage object: the caller must not use or free it again. Objects still
// waiting when the garbage object is freed are freed then, on the freeing thread.

#include <mutex>
#include <string>
#include <vector>

#include "framework/notifier_service.h"
#include "rtl/lists.h"

namespace zf {

class TcvElement;

// The copy of a list handed to FreeList.
class TGarbageList : public TList {
    ZF_CLASS(TGarbageList, TList)
};

class TXOMGarbage : public TObject {
    ZF_CLASS(TXOMGarbage, TObject)
public:
    TXOMGarbage();
    ~TXOMGarbage() override;
    void AfterConstruction() override;
    // Withdraws the broadcasts still queued for it, then frees what is still waiting.
    void BeforeDestruction() override;

    // Milliseconds; 500 after construction.
    int DefaultDelay() const { return FDefaultDelay; }
    void SetDefaultDelay(int value) { FDefaultDelay = value; }
    TxomNotifyService* Service() const { return FService; }
    // Objects (and lists) handed over and not yet freed.
    int PendingCount();

    // "freeObject": the data object is freed; "freeList": each object of the TGarbageList in list order, then
    // the list (an error stops the walk; the list is freed all the same and the error goes on). Objects not
    // handed over to this garbage object are ignored.
    virtual void HandleNotification(TObject* sender, const std::string& command, TcvElement* data);
    // Frees obj after delayMs (below 0: DefaultDelay) on the main thread; nothing for none.
    virtual void FreeObject(TObject* obj, int delayMs = -1);
    // Frees the objects of list (a copy of its references is taken; list stays with the caller).
    virtual void FreeList(TList* list, int delayMs = -1);

private:
    void Hand(const std::string& command, TObject* obj, int delayMs);
    // Takes obj off the waiting list; false when it was not there.
    bool Claim(TObject* obj);
    // Frees a TGarbageList's objects, then the list.
    static void FreeGarbageList(TGarbageList* list);

    int FDefaultDelay = 500;
    TxomNotifyService* FService = nullptr;
    std::mutex FLock;
    std::vector<TObject*> FPending;
};

// The program's garbage object, made on first use.
TXOMGarbage* PublicGarbage();
// Frees it (and what still waits in it).
void DonePublicGarbage();

} // namespace zf
