#pragma once
// The exception classes a script can name: in `on E: EClass do` handlers (matched through the class's
// ancestry) and in `raise EClass.Create(...)`.

#include <string>
#include <string_view>

#include "rtl/exceptions.h"
#include "rtl/object.h"
#include "rtl/variant.h"

namespace zf::script {

struct TExceptionClass {
    const char* Name;
    const char* Parent; // nullptr for Exception itself
    void (*Raise)(const std::string& message); // throws; never returns
};

// The class of a name, ignoring ASCII letter case; nullptr when no class has that name.
const TExceptionClass* FindExceptionClass(std::string_view name);

// An exception class of the program that scripts name in handlers (on E: EXOMError do), registered by the
// binding library that binds it; `parent` names a class already known. A name already known is kept.
void RegisterScriptExceptionClass(const std::string& name, const std::string& parent,
                                  void (*raise)(const std::string& message));
// A member of a program's exception that a handler reads beside Message and ClassName (E.ErrorNumber):
// `read` gets the caught exception when it is of `className` or a class derived from it.
using TExceptionMemberReader = Variant (*)(const Exception& e);
void RegisterExceptionMember(const std::string& className, const std::string& member, TExceptionMemberReader read);
// True when some registered class has a member of that name (letter case ignored).
bool ExceptionMemberExists(std::string_view member);
// The reader of that member for the caught exception; nullptr when its class has none.
TExceptionMemberReader FindExceptionMember(const Exception& e, std::string_view member);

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
