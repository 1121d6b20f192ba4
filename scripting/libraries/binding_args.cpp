/*
 * Resolves the class names a script passes into runtime classes, finds class entries bound by
 * other libraries, and keeps the running script's record of the locks it took by hand. The lock
 * calls work on the record of the interpreter that is running, so a take and its leave must come
 * from the same run with the same `lock` pointer. A script's own mistakes raise script errors,
 * while a library or class entry missing for C++ callers throws EInvalidOperation.
 */
#include "scripting/libraries/binding_args.h"

#include <cctype>

#include "framework/om_unit.h"
#include "platform/script/interpreter.h"

namespace zf::bindlib {

TClass ClassArg(const Variant& value, TClass base) {
    TClass cls = nullptr;
    if (VarIsStr(value)) {
        std::string name = VarToStr(value);
        cls = GetClass(name);
        // Classes the framework's libraries bind need not be in the class registry.
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The class registry answers first and then no library is loaded. Otherwise the first
        // library with a runtime class wins; an entry without one leaves `cls` null and the search
        // goes on.
        for (const char* library : {"XOM", "OM", "DBXOM", "ucvElements", "xomLogging", "xomThreadService"}) {
            if (cls) break;
            if (const TatLibrary* lib = LoadScripterLibrary(library))
                if (const TatClass* entry = lib->FindClass(lower)) cls = entry->RtlClass();
        }
        if (!cls) RaiseScriptError("Class not found: " + name);
    } else {
        RaiseScriptError("Class reference expected");
    }
    if (!cls->InheritsFrom(base)) RaiseScriptError("Class " + cls->ClassName + " is not a " + base->ClassName);
    return cls;
}

TatClass* ClassOfLibrary(const char* library, const char* name) {
    const TatLibrary* lib = LoadScripterLibrary(library);
    if (!lib) throw EInvalidOperation(std::string("Library ") + library + " is not registered");
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const TatClass* cls = lib->FindClass(lower);
    if (!cls) throw EInvalidOperation(std::string("Library ") + library + " binds no class " + name);
    // This is the library's own entry, not a copy: whatever a caller binds on it shows for
    // everyone using that library.
    return const_cast<TatClass*>(cls);
}

void ScriptTakes(const void* lock, TObject* object, std::function<void()> leave, const std::string& what) {
    script::TInterpreter* run = script::TInterpreter::Running();
    if (!run) return; // no script: nothing to leave for it
    run->Locks().Take(lock, object ? ObjectHandle(object) : 0, std::move(leave), what);
}

void ScriptLeaves(const void* lock) {
    script::TInterpreter* run = script::TInterpreter::Running();
    // BindScriptLock calls this before the real leave, so a refused release never reaches the
    // lock. Without a running script it fails too, unlike ScriptTakes.
    if (!run || !run->Locks().Leave(lock)) RaiseScriptError("Lock released that the script did not take");
}

void ScriptLeavesIfHeld(const void* lock) {
    if (script::TInterpreter* run = script::TInterpreter::Running()) run->Locks().Leave(lock);
}

void BindSetUpTearDown(TatClass* cls) {
    BindSetUp(cls);
    BindTearDown(cls);
}

void BindSetUp(TatClass* cls) {
    Proc(cls, "AfterConstruction", 0, [](VM&) { RaiseScriptError("AfterConstruction runs when the object is made"); });
}

void BindTearDown(TatClass* cls) {
    Proc(cls, "BeforeDestruction", 0, [](VM&) { RaiseScriptError("BeforeDestruction runs when the object is freed"); });
}

void DestroyObject(TObject* obj) {
    FreeScriptMade(obj);
}

} // namespace zf::bindlib
