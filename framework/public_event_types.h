#pragma once
// The framework's shared event types that no class of its own publishes: callbacks, notifications with
// texts, flags and further objects, object-model change and sort handlers. Scripts know them by these
// names; a program part that calls back through one of them takes it from here.

#include <cstdint>
#include <functional>
#include <string>

namespace zf {

class TObject;

using TCallback = std::function<void()>;
// The value before the change and the value, which the handler may change.
using TParseEvent = std::function<void(TObject* Sender, const std::string& AOldValue, std::string& AValue)>;
using TNotifyTextEventShort = std::function<void(TObject* Sender, const std::string& AText)>;
using TNotifyTextEvent2 =
    std::function<void(TObject* Sender, int32_t AID, const std::string& AText, int32_t ANumber, bool& ACancel)>;
using TNotifyEvent3 = std::function<void(TObject* Sender, TObject* Sender1, TObject* Sender2)>;
using TNotifyHandledEvent = std::function<void(TObject* Sender, bool& Handled)>;
using TNotifyHandledEvent2 = std::function<void(TObject* Sender, TObject* Sender2, bool& Handled)>;
using TNotifyDeleteEvent2 = std::function<void(TObject* Sender, TObject* Sender2, bool& Handled, bool& AAllowFree)>;
using TNotifyAcceptEvent2 = std::function<void(TObject* Sender, TObject* Sender2, bool& Accept)>;
using TNotifySingleEvent = std::function<void(TObject* Sender, float ASingle)>;
// AChangeType: the ordinal of the plug-in change (pcNone ... pcPlugInUnRegistered).
using TNotifyCallBack = std::function<void(int32_t AChangeType)>;
// AChangeType: the ordinal of the object-model event (xoInsert ... xuUdf5).
using TXOMNotifyEvent = std::function<void(TObject* Sender, TObject* AObject, TObject* AClass,
                                           const std::string& APropName, int32_t AChangeType)>;
using TRIEvent = std::function<void(TObject* AObject, int32_t AObjectEvent, const std::string& AComment)>;
using TPublishedMethod = std::function<void()>;
using TClassEvent = std::function<void(TObject* AObject)>;
using TObjectEvent = std::function<void()>;
// Below zero, zero or above zero as AItem1 sorts before, with or after AItem2.
using TSortHandler = std::function<int32_t(TObject* AItem1, TObject* AItem2)>;

} // namespace zf
