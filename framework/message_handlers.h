#pragma once
// Window messages for objects that have no window: per message number the method that handles it
// (TxomMessageHandler), and utility windows, hidden message targets whose messages go to a method of an
// object (AllocateUtilWindow). A utility window here is a handle of a process-wide table; messages reach it
// through SendUtilMessage (at once) or PostUtilMessage (from any thread, delivered on the main thread).

#include <cstdint>
#include <functional>

#include "framework/xom_class.h"
#include "rtl/component.h"

namespace zf {

class TList;

struct TMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

using TWndMethod = std::function<void(TMessage& Message)>;

// The message number of a handler for every message.
inline constexpr int32_t AnyMessageHandler = 0x8186;

class TxomMessageHandlerItem : public TXOMObject {
    ZF_CLASS(TxomMessageHandlerItem, TXOMObject)
public:
    explicit TxomMessageHandlerItem(TCollection* collection = nullptr) : TXOMObject(collection) {}
    int32_t MsgNo() const { return FMsgNo; }
    void SetMsgNo(int32_t value) { FMsgNo = value; }
    const TWndMethod& Handler() const { return FHandler; }
    void SetHandler(TWndMethod value) { FHandler = std::move(value); }

private:
    int32_t FMsgNo = 0;
    TWndMethod FHandler;
};

class TxomMessageHandlers : public TXOMClass {
    ZF_CLASS(TxomMessageHandlers, TXOMClass)
public:
    explicit TxomMessageHandlers(TPersistent* owner = nullptr, const std::string& name = "");
    TxomMessageHandlerItem* Items(int index) const override {
        return static_cast<TxomMessageHandlerItem*>(TXOMClass::Items(index));
    }
    TxomMessageHandlerItem* FindByMsg(int32_t msgNo) const;
    // Appends to list the first item for msgNo or for every message (AnyMessageHandler); at most one.
    void CollectHandler(int32_t msgNo, TList* list) const;
};

class TxomMessageHandler : public TComponent {
    ZF_CLASS(TxomMessageHandler, TComponent)
public:
    explicit TxomMessageHandler(TComponent* owner = nullptr) : TComponent(owner) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TxomMessageHandlers* Handlers() const { return FHandlers; }
    // The item of msgNo (made when absent) now calling handler.
    TxomMessageHandlerItem* RegisterHandler(int32_t msgNo, TWndMethod handler);
    // Runs the handler that CollectHandler finds for message; false when there is none.
    bool Dispatch(TMessage& message) const;

private:
    TxomMessageHandlers* FHandlers = nullptr;
};

// A utility window: 0 is none.
using TUtilWindow = uintptr_t;
// Makes a utility window; with a handler, every message sent or posted to it is passed to that handler.
TUtilWindow AllocateUtilWindow(TWndMethod handler = nullptr);
// Forgets the window; messages still posted to it are dropped.
void DeallocateUtilWindow(TUtilWindow window);
// Calls the window's handler at once (on the calling thread); nothing for a window without a handler or one
// that does not exist.
void SendUtilMessage(TUtilWindow window, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Hands the message to the main thread, which passes it on unless the window is gone by then.
void PostUtilMessage(TUtilWindow window, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);

} // namespace zf
