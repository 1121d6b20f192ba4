// Pictures another raw converter edited: which settings the picture object finds, in which order and at
// which level, and a picture whose camera-raw settings desaturate it loading gray.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_object.h"
#include "effects/raw_edits/raw_edits_unit.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/recipe_steps.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "macros/tests/macro_fixture.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Swaps two globals, the raw edit importer and PublicOptions, and puts them back after each test.
// Tests either record the importer calls with Record or install the real importer with
// InitRawEditsUnit.
class RawEditsTest : public TMacroTest {
protected:
    void TearDown() override {
        // The recording importer captures this fixture, so it has to go before the fixture does.
        // PublicOptions may still point to options owned by the test body, which has ended by now,
        // so it is restored before the base class tears down.
        SetRawEditImporter(nullptr);
        PublicOptions = FSavedOptions;
        TMacroTest::TearDown();
    }
    struct Call {
        TRawEditSource Source;
        std::string File;
        TPIESupportLevel Level;
    };
    // Records what the picture object asks for instead of importing.
    void Record() {
        SetRawEditImporter([this](TImageItem*, TvxBitmap32*, TRawEditSource source, const std::string& file,
                                  TPIESupportLevel level) {
            Calls.push_back({source, file, level});
            // Reports the edits as applied although the bitmap was not touched.
            return true;
        });
    }
    Owned<TImageItem> Loaded(const std::string& file) {
        auto item = Item(file);
        item->Load(false, false, false);
        return item;
    }
    std::vector<Call> Calls;
    // Initialized when the fixture is constructed, so it holds the pointer from before the test
    // body replaces it.
    TOptions* FSavedOptions = PublicOptions;
};

// One picture has settings from all three sources, with several candidate folders for Capture One.
// The recorded calls show which file was chosen; the importers themselves never run.
TEST_F(RawEditsTest, TheNewestCaptureOneSettingsFolderWinsAndLevelsComeFromTheOptions) {
    const std::string picture = CameraPicture("shots/a.jpg");
    const std::string base = FFiles.File("shots/CaptureOne/");
    // "settingsOld" starts without a settings file and so must be passed over at first. "Cache"
    // gets one below but must not be chosen, since its name does not begin with "Settings".
    for (const char* folder : {"Settings", "Settings80", "settingsOld", "Cache"}) fs::create_directories(base + folder);
    for (const char* file : {"Settings/a.jpg.cos", "Settings80/a.jpg.cos", "Cache/a.jpg.cos"})
        testkit::WriteFileBytes(base + file, "<SL/>");
    testkit::WriteFileBytes(picture + ".dop", "Sidecar = { }");
    auto options = MakeOwned<TOptions>();
    // The sidecar gets another level than the camera-raw settings, so a mix-up of their options
    // would show in the recorded levels.
    options->SetCRS_PIESupportLevel(pslElementary);
    options->SetDOP_PIESupportLevel(pslOptimistic);
    options->SetCOS_PIESupportLevel(pslElementary);
    // PublicOptions only borrows the object; options has to live until the last call on item
    // below.
    PublicOptions = options.get();
    Record();
    auto item = Loaded(picture);
    // A fatal check, because the lines below index Calls up to 2.
    ASSERT_EQ(Calls.size(), 3u) << "crs, then the sidecar, then Capture One, once each";
    EXPECT_EQ(Calls[0].Source, resCRS);
    EXPECT_EQ(Calls[0].Level, pslElementary);
    EXPECT_EQ(Calls[1].Source, resDOP);
    EXPECT_EQ(Calls[1].File, picture + ".dop");
    EXPECT_EQ(Calls[1].Level, pslOptimistic);
    EXPECT_EQ(Calls[2].Source, resCOS);
    EXPECT_EQ(Calls[2].File, base + "Settings80/a.jpg.cos");

    // "settingsOld" sorts after "Settings80" and counts once it holds the file.
    testkit::WriteFileBytes(base + "settingsOld/a.jpg.cos", "<SL/>");
    Calls.clear();
    // Called on the item already loaded: the folders have to be searched again, as the file was
    // written after the load.
    EXPECT_TRUE(item->ApplyCOS());
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].File, base + "settingsOld/a.jpg.cos");

    // With all three levels at none, the importer must not even be called, and the item reports
    // that nothing was applied.
    options->SetCRS_PIESupportLevel(pslNone);
    options->SetDOP_PIESupportLevel(pslNone);
    options->SetCOS_PIESupportLevel(pslNone);
    Calls.clear();
    EXPECT_FALSE(item->ApplyRAWEdits());
    EXPECT_TRUE(Calls.empty());
}

