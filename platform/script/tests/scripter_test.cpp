// The scripter as hosts use it: bindings, results, errors and the life of globals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"
#include "script_fixture.h"

namespace zf {
namespace {

using script::testing::BindCapture;

// The handler script a new import handler starts with.
const char* const kHandlerScript =
    "if ImageItem.CopyFile (TargetFile, True, False, True, False) then\n"
    "  HandlerResult := hrHandled\n"
    "else\n"
    "  HandlerResult := hrDoDefault;\n";

// A host in miniature: one bound object with one method, three constants and one variable the
// script writes. The bound callbacks capture `this`, so a host has to stay at the address where it
// was built for as long as its scripter can run.
struct THandlerHost {
    TatPascalScripter Scripter;
    TObject Item;
    bool CopyResult = true;
    std::vector<std::string> Calls;
    // Starts at 0, which is neither hrDoDefault (1) nor hrHandled (2), so a script that never
    // assigns HandlerResult can be told from one that chose a branch.
    int HandlerResult = 0;

    THandlerHost() {
        TatClass* cls = Scripter.BindClass("TImageItem");
        // Takes five arguments and gives a result. The first is read as text and the other four as
        // Booleans, so the call in kHandlerScript is recorded as "/pictures/a.jpg,T,F,T,F". The
        // result is CopyResult as it stands at the time of the call, which lets a test change the
        // branch taken without binding anything again.
        cls->BindMethod("CopyFile", 5, true, [this](TatVirtualMachine& vm) {
            std::string call = vm.ArgValue(0).AsString();
            for (int i = 1; i < 5; ++i) call += vm.ArgValue(i).AsBoolean() ? ",T" : ",F";
            Calls.push_back(call);
            // The instance a method sees is the pointer given to AddObject, here &Item, and not an
            // object made by the scripter.
            EXPECT_EQ(vm.MachineInstance(), &Item);
            vm.SetResult(CopyResult);
        });
        Scripter.AddObject("ImageItem", &Item, cls);
        Scripter.AddConstant("TargetFile", "/pictures/a.jpg");
        Scripter.AddConstant("hrDoDefault", 1);
        Scripter.AddConstant("hrHandled", 2);
        // The getter and setter work on the host's own field, so the test reads the script's
        // assignment from HandlerResult straight after Execute.
        Scripter.AddVariable("HandlerResult", [this] { return Variant(HandlerResult); },
                             [this](const Variant& v) { HandlerResult = v.AsInteger(); });
        Scripter.SetSourceCode(kHandlerScript);
    }
};

TEST(Scripter, HandlerScriptSetsTheResultFromTheBoundCall) {
    THandlerHost host;
    host.Scripter.Execute();
    EXPECT_EQ(host.HandlerResult, 2);
    // Only the host's state changes between the two runs. The same script now takes its else
    // branch and stores 1, and the second call is recorded with the same arguments as the first.
    host.CopyResult = false;
    host.Scripter.Execute();
    EXPECT_EQ(host.HandlerResult, 1);
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"/pictures/a.jpg,T,F,T,F", "/pictures/a.jpg,T,F,T,F"}));
}

TEST(Scripter, AssigningABoundConstantFailsToCompile) {
    THandlerHost host;
    host.Scripter.SetSourceCode("hrHandled := 3;");
    try {
        // Compile alone has to find this: the script is never run. The position is that of the
        // name being assigned, the first character of the text.
        host.Scripter.Compile();
        FAIL() << "compiled";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.ErrorText(), "Cannot assign a value to constant 'hrHandled'");
        EXPECT_EQ(e.Line(), 1);
        EXPECT_EQ(e.Col(), 1);
    }
}

