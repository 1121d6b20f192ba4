#pragma once
// What a host binds into a scripter: routines, objects of bound classes, variables reached through a getter
// and setter, and constants. A bound routine or method receives the call in progress (TatVirtualMachine):
// its arguments are the script's own values, read and written in place.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/variant.h"

namespace zf {

class TObject;

class TatVirtualMachine {
public:
    // `byRef` tells, per argument, which ones the script passed as variables (shorter: the rest by value).
    TatVirtualMachine(Variant* const* args, int argCount, const std::vector<bool>& byRef, Variant& result,
                      TObject* currentObject)
        : FArgs(args), FArgCount(argCount), FByRef(byRef), FResult(result), FCurrentObject(currentObject) {}

    int InputArgCount() const { return FArgCount; }
    // Argument i (from 0), as the script passed it.
    const Variant& GetInputArg(int i) const;
    // Writes a by-reference argument back into the script's variable; an argument passed as a value
    // raises "Method expects argument %d as variable reference".
    void SetInputArg(int i, const Variant& value);
    void ReturnOutputArg(const Variant& value) { FResult = value; }
    void ReturnOutputArg(Variant&& value) { FResult = std::move(value); }
    Variant& Result() { return FResult; }
    // The object whose method runs (nullptr for a routine).
    TObject* CurrentObject() const { return FCurrentObject; }

private:
    Variant* const* FArgs;
    int FArgCount;
    const std::vector<bool>& FByRef;
    Variant& FResult;
    TObject* FCurrentObject;
};

using TScriptMethod = std::function<void(TatVirtualMachine&)>;

struct TScriptMethodInfo {
    std::string Name;
    int ArgCount = 0;
    bool HasResult = false;
    std::vector<bool> ByRef; // per argument; shorter means by value
    TScriptMethod Method;
};

struct TScriptPropertyInfo {
    std::string Name;
    std::function<Variant(TObject*)> Getter;              // empty: cannot be read
    std::function<void(TObject*, const Variant&)> Setter; // empty: cannot be written
};

// A class as scripts see it: its methods and properties by lower-case name.
class TatClass {
public:
    explicit TatClass(std::string name, TatClass* ancestor = nullptr) : FName(std::move(name)), FAncestor(ancestor) {}
    const std::string& Name() const { return FName; }
    TatClass* Ancestor() const { return FAncestor; }

    TScriptMethodInfo& DefineMethod(const std::string& name, int argCount, bool hasResult, TScriptMethod method);
    TScriptPropertyInfo& DefineProperty(const std::string& name, std::function<Variant(TObject*)> getter,
                                        std::function<void(TObject*, const Variant&)> setter);
    // Looks in the class and its ancestors.
    const TScriptMethodInfo* FindMethod(const std::string& lowerName) const;
    const TScriptPropertyInfo* FindProperty(const std::string& lowerName) const;

private:
    std::string FName;
    TatClass* FAncestor;
    std::unordered_map<std::string, std::unique_ptr<TScriptMethodInfo>> FMethods;
    std::unordered_map<std::string, std::unique_ptr<TScriptPropertyInfo>> FProperties;
};

namespace script {

enum class TBindingKind { Routine, Object, Variable, Constant };

// One name bound on a scripter. Its address stays fixed while it is bound, so compiled code refers to it.
struct TBinding {
    TBindingKind Kind = TBindingKind::Constant;
    std::string Name;
    Variant Value;                          // Constant
    TScriptMethodInfo Routine;              // Routine
    TObject* Object = nullptr;              // Object
    TatClass* Class = nullptr;              // Object
    std::function<Variant()> Getter;        // Variable
    std::function<void(const Variant&)> Setter;
};

} // namespace script
} // namespace zf
