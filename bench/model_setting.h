#pragma once
// The start the picture-model benches share: a private folder of their own (settings, data and, when asked,
// temporary files), the object model on a private settings file there, and the picture formats and model.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/om_unit.h"
#include "helpers/settings_access.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "model/model_unit.h"

namespace zf::bench {

// A new folder under the temporary folder, named Prefix and a random tail, with the model started on it.
inline std::filesystem::path StartModelInPrivateFolder(const std::string& Prefix, bool PrivateTemp = false) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    const fs::path folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
    if (PrivateTemp) setenv("TMPDIR", folder.c_str(), 1);
    fs::create_directories(folder / "bin");
    fs::create_directories(folder / "data");
    OMInitialization();
    InitRegistryService({(folder / "bin/zuffalo").string(), {}, (folder / "data").string() + "/"});
    RegistryService()->SetRegistryFile((folder / "settings.db").string());
    InstallSettingsStore();
    InitBitmapFormats();
    InitImageFormats();
    InitImageModelUnit();
    return folder;
}

// Ends what StartModelInPrivateFolder started and removes the folder.
inline void StopModelInPrivateFolder(const std::filesystem::path& folder) {
    DoneImageModelUnit();
    DoneBitmapFormats();
    ReleaseSettingsStore();
    DoneRegistryService();
    std::filesystem::remove_all(folder);
}

} // namespace zf::bench
