#include "effects/processor/processor_unit.h"

#include "effects/resize_settings.h"
#include "framework/named_lock.h"

namespace zf {

namespace {

// Made on first use and never freed: a conversion or a script on another thread may still hold it while
// the program shuts down.
TxomCriticalSection& UnitLock() {
    static TxomCriticalSection* lock = new TxomCriticalSection("uEffectProcessor.Critical");
    return *lock;
}

// How often the calling thread took the lock through LockEffectProcessor and has not released it.
thread_local int gScriptHolds = 0;

TResizeSettings* gResizeSettings = nullptr;

} // namespace

void InitEffectProcessorUnit() {
    if (!gResizeSettings) gResizeSettings = Create<TResizeSettings>(nullptr);
}

void DoneEffectProcessorUnit() {
    FreeAndNil(gResizeSettings);
}

void LockEffectProcessor() {
    UnitLock().Acquire();
    ++gScriptHolds;
}

void UnlockEffectProcessor() {
    // An unbalanced unlock would release a lock this thread does not own.
    if (gScriptHolds <= 0) return;
    --gScriptHolds;
    UnitLock().Release();
}

TResizeSettings* GetResizeSettings() { return gResizeSettings; }

void SetResizeSettings(TResizeSettings* value) {
    if (gResizeSettings && value && value != gResizeSettings) gResizeSettings->Assign(value);
}

TEffectProcessorLock::TEffectProcessorLock() { UnitLock().Acquire(); }
TEffectProcessorLock::~TEffectProcessorLock() { UnitLock().Release(); }

} // namespace zf
