// The XMP unit's start: the editor schema chosen from the settings, the language folder or the shipped
// advanced schema; the default schema without files; the catalogue with its stored tag numbers corrected;
// definition files imported from both folders, the auxiliary schema's never.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "testkit/temp_dir.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/editor/xmp_unit.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;

namespace {

class XMPUnitStart : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(FDir.Path() / "bin");
        InitRegistryService({FDir.File("bin/zuffalo"), {}, FDir.File("") + "/"});
        RegistryService()->SetRegistryFile(FDir.File("settings.db"));
        InstallSettingsStore();
        FSavedAppData = AppDataDirCache;
        AppDataDirCache = FDir.File("data") + "/";
        std::filesystem::create_directories(FDir.Path() / "data");
    }
    void TearDown() override {
        DoneXMPUnit();
        AppDataDirCache = FSavedAppData;
        ReleaseSettingsStore();
        DoneRegistryService();
    }
    // The folders of a start whose shipped files are the test's own.
    void UseTestFolders() {
        ReadXMPSettings();
        SetXMPFileLocations();
        EditorSchemaFolder = FDir.File("res") + "/EditorSchemas/";
        std::filesystem::create_directories(EditorSchemaFolder);
        std::filesystem::create_directories(LocalEditorSchemaFolder);
    }
    static void WriteSchema(const std::string& file, int labelsWidth) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        auto schema = MakeOwned<TMetaSchemaModel>();
        schema->ResetAll();
        schema->SetLabelsWidth(labelsWidth);
        schema->Save(file, false);
    }
    // A definition file of one namespace group with one property.
    static void WriteDefinition(const std::string& file, const std::string& prefix, const std::string& uri,
                                const std::string& property) {
        auto model = MakeOwned<TMacroParamModel>();
        TMacroParam* group = model->Params()->AddParam(prefix, "", uri, ptGroup, prefix,
                                                       TMacroParamDataType::dtString, etDefault);
        group->SubParams()->AddParam(property, prefix + ":" + property, std::string(), ptVariable, prefix,
                                     TMacroParamDataType::dtString, etDefault);
        model->Save(file, true);
    }
    static int Items() {
        int n = 0;
        for (int g = 0; g < MetaSchemaModel->Groups()->Count(); ++g)
            n += MetaSchemaModel->Groups()->Items(g)->Items()->Count();
        return n;
    }

    testkit::TempDir FDir;
    std::string FSavedAppData;
};

} // namespace

TEST_F(XMPUnitStart, WithoutFilesTheDefaultSchema) {
    InitXMPUnit();
    EXPECT_EQ(MetaSchemaEditFile, LocalEditorSchemaFolder + "default.cvxmpes");
    ASSERT_NE(MetaSchemaModel, nullptr);
    EXPECT_EQ(MetaSchemaModel->FileName(), MetaSchemaEditFile);
    EXPECT_EQ(Items(), 73);
    EXPECT_FALSE(std::filesystem::exists(MetaSchemaEditFile)) << "nothing is written at start";
    ASSERT_NE(XMPModel, nullptr);
    EXPECT_NE(XMPModel->FindIdCommand("dc", "dc:subject", true), nullptr);
    ASSERT_NE(MetaMappingModel, nullptr);
    EXPECT_EQ(MetaMappingModel->Mappings()->Count(), 0);
    EXPECT_EQ(MetaMappingModelFile, AppDataDirCache + "xmpmapping.cvxmpmap");

    // Running it again replaces the models.
    DoInitialize();
    EXPECT_EQ(Items(), 73);
    DoneXMPUnit();
    EXPECT_EQ(MetaSchemaModel, nullptr);
    EXPECT_EQ(XMPModel, nullptr);
    EXPECT_EQ(MetaMappingModel, nullptr);
    EXPECT_TRUE(EditorSchemaFolder.empty());
}

