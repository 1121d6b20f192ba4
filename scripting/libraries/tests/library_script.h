#pragma once
// Running scripts against the program's libraries in tests: the script's Result, or the text of the error
// that ended it.

#include <string>

#include "platform/script/scripter.h"

namespace zf::testing {

// Registers the program's libraries and puts the run-time ones (SysUtils, Classes ...) in scope, as the
// program's scripter does.
void AddRuntimeScope(TatPascalScripter& s);
// Registers the program's libraries, compiles `source` (a whole script, `uses` clause included) and runs it.
Variant RunLibraryScript(const std::string& source);
// The error that ends the script: an engine error as its text (without the engine's prefix), other
// exceptions as "<Class>: <message>"; "no error" when it runs through.
std::string LibraryScriptError(const std::string& source);
// Script routines that put a text's bytes into a stream and read a whole stream back as text, for
// declarations of test scripts (the run-time stream class moves bytes one at a time).
inline constexpr char kStreamTextRoutines[] =
    "procedure PutText(m: TStream; s: string); var i: Integer; begin for i := 1 to Length(s) do m.WriteByte(Ord(s[i])); end;\n"
    "function StreamText(m: TStream): string; var i: Integer; begin Result := ''; m.Position := 0;\n"
    "  for i := 1 to m.Size do Result := Result + Chr(m.ReadByte); end;\n";
// Element i of an array result, as text.
std::string Item(const Variant& result, int i);

} // namespace zf::testing
