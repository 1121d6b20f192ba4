// TvxAnimation (timing, triggers, the immediate and the timed run) and the operations of TvxObject on the
// animations among its children.
#include "vector/scene/animations.h"

#include <cmath>

#include "platform/lcl/application.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"
#include "vector/core/bounds.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/effects.h"

namespace zf {

// The Default values match the field initialisers in the header, so a new animation and its
// published defaults agree; change both together. Pause is not published and can be set from code
// only.
ZF_PUBLISHED(TvxAnimation) {
    using A = TvxAnimation;
    c.Property("AnimationType", &A::AnimationType, &A::SetAnimationType).Default(vxAnimationIn);
    c.Property("AutoReverse", &A::AutoReverse, &A::SetAutoReverse).Default(false);
    c.Property("Enabled", &A::Enabled, &A::SetEnabled).Default(false);
    c.Property("Delay", &A::Delay, &A::SetDelay);
    c.Property("Duration", &A::Duration, &A::SetDuration);
    c.Property("Interpolation", &A::Interpolation, &A::SetInterpolation).Default(vxInterpolationLinear);
    c.Property("Inverse", &A::Inverse, &A::SetInverse).Default(false);
    c.Property("HideOnFinish", &A::HideOnFinish, &A::SetHideOnFinish).Default(false);
    c.Property("Loop", &A::Loop, &A::SetLoop).Default(false);
    c.Property("Trigger", &A::Trigger, &A::SetTrigger);
    c.Property("TriggerInverse", &A::TriggerInverse, &A::SetTriggerInverse);
    c.Property("OnStart", &A::OnStart, &A::SetOnStart);
    c.Property("OnProcess", &A::OnProcess, &A::SetOnProcess);
    c.Property("OnFinish", &A::OnFinish, &A::SetOnFinish);
}

// A static inside the function is built on the first call, so the layer above can fill the entries
// during its start-up whatever the order in which the source files are initialised.
TvxAnimationClasses& VxAnimationClasses() {
    static TvxAnimationClasses classes;
    return classes;
}

// --- triggers -----------------------------------------------------------------------------------------

bool vxTriggerHolds(TObject* AInstance, const std::string& AConditions) {
    // Walks the text piece by piece without copying it. For "IsMouseOver=true;IsPressed=true" the
    // first piece ends at 16 and the next starts at 17; that one ends at the length, 31, so start
    // becomes 32 and the loop stops. An empty text makes one pass with an empty name.
    if (!AInstance) return false;
    bool result = false;
    size_t start = 0;
    while (start <= AConditions.size()) {
        size_t end = AConditions.find(';', start);
        if (end == std::string::npos) end = AConditions.size();
        std::string_view condition(AConditions.data() + start, end - start);
        start = end + 1;
        size_t eq = condition.find('=');
        // Without "=" the whole piece is the name and the value stays empty. An empty value
        // matches neither "true" nor "false", so the condition fails if the property exists.
        std::string_view name = condition.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : condition.substr(eq + 1);
        PPropInfo prop = GetPropInfo(AInstance, name);
        // Skipping leaves result as it was: a condition already met still counts, and a text made
        // up only of skipped conditions stays false.
        if (!prop || prop->Kind != tkBool) continue;
        int64_t ord = GetOrdProp(AInstance, prop);
        result = (SameText(value, "true") && ord > 0) || (SameText(value, "false") && ord == 0);
        if (!result) break;
    }
    return result;
}

// --- TvxAnimation ---------------------------------------------------------------------------------------

TvxAnimation::TvxAnimation(TComponent* AOwner) : TvxObject(AOwner) {}

TvxAnimation::~TvxAnimation() = default;

// The clock keeps plain pointers, so an animation left in its list would be stepped after it is
// gone. The global is tested directly because NeedAniThread would make a clock just to leave it.
void TvxAnimation::BeforeDestruction() {
    if (aniThread) aniThread->RemoveAnimation(this);
    TvxObject::BeforeDestruction();
}

// While loading, SetEnabled only stores the flag. The start it held back happens here, once the
// base class has finished its own Loaded work.
void TvxAnimation::Loaded() {
    TvxObject::Loaded();
    if (FEnabled && !SceneDesignTime()) Start();
}

// Only the direct parent is asked. An animation with no parent, or with a non-visual one, does not
// count as hidden.
bool TvxAnimation::ParentHidden() const {
    return FParent && FParent->IsVisual() && !FParent->Visual()->Visible();
}

bool TvxAnimation::SceneDesignTime() const {
    return FScene && FScene->GetDesignTime();
}

void TvxAnimation::DoFinish() {
    if (FOnFinish) FOnFinish(this);
}

// The flag is stored before Start or Stop runs, because both write it themselves: a run completed
// at once inside Start leaves Enabled false again.
void TvxAnimation::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (SceneDesignTime() || IsLoading()) return;
    if (Value)
        Start();
    else
        Stop();
}

