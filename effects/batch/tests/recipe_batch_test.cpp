// Batches from recipes: each named recipe item becomes the steps of its row, with its values and defaults,
// and a recipe applied to a bitmap changes it in place while the caller keeps it.

#include <gtest/gtest.h>

#include <string>

#include "effects/batch/batch_processor.h"
#include "effects/batch/recipe_apply.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/recipes/recipe.h"
#include "effects/resize_settings.h"
#include "helpers/base64.h"
#include "rtl/memory_stream.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/bitmap32.h"
#include "rtl/exceptions.h"
#include "rtl/variant.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// Tests fill Recipe with Step, then either load it into a batch with Steps or run it on a bitmap.
// gtest builds a new fixture object for each test, so no recipe carries over from one test to the
// next.
class RecipeBatchTest : public TProcessorTest {
protected:
    // The name goes in as an attribute, where EffectForRecipeItem also looks for it, and the rest
    // as properties. The item stays in Recipe; the returned pointer lets a test change it further,
    // as with SetEnabled(false).
    TRecipeItem* Step(const std::string& name, std::initializer_list<std::pair<const char*, Variant>> props = {}) {
        TRecipeItem* item = Recipe->Add();
        item->SetAttr("Name", Variant(name));
        for (const auto& [key, value] : props) item->SetProp(key, value);
        return item;
    }
    // The returned list belongs to Batch. The next call replaces Batch, so a list from an earlier
    // call must not be read after it.
    TEffectObjects* Steps() {
        Batch = MakeOwned<TBatchEffectProcessor>();
        Batch->LoadFromRecipe(Recipe.get());
        return Batch->Effects();
    }
    // Turns a list into one text, such as "Contrast=12.000000" with an untranslated caption, so a
    // wrong kind, value, count or order shows in a single comparison. While EffectCaptions is
    // unfilled, two kinds with equal values would look the same here.
    static std::string Kinds(TEffectObjects* steps) {
        std::string out;
        for (int i = 0; i < steps->Count(); ++i)
            out += (i ? "," : "") + EffectCaptions[steps->Items(i)->Effect()] + "=" +
                   std::to_string(steps->Items(i)->EffectValue());
        return out;
    }
    // The values are taken as double because to_string then writes 0 as "0.000000", the form Kinds
    // produces.
    static std::string Expect(std::initializer_list<std::pair<TEffect, double>> steps) {
        std::string out;
        for (const auto& [kind, value] : steps)
            out += (out.empty() ? "" : ",") + EffectCaptions[kind] + "=" + std::to_string(value);
        return out;
    }
    Owned<TRecipe> Recipe = MakeOwned<TRecipe>();
    Owned<TBatchEffectProcessor> Batch;
};

