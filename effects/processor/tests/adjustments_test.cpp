// Adjustments whose settings reach their transforms: the sepia tone's temperature, and the glamour passes
// that tell the picture's watchers of the change once.
#include <gtest/gtest.h>

#include "effects/processor/tests/processor_fixture.h"
#include "imaging/adjust/tone.h"
#include "vector/core/color.h"

namespace zf {
namespace {

class AdjustmentsTest : public TProcessorTest {
protected:
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    std::string Sepia(int temperature) {
        auto item = Picture("s.png", "-size 8x6 gradient:'#3060A0'-'#F0C080'");
        Processor->EffectSepia(item.get(), 0, temperature);
        return Rgb(item.get());
    }
};

TEST_F(AdjustmentsTest, SepiaTonesToTheGivenTemperature) {
    auto direct = [&](int temperature) {
        auto item = Picture("d.png", "-size 8x6 gradient:'#3060A0'-'#F0C080'");
        auto sepia = MakeOwned<TvxSepiaTransform>();
        sepia->SetTemperature(temperature);
        sepia->Apply(item->Graphic()->Bitmap());
        return Rgb(item.get());
    };
    EXPECT_EQ(Difference(Sepia(3000), direct(3000)), "");
    EXPECT_EQ(Difference(Sepia(1000), direct(1000)), "");
    EXPECT_NE(Sepia(3000), Sepia(7000));
    // Below 1000 K the classic tone.
    EXPECT_EQ(Difference(Sepia(999), direct(7000)), "");
    EXPECT_EQ(Difference(Sepia(0), direct(7000)), "");
}

TEST_F(AdjustmentsTest, GlamourTellsThePicturesWatchersOnce) {
    for (int maskLevel : {0, 120}) {
        auto item = Picture("g.png", "-size 12x9 gradient:'#3060A0'-'#F0C080'");
        TvxBitmap32* bitmap = item->Graphic()->Bitmap();
        int changes = 0;
        bitmap->SetOnChange([&](TObject*) { ++changes; });
        const std::string before = Rgb(item.get());
        Processor->EffectGlamour(item.get(), 60, 30, 20, maskLevel);
        EXPECT_EQ(changes, 1) << maskLevel;
        EXPECT_NE(Rgb(item.get()), before) << maskLevel;
        // The watcher is in place again afterwards.
        bitmap->Changed();
        EXPECT_EQ(changes, 2) << maskLevel;
    }
}

TEST_F(AdjustmentsTest, ImageColourLookUpsChangeNothing) {
    // Five columns orange, three blue: the "average" is the per-channel median, orange; the dominant colour
    // the strongest hue's, which the bitmap finder gives the same for the picture itself.
    auto item = Picture("c.png", "-size 8x8 xc:'#FF8000' -fill '#0000FF' -draw 'rectangle 5,0 7,7'");
    const std::string before = Rgb(item.get());
    const TvxColor mean = Processor->FindAvgImageColor(item->Graphic());
    EXPECT_NEAR(vxRedComponent(mean), 255, 2);
    EXPECT_NEAR(vxGreenComponent(mean), 128, 2);
    EXPECT_NEAR(vxBlueComponent(mean), 0, 2);
    const TvxColor dominant = Processor->FindDominantImageColor(item->Graphic());
    EXPECT_EQ(dominant, FindDominantBitmapColor(item->Graphic()->Bitmap()));
    EXPECT_GT(vxRedComponent(dominant), vxBlueComponent(dominant));
    EXPECT_EQ(Rgb(item.get()), before);
    auto steps = MakeOwned<TStringList>();
    Processor->EnumUndoSteps(steps.get());
    EXPECT_EQ(steps->Count(), 0);
    EXPECT_EQ(Processor->FindAvgImageColor(nullptr), 0u);
    EXPECT_EQ(Processor->FindDominantImageColor(nullptr), 0u);
}

} // namespace
} // namespace zf