void TvxAnimation::ProcessAnimation() {}

void TvxAnimation::DoStart() {
    if (FOnStart) FOnStart(this);
}

// A hidden parent ends the call before OnStart fires. Otherwise OnStart comes first, so its
// handler can still adjust the animation before the duration is tested and a value applied.
void TvxAnimation::Start() {
    if (ParentHidden()) return;
    DoStart();
    if (std::fabs(FDuration) < 0.001 || !FScene || SceneDesignTime()) {
        // The whole run in one call: the end value (the start value when inverse) is applied at once.
        FDelayTime = 0;
        // Time 1 of duration 1 makes NormalizedTime give the end of the run, and time 0 its
        // beginning, without dividing by a duration near zero. The pending delay is cleared above
        // because NormalizedTime answers 0 while one is left.
        FTime = FInverse ? 0 : 1;
        FDuration = 1;
        FRunning = true;
        ProcessAnimation();
        FRunning = false;
        FTime = 0;
        // Positive, yet below the 0.001 limit tested above, so the next Start takes this branch
        // again unless SetDuration is called in between.
        FDuration = 0.00001;
        DoFinish();
        FEnabled = false;
        return;
    }
    // ProcessTick counts this copy down and leaves FDelay as configured, so each new Start waits
    // the full delay. An inverse run starts at FDuration and counts down to 0.
    FDelayTime = FDelay;
    FRunning = true;
    FTime = FInverse ? FDuration : 0;
    // Without a delay the first frame shows the start value at once.
    if (FDelay == 0) ProcessAnimation();
    // Restarting a listed animation is harmless, since AddAnimation ignores duplicates. The clock
    // itself is created here on first use.
    NeedAniThread()->AddAnimation(this);
    FEnabled = true;
}

// The time is moved to the end before ProcessAnimation, so the property gets its final value: with
// a duration of 0.2 that is time 0.2 forwards, or 0 when inverse. FRunning is cleared before
// OnFinish, so a handler sees a stopped animation and may call Start again.
void TvxAnimation::Stop() {
    if (!FRunning) return;
    if (aniThread) aniThread->RemoveAnimation(this);
    FTime = FInverse ? 0 : FDuration;
    ProcessAnimation();
    FRunning = false;
    FEnabled = false;
    DoFinish();
}

// The time still jumps to the end, but ProcessAnimation is not called, so the property keeps what
// the last step wrote. CurrentTime therefore reports the end of the run and not the point where it
// stopped.
void TvxAnimation::StopAtCurrent() {
    if (!FRunning) return;
    if (aniThread) aniThread->RemoveAnimation(this);
    FTime = FInverse ? 0 : FDuration;
    FRunning = false;
    FEnabled = false;
    DoFinish();
}

