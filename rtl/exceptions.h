/*
 * Keeps a message and a help number in one base class and derives a tree of types from it, so a
 * handler chooses how much it catches by the type it names. A handler for EStreamError, for
 * example, also receives EFOpenError, by way of EFileStreamError. The derived types add no data: a
 * macro gives each the constructors of its parent and a ClassName() of its own.
 */
#pragma once
// The exception hierarchy of the runtime. Every failure the system reports derives from Exception.

#include <exception>
#include <string>

namespace zf {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : FMessage(std::move(message)), FHelpContext(helpContext) {}
    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    int HelpContext() const { return FHelpContext; }
    // The pointer leads into FMessage, so it holds only until SetMessage() or the end of the
    // object.
    const char* what() const noexcept override { return FMessage.c_str(); }
    // The class name of the original hierarchy, for logs and scripts.
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string FMessage;
    int FHelpContext;
};

// The inherited constructors keep the default help context of 0, and #Name makes the text from the
// type's own name, so the two cannot drift apart. A subclass written by hand without the override
// would report its parent's name.
#define ZF_DECLARE_EXCEPTION(Name, Parent)                                   \
    class Name : public Parent {                                            \
    public:                                                                  \
        using Parent::Parent;                                                \
        const char* ClassName() const override { return #Name; }            \
    };

// A parent must be complete before it is derived from, so new entries go below their parent.
// EDivByZero and EZeroDivide sit in separate branches: a handler for EIntError does not see the
// latter.
ZF_DECLARE_EXCEPTION(EAbort, Exception)
ZF_DECLARE_EXCEPTION(EConvertError, Exception)
ZF_DECLARE_EXCEPTION(EStreamError, Exception)
ZF_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
ZF_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
ZF_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
ZF_DECLARE_EXCEPTION(EFilerError, EStreamError)
ZF_DECLARE_EXCEPTION(EReadError, EFilerError)
ZF_DECLARE_EXCEPTION(EWriteError, EFilerError)
ZF_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
ZF_DECLARE_EXCEPTION(EListError, Exception)
ZF_DECLARE_EXCEPTION(EStringListError, Exception)
ZF_DECLARE_EXCEPTION(EComponentError, Exception)
ZF_DECLARE_EXCEPTION(EPropertyError, Exception)
ZF_DECLARE_EXCEPTION(EPropertyConvertError, Exception)
ZF_DECLARE_EXCEPTION(EVariantError, Exception)
ZF_DECLARE_EXCEPTION(EInvalidOperation, Exception)
ZF_DECLARE_EXCEPTION(EInvalidCast, Exception)
ZF_DECLARE_EXCEPTION(EOutOfMemory, Exception)
ZF_DECLARE_EXCEPTION(EIntError, Exception)
ZF_DECLARE_EXCEPTION(ERangeError, EIntError)
ZF_DECLARE_EXCEPTION(EDivByZero, EIntError)
ZF_DECLARE_EXCEPTION(EIntOverflow, EIntError)
ZF_DECLARE_EXCEPTION(EMathError, Exception)
ZF_DECLARE_EXCEPTION(EInvalidOp, EMathError)
ZF_DECLARE_EXCEPTION(EZeroDivide, EMathError)
ZF_DECLARE_EXCEPTION(EOverflow, EMathError)
ZF_DECLARE_EXCEPTION(EInOutError, Exception)
ZF_DECLARE_EXCEPTION(EOSError, Exception)
ZF_DECLARE_EXCEPTION(EArgumentException, Exception)
ZF_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
ZF_DECLARE_EXCEPTION(EThread, Exception)
ZF_DECLARE_EXCEPTION(TMREWException, Exception)
ZF_DECLARE_EXCEPTION(ENotImplemented, Exception)

// Raises EAbort: the silent exception that ends an operation without a message to the user.
[[noreturn]] void Abort();

} // namespace zf
