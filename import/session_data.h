#pragma once
// TxomSessionData: the data of one session item, as named child properties, with references (not owned) to
// the session and the item it belongs to. The queued work of a step carries an element whose Data is this.

#include "framework/element_tree.h"

namespace zf {

class TxomSession;
class TxomSessionStepItem;

class TxomSessionData : public TcvElement {
    ZF_CLASS(TxomSessionData, TcvElement)
public:
    using TcvElement::TcvElement;
    using TcvElement::Assign;
    // The whole tree of another element; from another session data also its session and item.
    void Assign(TOMObject* source) override;

    TxomSession* Session() const { return FSession; }
    void SetSession(TxomSession* value) { FSession = value; }
    TxomSessionStepItem* StepItem() const { return FStepItem; }
    void SetStepItem(TxomSessionStepItem* value) { FStepItem = value; }

    // The session data that a queued element (or the element of a queued work object) refers to; none
    // when it refers to none.
    static TxomSessionData* Of(TcvElement* element);

private:
    TxomSession* FSession = nullptr;
    TxomSessionStepItem* FStepItem = nullptr;
};

} // namespace zf