// When the parent has become hidden, Stop applies the end value and clears FRunning, and the test
// after it then ends the step. A paused animation stays on the clock but its time does not move.
void TvxAnimation::ProcessTick(double, double DeltaTime) {
    if (SceneDesignTime() || IsDestroying()) return;
    if (ParentHidden()) Stop();
    if (!FRunning || FPause) return;

    // An FDelayTime of 0 means the wait is over. With a delay of 0.1 and steps of 0.033 it goes
    // 0.067, 0.034, 0.001, then -0.032, so the fourth step ends the wait.
    if (FDelay > 0 && FDelayTime != 0) {
        if (FDelayTime < 0) return;
        FDelayTime -= DeltaTime;
        if (FDelayTime > 0) return;
        // The wait is over: Start runs again (OnStart fires a second time); the run begins next tick.
        Start();
        // Start has just set the wait back to the full FDelay. Without this reset the next step
        // would begin the delay again and the run would never move on.
        FDelayTime = 0;
        return;
    }

    // With a duration of 0.2 and steps of 0.033 the time reaches 0.198 after six steps; the
    // seventh gives 0.231 and is cut back to 0.2. The excess is dropped and not carried into the
    // next round of a loop.
    FTime += FInverse ? -DeltaTime : DeltaTime;
    if (FTime >= FDuration) {
        FTime = FDuration;
        // With auto-reverse the time stays at the end and only the direction flips, so the next
        // step counts down. Without it the time jumps back to the beginning. The branch for time 0
        // mirrors this for inverse runs.
        if (FLoop) {
            if (FAutoReverse)
                FInverse = true;
            else
                FTime = 0;
        } else {
            FRunning = false;
        }
    } else if (FTime <= 0) {
        FTime = 0;
        if (FLoop) {
            if (FAutoReverse)
                FInverse = false;
            else
                FTime = FDuration;
        } else {
            FRunning = false;
        }
    }

    // Comes after the clamping, so the last step of a run applies exactly the end value however
    // late the tick was.
    ProcessAnimation();
    if (FOnProcess) FOnProcess(this);

    // The animation leaves the clock before OnFinish fires. A handler that calls Start adds it
    // again; removing it afterwards would take the restarted run off the clock.
    if (FScene && !FRunning) {
        if (aniThread) aniThread->RemoveAnimation(this);
        DoFinish();
    }
}

