// Property animations on the injected clock: dotted paths walk into sub-objects, start values can come from
// the property, triggers start runs forwards and backwards, and gradients, rectangles, keys and paths change
// what they should and nothing else.
#include <gtest/gtest.h>

#include "rtl/typinfo.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

// Time stands still here unless a test moves it, so each animation is read at an exact point of
// its run. The rectangle is owner and parent of the animations made by Add, and they are not freed
// one by one.
class PropertyAnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    uint64_t now = 9'000'000;
    TTestScene scene;
    TvxRectangle* rect = nullptr;

    void SetUp() override {
        // Set before any object exists, so that everything in the test reads the same clock.
        SetTimerClock([this] { return now; });
        rect = Create<TvxRectangle>();
        rect->SetBounds(0, 0, 100, 50);
        scene.AddObject(rect);
    }
    void TearDown() override {
        scene.RemoveObject(rect);
        rect->Free();
        // The order matters: the rectangle goes first, then the animation thread, and the clock
        // last, because it captures this fixture and must not be read once the fixture is gone.
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    // Both steps are needed: moving the clock changes no property until the timers have been run.
    void Advance(uint64_t ms) {
        now += ms;
        ProcessTimers();
    }
    // The parent is the object on which the property path starts. The duration is in seconds while
    // Advance takes milliseconds, so Advance(500) is halfway through the default run.
    template <class A> A* Add(const std::string& property, double duration = 1.0) {
        auto* a = Create<A>(rect);
        a->SetParent(rect);
        a->SetPropertyName(property);
        a->SetDuration(duration);
        return a;
    }
};

TEST_F(PropertyAnimationTest, ColourWalksIntoTheBrushAndWritesItsColourText) {
    auto* a = Add<TvxColorAnimation>("Fill.Color");
    EXPECT_EQ(a->StartValue(), "#FFFFFFFF");
    EXPECT_EQ(a->StopValue(), "#FFFFFFFF");
    a->SetStartValue("#FF000000");
    a->SetStopValue("#FFFF0000");
    a->Start();
    Advance(500);
    const TvxColor mid = rect->Fill()->SolidColor();
    // Halfway from 0 to 255 is 127.5; the tolerance covers rounding.
    EXPECT_NEAR(vxRedComponent(mid), 128, 2);
    EXPECT_EQ(vxGreenComponent(mid), 0);
    // 500 + 600 ms is past the one-second run, so the colour must be exactly the stop value,
    // without overshoot.
    Advance(600);
    EXPECT_EQ(rect->Fill()->SolidColor(), 0xFFFF0000u);

    rect->Fill()->SetSolidColor(0xFF0000FF);
    // The start value is still black from the first run. If it were used, blue would be about 0
    // after 1 ms instead of close to 255.
    a->SetStartFromCurrent(true);
    a->Start();
    Advance(1);
    EXPECT_GT(vxBlueComponent(rect->Fill()->SolidColor()), 240) << "starts from the brush's colour at Start";
}

TEST_F(PropertyAnimationTest, UnknownPathPartsAreSkipped) {
    auto* a = Add<TvxFloatAnimation>("Foo.Opacity", 0.2);
    a->SetStopValue(0.25f);
    a->Start();
    Advance(300);
    EXPECT_FLOAT_EQ(rect->Opacity(), 0.25f) << "Foo is no property: Opacity of the parent itself";
    // The result pairs the object that holds the last part of the path with the name of that part.
    const TvxPropertyTarget t = vxResolvePropertyPath(rect, "Position.X");
    EXPECT_EQ(t.Object, rect->Position());
    EXPECT_EQ(t.Name, "X");
}

