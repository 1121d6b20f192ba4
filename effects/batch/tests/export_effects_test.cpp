// Exported copies of a picture run their editing steps through the batch the steps' start-up installs:
// the copy carries every step (checked against ImageMagick), the caller's steps stay as they were, a
// failing step fails the copy, and without the installer steps asked for are an error, not a plain copy.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "model/item_export_steps.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class ExportEffects : public TProcessorTest {
protected:
    // The copy as RGB bytes, read by ImageMagick.
    std::string Written(const std::string& file) {
        const std::string out = FDir.File("written.rgb");
        testkit::MustRunTool("convert " + Quoted(file) + " -depth 8 rgb:" + Quoted(out));
        return testkit::ReadFileBytes(out);
    }
    std::string Store(TImageItem* item, const std::string& folder, TObject* effects, std::string& dimensions) {
        return item->StoreSmallImage(FDir.File(folder), dimensions, nullptr, nullptr, false, 0, 0, 0, false, false,
                                     nullptr, false, nullptr, nullptr, false, false, 1, nullptr, nullptr, nullptr,
                                     effects, nullptr);
    }
};

TEST_F(ExportEffects, TheCopyCarriesEveryStepAndTheCallersStepsStay) {
    ASSERT_TRUE(ItemExportEffects()) << "InitEffectSteps installs the export steps";
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        auto item = Picture(loaded ? "loaded.png" : "file.png", Corners(7, 5), loaded);
        auto steps = MakeOwned<TEffectObjects>();
        steps->AddEffect(efNegative);
        steps->AddEffect(efRotateRight);
        std::string dimensions;
        const std::string written = Store(item.get(), loaded ? "a" : "b", steps.get(), dimensions);
        ASSERT_EQ(written, FDir.File(loaded ? "a/loaded.png" : "b/file.png"));
        EXPECT_EQ(dimensions, "5x7");
        EXPECT_EQ(Difference(Written(written), Expected(item->FileName(), "-negate -rotate 90")), "");
        // The caller's steps are the same two steps, and a loaded picture keeps its pixels.
        ASSERT_EQ(steps->Count(), 2);
        EXPECT_EQ(steps->Items(0)->Effect(), efNegative);
        EXPECT_EQ(steps->Items(1)->Effect(), efRotateRight);
        if (loaded) {
            EXPECT_EQ(Difference(Rgb(item.get()), Expected(item->FileName(), "")), "");
        }
        // The batch wrote nothing of its own beside the copy.
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(FDir.File(loaded ? "a" : "b"))) ++files;
        EXPECT_EQ(files, 1);
    }
    // An empty step list is no step at all.
    auto item = Picture("plain.png", Corners(7, 5), false);
    auto none = MakeOwned<TEffectObjects>();
    std::string dimensions;
    EXPECT_EQ(Difference(Written(Store(item.get(), "c", none.get(), dimensions)), Expected(item->FileName(), "")), "");
}

TEST_F(ExportEffects, AFailingStepOrNoInstallerWritesNoCopy) {
    auto item = Picture("fail.png", Corners(7, 5), false);
    auto steps = MakeOwned<TEffectObjects>();
    steps->AddEffect(efNegative);
    steps->AddEffect(efScript); // a step that cannot run here
    std::string dimensions;
    EXPECT_THROW(Store(item.get(), "failed", steps.get(), dimensions), Exception);
    EXPECT_FALSE(fs::exists(FDir.File("failed/fail.png")));
    EXPECT_EQ(dimensions, "0x0");

    DoneEffectSteps();
    auto plain = MakeOwned<TEffectObjects>();
    plain->AddEffect(efNegative);
    EXPECT_THROW(Store(item.get(), "none", plain.get(), dimensions), Exception);
    EXPECT_FALSE(fs::exists(FDir.File("none/fail.png")));
    InitEffectSteps();
    EXPECT_NE(Store(item.get(), "again", plain.get(), dimensions), "");
}

} // namespace
} // namespace zf
