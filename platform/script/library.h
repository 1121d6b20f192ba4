#pragma once
// Script libraries: named tables of classes, routines and constants that scripts reach through `uses`
// (or that a host adds to a scripter). A library registers its Init by name once; the first scripter
// that asks for it runs Init, and the table it builds is shared read-only by every scripter after that.
//
//   RegisterBindingLibrary("xomMD5", [](TatLibrary& lib) {
//       lib.BindMethod("MD5Init", 1, false, ...);
//   });
//   // a script: uses xommd5; ... MD5Init(ctx);  or  xomMD5.MD5Init(ctx);

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/script/bindings.h"

namespace zf {

class TatLibrary {
public:
    explicit TatLibrary(std::string name) : FName(std::move(name)) {}
    TatLibrary(const TatLibrary&) = delete;
    TatLibrary& operator=(const TatLibrary&) = delete;
    const std::string& Name() const { return FName; }

    // A class under its script name; `ancestor` may come from another library. The runtime class, when
    // given, lets objects of it (and of its unbound descendants) find this entry.
    TatClass* BindClass(const std::string& name, TatClass* ancestor = nullptr, TClass rtlClass = nullptr);
    TScriptMethodInfo& BindMethod(const std::string& name, int argCount, bool hasResult, TScriptMethod method);
    void BindConstant(const std::string& name, const Variant& value);
    // A variable of the library, read and written through calls.
    void AddVariable(const std::string& name, std::function<Variant()> getter, std::function<void(const Variant&)> setter);

    // The binding of a lower-case name; nullptr when the library has none.
    script::TBinding* Find(const std::string& lowerName) const;
    const TatClass* FindClass(const std::string& lowerName) const;
    // The library's entry for exactly this runtime class (its first, when it binds the class twice).
    const TatClass* FindClassOf(TClass rtlClass) const;
    const std::vector<std::unique_ptr<TatClass>>& Classes() const { return FClasses; }
    // Records an event type the library binds (BindEventType), with its dispatcher class, in order.
    void NoteEventType(const std::string& typeName, const std::string& dispatcher) {
        FEventTypes.emplace_back(typeName, dispatcher);
    }
    const std::vector<std::pair<std::string, std::string>>& EventTypes() const { return FEventTypes; }
    // Every name the library binds (no order), for tallies.
    void ForEachBinding(const std::function<void(const script::TBinding&)>& f) const;

private:
    std::string FName;
    std::unordered_map<std::string, std::unique_ptr<script::TBinding>> FNames;
    std::vector<std::unique_ptr<TatClass>> FClasses;
    std::unordered_map<TClass, const TatClass*> FByRtlClass;
    std::vector<std::pair<std::string, std::string>> FEventTypes;
    script::TBinding& Bind(const std::string& name, script::TBindingKind kind);
};

// Records a library under its name (letter case ignored); a later registration of the same name replaces
// an earlier one that has not been loaded yet.
void RegisterBindingLibrary(const std::string& name, std::function<void(TatLibrary&)> init);
// The library of that name, its Init run once a process; nullptr when none is registered.
const TatLibrary* LoadScripterLibrary(const std::string& name);
// The class entry of a runtime class among the loaded libraries: the nearest ancestor that one binds.
const TatClass* FindScripterClass(TClass cls);
// Registers the run-time libraries (System, Types, Classes, SysUtils, StrUtils, DateUtils, Math, Variants,
// WideStrUtils); safe to call more than once.
void RegisterRuntimeLibraries();

} // namespace zf