TEST(Scripter, ExecuteGivesTheMainBlockResult) {
    TatPascalScripter s;
    s.SetSourceCode("begin\n  Result := False;\nend.");
    Variant r = s.Execute();
    // The type is checked as well as the value, since an integer 0 would also read as False
    // through AsBoolean.
    EXPECT_EQ(VarType(r), varBoolean);
    EXPECT_FALSE(r.AsBoolean());
    s.SetSourceCode("x := 1;"); // no Result: Empty
    // This script assigns a variable but never Result, so the run gives Empty and not the last
    // value computed.
    s.SetSourceCode("var x: Integer; x := 1;");
    EXPECT_TRUE(VarIsEmpty(s.Execute()));
    s.SetSourceCode("Result := 'a'; Result := Result + 'b';");
    EXPECT_EQ(s.Execute().AsString(), "ab");
}

TEST(Scripter, CompileErrorsGiveLineAndColumn) {
    struct Case {
        const char* Source;
        // Both count from 1. In "x := ;" on the second line the semicolon is the sixth character,
        // hence 2, 6.
        int Line, Col;
        const char* Text;
    };
    // The position is that of the token at fault, not of its statement. A wrong value is reported
    // where the value starts, a wrong number of arguments at the routine's name, an argument that
    // must be a variable at the argument, and an unterminated string or comment where it opens. A
    // missing semicolon is reported at the token found in its place: 4, 3 for the second `i`.
    const Case cases[] = {
        {"var x: Integer;\nx := ;", 2, 6, "Expression expected but ';' found"},
        {"x := 1;", 1, 1, "Unknown identifier: 'x'"},
        {"var s: string;\ns := 'abc", 2, 6, "Unterminated string"},
        {"{ open comment\nx := 1;", 1, 1, "Unterminated comment"},
        {"var x: TNoSuchType;", 1, 8, "Unknown type 'TNoSuchType'"},
        {"procedure P(a: Integer); begin end;\nP;", 2, 1, "Not enough actual parameters for method 'P'. Expected 1 parameters"},
        {"procedure P(a: Integer); begin end;\nP(1, 2);", 2, 1, "Too many parameters for method 'P'. Expected 1 parameters"},
        {"procedure P(var a: Integer); begin end;\nP(1);", 2, 3, "Method 'P' expects variable reference"},
        {"const C = 1;\nC := 2;", 2, 1, "Cannot assign a value to constant 'C'"},
        {"procedure P(const a: Integer); begin a := 1; end;", 1, 38, "Cannot assign a value to constant 'a'"},
        {"var i: Integer;\nbegin\n  i := 1\n  i := 2;\nend.", 4, 3, "';' expected but 'i' found"},
        {"break;", 1, 1, "Break outside a loop"},
        {"raise;", 1, 1, "Re-raise outside an exception handler"},
        {"uses NoSuchLibrary;\nx := 1;", 1, 6, "Library 'NoSuchLibrary' not found"},
        {"var a, a: Integer;", 1, 8, "Identifier redeclared: 'a'"},
        {"try except on E: ENoSuchClass do ; end;", 1, 18, "Unknown exception class 'ENoSuchClass'"},
        {"var x: Integer; x := 1 ?", 1, 24, "Invalid character '?'"},
        {"begin Result := 1; end. trailing", 1, 25, "End of file expected but 'trailing' found"},
        {"var i: Integer; case i of i: ; end;", 1, 27, "Constant expression expected"},
        // Static type errors, as Free Pascal finds them when it compiles.
        {"var i: Integer;\nbegin\n  i := 'x';\nend.", 3, 8, "Incompatible types: got \"Char\" expected \"LongInt\""},
        {"var i: Integer; s: string;\nbegin\n  s := 'ab'; i := s;\nend.", 3, 19,
         "Incompatible types: got \"AnsiString\" expected \"LongInt\""},
        {"begin\n  if 1 then ;\nend.", 2, 6, "Incompatible types: got \"LongInt\" expected \"Boolean\""},
        {"var i: Integer;\nbegin\n  while i do ;\nend.", 3, 9, "Incompatible types: got \"LongInt\" expected \"Boolean\""},
        {"var i: Integer;\nbegin\n  for i := 1 to 3 do\n    i := 5;\nend.", 4, 5, "Illegal assignment to for-loop variable \"i\""},
        {"function F: Integer; forward;", 1, 10, "Unsatisfied forward declaration: 'F'"},
        {"procedure P; begin end;\nResult := P + 1;", 2, 11, "Method 'P' not result any value"},
        // Widths belong to Write and Str; @ takes a routine.
        {"function F(a: Integer): Integer; begin Result := a; end;\nResult := F(1:2);", 2, 14, "Illegal use of ':'"},
        {"var i: Integer;\nWriteLn(i:'x');", 2, 11, "Incompatible types: got \"Char\" expected \"LongInt\""},
        {"var i: Integer;\nStr(i, 5);", 2, 8, "Method 'Str' expects variable reference"},
        {"var i: Integer;\nResult := @i;", 2, 12, "Routine expected after '@'"},
    };
    for (const Case& c : cases) {
        // A new scripter for each row keeps the declarations and errors of one row from affecting
        // the next, so rows can be added or moved freely.
        TatPascalScripter s;
        s.SetSourceCode(c.Source);
        try {
            s.Compile();
            ADD_FAILURE() << "compiled: " << c.Source;
        } catch (const EScriptCompileError& e) {
            EXPECT_EQ(e.ErrorText(), c.Text) << c.Source;
            EXPECT_EQ(e.Line(), c.Line) << c.Source;
            EXPECT_EQ(e.Col(), c.Col) << c.Source;
            // ErrorText() is the bare text compared above, while Message() also carries the
            // position, so it is searched for the line and not compared whole.
            EXPECT_NE(e.Message().find("line " + std::to_string(c.Line)), std::string::npos);
        }
    }
}

