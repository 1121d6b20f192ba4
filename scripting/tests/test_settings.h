#pragma once
// Settings in a file of the test's own for the scope: what scripts store (the trust of script files among
// it) never reaches the user's settings.
#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "helpers/settings_access.h"
#include "testkit/temp_dir.h"

namespace zf::testing_scripting {

class TTestSettings {
public:
    TTestSettings() {
        std::filesystem::create_directories(FDir.Path() / "bin");
        InitRegistryService({FDir.File("bin/zuffalo"), {}, FDir.File("") + "/"});
        RegistryService()->SetRegistryFile(FDir.File("settings.db"));
        InstallSettingsStore();
    }
    ~TTestSettings() {
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    TTestSettings(const TTestSettings&) = delete;
    TTestSettings& operator=(const TTestSettings&) = delete;

private:
    testkit::TempDir FDir;
};

} // namespace zf::testing_scripting
