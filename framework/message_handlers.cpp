#include "framework/message_handlers.h"

#include <map>
#include <mutex>

#include "rtl/lists.h"
#include "rtl/main_queue.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomMessageHandlerItem)
ZF_IMPLEMENT_CLASS(TxomMessageHandlers)
ZF_IMPLEMENT_CLASS(TxomMessageHandler)

TxomMessageHandlers::TxomMessageHandlers(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomMessageHandlerItem::StaticClass(), owner, name) {}

TxomMessageHandlerItem* TxomMessageHandlers::FindByMsg(int32_t msgNo) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->MsgNo() == msgNo) return Items(i);
    return nullptr;
}

void TxomMessageHandlers::CollectHandler(int32_t msgNo, TList* list) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->MsgNo() == msgNo || Items(i)->MsgNo() == AnyMessageHandler) {
            list->Add(Items(i));
            return;
        }
}

void TxomMessageHandler::AfterConstruction() {
    TComponent::AfterConstruction();
    FHandlers = Create<TxomMessageHandlers>();
}

void TxomMessageHandler::BeforeDestruction() {
    FreeAndNil(FHandlers);
    TComponent::BeforeDestruction();
}

TxomMessageHandlerItem* TxomMessageHandler::RegisterHandler(int32_t msgNo, TWndMethod handler) {
    TxomMessageHandlerItem* item = FHandlers->FindByMsg(msgNo);
    if (!item) {
        item = static_cast<TxomMessageHandlerItem*>(FHandlers->Add());
        item->SetMsgNo(msgNo);
    }
    item->SetHandler(std::move(handler));
    return item;
}

bool TxomMessageHandler::Dispatch(TMessage& message) const {
    TList found;
    FHandlers->CollectHandler(static_cast<int32_t>(message.Msg), &found);
    if (found.Count() == 0) return false;
    auto* item = static_cast<TxomMessageHandlerItem*>(found.Items(0));
    if (item->Handler()) item->Handler()(message);
    return true;
}

namespace {

struct TUtilWindows {
    std::mutex Lock;
    std::map<TUtilWindow, TWndMethod> Handlers;
    TUtilWindow Next = 1;
};

TUtilWindows& UtilWindows() {
    static TUtilWindows windows;
    return windows;
}

} // namespace

TUtilWindow AllocateUtilWindow(TWndMethod handler) {
    TUtilWindows& all = UtilWindows();
    std::lock_guard guard(all.Lock);
    TUtilWindow window = all.Next++;
    all.Handlers[window] = std::move(handler);
    return window;
}

void DeallocateUtilWindow(TUtilWindow window) {
    TUtilWindows& all = UtilWindows();
    std::lock_guard guard(all.Lock);
    all.Handlers.erase(window);
}

void SendUtilMessage(TUtilWindow window, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    TWndMethod handler;
    {
        TUtilWindows& all = UtilWindows();
        std::lock_guard guard(all.Lock);
        auto it = all.Handlers.find(window);
        if (it == all.Handlers.end()) return;
        handler = it->second;
    }
    TMessage message{msg, wParam, lParam, 0};
    if (handler) handler(message);
}

void PostUtilMessage(TUtilWindow window, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    ForceQueue([=] { SendUtilMessage(window, msg, wParam, lParam); });
}

} // namespace zf
