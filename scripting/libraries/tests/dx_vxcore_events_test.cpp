// Script routines as handlers of the kit's event types: the arguments a routine receives, the answers it
// gives back through var parameters and results, replacing and clearing a handler, and the main-thread rule.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "script_lines.h"
#include "scripting/libraries/dx_vxcore_events.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/grid.h"
#include "vector/controls/list_box.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"

namespace zf {

// Holds one event of each shape the tests fire.
class TVxEventSource : public TObject {
    // The bound events reach this object through the setters, since BindVxEvent takes a setter as
    // its template argument, while the tests fire the public fields directly, as a control would
    // fire its own events.
    ZF_CLASS(TVxEventSource, TObject)
public:
    TvxMouseEvent MouseDown;
    TvxMouseMoveEvent MouseMove;
    TvxKeyEvent KeyDown;
    TvxSceneKeyEvent SceneKey;
    TOnCompareListBoxItemEvent Compare;
    TvxGetValueEvent GetValue;
    void SetMouseDown(TvxMouseEvent e) { MouseDown = std::move(e); }
    void SetMouseMove(TvxMouseMoveEvent e) { MouseMove = std::move(e); }
    void SetKeyDown(TvxKeyEvent e) { KeyDown = std::move(e); }
    void SetSceneKey(TvxSceneKeyEvent e) { SceneKey = std::move(e); }
    void SetCompare(TOnCompareListBoxItemEvent e) { Compare = std::move(e); }
    void SetGetValue(TvxGetValueEvent e) { GetValue = std::move(e); }
};

ZF_IMPLEMENT_CLASS(TVxEventSource)

namespace {

class DxVxcoreEvents : public ::testing::Test {
protected:
    // Libraries are registered before a script runs, because the scripts name them in their uses
    // clause. The events are bound to the class before the object is published as Source.
    void SetUp() override {
        RegisterProgramLibraries();
        TatClass* cls = FScripter.BindClass("TVxEventSource", nullptr, TVxEventSource::StaticClass());
        vx_events::BindVxEvent<&TVxEventSource::SetMouseDown>(cls, "OnMouseDown");
        vx_events::BindVxEvent<&TVxEventSource::SetMouseMove>(cls, "OnMouseMove");
        vx_events::BindVxEvent<&TVxEventSource::SetKeyDown>(cls, "OnKeyDown");
        vx_events::BindVxEvent<&TVxEventSource::SetSceneKey>(cls, "OnSceneKey");
        vx_events::BindVxEvent<&TVxEventSource::SetCompare>(cls, "OnCompare");
        vx_events::BindVxEvent<&TVxEventSource::SetGetValue>(cls, "OnGetValue");
        FScripter.AddObject("Source", FSource.get(), cls);
    }
    // May run more than once in a test: the scripter is reused and FLines keeps growing, as
    // nothing clears it. An exception from Execute passes through to the caller.
    void Run(const std::string& source) {
        FScripter.OnWriteLn = [this](const std::string& line) { FLines.push_back(line); };
        FScripter.SetSourceCode(source);
        FScripter.Execute();
    }

