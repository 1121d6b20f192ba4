// Animations on an injected clock: delays and durations, loops, stops, instant starts, triggers, names, the
// property paths they reach, and the timer list they leave when done.
#include <gtest/gtest.h>

#include "scene3d/core/animation.h"
#include "scene3d/core/material.h"
#include "scene3d/core/visual_object.h"
#include "test_scene.h"
#include "vector/scene/kit_timers.h"

namespace zf {

// A visual object with a colour in a material (text) and one as a number.
class TdxTinted : public TdxVisualObject {
    ZF_CLASS(TdxTinted, TdxVisualObject)
public:
    explicit TdxTinted(TComponent* AOwner = nullptr) : TdxVisualObject(AOwner), FMaterial(new TdxMaterial) {}
    ~TdxTinted() override { FreeAndNil(FMaterial); }
    TdxMaterial* Material() const { return FMaterial; }
    void SetMaterial(TdxMaterial* Value) { FMaterial->Assign(Value); }
    uint32_t Tint() const { return FTint; }
    void SetTint(uint32_t Value) { FTint = Value; }

private:
    TdxMaterial* FMaterial;
    uint32_t FTint = 0;
};
ZF_PUBLISHED(TdxTinted) {
    c.Property("Material", &TdxTinted::Material, &TdxTinted::SetMaterial);
    c.Property("Tint", &TdxTinted::Tint, &TdxTinted::SetTint);
}

namespace {

class DxAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimerClock([this] { return Now; });
        Target = Create<TdxTinted>();
    }
    void TearDown() override {
        Target->Free();
        dxFreeAniThread();
        SetTimerClock(nullptr);
    }
    // Advances the clock in steps of `step` seconds, ticking the animation timer after each.
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            Now += uint64_t(step * 1000 + 0.5);
            if (dxAniThread) dxAniThread->Tick();
        }
    }
    TdxFloatAnimation* Float(const std::string& path, float from, float to) {
        auto* animation = Create<TdxFloatAnimation>();
        animation->SetPropertyName(path);
        animation->SetStartValue(from);
        animation->SetStopValue(to);
        animation->SetParent(Target);
        return animation;
    }

    uint64_t Now = 100000;
    TdxTinted* Target = nullptr;
};

TEST_F(DxAnimation, DelayThenDuration) {
    auto* a = Float("Position.X", 0, 10);
    a->SetDelay(1);
    a->SetDuration(2);
    int finished = 0;
    a->OnFinish = [&](TObject*) { ++finished; };
    a->Start();
    ASSERT_NE(dxAniThread, nullptr);
    dxAniThread->Tick(); // the first tick sets the clock's start
    Run(0.95);
    EXPECT_FLOAT_EQ(Target->Position()->X(), 0);
    EXPECT_TRUE(a->Running());
    Run(1.05); // one second into the run: halfway
    EXPECT_NEAR(Target->Position()->X(), 5, 0.3f);
    EXPECT_EQ(finished, 0);
    Run(1.1);
    EXPECT_FLOAT_EQ(Target->Position()->X(), 10);
    EXPECT_FALSE(a->Running());
    EXPECT_EQ(finished, 1);
    // Done outside any scene, it has left the timer's list.
    EXPECT_TRUE(dxAniThread->AniList.empty());
}

// Sixty days after the clock's start each 50 ms tick still moves the animation by its own share.
TEST_F(DxAnimation, StepsStayFineDaysAfterTheClockStarted) {
    Now = uint64_t(60) * 24 * 3600 * 1000 + 17;
    auto* a = Float("Position.X", 0, 10);
    a->SetDuration(1);
    a->Start();
    dxAniThread->Tick();
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Run(0.05);
        seen.push_back(Target->Position()->X());
    }
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(seen[i], 0.5f * float(i + 1), 0.05f) << "tick " << i;
}

TEST_F(DxAnimation, LoopsStopsAndInstantStarts) {
    auto* a = Float("Position.Y", 0, 4);
    a->SetDuration(1);
    a->SetLoop(true);
    a->SetAutoReverse(true);
    a->Start();
    dxAniThread->Tick();
    Run(1.0);
    Run(0.5);
    EXPECT_TRUE(a->Inverse()); // on the way back
    EXPECT_NEAR(Target->Position()->Y(), 2, 0.3f);
    int finished = 0;
    a->OnFinish = [&](TObject*) { ++finished; };
    a->Stop();
    EXPECT_FLOAT_EQ(Target->Position()->Y(), 0); // the inverse run's final state
    EXPECT_EQ(finished, 1);
    a->Stop();
    EXPECT_EQ(finished, 1);

    auto* instant = Float("Position.Z", 0, 7);
    instant->SetDuration(0);
    instant->Start();
    EXPECT_FLOAT_EQ(Target->Position()->Z(), 7);
    EXPECT_FALSE(instant->Enabled());
    EXPECT_FALSE(instant->Running());

    // A hidden parent stops its animations at the next tick.
    auto* b = Float("Width", 1, 3);
    b->SetDuration(5);
    b->Start();
    Target->SetVisible(false);
    Run(0.1);
    EXPECT_FALSE(b->Running());
    EXPECT_FLOAT_EQ(Target->Width(), 3);
}

TEST_F(DxAnimation, TriggersNamesAndColours) {
    auto* a = Float("Opacity", 1, 0.5f);
    a->SetDuration(0);
    a->SetTrigger("IsMouseOver=true;IsFocused=false");
    Target->SetCanFocused(true);
    TdxTestScene scene;
    Target->SetScene(&scene);
    scene.FocusedOne = nullptr;
    scene.SetFocusedObject(Target); // focused: the trigger does not hold
    Target->SetOpacity(1);
    Target->MouseEnter();
    EXPECT_FLOAT_EQ(Target->Opacity(), 1);
    scene.SetFocusedObject(nullptr);
    Target->MouseLeave();
    Target->MouseEnter();
    EXPECT_FLOAT_EQ(Target->Opacity(), 0.5f);
    Target->SetScene(nullptr);

    auto* colour = Create<TdxColorAnimation>();
    colour->SetPropertyName("Material.Diffuse");
    colour->SetStartValue("#FF000000");
    colour->SetStopValue("#FFFF0000");
    colour->SetDuration(0);
    colour->SetName("Blush");
    colour->SetParent(Target);
    auto* number = Create<TdxColorAnimation>();
    number->SetPropertyName("Tint");
    number->SetStopValue("#80402010");
    number->SetDuration(0);
    number->SetResourceName("tinting");
    number->SetParent(Target);
    Target->StartAnimation("BLUSH");
    EXPECT_EQ(Target->Material()->Diffuse(), "#FFFF0000");
    EXPECT_EQ(Target->Tint(), 0u);
    Target->StartAnimation("Tinting");
    EXPECT_EQ(Target->Tint(), 0x80402010u);
}

TEST_F(DxAnimation, RealTimeScenesDriveTheirOwn) {
    TdxTestScene scene;
    scene.SetRealTimeMode(true);
    auto* root = Create<TdxVisualObject>();
    scene.AddRoot(root);
    auto* a = Create<TdxFloatAnimation>();
    a->SetPropertyName("Position.X");
    a->SetStopValue(2);
    a->SetDuration(1);
    a->SetParent(root);
    a->Start();
    EXPECT_EQ(dxAniThread, nullptr);
    root->ProcessTick(0.5f, 0.5f);
    EXPECT_NEAR(root->Position()->X(), 1, 1e-5f);
}

} // namespace
} // namespace zf
