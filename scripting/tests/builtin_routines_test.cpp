#include <gtest/gtest.h>

#include "platform/script/script_errors.h"
#include "scripting/builtin_routines.h"
#include "scripting/script_value_stack.h"
#include "scripting/xom_scripter.h"

namespace zf {

namespace {

// What a one-line script writes, or "error: <text>" for the error it ends with.
std::string RunLine(const std::string& statements, const std::string& uses = "") {
    Owned<TxomScripter> s = MakeOwned<TxomScripter>();
    std::string out;
    s->OnWriteLn = [&](const std::string& line) { out += (out.empty() ? "" : "|") + line; };
    s->SetSourceCode(uses + "begin " + statements + " end.");
    try {
        s->Execute();
    } catch (const EatScripterRuntime& e) {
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

TEST(BuiltInRoutines, Table) {
    ScriptStack()->ClearAll();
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
    for (const TCase& c : cases) EXPECT_EQ(RunLine(c.Script), c.Expected) << c.Script;
    ScriptStack()->ClearAll();
}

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
    EXPECT_FALSE(InShiftState(2, ShiftStateToScriptMask(TShiftState{})));
}

TEST(BuiltInRoutines, UsesFindsRegisteredLibrariesByNameInAnyLetterCase) {
    // The program's MD5 library is registered as "xomMD5".
    EXPECT_EQ(RunLine("StoreMD5Digest(xomMD5.ReadMD5Digest); WriteLn('ok');", "uses XOMMD5; "), "ok");
    EXPECT_EQ(RunLine("WriteLn(xommd5.ReadMD5Digest = ReadMD5Digest);", "uses xommd5; "), "TRUE");
    EXPECT_EQ(RunLine("", "uses NoSuchLib; "), "error: Library 'NoSuchLib' not found");
}

TEST(BuiltInRoutines, TheDefaultLibrariesNeedNoUses) {
    // SysUtils, StrUtils, Classes and Math of the run time, without a uses clause.
    EXPECT_EQ(RunLine("WriteLn(IntToStr(Trunc(Power(2, 3))) + UpperCase('x') + ReverseString('ab')); "
                  "with TStringList.Create do try Add('z'); WriteLn(Text); finally Free; end;"),
              "8Xba|z\n");
    // The program's own libraries too (the public helpers); the file system's only when named.
    EXPECT_EQ(RunLine("WriteLn(StringRepeat('ab', 2));"), "abab");
    EXPECT_EQ(RunLine("F := nil; WriteLn('ran');", "var F: TxomDiskFileSystem; "),
              "error: Unknown type 'TxomDiskFileSystem'");
    EXPECT_EQ(RunLine("F := nil; WriteLn('ran');", "uses xomFileSystem; var F: TxomDiskFileSystem; "), "ran");
}

} // namespace zf
