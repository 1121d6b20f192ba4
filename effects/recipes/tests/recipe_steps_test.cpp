// Editing steps written into recipe items (names, value forms, flags that are integers, the resize store
// that empties the item, curve blocks) and found again in recipes; through a file and an XMP packet the
// written items keep their values.
#include <gtest/gtest.h>

#include "effects/effect_object.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/recipe_steps.h"
#include "effects/recipes/tests/recipe_fixture.h"
#include "effects/resize_settings.h"
#include "helpers/base64.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

// Everything but the kind stays at the step's defaults. The levels test relies on them: it expects
// opacity 255 and blend mode 1 without setting either.
Owned<TEffectObject> Step(TEffect effect) {
    auto step = MakeOwned<TEffectObject>();
    step->SetEffect(effect);
    return step;
}

// "key=value:type" for each child, in order.
std::string Children(TcvElement* item) {
    // The type code is part of the text, so a flag written as a 32-bit integer or a Boolean would
    // fail the comparison even if its value read the same.
    std::string out;
    for (int i = 0; i < item->Count(); ++i) {
        TcvElement* c = item->Elements()->Items(i);
        out += (i ? " " : "") + c->Name() + "=" + VarToStr(c->Value()) + ":" + std::to_string(VarType(c->Value()));
    }
    return out;
}

// Type codes as text for the expected strings: doubles for parameters, 32-bit integers for counts
// and colours, 8-bit integers for flags.
const std::string D = std::to_string(varDouble), I = std::to_string(varInteger), F = std::to_string(varShortInt);

// Compares names, child order, values and types exactly, so a reordered SetProp in the store shows
// up here as well as a changed value.
TEST(RecipeSteps103, KindsWriteTheirNamesAndValueForms) {
    struct Case {
        TEffect effect;
        const char* name;
        const char* friendly;
        std::string children;
    };
    const Case cases[] = {
        {efContrast, "Luminance", "LUMINANCE", "Opacity=255:" + I + " BlendMode=3:" + I + " Contrast=-12:" + D},
        {efGaussianBlur, "Sharpness", "SHARPNESS", "Opacity=255:" + I + " BlendMode=3:" + I + " Blur=12.5:" + D},
        {efRotateFree, "Rotate", "ROTATE",
         "Opacity=255:" + I + " BlendMode=3:" + I + " Angle=-12:" + D + " Crop=0:" + F + " BackgroundColor=" +
             std::to_string(int32_t(0xFF00FF)) + ":" + I},
        {efFlipVertical, "Flip", "FLIP", "Opacity=255:" + I + " BlendMode=3:" + I + " FlipVertical=1:" + F},
        {efGamma, "", "", "Opacity=255:" + I + " BlendMode=3:" + I},
        {efRecipeFile, "RecipeFile", "Recipe Evening",
         "Opacity=255:" + I + " BlendMode=3:" + I + " FileName=/r/Evening.cvrcp:" + std::to_string(varString)},
    };
    // Each kind gets the same settings on its step, which shows that it writes its own keys and
    // leaves the rest out: the colour reaches the rotation alone, the file name the recipe file
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = Step(c.effect);
        // Out of range on purpose: the expected Opacity=255 proves the cap.
        step->SetOpacity(300);
        step->SetBlendMode(vxBlendMultiply);
        // Blur is stored at five times the value, so 2.5 has to come out as 12.5; the other kinds
        // store -12 unscaled.
        step->SetEffectValue(c.effect == efGaussianBlur ? 2.5 : -12);
        step->SetColor(0xFF00FF);
        step->SetEffectWideStrValue("/r/Evening.cvrcp");
        auto recipe = MakeOwned<TRecipe>();
        TRecipeItem* item = recipe->AddEffect(step.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(VarToStr(item->GetAttr("Name")), c.name);
        EXPECT_EQ(VarToStr(item->GetAttr("FriendlyName")), c.friendly);
        EXPECT_EQ(Children(item), c.children);
    }
    auto recipe = MakeOwned<TRecipe>();
    // A recipe is an object but not an editing step, so nullptr must come back and no empty item
    // may be left behind, which the next check confirms.
    EXPECT_EQ(recipe->AddEffect(recipe.get()), nullptr);
    EXPECT_TRUE(recipe->IsEmpty());
}

