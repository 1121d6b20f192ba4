#pragma once
// The parts of a session: its steps (TxomSessionStepHandler, each with a queued thread service of its own, so
// that items flow through the steps like a pipeline) and its items (TxomSessionStepItem, one as a rule per
// file, each with its data, the step it is in and its progress).

#include <atomic>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"

namespace zf {

class TcvElement;
class TxomSessionData;
class TxomThreadService;

class TxomSessionStepHandler : public TXOMObject {
    ZF_CLASS(TxomSessionStepHandler, TXOMObject)
public:
    explicit TxomSessionStepHandler(TCollection* collection = nullptr);
    ~TxomSessionStepHandler() override;
    // Frees the service, waiting for its workers.
    void BeforeDestruction() override;

    // Queues element (owned by the queued work from now on) on the step's service, started at once.
    virtual void Queue(TcvElement* element);
    // At least 1.
    void SetThreads(int count);
    // No item is handed to a worker any more; returns once no worker holds one.
    void StopWorkers();

    // The class, derived from TxomSessionItemHandler, that does the step's work on one item.
    TClass HandlerClass() const { return FHandlerClass; }
    void SetHandlerClass(TClass value) { FHandlerClass = value; }
    TxomThreadService* Service() const { return FService; }

private:
    // A failure of the step's work on an item cancels the item's session and goes to its log; the other
    // queued items still come through, to be accounted for.
    void ServiceError(TObject* sender, const std::string& text, bool& cancel);

    TClass FHandlerClass = nullptr;
    TxomThreadService* FService = nullptr;
};

class TxomSessionStepHandlers : public TXOMClass {
    ZF_CLASS(TxomSessionStepHandlers, TXOMClass)
public:
    explicit TxomSessionStepHandlers(TPersistent* owner = nullptr, const std::string& name = "");
    TxomSessionStepHandler* Items(int index) const override;
    using TXOMClass::Add;
    // A new step named name with max(1, threads) workers.
    virtual TxomSessionStepHandler* Add(TClass handlerClass, const std::string& name, int threads);
    // The first step whose handler class is handlerClass; none when absent.
    virtual TxomSessionStepHandler* FindByHandlerClass(TClass handlerClass) const;
};

class TxomSessionStepItem : public TXOMObject {
    ZF_CLASS(TxomSessionStepItem, TXOMObject)
public:
    explicit TxomSessionStepItem(TCollection* collection = nullptr);
    ~TxomSessionStepItem() override;
    // Leaves the list's sums.
    void BeforeDestruction() override;

    // The step the item is in or was last in; none before the first step.
    TxomSessionStepHandler* Handler() const { return FHandler.load(); }
    void SetHandler(TxomSessionStepHandler* value) { FHandler.store(value); }
    // Set by a step to leave the remaining main steps.
    bool Skipped() const { return FSkipped.load(); }
    void SetSkipped(bool value) { FSkipped.store(value); }
    TxomSessionData* Data() const { return FData; }
    // 0 to 100.
    float Progress() const { return FProgress.load(); }
    void SetProgress(float value);
    // Changed only by the step the item is in.
    const std::string& ProgressText() const { return FProgressText; }
    void SetProgressText(const std::string& value) { FProgressText = value; }
    // The item has left the session: it passed its last step, or it was dropped from a cancelled one.
    bool Done() const { return FDone.load(); }
    void SetDone(bool value);

private:
    std::atomic<TxomSessionStepHandler*> FHandler = nullptr;
    std::atomic<bool> FSkipped = false;
    std::atomic<bool> FDone = false;
    std::atomic<float> FProgress = 0.0f;
    std::string FProgressText;
    TxomSessionData* FData;
};

class TxomSessionStepItems : public TXOMClass {
    ZF_CLASS(TxomSessionStepItems, TXOMClass)
public:
    explicit TxomSessionStepItems(TPersistent* owner = nullptr, const std::string& name = "");
    TxomSessionStepItem* Items(int index) const override;
    void Clear() override;

    // Kept by the items as they change, so that a session of thousands of items need not walk them for
    // every step of every item.
    double ProgressSum() const { return FProgressSum.load(); }
    int DoneCount() const { return FDoneCount.load(); }
    void AddProgress(double delta) { FProgressSum.fetch_add(delta); }
    void AddDone(int delta) { FDoneCount.fetch_add(delta); }

private:
    std::atomic<double> FProgressSum = 0.0;
    std::atomic<int> FDoneCount = 0;
};

} // namespace zf
