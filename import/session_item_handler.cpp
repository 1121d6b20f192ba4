/*
 * Runs one step's work on one item and keeps the session informed around it. Execute calls Run and
 * turns an exception into an error report; Run finds session and item through the element's
 * session data, then calls BeforeStep, DoExecute and StepDone in that order. The progress and skip
 * methods act on the item the latest Run stored.
 */
#include "import/session_item_handler.h"

#include <algorithm>
#include <cmath>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "import/session.h"
#include "import/session_data.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSessionItemHandler)

TxomSession* TxomSessionItemHandler::Session() const { return FSessionData ? FSessionData->Session() : nullptr; }

TxomSessionStepItem* TxomSessionItemHandler::StepItem() const {
    return FSessionData ? FSessionData->StepItem() : nullptr;
}

bool TxomSessionItemHandler::Skipped() const {
    TxomSessionStepItem* item = StepItem();
    return item && item->Skipped();
}

void TxomSessionItemHandler::SetSkipped(bool value) {
    if (TxomSessionStepItem* item = StepItem()) item->SetSkipped(value);
}

void TxomSessionItemHandler::Execute(TxomThreadDataObject* element) {
    inherited::Execute(element);
    try {
        Run(element, true);
    } catch (Exception& e) {
        Error(e.Message());
    } catch (std::exception& e) {
        Error(e.what());
    }
}

void TxomSessionItemHandler::Run(TxomThreadDataObject* dataObject, bool queueNext) {
    // Stored before any early return, so that the accessors never answer with the item of a
    // previous run.
    FDataObject = dataObject;
    FSessionData = dataObject ? TxomSessionData::Of(dataObject->DataElement()) : nullptr;
    if (!FSessionData) return;
    TxomSession* session = FSessionData->Session();
    TxomSessionStepItem* item = FSessionData->StepItem();
    if (!session || !item) {
        // Data without a session or an item still gets its work done, but with no cancel check,
        // step share or StepDone.
        DoExecute();
        return;
    }
    if (session->Cancelled()) {
        session->ItemDropped(item);
        return;
    }
    session->BeforeStep(item);
    try {
        FStartProgress = item->Progress();
        const int steps = session->StepHandlers()->Count();
        // With 4 steps each one's share is 25; with none it is 100, which avoids a division by
        // zero.
        FStepShare = steps > 0 ? 100.0f / static_cast<float>(steps) : 100.0f;
        if (TxomSessionStepHandler* step = item->Handler()) {
            const std::string name = Trim(step->Name());
            if (!name.empty()) SetProgress(name, FStartProgress);
        }
        DoExecute();
    } catch (...) {
        // Cancelled before the item moves on, so that it leaves the main steps instead of racing the report.
        session->SetCancelled(true);
        session->StepDone(item, queueNext);
        throw;
    }
    session->StepDone(item, queueNext);
}

void TxomSessionItemHandler::SetProgress(const std::string& text, float percent) {
    TxomSessionStepItem* item = StepItem();
    if (!item) return;
    const std::string shown = text.empty() ? item->ProgressText() : text;
    // Compared in whole tenths: 33.31 and 33.38 both give 333, so with the same text nothing is
    // sent, while 33.42 gives 334 and passes.
    if (std::trunc(item->Progress() * 10.0f) == std::trunc(percent * 10.0f) && shown == item->ProgressText()) return;
    item->SetProgress(std::clamp(percent, 0.0f, 100.0f));
    item->SetProgressText(shown);
    if (TxomSession* session = Session()) session->Notify("progress", shown);
}

} // namespace zf
