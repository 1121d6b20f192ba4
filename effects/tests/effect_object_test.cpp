// The editing step and its list: defaults and owned settings, which steps need pixels, look-ups, copies
// into other lists, and the fixed identities of reset steps.
#include "effects/effect_object.h"

#include <gtest/gtest.h>

#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "helpers/files/hot_spots.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/formats/icc_settings.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/tests/model_fixture.h"

namespace zf {
namespace {

// Each test gets a fixture of its own and so starts with an empty List. The list is a member,
// built before SetUp fills the caption table and destroyed after TearDown has released it, so
// building and freeing steps must not depend on captions. The base class is set up first and torn
// down last.
class EffectObjectTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        InitEffectCaptions();
    }
    void TearDown() override {
        DoneEffectCaptions();
        TModelTest::TearDown();
    }
    Owned<TEffectObjects> List = MakeOwned<TEffectObjects>();
};

TEST_F(EffectObjectTest, NewStepDefaultsAndFixedIdentities) {
    auto step = MakeOwned<TEffectObject>();
    EXPECT_TRUE(step->Enabled());
    EXPECT_EQ(step->Opacity(), 255u);
    EXPECT_EQ(step->BlendMode(), vxBlendNormal);
    EXPECT_EQ(step->Color(), 0x1FFFFFFFu);
    EXPECT_EQ(step->Effect(), efNone);
    EXPECT_EQ(step->WindDirection(), wdCenter);
    EXPECT_TRUE(step->ImageEffect());
    // The nested settings objects are born with constant identities, so steps built apart already
    // agree on these without any reset.
    EXPECT_EQ(step->ResizeSettings()->GUID(), "{6FF64657-C2C1-4409-9BC1-AF9F30F771FA}");
    EXPECT_EQ(step->SaveSettings()->ICMSettings()->GUID(), "{55453BAF-F902-49AD-8FBD-E2583873B6B2}");
    EXPECT_EQ(step->Properties()->GUID(), "{0537F449-D84D-40F0-B0C2-9F56B0D34687}");
    EXPECT_EQ(step->ICSSettings()->GUID(), "{D6E5ADC3-58C5-4ABF-A944-AFA1F1789529}");
    step->SetEffectFloatRectRight(0.75f);
    step->SetEffectRectBottom(12);
    EXPECT_FLOAT_EQ(step->EffectFloatRect().Right, 0.75f);
    EXPECT_EQ(step->EffectRect().Bottom, 12);
    // ImageEffect is true from construction although the kind is efNone. Setting the kind works
    // the flag out afresh, even when the kind stays the same, so it turns false here.
    step->SetEffect(efNone);
    EXPECT_FALSE(step->ImageEffect());
    EXPECT_TRUE(List->AddEffect(efSharpen)->ImageEffect());
    EXPECT_FALSE(List->AddEffect(efCrop)->ImageEffect());
}

TEST_F(EffectObjectTest, NeedsLoadingByKindAndPicture) {
    auto jpeg = MakeOwned<TImageItem>();
    // Neither file is ever created, so NeedsLoading has to decide by the item's file name and not
    // by its contents.
    jpeg->SetFileName(FDir.File("a.jpg"));
    auto tiff = MakeOwned<TImageItem>();
    tiff->SetFileName(FDir.File("a.tif"));
    TEffectObject* turn = List->AddEffect(efRotateRight);
    // With the bool value set, the turn needs no pixels for a JPEG, nor when there is no picture
    // to ask about; a TIFF still has to be decoded. Clearing the value makes the JPEG need
    // decoding as well.
    turn->SetEffectBoolValue(true);
    EXPECT_FALSE(turn->NeedsLoading(jpeg.get()));
    EXPECT_FALSE(turn->NeedsLoading(nullptr));
    EXPECT_TRUE(turn->NeedsLoading(tiff.get()));
    turn->SetEffectBoolValue(false);
    EXPECT_TRUE(turn->NeedsLoading(jpeg.get()));
    for (TEffect kind : {efQuickRotateLeft, efScript, efRename, efGEOTag, efSave, efLoad})
        EXPECT_FALSE(List->AddEffect(kind)->NeedsLoading(nullptr)) << int(kind);
    for (TEffect kind : {efBrightness, efCrop, efDynamicRange})
        EXPECT_TRUE(List->AddEffect(kind)->NeedsLoading(nullptr)) << int(kind);

    // The list needs pixels as soon as one enabled step does. With every step disabled, or with no
    // steps, the answer is false.
    EXPECT_TRUE(List->NeedsLoading(nullptr));
    for (int i = 0; i < List->Count(); ++i) List->Items(i)->SetEnabled(false);
    EXPECT_FALSE(List->NeedsLoading(nullptr));
    EXPECT_FALSE(MakeOwned<TEffectObjects>()->NeedsLoading(nullptr));

    auto pixels = MakeOwned<TEffectObjects>();
    // The list holds ten steps by now: one turn, six kinds that need no pixels and three that do.
    // The true argument lets disabled steps through; without them the result would be empty.
    List->EnumNeedloading(jpeg.get(), true, pixels.get());
    EXPECT_EQ(pixels->Count(), 4); // the lossy turn and the three adjustments, though disabled
}

