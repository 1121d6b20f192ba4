// Applying a step: which operation each kind reaches with which arguments (watched by a recording
// processor), the step's own opacity laid over the unchanged picture, and the kinds that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/resize_settings.h"
#include "imaging/adjust/tone_curve.h"

namespace zf {
namespace {

// Records each call as "Name(arguments)" and changes nothing.
class TRecordingProcessor : public TEffectProcessor {
public:
    // Calls pile up in the order they arrive, so a test that looks at one step alone has to clear
    // the list before applying it.
    std::vector<std::string> Calls;
    void Note(const std::string& call) { Calls.push_back(call); }
    // Ten significant digits keep 536870911 whole, where plain %g would shorten it to 5.36871e+08.
    // Whole numbers print without a decimal point and flags as 0 or 1, so the expected texts can
    // be written by hand.
    static std::string N(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        return text;
    }
    void EffectBrightness(TImageItem*, int percent) override { Note("Brightness(" + N(percent) + ")"); }
    // A curve has no short text form, so only its presence is recorded; the temperature is an int
    // and arrives with its fraction already gone.
    void EffectTones(TImageItem*, TToneCurve* curves, int temperature) override {
        Note(std::string("Tones(") + (curves ? "curve" : "none") + "," + N(temperature) + ")");
    }
    void EffectRotate(TImageItem*, bool lossless, double angle, uint32_t color, bool crop) override {
        Note("Rotate(" + N(lossless) + "," + N(angle) + "," + N(color) + "," + N(crop) + ")");
    }
    void EffectCropToRatio(TImageItem*, bool orient, double w, double h) override {
        Note("CropToRatio(" + N(orient) + "," + N(w) + "," + N(h) + ")");
    }
    void EffectGaussianBlur(TImageItem*, uint8_t a, double radius, int b) override {
        Note("GaussianBlur(" + N(a) + "," + N(radius) + "," + N(b) + ")");
    }
    void EffectHighlightShadow(TImageItem*, int s, int m, int h, int w, int b) override {
        Note("HighlightShadow(" + N(s) + "," + N(m) + "," + N(h) + "," + N(w) + "," + N(b) + ")");
    }
    void EffectCrop(TImageItem*, const TvxRect& area, float angle) override {
        Note("Crop(" + N(area.Left) + "," + N(area.Top) + "," + N(area.Right) + "," + N(area.Bottom) + "," +
             N(angle) + ")");
    }
    // The real operation returns where the picture landed. The empty rectangle returned here is a
    // placeholder, so only the arguments can be checked through this class.
    TRect EffectCanvasSize(TImageItem*, int w, int h, uint32_t color, uint8_t anchor, bool proportional,
                           bool force, bool landscape) override {
        Note("CanvasSize(" + N(w) + "," + N(h) + "," + N(color) + "," + N(anchor) + "," + N(proportional) + "," +
             N(force) + "," + N(landscape) + ")");
        return {};
    }
    void EffectFlip(TImageItem*, bool h, bool v) override { Note("Flip(" + N(h) + "," + N(v) + ")"); }
    void EffectPolarizeAdv(TImageItem*, int position) override { Note("PolarizeAdv(" + N(position) + ")"); }
    void EffectHSL(TImageItem*, int h, int s, int l) override {
        Note("HSL(" + N(h) + "," + N(s) + "," + N(l) + ")");
    }
};

// The steps are added to one list that lives as long as the test, so the plain pointers AddEffect
// hands out stay usable until the test ends.
class ApplyTest : public TProcessorTest {
protected:
    Owned<TRecordingProcessor> Recorder = MakeOwned<TRecordingProcessor>();
    Owned<TEffectObjects> Steps = MakeOwned<TEffectObjects>();
};

TEST_F(ApplyTest, KindsReachTheirOperationsWithTheStepsValues) {
    auto item = MakeOwned<TImageItem>();
    // A blank picture is enough because the recorder touches no pixels. Its size still matters:
    // the crop to the existing ratio passes it on as 4000 and 3000.
    item->Graphic()->NewImage(4000, 3000);
    // The function fills in a new step before it is applied; an empty expected text means that no
    // operation may be called.
    struct Case {
        TEffect kind;
        std::function<void(TEffectObject*)> set;
        const char* expected;
    };
    // Whole-number arguments are cut towards zero, not rounded: 12.7 gives 12 and -12.7 gives -12.
    // A tone temperature counts from 2000 to 12000, both ends included; 1999.9 and 12000.5 lie
    // just outside and become 5003. For the right-angle turns the step's flag is the lossless one.
    const Case cases[] = {
        {efBrightness, [](auto* s) { s->SetEffectValue(-12.7); }, "Brightness(-12)"},
        {efBrightness, [](auto* s) { s->SetEffectValue(12.7); }, "Brightness(12)"},
        {efTones, [](auto* s) { s->SetEffectValue(1999.9); }, "Tones(curve,5003)"},
        {efTones, [](auto* s) { s->SetEffectValue(12000.5); }, "Tones(curve,5003)"},
        {efTones, [](auto* s) { s->SetEffectValue(2000); }, "Tones(curve,2000)"},
        {efTones, [](auto* s) { s->SetEffectValue(12000); }, "Tones(curve,12000)"},
        {efRotateLeft, [](auto* s) { s->SetEffectBoolValue(true); }, "Rotate(1,-90,536870911,0)"},
        {efRotateRight, [](auto*) {}, "Rotate(0,90,536870911,0)"},
        {efStraighten,
         [](auto* s) {
             // Here the same flag ends up as the crop argument, not the lossless one, and the
             // angle keeps its fraction. The colour 0xFF reads as 255 in the expected text.
             s->SetEffectValue(2.5);
             s->SetColor(0xFF);
             s->SetEffectBoolValue(true);
         },
         "Rotate(0,2.5,255,1)"},
        {efCropToExistingRatio, [](auto*) {}, "CropToRatio(1,4000,3000)"},
        {efCropToRatio9_16, [](auto*) {}, "CropToRatio(1,16,9)"},
        {efCropToRatioISO, [](auto*) {}, "CropToRatio(1,297,210)"},
        {efGaussianBlur, [](auto* s) { s->SetEffectValue(2.5); }, "GaussianBlur(1,2.5,1)"},
        {efHighlightShadow,
         [](auto* s) {
             // Five different values show a swapped pair at once. Cutting towards zero gives 1,
             // -2, 3, 4 and 0, where rounding down would turn -2.9 into -3 and -0.5 into -1.
             s->SetEffectValue(1.9);
             s->SetEffectValue2(-2.9);
             s->SetEffectValue3(3);
             s->SetEffectValue4(4.5);
             s->SetEffectValue5(-0.5);
         },
         "HighlightShadow(1,-2,3,4,0)"},
        {efCrop,
         [](auto* s) {
             // Only two sides are set, so a mix-up of sides would move the non-zero numbers. 0.25
             // and 0.5 are exact as floats and print without stray digits.
             s->SetEffectFloatRectLeft(0.25f);
             s->SetEffectFloatRectBottom(0.5f);
             s->SetEffectValue(3);
         },
         "Crop(0.25,0,0,0.5,3)"},
        {efCanvasSize,
         [](auto* s) {
             s->ResizeSettings()->SetWidth(1000);
             s->ResizeSettings()->SetHeight(800);
             s->ResizeSettings()->SetProportional(true);
             // The colour passes through unchanged: 0x123456 is 1193046 in decimal. The north-west
             // direction turns into anchor 8.
             s->SetColor(0x123456);
             s->SetWindDirection(wdNW);
         },
         "CanvasSize(1000,800,1193046,8,0,0,1)"},
        {efFlipVertical, [](auto*) {}, "Flip(0,1)"},
        {efPolarize, [](auto* s) { s->SetEffectValue(40.9); }, "PolarizeAdv(40)"},
        {efHSL,
         [](auto* s) {
             // The same cut towards zero applies to all three values: -10.5 gives -10, 20.5 gives
             // 20 and 0.9 gives 0.
             s->SetEffectValue(-10.5);
             s->SetEffectValue2(20.5);
             s->SetEffectValue3(0.9);
         },
         "HSL(-10,20,0)"},
        {efNone, [](auto*) {}, ""},
        {efOilPainting, [](auto*) {}, ""},
        {efRemoveExif, [](auto*) {}, ""},
        {efUpdateExifThumb, [](auto*) {}, ""},
    };
    for (const Case& c : cases) {
        // A new step for each case keeps the values set for one kind from reaching the next.
        TEffectObject* step = Steps->AddEffect(c.kind);
        c.set(step);
        Recorder->Calls.clear();
        ApplyEffect(step, item.get(), Recorder.get());
        // The first character of an empty expected text is the terminating zero, which selects the
        // count 0. A kind that makes two calls fails here as well.
        EXPECT_EQ(Recorder->Calls.size(), c.expected[0] ? 1u : 0u) << c.expected;
        // EXPECT_EQ does not stop the test, so without this check a missing call would read past
        // the end of an empty list.
        if (!Recorder->Calls.empty()) {
            EXPECT_EQ(Recorder->Calls[0], c.expected);
        }
    }
}

TEST_F(ApplyTest, OpacityLaysTheChangeOverThePicture) {
    auto item = Picture("p.png", "-size 16x8 gradient:'#FF8000-#0040C0' -depth 8");
    const std::string file = item->FileName();
    TEffectObject* step = Steps->AddEffect(efNegative);
    // Opacity runs from 0 to 255, so 128 lets a little more than half of the negative through.
    step->SetOpacity(128);
    // The negative is applied here without any processor, so ApplyEffect has to cope with a null
    // one for this kind.
    ApplyEffect(step, item.get(), nullptr);
    const std::string actual = Rgb(item.get());
    // ImageMagick wants the share as a percentage: 128 / 255 * 100 is about 50.2. The negated
    // clone is laid over the untouched original.
    const std::string expected =
        Expected(file, "\\( +clone -negate \\) -compose blend -define compose:args=" +
                           std::to_string(128.0 / 255 * 100) + " -composite");
    // The loop below indexes both strings by the length of the first, so a difference in size has
    // to end the test here.
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        worst = std::max(worst, std::abs(int(uint8_t(actual[i])) - int(uint8_t(expected[i]))));
    // The two programs may round a blended channel differently, so one level of difference is
    // allowed. The casts to uint8_t matter because char may be signed, and 255 would then count as
    // -1.
    EXPECT_LE(worst, 1);

    // Full opacity and no blend mode make no copy: the operation's own result.
    auto plain = Picture("q.png", "-size 16x8 gradient:'#FF8000-#0040C0' -depth 8");
    step->SetOpacity(255);
    ApplyEffect(step, plain.get(), nullptr);
    EXPECT_EQ(Difference(Rgb(plain.get()), Expected(plain->FileName(), "-negate")), "");
    auto none = Picture("r.png", "-size 16x8 gradient:'#FF8000-#0040C0' -depth 8");
    // An opacity of 10 would leave the picture almost unchanged if it were used. The full negative
    // is expected, so without a blend mode the opacity has no effect.
    step->SetOpacity(10);
    step->SetBlendMode(vxBlendNone);
    ApplyEffect(step, none.get(), nullptr);
    EXPECT_EQ(Difference(Rgb(none.get()), Expected(none->FileName(), "-negate")), "");
}

TEST_F(ApplyTest, NothingHappensWithoutAPictureOrAStoredRecipe) {
    TEffectObject* step = Steps->AddEffect(efRecipeFile);
    // The recipe named here does not exist; applying the step must neither throw nor change a
    // pixel.
    step->SetEffectWideStrValue(FDir.File("missing.cvrcp"));
    auto item = Picture("p.png", Corners());
    const std::string before = Rgb(item.get());
    ApplyEffect(step, item.get(), Recorder.get());
    EXPECT_EQ(Rgb(item.get()), before);
    ApplyEffect(step, nullptr, Recorder.get());
    // A kind whose operation the program lacks says so instead of passing for done.
    EXPECT_THROW(ApplyEffect(Steps->AddEffect(efScript), item.get(), Recorder.get()), ENotImplemented);
    // The unsupported kind has to throw before it alters anything, so the pixels are compared once
    // more after it.
    EXPECT_EQ(Rgb(item.get()), before);
}

} // namespace
} // namespace zf
