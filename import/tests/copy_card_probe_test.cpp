// A card emptied as a photographer empties it, round after round on three copy workers: every picture
// arrives exactly once, or stays on the card with the reason in the report; an original goes only once its
// own copy compares equal; nothing is written outside the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/rename_settings.h"
#include "helpers/settings_access.h"
#include "import/tests/copy_run_fixture.h"
#include "rtl/variant.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The files under folder, by their path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                testkit::ReadFileBytes(entry.path().string());
    return files;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

class CopyCardProbe : public TCopyRunTest {
protected:
    void SetUp() override {
        TCopyRunTest::SetUp();
        WriteToRegistry("Defaults", "CopyCopyThreads", Variant(3));
        MakeCardTemplate();
    }
    void TearDown() override {
        WriteToRegistry("Defaults", "CopyCopyThreads", Variant(-1));
        TCopyRunTest::TearDown();
    }

    // A picture of the card template with its date of capture; every picture differs from every other.
    void Shot(const std::string& name, const std::string& taken, const std::string& format = "jpg") {
        const std::string path = FFiles.File("template/" + name);
        fs::create_directories(fs::path(path).parent_path());
        if (format == "jpg")
            fs::copy_file(testkit::SourcePath("fuzz/seeds/metadata_jpg/camera.jpg"), path);
        else
            testkit::MustRunTool("convert -size 16x12 xc:gray tiff:" + Quote(path));
        testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=" + taken +
                             "' -Model=ProbeCam '-ImageUniqueID=" + std::to_string(++FShots) + "' " +
                             Quote(path) + " 2>&1");
    }
    void MakeCardTemplate() {
        // Two folders whose camera counted from 1 again.
        Shot("DCIM/100CANON/IMG_0001.JPG", "2020:01:01 10:00:01");
        Shot("DCIM/101CANON/IMG_0001.JPG", "2020:01:02 10:00:01");
        // A burst: four shots within one second.
        for (int i = 1; i <= 4; ++i)
            Shot("DCIM/100CANON/BURST_0" + std::to_string(i) + ".JPG", "2020:02:02 12:00:00");
        // A RAW file and its JPEG.
        Shot("DCIM/100CANON/IMG_0100.JPG", "2020:03:03 09:00:00");
        Shot("DCIM/100CANON/IMG_0100.CR2", "2020:03:03 09:00:00", "tiff");
        Shot("DCIM/100CANON/My Photo 1.JPG", "2020:04:04 08:00:01");
        Shot("DCIM/100CANON/Čížek über 雪.JPG", "2020:04:04 08:00:02");
        Shot("DCIM/100CANON/line\nbreak.JPG", "2020:04:04 08:00:03");
        // One that was copied before, under either rule's name.
        Shot("DCIM/100CANON/IMG_0004.JPG", "2020:05:05 07:00:00");
        FDuplicate = "DCIM/100CANON/IMG_0004.JPG";
        FCard = FilesUnder(FFiles.File("template"));
    }
    // The target as a run finds it: the duplicate already there.
    void ResetCardAndTarget() {
        for (const char* folder : {"card", "pics"})
            fs::remove_all(FFiles.File(folder));
        fs::create_directories(FFiles.File("pics"));
        fs::copy(FFiles.File("template"), FFiles.File("card"), fs::copy_options::recursive);
        for (const char* name : {"IMG_0004.JPG", "20200505_070000.JPG"})
            Write(Target(name), FCard[FDuplicate]);
    }

    std::map<std::string, std::string> FCard;
    std::string FDuplicate;
    int FShots = 0;
};

