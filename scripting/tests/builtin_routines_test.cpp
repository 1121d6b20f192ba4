/*
 * Runs small scripts through the scripters and compares what they write, so the built-in routines
 * are checked as a script sees them. RunLine turns a script into one string, its output or its
 * error, which the table test and the library tests compare with the expected text. Other tests
 * use TcvScripter directly, to bind an object or to look names up without calling them. The script
 * value stack is shared by the process, so the table test empties it before and after its cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "rtl/collection.h"
#include "scripting/builtin_routines.h"
#include "scripting/cv_scripter.h"
#include "scripting/default_libraries.h"
#include "scripting/script_value_stack.h"
#include "scripting/xom_scripter.h"

namespace zf {

namespace {

// What a one-line script writes, or "error: <text>" for the error it ends with.
std::string RunLine(const std::string& statements, const std::string& uses = "") {
    // A new scripter for this call, so the variables and uses clause of one script do not reach
    // the next.
    Owned<TxomScripter> s = MakeOwned<TxomScripter>();
    std::string out;
    // Lines are joined with '|', so writing 1 and then 0 gives "1|0". No separator is added while
    // out is still empty, so a blank first line leaves no trace.
    s->OnWriteLn = [&](const std::string& line) { out += (out.empty() ? "" : "|") + line; };
    // The uses text goes in front of begin, so it can hold var declarations too, and it must bring
    // its own closing semicolon.
    s->SetSourceCode(uses + "begin " + statements + " end.");
    try {
        s->Execute();
    } catch (const EatScripterRuntime& e) {
        // Lines written before the error are dropped; the result is the error text alone.
        return "error: " + e.ErrorText();
    } catch (const EScriptCompileError& e) {
        return "error: " + e.ErrorText();
    }
    return out;
}

struct TCase {
    const char* Script;
    const char* Expected;
};

} // namespace

// InShiftState looks for its first argument as a mask within the second: 1 is in 3 (1 + 2), 4 is
// not. 65535 gives FALSE although its lowest bit is set, so it does not act as a plain mask.
// ExtractTextWord counts words from 1, takes -1 as the last word and gives an empty text for 0.
TEST(BuiltInRoutines, Table) {
    ScriptStack()->ClearAll();
    // PopFromStack only reads, so the first case gets 1 twice; PullFromStack removes, so it gets 1
    // and then 0. MulDiv rounds: 10 * 3 / 4 = 7.5 gives 8, and a divisor of zero gives -1. RGB
    // puts red in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    const TCase cases[] = {
        {"PushToStack('A', 1); WriteLn(PopFromStack('a')); WriteLn(PopFromStack('A')); WriteLn(PullFromStack('a')); "
         "WriteLn(PullFromStack('A')); WriteLn(RemoveFromStack('A'));",
         "1|1|1|0|FALSE"},
        {"PushToStack('B', 'x'); WriteLn(RemoveFromStack('b')); PushToStack('C', 2); ClearStack; WriteLn(PopFromStack('C'));",
         "TRUE|0"},
        {"WriteLn(WideFormat('%d %s', VarArrayOf([1, 'a'])));", "1 a"},
        {"WriteLn(WideFormat('%.2f|%s|%d', VarArrayOf([2.5, ToWideString('w'), 7])));", "2.50|w|7"},
        {"WriteLn(WideFormat('%d', VarArrayCreate([0, 1, 0, 1], varVariant)));",
         "error: Format function expects second argument as a variant vector"},
        {"WriteLn(WideFormat('%d', 5));", "error: Format function expects second argument as a variant vector"},
        {"WriteLn(WideFormat('%s', VarArrayOf([Null])));", "error: Illegal argument to Format function"},
        {"WriteLn(InShiftState(1, 3)); WriteLn(InShiftState(4, 3)); WriteLn(InShiftState(1, 65535));", "TRUE|FALSE|FALSE"},
        {"WriteLn(ExtractTextWord('one two three', -1) + ',' + ExtractTextWord('one two', 0) + ',' + "
         "ExtractTextWord('one two', 2));",
         "three,,two"},
        {"WriteLn(RandomNumber(1)); WriteLn(RandomNumber(1));", "0|0"},
        {"WriteLn(RGB(1, 2, 3)); WriteLn(GetRValue($030201)); WriteLn(GetGValue($030201)); WriteLn(GetBValue($030201));",
         "197121|1|2|3"},
        {"WriteLn(ColorSchemeColor($336699, 0)); WriteLn(ColorSchemeColor($336699, 9) = ColorSchemeColor($336699, 5));",
         "3368601|TRUE"},
        {"WriteLn(MulDiv(10, 3, 4)); WriteLn(MulDiv(1, 1, 0)); WriteLn(Max(3, 7)); WriteLn(Min(3, 7));", "8|-1|7|3"},
        {"WriteLn(StrTran('a.b.c', '.', '/')); WriteLn(iif(False, 1, 'no'));", "a/b/c|no"},
        {"WriteLn(ToInteger('12') + 1); WriteLn(Int64ToStr(ToInt64('9000000000') + 1));", "13|9000000001"},
        {"WriteLn(WrapTextCols('aaa bbb ccc', 7) = 'aaa bbb' + #13#10 + 'ccc');", "TRUE"},
        {"WriteLn(IsLinux); WriteLn(IsWindows); WriteLn(OperatingSystem);", "TRUE|FALSE|3"},
        {"WriteLn(FileModified('/no/such/file') = 0);", "TRUE"},
        {"WriteLn(ClassNameOf(nil) = '');", "TRUE"},
        {"WriteLn(VarTypeAsString('x'));", "String"},
    };
    // The script is added to a failure's message, because all cases fail at the same source line.
    for (const TCase& c : cases) EXPECT_EQ(RunLine(c.Script), c.Expected) << c.Script;
    // A case that stops half way could otherwise leave its values to later tests of this process.
    ScriptStack()->ClearAll();
}

// The mask is a sum of key values: Shift 1 + Ctrl 4 = 5, Alt 2 + Ctrl 4 = 6. A set without a key,
// be it empty or holding just a mouse button, gives kNoShiftState.
TEST(BuiltInRoutines, KeysAreMasksNotBitNumbers) {
    using lcl::TShiftState;
    struct {
        TShiftState State;
        int Mask;
    } cases[] = {
        {TShiftState{}, kNoShiftState},
        {TShiftState{lcl::ssShift}, 1},
        {TShiftState{lcl::ssAlt}, 2},
        {TShiftState{lcl::ssCtrl}, 4},
        {TShiftState{lcl::ssShift, lcl::ssCtrl}, 5},
        {TShiftState{lcl::ssAlt, lcl::ssCtrl}, 6},
        {TShiftState{lcl::ssSuper}, 128},
        {TShiftState{lcl::ssLeft}, kNoShiftState}, // buttons are not keys
    };
    for (const auto& c : cases) EXPECT_EQ(ShiftStateToScriptMask(c.State), c.Mask) << c.Mask;
    // Alt held alone, or with Ctrl: InShiftState(2, ...) holds.
    EXPECT_TRUE(InShiftState(2, ShiftStateToScriptMask(TShiftState{lcl::ssAlt})));
    EXPECT_TRUE(InShiftState(2, ShiftStateToScriptMask(TShiftState{lcl::ssAlt, lcl::ssCtrl})));
    // With no key held the mask is kNoShiftState, which must not count as Alt.
    EXPECT_FALSE(InShiftState(2, ShiftStateToScriptMask(TShiftState{})));
}

TEST(BuiltInRoutines, UsesFindsRegisteredLibrariesByNameInAnyLetterCase) {
    // The program's MD5 library is registered as "xomMD5".
    EXPECT_EQ(RunLine("StoreMD5Digest(xomMD5.ReadMD5Digest); WriteLn('ok');", "uses XOMMD5; "), "ok");
    // The routine must give the same value whether it is called through the library's name or by
    // its bare name.
    EXPECT_EQ(RunLine("WriteLn(xommd5.ReadMD5Digest = ReadMD5Digest);", "uses xommd5; "), "TRUE");
    // The script's body is empty, so the error comes from the uses clause alone.
    EXPECT_EQ(RunLine("", "uses NoSuchLib; "), "error: Library 'NoSuchLib' not found");
}

// Power(2, 3) is 8, so the first line is 8, X and ba put together. Text ends its last item with a
// line break, hence the "\n" after z.
TEST(BuiltInRoutines, TheDefaultLibrariesNeedNoUses) {
    // SysUtils, StrUtils, Classes and Math of the run time, without a uses clause.
    EXPECT_EQ(RunLine("WriteLn(IntToStr(Trunc(Power(2, 3))) + UpperCase('x') + ReverseString('ab')); "
                  "with TStringList.Create do try Add('z'); WriteLn(Text); finally Free; end;"),
              "8Xba|z\n");
    // The program's own libraries too (the public helpers); the file system's only when named.
    EXPECT_EQ(RunLine("WriteLn(StringRepeat('ab', 2));"), "abab");
    // Assigning nil creates nothing: the declaration alone shows whether the type's name is known.
    EXPECT_EQ(RunLine("F := nil; WriteLn('ran');", "var F: TxomDiskFileSystem; "),
              "error: Unknown type 'TxomDiskFileSystem'");
    // Only the uses clause differs from the script before, so it is what makes the type known.
    EXPECT_EQ(RunLine("F := nil; WriteLn('ran');", "uses xomFileSystem; var F: TxomDiskFileSystem; "), "ran");
}

// An object created as TTntStringList reports the class name TStringList and fits a TWideStrings
// variable. Sorting turns b, ä, a into a, b, ä, and one byte written gives the memory stream a
// Size of 1.
TEST(BuiltInRoutines, WideTextLibrariesAreThePlainClassesAndACollectionCounts) {
    Owned<TCollection> points = MakeOwned<TCollection>();
    for (int i = 0; i < 3; ++i) points->Add();
    const char* body = R"(
var L: TTntStringList; W: TWideStrings; S: TTntMemoryStream;
begin
  L := TTntStringList.Create;
  try
    L.Add('b'); L.Add('ä'); L.Add('a'); L.Sort;
    W := L;
    WriteLn(W.CommaText + ' ' + IntToStr(W.Count));
    WriteLn(ClassNameOf(L));
  finally
    L.Free;
  end;
  W := TWideStringList.Create;
  W.Text := 'x=1';
  WriteLn(W.Values['x']);
  W.Free;
  S := TTntMemoryStream.Create;
  S.WriteByte(7);
  WriteLn(S.Size);
  S.Free;
  WriteLn(Points.Count);
end.)";
    // In scope without a uses clause, and named in one.
    for (std::string uses : {"", "uses TntSystem, TntSysUtils, TntClasses, TntWideStrings;"}) {
        // Each pass has its own scripter, so nothing that one pass brings into scope is there for
        // the other.
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        std::vector<std::string> lines;
        s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
        // The script works on the test's own collection through a plain pointer. points is
        // declared before the scripter and so outlives it.
        s->BindGlobalObject("Points", points.get());
        s->SetSourceCode(uses + body);
        s->Execute();
        EXPECT_EQ(lines, (std::vector<std::string>{"a,b,ä 3", "TStringList", "1", "1", "3"})) << uses;
    }
    // Both scripters are gone by now, and the collection that was bound to them still has its
    // three items.
    EXPECT_EQ(points->Count(), 3);
}

// The names the program registers on every scripter, against the table of what a script finds there.
TEST(BuiltInRoutines, EveryListedNameIsRegistered) {
    const char* routines[] = {
        "PushToStack", "PopFromStack", "RemoveFromStack", "PullFromStack", "ClearStack", "OperatingSystem", "IsMacOSX",
        "IsWindows", "IsLinux", "StrTran", "iif", "ScriptObjectExists", "ScriptVariableExists", "ScriptConstantExists",
        "FileCreated", "FileModified", "FileLastAccessed", "ToWideString", "ToInteger", "ToInt64", "Int64ToStr", "Ask",
        "Say", "Ask2", "Say2", "Ask3", "Say3", "AskChecked", "AskCustom", "RunScriptFile", "ClassNameOf",
        "KeyboardStateToShiftState", "InShiftState", "ExtractTextWord", "GetRValue", "GetGValue", "GetBValue", "RGB",
        "WrapTextCols", "Max", "Min", "IsNan", "ColorSchemeColor", "Translate", "RandomNumber", "MulDiv",
        "FormattedDateTime", "SetLength", "ShellExecute", "RunAppAndWait", "EnumParams", "SetBkMode", "WideFormat",
        "IsMetaPressed", "IsCtrlPressed", "IsShiftPressed", "IsAltPressed", "GetTickCount", "VarTypeAsString",
        "WideString", "Integer", "Boolean", "Application", "Registry"};
    // SetLength is the language's own; WideString, Integer and Boolean are its conversions by type name;
    // SetBkMode has no device context to act on here.
    const std::set<std::string> noRoutineHere = {"SetLength", "WideString", "Integer", "Boolean", "SetBkMode"};
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    // Runs the language's own forms that the lookup below leaves out: SetLength cuts abc to ab,
    // WideString(1) adds the text 1, Integer(2.0) + 1 gives 3 and Boolean(1) is written as TRUE.
    s->SetSourceCode("var t: string; begin t := 'abc'; SetLength(t, 2); WriteLn(t + WideString(1)); "
                     "WriteLn(Integer(2.0) + 1); WriteLn(Boolean(1)); end.");
    s->Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"ab1", "3", "TRUE"}));
    const TatLibrary* own = LoadScripterLibrary(kBuiltInLibraryName);
    // ASSERT ends the test here, since the loop below goes through this pointer.
    ASSERT_NE(own, nullptr);
    for (const char* name : routines) {
        if (noRoutineHere.count(name)) continue;
        // A name may be bound on the scripter itself or come from the built-in library; either one
        // is enough. The library is asked for the LowerName form, the scripter for the name as
        // listed.
        EXPECT_TRUE(s->NameBound(name) || own->Find(script::LowerName(name))) << name;
    }
    // The methods added to framework classes, by the library that binds the class.
    const std::tuple<const char*, const char*, const char*> methods[] = {
        {"XOM", "txomclass", "create"}, {"XOM", "txomclass", "sort"},
        {"Menus", "tmenuitem", "add"},      {"Dialogs", "tcommondialog", "execute"}};
    // The class and method names in the table are in lower case already, as they go to these
    // lookups unchanged.
    for (const auto& [library, cls, method] : methods) {
        const TatLibrary* lib = LoadScripterLibrary(library);
        ASSERT_NE(lib, nullptr) << library;
        const TatClass* c = lib->FindClass(cls);
        ASSERT_NE(c, nullptr) << cls;
        EXPECT_NE(c->FindMethod(method), nullptr) << cls << "." << method;
    }
    // Count of a collection is read as a property: the lists of the object model keep their own.
    const TatClass* collection = LoadScripterLibrary("Classes")->FindClass("tcollection");
    ASSERT_NE(collection, nullptr);
    EXPECT_NE(collection->FindProperty("count"), nullptr);
    // The libraries in scope: 14 of the run time and window toolkit, 24 of the program (the engine's support
    // library is Variants), four of wide texts; each one there.
    const char* libraries[] = {
        "System", "Types", "Classes", "Controls", "SysUtils", "StrUtils", "DateUtils", "Math", "StdCtrls", "ComCtrls",
        "ExtCtrls", "Menus", "Forms", "Dialogs", "uFileOperation", "OMPublic", "OM", "XOM", "DBXOM", "xomMedia",
        "xomSettings", "ucvElements", "uXOMRegistry", "uXOMNotifier", "PublicTypes", "Variants", "PublicFunctions",
        "uMacroParser", "xomThread", "xomThreadService", "xomLogging", "xomProgress", "xomMD5", "cvFTPSend",
        "cvHTTPSend", "cvSMTPSend", "MsMultiPartFormData", "cvhttpserver", "TntSystem", "TntSysUtils",
        "TntWideStrings", "TntClasses"};
    // 14 + 24 + 4 = 42, so a name lost from this list fails here and does not just go unchecked.
    EXPECT_EQ(std::size(libraries), 42u);
    for (const char* name : libraries) {
        // Two separate conditions: the library can be loaded by its name, and it is among the
        // defaults that need no uses clause. A library can be known by name and still not be in
        // scope by default, as xomFileSystem shows above.
        EXPECT_NE(LoadScripterLibrary(name), nullptr) << name;
        EXPECT_NE(std::find(DefaultScriptLibraries().begin(), DefaultScriptLibraries().end(), name),
                  DefaultScriptLibraries().end())
            << name;
    }
}

} // namespace zf
