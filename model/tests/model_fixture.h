#pragma once
// The set-up the image model runs on in the program, for tests: a private settings file and data folder,
// the picture formats, and the model unit started and stopped around each test.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/om_unit.h"
#include "helpers/settings_access.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "metadata/tif_unit.h"
#include "model/model_unit.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"

namespace zf {

// The program's settings and data folders, once per test program and private to it.
inline const testkit::TempDir& TestHome() {
    static testkit::TempDir dir;
    return dir;
}

class TSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OMInitialization();
        std::filesystem::create_directories(FDir.Path() / "bin");
        std::filesystem::create_directories(FDir.Path() / "data");
        InitRegistryService({FDir.File("bin/zuffalo"), {}, FDir.File("data") + "/"});
        RegistryService()->SetRegistryFile(FDir.File("settings.db"));
        InstallSettingsStore();
    }
    void TearDown() override {
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    testkit::TempDir FDir;
    testkit::TEnvScope FConfigHome{"XDG_CONFIG_HOME", TestHome().File("config")};
    testkit::TEnvScope FDataHome{"XDG_DATA_HOME", TestHome().File("share")};
};

// The model unit started on the registered picture formats.
class TModelTest : public TSettingsTest {
protected:
    void SetUp() override {
        TSettingsTest::SetUp();
        InitBitmapFormats();
        InitImageFormats();
        InitImageModelUnit();
    }
    void TearDown() override {
        DoneImageModelUnit();
        DoneBitmapFormats();
        TSettingsTest::TearDown();
    }
};

// The model unit with the metadata unit, for tests that read and write pictures' metadata.
class TMetadataModelTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        InitTifUnit();
    }
    void TearDown() override {
        DoneTifUnit();
        TModelTest::TearDown();
    }
    // A path quoted for the shell.
    static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
};

} // namespace zf
