// Animations and the animation clock: the immediate and the timed run, delays, easing, looping and
// reversing by elapsed time on an injected clock, stopping, trigger texts, the clock's walk, and the
// animation operations of scene objects.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/animations.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

// A scene object with a float to animate and a second Boolean state for trigger texts.
class TAnimTarget : public TvxVisualObject {
    // Registers the class and its base with the framework's type system, on which Create and the
    // access to properties by name rest.
    ZF_CLASS(TAnimTarget, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    float Level() const { return FLevel; }
    void SetLevel(float v) { FLevel = v; }
    bool IsPressed() const { return FPressedState; }
    void SetPressedState(bool v) { FPressedState = v; }

private:
    // Starts at 0, which is also the first value an animation writes. Tests that must tell
    // "written with 0" from "not written" therefore set -1 first, a value outside the run's 0 to
    // 100.
    float FLevel = 0;
    bool FPressedState = false;
};
// Animations write Level and trigger texts read IsPressed by name, so both have to be published.
// IsPressed has a getter and no setter here; tests change it through SetPressedState, a plain
// field write that starts no trigger.
ZF_PUBLISHED(TAnimTarget) {
    c.Property("Level", &TAnimTarget::Level, &TAnimTarget::SetLevel);
    c.Property("IsPressed", &TAnimTarget::IsPressed);
}

// A float animation as the property layer makes them: it writes StartValue..StopValue, eased, into the
// parent's property PropertyName.
class TLevelAnimation : public TvxAnimation {
    ZF_CLASS(TLevelAnimation, TvxAnimation)
public:
    using TvxAnimation::TvxAnimation;
    std::string PropertyName;
    // When set, Start overwrites StartValue with the property's value at that moment, so a
    // StartValue given earlier is lost.
    bool StartFromCurrent = false;
    float StartValue = 0;
    float StopValue = 100;
    // Not published, since just the tests in this file set it, directly on the object.
    bool Throws = false;

    // The current value is read before the base Start, because that call can already write a frame
    // or even finish the whole run. Read afterwards, StartValue would be the animation's own
    // output. With Level at 20 and a StopValue of 60, the run goes from 20 to 60.
    void Start() override {
        if (StartFromCurrent && Parent())
            StartValue = static_cast<float>(GetFloatProp(Parent(), PropertyName));
        TvxAnimation::Start();
    }
    // Interpolates between the two ends by the eased time. From 0 to 100, a NormalizedTime of 0.25
    // writes 25; from 20 to 60, a time of 0.5 writes 40. Without a parent there is nothing to
    // write to, and the step does nothing.
    void ProcessAnimation() override {
        // Thrown before the property is written, so a failing step leaves the parent's value as it
        // was.
        if (Throws) throw Exception("step failed");
        if (Parent())
            SetFloatProp(Parent(), PropertyName, StartValue + (StopValue - StartValue) * NormalizedTime());
    }
};
// The scene code cannot know this test class, so AnimateFloat and StopAnimation can reach these
// fields just by their published names. Renaming one here would break them without a compile
// error.
ZF_PUBLISHED(TLevelAnimation) {
    using A = TLevelAnimation;
    c.Property("PropertyName", &A::PropertyName, &A::PropertyName);
    c.Property("StartFromCurrent", &A::StartFromCurrent, &A::StartFromCurrent);
    c.Property("StartValue", &A::StartValue, &A::StartValue);
    c.Property("StopValue", &A::StopValue, &A::StopValue);
}

// Time stands still unless the test moves it; the clock's timer fires through the plain main-loop pass.
class AnimationTest : public ::testing::Test {
protected:
    // The test's time in milliseconds. It begins well above zero, so a time stamp taken from it
    // cannot be mistaken for an unset one.
    uint64_t now = 1'000'000;
    TTestScene scene;
    TAnimTarget* target = nullptr;
    std::vector<std::string> log;

