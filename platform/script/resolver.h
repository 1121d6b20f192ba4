#pragma once
// Binds every name of a parsed script to what it stands for (a frame or global slot, a routine, a bound
// name, an intrinsic) and checks what can be checked before running: argument counts, variable arguments,
// assignments to constants. Raises EScriptCompileError with the position of the fault.

#include <functional>
#include <string>

#include "platform/script/ast.h"

namespace zf::script {

struct TResolveHost {
    // The binding of a lower-case name, or nullptr.
    std::function<TBinding*(const std::string& lowerName)> FindBinding;
    // Loads a library named in a uses or imports clause; false when there is none of that name.
    std::function<bool(const TUsesItem& item)> UseLibrary;
    // A name of a library the script uses or imports, qualified with the library's name (both lower case);
    // nullptr when there is no such library or name.
    std::function<TBinding*(const std::string& library, const std::string& lowerName)> FindQualified;
};

void ResolveProgram(TProgram& program, const TResolveHost& host);

// The value of a constant expression (literals, constants, operators on them); false when it is not one.
bool FoldConstant(const TExpr& e, Variant& value);

} // namespace zf::script
