#pragma once
// The exception classes a script can name: in `on E: EClass do` handlers (matched through the class's
// ancestry) and in `raise EClass.Create(...)`.

#include <string>
#include <string_view>

#include "rtl/exceptions.h"
#include "rtl/object.h"

namespace zf::script {

struct TExceptionClass {
    const char* Name;
    const char* Parent; // nullptr for Exception itself
    void (*Raise)(const std::string& message); // throws; never returns
};

// The class of a name, ignoring ASCII letter case; nullptr when no class has that name.
const TExceptionClass* FindExceptionClass(std::string_view name);

// True when `e` is of `cls` or of a class derived from it. Classes the table does not know count as direct
// descendants of Exception.
bool ExceptionIs(const Exception& e, const TExceptionClass& cls);

// An exception object a script made (E := Exception.CreateFmt(...)) and may raise later; `raise` throws
// the exception of its class with its message.
class TScriptExceptionObject : public TObject {
    ZF_CLASS(TScriptExceptionObject, TObject)
public:
    TScriptExceptionObject() = default;
    const TExceptionClass* Class = nullptr;
    std::string Message;
    [[noreturn]] void Raise() const;
};

} // namespace zf::script