// The easing functions get a start of 0 and a change of 1 over the duration, so the result is a
// fraction that a concrete animation can scale to its own values. A duration of 0 or less answers
// 0 before it can be used as a divisor, and so does a pending delay.
float TvxAnimation::NormalizedTime() const {
    if (FDuration <= 0 || FDelayTime > 0) return 0;
    const double t = FTime, b = 0, c = 1, d = FDuration;
    double r = 0;
    switch (FInterpolation) {
    case vxInterpolationLinear:
        r = vxInterpolateLinear(t, b, c, d);
        break;
    case vxInterpolationQuadratic:
        r = vxInterpolateQuad(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationCubic:
        r = vxInterpolateCubic(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationQuartic:
        r = vxInterpolateQuart(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationQuintic:
        r = vxInterpolateQuint(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationSinusoidal:
        r = vxInterpolateSine(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationExponential:
        r = vxInterpolateExpo(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationCircular:
        r = vxInterpolateCirc(t, b, c, d, FAnimationType);
        break;
    case vxInterpolationElastic:
        r = vxInterpolateElastic(t, b, c, d, 0, 0, FAnimationType);
        break;
    case vxInterpolationBack:
        r = vxInterpolateBack(t, b, c, d, 0, FAnimationType);
        break;
    case vxInterpolationBounce:
        r = vxInterpolateBounce(t, b, c, d, FAnimationType);
        break;
    }
    return static_cast<float>(r);
}

// ContainsText is a cheap first filter, so a text that does not mention the changed property
// causes no property lookups. The inverse text is tried first and returns on success, so it wins
// when both hold.
void TvxAnimation::StartTrigger(TvxObject* AInstance, const std::string& ATrigger) {
    if (!AInstance) return;
    if (!FTriggerInverse.empty() && ContainsText(FTriggerInverse, ATrigger)) {
        if (vxTriggerHolds(AInstance, FTriggerInverse)) {
            FInverse = true;
            Start();
            return;
        }
    }
    if (!FTrigger.empty() && ContainsText(FTrigger, ATrigger)) {
        if (vxTriggerHolds(AInstance, FTrigger)) {
            // The direction is reset only when an inverse trigger could have changed it. An
            // animation with Trigger alone keeps the Inverse it was given.
            if (!FTriggerInverse.empty()) FInverse = false;
            Start();
        }
    }
}

// --- TvxObject: animations among the children --------------------------------------------------------

namespace {

TvxAnimation* AsAnimation(TvxObject* obj) {
    return dynamic_cast<TvxAnimation*>(obj);
}

// Style parts: the locked, non-hit-testable visual children into which trigger operations descend.
bool IsStylePart(TvxObject* obj) {
    return obj->IsVisual() && obj->Visual()->Locked() && !obj->Visual()->HitTest();
}

// An unregistered class is null and matches nothing, so the searches below also work before the
// entries are filled.
bool IsOfClass(TvxObject* obj, TClass cls) {
    return cls && obj->InheritsFrom(cls);
}

// Checks that the property exists and holds text before reading it, so animations without a
// PropertyName simply do not match.
bool PropertyNameIs(TvxObject* ani, const std::string& name) {
    PPropInfo prop = GetPropInfo(ani, "PropertyName");
    return prop && prop->IsText() && SameText(GetStrProp(ani, prop), name);
}

// One pass of the main loop while a caller waits for an animation: the application's pending messages
// (window events and paints) when there is an application, then the kit's timers.
void PumpOnce() {
    if (Application) Application->ProcessMessages();
    ProcessTimers();
    Sleep(0);
}

// Learns when a waiting caller's object or animation is freed meanwhile, so the wait ends without reading
// either again.
class TWaitWatch : public TComponent {
public:
    // AObject may be null when there is no owner to watch; AAnimation must exist.
    TWaitWatch(TComponent* AObject, TComponent* AAnimation) : FObject(AObject), FAnimation(AAnimation) {
        if (AObject) FreeNotification(AObject);
        FreeNotification(AAnimation);
    }
    // A pointer that Notification has cleared belongs to a component already gone, so only the
    // remaining ones are unregistered.
    ~TWaitWatch() override {
        if (FObject) RemoveFreeNotification(FObject);
        if (FAnimation) RemoveFreeNotification(FAnimation);
    }
    bool ObjectAlive() const { return FObject != nullptr; }
    bool AnimationAlive() const { return FAnimation != nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove) return;
        if (component == FObject) FObject = nullptr;
        if (component == FAnimation) FAnimation = nullptr;
    }

private:
    TComponent* FObject;
    TComponent* FAnimation;
};

} // namespace

// The order of the tests matters: each pointer is read only after the watch has confirmed that its
// component still exists. Without an owner, OwnerAlive is answered as true.
TvxWaitResult VxWaitWhileRunning(TComponent* AOwner, TvxAnimation* AAnimation) {
    TWaitWatch watch(AOwner, AAnimation);
    const auto destroying = [](TComponent* c) { return c->ComponentState().Contains(csDestroying); };
    while (watch.AnimationAlive() && (!AOwner || watch.ObjectAlive()) && AAnimation->Running() &&
           !destroying(AAnimation) && !(AOwner && destroying(AOwner)) && !(Application && Application->Terminated()))
        PumpOnce();
    return {!AOwner || watch.ObjectAlive(), watch.AnimationAlive()};
}

namespace {

// Starts the animation and waits for it; then the object's finish notification unless one of them went.
void RunAndWait(TvxObject* object, TvxAnimation* ani) {
    // A run completed at once inside Start leaves nothing to wait for. The finish notification is
    // called directly because the waiting callers do not wire OnFinish.
    ani->Start();
    const TvxWaitResult alive = VxWaitWhileRunning(object, ani);
    if (alive.OwnerAlive && alive.AnimationAlive) object->DoAnimationFinish(ani);
}

// Makes an animation of cls as a child of AObject, aimed at APropertyName from its present value.
TvxAnimation* NewPropertyAnimation(TvxObject* AObject, TClass cls, const std::string& APropertyName,
                                   double Duration, TvxAnimationType AType,
                                   TvxInterpolationType AInterpolation) {
    // The concrete classes live in a layer above, so their properties are set by name. Being a
    // child of AObject is what lets KillAnimation find the animation later.
    if (!cls) return nullptr;
    auto* ani = As<TvxAnimation>(CreateInstance(cls, AObject));
    ani->SetParent(AObject);
    SetStrProp(ani, "PropertyName", APropertyName);
    SetOrdProp(ani, "StartFromCurrent", 1);
    ani->SetDuration(Duration);
    ani->SetAnimationType(AType);
    ani->SetInterpolation(AInterpolation);
    return ani;
}

// The start event matters for visual objects: it reaches DoAnimationStart, which sets FAnimating.
void WireAllEvents(TvxObject* AObject, TvxAnimation* ani) {
    ani->SetOnFinish([AObject](TObject* s) { AObject->DoAnimationFinish(static_cast<TvxObject*>(s)); });
    ani->SetOnDestroyNotify(
        [AObject](TObject* s) { AObject->DoAnimationDestroy(static_cast<TvxObject*>(s)); });
    ani->SetOnStart([AObject](TObject* s) { AObject->DoAnimationStart(static_cast<TvxObject*>(s)); });
}

void WireFinish(TvxObject* AObject, TvxAnimation* ani) {
    ani->SetOnFinish([AObject](TObject* s) { AObject->DoAnimationFinish(static_cast<TvxObject*>(s)); });
}

} // namespace

// Drops the finish handler, so an animation on its way out no longer calls back into this object.
void TvxObject::DoAnimationDestroy(TvxObject* Animation) {
    if (TvxAnimation* ani = AsAnimation(Animation)) ani->SetOnFinish(nullptr);
}

void TvxObject::StartAnimation(const std::string& AName) {
    for (int i = 0; i < ChildrenCount(); ++i)
        if (TvxAnimation* ani = AsAnimation(Children(i)); ani && SameText(ani->Name(), AName)) ani->Start();
}

// The text may be an animation's name or, for float animations, the property it changes. When both
// match, the second Stop finds FRunning cleared and does nothing.
void TvxObject::StopAnimation(const std::string& AName) {
    TClass floatClass = VxAnimationClasses().FloatAnimation;
    for (int i = ChildrenCount() - 1; i >= 0; --i) {
        TvxAnimation* ani = AsAnimation(Children(i));
        if (!ani) continue;
        if (SameText(ani->Name(), AName)) ani->Stop();
        if (IsOfClass(ani, floatClass) && PropertyNameIs(ani, AName)) ani->Stop();
    }
}

void TvxObject::KillAnimation(const std::string& APropertyName) {
    TClass floatClass = VxAnimationClasses().FloatAnimation;
    TClass colorClass = VxAnimationClasses().ColorAnimation;
    for (int i = ChildrenCount() - 1; i >= 0; --i) {
        TvxAnimation* ani = AsAnimation(Children(i));
        if (!ani || !(IsOfClass(ani, floatClass) || IsOfClass(ani, colorClass))) continue;
        if (PropertyNameIs(ani, APropertyName)) {
            ani->Stop();
            return;
        }
    }
}

// Running trigger animations are stopped first, so those of the previous state do not compete with
// the new ones. AInstance is passed down unchanged: conditions are tested on the object whose
// state changed, not on the style part.
void TvxObject::StartTriggerAnimation(TvxObject* AInstance, const std::string& ATrigger) {
    StopTriggerAnimation(AInstance);
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        if (TvxAnimation* ani = AsAnimation(child))
            ani->StartTrigger(AInstance, ATrigger);
        else if (IsStylePart(child))
            child->StartTriggerAnimation(AInstance, ATrigger);
    }
}

// Plays the animations one after another: two triggered runs of 0.2 seconds take about 0.4 seconds
// here, but 0.2 in StartTriggerAnimation.
void TvxObject::StartTriggerAnimationWait(TvxObject* AInstance, const std::string& ATrigger) {
    StopTriggerAnimation(AInstance);
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        if (TvxAnimation* ani = AsAnimation(child)) {
            ani->StartTrigger(AInstance, ATrigger);
            while (ani->Running())
                PumpOnce();
        } else if (IsStylePart(child)) {
            child->StartTriggerAnimationWait(AInstance, ATrigger);
        }
    }
}

// Animations without a Trigger text keep running. Each one stopped jumps to its end value and
// fires OnFinish.
void TvxObject::StopTriggerAnimation(TvxObject* AInstance) {
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        if (TvxAnimation* ani = AsAnimation(child)) {
            if (!ani->Trigger().empty()) ani->Stop();
        } else if (IsStylePart(child)) {
            child->StopTriggerAnimation(AInstance);
        }
    }
}

void TvxObject::ApplyTriggerEffect(TvxObject* AInstance, const std::string& ATrigger) {
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        if (TvxEffect* effect = TvxVisualObject::AsEffect(child))
            effect->ApplyTrigger(AInstance, ATrigger);
        else if (IsStylePart(child))
            child->ApplyTriggerEffect(AInstance, ATrigger);
    }
}

// The old run is stopped before the new animation exists, so the search cannot pick the new one.
// Events are wired before Start, because Start fires OnStart itself and, for a very short
// duration, OnFinish too.
void TvxObject::AnimateFloat(const std::string& APropertyName, float NewValue, float Duration,
                             TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    KillAnimation(APropertyName);
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().FloatAnimation, APropertyName,
                                             Duration, AType, AInterpolation);
    if (!ani) return;
    ani->SetStored(false);
    SetFloatProp(ani, "StopValue", NewValue);
    WireAllEvents(this, ani);
    ani->Start();
}

