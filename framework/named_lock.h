#pragma once
// TxomCriticalSection: the framework's named, re-entrant lock. Its name (owner and purpose joined by a
// point, "TXOMClass.Lock") appears in the trace of every acquire and release.

#include <string>

#include "rtl/sync_objects.h"

namespace zf {

class TxomCriticalSection : public TCriticalSection {
    ZF_CLASS(TxomCriticalSection, TCriticalSection)
public:
    explicit TxomCriticalSection(const std::string& name = "") : FName(name) {}

    const std::string& Name() const { return FSharedName ? *FSharedName : FName; }
    // Only while no other thread can see the lock (its owner is being set up).
    void SetName(const std::string& value) {
        FName = value;
        FSharedName = nullptr;
    }
    // A name that lives as long as the program, shared by many locks without a copy each (the lists of
    // one class).
    void SetSharedName(const std::string* value) { FSharedName = value; }
    // Trace "begin acquire "/"end   acquire " and "begin release "/"end   release " with the name.
    void Acquire() override;
    void Release() override;

private:
    [[gnu::noinline, gnu::cold]] void TracedAcquire();
    [[gnu::noinline, gnu::cold]] void TracedRelease();

    std::string FName;
    const std::string* FSharedName = nullptr;
};

} // namespace zf
