#include "platform/script/bindings.h"

#include "platform/script/lexer.h"
#include "platform/script/script_errors.h"

namespace zf {

const Variant& TatVirtualMachine::GetInputArg(int i) const {
    if (i < 0 || i >= FArgCount) throw EatScripterRuntime("Argument index out of range: " + std::to_string(i));
    return *FArgs[i];
}

void TatVirtualMachine::SetInputArg(int i, const Variant& value) {
    if (i < 0 || i >= FArgCount) throw EatScripterRuntime("Argument index out of range: " + std::to_string(i));
    if (static_cast<size_t>(i) >= FByRef.size() || !FByRef[static_cast<size_t>(i)])
        throw EatScripterRuntime("Method expects argument " + std::to_string(i) + " as variable reference");
    *FArgs[i] = value;
}

TScriptMethodInfo& TatClass::DefineMethod(const std::string& name, int argCount, bool hasResult,
                                          TScriptMethod method) {
    auto info = std::make_unique<TScriptMethodInfo>();
    info->Name = name;
    info->ArgCount = argCount;
    info->HasResult = hasResult;
    info->Method = std::move(method);
    TScriptMethodInfo& ref = *info;
    FMethods[script::LowerName(name)] = std::move(info);
    return ref;
}

TScriptPropertyInfo& TatClass::DefineProperty(const std::string& name, std::function<Variant(TObject*)> getter,
                                              std::function<void(TObject*, const Variant&)> setter) {
    auto info = std::make_unique<TScriptPropertyInfo>();
    info->Name = name;
    info->Getter = std::move(getter);
    info->Setter = std::move(setter);
    TScriptPropertyInfo& ref = *info;
    FProperties[script::LowerName(name)] = std::move(info);
    return ref;
}

const TScriptMethodInfo* TatClass::FindMethod(const std::string& lowerName) const {
    for (const TatClass* c = this; c; c = c->FAncestor) {
        auto it = c->FMethods.find(lowerName);
        if (it != c->FMethods.end()) return it->second.get();
    }
    return nullptr;
}

const TScriptPropertyInfo* TatClass::FindProperty(const std::string& lowerName) const {
    for (const TatClass* c = this; c; c = c->FAncestor) {
        auto it = c->FProperties.find(lowerName);
        if (it != c->FProperties.end()) return it->second.get();
    }
    return nullptr;
}

} // namespace zf
