// DxO sidecars and Capture One settings files, hand-made after the formats' edge cases (no public samples
// here): versions, which table wins, levels, white balance, curves, crops and rotations, broken files.

#include <gtest/gtest.h>

#include <string>

#include "effects/recipes/import/cos_import.h"
#include "effects/recipes/import/dop_import.h"
#include "effects/recipes/import/tests/import_fixture.h"
#include "framework/element_tree.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/exceptions.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using namespace importtest;

// Feeds hand-written settings to both importers and inspects the resulting steps. Dop text is
// parsed in memory and passed to ImportDOP, so a test can choose isRaw itself; Cos text is written
// to a file, since it enters through ImportCOSFile. Both paths end in Steps, and FRecipe and
// FBatch keep the result alive until the next import replaces them.
class RawSettingsTest : public TMacroTest {
protected:
    // A sidecar of the given version whose single source item has these base and override settings.
    static std::string Dop(const std::string& version, const std::string& base, const std::string& overrides = "") {
        // version and the settings are pasted in as they stand, so a caller wanting a string value
        // supplies the quotes, as in "\"8.5\"".
        return "Sidecar = {\n  Source = {\n    Items = {\n      {\n        Settings = {\n          Base = { " + base +
               " },\n          Overrides = { " + overrides + " },\n        },\n      },\n    },\n  },\n  Version = " +
               version + ",\n}\n";
    }
    TEffectObjects* ImportDop(const std::string& text, TPIESupportLevel level = pslOptimistic, bool isRaw = false) {
        auto root = MakeOwned<TcvElement>();
        // A syntax error would raise here, before FRecipe is replaced.
        root->LoadFromDOP(text);
        FRecipe = MakeOwned<TRecipe>();
        ImportDOP(FRecipe.get(), root.get(), level, isRaw);
        FBatch = MakeOwned<TBatchEffectProcessor>();
        return Steps(FBatch.get(), FRecipe.get());
    }
    // A settings file of the engine with entries in DL and AL ("K=V;K=V", "=" inside values not used).
    static std::string Cos(const std::string& engine, const std::string& dl, const std::string& al,
                           const std::string& dimensions = "4000;3000") {
        // Entries are separated by "|", because ";" already separates the numbers inside one
        // value, as in Crop=2000;1500;1000;500.
        auto entries = [](const std::string& list) {
            std::string out;
            size_t start = 0;
            while (start < list.size()) {
                size_t end = list.find('|', start);
                // The last entry has no separator after it; end + 1 then lies past the list and
                // ends the loop. An empty list yields no entries.
                if (end == std::string::npos) end = list.size();
                const std::string pair = list.substr(start, end - start);
                const size_t eq = pair.find('=');
                out += "<E K=\"" + pair.substr(0, eq) + "\" V=\"" + pair.substr(eq + 1) + "\"/>";
                start = end + 1;
            }
            return out;
        };
        // The engine under test is the one on VAR; the 1 on SL stays the same throughout. The
        // default size of 4000 by 3000 is what the crop tests divide by.
        return "<?xml version=\"1.0\"?><SL Engine=\"1\"><E K=\"ImageDimensions\" V=\"" + dimensions +
               "\"/><VAR Engine=\"" + engine + "\"><DL>" + entries(dl) + "</DL><AL>" + entries(al) + "</AL></VAR></SL>";
    }
    TEffectObjects* ImportCos(const std::string& xml, TPIESupportLevel level = pslOptimistic) {
        // A new name for each import within a test, so no earlier settings file is overwritten.
        const std::string file = FFiles.File("settings" + std::to_string(++FCount) + ".cos");
        testkit::WriteFileBytes(file, xml);
        FRecipe = MakeOwned<TRecipe>();
        ImportCOSFile(FRecipe.get(), file, level);
        FBatch = MakeOwned<TBatchEffectProcessor>();
        return Steps(FBatch.get(), FRecipe.get());
    }
    int FCount = 0;
    Owned<TRecipe> FRecipe;
    Owned<TBatchEffectProcessor> FBatch;
};

// Switches off the groups that ImportItem treats as active when their flag is missing. A test that
// adds one setting to this then sees the steps of that setting alone.
const char* const Quiet = "ToneCurveActive = false, ToningActive = false, CropActive = false, "
                          "WhiteBalanceRGBActive = false, WhiteBalanceRawActive = false";

