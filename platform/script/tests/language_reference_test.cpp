// The language's plain Pascal semantics, each table compared with Free Pascal running the same snippets.
#include <gtest/gtest.h>

#include "script_fixture.h"

namespace zf::script::testing {
namespace {

// Runs small Pascal snippets through the script engine and through Free Pascal and requires the
// same output from both. A table entry holds a name, the declarations that go before the main
// block, and the statements to run, and each test hands its whole table to ExpectSameAsFpc. Values
// leave a snippet as printed lines, through Show, Write or WriteLn, so a rule is covered only if
// its effect is printed. No expected results are written here: Free Pascal's answer is the
// expectation, and a new entry must therefore be valid Free Pascal as well as valid script.
TEST(LanguageReference, ArithmeticAndConversions) {
    // Narrow stores keep the low bits: 4294967301 is 2^32 + 5, so an Integer gets 5; 300 into a
    // Byte gives 44, 70000 into a Word 4464, 40000 into a SmallInt -25536. Division truncates
    // toward zero and mod takes the sign of the dividend, so -7 div 2 is -3 and -7 mod 2 is -1.
    // The operand 3037000500 is the smallest whose square passes High(Int64). The counter in the
    // short circuit entry reads 0, then 2, then 3, because xor has to evaluate both sides.
    ExpectSameAsFpc({
        {"precedence", "",
         "Show(2 + 3 * 4); Show((2 + 3) * 4); Show(-2 * 3 + 10 div 3); Show(7 mod 3 - -7 mod 3);\n"
         "Show(2 * 3 = 6); Show(1 + 2 < 2 * 2); Show(not (1 > 2) and (3 > 2));"},
        {"integer division", "var a, b: Integer;",
         "a := -7; b := 2; Show(a div b); Show(a mod b); Show(a / b); Show(7 div -2); Show(7 mod -2);"},
        // "/" of two integers is a Double; a zero divisor raises as in compiled code.
        {"real division of integers", "var a, b: Integer; j: Int64;",
         "a := 7; b := 2; Show(a / b); Show(-a / b); Show(a / 7); j := High(Int64); Show(j / 3 > 3e18); Show(j / -j);\n"
         "b := 0; try Show(a / b); except on E: Exception do Show(E.ClassName); end;\n"
         "a := 0; try Show(a / b); except on E: Exception do Show(E.ClassName); end;"},
        {"int64 promotion", "var i: Integer; j: Int64;",
         "i := High(Integer); Show(i + 1); Show(i * 2); j := i; Show(j * j); Show(Low(Integer) - 1);\n"
         "Show(High(Int64)); Show(Low(Int64)); Show($7FFFFFFF + 1); Show(3000000000);"},
        // Declared integers wrap around past Int64 as compiled code does; variants go on in floating point.
        {"int64 overflow wraps", "var i: Integer; j, k: Int64; b: Byte; v: Variant;\n"
                                 "function Big: Int64; begin Result := High(Int64); end;",
         "j := 4611686018427387904; j := j + j; Show(j); j := High(Int64); Show(j + 1); Show(j * 3); k := Low(Int64);\n"
         "Show(k - 1); Show(-j - 2); Show(-k); i := High(Integer); j := i * i * 4; Show(j); j := 3037000500; Show(j * j);\n"
         "Show(Big + 1); Show(Big * Big); Show(Int64(Big) + 1); b := 200; j := High(Int64) - 100; Show(j + b);\n"
         "j := High(Int64); Inc(j); Show(j); Dec(j); Show(j); Inc(j, 2); Show(j); Show(Length('abc') + j);\n"
         "j := High(Int64); v := j + j; Show(v); v := j; Show(v + v); Show(v * v); Show(j + v);"},
        {"integer store wraps", "var i: Integer; j: Int64; b: Byte; w: Word; si: SmallInt;",
         "j := 4294967301; i := j; Show(i); j := -2147483649; i := j; Show(i);\n"
         "i := 300; b := i; Show(b); i := 70000; w := i; Show(w); i := 40000; si := i; Show(si);\n"
         "i := High(Integer); i := i + 1; Show(i);"},
        {"casts", "var j: Int64; d: Double;",
         "j := 4294967301; Show(Integer(j)); Show(Integer(-1)); Show(Boolean(1)); Show(Boolean(0));\n"
         "Show(Ord(True)); Show(Ord('A')); Show(Chr(66)); d := 2.5; Show(Int64(7) * 2);"},
        {"floats", "var d: Double; s: Single; i: Integer;",
         "d := 1 / 3; Show(d); Show(d * 3); i := 3; d := i / 4; Show(d); Show(1.5e3); Show(2.5E-3);\n"
         "Show(0.1 + 0.2); s := 0.1; Show(Double(s)); d := 1e300; Show(d * 10 > d); Show(-0.5 * 4);"},
        {"hex and bitwise", "var i: Integer; j: Int64;",
         "Show($FF); Show($ff and $0F); Show(5 or 2); Show(5 xor 1); Show(not 0); i := 6;\n"
         "Show(i and 3); Show(i shl 2); Show(i shr 1); j := $100000000; Show(j shr 4); Show(j or 1);"},
        {"comparisons", "var a: Integer; d: Double; s: string;",
         "a := 3; d := 3.0; Show(a = d); Show(a < 3.5); s := 'abc'; Show(s < 'abd'); Show(s = 'abc');\n"
         "Show('B' > 'a'); Show('' < 'a'); Show(True > False); Show(a <> 3);"},
        {"boolean short circuit", "var calls: Integer;\nfunction Hit(v: Boolean): Boolean; begin calls := calls + 1; Result := v; end;",
         "calls := 0; Show(False and Hit(True)); Show(True or Hit(True)); Show(calls);\n"
         "Show(True and Hit(False)); Show(False or Hit(True)); Show(calls); Show(True xor Hit(True)); Show(calls);"},
        {"inc and dec", "var i: Integer; j: Int64;",
         "i := 1; Inc(i); Show(i); Inc(i, 10); Show(i); Dec(i, 3); Show(i); Dec(i); Show(i);\n"
         "j := High(Integer); Inc(j); Show(j); i := High(Integer); Inc(i); Show(i);"},
        {"high and low", "", "Show(High(Integer)); Show(Low(Integer)); Show(High(Byte)); Show(Low(ShortInt)); Show(High(Word)); Show(High(Cardinal));"},
    });
}

// Length has to act as a signed integer inside expressions: for an empty string Length(s) - 1 is
// -1, not a huge unsigned value. It is also read from a Variant holding text and from a dynamic
// array, where with i at 5 both Length(v) + i and Length(a) + i give 8. Added to High(Int64), a
// length of 2 wraps to -9223372036854775807, as other declared integers do.
TEST(LanguageReference, Strings) {
    // A character compared with a longer text counts as a string of length one, so with s[2] = 'M'
    // the test against 'MG' is unequal and less, since a prefix sorts first. An engine shortcut
    // that looked at just the first character would call them equal. Case matters by byte value:
    // 'M' is 77 and 'm' is 109, so s[i] < t is True. In the appending entry t must keep the ten
    // letters 'abcdefghij' after s is doubled, which fails if the two variables share a buffer
    // that is changed in place.
    ExpectSameAsFpc({
        {"literals", "",
         "Show('it''s'); Show('a'#13#10'b'); Show(#65#66); Show(#$41'x'); Show(''); Show('x' + 'y' + 'z');"},
        {"index and length", "var s: string; i: Integer;",
         "s := 'hello'; Show(Length(s)); Show(s[1]); Show(s[5]); s[1] := 'J'; Show(s);\n"
         "for i := Length(s) downto 1 do Write(s[i]); WriteLn;"},
        // Length of a variable or constant inside integer arithmetic and comparisons, of each kind of value.
        {"length in integer expressions", "var s: string; v: Variant; a: array of Integer; i: Integer; j: Int64;",
         "s := 'hello'; i := 10; Show(i + Length(s)); Show(Length(s) * 2 > i); i := i - Length(s); Show(i);\n"
         "s := ''; Show(Length(s) - 1); Show(Length(s) = 0);\n"
         "v := 'abc'; Show(Length(v) + i); Show(Length(v) mod 2); SetLength(a, 3); Show(Length(a) + i);\n"
         "i := High(Integer); s := 'ab'; Show(i + Length(s)); j := High(Int64); Show(Length(s) + j);\n"
         "for i := 1 to 3 do s := s + 'x'; if Length(s) = 5 then Show('five'); Show(Length('abc') - Length(s));"},
        {"set length", "var s: string;",
         "s := 'abcdef'; SetLength(s, 3); Show(s); Show(Length(s)); SetLength(s, 0); Show(s);"},
        {"appending", "var s, t: string; i: Integer;",
         "s := ''; for i := 1 to 10 do s := s + Chr(Ord('a') + i - 1); Show(s); t := s; s := s + s; Show(s); Show(t);"},
        {"ord and chr", "var c: Char;", "c := 'z'; Show(Ord(c)); Show(Chr(Ord(c) - 25)); Show(c + 'y');"},
        {"comparison is by bytes", "", "Show('a' < 'b'); Show('Z' < 'a'); Show('abc' < 'ab'); Show('' = '');"},
        {"characters compared with texts", "var s, t: string; i, n: Integer; c: Char;",
         "s := 'IMG_20_b.JPG'; n := 0; for i := 1 to Length(s) do if s[i] = '_' then n := n + 1; Show(n);\n"
         "i := 2; Show(s[i] = 'M'); Show(s[i] <> 'M'); Show(s[i] = 'MG'); Show(s[i] <> 'MG'); Show(s[i] < 'MG');\n"
         "Show(s[i] > 'L'); Show(s[i] <= 'M'); Show(s[i] >= 'N'); c := 'M'; Show(s[i] = c); t := 'm'; Show(s[i] = t);\n"
         "Show(s[i] < t); Show(s[i] = ''); Show(s[i] > '');"},
    });
}

// Continue in the while loop must go back to the condition and Break must leave at once: the odd
// values 1 to 9 add up to 25, and i is 11 when the loop ends. The first repeat prints 10, 7, 4 and
// 1, because its condition is tested after the body, and stops with i at -2. The second has a
// condition that cannot end it, so Break at 2 is the way out.
TEST(LanguageReference, ControlFlow) {
    // A for loop whose range is empty runs no pass, so n stays 0; the downto loop then builds 5,
    // 14, 31, 64 and 129. Changing last inside the body must not lengthen the loop: n ends at 3
    // while last is 10. Break in the nested entry leaves the inner loop alone, and the pass with i
    // = 4 starts beyond 3 and still counts, which makes n 2 + 1 + 0 + 1 = 4. The loop variable is
    // printed after a Break because Pascal defines its value there, here 2.
    ExpectSameAsFpc({
        {"if else chains", "var i: Integer;",
         "for i := 0 to 3 do if i = 0 then Show('zero') else if i = 1 then Show('one') else Show(i);"},
        {"while with break and continue", "var i, sum: Integer;",
         "i := 0; sum := 0;\nwhile True do begin Inc(i); if i mod 2 = 0 then Continue; if i > 9 then Break; sum := sum + i; end;\n"
         "Show(i); Show(sum);"},
        {"repeat", "var i: Integer;", "i := 10; repeat Show(i); i := i - 3; until i < 0; repeat Inc(i); if i = 2 then Break; until False; Show(i);"},
        {"for loops", "var i, n: Integer;",
         "n := 0; for i := 1 to 0 do Inc(n); Show(n); for i := 5 downto 1 do n := n * 2 + i; Show(n);\n"
         "for i := -2 to 2 do begin if i = 0 then Continue; Show(i); end; for i := 1 to 3 do if i = 2 then Break; Show(i);"},
        {"for bounds are read once", "var i, last, n: Integer;",
         "last := 3; n := 0; for i := 1 to last do begin last := 10; Inc(n); end; Show(n); Show(last);"},
        {"nested loops", "var i, j, n: Integer;",
         "n := 0; for i := 1 to 4 do for j := i to 4 do begin if j = 3 then Break; Inc(n); end; Show(n);"},
        {"exit from the main part of a routine", "procedure P(n: Integer); begin Show(n); if n > 1 then Exit; Show('small'); end;",
         "P(1); P(2);"},
    });
}

// A selector that matches no label goes to else, or does nothing if there is none. In the first
// entry 2, 4 and 12 reach else and print -2, -4 and -12. In the constants entry A is 2 and B is 6,
// so the computed range is 3..5, and the values 1 and 7 print nothing: seven passes give five
// lines.
TEST(LanguageReference, Case) {
    // Both ends of a range belong to it, so 'm' falls in the second character range and 11..11 is
    // a valid range of one value. The else part takes a list of statements up to end without
    // begin, so the entry with i = 99 has to print both 'a' and 'b'; a parser that took one
    // statement there would fail on the second.
    ExpectSameAsFpc({
        {"lists and ranges", "var i: Integer;",
         "for i := 0 to 12 do case i of 0: Show('zero'); 1, 3, 5: Show('odd'); 6..9: Show('mid'); 10, 11..11: Show('ten-ish'); else Show(-i); end;"},
        {"strings", "var s: string;",
         "s := 'beta'; case s of 'alpha': Show(1); 'beta': Show(2); else Show(3); end;"},
        {"constants as labels", "const A = 2; B = A * 3;\nvar i: Integer;",
         "for i := 1 to 7 do case i of A: Show('A'); B: Show('B'); A + 1..B - 1: Show('between'); end;"},
        {"else with several statements", "var i: Integer;",
         "i := 99; case i of 1: Show(1); else Show('a'); Show('b'); end;"},
        {"chars", "var c: Char;", "c := 'm'; case c of 'a'..'l': Show('first'); 'm'..'z': Show('second'); end;"},
    });
}

// Arguments are converted to the parameter's type before the body runs, and the result to the
// function's type when it is stored. Low8(300, 70000) therefore adds 44 and 4464 and gives 4508,
// and Add(i, j) with i = 300 and j = High(Int64) sees -1 for j and gives 299. AsInt(4294967297)
// returns 1. These cases guard the one-step bodies, where reading an argument directly could skip
// the conversion.
TEST(LanguageReference, RoutinesAndVarParameters) {
    // Append(s, s) passes one variable as both the var and the const parameter; the sum must be
    // built before t is written, so 'xy' becomes 'xyxy'. Sum3 calls Add with its parameters
    // swapped and then with Result as an argument, giving 321, which fails if arguments are mixed
    // up between caller and callee. Count prints 1 twice because its local string starts empty on
    // each call; a frame reused without clearing would print 2. Fact stops at 20 since 21! no
    // longer fits in an Int64.
    ExpectSameAsFpc({
        {"functions and result", "function Sq(x: Integer): Integer; begin Result := x * x; end;\n"
                                 "function Twice(x: Integer): Integer; begin Twice := x * 2; end;",
         "Show(Sq(7)); Show(Twice(Sq(3))); Show(Sq(Twice(2)) + 1);"},
        {"var parameters", "var a, b: Integer; s: string;\n"
                           "procedure Swap(var x, y: Integer); var t: Integer; begin t := x; x := y; y := t; end;\n"
                           "procedure Append(var t: string; const what: string); begin t := t + what; end;",
         "a := 1; b := 2; Swap(a, b); Show(a); Show(b); s := 'x'; Append(s, 'y'); Append(s, s); Show(s);"},
        {"value parameters are copies", "var a: Integer; s: string;\n"
                                        "procedure Change(x: Integer; t: string); begin x := 99; t := 'changed'; Show(x); end;",
         "a := 1; s := 'same'; Change(a, s); Show(a); Show(s);"},
        {"recursion", "function Fib(n: Integer): Int64; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
                      "function Fact(n: Integer): Int64; begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1); end;",
         "Show(Fib(20)); Show(Fact(20));"},
        {"exit with a value", "function Sign(x: Integer): Integer; begin if x < 0 then Exit(-1); if x = 0 then Exit(0); Result := 1; end;",
         "Show(Sign(-5)); Show(Sign(0)); Show(Sign(9));"},
        {"var parameter chains", "var n: Integer;\nprocedure AddOne(var x: Integer); begin x := x + 1; end;\n"
                                 "procedure AddTwo(var y: Integer); begin AddOne(y); AddOne(y); end;",
         "n := 5; AddTwo(n); Show(n);"},
        // One-step bodies and arguments read in place: conversions into the parameter types, overflow, var
        // parameters and arguments that hold no integer.
        {"one-step bodies", "var i, n: Integer; j: Int64; v: Variant; s: string;\n"
                            "function Add(a, b: Integer): Integer; begin Result := a + b; end;\n"
                            "function Add64(a, b: Int64): Int64; begin Result := a + b; end;\n"
                            "function Low8(b: Byte; w: Word): Integer; begin Result := b + w; end;\n"
                            "function Twice(x: Variant): Variant; begin Result := x + x; end;\n"
                            "procedure Bump(var x: Integer; d: Integer); begin x := x + d; end;\n"
                            "function Sum3(a, b, c: Integer): Integer; begin Result := Add(b, a); Result := Add(Result, c); end;",
         "i := High(Integer); Show(Add(i, 1)); Show(Add(i, -5)); j := High(Int64); Show(Add64(j, 1)); Show(Add64(j, i));\n"
         "i := 300; n := 70000; Show(Low8(i, n)); s := 'ab'; Show(Twice(s)); v := 2.5; Show(Twice(v)); Show(Twice(i));\n"
         "n := 1; Bump(n, 41); Show(n); n := High(Integer); Bump(n, 1); Show(n); v := 7; Show(Add(v, 1)); Show(Add(i, j)); Show(Sum3(1, 20, 300));"},
        {"default parameters", "function Pad(s: string; n: Integer = 3): string; begin Result := s; while Length(Result) < n do Result := Result + '.'; end;",
         "Show(Pad('a')); Show(Pad('a', 5));"},
        {"locals start fresh", "function Count: Integer; var s: string; begin s := s + 'x'; Result := Length(s); end;",
         "Show(Count); Show(Count);"},
        {"result type conversion", "function Half(x: Integer): Double; begin Result := x / 2; end;\nfunction AsInt(x: Int64): Integer; begin Result := x; end;",
         "Show(Half(3)); Show(AsInt(4294967297));"},
        {"results stored into variables", "var i, k: Integer; j: Int64; d: Double; v: Variant;\n"
                                          "function Big: Int64; begin Result := 4294967297; end;\n"
                                          "function Next(x: Integer): Integer; begin Result := x + 1; end;\n"
                                          "function Half(x: Integer): Double; begin Result := x / 2; end;",
         "i := Big; Show(i); j := Next(2147483646); Show(j); j := Big; Show(j); i := Next(i); Show(i);\n"
         "v := Next(1); Show(v); v := Big; Show(v); v := Half(3); Show(v); d := Next(2); Show(d);\n"
         "i := 0; for k := 1 to 3 do i := Next(i); Show(i); i := Next(Next(i) + Next(k)); Show(i);"},
    });
}

// Handlers are tried from top to bottom and match by ancestry: EDivByZero descends from EIntError,
// so the second pass prints 'int EDivByZero', while the plain Exception falls to else. A bare
// raise sends on the same exception with its class kept, so the outer EConvertError handler still
// matches. An exception that no handler takes also keeps its class on the way out.
TEST(LanguageReference, ExceptionsRunFinallyAndExceptInOrder) {
    // The finally part runs before the outer handler, so the first entry prints body, finally,
    // except boom, after. It also runs when Exit, Continue or Break leaves the try: the loop
    // prints 1 and 2, and there is no third pass. Runtime errors are compared by class and in part
    // by message text, so the engine's wording for division by zero and for Null stored into an
    // Integer has to equal Free Pascal's. Fail raises four calls deep, at n = 3, with the message
    // 'deep 3'.
    ExpectSameAsFpc({
        {"finally then except", "",
         "try\n  try Show('body'); raise Exception.Create('boom'); Show('not reached');\n  finally Show('finally'); end;\n"
         "except on E: Exception do Show('except ' + E.Message); end; Show('after');"},
        {"handler order", "var i: Integer;",
         "for i := 1 to 3 do\n  try\n    case i of 1: raise EConvertError.Create('conv'); 2: raise EDivByZero.Create('div'); 3: raise Exception.Create('plain'); end;\n"
         "  except\n    on E: EConvertError do Show('convert ' + E.Message);\n    on E: EIntError do Show('int ' + E.ClassName);\n    else Show('other');\n  end;"},
        {"re-raise", "",
         "try\n  try raise EConvertError.Create('inner');\n  except on E: Exception do begin Show('first ' + E.Message); raise; end; end;\n"
         "except on E: EConvertError do Show('second ' + E.ClassName); end;"},
        {"runtime errors are exceptions", "var a, b: Integer; v: Variant;",
         "a := 1; b := 0;\ntry a := a div b; except on E: EDivByZero do Show(E.Message); end;\n"
         "try v := 'x'; a := a + v; except on E: Exception do Show(E.ClassName); end;\n"
         "try v := Null; a := v; except on E: EVariantError do Show(E.ClassName + ': ' + E.Message); end;"},
        {"finally runs on exit, break and continue", "var i: Integer;\n"
                                                      "procedure P; begin try Show('in'); Exit; finally Show('finally of exit'); end; end;",
         "P; for i := 1 to 3 do try if i = 1 then Continue; if i = 2 then Break; finally Show(i); end;"},
        {"bare except", "", "try raise Exception.Create('x'); except Show('caught'); end;"},
        {"exception in a routine", "procedure Fail(n: Integer); begin if n > 2 then raise Exception.Create('deep ' + Chr(48 + n)); Fail(n + 1); end;",
         "try Fail(0); except on E: Exception do Show(E.Message); end;"},
        {"except handler with no match passes on", "",
         "try\n  try raise EConvertError.Create('c'); except on E: EDivByZero do Show('wrong'); end;\n"
         "except on E: Exception do Show('outer ' + E.ClassName); end;"},
    });
}

// Operators on a Variant are chosen by the value it holds at that moment. '12' + 1 is the number
// 13, but '12' + 'x' joins two texts into '12x'. Null is a value of its own that passes through
// arithmetic without raising, and its type code differs from that of Unassigned, so the last line
// of the first entry is False.
TEST(LanguageReference, Variants) {
    // Printing VarType ties the engine to Free Pascal's choice of type code, not just to the
    // value, so storing a number in another integer type shows up even where it prints the same.
    // High(Integer) + 1 kept in a Variant becomes 2147483648, where an Integer variable would
    // wrap. VarArrayOf numbers its elements from 0, so three elements have a high bound of 2 and
    // a[1] is the second, 'two' before it is replaced.
    ExpectSameAsFpc({
        {"empty and null", "var v, w: Variant;",
         "Show(v); Show(VarType(v)); v := Null; Show(v); Show(VarType(v)); w := Unassigned; Show(w);\n"
         "Show(VarType(v) = VarType(w));"},
        {"null propagates", "var v: Variant;", "v := Null; Show(v + 1); Show(v * 2); Show(-v);"},
        {"text meets numbers", "var v: Variant;",
         "v := '12'; Show(v + 1); Show(v * 2); Show(v + 'x'); v := '2.5'; Show(v * 2); v := 7; Show(v / 2);"},
        {"int64 promotion", "var v: Variant;",
         "v := High(Integer); v := v + 1; Show(v); Show(VarType(v)); v := 2147483647; v := v * v; Show(v);"},
        {"type follows the value", "var v: Variant;",
         "v := 100000; Show(VarType(v)); v := 'a'; Show(VarType(v)); v := 1.5; Show(VarType(v)); v := True; Show(VarType(v));\n"
         "v := Int64(5); Show(VarType(v));"},
        {"arrays", "var a: Variant; i: Integer;",
         "a := VarArrayOf([1, 'two', 3.5]); Show(a); Show(VarArrayHighBound(a, 1)); a[1] := 'zwei'; Show(a[1]);\n"
         "for i := VarArrayLowBound(a, 1) to VarArrayHighBound(a, 1) do Show(a[i]);"},
        {"comparisons", "var v: Variant;",
         "v := 5; Show(v = 5); Show(v > 4.5); v := 'abc'; Show(v = 'abc'); Show(v < 'b');"},
        {"boolean variants", "var v: Variant;", "v := True; Show(v and False); Show(v or False); Show(not v);"},
    });
}

// Static arrays keep their declared bounds, here 1 to 3, while dynamic arrays are indexed from 0
// and High is Length - 1. Low, High and Length must therefore be taken from the array's type or
// current size and not assumed.
TEST(LanguageReference, DynamicAndStaticArrays) {
    // The squares 0, 1, 4, 9 and 16 add up to 30. Shrinking to 2 and growing to 4 must give a
    // fresh zero in a[3]; the old 9 would appear if the dropped elements were left in memory.
    // Assigning one static array to another copies its elements, so after b[0] := 2 the snippet
    // prints 1 and then 2; sharing the storage would print 2 twice.
    ExpectSameAsFpc({
        {"dynamic", "var a: array of Integer; i, sum: Integer;",
         "SetLength(a, 5); for i := 0 to High(a) do a[i] := i * i; sum := 0; for i := Low(a) to High(a) do sum := sum + a[i];\n"
         "Show(sum); Show(Length(a)); SetLength(a, 2); Show(Length(a)); Show(a[1]); SetLength(a, 4); Show(a[3]);"},
        {"static", "var a: array[1..3] of Integer; i: Integer;",
         "for i := 1 to 3 do a[i] := i * 10; Show(a[2]); Show(Low(a)); Show(High(a)); Show(Length(a));"},
        {"static arrays are values", "var a, b: array[0..1] of Integer;",
         "a[0] := 1; b := a; b[0] := 2; Show(a[0]); Show(b[0]);"},
    });
}

// Nested routines work on the live variables of the routine around them, also from two levels
// down. Outer(3) adds 2 * 3, then Inner runs Add(1) twice, so total is 12; Outer(10) starts again
// from 0 and gives 40, which shows that each call has its own total and n. Bump changes the
// caller's v through the var parameter of Bumps: 1 becomes 4, then 10.
TEST(LanguageReference, CharsCastsAndElementsAsVariables) {
    // Fields and elements must work as places to write to, not as copies: Move(l.A, 5) makes l.A.X
    // 6, Move(pts[1], 4) makes pts[1].X 14, and Inc(a[3], 10) gives 13. Whole records are copied
    // on assignment, so p.X stays 1 after q.X := 10. The set ends as Green and Blue, so the loop
    // prints 1 and 2. An index list and chained brackets name the same element, as with m[1, 0]
    // and m[1][0], and High and Low of g describe its first dimension, 3 and 1.
    ExpectSameAsFpc({
        {"char loops", "var c: Char; n: Integer;",
         "for c := 'a' to 'e' do Write(c); WriteLn; for c := 'c' downto 'a' do Show(Ord(c)); n := 0;\n"
         "for c := 'b' to 'a' do Inc(n); Show(n);"},
        {"ordinal casts", "var c: Char; b: Boolean;",
         "Show(Integer(True)); Show(Integer(False)); b := True; Show(Integer(b) + 1); c := 'A'; Show(Byte(c));\n"
         "Show(Char(66)); Show(Chr(Ord(c) + 2)); Show(Ord(Char(97)));"},
        {"nested routines",
         "procedure Outer(n: Integer);\nvar total: Integer;\n"
         "  procedure Add(k: Integer); begin total := total + k * n; end;\n"
         "  function Fact(k: Integer): Integer; begin if k <= 1 then Result := 1 else Result := k * Fact(k - 1); end;\n"
         "  procedure Twice;\n    procedure Inner; begin Add(1); end;\n  begin Inner; Inner; end;\n"
         "begin total := 0; Add(2); Twice; Show(total); Show(Fact(5)); end;\n"
         "procedure Bumps(var x: Integer);\n  procedure Bump; begin Inc(x); x := x * 2; end;\nbegin Bump; Bump; end;\n"
         "var v: Integer;",
         "Outer(3); Outer(10); v := 1; Bumps(v); Show(v);"},
        {"records enumerations and sets",
         "type TColour = (Red, Green, Blue);\n  TPoint = record X, Y: Integer; Name: string; end;\n"
         "  TLine = record A, B: TPoint; Colour: TColour; end;\n  TColours = set of TColour;\n  TDigit = 0..9;\n"
         "var p, q: TPoint; l: TLine; c: TColour; cs: TColours; d: TDigit; pts: array[1..2] of TPoint;\n"
         "  procedure Move(var pt: TPoint; dx: Integer); begin pt.X := pt.X + dx; end;",
         "p.X := 1; p.Y := 2; p.Name := 'p'; q := p; q.X := 10; Show(p.X); Show(q.X); Show(q.Name);\n"
         "l.A := p; l.B.Y := 7; l.Colour := Blue; Show(l.A.Y); Show(l.B.Y); Show(Ord(l.Colour)); Move(l.A, 5); Show(l.A.X);\n"
         "pts[1].X := 10; pts[2].X := 3; Inc(pts[2].X); Move(pts[1], 4); Show(pts[1].X); Show(pts[2].X);\n"
         "cs := [Red, Blue]; Show(Green in cs); Show(Blue in cs); cs := cs + [Green] - [Red]; Show(Red in cs);\n"
         "Show(Green in cs); for c := Low(TColour) to High(TColour) do if c in cs then Show(Ord(c));\n"
         "Show(High(TDigit)); d := 3; Show(d * 3); Show('x' in ['a'..'z']); Show(5 in [1, 3..6]);\n"
         "case c of Red: Show('r'); Green, Blue: Show('gb'); end;"},
        {"multi-dimensional arrays",
         "const N = 3;\ntype TGrid = array[1..N, 'a'..'c'] of Integer;\nvar g: TGrid; i: Integer; c: Char;\n"
         "  m: array[0..N - 1] of array[0..1] of Integer;",
         "for i := 1 to N do for c := 'a' to 'c' do g[i, c] := i * 10 + Ord(c) - Ord('a'); Show(g[2, 'b']); Show(g[3, 'c']);\n"
         "Inc(g[1, 'a'], 5); Show(g[1, 'a']); Show(High(g)); Show(Low(g)); m[2][1] := 9; m[1, 0] := 4;\n"
         "Show(m[2][1] + m[1][0]); Show(m[0][0]);"},
        {"elements as var arguments", "procedure Twice(var x: Integer); begin x := x * 2; end;\nvar a: array[1..3] of Integer; i: Integer;",
         "for i := 1 to 3 do a[i] := i; Inc(a[2]); Inc(a[3], 10); Twice(a[1]); for i := 1 to 3 do Show(a[i]);"},
    });
}

} // namespace
} // namespace zf::script::testing
