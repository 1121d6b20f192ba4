#pragma once
// What the effect processors of a process share: the lock that lets one colour conversion run at a time
// (scripts take it too, around work of their own), and the resize settings scripts read and replace.

namespace zf {

class TResizeSettings;

// Makes and frees the shared resize settings; the program's start-up of the editing steps calls these.
void InitEffectProcessorUnit();
void DoneEffectProcessorUnit();

// The lock "uEffectProcessor.Critical", re-entrant. An unlock from a thread that holds it through no
// LockEffectProcessor of its own does nothing.
void LockEffectProcessor();
void UnlockEffectProcessor();

// The shared resize settings; nullptr outside InitEffectProcessorUnit/DoneEffectProcessorUnit.
TResizeSettings* GetResizeSettings();
// The shared settings take value's values (nothing for nullptr, or before start-up).
void SetResizeSettings(TResizeSettings* value);

// For the processor's own steps that must run one at a time in the process.
class TEffectProcessorLock {
public:
    TEffectProcessorLock();
    ~TEffectProcessorLock();
    TEffectProcessorLock(const TEffectProcessorLock&) = delete;
    TEffectProcessorLock& operator=(const TEffectProcessorLock&) = delete;
};

} // namespace zf