TEST(Scripter, RuntimeErrorsOfTheEngineCarryThePrefixAndPosition) {
    TatPascalScripter s;
    // Fail is bound without marking its parameter as by reference, so `x + 1` compiles. The
    // mistake shows up only when WriteBackArg runs and finds no variable behind argument 0. A
    // routine declared with `var` in the script is refused at compile time instead.
    s.BindMethod("Fail", 1, false, [](TatVirtualMachine& vm) { vm.WriteBackArg(0, 1); });
    s.SetSourceCode("var x: Integer;\nx := 1;\n  Fail(x + 1);");
    try {
        s.Execute();
        FAIL() << "ran";
    } catch (const EatScripterRuntime& e) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the prefix.
        EXPECT_EQ(e.Message().rfind("SCRIPT RUNTIME ERROR\r\n", 0), 0u) << e.Message();
        EXPECT_EQ(e.ErrorText(), "Method expects argument 0 as variable reference");
        // The statement starts after two blanks on the third line, so 3, 3 is the call itself and
        // not its argument.
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.Col(), 3);
    }
}

TEST(Scripter, NativeExceptionsLeaveExecuteWithTheirOwnClass) {
    TatPascalScripter s;
    // EFOpenError is one of the runtime library's own exception classes, which scripts can name
    // and handle. The std::runtime_error thrown by Crash is not, and the two are treated
    // differently below.
    s.BindMethod("LoadIt", 0, false, [](TatVirtualMachine&) { throw EFOpenError("Cannot open file \"x\""); });
    s.BindMethod("Crash", 0, false, [](TatVirtualMachine&) { throw std::runtime_error("not ours"); });
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& l) { lines.push_back(l); };
    s.SetSourceCode("try LoadIt; finally WriteLn('cleanup'); end;");
    // The script's finally block runs while the exception passes through, and the host still
    // catches it by its C++ class, not wrapped in a script error.
    EXPECT_THROW(s.Execute(), EFOpenError);
    EXPECT_EQ(lines, std::vector<std::string>{"cleanup"});
    s.SetSourceCode("try Crash; except WriteLn('not caught by scripts'); end;");
    // Even a bare `except` does not take a foreign C++ exception: it passes through the script's
    // handler and reaches the host unchanged.
    EXPECT_THROW(s.Execute(), std::runtime_error);
    // A script exception that nobody handles keeps its class too.
    s.SetSourceCode("raise EConvertError.Create('bad number');");
    try {
        s.Execute();
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "bad number");
    }
    // The script can handle it by class.
    s.SetSourceCode("try LoadIt; except on E: EStreamError do Result := E.ClassName + '|' + E.Message; end;");
    // The handler names the ancestor EStreamError and still catches EFOpenError, and ClassName
    // gives the class that was thrown, not the one in the `on` clause.
    EXPECT_EQ(s.Execute().AsString(), "EFOpenError|Cannot open file \"x\"");
}

