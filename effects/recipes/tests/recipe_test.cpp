// Recipe files (round trip, hostile streams refused with the recipe kept), the step look-ups and removal,
// appending, display names, settings objects copied into steps and back, and the offset bitmap's storage.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/recipes/recipe.h"
#include "effects/recipes/tests/recipe_fixture.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "imaging/bitmap32.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

using recipetest::AddStep;

} // namespace

// A registered class that counts its instances, to show that a stream naming it makes none.
class TPlantedComponent : public TComponent {
    // Needed so the class can be registered by name. Without a registered name the stream's reader
    // could not make it in any case, and a count of zero would prove nothing.
    ZF_CLASS(TPlantedComponent, TComponent)
public:
    explicit TPlantedComponent(TComponent* owner = nullptr) : TComponent(owner) { ++Made; }
    // Only the constructor raises it and no destructor lowers it, so an instance that was made and
    // thrown away again during a load still shows.
    static inline int Made = 0;
};
ZF_IMPLEMENT_CLASS(TPlantedComponent)

namespace {

using recipetest::Describe;

// The three lambdas are the recipe's side of the check: MakeOld puts an earlier file in place,
// Write saves over it, and ReadBack judges the result by loading it again. The old recipe holds a
// single step "Old", so its content cannot be mistaken for the new one.
TEST(RecipeFile, SavingKeepsTheWriteContract) {
    testkit::TWriterUnderTest writer;
    writer.Name = "TRecipe::SaveToFile";
    writer.TargetName = "Evening.cvrcp";
    writer.MakeOld = [](const std::string& path) {
        auto old = MakeOwned<TRecipe>();
        AddStep(old.get(), "Old");
        old->SaveToFile(path);
    };
    writer.Write = [](const std::string& target) {
        auto recipe = recipetest::SampleRecipe();
        recipe->SetRecipeName("Evening");
        recipe->SaveToFile(target);
        return true; // a save that fails raises
    };
    // An empty text means the file read back right; anything else is the message to show. The name
    // is compared by itself because Describe is held against a fresh sample recipe that was never
    // renamed to "Evening".
    writer.ReadBack = [](const std::string& file) -> std::string {
        auto back = MakeOwned<TRecipe>();
        back->LoadFromFile(file);
        return back->RecipeName() == "Evening" && Describe(back.get()) == Describe(recipetest::SampleRecipe().get())
                   ? ""
                   : "our reader reads " + Describe(back.get());
    };
    testkit::ExpectWriteContract(writer);
}

TEST(RecipeFile, SaveAndLoadGiveTheSameRecipe) {
    testkit::TempDir dir;
    const std::string file = dir.File("Evening.cvrcp");
    auto recipe = recipetest::SampleRecipe();
    recipe->SetEnabled(false);
    recipe->SetRecipeName("Evening");
    recipe->SetVersionNr(6.5f);
    recipe->SaveToFile(file);
    ASSERT_TRUE(std::filesystem::exists(file));

    auto back = MakeOwned<TRecipe>();
    // Loading must replace the steps, not add to them: if "Stale" survived, the descriptions
    // compared below would differ.
    AddStep(back.get(), "Stale");
    back->LoadFromFile(file);
    EXPECT_EQ(Describe(back.get()), Describe(recipe.get()));
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(back->RecipeName(), "Evening");
    EXPECT_FLOAT_EQ(back->VersionNr(), 6.5f);
    // The steps are this recipe's own: the loaded list works like one built here.
    EXPECT_TRUE(back->HasStep("tonecurve"));

    // A missing file changes nothing.
    back->LoadFromFile(dir.File("missing.cvrcp"));
    // The three steps are those of the load before, so a missing file neither raises nor empties
    // the recipe.
    EXPECT_EQ(back->Count(), 3);
}

// What a hostile or broken file does: an error, and the recipe as it was.
class HostileRecipeFile : public ::testing::Test {
protected:
    // Loads the bytes into a full sample recipe and compares its description before and after. An
    // error alone is not enough: a reader that cleared or half filled the recipe before raising
    // fails the second check.
    void ExpectRefused(const std::string& bytes) {
        auto recipe = recipetest::SampleRecipe();
        const std::string before = Describe(recipe.get());
        auto stream = MakeOwned<TMemoryStream>();
        if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        // Writing leaves the position at the end. Without going back to 0 the reader would find
        // nothing to read, and every case would be refused for the wrong reason.
        stream->SetPosition(0);
        // Any class derived from Exception will do, since the broken inputs may fail at different
        // points of the reader.
        EXPECT_THROW(recipe->LoadFromStream(stream.get()), Exception);
        EXPECT_EQ(Describe(recipe.get()), before);
    }
    // Copies by pointer and size, because the stream holds zero bytes that would cut a C string
    // short. The copy also outlives the stream, which RecipeBytes needs.
    static std::string Bytes(TMemoryStream* stream) {
        return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    }
    static std::string RecipeBytes(TRecipe* recipe) {
        auto stream = MakeOwned<TMemoryStream>();
        recipe->SaveToStream(stream.get());
        return Bytes(stream.get());
    }
};

// The stream is well formed and its element even bears the name a recipe's step has, so it is the
// class of the root that the reader has to object to.
TEST_F(HostileRecipeFile, AnotherRootClassIsRefused) {
    auto model = MakeOwned<TcvElementModel>();
    model->Elements()->Add()->SetName("RecipeItem");
    auto stream = MakeOwned<TMemoryStream>();
    model->ToStream(stream.get(), false);
    ExpectRefused(Bytes(stream.get()));
}

TEST_F(HostileRecipeFile, ChildComponentsAreRefused) {
    // A child component record (class, name, no properties, no children) planted before the end of the
    // root's child list: the reader would make it by the class name the file gives.
    RegisterClass(TPlantedComponent::StaticClass());
    std::string bytes = RecipeBytes(recipetest::SampleRecipe().get());
    // Guards the insertion below, which relies on the stream ending in two zero bytes. If the
    // format gains something at its end, this stops the test before it plants the record in the
    // wrong place.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
    // Inserting at size - 1 puts the record between the two closing zeros. Each name is preceded
    // by its length: 0x11 is 17 for "TPlantedComponent" and 0x07 is 7 for "Planted". The record's
    // own two zeros come from std::string(2, '\0'), as zeros inside a literal would end it early.
    bytes.insert(bytes.size() - 1, std::string("\x11TPlantedComponent\x07Planted") + std::string(2, '\0'));
    // Set back here so that only instances made during the load count.
    TPlantedComponent::Made = 0;
    ExpectRefused(bytes);
    EXPECT_EQ(TPlantedComponent::Made, 0);
}

TEST_F(HostileRecipeFile, DeepNestingIsRefused) {
    auto deep = MakeOwned<TRecipe>();
    // AddProp returns the element it made and the loop moves e down to it, so each property hangs
    // under the one before: 300 levels below the step, not 300 properties side by side.
    TcvElement* e = AddStep(deep.get(), "Deep");
    // Deeper than any reader takes (the writer itself recurses, so not 10 000 here).
    for (int i = 0; i < 300; ++i)
        e = e->AddProp("n", Variant(int32_t(i)));
    ExpectRefused(RecipeBytes(deep.get()));
}

TEST_F(HostileRecipeFile, BrokenStreamsAreRefused) {
    const std::string good = RecipeBytes(recipetest::SampleRecipe().get());
    ExpectRefused("");
    ExpectRefused("not a recipe at all");
    // Half a stream starts out right and breaks off in the middle, so the reader has already taken
    // in good data when it fails and must still leave the recipe as it was.
    ExpectRefused(good.substr(0, good.size() / 2));
    std::string flipped = good;
    flipped[flipped.size() / 2] = char(0xFF);
    flipped[flipped.size() / 2 + 1] = char(0x7F);
    // Either it still reads (a value byte changed) or it is refused; it must never crash.
    auto recipe = MakeOwned<TRecipe>();
    // ExpectRefused cannot serve here, since it demands an error and this stream may load. Only
    // Exception is caught below, so an exception of some other kind still fails the test.
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(flipped.data(), static_cast<int64_t>(flipped.size()));
    stream->SetPosition(0);
    try {
        recipe->LoadFromStream(stream.get());
    } catch (const Exception&) {
    }
}

TEST_F(HostileRecipeFile, AHugeFileIsRefusedBeforeReading) {
    testkit::TempDir dir;
    const std::string file = dir.File("huge.cvrcp");
    // The file begins with a good recipe and is then stretched to one byte over the limit, so its
    // size is what there is to refuse. The error must be EReadError, not just any Exception.
    testkit::WriteFileBytes(file, RecipeBytes(recipetest::SampleRecipe().get()));
    std::filesystem::resize_file(file, MaxRecipeFileSize + 1); // sparse: costs no disk
    auto recipe = recipetest::SampleRecipe();
    EXPECT_THROW(recipe->LoadFromFile(file), EReadError);
    EXPECT_EQ(recipe->Count(), 3);
}

// The list holds "Resize" and "resize" as well as "ResizeFixed", to show that a removal takes
// every match and not just the first.
TEST(RecipeSteps, FindHasAndRemoveIgnoreCase) {
    auto recipe = MakeOwned<TRecipe>();
    AddStep(recipe.get(), "Crop");
    AddStep(recipe.get(), "Resize");
    AddStep(recipe.get(), "Luminance");
    AddStep(recipe.get(), "ResizeFixed");
    AddStep(recipe.get(), "resize");
    EXPECT_EQ(recipe->FindStep("crop"), recipe->Items(0));
    EXPECT_TRUE(recipe->HasStep("LUMINANCE"));
    EXPECT_FALSE(recipe->HasStep("Frame"));
    // The argument is a list of names separated by commas. The result tells whether a step went,
    // so with no match it is false and the five steps stay.
    EXPECT_FALSE(recipe->RemoveSteps("Frame, Title"));
    EXPECT_EQ(recipe->Count(), 5);
    // Blanks around the names do not count. "Resize" takes the steps at 1 and 4, "ResizeFixed" the
    // one at 3, which leaves 5 - 3 = 2 in their old order.
    EXPECT_TRUE(recipe->RemoveSteps(" Resize , ResizeFixed "));
    ASSERT_EQ(recipe->Count(), 2);
    EXPECT_EQ(VarToStr(recipe->Items(0)->GetAttr("Name")), "Crop");
    EXPECT_EQ(VarToStr(recipe->Items(1)->GetAttr("Name")), "Luminance");
    // A name in double quotes is matched without its quotes.
    EXPECT_TRUE(recipe->RemoveSteps("\"Crop\""));
    EXPECT_EQ(recipe->Count(), 1);
}

TEST(RecipeSteps, AppendCopiesWithNewIdentities) {
    auto source = recipetest::SampleRecipe();
    auto target = MakeOwned<TRecipe>();
    // A step already in the target shows that appending keeps what is there and puts the copies
    // after it: 1 + 3 = 4 steps, with the source's step i at i + 1.
    AddStep(target.get(), "Flip")->SetProp("FlipHorizontal", Variant(int8_t(1)));
    target->AppendRecipe(source.get());
    target->AppendRecipe(nullptr);
    ASSERT_EQ(target->Count(), 4);
    // Cuts the first line, which describes "Flip", so that the rest can be compared with the
    // source's whole description.
    EXPECT_EQ(Describe(target.get()).substr(Describe(target.get()).find('\n') + 1), Describe(source.get()));
    for (int i = 0; i < source->Count(); ++i)
        EXPECT_NE(target->Items(i + 1)->GUID(), source->Items(i)->GUID());
    // This is the source's second step, which is switched off: the copy keeps that state although
    // its GUID is new.
    EXPECT_FALSE(target->Items(2)->Enabled());
}

TEST(RecipeSteps, DisplayNames) {
    auto recipe = MakeOwned<TRecipe>();
    // The entity is decoded to a plain ampersand first, and each ampersand is then doubled.
    // Without a display name, as in the next case, the step's own name is treated the same way.
    EXPECT_EQ(AddStep(recipe.get(), "Luminance", "Light &amp; Shade")->FriendlyName(), "Light && Shade");
    EXPECT_EQ(AddStep(recipe.get(), "Black&White")->FriendlyName(), "Black&&White");
    // A step fresh from Add has no name to show, yet its element is already called "RecipeItem"
    // and it is enabled.
    EXPECT_EQ(recipe->Add()->FriendlyName(), "");
    EXPECT_EQ(recipe->Items(2)->Name(), "RecipeItem");
    EXPECT_TRUE(recipe->Items(2)->Enabled());
}

TEST(RecipeSteps, SettingsObjectsGoIntoAStepAndBack) {
    auto settings = MakeOwned<TResizeSettings>();
    settings->SetWidth(1920);
    settings->SetHeight(1080);
    settings->SetProportional(false);
    settings->SetEnlargeSmallImages(false);
    settings->SetMega(3.5f);
    settings->SetWidthDisplayUnit(suCm);
    settings->SetFilter(ifLanczos3);
    auto recipe = MakeOwned<TRecipe>();
    TRecipeItem* step = AddStep(recipe.get(), "ResizeFixed");
    step->SetProp("Opacity", Variant(int32_t(255)));
    step->LoadFromObject(settings.get());
    EXPECT_EQ(step->FindProp("Opacity"), nullptr); // emptied first
    // The property is compared as text, so the check does not depend on the type the variant
    // holds.
    EXPECT_EQ(VarToStr(step->GetProp("Width")), "1920");

    // Through a file, so that the values come back as the stream gives them.
    testkit::TempDir dir;
    recipe->SaveToFile(dir.File("r.cvrcp"));
    auto back = MakeOwned<TRecipe>();
    back->LoadFromFile(dir.File("r.cvrcp"));
    auto copy = MakeOwned<TResizeSettings>();
    back->Items(0)->SaveToObject(copy.get());
    EXPECT_EQ(copy->Width(), 1920);
    EXPECT_EQ(copy->Height(), 1080);
    EXPECT_FALSE(copy->Proportional());
    EXPECT_FALSE(copy->EnlargeSmallImages());
    EXPECT_FLOAT_EQ(copy->Mega(), 3.5f);
    EXPECT_EQ(copy->WidthDisplayUnit(), suCm);

    // Booleans: a number is true exactly when 1, a text exactly when "True"; anything else leaves them.
    struct Case {
        Variant value;
        bool expected;
    };
    const Case cases[] = {{Variant(int32_t(1)), true}, {Variant(int8_t(0)), false}, {Variant(2.0), false},
                          {Variant(std::string("True")), true}, {Variant(std::string("true")), false},
                          {Variant(true), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(VarToStr(c.value));
        auto target = MakeOwned<TResizeSettings>();
        // Starting from the opposite value means a case passes only if SaveToObject really wrote
        // the property. So 2.0 and "true" are written as false, not passed over.
        target->SetProportional(!c.expected);
        TRecipeItem* item = recipe->Add();
        item->SetProp("Proportional", c.value);
        item->SaveToObject(target.get());
        EXPECT_EQ(target->Proportional(), c.expected);
    }
    // An enumeration from its ordinal number; one out of range is left alone.
    auto target = MakeOwned<TResizeSettings>();
    TRecipeItem* item = recipe->Add();
    item->SetProp("HeightDisplayUnit", Variant(int32_t(3)));
    // 99 is no ordinal of the unit type, so the width keeps suPixel, the value a new settings
    // object starts with, while the height next to it is still set.
    item->SetProp("WidthDisplayUnit", Variant(int32_t(99)));
    item->SaveToObject(target.get());
    EXPECT_EQ(target->HeightDisplayUnit(), suPercentage);
    EXPECT_EQ(target->WidthDisplayUnit(), suPixel);
}

class OffsetBitmap : public ::testing::Test {
protected:
    // The storage type is set by a free function and not on a recipe, so a test's choice would
    // otherwise carry over into the next test.
    void TearDown() override { SetRecipeOffsetBitmapType(1); }
};

TEST_F(OffsetBitmap, AutomaticStorageBySizeAndRestore) {
    SetRecipeOffsetBitmapType(0);
    struct Case {
        int width, height;
        bool inFile;
    };
    // The two sizes lie on either side of the limit: 3000 x 3000 = 9,000,000 pixels go to a file,
    // 2999 x 3000 = 8,997,000 stay in memory.
    for (const Case& c : {Case{3000, 3000, true}, Case{2999, 3000, false}}) {
        SCOPED_TRACE(c.width);
        // Declared outside the inner block because the name is still needed once the recipe is
        // gone.
        std::string file;
        {
            auto bitmap = MakeOwned<TvxBitmap32>();
            bitmap->SetSize(c.width, c.height);
            // The last pixel of the last row comes back right only if the whole bitmap was stored
            // and its row length kept.
            bitmap->SetPixels(c.width - 1, c.height - 1, 0xFF123456);
            auto recipe = MakeOwned<TRecipe>();
            EXPECT_FALSE(recipe->HasOffsetBitmap());
            recipe->StoreOffsetBitmap(bitmap.get());
            EXPECT_TRUE(recipe->HasOffsetBitmap());
            EXPECT_EQ(recipe->OffsetBitmapInFile(), c.inFile);
            file = recipe->OffsetBitmapFileName();
            EXPECT_EQ(std::filesystem::exists(file), c.inFile);
            // Masking with others_all leaves the bits for users outside the owner and group; none
            // may be set on the folder that holds the bitmap's file.
            EXPECT_EQ(std::filesystem::status(std::filesystem::path(file).parent_path()).permissions() &
                          std::filesystem::perms::others_all,
                      std::filesystem::perms::none);
            auto back = MakeOwned<TvxBitmap32>();
            recipe->RestoreOffsetBitmap(back.get());
            EXPECT_EQ(back->Width(), c.width);
            EXPECT_EQ(back->Height(), c.height);
            EXPECT_EQ(back->Pixels(c.width - 1, c.height - 1), 0xFF123456u);
            recipe->ClearOffsetBitmap();
            EXPECT_FALSE(recipe->HasOffsetBitmap());
        }
        EXPECT_FALSE(std::filesystem::exists(file)); // deleted with the recipe
    }
}

TEST_F(OffsetBitmap, FixedStorageAndNoBitmap) {
    // Type 2 uses a file whatever the size, here for just 2 x 2 pixels; type 1 below keeps the
    // same bitmap in memory.
    SetRecipeOffsetBitmapType(2);
    auto recipe = MakeOwned<TRecipe>();
    auto small = MakeOwned<TvxBitmap32>();
    small->SetSize(2, 2);
    recipe->StoreOffsetBitmap(small.get());
    EXPECT_TRUE(recipe->OffsetBitmapInFile());
    // Storing null drops the bitmap held so far. Restoring then has nothing to give and must leave
    // the target alone, which the width of 3 shows.
    recipe->StoreOffsetBitmap(nullptr);
    EXPECT_FALSE(recipe->HasOffsetBitmap());
    auto untouched = MakeOwned<TvxBitmap32>();
    untouched->SetSize(3, 1);
    recipe->RestoreOffsetBitmap(untouched.get());
    EXPECT_EQ(untouched->Width(), 3);

    SetRecipeOffsetBitmapType(1);
    auto inMemory = MakeOwned<TRecipe>();
    inMemory->StoreOffsetBitmap(small.get());
    EXPECT_FALSE(inMemory->OffsetBitmapInFile());
    // A recipe gives a file name even when its bitmap is in memory, so the name alone does not
    // mean that a file exists.
    EXPECT_FALSE(std::filesystem::exists(inMemory->OffsetBitmapFileName()));
}

} // namespace
} // namespace zf
