#include "platform/script/exception_classes.h"

#include <unordered_map>

#include "platform/script/lexer.h"
#include "platform/script/script_errors.h"
#include "rtl/variant.h"

namespace zf::script {

namespace {

#define ZF_SCRIPT_EXCEPTION(Name, Parent) {#Name, Parent, [](const std::string& m) { throw Name(m); }}

const TExceptionClass kClasses[] = {
    {"Exception", nullptr, [](const std::string& m) { throw Exception(m); }},
    ZF_SCRIPT_EXCEPTION(EAbort, "Exception"),
    ZF_SCRIPT_EXCEPTION(EConvertError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EStreamError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EFileStreamError, "EStreamError"),
    ZF_SCRIPT_EXCEPTION(EFOpenError, "EFileStreamError"),
    ZF_SCRIPT_EXCEPTION(EFCreateError, "EFileStreamError"),
    ZF_SCRIPT_EXCEPTION(EFilerError, "EStreamError"),
    ZF_SCRIPT_EXCEPTION(EReadError, "EFilerError"),
    ZF_SCRIPT_EXCEPTION(EWriteError, "EFilerError"),
    ZF_SCRIPT_EXCEPTION(EClassNotFound, "EFilerError"),
    ZF_SCRIPT_EXCEPTION(EListError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EStringListError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EComponentError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EPropertyError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EVariantError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EVariantTypeCastError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EVariantInvalidOpError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EVariantInvalidArgError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EVariantBadIndexError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EVariantArrayCreateError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EVariantOverflowError, "EVariantError"),
    ZF_SCRIPT_EXCEPTION(EInvalidOperation, "Exception"),
    ZF_SCRIPT_EXCEPTION(EInvalidCast, "Exception"),
    ZF_SCRIPT_EXCEPTION(EOutOfMemory, "Exception"),
    ZF_SCRIPT_EXCEPTION(EIntError, "Exception"),
    ZF_SCRIPT_EXCEPTION(ERangeError, "EIntError"),
    ZF_SCRIPT_EXCEPTION(EDivByZero, "EIntError"),
    ZF_SCRIPT_EXCEPTION(EIntOverflow, "EIntError"),
    ZF_SCRIPT_EXCEPTION(EMathError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EInvalidOp, "EMathError"),
    ZF_SCRIPT_EXCEPTION(EZeroDivide, "EMathError"),
    ZF_SCRIPT_EXCEPTION(EOverflow, "EMathError"),
    ZF_SCRIPT_EXCEPTION(EInOutError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EOSError, "Exception"),
    ZF_SCRIPT_EXCEPTION(EArgumentException, "Exception"),
    ZF_SCRIPT_EXCEPTION(EArgumentOutOfRangeException, "EArgumentException"),
    ZF_SCRIPT_EXCEPTION(ENotImplemented, "Exception"),
    ZF_SCRIPT_EXCEPTION(EatScripterRuntime, "Exception"),
};

#undef ZF_SCRIPT_EXCEPTION

const std::unordered_map<std::string, const TExceptionClass*>& ClassMap() {
    static const std::unordered_map<std::string, const TExceptionClass*> map = [] {
        std::unordered_map<std::string, const TExceptionClass*> m;
        for (const TExceptionClass& c : kClasses) m.emplace(LowerName(c.Name), &c);
        return m;
    }();
    return map;
}

} // namespace

const TExceptionClass* FindExceptionClass(std::string_view name) {
    auto it = ClassMap().find(LowerName(name));
    return it == ClassMap().end() ? nullptr : it->second;
}

bool ExceptionIs(const Exception& e, const TExceptionClass& cls) {
    if (cls.Parent == nullptr) return true;
    std::string_view target = cls.Name;
    const TExceptionClass* c = FindExceptionClass(e.ClassName());
    if (!c) return LowerName(e.ClassName()) == LowerName(target);
    for (; c; c = c->Parent ? FindExceptionClass(c->Parent) : nullptr)
        if (c == &cls) return true;
    return false;
}

} // namespace zf::script
