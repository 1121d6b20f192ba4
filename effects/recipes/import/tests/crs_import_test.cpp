// Camera-raw settings from sidecars that exiftool writes: the fixed translations, levels, the gray mixer's
// hue points, curves, tone controls, settings already applied, and numbers whatever the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "effects/recipes/import/crs_import.h"
#include "effects/recipes/import/import_steps.h"
#include "effects/recipes/import/tests/import_fixture.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/exceptions.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using namespace importtest;

// Runs the importer on sidecars that exiftool really writes, then has Steps turn the recipe into
// effect objects the tests can inspect. FRecipe and FBatch are members so that they outlive Import
// and the returned list stays usable. The next Import replaces both, so a test must finish with
// one list before asking for another.
class CRSImportTest : public TMacroTest {
protected:
    // A sidecar holding the given exiftool assignments ("-XMP-crs:Contrast2012=+25 ...").
    std::string Sidecar(const std::string& assignments) {
        // A fresh number for each sidecar, because exiftool does not overwrite an existing file
        // given with -o.
        const std::string file = FFiles.File("s" + std::to_string(++FCount) + ".xmp");
        // The assignments go through the shell, so a value with a blank needs its own quotes, as
        // the curve test shows. With no source file named, exiftool builds the sidecar from the
        // assignments alone.
        testkit::MustRunTool("exiftool -q -o '" + file + "' " + assignments + " 2>&1");
        return file;
    }
    TEffectObjects* Import(const std::string& assignments, TPIESupportLevel level = pslOptimistic) {
        FRecipe = MakeOwned<TRecipe>();
        ImportCRSFile(FRecipe.get(), Sidecar(assignments), level);
        FBatch = MakeOwned<TBatchEffectProcessor>();
        return Steps(FBatch.get(), FRecipe.get());
    }
    int FCount = 0;
    Owned<TRecipe> FRecipe;
    Owned<TBatchEffectProcessor> FBatch;
};

TEST_F(CRSImportTest, ContrastExposureAndSaturationTakeTheFixedFactors) {
    struct Case {
        const char* Assignments;
        TEffect Kind; // efNone: no step
        double Value;
    };
    // The expected contrasts fit a factor of 0.3 upwards, with 7.5 cut to 7, and 0.2 downwards,
    // with -25 giving -5. Saturation and vibrance both arrive unscaled as efSaturate.
    for (const Case& c : {Case{"-XMP-crs:Contrast2012=+25", efContrast, 7}, Case{"-XMP-crs:Contrast2012=-25", efContrast, -5},
                          Case{"-XMP-crs:Contrast2012=0", efNone, 0}, Case{"-XMP-crs:Saturation=+12", efSaturate, 12},
                          Case{"-XMP-crs:Vibrance=-30", efSaturate, -30}}) {
        SCOPED_TRACE(c.Assignments);
        TEffectObjects* steps = Import(c.Assignments);
        if (c.Kind == efNone) {
            EXPECT_EQ(steps->Count(), 0);
            continue;
        }
        // ASSERT rather than EXPECT, since Items(0) below needs the step to exist.
        ASSERT_EQ(steps->Count(), 1);
        EXPECT_EQ(steps->Items(0)->Effect(), c.Kind);
        EXPECT_EQ(steps->Items(0)->EffectValue(), c.Value);
    }
    TEffectObjects* exposure = Import("-XMP-crs:Exposure2012=+0.50");
    // Exposure becomes the third value of an efHSL step, not an efExposure step as in the DxO
    // import.
    ASSERT_EQ(Kinds(exposure), KindList({efHSL}));
    EXPECT_EQ(exposure->Items(0)->EffectValue3(), 7); // Trunc 7.5
    EXPECT_EQ(Import("-XMP-crs:Exposure2012=0")->Count(), 0);
    // Vibrance and exposure are beyond the elementary level.
    EXPECT_EQ(Import("-XMP-crs:Vibrance=-30 -XMP-crs:Exposure2012=+1", pslElementary)->Count(), 0);
    // Contrast is accepted at the elementary level, so an empty result here is due to pslNone
    // alone.
    EXPECT_EQ(Import("-XMP-crs:Contrast2012=+25", pslNone)->Count(), 0);
}