TEST_F(RawSettingsTest, DopVersionAndOverrides) {
    const std::string settings = std::string(Quiet) + ", ExposureActive = true, ExposureBias = 1";
    // The version is tried as a number and as quoted text; both are below 9 and stop the import
    // without an exception.
    EXPECT_EQ(ImportDop(Dop("8", settings))->Count(), 0);
    EXPECT_EQ(ImportDop(Dop("\"8.5\"", settings))->Count(), 0);
    // The override holds only the bias, so ExposureActive still comes from the base table. The
    // bias of 0.5 gives 25 * 0.5 = 12.5, where the base value would give 25.
    TEffectObjects* steps = ImportDop(Dop("9", settings, "ExposureBias = 0.5"));
    ASSERT_EQ(Kinds(steps), KindList({efExposure}));
    EXPECT_EQ(steps->Items(0)->EffectValue(), 12.5) << "the override wins";
    EXPECT_EQ(ImportDop(Dop("9", settings), pslNone)->Count(), 0);
    // A version that is no number is an error, unlike one that is too old.
    EXPECT_THROW(ImportDop(Dop("\"nine\"", settings)), EConvertError);
}

TEST_F(RawSettingsTest, DopToningByLevel) {
    // ToningActive and ColorModeStyle are left out on purpose: their defaults turn the
    // black-and-white conversion on.
    const std::string settings = "ToneCurveActive = false, CropActive = false, WhiteBalanceRGBActive = false, "
                                 "WhiteBalanceRawActive = false, ColorModeStyleIntensity = 150";
    TEffectObjects* steps = ImportDop(Dop("9", settings));
    // Counted in the recipe because the second step is examined there, through the Negative and
    // Opacity properties of its item.
    ASSERT_EQ(FRecipe->Count(), 2);
    EXPECT_EQ(steps->Items(0)->Effect(), efSaturate);
    EXPECT_EQ(steps->Items(0)->EffectValue(), -100);
    TRecipeItem* negative = FRecipe->Items(1);
    EXPECT_EQ(VarToStr(negative->GetProp("Negative")), "1");
    EXPECT_EQ(negative->GetProp("Opacity").AsInteger(), 127); // Trunc 127.5
    // The elementary level cuts 150 to 100, so full desaturation remains and the negative
    // disappears.
    ImportDop(Dop("9", settings), pslElementary);
    ASSERT_EQ(FRecipe->Count(), 1);
    EXPECT_EQ(FBatch->Effects()->Items(0)->EffectValue(), -100);
    // All other groups are off, so a style other than BlackAndWhite leaves nothing at all.
    EXPECT_EQ(ImportDop(Dop("9", settings + ", ColorModeStyle = \"Color\""))->Count(), 0);
}

TEST_F(RawSettingsTest, DopWhiteBalance) {
    // Both white balance flags are missing and count as on. The automatic temperature makes the
    // preset decide, and its lower-case spelling checks that case does not matter.
    const std::string settings = "ToneCurveActive = false, ToningActive = false, CropActive = false, "
                                 "WhiteBalanceRawTemperatureAuto = true, WhiteBalanceRawPreset = \"cloudy\", "
                                 "WhiteBalanceRawTint = 10";
    TEffectObjects* raw = ImportDop(Dop("9", settings), pslOptimistic, true);
    ASSERT_EQ(Kinds(raw), KindList({efWhiteBalance}));
    EXPECT_EQ(raw->Items(0)->EffectValue(), 6000);
    EXPECT_DOUBLE_EQ(raw->Items(0)->EffectValue2(), 3); // 0.6 x 0.5 x 10
    // No colour is stored, so the third value keeps its start of 5504.
    EXPECT_EQ(raw->Items(0)->EffectValue3(), 5504);
    TEffectObjects* rgb = ImportDop(Dop("9", settings), pslOptimistic, false);
    // The same settings read as not raw: the RGB temperature is missing and falls back to 5504.
    EXPECT_EQ(rgb->Items(0)->EffectValue(), 5504) << "the raw preset means nothing for another picture";
    // A colour needs exactly three channels.
    TEffectObjects* two = ImportDop(Dop("9", settings + ", WhiteBalanceRGBColor = { 200, 100 }"));
    EXPECT_EQ(two->Items(0)->EffectValue3(), 5504);
    TEffectObjects* warm = ImportDop(Dop("9", settings + ", WhiteBalanceRGBColor = { 255, 160, 80 }"));
    // An orange colour is estimated below 5504, and the third value follows it a quarter of the
    // way. Only the direction is checked, not the estimate itself.
    EXPECT_LT(warm->Items(0)->EffectValue3(), 5504);
    // White balance needs the optimistic level even for a raw picture.
    EXPECT_EQ(ImportDop(Dop("9", settings), pslElementary, true)->Count(), 0);
}

