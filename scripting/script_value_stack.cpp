/*
 * Keeps the scripts' named values as items of one collection, looked up with FindByName. Push,
 * Peek, Pull, Remove and ClearAll hold the stack's lock through TStackGuard for their whole body.
 * Pull calls Peek and Remove while it already holds the lock, so the lock must stay re-entrant.
 */
#include "scripting/script_value_stack.h"

#include <mutex>

#include "framework/named_lock.h"

namespace zf {

ZF_PUBLISHED(TcvScriptStackItem) {
    c.Property("Value", &TcvScriptStackItem::Value, &TcvScriptStackItem::SetValue);
}

ZF_IMPLEMENT_CLASS(TcvScriptStack)

namespace {

class TStackGuard {
public:
    explicit TStackGuard(TcvScriptStack* stack) : FStack(stack) { FStack->Lock(); }
    ~TStackGuard() { FStack->Unlock(); }
    // A copy would release the lock a second time.
    TStackGuard(const TStackGuard&) = delete;
    TStackGuard& operator=(const TStackGuard&) = delete;

private:
    TcvScriptStack* FStack;
};

} // namespace

TcvScriptStack::TcvScriptStack(TPersistent* owner)
    : TXOMClass(TcvScriptStackItem::StaticClass(), owner), FStackLock(Create<TxomCriticalSection>("TcvScriptStack lock")) {}

TcvScriptStack::~TcvScriptStack() { FStackLock->Free(); }

TcvScriptStackItem* TcvScriptStack::Items(int index) const {
    return static_cast<TcvScriptStackItem*>(TXOMClass::Items(index));
}

void TcvScriptStack::Lock() { FStackLock->Acquire(); }
void TcvScriptStack::Unlock() { FStackLock->Release(); }

// Pushing a name again overwrites its value and keeps no history: after pushes of 1 and 2, Peek
// gives 2 and one Pull leaves nothing.
TcvScriptStackItem* TcvScriptStack::Push(const std::string& name, const Variant& value) {
    TStackGuard guard(this);
    auto* item = static_cast<TcvScriptStackItem*>(FindByName(name));
    if (!item) {
        item = static_cast<TcvScriptStackItem*>(Add());
        item->SetName(name);
    }
    item->SetValue(value);
    return item;
}

Variant TcvScriptStack::Peek(const std::string& name) {
    TStackGuard guard(this);
    auto* item = static_cast<TcvScriptStackItem*>(FindByName(name));
    // The result is built before the guard lets go, so no Push can change the item meanwhile.
    return item ? item->Value() : Variant(0);
}

Variant TcvScriptStack::Pull(const std::string& name) {
    TStackGuard guard(this);
    // The outer guard keeps other threads from changing the name between these two calls.
    Variant value = Peek(name);
    Remove(name);
    return value;
}

bool TcvScriptStack::Remove(const std::string& name) {
    TStackGuard guard(this);
    TOMObject* item = FindByName(name);
    if (!item) return false;
    item->Free();
    return true;
}

void TcvScriptStack::ClearAll() {
    TStackGuard guard(this);
    Clear();
}

TcvScriptStack* ScriptStack() {
    // Lives as long as the process: scripts on any thread may still reach it while statics go away.
    static TcvScriptStack* stack = Create<TcvScriptStack>();
    return stack;
}

} // namespace zf
