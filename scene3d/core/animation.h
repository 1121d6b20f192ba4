#pragma once
// Animations of 3D objects: non-visual children of the object they animate. TdxAnimation holds the timing
// (duration, delay, loop, auto-reverse, inverse, easing) and the start, stop and trigger logic;
// TdxFloatAnimation and TdxColorAnimation change one published property of the parent (or of an object a
// dotted path reaches) between two values. Running animations are stepped by dxAniThread every 25 ms, or by
// their scene's tick when it runs in real time.

#include <string>
#include <vector>

#include "scene3d/core/maths.h"
#include "scene3d/core/object.h"
#include "vector/core/easing.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/property_animations.h"

namespace zf {

class TdxAnimation : public TdxObject {
    ZF_CLASS(TdxAnimation, TdxObject)
public:
    explicit TdxAnimation(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    void Loaded() override;
    void ProcessTick(float Time, float DeltaTime) override;

    virtual void ProcessAnimation() {}
    virtual void Start();
    virtual void Stop();
    // Starts when ATrigger is named in Trigger and every condition of Trigger on a published boolean
    // property of AInstance holds.
    virtual void StartTrigger(TdxObject* AInstance, const std::string& ATrigger);
    // The eased position of Time within Duration: 0 at the start, 1 at the end.
    float NormalizedTime() const;

    float Duration() const { return FDuration; }
    void SetDuration(float Value) { FDuration = Value; }
    float Delay() const { return FDelay; }
    void SetDelay(float Value) { FDelay = Value; }
    bool Inverse() const { return FInverse; }
    void SetInverse(bool Value) { FInverse = Value; }
    const std::string& Trigger() const { return FTrigger; }
    void SetTrigger(const std::string& Value) { FTrigger = Value; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool Value) { FLoop = Value; }
    bool AutoReverse() const { return FAutoReverse; }
    void SetAutoReverse(bool Value) { FAutoReverse = Value; }
    bool Pause() const { return FPause; }
    void SetPause(bool Value) { FPause = Value; }
    TvxInterpolationType Interpolation() const { return FInterpolation; }
    void SetInterpolation(TvxInterpolationType Value) { FInterpolation = Value; }
    TvxAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TvxAnimationType Value) { FAnimationType = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Running() const { return FRunning; }
    float Time() const { return FTime; }
    float DelayTime() const { return FDelayTime; }
    TNotifyEvent OnFinish;

protected:
    bool InRealTimeScene() const;
    bool SceneDesigning() const;
    // The parent is a visual object that is hidden.
    bool ParentHidden() const;
    void LeaveTimer();
    void Finish() {
        if (OnFinish) OnFinish(this);
    }

private:
    float FDuration = 0.2f, FDelay = 0, FDelayTime = 0, FTime = 0;
    bool FInverse = false, FLoop = false, FAutoReverse = false, FPause = false, FEnabled = false, FRunning = false;
    std::string FTrigger;
    TvxInterpolationType FInterpolation = vxInterpolationLinear;
    TvxAnimationType FAnimationType = vxAnimationIn;
};

class TdxFloatAnimation : public TdxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TdxFloatAnimation, TdxAnimation)
public:
    explicit TdxFloatAnimation(TComponent* AOwner = nullptr);
    void Start() override;
    void ProcessAnimation() override;

    float StartValue() const { return FStartValue; }
    void SetStartValue(float Value) { FStartValue = Value; }
    float StopValue() const { return FStopValue; }
    void SetStopValue(float Value) { FStopValue = Value; }

private:
    float FStartValue = 0, FStopValue = 0;
};

class TdxColorAnimation : public TdxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TdxColorAnimation, TdxAnimation)
public:
    explicit TdxColorAnimation(TComponent* AOwner = nullptr);
    void Start() override;
    void ProcessAnimation() override;

    std::string StartValue() const { return dxColorToStr(FStartValue); }
    void SetStartValue(const std::string& Value) { FStartValue = dxStrToColor(Value); }
    std::string StopValue() const { return dxColorToStr(FStopValue); }
    void SetStopValue(const std::string& Value) { FStopValue = dxStrToColor(Value); }

private:
    uint32_t FStartValue = 0xFFFFFFFF, FStopValue = 0;
};

// The clock of animations outside real-time scenes: every 25 ms on the main thread it steps the running
// animations of its list, last first, with the time read from the kit's timer clock (kit_timers.h,
// injectable in tests).
class TdxAniThread : public TvxTimer {
    ZF_CLASS(TdxAniThread, TvxTimer)
public:
    explicit TdxAniThread(TComponent* AOwner = nullptr);

    std::vector<TdxAnimation*> AniList;
    // Seconds of the timer clock, kept whole: as a float, a clock days past its start steps in half seconds.
    double Time = 0;
    float DeltaTime = 0;
    void Tick();
};

// nullptr until the first animation starts outside a real-time scene.
extern TdxAniThread* dxAniThread;
// The last scene window going, or the kit's end.
void dxFreeAniThread();

} // namespace zf