TEST(Scripter, DeepRecursionIsAScriptErrorNotACrash) {
    TatPascalScripter s;
    // The call that overflows names its own statement, also as a loop's body.
    struct TCase {
        const char* Source;
        int Line, Col;
    };
    for (const TCase& c : std::vector<TCase>{
             {"function Down(n: Integer): Integer;\n"
              "begin\n"
              "  if n = 0 then Result := 0 else Result := Down(n - 1) + 1;\n"
              "end;\n"
              "Result := Down(100000000);",
              3, 34},
             {"function Down(n: Integer): Integer;\n"
              "var r: Integer;\n"
              "begin\n"
              "  while n > 0 do\n"
              "    r := Down(n - 1);\n"
              "  Result := r;\n"
              "end;\n"
              "Result := Down(100000000);",
              5, 5},
         }) {
        // The same scripter is used for both cases and for the scripts after them, so each later
        // run also shows that an overflow left it in working order.
        s.SetSourceCode(c.Source);
        try {
            s.Execute();
            ADD_FAILURE() << "100000000 calls deep ran: " << c.Source;
        } catch (const EatScripterRuntime& e) {
            EXPECT_EQ(e.ErrorText(), "Stack overflow in script");
            EXPECT_EQ(e.Line(), c.Line) << c.Source;
            EXPECT_EQ(e.Col(), c.Col) << c.Source;
        }
    }
    // The scripter stays usable, and deep recursion works: scripts run on a stack of their own (16 or 48 MB in
    // checked builds, where frames are several times larger; 512 MB otherwise, past the 260 000 calls a
    // compiled program reaches on an 8 MB stack).
    s.SetSourceCode(
        "function Down(n: Integer): Integer;\n"
        "begin if n = 0 then Result := 0 else Result := Down(n - 1) + 1; end;\n"
        "Result := Down(2000);");
    // Each level adds 1 on the way back, so the result equals the depth: a lost or repeated call
    // would change the 2000.
    EXPECT_EQ(s.Execute().AsInteger(), 2000);
    // Recursion that a script catches does not leak frames.
    s.SetSourceCode(
        "procedure Forever; begin Forever; end;\n"
        "try Forever; except on E: Exception do Result := E.ClassName; end;");
    // The overflow reaches the script as an ordinary exception, which a handler for Exception
    // catches, so Execute returns normally.
    EXPECT_EQ(s.Execute().AsString(), "EatScripterRuntime");
    // A second run without recompiling would meet any frames the first overflow had left behind.
    EXPECT_EQ(s.Execute().AsString(), "EatScripterRuntime");
}

TEST(Scripter, GlobalsKeepTheirValuesAcrossRunsAndResetOnRecompile) {
    TatPascalScripter s;
    s.SetSourceCode("var n: Integer = 10; s: string;\nInc(n); s := s + 'x'; Result := IntText(n) + s;");
    // IntText is bound after the source that uses it is set. That works because names are looked
    // up when the script compiles, which here is at the first Execute.
    s.BindMethod("IntText", 1, true, [](TatVirtualMachine& vm) { vm.SetResult(vm.ArgValue(0).AsString()); });
    // The first run raises n from 10 to 11 and s from '' to 'x'. The initializer belongs to the
    // compile and not to each run, so the next run goes on to 12 and 'xx'.
    EXPECT_EQ(s.Execute().AsString(), "11x");
    EXPECT_EQ(s.Execute().AsString(), "12xx");
    // An explicit Compile starts the globals afresh even though the text is the same, so n is 10
    // again before the next run.
    s.Compile();
    EXPECT_EQ(s.Execute().AsString(), "11x");
    // A changed source compiles anew; an unchanged one keeps its state.
    s.SetSourceCode(s.SourceCode());
    EXPECT_EQ(s.Execute().AsString(), "12xx");
    // One more line end is enough to count as a changed source, although the program means the
    // same.
    s.SetSourceCode(s.SourceCode() + "\n");
    EXPECT_EQ(s.Execute().AsString(), "11x");
}