    // The clock is replaced before the target exists, so that no time is read from the real clock
    // during a test.
    void SetUp() override {
        SetTimerClock([this] { return now; });
        target = Create<TAnimTarget>();
        scene.AddObject(target);
    }
    // The target goes first and takes its child animations with it while the clock still exists to
    // let them go. The timer clock is reset last, because its function captures this fixture. The
    // target must not be null here, so a test that frees it has to put a new one in its place.
    void TearDown() override {
        target->Free();
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    // Moves time on by ms and lets the timers run once.
    void Advance(uint64_t ms) {
        // Time moves before the timers run, so a due timer sees the whole step at once.
        // Advance(400) gives a single tick of 400 ms and not several shorter ones.
        now += ms;
        ProcessTimers();
    }
    // Makes a run of Level from 0 to 100 over the given seconds. The parent owns the result, and
    // without one given that is the target. All animations made here write into the same log, so
    // with several of them the log does not tell which one started or finished.
    TLevelAnimation* AddAnimation(double duration, TvxObject* parent = nullptr) {
        auto* ani = Create<TLevelAnimation>();
        ani->PropertyName = "Level";
        ani->SetDuration(duration);
        ani->SetParent(parent ? parent : target);
        ani->SetOnStart([this](TObject*) { log.push_back("start"); });
        ani->SetOnFinish([this](TObject*) { log.push_back("finish"); });
        return ani;
    }
};

TEST_F(AnimationTest, ZeroDurationAppliesTheEndValueAndStartsAndFinishesInOneCall) {
    TLevelAnimation* ani = AddAnimation(0);
    ani->SetEnabled(true); // writing Enabled starts it
    EXPECT_FLOAT_EQ(target->Level(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
    // The zero does not survive: Duration reads a tiny positive value afterwards.
    EXPECT_DOUBLE_EQ(ani->Duration(), 0.00001);
    EXPECT_FALSE(ani->Running());
    EXPECT_FALSE(ani->Enabled());
    EXPECT_EQ(aniThread, nullptr); // no clock for a run that is already over

    // Inverse applies the start value.
    target->SetLevel(50);
    ani->SetDuration(0);
    // Level was set to 50, which is neither end of the run, so the 0 expected below can only come
    // from the inverse run writing its start value.
    ani->SetInverse(true);
    ani->Start();
    EXPECT_FLOAT_EQ(target->Level(), 0);
}

TEST_F(AnimationTest, WithoutASceneTheRunIsImmediate) {
    // This object is not added to the scene. Although the duration is a full second, Start must
    // write 100 and report both events before it returns, as no clock would carry the run on.
    Owned<TAnimTarget> loose = MakeOwned<TAnimTarget>();
    TLevelAnimation* ani = AddAnimation(1.0, loose.get());
    ani->Start();
    EXPECT_FLOAT_EQ(loose->Level(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(AnimationTest, HiddenParentStartsNothing) {
    TLevelAnimation* ani = AddAnimation(0);
    // A zero duration would otherwise finish inside Start, so the empty log shows that the check
    // for a visible parent comes before both the events and the value.
    target->SetVisible(false);
    ani->Start();
    EXPECT_FLOAT_EQ(target->Level(), 0);
    EXPECT_TRUE(log.empty());
}

// One row of the timed test. The times in the table must ascend and be multiples of 125, because
// the test moves forward in steps of that size: a row at 300 would be checked at 375.
struct TimedCase {
    const char* name;
    TvxInterpolationType interpolation;
    TvxAnimationType type;
    bool loop;
    bool autoReverse;
    // (milliseconds since Start, expected Level)
    std::vector<std::pair<uint64_t, float>> table;
};

class TimedRunTest : public AnimationTest, public ::testing::WithParamInterface<TimedCase> {};

// Steps of 125 ms (exact in binary) over a run of 1 s from 0 to 100.
TEST_P(TimedRunTest, ReachesItsValuesAtTheRightTimes) {
    const TimedCase& c = GetParam();
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->SetInterpolation(c.interpolation);
    ani->SetAnimationType(c.type);
    ani->SetLoop(c.loop);
    ani->SetAutoReverse(c.autoReverse);
    // Lies outside the run's range, so the 0 expected right after Start proves that Start itself
    // wrote the first frame without waiting for a tick.
    target->SetLevel(-1);
    ani->Start();
    EXPECT_FLOAT_EQ(target->Level(), 0) << "the first frame shows the start value";
    uint64_t elapsed = 0;
    for (const auto& [at, value] : c.table) {
        // Time carries over from row to row. After a row at 500, a row at 750 takes two more steps
        // and not six.
        while (elapsed < at) {
            Advance(125);
            elapsed += 125;
        }
        EXPECT_NEAR(target->Level(), value, 1e-3) << c.name << " at " << at << " ms";
    }
}

// The reversing cases run the time itself backwards. At 1250 ms the linear run is 250 ms past its
// turn and shows 100 - 25 = 75. The eased one is back at t = 0.75 and shows 100 * 0.75^2 = 56.25,
// the same value as on the way up, so easing is not mirrored for the way back.
INSTANTIATE_TEST_SUITE_P(
    Table, TimedRunTest,
    ::testing::Values(
        TimedCase{"linear",
                  vxInterpolationLinear,
                  vxAnimationIn,
                  false,
                  false,
                  {{125, 12.5f}, {250, 25}, {500, 50}, {875, 87.5f}, {1000, 100}, {1500, 100}}},
        // Quadratic in: 100 t^2; out: 100 (1 - (1 - t)^2).
        TimedCase{"quad in",
                  vxInterpolationQuadratic,
                  vxAnimationIn,
                  false,
                  false,
                  {{250, 6.25f}, {500, 25}, {750, 56.25f}, {1000, 100}}},
        TimedCase{"quad out",
                  vxInterpolationQuadratic,
                  vxAnimationOut,
                  false,
                  false,
                  {{250, 43.75f}, {500, 75}, {750, 93.75f}, {1000, 100}}},
        // Back and forth: at each end the direction flips and the value stays at that end for the tick.
        TimedCase{"loop with auto-reverse",
                  vxInterpolationLinear,
                  vxAnimationIn,
                  true,
                  true,
                  {{500, 50}, {1000, 100}, {1250, 75}, {1750, 25}, {2000, 0}, {2250, 25}, {3000, 100}}},
        TimedCase{"eased loop with auto-reverse",
                  vxInterpolationQuadratic,
                  vxAnimationIn,
                  true,
                  true,
                  {{500, 25}, {1000, 100}, {1250, 56.25f}, {2000, 0}, {2500, 25}}},
        // A plain loop jumps back to its start at the end.
        TimedCase{"loop",
                  vxInterpolationLinear,
                  vxAnimationIn,
                  true,
                  false,
                  {{500, 50}, {1000, 0}, {1250, 25}, {2000, 0}, {2125, 12.5f}}}),
    [](const ::testing::TestParamInfo<TimedCase>& info) {
        std::string n = info.param.name;
        // GoogleTest accepts just letters, digits and underscores in these names, so "loop with
        // auto-reverse" becomes "loop_with_auto_reverse". Names must still differ after this
        // replacement.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AnimationTest, FollowsElapsedTimeNotTicks) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->Start();
    Advance(400); // one late tick covers 400 ms
    EXPECT_NEAR(target->Level(), 40, 1e-3);
    ProcessTimers(); // the timer is not due again; nothing moves without time
    // Moves time without running the timers, so that the tick called by hand sees exactly these 10
    // ms: 400 + 10 of 1000 gives 41.
    now += 10;
    aniThread->Tick(); // a tick with 10 ms elapsed
    EXPECT_NEAR(target->Level(), 41, 1e-3);
    aniThread->Tick(); // no time has passed: nothing changes
    EXPECT_NEAR(target->Level(), 41, 1e-3);
}

TEST_F(AnimationTest, RunEndsWithFinishAndLeavesTheClock) {
    // A quarter of a second is two steps of 125 ms, so the second step lands exactly on the end of
    // the run.
    TLevelAnimation* ani = AddAnimation(0.25);
    ani->Start();
    EXPECT_TRUE(ani->Running());
    EXPECT_TRUE(ani->Enabled());
    // An assertion that ends the test, because the following lines read through the pointer.
    ASSERT_NE(aniThread, nullptr);
    EXPECT_TRUE(aniThread->HasAnimation(ani));
    Advance(125);
    Advance(125);
    EXPECT_FALSE(ani->Running());
    // Differs from a run that is over at once, which leaves Enabled false. Code that asks whether
    // an animation is moving has to read Running.
    EXPECT_TRUE(ani->Enabled()) << "a run that simply ends leaves Enabled set";
    EXPECT_FALSE(aniThread->HasAnimation(ani));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

// A delayed run reports its start twice, once when the delay begins and once when the run does,
// but its finish once. Handlers that count or pair the two events have to allow for this.
TEST_F(AnimationTest, DelayHoldsTheValueAndStartsTwice) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->SetDelay(0.5);
    target->SetLevel(-1);
    ani->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_FLOAT_EQ(target->Level(), -1) << "no frame before the delay ends";
    // Reads 0 while the delay is counting, although Start has been called.
    EXPECT_FLOAT_EQ(ani->NormalizedTime(), 0);
    Advance(250);
    EXPECT_FLOAT_EQ(target->Level(), -1);
    Advance(250); // the delay runs out: Start again, the run begins with the next tick
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
    EXPECT_FLOAT_EQ(target->Level(), -1);
    EXPECT_DOUBLE_EQ(ani->DelayLeft(), 0);
    // The delay took the first 500 ms and none of that time counts for the run, so these 250 ms
    // are a quarter of the second and give 25.
    Advance(250);
    EXPECT_NEAR(target->Level(), 25, 1e-3);
    Advance(750);
    EXPECT_NEAR(target->Level(), 100, 1e-3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "finish"}));
}

TEST_F(AnimationTest, PauseHoldsTheRun) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->Start();
    Advance(250);
    ani->SetPause(true);
    // Paused time is dropped and not caught up. Of the 1000 ms that pass in this test the run uses
    // 250 + 250, hence 50 at the end.
    Advance(500);
    EXPECT_NEAR(target->Level(), 25, 1e-3);
    ani->SetPause(false);
    Advance(250);
    EXPECT_NEAR(target->Level(), 50, 1e-3);
}

// Both ways of stopping clear Enabled, take the animation off the clock and report a finish. They
// differ in the value left behind: after a quarter of the run Stop jumps to 100, StopAtCurrent
// keeps 25.
TEST_F(AnimationTest, StopAppliesTheEndValueStopAtCurrentKeepsTheLast) {
    TLevelAnimation* a = AddAnimation(1.0);
    a->Start();
    Advance(250);
    a->Stop();
    EXPECT_FLOAT_EQ(target->Level(), 100);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(aniThread->HasAnimation(a));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));

    log.clear();
    target->SetLevel(0);
    a->Start();
    Advance(250);
    a->StopAtCurrent();
    EXPECT_NEAR(target->Level(), 25, 1e-3);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(a->Running());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));