// The property keeps its value during the delay, since Start applies the first frame only when the
// delay is 0. Only the finish is wired, so FAnimating is not set by this run.
void TvxObject::AnimateFloatDelay(const std::string& APropertyName, float NewValue, float Duration,
                                  float Delay, TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    KillAnimation(APropertyName);
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().FloatAnimation, APropertyName,
                                             Duration, AType, AInterpolation);
    if (!ani) return;
    ani->SetDelay(Delay);
    SetFloatProp(ani, "StopValue", NewValue);
    WireFinish(this, ani);
    ani->Start();
}

// Returns when the run is over or the wait has been cut short. This object may be gone by then, so
// nothing here touches it after RunAndWait.
void TvxObject::AnimateFloatWait(const std::string& APropertyName, float NewValue, float Duration,
                                 TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().FloatAnimation, APropertyName,
                                             Duration, AType, AInterpolation);
    if (!ani) return;
    SetFloatProp(ani, "StopValue", NewValue);
    RunAndWait(this, ani);
}

void TvxObject::AnimateColorWait(const std::string& APropertyName, const std::string& NewColor, float Duration,
                                 TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().ColorAnimation, APropertyName, Duration,
                                             AType, AInterpolation);
    if (!ani) return;
    SetStrProp(ani, "StopValue", NewColor);
    RunAndWait(this, ani);
}