TEST_F(CopyCardProbe, EveryPictureArrivesOnceAndAnOriginalGoesOnlyForItsOwnEqualCopy) {
    const struct {
        const char* Name;
        const char* Mask;
        TDownloadDuplicate Rule;
    } rules[] = {{"default rule", "%FileName.%FileExtension", ddSkip},
                 {"date mask", "%yyyy%mm%dd_%hh%nn%ss.%FileExtension", ddMakeUnique}};
    // Round by round: verified and deleting, deleting alone, neither.
    const struct { bool Verify, Delete; } options[] = {{true, true}, {false, true}, {false, false}};
    std::vector<std::string> cardFiles;
    for (const auto& [name, bytes] : FCard)
        cardFiles.push_back(FFiles.File("card/" + name));
    std::map<std::string, std::string> byBytes;
    for (const auto& [name, bytes] : FCard)
        byBytes[bytes] = name;
    ASSERT_EQ(byBytes.size(), FCard.size()) << "every picture of the card differs";

    for (int round = 0; round < 20; ++round)
        for (const auto& rule : rules) {
            const auto& option = options[round % 3];
            SCOPED_TRACE(std::string(rule.Name) + " round " + std::to_string(round) +
                         (option.Verify ? " verified" : "") + (option.Delete ? " deleting" : ""));
            ResetCardAndTarget();
            const std::map<std::string, std::string> before = FilesUnder(FFiles.File("pics"));
            Owned<TDownloadProfile> profile = Profile(rule.Rule);
            profile->TargetNamingRule()->SetMask(rule.Mask);
            profile->SetVerifyDownloadedImages(option.Verify);
            profile->SetDeleteFromSource(option.Delete);
            Run(profile.get(), cardFiles);
            ASSERT_TRUE(Finished);
            ASSERT_TRUE(Outcome.Failed.empty())
                << Outcome.Failed.begin()->first << ": " << Outcome.Failed.begin()->second;

            // What the run left in the target: the old files as they were, and one new file per copy.
            const std::map<std::string, std::string> after = FilesUnder(FFiles.File("pics"));
            for (const auto& [name, bytes] : before)
                EXPECT_EQ(after.at(name), bytes) << name;
            std::map<std::string, int> arrived;
            std::set<std::string> listed(Outcome.Copies.begin(), Outcome.Copies.end());
            EXPECT_EQ(listed.size(), Outcome.Copies.size()) << "two copies listed under one name";
            for (const auto& [name, bytes] : after) {
                if (before.count(name)) continue;
                EXPECT_TRUE(listed.count(Target(name))) << "not a listed copy: " << name;
                ASSERT_TRUE(byBytes.count(bytes)) << "not a picture of the card: " << name;
                ++arrived[byBytes[bytes]];
            }
            EXPECT_EQ(after.size(), before.size() + listed.size());

            // The card: a picture stays unless its one copy arrived, and goes when it did (if asked to).
            const std::map<std::string, std::string> card = FilesUnder(FFiles.File("card"));
            for (const auto& [name, bytes] : FCard) {
                SCOPED_TRACE(name);
                const std::string original = FFiles.File("card/" + name);
                const bool skipped = Outcome.Skipped.count(original) > 0;
                EXPECT_EQ(skipped, name == FDuplicate && rule.Rule == ddSkip);
                EXPECT_EQ(arrived[name], skipped ? 0 : 1);
                EXPECT_EQ(card.count(name) == 0, option.Delete && !skipped);
                if (card.count(name)) EXPECT_EQ(card.at(name), bytes);
            }
            for (const auto& [name, bytes] : card)
                EXPECT_TRUE(FCard.count(name)) << "new on the card: " << name;
            // Each copy of a deleted original compares equal with the picture the card held.
            if (option.Delete)
                for (const auto& [name, bytes] : after)
                    if (!before.count(name))
                        testkit::MustRunTool("cmp " + Quote(Target(name)) + " " +
                                             Quote(FFiles.File("template/" + byBytes[bytes])));

            // Nothing outside the card, the target and the template.
            for (const auto& entry : fs::directory_iterator(FFiles.Path())) {
                const std::string top = entry.path().filename().string();
                EXPECT_TRUE(top == "card" || top == "pics" || top == "template") << top;
            }
        }
}

} // namespace
} // namespace zf
