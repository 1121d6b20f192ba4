#pragma once
// TvxAniThread: the one clock that steps every running animation, a kit timer ticking every 33 ms on the
// main thread. Each tick measures the real time since the previous one on the timers' clock
// (kit_timers.h, injectable in tests), so animations follow elapsed time however often the loop gets to
// the timer.

#include <cstdint>
#include <vector>

#include "vector/scene/kit_timers.h"

namespace zf {

class TvxAnimation;

class TvxAniThread : public TvxTimer {
    ZF_CLASS(TvxAniThread, TvxTimer)
public:
    explicit TvxAniThread(TComponent* AOwner = nullptr);
    ~TvxAniThread() override;

    // Adds the animation once; the list does not own it.
    void AddAnimation(TvxAnimation* Ani);
    void RemoveAnimation(TvxAnimation* Ani);
    bool HasAnimation(const TvxAnimation* Ani) const;
    int AnimationCount() const { return static_cast<int>(FAniList.size()); }
    // Seconds between the previous tick and the last one.
    double DeltaTime() const { return FDeltaTime; }
    // Counts the ticks that found animations.
    int32_t TickNumber() const { return FTickNumber; }
    // One tick (the timer's handler): steps the running animations, last registered first.
    void Tick();

private:
    std::vector<TvxAnimation*> FAniList;
    uint64_t FStartTime = 0;
    uint64_t FLastTime = 0;
    double FDeltaTime = 0;
    int32_t FTickNumber = 0;
};

// The global clock; nullptr until the first timed Start makes it.
extern TvxAniThread* aniThread;
// Makes aniThread when it does not exist.
TvxAniThread* NeedAniThread();
// Frees aniThread (the last scene host going, program end). Its animations stay as they are.
void FreeAniThread();

} // namespace zf