    log.clear();
    // Stopping an idle animation must not report a second finish, since handlers may react to it
    // with work of their own.
    a->Stop(); // not running: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationTest, HidingTheParentStopsAtTheEndValueOnTheNextTick) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->Start();
    Advance(250);
    // Hiding does not stop the run by itself; the next tick notices it. That tick would have
    // written 37.5 for 375 ms, but the run is ended and its end value applied, with a finish
    // reported as for any stop.
    target->SetVisible(false);
    Advance(125);
    EXPECT_FLOAT_EQ(target->Level(), 100);
    EXPECT_FALSE(ani->Running());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(AnimationTest, EnabledStartsAndStopsAndStreamedEnabledStartsAfterLoading) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->SetEnabled(true);
    EXPECT_TRUE(ani->Running());
    // Clearing Enabled works like Stop: the run jumps to its end value of 100.
    ani->SetEnabled(false);
    EXPECT_FALSE(ani->Running());
    EXPECT_FLOAT_EQ(target->Level(), 100);

    TLevelAnimation* loaded = AddAnimation(1.0);
    // Stands in for reading the object from a stream. A start at this point could run before the
    // other properties have arrived, so it has to wait for Loaded.
    loaded->SetLoading(true);
    loaded->SetEnabled(true);
    EXPECT_FALSE(loaded->Running()) << "while loading Enabled is only stored";
    loaded->Loaded();
    EXPECT_TRUE(loaded->Running());

