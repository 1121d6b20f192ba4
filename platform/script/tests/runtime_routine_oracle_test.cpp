// The run-time libraries against Free Pascal, routine by routine: for each unit a table of calls (typical and
// edge arguments) becomes one program that fpc compiles and zf-script runs; every call writes one line
// tagged with its routine, so a difference names the routine. The routines are those the units declare
// (ppudump of fpc's units) that a script can use; each call's routine must be bound by that library.
//
// ZF_ORACLE_TABLE=<file> writes the table of routines (routine, unit, calls, matching calls).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/script/library.h"
#include "rtl/string_utils.h"
#include "rtl/tests/date_reference.h"
#include "platform/script/tests/script_fixture.h"
#include "testkit/pascal_reference.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::script::routine_oracle {
namespace {

// A call per line: "Routine|expression" writes the expression's value; "Routine|!statements" runs the
// statements, which write the rest of the line themselves. Floats go through F (FloatToStr of a Double, so
// that fpc's Extended results are rounded as a script's Double is), dates through T and Booleans through B.
struct TUnitCalls {
    // The unit's name, used for four things: LoadScripterLibrary looks the library up by it, the
    // generated file is called oracle_<Unit>.pas, and it forms the first half of each table key
    // and the start of the failure texts. A name that LoadScripterLibrary does not find ends the
    // whole test at the first ASSERT.
    const char* Unit;
    // Pasted between "uses " and ";" in the generated program, so it is a comma-separated list
    // without a semicolon. Each list needs SysUtils, since the declarations and set-up call
    // FloatToStr, FormatDateTime and EncodeDate and the handlers name Exception. The SysUtils and
    // StrUtils rows add Math for Sign, which their comparison calls use. System is not listed in
    // its own row because Pascal brings that unit in by itself. Order matters: when two units
    // declare the same name, Pascal takes it from the later one.
    const char* Uses;
    // Holds one call per line, with no indentation, as the text before the first bar is taken as
    // the routine name unchanged. Each call must write exactly one line in total, because results
    // are paired with calls by position and not by tag. The text goes straight into Pascal source,
    // so it follows Pascal quoting: a quote inside a string literal is doubled, as in 'it''s'.
    const char* Calls;
};

// Each row becomes one program, and its calls run in the listed order over the same global
// variables, so what one call writes the next can read. D1 and D2 are only read by the calls,
// while D3, s1, i1 and w1 to w7 serve as outputs; moving a call that reads D3 can change its
// answer. Both runtimes run separately, so values that vary by time or machine are reduced to a
// condition, such as B(Now > 40000) or B(Random(10) < 10). Comparison functions promise only a
// sign, hence Sign(CompareStr('a', 'B')).
const TUnitCalls kUnits[] = {
    {"System", "SysUtils, Types", R"~(
Copy|Copy('abcdef', 2, 3)
Copy|Copy('abcdef', 4)
Copy|Copy('abc', 0, 2)
Copy|Copy('abc', 5, 1)
Pos|Pos('cd', 'abcdcd')
Pos|Pos('x', 'abc')
Pos|Pos('cd', 'abcdcd', 4)
Delete|!s1 := 'abcdef'; Delete(s1, 2, 3); WriteLn(s1)
Delete|!s1 := 'abc'; Delete(s1, 5, 1); WriteLn(s1)
Insert|!s1 := 'abc'; Insert('XY', s1, 2); WriteLn(s1)
Insert|!s1 := 'abc'; Insert('Z', s1, 10); WriteLn(s1)
Concat|Concat('a', 'b', 'c')
StringOfChar|StringOfChar('x', 3)
StringOfChar|StringOfChar('x', 0)
UpCase|UpCase('a')
LowerCase|LowerCase('AbC')
Abs|Abs(-7)
Abs|F(Abs(-2.5))
Sqr|Sqr(-9)
Sqr|F(Sqr(1.5))
Sqrt|F(Sqrt(2))
Sin|F(Sin(1))
Cos|F(Cos(1))
ArcTan|F(ArcTan(1))
Exp|F(Exp(1))
Ln|F(Ln(10))
Pi|F(Pi)
Trunc|Trunc(-3.7)
Trunc|Trunc(3.99)
Round|Round(2.5)
Round|Round(3.5)
Round|Round(-2.5)
Frac|F(Frac(-2.75))
Int|F(Int(-2.75))
Odd|B(Odd(7))
Odd|B(Odd(-4))
Random|B(Random(10) < 10)
Randomize|!Randomize; WriteLn('done')
Include|!Include(cs, 3); WriteLn(B(3 in cs))
Exclude|!Exclude(cs, 3); WriteLn(B(3 in cs))
MaxInt|MaxInt
MaxLongint|MaxLongint
MaxSmallint|MaxSmallint
LineEnding|Length(LineEnding)
Space|'[' + Space(3) + ']'
BinStr|BinStr(10, 8)
OctStr|OctStr(64, 4)
HexStr|HexStr(255, 4)
Hi|Hi($1234)
Lo|Lo($1234)
PopCnt|PopCnt(255)
BsfDWord|BsfDWord(8)
BsrDWord|BsrDWord(8)
BsfQWord|BsfQWord(1099511627776)
BsrQWord|BsrQWord(1099511627776)
RolDWord|RolDWord($80000001, 1)
RorDWord|RorDWord(3, 1)
SarLongint|SarLongint(-16, 2)
SarInt64|SarInt64(Int64(-16), 2)
SwapEndian|SwapEndian($01020304)
UTF8Encode|UTF8Encode('abc')
UTF8Decode|UTF8Decode('abc')
GetProcessID|B(GetProcessID > 0)
GetCPUCount|B(GetCPUCount > 0)
GetDir|!GetDir(0, s1); WriteLn(B(s1 <> ''))
MkDir|!MkDir('/no/such/dir/x'); WriteLn('made')
RmDir|!RmDir('/no/such/dir/x'); WriteLn('removed')
ChDir|!ChDir('/no/such/dir/x'); WriteLn('changed')
UTF8ToString|UTF8ToString('abc')
)~"},
    {"SysUtils", "cwstring, SysUtils, Types, Math", R"~(
IntToStr|IntToStr(-42)
IntToStr|IntToStr(High(Int64))
IntToHex|IntToHex(255, 4)
IntToHex|IntToHex(-1, 2)
StrToInt|StrToInt('$1F')
StrToInt|StrToInt(' 12')
StrToInt|StrToInt('12a')
StrToInt|StrToInt('')
StrToIntDef|StrToIntDef('z', 7)
StrToInt64|StrToInt64('-9223372036854775808')
StrToInt64|StrToInt64('9223372036854775808')
StrToInt64Def|StrToInt64Def('x', -1)
TryStrToInt|!if TryStrToInt('77', i1) then WriteLn(i1)
TryStrToInt|B(TryStrToInt('7x', i1))
TryStrToInt64|!if TryStrToInt64('123456789012', n1) then WriteLn(n1)
StrToQWord|StrToQWord('123')
StrToQWord|StrToQWord('-1')
StrToQWordDef|StrToQWordDef('x', 5)
FloatToStr|FloatToStr(2.5)
FloatToStr|FloatToStr(1/3)
FloatToStr|FloatToStr(1e20)
FloatToStr|FloatToStr(-1.5e-7)
FloatToStr|FloatToStr(0)
StrToFloat|F(StrToFloat('3.25'))
StrToFloat|F(StrToFloat('1e3'))
StrToFloat|F(StrToFloat('x1'))
StrToFloatDef|F(StrToFloatDef('?', 1.5))
TryStrToFloat|!if TryStrToFloat('2.5', x1) then WriteLn(F(x1))
TryStrToFloat|B(TryStrToFloat('2,5', x1))
FloatToStrF|FloatToStrF(1234.5678, ffFixed, 15, 2)
FloatToStrF|FloatToStrF(1234.5678, ffNumber, 15, 1)
FloatToStrF|FloatToStrF(1234.5678, ffExponent, 4, 2)
FloatToStrF|FloatToStrF(1234.5678, ffGeneral, 6, 0)
FloatToStrF|FloatToStrF(0.000012345, ffGeneral, 3, 0)
FloatToStrF|FloatToStrF(-2.5, ffCurrency, 15, 2)
FormatFloat|FormatFloat('0.00', 3.14159)
FormatFloat|FormatFloat('#,##0.0', 1234567.89)
FormatFloat|FormatFloat('0.0;(0.0);zero', -5)
FormatFloat|FormatFloat('0.0;(0.0);zero', 0)
FormatFloat|FormatFloat('0.00E+00', 12345)
CurrToStr|CurrToStr(12.5)
CurrToStr|CurrToStr(-0.0001)
CurrToStrF|CurrToStrF(1234.5, ffFixed, 2)
CurrToStrF|CurrToStrF(1234.5, ffNumber, 2)
FormatCurr|FormatCurr('0.00', 2.345)
StrToCurr|CurrToStr(StrToCurr('12.34567'))
StrToCurr|CurrToStr(StrToCurr('abc'))
StrToCurrDef|CurrToStr(StrToCurrDef('abc', 1.5))
TryStrToCurr|B(TryStrToCurr('1.5', c1))
FloatToCurr|CurrToStr(FloatToCurr(1.23456))
TryFloatToCurr|B(TryFloatToCurr(1e30, c1))
BoolToStr|BoolToStr(True)
BoolToStr|BoolToStr(False, True)
StrToBool|B(StrToBool('yes'))
StrToBool|B(StrToBool('TRUE'))
StrToBool|B(StrToBool('-1'))
StrToBool|B(StrToBool('0'))
StrToBoolDef|B(StrToBoolDef('maybe', True))
TryStrToBool|B(TryStrToBool('false', b1))
UpperCase|UpperCase('abc-é')
LowerCase|LowerCase('ABC')
AnsiUpperCase|AnsiUpperCase('abc')
AnsiLowerCase|AnsiLowerCase('ABC')
Trim|'[' + Trim('  a b  ') + ']'
Trim|'[' + Trim(#9'x'#13#10) + ']'
TrimLeft|'[' + TrimLeft('  x ') + ']'
TrimRight|'[' + TrimRight(' x  ') + ']'
SameText|B(SameText('ABC', 'abc'))
SameStr|B(SameStr('ABC', 'abc'))
CompareText|Sign(CompareText('abc', 'ABD'))
CompareText|CompareText('a', 'A')
CompareStr|Sign(CompareStr('a', 'B'))
AnsiCompareStr|Sign(AnsiCompareStr('abc', 'abd'))
AnsiCompareText|AnsiCompareText('abc', 'ABC')
AnsiSameStr|B(AnsiSameStr('a', 'a'))
AnsiSameText|B(AnsiSameText('a', 'A'))
QuotedStr|QuotedStr('it''s')
AnsiQuotedStr|AnsiQuotedStr('a"b', '"')
AnsiDequotedStr|AnsiDequotedStr('"a""b"', '"')
AnsiDequotedStr|AnsiDequotedStr('plain', '"')
AnsiPos|AnsiPos('b', 'abc')
LastDelimiter|LastDelimiter('/.', 'a/b.c/d')
IsDelimiter|B(IsDelimiter(',;', 'a;b', 2))
StringReplace|StringReplace('a-b-c', '-', '+', [rfReplaceAll])
StringReplace|StringReplace('a-b-c', '-', '+', [])
StringReplace|StringReplace('aXbx', 'x', '_', [rfReplaceAll, rfIgnoreCase])
AdjustLineBreaks|Length(AdjustLineBreaks('a'#13#10'b'#13'c'))
IsValidIdent|B(IsValidIdent('_a1'))
IsValidIdent|B(IsValidIdent('1a'))
IsValidIdent|B(IsValidIdent('a.b', True))
WrapText|WrapText('the quick brown fox jumps', '|', [' '], 10)
AppendStr|!s1 := 'ab'; AppendStr(s1, 'cd'); WriteLn(s1)
LeftStr|LeftStr('abcdef', 2)
RightStr|RightStr('abcdef', 2)
CharInSet|B(CharInSet('b', ['a', 'b']))
Format|Format('%d-%s-%.2f-%5d|%-4s|', [12, 'ab', 3.14159, 42, 'x'])
Format|Format('%x %8.3e %g %%', [255, 1234.5, 0.5])
Format|Format('%d', ['x'])
Format|Format('%s %s', ['a'])
Format|Format('%d%s%d%s%d%s%d%s%d%s|%10:s|%0:d', [1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 'f'])
Now|B(Now > 40000)
Date|B(Date = Trunc(Now))
Time|B(Time < 1)
EncodeDate|T(EncodeDate(2024, 2, 29))
EncodeDate|T(EncodeDate(2023, 2, 29))
EncodeTime|T(EncodeTime(13, 5, 7, 9))
EncodeTime|T(EncodeTime(25, 0, 0, 0))
DecodeDate|!DecodeDate(D1, w1, w2, w3); WriteLn(w1, ' ', w2, ' ', w3)
DecodeTime|!DecodeTime(D1, w1, w2, w3, w4); WriteLn(w1, ' ', w2, ' ', w3, ' ', w4)
DecodeDateFully|!b1 := DecodeDateFully(D1, w1, w2, w3, w4); WriteLn(B(b1), ' ', w1, ' ', w2, ' ', w3, ' ', w4)
TryEncodeDate|B(TryEncodeDate(2023, 2, 29, D3))
TryEncodeTime|!if TryEncodeTime(1, 2, 3, 4, D3) then WriteLn(T(D3))
ComposeDateTime|T(ComposeDateTime(EncodeDate(2020, 5, 6), EncodeTime(7, 8, 9, 10)))
DayOfWeek|DayOfWeek(D1)
IncMonth|T(IncMonth(EncodeDate(2024, 1, 31), 1))
IncMonth|T(IncMonth(EncodeDate(2024, 3, 31), -13))
IncAMonth|!w1 := 2024; w2 := 1; w3 := 31; IncAMonth(w1, w2, w3, 1); WriteLn(w1, ' ', w2, ' ', w3)
IsLeapYear|B(IsLeapYear(1900))
IsLeapYear|B(IsLeapYear(2000))
ReplaceDate|!D3 := D1; ReplaceDate(D3, EncodeDate(2000, 1, 2)); WriteLn(T(D3))
ReplaceTime|!D3 := D1; ReplaceTime(D3, EncodeTime(1, 2, 3, 4)); WriteLn(T(D3))
CurrentYear|B(CurrentYear > 2000)
FormatDateTime|FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz dddd mmmm am/pm', D1)
FormatDateTime|FormatDateTime('d/m/yy h:n', D2)
DateToStr|DateToStr(D1)
TimeToStr|TimeToStr(D1)
DateTimeToStr|DateTimeToStr(D1)
DateTimeToStr|DateTimeToStr(EncodeDate(2020, 1, 1))
DateTimeToStr|DateTimeToStr(EncodeDate(2020, 1, 1), True)
DateTimeToString|!DateTimeToString(s1, 'yyyymmdd', D1); WriteLn(s1)
StrToDate|T(StrToDate('29-2-2024'))
StrToDate|T(StrToDate('31-2-2024'))
StrToTime|T(StrToTime('13:45:30'))
StrToTime|T(StrToTime('25:00'))
StrToDateTime|T(StrToDateTime('29-2-2024 13:45:30'))
StrToDateTime|T(StrToDateTime('2024-02-29'))
StrToDateTime|T(StrToDateTime('nonsense'))
StrToDateDef|T(StrToDateDef('x', D2))
StrToTimeDef|T(StrToTimeDef('x', D2))
StrToDateTimeDef|T(StrToDateTimeDef('x', D2))
TryStrToDate|B(TryStrToDate('1-1-2000', D3))
TryStrToTime|B(TryStrToTime('1:61', D3))
TryStrToDateTime|!if TryStrToDateTime('1-1-2000 10:00', D3) then WriteLn(T(D3))
FloatToDateTime|T(FloatToDateTime(45000.5))
FloatToDateTime|T(FloatToDateTime(1e10))
ExtractFileName|ExtractFileName('/a/b/c.txt')
ExtractFileName|ExtractFileName('c:\dir\f.txt')
ExtractFileName|ExtractFileName('/a/b/')
ExtractFileExt|ExtractFileExt('/a/b/c.tar.gz')
ExtractFileExt|ExtractFileExt('/a/.profile')
ExtractFileExt|ExtractFileExt('/a.b/c')
ExtractFilePath|ExtractFilePath('/a/b/c.txt')
ExtractFilePath|ExtractFilePath('c.txt')
ExtractFileDir|ExtractFileDir('/a/b/c.txt')
ExtractFileDir|ExtractFileDir('/c.txt')
ExtractFileDir|ExtractFileDir('a//b')
ExtractFileDrive|ExtractFileDrive('//server/share/dir/f')
ExtractFileDrive|ExtractFileDrive('/a/b')
ChangeFileExt|ChangeFileExt('/a/b.txt', '.md')
ChangeFileExt|ChangeFileExt('/a/.profile', '.bak')
ChangeFileExt|ChangeFileExt('noext', '')
IncludeTrailingPathDelimiter|IncludeTrailingPathDelimiter('/a')
IncludeTrailingPathDelimiter|IncludeTrailingPathDelimiter('/a/')
IncludeTrailingPathDelimiter|IncludeTrailingPathDelimiter('')
ExcludeTrailingPathDelimiter|ExcludeTrailingPathDelimiter('/a/')
ExcludeTrailingPathDelimiter|ExcludeTrailingPathDelimiter('/')
IncludeTrailingBackslash|IncludeTrailingBackslash('x')
ExcludeTrailingBackslash|ExcludeTrailingBackslash('x\')
IncludeLeadingPathDelimiter|IncludeLeadingPathDelimiter('a')
ExcludeLeadingPathDelimiter|ExcludeLeadingPathDelimiter('/a')
IsPathDelimiter|B(IsPathDelimiter('a/b', 2))
ConcatPaths|ConcatPaths(['a', '/b/', 'c'])
FileExists|B(FileExists('/etc/passwd'))
FileExists|B(FileExists('/etc'))
FileExists|B(FileExists('/no/such/file'))
DirectoryExists|B(DirectoryExists('/etc'))
DirectoryExists|B(DirectoryExists('/etc/passwd'))
ExpandFileName|ExpandFileName('/a/b/../c/./d')
GetCurrentDir|B(GetCurrentDir <> '')
GetTempDir|IncludeTrailingPathDelimiter(GetTempDir) = GetTempDir
GetEnvironmentVariable|GetEnvironmentVariable('ZF_ORACLE_NO_SUCH_VARIABLE')
CreateDir|B(CreateDir('/no/such/dir/x'))
RemoveDir|B(RemoveDir('/no/such/dir/x'))
DeleteFile|B(DeleteFile('/no/such/dir/x'))
RenameFile|B(RenameFile('/no/such/a', '/no/such/b'))
ForceDirectories|B(ForceDirectories(''))
Abort|!Abort; WriteLn('not reached')
Sleep|!Sleep(1); WriteLn('slept')
GetTickCount64|B(GetTickCount64 > 0)
GetTickCount|B(GetTickCount > 0)
SetCurrentDir|B(SetCurrentDir('/no/such/dir/x'))
StrToUInt64|StrToUInt64('123')
StrToUInt64Def|StrToUInt64Def('x', 9)
WideUpperCase|WideUpperCase('abc')
UnicodeUpperCase|UnicodeUpperCase('abc')
WideLowerCase|WideLowerCase('ABC')
UnicodeLowerCase|UnicodeLowerCase('ABC')
WideCompareStr|Sign(WideCompareStr('a', 'b'))
UnicodeCompareStr|Sign(UnicodeCompareStr('b', 'a'))
WideCompareText|WideCompareText('abc', 'ABC')
UnicodeCompareText|Sign(UnicodeCompareText('abc', 'ABD'))
WideSameStr|B(WideSameStr('a', 'A'))
UnicodeSameStr|B(UnicodeSameStr('a', 'a'))
WideSameText|B(WideSameText('a', 'A'))
UnicodeSameText|B(UnicodeSameText('a', 'B'))
WideFormat|WideFormat('%d|%s', [7, 'x'])
UnicodeFormat|UnicodeFormat('%.3f', [2.0])
WideStringReplace|WideStringReplace('aXa', 'a', 'b', [rfReplaceAll])
UnicodeStringReplace|UnicodeStringReplace('aXa', 'x', 'b', [rfIgnoreCase])
FmtStr|!FmtStr(s1, '%5.1f|%-3d|', [3.14159, 9]); WriteLn(s1)
AnsiLastChar|AnsiLastChar('abc')
AnsiLowerCaseFileName|AnsiLowerCaseFileName('A.TXT')
AnsiUpperCaseFileName|AnsiUpperCaseFileName('a.txt')
AnsiCompareFileName|Sign(AnsiCompareFileName('a.txt', 'A.txt'))
SameFileName|B(SameFileName('a.txt', 'A.txt'))
)~"},
    {"StrUtils", "SysUtils, StrUtils, Types, Math", R"~(
LeftStr|LeftStr('abcdef', 10)
RightStr|RightStr('abcdef', 0)
MidStr|MidStr('abcdef', 2, 3)
MidStr|MidStr('abcdef', 0, 2)
AnsiLeftStr|AnsiLeftStr('abc', 2)
AnsiRightStr|AnsiRightStr('abc', 2)
AnsiMidStr|AnsiMidStr('abcdef', 3, 2)
LeftBStr|LeftBStr('abc', 1)
RightBStr|RightBStr('abc', 1)
MidBStr|MidBStr('abcdef', 2, 2)
DupeString|DupeString('ab', 3)
DupeString|'[' + DupeString('ab', 0) + ']'
ReverseString|ReverseString('abc')
AnsiReverseString|AnsiReverseString('xyz')
StartsStr|B(StartsStr('ab', 'abc'))
StartsStr|B(StartsStr('', 'abc'))
EndsStr|B(EndsStr('bc', 'abc'))
StartsText|B(StartsText('AB', 'abc'))
EndsText|B(EndsText('BC', 'abc'))
AnsiStartsStr|B(AnsiStartsStr('AB', 'abc'))
AnsiEndsStr|B(AnsiEndsStr('c', 'abc'))
AnsiStartsText|B(AnsiStartsText('AB', 'abc'))
AnsiEndsText|B(AnsiEndsText('C', 'abc'))
ContainsStr|B(ContainsStr('abc', 'B'))
ContainsText|B(ContainsText('abcdef', 'CD'))
AnsiContainsStr|B(AnsiContainsStr('abc', 'bc'))
AnsiContainsText|B(AnsiContainsText('Hello World', 'WORLD'))
AnsiContainsText|B(AnsiContainsText('Hello', 'xyz'))
PosEx|PosEx('a', 'banana', 3)
PosEx|PosEx('a', 'banana')
PosEx|PosEx('a', 'banana', 10)
AnsiReplaceStr|AnsiReplaceStr('a.b.c', '.', '::')
ReplaceStr|ReplaceStr('aAa', 'a', 'x')
AnsiReplaceText|AnsiReplaceText('aAa', 'a', 'x')
ReplaceText|ReplaceText('Hello hello', 'HELLO', 'bye')
IfThen|IfThen(True, 'yes', 'no')
IfThen|IfThen(False, 'yes', 'no')
IfThen|'[' + IfThen(False, 'yes') + ']'
SplitString|IntToStr(Length(SplitString('a, b, , c', ', '))) + ' ' + SplitString('a, b, , c', ', ')[1] + ' [' + SplitString('a, b, , c', ', ')[2] + ']'
SplitString|Length(SplitString('a;b', ''))
SplitString|Length(SplitString('', ','))
SplitString|Length(SplitString('a,', ','))
IndexStr|IndexStr('b', ['a', 'b', 'c'])
IndexStr|IndexStr('B', ['a', 'b', 'c'])
IndexText|IndexText('B', ['a', 'b', 'c'])
AnsiIndexStr|AnsiIndexStr('c', ['a', 'b', 'c'])
AnsiIndexText|AnsiIndexText('x', ['a', 'b'])
MatchStr|B(MatchStr('b', ['a', 'b']))
MatchText|B(MatchText('B', ['a', 'b']))
AnsiMatchStr|B(AnsiMatchStr('B', ['a', 'b']))
AnsiMatchText|B(AnsiMatchText('B', ['a', 'b']))
PadLeft|'[' + PadLeft('ab', 5) + ']'
PadRight|'[' + PadRight('ab', 5) + ']'
PadRight|'[' + PadRight('abcdef', 3) + ']'
PadCenter|'[' + PadCenter('ab', 7) + ']'
PadCenter|'[' + PadCenter('abc', 6) + ']'
AddChar|AddChar('0', '42', 5)
AddCharR|AddCharR('.', '42', 5)
StuffString|StuffString('abcdef', 2, 3, 'XY')
StuffString|StuffString('abc', 10, 1, 'Z')
DelSpace|DelSpace(' a b  c ')
DelChars|DelChars('a-b-c', '-')
DelSpace1|'[' + DelSpace1('a   b  c ') + ']'
Tab2Space|'[' + Tab2Space('a'#9'b', 3) + ']'
Copy2Space|Copy2Space('hello world')
Copy2Space|Copy2Space('hello')
Copy2Symb|Copy2Symb('key=value', '=')
Copy2SymbDel|!s1 := 'key=value'; s2 := Copy2SymbDel(s1, '='); WriteLn(s2, ' ', s1)
Copy2SymbDel|!s1 := 'novalue'; s2 := Copy2SymbDel(s1, '='); WriteLn(s2, ' [', s1, ']')
Copy2SpaceDel|!s1 := 'one   two three'; s2 := Copy2SpaceDel(s1); WriteLn(s2, '|', s1)
WordCount|WordCount('  the quick  brown ', [' '])
WordCount|WordCount('', [' '])
WordPosition|WordPosition(2, 'the quick brown', [' '])
WordPosition|WordPosition(5, 'the quick brown', [' '])
ExtractWord|ExtractWord(3, 'a,b;c', [',', ';'])
ExtractWord|'[' + ExtractWord(4, 'a,b;c', [',', ';']) + ']'
ExtractWordPos|!s1 := ExtractWordPos(2, 'ab  cd', [' '], n1); WriteLn(s1, ' ', n1)
ExtractDelimited|'[' + ExtractDelimited(2, 'a,,c', [',']) + '] [' + ExtractDelimited(3, 'a,,c', [',']) + ']'
IsWordPresent|B(IsWordPresent('brown', 'the quick brown fox', [' ']))
IsWordPresent|B(IsWordPresent('row', 'the quick brown fox', [' ']))
IsEmptyStr|B(IsEmptyStr('  '#9, [' ', #9]))
IsEmptyStr|B(IsEmptyStr(' x', [' ']))
TrimSet|TrimSet('xxabcxx', ['x'])
TrimLeftSet|TrimLeftSet('xxabcxx', ['x'])
TrimRightSet|TrimRightSet('xxabcxx', ['x'])
RemovePadChars|!s1 := '--a--'; RemovePadChars(s1, ['-']); WriteLn(s1)
RemoveLeadingChars|!s1 := '--a--'; RemoveLeadingChars(s1, ['-']); WriteLn(s1)
RemoveTrailingChars|!s1 := '--a--'; RemoveTrailingChars(s1, ['-']); WriteLn(s1)
NPos|NPos('a', 'banana', 2)
NPos|NPos('a', 'banana', 4)
RPos|RPos('an', 'banana')
RPos|RPos('x', 'banana')
RPosEx|RPosEx('an', 'banana', 3)
PosSet|PosSet(['n', 'x'], 'banana')
PosSet|PosSet('xyz', 'banana')
Hex2Dec|Hex2Dec('FF')
Hex2Dec|Hex2Dec('$10')
Hex2Dec|Hex2Dec('G')
Hex2Dec64|Hex2Dec64('FFFFFFFFFF')
Dec2Numb|Dec2Numb(255, 10, 2)
Dec2Numb|Dec2Numb(255, 1, 16)
Numb2Dec|Numb2Dec('ff', 16)
Numb2Dec|Numb2Dec('777', 8)
IntToBin|IntToBin(5, 8)
IntToBin|IntToBin(-1, 4)
IntToBin|IntToBin(255, 12, 4)
IntToRoman|IntToRoman(1994)
IntToRoman|'[' + IntToRoman(0) + ']'
RomanToInt|RomanToInt('MCMXCIV')
RomanToInt|RomanToInt('xiv')
RomanToInt|RomanToInt('ABC')
RomanToIntDef|RomanToIntDef('Q', -1)
TryRomanToInt|!if TryRomanToInt('XL', i1) then WriteLn(i1)
Soundex|Soundex('Robert')
Soundex|Soundex('Tymczak')
Soundex|Soundex('Ashcraft')
Soundex|Soundex('Pfister', 6)
SoundexSimilar|B(SoundexSimilar('Robert', 'Rupert'))
SoundexCompare|Sign(SoundexCompare('Robert', 'Tymczak'))
SoundexProc|B(SoundexProc('Smith', 'Smyth'))
ResemblesText|B(ResemblesText('Smith', 'Smyth'))
AnsiResemblesText|B(AnsiResemblesText('Smith', 'Jones'))
XorString|Length(XorString('k', 'abc'))
XorEncode|XorEncode('key', 'abc')
XorDecode|XorDecode('key', XorEncode('key', 'hello'))
PosSetEx|PosSetEx(['a'], 'banana', 3)
PosSetEx|PosSetEx('nx', 'banana', 4)
PosSetEx|PosSetEx('b', 'banana', 9)
Numb2USA|Numb2USA('1234567')
Numb2USA|Numb2USA('123')
Numb2USA|Numb2USA('1234')
AnsiProperCase|AnsiProperCase('hELLO wORLD-foo', [' ', '-'])
)~"},
    {"DateUtils", "SysUtils, Types, DateUtils", R"~(
YearOf|YearOf(D1)
MonthOf|MonthOf(D1)
DayOf|DayOf(D1)
HourOf|HourOf(D1)
MinuteOf|MinuteOf(D1)
SecondOf|SecondOf(D1)
MilliSecondOf|MilliSecondOf(D1)
MonthOfTheYear|MonthOfTheYear(D2)
DayOfTheMonth|DayOfTheMonth(D2)
HourOfTheDay|HourOfTheDay(D1)
MinuteOfTheHour|MinuteOfTheHour(D1)
SecondOfTheMinute|SecondOfTheMinute(D1)
MilliSecondOfTheSecond|MilliSecondOfTheSecond(D1)
DayOfTheWeek|DayOfTheWeek(D1)
DayOfTheWeek|DayOfTheWeek(EncodeDate(2024, 3, 3))
DayOfTheYear|DayOfTheYear(D1)
DayOfTheYear|DayOfTheYear(EncodeDate(2024, 12, 31))
WeekOf|WeekOf(D1)
WeekOf|WeekOf(EncodeDate(2021, 1, 1))
WeekOf|WeekOf(EncodeDate(2020, 12, 31))
WeekOf|WeekOf(EncodeDate(2024, 12, 30))
WeekOfTheYear|WeekOfTheYear(EncodeDate(2027, 1, 1))
WeekOfTheMonth|WeekOfTheMonth(D1)
WeekOfTheMonth|WeekOfTheMonth(EncodeDate(2024, 6, 1))
NthDayOfWeek|NthDayOfWeek(D1)
DaysInYear|DaysInYear(D1)
DaysInMonth|DaysInMonth(D1)
WeeksInYear|WeeksInYear(EncodeDate(2020, 6, 1))
HourOfTheYear|HourOfTheYear(D1)
MinuteOfTheYear|MinuteOfTheYear(D1)
SecondOfTheYear|SecondOfTheYear(D1)
MilliSecondOfTheYear|MilliSecondOfTheYear(D1)
HourOfTheMonth|HourOfTheMonth(D1)
MinuteOfTheMonth|MinuteOfTheMonth(D1)
SecondOfTheMonth|SecondOfTheMonth(D1)
MilliSecondOfTheMonth|MilliSecondOfTheMonth(D1)
HourOfTheWeek|HourOfTheWeek(D1)
MinuteOfTheWeek|MinuteOfTheWeek(D1)
SecondOfTheWeek|SecondOfTheWeek(D1)
MilliSecondOfTheWeek|MilliSecondOfTheWeek(D1)
MinuteOfTheDay|MinuteOfTheDay(D1)
SecondOfTheDay|SecondOfTheDay(D1)
MilliSecondOfTheDay|MilliSecondOfTheDay(D1)
SecondOfTheHour|SecondOfTheHour(D1)
MilliSecondOfTheHour|MilliSecondOfTheHour(D1)
MilliSecondOfTheMinute|MilliSecondOfTheMinute(D1)
IsInLeapYear|B(IsInLeapYear(D1))
IsPM|B(IsPM(D1))
IsPM|B(IsPM(D2))
IsSameDay|B(IsSameDay(D1, DateOf(D1)))
IsSameMonth|B(IsSameMonth(D1, D2))
IsToday|B(IsToday(Now))
PreviousDayOfWeek|PreviousDayOfWeek(1)
PreviousDayOfWeek|PreviousDayOfWeek(8)
DaysInAYear|DaysInAYear(1900)
DaysInAMonth|DaysInAMonth(2024, 2)
WeeksInAYear|WeeksInAYear(2026)
WeeksInAYear|WeeksInAYear(2024)
Today|B(Today = Date)
Yesterday|B(Yesterday = Date - 1)
Tomorrow|B(Tomorrow = Date + 1)
DateOf|T(DateOf(D1))
TimeOf|T(TimeOf(D1))
StartOfTheYear|T(StartOfTheYear(D1))
EndOfTheYear|T(EndOfTheYear(D1))
StartOfTheMonth|T(StartOfTheMonth(D1))
EndOfTheMonth|T(EndOfTheMonth(D1))
EndOfTheMonth|T(EndOfTheMonth(EncodeDate(2023, 2, 10)))
StartOfTheWeek|T(StartOfTheWeek(D1))
EndOfTheWeek|T(EndOfTheWeek(D1))
StartOfTheDay|T(StartOfTheDay(D1))
EndOfTheDay|T(EndOfTheDay(D1))
StartOfAYear|T(StartOfAYear(2025))
EndOfAYear|T(EndOfAYear(2025))
StartOfAMonth|T(StartOfAMonth(2025, 2))
EndOfAMonth|T(EndOfAMonth(2024, 2))
StartOfAWeek|T(StartOfAWeek(2024, 1))
StartOfAWeek|T(StartOfAWeek(2024, 10, 3))
EndOfAWeek|T(EndOfAWeek(2024, 1))
StartOfADay|T(StartOfADay(2024, 60))
StartOfADay|T(StartOfADay(2024, 3, 1))
EndOfADay|T(EndOfADay(2024, 60))
EndOfADay|T(EndOfADay(2024, 3, 1))
WithinPastYears|B(WithinPastYears(D1, D2, 0))
WithinPastMonths|B(WithinPastMonths(D1, D2, 3))
WithinPastWeeks|B(WithinPastWeeks(D1, D2, 16))
WithinPastDays|B(WithinPastDays(D1, D2, 116))
WithinPastHours|B(WithinPastHours(D1, D2, 10))
WithinPastMinutes|B(WithinPastMinutes(D1, D2, 100000000))
WithinPastSeconds|B(WithinPastSeconds(D1, D1, 0))
WithinPastMilliSeconds|B(WithinPastMilliSeconds(D1, IncMilliSecond(D1, 5), 4))
YearsBetween|YearsBetween(D1, EncodeDate(2000, 3, 1))
YearsBetween|YearsBetween(EncodeDate(2024, 2, 28), EncodeDate(2023, 3, 1), True)
YearsBetween|YearsBetween(EncodeDate(2024, 2, 28), EncodeDate(2023, 3, 1))
MonthsBetween|MonthsBetween(D1, D2)
MonthsBetween|MonthsBetween(EncodeDate(2024, 3, 31), EncodeDate(2024, 1, 31), True)
WeeksBetween|WeeksBetween(D1, D2)
DaysBetween|DaysBetween(D1, D2)
DaysBetween|DaysBetween(D2, D1)
HoursBetween|HoursBetween(D1, D2)
HoursBetween|HoursBetween(EncodeTime(10, 0, 0, 0), EncodeTime(12, 59, 59, 999))
MinutesBetween|MinutesBetween(D2, D1)
SecondsBetween|SecondsBetween(D1, D2)
MilliSecondsBetween|MilliSecondsBetween(D1, IncMilliSecond(D1, 1234))
PeriodBetween|!PeriodBetween(D1, D2, w1, w2, w3); WriteLn(w1, ' ', w2, ' ', w3)
PeriodBetween|!PeriodBetween(EncodeDate(2020, 1, 31), EncodeDate(2024, 3, 1), w1, w2, w3); WriteLn(w1, ' ', w2, ' ', w3)
YearSpan|F(YearSpan(D1, D2))
MonthSpan|F(MonthSpan(D1, D2))
WeekSpan|F(WeekSpan(D1, D2))
DaySpan|F(DaySpan(D1, D2))
HourSpan|F(HourSpan(D1, D2))
MinuteSpan|F(MinuteSpan(D1, D2))
SecondSpan|F(SecondSpan(D1, D2))
MilliSecondSpan|F(MilliSecondSpan(D1, D2))
IncYear|T(IncYear(D1))
IncYear|T(IncYear(D1, -4))
IncWeek|T(IncWeek(D1, 2))
IncDay|T(IncDay(D1, -60))
IncHour|T(IncHour(D1, 11))
IncMinute|T(IncMinute(D1))
IncMinute|T(IncMinute(D1, -1500))
IncSecond|T(IncSecond(D1, 3600 * 24 + 1))
IncMilliSecond|T(IncMilliSecond(D1, 750))
EncodeDateTime|T(EncodeDateTime(2024, 12, 31, 23, 59, 59, 999))
EncodeDateTime|T(EncodeDateTime(2024, 13, 1, 0, 0, 0, 0))
TryEncodeDateTime|B(TryEncodeDateTime(2024, 2, 30, 0, 0, 0, 0, D3))
DecodeDateTime|!DecodeDateTime(D1, w1, w2, w3, w4, w5, w6, w7); WriteLn(w1, ' ', w2, ' ', w3, ' ', w4, ' ', w5, ' ', w6, ' ', w7)
EncodeDateWeek|T(EncodeDateWeek(2024, 9, 4))
EncodeDateWeek|T(EncodeDateWeek(2024, 60))
TryEncodeDateWeek|!if TryEncodeDateWeek(2021, 1, D3) then WriteLn(T(D3))
DecodeDateWeek|!DecodeDateWeek(EncodeDate(2021, 1, 3), w1, w2, w3); WriteLn(w1, ' ', w2, ' ', w3)
IsValidDateWeek|B(IsValidDateWeek(2020, 53, 1))
IsValidDateWeek|B(IsValidDateWeek(2021, 53, 1))
EncodeDateDay|T(EncodeDateDay(2024, 366))
EncodeDateDay|T(EncodeDateDay(2023, 366))
TryEncodeDateDay|B(TryEncodeDateDay(2023, 0, D3))
DecodeDateDay|!DecodeDateDay(D1, w1, w2); WriteLn(w1, ' ', w2)
IsValidDateDay|B(IsValidDateDay(2024, 366))
EncodeDateMonthWeek|T(EncodeDateMonthWeek(2024, 2, 2, 3))
EncodeDateMonthWeek|T(EncodeDateMonthWeek(2024, 2, 9, 3))
TryEncodeDateMonthWeek|B(TryEncodeDateMonthWeek(2024, 13, 1, 1, D3))
DecodeDateMonthWeek|!DecodeDateMonthWeek(D1, w1, w2, w3, w4); WriteLn(w1, ' ', w2, ' ', w3, ' ', w4)
DecodeDateMonthWeek|!DecodeDateMonthWeek(EncodeDate(2024, 9, 1), w1, w2, w3, w4); WriteLn(w1, ' ', w2, ' ', w3, ' ', w4)
IsValidDateMonthWeek|B(IsValidDateMonthWeek(2024, 2, 5, 7))
EncodeDayOfWeekInMonth|T(EncodeDayOfWeekInMonth(2024, 11, 4, 4))
EncodeDayOfWeekInMonth|T(EncodeDayOfWeekInMonth(2024, 2, 5, 1))
TryEncodeDayOfWeekInMonth|B(TryEncodeDayOfWeekInMonth(2024, 2, 5, 4, D3))
DecodeDayOfWeekInMonth|!DecodeDayOfWeekInMonth(D1, w1, w2, w3, w4); WriteLn(w1, ' ', w2, ' ', w3, ' ', w4)
IsValidDate|B(IsValidDate(2024, 2, 29))
IsValidDate|B(IsValidDate(2023, 2, 29))
IsValidTime|B(IsValidTime(24, 0, 0, 0))
IsValidTime|B(IsValidTime(23, 60, 0, 0))
IsValidDateTime|B(IsValidDateTime(2024, 2, 29, 23, 59, 59, 999))
TryEncodeTimeInterval|!if TryEncodeTimeInterval(30, 15, 0, 0, D3) then WriteLn(F(D3))
EncodeTimeInterval|F(EncodeTimeInterval(1, 60, 0, 0))
RecodeYear|T(RecodeYear(D1, 2023))
RecodeMonth|T(RecodeMonth(D1, 4))
RecodeDay|T(RecodeDay(D1, 1))
RecodeDay|T(RecodeDay(D1, 30))
RecodeDay|T(RecodeDay(EncodeDate(2024, 4, 10), 31))
RecodeHour|T(RecodeHour(D1, 0))
RecodeHour|T(RecodeHour(D1, 24))
RecodeMinute|T(RecodeMinute(D1, 59))
RecodeSecond|T(RecodeSecond(D1, 0))
RecodeMilliSecond|T(RecodeMilliSecond(D1, 999))
RecodeDate|T(RecodeDate(D1, 2000, 1, 2))
RecodeTime|T(RecodeTime(D1, 1, 2, 3, 4))
RecodeDateTime|T(RecodeDateTime(D1, RecodeLeaveFieldAsIs, 6, RecodeLeaveFieldAsIs, 5, RecodeLeaveFieldAsIs, RecodeLeaveFieldAsIs, 0))
TryRecodeDateTime|B(TryRecodeDateTime(D1, 2023, RecodeLeaveFieldAsIs, RecodeLeaveFieldAsIs, 0, 0, 0, 0, D3))
CompareDateTime|CompareDateTime(D1, D2)
CompareDateTime|CompareDateTime(D1, D1)
CompareDate|CompareDate(D1, DateOf(D1))
CompareDate|CompareDate(D2, D1)
CompareTime|CompareTime(D1, D2)
SameDateTime|B(SameDateTime(D1, IncMilliSecond(D1, 1)))
SameDate|B(SameDate(D1, StartOfTheDay(D1)))
SameTime|B(SameTime(D1, D1 + 1))
DateTimeInRange|B(DateTimeInRange(D1, D2, D1))
DateTimeInRange|B(DateTimeInRange(D1, D2, D1, False))
DateInRange|B(DateInRange(D1, D2, D1))
TimeInRange|B(TimeInRange(D1, EncodeTime(12, 0, 0, 0), EncodeTime(14, 0, 0, 0)))
DateTimeToJulianDate|F(DateTimeToJulianDate(D3))
JulianDateToDateTime|T(JulianDateToDateTime(2460000.5))
DateTimeToModifiedJulianDate|F(DateTimeToModifiedJulianDate(D3))
ModifiedJulianDateToDateTime|T(ModifiedJulianDateToDateTime(60000))
DateTimeToUnix|DateTimeToUnix(D1)
UnixToDateTime|T(UnixToDateTime(1700000000))
UnixToDateTime|T(UnixToDateTime(-86400))
TryJulianDateToDateTime|!if TryJulianDateToDateTime(2451545.25, D3) then WriteLn(T(D3))
JulianDateToDateTime|T(JulianDateToDateTime(-1e9))
DateTimeToJulianDate|F(DateTimeToJulianDate(D1))
DateTimeToModifiedJulianDate|F(DateTimeToModifiedJulianDate(D2))
TryModifiedJulianDateToDateTime|!if TryModifiedJulianDateToDateTime(60000.25, D3) then WriteLn(T(D3))
DateTimeToMac|DateTimeToMac(D1)
MacToDateTime|T(MacToDateTime(3000000000))
MacTimeStampToUnix|MacTimeStampToUnix(3000000000)
UnixTimeStampToMac|UnixTimeStampToMac(1700000000)
DateTimeToDosDateTime|DateTimeToDosDateTime(D1)
DosDateTimeToDateTime|T(DosDateTimeToDateTime(DateTimeToDosDateTime(D1)))
DosDateTimeToDateTime|T(DosDateTimeToDateTime(0))
InvalidDateTimeError|!InvalidDateTimeError(2024, 2, 30, 1, 2, 3, 4); WriteLn('no error')
InvalidDateTimeError|!InvalidDateTimeError(2024, RecodeLeaveFieldAsIs, 30, 1, 2, 3, 4); WriteLn('no error')
InvalidDateWeekError|!InvalidDateWeekError(2024, 60, 1); WriteLn('no error')
InvalidDateDayError|!InvalidDateDayError(2023, 366); WriteLn('no error')
InvalidDateMonthWeekError|!InvalidDateMonthWeekError(2024, 2, 7, 1); WriteLn('no error')
InvalidDayOfWeekInMonthError|!InvalidDayOfWeekInMonthError(2024, 2, 6, 1); WriteLn('no error')
)~"},
    {"Math", "SysUtils, Types, Math", R"~(
Max|Max(3, 9)
Max|F(Max(2.5, -1.0))
Min|Min(3, 9)
Min|F(Min(2.5, -1.0))
Power|F(Power(2, 10))
Power|F(Power(2, 0.5))
Power|F(Power(-8, 1/3))
Power|F(Power(0, 0))
IntPower|F(IntPower(2, -2))
Ceil|Ceil(2.1)
Ceil|Ceil(-2.1)
Floor|Floor(-2.1)
Ceil64|Ceil64(1e12 + 0.5)
Floor64|Floor64(-1e12 - 0.5)
Log10|F(Log10(1000))
Log2|F(Log2(1024))
LogN|F(LogN(3, 81))
LnXP1|F(LnXP1(0.5))
Tan|F(Tan(1))
Cotan|F(Cotan(1))
Cot|F(Cot(0.5))
Secant|F(Secant(1))
Sec|F(Sec(0.5))
Cosecant|F(Cosecant(1))
Csc|F(Csc(0.5))
ArcSin|F(ArcSin(0.5))
ArcCos|F(ArcCos(0.5))
CosH|F(CosH(1))
SinH|F(SinH(1))
TanH|F(TanH(0.5))
ArcCosH|F(ArcCosH(2))
ArcSinH|F(ArcSinH(2))
ArcTanH|F(ArcTanH(0.5))
ArCosH|F(ArCosH(3))
ArSinH|F(ArSinH(3))
ArTanH|F(ArTanH(0.25))
ArcTan2|F(ArcTan2(1, -1))
ArcTan2|F(ArcTan2(0, 0))
SinCos|!SinCos(1, x1, x2); WriteLn(F(x1), ' ', F(x2))
Hypot|F(Hypot(3, 4))
FMod|F(FMod(7.5, 2))
FMod|F(FMod(-7.5, 2))
Ldexp|F(Ldexp(1.5, 4))
Frexp|!Frexp(12.0, e1, i1); WriteLn(F(e1), ' ', i1)
RoundTo|F(RoundTo(1.2345, -2))
RoundTo|F(RoundTo(1234.5, 2))
SimpleRoundTo|F(SimpleRoundTo(1.235))
SimpleRoundTo|F(SimpleRoundTo(-1.2345, -3))
Sign|Sign(-5.0)
Sign|Sign(0)
InRange|B(InRange(5, 1, 10))
InRange|B(InRange(11, 1, 10))
EnsureRange|EnsureRange(15, 0, 10)
EnsureRange|F(EnsureRange(-0.5, 0.0, 1.0))
DegToRad|F(DegToRad(180))
RadToDeg|F(RadToDeg(Pi / 4))
GradToRad|F(GradToRad(100))
RadToGrad|F(RadToGrad(Pi))
DegToGrad|F(DegToGrad(90))
GradToDeg|F(GradToDeg(50))
CycleToRad|F(CycleToRad(0.25))
RadToCycle|F(RadToCycle(Pi))
DegNormalize|F(DegNormalize(-30))
DegNormalize|F(DegNormalize(725))
Sum|F(Sum(da))
Sum|F(Sum([1.0, 2.0, 3.5]))
SumInt|SumInt(ia)
SumOfSquares|F(SumOfSquares(da))
SumsAndSquares|!SumsAndSquares(da, e1, e2); WriteLn(F(e1), ' ', F(e2))
Mean|F(Mean(da))
Mean|F(Mean([2.0]))
Variance|F(Variance(da))
TotalVariance|F(TotalVariance(da))
StdDev|F(StdDev(da))
PopnVariance|F(PopnVariance(da))
PopnStdDev|F(PopnStdDev(da))
MeanAndStdDev|!MeanAndStdDev(da, e1, e2); WriteLn(F(e1), ' ', F(e2))
Norm|F(Norm(da))
MaxValue|F(MaxValue(da))
MaxValue|MaxValue(ia)
MinValue|F(MinValue(da))
MinValue|MinValue(ia)
MaxIntValue|MaxIntValue(ia)
MinIntValue|MinIntValue(ia)
DivMod|!DivMod(17, 5, w1, w2); WriteLn(w1, ' ', w2)
DivMod|!DivMod(-17, 5, i1, i2); WriteLn(i1, ' ', i2)
DivMod|!DivMod(1, 0, i1, i2); WriteLn(i1, ' ', i2)
CompareValue|CompareValue(1, 2)
CompareValue|CompareValue(2.5, 2.5)
CompareValue|CompareValue(1.0, 1.05, 0.1)
SameValue|B(SameValue(0.1 + 0.2, 0.3))
SameValue|B(SameValue(1.0, 1.1, 0.05))
IsZero|B(IsZero(1e-20))
IsZero|B(IsZero(0.01, 0.1))
IsNan|B(IsNan(NaN))
IsNan|B(IsNan(1.0))
IsInfinite|B(IsInfinite(Infinity))
IsInfinite|B(IsInfinite(-1e308))
RandomRange|B(RandomRange(5, 10) in [5..9])
RandomFrom|B(RandomFrom(ia) in [-3, 7, 12])
IfThen|IfThen(True, 1, 2)
IfThen|F(IfThen(False, 1.5, 2.5))
MaxFloat|F(MaxDouble)
MinFloat|B(MinDouble > 0)
Infinity|F(Infinity)
NegInfinity|F(NegInfinity)
NaN|F(NaN)
IntPower|F(IntPower(1.1, 25))
Power|!x1 := 1.05; WriteLn(F(Power(x1, 30)))
RandG|B(Abs(RandG(0, 0)) < 1e-300)
MomentSkewKurtosis|!MomentSkewKurtosis(da, e1, e2, e3, e4, e5, e6); WriteLn(F(e1), ' ', F(e2), ' ', F(e3), ' ', F(e4), ' ', F(e5), ' ', F(e6))
FutureValue|F(FutureValue(0.05, 10, -100, -1000, ptEndOfPeriod))
FutureValue|F(FutureValue(0.05, 10, -100, -1000, ptStartOfPeriod))
FutureValue|F(FutureValue(0, 10, -100, -1000, ptEndOfPeriod))
PresentValue|F(PresentValue(0.04, 12, -50, 0, ptEndOfPeriod))
PresentValue|F(PresentValue(0, 12, -50, 100, ptStartOfPeriod))
Payment|F(Payment(0.01, 36, 10000, 0, ptEndOfPeriod))
Payment|F(Payment(0.01, 36, 10000, 0, ptStartOfPeriod))
NumberOfPeriods|F(NumberOfPeriods(0.01, -332.14, 10000, 0, ptEndOfPeriod))
NumberOfPeriods|F(NumberOfPeriods(0.01, 100, 10000, 0, ptEndOfPeriod))
InterestRate|F(InterestRate(36, -332.14, 10000, 0, ptEndOfPeriod))
)~"},
    {"Variants", "SysUtils, Types, Variants", R"~(
VarIsNull|B(VarIsNull(Null))
VarIsNull|B(VarIsNull(v1))
VarIsEmpty|B(VarIsEmpty(Unassigned))
VarIsEmpty|B(VarIsEmpty(v1))
VarIsClear|B(VarIsClear(v2))
VarIsOrdinal|B(VarIsOrdinal(v1))
VarIsFloat|B(VarIsFloat(v2))
VarIsNumeric|B(VarIsNumeric(v3))
VarIsStr|B(VarIsStr(v3))
VarIsBool|B(VarIsBool(v1))
VarIsType|B(VarIsType(v1, varInteger))
VarType|VarType(v1)
VarType|VarType(v3)
VarType|VarType(Null)
VarTypeAsText|VarTypeAsText(varDouble)
VarTypeAsText|VarTypeAsText(varString)
VarToStr|VarToStr(v2)
VarToStr|'[' + VarToStr(Null) + ']'
VarToStrDef|VarToStrDef(Null, 'none')
VarToWideStr|VarToWideStr(v1)
VarToDateTime|T(VarToDateTime(VarFromDateTime(EncodeDate(2020, 2, 3))))
VarFromDateTime|VarType(VarFromDateTime(1.5))
VarAsType|VarToStr(VarAsType('12', varInteger) + 1)
VarAsType|VarToStr(VarAsType('x', varInteger))
VarSameValue|B(VarSameValue(v1, 42))
VarCompareValue|Ord(VarCompareValue(v1, 50))
VarIsArray|B(VarIsArray(VarArrayOf([1, 2])))
VarArrayOf|VarToStr(VarArrayOf([1, 'a', 2.5])[1])
VarArrayDimCount|VarArrayDimCount(VarArrayOf([1, 2]))
VarArrayHighBound|VarArrayHighBound(VarArrayOf([1, 2, 3]), 1)
VarArrayLowBound|VarArrayLowBound(VarArrayOf([1, 2, 3]), 1)
VarArrayCreate|VarArrayHighBound(VarArrayCreate([0, 4], varVariant), 1)
VarClear|!v4 := 5; VarClear(v4); WriteLn(B(VarIsEmpty(v4)))
Null|B(VarIsNull(Null))
Unassigned|B(VarIsEmpty(Unassigned))
VarToUnicodeStr|VarToUnicodeStr(v2)
VarToWideStrDef|VarToWideStrDef(Null, 'w')
VarToUnicodeStrDef|VarToUnicodeStrDef(v3, 'u')
VarIsError|B(VarIsError(v1))
VarIsCustom|B(VarIsCustom(v1))
VarIsByRef|B(VarIsByRef(v1))
VarIsEmptyParam|B(VarIsEmptyParam(v1))
VarInRange|B(VarInRange(v1, 40, 50))
VarEnsureRange|VarToStr(VarEnsureRange(v1, 0, 10))
)~"},
};

// Globals and helpers shared by all the programs. Pascal var parameters need a variable of the
// matching type, which is why there are Word, Integer, Double and Extended groups: DecodeDateTime
// fills w1 to w7 and MomentSkewKurtosis fills e1 to e6. Names declared here hide those of the used
// units, and Pascal ignores case, so a new name must match neither a routine under test nor F, T
// or B. The text stops before the main begin, since the date helpers are appended right after it.
// T spells out its pattern down to milliseconds, so dates do not depend on the default date
// format.
const char* const kDeclarations = R"(var
  D1, D2, D3: TDateTime; w1, w2, w3, w4, w5, w6, w7: Word; i1, i2: Integer; n1: Int64;
  x1, x2: Double; e1, e2, e3, e4, e5, e6: Extended; s1, s2: string; c1: Currency; b1: Boolean; cs: set of 0..31;
  da: array of Double; ia: array of Integer; v1, v2, v3, v4: Variant;

function F(v: Double): string;
begin
  Result := FloatToStr(v);
end;

function T(v: TDateTime): string;
begin
  Result := FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', v);
end;

function B(v: Boolean): string;
begin
  if v then Result := 'TRUE' else Result := 'FALSE';
end;
)";

// Runs once, ahead of the first call and outside the try blocks, so changes made by a call are not
// undone for the next one. D1 is a leap day with a non-zero value in every time field. From D2 to
// D1 there are 25 + 31 + 31 + 29 = 116 days and 5:45:30.250, which puts WithinPastDays(D1, D2,
// 116) right at its limit. v1 is filled through the Integer variable i1, so its variant type comes
// from that declaration and not from a literal; later writes to i1 leave v1 at 42.
const char* const kSetUp = R"(  D1 := EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
  D2 := EncodeDate(2023, 11, 5) + EncodeTime(8, 0, 0, 0);
  D3 := EncodeDate(2021, 1, 1);
  cs := [1, 3];
  SetLength(da, 4); da[0] := 1.5; da[1] := -2; da[2] := 4.25; da[3] := 10;
  SetLength(ia, 3); ia[0] := 7; ia[1] := -3; ia[2] := 12;
  i1 := 42; v1 := i1; v2 := 2.5; v3 := 'text'; n1 := 123;
)";

// One parsed line of a Calls table. Its index in the vector is also the index of its output line
// in both runs, so the vector must not be sorted, filtered or stripped of duplicates between
// building the program and comparing the results.
struct TCall {
    // Spelled as in the table; it is lower-cased only for the library lookup. It is also placed
    // inside a Pascal string literal as the output tag, so it must not contain a single quote.
    std::string Routine;
    // Everything after the first bar, with the leading "!" of a statement call still in place.
    // Program strips that mark when it builds the source, while failure messages show the code as
    // it stands in the table.
    std::string Code;
};

// Turns a Calls text into calls in their written order, keeping repeated routines as separate
// entries. Nothing is trimmed or checked here: a misspelt routine shows up later, when the library
// lookup fails, and a faulty expression when the reference program is compiled.
std::vector<TCall> ParseCalls(const char* text) {
    std::vector<TCall> calls;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first bar separates the two parts, so the code may contain more of them. In
        // "FmtStr|!FmtStr(s1, '%5.1f|%-3d|', [3.14159, 9]); WriteLn(s1)" the bar is found at index
        // 6, which gives the routine "FmtStr" and leaves both bars of the format string in the
        // code.
        size_t bar = line.find('|');
        // The raw strings begin with a line break right after the opening bracket, so the first
        // line read is empty; it is passed over here. Without this, find's npos would be used as a
        // length and an offset below: the whole line would become the routine and, as npos + 1
        // wraps to 0, the code as well.
        if (bar == std::string::npos) continue;
        // When the bar is the last character, bar + 1 equals the line's length, which substr
        // accepts and answers with an empty string, so no exception is thrown here.
        calls.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return calls;
}

// Each call writes its tag before it runs, so a call that raises shows the exception on its own line in
// both runtimes.
std::string Program(const TUnitCalls& unit, const std::vector<TCall>& calls) {
    // Collects one try block for each call, in table order. A block per call keeps a raised
    // exception local: the calls after it still run, and the line count still agrees with the
    // number of calls.
    std::string body;
    for (const TCall& c : calls) {
        // Picks between the two forms of a call. "Abs|Abs(-7)" becomes WriteLn(Abs(-7)), while
        // "Randomize|!Randomize; WriteLn('done')" is used as it is, less the "!". A statement call
        // must end its line on every path: in "if TryStrToInt('77', i1) then WriteLn(i1)" a False
        // result would write nothing, the next tag would land on the same line, and the reference
        // output would come up one line short.
        std::string statement = c.Code[0] == '!' ? c.Code.substr(1) : "WriteLn(" + c.Code + ")";
        // The tag is written with Write, so the result or the exception text completes the same
        // line: Abs(-7) gives "Abs|7", and StrToInt('12a') gives "StrToInt|" followed by what Fail
        // returns. The semicolon after the statement is added here, so table entries leave theirs
        // out. Calls meant to raise are thus compared like the others, including Abort, whose
        // EAbort descends from Exception. In "MkDir('/no/such/dir/x'); WriteLn('made')" the word
        // appears only if MkDir did not raise.
        body += "  try\n    Write('" + c.Routine + "|');\n    " + statement +
                ";\n  except\n    on E: Exception do WriteLn(Fail(E));\n  end;\n";
    }
    // Fail writes an exception as the date tests do (our encoding errors name the date without fpc's last word).
    return std::string("program oracle;\n{$mode objfpc}{$H+}\nuses ") + unit.Uses + ";\n" + kDeclarations +
           datetest::PascalHelpers + "\nbegin\n" + kSetUp + body + "end.\n";
}

// Splits a program's output so that line i belongs to call i. Empty lines in the middle are kept,
// since dropping one would move all later lines up by one. A final line break adds no empty entry,
// and a last line without a break is still returned, so output cut off in mid-line keeps its last
// piece. Empty output gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // The size of this vector has meaning to the caller: for the reference run it must equal the
    // number of calls, while for the script run a shorter vector is accepted and filled up during
    // the comparison.
    return lines;
}

// The tally for one routine of one unit. Several calls of a routine share a row, so Matching runs
// from 0 up to Calls, and the routine agrees with the reference throughout when the two are equal.
struct TRoutineRow {
    // Kept apart from the map key, so the table can print routine and unit as separate columns
    // without splitting the key at its dot.
    std::string Routine;
    std::string Unit;
    // Must start at 0, as rows are default-made by the map on first use and then only incremented.
    // The four Copy lines of the System unit, for example, bring this to 4.
    int Calls = 0;
    // Raised only when the two output lines are equal as text. A call for which the script wrote
    // no line counts in Calls but not here.
    int Matching = 0;
};

// For each unit the test parses the calls, checks that the library binds them, builds one source
// text, runs it under both runtimes and compares the outputs line by line. The two kinds of check
// differ on purpose: EXPECT and ADD_FAILURE record a difference and go on, so one run lists every
// differing call of a unit, whereas ASSERT returns from the test at once, which skips the
// remaining units and the table at the end.
TEST(RuntimeRoutineOracle, EveryBoundRoutineAnswersAsFreePascal) {
    // Done once and ahead of the loop, because the units are then fetched by name inside it.
    RegisterRuntimeLibraries();
    // Declared outside the loop, so one directory serves all the units; the unit name in each file
    // name keeps the programs apart.
    testkit::TempDir dir;
    // Keyed by "Unit.Routine" and not by the routine alone, because some names belong to more than
    // one unit: IfThen is called for both StrUtils and Math, and LowerCase for both System and
    // SysUtils. A shared row would mix the counts of two different implementations.
    std::map<std::string, TRoutineRow> table;
    // Keys in the order of their first call. The map sorts its keys, which would put DateUtils
    // ahead of System in the table; this list keeps the order in which units and routines are
    // written above.
    std::vector<std::string> order;
    for (const TUnitCalls& unit : kUnits) {
        std::vector<TCall> calls = ParseCalls(unit.Calls);
        // Used only to check the bindings. The script itself runs through RunScriptRunner and gets
        // its units from the uses clause of the generated source.
        const TatLibrary* lib = LoadScripterLibrary(unit.Unit);
        // The pointer is dereferenced for each call just below, so a null one has to end the test
        // here and not merely be recorded.
        ASSERT_NE(lib, nullptr) << unit.Unit;
        // A correct answer alone does not show which library gave it: LeftStr, for instance, is
        // listed under both SysUtils and StrUtils, and a program using both units could get it
        // from either. Looking each name up in this unit's own library settles that. The name is
        // lower-cased for the lookup, and a missing one is only recorded, so the programs still
        // run and show how the call behaves.
        for (const TCall& c : calls)
            EXPECT_NE(lib->Find(LowerCase(c.Routine)), nullptr) << c.Routine << " is not bound by " << unit.Unit;
        // Built once and handed to both sides, so a difference in the output cannot come from a
        // difference in the source.
        std::string source = Program(unit, calls);
        // Starts at -1, as does the script's status below, so that neither variable is read
        // uninitialised should a run leave it unset.
        int theirStatus = -1;
        // The reference answers, split into lines. They are taken from a fresh run each time and
        // not from stored results, so a new call needs no expected value written next to it.
        std::vector<std::string> theirs = Lines(testkit::RunPascal(source, &theirStatus));
        std::string file = dir.File(std::string("oracle_") + unit.Unit + ".pas");
        // Has to come before the script run, which is given only the path of this file.
        testkit::WriteFileBytes(file, source);
        int status = -1;
        // The quotes keep a path with spaces together as one argument. "2>&1" joins the error
        // stream to the normal output, so a message the runner writes there becomes part of the
        // compared lines and turns up in the failure text instead of being lost.
        std::vector<std::string> ours = Lines(testing::RunScriptRunner("'" + file + "' 2>&1", &status));
        // Compares the two exit statuses with each other and does not ask for zero. It is an
        // EXPECT, so when the script stops early the comparison below still runs and shows at
        // which call the lines begin to differ.
        EXPECT_EQ(status, theirStatus) << unit.Unit;
        // Guards the pairing by position and keeps theirs[i] within bounds below. The count is
        // wrong when the reference program did not compile or stopped early, or when a statement
        // call wrote no line or more than one; from that point on, lines would be held against the
        // wrong calls. Only the reference side is held to this, since a short script output is a
        // result to report.
        ASSERT_EQ(theirs.size(), calls.size()) << unit.Unit << ": the reference program wrote other lines";
        // Walks the calls, the reference lines and the script lines by one index. An extra line in
        // the script's output can shift all those after it, so the first failure of a unit is the
        // one to read first.
        for (size_t i = 0; i < calls.size(); ++i) {
            const std::string& routine = calls[i].Routine;
            std::string key = std::string(unit.Unit) + "." + routine;
            // Makes a zeroed row on the first call of a routine and leaves an existing row
            // untouched after that. The calls of one routine need not stand together: Power
            // appears near the top of the Math list and once more towards its end, and both places
            // count in the same row.
            auto [row, added] = table.try_emplace(key);
            // Adding the key only for a new row keeps each routine to a single line in the table,
            // however many calls it has.
            if (added) order.push_back(key);
            row->second.Routine = routine;
            row->second.Unit = unit.Unit;
            // Counted before the comparison, so calls that differ are included in the total.
            ++row->second.Calls;
            std::string mine = i < ours.size() ? ours[i] : "<no line>";
            // The whole line is compared as text, tag included and with no tolerance for numbers:
            // a float that differs in the last digit FloatToStr prints is a mismatch, and so is an
            // exception with other wording.
            if (mine == theirs[i]) ++row->second.Matching;
            else ADD_FAILURE() << unit.Unit << "." << routine << ": `" << calls[i].Code << "`\n  fpc:  " << theirs[i]
                               << "\n  ours: " << mine;
        }
    }
    // getenv returns null when the variable is not set, and then nothing is written. Recorded
    // differences do not prevent this step, so the table can show routines with fewer matches than
    // calls; only a failed ASSERT leaves the test before it.
    if (const char* path = std::getenv("ZF_ORACLE_TABLE")) {
        // Opening the stream this way replaces the contents of an existing file, so the table
        // holds the figures of this run alone.
        std::ofstream out(path);
        // Tab-separated, with the columns in the same order as the fields written for each row
        // below; the two must be changed together.
        out << "routine\tunit\tcalls\tmatching\n";
        for (const std::string& key : order) {
            // The lookup does not create rows here, because a key enters the order list only when
            // its row has just been added to the map.
            const TRoutineRow& row = table[key];
            out << row.Routine << '\t' << row.Unit << '\t' << row.Calls << '\t' << row.Matching << '\n';
        }
    }
}

} // namespace
} // namespace zf::script::routine_oracle