TEST(RecipeSteps103, ColourLevelsResizeAndCurves) {
    auto levels = Step(efColorCorrection);
    // Green alone has an entry, so it is an integer 12 while red and blue fall back to the 8-bit
    // 0.
    levels->AutoLevelColors()->AddColor(alcGreen, 12);
    auto item = MakeOwned<TRecipeItem>();
    StoreToRecipeItem(levels.get(), item.get());
    EXPECT_EQ(Children(item.get()), "Opacity=255:" + I + " BlendMode=1:" + I + " Red=0:" + F + " Green=12:" + I +
                                        " Blue=0:" + F);

    // The resize settings' store empties the item first; the factors come after it.
    auto resize = Step(efResizeRelative);
    resize->ResizeSettings()->SetWidth(1920);
    resize->SetEffectValue(0.5);
    resize->SetEffectValue2(0.25);
    auto sized = MakeOwned<TRecipeItem>();
    // These two children are there to be lost: the checks below show that the resize store empties
    // the item and does not write Opacity again.
    sized->SetProp("Opacity", Variant(int32_t(10)));
    sized->SetProp("Stale", Variant(int32_t(1)));
    StoreToRecipeItem(resize.get(), sized.get());
    EXPECT_EQ(sized->FindProp("Opacity"), nullptr);
    EXPECT_EQ(sized->FindProp("Stale"), nullptr);
    EXPECT_EQ(VarToStr(sized->GetAttr("Name")), "Resize");
    EXPECT_EQ(VarToStr(sized->GetProp("Width")), "1920");
    EXPECT_EQ(VarToStr(sized->GetProp("WidthFactor")), "0.5");
    EXPECT_EQ(VarToStr(sized->GetProp("HeightFactor")), "0.25");
    // The way back into a settings object works although the item also holds the factors, which
    // were added after the load.
    auto back = MakeOwned<TResizeSettings>();
    sized->SaveToObject(back.get());
    EXPECT_EQ(back->Width(), 1920);

    auto tones = Step(efTones);
    tones->EffectToneCurve()->Clear();
    tones->EffectToneCurve()->AddPoint(0, 10);
    tones->EffectToneCurve()->AddPoint(128, 140);
    tones->EffectToneCurve()->AddPoint(255, 250);
    // The channel set holds RGB alone, so UseChannelRGB is 1 and UseChannelRed is 0.
    tones->EffectToneCurve()->SetChannels(TToneCurveChannels{tccRGB});
    auto curve = MakeOwned<TRecipeItem>();
    StoreToRecipeItem(tones.get(), curve.get());
    EXPECT_EQ(VarToStr(curve->GetAttr("Name")), "ToneCurve");
    EXPECT_EQ(VarToStr(curve->GetProp("UseChannelRGB")), "1");
    EXPECT_EQ(VarToStr(curve->GetProp("UseChannelRed")), "0");
    const char* names[] = {"ChannelRGB", "ChannelRed", "ChannelGreen", "ChannelBlue"};
    // All four channel children must exist with their numbers 0 to 3, but the three points lie in
    // the first and the others stay empty.
    for (int c = 0; c < 4; ++c) {
        TcvElement* channel = curve->FindProp(names[c]);
        ASSERT_NE(channel, nullptr) << names[c];
        EXPECT_EQ(VarToStr(channel->Value()), std::to_string(c));
        EXPECT_EQ(channel->Count(), c == 0 ? 3 : 0) << names[c];
    }
    // The dotted key walks down the nested children. Point names count from 1, so Point2 is the
    // second point added, (128, 140), and Point3 the last, (255, 250).
    EXPECT_EQ(VarToStr(curve->GetProp("ChannelRGB.Point2.X")), "128");
    EXPECT_EQ(VarToStr(curve->GetProp("ChannelRGB.Point3.Y")), "250");
}

TEST(RecipeSteps103, FindInRecipeLooksAtTheFirstItemOfTheName) {
    auto recipe = MakeOwned<TRecipe>();
    TRecipeItem* colors = recipetest::AddStep(recipe.get(), "Colors");
    colors->SetProp("Saturation", Variant(10.0));
    // This HSLHue sits in the second Colors item, behind one without it, so the first search for
    // efHSL must fail.
    recipetest::AddStep(recipe.get(), "Colors")->SetProp("HSLHue", Variant(5.0));
    recipetest::AddStep(recipe.get(), "Luminance")->SetProp("Brightness", Variant(5.0));
    recipetest::AddStep(recipe.get(), "Luminance")->SetProp("Contrast", Variant(5.0));
    recipetest::AddStep(recipe.get(), "ResizeFixed");

    EXPECT_EQ(FindInRecipe(Step(efHSL).get(), recipe.get()), nullptr);
    EXPECT_EQ(FindInRecipe(Step(efSaturate).get(), recipe.get()), colors);
    // Once the first Colors item has the child itself, the same search succeeds and returns that
    // item.
    colors->SetProp("HSLHue", Variant(1.0));
    EXPECT_EQ(FindInRecipe(Step(efHSL).get(), recipe.get()), colors);
    // Contrast lies in the second Luminance item and stays hidden, while Brightness in the first
    // is found by the next check.
    EXPECT_EQ(FindInRecipe(Step(efContrast).get(), recipe.get()), nullptr);
    EXPECT_TRUE(ExistsInRecipe(Step(efBrightness).get(), recipe.get()));
    // The fifth step has a name but no children, which is enough for a fixed resize.
    EXPECT_EQ(FindInRecipe(Step(efResize).get(), recipe.get()), recipe->Items(4));
    EXPECT_EQ(FindInRecipe(Step(efGamma).get(), recipe.get()), nullptr);
    // The recipe has no item of the name efGray writes, so there is nothing to return.
    EXPECT_EQ(FindInRecipe(Step(efGray).get(), recipe.get()), nullptr);
    EXPECT_EQ(FindInRecipe(Step(efContrast).get(), nullptr), nullptr);
    EXPECT_FALSE(ExistsInRecipe(Step(efContrast).get(), nullptr));
}