TEST(Scripter, RoutinesRunByNameWithVarArguments) {
    TatPascalScripter s;
    s.SetSourceCode(
        "var Calls: Integer;\n"
        "procedure Initialize; begin Calls := Calls + 1; end;\n"
        "function Scale(var x: Double; factor: Integer = 2): Double;\n"
        "begin x := x * factor; Result := x + Calls; end;\n");
    // Routine names are matched without regard to case, and the global variable Calls does not
    // count as a routine.
    EXPECT_TRUE(s.RoutineExists("initialize"));
    EXPECT_TRUE(s.RoutineExists("SCALE"));
    EXPECT_FALSE(s.RoutineExists("Finalize"));
    EXPECT_FALSE(s.RoutineExists("Calls"));
    // No Execute is needed first. The routine leaves Calls at 1, and the later calls to Scale see
    // that value, so globals last between subroutine runs as they do between full runs.
    s.ExecuteSubroutine("Initialize");
    std::vector<Variant> args{Variant(1.5), Variant(3)};
    // x becomes 1.5 * 3 = 4.5 and the result is 4.5 + 1 = 5.5. The new x is written back into
    // args[0] because the parameter is declared `var`.
    EXPECT_EQ(s.ExecuteSubroutine("Scale", args).AsDouble(), 5.5);
    EXPECT_EQ(args[0].AsDouble(), 4.5);
    std::vector<Variant> one{Variant(2)};
    // With factor left out its default of 2 applies: x is 2 * 2 = 4 and the result 4 + 1 = 5. The
    // host passed an integer, but the slot holds a Double afterwards.
    EXPECT_EQ(s.ExecuteSubroutine("Scale", one).AsDouble(), 5.0);
    EXPECT_EQ(VarType(one[0]), varDouble) << "stored through the parameter's type";
    EXPECT_THROW(s.ExecuteSubroutine("Finalize"), EatScripterRuntime);
    std::vector<Variant> none;
    // Only factor has a default, so an empty list leaves x without a value. Like the unknown name
    // above, this is a runtime error and not a compile error.
    EXPECT_THROW(s.ExecuteSubroutine("Scale", none), EatScripterRuntime);
}

TEST(Scripter, BoundVariablesAreLValuesAndNamesCanBeRemoved) {
    TatPascalScripter s;
    int counter = 5;
    std::string text = "a";
    s.AddVariable("Counter", [&] { return Variant(counter); }, [&](const Variant& v) { counter = v.AsInteger(); });
    s.AddVariable("Text", [&] { return Variant(text); }, [&](const Variant& v) { text = v.AsString(); });
    // A null setter makes the variable read-only, and the compiler already refuses the assignment
    // tried below.
    s.AddVariable("ReadOnly", [] { return Variant(7); }, nullptr);
    // ByRef marks the first parameter as one the method writes back to, so WriteBackArg can store
    // through a bound variable's setter.
    s.BindMethod("Twice", 1, false, [](TatVirtualMachine& vm) { vm.WriteBackArg(0, vm.ArgValue(0) * Variant(2)); })
        .ByRef = {true};
    s.SetSourceCode(
        "procedure AddOne(var x: Integer); begin x := x + 1; end;\n"
        "Counter := Counter + ReadOnly; Inc(Counter); AddOne(Counter); Twice(Counter);\n"
        "Text := Text + 'b'; Result := Counter;");
    // Starting from 5: plus ReadOnly gives 12, Inc gives 13, AddOne gives 14 and Twice gives 28.
    // Each step goes through the getter and setter, so the host's counter ends at the same 28.
    EXPECT_EQ(s.Execute().AsInteger(), 28);
    EXPECT_EQ(counter, 28);
    EXPECT_EQ(text, "ab");
    s.SetSourceCode("ReadOnly := 1;");
    EXPECT_THROW(s.Compile(), EScriptCompileError);
    s.SetSourceCode("Result := Counter;");
    EXPECT_EQ(s.Execute().AsInteger(), 28);
    s.RemoveName("counter");
    EXPECT_FALSE(s.NameBound("Counter"));
    // The source is unchanged and ran a moment ago, but removing a name it uses makes the next
    // Execute compile again, and that compile fails.
    EXPECT_THROW(s.Execute(), EScriptCompileError);
}