// Loads the same file twice, before and after the real importer is installed, so that any
// difference comes from the import.
TEST_F(RawEditsTest, APictureWithCameraRawSettingsLoadsWithThem) {
    const std::string picture = CameraPicture("edited.jpg", "-XMP-crs:Saturation=-100");
    PublicOptions = nullptr; // every level as full as it goes
    auto plain = Loaded(picture);
    // Samples every seventh pixel in both directions. A pixel counts as coloured when its largest
    // and smallest channels differ by more than 8: (120, 124, 118) differs by 6 and passes as
    // gray, (120, 130, 118) differs by 12 and does not.
    auto isGray = [](TImageItem* item) {
        TvxBitmap32* b = item->Graphic()->Bitmap();
        int coloured = 0;
        for (int y = 0; y < b->Height(); y += 7)
            for (int x = 0; x < b->Width(); x += 7) {
                const uint32_t p = b->Pixels(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
                if (std::max({r, g, bl}) - std::min({r, g, bl}) > 8) ++coloured;
            }
        return coloured == 0;
    };
    ASSERT_FALSE(isGray(plain.get())) << "the fixture has colours; no importer, no edits";
    InitRawEditsUnit();
    auto edited = Loaded(picture);
    EXPECT_TRUE(isGray(edited.get()));
    // Desaturating must leave the picture's size alone.
    EXPECT_EQ(edited->Graphic()->Width(), plain->Graphic()->Width());
    DoneRawEditsUnit();
}

// A picture that carries a recipe of its own: a negative, then gray.
class TRecipeHolder : public TImageItem {
public:
    // Appends to the recipe it is given, which must be a TRecipe because the cast is unchecked.
    // The negative goes in first and is therefore item 0, which the exclusion test below relies
    // on.
    bool LoadRecipe(TObject* recipe) override {
        auto steps = MakeOwned<TEffectObjects>();
        for (TEffect kind : {efNegative, efGray})
            StoreToRecipeItem(steps->AddEffect(kind), static_cast<TRecipe*>(recipe)->Add());
        return true;
    }
};

TEST_F(RawEditsTest, RecipesApplyToThePictureAndAnItemsOwnRecipeWithoutTheExcludedSteps) {
    InitEffectSteps();
    InitRawEditsUnit();
    // Red on the left, blue on the right.
    const std::string file = FFiles.File("halves.png");
    testkit::MustRunTool("convert -size 4x2 xc:blue -fill red -draw 'rectangle 0,0 1,1' '" + file + "'");
    // Reads the top left pixel, in the red half, and masks off the top byte so that only the three
    // colour channels are compared.
    auto left = [](TImageItem* item) { return item->Graphic()->Bitmap()->Pixels(0, 0) & 0xFFFFFFu; };
    auto item = Loaded(file);
    ASSERT_EQ(left(item.get()), 0xFF0000u);
    // The picture object has no recipe of its own.
    EXPECT_FALSE(item->ApplyRecipeFrom(nullptr, ""));
    EXPECT_EQ(left(item.get()), 0xFF0000u);

    auto negative = MakeOwned<TRecipe>();
    auto steps = MakeOwned<TEffectObjects>();
    StoreToRecipeItem(steps->AddEffect(efNegative), negative->Add());
    item->ApplyRecipe(negative.get(), false);
    // A negative takes each channel from 255: FF, 00, 00 becomes 00, FF, FF.
    EXPECT_EQ(left(item.get()), 0x00FFFFu);

    // Another item's recipe, all of it, then without its negative step: a gray of cyan, then a gray of red.
    auto holder = MakeOwned<TRecipeHolder>();
    // Each call loads a fresh picture, so the steps of one run do not add to those of another.
    auto gray = [&](const std::string& exclude) {
        auto picture = Loaded(file);
        EXPECT_TRUE(picture->ApplyRecipeFrom(holder.get(), exclude));
        const uint32_t p = left(picture.get());
        // The top byte is already masked off, so the shift leaves red alone; red equal to blue is
        // taken as the sign of a gray.
        EXPECT_EQ(p >> 16, p & 255) << std::hex << p;
        return p & 255;
    };
    // Filled only to learn the name under which the negative step is stored, since steps are
    // excluded by name.
    auto names = MakeOwned<TRecipe>();
    holder->LoadRecipe(names.get());
    const uint32_t ofCyan = gray(""), ofRed = gray(VarToStr(names->Items(0)->GetAttr("Name")));
    // A plain channel average would give 170 for cyan and 85 for red; weights of 0.299, 0.587 and
    // 0.114 would give about 179 and 76. Either way the gap exceeds 60.
    EXPECT_GT(ofCyan, ofRed + 60) << "cyan is much lighter than red";
    // Loaded while the hooks are still in place, so that only the call after their removal is put
    // to the test.
    auto whole = Loaded(file);
    DoneRawEditsUnit();
    // The two entry points fail differently once the hooks are gone: ApplyRecipe raises,
    // ApplyRecipeFrom returns false.
    DoneEffectSteps();
    // Without the recipe layer nothing is applied.
    EXPECT_THROW(item->ApplyRecipe(negative.get(), false), Exception);
    EXPECT_FALSE(whole->ApplyRecipeFrom(holder.get(), ""));
}

// Loading with the recipe runs the picture's own recipe through the recipe layer once: what loading without
// it and then applying it gives.
TEST_F(RawEditsTest, APictureLoadedWithItsRecipeShowsItApplied) {
    InitEffectSteps();
    InitRawEditsUnit();
    const std::string file = FFiles.File("halves.png");
    testkit::MustRunTool("convert -size 4x2 xc:blue -fill red -draw 'rectangle 0,0 1,1' '" + file + "'");
    // Only applyRecipe differs between the two loads, so both start from the same pixels.
    auto load = [&](bool applyRecipe) {
        auto picture = MakeOwned<TRecipeHolder>();
        picture->SetFileName(file);
        std::string error;
        picture->_Load(false, false, true, -1, applyRecipe, error);
        EXPECT_EQ(error, "");
        return picture;
    };
    auto plain = load(false), edited = load(true);
    EXPECT_EQ(plain->Graphic()->Bitmap()->Pixels(0, 0) & 0xFFFFFFu, 0xFF0000u);
    // With no source item the picture's own recipe is used. It succeeds here because TRecipeHolder
    // supplies one, whereas the plain item in the test above got false.
    ASSERT_TRUE(plain->ApplyRecipeFrom(nullptr, ""));
    // Row 0 crosses both halves: x 0 and 1 are red, 2 and 3 blue.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(edited->Graphic()->Bitmap()->Pixels(x, 0), plain->Graphic()->Bitmap()->Pixels(x, 0)) << x;
    const uint32_t p = edited->Graphic()->Bitmap()->Pixels(0, 0);
    // Unlike above, p still has its top byte, so the shifted value needs the mask as well.
    EXPECT_EQ(p >> 16 & 255, p & 255) << std::hex << p << ": a gray of the negative";
    DoneRawEditsUnit();
    DoneEffectSteps();
}

} // namespace
} // namespace zf
