// dx_vxcore's scene objects as scripts use them: a scene built and streamed by a script renders as the
// original, animations by script follow the C++ ones on the injected clock, assigned values are copied,
// record results are new wrappers, and freed, nil and foreign objects or other threads are script errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/gui/window_libraries.h"
#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/polygon.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/selection.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using testing::TTestScene;
using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::SamePixels;
using testing_scripts::ScriptError;

// Two scenes drawing into bitmaps, each with a host object the script builds into.
class DxVxcoreScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }

    // The time the kit's timers see, in milliseconds. It moves only through Advance, so animations
    // take the same steps on every run.
    uint64_t now = 5'000'000;
    Owned<TvxBitmap> bitmap1 = MakeOwned<TvxBitmap>(160, 120);
    Owned<TvxBitmap> bitmap2 = MakeOwned<TvxBitmap>(160, 120);
    // The scenes draw into the bitmaps through plain pointers. The bitmaps are declared first so
    // that they are built before the scenes and destroyed after them; keep that order.
    TTestScene scene1{bitmap1.get()};
    TTestScene scene2{bitmap2.get()};
    // Made anew in SetUp and freed in TearDown for each test. Scripts know them as Host1 and
    // Host2.
    TvxVisualObject* host1 = nullptr;
    TvxVisualObject* host2 = nullptr;

    void SetUp() override {
        // Set before a test creates anything, so no animation can take its start time from the
        // real clock. The lambda holds this fixture's address, and TearDown therefore has to take
        // it out again.
        SetTimerClock([this] { return now; });
        // The pairs hold the addresses of host1 and host2, because the loop fills the members in.
        // TearDown pairs the pointers themselves, as it only reads them.
        for (auto [scene, host] : {std::pair{&scene1, &host1}, std::pair{&scene2, &host2}}) {
            *host = Create<TvxVisualObject>();
            (*host)->SetBounds(0, 0, 160, 120);
            scene->AddObject(*host);
        }
    }
    void TearDown() override {
        for (auto [scene, host] : {std::pair{&scene1, host1}, std::pair{&scene2, host2}}) {
            // The host leaves its scene before it is freed, so the scene never holds a pointer to
            // a dead object.
            scene->RemoveObject(host);
            host->Free();
        }
        // The animation thread goes while the injected clock is still in place; only then is the
        // clock removed, which must happen before the fixture and its time value are gone.
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    // Moves the time on and then runs the timers that have come due, within this call. Nothing
    // waits for real time. A single large step gives the timers one look at the new time, not one
    // for each interval in between.
    void Advance(uint64_t ms) {
        now += ms;
        ProcessTimers();
    }
    // Returns a set-up step that gives a scripter the two hosts under their script names. The
    // hosts are read when the step runs, not when it is made, and the step must not outlive the
    // fixture it points to.
    testing_scripts::TScriptSetUp WithHosts() {
        return [this](TatPascalScripter& s) {
            s.AddObject("Host1", host1, BoundClass("dx_vxcore", "tvxvisualobject"));
            s.AddObject("Host2", host2, BoundClass("dx_vxcore", "tvxvisualobject"));
        };
    }
};

