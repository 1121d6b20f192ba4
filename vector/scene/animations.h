#pragma once
// TvxAnimation: the base of every animation of a scene. An animation is a non-visual child of the object
// whose property it changes; the base holds the timing model (duration, delay, easing, direction, looping,
// reversing, pausing) and the trigger texts ("IsMouseOver=true;IsPressed=true") by which state changes
// of an object start it. The concrete animations only turn NormalizedTime into a property value in their
// ProcessAnimation. Timed runs are stepped by the global clock aniThread (animation_clock.h), which
// follows elapsed time.

#include <string>

#include "vector/core/easing.h"
#include "vector/scene/object.h"

namespace zf {

class TvxAnimation : public TvxObject {
    ZF_CLASS(TvxAnimation, TvxObject)
public:
    explicit TvxAnimation(TComponent* AOwner = nullptr);
    ~TvxAnimation() override;
    // Leaves the clock before the object goes.
    void BeforeDestruction() override;
    // An animation streamed with Enabled set starts, except in design mode.
    void Loaded() override;

    // Applies the value for the current time; empty here.
    virtual void ProcessAnimation();
    // Fires OnStart.
    virtual void DoStart();
    // A run that lasts less than a millisecond, or without a scene, or in design mode, applies its end
    // value at once; otherwise the animation joins the clock.
    virtual void Start();
    // Applies the end value, leaves the clock, fires OnFinish; nothing unless running.
    virtual void Stop();
    // As Stop, leaving the value of the last step.
    virtual void StopAtCurrent();
    // Starts forwards when Trigger holds for AInstance, backwards when TriggerInverse holds; only texts
    // that name ATrigger are evaluated.
    virtual void StartTrigger(TvxObject* AInstance, const std::string& ATrigger);
    // One step of DeltaTime seconds; Time (seconds since the clock started) is not used.
    void ProcessTick(double Time, double DeltaTime);
    // The eased position of the run, 0 to 1 (elastic and back easing leave that range).
    float NormalizedTime() const;

    double Duration() const { return FDuration; }
    void SetDuration(double Value) { FDuration = Value; }
    double Delay() const { return FDelay; }
    void SetDelay(double Value) { FDelay = Value; }
    bool Inverse() const { return FInverse; }
    void SetInverse(bool Value) { FInverse = Value; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool Value) { FLoop = Value; }
    bool AutoReverse() const { return FAutoReverse; }
    void SetAutoReverse(bool Value) { FAutoReverse = Value; }
    bool Pause() const { return FPause; }
    void SetPause(bool Value) { FPause = Value; }
    bool Running() const { return FRunning; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool HideOnFinish() const { return FHideOnFinish; }
    void SetHideOnFinish(bool Value) { FHideOnFinish = Value; }
    TvxInterpolationType Interpolation() const { return FInterpolation; }
    void SetInterpolation(TvxInterpolationType Value) { FInterpolation = Value; }
    TvxAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TvxAnimationType Value) { FAnimationType = Value; }
    const std::string& Trigger() const { return FTrigger; }
    void SetTrigger(const std::string& Value) { FTrigger = Value; }
    const std::string& TriggerInverse() const { return FTriggerInverse; }
    void SetTriggerInverse(const std::string& Value) { FTriggerInverse = Value; }
    // Seconds into the run, 0 .. Duration, and the wait still pending.
    double CurrentTime() const { return FTime; }
    double DelayLeft() const { return FDelayTime; }

    const TNotifyEvent& OnStart() const { return FOnStart; }
    void SetOnStart(TNotifyEvent Value) { FOnStart = std::move(Value); }
    const TNotifyEvent& OnFinish() const { return FOnFinish; }
    void SetOnFinish(TNotifyEvent Value) { FOnFinish = std::move(Value); }
    const TNotifyEvent& OnProcess() const { return FOnProcess; }
    void SetOnProcess(TNotifyEvent Value) { FOnProcess = std::move(Value); }

protected:
    bool ParentHidden() const;
    bool SceneDesignTime() const;
    void DoFinish();

    double FDuration = 0.2;
    double FDelay = 0;
    double FDelayTime = 0;
    TNotifyEvent FOnStart;
    double FTime = 0;
    bool FInverse = false;
    std::string FTrigger;
    std::string FTriggerInverse;
    bool FLoop = false;
    bool FPause = false;
    bool FRunning = false;
    TNotifyEvent FOnFinish;
    TNotifyEvent FOnProcess;
    bool FHideOnFinish = false;
    TvxInterpolationType FInterpolation = vxInterpolationLinear;
    TvxAnimationType FAnimationType = vxAnimationIn;
    bool FEnabled = false;
    bool FAutoReverse = false;
};

// Whether a condition text holds for AInstance: conditions "Name=Value" separated by ";", each on a
// published Boolean property of AInstance; conditions on properties it lacks are skipped, the first that
// fails (or a value other than true and false) makes the text fail, and at least one must be met.
bool vxTriggerHolds(TObject* AInstance, const std::string& AConditions);

// Handles the application's pending messages and timers while AAnimation runs, until the application
// terminates or AOwner (nullptr: none) or AAnimation is being destroyed or freed. Answers which of the two
// still exist afterwards.
struct TvxWaitResult {
    bool OwnerAlive = true;
    bool AnimationAlive = true;
};
TvxWaitResult VxWaitWhileRunning(TComponent* AOwner, TvxAnimation* AAnimation);

// The classes of the property animations (float, colour, rectangle), which live in the layer above and
// publish PropertyName, StartFromCurrent and StopValue. That layer fills these in its start-up; the
// AnimateFloat family needs them and does nothing while its entry is empty.
struct TvxAnimationClasses {
    TClass FloatAnimation = nullptr;
    TClass ColorAnimation = nullptr;
    TClass RectAnimation = nullptr;
};
TvxAnimationClasses& VxAnimationClasses();

} // namespace zf