    // Declared before FScripter and so destroyed after it, which keeps the raw pointer given to
    // AddObject valid for the scripter's whole life.
    Owned<TVxEventSource> FSource = MakeOwned<TVxEventSource>();
    TatPascalScripter FScripter;
    std::vector<std::string> FLines;
};

// Declarations only. Each test appends its own main block, which assigns the routines it needs by
// name.
constexpr char kHandlers[] = R"(uses SysUtils, Variants, dx_vxcore;
procedure Down(Sender: TObject; Button: Integer; Shift: Integer; X, Y: Double);
begin WriteLn(Format('%s %d %d %.2f %.2f', [Sender.ClassName, Button, Shift, X, Y])); end;
procedure Key(Sender: TObject; var Key: Integer; var KeyChar: string; Shift: Integer);
begin WriteLn(IntToStr(Key) + ' ' + KeyChar + ' ' + IntToStr(Shift)); Key := 0; KeyChar := 'é'; end;
procedure SceneKey(Sender: TObject; var Key: Integer; Shift: Integer; var AHandled: Boolean);
begin AHandled := Key = 13; end;
function Compare(Item1, Item2: TObject): Integer;
begin Result := -7; end;
procedure GetValue(Sender: TObject; Col, Row: Integer; var Value: Variant);
begin Value := Format('%d:%d', [Col, Row]); end;
)";

TEST_F(DxVxcoreEvents, RoutinesReceiveTheArgumentsAndAnswerThroughVarParameters) {
    Run(std::string(kHandlers) + R"(begin
  Source.OnMouseDown := 'Down'; Source.OnKeyDown := 'Key'; Source.OnSceneKey := 'SceneKey';
  Source.OnCompare := 'Compare'; Source.OnGetValue := 'GetValue';
end.)");
    // Stops the test here if a handler is missing, before an empty event is called below.
    ASSERT_TRUE(FSource->MouseDown && FSource->KeyDown && FSource->SceneKey && FSource->Compare &&
                FSource->GetValue);
    // The shift set arrives as a bit mask: ssShift is 1 and ssCtrl is 4, so the routine prints 5,
    // and ssAlt alone below prints 2. The coordinates are exact in a float, so two decimals show
    // them unrounded.
    FSource->MouseDown(FSource.get(), mbRight, TShiftState{ssShift, ssCtrl}, 1.5f, 2.25f);
    // Both go in by reference. The routine prints the old values first, giving "65 a 2", and then
    // overwrites them. The character crosses as a string, and é needs two bytes in UTF-8, so a
    // conversion that took a single byte would fail.
    uint16_t key = 65;
    char32_t keyChar = U'a';
    FSource->KeyDown(FSource.get(), key, keyChar, TShiftState{ssAlt});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(keyChar, U'é');
    EXPECT_EQ(FLines, (std::vector<std::string>{"TVxEventSource 1 5 1.50 2.25", "65 a 2"}));

    // Each flag starts as the opposite of the expected answer: 13 goes in false and must return
    // true, 27 goes in true and must return false. A lost write-back therefore fails in both
    // rounds.
    for (uint16_t k : {uint16_t{13}, uint16_t{27}}) {
        bool handled = k != 13; // the routine's answer replaces what the caller passed
        FSource->SceneKey(FSource.get(), k, lcl::TShiftState{}, handled);
        EXPECT_EQ(handled, k == 13) << k;
    }
    EXPECT_EQ(FSource->Compare(nullptr, nullptr), -7);
    // Starts as an integer and comes back as a string, so the var parameter must carry a change of
    // type as well as of value.
    Variant value = 5;
    FSource->GetValue(FSource.get(), 3, 4, value);
    EXPECT_EQ(VarToStr(value), "3:4");
}

TEST_F(DxVxcoreEvents, AssigningReplacesAndEmptyClearsTheHandler) {
    bool programs = false;
    // Set straight from C++, so the script finds an event that is already taken. The single line
    // in FLines shows that its routine ran once, and the flag shows that this lambda did not run
    // beside it.
    FSource->MouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { programs = true; };
    Run(std::string(kHandlers) + "begin Source.OnMouseDown := 'Down'; end.");
    FSource->MouseDown(FSource.get(), mbLeft, TShiftState{}, 0, 0);
    EXPECT_FALSE(programs) << "the script's routine replaces the handler";
    EXPECT_EQ(FLines.size(), 1u);
    Run(std::string(kHandlers) + "begin Source.OnMouseDown := ''; Source.OnKeyDown := nil; end.");
    EXPECT_FALSE(FSource->MouseDown);
    EXPECT_FALSE(FSource->KeyDown);
}

// Every move makes a point record; the routine keeps only the last one, so the others go when each call ends.
TEST_F(DxVxcoreEvents, ManyMovesKeepOnlyWhatTheScriptKeeps) {
    // The main block only installs the handler; Moves and Last must survive between the later
    // calls. X takes whole values, so X > 19998 holds for the final move alone, 19999.
    Run(R"(uses SysUtils, dx_vxcore;
var Moves: Integer; Last: TObject;
procedure Move(Sender: TObject; Shift: Integer; X, Y, Dx, Dy: Double);
var P: TObject;
begin P := vxPoint(X, Y); Moves := Moves + 1; if X > 19998 then Last := P; end;
procedure Report; begin WriteLn(IntToStr(Moves) + ' ' + FloatToStr(Last.X)); end;
begin Source.OnMouseMove := 'Move'; end.)");
    for (int i = 0; i < 20000; ++i) FSource->MouseMove(FSource.get(), TShiftState{}, static_cast<float>(i), 1, 1, 0);
    // Reads the script's globals after all the calls have ended, so Last.X is right only if the
    // kept point outlived the call that made it.
    FScripter.ExecuteSubroutine("Report");
    EXPECT_EQ(FLines, std::vector<std::string>{"20000 19999"});
}

TEST_F(DxVxcoreEvents, EventsAreSetOnTheMainThreadOnly) {
    std::string error;
    // The exception is caught inside the worker because one that leaves a thread's function ends
    // the process. The join comes before error is read, so the two threads never touch it at once.
    std::thread worker([&] {
        try {
            Run(std::string(kHandlers) + "begin Source.OnMouseDown := 'Down'; end.");
        } catch (const Exception& e) {
            error = e.Message();
        }
    });
    worker.join();
    // Without an exception the text stays empty and this fails too. The check below shows that the
    // refused assignment left no handler behind.
    EXPECT_NE(error.find("main thread"), std::string::npos) << error;
    EXPECT_FALSE(FSource->MouseDown);
}

} // namespace
} // namespace zf
