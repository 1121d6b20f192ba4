#pragma once
// Runs small programs through Free Pascal, the reference for the runtime's behaviour.
// Compiled programs are cached by their source text (in $ZF_FPC_CACHE, or a folder under the temp folder),
// so many test processes can ask for the same program cheaply.

#include <string>

namespace zf::testkit {

// Compiles a whole program (mode objfpc, long strings) and returns what it writes to standard output.
// Throws std::runtime_error with the compiler's messages when it does not compile or fails to run.
std::string RunPascal(const std::string& programSource);
// The same, giving the program's exit status in `status` instead of throwing when it is not 0.
std::string RunPascal(const std::string& programSource, int* status);

// The units a reference program uses unless told otherwise.
inline constexpr char kPascalUnits[] = "SysUtils, Classes, Variants, DateUtils, Math, TypInfo";

// Wraps statements in a program that uses kPascalUnits (or the units given). `declarations` stand before the
// main block (var, types, routines).
std::string PascalProgram(const std::string& statements, const std::string& declarations = "",
                          const std::string& uses = kPascalUnits);

} // namespace zf::testkit
