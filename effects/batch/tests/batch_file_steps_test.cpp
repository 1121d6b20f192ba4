// Steps of a batch that write files: turns of the file itself (lossless, quick) with an output folder turn
// the copy while the source stays byte for byte, and a save step that fails is logged, not listed.

#include <gtest/gtest.h>

#include <filesystem>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/save_settings.h"
#include "framework/log.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Runs whole batches over small generated JPEGs and judges the results with outside tools (cmp,
// identify, jpegtran, djpeg), so that the code under test is not its own judge. Both tests hand
// ApplyToFiles a source list and an output folder, then look at the files on disk. The first reads
// the caller's output list, the second the batch's own Files and Log.
class BatchFileSteps : public TProcessorTest {};

TEST_F(BatchFileSteps, AFileTurnWithAnOutputFolderTurnsTheCopy) {
    // Both kinds meet the same expectations. Name also becomes the case's own sub-folder, which
    // keeps the second run from finding the first one's files.
    const struct {
        TEffect Kind;
        const char* Name;
    } cases[] = {{efRotateRight, "lossless"}, {efQuickRotateRight, "quick"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = FDir.Path() / c.Name;
        fs::create_directories(folder / "pics");
        const std::string source = (folder / "pics" / "a.jpg").string();
        // A quarter turn shows as 48x64 because the sides differ. With 2x2 sampling a JPEG is
        // coded in blocks of 16x16 pixels, and 64 and 48 are multiples of 16, so no partial block
        // stands at an edge.
        testkit::MustRunTool("convert -size 64x48 plasma:fractal -seed 4 -quality 90 -sampling-factor 2x2 " +
                             Quoted(source));
        const std::string before = (folder / "before.jpg").string();
        fs::copy_file(source, before);
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(c.Kind)->SetEffectBoolValue(true);
        const std::string out = (folder / "out").string();
        batch->SetOutputFolder(out);
        auto files = MakeOwned<TStringList>();
        files->Add(source);
        auto outputs = MakeOwned<TStringList>();
        batch->ApplyToFiles(files.get(), outputs.get(), true);

        int status = -1;
        // The status starts at -1, so the 0 expected below has to come from cmp itself.
        const std::string differs = testkit::RunTool("cmp " + Quoted(source) + " " + Quoted(before) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << "the source was changed: " << differs;
        ASSERT_EQ(outputs->Count(), 1);
        EXPECT_EQ(outputs->Strings(0), out + "/a.jpg");
        EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(out + "/a.jpg")), "48x64");
        // The reference comes from jpegtran, which moves the coded blocks without re-encoding;
        // -perfect makes it fail rather than leave edge blocks unturned.
        testkit::MustRunTool("jpegtran -rotate 90 -perfect -outfile " + Quoted((folder / "peer.jpg").string()) + " " +
                             Quoted(source));
        // Decoded pixels are compared, not file bytes, since two JPEGs of equal pixels may differ
        // in their headers.
        EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(out + "/a.jpg") + " | md5sum"),
                  testkit::MustRunTool("djpeg -ppm " + Quoted((folder / "peer.jpg").string()) + " | md5sum"));
    }
}

TEST_F(BatchFileSteps, ASaveStepThatFailsIsLoggedAndNotListed) {
    fs::create_directories(FDir.Path() / "pics");
    const std::string source = FDir.File("pics/a.jpg");
    testkit::MustRunTool("convert -size 32x24 xc:'#4080C0' " + Quoted(source));
    auto batch = MakeOwned<TBatchEffectProcessor>();
    batch->Effects()->AddEffect(efNegative);
    TEffectObject* save = batch->Effects()->AddEffect(efSave);
    save->SaveSettings()->SetFileName("/proc/zf-never-written.jpg"); // no file can be made there
    save->SaveSettings()->SetOutputFormat(".jpg");
    batch->SetOutputFolder(FDir.File("out"));
    auto files = MakeOwned<TStringList>();
    files->Add(source);
    auto outputs = MakeOwned<TStringList>();
    batch->ApplyToFiles(files.get(), outputs.get(), true);
    EXPECT_FALSE(fs::exists("/proc/zf-never-written.jpg"));
    // An empty list passes this loop; the rule is just that a listed name must exist.
    for (int i = 0; i < batch->Files()->Count(); ++i)
        EXPECT_TRUE(fs::exists(batch->Files()->Strings(i))) << "listed but not written: " << batch->Files()->Strings(i);
    ASSERT_EQ(batch->Log()->Count(), 1);
    // The entry has to name the source picture, not the target that could not be made.
    EXPECT_NE(batch->Log()->Items(0)->LogText().find(source), std::string::npos) << batch->Log()->Items(0)->LogText();
}

} // namespace
} // namespace zf
