// The areas step on its own: without a catalog, or with one that keeps no areas, the step is recorded and
// no pixel changes; the colour asked for is the outline's, and without captions nothing is written below.
#include <gtest/gtest.h>

#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/tests/processor_fixture.h"

namespace zf {
namespace {

// A catalog with the given areas for every picture (none: the answer of a catalog without the step).
class TAreasCatalog : public TObject, public TEffectCatalog {
public:
    std::vector<TEffectArea> Areas;
    bool Answers = true;
    bool HasPictureRecord(TImageItem*) override { return true; }
    bool StorePictureThumbs(TImageItem*, TStream*, TStream*) override { return true; }
    bool PictureRenamed(TImageItem*, const std::string&) override { return true; }
    void ForEachVersion(TImageItem*, const std::function<void(TImageItem*)>&) override {}
    bool AttachPicture(TImageItem*) override { return true; }
    void SyncRatingLabel(TImageItem*, TXMP*, bool) override {}
    void LoadPicturePacket(TImageItem*, TXMP*, bool) override {}
    bool StorePicturePacket(TImageItem*, TXMP*, bool) override { return true; }
    void StorePictureProperties(TImageItem*, TXMP*, TXMP*, bool, TOptions*) override {}
    std::vector<TEffectArea> PictureAreas(TImageItem* picture) override {
        return Answers ? Areas : TEffectCatalog::PictureAreas(picture);
    }
};

class TAreasProcessor : public TEffectProcessor {
public:
    using TEffectProcessor::TEffectProcessor;
    TObject* Attached = nullptr;
    TObject* Catalog() const override { return Attached; }
};

using EffectAreas = TProcessorTest;

TEST_F(EffectAreas, WithoutCatalogOrAreasTheStepIsRecordedAndNothingChanges) {
    auto catalog = MakeOwned<TAreasCatalog>();
    catalog->Answers = false;
    for (TObject* attached : {static_cast<TObject*>(nullptr), static_cast<TObject*>(catalog.get())}) {
        auto item = Picture("plain.png", "-size 40x30 xc:'#808080'");
        const std::string before = Rgb(item.get());
        auto processor = MakeOwned<TAreasProcessor>(nullptr, true);
        processor->Attached = attached;
        int events = 0;
        processor->SetOnAfterEffect([&](TObject*) { ++events; });
        auto steps = MakeOwned<TEffectObjects>();
        ApplyEffect(steps->AddEffect(efApplyAreas), item.get(), processor.get());
        EXPECT_EQ(Rgb(item.get()), before);
        EXPECT_EQ(processor->UndoLevel(), 0);
        EXPECT_EQ(processor->UndoHint(), EffectCaptions[efApplyAreas]);
        EXPECT_EQ(events, 1);
    }
}

TEST_F(EffectAreas, TheOutlineTakesTheColourAndCaptionsOnlyWhenAsked) {
    auto catalog = MakeOwned<TAreasCatalog>();
    catalog->Areas = {TEffectArea{0.25f, 0.25f, 0.75f, 0.5f, "Eve"}};
    auto processor = MakeOwned<TAreasProcessor>(nullptr, false);
    processor->Attached = catalog.get();
    auto plain = Picture("red.png", "-size 200x100 xc:'#808080'");
    processor->EffectApplyAreas(plain.get(), 0xFFFF0000, false);
    // The outline (x 50..150, y 25..50) is red on its left edge and its shadow cyan one pixel further in.
    const uint32_t edge = plain->Graphic()->Bitmap()->Pixels(49, 40), shadow = plain->Graphic()->Bitmap()->Pixels(51, 40);
    EXPECT_GT((edge >> 16) & 255, 128u);
    EXPECT_LT((edge >> 8) & 255, 128u);
    EXPECT_LT((shadow >> 16) & 255, 128u);
    EXPECT_GT(shadow & 255, 128u);
    // Nothing below the area without captions; with them the caption is written there.
    auto changedBelow = [](TImageItem* item) {
        int changed = 0;
        for (int y = 53; y < 70; ++y)
            for (int x = 50; x < 90; ++x) changed += item->Graphic()->Bitmap()->Pixels(x, y) != 0xFF808080u;
        return changed;
    };
    EXPECT_EQ(changedBelow(plain.get()), 0);
    auto captioned = Picture("captioned.png", "-size 200x100 xc:'#808080'");
    processor->EffectApplyAreas(captioned.get(), 0xFFFF0000, true);
    EXPECT_GT(changedBelow(captioned.get()), 10);
}

} // namespace
} // namespace zf
