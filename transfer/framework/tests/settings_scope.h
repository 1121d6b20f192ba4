#pragma once
// A settings registry of the test's own (a private folder and database) for the life of the object, so
// that the transfer settings can be written before a service reads them.

#include <stdlib.h>

#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "helpers/settings_access.h"
#include "testkit/temp_dir.h"

namespace zf::transfertest {

class SettingsScope {
public:
    SettingsScope() {
        setenv("XDG_CONFIG_HOME", FDir.File("config").c_str(), 1);
        std::filesystem::create_directories(FDir.Path() / "bin");
        InitRegistryService({FDir.File("bin/zuffalo"), {}, FDir.File("") + "/"});
        RegistryService()->SetRegistryFile(FDir.File("settings.db"));
        InstallSettingsStore();
    }
    ~SettingsScope() {
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    testkit::TempDir FDir;
};

} // namespace zf::transfertest
