// The run-time libraries and the language against Free Pascal: each program is compiled by fpc and run by
// zf-script, and both must print the same.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "testkit/pascal_reference.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::script::testing {
namespace {

struct TProgramCase {
    const char* Name;
    const char* Source;
};

const char* const kHeader = "{$mode objfpc}{$H+}\n";

const TProgramCase kPrograms[] = {
    {"sysutils", R"(program p;
uses SysUtils;
var i: Integer; s: string;
begin
  try
    i := StrToInt('12a');
  except
    on E: EConvertError do WriteLn(E.ClassName, ': ', E.Message);
  end;
  try
    StrToFloat('x1');
  except
    on E: Exception do WriteLn(E.ClassName, ': ', E.Message);
  end;
  WriteLn(IntToStr(-42), ' ', IntToHex(255, 4), ' ', StrToIntDef('z', 7), ' ', StrToInt('$1F'));
  WriteLn('[', Trim('  a b  '), '] [', TrimLeft('  x'), '] ', UpperCase('abc'), LowerCase('DEF'));
  WriteLn(Format('%d-%s-%.2f-%5d|%-4s|', [12, 'ab', 3.14159, 42, 'x']));
  WriteLn(FloatToStr(2.5), ' ', FloatToStr(1 / 4), ' ', FormatFloat('0.00', 3.14159), ' ', FormatFloat('#,##0', 1234567));
  WriteLn(StringReplace('a-b-c', '-', '+', [rfReplaceAll]), ' ', StringReplace('a-b-c', '-', '+', []));
  WriteLn(QuotedStr('it''s'), ' ', CompareText('abc', 'ABD') < 0, ' ', BoolToStr(SameText('X', 'x'), True));
  if TryStrToInt('77', i) then WriteLn(i);
  if not TryStrToInt('7x', i) then WriteLn('no');
  s := Copy('hello', 2, 3) + Copy('hello', 4); WriteLn(s, ' ', Pos('l', 'hello'), ' ', Length(s));
  s := 'abcdef'; Delete(s, 2, 3); Insert('XY', s, 2); WriteLn(s);
end.)"},
    {"strutils", R"(program p;
uses SysUtils, StrUtils;
begin
  WriteLn(LeftStr('abcdef', 2), RightStr('abcdef', 2), MidStr('abcdef', 2, 3));
  WriteLn(DupeString('ab', 3), ' ', ReverseString('abc'));
  WriteLn(BoolToStr(StartsStr('ab', 'abc'), True), ' ', BoolToStr(EndsText('BC', 'abc'), True), ' ',
          BoolToStr(ContainsText('abcdef', 'CD'), True), ' ', BoolToStr(ContainsStr('abc', 'x'), True));
  WriteLn(PosEx('a', 'banana', 3), ' ', PosEx('a', 'banana'), ' ', ReplaceStr('a.b.c', '.', '::'));
end.)"},
    {"dateutils", R"(program p;
uses SysUtils, DateUtils;
var d, e: TDateTime;
begin
  d := EncodeDate(2024, 2, 28);
  WriteLn(YearOf(d), ' ', MonthOf(d), ' ', DayOf(d), ' ', DayOfWeek(d));
  e := IncDay(d, 2);
  WriteLn(FormatDateTime('yyyy-mm-dd', e), ' ', DaysBetween(d, e), ' ', DaysInAMonth(2024, 2));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', EncodeDateTime(2023, 12, 31, 23, 5, 0, 0)));
  WriteLn(FormatDateTime('dd/mm/yyyy', IncMonth(EncodeDate(2024, 1, 31), 1)), ' ', BoolToStr(IsLeapYear(1900), True));
end.)"},
    {"math", R"(program p;
uses SysUtils, Math;
begin
  WriteLn(Max(3, 9), ' ', Min(3, 9), ' ', Ceil(2.1), ' ', Floor(-2.1), ' ', Sign(-5.0), ' ', EnsureRange(15, 0, 10));
  WriteLn(FloatToStr(Power(2, 10)), ' ', FloatToStr(Sqrt(16)), ' ', Trunc(-3.7), ' ', Round(2.5), ' ', Round(3.5));
  WriteLn(Abs(-4), ' ', FloatToStr(Abs(-1.5)), ' ', BoolToStr(InRange(5, 1, 10), True), ' ', FloatToStr(RoundTo(1.2345, -2)));
  WriteLn(Sqr(7), ' ', Odd(3), ' ', FloatToStr(Int(3.9)), ' ', FloatToStr(Frac(2.5)));
end.)"},
    {"language", R"(program lang;
uses SysUtils;
type
  TColour = (Red, Green, Blue);
  TPoint = record X, Y: Integer; end;
  TColours = set of TColour;
var
  A: array[1..3, 'a'..'c'] of Integer;
  B: array[1..3] of Integer;
  i: Integer; c: Char; p: TPoint; cs: TColours; t: string; c2: TColour;

function SumTo(n: Integer): Integer;
var acc: Integer;
  procedure AddUp(k: Integer);
  begin
    acc := acc + k;
    if k > 1 then AddUp(k - 1);
  end;
begin
  acc := 0;
  AddUp(n);
  Result := acc;
end;

begin
  for i := 1 to 3 do
    for c := 'a' to 'c' do
      A[i, c] := i * 10 + Ord(c) - Ord('a');
  WriteLn(A[2, 'b'], ' ', A[3, 'c']);
  for i := 1 to 3 do B[i] := i;
  Inc(B[2]); Inc(B[3], 5);
  WriteLn(B[1], B[2], B[3]);
  t := '';
  for c := 'a' to 'e' do t := t + c;
  WriteLn(t, ' ', Integer(True), ' ', SumTo(10));
  p.X := 3; p.Y := 4; WriteLn(p.X * p.Y);
  cs := [Red, Blue];
  if Blue in cs then WriteLn('blue');
  if not (Green in cs) then WriteLn('no green');
  WriteLn(Ord(High(TColour)));
  for c2 := Low(TColour) to High(TColour) do Write(c2, ' ');
  WriteLn;
end.)"},
    {"classes", R"(program p;
uses SysUtils, Classes;
var l, m: TStringList; s: TMemoryStream; i: Integer;
begin
  l := TStringList.Create;
  m := TStringList.Create;
  s := TMemoryStream.Create;
  try
    l.Add('pear'); l.Add('apple'); l.Add('fig');
    l.Sort;
    WriteLn(l.CommaText, ' ', l.Count, ' ', l.IndexOf('fig'));
    l.SaveToStream(s);
    WriteLn(s.Size);
    s.Position := 0;
    m.LoadFromStream(s);
    WriteLn(m.Count, ' ', m.Text = l.Text);
    m.Delete(0); m.Insert(0, 'kiwi');
    WriteLn(m.CommaText);
    s.Clear;
    for i := 1 to 5 do s.WriteByte(i * 3);
    s.Position := 1;
    WriteLn(s.ReadByte, ' ', s.ReadByte, ' ', s.Position, ' ', s.Size);
  finally
    s.Free;
    m.Free;
    l.Free;
  end;
end.)"},
    {"with", R"(program w;
uses SysUtils, Classes;
type
  TInner = record A, B: Integer; end;
  TRec = record X, Y: Integer; Name: string; In1: TInner; end;
var
  r: TRec; arr: array[1..3] of TRec; i, X, Made: Integer; l: TStringList;

procedure Bump(var k: Integer);
begin
  Inc(k, 100);
end;

function MakeInner: TInner;
begin
  Inc(Made);
  Result.A := Made;
  Result.B := 10;
end;

begin
  X := -1;
  with r do
  begin
    X := 3; Y := 4; Name := 'rec';
    with In1 do begin A := X * Y; B := A + 1; end;
    Bump(Y);
  end;
  WriteLn(r.X, ' ', r.Y, ' ', r.Name, ' ', r.In1.A, ' ', r.In1.B, ' ', X);
  for i := 1 to 3 do arr[i].X := i;
  i := 2;
  with arr[i] do
  begin
    i := 3;          { the record was chosen when the statement started }
    X := X * 10;
    Y := i;
  end;
  WriteLn(arr[1].X, ' ', arr[2].X, ' ', arr[2].Y, ' ', arr[3].X);
  with r, In1 do WriteLn(Name, ' ', A + X);
  with MakeInner do begin WriteLn(A + B); A := 7; WriteLn(A, ' ', Made); end;
  l := TStringList.Create;
  with l do
  begin
    Add('pear'); Add('fig');
    Sort;
    WriteLn(CommaText, ' ', Count);
    Free;
  end;
  with TStringList.Create do
  try
    Add('b'); Add('a'); Sorted := True;
    WriteLn(CommaText, Count, ' ', IndexOf('b'));
  finally
    Free;
  end;
end.)"},
    {"ordinals", R"(program o;
uses SysUtils;
type
  TColour = (Red, Green, Blue);
  TDigit = 0..9;
var
  c: TColour; ch: Char; d: TDigit; i: Integer; b: Boolean;
begin
  c := Succ(Red);
  WriteLn(c, ' ', Pred(Blue), ' ', Succ(Green), ' ', Ord(Succ(Green)), ' ', Ord(Pred(c)));
  WriteLn(Succ('a'), Pred('z'), ' ', Succ(41), ' ', Pred(-5), ' ', Succ(False), ' ', Pred(True));
  ch := 'x'; Inc(ch); Write(ch); Inc(ch, 1); Write(ch); Dec(ch, 3); WriteLn(ch);
  Inc(c); WriteLn(c); Dec(c, 2); WriteLn(c, ' ', Ord(c));
  WriteLn(Low(c), ' ', High(c), ' ', Low(TColour), ' ', High(TColour));
  d := 4; i := 0; b := True;
  WriteLn(Low(d), ' ', High(d), ' ', High(TDigit), ' ', Low(i), ' ', High(i), ' ', Low(b), ' ', High(b));
  for c := Low(TColour) to High(TColour) do
    if c <> High(TColour) then Write(c, '->', Succ(c), ' ');
  WriteLn;
  c := Green;
  case c of
    Red: WriteLn('r');
    Green: WriteLn('g');
  else WriteLn('other');
  end;
end.)"},
    {"halt", R"(program h;
uses SysUtils;

procedure Stop;
begin
  try
    WriteLn('stopping');
    Halt(7);
  finally
    WriteLn('finally does not run');
  end;
end;

begin
  ExitCode := 3;
  try
    Stop;
  except
    WriteLn('no handler runs');
  end;
  WriteLn('not reached');
end.)"},
    {"halt-plain", R"(program h;
begin
  WriteLn('one');
  ExitCode := 5;
  Halt;
  WriteLn('two');
end.)"},
};

TEST(RuntimeReference, ProgramsPrintWhatFreePascalPrints) {
    testkit::TempDir dir;
    for (const TProgramCase& c : kPrograms) {
        std::string source = std::string(kHeader) + c.Source;
        int theirStatus = -1;
        std::string theirs = testkit::RunPascal(source, &theirStatus);
        std::string file = dir.File(std::string(c.Name) + ".pas");
        testkit::WriteFileBytes(file, source);
        int status = -1;
        std::string ours = RunScriptRunner("'" + file + "' 2>&1", &status);
        EXPECT_EQ(status, theirStatus) << c.Name << ":\n" << ours;
        EXPECT_EQ(ours, theirs) << c.Name;
    }
}

TEST(RuntimeReference, RunnerPassesArgumentsAndExitCode) {
    testkit::TempDir dir;
    std::string file = dir.File("args.pas");
    testkit::WriteFileBytes(file, "var i: Integer;\nbegin for i := 1 to ParamCount do WriteLn(ParamStr(i)); ExitCode := ParamCount + 40; end.");
    int status = -1;
    EXPECT_EQ(RunScriptRunner("'" + file + "' one 'two words'", &status), "one\ntwo words\n");
    EXPECT_EQ(status, 42);
    // An error the script does not handle: its class and message on standard error, status 1.
    testkit::WriteFileBytes(file, "uses SysUtils; begin WriteLn('before'); StrToInt('x'); end.");
    EXPECT_EQ(RunScriptRunner("'" + file + "' 2>&1", &status),
              "before\n" + file + ": EConvertError: \"x\" is an invalid integer\n");
    EXPECT_EQ(status, 1);
}

} // namespace
} // namespace zf::script::testing