TEST_F(PropertyAnimationTest, TriggeredOnHoverAndBackOnLeave) {
    auto* a = Add<TvxColorAnimation>("Fill.Color", 0.2);
    a->SetStartValue("#FF505050");
    a->SetStopValue("#FF707070");
    a->SetTrigger("IsMouseOver=true;IsPressed=false");
    a->SetTriggerInverse("IsMouseOver=false;IsPressed=false");
    // The position is set along with each event, so that both tell the same story: (10, 10) lies
    // inside the 100 x 50 rectangle, (500, 500) outside.
    scene.MousePos = {10, 10};
    rect->MouseEnter();
    Advance(300);
    EXPECT_EQ(rect->Fill()->SolidColor(), 0xFF707070u);
    scene.MousePos = {500, 500};
    rect->MouseLeave();
    Advance(300);
    // The way back ends at the animation's start value, not at the white the brush had before the
    // hover.
    EXPECT_EQ(rect->Fill()->SolidColor(), 0xFF505050u) << "the inverse runs backwards";
}

TEST_F(PropertyAnimationTest, GradientChangesOnlyThePointsAllThreeHave) {
    rect->Fill()->SetStyle(vxBrushGradient);
    TvxGradient* g = rect->Fill()->Gradient();
    // Points already in a gradient would shift the indexes, so all three gradients are emptied
    // before they are filled.
    g->Points()->Clear();
    g->AddPoint("#FF000000", 0);
    g->AddPoint("#FF000000", 0.5f);
    g->AddPoint("#FF000000", 1);
    auto* a = Add<TvxGradientAnimation>("Fill.Gradient", 0.1);
    a->StartValue()->Points()->Clear();
    a->StartValue()->AddPoint("#FF000000", 0);
    a->StartValue()->AddPoint("#FF000000", 1);
    a->StopValue()->Points()->Clear();
    a->StopValue()->AddPoint("#FFFFFFFF", 0);
    a->StopValue()->AddPoint("#FFFFFFFF", 0.5f);
    a->StopValue()->AddPoint("#FFFFFFFF", 1);
    a->Start();
    Advance(200);
    EXPECT_EQ(g->Points()->Points(0)->IntColor(), 0xFFFFFFFFu);
    EXPECT_EQ(g->Points()->Points(1)->IntColor(), 0xFFFFFFFFu);
    // The start gradient has two points, the other two have three. Only indexes 0 and 1 exist in
    // all of them, so the third point stays black.
    EXPECT_EQ(g->Points()->Points(2)->IntColor(), 0xFF000000u);
    EXPECT_FLOAT_EQ(g->Points()->Points(1)->Offset(), 0.5f) << "offsets are not animated";
}

TEST_F(PropertyAnimationTest, RectangleAnimatesEachEdge) {
    auto* a = Add<TvxRectAnimation>("Margins", 1.0);
    a->StopValue()->SetRect({10, 20, 30, 40});
    a->Start();
    Advance(500);
    // No start value is given and the run begins at 0: half of 10 is 5 and half of 40 is 20.
    EXPECT_NEAR(rect->Margins()->Left(), 5, 0.01);
    EXPECT_NEAR(rect->Margins()->Bottom(), 20, 0.01);
}

TEST_F(PropertyAnimationTest, KeyFramesNeedTwoDistinctKeys) {
    auto* a = Add<TvxFloatKeyAnimation>("Opacity", 1.0);
    auto* k = static_cast<TvxFloatKey*>(a->Keys()->Add());
    k->SetKey(0);
    k->SetValue(0.2f);
    a->Start();
    Advance(500);
    EXPECT_FLOAT_EQ(rect->Opacity(), 1) << "a single key changes nothing";
    auto* k2 = static_cast<TvxFloatKey*>(a->Keys()->Add());
    k2->SetKey(1.5f); // kept within 0..1
    EXPECT_FLOAT_EQ(k2->Key(), 1);
    k2->SetValue(0.6f);
    a->Start();
    Advance(500);
    // Midway between 0.2 and 0.6, so the second run counts its 500 ms from its own Start.
    EXPECT_NEAR(rect->Opacity(), 0.4f, 0.01);

    auto* c = Add<TvxColorKeyAnimation>("Stroke.Color", 1.0);
    // Two keys at the same place leave no distance between them to interpolate over.
    for (auto [key, value] : {std::pair{0.0f, "#FF000000"}, std::pair{0.0f, "#FFFFFFFF"}}) {
        auto* ck = static_cast<TvxColorKey*>(c->Keys()->Add());
        ck->SetKey(key);
        ck->SetValue(value);
    }
    rect->Stroke()->SetSolidColor(0xFF123456);
    c->Start();
    Advance(500);
    EXPECT_EQ(rect->Stroke()->SolidColor(), 0xFF123456u) << "equal keys change nothing";
}