TEST_F(CRSImportTest, CropNeedsAllFourSidesAndTurnsTheOtherWay) {
    // The elementary level is enough for a crop. The angle of 1.5 must come back as -1.5.
    TEffectObjects* steps = Import("-XMP-crs:HasCrop=True -XMP-crs:CropLeft=0.1 -XMP-crs:CropTop=0.2 "
                                   "-XMP-crs:CropRight=0.8 -XMP-crs:CropBottom=0.9 -XMP-crs:CropAngle=1.5",
                                   pslElementary);
    ASSERT_EQ(Kinds(steps), KindList({efCrop}));
    TEffectObject* crop = steps->Items(0);
    // Sides are kept as floats and 0.1 has no exact float, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(crop->EffectFloatRectLeft(), 0.1f);
    EXPECT_FLOAT_EQ(crop->EffectFloatRectTop(), 0.2f);
    EXPECT_FLOAT_EQ(crop->EffectFloatRectRight(), 0.8f);
    EXPECT_FLOAT_EQ(crop->EffectFloatRectBottom(), 0.9f);
    EXPECT_DOUBLE_EQ(crop->EffectValue(), -1.5);
    // CropBottom is missing, so the three sides given are not used.
    EXPECT_EQ(Import("-XMP-crs:HasCrop=True -XMP-crs:CropLeft=0.1 -XMP-crs:CropTop=0.2 -XMP-crs:CropRight=0.8")->Count(), 0);
    EXPECT_EQ(Import("-XMP-crs:HasCrop=False -XMP-crs:CropLeft=0.1 -XMP-crs:CropTop=0.2 -XMP-crs:CropRight=0.8 "
                     "-XMP-crs:CropBottom=0.9")->Count(), 0);
}

// A picture's own settings may hold any number: the crop's fractions are cut to the picture.
TEST_F(CRSImportTest, CropFractionsAreCutToThePicture) {
    // Three sides lie far outside the picture and must land on 0 or 1. The top of 0.25 is inside,
    // must pass unchanged, and is exact in binary, so plain equality works below.
    TEffectObjects* steps = Import("-XMP-crs:HasCrop=True -XMP-crs:CropLeft=-1000000 -XMP-crs:CropTop=0.25 "
                                   "-XMP-crs:CropRight=1000000 -XMP-crs:CropBottom=3000000",
                                   pslElementary);
    ASSERT_EQ(Kinds(steps), KindList({efCrop}));
    TEffectObject* crop = steps->Items(0);
    EXPECT_EQ(crop->EffectFloatRectLeft(), 0.0f);
    EXPECT_EQ(crop->EffectFloatRectTop(), 0.25f);
    EXPECT_EQ(crop->EffectFloatRectRight(), 1.0f);
    EXPECT_EQ(crop->EffectFloatRectBottom(), 1.0f);
}

TEST_F(CRSImportTest, SettingsAlreadyAppliedImportNothing) {
    // The two calls differ only in the flag, which shows that the flag and not the contrast stops
    // the import.
    EXPECT_EQ(Import("-XMP-crs:AlreadyApplied=True -XMP-crs:Contrast2012=+25")->Count(), 0);
    EXPECT_EQ(Import("-XMP-crs:AlreadyApplied=False -XMP-crs:Contrast2012=+25")->Count(), 1);
}

