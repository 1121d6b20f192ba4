// Undo and redo: levels, hints, step files in the private folder, and failed restores.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "effects/processor/step_file_remover.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/resize_settings.h"
#include "model/image_collection.h"
#include "model/image_items.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class UndoTest : public TProcessorTest {
protected:
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    int Events = 0;
    void SetUp() override {
        TProcessorTest::SetUp();
        Processor->SetOnAfterEffect([this](TObject*) { ++Events; });
    }
    std::vector<std::string> Undos() {
        auto list = MakeOwned<TStringList>();
        Processor->EnumUndoSteps(list.get());
        std::vector<std::string> result;
        for (int i = 0; i < list->Count(); ++i) result.push_back(list->Strings(i));
        return result;
    }
    // The names of the files in the step folder that belong to the processor with this GUID.
    static std::vector<std::string> FilesOf(const std::string& guid) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UndoStepFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(guid, 0) == 0) names.push_back(name.substr(guid.size()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Redos() {
        auto list = MakeOwned<TStringList>();
        Processor->EnumRedoSteps(list.get());
        std::vector<std::string> result;
        for (int i = 0; i < list->Count(); ++i) result.push_back(list->Strings(i));
        return result;
    }
};

TEST_F(UndoTest, UndoAndRedoWalkThroughThePictures) {
    auto item = Picture("p.png", Corners());
    item->Graphic()->SetXDotsPerInch(300);
    const std::string p0 = Rgb(item.get());
    Processor->EffectNegative(item.get());
    const std::string p1 = Rgb(item.get());
    Processor->EffectFlip(item.get(), true, false);
    const std::string p2 = Rgb(item.get());
    Processor->EffectRotate(item.get(), false, 90, 0, false);
    const std::string p3 = Rgb(item.get());
    ASSERT_EQ(p0.size(), 7u * 5 * 3);
    EXPECT_NE(p0, p1);
    EXPECT_NE(p1, p2);
    EXPECT_NE(p2.size(), 0u);
    EXPECT_EQ(item->Graphic()->Width(), 5); // turned
    EXPECT_EQ(Events, 3);
    ASSERT_EQ(Processor->UndoLevel(), 2);
    const std::vector<std::string> hints{EffectCaptions[efRotateFree], EffectCaptions[efFlipHorizontal],
                                         EffectCaptions[efNegative]};
    EXPECT_EQ(Undos(), hints);
    EXPECT_TRUE(Redos().empty());

    Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p2);
    EXPECT_EQ(Processor->UndoHint(), hints[1]);
    EXPECT_EQ(Processor->RedoHint(), hints[0]);
    Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p1);
    EXPECT_EQ(Processor->UndoLevel(), 0);
    EXPECT_EQ(Redos(), (std::vector<std::string>{hints[0], hints[1]}));
    Processor->EffectRedo(item.get());
    EXPECT_EQ(Rgb(item.get()), p2);
    Processor->EffectRedo(item.get());
    EXPECT_EQ(Rgb(item.get()), p3);
    EXPECT_EQ(Processor->UndoLevel(), 2);
    EXPECT_EQ(Undos(), hints);
    EXPECT_FALSE(Processor->CanRedo());
    // The picture's resolution stays with it; the step files carry none of their own.
    EXPECT_FLOAT_EQ(item->Graphic()->XDotsPerInch(), 300);

    for (int i = 0; i < 3; ++i) Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p0);
    EXPECT_FALSE(Processor->CanUndo());
    const int before = Events;
    Processor->EffectUndo(item.get()); // nothing left: the picture stays, the event still fires
    EXPECT_EQ(Rgb(item.get()), p0);
    EXPECT_EQ(Events, before + 1);
}

TEST_F(UndoTest, StepFilesArePrivateAndGoWithTheirSteps) {
    auto item = Picture("p.png", Corners());
    Processor->EffectNegative(item.get());
    Processor->EffectNegative(item.get());
    Processor->EffectNegative(item.get());
    const std::string folder = UndoStepFolder();
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (int level = 0; level < 3; ++level) {
        EXPECT_TRUE(fs::exists(Processor->UndoFileName(level)));
        EXPECT_EQ(Processor->UndoFileName(level).rfind(folder + Processor->InstanceGUID(), 0), 0u);
        EXPECT_TRUE(Processor->UndoFileName(level).ends_with(std::to_string(level) + ".cvatemp.tif"));
    }
    Processor->EffectUndo(item.get());
    Processor->EffectUndo(item.get());
    // A new effect drops the two redo steps and their files.
    Processor->EffectEmboss(item.get());
    EXPECT_FALSE(Processor->CanRedo());
    EXPECT_EQ(Processor->UndoCollection()->Items()->Count(), 2);
    EXPECT_TRUE(fs::exists(Processor->UndoFileName(1)));
    EXPECT_FALSE(fs::exists(Processor->UndoFileName(2)));

    auto other = MakeOwned<TEffectProcessor>(nullptr, true);
    EXPECT_NE(other->UndoFileName(0), Processor->UndoFileName(0));
    const std::string first = Processor->UndoFileName(0);
    Processor.reset();
    EXPECT_FALSE(fs::exists(first));
}

