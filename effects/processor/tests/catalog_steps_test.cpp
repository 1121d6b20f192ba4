// The processor's side of the catalog steps, against a catalog that records what it is asked: which steps
// run with and without a catalog, and what a refused record leaves. The steps against a real catalog file
// are tested with the catalog.
#include <gtest/gtest.h>

#include "effects/processor/effect_catalog.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/save_settings.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// Known is the answer to every yes-or-no question, so one switch makes the catalog accept or
// refuse. PictureRenamed, ForEachVersion, LoadPicturePacket and StorePictureProperties leave no
// entry, so an empty list does not show that they were not called.
class TRecordingCatalog : public TObject, public TEffectCatalog {
public:
    std::vector<std::string> Calls;
    bool Known = true;
    bool HasPictureRecord(TImageItem*) override {
        Calls.push_back("HasPictureRecord");
        return Known;
    }
    // The two digits tell whether each stream was passed and holds data; a null stream and an
    // empty one both give 0.
    bool StorePictureThumbs(TImageItem*, TStream* thumb, TStream* medium) override {
        Calls.push_back("StorePictureThumbs " + std::to_string(thumb && thumb->Size() > 0) + " " +
                        std::to_string(medium && medium->Size() > 0));
        return Known;
    }
    bool PictureRenamed(TImageItem*, const std::string&) override { return Known; }
    void ForEachVersion(TImageItem*, const std::function<void(TImageItem*)>&) override {}
    bool AttachPicture(TImageItem*) override {
        Calls.push_back("AttachPicture");
        return Known;
    }
    void SyncRatingLabel(TImageItem*, TXMP*, bool) override { Calls.push_back("SyncRatingLabel"); }
    void LoadPicturePacket(TImageItem*, TXMP*, bool) override {}
    bool StorePicturePacket(TImageItem*, TXMP*, bool) override {
        Calls.push_back("StorePicturePacket");
        return Known;
    }
    void StorePictureProperties(TImageItem*, TXMP*, TXMP*, bool, TOptions*) override {}
};

class TCataloguedProcessor : public TEffectProcessor {
public:
    // Not owned, and null until a test sets it, so one processor can be used with and without a
    // catalog in the same test.
    TObject* Attached = nullptr;
    TObject* Catalog() const override { return Attached; }
};

class CatalogStepsTest : public TProcessorTest {
protected:
    // Declared before the processor and therefore destroyed after it, so the processor's plain
    // pointer to the catalog stays valid to the end.
    Owned<TRecordingCatalog> Recorder = MakeOwned<TRecordingCatalog>();
    Owned<TCataloguedProcessor> Processor = MakeOwned<TCataloguedProcessor>();
};

TEST_F(CatalogStepsTest, SavesAskForTheThumbnailsOnlyWhenTheCatalogHasTheRecord) {
    auto item = Picture("a.jpg", "-size 40x30 xc:'#4080C0'");
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    settings->SetFileName(item->FileName());
    Processor->EffectSave(item.get(), settings.get(), true);
    EXPECT_TRUE(Recorder->Calls.empty()); // no catalog: no step
    Processor->Attached = Recorder.get();
    // With this option on, the medium picture is expected besides the thumbnail, which accounts
    // for the second 1 below.
    Processor->Options()->SetUseMediumSizeCache(true);
    Processor->EffectSave(item.get(), settings.get(), true);
    EXPECT_EQ(Recorder->Calls, (std::vector<std::string>{"HasPictureRecord", "StorePictureThumbs 1 1"}));
    Recorder->Calls.clear();
    // With the last argument false the catalog is not even asked whether it has the record.
    Processor->EffectSave(item.get(), settings.get(), false);
    EXPECT_TRUE(Recorder->Calls.empty());
    Recorder->Known = false;
    // A record the catalog does not know ends the matter after the first question, and no
    // thumbnails are handed over.
    Processor->EffectSave(item.get(), settings.get(), true);
    EXPECT_EQ(Recorder->Calls, (std::vector<std::string>{"HasPictureRecord"}));
}

TEST_F(CatalogStepsTest, AQuickTurnOfAPictureTheCatalogRefusesChangesNothing) {
    Processor->Options()->SetQuickRotate(true);
    Processor->Attached = Recorder.get();
    Recorder->Known = false;
    // 32 x 16 is made of whole JPEG blocks, so the turn at the end can be done losslessly and
    // return true.
    auto item = Picture("t.jpg", "-size 32x16 xc:'#4080C0'", false);
    const std::string before = testkit::ReadFileBytes(item->FileName());
    EXPECT_FALSE(Processor->EffectQuickRotate(item.get(), true, 90));
    // The catalog is asked to attach the picture before the file is touched. A refusal gives false
    // and leaves every byte as it was.
    EXPECT_EQ(Recorder->Calls, (std::vector<std::string>{"AttachPicture"}));
    EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before);
    // Without a catalog the same turn turns the file.
    Processor->Attached = nullptr;
    EXPECT_TRUE(Processor->EffectQuickRotate(item.get(), true, 90));
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(item->FileName())), "16x32");
}

TEST(EffectProcessorModel, TheModelIsAPortfolioOrNone) {
    auto portfolio = MakeOwned<TImageModel>();
    // A string list is a valid TObject but not an image model. Model() has to answer null for it,
    // not a pointer of the wrong type.
    auto other = MakeOwned<TStringList>();
    auto withPortfolio = MakeOwned<TEffectProcessor>(portfolio.get(), false);
    auto withOther = MakeOwned<TEffectProcessor>(other.get(), false);
    EXPECT_EQ(withPortfolio->Model(), portfolio.get());
    EXPECT_EQ(withOther->Model(), nullptr);
}

} // namespace
} // namespace zf
