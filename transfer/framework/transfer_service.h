#pragma once
// The threaded service every photo-sharing upload runs on. TTransferThreadService queues transfer items
// (as their text form) and structure trees as jobs; TTransferBaseFileHandler runs one job on a worker
// through its steps CanTransfer, Prepare, TransferFile and AfterTransfer, deletes a temporary file the
// item asks it to, and hands a service's refusal (APIError) or a failed step to the service's error policy,
// so that the queue's log shows every upload that did not happen. Each web
// service derives one service and one handler class from these.

#include <string>

#include "framework/service_worker.h"
#include "framework/thread_service.h"
#include "transfer/framework/api_error.h"

namespace zf {

class TcvElement;
class TTransferItem;
class TxomCriticalSection;

// "MailPrefs"/"TransferThreads", default processors + 1, clamped to 1..64.
int TransferThreadCount();
// "MailPrefs"/"PersistentTransfers", default True.
bool PersistentTransfersSetting();

class TTransferThreadService : public TxomThreadService {
    ZF_CLASS(TTransferThreadService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    virtual void LockElements();
    virtual void UnlockElements();
    // Signs the service in with a profile's authentication settings; the base cannot.
    virtual bool Authenticate(TcvElement* settings);
    virtual TTransferItem* CreateItem();
    // Queues the item's text under the service's title; the caller keeps the item. Raises for an item
    // without file name.
    virtual void AddItem(TTransferItem* item, TClass handlerClass);
    virtual void AddStructure(TcvElement* structure, TClass handlerClass);

    TcvElement* FindElement(const std::string& name);
    // A context of jobs: items whose "ContextID" names it are prepared by its profile on the worker. The
    // caller keeps the profile alive until it unregisters the context.
    void RegisterContext(const std::string& contextID, TObject* profile);
    void UnregisterContext(const std::string& contextID);
    // The context element registered under contextID (its Data: the profile), or nullptr.
    TcvElement* FindContext(const std::string& contextID);
    void AcquireTransferLock();
    void ReleaseTransferLock();

    TcvElement* SharedElements() const { return FSharedElements; }
    bool PersistentTransfers() const { return FPersistentTransfers; }
    void SetPersistentTransfers(bool v) { FPersistentTransfers = v; }
    TxomCriticalSection* TransferLock() const { return FTransferLock; }

protected:
    // A job dropped from its queue before it ran still removes the temporary file it was to send.
    void DoElementCancelled(TxomThreadDataObject* element) override;

private:
    TcvElement* FSharedElements = nullptr;
    bool FPersistentTransfers = true;
    TxomCriticalSection* FTransferLock = nullptr;
};

class TTransferBaseFileHandler : public TxomThreadItemHandler {
    ZF_CLASS(TTransferBaseFileHandler, TxomThreadItemHandler)
public:
    // Every job gets a handler of its own.
    void AfterConstruction() override;

    void Execute(TxomThreadDataObject* element) override;
    virtual bool CanTransfer(TTransferItem* item);
    virtual bool Prepare(TTransferItem* item);
    virtual void TransferFile(TTransferItem* item);
    virtual void AfterTransfer(TTransferItem* item);
    virtual void SynchronizeStructure(TcvElement* structure);
    virtual bool DeleteRemote(TTransferItem* item);

    const std::string& ProfileID() const { return FProfileID; }
    void SetProfileID(const std::string& v) { FProfileID = v; }
    TAPIError APIError;
    // The service whose job runs; set at the start of every Execute.
    TTransferThreadService* Service() const { return FTransferService; }
    // The job that runs, while Execute runs.
    TxomThreadDataObject* Element() const { return FElement; }

private:
    // The item and structure steps of one job.
    void RunJob(TxomThreadDataObject* element);

    std::string FProfileID;
    TTransferThreadService* FTransferService = nullptr;
    TxomThreadDataObject* FElement = nullptr;
};

} // namespace zf
