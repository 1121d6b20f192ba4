#pragma once
// TxomScripter: the scripter every script of the program runs in. Around each run it calls the script's
// "Initialize" and "Finalize" routines; it binds what the caller hands in (objects, methods, variables,
// constants), gives scripts the built-in routines and libraries, a settings branch of their own
// ("Scripting" under the program's key), the shared value stack, and script files named in `uses` from
// its library folders. A script file asked for with RunScriptFile runs on the main thread.
//
//   Owned<TxomScripter> s = MakeOwned<TxomScripter>();
//   s->SetScriptVariables(vars);          // children of vars by name, read and written in place
//   s->SetSourceCode("Count := Count + 1;");
//   s->Execute();
//
// Errors of the script and of bound members leave Execute unchanged; the host neither shows nor logs them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/scripter.h"
#include "rtl/component.h"

namespace zf {

class TcvElement;
class TCustomScriptMethods;
class TCustomScriptObjects;
class TLibrarySet;
class TStrings;
class TXOMObject;
class TxomNotifyService;
class TxomRegistry;
class TxomRegistryService;
class TScriptFileLibraries;

class TxomScripter : public TComponent, public TatPascalScripter {
    ZF_CLASS(TxomScripter, TComponent)
public:
    explicit TxomScripter(TComponent* owner = nullptr);
    ~TxomScripter() override;
    // Registers the built-ins (through the virtual RegisterBuiltIns) and the library folders.
    void AfterConstruction() override;
    // Raises OnDestroy.
    void BeforeDestruction() override;

    // RunInitialize, the main block, RunFinalize; an error skips RunFinalize and leaves as it is.
    Variant Execute();
    Variant Execute(const Variant& input);
    // The scripter whose Execute runs on this thread (the innermost); nullptr outside one. What a bound
    // member is called from, when it needs the objects its script was handed.
    static TxomScripter* Running();
    // BeforeCompile, then the engine's compiling.
    void Compile() override;
    // Called before each compile; descendants bind what must be fresh then.
    virtual void BeforeCompile() {}

    virtual void RegisterBuiltIns();
    // "RunScriptFile" requests of this scripter's notifier (main thread).
    virtual void HandleNotification(TObject* sender, const std::string& command, TcvElement* data);
    virtual void RunInitialize();
    virtual void RunFinalize();
    bool RoutineExistsIf(const std::string& name, bool flag);
    // Has the file run on the main thread in a plain TxomScripter, with "ScriptData" (the request) and
    // "ScriptParams" (a copy of params) bound. A file that does not exist or cannot be read raises
    // EFOpenError here, before anything is asked.
    // A file that does not compile, raises or is not allowed to run is logged (file and line) and raises
    // here, on the caller's thread.
    virtual void RunScriptFile(const std::string& fileName, TXOMObject* params);

    // Binds obj under name, replacing what the name stood for: with the script class of its runtime class
    // when a library in scope has one, so members resolve as the script compiles; else reached as it runs.
    void BindGlobalObject(const std::string& name, TObject* obj);
    // The same for an object of class `cls` that `make` gives (making it, the first time) when a script first
    // reaches the name, and again each time after.
    void BindMadeOnUse(const std::string& name, TClass cls, std::function<TObject*()> make);
    // Bound at once; the lists and elements are not owned and must outlive the runs.
    void SetCustomObjects(TCustomScriptObjects* objects);
    void SetCustomMethods(TCustomScriptMethods* methods);
    // A variable per child, reading and writing the child's value.
    void SetScriptVariables(TcvElement* variables);
    // A constant per child, with its value now.
    void SetScriptConstants(TcvElement* constants);
    TCustomScriptObjects* CustomObjects() const { return FCustomObjects; }
    TCustomScriptMethods* CustomMethods() const { return FCustomMethods; }

    // The settings of scripts: the program's settings service under its application code + "\Scripting".
    // Made on first use.
    TxomRegistryService* SettingsService();
    TxomRegistry* Registry();
    // This scripter's own notifier, made on first use.
    TxomNotifyService* NotifyService();

    // Folders searched for a script file named in `uses`, in order.
    const std::vector<std::string>& LibraryPaths() const;
    void SetLibraryPaths(std::vector<std::string> paths) { FLibraryPaths = std::move(paths); }

    bool Initialized() const { return FInitialized; }
    bool Finalized() const { return FFinalized; }
    TNotifyEvent OnDestroy;

protected:
    // The libraries every script of this class has in scope: one set per class, so a scripter made per
    // file takes them in one piece.
    virtual TLibrarySet& LibrariesInScope();

private:
    bool UseFileLibrary(const std::string& name) const;

    bool FInitialized = false;
    bool FFinalized = false;
    TxomRegistryService* FSettingsService = nullptr;
    TxomRegistry* FRegistry = nullptr;
    TxomNotifyService* FNotifyService = nullptr;
    TCustomScriptObjects* FCustomObjects = nullptr;
    TCustomScriptMethods* FCustomMethods = nullptr;
    TcvElement* FScriptVariables = nullptr;
    TcvElement* FScriptConstants = nullptr;
    mutable std::optional<std::vector<std::string>> FLibraryPaths; // the default ones until set
    // Library files named in `uses`, their routines bound on this scripter.
    std::unique_ptr<TScriptFileLibraries> FFileLibraries;
};

// The folders scripts' `uses` searches by default: Resources/Scripts/ScriptLibs beside the program, then
// Scripts/ScriptLibs in the user's program data folder.
std::vector<std::string> DefaultScriptLibraryPaths();

// The names of the libraries a plain TxomScripter has in scope, in order.
std::vector<std::string> ScripterLibraryNames();

// Runs lines in a new scripter of scripterClass (a TxomScripter class) with what is given bound, and gives
// the script's result; nothing runs (the result is empty) without lines or for another class. The scripter
// is freed afterwards, also when the script fails (the error then leaves here). `scriptName` names the
// script in what is said about its run.
void RunScriptLines(const std::vector<std::string>& lines, TClass scripterClass, TCustomScriptObjects* objects,
                    Variant& result, TcvElement* constants = nullptr, TcvElement* variables = nullptr,
                    TCustomScriptMethods* methods = nullptr, const std::string& scriptName = "");
// The same with the lines of a file; a file that does not exist runs nothing, one the user does not allow
// (see ConfirmScriptFile) raises EScriptNotTrusted.
void RunScriptFileWith(const std::string& fileName, TClass scripterClass, TCustomScriptObjects* objects,
                       Variant& result, TcvElement* constants = nullptr, TcvElement* variables = nullptr,
                       TCustomScriptMethods* methods = nullptr);

// The owner of scripters made on the main thread for script files; made on first use, freed at the end.
TComponent* ScriptOwnerForm();
void FreeScriptOwnerForm();

} // namespace zf