TEST_F(CRSImportTest, CurvesAreTurnedUpsideDownAndOnePointIsNoCurve) {
    // Each point is a separate list entry, so the assignment is repeated. Red holds two good
    // points around a bad one; green holds a single point.
    TEffectObjects* steps = Import("'-XMP-crs:ToneCurvePV2012=0, 0' '-XMP-crs:ToneCurvePV2012=255, 255' "
                                   "'-XMP-crs:ToneCurvePV2012Red=0, 10' '-XMP-crs:ToneCurvePV2012Red=x, 5' "
                                   "'-XMP-crs:ToneCurvePV2012Red=128, 140' '-XMP-crs:ToneCurvePV2012Green=3, 4'");
    ASSERT_EQ(Kinds(steps), KindList({efTones}));
    TToneCurve* curve = steps->Items(0)->EffectToneCurve();
    // Green is absent because one point makes no curve, while red still has two after its bad
    // entry is dropped.
    EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB, tccRed}));
    EXPECT_EQ(Points(curve), "(0,255)(255,0)");
    // Heights are turned over as 255 - y: 10 gives 245 and 140 gives 115.
    EXPECT_EQ(Points(curve->RedCurve()), "(0,245)(128,115)") << "a point that is no pair of numbers is skipped";
    // With a single master point and no colour curves, not even an empty efTones step appears.
    EXPECT_EQ(Import("'-XMP-crs:ToneCurvePV2012=3, 4'")->Count(), 0);
}

TEST_F(CRSImportTest, GrayScaleAndItsMixer) {
    EXPECT_EQ(Kinds(Import("-XMP-crs:ConvertToGrayScale=True -XMP-crs:GrayMixerRed=50", pslElementary)),
              KindList({efGray}));
    TEffectObjects* steps = Import("-XMP-crs:ConvertToGrayScale=True -XMP-crs:GrayMixerRed=50");
    // The mixer must come before the gray step, since a gray picture has no hues left to weigh.
    ASSERT_EQ(Kinds(steps), KindList({efHueMixer, efGray}));
    TToneCurve* mixer = steps->Items(0)->EffectToneCurve();
    EXPECT_EQ(mixer->Channels(), (TToneCurveChannels{tccRed}));
    // Red's band wraps below hue 0: its full height at both ends, the band's edges at 5/6 and 1/6; no
    // neutral end points are added since both ends are taken.
    EXPECT_EQ(Points(mixer->RedCurve()), "(0,63)(212,127)(255,63)(42,127)");
    TEffectObjects* green = Import("-XMP-crs:ConvertToGrayScale=True -XMP-crs:GrayMixerGreen=-20");
    // Green sits at hue 1/3, x 85, with edges at 1/6 and 1/2. The mixer's sign is turned over, so
    // -20 raises the height to trunc(127.5 + 25.5) = 153. Here both ends are free and get neutral
    // points.
    EXPECT_EQ(Points(green->Items(0)->EffectToneCurve()->RedCurve()), "(42,127)(85,153)(127,127)(0,127)(255,127)");
    EXPECT_EQ(Import("-XMP-crs:ConvertToGrayScale=False -XMP-crs:GrayMixerRed=50")->Count(), 0);
}

TEST_F(CRSImportTest, ToneControlsNeedAllFourAndAreClamped) {
    TEffectObjects* steps = Import("-XMP-crs:ParametricShadows=100 -XMP-crs:ParametricDarks=100 "
                                   "-XMP-crs:ParametricLights=0 -XMP-crs:ParametricHighlights=0");
    ASSERT_EQ(Kinds(steps), KindList({efTones}));
    // An unchanged curve would pass 223 at x 32, 191 at 64, 127 at 128 and 63 at 192. The lift is
    // thus 64, 88, 56 and 16, and nothing is left of it at 224.
    EXPECT_EQ(Points(steps->Items(0)->EffectToneCurve()), "(0,255)(32,159)(64,103)(128,71)(192,47)(224,31)(255,0)");
    TEffectObjects* dark = Import("-XMP-crs:Shadows2012=-100 -XMP-crs:Blacks2012=-100 -XMP-crs:Whites2012=0 "
                                  "-XMP-crs:Highlights2012=0");
    ASSERT_EQ(dark->Count(), 1);
    EXPECT_EQ(dark->Items(0)->EffectToneCurve()->Points()->Items(1)->Y(), 255); // 287 clamped
    // Four zeros are a complete set but change nothing, so no step is added.
    EXPECT_EQ(Import("-XMP-crs:Shadows2012=0 -XMP-crs:Blacks2012=0 -XMP-crs:Whites2012=0 -XMP-crs:Highlights2012=0")->Count(), 0);
    // Highlights2012 is missing, and the shadows value of 10 is not used without it.
    EXPECT_EQ(Import("-XMP-crs:Shadows2012=10 -XMP-crs:Blacks2012=0 -XMP-crs:Whites2012=0")->Count(), 0);
}

