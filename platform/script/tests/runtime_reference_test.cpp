// The run-time libraries and the language against Free Pascal: each program is compiled by fpc and run by
// zf-script, and both must print the same.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "testkit/pascal_reference.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::script::testing {
namespace {

// Checks the script runner against Free Pascal by giving both the same program text and comparing
// what comes out. RunPascal supplies the reference result and RunScriptRunner the engine's own,
// and nothing in the program tables states an expected output. The first test compares printed
// text and exit status, the second also compares the files a string list writes, byte for byte and
// by permissions. The last test has no reference run: it pins the runner's own handling of
// arguments, exit codes and unhandled errors. Every program is written to a temporary folder
// first, because the runner takes a path.
struct TProgramCase {
    // Becomes the file name, with ".pas" added, and labels a failure. Keep it different for each
    // row and free of single quotes, since the path is put between single quotes in a shell
    // command.
    const char* Name;
    // A complete program without the mode line, which kHeader adds. Both sides must accept it, and
    // its output has to be the same on every run, so it must not print the time, an address or a
    // random number.
    const char* Source;
};

// The objfpc mode gives Free Pascal classes, exceptions and Result, and {$H+} makes "string" a
// long string instead of a short one of at most 255 characters. The engine receives the same line,
// so it has to accept these directives too.
const char* const kHeader = "{$mode objfpc}{$H+}\n";

// To add a program, add a row: the reference is worked out when the test runs. Errors are caught
// inside the programs and printed as class and message, so their wording is compared as well.
// Small side effects show the order of evaluation. In "with", arr[i] is chosen while i is 2, so
// after i := 3 the statement X := X * 10 still makes arr[2].X 20. In "array-references", Grow
// calls SetLength on its value parameter, which gives x an array of its own, so x[1] := 13 does
// not reach the caller's a[1].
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
    {"lists", R"(program lists;
uses SysUtils, Classes;
var l: TList; a, b, c: TStringList;
begin
  l := TList.Create; a := TStringList.Create; b := TStringList.Create; c := TStringList.Create;
  try
    WriteLn(l.Add(a), ' ', l.Add(b), ' ', l.Add(c), ' ', l.Count, ' ', l.IndexOf(b));
    l.Exchange(0, 2);
    WriteLn(l.IndexOf(c), ' ', l.IndexOf(l.Items[2]), ' ', l.IndexOf(l[0]), ' ', l.Items[1] = l[1]);
    l.Delete(1);
    WriteLn(l.Count, ' ', l.IndexOf(b), ' ', l.Remove(c), ' ', l.Remove(c), ' ', l.Count);
    l.Insert(0, b); l.Add(nil); l.Items[2] := c;
    WriteLn(l.IndexOf(b), ' ', l.IndexOf(a), ' ', l.IndexOf(c), ' ', l.IndexOf(nil), ' ', l.Count);
    try
      l.Delete(5);
    except
      on E: Exception do WriteLn(E.ClassName);
    end;
    l.Clear;
    WriteLn(l.Count, ' ', l.IndexOf(a));
  finally
    l.Free; a.Free; b.Free; c.Free;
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
    {"string-lists", R"(program lists;
uses SysUtils, Classes;
var sl, b: TStringList; i: Integer; s: string;

function ByLength(List: TStringList; Index1, Index2: Integer): Integer;
begin
  Result := Length(List[Index1]) - Length(List[Index2]);
  if Result = 0 then Result := CompareStr(List[Index1], List[Index2]);
end;

begin
  sl := TStringList.Create;
  b := TStringList.Create;
  try
    sl.Add('one'); sl.Add('two'); sl.Append('three');
    WriteLn(sl[0], ' ', sl.Strings[1], ' ', sl.Count);
    sl[0] := 'uno'; sl.Strings[2] := 'tres';
    for i := 0 to sl.Count - 1 do Write(sl[i], ';');
    WriteLn;
    sl.Values['name'] := 'Bob'; sl.Values['age'] := '42';
    WriteLn(sl.Values['name'], ' ', sl.Values['age'], ' [', sl.Values['none'], '] ', sl.IndexOfName('age'));
    WriteLn(sl.Names[3], ' ', sl.ValueFromIndex[4], ' ', sl.Names[0], '|');
    sl.ValueFromIndex[3] := 'Alice'; sl.Values['age'] := ''; sl.Values['new'] := '';
    WriteLn(sl.CommaText);
    sl.ValueFromIndex[0] := ''; WriteLn(sl.CommaText);
    sl.NameValueSeparator := ':'; sl.Add('k:v'); WriteLn(sl.Values['k'], ' ', sl.NameValueSeparator);
    b.AddObject('obj', sl); WriteLn(b.Objects[0] = sl, ' ', b.IndexOfObject(sl), ' ', b.IndexOfObject(nil));
    b.Objects[0] := nil; WriteLn(b.Objects[0] = nil);
    sl.Clear; sl.Delimiter := ';'; sl.StrictDelimiter := True; sl.DelimitedText := 'a b;c,d;"e;f"';
    WriteLn(sl.Count, ' ', sl[0], '|', sl[2], ' ', sl.Delimiter);
    sl.StrictDelimiter := False; sl.DelimitedText := 'a b;c,d;"e;f"'; WriteLn(sl.Count, ' ', sl.DelimitedText);
    sl.QuoteChar := ''''; WriteLn(sl.DelimitedText);
    sl.CommaText := 'x,"y z",,w'; WriteLn(sl.Count, ' ', sl.CommaText);
    sl.Clear; sl.Sorted := True; sl.Duplicates := dupIgnore; sl.Add('b'); sl.Add('a'); sl.Add('b'); WriteLn(sl.CommaText);
    sl.Duplicates := dupAccept; sl.Add('b'); WriteLn(sl.CommaText, ' ', sl.Sorted);
    sl.Duplicates := dupError;
    try sl.Add('a'); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    try sl.Insert(0, 'x'); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    if sl.Find('b', i) then WriteLn('found ', i);
    if not sl.Find('c', i) then WriteLn('not found ', i);
    try WriteLn(sl[10]); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    try sl[-1] := 'x'; except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    sl.Sorted := False;
    try sl.Find('a', i); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    sl.Exchange(0, 2); sl.Move(0, 1); sl.Insert(0, 'z'); WriteLn(sl.CommaText);
    sl.Sort; WriteLn(sl.CommaText);
    sl.CaseSensitive := True; WriteLn(sl.IndexOf('A'), sl.IndexOf('a'));
    sl.CaseSensitive := False; WriteLn(sl.IndexOf('A'), ' ', sl.CaseSensitive);
    b.Clear; b.AddStrings(sl); b.Delete(0); WriteLn(b.Count, ' ', b.Equals(sl));
    b.Assign(sl); WriteLn(b.Equals(sl));
    s := sl.Text; WriteLn(Length(s));
    sl.LineBreak := '|'; WriteLn(sl.Text);
    sl.BeginUpdate; sl.Delete(0); sl.EndUpdate; WriteLn(sl.Count);
    with sl do begin Strings[0] := 'w'; WriteLn(Strings[0], Count); end;
    sl.CommaText := 'pear,fig,apple,kiwi,banana,Date'; sl.CustomSort(@ByLength); WriteLn(sl.CommaText);
    sl.AddPair('k', 'v').AddPair('x', 'y'); WriteLn(sl.Values['x'], sl.Count);
  finally
    b.Free; sl.Free;
  end;
end.)"},
    {"write-formats", R"(program wf;
uses SysUtils;
var d: Double; s: Single; c: Currency; r: Real; v: Variant; i: Integer; b: Boolean; st: string; ch: Char;
  i64: Int64; dt: TDateTime;
begin
  d := 1.5; s := 1.5; c := 1.5; r := 2.25; v := 1.5; dt := 2.5;
  WriteLn(d); WriteLn(s); WriteLn(c); WriteLn(r); WriteLn(v); WriteLn(dt); WriteLn(-d); WriteLn(1/3); WriteLn(d * 2);
  WriteLn(0.0, '|', 2.5);
  WriteLn(d:0:2, '|', d:8:3, '|', d:10, '|', d:1, '|', d:0, '|', -d:12);
  WriteLn(s:0:2, '|', s:10, '|', c:8:2, '|', c:12);
  i := 42; b := True; st := 'abc'; ch := 'x'; i64 := 123456789012;
  WriteLn(i:5, '|', i:1, '|', -i:6, '|', b:6, '|', b:2, '|', st:6, '|', st:2, '|', ch:3, '|', i64:15);
  WriteLn(v:8, '|', 'lit':5, '|', 3.14159:0:3, '|', 2:3, '|', d:0:0, '|', 2.5:0:0, '|', 0.125:0:2);
  WriteLn(i:-3, '|', d:-8:2, '|', i:i div 10, '|');
  d := 0.1; WriteLn(d:30); WriteLn(d:0:20); d := 1/3; WriteLn(d:0:18); WriteLn(d:40);
  d := 0.285; WriteLn(d:0:2); d := 1.005; WriteLn(d:0:2); d := 123456789.125; WriteLn(d:0:2);
  d := 1e22; WriteLn(d:0:1); WriteLn(d); d := 9.9999999; WriteLn(d:0:2, ' ', d:9);
  d := 5e-324; WriteLn(d);
  s := 0.1; WriteLn(s); WriteLn(s:0:10); WriteLn(s:20);
  d := 0.0; WriteLn(d); d := -0.0; WriteLn(d); WriteLn(d:0:2);
  d := 99.5; WriteLn(d:0:0); d := 0.5; WriteLn(d:0:0); d := -0.5; WriteLn(d:0:0); d := -0.001; WriteLn(d:0:2);
  d := 12345.678; WriteLn(d:5:1); WriteLn(d:12:1, '|');
  v := True; WriteLn(v, '|', v:6, '|', b, '|', 1 < 2, '|', not b:7);
  d := 2.5; Str(d, st); WriteLn('[', st, ']');
  Str(d:0:3, st); WriteLn('[', st, ']');
  Str(i:4, st); WriteLn('[', st, ']');
  WriteLn(MaxInt, ' ', MaxInt:12);
  s := 1.5; d := 1.5; c := 2.5;
  WriteLn(s * 2, s * 2.5, s + d, s * i, -s, i / 2, s / 3);
  WriteLn(c * 2, c + s, c * d, d * i, c:0:1, -c:9:3);
end.)"},
    {"exceptions", R"(program ex;
uses SysUtils, Classes;
var E1: Exception; Saved: Exception; n: Integer;

procedure Report(X: Exception);
begin
  WriteLn('report ', X.ClassName, ': ', X.Message);
end;

procedure Check(v: Integer);
begin
  if v < 0 then raise EArgumentException.CreateFmt('negative: %d (%s)', [v, 'bad']);
  if v = 0 then raise Exception.Create('zero');
end;

begin
  E1 := Exception.CreateFmt('%s has %d items, %.2f%%', ['list', 3, 12.5]);
  WriteLn(E1.Message, ' / ', E1.ClassName);
  try
    raise E1;
  except
    on E: Exception do WriteLn('caught ', E.ClassName, ': ', E.Message);
  end;
  for n := -1 to 1 do
    try
      Check(n);
      WriteLn('ok ', n);
    except
      on E: EArgumentException do WriteLn('arg ', E.ClassName, ': ', E.Message);
      on E: Exception do WriteLn('other ', E.ClassName, ': ', E.Message);
    end;
  Saved := EConvertError.Create('stored');
  Saved.Message := Saved.Message + ' and changed';
  try
    try
      raise Saved;
    finally
      WriteLn('finally');
    end;
  except
    on E: EConvertError do WriteLn(E.ClassName, ' ', E.Message);
  end;
  try
    try
      StrToInt('zz');
    except
      on E: EConvertError do begin WriteLn('inner ', E.Message); Report(E); raise; end;
    end;
  except
    on E: Exception do WriteLn('outer ', E.ClassName, ': ', E.Message);
  end;
end.)"},
    {"arrays", R"(program ar;
uses SysUtils;
type TRow = array[1..4] of Integer;
var m: array[1..3, 1..4] of Integer; n: array[1..3] of array[1..4] of Integer; r: array[0..1] of TRow;
  a, b: array of Integer; s: array of string; i, j: Integer; g: array[1..2, 1..2] of string;
begin
  for i := 1 to 3 do for j := 1 to 4 do begin m[i, j] := i * 10 + j; n[i][j] := i * 100 + j; end;
  n[2, 3] := -1; m[3][4] := -2; Inc(m[1][1], 5); Inc(n[1, 1]);
  for i := 1 to 3 do begin for j := 1 to 4 do Write(m[i, j]:4, n[i][j]:5, n[i, j]:5, m[i][j]:4); WriteLn; end;
  WriteLn(Low(m), High(m), Length(m), Low(n[1]), High(n[1]), Length(n), Length(n[1]));
  r[1][2] := 7; r[0, 1] := 3; WriteLn(r[1, 2], r[0][1]);
  g[1, 2] := 'x'; g[2][1] := 'y'; WriteLn(g[1][2], g[2, 1], '|', g[1, 1], '|');
  SetLength(a, 5); for i := 0 to 4 do a[i] := i * i;
  b := Copy(a); b[0] := 99; WriteLn(Length(b), ' ', a[0], ' ', b[0]);
  b := Copy(a, 2); WriteLn(Length(b), ' ', b[0]);
  b := Copy(a, 1, 3); WriteLn(Length(b), ' ', b[0], b[2]);
  b := Copy(a, 3, 100); WriteLn(Length(b));
  b := Copy(a, 10, 2); WriteLn(Length(b));
  b := Copy(a, -1, 3); WriteLn(Length(b), b[1]); b := Copy(a, -2, 2); WriteLn(Length(b));
  SetLength(s, 2); s[0] := 'p'; s[1] := 'q'; s := Copy(s, 1); WriteLn(Length(s), s[0]);
  WriteLn(Copy('hello', 2, 3), ' ', Copy('hello', 3), ' ', MaxInt, ' ', MaxInt + 1);
end.)"},
    // Array literals given to library routines and to the script's own: stored first, more values than a
    // call keeps beside it, two in one call, one inside another's values, empty, and one whose value raises.
    {"array-literals", R"(program lits;
uses SysUtils, Math, StrUtils;
var a: array of Integer; i, calls: Integer; s: string;
function Total(const v: array of Integer): Integer;
var k: Integer;
begin
  Result := 0;
  for k := 0 to High(v) do Result := Result + v[k];
end;
function Next: Integer; begin Inc(calls); Result := calls; end;
begin
  a := [4, 5, 6]; WriteLn(Length(a), ' ', a[2], ' ', Total(a), ' ', Total([7, 8]), ' ', Total([]));
  WriteLn(MaxIntValue([3, 9, 2]), ' ', Sum([1.5, 2.5]) = 4, ' ', MatchStr('b', ['a', 'b']), ' ', MatchText('Q', []));
  for i := 1 to 3 do WriteLn(Format('%d:%.2f', [i, i / 7]), ' ', Format('%s=%d', ['n', i * i]));
  WriteLn(Format('%d%d%d%d%d%d%d%d%d%d', [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]));
  WriteLn(Format('[%s|%s]', [Format('%d', [Next]), Format('%.1f', [Next + 0.5])]), ' ', calls);
  WriteLn(Format('%d %d %d', [Next, Next, Next]), ' ', Format('none', []), '|');
  WriteLn(StringReplace('a-b-a', 'A', '+', [rfReplaceAll, rfIgnoreCase]), ' ', Format('%s', [s + 'x']));
  try
    s := Format('%d %d', [Next, StrToInt('x'), Next]);
  except
    on E: EConvertError do WriteLn(E.ClassName, ' ', calls, ' [', s, ']');
  end;
  try
    s := Format('%d', ['text']);
  except
    on E: EConvertError do WriteLn(E.ClassName);
  end;
end.)"},
    // Fixed-notation numbers through Format: a run of quotients hashed, values on each side of 4 and of
    // 2^64, carries into the integer digits, ties; "/" over integer variables, Length, sums, Int64 ends and
    // Variants that hold integers or text; Int64 and Double values in array literals.
    {"fixed-notation", R"(program fixed;
uses SysUtils, Math;
var i, k, a, b, h: Integer; j: Int64; s, t: string; v, w: Variant; d: Double;
procedure Show(x: Double); begin WriteLn(Format('%.2f|%.0f|%.5f|%f|%.15f', [x, x, x, x, x])); end;
begin
  h := 0;
  for i := 1 to 20000 do
  begin
    s := Format('%d: %.2f', [i, i / 7]);
    for k := 1 to Length(s) do h := (h * 31 + Ord(s[k])) mod 1000003;
  end;
  WriteLn(h, ' ', s);
  Show(3.995); Show(3.9999999); Show(4.005); Show(5.995); Show(9.995); Show(99999.995); Show(-1234567.8949999);
  Show(0.125); Show(4.125); Show(-6.5); Show(18446744073709551615.0); Show(9007199254740993.0); Show(1e15 + 0.5);
  a := 10; b := 4; t := 'abcdefg';
  WriteLn(Format('%.3f %.3f %.3f %.3f', [Length(t) / 3, (a + b) / 3, a / b, -a / b]));
  j := High(Int64); WriteLn(Format('%.1f %.1f', [j / 1, j / -7]));
  j := Low(Int64); WriteLn(Format('%.0f %.0f', [j / -1, j / a]));
  v := 7; w := 2; d := v / w; WriteLn(Format('%.4f', [d])); d := v / 3; WriteLn(Format('%.4f', [d]));
  v := '9'; d := v / b; WriteLn(Format('%.2f', [d]));
  w := 0;
  try WriteLn(v / w); except on E: Exception do WriteLn(E.ClassName); end;
  b := 0;
  try d := a / b; WriteLn(d); except on E: Exception do WriteLn(E.ClassName); end;
  d := 2.75; j := 5000000000;
  WriteLn(Format('%d %d %.1f %.3f', [j, a, d, j / 3]), ' ', Sum([d, 2.5, a / 4]):0:3);
end.)"},
    // One member access meeting objects of different classes in turn: an exception the script made, a
    // list, a plain object.
    {"member-sites", R"(program sites;
uses SysUtils, Classes;
var e: Exception; l: TStringList; o: TObject; i: Integer;
function NameOf(x: TObject): string; begin Result := x.ClassName; end;
begin
  e := EConvertError.Create('bad'); l := TStringList.Create; o := TObject.Create;
  for i := 1 to 2 do WriteLn(NameOf(e), ' ', NameOf(l), ' ', NameOf(o), ' ', NameOf(e));
  e.Message := 'worse'; l.Add('x'); WriteLn(e.Message, ' ', l.Count);
  e.Free; l.Free; o.Free;
end.)"},
    // A dynamic array is a reference: assignments and value parameters share it; Copy makes a new one, and
    // SetLength of a shared one gives the variable an array of its own.
    {"array-references", R"(program refs;
type TInts = array of Integer;
var a, b, c: TInts; m: array of TInts;
procedure Poke(x: TInts); begin x[0] := 42; end;
procedure Grow(x: TInts); begin SetLength(x, 4); x[1] := 13; end;
procedure Make(var x: TInts); begin SetLength(x, 1); x[0] := 3; end;
function Twice(const x: TInts): TInts;
var i: Integer;
begin
  Result := Copy(x);
  for i := 0 to High(x) do Result[i] := x[i] * 2;
end;
begin
  SetLength(a, 3); a[0] := 1; b := a; b[0] := 7; WriteLn(a[0], ' ', Length(b)); a[2] := 9; WriteLn(b[2]);
  c := Copy(a); c[0] := 5; WriteLn(a[0], ' ', c[0]);
  b := Copy(a, 1, 2); b[0] := 4; WriteLn(a[1], ' ', Length(b));
  b := a; SetLength(b, 5); b[1] := 8; WriteLn(a[1], ' ', Length(a), ' ', b[0]);
  Poke(a); WriteLn(a[0]); Grow(a); WriteLn(a[1], ' ', Length(a));
  Make(c); WriteLn(c[0], ' ', Length(c)); b := Twice(a); WriteLn(b[0], ' ', a[0]);
  b := a; a := nil; WriteLn(Length(a), ' ', Length(b), ' ', b[0]);
  SetLength(m, 2); SetLength(m[0], 2); m[1] := m[0]; m[1][1] := 6; WriteLn(m[0][1]);
end.)"},
    // TObject is a class a script names: its variables, plain objects, and is and as against it and the
    // library's classes (nil is no instance, and casts to any class).
    {"tobject", R"(program objs;
uses SysUtils, Classes;
var o, p: TObject; l: TStringList;
begin
  o := nil; WriteLn(Assigned(o), ' ', o is TObject);
  o := TObject.Create; WriteLn(Assigned(o), ' ', o.ClassName, ' ', o is TObject);
  l := TStringList.Create; p := l; WriteLn(p is TObject, ' ', p is TStringList, ' ', (p as TObject).ClassName);
  WriteLn(o is TStringList, ' ', l is TObject, ' ', not (o is TStrings), ' ', p is TStrings);
  (p as TStringList).Add('x'); WriteLn((p as TStrings).Count);
  try
    WriteLn((o as TStringList).Count);
  except
    on E: Exception do WriteLn(E.ClassName, ': ', E.Message);
  end;
  p := nil; WriteLn(Assigned(p as TStringList));
  p := o; WriteLn(p = o, ' ', p <> l);
  o.Free; l.Free;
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

// The checks are EXPECTs, so one differing program does not hide the results of those after it. A
// program prints many facts, and the first differing line in the failure message shows which of
// them went wrong.
TEST(RuntimeReference, ProgramsPrintWhatFreePascalPrints) {
    // One folder serves all the programs and outlives the loop, so each file is still there while
    // the runner reads it.
    testkit::TempDir dir;
    for (const TProgramCase& c : kPrograms) {
        // One string goes to both sides, so a difference in output cannot come from a difference
        // in source.
        std::string source = std::string(kHeader) + c.Source;
        int theirStatus = -1;
        // The exit status is collected along with the text because some programs are about ending:
        // "halt" prints one line and must leave with 7, not with the 3 it had put in ExitCode.
        std::string theirs = testkit::RunPascal(source, &theirStatus);
        std::string file = dir.File(std::string(c.Name) + ".pas");
        // Written before the runner starts, with the bytes unchanged, as the source may hold UTF-8
        // text.
        testkit::WriteFileBytes(file, source);
        int status = -1;
        // Standard error is merged into the output, so an error the script does not handle shows
        // up in the comparison and in the failure message instead of being lost. The quotes keep
        // the shell from splitting the path.
        std::string ours = RunScriptRunner("'" + file + "' 2>&1", &status);
        // The runner's output is added to the message because a wrong status often means the
        // script did not compile or stopped on an error, and the reason is then in that text.
        EXPECT_EQ(status, theirStatus) << c.Name << ":\n" << ours;
        // The whole output must match, spaces and line ends included. Where a program tries too
        // many values to print, it folds them into one: "fixed-notation" hashes 20000 formatted
        // quotients into h, so a wrong digit in one of them should show as another number. Taking
        // the remainder by 1000003 at each character keeps h * 31 plus a byte near 31 million,
        // well inside an Integer.
        EXPECT_EQ(ours, theirs) << c.Name;
    }
}

// What the string list file test's program does, run in a folder holding in.txt, kept.txt and folder/.
const char* const kListFiles = R"(program files;
uses SysUtils, Classes;
var sl: TStringList; i: Integer;
begin
  sl := TStringList.Create;
  try
    sl.Add('first'); sl.Add(''); sl.Add('  spaced  '); sl.Add('naïve €'); sl.Add('a=b'); sl.Add('tab'#9'end');
    sl.SaveToFile('plain.txt');
    sl.SaveToFile('kept.txt');
    sl.WriteBOM := True; sl.SaveToFile('bom.txt'); sl.WriteBOM := False;
    sl.LineBreak := #13#10; sl.SaveToFile('crlf.txt');
    sl.TrailingLineBreak := False; sl.SaveToFile('notrail.txt');
    sl.LineBreak := #10; sl.TrailingLineBreak := True;
    sl.Clear; sl.SaveToFile('empty.txt');
    try sl.SaveToFile('missing/x.txt'); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    try sl.SaveToFile('folder'); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    try sl.LoadFromFile('missing.txt'); except on E: Exception do WriteLn(E.ClassName, ': ', E.Message); end;
    sl.LoadFromFile('in.txt');
    WriteLn(sl.Count);
    for i := 0 to sl.Count - 1 do WriteLn(i, ':[', sl[i], '] ', Length(sl[i]));
    sl.LoadFromFile('plain.txt');
    WriteLn(sl.Count, ' ', sl[3], ' ', sl[5]);
    sl.SaveToFile('again.txt');
  finally
    sl.Free;
  end;
end.)";

// Makes `folder` the current folder for its lifetime.
class TInFolder {
public:
    // The old folder is saved in the initializer, before the body changes it. If the change
    // throws, the destructor does not run, and none is needed, as the current folder is still the
    // old one.
    explicit TInFolder(const std::filesystem::path& folder) : FOld(std::filesystem::current_path()) {
        // The list program names its files without a path, so they land wherever the process
        // stands, and a child process inherits that folder. The setting belongs to the whole
        // process, so two of these objects must not be alive on different threads.
        std::filesystem::current_path(folder);
    }
    // Going back on every way out of the scope, a thrown exception included, keeps later tests
    // from running in a temporary folder that is about to go away.
    ~TInFolder() { std::filesystem::current_path(FOld); }

private:
    // The folder that was current when the object was made. Nested objects therefore unwind
    // correctly, the inner one returning to the outer one's folder.
    std::filesystem::path FOld;
};

// Called once for each side, so that both programs start from equal folders. in.txt mixes the
// kinds of line break on purpose: read with each break counted once, it holds the five lines one,
// two, three, an empty one and last, and the byte order mark must not become part of the first.
void LayInputs(const testkit::TempDir& folder) {
    // a byte order mark, CR LF, CR and LF line breaks, an empty line, no break at the end
    testkit::WriteFileBytes(folder.File("in.txt"), "\xEF\xBB\xBFone\r\ntwo\rthree\n\nlast");
    // The old content differs from what the program saves, so a save that failed or appended would
    // show up when the files are compared.
    testkit::WriteFileBytes(folder.File("kept.txt"), "old\n");
    // Owner may read and write, the group may read, others nothing. This is unlike the usual mode
    // of a new file, so a save that put a fresh file in place of the old one without carrying the
    // mode over would be noticed.
    std::filesystem::permissions(folder.File("kept.txt"), std::filesystem::perms(0640));
    // A directory under the very name the program tries to save to, which makes
    // SaveToFile('folder') fail and print its error.
    std::filesystem::create_directory(folder.File("folder"));
}

// Printed text alone would not show a missing last line break or a wrong byte order mark, so the
// saved files themselves are compared here. The program varies one setting at a time: the mark for
// bom.txt, the line break for crlf.txt, the trailing break for notrail.txt.
TEST(RuntimeReference, StringListFilesAreFreePascalsByteForByte) {
    // Each side needs a folder of its own because the program writes over kept.txt. Both are
    // declared outside the inner scopes, so they are still there when the files are compared, and
    // the current folder has been restored before they are destroyed.
    testkit::TempDir theirDir, ourDir;
    std::string source = std::string(kHeader) + kListFiles;
    LayInputs(theirDir);
    LayInputs(ourDir);
    // Declared here so that the outputs outlive the two scopes in which they are produced.
    std::string theirs, ours;
    {
        // Lives to the end of this block only, so the second run starts from the original folder
        // and not from inside the reference one.
        TInFolder in(theirDir.Path());
        theirs = testkit::RunPascal(source);
    }
    {
        // The program lies beside its own inputs, which is why it is one of the files counted at
        // the end. The reference folder has no such file put there by this test.
        std::string file = ourDir.File("files.pas");
        testkit::WriteFileBytes(file, source);
        // Entered after the program is written and left before the comparisons, which go by the
        // paths TempDir gives.
        TInFolder in(ourDir.Path());
        int status = -1;
        ours = RunScriptRunner("'" + file + "' 2>&1", &status);
        // The program catches the three errors it provokes, two failing saves and one failing
        // load, so a status other than 0 means that something else went wrong; the output then
        // says what.
        EXPECT_EQ(status, 0) << ours;
    }
    // Covers the error messages, the number of lines read and the length of each line, so reading
    // is compared here and writing below.
    EXPECT_EQ(ours, theirs);
    // The seven files the program saves, kept.txt among them although it was there before. in.txt
    // is left out because it is only read. again.txt is plain.txt loaded and saved once more, so
    // it tests the round trip.
    for (const char* name : {"plain.txt", "kept.txt", "bom.txt", "crlf.txt", "notrail.txt", "empty.txt", "again.txt"}) {
        // Set anew for each file, so a status left from the file before cannot pass as this one's.
        int status = -1;
        // cmp ends with 0 for equal files, 1 for different ones and more than 1 when a file can't
        // be read, so a file that one side did not make fails as well. Its message tells where the
        // first difference lies.
        std::string diff = testkit::RunTool("cmp '" + theirDir.File(name) + "' '" + ourDir.File(name) + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << name << ": " << diff;
    }
    // Saving over a file keeps its permissions, as writing it in place does; nothing is left beside it.
    auto mode = [](const std::string& path) { return std::filesystem::status(path).permissions(); };
    // The program only writes to kept.txt, so each side should still have the mode set in
    // LayInputs.
    EXPECT_EQ(mode(ourDir.File("kept.txt")), mode(theirDir.File("kept.txt")));
    // plain.txt did not exist before, so its mode depends on the umask the test runs under.
    // Comparing with the reference avoids fixing a number that would fail on another setup.
    EXPECT_EQ(mode(ourDir.File("plain.txt")), mode(theirDir.File("plain.txt")));
    // Counting the entries catches what comparing by name can't: a temporary file left beside a
    // saved one, or something created by the saves that were meant to fail.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ourDir.Path())) ++files;
    // Three inputs (in.txt, kept.txt, folder), files.pas, and plain, bom, crlf, notrail, empty and
    // again make 3 + 1 + 6 = 10. A new SaveToFile in the program changes this number unless it
    // writes over an existing file.
    EXPECT_EQ(files, 10u); // the three inputs, the program and the six files it made
}

// What follows the script's path on the command line reaches it as ParamStr(1) onwards, and
// ExitCode becomes the status of the process. The expected texts are written out here because the
// form of the runner's error line is its own.
TEST(RuntimeReference, RunnerPassesArgumentsAndExitCode) {
    testkit::TempDir dir;
    std::string file = dir.File("args.pas");
    // Adding 40 sets the status apart from the usual 0 and 1: with two arguments it must be 42,
    // which shows both that ParamCount is right and that ExitCode is passed on.
    testkit::WriteFileBytes(file, "var i: Integer;\nbegin for i := 1 to ParamCount do WriteLn(ParamStr(i)); ExitCode := ParamCount + 40; end.");
    int status = -1;
    // 'two words' is quoted for the shell and must arrive as one argument, so two lines are
    // printed, not three. Standard error is not merged in this run.
    EXPECT_EQ(RunScriptRunner("'" + file + "' one 'two words'", &status), "one\ntwo words\n");
    EXPECT_EQ(status, 42);
    // An error the script does not handle: its class and message on standard error, status 1.
    testkit::WriteFileBytes(file, "uses SysUtils; begin WriteLn('before'); StrToInt('x'); end.");
    // Both streams go into one pipe here, so the runner has to send out what the script has
    // written before it reports the error; otherwise "before" could come second. The error line
    // begins with the path just as it was given.
    EXPECT_EQ(RunScriptRunner("'" + file + "' 2>&1", &status),
              "before\n" + file + ": EConvertError: \"x\" is an invalid integer\n");
    // The second run has overwritten the 42, so this is the status of the failed script.
    EXPECT_EQ(status, 1);
}

} // namespace
} // namespace zf::script::testing