void TvxObject::AnimateColor(const std::string& APropertyName, const std::string& NewColor, float Duration,
                             TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    KillAnimation(APropertyName);
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().ColorAnimation, APropertyName,
                                             Duration, AType, AInterpolation);
    if (!ani) return;
    SetStrProp(ani, "StopValue", NewColor);
    WireFinish(this, ani);
    ani->Start();
}

// StopValue is an object here, so its contents are filled in place and no pointer is replaced.
void TvxObject::AnimateRect(const std::string& APropertyName, const TvxRect& NewRect, float Duration,
                            TvxAnimationType AType, TvxInterpolationType AInterpolation) {
    KillAnimation(APropertyName);
    TvxAnimation* ani = NewPropertyAnimation(this, VxAnimationClasses().RectAnimation, APropertyName,
                                             Duration, AType, AInterpolation);
    if (!ani) return;
    if (auto* stop = dynamic_cast<TvxBounds*>(GetObjectProp(ani, "StopValue"))) stop->SetRect(NewRect);
    WireAllEvents(this, ani);
    ani->Start();
}

// --- TvxVisualObject: the animating flag --------------------------------------------------------------

void TvxVisualObject::DoAnimationStart(TvxObject* Animation) {
    TvxObject::DoAnimationStart(Animation);
    // Effects stay off while an AnimateFloat-style animation moves the object.
    FAnimating = true;
}

// The flag is cleared before the inherited notification and the repaint, so effects are no longer
// held back when the object is drawn again.
void TvxVisualObject::DoAnimationFinish(TvxObject* Animation) {
    FAnimating = false;
    TvxObject::DoAnimationFinish(Animation);
    Repaint();
}

} // namespace zf
