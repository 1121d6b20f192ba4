#pragma once
// TxomSessionItemHandler: runs one step of a session on one item, on a worker of the step's service. A step
// is a class derived from it that overrides DoExecute; a failure raised there cancels the session and is
// reported to the step's service, after the item was moved on.

#include "framework/service_worker.h"

namespace zf {

class TxomSession;
class TxomSessionData;
class TxomSessionStepItem;
class TxomThreadDataObject;

class TxomSessionItemHandler : public TxomThreadItemHandler {
    ZF_CLASS(TxomSessionItemHandler, TxomThreadItemHandler)
public:
    // Runs the step on the element's item and moves the item on.
    void Execute(TxomThreadDataObject* element) override;
    // The step's work; empty here.
    virtual void DoExecute() {}
    // Text (the item's current text when empty) and percent (0 to 100) of the item; "progress" is sent when
    // either changed (the percentage by a tenth at least).
    virtual void SetProgress(const std::string& text, float percent);
    // Without session data nothing happens; in a cancelled session the item is dropped (and counted as
    // done); otherwise the step runs and, whatever happened, the session's StepDone follows. With queueNext
    // the item is queued to its next step.
    virtual void Run(TxomThreadDataObject* dataObject, bool queueNext);

    TxomSessionData* SessionData() const { return FSessionData; }
    TxomThreadDataObject* DataObject() const { return FDataObject; }
    float StartProgress() const { return FStartProgress; }
    float StepShare() const { return FStepShare; }
    // The item's session; none without session data.
    TxomSession* Session() const;
    TxomSessionStepItem* StepItem() const;
    bool Skipped() const;
    void SetSkipped(bool value);

private:
    TxomSessionData* FSessionData = nullptr;
    TxomThreadDataObject* FDataObject = nullptr;
    float FStartProgress = 0.0f;
    float FStepShare = 0.0f;
};

} // namespace zf