TEST_F(RecipeBatchTest, RowsMakeTheirSteps) {
    struct Case {
        const char* Name;
        // An initializer_list only points at its elements. They live as long as the cases array
        // because it is initialized directly with braces; a Case copied out of it would not keep
        // them alive.
        std::initializer_list<std::pair<const char*, Variant>> Props;
        std::string Expected;
    };
    // Rows without a given value differ: "light" makes all six of its steps at 0, while
    // "Luminance" makes a step just for the Contrast it was given. A value of -999 makes no step,
    // nor does Angle 0 in Rotate or Straighten, and an unknown name is passed over without an
    // error.
    const Case cases[] = {
        {"light", {}, Expect({{efBrightness, 0}, {efContrast, 0}, {efSaturate, 0}, {efClarity, 0}, {efExposure, 0}, {efFillFlash, 0}})},
        {"Luminance", {{"Contrast", Variant(12)}}, Expect({{efContrast, 12}})},
        {"Luminance", {{"Contrast", Variant(-999)}}, ""},
        {"Rotate", {{"FlipHorizontal", Variant(1)}, {"Angle", Variant(0)}}, Expect({{efFlipHorizontal, 0}})},
        {"Sharpness", {{"Blur", Variant(10)}}, Expect({{efGaussianBlur, 2}})},
        {"Filter", {{"High", Variant(50)}}, Expect({{efHighKey, 128}, {efEnrichShadow, 0}})}, // MulDiv 127.5 -> 128
        {"Sepia", {}, Expect({{efSepia, 0}})},
        {"Colors", {{"Saturation", Variant(20)}, {"Hue", Variant(-999)}}, Expect({{efSaturate, 20}})},
        {"WhiteBalance", {}, Expect({{efWhiteBalance, 6500}})},
        {"Straighten", {{"Angle", Variant(0)}}, ""},
        {"AutoEffects", {{"AutoLevels", Variant(1)}, {"AutoColor", Variant(1)}}, Expect({{efAutoLevels, 0}, {efAutoColorCorrection, 25}})},
        {"Crop", {{"Left", Variant(0.25)}, {"CropAngle", Variant(-1.5)}}, Expect({{efCrop, -1.5}})},
        {"NoSuchAdjustment", {{"Level", Variant(5)}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one recipe; without this the steps of earlier rows would pile up in the
        // later ones.
        Recipe->Clear();
        Step(c.Name, c.Props);
        EXPECT_EQ(Kinds(Steps()), c.Expected);
        EXPECT_TRUE(Batch->IgnoreRights());
    }
}

TEST_F(RecipeBatchTest, ValuesDefaultsAndTheCurveBlock) {
    Step("Exposure", {{"Level", Variant(std::string("30"))}, {"ExposureBrightness", Variant(4)}, {"Opacity", Variant(100)}, {"BlendMode", Variant(3)}});
    TRecipeItem* curve = Step("ToneCurve", {{"UseChannelRed", Variant(1)}});
    // A channel's curve is nested: child "1" holds the points, and each point holds its own X and
    // Y.
    TcvElement* red = curve->AddProp("1", Variant(1));
    TcvElement* point = red->AddProp("Point1", Variant());
    point->SetProp("X", Variant(10));
    point->SetProp("Y", Variant(200));
    // Given no values at all, so the checks on Items(2) below show the defaults, among them
    // opacity 255 where the exposure step kept its 100.
    Step("ColorFilter");
    TEffectObjects* steps = Steps();
    ASSERT_EQ(steps->Count(), 3);
    TEffectObject* exposure = steps->Items(0);
    EXPECT_EQ(exposure->EffectValue(), 30) << "a number in text is a number";
    EXPECT_EQ(exposure->EffectValue2(), 4);
    EXPECT_EQ(exposure->Opacity(), 100u);
    EXPECT_EQ(int(exposure->BlendMode()), 3);
    TEffectObject* tones = steps->Items(1);
    EXPECT_EQ(tones->EffectValue(), 5003);
    EXPECT_EQ(tones->EffectToneCurve()->Channels(), (TToneCurveChannels{tccRed}));
    ASSERT_EQ(tones->EffectToneCurve()->RedCurve()->Points()->Count(), 1);
    EXPECT_EQ(tones->EffectToneCurve()->RedCurve()->Points()->Items(0)->Y(), 200);
    TEffectObject* filter = steps->Items(2);
    EXPECT_EQ(filter->EffectStrValue(), "#FFFFFFFF");
    EXPECT_FALSE(filter->EffectBoolValue());
    EXPECT_TRUE(filter->EffectBoolValue2());
    EXPECT_EQ(filter->Opacity(), 255u);
}

TEST_F(RecipeBatchTest, DisabledRecipesAndStepsAddDisabledStepsAndBadValuesStopTheRest) {
    Step("Hue", {{"Hue", Variant(5)}})->SetEnabled(false);
    Step("Clarity", {{"Level", Variant(5)}});
    TEffectObjects* steps = Steps();
    ASSERT_EQ(steps->Count(), 2);
    // A disabled item still makes its step, so step positions keep matching the recipe.
    EXPECT_FALSE(steps->Items(0)->Enabled());
    EXPECT_TRUE(steps->Items(1)->Enabled());
    // The recipe's own switch outranks its items: Clarity is enabled itself, yet its step now
    // comes out disabled.
    Recipe->SetEnabled(false);
    EXPECT_FALSE(Steps()->Items(1)->Enabled());

    Recipe->Clear();
    Step("Hue", {{"Hue", Variant(5)}});
    // "bright" cannot become a number, so loading raises here and the third item is not reached.
    // Two steps remain: Hue and the Clarity step whose value failed.
    Step("Clarity", {{"Level", Variant(std::string("bright"))}});
    Step("Hue", {{"Hue", Variant(6)}});
    Batch = MakeOwned<TBatchEffectProcessor>();
    EXPECT_THROW(Batch->LoadFromRecipe(Recipe.get()), Exception);
    EXPECT_EQ(Batch->Effects()->Count(), 2) << "the steps made before stay (the failing one was added first)";
    Recipe->Clear();
    Step("SpotHealing", {{"PathStream", Variant(std::string("***not base64***"))}});
    Batch = MakeOwned<TBatchEffectProcessor>();
    EXPECT_THROW(Batch->LoadFromRecipe(Recipe.get()), Exception);
}

TEST_F(RecipeBatchTest, StreamsInsideItemsCreateOnlyTheirOwnModels) {
    // A red-eye step's areas travel as a stream and come back.
    auto step = MakeOwned<TEffectObject>();
    step->SetEffect(efRedEye);
    step->EffectSettings()->AddProp("Area1", Variant(std::string("10,10,20,20")));
    // The step is turned into a recipe item here and back into a step by Steps(), so the area has
    // to survive both directions.
    Recipe->AddEffect(step.get());
    TEffectObjects* steps = Steps();
    ASSERT_EQ(steps->Count(), 1);
    EXPECT_EQ(VarToStr(steps->Items(0)->EffectSettings()->GetProp("Area1")), "10,10,20,20");

    // A stream of another model where a path or areas belong is refused before anything is made from it.
    auto other = MakeOwned<TMemoryStream>();
    // A whole recipe is valid base64 and a valid stream, so only the class found inside it can be
    // the ground for refusal.
    Recipe->SaveToStream(other.get());
    other->SetPosition(0);
    const std::string foreign = Base64EncodeStream(other.get());
    for (const char* key : {"PathStream", "RedEyesStream"}) {
        SCOPED_TRACE(key);
        Recipe->Clear();
        Step(key[0] == 'P' ? "SpotHealing" : "RedEyes", {{key, Variant(foreign)}});
        Batch = MakeOwned<TBatchEffectProcessor>();
        // EReadError ties the refusal to reading the stream; the plain Exception checked in other
        // tests would also accept unrelated failures.
        EXPECT_THROW(Batch->LoadFromRecipe(Recipe.get()), EReadError);
    }
}

TEST_F(RecipeBatchTest, ARecipeChangesTheCallersBitmapInPlace) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(4, 2);
    bitmap->Clear(0xFFFF0000);
    TvxBitmap32* own = bitmap.get();
    ApplyToBitmap(Recipe.get(), own); // an empty recipe changes nothing
    EXPECT_EQ(own->Pixels(0, 0), 0xFFFF0000u);
    Step("Filter", {{"Negative", Variant(1)}});
    ApplyToBitmap(Recipe.get(), own);
    // The mask leaves alpha out of the comparison: red FF0000 turns into 00FFFF.
    EXPECT_EQ(own->Pixels(0, 0) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(own->Width(), 4);

    // A step that fails raises; the bitmap is still the caller's (ASan watches it).
    const std::string recipeFile = FDir.File("nested.cvrcp");
    testkit::WriteFileBytes(recipeFile, "x");
    // The Negative item is still in the recipe and comes before this one, so the pixels may
    // already have changed when the file "x" fails to load. That is why only the width is compared
    // afterwards.
    Step("RecipeFile", {{"FileName", Variant(recipeFile)}});
    EXPECT_THROW(ApplyToBitmap(Recipe.get(), own), Exception);
    EXPECT_EQ(own->Width(), 4);
    // Writes into the bitmap so that ASan would report it if the failed run had freed the pixels.
    own->SetPixels(0, 0, 1);
}

// A stored recipe's crop of ±1e6 would ask for a bitmap a million times the picture: refused with the reason,
// the caller's picture as it was.
TEST_F(RecipeBatchTest, ACropFarBeyondThePictureIsRefused) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(40, 30);
    bitmap->Clear(0xFFFF0000);
    // The edges are fractions of the picture: from -1e6 to 1e6 is 2,000,000 widths, and 2,000,000
    // x 40 + 1 gives the 80000001 in the message, as 2,000,000 x 30 + 1 gives 60000001.
    Step("Crop", {{"Left", Variant(-1e6)}, {"Top", Variant(-1e6)}, {"Right", Variant(1e6)}, {"Bottom", Variant(1e6)}});
    try {
        ApplyToBitmap(Recipe.get(), bitmap.get());
        // ADD_FAILURE records the failure without throwing, so the checks after the try block
        // still run.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("The picture is too large: 80000001 x 60000001 pixels"), std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(bitmap->Width(), 40);
    EXPECT_EQ(bitmap->Height(), 30);
    EXPECT_EQ(bitmap->Pixels(39, 29), 0xFFFF0000u);
}

} // namespace
} // namespace zf
