// Finding steps in a list of editing steps by kind, by the kind's name, and by whether they change pixels.
#include <gtest/gtest.h>

#include "effects/effect_kinds.h"
#include "effects/effect_object.h"

namespace zf {
namespace {

TEST(EffectFinders, ByKindByNameAndByImageEffect) {
    auto steps = MakeOwned<TEffectObjects>();
    // Brightness stands at both index 0 and index 3, so a search that ran backwards would fail the
    // first check below.
    for (TEffect kind : {efBrightness, efCaption, efContrast, efBrightness}) {
        auto* step = static_cast<TEffectObject*>(steps->Add());
        step->SetEffect(kind);
    }
    EXPECT_EQ(steps->FindEffect(efBrightness), steps->Items(0)) << "the first of two";
    EXPECT_EQ(steps->FindEffect(efContrast), steps->Items(2));
    EXPECT_EQ(steps->FindEffect(efWatermark), nullptr);
    EXPECT_TRUE(steps->ContainsEffect(efCaption));
    EXPECT_FALSE(steps->ContainsEffect(efSharpen));
    // Letter case is ignored, but the "ef" prefix is part of the name.
    EXPECT_EQ(steps->FindEffectNamed("EFCONTRAST"), steps->Items(2));
    EXPECT_EQ(steps->FindEffectNamed("Contrast"), nullptr) << "the table's name, not the caption";
    EXPECT_EQ(EffectKindName(efBrightness), "efBrightness");
    // One below and one past the valid range: both give an empty name instead of reading outside
    // the table.
    EXPECT_EQ(EffectKindName(-1), "");
    EXPECT_EQ(EffectKindName(EffectCount), "");

    auto adjusting = MakeOwned<TEffectObjects>();
    steps->EnumImageEffects(true, adjusting.get());
    auto other = MakeOwned<TEffectObjects>();
    steps->EnumImageEffects(false, other.get());
    // Each step must land in exactly one of the two lists: two brightness steps and a contrast on
    // one side, the caption on the other, 3 + 1 = 4.
    EXPECT_EQ(adjusting->Count() + other->Count(), 4);
    EXPECT_TRUE(adjusting->ContainsEffect(efBrightness));
    EXPECT_TRUE(adjusting->ContainsEffect(efContrast));
    EXPECT_FALSE(IsAdjustmentEffect(efCaption));
    EXPECT_TRUE(other->ContainsEffect(efCaption));
    EXPECT_FALSE(adjusting->ContainsEffect(efCaption));
    EXPECT_EQ(steps->Count(), 4) << "copies: the list keeps its steps";
    // A null target must be accepted; the check is simply that the call returns.
    steps->EnumImageEffects(true, nullptr);
}

} // namespace
} // namespace zf