TEST_F(PropertyAnimationTest, PathMovesTheParentFromWhereItStood) {
    rect->Position()->SetPoint({5, 5});
    auto* a = Create<TvxPathAnimation>(rect);
    a->SetParent(rect);
    a->SetDuration(1);
    a->Path()->MoveTo({0, 0});
    a->Path()->LineTo({100, 0});
    a->SetRotate(true);
    a->Start();
    Advance(500);
    // The path is relative: its origin is where the rectangle stood, so X grows from 5 and Y stays
    // at 5. How far it has come is left open.
    EXPECT_GT(rect->Position()->X(), 5);
    EXPECT_FLOAT_EQ(rect->Position()->Y(), 5);
    EXPECT_FLOAT_EQ(rect->RotateAngle(), 0) << "a horizontal move does not turn";
}

// The wait runs the loop until the colour has arrived; each reading of the clock moves it on by 5 ms.
TEST_F(PropertyAnimationTest, AnimateColorWaitReturnsWithTheColourArrived) {
    int finished = 0;
    rect->SetOnAnimationFinish([&](TObject*) { ++finished; });
    // The wait blocks this thread, so no Advance can help: with a clock that stands still it would
    // not see the 200 ms pass.
    SetTimerClock([this] { return now += 5; });
    rect->AnimateColorWait("Fill.Color", "#FF0000FF", 0.2f);
    EXPECT_EQ(rect->Fill()->SolidColor(), 0xFF0000FFu);
    // The finish event arrives on the rectangle, once, before the call returns.
    EXPECT_EQ(finished, 1);
}

TEST_F(PropertyAnimationTest, AnimateFloatUsesTheFloatAnimation) {
    rect->AnimateFloat("Opacity", 0.5f, 0.2f);
    Advance(300);
    EXPECT_FLOAT_EQ(rect->Opacity(), 0.5f);
}

TEST_F(PropertyAnimationTest, WaitForFinishReturnsWhenTheRunEndsOrItsOwnerGoes) {
    // Each reading of the clock moves it on by 5 ms, so the wait's loop sees time pass.
    SetTimerClock([this] { return now += 5; });
    auto* fade = Add<TvxFloatAnimation>("Opacity", 0.2);
    fade->SetStopValue(0.25f);
    fade->Start();
    EXPECT_TRUE(fade->WaitForFinish(rect));
    EXPECT_FALSE(fade->Running());
    EXPECT_FLOAT_EQ(rect->Opacity(), 0.25f);

    // The animation freed by a timer during a ten-second run: the wait ends without reading it again.
    auto* slow = Add<TvxFloatAnimation>("Opacity", 10.0);
    // From here the rectangle passed to WaitForFinish is what lets the wait notice that its
    // animation has been freed.
    slow->Start();
    auto* killer = Create<TvxTimer>();
    killer->SetInterval(50);
    killer->SetOnTimer([&](TObject*) {
        // Switched off first, so that a second tick cannot free the animation again.
        killer->SetEnabled(false);
        slow->Free();
    });
    killer->SetEnabled(true);
    const uint64_t start = now;
    EXPECT_TRUE(slow->WaitForFinish(rect));
    // The ten-second run would need 10000 ms of this clock; the timer ends it after about 50.
    EXPECT_LT(now - start, 1000u);
    // Created without an owner, so the test has to free it.
    killer->Free();

    // Without an owner only the run (or the application) ends the wait.
    auto* ownerless = Add<TvxFloatAnimation>("Opacity", 0.1);
    ownerless->Start();
    EXPECT_TRUE(ownerless->WaitForFinish(nullptr));
}

} // namespace
} // namespace zf