// More names than a scripter's first records hold, some removed and their records bound again under other
// names and kinds: each name reaches its own value, in whatever order the names were bound.
TEST(Scripter, ManyNamesBoundRemovedAndBoundAgainReachTheirOwnValues) {
    TatPascalScripter s;
    std::vector<int> values(40);
    std::string sum = "Result := 0";
    // Names are bound from V39 down to V0 while the script adds them from V0 up, so a mix-up
    // between binding order and order of use would show.
    for (int i = 39; i >= 0; --i) {
        values[static_cast<size_t>(i)] = i * 3;
        const std::string name = "V" + std::to_string(i);
        s.AddVariable(name, [&values, i] { return Variant(values[static_cast<size_t>(i)]); }, nullptr);
    }
    for (int i = 0; i < 40; ++i) sum += " + V" + std::to_string(i);
    s.SetSourceCode(sum + ";");
    // The values are 0, 3, 6 and so on up to 117, and their sum is 3 * 780 = 2340.
    EXPECT_EQ(s.Execute().AsInteger(), 3 * (39 * 40 / 2));

    // Every fifth goes; a removed name no longer compiles.
    for (int i = 0; i < 40; i += 5) s.RemoveName("v" + std::to_string(i));
    EXPECT_FALSE(s.NameBound("V5"));
    EXPECT_TRUE(s.NameBound("v6"));
    EXPECT_THROW(s.Execute(), EScriptCompileError);
    // Bound again as constants of other values, and new names beside them.
    for (int i = 0; i < 40; i += 5) s.AddConstant("V" + std::to_string(i), 1000);
    s.AddConstant("Extra", 1);
    s.BindMethod("V1", 0, true, [](TatVirtualMachine& vm) { vm.SetResult(-1); }); // another kind, same name
    s.SetSourceCode(sum + " + Extra;");
    // The starting 0 is Extra's 1 plus the -1 that V1 gives as a method.
    int expected = 1 - 1;
    for (int i = 0; i < 40; ++i)
        if (i % 5 == 0) expected += 1000;
        else if (i != 1) expected += i * 3;
    // Eight constants give 8000, and the variables left give 2340 less 420 for the rebound names
    // and 3 for V1, which is 1917: 9917 in all.
    EXPECT_EQ(s.Execute().AsInteger(), expected);
    values[39] = 0;
    // The getter reads the vector at each run, so clearing values[39] takes 117 off the sum
    // without a new compile.
    EXPECT_EQ(s.Execute().AsInteger(), expected - 39 * 3);
}

