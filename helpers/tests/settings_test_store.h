#pragma once
// An in-memory settings store for the tests of the settings routines and the identity, and a fixture that
// installs it and puts every global of the identity and the store back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/settings_access.h"
#include "rtl/exceptions.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/env_scope.h"

namespace zf::settings_test {

// What outlives a store, as the settings service and its back end do: company, application code and the
// values, kept under "Software\<company>\<code>\<key>" as in the element-tree back end. Binary values
// are texts marked as such. Every store operation is logged with its arguments.
struct TTestSettings {
    std::string Company = "Corvanta";
    std::string ApplicationCode = "XOMApplication";
    std::map<std::string, std::map<std::string, Variant>> Keys;
    std::map<std::string, std::map<std::string, std::string>> Binaries;
    std::vector<std::string> Log;
    int StoresCreated = 0;
    int StoresFreed = 0;
};

class TTestSettingsStore : public TxomSettingsStore {
public:
    explicit TTestSettingsStore(TTestSettings& settings) : FSettings(settings) { ++FSettings.StoresCreated; }
    ~TTestSettingsStore() override { ++FSettings.StoresFreed; }

    Variant Read(const std::string& key, const std::string& name, const Variant& defaultValue) override {
        Note("Read", key, name);
        auto found = FSettings.Keys.find(Path(key));
        if (found == FSettings.Keys.end()) return defaultValue;
        auto value = found->second.find(name);
        // An empty value comes back as it is, so the routine's own rule shows.
        return value == found->second.end() ? defaultValue : value->second;
    }
    void Write(const std::string& key, const std::string& name, const Variant& value) override {
        Note("Write", key, name);
        if (key == "Locked") throw EOSError("Failed to set data for '" + name + "'");
        FSettings.Keys[Path(key)][name] = value;
    }
    bool ReadStream(const std::string& key, const std::string& name, TStream* stream) override {
        Note("ReadStream", key, name);
        auto found = FSettings.Binaries.find(Path(key));
        if (found == FSettings.Binaries.end() || !found->second.count(name)) return false;
        const std::string& bytes = found->second[name];
        stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        return true;
    }
    void WriteStream(const std::string& key, const std::string& name, TStream* stream) override {
        Note("WriteStream", key, name);
        std::string bytes(static_cast<size_t>(stream->Size()), '\0');
        stream->SetPosition(0);
        stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        FSettings.Keys[Path(key)];
        FSettings.Binaries[Path(key)][name] = bytes;
    }
    void Delete(const std::string& key, const std::string& name) override {
        Note("Delete", key, name);
        const std::string sub = Path(key) + "\\" + name;
        if (FSettings.Keys.count(sub)) {
            std::erase_if(FSettings.Keys, [&](const auto& entry) { return Below(entry.first, sub); });
        } else if (FSettings.Keys.count(Path(key))) {
            FSettings.Keys[Path(key)].erase(name);
        }
    }
    bool KeyExists(const std::string& key, const std::string& name) override {
        Note("KeyExists", key, name);
        auto found = FSettings.Keys.find(Path(key));
        if (found == FSettings.Keys.end()) return false;
        return found->second.count(name) || FSettings.Keys.count(Path(key) + "\\" + name);
    }
    void EnumKeys(const std::string& key, TStrings* list) override {
        Note("EnumKeys", key, "");
        list->Clear();
        const std::string prefix = Path(key) + "\\";
        for (const auto& [path, values] : FSettings.Keys)
            if (path.rfind(prefix, 0) == 0 && path.find('\\', prefix.size()) == std::string::npos)
                list->Add(path.substr(prefix.size()));
    }
    void EnumValues(const std::string& key, TStrings* list) override {
        Note("EnumValues", key, "");
        list->Clear();
        for (const auto& [name, value] : FSettings.Keys[Path(key)])
            list->Add(name);
    }
    void Rename(const std::string& key, const std::string& oldName, const std::string& newName) override {
        Note("Rename", key, oldName + ">" + newName);
        auto& values = FSettings.Keys[Path(key)];
        if (values.count(oldName)) {
            values[newName] = values[oldName];
            values.erase(oldName);
        }
    }
    bool Backup(const std::string& fileName) override {
        Note("Backup", fileName, "");
        return true;
    }
    bool Restore(const std::string& fileName) override {
        Note("Restore", fileName, "");
        return true;
    }
    std::string RegistryKey(const std::string& key, const std::string& name) const override {
        std::string path = "Software\\" + FSettings.Company + "\\" + FSettings.ApplicationCode;
        for (const std::string& part : {key, name})
            if (!part.empty()) path += "\\" + part;
        return path;
    }
    void RenameCompany(const std::string& newName) override {
        Note("RenameCompany", newName, "");
        if (Trim(newName).empty()) return;
        const std::string from = RegistryKey("", "");
        const std::string to = "Software\\" + newName + "\\" + FSettings.ApplicationCode;
        std::map<std::string, std::map<std::string, Variant>> moved;
        for (auto& [path, values] : FSettings.Keys)
            moved[Below(path, from) ? to + path.substr(from.size()) : path] = values;
        FSettings.Keys = moved;
        FSettings.Company = newName;
    }
    std::string Company() const override { return FSettings.Company; }
    void SetCompany(const std::string& value) override { FSettings.Company = value; }
    std::string ApplicationCode() const override { return FSettings.ApplicationCode; }
    void SetApplicationCode(const std::string& value) override { FSettings.ApplicationCode = value; }

private:
    std::string Path(const std::string& key) const { return RegistryKey(key, ""); }
    static bool Below(const std::string& path, const std::string& root) {
        return path == root || path.rfind(root + "\\", 0) == 0;
    }
    void Note(const std::string& operation, const std::string& a, const std::string& b) {
        FSettings.Log.push_back(operation + "(" + a + "," + b + ")");
    }

    TTestSettings& FSettings;
};

using testkit::TEnvScope;

// Starts each test with no store, no factory, no language hooks, empty identity and folder cache, and
// restores all of them afterwards. InstallStore makes the test store the one the routines create.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseSettingsStore();
        for (std::string* text : Identity())
            text->clear();
    }
    void TearDown() override {
        ReleaseSettingsStore();
        SetSettingsStoreFactory({});
        SetLanguageHooks({});
        auto saved = FSaved.begin();
        for (std::string* text : Identity())
            *text = *saved++;
    }

    void InstallStore() {
        SetSettingsStoreFactory(
            [this]() -> TxomSettingsStore* { return Create<TTestSettingsStore>(FSettings); });
    }

    TTestSettings FSettings;

private:
    static std::vector<std::string*> Identity() {
        return {&CompanyName, &ApplicationCode,     &xomProductBaseName, &xomProductName, &xomProductVersion,
                &xomPlatform, &xomComputerGUID,     &ComputerGUID,       &AppDataDir,     &CatalogDir,
                &ResourceDir, &PublicShortcutsFile, &DefaultDBName,      &AppDataDirCache};
    }
    std::vector<std::string> FSaved = [] {
        std::vector<std::string> values;
        for (std::string* text : Identity())
            values.push_back(*text);
        return values;
    }();
};

} // namespace zf::settings_test
