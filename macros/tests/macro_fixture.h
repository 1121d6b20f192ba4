#pragma once
// What the macro tests share: the model unit on private settings and data folders, the tag unit, the XMP
// catalogue, the macro unit started and stopped around each test, a parser whose prompts answer from a list,
// and camera pictures made from the camera fixture (with exiftool writing the values a test needs).

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "macros/exiftool_lookup.h"
#include "macros/image_macros.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

// Answers prompts from a list (empty when it runs out) and records the prompt lines it was shown.
class TScriptedParser : public TcvMacroParser {
    ZF_CLASS(TScriptedParser, TcvMacroParser)
public:
    bool InputQuery(const std::string&, const std::string& prompt, std::string& value) override {
        Asked.push_back(prompt);
        if (Answers.empty()) return false;
        value = Answers.front();
        Answers.pop_front();
        return true;
    }
    std::deque<std::string> Answers;
    std::vector<std::string> Asked;
};

class TMacroTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        static Owned<TMacroParamModel> catalogue = [] {
            auto m = MakeOwned<TMacroParamModel>();
            InitializeXMPModel(m.get(), false);
            return m;
        }();
        FSavedModel = XMPModel;
        XMPModel = catalogue.get();
        InitTifUnit();
        FSavedMappings = MetaMappingModel;
        MetaMappingModel = FMappings.get();
        InitMacroUnit();
        FSavedExifTool = ExifToolPath;
    }
    void TearDown() override {
        DoneMacroUnit();
        MetaMappingModel = FSavedMappings;
        DoneTifUnit();
        XMPModel = FSavedModel;
        TModelTest::TearDown();
    }

    // A copy of the camera fixture (Canon EOS 5D, taken 2013-05-01 12:00:00) under name in the test folder;
    // exiftoolArgs (when given) are written into it by exiftool.
    std::string CameraPicture(const std::string& name, const std::string& exiftoolArgs = "") {
        const std::string path = FFiles.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(testkit::SourcePath("fuzz/seeds/metadata_jpg/camera.jpg"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " '" + path + "' 2>&1");
        return path;
    }

    Owned<TImageItem> Item(const std::string& fileName) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(fileName);
        return item;
    }

    // A stand-in program under name: a shell script with body.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = FFiles.File(name);
        testkit::WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    testkit::TempDir FFiles;
    Owned<TImageMetaMappingModel> FMappings = MakeOwned<TImageMetaMappingModel>();
    TImageMetaMappingModel* FSavedMappings = nullptr;
    TMacroParamModel* FSavedModel = nullptr;
    std::string FSavedExifTool;
};

} // namespace zf