TEST_F(RawSettingsTest, DopCurvesCropAndSeveralSources) {
    // CropActive and ToneCurveActive are missing and count as on. Red has five values, one short
    // of a pair, and green is a straight line.
    TEffectObjects* steps = ImportDop(
        Dop("9", "ToningActive = false, WhiteBalanceRGBActive = false, WhiteBalanceRawActive = false, "
                 "CropRect = { 0.1, 0.2, 0.5, 0.6 }, ToneCurveMasterPoints = { 0, 0, 0.5, 0.6, 1, 1 }, "
                 "ToneCurveRedPoints = { 0, 0, 0.5, 0.6, 1 }, ToneCurveGreenPoints = { 0, 0, 1, 1 }"));
    ASSERT_EQ(Kinds(steps), KindList({efCrop, efTones}));
    // Third and fourth numbers are sizes, not sides: 0.1 + 0.5 = 0.6 and 0.2 + 0.6 = 0.8.
    EXPECT_FLOAT_EQ(steps->Items(0)->EffectFloatRectRight(), 0.6f);
    EXPECT_FLOAT_EQ(steps->Items(0)->EffectFloatRectBottom(), 0.8f);
    TToneCurve* curve = steps->Items(1)->EffectToneCurve();
    // The middle point is trunc(0.5 * 255) = 127 with height 255 - 153 = 102.
    EXPECT_EQ(Points(curve), "(0,255)(127,102)(255,0)");
    EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB})) << "five values change nothing, identity adds no channel";

    // Template for one source item; %s is replaced by the bias, so the two items differ in nothing
    // else.
    const std::string item = "{ Settings = { Base = { " + std::string(Quiet) +
                             ", ExposureActive = true, ExposureBias = %s }, }, },";
    auto with = [&](const char* bias) { return StringReplace(item, "%s", bias, {}); };
    TEffectObjects* two = ImportDop("Sidecar = { Source = { Items = { " + with("1") + with("2") + " }, }, Version = 9, }");
    ASSERT_EQ(two->Count(), 2);
    // Each item adds its own exposure step, in item order: 25 * 1, then 25 * 2.
    EXPECT_EQ(two->Items(0)->EffectValue(), 25);
    EXPECT_EQ(two->Items(1)->EffectValue(), 50);
}

// Settings files of other programs may hold any number: the crop's fractions are cut to the picture.
TEST_F(RawSettingsTest, CropFractionsAreCutToThePicture) {
    // The right side is -1000000 + 2000000 = 1000000, cut to 1. The vertical pair is sound and
    // must survive exactly: 0.25 + 0.5 = 0.75.
    TEffectObjects* dop = ImportDop(Dop("9", "ToneCurveActive = false, ToningActive = false, "
                                             "WhiteBalanceRGBActive = false, WhiteBalanceRawActive = false, "
                                             "CropRect = { -1000000, 0.25, 2000000, 0.5 }"));
    ASSERT_EQ(Kinds(dop), KindList({efCrop}));
    EXPECT_EQ(dop->Items(0)->EffectFloatRectLeft(), 0.0f);
    EXPECT_EQ(dop->Items(0)->EffectFloatRectTop(), 0.25f);
    EXPECT_EQ(dop->Items(0)->EffectFloatRectRight(), 1.0f);
    EXPECT_EQ(dop->Items(0)->EffectFloatRectBottom(), 0.75f);
    // The numbers are centre x, centre y, width and height in pixels. The huge width runs over
    // both sides and is cut to 0 and 1, while the top stays at (1500 - 250) / 3000.
    TEffectObjects* cos = ImportCos(Cos("700", "Crop=2000;1500;1000000;500", ""), pslElementary);
    ASSERT_EQ(Kinds(cos), KindList({efCrop}));
    EXPECT_EQ(cos->Items(0)->EffectFloatRectLeft(), 0.0f);
    EXPECT_EQ(cos->Items(0)->EffectFloatRectRight(), 1.0f);
    EXPECT_FLOAT_EQ(cos->Items(0)->EffectFloatRectTop(), 1250.0f / 3000);
}