TEST_F(DxVxcoreScene, ScriptBuiltSceneStreamedToTextAndBackRendersTheSame) {
    // R is streamed with its text and shadow before it is added to a host. R2 is given no bounds,
    // colour or children by the script, so whatever the checks below find in it came out of the
    // stream. The position is set back to 0 because saving leaves the stream at its end.
    auto lines = RunScript(R"(uses Classes, dx_vxcore;
var R, R2: TvxRectangle; T: TvxText; S: TvxShadowEffect; M: TMemoryStream;
begin
  R := TvxRectangle.Create(Host1);
  R.SetBounds(20, 15, 90, 60);
  R.Fill.Color := '#FF2060A0';
  T := TvxText.Create(R);
  T.SetBounds(5, 5, 80, 40);
  T.Text := 'Hi';
  R.AddObject(T);
  S := TvxShadowEffect.Create(R);
  S.Distance := 8;
  R.AddObject(S);
  M := TMemoryStream.Create;
  R.SaveToStream(M);
  M.Position := 0;
  R2 := TvxRectangle.Create(Host2);
  R2.LoadFromStream(M);
  M.Free;
  Host1.AddObject(R);
  Host2.AddObject(R2);
  WriteLn(R2.ChildrenCount);
  WriteLn(R2.Children[0].ClassName);
  WriteLn(R2.Children[1].ClassName);
end.)",
                           WithHosts());
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TvxText", "TvxShadowEffect"}));
    // ASSERT, because the lines below read child 0 and go through the pointer.
    ASSERT_EQ(host2->ChildrenCount(), 1);
    auto* copy = dynamic_cast<TvxRectangle*>(host2->Children(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Position()->Point(), (TvxPoint{20, 15}));
    EXPECT_EQ(copy->Width(), 90);
    EXPECT_EQ(copy->Height(), 60);
    ASSERT_NE(dynamic_cast<TvxText*>(copy->Children(0)), nullptr);
    EXPECT_EQ(static_cast<TvxText*>(copy->Children(0))->Text(), "Hi");

    testing::PaintScene(scene1);
    testing::PaintScene(scene2);
    // Equal pictures alone would prove little, as two empty bitmaps are equal too. The two pixels
    // checked next show that something was painted.
    EXPECT_TRUE(SamePixels(bitmap1.get(), bitmap2.get()));
    // The rectangle covers 20 to 110 across and 15 to 75 down, so (30, 20) lies inside it.
    EXPECT_EQ(bitmap1->Pixels(30, 20), 0xFF2060A0u) << "the rectangle";
    // The point (113, 78) is 3 to the right of and 3 below the rectangle's corner at (110, 75), so
    // only the effect can have coloured it. The shift by 24 leaves the alpha byte.
    EXPECT_NE(bitmap1->Pixels(113, 78) >> 24, 0u) << "the shadow beside its lower right corner";
}

TEST_F(DxVxcoreScene, FloatAnimationByScriptMovesOpacityAsTheCppOneDoes) {
    RunScript(R"(uses dx_vxcore;
var R: TvxRectangle;
begin
  R := TvxRectangle.Create(Host1);
  Host1.AddObject(R);
  R.AnimateFloat('Opacity', 0.2, 1, vxAnimationIn, vxInterpolationQuadratic);
end.)",
              WithHosts());
    // The reference starts after the script has ended, but the clock has not moved in between, so
    // both animations have the same start time. It lives in the other host, away from the object
    // made by the script.
    auto* reference = Create<TvxRectangle>(host2);
    host2->AddObject(reference);
    reference->AnimateFloat("Opacity", 0.2f, 1, vxAnimationIn, vxInterpolationQuadratic);
    ASSERT_EQ(host1->ChildrenCount(), 1);
    auto* byScript = static_cast<TvxVisualObject*>(host1->Children(0));
    // The steps add up to 100, 350, 650 and 1150 ms after the start: three looks during the one
    // second the animation lasts and one after its end.
    for (uint64_t step : {100, 250, 300, 500}) {
        Advance(step);
        EXPECT_FLOAT_EQ(byScript->Opacity(), reference->Opacity()) << "after " << now << " ms";
    }
    // Shows that the animation reached its target. If neither object had moved from opacity 1, the
    // comparisons in the loop would have passed as well.
    EXPECT_FLOAT_EQ(byScript->Opacity(), 0.2f);
}

TEST_F(DxVxcoreScene, SceneMembersFailOnAnotherThread) {
    std::vector<std::string> errors;
    std::thread worker([&] {
        // One script for each way into a scene object: creating one, calling a method, writing a
        // property and reading a property that gives a record.
        for (const char* body : {"R := TvxRectangle.Create(nil);", "Host1.BringToFront;", "Host1.Opacity := 0.5;",
                                 "WriteLn(Host1.LocalRect.Right);"})
            errors.push_back(ScriptError(std::string("uses dx_vxcore; var R: TObject; begin ") + body + " end.",
                                         nullptr, WithHosts()));
    });
    worker.join();
    for (const std::string& error : errors) EXPECT_NE(error.find(kMainThreadError), std::string::npos) << error;
    // The refused assignment of 0.5 must not have reached the object.
    EXPECT_FLOAT_EQ(host1->Opacity(), 1);
}

