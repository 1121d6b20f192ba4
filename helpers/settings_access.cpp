#include "helpers/settings_access.h"

#include <algorithm>
#include <utility>

#include "helpers/app_identity.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSettingsStore)

TxomSettingsStore* XOMReg = nullptr;
bool SettingsStoreCreated = false;

namespace {

TSettingsStoreFactory& StoreFactory() {
    static TSettingsStoreFactory factory;
    return factory;
}

TLanguageHooks& LanguageHooks() {
    static TLanguageHooks hooks;
    return hooks;
}

// The store to forward to, created first when needed; nullptr when there is none.
TxomSettingsStore* Store() {
    if (!SettingsStoreCreated) EnsureSettingsStore();
    return XOMReg;
}

} // namespace

void SetSettingsStoreFactory(TSettingsStoreFactory factory) {
    StoreFactory() = std::move(factory);
}

void EnsureSettingsStore() {
    if (SettingsStoreCreated) return;
    if (!StoreFactory()) return;
    FreeAndNil(XOMReg);
    XOMReg = StoreFactory()();
    if (!XOMReg) return;
    // Set before the steps below, which reach the store through the routines themselves.
    SettingsStoreCreated = true;
    // The identity unit fills its defaults before the store is made; do the same when nobody has yet.
    if (CompanyName.empty()) SetDefaultAppIdentity();
    SetApplicationCode(ApplicationCode);
    SetCompany(CompanyName);
    ApplyStoredLanguage();
}

void ReleaseSettingsStore() {
    FreeAndNil(XOMReg);
    SettingsStoreCreated = false;
}

void SetLanguageHooks(TLanguageHooks hooks) {
    LanguageHooks() = std::move(hooks);
}

std::string ChooseUILanguage(const std::string& stored, const std::vector<std::string>& available) {
    const bool known = std::any_of(available.begin(), available.end(),
                                   [&](const std::string& each) { return SameText(each, stored); });
    return stored.empty() || !known ? "en" : stored;
}

void ApplyStoredLanguage() {
    const TLanguageHooks& hooks = LanguageHooks();
    if (!hooks.UILanguage || !hooks.AvailableLanguages || !hooks.SetUILanguage) return;
    std::string stored = VarToStr(ReadFromRegistry("Defaults", "Language", hooks.UILanguage()));
    hooks.SetUILanguage(ChooseUILanguage(stored, hooks.AvailableLanguages()));
}

TSettingsReads::TSettingsReads() {
    TxomSettingsStore* store = Store();
    if (store && store->BeginReads()) FStore = store;
}

TSettingsReads::~TSettingsReads() {
    if (FStore) FStore->EndReads();
}

Variant ReadFromRegistry(const std::string& key, const std::string& name, const Variant& defaultValue) {
    TxomSettingsStore* store = Store();
    if (!store) return defaultValue;
    Variant value = store->Read(key, name, defaultValue);
    return VarIsEmpty(value) ? defaultValue : value;
}

void WriteToRegistry(const std::string& key, const std::string& name, const Variant& value) {
    if (TxomSettingsStore* store = Store()) store->Write(key, name, value);
}

void DeleteFromRegistry(const std::string& key, const std::string& name) {
    if (TxomSettingsStore* store = Store()) store->Delete(key, name);
}

bool RegistryKeyExists(const std::string& key, const std::string& name) {
    TxomSettingsStore* store = Store();
    return store && store->KeyExists(key, name);
}

void EnumKeysFromRegistry(const std::string& key, TStrings* list) {
    if (!list) return;
    if (TxomSettingsStore* store = Store())
        store->EnumKeys(key, list);
    else
        list->Clear();
}

void EnumValuesFromRegistry(const std::string& key, TStrings* list) {
    if (!list) return;
    if (TxomSettingsStore* store = Store())
        store->EnumValues(key, list);
    else
        list->Clear();
}

void RenameRegistryValue(const std::string& key, const std::string& oldName, const std::string& newName) {
    if (TxomSettingsStore* store = Store()) store->Rename(key, oldName, newName);
}

bool ReadStreamFromRegistry(const std::string& key, const std::string& name, TStream* stream) {
    TxomSettingsStore* store = Store();
    return store && store->ReadStream(key, name, stream);
}

void WriteStreamToRegistry(const std::string& key, const std::string& name, TStream* stream) {
    if (TxomSettingsStore* store = Store()) store->WriteStream(key, name, stream);
}

bool BackupRegistry(const std::string& fileName) {
    return SettingsStoreCreated && XOMReg && XOMReg->Backup(fileName);
}

bool RestoreRegistry(const std::string& fileName) {
    return SettingsStoreCreated && XOMReg && XOMReg->Restore(fileName);
}

std::string RegistryKey() {
    if (!SettingsStoreCreated || !XOMReg) return {};
    return XOMReg->RegistryKey("", "");
}

} // namespace zf