// A swap moves the replaced step file aside for the remover: once it has run, only the steps' own files are
// left, each holding the picture it should, and undo and redo go on from them.
TEST_F(UndoTest, UndoAndRedoGoOnAfterTheReplacedFilesAreRemoved) {
    auto item = Picture("p.png", Corners(600, 500)); // a step file of more than one written piece
    const std::string guid = Processor->InstanceGUID();
    const std::vector<std::string> steps{"0.cvatemp.tif", "1.cvatemp.tif"};
    const std::string p0 = Rgb(item.get());
    Processor->EffectNegative(item.get());
    const std::string p1 = Rgb(item.get());
    Processor->EffectFlip(item.get(), true, false);
    const std::string p2 = Rgb(item.get());
    const std::string p2File = item->Graphic()->Bitmap()->SavePixelsToString();

    Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p1);
    TStepFileRemover::Instance().WaitForAll();
    EXPECT_EQ(FilesOf(guid), steps);
    EXPECT_TRUE(testkit::ReadFileBytes(Processor->UndoFileName(1)) == p2File);

    Processor->EffectRedo(item.get());
    EXPECT_EQ(Rgb(item.get()), p2);
    Processor->EffectUndo(item.get());
    Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p0);
    TStepFileRemover::Instance().WaitForAll();
    EXPECT_EQ(FilesOf(guid), steps);
    Processor->EffectRedo(item.get());
    Processor->EffectRedo(item.get());
    EXPECT_EQ(Rgb(item.get()), p2);
    EXPECT_EQ(Processor->UndoLevel(), 1);
}

// A processor freed while the file its undo replaced still waits for the remover ends only once it is gone.
TEST_F(UndoTest, AProcessorFreedWhileARemovalIsPendingLeavesNoFile) {
    auto item = Picture("p.png", Corners());
    const std::string guid = Processor->InstanceGUID();
    auto hold = std::make_unique<TStepFileRemover::THold>();
    Processor->EffectNegative(item.get());
    Processor->EffectFlip(item.get(), true, false);
    Processor->EffectUndo(item.get());
    EXPECT_EQ(FilesOf(guid), (std::vector<std::string>{"0.cvatemp.tif", "1.cvatemp.tif", "1.cvatemp.tif.replaced1"}));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        hold.reset();
    });
    Processor.reset();
    EXPECT_TRUE(FilesOf(guid).empty());
    release.join();
}

// A resampled resize is computed while its step file is written: a write that fails stops the effect with
// nothing listed and the picture as it was; one that succeeds leaves a step that undoes to the exact pixels.
TEST_F(UndoTest, AResizeComputedBesideItsStepWrite) {
    auto item = Picture("p.png", Corners(600, 500));
    const std::string p0 = Rgb(item.get());
    const std::string p0File = item->Graphic()->Bitmap()->SavePixelsToString();
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(240);
    settings->SetHeight(240);
    settings->SetMaintainRatio(true);
    settings->SetInterpolated(true);
    settings->SetFilter(ifLanczos3);
    // A folder where the step's temporary file would go: no one, root included, can create the file.
    const std::string blocked = Processor->UndoFileName(0) + ".part";
    fs::create_directory(blocked);
    EXPECT_THROW(Processor->EffectResize(item.get(), settings.get()), EFCreateError);
    EXPECT_EQ(item->Graphic()->Width(), 600);
    EXPECT_EQ(Rgb(item.get()), p0);
    EXPECT_FALSE(Processor->CanUndo());
    EXPECT_EQ(Processor->UndoCollection()->Items()->Count(), 0);
    EXPECT_EQ(Events, 0);
    EXPECT_FALSE(fs::exists(Processor->UndoFileName(0)));
    fs::remove(blocked);

    Processor->EffectResize(item.get(), settings.get());
    EXPECT_EQ(item->Graphic()->Width(), 240);
    EXPECT_EQ(item->Graphic()->Height(), 200);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efResize]);
    EXPECT_TRUE(testkit::ReadFileBytes(Processor->UndoFileName(0)) == p0File);
    // The same pixels as the bitmap's own resize.
    auto alone = MakeOwned<TvxBitmap32>();
    alone->LoadPixelsFromString(p0File);
    alone->Resize(240, 200, ifLanczos3);
    EXPECT_EQ(Rgb(item.get()), Rgb(alone.get()));
    Processor->EffectUndo(item.get());
    EXPECT_EQ(Rgb(item.get()), p0);
    EXPECT_EQ(item->Graphic()->Width(), 600);
}

