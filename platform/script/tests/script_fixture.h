#pragma once
// Running scripts in tests: a Show routine that prints a value's type class and text the way the Free Pascal
// reference programs print it, snippet runs, and snippet tables compared with Free Pascal.

#include <string>
#include <vector>

#include "platform/script/scripter.h"

namespace zf::script::testing {

// "I:12", "F:3.5", "S:abc", "B:True", "E:", "N:", "A[0..1]I:1,S:x": the type class (integer, float, string,
// Boolean, Empty, Null, date, array) and the text, with bytes outside ' '..'~' as #<code>.
std::string ShowText(const Variant& v);

// Binds Show(v), writing ShowText(v) as a line, and sends WriteLn lines to `lines` too.
void BindCapture(TatPascalScripter& s, std::vector<std::string>& lines);

// Runs `declarations begin statements end.`; gives the lines written, each ended by '\n', and for an error
// that leaves the script a last line "error <Class>: <message>".
std::string RunSnippet(const std::string& declarations, const std::string& statements);

struct TSnippet {
    std::string Name;
    std::string Declarations; // var, const and routines
    std::string Statements;
};

// What each snippet writes when Free Pascal runs them all in one program (each a procedure with its
// declarations nested).
std::vector<std::string> RunInFpc(const std::vector<TSnippet>& snippets);

// Runs zf-script (built beside the test program) with `args` (shell words, redirections allowed); gives what it
// writes, without the address checker's own notes, and its exit status in `status`.
std::string RunScriptRunner(const std::string& args, int* status);

// Runs each snippet in the engine and, all in one program, in Free Pascal (each snippet a procedure with
// its declarations nested), and expects the same lines from both.
void ExpectSameAsFpc(const std::vector<TSnippet>& snippets);

} // namespace zf::script::testing