    // In a scene at design time Loaded starts nothing, though Enabled was stored as before.
    scene.DesignTime = true;
    TLevelAnimation* designed = AddAnimation(1.0);
    designed->SetLoading(true);
    designed->SetEnabled(true);
    designed->Loaded();
    EXPECT_FALSE(designed->Running());
    scene.DesignTime = false;
}

TEST_F(AnimationTest, FreedAnimationLeavesTheClock) {
    TLevelAnimation* ani = AddAnimation(1.0);
    ani->Start();
    ani->Free();
    // The animation takes itself off the clock when freed, while the clock itself stays. An entry
    // left behind would be stepped as freed memory by the next Advance.
    EXPECT_EQ(aniThread->AnimationCount(), 0);
    Advance(125); // nothing left to step, nothing touched
}

// --- the clock's walk ---

TEST_F(AnimationTest, FailingStepIsSwallowedAndOthersGoOn) {
    TLevelAnimation* bad = AddAnimation(1.0);
    TLevelAnimation* good = AddAnimation(1.0);
    good->Start();
    // Started last and therefore stepped first, so its exception comes before the good animation's
    // turn. An exception that ended the walk would leave Level at 0 instead of 50.
    bad->Start();
    // Set after Start, because Start already shows the first frame and would run into the
    // exception itself.
    bad->Throws = true;
    Advance(500);
    EXPECT_NEAR(target->Level(), 50, 1e-3);
}

TEST_F(AnimationTest, AnimationFreedByAnotherDuringTheWalkIsNotStepped) {
    TLevelAnimation* first = AddAnimation(2.0);
    TLevelAnimation* second = AddAnimation(0.125);
    first->Start();
    second->Start(); // stepped first: the walk goes from the last registered to the first
    // Replaces the logging handler. At 125 ms the second animation ends, writes 100 and frees the
    // first in the middle of the walk. Were the first still stepped, it would write 6.25 over the
    // 100, or touch freed memory.
    second->SetOnFinish([first](TObject*) { first->Free(); });
    Advance(125);
    EXPECT_EQ(aniThread->AnimationCount(), 0);
    EXPECT_NEAR(target->Level(), 100, 1e-3);
}

TEST_F(AnimationTest, CaretAnimationStepsOnEveryThirdTick) {
    TLevelAnimation* caret = AddAnimation(10.0);
    // The binding name is what slows the animation down. The caret's own blink carries it in lower
    // case, so case does not matter.
    caret->SetBindingName("Caret");
    TLevelAnimation* other = AddAnimation(10.0, Create<TAnimTarget>());
    // The second object joins the scene through the target; without a scene its animation would
    // finish inside Start. It is a separate object so that the two animations do not write the
    // same Level.
    other->Parent()->SetParent(target);
    other->Start();
    caret->Start();
    for (int i = 0; i < 6; ++i)
        Advance(100);
    EXPECT_EQ(aniThread->TickNumber(), 6);
    // Steps fall on ticks 3 and 6 and count just the 100 ms of their own tick, so the caret has
    // used 200 ms of its 10 s. The other animation has used all 600 and stands at 6.
    EXPECT_NEAR(target->Level(), 2, 1e-3) << "two steps of 100 ms out of six ticks";
    EXPECT_NEAR(static_cast<TAnimTarget*>(other->Parent())->Level(), 6, 1e-3);
}

TEST_F(AnimationTest, FreeingTheClockDuringAStepEndsTheWalk) {
    TLevelAnimation* a = AddAnimation(0.125);
    TLevelAnimation* b = AddAnimation(0.125);
    a->Start();
    b->Start();
    // b was started last, so it is stepped first and its finish handler frees the clock from
    // inside the clock's own walk. The walk must then return without reading the clock or its list
    // again. TearDown calls FreeAniThread a second time, with no clock left.
    b->SetOnFinish([](TObject*) { FreeAniThread(); });
    Advance(125);
    EXPECT_EQ(aniThread, nullptr);
    EXPECT_TRUE(a->Running()) << "not stepped after the clock went";
}

// --- trigger texts ---

TEST(TriggerTextTest, ConditionTable) {
    // Uses no fixture and no scene, since the text is checked against the object's published
    // properties alone.
    Owned<TAnimTarget> obj = MakeOwned<TAnimTarget>();
    obj->SetPressedState(true);
    // IsVisible true, IsPressed true, IsFocused false (IsMouseOver false without a scene).
    struct Case {
        const char* text;
        // Conditions are separated by semicolons, and one that fails makes the whole text fail,
        // whatever its place. A condition on an unknown or non-Boolean property is passed over: it
        // neither fails the text nor fulfils it, so a text with nothing else in it does not hold.
        bool holds;
    } cases[] = {
        {"IsPressed=true", true},
        {"ISPRESSED=TRUE", true},
        {"IsPressed=false", false},
        {"IsFocused=false", true},
        {"IsPressed=true;IsVisible=true", true},
        {"IsPressed=true;IsFocused=true", false},
        {"IsFocused=true;IsPressed=true", false},
        {"IsPressed=yes", false},    // neither true nor false
        {"NoSuchState=true", false}, // no condition on an existing property
        {"NoSuchState=false;IsPressed=true", true},
        {"IsPressed=true;NoSuchState=false", true},
        {"Level=true", false}, // not a Boolean property: skipped
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vxTriggerHolds(obj.get(), c.text), c.holds) << c.text;
}

TEST_F(AnimationTest, TriggerTextsStartForwardsAndBackwards) {
    TLevelAnimation* ani = AddAnimation(1.0);
    // One animation serves both directions: the first text starts it forwards, the second starts
    // it with Inverse set.
    ani->SetTrigger("IsMouseOver=true");
    ani->SetTriggerInverse("IsMouseOver=false");
    target->SetBounds(10, 10, 50, 50);

    scene.MouseMoveTo(20, 20); // MouseEnter starts the trigger animations
    EXPECT_TRUE(ani->Running());
    EXPECT_FALSE(ani->Inverse());
    Advance(1000);
    EXPECT_NEAR(target->Level(), 100, 1e-3);

    scene.MouseMoveTo(150, 150); // MouseLeave: backwards
    EXPECT_TRUE(ani->Running());
    EXPECT_TRUE(ani->Inverse());
    // The way back starts at 100, so half a second gives 50 and the other half 0.
    Advance(500);
    EXPECT_NEAR(target->Level(), 50, 1e-3);
    Advance(500);
    EXPECT_NEAR(target->Level(), 0, 1e-3);

    // Another trigger name leaves the animation alone.
    log.clear();
    // Called directly with the name of a state that appears in neither text, so not even a start
    // may be logged.
    ani->StartTrigger(target, "IsFocused");
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationTest, TriggerNeedsEveryCondition) {
    // With no duration the run is over inside the mouse move, so the log can be checked without
    // moving time.
    TLevelAnimation* ani = AddAnimation(0);
    ani->SetTrigger("IsMouseOver=true;IsPressed=true");
    target->SetBounds(10, 10, 50, 50);
    scene.MouseMoveTo(20, 20);
    EXPECT_TRUE(log.empty()) << "IsPressed is false";
    scene.MouseMoveTo(150, 150);
    // Changing the field tells nobody. The text is read again when the mouse enters, which is why
    // the mouse is moved out before this and back in after it.
    target->SetPressedState(true);
    scene.MouseMoveTo(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(AnimationTest, TriggerAnimationsReachStylePartsAndStopFirst) {
    auto* part = Create<TAnimTarget>();
    // Both children sit inside the target; with hit testing on they could take the mouse from it,
    // and the target's own enter would not be what is tested.
    part->SetHitTest(false);
    // The one difference between the two children. Being locked makes this one a part of the
    // control's style, whose trigger animations follow the control's state.
    part->SetLocked(true);
    part->SetParent(target);
    auto* plain = Create<TAnimTarget>();
    plain->SetHitTest(false);
    plain->SetParent(target);
    TLevelAnimation* inPart = AddAnimation(1.0, part);
    inPart->SetTrigger("IsMouseOver=true");
    TLevelAnimation* inPlain = AddAnimation(1.0, plain);
    inPlain->SetTrigger("IsMouseOver=true");
    TLevelAnimation* running = AddAnimation(1.0);
    // Waits for another state than the one the mouse changes, and is stopped all the same. It
    // leaves its end value of 100 behind, as Stop does.
    running->SetTrigger("IsPressed=true");
    running->Start();

    target->SetBounds(10, 10, 50, 50);
    scene.MouseMoveTo(20, 20);
    EXPECT_TRUE(inPart->Running()) << "a style part's animation runs for its control";
    EXPECT_FALSE(inPlain->Running());
    EXPECT_FALSE(running->Running()) << "trigger animations are stopped before a trigger starts";
    EXPECT_FLOAT_EQ(target->Level(), 100);
}

// --- the animation operations of scene objects ---

class AnimateTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // AnimateFloat makes its animation from the class entered here. The entry is global, so
        // TearDown clears it again for the tests that follow.
        VxAnimationClasses().FloatAnimation = TLevelAnimation::StaticClass();
    }
    void TearDown() override {
        VxAnimationClasses() = {};
        AnimationTest::TearDown();
    }
};

TEST_F(AnimateTest, AnimateFloatRunsFromTheCurrentValueAndReportsItsEnd) {
    std::vector<TObject*> finished;
    // The sender is the animation that ended, not the target, which lets the test compare it with
    // the child found below.
    target->SetOnAnimationFinish([&](TObject* s) { finished.push_back(s); });
    target->SetLevel(20);
    target->AnimateFloat("Level", 60, 1.0f);
    ASSERT_EQ(target->ChildrenCount(), 1);
    auto* ani = dynamic_cast<TLevelAnimation*>(target->Children(0));
    ASSERT_NE(ani, nullptr);
    EXPECT_FALSE(ani->Stored());
    // Taken from Level at the time of the call, so half of the run from 20 to 60 gives 40.
    EXPECT_FLOAT_EQ(ani->StartValue, 20);
    Advance(500);
    EXPECT_NEAR(target->Level(), 40, 1e-3);

    // A second AnimateFloat on the same property stops the first at its end value.
    target->AnimateFloat("level", 0, 1.0f);
    EXPECT_FALSE(ani->Running());
    // The spelling "level" finds the run on "Level", so property names are compared without regard
    // to case. Stopping the first run reports it at once, before the second has ended.
    EXPECT_EQ(finished, (std::vector<TObject*>{ani}));
    EXPECT_EQ(target->ChildrenCount(), 2) << "finished animations stay children";
    Advance(1000);
    EXPECT_NEAR(target->Level(), 0, 1e-3);
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(AnimateTest, StartAndStopAnimationByName) {
    TLevelAnimation* a = AddAnimation(1.0);
    a->SetName("Grow");
    // Keeps the two apart: this animation is known by its name and moves another property, while
    // the unnamed one is found just by the property it writes.
    a->PropertyName = "RotateAngle";
    TLevelAnimation* b = AddAnimation(1.0);
    target->StartAnimation("grow");
    EXPECT_TRUE(a->Running());
    EXPECT_FALSE(b->Running());
    b->Start();
    target->StopAnimation("Level"); // a float animation on that property
    EXPECT_FALSE(b->Running());
    EXPECT_TRUE(a->Running());
    target->StopAnimation("GROW");
    EXPECT_FALSE(a->Running());
}

TEST_F(AnimateTest, AnimateFloatWaitReturnsAfterTheRun) {
    std::vector<TObject*> finished;
    target->SetOnAnimationFinish([&](TObject* s) { finished.push_back(s); });
    // Each reading of the clock moves it on by 5 ms, so the wait's loop sees time pass.
    SetTimerClock([this] { return now += 5; });
    // Returns with the run over, so no Advance is needed. At 5 ms a reading, the 200 ms pass after
    // about 40 readings of the clock.
    target->AnimateFloatWait("Level", 80, 0.2f);
    EXPECT_FLOAT_EQ(target->Level(), 80);
    EXPECT_EQ(finished.size(), 1u);
}

// A wait whose animation or object is freed meanwhile (here by a timer during the run) ends at once and
// reads neither again; the sanitizer sees any read of freed memory.
TEST_F(AnimateTest, AnimateFloatWaitEndsWhenItsAnimationOrObjectIsFreed) {
    SetTimerClock([this] { return now += 5; });
    for (bool freeObject : {false, true}) {
        SCOPED_TRACE(freeObject ? "object freed" : "animation freed");
        int finished = 0;
        target->SetOnAnimationFinish([&](TObject*) { ++finished; });
        auto* killer = Create<TvxTimer>();
        killer->SetInterval(50);
        killer->SetOnTimer([&](TObject*) {
            // Switched off first, so that the handler runs once. A second call would look for a
            // target or a child that is already gone.
            killer->SetEnabled(false);
            if (freeObject) {
                target->Free();
                target = nullptr;
            } else {
                // The animation made by the wait is the target's sole child here; an earlier round
                // leaves none behind.
                target->Children(0)->Free();
            }
        });
        killer->SetEnabled(true);
        // Reads the variable and not the timer clock, as asking the clock would move time on.
        const uint64_t start = now;
        target->AnimateFloatWait("Level", 80, 10.0f);
        EXPECT_LT(now - start, 1000u) << "the ten-second run was not waited for";
        // Being freed is not an end of the run and must not be reported as one.
        EXPECT_EQ(finished, 0);
        killer->Free();
        // The next round and TearDown both use the target, so a freed one is replaced.
        if (!target) {
            target = Create<TAnimTarget>();
            scene.AddObject(target);
        }
    }
}

TEST_F(AnimateTest, AnimatedCaretBlinksAtAThirdOfTheClockRate) {
    scene.AnimatedCaret = true;
    target->ShowCaretProc();
    TvxVisualObject* caret = target->Caret();
    ASSERT_EQ(caret->ChildrenCount(), 1);
    auto* blink = dynamic_cast<TLevelAnimation*>(caret->Children(0));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->BindingName(), "caret");
    EXPECT_EQ(blink->PropertyName, "Opacity");
    EXPECT_TRUE(blink->Running()) << "showing the caret starts its blink";
    EXPECT_TRUE(blink->Loop());
    EXPECT_TRUE(blink->AutoReverse());
    EXPECT_FLOAT_EQ(caret->Opacity(), 1);
    Advance(40);
    Advance(40);
    EXPECT_FLOAT_EQ(caret->Opacity(), 1);
    Advance(40); // the third tick steps it by that tick's 40 ms of its 100
    // The two ticks left out are lost time: 40 of 100 ms bring the opacity from 1 down to 0.6.
    // Counting all 120 ms would have passed the end and turned back.
    EXPECT_NEAR(caret->Opacity(), 0.6f, 1e-4);
    target->HideCaret();
    EXPECT_FALSE(caret->Visible());
}

TEST_F(AnimateTest, WithoutTheAnimationClassNothingHappens) {
    // Undoes the entry made by SetUp. The call must then return quietly, with Level untouched and
    // no half-made child left on the target.
    VxAnimationClasses().FloatAnimation = nullptr;
    target->AnimateFloat("Level", 60);
    EXPECT_EQ(target->ChildrenCount(), 0);
}

} // namespace
} // namespace zf
