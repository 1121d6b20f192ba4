/*
 * Runs Pascal snippets through the script engine and through a reference Pascal program, then
 * compares the text they print. On the engine side a fresh scripter per snippet collects output
 * lines through bound callbacks; on the reference side all snippets go into one program whose
 * output is cut apart at marker lines. Both sides render a variant as a type letter plus escaped
 * text, so a result of the wrong kind fails even when it prints alike. A separate helper runs the
 * standalone script runner and returns its filtered output.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/script/script_errors.h"
#include "testkit/pascal_reference.h"
#include "testkit/reference_table.h"
#include "testkit/run_tool.h"

namespace zf::script::testing {

namespace {

// Integer widths share one letter, so 5 held as varByte here and as varInteger in the reference
// both give I, while 5.0 as varDouble gives F. The mask strips flag bits before the match.
std::string TypeClass(const Variant& v) {
    switch (v.VType() & varTypeMask) {
    case varEmpty: return "E";
    case varNull: return "N";
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varQWord:
        return "I";
    case varSingle: case varDouble: case varCurrency: return "F";
    case varDate: return "D";
    case varBoolean: return "B";
    case varString: case varOleStr: case varUString: return "S";
    default: return "?";
    }
}

// Pascal twin of TypeClass and ShowText. Change a letter, a separator or the array format on both
// sides together, or equal values will compare as different.
const char* const kFpcShow = R"(
function TypeClass(const v: Variant): string;
begin
  case VarType(v) and varTypeMask of
    varEmpty: Result := 'E';
    varNull: Result := 'N';
    varSmallint, varInteger, varShortInt, varByte, varWord, varLongWord, varInt64, varQWord: Result := 'I';
    varSingle, varDouble, varCurrency: Result := 'F';
    varDate: Result := 'D';
    varBoolean: Result := 'B';
    varString, varOleStr, varUString: Result := 'S';
  else
    Result := '?';
  end;
end;
function ShowText(const v: Variant): string;
var i: Integer;
begin
  if VarIsArray(v) then
  begin
    Result := 'A[' + IntToStr(VarArrayLowBound(v, 1)) + '..' + IntToStr(VarArrayHighBound(v, 1)) + ']';
    for i := VarArrayLowBound(v, 1) to VarArrayHighBound(v, 1) do
    begin
      if i > VarArrayLowBound(v, 1) then Result := Result + ',';
      Result := Result + ShowText(v[i]);
    end;
  end
  else
    Result := TypeClass(v) + ':' + Esc(VarToStr(v));
end;
procedure Show(const v: Variant);
begin
  WriteLn(ShowText(v));
end;
)";

} // namespace

// Recurses into array elements, so nested arrays work too. Bounds 0..1 holding 7 and 8 give
// "A[0..1]I:7,I:8"; when high is below low only the bounds are printed.
std::string ShowText(const Variant& v) {
    if (VarIsArray(v)) {
        int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
        std::string r = "A[" + std::to_string(low) + ".." + std::to_string(high) + "]";
        for (int i = low; i <= high; ++i) r += (i > low ? "," : "") + ShowText(v[i]);
        return r;
    }
    return TypeClass(v) + ":" + testkit::Esc(VarToStr(v));
}

// Show and WriteLn append to the same vector, which keeps their output in the order the script
// produced it. The callbacks hold a reference to lines, so it must be alive whenever the script
// runs.
void BindCapture(TatPascalScripter& s, std::vector<std::string>& lines) {
    s.BindMethod("Show", 1, false, [&lines](TatVirtualMachine& vm) { lines.push_back(ShowText(vm.ArgValue(0))); });
    s.OnWriteLn = [&lines](const std::string& line) { lines.push_back(line); };
    // The variant array routines the reference programs take from their runtime.
    s.BindMethod("VarArrayOf", 1, true, [](TatVirtualMachine& vm) { vm.SetResult(vm.ArgValue(0)); });
    s.BindMethod("VarArrayLowBound", 2, true, [](TatVirtualMachine& vm) {
        vm.SetResult(VarArrayLowBound(vm.ArgValue(0), vm.ArgValue(1).AsInteger()));
    });
    s.BindMethod("VarArrayHighBound", 2, true, [](TatVirtualMachine& vm) {
        vm.SetResult(VarArrayHighBound(vm.ArgValue(0), vm.ArgValue(1).AsInteger()));
    });
}

// Lines printed before a script error are kept and the error line follows them, so a test can
// check both. Compile errors raised as Exception end up in the same text.
std::string RunSnippet(const std::string& declarations, const std::string& statements) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    BindCapture(s, lines);
    std::string tail;
    try {
        s.SetSourceCode(declarations + "\nbegin\n" + statements + "\nend.\n");
        s.Execute();
    } catch (const Exception& e) {
        tail = std::string("error ") + e.ClassName() + ": " + e.Message() + "\n";
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out + tail;
}

std::vector<std::string> RunInFpc(const std::vector<TSnippet>& snippets) {
    std::string decls = std::string(testkit::PascalReferenceHelpers) + kFpcShow;
    std::string body;
    for (size_t i = 0; i < snippets.size(); ++i) {
        // Declarations land between the procedure header and its begin, which makes them local, so
        // two snippets can declare the same name.
        decls += "procedure Snippet" + std::to_string(i) + ";\n" + snippets[i].Declarations + "\nbegin\n" +
                 snippets[i].Statements + "\nend;\n";
        body += "WriteLn('#case " + std::to_string(i) + "');\nSnippet" + std::to_string(i) + ";\n";
    }
    std::string reference = testkit::RunPascal(testkit::PascalProgram(body, decls));
    std::vector<std::string> theirs;
    std::istringstream in(reference);
    std::string line, current;
    bool started = false;
    while (std::getline(in, line)) {
        // A marker closes the previous snippet's text and opens the next; anything before the
        // first marker is discarded. A snippet must not print a line starting with "#case "
        // itself.
        if (line.rfind("#case ", 0) == 0) {
            if (started) theirs.push_back(current);
            current.clear();
            started = true;
            continue;
        }
        current += line + "\n";
    }
    if (started) theirs.push_back(current);
    if (theirs.size() != snippets.size()) throw std::runtime_error("the reference program stopped early:\n" + reference);
    return theirs;
}

// The reference program runs once for the whole batch, and a mismatch doesn't stop the loop, so
// later snippets are still compared.
void ExpectSameAsFpc(const std::vector<TSnippet>& snippets) {
    std::vector<std::string> theirs = RunInFpc(snippets);
    for (size_t i = 0; i < snippets.size(); ++i)
        EXPECT_EQ(RunSnippet(snippets[i].Declarations, snippets[i].Statements), theirs[i])
            << "snippet " << snippets[i].Name << ":\n" << snippets[i].Declarations << "\n" << snippets[i].Statements;
}

// The runner is looked up beside the running test binary through /proc, so both must be in the
// same directory.
std::string RunScriptRunner(const std::string& args, int* status) {
    std::string runner = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zf-script").string();
    std::string out = testkit::RunTool("'" + runner + "' " + args, status);
    // Sanitized builds print a note about the script stack switch.
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line without a newline runs to the end of the text and is kept without one:
        // "a\nb" splits into "a\n" and "b".
        size_t next = end == std::string::npos ? out.size() : end + 1;
        std::string line = out.substr(start, next - start);
        if (!(line.rfind("==", 0) == 0 && line.find("WARNING: ASan") != std::string::npos)) kept += line;
        start = next;
    }
    return kept;
}

} // namespace zf::script::testing
