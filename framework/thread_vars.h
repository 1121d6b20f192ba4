#pragma once
// ThreadVars: objects that exist once per thread, found by thread and integer key (100 the thread's catalog
// object, 200 its thumbnail database, 300 its connection to the settings registry file). Entries of a
// framework thread die with it; an owned entry frees its object.

#include "rtl/collection.h"
#include "rtl/main_queue.h"

namespace zf {

class TThread;
class TxomCriticalSection;

class TxomThreadVar : public TCollectionItem {
    ZF_CLASS(TxomThreadVar, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    // Frees Value when owned.
    ~TxomThreadVar() override;

    int Key() const { return FKey; }
    void SetKey(int value) { FKey = value; }
    TObject* Value() const { return FValue; }
    void SetValue(TObject* value) { FValue = value; }
    TThreadID ThreadID() const { return FThreadID; }
    void SetThreadID(TThreadID value) { FThreadID = value; }
    bool Owned() const { return FOwned; }
    void SetOwned(bool value) { FOwned = value; }

private:
    int FKey = -1;
    TObject* FValue = nullptr;
    TThreadID FThreadID = 0;
    bool FOwned = false;
    bool FFreeing = false;
};

// Every operation takes the registry's lock ("TxomThreadVars.Lock"). Entries are freed after the lock is
// left, so an owned object's destructor may use the registry.
class TxomThreadVars : public TCollection {
    ZF_CLASS(TxomThreadVars, TCollection)
public:
    TxomThreadVars();
    ~TxomThreadVars() override;
    void AfterConstruction() override;

    TxomThreadVar* Add() override;
    TxomThreadVar* Insert(int index);
    void Lock();
    void Unlock();
    // Always a new entry, even when the thread has one with that key already.
    TxomThreadVar* AddVar(TThreadID threadId, TObject* value, int key, bool owned);
    // AddVar for the calling thread.
    TxomThreadVar* SetVar(TObject* value, int key, bool owned);
    // Frees every entry holding obj (an owned entry frees obj too: objects that register themselves, and
    // call this from their own tear-down, register with owned false); whether there was one.
    bool RemoveObject(TObject* obj);
    // Frees every entry of the thread, and with them their owned objects.
    void RemoveThread(TThreadID threadId);
    void RemoveThreadOf(TThread* thread);
    // The first entry of that thread and key, or none.
    TxomThreadVar* Find(TThreadID threadId, int key);
    TxomThreadVar* FindByValue(TObject* value);
    // Find's Value, or none.
    TObject* GetVar(TThreadID threadId, int key);

private:
    TxomCriticalSection* FLock;
};

// The one registry of the process.
TxomThreadVars* ThreadVars();

inline constexpr int cCatalogThreadVar = 100;

// The calling thread's catalog, or none: callers skip their catalog work without one.
TObject* GetThreadCatalog();

} // namespace zf