TEST_F(UndoTest, AFailedRestoreLeavesLevelAndPicture) {
    auto item = Picture("p.png", Corners());
    Processor->EffectNegative(item.get());
    Processor->EffectFlip(item.get(), false, true);
    const std::string shown = Rgb(item.get());
    // Root reads any file, so the step is made unreadable by its content.
    const std::string whole = testkit::ReadFileBytes(Processor->UndoFileName(1));
    fs::resize_file(Processor->UndoFileName(1), 20);
    EXPECT_ANY_THROW(Processor->EffectUndo(item.get()));
    EXPECT_EQ(Processor->UndoLevel(), 1);
    EXPECT_EQ(Rgb(item.get()), shown);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efFlipVertical]);
    // The picture written beside the failed read does not take the step's place.
    EXPECT_EQ(fs::file_size(Processor->UndoFileName(1)), 20u);
    EXPECT_FALSE(fs::exists(Processor->UndoFileName(1) + ".part"));

    // Nor does a write that fails beside a good read: the step and the picture stay.
    testkit::WriteFileBytes(Processor->UndoFileName(1), whole);
    fs::create_directory(Processor->UndoFileName(1) + ".part");
    EXPECT_THROW(Processor->EffectUndo(item.get()), EFCreateError);
    EXPECT_EQ(Processor->UndoLevel(), 1);
    EXPECT_EQ(Rgb(item.get()), shown);
    EXPECT_TRUE(testkit::ReadFileBytes(Processor->UndoFileName(1)) == whole);
    fs::remove(Processor->UndoFileName(1) + ".part");

    // A redo whose step cannot be read fails the same way.
    Processor->EffectUndo(item.get(), 0); // level 0 is whole: reads it, stores the picture at level 1
    EXPECT_EQ(Processor->UndoLevel(), 0);
    fs::resize_file(Processor->UndoFileName(1), 10);
    const std::string now = Rgb(item.get());
    EXPECT_ANY_THROW(Processor->EffectRedo(item.get()));
    EXPECT_EQ(Processor->UndoLevel(), 0);
    EXPECT_EQ(Rgb(item.get()), now);
}

TEST_F(UndoTest, StepsCanCarryThumbnails) {
    auto item = Picture("big.png", "-size 400x300 xc:'#336699'");
    Processor->SetCreateUndoThumbs(true);
    Processor->EffectNegative(item.get());
    TImageItem* step = Processor->UndoCollection()->Items()->Items(0);
    ASSERT_GT(step->ThumbStream()->Size(), 0);
    const std::string thumb = FDir.File("thumb.jpg");
    std::string bytes(size_t(step->ThumbStream()->Size()), '\0');
    step->ThumbStream()->SetPosition(0);
    step->ThumbStream()->Read(bytes.data(), int64_t(bytes.size()));
    testkit::WriteFileBytes(thumb, bytes);
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' " + Quoted(thumb)), "JPEG 160x120");
    // The thumbnail is of the picture before the effect.
    EXPECT_EQ(testkit::MustRunTool("convert " + Quoted(thumb) + " -format '%[fx:int(255*p{80,60}.b+0.5)]' info:"),
              "153");
}

TEST_F(UndoTest, NothingIsRecordedWithoutUndoOrPixels) {
    auto quiet = MakeOwned<TEffectProcessor>(nullptr, false);
    auto item = Picture("p.png", Corners());
    quiet->EffectNegative(item.get());
    EXPECT_FALSE(quiet->CanUndo());
    EXPECT_EQ(quiet->UndoHint(), "");
    EXPECT_EQ(quiet->UndoCollection()->Items()->Count(), 0);

    auto empty = MakeOwned<TImageItem>();
    Processor->AddUndoGraphic(empty->Graphic(), "empty");
    EXPECT_FALSE(Processor->CanUndo());

    // A zero amount changes nothing and records nothing; the blend never records.
    Processor->EffectBrightness(item.get(), 0);
    EXPECT_EQ(Events, 0);
    auto layer = MakeOwned<TvxBitmap32>();
    layer->Assign(item->Graphic()->Bitmap());
    Processor->EffectBlend(item.get(), layer.get(), vxBlendNormal, 128);
    EXPECT_EQ(Processor->UndoLevel(), -1);
    Processor->EffectBrightness(item.get(), 10);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efBrightness]);
    Processor->EffectMono(item.get(), 0);
    EXPECT_EQ(Processor->UndoLevel(), 1);
    Processor->Reset();
    EXPECT_FALSE(Processor->CanUndo());
    EXPECT_FALSE(fs::exists(Processor->UndoFileName(0)));
}

} // namespace
} // namespace zf
