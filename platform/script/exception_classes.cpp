/*
 * Maps script-visible exception class names to entries that can throw the matching C++ exception,
 * and answers whether a caught exception belongs to such a class. Names resolve, ignoring case,
 * first in a fixed table and then among classes registered at run time. Parents are linked by
 * name, so a class test climbs the hierarchy through repeated lookups. Member readers are
 * registered against a class and serve exceptions of its descendants too, which is why a class
 * must be known before its members or subclasses are added.
 */
#include "platform/script/exception_classes.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/script/lexer.h"
#include "platform/script/script_errors.h"
#include "rtl/variant.h"

namespace zf::script {

namespace {

// The entry's name and the thrown type come from one token, so they cannot differ. Parent is a
// plain string the compiler does not check: it must name another entry, or the climb in
// ExceptionIs ends there.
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

// Built on first use and constant afterwards, so lookups in it need no lock.
const std::unordered_map<std::string, const TExceptionClass*>& ClassMap() {
    static const std::unordered_map<std::string, const TExceptionClass*> map = [] {
        std::unordered_map<std::string, const TExceptionClass*> m;
        for (const TExceptionClass& c : kClasses) m.emplace(LowerName(c.Name), &c);
        return m;
    }();
    return map;
}

// Classes and members the program's libraries register, beside the table; they live to the end of the
// process, as compiled scripts refer to them.
struct TRegistered {
    // Guards both maps and is not recursive. FindExceptionClass takes it, so code holding it must
    // not call that function or ExceptionIs.
    std::mutex Lock;
    // Class holds pointers into this entry's own strings, so an entry must stay at one address;
    // the map therefore owns it through a pointer and may rehash freely.
    struct TClassEntry {
        std::string Name, Parent;
        TExceptionClass Class{};
    };
    std::unordered_map<std::string, std::unique_ptr<TClassEntry>> Classes;
    struct TMember {
        const TExceptionClass* Class;
        TExceptionMemberReader Read;
    };
    std::unordered_map<std::string, std::vector<TMember>> Members; // by lower-case member name
};

TRegistered& Registered() {
    static TRegistered* r = new TRegistered;
    return *r;
}

} // namespace

// The result can be kept without the lock: table entries are static and registered ones are never
// erased.
const TExceptionClass* FindExceptionClass(std::string_view name) {
    std::string lower = LowerName(name);
    auto it = ClassMap().find(lower);
    if (it != ClassMap().end()) return it->second;
    TRegistered& r = Registered();
    std::lock_guard guard(r.Lock);
    auto found = r.Classes.find(lower);
    return found == r.Classes.end() ? nullptr : &found->second->Class;
}

void RegisterScriptExceptionClass(const std::string& name, const std::string& parent,
                                  void (*raise)(const std::string& message)) {
    // A name already known, in whatever case, keeps its first parent and raise function. Requiring
    // a known parent also rules out cycles, since a new class can only hang below an existing one.
    // Both lookups come before the guard because they lock the mutex themselves.
    if (FindExceptionClass(name)) return;
    if (!FindExceptionClass(parent)) throw EInvalidOperation("Unknown exception class " + parent);
    TRegistered& r = Registered();
    std::lock_guard guard(r.Lock);
    auto entry = std::make_unique<TRegistered::TClassEntry>();
    entry->Name = name;
    entry->Parent = parent;
    // Taken only after both strings are set, as assigning to them later could invalidate these
    // pointers.
    entry->Class = {entry->Name.c_str(), entry->Parent.c_str(), raise};
    r.Classes.emplace(LowerName(name), std::move(entry));
}

void RegisterExceptionMember(const std::string& className, const std::string& member, TExceptionMemberReader read) {
    const TExceptionClass* cls = FindExceptionClass(className);
    if (!cls) throw EInvalidOperation("Unknown exception class " + className);
    TRegistered& r = Registered();
    std::lock_guard guard(r.Lock);
    r.Members[LowerName(member)].push_back({cls, read});
}

// True when some class has the member; whether a given exception offers it is for
// FindExceptionMember to tell.
bool ExceptionMemberExists(std::string_view member) {
    TRegistered& r = Registered();
    std::lock_guard guard(r.Lock);
    return r.Members.count(LowerName(member)) != 0;
}

TExceptionMemberReader FindExceptionMember(const Exception& e, std::string_view member) {
    // The list is copied so that the lock is released before ExceptionIs, whose lookups take it
    // again.
    std::vector<TRegistered::TMember> candidates;
    {
        TRegistered& r = Registered();
        std::lock_guard guard(r.Lock);
        auto it = r.Members.find(LowerName(member));
        if (it == r.Members.end()) return nullptr;
        candidates = it->second;
    }
    // The first match in order of registration wins, not the closest class: a reader registered
    // for a base before one for its descendant serves both.
    for (const auto& m : candidates)
        if (ExceptionIs(e, *m.Class)) return m.Read;
    return nullptr;
}

ZF_IMPLEMENT_CLASS(TScriptExceptionObject)

void TScriptExceptionObject::Raise() const {
    Class->Raise(Message);
    RaiseScriptError("Exception class raised nothing"); // not reached: Raise throws
}

bool ExceptionIs(const Exception& e, const TExceptionClass& cls) {
    // The root class has no parent and matches every exception, even one whose class is not
    // registered.
    if (cls.Parent == nullptr) return true;
    std::string_view target = cls.Name;
    const TExceptionClass* c = FindExceptionClass(e.ClassName());
    // Without an entry there are no known ancestors, so only the class's own name can match.
    if (!c) return LowerName(e.ClassName()) == LowerName(target);
    // For an EFOpenError tested against EStreamError, the climb visits EFOpenError,
    // EFileStreamError, then EStreamError and returns true. Entries are compared by address, so
    // cls must be the one FindExceptionClass hands out, not a copy.
    for (; c; c = c->Parent ? FindExceptionClass(c->Parent) : nullptr)
        if (c == &cls) return true;
    return false;
}

} // namespace zf::script
