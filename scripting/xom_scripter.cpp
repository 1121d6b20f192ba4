#include "scripting/xom_scripter.h"

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "framework/log.h"
#include "framework/notifier.h"
#include "framework/notifier_service.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/shell_folders.h"
#include "helpers/app_identity.h"
#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/library_set.h"
#include "platform/script/script_errors.h"
#include "rtl/file_name_parts.h"
#include "rtl/file_stream.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "scripting/builtin_routines.h"
#include "scripting/default_libraries.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/script_file_libraries.h"
#include "scripting/script_trust.h"

namespace zf {

namespace {

// The form that had the focus before a run gets it back afterwards (the script may have shown dialogs).
class TFocusKeeper {
public:
    TFocusKeeper() {
        if (!Application || !IsMainThread()) return;
        for (TCustomForm* form : ScreenForms())
            if (form->Active()) FForm = form;
    }
    ~TFocusKeeper() {
        if (!FForm || !Application) return;
        for (TCustomForm* form : ScreenForms())
            if (form == FForm) {
                if (form->Showing() && form->Enabled() && form->CanFocus() && !form->Active()) form->BringToFront();
                return;
            }
    }
    TFocusKeeper(const TFocusKeeper&) = delete;
    TFocusKeeper& operator=(const TFocusKeeper&) = delete;

private:
    TCustomForm* FForm = nullptr;
};

} // namespace

ZF_IMPLEMENT_CLASS(TxomScripter)

TxomScripter::TxomScripter(TComponent* owner) : TComponent(owner) {}

TxomScripter::~TxomScripter() = default;

void TxomScripter::AfterConstruction() {
    TComponent::AfterConstruction();
    RegisterBuiltIns();
    OnUseLibrary = [this](const std::string& name, bool) { return UseFileLibrary(name); };
}

void TxomScripter::BeforeDestruction() {
    if (OnDestroy) OnDestroy(this);
    try {
        FreeAndNil(FRegistry);
        FreeAndNil(FSettingsService);
    } catch (...) {
        // Settings that cannot be let go of do not keep the scripter alive.
    }
    FreeAndNil(FNotifyService);
    TComponent::BeforeDestruction();
}

// --- running ------------------------------------------------------------------------------------

namespace {
thread_local TxomScripter* tRunningScripter = nullptr;
} // namespace

TxomScripter* TxomScripter::Running() { return tRunningScripter; }

Variant TxomScripter::Execute() { return Execute(Variant()); }

Variant TxomScripter::Execute(const Variant& input) {
    struct TRunningScope {
        TxomScripter* Outer;
        explicit TRunningScope(TxomScripter* s) : Outer(tRunningScripter) { tRunningScripter = s; }
        ~TRunningScope() { tRunningScripter = Outer; }
    } running(this);
    TFocusKeeper focus;
    RunInitialize();
    Variant result = TatPascalScripter::Execute(input);
    RunFinalize();
    return result;
}

void TxomScripter::Compile() {
    BeforeCompile();
    if (!FFileLibraries) FFileLibraries = std::make_unique<TScriptFileLibraries>();
    FFileLibraries->Load(*this, SourceCode());
    TatPascalScripter::Compile();
}

const std::vector<std::string>& TxomScripter::LibraryPaths() const {
    // Asked of the system only when a script names a library file.
    if (!FLibraryPaths) FLibraryPaths = DefaultScriptLibraryPaths();
    return *FLibraryPaths;
}

bool TxomScripter::UseFileLibrary(const std::string& name) const { return FFileLibraries && FFileLibraries->Has(name); }

void TxomScripter::RunInitialize() {
    if (!FInitialized && RoutineExists("Initialize")) {
        ExecuteSubroutine("Initialize");
        FInitialized = true;
    }
    FFinalized = false;
}

void TxomScripter::RunFinalize() {
    if (!FFinalized && RoutineExists("Finalize")) {
        ExecuteSubroutine("Finalize");
        FFinalized = true;
    }
    FInitialized = false;
}

bool TxomScripter::RoutineExistsIf(const std::string& name, bool flag) { return flag && RoutineExists(name); }

// --- what the program binds ---------------------------------------------------------------------

void TxomScripter::RegisterBuiltIns() {
    RegisterBuiltInLibrary();
    RegisterProgramLibraries();
    AddLibraries(LibrariesInScope().Libraries());

    // Made when a script first reaches them: most scripts never do.
    AddVariable("Application", [] { return VarFromObject(Application); }, nullptr);
    AddVariable("Registry", [this] { return VarFromObject(Registry()); }, nullptr);

    auto defined = [this](TatVirtualMachine& vm) {
        std::string name = VarToStr(vm.ArgValue(0));
        const TatLibrary* own = LoadScripterLibrary(kBuiltInLibraryName);
        vm.SetResult(NameBound(name) || GlobalDeclared(name) || (own && own->Find(script::LowerName(name))));
    };
    BindMethod("ScriptObjectExists", 1, true, defined);
    BindMethod("ScriptVariableExists", 1, true, defined);
    BindMethod("ScriptConstantExists", 1, true, defined);
    BindMethod("RunScriptFile", 2, false, [this](TatVirtualMachine& vm) {
        auto* params = static_cast<TXOMObject*>(ValueAsObject(vm.ArgValue(1), TXOMObject::StaticClass(), true));
        RunScriptFile(VarToStr(vm.ArgValue(0)), params);
    });
}

std::vector<std::string> ScripterLibraryNames() {
    std::vector<std::string> names = DefaultScriptLibraries();
    names.push_back(kBuiltInLibraryName);
    return names;
}

TLibrarySet& TxomScripter::LibrariesInScope() {
    // Libraries the program does not have are left out.
    static TLibrarySet libraries(ScripterLibraryNames());
    return libraries;
}

void TxomScripter::BindGlobalObject(const std::string& name, TObject* obj) {
    if (NameBound(name)) RemoveName(name);
    const TatClass* cls = obj ? FindScripterClass(obj->ClassType()) : nullptr;
    if (cls)
        AddObject(name, obj, const_cast<TatClass*>(cls));
    else
        AddVariable(name, [obj] { return VarFromObject(obj); }, nullptr);
}

void TxomScripter::BindMadeOnUse(const std::string& name, TClass cls, std::function<TObject*()> make) {
    if (const TatClass* scriptClass = FindScripterClass(cls)) {
        AddObject(name, std::move(make), const_cast<TatClass*>(scriptClass));
        return;
    }
    if (NameBound(name)) RemoveName(name);
    AddVariable(name, [make = std::move(make)] { return VarFromObject(make()); }, nullptr);
}

void TxomScripter::SetCustomObjects(TCustomScriptObjects* objects) {
    FCustomObjects = objects;
    if (!objects) return;
    for (int i = 0; i < objects->Count(); ++i)
        BindGlobalObject(objects->Items(i)->ObjectName(), objects->Items(i)->ObjectRef());
}

void TxomScripter::SetCustomMethods(TCustomScriptMethods* methods) {
    if (FCustomMethods)
        for (int i = 0; i < FCustomMethods->Count(); ++i) RemoveName(FCustomMethods->Items(i)->MethodName());
    FCustomMethods = methods;
    if (!methods) return;
    for (int i = 0; i < methods->Count(); ++i) {
        TCustomScriptMethod* m = methods->Items(i);
        const std::string name = m->MethodName();
        BindMethod(name, m->ParameterCount(), m->ResultDataKind() != ctkNone, [this, name](TatVirtualMachine& vm) {
            // The list bound now, looked up at the call: the caller may have replaced it.
            TCustomScriptMethod* method = FCustomMethods ? FCustomMethods->FindMethod(name) : nullptr;
            if (!method || !method->MethodHandler) return;
            std::vector<Variant> args(10);
            int count = std::min({method->ParameterCount(), vm.InputArgCount(), 10});
            for (int a = 0; a < count; ++a) args[static_cast<size_t>(a)] = vm.ArgValue(a);
            vm.SetResult(method->MethodHandler(args));
        });
    }
}

void TxomScripter::SetScriptVariables(TcvElement* variables) {
    FScriptVariables = variables;
    if (!variables) return;
    for (int i = 0; i < variables->Count(); ++i) {
        TcvElement* child = variables->Elements()->Items(i);
        AddVariable(child->Name(), [child] { return child->Value(); }, [child](const Variant& v) { child->SetValue(v); });
    }
}

void TxomScripter::SetScriptConstants(TcvElement* constants) {
    FScriptConstants = constants;
    if (!constants) return;
    for (int i = 0; i < constants->Count(); ++i) {
        TcvElement* child = constants->Elements()->Items(i);
        AddConstant(child->Name(), child->Value());
    }
}

// --- settings and notifier ----------------------------------------------------------------------

TxomRegistryService* TxomScripter::SettingsService() {
    if (!FSettingsService) {
        TxomRegistryService* program = zf::RegistryService();
        FSettingsService = Create<TxomRegistryService>(program->RegistryType(), program->FileName());
        FSettingsService->SetCompany(program->Company());
        FSettingsService->SetApplicationCode(program->ApplicationCode() + "\\Scripting");
    }
    return FSettingsService;
}

TxomRegistry* TxomScripter::Registry() {
    if (!FRegistry) FRegistry = Create<TxomRegistry>(nullptr, SettingsService());
    return FRegistry;
}

TxomNotifyService* TxomScripter::NotifyService() {
    if (!FNotifyService) {
        FNotifyService = Create<TxomNotifyService>();
        FNotifyService->Receiver()->SetOnNotification(
            [this](TObject* sender, const std::string& command, TcvElement* data) { HandleNotification(sender, command, data); });
    }
    return FNotifyService;
}

// --- script files -------------------------------------------------------------------------------

void TxomScripter::RunScriptFile(const std::string& fileName, TXOMObject* params) {
    // The caller learns here that there is nothing to run: the run itself happens elsewhere.
    { TFileStream probe(fileName, fmOpenRead | fmShareDenyNone); }
    Owned<TcvElement> request = MakeOwned<TcvElement>();
    request->AddProp("FileName", fileName);
    request->AddProp("ScripterClassName", ClassName());
    request->AddProp("Params", params ? params->AsString() : std::string());
    NotifyService()->Notifier()->Broadcast(this, "RunScriptFile", request.get());
    // The notifier keeps a receiver's failure from the others; the run's own failure comes back here.
    const std::string failure = VarToStr(request->GetProp("Error"));
    if (!failure.empty()) throw Exception(failure);
}

namespace {

// The failure of a script file as the log and its caller tell it: the file, the line where known, the error.
std::string ScriptFileFailure(const std::string& fileName, const Exception& error) {
    int line = 0;
    std::string text = error.Message();
    if (const auto* compile = dynamic_cast<const EScriptCompileError*>(&error)) {
        line = compile->Line();
        text = compile->ErrorText();
    } else if (const auto* runtime = dynamic_cast<const EatScripterRuntime*>(&error)) {
        line = runtime->Line();
        text = runtime->ErrorText();
    }
    return "Script \"" + fileName + "\"" + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + text;
}

} // namespace

void TxomScripter::HandleNotification(TObject*, const std::string& command, TcvElement* data) {
    if (!SameText(command, "RunScriptFile") || !data) return;
    std::string fileName = VarToStr(data->GetProp("FileName"));
    if (!FileExists(fileName)) return;
    Owned<TcvElement> params = MakeOwned<TcvElement>();
    Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
    std::string paramText = VarToStr(data->GetProp("Params"));
    if (!paramText.empty()) params->FromString(paramText);
    ExecuteCustomScriptObjects(objects.get(), nullptr);
    objects->AddCustomObject("ScriptData", data);
    objects->AddCustomObject("ScriptParams", params.get());
    TClass cls = TxomScripter::StaticClass();
    std::string className = VarToStr(data->GetProp("ScripterClassName"));
    if (!className.empty()) {
        if (TClass named = GetClass(className)) cls = named;
    }
    Variant result;
    try {
        RunScriptFileWith(fileName, cls, objects.get(), result);
    } catch (const Exception& e) {
        const std::string failure = ScriptFileFailure(fileName, e);
        data->SetProp("Error", Variant(failure));
        PublicLog()->LogText("Script error", failure);
    }
}

std::vector<std::string> DefaultScriptLibraryPaths() {
    std::vector<std::string> paths{ProgramFolder() + "Resources/Scripts/ScriptLibs"};
    if (!AppDataDir.empty()) paths.push_back(AppDataDir + "Scripts/ScriptLibs");
    return paths;
}

namespace {
TComponent* gScriptOwnerForm = nullptr; // main thread only
} // namespace

TComponent* ScriptOwnerForm() {
    if (!gScriptOwnerForm) gScriptOwnerForm = Create<TComponent>();
    return gScriptOwnerForm;
}

void FreeScriptOwnerForm() { FreeAndNil(gScriptOwnerForm); }

void RunScriptLines(const std::vector<std::string>& lines, TClass scripterClass, TCustomScriptObjects* objects,
                    Variant& result, TcvElement* constants, TcvElement* variables, TCustomScriptMethods* methods,
                    const std::string& scriptName) {
    result = Variant();
    if (!scripterClass || lines.empty() || !scripterClass->InheritsFrom(TxomScripter::StaticClass())) return;
    TComponent* owner = IsMainThread() ? ScriptOwnerForm() : nullptr;
    Owned<TxomScripter> scripter(static_cast<TxomScripter*>(CreateInstance(scripterClass, owner)));
    scripter->SetSourceLines(lines);
    scripter->ScriptName = scriptName;
    if (objects) scripter->SetCustomObjects(objects);
    if (methods) scripter->SetCustomMethods(methods);
    if (variables) scripter->SetScriptVariables(variables);
    if (constants) scripter->SetScriptConstants(constants);
    result = scripter->Execute();
}

void RunScriptFileWith(const std::string& fileName, TClass scripterClass, TCustomScriptObjects* objects,
                       Variant& result, TcvElement* constants, TcvElement* variables, TCustomScriptMethods* methods) {
    result = Variant();
    if (!FileExists(fileName)) return;
    Owned<TStringList> lines = MakeOwned<TStringList>();
    lines->LoadFromFile(fileName);
    CheckScriptFileTrusted(fileName, lines->Text());
    std::vector<std::string> text;
    for (int i = 0; i < lines->Count(); ++i) text.push_back(lines->Strings(i));
    RunScriptLines(text, scripterClass, objects, result, constants, variables, methods, ExtractFileName(fileName));
}

} // namespace zf