TEST_F(RawSettingsTest, DopFileNamesThePicture) {
    // The name before ".dop" is all the importer gets: no picture is created beside the sidecar.
    const std::string file = FFiles.File("shot.NEF.dop");
    testkit::WriteFileBytes(file, Dop("9", "ToneCurveActive = false, ToningActive = false, CropActive = false, "
                                           "WhiteBalanceRawTemperatureAuto = false, WhiteBalanceRawTemperature = 4800"));
    auto recipe = MakeOwned<TRecipe>();
    ImportDOPFile(recipe.get(), file, pslOptimistic);
    auto batch = MakeOwned<TBatchEffectProcessor>();
    TEffectObjects* steps = Steps(batch.get(), recipe.get());
    ASSERT_EQ(steps->Count(), 1);
    EXPECT_EQ(steps->Items(0)->EffectValue(), 4800) << "a .NEF is raw: the raw temperature counts";
    // "@" is not a value the parser accepts, so loading raises before ImportDOP runs and the count
    // below stays at one.
    testkit::WriteFileBytes(file, "Sidecar = { Version = 9, Source = { Items = { { Settings = { Base = { X = @ } } } } } }");
    EXPECT_THROW(ImportDOPFile(recipe.get(), file, pslOptimistic), Exception);
    EXPECT_EQ(recipe->Count(), 1);
}

TEST_F(RawSettingsTest, CosEngineListsAndCrop) {
    EXPECT_EQ(ImportCos(Cos("600", "Exposure=1", ""))->Count(), 0);
    // The engine number is stored in the recipe even though 600 adds no step.
    EXPECT_EQ(FRecipe->VersionNr(), 600);
    TEffectObjects* steps = ImportCos(Cos("700", "Exposure=1", "Exposure=2"));
    ASSERT_EQ(Kinds(steps), KindList({efExposure}));
    // Two times 25 gives 50; the DL entry alone would give 25.
    EXPECT_EQ(steps->Items(0)->EffectValue(), 50) << "AL wins over DL";
    EXPECT_EQ(ImportCos(Cos("700", "Exposure=0", ""))->Count(), 0);
    // Equal as numbers, yet "0" adds no step and "0.0" adds one, so the check for nothing to do is
    // not made on the parsed number.
    EXPECT_EQ(ImportCos(Cos("700", "Exposure=0.0", ""))->Count(), 1);

    TEffectObjects* crop = ImportCos(Cos("700", "Crop=2000;1500;1000;500", ""), pslElementary);
    ASSERT_EQ(Kinds(crop), KindList({efCrop}));
    // Centre 2000 less half the width of 1000 is 1500, and 1500 / 4000 = 0.375. The other sides
    // follow the same way.
    EXPECT_FLOAT_EQ(crop->Items(0)->EffectFloatRectLeft(), 0.375f);
    EXPECT_FLOAT_EQ(crop->Items(0)->EffectFloatRectTop(), 1250.0f / 3000);
    EXPECT_FLOAT_EQ(crop->Items(0)->EffectFloatRectRight(), 0.625f);
    EXPECT_FLOAT_EQ(crop->Items(0)->EffectFloatRectBottom(), 1750.0f / 3000);
    EXPECT_EQ(crop->Items(0)->EffectValue(), 0);
    // An incomplete rectangle and one without area both give no crop.
    EXPECT_EQ(ImportCos(Cos("700", "Crop=2000;1500;1000", ""))->Count(), 0);
    EXPECT_EQ(ImportCos(Cos("700", "Crop=2000;1500;0;0", ""))->Count(), 0);
    // An AL turn of 10 over a DL turn of 2 leaves 8 to turn.
    TEffectObjects* turned = ImportCos(Cos("700", "Crop=2000;1500;1000;500|Rotation=2", "Rotation=10"));
    ASSERT_EQ(turned->Count(), 1);
    EXPECT_FLOAT_EQ(float(turned->Items(0)->EffectValue()), 8);
    // A DL turn of -90 is 270: the crop's bounds turn a quarter, so the rectangle stands upright.
    TEffectObjects* quarter = ImportCos(Cos("700", "Crop=2000;1500;1000;500|Rotation=-90", ""));
    ASSERT_EQ(quarter->Count(), 1);
    // Turned upright, the crop is 500 wide and 1000 high around the same centre: left 2000 - 250 =
    // 1750, top 1500 - 500 = 1000. The tolerance allows for rounding in the turn.
    EXPECT_NEAR(quarter->Items(0)->EffectFloatRectLeft(), 1750.0 / 4000, 1e-4);
    EXPECT_NEAR(quarter->Items(0)->EffectFloatRectTop(), 1000.0 / 3000, 1e-4);
}

