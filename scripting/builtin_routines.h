#pragma once
// The routines every script of the program has without a `uses` clause: the value stack, messages and
// questions, conversions, colours, keys and a few system calls. They live in one library, registered once a
// process and shared by every scripter; the routines that need their scripter (objects bound on it, script
// files) are bound by TxomScripter itself.

#include <string>

#include "platform/lcl/lcl_types.h"
#include "rtl/variant.h"

namespace zf {

inline constexpr char kBuiltInLibraryName[] = "xomScripter";
// What KeyboardStateToShiftState gives while no key is held.
inline constexpr int kNoShiftState = 65535;

// Registers the library (once a process).
void RegisterBuiltInLibrary();

// Keys held as script flags: Shift 1, Alt 2, Ctrl 4, the Windows key 128; kNoShiftState for none.
int ShiftStateToScriptMask(lcl::TShiftState state);
// (state and value) = state, false for kNoShiftState.
bool InShiftState(int state, int value);

// The format text filled with the elements of a one-dimensional variant array; a script error otherwise.
std::string WideFormatValues(const std::string& format, const Variant& values);

// The text broken into lines of at most cols characters at blanks, hyphens and tabs, joined by CR LF.
std::string WrapTextCols(const std::string& text, int cols);

} // namespace zf