// Each script ends with an error; the program's objects stay as they were.
TEST_F(DxVxcoreScene, FreedNilAndForeignObjectsAreScriptErrors) {
    struct Case {
        const char* Body;
        const char* Error;
    };
    // In the last case the expected message belongs to the second statement. Assigning nil to Skew
    // must therefore pass without an error, or the script would stop there with a different
    // message.
    const Case cases[] = {
        {"X := TvxRectangle.Create(nil); X.Free; X.SetBounds(0, 0, 1, 1);", "freed"},
        {"X := TvxRectangle.Create(nil); X.Destroy; Host1.AddObject(X);", "freed"},
        {"Host1.AddObject(nil);", "nil"},
        {"X := TvxPathData.Create; Host1.AddObject(X);", "is not a TvxObject"},
        {"Host1.PaintTo(nil, Host1.BoundsRect, nil, 1);", "nil"},
        {"WriteLn(Host1.ScreenToLocal(Host1.BoundsRect).X);", ""},
        {"WriteLn(Host1.Children[0].ClassName);", "out of bounds"},
        {"X := TvxShadowEffect.Create(nil); X.BeforeDestruction;", "runs when the object is freed"},
        {"X := TvxRectangle.Create(nil); X.Fill := Host1;", "is not a TvxBrush"},
        {"Host1.Skew := nil; Host1.Canvas.Destroy;", "Cannot free TvxCanvasGdiPlus: the program owns it"},
    };
    for (const Case& c : cases) {
        std::string source = std::string("uses dx_vxcore; var X: TObject; begin ") + c.Body + " end.";
        std::string error = ScriptError(source, nullptr, WithHosts());
        // "no error" is the answer for a script that ran to its end, so this is the check that it
        // failed at all; the next one looks at the reason.
        EXPECT_NE(error, "no error") << c.Body;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Body << ": " << error;
        // Several cases try to add something to Host1. A failed call must not leave a child
        // behind, which would also spoil the cases after it.
        EXPECT_EQ(host1->ChildrenCount(), 0) << c.Body;
    }
}

TEST_F(DxVxcoreScene, AssignedValuesAreCopiesAndRecordResultsNewWrappers) {
    auto* a = Create<TvxRectangle>(host1);
    auto* b = Create<TvxRectangle>(host1);
    b->Fill()->SetSolidColor(0xFF00FF00);
    b->Skew()->SetPoint({0.5f, 0});
    // P and Q are two reads of the same property and still differ, and setting P.X to 9 leaves
    // A.TagPoint.X at 0: a record result is a wrapper around its own copy. The dash style is
    // written as its number. For an unknown class name the result is nil, while Flag comes back
    // True through its var parameter. Setting _Updating to 0 ends both BeginUpdate calls at once.
    auto lines = RunScript(R"(uses SysUtils, dx_vxcore;
var P, Q: Variant; Flag: Boolean;
begin
  A.Fill := B.Fill;
  A.Skew := B.Skew;
  P := A.TagPoint; Q := A.TagPoint;
  if P <> Q then WriteLn('two wrappers');
  P.X := 9;
  WriteLn(FloatToStr(A.TagPoint.X));
  A.StrokeDash := vxDashDot;
  WriteLn(A.StrokeDash);
  Flag := False;
  if A.ItemClassCreate('TNoSuchClass', nil, Flag) = nil then WriteLn('no object');
  WriteLn(Flag);
  WriteLn(A.TabOrder);
  A.BeginUpdate; A.BeginUpdate;
  A._Updating := 0;
  WriteLn(A.IsUpdating);
end.)",
                           [&](TatPascalScripter& s) {
                               s.AddObject("A", a, BoundClass("dx_vxcore", "tvxrectangle"));
                               s.AddObject("B", b, BoundClass("dx_vxcore", "tvxrectangle"));
                           });
    EXPECT_EQ(lines, (std::vector<std::string>{"two wrappers", "0", "2", "no object", "TRUE", "-1", "FALSE"}));
    // B is changed only after the script has assigned its brush and skew to A. If A shared them,
    // its colour would now be red and its skew 0.25.
    b->Fill()->SetSolidColor(0xFFFF0000);
    b->Skew()->SetPoint({0.25f, 0});
    EXPECT_EQ(a->Fill()->SolidColor(), 0xFF00FF00u) << "a copy of the brush";
    EXPECT_NE(a->Fill(), b->Fill());
    EXPECT_EQ(a->Skew()->Point(), (TvxPoint{0.5f, 0})) << "a copy of the skew";
    EXPECT_EQ(a->StrokeDash(), vxDashDot);
}

