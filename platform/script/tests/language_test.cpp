// What the engine decides where Free Pascal is no guide: code-point strings, Single and Integer stores, variant
// text kinds, the lexer's forms, and the two shapes of a script.
#include <gtest/gtest.h>

#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "script_fixture.h"

namespace zf::script::testing {
namespace {

// Runs small Pascal snippets and whole scripts through the engine and compares what they show or
// return with exact expected values. Most tests are tables: ExpectOutputs hands each row to
// RunSnippet and compares the transcript, in which every value shown carries a letter for its
// kind. The remaining tests drive a TatPascalScripter directly, setting the source, binding a
// routine if one is needed, then reading the value Execute returns. Rows are independent of each
// other, so a new rule can be pinned by adding one.
struct TCase {
    const char* Declarations;
    const char* Statements;
    // One line for each Show, such as I:7 for an integer or S:aez for a string. Characters outside
    // ASCII appear as their UTF-8 bytes, so é is #195#169. An exception the snippet does not
    // handle ends the transcript as "error Exception: x".
    const char* Expected;
};

// EXPECT_EQ lets the later rows run after a failure, and the streamed declarations and statements
// tell which row it was.
void ExpectOutputs(const std::vector<TCase>& cases) {
    for (const TCase& c : cases)
        EXPECT_EQ(RunSnippet(c.Declarations, c.Statements), c.Expected) << c.Declarations << "\n" << c.Statements;
}

// Indexes, Length, SetLength and Ord work on code points counted from 1, though the text is stored
// as UTF-8. 'héllo €' takes 10 bytes but has Length 7, and s[7] is the whole euro sign, 8364.
TEST(Language, StringsCountAndIndexCodePoints) {
    // Storing a character of another width has to move the bytes after it: 'aéz' goes from 4 bytes
    // to 3 as 'aez', then to 5 as '€ez', with Length 3 throughout. An index of 0 or past the end
    // raises ERangeError, and a failed store leaves the string as it was.
    ExpectOutputs({
        {"var s: string;", "s := 'h\xC3\xA9llo \xE2\x82\xAC'; Show(Length(s)); Show(s[2]); Show(s[7]); Show(Ord(s[7]));",
         "I:7\nS:#195#169\nS:#226#130#172\nI:8364\n"},
        {"var s: string;", "s := 'a\xC3\xA9z'; s[2] := 'e'; Show(s); s[1] := '\xE2\x82\xAC'; Show(s); Show(Length(s));",
         "S:aez\nS:#226#130#172ez\nI:3\n"},
        {"var s: string;", "s := '\xC3\xA9\xC3\xA9\xC3\xA9'; SetLength(s, 2); Show(s); SetLength(s, 4); Show(Length(s));",
         "S:#195#169#195#169\nI:4\n"},
        {"", "Show(Chr(233)); Show(Chr(8364)); Show(#233); Show(#$20AC);",
         "S:#195#169\nS:#226#130#172\nS:#195#169\nS:#226#130#172\n"},
        {"var s: string;", "s := 'abc'; try Show(s[4]); except on E: ERangeError do Show(E.Message); end;\n"
                           "try Show(s[0]); except on E: ERangeError do Show(E.ClassName); end;\n"
                           "try s[9] := 'x'; except on E: ERangeError do Show(s); end;",
         "S:Range check error\nS:ERangeError\nS:abc\n"},
        {"var s, t: string; i: Integer;", "s := 'ab'; s := s + s; Show(s); t := s; s := s + 'c'; Show(t); Show(s);\n"
                                          "s := ''; for i := 1 to 1000 do s := s + '\xC3\xA9'; Show(Length(s));",
         "S:abab\nS:abab\nS:ababc\nI:1000\n"},
        // A character compared in place: past a wide one, wide itself, and read before the right side runs.
        {"var s: string; i: Integer;\nfunction Swap: string; begin s := 'xyz'; Result := 'a'; end;",
         "s := 'a\xC3\xA9z'; i := 3; Show(s[i] = 'z'); i := 2; Show(s[i] = '\xC3\xA9'); Show(s[i] > 'z');\n"
         "i := 1; Show(s[i] = Swap); Show(s); i := 4; try Show(s[i] = 'z'); except on E: ERangeError do Show(E.Message); end;",
         "B:True\nB:True\nB:True\nB:True\nS:xyz\nS:Range check error\n"},
    });
}

// The declared type of the target decides what is kept. A Single rounds 0.1, so it no longer
// equals the Double 0.1; integers wrap, so 257 in a Byte is 1; halves round to the even neighbour,
// 2.5 to 2 and 3.5 to 4. A var parameter converts too: 5.7 stored through Set5 leaves 6 in the
// caller's Variant.
TEST(Language, StoresConvertToTheDeclaredType) {
    // In the Bump row 5000000000 less 2^32 is 705032704, and adding 1 gives the 705032705 shown,
    // now of type Integer (3). Locals and Result start afresh on each call, which is why Next
    // shows 1 twice.
    ExpectOutputs({
        {"var f: Single; d: Double;", "f := 0.1; Show(VarType(f)); d := f; Show(d = 0.1); Show(Double(f));",
         "I:4\nB:False\nF:0.100000001490116\n"},
        {"var i: Integer; c: Cardinal; b: Byte;", "i := 2147483647; Inc(i); Show(i); c := -1; Show(c); b := 257; Show(b);",
         "I:-2147483648\nI:4294967295\nI:1\n"},
        {"var i: Integer; v: Variant;", "i := 2.5; Show(i); i := 3.5; Show(i); v := '42'; i := v; Show(i);", "I:2\nI:4\nI:42\n"},
        {"var w: WideString; u: UnicodeString; s: string; c: Char;",
         "w := 'x'; Show(VarType(w)); u := 'y'; Show(VarType(u)); s := 5; Show(VarType(s)); Show(VarType(WideString(1)));\n"
         "c := 'xyz'; Show(c); c := 65; Show(c);",
         "I:8\nI:258\nI:256\nI:8\nS:x\nS:A\n"},
        {"var b: Boolean;", "b := 1; Show(b); b := 'False'; Show(b); Show(Boolean(-1)); Show(Integer(True));",
         "B:True\nB:False\nB:True\nI:1\n"},
        {"procedure Set5(var x: Integer); begin x := 5.7; end;\nvar v: Variant;", "v := 'a'; Set5(v); Show(v);", "I:6\n"},
        // Integer steps on variables: a var Integer over a Variant holding an Int64 wraps, a Variant leaves
        // Integer on overflow, an Integer wraps, an Int64 keeps every bit.
        {"function Next: Integer; var n: Integer; begin n := n + 1; Result := Result + n; end;\n"
         "function Text: string; begin Result := Result + 'x'; end;",
         "Show(Next); Show(Next); Show(Text); Show(Text);", "I:1\nI:1\nS:x\nS:x\n"},
        {"procedure Bump(var x: Integer); begin x := x + 1; end;\nvar v: Variant;",
         "v := 5000000000; Bump(v); Show(v); Show(VarType(v));", "I:705032705\nI:3\n"},
        {"var v: Variant; i: Integer; j: Int64; k: Integer;",
         "v := 2147483647; k := 1; v := v + k; Show(v); Show(VarType(v)); i := 2147483647; i := i + k; Show(i);\n"
         "j := 3000000000; j := j + j; Show(j); Show(VarType(j)); i := 0; while i < 10 do i := i + 3; Show(i);",
         "I:2147483648\nI:20\nI:-2147483648\nI:6000000000\nI:20\nI:12\n"},
        {"var i: Integer; j: Int64;", "i := 1; j := 1; Show(VarType(i)); Show(VarType(j)); Show(VarType(i + j)); Show(VarType(i * 1.0));",
         "I:3\nI:20\nI:20\nI:5\n"},
    });
}

// Empty and Null compare as different types, and arithmetic passes each one on: Empty + 1 shows E:
// and Null + 1 shows N:. Assigning an array held in a Variant copies it, so b[0] := 9 leaves a at
// 1, 2. Growing an array of string fills the new places with empty strings, not Empty.
TEST(Language, VariantsKeepEmptyAndNullApart) {
    ExpectOutputs({
        {"var v, w: Variant;", "Show(v = w); w := Null; Show(VarType(v) = VarType(w)); Show(Assigned(v)); Show(Assigned(w));\n"
                               "Show(v + 1); Show(w + 1); Show(Length(v)); Show(High(v));",
         "B:True\nB:False\nB:False\nB:False\nE:\nN:\nI:0\nI:-1\n"},
        {"var a: Variant;", "a := [1, 'two', [3]]; Show(Length(a)); Show(a[1]); Show(a[2]); a[0] := 10; Show(a[0]);",
         "I:3\nS:two\nA[0..0]I:3\nI:10\n"},
        {"var a, b: Variant;", "a := [1, 2]; b := a; b[0] := 9; Show(a); Show(b);", "A[0..1]I:1,I:2\nA[0..1]I:9,I:2\n"},
        {"var a: array of string;", "SetLength(a, 2); Show(a); a[1] := 'x'; SetLength(a, 3); Show(a); SetLength(a, 0); Show(Length(a));",
         "A[0..1]S:,S:\nA[0..2]S:,S:x,S:\nI:0\n"},
        {"var v: Variant;", "v := 5; try Show(v[0]); except on E: Exception do Show(E.ClassName); end;",
         "S:EatScripterRuntime\n"},
    });
}

// Names and keywords ignore case, and a {$R+} directive is skipped like a comment. The precedence
// row works out as 1 + 6 - ((8 div 3) mod 2) = 7 - 0 = 7.
TEST(Language, LexerFormsAndLetterCase) {
    ExpectOutputs({
        {"VAR Count: INTEGER;", "count := $ff; { comment } (* another\n one *) // line\n{$R+} SHOW(COUNT); show(CoUnT + 1);",
         "I:255\nI:256\n"},
        {"", "Show(1.5E2); Show(2e-1); Show(3); Show('it''s'#39);", "F:150\nF:0.2\nI:3\nS:it's'\n"},
        {"const Greeting = 'hi'; Twice = 2 * 21;", "Show(Greeting + '!'); Show(Twice);", "S:hi!\nI:42\n"},
        {"", "Show(1 + 2 * 3 - 8 div 3 mod 2); Show(not False and True or False); Show(-3 * -3);", "I:7\nB:True\nI:9\n"},
    });
}

// A script may be a bare list of statements, declarations followed by statements, or a full
// program ending in "end."; in each form the value assigned to Result is what Execute returns.
TEST(Language, ShapesOfAScript) {
    struct Case {
        const char* Source;
        const char* Result;
    };
    // Later calls Sooner, declared below it without forward, so routine names must resolve across
    // the whole text. In the last row Break leaves the loop through the finally part, which still
    // sees i at 3.
    const Case cases[] = {
        {"Result := 1 + 1;", "2"},
        {"var x: Integer;\nx := 3;\nResult := x * 2;", "6"},
        {"program P;\nvar x: Integer;\nbegin\n  x := 4;\n  Result := x;\nend.", "4"},
        {"function Sq(x: Integer): Integer; begin Result := x * x; end;\nbegin Result := Sq(5); end.", "25"},
        {"function Odd(n: Integer): Boolean; forward;\n"
         "function Even(n: Integer): Boolean; begin if n = 0 then Result := True else Result := Odd(n - 1); end;\n"
         "function Odd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := Even(n - 1); end;\n"
         "Result := Even(10);",
         "True"},
        {"function Later: Integer; begin Result := Sooner + 1; end;\nfunction Sooner: Integer; begin Result := 1; end;\nResult := Later;", "2"},
        {"begin Result := 1; Exit; Result := 2; end.", "1"},
        {"function Fact(n: Integer): Integer; begin if n <= 1 then Fact := 1 else Fact := n * Fact(n - 1); end;\nResult := Fact(5);", "120"},
        {"var i: Integer;\nfor i := 1 to 10 do try if i = 3 then Break; finally Result := i; end;", "3"},
    };
    for (const Case& c : cases) {
        TatPascalScripter s;
        s.SetSourceCode(c.Source);
        EXPECT_EQ(VarToStr(s.Execute()), c.Result) << c.Source;
    }
}

// A caught exception object can be raised again or read while a new one is built: 'a' caught and
// raised as EAbort with 'b' added arrives outside as 'ab'. When no "on" class matches, the
// exception goes on outwards.
TEST(Language, ExceptionObjectsInHandlers) {
    ExpectOutputs({
        {"", "try raise EConvertError.Create('bad'); except on E: Exception do with E do Show(ClassName + ' ' + Message); end;",
         "S:EConvertError bad\n"},
        {"", "try try raise Exception.Create('one'); except on E: Exception do raise E; end;\n"
             "except on F: Exception do Show(F.Message); end;",
         "S:one\n"},
        {"", "try try raise Exception.Create('a'); except on E: Exception do raise EAbort.Create(E.Message + 'b'); end;\n"
             "except on E: EAbort do Show(E.Message); end;",
         "S:ab\n"},
        {"", "try raise Exception.Create('x'); except on E: EConvertError do Show(1); end;", "error Exception: x\n"},
    });
}

TEST(Language, VariantConditionsAndInnerLoopVariablesCompile) {
    // What the static checks leave alone (their errors are in Scripter.CompileErrorsGiveLineAndColumn):
    // a Variant condition is known only when it runs, and a for variable may be set after its loop.
    TatPascalScripter s;
    // The loop leaves 2 in j, and i takes it only once the loop is over, so the result is 2.
    s.SetSourceCode("var v: Variant; i, j: Integer;\nbegin v := True; if v then for i := 1 to 2 do j := i; i := j; Result := i; end.");
    EXPECT_EQ(s.Execute().AsInteger(), 2);
}

TEST(Language, AppendingAnyExpressionStaysLinear) {
    // A million appends of a computed character: quadratic copying would take minutes.
    TatPascalScripter s;
    s.SetSourceCode("var t: string; i: Integer;\nbegin for i := 0 to 999999 do t := t + Chr(i mod 26 + 65); Result := Length(t); end.");
    EXPECT_EQ(s.Execute().AsInteger(), 1000000);
    // The right side is read before the append, as a copy would be.
    s.SetSourceCode("var t: string;\nbegin t := 'ab'; t := t + Copy(t, 1, 1) + t; Result := t; end.");
    // Pascal positions count from 1 and substr from 0, hence the minus 1.
    s.BindMethod("Copy", 3, true, [](TatVirtualMachine& vm) {
        vm.SetResult(vm.ArgValue(0).AsString().substr(static_cast<size_t>(vm.ArgValue(1).AsInteger() - 1),
                                                               static_cast<size_t>(vm.ArgValue(2).AsInteger())));
    });
    // The right side is 'a' + 'ab' taken from the old t, so 'ab' becomes 'abaab'. Appending piece
    // by piece to t itself would let the last t see the 'a' already added.
    EXPECT_EQ(s.Execute().AsString(), "abaab");
}

} // namespace
} // namespace zf::script::testing
