#include "scene3d/core/animation.h"

#include <algorithm>
#include <cmath>

#include "rtl/string_utils.h"
#include "rtl/typinfo.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/visual_object.h"
#include "vector/scene/animations.h"

namespace zf {

TdxAniThread* dxAniThread = nullptr;

void dxFreeAniThread() {
    FreeAndNil(dxAniThread);
}

// --- TdxObject: the animations among the children -----------------------------------------------------

namespace {

// Locked children that take no hits are parts of a composite: trigger operations go through them.
bool IsCompositePart(TdxObject* object) {
    auto* visual = dynamic_cast<TdxVisualObject*>(object);
    return visual && visual->Locked() && !visual->HitTest();
}

bool NamedAs(TdxAnimation* animation, const std::string& name) {
    return SameText(animation->Name(), name) || SameText(animation->ResourceName(), name);
}

} // namespace

void TdxObject::StartAnimation(const std::string& AName) {
    for (size_t i = 0; i < FChildren.size(); ++i)
        if (auto* animation = dynamic_cast<TdxAnimation*>(FChildren[i]); animation && NamedAs(animation, AName))
            animation->Start();
}

void TdxObject::StopAnimation(const std::string& AName) {
    for (size_t i = FChildren.size(); i-- > 0;)
        if (i < FChildren.size())
            if (auto* animation = dynamic_cast<TdxAnimation*>(FChildren[i]); animation && NamedAs(animation, AName))
                animation->Stop();
}

void TdxObject::StartTriggerAnimation(TdxObject* AInstance, const std::string& ATrigger) {
    StopTriggerAnimations(AInstance);
    for (size_t i = 0; i < FChildren.size(); ++i) {
        TdxObject* child = FChildren[i];
        if (auto* animation = dynamic_cast<TdxAnimation*>(child))
            animation->StartTrigger(AInstance, ATrigger);
        else if (IsCompositePart(child))
            child->StartTriggerAnimation(AInstance, ATrigger);
    }
}

void TdxObject::StopTriggerAnimations(TdxObject* AInstance) {
    for (size_t i = 0; i < FChildren.size(); ++i) {
        TdxObject* child = FChildren[i];
        if (auto* animation = dynamic_cast<TdxAnimation*>(child)) {
            if (!animation->Trigger().empty()) animation->Stop();
        } else if (IsCompositePart(child)) {
            child->StopTriggerAnimations(AInstance);
        }
    }
}

// --- TdxAnimation -------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxAnimation) {
    using A = TdxAnimation;
    c.Property("AnimationType", &A::AnimationType, &A::SetAnimationType).Default(vxAnimationIn);
    c.Property("AutoReverse", &A::AutoReverse, &A::SetAutoReverse).Default(false);
    c.Property("Enabled", &A::Enabled, &A::SetEnabled).Default(false);
    c.Property("Delay", &A::Delay, &A::SetDelay);
    c.Property("Duration", &A::Duration, &A::SetDuration);
    c.Property("Interpolation", &A::Interpolation, &A::SetInterpolation).Default(vxInterpolationLinear);
    c.Property("Inverse", &A::Inverse, &A::SetInverse);
    c.Property("Loop", &A::Loop, &A::SetLoop);
    c.Property("Trigger", &A::Trigger, &A::SetTrigger);
}

TdxAnimation::TdxAnimation(TComponent* AOwner) : TdxObject(AOwner) {}

void TdxAnimation::BeforeDestruction() {
    LeaveTimer();
    TdxObject::BeforeDestruction();
}

void TdxAnimation::LeaveTimer() {
    if (!dxAniThread) return;
    auto& list = dxAniThread->AniList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TdxAnimation::InRealTimeScene() const {
    return FScene && FScene->RealTime();
}

bool TdxAnimation::SceneDesigning() const {
    return FScene && FScene->IsDesigning();
}

bool TdxAnimation::ParentHidden() const {
    auto* visual = dynamic_cast<TdxVisualObject*>(FParent);
    return visual && !visual->Visible();
}

void TdxAnimation::Loaded() {
    TdxObject::Loaded();
    if (FEnabled && !SceneDesigning()) Start();
}

void TdxAnimation::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (SceneDesigning() || IsLoading()) return;
    if (Value)
        Start();
    else
        Stop();
}

