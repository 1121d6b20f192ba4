// The effect kinds: the recipe-item map, the groups and the catalogue of steps.
#include <gtest/gtest.h>

#include <initializer_list>

#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "rtl/string_utils.h"

namespace zf {
namespace {

struct TChild {
    const char* Name;
    Variant Value;
};

// A recipe item as recipes store it: the kind in the attribute "Name", details in child elements.
Owned<TcvElement> RecipeItem(const char* name, std::initializer_list<TChild> children) {
    auto item = MakeOwned<TcvElement>();
    // A null name leaves the attribute out altogether, which is how the table below gets an item
    // without a name.
    if (name) item->SetAttr("Name", Variant(name));
    for (const TChild& child : children) item->AddProperty(child.Name, child.Value);
    return item;
}

// Item names match whatever their letter case, and for most children being present is enough, even
// with an empty value. Brightness wins over Contrast although Contrast comes first, so the order
// of the children does not decide. AutoColor counts by its value: 1 selects it, 0 passes on to
// AutoContrast, and "yes" alone gives efNone. A kind can also depend on having children, as Rotate
// is a free rotation until FlipVertical is added.
TEST(EffectKinds, RecipeItemsMapToKinds) {
    const Variant empty;
    const struct {
        const char* Name;
        std::initializer_list<TChild> Children;
        TEffect Effect;
    } items[] = {
        {"light", {{"Contrast", empty}, {"Brightness", empty}}, efBrightness},
        {"Light", {{"Clarity", empty}}, efClarity},
        {"Colors", {{"Exposure", empty}}, efExposure},
        {"AutoEffects", {{"AutoColor", Variant(0)}, {"AutoContrast", empty}}, efEnhContrast},
        {"AutoEffects", {{"AutoColor", Variant(1)}, {"AutoContrast", empty}}, efAutoColorCorrection},
        {"AutoEffects", {{"AutoLevels", Variant("1")}}, efAutoLevels},
        {"AutoEffects", {{"AutoColor", Variant("yes")}}, efNone},
        {"Rotate", {}, efRotateFree},
        {"Rotate", {{"FlipVertical", empty}}, efFlipVertical},
        {"Flip", {}, efNone},
        {nullptr, {{"Brightness", empty}}, efNone},
        {"Resize", {}, efResizeRelative},
        {"ResizeFixed", {}, efResize},
        {"CanvasSize", {}, efCanvasSizeRelative},
        {"SHARPNESS", {{"Smooth", empty}}, efSmooth},
        {"Luminance", {{"Shadows", empty}}, efHighlightShadow},
        {"Watermarks", {}, efWatermark},
        {"GrayScale", {}, efNone},
    };
    for (const auto& i : items) {
        auto item = RecipeItem(i.Name, i.Children);
        // The fallback text matters, since a null char pointer must not be streamed into the
        // failure message.
        EXPECT_EQ(EffectForRecipeItem(item.get()), i.Effect) << (i.Name ? i.Name : "(no name)");
    }
    EXPECT_EQ(EffectForRecipeItem(nullptr), efNone);
    EXPECT_EQ(GroupForRecipeItem(RecipeItem("Flip", {}).get()), egNone);
    EXPECT_EQ(GroupForRecipeItem(RecipeItem("Watermarks", {}).get()), egWatermarks);
}

TEST(EffectKinds, Groups) {
    // Effect is an int so that numbers such as 92 and 255 can be passed too; they must give
    // egNone.
    const struct {
        int Effect;
        TEffectGroup Group;
    } groups[] = {{efNone, egNone},        {efRecipe, egNone},     {efScript, egNone},     {efTitle, egTitle},
                  {efCrop, egCrop},        {efTones, egToneCurve}, {efHSL, egColors},      {efRedEye, egRedEye},
                  {efRename, egNone},      {efLoad, egNone},       {92, egNone},           {255, egNone}};
    for (const auto& g : groups) EXPECT_EQ(GroupForEffect(g.Effect), g.Group) << g.Effect;
    // Walks every number from efRename to efLoad, so a kind placed between them must have no group
    // either.
    for (int e = efRename; e <= efLoad; ++e) EXPECT_EQ(GroupForEffect(e), egNone) << e;
    // The name tables are indexed by enum value, so an entry missing or out of order in front of
    // these would shift the name found here.
    EXPECT_EQ(EnumTypeInfo(efHSL).Names.at(efHSL), "efHSL");
    EXPECT_EQ(EnumTypeInfo(egRedEye).Names.at(egRedEye), "egRedEye");
}

TEST(EffectKinds, CatalogueOfSteps) {
    InitEffectCaptions();
    // ASSERT ends the test here on null, before the lines below use the pointer.
    ASSERT_NE(AllEffects, nullptr);
    // Changes whenever a listed kind is added or removed; the same number is checked again after
    // the second start.
    EXPECT_EQ(AllEffects->Count(), 80);
    for (int i = 0; i < AllEffects->Count(); ++i) {
        TEffectObject* step = AllEffects->Items(i);
        EXPECT_TRUE(IsListedEffect(step->Effect())) << step->_EffectName();
        EXPECT_TRUE(step->Enabled());
        EXPECT_EQ(step->ImageEffect(), IsAdjustmentEffect(step->Effect())) << step->_EffectName();
        if (i > 0) {
            // Neighbours are compared without regard to letter case, and equal names may follow
            // each other, so the catalogue is sorted by the name shown.
            EXPECT_LE(AnsiCompareText(AllEffects->Items(i - 1)->_EffectName(), step->_EffectName()), 0);
        }
    }
    EXPECT_EQ(EffectCaptions[efNone], "none");
    EXPECT_EQ(EffectCaptions[efICSColors], "Color Profile Conversion (ICC/ICM)");
    EXPECT_EQ(EffectGroupCaptions[egWatermarks], "Watermark");
    EXPECT_EQ(EffectGroupCaptions[egTitle], "");
    InitEffectCaptions(); // a second start replaces the catalogue
    EXPECT_EQ(AllEffects->Count(), 80);
    DoneEffectCaptions();
    EXPECT_EQ(AllEffects, nullptr);

    // Made after the catalogue is gone, so a single step works without it. A fresh step reports
    // true, and SetEffect then works the flag out anew each time, turning it off for efNone, on
    // for efSharpen and off again for efCrop.
    auto step = MakeOwned<TEffectObject>();
    EXPECT_TRUE(step->ImageEffect());
    step->SetEffect(efNone);
    EXPECT_FALSE(step->ImageEffect());
    step->SetEffect(efSharpen);
    EXPECT_TRUE(step->ImageEffect());
    step->SetEffect(efCrop);
    EXPECT_FALSE(step->ImageEffect());
}

} // namespace
} // namespace zf
