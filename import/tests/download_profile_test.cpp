/*
 * Checks the settings object that steers a download: its defaults, how it joins folders, and how
 * it travels through a file or `Assign`. Folder tests work on text alone and touch no disk. The
 * file tests save one profile and load it into a fresh object, so what they find must have come
 * from the file. The last test hands saving and loading to a general check for file writers.
 */
#include <gtest/gtest.h>

#include "catalog/catalog_props.h"
#include "effects/rename_settings.h"
#include "framework/wide_file.h"
#include "import/download_profile.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

class DownloadProfileTest : public TSettingsTest {};

TEST_F(DownloadProfileTest, ANewProfileHasItsDefaults) {
    Owned<TDownloadProfile> profile(Create<TDownloadProfile>(nullptr));
    EXPECT_EQ(profile->ProfileType(), TDownloadProfileTypes({dptDownload, dptImport}));
    // The values are read while the table is built, and the name beside them is printed on
    // failure, so one loop can still say which flag is wrong.
    const struct {
        const char* name;
        bool value;
        bool expected;
    } flags[] = {
        {"CreateThumbnails", profile->CreateThumbnails(), true},
        {"VersionCombiDetection", profile->VersionCombiDetection(), true},
        {"AssignCatalogLabels", profile->AssignCatalogLabels(), true},
        {"IncludeSubfolders", profile->IncludeSubfolders(), true},
        {"PromptForEventName", profile->PromptForEventName(), false},
        {"VerifyDownloadedImages", profile->VerifyDownloadedImages(), false},
        {"DeleteFromSource", profile->DeleteFromSource(), false},
        {"AutoRotate", profile->AutoRotate(), false},
        {"MarkReadOnly", profile->MarkReadOnly(), false},
        {"ExifDateTime", profile->ExifDateTime(), false},
        {"ApplyScripting", profile->ApplyScripting(), false},
        {"RunHandlerScripts", profile->RunHandlerScripts(), false},
        {"IsMTPProfile", profile->IsMTPProfile(), false},
        {"ApplyDetail", profile->ApplyDetail(), false},
        {"EventNameAsCatalogLabel", profile->EventNameAsCatalogLabel(), false},
    };
    for (const auto& flag : flags) EXPECT_EQ(flag.value, flag.expected) << flag.name;
    EXPECT_EQ(profile->DuplicateHandling(), ddSkip);
    EXPECT_EQ(profile->VersionCombiDetectionType(), rvdOTHER_RAW);
    EXPECT_EQ(profile->TargetNamingRule()->Mask(), "%FileName.%FileExtension");
    EXPECT_EQ(profile->TargetSubfolderName()->Mask(), "");
    EXPECT_TRUE(profile->TargetSubfolderName()->Unique());
    // Only the end of the path is compared, because the part before it depends on the user's
    // folders.
    EXPECT_TRUE(EndsStr("/Import", profile->TargetFolderName())) << profile->TargetFolderName();
    EXPECT_TRUE(EndsStr("/Corvanta Mirror", profile->MirrorToFolder())) << profile->MirrorToFolder();
    Owned<THandlerScript> script(Create<THandlerScript>(nullptr));
    ASSERT_EQ(script->Script()->Count(), 4);
    // `Strings` counts from 0, so this is the second of the four lines a new handler script starts
    // with.
    EXPECT_EQ(script->Script()->Strings(1), "  HandlerResult := hrHandled");
}

TEST_F(DownloadProfileTest, FoldersJoinBaseAndSubfolderKeepingTheBlockEndMacro) {
    const struct {
        const char* base;
        const char* sub;
        const char* expected;
    } cases[] = {
        {"/pics ", " /2013/%/x/ ", "/pics/2013/%/x/"},
        {"/pics", "", "/pics/"},
        {" /pics/", "\\2013\\May\\", "/pics/2013/May/"},
        {"/pics", "%Year/%/Year/", "/pics/%Year/%/Year/"},
    };
    // Blanks around both parts go, backslashes become slashes and one slash joins the parts:
    // "/pics " and " /2013/%/x/ " give "/pics/2013/%/x/". The "%/" inside stays untouched because
    // it is a macro and not a folder border. The result ends in a slash even when the subfolder is
    // empty.
    for (const auto& c : cases) EXPECT_EQ(TDownloadProfile::BuildFolder(c.base, c.sub), c.expected) << c.sub;
    Owned<TDownloadProfile> profile(Create<TDownloadProfile>(nullptr));
    profile->SetTargetFolderName("/pics");
    profile->TargetSubfolderName()->SetMask("%Year");
    profile->SetMirrorToFolder("/mirror");
    EXPECT_EQ(profile->TargetFolder(), "/pics/%Year/");
    // Without a mirror subfolder of its own, the mirror follows the subfolder mask of the target;
    // setting one replaces the mask, as the next lines show.
    EXPECT_EQ(profile->MirrorFolder(), "/mirror/%Year/");
    profile->SetMirrorSubfolder(" flat ");
    EXPECT_EQ(profile->MirrorFolder(), "/mirror/flat/");
}