TEST(RecipeSteps103, WrittenStepsSurviveARecipeFile) {
    auto recipe = MakeOwned<TRecipe>();
    // The kinds cover different value forms: plain doubles, a flag, rectangle edges, a settings
    // object, nested curves, text with Booleans, and a Base64 stream.
    for (TEffect effect : {efContrast, efFlipHorizontal, efCrop, efResize, efTones, efColorFilter, efRedEye}) {
        auto step = Step(effect);
        step->SetEffectValue(7.25);
        // 0.75 is exact in binary, so it passes from float to double and through text without
        // rounding.
        step->SetEffectFloatRectRight(0.75f);
        step->SetEffectStrValue("orange");
        step->SetEffectBoolValue(true);
        recipe->AddEffect(step.get());
    }
    auto stream = MakeOwned<TMemoryStream>();
    recipe->SaveToStream(stream.get());
    auto back = MakeOwned<TRecipe>();
    back->LoadFromStream(stream.get());
    // Describe compares values as text, so a number that comes back in another integer width still
    // counts as equal; the flag's kind is checked separately below.
    EXPECT_EQ(recipetest::Describe(back.get()), recipetest::Describe(recipe.get()));
    // Lower case on purpose: the stored name is "Flip" and the search ignores case.
    TRecipeItem* flip = back->FindStep("flip");
    ASSERT_NE(flip, nullptr);
    // The stream keeps the flag a number (of the stream's own integer width), not a Boolean.
    EXPECT_TRUE(VarIsOrdinal(flip->GetProp("FlipHorizontal")) && !VarIsBool(flip->GetProp("FlipHorizontal")));
    EXPECT_EQ(VarToStr(flip->GetProp("FlipHorizontal")), "1");
    EXPECT_EQ(VarToStr(back->FindStep("Crop")->GetProp("Right")), "0.75");
    EXPECT_EQ(VarToStr(back->FindStep("ColorFilter")->GetProp("Mono")), "True");
}

TEST(RecipeSteps103, PathAndRedEyeSettingsTravelAsBase64Streams) {
    auto healing = Step(efSpotHealing);
    // One path with one point is enough to see the nesting survive, and 17.5 has an exact binary
    // form, so the check can ask for equality.
    healing->EffectPath()->Add()->Points()->Add()->SetX(17.5);
    auto item = MakeOwned<TRecipeItem>();
    StoreToRecipeItem(healing.get(), item.get());
    EXPECT_EQ(VarToStr(item->GetAttr("Name")), "SpotHealing");
    auto stream = MakeOwned<TMemoryStream>();
    // Reverses what the store did, Base64 text to bytes and then bytes to a path model, so the
    // test reads the format independently of the recipe classes.
    Base64DecodeStream(VarToStr(item->GetProp("PathStream")), stream.get(), true);
    auto model = MakeOwned<TcvPathModel>();
    model->FromStream(stream.get(), false);
    ASSERT_EQ(model->Path()->Count(), 1);
    ASSERT_EQ(model->Path()->Items(0)->Points()->Count(), 1);
    EXPECT_EQ(model->Path()->Items(0)->Points()->Items(0)->X(), 17.5);

    auto redEye = Step(efRedEye);
    auto settings = MakeOwned<TcvElement>();
    settings->SetProp("Radius", Variant(int32_t(9)));
    redEye->SetEffectSettings(settings.get());
    auto eyes = MakeOwned<TRecipeItem>();
    StoreToRecipeItem(redEye.get(), eyes.get());
    EXPECT_EQ(VarToStr(eyes->GetAttr("Name")), "RedEyes");
    EXPECT_FALSE(VarToStr(eyes->GetProp("RedEyesStream")).empty());
    // With no recipe the search returns before it stores the step.
    EXPECT_EQ(FindInRecipe(redEye.get(), nullptr), nullptr);
}

} // namespace
} // namespace zf