float TdxAnimation::NormalizedTime() const {
    if (FDuration <= 0) return 0;
    const double t = FTime, d = FDuration;
    using Eased = double (*)(double, double, double, double, TvxAnimationType);
    static constexpr Eased kEasings[] = {nullptr, vxInterpolateQuad, vxInterpolateCubic, vxInterpolateQuart,
                                         vxInterpolateQuint, vxInterpolateSine, vxInterpolateExpo, vxInterpolateCirc};
    switch (FInterpolation) {
    case vxInterpolationLinear: return float(vxInterpolateLinear(t, 0, 1, d));
    case vxInterpolationElastic: return float(vxInterpolateElastic(t, 0, 1, d, 0, 0, FAnimationType));
    case vxInterpolationBack: return float(vxInterpolateBack(t, 0, 1, d, 0, FAnimationType));
    case vxInterpolationBounce: return float(vxInterpolateBounce(t, 0, 1, d, FAnimationType));
    default: return float(kEasings[FInterpolation](t, 0, 1, d, FAnimationType));
    }
}

void TdxAnimation::Start() {
    if (ParentHidden()) return;
    if (std::fabs(FDuration) < 0.001f || SceneDesigning()) {
        // An instant start: the end state (the start state of an inverse animation) at once.
        FDelayTime = 0;
        FTime = FInverse ? 0 : 1;
        FDuration = 1;
        FRunning = true;
        ProcessAnimation();
        FRunning = false;
        FTime = 0;
        FDuration = 0;
        FEnabled = false;
        Finish();
        return;
    }
    FDelayTime = FDelay;
    FRunning = true;
    FTime = FInverse ? FDuration : 0;
    ProcessAnimation();
    if (!InRealTimeScene()) {
        if (!dxAniThread) dxAniThread = Create<TdxAniThread>();
        auto& list = dxAniThread->AniList;
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
    FEnabled = true;
}

void TdxAnimation::Stop() {
    if (!FRunning) return;
    LeaveTimer();
    FTime = FInverse ? 0 : FDuration;
    ProcessAnimation();
    FRunning = false;
    FEnabled = false;
    Finish();
}

void TdxAnimation::StartTrigger(TdxObject* AInstance, const std::string& ATrigger) {
    if (FTrigger.empty() || !AInstance || !ContainsText(FTrigger, ATrigger)) return;
    if (vxTriggerHolds(AInstance, FTrigger)) Start();
}

void TdxAnimation::ProcessTick(float Time, float DeltaTime) {
    TdxObject::ProcessTick(Time, DeltaTime);
    if (ParentHidden()) Stop();
    if (!FRunning || FPause) return;
    if (FDelayTime > 0) {
        FDelayTime -= DeltaTime;
        return;
    }
    FTime += FInverse ? -DeltaTime : DeltaTime;
    if (FTime >= FDuration) {
        FTime = FDuration;
        if (!FLoop)
            FRunning = false;
        else if (FAutoReverse)
            FInverse = true;
        else
            FTime = 0;
    } else if (FTime <= 0) {
        FTime = 0;
        if (!FLoop)
            FRunning = false;
        else if (FAutoReverse)
            FInverse = false;
        else
            FTime = FDuration;
    }
    ProcessAnimation();
    if (!FRunning) {
        // Also outside any scene: a finished animation leaves the clock and says so.
        if (!InRealTimeScene()) LeaveTimer();
        Finish();
    }
}

// --- float and colour animations ----------------------------------------------------------------------

ZF_PUBLISHED(TdxFloatAnimation) {
    using A = TdxFloatAnimation;
    c.Property("StartValue", &A::StartValue, &A::SetStartValue);
    c.Property("StopValue", &A::StopValue, &A::SetStopValue);
    c.Property("StartFromCurrent", &A::StartFromCurrent, &A::SetStartFromCurrent);
    c.Property("PropertyName", &A::PropertyName, &A::SetPropertyName);
}

TdxFloatAnimation::TdxFloatAnimation(TComponent* AOwner) : TdxAnimation(AOwner) {
    SetDuration(0.2f);
}

void TdxFloatAnimation::Start() {
    if (FParent && !FPropertyName.empty()) {
        ResolveOnce(FParent);
        if (FStartFromCurrent && FTarget.Resolved()) {
            PPropInfo prop = GetPropInfo(FTarget.Object, FTarget.Name);
            if (prop && prop->Kind == tkFloat) FStartValue = float(GetFloatProp(FTarget.Object, prop));
        }
    }
    TdxAnimation::Start();
}

void TdxFloatAnimation::ProcessAnimation() {
    if (!FTarget.Resolved()) return;
    PPropInfo prop = GetPropInfo(FTarget.Object, FTarget.Name);
    if (prop && prop->Kind == tkFloat)
        SetFloatProp(FTarget.Object, prop, dxInterpolateSingle(FStartValue, FStopValue, NormalizedTime()));
}

ZF_PUBLISHED(TdxColorAnimation) {
    using A = TdxColorAnimation;
    c.Property("StartValue", &A::StartValue, &A::SetStartValue);
    c.Property("StopValue", &A::StopValue, &A::SetStopValue);
    c.Property("StartFromCurrent", &A::StartFromCurrent, &A::SetStartFromCurrent);
    c.Property("PropertyName", &A::PropertyName, &A::SetPropertyName);
}

TdxColorAnimation::TdxColorAnimation(TComponent* AOwner) : TdxAnimation(AOwner) {
    SetDuration(0.2f);
}

void TdxColorAnimation::Start() {
    if (FParent && !FPropertyName.empty()) {
        ResolveOnce(FParent);
        if (FStartFromCurrent && FTarget.Resolved())
            if (PPropInfo prop = GetPropInfo(FTarget.Object, FTarget.Name)) {
                if (prop->IsText())
                    FStartValue = dxStrToColor(GetStrProp(FTarget.Object, prop));
                else if (prop->Kind == tkInteger || prop->Kind == tkInt64)
                    FStartValue = static_cast<uint32_t>(GetOrdProp(FTarget.Object, prop));
            }
    }
    TdxAnimation::Start();
}

void TdxColorAnimation::ProcessAnimation() {
    if (!FTarget.Resolved()) return;
    PPropInfo prop = GetPropInfo(FTarget.Object, FTarget.Name);
    if (!prop) return;
    const uint32_t colour = dxInterpolateColor(FStartValue, FStopValue, NormalizedTime());
    if (prop->IsText())
        SetStrProp(FTarget.Object, prop, dxColorToStr(colour));
    else if (prop->Kind == tkInteger || prop->Kind == tkInt64)
        SetOrdProp(FTarget.Object, prop, static_cast<int64_t>(colour));
}

// --- TdxAniThread -------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TdxAniThread)

TdxAniThread::TdxAniThread(TComponent* AOwner) : TvxTimer(AOwner) {
    SetInterval(25);
    SetOnTimer([this](TObject*) { Tick(); });
}

void TdxAniThread::Tick() {
    const double now = double(TimerClockNow()) / 1000.0;
    if (Time == 0) Time = now;
    if (Time >= now) return;
    DeltaTime = float(now - Time);
    Time = now;
    // An animation may leave the list (or be freed by OnFinish's handler) while it steps.
    for (size_t i = AniList.size(); i-- > 0;) {
        if (i >= AniList.size()) continue;
        TdxAnimation* animation = AniList[i];
        if (animation->Running()) animation->ProcessTick(float(Time), DeltaTime);
    }
}

} // namespace zf