TEST_F(DownloadProfileTest, AProfileComesBackFromItsFileWithScriptsAndLists) {
    testkit::TempDir dir;
    Owned<TDownloadProfile> profile(Create<TDownloadProfile>(nullptr));
    // A letter outside ASCII shows that the text encoding survives saving and loading.
    profile->SetProfileName("Card ü");
    profile->SetDuplicateHandling(ddMakeUnique);
    profile->SetProfileType(TDownloadProfileTypes({dptImport}));
    profile->SetGPXDeltaHour(1);
    profile->TargetNamingRule()->SetMask("%exif:Model-%FileName.%FileExtension");
    profile->GEOGPXFiles()->Add("/tracks/a.gpx");
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("skip raw");
    script->SetParameters("Kind=raw");
    script->Script()->SetText("HandlerResult := hrSkip;");
    profile->PreprocessingScript()->SetText("Result := True;");
    const std::string file = dir.File("ImportProfiles/card.profile");
    // The folder is made first, before `SaveToFile` is asked to write into it.
    WideForceDirectories(dir.File("ImportProfiles"));
    profile->SaveToFile(file);
    // Saving also records the path in the profile, as loading does below.
    EXPECT_EQ(profile->FileName(), file);

    Owned<TDownloadProfile> loaded(Create<TDownloadProfile>(nullptr));
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->FileName(), file);
    EXPECT_EQ(loaded->ProfileName(), "Card ü");
    EXPECT_EQ(loaded->DuplicateHandling(), ddMakeUnique);
    EXPECT_EQ(loaded->ProfileType(), TDownloadProfileTypes({dptImport}));
    EXPECT_EQ(loaded->GPXDeltaHour(), 1);
    EXPECT_EQ(loaded->TargetNamingRule()->Mask(), "%exif:Model-%FileName.%FileExtension");
    // `Text` ends each line with a line feed, so one added entry reads back with "\n" behind it.
    // The scripts below gain theirs in the same way.
    EXPECT_EQ(loaded->GEOGPXFiles()->Text(), "/tracks/a.gpx\n");
    ASSERT_EQ(loaded->HandlerScripts()->Count(), 1);
    EXPECT_EQ(loaded->HandlerScripts()->Items(0)->Name(), "skip raw");
    EXPECT_EQ(loaded->HandlerScripts()->Items(0)->Parameters(), "Kind=raw");
    EXPECT_EQ(loaded->HandlerScripts()->Items(0)->Script()->Text(), "HandlerResult := hrSkip;\n");
    EXPECT_EQ(loaded->PreprocessingScript()->Text(), "Result := True;\n");
    EXPECT_EQ(loaded->PostprocessingScript()->Count(), 0);

    Owned<TDownloadProfile> copy(Create<TDownloadProfile>(nullptr));
    // Set after loading and not saved, so the copy can have it only from the object in memory.
    loaded->SetEventName("Wedding");
    copy->Assign(loaded.get());
    EXPECT_EQ(copy->EventName(), "Wedding");
    // `Assign` takes the file name along, so the copy refers to the same file as the profile it
    // came from.
    EXPECT_EQ(copy->FileName(), file);
    EXPECT_EQ(copy->PreprocessingScript()->Text(), "Result := True;\n");
    EXPECT_EQ(copy->HandlerScripts()->Count(), 1);
}

TEST_F(DownloadProfileTest, SavingAProfileKeepsTheWritePromises) {
    // Big enough that a write stopped part way leaves a part.
    auto profile = [](const std::string& name) {
        Owned<TDownloadProfile> result(Create<TDownloadProfile>(nullptr));
        result->SetProfileName(name);
        // The 200 entries are also what the reader counts below, so a file that lost its tail
        // cannot pass as whole.
        for (int i = 0; i < 200; ++i) result->GEOGPXFiles()->Add("/tracks/day" + std::to_string(i) + ".gpx");
        return result;
    };
    // Describes the writer through callbacks: `MakeOld` puts an earlier profile in place, `Write`
    // saves the new one over it, and `ReadBack` judges the file that results.
    testkit::TWriterUnderTest writer;
    writer.Name = "TDownloadProfile::SaveToFile";
    writer.TargetName = "card.profile";
    writer.MakeOld = [profile](const std::string& path) { profile("Old")->SaveToFile(path); };
    writer.Write = [profile](const std::string& target) {
        profile("Card")->SaveToFile(target);
        return true;
    };
    writer.ReadBack = [](const std::string& file) -> std::string {
        Owned<TDownloadProfile> loaded(Create<TDownloadProfile>(nullptr));
        loaded->LoadFromFile(file);
        // "Card" is the new profile and "Old" the earlier one, so the name tells which version was
        // read and the count tells whether it is complete.
        if (loaded->ProfileName() != "Card" || loaded->GEOGPXFiles()->Count() != 200)
            return "our reader reads the profile " + loaded->ProfileName();
        // An empty answer means the file is good; other text is the complaint to show.
        return "";
    };
    testkit::ExpectWriteContract(writer);
}

} // namespace
} // namespace zf