TEST_F(DxVxcoreScene, KeysFoundAreTheCollectionsOwnItems) {
    // The collection is told which class of key to make, which is why the result of Add can be
    // cast to TvxFloatKey below.
    auto keys = MakeOwned<TvxKeys>(TvxFloatKey::StaticClass());
    for (float k : {0.0f, 0.5f, 1.0f}) static_cast<TvxFloatKey*>(keys->Add())->SetKey(k);
    // 0.7 lies between the keys 0.5 and 1, and these are the two returned. Setting K1.Key to 0.25
    // changes the key in the collection, which the check on Items(1) sees from C++. For 2, beyond
    // the last key, FindKeys answers False, and K1 still gives the 0.25 just written.
    auto lines = RunScript(R"(uses SysUtils, dx_vxcore;
var K1, K2: TObject;
begin
  if Keys.FindKeys(0.7, K1, K2) then WriteLn('found');
  WriteLn(FloatToStr(K1.Key)); WriteLn(FloatToStr(K2.Key));
  K1.Key := 0.25;
  if not Keys.FindKeys(2, K1, K2) then WriteLn(FloatToStr(K1.Key));
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Keys", keys.get(), BoundClass("dx_vxcore", "tvxkeys")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"found", "0.5", "1", "0.25"}));
    EXPECT_FLOAT_EQ(static_cast<TvxKey*>(keys->Items(1))->Key(), 0.25f);
}

TEST_F(DxVxcoreScene, GripsAndFramesTakeColoursIndexesAndMouseStateAsGiven) {
    auto* frame = Create<TvxDesignFrame>(host1);
    // Starts as the button the script does not send, so the check for mbLeft fails if the handler
    // is never called.
    TMouseButton button = mbRight;
    TShiftState shift;
    frame->SetOnMouseDown([&](TObject*, TMouseButton b, TShiftState s, float, float) {
        button = b;
        shift = s;
    });
    // The colour is 0xFF0000FF read as a signed 32-bit number, and it must come back with its
    // sign. The angle starts with four points, so index 4 gives nil and not an error, until a
    // point created with Points as its owner becomes the fifth. In MouseDown, button 0 is the left
    // one, and the shift state 9 is 1 + 8, bits 0 and 3, for ssShift and ssLeft.
    auto lines = RunScript(R"(uses dx_vxcore;
var A: TvxPolyAngle; Points: TObject;
begin
  A := TvxPolyAngle.Create(Host1);
  A.SetRect(Host1.BoundsRect);
  Points := A.Points;
  Points.ColorIdle := -16776961;
  WriteLn(Points.ColorIdle);
  if Points.Points[4] = nil then WriteLn('none past the end');
  TvxPolygonPoint.Create(Points);
  if Points.Points[4] <> nil then WriteLn('one more');
  Frame.MouseDown(0, 9, 3, 4);
end.)",
                           [&](TatPascalScripter& s) {
                               WithHosts()(s);
                               s.AddObject("Frame", frame, BoundClass("dx_vxcore", "tvxdesignframe"));
                           });
    EXPECT_EQ(lines, (std::vector<std::string>{"-16776961", "none past the end", "one more"}));
    EXPECT_EQ(button, mbLeft);
    EXPECT_EQ(shift, (TShiftState{ssShift, ssLeft}));
}

