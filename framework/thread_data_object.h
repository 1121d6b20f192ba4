#pragma once
// Queued work of a thread service. TxomThreadDataObject is one element: the data of one piece of work (as a
// rule an element tree), the class of the handler that will do it, its queue and its service.
// TxomThreadDataObjects is one named queue: the elements waiting, those running, the count of elements
// started for its percentage, and an error log.
//
// An element always owns and frees its Data and its DataOwned object. In a stream an element writes its
// published properties and the binary property "ValueData": the data block (length, then Data's stream)
// and the class block (length, then the handler class name as one CR LF line).

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "framework/log.h"
#include "framework/xom_class.h"

namespace zf {

class TcvElement;
class TxomThreadDataObject;
class TxomThreadDataObjects;
class TxomThreadService;

using TxomDataObjectEvent = std::function<void(TxomThreadDataObject* element)>;

class TxomThreadDataObject : public TXOMObject {
    ZF_CLASS(TxomThreadDataObject, TXOMObject)
public:
    explicit TxomThreadDataObject(TCollection* collection = nullptr);
    ~TxomThreadDataObject() override;
    // Elements are made on the queueing thread and freed on a worker, by the hundred thousand: small blocks
    // (rtl/small_blocks.h) spare the heap's arena lock that both threads would meet for each one.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    // OnDestroying, OnDestroyed, then the removal from the list.
    void BeforeDestruction() override;

    // Owned. SetData stores value (never nil) without freeing an earlier Data; a TcvElement's own destroy
    // notification tells the element when the tree is freed elsewhere.
    TObject* Data() const;
    void SetData(TObject* value);
    // Data as an element tree, or none.
    TcvElement* DataElement() const;
    // Data becomes an empty element tree, made when it is first asked for: most work queued without data
    // never looks at it, and the tree would cost an object made on one thread and freed on another.
    void SetEmptyData();
    // Owned; the setter only stores a different reference (it frees nothing).
    TObject* DataOwned() const { return FDataOwned; }
    void SetDataOwned(TObject* value) { FDataOwned = value; }
    bool HasData() const { return FHasData; }
    void SetHasData(bool value) { FHasData = value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    // Set when the element's queue is cancelled while it runs; handlers may test it to stop early.
    bool Cancelled() const { return FCancelled; }
    void SetCancelled(bool value) { FCancelled = value; }
    TClass HandlerClass() const { return FHandlerClass; }
    // The class is registered by name on the way, so that a queue file can name it again when read back.
    void SetHandlerClass(TClass value) {
        if (value) RegisterClass(value);
        FHandlerClass = value;
    }
    TxomThreadDataObjects* Queue() const { return FQueue; }
    void SetQueue(TxomThreadDataObjects* value) { FQueue = value; }
    TxomThreadService* Service() const { return FService; }
    void SetService(TxomThreadService* value) { FService = value; }
    const TxomDataObjectEvent& OnDestroyed() const { return FOnDestroyed; }
    void SetOnDestroyed(TxomDataObjectEvent value) { FOnDestroyed = std::move(value); }
    const TxomDataObjectEvent& OnDestroying() const { return FOnDestroying; }
    void SetOnDestroying(TxomDataObjectEvent value) { FOnDestroying = std::move(value); }

    // The GUID of the element's queue; empty without a queue.
    std::string GetQueueID() const;

    using TXOMObject::Assign;
    // The inherited copy; then Data becomes a new tree copied from the source's, and the handler class,
    // service and queue are copied. DataOwned is not copied: it keeps one owner.
    void Assign(TOMObject* source) override;

    // Progress of the element's queue item, for handlers; each does nothing without a queue. A percentage is
    // sent when it moved by a tenth, a text when it changed.
    virtual void SetProgress(float percentage);
    virtual void SetProgressText(const std::string& text);
    virtual void UpdateProgress(const std::string& text, float percentage);
    void SetText(const std::string& text) override;
    // True once the user closed the queue's item (a handler stops early then); false without a queue.
    virtual bool ProgressClosed();
    virtual void SetAutoClose(bool value);
    virtual void ShowProgressItem();
    virtual void CloseProgressItem();

    // The "ValueData" blocks, also used by tests of the stream layout.
    void WriteValueData(TStream* stream);
    void ReadValueData(TStream* stream);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void HookData() const;
    void UnhookData();
    void FreeData();

    TxomDataObjectEvent FOnDestroyed;
    // Made by the getters when FEmptyData is set.
    mutable TObject* FData = nullptr;
    mutable bool FEmptyData = false;
    bool FCancelled = false;
    TClass FHandlerClass = nullptr;
    std::string FCaption;
    TxomThreadDataObjects* FQueue = nullptr;
    TxomDataObjectEvent FOnDestroying;
    TxomThreadService* FService = nullptr;
    TObject* FDataOwned = nullptr;
    bool FHasData = false;
    std::string FLastText;
    std::string FLastProgressText;
    float FLastProgress = -1.0f;
};

class TxomThreadDataObjects : public TXOMClass {
    ZF_CLASS(TxomThreadDataObjects, TXOMClass)
public:
    explicit TxomThreadDataObjects(TClass itemClass = nullptr, TPersistent* owner = nullptr,
                                   const std::string& name = "");
    ~TxomThreadDataObjects() override;

    TxomThreadDataObject* Items(int index) const override;
    // The elements taken from the queue and not yet finished; the list is owned, the elements are not.
    std::vector<TxomThreadDataObject*>& RunningElements() { return FRunningElements; }
    TxomLogItems* ErrorLog() const { return FErrorLog; }
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool value) { FShowProgress = value; }
    int Total() const { return FTotal; }
    void SetTotal(int value);
    void IncTotal();

    // Queued plus running. Read without the list's lock: workers ask after every element.
    int QueueSize() const { return FSize.load(std::memory_order_acquire); }
    // Frees the queued elements, forgets the running ones (their workers keep them), Total 0.
    void Clear() override;
    // Frees the last queued element, when there is one.
    void DeleteLast();
    // The percentage done, when it moved by a tenth of a percent since the last report; -1.0 otherwise
    // and while ShowProgress is off.
    float GetProgress();
    // Takes the first queued element into the running list, out of the collection without freeing it.
    TxomThreadDataObject* TakeFirst();
    // Removes element from the running list; false when it was not there.
    bool RemoveRunning(TxomThreadDataObject* element);

protected:
    // Keeps the count of QueueSize as elements enter and leave the list.
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    std::vector<TxomThreadDataObject*> FRunningElements;
    // Queued plus running; changed under the list's lock only.
    std::atomic<int> FSize = 0;
    // Set while TakeFirst moves an element from the waiting ones to the running ones.
    bool FTaking = false;
    int FTotal = 0;
    TxomLogItems* FErrorLog;
    bool FShowProgress = true;
    float FLastProgress = -1.0f;
};

} // namespace zf