TEST(Scripter, WithReachesTheMembersOfABoundObject) {
    TatPascalScripter s;
    TObject item;
    int width = 10;
    TatClass* cls = s.BindClass("TBox");
    cls->BindProperty("Width", [&](TObject*) { return Variant(width); },
                        [&](TObject*, const Variant& v) { width = v.AsInteger(); });
    cls->BindProperty("Area", [&](TObject*) { return Variant(width * 2); }, nullptr);
    cls->BindMethod("Grow", 1, false, [&](TatVirtualMachine& vm) { width += vm.ArgValue(0).AsInteger(); });
    s.AddObject("Box", &item, cls);
    // The script's global Width has the same name as the property. Inside `with` the property
    // wins: 10 + 5 = 15, Grow makes it 17 and Area gives 34. Had the global been used, Area would
    // have been 24.
    s.SetSourceCode("var Width: Integer = 1;\nwith Box do begin Width := Width + 5; Grow(2); Result := Area; end;");
    EXPECT_EQ(s.Execute().AsInteger(), 34);
    EXPECT_EQ(width, 17);
    struct Case {
        const char* Source;
        const char* Text;
    };
    // The class of Box is known from its binding, so these mistakes are found by Compile without
    // running anything.
    const Case errors[] = {
        {"Box.Area := 1;", "Property 'Area' cannot be written"},
        {"Box.Shrink(1);", "Unknown method: 'Shrink'"},
        {"Result := Box.Height;", "Unknown property or method: 'Height'"},
        {"Box.Width(1);", "Property 'Width' cannot be called as a method"},
        {"Box.Grow;", "Not enough actual parameters for method 'Grow'. Expected 1 parameters"},
        {"with 3 do ;", "Object expected"},
    };
    for (const Case& c : errors) {
        s.SetSourceCode(c.Source);
        try {
            s.Compile();
            ADD_FAILURE() << c.Source;
        } catch (const EScriptCompileError& e) {
            EXPECT_EQ(e.ErrorText(), c.Text) << c.Source;
        }
    }
}

TEST(Scripter, WithReachesObjectsKnownOnlyWhenTheScriptRuns) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    BindCapture(s, lines);
    // Adding the library from the host makes TStringList known to the script without a uses
    // clause.
    ASSERT_TRUE(s.AddLibrary("Classes"));
    // The object is taken once, when the statement starts; names the object lacks stay what they were.
    s.SetSourceCode(
        "var Made: Integer; v: Variant;\n"
        "function Make: Variant; begin Inc(Made); Result := TStringList.Create; end;\n"
        "begin\n"
        "  with Make do begin Add('a'); Add('b'); Show(Count); Show(Made); Free; end;\n"
        "  v := TStringList.Create;\n"
        "  with v do begin Add('x'); Show(CommaText); Show(Made); end;\n"
        "  with v do Missing;\n"
        "end.");
    try {
        s.Execute();
        ADD_FAILURE() << "an unknown member ran";
    } catch (const EatScripterRuntime& e) {
        EXPECT_EQ(e.ErrorText(), "Unknown property or method: 'Missing' of class TStringList");
        EXPECT_EQ(e.Line(), 7);
    }
    // Count is 2 because both Add calls reached one list, and Made is 1 because Make ran once.
    // Made still reaches the global inside `with v`, as a string list has no such member.
    EXPECT_EQ(lines, (std::vector<std::string>{"I:2", "I:1", "S:x", "I:1"}));
}

TEST(Scripter, HaltEndsTheRunWithItsCode) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    BindCapture(s, lines);
    // A halt in a routine the host runs from inside the script ends the outer run too.
    s.BindMethod("RunInner", 0, false, [&](TatVirtualMachine&) { s.ExecuteSubroutine("Inner"); });
    s.SetSourceCode(
        "procedure Inner; begin Show('inner'); Halt(4); Show('no'); end;\n"
        "begin\n"
        "  try RunInner; finally Show('no finally'); end;\n"
        "  Show('not reached');\n"
        "end.");
    // Halt is not an error to the host: Execute returns normally with Empty, and the code is read
    // from HaltCode. The script's finally block and the statements after it are skipped, so
    // 'inner' is the one line written.
    EXPECT_TRUE(VarIsEmpty(s.Execute()));
    ASSERT_TRUE(s.HaltCode().has_value());
    EXPECT_EQ(*s.HaltCode(), 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"S:inner"}));
    lines.clear();
    // The same holds when the host runs the routine directly and no outer script is there to end.
    EXPECT_TRUE(VarIsEmpty(s.ExecuteSubroutine("Inner")));
    EXPECT_EQ(s.HaltCode(), std::optional<int>(4));
    s.SetSourceCode("Result := 2;");
    EXPECT_EQ(s.Execute().AsInteger(), 2);
    EXPECT_FALSE(s.HaltCode().has_value()) << "a run that ends normally has no halt code";
}

