#pragma once
// A scripter holds one script's source, compiles it on demand and runs it: the main block (Execute, which
// gives the block's Result) or a named routine. The host binds routines, objects, variables and constants
// by name before compiling.
//
//   TatPascalScripter s;
//   s.AddConstant("hrHandled", 2);
//   s.SetSourceCode("Result := hrHandled * 2;");
//   s.Execute();   // 4
//
// Compile errors raise EScriptCompileError (with line and column); errors the engine finds while running
// raise EatScripterRuntime; exceptions of bound routines and of the runtime leave Execute as they are.
// Global variables get their starting values when the script compiles and keep them across runs.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/script/binding_table.h"
#include "platform/script/bindings.h"

namespace zf {

class TatLibrary;
class EScriptHalt;

namespace script {
struct TCompiledScript;
struct TProgram;
struct TUsesItem;
class TInterpreter;
} // namespace script

class TatPascalScripter {
public:
    TatPascalScripter();
    virtual ~TatPascalScripter();
    TatPascalScripter(const TatPascalScripter&) = delete;
    TatPascalScripter& operator=(const TatPascalScripter&) = delete;

    // The script text; setting it (or the lines) drops the compiled form.
    const std::string& SourceCode() const { return FSource; }
    void SetSourceCode(const std::string& text);
    std::vector<std::string> SourceLines() const;
    void SetSourceLines(const std::vector<std::string>& lines);

    virtual void Compile();
    bool Compiled() const { return FProgram != nullptr; }

    // Compiles when needed, runs the main block and gives its Result.
    Variant Execute();
    Variant Execute(const Variant& input);
    // The code of the Halt that ended the last run (Execute or ExecuteSubroutine); none when it ended
    // otherwise. A halted run returns an empty result.
    std::optional<int> HaltCode() const { return FHaltCode; }
    // The input of the running Execute.
    const Variant& Input() const { return FInput; }

    // Compiles when needed; True when the script declares a routine of that name (letter case ignored).
    bool RoutineExists(const std::string& name);
    // True when the compiled script declares a global variable or constant of that name (letter case
    // ignored); false while it is not compiled.
    bool GlobalDeclared(const std::string& name) const;
    // Compiles when needed and runs the named routine; by-reference parameters write back into `args`.
    Variant ExecuteSubroutine(const std::string& name, std::vector<Variant>& args);
    Variant ExecuteSubroutine(const std::string& name, std::initializer_list<Variant> args = {});

    // Bindings, by name (letter case ignored). Binding a new name or removing one drops the compiled form;
    // rebinding a name of the same kind keeps it and takes effect at once.
    TScriptMethodInfo& BindMethod(const std::string& name, int argCount, bool hasResult, TScriptMethod method);
    void AddObject(const std::string& name, TObject* object, TatClass* cls);
    // An object of class `cls` asked of `object` each time a script reaches it, so it can be made on first use.
    void AddObject(const std::string& name, std::function<TObject*()> object, TatClass* cls);
    void AddVariable(const std::string& name, std::function<Variant()> getter, std::function<void(const Variant&)> setter);
    void AddConstant(const std::string& name, const Variant& value);
    void RemoveName(const std::string& name);
    bool NameBound(const std::string& name) const;
    // Counts the names bound, rebound and removed so far: unchanged, every binding is still as it was.
    uint64_t BindingChanges() const { return FBindingChanges; }
    // A class for objects bound later, owned by the scripter; scripts see it under its name (for class
    // methods and constructors, and as a variable's type). With the runtime class, objects of it found in
    // script values reach its members.
    TatClass* BindClass(const std::string& name, TatClass* ancestor = nullptr, TClass rtlClass = nullptr);

    // Puts a registered library in scope for every script of this scripter, as if each named it in `uses`;
    // false when no library has that name.
    bool AddLibrary(const std::string& name);
    // The same for libraries already loaded (a TLibrarySet's), in order.
    void AddLibraries(std::vector<const TatLibrary*> libraries);
    // One of the script's routines as an event handler (it does nothing once this scripter is freed).
    TScriptRoutineRef RoutineRef(const std::string& name);

    // Names the script in what is said about its run ("Script <name> was stopped").
    std::string ScriptName;
    // Asks the script's run to stop at its next loop turn or routine call (EScriptStopped); any thread.
    void RequestStop();

    // Receives each line the script writes with WriteLn; standard output when not set.
    std::function<void(const std::string&)> OnWriteLn;
    // Loads a library named in a uses or imports clause; without it, or when it answers false, the clause
    // fails with "Library '%s' not found".
    std::function<bool(const std::string& name, bool imports)> OnUseLibrary;
    // Asked before an event hands itself to one of the script's routines; false: the event runs nothing of
    // what a script set on it.
    std::function<bool()> OnExecuteEvent;

private:
    std::string FSource;
    // The compiled form, shared with every scripter that runs the same text in the same scope.
    std::shared_ptr<const script::TCompiledScript> FCompiled;
    const script::TProgram* FProgram = nullptr;
    std::vector<Variant> FGlobals;
    std::unique_ptr<script::TInterpreter> FInterpreter;
    std::atomic<const script::TInterpreter*> FStoppable = nullptr; // FInterpreter, for other threads
    script::TBindingTable FBindings;
    uint64_t FBindingChanges = 0;
    std::vector<std::unique_ptr<TatClass>> FClasses;
    Variant FInput;
    std::optional<int> FHaltCode;
    std::shared_ptr<TScripterLife> FLife; // handler references hold it weakly
    std::vector<const TatLibrary*> FHostLibraries;
    std::vector<const TatLibrary*> FUsedLibraries;     // named in the script's uses clause
    std::vector<const TatLibrary*> FImportedLibraries; // named in imports: reached only qualified

    script::TBinding* FindLibraryName(const std::string& lower) const;
    // Puts the libraries of a compiled script's uses clause in scope as its compile did; false when they
    // are not what they were then (the script then compiles anew).
    bool UseLibrariesOf(const script::TCompiledScript& compiled);
    const TatClass* FindClassOf(TClass cls) const;

    script::TBinding& Bind(const std::string& name, script::TBindingKind kind);
    void Invalidate();
    void EnsureCompiled();
    Variant Halted(const EScriptHalt& halt);
};

} // namespace zf
