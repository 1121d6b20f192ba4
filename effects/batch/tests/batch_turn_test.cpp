// Turns of the file itself (lossless, quick) in a batch with an output folder: the copy is turned, the
// source stays byte for byte.

#include <gtest/gtest.h>

#include <filesystem>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Runs a one-step batch over a generated JPEG, once for each of two file-turn effects. The source
// is compared with a copy taken before the run, and the output must keep the source's file name.
// Its decoded pixels must equal a 90 degree turn made by jpegtran.
class BatchTurnTest : public TProcessorTest {};

TEST_F(BatchTurnTest, AFileTurnWithAnOutputFolderTurnsTheCopy) {
    const struct {
        TEffect Kind;
        const char* Name;
    } cases[] = {{efRotateRight, "lossless"}, {efQuickRotateRight, "quick"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = FDir.Path() / c.Name;
        fs::create_directories(folder / "pics");
        const std::string source = (folder / "pics" / "a.jpg").string();
        // With 2x2 sampling a JPEG block unit is 16x16 pixels, so 64x48 is exactly 4 by 3 units.
        // Other sizes could make the -perfect turn below fail.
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
        // cmp exits with 0 only for identical files; starting status at -1 keeps an unset value
        // from passing.
        const std::string differs = testkit::RunTool("cmp " + Quoted(source) + " " + Quoted(before) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << "the source was changed: " << differs;
        ASSERT_EQ(outputs->Count(), 1);
        EXPECT_EQ(outputs->Strings(0), out + "/a.jpg");
        EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(out + "/a.jpg")), "48x64");
        // The peer is turned from the source after the batch, so it relies on the source being
        // unchanged.
        testkit::MustRunTool("jpegtran -rotate 90 -perfect -outfile " + Quoted((folder / "peer.jpg").string()) + " " +
                             Quoted(source));
        // Pixels are hashed, not files, so differing headers don't matter. A turn the other way
        // would also measure 48x64 but fail here.
        EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(out + "/a.jpg") + " | md5sum"),
                  testkit::MustRunTool("djpeg -ppm " + Quoted((folder / "peer.jpg").string()) + " | md5sum"));
    }
}

} // namespace
} // namespace zf