TEST(Scripter, UsesClausesAskTheHost) {
    TatPascalScripter s;
    std::vector<std::string> asked;
    // The host's answer alone decides: returning true accepts the name although nothing is loaded
    // here, and returning false becomes a compile error. The flag tells an `imports` clause from a
    // `uses` clause.
    s.OnUseLibrary = [&](const std::string& name, bool imports) {
        asked.push_back(name + (imports ? "/imports" : "/uses"));
        return name != "Missing";
    };
    s.SetSourceCode("program P;\nuses Classes, SysUtils;\nimports Extra;\nbegin Result := 1; end.");
    EXPECT_EQ(s.Execute().AsInteger(), 1);
    // Names are asked for in the order they are written, once each, during the compile that
    // Execute starts.
    EXPECT_EQ(asked, (std::vector<std::string>{"Classes/uses", "SysUtils/uses", "Extra/imports"}));
    s.SetSourceCode("uses Missing; begin end.");
    EXPECT_THROW(s.Compile(), EScriptCompileError);
}

TEST(Scripter, ACaughtExceptionKeptInAVariableIsAnObjectOfItsOwn) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    BindCapture(s, lines);
    s.SetSourceCode("uses SysUtils;\nvar Saved: Exception; v: Variant;\n"
                    "begin\n  try StrToInt('q'); except on E: EConvertError do begin Saved := E; v := E; end; end;\n"
                    "  Saved.Message := Saved.Message + '!';\n"
                    "  WriteLn(Saved.ClassName, ' ', Saved.Message, ' ', v.Message);\n"
                    "  try raise Saved; except on E: Exception do WriteLn(E.ClassName, ' ', E.Message); end;\n"
                    "  Saved.Free;\nend.");
    s.Execute();
    // Saved and v outlive the handler that assigned them. The '!' added to Saved does not appear
    // in v.Message, so the two are separate objects, while raising Saved again gives its class and
    // its changed text.
    EXPECT_EQ(lines, (std::vector<std::string>{"EConvertError \"q\" is an invalid integer! \"q\" is an invalid integer",
                                               "EConvertError \"q\" is an invalid integer!"}));
}

TEST(Scripter, AListHoldingAnObjectTheScriptFreedReportsIt) {
    TatPascalScripter s;
    // The list does not own `o` and keeps its entry after the Free. IndexOfObject works while the
    // object is alive, but using Objects[0] afterwards raises an error where the comparison with
    // nil would have given True or False.
    s.SetSourceCode("uses Classes;\nvar l, o: TStringList;\n"
                    "begin l := TStringList.Create; o := TStringList.Create; l.AddObject('x', o);\n"
                    "  Result := l.IndexOfObject(o); o.Free; Result := l.Objects[0] = nil; end.");
    try {
        s.Execute();
        ADD_FAILURE() << "no error";
    } catch (const EatScripterRuntime& e) {
        EXPECT_EQ(e.ErrorText(), "Object reference is not valid (the object was freed)");
    }
}

TEST(Scripter, WriteLnGoesToTheSink) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    BindCapture(s, lines);
    // Write gathers text until a WriteLn ends the line, so 'a', 1 and True come out together as
    // "a1TRUE". Null and Unassigned add nothing, and 'tail', which no WriteLn follows, is still
    // delivered by the end of the run.
    s.SetSourceCode("Write('a', 1); Write(True); WriteLn; WriteLn('x', 2.5, Null, Unassigned); Write('tail');");
    s.Execute();
    // A real constant is written as compiled Pascal writes its Single.
    EXPECT_EQ(lines, (std::vector<std::string>{"a1TRUE", "x 2.500000000E+00", "tail"}));
}

} // namespace
} // namespace zf
