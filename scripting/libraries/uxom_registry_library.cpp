// The "uXOMRegistry" library: the settings store (read, write, enumerate, rename, back up and restore by
// key path and value name) and the one global settings service behind every store.
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace uxom_registry_library {

using namespace bindlib;
using script_bind::Method;

namespace {

TxomRegistry* StoreSelf(VM& vm) {
    return Self<TxomRegistry>(vm);
}

void BindRegistryService(TatClass* c) {
    BindSetUpTearDown(c);
    Method<&TxomRegistryService::SaveToFile>(c, "SaveToFile");
    Method<&TxomRegistryService::LoadFromFile>(c, "LoadFromFile");
    using R = TxomRegistryService;
    BindScriptLock<R, &R::Lock, &R::Unlock>(c, "Lock", "Unlock");
    c->BindProperty("Element", [](TObject* o) { return Obj(Self<TxomRegistryService>(o)->Element()); }, nullptr);
}

void BindStore(TatClass* c) {
    BindSetUpTearDown(c);
    Method<&TxomRegistry::SaveToFile>(c, "SaveToFile");
    Method<&TxomRegistry::LoadFromFile>(c, "LoadFromFile");
    Fn(c, "RegistryKey", 0, [](VM& vm) { vm.SetResult(Text(StoreSelf(vm)->RegistryKey("", ""))); });
    Method<&TxomRegistry::KeyExists>(c, "KeyExists");
    Fn(c, "Read", 3, [](VM& vm) { vm.SetResult(StoreSelf(vm)->Read(Str(vm, 0), Str(vm, 1), vm.ArgValue(2))); });
    Proc(c, "Write", 3, [](VM& vm) { StoreSelf(vm)->Write(Str(vm, 0), Str(vm, 1), vm.ArgValue(2)); });
    Proc(c, "WriteStream", 3, [](VM& vm) { StoreSelf(vm)->WriteStream(Str(vm, 0), Str(vm, 1), Need<TStream>(vm, 2)); });
    Fn(c, "ReadStream", 3, [](VM& vm) { vm.SetResult(StoreSelf(vm)->ReadStream(Str(vm, 0), Str(vm, 1), Need<TStream>(vm, 2))); });
    Method<&TxomRegistry::Delete>(c, "Delete");
    // The enumerations fill a list the script made; nil does nothing.
    using TEnum = void (TxomRegistry::*)(const std::string&, TStrings*);
    auto enumerate = [c](const char* name, TEnum member) {
        Proc(c, name, 2, [member](VM& vm) {
            if (auto* list = Arg<TStrings>(vm, 1)) (StoreSelf(vm)->*member)(Str(vm, 0), list);
        });
    };
    enumerate("EnumKeys", &TxomRegistry::EnumKeys);
    enumerate("EnumValues", &TxomRegistry::EnumValues);
    enumerate("EnumKeyValues", &TxomRegistry::EnumKeyValues);
    Method<&TxomRegistry::Rename>(c, "Rename");
    Method<&TxomRegistry::RenameCompany>(c, "RenameCompany");
    Method<&TxomRegistry::Backup>(c, "Backup");
    Method<&TxomRegistry::Restore>(c, "Restore");
    c->BindProperty("Element", [](TObject* o) { return Obj(Self<TxomRegistry>(o)->Service()); }, nullptr);
}

void InitRegistry(TatLibrary& lib) {
    // Element trees are what the element back end holds.
    LoadScripterLibrary("ucvElements");
    BindRegistryService(lib.BindClass("TxomRegistryService", nullptr, TxomRegistryService::StaticClass()));
    TatClass* store = lib.BindClass("TxomRegistry", nullptr, TxomRegistry::StaticClass());
    BindStore(store);
    store->DefineConstructor("Create", 1, [](VM& vm) {
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    }).MinArgCount = 0;
    lib.BindConstant("xrtOperatingSystem", static_cast<int32_t>(xrtOperatingSystem));
    lib.BindConstant("xrtElement", static_cast<int32_t>(xrtElement));
    lib.BindConstant("cBinaryID", std::string(cBinaryID));
}

} // namespace

} // namespace uxom_registry_library

void RegisterUXOMRegistryLibrary() {
    using namespace uxom_registry_library;
    RegisterBindingLibrary("uXOMRegistry", &InitRegistry);
}

} // namespace zf