TEST_F(EffectObjectTest, FindsStepsByKindAndCaption) {
    TEffectObject* first = List->AddEffect(efContrast);
    List->AddEffect(efSharpen);
    List->AddEffect(efContrast);
    // Two steps have this kind, and the look-up gives the one added first.
    EXPECT_EQ(List->FindEffect(efContrast), first);
    EXPECT_TRUE(List->ContainsEffect(efSharpen));
    EXPECT_FALSE(List->ContainsEffect(efGamma));
    // The caption is upper-cased before the search to show that letter case does not matter. The
    // table is filled by InitEffectCaptions in SetUp.
    EXPECT_EQ(List->FindEffectNamed(AnsiUpperCase(EffectCaptions[efContrast])), first);
    EXPECT_EQ(List->FindEffectNamed("no such caption"), nullptr);
}

TEST_F(EffectObjectTest, CopiesUpdateStepsOfTheSameIdentity) {
    TEffectObject* sharpen = List->AddEffect(efSharpen);
    sharpen->SetEffectValue(3);
    List->AddEffect(efCrop);
    auto target = MakeOwned<TEffectObjects>();
    // Only the sharpen step arrives, since efCrop is not an image effect.
    List->EnumImageEffects(true, target.get());
    ASSERT_EQ(target->Count(), 1);
    sharpen->SetEffectValue(7);
    // The target already holds a step with this identity, so the second run overwrites its value,
    // 3 becoming 7, and does not append another.
    List->EnumImageEffects(true, target.get());
    ASSERT_EQ(target->Count(), 1);
    EXPECT_DOUBLE_EQ(target->Items(0)->EffectValue(), 7);
    // A null target must be tolerated.
    List->EnumImageEffects(false, nullptr);

    // Steps built apart match once both are reset.
    auto other = MakeOwned<TEffectObjects>();
    TEffectObject* apart = other->AddEffect(efSharpen);
    apart->SetEffectValue(9);
    // The reset replaces identities but leaves the effect value alone: the 9 set before it is what
    // reaches the target below, where it replaces the 7.
    ResetEffect(apart);
    ResetEffect(target->Items(0));
    EXPECT_EQ(apart->GUID(), target->Items(0)->GUID());
    EXPECT_EQ(apart->RenameSettings()->GUID(), apart->GUID());
    EXPECT_EQ(apart->RedateSettings()->GUID(), "{E70C3D96-AB53-4F72-8E6E-184AEC1FFF73}");
    EXPECT_EQ(apart->RedateSettings()->FileDate(), 0);
    EXPECT_EQ(apart->Properties(), nullptr);
    other->EnumImageEffects(true, target.get());
    ASSERT_EQ(target->Count(), 1);
    EXPECT_DOUBLE_EQ(target->Items(0)->EffectValue(), 9);
    // Properties is null after the reset, whereas ProvideProperties has to hand out an object even
    // then.
    EXPECT_NE(apart->ProvideProperties(), nullptr);
}

TEST_F(EffectObjectTest, ResetToneCurveGivesEveryCurveTheSameTexts) {
    auto step = MakeOwned<TEffectObject>();
    TToneCurve* curve = step->EffectToneCurve();
    ResetToneCurve(curve);
    EXPECT_EQ(curve->GUID(), "{34881C49-2D2B-4C5E-8CCA-846E0BA86F4D}");
    EXPECT_EQ(curve->Points()->GUID(), "{380B9313-6C8B-4266-B6E0-1EBB2610C430}");
    EXPECT_EQ(curve->Handles()->GUID(), "{432C2E26-445D-4DB0-9638-B807D4E41274}");
    for (TToneCurve* channel : {curve->RedCurve(), curve->GreenCurve(), curve->BlueCurve()}) {
        // A channel curve may be absent. Those that exist must share the identities of the main
        // curve and its points.
        if (!channel) continue;
        EXPECT_EQ(channel->GUID(), curve->GUID());
        EXPECT_EQ(channel->Points()->GUID(), curve->Points()->GUID());
    }
}

} // namespace
} // namespace zf
