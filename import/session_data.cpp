/*
 * Ties an element to its session and item, and finds that tie again from a queued element.
 */
#include "import/session_data.h"

#include "rtl/class_cast.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSessionData)

void TxomSessionData::Assign(TOMObject* source) {
    TcvElement::Assign(source);
    if (auto* other = dynamic_cast<TxomSessionData*>(source)) {
        FSession = other->FSession;
        FStepItem = other->FStepItem;
    }
}

TxomSessionData* TxomSessionData::Of(TcvElement* element) {
    // The class is checked by the cast: an object of another class gives null too.
    if (!element || !element->DataIsObject(0)) return nullptr;
    return dynamic_cast<TxomSessionData*>(static_cast<TObject*>(element->Data()));
}

} // namespace zf