// Virtual members answer with the object's own override, path data assigned to a path shape is copied,
// and a literal in place of a var argument fails after the member has run.
TEST_F(DxVxcoreScene, OverridesAnswerCopiesStayAndLiteralVarArgumentsFail) {
    // Gives the text the kit itself writes for this path. The script's output is compared with
    // that, so the test does not depend on how Data spaces or formats its numbers.
    TvxPathData reference;
    reference.SetData("M 0,0 L 10,10");
    std::vector<std::string> lines;
    // The point (2, 2) is inside the 100 by 50 bounds but outside the ellipse: (48/50)² + (23/25)²
    // is about 1.77, more than 1. The centre (50, 25) is inside. Q's path is replaced after P has
    // taken it, so P must still show the first one. In the last call the literal True stands where
    // a variable is needed; arguments are counted from 0, which makes it argument 2.
    std::string error = ScriptError(R"(uses dx_vxcore;
var E: TvxEllipse; P, Q: TvxPath;
begin
  E := TvxEllipse.Create(Host1);
  E.SetBounds(0, 0, 100, 50);
  WriteLn(E.PointInObject(2, 2));
  WriteLn(E.PointInObject(50, 25));
  P := TvxPath.Create(Host1); Q := TvxPath.Create(Host1);
  Q.Data.Data := 'M 0,0 L 10,10';
  P.Data := Q.Data;
  Q.Data.Data := 'M 0,0 L 5,5 L 9,1';
  WriteLn(P.Data.Data);
  E.ItemClassCreate('TvxRectangle', nil, True);
end.)",
                                    &lines, WithHosts());
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "TRUE", reference.Data()}));
    EXPECT_NE(error.find("Method expects argument 2 as variable reference"), std::string::npos) << error;
}

// The kit's events handled by the routines of a scripter that lives on, as the program's does: what a
// routine leaves in a var parameter is the kit's answer, and 100 000 mouse moves run their routine each
// time (what a run keeps of its own shows as growth in bench/).
TEST_F(DxVxcoreScene, EventRoutinesAnswerTheKitThroughTheirVarParameters) {
    // The routines run in this scripter long after Execute has returned, so it has to live until
    // the last event of the test. The host names are added before Execute because the script's
    // main block uses them.
    TatPascalScripter s;
    WithHosts()(s);
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(R"(uses System, dx_vxcore;
var Moves: Integer; Sum: Double;
procedure Wheel(Sender: TObject; Shift: Integer; WheelDelta: Integer; MousePos: TObject; var Handled: Boolean);
begin Handled := (WheelDelta > 0) and (MousePos.X = 3); end;
procedure Key(Sender: TObject; var Key: Integer; var KeyChar: string; Shift: Integer);
begin if Key = 13 then Key := 0; end;
procedure Moved(Sender: TObject; Shift: Integer; X, Y, Dx, Dy: Double);
begin Moves := Moves + 1; Sum := Sum + X + Y; end;
procedure Report(Sender: TObject);
begin WriteLn(Moves); WriteLn(Round(Sum)); end;
begin
  Host1.OnMouseWheel := 'Wheel';
  Host1.OnKeyDown := 'Key';
  Host1.OnMouseMove := 'Moved';
  Host1.OnClick := 'Report';
end.)");
    // Runs only the main block, which ties the routines to the events by name. Moves and Sum are
    // the script's global variables and keep their values from one event to the next.
    s.Execute();

    // MouseWheel takes no position; the routine's MousePos comes from the scene. With X = 3 and a
    // delta of 120 both of its conditions hold, so Handled changes from false to true.
    scene1.MousePos = {3, 4};
    bool handled = false;
    host1->MouseWheel({}, 120, handled);
    EXPECT_TRUE(handled) << "the routine set Handled";
    uint16_t key = 13;
    char32_t typed = U'\r';
    host1->KeyDown(key, typed, {});
    EXPECT_EQ(key, 0) << "the routine took the key";
    // X runs through 0 to 9 again and again while Y stays 1, which gives the sum a value that can
    // be worked out below.
    for (int i = 0; i < 100000; ++i) host1->MouseMove({}, static_cast<float>(i % 10), 1, 0, 0);
    host1->Click();
    // Each ten moves add 0 + 1 + ... + 9 = 45 for X, and there are 10000 such rounds: 450000. Y
    // adds 1 for each move, another 100000, so the sum is 550000. A single lost or repeated call
    // would change the count.
    EXPECT_EQ(lines, (std::vector<std::string>{"100000", std::to_string(100000 / 10 * 45 + 100000)}));
}