TEST_F(XMPUnitStart, ChoosingTheEditorSchema) {
    UseTestFolders();
    // Without a language folder the shipped advanced schema.
    WriteSchema(EditorSchemaFolder + "Advanced.cvxmpes", 300);
    StartXMPModels();
    EXPECT_EQ(MetaSchemaEditFile, EditorSchemaFolder + "Advanced.cvxmpes");
    EXPECT_EQ(MetaSchemaModel->LabelsWidth(), 300);

    // The language folder's first schema wins over it.
    const std::string language = EditorSchemaFolder + UILanguage() + "/";
    WriteSchema(language + "b.cvxmpes", 200);
    WriteSchema(language + "a.cvxmpes", 100);
    StartXMPModels();
    EXPECT_EQ(MetaSchemaEditFile, language + "a.cvxmpes");
    EXPECT_EQ(MetaSchemaModel->LabelsWidth(), 100);

    // The user's own schema named in the settings wins over both; a damaged one gives the default schema.
    const std::string mine = LocalEditorSchemaFolder + "mine.cvxmpes";
    WriteSchema(mine, 400);
    WriteToRegistry("", "LastEditorSchema", mine);
    StartXMPModels();
    EXPECT_EQ(MetaSchemaModel->LabelsWidth(), 400);
    { std::ofstream(mine, std::ios::binary | std::ios::trunc) << "damaged"; }
    StartXMPModels();
    EXPECT_EQ(MetaSchemaEditFile, mine);
    EXPECT_EQ(MetaSchemaModel->LabelsWidth(), 130);
    EXPECT_EQ(Items(), 73);
    DeleteFromRegistry("", "LastEditorSchema");
}

TEST_F(XMPUnitStart, CatalogueAndDefinitionFiles) {
    UseTestFolders();
    // A catalogue saved with the exposure program under the wrong tag number.
    {
        auto stored = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(stored.get(), false);
        stored->FindIdCommand("exif", "exif:ExposureProgram", true)->SetTag(35850);
        stored->Save(MetaSchemaModelFile, false);
    }
    WriteDefinition(EditorSchemaFolder + "AUX.cvxmpdef", "aux", "http://ns.adobe.com/exif/1.0/aux/", "Smuggled");
    WriteDefinition(EditorSchemaFolder + "myns.cvxmpdef", "myns", "", "Mood");
    WriteDefinition(LocalEditorSchemaFolder + "myns.cvxmpdef", "myns", "", "Weather");
    WriteDefinition(EditorSchemaFolder + "shipped.cvxmpdef", "shipped", "http://example.org/shipped/", "Kind");
    { std::ofstream(LocalEditorSchemaFolder + "broken.cvxmpdef", std::ios::binary) << "not a definition"; }
    StartXMPModels();

    EXPECT_EQ(XMPModel->FindIdCommand("exif", "exif:ExposureProgram", true)->Tag(), 34850);
    EXPECT_EQ(XMPModel->FindIdCommand("aux", "aux:Smuggled", true), nullptr);
    EXPECT_NE(XMPModel->FindIdCommand("aux", "aux:Lens", true), nullptr);
    TMacroParam* mine = XMPModel->Params()->FindID("myns", false);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(VarToStr(mine->Content()).find("default_myns/1.0/"), std::string::npos) << VarToStr(mine->Content());
    // The user's file is imported after the shipped one of the same name, into the same group.
    EXPECT_NE(XMPModel->FindIdCommand("myns", "myns:Weather", true), nullptr);
    int groups = 0;
    for (int i = 0; i < XMPModel->Params()->Count(); ++i) groups += XMPModel->Params()->Items(i)->Id() == "myns";
    EXPECT_EQ(groups, 1) << "one group for both files";
    TMacroParam* shipped = XMPModel->Params()->FindID("shipped", false);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(VarToStr(shipped->Content()), "http://example.org/shipped/");
    EXPECT_NE(XMPModel->FindIdCommand("shipped", "shipped:Kind", true), nullptr);
    EXPECT_EQ(XMPModel->Params()->FindID("broken", false), nullptr);
}
