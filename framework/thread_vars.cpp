#include "framework/thread_vars.h"

#include <mutex>
#include <vector>

#include "framework/named_lock.h"
#include "rtl/thread.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomThreadVar)
ZF_IMPLEMENT_CLASS(TxomThreadVars)

TxomThreadVar::~TxomThreadVar() {
    // The flag stops a second free when the value's destructor reaches this entry again.
    if (FValue && FOwned && !FFreeing) {
        FFreeing = true;
        TObject* value = FValue;
        FValue = nullptr;
        value->Free();
        FFreeing = false;
    }
}

namespace {

// Lock guard of the registry.
class TVarsLock {
public:
    explicit TVarsLock(TxomThreadVars* vars) : FVars(vars) { FVars->Lock(); }
    ~TVarsLock() { FVars->Unlock(); }
    TVarsLock(const TVarsLock&) = delete;
    TVarsLock& operator=(const TVarsLock&) = delete;

private:
    TxomThreadVars* FVars;
};

void FreeAll(const std::vector<TxomThreadVar*>& entries) {
    for (TxomThreadVar* entry : entries) entry->Free();
}

} // namespace

TxomThreadVars::TxomThreadVars()
    : TCollection(TxomThreadVar::StaticClass()), FLock(Create<TxomCriticalSection>()) {}

TxomThreadVars::~TxomThreadVars() {
    Clear();
    FLock->Free();
}

void TxomThreadVars::AfterConstruction() {
    TCollection::AfterConstruction();
    FLock->SetName(ClassName() + ".Lock");
}

TxomThreadVar* TxomThreadVars::Add() {
    TVarsLock guard(this);
    return static_cast<TxomThreadVar*>(TCollection::Add());
}

TxomThreadVar* TxomThreadVars::Insert(int index) {
    TVarsLock guard(this);
    return static_cast<TxomThreadVar*>(TCollection::Insert(index));
}

void TxomThreadVars::Lock() { FLock->Enter(); }
void TxomThreadVars::Unlock() { FLock->Leave(); }

TxomThreadVar* TxomThreadVars::AddVar(TThreadID threadId, TObject* value, int key, bool owned) {
    TVarsLock guard(this);
    auto* entry = static_cast<TxomThreadVar*>(TCollection::Add());
    entry->SetThreadID(threadId);
    entry->SetValue(value);
    entry->SetKey(key);
    entry->SetOwned(owned);
    return entry;
}

TxomThreadVar* TxomThreadVars::SetVar(TObject* value, int key, bool owned) {
    return AddVar(GetCurrentThreadID(), value, key, owned);
}

bool TxomThreadVars::RemoveObject(TObject* obj) {
    std::vector<TxomThreadVar*> taken;
    {
        TVarsLock guard(this);
        for (int i = Count() - 1; i >= 0; --i) {
            auto* entry = static_cast<TxomThreadVar*>(Items(i));
            if (entry->Value() == obj) {
                entry->SetCollection(nullptr);
                taken.push_back(entry);
            }
        }
    }
    FreeAll(taken);
    return !taken.empty();
}

void TxomThreadVars::RemoveThread(TThreadID threadId) {
    std::vector<TxomThreadVar*> taken;
    {
        TVarsLock guard(this);
        for (int i = Count() - 1; i >= 0; --i) {
            auto* entry = static_cast<TxomThreadVar*>(Items(i));
            if (entry->ThreadID() == threadId) {
                entry->SetCollection(nullptr);
                taken.push_back(entry);
            }
        }
    }
    FreeAll(taken);
}

void TxomThreadVars::RemoveThreadOf(TThread* thread) {
    if (thread) RemoveThread(thread->ThreadID());
}

TxomThreadVar* TxomThreadVars::Find(TThreadID threadId, int key) {
    TVarsLock guard(this);
    for (int i = 0; i < Count(); ++i) {
        auto* entry = static_cast<TxomThreadVar*>(Items(i));
        if (entry->ThreadID() == threadId && entry->Key() == key) return entry;
    }
    return nullptr;
}

TxomThreadVar* TxomThreadVars::FindByValue(TObject* value) {
    TVarsLock guard(this);
    for (int i = 0; i < Count(); ++i) {
        auto* entry = static_cast<TxomThreadVar*>(Items(i));
        if (entry->Value() == value) return entry;
    }
    return nullptr;
}

TObject* TxomThreadVars::GetVar(TThreadID threadId, int key) {
    TVarsLock guard(this);
    TxomThreadVar* entry = Find(threadId, key);
    return entry ? entry->Value() : nullptr;
}

TxomThreadVars* ThreadVars() {
    // Made once and kept for the life of the process: threads may still end while statics are destroyed.
    static TxomThreadVars* vars = Create<TxomThreadVars>();
    return vars;
}

TObject* GetThreadCatalog() { return ThreadVars()->GetVar(GetCurrentThreadID(), cCatalogThreadVar); }

} // namespace zf