// Every class of these groups registers the members its table lists (events aside): a forgotten or doubled
// line shows.
TEST(DxVxcoreClasses, EachClassBindsItsListedMembers) {
    // This test does not use the fixture, so it has to start the kit and register the libraries
    // itself.
    testing_scripts::StartKitForScripts();
    struct Count {
        const char* Class;
        int Methods;
        int Properties;
    };
    // Only a class's own members count, not inherited ones, so a class that adds nothing, such as
    // TvxCircle, has 0 and 0. Whoever adds a member to or removes one from a binding has to change
    // its numbers here.
    const Count counts[] = {
        {"TvxBitmap", 73, 10},           {"TvxPathData", 30, 1},          {"TvxCanvas", 44, 13},
        {"TvxObject", 39, 13},           {"TvxAnimation", 7, 2},          {"TvxEffect", 8, 1},
        {"TvxVisualObject", 49, 27},     {"TvxColorAnimation", 3, 0},     {"TvxGradientAnimation", 3, 0},
        {"TvxFloatAnimation", 4, 0},     {"TvxRectAnimation", 3, 0},      {"TvxBitmapAnimation", 2, 0},
        {"TvxBitmapListAnimation", 2, 0}, {"TvxKey", 0, 0},               {"TvxKeys", 1, 0},
        {"TvxColorKey", 0, 0},           {"TvxColorKeyAnimation", 3, 0},  {"TvxFloatKey", 0, 0},
        {"TvxFloatKeyAnimation", 3, 0},  {"TvxPathAnimation", 3, 0},      {"TvxPathSwitcher", 3, 0},
        {"TvxShadowEffect", 6, 0},       {"TvxBlurEffect", 5, 0},         {"TvxGlowEffect", 5, 0},
        {"TvxInnerGlowEffect", 5, 0},    {"TvxBevelEffect", 5, 0},        {"TvxReflectionEffect", 5, 0},
        {"TvxShape", 2, 7},              {"TvxLine", 3, 0},               {"TvxRectangle", 1, 0},
        {"TvxSidesRectangle", 0, 0},     {"TvxBlurRectangle", 2, 0},      {"TvxRoundRect", 1, 0},
        {"TvxBlurRoundRect", 2, 0},      {"TvxCalloutRectangle", 2, 0},   {"TvxEllipse", 1, 0},
        {"TvxCircle", 0, 0},             {"TvxPie", 2, 0},                {"TvxArc", 1, 0},
        {"TvxCustomPath", 4, 2},         {"TvxPath", 0, 0},               {"TvxText", 4, 0},
        {"TvxImage", 3, 7},              {"TvxPaintBox", 2, 0},           {"TvxSelection", 4, 0},
        {"TvxSelectionPoint", 6, 0},     {"TvxPolygonPoint", 2, 1},       {"TvxPolygonPoints", 1, 7},
        {"TvxPolyAngle", 3, 1},          {"TvxDesignFrame", 6, 0},        {"TvxScrollArrowLeft", 1, 0},
        {"TvxScrollArrowRight", 1, 0},
    };
    const TatLibrary* lib = LoadScripterLibrary("dx_vxcore");
    ASSERT_NE(lib, nullptr);
    // The classes in the kit's order: each after the one before it in the list.
    std::vector<std::string> order;
    for (const auto& cls : lib->Classes()) order.push_back(cls->Name());
    size_t last = 0;
    for (const Count& c : counts) {
        auto at = std::find(order.begin(), order.end(), c.Class);
        // ASSERT, because the position found is used as an index into the library's classes just
        // below.
        ASSERT_NE(at, order.end()) << c.Class;
        // Positions may only grow from one entry to the next. Other classes may stand in between,
        // so a class missing from this table does not fail the test.
        EXPECT_GE(static_cast<size_t>(at - order.begin()), last) << c.Class << " out of order";
        last = static_cast<size_t>(at - order.begin());
        const TatClass* cls = lib->Classes()[last].get();
        int methods = 0, properties = 0;
        cls->ForEachOwnMethod([&](const TScriptMethodInfo&) { ++methods; });
        cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) {
            // A property with an event setter is an event and is left out of the count.
            if (!p.EventSetter) ++properties;
        });
        EXPECT_EQ(methods, c.Methods) << c.Class;
        EXPECT_EQ(properties, c.Properties) << c.Class;
    }
}

} // namespace
} // namespace zf
