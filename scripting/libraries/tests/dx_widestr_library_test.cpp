// dx_widestr: the kit's wide-character constants, and a kit text list the program hands a script, driven
// through the list's methods; indexes outside the list and freeing the program's list are script errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "script_lines.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/temp_dir.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class DxWidestrLibrary : public ::testing::Test {
protected:
    // The library is loaded before FindScripterClass is asked, since that lookup needs a script
    // class already bound for the list's kit class.
    void SetUp() override {
        RegisterProgramLibraries();
        LoadScripterLibrary("dx_widestr");
        FList = Create<TvxWideStringList>();
        FScripter.AddObject("Lines", FList, const_cast<TatClass*>(FindScripterClass(FList->ClassType())));
    }
    // The scripter knows the list without owning it, so the test frees it.
    void TearDown() override { FList->Free(); }

    std::vector<std::string> Run(const std::string& body) {
        return RunScriptLines(FScripter, "uses SysUtils, dx_widestr;\nbegin\n" + body + "\nend.");
    }
    std::string Error(const std::string& body) {
        return ScriptLinesError(FScripter, "uses SysUtils, dx_widestr;\nbegin\n" + body + "\nend.");
    }

    // One scripter and one list serve all Run and Error calls of a test, so changes made by one
    // script are seen by the next.
    TatPascalScripter FScripter;
    TvxWideStringList* FList = nullptr;
};

// The first number is a sum: null 0 and tabulator 9 give 9. 65279 is U+FEFF and 65534 its
// byte-swapped form U+FFFE.
TEST_F(DxWidestrLibrary, ConstantsAreTheKitsCharacterCodes) {
    EXPECT_EQ(
        Run("WriteLn(IntToStr(vxWideNull + vxWideTabulator) + ' ' + IntToStr(vxWideLineSeparator) + ' ' +"
            " IntToStr(vxWideParagraphSeparator) + ' ' + IntToStr(BOM_LSB_FIRST) + ' ' + "
            "IntToStr(BOM_MSB_FIRST));"),
        std::vector<std::string>{"9 8232 8233 65279 65534"});
}

TEST_F(DxWidestrLibrary, AScriptEditsAndSearchesTheProgramsList) {
    FList->Add("keep");
    // The list grows to keep, größe=5, b=2, c. The inserts put first and second in front; Exchange
    // swaps those two, Move takes b=2 from index 4 to 0, and Delete(1) drops second. That leaves
    // b=2, first, keep, größe=5, c, so the searches answer 0, 3, 0, 0 and -1.
    auto lines = Run(R"(
  WriteLn(IntToStr(Lines.Add('größe=5')) + ' ' + IntToStr(Lines.AddObject('b=2', Lines)));
  Lines.Append('c'); Lines.Insert(0, 'first'); Lines.InsertObject(1, 'second', nil);
  Lines.Exchange(0, 1); Lines.Move(4, 0); Lines.Delete(1);
  WriteLn(IntToStr(Lines.IndexOf('b=2')) + ' ' + IntToStr(Lines.IndexOfName('größe')) + ' ' +
          IntToStr(Lines.IndexOfValue('2')) + ' ' + IntToStr(Lines.IndexOfObject(Lines)) + ' ' + IntToStr(Lines.IndexOf('none')));
  WriteLn(BoolToStr(Lines.Equals(Lines), True) + ' ' + BoolToStr(Lines.Equals(nil), True));)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1 2", "0 3 0 0 -1", "True False"}));
    std::vector<std::string> held;
    for (int i = 0; i < FList->Count(); ++i)
        held.push_back(FList->Strings(i));
    EXPECT_EQ(held, (std::vector<std::string>{"b=2", "first", "keep", "größe=5", "c"}));
    // The object added with b=2, the list itself, moved along with its string.
    EXPECT_EQ(FList->Objects(0), FList);
}

TEST_F(DxWidestrLibrary, FilesRoundTripAndClearEmpties) {
    testkit::TempDir dir;
    const std::string file = dir.File("lines.txt");
    // After Clear the search answers -1; LoadFromFile then brings 'two' back at index 1.
    auto lines =
        Run("Lines.Add('één'); Lines.Add('two'); Lines.SaveToFile('" + file +
            "');\n"
            "Lines.BeginUpdate; Lines.Clear; Lines.EndUpdate; WriteLn(IntToStr(Lines.IndexOf('two')));\n"
            "Lines.LoadFromFile('" +
            file + "'); WriteLn(IntToStr(Lines.IndexOf('two')));");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1", "1"}));
    EXPECT_EQ(FList->Strings(0), "één");
}

TEST_F(DxWidestrLibrary, BadIndexesNilStreamsAndFreeingTheProgramsListFail) {
    FList->Add("only");
    // The message names the offending index: Exchange(0, 5) complains of 5, not of the valid 0.
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"Lines.Delete(1);", "List index out of bounds (1)"},
        {"Lines.Delete(-1);", "List index out of bounds (-1)"},
        {"Lines.Exchange(0, 5);", "List index out of bounds (5)"},
        {"Lines.Move(2, 0);", "List index out of bounds (2)"},
        {"Lines.Insert(3, 'x');", "List index out of bounds (3)"},
        {"Lines.SaveToStream(nil);", "Object expected but nil found"},
        {"Lines.Destroy;", "Cannot free TvxWideStringList: the program owns it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error(c.body), c.error) << c.body;
    // The refused calls all ran on the same list, so the one string left shows that none of them
    // changed it before failing. The count is asserted because the next line reads index 0.
    ASSERT_EQ(FList->Count(), 1);
    EXPECT_EQ(FList->Strings(0), "only");
}

} // namespace
} // namespace zf