TEST_F(RawSettingsTest, CosToneCurves) {
    TEffectObjects* up = ImportCos(Cos("700", "Contrast=30", ""));
    ASSERT_EQ(Kinds(up), KindList({efTones}));
    // More contrast moves the black and white ends inwards along x, to 38 and 217. Less contrast,
    // below, keeps them at 0 and 255 and takes the black end from 255 to 236 instead.
    EXPECT_EQ(Points(up->Items(0)->EffectToneCurve()), "(38,255)(128,109)(217,0)");
    EXPECT_EQ(Points(ImportCos(Cos("700", "Contrast=-30", ""))->Items(0)->EffectToneCurve()), "(0,236)(128,137)(255,0)");
    // Brightening leaves both ends alone and halves the height of the middle, from 128 to 64.
    EXPECT_EQ(Points(ImportCos(Cos("700", "Brightness=50", ""))->Items(0)->EffectToneCurve()), "(0,255)(128,64)(255,0)");
    // A darker picture: the white end comes down and the middle stays between the ends.
    EXPECT_EQ(Points(ImportCos(Cos("700", "Brightness=-20", ""))->Items(0)->EffectToneCurve()), "(0,255)(128,152)(255,51)");
    TEffectObjects* levels = ImportCos(Cos("700",
                                           "Shadow=0.1;0;0;0|Highlight=0;0;0;0|Midtone=0.5;0.5;0.5;0.5|"
                                           "TargetShadow=0;0;0;0|TargetHighlight=0;0;0;0",
                                           ""));
    ASSERT_EQ(Kinds(levels), KindList({efTones}));
    TToneCurve* curve = levels->Items(0)->EffectToneCurve();
    EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue}));
    // The first of the four shadow values lands in the red curve: trunc(0.1 * 255) = 25. The end
    // points 0 and 255 are added last, as the order in the text shows.
    EXPECT_EQ(Points(curve->RedCurve()), "(25,255)(127,128)(128,64)(0,255)(255,0)");
    // Shadow has three values instead of four, and the complete lists beside it are not used
    // either.
    EXPECT_EQ(ImportCos(Cos("700", "Shadow=0.1;0;0|Highlight=0;0;0;0|Midtone=0;0;0;0|TargetShadow=0;0;0;0|"
                                   "TargetHighlight=0;0;0;0",
                            ""))
                  ->Count(),
              0);
}

TEST_F(RawSettingsTest, CosBlackAndWhite) {
    // At the elementary level the mixer value is ignored and only the plain gray conversion
    // remains.
    EXPECT_EQ(Kinds(ImportCos(Cos("700", "BwEnabled=1|BwRed=40", ""), pslElementary)), KindList({efGray}));
    TEffectObjects* steps = ImportCos(Cos("700", "BwEnabled=1|BwRed=40", ""));
    ASSERT_EQ(Kinds(steps), KindList({efHueMixer, efGray}));
    TToneCurve* mixer = steps->Items(0)->EffectToneCurve();
    // The points go into the green curve here, where the camera-raw import uses the red one.
    EXPECT_EQ(mixer->Channels(), (TToneCurveChannels{tccGreen}));
    // The sign is turned over, so 40 gives trunc(127.5 - 51) = 76. Red's band reaches 1/8 to each
    // side; its lower edge wraps to 7/8, x 223.
    EXPECT_EQ(Points(mixer->GreenCurve()), "(0,76)(223,127)(255,76)(31,127)");
}

TEST_F(RawSettingsTest, BrokenSettingsFilesRaiseAndKeepTheRecipe) {
    // Three ways to be broken: a value that is no number, an engine that is no number, and XML
    // that stops in the middle of a tag.
    for (const char* text : {"<SL><VAR Engine=\"700\"><DL><E K=\"Exposure\" V=\"much\"/></DL></VAR></SL>",
                             "<SL><VAR Engine=\"seven\"/></SL>", "<SL><VAR"}) {
        SCOPED_TRACE(text);
        auto recipe = MakeOwned<TRecipe>();
        // An item already in the recipe, so the count below proves both that it survives and that
        // nothing was added.
        recipe->Add()->SetAttr("Name", Variant(std::string("Light")));
        const std::string file = FFiles.File("bad.cos");
        testkit::WriteFileBytes(file, text);
        EXPECT_THROW(ImportCOSFile(recipe.get(), file, pslOptimistic), Exception);
        EXPECT_EQ(recipe->Count(), 1);
    }
    // Too large to be a settings file: refused before it is read.
    const std::string big = FFiles.File("big.cos");
    // One byte over the limit. The size alone must cause the refusal, so the exact exception type
    // is checked instead of the general one above.
    testkit::WriteFileBytes(big, std::string(MaxImportFileSize + 1, ' '));
    auto recipe = MakeOwned<TRecipe>();
    EXPECT_THROW(ImportCOSFile(recipe.get(), big, pslOptimistic), EReadError);
}

} // namespace
} // namespace zf
