#pragma once
// TcvScriptStack: named values that every script of the process shares (PushToStack and its kin), whatever
// thread or scripter runs it. Names are compared without regard to letter case; every operation holds the
// stack's own lock, which the holding thread may take again.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/variant.h"

namespace zf {

class TxomCriticalSection;

class TcvScriptStackItem : public TXOMObject {
    ZF_CLASS(TcvScriptStackItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }

private:
    Variant FValue;
};

class TcvScriptStack : public TXOMClass {
    ZF_CLASS(TcvScriptStack, TXOMClass)
public:
    explicit TcvScriptStack(TPersistent* owner = nullptr);
    ~TcvScriptStack() override;
    TcvScriptStackItem* Items(int index) const override;

    virtual void Lock();
    virtual void Unlock();

    // The item of that name, added when missing, now holds value.
    TcvScriptStackItem* Push(const std::string& name, const Variant& value);
    // The value of that name, or the integer 0 when there is none.
    Variant Peek(const std::string& name);
    // Peek, then remove, as one step.
    Variant Pull(const std::string& name);
    // True when an item was removed.
    bool Remove(const std::string& name);
    void ClearAll();

private:
    TxomCriticalSection* FStackLock;
};

// The one stack of the process, made on first use.
TcvScriptStack* ScriptStack();

} // namespace zf