TEST_F(CRSImportTest, NumbersAreReadWithAPointWhateverTheLocale) {
    // Copied into a string, because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
    TEffectObjects* steps = Import("-XMP-crs:Exposure2012=+0.50 -XMP-crs:Contrast2012=+25");
    // Restored before the assertions: a failing ASSERT leaves the test at once and would carry the
    // German locale into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(Kinds(steps), KindList({efContrast, efHSL}));
    EXPECT_EQ(steps->Items(1)->EffectValue3(), 7);
}

TEST_F(CRSImportTest, AValueThatIsNoNumberEndsTheImportKeepingEarlierSteps) {
    auto recipe = MakeOwned<TRecipe>();
    // exiftool refuses to write such a value; another program's sidecar need not.
    const std::string file = FFiles.File("hand.xmp");
    testkit::WriteFileBytes(file, "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                  "<rdf:Description rdf:about='' xmlns:crs='http://ns.adobe.com/camera-raw-settings/1.0/' "
                                  "crs:Contrast2012='+25' crs:Saturation='lots'/></rdf:RDF></x:xmpmeta>");
    EXPECT_THROW(ImportCRSFile(recipe.get(), file, pslOptimistic), EConvertError);
    // Contrast is translated before saturation, so its step is already in the recipe when "lots"
    // raises.
    EXPECT_EQ(recipe->Count(), 1);
    // Nothing is left of "" and "+", 1e999 overflows a double, and parsing stops early at the "a"
    // of 12abc and the "x" of 0x10.
    for (const char* text : {"", "+", "1e999", "12abc", "0x10"})
        EXPECT_THROW(ImportFloatValue(Variant(std::string(text))), EConvertError) << text;
    // Blanks are trimmed before the plus is looked for, so both may appear together.
    EXPECT_EQ(ImportFloatValue(Variant(std::string(" +0.5 "))), 0.5);
    EXPECT_THROW(ImportIntValue(Variant(std::string("2.5"))), EConvertError);
}

TEST_F(CRSImportTest, APictureCarriesItsSettingsInItsOwnPacket) {
    // The settings sit inside the JPEG here, with no .xmp file passed to the importer.
    const std::string picture = CameraPicture("raw.jpg", "-XMP-crs:Contrast2012=+50");
    auto recipe = MakeOwned<TRecipe>();
    ImportCRSFile(recipe.get(), picture, pslElementary);
    auto batch = MakeOwned<TBatchEffectProcessor>();
    TEffectObjects* steps = Steps(batch.get(), recipe.get());
    ASSERT_EQ(Kinds(steps), KindList({efContrast}));
    EXPECT_EQ(steps->Items(0)->EffectValue(), 15);
    // Files of other kinds import nothing.
    testkit::WriteFileBytes(FFiles.File("notes.txt"), "crs:Contrast2012=+50");
    ImportCRSFile(recipe.get(), FFiles.File("notes.txt"), pslOptimistic);
    // Still the one step from the picture: the text file repeats the setting's name and value but
    // adds nothing.
    EXPECT_EQ(recipe->Count(), 1);
}

} // namespace
} // namespace zf
